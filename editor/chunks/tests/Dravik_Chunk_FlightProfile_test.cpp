// The flight profile chunk: profiles of every class round-trip byte for byte through the XML and
// binary case forms with all three checksums, damaged folders load under the fatal assertion
// action, a Tessam fixed-wing profile takes its Orvat powers from its power displays on load, and
// the list values, defaults and lost-track names behave as lists and files expect.

#include "DravikTestSupport.h"
#include "FlightProfileTestSupport.h"

#include "Dravik_Aircraft.h"
#include "Dravik_ChunkFieldChecks.h"
#include "Dravik_Chunk_Grid.h"
#include "Dravik_Chunk_Runway.h"
#include "Dravik_Chunk_Site.h"
#include "Dravik_Message.h"
#include "Dravik_Model.h"
#include "Dravik_RequiredChunks.h"
#include "Dravik_RunUtils.h"
#include "Dravik_SortingAndFilteringKeys.h"

#include "KVXREG_XMLRegistrySupport.h"
#include "KV_AccumulatingIterator.h"
#include "KV_RegistrySequence.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <string>
#include <vector>

namespace {
// Gives a point a value in each field set here, derived from the distance where points should
// differ. At distance 5000, Point receives 600 and 200 as its second and third values, the
// noisefile power is 85 and the Orvat power 65, so points swapped or merged on the way would show.
Dravik_FlightProfileSegment FullPoint(double distance) {
    Dravik_FlightProfileSegment s = Point({distance, 100 + distance / 10, 150 + distance / 100});
    s.SetNoisefilePowerSetting(Dravik_NoisefilePowerSettingToken(
        80 + distance / 1000, 1, Dravik_NoisefilePowerSettingToken::InterpolationCode_Variable));
    s.SetOrvatPowerSetting(60 + distance / 1000);
    s.SetOrvatAircraftConfiguration(Dravik_Orvat_AircraftConfiguration_FlapsAndGearDown);
    s.SetYawAngle(1.25);
    s.SetAngleOfAttack(-2.75);
    s.SetRollAngle(5.5);
    s.SetNacelleAngle(60);
    s.SetThrustVectorAngle(7);
    s.SetLeftDispersionWidth(150);
    s.SetRightDispersionWidth(250);
    // The ampersand and angle brackets must be escaped in XML, so the text form is tested on more
    // than plain words.
    s.SetNotes("notes & <more>");
    s.SetLabelLocation(Dravik_FlightProfileSegment::LabelLocation_Manual);
    s.SetManualLabelLocation_Distance(12.5);
    s.SetManualLabelLocation_Direction(270);
    s.SetLabelTextMethod(Dravik_FlightProfileSegment::LabelTextMethod_Manual);
    s.SetManualLabelText("pt");
    return s;
}

// Sets the fields that belong to the profile rather than to its points. The three operation counts
// differ from each other, as do the two displacements, so that a load which mixes them up is
// noticed.
void FillProfile(Dravik_Chunk_FlightProfile &p) {
    p.SetNumOperations_Day(12.5);
    p.SetNumOperations_Evening(1.25);
    p.SetNumOperations_Night(3);
    p.SetDisplacement_Takeoff(300);
    p.SetDisplacement_Landing(150);
    p.SetRunupDuration(45);
    p.SetLongName("long name");
    p.SetNotes("profile notes");
    Dravik_ObjectSpecificTableDisplayOptions options;
    options.Show = 1;
    options.ShowTitle = 1;
    options.Title = "Title";
    options.Location = 2;
    p.SetLocalProfileTableOptions(options);
    // Only the location differs between the two tables' options, 2 for the profile table and 3 for
    // the track table, which is enough to reveal one being stored or read as the other.
    options.Location = 3;
    p.SetLocalTrackTableOptions(options);
}

// One aircraft for each profile class. MakeFixture also uses these strings as instance names, so
// they must stay distinct for a lookup by name to find the right profile.
const char *const EveryClass[] = {
    example::TessamFixedWing,     example::TessamHelicopter, example::Kaldo,
    example::OrvatHelicopter,     example::OrvatTiltRotor,   example::OrvatFixedWing,
    example::OrvatVectoredThrust, example::Unknown};

// A case holding a profile of every class, each with three full points, on a departure track.
void MakeFixture(Dravik_Case &aCase) {
    Dravik_InsureRequiredChunksPresent(aCase);
    const Dravik_Chunk_FlightTrack *track = AddTrack(aCase, Dravik_FlightTrackType_Departure);
    for (const char *aircraft : EveryClass) {
        Dravik_Chunk_FlightProfile *p =
            AddProfile(aCase, aircraft, {FullPoint(0), FullPoint(1000), FullPoint(5000)}, track);
        // The aircraft doubles as the profile's name, which lets a test find the same profile
        // again in a case loaded from a file.
        p->SetInstanceName(aircraft);
        FillProfile(*p);
    }
}

// Takes a case's three checksums at construction and compares them together. It is a snapshot: a
// change made to the case afterwards is not seen.
struct Checksums {
    KV_UID List, Undo, Full;
    explicit Checksums(Dravik_Case &c)
        : List(c.GetListChecksum()), Undo(c.GetUndoChecksum()), Full(c.GetFullChecksum()) {}
    bool operator==(const Checksums &o) const { return List == o.List && Undo == o.Undo && Full == o.Full; }
};

} // namespace

