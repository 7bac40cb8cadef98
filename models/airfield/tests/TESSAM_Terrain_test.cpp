// Terrain grids: the two reading passes on grid files written word by word here, and GROUND.
#include "TESSAM_Terrain.h"
#include "TessamTestSupport.h"

#include <ModelCommon_Lengths.h>
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <fstream>

using namespace tessam;
using namespace tessam::test;

namespace {

// Builds a binary grid file as 4-byte little-endian words.
class GridWriter {
public:
    // Copies exactly four bytes whatever the length of the text, so a tag has to be given with
    // four characters, blanks included.
    GridWriter &text(const char *s) {
        uint32_t w = 0;
        std::memcpy(&w, s, 4);
        words.push_back(w);
        return *this;
    }
    GridWriter &integer(int32_t v) {
        words.push_back(static_cast<uint32_t>(v));
        return *this;
    }
    // The bit pattern is copied, not converted, so NaN and infinity reach the file as they are.
    GridWriter &real(float v) {
        uint32_t w;
        std::memcpy(&w, &v, 4);
        words.push_back(w);
        return *this;
    }
    // The count is the number of words that follow in the section. It is written as given and not
    // compared with them, which lets a test write a section whose count is wrong.
    GridWriter &section(const char *tag, int32_t count) { return text(tag).integer(count); }
    // The title takes six words: tag, count, two texts, then the major version at index 4 and the
    // minor at index 5.
    GridWriter &title(int major, int minor) {
        return section("TITL", 4).text("Grid").text("Vers").integer(major).integer(minor);
    }
    void save(const std::string &path) const {
        std::ofstream out(path, std::ios::binary);
        out.write(reinterpret_cast<const char *>(words.data()),
                  static_cast<std::streamsize>(words.size() * 4));
    }
    // Open to the tests, which overwrite single words or cut the end off to damage a grid.
    std::vector<uint32_t> words;
};

// The 1.0 grid of the edge cases: 3 by 2 nodes 100 ft apart, node (1, 1) at (500, 800).
GridWriter smallGrid(const char *unit, float spacing, const char *dataTag, bool indicesAsReals = false) {
    GridWriter g;
    // The three words of CASE are the length of the title, 8, and its characters in two words,
    // read back as "Small hi".
    g.title(1, 0).section("CASE", 3).integer(8).text("Smal").text("l hi");
    // The unit section holds no words; its tag alone names the unit. It has to stand before DIDJ,
    // as the spacing is refused without it.
    g.section(unit, 0).section("DIDJ", 2).real(spacing).real(spacing);
    if (indicesAsReals)
        g.section("IRJR", 2).real(2.0f).real(3.0f);
    else
        g.section("IRJR", 2).integer(1).integer(1);
    g.section("NINJ", 2).integer(3).integer(2).section("XRYR", 2).real(500).real(800);
    g.section("UTMZ", 1).integer(16);
    g.section(dataTag, 6);
    for (float v : {10.f, 20.f, 30.f, 40.f, 50.f, 60.f}) // (1,1) (1,2) (2,1) (2,2) (3,1) (3,2)
        g.real(v);
    g.section("ENDF", 0);
    return g;
}

class Terrain : public ::testing::Test {
protected:
    // A valid impedance grid is in place before each test, so a refused read can be put down to
    // the elevation file the test writes.
    void SetUp() override {
        prog.p->run.ioPath = fixedWidth(dir.ioPath(), 243);
        prog.p->run.elvFile = fixedWidth("t.elv", 12);
        prog.p->run.impFile = fixedWidth("t.imp", 12);
        smallGrid("FEET", 100, "FLOW").save(dir.file("t.imp"));
    }

    // The dimensions pass must come first, since the reading pass fills grids whose counts it has
    // found. Returns false when either pass stops; the message is then in the console, which holds
    // the text of this read alone.
    bool read() {
        prog.console.str("");
        try {
            TESSAM_TerrainDimensions(*prog.p);
            TESSAM_TerrainRead(*prog.p);
        } catch (const TESSAM_Stop &) {
            return false;
        }
        return true;
    }

    ScratchDir dir;
    ProgramUnderTest prog;
};

} // namespace

