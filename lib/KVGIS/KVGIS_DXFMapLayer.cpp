/*
 * Puts a DXF drawing on the map as a layer that draws from a shared, cached dataset. Draw and
 * GetBoundingBox both start at GetDataset, which first compares the file and coordinate system in
 * the options with those of the held handle and fetches another handle when they differ. Options
 * travel to and from registry folders through the pair of functions that the layer class takes as
 * template arguments. A callback registered during static initialisation makes the layer type
 * known and keeps the default coordinate system in the configuration.
 */
#include "KVGIS_DXFMapLayer.h"

#include "KVGIS_Canvas.h"
#include "KVGIS_CoordinateSystemReference_LongLat.h"

#include "KVPIC_Brush.h"
#include "KVPIC_SymbolStorage.h"

#include "KV_FileUtils.h"

namespace {
constexpr char SourceFile[] = "lib/KVGIS_DXFMapLayer";
const char *const ConfigurationTopic = "KVGIS_DXFMapLayer";

// The comma expression exists for its side effect: it runs Register while this unit's globals are
// being built, and true is just a value to initialise the constant with.
const bool InitializationCallbackRegistered =
    (KV_InitializationService::Register(&KVGIS_DXFMapLayer_InitializationServiceCallback), true);
} // namespace

KVGIS_DXFMapLayerType KVGIS_DXFMapLayerTypeInstance;
DXFMapLayerEditOptionsCallbackType DXFMapLayerEditOptionsCallback = nullptr;

// The token is built on the first call, so code running during static initialisation can already
// use it. The reference is writable, and a change shows up in each DXFMapLayerOptions
// default-constructed afterwards, not in existing ones.
KVGIS_CoordinateSystemInputToken &KVGIS_DXFMapLayer_AccessDefaultProjectionCoordinateSystem() {
    static KVGIS_CoordinateSystemInputToken token;
    return token;
}

// --- options ---

DXFMapLayerOptions::DXFMapLayerOptions()
    : DXFFilename("MyDXF.dxf"),
      CoordinateSystemInputToken(KVGIS_DXFMapLayer_AccessDefaultProjectionCoordinateSystem()) {}

bool DXFMapLayerOptions::operator==(const DXFMapLayerOptions &o) const {
    return DXFFilename == o.DXFFilename && CoordinateSystemInputToken == o.CoordinateSystemInputToken &&
           KVGIS_VectorMapLayerStyle::operator==(o);
}

void SetDXFMapLayerOptions(KV_RegistryFolder *folder, const KV_String &key, const DXFMapLayerOptions &o) {
    KV_RegistryFolder *f = key.IsEmpty() ? folder : folder->GetFolder(key);
    KV_SetFileName(f, "DXFFilename", o.DXFFilename);
    KVGIS_SetCoordinateSystemInputToken(f, "CoordinateSystemInputToken", o.CoordinateSystemInputToken,
                                        KVGIS_CoordinateSystemInputToken_SaveCurrentOptions);
    KVGIS_SetVectorMapLayerStyle(f, o);
}

DXFMapLayerOptions GetDXFMapLayerOptions(const KV_RegistryFolder *folder, const KV_String &key,
                                         const DXFMapLayerOptions &d) {
    // Reading asks only for an existing folder; when there is none, the whole default set d comes
    // back, style included.
    const KV_RegistryFolder *f = key.IsEmpty() ? folder : folder->GetFolderIfExists(key);
    if (!f)
        return d;
    DXFMapLayerOptions o;
    o.DXFFilename = KV_GetFileName(f, "DXFFilename", d.DXFFilename);
    o.CoordinateSystemInputToken =
        KVGIS_GetCoordinateSystemInputToken(f, "CoordinateSystemInputToken", d.CoordinateSystemInputToken);
    // The cast narrows the target to the style base, so this assignment leaves the file name and
    // token read above untouched.
    static_cast<KVGIS_VectorMapLayerStyle &>(o) = KVGIS_GetVectorMapLayerStyle(f, d);
    return o;
}