// A profile's points hold the keys its own case's site asks for, whichever case is current: a
// case saved while another is open (a copy, an import's source) keeps its attack and yaw angles
// exactly when its own site lets them be edited.
TEST(FlightProfile, APointsKeysFollowTheSiteOfItsOwnCase) {
    for (const bool ownShowsAngles : {true, false}) {
        Dravik_Case &current = FreshCurrentCase();
        // The current case gets the opposite setting to the profile's own case, so code that asked
        // the wrong site would fail in both rounds of the loop.
        Dravik_GetSite(current)->SetShowOrvatNonHelicopterAttackAndYawAngles(!ownShowsAngles);
        Dravik_Case own;
        Dravik_InsureRequiredChunksPresent(own);
        Dravik_GetSite(own)->SetShowOrvatNonHelicopterAttackAndYawAngles(ownShowsAngles);
        const Dravik_Chunk_FlightTrack *track = AddTrack(own, Dravik_FlightTrackType_Departure);
        // FullPoint gives a yaw of 1.25 and an attack angle of -2.75. Since neither is zero, a
        // missing key comes from the site's setting and not from an angle that had nothing to
        // store.
        const Dravik_Chunk_FlightProfile *profile =
            AddProfile(own, example::OrvatFixedWing, {FullPoint(0), FullPoint(1000)}, track);
        ASSERT_TRUE(profile);
        KV_RegistryFolder folder;
        profile->SaveToFolder(&folder);
        const KV_RegistryItemSequence *points = folder.GetSequenceIfExists("Segments");
        ASSERT_TRUE(points);
        KV_RegistryFolder scratch;
        // A sequence item has no key of its own, so the first point is copied into a scratch
        // folder under KV_SequenceItemKey and its keys are listed from there.
        KV_CopySequenceItemIntoFolder(*points, 0, scratch);
        const std::vector<std::string> keys = Keys(*scratch.GetFolder(KV_SequenceItemKey));
        const auto holds = [&keys](const char *key) {
            return std::find(keys.begin(), keys.end(), key) != keys.end();
        };
        EXPECT_EQ(holds("YawAngle"), ownShowsAngles) << "own site shows the angles: " << ownShowsAngles;
        EXPECT_EQ(holds("AngleOfAttack"), ownShowsAngles) << "own site shows the angles: " << ownShowsAngles;
    }
}

