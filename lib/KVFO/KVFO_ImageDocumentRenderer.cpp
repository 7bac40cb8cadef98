/*
 * Turns a page number into a picture in up to three steps: lay the document out, draw the page
 * enlarged and average it down, then convert it to a device bitmap. Each step runs only when its
 * result is asked for and not already held. Setters do no drawing; they drop the cached pages and,
 * where page breaks may move, mark the layout as invalid. The const getters change the layout, the
 * caches and the factor, so calls from several threads need a lock around them.
 */
#include "KVFO_ImageDocumentRenderer.h"

#include "KVFO_ImageDC.h"
#include "KVPIC_DeviceContextCanvas.h"
#include "KV_Assert.h"
#include "KV_DateAndTime.h"

#include <algorithm>
#include <cmath>
#include <memory>
#include <vector>

namespace {

const char *const SourceFile = "KVFO_ImageDocumentRenderer";

// What a failed object delivers for every page.
constexpr int32_t FailedImageSize = 2;
// Elapsed times are held in this range before the factor is adapted.
constexpr double MinElapsed = 0.000001, MaxElapsed = 1000000;

// The range is 1 to 255. Zero would make the averaged block empty and its mean a division by zero.
bool IsValidFactor(int32_t factor) {
    return 0 < factor && factor <= KVFO_ImageDocumentRenderer::MaxOversampleFactor;
}

// A page drawn f times too large (24 bits), reduced to `size` with each pixel the mean of the
// f x f block it covers. Every drawn pixel counts, so a line thinner than a shown pixel stays
// visible, lighter, whatever its phase; interpolating between pixel centres, as the smooth resize
// does, reads the middle pixel of each block of three alone and keeps or drops such a line by
// where it happens to fall (a frame on the printable area's edges lost three of its sides).
KVIMG_Image ReduceByBlockMeans(const KVIMG_Image &large, KVIMG_Size size, int32_t f) {
    // The large image must be at least f times `size` in both directions, as CreateImage makes it.
    // Channels are averaged by position, so their order in memory does not matter.
    KVIMG_Image small(size, 24);
    constexpr int32_t Channels = 3;
    // At the largest factor, 255, a block has 65025 pixels and a channel sum reaches at most 65025
    // * 255 = 16581375, well inside 32 bits.
    const uint32_t blockArea = uint32_t(f) * uint32_t(f);
    std::vector<uint32_t> sums(size_t(size.x) * Channels);
    for (int32_t y = 0; y < size.y; ++y) {
        std::fill(sums.begin(), sums.end(), 0u);
        for (int32_t dy = 0; dy < f; ++dy) {
            const uint8_t *row = large.Get24BPPScanLine_ReadOnly(y * f + dy);
            for (int32_t x = 0; x < size.x; ++x)
                for (int32_t dx = 0; dx < f; ++dx)
                    for (int32_t c = 0; c < Channels; ++c)
                        sums[size_t(x) * Channels + c] += row[(size_t(x) * f + dx) * Channels + c];
        }
        // Half the block area is added so that the division rounds to nearest. With f = 3, a black
        // line one drawn pixel thick on white leaves six white pixels in the block: (6 * 255 + 4)
        // / 9 = 170, a light grey.
        uint8_t *out = small.Get24BPPScanLine_ReadWrite(y);
        for (size_t i = 0; i < sums.size(); ++i)
            out[i] = uint8_t((sums[i] + blockArea / 2) / blockArea);
    }
    return small;
}

} // namespace

KVFO_ImageDocumentRenderer::KVFO_ImageDocumentRenderer(const KVFO_Document &document,
                                                       const KV_Point<int32_t> &sizeInPixels,
                                                       const KV_Point<double> &sizeInMillimeters,
                                                       int32_t oversampleFactor)
    : InputDocument(document), SizeInPixels(sizeInPixels), SizeInMillimeters(sizeInMillimeters),
      OversampleFactor(oversampleFactor) {
    KV_AssertText(IsValidFactor(oversampleFactor), "(0 < aOversampleFactor) and (aOversampleFactor < 256)",
                  SourceFile);
    // The clamp holds the range even where execution goes on after a failed assertion: 0 becomes 1
    // and 300 becomes 255.
    OversampleFactor = std::clamp(oversampleFactor, 1, MaxOversampleFactor);
}

KVFO_ImageDocumentRenderer::~KVFO_ImageDocumentRenderer() {
    DeleteDocumentRenderer();
}

// Deletes only a renderer made here; a borrowed one is merely forgotten. Ownership then returns to
// this object, so the next use builds a renderer from InputDocument.
void KVFO_ImageDocumentRenderer::DeleteDocumentRenderer() {
    if (OwnsRenderer)
        delete DocumentRenderer;
    DocumentRenderer = nullptr;
    OwnsRenderer = true;
    RendererInvalid = true;
}

