/*
 * Tests tile ids, and tile lookup with its memory and disk caches, against an HTTP server on the
 * loopback interface. A typical test puts a body under the tile's path, asks for the tile and gets
 * a placeholder or substitute while the download is pending. It then pumps with Settle and asks
 * again, checking the returned state, sampled colours and the number of requests the server saw.
 * The cache pool, download queue, virtual clock and connection limit are shared by the process, so
 * tests compare counters as differences and drain the queue before they end.
 */
#include "KVGIS_SlippyMapTileManager.h"

#include "KVDMTestSupport.h"
#include "KVDM_DownloadManager.h"
#include "KVIMGIO_ImageFile.h"
#include "KVIMG_ImageTransformations.h"
#include "KVTimerTestSupport.h"
#include "KV_FileUtils.h"
#include "KV_InitializationService.h"
#include "SondrelProgramText.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <mutex>

using namespace kvdm_test;

namespace {

// Flat fill colours expected where a tile has no pixels to show, while its download is pending and
// after it failed. The tests compare them exactly, so they must change together with the manager's
// own placeholders.
const KVR_Color Downloading(242, 242, 242);
const KVR_Color Failed(100, 100, 100);

// The default size gives a valid tile; tests pass a smaller one to make an image that decodes
// properly but has the wrong dimensions.
KVIMG_Image Solid(KVR_Color color, int32_t size = KVGIS_SlippyMapTileSize_Pixels) {
    KVIMG_Image image(KVIMG_Size(size, size), 24);
    image.SetToColor(color);
    return image;
}

// Quadrants in map order: north-west, north-east, south-west, south-east (rows count from the bottom).
KVIMG_Image Quadrants(KVR_Color nw, KVR_Color ne, KVR_Color sw, KVR_Color se) {
    KVIMG_Image image(KVIMG_Size(256, 256), 24);
    for (int32_t row = 0; row < 256; ++row) {
        uint8_t *p = image.Get24BPPScanLine_ReadWrite(row);
        for (int32_t x = 0; x < 256; ++x) {
            const KVR_Color c = row >= 128 ? (x < 128 ? nw : ne) : (x < 128 ? sw : se);
            // A 24-bit pixel is stored as blue, green, red, so pixel x starts at byte 3 * x of its
            // scan line.
            p[3 * x] = c.GetBlue();
            p[3 * x + 1] = c.GetGreen();
            p[3 * x + 2] = c.GetRed();
        }
    }
    return image;
}

// Copies by length and not up to a terminator, because encoded PNG and JPEG data contains zero
// bytes.
std::string Bytes(const KV_String &s) {
    return std::string(s.GetCharPtr(), s.GetLength());
}

// Colour at the middle of a quadrant: 0 north-west, 1 north-east, 2 south-west, 3 south-east.
KVR_Color QuadrantColor(const KVIMG_Image &image, int32_t quadrant) {
    // Odd quadrants are east and quadrants 0 and 1 are north. Quadrant 1 is therefore sampled at x
    // 192, row 192, which is 64 pixels from the nearest edge or seam and so unaffected by blending
    // there.
    const int32_t x = quadrant % 2 ? 192 : 64;
    const int32_t row = quadrant < 2 ? 192 : 64;
    return KVIMG_Insure24Bits(image).GetPixelColor(x, row);
}

// Serves tile files put into it by path; anything else is 404. Tiles under "/fail/" answer 500;
// those under "/hold/" wait for the test to release them.
class TileServer {
public:
    TileServer()
        : Server([this](const LoopbackRequest &request) {
              // Failures are decided by path alone, so this answer needs neither the file map nor
              // its lock.
              if (request.Path.rfind("/fail/", 0) == 0)
                  return Reply(500, "");
              // Held during both the lookup and the building of the reply, since the reply reads
              // the body through an iterator into the map that Put may be changing.
              std::lock_guard<std::mutex> lock(Mutex);
              const auto found = Files.find(request.Path);
              LoopbackResponse r = found == Files.end() ? Reply(404, "") : Reply(200, found->second);
              r.HoldBeforeResponse = request.Path.rfind("/hold/", 0) == 0;
              return r;
          }) {}
    // A second Put for the same path replaces the body served from then on.
    void Put(const std::string &path, const std::string &body) {
        std::lock_guard<std::mutex> lock(Mutex);
        Files[path] = body;
    }
    KVGIS_SlippyMapTileIdType Id(const std::string &folder, int32_t z, int32_t x, int32_t y,
                                 const char *suffix = ".png") const {
        KVGIS_SlippyMapTileIdType id;
        id.TileURLPrefix = Server.URL("/" + folder);
        id.TileURLSuffix = suffix;
        return id.At(z, x, y);
    }
    std::string PathOf(const KVGIS_SlippyMapTileIdType &id) const {
        const std::string url = Bytes(id.CreateTileURL());
        return url.substr(url.find('/', std::string("http://").size()));
    }
    // Counts by path only. Ids that differ just in a field outside the URL, such as
    // SaturationDelta, share one count.
    size_t RequestsFor(const KVGIS_SlippyMapTileIdType &id) const {
        size_t n = 0;
        for (const LoopbackRequest &r : Server.Requests())
            n += r.Path == PathOf(id);
        return n;
    }

