/*
 * Draws a web tile background in two calls per layer, the map at the areas stage and the overlays
 * at the points stage. Each call first brings a layout state up to date: the canvas view gives a
 * zoom level and tile range, the tiles of that range are copied into one image, and the image's
 * projected box is recorded for drawing. On a canvas with persistent-picture support the state
 * outlives the call, so an unchanged view costs a few comparisons; otherwise it lives for one
 * call. Options travel between registry, hash and tile ids, and a start-up callback registers the
 * layer type and handles the global settings.
 */
#include "KVGIS_SlippyMapMapLayer.h"

#include "KVGIS_Canvas.h"
#include "KVGIS_CoordinateSystemReference_WebMercator.h"

#include "KVDM_DownloadManager.h"
#include "KVIMGIO_ImageFile.h"
#include "KVIMG_ImageTransformations.h"

#include "KV_ApplicationConfigurationRegistry.h"
#include "KV_Assert.h"
#include "KV_DeveloperTest.h"
#include "KV_Exception.h"
#include "KV_Map.h"
#include "KV_Math.h"
#include "KV_RegistryBinaryStream.h"
#include "KV_Sleep.h"
#include "KV_ToString.h"

#include <algorithm>
#include <climits>
#include <cmath>
#include <cstring>

namespace {

constexpr char SourceFile[] = "lib/KVGIS/KVGIS_SlippyMapMapLayer";
// Loading and saving both use this topic, so a new name would leave previously saved settings
// unread.
const char *const GlobalOptionsTopic = "SlippyMapGlobalOptions";

// Half the Web Mercator world's width, and the whole width, in metres.
constexpr double HalfWorldWidth = 20037508.34278924;
// Must stay exactly twice HalfWorldWidth: tile sizes come from this value and tile origins from
// the half, so a mismatch would shift the map against its tile grid.
constexpr double WorldWidth = 40075016.68557848;
// A canvas zoom level this close below a whole level draws at that level.
constexpr double ZoomLevelMargin = 0.001;
// The tile range reaches this share of the canvas area beyond each of its edges.
constexpr double TileRangeMargin = 0.05;
// Tile indices are 32-bit: 2^30 tiles per axis is the finest level that a layout can address.
constexpr int32_t FinestAddressableZoomLevel = 30;
constexpr int32_t NumPrefetchRings = 2;
// Pause between two passes over the visible tiles while a rendering without persistent-picture
// support waits for them.
const KV_ElapsedTime WaitingModePollInterval(200);
const KV_ElapsedTime RedrawDelayWhileDownloading(250);
constexpr char ResourcePrefix[] = "intres:";
// The logo is drawn a third of its pixel width wide, in millimetres.
constexpr int32_t LogoPixelsPerMillimeter = 3;

// The comma expression gives the constant a value whatever Register returns; what matters is the
// side effect, which hooks the callback in during static initialization.
const bool InitializationCallbackRegistered =
    (KV_InitializationService::Register(&KVGIS_SlippyMapMapLayer_InitializationServiceCallback), true);

} // namespace

const KV_UID KVGIS_SlippyMapPersistentPictureStateKey(0x5C1A7E11, 0x9B1D4A2E, 0x7E3F0C55, 0x2A61D0B7);

// Registered by address and handed to each layer created here, so it has to exist for the whole
// run of the program.
KVGIS_SlippyMapMapLayerType KVGIS_SlippyMapMapLayerTypeInstance;
bool KVGIS_SlippyMapMapLayer_ConstrainToIntegerZoomLevels = true;
bool KVGIS_SlippyMapMapLayer_ShowDebugData = false;
KV_String KVGIS_SlippyMapMapLayer_DefaultTileServiceHost = "server.arcgisonline.com";
SlippyMapMapLayerEditOptionsCallbackType SlippyMapMapLayerEditOptionsCallback = nullptr;

namespace {
// Declared ahead of its definition because the options constructor below calls it.
void ApplyDevelopmentModePreset(KVGIS_SlippyMapMapLayerOptions &o);
} // namespace

KV_String KVGIS_SlippyMapMapLayer_GetTileAddressingSchemeName(int32_t scheme) {
    switch (scheme) {
    case KVGIS_SlippyMapMapLayer_TileAddressingScheme_ZoomXY:
        return "Zoom/X/Y";
    case KVGIS_SlippyMapMapLayer_TileAddressingScheme_ZoomYX:
        return "Zoom/Y/X";
    default:
        // Reached for a value outside the two schemes above; the empty string is the result if the
        // assertion returns.
        KV_AssertText(false, "false", SourceFile);
        return KV_String();
    }
}

// --- options ---

KVGIS_SlippyMapMapLayerOptions::KVGIS_SlippyMapMapLayerOptions()
    : Name(GetDefaultOptionsName()), TileURLSuffix(".png"),
      TileAddressingScheme(KVGIS_SlippyMapMapLayer_TileAddressingScheme_ZoomXY), MinZoomLevel(0),
      MaxZoomLevel(18), LuminanceDelta(0), SaturationDelta(0) {
    // Runs after the member initializers, so the preset overwrites the plain defaults. The zoom
    // range 0 to 18 and the zero deltas are not part of the preset and remain.
    if (KV_InDevelopmentMode())
        ApplyDevelopmentModePreset(*this);
}