TEST_F(Terrain, NodesLieWhereTheFileSays) {
    smallGrid("FEET", 100, "ZALT").save(dir.file("t.elv"));
    ASSERT_TRUE(read()) << prog.text();
    const TESSAM_TerrainGrid &g = prog.p->elevation;
    EXPECT_EQ(g.nx, 3);
    EXPECT_EQ(g.ny, 2);
    EXPECT_FLOAT_EQ(g.x0, 500);
    EXPECT_FLOAT_EQ(g.y0, 800);
    EXPECT_EQ(g.utmZone, 16);
    EXPECT_EQ(g.title, "Small hi");
    EXPECT_FLOAT_EQ(g.at(2, 2), 40); // the fourth value: j runs fastest
    EXPECT_FLOAT_EQ(GROUND(*prog.p, g, 600, 900), 40);
    EXPECT_FLOAT_EQ(GROUND(*prog.p, g, 600, 800), 30);
    // The place lies in the middle of the first cell: (10 + 20 + 30 + 40) / 4 = 25.
    EXPECT_FLOAT_EQ(GROUND(*prog.p, g, 550, 850), 25); // mean of the four nodes around
    // The last node lines read their own nodes.
    EXPECT_FLOAT_EQ(GROUND(*prog.p, g, 700, 900), 60);
    // On the last line in x there is no cell further out, so the height comes from the two nodes
    // of that line: (50 + 60) / 2 = 55.
    EXPECT_FLOAT_EQ(GROUND(*prog.p, g, 700, 850), 55);
    EXPECT_FLOAT_EQ(GROUND(*prog.p, prog.p->impedance, 600, 900), 40);
}

TEST_F(Terrain, MetresAndIndicesWrittenAsReals) {
    smallGrid("METR", 30, "ZALT", true).save(dir.file("t.elv"));
    ASSERT_TRUE(read()) << prog.text();
    const TESSAM_TerrainGrid &g = prog.p->elevation;
    // 30 metres * 3.280833 = 98.424995 feet.
    EXPECT_FLOAT_EQ(g.dx, 98.424995f);
    EXPECT_FLOAT_EQ(g.ir, 2);
    EXPECT_FLOAT_EQ(g.jr, 3);
    // XRYR gives the place of node (IR, JR), and the origin is found by stepping back from it: IR
    // - 1 = 1 spacing in x, JR - 1 = 2 spacings in y. JR is 3 although the grid has two nodes that
    // way, so the reference node may lie outside the grid.
    EXPECT_FLOAT_EQ(g.x0, 500 * 3.280833f - 98.424995f);
    EXPECT_FLOAT_EQ(g.y0, 800 * 3.280833f - 2 * 98.424995f);
}

// Heights are lengths like the spacing: a grid in metres is read in feet node by node, as its feet
// twin is. The marks of missing data stay what they are, and the impedance (no length) is never
// scaled. The metric twin holds each length of the feet twin divided by the reader's factor, the feet
// twin the metric value multiplied by it, so both describe the same ground exactly.
TEST_F(Terrain, HeightsInMetresReadAsTheirFeetTwin) {
    const float f = model::kFeetPerMetreTessamTerrain;
    const float metres[] = {0.0f, 370.0f, -12.5f, 1213.9f, 1.0e20f, 3.0e30f};
    // Both twins come from the same numbers; a factor of 1 writes the metric file and a factor of
    // `f` the feet file. Values from 1.0e20 up are written without the factor in both, being marks
    // and not heights.
    const auto grid = [&](const char *unit, float factor, const char *tag) {
        GridWriter g;
        g.title(1, 0).section(unit, 0).section("DIDJ", 2).real(30 * factor).real(30 * factor);
        g.section("NINJ", 2).integer(3).integer(2).section("XRYR", 2).real(150 * factor).real(-60 * factor);
        g.section(tag, 6);
        for (float m : metres)
            g.real(m < 1.0e20f ? m * factor : m);
        g.section("ENDF", 0);
        return g;
    };
    grid("METR", 1.0f, "ZALT").save(dir.file("t.elv"));
    grid("METR", 1.0f, "FLOW").save(dir.file("t.imp"));
    ASSERT_TRUE(read()) << prog.text();
    // Copies, not references: the next read fills the same grids of the program again.
    const TESSAM_TerrainGrid metric = prog.p->elevation;
    const TESSAM_TerrainGrid impedance = prog.p->impedance;
    grid("FEET", f, "ZALT").save(dir.file("t.elv"));
    ASSERT_TRUE(read()) << prog.text();
    const TESSAM_TerrainGrid &feet = prog.p->elevation;
    // Exact comparison is possible because the feet file holds the same single-precision product
    // that the reader forms from the metric one. A tolerance would hide a second rounding or
    // another factor.
    EXPECT_TRUE(TESSAM_SameNodes(metric, feet));
    for (int i = 1; i <= 3; ++i)
        for (int j = 1; j <= 2; ++j)
            EXPECT_EQ(metric.at(i, j), feet.at(i, j)) << i << ", " << j;
    EXPECT_FLOAT_EQ(metric.at(1, 2), 370.0f * f);
    // Nodes (3, 1) and (3, 2) are the fifth and sixth values, the two marks.
    EXPECT_EQ(metric.at(3, 1), 1.0e20f);
    EXPECT_EQ(metric.at(3, 2), 3.0e30f);
    // The impedance file said METR too, yet its values come back without the factor.
    for (size_t k = 0; k < 6; ++k) // the values in file order: j runs fastest
        EXPECT_EQ(impedance.values[k], metres[k]) << k;
}

