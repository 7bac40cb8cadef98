#include "KVDM_DownloadTask_LibCurl.h"

#include "KVDMTestSupport.h"
#include "KVDM_DownloadManager.h"
#include "KVTestSupport.h"
#include "KVTimerTestSupport.h"
#include "KV_InitializationService.h"

#include "SondrelProgramText.h"
#include <gtest/gtest.h>
#include <zlib.h>

#include <filesystem>
#include <fstream>
#include <sstream>

using namespace kvdm_test;

namespace {

// Owns one manager per test. Servers are locals of the test body and are gone before TearDown
// destroys the manager, so a test must not leave behind a callback that could still fire into its
// locals.
class HTTPTransferTest : public TimerWindowTest {
protected:
    void SetUp() override {
        TimerWindowTest::SetUp();
        // Made only after the base fixture has set up the timers and the clock the manager runs
        // on.
        Manager = std::make_unique<KVDM_DownloadManager>();
    }
    void TearDown() override {
        // The order matters: the manager ends its transfers while libcurl is still initialized,
        // and libcurl is cleaned up before the base fixture takes the timers away.
        Manager.reset();
        KVDM_LibCurl_InitializationServiceCallback(
            KV_InitializationService::Stage_DeinitializeTranslationUnit);
        TimerWindowTest::TearDown();
    }

    // Queues the download and lets it run to a done state.
    KVDM_DownloadHandle Fetch(const KV_String &url, const KVDM_DownloadOptions &options = {}) {
        // The download is not closed, so its properties and data stay readable through the handle.
        // EXPECT is used because ASSERT needs a function that returns void; after a failed wait
        // the handle is still returned and the caller's checks run on.
        const KVDM_DownloadHandle h = Manager->QueueDownload(url, options);
        EXPECT_TRUE(PumpUntil([&] {
            return (Manager->GetDownloadStatusCode(h) & KVDM_DownloadStatusCode_Done) != 0;
        })) << Str(url);
        return h;
    }
    // Returns a reference to the manager's own record and looks it up on each call, so a waiting
    // loop can poll it for progress.
    const KVDM_DownloadProperties &Props(KVDM_DownloadHandle h) { return Manager->GetDownloadProperties(h); }
    // Empty for a failed download and for one written to a file.
    std::string Data(KVDM_DownloadHandle h) { return Str(Manager->GetDownloadedResourceData(h)); }

    // A pointer, so that TearDown can choose the moment of destruction; a plain member would live
    // on until after the base TearDown.
    std::unique_ptr<KVDM_DownloadManager> Manager;
};

std::string Gzip(const std::string &text) {
    z_stream z{};
    // 15 is the largest window size, and adding 16 makes zlib write a gzip header and trailer
    // instead of its own format.
    deflateInit2(&z, Z_BEST_COMPRESSION, Z_DEFLATED, 15 + 16, 8, Z_DEFAULT_STRATEGY);
    // compressBound reckons with the shorter zlib wrapper, so 64 bytes are added for the gzip one.
    // The single deflate call with Z_FINISH needs the whole result to fit.
    std::string out(compressBound(uLong(text.size())) + 64, '\0');
    z.next_in = reinterpret_cast<Bytef *>(const_cast<char *>(text.data()));
    z.avail_in = uInt(text.size());
    z.next_out = reinterpret_cast<Bytef *>(out.data());
    z.avail_out = uInt(out.size());
    deflate(&z, Z_FINISH);
    // total_out is the number of bytes really written; the rest of the buffer is only reserve.
    out.resize(z.total_out);
    deflateEnd(&z);
    return out;
}

// Binary mode keeps line ends unchanged. A file that cannot be opened gives an empty string, the
// same as an empty file, so a test that must tell the two apart also asks whether the file exists.
std::string ReadFile(const std::string &name) {
    std::ifstream in(name, std::ios::binary);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
}

void WriteFile(const std::string &name, const std::string &text) {
    // Opening truncates an earlier file. The temporary stream is closed at the end of the
    // statement, so the text is on disk before the next step of the test.
    std::ofstream(name, std::ios::binary) << text;
}

// Answers "/status/NNN" with that code, "/redirect/N" with a chain of N redirections ending in a
// body, and everything else from the table the test fills.
class ScriptedServer {
public:
    // The handler keeps this pointer, so the object must stay where it was constructed.
    ScriptedServer() : Server([this](const LoopbackRequest &request) { return Answer(request); }) {}
    // Declared before Server, so it is constructed first and destroyed last; the handler reads it
    // for as long as the server runs.
    std::map<std::string, LoopbackResponse> Fixed;
    LoopbackHttpServer Server;

private:
    LoopbackResponse Answer(const LoopbackRequest &request) {
        // rfind with position 0 is a test for a prefix. The number starts at offset 8, the length
        // of "/status/", so "/status/404" answers with code 404.
        if (request.Path.rfind("/status/", 0) == 0)
            return Reply(std::stoi(request.Path.substr(8)), "status body");
        if (request.Path.rfind("/redirect/", 0) == 0) {
            // Each hop counts down by one: "/redirect/2" answers 302 to "/redirect/1", that
            // answers 301 to "/redirect/0", and that one has the body. A chain of N therefore
            // takes N + 1 requests, and both redirection codes are used from N = 2 on.
            const int left = std::stoi(request.Path.substr(10));
            if (left == 0)
                return Reply(200, "end of chain", {{"Content-Type", "text/plain"}});
            return Reply(left % 2 ? 301 : 302, "", {{"Location", "/redirect/" + std::to_string(left - 1)}});
        }
        // A path that is not in the table gives 404, which tests use when they want a plain
        // failure.
        const auto found = Fixed.find(request.Path);
        return found != Fixed.end() ? found->second : Reply(404, "missing");
    }
};

} // namespace

