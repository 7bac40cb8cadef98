// Every test program keeps the desktop's folders to itself: the settings, debug logs, error
// reports and the user's own cases that the code under test (and every program a test starts) writes go to
// the build's test-home/ folder, never into the folders of the person running the tests. A test that needs
// folders of its own sets the variables again for itself or for the program it starts; a test
// program started by another test program keeps the folders that one gave it.
//
// The state folder is each test process's own (test-home/state/process-<pid>), removed as the
// process ends: the test runner starts many processes of one test program at once, and a program
// whose debug log in the state folder is held by another process of the same name writes its log
// to the system's temporary folder instead, where nothing removes it. So is the runtime folder
// (test-home/runtime/process-<pid>, XDG_RUNTIME_DIR), where the desktop's libraries and tools
// (GLib's settings database, the compiler cache's temporary files) put what lives only while a
// session does: the user's own stays untouched.
//
// The window tests run on the headless display whoever starts them: a plain ctest, a debugger, a
// desktop session whose DISPLAY would otherwise put their windows on the user's screen. A test
// that needs a real display says so itself (its own Xvfb and SONDREL_DISPLAY=x11).

#include <cstdlib>
#include <filesystem>
#include <string>
#include <system_error>
#include <unistd.h>

namespace {

struct TestDesktopFolders {
    pid_t Owner = 0;
    std::filesystem::path StateFolder, RuntimeFolder;

    TestDesktopFolders() {
        if (std::getenv("SONDREL_TEST_DESKTOP"))
            return;
        Owner = getpid();
        const std::string process = "process-" + std::to_string(Owner);
        StateFolder = std::filesystem::path(SONDREL_TEST_HOME) / "state" / process;
        RuntimeFolder = std::filesystem::path(SONDREL_TEST_HOME) / "runtime" / process;
        setenv("XDG_CONFIG_HOME", (std::string(SONDREL_TEST_HOME) + "/config").c_str(), 1);
        setenv("XDG_STATE_HOME", StateFolder.c_str(), 1);
        setenv("XDG_DATA_HOME", (std::string(SONDREL_TEST_HOME) + "/data").c_str(), 1);
        // The runtime folder must exist and be the user's alone, as a session's is.
        std::error_code ignored;
        std::filesystem::create_directories(RuntimeFolder, ignored);
        std::filesystem::permissions(RuntimeFolder, std::filesystem::perms::owner_all,
                                     std::filesystem::perm_options::replace, ignored);
        setenv("XDG_RUNTIME_DIR", RuntimeFolder.c_str(), 1);
        setenv("SONDREL_DISPLAY", "headless", 1);
        setenv("SONDREL_TEST_DESKTOP", "1", 1);
    }
    // A child forked for a death test ends here too: the folders are the parent's to remove.
    ~TestDesktopFolders() {
        if (Owner == 0 || Owner != getpid())
            return;
        std::error_code ignored;
        std::filesystem::remove_all(StateFolder, ignored);
        std::filesystem::remove_all(RuntimeFolder, ignored);
    }
} TheTestDesktopFolders;

} // namespace
