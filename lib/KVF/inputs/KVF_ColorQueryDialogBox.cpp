/*
 * Runs a modal colour picker in which CurrentColor is the single value that the controls are views
 * of. A changed control arrives in RespondToControlChange, which rebuilds CurrentColor or switches
 * the axis or model, and UpdateControls then writes the result to the other controls. The
 * two-dimensional map is drawn from the rounded LCh slider values, so those sliders have to be set
 * before it is checked or redrawn. A press on the map travels from the map glyph to
 * RespondToColorMapClick and ends in the same UpdateControls. The controls exist only once
 * Init_AddClientControls has run, and the update and click paths use them without a null check.
 */
#include "KVF_ColorQueryDialogBox.h"
#include "KVF_UnlimitedSize.h"

#include "KVF_ButtonGlyph.h"
#include "KVF_ColorInputGlyph.h"
#include "KVF_ColumnGlyph.h"
#include "KVF_GlueGlyph.h"
#include "KVF_LabelGlyph.h"
#include "KVF_MarginGlyph.h"
#include "KVF_Metrics.h"
#include "KVF_NullDrawableGlyph.h"
#include "KVF_RowGlyph.h"
#include "KVF_SliderWithNumericTextBoxGlyph.h"
#include "KVF_StandardTextButtonGlyph.h"
#include "KVF_TableLayoutGlyph.h"
#include "KVF_TextEditGlyph.h"
#include "KVR_Clipboard.h"
#include "KV_ApplicationConfigurationRegistry.h"
#include "KV_Assert.h"
#include "KV_Registry.h"

#include <algorithm>
#include <cmath>

