#include "KVGIS_SlippyMapTileManager.h"

#include "KVDM_DownloadManager.h"
#include "KVIMGIO_ImageFile.h"
#include "KVIMGPRO_Filters.h"
#include "KVIMG_ColorQuantization.h"
#include "KVIMG_ImageTransformations.h"
#include "KV_Assert.h"
#include "KV_DateAndTime.h"
#include "KV_Map.h"
#include "KV_ToString.h"

#include <algorithm>
#include <vector>

namespace {

const char *const SourceFile = "lib/KVGIS/KVGIS_SlippyMapTileManager";

constexpr int32_t TileCacheExpiration_sec = 5184000; // 60 days
// One day; substitutes live in memory only and can be made again from cached tiles.
constexpr int32_t SubstituteCacheExpiration_sec = 86400;
// Retry delays of failed tiles: transfer failures double from the first, up to the longest, which
// undecodable bodies wait at once.
constexpr int64_t FirstRetryInterval_ms = 10000;
constexpr int64_t LongestRetryInterval_ms = 864000000; // 10 days
// Coarser levels searched for a substitute, and the zoom below which the search stops early.
constexpr int32_t MaxCoarserLevels = 5;
// Used only when a tweaked JPEG tile is encoded again; untweaked tiles keep the bytes that
// arrived.
constexpr int32_t JPEGQuality = 90;
constexpr int32_t HalfTile = KVGIS_SlippyMapTileSize_Pixels / 2;

// Requester is the one whose call started the download. A later asker for the same tile is not
// recorded, so cancelling goes by the first.
struct DownloadInfoRecordType {
    const void *Requester = nullptr;
    KVDM_DownloadHandle DownloadHandle = 0;
};

// When a failed tile may be tried again, and the delay that led there (doubled at the next failure).
struct RetryTimeType {
    // Starts running when the failure is noted, not when the tile is next asked for.
    KV_TimeIntervalTest RetryTime;
    int64_t Interval_ms;
};

// The first two tables mirror each other: each open download has one entry in both, and
// DownloadQueueDepth is their common size.
struct TileManagerStateType {
    KV_Map<KVDM_DownloadHandle, KVGIS_SlippyMapTileIdType> DownloadHandleToTileIdTable;
    KV_Map<KVGIS_SlippyMapTileIdType, DownloadInfoRecordType> TileIdToDownloadInfoTable;
    // An entry stays while its retry is downloading, so that another failure can double the old
    // delay; only a success removes it.
    KV_Map<KVGIS_SlippyMapTileIdType, RetryTimeType> ErrorTileIdToRetryTimeTable;
    int32_t DownloadQueueDepth = 0;
    int32_t NumTilesDownloaded = 0;
    // Counts the bytes as cached, so a tweaked tile adds its re-encoded length rather than the
    // length received.
    int64_t AmountDataDownloaded = 0;
};
TileManagerStateType &State() {
    static TileManagerStateType state;
    return state;
}

KVIMG_Image FilledTile(KVR_Color color) {
    KVIMG_Image image(KVIMG_Size(KVGIS_SlippyMapTileSize_Pixels, KVGIS_SlippyMapTileSize_Pixels), 24);
    image.SetToColor(color);
    return image;
}
const KVIMG_Image &GetDefaultTileImage_Downloading() {
    // Light grey marks a tile on its way; the darker grey below marks a failed one.
    static const KVIMG_Image image = FilledTile(KVR_Color(242, 242, 242));
    return image;
}
const KVIMG_Image &GetDefaultTileImage_Error() {
    static const KVIMG_Image image = FilledTile(KVR_Color(100, 100, 100));
    return image;
}

bool IsTileSized(const KVIMG_Image &image) {
    return image.GetWidth() == KVGIS_SlippyMapTileSize_Pixels &&
           image.GetHeight() == KVGIS_SlippyMapTileSize_Pixels;
}

// The image of a PNG or JPEG body, or false for a body that is neither or holds no whole tile.
bool DecodeTile(const KV_String &body, KVIMG_Image &image) {
    // The format is told from the bytes themselves, not from the URL suffix.
    if (KVIMGIO_BufferContainsImage_PNG(body))
        image = KVIMGIO_LoadFromBuffer_PNG(body, 0);
    else if (KVIMGIO_BufferContainsImage_JPG(body))
        image = KVIMGIO_LoadFromBuffer_JPG(body);
    else
        return false;
    // On a wrong size the image has already been overwritten, so callers must go by the result
    // alone.
    return IsTileSized(image);
}

// A cached tile that is usable; an item that reads as no tile is removed, file and all.
bool GetCachedTile(const KVGIS_SlippyMapTileIdType &id, KVGIS_SlippyMapTileCache_DataImagePairType &tile) {
    KVGIS_SlippyMapTileCache &cache = KVGIS_GetSlippyMapTileCache();
    if (!cache.GetIfExists(id, tile))
        return false;
    // Empty raw data is how ReadFromStream reports a bad disk item. Removing it lets a later
    // request download the tile afresh instead of meeting the same item again.
    if (tile.TileRawData.IsEmpty() || !IsTileSized(tile.TileImage)) {
        cache.Remove(id);
        return false;
    }
    return true;
}

// Overwrites the image only when a substitute is found, so the caller must first set it to a
// full-size fill. It looks only at cached tiles and never starts a download.
void AttemptToFillInMissingTileDate(const KVGIS_SlippyMapTileIdType &id, KVIMG_Image &image) {
    KVGIS_SlippyMapSubstituteTileCache &substitutes = KVGIS_GetSlippyMapSubstituteTileCache();
    KVGIS_SubstituteTileInfoType substitute;
    if (substitutes.GetIfExists(id, substitute)) {
        image = substitute.SubstituteImage;
        return;
    }
    const int32_t z = id.ZoomLevel;
    // Zoom 7 gives 2, so levels 6 to 2 are searched; zoom 3 gives 0, so only 2, 1 and 0 are; zoom
    // 0 skips the loop.
    const int32_t lowest = std::max(z, MaxCoarserLevels) - MaxCoarserLevels;
    // Goes from the nearest level outwards, because each further level halves the side of the
    // usable square and so blurs the result more.
    for (int32_t k = 1; z - k >= lowest; ++k) {
        KVGIS_SlippyMapTileCache_DataImagePairType ancestor;
        if (!GetCachedTile(id.At(z - k, id.TileXIndex >> k, id.TileYIndex >> k), ancestor))
            continue;
        // Side of the part of the ancestor that covers this tile. For k = 2, column 13 and row 6,
        // the ancestor is column 3, row 1, and s is 64. The low bits 1 and 2 then give pixel
        // column 64 and pixel row 256 - 3 * 64 = 64.
        const int32_t s = KVGIS_SlippyMapTileSize_Pixels >> k;
        const int32_t mask = (1 << k) - 1;
        const int32_t column = (id.TileXIndex & mask) * s;
        // Rows count from the bottom: the north edge is row 256.
        const int32_t row = KVGIS_SlippyMapTileSize_Pixels - ((id.TileYIndex & mask) + 1) * s;
        KVIMG_Image square(KVIMG_Size(s, s), 24);
        // Cached tiles may be 8-bit, for example grey ones, while the target has 24 bits, so the
        // source is converted before copying.
        KVIMG_CopySection(KVIMG_Insure24Bits(ancestor.TileImage), square, KVIMG_Point(0, 0),
                          KVIMG_Point(column, row), KVIMG_Size(s, s));
        image =
            KVIMG_Resize(square, KVIMG_Size(KVGIS_SlippyMapTileSize_Pixels, KVGIS_SlippyMapTileSize_Pixels),
                         KVIMG_ResizeMethod_Fast);
        // Kept so that the next request for this tile skips the search and the scaling.
        substitute.SubstituteImage = image;
        substitutes.Set(id, substitute);
        return;
    }
    // With no coarser tile cached, the four tiles one level finer are shrunk to quarters. Quarters
    // without a source keep the caller's fill, which is why the assembly starts from the image
    // passed in.
    bool anyChild = false;
    KVIMG_Image assembled = KVIMG_Insure24Bits(image);
    for (int32_t dx = 0; dx <= 1; ++dx)
        for (int32_t dy = 0; dy <= 1; ++dy) {
            // Tile column 3, row 5 is covered by columns 6 and 7 and rows 10 and 11 of the next
            // level.
            const KVGIS_SlippyMapTileIdType childId =
                id.At(z + 1, 2 * id.TileXIndex + dx, 2 * id.TileYIndex + dy);
            KVIMG_Image childImage(KVIMG_Size(2, 2), 24);
            KVGIS_SlippyMapTileCache_DataImagePairType child;
            KVGIS_SubstituteTileInfoType childSubstitute;
            // A real child tile is preferred to the child's own substitute. The latter is only
            // looked up, not made, so the search does not recurse.
            if (GetCachedTile(childId, child))
                childImage = child.TileImage;
            else if (substitutes.GetIfExists(childId, childSubstitute))
                childImage = childSubstitute.SubstituteImage;
            else
                continue;
            const KVIMG_Image half = KVIMG_Resize(KVIMG_Insure24Bits(childImage),
                                                  KVIMG_Size(HalfTile, HalfTile), KVIMG_ResizeMethod_Fast);
            // Tile rows grow southwards but pixel rows grow northwards, so dy = 0 goes to the
            // upper half, starting at pixel row 128.
            KVIMG_CopySection(half, assembled, KVIMG_Point(dx * HalfTile, dy == 0 ? HalfTile : 0),
                              KVIMG_Point(0, 0), KVIMG_Size(HalfTile, HalfTile));
            anyChild = true;
        }
    // Nothing is cached here, so a later request searches again and can find tiles that have
    // arrived since.
    if (!anyChild)
        return;
    image = assembled;
    substitute.SubstituteImage = assembled;
    substitutes.Set(id, substitute);
}

void DownloadDoneCallback(KVDM_DownloadHandle handle);

void StartTileImageDownload(const KVGIS_SlippyMapTileIdType &id, const void *requester) {
    TileManagerStateType &s = State();
    // One download per tile at a time; this also keeps the AddNew calls below from meeting an
    // existing key.
    if (s.TileIdToDownloadInfoTable.ContainsKey(id))
        return;
    KVDM_DownloadOptions options;
    options.Priority = KVDM_Priority_Normal;
    options.RequestedCompressionFlags = 0;
    options.DownloadDoneCallback = KVDM_DownloadDoneCallback(&DownloadDoneCallback);
    const KVDM_DownloadHandle handle = KVDM_GetDownloadManager().QueueDownload(id.CreateTileURL(), options);
    // The done callback finds its tile through this entry, so it must be in place before the
    // callback runs.
    s.DownloadHandleToTileIdTable.AddNew(handle, id);
    s.TileIdToDownloadInfoTable.AddNew(id, DownloadInfoRecordType{requester, handle});
    ++s.DownloadQueueDepth;
}

void NoteTileDownloadError(const KVGIS_SlippyMapTileIdType &id, bool permanent) {
    TileManagerStateType &s = State();
    // Starting value for a permanent failure, which ignores any earlier delay.
    int64_t interval = LongestRetryInterval_ms;
    if (!permanent) {
        interval = FirstRetryInterval_ms;
        // Repeated transfer failures wait 10 s, 20 s, 40 s and so on. The 17th waits 655,360 s,
        // and from the 18th on the cap of 864,000 s holds. After a permanent failure the delay
        // therefore stays at the cap.
        if (const RetryTimeType *previous = s.ErrorTileIdToRetryTimeTable.GetPointerToValue(id))
            interval = std::min(2 * previous->Interval_ms, LongestRetryInterval_ms);
    }
    s.ErrorTileIdToRetryTimeTable.AddOrUpdate(
        id, RetryTimeType{KV_TimeIntervalTest(KV_ElapsedTime(interval)), interval});
}

// The id must be the caller's own copy, not a reference into the tables, since the entries are
// removed while it is still in use.
void CloseTileDownload(KVDM_DownloadHandle handle, const KVGIS_SlippyMapTileIdType &id) {
    TileManagerStateType &s = State();
    s.DownloadHandleToTileIdTable.RemoveExisting(handle);
    s.TileIdToDownloadInfoTable.RemoveExisting(id);
    --s.DownloadQueueDepth;
    KV_AssertText(s.DownloadQueueDepth >= 0, "DownloadQueueDepth >= 0", SourceFile);
    KVDM_GetDownloadManager().Close(handle);
}

void DownloadDoneCallback(KVDM_DownloadHandle handle) {
    TileManagerStateType &s = State();
    KVGIS_SlippyMapTileIdType id;
    const bool TileIdFound = s.DownloadHandleToTileIdTable.GetValue(handle, id);
    KV_AssertText(TileIdFound, "TileIdFound", SourceFile);
    if (!TileIdFound)
        return;
    KVDM_DownloadManager &manager = KVDM_GetDownloadManager();
    // The status is a set of flags, so it is tested by bit; every status without this flag counts
    // as a transfer failure that may be retried soon.
    if (!(manager.GetDownloadStatusCode(handle) & KVDM_DownloadStatusCode_Done_Success_Downloaded)) {
        NoteTileDownloadError(id, false);
    } else {
        KVGIS_SlippyMapTileCache_DataImagePairType tile;
        tile.TileRawData = manager.GetDownloadedResourceData(handle);
        bool decoded = false;
        // A KV_Exception from decoding, tweaking or encoding is treated like an undecodable body,
        // so the download is still closed below.
        try {
            decoded = DecodeTile(tile.TileRawData, tile.TileImage);
            // Tweaks are applied once, before caching. Reading from disk applies none, and since
            // the deltas are part of the id, differently tweaked tiles are separate items.
            if (decoded && id.ShouldPerformImageTweaks()) {
                // Must be read before the raw data is replaced, as it decides the format to encode
                // in.
                const bool wasPNG = KVIMGIO_BufferContainsImage_PNG(tile.TileRawData);
                tile.TileImage = id.PerformImageTweaks(tile.TileImage);
                if (wasPNG) {
                    tile.TileRawData = KVIMGIO_SaveToBuffer_PNG(tile.TileImage);
                } else {
                    // The tweak can return an 8-bit grey image, so it is widened before JPEG
                    // encoding.
                    tile.TileImage = KVIMG_Insure24Bits(tile.TileImage);
                    tile.TileRawData = KVIMGIO_SaveToBuffer_JPG(tile.TileImage, JPEGQuality);
                }
            }
        } catch (const KV_Exception &) {
            decoded = false;
        }
        if (!decoded) {
            NoteTileDownloadError(id, true);
        } else {
            ++s.NumTilesDownloaded;
            s.AmountDataDownloaded += tile.TileRawData.GetLength();
            KVGIS_GetSlippyMapTileCache().Set(id, tile);
            s.ErrorTileIdToRetryTimeTable.RemoveImp(id, false);
            KVGIS_GetSlippyMapSubstituteTileCache().Remove(id);
        }
    }
    // Comes last because the status and the body are read through the handle.
    CloseTileDownload(handle, id);
}

} // namespace

