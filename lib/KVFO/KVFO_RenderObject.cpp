/*
 * Draws the things placed on a laid-out page and reports the words of its texts. Each object keeps
 * a rectangle in its area's coordinates, and Render moves it by the area's origin at the moment of
 * drawing, so nothing absolute is stored. Successive objects share one canvas: they set the fonts,
 * colours or widths they need and put back only some of what they change, so a new kind of object
 * must set whatever it depends on. Pictures and error frames instead work inside a pushed graphics
 * state.
 */
#include "KVFO_RenderObject.h"

#include "KVFO_ErrorImage.h"
#include "KVFO_Picture_EarlyLayoutInterface.h"
#include "KVPIC_CanvasSectionCanvas.h"
#include "KV_Assert.h"

#include <cmath>

namespace {

const char *const SourceFile = "KVFO_RenderObject";

// Goes back to the first corner explicitly, so the segment is a closed outline of five points.
KVCG_Line OutlineOf(const KVFO_Rect &r) {
    KVCG_Line line;
    line.BeginSegment();
    line.AddPoint(KVCG_Point(r.x, r.y));
    line.AddPoint(KVCG_Point(r.x + r.width, r.y));
    line.AddPoint(KVCG_Point(r.x + r.width, r.y + r.height));
    line.AddPoint(KVCG_Point(r.x, r.y + r.height));
    line.AddPoint(KVCG_Point(r.x, r.y));
    line.EndSegment();
    return line;
}

KVFO_Rect InsetBy(KVFO_Rect r, KVFO_Dist d) {
    r.Inset(d);
    return r;
}

// The text's cell has its top edge one cell height above the rectangle's bottom.
KVFO_Point TextAnchor(const KVFO_FormattingOptions &options, const KVFO_Rect &r, KVFO_Dist x) {
    // The rectangle's y is its bottom and y points up, so a cell 5 high in a rectangle at y = 100
    // is anchored at 105. That point fits top justification, which the text objects do not set
    // themselves.
    return KVFO_Point(x, r.y + options.GetFontMetrics().Height);
}

// A section canvas over the rectangle, set up in the options' colours and font.
void PrepareSectionCanvas(KVPIC_CanvasSectionCanvas &section, const KVFO_FormattingOptions &options) {
    // Early layout and final drawing both go through this set-up with the same options, so a
    // picture arranges itself in the font it is later drawn in.
    section.Initialize();
    section.SetBackgroundColor(options.GetBackgroundColor());
    section.SetTextColor(options.GetTextColor());
    section.SetDrawingColor(options.GetTextColor());
    section.SetFont(options.GetFont());
}

} // namespace

KVFO_RenderObject::KVFO_RenderObject(const KVFO_FormattingOptions &options, const KVFO_Rect &rectangle)
    : Options(options), Rectangle(rectangle) {}

// Only the position changes: a rectangle at (10, 20) in an area at (15, 30) comes out at (25, 50)
// with its size kept.
KVFO_Rect KVFO_RenderObject::GetAbsoluteRectangle(KVFO_Point areaOrigin) const {
    return KVFO_Rect(Rectangle.x + areaOrigin.x, Rectangle.y + areaOrigin.y, Rectangle.width,
                     Rectangle.height);
}

void KVFO_RenderObject::Render(KVPIC_Canvas &canvas, KVFO_Point areaOrigin) const {
    const KVFO_Rect r = GetAbsoluteRectangle(areaOrigin);
    canvas.SetLineWidthInMillimeters(0);
    canvas.SetDrawingColor(KVR_Black);
    // One unbroken stroke, so the order of the points matters: the four edges, the rising
    // diagonal, the right edge again downwards, then the other diagonal.
    KVCG_Line crossed;
    crossed.BeginSegment();
    for (const KVCG_Point &p :
         {KVCG_Point(r.x, r.y), KVCG_Point(r.x + r.width, r.y), KVCG_Point(r.x + r.width, r.y + r.height),
          KVCG_Point(r.x, r.y + r.height), KVCG_Point(r.x, r.y), KVCG_Point(r.x + r.width, r.y + r.height),
          KVCG_Point(r.x + r.width, r.y), KVCG_Point(r.x, r.y + r.height)})
        crossed.AddPoint(p);
    crossed.EndSegment();
    canvas.CanvasDraw(crossed);
    // A second frame one millimetre in from the first sets this box apart from an ordinary border.
    canvas.CanvasDraw(OutlineOf(InsetBy(r, 1.0)));
}

