// Reading the two older grid forms: first-generation (1.x) binary grids, as the terrain tools write
// them, and the legacy text grid with its DVK companion; their recognition, what the sections come out
// as, and clean failures on damaged files.
#include "SRBGFTestSupport.h"
#include "SRBGF_Section_Features.h"
#include "SRBGF_Section_GRID.h"
#include "SRBGF_Section_Metadata.h"
#include "SRBGF_StreamReader_SRBGF1p1Format.h"
#include "SRBGF_StreamReader_SRGFFormat.h"
#include "SRBGF_StreamReader_Sondrel6p3Format.h"
#include "SRBGF_StreamWriter_SRGFFormat.h"
#include "SondrelTestProcess.h"

#include "KV_Exception.h"
#include "KV_StringStreamSource.h"
#include "SondrelProgramText.h"

#include <gtest/gtest.h>

#include <unistd.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

namespace fs = std::filesystem;

namespace {
// The explicit length carries the whole string over, including zero bytes, which building from the
// pointer alone would stop at.
std::string S(const KV_String &s) {
    return std::string(s.GetCharPtr(), s.GetLength());
}

// The size is passed explicitly because 1.x files hold zero bytes in counts, padding and the ENDF
// record. KV_String takes a 32-bit length, so the bytes must number fewer than 2^31.
KV_SeekableStreamSource Stream(const std::string &bytes) {
    return KV_CreateStringStreamSource(KV_String(bytes.data(), static_cast<int32_t>(bytes.size())));
}

std::string Ascii(const SRBGF_SectionTree &tree) {
    return srbgf_test::WriteToMemory(tree, SRGF_StreamWriter_ASCII);
}

// Collects pointers to the grid and CART sections a tour meets, in tour order. The sections stay
// owned by the tree, so the pointers are good only while that tree lives and is not read into
// again.
struct Sections : SRBGF_ReadOnlySectionVisitor {
    std::vector<const SRBGF_Section_GRID *> Grids;
    std::vector<const SRBGF_Section_CART *> Carts;
    void VisitSection_GRID(const SRBGF_Section_GRID &g) override { Grids.push_back(&g); }
    void VisitSection_CART(const SRBGF_Section_CART &c) override { Carts.push_back(&c); }
};

// Returning the visitor by value copies or moves only pointers, so the caller has to keep the tree
// itself. Passing a temporary tree would leave them dangling, except where only the emptiness of a
// list is checked.
Sections Visit(const SRBGF_SectionTree &tree) {
    Sections v;
    tree.TourTopLevelSections(v);
    return v;
}

// Builds a 1.x file record by record; a record's word count is filled in from its body unless given.
struct OldFile {
    std::string Bytes;
    // Byte offset of the tag of the record whose count is still to be filled in, or npos when
    // there is none. Records given an explicit count never set it, so a deliberately wrong count
    // survives to the finished file.
    size_t Open = std::string::npos;
    OldFile(int32_t major = 1, int32_t minor = 1) {
        // The title record is four words after an eight-byte tag and count: "Grid", "Vers", major
        // and minor. That makes the header 24 bytes, the length from which the truncation tests
        // start counting.
        Record("TITL", 4);
        Word("Grid");
        Word("Vers");
        Int(major);
        Int(minor);
    }
    // Fills in the count of the open record from the bytes added since its tag. The 8 taken off
    // are the tag and the count itself: a NINJ record with two integers spans 16 bytes, so its
    // count is (16 - 8) / 4 = 2. Calling it with no record open does nothing.
    void Close() {
        if (Open != std::string::npos) {
            const int32_t words = static_cast<int32_t>((Bytes.size() - Open - 8) / 4);
            std::memcpy(&Bytes[Open + 4], &words, 4);
        }
        Open = std::string::npos;
    }
    // Starts a record with a placeholder count of 0, which the next Record or End replaces. Close
    // has to run before Open is moved, or the previous record would keep its 0.
    OldFile &Record(const char *tag) {
        Close();
        Open = Bytes.size();
        Bytes.append(tag, 4);
        return Int(0);
    }
    // Writes the count exactly as given and leaves the record untracked, so tests can state counts
    // that disagree with the body, such as 1 for a flight track or -3 for a record to be skipped.
    OldFile &Record(const char *tag, int32_t count) {
        Close();
        Bytes.append(tag, 4);
        return Int(count);
    }
    // Takes exactly four characters, so shorter names must be padded with blanks by the caller, as
    // in "ONE " or "L   ".
    OldFile &Word(const char *w) {
        Bytes.append(w, 4);
        return *this;
    }
    // Appends the integer's bytes in the machine's own order, as Float does below, so the files
    // built here match the format on a little-endian host.
    OldFile &Int(int32_t v) {
        Bytes.append(reinterpret_cast<const char *>(&v), 4);
        return *this;
    }
    OldFile &Float(float v) {
        Bytes.append(reinterpret_cast<const char *>(&v), 4);
        return *this;
    }
    // Writes a length, the characters, then zeros up to a multiple of four, which keeps later
    // records on word boundaries. "dep" gets one zero, while "Case" gets none thanks to the outer
    // % 4. The length counts the characters without the padding.
    OldFile &Text(const std::string &t) {
        Int(static_cast<int32_t>(t.size()));
        Bytes += t;
        Bytes.append((4 - t.size() % 4) % 4, '\0');
        return *this;
    }
    // Closes the last record and returns a copy with ENDF and its zero count added. Bytes itself
    // does not gain the ENDF, so End can be called again with the same result, as the failure
    // messages below do. The length 8 is needed because the literal holds zero bytes.
    std::string End() {
        Close();
        return Bytes + std::string("ENDF\0\0\0\0", 8);
    }
};

// Reads a 1.x file from memory, letting a KV_Exception pass to the caller. The factor scales grid
// values only: the units test passes 2.0 and still expects its spacing unscaled.
SRBGF_SectionTree ReadOld(const std::string &bytes, double factor = 1.0) {
    KV_SeekableStreamSource s = Stream(bytes);
    SRBGF_ReadFromSRBGF1p1FormatStream_LoadOptions options;
    options.GridValueFactor = factor;
    SRBGF_SectionTree tree;
    SRBGF_ReadFromSRBGF1p1FormatStream(s, tree, options);
    return tree;
}

bool IsOld(const std::string &bytes) {
    KV_SeekableStreamSource s = Stream(bytes);
    return SRBGF_IsStreamInSRBGF1p1Format(s);
}

// The process id keeps concurrent runs apart, and remove_all clears what an earlier run left
// behind, since a test that stops at a failed ASSERT never reaches its own clean-up.
fs::path ScratchFolder(const std::string &test) {
    const fs::path dir =
        fs::path(::testing::TempDir()) / ("srbgf_legacy_" + test + "_" + std::to_string(::getpid()));
    fs::remove_all(dir);
    fs::create_directories(dir);
    return dir;
}

// The temporary stream is closed at the end of the statement, so the data is on file before the
// next read. Binary mode keeps "\r\n" and "\n" as written, and an existing file is replaced.
void WriteFile(const fs::path &p, const std::string &bytes) {
    std::ofstream(p, std::ios::binary) << bytes;
}
} // namespace