// --- tile ids ---

bool KVGIS_SlippyMapTileIdType::operator==(const KVGIS_SlippyMapTileIdType &o) const {
    // Compares the same eight fields that go into the hash; a new field must be added to both, or
    // tiles that differ in it could be mixed up.
    return TileURLPrefix == o.TileURLPrefix && TileURLSuffix == o.TileURLSuffix &&
           TileAddressingScheme == o.TileAddressingScheme && LuminanceDelta == o.LuminanceDelta &&
           SaturationDelta == o.SaturationDelta && ZoomLevel == o.ZoomLevel && TileXIndex == o.TileXIndex &&
           TileYIndex == o.TileYIndex;
}

KVGIS_SlippyMapTileIdType KVGIS_SlippyMapTileIdType::At(int32_t zoomLevel, int32_t x, int32_t y) const {
    KVGIS_SlippyMapTileIdType id = *this;
    id.ZoomLevel = zoomLevel;
    id.TileXIndex = x;
    id.TileYIndex = y;
    return id;
}

KV_String KVGIS_SlippyMapTileIdType::CreateTileURL() const {
    KV_String path;
    // Zoom 3, column 4, row 2 gives "3/4/2" in the first order and "3/2/4" in the second.
    switch (TileAddressingScheme) {
    case KVGIS_SlippyMapMapLayer_TileAddressingScheme_ZoomXY:
        path = KV_ToString(ZoomLevel) + "/" + KV_ToString(TileXIndex) + "/" + KV_ToString(TileYIndex);
        break;
    case KVGIS_SlippyMapMapLayer_TileAddressingScheme_ZoomYX:
        path = KV_ToString(ZoomLevel) + "/" + KV_ToString(TileYIndex) + "/" + KV_ToString(TileXIndex);
        break;
    default:
        KV_AssertText(false, "false", SourceFile);
    }
    // Works on a copy, so the id keeps the prefix as given. Two prefixes that differ only in the
    // closing slash give the same URL but separate cache items.
    KV_String prefix = TileURLPrefix;
    if (!prefix.EndsWith("/"))
        prefix += "/";
    if (prefix.FindIndexOfFirstOccurrence("://") < 0)
        prefix.Prepend("https://");
    return prefix + path + TileURLSuffix;
}

