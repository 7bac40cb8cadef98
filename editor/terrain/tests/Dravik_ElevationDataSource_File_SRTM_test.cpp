/*
 * Checks the elevation source for .hgt tiles, whose file name gives the south-western corner of a
 * one-degree cell and whose length must fit a square of two-byte samples. Generated tiles are
 * queried inside a session at positions converted through the current case, and the heights are
 * compared with a linear formula and, where available, with GDAL. Badly formed names, a missing
 * file and wrong lengths must make the beginning of the session fail. The last test needs no tile
 * on disk, as it only stores the source in a registry folder and reads it back.
 */
#include "Dravik_CaseCoordinates.h"
#include "Dravik_ElevationDataSource_File_SRTM.h"
#include "TerrainFileTestSupport.h"
#include "TerrainTestSupport.h"

#include "KV_Exception.h"
#include "KV_Registry.h"
#include "SondrelProgramText.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

namespace {

// The generator's tile: sample (row r from the north, column c from the west).
double TileValue(int r, int c) {
    // Columns add 3 and rows take off 2, so row 3, column 10 is 100 + 30 - 6 = 124, and a swap of
    // the two would be noticed.
    return 100 + 3 * c - 2 * r;
}

// The program's text as the system's, to compare with paths and UTF-8 texts.
std::string Text(const KV_String &s) {
    return sondrel_test::SystemText(s.GetCharPtr());
}

// Only the name is set here, and the file need not exist until a session begins. The returned
// source takes over the implementation.
Dravik_ElevationDataSource Tile(const std::filesystem::path &file) {
    auto *imp = new Dravik_ElevationDataSourceImp_File_SRTM;
    imp->SetFileName(KV_FileName(sondrel_test::ProgramPath(file).c_str()));
    return Dravik_ElevationDataSource(imp);
}

KV_Point<double> PlaneAt(double longitude, double latitude) {
    return Dravik_GetStoreageToPlaneTransformation(*Dravik_GetCurrentCase()).Transform({longitude, latitude});
}

std::filesystem::path Folder(const TerrainCaseScope &scope) {
    return scope.GridFile(Dravik_TerrainFamily::Elevation).parent_path();
}

TEST(SRTMSource, TilesCoverTheirCellAndAnswerEachSampleAsGdalReadsIt) {
    TerrainCaseScope scope;
    struct Case {
        const char *Name;
        int N;
        KV_Point<double> SouthWest;
    };
    // The names try upper and lower case, a southern latitude, which gives -1 for S01, an ending
    // after the coordinates, and both tile sizes.
    const Case cases[] = {{"N35W087.hgt", 1201, {-87, 35}},
                          {"n35w087.hgt", 1201, {-87, 35}},
                          {"S01E010.hgt", 1201, {10, -1}},
                          {"N33W107_v2.hgt", 1201, {-107, 33}},
                          {"N36W088.hgt", 3601, {-88, 36}}};
    for (const Case &c : cases) {
        const std::filesystem::path file = Folder(scope) / c.Name;
        ASSERT_TRUE(MakeTerrainFiles({"srtm", file.string(), std::to_string(c.N)}));
        const Dravik_ElevationDataSource source = Tile(file);
        source.BeginQueryElevationSession();
        // 1201 samples leave 1200 gaps across one degree, so both edges of the cell carry samples.
        const double step = 1.0 / (c.N - 1);
        // The name gives the southern edge while rows count from the north, hence the added
        // degree: N35 starts at latitude 36.
        const double north = c.SouthWest.y + 1, west = c.SouthWest.x;
        // Corners, an inner sample and the edges; the outermost samples lie on the cell's edges.
        const std::pair<int, int> samples[] = {{0, 0},  {0, c.N - 1},      {c.N - 1, 0}, {c.N - 1, c.N - 1},
                                               {3, 10}, {c.N / 2, c.N / 3}};
        for (const auto &[r, col] : samples) {
            const double value = source.ComputeElevation(PlaneAt(west + col * step, north - r * step));
            EXPECT_NEAR(value, TileValue(r, col), 1e-3) << c.Name << " " << r << "," << col;
            double gdal = 0;
            if (GdalPixelValue(file, col, r, gdal)) {
                EXPECT_NEAR(value, gdal, 1e-3) << c.Name << " " << r << "," << col;
            }
        }
        // Between samples the plane is interpolated; the missing sample (5, 7) is filled from its
        // neighbours.
        EXPECT_NEAR(source.ComputeElevation(PlaneAt(west + 10.5 * step, north - 3.5 * step)),
                    TileValue(3, 10) + 1.5 - 1.0, 1e-3);
        // The gap is filled to 111, which is midway between its neighbours 108 and 114 in the same
        // row. The tolerance is wider than for stored samples.
        EXPECT_NEAR(source.ComputeElevation(PlaneAt(west + 7 * step, north - 5 * step)), TileValue(5, 7),
                    1e-2);
        source.EndQueryElevationSession();

        // The box is one degree square for both tile sizes and must still be available after the
        // session has ended.
        const KV_Rectangle<double> box = source.GetBoundingPolygonInStoreageCoords().GetBoundingBox();
        EXPECT_NEAR(box.x, c.SouthWest.x, 1e-9) << c.Name;
        EXPECT_NEAR(box.y, c.SouthWest.y, 1e-9) << c.Name;
        EXPECT_NEAR(box.width, 1.0, 1e-9) << c.Name;
        EXPECT_NEAR(box.height, 1.0, 1e-9) << c.Name;
        // The first two names differ only in case and are the same file on some systems. Removing
        // each tile also frees the large one, about 26 MB.
        std::filesystem::remove(file);
    }
    if (!GdalInstalled())
        GTEST_SKIP() << "gdallocationinfo is not installed: values checked against the generator only";
}

TEST(SRTMSource, NamesOutsideTheConventionAreRefusedQuotingTheNameAsWritten) {
    TerrainCaseScope scope;
    // The names lack a hemisphere letter, the longitude or the digits, or have a wrong letter in
    // one of the two places.
    for (const char *name : {"33W107", "N33", "NW107", "N33W", "x33W107", "n33X107"}) {
        const std::filesystem::path file = Folder(scope) / (std::string(name) + ".hgt");
        // The file has to exist so that a missing file is not the error. Its single byte is no
        // valid length either, so the name must be judged first.
        std::ofstream(file, std::ios::binary) << "x";
        try {
            Tile(file).BeginQueryElevationSession();
            ADD_FAILURE() << name << " accepted";
        } catch (const KV_Exception &e) {
            EXPECT_EQ(Text(e.GetName()), "Improper File Name");
            // Searching backwards from position 0 can match only at the very start, so this tests
            // how the text begins. The name is quoted without its extension but in its own letter
            // case.
            EXPECT_EQ(Text(e.GetDescription())
                          .rfind(std::string("The file name \"") + name + "\" does not follow", 0),
                      0u)
                << Text(e.GetDescription());
        }
    }
}

TEST(SRTMSource, MissingFileAndWrongLengthsAreRefusedWithoutAField) {
    TerrainCaseScope scope;
    // The name follows the convention, so the only thing wrong is that the file is not there.
    const std::filesystem::path absent = Folder(scope) / "N10E010.hgt";
    try {
        Tile(absent).BeginQueryElevationSession();
        ADD_FAILURE() << "absent tile loaded";
    } catch (const KV_Exception &e) {
        EXPECT_EQ(Text(e.GetName()), "Missing Elevation File");
        EXPECT_EQ(Text(e.GetDescription()), "Elevation file \"" + absent.string() + "\" does not exist.");
    }
    ASSERT_TRUE(MakeTerrainFiles({"srtm", absent.string(), "1201"}));
    // A proper tile has 1201 x 1201 x 2 = 2884802 bytes. The first two lengths are one sample
    // short and one too long, the last is an empty file.
    for (std::uintmax_t length : {std::uintmax_t(2884800), std::uintmax_t(2884804), std::uintmax_t(0)}) {
        std::filesystem::resize_file(absent, length);
        const Dravik_ElevationDataSource source = Tile(absent);
        try {
            source.BeginQueryElevationSession();
            ADD_FAILURE() << length << " bytes loaded";
        } catch (const KV_Exception &e) {
            EXPECT_EQ(Text(e.GetName()), "Unexpected File Length");
            EXPECT_EQ(
                Text(e.GetDescription()),
                "The Shuttle Radar Topography Mission file is corrupt.  It has an improper file length.");
        }
        // A refused load must leave no area behind, even though the name alone would tell which
        // cell the tile covers.
        EXPECT_TRUE(source.GetBoundingPolygonInStoreageCoords().IsEmpty());
    }
}

TEST(SRTMSource, StoresTheFileBaseKeysAndNamesItself) {
    TerrainCaseScope scope;
    // The description shows the bare file name, while the full path must survive the round trip
    // below.
    const Dravik_ElevationDataSource source = Tile("/data/tiles/N35W087.hgt");
    EXPECT_EQ(Text(source.GetDescription()), "Shuttle Radar Topography Mission File \"N35W087.hgt\"");
    KV_RegistryFolder folder;
    Dravik_SetElevationDataSource(&folder, "S", source, &scope.Case());
    EXPECT_EQ(KV_GetInt32(folder.GetFolder("S"), "TypeId", 0), 3);
    const Dravik_ElevationDataSource back =
        Dravik_GetElevationDataSource(&folder, "S", Dravik_ElevationDataSource(), &scope.Case());
    // The cast gives null if the type id led to another kind of source, so the assertion has to
    // come before the pointer is used.
    const auto *imp = dynamic_cast<const Dravik_ElevationDataSourceImp_File_SRTM *>(back.ROAccessImp());
    ASSERT_NE(imp, nullptr);
    EXPECT_EQ(Text(imp->GetFileName().GetPathName()), "/data/tiles/N35W087.hgt");
    KV_RegistryFolder bare;
    // With a type id and nothing else stored, the source is still created and its file name falls
    // back to a default.
    KV_SetInt32(bare.GetFolder("S"), "TypeId", 3);
    const Dravik_ElevationDataSource read =
        Dravik_GetElevationDataSource(&bare, "S", Dravik_ElevationDataSource(), &scope.Case());
    const auto *defaulted = dynamic_cast<const Dravik_ElevationDataSourceImp_File_SRTM *>(read.ROAccessImp());
    ASSERT_NE(defaulted, nullptr);
    EXPECT_EQ(Text(defaulted->GetFileName().GetPathName()), "ElevationData");
}

} // namespace
