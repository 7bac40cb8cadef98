#pragma once
// Test support for downloads: a small HTTP server on a loopback address that runs on threads of
// its own inside the test and answers each request from a handler the test gives (a status, header
// lines, a body, held back until released, stalled after some bytes or cut short), counting the
// requests it serves at once, over plain HTTP or over TLS with a certificate the test made; the
// making of a test certificate authority and server certificates with the openssl program; and a
// pump that lets the headless display's virtual clock follow
// real time while the network works, so that window timers drive the transfers; the same for loops
// that only poll the message queue, from the application's idle processing; and an nginx server
// serving the files of a temporary folder, with its access log.

#include "KVF_Application.h"
#include "KV_String.h"

#include <w32_user_api.h>
#include <w32si_headless.h>

#include <openssl/err.h>
#include <openssl/ssl.h>

#include <arpa/inet.h>
#include <fcntl.h>
#include <netinet/in.h>
#include <poll.h>
#include <spawn.h>
#include <sys/socket.h>
#include <sys/wait.h>
#include <unistd.h>

#include <csignal>
#include <cstdio>
#include <stdexcept>

#include <algorithm>
#include <atomic>
#include <cctype>
#include <chrono>
#include <condition_variable>
#include <filesystem>
#include <fstream>
#include <functional>
#include <map>
#include <mutex>
#include <string>
#include <thread>
#include <utility>
#include <vector>

namespace kvdm_test {

struct LoopbackRequest {
    std::string Method;
    std::string Path;
    std::map<std::string, std::string> Headers; // names in lower case
};

struct LoopbackResponse {
    int Status = 200;
    std::string Reason = "OK";
    std::vector<std::pair<std::string, std::string>> Headers;
    std::string Body;
    // Waits for Release before answering at all.
    bool HoldBeforeResponse = false;
    // Sends the header and this many bytes of the body, then waits for Release.
    size_t StallAfterBodyBytes = std::string::npos;
    // Sends the header (with the whole length) and this many bytes, then closes the connection.
    size_t TruncateAfterBodyBytes = std::string::npos;
};

using LoopbackHandler = std::function<LoopbackResponse(const LoopbackRequest &)>;

inline LoopbackResponse Reply(int status, std::string body = std::string(),
                              std::vector<std::pair<std::string, std::string>> headers = {}) {
    LoopbackResponse r;
    r.Status = status;
    r.Reason = status < 300 ? "OK" : "Status";
    r.Body = std::move(body);
    r.Headers = std::move(headers);
    return r;
}

class LoopbackHttpServer {
public:
    // With a certificate chain and key file the server speaks TLS.
    explicit LoopbackHttpServer(LoopbackHandler handler, const char *address = "127.0.0.1",
                                const std::string &certificateFile = std::string(),
                                const std::string &keyFile = std::string())
        : Handler(std::move(handler)), Address(address) {
        if (!certificateFile.empty()) {
            // TLS writes to a connection the client dropped would otherwise raise SIGPIPE.
            std::signal(SIGPIPE, SIG_IGN);
            Tls = SSL_CTX_new(TLS_server_method());
            if (!Tls || SSL_CTX_use_certificate_chain_file(Tls, certificateFile.c_str()) != 1 ||
                SSL_CTX_use_PrivateKey_file(Tls, keyFile.c_str(), SSL_FILETYPE_PEM) != 1)
                throw std::runtime_error("loopback server: cannot load the certificate");
        }
        ListenSocket = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
        int yes = 1;
        ::setsockopt(ListenSocket, SOL_SOCKET, SO_REUSEADDR, &yes, sizeof yes);
        sockaddr_in a{};
        a.sin_family = AF_INET;
        a.sin_port = 0;
        ::inet_pton(AF_INET, address, &a.sin_addr);
        if (::bind(ListenSocket, reinterpret_cast<sockaddr *>(&a), sizeof a) != 0 ||
            ::listen(ListenSocket, 128) != 0)
            throw std::runtime_error("loopback server: cannot listen");
        socklen_t len = sizeof a;
        ::getsockname(ListenSocket, reinterpret_cast<sockaddr *>(&a), &len);
        PortNumber = ntohs(a.sin_port);
        if (::pipe(WakePipe) != 0)
            throw std::runtime_error("loopback server: no pipe");
        AcceptThread = std::thread([this] { AcceptLoop(); });
    }
    LoopbackHttpServer(const LoopbackHttpServer &) = delete;
    LoopbackHttpServer &operator=(const LoopbackHttpServer &) = delete;
    ~LoopbackHttpServer() {
        {
            std::lock_guard<std::mutex> lock(Mutex);
            Stopping = true;
        }
        Released.notify_all();
        char c = 0;
        (void)!::write(WakePipe[1], &c, 1);
        AcceptThread.join();
        for (std::thread &t : ConnectionThreads)
            t.join();
        ::close(ListenSocket);
        ::close(WakePipe[0]);
        ::close(WakePipe[1]);
        if (Tls)
            SSL_CTX_free(Tls);
    }

