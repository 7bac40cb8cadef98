/*
 * Formats a text once, at construction, and shows it in a multi-line edit measured to fit it.
 * Init_AddClients creates the edit from the stored text and applies the options before sizing it.
 * From then on the edit holds the current text, and both GetValue and the copy button work on it
 * rather than on the stored copy.
 */
#include "KVF_SimpleTextReportDialogBox.h"
#include "KVF_UnlimitedSize.h"

#include "KVF_ButtonGlyph.h"
#include "KVF_Metrics.h"
#include "KVF_StandardTextButtonGlyph.h"
#include "KVF_StoredAttributeTextEditGlyph.h"
#include "KV_Assert.h"
#include "KV_StringSubroutines.h"

namespace {

const char *const SourceFile = "KVF_SimpleTextReportDialogBox";

constexpr int32_t ReportTabWidth = 4;
// Two blanks on each side of every line.
const char *const LineMargin = "  ";
// What a line that was empty becomes with its margins.
const char *const EmptyMarginLine = "\n    \n";
// A report taller than this share of the work area gets scroll bars instead of growing further.
constexpr double MaximumScreenHeightFraction = 0.75;

// Strips spaces only, which is enough because tabs were expanded earlier; a line of nothing but
// spaces becomes empty.
KV_String WithoutTrailingBlanks(const KV_String &line) {
    int32_t length = line.GetLength();
    while (length > 0 && line.GetCharPtr()[length - 1] == ' ')
        --length;
    return line.Left(length);
}

// Frames each line with the margin and the whole with line breaks: "a\nb " becomes "\n  a  \n  b
// \n\n".
KV_String AddMargins(const KV_String &text) {
    KV_String framed("\n");
    const char *p = text.GetCharPtr();
    int32_t start = 0;
    // The index runs one past the last character so that a final line without a line break is
    // added too.
    for (int32_t i = 0; i <= text.GetLength(); ++i) {
        if (i < text.GetLength() && p[i] != '\n')
            continue;
        framed.Append(LineMargin);
        framed.Append(WithoutTrailingBlanks(KV_String(p + start, i - start)));
        framed.Append(LineMargin);
        framed.Append("\n");
        start = i + 1;
    }
    const KV_String emptyLine(EmptyMarginLine);
    // Drops blank lines at the end. Each pass removes 5 of the pattern's 6 characters, keeping the
    // first line break because it ends the line before. An empty text shrinks to that single break
    // and leaves here as "\n\n".
    while (framed.EndsWith(emptyLine))
        framed = framed.Left(framed.GetLength() - (emptyLine.GetLength() - 1));
    framed.Append("\n");
    return framed;
}

} // namespace

// Text is declared before Options and so is initialised first; it has to be formatted from the
// parameter, not from the member.
KVF_SimpleTextReportDialogBox::KVF_SimpleTextReportDialogBox(const KV_String &text, const KV_String &title,
                                                             uint32_t options)
    : KVF_SimpleDialogBox(title, ButtonsBelowRight, false), Text(FormatReportText(text, options)),
      Options(options) {
    // Cancel comes only from the option.
    SetDisplayCancelButton(false);
}

KVF_SimpleTextReportDialogBox::~KVF_SimpleTextReportDialogBox() = default;

KV_String KVF_SimpleTextReportDialogBox::FormatReportText(const KV_String &text, uint32_t options) {
    // Margins come last, so that the tab columns count from the start of the text's own line and
    // the trimming of blanks sees spaces instead of tabs.
    KV_String plain = KV_StringSubs::ExpandTabs(KV_StringSubs::RemoveCarriageReturns(text), ReportTabWidth);
    return (options & Options_AddMargins) ? AddMargins(plain) : plain;
}

KV_String KVF_SimpleTextReportDialogBox::GetValue() const {
    KV_AssertText(Options & Options_AllowEditing, "Options & Options_AllowEditing", SourceFile);
    // Before Init_AddClients there is no edit, and the answer is the formatted text. Margins, when
    // asked for, are part of the value either way.
    return TextEdit ? TextEdit->GetValue() : Text;
}

void KVF_SimpleTextReportDialogBox::Init_AddClients() {
    TextEdit = new KVF_StoredAttributeTextEditGlyph(KVF_TextEditGlyph::LineMode_MultiLine);
    TextEdit->SetValue(Text);
    TextEdit->SetReadOnlyMode((Options & Options_AllowEditing) == 0);
    if (Options & Options_FixedWidthFont)
        TextEdit->SetFont(KVF_GetFontMetric(KVF_FontMetric_FixedPitch));
    TextEdit->SetShowFocusWithBorder(true);
    // Comes after the text and the font are set, since the measured size depends on both.
    SizeTextEditToHoldText();
    AddToClientArea(TextEdit, KV_String());
}

void KVF_SimpleTextReportDialogBox::SizeTextEditToHoldText() {
    const KV_Rectangle<int32_t> workArea = KVF_GetApplicationMonitorWorkspaceArea();
    // With a work area 1000 high the limit is 750: a height of 750 keeps this first measurement,
    // 751 takes the second.
    KVF_Point natural = TextEdit->ComputeSizeToHoldText(0);
    if (natural.y > MaximumScreenHeightFraction * workArea.height)
        natural = TextEdit->ComputeSizeToHoldText(1);
    // A table wider than the screen would lose its right columns to the dialog's edge: the
    // narrower edit scrolls sideways instead, its bar below the last line.
    TextEdit->SetHorizontalScrollBarVisibility(ScrollBarVisibility_AsNeeded);
    if (natural.x > workArea.width - 2 * KVF_GetSizeMetric(KVF_SizeMetric_Space24).x)
        natural.y += KVF_GetSizeMetric(KVF_SizeMetric_ScrollBarWidth).y;
    const KVF_Point space = KVF_GetSizeMetric(KVF_SizeMetric_Space32);
    // The minimum never exceeds the natural size, so a text smaller than the metric keeps its own
    // size as the minimum.
    const KV_Point<int32_t> minimum(std::min(natural.x, space.x), std::min(space.y, natural.y));
    TextEdit->SetDesiredSize(KV_Point<int32_t>(natural.x, natural.y), minimum,
                             KV_Point<int32_t>(KVF_UnlimitedSize, KVF_UnlimitedSize));
}

void KVF_SimpleTextReportDialogBox::Init_AddButtons() {
    AddButton("&Copy to Clipboard", false,
              KV_Functor<void>(this, &KVF_SimpleTextReportDialogBox::CopyToClipboard));
    // Cancel is the Escape key's: the letter C is Copy to Clipboard's.
    if (Options & Options_ShowCancelButton)
        AddCancelButton(new KVF_StandardTextButtonGlyph("  Cancel  ", KVF_ButtonGlyph::ToggleMode_OneState,
                                                        KVF_ButtonGlyph::State_Up),
                        false, KV_Functor<void>());
    AddOKButton(nullptr, true, KV_Functor<void>());
}

// The default button starts selected instead of the edit, even when the text may be edited.
KVF_ControlGlyph *KVF_SimpleTextReportDialogBox::Init_GetInitiallySelectedControl() {
    return GetDefaultButton();
}

void KVF_SimpleTextReportDialogBox::CopyToClipboard() {
    // An existing selection is left alone; otherwise the whole text stays selected after the copy.
    if (!TextEdit->IsAnyTextSelected())
        TextEdit->SelectAll();
    TextEdit->Copy();
}