// Starts from default options because the preset does not set every field. In development mode the
// constructor has already applied it, and applying it again gives the same result.
KVGIS_SlippyMapMapLayerOptions KVGIS_SlippyMapMapLayer_GetDevelopmentModePreset() {
    KVGIS_SlippyMapMapLayerOptions o;
    ApplyDevelopmentModePreset(o);
    return o;
}

namespace {
void ApplyDevelopmentModePreset(KVGIS_SlippyMapMapLayerOptions &o) {
    o.Name = "ESRI Road Map (with terrain)";
    // The host is read at the moment of the call, so a changed global setting affects options made
    // afterwards and not those that already hold a prefix.
    o.TileURLPrefix = KVGIS_SlippyMapMapLayer_DefaultTileServiceHost +
                      "/ArcGIS/rest/services/World_Street_Map/MapServer/tile";
    o.TileURLSuffix = ".jpg";
    o.TileAddressingScheme = KVGIS_SlippyMapMapLayer_TileAddressingScheme_ZoomYX;
    o.AttributionText =
        KV_String("Sources: Esri, HERE, DeLorme, USGS, Intermap, increment P Corp., NRCAN, "
                  "Esri Japan, METI, Esri China\n(Hong Kong), Esri (Thailand), MapmyIndia, ") +
        "\xA9" + " OpenStreetMap contributors, and the GIS User Community";
    o.AttributionLogo = "intres:KVGIS_ESRI_Logo";
}
} // namespace

KV_String KVGIS_SlippyMapMapLayerOptions::GetDefaultOptionsName() {
    // A single space rather than an empty string, so code that looks for unnamed options has to
    // test for both, as GetName does.
    return " ";
}

// Covers the same fields as the hash operator and the registry functions below. A new option has
// to be added to all of them, or a change to it would go unnoticed or be lost on saving.
bool KVGIS_SlippyMapMapLayerOptions::operator==(const KVGIS_SlippyMapMapLayerOptions &o) const {
    return Name == o.Name && TileURLPrefix == o.TileURLPrefix && TileURLSuffix == o.TileURLSuffix &&
           TileAddressingScheme == o.TileAddressingScheme && MinZoomLevel == o.MinZoomLevel &&
           MaxZoomLevel == o.MaxZoomLevel && AttributionText == o.AttributionText &&
           AttributionLogo == o.AttributionLogo && LuminanceDelta == o.LuminanceDelta &&
           SaturationDelta == o.SaturationDelta;
}

// The layout code detects changed options through this hash alone. A field left out here would let
// a canvas keep showing the image made with the old value.
KV_Hasher &operator<<(KV_Hasher &h, const KVGIS_SlippyMapMapLayerOptions &o) {
    h << o.Name << o.TileURLPrefix << o.TileURLSuffix;
    // The list makes each number go in as an int32_t, which keeps the hashed width fixed.
    for (int32_t n :
         {o.TileAddressingScheme, o.MinZoomLevel, o.MaxZoomLevel, o.LuminanceDelta, o.SaturationDelta})
        h << n;
    h << o.AttributionText << o.AttributionLogo;
    return h;
}

// Keeps the low 32 bits of the full hash. Equal options give equal results, but different options
// can collide, so a match here does not prove equality.
uint32_t KV_Quick32BitHash(const KVGIS_SlippyMapMapLayerOptions &options) {
    KV_Hasher h;
    h << options;
    return h.GetHash().GetLower32Bits();
}

void KVGIS_SetSlippyMapMapLayerOptions(KV_RegistryFolder *folder, const KV_String &name,
                                       const KVGIS_SlippyMapMapLayerOptions &o) {
    // GetFolder is used for writing, where the reading function uses GetFolderIfExists and so can
    // tell that nothing was stored under that name.
    KV_RegistryFolder *f = name.IsEmpty() ? folder : folder->GetFolder(name);
    KV_SetString(f, "Name", o.Name);
    KV_SetString(f, "TileURLPrefix", o.TileURLPrefix);
    KV_SetString(f, "TileURLSuffix", o.TileURLSuffix);
    KV_SetInt32(f, "TileAddressingScheme", o.TileAddressingScheme);
    KV_SetInt32(f, "LuminanceDelta", o.LuminanceDelta);
    KV_SetInt32(f, "SaturationDelta", o.SaturationDelta);
    KV_SetInt32(f, "MinZoomLevel", o.MinZoomLevel);
    KV_SetInt32(f, "MaxZoomLevel", o.MaxZoomLevel);
    KV_SetString(f, "AttributionText", o.AttributionText);
    KV_SetString(f, "AttributionLogo", o.AttributionLogo);
}

KVGIS_SlippyMapMapLayerOptions KVGIS_GetSlippyMapMapLayerOptions(const KV_RegistryFolder *folder,
                                                                 const KV_String &name,
                                                                 const KVGIS_SlippyMapMapLayerOptions &d) {
    const KV_RegistryFolder *f = name.IsEmpty() ? folder : folder->GetFolderIfExists(name);
    if (!f)
        return d;
    // Each value falls back to its own default, so a folder that lacks some entries, for instance
    // one written before an option was added, still gives complete options.
    KVGIS_SlippyMapMapLayerOptions o = d;
    o.Name = KV_GetString(f, "Name", d.Name);
    o.TileURLPrefix = KV_GetString(f, "TileURLPrefix", d.TileURLPrefix);
    o.TileURLSuffix = KV_GetString(f, "TileURLSuffix", d.TileURLSuffix);
    o.TileAddressingScheme = KV_GetInt32(f, "TileAddressingScheme", d.TileAddressingScheme);
    o.LuminanceDelta = KV_GetInt32(f, "LuminanceDelta", d.LuminanceDelta);
    o.SaturationDelta = KV_GetInt32(f, "SaturationDelta", d.SaturationDelta);
    o.MinZoomLevel = KV_GetInt32(f, "MinZoomLevel", d.MinZoomLevel);
    o.MaxZoomLevel = KV_GetInt32(f, "MaxZoomLevel", d.MaxZoomLevel);
    o.AttributionText = KV_GetString(f, "AttributionText", d.AttributionText);
    o.AttributionLogo = KV_GetString(f, "AttributionLogo", d.AttributionLogo);
    return o;
}