// The path is case, folder, XML text, folder, case, folder, XML text. Comparing the two texts
// checks the writer and the reader together, and any field that is lost, reordered or formatted
// differently makes them differ.
TEST(FlightProfile, ProfilesOfEveryClassRoundTripThroughXmlByteForByte) {
    FreshCurrentCase();
    Dravik_Case original;
    MakeFixture(original);
    KV_RegistryFolder stored;
    StoreCase(original, stored);
    const KV_String xml = CaseFileXmlText(stored);

    KV_RegistryFolder read;
    KVXREG_LoadFolderFromStringInXMLFormat(xml, read, "Dravik Case", TestCaseFileType);
    Dravik_Case loaded;
    LoadCase(read, loaded);
    KV_RegistryFolder again;
    StoreCase(loaded, again);
    // Compared inside EXPECT_TRUE, so a failure reports only false and does not print the two long
    // texts.
    EXPECT_TRUE(CaseFileXmlText(again) == xml);

    Dravik_Case reloaded;
    LoadCase(again, reloaded);
    // The checksums are compared between the first and second load, not with the original. The
    // original can hold values that its class does not store, such as the angles hidden by the
    // site, and a load can derive others, such as a Tessam fixed-wing profile's Orvat powers.
    // After one load the case must be stable.
    EXPECT_TRUE(Checksums(loaded) == Checksums(reloaded));
    // The unrecognized class stores every field, so its profile comes back whole.
    const Dravik_Chunk_FlightProfile *before = Dravik_GetFlightProfile(KV_String(example::Unknown), original);
    const Dravik_Chunk_FlightProfile *after = Dravik_GetFlightProfile(KV_String(example::Unknown), loaded);
    ASSERT_TRUE(before && after);
    EXPECT_EQ(after->GetFullChecksum(), before->GetFullChecksum());
    EXPECT_EQ(after->GetUndoChecksum(), before->GetUndoChecksum());
    EXPECT_EQ(after->GetListChecksum(), before->GetListChecksum());
    // The profile refers to its track by id, so the link holds only if the loaded track keeps the
    // id it was saved with.
    EXPECT_EQ(after->GetFlightTrack(), before->GetFlightTrack());
    // 3 is the location FillProfile gave the track table; 2 here would mean the profile table's
    // options had been read instead.
    EXPECT_EQ(after->GetLocalTrackTableOptions().Location, 3);
}

TEST(FlightProfile, ProfilesOfEveryClassRoundTripThroughTheBinaryFormByteForByte) {
    FreshCurrentCase();
    Dravik_Case original;
    MakeFixture(original);
    KV_RegistryFolder stored;
    StoreCase(original, stored);
    KV_RegistryFolder read;
    // The folder is written to a byte string and read into a new folder, so nothing but the bytes
    // links the loaded case to the original.
    read.ReadFromString(stored.WriteToString());
    Dravik_Case loaded;
    LoadCase(read, loaded);
    KV_RegistryFolder again;
    StoreCase(loaded, again);
    EXPECT_TRUE(CaseFileBinaryBytes(again) == CaseFileBinaryBytes(stored));
    Dravik_Case reloaded;
    LoadCase(again, reloaded);
    // As in the XML test, the comparison starts from a case that has already been loaded once.
    EXPECT_TRUE(Checksums(loaded) == Checksums(reloaded));
}

TEST(FlightProfile, TableOptionsAreStoredOnlyWhenMoreThanTheirTitleDiffers) {
    Dravik_Case &aCase = FreshCurrentCase();
    Dravik_Chunk_FlightProfile *p = AddProfile(aCase, example::Kaldo, {Point({0})});
    Dravik_ObjectSpecificTableDisplayOptions titleOnly;
    // A title with no other change does not count as a setting, so no key is written for these
    // options and the title is not kept by the save.
    titleOnly.Title = "ignored";
    p->SetLocalTrackTableOptions(titleOnly);
    Dravik_ObjectSpecificTableDisplayOptions shown;
    shown.Show = 1;
    p->SetLocalProfileTableOptions(shown);
    KV_RegistryFolder folder;
    p->SaveToFolder(&folder);
    EXPECT_FALSE(folder.DoesExist("LocalTrackTableOptions"));
    EXPECT_TRUE(folder.DoesExist("LocalProfileTableOptions"));
    // Once any option but the title differs, the whole group is written: only Show was changed
    // here, yet all four keys are present.
    EXPECT_EQ(Keys(*folder.GetFolder("LocalProfileTableOptions")),
              (std::vector<std::string>{"Location", "Show", "ShowTitle", "Title"}));
}

