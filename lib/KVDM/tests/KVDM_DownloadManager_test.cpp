/*
 * Exercises the download manager from queueing to closing: names and defaults, URL parsing,
 * handles, connection limits, priorities, restarts and shutdown. The tests queue downloads against
 * loopback servers, whose held or stalled responses freeze a transfer at a known point. Time moves
 * in exact steps through Advance, or through PumpUntil, which waits for a condition; callbacks and
 * closings take effect when the manager ticks. KVDM_GlobalOptions is shared by the whole process,
 * so a test that changes a limit or the user agent puts the default back at its end.
 */
#include "KVDM_DownloadManager.h"

#include "KVDMTestSupport.h"
#include "KVDM_DownloadTask_LibCurl.h"
#include "KVTestSupport.h"
#include "KVTimerTestSupport.h"
#include "KV_InitializationService.h"

#include "SondrelProgramText.h"
#include <gtest/gtest.h>

#include <vector>

using namespace kvdm_test;

namespace {

// Managers are locals of the test bodies, so they are already destroyed when TearDown runs. A
// manager kept as a member would outlive the libcurl cleanup below.
class DownloadManagerTest : public TimerWindowTest {
protected:
    void TearDown() override {
        // The libcurl side is shut down first, while the base fixture's timer support still
        // exists.
        KVDM_LibCurl_InitializationServiceCallback(
            KV_InitializationService::Stage_DeinitializeTranslationUnit);
        TimerWindowTest::TearDown();
    }
    static void Advance(DWORD milliseconds) { W32SI_AdvanceVirtualClock(milliseconds); }
};

// The lambda keeps a reference to the vector, so the vector must live as long as a download that
// may still call back.
KVDM_DownloadOptions WithCallback(std::vector<KVDM_DownloadHandle> &calls) {
    KVDM_DownloadOptions options;
    options.DownloadDoneCallback = [&calls](KVDM_DownloadHandle h) { calls.push_back(h); };
    return options;
}

// Tests a group of bits, so it is true after a failure as well as after a success. A test that
// needs a success also checks the exact code or the data.
bool IsDone(const KVDM_DownloadManager &m, KVDM_DownloadHandle h) {
    return (m.GetDownloadStatusCode(h) & KVDM_DownloadStatusCode_Done) != 0;
}

} // namespace

TEST(DownloadNames, StatusCodesPrioritiesAndCompressionFlags) {
    // Codes are bit sets and the name comes from the strongest bit. 0x3000 holds both 0x1000 and
    // 0x2000 and is named NotModified; 0x1200 holds 0x1000 and the temporary error 0x0200 and is
    // named Downloaded. A value without a known bit is printed as hexadecimal digits, so 0x10000
    // gives "10000".
    const struct {
        KVDM_DownloadStatusCodeType Code;
        const char *Name;
    } statuses[] = {
        {0x0001, "Idle_Queued"},
        {0x0002, "Idle_WaitingToRetry"},
        {0x0004, "Idle"},
        {0x0010, "Downloading"},
        {0x0100, "Done_Error_Permanent"},
        {0x0200, "Done_Error_Temporary"},
        {0x0400, "Done_Error"},
        {0x1000, "Done_Success_Downloaded"},
        {0x2000, "Done_Success_NotModified"},
        {0x3000, "Done_Success_NotModified"},
        {0x4000, "Done_Success"},
        {0x1200, "Done_Success_Downloaded"},
        {0x0000, "0"},
        {0x10000, "10000"},
    };
    for (const auto &s : statuses)
        EXPECT_EQ(KVDM_StatusCodeToName(s.Code), s.Name) << std::hex << s.Code;

    EXPECT_EQ(KVDM_PriorityTypeToName(KVDM_Priority_Background), "Background");
    EXPECT_EQ(KVDM_PriorityTypeToName(KVDM_Priority_Critical), "Critical");
    // Bit 0x1 gives "gzip" and bit 0x1000 adds the raw mode text. Zero has a word of its own,
    // while a value with only unknown bits, such as 0x4, gives an empty text.
    EXPECT_EQ(KVDM_RequestedCompressionFlagsToText(0), "none");
    EXPECT_EQ(KVDM_RequestedCompressionFlagsToText(0x1), "gzip");
    EXPECT_EQ(KVDM_RequestedCompressionFlagsToText(0x1001), "gzip (raw mode)");
    EXPECT_EQ(KVDM_RequestedCompressionFlagsToText(0x1000), "(raw mode)");
    EXPECT_EQ(KVDM_RequestedCompressionFlagsToText(0x4), "");
}