// Leaves the counter alone, so objects without words make no gaps in the list. Page-reference
// texts inherit this and add nothing either.
void KVFO_RenderObject::CollectWordInfo(KV_AutosizeArray<KVFO_ExportDocumentToText_WordInfo> &, int32_t &,
                                        KV_Point<double>) const {}

KVFO_RenderObject_Text::KVFO_RenderObject_Text(const KVFO_FormattingOptions &options,
                                               const KVFO_Rect &rectangle, const KV_String &text)
    : KVFO_RenderObject(options, rectangle), Text(text) {}

// Font and colour are set on every call because the object drawn before may have left others.
// Horizontal justification is not set: x is the left edge, so the canvas must already be at left
// justification.
void KVFO_RenderObject_Text::Render(KVPIC_Canvas &canvas, KVFO_Point areaOrigin) const {
    const KVFO_Rect r = GetAbsoluteRectangle(areaOrigin);
    canvas.SetFont(GetFormattingOptions().GetFont());
    canvas.SetTextColor(GetFormattingOptions().GetTextColor());
    canvas.CanvasDraw(Text, TextAnchor(GetFormattingOptions(), r, r.x));
}

void KVFO_RenderObject_Text::CollectWordInfo(KV_AutosizeArray<KVFO_ExportDocumentToText_WordInfo> &words,
                                             int32_t &counter, KV_Point<double> areaOrigin) const {
    const KVFO_Rect r = GetAbsoluteRectangle(areaOrigin);
    // The whole text becomes one entry, spaces included. Its point is the rectangle's lower-left
    // corner, not the top anchor that Render uses.
    words[counter] = KVFO_ExportDocumentToText_WordInfo{Text, KVFO_Point(r.x, r.y)};
    // The counter runs on from object to object, so the next text fills the following entry
    // instead of overwriting this one.
    ++counter;
}

KVFO_RenderObject_Text_PageRefFixup::KVFO_RenderObject_Text_PageRefFixup(
    const KVFO_FormattingOptions &options, const KVFO_Rect &rectangle, const KV_String &text,
    const KV_String &fixupKey)
    : KVFO_RenderObject(options, rectangle), Text(text), FixupKey(fixupKey) {}

// SetText may have changed the text since layout while the rectangle stayed the same, so a shorter
// or longer number is aligned here within the old room.
void KVFO_RenderObject_Text_PageRefFixup::Render(KVPIC_Canvas &canvas, KVFO_Point areaOrigin) const {
    using Justification = KVFO_FormattingOptions::LineJustificationType;
    const KVFO_Rect r = GetAbsoluteRectangle(areaOrigin);
    canvas.SetFont(GetFormattingOptions().GetFont());
    canvas.SetTextColor(GetFormattingOptions().GetTextColor());
    // Remembered because plain text objects draw from their left edge without setting a
    // justification; they would be misplaced if this one's setting stayed behind.
    const KVPIC_Canvas::HorizontalJustificationType before = canvas.GetHorizontalJustification();
    // The anchor must match the justification: for a rectangle at x = 20 and 10 wide it is 20 for
    // left, 25 for centre and 30 for right.
    KVFO_Dist x = r.x;
    switch (GetFormattingOptions().GetLineJustification()) {
    case Justification::Left:
    case Justification::Full:
        canvas.SetHorizontalJustification(KVPIC_Canvas::HorizontalJustification_Left);
        break;
    case Justification::Center:
        canvas.SetHorizontalJustification(KVPIC_Canvas::HorizontalJustification_Center);
        x = r.x + 0.5 * r.width;
        break;
    case Justification::Right:
        canvas.SetHorizontalJustification(KVPIC_Canvas::HorizontalJustification_Right);
        x = r.x + r.width;
        break;
    default:
        KV_AssertFailed("false", SourceFile);
    }
    canvas.CanvasDraw(Text, TextAnchor(GetFormattingOptions(), r, x));
    canvas.SetHorizontalJustification(before);
}

