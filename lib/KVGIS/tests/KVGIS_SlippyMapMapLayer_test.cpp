// The web map tile layer against tiles that nginx serves from a temporary folder: exports that wait
// and put every tile in its place, a second process that draws from the disk cache, on-screen
// draws that never wait and show substitutes, retries of failed tiles on the virtual clock, grey
// tiles, the attribution, and views the tile scheme cannot address; then the options and the layer
// value themselves.

#include "KVGIS_SlippyMapMapLayer.h"

#include "KVDMTestSupport.h"
#include "KVDM_DownloadManager.h"
#include "KVF_MessageHooks.h"
#include "KVGIS_Canvas.h"
#include "KVGIS_CoordinateSystemReference_LongLat.h"
#include "KVGIS_CoordinateSystemReference_WebMercator.h"
#include "KVGIS_Picture.h"
#include "KVGIS_StandardGISPictureAdaptor.h"
#include "KVIMGIO_ImageFile.h"
#include "KVIMG_ImageTransformations.h"
#include "KVLOW_WIN_Core.h"
#include "KVPIC_PictureUtils_DrawOnImage.h"
#include "KV_ApplicationConfigurationRegistry.h"
#include "KV_DeveloperTest.h"
#include "KV_InitializationService.h"
#include "KV_Registry.h"
#include "KV_RegistryBinaryStream.h"
#include "KV_SeekableStreamSink.h"
#include "KV_StringStreamSource.h"
#include "KV_Timer.h"
#include "SondrelProgramText.h"

#include <gtest/gtest.h>
#include <w32_kernel.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <limits>

using namespace kvdm_test;
namespace fs = std::filesystem;
using DOI = KVPIC_PictureUtils_DrawOnImage;

namespace {

constexpr double HalfWorld = 20037508.34278924;
constexpr double PixelsPerInch = 96;
constexpr int32_t TilePixels = KVGIS_SlippyMapTileSize_Pixels;
constexpr int32_t FinestServedZoomLevel = 4;
const KVR_Color DownloadingGrey(242, 242, 242);
const KVR_Color ErrorGrey(100, 100, 100);

std::string Str(const KV_String &s) {
    return std::string(s.GetCharPtr(), s.GetLength());
}

// Quadrants of a tile: 0 north-west, 1 north-east, 2 south-west, 3 south-east. Every tile of the
// served zoom levels has four colours of its own.
KVR_Color TileColor(int32_t z, int32_t x, int32_t y, int32_t quadrant) {
    return KVR_Color(uint8_t(10 + 50 * z + 12 * quadrant), uint8_t(8 + 15 * x), uint8_t(8 + 15 * y));
}

KVIMG_Image TileImage(int32_t z, int32_t x, int32_t y) {
    KVIMG_Image image(KVIMG_Size(TilePixels, TilePixels), 24);
    for (int32_t row = 0; row < TilePixels; ++row) { // rows count from the bottom
        uint8_t *p = image.Get24BPPScanLine_ReadWrite(row);
        for (int32_t c = 0; c < TilePixels; ++c) {
            const KVR_Color color = TileColor(z, x, y, (c >= TilePixels / 2) + 2 * (row < TilePixels / 2));
            p[3 * c] = color.GetBlue();
            p[3 * c + 1] = color.GetGreen();
            p[3 * c + 2] = color.GetRed();
        }
    }
    return image;
}

void WriteBytes(const fs::path &path, const KV_String &bytes) {
    fs::create_directories(path.parent_path());
    std::ofstream(path, std::ios::binary).write(bytes.GetCharPtr(), bytes.GetLength());
}

// One tile service of the test: PNG tiles in zoom/column/row order, or JPEG tiles in zoom/row/column
// order, for zoom levels 0 to 4.
struct ServiceType {
    const char *Folder;
    const char *Suffix;
    int32_t Scheme;
    int32_t Tolerance; // of the decoded colours
};
const ServiceType PngService{"png", ".png", KVGIS_SlippyMapMapLayer_TileAddressingScheme_ZoomXY, 0};
const ServiceType JpegService{"jpeg", ".jpg", KVGIS_SlippyMapMapLayer_TileAddressingScheme_ZoomYX, 6};

void WriteService(const fs::path &root, const ServiceType &service) {
    for (int32_t z = 0; z <= FinestServedZoomLevel; ++z)
        for (int32_t x = 0; x < (1 << z); ++x)
            for (int32_t y = 0; y < (1 << z); ++y) {
                const KVIMG_Image tile = TileImage(z, x, y);
                const bool png = service.Scheme == KVGIS_SlippyMapMapLayer_TileAddressingScheme_ZoomXY;
                const int32_t first = png ? x : y, second = png ? y : x;
                WriteBytes(root / service.Folder / std::to_string(z) / std::to_string(first) /
                               (std::to_string(second) + service.Suffix),
                           png ? KVIMGIO_SaveToBuffer_PNG(tile) : KVIMGIO_SaveToBuffer_JPG(tile, 95));
            }
}

// A Web Mercator map of web tile layers; it lends the canvas a persistent-picture support, as the
// on-screen picture view does, when it has one.
struct TileMap : KVGIS_Picture {
    std::vector<KVGIS_MapLayer> Layers;
    KVPIC_Canvas_PersistentPictureSupport *Support = nullptr;
    KVGIS_CoordinateSystem Projection = KVGIS_GetCoordinateSystem_WebMercator();

