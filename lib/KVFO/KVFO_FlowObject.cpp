/*
 * Measures the inline pieces of a paragraph for line breaking and turns each placed piece into
 * what is drawn. Widths are asked first and passed on to the height query, since a box with an
 * aspect ratio or an inline block derives its height from its width; the rectangle chosen from
 * these goes to AddRenderObject. Field texts have to be filled in before measuring, because they
 * change the width. The pieces share one distribution context, which lends them the canvas for
 * measuring, the image cache and the register of page references still to be filled in.
 */
#include "KVFO_FlowObject.h"

#include "KVFO_ContentArea.h"
#include "KVFO_DistributionContext.h"
#include "KVFO_RenderObject.h"
#include "KV_Assert.h"

#include <algorithm>
#include <climits>
#include <cmath>

namespace {

const char *const SourceFile = "KVFO_FlowObject";

// Images, pictures, inline blocks and error boxes sit on the baseline.
constexpr double BoxXHeightFraction = 0.667;

void AddContentRenderObject(KVFO_ContentArea *area, KVFO_RenderObject *renderObject) {
    area->AddRenderObject(renderObject, KVFO_ContentArea::RenderStage_Content);
}

// Device units for a length, rounded half down; none when outside what an image can hold.
bool PixelCount(double unitsPerMillimeter, double millimeters, int32_t &count) {
    // For example 2.5 units give ceil(2.0) = 2, while 2.6 give ceil(2.1) = 3.
    const double units = std::ceil(unitsPerMillimeter * millimeters - 0.5);
    // Written as a negated test so that a value that is not a number fails too. It has to come
    // before the conversion, which is undefined for a double outside the range of int32_t.
    if (!(units >= 0 && units <= double(INT32_MAX)))
        return false;
    count = int32_t(units);
    return true;
}

} // namespace

KVFO_FlowObject::KVFO_FlowObject(KVFO_DistributionContext &context, const KVFO_FormattingOptions &options)
    : Context(context), Options(options), WordBreakAfter(options.GetWordBreakAfter()) {
    // The options give only the starting value, which SetWordBreakAfter can change later for this
    // object alone. A value other than these three is a programming error.
    if (WordBreakAfter != WordBreakType::AsNeeded && WordBreakAfter != WordBreakType::Never &&
        WordBreakAfter != WordBreakType::Always)
        KV_AssertFailed("false", SourceFile);
}

// The base measurements are constants that ignore content, so a derived class has to override them
// to get its real size. KVFO_FlowObject_Space overrides the limits but keeps the two fractions,
// which matter little at its height of 0.
KVFO_FlowObject::SizeLimitsType KVFO_FlowObject::GetWidthLimits(KVFO_Dist) const {
    return {10, 10};
}
KVFO_FlowObject::SizeLimitsType KVFO_FlowObject::GetHeightLimits(SizeLimitsType) const {
    return {7, 7};
}
double KVFO_FlowObject::GetXHeightFraction() const {
    return 0.5;
}
double KVFO_FlowObject::GetDescendFraction() const {
    return 0.3;
}
void KVFO_FlowObject::AddRenderObject(KVFO_ContentArea *, const KVFO_Rect &) {}

void KVFO_FlowObject::CollectFormattingOptions(KVFO_FormattingOptionsCollector &collector) const {
    collector.Add(Options);
}

// Nothing to fill in by default; field texts and inline blocks override this.
void KVFO_FlowObject::PerformFieldFixups(const KVFO_TextFixupDictionary &) {}

// Stretchable and fixed spaces have the same natural width here; only TrailingSpace_None gives 0.
// The result depends on Next, so the chain has to be linked before this is asked.
KVFO_Dist KVFO_FlowObject::GetTrailingHorizontalEscapement() const {
    if (TrailingSpace == TrailingSpace_None)
        return 0;
    const KVFO_Dist own = Options.GetFontMetrics().SpaceWidth;
    // Between two fonts the narrower space wins: with 1.2 here and 0.9 in the next object the gap
    // is 0.9. The last object of the chain has only its own width to go by.
    return Next ? std::min(own, Next->Options.GetFontMetrics().SpaceWidth) : own;
}

KVFO_Dist KVFO_FlowObject::GetExternalLeading() const {
    return Options.GetFontMetrics().ExternalLeading;
}

