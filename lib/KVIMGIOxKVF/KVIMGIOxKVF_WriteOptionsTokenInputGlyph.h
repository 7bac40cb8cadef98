#pragma once
// KVIMGIOxKVF_WriteOptionsTokenInputGlyph edits where and how an image is written: the output
// file, the image format and the format's options (only JPEG has any, its quality). It keeps the
// format and the file name's extension in agreement both ways: choosing a format gives the file
// that format's default extension unless it already has one of the format's extensions, and a
// typed or browsed file name with a known extension selects that format. Every change goes into
// the token at once and its notification travels on up to the page that holds the control.

#include "KVF_ColumnGlyph.h"
#include "KVIMGIO_ImageFile.h"

#include <cstdint>

class KVF_FileNameInputGlyph;
class KVF_StandardTextButtonGlyph;
template <class T> class KVF_ParameterizedStringListDropdownGlyph;

class KVIMGIOxKVF_WriteOptionsTokenInputGlyph : public KVF_ColumnGlyph {
public:
    // With this bit the control edits only the format and its options; the file name stays.
    static constexpr unsigned long Flag_NoFileName = 1;

    explicit KVIMGIOxKVF_WriteOptionsTokenInputGlyph(unsigned long flags);
    ~KVIMGIOxKVF_WriteOptionsTokenInputGlyph() override;

    const KVIMGIO_WriteOptionsToken &GetValue() const { return Token; }
    // Shows the token; the format step may correct the file name's extension. No notification.
    void SetValue(const KVIMGIO_WriteOptionsToken &token);

    // The name by which the control shows a format: "JPG - JPEG".
    static KV_String GetFormatNameText(KVIMGIO_WriteOptionsToken::FormatType format);

    KVF_FileNameInputGlyph *GetFileNameInput() const { return FileNameInput; }
    KVF_ParameterizedStringListDropdownGlyph<KV_String> *GetFormatDropdown() const { return FormatDropdown; }
    KVF_StandardTextButtonGlyph *GetOptionsButton() const { return OptionsButton; }

    void HandleNotification(KVF_NotificationMessage &message, bool secondTry) override;

private:
    void NoteFormatControlChange();
    void NoteFilenameControlChange();
    void NoteOptionsButtonPress();
    void UpdateEditFormatOptionsButtonEnabledStatus();
    void RunFormatOptionsDialogBox_JPG();
    // The file input's browser opens on this format's filter.
    void SetInitialFilter(KVIMGIO_WriteOptionsToken::FormatType format);

    KVIMGIO_WriteOptionsToken Token;
    KVF_FileNameInputGlyph *FileNameInput = nullptr;
    KVF_ParameterizedStringListDropdownGlyph<KV_String> *FormatDropdown = nullptr;
    KVF_StandardTextButtonGlyph *OptionsButton = nullptr;
    bool NoFileName;
};