namespace {

const char *const SourceFile = "KVF_ColorQueryDialogBox";
const char *const DialogFolderName = "KVF_ColorPickDialogBox";
// Both settings are stored as plain indexes under these keys; renaming a key would leave earlier
// choices unread.
const char *const AxisSettingKey = "ColorMapAxis";
const char *const ModelSettingKey = "LCHColorSpace";

using Pick = KVF_ColorPickDialogBox;

// One slider of the four groups: its label, range, text box width and cell (the label's; the
// slider is in the next column).
struct SliderSpec {
    const char *Label;
    int32_t Minimum;
    int32_t Maximum;
    int32_t Width;
    int32_t Row;
    int32_t Column;
};

// Indexed by SliderType, so the order must follow that enum. Each run of three entries is one
// colour model, which GroupOf and UpdateControls rely on. For example, entry 7 is Chroma, with its
// label at row 1, column 2 and its slider at column 3.
constexpr SliderSpec SliderSpecs[Pick::Slider_Num] = {
    {"&R", 0, 255, 3, 0, 0},         {"&G", 0, 255, 3, 1, 0},      {"&B", 0, 255, 3, 2, 0},
    {"H", 0, 360, 3, 3, 0},          {"S", 0, 100, 3, 4, 0},       {"V", 0, 100, 3, 5, 0},
    {"&Lightness", 0, 100, 4, 0, 2}, {"&Chroma", 0, 100, 4, 1, 2}, {"&Hue", 0, 360, 4, 2, 2},
    {"L*", 0, 100, 4, 3, 2},         {"a*", -128, 127, 4, 4, 2},   {"b*", -128, 127, 4, 5, 2},
};
constexpr int32_t SliderTableRows = 6;
constexpr int32_t SliderTableColumns = 4;

struct AxisSpec {
    const char *Text;
    Pick::ColorDimensionType X;
    Pick::ColorDimensionType Y;
};
// The position in this table is the dropdown index, the stored setting and the ColorMapAxisType
// value at once, so entries can't be reordered without changing what saved settings mean. The text
// names the horizontal dimension first.
constexpr AxisSpec AxisSpecs[] = {
    {"Hue vs Chroma", Pick::ColorDimension_LCH_H, Pick::ColorDimension_LCH_C},
    {"Hue vs Lightness", Pick::ColorDimension_LCH_H, Pick::ColorDimension_LCH_L},
    {"Chroma vs Lightness", Pick::ColorDimension_LCH_C, Pick::ColorDimension_LCH_L},
};
constexpr int32_t NumAxes = int32_t(std::size(AxisSpecs));

// In LCHModelType order, because the dropdown index is cast straight to that enum.
const char *const ModelTexts[] = {"CIELAB", "CIECAM02"};
constexpr int32_t NumModels = int32_t(std::size(ModelTexts));

// Rounds to the nearest integer, with halves going down: 2.6 gives 3, 2.5 gives 2 and -2.5 gives
// -3.
int32_t Round(double v) {
    return static_cast<int32_t>(std::ceil(v - 0.5));
}

KVF_Coordinate SpaceX(KVF_SizeMetricType metric) {
    return KVF_GetSizeMetric(metric).x;
}
KVF_Coordinate SpaceY(KVF_SizeMetricType metric) {
    return KVF_GetSizeMetric(metric).y;
}

// The largest value of a dimension.
double DimensionMaximum(Pick::ColorDimensionType dimension) {
    KV_AssertText(dimension >= Pick::ColorDimension_LCH_L && dimension <= Pick::ColorDimension_LCH_H,
                  "Dimension <= 2", SourceFile);
    // These limits equal the maxima of the Lightness, Chroma and Hue sliders, so a slider at its
    // end falls on the last pixel of the map. Changing one side without the other would push the
    // marked block off the map or keep it from reaching the edge.
    return dimension == Pick::ColorDimension_LCH_H ? 360.0 : 100.0;
}

// Returns a reference into the caller's triple, so the same call serves to read and to overwrite a
// component. This lets the map code work on whichever two dimensions the chosen axis names.
double &Component(KVR_Color::LCHType &lch, Pick::ColorDimensionType dimension) {
    switch (dimension) {
    case Pick::ColorDimension_LCH_L:
        return lch.L;
    case Pick::ColorDimension_LCH_C:
        return lch.C;
    default:
        return lch.H;
    }
}

// Removes spaces and tabs at both ends only; blanks inside the text stay. A text of nothing but
// blanks lets begin meet end and gives an empty string.
KV_String StripBlanks(const KV_String &text) {
    const char *p = text.GetCharPtr();
    int32_t begin = 0, end = text.GetLength();
    while (begin < end && (p[begin] == ' ' || p[begin] == '\t'))
        ++begin;
    while (end > begin && (p[end - 1] == ' ' || p[end - 1] == '\t'))
        --end;
    return KV_String(p + begin, end - begin);
}

// "#" in front, and no other "#".
KV_String NormaliseHexText(const KV_String &text) {
    const KV_String stripped = StripBlanks(text);
    KV_String out("#");
    const char *p = stripped.GetCharPtr();
    for (int32_t i = 0; i < stripped.GetLength(); ++i)
        if (p[i] != '#')
            out += KV_String(p + i, 1);
    return out;
}

KVF_Glyph *Label(const char *text) {
    return new KVF_InlineStoredLabelGlyph(text);
}

// Elements are added in array order, so an element's index in the dropdown is its index in texts.
KVF_ParameterizedStringListDropdownGlyph<KV_String> *Dropdown(const char *const *texts, int32_t count) {
    auto *dropdown = new KVF_ParameterizedStringListDropdownGlyph<KV_String>(
        KVF_AbstractStringListDropdownGlyph::Width_WidestElement);
    for (int32_t i = 0; i < count; ++i)
        dropdown->AddElement(texts[i]);
    return dropdown;
}

} // namespace

// ---------------------------------------------------------------------------------------------
// Query

void KVF_ColorQueryDialogBox::Run() {
    KVF_ColorPickDialogBox dialog(Color);
    dialog.Run();
    // Reached only when dialog.Run() returns normally; an exception from it skips the assignment.
    Color = dialog.GetCurrentColor();
}

// ---------------------------------------------------------------------------------------------
// Map glyph

KVF_ColorMapImageDisplayGlyph::KVF_ColorMapImageDisplayGlyph(const KVIMG_Image &image,
                                                             KVF_ColorPickDialogBox &dialog)
    : KVF_ImageDisplayGlyph(image), Dialog(dialog) {
    // RespondToColorMapClick uses glyph coordinates as image pixel indexes without scaling, so one
    // image pixel has to match one unit of the glyph.
    SetImageIsInPseudoPixels(false);
}

KVF_ColorMapImageDisplayGlyph::~KVF_ColorMapImageDisplayGlyph() = default;

