/*
 * Answers a common font dialog request with a modal dialog of the framework. KVF_AskFont builds a
 * FontDialogBox from the caller's CHOOSEFONTA, runs it and turns the choice back into a LOGFONT.
 * Inside the dialog the family list decides what the style list holds, and a pick in the size list
 * is written to the size field. UpdateChoice then gathers the controls into Family, ChosenStyle
 * and Points and passes them to the preview. KVF_AskFont reads those three fields once Run has
 * returned.
 */
#include "KVF_FontDialog.h"

#include "KVF_Canvas.h"
#include "KVF_ColumnGlyph.h"
#include "KVF_ControlGlyph.h"
#include "KVF_GlueGlyph.h"
#include "KVF_LabelGlyph.h"
#include "KVF_ListGlyph.h"
#include "KVF_ListGlyphElements.h"
#include "KVF_Metrics.h"
#include "KVF_RowGlyph.h"
#include "KVF_StandardDialogBox.h"
#include "KVF_TextEditGlyph.h"
#include "KVR_AbstractFont.h"
#include "KVR_ConcreteFont.h"
#include "KV_Exception.h"
#include "KV_String.h"
#include "KV_ToString.h"

#include <w32_gdi_fontlist.h>

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <strings.h>

namespace {

constexpr const char *PreviewText = "AaBbYyZz 0123";
// The largest size a LOGFONT height holds at the dialog's resolution, in points.
constexpr int32_t MaxPoints = 1638;

// Only the last family is compared, ignoring case, so the styles of one family must arrive one
// after another; a family that came back later would get a second entry. The first spelling of the
// name is the one kept.
BOOL CollectStyle(const W32SI_FontStyle *style, LPARAM data) {
    auto &families = *reinterpret_cast<std::vector<KVF_FontDialogFamily> *>(data);
    if (families.empty() || strcasecmp(families.back().Name.c_str(), style->family) != 0)
        families.push_back({style->family, {}});
    families.back().Styles.push_back({style->style, int32_t(style->weight), style->italic != 0});
    return TRUE;
}

// A list of texts whose focus row is the choice.
class ChoiceListGlyph : public KVF_ListGlyph {
public:
    // The size is counted in characters of the control font. With an "x" cell of 6 by 13, 28
    // columns and 10 rows give 168 by 150, with 84 by 75 and 504 by 450 as the half and triple
    // sizes.
    ChoiceListGlyph(int32_t columns, int32_t rows) : KVF_ListGlyph(ListMode_Flat) {
        SetNodeBitmapSet(ListNodeBitmapSet_Plain);
        KVR_DeviceContext dc = KVF_GetMetricDC();
        const KV_Point<int32_t> ch = KVF_GetFontMetric(KVF_FontMetric_Control).GetSize("x", dc.GetDC());
        const KV_Point<int32_t> size(columns * ch.x, rows * (ch.y + 2));
        SetDesiredSize(size, KV_Point<int32_t>(size.x / 2, size.y / 2),
                       KV_Point<int32_t>(size.x * 3, size.y * 3));
    }
    // The first text equal to the chosen one, ignoring case, gets the focus; without a match the
    // first row does. With no texts nothing has the focus, and Chosen then returns an empty
    // string.
    void SetTexts(const std::vector<std::string> &texts, const std::string &chosen) {
        Clear();
        KVF_ListGlyphElement *first = nullptr, *match = nullptr;
        for (const std::string &t : texts) {
            auto *e = new KVF_StoredStringListGlyphElement(t.c_str());
            InsertAsLastRoot(e);
            if (!first)
                first = e;
            if (!match && strcasecmp(t.c_str(), chosen.c_str()) == 0)
                match = e;
        }
        KVF_ListGlyphElement *focus = match ? match : first;
        if (focus) {
            SetFocus(focus, true);
            Select(focus, true);
        }
    }
    std::string Chosen() const {
        auto *e = dynamic_cast<KVF_StringListGlyphElement *>(GetFocusElement());
        return e ? e->GetText().GetCharPtr() : std::string();
    }
};

// The chosen font drawn on a white field.
class PreviewGlyph : public KVF_ControlGlyph {
public:
    // Only stores the font and queues a redraw; the real font is made in DrawSelf.
    void ShowFont(const KVR_AbstractFont &font) {
        Font = font;
        QueueVisualStateUpdate();
    }
    void UpdateMyDesiredSize() override {
        const KVF_Point space = KVF_GetSizeMetric(KVF_SizeMetric_Space32);
        DesiredSize.SetHorizontal(10 * space.x, 4 * space.x, GlyphSizeRequest::StretchableSize);
        DesiredSize.SetVerticallyRigid(3 * space.y);
    }
    void DrawSelf(KVF_Canvas &canvas) override {
        const KVF_Rectangle r = GetBorderRect();
        canvas.Fill(r, KVF_GetColorMetric(KVF_ColorMetric_ControlBackground));
        DrawBorder(canvas, r);
        KVR_DeviceContext dc = KVF_GetMetricDC();
        // Uses the same dots per inch as the height computed in KVF_AskFont, so the sample and the
        // answered font agree in size.
        canvas.SetFont(KVR_ConcreteFont(dc.GetDC(), Font, KVF_GetPseudoPixelScalingFactors().Y.DotsPerInch));
        canvas.SetTextColor(KVF_GetColorMetric(KVF_ColorMetric_ControlText));
        canvas.SetDrawMode(KVF_Canvas::DrawMode_Transparent);
        canvas.Draw(PreviewText, r, KVF_Canvas::HJustify_Center, KVF_Canvas::VJustify_Center);
        // The canvas belongs to the caller, so the transparent mode needed for the text is not
        // left on for later drawing.
        canvas.SetDrawMode(KVF_Canvas::DrawMode_Opaque);
    }

private:
    KVR_AbstractFont Font;
};

class FontDialogBox : public KVF_StandardDialogBox {
public:
    explicit FontDialogBox(const CHOOSEFONTA &cf);
    void Init_AddClientControls(KVF_ColumnGlyph *organizer) override;
    KVF_ControlGlyph *Init_GetInitiallySelectedControl() override { return FamilyList; }
    void RespondToControlChange(KVF_NotificationMessage &message) override;
    void ValidateControls() override;

