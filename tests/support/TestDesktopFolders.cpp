// Every test program keeps the desktop's folders to itself: the settings, debug logs, error
// reports and the user's own cases that the code under test (and every program a test starts) writes go to
// the build's test-home/ folder, never into the folders of the person running the tests. A test that needs
// folders of its own sets the variables again for itself or for the program it starts; a test
// program started by another test program keeps the folders that one gave it.

#include <cstdlib>

namespace {

struct TestDesktopFolders {
    TestDesktopFolders() {
        if (std::getenv("SONDREL_TEST_DESKTOP"))
            return;
        setenv("XDG_CONFIG_HOME", (std::string(SONDREL_TEST_HOME) + "/config").c_str(), 1);
        setenv("XDG_STATE_HOME", (std::string(SONDREL_TEST_HOME) + "/state").c_str(), 1);
        setenv("XDG_DATA_HOME", (std::string(SONDREL_TEST_HOME) + "/data").c_str(), 1);
        setenv("SONDREL_TEST_DESKTOP", "1", 1);
    }
} TheTestDesktopFolders;

} // namespace