TEST(SRBGF_FirstGenerationGrid, RecognitionTakesOnly1p0And1p1) {
    // Versions next to the accepted pair are tried on each side: 1.2 above it, 2.0 with an
    // accepted minor number, and 1.-1, which a check for minor at most 1 alone would let through.
    EXPECT_TRUE(IsOld(OldFile(1, 0).End()));
    EXPECT_TRUE(IsOld(OldFile(1, 1).End()));
    EXPECT_FALSE(IsOld(OldFile(1, 2).End()));
    EXPECT_FALSE(IsOld(OldFile(2, 0).End()));
    EXPECT_FALSE(IsOld(OldFile(1, -1).End()));
    std::string wrongCount = OldFile(1, 1).End();
    // Byte 4 is the low byte of the title record's count, straight after the four-byte tag, so the
    // count goes from 4 to 5 while the rest of the header stays valid.
    wrongCount[4] = 5;
    EXPECT_FALSE(IsOld(wrongCount));
    // 23 bytes is one short of the full header, so the last byte of the minor version is missing.
    EXPECT_FALSE(IsOld(OldFile(1, 1).Bytes.substr(0, 23)));
    KV_SeekableStreamSource v2 = Stream(OldFile(2, 0).End());
    EXPECT_FALSE(SRBGF_IsStreamInSRBGF1p1Format(v2));
}

TEST(SRBGF_FirstGenerationGrid, GridValuesUnitsAndPlacement) {
    // Scaled integers, a 2 x 3 grid, spacing in feet, reference point at grid point (1, 1).
    OldFile f;
    // The 2 gives two decimal places for the integers that follow: 5000 in DIDJ becomes a spacing
    // of 50, and 100 in IRJR becomes reference index 1.
    f.Record("DECM").Word("INTG").Int(2);
    f.Record("NINJ").Int(2).Int(3);
    f.Record("XRYR").Int(100000).Int(200000);
    f.Record("DIDJ").Int(5000).Int(2500);
    f.Record("IRJR").Int(100).Int(100);
    f.Record("CASE").Text("Case");
    // Nothing is expected of XTRA in the result; the read has to step over it by its word count to
    // reach the grid values behind it.
    f.Record("XTRA").Int(77);
    f.Record("ZALT");
    for (int32_t v : {125, 250, 375, 500, 625, 750})
        f.Int(v);
    const SRBGF_SectionTree tree = ReadOld(f.End(), 2.0);
    const Sections s = Visit(tree);
    ASSERT_EQ(s.Grids.size(), 1u);
    const SRBGF_Section_GRID &g = *s.Grids[0];
    EXPECT_EQ(S(g.Name), "Primary Grid");
    EXPECT_EQ(g.NI, 2);
    EXPECT_EQ(g.NJ, 3);
    EXPECT_DOUBLE_EQ(g.DI, 50);
    EXPECT_DOUBLE_EQ(g.DJ, 25);
    EXPECT_EQ(g.Unit, SRBGF_Section_GRID::Unit_Feet);
    // Values run with j fastest, so the third integer belongs to (0, 2) and the sixth to (1, 2).
    // With two decimals and the factor 2.0, 125 becomes 1.25 and then 2.5, and 750 becomes 15.
    EXPECT_DOUBLE_EQ(g.Values(0, 0), 2.5);
    EXPECT_DOUBLE_EQ(g.Values(0, 2), 7.5);
    EXPECT_DOUBLE_EQ(g.Values(1, 2), 15);
    // Indices count from 1, so reference index (1, 1) is the first node and the origin equals the
    // reference point: 100000 and 200000 with two decimals are 1000 and 2000.
    EXPECT_NEAR(g.Origin.x, 1000, 1e-6);
    EXPECT_NEAR(g.Origin.y, 2000, 1e-6);
    ASSERT_EQ(s.Carts.size(), 1u);
    EXPECT_EQ(s.Carts[0]->Unit, SRBGF_Section_CART::Unit_Feet);
    EXPECT_DOUBLE_EQ(s.Carts[0]->RefX, 1000);
    EXPECT_NE(Ascii(tree).find("\"Case\""), std::string::npos);
}

