/*
 * Places raster pixels in a coordinate system and draws them on a map canvas. A handle points to a
 * reference-counted body that holds the pixels, the placement and the values derived from it. The
 * body reduces the placement methods to a lower-left origin and an extent, and from these builds
 * the affine pixel system that drawing uses. Copying a handle shares the body, and asking for a
 * writable scan line separates it first. The count is a plain integer, so handles to one body must
 * stay on one thread.
 */
#include "KVGIS_GeoreferencedRastorImage.h"

#include "KVGIS_Canvas.h"
#include "KVGIS_CoordinateSystemReference_AffineTransformation.h"
#include "KVGIS_CoordinateSystemReference_LongLat.h"
#include "KVGIS_CoordinateSystemReference_XY.h"

#include "KV_Angles.h"
#include "KV_Assert.h"

#include <algorithm>
#include <cmath>

namespace {
constexpr char SourceFile[] = "lib/KVGIS/KVGIS_GeoreferencedRastorImage";
// The smallest pixel size in georeferencing units, so that a zero extent still gives a usable
// pixel coordinate system.
constexpr double SmallestPixelSize = 1e-28;
// The smallest pixel size as a fraction of the origin's largest coordinate: a pixel any smaller
// vanishes in the rounding of the coordinates around it, and the pixel system has no inverse.
constexpr double SmallestPixelSizeOfOrigin = 1e-14;
// How far (degrees) a canvas's axis rotation may differ from the image's for a square drawing.
constexpr double RotationTolerance = 0.01;
constexpr int32_t DefaultImageSide = 2;
constexpr int32_t ImageBitsPerPixel = 24;

using Image = KVGIS_GeoreferencedRastorImage;

// A plain metre grid whose origin is tied to longitude 0, latitude 0 on the default datum. It
// gives an image created without arguments a valid system to refer to.
KVGIS_CoordinateSystem UserDefinedXYCoordinateSystem() {
    const KVGIS_CoordinateSystemOptions_Global global{KVGIS_Datum(KVGIS_Datum_Default)};
    return KVGIS_CreateCoordinateSystem_XY(
        KVGIS_CoordinateSystemOptions_XY(KV_Point<double>(0, 0), KVGIS_CreateCoordinateSystem_LongLat(global),
                                         "User-defined XY coordinate system", KV_Point<double>(0, 0),
                                         KVGIS_CoordinateSystemOptions_XY::GetMeterUnits()),
        global);
}

KVIMG_Image NewImage(int32_t width, int32_t height) {
    return KVIMG_Image(KVIMG_Size(width, height), ImageBitsPerPixel);
}

// The common form of all placement methods: the lower-left outer corner and the full size, both in
// georeferencing units and before rotation.
struct OriginAndExtent {
    KV_Point<double> Origin, Extent;
};

// The parameters w and h are the pixel counts, needed only where the second point is the size of
// one pixel. For example, an upper-left corner (100, 200) with pixels of 2 by 3 and an image of 10
// by 20 gives the origin (100, 140) and the extent (20, 60).
OriginAndExtent ComputeOriginAndExtent(Image::GeoreferenceMethodType method, KV_Point<double> p1,
                                       KV_Point<double> p2, double w, double h) {
    switch (method) {
    case Image::GeoreferenceMethod_TwoCorners:
        // Taking minima and maxima lets the corners come in either order: (5, 1) and (2, 7) give
        // the origin (2, 1) and the extent (3, 6).
        return {{std::min(p1.x, p2.x), std::min(p1.y, p2.y)},
                {std::max(p1.x, p2.x) - std::min(p1.x, p2.x), std::max(p1.y, p2.y) - std::min(p1.y, p2.y)}};
    case Image::GeoreferenceMethod_LowerLeftAndExtent:
        return {p1, p2};
    case Image::GeoreferenceMethod_LowerLeftAndPixelSize:
        return {p1, {p2.x * w, p2.y * h}};
    case Image::GeoreferenceMethod_UpperLeftAndExtent:
        return {{p1.x, p1.y - p2.y}, p2};
    case Image::GeoreferenceMethod_UpperLeftAndPixelSize:
        return {{p1.x, p1.y - p2.y * h}, {p2.x * w, p2.y * h}};
    }
    // A value outside the enumeration is reported and then treated as a zero extent at the first
    // point.
    KV_AssertText(false, "false", SourceFile);
    return {p1, {0, 0}};
}

// Whether the placement has no area, so that nothing can be drawn.
bool IsDegenerate(Image::GeoreferenceMethodType method, KV_Point<double> p1, KV_Point<double> p2) {
    if (method == Image::GeoreferenceMethod_TwoCorners)
        return p1.x == p2.x || p1.y == p2.y;
    return p2.x == 0 || p2.y == 0;
}
} // namespace

