// Static profile segments: the class an aircraft gives and its field mask, the keys each class
// writes, what a reader fills in for keys it does not find, and the bytes a segment feeds to the
// checksums.

#include "DravikTestSupport.h"
#include "Dravik_ChunkFieldChecks.h"
#include "Dravik_StaticProfileSegment.h"
#include "SondrelOwnProcess.h"
#include "StaticProfileTestSupport.h"

#include "KV_Assert.h"
#include "KV_Registry.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <string>
#include <vector>

namespace {
using Segment = Dravik_StaticProfileSegment;

class StaticProfileSegmentTest : public ::testing::Test {
protected:
    StaticProfileSegmentTest() { InstallStaticProfileAircraft(); }
};

// The keys of the segment's sub-folder, sorted and joined by blanks.
std::string KeysWritten(const Segment &segment, Dravik_Chunk_StaticProfileClassType profileClass) {
    KV_RegistryFolder folder;
    Dravik_SetStaticProfileSegment(&folder, "X", segment, profileClass);
    std::vector<std::string> names;
    for (auto it = folder.GetFolder("X")->GetKeys(); it.IsValid(); it.Increment())
        names.push_back(Text(it.Value()));
    std::sort(names.begin(), names.end());
    std::string keys;
    for (const std::string &name : names)
        keys += (keys.empty() ? "" : " ") + name;
    return keys;
}

KV_UID HashOf(const Segment &segment) {
    KV_Hasher h;
    h << segment;
    return h.GetHash();
}
} // namespace

TEST_F(StaticProfileSegmentTest, TheClassFollowsTheAircraftAfterSubstitution) {
    RUN_IN_A_PROCESS_OF_ITS_OWN();
    const struct {
        const char *Aircraft;
        Dravik_Chunk_StaticProfileClassType Class;
    } cases[] = {
        {"AC-A", Dravik_Chunk_StaticProfileClass_Tessam},
        {"SH-6", Dravik_Chunk_StaticProfileClass_Tessam},
        {"OH-1", Dravik_Chunk_StaticProfileClass_Orvat_Helicopter},
        {"OT-1", Dravik_Chunk_StaticProfileClass_Orvat_TiltRotor},
        {"OF-1", Dravik_Chunk_StaticProfileClass_Orvat_FixedWing},
        {"OV-1", Dravik_Chunk_StaticProfileClass_Orvat_FixedWingVectoredThrust},
        // In both lists: the Orvat class wins.
        {"ST-1", Dravik_Chunk_StaticProfileClass_Orvat_Helicopter},
        // A flyover-only airfield aircraft has no static records.
        {"AC-B", Dravik_Chunk_StaticProfileClass_Unrecognized},
        {"", Dravik_Chunk_StaticProfileClass_Unrecognized},
    };
    for (const auto &c : cases)
        EXPECT_EQ(GetDravik_Chunk_StaticProfileClass(c.Aircraft), c.Class) << c.Aircraft;

    // A substitution decides, even over a name the airfield database knows.
    Substitute("NEW-1", "OT-1");
    Substitute("AC-A", "OV-1");
    EXPECT_EQ(GetDravik_Chunk_StaticProfileClass("NEW-1"), Dravik_Chunk_StaticProfileClass_Orvat_TiltRotor);
    EXPECT_EQ(GetDravik_Chunk_StaticProfileClass("AC-A"),
              Dravik_Chunk_StaticProfileClass_Orvat_FixedWingVectoredThrust);
}

TEST_F(StaticProfileSegmentTest, EachClassHasItsFieldMask) {
    RUN_IN_A_PROCESS_OF_ITS_OWN();
    EXPECT_EQ(Segment::GetFields(Dravik_Chunk_StaticProfileClass_Tessam), 0xFC1u);
    EXPECT_EQ(Segment::GetFields(Dravik_Chunk_StaticProfileClass_Orvat_Helicopter), 0xFC8u);
    EXPECT_EQ(Segment::GetFields(Dravik_Chunk_StaticProfileClass_Orvat_TiltRotor), 0xFD8u);
    EXPECT_EQ(Segment::GetFields(Dravik_Chunk_StaticProfileClass_Orvat_FixedWing), 0xFC6u);
    EXPECT_EQ(Segment::GetFields(Dravik_Chunk_StaticProfileClass_Orvat_FixedWingVectoredThrust), 0xFE6u);
    EXPECT_EQ(Segment::GetFields(Dravik_Chunk_StaticProfileClass_Unrecognized), 0xA00u);
    EXPECT_THROW(Segment::GetFields(static_cast<Dravik_Chunk_StaticProfileClassType>(6)), KV_Exception);
    AssertActionScope goOn(KV_BadAssertAction_Ignore);
    EXPECT_EQ(Segment::GetFields(static_cast<Dravik_Chunk_StaticProfileClassType>(-1)), 0u);
}

