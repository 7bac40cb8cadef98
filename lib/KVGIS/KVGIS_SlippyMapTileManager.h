#pragma once
// The web map tile manager supplies the 256 x 256 tiles of a web tile service in the Web Mercator
// tile scheme to the web map tile layer. A tile is answered from memory or from the disk cache
// "slpmptl", which outlives the run; otherwise its download is queued with the download manager
// and, meanwhile, a substitute made from cached tiles of coarser or finer zoom levels is handed
// out. Failed tiles are retried after growing delays, tiles may be lightened, darkened or greyed
// as they arrive, and queued downloads a view no longer needs can be dropped. Main thread only.

#include "KVCACHE_Cache.h"
#include "KVDM_DownloadProperties.h"
#include "KVIMG_Image.h"
#include "KV_HashTraits.h"
#include "KV_String.h"

#include <cstdint>

inline constexpr int32_t KVGIS_SlippyMapTileSize_Pixels = 256;

enum KVGIS_SlippyMapMapLayer_TileAddressingSchemeType : int32_t {
    KVGIS_SlippyMapMapLayer_TileAddressingScheme_ZoomXY = 0,
    KVGIS_SlippyMapMapLayer_TileAddressingScheme_ZoomYX = 1,
};

enum KVGIS_SlippyMapTileStateType : int32_t {
    KVGIS_SlippyMapTileState_Available = 0,
    KVGIS_SlippyMapTileState_Downloading = 1,
    KVGIS_SlippyMapTileState_Error = 2,
};

struct KVGIS_SlippyMapTileIdType {
    KV_String TileURLPrefix;
    KV_String TileURLSuffix;
    int32_t TileAddressingScheme = KVGIS_SlippyMapMapLayer_TileAddressingScheme_ZoomXY;
    int32_t LuminanceDelta = 0;
    int32_t SaturationDelta = 0;
    int32_t ZoomLevel = 0;
    int32_t TileXIndex = 0;
    int32_t TileYIndex = 0;

    bool operator==(const KVGIS_SlippyMapTileIdType &other) const;
    bool operator!=(const KVGIS_SlippyMapTileIdType &other) const { return !(*this == other); }

    // "https://" unless the prefix names a scheme, the prefix with a closing "/", the path in the
    // addressing scheme's order and the suffix.
    KV_String CreateTileURL() const;
    bool ShouldPerformImageTweaks() const { return LuminanceDelta != 0 || SaturationDelta != 0; }
    // Deltas 0 and -100 give an 8-bit grey image; others shift lightness and saturation.
    KVIMG_Image PerformImageTweaks(KVIMG_Image image) const;
    // The same service and tweaks at another tile.
    KVGIS_SlippyMapTileIdType At(int32_t zoomLevel, int32_t x, int32_t y) const;
};

// The id's hash input: the two strings' bytes, then the scheme, zoom, column, row and the two
// deltas as 4-byte little-endian integers, then six zero words. It names the disk cache files.
KV_Hasher &operator<<(KV_Hasher &hasher, const KVGIS_SlippyMapTileIdType &id);
uint32_t KV_Quick32BitHash(const KVGIS_SlippyMapTileIdType &id);

template <> struct KV_HashTraits<KVGIS_SlippyMapTileIdType> {
    static uint32_t Hash(const KVGIS_SlippyMapTileIdType &key) { return KV_Quick32BitHash(key); }
    static bool Equal(const KVGIS_SlippyMapTileIdType &a, const KVGIS_SlippyMapTileIdType &b) {
        return a == b;
    }
};

struct KVGIS_SlippyMapTileCache_DataImagePairType {
    KVIMG_Image TileImage{KVIMG_Size(2, 2), 24};
    // The PNG or JPEG file's bytes; empty for a disk item that held no usable tile.
    KV_String TileRawData;
};

struct KVGIS_SubstituteTileInfoType {
    KVIMG_Image SubstituteImage{KVIMG_Size(2, 2), 24};
};

class KVGIS_SlippyMapTileCache
    : public KVCACHE_CacheBase<KVGIS_SlippyMapTileIdType, KVGIS_SlippyMapTileCache_DataImagePairType> {
public:
    KVGIS_SlippyMapTileCache();
    void HashItemKey(KV_Hasher &hasher, const KVGIS_SlippyMapTileIdType &id) const override;
    int64_t CalculateSizeInCache(const KVGIS_SlippyMapTileCache_DataImagePairType &value) const override;
    void WriteToStream(KV_BinaryStreamFormatter &formatter,
                       const KVGIS_SlippyMapTileCache_DataImagePairType &value) const override;
    // An item that holds no 256 x 256 PNG or JPEG tile reads as a value with empty raw data
    // instead of failing, so that one bad file does not switch the disk cache off.
    void ReadFromStream(KV_BinaryStreamParser &parser,
                        KVGIS_SlippyMapTileCache_DataImagePairType &value) const override;
};

class KVGIS_SlippyMapSubstituteTileCache
    : public KVCACHE_CacheBase<KVGIS_SlippyMapTileIdType, KVGIS_SubstituteTileInfoType> {
public:
    KVGIS_SlippyMapSubstituteTileCache();
    void HashItemKey(KV_Hasher &hasher, const KVGIS_SlippyMapTileIdType &id) const override;
    int64_t CalculateSizeInCache(const KVGIS_SubstituteTileInfoType &value) const override;
};

// The image always receives a 256 x 256 image: the tile, or a substitute while it downloads or
// after it failed. The requester names the view that asks; it is compared, never dereferenced.
KVGIS_SlippyMapTileStateType KVGIS_GetSlippyMapTile(const KVGIS_SlippyMapTileIdType &id, KVIMG_Image &image,
                                                    const void *requester);
// Prefetch: starts a download only for a tile that is neither cached nor failed.
void KVGIS_QueueTileDownload(const KVGIS_SlippyMapTileIdType &id, const void *requester);
// Drops the requester's downloads that are still queued and lie outside the zoom level and the
// inclusive column and row ranges.
void KVGIS_SlippyMapTile_CancelDownloadsOutsideAreaAndZoomLevel(int32_t zoomLevel, int32_t x1, int32_t x2,
                                                                int32_t y1, int32_t y2,
                                                                const void *requester);

int32_t KVGIS_GetSlippyMapTileDownloadQueueDepth();
int32_t KVGIS_GetSlippyMapNumTilesDownloaded();
int64_t KVGIS_GetSlippyMapAmountDataDownloaded();

// The two process-wide caches.
KVGIS_SlippyMapTileCache &KVGIS_GetSlippyMapTileCache();
KVGIS_SlippyMapSubstituteTileCache &KVGIS_GetSlippyMapSubstituteTileCache();
