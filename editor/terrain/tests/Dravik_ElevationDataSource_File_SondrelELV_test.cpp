/*
 * Checks the elevation and impedance sources that read Sondrel grid files, mostly by a round trip:
 * a small grid is built in the scope's case, its file is read back through a source, and the
 * answers are compared with the formula the grid was built from. Other tests change the written
 * bytes first, to cover units, a lacking position, damage and absence, or read grids shipped as
 * examples. A source loads its file when a query session begins and keeps the area of that load
 * after the session ends, which is why sessions are opened even where no value is asked for.
 */
#include "Dravik_Case_IO.h"
#include "Dravik_Chunk_Elevation.h"
#include "Dravik_Chunk_Grid.h"
#include "Dravik_Chunk_Impedance.h"
#include "Dravik_Chunk_Site.h"
#include "Dravik_ElevationDataSourceList.h"
#include "Dravik_ElevationDataSource_File_SondrelELV.h"
#include "Dravik_ElevationGrid.h"
#include "Dravik_ImpedanceDataSourceList.h"
#include "Dravik_ImpedanceDataSource_File_SondrelIMP.h"
#include "Dravik_ImpedanceGrid.h"
#include "Dravik_Subsystem_SaveAndLoad.h"
#include "TerrainTestSupport.h"

#include "Dravik_CaseCoordinates.h"
#include "KVGIS_CoordinateSystem.h"
#include "KV_Exception.h"
#include "KV_Registry.h"
#include "KV_SeekableStreamSource.h"
#include "KV_UnitFactors.h"
#include "SRBGF_SectionTreeUtil.h"
#include "SRBGF_SectionTreeUtil_AreaOfInterest.h"
#include "SRBGF_SectionTreeUtil_GridScalarField.h"
#include "SRBGF_Section_GRID.h"
#include "SRBGF_StreamReader_SRBGF1p1Format.h"
#include "SondrelProgramText.h"

#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>
#include <fstream>

