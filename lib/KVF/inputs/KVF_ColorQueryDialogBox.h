#pragma once
// KVF_ColorQueryDialogBox asks the user for a colour with the framework's own pick dialog,
// KVF_ColorPickDialogBox, which shows one colour at once as red, green and blue, as hue,
// saturation and value, as CIE L*a*b*, as lightness, chroma and hue (over CIELAB or CIECAM02), as
// its web name and as a named colour, and on a two-dimensional LCh map of 16 x 16 blocks. Editing
// any of them brings every other one into line with the colour; all the numbers are the
// conversions of KVR_Color. The map's axes and the LCh model are remembered in the dialog's folder
// of the configuration store ("ColorMapAxis", "LCHColorSpace").

#include "KVF_ImageDisplayGlyph.h"
#include "KVF_StandardDialogBox.h"
#include "KVF_StringListDropdownGlyph.h"
#include "KVIMG_Image.h"
#include "KVR_Color.h"
#include "KV_LinearInterpolator.h"

#include <cstdint>

class KVF_ColorInputGlyph;
class KVF_ColorPickDialogBox;
class KVF_NullDrawableGlyph;
class KVF_SliderWithIntegerTextBoxGlyph;
class KVF_TextEditGlyph;

class KVF_ColorQueryDialogBox {
public:
    KVF_ColorQueryDialogBox() = default;
    explicit KVF_ColorQueryDialogBox(const KVR_Color &color) : Color(color) {}

    void SetColor(const KVR_Color &color) { Color = color; }
    const KVR_Color &GetColor() const { return Color; }

    // Shows the pick dialog on the colour; after OK the colour is the one picked. A cancel throws
    // the user's cancel and keeps the colour.
    void Run();

private:
    KVR_Color Color = KVR_Black;
};

// The colour map: the picture in device pixels; a press picks the block under it.
class KVF_ColorMapImageDisplayGlyph : public KVF_ImageDisplayGlyph {
public:
    KVF_ColorMapImageDisplayGlyph(const KVIMG_Image &image, KVF_ColorPickDialogBox &dialog);
    ~KVF_ColorMapImageDisplayGlyph() override;

    void HandleMouseLeftDown(KVF_LeftDownMouseMessage &message, bool secondTry) override;
    void HandleMouseLeftUp(KVF_LeftUpMouseMessage &message, bool secondTry) override;
    void HandleMouseLeftDoubleClick(KVF_LeftDoubleClickMouseMessage &message, bool secondTry) override;

private:
    KVF_ColorPickDialogBox &Dialog;
};

class KVF_ColorPickDialogBox : public KVF_StandardDialogBox {
public:
    enum ColorDimensionType : int32_t {
        ColorDimension_LCH_L = 0,
        ColorDimension_LCH_C = 1,
        ColorDimension_LCH_H = 2,
    };
    // The values of the "ColorMapAxis" setting and the axis dropdown's indexes.
    enum ColorMapAxisType : int32_t {
        ColorMapAxis_HueVsChroma = 0,
        ColorMapAxis_HueVsLightness = 1,
        ColorMapAxis_ChromaVsLightness = 2,
    };
    // The values of the "LCHColorSpace" setting and the model dropdown's indexes.
    enum LCHModelType : int32_t {
        LCHModel_CIELAB = 0,
        LCHModel_CIECAM02 = 1,
    };
    // The map has this many blocks along each axis.
    static constexpr int32_t ColorMapBlocks = 16;

    explicit KVF_ColorPickDialogBox(const KVR_Color &color);
    ~KVF_ColorPickDialogBox() override;

    void Init_AddClientControls(KVF_ColumnGlyph *organizer) override;
    KVF_Glyph *Init_CreateClientMargin(KVF_Glyph *glyph) override;
    void Init_AddUtilityButtons() override;
    KVF_ControlGlyph *Init_GetInitiallySelectedControl() override;
    void RespondToControlChange(KVF_NotificationMessage &message) override;