// --- drawing ---

int32_t KVGIS_SlippyMapMapLayer_GetIntegerZoomLevel(double canvasZoomLevel,
                                                    const KVGIS_SlippyMapMapLayerOptions &options) {
    // Kept in floating point until the range is known, so that no conversion can overflow.
    if (!std::isfinite(canvasZoomLevel))
        return KVGIS_SlippyMapPersistentPictureStateBase::NoLayout;
    // With the margin, 11.9995 becomes 12.0005 and draws at 12, while 11.95 draws at 11. Without
    // it, rounding noise just below a whole level would pick tiles of half the resolution and
    // enlarge them.
    double z = std::floor(canvasZoomLevel + ZoomLevelMargin);
    // Two separate steps rather than std::clamp, whose result is undefined when the minimum
    // exceeds the maximum. With a minimum of 5 and a maximum of 3, level 4.2 becomes 3 and then 5.
    z = std::min(z, double(options.MaxZoomLevel));
    z = std::max(z, double(options.MinZoomLevel));
    // The options' range is not checked elsewhere in this function, so a minimum of 31 or a
    // maximum of -1 is caught here, before the shift by the zoom level in ComputeTileRange.
    if (z < 0 || z > FinestAddressableZoomLevel)
        return KVGIS_SlippyMapPersistentPictureStateBase::NoLayout;
    return static_cast<int32_t>(z);
}

