/*
 * Draws a bitmap file on a map as a layer. The options, kept in a registry folder, name the image,
 * its coordinate system and how it is placed: by two stored points or by a world file found beside
 * the image. When a bounding box or a drawing is asked for, the layer compares its options with
 * those of the cache entry it holds and takes another entry if they differ. Building an entry
 * loads the image and works out its place, and layers with equal options share it. A failed load
 * or a bad world file is reported as a warning and leaves nothing to draw.
 */
#include "KVGIS_RasterMapLayer.h"

#include "KVGIS_Canvas.h"
#include "KVGIS_CoordinateSystemReference_LongLat.h"
#include "KVGIS_CoordinateSystemReference_XY.h"
#include "KVGIS_StoredChoice.h"

#include "KVIMGIO_ImageFile.h"

#include "KV_Assert.h"
#include "KV_ErrorReport.h"
#include "KV_Exception.h"
#include "KV_FieldList.h"
#include "KV_FileUtils.h"
#include "KV_Format.h"
#include "KV_FreeFormatTextStreamParser.h"
#include "KV_UnitFactors.h"

#include <algorithm>
#include <cfloat>
#include <cmath>

namespace {
constexpr char SourceFile[] = "lib/KVGIS/KVGIS_RasterMapLayer";
const char *const ConfigurationTopic = "KVGIS_RasterMapLayer";
// Tried from left to right, and the first file that exists wins, so image.wld is taken before
// image.tfw. The same list feeds the message shown when none is found.
const char *const WorldFileExtensionList =
    "wld,wf,worldfile,twf,tifw,tiffw,tfw,bwf,bmpw,bpw,pwf,pngw,pnw,pgw,jwf,jpgw,jpegw,jpw,jgw";
// Rotation terms up to this size count as zero.
constexpr double LargestIgnoredRotationTerm = 1e-30;

// Registry keys of the current form, then of the older geographic form.
const char *const Key_ImageFilename = "ImageFilename";
// These strings are the names under which saved layers hold their values; changing one makes
// existing entries read as absent and fall back to defaults.
const char *const Key_ProjectionCoordinateSystem = "ProjectionCoordinateSystem";
const char *const Key_GeoreferenceMethod = "GeoreferenceMethod";
const char *const Key_P1 = "GeoreferenceMethod_Manual_P1";
const char *const Key_P2 = "GeoreferenceMethod_Manual_P2";
const char *const Key_OldSizeUnits = "ManualGeographicSizeUnits";
const char *const Key_OldOrigin = "ManualGeographicOrigin";
const char *const Key_OldSize = "ManualGeographicSize";
const char *const UserDefinedXYName = "User-defined XY coordinate system";

const char *const WorldFileExplanation =
    ".\n\nA world file is a simple text file consisting of 6 numbers, each on a separate line.\n\n"
    "The first number is the size of an image pixel in the X direction.\n\n"
    "The second and third numbers are rotation terms.  World file rotation is not currently supported.  "
    "Therefore, these numbers must be zero.\n\n"
    "The fourth number is the size of an image pixel in the Y direction.  This number is usually negative: "
    "see below.\n\n"
    "The fifth number is the X coordinate of the center of the upper-left image pixel.\n\n"
    "If the fourth number is negative, the sixth number is the Y coordinate of the center of the UPPER-left "
    "image pixel.  If the fourth number is positive, the sixth number is the Y coordinate of the center of "
    "the LOWER-left image pixel.";

// Metres per unit of the older form's size units.
double OldFormUnitFactor(int32_t units) {
    switch (units) {
    case 1:
        return 1000;
    case 2:
        return KV_MetersPerFoot;
    case 3:
        return 0.9144;
    case 4:
        return 1609.344;
    default:
        return 1;
    }
}

// One cache for all raster layers. As a function-local static it is built on first use, so it does
// not depend on the initialisation order of other files.
KV_CachedDataManager<RasterMapLayerOptions, CachedMapDataType> &ImageCacheManager() {
    static KV_CachedDataManager<RasterMapLayerOptions, CachedMapDataType> manager;
    return manager;
}

// The comma expression makes the registration run as a side effect of initialising this constant,
// before any explicit start-up call.
const bool InitializationCallbackRegistered =
    (KV_InitializationService::Register(&KVGIS_RasterMapLayer_InitializationServiceCallback), true);

// The fields stand in the order of the file's lines, which puts D ahead of B. A and E are the
// pixel sizes, D and B the rotation terms, C and F the centre of the first pixel.
struct WorldFileNumbers {
    double A, D, B, E, C, F;
};

WorldFileNumbers ReadWorldFileNumbers(const KV_FileName &worldFile) {
    KV_FreeFormatTextStreamParser parser(worldFile, "reading world file " + worldFile.GetFileName(), 0);
    // Takes one number per line and ignores whatever follows it on that line. The calls below must
    // stay in file order, since each one moves the parser on.
    auto next = [&parser] {
        const double v = parser.GetDouble(-DBL_MAX, DBL_MAX);
        parser.SkipRestOfLine();
        return v;
    };
    WorldFileNumbers n;
    n.A = next();
    n.D = next();
    n.B = next();
    n.E = next();
    n.C = next();
    n.F = next();
    // Written as a negated test so that a NaN is refused too: every comparison with NaN is false,
    // and a plain "greater than" would let it through.
    if (!(std::fabs(n.D) <= LargestIgnoredRotationTerm && std::fabs(n.B) <= LargestIgnoredRotationTerm))
        throw KV_Exception("World File Rotation Not Supported",
                           "The second and third terms in a world file are rotation terms.  Currently, world "
                           "file rotation is not supported, so these terms must both be zero.");
    return n;
}

// A pixel size of zero places the image on a line, and one so large that the image's extent or
// corner overflows places it nowhere: both come only from a damaged file.
void CheckPixelSizes(const WorldFileNumbers &n, int32_t imageWidthInPixels, int32_t imageHeightInPixels) {
    const auto refuse = [](const char *which, double size, const char *problem) {
        throw KV_Exception("Invalid World File",
                           KV_Format("The pixel size in {$1} is {$2}: {$3}.", which, size, problem));
    };
    if (n.A == 0)
        refuse("X (the first number)", n.A, "it must not be zero");
    if (n.E == 0)
        refuse("Y (the fourth number)", n.E, "it must not be zero");
    // At least one pixel is counted, so a pixel size that is itself infinite is still caught when
    // the image reports no width or height.
    const double width = std::fabs(n.A) * std::max(imageWidthInPixels, 1);
    const double height = std::fabs(n.E) * std::max(imageHeightInPixels, 1);
    const char *const overflow = "the image's extent is too large to be represented";
    // Both sides of C are tested, as the image may reach either way from it; an infinite or NaN C
    // fails here as well. A pixel size of 1e307 with 100 columns overflows the width. For Y this
    // also covers the shift of F by up to one image height made in
    // KVGIS_RasterMapLayer_ReadWorldFile.
    if (!std::isfinite(width) || !std::isfinite(n.C - width) || !std::isfinite(n.C + width))
        refuse("X (the first number)", n.A, overflow);
    if (!std::isfinite(height) || !std::isfinite(n.F - height) || !std::isfinite(n.F + height))
        refuse("Y (the fourth number)", n.E, overflow);
}

// An image placed where no place of the earth has its corners in its system would reach the
// transformations of every map it is drawn on.
void CheckCornersHaveAPlace(const KVGIS_WorldFilePlacement &placement, int32_t imageWidthInPixels,
                            int32_t imageHeightInPixels, const KVGIS_CoordinateSystem &system) {
    // Y grows upwards, so the rows are taken off the top edge: an upper-left corner at (0, 100)
    // with pixels of 10 and 20 by 5 pixels gives right = 200 and bottom = 50.
    const KV_Point<double> &upperLeft = placement.UpperLeftCorner;
    const double right = upperLeft.x + placement.PixelSize.x * std::max(imageWidthInPixels, 1);
    const double bottom = upperLeft.y - placement.PixelSize.y * std::max(imageHeightInPixels, 1);
    for (const KV_Point<double> corner :
         {upperLeft, KV_Point<double>(right, upperLeft.y), KV_Point<double>(right, bottom),
          KV_Point<double>(upperLeft.x, bottom)})
        if (!KVGIS_HasAPlaceOnTheEarth(corner, system))
            throw KV_Exception("Invalid World File",
                               KV_Format("The image's corner ({$1}, {$2}) lies beyond what its coordinate "
                                         "system ({$3}) holds: no place on the earth has it.",
                                         KV_FieldNumberText(corner.x), KV_FieldNumberText(corner.y),
                                         system.GetName()));
}
} // namespace