TEST(SRBGF_FirstGenerationGrid, MetersFixTheOutputAndIntegerChecksReadIndices) {
    OldFile f;
    f.Record("DECM").Word("FLOT").Int(1);
    f.Record("METR");
    f.Record("DIDJ").Float(100).Float(100);
    f.Record("ALTD").Float(10);
    // The file is in floats, yet these indices are written as integers. The bits of integer 1
    // taken as a float are a tiny number near 0, which would put the origin one spacing, 100, away
    // from the reference point.
    f.Record("IRJR").Int(1).Int(1);
    // 65537 is 0x10001, and the grid is expected to have NI = 1, the low 16 bits. The two floats
    // in GRID match that 1 x 2 size.
    f.Record("NINJ").Int(65537).Int(2);
    f.Record("GRID").Float(1.5f).Float(-2.5f);
    const SRBGF_SectionTree tree = ReadOld(f.End());
    const Sections s = Visit(tree);
    ASSERT_EQ(s.Grids.size(), 1u);
    EXPECT_EQ(s.Grids[0]->NI, 1);
    EXPECT_EQ(s.Grids[0]->Unit, SRBGF_Section_GRID::Unit_Meters);
    EXPECT_NEAR(s.Grids[0]->DI, 100, 1e-9);
    EXPECT_DOUBLE_EQ(s.Grids[0]->Values(0, 1), -2.5);
    // Reference indices (1, 1): the origin is the reference point itself.
    EXPECT_NEAR(s.Grids[0]->Origin.x, 0, 1e-9);
    EXPECT_NEAR(s.Grids[0]->Origin.y, 0, 1e-9);
    ASSERT_EQ(s.Carts.size(), 1u);
    EXPECT_EQ(s.Carts[0]->Unit, SRBGF_Section_CART::Unit_Feet); // no feature record fixed the coordinates
}

TEST(SRBGF_FirstGenerationGrid, FeaturesAndDescriptions) {
    OldFile f;
    // The pad's heading of 357 below is corrected by these 5 degrees and wrapped: 357 + 5 - 360 =
    // 2, the HEAD value expected in the text.
    f.Record("MAGN").Int(5);
    f.Record("RPAD").Word("PAD1").Int(10).Int(20).Int(357);
    // The line's three points are (0,0), (10,0) and (0,0). Because it ends where it starts, it is
    // expected as an area, under ARES, and not as an open line.
    f.Record("LINC").Word("LOOP").Int(3).Int(0).Int(0).Int(10).Int(0).Int(0).Int(0);
    // A road of a single point has no length, and the text is expected to hold no "Primary Road"
    // at all.
    f.Record("ROAD").Word("ONE ").Int(1).Int(0).Int(0);
    f.Record("RNWY").Word("RW01").Int(0).Int(0).Int(1000).Int(0).Int(0).Int(0);
    f.Record("FLTK").Word("T1  ").Word("RW01").Word("DPAR").Text("dep").Int(1).Int(1000).Int(0);
    f.Record("TEXT").Text("a");
    f.Record("TEXT").Text("b");
    f.Record("CASE").Text("first");
    f.Record("CASE").Text("later");
    // On a little-endian machine this integer is stored as the bytes 0, 0, 0, 1, which appear in
    // the text as the identifier "0:0:0:1". The record precedes the primary grid in the file, yet
    // the primary grid must still come out as its parent.
    f.Record("SUBG").Int(0x01000000).Word("ZALT").Int(1).Int(1).Int(3).Int(3);
    for (int k = 0; k < 5; ++k)
        f.Int(k);
    f.Record("NINJ").Int(1).Int(1);
    f.Record("GRID").Int(0);
    std::string a;
    // Catching here puts the exception's own name and description into the test's failure text.
    // FAIL also returns, so the checks below never search an empty string.
    try {
        a = Ascii(ReadOld(f.End()));
    } catch (const KV_Exception &e) {
        FAIL() << S(e.GetName()) << S(e.GetDescription());
    }
    EXPECT_NE(a.find("{HEAD 2"), std::string::npos) << a;
    EXPECT_NE(a.find("{ARES \"Unknown\""), std::string::npos);
    EXPECT_EQ(a.find("Primary Road"), std::string::npos);
    EXPECT_NE(a.find("{LINS \"Runway\""), std::string::npos);
    EXPECT_NE(a.find("\"Track Type\" \"Departure\""), std::string::npos);
    EXPECT_NE(a.find("{DESS \"later\"}"), std::string::npos);
    // The last CASE record supplies the description, and the earlier one is still kept, further
    // down in the text.
    EXPECT_LT(a.find("\"later\""), a.find("\"first\""));
    EXPECT_NE(a.find("\"a{n}b\""), std::string::npos);
    EXPECT_NE(a.find("\"0:0:0:1\" \"Primary Grid\""), std::string::npos);
}

