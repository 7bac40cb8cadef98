/*
 * Draws a shapefile as a map layer out of a dataset obtained through a shared handle. Drawing and
 * bounding box requests both go through GetDataset, which compares the load options kept in the
 * handle with the layer's present options and fetches another handle only when they differ. The
 * options can be stored in a registry folder, read back, compared and hashed. A start-up callback,
 * registered while this unit's statics are initialised, makes the layer type known and keeps the
 * default coordinate system in the configuration.
 */
#include "KVGIS_ShapefileMapLayer.h"

#include "KVGIS_Canvas.h"

#include "KVPIC_Brush.h"
#include "KVPIC_SymbolStorage.h"

#include "KV_FileUtils.h"

namespace {
constexpr char SourceFile[] = "lib/KVGIS_ShapefileMapLayer";
const char *const ConfigurationTopic = "KVGIS_ShapefileMapLayer";

// The comma expression discards the result of Register and yields true, which gives the call a
// variable to initialise and so runs it during static initialisation.
const bool InitializationCallbackRegistered =
    (KV_InitializationService::Register(&KVGIS_ShapefileMapLayer_InitializationServiceCallback), true);
} // namespace

KVGIS_ShapefileMapLayerType KVGIS_ShapefileMapLayerTypeInstance;
// Null is a constant initialiser, so a start-up initialiser in another unit can set the callback
// without this definition clearing it afterwards.
ShapefileMapLayerEditOptionsCallbackType ShapefileMapLayerEditOptionsCallback = nullptr;

// The token is built on the first call, so code running during static initialisation can use it in
// whatever order the units are initialised. The options constructor copies its value, so later
// changes to the default reach only options made after them.
KVGIS_CoordinateSystemInputToken &KVGIS_ShapefileMapLayer_AccessDefaultProjectionCoordinateSystem() {
    static KVGIS_CoordinateSystemInputToken token;
    return token;
}

// --- options ---

ShapefileMapLayerOptions::ShapefileMapLayerOptions()
    : ShapefileFilename("MyShapeFile.shp"),
      CoordinateSystemInputToken(KVGIS_ShapefileMapLayer_AccessDefaultProjectionCoordinateSystem()) {}

bool ShapefileMapLayerOptions::operator==(const ShapefileMapLayerOptions &o) const {
    return ShapefileFilename == o.ShapefileFilename &&
           CoordinateSystemInputToken == o.CoordinateSystemInputToken &&
           KVGIS_VectorMapLayerStyle::operator==(o);
}

void SetShapefileMapLayerOptions(KV_RegistryFolder *folder, const KV_String &key,
                                 const ShapefileMapLayerOptions &o) {
    KV_RegistryFolder *f = key.IsEmpty() ? folder : folder->GetFolder(key);
    KV_SetFileName(f, "ShapefileFilename", o.ShapefileFilename);
    KVGIS_SetCoordinateSystemInputToken(f, "CoordinateSystemInputToken", o.CoordinateSystemInputToken,
                                        KVGIS_CoordinateSystemInputToken_SaveCurrentOptions);
    KVGIS_SetVectorMapLayerStyle(f, o);
}

ShapefileMapLayerOptions GetShapefileMapLayerOptions(const KV_RegistryFolder *folder, const KV_String &key,
                                                     const ShapefileMapLayerOptions &d) {
    const KV_RegistryFolder *f = key.IsEmpty() ? folder : folder->GetFolderIfExists(key);
    // A missing subfolder gives back the defaults as a whole; in an existing one each value falls
    // back on its own default.
    if (!f)
        return d;
    ShapefileMapLayerOptions o;
    o.ShapefileFilename = KV_GetFileName(f, "ShapefileFilename", d.ShapefileFilename);
    o.CoordinateSystemInputToken =
        KVGIS_GetCoordinateSystemInputToken(f, "CoordinateSystemInputToken", d.CoordinateSystemInputToken);
    // The cast assigns the style base alone and leaves the file name and the token read above
    // untouched.
    static_cast<KVGIS_VectorMapLayerStyle &>(o) = KVGIS_GetVectorMapLayerStyle(f, d);
    return o;
}

// Hashes the same three parts that operator== compares, so equal options hash alike. A field added
// to one has to be added to the other.
KV_Hasher &operator<<(KV_Hasher &h, const ShapefileMapLayerOptions &o) {
    h << o.ShapefileFilename << o.CoordinateSystemInputToken
      << static_cast<const KVGIS_VectorMapLayerStyle &>(o);
    return h;
}