namespace {

using StateType = KVGIS_SlippyMapPersistentPictureStateBase;

// The state on a canvas with persistent-picture support, made on the first draw there.
StateType *FindOrMakeState(KVPIC_Canvas_PersistentPictureSupport &support) {
    // Held by a counted pointer that is also stored in the support, so the raw pointer returned
    // stays valid after this local is gone, as long as the support keeps its entry.
    KV_CountedPtr<KVPIC_Canvas_PersistentPictureStateBase> found;
    if (!support.States.GetValue(KVGIS_SlippyMapPersistentPictureStateKey, found)) {
        found = KV_CountedPtr<KVPIC_Canvas_PersistentPictureStateBase>(new StateType);
        support.States.AddNew(KVGIS_SlippyMapPersistentPictureStateKey, found);
    }
    auto *state = dynamic_cast<StateType *>(found.Get());
    KV_AssertText(state, "PersistentPictureState", SourceFile);
    return state;
}

// Inclusive tile bounds at one zoom level. StoredRange fills the members by position, so their
// order here must match its initializer list. The default value stands for "no layout" and
// compares equal to a fresh state.
struct TileRangeType {
    int32_t ZoomLevel = StateType::NoLayout;
    int32_t X1 = StateType::NoLayout, X2 = StateType::NoLayout;
    int32_t Y1 = StateType::NoLayout, Y2 = StateType::NoLayout;
    bool operator==(const TileRangeType &) const = default;
    bool IsUsable() const { return ZoomLevel != StateType::NoLayout; }
};

// The tile index of a coordinate counted in tiles, truncated toward zero and kept on the map.
int32_t ClampedTileIndex(double tiles, int32_t numTiles) {
    // Clamping comes before the conversion, so huge or infinite values cannot overflow the
    // integer. With 8 tiles, 9.7 gives 7 and -0.4 gives 0. A NaN would pass through the clamp, so
    // the caller has to rule it out first.
    return static_cast<int32_t>(std::clamp(std::trunc(tiles), 0.0, double(numTiles - 1)));
}

// The integer zoom level and the tiles that cover the canvas area with its margin; no usable
// range for a view the tile scheme cannot address, for which no tiles are drawn.
TileRangeType ComputeTileRange(const KVGIS_Canvas &canvas, const KVGIS_SlippyMapMapLayerOptions &options,
                               double realZoomLevel) {
    TileRangeType range;
    const int32_t zoom = KVGIS_SlippyMapMapLayer_GetIntegerZoomLevel(realZoomLevel, options);
    if (zoom == StateType::NoLayout)
        return range;
    // The zoom level is at most 30 here, so the shift yields at most 2^30 and fits into 32 bits.
    const int32_t numTiles = int32_t(1) << zoom;
    const double tileSize = WorldWidth / numTiles;
    KVPIC_BBox area = canvas.GetCanvasBoundingBoxInCanvasCoords();
    const double dx = area.width * TileRangeMargin, dy = area.height * TileRangeMargin;
    // An area 200 wide grows by 10 on either side to 220. The extra strip lets small pans stay
    // within the same tile range and reuse the image.
    area = KVPIC_BBox(area.x - dx, area.y - dy, area.width + 2 * dx, area.height + 2 * dy);
    // Canvas y grows upward, so the upper edge is y plus height.
    const KVGIS_Point upperLeft = canvas.CanvasToProjection(KVGIS_Point(area.x, area.y + area.height));
    const KVGIS_Point lowerRight = canvas.CanvasToProjection(KVGIS_Point(area.x + area.width, area.y));
    // Returns with the zoom level still unset, which marks the range unusable. Infinite corners
    // are let through because the clamping handles them.
    for (double v : {upperLeft.x, upperLeft.y, lowerRight.x, lowerRight.y})
        if (std::isnan(v))
            return range;
    // Set only after the checks above, because the zoom level alone decides whether a range is
    // usable.
    range.ZoomLevel = zoom;
    // Columns count eastward from the left edge of the world. At zoom 2 a tile is about 10,018,754
    // m wide, so x = 0 gives 2.0 and column 2. A view entirely off the map clamps to an edge tile,
    // so the range is never empty.
    range.X1 = ClampedTileIndex((upperLeft.x + HalfWorldWidth) / tileSize, numTiles);
    range.X2 = ClampedTileIndex((lowerRight.x + HalfWorldWidth) / tileSize, numTiles);
    // Rows count southward from the top edge, hence the subtraction. At zoom 2, y = 15,000,000
    // gives about 0.5 and row 0.
    range.Y1 = ClampedTileIndex((HalfWorldWidth - upperLeft.y) / tileSize, numTiles);
    range.Y2 = ClampedTileIndex((HalfWorldWidth - lowerRight.y) / tileSize, numTiles);
    KV_AssertText(range.X1 <= range.X2, "CurrentTileXIndex1 <= CurrentTileXIndex2", SourceFile);
    KV_AssertText(range.Y1 <= range.Y2, "CurrentTileYIndex1 <= CurrentTileYIndex2", SourceFile);
    // If the assertions return, the swaps still leave the first index no greater than the second,
    // which the tile loops and the image size depend on.
    if (range.X1 > range.X2)
        std::swap(range.X1, range.X2);
    if (range.Y1 > range.Y2)
        std::swap(range.Y1, range.Y2);
    return range;
}

TileRangeType StoredRange(const StateType &state) {
    return {state.ZoomLevel, state.CurrentTileXIndex1, state.CurrentTileXIndex2, state.CurrentTileYIndex1,
            state.CurrentTileYIndex2};
}

// Counterpart of StoredRange. Storing an unusable range writes NoLayout into all five fields, so a
// later usable range compares as different and forces a new layout.
void StoreRange(StateType &state, const TileRangeType &range) {
    state.ZoomLevel = range.ZoomLevel;
    state.CurrentTileXIndex1 = range.X1;
    state.CurrentTileXIndex2 = range.X2;
    state.CurrentTileYIndex1 = range.Y1;
    state.CurrentTileYIndex2 = range.Y2;
}

// Holds just what affects a tile's pixels. The name, attribution and zoom limits stay out, so
// layers that differ in those alone ask for the same tiles. Callers fill in the position with At.
KVGIS_SlippyMapTileIdType TileIdOf(const KVGIS_SlippyMapMapLayerOptions &options, int32_t zoom) {
    KVGIS_SlippyMapTileIdType id;
    id.TileURLPrefix = options.TileURLPrefix;
    id.TileURLSuffix = options.TileURLSuffix;
    id.TileAddressingScheme = options.TileAddressingScheme;
    id.LuminanceDelta = options.LuminanceDelta;
    id.SaturationDelta = options.SaturationDelta;
    id.ZoomLevel = zoom;
    return id;
}

// Copies every visible tile into the map image, one row copy per pixel row; notes whether any of
// them is still downloading.
void FillMapImage(StateType &state, const KVGIS_SlippyMapMapLayerOptions &options, const void *requester) {
    constexpr int32_t tileSize = KVGIS_SlippyMapTileSize_Pixels;
    constexpr size_t rowBytes = 3 * tileSize;
    // Reset for each pass and then gathered over all tiles. One tile still downloading is enough
    // to make the next draw fill the image again.
    state.DownloadingVisible = false;
    const KVGIS_SlippyMapTileIdType base = TileIdOf(options, state.ZoomLevel);
    KVIMG_Image tile(KVIMG_Size(tileSize, tileSize), 24);
    for (int32_t y = state.CurrentTileYIndex1; y <= state.CurrentTileYIndex2; ++y)
        for (int32_t x = state.CurrentTileXIndex1; x <= state.CurrentTileXIndex2; ++x) {
            const KVGIS_SlippyMapTileStateType tileState =
                KVGIS_GetSlippyMapTile(base.At(state.ZoomLevel, x, y), tile, requester);
            state.DownloadingVisible |= tileState == KVGIS_SlippyMapTileState_Downloading;
            KV_AssertText(tile.GetWidth() == tileSize,
                          "TileImage.GetWidth() == KVGIS_SlippyMapTileSize_Pixels", SourceFile);
            KV_AssertText(tile.GetHeight() == tileSize,
                          "TileImage.GetHeight() == KVGIS_SlippyMapTileSize_Pixels", SourceFile);
            // The copy below assumes exact tile dimensions; another size would read or write
            // outside the scan lines. The skipped tile's place keeps the pixels it had.
            if (tile.GetWidth() != tileSize || tile.GetHeight() != tileSize)
                continue;
            const KVIMG_Image tile24 = KVIMG_Insure24Bits(tile);
            // Byte offset within a scan line, at 768 bytes per tile row: the third column of the
            // range starts at byte 1536.
            const size_t column = size_t(x - state.CurrentTileXIndex1) * rowBytes;
            const int32_t firstRow = (state.CurrentTileYIndex2 - y) * tileSize;
            for (int32_t j = 0; j < tileSize; ++j)
                std::memcpy(state.MapImage.Get24BPPScanLine_ReadWrite(firstRow + j) + column,
                            tile24.Get24BPPScanLine_ReadOnly(j), rowBytes);
        }
}

// The two rings of tiles around the visible range, skipping positions off the map.
void PrefetchRings(const StateType &state, const KVGIS_SlippyMapMapLayerOptions &options,
                   const void *requester) {
    const int32_t z = state.ZoomLevel;
    const int32_t numTiles = int32_t(1) << z;
    const KVGIS_SlippyMapTileIdType base = TileIdOf(options, z);
    const auto queue = [&](int32_t x, int32_t y) {
        // The map does not wrap around: positions beyond its edges are dropped, not taken from the
        // opposite side.
        if (x >= 0 && x < numTiles && y >= 0 && y < numTiles)
            KVGIS_QueueTileDownload(base.At(z, x, y), requester);
    };
    const int32_t x1 = state.CurrentTileXIndex1, x2 = state.CurrentTileXIndex2;
    const int32_t y1 = state.CurrentTileYIndex1, y2 = state.CurrentTileYIndex2;
    // The nearer ring is queued first. Around a single visible tile the first ring has 8 tiles and
    // the second 16.
    for (int32_t i = 1; i <= NumPrefetchRings; ++i) {
        // The side columns include the corners, so the rows below run one tile shorter at each end
        // and no tile is queued twice. For tile (4,4) and ring 1, this loop queues columns 3 and 5
        // for rows 3 to 5, and the next one column 4 for rows 3 and 5.
        for (int32_t j = y1 - i; j <= y2 + i; ++j) {
            queue(x1 - i, j);
            queue(x2 + i, j);
        }
        for (int32_t c = x1 - i + 1; c <= x2 + i - 1; ++c) {
            queue(c, y1 - i);
            queue(c, y2 + i);
        }
    }
}

// Fills the map image; without persistent-picture support it waits, polling the download manager,
// until no visible tile is downloading any more.
void FillMapImageWaitingIfAsked(StateType &state, const KVGIS_SlippyMapMapLayerOptions &options,
                                const void *requester, bool waitingMode) {
    bool pollingModeEntered = false;
    try {
        for (;;) {
            // The first pass comes before any sleep, so a rendering whose tiles are all at hand
            // finishes without waiting or entering polling mode.
            FillMapImage(state, options, requester);
            if (!waitingMode || !state.DownloadingVisible)
                break;
            KV_Sleep(WaitingModePollInterval);
            // Entered at most once per call, on the first wait. The flag pairs it with one exit on
            // both the normal and the exception path; otherwise the download manager would stay in
            // polling mode after this rendering.
            if (!pollingModeEntered) {
                KVDM_DownloadManager::EnterPollingMode();
                pollingModeEntered = true;
            }
            KVDM_DownloadManager::PollingUpdate();
        }
    } catch (...) {
        if (pollingModeEntered)
            KVDM_DownloadManager::ExitPollingMode();
        throw;
    }
    if (pollingModeEntered)
        KVDM_DownloadManager::ExitPollingMode();
}

// Lays the map out anew when the view, the options or an unfinished download call for it.
void InsureMapLayoutUpToDate(KVGIS_Canvas &canvas, const KVGIS_SlippyMapMapLayerOptions &options,
                             StateType &state, KVPIC_Canvas_PersistentPictureSupport *support) {
    const KVPIC_BBox area = canvas.GetCanvasBoundingBoxInCanvasCoords();
    const double scaleRatio = canvas.GetScale().GetScaleRatio();
    const KV_Rectangle<double> visible =
        canvas.GetPictureCanvas().GetCanvasToUserTransformation().TransformBoundingBox(area);
    KV_Hasher hasher;
    hasher << options;
    const KV_UID optionsHash = hasher.GetHash();

    // The state may have been left by another layer on the same canvas, so this also tells whether
    // the image belongs to the current options.
    const bool optionsChanged = optionsHash != state.OptionsHash;
    // Exact comparison of doubles is intended: an unchanged view produces the same values again. A
    // download still pending skips this exit, so that each redraw picks up tiles that have
    // arrived.
    if (!optionsChanged && scaleRatio == state.ScaleRatio && visible.x == state.VisibleBBox.x &&
        visible.y == state.VisibleBBox.y && visible.width == state.VisibleBBox.width &&
        visible.height == state.VisibleBBox.height && !state.DownloadingVisible)
        return;
    state.OptionsHash = optionsHash;
    state.ScaleRatio = scaleRatio;
    state.VisibleBBox = visible;

    state.RealZoomLevel = canvas.GetZoomLevel();
    const TileRangeType range = ComputeTileRange(canvas, options, state.RealZoomLevel);
    if (!range.IsUsable()) {
        StoreRange(state, range);
        // A flag left over from the previous layout would keep asking for redraws although there
        // is nothing to download.
        state.DownloadingVisible = false;
        return;
    }
    // The view moved but still needs the same tiles. The image and its box are in projected
    // coordinates, so drawing alone puts them in the new place.
    if (range == StoredRange(state) && !state.DownloadingVisible && !optionsChanged)
        return;
    const bool waitingMode = support == nullptr;
    // Has to run before the new range is stored, since it compares with the old one. The support
    // doubles as the requester under which this canvas's tiles are queued.
    if (!waitingMode && !(range == StoredRange(state)))
        KVGIS_SlippyMapTile_CancelDownloadsOutsideAreaAndZoomLevel(range.ZoomLevel, range.X1, range.X2,
                                                                   range.Y1, range.Y2, support);
    StoreRange(state, range);
    ++state.LayoutCount;
    // Computed in 64 bits because 2^30 tiles of 256 pixels come to 2^38, far beyond a 32-bit
    // integer.
    const int64_t width = int64_t(range.X2 - range.X1 + 1) * KVGIS_SlippyMapTileSize_Pixels;
    const int64_t height = int64_t(range.Y2 - range.Y1 + 1) * KVGIS_SlippyMapTileSize_Pixels;
    KV_AssertText(width >= KVGIS_SlippyMapTileSize_Pixels, "MapImageSize.X >= KVGIS_SlippyMapTileSize_Pixels",
                  SourceFile);
    KV_AssertText(height >= KVGIS_SlippyMapTileSize_Pixels,
                  "MapImageSize.Y >= KVGIS_SlippyMapTileSize_Pixels", SourceFile);
    // The image size takes 32-bit numbers. A row of 8,388,607 tiles is 2,147,483,392 pixels and
    // passes; one more tile gives 2^31 and throws.
    if (width > INT32_MAX || height > INT32_MAX)
        throw KV_Exception("Map Too Large", "The web map of this view would need an image of " +
                                                KV_ToString(double(width), "0,") + " x " +
                                                KV_ToString(double(height), "0,") + " pixels.");
    // An image of the right size is reused and overwritten tile by tile, so panning by a tile
    // normally needs no new allocation.
    if (state.MapImage.GetWidth() != width || state.MapImage.GetHeight() != height) {
        state.MapImage = KVIMG_Image(KVIMG_Size(int32_t(width), int32_t(height)), 24);
        state.MapImage.SetToWhite();
    }

    FillMapImageWaitingIfAsked(state, options, support, waitingMode);
    // Surrounding tiles are queued only once no visible tile is still downloading, so they do not
    // compete with the ones on screen. A rendering that waits has no later view to prepare for.
    if (!waitingMode && !state.DownloadingVisible)
        PrefetchRings(state, options, support);

    const double tileSize = WorldWidth / double(int64_t(1) << range.ZoomLevel);
    // Outer edges of the tile range in metres. Right and bottom use the index plus one because the
    // range is inclusive. At zoom 1, tile X 1, Y 0 spans x from 0 to 20,037,508.34 and y from
    // 20,037,508.34 down to 0.
    state.MapImageBBox.Left = range.X1 * tileSize - HalfWorldWidth;
    state.MapImageBBox.Right = (range.X2 + 1) * tileSize - HalfWorldWidth;
    state.MapImageBBox.Top = HalfWorldWidth - range.Y1 * tileSize;
    state.MapImageBBox.Bottom = HalfWorldWidth - (range.Y2 + 1) * tileSize;
}

void DrawMap(KVGIS_Canvas &canvas, const StateType &state, KVPIC_Canvas_PersistentPictureSupport *support) {
    canvas.SetToDefaultGraphicsState();
    canvas.Clear(KVR_Cream);
    // Without a usable layout the image and its box may still belong to an earlier view, so only
    // the cleared background is shown.
    if (StoredRange(state).IsUsable())
        canvas.ProjectionDraw(state.MapImage, KVGIS_Point(state.MapImageBBox.Left, state.MapImageBBox.Bottom),
                              KVGIS_Point(state.MapImageBBox.Right, state.MapImageBBox.Top),
                              KVIMG_ImageDrawOptions_Default);
    // This request keeps the download cycle going: the next draw finds DownloadingVisible set and
    // fills the image again, until a pass finds nothing pending.
    if (state.DownloadingVisible && support)
        support->SetRecommendedAutomaticRedrawDelay(RedrawDelayWhileDownloading);
}

void DrawDebugData(KVGIS_Canvas &canvas, const StateType &state) {
    const int32_t numVisible = (state.CurrentTileXIndex2 - state.CurrentTileXIndex1 + 1) *
                               (state.CurrentTileYIndex2 - state.CurrentTileYIndex1 + 1);
    const KV_Rectangle<double> &v = state.VisibleBBox;
    const KV_String text =
        "  Zoom Level = " + KV_ToString(state.ZoomLevel) + "   (" + KV_ToString(state.RealZoomLevel, ".2") +
        ")  \n  Visible Tiles = (" + KV_ToString(state.CurrentTileXIndex1) + "," +
        KV_ToString(state.CurrentTileYIndex1) + ") to (" + KV_ToString(state.CurrentTileXIndex2) + "," +
        KV_ToString(state.CurrentTileYIndex2) + ")    Number = " + KV_ToString(numVisible) +
        "  \n  Visible BBox = " + KV_ToString(v.x, ",.0") + "  " + KV_ToString(v.y, ",.0") + "   to   " +
        KV_ToString(v.x + v.width, ",.0") + "  " + KV_ToString(v.y + v.height, ",.0") +
        " m  \n  Tiles Downloaded = " + KV_ToString(KVGIS_GetSlippyMapNumTilesDownloaded()) +
        "   Data Downloaded = " + KV_FormatByteCount(KVGIS_GetSlippyMapAmountDataDownloaded()) +
        "  \n  Layout Count = " + KV_ToString(state.LayoutCount) +
        "    Downloading Visible = " + (state.DownloadingVisible ? "true" : "false") +
        "    Download Queue Depth = " + KV_ToString(KVGIS_GetSlippyMapTileDownloadQueueDepth()) + "  ";
    canvas.SetToDefaultGraphicsState();
    canvas.SetTextColor(KVR_Black);
    canvas.SetBackgroundColor(KVR_Cream);
    // The opaque background, together with the spaces around each line of the text, keeps the
    // figures readable over the map.
    canvas.SetBackgroundMode(KVGIS_Canvas::BackgroundMode_Opaque);
    canvas.SetHorizontalJustification(KVGIS_Canvas::HorizontalJustification_Left);
    canvas.SetVerticalJustification(KVGIS_Canvas::VerticalJustification_Bottom);
    canvas.SetFont(KVR_AbstractFont(KVR_AbstractFont::StandardTypeface_Arial, 10, 400,
                                    KVR_AbstractFont::ItalicStyle_Normal, 0));
    canvas.CanvasDraw(text, KVGIS_Point(5, 5));
}

// Loaded once per logo string; a logo that cannot be loaded stays a 2 x 2 placeholder.
const KVIMG_Image &AttributionLogo(const KV_String &logo) {
    // Lives until the program ends and keeps failed loads too, so a missing file is tried once,
    // not at every draw. A logo file changed on disk is not picked up while the program runs.
    static KV_Map<KV_String, KVIMG_Image> AttributionLogoCache;
    if (const KVIMG_Image *cached = AttributionLogoCache.GetPointerToValue(logo))
        return *cached;
    KVIMG_Image image(KVIMG_Size(2, 2), 24);
    try {
        // The sizeof counts the terminating zero, hence the minus one: 7 characters are cut off,
        // and "intres:KVGIS_ESRI_Logo" loads the resource KVGIS_ESRI_Logo.
        if (logo.BeginsWith(ResourcePrefix))
            image = KVIMG_LoadFromResource_BMP(logo.Remainder(int32_t(sizeof ResourcePrefix - 1)));
        else
            image = KVIMGIO_LoadFromFile(KV_FileName(logo), 0, KVIMGIO_ImageFormatBestGuess_None);
    } catch (const KV_Exception &) {
        // Not drawn; the attribution text still is.
    }
    AttributionLogoCache.AddNew(logo, image);
    return *AttributionLogoCache.GetPointerToValue(logo);
}

void DrawAttribution(KVGIS_Canvas &canvas, const KVGIS_SlippyMapMapLayerOptions &options) {
    KVPIC_BBox area = canvas.GetCanvasBoundingBoxInCanvasCoords();
    canvas.SetToDefaultGraphicsState();
    canvas.SetHorizontalJustification(KVGIS_Canvas::HorizontalJustification_Right);
    canvas.SetVerticalJustification(KVGIS_Canvas::VerticalJustification_Bottom);
    if (!options.AttributionLogo.IsEmpty()) {
        const KVIMG_Image &logo = AttributionLogo(options.AttributionLogo);
        const int32_t w = logo.GetWidth(), h = logo.GetHeight();
        // Filters out the 2 x 2 placeholder of a logo that could not be loaded, and with it any
        // real image less than 4 pixels wide.
        if (w >= 4) {
            const double width = w / LogoPixelsPerMillimeter;
            // The height follows from the width so that the proportions hold: a 90 x 45 pixel logo
            // is drawn 30 mm wide and 15 mm high. The lower right corner of the canvas is its
            // anchor.
            canvas.CanvasDraw(logo, KVGIS_Point(area.x + area.width, area.y),
                              KVPIC_Size(width, h * width / w), KVIMG_ImageDrawOptions_Default);
            // Narrows the local copy of the area, so the right-justified text below ends where the
            // logo begins. Without a logo it ends at the canvas edge.
            area.width -= width;
        }
    }
    if (!options.AttributionText.IsEmpty()) {
        canvas.SetTextColor(KVR_DarkGray);
        canvas.SetBackgroundColor(KVR_Cream);
        canvas.SetBackgroundMode(KVGIS_Canvas::BackgroundMode_Opaque);
        canvas.SetFont(KVR_AbstractFont(KVR_AbstractFont::StandardTypeface_Corbel, 8, 400,
                                        KVR_AbstractFont::ItalicStyle_Normal, 0));
        canvas.CanvasDraw(" " + options.AttributionText + " ", KVGIS_Point(area.x + area.width, area.y));
    }
}

} // namespace