TEST(SRBGF_FirstGenerationGrid, DamagedFilesFailCleanly) {
    OldFile f;
    f.Record("CASE").Text("x");
    f.Record("NINJ").Int(2).Int(2);
    f.Record("GRID").Int(1).Int(2).Int(3).Int(4);
    const std::string good = f.End();
    // The whole file is 88 bytes: 24 of header, 16 each for CASE and NINJ, 24 for GRID and 8 for
    // ENDF. Cuts on record boundaries must fail too: at 80 bytes all the grid values are present
    // and only ENDF is missing.
    for (size_t n = 24; n < good.size(); ++n) {
        SRBGF_SectionTree tree;
        EXPECT_THROW(ReadOld(good.substr(0, n)), KV_Exception) << n;
    }
    // Returns the refusal's description, or an empty string if the file was read. An empty string
    // contains none of the expected phrases, so a file wrongly accepted fails its check.
    const auto message = [](const std::string &bytes) {
        try {
            ReadOld(bytes);
        } catch (const KV_Exception &e) {
            return S(e.GetDescription());
        }
        return std::string();
    };
    // A flight track whose record holds one word, at the end of the file, has its runway's name and
    // type read from the ENDF record and then finds the file ending where its description's length
    // should be: damage, not a read past the end.
    OldFile track;
    track.Record("NINJ").Int(2).Int(2);
    track.Record("FLTK", 1).Word("TRK ");
    EXPECT_NE(message(track.End()).find("The file ends inside a text's length."), std::string::npos)
        << message(track.End());
    OldFile negativeText;
    // The record's count is plausible but the text inside it claims a length of -8, so the length
    // needs its own check.
    negativeText.Record("CASE", 1).Int(-8);
    EXPECT_NE(message(negativeText.End()).find("negative"), std::string::npos);
    OldFile hugeGrid;
    // The product is 6 x 10^13 points, far beyond 32 bits, so a size computed in 32 bits would
    // wrap and could look small enough to fit. GRID itself holds no values.
    hugeGrid.Record("NINJ").Int(30000).Int(2000000000);
    hugeGrid.Record("GRID");
    EXPECT_NE(message(hugeGrid.End()).find("runs past the end of the file"), std::string::npos);
    OldFile negativeSkip;
    // Stepping over -3 words would move the reader backwards, to bytes it has already passed,
    // instead of on to the next record.
    negativeSkip.Record("XTRA", -3);
    EXPECT_NE(message(negativeSkip.End()).find("byte"), std::string::npos);
    OldFile hugeLine;
    // The line claims two thousand million points and holds none, so the count has to be weighed
    // against the bytes left in the file.
    hugeLine.Record("LINC").Word("L   ").Int(2000000000);
    EXPECT_NE(message(hugeLine.End()).find("larger than the rest of the file"), std::string::npos)
        << message(hugeLine.End());
    OldFile asec;
    asec.Record("ASEC");
    try {
        ReadOld(asec.End());
        ADD_FAILURE();
    } catch (const KV_Exception &e) {
        EXPECT_EQ(S(e.GetName()), "ASEC section not processed");
    }

    // Through the file-level reader the file is named and the caller's tree is left cleared.
    const fs::path dir = ScratchFolder("damaged1x");
    WriteFile(dir / "bad.elv", hugeGrid.End());
    // Recognition still succeeds, because the header is sound and the damage lies further in. Only
    // the full read can find it.
    EXPECT_TRUE(SRBGF_DoesFileContainGridInAnyFormat(sondrel_test::ProgramPath(dir / "bad.elv").c_str()));
    SRBGF_SectionTree tree;
    try {
        SRBGF_ReadGridFromFile(sondrel_test::ProgramPath(dir / "bad.elv").c_str(), tree);
        ADD_FAILURE();
    } catch (const KV_Exception &e) {
        EXPECT_NE(S(e.GetDescription()).find("bad.elv'."), std::string::npos);
    }
    EXPECT_TRUE(Visit(tree).Grids.empty());
    fs::remove_all(dir);
}

