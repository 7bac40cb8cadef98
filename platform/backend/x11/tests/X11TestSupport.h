#pragma once
// A private X server for tests: Xvfb started on a free display number (it picks one itself and
// reports it through -displayfd), without TCP, with a 24-bit screen, in a temporary folder, and
// stopped by its process id when the test ends, failed or not. Tests of any folder that need a
// real display use it; when Xvfb is not installed they skip and say so.

#include <sys/types.h>

#include <memory>
#include <string>

namespace x11test {

class XvfbServer {
public:
    // Who may connect: any program of this user, or (for tests of a display that cannot be
    // opened) only those holding an authorization cookie that the server alone knows.
    enum class Clients { Allowed, Refused };
    // Starts a server; null with the reason in whyNot when Xvfb is missing or does not start.
    static std::unique_ptr<XvfbServer> Start(std::string *whyNot, int width = 1920, int height = 1080,
                                             Clients clients = Clients::Allowed);
    ~XvfbServer();
    XvfbServer(const XvfbServer &) = delete;
    XvfbServer &operator=(const XvfbServer &) = delete;

    // The display name, ":N".
    const std::string &Display() const { return display_; }
    pid_t Pid() const { return pid_; }
    // Stops the server now (also done by the destructor); later calls do nothing.
    void Stop();

private:
    XvfbServer() = default;
    pid_t pid_ = -1;
    std::string display_;
    std::string folder_;
};

// Sets DISPLAY for this process while it lives and puts the previous value back afterwards.
class ScopedDisplay {
public:
    explicit ScopedDisplay(const std::string &display);
    ~ScopedDisplay();
    ScopedDisplay(const ScopedDisplay &) = delete;
    ScopedDisplay &operator=(const ScopedDisplay &) = delete;

private:
    bool had_ = false;
    std::string previous_;
};

// Runs a command (argument vector, no shell) with DISPLAY set to the given display, feeding it
// input and collecting its standard output; answers its exit code (-1 when it could not run or
// was killed, or when it outlived the time limit).
int RunWithDisplay(const std::string &display, const char *const argv[], const std::string &input,
                   std::string *output, int timeLimitMs = 20000);

// Whether a program is found on PATH.
bool HaveProgram(const char *name);

} // namespace x11test
