/*
 * Turns a scalar function into a coloured, georeferenced raster and stores the options that steer
 * it. The build first reduces the options to a sorted colour map, then fixes the image's size and
 * placement from the area and the rotation, and last walks the pixels: each is transformed into
 * the field's system, evaluated, located in the map and coloured. Colours are converted to the
 * interpolation space once, when the map is made, and converted back for each pixel, so the map
 * and the pixel loop must be given the same space.
 */
#include "KVGIS_FieldGradientImage.h"

#include "KVGIS_CoordinateSystemReference_AffineTransformation.h"

#include "KV_Array.h"
#include "KV_Assert.h"
#include "KV_ProgressReportService.h"

#include <algorithm>
#include <cfloat>
#include <cmath>
#include <string>

namespace {
constexpr char SourceFile[] = "lib/KVGIS/KVGIS_FieldGradientImage";
// Below this opacity (percent) anywhere in the colour map the image carries an alpha channel.
constexpr double OpaqueThreshold = 99.99;
// Shared by the reader, which raises smaller stored values to it, and by the builder, which
// asserts it.
constexpr int32_t SmallestResolution = 2;
// Keeps the short side of a very long, thin area from rounding down to no pixels.
constexpr int32_t SmallestImageSide = 2;

using Options = KVGIS_FieldGradientImageOptions;
using Point = Options::PointType;

// These strings are the storage format: the writer and the reader below share them, and options
// already saved are no longer found under a key that is changed.
const char *const Key_Resolution = "Resolution";
const char *const Key_Method = "ColorMappingComputationMethod";
const char *const Key_Space = "ColorInterpolationSpace";
const char *const Key_LowColor = "AutomaticLowColor";
const char *const Key_HighColor = "AutomaticHighColor";
const char *const Key_LowOpacity = "AutomaticLowOpacity";
const char *const Key_HighOpacity = "AutomaticHighOpacity";
const char *const Key_NumPoints = "ManualPoints_Num";
const char *const KeyPrefix_Value = "ManualPoints_Z_";
const char *const KeyPrefix_Color = "ManualPoints_C_";
const char *const KeyPrefix_Opacity = "ManualPoints_Opacity_";

// Gives the key of one manual point's item: index 3 with the value prefix makes
// "ManualPoints_Z_3". Indices start at 1 in both the writer and the reader.
KV_String PointKey(const char *prefix, int32_t index) {
    return KV_String(prefix) + KV_String(std::to_string(index).c_str());
}

// The colour map: the sorted colour points with an entry below the lowest and one above the
// highest holding the end colours, so that every value falls into a segment.
struct ColorMap {
    // Values rise strictly from entry to entry, which keeps the divisor in
    // MapZValueToColorAndOpacity from being zero between two colour points.
    KV_Array<Point> Entries;
    // Chooses the image format and with it the way pixels are written: SetPixel with opacity when
    // true, direct scan-line access when false.
    bool UsesOpacity = false;
};

// Hue, lightness and saturation packed into the colour's red, green and blue bytes, so that the
// three interpolate byte by byte as red, green and blue do.
KVR_Color PackHLS(KVR_Color color) {
    // The packed result is no displayable colour until UnpackHLS has reversed it. Hue is then
    // interpolated as a plain number, so halfway between hues 10 and 250 lies 130, not a hue near
    // 0.
    const KVR_Color::HLSType hls = color.GetHLS();
    return KVR_Color(hls.Hue, hls.Luminance, hls.Saturation);
}

KVR_Color UnpackHLS(KVR_Color packed) {
    KVR_Color::HLSType hls;
    hls.Hue = packed.GetRed();
    hls.Luminance = packed.GetGreen();
    hls.Saturation = packed.GetBlue();
    KVR_Color color;
    color.SetHLS(hls);
    return color;
}

// Builds the map for one image. Points at 50 and 100 give four entries: the lower bound, 50, 100
// and the upper bound. The list must hold at least one point, which ColorPoints asserts.
ColorMap MakeColorMap(KV_List<Point> points, Options::ColorInterpolationSpaceType space) {
    KV_Sort(points);
    int32_t numPoints = 0;
    for (auto it = points.GetIterator(); it.IsValid(); it.Increment())
        ++numPoints;
    ColorMap map;
    // Room for every point plus the two end entries. Entry 0 is left free for the lower one, so
    // the points are stored from index 1 and k is the index of the last one stored.
    map.Entries = KV_Array<Point>(numPoints + 2);
    int32_t k = 0;
    for (auto it = points.GetIterator(); it.IsValid(); it.Increment()) {
        Point p = it.Value();
        // Of equal values the first in sorted order counts.
        if (k > 0 && p.Value == map.Entries[k].Value)
            continue;
        if (space == Options::ColorInterpolationSpace_CIELAB) {
            const KVR_Color::LABType lab = p.Color.GetLAB();
            p.LAB_L = lab.L;
            p.LAB_A = lab.A;
            p.LAB_B = lab.B;
        } else if (space == Options::ColorInterpolationSpace_HLS) {
            p.Color = PackHLS(p.Color);
        }
        map.Entries[++k] = p;
    }
    // Drops the places that skipped duplicates left over: values 50, 50 and 100 reserve five
    // entries, k ends at 2 and four remain. The length has to be settled before the references
    // below are taken.
    map.Entries.SetLength(k + 2, Point());
    Point &low = map.Entries[0];
    // The end colours are copied from entries already converted, so in hue-lightness-saturation
    // space they are packed like the others.
    low = Point(-DBL_MAX, map.Entries[1].Color, map.Entries[1].Opacity);
    Point &high = map.Entries[k + 1];
    high = Point(DBL_MAX, map.Entries[k].Color, map.Entries[k].Opacity);
    for (int32_t i = 0; i < map.Entries.GetLength(); ++i) {
        Point &entry = map.Entries[i];
        // Stored or user-set opacities may lie outside 0 to 100; limiting them here also keeps
        // every interpolated opacity within that range.
        entry.Opacity = std::clamp(entry.Opacity, 0.0, 100.0);
        if (entry.Opacity < OpaqueThreshold)
            map.UsesOpacity = true;
    }
    return map;
}

uint8_t InterpolateByte(uint8_t from, uint8_t to, double e) {
    // The difference is computed as int, so a falling channel works too. The fraction is cut off,
    // not rounded: from 100 to 201 at e = 0.5 gives 150.5 and so 150. With e within [0, 1] the
    // result fits a byte.
    return uint8_t(from + e * (to - from));
}

// The colour and opacity of a value that is a number; the colour is still packed in
// hue-lightness-saturation space.
void MapZValueToColorAndOpacity(double z, const ColorMap &map, Options::ColorInterpolationSpaceType space,
                                KVR_Color &color, double &opacity) {
    const KV_Array<Point> &entries = map.Entries;
    // Segment s runs from entry s to entry s + 1, so the last one starts two below the length.
    // With points at 50 and 100, the value 75 passes 50 but not 100 and stops at s = 1, where e is
    // 0.5.
    const int32_t lastSegment = entries.GetLength() - 2;
    int32_t s = 0;
    // The last segment holds everything above the highest point, infinity included.
    while (s < lastSegment && z > entries[s + 1].Value)
        ++s;
    const Point &a = entries[s];
    const Point &b = entries[s + 1];
    // Only an infinite value (or a point at the largest double) leaves [0, 1]; the end segments
    // have one colour, so the end of the segment gives it.
    double e = (z - a.Value) / (b.Value - a.Value);
    // Written as a negated comparison so that an e that is not a number, as 0 / 0 gives, also
    // becomes 0.
    if (!(e >= 0))
        e = 0;
    else if (e > 1)
        e = 1;
    if (space == Options::ColorInterpolationSpace_CIELAB) {
        KVR_Color::LABType lab;
        lab.L = a.LAB_L + e * (b.LAB_L - a.LAB_L);
        lab.A = a.LAB_A + e * (b.LAB_A - a.LAB_A);
        lab.B = a.LAB_B + e * (b.LAB_B - a.LAB_B);
        color.SetLAB(lab);
    } else {
        color = KVR_Color(InterpolateByte(a.Color.GetRed(), b.Color.GetRed(), e),
                          InterpolateByte(a.Color.GetGreen(), b.Color.GetGreen(), e),
                          InterpolateByte(a.Color.GetBlue(), b.Color.GetBlue(), e));
    }
    opacity = a.Opacity + e * (b.Opacity - a.Opacity);
}

// Supplies the map's points for the chosen method. In the automatic case a constant field gives
// two points of equal value; MakeColorMap keeps the first, so the whole image takes the low
// colour.
KV_List<Point> ColorPoints(const Options &o, double minimumValue, double maximumValue) {
    KV_List<Point> points;
    switch (o.ColorMappingComputationMethod) {
    case Options::ColorMappingComputationMethod_Manual:
        points = o.ManualPoints;
        break;
    case Options::ColorMappingComputationMethod_Automatic:
        points.AddToTail(Point(minimumValue, o.AutomaticLowColor, o.AutomaticLowOpacity));
        points.AddToTail(Point(maximumValue, o.AutomaticHighColor, o.AutomaticHighOpacity));
        break;
    default:
        KV_AssertText(false, "false", SourceFile);
        break;
    }
    KV_AssertText(!points.IsEmpty(), "NumPoints > 0", SourceFile);
    return points;
}
} // namespace