TEST(HTTPErrorCodeTable, ReasonPhrasesAndWhetherTryingAgainMayHelp) {
    // Reason is only the start of the expected text, so the explanation that follows it in the
    // table can change freely.
    const struct {
        int32_t Code;
        bool Temporary;
        const char *Reason;
    } cases[] = {
        {400, false, "Bad Request - "},
        {408, true, "Request Timeout - "},
        {418, false, "I'm a teapot (RFC 2324, RFC 7168) - "},
        {419, true, "Page Expired"},
        {429, true, "Too Many Requests (RFC 6585) - "},
        {440, true, "Login Time-out - "},
        {444, true, "No Response - "},
        {460, true, "The client closed"},
        {463, true, "The load balancer"},
        {464, false, "The protocol"},
        {499, true, "Client Closed Request"},
        {500, false, "Internal Server Error - "},
        {502, true, "Bad Gateway - "},
        {503, true, "Service Unavailable - "},
        {504, true, "Gateway Timeout - "},
        {509, true, "Bandwidth Limit"},
        {521, true, "Web Server Is Down - "},
        {522, true, "Connection Timed Out - "},
        {524, true, "A Timeout Occurred - "},
        {529, true, "Site is overloaded - "},
        {530, false, "Site is frozen - "},
        {598, true, "Network read timeout error - "},
        {599, true, "Network Connect Timeout Error - "},
        {644, false, "Request Deleted or Modified (WebDAV; RFC 6778) - "},
    };
    for (const auto &c : cases) {
        const KVDM_HTTPErrorCodeRecordType *record = KVDM_FindHTTPErrorCode(c.Code);
        // Stops the test here, because the next lines read through the pointer.
        ASSERT_NE(record, nullptr) << c.Code;
        EXPECT_EQ(record->IsTemporary != 0, c.Temporary) << c.Code;
        EXPECT_EQ(std::string(record->Text).rfind(c.Reason, 0), 0u) << c.Code << ": " << record->Text;
    }
    // Success and redirection codes have no record, nor do numbers without a meaning in the table;
    // the lookup answers with a null pointer.
    for (int32_t absent : {427, 430, 600, 200, 304})
        EXPECT_EQ(KVDM_FindHTTPErrorCode(absent), nullptr) << absent;
}

TEST_F(HTTPTransferTest, ResponseCodesBecomeStatusCodes) {
    ScriptedServer s;
    // Reads the found record without a check, so it may be used only for codes that are in the
    // table.
    const auto tableText = [](int32_t code) { return std::string(KVDM_FindHTTPErrorCode(code)->Text); };
    // The table's temporary flag decides the kind of error: 503 and 429 are temporary, 500 and 418
    // permanent. Codes without a record, 600 and 399, count as permanent and their phrase ends
    // after the number. 404 has a phrase of its own instead of the table's text.
    const struct {
        int32_t Code;
        KVDM_DownloadStatusCodeType Status;
        std::string Phrase;
    } cases[] = {
        {200, KVDM_DownloadStatusCode_Done_Success_Downloaded, "Download complete"},
        {204, KVDM_DownloadStatusCode_Done_Success_Downloaded, "Download complete"},
        {404, KVDM_DownloadStatusCode_Done_Error_Permanent, "404 - File not found"},
        {503, KVDM_DownloadStatusCode_Done_Error_Temporary, "Error response code 503 \n" + tableText(503)},
        {500, KVDM_DownloadStatusCode_Done_Error_Permanent, "Error response code 500 \n" + tableText(500)},
        {418, KVDM_DownloadStatusCode_Done_Error_Permanent, "Error response code 418 \n" + tableText(418)},
        {429, KVDM_DownloadStatusCode_Done_Error_Temporary, "Error response code 429 \n" + tableText(429)},
        {600, KVDM_DownloadStatusCode_Done_Error_Permanent, "Error response code 600"},
        {399, KVDM_DownloadStatusCode_Done_Error_Permanent, "Error response code 399"},
    };
    for (const auto &c : cases) {
        const KVDM_DownloadHandle h = Fetch(s.Server.URL("/status/" + std::to_string(c.Code)));
        // Names are compared instead of numbers so that a failure message can be read.
        EXPECT_EQ(KVDM_StatusCodeToName(Props(h).StatusCode), KVDM_StatusCodeToName(c.Status)) << c.Code;
        EXPECT_EQ(Str(Props(h).StatusPhrase), c.Phrase) << c.Code;
        EXPECT_EQ(Props(h).ResponseCode, c.Code);
        // A failure keeps no data; a success keeps what arrived.
        EXPECT_EQ(Data(h), c.Code < 300 && c.Code != 204 ? "status body" : "") << c.Code;
    }
}

