// The elevation and impedance chunks: defaults, the grid area behind their home views, kept
// data sources written back unchanged and in order, the ground-cover library, and stored numbers
// outside the tables.

#include "DravikTestSupport.h"
#include "Dravik_ChunkFieldChecks.h"
#include "Dravik_ChunkFieldKinds.h"
#include "Dravik_Chunk_Elevation.h"
#include "Dravik_Chunk_Grid.h"
#include "Dravik_Chunk_Impedance.h"
#include "Dravik_ElevationDataSourceList.h"
#include "Dravik_ElevationDataSource_Manual.h"
#include "Dravik_ElevationGrid.h"
#include "Dravik_ImpedanceDataSourceList.h"
#include "Dravik_ImpedanceDataSource_Manual.h"
#include "Dravik_Message.h"
#include "Dravik_Model.h"

#include "KV_Registry.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

namespace {
// A source of a file kind as its own storage form would hold it: a type id and a file name.
KV_RegistryFolder Source(int32_t kind, const char *file) {
    // Folders built here carry the three things the list test depends on: a type id, a file name
    // and a nested folder, so losing any of them in a save and load would change the written text.
    KV_RegistryFolder f;
    KV_SetInt32(&f, "TypeId", kind);
    KV_SetString(&f, "FileName", file);
    // The nested value differs by kind, 1.5 for kind 3 and 1.0 for kind 2, so contents swapped
    // between two sources would show as well.
    KV_SetDouble(f.GetFolder("Options"), "Scale", 0.5 * kind);
    return f;
}

// The x and y expected here are the corner with the lowest coordinates, not the centre, so callers
// subtract half the extent from the centre. The EXPECT checks let the test go on after a mismatch,
// and all four numbers are reported.
void ExpectBox(const Dravik_BBox &box, double x, double y, double w, double h) {
    EXPECT_DOUBLE_EQ(box.x, x);
    EXPECT_DOUBLE_EQ(box.y, y);
    EXPECT_DOUBLE_EQ(box.width, w);
    EXPECT_DOUBLE_EQ(box.height, h);
}

// Names come out in list order, so comparing the result with a vector checks the order of the
// library as well as its contents.
std::vector<std::string> LibraryNames(const Dravik_Chunk_Impedance &c) {
    std::vector<std::string> names;
    for (auto it = c.GetGroundCoverLibrary().GetIterator(); it.IsValid(); it.Increment())
        names.emplace_back(it.Value().GetName().GetCharPtr());
    return names;
}
} // namespace

// Loading from a folder without any keys must reset the chunk to its defaults, not keep what it
// held before.
TEST(Elevation, AnEmptyFolderLoadsTheDefaultsAndTheHomeViewIsTheNoiseGrid) {
    Dravik_Case aCase;
    Dravik_Chunk_Elevation *elevation = Dravik_GetElevation(aCase);
    ASSERT_NE(elevation, nullptr);
    // A spacing other than the default goes in first. Without it the later check for 152.4 would
    // also pass if the load left the field untouched.
    elevation->SetGridSpacing_Manual(30);
    KV_RegistryFolder bare;
    elevation->LoadFromFolder(&bare);
    EXPECT_EQ(elevation->GetElevationDataSourceList().GetNumSources(), 0);
    EXPECT_DOUBLE_EQ(elevation->GetGridSpacing_Manual(), 152.4);
    EXPECT_EQ(elevation->GetGridAreaMethod(), Dravik_Chunk_Elevation::GridAreaMethod_SameAsNoiseGrid);
    EXPECT_EQ(elevation->GetGridArea_Manual_Extent(), KV_Point<double>(30480.0, 30480.0));
    EXPECT_EQ(elevation->GetMapDisplayMode(), Dravik_Chunk_Elevation::MapDisplayMode_DataSources);
    // With the area method at its default the view follows the noise grid, so moving that grid's
    // centre must move the box: its left edge is 1000 - 15240 = -14240, its lower edge 0 - 15240.
    Dravik_GetGrid(aCase)->SetCenterLocation({1000, 0});
    ExpectBox(elevation->GetDefaultHomeView(), 1000 - 15240, -15240, 30480, 30480);
}

