#pragma once
// The map layer of a DXF drawing (type code 5): every point drawn with one symbol in the drawing
// colour, every line with one colour, width and dash pattern, every closed polyline filled with one
// colour and opacity and outlined like the lines; areas in the first draw stage, lines in the second
// and points in the third. The file is read through the DXF dataset cache, so layers (and copies of
// layer lists) on equal load options share one dataset. The options dialog belongs to the GIS user
// interface, which reaches this layer through DXFMapLayerEditOptionsCallback.

#include "KVGIS_CoordinateSystemInputToken.h"
#include "KVGIS_DXFFileDataset.h"
#include "KVGIS_MapScale.h"
#include "KVGIS_OptionsMapLayer.h"
#include "KVGIS_VectorMapLayerStyle.h"

#include "KVPIC_DashLinePattern.h"
#include "KVPIC_Symbol.h"
#include "KVR_Color.h"

#include "KV_FileName.h"
#include "KV_InitializationService.h"

// The layer's file and the system its coordinates are in, with the style it is drawn in.
struct DXFMapLayerOptions : KVGIS_VectorMapLayerStyle {
    DXFMapLayerOptions();

    KV_FileName DXFFilename;
    KVGIS_CoordinateSystemInputToken CoordinateSystemInputToken;

    bool operator==(const DXFMapLayerOptions &other) const;
    bool operator!=(const DXFMapLayerOptions &other) const { return !(*this == other); }
};

// With an empty key the options go into (and come from) the folder itself.
void SetDXFMapLayerOptions(KV_RegistryFolder *folder, const KV_String &key,
                           const DXFMapLayerOptions &options);
DXFMapLayerOptions GetDXFMapLayerOptions(const KV_RegistryFolder *folder, const KV_String &key,
                                         const DXFMapLayerOptions &defaultOptions);
KV_Hasher &operator<<(KV_Hasher &h, const DXFMapLayerOptions &options);

// Shows the options dialog and edits the options in place; throws KV_CancelCurrentOperationException
// when the user cancels. Set by the GIS user interface.
using DXFMapLayerEditOptionsCallbackType = void (*)(DXFMapLayerOptions &options);
extern DXFMapLayerEditOptionsCallbackType DXFMapLayerEditOptionsCallback;

// The coordinate system new DXF layers start with: the one last confirmed in the options
// dialog, kept in the configuration store between runs.
KVGIS_CoordinateSystemInputToken &KVGIS_DXFMapLayer_AccessDefaultProjectionCoordinateSystem();

class KVGIS_DXFMapLayerRef : public KVGIS_OptionsMapLayerRef<KVGIS_DXFMapLayerRef, DXFMapLayerOptions,
                                                             &SetDXFMapLayerOptions, &GetDXFMapLayerOptions> {
public:
    explicit KVGIS_DXFMapLayerRef(const KVGIS_MapLayerType &type) : KVGIS_OptionsMapLayerRef(type) {}
    KVGIS_DXFMapLayerRef(const KVGIS_DXFMapLayerRef &other) = default;
    ~KVGIS_DXFMapLayerRef() override = default;

    KV_String GetName() const override;
    void DisplayOptionsDialogBox() override;
    KVGIS_BBox GetBoundingBox(const KVGIS_CoordinateSystem &coordinateSystem) const override;
    void Draw(KVGIS_Canvas &canvas, KVPIC_DrawStageType stage) const override;

    // The dataset drawn now, loaded first when the options name another file or system.
    const KVGIS_DXFFileDataset &GetDataset() const;

private:
    mutable KVGIS_DXFFileDatasetHandle DatasetHandle;

    void InsureCachedDataUpToDate() const;
    void UpdateCachedData() const;
};

class KVGIS_DXFMapLayerType : public KVGIS_MapLayerType {
public:
    KV_String GetTypeName() const override { return "AutoCAD Drawing Exchange Format (DXF)"; }
    int32_t GetTypeCode() const override { return 5; }
    KVGIS_MapLayerRef *CreateNewRef() const override { return new KVGIS_DXFMapLayerRef(*this); }
};
extern KVGIS_DXFMapLayerType KVGIS_DXFMapLayerTypeInstance;

KVGIS_MapLayer KVGIS_GetDXFMapLayer();
KVGIS_MapLayer KVGIS_GetDXFMapLayer(const DXFMapLayerOptions &options);

// Registers the layer type at the first stage, loads the default coordinate system at the third
// and saves it at the eleventh.
void KVGIS_DXFMapLayer_InitializationServiceCallback(KV_InitializationService::StageType stage);