    KVGIS_CoordinateSystem GetProjectionCoordinateSystem() const override { return Projection; }
    void RenderGISPicture(KVGIS_Canvas &canvas) const override {
        if (Support)
            canvas.GetPictureCanvas().SetPersistentPictureSupport(Support);
        for (int32_t stage = 0; stage < KVPIC_NumDrawStages; ++stage)
            for (const KVGIS_MapLayer &layer : Layers)
                layer.Draw(canvas, KVPIC_DrawStageType(stage));
    }
};

// The square picture of the Web Mercator area, at 96 pixels per inch: the whole world in 256 << z
// pixels shows zoom level z one tile pixel to one image pixel.
KVIMG_Image Render(const TileMap &map, const KVGIS_BBox &area, int32_t pixels) {
    KVGIS_StandardGISPictureAdaptor adaptor(map);
    adaptor.SetGISAreaOfInterest(KVCG_Polygon(area), map.Projection);
    DOI::OptionsType o;
    o.SetImageSizeInPixels(KV_Point<int32_t>(pixels, pixels), PixelsPerInch);
    o.SetInitialBackgroundColor(KVR_White);
    o.SetClearCanvas(true);
    return DOI::DrawOnImage(adaptor, o);
}

const KVGIS_BBox World(-HalfWorld, -HalfWorld, 2 * HalfWorld, 2 * HalfWorld);

// The pixel at column x and row y counted from the top.
KVR_Color PixelAt(const KVIMG_Image &image, int32_t x, int32_t yFromTop) {
    return image.GetPixelColor(x, image.GetHeight() - 1 - yFromTop);
}

bool Near(KVR_Color a, KVR_Color b, int32_t tolerance) {
    return std::abs(a.GetRed() - b.GetRed()) <= tolerance &&
           std::abs(a.GetGreen() - b.GetGreen()) <= tolerance &&
           std::abs(a.GetBlue() - b.GetBlue()) <= tolerance;
}

std::string Text(KVR_Color c) {
    return std::to_string(c.GetRed()) + "," + std::to_string(c.GetGreen()) + "," +
           std::to_string(c.GetBlue());
}

// Every quadrant of every tile of a whole-world picture at zoom level z, against the colour the
// function gives for tile (x, y) and quadrant q; the first mismatch, or empty.
template <class Expected>
std::string CompareWorld(const KVIMG_Image &image, int32_t z, int32_t tolerance, Expected expected) {
    const int32_t n = 1 << z, quarter = TilePixels / 4;
    for (int32_t y = 0; y < n; ++y)
        for (int32_t x = 0; x < n; ++x)
            for (int32_t q = 0; q < 4; ++q) {
                const int32_t px = x * TilePixels + quarter * (1 + 2 * (q % 2));
                const int32_t py = y * TilePixels + quarter * (1 + 2 * (q / 2));
                const KVR_Color got = PixelAt(image, px, py), want = expected(x, y, q);
                if (!Near(got, want, tolerance))
                    return "tile " + std::to_string(x) + "," + std::to_string(y) + " quadrant " +
                           std::to_string(q) + ": " + Text(got) + " instead of " + Text(want);
            }
    return std::string();
}

void SavePicture(const KVIMG_Image &image, const char *name) {
    const fs::path shown = fs::path(SONDREL_BINARY_DIR) / "test-pictures" / name;
    WriteBytes(shown, KVIMGIO_SaveToBuffer_PNG(image));
    std::printf("Web map drawn to %s\n", shown.c_str());
}

size_t CountRequests(const std::vector<std::string> &lines, const std::string &pathPrefix) {
    size_t n = 0;
    for (const std::string &line : lines)
        n += line.rfind("GET " + pathPrefix, 0) == 0;
    return n;
}

// The first stage, as a program runs it (it starts the area fills' drawing library), and the timers'
// window, once per process.
void StartDrawingAndTimers() {
    static bool started = false;
    if (started)
        return;
    started = true;
    using IS = KV_InitializationService;
    KVLOW_WIN_SetInstanceHandle(::GetModuleHandleA(nullptr));
    if (IS::GetMostRecentStageCompleted() < IS::Stage_InitializeDefinition)
        IS::PerformStage(IS::Stage_InitializeDefinition);
    if (IS::GetMostRecentStageCompleted() < IS::Stage_InitializeTranslationUnit)
        KV_Timer_InitializationServiceCallback(IS::Stage_InitializeTranslationUnit);
}

// The test's tiles, written once per process, served by nginx; the disk cache in a folder of the
// test's own, so that tiles cached by one test never answer another's.
class SlippyMapLayerTest : public testing::Test {
protected:
    static void SetUpTestSuite() { StartDrawingAndTimers(); }
    void SetUp() override {
        if (!NginxServer::IsInstalled())
            GTEST_SKIP() << "nginx is not installed";
        const auto *info = testing::UnitTest::GetInstance()->current_test_info();
        Root =
            fs::temp_directory_path() / ("kvgis_webmap_" + std::to_string(::getpid()) + "_" + info->name());
        fs::remove_all(Root);
        for (const ServiceType *s : {&PngService, &JpegService})
            WriteService(Root / "www", *s);
        Server = std::make_unique<NginxServer>((Root / "www").string(), (Root / "nginx").string());
        KVCACHE_GetPool().SetDiskCacheRootDirectory(sondrel_test::ProgramPath(Root / "cache").c_str());
    }
    void TearDown() override {
        if (Root.empty())
            return;
        PumpUntil([] { return KVGIS_GetSlippyMapTileDownloadQueueDepth() == 0; });
        Server.reset();
        fs::remove_all(Root);
    }