RasterMapLayerEditOptionsCallbackType RasterMapLayerEditOptionsCallback = nullptr;
KVGIS_RasterMapLayerType KVGIS_RasterMapLayerTypeInstance;

// Handed out by reference because it is both read and changed: new options copy it, and the
// initialization callback passes it on to be kept in the configuration.
KVGIS_CoordinateSystemInputToken &KVGIS_RasterMapLayer_AccessDefaultProjectionCoordinateSystem() {
    static KVGIS_CoordinateSystemInputToken token;
    return token;
}

KV_ReadOnlyIterator<KV_String> KVGIS_RasterMapLayer_GetWorldFileExtensions() {
    return KV_GetStringLineIterator(WorldFileExtensionList, ',', 0);
}

// --- options ---

RasterMapLayerOptions::RasterMapLayerOptions()
    : ImageFilename("Bitmap1.bmp"),
      ProjectionCoordinateSystem(KVGIS_RasterMapLayer_AccessDefaultProjectionCoordinateSystem()) {}

// Points are compared coordinate by coordinate, so options holding a NaN are not even equal to
// themselves; CacheKey exists for that reason. The hash below covers the same five fields, and a
// new field belongs in both, or the cache would confuse different layers.
bool RasterMapLayerOptions::operator==(const RasterMapLayerOptions &o) const {
    return ImageFilename == o.ImageFilename && ProjectionCoordinateSystem == o.ProjectionCoordinateSystem &&
           GeoreferenceMethod == o.GeoreferenceMethod &&
           GeoreferenceMethod_Manual_P1.x == o.GeoreferenceMethod_Manual_P1.x &&
           GeoreferenceMethod_Manual_P1.y == o.GeoreferenceMethod_Manual_P1.y &&
           GeoreferenceMethod_Manual_P2.x == o.GeoreferenceMethod_Manual_P2.x &&
           GeoreferenceMethod_Manual_P2.y == o.GeoreferenceMethod_Manual_P2.y;
}