    int Port() const { return PortNumber; }
    KV_String URL(const std::string &path) const {
        return (std::string(Tls ? "https" : "http") + "://" + Address + ":" + std::to_string(PortNumber) +
                path)
            .c_str();
    }
    std::string HostAndPort() const { return Address + ":" + std::to_string(PortNumber); }

    // Lets every held or stalled response go on, now and from now on.
    void ReleaseAll() {
        {
            std::lock_guard<std::mutex> lock(Mutex);
            ReleaseEverything = true;
        }
        Released.notify_all();
    }
    // Lets the given number of held responses go on.
    void Release(int count) {
        {
            std::lock_guard<std::mutex> lock(Mutex);
            ReleaseTokens += count;
        }
        Released.notify_all();
    }
    int Active() const { return ActiveRequests.load(); }
    int MaxActive() const { return MaxActiveRequests.load(); }
    int Held() const { return HeldRequests.load(); }
    std::vector<LoopbackRequest> Requests() const {
        std::lock_guard<std::mutex> lock(Mutex);
        return Log;
    }

private:
    void AcceptLoop() {
        for (;;) {
            pollfd fds[2] = {{ListenSocket, POLLIN, 0}, {WakePipe[0], POLLIN, 0}};
            if (::poll(fds, 2, -1) < 0)
                continue;
            if (fds[1].revents)
                return;
            const int s = ::accept4(ListenSocket, nullptr, nullptr, SOCK_CLOEXEC);
            if (s < 0)
                continue;
            std::lock_guard<std::mutex> lock(Mutex);
            ConnectionThreads.emplace_back([this, s] { Serve(s); });
        }
    }

    // One accepted connection, plain or over TLS.
    struct Connection {
        int Socket;
        SSL *Tls;
        ssize_t Receive(char *buffer, size_t n) {
            return Tls ? SSL_read(Tls, buffer, int(n)) : ::recv(Socket, buffer, n, 0);
        }
        ssize_t Send(const char *data, size_t n) {
            return Tls ? SSL_write(Tls, data, int(n)) : ::send(Socket, data, n, MSG_NOSIGNAL);
        }
    };

    static bool SendAll(Connection &c, const char *data, size_t n) {
        while (n > 0) {
            const ssize_t k = c.Send(data, n);
            if (k <= 0)
                return false;
            data += k;
            n -= size_t(k);
        }
        return true;
    }

    bool WaitForRelease() {
        std::unique_lock<std::mutex> lock(Mutex);
        ++HeldRequests;
        Released.wait(lock, [this] { return Stopping || ReleaseEverything || ReleaseTokens > 0; });
        --HeldRequests;
        if (ReleaseTokens > 0 && !ReleaseEverything && !Stopping)
            --ReleaseTokens;
        return !Stopping;
    }