    KVGIS_SlippyMapMapLayerOptions OptionsFor(const ServiceType &service) const {
        KVGIS_SlippyMapMapLayerOptions o;
        o.TileURLPrefix = (Server->BaseURL() + "/" + service.Folder).c_str();
        o.TileURLSuffix = service.Suffix;
        o.TileAddressingScheme = service.Scheme;
        return o;
    }
    TileMap MapOf(const KVGIS_SlippyMapMapLayerOptions &options) const {
        TileMap map;
        map.Layers.push_back(KVGIS_GetSlippyMapMapLayer(options));
        return map;
    }
    static bool Settle() {
        return PumpUntil([] { return KVGIS_GetSlippyMapTileDownloadQueueDepth() == 0; });
    }

    fs::path Root;
    std::unique_ptr<NginxServer> Server;
    // The waiting draw spins the message loop through the application object, whose idle
    // processing lets the headless clock follow real time.
    ApplicationObject App;
    IdleClockFollowsRealTime Clock;
};

} // namespace

TEST_F(SlippyMapLayerTest, AnExportWaitsAndPutsEveryTileInItsPlace) {
    for (const ServiceType *service : {&PngService, &JpegService}) {
        for (int32_t z : {0, 2}) {
            const KVIMG_Image image = Render(MapOf(OptionsFor(*service)), World, TilePixels << z);
            EXPECT_EQ(KVGIS_GetSlippyMapTileDownloadQueueDepth(), 0) << "the export waited";
            EXPECT_EQ(CompareWorld(image, z, service->Tolerance,
                                   [z](int32_t x, int32_t y, int32_t q) { return TileColor(z, x, y, q); }),
                      "")
                << service->Folder << " zoom " << z;
            if (z == 2 && service == &PngService)
                SavePicture(image, "web-tiles-export.png");
            // Each visible tile once; nothing around them is fetched for an export.
            EXPECT_EQ(CountRequests(Server->Requests(),
                                    std::string("/") + service->Folder + "/" + std::to_string(z) + "/"),
                      size_t(1) << (2 * z));
        }
    }
    // The column comes first under zoom/x/y, the row under zoom/y/x.
    const std::vector<std::string> lines = Server->Requests();
    EXPECT_EQ(CountRequests(lines, "/png/2/3/1.png"), 1u);
    EXPECT_EQ(CountRequests(lines, "/jpeg/2/1/3.jpg"), 1u);
}

// Run by the next test in a process of its own: draws the view named by the environment from the
// disk cache folder it names and writes the picture where it says.
TEST(SlippyMapLayerSecondProcess, DrawsTheViewNamedByTheEnvironment) {
    const char *cache = std::getenv("SONDREL_WEBMAP_CHILD_CACHE");
    if (!cache)
        GTEST_SKIP() << "run by AnotherProcessDrawsTheSameViewFromTheDiskCache";
    StartDrawingAndTimers();
    KVCACHE_GetPool().SetDiskCacheRootDirectory(sondrel_test::ProgramText(cache).c_str());
    KVGIS_SlippyMapMapLayerOptions options;
    options.TileURLPrefix = std::getenv("SONDREL_WEBMAP_CHILD_PREFIX");
    TileMap map;
    map.Layers.push_back(KVGIS_GetSlippyMapMapLayer(options));
    WriteBytes(std::getenv("SONDREL_WEBMAP_CHILD_OUTPUT"),
               KVIMGIO_SaveToBuffer_PNG(Render(map, World, 1024)));
}

TEST_F(SlippyMapLayerTest, AnotherProcessDrawsTheSameViewFromTheDiskCache) {
    const KVGIS_SlippyMapMapLayerOptions options = OptionsFor(PngService);
    const KVIMG_Image first = Render(MapOf(options), World, 1024);
    const size_t requests = Server->Requests().size();
    ASSERT_EQ(requests, 16u);

    const fs::path output = Root / "second.png";
    setenv("SONDREL_WEBMAP_CHILD_CACHE", (Root / "cache").c_str(), 1);
    setenv("SONDREL_WEBMAP_CHILD_PREFIX", Str(options.TileURLPrefix).c_str(), 1);
    setenv("SONDREL_WEBMAP_CHILD_OUTPUT", output.c_str(), 1);
    const int code =
        RunProgram({fs::read_symlink("/proc/self/exe").string(),
                    "--gtest_filter=SlippyMapLayerSecondProcess.DrawsTheViewNamedByTheEnvironment"});
    unsetenv("SONDREL_WEBMAP_CHILD_CACHE");
    ASSERT_EQ(code, 0);
    const KVIMG_Image second = KVIMGIO_LoadFromFile(KV_FileName(sondrel_test::ProgramPath(output).c_str()), 0,
                                                    KVIMGIO_ImageFormatBestGuess_PNG);
    EXPECT_EQ(CompareWorld(second, 2, 0,
                           [&](int32_t x, int32_t y, int32_t q) {
                               return PixelAt(first, x * TilePixels + 64 * (1 + 2 * (q % 2)),
                                              y * TilePixels + 64 * (1 + 2 * (q / 2)));
                           }),
              "");
    EXPECT_EQ(Server->Requests().size(), requests) << "the second process asked the server";
}

