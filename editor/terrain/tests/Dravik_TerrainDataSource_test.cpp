/*
 * Tests the handles through which elevation and impedance sources are shared, copied, hashed and
 * stored, and the areas and values of the manually entered kinds. A handle refers to a counted
 * implementation that is split off when one holder asks to change it. The storage tests write a
 * source or a list into a registry folder in memory, read it back with the matching function and
 * compare hashes, types or the folder's text. Points are entered in plane coordinates while
 * bounding polygons are in storage coordinates, so test points go through ToStorage before a
 * polygon is asked about them.
 */
#include "DravikTestSupport.h"
#include "Dravik_ElevationDataSourceList.h"
#include "Dravik_ImpedanceDataSourceList.h"
#include "TerrainTestSupport.h"

#include "KV_Registry.h"

#include <gtest/gtest.h>

namespace {

// Starts a new hasher on each call, so two results can be compared directly.
KV_UID Hash(const Dravik_ElevationDataSource &source) {
    KV_Hasher h;
    h << source;
    return h.GetHash();
}

// Null if the source is of another kind. Read access leaves the sharing as it is, so the pointer
// is the handle's own object and must not be used after the handle is gone.
const Dravik_ElevationDataSourceImp_Manual *Manual(const Dravik_ElevationDataSource &source) {
    return dynamic_cast<const Dravik_ElevationDataSourceImp_Manual *>(source.ROAccessImp());
}

TEST(TerrainDataSource, CopiesShareUntilOneIsChanged) {
    TerrainCaseScope scope;
    Dravik_ElevationDataSource a = ManualElevation({{{0, 0}, 1.0f}});
    Dravik_ElevationDataSource b = a;
    EXPECT_EQ(a.ROAccessImp(), b.ROAccessImp());
    EXPECT_EQ(a.ROAccessImp()->GetReferenceCount(), 2);
    // Assigning a handle to itself must neither drop a share nor add one, so the count stays at 2.
    b = b; // harmless
    EXPECT_EQ(a.ROAccessImp()->GetReferenceCount(), 2);
    // Asking for write access while two handles share the object gives b its own copy first. The
    // new name therefore reaches b alone, and the count seen through a falls from 2 to 1.
    static_cast<Dravik_ElevationDataSourceImp_Manual *>(b.RWAccessImp())->SetName("Ridge");
    EXPECT_NE(a.ROAccessImp(), b.ROAccessImp());
    EXPECT_EQ(a.GetDescription(), "Manual Elevation Data Points");
    EXPECT_EQ(b.GetDescription(), "Ridge");
    EXPECT_EQ(a.ROAccessImp()->GetReferenceCount(), 1);
}

TEST(TerrainDataSource, NullSourceCoversNothingAndIsStoredAsItsTypeIdAlone) {
    Dravik_ElevationDataSource null;
    EXPECT_EQ(null.GetDescription(), "Do Nothing");
    EXPECT_TRUE(null.GetBoundingPolygonInStoreageCoords().IsEmpty());
    KV_Hasher expected;
    // The hash of a null source is that of exactly two 32-bit zeros; feeding more, fewer or wider
    // values would change it.
    expected << int32_t(0) << int32_t(0);
    EXPECT_EQ(Hash(null), expected.GetHash());
    EXPECT_EQ(null.GetSelectedItemMapName(3), "ElevationDataSource~3");
    EXPECT_EQ(Dravik_ImpedanceDataSource().GetSelectedItemMapName(3), "ImpedanceDataSource~3");
    EXPECT_DOUBLE_EQ(Dravik_ImpedanceDataSource().ComputeImpedance({0, 0}), -1.0);

    KV_RegistryFolder folder;
    Dravik_SetElevationDataSource(&folder, "S", null, nullptr);
    // GetFolderIfExists, because GetFolder would create the folder and hide that nothing was
    // stored.
    const KV_RegistryFolder *stored = folder.GetFolderIfExists("S");
    ASSERT_NE(stored, nullptr);
    EXPECT_EQ(stored->GetNumItems(), 1);
    // The fallback of -1 tells a missing number from a stored 0.
    EXPECT_EQ(KV_GetInt32(stored, "TypeId", -1), 0);
}

TEST(TerrainDataSource, TypeNamesFollowTheTablesOfBothFamilies) {
    EXPECT_EQ(ElevationDataSoureTypeIdToName(1), "Manually-entered Elevation Data Points");
    EXPECT_EQ(ElevationDataSoureTypeIdToName(4), "National Elevation Dataset GridFloat File");
    EXPECT_EQ(ImpedanceDataSoureTypeIdToName(1), "Manually-entered Ground Impedance Data Points");
    EXPECT_EQ(ImpedanceDataSoureTypeIdToName(5), "Calculate from Elevation Grid");
    // While this object lives, a failed assertion throws instead of taking its usual action, so
    // the bad number can be tested. 5 is a valid type for impedance but not for elevation.
    AssertActionScope throwing(KV_BadAssertAction_ThrowException);
    EXPECT_ANY_THROW(ElevationDataSoureTypeIdToName(5));
}

TEST(TerrainDataSource, ReadingGivesDefaultNullOrKeptSources) {
    // The default holds a manual source without points, so it can be told from the null source
    // that a folder without a type gives.
    const Dravik_ElevationDataSource defaultSource = ManualElevation({});
    KV_RegistryFolder folder;
    // Absent: a share of the default.
    EXPECT_EQ(Dravik_GetElevationDataSource(&folder, "S", defaultSource, nullptr).ROAccessImp(),
              defaultSource.ROAccessImp());
    // No "TypeId": a null source.
    folder.GetFolder("S");
    EXPECT_EQ(Dravik_GetElevationDataSource(&folder, "S", defaultSource, nullptr).GetTypeId(), 0);
    // A number outside the table, or a kind not built here, behaves as the null source and writes
    // its folder back unchanged, without ending the program.
    for (int32_t typeId : {9, 77, -2}) {
        KV_RegistryFolder stored;
        KV_SetInt32(stored.GetFolder("S"), "TypeId", typeId);
        KV_SetString(stored.GetFolder("S"), "FileName", "tile.flt");
        const Dravik_ElevationDataSource kept =
            Dravik_GetElevationDataSource(&stored, "S", defaultSource, nullptr);
        EXPECT_TRUE(kept.GetBoundingPolygonInStoreageCoords().IsEmpty());
        KV_RegistryFolder back;
        Dravik_SetElevationDataSource(&back, "S", kept, nullptr);
        // The whole text is compared, so the file name must survive too, although the source that
        // was read makes no use of it.
        EXPECT_EQ(back.WriteToString(), stored.WriteToString()) << typeId;
    }
}

// The centroid of the three points is (900/3, 900/3) = (300, 300), and the mean of their
// elevations is (10 + 40 + 70) / 3 = 40.
TEST(ManualElevationSource, ThreePointsCoverTheirTriangleWithTheMeanAtItsCentroid) {
    TerrainCaseScope scope;
    const Dravik_ElevationDataSource triangle =
        ManualElevation({{{0, 0}, 10.0f}, {{900, 0}, 40.0f}, {{0, 900}, 70.0f}});
    const KVCG_Polygon area = triangle.GetBoundingPolygonInStoreageCoords();
    // The long side runs along x + y = 900: (100, 100) lies inside with a sum of 200, (600, 600)
    // outside with 1200.
    EXPECT_TRUE(area.Contains(ToStorage({100, 100})));
    EXPECT_FALSE(area.Contains(ToStorage({600, 600})));
    triangle.BeginQueryElevationSession();
    EXPECT_NEAR(triangle.ComputeElevation({300, 300}), 40.0, 1e-6);
    triangle.EndQueryElevationSession();
    // Fewer than three points enclose no area, so the polygon must be empty rather than a point or
    // a line.
    for (size_t n : {0u, 1u, 2u}) {
        std::vector<std::pair<KV_Point<double>, float>> points = {{{0, 0}, 1.0f}, {{900, 0}, 1.0f}};
        points.resize(n);
        EXPECT_TRUE(ManualElevation(points).GetBoundingPolygonInStoreageCoords().IsEmpty()) << n;
    }
}

TEST(ManualImpedanceSource, InnerRingIsAHoleAndPointsBeforeTheFirstFlagFormARing) {
    TerrainCaseScope scope;
    const Dravik_ImpedanceDataSource rings = ManualImpedance(
        {{{0, 0}, {1000, 0}, {1000, 1000}, {0, 1000}}, {{400, 400}, {600, 400}, {600, 600}, {400, 600}}},
        80.0);
    const KVCG_Polygon area = rings.GetBoundingPolygonInStoreageCoords();
    EXPECT_TRUE(area.Contains(ToStorage({100, 100})));
    EXPECT_FALSE(area.Contains(ToStorage({500, 500})));
    // The hole cuts the polygon, not the value: a query at its centre still gives the impedance of
    // the source.
    EXPECT_DOUBLE_EQ(rings.ComputeImpedance({500, 500}), 80.0);

    // Built by hand because each point's flag has to be false here, so that no point starts a
    // ring.
    auto *imp = new Dravik_ImpedanceDataSourceImp_Manual;
    std::vector<Dravik_Impedance_ManualPoint> points;
    for (KV_Point<double> p : {KV_Point<double>(0, 0), KV_Point<double>(1000, 0), KV_Point<double>(0, 1000)})
        points.push_back({ToStorage(p), false});
    imp->SetPointTable(points);
    EXPECT_TRUE(
        Dravik_ImpedanceDataSource(imp).GetBoundingPolygonInStoreageCoords().Contains(ToStorage({100, 100})));
}

TEST(ManualSources, PointTablesHaveTheirRecordSizesAndTheSelectionNeverEntersTheHash) {
    TerrainCaseScope scope;
    const Dravik_ElevationDataSource elevation =
        ManualElevation({{{0, 0}, 1.5f}, {{900, 0}, 2.5f}, {{0, 900}, 3.5f}});
    const Dravik_ImpedanceDataSource impedance = ManualImpedance({{{0, 0}, {900, 0}, {0, 900}}}, 50.0);
    KV_RegistryFolder folder;
    Dravik_SetElevationDataSource(&folder, "E", elevation, nullptr);
    Dravik_SetImpedanceDataSource(&folder, "I", impedance, nullptr);
    // Gives the length in bytes of a stored point table, or -1 if the item is missing or not
    // binary.
    auto size = [&](const char *key) {
        const auto *item =
            dynamic_cast<const KV_BinaryDataRegistryItem *>(folder.GetFolder(key)->FindItem("PointTable"));
        return item ? item->GetData().GetLength() : -1;
    };
    // A 4-byte count, then 20 bytes a point for two doubles and a float: 4 + 3 * 20 = 64. An
    // impedance point has a 1-byte flag in place of the float: 4 + 3 * 17 = 55. Other sizes would
    // mean that the stored layout has changed and that tables already stored no longer fit it.
    EXPECT_EQ(size("E"), 64);
    EXPECT_EQ(size("I"), 55);

    const KV_UID before = Hash(elevation);
    // The selection can be set through a const pointer, without write access, so choosing a point
    // splits no shared source. It shows in the map name below but not in the hash.
    Manual(elevation)->SetSelectedPointIndex(2);
    EXPECT_EQ(Hash(elevation), before);
    EXPECT_EQ(elevation.GetSelectedItemMapName(0), "ManualElevationDataSource~0~Point~2");

    const Dravik_ElevationDataSource back =
        Dravik_GetElevationDataSource(&folder, "E", Dravik_ElevationDataSource(), nullptr);
    EXPECT_EQ(Hash(back), before);
    ASSERT_EQ(Manual(back)->GetPointTable().size(), 3u);
    EXPECT_FLOAT_EQ(Manual(back)->GetPointTable()[2].Elevation, 3.5f);
    EXPECT_EQ(Manual(back)->GetSelectedPointIndex(), 0);
}

TEST(ManualSources, DamagedPointTableIsAClearErrorNamingTheChunk) {
    TerrainCaseScope scope;
    KV_RegistryFolder folder;
    Dravik_SetElevationDataSource(&folder, "E", ManualElevation({{{0, 0}, 1.0f}, {{9, 0}, 1.0f}}), nullptr);
    // This is the item inside the folder, not a copy, so what is written to it is what the read
    // below meets.
    auto *item = dynamic_cast<KV_BinaryDataRegistryItem *>(folder.GetFolder("E")->FindItem("PointTable"));
    ASSERT_NE(item, nullptr);
    // A count far beyond the bytes that follow it.
    KV_BinaryStreamFormatter f = item->OpenForWriting();
    // At 20 bytes a point this count would need 2,000,000,000 bytes, while a single double of 8
    // bytes is written after it.
    f.PutInt32(100000000);
    f.PutDouble(1.0);
    try {
        Dravik_GetElevationDataSource(&folder, "E", Dravik_ElevationDataSource(), nullptr);
        // Reached only if the damaged table was read without an exception.
        ADD_FAILURE();
    } catch (const KV_Exception &e) {
        EXPECT_NE(std::string(e.GetDescription().GetCharPtr()).find("Elevation chunk"), std::string::npos);
    }
}

TEST(TerrainDataSourceList, StoredListReadsBackWithOrderKindsAndHash) {
    TerrainCaseScope scope;
    Dravik_ImpedanceDataSourceList list;
    // The null source in the middle must keep its place, and the different values 10 and 20 show
    // whether the order is kept.
    list.SetSources({ManualImpedance({{{0, 0}, {9, 0}, {0, 9}}}, 10.0), Dravik_ImpedanceDataSource(),
                     ManualImpedance({{{0, 0}, {7, 0}, {0, 7}}}, 20.0)});
    KV_RegistryFolder folder;
    Dravik_SetImpedanceDataSourceList(&folder, "ImpedanceDataSourceList", list, nullptr);
    const Dravik_ImpedanceDataSourceList back = Dravik_GetImpedanceDataSourceList(
        &folder, "ImpedanceDataSourceList", Dravik_ImpedanceDataSourceList(), nullptr);
    ASSERT_EQ(back.GetNumSources(), 3);
    EXPECT_EQ(back.GetSources()[1].GetTypeId(), 0);
    EXPECT_DOUBLE_EQ(back.GetSources()[2].ComputeImpedance({0, 0}), 20.0);
    KV_Hasher a, b;
    a << list;
    b << back;
    EXPECT_EQ(a.GetHash(), b.GetHash());

    // A missing list folder gives the default; a folder without its sequence an empty list.
    Dravik_ImpedanceDataSourceList defaultList;
    // One entry, so that the default can be told from an empty list.
    defaultList.AddSource(Dravik_ImpedanceDataSource());
    KV_RegistryFolder empty;
    EXPECT_EQ(Dravik_GetImpedanceDataSourceList(&empty, "L", defaultList, nullptr).GetNumSources(), 1);
    // GetFolder creates the folder, so the same call now finds it without a sequence and must give
    // 0 sources instead of the default's 1.
    empty.GetFolder("L");
    EXPECT_EQ(Dravik_GetImpedanceDataSourceList(&empty, "L", defaultList, nullptr).GetNumSources(), 0);
}

} // namespace