KV_Hasher &operator<<(KV_Hasher &h, const RasterMapLayerOptions &o) {
    h << o.ImageFilename << o.ProjectionCoordinateSystem << int32_t(o.GeoreferenceMethod)
      << o.GeoreferenceMethod_Manual_P1 << o.GeoreferenceMethod_Manual_P2;
    return h;
}

uint32_t KV_Quick32BitHash(const RasterMapLayerOptions &options) {
    KV_Hasher h;
    h << options;
    return h.GetHash().GetLower32Bits();
}

void SetRasterMapLayerOptions(KV_RegistryFolder *folder, const KV_String &key,
                              const RasterMapLayerOptions &o) {
    KV_RegistryFolder *f = key.IsEmpty() ? folder : folder->GetFolder(key);
    // GetRasterMapLayerOptions takes a stored size unit as the mark of the older form. Left in
    // place, it would make the next read ignore the coordinate system, method and points written
    // below.
    if (f->DoesExist(Key_OldSizeUnits))
        f->Delete(Key_OldSizeUnits);
    KV_SetFileName(f, Key_ImageFilename, o.ImageFilename);
    KVGIS_SetCoordinateSystemInputToken(f, Key_ProjectionCoordinateSystem, o.ProjectionCoordinateSystem,
                                        KVGIS_CoordinateSystemInputToken_SaveCurrentOptions);
    KV_SetInt32(f, Key_GeoreferenceMethod, o.GeoreferenceMethod);
    KV_SetPoint(f, Key_P1, o.GeoreferenceMethod_Manual_P1);
    KV_SetPoint(f, Key_P2, o.GeoreferenceMethod_Manual_P2);
}