TEST_F(SlippyMapLayerTest, OnScreenDrawsNeverWaitShowSubstitutesAndAskForARedraw) {
    const KVGIS_SlippyMapMapLayerOptions options = OptionsFor(PngService);
    // Zoom level 1 in the cache: the coarser level of zoom 2, the finer level of zoom 0.
    Render(MapOf(options), World, 512);
    ASSERT_EQ(Server->Requests().size(), 4u);

    KVPIC_Canvas_PersistentPictureSupport support;
    TileMap map = MapOf(options);
    map.Support = &support;
    const KVIMG_Image substitutes = Render(map, World, 1024);
    EXPECT_GT(KVGIS_GetSlippyMapTileDownloadQueueDepth(), 0) << "the draw did not wait";
    EXPECT_EQ(support.GetRecommendedAutomaticRedrawDelay().GetAsMilliseconds(), 250);
    // Each tile shows the square of its parent that it covers, enlarged.
    EXPECT_EQ(CompareWorld(substitutes, 2, 0,
                           [](int32_t x, int32_t y, int32_t) {
                               return TileColor(1, x / 2, y / 2, (x % 2) + 2 * (y % 2));
                           }),
              "");

    ASSERT_TRUE(Settle());
    support.ResetRecommendedAutomaticRedrawDelay();
    const KVIMG_Image tiles = Render(map, World, 1024);
    EXPECT_EQ(
        CompareWorld(tiles, 2, 0, [](int32_t x, int32_t y, int32_t q) { return TileColor(2, x, y, q); }), "");
    EXPECT_EQ(support.GetRecommendedAutomaticRedrawDelay().GetAsMilliseconds(),
              KVPIC_Canvas_PersistentPictureSupport::NeverRedrawDelayInMilliseconds);
    // Nothing changed: the next draw reuses the layout.
    auto *state = dynamic_cast<KVGIS_SlippyMapPersistentPictureStateBase *>(
        support.States.GetExistingValue(KVGIS_SlippyMapPersistentPictureStateKey).Get());
    ASSERT_NE(state, nullptr);
    const int32_t layouts = state->LayoutCount;
    Render(map, World, 1024);
    EXPECT_EQ(state->LayoutCount, layouts);

    // Zoom level 0, not cached, is made of its four cached children, each halved.
    KVPIC_Canvas_PersistentPictureSupport coarse;
    map.Support = &coarse;
    const KVIMG_Image fromChildren = Render(map, World, 256);
    for (int32_t child = 0; child < 4; ++child)
        for (int32_t q = 0; q < 4; ++q) {
            const int32_t px = 128 * (child % 2) + 32 * (1 + 2 * (q % 2));
            const int32_t py = 128 * (child / 2) + 32 * (1 + 2 * (q / 2));
            EXPECT_EQ(Text(PixelAt(fromChildren, px, py)), Text(TileColor(1, child % 2, child / 2, q)))
                << child << " " << q;
        }
    EXPECT_EQ(coarse.GetRecommendedAutomaticRedrawDelay().GetAsMilliseconds(), 250);
}

TEST_F(SlippyMapLayerTest, OnceEveryVisibleTileIsInTheTwoRingsAroundThemAreFetchedInsideTheMap) {
    const KVGIS_SlippyMapMapLayerOptions options = OptionsFor(PngService);
    // Tile (1, 1) of zoom level 2; the margin of the view reaches its neighbours, so columns and
    // rows 0 to 2 are visible. The export caches them.
    const double tile = HalfWorld / 2;
    const KVGIS_BBox view(-HalfWorld + tile, HalfWorld - 2 * tile, tile, tile);
    TileMap map = MapOf(options);
    Render(map, view, TilePixels);
    ASSERT_EQ(CountRequests(Server->Requests(), "/png/2/"), 9u);

    KVPIC_Canvas_PersistentPictureSupport support;
    map.Support = &support;
    Render(map, view, TilePixels);
    ASSERT_TRUE(Settle());
    // The first ring: column 3 of rows 0 to 3 and row 3 of columns 0 to 2; the rest lies off the map.
    const std::vector<std::string> lines = Server->Requests();
    EXPECT_EQ(CountRequests(lines, "/png/2/"), 16u);
    for (const char *path : {"/png/2/3/0.png", "/png/2/3/3.png", "/png/2/0/3.png", "/png/2/2/3.png"})
        EXPECT_EQ(CountRequests(lines, path), 1u) << path;
    EXPECT_EQ(support.GetRecommendedAutomaticRedrawDelay().GetAsMilliseconds(),
              KVPIC_Canvas_PersistentPictureSupport::NeverRedrawDelayInMilliseconds);
}

TEST_F(SlippyMapLayerTest, AViewThatMovesDropsTheQueuedDownloadsItLeftBehind) {
    KVPIC_Canvas_PersistentPictureSupport support;
    TileMap map = MapOf(OptionsFor(PngService));
    map.Support = &support;
    // Two tiles square of zoom level 4 in the north-west corner, then in the south-east corner,
    // before any download has started.
    const double tile = HalfWorld / 8;
    Render(map, KVGIS_BBox(-HalfWorld, HalfWorld - 2 * tile, 2 * tile, 2 * tile), 2 * TilePixels);
    Render(map, KVGIS_BBox(HalfWorld - 2 * tile, -HalfWorld, 2 * tile, 2 * tile), 2 * TilePixels);
    ASSERT_TRUE(Settle());
    const std::vector<std::string> lines = Server->Requests();
    EXPECT_EQ(CountRequests(lines, "/png/4/0/"), 0u);
    EXPECT_EQ(CountRequests(lines, "/png/4/15/15.png"), 1u);
}

TEST_F(SlippyMapLayerTest, EscapeWhileAnExportWaitsCancelsTheExport) {
    // Tiles that never come until released, and an Escape key reaching a framework window while the
    // export polls.
    const KV_String png = KVIMGIO_SaveToBuffer_PNG(TileImage(0, 0, 0));
    LoopbackHttpServer held([&png](const LoopbackRequest &) {
        LoopbackResponse r = Reply(200, Str(png));
        r.HoldBeforeResponse = true;
        return r;
    });
    KVGIS_SlippyMapMapLayerOptions options;
    options.TileURLPrefix = held.URL("/held");
    KV_Timer escape(KV_ElapsedTime(1000), KV_TimerCallback([] {
                        MSG key{};
                        key.message = WM_KEYDOWN;
                        key.wParam = VK_ESCAPE;
                        KVF_ProcessRawHooks(key);
                    }));
    try {
        Render(MapOf(options), World, TilePixels);
        ADD_FAILURE() << "the export was not canceled";
    } catch (const KV_Exception &e) {
        EXPECT_EQ(Str(e.GetName()), "Operation Canceled");
    }
    EXPECT_FALSE(KVF_AnyRawHooksInstalled()) << "polling mode was left";
    held.ReleaseAll();
}

