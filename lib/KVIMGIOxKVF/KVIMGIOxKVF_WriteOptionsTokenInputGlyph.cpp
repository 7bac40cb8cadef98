/*
 * Builds a column with an optional file name field above a row holding the format dropdown and the
 * "Options" button, and keeps these in step with one token, which is the state that callers read.
 * Loading a token and picking a format share one path, which reads the format back from the
 * dropdown, while a changed file name is matched against the formats' extensions. A format's index
 * is the common key: it is the dropdown position and also the data of the file browser's filter.
 */
#include "KVIMGIOxKVF_WriteOptionsTokenInputGlyph.h"

#include "KVF_ButtonGlyph.h"
#include "KVF_DropdownControlGlyph.h"
#include "KVF_FileNameInputGlyph.h"
#include "KVF_Metrics.h"
#include "KVF_NumericInputGlyph.h"
#include "KVF_RowGlyph.h"
#include "KVF_SimpleBreakingTextDisplayGlyph.h"
#include "KVF_StandardDialogBox.h"
#include "KVF_StandardTextButtonGlyph.h"
#include "KVF_StringListDropdownGlyph.h"

#include <cstdint>

namespace {

using Token = KVIMGIO_WriteOptionsToken;

// The quality dialog's field accepts only this range, both ends included: 1 and 100 are taken, 0
// and 101 are refused.
constexpr int32_t LowestJPEGQuality = 1;
constexpr int32_t HighestJPEGQuality = 100;

// The filter data of a format in the file browser is its index.
void *FilterDataOf(Token::FormatType format) {
    // The pointer carries a number and must never be dereferenced. Index 0 becomes a null pointer,
    // so null is valid filter data and means the first format.
    return reinterpret_cast<void *>(static_cast<intptr_t>(Token::FormatToFormatIndex(format)));
}

} // namespace

// Other bits in the flags are ignored. The choice is fixed at construction, and with the bit set
// FileNameInput stays null for the control's whole life.
KVIMGIOxKVF_WriteOptionsTokenInputGlyph::KVIMGIOxKVF_WriteOptionsTokenInputGlyph(unsigned long flags)
    : KVF_ColumnGlyph(ColumnJustify_Left), NoFileName((flags & Flag_NoFileName) != 0) {
    const KV_Point<int32_t> gap = KVF_GetSizeMetric(KVF_SizeMetric_Space16);
    SetInterglyphMargin(gap.y);
    if (!NoFileName) {
        FileNameInput = new KVF_FileNameInputGlyph(KV_FileName());
        FileNameInput->SetOptionsFolderName("KVIMGIOxKVF_WriteOptionsTokenInputGlyph");
        for (int32_t i = 0; i < Token::GetNumFormats(); ++i) {
            const Token::FormatType format = Token::FormatIndexToFormat(i);
            FileNameInput->AddFilter(GetFormatNameText(format),
                                     Token::GetImageFormatInformation(format).Extensions,
                                     FilterDataOf(format), false);
        }
    }
    FormatDropdown = new KVF_ParameterizedStringListDropdownGlyph<KV_String>(-1, nullptr, nullptr);
    // Must add the formats in index order, because the rest of the class converts between dropdown
    // position and format by index alone.
    for (int32_t i = 0; i < Token::GetNumFormats(); ++i)
        FormatDropdown->AddElement(GetFormatNameText(Token::FormatIndexToFormat(i)));
    OptionsButton = new KVF_StandardTextButtonGlyph("Options", KVF_ButtonGlyph::ToggleMode_OneState,
                                                    KVF_ButtonGlyph::State_Up);
    OptionsButton->SetIsHorizontallyStretchable(false);

    if (FileNameInput)
        AddToEnd(FileNameInput);
    auto *row = new KVF_RowGlyph(KVF_RowGlyph::RowJustify_Center);
    row->SetInterglyphMargin(gap.x);
    row->AddToEnd(FormatDropdown);
    row->AddToEnd(OptionsButton);
    AddToEnd(row);
}

KVIMGIOxKVF_WriteOptionsTokenInputGlyph::~KVIMGIOxKVF_WriteOptionsTokenInputGlyph() = default;

KV_String KVIMGIOxKVF_WriteOptionsTokenInputGlyph::GetFormatNameText(Token::FormatType format) {
    const KVIMGIO_SupportedImageFormatInformation info = Token::GetImageFormatInformation(format);
    return info.Name + " - " + info.Description;
}

// The name goes into the member token before the format step, which reads it there to check the
// extension. With GIF and "map.png", the dropdown goes to index 4, the format step finds that png
// is not a GIF extension, and both token and field end up with "map.gif". Without a file name
// field, the member token keeps its own name.
void KVIMGIOxKVF_WriteOptionsTokenInputGlyph::SetValue(const KVIMGIO_WriteOptionsToken &token) {
    Token.SetFormat(token.GetFormat());
    Token.SetOption_JPG_Quality(token.GetOption_JPG_Quality());
    if (!NoFileName) {
        Token.SetFileName(token.GetFileName());
        FileNameInput->SetFilename(Token.GetFileName());
    }
    // Has to precede the next call, which takes the format from the dropdown and would otherwise
    // put the previous one back into the token.
    FormatDropdown->SetValueByIndex(Token::FormatToFormatIndex(Token.GetFormat()));
    NoteFormatControlChange();
}

