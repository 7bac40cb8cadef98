#pragma once
// Document pages as raster images of a fixed pixel size, and those as device bitmaps, so that a
// window can show a page by copying a bitmap. Each page is drawn oversampled by a whole factor
// and shrunk to the mean of each block of pixels, so that no thin line is lost; the factor can
// follow a target drawing time. Page images and
// bitmaps may be cached by page. After a page fails to draw twice, every image is 2 x 2.

#include "KVFO_Document.h"
#include "KVFO_DocumentRenderer.h"
#include "KVIMG_Image.h"
#include "KVPIC_Canvas.h"
#include "KVR_Bitmap.h"
#include "KV_Point.h"

#include <cstdint>
#include <map>

class KVFO_ImageDocumentRenderer {
public:
    static constexpr int32_t MaxOversampleFactor = 255;
    // The range the adaptive factor is held in.
    static constexpr int32_t MinAdaptedFactor = 1, MaxAdaptedFactor = 5;

    KVFO_ImageDocumentRenderer(const KVFO_Document &document, const KV_Point<int32_t> &sizeInPixels,
                               const KV_Point<double> &sizeInMillimeters, int32_t oversampleFactor);
    KVFO_ImageDocumentRenderer(const KVFO_ImageDocumentRenderer &) = delete;
    KVFO_ImageDocumentRenderer &operator=(const KVFO_ImageDocumentRenderer &) = delete;
    ~KVFO_ImageDocumentRenderer();

    void SetInputDocument(const KVFO_Document &document);
    // The caller keeps the renderer laid out and alive while it is used here.
    void SetDocumentRenderer(const KVFO_DocumentRenderer &renderer);
    void SetImageSizeInPixels(const KV_Point<int32_t> &size);
    void SetImageSizeInMillimeters(KV_Point<double> size);
    void SetOversampleFactor(int32_t factor);
    int32_t GetOversampleFactor() const { return OversampleFactor; }
    // Seconds a page should take to draw; 0 keeps the factor as set.
    void SetTargetRenderTime(double seconds) { TargetRenderTime = seconds; }
    void SetCacheImages(bool cache);
    void SetCacheBitmaps(bool cache);
    void SetCanvasDestination(KVPIC_Canvas::DestinationType destination) { CanvasDestination = destination; }
    void ClearCaches() const;
    void ClearImageCache() const { PageImages.clear(); }
    void ClearBitmapCache() const { PageBitmaps.clear(); }
    bool HasFailed() const { return ImageCreationFailed; }

    int32_t GetNumPages() const;
    KVIMG_Image GetPageImage(int32_t pageIndex) const;
    KVR_Bitmap GetPageBitmap(int32_t pageIndex, HDC dc) const;
    void DeleteDocumentRenderer();

    // The factor for the next page after one took the elapsed seconds at this factor.
    static int32_t AdaptOversampleFactor(int32_t factor, double targetSeconds, double elapsedSeconds);

private:
    void InsureDocumentRendererValid() const;
    KVIMG_Image CreateImage(int32_t pageIndex) const;
    KVIMG_Image TimedCreateImage(int32_t pageIndex) const;

    KVFO_Document InputDocument;
    KV_Point<int32_t> SizeInPixels;
    KV_Point<double> SizeInMillimeters;
    KVPIC_Canvas::DestinationType CanvasDestination = KVPIC_Canvas::Destination_Image;
    mutable int32_t OversampleFactor;
    double TargetRenderTime = 0;
    bool CacheImages = false;
    bool CacheBitmaps = false;
    mutable bool OwnsRenderer = true;
    mutable bool ImageCreationFailed = false;
    mutable KVFO_DocumentRenderer *DocumentRenderer = nullptr;
    mutable bool RendererInvalid = true;
    mutable std::map<int32_t, KVIMG_Image> PageImages;
    mutable std::map<int32_t, KVR_Bitmap> PageBitmaps;
};