// --- the layer ---

KV_String KVGIS_ShapefileMapLayerRef::GetName() const {
    return "Shapefile layer '" + Options.ShapefileFilename.GetFileName() + "'";
}

// Options are edited in place and nothing is reloaded here; the next GetDataset call notices a
// changed file or system.
void KVGIS_ShapefileMapLayerRef::DisplayOptionsDialogBox() {
    KVGIS_EditMapLayerOptions(ShapefileMapLayerEditOptionsCallback, Options,
                              "ShapefileMapLayerEditOptionsCallback", SourceFile);
}

// Compares the file name as the options hold it, not the resolved path, and the system the token
// yields now. A change of style alone therefore keeps the dataset. The method is const because
// drawing is; the handle it replaces is mutable.
void KVGIS_ShapefileMapLayerRef::InsureCachedDataUpToDate() const {
    if (DatasetHandle.IsNull() || DatasetHandle.GetOptions().Filename != Options.ShapefileFilename ||
        DatasetHandle.GetOptions().CoordinateSystem !=
            Options.CoordinateSystemInputToken.GetCorrespondingCoordinateSystem())
        UpdateCachedData();
}

void KVGIS_ShapefileMapLayerRef::UpdateCachedData() const {
    KVGIS_ShapefileLoadOptions load;
    load.Filename = Options.ShapefileFilename;
    load.ResolvedFilename =
        KV_FileUtils::StandardSearchForAbsolutePath(Options.ShapefileFilename, "", "", ';');
    load.CoordinateSystem = Options.CoordinateSystemInputToken.GetCorrespondingCoordinateSystem();
    load.LoadAttributeData = false;
    DatasetHandle = KVGIS_ShapefileFileDataset_GetHandle(load);
}

// The reference is reached through DatasetHandle, which a later call may replace, so fetch it
// again after the options change instead of keeping it.
const KVGIS_ShapefileFileDataset &KVGIS_ShapefileMapLayerRef::GetDataset() const {
    InsureCachedDataUpToDate();
    return DatasetHandle.GetDataset();
}

KVGIS_BBox KVGIS_ShapefileMapLayerRef::GetBoundingBox(const KVGIS_CoordinateSystem &coordinateSystem) const {
    const KVGIS_ShapefileFileDataset &dataset = GetDataset();
    const KV_Rectangle<double> box = dataset.GetBoundingBox();
    // A box with both extents zero is returned as it stands, without transformation. One with
    // width 0 and height 5 is still transformed.
    if (box.width == 0 && box.height == 0)
        return box;
    return KVGIS_TransformBoundingBox(box, dataset.GetDatasetCoordinateSystem(), coordinateSystem);
}

void KVGIS_ShapefileMapLayerRef::Draw(KVGIS_Canvas &canvas, KVPIC_DrawStageType stage) const {
    const KVGIS_ShapefileFileDataset &dataset = GetDataset();
    const KVGIS_CoordinateSystem datasetSystem = dataset.GetDatasetCoordinateSystem();
    KVGIS_DrawVectorMapLayerStage(canvas, stage, Options, dataset, datasetSystem,
                                  KVPIC_SymbolDrawOptions_Default);
}

// --- factory and start-up ---

KVGIS_MapLayer KVGIS_GetShapefileMapLayer() {
    return KVGIS_ShapefileMapLayerTypeInstance.CreateNew();
}

KVGIS_MapLayer KVGIS_GetShapefileMapLayer(const ShapefileMapLayerOptions &options) {
    return KVGIS_CreateMapLayerWithOptions<KVGIS_ShapefileMapLayerRef>(
        KVGIS_ShapefileMapLayerTypeInstance, options, "ShapefileMapLayerRef", SourceFile);
}

void KVGIS_ShapefileMapLayer_InitializationServiceCallback(KV_InitializationService::StageType stage) {
    if (stage == KV_InitializationService::Stage_InitializeDefinition)
        KVGIS_MapLayerType::Register(&KVGIS_ShapefileMapLayerTypeInstance);
    // Called at every stage, unlike the registration above; the stage is passed on so that loading
    // and saving happen at their own stages.
    KVGIS_KeepDefaultCoordinateSystemInConfiguration(
        stage, ConfigurationTopic, KVGIS_ShapefileMapLayer_AccessDefaultProjectionCoordinateSystem());
}