// --- body ---

KVGIS_GeoreferencedRastorImageRef::KVGIS_GeoreferencedRastorImageRef(
    const KVGIS_CoordinateSystem &coordinateSystem,
    KVGIS_GeoreferencedRastorImage::GeoreferenceMethodType method, const KV_Point<double> &firstPoint,
    const KV_Point<double> &secondPoint, double rotationInDegrees, std::optional<KVIMG_Image> image,
    std::optional<KVPIC_Bitmap> bitmap)
    : Method(method), GeoreferencingCoordinateSystem(coordinateSystem), FirstPoint(firstPoint),
      SecondPoint(secondPoint), RotationInDegrees(rotationInDegrees),
      ImagePixelCoordinateSystem(coordinateSystem), Image(std::move(image)), Bitmap(std::move(bitmap)) {
    // This must come last, since it reads the method, the points and the pixel dimensions. The
    // pixel system set in the initialiser list is only a placeholder that this call replaces.
    ComputePixelCoordinateSystem();
}

KVGIS_GeoreferencedRastorImageRef::~KVGIS_GeoreferencedRastorImageRef() {
    KV_AssertText(ReferenceCount == 0, "ReferenceCount == 0", SourceFile);
}

// Returns true to the one caller that dropped the last reference, and that caller must delete the
// body. A count already at zero is reported and gives false, so it does not lead to a second
// delete.
bool KVGIS_GeoreferencedRastorImageRef::DecrementReferenceCount() {
    KV_AssertText(ReferenceCount > 0, "ReferenceCount > 0", SourceFile);
    if (ReferenceCount <= 0)
        return false;
    return --ReferenceCount == 0;
}

// The 24-bit image decides when both kinds of pixels exist; a body with neither has size 0.
int32_t KVGIS_GeoreferencedRastorImageRef::GetWidth() const {
    return Image ? Image->GetWidth() : Bitmap ? Bitmap->GetWidth() : 0;
}

int32_t KVGIS_GeoreferencedRastorImageRef::GetHeight() const {
    return Image ? Image->GetHeight() : Bitmap ? Bitmap->GetHeight() : 0;
}