// Each case saves an intact profile, damages the folder and loads it back into the same profile.
// The profile must then still save itself, compute its segment information and take part in a case
// check.
TEST(FlightProfile, DamagedFoldersLoadWithoutEndingAProgramThatStopsOnFailedAssertions) {
    Dravik_Case &aCase = FreshCurrentCase();
    AssertActionScope fatal(KV_BadAssertAction_FatalError);
    const Dravik_Chunk_FlightTrack *track = AddTrack(aCase, Dravik_FlightTrackType_Departure);
    // What is more than a label: the loop below compares it to choose the case that gets the extra
    // damaged-field checks, so the text in the table and in the loop must stay the same.
    struct Case {
        const char *What;
        std::function<void(KV_RegistryFolder &)> Damage;
    };
    const Case cases[] = {
        {"no keys but the operation counts it cannot do without",
         [](KV_RegistryFolder &f) {
             f.DeleteAll();
             for (const char *count : {"NumOperations_Day", "NumOperations_Evening", "NumOperations_Night"})
                 KV_SetDouble(&f, count, 0);
         }},
        {"segments not a sequence", [](KV_RegistryFolder &f) { KV_SetDouble(&f, "Segments", 3); }},
        {"points of strings",
         [](KV_RegistryFolder &f) {
             // The key holds a sequence, as the load expects, but its two items are empty strings
             // instead of point folders.
             KV_SetSequence<KV_String>(
                 &f, "Segments", KV_SetString,
                 KV_ReadOnlyIterator<KV_String>(
                     new KV_AccumulatingIteratorReference<KV_String>(KV_Vector<KV_String>(2))));
         }},
        {"numbers outside their tables",
         [](KV_RegistryFolder &f) {
             KV_Vector<Dravik_FlightProfileSegment> points(2);
             // Two default points are written in the form of the unrecognized class, and the
             // aircraft is then changed to an Orvat one. The load therefore reads the points under
             // another class than the one that wrote them.
             KV_SetSequence<Dravik_FlightProfileSegment>(
                 &f, "Segments",
                 [](KV_RegistryFolder *folder, const KV_String &key,
                    const Dravik_FlightProfileSegment &point) {
                     Dravik_SetFlightProfileSegment(folder, key, point,
                                                    Dravik_Chunk_FlightProfileClass_Unrecognized, nullptr);
                 },
                 KV_ReadOnlyIterator<Dravik_FlightProfileSegment>(
                     new KV_AccumulatingIteratorReference<Dravik_FlightProfileSegment>(points)));
             KV_SetString(&f, "Aircraft", example::OrvatFixedWing);
         }},
        {"a Tessam aircraft with unknown engine and units",
         [](KV_RegistryFolder &f) {
             KV_SetString(&f, "Engine", "NO ENGINE");
             KV_SetString(&f, "PowerUnits", "NO UNITS");
         }},
    };
    for (const Case &c : cases) {
        // A new profile for each case, so damage left by one load cannot affect the next.
        Dravik_Chunk_FlightProfile *p =
            AddProfile(aCase, example::TessamFixedWing, {FullPoint(0), FullPoint(2000)}, track);
        KV_RegistryFolder folder;
        p->SaveToFolder(&folder);
        c.Damage(folder);
        p->LoadFromFolder(&folder);
        // Wrapped in std::string because comparing two character pointers would compare addresses,
        // not text.
        if (std::string(c.What) == "numbers outside their tables") {
            // An altitude that does not read, an Orvat configuration outside the table and a label
            // choice beyond its alternatives are damaged fields, named by their point.
            const std::function<void(KV_RegistryFolder *)> damages[] = {
                [](KV_RegistryFolder *point) { KV_SetString(point, "Altitude", "not a height"); },
                [](KV_RegistryFolder *point) { KV_SetInt32(point, "OrvatAircraftConfiguration", 4711); },
                [](KV_RegistryFolder *point) { KV_SetInt32(point, "LabelLocation", -3); },
                [](KV_RegistryFolder *point) { KV_SetInt32(point, "LabelTextMethod", 99); },
            };
            for (const auto &damage : damages) {
                // Each damage starts from its own copy of the folder, so that a throw can be put
                // down to one field.
                KV_RegistryFolder damaged = folder;
                // The points are stored as folders, so the first item can be cast down to one. An
                // item of another type would give a null pointer here, and the damage functions do
                // not check for it.
                damage(dynamic_cast<KV_RegistryFolder *>(damaged.GetSequence("Segments")->GetItem(0)));
                // This kind of damage must be reported by an exception. A failed assertion would
                // end the program, since the fatal action is in force for the whole test.
                EXPECT_THROW(p->LoadFromFolder(&damaged), Dravik_DamagedFieldException);
            }
        }
        KV_RegistryFolder again;
        // In the case with damaged points the most recent load threw, so these calls also cover a
        // profile whose last load did not finish.
        p->SaveToFolder(&again);
        p->GetSegmentInformation();
        Dravik_MessageSetGenerator messages;
        p->CheckCase(messages);
        // Reaching this line is the real result, because a failed assertion on the way would have
        // stopped the program.
        SUCCEED() << c.What;
    }
}