RasterMapLayerOptions GetRasterMapLayerOptions(const KV_RegistryFolder *folder, const KV_String &key,
                                               const RasterMapLayerOptions &d) {
    const KV_RegistryFolder *f = key.IsEmpty() ? folder : folder->GetFolderIfExists(key);
    if (!f)
        return d;
    RasterMapLayerOptions o = d;
    o.ImageFilename = KV_GetFileName(f, Key_ImageFilename, d.ImageFilename);
    // An absent entry reads as -1 and so selects the current form; a unit code of 0 or more
    // selects the older one. The image name is read before this split, as both forms share it.
    const int32_t oldUnits = KV_GetInt32(f, Key_OldSizeUnits, -1);
    if (oldUnits < 0) {
        o.ProjectionCoordinateSystem = KVGIS_GetCoordinateSystemInputToken(f, Key_ProjectionCoordinateSystem,
                                                                           d.ProjectionCoordinateSystem);
        // A method outside the list would reach the placement's switch when the layer is drawn.
        o.GeoreferenceMethod = RasterMapLayerOptions::GeoreferenceMethodType(KVGIS_GetStoredChoice(
            f, Key_GeoreferenceMethod, d.GeoreferenceMethod,
            RasterMapLayerOptions::GeoreferenceMethod_TwoCorners,
            RasterMapLayerOptions::GeoreferenceMethod_WorldFile,
            key.IsEmpty() ? KV_String(Key_GeoreferenceMethod) : key + "/" + Key_GeoreferenceMethod,
            "Damaged raster map layer"));
        o.GeoreferenceMethod_Manual_P1 = KV_GetPoint(f, Key_P1, d.GeoreferenceMethod_Manual_P1);
        o.GeoreferenceMethod_Manual_P2 = KV_GetPoint(f, Key_P2, d.GeoreferenceMethod_Manual_P2);
        return o;
    }
    // The older form: a geographic origin and a size in one of four units, read as a lower-left
    // corner and extent in a local X-Y system around the origin.
    const KV_Point<double> origin = KV_GetPoint(f, Key_OldOrigin, KV_Point<double>(0, 0));
    const KV_Point<double> size = KV_GetPoint(f, Key_OldSize, KV_Point<double>(0, 0));
    const double factor = OldFormUnitFactor(oldUnits);
    const KVGIS_CoordinateSystemOptions_Global global{KVGIS_Datum(KVGIS_Datum_Default)};
    const KVGIS_CoordinateSystem longLat = KVGIS_CreateCoordinateSystem_LongLat(global);
    const KVGIS_CoordinateSystemOptions_XY xy(origin, longLat, UserDefinedXYName, KV_Point<double>(0, 0),
                                              KVGIS_CoordinateSystemOptions_XY::GetMeterUnits());
    KVGIS_CoordinateSystemInputToken token;
    token.SetCoordinateSystemCode(KVGIS_CoordinateSystemCode_XY);
    token.SetOptions_XY(xy);
    token.SetOptions_Global(global);
    o.ProjectionCoordinateSystem = token;
    o.GeoreferenceMethod = RasterMapLayerOptions::GeoreferenceMethod_LowerLeftAndExtent;
    // The stored origin is geographic, so it is transformed into the new local system to become
    // the lower-left corner.
    o.GeoreferenceMethod_Manual_P1 =
        KVGIS_Transform(origin, longLat, KVGIS_CreateCoordinateSystem_XY(xy, global));
    // The extent is in metres, the unit of the local system: a size of (2, 1) with unit code 4
    // becomes (3218.688, 1609.344).
    o.GeoreferenceMethod_Manual_P2 = KV_Point<double>(size.x * factor, size.y * factor);
    return o;
}