// --- options ---

KVGIS_FieldGradientImageOptions::KVGIS_FieldGradientImageOptions()
    : AutomaticLowColor(KVR_Green), AutomaticHighColor(KVR_Lime) {
    ManualPoints.AddToTail(PointType(50, KVR_Green, 100));
    ManualPoints.AddToTail(PointType(100, KVR_Lime, 100));
}

bool KVGIS_FieldGradientImageOptions::operator==(const KVGIS_FieldGradientImageOptions &o) const {
    if (Resolution != o.Resolution || ColorMappingComputationMethod != o.ColorMappingComputationMethod ||
        ColorInterpolationSpace != o.ColorInterpolationSpace || AutomaticLowColor != o.AutomaticLowColor ||
        AutomaticHighColor != o.AutomaticHighColor || AutomaticLowOpacity != o.AutomaticLowOpacity ||
        AutomaticHighOpacity != o.AutomaticHighOpacity)
        return false;
    // The lists are compared in their stored order, so the same points in another order count as
    // different options, although MakeColorMap would sort them alike.
    auto a = ManualPoints.GetIterator(), b = o.ManualPoints.GetIterator();
    for (; a.IsValid() && b.IsValid(); a.Increment(), b.Increment())
        if (!(a.Value() == b.Value()))
            return false;
    // Both iterators must have run out together; otherwise one list is merely the beginning of the
    // other.
    return !a.IsValid() && !b.IsValid();
}