KVFO_RenderObject_Img::KVFO_RenderObject_Img(const KVFO_FormattingOptions &options,
                                             const KVFO_Rect &rectangle,
                                             const KV_CountedPtr<KVFO_Cache> &imageCache,
                                             const KV_AbsoluteURI &uri, const KV_Point<int32_t> &pixelSize,
                                             const KVIMG_ColorTransformation &transformation)
    : KVFO_RenderObject(options, rectangle), ImageCache(imageCache), URI(uri), PixelSize(pixelSize),
      ColorTransformation(transformation) {}

// The image is asked of the cache at each drawing; the object itself holds only the address, pixel
// size and colour transformation that select it.
void KVFO_RenderObject_Img::Render(KVPIC_Canvas &canvas, KVFO_Point areaOrigin) const {
    const KVFO_Rect r = GetAbsoluteRectangle(areaOrigin);
    const KVIMG_Image image = ImageCache->GetImage(URI, PixelSize, ColorTransformation);
    // With bottom justification the point passed below, the rectangle's lower-left corner, is
    // where the image's lower edge sits.
    canvas.SetVerticalJustification(KVPIC_Canvas::VerticalJustification_Bottom);
    canvas.CanvasDraw(image, KVPIC_Point(r.x, r.y), KVPIC_Size(r.width, r.height),
                      KVIMG_ImageDrawOptions_Default);
    // Set to top outright, not to the value found on entry; texts drawn afterwards rely on top
    // justification.
    canvas.SetVerticalJustification(KVPIC_Canvas::VerticalJustification_Top);
}

KVFO_RenderObject_Picture::KVFO_RenderObject_Picture(const KVFO_FormattingOptions &options,
                                                     const KVFO_Rect &rectangle,
                                                     const KV_CountedPtr<const KVPIC_Picture> &picture)
    : KVFO_RenderObject(options, rectangle), Picture(picture) {}

KVFO_RenderObject_Picture::KVFO_RenderObject_Picture(const KVFO_FormattingOptions &options,
                                                     const KVFO_Rect &rectangle,
                                                     const KV_CountedPtr<const KVPIC_Picture> &picture,
                                                     KVPIC_Canvas &canvas)
    : KVFO_RenderObject(options, rectangle), Picture(picture) {
    // For a picture without the early layout interface this constructor does no more than the
    // plain one.
    const auto *early = KVFO_FindEarlyLayoutInterface(Picture.Get());
    if (!early)
        return;
    canvas.PushGraphicsState();
    {
        // The rectangle is still in the area's coordinates here, while Render uses the absolute
        // one. The size is the same both times, but the position may differ.
        KVPIC_CanvasSectionCanvas section(canvas, rectangle);
        PrepareSectionCanvas(section, options);
        early->KVFO_RenderObject_Picture_EarlyLayoutInterface_PerformEarlyLayout(section, rectangle);
        canvas.PopGraphicsState();
    }
}

