#pragma once
// The configuration file of the plotter's window tests, and a lock that holds it for one program
// run. Every test program keeps its configuration in the desktop's configuration folder the test
// programs share, under one name, and tests run in parallel would otherwise remove or rewrite it
// under each other between a run's save and its inspection.

#include <cstdlib>
#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

#include <filesystem>
#include <string>

namespace lumara_test {

inline std::filesystem::path ConfigurationFile() {
    const char *config = std::getenv("XDG_CONFIG_HOME");
    const std::filesystem::path folder = std::filesystem::path(config ? config : "") / "sondrel";
    std::error_code ec;
    std::filesystem::create_directories(folder, ec);
    return folder / "Generic Application.cfg";
}

// Blocks until no other test program holds the file; released when it goes.
class ConfigurationFileLock {
public:
    ConfigurationFileLock()
        : Fd(::open((ConfigurationFile().string() + ".lock").c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0644)) {
        if (Fd >= 0)
            ::flock(Fd, LOCK_EX);
    }
    ~ConfigurationFileLock() {
        if (Fd >= 0)
            ::close(Fd);
    }
    ConfigurationFileLock(const ConfigurationFileLock &) = delete;
    ConfigurationFileLock &operator=(const ConfigurationFileLock &) = delete;

private:
    int Fd;
};

} // namespace lumara_test