TEST(SRBGF_FirstGenerationGrid, GridPlacedByANumberThatIsNotFiniteIsDamage) {
    // A grid whose spacing, rotation or reference indices are not finite numbers has points without
    // a place: the file is refused, not read into a grid of NaN.
    const float nan = std::nanf(""), inf = INFINITY;
    const struct {
        const char *what;
        float di, rotation, ir;
    } cases[] = {
        {"spacing NaN", nan, 0, 1},
        {"spacing infinite", inf, 0, 1},
        {"rotation NaN", 100, nan, 1},
        {"reference index NaN", 100, 0, nan},
        {"reference index infinite", 100, 0, -inf},
    };
    for (const auto &c : cases) {
        OldFile f;
        f.Record("DECM").Word("FLOT").Int(1);
        f.Record("DIDJ").Float(c.di).Float(100);
        f.Record("GDRO").Float(c.rotation);
        // The first index is given as a float and the second as an integer 1. The special float
        // patterns must therefore be caught as such and not taken for very large integer indices.
        f.Record("IRJR").Float(c.ir).Int(1);
        f.Record("NINJ").Int(2).Int(2);
        f.Record("GRID").Float(1).Float(2).Float(3).Float(4);
        try {
            ReadOld(f.End());
            // Reached only if the read returned, so a grid accepted with a non-finite placement is
            // reported together with its case.
            ADD_FAILURE() << c.what << " read";
        } catch (const KV_Exception &e) {
            EXPECT_NE(S(e.GetDescription()).find("is not a finite number"), std::string::npos)
                << c.what << ": " << S(e.GetDescription());
            EXPECT_NE(S(e.GetDescription()).find("at byte"), std::string::npos) << c.what;
        }
    }
}

TEST(SRBGF_FirstGenerationGrid, ShippedElevationGridsRead) {
    std::vector<fs::path> files = {fs::path(SONDREL_SOURCE_DIR) / "examples" / "gunnery" / "range.elv"};
    int found = 0;
    for (const fs::path &p : files) {
        if (!fs::exists(p))
            continue;
        ++found;
        EXPECT_TRUE(SRBGF_DoesFileContainGridInAnyFormat(sondrel_test::ProgramPath(p).c_str())) << p;
        SRBGF_SectionTree tree;
        SRBGF_ReadGridFromFile(sondrel_test::ProgramPath(p).c_str(), tree);
        const Sections s = Visit(tree);
        ASSERT_EQ(s.Grids.size(), 1u) << p;
        const SRBGF_Section_GRID &g = *s.Grids[0];
        EXPECT_GT(g.NI, 1);
        EXPECT_GT(g.NJ, 1);
        EXPECT_GT(g.DI, 0);
        for (int32_t i = 0; i < g.NI; ++i)
            for (int32_t j = 0; j < g.NJ; ++j)
                ASSERT_TRUE(std::isfinite(g.Values(i, j)));
        if (p.filename() == "range.elv") {
            // The flat range: 21 x 21 points 200 m apart, single floats, indices written as integers.
            EXPECT_EQ(g.NI, 21);
            EXPECT_EQ(g.NJ, 21);
            EXPECT_EQ(g.Unit, SRBGF_Section_GRID::Unit_Meters);
            EXPECT_NEAR(g.DI, 200, 1e-9);
            EXPECT_NEAR(g.Origin.x, 0, 1e-6);
            EXPECT_NEAR(g.Origin.y, 0, 1e-6);
            EXPECT_DOUBLE_EQ(g.Values(10, 10), 0);
            EXPECT_NE(Ascii(tree).find("{MTRC \"Unknown\" \"Zalt\"}"), std::string::npos);
        }
        // The tree writes and reads back as version 2.
        KV_SeekableStreamSource back = Stream(Ascii(tree));
        // The comparison is between two written texts: the tree is written, read back and written
        // again. Anything the reader dropped or altered on the way would make the second text
        // differ.
        SRBGF_SectionTree again;
        SRBGF_ReadFromSRGFFormatStream(back, "again.grd", again);
        EXPECT_EQ(Ascii(again), Ascii(tree));
    }
    if (!found)
        GTEST_SKIP() << "no 1.x elevation grid in the examples";
}

TEST(SRBGF_FirstGenerationGrid, TerrainToolElevationGridReads) {
    const fs::path tools = fs::path(SONDREL_SUITE_DIR) / "tools";
    // All three programs are required, and without any one of them the test is skipped, not
    // failed.
    if (!fs::exists(tools / "tervox") || !fs::exists(tools / "elvrak") || !fs::exists(tools / "Cartsel"))
        GTEST_SKIP() << "the terrain tools are not built";
    const fs::path dir = ScratchFolder("terrain");
    // The script runs in a copy of the example, so hill.elv and whatever else it writes stay out
    // of the source tree.
    fs::copy(fs::path(SONDREL_SOURCE_DIR) / "examples" / "terrain", dir, fs::copy_options::recursive);
    const sondrel_test::ProgramResult demo = sondrel_test::RunProgram(
        {"env", "-C", dir.string(), std::string("SUITE=") + SONDREL_SUITE_DIR, "bash", "demo.sh"},
        sondrel_test::Stream::Capture, sondrel_test::Stream::Capture);
    ASSERT_EQ(demo.ExitCode, 0) << demo.Output;
    const std::string path = sondrel_test::ProgramPath(dir / "hill.elv");
    ASSERT_TRUE(SRBGF_DoesFileContainGridInAnyFormat(path.c_str()));
    SRBGF_SectionTree tree;
    SRBGF_ReadGridFromFile(path.c_str(), tree);
    const Sections s = Visit(tree);
    ASSERT_EQ(s.Grids.size(), 1u);
    const SRBGF_Section_GRID &g = *s.Grids[0];
    // Both sizes are asserted before Values(0, 0) is taken as the starting low and high, so the
    // lookup cannot fall outside an empty grid.
    ASSERT_GT(g.NI, 1);
    ASSERT_GT(g.NJ, 1);
    double low = g.Values(0, 0), high = low;
    for (int32_t i = 0; i < g.NI; ++i)
        for (int32_t j = 0; j < g.NJ; ++j) {
            ASSERT_TRUE(std::isfinite(g.Values(i, j)));
            low = std::min(low, g.Values(i, j));
            high = std::max(high, g.Values(i, j));
        }
    EXPECT_LT(low, high) << "a hill is not flat";
    fs::remove_all(dir);
}