    static bool ReadRequest(Connection &s, LoopbackRequest &request) {
        std::string text;
        char buffer[4096];
        while (text.find("\r\n\r\n") == std::string::npos) {
            const ssize_t k = s.Receive(buffer, sizeof buffer);
            if (k <= 0)
                return false;
            text.append(buffer, size_t(k));
        }
        const size_t lineEnd = text.find("\r\n");
        const std::string first = text.substr(0, lineEnd);
        const size_t sp1 = first.find(' ');
        const size_t sp2 = first.find(' ', sp1 + 1);
        request.Method = first.substr(0, sp1);
        request.Path = first.substr(sp1 + 1, sp2 - sp1 - 1);
        size_t pos = lineEnd + 2;
        for (;;) {
            const size_t end = text.find("\r\n", pos);
            if (end == pos || end == std::string::npos)
                break;
            const std::string line = text.substr(pos, end - pos);
            const size_t colon = line.find(':');
            std::string name = line.substr(0, colon);
            std::transform(name.begin(), name.end(), name.begin(),
                           [](unsigned char c) { return std::tolower(c); });
            std::string value = colon == std::string::npos ? std::string() : line.substr(colon + 1);
            value.erase(0, value.find_first_not_of(' '));
            request.Headers[name] = value;
            pos = end + 2;
        }
        return true;
    }

    void Serve(int socket) {
        Connection s{socket, nullptr};
        if (Tls) {
            s.Tls = SSL_new(Tls);
            SSL_set_fd(s.Tls, socket);
            if (SSL_accept(s.Tls) != 1) {
                SSL_free(s.Tls);
                ::close(socket);
                return;
            }
        }
        LoopbackRequest request;
        if (ReadRequest(s, request)) {
            {
                std::lock_guard<std::mutex> lock(Mutex);
                Log.push_back(request);
            }
            const int now = ++ActiveRequests;
            int seen = MaxActiveRequests.load();
            while (now > seen && !MaxActiveRequests.compare_exchange_weak(seen, now)) {
            }
            Respond(s, Handler(request));
            --ActiveRequests;
        }
        if (s.Tls) {
            SSL_shutdown(s.Tls);
            SSL_free(s.Tls);
        }
        ::shutdown(socket, SHUT_RDWR);
        ::close(socket);
    }

    void Respond(Connection &s, const LoopbackResponse &r) {
        if (r.HoldBeforeResponse && !WaitForRelease())
            return;
        std::string head = "HTTP/1.1 " + std::to_string(r.Status) + " " + r.Reason + "\r\n";
        bool haveLength = false;
        for (const auto &[name, value] : r.Headers) {
            head += name + ": " + value + "\r\n";
            haveLength = haveLength || name == "Content-Length";
        }
        if (!haveLength)
            head += "Content-Length: " + std::to_string(r.Body.size()) + "\r\n";
        head += "Connection: close\r\n\r\n";
        if (!SendAll(s, head.data(), head.size()))
            return;
        size_t first = std::min({r.Body.size(), r.StallAfterBodyBytes, r.TruncateAfterBodyBytes});
        if (!SendAll(s, r.Body.data(), first))
            return;
        if (r.TruncateAfterBodyBytes != std::string::npos)
            return;
        if (r.StallAfterBodyBytes != std::string::npos && !WaitForRelease())
            return;
        SendAll(s, r.Body.data() + first, r.Body.size() - first);
    }

