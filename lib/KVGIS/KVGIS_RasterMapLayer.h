#pragma once
// The map layer of one georeferenced image file (type code 4, "Georeferenced Bitmap Image"): any
// image the image front end reads, placed either by the world file beside it (.wld, .tfw, .pgw
// and the other extensions of KVGIS_RasterMapLayer_GetWorldFileExtensions) or by one of five
// manual georeferences in a chosen projection. The loaded and placed image is cached by the
// layer's options, so layers with equal options share one image and a file is read again only
// when the options change. It draws in the first draw stage only. The options dialog belongs to
// the GIS user interface, which reaches the layer through RasterMapLayerEditOptionsCallback.

#include "KVGIS_CoordinateSystemInputToken.h"
#include "KVGIS_GeoreferencedRastorImage.h"
#include "KVGIS_OptionsMapLayer.h"

#include "KV_CachedDataManager.h"
#include "KV_FileName.h"
#include "KV_InitializationService.h"
#include "KV_Iterator.h"

struct RasterMapLayerOptions {
    // Values 0 to 4 are the image's own georeference methods.
    enum GeoreferenceMethodType : int32_t {
        GeoreferenceMethod_TwoCorners = KVGIS_GeoreferencedRastorImage::GeoreferenceMethod_TwoCorners,
        GeoreferenceMethod_LowerLeftAndExtent =
            KVGIS_GeoreferencedRastorImage::GeoreferenceMethod_LowerLeftAndExtent,
        GeoreferenceMethod_LowerLeftAndPixelSize =
            KVGIS_GeoreferencedRastorImage::GeoreferenceMethod_LowerLeftAndPixelSize,
        GeoreferenceMethod_UpperLeftAndExtent =
            KVGIS_GeoreferencedRastorImage::GeoreferenceMethod_UpperLeftAndExtent,
        GeoreferenceMethod_UpperLeftAndPixelSize =
            KVGIS_GeoreferencedRastorImage::GeoreferenceMethod_UpperLeftAndPixelSize,
        // The placement comes from the image's world file.
        GeoreferenceMethod_WorldFile = 5,
    };

    RasterMapLayerOptions();

    KV_FileName ImageFilename;
    // The system of P1 and P2 and of a world file's numbers.
    KVGIS_CoordinateSystemInputToken ProjectionCoordinateSystem;
    GeoreferenceMethodType GeoreferenceMethod = GeoreferenceMethod_LowerLeftAndExtent;
    KV_Point<double> GeoreferenceMethod_Manual_P1{0, 0};
    KV_Point<double> GeoreferenceMethod_Manual_P2{0, 0};

    // The points compare exactly: a NaN coordinate never compares equal.
    bool operator==(const RasterMapLayerOptions &other) const;
    bool operator!=(const RasterMapLayerOptions &other) const { return !(*this == other); }
};

KV_Hasher &operator<<(KV_Hasher &h, const RasterMapLayerOptions &options);
uint32_t KV_Quick32BitHash(const RasterMapLayerOptions &options);

// With an empty key the options go into (and come from) the folder itself. The reader also takes
// the older form (a geographic origin and size in "ManualGeographicSizeUnits"); the writer
// removes that marker, so the folder is read in the current form from then on.
void SetRasterMapLayerOptions(KV_RegistryFolder *folder, const KV_String &key,
                              const RasterMapLayerOptions &options);
RasterMapLayerOptions GetRasterMapLayerOptions(const KV_RegistryFolder *folder, const KV_String &key,
                                               const RasterMapLayerOptions &defaultOptions);

// The 19 world-file extensions, without dots, in the order the search tries them.
KV_ReadOnlyIterator<KV_String> KVGIS_RasterMapLayer_GetWorldFileExtensions();

