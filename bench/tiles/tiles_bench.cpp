// Times 1,000 distinct 256 x 256 PNG tiles that nginx serves from a temporary folder on the loopback
// address, fetched through KVGIS_GetSlippyMapTile (download manager at its default connection
// limits, libcurl driver on window timers of the headless display, decoding, caching), against
// libcurl's multi interface fetching the same tiles with the same number of connections and no
// bookkeeping; then 100 redraws of a 20 x 20-tile view answered from the memory cache, against a
// std::unordered_map of the same images; then exports of that view through the web map tile layer
// (laying out, copying the 400 tiles and more of its margin into the map image, drawing it).

#include "KVDMTestSupport.h"
#include "KVDM_DownloadManager.h"
#include "KVGIS_CoordinateSystemReference_WebMercator.h"
#include "KVGIS_Picture.h"
#include "KVGIS_SlippyMapMapLayer.h"
#include "KVGIS_SlippyMapTileManager.h"
#include "KVGIS_StandardGISPictureAdaptor.h"
#include "KVIMGIO_ImageFile.h"
#include "KVLOW_WIN_Core.h"
#include "KVPIC_PictureUtils_DrawOnImage.h"
#include "KV_InitializationService.h"
#include "KV_Timer.h"

#include <curl/curl.h>
#include <w32_kernel.h>

#include <chrono>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <unordered_map>

using namespace kvdm_test;

namespace {

constexpr int32_t NumTiles = 1000;
constexpr int32_t ViewSide = 20;
constexpr int32_t NumRedraws = 100;
constexpr int32_t Zoom = 10;
constexpr int32_t Columns = 40;
constexpr int32_t NumExports = 10;
constexpr double HalfWorld = 20037508.34278924;

double Seconds(std::chrono::steady_clock::time_point start) {
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
}

size_t Discard(char *, size_t size, size_t count, void *) {
    return size * count;
}

// The same URLs through a bare multi handle, keeping the given number of transfers running.
double FetchWithCurlMulti(const std::vector<std::string> &urls, int32_t parallel) {
    const auto start = std::chrono::steady_clock::now();
    CURLM *multi = curl_multi_init();
    size_t next = 0;
    int running = 0;
    const auto add = [&] {
        CURL *easy = curl_easy_init();
        curl_easy_setopt(easy, CURLOPT_URL, urls[next++].c_str());
        curl_easy_setopt(easy, CURLOPT_WRITEFUNCTION, &Discard);
        curl_multi_add_handle(multi, easy);
    };
    while (next < urls.size() && int32_t(next) < parallel)
        add();
    do {
        curl_multi_perform(multi, &running);
        int left = 0;
        while (CURLMsg *m = curl_multi_info_read(multi, &left)) {
            if (m->msg != CURLMSG_DONE)
                continue;
            curl_multi_remove_handle(multi, m->easy_handle);
            curl_easy_cleanup(m->easy_handle);
            if (next < urls.size())
                add();
        }
        curl_multi_poll(multi, nullptr, 0, 100, nullptr);
        curl_multi_perform(multi, &running);
    } while (running > 0 || next < urls.size());
    curl_multi_cleanup(multi);
    return Seconds(start);
}

// A Web Mercator map of one web tile layer.
struct TileMap : KVGIS_Picture {
    KVGIS_MapLayer Layer;
    KVGIS_CoordinateSystem GetProjectionCoordinateSystem() const override {
        return KVGIS_GetCoordinateSystem_WebMercator();
    }
    void RenderGISPicture(KVGIS_Canvas &canvas) const override {
        for (int32_t stage = 0; stage < KVPIC_NumDrawStages; ++stage)
            Layer.Draw(canvas, KVPIC_DrawStageType(stage));
    }
};

} // namespace