    // The order of these members matters: Server's handler uses Mutex and Files, so they must be
    // constructed before it and destroyed after it.
    std::mutex Mutex;
    std::map<std::string, std::string> Files;
    LoopbackHttpServer Server;
};

// The download manager and its timers live for the whole test program, so the timer window is
// made once; every test gets a fresh disk cache folder and a server on a port of its own, so its
// tile ids are its own.
class TileManagerTest : public testing::Test {
protected:
    static void SetUpTestSuite() {
        // Static, so the window is not made again when the suite is set up repeatedly in one
        // process, as with --gtest_repeat.
        static bool timerWindowMade = false;
        // The timers' window is made once per process: by the start-up stages when another test of
        // this process ran them, here otherwise.
        using IS = KV_InitializationService;
        if (!timerWindowMade && IS::GetMostRecentStageCompleted() < IS::Stage_InitializeTranslationUnit) {
            KVLOW_WIN_SetInstanceHandle(::GetModuleHandleA(nullptr));
            KV_Timer_InitializationServiceCallback(IS::Stage_InitializeTranslationUnit);
        }
        timerWindowMade = true;
    }
    void SetUp() override {
        const auto *info = testing::UnitTest::GetInstance()->current_test_info();
        // The process id and test name keep test programs running in parallel out of each other's
        // cache folders.
        Root = std::filesystem::temp_directory_path() /
               ("kvgis_tiles_" + std::to_string(getpid()) + "_" + info->name());
        // A run that was killed may have left a folder of the same name, whose items would turn
        // expected misses into hits.
        std::filesystem::remove_all(Root);
        std::filesystem::create_directories(Root);
        KVCACHE_GetPool().SetDiskCacheRootDirectory(sondrel_test::ProgramPath(Root).c_str());
    }
    void TearDown() override { std::filesystem::remove_all(Root); }

    // Lets the downloads run until none is open.
    static bool Settle() {
        // The depth counts running downloads as well as waiting ones, so zero means that nothing
        // is left in flight.
        return PumpUntil([] { return KVGIS_GetSlippyMapTileDownloadQueueDepth() == 0; });
    }
    // The image is filled whatever the state, with a placeholder or substitute if the tile itself
    // is not there. The requester is an address that serves as an identity for cancelling.
    static KVGIS_SlippyMapTileStateType Get(const KVGIS_SlippyMapTileIdType &id, KVIMG_Image &image,
                                            const void *requester = nullptr) {
        return KVGIS_GetSlippyMapTile(id, image, requester);
    }

    std::filesystem::path Root;
    TileServer Tiles;
    // Deliberately not of tile size, so a width of 256 after a lookup shows that the lookup
    // replaced the image.
    KVIMG_Image Image{KVIMG_Size(2, 2), 24};
};

} // namespace