TEST_F(HTTPTransferTest, TheRequestCarriesTheUserAgentTheEncodingAndExtraHeaderLines) {
    ScriptedServer s;
    s.Fixed["/a"] = Reply(200, "ok", {{"Content-Type", "text/plain; charset=x"}});
    KVDM_DownloadOptions options;
    // The empty line between the two fields must be dropped: a blank line ends the header of an
    // HTTP request, and X-Two would no longer be part of it.
    options.ExtraHTMLHeaderFields = "X-One: 1\n\nX-Two: 2";
    const KVDM_DownloadHandle h = Fetch(s.Server.URL("/a"), options);
    ASSERT_EQ(s.Server.Requests().size(), 1u);
    const LoopbackRequest r = s.Server.Requests()[0];
    EXPECT_EQ(r.Method, "GET");
    EXPECT_EQ(r.Headers.at("user-agent"), "zizad/1.1");
    EXPECT_EQ(r.Headers.at("accept-encoding"), "gzip");
    EXPECT_EQ(r.Headers.at("x-one"), "1");
    EXPECT_EQ(r.Headers.at("x-two"), "2");
    EXPECT_EQ(Props(h).ResourceMediaType, "text/plain; charset=x");
    EXPECT_EQ(Props(h).ResourceLength, 2);
    // The transfer never sets these.
    EXPECT_EQ(Props(h).TransferLength, -1);
    EXPECT_EQ(Props(h).BytesTransferred, -1);

    KVDM_DownloadOptions plain;
    plain.RequestedCompressionFlags = 0;
    Fetch(s.Server.URL("/a"), plain);
    // Counted instead of read with at(), which would throw for the field that is meant to be
    // absent.
    EXPECT_EQ(s.Server.Requests()[1].Headers.count("accept-encoding"), 0u);
}

TEST_F(HTTPTransferTest, RedirectionsAreFollowedToTheirEndUpToTwenty) {
    ScriptedServer s;
    const KVDM_DownloadHandle h = Fetch(s.Server.URL("/redirect/20"));
    EXPECT_EQ(Props(h).StatusCode, KVDM_DownloadStatusCode_Done_Success_Downloaded);
    EXPECT_EQ(Data(h), "end of chain");
    // The last Location field as the server sent it, not resolved to a full URL.
    EXPECT_EQ(Props(h).RedirectionURL, "/redirect/0");
    EXPECT_EQ(Props(h).ResourceMediaType, "text/plain");
    // Every response's header block, each closed by the marker.
    const std::string header = Str(Props(h).HTTPHeader);
    // Twenty redirections and the final response give 21 blocks, each closed by five dashes, so at
    // least 105. Field names such as Content-Type contain dashes as well, hence the comparison
    // with >=.
    EXPECT_EQ(std::count(header.begin(), header.end(), '-') >= 21 * 5, true);
    EXPECT_NE(header.find("HTTP/1.1 301 Status\n"), std::string::npos);
    // The first block is already a 302, but it has no marker before it; this match comes from a
    // later hop, such as the one for "/redirect/18".
    EXPECT_NE(header.find("\n-----\nHTTP/1.1 302 Status\n"), std::string::npos);
    EXPECT_EQ(s.Server.Requests().size(), 21u);

    // One hop more than the limit. The failure comes from the transfer itself, so the response
    // code stays 0 although redirections were received.
    const KVDM_DownloadHandle tooMany = Fetch(s.Server.URL("/redirect/21"));
    EXPECT_EQ(Props(tooMany).StatusCode, KVDM_DownloadStatusCode_Done_Error_Temporary);
    EXPECT_EQ(Props(tooMany).StatusPhrase, "Number of redirects hit maximum amount");
    EXPECT_EQ(Props(tooMany).ResponseCode, 0);
}

