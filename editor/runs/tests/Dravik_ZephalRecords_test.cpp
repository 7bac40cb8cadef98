/*
 * Checks how the operations of a case become noise requests and how these requests are written as
 * Zephal10 (flight) and Zephal11 (run-up) input decks. A record set reads the case in its
 * constructor, merges equal requests and numbers the rest within their group, so the tests finish
 * the case before they make the set, or add records by hand afterwards. Flights and Statics turn
 * the records into text rows to compare. The deck tests write files from a set and the case's
 * weather and read them back with DeckLines. A separate count per group is held against the
 * numbering of the set.
 */
#include "Dravik_ZephalRecords.h"

#include "DravikRunTestSupport.h"
#include "DravikTestSupport.h"
#include "FlightProfileTestSupport.h"

#include "Dravik_Aircraft.h"
#include "Dravik_Chunk_AircraftSubstitution.h"
#include "Dravik_Chunk_Site.h"
#include "Dravik_Chunk_StaticProfile.h"
#include "Dravik_Chunk_Weather.h"
#include "Dravik_RunUtils.h"

#include "KV_Exception.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <functional>
#include <map>
#include <string>
#include <vector>

namespace {

std::string Str(const KV_String &s) {
    return s.GetCharPtr();
}

// "GroupId value units code" for each request, in record order.
std::vector<std::string> Flights(const Dravik_ZephalRecordSet &set) {
    std::vector<std::string> rows;
    for (auto it = set.GetZephal10Records(); it.IsValid(); it.Increment()) {
        const Dravik_ZephalRecord &r = it.Value();
        char value[32];
        // Two decimals are enough for the powers compared through these rows. Settings that lie
        // closer together would look alike here even though they are separate requests.
        std::snprintf(value, sizeof value, "%.2f", r.PowerSettingValue);
        rows.push_back(Str(r.Aircraft) + " " + Str(r.GroupId) + " " + value + " " + Str(r.PowerUnits));
    }
    return rows;
}

// The rows of run-ups name the suppressor before the group id and leave out the power units,
// unlike those of Flights.
std::vector<std::string> Statics(const Dravik_ZephalRecordSet &set) {
    std::vector<std::string> rows;
    for (auto it = set.GetZephal11Records(); it.IsValid(); it.Increment()) {
        const Dravik_ZephalRecord &r = it.Value();
        char value[32];
        std::snprintf(value, sizeof value, "%.2f", r.PowerSettingValue);
        rows.push_back(Str(r.Aircraft) + " " + Str(r.NoiseSuppressor) + " " + Str(r.GroupId) + " " + value);
    }
    return rows;
}

// Makes a token with an explicit power level. The interpolation code is Variable, not Fixed, and
// requests that differ in it are different requests.
Dravik_NoisefilePowerSettingToken Fixed(double level) {
    return Dravik_NoisefilePowerSettingToken(level,
                                             Dravik_NoisefilePowerSettingToken::OperationPowerCode_Unknown,
                                             Dravik_NoisefilePowerSettingToken::InterpolationCode_Variable);
}

// Adds an arrival with one point for each power, 2000 apart from 10000 down: {85, 90, 85} gives
// points at 10000, 8000 and 6000. The seventh point and later ones have negative distances; the
// tests here look only at the powers.
Dravik_Chunk_FlightProfile *ArrivalAt(Dravik_Case &aCase, const char *aircraft, std::vector<double> powers) {
    std::vector<Dravik_FlightProfileSegment> points;
    double distance = 10000;
    for (double p : powers) {
        Dravik_FlightProfileSegment s = Point({distance, distance / 10, 200});
        s.SetNoisefilePowerSetting(Fixed(p));
        points.push_back(s);
        distance -= 2000;
    }
    // The counter runs on through the whole test program, so every track gets a name of its own,
    // also when one case takes several arrivals. The number in a name depends on which tests ran
    // before.
    static int n = 0;
    Dravik_Chunk_FlightTrack *track =
        AddTrack(aCase, Dravik_FlightTrackType_Arrival, ("A" + std::to_string(++n)).c_str());
    return AddProfile(aCase, aircraft, points, track);
}

TEST(ZephalRecords, TheAirfieldCaseRequestsItsFlightAndRunupNoiseCurves) {
    Dravik_Case &aCase = MakeAirfieldCase();
    const Dravik_ZephalRecordSet set(aCase, Dravik_ZephalRecordSet::OperationSubset_Tessam);
    // The departure's first point is a run-up without suppressor, numbered apart from its flight
    // points; the static profile's segments join that group after it.
    EXPECT_EQ(Flights(set),
              (std::vector<std::string>{"FX-16 FM0160000 100.00 %NC", "FX-16 FM0160001 90.00 %NC",
                                        "TX-38 FM0038000 75.00 %RPM"}));
    EXPECT_EQ(Statics(set),
              (std::vector<std::string>{"FX-16 NONE RM0160000 100.00", "FX-16 NONE RM0160001 80.00",
                                        "FX-16 NONE RM0160002 95.00"}));
}

TEST(ZephalRecords, ARunupOfAnAircraftWithoutSuchStaticDataIsRefused) {
    // The example database holds the TX-38's static data only with its hush house, so a departure
    // of it cannot ask for a run-up without a suppressor.
    Dravik_Case &aCase = FreshCurrentCase();
    Dravik_Chunk_FlightTrack *track = AddTrack(aCase, Dravik_FlightTrackType_Departure);
    Dravik_FlightProfileSegment still = Point({0, 0, 0});
    still.SetNoisefilePowerSetting(Fixed(100));
    AddProfile(aCase, "TX-38", {still, Point({3000, 300, 200})}, track);
    // Makes sure that the first point really counts as a static run-up for this aircraft.
    // Otherwise no static request would be made and the refusal below would not be tested.
    ASSERT_TRUE(Dravik_FirstSegmentIsStaticRunup(Dravik_FlightTrackType_Departure, "TX-38", 0));
    // Failed library asserts are ignored until the end of the test, so that the refusal is seen as
    // the exception.
    AssertActionScope quiet(KV_BadAssertAction_Ignore);
    try {
        // The constructor itself has to throw. The set is read only to say which requests were
        // made if it did not.
        const Dravik_ZephalRecordSet set(aCase, Dravik_ZephalRecordSet::OperationSubset_Tessam);
        ADD_FAILURE() << "a request without a database record was made: "
                      << (Statics(set).empty() ? std::string("none") : Statics(set)[0]) << " / "
                      << (Flights(set).empty() ? std::string("none") : Flights(set)[0]);
    } catch (const KV_Exception &e) {
        EXPECT_EQ(Str(e.GetName()), "Missing Aircraft in Noise Database");
        // The description has to quote both the aircraft and the suppressor, as it is the pair
        // that the database does not hold.
        EXPECT_NE(Str(e.GetDescription()).find("\"TX-38\""), std::string::npos);
        EXPECT_NE(Str(e.GetDescription()).find("\"NONE\""), std::string::npos);
    }
}

TEST(ZephalRecords, StaticSegmentsThatDoNotRunAskForNothing) {
    Dravik_Case &aCase = MakeAirfieldCase();
    Dravik_Chunk_StaticProfile *runup = Dravik_GetStaticProfile(KV_String("RUN16"), aCase);
    ASSERT_NE(runup, nullptr);
    KV_Array<Dravik_StaticProfileSegment> segments = runup->GetSegments();
    // Segment 1 is the run-up at 95.00 that has the id RM0160002 in the airfield case. With a
    // duration of 0 it asks for nothing, and the other two keep the numbers 00 and 01.
    segments[1].SetDuration(0.0);
    // The segments were changed in a local array, so they have to be set again before the record
    // set reads the case.
    runup->SetSegments(segments);
    const Dravik_ZephalRecordSet set(aCase, Dravik_ZephalRecordSet::OperationSubset_Tessam);
    EXPECT_EQ(Statics(set),
              (std::vector<std::string>{"FX-16 NONE RM0160000 100.00", "FX-16 NONE RM0160001 80.00"}));
}

TEST(ZephalRecords, EqualRequestsMergeAndAGroupNumbersItsPowerSettingsInOrder) {
    Dravik_Case &aCase = FreshCurrentCase();
    // The two profiles have four points but only two different settings. The second 85 and the 90
    // of the other profile merge with requests already made, so the numbers stop at 01.
    ArrivalAt(aCase, "TX-38", {85, 90, 85})->SetInstanceName("P1");
    ArrivalAt(aCase, "TX-38", {90})->SetInstanceName("P2");
    const Dravik_ZephalRecordSet set(aCase, Dravik_ZephalRecordSet::OperationSubset_Tessam);
    // The id and the units are looked up for the default engine, so the test holds whatever values
    // the example database gives for them.
    const std::string id =
        Str(Dravik_GetNoisefile(Dravik_NoisefileFlavor_Tessam)
                .FindFlyoverAircraftId(
                    "TX-38", Dravik_GetDefaultEngine_Flyover(Dravik_NoisefileFlavor_Tessam, "TX-38")));
    const std::string units = Str(Dravik_GetDefaultPowerUnits_Flyover(
        Dravik_NoisefileFlavor_Tessam, "TX-38",
        Dravik_GetDefaultEngine_Flyover(Dravik_NoisefileFlavor_Tessam, "TX-38")));
    EXPECT_EQ(Flights(set), (std::vector<std::string>{"TX-38 " + id + "00 85.00 " + units,
                                                      "TX-38 " + id + "01 90.00 " + units}));
    EXPECT_TRUE(Statics(set).empty());
}

TEST(ZephalRecords, AnEmptyCaseGivesNoRequests) {
    Dravik_Case &aCase = FreshCurrentCase();
    // The case does hold an arrival, but one of a Kaldo aircraft, which the Tessam subset does not
    // ask requests for.
    ArrivalAt(aCase, example::Kaldo, {85});
    const Dravik_ZephalRecordSet set(aCase, Dravik_ZephalRecordSet::OperationSubset_Tessam);
    EXPECT_TRUE(Flights(set).empty());
    EXPECT_TRUE(Statics(set).empty());
}

TEST(ZephalRecords, RecordsSortByBytesOfAircraftEngineAndSuppressor) {
    struct Row {
        const char *Less;
        const char *More;
    };
    // The pairs cover a text that is the start of the other, upper case before lower case ("Z" is
    // 90 and "a" is 97), and an empty text before any other. A sort that ignored case or followed
    // a locale would fail on them.
    const Row rows[] = {{"F16", "F16A"}, {"F16A", "F16a"}, {"Z", "a"}, {"", "A"}};
    for (const Row &row : rows) {
        SCOPED_TRACE(std::string(row.Less) + " < " + row.More);
        Dravik_ZephalRecord a, b;
        a.Aircraft = row.Less;
        b.Aircraft = row.More;
        EXPECT_TRUE(a < b);
        EXPECT_FALSE(b < a);
        Dravik_ZephalRecord c, d;
        // With equal aircraft the engine decides, and further down, with equal engines as well,
        // the suppressor does.
        c.Aircraft = d.Aircraft = "X";
        c.Engine = row.Less;
        d.Engine = row.More;
        EXPECT_TRUE(c < d);
        c.Engine = d.Engine = "E";
        c.NoiseSuppressor = row.Less;
        d.NoiseSuppressor = row.More;
        EXPECT_TRUE(c < d);
    }
    Dravik_ZephalRecord first, second;
    // All texts are empty and equal here, so the group count alone orders the two records.
    second.GroupCount = 1;
    EXPECT_TRUE(first < second);
    EXPECT_FALSE(second < first);
}

TEST(ZephalRecords, TheKeyKeepsTextsApartWhereTheirBytesRunTogether) {
    Dravik_Case &aCase = FreshCurrentCase();
    const Dravik_ZephalRecordSet set(aCase, Dravik_ZephalRecordSet::OperationSubset_Tessam);
    // Joined without a separator, "F16" + "A100" and "F16A" + "100" are the same bytes, and so are
    // "E" + "NONE" and "EN" + "ONE". A key made that way would merge requests of different
    // aircraft or suppressors.
    const Dravik_NoisefilePowerSetting power{85.0, Dravik_Noisefile_InterpolationCode_Variable};
    EXPECT_NE(set.GetZephal10RecordKeyChecksum("F16", "A100", "%NC", power),
              set.GetZephal10RecordKeyChecksum("F16A", "100", "%NC", power));
    EXPECT_NE(set.GetZephal11RecordKeyChecksum("F16", "E", "NONE", "%NC", power),
              set.GetZephal11RecordKeyChecksum("F16", "EN", "ONE", "%NC", power));
    // Values that print alike are still different requests.
    const Dravik_NoisefilePowerSetting near{std::nextafter(85.0, 86.0),
                                            Dravik_Noisefile_InterpolationCode_Variable};
    // The other setting is the next double above 85, which prints as 85.00 too. The key therefore
    // has to take the value itself and not its printed form.
    EXPECT_NE(set.GetZephal10RecordKeyChecksum("F16", "A100", "%NC", power),
              set.GetZephal10RecordKeyChecksum("F16", "A100", "%NC", near));
    // Equal requests have to give equal keys. Without this check a key that changed from call to
    // call would pass all the comparisons above.
    EXPECT_EQ(set.GetZephal10RecordKeyChecksum("F16", "A100", "%NC", power),
              set.GetZephal10RecordKeyChecksum("F16", "A100", "%NC", power));
}

TEST(ZephalRecords, TheHundredthPowerSettingOfAGroupIsRefusedNamingTheAircraft) {
    Dravik_Case &aCase = FreshCurrentCase();
    Dravik_ZephalRecordSet set(aCase, Dravik_ZephalRecordSet::OperationSubset_Tessam);
    const KV_String engine = Dravik_GetDefaultEngine_Flyover(Dravik_NoisefileFlavor_Tessam, "TX-38");
    // The settings run from 76.0 to 76.0 + 98 * 0.25 = 100.5, all different, and fill the group to
    // its limit. The 101.5 used below is therefore a new one.
    for (int i = 0; i < 99; ++i)
        set.AddZephal10Record(Dravik_NoisefileFlavor_Tessam, "TX-38", engine, "%RPM",
                              {76.0 + i * 0.25, Dravik_Noisefile_InterpolationCode_Variable});
    const std::vector<std::string> rows = Flights(set);
    ASSERT_EQ(rows.size(), 99u);
    // Numbers start at 00, so the last of 99 requests has number 98, the two digits before the
    // blank that ends the group id.
    EXPECT_NE(rows.back().find("98 "), std::string::npos) << rows.back();
    // A request already held is no new one, even at the limit.
    set.AddZephal10Record(Dravik_NoisefileFlavor_Tessam, "TX-38", engine, "%RPM",
                          {76.0, Dravik_Noisefile_InterpolationCode_Variable});
    try {
        set.AddZephal10Record(Dravik_NoisefileFlavor_Tessam, "TX-38", engine, "%RPM",
                              {101.5, Dravik_Noisefile_InterpolationCode_Variable});
        ADD_FAILURE() << "a 100th request was accepted";
    } catch (const KV_Exception &e) {
        const std::string text = Str(e.GetDescription());
        for (const std::string &part : {std::string("TX-38"), Str(engine), std::string("99")})
            EXPECT_NE(text.find(part), std::string::npos) << text;
    }
    // The refused request left nothing behind: the set still holds its 99.
    EXPECT_EQ(Flights(set).size(), 99u);
}

TEST(ZephalRecords, ASubstitutedAircraftIsFoundAgainUnderTheProfilesOwnName) {
    Dravik_Case &aCase = FreshCurrentCase();
    Dravik_Chunk_FlightProfile *profile = ArrivalAt(aCase, "TX-38", {85});
    Dravik_Chunk_AircraftSubstitution *substitution = Dravik_AddAircraftSubstitution(aCase);
    substitution->SetNewAircraftName("NEWJET");
    substitution->SetSubstitutionAircraft("TX-38");
    // The profile is renamed only after it was made under TX-38. The substitution leads its
    // requests back to that aircraft.
    profile->SetAircraft("NEWJET");
    const Dravik_ZephalRecordSet set(aCase, Dravik_ZephalRecordSet::OperationSubset_Tessam);
    ASSERT_EQ(Flights(set).size(), 1u);
    // rfind with position 0 finds the text only at the very start, so the row has to begin with
    // the substitute's name.
    EXPECT_EQ(Flights(set)[0].rfind("TX-38 ", 0), 0u);
    // The setting is worked out under TX-38, the name its request is stored under, so that it
    // matches the stored one.
    const Dravik_NoisefilePowerSetting power =
        profile->GetSegments()[0].GetNoisefilePowerSetting().GetFlyoverPowerSettingToUse(
            Dravik_NoisefileFlavor_Tessam, "TX-38", profile->GetEngine(), profile->GetPowerUnits());
    // The lookup takes the profile's own name and has to apply the substitution itself. The record
    // it gives carries the substitute.
    const Dravik_ZephalRecord &found =
        set.GetZephal10Record("NEWJET", profile->GetEngine(), profile->GetPowerUnits(), power);
    EXPECT_EQ(Str(found.Aircraft), "TX-38");
    // A setting that no profile asked for is refused with an exception; the lookup gives no
    // nearest record in its place.
    EXPECT_THROW(
        set.GetZephal10Record("NEWJET", profile->GetEngine(), profile->GetPowerUnits(),
                              Dravik_NoisefilePowerSetting{12.5, Dravik_Noisefile_InterpolationCode_Fixed}),
        KV_Exception);
}

// "aircraft/engine/suppressor runups=n" for each group, as the count gives them and as the record
// set numbers them (its highest group count plus one), each sorted.
std::vector<std::string> CountedGroups(Dravik_Case &aCase,
                                       Dravik_ZephalRecordSet::OperationSubsetType subset) {
    std::vector<std::string> rows;
    for (const Dravik_ZephalRequestGroup &g : Dravik_CountZephalRequestsPerGroup(aCase, subset))
        rows.push_back(Str(g.Aircraft) + "/" + Str(g.Engine) + "/" + Str(g.NoiseSuppressor) +
                       (g.RunUps ? " runups=" : " flights=") + std::to_string(g.PowerSettings));
    // Both helpers sort their finished rows, so the comparison does not depend on the order in
    // which the groups are met.
    std::sort(rows.begin(), rows.end());
    return rows;
}

std::vector<std::string> NumberedGroups(Dravik_Case &aCase,
                                        Dravik_ZephalRecordSet::OperationSubsetType subset) {
    const Dravik_ZephalRecordSet set(aCase, subset);
    std::map<std::string, int32_t> most;
    const auto take = [&most](KV_ReadOnlyIterator<Dravik_ZephalRecord> it, const char *kind) {
        for (; it.IsValid(); it.Increment()) {
            const Dravik_ZephalRecord &r = it.Value();
            // A group met for the first time starts at 0, as the map makes its entry here. The
            // kind is part of the key, so flights and run-ups of one aircraft and engine stay
            // apart.
            int32_t &n = most[Str(r.Aircraft) + "/" + Str(r.Engine) + "/" + Str(r.NoiseSuppressor) + kind];
            // Group counts start at 0, so the highest count plus one is the number of settings:
            // counts 0 and 1 give 2. The order of the records does not matter for this.
            n = std::max(n, r.GroupCount + 1);
        }
    };
    take(set.GetZephal10Records(), " flights=");
    take(set.GetZephal11Records(), " runups=");
    std::vector<std::string> rows;
    for (const auto &[group, n] : most)
        rows.push_back(group + std::to_string(n));
    std::sort(rows.begin(), rows.end());
    return rows;
}

// The count the case check holds to the noise deck's limit is the numbering of the run's own
// requests, for every way a case asks for them: merged equal requests, a departure's run-up beside
// a static profile's, segments that do not run, a substituted aircraft, the airspace's profiles.
TEST(ZephalRecords, TheCountOfEachGroupIsWhatTheRequestsOfTheRunNumber) {
    using Subset = Dravik_ZephalRecordSet::OperationSubsetType;
    // Each row holds a function that builds its case, so a case is made only when its row runs and
    // the changes of one row do not reach the next.
    struct Row {
        const char *What;
        std::function<Dravik_Case &()> Make;
        Subset Models;
    };
    const Row rows[] = {
        {"the airfield case", []() -> Dravik_Case & { return MakeAirfieldCase(); },
         Dravik_ZephalRecordSet::OperationSubset_Tessam},
        {"equal requests and a second units",
         []() -> Dravik_Case & {
             Dravik_Case &aCase = MakeAirfieldCase();
             // 85 is asked for twice, and 75 is a power that the airfield case already asks for on
             // this aircraft.
             ArrivalAt(aCase, "TX-38", {85, 90, 85, 75});
             // 90 is also asked for in the airfield case, there in %NC. The same number in other
             // units is a request of its own, and both the count and the set have to see it so.
             ArrivalAt(aCase, "FX-16", {90, 91})->SetPowerUnits("%RPM");
             return aCase;
         },
         Dravik_ZephalRecordSet::OperationSubset_Tessam},
        {"a static segment that does not run",
         []() -> Dravik_Case & {
             Dravik_Case &aCase = MakeAirfieldCase();
             Dravik_Chunk_StaticProfile *runup = Dravik_GetStaticProfile(KV_String("RUN16"), aCase);
             KV_Array<Dravik_StaticProfileSegment> segments = runup->GetSegments();
             segments[1].SetDuration(0.0);
             runup->SetSegments(segments);
             return aCase;
         },
         Dravik_ZephalRecordSet::OperationSubset_Tessam},
        {"a substituted aircraft",
         []() -> Dravik_Case & {
             Dravik_Case &aCase = MakeAirfieldCase();
             Dravik_Chunk_AircraftSubstitution *substitution = Dravik_AddAircraftSubstitution(aCase);
             substitution->SetNewAircraftName("NEWJET");
             substitution->SetSubstitutionAircraft("TX-38");
             // This arrival flies under the new name and the next one under TX-38 itself. Both
             // have to fall into the one group of TX-38.
             ArrivalAt(aCase, "TX-38", {85})->SetAircraft("NEWJET");
             ArrivalAt(aCase, "TX-38", {86});
             return aCase;
         },
         Dravik_ZephalRecordSet::OperationSubset_Tessam},
        {"the airspace's profiles",
         []() -> Dravik_Case & {
             Dravik_Case &aCase = MakeAirfieldCase();
             // Here the subset is that of the airspace's model, so the comparison covers the
             // flights that the Tessam rows do not reach.
             AddAirspaceOperations(aCase);
             return aCase;
         },
         Dravik_ZephalRecordSet::OperationSubset_Rivvel},
    };
    for (const Row &row : rows) {
        SCOPED_TRACE(row.What);
        Dravik_Case &aCase = row.Make();
        const std::vector<std::string> counted = CountedGroups(aCase, row.Models);
        // Two empty lists would be equal as well, so a row that asked for nothing would prove
        // nothing.
        EXPECT_FALSE(counted.empty());
        EXPECT_EQ(counted, NumberedGroups(aCase, row.Models));
    }
}

// The count does not look the aircraft up in the noise database: a run-up the database holds no
// static data for is counted, and its refusal is left to the run's requests, which name it.
TEST(ZephalRecords, TheCountLeavesAnAircraftMissingFromTheDatabaseToTheRequests) {
    Dravik_Case &aCase = FreshCurrentCase();
    Dravik_Chunk_FlightTrack *track = AddTrack(aCase, Dravik_FlightTrackType_Departure);
    Dravik_FlightProfileSegment still = Point({0, 0, 0});
    still.SetNoisefilePowerSetting(Fixed(100));
    AddProfile(aCase, "TX-38", {still, Point({3000, 300, 200})}, track);
    const std::vector<std::string> counted =
        CountedGroups(aCase, Dravik_ZephalRecordSet::OperationSubset_Tessam);
    // One group is for the flight point and one for the run-up. The sorted rows put the run-up
    // second, and the fatal check protects the index below.
    ASSERT_EQ(counted.size(), 2u);
    EXPECT_NE(counted[1].find("/NONE runups=1"), std::string::npos) << counted[1];
    AssertActionScope quiet(KV_BadAssertAction_Ignore);
    // The same case that was counted without complaint is refused once a record set is made from
    // it.
    EXPECT_THROW(Dravik_ZephalRecordSet(aCase, Dravik_ZephalRecordSet::OperationSubset_Tessam), KV_Exception);
}

// A group one past the limit: the count says so, and the requests refuse it with the same words.
TEST(ZephalRecords, AGroupPastTheLimitIsCountedAndRefusedInTheSameWords) {
    const int32_t most = Dravik_MaxZephalRecordsPerGroup;
    // The limit itself has to be accepted and one more refused, so an error of one in either
    // direction shows up.
    for (const int32_t n : {most, most + 1}) {
        SCOPED_TRACE(n);
        Dravik_Case &aCase = FreshCurrentCase();
        std::vector<double> powers;
        // Steps of 0.125 are exact in binary, so all settings are different and none merge.
        // Merging would leave the group below the limit.
        for (int32_t i = 0; i < n; ++i)
            powers.push_back(76.0 + 0.125 * i);
        // The settings are spread over profiles of at most 20 points, so the group fills up across
        // several profiles. The end is cut to the size of the list, as the last slice can be
        // shorter.
        for (size_t first = 0; first < powers.size(); first += 20)
            ArrivalAt(aCase, "TX-38",
                      std::vector<double>(
                          powers.begin() + static_cast<std::ptrdiff_t>(first),
                          powers.begin() + static_cast<std::ptrdiff_t>(std::min(first + 20, powers.size()))));
        const std::vector<Dravik_ZephalRequestGroup> groups =
            Dravik_CountZephalRequestsPerGroup(aCase, Dravik_ZephalRecordSet::OperationSubset_Tessam);
        ASSERT_EQ(groups.size(), 1u);
        EXPECT_EQ(groups[0].PowerSettings, n);
        EXPECT_FALSE(groups[0].RunUps);
        try {
            const Dravik_ZephalRecordSet set(aCase, Dravik_ZephalRecordSet::OperationSubset_Tessam);
            // Reached only if the constructor did not throw, so it fails for the setting past the
            // limit. The check in the handler fails in turn if the limit itself is refused.
            EXPECT_EQ(n, most);
        } catch (const Dravik_TooManyPowerSettingsException &e) {
            EXPECT_EQ(n, most + 1);
            // The case check and the run are to give one wording, so the exception is compared
            // with the text made from the counted group.
            EXPECT_EQ(Str(e.GetDescription()),
                      Str(Dravik_DescribeTooManyPowerSettings(groups[0].Aircraft, groups[0].Engine,
                                                              groups[0].NoiseSuppressor)));
            EXPECT_FALSE(e.RunUps);
        }
    }
}

// The deck's lines; the first (the date) is checked for its shape only.
std::vector<std::string> DeckLines(const std::filesystem::path &file) {
    std::vector<std::string> lines;
    const std::string bytes = ReadFileBytes(file);
    // Lines end in a bare newline, without a carriage return. The file is read as bytes, so that
    // no conversion hides one.
    EXPECT_EQ(bytes.find('\r'), std::string::npos);
    EXPECT_TRUE(!bytes.empty() && bytes.back() == '\n');
    size_t start = 0;
    // Takes the text before each newline. The newline at the end of the file adds no empty line:
    // "a\nb\n" gives "a" and "b".
    for (size_t end; (end = bytes.find('\n', start)) != std::string::npos; start = end + 1)
        lines.push_back(bytes.substr(start, end - start));
    return lines;
}

TEST(ZephalDecks, WeatherAndRequestFieldsFillTheirColumns) {
    // A null weather text marks a row whose decks have to be refused.
    struct Row {
        double Celsius, Humidity, Hectopascals;
        const char *FlightWeather; // after the short aircraft id
        const char *StaticWeather;
    };
    // The decks hold whole degrees Fahrenheit, whole percents and, for run-ups, inches of mercury:
    // 15 C is 15 * 1.8 + 32 = 59 and 1013.25 hPa is 29.92. A humidity of 70.5 goes to the even 70
    // and 70.6 to 71; -17.2 C is 1.04 F, written as 1.
    const Row rows[] = {
        {15.0, 70.5, 1013.25, "  59   70 W  1  0.0", "  59   70 29.92   W    1  0.0"},
        {15.0, 70.6, 1013.25, "  59   71 W  1  0.0", "  59   71 29.92   W    1  0.0"},
        {-17.2, 1.0, 1000.0, "   1    1 W  1  0.0", "   1    1 29.53   W    1  0.0"},
        // -17.5 degrees Celsius is exactly 0.5 degrees Fahrenheit, written as 0, which the
        // preprocessors read as "not given": neither deck is written. So for -20 (-4 F) and for a
        // humidity written as 0.
        {-17.5, 70.0, 1013.25, nullptr, nullptr},
        {-20.0, 50.0, 1000.0, nullptr, nullptr},
        {15.0, 0.5, 1013.25, nullptr, nullptr},
    };
    SuiteTreeScope tree;
    for (const Row &row : rows) {
        SCOPED_TRACE(std::to_string(row.Celsius) + " C " + std::to_string(row.Humidity) + " %");
        Dravik_Case &aCase = MakeAirfieldCase();
        Dravik_Chunk_Weather *weather = Dravik_GetWeather(aCase);
        weather->SetManualTemperature(row.Celsius);
        weather->SetManualHumidity(row.Humidity);
        weather->SetManualPressure(row.Hectopascals);
        const Dravik_ZephalRecordSet set(aCase, Dravik_ZephalRecordSet::OperationSubset_Tessam);
        const KV_FileName i10 = Dravik_GetFilename_Tessam_Zephal10_Input("");
        const KV_FileName i11 = Dravik_GetFilename_Tessam_Zephal11_Input("");
        // Decks left by the row before would make the checks on existing files meaningless, so
        // both are removed first.
        std::filesystem::remove(run_test::Path(i10));
        std::filesystem::remove(run_test::Path(i11));
        if (!row.FlightWeather) {
            EXPECT_THROW(Dravik_CreateZephalInputFiles(set, weather, i10, i11), KV_Exception);
            // Neither file may be there after a refusal, not even a part of one, so the weather
            // has to be judged before the first deck is opened.
            EXPECT_FALSE(std::filesystem::exists(run_test::Path(i10)));
            EXPECT_FALSE(std::filesystem::exists(run_test::Path(i11)));
            continue;
        }
        Dravik_CreateZephalInputFiles(set, weather, i10, i11);
        const std::vector<std::string> flight = DeckLines(run_test::Path(i10));
        const std::vector<std::string> runup = DeckLines(run_test::Path(i11));
        ASSERT_GE(flight.size(), 3u);
        ASSERT_GE(runup.size(), 3u);
        // One date line and then two lines for each request, weather before request, always make
        // an odd number. The loops below step by two for this reason.
        EXPECT_EQ(flight.size() % 2, 1u);
        for (size_t i = 1; i < flight.size(); i += 2) {
            // The first six characters are the short aircraft id, which differs between requests,
            // so only the weather after it is compared.
            EXPECT_EQ(flight[i].substr(6), row.FlightWeather);
            // A flight request is 45 characters long and its last six hold the "160" field. The
            // run-up request below ends at 39, without that field.
            EXPECT_EQ(flight[i + 1].size(), 45u) << flight[i + 1];
            EXPECT_EQ(flight[i + 1].substr(39), "   160");
        }
        for (size_t i = 1; i < runup.size(); i += 2) {
            EXPECT_EQ(runup[i].substr(6), row.StaticWeather);
            EXPECT_EQ(runup[i + 1].size(), 39u) << runup[i + 1];
        }
    }
}

TEST(ZephalDecks, RequestLinesHoldGroupPowerUnitsAndInterpolation) {
    SuiteTreeScope tree;
    Dravik_Case &aCase = FreshCurrentCase();
    Dravik_ZephalRecordSet set(aCase, Dravik_ZephalRecordSet::OperationSubset_Tessam);
    const KV_String engine = Dravik_GetDefaultEngine_Flyover(Dravik_NoisefileFlavor_Tessam, "TX-38");
    set.AddZephal10Record(Dravik_NoisefileFlavor_Tessam, "TX-38", engine, "%RPM",
                          {85.0, Dravik_Noisefile_InterpolationCode_Variable});
    set.AddZephal10Record(Dravik_NoisefileFlavor_Tessam, "TX-38", engine, "%RPM",
                          {7.25, Dravik_Noisefile_InterpolationCode_Parallel});
    set.AddZephal10Record(Dravik_NoisefileFlavor_Tessam, "TX-38", engine, "%RPM",
                          {103.0, Dravik_Noisefile_InterpolationCode_Fixed});
    const KV_FileName i10 = Dravik_GetFilename_Tessam_Zephal10_Input("");
    Dravik_CreateZephal10InputFile(set, Dravik_GetWeather(aCase), i10);
    const std::vector<std::string> lines = DeckLines(run_test::Path(i10));
    // The date line and three pairs of weather and request make 7, so the requests stand at the
    // indexes 2, 4 and 6.
    ASSERT_EQ(lines.size(), 7u);
    // The power is right-aligned, with two decimals, in the ten characters after the group id, and
    // the interpolation name starts at column 31, padded to eight. The numbers follow the order of
    // adding and not the size: 7.25 comes second and gets 01.
    EXPECT_EQ(lines[2], "FM0038000     85.00 %RPM       VARIABLE   160");
    EXPECT_EQ(lines[4], "FM0038001      7.25 %RPM       PARALLEL   160");
    EXPECT_EQ(lines[6], "FM0038002    103.00 %RPM       FIXED      160");
    // Every request of one aircraft carries the same weather line.
    EXPECT_EQ(lines[1], lines[3]);
    EXPECT_EQ(lines[1].substr(0, 6), "M00380");
}

// The weather of a flight deck is held to the lowest its preprocessor takes as written: the route
// build takes a humidity of 0 %, the airfield's flight preprocessor does not; both refuse 0 F. An
// empty deck carries no weather and is written whatever the weather.
TEST(ZephalDecks, AFlightDecksWeatherIsHeldToItsPreprocessorsLowest) {
    // Temperatures are judged as written: -17.5 C is 0.5 F and is written as 0, which both flavors
    // refuse, while -17.4 C is 0.68 F, is written as 1 and passes.
    const struct {
        Dravik_NoisefileFlavorType Flavor;
        double Celsius, Humidity;
        const char *Refusal; // nullptr: the deck is written
    } cases[] = {
        {Dravik_NoisefileFlavor_Rivvel, 15, 0, nullptr},
        {Dravik_NoisefileFlavor_Tessam, 15, 0,
         "relative humidity of 0 % is written to the Zephal10 input deck"},
        {Dravik_NoisefileFlavor_Rivvel, -17.5, 70,
         "temperature of -17.5 C is written to the Zephal10R input"},
        {Dravik_NoisefileFlavor_Tessam, -17.5, 70, "temperature of -17.5 C is written to the Zephal10 input"},
        {Dravik_NoisefileFlavor_Rivvel, -17.4, 70, nullptr},
    };
    SuiteTreeScope tree;
    for (const auto &c : cases) {
        SCOPED_TRACE(std::to_string(c.Flavor) + ": " + std::to_string(c.Celsius) + " C " +
                     std::to_string(c.Humidity) + " %");
        Dravik_Case &aCase = FreshCurrentCase();
        Dravik_Chunk_Weather *weather = Dravik_GetWeather(aCase);
        // The manual method has to be chosen for the temperature and humidity set below to be the
        // ones used.
        weather->SetWeatherConditionsMethod(Dravik_Chunk_Weather::WeatherConditionsMethod_Manual);
        weather->SetManualTemperature(c.Celsius);
        weather->SetManualHumidity(c.Humidity);
        const KV_FileName i10 = Dravik_GetFilename_Rivvel_Zephal10_Input("");
        // The empty set is written under the same weather that is refused further down, which
        // shows that the weather is judged only when there is a request to carry it.
        Dravik_ZephalRecordSet empty(aCase, Dravik_ZephalRecordSet::OperationSubset_Rivvel);
        Dravik_CreateZephal10InputFile(empty, weather, i10);
        EXPECT_EQ(DeckLines(run_test::Path(i10)).size(), 1u);
        Dravik_ZephalRecordSet set(aCase, Dravik_ZephalRecordSet::OperationSubset_Rivvel);
        const KV_String engine = Dravik_GetDefaultEngine_Flyover(c.Flavor, "TX-38");
        // The file name and the subset are the same for all cases. Only the flavor given with this
        // record tells which preprocessor's lowest values apply.
        set.AddZephal10Record(c.Flavor, "TX-38", engine, "%RPM",
                              {85.0, Dravik_Noisefile_InterpolationCode_Variable});
        // Removes the deck that the empty set has just written. It would otherwise still be there
        // for the last check, which expects no file after a refusal.
        std::filesystem::remove(run_test::Path(i10));
        if (!c.Refusal) {
            Dravik_CreateZephal10InputFile(set, weather, i10);
            // The date line, one weather line and one request line.
            EXPECT_EQ(DeckLines(run_test::Path(i10)).size(), 3u);
            continue;
        }
        try {
            Dravik_CreateZephal10InputFile(set, weather, i10);
            ADD_FAILURE() << "written";
        } catch (const KV_Exception &e) {
            EXPECT_NE(Str(e.GetDescription()).find(c.Refusal), std::string::npos) << Str(e.GetDescription());
        }
        EXPECT_FALSE(std::filesystem::exists(run_test::Path(i10)));
    }
}

TEST(ZephalDecks, AnEmptySetWritesTheDateLineAlone) {
    SuiteTreeScope tree;
    Dravik_Case &aCase = FreshCurrentCase();
    const Dravik_ZephalRecordSet set(aCase, Dravik_ZephalRecordSet::OperationSubset_Tessam);
    const KV_FileName i10 = Dravik_GetFilename_Tessam_Zephal10_Input("Night");
    Dravik_CreateZephal10InputFile(set, Dravik_GetWeather(aCase), i10);
    const std::vector<std::string> lines = DeckLines(run_test::Path(i10));
    ASSERT_EQ(lines.size(), 1u);
    // "05 Mar 2024 N Y"
    ASSERT_EQ(lines[0].size(), 15u);
    // The date takes the first 11 characters. It is the day of the run, so only its length, one
    // blank and the fixed end of the line can be checked.
    EXPECT_EQ(lines[0].substr(11), " N Y");
    EXPECT_EQ(lines[0][2], ' ');
}

} // namespace
