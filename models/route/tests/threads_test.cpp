// Rivvel on several threads: the example training area on a fine grid, where the segments'
// rectangles and the operating areas' windows are shared among threads, gives the same log and grid
// file on one thread as on several, for the metric families whose grid passes differ (the places'
// events and the level grid's rows are shared among threads too).

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>

#include "RouteTestSupport.h"

namespace rivvel {
namespace {

std::string Replace(std::string text, const std::string &from, const std::string &to) {
    const size_t at = text.find(from);
    EXPECT_NE(at, std::string::npos) << from;
    return at == std::string::npos ? text : text.replace(at, from.size(), to);
}

struct Outputs {
    int status = -1;
    std::string console, log, grid;
};

Outputs RunAt(const std::string &dir, const std::string &metric, int threads) {
    setenv("SONDREL_THREADS", std::to_string(threads).c_str(), 1);
    std::vector<std::string> args = {"fine.inx"};
    if (!metric.empty())
        args.push_back(metric);
    const std::string stem = metric.empty() ? "fine" : "fine_" + metric;
    std::filesystem::remove(dir + "/" + stem + ".txt");
    std::filesystem::remove(dir + "/" + stem + ".grd");
    const test::ProgramResult r = test::RunProgram(dir, args);
    return {r.status, r.output, test::ReadFile(dir + "/" + stem + ".txt"),
            test::ReadFile(dir + "/" + stem + ".grd")};
}

TEST(Threads, TheSameLogAndGridOnAnyNumberOfThreads) {
    const std::string dir = test::ScratchDir("threads");
    std::string deck = test::ReadFile(std::string(SONDREL_SOURCE_DIR) + "/examples/route/example.inx");
    deck = Replace(deck, "Num X Grid Points = 61", "Num X Grid Points = 241");
    deck = Replace(deck, "Num Y Grid Points = 61", "Num Y Grid Points = 241");
    test::WriteFile(dir + "/fine.inx", deck);
    setenv("SONDREL_FIXED_TIME", "2024-01-05 07:08:09", 1);
    for (const char *metric : {"", "CNEL", "LMAX", "SEL"}) {
        SCOPED_TRACE(metric);
        const Outputs one = RunAt(dir, metric, 1);
        ASSERT_EQ(one.status, 0) << one.console;
        ASSERT_FALSE(one.grid.empty());
        for (int threads : {2, 3, 8}) {
            const Outputs many = RunAt(dir, metric, threads);
            EXPECT_EQ(many.status, 0);
            EXPECT_EQ(many.console, one.console);
            EXPECT_TRUE(many.log == one.log) << threads << " threads: the logs differ";
            EXPECT_TRUE(many.grid == one.grid) << threads << " threads: the grid files differ";
        }
    }
    unsetenv("SONDREL_THREADS");
    unsetenv("SONDREL_FIXED_TIME");
}

} // namespace
} // namespace rivvel