TEST_F(HTTPTransferTest, ARedirectionToAnotherSchemeIsRefused) {
    ScriptedServer s;
    // Such a target is first seen inside the transfer, after the check of the queued URL. The
    // error is therefore temporary and has libcurl's phrase, while a queued ftp URL is refused as
    // permanent.
    s.Fixed["/to-ftp"] = Reply(302, "", {{"Location", "ftp://127.0.0.1/file"}});
    s.Fixed["/to-file"] = Reply(302, "", {{"Location", "file:///etc/passwd"}});
    for (const char *path : {"/to-ftp", "/to-file"}) {
        const KVDM_DownloadHandle h = Fetch(s.Server.URL(path));
        EXPECT_EQ(Props(h).StatusCode, KVDM_DownloadStatusCode_Done_Error_Temporary) << path;
        EXPECT_EQ(Props(h).StatusPhrase, "Unsupported protocol") << path;
        EXPECT_EQ(Data(h), "");
    }
}

TEST_F(HTTPTransferTest, EntityTagsAndDatesGiveTheChecksumOfAConditionalRequest) {
    TemporaryFolder folder;
    ScriptedServer s;
    // The response offers both an entity tag and a date, so the result shows which one the options
    // select. Without SupportETags the date is taken.
    s.Fixed["/r"] =
        Reply(200, "version 1", {{"ETag", "\"v1\""}, {"Last-Modified", "Sat, 19 Dec 2026 08:00:00 GMT"}});
    s.Fixed["/same"] = Reply(304, "");
    s.Fixed["/gone"] = Reply(500, "");

    const KVDM_DownloadHandle dated = Fetch(s.Server.URL("/r"));
    EXPECT_EQ(Props(dated).ResourceChecksum, "If-Modified-Since: Sat, 19 Dec 2026 08:00:00 GMT");
    KVDM_DownloadOptions tags;
    tags.SupportETags = true;
    const KVDM_DownloadHandle tagged = Fetch(s.Server.URL("/r"), tags);
    EXPECT_EQ(Props(tagged).ResourceChecksum, "If-None-Match: \"v1\"");

    const std::string file = folder.Path("kept.txt");
    WriteFile(file, "version 1");
    KVDM_DownloadOptions conditional;
    // The checksum is a complete header line, so it can be handed back unchanged and is sent as it
    // stands in the next request.
    conditional.CacheResourceChecksum = Props(tagged).ResourceChecksum;
    conditional.DestinationFileName = sondrel_test::ProgramText(file).c_str();
    // A 304 response has no body, so success here means that the file already on disk stays as it
    // is.
    const KVDM_DownloadHandle same = Fetch(s.Server.URL("/same"), conditional);
    EXPECT_EQ(s.Server.Requests().back().Headers.at("if-none-match"), "\"v1\"");
    EXPECT_EQ(Props(same).StatusCode, KVDM_DownloadStatusCode_Done_Success_NotModified);
    EXPECT_EQ(Props(same).StatusPhrase, "304 - Not modified");
    EXPECT_EQ(ReadFile(file), "version 1");
    EXPECT_EQ(FilesIn(folder.Path("")), std::vector<std::string>{"kept.txt"});

    // An error removes even the copy a conditional request kept.
    const KVDM_DownloadHandle gone = Fetch(s.Server.URL("/gone"), conditional);
    EXPECT_EQ(Props(gone).StatusCode, KVDM_DownloadStatusCode_Done_Error_Permanent);
    EXPECT_EQ(FilesIn(folder.Path("")), std::vector<std::string>{});
}

TEST_F(HTTPTransferTest, GzipBodiesAreDecodedExceptInRawMode) {
    const std::string text(5000, 'z');
    const std::string packed = Gzip(text);
    ScriptedServer s;
    s.Fixed["/z"] = Reply(200, packed, {{"Content-Encoding", "gzip"}});
    const KVDM_DownloadHandle decoded = Fetch(s.Server.URL("/z"));
    EXPECT_EQ(Data(decoded), text);
    KVDM_DownloadOptions raw;
    // Raw mode still asks the server for gzip, but hands over the packed bytes as they arrive.
    raw.RequestedCompressionFlags = KVDM_RequestedCompression_GZip | KVDM_RequestedCompression_RawMode;
    const KVDM_DownloadHandle kept = Fetch(s.Server.URL("/z"), raw);
    EXPECT_EQ(s.Server.Requests().back().Headers.at("accept-encoding"), "gzip");
    EXPECT_EQ(Data(kept), packed);
}