// Picks on the press, not on the release, and only on the first delivery of the message. The
// location is converted to the glyph's own coordinates because the dialog counts from the map's
// corner.
void KVF_ColorMapImageDisplayGlyph::HandleMouseLeftDown(KVF_LeftDownMouseMessage &message, bool secondTry) {
    if (secondTry)
        return;
    message.SetHandled();
    Dialog.RespondToColorMapClick(ClientToGlyph(message.Location));
}

// The release is consumed without any action, since the press has already picked the block.
void KVF_ColorMapImageDisplayGlyph::HandleMouseLeftUp(KVF_LeftUpMouseMessage &message, bool secondTry) {
    if (!secondTry)
        message.SetHandled();
}

// Consumed as well, so a double click doesn't pass on to other handlers; it picks nothing by
// itself.
void KVF_ColorMapImageDisplayGlyph::HandleMouseLeftDoubleClick(KVF_LeftDoubleClickMouseMessage &message,
                                                               bool secondTry) {
    if (!secondTry)
        message.SetHandled();
}

// ---------------------------------------------------------------------------------------------
// Pick dialog

KVF_ColorPickDialogBox::KVF_ColorPickDialogBox(const KVR_Color &color)
    : KVF_StandardDialogBox(Modal, "Select Color", ButtonsBelowRight, false), InitialColor(color),
      CurrentColor(color),
      ColorMapImage(KVIMG_Size(8 * SpaceX(KVF_SizeMetric_Space32), 8 * SpaceX(KVF_SizeMetric_Space32)), 24) {
    SetAddMenomicsToStandardButtons(false);
    // The folder may be null. The code that loads and stores the settings checks for that, so
    // without a folder the dialog uses its defaults and stores no choice.
    if (KV_RegistryFolder *folder = KV_AppConfigRegistry_GetDialogBoxConfigFolder(DialogFolderName))
        SetUserConfigurationFolder(folder);
    AddHelpTopic("KVF_ColorControl_id", -1);
}

KVF_ColorPickDialogBox::~KVF_ColorPickDialogBox() = default;

KVF_Glyph *KVF_ColorPickDialogBox::Init_CreateClientMargin(KVF_Glyph *glyph) {
    return new KVF_MarginGlyph(glyph, SpaceX(KVF_SizeMetric_Space16), 0);
}