// Derives the pixel system and the bounding box from the placement. It runs only at construction,
// so a later change to the method, points or rotation would leave both out of date.
void KVGIS_GeoreferencedRastorImageRef::ComputePixelCoordinateSystem() {
    // At least 1, so that a body without pixels does not cause a division by zero below.
    const double w = std::max(GetWidth(), 1);
    const double h = std::max(GetHeight(), 1);
    const OriginAndExtent placement = ComputeOriginAndExtent(Method, FirstPoint, SecondPoint, w, h);
    // Pixel sizes are handed over as units, so a Cartesian system's own scale must be multiplied
    // in. An extent of 100 over 50 pixels, in a unit whose factor is 0.3048, gives 2 * 0.3048 =
    // 0.6096. Other systems use the factor 1.
    const double u = GeoreferencingCoordinateSystem.IsCartesian()
                         ? GeoreferencingCoordinateSystem.GetCartesianUnits().GetC1()
                         : 1.0;
    // With an origin at (500000, 4000000) the smallest pixel is 4e-8; at (0, 0) the absolute limit
    // of 1e-28 applies. The limit is in georeferencing units, so it is applied before the factor
    // u.
    const double smallest =
        std::max(SmallestPixelSize, SmallestPixelSizeOfOrigin * std::max(std::fabs(placement.Origin.x),
                                                                         std::fabs(placement.Origin.y)));
    const KVPU_PhysicalUnits pixelWidth("", std::max(placement.Extent.x / w, smallest) * u, 0, "");
    const KVPU_PhysicalUnits pixelHeight("", std::max(placement.Extent.y / h, smallest) * u, 0, "");
    // The outer corner of pixel (0, 0) on the origin; the affine system's angle is counterclockwise,
    // the image's rotation clockwise.
    ImagePixelCoordinateSystem = KVGIS_CreateCoordinateSystem_AffineTransformation(
        GeoreferencingCoordinateSystem, placement.Origin, KV_Point<double>(-0.5, -0.5), pixelWidth,
        pixelHeight, -RotationInDegrees);
    // The box keeps the extent as placed, without the smallest-size limit, so a zero extent stays
    // zero here.
    BoundingBox =
        KV_Rectangle<double>(placement.Origin.x, placement.Origin.y, placement.Extent.x, placement.Extent.y);
}

// --- handle ---

KVGIS_GeoreferencedRastorImage::KVGIS_GeoreferencedRastorImage()
    : KVGIS_GeoreferencedRastorImage(new KVGIS_GeoreferencedRastorImageRef(
          UserDefinedXYCoordinateSystem(), GeoreferenceMethod_LowerLeftAndExtent, KV_Point<double>(0, 0),
          KV_Point<double>(0, 0), 0, NewImage(DefaultImageSide, DefaultImageSide), std::nullopt)) {}

KVGIS_GeoreferencedRastorImage::KVGIS_GeoreferencedRastorImage(
    const KVIMG_Image &image, const KVGIS_CoordinateSystem &coordinateSystem, GeoreferenceMethodType method,
    const KV_Point<double> &firstPoint, const KV_Point<double> &secondPoint, double rotationInDegrees)
    : KVGIS_GeoreferencedRastorImage(new KVGIS_GeoreferencedRastorImageRef(
          coordinateSystem, method, firstPoint, secondPoint, rotationInDegrees, image, std::nullopt)) {}

namespace {
// This helper and the next each leave out their pixels only for the one value that names the other
// kind, so an empty image has at least one of the two.
std::optional<KVIMG_Image> EmptyImageFor(Image::AlphaChannelSupportType support, int32_t width,
                                         int32_t height) {
    if (support == Image::AlphaChannelSupport_BitmapOnly)
        return std::nullopt;
    return NewImage(width, height);
}
std::optional<KVPIC_Bitmap> EmptyBitmapFor(Image::AlphaChannelSupportType support, int32_t width,
                                           int32_t height) {
    if (support == Image::AlphaChannelSupport_ImageOnly)
        return std::nullopt;
    return KVPIC_Bitmap(width, height);
}
} // namespace

KVGIS_GeoreferencedRastorImage::KVGIS_GeoreferencedRastorImage(
    int32_t width, int32_t height, const KVGIS_CoordinateSystem &coordinateSystem,
    GeoreferenceMethodType method, const KV_Point<double> &firstPoint, const KV_Point<double> &secondPoint,
    double rotationInDegrees, AlphaChannelSupportType alphaSupport)
    : KVGIS_GeoreferencedRastorImage(new KVGIS_GeoreferencedRastorImageRef(
          coordinateSystem, method, firstPoint, secondPoint, rotationInDegrees,
          EmptyImageFor(alphaSupport, width, height), EmptyBitmapFor(alphaSupport, width, height))) {}

// The other constructors, apart from the copy constructor, delegate here with a new body whose
// count is 0; attaching raises it to 1, and the handle then shares in its ownership.
KVGIS_GeoreferencedRastorImage::KVGIS_GeoreferencedRastorImage(KVGIS_GeoreferencedRastorImageRef *ref) {
    Attach(ref);
}