TEST_F(HTTPTransferTest, AResourceLargerThanTheMemoryLimitFails) {
    ScriptedServer s;
    s.Fixed["/big"] = Reply(200, std::string(3000, 'b'));
    // Small when sent, large when decoded.
    s.Fixed["/bomb"] = Reply(200, Gzip(std::string(200000, 0)), {{"Content-Encoding", "gzip"}});
    KVDM_GlobalOptions::SetMaxInMemoryResourceLength(2000);
    for (const char *path : {"/big", "/bomb"}) {
        const KVDM_DownloadHandle h = Fetch(s.Server.URL(path));
        EXPECT_EQ(Props(h).StatusCode, KVDM_DownloadStatusCode_Done_Error_Permanent) << path;
        EXPECT_EQ(Props(h).StatusPhrase, "Resource too large");
        EXPECT_EQ(Data(h), "");
    }
    KVDM_GlobalOptions::SetMaxInMemoryResourceLength(int64_t(256) << 20);
    // The same manager now accepts the 3,000 bytes, so a changed limit also applies to a manager
    // that already exists.
    EXPECT_EQ(Data(Fetch(s.Server.URL("/big"))).size(), 3000u);
}

TEST_F(HTTPTransferTest, AResourceLargerThanTheFileLimitFailsAndLeavesNoFile) {
    TemporaryFolder folder;
    ScriptedServer s;
    s.Fixed["/big"] = Reply(200, std::string(3000, 'b'));
    s.Fixed["/bomb"] = Reply(200, Gzip(std::string(200000, 0)), {{"Content-Encoding", "gzip"}});
    // Exactly as long as the file limit set below, which shows that the limit itself is still
    // allowed.
    s.Fixed["/fits"] = Reply(200, std::string(2000, 'f'));
    KVDM_DownloadOptions toFile;
    toFile.DestinationFileName = sondrel_test::ProgramText(folder.Path("out.bin")).c_str();
    // The memory limit does not apply to a file; the file limit does.
    KVDM_GlobalOptions::SetMaxInMemoryResourceLength(100);
    KVDM_GlobalOptions::SetMaxFileResourceLength(2000);
    for (const char *path : {"/big", "/bomb"}) {
        const KVDM_DownloadHandle h = Fetch(s.Server.URL(path), toFile);
        EXPECT_EQ(Props(h).StatusCode, KVDM_DownloadStatusCode_Done_Error_Permanent) << path;
        EXPECT_EQ(Str(Props(h).StatusPhrase), "Resource too large");
        // The limit appears in the text with a thousands separator, and the text names the file
        // case.
        EXPECT_EQ(Str(Props(h).StatusDescription),
                  "The resource is larger than the limit of 2,000 bytes for a download written to a file.");
        EXPECT_EQ(FilesIn(folder.Path("")), std::vector<std::string>{}) << path;
    }
    const KVDM_DownloadHandle fits = Fetch(s.Server.URL("/fits"), toFile);
    EXPECT_EQ(Props(fits).StatusCode, KVDM_DownloadStatusCode_Done_Success_Downloaded);
    EXPECT_EQ(ReadFile(folder.Path("out.bin")), std::string(2000, 'f'));
    KVDM_GlobalOptions::SetMaxInMemoryResourceLength(int64_t(256) << 20);
    KVDM_GlobalOptions::SetMaxFileResourceLength(int64_t(2) << 30);
}

TEST_F(HTTPTransferTest, TransportFailuresAreTemporaryWithTheLibrarysText) {
    ScriptedServer s;
    LoopbackResponse slow = Reply(200, std::string(100, 's'));
    slow.StallAfterBodyBytes = 10;
    s.Fixed["/slow"] = slow;
    LoopbackResponse cut = Reply(200, std::string(100, 'c'));
    cut.TruncateAfterBodyBytes = 40;
    s.Fixed["/cut"] = cut;
    // A server is started only to obtain a port and is destroyed at the end of the block. Nothing
    // listens there afterwards, so connecting to it fails.
    int closedPort = 0;
    {
        LoopbackHttpServer gone([](const LoopbackRequest &) { return Reply(200); });
        closedPort = gone.Port();
    }
    KVDM_DownloadOptions quick;
    // One second instead of the default of two minutes, which the stalled response would otherwise
    // take to fail.
    quick.TimeOutPeriod = KV_ElapsedTime(1000);
    const struct {
        KV_String URL;
        const char *Phrase;
    } cases[] = {
        {s.Server.URL("/slow"), "Timeout was reached"},
        {s.Server.URL("/cut"), "Transferred a partial file"},
        {("http://127.0.0.1:" + std::to_string(closedPort) + "/x").c_str(), "Couldn't connect to server"},
    };
    // The phrases are libcurl's own texts. The response code stays 0 even for "/slow" and "/cut",
    // whose header with code 200 had already arrived.
    for (const auto &c : cases) {
        const KVDM_DownloadHandle h = Fetch(c.URL, quick);
        EXPECT_EQ(Props(h).StatusCode, KVDM_DownloadStatusCode_Done_Error_Temporary) << Str(c.URL);
        EXPECT_EQ(Props(h).StatusPhrase, c.Phrase);
        EXPECT_EQ(Props(h).ResponseCode, 0);
    }
    // The response to "/slow" is still stalled in the server and must be let go before the server
    // is destroyed.
    s.Server.ReleaseAll();
}

