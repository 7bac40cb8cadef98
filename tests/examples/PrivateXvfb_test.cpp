// The private X server the window programs' demos start (examples/private-xvfb.sh). The demos run
// the same walk-through scripts as the headless tests, whose clicks name window positions; they
// land on the rows they name only where the text is laid out at the same size, so the demos'
// screen must report the resolution the headless display lays out for.

#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <string>

namespace fs = std::filesystem;

namespace {

// The resolution the headless display lays out for, in dots per inch.
constexpr int kHeadlessDpi = 96;

bool haveProgram(const char *name) {
    return std::system(("command -v " + std::string(name) + " > /dev/null 2>&1").c_str()) == 0;
}

// What `command` writes to its standard output (its errors too), and its exit status.
std::string runShell(const std::string &command, int *status) {
    std::string out;
    FILE *pipe = popen(command.c_str(), "r");
    if (!pipe) {
        *status = -1;
        return out;
    }
    char buffer[4096];
    for (size_t n; (n = fread(buffer, 1, sizeof buffer, pipe)) > 0;)
        out.append(buffer, n);
    *status = pclose(pipe);
    return out;
}

// The two numbers "AxB" after `label` in xdpyinfo's report; how many were read.
int readPair(const std::string &report, const char *label, int *a, int *b) {
    const size_t at = report.find(label);
    return at == std::string::npos ? 0
                                   : std::sscanf(report.c_str() + at + std::strlen(label), " %dx%d", a, b);
}

TEST(PrivateXvfb, TheDemosScreenHasTheHeadlessDisplaysResolution) {
    for (const char *tool : {"Xvfb", "xdpyinfo"})
        if (!haveProgram(tool))
            GTEST_SKIP() << tool << " is not installed";
    // The script is sourced with its path as an argument of bash, so a blank in the checkout's path
    // stays inside the one argument.
    const fs::path script = fs::path(SONDREL_SOURCE_DIR) / "examples" / "private-xvfb.sh";
    setenv("SONDREL_PRIVATE_XVFB", script.c_str(), 1);
    int status = 0;
    const std::string out = runShell("bash -c 'set -e; source \"$SONDREL_PRIVATE_XVFB\"; "
                                     "start_private_xvfb test; DISPLAY=\"$XVFB_DISPLAY\" xdpyinfo' 2>&1",
                                     &status);
    ASSERT_EQ(status, 0) << out;
    int width = 0, height = 0, dpiX = 0, dpiY = 0;
    ASSERT_EQ(readPair(out, "dimensions:", &width, &height), 2) << out;
    EXPECT_EQ(width, 1920);
    EXPECT_EQ(height, 1080);
    ASSERT_EQ(readPair(out, "resolution:", &dpiX, &dpiY), 2) << out;
    EXPECT_EQ(dpiX, kHeadlessDpi);
    EXPECT_EQ(dpiY, kHeadlessDpi);
}

} // namespace