    LoopbackHandler Handler;
    std::string Address;
    SSL_CTX *Tls = nullptr;
    int ListenSocket = -1;
    int WakePipe[2] = {-1, -1};
    int PortNumber = 0;
    std::thread AcceptThread;
    std::vector<std::thread> ConnectionThreads;
    mutable std::mutex Mutex;
    std::condition_variable Released;
    bool Stopping = false;
    bool ReleaseEverything = false;
    int ReleaseTokens = 0;
    std::vector<LoopbackRequest> Log;
    std::atomic<int> ActiveRequests{0};
    std::atomic<int> MaxActiveRequests{0};
    std::atomic<int> HeldRequests{0};
};

// Runs a program from an argument vector and answers its exit code.
inline int RunProgram(std::vector<std::string> arguments) {
    std::vector<char *> argv;
    for (std::string &a : arguments)
        argv.push_back(a.data());
    argv.push_back(nullptr);
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, 1, "/dev/null", O_WRONLY, 0);
    posix_spawn_file_actions_addopen(&actions, 2, "/dev/null", O_WRONLY, 0);
    pid_t pid = 0;
    const int spawned = posix_spawnp(&pid, argv[0], &actions, nullptr, argv.data(), environ);
    posix_spawn_file_actions_destroy(&actions);
    if (spawned != 0)
        return -1;
    int status = 0;
    ::waitpid(pid, &status, 0);
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

// A certificate authority made for one test, in a folder of the test's, and server certificates
// it signs for the given subject alternative names ("IP:127.0.0.1,DNS:localhost").
class TestCertificateAuthority {
public:
    explicit TestCertificateAuthority(std::string folder) : Folder(std::move(folder)) {
        Run({"openssl", "req", "-x509", "-newkey", "ec", "-pkeyopt", "ec_paramgen_curve:prime256v1", "-nodes",
             "-keyout", Folder + "/ca.key", "-out", CertificateFile(), "-days", "2", "-subj",
             "/CN=Loopback Test CA"});
    }
    std::string CertificateFile() const { return Folder + "/ca.pem"; }
    // Makes name.pem and name.key; answers the certificate file's name.
    std::string IssueServerCertificate(const std::string &name, const std::string &alternativeNames) {
        const std::string base = Folder + "/" + name;
        Run({"openssl", "req", "-newkey", "ec", "-pkeyopt", "ec_paramgen_curve:prime256v1", "-nodes",
             "-keyout", base + ".key", "-out", base + ".csr", "-subj", "/CN=" + name});
        {
            std::FILE *ext = std::fopen((base + ".ext").c_str(), "w");
            std::fprintf(ext, "subjectAltName=%s\n", alternativeNames.c_str());
            std::fclose(ext);
        }
        Run({"openssl", "x509", "-req", "-in", base + ".csr", "-CA", CertificateFile(), "-CAkey",
             Folder + "/ca.key", "-CAcreateserial", "-out", base + ".pem", "-days", "2", "-extfile",
             base + ".ext"});
        return base + ".pem";
    }
    std::string KeyFile(const std::string &name) const { return Folder + "/" + name + ".key"; }

private:
    static void Run(const std::vector<std::string> &arguments) {
        if (RunProgram(arguments) != 0)
            throw std::runtime_error("openssl failed: " + arguments[1]);
    }
    std::string Folder;
};

// The names of the files in a folder, sorted.
inline std::vector<std::string> FilesIn(const std::string &folder) {
    std::vector<std::string> names;
    for (const auto &entry : std::filesystem::directory_iterator(std::filesystem::path(folder)))
        names.push_back(entry.path().filename().string());
    std::sort(names.begin(), names.end());
    return names;
}

// Lets the virtual clock follow real time, running the thread's window timers, until the
// condition holds; false when the real-time limit passed first.
template <class Condition>
bool PumpUntil(Condition done, std::chrono::milliseconds limit = std::chrono::milliseconds(20000)) {
    using Clock = std::chrono::steady_clock;
    const Clock::time_point start = Clock::now();
    Clock::time_point last = start;
    while (!done()) {
        const Clock::time_point now = Clock::now();
        if (now - start > limit)
            return false;
        const auto ms = std::chrono::duration_cast<std::chrono::milliseconds>(now - last).count();
        if (ms > 0) {
            W32SI_AdvanceVirtualClock(DWORD(ms));
            last += std::chrono::milliseconds(ms);
        } else {
            std::this_thread::yield();
        }
    }
    return true;
}

// An application object without a program around it: waits that spin the message loop reach the
// thread's queue through it, as they would in a program.
struct ApplicationObject : KVF_Application {};

// Lets the headless display's clock follow real time from the application's idle processing, so
// that a loop that only polls the message queue (the blocking download; a drawing that waits for
// its tiles, between its sleeps) sees the window timers come due while the network works. The
// clock never runs ahead of real time, so the time a Sleep already moved it on is not counted
// twice. One at a time: the application holds one idle callback.
class IdleClockFollowsRealTime {
public:
    IdleClockFollowsRealTime() {
        Start() = std::chrono::steady_clock::now();
        StartVirtual() = w32hl::ClockNow();
        KVF_Application::AddIdleProcessingCallback(KVF_Application_IdleProcessingCallback(&Step));
    }
    IdleClockFollowsRealTime(const IdleClockFollowsRealTime &) = delete;
    IdleClockFollowsRealTime &operator=(const IdleClockFollowsRealTime &) = delete;
    ~IdleClockFollowsRealTime() {
        KVF_Application::RemoveIdleProcessingCallback(KVF_Application_IdleProcessingCallback(&Step));
    }

private:
    static std::chrono::steady_clock::time_point &Start() {
        static std::chrono::steady_clock::time_point start;
        return start;
    }
    static ULONGLONG &StartVirtual() {
        static ULONGLONG start = 0;
        return start;
    }
    // No more idle work: the loop goes on to the messages the moved clock let fall due.
    static bool Step() {
        const auto elapsed =
            std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::steady_clock::now() - Start())
                .count();
        w32hl::ClockAdvanceTo(StartVirtual() + ULONGLONG(elapsed));
        std::this_thread::yield();
        return false;
    }
};