KVGIS_GeoreferencedRastorImage::KVGIS_GeoreferencedRastorImage(const KVGIS_GeoreferencedRastorImage &other) {
    Attach(other.Ref);
}

KVGIS_GeoreferencedRastorImage &
KVGIS_GeoreferencedRastorImage::operator=(const KVGIS_GeoreferencedRastorImage &other) {
    KVGIS_GeoreferencedRastorImageRef *old = Ref;
    Ref = nullptr;
    Attach(other.Ref);
    if (old && old->DecrementReferenceCount())
        delete old;
    return *this;
}

KVGIS_GeoreferencedRastorImage::~KVGIS_GeoreferencedRastorImage() {
    Release();
}

// Overwrites the pointer without letting go of a previous body, so a handle that holds one must
// release it first. The body must not be null.
void KVGIS_GeoreferencedRastorImage::Attach(KVGIS_GeoreferencedRastorImageRef *ref) {
    Ref = ref;
    Ref->IncrementReferenceCount();
}

// Leaves the handle empty. The accessors use the pointer unchecked, so only destruction or a new
// Attach may follow.
void KVGIS_GeoreferencedRastorImage::Release() {
    if (Ref && Ref->DecrementReferenceCount())
        delete Ref;
    Ref = nullptr;
}

int32_t KVGIS_GeoreferencedRastorImage::GetWidth() const {
    return Ref->GetWidth();
}

int32_t KVGIS_GeoreferencedRastorImage::GetHeight() const {
    return Ref->GetHeight();
}

bool KVGIS_GeoreferencedRastorImage::HasImage() const {
    return Ref->Image.has_value();
}

bool KVGIS_GeoreferencedRastorImage::HasBitmap() const {
    return Ref->Bitmap.has_value();
}

KVGIS_GeoreferencedRastorImage::GeoreferenceMethodType
KVGIS_GeoreferencedRastorImage::GetGeoreferenceMethod() const {
    return Ref->Method;
}

const KVGIS_CoordinateSystem &KVGIS_GeoreferencedRastorImage::GetGeoreferencingCoordinateSystem() const {
    return Ref->GeoreferencingCoordinateSystem;
}

double KVGIS_GeoreferencedRastorImage::GetRotationAngle() const {
    return Ref->RotationInDegrees;
}

const KVGIS_CoordinateSystem &KVGIS_GeoreferencedRastorImage::GetImagePixelCoordinateSystem() const {
    return Ref->ImagePixelCoordinateSystem;
}

KV_Rectangle<double>
KVGIS_GeoreferencedRastorImage::GetBoundingBox(const KVGIS_CoordinateSystem &coordinateSystem) const {
    return KVGIS_TransformBoundingBox(Ref->BoundingBox, Ref->GeoreferencingCoordinateSystem,
                                      coordinateSystem);
}

bool KVGIS_GeoreferencedRastorImage::CanDraw(double canvasAxisRotationInDegrees) const {
    // The difference is reduced to one turn, so near agreement can show up at either end: an image
    // at 0 degrees on a canvas at 0.005 gives 359.995, which the second test accepts.
    const double m = KV_Mod360(Ref->RotationInDegrees - canvasAxisRotationInDegrees);
    return std::fabs(m) <= RotationTolerance || std::fabs(m - 360) <= RotationTolerance;
}

// Overload choice follows the constness of the handle, so even a read through a non-const handle
// separates a shared body. Fetch the pointer again after copying the handle, since the copy shares
// the body that the old pointer writes to.
KVIMG_RGB24Struct *KVGIS_GeoreferencedRastorImage::GetScanLine(int32_t y) {
    KV_AssertText(Ref->Image.has_value(), "Img", SourceFile);
    if (!Ref->Image)
        return nullptr;
    // The separation comes before the pointer is taken; otherwise the caller would write into the
    // pixels of the other handles.
    if (Ref->GetReferenceCount() > 1)
        MakeDistinct();
    return reinterpret_cast<KVIMG_RGB24Struct *>(Ref->Image->Get24BPPScanLine_ReadWrite(y));
}

