// Times 1,000 distinct 256 x 256 PNG tiles fetched from a loopback server through
// KVGIS_GetSlippyMapTile (download manager, libcurl driver on window timers of the headless
// display, decoding, caching), against libcurl's multi interface fetching the same tiles with the
// same number of connections and no bookkeeping; then 100 redraws of a 20 x 20-tile view answered
// from the memory cache, against a std::unordered_map of the same images.

#include "KVDMTestSupport.h"
#include "KVDM_DownloadManager.h"
#include "KVGIS_SlippyMapTileManager.h"
#include "KVIMGIO_ImageFile.h"
#include "KVLOW_WIN_Core.h"
#include "KV_InitializationService.h"
#include "KV_Timer.h"

#include <curl/curl.h>
#include <w32_kernel.h>

#include <chrono>
#include <cstdio>
#include <filesystem>
#include <unordered_map>

using namespace kvdm_test;

namespace {

constexpr int32_t NumTiles = 1000;
constexpr int32_t ViewSide = 20;
constexpr int32_t NumRedraws = 100;
constexpr int32_t Zoom = 10;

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
    const std::string body(png.GetCharPtr(), png.GetLength());
    LoopbackHttpServer server([&body](const LoopbackRequest &) { return Reply(200, body); });

    KVGIS_SlippyMapTileIdType base;
    base.TileURLPrefix = server.URL("/tiles");
    base.TileURLSuffix = ".png";
    KVIMG_Image image(KVIMG_Size(2, 2), 24);
    std::vector<std::string> urls;
    auto start = std::chrono::steady_clock::now();
    for (int32_t i = 0; i < NumTiles; ++i) {
        const KVGIS_SlippyMapTileIdType id = base.At(Zoom, i % 40, i / 40);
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
                const auto hit = plain.find(urls[size_t(y * 40 + x)]);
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

    KVDM_GetDownloadManager().CloseAll();
    std::filesystem::remove_all(root);
    return settled ? 0 : 1;
}