void KVFO_RenderObject_Picture::Render(KVPIC_Canvas &canvas, KVFO_Point areaOrigin) const {
    // The check after the assertion makes a null picture draw nothing, before any graphics state
    // is pushed.
    KV_Assert(Picture, SourceFile);
    if (!Picture)
        return;
    // The push and the pop below must stay paired, so that whatever the picture sets on the canvas
    // does not reach the next object.
    canvas.PushGraphicsState();
    {
        KVPIC_CanvasSectionCanvas section(canvas, GetAbsoluteRectangle(areaOrigin));
        PrepareSectionCanvas(section, GetFormattingOptions());
        Picture->DrawPicture(section);
        canvas.PopGraphicsState();
    }
}

KVFO_RenderObject_Line::KVFO_RenderObject_Line(const KVFO_FormattingOptions &options,
                                               const KVFO_Rect &rectangle, const KVCG_Line &line,
                                               KVFO_Dist lineWidth, KVR_Color color)
    : KVFO_RenderObject(options, rectangle), Line(line), LineWidth(lineWidth), Color(color) {}

void KVFO_RenderObject_Line::Render(KVPIC_Canvas &canvas, KVFO_Point areaOrigin) const {
    // Moves a copy: shifting the stored line would add the origin again at every drawing.
    KVCG_Line moved(Line);
    moved += KVCG_Point(areaOrigin.x, areaOrigin.y);
    const KVPIC_Canvas::LineEndcapStyleType endcap = canvas.GetLineEndcapStyle();
    canvas.SetDrawingColor(Color);
    canvas.SetLineWidthInMillimeters(LineWidth);
    // Flat caps stop exactly at the end points, where a projecting cap would lengthen a thick line
    // at both ends. The earlier cap style is put back afterwards, but colour and width stay as set
    // here.
    canvas.SetLineEndcapStyle(KVPIC_Canvas::LineEndcap_Flat);
    canvas.CanvasDraw(moved);
    canvas.SetLineEndcapStyle(endcap);
}

void KVFO_RenderObject_Error::Render(KVPIC_Canvas &canvas, KVFO_Point areaOrigin) const {
    const KVFO_Rect r = GetAbsoluteRectangle(areaOrigin);
    // Covers every setting changed below, so none of them has to be restored one by one.
    canvas.PushGraphicsState();
    canvas.SetHorizontalJustification(KVPIC_Canvas::HorizontalJustification_Center);
    canvas.SetVerticalJustification(KVPIC_Canvas::VerticalJustification_Center);
    canvas.SetLineWidthInMillimeters(FrameLineWidth);
    canvas.SetDrawingColor(GetFormattingOptions().GetTextColor());
    canvas.TurnSmoothingOff();
    canvas.SetSolidDashPattern();
    canvas.TurnLineLabelingOff();
    // The stroke reaches 0.05 mm to either side of an outline inset by 0.11 mm, so its outer edge
    // stays 0.06 mm within the rectangle.
    canvas.CanvasDraw(OutlineOf(InsetBy(r, FrameInset)));
    const KVIMG_Image &image = KVFO_GetErrorImage();
    const KVPIC_Size unitsPerMillimeter = canvas.GetCanvasToDeviceLengthConversionFactor();
    const double unitsPerPixel = canvas.GetPseudoPixelRealFactor();
    // Turns pixels into device units and then into millimetres: 32 pixels at 1 unit a pixel and 4
    // units a millimetre give 8 mm. The absolute value is needed because a conversion factor is
    // negative where an axis runs the opposite way on the device.
    const KVPIC_Size size(std::fabs(image.GetWidth() * unitsPerPixel / unitsPerMillimeter.x),
                          std::fabs(image.GetHeight() * unitsPerPixel / unitsPerMillimeter.y));
    // Both justifications are centred, so the point is the image's middle. The size does not
    // depend on the rectangle, and the image can extend beyond a small one.
    canvas.CanvasDraw(image, KVPIC_Point(r.x + 0.5 * r.width, r.y + 0.5 * r.height), size,
                      KVIMG_ImageDrawOptions_Default);
    canvas.PopGraphicsState();
}
