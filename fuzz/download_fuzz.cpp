// Downloads over HTTP: a loopback server answers every connection with the fuzzed bytes (a status
// line, header lines, a body, or anything else) and closes it; the download manager fetches from it
// on its window timers, driven by the headless display's virtual clock. Every request, whatever
// host a redirection names, goes to the loopback server through the proxy setting, so nothing
// leaves the machine. The first byte chooses how the download is asked for: into memory or into a
// file, decoded or raw, plain or conditional. Each download must end within its time limit, keep
// to the size limits, and leave a file only when it succeeded.
#include "FuzzScratch.h"
#include "FuzzSupport.h"
#include "KVDM_DownloadManager.h"
#include "KVDM_DownloadTask_LibCurl.h"
#include "KVLOW_WIN_Core.h"
#include "KV_InitializationService.h"
#include "KV_Timer.h"

#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>
#include <w32_kernel.h>
#include <w32_user_api.h>

#include <atomic>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <mutex>
#include <string>
#include <thread>

namespace {

constexpr int64_t MemoryLimit = int64_t(1) << 20;
constexpr int64_t FileLimit = int64_t(1) << 20;
const KV_ElapsedTime TimeLimit(3000);
// Far past the time limit: a download still running then has hung.
constexpr auto HangLimit = std::chrono::seconds(15);

enum RequestFlags : uint8_t {
    Request_ToFile = 1,
    Request_RawMode = 2,
    Request_Conditional = 4,
};

// Answers each connection, one at a time, with the current response once the request's header
// has arrived (or the client stopped sending), then closes it.
class LoopbackResponder {
public:
    LoopbackResponder() {
        Listener = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
        sockaddr_in a{};
        a.sin_family = AF_INET;
        ::inet_pton(AF_INET, "127.0.0.1", &a.sin_addr);
        socklen_t length = sizeof a;
        if (::bind(Listener, reinterpret_cast<sockaddr *>(&a), sizeof a) != 0 ||
            ::listen(Listener, 16) != 0 ||
            ::getsockname(Listener, reinterpret_cast<sockaddr *>(&a), &length) != 0) {
            std::perror("loopback responder");
            std::abort();
        }
        Port = ntohs(a.sin_port);
        std::thread([this] { Run(); }).detach();
    }
    int GetPort() const { return Port; }
    void SetResponse(std::string response) {
        std::lock_guard<std::mutex> lock(Mutex);
        Response = std::move(response);
    }

private:
    void Run() {
        for (;;) {
            const int s = ::accept4(Listener, nullptr, nullptr, SOCK_CLOEXEC);
            if (s < 0)
                continue;
            ReadRequestHeader(s);
            std::string response;
            {
                std::lock_guard<std::mutex> lock(Mutex);
                response = Response;
            }
            for (size_t sent = 0; sent < response.size();) {
                const ssize_t n = ::send(s, response.data() + sent, response.size() - sent, MSG_NOSIGNAL);
                if (n <= 0)
                    break;
                sent += size_t(n);
            }
            ::shutdown(s, SHUT_RDWR);
            ::close(s);
        }
    }
    static void ReadRequestHeader(int s) {
        timeval wait{1, 0};
        ::setsockopt(s, SOL_SOCKET, SO_RCVTIMEO, &wait, sizeof wait);
        std::string request;
        char buffer[4096];
        while (request.find("\r\n\r\n") == std::string::npos && request.size() < 65536) {
            const ssize_t n = ::recv(s, buffer, sizeof buffer, 0);
            if (n <= 0)
                return;
            request.append(buffer, size_t(n));
        }
    }

    int Listener = -1;
    int Port = 0;
    std::mutex Mutex;
    std::string Response;
};

struct Setting {
    LoopbackResponder Responder;
    KVDM_DownloadManager *Manager = nullptr;
    std::string Destination;