TEST(DownloadNames, GlobalDefaults) {
    // Other tests write these same numbers back after changing them, so a new default must be
    // changed there too.
    EXPECT_EQ(KVDM_GlobalOptions::GetMaxNumActiveConnections_PerHost(), 10);
    EXPECT_EQ(KVDM_GlobalOptions::GetMaxNumActiveConnections_Total(), 36);
    EXPECT_EQ(KVDM_GlobalOptions::GetDefaultTimeOutPeriod().GetAsMilliseconds(), 120000);
    EXPECT_EQ(KVDM_GlobalOptions::GetDoneStateLifetime().GetAsMilliseconds(), 60000);
    EXPECT_EQ(KVDM_GlobalOptions::GetUserAgentName(), "zizad/1.1");
    EXPECT_TRUE(KVDM_GlobalOptions::GetCertificateAuthorityFile().IsEmpty());
    // The cast comes before the shift: 2 << 30 is 2,147,483,648, one more than a 32-bit int can
    // hold.
    EXPECT_EQ(KVDM_GlobalOptions::GetMaxInMemoryResourceLength(), int64_t(256) << 20);
    EXPECT_EQ(KVDM_GlobalOptions::GetMaxFileResourceLength(), int64_t(2) << 30);
    const KVDM_DownloadProperties p;
    EXPECT_EQ(p.StatusCode, KVDM_DownloadStatusCode_Idle_Queued);
    EXPECT_EQ(p.StatusPhrase, "Waiting in queue");
    EXPECT_EQ(p.TransferLength, -1);
}

TEST(DownloadNames, TheUserAgentAppnameStandsForTheProgramsNameAndVersion) {
    KVDM_GlobalOptions::SetUserAgentName("appname");
    // The generic metrics: "Generic Application" version "1.0", blanks dropped.
    EXPECT_EQ(KVDM_GlobalOptions::GetUserAgentName(), "GenericApplication/1.0");
    // A second read must give the same text, so the replacement may not depend on being the first
    // call.
    EXPECT_EQ(KVDM_GlobalOptions::GetUserAgentName(), "GenericApplication/1.0");
    // The transfer tests expect this name in the request header.
    KVDM_GlobalOptions::SetUserAgentName("zizad/1.1");
}

TEST(DownloadNames, IndentSubsequentLines) {
    // The first line stays as it is, so the text can follow a label on the same line; the prefix
    // goes in after each line break.
    EXPECT_EQ(KVDM_LogOptions::IndentSubsequentLines("a\nb\nc", "  "), "a\n  b\n  c");
    EXPECT_EQ(KVDM_LogOptions::IndentSubsequentLines("single", "  "), "single");
}