namespace {
bool IsText(const std::string &bytes) {
    KV_SeekableStreamSource s = Stream(bytes);
    return SRBGF_IsStreamInSondrel6p3Format(s);
}

// Gives n values cycling from 0 to 6, ten to a line. The tenth is 9 % 7 = 2, which the defaults
// test expects at (0, 9). When n is not a multiple of ten, the text ends in a blank and not a line
// break.
std::string Values(int n) {
    std::string v;
    for (int k = 0; k < n; ++k)
        v += std::to_string(k % 7) + (k % 10 == 9 ? "\n" : " ");
    return v;
}

SRBGF_SectionTree ReadText(const fs::path &p) {
    SRBGF_SectionTree tree;
    SRBGF_ReadGridFromFile(sondrel_test::ProgramPath(p).c_str(), tree);
    return tree;
}
} // namespace

TEST(SRBGF_LegacyTextGrid, Recognition) {
    // One accepted opening is set against near misses: two capitals that are not enough by
    // themselves, a lower-case letter, no blank after the comment mark, and a text that stops
    // after one letter.
    EXPECT_TRUE(IsText("/* GRID VALUES\n"));
    EXPECT_FALSE(IsText("/* BX\n"));
    EXPECT_FALSE(IsText("/* xA\n"));
    EXPECT_FALSE(IsText("/*GRID\n"));
    EXPECT_FALSE(IsText("/* G"));
}

TEST(SRBGF_LegacyTextGrid, DefaultsSizesAndOrigin) {
    const fs::path dir = ScratchFolder("textdefaults");
    // There is no size heading, so the 10000 values must fill the default grid of 100 by 100
    // exactly.
    WriteFile(dir / "only.grd", "/* GRID VALUES\n" + Values(10000));
    SRBGF_SectionTree tree = ReadText(dir / "only.grd");
    Sections s = Visit(tree);
    ASSERT_EQ(s.Grids.size(), 1u);
    EXPECT_EQ(s.Grids[0]->NI, 100);
    EXPECT_DOUBLE_EQ(s.Grids[0]->DI, 1000);
    EXPECT_DOUBLE_EQ(s.Grids[0]->Origin.x, 50000);
    EXPECT_DOUBLE_EQ(s.Grids[0]->Origin.y, 150000);
    EXPECT_DOUBLE_EQ(s.Grids[0]->Values(0, 9), 2);
    std::string a = Ascii(tree);
    EXPECT_NE(a.find("{SORC \"Model\""), std::string::npos);
    EXPECT_NE(a.find("{DESS \"Unknown\"}"), std::string::npos);
    EXPECT_NE(a.find("{MTRC \"Noise\" \"Unknown\"}"), std::string::npos);

    // The sizes are separated by a comma and are not whole. 20.5 must become 20 and 30.6 must
    // become 31: cutting off the fraction would give 30 for the second, and rounding halves up
    // would give 21 for the first.
    WriteFile(dir / "sized.grd",
              "/* SONDREL GRID SIZE\n20.5, 30.6\n/* GRID SPACING\n500\n"
              "/* SONDREL GRID ORIGIN INFORMATION\n5000 6000 rest\n11 21\n/* GRID VALUES\n" +
                  Values(20 * 31));
    // The tree is replaced first and then toured again, because the pointers s held until now
    // belong to the old contents.
    s = Visit(tree = ReadText(dir / "sized.grd"));
    ASSERT_EQ(s.Grids.size(), 1u);
    EXPECT_EQ(s.Grids[0]->NI, 20);
    EXPECT_EQ(s.Grids[0]->NJ, 31);
    // The origin lies (index - 1) spacings before the reference point: 5000 - 10 x 500 = 0 and
    // 6000 - 20 x 500 = -4000. The word "rest" after the coordinates has no effect.
    EXPECT_DOUBLE_EQ(s.Grids[0]->Origin.x, 0);
    EXPECT_DOUBLE_EQ(s.Grids[0]->Origin.y, -4000);

    std::string late = "/* x\n";
    for (int k = 0; k < 99; ++k)
        late += "\n";
    WriteFile(dir / "late.grd", late + "/* GRID VALUES\n1\n");
    try {
        ReadText(dir / "late.grd");
        ADD_FAILURE();
    } catch (const KV_Exception &e) {
        EXPECT_EQ(S(e.GetName()), "Invalid SONDREL grid file");
    }
    fs::remove_all(dir);
}

