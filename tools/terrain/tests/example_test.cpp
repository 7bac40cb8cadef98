#include "TerrainTestSupport.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <filesystem>

using namespace terrain_test;
namespace fs = std::filesystem;

namespace {

class TerrainExample : public ScratchFolder {};

// The bundled example through the whole pipeline: Cartsel, elvrak, tervox.
TEST_F(TerrainExample, ContoursOfTheHillBecomeAnElevationGrid) {
    for (const auto &e : fs::directory_iterator(fs::path(SONDREL_SOURCE_DIR) / "examples" / "terrain"))
        fs::copy(e.path(), dir / e.path().filename());

    RunResult r = RunTool("Cartsel", {}, dir, "hilhp01.dlg\nhill.ctl\n0\n");
    ASSERT_EQ(r.exitCode, 0) << r.out << r.err;
    EXPECT_EQ(Lines(ReadFile(dir / "hill.ctl")),
              (std::vector<std::string>{"utm     17", "   500000.   503000.", "  3872995.  3876000.",
                                        "hilhp01.dlg" + std::string(38, ' ') + "10"}));

    r = RunTool("elvrak", {"hill.ctl", "hill.xyz"}, dir);
    ASSERT_EQ(r.exitCode, 0) << r.out << r.err;
    const std::vector<std::string> xyz = Lines(ReadFile(dir / "hill.xyz"));
    // Five rings of 17 vertices; the outermost ring (bordering the outside) and the contour
    // without an elevation are passed over.
    ASSERT_EQ(xyz.size(), 1u + 5u * 17u);
    EXPECT_EQ(xyz[0].substr(15), "   17        85");
    EXPECT_EQ(xyz[1], "   501750.  3874500.      390.");

    r = RunTool("tervox", {"hill", "e"}, dir);
    ASSERT_EQ(r.exitCode, 0) << r.out << r.err;
    const std::string elv = ReadFile(dir / "hill.elv");
    const std::size_t at = elv.find("ZALT");
    ASSERT_NE(at, std::string::npos);
    int32_t count = 0;
    std::memcpy(&count, elv.data() + at + 4, 4);
    ASSERT_EQ(count, 41 * 41);
    auto z = [&](int i, int j) { // 1-based, j fastest in the file
        float v;
        std::memcpy(&v, elv.data() + at + 8 + 4 * ((i - 1) * 41 + (j - 1)), 4);
        return v;
    };
    for (int i = 1; i <= 41; ++i)
        for (int j = 1; j <= 41; ++j)
            ASSERT_TRUE(std::isfinite(z(i, j)) && z(i, j) > 900.0f && z(i, j) < 1400.0f) << i << "," << j;
    // The summit lies above the innermost contour (390 m); the 370 m contour crosses the x axis
    // 750 m (2460.6 ft, 12.3 nodes) east of the centre.
    EXPECT_GT(z(21, 21), 390.0f * 3.2808f);
    const float east = z(33, 21) + 0.3f * (z(34, 21) - z(33, 21));
    EXPECT_NEAR(east, 370.0f * 3.2808f, 6.0f);
}

} // namespace