// Feeds in the same fields that operator== compares. The CIELAB components stay out, as they are
// no part of a point's identity.
KV_Hasher &operator<<(KV_Hasher &h, const KVGIS_FieldGradientImageOptions &o) {
    h << o.Resolution << int32_t(o.ColorMappingComputationMethod) << int32_t(o.ColorInterpolationSpace)
      << o.AutomaticLowColor << o.AutomaticHighColor << o.AutomaticLowOpacity << o.AutomaticHighOpacity;
    for (auto it = o.ManualPoints.GetIterator(); it.IsValid(); it.Increment())
        h << it.Value().Value << it.Value().Color << it.Value().Opacity;
    return h;
}

void SetKVGIS_FieldGradientImageOptions(KV_RegistryFolder *folder, const KV_String &key,
                                        const KVGIS_FieldGradientImageOptions &o) {
    KV_RegistryFolder *f = folder->GetFolder(key);
    KV_SetInt32(f, Key_Resolution, o.Resolution);
    KV_SetInt32(f, Key_Method, o.ColorMappingComputationMethod);
    KV_SetInt32(f, Key_Space, o.ColorInterpolationSpace);
    KVR_SetColor(f, Key_LowColor, o.AutomaticLowColor);
    KVR_SetColor(f, Key_HighColor, o.AutomaticHighColor);
    KV_SetDouble(f, Key_LowOpacity, o.AutomaticLowOpacity);
    KV_SetDouble(f, Key_HighOpacity, o.AutomaticHighOpacity);
    int32_t n = 0;
    for (auto it = o.ManualPoints.GetIterator(); it.IsValid(); it.Increment())
        ++n;
    // The reader goes by this count and does not look for points numbered above it.
    KV_SetInt32(f, Key_NumPoints, n);
    int32_t i = 0;
    for (auto it = o.ManualPoints.GetIterator(); it.IsValid(); it.Increment()) {
        ++i;
        KV_SetDouble(f, PointKey(KeyPrefix_Value, i), it.Value().Value);
        KVR_SetColor(f, PointKey(KeyPrefix_Color, i), it.Value().Color);
        KV_SetDouble(f, PointKey(KeyPrefix_Opacity, i), it.Value().Opacity);
    }
}