TEST(SRBGF_LegacyTextGrid, CompanionFeatures) {
    const fs::path dir = ScratchFolder("textcompanion");
    // The airfield's declination of 3 is expected with its sign turned, as -3 degrees east. The
    // pad's heading of 2 then becomes 2 - 3 = -1, written as 359.
    WriteFile(dir / "case.dvk", "/ DRAVIK SOURCE\nTitle one\nTitle two\n1 0 1 1 1\n"
                                "/ AIRFIELD SECTION\nA B 500 3 1 59 70 1\nA comment\n"
                                "/ SPECIFIC POINT\nPOI1 100 200 x\n"
                                "/ RUNWAY SECTION\nRW 0 0 1000 0 0 100\nX -117.5 34.25\n"
                                "/ RUNUP PAD SECTION\nPAD 5 5 2\n"
                                "/ FLIGHT TRACK SECTION\nTRK RW 0 1 0\n1000 0\n"
                                "/ TAIL SECTION\n");
    // The companion is named without a folder while both files lie in the scratch folder. The
    // values also mix a comma, a blank and a "\r\n" line end, and must still read as four numbers.
    WriteFile(dir / "case.grd", "/* INPUT FILE\ncase.dvk\n/* CASE NAME\nMy Case\n/* SONDREL GRID SIZE\n2 2\n"
                                "/* GRID VALUES\n1,2\r\n3 4\n");
    const SRBGF_SectionTree tree = ReadText(dir / "case.grd");
    const Sections s = Visit(tree);
    ASSERT_EQ(s.Carts.size(), 1u);
    EXPECT_DOUBLE_EQ(s.Carts[0]->RefLongitude, -117.5);
    EXPECT_DOUBLE_EQ(s.Carts[0]->RefLatitude, 34.25);
    ASSERT_EQ(s.Grids.size(), 1u);
    EXPECT_DOUBLE_EQ(s.Grids[0]->Values(1, 1), 4);
    const std::string a = Ascii(tree);
    EXPECT_NE(a.find("{DESS \"My Case\"}"), std::string::npos) << a;
    EXPECT_NE(a.find("Title one{n}Title two{n}{n}A comment{n}"), std::string::npos) << a;
    EXPECT_NE(a.find("\"Magnetic Declination (degrees east)\" -3"), std::string::npos);
    EXPECT_NE(a.find("{HEAD 359"), std::string::npos);
    EXPECT_NE(a.find("{PNTS \"Point of Interest\""), std::string::npos);
    EXPECT_NE(a.find("\"Track Type\" \"Approach\""), std::string::npos);
    // The approach starts at the landing threshold, 100 ft in, and heads away from the runway.
    EXPECT_LT(a.find("(100,0)"), a.find("(-900,"));
    // This check is needed beside the one before it: a failed find returns npos, the largest size,
    // so the order would also seem right with this point absent. The point itself is 100 - 1000 =
    // -900.
    EXPECT_NE(a.find("(-900,"), std::string::npos);

    // A companion without its source section fails the whole read, naming the grid file.
    WriteFile(dir / "case.dvk", "/ AIRFIELD SECTION\n");
    SRBGF_SectionTree failed;
    try {
        SRBGF_ReadGridFromFile(sondrel_test::ProgramPath(dir / "case.grd").c_str(), failed);
        ADD_FAILURE();
    } catch (const KV_Exception &e) {
        EXPECT_EQ(S(e.GetName()), "Invalid DVK file");
        EXPECT_NE(S(e.GetDescription()).find("case.grd'."), std::string::npos);
    }
    EXPECT_TRUE(Visit(failed).Grids.empty());
    fs::remove_all(dir);
}

TEST(SRBGF_LegacyTextGrid, DamagedFilesFailCleanly) {
    const fs::path dir = ScratchFolder("textdamaged");
    const std::string good = "/* SONDREL GRID SIZE\n3 3\n/* GRID VALUES\n" + Values(9);
    // The two headings and the size line take 40 bytes, so the first cut leaves no values at all.
    // The longest, at 56 of 58 bytes, keeps eight of the nine. One byte more would add the ninth
    // digit and lose just the closing blank, which is a complete grid, so the loop stops before
    // it.
    for (size_t n = 40; n + 1 < good.size(); n += 1) {
        WriteFile(dir / "cut.grd", good.substr(0, n));
        SRBGF_SectionTree tree;
        EXPECT_THROW(SRBGF_ReadGridFromFile(sondrel_test::ProgramPath(dir / "cut.grd").c_str(), tree),
                     KV_Exception)
            << n;
        EXPECT_TRUE(Visit(tree).Grids.empty());
    }
    // The sizes are negative, individually possible but with a product of 10^10 that overflows 32
    // bits, too large for any integer type, and not a number. The message has to give the file and
    // a line.
    for (const char *size : {"-3 3", "100000 100000", "1e300 2", "nan 2"}) {
        WriteFile(dir / "size.grd",
                  std::string("/* SONDREL GRID SIZE\n") + size + "\n/* GRID VALUES\n1 2 3\n");
        SRBGF_SectionTree tree;
        try {
            SRBGF_ReadGridFromFile(sondrel_test::ProgramPath(dir / "size.grd").c_str(), tree);
            ADD_FAILURE() << size;
        } catch (const KV_Exception &e) {
            EXPECT_NE(S(e.GetDescription()).find("size.grd"), std::string::npos) << size;
            EXPECT_NE(S(e.GetDescription()).find("line"), std::string::npos) << size;
        }
    }
    // One line of 70000 digits has to be refused under its own error name, not read in part or
    // split into several numbers.
    WriteFile(dir / "long.grd", "/* GRID VALUES\n" + std::string(70000, '7') + "\n");
    SRBGF_SectionTree tree;
    try {
        SRBGF_ReadGridFromFile(sondrel_test::ProgramPath(dir / "long.grd").c_str(), tree);
        ADD_FAILURE();
    } catch (const KV_Exception &e) {
        EXPECT_EQ(S(e.GetName()), "Buffer Overflow");
    }
    fs::remove_all(dir);
}