TEST_F(SlippyMapLayerTest, FailedTilesAreRetriedAfterTenTwentyAndFortySeconds) {
    KVGIS_SlippyMapMapLayerOptions options = OptionsFor(PngService);
    options.TileURLPrefix += "/absent";
    const TileMap map = MapOf(options);
    // An export draws anew each time, so each shows whether the tile was asked for again.
    const KVIMG_Image failed = Render(map, World, TilePixels);
    EXPECT_EQ(Text(PixelAt(failed, 128, 128)), Text(ErrorGrey));
    EXPECT_EQ(Server->Requests().size(), 1u);
    size_t expected = 1;
    for (DWORD delay : {10000, 20000, 40000}) {
        W32SI_AdvanceVirtualClock(delay - 1000);
        Render(map, World, TilePixels);
        EXPECT_EQ(Server->Requests().size(), expected) << "before " << delay << " ms";
        W32SI_AdvanceVirtualClock(1500);
        const KVIMG_Image again = Render(map, World, TilePixels);
        EXPECT_EQ(Server->Requests().size(), ++expected) << "after " << delay << " ms";
        EXPECT_EQ(Text(PixelAt(again, 128, 128)), Text(ErrorGrey));
    }
}

TEST_F(SlippyMapLayerTest, DeltasZeroAndMinusHundredStoreGreyTiles) {
    KVGIS_SlippyMapMapLayerOptions grey = OptionsFor(PngService);
    grey.SaturationDelta = -100;
    const KVIMG_Image greyImage = Render(MapOf(grey), World, 512);
    const KVIMG_Image colouredImage = Render(MapOf(OptionsFor(PngService)), World, 512);
    // The same tiles, fetched once for each look.
    EXPECT_EQ(CountRequests(Server->Requests(), "/png/1/"), 8u);
    EXPECT_EQ(CompareWorld(colouredImage, 1, 0,
                           [](int32_t x, int32_t y, int32_t q) { return TileColor(1, x, y, q); }),
              "");
    KVGIS_SlippyMapTileIdType id;
    id.TileURLPrefix = grey.TileURLPrefix;
    id.TileURLSuffix = grey.TileURLSuffix;
    id.SaturationDelta = -100;
    KVGIS_SlippyMapTileCache &cache = KVGIS_GetSlippyMapTileCache();
    for (int32_t x = 0; x < 2; ++x)
        for (int32_t y = 0; y < 2; ++y) {
            const KVGIS_SlippyMapTileIdType tile = id.At(1, x, y);
            // From the disk file, as a later run would find it.
            cache.RemoveFromMemoryCacheIfExists(cache.CalculateItemId(tile));
            KVGIS_SlippyMapTileCache_DataImagePairType stored;
            ASSERT_TRUE(cache.GetIfExists(tile, stored));
            for (int32_t q = 0; q < 4; ++q) {
                const KVR_Color c = KVIMG_Insure24Bits(stored.TileImage)
                                        .GetPixelColor(64 + 128 * (q % 2), 192 - 128 * (q / 2));
                EXPECT_TRUE(c.GetRed() == c.GetGreen() && c.GetGreen() == c.GetBlue()) << Text(c);
                const KVR_Color shown =
                    PixelAt(greyImage, 256 * x + 64 + 128 * (q % 2), 256 * y + 64 + 128 * (q / 2));
                EXPECT_EQ(Text(shown), Text(c));
            }
        }
}

TEST_F(SlippyMapLayerTest, TheAttributionLogoAndTextSitAtTheLowerRightCorner) {
    KVGIS_SlippyMapMapLayerOptions plain = OptionsFor(PngService);
    KVGIS_SlippyMapMapLayerOptions attributed = plain;
    attributed.AttributionText = "Tiles of the test";
    attributed.AttributionLogo = "intres:KVGIS_ESRI_Logo";
    const KVIMG_Image without = Render(MapOf(plain), World, 1024);
    const KVIMG_Image with = Render(MapOf(attributed), World, 1024);
    SavePicture(with, "web-tiles-attribution.png");
    // The logo (73 x 44 pixels) is drawn 24 mm wide, about 14.5 mm high, in the corner: its globe
    // lies in the left half.
    const double perMillimeter = PixelsPerInch / 25.4;
    const int32_t logoLeft = 1024 - int32_t(24 * perMillimeter),
                  logoTop = 1024 - int32_t(44.0 * 24 / 73 * perMillimeter);
    const KVR_Color ocean(30, 110, 190);
    int32_t oceanPixels = 0, textPixels = 0, creamPixels = 0;
    for (int32_t y = logoTop; y < 1024; ++y)
        for (int32_t x = logoLeft; x < 1024; ++x)
            oceanPixels += Near(PixelAt(with, x, y), ocean, 20);
    EXPECT_GT(oceanPixels, 200);
    EXPECT_EQ(Text(PixelAt(with, logoLeft - 200, 500)), Text(PixelAt(without, logoLeft - 200, 500)));
    // The text ends where the logo begins: dark grey letters on cream.
    for (int32_t y = 1024 - 20; y < 1024; ++y)
        for (int32_t x = logoLeft - 80; x < logoLeft - 2; ++x) {
            textPixels += Near(PixelAt(with, x, y), KVR_DarkGray, 40);
            creamPixels += PixelAt(with, x, y) == KVR_Cream;
        }
    EXPECT_GT(textPixels, 10);
    EXPECT_GT(creamPixels, 100);
    for (int32_t x = logoLeft; x < 1024; x += 7)
        EXPECT_FALSE(PixelAt(without, x, 1020) == KVR_Cream) << "no attribution without one";

    // The debug data stand in black on cream above the lower-left corner, 5 mm in.
    KVGIS_SlippyMapMapLayer_ShowDebugData = true;
    const KVIMG_Image debug = Render(MapOf(plain), World, 1024);
    KVGIS_SlippyMapMapLayer_ShowDebugData = false;
    const int32_t inset = int32_t(5 * perMillimeter);
    int32_t black = 0, cream = 0;
    for (int32_t y = 1024 - inset - 60; y < 1024 - inset; ++y)
        for (int32_t x = inset; x < inset + 200; ++x) {
            black += Near(PixelAt(debug, x, y), KVR_Black, 60);
            cream += PixelAt(debug, x, y) == KVR_Cream;
        }
    EXPECT_GT(black, 100);
    EXPECT_GT(cream, 1000);
}