void KVFO_ImageDocumentRenderer::SetInputDocument(const KVFO_Document &document) {
    DeleteDocumentRenderer();
    InputDocument = document;
    ClearCaches();
}

void KVFO_ImageDocumentRenderer::SetDocumentRenderer(const KVFO_DocumentRenderer &renderer) {
    DeleteDocumentRenderer();
    // Only drawn and asked for its pages here, never changed.
    DocumentRenderer = const_cast<KVFO_DocumentRenderer *>(&renderer);
    // Must follow the deletion above, which sets the flag to true; left so, the caller's renderer
    // would be deleted here later. InputDocument is kept and serves again once the borrowed
    // renderer is dropped.
    OwnsRenderer = false;
    ClearCaches();
}

// An existing layout is kept, so page breaks stay where they are while the pages are drawn anew at
// the new size.
void KVFO_ImageDocumentRenderer::SetImageSizeInPixels(const KV_Point<int32_t> &size) {
    if (size == SizeInPixels)
        return;
    SizeInPixels = size;
    ClearCaches();
}

void KVFO_ImageDocumentRenderer::SetImageSizeInMillimeters(KV_Point<double> size) {
    if (size == SizeInMillimeters)
        return;
    SizeInMillimeters = size;
    // A different paper size moves page breaks, so a renderer owned here is laid out again. A
    // borrowed one is left as it is: its layout is the caller's task.
    RendererInvalid = true;
    ClearCaches();
}

// The value is compared after clamping, so a repeated call with 300 finds 255 in place and keeps
// the cached pages. The layout is measured without the factor and stays valid.
void KVFO_ImageDocumentRenderer::SetOversampleFactor(int32_t factor) {
    KV_AssertText(IsValidFactor(factor), "(0 < aOversampleFactor) and (aOversampleFactor < 256)", SourceFile);
    factor = std::clamp(factor, 1, MaxOversampleFactor);
    if (factor == OversampleFactor)
        return;
    OversampleFactor = factor;
    ClearCaches();
}

void KVFO_ImageDocumentRenderer::SetCacheImages(bool cache) {
    CacheImages = cache;
    if (!cache)
        ClearImageCache();
}

void KVFO_ImageDocumentRenderer::SetCacheBitmaps(bool cache) {
    CacheBitmaps = cache;
    if (!cache)
        ClearBitmapCache();
}

void KVFO_ImageDocumentRenderer::ClearCaches() const {
    ClearImageCache();
    ClearBitmapCache();
}

void KVFO_ImageDocumentRenderer::InsureDocumentRendererValid() const {
    if (!RendererInvalid)
        return;
    RendererInvalid = false;
    if (!OwnsRenderer)
        return;
    if (!DocumentRenderer)
        DocumentRenderer = new KVFO_DocumentRenderer(InputDocument);
    // Layout only measures, on a canvas of the page's pixel and millimetre size.
    const KVIMG_Image backing(KVIMG_Size(2, 2), 1);
    // The device context needs some bitmap selected, and a tiny one will do because nothing is
    // drawn. It is declared after the image so that it is destroyed first and lets go of the
    // bitmap in time.
    const KVFO_ImageDC measuring(backing);
    KVPIC_DeviceContextCanvas canvas(measuring.Get(),
                                     KV_Rectangle<int32_t>(0, 0, SizeInPixels.x, SizeInPixels.y),
                                     KVPIC_Canvas::Destination_Image, SizeInMillimeters, true);
    canvas.Initialize();
    DocumentRenderer->Repaginate(canvas, KVFO_DocumentRenderer::QueryCanvas,
                                 KVFO_DocumentRenderer::QueryCanvas);
}

int32_t KVFO_ImageDocumentRenderer::GetNumPages() const {
    InsureDocumentRendererValid();
    return DocumentRenderer ? DocumentRenderer->GetNumPages() : 0;
}