TEST(Elevation, AManualAreaFramesTheHomeViewOfBothTerrainChunks) {
    Dravik_Case aCase;
    Dravik_Chunk_Elevation *elevation = Dravik_GetElevation(aCase);
    Dravik_Chunk_Impedance *impedance = Dravik_GetImpedance(aCase);
    elevation->SetGridAreaMethod(Dravik_Chunk_Elevation::GridAreaMethod_Manual);
    // The centre and extent give the box by halves: x is 1000 - 2000 / 2 = 0 and y is -500 - 4000
    // / 2 = -2500. Unequal sides make a swap of width and height visible.
    elevation->SetGridArea_Manual_CenterLocation({1000.0, -500.0});
    elevation->SetGridArea_Manual_Extent({2000.0, 4000.0});
    ExpectBox(elevation->GetDefaultHomeView(), 0, -2500, 2000, 4000);
    impedance->SetGridAreaMethod(Dravik_Chunk_Impedance::GridAreaMethod_Manual);
    impedance->SetGridArea_Manual_CenterLocation({0, 0});
    impedance->SetGridArea_Manual_Extent({10, 20});
    ExpectBox(impedance->GetDefaultHomeView(), -5, -10, 10, 20);
    // The function below takes no case and answers for the current one, so the case built here has
    // to be copied there first.
    Dravik_GetCurrentCase()->Copy(aCase);
    ExpectBox(Dravik_GetElevationDefaultHomeView(), 0, -2500, 2000, 4000);
}

TEST(Elevation, KeptSourcesAreWrittenBackUnchangedInTheirOrder) {
    Dravik_Case aCase, other;
    Dravik_Chunk_Elevation *elevation = Dravik_GetElevation(aCase);
    Dravik_ElevationDataSourceList sources;
    // The kinds are in neither rising nor falling order, so a list that sorted its sources on the
    // way would fail the text comparison.
    for (int32_t kind : {3, 4, 2})
        sources.AddSource(Source(kind, ("tile" + std::to_string(kind) + ".flt").c_str()));
    elevation->SetElevationDataSourceList(sources);
    KV_RegistryFolder folder;
    elevation->SaveToFolder(&folder);
    // The folder is loaded into the chunk of a second case, so nothing left over in the first can
    // make the round trip succeed.
    Dravik_Chunk_Elevation *back = Dravik_GetElevation(other);
    back->LoadFromFolder(&folder);
    EXPECT_EQ(back->GetElevationDataSourceList().GetNumSources(), 3);
    EXPECT_EQ(back->GetFullChecksum(), elevation->GetFullChecksum());
    KV_RegistryFolder again;
    back->SaveToFolder(&again);
    // Equal checksums could hide a part that the checksum leaves out. Comparing the whole text of
    // a second save with the first covers keys and nested folders too.
    EXPECT_TRUE(again.WriteToString() == folder.WriteToString());

    // Another order is another list.
    Dravik_ElevationDataSourceList reordered;
    // The same three sources with the first two swapped: only the order differs from the list
    // above, so a changed checksum can come from nothing else.
    for (int32_t kind : {4, 3, 2})
        reordered.AddSource(Source(kind, ("tile" + std::to_string(kind) + ".flt").c_str()));
    back->SetElevationDataSourceList(reordered);
    EXPECT_NE(back->GetUndoChecksum(), elevation->GetUndoChecksum());
}