    // The choice after OK.
    std::string Family;
    // Also the target for FillStyles: until the user picks a style it carries the weight and slant
    // of the caller's record.
    KVF_FontDialogFamily::Style ChosenStyle{"Regular", FW_NORMAL, false};
    int32_t Points = 12;

private:
    const KVF_FontDialogFamily *ChosenFamily() const;
    void FillStyles(const std::string &wanted);
    void UpdateChoice();
    int32_t TypedPoints(bool *valid) const;

    // Read once when the dialog is built. ChosenFamily returns pointers into this vector, so it
    // must not change while one is in use.
    std::vector<KVF_FontDialogFamily> Families = KVF_InstalledFontFamilies();
    int32_t MinPoints = 1, MaxAllowed = MaxPoints;
    ChoiceListGlyph *FamilyList = nullptr;
    ChoiceListGlyph *StyleList = nullptr;
    ChoiceListGlyph *SizeList = nullptr;
    KVF_TextEditGlyph *SizeEdit = nullptr;
    PreviewGlyph *Preview = nullptr;
};

// The starting size comes from iPointSize, which is in tenths of a point (125 gives 12), and not
// from lfHeight; at zero or below the default of 12 stays. A size limit from the caller is
// narrowed to 1 through MaxPoints.
FontDialogBox::FontDialogBox(const CHOOSEFONTA &cf)
    : KVF_StandardDialogBox(Modal, "Font", ButtonsBelowRight, false) {
    if ((cf.Flags & CF_INITTOLOGFONTSTRUCT) && cf.lpLogFont) {
        // The face name may fill its array without a terminating NUL, so the length is bounded by
        // LF_FACESIZE.
        Family = std::string(cf.lpLogFont->lfFaceName, strnlen(cf.lpLogFont->lfFaceName, LF_FACESIZE));
        // A weight of 0 means "don't care" in a LOGFONT; it becomes normal so that FillStyles has
        // a real weight to measure from.
        ChosenStyle.Weight = cf.lpLogFont->lfWeight > 0 ? cf.lpLogFont->lfWeight : FW_NORMAL;
        ChosenStyle.Italic = cf.lpLogFont->lfItalic != 0;
    }
    if (cf.iPointSize > 0)
        Points = cf.iPointSize / 10;
    if (cf.Flags & CF_LIMITSIZE) {
        MinPoints = std::max<int32_t>(1, cf.nSizeMin);
        MaxAllowed = std::min<int32_t>(MaxPoints, cf.nSizeMax);
    }
}

KVF_Glyph *Labelled(KVF_Glyph *control, const char *label) {
    auto *column = new KVF_ColumnGlyph(KVF_ColumnGlyph::ColumnJustify_Left);
    column->AddToBottom(new KVF_InlineStoredLabelGlyph(label));
    column->AddToBottom(control);
    return column;
}

void FontDialogBox::Init_AddClientControls(KVF_ColumnGlyph *organizer) {
    FamilyList = new ChoiceListGlyph(28, 10);
    StyleList = new ChoiceListGlyph(16, 10);
    SizeList = new ChoiceListGlyph(6, 8);
    SizeEdit = new KVF_TextEditGlyph(KVF_TextEditGlyph::LineMode_SingleLine);
    SizeEdit->SetFixedSize(6, 1, KVF_TextEditGlyph::HorizontallyStretchable,
                           KVF_TextEditGlyph::VerticallyFixed);
    SizeEdit->SetValue(KV_ToString(Points));
    std::vector<std::string> names;
    for (const KVF_FontDialogFamily &f : Families)
        names.push_back(f.Name);
    FamilyList->SetTexts(names, Family);
    std::vector<std::string> sizes;
    for (int32_t s : KVF_FontDialogSizes())
        if (s >= MinPoints && s <= MaxAllowed)
            sizes.push_back(std::to_string(s));
    // A size that is not offered, such as 13, puts the focus on the first row while the field
    // still shows 13. The field decides, since UpdateChoice never reads this list.
    SizeList->SetTexts(sizes, std::to_string(Points));
    auto *sizeColumn = new KVF_ColumnGlyph(KVF_ColumnGlyph::ColumnJustify_Left);
    sizeColumn->AddToBottom(SizeEdit);
    sizeColumn->AddToBottom(SizeList);
    const KVF_Coordinate gap = KVF_GetSizeMetric(KVF_SizeMetric_Space8).x;
    auto *lists = new KVF_RowGlyph(KVF_RowGlyph::RowJustify_Top);
    lists->AddToRightEdge(Labelled(FamilyList, "&Font:"));
    lists->AddToRightEdge(new KVF_HorizontalGlueGlyph(gap, gap, gap));
    lists->AddToRightEdge(Labelled(StyleList, "Font st&yle:"));
    lists->AddToRightEdge(new KVF_HorizontalGlueGlyph(gap, gap, gap));
    lists->AddToRightEdge(Labelled(sizeColumn, "&Size:"));
    organizer->AddToBottom(lists);
    organizer->AddToBottom(new KVF_VerticalGlueGlyph(KVF_SizeMetric_Space8));
    Preview = new PreviewGlyph();
    organizer->AddToBottom(Labelled(Preview, "Sample"));
    // FillStyles reads the family list's focus row, and UpdateChoice reads the style list and the
    // size field and writes to Preview. Both must therefore come after all controls exist, and in
    // this order.
    FillStyles("");
    UpdateChoice();
}

// The rows are copies of the family names, so an exact comparison finds the entry. Null when the
// list has no focus row.
const KVF_FontDialogFamily *FontDialogBox::ChosenFamily() const {
    const std::string name = FamilyList->Chosen();
    for (const KVF_FontDialogFamily &f : Families)
        if (f.Name == name)
            return &f;
    return nullptr;
}

// The chosen family's styles, with the wanted one (else the nearest to the record's weight and
// slant) chosen.
void FontDialogBox::FillStyles(const std::string &wanted) {
    std::vector<std::string> names;
    std::string nearest;
    int32_t best = INT32_MAX;
    if (const KVF_FontDialogFamily *f = ChosenFamily()) {
        for (const KVF_FontDialogFamily::Style &s : f->Styles) {
            names.push_back(s.Name);
            // A wrong slant costs 1000, more than the gap between any two weights from 100 to 900,
            // so slant outranks weight. For a wanted 700 italic, Bold scores 1000, Italic at
            // weight 400 scores 300 and Bold Italic scores 0. On a tie the earlier style wins.
            const int32_t distance =
                std::abs(s.Weight - ChosenStyle.Weight) + (s.Italic != ChosenStyle.Italic ? 1000 : 0);
            // No distance is below -1, so a style with the wanted name cannot be displaced by a
            // later one.
            if (s.Name == wanted)
                best = -1, nearest = s.Name;
            else if (distance < best)
                best = distance, nearest = s.Name;
        }
    }
    StyleList->SetTexts(names, nearest);
}

// The number is returned even when it is out of range, so a caller must look at valid before using
// it.
int32_t FontDialogBox::TypedPoints(bool *valid) const {
    bool error = false;
    const int32_t value = KV_StringSubs::StringToInt32(SizeEdit->GetValue(), error);
    *valid = !error && value >= MinPoints && value <= MaxAllowed;
    return value;
}

// Takes the lists' and the size field's choice and shows it in the preview.
void FontDialogBox::UpdateChoice() {
    // When the caller's face is not in the list, SetTexts has put the focus on the first family,
    // and that one replaces Family here. With no families at all Family keeps the caller's name.
    if (const KVF_FontDialogFamily *f = ChosenFamily()) {
        Family = f->Name;
        for (const KVF_FontDialogFamily::Style &s : f->Styles)
            if (s.Name == StyleList->Chosen())
                ChosenStyle = s;
    }
    bool valid = false;
    const int32_t typed = TypedPoints(&valid);
    // While the field holds no acceptable size, the last good one stays: with 12 in Points and
    // "5000" typed, the preview remains at 12.
    if (valid)
        Points = typed;
    Preview->ShowFont(KVR_AbstractFont(Family.c_str(), Points, ChosenStyle.Weight,
                                       ChosenStyle.Italic ? KVR_AbstractFont::ItalicStyle_Italic
                                                          : KVR_AbstractFont::ItalicStyle_Normal,
                                       0.0f, KVR_AbstractFont::Pitch_Default));
}

void FontDialogBox::RespondToControlChange(KVF_NotificationMessage &message) {
    auto *change = dynamic_cast<KVF_ControlChangeNotificationMessage *>(&message);
    if (!change)
        return;
    if (change->GetControl() == FamilyList) {
        // The style name is read before the list is refilled, so a style of the same name stays
        // chosen in the new family. If there is none, ChosenStyle still holds the old weight and
        // slant and the nearest style is taken.
        FillStyles(StyleList->Chosen());
    } else if (change->GetControl() == SizeList) {
        // The pick goes through the field because that is where TypedPoints reads the size.
        SizeEdit->SetValue(SizeList->Chosen().c_str());
    } else if (change->GetControl() != StyleList && change->GetControl() != SizeEdit) {
        return;
    }
    UpdateChoice();
}

void FontDialogBox::ValidateControls() {
    KVF_StandardDialogBox::ValidateControls();
    bool valid = false;
    TypedPoints(&valid);
    if (!valid)
        ReportValidationError("Invalid Size",
                              "The size must be a whole number of points from " + KV_ToString(MinPoints) +
                                  " to " + KV_ToString(MaxAllowed) + ".",
                              SizeEdit, nullptr);
    // The name must leave room for its NUL in lfFaceName, so it may have at most LF_FACESIZE - 1
    // characters.
    if (Family.empty() || Family.size() >= LF_FACESIZE)
        ReportValidationError("No Font", "Choose a font in the list.", FamilyList, nullptr);
    // Brings the result fields in line with the controls one last time, as KVF_AskFont reads the
    // fields and not the controls.
    UpdateChoice();
}

} // namespace