    Setting() {
        setenv("SONDREL_DISPLAY", "headless", 0);
        const std::string proxy = "http://127.0.0.1:" + std::to_string(Responder.GetPort());
        for (const char *name : {"http_proxy", "HTTPS_PROXY", "ALL_PROXY"})
            setenv(name, proxy.c_str(), 1);
        for (const char *name : {"no_proxy", "NO_PROXY"})
            unsetenv(name);
        KVLOW_WIN_SetInstanceHandle(::GetModuleHandleA(nullptr));
        KV_Timer_InitializationServiceCallback(KV_InitializationService::Stage_InitializeTranslationUnit);
        KVDM_GlobalOptions::SetMaxInMemoryResourceLength(MemoryLimit);
        KVDM_GlobalOptions::SetMaxFileResourceLength(FileLimit);
        // Kept for the whole process, as a program keeps its manager.
        Manager = new KVDM_DownloadManager;
        std::filesystem::create_directories(FuzzScratchFolder() / "downloads");
        Destination = (FuzzScratchFolder() / "downloads" / "resource.bin").string();
    }
};

Setting &TheSetting() {
    static Setting *setting = new Setting;
    return *setting;
}

size_t FilesInDownloadFolder() {
    size_t n = 0;
    for (const auto &entry : std::filesystem::directory_iterator(FuzzScratchFolder() / "downloads")) {
        (void)entry;
        ++n;
    }
    return n;
}

// At the end of the process the manager, the transfer library and the timers shut down as in a
// program. The thread's timers go with its message queue when the thread ends, so this runs when
// the thread ends too, made after the queue and so ended before it.
struct ShutDownAtThreadEnd {
    ~ShutDownAtThreadEnd() {
        delete TheSetting().Manager;
        KVDM_LibCurl_InitializationServiceCallback(
            KV_InitializationService::Stage_DeinitializeTranslationUnit);
        KV_Timer_InitializationServiceCallback(KV_InitializationService::Stage_DeinitializeTranslationUnit);
    }
};

[[noreturn]] void Finding(const char *what) {
    std::fprintf(stderr, "download: %s\n", what);
    std::abort();
}

void CheckOutcome(const Setting &s, KVDM_DownloadHandle h, bool toFile) {
    const KVDM_DownloadProperties &p = s.Manager->GetDownloadProperties(h);
    const bool succeeded = (p.StatusCode & KVDM_DownloadStatusCode_Done_Success) != 0;
    if (!succeeded && p.StatusPhrase.IsEmpty())
        Finding("a failed download has no status phrase");
    if (s.Manager->GetDownloadedResourceData(h).GetLength() > MemoryLimit)
        Finding("more than the memory limit was kept");
    if (!toFile)
        return;
    std::error_code error;
    const auto written = std::filesystem::file_size(s.Destination, error);
    if (succeeded && p.StatusCode == KVDM_DownloadStatusCode_Done_Success_Downloaded &&
        (error || written > uintmax_t(FileLimit)))
        Finding("a finished file is missing or larger than the file limit");
    if (!succeeded && !error)
        Finding("a failed download left its file");
    if (FilesInDownloadFolder() > (succeeded ? 1u : 0u))
        Finding("a partial file was left beside the destination");
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size) {
    if (size < 1)
        return 0;
    Setting &s = TheSetting();
    const uint8_t flags = data[0];
    s.Responder.SetResponse(std::string(reinterpret_cast<const char *>(data + 1), size - 1));
    std::error_code ignored;
    std::filesystem::remove(s.Destination, ignored);

    KVDM_DownloadOptions options;
    options.TimeOutPeriod = TimeLimit;
    const bool toFile = (flags & Request_ToFile) != 0;
    if (toFile)
        options.DestinationFileName = FuzzProgramName(s.Destination).c_str();
    if (flags & Request_RawMode)
        options.RequestedCompressionFlags |= KVDM_RequestedCompression_RawMode;
    if (flags & Request_Conditional)
        options.CacheResourceChecksum = "If-None-Match: \"fuzz\"";
    options.SupportETags = true;

    FuzzRead([&] {
        const KVDM_DownloadHandle h = s.Manager->QueueDownload("http://fuzz.invalid/resource", options);
        const auto start = std::chrono::steady_clock::now();
        while ((s.Manager->GetDownloadStatusCode(h) & KVDM_DownloadStatusCode_Done) == 0) {
            if (std::chrono::steady_clock::now() - start > HangLimit)
                Finding("the download did not end within its time limit");
            W32SI_AdvanceVirtualClock(20);
        }
        CheckOutcome(s, h, toFile);
        thread_local ShutDownAtThreadEnd shutDown;
        (void)shutDown;
        s.Manager->Close(h);
        // The close takes effect at the manager's next tick.
        W32SI_AdvanceVirtualClock(1000);
    });
    return 0;
}