// Run by the next test from a copy of this program that has the development-mode marker beside it.
TEST(SlippyMapLayerDevelopmentMode, ThePresetIsTheDefaultAndNoAttributionIsDrawn) {
    const char *prefix = std::getenv("SONDREL_WEBMAP_DEVELOPMENT_PREFIX");
    if (!prefix)
        GTEST_SKIP() << "run by InDevelopmentModeTheAttributionIsNeverDrawn";
    ASSERT_TRUE(KV_InDevelopmentMode());
    EXPECT_TRUE(KVGIS_SlippyMapMapLayerOptions() == KVGIS_SlippyMapMapLayer_GetDevelopmentModePreset());
    StartDrawingAndTimers();
    KVCACHE_GetPool().SetDiskCacheRootDirectory(
        sondrel_test::ProgramText(std::getenv("SONDREL_WEBMAP_DEVELOPMENT_CACHE")).c_str());
    // The preset's attribution, over tiles of the test's server.
    KVGIS_SlippyMapMapLayerOptions options = KVGIS_SlippyMapMapLayer_GetDevelopmentModePreset();
    options.TileURLPrefix = prefix;
    options.TileURLSuffix = ".png";
    options.TileAddressingScheme = KVGIS_SlippyMapMapLayer_TileAddressingScheme_ZoomXY;
    TileMap map;
    map.Layers.push_back(KVGIS_GetSlippyMapMapLayer(options));
    const KVIMG_Image image = Render(map, World, TilePixels);
    for (int32_t y = 128; y < TilePixels; y += 3)
        for (int32_t x = 128; x < TilePixels; x += 3)
            ASSERT_EQ(Text(PixelAt(image, x, y)), Text(TileColor(0, 0, 0, 3))) << x << "," << y;
}

TEST_F(SlippyMapLayerTest, InDevelopmentModeTheAttributionIsNeverDrawn) {
    // A link to this program in a folder of its own, with the marker beside it.
    const fs::path folder =
        fs::path(SONDREL_BINARY_DIR) / "testbin" / ("development-mode-" + std::to_string(::getpid()));
    fs::remove_all(folder);
    fs::create_directories(folder);
    const fs::path self = fs::read_symlink("/proc/self/exe");
    const fs::path program = folder / self.filename();
    std::error_code linkError;
    fs::create_hard_link(self, program, linkError);
    if (linkError)
        fs::copy_file(self, program);
    std::ofstream(folder / (self.filename().string() + "DevelopmentModeMarkerFile.txt")) << "development\n";
    setenv("SONDREL_WEBMAP_DEVELOPMENT_PREFIX", Str(OptionsFor(PngService).TileURLPrefix).c_str(), 1);
    setenv("SONDREL_WEBMAP_DEVELOPMENT_CACHE", (Root / "cache").c_str(), 1);
    const int code = RunProgram(
        {program.string(),
         "--gtest_filter=SlippyMapLayerDevelopmentMode.ThePresetIsTheDefaultAndNoAttributionIsDrawn"});
    unsetenv("SONDREL_WEBMAP_DEVELOPMENT_PREFIX");
    fs::remove_all(folder);
    EXPECT_EQ(code, 0);
    EXPECT_EQ(Server->Requests().size(), 1u) << "the copy drew the map";
}

TEST_F(SlippyMapLayerTest, AViewTheTileSchemeCannotAddressDrawsNoTilesAndFetchesNothing) {
    KVGIS_SlippyMapMapLayerOptions options = OptionsFor(PngService);
    options.MinZoomLevel = -3;
    options.MaxZoomLevel = -1;
    const KVIMG_Image image = Render(MapOf(options), World, 256);
    EXPECT_EQ(Text(PixelAt(image, 128, 128)), Text(KVR_Cream));
    EXPECT_EQ(Server->Requests().size(), 0u);
    // The finest level a tile index can name, forced on the whole world: a map image wider than
    // an image can be is refused before anything is allocated or fetched.
    options.MinZoomLevel = options.MaxZoomLevel = 30;
    try {
        Render(MapOf(options), World, 256);
        ADD_FAILURE() << "no exception";
    } catch (const KV_Exception &e) {
        EXPECT_EQ(Str(e.GetName()), "Map Too Large");
    }
    EXPECT_EQ(Server->Requests().size(), 0u);
}