// nginx serving the files below a folder of the test's on a free loopback port, as a child of the
// test: its configuration, pid file, logs and temporary folders all lie in a folder of its own,
// it runs in the foreground and is stopped by its pid. The access log holds one request line per
// request ("GET /path HTTP/1.1").
class NginxServer {
public:
    static bool IsInstalled() { return !Program().empty(); }

    // Serves the files below root; the server's own files go to work. Throws when it cannot start.
    NginxServer(const std::string &root, const std::string &work) : Work(work) {
        std::filesystem::create_directories(Work + "/temp");
        for (int attempt = 0; attempt < 5 && Pid <= 0; ++attempt) {
            PortNumber = FreePort();
            std::filesystem::remove(Work + "/nginx.pid");
            WriteConfiguration(root);
            std::vector<std::string> arguments = {
                Program(), "-p", Work, "-c", Work + "/nginx.conf", "-e", Work + "/early-error.log"};
            std::vector<char *> argv;
            for (std::string &a : arguments)
                argv.push_back(a.data());
            argv.push_back(nullptr);
            posix_spawn_file_actions_t actions;
            posix_spawn_file_actions_init(&actions);
            posix_spawn_file_actions_addopen(&actions, 1, "/dev/null", O_WRONLY, 0);
            posix_spawn_file_actions_addopen(&actions, 2, (Work + "/stderr.log").c_str(),
                                             O_WRONLY | O_CREAT | O_APPEND, 0644);
            pid_t pid = 0;
            const int spawned = posix_spawn(&pid, argv[0], &actions, nullptr, argv.data(), environ);
            posix_spawn_file_actions_destroy(&actions);
            if (spawned != 0)
                throw std::runtime_error("nginx: cannot start " + Program());
            switch (WaitUntilAnswering(pid)) {
            case StartType::Answering:
                Pid = pid;
                break;
            case StartType::Ended: // already reaped: its pid is no longer ours to signal
                break;
            case StartType::Silent:
                Stop(pid);
                break;
            }
        }
        if (Pid <= 0)
            throw std::runtime_error("nginx did not answer; see " + Work + "/stderr.log");
    }
    NginxServer(const NginxServer &) = delete;
    NginxServer &operator=(const NginxServer &) = delete;
    ~NginxServer() { Stop(Pid); }