// The placement of an image by its world file: the upper-left outer corner and the pixel size.
struct KVGIS_WorldFilePlacement {
    KV_Point<double> UpperLeftCorner;
    KV_Point<double> PixelSize;
};
// Finds the world file beside the image (the first extension that exists) and reads it for an
// image of that many columns and rows. Raises "World file not found", the text parser's errors,
// "World File Rotation Not Supported" and "Invalid World File" (a pixel size of zero, or one so
// large that the image's extent overflows), each but the first with the explanation of the format
// appended. Given the system the image is placed in, a corner of the image that no place of the
// earth has in it (KVGIS_HasAPlaceOnTheEarth) is "Invalid World File" too.
KVGIS_WorldFilePlacement KVGIS_RasterMapLayer_ReadWorldFile(const KV_FileName &imageFilename,
                                                            int32_t imageWidthInPixels,
                                                            int32_t imageHeightInPixels,
                                                            const KVGIS_CoordinateSystem *system = nullptr);

// The projection new raster layers start with; the options dialog sets it, the configuration store
// keeps it between runs.
KVGIS_CoordinateSystemInputToken &KVGIS_RasterMapLayer_AccessDefaultProjectionCoordinateSystem();

// Shows the options dialog and edits the options in place; throws KV_CancelCurrentOperationException
// when the user cancels. Set by the GIS user interface.
using RasterMapLayerEditOptionsCallbackType = void (*)(RasterMapLayerOptions &options);
extern RasterMapLayerEditOptionsCallbackType RasterMapLayerEditOptionsCallback;

// The image of one options value, loaded and placed once by the cache. A missing or bad image or
// world file is reported as a warning when the entry is built and leaves it invalid.
struct CachedMapDataType {
    explicit CachedMapDataType(const RasterMapLayerOptions &options);

    RasterMapLayerOptions Options;
    KVGIS_GeoreferencedRastorImage Image;
    bool IsValid = false;
};

using KVGIS_RasterMapLayerCachedDataHandle = KV_CachedDataHandle<RasterMapLayerOptions, CachedMapDataType>;
// The number of distinct options whose images are loaded now.
int32_t KVGIS_RasterMapLayer_GetNumCachedImages();

class KVGIS_RasterMapLayerRef
    : public KVGIS_OptionsMapLayerRef<KVGIS_RasterMapLayerRef, RasterMapLayerOptions,
                                      &SetRasterMapLayerOptions, &GetRasterMapLayerOptions> {
public:
    explicit KVGIS_RasterMapLayerRef(const KVGIS_MapLayerType &type) : KVGIS_OptionsMapLayerRef(type) {}
    KVGIS_RasterMapLayerRef(const KVGIS_RasterMapLayerRef &other) = default;
    ~KVGIS_RasterMapLayerRef() override = default;

    KV_String GetName() const override;
    void DisplayOptionsDialogBox() override;
    // Always: the equivalent standard projection of the options' system at the point.
    bool RequiresProjection(KVGIS_CoordinateSystem &required, KV_Point<double> referencePoint,
                            const KVGIS_CoordinateSystem &referenceSystem) const override;
    KVGIS_BBox GetBoundingBox(const KVGIS_CoordinateSystem &coordinateSystem) const override;
    void Draw(KVGIS_Canvas &canvas, KVPIC_DrawStageType stage) const override;

    // The cached image of the current options, loaded first when they changed.
    const CachedMapDataType &GetCachedData() const;
    const KVGIS_RasterMapLayerCachedDataHandle &GetCachedDataHandle() const { return CachedDataHandle; }

private:
    mutable KVGIS_RasterMapLayerCachedDataHandle CachedDataHandle;

    void InsureCachedDataUpToDate() const;
    void UpdateCachedData() const;
};

class KVGIS_RasterMapLayerType : public KVGIS_MapLayerType {
public:
    KV_String GetTypeName() const override { return "Georeferenced Bitmap Image"; }
    int32_t GetTypeCode() const override { return 4; }
    KVGIS_MapLayerRef *CreateNewRef() const override { return new KVGIS_RasterMapLayerRef(*this); }
};
extern KVGIS_RasterMapLayerType KVGIS_RasterMapLayerTypeInstance;

KVGIS_MapLayer KVGIS_GetRasterMapLayer();
KVGIS_MapLayer KVGIS_GetRasterMapLayer(const RasterMapLayerOptions &options);

// Registers the layer type at the first stage, loads the default projection at the third and
// saves it at the eleventh.
void KVGIS_RasterMapLayer_InitializationServiceCallback(KV_InitializationService::StageType stage);