// Builds the controls, then loads the settings, then fills everything in through one
// UpdateControls call. That call has to stay last: it writes to the sliders, the hex edit, the
// name input, the new swatch and the map, and it reads the model and axes.
void KVF_ColorPickDialogBox::Init_AddClientControls(KVF_ColumnGlyph *organizer) {
    // The map with its axis choice, and the old and new colours.
    auto *mapColumn = new KVF_ColumnGlyph(KVF_ColumnGlyph::ColumnJustify_Left);
    mapColumn->SetInterglyphMargin(SpaceY(KVF_SizeMetric_Space8));
    // The image has no map drawn in it yet; the UpdateControls call at the end of this method
    // draws the map and hands it over.
    ColorMap = new KVF_ColorMapImageDisplayGlyph(ColorMapImage, *this);
    mapColumn->AddToBottom(ColorMap);
    const char *axisTexts[NumAxes];
    for (int32_t i = 0; i < NumAxes; ++i)
        axisTexts[i] = AxisSpecs[i].Text;
    AxisDropdown = Dropdown(axisTexts, NumAxes);
    mapColumn->AddToBottom(AxisDropdown);

    const KVF_Point swatchSize(4 * SpaceX(KVF_SizeMetric_Space32), 2 * SpaceY(KVF_SizeMetric_Space32));
    OldSwatch = new KVF_NullDrawableGlyph(swatchSize);
    // Set once from the initial colour. UpdateControls leaves this swatch alone, so it stays as
    // the reference beside the new colour.
    OldSwatch->SetColor(InitialColor);
    NewSwatch = new KVF_NullDrawableGlyph(swatchSize);
    NewSwatch->SetColor(CurrentColor);
    auto *swatches = new KVF_TableLayoutGlyph(2, 2);
    swatches->SetClient(0, 0, Label("Old"));
    swatches->SetClient(0, 1, OldSwatch);
    swatches->SetClient(1, 0, Label("New"));
    swatches->SetClient(1, 1, NewSwatch);

    auto *top = new KVF_RowGlyph(KVF_RowGlyph::RowJustify_Top);
    top->AddToRightEdge(mapColumn);
    top->AddToRightEdge(new KVF_HorizontalGlueGlyph());
    top->AddToRightEdge(swatches);
    top->AddToRightEdge(new KVF_HorizontalGlueGlyph());
    organizer->AddToBottom(top);
    organizer->AddToBottom(new KVF_VerticalGlueGlyph(KVF_SizeMetric_Space32));

    // The four groups of sliders, set apart by wider spacing after the third row and the second
    // column.
    auto *table = new KVF_TableLayoutGlyph(SliderTableRows, SliderTableColumns);
    // The loop index is the SliderType value, so Sliders[Slider_Chroma] is the slider built from
    // the Chroma entry.
    for (int32_t i = 0; i < Slider_Num; ++i) {
        const SliderSpec &spec = SliderSpecs[i];
        Sliders[i] = new KVF_SliderWithIntegerTextBoxGlyph(0, spec.Minimum, spec.Maximum, spec.Width, 1);
        table->SetClient(spec.Row, spec.Column, Label(spec.Label));
        table->SetClient(spec.Row, spec.Column + 1, Sliders[i]);
    }
    for (int32_t row = 0; row < SliderTableRows; ++row) {
        KVF_TableLayoutGlyph::FormatInfoStruct &format = table->AccessRowFormatInfo(row);
        format.TopMargin = 0;
        format.BottomMargin = row == SliderTableRows - 1 ? 0
                              : row == 2                 ? SpaceY(KVF_SizeMetric_Space32)
                                                         : SpaceY(KVF_SizeMetric_Space8);
    }
    for (int32_t column = 0; column < SliderTableColumns; ++column) {
        KVF_TableLayoutGlyph::FormatInfoStruct &format = table->AccessColumnFormatInfo(column);
        format.LeftMargin = 0;
        format.RightMargin = column == SliderTableColumns - 1 ? 0
                             : column == 1                    ? SpaceX(KVF_SizeMetric_Space32)
                                                              : SpaceX(KVF_SizeMetric_Space8);
    }
    organizer->AddToBottom(table);
    organizer->AddToBottom(new KVF_VerticalGlueGlyph(KVF_SizeMetric_Space24));

    // The web name, the named colour and the LCh model.
    HexEdit = new KVF_TextEditGlyph(KVF_TextEditGlyph::LineMode_SingleLine);
    HexEdit->SetFixedSize(KV_String("#AAAAAAA"), 1, KVF_TextEditGlyph::HorizontallyFixed,
                          KVF_TextEditGlyph::VerticallyFixed);
    NameInput = new KVF_ColorInputGlyph(CurrentColor);
    NameInput->SetAllowCustomColors(false);
    ModelDropdown = Dropdown(ModelTexts, NumModels);
    const KVF_Coordinate gap = SpaceX(KVF_SizeMetric_Space16);
    auto *bottom = new KVF_RowGlyph(KVF_RowGlyph::RowJustify_Center);
    bottom->AddToRightEdge(Label("He&x  "));
    bottom->AddToRightEdge(HexEdit);
    bottom->AddToRightEdge(new KVF_HorizontalGlueGlyph(gap, gap, KVF_UnlimitedSize));
    bottom->AddToRightEdge(Label("&Name  "));
    bottom->AddToRightEdge(NameInput);
    bottom->AddToRightEdge(new KVF_HorizontalGlueGlyph(gap, gap, KVF_UnlimitedSize));
    bottom->AddToRightEdge(Label("LCH Model  "));
    bottom->AddToRightEdge(ModelDropdown);
    organizer->AddToBottom(bottom);

    const KV_RegistryFolder *settings = GetUserConfigurationFolder();
    // The fallbacks without a folder match the defaults given to the reads: Hue vs Chroma, which
    // is index 0, and CIECAM02.
    const int32_t axis = settings ? KV_GetInt32(settings, AxisSettingKey, ColorMapAxis_HueVsChroma) : 0;
    const int32_t model =
        settings ? KV_GetInt32(settings, ModelSettingKey, LCHModel_CIECAM02) : LCHModel_CIECAM02;
    // A stored index may be outside the table, so it is clamped before use: an axis of 7 becomes 2
    // and -1 becomes 0. The dropdowns get the same clamped values and so agree with the map.
    SetAxis(std::clamp(axis, 0, NumAxes - 1));
    Model = static_cast<LCHModelType>(std::clamp(model, 0, NumModels - 1));
    AxisDropdown->SetValueByIndex(std::clamp(axis, 0, NumAxes - 1));
    ModelDropdown->SetValueByIndex(Model);
    // With no source control nothing is skipped, so every slider gets its first value here.
    UpdateControls(nullptr);
}

