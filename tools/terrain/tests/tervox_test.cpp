#include "TerrainTestSupport.h"
#include "fortrt.h"
#include "terrain_tervox.h"
#include "terrain_utm.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <filesystem>
#include <random>

using namespace terrain_test;
namespace fs = std::filesystem;

namespace {

constexpr float kEmpty = 1.0e35f;

struct FillCase {
    const char *what;
    int NI, NJ, i, j;
    std::vector<float> Z; // i fastest
    float expected;
};

TEST(TervoxFill, EmptyNodesTakeTheInverseDistanceMeanOfTheirRowAndColumn) {
    const FillCase cases[] = {
        {"equal neighbours, column empty",
         3,
         3,
         2,
         2,
         {kEmpty, kEmpty, kEmpty, 100, kEmpty, 100, kEmpty, kEmpty, kEmpty},
         99.0f},
        {"different neighbours",
         3,
         3,
         2,
         2,
         {kEmpty, kEmpty, kEmpty, 100, kEmpty, 110, kEmpty, kEmpty, kEmpty},
         105.0f},
        {"nearer side weighs more", 4, 1, 3, 1, {90, kEmpty, kEmpty, 120}, 110.0f},
        {"a single side", 3, 1, 1, 1, {kEmpty, kEmpty, 50}, 49.0f},
        {"row and column empty",
         3,
         3,
         2,
         2,
         {40, kEmpty, kEmpty, kEmpty, kEmpty, kEmpty, kEmpty, kEmpty, kEmpty},
         -7.0f},
    };
    for (const FillCase &c : cases) {
        const std::vector<uint8_t> flags(c.Z.size(), 1);
        EXPECT_FLOAT_EQ(terrain::FILLEMPTY(c.Z, flags, c.NI, c.NJ, c.i, c.j, -7.0f), c.expected) << c.what;
    }
}

TEST(TervoxFill, TheSweepDoesNotUseNodesItFilledItself) {
    // Row of 5: 10 _ _ _ 50. Node 2 sees 10 at 1 and 50 at 3: (10 + 50/3)/(4/3) = 20. Node 3 must
    // still see 10 and 50 (2 away each), not node 2's new value: 30.
    std::vector<float> Z{10, kEmpty, kEmpty, kEmpty, 50};
    std::vector<uint8_t> flags(5, 7);
    terrain::FillEmptyNodes(Z, flags, 5, 1);
    EXPECT_FLOAT_EQ(Z[1], 20.0f);
    EXPECT_FLOAT_EQ(Z[2], 30.0f);
    EXPECT_FLOAT_EQ(Z[3], 40.0f);
    EXPECT_EQ(flags, (std::vector<uint8_t>{1, 0, 0, 0, 1}));

    // Nothing usable at all: every node takes 0.
    std::vector<float> none(4, kEmpty);
    std::vector<uint8_t> f2(4);
    terrain::FillEmptyNodes(none, f2, 2, 2);
    EXPECT_EQ(none, std::vector<float>(4, 0.0f));
}

// The fill node by node with FILLEMPTY walking out from each empty node: slow, but plainly what
// the fill means. Flags start at 1 and each filled node's drops to 0 as it is filled.
void FillNodeByNode(std::vector<float> &Z, std::vector<uint8_t> &flags, int32_t NI, int32_t NJ) {
    flags.assign(Z.size(), 1);
    double total = 0.0;
    std::size_t count = 0;
    for (float z : Z)
        if (z < terrain::kTervoxEmpty)
            total += z, ++count;
    const float fallback = count > 0 ? static_cast<float>(total / count) : 0.0f;
    for (int32_t i = 1; i <= NI; ++i)
        for (int32_t j = 1; j <= NJ; ++j) {
            const std::size_t node = static_cast<std::size_t>(i - 1) + static_cast<std::size_t>(j - 1) * NI;
            if (Z[node] > terrain::kTervoxEmpty) {
                Z[node] = terrain::FILLEMPTY(Z, flags, NI, NJ, i, j, fallback);
                flags[node] = 0;
            }
        }
}

struct SparseGrid {
    const char *what;
    int32_t NI, NJ;
    unsigned perThousand; // usable nodes
    bool centrePoint;     // one more usable node near the middle
};

TEST(TervoxFill, TheSweepsGiveTheNodeByNodeValuesOnSparseGrids) {
    const SparseGrid grids[] = {
        {"a few points", 23, 17, 30, false}, {"one row", 40, 1, 100, false},
        {"one column", 1, 40, 100, false},   {"a single point", 9, 12, 0, true},
        {"half full", 15, 15, 500, true},    {"long strip", 3, 200, 20, false},
        {"nothing usable", 6, 4, 0, false},
    };
    std::mt19937 random(1234);
    for (const SparseGrid &g : grids) {
        const std::size_t nodes = static_cast<std::size_t>(g.NI) * g.NJ;
        std::vector<float> Z(nodes, kEmpty);
        for (std::size_t k = 0; k < nodes; ++k) {
            // Few distinct heights, so that equal sides (the lowered fill) occur; a node at the
            // threshold itself is neither usable nor empty.
            const unsigned roll = random() % 1000;
            if (roll < g.perThousand)
                Z[k] = 100.0f + 25.0f * static_cast<float>(random() % 3);
            else if (roll == 999)
                Z[k] = terrain::kTervoxEmpty;
        }
        if (g.centrePoint)
            Z[nodes / 2 + 1] = 321.5f;
        std::vector<float> expected = Z, actual = Z;
        std::vector<uint8_t> expectedFlags, actualFlags(nodes, 9);
        FillNodeByNode(expected, expectedFlags, g.NI, g.NJ);
        terrain::FillEmptyNodes(actual, actualFlags, g.NI, g.NJ);
        for (std::size_t k = 0; k < nodes; ++k) {
            // Bit for bit: the files written from the grid must not change.
            EXPECT_EQ(std::memcmp(&actual[k], &expected[k], sizeof(float)), 0)
                << g.what << " node " << k << ": " << actual[k] << " for " << expected[k];
            EXPECT_EQ(actualFlags[k], expectedFlags[k]) << g.what << " node " << k;
        }
    }
}

TEST(TervoxReference, ReferenceLongitudeEastPositiveGoesToUtm) {
    float x = 0, y = 0;
    terrain::REFTOUTM(-81.0, 35.0, 17, x, y);
    EXPECT_EQ(x, 500000.0f);
    EXPECT_NEAR(y, 3872845.5003, 0.25);
    terrain::REFTOUTM(-(83 + 12 / 60.0 + 45.5 / 3600.0), 35 + 30 / 60.0 + 15.25 / 3600.0, 17, x, y);
    EXPECT_NEAR(x, 299318.3802, 0.05);
    EXPECT_NEAR(y, 3931015.2884, 0.25);
}

// A case folder: <case>.siz and <case>.xyz made from points given in grid feet.
struct Case {
    double lon = -81.0, lat = 35.0;
    float XR = 1000, YR = 1000, DI = 100, DJ = 100;
    int NI = 21, NJ = 16, IR = 1, JR = 1;
    float theta = 0.1f;
    int zone = 17;