    int Port() const { return PortNumber; }
    std::string BaseURL() const { return "http://127.0.0.1:" + std::to_string(PortNumber); }
    // The request lines of the access log, oldest first.
    std::vector<std::string> Requests() const {
        std::vector<std::string> lines;
        std::ifstream in(Work + "/access.log");
        for (std::string line; std::getline(in, line);)
            if (!line.empty())
                lines.push_back(line);
        return lines;
    }

private:
    static std::string Program() {
        for (const char *candidate : {"/usr/sbin/nginx", "/usr/bin/nginx"})
            if (::access(candidate, X_OK) == 0)
                return candidate;
        return std::string();
    }
    static int FreePort() {
        const int s = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
        sockaddr_in a{};
        a.sin_family = AF_INET;
        ::inet_pton(AF_INET, "127.0.0.1", &a.sin_addr);
        socklen_t len = sizeof a;
        ::bind(s, reinterpret_cast<sockaddr *>(&a), sizeof a);
        ::getsockname(s, reinterpret_cast<sockaddr *>(&a), &len);
        ::close(s);
        return ntohs(a.sin_port);
    }
    // A path as an nginx configuration string: quoted, so that a blank in the folder's path stays
    // inside the one parameter.
    static std::string Quoted(const std::string &path) {
        std::string out = "\"";
        for (char c : path) {
            if (c == '"' || c == '\\')
                out += '\\';
            out += c;
        }
        return out + "\"";
    }
    // The root as a string of a directive that takes variables: each dollar sign of the folder's
    // path is the variable $dollar, which holds one, as nginx has no escape for it.
    static std::string QuotedRoot(const std::string &path) {
        std::string out;
        for (char c : path)
            out += c == '$' ? std::string("${dollar}") : std::string(1, c);
        return Quoted(out);
    }
    void WriteConfiguration(const std::string &root) const {
        // The server's own files are named relative to its prefix (-p), the work folder, so that
        // the work folder's path is never read as text of the configuration.
        const auto in = [](const char *name) { return Quoted(name + 1); };
        std::ofstream c(Work + "/nginx.conf");
        c << "daemon off;\nmaster_process on;\nworker_processes 1;\n"
          << "pid " << in("/nginx.pid") << ";\nerror_log " << in("/error.log") << ";\n"
          << (::geteuid() == 0 ? "user root;\n" : "") << "events { worker_connections 256; }\n"
          << "http {\n  geo $dollar { default \"$\"; }\n"
          << "  log_format requests '$request';\n  access_log " << in("/access.log") << " requests;\n"
          << "  client_body_temp_path " << in("/temp/body") << ";\n  proxy_temp_path " << in("/temp/proxy")
          << ";\n  fastcgi_temp_path " << in("/temp/fastcgi") << ";\n  uwsgi_temp_path " << in("/temp/uwsgi")
          << ";\n  scgi_temp_path " << in("/temp/scgi") << ";\n"
          << "  types { image/png png; image/jpeg jpg; }\n  keepalive_requests 100000;\n"
          << "  server {\n    listen 127.0.0.1:" << PortNumber << ";\n    root " << QuotedRoot(root)
          << ";\n  }\n}\n";
    }
    // Until the port takes a connection and the server wrote its pid file, or the child ended (the
    // port was taken after all).
    enum class StartType { Answering, Ended, Silent };
    StartType WaitUntilAnswering(pid_t pid) const {
        const auto start = std::chrono::steady_clock::now();
        while (std::chrono::steady_clock::now() - start < std::chrono::seconds(20)) {
            int status = 0;
            if (::waitpid(pid, &status, WNOHANG) == pid)
                return StartType::Ended;
            const int s = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
            sockaddr_in a{};
            a.sin_family = AF_INET;
            a.sin_port = htons(uint16_t(PortNumber));
            ::inet_pton(AF_INET, "127.0.0.1", &a.sin_addr);
            const bool connected = ::connect(s, reinterpret_cast<sockaddr *>(&a), sizeof a) == 0;
            ::close(s);
            // The pid file appears once our server holds its port, so an answer from another
            // program that took the port meanwhile is not mistaken for ours.
            if (connected && std::filesystem::exists(Work + "/nginx.pid"))
                return StartType::Answering;
            std::this_thread::sleep_for(std::chrono::milliseconds(20));
        }
        return StartType::Silent;
    }
    static void Stop(pid_t pid) {
        if (pid <= 0)
            return;
        ::kill(pid, SIGTERM);
        int status = 0;
        ::waitpid(pid, &status, 0);
    }

    std::string Work;
    int PortNumber = 0;
    pid_t Pid = -1;
};

} // namespace kvdm_test