KVIMG_Image KVGIS_SlippyMapTileIdType::PerformImageTweaks(KVIMG_Image image) const {
    KV_AssertText(ShouldPerformImageTweaks(), "ShouldPerformImageTweaks()", SourceFile);
    // Full desaturation without a lightness change needs only grey values; at 8 bits a tile takes
    // 65,536 bytes of pixels instead of 196,608.
    if (LuminanceDelta == 0 && SaturationDelta == -100)
        return KVIMG_ConvertTo8Bit(KVIMG_Insure24Bits(image), KVIMG_PaletteDetermination_Grayscale);
    return KVIMGPRO_ChangeLuminanceAndSaturation(KVIMG_Insure24Bits(image), LuminanceDelta, SaturationDelta);
}

KV_Hasher &operator<<(KV_Hasher &hasher, const KVGIS_SlippyMapTileIdType &id) {
    hasher << id.TileURLPrefix << id.TileURLSuffix;
    // Changing the order, width or number of these words, zeros included, changes the hash, and
    // tiles already on disk would no longer be found.
    const int32_t numbers[] = {id.TileAddressingScheme,
                               id.ZoomLevel,
                               id.TileXIndex,
                               id.TileYIndex,
                               id.LuminanceDelta,
                               id.SaturationDelta,
                               0,
                               0,
                               0,
                               0,
                               0,
                               0};
    for (int32_t n : numbers)
        hasher << n;
    return hasher;
}

