/*
 * Lets a whole plot act as a map layer by forwarding the layer's naming, bounds, drawing, hashing
 * and storage to the plot it holds by value. Saving, loading, hashing and editing go through the
 * plot's options set, reached by a read-only accessor where nothing changes and a read-write one
 * where it does. A callback registered during static initialization later registers the single
 * type object, which creates the layers.
 */
#include "Lumara_SRBGFMapLayer.h"

#include "KV_BinaryStreamFormatter.h"
#include "KV_InitializationService.h"
#include "KV_Registry.h"
#include "KV_RegistryBinaryStream.h"
#include "KV_UID.h"
#include "Lumara_EditPlotOptions.h"

Lumara_SRBGFMapLayerType Lumara_SRBGFMapLayerTypeInstance;

namespace {
void Lumara_SRBGFMapLayer_InitializationServiceCallback(KV_InitializationService::StageType stage) {
    if (stage == KV_InitializationService::Stage_InitializeDefinition)
        KVGIS_MapLayerType::Register(&Lumara_SRBGFMapLayerTypeInstance);
}

// Globals of one source file are initialized in order of definition, so the type object above
// exists before this runs. The bool only gives the lambda something to initialize; the type itself
// waits for the definition stage.
const bool Registered = [] {
    KV_InitializationService::Register(&Lumara_SRBGFMapLayer_InitializationServiceCallback);
    return true;
}();
} // namespace

KVGIS_MapLayerRef *Lumara_SRBGFMapLayerType::CreateNewRef() const {
    return new Lumara_SRBGFMapLayerRef(*this);
}

KVGIS_MapLayer Lumara_GetSRBGFMapLayer() {
    return Lumara_SRBGFMapLayerTypeInstance.CreateNew();
}

Lumara_SRBGFMapLayerRef::~Lumara_SRBGFMapLayerRef() = default;

KVGIS_MapLayerRef *Lumara_SRBGFMapLayerRef::Clone() const {
    return new Lumara_SRBGFMapLayerRef(GetType(), Plot);
}

KV_String Lumara_SRBGFMapLayerRef::GetName() const {
    return "Grid " + Plot.AccessPlotOptionsSet_ReadOnly().GetPrimaryGridFilename().GetFileName();
}

void Lumara_SRBGFMapLayerRef::DisplayOptionsDialogBox() {
    // Editing starts from a copy; the result comes back through ApplyNewPlotOptions. That callback
    // is bound to this object, which must therefore still exist whenever it is called.
    LumaraPlotOptionsSet options = Plot.AccessPlotOptionsSet_ReadOnly();
    Lumara_EditPlotOptions::DisplayPlotOptionsDialogBox(
        options, "Grid overlay options", Lumara_EditPlotOptionsFlag_OverlayMode,
        Lumara_EditPlotOptions_ApplyCallback(this, &Lumara_SRBGFMapLayerRef::ApplyNewPlotOptions));
}

void Lumara_SRBGFMapLayerRef::ApplyNewPlotOptions(const LumaraPlotOptionsSet &options) {
    if (options != Plot.AccessPlotOptionsSet_ReadOnly())
        Plot.AccessPlotOptionsSet_ReadWrite() = options;
}

KVGIS_BBox Lumara_SRBGFMapLayerRef::GetBoundingBox(const KVGIS_CoordinateSystem &coordinateSystem) const {
    if (Plot.IsPrimaryGridNull())
        return KVGIS_BBox(0, 0, 0, 0);
    const KVGIS_BBox box = Plot.GetAreaOfInterestInSectionTreeCoordinateSystem().GetBoundingBox();
    // Only a box without extent in both directions skips the transformation and keeps its
    // coordinates; one of width 0 and height 5 is still transformed.
    if (box.width == 0 && box.height == 0)
        return box;
    return KVGIS_TransformBoundingBox(box, Plot.GetSectionTreeCoordinateSystem(), coordinateSystem);
}

void Lumara_SRBGFMapLayerRef::Draw(KVGIS_Canvas &canvas, KVPIC_DrawStageType stage) const {
    Plot.Draw(canvas, stage);
}

void Lumara_SRBGFMapLayerRef::PutState(KV_BinaryStreamFormatter &f) const {
    // Going through a temporary folder gives the stream the same keys that SaveTo writes. GetState
    // reverses these two steps, so the pair must change together.
    KV_RegistryFolder folder;
    Plot.AccessPlotOptionsSet_ReadOnly().SaveTo(&folder);
    KV_SaveRegistryFolderToBinaryStream(f, folder);
}

void Lumara_SRBGFMapLayerRef::GetState(KV_BinaryStreamParser &p) {
    KV_RegistryFolder folder;
    KV_LoadRegistryFolderFromBinaryStream(p, folder);
    Plot.AccessPlotOptionsSet_ReadWrite().LoadFrom(&folder);
}

void Lumara_SRBGFMapLayerRef::SaveTo(KV_RegistryFolder *folder) const {
    Plot.AccessPlotOptionsSet_ReadOnly().SaveTo(folder);
}

void Lumara_SRBGFMapLayerRef::LoadFrom(const KV_RegistryFolder *folder) {
    Plot.AccessPlotOptionsSet_ReadWrite().LoadFrom(folder);
}

void Lumara_SRBGFMapLayerRef::Hash(KV_Hasher &h) const {
    h << Plot.AccessPlotOptionsSet_ReadOnly().GetChecksum();
}
