/*
 * Connects a CADRG chart's stored options to the shared dataset that draws it. Options are read
 * from a registry folder, turned into load options, and used by Draw to obtain a dataset handle,
 * which is replaced once the layer's options no longer match it. Changing options therefore loads
 * nothing by itself; the work waits for the next draw of a small enough view. At start-up a
 * callback registers the single layer type instance, through which new layers are created.
 */
#include "KVGIS_CADRGMapLayer.h"

#include "KVGIS_Canvas.h"
#include "KVGIS_CoordinateSystemReference_LongLat.h"
#include "KVGIS_ProjectionFamily.h"

#include <algorithm>

namespace {
constexpr char SourceFile[] = "lib/KVGIS_CADRGMapLayer";

// Registration is a side effect of initialising this constant: the comma expression calls
// Register, then yields true.
const bool InitializationCallbackRegistered =
    (KV_InitializationService::Register(&KVGIS_CADRGMapLayer_InitializationServiceCallback), true);
} // namespace

KVGIS_CADRGMapLayerType KVGIS_CADRGMapLayerTypeInstance;
// Null is a constant initialiser, applied before static constructors run, so a callback set during
// start-up is not overwritten.
CADRGMapLayerEditOptionsCallbackType CADRGMapLayerEditOptionsCallback = nullptr;

// --- options ---

CADRGMapLayerOptions::CADRGMapLayerOptions()
    : TableOfContentsFile(KVGIS_CADRGDataset::GetTableOfContentsFileName()) {}

// Compares the load options, the same test InsureCachedDataUpToDate uses to decide whether its
// handle is stale.
bool CADRGMapLayerOptions::operator==(const CADRGMapLayerOptions &o) const {
    return GetLoadOptions() == o.GetLoadOptions();
}

KVGIS_CADRGLoadOptions CADRGMapLayerOptions::GetLoadOptions() const {
    KVGIS_CADRGLoadOptions load;
    load.TableOfContentsFile = TableOfContentsFile;
    load.BrightnessAmount = BrightnessAmount;
    load.ContrastAmount = ContrastAmount;
    load.CorrectionOffsetInLongLat = CorrectionOffsetInLongLat;
    return load;
}

void SetCADRGMapLayerOptions(KV_RegistryFolder *folder, const KV_String &key, const CADRGMapLayerOptions &o) {
    KV_RegistryFolder *f = key.IsEmpty() ? folder : folder->GetFolder(key);
    KV_SetFileName(f, "TableOfContentsFile", o.TableOfContentsFile);
    KV_SetDouble(f, "BrightnessAmount", o.BrightnessAmount);
    KV_SetDouble(f, "ContrastAmount", o.ContrastAmount);
    KV_SetPoint(f, "CorrectionOffsetInLongLat", o.CorrectionOffsetInLongLat);
}

CADRGMapLayerOptions GetCADRGMapLayerOptions(const KV_RegistryFolder *folder, const KV_String &key,
                                             const CADRGMapLayerOptions &d) {
    const KV_RegistryFolder *f = key.IsEmpty() ? folder : folder->GetFolderIfExists(key);
    // A missing subfolder gives back d whole; in an existing one each value falls back to its
    // counterpart in d, not to the constructor's default.
    if (!f)
        return d;
    CADRGMapLayerOptions o;
    o.TableOfContentsFile = KV_GetFileName(f, "TableOfContentsFile", d.TableOfContentsFile);
    o.BrightnessAmount = KV_GetDouble(f, "BrightnessAmount", d.BrightnessAmount);
    o.ContrastAmount = KV_GetDouble(f, "ContrastAmount", d.ContrastAmount);
    o.CorrectionOffsetInLongLat = KV_GetPoint(f, "CorrectionOffsetInLongLat", d.CorrectionOffsetInLongLat);
    return o;
}