TEST_F(HTTPTransferTest, ADestinationFileAppearsWholeOrNotAtAll) {
    TemporaryFolder folder;
    ScriptedServer s;
    s.Fixed["/file"] = Reply(200, std::string(70000, 'f'));
    LoopbackResponse stalled = Reply(200, std::string(70000, 'g'));
    stalled.StallAfterBodyBytes = 30000;
    s.Fixed["/stalled"] = stalled;
    const std::string file = folder.Path("out.bin");
    WriteFile(file, "old");
    KVDM_DownloadOptions toFile;
    toFile.DestinationFileName = sondrel_test::ProgramText(file).c_str();

    // Queued directly, because Fetch would return only after the end and this test looks at the
    // folder in the middle of the transfer.
    const KVDM_DownloadHandle h = Manager->QueueDownload(s.Server.URL("/stalled"), toFile);
    ASSERT_TRUE(PumpUntil([&] { return Props(h).ResourceLength >= 30000; }));
    // While data arrive the destination is untouched; they go to a twin beside it.
    EXPECT_EQ(ReadFile(file), "old");
    // The old file and the twin. When the transfer is complete the twin takes the destination's
    // place, so one file is left.
    EXPECT_EQ(FilesIn(folder.Path("")).size(), 2u);
    s.Server.ReleaseAll();
    ASSERT_TRUE(PumpUntil([&] {
        return Manager->GetDownloadStatusCode(h) == KVDM_DownloadStatusCode_Done_Success_Downloaded;
    }));
    EXPECT_EQ(ReadFile(file), std::string(70000, 'g'));
    EXPECT_EQ(Data(h), "");
    EXPECT_EQ(FilesIn(folder.Path("")), std::vector<std::string>{"out.bin"});

    // The failure also removes the good file of the download before it: after an error, the
    // destination does not exist.
    const KVDM_DownloadHandle failed = Fetch(s.Server.URL("/missing"), toFile);
    EXPECT_EQ(Props(failed).StatusCode, KVDM_DownloadStatusCode_Done_Error_Permanent);
    EXPECT_EQ(FilesIn(folder.Path("")), std::vector<std::string>{});

    KVDM_DownloadOptions nowhere;
    nowhere.DestinationFileName = sondrel_test::ProgramText(folder.Path("no/such/folder/x.bin")).c_str();
    const KVDM_DownloadHandle refused = Fetch(s.Server.URL("/file"), nowhere);
    EXPECT_EQ(Props(refused).StatusCode, KVDM_DownloadStatusCode_Done_Error_Temporary);
    EXPECT_EQ(Str(Props(refused).StatusPhrase),
              "Cannot open file " + sondrel_test::ProgramText(folder.Path("no/such/folder/x.bin")));
}

TEST_F(HTTPTransferTest, AConditionalDownloadOfAnEmptyResourceEmptiesTheFile) {
    TemporaryFolder folder;
    ScriptedServer s;
    // With a checksum set the file is opened when the first data arrive, and here none do. The
    // success must still replace the old content, or the caller would keep data the server no
    // longer has.
    s.Fixed["/empty"] = Reply(200, "");
    s.Fixed["/same"] = Reply(304);
    const std::string file = folder.Path("out.bin");
    KVDM_DownloadOptions conditional;
    conditional.CacheResourceChecksum = "If-None-Match: \"x\"";
    conditional.DestinationFileName = sondrel_test::ProgramText(file).c_str();
    WriteFile(file, "old");
    const KVDM_DownloadHandle same = Fetch(s.Server.URL("/same"), conditional);
    EXPECT_EQ(Props(same).StatusCode, KVDM_DownloadStatusCode_Done_Success_NotModified);
    EXPECT_EQ(ReadFile(file), "old");
    const KVDM_DownloadHandle empty = Fetch(s.Server.URL("/empty"), conditional);
    EXPECT_EQ(Props(empty).StatusCode, KVDM_DownloadStatusCode_Done_Success_Downloaded);
    // Needed beside the next check, because ReadFile gives an empty string for a missing file too.
    EXPECT_TRUE(std::filesystem::exists(file));
    EXPECT_EQ(ReadFile(file), "");
    EXPECT_EQ(FilesIn(folder.Path("")), std::vector<std::string>{"out.bin"});
}