TEST(SlippyMapTileId, URLsFromPrefixPathAndSuffix) {
    const struct {
        const char *Prefix;
        int32_t Scheme;
        int32_t Z, X, Y;
        const char *Suffix;
        const char *URL;
    } cases[] = {
        {"", 0, 3, 5, 2, ".png", "https:///3/5/2.png"},
        {"tiles.example/base", 0, 3, 5, 2, ".png", "https://tiles.example/base/3/5/2.png"},
        {"tiles.example/base/", 1, 3, 5, 2, ".jpg", "https://tiles.example/base/3/2/5.jpg"},
        {"http://127.0.0.1:8/t", 1, 4, 3, 9, "", "http://127.0.0.1:8/t/4/9/3"},
    };
    for (const auto &c : cases) {
        KVGIS_SlippyMapTileIdType id;
        id.TileURLPrefix = c.Prefix;
        id.TileURLSuffix = c.Suffix;
        id.TileAddressingScheme = c.Scheme;
        EXPECT_EQ(Bytes(id.At(c.Z, c.X, c.Y).CreateTileURL()), c.URL);
    }
}

TEST(SlippyMapTileId, TheHashCoversEveryFieldInItsOwnOrder) {
    KVGIS_SlippyMapTileIdType id;
    id.TileURLPrefix = "p";
    id.TileURLSuffix = "s";
    id = id.At(1, 2, 3);
    // The hash input spelt out: the strings, then scheme, zoom, column, row, deltas, six zeros.
    KV_Hasher expected;
    // Prefix and suffix are hashed back to back, without terminator or length between them.
    expected.Update("ps", 2);
    const int32_t words[] = {0, 1, 2, 3, 0, 0, 0, 0, 0, 0, 0, 0};
    expected.Update(words, sizeof words);
    EXPECT_EQ(KV_Quick32BitHash(id), expected.GetHash().GetLower32Bits());
    KVGIS_SlippyMapTileIdType grey = id;
    // The deltas must take part in both hash and equality, or a grey tile would be answered with
    // the coloured one.
    grey.SaturationDelta = -100;
    EXPECT_NE(KV_Quick32BitHash(grey), KV_Quick32BitHash(id));
    EXPECT_NE(grey, id);
}

TEST_F(TileManagerTest, ATileIsDownloadedOnceThenAnsweredFromMemoryAndFromDisk) {
    const KVGIS_SlippyMapTileIdType id = Tiles.Id("t", 2, 1, 3);
    Tiles.Put(Tiles.PathOf(id), Bytes(KVIMGIO_SaveToBuffer_PNG(Solid(KVR_Color(10, 120, 200)))));
    // This counter runs on for the whole process, so only its increase can be checked.
    const int32_t downloadedBefore = KVGIS_GetSlippyMapNumTilesDownloaded();

    EXPECT_EQ(Get(id, Image), KVGIS_SlippyMapTileState_Downloading);
    EXPECT_EQ(Image.GetWidth(), 256);
    EXPECT_EQ(QuadrantColor(Image, 0), Downloading);
    EXPECT_EQ(Get(id, Image), KVGIS_SlippyMapTileState_Downloading);
    // The second request joined the pending download; a depth of 2 would mean that the tile had
    // been queued twice.
    EXPECT_EQ(KVGIS_GetSlippyMapTileDownloadQueueDepth(), 1);
    ASSERT_TRUE(Settle());
    EXPECT_EQ(Get(id, Image), KVGIS_SlippyMapTileState_Available);
    EXPECT_EQ(QuadrantColor(Image, 3), KVR_Color(10, 120, 200));
    EXPECT_EQ(Tiles.RequestsFor(id), 1u);
    EXPECT_EQ(KVGIS_GetSlippyMapNumTilesDownloaded(), downloadedBefore + 1);

    // The item file alone answers once memory has let the tile go.
    KVGIS_SlippyMapTileCache &cache = KVGIS_GetSlippyMapTileCache();
    // Drops only the copy in memory, so that the next lookup has to go through the disk item.
    cache.RemoveFromMemoryCacheIfExists(cache.CalculateItemId(id));
    EXPECT_TRUE(cache.DiskCacheFileExists(cache.CalculateItemId(id)));
    EXPECT_EQ(Get(id, Image), KVGIS_SlippyMapTileState_Available);
    EXPECT_EQ(QuadrantColor(Image, 0), KVR_Color(10, 120, 200));
    EXPECT_EQ(Tiles.RequestsFor(id), 1u);
}