namespace {

constexpr Dravik_TerrainFamily Elevation = Dravik_TerrainFamily::Elevation;
constexpr Dravik_TerrainFamily Impedance = Dravik_TerrainFamily::Impedance;

// Binary mode keeps each byte as stored, so the fixed offsets used below also hold on Windows,
// where text mode would shorten CR LF pairs. A file that cannot be opened gives an empty string,
// not an error.
std::string ReadBytes(const std::filesystem::path &path) {
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
}

// The stream is a temporary, so it is flushed and closed at the end of the statement and a source
// can open the finished file on the next line. An existing file is replaced, which the loops that
// reuse one name depend on.
void WriteBytes(const std::filesystem::path &path, const std::string &bytes) {
    std::ofstream(path, std::ios::binary) << bytes;
}

// Turns a system path into the program's own text encoding before it becomes a file name; Text
// below goes the other way for comparisons.
KV_FileName Name(const std::filesystem::path &path) {
    return KV_FileName(sondrel_test::ProgramPath(path).c_str());
}

// A 3 x 3 grid with nodes 1000 m apart around the reference point: elevation 10 + x / 100 from
// a manual plane, impedance 300 west of x = -500 and the default 650 elsewhere.
void BuildGrids(Dravik_Case &aCase) {
    Dravik_Chunk_Elevation *elevation = Dravik_GetElevation(aCase);
    elevation->SetGridAreaMethod(Dravik_Chunk_Elevation::GridAreaMethod_Manual);
    elevation->SetGridArea_Manual_CenterLocation({0, 0});
    elevation->SetGridArea_Manual_Extent({2000, 2000});
    // An extent of 2000 at a spacing of 1000 makes two intervals, so nodes stand at -1000, 0 and
    // 1000 on each axis. The impedance grid below gets the same layout.
    elevation->SetGridSpacing_Manual(1000);
    Dravik_Chunk_Impedance *impedance = Dravik_GetImpedance(aCase);
    impedance->SetGridAreaMethod(Dravik_Chunk_Impedance::GridAreaMethod_Manual);
    impedance->SetGridArea_Manual_CenterLocation({0, 0});
    impedance->SetGridArea_Manual_Extent({2000, 2000});
    impedance->SetGridSpacing_Manual(1000);
    // At the corners this gives z(-5000) = -40 and z(5000) = 60. The corners lie far outside the
    // grid, so each node falls within the plane: 0 m at x = -1000, 10 m at 0 and 20 m at 1000.
    auto z = [](double x) { return static_cast<float>(10 + x / 100); };
    Dravik_ElevationDataSourceList elevations;
    elevations.SetSources({ManualElevation({{{-5000, -5000}, z(-5000)},
                                            {{5000, -5000}, z(5000)},
                                            {{5000, 5000}, z(5000)},
                                            {{-5000, 5000}, z(-5000)}})});
    elevation->SetElevationDataSourceList(elevations);
    impedance->SetDefaultImpedance(Dravik_ImpedanceValue(650.0, "Loose Dirt"));
    Dravik_ImpedanceDataSourceList impedances;
    // The polygon ends at x = -500, between two node columns, so the nodes at -1000 take 300 and
    // those at 0 and 1000 keep the default. No node lies on its edge.
    impedances.SetSources(
        {ManualImpedance({{{-5000, -5000}, {-500, -5000}, {-500, 5000}, {-5000, 5000}}}, 300.0)});
    impedance->SetImpedanceDataSourceList(impedances);
    // Neither call takes a case: they work on the one the test's TerrainCaseScope set up, so aCase
    // has to be that scope's case. All settings must be in place by now, since the grid files the
    // tests read come out of these calls.
    Dravik_ElevationGrid_CreateGrid();
    Dravik_ImpedanceGrid_CreateGrid();
}

// Makes a source of either family for one file without reading it; a wrong name shows up only when
// a session begins. The implementation is handed to the source and must not be deleted here.
template <Dravik_TerrainFamily F> Dravik_TerrainDataSource<F> GridSource(const KV_FileName &file) {
    auto *imp = new Dravik_TerrainDataSourceImp_File_SuiteGrid<F>;
    imp->SetFileName(file);
    return Dravik_TerrainDataSource<F>(imp);
}

// The program's text as the system's, to compare with paths and UTF-8 texts.
std::string Text(const KV_String &s) {
    return sondrel_test::SystemText(s.GetCharPtr());
}

TEST(SuiteGridSource, GridsTheEditorWroteGiveTheirNodeValuesAndArea) {
    TerrainCaseScope scope;
    BuildGrids(scope.Case());
    const Dravik_ElevationDataSource elevation = GridSource<Elevation>(Name(scope.GridFile(Elevation)));
    const Dravik_ImpedanceDataSource impedance = GridSource<Impedance>(Name(scope.GridFile(Impedance)));

    // Values may be asked for only between this begin and the matching end; the area checked
    // further down outlives the session.
    elevation.BeginQueryElevationSession();
    impedance.BeginQueryImpedanceSession();
    // The file's feet come back as the metres built.
    EXPECT_NEAR(elevation.ComputeElevation({-1000, 0}), 0.0, 1e-3);
    EXPECT_NEAR(elevation.ComputeElevation({1000, 1000}), 20.0, 1e-3);
    // Between nodes the elevation is interpolated; the impedance is the lower node's, never a mean.
    EXPECT_NEAR(elevation.ComputeElevation({-500, 0}), 5.0, 1e-3);
    EXPECT_DOUBLE_EQ(impedance.ComputeImpedance({-1000, 0}), 300.0);
    EXPECT_DOUBLE_EQ(impedance.ComputeImpedance({0, 0}), 650.0);
    // Halfway between the node at -1000 with 300 and the node at 0 with 650. Averaging would give
    // 475, a ground type that exists nowhere in the grid.
    EXPECT_DOUBLE_EQ(impedance.ComputeImpedance({-500, 0}), 300.0);
    elevation.EndQueryElevationSession();
    impedance.EndQueryImpedanceSession();

    // The area in storage coordinates spans the nodes.
    const KVCG_Polygon area = elevation.GetBoundingPolygonInStoreageCoords();
    ASSERT_FALSE(area.IsEmpty());
    // The probes stay 100 m inside and 200 m outside the outer nodes at 1000 m, so rounding in the
    // change of coordinates cannot decide the result.
    EXPECT_TRUE(area.Contains(ToStorage({-900, -900})));
    EXPECT_TRUE(area.Contains(ToStorage({900, 900})));
    EXPECT_FALSE(area.Contains(ToStorage({1200, 0})));
    EXPECT_FALSE(impedance.GetBoundingPolygonInStoreageCoords().IsEmpty());
}

TEST(SuiteGridSource, FileWithoutLongitudeLatitudeStandsAtTheDefaultReferencePoint) {
    TerrainCaseScope scope;
    BuildGrids(scope.Case());
    // The editor writes the reference point's longitude and latitude as a 16-byte record at 208.
    std::string bytes = ReadBytes(scope.GridFile(Elevation));
    // Guards the erase below: were the layout of the written file to change, 16 bytes of something
    // else would be cut and the test would fail for a misleading reason.
    ASSERT_EQ(bytes.substr(208, 4), "LRLR");
    bytes.erase(208, 16);
    const std::filesystem::path stripped = scope.GridFile(Elevation).parent_path() / "stripped.elv";
    WriteBytes(stripped, bytes);
    // The first point equals the default a source gets when its stored key is missing, so a source
    // that ignored the setting could still pass with it. The second, in the other hemispheres,
    // rules that out.
    for (KV_Point<double> reference : {KV_Point<double>(-90.0, 40.0), KV_Point<double>(10.0, -20.0)}) {
        auto *imp = new Dravik_ElevationDataSourceImp_File_SondrelELV;
        imp->SetFileName(Name(stripped));
        imp->SetDefaultReferencePointLocation(reference);
        const Dravik_ElevationDataSource source(imp);
        // Opened only for the load, which places the grid and fills the area.
        source.BeginQueryElevationSession();
        source.EndQueryElevationSession();
        const KVCG_Polygon area = source.GetBoundingPolygonInStoreageCoords();
        ASSERT_FALSE(area.IsEmpty());
        const KV_Rectangle<double> box = area.GetBoundingBox();
        // The grid was built around {0, 0}, so the middle of its area must be the reference point.
        // Storage coordinates are degrees of longitude and latitude here, which makes 0.01 roughly
        // a kilometre.
        EXPECT_NEAR(box.x + box.width / 2, reference.x, 0.01) << reference.x;
        EXPECT_NEAR(box.y + box.height / 2, reference.y, 0.01) << reference.y;
    }
}

TEST(SuiteGridSource, GunneryExampleGridLoadsWithTheFilesValuesInMetres) {
    TerrainCaseScope scope;
    const std::filesystem::path file =
        std::filesystem::path(SONDREL_SOURCE_DIR) / "examples/gunnery/range.elv";
    // The file's own grid, read as stored.
    KV_SeekableStreamSource stream = KV_CreateFileStreamSource(Name(file), 0);
    SRBGF_SectionTree tree;
    SRBGF_ReadFromSRBGF1p1FormatStream(stream, tree, SRBGF_ReadFromSRBGF1p1FormatStream_LoadOptions());
    const SRBGF_Section_GRID *grid = SRBGF_SectionTreeUtil_FindSection_GRID(tree);
    ASSERT_NE(grid, nullptr);
    const SRBGF_GridScalarFieldHandle stored = SRBGF_SectionTreeUtil_GetGridScalarField(tree);
    // Stored nodes are in the file's own Cartesian system, while a source is asked in the case's
    // plane coordinates. Without this step the queries would miss the nodes whenever the two
    // origins differ.
    const KVGIS_CoordinateSystemTransformation toPlane =
        KVGIS_GetTransformation(SRBGF_SectionTreeUtil_GetStandardCartesianCoordinateSystem(tree),
                                Dravik_GetPlaneCoordinateSystem(scope.Case()));

    const Dravik_ElevationDataSource source = GridSource<Elevation>(Name(file));
    source.BeginQueryElevationSession();
    // Counts the nodes visited, because a loop over an empty iterator would pass without comparing
    // anything. The total must be NI * NJ.
    int checked = 0;
    for (auto it = stored->GetPointIterator(); it.IsValid(); it.Increment()) {
        const KVCG_DiscretePointScalarField::PointType node = it.Value();
        // The file says METR: its heights are metres as they stand.
        EXPECT_NEAR(source.ComputeElevation(toPlane.Transform(node.Location)), node.Z, 1e-3);
        ++checked;
    }
    source.EndQueryElevationSession();
    EXPECT_EQ(checked, grid->NI * grid->NJ);
    EXPECT_FALSE(source.GetBoundingPolygonInStoreageCoords().IsEmpty());
}

// The grid the editor wrote in feet, rewritten in metres: every length (spacing, reference point,
// heights) divided by the feet per metre. Both describe one ground and give one elevation.
TEST(SuiteGridSource, HeightsInAMetricGridAreReadInItsUnit) {
    TerrainCaseScope scope;
    BuildGrids(scope.Case());
    const std::string bytes = GridFileBytesInMetres(ReadBytes(scope.GridFile(Elevation)));
    const std::filesystem::path metric = scope.GridFile(Elevation).parent_path() / "metric.elv";
    WriteBytes(metric, bytes);
    const Dravik_ElevationDataSource feet = GridSource<Elevation>(Name(scope.GridFile(Elevation)));
    const Dravik_ElevationDataSource metres = GridSource<Elevation>(Name(metric));
    feet.BeginQueryElevationSession();
    metres.BeginQueryElevationSession();
    // Points on nodes and between them, with differing y. The ground slopes along x only, so y
    // must not matter: {700, -900} gives 17 m and {-500, 250} gives 5 m.
    for (KV_Point<double> p : {KV_Point<double>(-1000, 0), KV_Point<double>(1000, 1000),
                               KV_Point<double>(-500, 250), KV_Point<double>(700, -900)}) {
        EXPECT_NEAR(metres.ComputeElevation(p), feet.ComputeElevation(p), 1e-3) << p.x << ", " << p.y;
        // Comparing the two files alone would not notice an error they share, so the result is
        // also held against the plane they were built from. Metres taken for feet would turn 20
        // into about 6.1.
        EXPECT_NEAR(metres.ComputeElevation(p), 10 + p.x / 100, 1e-3) << p.x << ", " << p.y;
    }
    feet.EndQueryElevationSession();
    metres.EndQueryElevationSession();
}

TEST(SuiteGridSource, UnreadableFilesGiveTheirTitleAndTextWithTheAbsolutePath) {
    TerrainCaseScope scope;
    BuildGrids(scope.Case());
    const std::filesystem::path folder = scope.GridFile(Elevation).parent_path();
    // A grid file cut just after its header records: a 1.x file without its grid.
    std::string header = ReadBytes(scope.GridFile(Elevation));
    // Joins the first 128 bytes to the last 8, so the file begins and ends as the editor wrote it
    // and only the middle, with the grid, is gone. The same bytes serve for both families: the
    // expected wording follows from the kind of source that reads them.
    WriteBytes(folder / "nogrid.elv", header.substr(0, 128) + header.substr(header.size() - 8));
    WriteBytes(folder / "nogrid.imp", header.substr(0, 128) + header.substr(header.size() - 8));
    WriteBytes(folder / "text.elv", "elevation 100\n");
    WriteBytes(folder / "text.imp", "impedance 100\n");
    // One failing file and the message it must give. The full description is Before + absolute
    // path + After, so each row carries the quotes around the path. The two absent files are
    // deliberately not written above.
    struct Case {
        Dravik_TerrainFamily Family;
        const char *File;
        const char *Title;
        const char *Before;
        const char *After;
    };
    const Case cases[] = {
        {Elevation, "absent.elv", "Missing ELV File", "Elevation file \"", "\" does not exist."},
        {Impedance, "absent.imp", "Missing IMP File", "Ground impedance file \"", "\" does not exist."},
        {Elevation, "text.elv", "Corrupt ELV File", "The elevation file \"",
         "\" is corrupt, and cannot be read."},
        {Impedance, "text.imp", "Corrupt IMP File", "The ground impedance file \"",
         "\" is corrupt, and cannot be read."},
        {Elevation, "nogrid.elv", "Corrupt ELV File", "The elevation file \"",
         "\" is corrupt; the grid section is missing."},
        {Impedance, "nogrid.imp", "Corrupt IMP File", "The ground impedance file \"",
         "\" is corrupt; the grid section is missing."},
    };
    for (const Case &c : cases) {
        const std::string path = (folder / c.File).string();
        try {
            // The begin is expected to throw, so no end follows it; the temporary source is
            // destroyed as the exception leaves the statement.
            if (c.Family == Elevation)
                GridSource<Elevation>(Name(folder / c.File)).BeginQueryElevationSession();
            else
                GridSource<Impedance>(Name(folder / c.File)).BeginQueryImpedanceSession();
            // Reached only when nothing was thrown. It records a failure without leaving the test,
            // so the remaining files are still tried.
            ADD_FAILURE() << c.File << " loaded";
        } catch (const KV_Exception &e) {
            EXPECT_EQ(Text(e.GetName()), c.Title) << c.File;
            EXPECT_EQ(Text(e.GetDescription()), c.Before + path + c.After);
        }
    }
}

// A reference point X or Y (the XRYR record) beyond any place on the globe reached the assertion
// "D0 != 0.0" while the grid was placed: the file is refused as corrupt, naming it and the record.
TEST(SuiteGridSource, AReferencePointBeyondTheGlobeIsRefusedNamingTheFileAndTheRecord) {
    TerrainCaseScope scope;
    BuildGrids(scope.Case());
    const std::string bytes = ReadBytes(scope.GridFile(Elevation));
    // The record is looked up by its tag, and the offsets in the table count from the tag's first
    // byte: one coordinate at 8, the other at 12.
    const size_t record = bytes.find("XRYR");
    ASSERT_NE(record, std::string::npos);
    const std::filesystem::path folder = scope.GridFile(Elevation).parent_path();
    // Both coordinates are covered, with both signs. 3.4e38 lies just under the largest finite
    // float, so these are numbers and not infinities; 1e12 is far off the globe too, yet small
    // enough for ordinary arithmetic to go on with it.
    const struct {
        size_t Offset;
        float Value;
    } cases[] = {{8, -3.4e38f}, {12, 3.4e38f}, {8, 1e12f}};
    for (const auto &c : cases) {
        SCOPED_TRACE(c.Value);
        std::string damaged = bytes;
        // Overwrites four bytes in place, so the file keeps its length and all other records their
        // offsets. Each round starts from a new copy, hence one damaged value at a time.
        std::memcpy(damaged.data() + record + c.Offset, &c.Value, sizeof c.Value);
        WriteBytes(folder / "far.elv", damaged);
        try {
            GridSource<Elevation>(Name(folder / "far.elv")).BeginQueryElevationSession();
            ADD_FAILURE() << "loaded";
        } catch (const KV_Exception &e) {
            EXPECT_EQ(Text(e.GetName()), "Corrupt ELV File");
            const std::string text = Text(e.GetDescription());
            // With a start position of 0, rfind can match only at the beginning, so a result of 0
            // means the text starts with this prefix; otherwise it is npos.
            EXPECT_EQ(
                text.rfind("The elevation file \"" + (folder / "far.elv").string() + "\" is corrupt: ", 0),
                0u)
                << text;
            // Named by its record where the grid reader took it, or by the grid's reference point
            // where the grid reader refused it already.
            EXPECT_TRUE(text.find("(XRYR)") != std::string::npos ||
                        text.find("The CART section holds") != std::string::npos)
                << text;
        }
    }
}

TEST(SuiteGridSource, FailedLoadEmptiesTheCachedAreaAndTheNextSessionStartsAfresh) {
    TerrainCaseScope scope;
    BuildGrids(scope.Case());
    const Dravik_ElevationDataSource source = GridSource<Elevation>(Name(scope.GridFile(Elevation)));
    source.BeginQueryElevationSession();
    source.EndQueryElevationSession();
    ASSERT_FALSE(source.GetBoundingPolygonInStoreageCoords().IsEmpty());
    // Kept in memory because the file is removed next and has to come back unchanged for the last
    // session.
    const std::string bytes = ReadBytes(scope.GridFile(Elevation));
    std::filesystem::remove(scope.GridFile(Elevation));
    EXPECT_THROW(source.BeginQueryElevationSession(), KV_Exception);
    // An area left from the earlier load would claim ground that the source can no longer answer
    // for.
    EXPECT_TRUE(source.GetBoundingPolygonInStoreageCoords().IsEmpty());
    WriteBytes(scope.GridFile(Elevation), bytes);
    // The same source object recovers: the failed begin needed no end, and the file is read again.
    source.BeginQueryElevationSession();
    EXPECT_NEAR(source.ComputeElevation({1000, 0}), 20.0, 1e-3);
    source.EndQueryElevationSession();
}

TEST(SuiteGridSource, RelativeNameIsReadFromTheCaseFolderAndDescribedWithoutIt) {
    TerrainCaseScope scope;
    BuildGrids(scope.Case());
    // The current case name is shared by the whole program. It is remembered here and put back at
    // the end, or later tests would resolve relative names against this folder.
    const KV_FileName previous = Dravik_Subsystem_SaveAndLoad_GetCurrentCaseFileName();
    const std::filesystem::path folder = scope.GridFile(Elevation).parent_path();
    // Only the folder part matters for resolving names; no site.dravik is written by this test.
    Dravik_Subsystem_SaveAndLoad_SetCurrentCaseFileNameWithoutLock(Name(folder / "site.dravik"));
    const Dravik_ElevationDataSource source = GridSource<Elevation>(KV_FileName("base.elv"));
    // Checked before any session: the description quotes the name as given, without the folder it
    // will be looked up in.
    EXPECT_EQ(Text(source.GetDescription()), "Sondrel ELV File \"base.elv\"");
    source.BeginQueryElevationSession();
    EXPECT_NEAR(source.ComputeElevation({0, 0}), 10.0, 1e-3);
    source.EndQueryElevationSession();

    // A new source names "Data" with the kind's extension in the case's folder.
    Dravik_ImpedanceDataSource fresh = GridSource<Impedance>(KV_FileName("x"));
    fresh.SetUserOptionsToDefault();
    const auto *imp =
        dynamic_cast<const Dravik_ImpedanceDataSourceImp_File_SondrelIMP *>(fresh.ROAccessImp());
    ASSERT_NE(imp, nullptr);
    EXPECT_EQ(Text(imp->GetFileName().GetPathName()), (folder / "Data.imp").string());
    EXPECT_EQ(imp->GetDefaultReferencePointLocation(),
              Dravik_GetSite(scope.Case())->GetReferencePointLocation());
    Dravik_Subsystem_SaveAndLoad_SetCurrentCaseFileNameWithoutLock(previous);
}

TEST(SuiteGridSource, KeysStoreAndReadBackWithDefaultsForMissingOnes) {
    TerrainCaseScope scope;
    BuildGrids(scope.Case());
    auto *imp = new Dravik_ElevationDataSourceImp_File_SondrelELV;
    imp->SetFileName(Name(scope.GridFile(Elevation)));
    imp->SetDefaultReferencePointLocation({-80.5, 35.25});
    const Dravik_ElevationDataSource source(imp);
    source.BeginQueryElevationSession();
    source.EndQueryElevationSession();

    KV_RegistryFolder folder;
    Dravik_SetElevationDataSource(&folder, "S", source, &scope.Case());
    const Dravik_ElevationDataSource back =
        Dravik_GetElevationDataSource(&folder, "S", Dravik_ElevationDataSource(), &scope.Case());
    // The fallback passed to the read is an empty source, so the type shows that the stored one
    // was really found.
    EXPECT_EQ(back.GetTypeId(), 2);
    KV_Hasher a, b;
    a << source;
    b << back;
    // Equal hashes stand for equal file name and reference point. The cached area is not hashed,
    // so it is compared separately below; the source read back has opened no session, which means
    // its area came from the folder.
    EXPECT_EQ(a.GetHash(), b.GetHash());
    const KVCG_Polygon stored = back.GetBoundingPolygonInStoreageCoords();
    EXPECT_EQ(stored.GetBoundingBox(), source.GetBoundingPolygonInStoreageCoords().GetBoundingBox());

    KV_RegistryFolder bare;
    // Only the type is stored, so all other values read next must be defaults. Number 2 selects
    // the grid file source among the impedance sources as it does among the elevation sources.
    KV_SetInt32(bare.GetFolder("S"), "TypeId", 2);
    const Dravik_ImpedanceDataSource defaulted =
        Dravik_GetImpedanceDataSource(&bare, "S", Dravik_ImpedanceDataSource(), &scope.Case());
    const auto *read =
        dynamic_cast<const Dravik_ImpedanceDataSourceImp_File_SondrelIMP *>(defaulted.ROAccessImp());
    ASSERT_NE(read, nullptr);
    EXPECT_EQ(Text(read->GetFileName().GetPathName()), "GroundImpedanceData");
    EXPECT_EQ(read->GetDefaultReferencePointLocation(), KV_Point<double>(-90.0, 40.0));
    EXPECT_TRUE(defaulted.GetBoundingPolygonInStoreageCoords().IsEmpty());

    // The reference point is part of the hash; the cached area is not.
    auto *moved = static_cast<Dravik_ElevationDataSourceImp_File_SondrelELV *>(source.ROAccessImp()->Clone());
    moved->SetDefaultReferencePointLocation({-80.5, 35.5});
    KV_Hasher c;
    c << Dravik_ElevationDataSource(moved);
    EXPECT_NE(a.GetHash(), c.GetHash());
}

// The terrain shipped beside the sample case, named as a user names it there: it lies at the field
// (the plain at 250 ft by the reference point, the ridge top north-east of the runway's far end)
// and covers the whole receiver grid, so the elevation grid over the noise grid comes from it alone.
TEST(SuiteGridSource, TerrainShippedBesideTheSampleCaseCoversItsReceiverGrid) {
    TerrainCaseScope scope;
    const std::filesystem::path folder =
        std::string(SONDREL_SUITE_DIR) + "/cases/Sample Case - Kestrel Field";
    Dravik_Case sample;
    Dravik_LoadCase(Name(folder / "Kestrel Field.dravik"), sample);
    // The grid calls use the scope's case, so the loaded sample is copied into it instead of being
    // used directly.
    scope.Case().Copy(sample);
    const KV_FileName previous = Dravik_Subsystem_SaveAndLoad_GetCurrentCaseFileName();
    Dravik_Subsystem_SaveAndLoad_SetCurrentCaseFileNameWithoutLock(Name(folder / "Kestrel Field.dravik"));
    const double foot = 0.3048;

    const Dravik_ElevationDataSource source = GridSource<Elevation>(KV_FileName("Kestrel Field Terrain.elv"));
    source.BeginQueryElevationSession();
    // Heights are given in feet and compared in metres: 250 ft is 76.2 m here, the ridge top's 488
    // ft is 148.74 m, and the 366 ft to the south-west are 111.56 m.
    EXPECT_NEAR(source.ComputeElevation({0, 0}), 250 * foot, 1.0);
    EXPECT_NEAR(source.ComputeElevation({18000 * foot, 9000 * foot}), (250 + 18 + 220) * foot, 1.0);
    EXPECT_NEAR(source.ComputeElevation({-6000 * foot, -12000 * foot}), (250 - 24 + 140) * foot, 1.0);
    source.EndQueryElevationSession();

    const Dravik_Chunk_Grid *grid = Dravik_GetGrid(scope.Case());
    const KV_Point<double> centre = grid->GetCenterLocation();
    // A row of n points spans n - 1 intervals. With 21 points 100 m apart, for example, it is 2000
    // m long and half of that is 1000.
    const KV_Point<double> half((grid->GetNumPoints().x - 1) * grid->GetSpacing().x / 2,
                                (grid->GetNumPoints().y - 1) * grid->GetSpacing().y / 2);
    const KVCG_Polygon area = source.GetBoundingPolygonInStoreageCoords();
    // The signs pick the four corners, and the factor 1.1 pushes each one a tenth beyond the
    // receiver grid, so the terrain must reach past the edge and not just touch it.
    for (const KV_Point<double> corner :
         {KV_Point<double>(-1, -1), KV_Point<double>(1, -1), KV_Point<double>(1, 1), KV_Point<double>(-1, 1)})
        EXPECT_TRUE(area.Contains(
            ToStorage({centre.x + corner.x * half.x * 1.1, centre.y + corner.y * half.y * 1.1})))
            << corner.x << " " << corner.y;

    Dravik_Chunk_Elevation *elevation = Dravik_GetElevation(scope.Case());
    elevation->SetGridAreaMethod(Dravik_Chunk_Elevation::GridAreaMethod_SameAsNoiseGrid);
    elevation->SetGridSpacing_Manual(500 * foot);
    Dravik_ElevationDataSourceList sources;
    sources.SetSources({source});
    elevation->SetElevationDataSourceList(sources);
    Dravik_ElevationGrid_CreateGrid();
    // Every node from the file: none at the reference point's elevation by default only.
    EXPECT_GT(Dravik_ElevationGrid_GetMinValue(), 200 * foot);
    // The tolerance is wider than for the direct query above, because nodes 500 ft apart need not
    // fall exactly on the ridge top.
    EXPECT_NEAR(Dravik_ElevationGrid_GetMaxValue(), (250 + 18 + 220) * foot, 2.0);
    Dravik_Subsystem_SaveAndLoad_SetCurrentCaseFileNameWithoutLock(previous);
}

} // namespace