void KVGIS_SlippyMapMapLayerOptions::Draw(KVGIS_Canvas &canvas, uint32_t flags) const {
    // Such a canvas gets nothing from this layer: the return comes before any layout, so no tiles
    // are requested either.
    if (canvas.GetCapability(KVGIS_Canvas::Capability_Unassigned5))
        return;
    KVPIC_Canvas_PersistentPictureSupport *support = canvas.GetPersistentPictureSupport();
    // A rendering without support lays out afresh and waits for its tiles.
    StateType ownState;
    // Either the state kept by the canvas or the local one, which is discarded with its image when
    // this call returns.
    StateType &state = support ? *FindOrMakeState(*support) : ownState;
    // Runs whichever flags are set, because the debug data reads the layout as well. With support,
    // the points stage usually finds the view unchanged since the areas stage and returns early.
    InsureMapLayoutUpToDate(canvas, *this, state, support);
    if (flags & DrawFlags_Map)
        DrawMap(canvas, state, support);
    if (flags & DrawFlags_DebugDataAndAttribution) {
        if (KVGIS_SlippyMapMapLayer_ShowDebugData)
            DrawDebugData(canvas, state);
        // In development mode no attribution is drawn, even though the preset supplies a text and
        // a logo.
        if ((!AttributionLogo.IsEmpty() || !AttributionText.IsEmpty()) && !KV_InDevelopmentMode())
            DrawAttribution(canvas, *this);
    }
    // The overlays change colours, font and justification; resetting them keeps those settings
    // from reaching whatever is drawn next.
    canvas.SetToDefaultGraphicsState();
}

