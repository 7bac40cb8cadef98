#pragma once
// The map layer of a shapefile (type code 3): every point drawn with one symbol, every line with
// one colour, width and dash pattern, every area filled with one colour and opacity and outlined
// like the lines, areas in the first draw stage, lines in the second and points in the third. The
// file is read through the shapefile dataset cache, so layers (and copies of layer lists) on equal
// load options share one dataset; attribute data is not read. The options dialog belongs to the
// GIS user interface, which reaches this layer through ShapefileMapLayerEditOptionsCallback.

#include "KVGIS_CoordinateSystemInputToken.h"
#include "KVGIS_MapScale.h"
#include "KVGIS_OptionsMapLayer.h"
#include "KVGIS_ShapefileFileDataset.h"
#include "KVGIS_VectorMapLayerStyle.h"

#include "KVPIC_DashLinePattern.h"
#include "KVPIC_Symbol.h"
#include "KVR_Color.h"

#include "KV_FileName.h"
#include "KV_InitializationService.h"

// The layer's file and the system its coordinates are in, with the style it is drawn in.
struct ShapefileMapLayerOptions : KVGIS_VectorMapLayerStyle {
    ShapefileMapLayerOptions();

    KV_FileName ShapefileFilename;
    KVGIS_CoordinateSystemInputToken CoordinateSystemInputToken;

    bool operator==(const ShapefileMapLayerOptions &other) const;
    bool operator!=(const ShapefileMapLayerOptions &other) const { return !(*this == other); }
};

// With an empty key the options go into (and come from) the folder itself.
void SetShapefileMapLayerOptions(KV_RegistryFolder *folder, const KV_String &key,
                                 const ShapefileMapLayerOptions &options);
ShapefileMapLayerOptions GetShapefileMapLayerOptions(const KV_RegistryFolder *folder, const KV_String &key,
                                                     const ShapefileMapLayerOptions &defaultOptions);
KV_Hasher &operator<<(KV_Hasher &h, const ShapefileMapLayerOptions &options);

// Shows the options dialog and edits the options in place; throws KV_CancelCurrentOperationException
// when the user cancels. Set by the GIS user interface.
using ShapefileMapLayerEditOptionsCallbackType = void (*)(ShapefileMapLayerOptions &options);
extern ShapefileMapLayerEditOptionsCallbackType ShapefileMapLayerEditOptionsCallback;

// The coordinate system new shapefile layers start with: the one last confirmed in the options
// dialog, kept in the configuration store between runs.
KVGIS_CoordinateSystemInputToken &KVGIS_ShapefileMapLayer_AccessDefaultProjectionCoordinateSystem();

class KVGIS_ShapefileMapLayerRef
    : public KVGIS_OptionsMapLayerRef<KVGIS_ShapefileMapLayerRef, ShapefileMapLayerOptions,
                                      &SetShapefileMapLayerOptions, &GetShapefileMapLayerOptions> {
public:
    explicit KVGIS_ShapefileMapLayerRef(const KVGIS_MapLayerType &type) : KVGIS_OptionsMapLayerRef(type) {}
    KVGIS_ShapefileMapLayerRef(const KVGIS_ShapefileMapLayerRef &other) = default;
    ~KVGIS_ShapefileMapLayerRef() override = default;

    KV_String GetName() const override;
    void DisplayOptionsDialogBox() override;
    KVGIS_BBox GetBoundingBox(const KVGIS_CoordinateSystem &coordinateSystem) const override;
    void Draw(KVGIS_Canvas &canvas, KVPIC_DrawStageType stage) const override;

    // The dataset drawn now, loaded first when the options name another file or system.
    const KVGIS_ShapefileFileDataset &GetDataset() const;

private:
    mutable KVGIS_ShapefileFileDatasetHandle DatasetHandle;

    void InsureCachedDataUpToDate() const;
    void UpdateCachedData() const;
};

class KVGIS_ShapefileMapLayerType : public KVGIS_MapLayerType {
public:
    KV_String GetTypeName() const override { return "xARC/INFO Shapefile (SHP)"; }
    int32_t GetTypeCode() const override { return 3; }
    KVGIS_MapLayerRef *CreateNewRef() const override { return new KVGIS_ShapefileMapLayerRef(*this); }
};
extern KVGIS_ShapefileMapLayerType KVGIS_ShapefileMapLayerTypeInstance;

KVGIS_MapLayer KVGIS_GetShapefileMapLayer();
KVGIS_MapLayer KVGIS_GetShapefileMapLayer(const ShapefileMapLayerOptions &options);

// Registers the layer type at the first stage, loads the default coordinate system at the third
// and saves it at the eleventh.
void KVGIS_ShapefileMapLayer_InitializationServiceCallback(KV_InitializationService::StageType stage);
