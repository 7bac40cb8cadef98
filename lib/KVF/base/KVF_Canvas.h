#pragma once
// KVF_Canvas is the surface glyphs paint on: a stateful wrapper around a device context and a
// clipping region, with an origin that KVF_Glyph::Draw moves to each glyph so that a glyph draws
// in its own coordinates. It draws lines, frames, fills, bitmaps, text, labels with mnemonics,
// wrapped text, the framework's borders and separators, and carries the paint-time context:
// whether the glyph being drawn is on the focus path and which keyboard cues are shown.

#include "KVF_Glyph.h"
#include "KVR_Bitmap.h"
#include "KVR_Brush.h"
#include "KVR_Color.h"
#include "KVR_ConcreteFont.h"
#include "KV_String.h"

#include <w32_gdi.h>

#include <cstdint>

class KVF_CanvasImp;
class KVIMG_Image;

class KVF_Canvas {
public:
    enum LineStyleType : int32_t {
        LineStyle_Solid = 0,
        LineStyle_Dot = 1,
        LineStyle_Dash = 2,
        LineStyle_Null = 3,
    };
    enum DrawModeType : int32_t {
        DrawMode_Opaque = 0,
        DrawMode_Transparent = 1,
    };
    // How a rectangle given to the clipping and visibility operations is to be read: in the
    // window's client coordinates (as bounding boxes are) or relative to the origin.
    enum CoordSystemType : int32_t {
        CoordSystem_Client = 0,
        CoordSystem_Canvas = 1,
    };
    enum HorizontalJustificationType : int32_t {
        HJustify_Left = 0,
        HJustify_Center = 1,
        HJustify_Right = 2,
    };
    enum VerticalJustificationType : int32_t {
        VJustify_Top = 0,
        VJustify_Center = 1,
        VJustify_Bottom = 2,
    };
    enum BorderType : int32_t {
        Border_None = 0,
        Border_DarkLine = 1,
        Border_ThinLine = 2,
        Border_SunkenThin = 3,
        Border_Sunken = 4,
        Border_RaisedThin = 5,
        Border_Raised = 6,
        Border_Etched = 7,
        Border_Bump = 8,
        Border_Thick = 9,
        Border_Num = 10,
    };
    enum SeparatorType : int32_t {
        Separator_None = 0,
        Separator_DarkLine = 1,
        Separator_DoubleDarkLine = 2,
        Separator_Sunken = 3,
        Separator_Raised = 4,
        Separator_Thick = 5,
        Separator_Num = 6,
    };
    // Bits of the keyboard navigation indicators.
    static constexpr uint32_t ShowFocusIndicators = 1, ShowMnemonicUnderlines = 2;
    // Bit of DrawBorder's options: draw the border as the focus look when the glyph has the focus.
    static constexpr uint32_t BorderOption_Focus = 1;

    // The canvas owns the region from here on; the device context stays the caller's.
    KVF_Canvas(HDC hDC, HRGN clippingRegion, bool onFocusPath);
    ~KVF_Canvas();
    KVF_Canvas(const KVF_Canvas &) = delete;
    KVF_Canvas &operator=(const KVF_Canvas &) = delete;

    HDC GetDeviceContext() const;
    bool IsOnFocusPath() const;
    void SetOnFocusPath(bool onFocusPath);
    uint32_t GetKeyboardNavigationIndicators() const;
    void SetKeyboardNavigationIndicators(uint32_t indicators);
    // All cues while the desktop always shows them, none otherwise.
    void SetKeyboardNavigationIndicatorsToDefault();

    // State. Setters compare first, so repeating a value costs nothing.
    KVR_Color GetPenColor() const;
    void SetPenColor(KVR_Color color);
    LineStyleType GetLineStyle() const;
    void SetLineStyle(LineStyleType style);
    KVR_Color GetTextColor() const;
    void SetTextColor(KVR_Color color);
    KVR_Color GetBackgroundColor() const;
    void SetBackgroundColor(KVR_Color color);
    const KVR_ConcreteFont &GetFont() const;
    void SetFont(const KVR_ConcreteFont &font);
    const KVR_Brush &GetBrush() const;
    void SetBrush(const KVR_Brush &brush);
    DrawModeType GetDrawMode() const;
    void SetDrawMode(DrawModeType mode);
    const KVF_Point &GetOrigin() const;
    void SetOrigin(const KVF_Point &origin);

    // Clipping: the current region is edited, and takes effect at UseClippingRegion.
    void PushClippingRegion();
    void PopClippingRegion();
    void UseClippingRegion();
    int32_t GetClippingRegionStackHeight() const;
    void SetClipRegionOffset(KVF_Point offset);
    // True when something of the region is left.
    bool IntersectClippingRegion(const KVF_Rectangle &r, CoordSystemType coords);
    bool ExcludeClippingRegion(const KVF_Rectangle &r, CoordSystemType coords);
    KVF_Rectangle GetSmallestRectEnclosingClippingRegion(CoordSystemType coords) const;
    // Against the region as last used, not the one being edited.
    bool IsVisible(const KVF_Rectangle &r, CoordSystemType coords) const;