// A grid of the 2.5 form gives its unit in its CART and GRID sections: FEET or METR, each length
// taken by it; any other word is a damaged file, refused naming the section, not read as feet.
TEST_F(Terrain, TheUnitOfAGridOfTheLaterFormIsFeetOrMetres) {
    const auto grid = [](const char *cartUnit, const char *gridUnit) {
        GridWriter g;
        g.title(2, 5);
        g.section("CART", 6).real(-117.0f).real(34.0f).real(0.0f).real(0.0f).text(cartUnit).real(0.0f);
        // The section holds ten words of description and the six node values, which makes its
        // count of 16. This form has no data section of its own.
        g.section("GRID", 16).integer(4).text("Elev").integer(3).integer(2).real(30.0f).real(30.0f);
        g.text(gridUnit).real(150.0f).real(-60.0f).real(0.0f);
        for (float v : {10.f, 20.f, 30.f, 40.f, 50.f, 60.f}) // (1,1) (1,2) (2,1) (2,2) (3,1) (3,2)
            g.real(v);
        g.section("ENDF", 0);
        return g;
    };
    const float f = model::kFeetPerMetreTessamTerrain;
    // The two sections are checked separately. Blanks in CART are refused even though GRID names a
    // valid unit, and YARD in GRID even though CART is in feet.
    const struct {
        const char *cart, *grid;
        float factor;   // 0: refused
        const char *at; // the section a refusal names
    } cases[] = {
        {"FEET", "FEET", 1.0f, ""},
        {"METR", "METR", f, ""},
        {"FEET", "YARD", 0.0f, "GRID"},
        {"    ", "METR", 0.0f, "CART"},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(std::string(c.cart) + " " + c.grid);
        grid(c.cart, c.grid).save(dir.file("t.elv"));
        // The local variable hides the fixture's function of the same name, hence `this->`.
        const bool read = this->read();
        if (c.factor == 0.0f) {
            EXPECT_FALSE(read);
            EXPECT_NE(prog.text().find("t.elv"), std::string::npos) << prog.text();
            EXPECT_NE(
                prog.text().find(std::string("Grid file section ") + c.at + " gives its lengths in the unit"),
                std::string::npos)
                << prog.text();
            // A refused file leaves no grid to compare.
            continue;
        }
        ASSERT_TRUE(read) << prog.text();
        const TESSAM_TerrainGrid &g = prog.p->elevation;
        EXPECT_FLOAT_EQ(g.dx, 30.0f * c.factor);
        EXPECT_FLOAT_EQ(g.x0, 150.0f * c.factor);
        EXPECT_FLOAT_EQ(g.y0, -60.0f * c.factor);
        EXPECT_FLOAT_EQ(g.at(2, 2), 40.0f * c.factor);
    }
}

TEST_F(Terrain, ValuesInJMajorOrderAfterNJNI) {
    GridWriter g;
    // NJNI gives the counts in the other order, j first: 2 and 3 mean two nodes in j and three in
    // i. The tag also changes the order of the values, with i now running fastest, so the third
    // value is node (3, 1) and the fourth node (1, 2).
    g.title(1, 0)
        .section("FEET", 0)
        .section("DIDJ", 2)
        .real(10)
        .real(10)
        .section("NJNI", 2)
        .integer(2)
        .integer(3);
    g.section("XRYR", 2).real(0).real(0).section("ZALT", 6);
    for (float v : {1.f, 2.f, 3.f, 4.f, 5.f, 6.f}) // (1,1) (2,1) (3,1) (1,2) (2,2) (3,2)
        g.real(v);
    g.section("ENDF", 0).save(dir.file("t.elv"));
    ASSERT_TRUE(read()) << prog.text();
    EXPECT_EQ(prog.p->elevation.nx, 3);
    EXPECT_FLOAT_EQ(prog.p->elevation.at(3, 1), 3);
    EXPECT_FLOAT_EQ(prog.p->elevation.at(1, 2), 4);
}

