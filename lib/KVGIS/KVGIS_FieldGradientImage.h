#pragma once
// Colour-gradient images of scalar fields: a georeferenced raster image whose every pixel shows
// the field's value at the pixel's centre through a piecewise-linear map from values to colours
// and opacities. The colour points are either two automatic ones at the field's minimum and
// maximum or the user's manual points; colours are interpolated in red-green-blue,
// hue-lightness-saturation or CIELAB. An opacity below 99.99 anywhere gives a 32-bit bitmap with
// alpha, otherwise a 24-bit image. Pixels whose value is not a number keep the new image's
// content (transparent in the bitmap form). The options are a plain value stored in registry
// folders; the builder keeps nothing between calls.

#include "KVGIS_CoordinateSystem.h"
#include "KVGIS_GeoreferencedRastorImage.h"

#include "KVCG_ScalarField.h"
#include "KVR_Color.h"

#include "KV_Functor.h"
#include "KV_List.h"
#include "KV_MD4.h"
#include "KV_Point.h"
#include "KV_Rectangle.h"
#include "KV_Registry.h"

#include <cstdint>

class KVGIS_FieldGradientImageOptions {
public:
    enum ColorMappingComputationMethodType : int32_t {
        ColorMappingComputationMethod_Automatic = 0, // two points at the field's minimum and maximum
        ColorMappingComputationMethod_Unsupported = 1,
        ColorMappingComputationMethod_Manual = 2, // the manual points
    };
    enum ColorInterpolationSpaceType : int32_t {
        ColorInterpolationSpace_RGB = 0,
        ColorInterpolationSpace_HLS = 1,
        ColorInterpolationSpace_CIELAB = 2,
    };

    // One colour point; the CIELAB components are filled only by the builder for its own use.
    struct PointType {
        PointType() = default;
        PointType(double value, KVR_Color color, double opacity)
            : Value(value), Color(color), Opacity(opacity) {}
        double Value = 0;
        KVR_Color Color = KVR_Color(0, 0, 0);
        double Opacity = 100; // percent: 0 transparent, 100 opaque
        double LAB_L = 0, LAB_A = 0, LAB_B = 0;

        // Ordered by value, for the stable sort of the colour points.
        bool operator<(const PointType &other) const { return Value < other.Value; }
        // Value, colour and opacity; the CIELAB components are not compared.
        bool operator==(const PointType &other) const {
            return Value == other.Value && Color == other.Color && Opacity == other.Opacity;
        }
    };

    KVGIS_FieldGradientImageOptions();

    int32_t Resolution = 200; // pixels along the longer side of the image
    ColorMappingComputationMethodType ColorMappingComputationMethod = ColorMappingComputationMethod_Automatic;
    ColorInterpolationSpaceType ColorInterpolationSpace = ColorInterpolationSpace_HLS;
    KVR_Color AutomaticLowColor;
    KVR_Color AutomaticHighColor;
    double AutomaticLowOpacity = 100;
    double AutomaticHighOpacity = 100;
    KV_List<PointType> ManualPoints;

    bool operator==(const KVGIS_FieldGradientImageOptions &other) const;
    bool operator!=(const KVGIS_FieldGradientImageOptions &other) const { return !(*this == other); }
};

KV_Hasher &operator<<(KV_Hasher &h, const KVGIS_FieldGradientImageOptions &options);

// Into the sub-folder of the key (created, or replacing an item that is no folder).
void SetKVGIS_FieldGradientImageOptions(KV_RegistryFolder *folder, const KV_String &key,
                                        const KVGIS_FieldGradientImageOptions &options);
// The default whole when there is no such sub-folder; stored scalars fall back on the constructor's
// values, and a stored point count of 0 keeps the default's manual points. A "Resolution" below 2
// reads as 2, and no more points are read than the folder holds items.
KVGIS_FieldGradientImageOptions
GetKVGIS_FieldGradientImageOptions(const KV_RegistryFolder *folder, const KV_String &key,
                                   const KVGIS_FieldGradientImageOptions &defaultOptions);

using KVGIS_CreateFieldGradientGeoreferencedRastorImage_PointCalcFun =
    KV_Functor<void, KV_Point<double>, double &>;

// The image of the field over the area (in the field's system; a non-positive extent takes the
// field's bounding box), placed in the image's system and turned by the rotation (degrees). A
// null field gives a default-constructed image.
KVGIS_GeoreferencedRastorImage KVGIS_CreateFieldGradientGeoreferencedRastorImage(
    const KVCG_ScalarField &field, KVGIS_CoordinateSystem fieldSystem, KV_Rectangle<double> area,
    KVGIS_CoordinateSystem imageSystem, const KVGIS_FieldGradientImageOptions &options,
    double rotationInDegrees);
// The same for a point function with the given minimum and maximum value; an area without
// positive extent gives a default-constructed image. A cancel during the build returns the image
// with the rows filled so far.
KVGIS_GeoreferencedRastorImage KVGIS_CreateFieldGradientGeoreferencedRastorImage(
    KVGIS_CreateFieldGradientGeoreferencedRastorImage_PointCalcFun pointFunction, double minimumValue,
    double maximumValue, KVGIS_CoordinateSystem fieldSystem, KV_Rectangle<double> area,
    KVGIS_CoordinateSystem imageSystem, const KVGIS_FieldGradientImageOptions &options,
    double rotationInDegrees);