TEST_F(TileManagerTest, ADamagedDiskItemIsAMissAndLeavesTheDiskCacheOn) {
    KVGIS_SlippyMapTileCache &cache = KVGIS_GetSlippyMapTileCache();
    const KVGIS_SlippyMapTileIdType notAnImage = Tiles.Id("t", 1, 0, 0);
    const KVGIS_SlippyMapTileIdType wrongSize = Tiles.Id("t", 1, 1, 0);
    {
        // The enclosing block destroys both streams before the lookups below open the same items.
        KVCACHE_DiskCacheOutputStream out =
            cache.CreateDiskCacheOutputStream(cache.CalculateItemId(notAnImage));
        out.GetFormatter() << KV_String("not an image");
        out.Commit();
        KVCACHE_DiskCacheOutputStream small =
            cache.CreateDiskCacheOutputStream(cache.CalculateItemId(wrongSize));
        // This item is a valid PNG of 16 by 16 pixels, so it passes decoding and has to be
        // rejected by its size.
        small.GetFormatter() << KVIMGIO_SaveToBuffer_PNG(Solid(KVR_Color(1, 2, 3), 16));
        small.Commit();
    }
    for (const KVGIS_SlippyMapTileIdType &id : {notAnImage, wrongSize}) {
        EXPECT_EQ(Get(id, Image), KVGIS_SlippyMapTileState_Downloading);
        // The lookup deletes the bad item as well as reporting a miss; otherwise it would be met
        // again at each later lookup.
        EXPECT_FALSE(cache.DiskCacheFileExists(cache.CalculateItemId(id)));
        EXPECT_EQ(Image.GetWidth(), 256);
    }
    // One unreadable item must not be taken for a failure of the whole disk cache.
    EXPECT_TRUE(KVCACHE_GetPool().IsDiskCacheAvailable());
    ASSERT_TRUE(Settle());
}

TEST_F(TileManagerTest, FailedTilesAreRetriedAfterDoublingDelays) {
    const KVGIS_SlippyMapTileIdType id = Tiles.Id("fail", 3, 2, 2);
    EXPECT_EQ(Get(id, Image), KVGIS_SlippyMapTileState_Downloading);
    ASSERT_TRUE(Settle());
    // Milliseconds of waiting after the first, second and third failure; each retry in the loop
    // fails again and so doubles the next wait.
    for (DWORD delay : {10000, 20000, 40000}) {
        EXPECT_EQ(Get(id, Image), KVGIS_SlippyMapTileState_Error) << delay;
        EXPECT_EQ(QuadrantColor(Image, 1), Failed);
        // Stops 200 ms short of the limit, then goes 200 ms past it: for the first delay the clock
        // has moved 9800 and then 10200. The margins keep the check off the exact boundary.
        W32SI_AdvanceVirtualClock(delay - 200);
        EXPECT_EQ(Get(id, Image), KVGIS_SlippyMapTileState_Error) << delay;
        W32SI_AdvanceVirtualClock(400);
        const size_t before = Tiles.RequestsFor(id);
        EXPECT_EQ(Get(id, Image), KVGIS_SlippyMapTileState_Downloading) << delay;
        // Asking again during the retry must not start another request, which the count of before
        // + 1 confirms.
        EXPECT_EQ(Get(id, Image), KVGIS_SlippyMapTileState_Downloading);
        ASSERT_TRUE(Settle());
        EXPECT_EQ(Tiles.RequestsFor(id), before + 1);
    }
    // Failed tiles are never prefetched.
    KVGIS_QueueTileDownload(id, nullptr);
    EXPECT_EQ(KVGIS_GetSlippyMapTileDownloadQueueDepth(), 0);
}