int main() {
    KVLOW_WIN_SetInstanceHandle(::GetModuleHandleA(nullptr));
    KV_Timer_InitializationServiceCallback(KV_InitializationService::Stage_InitializeTranslationUnit);
    const std::filesystem::path root =
        std::filesystem::temp_directory_path() / ("tiles_bench_" + std::to_string(::getpid()));
    std::filesystem::create_directories(root);
    KVCACHE_GetPool().SetDiskCacheRootDirectory(root.string().c_str());
    KVCACHE_GetPool().SetMemoryCacheSizeLimit(int64_t(1) << 30);

    KVIMG_Image tile(KVIMG_Size(256, 256), 24);
    tile.SetToColor(KVR_Color(40, 90, 160));
    const KV_String png = KVIMGIO_SaveToBuffer_PNG(tile);
    if (!NginxServer::IsInstalled()) {
        std::printf("nginx is not installed\n");
        return 1;
    }
    for (int32_t i = 0; i < NumTiles; ++i) {
        const std::filesystem::path file = root / "www" / "tiles" / std::to_string(Zoom) /
                                           std::to_string(i % Columns) /
                                           (std::to_string(i / Columns) + ".png");
        std::filesystem::create_directories(file.parent_path());
        std::ofstream(file, std::ios::binary).write(png.GetCharPtr(), png.GetLength());
    }
    NginxServer server((root / "www").string(), (root / "nginx").string());

    KVGIS_SlippyMapTileIdType base;
    base.TileURLPrefix = (server.BaseURL() + "/tiles").c_str();
    base.TileURLSuffix = ".png";
    KVIMG_Image image(KVIMG_Size(2, 2), 24);
    std::vector<std::string> urls;
    auto start = std::chrono::steady_clock::now();
    for (int32_t i = 0; i < NumTiles; ++i) {
        const KVGIS_SlippyMapTileIdType id = base.At(Zoom, i % Columns, i / Columns);
        KVGIS_GetSlippyMapTile(id, image, nullptr);
        urls.push_back(std::string(id.CreateTileURL().GetCharPtr()));
    }
    const bool settled = PumpUntil([] { return KVGIS_GetSlippyMapTileDownloadQueueDepth() == 0; },
                                   std::chrono::milliseconds(600000));
    const double managerSeconds = Seconds(start);
    const int32_t parallel = KVDM_GlobalOptions::GetMaxNumActiveConnections_PerHost();
    const double curlSeconds = FetchWithCurlMulti(urls, parallel);
    std::printf("%d tiles through the tile manager: %.3f s, %.0f tiles/s%s\n", NumTiles, managerSeconds,
                NumTiles / managerSeconds, settled ? "" : " (not all finished)");
    std::printf("%d tiles through libcurl multi, %d at once: %.3f s, %.0f tiles/s (ratio %.2f)\n", NumTiles,
                parallel, curlSeconds, NumTiles / curlSeconds, managerSeconds / curlSeconds);

    // Redraws of a 20 x 20 view from the memory cache.
    std::unordered_map<std::string, KVIMG_Image> plain;
    for (const std::string &url : urls)
        plain.emplace(url, tile);
    start = std::chrono::steady_clock::now();
    int32_t available = 0;
    for (int32_t r = 0; r < NumRedraws; ++r)
        for (int32_t y = 0; y < ViewSide; ++y)
            for (int32_t x = 0; x < ViewSide; ++x)
                available += KVGIS_GetSlippyMapTile(base.At(Zoom, x, y), image, nullptr) == 0;
    const double cacheSeconds = Seconds(start);
    start = std::chrono::steady_clock::now();
    size_t found = 0;
    for (int32_t r = 0; r < NumRedraws; ++r)
        for (int32_t y = 0; y < ViewSide; ++y)
            for (int32_t x = 0; x < ViewSide; ++x) {
                const auto hit = plain.find(urls[size_t(y * Columns + x)]);
                if (hit != plain.end()) {
                    image = hit->second;
                    ++found;
                }
            }
    const double mapSeconds = Seconds(start);
    std::printf("%d redraws of %d x %d tiles from the memory cache: %.3f ms a redraw (%d of %d available)\n",
                NumRedraws, ViewSide, ViewSide, 1000 * cacheSeconds / NumRedraws, available,
                NumRedraws * ViewSide * ViewSide);
    std::printf("the same from std::unordered_map: %.3f ms a redraw (%zu found, ratio %.1f)\n",
                1000 * mapSeconds / NumRedraws, found, cacheSeconds / mapSeconds);

    // Exports of the 20 x 20-tile view (tiles 1 to 20 each way, one tile pixel to one image pixel),
    // each laid out afresh: all its tiles and those of its margin come from the memory cache.
    KVGIS_SlippyMapMapLayerOptions options;
    options.TileURLPrefix = base.TileURLPrefix;
    TileMap map;
    map.Layer = KVGIS_GetSlippyMapMapLayer(options);
    const double tileMeters = 2 * HalfWorld / (1 << Zoom);
    const KVGIS_BBox view(-HalfWorld + tileMeters, HalfWorld - 21 * tileMeters, ViewSide * tileMeters,
                          ViewSide * tileMeters);
    KVGIS_StandardGISPictureAdaptor adaptor(map);
    adaptor.SetGISAreaOfInterest(KVCG_Polygon(view), KVGIS_GetCoordinateSystem_WebMercator());
    KVPIC_PictureUtils_DrawOnImage::OptionsType o;
    o.SetImageSizeInPixels(KV_Point<int32_t>(ViewSide * 256, ViewSide * 256), 96);
    const int32_t queuedBefore = KVGIS_GetSlippyMapTileDownloadQueueDepth();
    start = std::chrono::steady_clock::now();
    for (int32_t e = 0; e < NumExports; ++e)
        KVPIC_PictureUtils_DrawOnImage::DrawOnImage(adaptor, o);
    const double exportSeconds = Seconds(start);
    std::printf(
        "%d exports of the %d x %d-tile view (%d x %d pixels) through the layer: %.1f ms an export%s\n",
        NumExports, ViewSide, ViewSide, ViewSide * 256, ViewSide * 256, 1000 * exportSeconds / NumExports,
        KVGIS_GetSlippyMapTileDownloadQueueDepth() == queuedBefore ? "" : " (some tiles were downloaded)");

    KVDM_GetDownloadManager().CloseAll();
    std::filesystem::remove_all(root);
    return settled ? 0 : 1;
}