void KVIMGIOxKVF_WriteOptionsTokenInputGlyph::HandleNotification(KVF_NotificationMessage &message,
                                                                 bool secondTry) {
    // A disabled control or a second pass changes nothing here, but the message is still passed
    // on. The token is updated before that, so the page already finds the new value in GetValue.
    if (!secondTry && IsEnabled()) {
        if (auto *change = dynamic_cast<KVF_ControlChangeNotificationMessage *>(&message)) {
            KVF_Glyph *control = change->GetControl();
            if (FileNameInput && control == FileNameInput)
                NoteFilenameControlChange();
            else if (control == FormatDropdown)
                NoteFormatControlChange();
            else if (control == OptionsButton)
                NoteOptionsButtonPress();
        }
    }
    // Never handled here: the page holding the control hears of every change too.
    KVF_ColumnGlyph::HandleNotification(message, secondTry);
}

// Needs the file name field to exist; both callers run only when it does.
void KVIMGIOxKVF_WriteOptionsTokenInputGlyph::SetInitialFilter(Token::FormatType format) {
    FileNameInput->SetInitialFilter(FilterDataOf(format));
}

void KVIMGIOxKVF_WriteOptionsTokenInputGlyph::NoteFormatControlChange() {
    const Token::FormatType format = Token::FormatIndexToFormat(FormatDropdown->GetValueByIndex());
    Token.SetFormat(format);
    if (!NoFileName) {
        SetInitialFilter(format);
        KV_FileName fileName = Token.GetFileName();
        // All of the format's extensions count, not just the default, so "a.tiff" stays as it is
        // for TIF.
        bool hasFormatsExtension = false;
        const KVIMGIO_SupportedImageFormatInformation info = Token::GetImageFormatInformation(format);
        for (KV_ReadOnlyIterator<KV_String> it = info.GetExtensionsIterator(); it.IsValid(); it.Increment())
            hasFormatsExtension = hasFormatsExtension || fileName.HasExtension(it.Value());
        if (!hasFormatsExtension) {
            // Only the last extension is replaced: "out/run.1.jpg" becomes "out/run.1.bmp" for
            // BMP. A name without one gains it, as "output" becomes "output.png".
            fileName.SetExtension(info.GetDefaultExtension(), KV_FileName::ReplaceExisting);
            Token.SetFileName(fileName);
            FileNameInput->SetFilename(fileName);
        }
    }
    UpdateEditFormatOptionsButtonEnabledStatus();
}

// Runs on each edit, so it sees half-typed names and never rewrites the text. While no extension
// matches, as with "picture.xyz", the format stays as it was.
void KVIMGIOxKVF_WriteOptionsTokenInputGlyph::NoteFilenameControlChange() {
    const KV_FileName fileName = FileNameInput->GetFilename();
    Token.SetFileName(fileName);
    bool found = false;
    // The first format with a matching extension wins, and found ends both loops.
    for (int32_t i = 0; i < Token::GetNumFormats() && !found; ++i) {
        const Token::FormatType format = Token::FormatIndexToFormat(i);
        const KVIMGIO_SupportedImageFormatInformation info = Token::GetImageFormatInformation(format);
        for (KV_ReadOnlyIterator<KV_String> it = info.GetExtensionsIterator(); it.IsValid() && !found;
             it.Increment()) {
            if (fileName.HasExtension(it.Value())) {
                SetInitialFilter(format);
                Token.SetFormat(format);
                FormatDropdown->SetValueByIndex(i);
                found = true;
            }
        }
    }
    UpdateEditFormatOptionsButtonEnabledStatus();
}

void KVIMGIOxKVF_WriteOptionsTokenInputGlyph::NoteOptionsButtonPress() {
    if (Token.GetFormat() == Token::Format_JPG)
        RunFormatOptionsDialogBox_JPG();
}

void KVIMGIOxKVF_WriteOptionsTokenInputGlyph::UpdateEditFormatOptionsButtonEnabledStatus() {
    // Reads the token, so callers set its format first.
    OptionsButton->SetEnabled(Token.GetFormat() == Token::Format_JPG);
}

void KVIMGIOxKVF_WriteOptionsTokenInputGlyph::RunFormatOptionsDialogBox_JPG() {
    KVF_SimpleDialogBox dialog("JPEG Options", KVF_StandardDialogBox::ButtonsBelowRight, false);
    auto *quality =
        new KVF_IntegerInputGlyph(Token.GetOption_JPG_Quality(), LowestJPEGQuality, HighestJPEGQuality, 5);
    dialog.AddToClientArea(quality, "JPEG Image Quality (1-100)");
    dialog.AddToClientArea(
        new KVF_SimpleBreakingTextDisplayGlyph(
            "The Image Quality number controls the tradeoff between compression and image quality in JPEG "
            "images.  A value of 100 produces the highest quality image, but also results in the largest "
            "file size.  Conversely, a value of 1 produces the smallest file size, but also results in a "
            "severely degraded image."),
        KV_String());
    // Cancel throws the user's cancel out of here; the quality stays as it was.
    dialog.Run();
    // Reached only when the dialog was accepted, and read while the dialog that holds the field
    // still exists.
    Token.SetOption_JPG_Quality(quality->GetValue());
}