KVFO_FlowObject_Text::KVFO_FlowObject_Text(KVFO_DistributionContext &context,
                                           const KVFO_FormattingOptions &options, const KV_String &text)
    : KVFO_FlowObject(context, options), Text(text) {}

// Measures on the first call and answers from Width afterwards, as line breaking may ask
// repeatedly. The given height plays no part.
KVFO_FlowObject::SizeLimitsType KVFO_FlowObject_Text::GetWidthLimits(KVFO_Dist) const {
    if (Width < 0) {
        KVPIC_Canvas &canvas = GetDistributionContext().Canvas;
        // The canvas is shared and measures in its current font, so the font has to be set right
        // before measuring. It stays set afterwards.
        canvas.SetFont(GetFormattingOptions().GetFont());
        Width = canvas.GetTextSizeInMillimeters(Text).x;
    }
    return {Width, Width};
}

KVFO_FlowObject::SizeLimitsType KVFO_FlowObject_Text::GetHeightLimits(SizeLimitsType) const {
    const KVFO_Dist cell = GetFormattingOptions().GetFontMetrics().Height;
    return {cell, cell};
}

// Line placement needs fractions rather than lengths: an x-height of 2 in a cell of 4 gives 0.5. A
// font without height gives 0 instead of a division by zero.
double KVFO_FlowObject_Text::GetXHeightFraction() const {
    const KVR_FontMetrics &m = GetFormattingOptions().GetFontMetrics();
    return m.Height > 0 ? m.XHeight / m.Height : 0;
}

double KVFO_FlowObject_Text::GetDescendFraction() const {
    const KVR_FontMetrics &m = GetFormattingOptions().GetFontMetrics();
    return m.Height > 0 ? m.Descent / m.Height : 0;
}

void KVFO_FlowObject_Text::AddRenderObject(KVFO_ContentArea *area, const KVFO_Rect &rectangle) {
    AddContentRenderObject(area, new KVFO_RenderObject_Text(GetFormattingOptions(), rectangle, Text));
}

void KVFO_FlowObject_Text::SetText(const KV_String &text) {
    Text = text;
    // Drops the measured width; otherwise the new text would be placed with the width of the old
    // one.
    Width = -1;
}

KVFO_FlowObject_FixupText::KVFO_FlowObject_FixupText(KVFO_DistributionContext &context,
                                                     const KVFO_FormattingOptions &options,
                                                     const KV_String &fixupKey)
    : KVFO_FlowObject_Text(context, options, KV_String()), FixupKey(fixupKey) {}

// Until this runs the object has no text of its own, so it has to be called before the line is
// measured and before AddRenderObject passes the text on. A later call with another dictionary
// replaces the text and forces a new measurement.
void KVFO_FlowObject_FixupText::PerformFieldFixups(const KVFO_TextFixupDictionary &dictionary) {
    SetText(dictionary.GetFixupText(FixupKey));
}

const KV_String KVFO_FlowObject_PageRefFixupText::PlaceholderText = "MMMMM";

KVFO_FlowObject_PageRefFixupText::KVFO_FlowObject_PageRefFixupText(KVFO_DistributionContext &context,
                                                                   const KVFO_FormattingOptions &options,
                                                                   const KV_String &targetId)
    : KVFO_FlowObject_Text(context, options, PlaceholderText), FixupKey(targetId) {}

void KVFO_FlowObject_PageRefFixupText::AddRenderObject(KVFO_ContentArea *area, const KVFO_Rect &rectangle) {
    auto *renderObject =
        new KVFO_RenderObject_Text_PageRefFixup(GetFormattingOptions(), rectangle, GetText(), FixupKey);
    AddContentRenderObject(area, renderObject);
    // The context receives the same pointer as the area, so the render object must still exist
    // when the page numbers are filled in. Unregistered, it would keep showing the placeholder.
    GetDistributionContext().AddPageRefFixupRenderObject(renderObject);
}

KVFO_FlowObject_Boxed::KVFO_FlowObject_Boxed(KVFO_DistributionContext &context,
                                             const KVFO_FormattingOptions &options,
                                             const KVFO_BoxSizeType &boxSize)
    : KVFO_FlowObject(context, options), BoxSize(boxSize) {}