TEST_F(HTTPTransferTest, AStoreFailureWhileDataArriveEndsTheTaskAndKeepsTheCountsBalanced) {
    TemporaryFolder folder;
    ScriptedServer s;
    s.Fixed["/body"] = Reply(200, "body");
    // With one slot for the host, the second download can start only after the failed one has
    // given the slot back.
    KVDM_GlobalOptions::SetMaxNumActiveConnections_PerHost(1);
    // With a checksum the file is opened only when the first data arrive, inside the transfer.
    KVDM_DownloadOptions conditional;
    conditional.CacheResourceChecksum = "If-None-Match: \"x\"";
    conditional.DestinationFileName = sondrel_test::ProgramText(folder.Path("missing-folder/x.bin")).c_str();
    std::vector<KVDM_DownloadHandle> calls;
    conditional.DownloadDoneCallback = [&calls](KVDM_DownloadHandle h) { calls.push_back(h); };
    const KVDM_DownloadHandle failed = Manager->QueueDownload(s.Server.URL("/body"), conditional);
    // The failing download was queued first, so waiting for this one covers both.
    const KVDM_DownloadHandle next = Fetch(s.Server.URL("/body"));
    KVDM_GlobalOptions::SetMaxNumActiveConnections_PerHost(10);
    EXPECT_EQ(Props(failed).StatusCode, KVDM_DownloadStatusCode_Done_Error_Temporary);
    EXPECT_EQ(Props(failed).StatusPhrase.BeginsWith("Cannot open file "), true);
    // Exactly one entry: the error inside the transfer must lead to one notification, neither none
    // nor two.
    EXPECT_EQ(calls, std::vector<KVDM_DownloadHandle>{failed});
    // The slot of the failed download was freed: the next one on the same host ran.
    EXPECT_EQ(Data(next), "body");
}

TEST_F(HTTPTransferTest, TheDoneRecordListsTheHeaderWhenAsked) {
    ScriptedServer s;
    s.Fixed["/log"] = Reply(200, "12345", {{"Content-Type", "text/x"}});
    DebugLogCapture log;
    KVDM_DownloadOptions logged;
    // The second flag adds the HTTP header to the done record; the first switches on the record of
    // events itself.
    logged.LogOptions = KVDM_LogOptions(KVDM_LogOptions::LogEvents | KVDM_LogOptions::LogHTTPHeader);
    const KVDM_DownloadHandle h = Fetch(s.Server.URL("/log"), logged);
    const std::string text = log.Text();
    const std::string task = "Task " + std::to_string(h) + " - ";
    EXPECT_NE(text.find(task), std::string::npos);
    EXPECT_NE(text.find(" ms - Queueing Download\n"), std::string::npos);
    EXPECT_NE(text.find(" ms - Download Done\n"), std::string::npos);
    EXPECT_NE(text.find("    Status Code        = Done_Success_Downloaded\n"), std::string::npos);
    EXPECT_NE(text.find("    Resource Length     = 5\n"), std::string::npos);
    EXPECT_NE(text.find("    Resource Media Type = text/x\n"), std::string::npos);
    // The header's later lines are aligned below its first one: 4 blanks for the record plus 14,
    // the length of "HTTP Header = ".
    EXPECT_NE(text.find("    HTTP Header = HTTP/1.1 200 OK\n    " + std::string(14, ' ') +
                        "Content-Type: text/x\n"),
              std::string::npos)
        << text;

    // A fresh capture, so that the lines of the successful download above cannot be found in it.
    DebugLogCapture quiet;
    const KVDM_DownloadHandle e = Fetch(s.Server.URL("/status/404"), logged);
    // A failed download has no resource, so its record leaves out the resource lines and shows the
    // status phrase.
    EXPECT_EQ(quiet.Text().find("Resource Length"), std::string::npos);
    EXPECT_NE(quiet.Text().find("    Status Phrase      = 404 - File not found\n"), std::string::npos);
    (void)e;
}

namespace {

// An HTTPS server on 127.0.0.1 whose certificate the test's own authority signed, trusted through
// the transfer layer's certificate-authority setting.
class HTTPSTransferTest : public HTTPTransferTest {
protected:
    void SetUp() override {
        HTTPTransferTest::SetUp();
        // The authority works in Folder, which as a member exists before SetUp runs. Its
        // certificate is set before a test can start a transfer.
        Authority = std::make_unique<TestCertificateAuthority>(Folder.Path(""));
        KVDM_GlobalOptions::SetCertificateAuthorityFile(Authority->CertificateFile().c_str());
    }
    void TearDown() override {
        // An empty name is the default, which the test of the global defaults expects; leaving the
        // file set would affect tests that run later in the process.
        KVDM_GlobalOptions::SetCertificateAuthorityFile(KV_String());
        HTTPTransferTest::TearDown();
    }
    std::unique_ptr<LoopbackHttpServer> Serve(const std::string &name, const std::string &alternativeNames,
                                              LoopbackHandler handler) {
        const std::string certificate = Authority->IssueServerCertificate(name, alternativeNames);
        return std::make_unique<LoopbackHttpServer>(std::move(handler), "127.0.0.1", certificate,
                                                    Authority->KeyFile(name));
    }