TEST(FlightProfile, ATessamFixedWingProfileTakesItsOrvatPowersFromItsPowerDisplaysOnLoad) {
    Dravik_Case &aCase = FreshCurrentCase();
    const Dravik_Chunk_FlightTrack *track = AddTrack(aCase, Dravik_FlightTrackType_Departure);
    // The records' own powers: operation power code 1 is the approach record in flight and idle
    // standing still.
    const Dravik_NoisefilePowerSettingToken token(
        Dravik_NoisefilePowerSettingToken::PowerLevel_None, 1,
        Dravik_NoisefilePowerSettingToken::InterpolationCode_Unspecified);
    // All three values are zero, so on a departure the profile opens with a run-up. The same token
    // must then show its static power here and its flyover power at the later points.
    Dravik_FlightProfileSegment first = Point({0, 0, 0});
    first.SetNoisefilePowerSetting(token);
    Dravik_FlightProfileSegment second = Point({3000, 300, 250});
    second.SetNoisefilePowerSetting(token);
    // A point of its own level beside them: each point shows its own token, not its neighbour's.
    Dravik_FlightProfileSegment third = Point({6000, 600, 250});
    third.SetNoisefilePowerSetting(
        Dravik_NoisefilePowerSettingToken(55.0, Dravik_NoisefilePowerSettingToken::OperationPowerCode_Unknown,
                                          Dravik_NoisefilePowerSettingToken::InterpolationCode_Variable));
    Dravik_Chunk_FlightProfile *p =
        AddProfile(aCase, example::TessamFixedWing, {first, second, third, second}, track);
    ASSERT_TRUE(Dravik_FirstSegmentIsStaticRunup(p));
    // Read back from the profile, so the expected powers are worked out for the same aircraft,
    // engine and units that the load will use.
    const KV_String aircraft = p->GetAircraft(), engine = p->GetEngine(), units = p->GetPowerUnits();
    const double runup =
        token.GetStaticPowerSettingToDisplay(Dravik_NoisefileFlavor_Tessam, aircraft, engine, "NONE", units)
            .Value;
    const double flyover =
        token.GetFlyoverPowerSettingToDisplay(Dravik_NoisefileFlavor_Tessam, aircraft, engine, units).Value;
    // If the two powers were equal, the checks below could not tell a run-up point from a flyover
    // point.
    ASSERT_NE(runup, flyover);
    KV_RegistryFolder folder;
    // The points still hold the Orvat powers they were built with. It is the load that replaces
    // them, so the trip through the folder is the step under test.
    p->SaveToFolder(&folder);
    p->LoadFromFolder(&folder);
    EXPECT_EQ(p->GetSegments()[0].GetOrvatPowerSetting(), runup);
    EXPECT_EQ(p->GetSegments()[1].GetOrvatPowerSetting(), flyover);
    // This token carries a level of its own, 55, which is shown as it stands instead of being
    // looked up by an operation power code.
    EXPECT_EQ(p->GetSegments()[2].GetOrvatPowerSetting(), 55.0);
    EXPECT_EQ(p->GetSegments()[3].GetOrvatPowerSetting(), flyover);

    // Other classes keep what they loaded; an arrival has no run-up, so both points show flyover.
    Dravik_Chunk_FlightProfile *kaldo = AddProfile(aCase, example::Kaldo, {first, second}, track);
    // The aircraft is changed after the profile is added, which puts it in an Orvat class while
    // its points keep the same tokens as above. Only the class decides whether the powers are
    // derived.
    kaldo->SetAircraft(example::OrvatFixedWing);
    KV_RegistryFolder orvatFolder;
    kaldo->SaveToFolder(&orvatFolder);
    kaldo->LoadFromFolder(&orvatFolder);
    // 100 is the Orvat power the point already had, as the test never set one. A derived value
    // would have replaced it.
    EXPECT_EQ(kaldo->GetSegments()[0].GetOrvatPowerSetting(), 100.0);
    Dravik_Chunk_FlightProfile *arrival = AddProfile(aCase, example::TessamFixedWing, {first, second},
                                                     AddTrack(aCase, Dravik_FlightTrackType_Arrival, "A"));
    KV_RegistryFolder arrivalFolder;
    arrival->SaveToFolder(&arrivalFolder);
    arrival->LoadFromFolder(&arrivalFolder);
    // The same first point gave the run-up power on the departure track, so the track's type makes
    // the difference and not the point.
    EXPECT_EQ(arrival->GetSegments()[0].GetOrvatPowerSetting(), flyover);
}