// The vector's address travels through the LPARAM to CollectStyle. Nothing is sorted here: the
// order is that of the enumeration.
std::vector<KVF_FontDialogFamily> KVF_InstalledFontFamilies() {
    std::vector<KVF_FontDialogFamily> families;
    W32SI_EnumFontStyles(&CollectStyle, reinterpret_cast<LPARAM>(&families));
    return families;
}

const std::vector<int32_t> &KVF_FontDialogSizes() {
    static const std::vector<int32_t> sizes = {8, 9, 10, 11, 12, 14, 16, 18, 20, 22, 24, 26, 28, 36, 48, 72};
    return sizes;
}

// Returns TRUE for both OK and cancel; confirm tells them apart. On a cancel no other field of the
// answer is written, and any other exception passes through to the caller.
BOOL KVF_AskFont(const CHOOSEFONTA &cf, W32SI_CommonDialogAnswer *answer) {
    FontDialogBox dialog(cf);
    try {
        dialog.Run();
    } catch (const KV_CancelCurrentOperationException &) {
        answer->confirm = FALSE;
        return TRUE;
    }
    answer->confirm = TRUE;
    LOGFONTA font{};
    // Starting from the caller's record keeps the fields the dialog does not offer, such as
    // character set and underline.
    if ((cf.Flags & CF_INITTOLOGFONTSTRUCT) && cf.lpLogFont)
        font = *cf.lpLogFont;
    // Clears the whole array so that nothing of a longer old name remains and the copy, at most
    // LF_FACESIZE - 1 bytes, ends in a NUL.
    std::memset(font.lfFaceName, 0, sizeof font.lfFaceName);
    std::memcpy(font.lfFaceName, dialog.Family.c_str(),
                std::min<size_t>(dialog.Family.size(), LF_FACESIZE - 1));
    // A negative height asks GDI for the character height rather than the cell height. Adding 36,
    // half of 72, rounds to the nearest pixel: 11 points at 96 dots per inch give 1092 / 72, so
    // -15.
    font.lfHeight = -(dialog.Points * KVF_GetPseudoPixelScalingFactors().Y.DotsPerInch + 36) / 72;
    // Zero lets GDI pick the width that fits the height; the caller's old width would distort a
    // new size.
    font.lfWidth = 0;
    font.lfWeight = dialog.ChosenStyle.Weight;
    font.lfItalic = dialog.ChosenStyle.Italic ? 1 : 0;
    answer->font = font;
    answer->pointSize = dialog.Points * 10;
    // The dialog has no colour control, so the caller's colour goes back unchanged.
    answer->fontColor = cf.rgbColors;
    return TRUE;
}