const KVIMG_RGB24Struct *KVGIS_GeoreferencedRastorImage::GetScanLine(int32_t y) const {
    KV_AssertText(Ref->Image.has_value(), "Img", SourceFile);
    if (!Ref->Image)
        return nullptr;
    // Nothing is copied here, so the pointer may lead to pixels that other handles share.
    return reinterpret_cast<const KVIMG_RGB24Struct *>(Ref->Image->Get24BPPScanLine_ReadOnly(y));
}

// Only the bitmap changes; a 24-bit image in the same body keeps its pixels.
void KVGIS_GeoreferencedRastorImage::SetPixel(int32_t column, int32_t rowFromTop, KVR_Color color,
                                              double opacityInPercent) {
    KV_AssertText(Ref->Bitmap.has_value(), "Bitmap", SourceFile);
    if (Ref->Bitmap)
        Ref->Bitmap->SetPixel(column, rowFromTop, color, opacityInPercent);
}

// The pointer belongs to the body, so it is valid only while a handle keeps that body alive. Null
// means that there is no 24-bit image.
const KVIMG_Image *KVGIS_GeoreferencedRastorImage::GetImage() const {
    return Ref->Image ? &*Ref->Image : nullptr;
}

const KVPIC_Bitmap *KVGIS_GeoreferencedRastorImage::GetBitmap() const {
    return Ref->Bitmap ? &*Ref->Bitmap : nullptr;
}

void KVGIS_GeoreferencedRastorImage::MakeDistinct() {
    KV_AssertText(Ref->GetReferenceCount() > 1, "Ref->GetReferenceCount() > 1", SourceFile);
    if (Ref->GetReferenceCount() <= 1)
        return;
    auto *copy = new KVGIS_GeoreferencedRastorImageRef(*Ref);
    // The copy constructor also copies the count, which speaks of the old body's handles. It must
    // restart at 0 so that Attach makes it 1.
    copy->ReferenceCount = 0;
    // The shared body has at least one other handle at this point, so this only lowers its count
    // and deletes nothing.
    Release();
    Attach(copy);
    KV_AssertText(Ref->GetReferenceCount() == 1, "Ref->GetReferenceCount() == 1", SourceFile);
}

// An image without area, or one turned against the canvas, is skipped silently; callers that need
// to know can ask CanDraw beforehand.
void KVGIS_GeoreferencedRastorImage::Draw(KVGIS_Canvas &canvas) const {
    if (IsDegenerate(Ref->Method, Ref->FirstPoint, Ref->SecondPoint))
        return;
    if (!CanDraw(canvas.GetProjectionAxisRotationAngle()))
        return;
    canvas.SetToDefaultGraphicsState();
    const KVGIS_CoordinateSystem &projection = canvas.GetProjectionCoordinateSystem();
    // Pixel centres lie on whole numbers, so the outer corners are half a pixel further out: a
    // width of 100 runs from -0.5 to 99.5. Two opposite corners are enough because the angle test
    // above has ensured that the pixel axes are square to the canvas.
    const KV_Point<double> lowerLeft =
        KVGIS_Transform(KV_Point<double>(-0.5, -0.5), Ref->ImagePixelCoordinateSystem, projection);
    const KV_Point<double> upperRight = KVGIS_Transform(KV_Point<double>(GetWidth() - 0.5, GetHeight() - 0.5),
                                                        Ref->ImagePixelCoordinateSystem, projection);
    // The 24-bit image takes precedence; the bitmap is drawn only when it is the sole content.
    if (Ref->Image)
        canvas.ProjectionDraw(*Ref->Image, lowerLeft, upperRight, KVIMG_ImageDrawOptions_Default);
    else if (Ref->Bitmap)
        canvas.ProjectionDraw(*Ref->Bitmap, lowerLeft, upperRight);
}