    const KVR_Color &GetInitialColor() const { return InitialColor; }
    const KVR_Color &GetCurrentColor() const { return CurrentColor; }
    // Makes the colour current and brings every display into line with it.
    void SetCurrentColor(const KVR_Color &color);

    // A press on the map at a point in the map glyph's own coordinates.
    void RespondToColorMapClick(KVF_Point point);
    void CopyColor() const;
    void PasteColor();
    void RevertColor();

    // What the dialog shows, for its callers and tests.
    enum SliderType : int32_t {
        Slider_R,
        Slider_G,
        Slider_B,
        Slider_H,
        Slider_S,
        Slider_V,
        Slider_Lightness,
        Slider_Chroma,
        Slider_Hue,
        Slider_LabL,
        Slider_LabA,
        Slider_LabB,
        Slider_Num
    };
    KVF_SliderWithIntegerTextBoxGlyph *GetSlider(SliderType slider) const { return Sliders[slider]; }
    KVF_TextEditGlyph *GetHexEdit() const { return HexEdit; }
    KVF_ColorInputGlyph *GetNameInput() const { return NameInput; }
    KVF_ColorMapImageDisplayGlyph *GetColorMap() const { return ColorMap; }
    const KVIMG_Image &GetColorMapImage() const { return ColorMapImage; }
    KVF_ParameterizedStringListDropdownGlyph<KV_String> *GetAxisDropdown() const { return AxisDropdown; }
    KVF_ParameterizedStringListDropdownGlyph<KV_String> *GetModelDropdown() const { return ModelDropdown; }
    KVF_NullDrawableGlyph *GetOldSwatch() const { return OldSwatch; }
    KVF_NullDrawableGlyph *GetNewSwatch() const { return NewSwatch; }
    LCHModelType GetLCHModel() const { return Model; }
    ColorDimensionType GetXDimension() const { return XDimension; }
    ColorDimensionType GetYDimension() const { return YDimension; }

private:
    // The LCh triple as the model gives it for a colour, and the colour of a triple.
    KVR_Color::LCHType GetLCH(const KVR_Color &color) const;
    KVR_Color ColorFromLCH(const KVR_Color::LCHType &lch) const;
    // The three LCh slider values as a triple.
    KVR_Color::LCHType GetLCHSliderValues() const;
    void SetAxis(int32_t axis);
    // Brings every display but the source into line with the current colour.
    void UpdateControls(const KVF_Glyph *source);
    bool ColorMapIsCurrent() const;
    void DrawColorMap();
    // The slider group (R, H, Lightness or L*) that holds the glyph, or Slider_Num.
    SliderType GroupOf(const KVF_Glyph *glyph) const;

    KVR_Color InitialColor;
    KVR_Color CurrentColor;
    KVF_SliderWithIntegerTextBoxGlyph *Sliders[Slider_Num] = {};
    KVF_TextEditGlyph *HexEdit = nullptr;
    KVF_ColorInputGlyph *NameInput = nullptr;
    KVF_ColorMapImageDisplayGlyph *ColorMap = nullptr;
    KVF_ParameterizedStringListDropdownGlyph<KV_String> *AxisDropdown = nullptr;
    KVF_ParameterizedStringListDropdownGlyph<KV_String> *ModelDropdown = nullptr;
    KVF_NullDrawableGlyph *OldSwatch = nullptr;
    KVF_NullDrawableGlyph *NewSwatch = nullptr;
    KVIMG_Image ColorMapImage;
    ColorDimensionType XDimension = ColorDimension_LCH_H;
    ColorDimensionType YDimension = ColorDimension_LCH_C;
    LCHModelType Model = LCHModel_CIECAM02;

    // The inputs the map was last drawn from; the first state matches nothing.
    struct ColorMapStateType {
        KVR_Color Color;
        LCHModelType Model = LCHModel_CIECAM02;
        double L = -9999, C = -9999, H = -9999;
        ColorDimensionType X = ColorDimension_LCH_H;
        ColorDimensionType Y = ColorDimension_LCH_H;
    } DrawnState;
    KV_LinearInterpolator XInterpolator;
    KV_LinearInterpolator YInterpolator;
};