// --- the layer ---

KV_String KVGIS_SlippyMapMapLayerRef::GetName() const {
    // Unnamed layers are identified by their tile address instead: the name " " with the prefix
    // "host/tiles" gives "SlippyMap layer 'host/tiles'".
    const bool unnamed =
        Options.Name.IsEmpty() || Options.Name == KVGIS_SlippyMapMapLayerOptions::GetDefaultOptionsName();
    return "SlippyMap layer '" + (unnamed ? Options.TileURLPrefix : Options.Name) + "'";
}

void KVGIS_SlippyMapMapLayerRef::DisplayOptionsDialogBox() {
    KVGIS_EditMapLayerOptions(SlippyMapMapLayerEditOptionsCallback, Options,
                              "SlippyMapMapLayerEditOptionsCallback", SourceFile);
}

bool KVGIS_SlippyMapMapLayerRef::ShouldDisplayOnlyAtSlippyMapZoomLevels() const {
    return KVGIS_SlippyMapMapLayer_ConstrainToIntegerZoomLevels;
}

bool KVGIS_SlippyMapMapLayerRef::RequiresProjection(KVGIS_CoordinateSystem &required, KV_Point<double>,
                                                    const KVGIS_CoordinateSystem &) const {
    // Neither the point nor the current coordinate system matters: the tile arithmetic above works
    // in Web Mercator metres and would pick wrong tiles in any other projection.
    required = KVGIS_GetCoordinateSystem_WebMercator();
    return true;
}