// The ratio is width over height, and a negative one means the box has none. With a ratio of 1.5 a
// given height of 20 fixes the width at 30, and the box's minimum and maximum are not consulted.
// Without a height or a ratio those two bound the width.
KVFO_FlowObject::SizeLimitsType KVFO_FlowObject_Boxed::GetWidthLimits(KVFO_Dist height) const {
    if (height >= 0 && BoxSize.AspectRatio >= 0)
        return {BoxSize.AspectRatio * height, BoxSize.AspectRatio * height};
    return {BoxSize.MinSize.x, BoxSize.MaxSize.x};
}

KVFO_FlowObject::SizeLimitsType KVFO_FlowObject_Boxed::GetHeightLimits(SizeLimitsType widths) const {
    if (BoxSize.AspectRatio < 0)
        return {BoxSize.MinSize.y, BoxSize.MaxSize.y};
    // The inverse of the width rule: at a ratio of 1.5, widths from 30 to 60 give heights from 20
    // to 40.
    return {widths.Min / BoxSize.AspectRatio, widths.Max / BoxSize.AspectRatio};
}

double KVFO_FlowObject_Boxed::GetXHeightFraction() const {
    return BoxXHeightFraction;
}
double KVFO_FlowObject_Boxed::GetDescendFraction() const {
    return 0;
}

KVFO_FlowObject_Img::KVFO_FlowObject_Img(KVFO_DistributionContext &context,
                                         const KVFO_FormattingOptions &options, const KV_AbsoluteURI &uri,
                                         const KVFO_BoxSizeType &boxSize, bool resample,
                                         const KVIMG_ColorTransformation &transformation)
    : KVFO_FlowObject_Boxed(context, options, boxSize), URI(uri), Resample(resample),
      ColorTransformation(transformation) {}

// Decides whether the image is worth resampling for the size it is shown at. The size in
// millimetres is converted to device pixels per axis and compared with the stored pixels.
KVIMG_Size KVFO_FlowObject_Img::GetDisplayedImageSizeInPixels(KVFO_Point size) const {
    if (!Resample)
        return KVIMG_Size(0, 0);
    const KVFO_Cache::ImageInfoType info = GetDistributionContext().ImageCache->GetImageInfo(URI);
    const KVPIC_Size unitsPerMillimeter =
        GetDistributionContext().Canvas.GetCanvasToDeviceLengthConversionFactor();
    int32_t px = 0, py = 0;
    // Only the magnitude of the factor counts: a negative one would make PixelCount refuse the
    // size.
    if (!PixelCount(std::fabs(unitsPerMillimeter.x), size.x, px) ||
        !PixelCount(std::fabs(unitsPerMillimeter.y), size.y, py))
        return KVIMG_Size(-1, -1);
    // The axis that shrinks more decides. A side that rounds to 0 pixels counts as 1 to avoid
    // dividing by zero.
    const double ratio =
        std::max(double(info.Size.x) / std::max(px, 1), double(info.Size.y) / std::max(py, 1));
    // Stored 1200 by 900 shown at 600 by 450 has a ratio of 2 and is resampled to 600 by 450.
    // Stored 605 by 450 at the same size has about 1.008, within the one percent tolerance, and
    // keeps its stored pixels, as does an image that is enlarged.
    return ratio > 1.01 ? KVIMG_Size(px, py) : KVIMG_Size(0, 0);
}

void KVFO_FlowObject_Img::AddRenderObject(KVFO_ContentArea *area, const KVFO_Rect &rectangle) {
    const KVIMG_Size pixels = GetDisplayedImageSizeInPixels(KVFO_Point(rectangle.width, rectangle.height));
    // A size of (0, 0) asks for the stored pixels and is not a size to make, so it skips the test.
    // The error frame takes the same rectangle, which leaves the line's layout as it was.
    if (pixels.x != 0 && !KVFO_Cache::IsMakeableImageSize(pixels)) {
        AddContentRenderObject(area, new KVFO_RenderObject_Error(GetFormattingOptions(), rectangle));
        return;
    }
    AddContentRenderObject(area, new KVFO_RenderObject_Img(GetFormattingOptions(), rectangle,
                                                           GetDistributionContext().ImageCache, URI, pixels,
                                                           ColorTransformation));
}

