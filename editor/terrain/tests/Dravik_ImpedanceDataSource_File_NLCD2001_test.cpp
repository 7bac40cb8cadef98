/*
 * Tests the data source that reads ground-cover rasters, a .bil file of cells with .prj and .hdr
 * files beside it, and turns their class codes into impedance values. Raster has a generator write
 * small files whose classes follow a known diagonal pattern. The tests wrap such a file with
 * Source, open a query session, move cell centres from the Albers projection to the case's plane
 * coordinates and compare each answer with the default lookup table. LoadError takes the same path
 * but hands back the exception's text, which is how the damaged files are judged. The tests of the
 * table, the registry storage and the angles need no raster.
 */
#include "DravikTestSupport.h"
#include "Dravik_CaseCoordinates.h"
#include "Dravik_ImpedanceDataSource_File_NLCD2001.h"
#include "TerrainFileTestSupport.h"
#include "TerrainTestSupport.h"

#include "KVGIS_ProjectionFamily.h"
#include "KV_Exception.h"
#include "KV_Registry.h"
#include "SondrelProgramText.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

namespace {

using NLCDImp = Dravik_ImpedanceDataSourceImp_File_NLCD2001;
using Code = NLCDImp::GroundCoverCodeStruct;

// The generator's classes: cell (row r from the north, column c) holds Classes[(r + c) % 6].
constexpr int Classes[] = {11, 41, 21, 0, 127, 90};

// The program's text as the system's, to compare with paths and UTF-8 texts.
std::string Text(const KV_String &s) {
    return sondrel_test::SystemText(s.GetCharPtr());
}

// Binary mode keeps the text byte for byte, which matters because the length of the cell file is
// itself under test. The stream is a temporary, so the file is flushed and closed before the
// function returns and can be read straight away.
void WriteText(const std::filesystem::path &path, const std::string &text) {
    std::ofstream(path, std::ios::binary) << text;
}

// Gives an empty string if the file cannot be opened.
std::string ReadText(const std::filesystem::path &path) {
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
}

// Central meridian -96, origin latitude 23, parallels 29.5 and 45.5, no offset, in metres. The
// tests work out where cells should lie from this system, independently of the source's own
// reading of the .prj file, so it has to agree with what the generator writes there.
KVGIS_CoordinateSystem ConusAlbers() {
    const KVGIS_CoordinateSystemOptions_AlbersConicalEqualArea options(
        {-96, 23}, 29.5, 45.5, {0, 0}, KVGIS_CoordinateSystem::GetMeterUnits());
    return KVGIS_CreateCoordinateSystem_AlbersConicalEqualArea(
        options, KVGIS_CoordinateSystemOptions_Global(KVGIS_Datum(KVGIS_Datum_WGS84)));
}

// Scope must stay declared above Folder: members are initialised in that order, and Folder is
// derived from a path that Scope supplies.
struct Raster {
    TerrainCaseScope Scope;
    std::filesystem::path Folder = Scope.GridFile(Dravik_TerrainFamily::Impedance).parent_path();