// Three stored states must stay distinct: no library key gives the nine defaults, a stored empty
// list stays empty, and the same entries in another order count as a different library.
TEST(Impedance, TheLibraryIsDefaultWhenAbsentEmptyWhenStoredEmptyAndOrderMatters) {
    Dravik_Case aCase, other;
    Dravik_Chunk_Impedance *impedance = Dravik_GetImpedance(aCase);
    ASSERT_NE(impedance, nullptr);
    const std::vector<std::string> defaults = {"Snow",
                                               "Forest",
                                               "Grass",
                                               "Loose Dirt",
                                               "Packed Sand",
                                               "Hard Packed Dirt",
                                               "Exposed Dirt/Rock",
                                               "Asphalt/Concrete",
                                               "Water"};
    EXPECT_EQ(LibraryNames(*impedance), defaults);
    // A fresh iterator stands on the first entry, so this is the magnitude of Snow.
    EXPECT_DOUBLE_EQ(impedance->GetGroundCoverLibrary().GetIterator().Value().GetMagnitude(), 30.0);
    EXPECT_TRUE(impedance->GetDefaultImpedance() == Dravik_ImpedanceValue(225.0, "Grass"));

    // Adding each entry at the head turns the list round, from Snow first to Water first, with the
    // same nine entries.
    KV_List<Dravik_ImpedanceValue> reversed;
    for (auto it = impedance->GetGroundCoverLibrary().GetIterator(); it.IsValid(); it.Increment())
        reversed.AddToHead(it.Value());
    Dravik_Chunk_Impedance *twin = Dravik_GetImpedance(other);
    twin->SetGroundCoverLibrary(reversed);
    EXPECT_NE(twin->GetUndoChecksum(), impedance->GetUndoChecksum());
    EXPECT_NE(twin->GetFullChecksum(), impedance->GetFullChecksum());

    KV_RegistryFolder folder;
    // The empty library is saved explicitly, so the folder records that it is empty. Were nothing
    // written for it, the load below would bring the defaults back.
    twin->SetGroundCoverLibrary(KV_List<Dravik_ImpedanceValue>());
    twin->SaveToFolder(&folder);
    // This chunk still holds its nine defaults here, so an empty result shows that the stored
    // empty list replaced them.
    impedance->LoadFromFolder(&folder);
    EXPECT_TRUE(LibraryNames(*impedance).empty());
    KV_RegistryFolder bare;
    // Now the chunk is empty, and a folder without the key must fill it with the defaults again.
    impedance->LoadFromFolder(&bare);
    EXPECT_EQ(LibraryNames(*impedance), defaults);
}

// The name of an impedance is data of its own: changing it must be noticed by the undo checksum
// and survive a save, while the list checksum stays as it was.
TEST(Impedance, TheDefaultImpedancesNameAloneChangesTheChecksumsAndRoundTrips) {
    Dravik_Case aCase, other;
    Dravik_Chunk_Impedance *impedance = Dravik_GetImpedance(aCase);
    // Both values are taken before the edit, because the calls compute them from the case as it
    // stands.
    const KV_UID undo = aCase.GetUndoChecksum(), list = aCase.GetListChecksum();
    // The magnitude stays at the default 225.0 and only the name changes from Grass to Lawn, so
    // any difference in a checksum is due to the name.
    impedance->SetDefaultImpedance(Dravik_ImpedanceValue(225.0, "Lawn"));
    EXPECT_NE(aCase.GetUndoChecksum(), undo);
    EXPECT_EQ(aCase.GetListChecksum(), list);
    KV_RegistryFolder folder;
    impedance->SaveToFolder(&folder);
    Dravik_Chunk_Impedance *back = Dravik_GetImpedance(other);
    back->LoadFromFolder(&folder);
    EXPECT_STREQ(back->GetDefaultImpedance().GetName().GetCharPtr(), "Lawn");
    EXPECT_EQ(back->GetFullChecksum(), impedance->GetFullChecksum());
}

// A grid area method or map display mode outside its list is a damaged field of either chunk,
// refused without a failed assertion.
TEST(Elevation, StoredMethodsAndModesOutsideTheirListsAreDamagedFields) {
    // The scope lasts until the end of the test, so it covers both loads of both cases.
    AssertActionScope fatal(KV_BadAssertAction_FatalError);
    // One value lies above its list and one below it, so a check of only one end would let the
    // other through.
    const struct {
        const char *Key;
        int32_t Value;
    } cases[] = {{"GridAreaMethod", 4}, {"MapDisplayMode", -1}};
    for (const auto &c : cases) {
        KV_RegistryFolder folder;
        KV_SetInt32(&folder, c.Key, c.Value);
        Dravik_Case aCase;
        // Both chunks store these fields under the same keys, so one folder serves for the two.
        // The casts give the braced list a single element type, which it needs to be deduced.
        for (Dravik_Chunk *chunk : {static_cast<Dravik_Chunk *>(Dravik_GetElevation(aCase)),
                                    static_cast<Dravik_Chunk *>(Dravik_GetImpedance(aCase))}) {
            try {
                chunk->LoadFromFolder(&folder);
                // Reached only if the load returned normally, which means the bad value was
                // accepted.
                ADD_FAILURE() << c.Key;
            } catch (const Dravik_DamagedFieldException &e) {
                EXPECT_STREQ(e.Key.GetCharPtr(), c.Key);
            }
        }
    }
}