KVFO_FlowObject_Picture::KVFO_FlowObject_Picture(KVFO_DistributionContext &context,
                                                 const KVFO_FormattingOptions &options,
                                                 const KV_CountedPtr<const KVPIC_Picture> &picture,
                                                 const KVFO_BoxSizeType &boxSize)
    : KVFO_FlowObject_Boxed(context, options, boxSize), Picture(picture) {}

void KVFO_FlowObject_Picture::AddRenderObject(KVFO_ContentArea *area, const KVFO_Rect &rectangle) {
    AddContentRenderObject(area, new KVFO_RenderObject_Picture(GetFormattingOptions(), rectangle, Picture,
                                                               GetDistributionContext().Canvas));
}

KVFO_FlowObject_Space::KVFO_FlowObject_Space(KVFO_DistributionContext &context,
                                             const KVFO_FormattingOptions &options, KVFO_Dist width)
    : KVFO_FlowObject(context, options), Width(width) {}

KVFO_FlowObject::SizeLimitsType KVFO_FlowObject_Space::GetWidthLimits(KVFO_Dist) const {
    return {Width, Width};
}
// With no height, a space never makes its line taller.
KVFO_FlowObject::SizeLimitsType KVFO_FlowObject_Space::GetHeightLimits(SizeLimitsType) const {
    return {0, 0};
}
void KVFO_FlowObject_Space::AddRenderObject(KVFO_ContentArea *, const KVFO_Rect &) {}

KVFO_FlowObject_Block::KVFO_FlowObject_Block(KVFO_DistributionContext &context,
                                             const KVFO_FormattingOptions &options, KVFO_Block *block)
    : KVFO_FlowObject(context, options), Block(block) {}

KVFO_FlowObject_Block::~KVFO_FlowObject_Block() {
    // The object is the sole owner of the block; the base class forbids copying, which rules out a
    // second delete.
    delete Block;
}

KVFO_FlowObject::SizeLimitsType KVFO_FlowObject_Block::GetWidthLimits(KVFO_Dist) const {
    return Block->ComputeDistributionAreaWidthLimits();
}

// The lower limit comes from the block at its narrowest and the upper limit from the block at its
// widest. When both widths agree within 1e-6, as for a block of fixed width, one computation
// serves for both.
KVFO_FlowObject::SizeLimitsType KVFO_FlowObject_Block::GetHeightLimits(SizeLimitsType widthLimits) const {
    const SizeLimitsType atMin = Block->ComputeDistributionAreaHeightLimits(widthLimits.Min);
    const SizeLimitsType atMax = std::fabs(widthLimits.Max - widthLimits.Min) <= 1e-6
                                     ? atMin
                                     : Block->ComputeDistributionAreaHeightLimits(widthLimits.Max);
    return {atMin.Min, atMax.Max};
}

double KVFO_FlowObject_Block::GetXHeightFraction() const {
    return BoxXHeightFraction;
}
double KVFO_FlowObject_Block::GetDescendFraction() const {
    return 0;
}

void KVFO_FlowObject_Block::AddRenderObject(KVFO_ContentArea *area, const KVFO_Rect &rectangle) {
    // The block lays itself out inside the part of the area that the line gave it, so no render
    // object is made here for the block as a whole.
    Block->Distribute(area->AccessPortion(rectangle));
}

void KVFO_FlowObject_Block::CollectFormattingOptions(KVFO_FormattingOptionsCollector &collector) const {
    // Both calls are needed: the first adds the options of the object itself, the second those
    // used inside the block.
    KVFO_FlowObject::CollectFormattingOptions(collector);
    Block->CollectFormattingOptions(collector);
}

void KVFO_FlowObject_Block::PerformFieldFixups(const KVFO_TextFixupDictionary &dictionary) {
    // Passes the dictionary inward so that fields inside an inline table are filled in as well.
    Block->PerformFieldFixups(dictionary);
}

// Only the drawing differs from other boxed objects: the size still comes from the box, so the
// frame takes the room the markup set aside.
void KVFO_FlowObject_Error::AddRenderObject(KVFO_ContentArea *area, const KVFO_Rect &rectangle) {
    AddContentRenderObject(area, new KVFO_RenderObject_Error(GetFormattingOptions(), rectangle));
}
