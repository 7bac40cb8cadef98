#pragma once
// A raster image placed in a coordinate system: the pixels (a 24-bit image, a 32-bit bitmap with
// alpha, or both), the georeferencing system, two points whose meaning a georeference method
// chooses, and a clockwise rotation of the pixel axes. From these it derives an affine pixel
// coordinate system in which pixel (i, j) is centred on (i, j), row 0 the bottom row, so that any
// point of any system converts to a pixel position and back. The image is drawn without
// resampling, so only on a canvas whose axes are turned by the image's own rotation. A value over
// a shared body; writes through GetScanLine copy a shared body first, SetPixel writes the bitmap
// every copy shares. GUI thread only.

#include "KVGIS_CoordinateSystem.h"

#include "KVIMG_Image.h"
#include "KVPIC_Bitmap.h"
#include "KVR_Color.h"

#include "KV_Point.h"
#include "KV_Rectangle.h"

#include <cstdint>
#include <optional>

class KVGIS_Canvas;
class KVGIS_GeoreferencedRastorImageRef;

class KVGIS_GeoreferencedRastorImage {
public:
    // Corners are the outer corners of the image, not pixel centres.
    enum GeoreferenceMethodType : int32_t {
        GeoreferenceMethod_TwoCorners = 0,            // opposite corners, in either order
        GeoreferenceMethod_LowerLeftAndExtent = 1,    // lower-left corner, size of the whole image
        GeoreferenceMethod_LowerLeftAndPixelSize = 2, // lower-left corner, size of one pixel
        GeoreferenceMethod_UpperLeftAndExtent = 3,    // upper-left corner, size of the whole image
        GeoreferenceMethod_UpperLeftAndPixelSize = 4, // upper-left corner, size of one pixel
    };
    // What an image created empty holds.
    enum AlphaChannelSupportType : int32_t {
        AlphaChannelSupport_BitmapOnly = 0, // a 32-bit bitmap with alpha
        AlphaChannelSupport_ImageOnly = 1,  // a 24-bit image
        AlphaChannelSupport_Both = 2,       // any other value does the same
    };

    // A 2 x 2 image of 24 bits at the origin of a local X-Y system, with zero extent.
    KVGIS_GeoreferencedRastorImage();
    // Shares the image's pixels until either side writes them.
    KVGIS_GeoreferencedRastorImage(const KVIMG_Image &image, const KVGIS_CoordinateSystem &coordinateSystem,
                                   GeoreferenceMethodType method, const KV_Point<double> &firstPoint,
                                   const KV_Point<double> &secondPoint, double rotationInDegrees);
    // An empty image of that size.
    KVGIS_GeoreferencedRastorImage(int32_t width, int32_t height,
                                   const KVGIS_CoordinateSystem &coordinateSystem,
                                   GeoreferenceMethodType method, const KV_Point<double> &firstPoint,
                                   const KV_Point<double> &secondPoint, double rotationInDegrees,
                                   AlphaChannelSupportType alphaSupport);
    KVGIS_GeoreferencedRastorImage(const KVGIS_GeoreferencedRastorImage &other);
    KVGIS_GeoreferencedRastorImage &operator=(const KVGIS_GeoreferencedRastorImage &other);
    ~KVGIS_GeoreferencedRastorImage();

    // Identity of the body, not equality of the content.
    bool operator==(const KVGIS_GeoreferencedRastorImage &other) const { return Ref == other.Ref; }
    bool operator!=(const KVGIS_GeoreferencedRastorImage &other) const { return Ref != other.Ref; }

    // The image's when there is one, else the bitmap's.
    int32_t GetWidth() const;
    int32_t GetHeight() const;
    bool HasImage() const;
    bool HasBitmap() const;
    GeoreferenceMethodType GetGeoreferenceMethod() const;
    const KVGIS_CoordinateSystem &GetGeoreferencingCoordinateSystem() const;
    double GetRotationAngle() const;
    const KVGIS_CoordinateSystem &GetImagePixelCoordinateSystem() const;
    // The unrotated origin and extent, transformed into the system.
    KV_Rectangle<double> GetBoundingBox(const KVGIS_CoordinateSystem &coordinateSystem) const;
    // Whether a canvas whose projection axes are turned by the angle (degrees) shows the pixel
    // axes square: the angles agree within 0.01 degree, modulo 360.
    bool CanDraw(double canvasAxisRotationInDegrees) const;

    // Scan line y (0 the bottom row) of the image, blue, green, red per pixel; the writable form
    // gives this handle a body of its own first. The image must exist ("Img").
    KVIMG_RGB24Struct *GetScanLine(int32_t y);
    const KVIMG_RGB24Struct *GetScanLine(int32_t y) const;
    // Column, row from the top, opacity in percent, into the bitmap every copy shares. The bitmap
    // must exist ("Bitmap").
    void SetPixel(int32_t column, int32_t rowFromTop, KVR_Color color, double opacityInPercent);
    // The pixels as they stand, for reading back what was drawn or built.
    const KVIMG_Image *GetImage() const;
    const KVPIC_Bitmap *GetBitmap() const;
    // Precondition: the body is shared.
    void MakeDistinct();

    void Draw(KVGIS_Canvas &canvas) const;

private:
    explicit KVGIS_GeoreferencedRastorImage(KVGIS_GeoreferencedRastorImageRef *ref);
    void Attach(KVGIS_GeoreferencedRastorImageRef *ref);
    void Release();

    KVGIS_GeoreferencedRastorImageRef *Ref = nullptr;
};

class KVGIS_GeoreferencedRastorImageRef {
public:
    KVGIS_GeoreferencedRastorImageRef(const KVGIS_CoordinateSystem &coordinateSystem,
                                      KVGIS_GeoreferencedRastorImage::GeoreferenceMethodType method,
                                      const KV_Point<double> &firstPoint, const KV_Point<double> &secondPoint,
                                      double rotationInDegrees, std::optional<KVIMG_Image> image,
                                      std::optional<KVPIC_Bitmap> bitmap);
    KVGIS_GeoreferencedRastorImageRef(const KVGIS_GeoreferencedRastorImageRef &other) = default;
    KVGIS_GeoreferencedRastorImageRef &operator=(const KVGIS_GeoreferencedRastorImageRef &) = delete;
    ~KVGIS_GeoreferencedRastorImageRef();

    int32_t GetReferenceCount() const { return ReferenceCount; }
    void IncrementReferenceCount() { ++ReferenceCount; }
    // True when the count reached zero.
    bool DecrementReferenceCount();

    int32_t GetWidth() const;
    int32_t GetHeight() const;

    int32_t ReferenceCount = 0;
    KVGIS_GeoreferencedRastorImage::GeoreferenceMethodType Method;
    KVGIS_CoordinateSystem GeoreferencingCoordinateSystem;
    KV_Point<double> FirstPoint, SecondPoint;
    double RotationInDegrees;
    KVGIS_CoordinateSystem ImagePixelCoordinateSystem;
    KV_Rectangle<double> BoundingBox;
    std::optional<KVIMG_Image> Image;
    std::optional<KVPIC_Bitmap> Bitmap;

private:
    void ComputePixelCoordinateSystem();
};