namespace {
// One row of a table of bad values. Set puts the value into a case through the setters, Impedance
// tells which of the two chunks to save and load, and Value is the expected text of the number.
// Key is compared with the exception of a refused load; Named is for the check of the page's
// limits and stays null in the rows of the other test, which must not read it.
struct TerrainDamage {
    const char *What;
    std::function<void(Dravik_Case &)> Set;
    bool Impedance;
    const char *Key;
    const char *Value;
    // The field as the case check names it by its page's labels.
    const char *Named = nullptr;
};

// The casts are needed because the two chunk pointers have no common type for the conditional
// operator. Saving and loading both go through this choice, so a row's flag has to match the chunk
// its Set function changes.
Dravik_Chunk *TerrainChunk(Dravik_Case &aCase, bool impedance) {
    return impedance ? static_cast<Dravik_Chunk *>(Dravik_GetImpedance(aCase))
                     : static_cast<Dravik_Chunk *>(Dravik_GetElevation(aCase));
}

// The messages of the check of the page's limits on the chunk.
std::string LimitsCheckText(const Dravik_Chunk &chunk) {
    // The generator gathers the messages during the check, and the set is taken from it only
    // afterwards. One message per line keeps the text readable when a failed expectation prints
    // it.
    Dravik_MessageSetGenerator check;
    Dravik_CheckFieldsWithinPageLimits(chunk, check);
    std::string texts;
    const Dravik_MessageSet set = check.GetMessageSet();
    for (auto it = set.GetMessages(); it.IsValid(); it.Increment())
        texts += std::string(it.Value().Description.GetCharPtr()) + "\n";
    return texts;
}
} // namespace