TEST_F(DownloadManagerTest, URLsAreParsedOrRefusedWithTheirPhrase) {
    // Scheme and host are turned to lower case, the path keeps its case. A missing scheme becomes
    // http, an empty path becomes "/", and port -1 means that the URL names none. Refused rows
    // keep the parts read before the error: the URL with the bare ":" still reports its scheme and
    // host.
    const struct {
        const char *URL;
        const char *Scheme;
        const char *Host;
        int32_t Port;
        const char *AbsPath;
        const char *Error; // empty: accepted
    } cases[] = {
        {"HTTP://Example.COM:8080/A/b?q=1", "http", "example.com", 8080, "/A/b?q=1", ""},
        {"example.com", "http", "example.com", -1, "/", ""},
        {"//example.com/x", "http", "example.com", -1, "/x", ""},
        {"https://h.example", "https", "h.example", -1, "/", ""},
        {"ftp://example.com/file", "ftp", "example.com", -1, "/file",
         "Error in URL - Transfer scheme \"ftp\" not supported"},
        {"http:///path", "http", "", -1, "", "Error in URL - Missing host name"},
        {"http://example.com:/x", "http", "example.com", -1, "", "Error in URL - Illegal port number \":\"."},
        {"http://example.com/a b", "http", "example.com", -1, "/a b",
         "Error in URL - the absolute path contains illegal characters"},
    };
    KVDM_DownloadManager manager;
    for (const auto &c : cases) {
        std::vector<KVDM_DownloadHandle> calls;
        const KVDM_DownloadHandle h = manager.QueueDownload(c.URL, WithCallback(calls));
        const KVDM_DownloadProperties &p = manager.GetDownloadProperties(h);
        EXPECT_EQ(p.TargetURL, c.URL);
        EXPECT_EQ(p.Scheme, c.Scheme) << c.URL;
        EXPECT_EQ(p.Host, c.Host) << c.URL;
        EXPECT_EQ(p.Port, c.Port) << c.URL;
        if (*c.Error) {
            EXPECT_EQ(p.StatusCode, KVDM_DownloadStatusCode_Done_Error_Permanent) << c.URL;
            EXPECT_EQ(p.StatusPhrase, c.Error);
            // The callback comes from the next manager tick, never from inside the queueing.
            EXPECT_TRUE(calls.empty());
            // One step of 100 ms is enough to reach the manager's next tick.
            Advance(100);
            EXPECT_EQ(calls, std::vector<KVDM_DownloadHandle>{h}) << c.URL;
        } else {
            EXPECT_EQ(p.AbsPath, c.AbsPath) << c.URL;
        }
        // The callback refers to calls, which ends with this pass, so the download is closed
        // first. Accepted rows would otherwise still be in the manager when a later row advances
        // the clock.
        manager.CloseAll();
    }
}

TEST_F(DownloadManagerTest, EveryIllegalPathCharacterIsRefused) {
    KVDM_DownloadManager manager;
    for (char c : std::string(" #[]{}<>\"|^\\`")) {
        const KVDM_DownloadHandle h =
            manager.QueueDownload((std::string("http://h/a") + c + "b").c_str(), {});
        EXPECT_EQ(manager.GetDownloadProperties(h).StatusPhrase,
                  "Error in URL - the absolute path contains illegal characters")
            << c;
    }
}

TEST_F(DownloadManagerTest, HandlesCountUpAndStayValidUntilClosed) {
    KVDM_DownloadManager manager;
    // A refused URL still gets a handle and a record, which lets this test work without a server.
    const KVDM_DownloadHandle a = manager.QueueDownload("ftp://x/1", {});
    const KVDM_DownloadHandle b = manager.QueueDownload("ftp://x/2", {});
    EXPECT_EQ(a, 1);
    EXPECT_EQ(b, 2);
    manager.Close(a);
    // Closing waits for the manager's tick.
    EXPECT_TRUE(manager.IsValidDownloadHandle(a));
    Advance(100);
    EXPECT_FALSE(manager.IsValidDownloadHandle(a));
    EXPECT_TRUE(manager.IsValidDownloadHandle(b));
    KV_ReadOnlyIterator<KVDM_DownloadHandle> it = manager.GetDownloadHandleIterator();
    ASSERT_TRUE(it.IsValid());
    EXPECT_EQ(it.Value(), b);
    // Only b is left, so there is nothing to step to.
    EXPECT_FALSE(it.Increment());
    // The number of the closed download is not given out again: the count goes on from 2 to 3.
    EXPECT_EQ(manager.QueueDownload("ftp://x/3", {}), 3);
}