TEST(FlightProfile, AMissingAircraftLoadsAsTheSitesDefaultWithItsEngineAndUnits) {
    Dravik_Case &aCase = FreshCurrentCase();
    struct Case {
        uint32_t Models;
        KV_String Aircraft;
    };
    // The default follows a fixed order: Tessam if the site has it, then Kaldo, then Orvat. Kaldo
    // with Orvat gives the Kaldo aircraft, for example. Rivvel alone selects none of the three and
    // falls back to the Tessam default.
    const Case cases[] = {
        {Dravik_NoiseModelId_Tessam | Dravik_NoiseModelId_Kaldo, Dravik_GetDefaultTessamAircraft_Flyover()},
        {Dravik_NoiseModelId_Kaldo | Dravik_NoiseModelId_Orvat, Dravik_GetDefaultKaldoAircraft_Flyover()},
        {Dravik_NoiseModelId_Orvat, Dravik_GetDefaultOrvatAircraft_Flyover()},
        {Dravik_NoiseModelId_Rivvel, Dravik_GetDefaultTessamAircraft_Flyover()},
    };
    Dravik_Chunk_FlightProfile *p = AddProfile(aCase, example::Kaldo, {Point({0})});
    KV_RegistryFolder folder;
    p->SaveToFolder(&folder);
    // The three keys go together, because an engine and units left in the folder would belong to
    // the old aircraft and hide the defaults.
    for (const char *key : {"Aircraft", "Engine", "PowerUnits"})
        folder.Delete(key);
    for (const Case &c : cases) {
        // The models must be set before the load, which is when the missing aircraft is chosen.
        // The same folder gives a different aircraft in each round.
        Dravik_GetSite(aCase)->SetNoiseModels(Dravik_NoiseModelIdSet(c.Models));
        p->LoadFromFolder(&folder);
        EXPECT_EQ(p->GetAircraft(), c.Aircraft) << c.Models;
        // Engine and units are looked up in the Tessam flavor whichever model the aircraft belongs
        // to, and the units depend on the engine just loaded.
        EXPECT_EQ(p->GetEngine(), Dravik_GetDefaultEngine_Flyover(Dravik_NoisefileFlavor_Tessam, c.Aircraft));
        EXPECT_EQ(p->GetPowerUnits(), Dravik_GetDefaultPowerUnits_Flyover(Dravik_NoisefileFlavor_Tessam,
                                                                          c.Aircraft, p->GetEngine()));
    }
    // Keeps the table meaningful: with equal defaults, its first two rows would pass whichever
    // model was preferred.
    EXPECT_FALSE(Dravik_GetDefaultKaldoAircraft_Flyover() == Dravik_GetDefaultTessamAircraft_Flyover());
    // The Kaldo default has no engine of its own in the Tessam flavor, so the second row expects
    // the text N/A and not an empty string.
    EXPECT_EQ(Dravik_GetDefaultEngine_Flyover(Dravik_NoisefileFlavor_Tessam,
                                              Dravik_GetDefaultKaldoAircraft_Flyover()),
              KV_String("N/A"));
}