// The terrain's numbers were read without the limits of the inputs that set them: a default
// impedance or a ground cover beyond the impedance input's limits, a manual grid centre or extent
// beyond the terrain page's, a manual elevation beyond any height; each reached the grid builder.
// Each opens as stored, written back as it was, and the check of the page's limits names it by its
// key as the chunk writes it, so no grid is built with it.
TEST(Elevation, StoredTerrainNumbersBeyondTheirInputsOpenAndTheCheckNamesThem) {
    // The expected values are in the units shown to the user: -3e38 m / 1852 is -1.61987E35 NM, 1
    // m is 0.0005399568 NM, and 40000 m / 0.3048 rounds to 131234 ft. Rows of lists and tables are
    // counted from 1.
    const TerrainDamage cases[] = {
        {"a default impedance below any ground's",
         [](Dravik_Case &c) {
             Dravik_GetImpedance(c)->SetDefaultImpedance(Dravik_ImpedanceValue(0.5, "Mud"));
         },
         true, "DefaultImpedance/Magnitude", "0.5 kPa-s/m^2",
         "\"Default Ground Impedance\" (Magnitude) on the \"Ground Impedance\" page"},
        {"a ground cover beyond the impedance input",
         [](Dravik_Case &c) {
             KV_List<Dravik_ImpedanceValue> library;
             // The first row is within the limits, so the message has to point at row 2 and not
             // just at the library.
             library.AddToTail(Dravik_ImpedanceValue(30.0, "Snow"));
             library.AddToTail(Dravik_ImpedanceValue(1e9, "Steel"));
             Dravik_GetImpedance(c)->SetGroundCoverLibrary(library);
         },
         true, "GroundCoverLibrary/2/Magnitude", "1000000000 kPa-s/m^2",
         "\"Magnitude\" of row 2 of \"Default Ground Impedance\" on the \"Ground Impedance\" page"},
        {"a grid centre beyond the page's",
         [](Dravik_Case &c) {
             Dravik_GetImpedance(c)->SetGridArea_Manual_CenterLocation({0, -3e38});
         },
         true, "GridArea_Manual_CenterLocation/Y", "-1.61987E35 NM",
         "\"Location of Grid Center\" (Y) on the \"Ground Impedance\" page"},
        {"a grid extent of 1 m",
         [](Dravik_Case &c) {
             // Only the X extent is too small; 1000 m in Y is acceptable, which is why the
             // expected label ends in X.
             Dravik_GetElevation(c)->SetGridArea_Manual_Extent({1, 1000});
         },
         false, "GridArea_Manual_Extent/X", "0.0005399568 NM", "\"Grid Size\" (X) on the \"Elevation\" page"},
        {"a manual elevation beyond any height",
         [](Dravik_Case &c) {
             // The implementation is handed to the data source built from it below and is not
             // deleted here.
             auto *manual = new Dravik_ElevationDataSourceImp_Manual;
             manual->SetPointTable({{{-90, 40}, 100.0f}, {{-90.01, 40}, 40000.0f}});
             Dravik_ElevationDataSourceList list;
             list.AddSource(Dravik_ElevationDataSource(manual));
             Dravik_GetElevation(c)->SetElevationDataSourceList(list);
         },
         false, "ElevationDataSourceList/ElevationDataSources/1/PointTable/2/Elevation", "131234 ft",
         "\"Elevation Data Sources\" (ElevationDataSources/1/PointTable/2/Elevation) on the \"Elevation\" "
         "page"},
        {"a manual impedance set below any ground's",
         [](Dravik_Case &c) {
             auto *manual = new Dravik_ImpedanceDataSourceImp_Manual;
             manual->SetPointTable({{{-90, 40}, true}});
             // The point itself is a proper place, so the magnitude of 0.5 is the only thing in
             // this source for the check to name.
             manual->SetImpedance(Dravik_ImpedanceValue(0.5, "Mud"));
             Dravik_ImpedanceDataSourceList list;
             list.AddSource(Dravik_ImpedanceDataSource(manual));
             Dravik_GetImpedance(c)->SetImpedanceDataSourceList(list);
         },
         true, "ImpedanceDataSourceList/ImpedanceDataSources/1/Impedance/Magnitude", "0.5 kPa-s/m^2",
         "\"Impedance Data Sources\" (ImpedanceDataSources/1/Impedance/Magnitude) on the \"Ground "
         "Impedance\" "
         "page"},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.What);
        Dravik_Case written;
        // The setters take the value as it is, which lets the test produce a folder with a number
        // that the page's input would not accept.
        c.Set(written);
        KV_RegistryFolder folder;
        TerrainChunk(written, c.Impedance)->SaveToFolder(&folder);
        Dravik_Case read;
        Dravik_Chunk *target = TerrainChunk(read, c.Impedance);
        try {
            target->LoadFromFolder(&folder);
        } catch (const Dravik_DamagedFieldException &e) {
            ADD_FAILURE() << "refused: " << e.Key.GetCharPtr();
            // After a refused load the target may be only partly filled, so the remaining checks
            // of this row would say nothing.
            continue;
        }
        KV_RegistryFolder back;
        target->SaveToFolder(&back);
        // The number must be neither clamped nor replaced by a default on loading: the second save
        // has to give the same text as the first.
        EXPECT_EQ(back.WriteToString(), folder.WriteToString());
        const std::string check = LimitsCheckText(*target);
        // The field is looked up by its page labels. The position found is kept, because the value
        // has to be looked for from there on.
        const size_t named = check.find("The field " + std::string(c.Named) + " holds the value ");
        EXPECT_NE(named, std::string::npos) << check;
        // Searching from the field's own message keeps the value of another message from matching.
        // If the field was not found, the search starts at npos and fails as well.
        EXPECT_NE(
            check.find(" holds the value " + std::string(c.Value) + ", outside the limits of its page: ",
                       named),
            std::string::npos)
            << check;
    }
}