void KVF_ColorPickDialogBox::Init_AddUtilityButtons() {
    // The actions capture this, so they must not run after the dialog is destroyed.
    const auto add = [this](const char *text, const char *tooltip, const KV_Functor<void> &action) {
        auto *button = new KVF_StandardTextButtonGlyph(text, KVF_ButtonGlyph::ToggleMode_OneState,
                                                       KVF_ButtonGlyph::State_Up);
        button->SetTooltipMessageText(tooltip);
        AddButton(button, false, action);
    };
    add("Copy", "Copy color to clipboard", [this] { CopyColor(); });
    add("Paste", "Paste color from clipboard", [this] { PasteColor(); });
    add("Revert", "Discard changes and revert color to original value", [this] { RevertColor(); });
}

KVF_ControlGlyph *KVF_ColorPickDialogBox::Init_GetInitiallySelectedControl() {
    // The array starts out null, so a call made before the controls are built gives no control
    // instead of dereferencing a null slider.
    return Sliders[Slider_R] ? Sliders[Slider_R]->GetTextBoxControl() : nullptr;
}

// ---- Conversions ----

KVR_Color::LCHType KVF_ColorPickDialogBox::GetLCH(const KVR_Color &color) const {
    return Model == LCHModel_CIECAM02 ? color.GetLCH_CIECAM02() : color.GetLCH_Lab();
}

KVR_Color KVF_ColorPickDialogBox::ColorFromLCH(const KVR_Color::LCHType &lch) const {
    KVR_Color color;
    if (Model == LCHModel_CIECAM02)
        color.SetLCH_CIECAM02(lch);
    else
        color.SetLCH_Lab(lch);
    return color;
}

// These are the sliders' whole numbers, not the exact triple of CurrentColor. The map is drawn and
// compared with them, so its marked block matches what the sliders show.
KVR_Color::LCHType KVF_ColorPickDialogBox::GetLCHSliderValues() const {
    KVR_Color::LCHType lch;
    lch.L = Sliders[Slider_Lightness]->GetValue();
    lch.C = Sliders[Slider_Chroma]->GetValue();
    lch.H = Sliders[Slider_Hue]->GetValue();
    return lch;
}

// An index outside the table falls back to Hue vs Chroma. Nothing is redrawn here; the next
// UpdateControls sees that the dimensions differ from DrawnState and redraws.
void KVF_ColorPickDialogBox::SetAxis(int32_t axis) {
    const AxisSpec &spec =
        (axis >= 0 && axis < NumAxes) ? AxisSpecs[axis] : AxisSpecs[ColorMapAxis_HueVsChroma];
    XDimension = spec.X;
    YDimension = spec.Y;
}

// Rounds the index down to the first slider of its group of three: a* is 10, and 10 - 10 % 3 = 9,
// which is L*. A null glyph or any other control gives Slider_Num, which equals no group's first
// slider.
KVF_ColorPickDialogBox::SliderType KVF_ColorPickDialogBox::GroupOf(const KVF_Glyph *glyph) const {
    for (int32_t i = 0; i < Slider_Num; ++i)
        if (glyph && Sliders[i] == glyph)
            return static_cast<SliderType>(i - i % 3);
    return Slider_Num;
}

// ---- Changes ----