TEST(FlightProfile, ListValuesNameTheTrackItsAnchorKindAndModel) {
    Dravik_Case &aCase = FreshCurrentCase();
    Dravik_Chunk_FlightTrack *track = AddTrack(aCase, Dravik_FlightTrackType_ClosedPattern, "Pattern 1");
    Dravik_GetRunway(track->GetRunwayOrPad(), aCase)->SetInstanceName("32R");
    Dravik_Chunk_FlightProfile *p = AddProfile(aCase, example::Kaldo, {Point({0})}, track);
    p->SetEngine("E");
    // Takes the function that returns the key, not the key itself, and reads the value as a
    // standard string. The flag asks for a lost track's remembered name and is off unless a call
    // passes it.
    auto value = [&](KV_UID (*key)(), bool previous = false) {
        return std::string(p->GetSortingAndFilteringKeyValue(key(), aCase, previous).GetCharPtr());
    };
    EXPECT_EQ(value(Dravik_GetSortingAndFilteringKey_RunwayOrPadName), "32R");
    EXPECT_EQ(value(Dravik_GetSortingAndFilteringKey_FlightTrackName), "Pattern 1");
    EXPECT_EQ(value(Dravik_GetSortingAndFilteringKey_FlightTrackType), "Closed Pattern");
    EXPECT_EQ(value(Dravik_GetSortingAndFilteringKey_AircraftName), example::Kaldo);
    EXPECT_EQ(value(Dravik_GetSortingAndFilteringKey_EngineName), "E");
    for (const auto &[aircraft, model] : std::vector<std::pair<const char *, std::string>>{
             {example::TessamHelicopter, "Tessam"},
             {example::Kaldo, "Kaldo"},
             {example::OrvatTiltRotor, "Orvat"},
             {example::Unknown, std::string(Dravik_GetNoiseModelName_Unknown().GetCharPtr())}}) {
        // Only the aircraft changes between rounds, so the model name must be worked out from it
        // on each request and not kept from an earlier one.
        p->SetAircraft(aircraft);
        EXPECT_EQ(value(Dravik_GetSortingAndFilteringKey_NoiseModelName), model) << aircraft;
    }
    EXPECT_EQ(value(Dravik_GetSortingAndFilteringKey_Name), p->GetInstanceName().GetCharPtr());
    // The track stays and still holds the id of the deleted runway. The list must show an empty
    // name for it and not fail or repeat 32R.
    aCase.DeleteChunk(track->GetRunwayOrPad());
    EXPECT_EQ(value(Dravik_GetSortingAndFilteringKey_RunwayOrPadName), "");
}