KVGIS_BBox KVGIS_SlippyMapMapLayerRef::GetBoundingBox(const KVGIS_CoordinateSystem &) const {
    return KVGIS_BBox(0, 0, 0, 0);
}

void KVGIS_SlippyMapMapLayerRef::Draw(KVGIS_Canvas &canvas, KVPIC_DrawStageType stage) const {
    switch (stage) {
    case KVPIC_DrawStage_Areas:
        Options.Draw(canvas, KVGIS_SlippyMapMapLayerOptions::DrawFlags_Map);
        break;
    case KVPIC_DrawStage_Points:
        Options.Draw(canvas, KVGIS_SlippyMapMapLayerOptions::DrawFlags_DebugDataAndAttribution);
        break;
    case KVPIC_DrawStage_Lines:
        break;
    }
}

// --- factory and start-up ---

KVGIS_MapLayer KVGIS_GetSlippyMapMapLayer() {
    return KVGIS_SlippyMapMapLayerTypeInstance.CreateNew();
}

KVGIS_MapLayer KVGIS_GetSlippyMapMapLayer(const KVGIS_SlippyMapMapLayerOptions &options) {
    return KVGIS_CreateMapLayerWithOptions<KVGIS_SlippyMapMapLayerRef>(
        KVGIS_SlippyMapMapLayerTypeInstance, options, "SlippyMapMapLayerRef", SourceFile);
}