void KVF_ColorPickDialogBox::RespondToControlChange(KVF_NotificationMessage &message) {
    // Other kinds of notification are left unhandled for someone else to process.
    auto *change = dynamic_cast<KVF_ControlChangeNotificationMessage *>(&message);
    if (!change)
        return;
    KVF_Glyph *source = change->GetControl();
    if (!source)
        return;
    const SliderType group = GroupOf(source);
    if (group == Slider_R) {
        // One slider moved, but the colour is rebuilt from all three of its group. The casts lose
        // nothing as long as the slider ranges stay within 0 to 255.
        CurrentColor =
            KVR_Color(uint8_t(Sliders[Slider_R]->GetValue()), uint8_t(Sliders[Slider_G]->GetValue()),
                      uint8_t(Sliders[Slider_B]->GetValue()));
    } else if (group == Slider_H) {
        KVR_Color::HSVType hsv;
        hsv.Hue = Sliders[Slider_H]->GetValue();
        hsv.Saturation = Sliders[Slider_S]->GetValue();
        hsv.Value = Sliders[Slider_V]->GetValue();
        CurrentColor.SetHSV(hsv);
    } else if (group == Slider_Lightness) {
        CurrentColor = ColorFromLCH(GetLCHSliderValues());
    } else if (group == Slider_LabL) {
        KVR_Color::LABType lab;
        lab.L = Sliders[Slider_LabL]->GetValue();
        lab.A = Sliders[Slider_LabA]->GetValue();
        lab.B = Sliders[Slider_LabB]->GetValue();
        CurrentColor.SetLAB(lab);
    } else if (source == NameInput) {
        CurrentColor = NameInput->GetColor();
    } else if (source == HexEdit) {
        const KV_String normalised = NormaliseHexText(HexEdit->GetText());
        // The text is written back only if normalising changed it, so a text already in form keeps
        // its caret. Typing "f" into an empty field gives "#f", with the caret moved to the end so
        // that typing can go on.
        if (!(normalised == HexEdit->GetText())) {
            HexEdit->SetText(normalised);
            HexEdit->MoveCaretToEndOfLine();
        }
        bool error = false;
        const KVR_Color parsed = KVR_ParseColorDescription(normalised, &error);
        // A value still being typed changes nothing.
        if (error) {
            // The message still counts as handled, but the return skips UpdateControls, so the
            // other controls keep showing the last colour that could be read.
            message.SetHandled();
            return;
        }
        CurrentColor = parsed;
    } else if (source == AxisDropdown) {
        const int32_t axis = int32_t(AxisDropdown->GetValueByIndex());
        // Stored as soon as the choice is made, not when the dialog is confirmed.
        if (KV_RegistryFolder *settings = GetUserConfigurationFolder())
            KV_SetInt32(settings, AxisSettingKey, axis);
        SetAxis(axis);
    } else if (source == ModelDropdown) {
        Model = static_cast<LCHModelType>(ModelDropdown->GetValueByIndex());
        if (KV_RegistryFolder *settings = GetUserConfigurationFolder())
            KV_SetInt32(settings, ModelSettingKey, Model);
    } else {
        // A control that isn't known here leaves the message unhandled and refreshes nothing.
        return;
    }
    message.SetHandled();
    // Passing the source lets UpdateControls leave the edited slider group or hex text as the user
    // set it.
    UpdateControls(source);
}

// Needs the controls to exist already, because the refresh writes to them.
void KVF_ColorPickDialogBox::SetCurrentColor(const KVR_Color &color) {
    CurrentColor = color;
    UpdateControls(nullptr);
}

void KVF_ColorPickDialogBox::CopyColor() const {
    KVR_Clipboard::SetContents(CurrentColor.GetWebName());
}

// The clipboard text goes to the parser as it is, without the normalising done for the hex edit.
// With no text, or text that can't be parsed, the current colour stays.
void KVF_ColorPickDialogBox::PasteColor() {
    if (!KVR_Clipboard::ContentsAvailableAsText())
        return;
    bool error = false;
    const KVR_Color color = KVR_ParseColorDescription(KVR_Clipboard::GetContentsAsText(), &error);
    if (!error)
        SetCurrentColor(color);
}

void KVF_ColorPickDialogBox::RevertColor() {
    SetCurrentColor(InitialColor);
}