KVGIS_FieldGradientImageOptions GetKVGIS_FieldGradientImageOptions(const KV_RegistryFolder *folder,
                                                                   const KV_String &key,
                                                                   const KVGIS_FieldGradientImageOptions &d) {
    const KV_RegistryFolder *f = folder->GetFolderIfExists(key);
    if (!f)
        return d;
    // Missing scalars are taken from a newly constructed object, not from the caller's default,
    // which serves only when the folder is absent or holds no manual points.
    const Options fresh;
    Options o;
    o.Resolution = std::max(KV_GetInt32(f, Key_Resolution, fresh.Resolution), SmallestResolution);
    o.ColorMappingComputationMethod = Options::ColorMappingComputationMethodType(
        KV_GetInt32(f, Key_Method, fresh.ColorMappingComputationMethod));
    o.ColorInterpolationSpace =
        Options::ColorInterpolationSpaceType(KV_GetInt32(f, Key_Space, fresh.ColorInterpolationSpace));
    o.AutomaticLowColor = KVR_GetColor(f, Key_LowColor, fresh.AutomaticLowColor);
    o.AutomaticHighColor = KVR_GetColor(f, Key_HighColor, fresh.AutomaticHighColor);
    o.AutomaticLowOpacity = KV_GetDouble(f, Key_LowOpacity, fresh.AutomaticLowOpacity);
    o.AutomaticHighOpacity = KV_GetDouble(f, Key_HighOpacity, fresh.AutomaticHighOpacity);
    // A damaged count cannot ask for more points than the folder has items to hold them.
    const int32_t n = std::min(KV_GetInt32(f, Key_NumPoints, 0), f->GetNumItems());
    if (n == 0) {
        o.ManualPoints = d.ManualPoints;
        return o;
    }
    // The constructor has already put two points into the list; they must go before the stored
    // ones are appended.
    o.ManualPoints = KV_List<Point>();
    for (int32_t i = 1; i <= n; ++i)
        o.ManualPoints.AddToTail(Point(KV_GetDouble(f, PointKey(KeyPrefix_Value, i), 0),
                                       KVR_GetColor(f, PointKey(KeyPrefix_Color, i), KVR_Lime),
                                       KV_GetDouble(f, PointKey(KeyPrefix_Opacity, i), 100)));
    return o;
}

// --- building ---

KVGIS_GeoreferencedRastorImage KVGIS_CreateFieldGradientGeoreferencedRastorImage(
    const KVCG_ScalarField &field, KVGIS_CoordinateSystem fieldSystem, KV_Rectangle<double> area,
    KVGIS_CoordinateSystem imageSystem, const KVGIS_FieldGradientImageOptions &options,
    double rotationInDegrees) {
    if (field.IsNullField())
        return KVGIS_GeoreferencedRastorImage();
    // The negated comparisons also catch an extent that is not a number.
    if (!(area.width > 0) || !(area.height > 0))
        area = field.GetBoundingBox();
    // The functor refers to the caller's field, which therefore has to live until the build
    // returns.
    return KVGIS_CreateFieldGradientGeoreferencedRastorImage(
        KVGIS_CreateFieldGradientGeoreferencedRastorImage_PointCalcFun(
            &field, &KVCG_ScalarField::ComputeFieldValueAtPoint),
        field.GetMinimumFieldValue(), field.GetMaximumFieldValue(), fieldSystem, area, imageSystem, options,
        rotationInDegrees);
}