// Needs a laid-out renderer, which TimedCreateImage sees to before calling.
KVIMG_Image KVFO_ImageDocumentRenderer::CreateImage(int32_t pageIndex) const {
    KV_AssertText(0 <= pageIndex && pageIndex < DocumentRenderer->GetNumPages(),
                  "0 <= PageIndex and PageIndex < DocumentRenderer->GetNumPages()", SourceFile);
    const int32_t f = OversampleFactor;
    KVIMG_Image image(KVIMG_Size(SizeInPixels.x * f, SizeInPixels.y * f), 24);
    // Pages draw only what they show: they lie on white paper.
    image.SetToWhite();
    {
        const KVFO_ImageDC drawing(image);
        // The canvas has f times the pixels on the same millimetres, so the page comes out larger
        // with its layout unchanged: 800 x 600 at factor 3 is drawn as 2400 x 1800. The enclosing
        // block ends the canvas and the device context before the image is read or replaced.
        KVPIC_DeviceContextCanvas canvas(drawing.Get(),
                                         KV_Rectangle<int32_t>(0, 0, image.GetWidth(), image.GetHeight()),
                                         CanvasDestination, SizeInMillimeters, true);
        canvas.SetBackingImage(&image);
        canvas.SetOversamplingFactor(f);
        canvas.Initialize();
        DocumentRenderer->Render(canvas, pageIndex, KV_Point<double>(0, 0));
    }
    if (f > 1)
        image = ReduceByBlockMeans(image, KVIMG_Size(SizeInPixels.x, SizeInPixels.y), f);
    return image;
}

// Drawing time is taken to grow with the number of pixels, the square of the factor. Factor 3 with
// a target of 0.1 s and 0.4 s elapsed gives 3 * sqrt(0.25) = 1.5, which becomes 1. An elapsed time
// of 0 is raised to the minimum first, which avoids a division by zero and leads to the upper
// limit of 5.
int32_t KVFO_ImageDocumentRenderer::AdaptOversampleFactor(int32_t factor, double targetSeconds,
                                                          double elapsedSeconds) {
    const double elapsed = std::clamp(elapsedSeconds, MinElapsed, MaxElapsed);
    const double ideal = factor * std::sqrt(targetSeconds / elapsed);
    // Halves round down.
    return std::clamp(int32_t(std::ceil(ideal - 0.5)), MinAdaptedFactor, MaxAdaptedFactor);
}

KVIMG_Image KVFO_ImageDocumentRenderer::TimedCreateImage(int32_t pageIndex) const {
    // Done before the stopwatch starts, so that the layout time of the first page does not push
    // the factor down.
    InsureDocumentRendererValid();
    if (TargetRenderTime == 0)
        return CreateImage(pageIndex);
    const KV_Stopwatch stopwatch;
    KVIMG_Image image = CreateImage(pageIndex);
    const double elapsed = double(stopwatch.Read().GetAsMilliseconds()) / 1000.0;
    // Takes effect from the next page drawn. Cached pages are kept, so pages held together may
    // have been drawn at different factors.
    OversampleFactor = AdaptOversampleFactor(OversampleFactor, TargetRenderTime, elapsed);
    return image;
}

KVIMG_Image KVFO_ImageDocumentRenderer::GetPageImage(int32_t pageIndex) const {
    if (ImageCreationFailed)
        return KVIMG_Image(KVIMG_Size(FailedImageSize, FailedImageSize), 24);
    const int32_t numPages = GetNumPages();
    KV_AssertText(0 <= pageIndex && pageIndex < numPages, "0 <= PageIndex and PageIndex < GetNumPages()",
                  SourceFile);
    const auto cached = PageImages.find(pageIndex);
    if (cached != PageImages.end())
        return cached->second;
    KVIMG_Image image(KVIMG_Size(FailedImageSize, FailedImageSize), 24);
    try {
        image = TimedCreateImage(pageIndex);
    } catch (...) {
        // Dropping the cached pages frees memory for the single retry. A second failure sets the
        // lasting flag and reaches the caller as an exception; later calls get the small
        // placeholder without another attempt.
        ClearCaches();
        try {
            image = TimedCreateImage(pageIndex);
        } catch (...) {
            ImageCreationFailed = true;
            throw;
        }
    }
    if (CacheImages)
        PageImages.emplace(pageIndex, image);
    return image;
}

// The page number alone is the key, so `dc` matters only when the bitmap is made and not when it
// comes from the cache. A failed conversion is retried once and sets the same flag as a failed
// drawing; `image` is a local value, so clearing the caches does not take it away.
KVR_Bitmap KVFO_ImageDocumentRenderer::GetPageBitmap(int32_t pageIndex, HDC dc) const {
    const auto cached = PageBitmaps.find(pageIndex);
    if (cached != PageBitmaps.end())
        return cached->second;
    const KVIMG_Image image = GetPageImage(pageIndex);
    KVR_Bitmap bitmap;
    try {
        bitmap = KVIMG_ImageToBitmap(image, dc);
    } catch (...) {
        ClearCaches();
        try {
            bitmap = KVIMG_ImageToBitmap(image, dc);
        } catch (...) {
            ImageCreationFailed = true;
            throw;
        }
    }
    if (CacheBitmaps)
        PageBitmaps.emplace(pageIndex, bitmap);
    return bitmap;
}