// Different ids can share these 32 bits; KV_HashTraits pairs the hash with operator== to tell them
// apart.
uint32_t KV_Quick32BitHash(const KVGIS_SlippyMapTileIdType &id) {
    KV_Hasher hasher;
    hasher << id;
    return hasher.GetHash().GetLower32Bits();
}

// --- the caches ---

KVGIS_SlippyMapTileCache::KVGIS_SlippyMapTileCache()
    : KVCACHE_CacheBase("slpmptl", DiskPersistence_Global, TileCacheExpiration_sec) {}

void KVGIS_SlippyMapTileCache::HashItemKey(KV_Hasher &hasher, const KVGIS_SlippyMapTileIdType &id) const {
    hasher << id;
}

int64_t
KVGIS_SlippyMapTileCache::CalculateSizeInCache(const KVGIS_SlippyMapTileCache_DataImagePairType &v) const {
    // Counts both the encoded bytes and the decoded pixels, as an item holds both; a 24-bit tile
    // adds 196,608 to its raw length.
    return v.TileRawData.GetLength() +
           int64_t(v.TileImage.GetWidth()) * v.TileImage.GetHeight() * (v.TileImage.GetBitsPerPixel() / 8);
}

void KVGIS_SlippyMapTileCache::WriteToStream(KV_BinaryStreamFormatter &formatter,
                                             const KVGIS_SlippyMapTileCache_DataImagePairType &value) const {
    KV_AssertText(!value.TileRawData.IsEmpty(), "Value.TileRawData.IsNotNull()", SourceFile);
    // Only the encoded bytes are stored; the image is decoded again on reading.
    formatter << value.TileRawData;
}