KVGIS_GeoreferencedRastorImage KVGIS_CreateFieldGradientGeoreferencedRastorImage(
    KVGIS_CreateFieldGradientGeoreferencedRastorImage_PointCalcFun pointFunction, double minimumValue,
    double maximumValue, KVGIS_CoordinateSystem fieldSystem, KV_Rectangle<double> area,
    KVGIS_CoordinateSystem imageSystem, const KVGIS_FieldGradientImageOptions &options,
    double rotationInDegrees) {
    if (!(area.width > 0) || !(area.height > 0))
        return KVGIS_GeoreferencedRastorImage();
    const Options::ColorInterpolationSpaceType space = options.ColorInterpolationSpace;
    const ColorMap map = MakeColorMap(ColorPoints(options, minimumValue, maximumValue), space);

    // The image's extent is the area's bounding box in a frame turned by the rotation about the
    // area's centre.
    const KV_Point<double> centre = KVGIS_Transform(
        KV_Point<double>(area.x + area.width / 2, area.y + area.height / 2), fieldSystem, imageSystem);
    const KVPU_PhysicalUnits base = KVGIS_CoordinateSystem::GetBaseDistanceUnits();
    // The area's centre becomes the origin of this frame, which is turned against the image's
    // system by the rotation.
    const KVGIS_CoordinateSystem turned = KVGIS_CreateCoordinateSystem_AffineTransformation(
        imageSystem, centre, KV_Point<double>(0, 0), base, base, -rotationInDegrees);
    // The area can need a larger image once turned: a square of side 10 turned by 45 degrees, with
    // both systems alike, has a box of about 14.14 by 14.14.
    const KV_Rectangle<double> turnedBox =
        KVGIS_Transform(KVCG_Polygon(area), fieldSystem, turned).GetBoundingBox();
    const KV_Point<double> extent(turnedBox.width, turnedBox.height);
    // The image is placed by its corner in the image's system, so the corner found in the turned
    // frame is transformed back.
    const KV_Point<double> lowerLeft =
        KVGIS_Transform(KV_Point<double>(turnedBox.x, turnedBox.y), turned, imageSystem);

    KV_AssertText(options.Resolution >= SmallestResolution, "Options.Resolution >= 2", SourceFile);
    // One scale serves both directions, so pixels are square and the longer side gets the full
    // resolution. An extent of 1000 by 500 at resolution 200 gives 0.2 pixels per unit and 200 by
    // 100 pixels.
    const double pixelsPerUnit = options.Resolution / std::max(extent.x, extent.y);
    // Taking the ceiling after subtracting a half rounds to the nearest whole number, with halves
    // going down: 100.5 becomes 100 and 100.6 becomes 101.
    const int32_t width = std::max(SmallestImageSide, int32_t(std::ceil(extent.x * pixelsPerUnit - 0.5)));
    const int32_t height = std::max(SmallestImageSide, int32_t(std::ceil(extent.y * pixelsPerUnit - 0.5)));
    KVGIS_GeoreferencedRastorImage image(
        width, height, imageSystem, KVGIS_GeoreferencedRastorImage::GeoreferenceMethod_LowerLeftAndExtent,
        lowerLeft, extent, rotationInDegrees,
        map.UsesOpacity ? KVGIS_GeoreferencedRastorImage::AlphaChannelSupport_BitmapOnly
                        : KVGIS_GeoreferencedRastorImage::AlphaChannelSupport_ImageOnly);
    // Runs from pixel to field, so each pixel is sampled exactly once and the image has no gaps,
    // whatever the rotation or the two systems.
    const KVGIS_CoordinateSystemTransformation toField =
        KVGIS_GetTransformation(image.GetImagePixelCoordinateSystem(), fieldSystem);

    KV_ProgressReportService_Task task("Building color gradient image", height);
    for (int32_t j = 0; j < height; ++j) {
        if (task.UpdateNumStepsComplete(j))
            return image;
        KVIMG_RGB24Struct *scanLine = map.UsesOpacity ? nullptr : image.GetScanLine(j);
        for (int32_t i = 0; i < width; ++i) {
            // A point function without a value here must store a NaN; if it leaves z untouched,
            // the pixel is coloured as the value 0.
            double z = 0;
            pointFunction(toField.Transform(KV_Point<double>(i, j)), z);
            // A value that is no number has no colour: the pixel keeps what the new image holds.
            if (std::isnan(z))
                continue;
            KVR_Color color;
            double opacity = 100;
            MapZValueToColorAndOpacity(z, map, space, color, opacity);
            if (space == Options::ColorInterpolationSpace_HLS)
                color = UnpackHLS(color);
            if (map.UsesOpacity) {
                // SetPixel counts rows from the opposite edge to the scan lines and the pixel
                // coordinate system: in an image 100 rows high, j = 0 is row 99 here.
                image.SetPixel(i, height - 1 - j, color, opacity);
            } else {
                scanLine[i].Blue = color.GetBlue();
                scanLine[i].Green = color.GetGreen();
                scanLine[i].Red = color.GetRed();
            }
        }
    }
    return image;
}