// Hashes the same four values that equality compares; a field hashed but not compared would let
// equal options hash differently.
KV_Hasher &operator<<(KV_Hasher &h, const CADRGMapLayerOptions &o) {
    h << o.TableOfContentsFile << o.BrightnessAmount << o.ContrastAmount << o.CorrectionOffsetInLongLat;
    return h;
}

// --- the layer ---

KV_String KVGIS_CADRGMapLayerRef::GetName() const {
    return "CADRG layer '" + Options.TableOfContentsFile.GetPath() + "'";
}

void KVGIS_CADRGMapLayerRef::DisplayOptionsDialogBox() {
    KVGIS_EditMapLayerOptions(CADRGMapLayerEditOptionsCallback, Options, "CADRGMapLayerEditOptionsCallback",
                              SourceFile);
}

bool KVGIS_CADRGMapLayerRef::RequiresProjection(KVGIS_CoordinateSystem &outputCoordinateSystem,
                                                KV_Point<double> point,
                                                const KVGIS_CoordinateSystem &pointCoordinateSystem) const {
    // The point may arrive in another system, so it is converted to WGS84 longitude and latitude
    // before it becomes the projection's centre.
    const KVGIS_CoordinateSystem longLat = KVGIS_CreateCoordinateSystem_LongLat(KVGIS_Datum_WGS84);
    const KV_Point<double> center = KVGIS_Transform(point, pointCoordinateSystem, longLat);
    const KVGIS_CoordinateSystemOptions_Equirectangular options(
        center, KV_Point<double>(0, 0), KVGIS_CoordinateSystem::GetBaseDistanceUnits());
    outputCoordinateSystem = KVGIS_CreateCoordinateSystem_Equirectangular(
        options, KVGIS_CoordinateSystemOptions_Global(KVGIS_Datum(KVGIS_Datum_WGS84)));
    return true;
}

KVGIS_BBox KVGIS_CADRGMapLayerRef::GetBoundingBox(const KVGIS_CoordinateSystem &) const {
    return KVGIS_BBox(0, 0, 0, 0);
}

void KVGIS_CADRGMapLayerRef::InsureCachedDataUpToDate() const {
    // The null test comes first, so options are requested only from a handle that has a dataset.
    if (DatasetHandle.IsNull() || DatasetHandle.GetOptions() != Options.GetLoadOptions())
        UpdateCachedData();
}

void KVGIS_CADRGMapLayerRef::UpdateCachedData() const {
    DatasetHandle = KVGIS_CADRGDataset_GetHandle(Options.GetLoadOptions());
}

void KVGIS_CADRGMapLayerRef::Draw(KVGIS_Canvas &canvas, KVPIC_DrawStageType stage) const {
    const KVGIS_BBox &view = canvas.GetRoughClippingAreaInProjectionCoords();
    // Tested before the dataset is fetched, so a wide view costs no reading. The larger side
    // decides: 600000 by 1000 is skipped, while exactly 500000 is still drawn.
    if (std::max(view.width, view.height) > MaxViewExtent)
        return;
    InsureCachedDataUpToDate();
    if (stage == KVPIC_DrawStage_Areas)
        DatasetHandle.GetDataset().Draw(canvas);
}

void KVGIS_CADRGMapLayerRef::LoadFrom(const KV_RegistryFolder *folder) {
    // The current options serve as defaults. The handle is left alone, and the next draw notices
    // any difference.
    Options = GetCADRGMapLayerOptions(folder, "", Options);
}

// --- factory and start-up ---

KVGIS_MapLayer KVGIS_GetCADRGMapLayer() {
    return KVGIS_CADRGMapLayerTypeInstance.CreateNew();
}

void KVGIS_CADRGMapLayer_InitializationServiceCallback(KV_InitializationService::StageType stage) {
    if (stage == KV_InitializationService::Stage_InitializeDefinition)
        KVGIS_MapLayerType::Register(&KVGIS_CADRGMapLayerTypeInstance);
}