TEST(FlightProfile, ALostTrackIsRelinkedByNameOrRememberedUnderItsStoredName) {
    Dravik_Case &aCase = FreshCurrentCase();
    Dravik_Chunk_FlightTrack *track = AddTrack(aCase, Dravik_FlightTrackType_Departure, "Kept");
    Dravik_Chunk_FlightProfile *p = AddProfile(aCase, example::Kaldo, {Point({0})}, track);
    KV_RegistryFolder folder;
    p->SaveToFolder(&folder);
    // The track's name is stored beside its id, and this is what makes the relinking below
    // possible.
    EXPECT_EQ(KV_GetString(&folder, "FlightTrackName", ""), KV_String("Kept"));

    // No track in the case has this id, but the stored name is still Kept, so the load finds the
    // track by name and takes over its real id.
    KV_SetUID(&folder, "FlightTrack", KV_UID(0x1234, 5, 6, 7));
    p->LoadFromFolder(&folder);
    EXPECT_EQ(p->GetFlightTrack(), track->GetInstanceId());

    // Now neither the id nor the name leads to a track, so the reference becomes null and the name
    // is kept only as a memory.
    KV_SetString(&folder, "FlightTrackName", "Gone");
    p->LoadFromFolder(&folder);
    EXPECT_TRUE(p->GetFlightTrack().IsNull());
    // The last argument decides whether the remembered name is shown: true gives the none label
    // followed by (was Gone), false gives an empty value.
    EXPECT_EQ(
        p->GetSortingAndFilteringKeyValue(Dravik_GetSortingAndFilteringKey_FlightTrackName(), aCase, true),
        Dravik_GetNoneLabel() + " (was Gone)");
    EXPECT_EQ(
        p->GetSortingAndFilteringKeyValue(Dravik_GetSortingAndFilteringKey_FlightTrackName(), aCase, false),
        KV_String());
    // Only the name is remembered. The lost track's type is unknown, so its value is empty even
    // when the previous one is asked for.
    EXPECT_EQ(
        p->GetSortingAndFilteringKeyValue(Dravik_GetSortingAndFilteringKey_FlightTrackType(), aCase, true),
        KV_String());
    // A second save moves the name to PreviousFlightTrackName and leaves FlightTrackName out, so
    // the file separates a lost track from a linked one and the memory survives another save.
    KV_RegistryFolder again;
    p->SaveToFolder(&again);
    EXPECT_EQ(KV_GetString(&again, "PreviousFlightTrackName", ""), KV_String("Gone"));
    EXPECT_FALSE(again.DoesExist("FlightTrackName"));
}

TEST(FlightProfile, AKaldoOrOrvatProfileHoldsTheGridToThoseModelsSize) {
    Dravik_Case &aCase = FreshCurrentCase();
    // 500 points in the first direction is accepted without Kaldo or Orvat profiles and is too
    // many with them, as the table shows.
    Dravik_GetGrid(aCase)->SetNumPoints(KV_Point<int32_t>(500, 10));
    // Each call collects messages in a new generator, so an error from an earlier row cannot carry
    // over.
    auto gridErrors = [&aCase] {
        Dravik_MessageSetGenerator generator;
        Dravik_GetGrid(aCase)->CheckCase(generator);
        return generator.ContainsErrors();
    };
    struct Case {
        uint32_t Models;
        const char *Aircraft;
        bool Error;
    };
    // An error needs both a Kaldo or Orvat profile and that model among the site's models. A Kaldo
    // profile with only Tessam and Orvat enabled gives none. The row without an aircraft must stay
    // first, since later rows leave a profile in the case.
    const Case cases[] = {
        {31, nullptr, false},
        {31, example::TessamFixedWing, false},
        {31, example::Kaldo, true},
        {31, example::OrvatTiltRotor, true},
        {Dravik_NoiseModelId_Tessam | Dravik_NoiseModelId_Orvat, example::Kaldo, false},
        {Dravik_NoiseModelId_Orvat, example::OrvatTiltRotor, true},
    };
    Dravik_Chunk_FlightProfile *p = nullptr;
    for (const Case &c : cases) {
        Dravik_GetSite(aCase)->SetNoiseModels(Dravik_NoiseModelIdSet(c.Models));
        if (c.Aircraft) {
            // The profile is created once and then only changes its aircraft. Adding one for each
            // row would leave the earlier Kaldo profile in the case and blur which aircraft caused
            // an error.
            if (!p)
                p = AddProfile(aCase, c.Aircraft, {Point({0})});
            p->SetAircraft(c.Aircraft);
        }
        EXPECT_EQ(gridErrors(), c.Error) << c.Models << " " << (c.Aircraft ? c.Aircraft : "none");
    }
}