TEST_F(DownloadManagerTest, ADownloadThatIsNeverClosedIsGoneOneMinuteAfterItFinished) {
    KVDM_DownloadManager manager;
    const KVDM_DownloadHandle h = manager.QueueDownload("ftp://x/1", {});
    // The refused URL is finished at time 0 and the done state lasts 60,000 ms. The two steps look
    // at 59,900 ms and at 65,100 ms, on either side of that limit.
    Advance(59900);
    EXPECT_TRUE(manager.IsValidDownloadHandle(h));
    Advance(5200);
    EXPECT_FALSE(manager.IsValidDownloadHandle(h));
}

TEST_F(DownloadManagerTest, OneHostNeverRunsMoreThanTenAndFiveHostsNeverMoreThan36) {
    std::vector<std::unique_ptr<LoopbackHttpServer>> servers;
    for (int i = 1; i <= 5; ++i)
        servers.push_back(std::make_unique<LoopbackHttpServer>(
            [](const LoopbackRequest &) {
                LoopbackResponse r = Reply(200, "tile");
                r.HoldBeforeResponse = true;
                return r;
            },
            ("127.0.0." + std::to_string(i)).c_str()));
    // Declared after the servers and therefore destroyed before them, so its connections end while
    // the servers still exist.
    KVDM_DownloadManager manager;
    std::vector<KVDM_DownloadHandle> handles;
    for (int i = 0; i < 40; ++i)
        for (auto &server : servers)
            handles.push_back(manager.QueueDownload(server->URL("/t" + std::to_string(i)), {}));
    const auto heldTotal = [&] {
        int n = 0;
        for (auto &s : servers)
            n += s->Held();
        return n;
    };
    // Held responses keep their connections busy, so the sum stays at 36 instead of passing by too
    // fast to be seen.
    ASSERT_TRUE(PumpUntil([&] { return heldTotal() == 36; }));
    for (auto &s : servers)
        EXPECT_LE(s->Held(), 10);
    // One call per server must also let later requests through: 164 of the 200 downloads have not
    // been sent yet.
    for (auto &s : servers)
        s->ReleaseAll();
    ASSERT_TRUE(PumpUntil([&] {
        return std::all_of(handles.begin(), handles.end(), [&](auto h) { return IsDone(manager, h); });
    }));
    int most = 0;
    for (auto &s : servers) {
        EXPECT_LE(s->MaxActive(), 10);
        most += s->MaxActive();
        EXPECT_EQ(s->Requests().size(), 40u);
    }
    // The peaks of the servers may fall at different moments, so their sum can exceed 36. It
    // cannot be lower, because 36 requests were held at once.
    EXPECT_GE(most, 36);
    for (auto h : handles)
        EXPECT_EQ(manager.GetDownloadStatusCode(h), KVDM_DownloadStatusCode_Done_Success_Downloaded);
}