TEST(SlippyMapLayerZoom, TheCanvasLevelBecomesAWholeLevelWithinTheOptionsRange) {
    const double NaN = std::numeric_limits<double>::quiet_NaN(),
                 Inf = std::numeric_limits<double>::infinity();
    const int32_t None = KVGIS_SlippyMapPersistentPictureStateBase::NoLayout;
    const struct {
        double Canvas;
        int32_t Min, Max;
        int32_t Zoom;
    } cases[] = {
        {6.9995, 0, 18, 7}, // within 0.001 below a level: that level
        {6.998, 0, 18, 6},  // farther below: the level under it
        {3.2, 12, 10, 12},  // a minimum above the maximum wins
        {25.0, 0, 18, 18},   {-2.0, 0, 18, 0},    {1e300, 0, 18, 18},
        {NaN, 0, 18, None}, // a view beyond Web Mercator's latitudes
        {Inf, 0, 18, None},  {-Inf, 0, 18, None}, {5.0, -3, -1, None}, // no tiles below level 0
        {5.0, 31, 40, None}, // nor finer than 32-bit tile indices reach
        {30.0, 0, 30, 30},
    };
    for (const auto &c : cases) {
        KVGIS_SlippyMapMapLayerOptions o;
        o.MinZoomLevel = c.Min;
        o.MaxZoomLevel = c.Max;
        EXPECT_EQ(KVGIS_SlippyMapMapLayer_GetIntegerZoomLevel(c.Canvas, o), c.Zoom)
            << c.Canvas << " " << c.Min;
    }
}

// ---- Options and the layer value ----

TEST(SlippyMapLayerOptions, DefaultsNamesAndTheLayerValue) {
    const KVGIS_SlippyMapMapLayerOptions o;
    EXPECT_EQ(Str(o.Name), " ");
    EXPECT_EQ(Str(o.TileURLSuffix), ".png");
    EXPECT_EQ(o.MinZoomLevel, 0);
    EXPECT_EQ(o.MaxZoomLevel, 18);
    EXPECT_EQ(Str(KVGIS_SlippyMapMapLayer_GetTileAddressingSchemeName(0)), "Zoom/X/Y");
    EXPECT_EQ(Str(KVGIS_SlippyMapMapLayer_GetTileAddressingSchemeName(1)), "Zoom/Y/X");

    const KVGIS_SlippyMapMapLayerOptions preset = KVGIS_SlippyMapMapLayer_GetDevelopmentModePreset();
    EXPECT_EQ(Str(preset.Name), "ESRI Road Map (with terrain)");
    EXPECT_EQ(Str(preset.TileURLPrefix), Str(KVGIS_SlippyMapMapLayer_DefaultTileServiceHost) +
                                             "/ArcGIS/rest/services/World_Street_Map/MapServer/tile");
    EXPECT_EQ(preset.TileAddressingScheme, 1);
    EXPECT_EQ(Str(preset.TileURLSuffix), ".jpg");
    EXPECT_NE(Str(preset.AttributionText).find("\xA9 OpenStreetMap contributors"), std::string::npos);
    EXPECT_EQ(Str(preset.AttributionLogo), "intres:KVGIS_ESRI_Logo");

    KVGIS_MapLayer layer = KVGIS_GetSlippyMapMapLayer();
    EXPECT_EQ(layer.GetRef()->GetTypeCode(), 7);
    EXPECT_EQ(Str(layer.GetRef()->GetTypeName()), "SlippyMap");
    KVGIS_SlippyMapMapLayerOptions named;
    named.TileURLPrefix = "tiles.test/base";
    EXPECT_EQ(Str(KVGIS_GetSlippyMapMapLayer(named).GetRef()->GetName()),
              "SlippyMap layer 'tiles.test/base'");
    named.Name = "";
    EXPECT_EQ(Str(KVGIS_GetSlippyMapMapLayer(named).GetRef()->GetName()),
              "SlippyMap layer 'tiles.test/base'");
    named.Name = "Streets";
    EXPECT_EQ(Str(KVGIS_GetSlippyMapMapLayer(named).GetRef()->GetName()), "SlippyMap layer 'Streets'");
    KVGIS_CoordinateSystem required = KVGIS_CreateCoordinateSystem_LongLat();
    EXPECT_TRUE(layer.GetRef()->RequiresProjection(required, KV_Point<double>(3, 50),
                                                   KVGIS_CreateCoordinateSystem_LongLat()));
    EXPECT_TRUE(required == KVGIS_GetCoordinateSystem_WebMercator());
    const KVGIS_BBox box = layer.GetRef()->GetBoundingBox(KVGIS_CreateCoordinateSystem_LongLat());
    EXPECT_TRUE(box.x == 0 && box.y == 0 && box.width == 0 && box.height == 0);
}

TEST(SlippyMapLayerOptions, TheHashFeedsStringsThenNumbersThenTheAttribution) {
    KVGIS_SlippyMapMapLayerOptions o;
    o.Name = "N";
    o.TileURLPrefix = "P";
    o.TileURLSuffix = "S";
    o.TileAddressingScheme = 1;
    o.MinZoomLevel = 2;
    o.MaxZoomLevel = 3;
    o.LuminanceDelta = 4;
    o.SaturationDelta = 5;
    o.AttributionText = "T";
    o.AttributionLogo = "L";
    KV_Hasher expected;
    expected.Update("NPS", 3);
    const int32_t numbers[] = {1, 2, 3, 4, 5};
    expected.Update(numbers, sizeof numbers);
    expected.Update("TL", 2);
    EXPECT_EQ(KV_Quick32BitHash(o), expected.GetHash().GetLower32Bits());
    // Every field takes part.
    KVGIS_SlippyMapMapLayerOptions other = o;
    other.MaxZoomLevel = 4;
    EXPECT_NE(KV_Quick32BitHash(other), KV_Quick32BitHash(o));
    EXPECT_TRUE(other != o);
}