// --- world files ---

KVGIS_WorldFilePlacement KVGIS_RasterMapLayer_ReadWorldFile(const KV_FileName &imageFilename,
                                                            int32_t imageWidthInPixels,
                                                            int32_t imageHeightInPixels,
                                                            const KVGIS_CoordinateSystem *system) {
    KV_FileName worldFile;
    bool found = false;
    // The name is rebuilt from the image's name on each pass, and the loop ends right after the
    // first hit, so worldFile still holds the name that was found.
    for (auto it = KVGIS_RasterMapLayer_GetWorldFileExtensions(); it.IsValid() && !found; it.Increment()) {
        worldFile = imageFilename;
        worldFile.SetExtension(it.Value(), KV_FileName::ReplaceExisting);
        found = KV_FileUtils::FileExists(worldFile);
    }
    if (!found) {
        KV_String tried;
        for (auto it = KVGIS_RasterMapLayer_GetWorldFileExtensions(); it.IsValid(); it.Increment())
            tried += " ." + it.Value();
        throw KV_Exception("World file not found",
                           "No world file could be found for the image file \"" +
                               imageFilename.GetAbsolutePathName() +
                               "\".\n\nThe following file name extensions were tried:\n\n" + tried);
    }
    // Reading and both checks run inside this try, so their exceptions all gain the file's name
    // and the format explanation. The same exception is then thrown on to the caller.
    try {
        const WorldFileNumbers n = ReadWorldFileNumbers(worldFile);
        CheckPixelSizes(n, imageWidthInPixels, imageHeightInPixels);
        const double width = std::fabs(n.A);
        double height = n.E;
        double f = n.F;
        // A negative E means that rows run downwards and F is already the centre of the top row.
        // With a positive E, F is the centre of the bottom row and the top one lies height - 1
        // rows above: E = 10, F = 5 and 100 rows give f = 995.
        if (n.E < 0)
            height = -n.E;
        else
            f = n.F + n.E * (imageHeightInPixels - 1);
        // Moves from the centre of the upper-left pixel to its outer corner, half a pixel left and
        // up. With f = 995 and a height of 10 the top edge is at 1000.
        const KVGIS_WorldFilePlacement placement{KV_Point<double>(n.C - width / 2, f + height / 2),
                                                 KV_Point<double>(width, height)};
        // Without a system there is nothing to test the corners against, so a caller passing null
        // gets the placement unchecked in that respect.
        if (system)
            CheckCornersHaveAPlace(placement, imageWidthInPixels, imageHeightInPixels, *system);
        return placement;
    } catch (KV_Exception &e) {
        e.AppendToDescription("This error occurred while attempting to read the world file \"" +
                              worldFile.GetAbsolutePathName() + "\"" + WorldFileExplanation);
        throw;
    }
}

// --- cached data ---