// The body catalogue swept over a legacy text grid of one value a line (each value spoilt,
// emptied, made blanks holding a tab, given a tab, split, doubled, left out, given a digit, a
// second point or a sign; the grid size one under and one over its values): each damaged file is
// refused naming the file and the line, or read as it holds the grid. A token that is not a
// number is never read as its leading digits or as 0, and values past the grid size are refused,
// never read into other nodes.
TEST(SRBGF_LegacyTextGrid, EachValueOrSizeDamagedIsRefusedAtItsLineOrReadAsWritten) {
    const fs::path dir = ScratchFolder("textbody");
    srbgf_test::TextGridLayout layout;
    layout.Lines = {"/* SONDREL GRID SIZE", "3 4", "/* GRID SPACING", "500", "/* GRID VALUES"};
    // Twelve distinct values fill the 3 x 4 grid, from 10.25 to 26.75. Being distinct, a value
    // that lands in the wrong node shows up. to_string writes six decimals, and the first five
    // characters keep two of them.
    for (int k = 0; k < 12; ++k)
        layout.Lines.push_back("  " + std::to_string(10.25 + 1.5 * k).substr(0, 5));
    layout.CountLine = 1;
    layout.CountWords[0] = 0;
    layout.CountWords[1] = 1;
    layout.FirstNode = 5;
    layout.LastNode = 16;
    // The blanks and the apostrophe check that the refusal names the file in full, even though
    // messages put a quote mark after the name.
    const fs::path file = dir / "damaged grid's copy.grd";
    const std::vector<std::string> wrong =
        srbgf_test::SweepTextGridBody(layout, "damaged grid's copy.grd", [&file](const std::string &text) {
            WriteFile(file, text);
            return srbgf_test::GridValues(ReadText(file));
        });
    EXPECT_TRUE(wrong.empty()) << testing::PrintToString(wrong);
    fs::remove_all(dir);
}

TEST(SRBGF_LegacyTextGrid, ANumberThatDoesNotReadWholeIsRefusedNamingItsLine) {
    const fs::path dir = ScratchFolder("textnumbers");
    struct Case {
        const char *Text;
        const char *Named; // what the refusal quotes, or nullptr where the file reads
        double Value;
    };
    // The refused tokens include ones that begin with a valid number, such as 60.5x and 1..2, and
    // two forms known from Fortran output, a D exponent and a field of asterisks. Their Value of 0
    // is never compared.
    const Case cases[] = {
        {"1.5e2", nullptr, 150},       {"+7", nullptr, 7},        {"-.5", nullptr, -0.5},
        {"60.5x", "\"60.5x\"", 0},     {"x", "\"x\"", 0},         {"1..2", "\"1..2\"", 0},
        {"1.0D+02", "\"1.0D+02\"", 0}, {"*****", "\"*****\"", 0},
    };
    for (const Case &c : cases) {
        WriteFile(dir / "g.grd",
                  std::string("/* SONDREL GRID SIZE\n1 2\n/* GRID VALUES\n7\n") + c.Text + "\n");
        try {
            const SRBGF_SectionTree tree = ReadText(dir / "g.grd");
            EXPECT_EQ(c.Named, nullptr) << c.Text;
            EXPECT_EQ(srbgf_test::GridValues(tree), (std::vector<double>{7, c.Value})) << c.Text;
        } catch (const KV_Exception &e) {
            const std::string said = S(e.GetDescription());
            // This has to be an ASSERT: going on would build a std::string from a null pointer
            // when a number that should read was refused.
            ASSERT_NE(c.Named, nullptr) << c.Text << ": " << said;
            EXPECT_NE(said.find(std::string(c.Named) + " in the grid values is not a number"),
                      std::string::npos)
                << said;
            EXPECT_NE(said.find("at line 5 of the file"), std::string::npos) << said;
            EXPECT_NE(said.find("g.grd"), std::string::npos) << said;
        }
    }
    fs::remove_all(dir);
}
