#pragma once
// A whole plot as one layer of a map, the "Grid Overlay" layer type (code 1): for instance a second
// grid's contours laid over a plot as one of its background layers. The layer holds a complete
// plot whose options are its whole persistent state, stored as the plot file's keys; it draws the
// plot into the map without clearing it and edits its options in the overlay mode of the plot
// options dialog. The type registers itself at the first start-up stage.

#include "KVGIS_MapLayer.h"
#include "Lumara_Plot.h"

class Lumara_SRBGFMapLayerRef : public KVGIS_MapLayerRef {
public:
    explicit Lumara_SRBGFMapLayerRef(const KVGIS_MapLayerType &type) : KVGIS_MapLayerRef(type) {}
    Lumara_SRBGFMapLayerRef(const KVGIS_MapLayerType &type, const LumaraPlot &plot)
        : KVGIS_MapLayerRef(type), Plot(plot) {}
    ~Lumara_SRBGFMapLayerRef() override;

    KVGIS_MapLayerRef *Clone() const override;
    // "Grid " and the primary grid's file name.
    KV_String GetName() const override;
    void DisplayOptionsDialogBox() override;
    KVGIS_BBox GetBoundingBox(const KVGIS_CoordinateSystem &coordinateSystem) const override;
    void Draw(KVGIS_Canvas &canvas, KVPIC_DrawStageType stage) const override;
    // One binary registry stream of the options, nothing before or after it.
    void PutState(KV_BinaryStreamFormatter &f) const override;
    void GetState(KV_BinaryStreamParser &p) override;
    void SaveTo(KV_RegistryFolder *folder) const override;
    void LoadFrom(const KV_RegistryFolder *folder) override;
    // The options' checksum: equal options hash equally whatever the grid file holds.
    void Hash(KV_Hasher &h) const override;

    // Options equal to the plot's change nothing, so its caches stay valid.
    void ApplyNewPlotOptions(const LumaraPlotOptionsSet &options);
    const LumaraPlot &GetPlot() const { return Plot; }

private:
    LumaraPlot Plot;
};

class Lumara_SRBGFMapLayerType : public KVGIS_MapLayerType {
public:
    KV_String GetTypeName() const override { return "Grid Overlay"; }
    int32_t GetTypeCode() const override { return TypeCode; }
    KVGIS_MapLayerRef *CreateNewRef() const override;

    static constexpr int32_t TypeCode = 1;
};

extern Lumara_SRBGFMapLayerType Lumara_SRBGFMapLayerTypeInstance;

// A new "Grid Overlay" layer holding a default plot.
KVGIS_MapLayer Lumara_GetSRBGFMapLayer();