// A manual point at no place on the globe cannot be read as a place: a damaged field named by its
// key.
TEST(Elevation, AManualPointOffTheGlobeIsADamagedField) {
    // These rows differ from those above in that the load itself must refuse them. The expected
    // value is the bare number without a unit.
    const TerrainDamage cases[] = {
        {"a manual elevation point off the globe",
         [](Dravik_Case &c) {
             auto *manual = new Dravik_ElevationDataSourceImp_Manual;
             // Latitude 95 lies past the pole at 90. The first point is valid, so the key must
             // name entry 2, and its Y since latitude is the second coordinate.
             manual->SetPointTable({{{-90, 40}, 100.0f}, {{-90, 95}, 100.0f}});
             Dravik_ElevationDataSourceList list;
             list.AddSource(Dravik_ElevationDataSource(manual));
             Dravik_GetElevation(c)->SetElevationDataSourceList(list);
         },
         false, "ElevationDataSourceList/ElevationDataSources/1/PointTable/2/Location/Y", "95"},
        {"a manual impedance point off the globe",
         [](Dravik_Case &c) {
             auto *manual = new Dravik_ImpedanceDataSourceImp_Manual;
             // 1e308 is still a finite double, so a test for infinity or NaN alone would not catch
             // this longitude.
             manual->SetPointTable({{{1e308, 40}, true}});
             Dravik_ImpedanceDataSourceList list;
             list.AddSource(Dravik_ImpedanceDataSource(manual));
             Dravik_GetImpedance(c)->SetImpedanceDataSourceList(list);
         },
         true, "ImpedanceDataSourceList/ImpedanceDataSources/1/PointTable/1/Location/X", "1e+308"},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.What);
        Dravik_Case written;
        c.Set(written);
        KV_RegistryFolder folder;
        // Saving must still work with the bad point in place; only reading it back is expected to
        // fail.
        TerrainChunk(written, c.Impedance)->SaveToFolder(&folder);
        Dravik_Case read;
        try {
            TerrainChunk(read, c.Impedance)->LoadFromFolder(&folder);
            ADD_FAILURE() << "loaded";
        } catch (const Dravik_DamagedFieldException &e) {
            // The exception carries the full path of the field from the chunk's folder down, so
            // the exact text is compared, not just its last part.
            EXPECT_STREQ(e.Key.GetCharPtr(), c.Key);
            EXPECT_STREQ(e.Value.GetCharPtr(), c.Value);
        }
    }
}

// Both sides of the page's limits: a spacing beyond them loads and is reported by the check, and
// the limits themselves load without an exception.
TEST(Elevation, AManualSpacingBeyondThePageOpensAndItsLimitsLoad) {
    // A spacing of 0 opens as stored, and the check of the page's limits names it, so no grid is
    // built with it.
    {
        Dravik_Case written;
        Dravik_GetElevation(written)->SetGridSpacing_Manual(0);
        KV_RegistryFolder folder;
        Dravik_GetElevation(written)->SaveToFolder(&folder);
        Dravik_Case read;
        Dravik_GetElevation(read)->LoadFromFolder(&folder);
        // The zero must come back as zero and not as the default 152.4, which would hide the bad
        // value from the check below.
        EXPECT_EQ(Dravik_GetElevation(read)->GetGridSpacing_Manual(), 0.0);
        Dravik_MessageSetGenerator check;
        Dravik_CheckFieldsWithinPageLimits(*Dravik_GetElevation(read), check);
        EXPECT_TRUE(check.ContainsErrors());
    }
    // The limits themselves load.
    Dravik_Case limits;
    // The limits come from the program's own functions, so this part stays right if they are
    // changed.
    Dravik_GetElevation(limits)->SetGridSpacing_Manual(Dravik_GetMaxGridSpacing());
    // The smallest extent goes into X and the largest into Y, which tries both ends in one load.
    Dravik_GetElevation(limits)->SetGridArea_Manual_Extent(
        {Dravik_GetMinGridExtent(), Dravik_GetMaxGridExtent()});
    KV_RegistryFolder folder;
    Dravik_GetElevation(limits)->SaveToFolder(&folder);
    Dravik_Case read;
    EXPECT_NO_THROW(Dravik_GetElevation(read)->LoadFromFolder(&folder));
}