    // Lines with the current pen; the end point itself is not drawn.
    void FirstPt(KVF_Coordinate x, KVF_Coordinate y);
    void NextPt(KVF_Coordinate x, KVF_Coordinate y);
    void DrawLine(KVF_Coordinate x1, KVF_Coordinate y1, KVF_Coordinate x2, KVF_Coordinate y2);
    // The outline on the rectangle's outer pixels.
    void Draw(const KVF_Rectangle &r);
    void Fill(const KVF_Rectangle &r, const KVR_Brush &brush);
    void Fill(const KVF_Rectangle &r, const KVR_Color &color);
    void Fill(const KVF_Rectangle &r);
    void Invert(const KVF_Rectangle &r);
    void Draw(const KVR_Bitmap &bitmap, KVF_Point location, KVF_Point size);
    void Draw(const KVR_TransparentBitmap &bitmap, KVF_Point location, KVF_Point size);
    void Draw(const KVIMG_Image &image, KVF_Point location, KVF_Point size);
    KVR_Bitmap GetAsBitmap(const KVF_Rectangle &r) const;
    void DrawFocusIndicator(const KVF_Rectangle &r);

    // One third of the way from the background towards the foreground.
    static KVR_Color GetDisabledDrawingColor(KVR_Color foreground, KVR_Color background);
    KVR_Color GetDisabledTextColor() const;

    // Text on one line with the canvas's font, text colour and draw mode.
    void Draw(const KV_String &text, KVF_Coordinate x, KVF_Coordinate y);
    void Draw(const char *text, int32_t count, KVF_Coordinate x, KVF_Coordinate y);
    // One character outside the code page, by its code point, in the current font at x, y as
    // Draw places text; false, drawing nothing, when the font has no glyph of its own for it.
    bool DrawCharacter(uint32_t codePoint, KVF_Coordinate x, KVF_Coordinate y);
    void Draw(const KV_String &text, KVF_Rectangle r, HorizontalJustificationType h,
              VerticalJustificationType v);
    void DrawDisabled(const KV_String &text, KVF_Coordinate x, KVF_Coordinate y);
    void DrawDisabled(const char *text, int32_t count, KVF_Coordinate x, KVF_Coordinate y);
    void DrawDisabled(const KV_String &text, KVF_Rectangle r, HorizontalJustificationType h,
                      VerticalJustificationType v);

    // Labels: "&" marks the next character as the mnemonic.
    void DrawLabel(const KV_String &text, const KVF_Rectangle &r, HorizontalJustificationType h,
                   VerticalJustificationType v, bool underlineMnemonics);
    void DrawLabel(const KV_String &text, KVF_Coordinate x, KVF_Coordinate y);
    void DrawLabelDisabled(const KV_String &text, const KVF_Rectangle &r, HorizontalJustificationType h,
                           VerticalJustificationType v, bool underlineMnemonics);
    void DrawLabelDisabled(const KV_String &text, KVF_Coordinate x, KVF_Coordinate y);

    // Text broken into lines at word boundaries, tabs expanded, "&" not special.
    static KVF_Point ComputeSizeWithLineBreaks(const KV_String &text, const KVR_ConcreteFont &font,
                                               KVF_Coordinate maxWidth);
    void DrawWithLineBreaks(const KV_String &text, KVF_Rectangle r, HorizontalJustificationType h,
                            VerticalJustificationType v);
    void DrawWithLineBreaksDisabled(const KV_String &text, KVF_Rectangle r, HorizontalJustificationType h,
                                    VerticalJustificationType v);

    // Borders inside a rectangle and horizontal separators, in units of the border pixel scale.
    static KVF_Point GetBorderThickness(BorderType type);
    void DrawBorder(const KVF_Rectangle &r, BorderType type, uint32_t options);
    // A solid frame with horizontal edges thickness.y and vertical edges thickness.x pixels thick.
    void DrawBorder(const KVF_Rectangle &r, KVR_Color color, KVF_Point thickness);
    static KVF_Coordinate GetHorizontalSeparatorHeight(SeparatorType type);
    void DrawHorizontalSeparatorLine(KVF_Coordinate x1, KVF_Coordinate x2, KVF_Coordinate y,
                                     SeparatorType type);

private:
    // Draws with the disabled text colour, then restores the text colour and draw mode.
    template <class F> void WithDisabledText(F draw);
    void DrawRing(const KVF_Rectangle &r, KVR_Color color, int32_t rings);
    void DrawBevels(const KVF_Rectangle &r, BorderType type, bool focus);

    KVF_CanvasImp *Imp;
};