    // Writes a raster under the base name and returns the path of its .bil file; the .prj and .hdr
    // files share that base name. The centre of the upper-left cell is fixed at (1000015,
    // 1500015). The last argument is the cell size as text, or "noxdim" for a header without cell
    // sizes.
    std::filesystem::path Make(const std::string &name, int ncols, int nrows, const char *xdim) {
        const std::filesystem::path base = Folder / name;
        // EXPECT and not ASSERT, because ASSERT macros return without a value and cannot stand in
        // a function that returns one. After a failure the path is still returned, so later errors
        // in the same test may only be consequences.
        EXPECT_TRUE(MakeTerrainFiles({"nlcd", base.string(), std::to_string(ncols), std::to_string(nrows),
                                      "1000015", "1500015", xdim}));
        return base.string() + ".bil";
    }
};

// The returned handle takes over the new object, so nothing here deletes it.
Dravik_ImpedanceDataSource Source(const std::filesystem::path &file) {
    auto *made = new NLCDImp;
    made->SetFileName(KV_FileName(sondrel_test::ProgramPath(file).c_str()));
    return Dravik_ImpedanceDataSource(made);
}

// Builds the source and opens and closes one session, giving "name|description" of the exception,
// or an empty string if loading succeeds. The bar lets an expected text pin the end of the name
// and the start of the description together, as in "Missing Header File|The header file". Only
// KV_Exception is caught; another exception fails the calling test.
std::string LoadError(const std::filesystem::path &file) {
    try {
        const Dravik_ImpedanceDataSource source = Source(file);
        source.BeginQueryImpedanceSession();
        source.EndQueryImpedanceSession();
    } catch (const KV_Exception &e) {
        return Text(e.GetName()) + "|" + Text(e.GetDescription());
    }
    return std::string();
}

TEST(NLCD2001Source, DefaultTableLooksUpTheDistributedClasses) {
    const NLCDImp source;
    // ASSERT, since front and back may not be called on an empty vector.
    ASSERT_EQ(source.GetGroundCoverCodes().size(), 29u);
    EXPECT_EQ(source.GetGroundCoverCodes().front().CodeValue, 11);
    EXPECT_EQ(source.GetGroundCoverCodes().back().CodeValue, 99);
    const KV_Array<double> table = source.CreateGroundCoverCodeToImpedanceValueLookupTable();
    // One entry for each value an 8-bit cell can hold, so a cell's code can serve directly as the
    // index. An entry that no row sets holds -1.
    ASSERT_EQ(table.GetLength(), 256);
    const std::pair<int, double> expected[] = {{11, 1000000}, {41, 50},    {42, 50},    {43, 50},
                                               {52, 50},      {91, 90000}, {99, 90000}, {0, -1},
                                               {127, -1},     {255, -1},   {21, 225}};
    for (const auto &[code, value] : expected)
        EXPECT_DOUBLE_EQ(table[code], value) << code;

    // A later row with the same code wins; a stored code outside 0 to 255 is left out.
    NLCDImp edited;
    edited.SetGroundCoverCodes({Code(41, 50, "a"), Code(41, 300, "b"), Code(256, 7, "c"), Code(-1, 7, "d")});
    const KV_Array<double> t = edited.CreateGroundCoverCodeToImpedanceValueLookupTable();
    EXPECT_DOUBLE_EQ(t[41], 300);
    // Cut to one byte, 256 would become 0 and -1 would become 255. Those are the two entries
    // tested, so a code that wrapped round instead of being left out would show up here.
    EXPECT_DOUBLE_EQ(t[255], -1);
    EXPECT_DOUBLE_EQ(t[0], -1);
}

TEST(NLCD2001Source, CodesStoreAndReadBackAndAMissingSequenceGivesTheDefaults) {
    TerrainCaseScope scope;
    auto *imp = new NLCDImp;
    // The rows are not in code order and one description has a line break; both must survive
    // storage, since the checks below expect the row of code 41 first.
    imp->SetGroundCoverCodes({Code(41, 300, "Forest\nsecond line"), Code(11, 1000000, "Water")});
    const Dravik_ImpedanceDataSource source(imp);
    KV_RegistryFolder folder;
    Dravik_SetImpedanceDataSource(&folder, "S", source, &scope.Case());
    const Dravik_ImpedanceDataSource back =
        Dravik_GetImpedanceDataSource(&folder, "S", Dravik_ImpedanceDataSource(), &scope.Case());
    // The cast gives null if reading produced another kind of source, so it is checked before use.
    const auto *read = dynamic_cast<const NLCDImp *>(back.ROAccessImp());
    ASSERT_NE(read, nullptr);
    ASSERT_EQ(read->GetGroundCoverCodes().size(), 2u);
    EXPECT_EQ(Text(read->GetGroundCoverCodes()[0].CodeDescription), "Forest\nsecond line");
    EXPECT_DOUBLE_EQ(read->GetGroundCoverCodes()[0].ImpedanceValue, 300);
    KV_Hasher a, b;
    a << source;
    b << back;
    EXPECT_EQ(a.GetHash(), b.GetHash());

    // Only the type number is stored, without a sequence of codes, and the 29 default rows must
    // appear.
    KV_RegistryFolder bare;
    KV_SetInt32(bare.GetFolder("S"), "TypeId", 4);
    const Dravik_ImpedanceDataSource defaulted =
        Dravik_GetImpedanceDataSource(&bare, "S", Dravik_ImpedanceDataSource(), &scope.Case());
    EXPECT_EQ(dynamic_cast<const NLCDImp *>(defaulted.ROAccessImp())->GetGroundCoverCodes().size(), 29u);

    // A stored empty sequence is not a missing one: it must read back empty and not turn into the
    // 29 defaults. The pointer is merely reused here; the first object still belongs to the source
    // above.
    imp = new NLCDImp;
    imp->SetGroundCoverCodes({});
    KV_RegistryFolder empty;
    Dravik_SetImpedanceDataSource(&empty, "S", Dravik_ImpedanceDataSource(imp), &scope.Case());
    const Dravik_ImpedanceDataSource none =
        Dravik_GetImpedanceDataSource(&empty, "S", Dravik_ImpedanceDataSource(), &scope.Case());
    EXPECT_TRUE(dynamic_cast<const NLCDImp *>(none.ROAccessImp())->GetGroundCoverCodes().empty());

    // Only a description changed: another hash.
    auto *renamed = static_cast<NLCDImp *>(source.ROAccessImp()->Clone());
    // A copy of the rows, changed and then set back as a whole. The work is done on a clone, so
    // the source hashed into a keeps its old description.
    auto codes = renamed->GetGroundCoverCodes();
    codes[1].CodeDescription = "Lake";
    renamed->SetGroundCoverCodes(codes);
    KV_Hasher c;
    c << Dravik_ImpedanceDataSource(renamed);
    EXPECT_NE(a.GetHash(), c.GetHash());
}

TEST(NLCD2001Source, RasterCellsGiveTheirClassImpedanceAtCellCentresAsGdalReadsThem) {
    Raster raster;
    const std::filesystem::path file = raster.Make("conus", 7, 5, "30");
    const Dravik_ImpedanceDataSource source = Source(file);
    source.BeginQueryImpedanceSession();
    // ComputeImpedance takes plane coordinates of the case, not the raster's projected metres.
    const KVGIS_CoordinateSystemTransformation toPlane =
        KVGIS_GetTransformation(ConusAlbers(), Dravik_GetPlaneCoordinateSystem(raster.Scope.Case()));
    const KV_Array<double> table = NLCDImp().CreateGroundCoverCodeToImpedanceValueLookupTable();
    for (int r = 0; r < 5; ++r)
        for (int c = 0; c < 7; ++c) {
            // Cell centres: the upper-left one at (ULXMAP, ULYMAP), 30 m apart.
            const KV_Point<double> centre =
                toPlane.Transform(KV_Point<double>(1000015 + 30 * c, 1500015 - 30 * r));
            // Row 4, column 6 gives (4 + 6) % 6 = 4, class 127, for which the table holds -1. The
            // loop therefore covers cells without an impedance as well as those with one.
            const int code = Classes[(r + c) % 6];
            EXPECT_DOUBLE_EQ(source.ComputeImpedance(centre), table[code]) << r << "," << c;
            double gdal = 0;
            // GDAL takes the column before the row. Where it gives no value, only the comparison
            // with the generator's pattern counts.
            if (GdalPixelValue(file, c, r, gdal)) {
                EXPECT_EQ(static_cast<int>(gdal), code) << r << "," << c;
            }
        }
    source.EndQueryImpedanceSession();

    // The outline passes through the centres of the corner cells.
    const KVCG_Polygon outline = source.GetBoundingPolygonInStoreageCoords();
    const KVGIS_CoordinateSystemTransformation toStorage =
        KVGIS_GetTransformation(ConusAlbers(), Dravik_GetStoreageCoordinateSystem());
    // In the order the outline must have: south-west, south-east, north-east, north-west. Seven
    // columns put the last centre 6 * 30 = 180 m east of the first, and five rows put it 4 * 30 =
    // 120 m south.
    const KV_Point<double> corners[] = {{1000015, 1500015 - 120},
                                        {1000015 + 180, 1500015 - 120},
                                        {1000015 + 180, 1500015},
                                        {1000015, 1500015}};
    std::vector<KVCG_Point> points;
    KVCG_LineIterator it(outline);
    while (it.IsAnotherSegment()) {
        for (; it.IsAnotherPoint(); it.NextPoint())
            points.push_back(it.GetPoint());
        it.NextSegment();
    }
    // ASSERT keeps the indexing below in range. The loop compares the first four points, one for
    // each corner.
    ASSERT_EQ(points.size(), 5u);
    for (int k = 0; k < 4; ++k) {
        const KV_Point<double> expected = toStorage.Transform(corners[k]);
        EXPECT_NEAR(points[k].x, expected.x, 1e-6) << k;
        EXPECT_NEAR(points[k].y, expected.y, 1e-6) << k;
    }
    if (GdalInstalled()) {
        const ProgramResult info = RunProgram("/usr/bin/gdalinfo", {file.string()});
        EXPECT_NE(info.Output.find("EHdr"), std::string::npos);
        // GDAL reports the outer corner of the upper-left cell, not its centre: half a cell of 15
        // m west and north of (1000015, 1500015) is (1000000, 1500030).
        EXPECT_NE(info.Output.find("Origin = (1000000.000000000000000,1500030.000000000000000)"),
                  std::string::npos);
        // The closing quote and comma tie each number to the end of its parameter's name, so that
        // a value standing under another parameter does not match.
        for (const char *parameter : {"standard parallel\",29.5", "standard parallel\",45.5",
                                      "false origin\",23", "false origin\",-96"})
            EXPECT_NE(info.Output.find(parameter), std::string::npos) << parameter;
    } else {
        // GTEST_SKIP leaves the test at once, so it stands after all checks that can do without
        // the tool.
        GTEST_SKIP() << "gdalinfo is not installed: values checked against the generator only";
    }
}

TEST(NLCD2001Source, HeaderWithoutCellSizesTakesThirtyMetres) {
    Raster raster;
    // At 30 m the point (1000045, 1499985) is one cell east and one south of the first centre, and
    // (1 + 1) % 6 = 2 picks class 21 with impedance 225.
    const std::filesystem::path file = raster.Make("noxdim", 2, 2, "noxdim");
    const Dravik_ImpedanceDataSource source = Source(file);
    source.BeginQueryImpedanceSession();
    const KVGIS_CoordinateSystemTransformation toPlane =
        KVGIS_GetTransformation(ConusAlbers(), Dravik_GetPlaneCoordinateSystem(raster.Scope.Case()));
    // The south-east cell (row 1, column 1) holds class 21.
    EXPECT_DOUBLE_EQ(source.ComputeImpedance(toPlane.Transform(KV_Point<double>(1000045, 1499985))), 225);
    // The first centre comes from the header alone, so this holds for any cell size; the query
    // above is the one that depends on the 30 m.
    EXPECT_DOUBLE_EQ(source.ComputeImpedance(toPlane.Transform(KV_Point<double>(1000015, 1500015))), 1000000);
    source.EndQueryImpedanceSession();
}

TEST(NLCD2001Source, DamagedProjectionHeaderAndCellFilesAreRefusedNamingThem) {
    Raster raster;
    // Make writes all three files, so this line has to run before the two that read the header and
    // the cells.
    const std::string prj = ReadText(raster.Make("base", 3, 2, "30").replace_extension("prj"));
    const std::string hdr = ReadText(raster.Folder / "base.hdr");
    const std::string cells = ReadText(raster.Folder / "base.bil");
    // Replaces the first occurrence only. If the text is not found it comes back unchanged and the
    // case then loads a sound raster, so a case that reports an empty error may mean that the
    // generator's wording or spacing has changed.
    auto replaced = [](std::string text, const std::string &from, const std::string &to) {
        const size_t at = text.find(from);
        return at == std::string::npos ? text : text.replace(at, from.size(), to);
    };
    struct Case {
        const char *Name;
        // An empty string still writes a file: "emptyprj" expects a missing section, "noprj" a
        // missing file.
        std::string Prj, Hdr, Cells; // "-" leaves the file out
        std::string Expected;
    };
    // Each case departs from a good raster of 3 by 2 one-byte cells in one file only. The cell
    // file should have 6 bytes, so "long" has 7 and "short" 5. In "farsouth" the second row lies
    // 30 m below -1e9, hence the -1000000030 in the message. "opposite" sets the parallels to 29.5
    // and -29.5 degrees.
    const Case cases[] = {
        {"noprj", "-", hdr, cells, "Missing Projection File|The projection file \""},
        {"nohdr", prj, "-", cells, "Missing Header File|The header file \""},
        {"lambert", replaced(prj, "ALBERS", "Lambert"), hdr, cells,
         "The projection code \"Lambert\" is not recognized."},
        {"nad27", replaced(prj, "NAD83", "NAD27"), hdr, cells, "The datum code \"NAD27\" is not recognized."},
        {"clarke", replaced(prj, "GRS80", "CLARKE1866"), hdr, cells,
         "The spheroid code \"CLARKE1866\" is not recognized."},
        {"feet", replaced(prj, "METERS", "FEET"), hdr, cells, "The units code \"FEET\" is not recognized."},
        {"xshift", replaced(prj, "Xshift        0.0", "Xshift 1e-5"), hdr, cells,
         "A XShift value of zero was expected."},
        {"yshift", replaced(prj, "Yshift        0.0", "Yshift -1e-5"), hdr, cells,
         "A YShift value of zero was expected."},
        {"wkt", "PROJCS[\"Albers\",GEOGCS[\"NAD83\"]]\n", hdr, cells, "The Parameters section is missing."},
        {"emptyprj", "", hdr, cells, "The Parameters section is missing."},
        {"nbands", prj, replaced(hdr, "NBANDS         1", "NBANDS 3"), cells,
         "A value of 1 was expected for NBANDS."},
        {"nbits", prj, replaced(hdr, "NBITS          8", "NBITS 16"), cells,
         "A value of 8 was expected for NBITS."},
        {"nocols", prj, replaced(hdr, "NCOLS", "COLUMNS"), cells,
         "ncols parameter not specified in header file."},
        {"noulx", prj, replaced(hdr, "ULXMAP", "LEFT"), cells,
         "ulxmap parameter not specified in header file."},
        {"onecol", prj, replaced(hdr, "NCOLS          3", "NCOLS 1"), cells, "out of range"},
        {"long", prj, hdr, cells + "x",
         "Unexpected File Length|The National Land Cover Data (NLCD) 2001 .bil file is corrupt.  It has an "
         "improper file length."},
        {"short", prj, hdr, cells.substr(1), "Unexpected File Length|"},
        // A corner no place on the earth has, and parallels that make no cone: refused by name
        // before the projection's inverse is asked for them, where an iteration failed an assertion.
        {"farcorner", prj, replaced(hdr, "ULXMAP         1000015", "ULXMAP         100004515"), cells,
         "Terrain File Beyond Its Coordinate System|The terrain file \""},
        {"farsouth", prj, replaced(hdr, "ULYMAP         1500015", "ULYMAP         -1e9"), cells,
         "covers an area whose corner (1000015, -1000000030) lies beyond what its coordinate system"},
        {"opposite", replaced(prj, "  45 30  0.0", " -29 30  0.0"), hdr, cells,
         "Invalid Projection File|The standard parallels lie at the same distance north and south of the "
         "equator"},
    };
    for (const Case &c : cases) {
        // The names must be unique: a file that is left out is not deleted, so a repeated name
        // would find the one written by an earlier case.
        const std::filesystem::path base = raster.Folder / c.Name;
        WriteText(base.string() + ".bil", c.Cells);
        if (c.Prj != "-")
            WriteText(base.string() + ".prj", c.Prj);
        if (c.Hdr != "-")
            WriteText(base.string() + ".hdr", c.Hdr);
        const std::string error = LoadError(base.string() + ".bil");
        EXPECT_NE(error.find(c.Expected), std::string::npos) << c.Name << ": " << error;
    }
    // Header errors name the header file.
    for (const char *name : {"nbits", "farcorner"})
        EXPECT_NE(LoadError(raster.Folder / (std::string(name) + ".bil"))
                      .find((raster.Folder / (std::string(name) + ".hdr")).string()),
                  std::string::npos)
            << name;
    // Compared whole, unlike the cases above, so the name, the path and the closing words are all
    // fixed.
    EXPECT_EQ(LoadError(raster.Folder / "absent.bil"),
              "Missing National Land Cover Data (NLCD) 2001 .bil File|File \"" +
                  (raster.Folder / "absent.bil").string() + "\" does not exist.");
}

TEST(NLCD2001Source, AnglesTakeTheSignOfTheDegreesAsWritten) {
    struct Case {
        const char *Degrees;
        double Value, Minutes, Seconds, Expected;
    };
    // "-0" is the reason the text is passed beside the number: the value 0 has lost the sign, yet
    // 30 minutes must give -0.5. The last row is 45 + 30/60 + 36/3600 = 45.51.
    const Case cases[] = {{"29", 29, 30, 0, 29.5},
                          {"-96", -96, 0, 0, -96},
                          {"0", 0, 30, 0, 0.5},
                          {"-0", 0, 30, 0, -0.5},
                          {"45", 45, 30, 36, 45.51}};
    for (const Case &c : cases)
        EXPECT_NEAR(Dravik_NLCD2001_AngleFromDegreesMinutesSeconds(c.Degrees, c.Value, c.Minutes, c.Seconds),
                    c.Expected, 1e-12)
            << c.Degrees;
}

} // namespace