    // Declared before Authority and so destroyed after it: the folder exists for as long as the
    // authority does.
    TemporaryFolder Folder;
    std::unique_ptr<TestCertificateAuthority> Authority;
};

} // namespace

TEST_F(HTTPSTransferTest, AServerWithACertificateOfTheTrustedAuthorityAnswers) {
    auto server = Serve("loopback", "IP:127.0.0.1,DNS:localhost",
                        [](const LoopbackRequest &) { return Reply(200, "secure body"); });
    const KVDM_DownloadHandle h = Fetch(server->URL("/s"));
    EXPECT_EQ(Props(h).StatusCode, KVDM_DownloadStatusCode_Done_Success_Downloaded)
        << Str(Props(h).StatusPhrase);
    EXPECT_EQ(Data(h), "secure body");
    EXPECT_EQ(Props(h).Scheme, "https");
}

TEST_F(HTTPSTransferTest, CertificatesAreVerifiedAndRedirectionsNeverLeaveHTTPS) {
    auto wrongName =
        Serve("elsewhere", "DNS:elsewhere.example", [](const LoopbackRequest &) { return Reply(200, "x"); });
    // Stands in for the unencrypted target and records its requests, so the test can show that
    // none got there.
    LoopbackHttpServer plain([](const LoopbackRequest &) { return Reply(200, "in the clear"); });
    const std::string plainURL = Str(plain.URL("/clear"));
    auto downgrading = Serve("loopback", "IP:127.0.0.1", [plainURL](const LoopbackRequest &request) {
        // Stays on HTTPS for the first hop and leaves it on the second, which shows that the rule
        // holds for the whole chain and not just for the first redirection.
        if (request.Path == "/hop")
            return Reply(302, "", {{"Location", "/down"}});
        // Not a redirection: the location only names where the resource lives.
        if (request.Path == "/created")
            return Reply(201, "made", {{"Location", plainURL}});
        if (request.Path == "/to-ftp")
            return Reply(302, "", {{"Location", "ftp://127.0.0.1/file"}});
        if (request.Path == "/stall") {
            LoopbackResponse stalled = Reply(200, std::string(100, 's'));
            stalled.StallAfterBodyBytes = 10;
            return stalled;
        }
        // "/down" ends up here, as does a path that is not named above: a redirection to the plain
        // HTTP server.
        return Reply(302, "", {{"Location", plainURL}});
    });
    const struct {
        KV_String URL;
        const char *Phrase;
    } cases[] = {
        {wrongName->URL("/x"), "SSL peer certificate or SSH remote key was not OK"},
        {downgrading->URL("/down"), "Unsupported protocol"},
        {downgrading->URL("/hop"), "Unsupported protocol"},
        {downgrading->URL("/to-ftp"), "Unsupported protocol"},
    };
    for (const auto &c : cases) {
        const KVDM_DownloadHandle h = Fetch(c.URL);
        EXPECT_EQ(Props(h).StatusCode, KVDM_DownloadStatusCode_Done_Error_Temporary) << Str(c.URL);
        EXPECT_EQ(Props(h).StatusPhrase, c.Phrase) << Str(c.URL);
        EXPECT_EQ(Data(h), "");
    }
    // The phrase alone would not prove that the transfer stopped before it contacted the plain
    // server.
    EXPECT_TRUE(plain.Requests().empty());
    // Had the Location field been followed, the data would be "in the clear".
    EXPECT_EQ(Data(Fetch(downgrading->URL("/created"))), "made");
    // A body slower than the time limit ends the transfer over TLS too.
    KVDM_DownloadOptions quick;
    quick.TimeOutPeriod = KV_ElapsedTime(1000);
    const KVDM_DownloadHandle slow = Fetch(downgrading->URL("/stall"), quick);
    EXPECT_EQ(Props(slow).StatusCode, KVDM_DownloadStatusCode_Done_Error_Temporary);
    EXPECT_EQ(Props(slow).StatusPhrase, "Timeout was reached");
    downgrading->ReleaseAll();

    // Without the test's authority the system's store does not know the server.
    KVDM_GlobalOptions::SetCertificateAuthorityFile(KV_String());
    // The certificate fits the address, so only the missing authority can cause the refusal. A new
    // server has a port of its own, and no connection verified earlier can be used again.
    auto trusted = Serve("again", "IP:127.0.0.1", [](const LoopbackRequest &) { return Reply(200, "x"); });
    const KVDM_DownloadHandle unknown = Fetch(trusted->URL("/x"));
    EXPECT_EQ(Props(unknown).StatusCode, KVDM_DownloadStatusCode_Done_Error_Temporary);
    EXPECT_EQ(Props(unknown).StatusPhrase, "SSL peer certificate or SSH remote key was not OK");
}