TEST(SlippyMapLayerOptions, RegistryAndStreamFormsKeepEveryFieldAndDefaultTheMissingOnes) {
    KVGIS_SlippyMapMapLayerOptions o;
    o.Name = "Streets";
    o.TileURLPrefix = "http://127.0.0.1:9/t";
    o.TileURLSuffix = ".jpg";
    o.TileAddressingScheme = 1;
    o.MinZoomLevel = 12;
    o.MaxZoomLevel = 10;
    o.AttributionText = "Line 1\nLine 2";
    o.AttributionLogo = "logo.png";
    o.LuminanceDelta = -20;
    o.SaturationDelta = -100;
    KV_RegistryFolder folder;
    KVGIS_SetSlippyMapMapLayerOptions(&folder, "Web", o);
    EXPECT_TRUE(KVGIS_GetSlippyMapMapLayerOptions(&folder, "Web", KVGIS_SlippyMapMapLayerOptions()) == o);
    // A missing folder gives the defaults whole; a missing key its default.
    KVGIS_SlippyMapMapLayerOptions defaults;
    defaults.Name = "fallback";
    EXPECT_TRUE(KVGIS_GetSlippyMapMapLayerOptions(&folder, "Other", defaults) == defaults);
    folder.GetFolder("Web")->Delete("MaxZoomLevel");
    EXPECT_EQ(KVGIS_GetSlippyMapMapLayerOptions(&folder, "Web", defaults).MaxZoomLevel, 18);

    KVGIS_MapLayer layer = KVGIS_GetSlippyMapMapLayer(o);
    KV_String bytes;
    {
        KV_BinaryStreamFormatter f(KV_CreateStringStreamSink(bytes));
        layer.GetRef()->PutState(f);
    }
    KVGIS_MapLayer copy = KVGIS_GetSlippyMapMapLayer();
    {
        KV_BinaryStreamParser p(KV_CreateStringStreamSource(bytes));
        copy.GetMutableRef()->GetState(p);
    }
    EXPECT_TRUE(static_cast<const KVGIS_SlippyMapMapLayerRef *>(copy.GetRef())->GetOptions() == o);
    // A stream without an "Options" folder gives default options.
    KV_String empty;
    {
        KV_BinaryStreamFormatter f(KV_CreateStringStreamSink(empty));
        KV_SaveRegistryFolderToBinaryStream(f, KV_RegistryFolder());
    }
    {
        KV_BinaryStreamParser p(KV_CreateStringStreamSource(empty));
        copy.GetMutableRef()->GetState(p);
    }
    EXPECT_TRUE(static_cast<const KVGIS_SlippyMapMapLayerRef *>(copy.GetRef())->GetOptions() ==
                KVGIS_SlippyMapMapLayerOptions());
}

TEST(SlippyMapLayerOptions, TheGlobalOptionsAreReadAtTheFourthStageAndWrittenAtTheTenth) {
    // The configuration store is usable from the second stage on; a child process runs the stages
    // so that this process's stages stay as the other tests expect them.
    EXPECT_EXIT(
        {
            using IS = KV_InitializationService;
            // Earlier tests of this process may have run the first stages already.
            for (int32_t stage = IS::GetMostRecentStageCompleted() + 1;
                 stage <= IS::Stage_InitializeTranslationUnit; ++stage)
                IS::PerformStage(static_cast<IS::StageType>(stage));
            KV_RegistryFolder *topic =
                KV_AppConfigRegistry_GetNamedTopicConfigFolder("SlippyMapGlobalOptions");
            KV_SetBool(topic, "ConstrainToIntegerZoomLevels", false);
            KV_SetBool(topic, "ShowDebugData", true);
            KV_SetString(topic, "DefaultTileServiceHost", "tiles.test");
            KVGIS_SlippyMapMapLayer_InitializationServiceCallback(IS::Stage_InitializeGlobal);
            const bool loaded =
                !KVGIS_GetSlippyMapMapLayer().GetRef()->ShouldDisplayOnlyAtSlippyMapZoomLevels() &&
                KVGIS_SlippyMapMapLayer_ShowDebugData &&
                Str(KVGIS_SlippyMapMapLayer_GetDevelopmentModePreset().TileURLPrefix)
                        .rfind("tiles.test/ArcGIS/rest/services/", 0) == 0;
            KVGIS_SlippyMapMapLayer_ConstrainToIntegerZoomLevels = true;
            KVGIS_SlippyMapMapLayer_ShowDebugData = false;
            KVGIS_SlippyMapMapLayer_InitializationServiceCallback(IS::Stage_DeinitializeGlobal);
            const bool stored = KV_GetBool(topic, "ConstrainToIntegerZoomLevels", false) &&
                                !KV_GetBool(topic, "ShowDebugData", true) &&
                                KV_GetString(topic, "DefaultTileServiceHost", "") == "tiles.test";
            std::exit(loaded && stored ? 0 : 1);
        },
        testing::ExitedWithCode(0), "");
}

TEST(SlippyMapLayerOptions, TheOptionsDialogEditsInPlaceAndACancelKeepsWhatItLeft) {
    // The user edits the name, then cancels.
    SlippyMapMapLayerEditOptionsCallback = [](KVGIS_SlippyMapMapLayerOptions &o) {
        o.Name = "Edited";
        throw KV_CancelCurrentOperationException();
    };
    KVGIS_MapLayer layer = KVGIS_GetSlippyMapMapLayer();
    EXPECT_NO_THROW(layer.GetMutableRef()->DisplayOptionsDialogBox());
    EXPECT_EQ(Str(static_cast<const KVGIS_SlippyMapMapLayerRef *>(layer.GetRef())->GetOptions().Name),
              "Edited");
    SlippyMapMapLayerEditOptionsCallback = nullptr;
}