CachedMapDataType::CachedMapDataType(const RasterMapLayerOptions &options) : Options(options) {
    if (Options.ImageFilename.IsNull())
        return;
    const KV_FileName resolved =
        KV_FileUtils::StandardSearchForAbsolutePath(Options.ImageFilename, KV_String(), KV_String(), ';');
    // This small image only gives the variable a value before the try block; it is replaced by a
    // successful load, and the constructor returns early on a failed one.
    KVIMG_Image loaded(KVIMG_Size(2, 2), 24);
    try {
        loaded = KVIMGIO_LoadFromFile(resolved, 0, KVIMGIO_ImageFormatBestGuess_None);
    } catch (const KV_Exception &e) {
        KV_ReportError(e, KV_ReportErrorLevel_Warning);
        return;
    }
    const KVGIS_CoordinateSystem system =
        Options.ProjectionCoordinateSystem.GetCorrespondingCoordinateSystem();
    auto method = Options.GeoreferenceMethod;
    if (method == RasterMapLayerOptions::GeoreferenceMethod_WorldFile) {
        try {
            const KVGIS_WorldFilePlacement placement =
                KVGIS_RasterMapLayer_ReadWorldFile(resolved, loaded.GetWidth(), loaded.GetHeight(), &system);
            Image = KVGIS_GeoreferencedRastorImage(
                loaded, system, KVGIS_GeoreferencedRastorImage::GeoreferenceMethod_UpperLeftAndPixelSize,
                placement.UpperLeftCorner, placement.PixelSize, 0);
            // Set only once Image has been built, so an exception on the way leaves the flag
            // untouched and Draw passes the layer over.
            IsValid = true;
        } catch (const KV_Exception &e) {
            KV_ReportError(e, KV_ReportErrorLevel_Warning);
        }
        return;
    }
    // World files have been dealt with above, so just the methods based on two points may come
    // this far. Any other value is asserted on and then treated as two corners.
    if (method < RasterMapLayerOptions::GeoreferenceMethod_TwoCorners ||
        method > RasterMapLayerOptions::GeoreferenceMethod_UpperLeftAndPixelSize) {
        KV_AssertText(false, "false", SourceFile);
        method = RasterMapLayerOptions::GeoreferenceMethod_TwoCorners;
    }
    // The method is carried over by its number, so the enumerators of the options and of
    // KVGIS_GeoreferencedRastorImage must keep the same values. What the two points mean depends
    // on it: two corners, a corner and an extent, or a corner and a pixel size.
    Image = KVGIS_GeoreferencedRastorImage(
        loaded, system, KVGIS_GeoreferencedRastorImage::GeoreferenceMethodType(method),
        Options.GeoreferenceMethod_Manual_P1, Options.GeoreferenceMethod_Manual_P2, 0);
    IsValid = true;
}

int32_t KVGIS_RasterMapLayer_GetNumCachedImages() {
    return ImageCacheManager().GetNumEntries();
}

// --- the layer ---

KV_String KVGIS_RasterMapLayerRef::GetName() const {
    return "Bitmap layer '" + Options.ImageFilename.GetFileName() + "'";
}

void KVGIS_RasterMapLayerRef::DisplayOptionsDialogBox() {
    KVGIS_EditMapLayerOptions(RasterMapLayerEditOptionsCallback, Options, "RasterMapLayerEditOptionsCallback",
                              SourceFile);
}

bool KVGIS_RasterMapLayerRef::RequiresProjection(KVGIS_CoordinateSystem &required,
                                                 KV_Point<double> referencePoint,
                                                 const KVGIS_CoordinateSystem &referenceSystem) const {
    // The layer asks for the standard projection equivalent to its image's own system, worked out
    // around the given reference point, and so it returns true whatever the options are.
    required =
        Options.ProjectionCoordinateSystem.GetCorrespondingCoordinateSystem().GetEquivalentStandardProjection(
            referencePoint, referenceSystem);
    return true;
}