TEST_F(Terrain, MissingDataGivesTheLastGoodValue) {
    GridWriter g;
    g.title(1, 0)
        .section("FEET", 0)
        .section("DIDJ", 2)
        .real(10)
        .real(10)
        .section("NINJ", 2)
        .integer(2)
        .integer(2);
    // Node (2, 2) holds the mark of missing data. A place inside the single cell needs it, while
    // (0, 0) lies on node (1, 1) and does not.
    g.section("XRYR", 2).real(0).real(0).section("ZALT", 4).real(1).real(1).real(1).real(1e30f);
    g.section("ENDF", 0).save(dir.file("t.elv"));
    ASSERT_TRUE(read()) << prog.text();
    // GROUND keeps its last good value in the program, so its results depend on the calls before.
    // The same place (5, 5) gives 0 at first and 1 after the call at (0, 0) has found a good
    // value.
    prog.p->groundLastGood = 0;
    EXPECT_FLOAT_EQ(GROUND(*prog.p, prog.p->elevation, 5, 5), 0); // no good value yet
    EXPECT_FLOAT_EQ(GROUND(*prog.p, prog.p->elevation, 0, 0), 1);
    EXPECT_FLOAT_EQ(GROUND(*prog.p, prog.p->elevation, 5, 5), 1);
}

