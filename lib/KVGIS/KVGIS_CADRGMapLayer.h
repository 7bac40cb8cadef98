#pragma once
// The map layer of a CADRG chart (type code 6): the chart named by its table of contents, drawn
// under a map's content in the first draw stage with a brightness and contrast change of its
// colours and an optional shift in longitude and latitude. The chart is read and drawn by the CADRG
// dataset, reached through the dataset cache, so layers with equal options share one dataset and
// its decoded frames. Nothing is read for a view more than 500 km across; the layer asks for an
// equirectangular projection centred on the view. The options dialog belongs to the GIS user
// interface, which reaches the layer through CADRGMapLayerEditOptionsCallback.

#include "KVGIS_CADRGDataset.h"
#include "KVGIS_OptionsMapLayer.h"

#include "KV_FileName.h"
#include "KV_InitializationService.h"
#include "KV_Point.h"

struct CADRGMapLayerOptions {
    CADRGMapLayerOptions();

    KV_FileName TableOfContentsFile;
    double BrightnessAmount = 30.0; // -100 to 100
    double ContrastAmount = -70.0;  // -100 to 100
    KV_Point<double> CorrectionOffsetInLongLat = KV_Point<double>(0, 0);

    bool operator==(const CADRGMapLayerOptions &other) const;
    bool operator!=(const CADRGMapLayerOptions &other) const { return !(*this == other); }
    // The dataset's load options of the same four values.
    KVGIS_CADRGLoadOptions GetLoadOptions() const;
};

// With an empty key the options go into (and come from) the folder itself.
void SetCADRGMapLayerOptions(KV_RegistryFolder *folder, const KV_String &key,
                             const CADRGMapLayerOptions &options);
CADRGMapLayerOptions GetCADRGMapLayerOptions(const KV_RegistryFolder *folder, const KV_String &key,
                                             const CADRGMapLayerOptions &defaultOptions);
// The table of contents file, the brightness, the contrast, then the offset.
KV_Hasher &operator<<(KV_Hasher &h, const CADRGMapLayerOptions &options);

// Shows the options dialog and edits the options in place; throws KV_CancelCurrentOperationException
// when the user cancels. Set by the GIS user interface.
using CADRGMapLayerEditOptionsCallbackType = void (*)(CADRGMapLayerOptions &options);
extern CADRGMapLayerEditOptionsCallbackType CADRGMapLayerEditOptionsCallback;

class KVGIS_CADRGMapLayerRef
    : public KVGIS_OptionsMapLayerRef<KVGIS_CADRGMapLayerRef, CADRGMapLayerOptions, &SetCADRGMapLayerOptions,
                                      &GetCADRGMapLayerOptions> {
public:
    // The widest view, in projection units, for which the chart is read and drawn.
    static constexpr double MaxViewExtent = 500000;

    explicit KVGIS_CADRGMapLayerRef(const KVGIS_MapLayerType &type) : KVGIS_OptionsMapLayerRef(type) {}
    KVGIS_CADRGMapLayerRef(const KVGIS_CADRGMapLayerRef &other) = default;
    ~KVGIS_CADRGMapLayerRef() override = default;

    KV_String GetName() const override;
    void DisplayOptionsDialogBox() override;
    bool RequiresProjection(KVGIS_CoordinateSystem &outputCoordinateSystem, KV_Point<double> point,
                            const KVGIS_CoordinateSystem &pointCoordinateSystem) const override;
    // Empty: the chart never widens a layer list's extent.
    KVGIS_BBox GetBoundingBox(const KVGIS_CoordinateSystem &coordinateSystem) const override;
    void Draw(KVGIS_Canvas &canvas, KVPIC_DrawStageType stage) const override;
    // Keys missing from the folder keep the layer's current options.
    void LoadFrom(const KV_RegistryFolder *folder) override;

    // The dataset handle the last draw used; empty before the first draw of a small enough view.
    const KVGIS_CADRGDatasetHandle &GetDatasetHandle() const { return DatasetHandle; }

private:
    mutable KVGIS_CADRGDatasetHandle DatasetHandle;

    void InsureCachedDataUpToDate() const;
    void UpdateCachedData() const;
};

class KVGIS_CADRGMapLayerType : public KVGIS_MapLayerType {
public:
    KV_String GetTypeName() const override { return "Compressed ARC Digitized Raster Graphics (CADRG)"; }
    int32_t GetTypeCode() const override { return 6; }
    KVGIS_MapLayerRef *CreateNewRef() const override { return new KVGIS_CADRGMapLayerRef(*this); }
};
extern KVGIS_CADRGMapLayerType KVGIS_CADRGMapLayerTypeInstance;

KVGIS_MapLayer KVGIS_GetCADRGMapLayer();

// Registers the layer type at the first stage.
void KVGIS_CADRGMapLayer_InitializationServiceCallback(KV_InitializationService::StageType stage);