void KVGIS_SlippyMapMapLayer_InitializationServiceCallback(KV_InitializationService::StageType stage) {
    switch (stage) {
    case KV_InitializationService::Stage_InitializeDefinition:
        KVGIS_MapLayerType::Register(&KVGIS_SlippyMapMapLayerTypeInstance);
        break;
    case KV_InitializationService::Stage_InitializeGlobal: {
        // The current values serve as defaults, so a setting missing from the topic keeps its
        // built-in value. Options built in development mode before this stage carry the built-in
        // host.
        const KV_RegistryFolder *f = KV_AppConfigRegistry_GetNamedTopicConfigFolder(GlobalOptionsTopic);
        KVGIS_SlippyMapMapLayer_ConstrainToIntegerZoomLevels = KV_GetBool(
            f, "ConstrainToIntegerZoomLevels", KVGIS_SlippyMapMapLayer_ConstrainToIntegerZoomLevels);
        KVGIS_SlippyMapMapLayer_ShowDebugData =
            KV_GetBool(f, "ShowDebugData", KVGIS_SlippyMapMapLayer_ShowDebugData);
        KVGIS_SlippyMapMapLayer_DefaultTileServiceHost =
            KV_GetString(f, "DefaultTileServiceHost", KVGIS_SlippyMapMapLayer_DefaultTileServiceHost);
        break;
    }
    case KV_InitializationService::Stage_DeinitializeGlobal: {
        // The entry names must match those read at start-up, or a setting would fall back to its
        // default in the next run.
        KV_RegistryFolder *f = KV_AppConfigRegistry_GetNamedTopicConfigFolder(GlobalOptionsTopic);
        KV_SetBool(f, "ConstrainToIntegerZoomLevels", KVGIS_SlippyMapMapLayer_ConstrainToIntegerZoomLevels);
        KV_SetBool(f, "ShowDebugData", KVGIS_SlippyMapMapLayer_ShowDebugData);
        KV_SetString(f, "DefaultTileServiceHost", KVGIS_SlippyMapMapLayer_DefaultTileServiceHost);
        break;
    }
    default:
        break;
    }
}