void KVGIS_SlippyMapTileCache::ReadFromStream(KV_BinaryStreamParser &parser,
                                              KVGIS_SlippyMapTileCache_DataImagePairType &value) const {
    value = KVGIS_SlippyMapTileCache_DataImagePairType();
    try {
        KV_String raw;
        parser >> raw;
        // The raw data is set only after a successful decode, so that its being empty marks the
        // item as unusable for GetCachedTile.
        if (DecodeTile(raw, value.TileImage))
            value.TileRawData = raw;
    } catch (const KV_Exception &) {
        value = KVGIS_SlippyMapTileCache_DataImagePairType();
    }
}

KVGIS_SlippyMapSubstituteTileCache::KVGIS_SlippyMapSubstituteTileCache()
    : KVCACHE_CacheBase("slpmpstl", DiskPersistence_None, SubstituteCacheExpiration_sec) {}

void KVGIS_SlippyMapSubstituteTileCache::HashItemKey(KV_Hasher &hasher,
                                                     const KVGIS_SlippyMapTileIdType &id) const {
    hasher << id;
}

int64_t
KVGIS_SlippyMapSubstituteTileCache::CalculateSizeInCache(const KVGIS_SubstituteTileInfoType &v) const {
    const KVIMG_Image &image = v.SubstituteImage;
    return int64_t(image.GetWidth()) * image.GetHeight() * (image.GetBitsPerPixel() / 8);
}