TEST_F(DownloadManagerTest, ACriticalDownloadOvertakesQueuedNormalOnes) {
    LoopbackHttpServer server([](const LoopbackRequest &) {
        LoopbackResponse r = Reply(200, "x");
        r.HoldBeforeResponse = true;
        return r;
    });
    // With a single slot the downloads run one after another, and the server's request list shows
    // the order the manager chose.
    KVDM_GlobalOptions::SetMaxNumActiveConnections_PerHost(1);
    KVDM_DownloadManager manager;
    const KVDM_DownloadHandle first = manager.QueueDownload(server.URL("/first"), {});
    // The first download must hold the slot before the others are queued; otherwise the critical
    // one could overtake it too.
    ASSERT_TRUE(PumpUntil([&] { return server.Held() == 1; }));
    for (int i = 0; i < 3; ++i)
        manager.QueueDownload(server.URL("/normal" + std::to_string(i)), {});
    KVDM_DownloadOptions critical;
    critical.Priority = KVDM_Priority_Critical;
    const KVDM_DownloadHandle urgent = manager.QueueDownload(server.URL("/critical"), critical);
    server.ReleaseAll();
    ASSERT_TRUE(PumpUntil([&] { return server.Requests().size() == 5; }));
    ASSERT_TRUE(PumpUntil([&] { return IsDone(manager, urgent); }));
    const std::vector<LoopbackRequest> order = server.Requests();
    EXPECT_EQ(order[0].Path, "/first");
    EXPECT_EQ(order[1].Path, "/critical");
    EXPECT_EQ(order[2].Path, "/normal0");
    EXPECT_EQ(order[4].Path, "/normal2");
    // It must have ended, since the only slot had to be free before the second request could go
    // out.
    EXPECT_TRUE(IsDone(manager, first));
    KVDM_GlobalOptions::SetMaxNumActiveConnections_PerHost(10);
}

TEST_F(DownloadManagerTest, ClosingARunningDownloadFreesItsSlotAndLeavesNoFile) {
    TemporaryFolder scratch;
    LoopbackHttpServer server([](const LoopbackRequest &request) {
        LoopbackResponse r = Reply(200, std::string(100000, 'a'));
        if (request.Path == "/stall")
            r.StallAfterBodyBytes = 50000;
        return r;
    });
    // One slot makes the second download wait for the first, so its start proves that the closing
    // gave the slot back.
    KVDM_GlobalOptions::SetMaxNumActiveConnections_PerHost(1);
    KVDM_DownloadManager manager;
    KVDM_DownloadOptions toFile;
    toFile.DestinationFileName = sondrel_test::ProgramText(scratch.Path("stalled.bin")).c_str();
    const KVDM_DownloadHandle stalled = manager.QueueDownload(server.URL("/stall"), toFile);
    std::vector<KVDM_DownloadHandle> calls;
    const KVDM_DownloadHandle next = manager.QueueDownload(server.URL("/next"), WithCallback(calls));
    // Half of the 100,000 bytes must have arrived, so that closing has a partly written file to
    // remove.
    ASSERT_TRUE(PumpUntil([&] { return manager.GetDownloadProperties(stalled).ResourceLength >= 50000; }));
    EXPECT_EQ(manager.GetDownloadStatusCode(next), KVDM_DownloadStatusCode_Idle_Queued);
    manager.Close(stalled);
    ASSERT_TRUE(PumpUntil([&] { return IsDone(manager, next); }));
    EXPECT_FALSE(manager.IsValidDownloadHandle(stalled));
    EXPECT_EQ(manager.GetDownloadStatusCode(next), KVDM_DownloadStatusCode_Done_Success_Downloaded);
    EXPECT_EQ(calls, std::vector<KVDM_DownloadHandle>{next});
    EXPECT_EQ(FilesIn(scratch.Path("")), std::vector<std::string>{});
    // Ends the response that is still stalled on the server's side, although its client has gone.
    server.ReleaseAll();
    KVDM_GlobalOptions::SetMaxNumActiveConnections_PerHost(10);
}