// Both bodies arrive with status 200, so it is the content that fails: one is no image, the other
// is 64 pixels wide. Asking again soon would bring the same body, hence a far longer wait than
// after a server error.
TEST_F(TileManagerTest, BodiesThatAreNoTileWaitTenDays) {
    const KVGIS_SlippyMapTileIdType text = Tiles.Id("t", 2, 0, 0);
    const KVGIS_SlippyMapTileIdType small = Tiles.Id("t", 2, 0, 1);
    Tiles.Put(Tiles.PathOf(text), "<html>not a tile</html>");
    Tiles.Put(Tiles.PathOf(small), Bytes(KVIMGIO_SaveToBuffer_PNG(Solid(KVR_Color(9, 9, 9), 64))));
    for (const auto &id : {text, small})
        Get(id, Image);
    ASSERT_TRUE(Settle());
    // 100 seconds is well past the 10 second delay of a first server error, so a tile still in
    // error here shows that the longer wait applies.
    W32SI_AdvanceVirtualClock(100000);
    for (const auto &id : {text, small}) {
        EXPECT_EQ(Get(id, Image), KVGIS_SlippyMapTileState_Error);
        EXPECT_EQ(Image.GetWidth(), 256);
        EXPECT_FALSE(KVGIS_GetSlippyMapTileCache().ContainsKey(id));
    }
}

TEST_F(TileManagerTest, SubstitutesComeFromCoarserOrFinerCachedTiles) {
    const KVR_Color nw(200, 0, 0), ne(0, 200, 0), sw(0, 0, 200), se(200, 200, 0);
    const KVGIS_SlippyMapTileIdType parent = Tiles.Id("t", 4, 2, 3);
    Tiles.Put(Tiles.PathOf(parent), Bytes(KVIMGIO_SaveToBuffer_PNG(Quadrants(nw, ne, sw, se))));
    Get(parent, Image);
    ASSERT_TRUE(Settle());

    // Child (5, 6) lies in the east half (5 mod 2) and the north half (6 mod 2) of its parent.
    const KVGIS_SlippyMapTileIdType child = parent.At(5, 5, 6);
    EXPECT_EQ(Get(child, Image), KVGIS_SlippyMapTileState_Downloading);
    // The matching quadrant of the parent is enlarged to the full tile, so all four samples show
    // its north-east colour.
    for (int32_t q = 0; q < 4; ++q)
        EXPECT_EQ(QuadrantColor(Image, q), ne) << q;
    // Two levels down the square is a quarter of the parent's quadrant: (11, 14) is in the south-east.
    EXPECT_EQ(Get(parent.At(6, 11, 14), Image), KVGIS_SlippyMapTileState_Downloading);
    // 11 is 4 * 2 + 3 and 14 is 4 * 3 + 2, so the ancestor is (2, 3) and the square is the last of
    // four columns and the third of four rows from the top.
    EXPECT_EQ(QuadrantColor(Image, 0), se);

    // With no ancestor cached, a cached child fills its own quadrant.
    const KVGIS_SlippyMapTileIdType lonely = Tiles.Id("u", 1, 0, 0);
    // Column 1 is 2 * 0 + 1 and row 0 is 2 * 0 + 0, which makes this the north-east one of the
    // four children. The separate folder "u" keeps the tiles cached above from serving as
    // ancestors.
    const KVGIS_SlippyMapTileIdType northEastChild = lonely.At(2, 1, 0);
    Tiles.Put(Tiles.PathOf(northEastChild), Bytes(KVIMGIO_SaveToBuffer_PNG(Solid(KVR_Color(5, 50, 150)))));
    Get(northEastChild, Image);
    ASSERT_TRUE(Settle());
    EXPECT_EQ(Get(lonely, Image), KVGIS_SlippyMapTileState_Downloading);
    EXPECT_EQ(QuadrantColor(Image, 1), KVR_Color(5, 50, 150));
    EXPECT_EQ(QuadrantColor(Image, 0), Downloading);
    EXPECT_EQ(QuadrantColor(Image, 3), Downloading);
    ASSERT_TRUE(Settle());
}

