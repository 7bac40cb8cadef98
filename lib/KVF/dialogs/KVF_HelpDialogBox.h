#pragma once
// The help dialog: a modeless window over the program's user's guide, a document browser opened
// at the best of the help topics gathered where the user asked for help, or at the first chapter.
// At most one help dialog exists; showing help again replaces it, Escape or its close box ends
// it, and it is deleted at the end of the interactive stages. The window's placement and the
// browser's options persist in the dialog's configuration folder. The help service's display
// functions and the "help" and "loadhelp" command-line options open it.

#include "KVF_ColumnGlyph.h"
#include "KVF_DialogBox.h"
#include "KVF_Help.h"
#include "KV_FileName.h"
#include "KV_Iterator.h"
#include "KV_String.h"

#include <vector>

class KVF_HelpDialogBox : public KVF_DialogBox {
public:
    KVF_HelpDialogBox(const KV_FileName &helpFile, const KV_String &topicId);
    KVF_HelpDialogBox(const KV_FileName &helpFile, KV_ReadOnlyIterator<KVF_Help_TopicType> topics);

    void Close() override;
    void Init_SetWindowBorderOptions(KVF_WindowBorderGlyphOptionsSet &options) override;
    KVF_Glyph *Init_CreateClientGlyphTree() override;

    // The dialog on show, or null.
    static KVF_HelpDialogBox *GetCurrent();

private:
    void InitializeCommon();

    KV_FileName HelpFile;
    KV_String TopicId;
    std::vector<KVF_Help_TopicType> Topics;
};

// The dialog's client: the browser, and Escape to close.
class KVF_HelpDialogBoxManager : public KVF_ColumnGlyph {
public:
    KVF_HelpDialogBoxManager(KVF_HelpDialogBox *dialog, const KV_FileName &helpFile, KV_String topicId,
                             KV_ReadOnlyIterator<KVF_Help_TopicType> topics);
    ~KVF_HelpDialogBoxManager() override;
    void HandleKey(KVF_DownKeyMessage &message, bool secondTry) override;

    // The document browser (of the formatted-document window layer), or null without that layer.
    KVF_Glyph *GetBrowser() const { return Browser; }

private:
    KVF_HelpDialogBox *Dialog;
    KV_FileName HelpFile;
    KVF_Glyph *Browser = nullptr;
};

// Each replaces an open help dialog and returns once the new one shows.
void KVF_HelpDialogBox_DisplayContents(const KV_FileName &helpFile);
void KVF_HelpDialogBox_DisplayTopic(const KV_FileName &helpFile, const KV_String &topicId);
void KVF_HelpDialogBox_DisplayTopics(const KV_FileName &helpFile,
                                     KV_ReadOnlyIterator<KVF_Help_TopicType> topics);

// The same with the program's help file.
void KVF_Help_DisplayContents();
void KVF_Help_DisplayTopic(const KV_String &topicId);
void KVF_Help_DisplayTopics(KV_ReadOnlyIterator<KVF_Help_TopicType> topics);