TEST_F(DownloadManagerTest, RestartAllStartsUnfinishedDownloadsAgainHalfASecondLater) {
    LoopbackHttpServer server([](const LoopbackRequest &request) {
        LoopbackResponse r = Reply(200, "body");
        r.HoldBeforeResponse = request.Path == "/held";
        return r;
    });
    KVDM_DownloadManager manager;
    const KVDM_DownloadHandle done = manager.QueueDownload(server.URL("/quick"), {});
    ASSERT_TRUE(PumpUntil([&] { return IsDone(manager, done); }));
    const KVDM_DownloadHandle held = manager.QueueDownload(server.URL("/held"), {});
    ASSERT_TRUE(PumpUntil([&] { return server.Held() == 1; }));
    // The finished download keeps its result, while the running one returns to the queue at once.
    manager.RestartAll();
    EXPECT_EQ(manager.GetDownloadStatusCode(held), KVDM_DownloadStatusCode_Idle_Queued);
    EXPECT_EQ(manager.GetDownloadStatusCode(done), KVDM_DownloadStatusCode_Done_Success_Downloaded);
    // The two steps look 400 ms and 600 ms after the restart, which brackets the half second of
    // waiting.
    Advance(400);
    EXPECT_EQ(manager.GetDownloadStatusCode(held), KVDM_DownloadStatusCode_Idle_Queued);
    Advance(200);
    EXPECT_EQ(manager.GetDownloadStatusCode(held), KVDM_DownloadStatusCode_Downloading);
    server.ReleaseAll();
    ASSERT_TRUE(PumpUntil([&] { return IsDone(manager, held); }));
    EXPECT_EQ(manager.GetDownloadedResourceData(held), "body");
    // One request for "/quick" and two for "/held", before and after the restart.
    EXPECT_EQ(server.Requests().size(), 3u);
}

TEST_F(DownloadManagerTest, ACallbackMayReadAndCloseItsOwnDownload) {
    LoopbackHttpServer server([](const LoopbackRequest &) { return Reply(200, "payload"); });
    KVDM_DownloadManager manager;
    KV_String seen;
    KVDM_DownloadOptions options;
    // The data must be copied here, because they go away with the download. Close only marks it,
    // so the handle stays valid until the callback has returned.
    options.DownloadDoneCallback = [&](KVDM_DownloadHandle h) {
        seen = manager.GetDownloadedResourceData(h);
        manager.Close(h);
    };
    const KVDM_DownloadHandle h = manager.QueueDownload(server.URL("/p"), options);
    // Waiting for the handle to vanish, not for a done state, shows that the closing made inside
    // the callback took effect.
    ASSERT_TRUE(PumpUntil([&] { return !manager.IsValidDownloadHandle(h); }));
    EXPECT_EQ(seen, "payload");
}

TEST_F(DownloadManagerTest, ShutDownClosesEveryDownloadAndTheManagerIsNotMadeAgain) {
    // Made here, so that this process removes it: the child ends without leaving its scopes.
    TemporaryFolder scratch;
    // The shutdown is final for the process and would spoil the shared manager for other tests, so
    // it runs in a child. The exit code tells what went wrong: 2 no partial data, 3 a file left
    // behind, 4 another exception, 5 no exception at all.
    EXPECT_EXIT(
        {
            LoopbackHttpServer server([](const LoopbackRequest &) {
                LoopbackResponse r = Reply(200, std::string(1000, 'x'));
                r.StallAfterBodyBytes = 500;
                return r;
            });
            KVDM_DownloadManager &manager = KVDM_GetDownloadManager();
            KVDM_DownloadOptions toFile;
            toFile.DestinationFileName = sondrel_test::ProgramText(scratch.Path("partial.bin")).c_str();
            const KVDM_DownloadHandle h = manager.QueueDownload(server.URL("/stall"), toFile);
            if (!PumpUntil([&] { return manager.GetDownloadProperties(h).ResourceLength == 500; }))
                std::exit(2);
            KVDM_DownloadManager_InitializationServiceCallback(
                KV_InitializationService::Stage_DeinitializePackage);
            server.ReleaseAll();
            // The transfer was canceled: nothing of it stays on disk.
            if (!FilesIn(scratch.Path("")).empty())
                std::exit(3);
            try {
                // This must throw instead of making a second manager; a normal return runs on to
                // exit code 5.
                KVDM_GetDownloadManager();
            } catch (const KV_Exception &e) {
                std::exit(Str(e.GetName()).find("not DownloadManagerInstanceDestructed") != std::string::npos
                              ? 0
                              : 4);
            }
            std::exit(5);
        },
        testing::ExitedWithCode(0), "");
}