    void WriteSiz(const fs::path &file) const {
        WriteFile(file, fortrt::format("(2F15.6)", lon, lat) + "\n" + fortrt::format("(2F10.1)", XR, YR) +
                            "\n" + fortrt::format("(2F10.3)", DI, DJ) + "\n" +
                            fortrt::format("(2I5)", NI, NJ) + "\n" + fortrt::format("(2I5)", IR, JR) + "\n");
    }
    // Grid coordinates of a UTM point, as the tool computes them.
    void ToGrid(double e, double n, double &X, double &Y) const {
        float x0 = 0, y0 = 0;
        terrain::REFTOUTM(lon, lat, zone, x0, y0);
        const double dx = e - x0, dy = n - y0, S = std::sin(theta), C = std::cos(theta);
        X = (dx * C - dy * S) * 3.2808 + XR;
        Y = (dy * C + dx * S) * 3.2808 + YR;
    }
    double Xmin() const { return XR - (IR - 1) * DI; }
    double Ymin() const { return YR - (JR - 1) * DJ; }
};

struct Section {
    std::string tag;
    std::vector<uint32_t> words;
};

std::vector<Section> ReadSections(const std::string &bytes) {
    std::vector<Section> sections;
    std::size_t p = 0;
    while (p + 8 <= bytes.size()) {
        Section s;
        s.tag = bytes.substr(p, 4);
        int32_t count = 0;
        std::memcpy(&count, bytes.data() + p + 4, 4);
        p += 8;
        EXPECT_GE(count, 0);
        EXPECT_LE(p + 4 * static_cast<std::size_t>(count), bytes.size());
        s.words.resize(count);
        if (count > 0)
            std::memcpy(s.words.data(), bytes.data() + p, 4 * static_cast<std::size_t>(count));
        p += 4 * static_cast<std::size_t>(count);
        sections.push_back(s);
    }
    EXPECT_EQ(p, bytes.size());
    return sections;
}

float AsFloat(uint32_t w) {
    float f;
    std::memcpy(&f, &w, 4);
    return f;
}

std::string AsText(const std::vector<uint32_t> &w, std::size_t from) {
    return std::string(reinterpret_cast<const char *>(w.data() + from), 4 * (w.size() - from));
}

class Tervox : public ScratchFolder {};

TEST_F(Tervox, ReproducesAPlaneAndWritesTheElevationGridForm) {
    Case c;
    c.WriteSiz(dir / "plane.siz");
    auto plane = [](double X, double Y) { return 500.0 + 0.02 * (X - 1000.0) - 0.03 * (Y - 1000.0); };
    float x0 = 0, y0 = 0;
    terrain::REFTOUTM(c.lon, c.lat, c.zone, x0, y0);
    std::mt19937 rng(3);
    std::uniform_int_distribution<int> de(-100, 800), dn(-100, 700);
    std::string xyz = fortrt::format("(F15.9,I5,I10)", c.theta, int32_t{17}, int32_t{400}) + "\n";
    int inside = 0;
    for (int k = 0; k < 400; ++k) {
        const double e = std::floor(x0) + de(rng), n = std::floor(y0) + dn(rng);
        double X, Y;
        c.ToGrid(e, n, X, Y);
        inside += X >= 1000 && X <= 3000 && Y >= 1000 && Y <= 2500;
        char line[96];
        std::snprintf(line, sizeof line, "%10.0f.%10.0f.,%14.6f\n", e, n, plane(X, Y) / 3.2808);
        xyz += line;
    }
    WriteFile(dir / "plane.xyz", xyz);

    const RunResult r = RunTool("tervox", {"plane", "abe"}, dir);
    ASSERT_EQ(r.exitCode, 0) << r.out << r.err;
    EXPECT_NE(r.out.find("Input data read; npts = " + std::to_string(inside)), std::string::npos) << r.out;
    for (const char *line :
         {"Creating grid...be patient....", "Gridding done; writing it out", "   ASCII grid written",
          "Empty points filled", "Writing binary grid file", "   Binary grid written",
          "   Fill flags written", "Writing SRBGF grid file", "All done"})
        EXPECT_NE(r.out.find(line), std::string::npos) << line;

    const std::vector<Section> s = ReadSections(ReadFile(dir / "plane.elv"));
    std::vector<std::string> tags;
    for (const Section &x : s)
        tags.push_back(x.tag);
    ASSERT_EQ(tags, (std::vector<std::string>{"TITL", "CASE", "DECM", "FEET", "DIDJ", "IRJR", "NINJ", "MTRC",
                                              "XRYR", "ZALT", "ENDF"}));
    EXPECT_EQ(AsText(s[0].words, 0).substr(0, 8), "GridVers");
    EXPECT_EQ(s[0].words[2], 1u);
    EXPECT_EQ(s[0].words[3], 0u);
    EXPECT_EQ(s[1].words[0], 20u);
    EXPECT_EQ(AsText(s[1].words, 1), "KRNTB Elevation grid");
    EXPECT_EQ(AsText(s[2].words, 0).substr(0, 4), "FLOT");
    EXPECT_EQ(s[2].words[1], 1u);
    EXPECT_EQ(AsFloat(s[4].words[0]), 100.0f);
    EXPECT_EQ(s[5].words, (std::vector<uint32_t>{1, 1}));
    EXPECT_EQ(s[6].words, (std::vector<uint32_t>{21, 16}));
    EXPECT_EQ(s[7].words[0], 4u);
    EXPECT_EQ(AsText(s[7].words, 1), "Zalt");
    EXPECT_EQ(AsFloat(s[8].words[0]), 1000.0f);
    ASSERT_EQ(s[9].words.size(), 21u * 16u);
    // j runs fastest in the elevation section.
    for (int i = 0; i < c.NI; ++i)
        for (int j = 0; j < c.NJ; ++j)
            EXPECT_NEAR(AsFloat(s[9].words[i * c.NJ + j]), plane(1000.0 + 100.0 * i, 1000.0 + 100.0 * j),
                        2.0e-3)
                << i << "," << j;

    // The binary grid: sizes, frame, values with i fastest, then all fill flags 1.
    const std::string bin = ReadFile(dir / "plane.bin");
    const std::size_t n = 21 * 16;
    ASSERT_EQ(bin.size(), 24 + 4 * n + n);
    int32_t ni = 0, nj = 0;
    float frame[4], value = 0;
    std::memcpy(&ni, bin.data(), 4), std::memcpy(&nj, bin.data() + 4, 4),
        std::memcpy(frame, bin.data() + 8, 16);
    EXPECT_EQ(ni, 21);
    EXPECT_EQ(nj, 16);
    EXPECT_EQ(frame[0], 1000.0f);
    EXPECT_EQ(frame[1], 1000.0f);
    EXPECT_EQ(frame[2], 3000.0f);
    EXPECT_EQ(frame[3], 2500.0f);
    std::memcpy(&value, bin.data() + 24 + 4 * (3 + 2 * 21), 4);
    EXPECT_NEAR(value, plane(1300.0, 1200.0), 2.0e-3);
    EXPECT_EQ(bin.substr(24 + 4 * n), std::string(n, '\1'));

    // The text grid: the header lines and six values to a line, running on across grid rows.
    const std::vector<std::string> asc = Lines(ReadFile(dir / "plane.asc"));
    ASSERT_EQ(asc.size(), 3u + (n + 5) / 6);
    EXPECT_EQ(asc[0], "        21        16");
    EXPECT_EQ(asc[1], "     1000.     1000.     3000.     2500.");
    EXPECT_EQ(asc[2], "    1    1         1000.0         1000.0          100.0          100.0");
    EXPECT_EQ(asc[3].size(), 78u);
    EXPECT_EQ(asc[3].substr(0, 13), fortrt::format("(E13.4)", static_cast<float>(plane(1000.0, 1000.0))));
    EXPECT_EQ(asc[3 + 21 / 6].substr(13 * (21 % 6), 13),
              fortrt::format("(E13.4)", static_cast<float>(plane(1000.0, 1100.0))));
}

// Points only near the south-west corner of a wide grid: the nodes beyond the search range stay
// empty in the text grid and are filled in the other outputs.
TEST_F(Tervox, NodesFarFromEveryPointAreMarkedInTheTextGridAndFilledElsewhere) {
    Case c;
    c.theta = 0.0f;
    c.NI = 40, c.NJ = 5;
    c.WriteSiz(dir / "far.siz");
    float x0 = 0, y0 = 0;
    terrain::REFTOUTM(c.lon, c.lat, c.zone, x0, y0);
    std::string xyz = fortrt::format("(F15.9,I5,I10)", 0.0, int32_t{17}, int32_t{9}) + "\n";
    for (int a = 0; a < 3; ++a)
        for (int b = 0; b < 3; ++b)
            xyz +=
                fortrt::format("(3F10.0)", std::floor(x0) + 1 + 10 * a, std::ceil(y0) + 10 * b, 100.0) + "\n";
    WriteFile(dir / "far.xyz", xyz);
    const RunResult r = RunTool("tervox", {"far", "AE"}, dir);
    ASSERT_EQ(r.exitCode, 0) << r.out << r.err;
    EXPECT_FALSE(fs::exists(dir / "far.bin"));
    EXPECT_NE(ReadFile(dir / "far.asc").find("0.1000E+36"), std::string::npos);
    const std::vector<Section> s = ReadSections(ReadFile(dir / "far.elv"));
    ASSERT_EQ(s.size(), 11u);
    for (uint32_t w : s[9].words) {
        EXPECT_LT(AsFloat(w), 1.0e5f);
        EXPECT_GT(AsFloat(w), 300.0f);
    }
}

TEST_F(Tervox, PointsOnTheFrameEdgeAreKeptAndThoseJustOutsideDropped) {
    Case c;
    c.theta = 0.0f;
    c.WriteSiz(dir / "edge.siz");
    float x0 = 0, y0 = 0;
    terrain::REFTOUTM(c.lon, c.lat, c.zone, x0, y0);
    ASSERT_EQ(x0, 500000.0f);
    std::string xyz = fortrt::format("(F15.9,I5,I10)", 0.0, int32_t{17}, int32_t{2}) + "\n";
    // Easting 500000 lies exactly on Xmin; 499999 is 3.28 ft west of it.
    const double n = std::ceil(y0) + 20;
    xyz += fortrt::format("(3F10.0)", 500000.0, n, 10.0) + "\n" +
           fortrt::format("(3F10.0)", 499999.0, n, 10.0) + "\n" +
           fortrt::format("(3F10.0)", 500100.0, n + 50, 12.0) + "\n" +
           fortrt::format("(3F10.0)", 500200.0, n + 10, 14.0) + "\n";
    WriteFile(dir / "edge.xyz", xyz);
    const RunResult r = RunTool("tervox", {"edge", "x"}, dir);
    ASSERT_EQ(r.exitCode, 0) << r.out << r.err;
    EXPECT_NE(r.out.find("Input data read; npts = 3"), std::string::npos) << r.out;
    EXPECT_NE(r.out.find("All done"), std::string::npos);
    for (const char *ext : {".asc", ".bin", ".elv"})
        EXPECT_FALSE(fs::exists(dir / (std::string("edge") + ext))) << ext;
}

TEST_F(Tervox, ErrorsStopTheRunWithoutWritingAGrid) {
    struct Run {
        std::vector<std::string> args;
        const char *expected;
    };
    Case c;
    c.WriteSiz(dir / "ok.siz");
    WriteFile(dir / "bad.siz", "  -81.0  35.0\n  1000 1000\n 100 100\n   2x   16\n 1 1\n");
    WriteFile(dir / "bad.xyz", "      0.100000000   17         1\n");
    const Run runs[] = {
        {{}, "Correct usage is:"},
        {{"toolongname"}, "longer than 8 characters"},
        {{"ok", "abcdef"}, "longer than 5 characters"},
        {{"ok"}, "ok.xyz"},   // no point file
        {{"bad"}, "bad.siz"}, // a grid size that is not an integer
    };
    for (const Run &run : runs) {
        const RunResult r = RunTool("tervox", run.args, dir);
        EXPECT_NE(r.exitCode, 0) << run.expected;
        EXPECT_NE((r.out + r.err).find(run.expected), std::string::npos) << r.out << r.err;
    }
    EXPECT_FALSE(fs::exists(dir / "ok.elv"));
    EXPECT_FALSE(fs::exists(dir / "bad.elv"));
}

} // namespace