TEST_F(Terrain, RefusedGrids) {
    struct Case {
        const char *what;
        GridWriter grid;
        const char *message;
    };
    GridWriter v20 = smallGrid("FEET", 100, "ZALT");
    // Word 4 is the major version, as title() lays it out. That makes the file version 2.0, which
    // is refused although 1.0 and 2.5 are read.
    v20.words[4] = 2; // major version
    GridWriter untitled;
    untitled.section("FEET", 0).section("NINJ", 2).integer(2).integer(2).section("ENDF", 0);
    GridWriter dataFirst;
    dataFirst.title(1, 0).section("ZALT", 1).real(0).section("ENDF", 0);
    GridWriter tooSmall;
    tooSmall.title(1, 0).section("NINJ", 2).integer(1).integer(5).section("ENDF", 0);
    GridWriter truncated = smallGrid("FEET", 100, "ZALT");
    // Takes off the two words of ENDF and the last three values, leaving three of the six the
    // section promises.
    truncated.words.resize(truncated.words.size() - 5);
    GridWriter huge;
    // 100000 * 100000 is 1e10 nodes, more than a 32-bit integer holds, in a file of 12 words. The
    // counts have to be refused against the data present.
    huge.title(1, 0).section("NINJ", 2).integer(100000).integer(100000).section("ENDF", 0);
    GridWriter shortData = smallGrid("FEET", 100, "ZALT");
    shortData.words[shortData.words.size() - 9] = 2; // data section count below nx * ny
    // Node (2, 1) of the small grid, and its reference point and spacing.
    const size_t node21 = smallGrid("FEET", 100, "ZALT").words.size() - 6;
    // The grid is taken by value, so `small` stays intact for the next case.
    auto withWord = [](GridWriter g, size_t at, float v) {
        std::memcpy(&g.words[at], &v, 4);
        return g;
    };
    const GridWriter small = smallGrid("FEET", 100, "ZALT");
    // Further back from the same node. These distances hold for the sections in the order
    // smallGrid writes them; a section added or moved there shifts them.
    const size_t refX = node21 - 9, spacing = refX - 12;
    // The unit section left out, and standing after the spacing: refused as the gunnery models
    // refuse them (unchecked, they read as a spacing of 0).
    GridWriter unitAfterSpacing;
    unitAfterSpacing.title(1, 0).section("DIDJ", 2).real(500).real(500).section("FEET", 0);
    unitAfterSpacing.section("NINJ", 2).integer(2).integer(2).section("XRYR", 2).real(0).real(0);
    unitAfterSpacing.section("ZALT", 4).real(1).real(1).real(1).real(1).section("ENDF", 0);
    const char *const noUnit = "Grid file section DIDJ stands before any unit section (FEET or METR)";
    // -3.4e38 is still a finite single-precision number, so it is the height range that refuses
    // it, unlike NaN and -inf. The tag NONE is not taken for a unit, which makes that grid one
    // without a unit section.
    const Case cases[] = {
        {"NaN node", withWord(small, node21, std::nanf("")), "Elevation grid node (2, 1) holds nan ft"},
        {"-inf node", withWord(small, node21, -INFINITY), "Elevation grid node (2, 1) holds -inf ft"},
        {"node deep below the sea", withWord(small, node21, -3.4e38f),
         "Elevation grid node (2, 1) holds -3.399999952e+38 ft, outside -100000 to 100000"},
        {"infinite reference", withWord(small, refX, INFINITY), "Grid reference point is not a finite place"},
        {"zero spacing", withWord(small, spacing, 0), "Grid node spacing must be a finite number above 0"},
        {"no unit section", smallGrid("NONE", 500, "ZALT"), noUnit},
        {"unit after the spacing", unitAfterSpacing, noUnit},
        {"version 2.0", v20, "Improper file format. Need SRGRD format."},
        {"no title", untitled, "Improper file format. Need SRGRD format."},
        {"data before counts", dataFirst, "Data dimensions  not found in ELV file"},
        {"one node in i", tooSmall, "Grid needs at least 2 nodes in each direction"},
        {"cut short", truncated, "Grid data section holds fewer values"},
        {"short data section", shortData, "Grid data section holds fewer values"},
        {"counts beyond the file", huge, "Grid data section holds fewer values"},
    };
    for (const Case &c : cases) {
        c.grid.save(dir.file("t.elv"));
        EXPECT_FALSE(read()) << c.what;
        EXPECT_NE(prog.text().find(c.message), std::string::npos) << c.what << "\n" << prog.text();
        // The block must name the elevation file, not just give the reason.
        EXPECT_NE(prog.text().find("     t.elv"), std::string::npos) << c.what;
    }
    untitled.save(dir.file("t.elv"));
    // The result is not looked at here; the loop has already shown that this grid is refused.
    // Without a title the version is shown as 0.0.
    read();
    EXPECT_NE(prog.text().find("Version = 0.0"), std::string::npos); // shown for a refused grid
    v20.save(dir.file("t.elv"));
    read();
    EXPECT_NE(prog.text().find("Version = 2.0"), std::string::npos);
    std::filesystem::remove(dir.file("t.elv"));
    EXPECT_FALSE(read());
    EXPECT_NE(prog.text().find("     File not found\n"), std::string::npos);
}

TEST_F(Terrain, ZeroSpacingIsAComputeError) {
    // A grid that has not been read has a spacing of 0. GROUND has to stop on it, since it would
    // otherwise divide by the spacing.
    TESSAM_TerrainGrid flat;
    EXPECT_THROW(GROUND(*prog.p, flat, 0, 0), TESSAM_Stop);
    EXPECT_NE(prog.text().find("COMPUTE ERROR"), std::string::npos);
    EXPECT_NE(prog.text().find("dx and/or dy in GROUND function cannot be zero."), std::string::npos);
}

TEST_F(Terrain, ReadsTheExampleGrids) {
    dir.copyFixture("demo.elv", "t.elv");
    // Replaces the small impedance grid that SetUp saved under this name.
    dir.copyFixture("demo.imp", "t.imp");
    ASSERT_TRUE(read()) << prog.text();
    EXPECT_EQ(prog.p->elevation.nx, 41);
    EXPECT_EQ(prog.p->elevation.ny, 21);
    EXPECT_NEAR(GROUND(*prog.p, prog.p->elevation, 6000, 4000), 250, 1e-3); // top of the hill
    EXPECT_NEAR(GROUND(*prog.p, prog.p->elevation, -10000, -10000), 100, 1e-3);
    // The two places differ in the sign of y alone, so swapped axes or a wrong node order would
    // not give both 150 and 300.
    EXPECT_FLOAT_EQ(GROUND(*prog.p, prog.p->impedance, 0, -5000), 150);
    EXPECT_FLOAT_EQ(GROUND(*prog.p, prog.p->impedance, 0, 5000), 300);
}
