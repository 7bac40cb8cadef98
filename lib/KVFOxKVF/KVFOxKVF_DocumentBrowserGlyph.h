#pragma once
// A viewer for long formatted documents (help manuals, reports) that shows one section at a time:
// a row of tool buttons above a pane split in two, a table of contents on the left and the shown
// section on the right. Choosing a contents entry shows its section, links jump to the section
// holding their target, and back and forward walk the history of what was shown. A second list,
// "&Relevant Topics", can be added for the place help was asked from.

#include "KVFO_Document.h"
#include "KVFOxKVF_DocumentDisplayGlyph.h"
#include "KVF_ColumnGlyph.h"
#include "KV_Functor.h"
#include "KV_Map.h"
#include "KV_Point.h"
#include "KV_Stack.h"
#include "KV_String.h"

class KVXML_Node;
class KV_RegistryFolder;
class KVF_ListGlyph;
class KVF_RowGlyph;
class KVF_HorizontalAdjustablePaneGlyph;
class KVFOxKVF_DocumentBrowserGlyph_ListElement_TOC;
class KVF_TabSelectableClientGlyph;

class KVFOxKVF_DocumentBrowserGlyph : public KVF_ColumnGlyph {
public:
    // One remembered view: the section, its scroll position and the display's size then.
    struct ViewStateTokenType {
        const KVXML_Node *Node = nullptr;
        KV_Point<double> ScrollAmount;
        KV_Point<int32_t> DisplaySize;
    };

    KVFOxKVF_DocumentBrowserGlyph(const KVFO_Document &document, const KV_String &initialId);
    ~KVFOxKVF_DocumentBrowserGlyph() override;

    void ShowEntireDocument(bool addToHistory);
    // Shows the section holding the element with the id; an unknown id beeps.
    void ShowId(KV_String id, bool addToHistory);
    static KV_String GetMockId_FirstChapter();
    void AddTopicOfInterest(const KV_String &id);

    void LoadPersistentOptions(const KV_RegistryFolder *folder);
    void SavePersistentOptions(KV_RegistryFolder *folder) const;
    void SetCloseCallback(const KV_Functor<void> &callback);
    void SetLayoutMethod(KVFOxKVF_DocumentDisplayGlyph::LayoutMethodType method);

    bool CanBrowseBack() const { return !BackStack.IsEmpty(); }
    bool CanBrowseForward() const { return !ForwardStack.IsEmpty(); }
    void BrowseBack();
    void BrowseForward();
    void ToggleTOCVisibility();
    void CopyCurrentTopicId();

    KVFOxKVF_DocumentDisplayGlyph *GetDisplayGlyph() const { return DisplayGlyph; }
    KVF_ListGlyph *GetContentsList() const { return ContentsList; }
    KVF_ListGlyph *GetTopicsList() const { return TopicsList; }
    KVF_HorizontalAdjustablePaneGlyph *GetPane() const { return Pane; }
    const KVXML_Node *GetLastSectionNodeDisplayed() const { return LastSectionNodeDisplayed; }

    void HandleCommand(KVF_CommandMessage &message, bool secondTry) override;
    void HandleNotification(KVF_NotificationMessage &message, bool secondTry) override;
    void HandleUpdate(KVF_UpdateMessage &message, bool secondTry) override;
    void HandleKey(KVF_DownKeyMessage &message, bool secondTry) override;

private:
    void ParseTOCSections();
    void ParseTOCSectionsImp(const KVXML_Node *node, KVFOxKVF_DocumentBrowserGlyph_ListElement_TOC *parent);
    void ShowSection(const KVXML_Node *node, const KV_String &id, KV_Point<double> scrollAmount,
                     bool addToHistory);
    KVFO_Document PruneToSection(const KVXML_Node *node) const;
    void SynchronizeTOC();
    ViewStateTokenType GetCurrentViewState() const;
    void SetViewState(const ViewStateTokenType &token);
    void FailedIdJumpCallback(const KV_String &id);
    void InternalJumpPendingCallback();
    KVF_ListGlyph *MakeList(int32_t mode) const;
    bool PerformKey(const KVF_DownKeyMessage &message);
    // Whether a message still unhandled goes on to the display.
    void ForwardToDisplay(KVF_Message &message);

    KVFOxKVF_DocumentDisplayGlyph *DisplayGlyph = nullptr;
    KVF_ListGlyph *ContentsList = nullptr;
    KVF_ListGlyph *TopicsList = nullptr;
    KVF_TabSelectableClientGlyph *Tabs = nullptr;
    KVF_RowGlyph *Toolbar = nullptr;
    KVF_HorizontalAdjustablePaneGlyph *Pane = nullptr;
    KVFO_Document WholeDocument;
    const KVXML_Node *LastSectionNodeDisplayed = nullptr;
    const KVXML_Node *FirstChapterNode = nullptr;
    KV_Stack<ViewStateTokenType, 20> BackStack;
    KV_Stack<ViewStateTokenType, 20> ForwardStack;
    KV_Map<const KVXML_Node *, KVFOxKVF_DocumentBrowserGlyph_ListElement_TOC *> NodeToTOCElement;
};
