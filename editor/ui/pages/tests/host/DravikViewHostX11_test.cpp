// The edit pages' host under a private X server: with the x11 back end its window shows the same
// pixels as under the headless display (skipped, saying so, without Xvfb).

#include <gtest/gtest.h>

#include <X11/Xlib.h>

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <string>
#include <unistd.h>
#include <vector>

#include "SondrelTempFolder.h"
#include "X11TestSupport.h"

namespace {
constexpr int kWidth = 1920, kHeight = 1080; // the headless screen's, and the test server's

TEST(DravikViewHostX11, PageLooksAsUnderTheHeadlessDisplay) {
    std::string why;
    auto server = x11test::XvfbServer::Start(&why, kWidth, kHeight);
    if (!server)
        GTEST_SKIP() << "no X server for the page host's display test: " << why;

    std::string folder = sondrel_test::TempPattern("sondrel-view-host-XXXXXX");
    // mkdtemp writes the name it made over the X's in the string itself, so the pattern must be a
    // writable string of this test, and the dump's path is built only afterwards.
    ASSERT_NE(mkdtemp(folder.data()), nullptr);
    const std::string dump = std::string(folder) + "/screen.rgb";
    const char *args[] = {DRAVIK_VIEW_HOST, nullptr};
    std::string out, errors;
    ASSERT_EQ(x11test::RunProgram(args,
                                  {{"SONDREL_DISPLAY", "headless"}, {"DRAVIK_VIEW_HOST_SCREEN_DUMP", dump}},
                                  "", &out, &errors),
              0)
        << errors;
    // Four bytes a pixel, read from the file's first byte: 1920 x 1080 gives 2,073,600 values, or
    // 8,294,400 bytes. A shorter dump puts the stream in its fail state, so the check after the
    // read catches it too.
    std::vector<uint32_t> headless(size_t(kWidth) * kHeight);
    {
        std::ifstream in(dump, std::ios::binary);
        in.read(reinterpret_cast<char *>(headless.data()), std::streamsize(headless.size() * 4));
        ASSERT_TRUE(in) << "no screen dump";
    }
    // rmdir removes only an empty folder, so the dump has to go first.
    std::remove(dump.c_str());
    rmdir(folder.c_str());

    auto program = x11test::RunningProgram::Start(
        args,
        {{"SONDREL_DISPLAY", "x11"}, {"DISPLAY", server->Display()}, {"DRAVIK_VIEW_HOST_SCREEN_DUMP", {}}});
    ASSERT_NE(program, nullptr);
    std::string line;
    bool ready = false;
    // Ends at the "ready" line or when ReadLine has no more to give; in the second case the
    // assertion below shows the program's own error text.
    while (!ready && program->ReadLine(&line))
        ready = line == "ready";
    ASSERT_TRUE(ready) << program->Errors();
    Display *peer = XOpenDisplay(server->Display().c_str());
    ASSERT_NE(peer, nullptr);
    EXPECT_EQ(x11test::ScreenDifferences(peer, headless), 0);
    XCloseDisplay(peer);
}
} // namespace
