/*
 * Lets the user edit a paper through a size drop-down, width and height fields and an orientation
 * group, laid out as a table of labels and inputs. The drop-down and the length fields are kept in
 * step: choosing a standard size fills in the fields, and editing a field turns the choice to
 * custom. Reading the value trusts the drop-down first and uses the fields only for a custom size.
 */
#include "KVPAPERxKVF_PaperInputGlyph.h"

#include "KVF_ControlGlyph.h"
#include "KVF_LabelGlyph.h"
#include "KVF_NumericInputGlyph.h"
#include "KVF_RadioButtonGlyph.h"
#include "KVF_RowGlyph.h"
#include "KVF_StringListDropdownGlyph.h"

namespace {
// The drop-down position of "Custom Size"; standard size i is at i + 1.
constexpr long CustomSizePosition = 0;

// The width and height fields, in millimetres.
KVF_FloatInputGlyph *NewLengthInput() {
    return new KVF_FloatInputGlyph(10, 6, 10, 100000, 0);
}

// A length field followed by its unit.
KVF_Glyph *WithMillimetres(KVF_FloatInputGlyph *input) {
    auto *row = new KVF_RowGlyph(KVF_RowGlyph::RowJustify_Center);
    row->AddToEnd(input);
    row->AddToEnd(new KVF_InlineStoredLabelGlyph("  mm", 0));
    return row;
}

// Labels in the default label colours.
const KVF_Color DefaultLabelColor(KVF_ColorMetric_Undefined);

// The custom size has the margins of an inch sheet, whatever its dimensions.
constexpr double CustomSizeMargin = 25.4;
} // namespace

KVPAPERxKVF_PaperInputGlyph::KVPAPERxKVF_PaperInputGlyph()
    : KVF_TableLayoutGlyph(4, 2, 0), SizeInput(new KVF_ParameterizedStringListDropdownGlyph<KV_String>(
                                         KVF_AbstractStringListDropdownGlyph::Width_WidestElement)),
      WidthInput(NewLengthInput()), HeightInput(NewLengthInput()),
      OrientationInput(new KVF_RadioButtonGroupGlyph) {
    // Has to be added before the standard sizes, which then follow in list order: Letter, index 0,
    // lands at position 1 and A4, index 4, at position 5.
    SizeInput->AddElement(CustomSizeName);
    for (KV_ReadOnlyIterator<KVPAPER_PaperSize> it = KVPAPER_GetStandardPaperSizes(); it.IsValid();
         it.Increment())
        SizeInput->AddElement(it.Value().GetName());
    // The buttons must be added in the order of the enum values, portrait 0 and landscape 1,
    // because GetValue casts the group's value straight to the orientation.
    OrientationInput->AddToBottom("Portrait");
    OrientationInput->AddToBottom("Landscape");
    // A radio group starts with no button selected; a paper always has an orientation.
    OrientationInput->SetValue(KVPAPER_Paper::Orientation_Portrait, false);

    SetClient(0, 0, "Paper Size:", DefaultLabelColor, DefaultLabelColor);
    SetClient(0, 1, SizeInput);
    SetClient(1, 0, "    Width:", DefaultLabelColor, DefaultLabelColor);
    SetClient(1, 1, WithMillimetres(WidthInput));
    SetClient(2, 0, "    Height:", DefaultLabelColor, DefaultLabelColor);
    SetClient(2, 1, WithMillimetres(HeightInput));
    SetClient(3, 0, "Orientation:", DefaultLabelColor, DefaultLabelColor);
    SetClient(3, 1, OrientationInput);
}

KVPAPERxKVF_PaperInputGlyph::~KVPAPERxKVF_PaperInputGlyph() = default;

// A standard size is taken from the list, not rebuilt from the fields, so it keeps its name, units
// and margins and compares equal to the list entry. Position 5 gives index 4, A4.
KVPAPER_Paper KVPAPERxKVF_PaperInputGlyph::GetValue() const {
    const long position = SizeInput->GetValueByIndex();
    const KVPAPER_PaperSize size =
        position > CustomSizePosition
            ? GetStandardPaperSizeByIndex(int32_t(position - 1))
            : KVPAPER_PaperSize(
                  CustomSizeName, KV_Point<double>(WidthInput->GetValue(), HeightInput->GetValue()),
                  KV_Point<double>(CustomSizeMargin, CustomSizeMargin), KVPAPER_PaperSize::Units_Millimeters);
    // There are no margin inputs, so the paper gets the default margins of its size: 25 mm all
    // round for A4, 25.4 mm for a custom size.
    const KV_Point<double> margins = size.GetDefaultMargins();
    return KVPAPER_Paper(size, KVPAPER_Paper::OrientationType(OrientationInput->GetValue()), margins.x,
                         margins.x, margins.y, margins.y);
}

// The match needs full equality, including name and margins; a size that agrees only in its
// dimensions is shown as custom. The search stops at the first match, so A4 selects position 5 and
// not its second entry at 16.
void KVPAPERxKVF_PaperInputGlyph::SetValue(const KVPAPER_Paper &paper) {
    long position = CustomSizePosition;
    long index = 0;
    for (KV_ReadOnlyIterator<KVPAPER_PaperSize> it = KVPAPER_GetStandardPaperSizes(); it.IsValid();
         it.Increment(), ++index)
        if (it.Value() == paper.GetPaperSize()) {
            position = index + 1;
            break;
        }
    SizeInput->SetValueByIndex(position);
    // Filled in for standard and custom sizes alike, so the fields show the dimensions in both
    // cases.
    WidthInput->SetValue(paper.GetPaperSize().GetSize().x);
    HeightInput->SetValue(paper.GetPaperSize().GetSize().y);
    OrientationInput->SetValue(paper.GetOrientation(), false);
}

void KVPAPERxKVF_PaperInputGlyph::HandleNotification(KVF_NotificationMessage &message, bool secondTry) {
    if (!secondTry && IsEnabled())
        if (auto *change = dynamic_cast<KVF_ControlChangeNotificationMessage *>(&message)) {
            if (change->GetControl() == SizeInput) {
                const long position = SizeInput->GetValueByIndex();
                // Choosing the custom entry leaves the fields alone, so the user goes on from the
                // last dimensions: after A4 they still read 210 and 297.
                if (position > CustomSizePosition) {
                    const KV_Point<double> size =
                        GetStandardPaperSizeByIndex(int32_t(position - 1)).GetSize();
                    WidthInput->SetValue(size.x);
                    HeightInput->SetValue(size.y);
                }
            } else if (change->GetControl() == WidthInput || change->GetControl() == HeightInput) {
                SizeInput->SetValueByIndex(CustomSizePosition);
            }
        }
    // The message is passed on in every case, and only after the inputs have been brought into
    // step.
    KVF_TableLayoutGlyph::HandleNotification(message, secondTry);
}