KVGIS_SlippyMapTileCache &KVGIS_GetSlippyMapTileCache() {
    static KVGIS_SlippyMapTileCache cache;
    return cache;
}

KVGIS_SlippyMapSubstituteTileCache &KVGIS_GetSlippyMapSubstituteTileCache() {
    static KVGIS_SlippyMapSubstituteTileCache cache;
    return cache;
}

// --- the manager ---

KVGIS_SlippyMapTileStateType KVGIS_GetSlippyMapTile(const KVGIS_SlippyMapTileIdType &id, KVIMG_Image &image,
                                                    const void *requester) {
    KVGIS_SlippyMapTileCache_DataImagePairType tile;
    if (GetCachedTile(id, tile)) {
        image = tile.TileImage;
        return KVGIS_SlippyMapTileState_Available;
    }
    if (const RetryTimeType *retry = State().ErrorTileIdToRetryTimeTable.GetPointerToValue(id)) {
        // A first request finds no entry here; a failed tile gets its error fill or substitute at
        // once, whether or not a retry is due.
        const bool due = retry->RetryTime.HasIntervalElapsed();
        image = GetDefaultTileImage_Error();
        AttemptToFillInMissingTileDate(id, image);
        if (!due)
            return KVGIS_SlippyMapTileState_Error;
        // While the retry runs, further requests come this way again; the call then returns early
        // and the state stays Downloading.
        StartTileImageDownload(id, requester);
        return KVGIS_SlippyMapTileState_Downloading;
    }
    StartTileImageDownload(id, requester);
    image = GetDefaultTileImage_Downloading();
    AttemptToFillInMissingTileDate(id, image);
    return KVGIS_SlippyMapTileState_Downloading;
}

void KVGIS_QueueTileDownload(const KVGIS_SlippyMapTileIdType &id, const void *requester) {
    // A failed tile is not prefetched even when its retry time has passed; only
    // KVGIS_GetSlippyMapTile retries it.
    if (KVGIS_GetSlippyMapTileCache().ContainsKey(id) || State().ErrorTileIdToRetryTimeTable.ContainsKey(id))
        return;
    StartTileImageDownload(id, requester);
}

void KVGIS_SlippyMapTile_CancelDownloadsOutsideAreaAndZoomLevel(int32_t zoomLevel, int32_t x1, int32_t x2,
                                                                int32_t y1, int32_t y2,
                                                                const void *requester) {
    TileManagerStateType &s = State();
    // CloseTileDownload removes entries from the table, so the loop below runs over a copy rather
    // than a live iterator.
    std::vector<std::pair<KVGIS_SlippyMapTileIdType, DownloadInfoRecordType>> snapshot;
    for (auto entry = s.TileIdToDownloadInfoTable.GetIterator(); entry.IsValid(); entry.Increment())
        snapshot.emplace_back(entry.Value().Key, entry.Value().Value);
    KVDM_DownloadManager &manager = KVDM_GetDownloadManager();
    for (const auto &[id, info] : snapshot) {
        const bool outside = id.ZoomLevel != zoomLevel || id.TileXIndex < x1 || id.TileXIndex > x2 ||
                             id.TileYIndex < y1 || id.TileYIndex > y2;
        if (!outside || info.Requester != requester)
            continue;
        KV_AssertText(manager.IsValidDownloadHandle(info.DownloadHandle),
                      "KVDM_GetDownloadManager().IsValidDownloadHandle (DownloadHandle)", SourceFile);
        // Only downloads still idle are dropped; one already under way is left to finish and fill
        // the cache.
        if (manager.IsValidDownloadHandle(info.DownloadHandle) &&
            (manager.GetDownloadStatusCode(info.DownloadHandle) & KVDM_DownloadStatusCode_Idle))
            CloseTileDownload(info.DownloadHandle, id);
    }
}

// Includes downloads under way as well as waiting ones, since the count falls only on closing.
int32_t KVGIS_GetSlippyMapTileDownloadQueueDepth() {
    return State().DownloadQueueDepth;
}
int32_t KVGIS_GetSlippyMapNumTilesDownloaded() {
    return State().NumTilesDownloaded;
}
int64_t KVGIS_GetSlippyMapAmountDataDownloaded() {
    return State().AmountDataDownloaded;
}