TEST_F(TileManagerTest, GreyTilesAreStoredGreyAndApartFromTheColouredOnes) {
    KVGIS_SlippyMapTileIdType coloured = Tiles.Id("t", 0, 0, 0, ".jpg");
    coloured.TileAddressingScheme = KVGIS_SlippyMapMapLayer_TileAddressingScheme_ZoomYX;
    KVGIS_SlippyMapTileIdType grey = coloured;
    grey.SaturationDelta = -100;
    // JPEG is lossy, so the coloured tile is checked below by loose bounds on red and green and
    // not for exact values.
    Tiles.Put(Tiles.PathOf(coloured), Bytes(KVIMGIO_SaveToBuffer_JPG(Solid(KVR_Color(200, 40, 40)), 95)));
    Get(coloured, Image);
    Get(grey, Image);
    ASSERT_TRUE(Settle());
    // Both ids have the same URL, yet each is downloaded for itself because they are separate
    // cache items.
    EXPECT_EQ(Tiles.RequestsFor(coloured), 2u);
    ASSERT_EQ(Get(grey, Image), KVGIS_SlippyMapTileState_Available);
    const KVR_Color g = QuadrantColor(Image, 0);
    EXPECT_EQ(g.GetRed(), g.GetGreen());
    EXPECT_EQ(g.GetGreen(), g.GetBlue());
    ASSERT_EQ(Get(coloured, Image), KVGIS_SlippyMapTileState_Available);
    EXPECT_GT(QuadrantColor(Image, 0).GetRed(), 150);
    EXPECT_LT(QuadrantColor(Image, 0).GetGreen(), 90);
}

TEST_F(TileManagerTest, CancelDropsOnlyTheRequestersQueuedDownloadsOutsideTheArea) {
    // With a single connection, the held request blocks the host and the downloads queued after it
    // stay waiting, where they can be cancelled.
    KVDM_GlobalOptions::SetMaxNumActiveConnections_PerHost(1);
    // Only the addresses are used, to tell the two requesters apart.
    int viewA = 0, viewB = 0;
    const KVGIS_SlippyMapTileIdType running = Tiles.Id("hold", 3, 0, 0);
    for (int32_t x : {0, 2, 7})
        Tiles.Put(Tiles.PathOf(running.At(3, x, x == 7 ? 7 : 0)),
                  Bytes(KVIMGIO_SaveToBuffer_PNG(Solid(KVR_Color(1, 1, 1)))));
    Get(running, Image, &viewA);
    // The first tile must have reached the server before more are queued, so that it counts as
    // running when the cancel comes.
    ASSERT_TRUE(PumpUntil([&] { return Tiles.Server.Held() == 1; }));
    for (int32_t x = 1; x <= 4; ++x)
        KVGIS_QueueTileDownload(running.At(3, x, 0), &viewA);
    KVGIS_QueueTileDownload(running.At(3, 7, 7), &viewB);
    // One running, four queued by view A and one by view B.
    EXPECT_EQ(KVGIS_GetSlippyMapTileDownloadQueueDepth(), 6);
    // View A now shows columns 0 to 2 of row 0: columns 3 and 4 go; B's tile and the running one stay.
    KVGIS_SlippyMapTile_CancelDownloadsOutsideAreaAndZoomLevel(3, 2, 2, 0, 0, &viewA);
    // The area passed is column 2 of row 0 alone. Columns 1, 3 and 4 are dropped, leaving the
    // running tile, column 2 and view B's tile.
    EXPECT_EQ(KVGIS_GetSlippyMapTileDownloadQueueDepth(), 3);
    Tiles.Server.ReleaseAll();
    ASSERT_TRUE(Settle());
    // The limit is a process-wide option and would otherwise slow down the tests that follow.
    KVDM_GlobalOptions::SetMaxNumActiveConnections_PerHost(10);
    EXPECT_EQ(Tiles.RequestsFor(running.At(3, 3, 0)), 0u);
    EXPECT_EQ(Tiles.RequestsFor(running.At(3, 2, 0)), 1u);
    EXPECT_EQ(Tiles.RequestsFor(running.At(3, 7, 7)), 1u);
    // Column 0 lay outside the area too, but its download was already running and so was finished
    // and cached.
    EXPECT_EQ(Get(running, Image), KVGIS_SlippyMapTileState_Available);
    // A cached tile is not fetched again by prefetching.
    KVGIS_QueueTileDownload(running, &viewA);
    EXPECT_EQ(KVGIS_GetSlippyMapTileDownloadQueueDepth(), 0);
}