TEST_F(StaticProfileSegmentTest, EachClassWritesTheKeysOfItsMaskAndTheUnrecognizedClassWritesAll) {
    RUN_IN_A_PROCESS_OF_ITS_OWN();
    const std::string counts = "NumEngines NumOperations_Day NumOperations_Evening NumOperations_Night";
    const struct {
        Dravik_Chunk_StaticProfileClassType Class;
        std::string Keys;
    } cases[] = {
        {Dravik_Chunk_StaticProfileClass_Tessam, "Duration Notes " + counts + " Power"},
        {Dravik_Chunk_StaticProfileClass_Orvat_Helicopter, "Duration Notes " + counts + " Speed"},
        {Dravik_Chunk_StaticProfileClass_Orvat_TiltRotor, "Duration NacelleAngle Notes " + counts + " Speed"},
        {Dravik_Chunk_StaticProfileClass_Orvat_FixedWing,
         "Duration Notes " + counts + " OrvatAircraftConfiguration OrvatPowerSetting"},
        {Dravik_Chunk_StaticProfileClass_Orvat_FixedWingVectoredThrust,
         "Duration Notes " + counts + " OrvatAircraftConfiguration OrvatPowerSetting ThrustVectorAngle"},
        {Dravik_Chunk_StaticProfileClass_Unrecognized,
         "Duration NacelleAngle Notes " + counts +
             " OrvatAircraftConfiguration OrvatPowerSetting Power Speed ThrustVectorAngle"},
    };
    for (const auto &c : cases)
        EXPECT_EQ(KeysWritten(FullSegment(1), c.Class), c.Keys) << c.Class;
    // Notes only when there are some.
    Segment quiet = FullSegment(1);
    quiet.SetNotes("");
    EXPECT_EQ(KeysWritten(quiet, Dravik_Chunk_StaticProfileClass_Unrecognized).find("Notes"),
              std::string::npos);
}

TEST_F(StaticProfileSegmentTest, KeysAClassDidNotWriteReadBackAsDefaults) {
    RUN_IN_A_PROCESS_OF_ITS_OWN();
    KV_RegistryFolder folder;
    Dravik_SetStaticProfileSegment(&folder, "X", FullSegment(1),
                                   Dravik_Chunk_StaticProfileClass_Orvat_Helicopter);
    const Segment read = Dravik_GetStaticProfileSegment(&folder, "X", Segment());
    // Kept: what the helicopter class uses.
    EXPECT_EQ(read.GetSpeed(), 11.0);
    EXPECT_EQ(read.GetNumOperations_Day(), 2.5);
    EXPECT_EQ(read.GetNumOperations_Evening(), 1.25);
    EXPECT_EQ(read.GetNumOperations_Night(), 1.5);
    EXPECT_EQ(read.GetDuration(), 121.0);
    EXPECT_EQ(read.GetNumEngines(), 3);
    EXPECT_EQ(Text(read.GetNotes()), "step 1");
    // Defaults: everything else.
    EXPECT_EQ(read.GetOrvatPowerSetting(), 100.0);
    EXPECT_EQ(read.GetOrvatAircraftConfiguration(), Dravik_Orvat_AircraftConfiguration_StaticRunup);
    EXPECT_EQ(read.GetNacelleAngle(), 90.0);
    EXPECT_EQ(read.GetThrustVectorAngle(), 0.0);
    EXPECT_TRUE(read.GetNoisefilePowerSetting() == Dravik_NoisefilePowerSettingToken());

    // The unrecognized class loses nothing.
    KV_RegistryFolder all;
    Dravik_SetStaticProfileSegment(&all, "X", FullSegment(2), Dravik_Chunk_StaticProfileClass_Unrecognized);
    EXPECT_EQ(HashOf(Dravik_GetStaticProfileSegment(&all, "X", Segment())), HashOf(FullSegment(2)));
}

