/*
 * Writes GridFloat pairs, a .flt file of samples with a .hdr header, and checks the heights and
 * errors that the elevation source gives for them. A source is built on the file name, a query
 * session is begun, which is where the file errors are raised, heights are asked for at plane
 * positions, and the session is ended. Longitudes and latitudes pass through the current case's
 * transformation first. Expected heights come from a linear formula shared with the file
 * generator, and from GDAL where it can supply a value.
 */
#include "Dravik_CaseCoordinates.h"
#include "Dravik_ElevationDataSource_File_NED.h"
#include "TerrainFileTestSupport.h"
#include "TerrainTestSupport.h"

#include "KV_Exception.h"
#include "SondrelProgramText.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <limits>
#include <vector>

namespace {

// The generator's pair: sample (row r from the north, column c from the west).
double PairValue(int r, int c) {
    // The formula is linear in both directions, so interpolated and filled-in heights can be
    // worked out exactly: row 1, column 2 gives 50 + 1 + 0.25 = 51.25.
    return 50 + 0.5 * c + 0.25 * r;
}

// The program's text as the system's, to compare with paths and UTF-8 texts.
std::string Text(const KV_String &s) {
    return sondrel_test::SystemText(s.GetCharPtr());
}

// The file name is set while the implementation is still at hand; after that it belongs to the
// returned source and is not deleted here.
Dravik_ElevationDataSource Pair(const std::filesystem::path &file) {
    auto *imp = new Dravik_ElevationDataSourceImp_File_NED;
    imp->SetFileName(KV_FileName(sondrel_test::ProgramPath(file).c_str()));
    return Dravik_ElevationDataSource(imp);
}

// Longitude is x and latitude is y. The result depends on the current case, so it has to be
// computed while the case under test is current.
KV_Point<double> PlaneAt(double longitude, double latitude) {
    return Dravik_GetStoreageToPlaneTransformation(*Dravik_GetCurrentCase()).Transform({longitude, latitude});
}

// Test files go next to the scope's elevation grid file, so tests do not need a folder of their
// own.
std::filesystem::path Folder(const TerrainCaseScope &scope) {
    return scope.GridFile(Dravik_TerrainFamily::Elevation).parent_path();
}

// Binary mode keeps line ends as given, and the temporary stream is closed at the end of the
// statement, so the file is complete before a source reads it.
void WriteText(const std::filesystem::path &path, const std::string &text) {
    std::ofstream(path, std::ios::binary) << text;
}

// The error the source raises for the pair, or the empty string.
std::string LoadError(const std::filesystem::path &file) {
    // An exception from the beginning of the session skips its end. Name and description are
    // joined with a bar so that one search can check both.
    try {
        const Dravik_ElevationDataSource source = Pair(file);
        source.BeginQueryElevationSession();
        source.EndQueryElevationSession();
    } catch (const KV_Exception &e) {
        return Text(e.GetName()) + "|" + Text(e.GetDescription());
    }
    return std::string();
}

TEST(NEDSource, PairsAnswerEachSampleAtItsEdgeToEdgePositionAsGdalReadsIt) {
    TerrainCaseScope scope;
    struct Case {
        const char *Base;
        int NCols, NRows;
        double XLL, YLL, CellSize;
        const char *Order;
        const char *NoData;
    };
    // The rows vary the byte order, its letter case and the no-data value, with unequal column and
    // row counts so that swapped axes show.
    const Case cases[] = {{"little", 5, 4, -87.5, 35.25, 0.01, "LSBFIRST", "-5"},
                          {"big", 5, 4, -87.5, 35.25, 0.01, "MSBFIRST", "-5"},
                          {"nokey", 6, 3, 10.0, -1.0, 0.5, "lsbfirst", "none"}};
    for (const Case &c : cases) {
        const std::filesystem::path base = Folder(scope) / c.Base;
        // std::to_string writes six decimals, enough for the numbers above; a finer cell size
        // would reach the generator rounded.
        ASSERT_TRUE(MakeTerrainFiles({"gridfloat", base.string(), std::to_string(c.NCols),
                                      std::to_string(c.NRows), std::to_string(c.XLL), std::to_string(c.YLL),
                                      std::to_string(c.CellSize), c.Order, c.NoData}));
        const std::filesystem::path file = base.string() + ".flt";
        const Dravik_ElevationDataSource source = Pair(file);
        source.BeginQueryElevationSession();
        const double width = c.NCols * c.CellSize, height = c.NRows * c.CellSize;
        // The outermost samples lie on the edges of the rectangle, so there is one gap fewer than
        // there are samples. Five columns of 0.01 are 0.05 wide, and the spacing is 0.05 / 4 =
        // 0.0125, not 0.01.
        const double dx = width / (c.NCols - 1), dy = height / (c.NRows - 1);
        for (int r = 0; r < c.NRows; ++r)
            for (int col = 0; col < c.NCols; ++col) {
                // Row 0 is the northern edge, so the latitude falls as the row number rises.
                const double value =
                    source.ComputeElevation(PlaneAt(c.XLL + col * dx, c.YLL + height - r * dy));
                if (r == 1 && col == 1) {
                    // The missing sample takes a value from its neighbours.
                    EXPECT_NEAR(value, PairValue(r, col), 0.01) << c.Base;
                    // A height filled in from neighbours need not equal the number stored in the
                    // file, so GDAL is not asked about this sample.
                    continue;
                }
                EXPECT_NEAR(value, PairValue(r, col), 1e-4) << c.Base << " " << r << "," << col;
                double gdal = 0;
                // GDAL takes the column before the row. When no value can be had, the comparison
                // with the generator's formula above still stands.
                if (GdalPixelValue(file, col, r, gdal)) {
                    EXPECT_NEAR(value, gdal, 1e-4) << c.Base << " " << r << "," << col;
                }
            }
        // Halfway between two samples of the top row.
        EXPECT_NEAR(source.ComputeElevation(PlaneAt(c.XLL + 2.5 * dx, c.YLL + height)),
                    PairValue(0, 2) + 0.25, 1e-4);
        source.EndQueryElevationSession();
        // The header's rectangle, which is GDAL's extent.
        const KV_Rectangle<double> box = source.GetBoundingPolygonInStoreageCoords().GetBoundingBox();
        // The rectangle is columns and rows times the cell size: 0.05 by 0.04 degrees from -87.5,
        // 35.25 for the first row of the table.
        EXPECT_NEAR(box.x, c.XLL, 1e-9);
        EXPECT_NEAR(box.y, c.YLL, 1e-9);
        EXPECT_NEAR(box.width, width, 1e-9);
        EXPECT_NEAR(box.height, height, 1e-9);
    }
    // The skip comes after the loop, so the checks against the formula have already run and can
    // still fail the test.
    if (!GdalInstalled())
        GTEST_SKIP() << "gdallocationinfo is not installed: values checked against the generator only";
}

// Three columns and two rows of one degree cover 3 by 2 degrees. With samples one degree apart the
// last column would lie at 12; edge to edge it lies at 13, which the expected 51 tells apart.
TEST(NEDSource, ThreeColumnsOneDegreeApartSpanTheirSixDegreeRectangle) {
    TerrainCaseScope scope;
    const std::filesystem::path base = Folder(scope) / "wide";
    ASSERT_TRUE(MakeTerrainFiles({"gridfloat", base.string(), "3", "2", "10", "40", "1", "LSBFIRST", "-5"}));
    const Dravik_ElevationDataSource source = Pair(base.string() + ".flt");
    source.BeginQueryElevationSession();
    // Spacing 1.5, not the cell size: longitudes 10, 11.5 and 13 on the northern edge (row 0).
    for (int col = 0; col < 3; ++col)
        EXPECT_NEAR(source.ComputeElevation(PlaneAt(10 + 1.5 * col, 42)), PairValue(0, col), 1e-4) << col;
    source.EndQueryElevationSession();
}

TEST(NEDSource, HeaderAndFileErrorsNameTheFile) {
    TerrainCaseScope scope;
    const std::filesystem::path folder = Folder(scope);
    const std::string good = "ncols 3\nnrows 2\nxllcorner 10\nyllcorner 40\ncellsize 1\n";
    // An expected text with a bar covers the error's name as well. One without a bar marks an
    // error in the header, which must also name the header file.
    struct Case {
        const char *Name;
        std::string Header; // "-" leaves the header out
        std::string Expected;
    };
    // The row numbers count header lines from 1: cellsize is the fifth and xllcorner the third. A
    // single column leaves no gap to divide the width by. The two huge grids differ in cell size:
    // 2147483647 cells of 0.000001 reach over 2147 degrees and fail on position, while at 1e-8
    // they span about 21.5 degrees, stay on the globe and fail only on file length.
    const Case cases[] = {
        {"noheader", "-",
         "Missing Header File|The header file \"" + (folder / "noheader.hdr").string() +
             "\" does not exist.  National Elevation Dataset GridFloat files must be accompanied"},
        {"nocols", "nrows 2\nxllcorner 10\nyllcorner 40\ncellsize 1\n",
         "ncols parameter not specified in header file."},
        {"norows", "ncols 3\nxllcorner 10\nyllcorner 40\ncellsize 1\n",
         "nrows parameter not specified in header file."},
        {"noxll", "ncols 3\nnrows 2\nyllcorner 40\ncellsize 1\n",
         "xllcorner parameter not specified in header file."},
        {"noyll", "ncols 3\nnrows 2\nxllcorner 10\ncellsize 1\n",
         "yllcorner parameter not specified in header file."},
        {"nocell", "ncols 3\nnrows 2\nxllcorner 10\nyllcorner 40\n",
         "cellsize parameter not specified in header file."},
        {"tabs", "ncols\t3\nnrows\t2\nxllcorner\t10\nyllcorner\t40\ncellsize\t1\n",
         "ncols parameter not specified in header file."},
        {"big", good + "byteorder big\n",
         "Unexpected byte order big.  Expected either LSBFIRST or MSBFIRST."},
        {"zero", "ncols 3\nnrows 2\nxllcorner 10\nyllcorner 40\ncellsize 0\n", "row 5"},
        {"onecol", "ncols 1\nnrows 2\nxllcorner 10\nyllcorner 40\ncellsize 1\n", "out of range"},
        {"west", "ncols 3\nnrows 2\nxllcorner -181\nyllcorner 40\ncellsize 1\n", "row 3"},
        // So wide a grid reaches past any longitude before its length is looked at.
        {"huge", "ncols 2147483647\nnrows 2147483647\nxllcorner 10\nyllcorner 40\ncellsize 0.000001\n",
         "Terrain File Beyond Its Coordinate System|The terrain file \""},
        {"huge cells", "ncols 2147483647\nnrows 2147483647\nxllcorner 10\nyllcorner 40\ncellsize 1e-8\n",
         "Unexpected File Length|The National Elevation Dataset GridFloat file is corrupt.  It has an "
         "improper file "
         "length."},
        {"short", good, "Unexpected File Length|"},
    };
    for (const Case &c : cases) {
        const std::filesystem::path file = folder / (std::string(c.Name) + ".flt");
        // A grid of 3 by 2 four-byte samples takes 24 bytes; the short file has 23. The other
        // files have the right length for the good header, so their errors come from the header.
        WriteText(file, std::string(4 * 3 * 2 - (std::string(c.Name) == "short" ? 1 : 0), '\0'));
        if (c.Header != "-")
            WriteText(folder / (std::string(c.Name) + ".hdr"), c.Header);
        const std::string error = LoadError(file);
        EXPECT_NE(error.find(c.Expected), std::string::npos) << c.Name << ": " << error;
        // Header errors name the header file.
        if (c.Expected.find('|') == std::string::npos) {
            EXPECT_NE(error.find((folder / (std::string(c.Name) + ".hdr")).string()), std::string::npos)
                << c.Name << ": " << error;
        }
    }
    // Neither file of this pair exists, and the error must be about the elevation file, not about
    // the header.
    EXPECT_NE(LoadError(folder / "absent.flt")
                  .find("Missing Elevation File|Elevation file \"" + (folder / "absent.flt").string() +
                        "\" does not exist."),
              std::string::npos);
}

TEST(NEDSource, UpperCaseByteOrderAndKeysAreRead) {
    TerrainCaseScope scope;
    const std::filesystem::path base = Folder(scope) / "upper";
    ASSERT_TRUE(MakeTerrainFiles({"gridfloat", base.string(), "3", "2", "10", "40", "1", "MSBFIRST", "-5"}));
    // The generator's header is replaced and its samples are kept, so the new text must still
    // describe them: big-endian, three columns, two rows. The quotes round the byte order have to
    // be accepted too.
    WriteText(base.string() + ".hdr", "NCOLS 3\nNROWS 2\nXLLCORNER 10\nYLLCORNER 40\nCELLSIZE "
                                      "1\nNODATA_VALUE -5\nBYTEORDER \"MSBFIRST\"\n");
    const Dravik_ElevationDataSource source = Pair(base.string() + ".flt");
    source.BeginQueryElevationSession();
    // The south-eastern corner is the last sample, 51.25. Bytes taken in the wrong order would
    // give a quite different number.
    EXPECT_NEAR(source.ComputeElevation(PlaneAt(13, 40)), PairValue(1, 2), 1e-4);
    source.EndQueryElevationSession();
}

// A damaged file's samples that are no height (a NaN, an infinity) are filled in from their
// neighbours as its no-data samples are: the grid holds a finite height at every node.
TEST(NEDSource, SamplesThatAreNotFiniteAreFilledInAsNoData) {
    TerrainCaseScope scope;
    const std::filesystem::path base = Folder(scope) / "damaged";
    WriteText(base.string() + ".hdr",
              "ncols 4\nnrows 3\nxllcorner 10\nyllcorner 40\ncellsize 1\nnodata_value -9999\n");
    const float flat = 120.0f;
    for (const float damage :
         {std::numeric_limits<float>::quiet_NaN(), std::numeric_limits<float>::infinity(),
          -std::numeric_limits<float>::infinity()}) {
        std::vector<float> samples(12, flat);
        // With four columns, index 5 is row 1, column 1, and index 6 is its neighbour in column 2.
        // Filling either one must therefore not draw on the other.
        samples[5] = -9999.0f;
        samples[6] = damage;
        std::ofstream(base.string() + ".flt", std::ios::binary)
            .write(reinterpret_cast<const char *>(samples.data()), std::streamsize(samples.size() * 4));
        // The file is overwritten under the same name on each pass, so each pass builds its own
        // source.
        const Dravik_ElevationDataSource source = Pair(base.string() + ".flt");
        // Of the longitudes below, 11.9 lies between the two bad samples at 11.33 and 12.67, where
        // a NaN left in either would spoil the interpolated height.
        source.BeginQueryElevationSession();
        // Row 1 (the middle one), columns 1 and 2: spacing 4/3 across, 1.5 up.
        for (const double longitude : {10 + 4.0 / 3, 10 + 8.0 / 3, 11.9})
            EXPECT_NEAR(source.ComputeElevation(PlaneAt(longitude, 41.5)), flat, 1e-3)
                << damage << " " << longitude;
        source.EndQueryElevationSession();
    }
}

} // namespace