void KVF_ColorPickDialogBox::UpdateControls(const KVF_Glyph *source) {
    const SliderType sourceGroup = GroupOf(source);
    const int32_t rgb[] = {CurrentColor.GetRed(), CurrentColor.GetGreen(), CurrentColor.GetBlue()};
    // Only the moved slider is skipped. When the source is in this group, its two neighbours get
    // back the values the colour was just built from.
    for (int32_t i = 0; i < 3; ++i)
        if (Sliders[Slider_R + i] != source)
            Sliders[Slider_R + i]->SetValue(rgb[i]);

    // The hex edit the user types in keeps the text as typed.
    if (source != HexEdit)
        HexEdit->SetText(CurrentColor.GetWebName());
    NameInput->SetColor(CurrentColor);

    // Skips the whole group when the source is one of its sliders. Converting the colour back and
    // rounding could shift the neighbours under the user's hand; a grey, for instance, has no hue
    // of its own, so taking saturation to 0 could lose the hue setting.
    const auto setGroup = [&](SliderType first, double a, double b, double c) {
        if (sourceGroup == first)
            return;
        Sliders[first]->SetValue(Round(a));
        Sliders[first + 1]->SetValue(Round(b));
        Sliders[first + 2]->SetValue(Round(c));
    };
    const KVR_Color::HSVType hsv = CurrentColor.GetHSV();
    setGroup(Slider_H, hsv.Hue, hsv.Saturation, hsv.Value);
    const KVR_Color::LCHType lch = GetLCH(CurrentColor);
    // Has to come before the map check below, which reads the Lightness, Chroma and Hue sliders. A
    // change of model isn't a slider source, so these three are recomputed for the new model.
    setGroup(Slider_Lightness, lch.L, lch.C, lch.H);
    const KVR_Color::LABType lab = CurrentColor.GetLAB();
    setGroup(Slider_LabL, lab.L, lab.A, lab.B);

    NewSwatch->SetColor(CurrentColor);
    NewSwatch->QueueVisualStateUpdate();

    if (!ColorMapIsCurrent()) {
        DrawColorMap();
        // DrawColorMap replaces ColorMapImage with a new image, so the glyph has to be given that
        // one.
        ColorMap->SetImage(ColorMapImage);
        ColorMap->QueueVisualStateUpdate();
    }
}

// ---- The map ----

bool KVF_ColorPickDialogBox::ColorMapIsCurrent() const {
    const KVR_Color::LCHType lch = GetLCHSliderValues();
    return DrawnState.Color == CurrentColor && DrawnState.Model == Model && DrawnState.L == lch.L &&
           DrawnState.C == lch.C && DrawnState.H == lch.H && DrawnState.X == XDimension &&
           DrawnState.Y == YDimension;
}

// Paints the grid of blocks, then frames the block of the current value. It also sets the two
// interpolators that RespondToColorMapClick uses, so the map must be drawn before a click can be
// turned into a colour.
void KVF_ColorPickDialogBox::DrawColorMap() {
    const KVR_Color::LCHType sliders = GetLCHSliderValues();
    DrawnState = {CurrentColor, Model, sliders.L, sliders.C, sliders.H, XDimension, YDimension};

    // A new body each time, so the display sees a new picture.
    ColorMapImage = KVIMG_Image(ColorMapImage.GetSize(), 24);
    const int32_t size = ColorMapImage.GetHeight();
    const double xMaximum = DimensionMaximum(XDimension), yMaximum = DimensionMaximum(YDimension);
    // Pixel 0 stands for 0 and pixel size - 1 for the dimension's maximum. With a size of 256 and
    // hue on this axis, pixel 255 is 360 degrees.
    XInterpolator = KV_LinearInterpolator(0, size - 1, 0, xMaximum);
    YInterpolator = KV_LinearInterpolator(0, size - 1, 0, yMaximum);
    // At a size of 256 a block is 16 pixels and half is 8. The lower limit of 1 keeps the
    // remainder below from dividing by zero on a map smaller than 16 pixels.
    const int32_t step = std::max(1, size / ColorMapBlocks);
    KV_AssertText((size % step) == 0, "(ColorMapSize % Step) == 0", SourceFile);
    const int32_t half = size / (2 * ColorMapBlocks);

    // The triple at a block's centre; the third dimension keeps its slider value.
    const auto blockLCH = [&](int32_t blockX, int32_t blockY) {
        KVR_Color::LCHType lch = sliders;
        // The block starting at pixel 16 is sampled at pixel 24, which on a 256 pixel hue axis is
        // 24 * 360 / 255, about 33.9 degrees.
        Component(lch, XDimension) = XInterpolator.Interpolate(blockX + half);
        Component(lch, YDimension) = YInterpolator.Interpolate(blockY + half);
        return lch;
    };
    const auto fill = [&](int32_t x, int32_t y, int32_t w, int32_t h, KVR_Color color) {
        // The pixel is filled in the order blue, green, red.
        const KVIMG_RGB24Struct pixel{color.GetBlue(), color.GetGreen(), color.GetRed()};
        // Rows and columns are clipped to the image, so a block at the edge can't write past a
        // scan line.
        for (int32_t row = std::max(0, y); row < std::min(size, y + h); ++row) {
            auto *line = reinterpret_cast<KVIMG_RGB24Struct *>(ColorMapImage.Get24BPPScanLine_ReadWrite(row));
            std::fill(line + std::max(0, x), line + std::min(size, x + w), pixel);
        }
    };
    for (int32_t blockY = 0; blockY + step <= size; blockY += step)
        for (int32_t blockX = 0; blockX + step <= size; blockX += step)
            fill(blockX, blockY, step, step, ColorFromLCH(blockLCH(blockX, blockY)));

    // The block of the current value, framed in a grey that stands out from it.
    KVR_Color::LCHType current = sliders;
    // The inverse of the interpolation. Hue 180 on a 256 pixel axis gives 127.5, which rounds down
    // to 127, and the block start below becomes 127 - 15 = 112.
    const int32_t px = Round(Component(current, XDimension) * (size - 1) / xMaximum);
    const int32_t py = Round(Component(current, YDimension) * (size - 1) / yMaximum);
    const bool inside = px >= 0 && px < size && py >= 0 && py < size;
    KV_AssertText(inside, "(X >= 0) and (X < ColorMapSize) and (Y >= 0) and (Y < ColorMapSize)", SourceFile);
    // If execution continues after a failed assertion, the map stays without a frame instead of
    // marking a wrong place.
    if (!inside)
        return;
    const int32_t frameX = px - px % step, frameY = py - py % step;
    const double L = blockLCH(frameX, frameY).L;
    KVR_Color::LCHType grey;
    // Moves the lightness by at least 20 towards the middle of the scale: below 50 the frame is
    // lighter, otherwise darker. L of 20 gives 20 + 32 = 52, 50 gives 30 and 100 gives 70.
    grey.L = L + (L < 50 ? std::trunc(40 - 0.4 * L) : std::trunc(-20 - 0.2 * (L - 50)));
    const KVR_Color frame = ColorFromLCH(grey);
    constexpr int32_t FrameWidth = 2;
    // The four strips lie inside the block, so neighbouring blocks keep their colour. A 16 pixel
    // block still shows 12 by 12 pixels of its own.
    fill(frameX, frameY, step, FrameWidth, frame);
    fill(frameX, frameY + step - FrameWidth, step, FrameWidth, frame);
    fill(frameX, frameY, FrameWidth, step, frame);
    fill(frameX + step - FrameWidth, frameY, FrameWidth, step, frame);
}