namespace {
bool IsNumber(const KV_Point<double> &p) {
    return !std::isnan(p.x) && !std::isnan(p.y);
}

// The options an image is cached under. A coordinate that is not a number equals nothing, not even
// itself, so an entry keyed by it could never be found again nor taken out of the cache when it
// is released. Such coordinates are keyed as 0: harmlessly for a world-file placement, which does
// not use the points, while a manual placement that cannot be made is keyed without its image, so
// that the layer draws nothing.
RasterMapLayerOptions CacheKey(const RasterMapLayerOptions &options) {
    if (IsNumber(options.GeoreferenceMethod_Manual_P1) && IsNumber(options.GeoreferenceMethod_Manual_P2))
        return options;
    RasterMapLayerOptions key = options;
    // Only the coordinate that is NaN changes: (NaN, 5) becomes (0, 5). Infinite values pass
    // IsNumber and are kept, since they do equal themselves.
    for (KV_Point<double> *p : {&key.GeoreferenceMethod_Manual_P1, &key.GeoreferenceMethod_Manual_P2})
        *p = KV_Point<double>(std::isnan(p->x) ? 0 : p->x, std::isnan(p->y) ? 0 : p->y);
    if (key.GeoreferenceMethod != RasterMapLayerOptions::GeoreferenceMethod_WorldFile)
        key.ImageFilename = KV_FileName("");
    return key;
}
} // namespace

// Changed options are noticed here, on the next use, and not when they are set. The comparison
// goes through CacheKey because the entry was stored under that key; comparing raw options holding
// a NaN would fetch the entry again on every call.
void KVGIS_RasterMapLayerRef::InsureCachedDataUpToDate() const {
    if (CachedDataHandle.IsNull() || CachedDataHandle.GetOptions() != CacheKey(Options))
        UpdateCachedData();
}

void KVGIS_RasterMapLayerRef::UpdateCachedData() const {
    // The new entry is taken before the old one is let go, so an image shared with equal options
    // is not freed and read again.
    KVGIS_RasterMapLayerCachedDataHandle handle = ImageCacheManager().GetHandle(CacheKey(Options));
    CachedDataHandle = handle;
}

// The reference points into the entry that CachedDataHandle holds, so it should not be kept across
// a change of options followed by another call.
const CachedMapDataType &KVGIS_RasterMapLayerRef::GetCachedData() const {
    InsureCachedDataUpToDate();
    return CachedDataHandle.GetDataset();
}

KVGIS_BBox KVGIS_RasterMapLayerRef::GetBoundingBox(const KVGIS_CoordinateSystem &coordinateSystem) const {
    return GetCachedData().Image.GetBoundingBox(coordinateSystem);
}

void KVGIS_RasterMapLayerRef::Draw(KVGIS_Canvas &canvas, KVPIC_DrawStageType stage) const {
    // The data is fetched before the stage is tested, so the first Draw call of any stage may load
    // the image. Painting itself happens in the areas stage alone.
    const CachedMapDataType &data = GetCachedData();
    if (stage != KVPIC_DrawStage_Areas || !data.IsValid)
        return;
    // Resets the canvas so that settings left by whatever was drawn before do not affect the
    // image.
    canvas.SetToDefaultGraphicsState();
    data.Image.Draw(canvas);
}

// --- factory and start-up ---

KVGIS_MapLayer KVGIS_GetRasterMapLayer() {
    return KVGIS_RasterMapLayerTypeInstance.CreateNew();
}

KVGIS_MapLayer KVGIS_GetRasterMapLayer(const RasterMapLayerOptions &options) {
    return KVGIS_CreateMapLayerWithOptions<KVGIS_RasterMapLayerRef>(KVGIS_RasterMapLayerTypeInstance, options,
                                                                    "RasterMapLayerRef", SourceFile);
}

void KVGIS_RasterMapLayer_InitializationServiceCallback(KV_InitializationService::StageType stage) {
    (void)InitializationCallbackRegistered;
    // The layer type is registered in this one stage only, whereas the configuration call below
    // runs for every stage and is told which one it is.
    if (stage == KV_InitializationService::Stage_InitializeDefinition)
        KVGIS_MapLayerType::Register(&KVGIS_RasterMapLayerTypeInstance);
    KVGIS_KeepDefaultCoordinateSystemInConfiguration(
        stage, ConfigurationTopic, KVGIS_RasterMapLayer_AccessDefaultProjectionCoordinateSystem());
}