KV_Hasher &operator<<(KV_Hasher &h, const DXFMapLayerOptions &o) {
    // Hashes the same three parts that operator== compares, so equal options give equal hashes; a
    // new field belongs in both, and in the registry pair.
    h << o.DXFFilename << o.CoordinateSystemInputToken << static_cast<const KVGIS_VectorMapLayerStyle &>(o);
    return h;
}

// --- the layer ---

KV_String KVGIS_DXFMapLayerRef::GetName() const {
    return "DXF layer '" + Options.DXFFilename.GetFileName() + "'";
}

void KVGIS_DXFMapLayerRef::DisplayOptionsDialogBox() {
    KVGIS_EditMapLayerOptions(DXFMapLayerEditOptionsCallback, Options, "DXFMapLayerEditOptionsCallback",
                              SourceFile);
}

// The null test must come first, because the other two read the handle's options. Style is not
// compared, so a change of colour or width does not fetch the dataset again.
void KVGIS_DXFMapLayerRef::InsureCachedDataUpToDate() const {
    if (DatasetHandle.IsNull() || DatasetHandle.GetOptions().Filename != Options.DXFFilename ||
        DatasetHandle.GetOptions().CoordinateSystem !=
            Options.CoordinateSystemInputToken.GetCorrespondingCoordinateSystem())
        UpdateCachedData();
}

void KVGIS_DXFMapLayerRef::UpdateCachedData() const {
    const KVGIS_DXFLoadOptions load(Options.DXFFilename,
                                    Options.CoordinateSystemInputToken.GetCorrespondingCoordinateSystem());
    DatasetHandle = KVGIS_DXFFileDataset_GetHandle(load);
}

const KVGIS_DXFFileDataset &KVGIS_DXFMapLayerRef::GetDataset() const {
    InsureCachedDataUpToDate();
    return DatasetHandle.GetDataset();
}

KVGIS_BBox KVGIS_DXFMapLayerRef::GetBoundingBox(const KVGIS_CoordinateSystem &coordinateSystem) const {
    const KVGIS_DXFFileDataset &dataset = GetDataset();
    const KV_Rectangle<double> box = dataset.GetBoundingBox();
    // A box with neither width nor height is returned as it stands; one zero side, as for a level
    // line, still goes through the transformation.
    if (box.width == 0 && box.height == 0)
        return box;
    return KVGIS_TransformBoundingBox(box, KVGIS_CreateCoordinateSystem_LongLat(), coordinateSystem);
}

void KVGIS_DXFMapLayerRef::Draw(KVGIS_Canvas &canvas, KVPIC_DrawStageType stage) const {
    const KVGIS_DXFFileDataset &dataset = GetDataset();
    // A DXF dataset holds long/lat whatever system its file is in.
    const KVGIS_CoordinateSystem datasetSystem = KVGIS_CreateCoordinateSystem_LongLat();
    KVGIS_DrawVectorMapLayerStage(canvas, stage, Options, dataset, datasetSystem,
                                  KVPIC_SymbolDrawOptions_QueryCanvasForColor);
}

// --- factory and start-up ---

KVGIS_MapLayer KVGIS_GetDXFMapLayer() {
    return KVGIS_DXFMapLayerTypeInstance.CreateNew();
}

KVGIS_MapLayer KVGIS_GetDXFMapLayer(const DXFMapLayerOptions &options) {
    return KVGIS_CreateMapLayerWithOptions<KVGIS_DXFMapLayerRef>(KVGIS_DXFMapLayerTypeInstance, options,
                                                                 "DXFMapLayerRef", SourceFile);
}

void KVGIS_DXFMapLayer_InitializationServiceCallback(KV_InitializationService::StageType stage) {
    if (stage == KV_InitializationService::Stage_InitializeDefinition)
        KVGIS_MapLayerType::Register(&KVGIS_DXFMapLayerTypeInstance);
    // Runs at each stage, outside the test above, since the helper is given the stage to act on.
    KVGIS_KeepDefaultCoordinateSystemInConfiguration(
        stage, ConfigurationTopic, KVGIS_DXFMapLayer_AccessDefaultProjectionCoordinateSystem());
}