// Turns a press into the triple at the centre of the block under it, the same point DrawColorMap
// sampled for that block. Points outside the map are clamped to its nearest edge.
void KVF_ColorPickDialogBox::RespondToColorMapClick(KVF_Point point) {
    const int32_t width = ColorMapImage.GetWidth(), height = ColorMapImage.GetHeight();
    const int32_t step = std::max(1, height / ColorMapBlocks);
    const int32_t half = height / (2 * ColorMapBlocks);
    // Map rows count upwards from the glyph's bottom edge.
    int32_t x = std::clamp(point.x, 0, width - 1);
    // Flips the vertical axis: in a glyph 256 high, a press at y = 0 becomes row 255, the high end
    // of the Y dimension.
    int32_t y = std::clamp(ColorMap->GetBoundingBox().height - 1 - point.y, 0, height - 1);
    // Snaps to the block's centre: x = 100 with 16 pixel blocks becomes 100 - 4 + 8 = 104, which
    // on a hue axis is about 146.8 degrees.
    x = x - x % step + half;
    y = y - y % step + half;
    // Starts from the slider values so that the dimension not on the map keeps its setting.
    KVR_Color::LCHType lch = GetLCHSliderValues();
    Component(lch, XDimension) = XInterpolator.Interpolate(x);
    Component(lch, YDimension) = YInterpolator.Interpolate(y);
    Sliders[Slider_Lightness]->SetValue(Round(lch.L));
    Sliders[Slider_Chroma]->SetValue(Round(lch.C));
    Sliders[Slider_Hue]->SetValue(Round(lch.H));
    // Built from the unrounded triple, while the sliders show whole numbers, such as 147 for a hue
    // of 146.8.
    CurrentColor = ColorFromLCH(lch);
    // Naming an LCh slider as the source makes UpdateControls skip that group, so the values just
    // set aren't replaced by a conversion back from the colour.
    UpdateControls(Sliders[Slider_Lightness]);
}