TEST_F(StaticProfileSegmentTest, AMissingFolderGivesTheDefaultAndMissingCountsTheLegacyCounts) {
    RUN_IN_A_PROCESS_OF_ITS_OWN();
    KV_RegistryFolder folder;
    EXPECT_EQ(HashOf(Dravik_GetStaticProfileSegment(&folder, "X", FullSegment(3))), HashOf(FullSegment(3)));

    KV_RegistryFolder *sub = folder.GetFolder("X");
    KV_SetDouble(sub, "Duration", 30.0);
    // A configuration outside the table is a damaged field, named with the table's choices.
    KV_SetInt32(sub, "OrvatAircraftConfiguration", 77);
    try {
        Dravik_GetStaticProfileSegment(&folder, "X", Segment());
        ADD_FAILURE() << "read without a word";
    } catch (const Dravik_DamagedFieldException &e) {
        EXPECT_EQ(e.Key, KV_String("OrvatAircraftConfiguration"));
        EXPECT_EQ(e.Value, KV_String("77"));
    }
    KV_SetInt32(sub, "OrvatAircraftConfiguration", 13);
    Dravik_SetStaticProfileLegacyOperationCounts({2.0, 0.0, 1.0});
    const Segment older = Dravik_GetStaticProfileSegment(&folder, "X", Segment());
    EXPECT_EQ(older.GetNumOperations_Day(), 2.0);
    EXPECT_EQ(older.GetNumOperations_Evening(), 0.0);
    EXPECT_EQ(older.GetNumOperations_Night(), 1.0);
    EXPECT_EQ(older.GetDuration(), 30.0);
    EXPECT_EQ(older.GetOrvatAircraftConfiguration(),
              Dravik_Orvat_AircraftConfiguration_AfterburnerStaticRunup);

    Dravik_SetStaticProfileLegacyOperationCounts({});
    const Segment plain = Dravik_GetStaticProfileSegment(&folder, "X", FullSegment(4));
    EXPECT_EQ(plain.GetNumOperations_Day() + plain.GetNumOperations_Evening() +
                  plain.GetNumOperations_Night(),
              0.0);
    // The other keys fall back to the given default.
    EXPECT_EQ(plain.GetSpeed(), 14.0);
}

TEST_F(StaticProfileSegmentTest, EveryFieldFeedsTheChecksum) {
    RUN_IN_A_PROCESS_OF_ITS_OWN();
    const std::vector<std::function<void(Segment &)>> changes = {
        [](Segment &s) { s.SetNoisefilePowerSetting(Dravik_NoisefilePowerSettingToken(70.0, -1, {})); },
        [](Segment &s) { s.SetOrvatPowerSetting(90.0); },
        [](Segment &s) { s.SetOrvatAircraftConfiguration(Dravik_Orvat_AircraftConfiguration_Clean); },
        [](Segment &s) { s.SetSpeed(1.0); },
        [](Segment &s) { s.SetNacelleAngle(1.0); },
        [](Segment &s) { s.SetThrustVectorAngle(1.0); },
        [](Segment &s) { s.SetNumOperations_Day(1.0); },
        [](Segment &s) { s.SetNumOperations_Evening(1.0); },
        [](Segment &s) { s.SetNumOperations_Night(1.0); },
        [](Segment &s) { s.SetDuration(1.0); },
        [](Segment &s) { s.SetNumEngines(4); },
        [](Segment &s) { s.SetNotes("x"); },
    };
    const KV_UID base = HashOf(Segment());
    for (size_t i = 0; i < changes.size(); ++i) {
        Segment s;
        changes[i](s);
        EXPECT_FALSE(HashOf(s) == base) << "field " << i;
    }

    // The notes enter with their length, so that they cannot trade characters with what follows.
    const auto arrayHash = [](const char *first, const char *second) {
        KV_Array<Segment> segments(2);
        segments[0].SetNotes(first);
        segments[1].SetNotes(second);
        KV_Hasher h;
        h << segments;
        return h.GetHash();
    };
    EXPECT_FALSE(arrayHash("AB", "C") == arrayHash("A", "BC"));
    // An array starts with its count.
    KV_Hasher empty, one;
    empty << KV_Array<Segment>();
    one << KV_Array<Segment>(1);
    EXPECT_FALSE(empty.GetHash() == one.GetHash());
}
