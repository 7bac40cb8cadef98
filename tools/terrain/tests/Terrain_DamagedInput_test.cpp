// The terrain tools on damaged inputs made from the bundled example: each must stop with a message
// and a failing status before allocating or computing anything, and write no grid; a damaged input
// that still describes a valid grid must be gridded in a few seconds.

#include "TerrainTestSupport.h"

#include <gtest/gtest.h>

#include <filesystem>

using namespace terrain_test;
namespace fs = std::filesystem;

namespace {

class DamagedTerrainInput : public ScratchFolder {
protected:
    // The example's files and the point file that the first two tools make of them.
    void PrepareExample() {
        for (const auto &e : fs::directory_iterator(fs::path(SONDREL_SOURCE_DIR) / "examples" / "terrain"))
            fs::copy(e.path(), dir / e.path().filename());
        ASSERT_EQ(RunTool("Cartsel", {}, dir, "hilhp01.dlg\nhill.ctl\n0\n").exitCode, 0);
        ASSERT_EQ(RunTool("elvrak", {"hill.ctl", "hill.xyz"}, dir).exitCode, 0);
    }
};

// Grid size files of tervox: reference point, reference coordinates, spacing, node counts,
// reference node. The example's is "41 41" nodes of 200 ft with the reference node 21 21.
struct SizeFile {
    const char *name;
    const char *text;
    bool refused;
    const char *message;
};

const SizeFile kSizeFiles[] = {
    // Allocating such a grid would fill the memory.
    {"NodeCountsOverTheLimit",
     "   -80.98355934    35.01491863\n        0.        0.\n      200.      200.\n"
     "99999 9999\n   21   21\n",
     true, "at most 25000000 nodes are allowed"},
    // The gridding routine refuses the frame; nothing may be written.
    {"NegativeSpacing",
     "   -80.98355934    35.01491863\n        0.        0.\n     -200.      200.\n"
     "   41   41\n   21   21\n",
     true, "both must be positive"},
    // A frame that no point reaches would be filled node by node for minutes.
    {"FrameWithoutPoints",
     "   -80.98355934    35.01491863\n 9000000.        0.\n      200.      200.\n"
     "   41   41\n-9999   21\n",
     true, "grid not computed"},
    // "99999" read as 99 and 999 nodes: a long strip that 33 points barely touch. Its iteration
    // stalls short of full convergence and ran to its limit for minutes.
    {"LongStripWithFewPoints",
     "   -80.98355934    35.01491863\n        0.        0.\n      200.      200.\n"
     "   99999   41\n   41   -1e30\n",
     false, "npts = 33"},
    // A million nodes, and a strip of 4 by 99999, that the hill in one corner barely reaches: the
    // surface is solved only as far as the points reach.
    {"MillionNodesBeyondThePoints",
     "   -80.98355934    35.01491863\n        0.        0.\n      200.      200.\n"
     " 1000 1000\n   21   21\n",
     false, "All done"},
    {"StripBeyondThePoints",
     "   -80.98355934    35.01491863\n        0.        0.\n      200.      200.\n"
     "    499999\n    2   21\n",
     false, "All done"},
    // 300 by 300 nodes around the hill: the iteration lingers above an acceptable residual for a
    // thousand iterations and more before it falls; it must not be given up as failed there.
    {"WideFrameAroundThePoints",
     "   -80.98355934    35.01491863\n        0.        0.\n      200.      200.\n"
     "  300  300\n   21   21\n",
     false, "All done"},
};

TEST_F(DamagedTerrainInput, TervoxRefusesABadGridSizeFileAndGridsAStrangeOneQuickly) {
    PrepareExample();
    for (const SizeFile &s : kSizeFiles) {
        WriteFile(dir / "hill.siz", s.text);
        for (const char *grid : {"hill.elv", "hill.asc"})
            fs::remove(dir / grid);
        const RunResult r = RunTool("tervox", {"hill", "ae"}, dir);
        EXPECT_EQ(r.exitCode, s.refused ? 1 : 0) << s.name << ": " << r.out << r.err;
        EXPECT_NE((r.out + r.err).find(s.message), std::string::npos) << s.name << ": " << r.out << r.err;
        for (const char *grid : {"hill.elv", "hill.asc"})
            EXPECT_EQ(fs::exists(dir / grid), !s.refused) << s.name << " " << grid;
    }
}

TEST_F(DamagedTerrainInput, CartselRefusesAZoneThatIsNotAZone) {
    for (const auto &e : fs::directory_iterator(fs::path(SONDREL_SOURCE_DIR) / "examples" / "terrain"))
        fs::copy(e.path(), dir / e.path().filename());
    for (const char *zone : {"-2147483648", "61", "-61"}) {
        const RunResult r = RunTool("Cartsel", {}, dir, std::string("hilhp01.dlg\nhill.ctl\n") + zone + "\n");
        EXPECT_EQ(r.exitCode, 1) << zone;
        EXPECT_NE((r.out + r.err).find("a zone is a number from -60 to 60"), std::string::npos) << r.out;
        EXPECT_FALSE(fs::exists(dir / "hill.ctl")) << zone;
    }
    // The largest zones are still zones.
    const RunResult r = RunTool("Cartsel", {}, dir, "hilhp01.dlg\nhill.ctl\n-60\n");
    EXPECT_EQ(r.exitCode, 0) << r.out << r.err;
}

} // namespace
