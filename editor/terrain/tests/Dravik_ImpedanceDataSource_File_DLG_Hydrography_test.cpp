/*
 * Checks the impedance source that reads water areas from a digital line graph file. The rules
 * that turn attribute codes into an impedance are tested alone first; the other tests use a
 * generated file of six squares, whose centres are worked out by loading the file directly and not
 * through the source. The site is moved to the middle of the row, so the squares lie around the
 * plane's origin and a small manual grid can run through them. An answer of -1 means no impedance,
 * and the built grid then takes its default.
 */
#include "Dravik_CaseCoordinates.h"
#include "Dravik_Chunk_Impedance.h"
#include "Dravik_Chunk_Site.h"
#include "Dravik_ImpedanceDataSourceList.h"
#include "Dravik_ImpedanceDataSource_File_DLG_Hydrography.h"
#include "Dravik_ImpedanceGrid.h"
#include "TerrainFileTestSupport.h"
#include "TerrainTestSupport.h"

#include "KV_Exception.h"
#include "KV_Registry.h"
#include "SondrelProgramText.h"

#include <gtest/gtest.h>

#include <filesystem>

namespace {

using DLGImp = Dravik_ImpedanceDataSourceImp_File_DLG_Hydrography;

// Sets the full length first and then fills by index; an empty list of codes gives an empty
// result, which the table below also tests.
KVGIS_MapDisplayScheme_DLGAttributeCodeList Codes(std::initializer_list<std::pair<int32_t, int32_t>> codes) {
    KVGIS_MapDisplayScheme_DLGAttributeCodeList list;
    list.SetLength(static_cast<int32_t>(codes.size()), {});
    int32_t k = 0;
    for (const auto &[major, minor] : codes)
        list[k++] = {major, minor};
    return list;
}

TEST(DLGHydrographySource, AttributeCodesGiveTheImpedanceOfTheFirstRuleThatApplies) {
    // Has to stay an aggregate: the array behind each initializer_list then lives as long as the
    // table. Passed through a constructor, it would be gone before the loop reads it.
    struct Case {
        std::initializer_list<std::pair<int32_t, int32_t>> Codes;
        double Impedance;
    };
    // The rules have an order, not the codes: {112, 111} gives 90000 although 112 alone gives 60,
    // and 111 also wins over 421. Code 610 turns 421 from 1000000 into 5000 but gives nothing by
    // itself. Codes whose major number is 20 are passed over, so {20, 111} beside {50, 417} leaves
    // 1000000.
    const Case cases[] = {
        {{{50, 421}}, 1000000},
        {{{50, 421}, {50, 610}}, 5000},
        {{{50, 614}, {50, 101}}, 5000},
        {{{50, 111}, {50, 421}}, 90000},
        {{{50, 112}}, 60},
        {{{50, 103}}, 90000},
        {{{50, 112}, {50, 111}}, 90000},
        {{{50, 102}}, -1},
        {{{20, 421}}, -1},
        {{{50, 610}}, -1},
        {{}, -1},
        {{{20, 111}, {50, 417}}, 1000000},
    };
    for (const Case &c : cases)
        EXPECT_DOUBLE_EQ(DLGImp::ComputeImpedanceFromAttributes(Codes(c.Codes)), c.Impedance)
            << c.Codes.size() << " codes, first " << (c.Codes.size() ? c.Codes.begin()->second : 0);
}

// The six squares of the generator, west to east, with the site at the middle of the row.
struct SixSquares {
    TerrainCaseScope Scope;
    std::filesystem::path File;
    std::vector<KV_Point<double>> Centres; // plane coordinates

    SixSquares() {
        File = Scope.GridFile(Dravik_TerrainFamily::Impedance).parent_path() / "six.dlg";
        // Fatal assertions cannot be used in a constructor, so failures are only recorded here and
        // each test asserts the number of centres before indexing them.
        EXPECT_TRUE(MakeTerrainFiles({"dlg", File.string()}));
        const KVGIS_DigitalLineGraphFileDatasetHandle handle = KVGIS_DigitalLineGraphFileDataset_GetHandle(
            KVGIS_DLGLoadOptions(KV_FileName(sondrel_test::ProgramPath(File).c_str()),
                                 KVGIS_Datum(static_cast<KVGIS_Datum_StandardType>(110))));
        const KVGIS_DigitalLineGraphFileDataset &d = handle.GetDataset();
        const KVGIS_CoordinateSystemTransformation toStorage =
            KVGIS_GetTransformation(d.GetCoordinateSystem(), Dravik_GetStoreageCoordinateSystem());
        std::vector<KV_Point<double>> storage;
        // Starts at 1, leaving out the first area; the six that remain are the squares.
        for (int32_t k = 1; k < d.GetAreaInfo().GetLength(); ++k) {
            const KV_Rectangle<double> box =
                d.GetAreaInfo()[k].GetBorderPolygon(d.GetLineInfo()).GetBoundingBox();
            storage.push_back(
                toStorage.Transform(KV_Point<double>(box.x + box.width / 2, box.y + box.height / 2)));
        }
        EXPECT_EQ(storage.size(), 6u);
        // Puts the reference point midway between the third and fourth centre. This has to happen
        // before the loop below, because plane coordinates are measured from the reference point
        // and would otherwise belong to the old site.
        if (storage.size() == 6)
            Dravik_GetSite(Scope.Case())
                ->SetReferencePointLocation(
                    {(storage[2].x + storage[3].x) / 2, (storage[2].y + storage[3].y) / 2});
        for (const KV_Point<double> &p : storage)
            Centres.push_back(Dravik_GetStoreageToPlaneTransformation(Scope.Case()).Transform(p));
    }

    // Each call gives a new source that has not loaded the file yet, so its area is empty until a
    // session has begun.
    Dravik_ImpedanceDataSource Source() const {
        auto *imp = new DLGImp;
        imp->SetFileName(KV_FileName(sondrel_test::ProgramPath(File).c_str()));
        return Dravik_ImpedanceDataSource(imp);
    }
};

TEST(DLGHydrographySource, AreasAnswerTheirImpedanceAndTheGridTakesTheDefaultElsewhere) {
    SixSquares six;
    ASSERT_EQ(six.Centres.size(), 6u);
    const Dravik_ImpedanceDataSource source = six.Source();
    source.BeginQueryImpedanceSession();
    // The last two squares are in the file, but their attributes give no impedance.
    const double expected[] = {1000000, 5000, 90000, 60, -1, -1};
    for (size_t k = 0; k < 6; ++k)
        EXPECT_DOUBLE_EQ(source.ComputeImpedance(six.Centres[k]), expected[k]) << k;
    EXPECT_DOUBLE_EQ(source.ComputeImpedance({six.Centres[0].x, six.Centres[0].y + 2000}), -1.0);
    source.EndQueryImpedanceSession();
    const KVCG_Polygon area = source.GetBoundingPolygonInStoreageCoords();
    EXPECT_TRUE(area.Contains(ToStorage(six.Centres[0])));
    // The area covers the whole file, so it also holds a square that answers -1.
    EXPECT_TRUE(area.Contains(ToStorage(six.Centres[5])));

    // A grid through the squares' centres.
    Dravik_Chunk_Impedance *impedance = Dravik_GetImpedance(six.Scope.Case());
    impedance->SetGridAreaMethod(Dravik_Chunk_Impedance::GridAreaMethod_Manual);
    impedance->SetGridArea_Manual_CenterLocation({0, 0});
    // Gives six columns at x = -2500, -1500 and so on up to 2500, one for each square, and three
    // rows, of which row 1 runs along y = 0.
    impedance->SetGridArea_Manual_Extent({5000, 2000});
    impedance->SetGridSpacing_Manual(1000);
    impedance->SetDefaultImpedance(Dravik_ImpedanceValue(650.0, "Loose Dirt"));
    Dravik_ImpedanceDataSourceList list;
    list.SetSources({source});
    impedance->SetImpedanceDataSourceList(list);
    Dravik_ImpedanceGrid_CreateGrid();
    const KVCG_RegularGridScalarField &flow =
        *Dravik_GetTerrainGridCache(Dravik_TerrainFamily::Impedance).ScalarField;
    ASSERT_EQ(flow.GetNI(), 6);
    // The same as the direct answers, with -1 replaced by the default of 650.
    const double built[] = {1000000, 5000, 90000, 60, 650, 650};
    for (int32_t i = 0; i < 6; ++i)
        EXPECT_DOUBLE_EQ(flow.GetPoint(i, 1), built[i]) << i;
}

TEST(DLGHydrographySource, MissingFileNamesItAndStoredKeysReadBack) {
    SixSquares six;
    auto *imp = new DLGImp;
    const std::filesystem::path absent = six.File.parent_path() / "absent.dlg";
    imp->SetFileName(KV_FileName(sondrel_test::ProgramPath(absent).c_str()));
    const Dravik_ImpedanceDataSource missing(imp);
    try {
        missing.BeginQueryImpedanceSession();
        ADD_FAILURE() << "absent file loaded";
    } catch (const KV_Exception &e) {
        EXPECT_EQ(std::string(e.GetName().GetCharPtr()), "Missing Digital Line Graph File");
        EXPECT_EQ(sondrel_test::SystemText(e.GetDescription().GetCharPtr()),
                  "Digital line graph file \"" + absent.string() + "\" does not exist.");
    }
    EXPECT_TRUE(missing.GetBoundingPolygonInStoreageCoords().IsEmpty());

    const Dravik_ImpedanceDataSource source = six.Source();
    // Loads the file so that there is an area to store; the source read back never opens a
    // session, yet must have one.
    source.BeginQueryImpedanceSession();
    source.EndQueryImpedanceSession();
    KV_RegistryFolder folder;
    Dravik_SetImpedanceDataSource(&folder, "S", source, &six.Scope.Case());
    const Dravik_ImpedanceDataSource back =
        Dravik_GetImpedanceDataSource(&folder, "S", Dravik_ImpedanceDataSource(), &six.Scope.Case());
    KV_Hasher a, b;
    a << source;
    b << back;
    EXPECT_EQ(a.GetHash(), b.GetHash());
    EXPECT_FALSE(back.GetBoundingPolygonInStoreageCoords().IsEmpty());

    KV_RegistryFolder bare;
    // Type 3 is this source. The file name and datum are not stored, so both must come from the
    // defaults.
    KV_SetInt32(bare.GetFolder("S"), "TypeId", 3);
    const Dravik_ImpedanceDataSource defaulted =
        Dravik_GetImpedanceDataSource(&bare, "S", Dravik_ImpedanceDataSource(), &six.Scope.Case());
    const auto *read = dynamic_cast<const DLGImp *>(defaulted.ROAccessImp());
    ASSERT_NE(read, nullptr);
    EXPECT_EQ(std::string(read->GetFileName().GetPathName().GetCharPtr()), "GroundImpedanceData");
    EXPECT_TRUE(read->GetDatum() == KVGIS_Datum(static_cast<KVGIS_Datum_StandardType>(110)));

    // The datum is part of the hash, so changing only it reloads the file.
    auto *other = static_cast<DLGImp *>(source.ROAccessImp()->Clone());
    other->SetDatum(KVGIS_Datum(KVGIS_Datum_WGS84));
    KV_Hasher c;
    c << Dravik_ImpedanceDataSource(other);
    EXPECT_NE(a.GetHash(), c.GetHash());
}

} // namespace
