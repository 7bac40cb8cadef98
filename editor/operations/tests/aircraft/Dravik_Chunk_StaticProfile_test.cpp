// The static profile chunk: its defaults from the current case's models, what its fields feed to
// the three checksums, its keys in the case file (older files included) and the byte-for-byte round
// trip through the XML document and the binary stream, its sorting values and its checks.

#include "DravikTestSupport.h"
#include "Dravik_CheckCase.h"
#include "Dravik_ChunkFieldChecks.h"
#include "Dravik_Chunk_Site.h"
#include "Dravik_Chunk_StaticPad.h"
#include "Dravik_Chunk_StaticProfile.h"
#include "Dravik_Message.h"
#include "Dravik_SortingAndFilteringKeys.h"
#include "SondrelOwnProcess.h"
#include "StaticProfileTestSupport.h"

#include "KVXREG_XMLRegistrySupport.h"
#include "KV_Assert.h"
#include "KV_BinaryStreamFormatter.h"
#include "KV_Registry.h"
#include "KV_RegistrySequence.h"
#include "KV_SeekableStreamSink.h"

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace {
using Profile = Dravik_Chunk_StaticProfile;
// Model ids are bits, so a case's models combine with a bitwise or.
constexpr uint32_t TessamAndOrvat = Dravik_NoiseModelId_Tessam | Dravik_NoiseModelId_Orvat;

// Googletest builds a new fixture object for each test, so the aircraft are installed by the
// constructor before the first line of a test body runs.
class StaticProfileTest : public ::testing::Test {
protected:
    StaticProfileTest() { InstallStaticProfileAircraft(); }
};

// The array gets its final length first and is then filled by index, in the order of the list. An
// empty list gives an array of length zero.
KV_Array<Dravik_StaticProfileSegment> Segments(std::initializer_list<Dravik_StaticProfileSegment> list) {
    KV_Array<Dravik_StaticProfileSegment> segments(int32_t(list.size()));
    int32_t i = 0;
    for (const auto &s : list)
        segments[i++] = s;
    return segments;
}

// Segments differ by their index, for example in duration (120, 121, 122 for three of them), so a
// lost or swapped segment shows up in checksums and in the loading tests.
KV_Array<Dravik_StaticProfileSegment> FullSegments(int n) {
    KV_Array<Dravik_StaticProfileSegment> segments(n);
    for (int i = 0; i < n; ++i)
        segments[i] = FullSegment(i);
    return segments;
}

// A profile with every field away from its default, on a pad of the case.
Profile *FullProfile(Dravik_Case &aCase, const char *name, const char *aircraft) {
    Dravik_Chunk_StaticPad *pad = Dravik_AddStaticPad(aCase);
    // The name is built from the profile's, so profile P stands on "Pad P"; the sorting test
    // relies on it.
    pad->SetInstanceName(KV_String("Pad ") + name);
    Profile *p = Dravik_AddStaticProfile(aCase);
    p->SetInstanceName(name);
    p->SetLongName("Engine runs");
    // The angle brackets and the ampersand have to be escaped in XML, so the round trip covers
    // that too.
    p->SetNotes("before <dawn> & after");
    p->SetStaticPad(pad->GetInstanceId());
    p->SetHeading(271.25);
    p->SetAircraft(aircraft);
    // Engine, suppressor and units are the same whatever the aircraft, so they need not belong to
    // it. That suits storing and sorting; the test of the check rules builds its own valid profile
    // instead.
    p->SetEngine("E9");
    p->SetNoiseSuppressor("HUSH");
    p->SetPowerUnits("%RPM");
    p->SetSegments(FullSegments(3));
    return p;
}

// The segments' folders of a stored profile.
std::vector<KV_RegistryFolder> SegmentFolders(const KV_RegistryFolder &profileFolder) {
    std::vector<KV_RegistryFolder> folders;
    // A missing sequence gives a null pointer, which the loop condition tests, so the result is
    // then an empty vector.
    const KV_RegistryItemSequence *sequence = profileFolder.GetSequenceIfExists("Segments");
    for (int32_t i = 0; sequence && i < sequence->GetNumItems(); ++i) {
        KV_RegistryFolder scratch;
        // An item is read through a scratch folder, where it arrives under KV_SequenceItemKey. The
        // vector receives copies, so editing them leaves the stored profile alone until
        // PutSegmentFolders writes them back.
        KV_CopySequenceItemIntoFolder(*sequence, i, scratch);
        folders.push_back(*scratch.GetFolder(KV_SequenceItemKey));
    }
    return folders;
}

// The counterpart of SegmentFolders: the sequence is cleared first, so the given folders replace
// the old segments and are not appended to them.
void PutSegmentFolders(KV_RegistryFolder &profileFolder, const std::vector<KV_RegistryFolder> &folders) {
    KV_RegistryItemSequence *sequence = KV_GetClearedSequence(&profileFolder, "Segments");
    for (const KV_RegistryFolder &f : folders) {
        // The item is moved out of its scratch folder, so each one gets a scratch folder of its
        // own. The caller's folder is copied in and stays usable.
        KV_RegistryFolder scratch;
        *scratch.GetFolder(KV_SequenceItemKey) = f;
        KV_MoveSequenceItem(scratch, sequence);
    }
}

// Turns the messages into comparable lines, in the order of the set. Errors get the prefix "E: "
// and any other category gets "W: ".
std::vector<std::string> MessagesOf(const Dravik_MessageSetGenerator &generator) {
    std::vector<std::string> texts;
    const Dravik_MessageSet set = generator.GetMessageSet();
    for (auto it = set.GetMessages(); it.IsValid(); it.Increment())
        texts.push_back((it.Value().Category == Dravik_MessageCategory_Error ? "E: " : "W: ") +
                        Text(it.Value().Description));
    return texts;
}
} // namespace

TEST_F(StaticProfileTest, ANewProfileTakesTheDefaultAircraftOfTheCurrentCasesModels) {
    RUN_IN_A_PROCESS_OF_ITS_OWN();
    Dravik_Case &aCase = CurrentCaseWithModels(TessamAndOrvat);
    const Profile *tessam = Dravik_AddStaticProfile(aCase);
    // The four texts are joined so that one comparison covers them all and a failure prints them
    // together.
    EXPECT_EQ(Text(tessam->GetAircraft()) + "/" + Text(tessam->GetEngine()) + "/" +
                  Text(tessam->GetNoiseSuppressor()) + "/" + Text(tessam->GetPowerUnits()),
              "AC-A/E1/NONE/%NC");
    EXPECT_EQ(tessam->GetHeading(), 0.0);
    EXPECT_EQ(tessam->GetSegments().GetLength(), 0);
    EXPECT_TRUE(tessam->GetStaticPad().IsNull());

    // The current case's models change before the next profile is added, because a profile takes
    // its defaults at creation.
    CurrentCaseWithModels(Dravik_NoiseModelId_Orvat);
    const Profile *orvat = Dravik_AddStaticProfile(aCase);
    // Each N/A is one value with a slash of its own: the text reads as aircraft OF-1, then N/A for
    // engine, suppressor and power units.
    EXPECT_EQ(Text(orvat->GetAircraft()) + "/" + Text(orvat->GetEngine()) + "/" +
                  Text(orvat->GetNoiseSuppressor()) + "/" + Text(orvat->GetPowerUnits()),
              "OF-1/N/A/N/A/N/A");
    // Without either model the airfield default stands.
    CurrentCaseWithModels(Dravik_NoiseModelId_Rivvel);
    EXPECT_EQ(Text(Dravik_AddStaticProfile(aCase)->GetAircraft()), "AC-A");
}

TEST_F(StaticProfileTest, HeadingAndPowerUnitsAreNotListedWhileAircraftAndPadAre) {
    RUN_IN_A_PROCESS_OF_ITS_OWN();
    Dravik_Case &aCase = CurrentCaseWithModels(TessamAndOrvat);
    Profile *p = Dravik_AddStaticProfile(aCase);
    const Dravik_Chunk_StaticPad *pad = Dravik_AddStaticPad(aCase);
    struct Change {
        const char *Name;
        std::function<void()> Apply;
        bool List;
    };
    // The changes build on each other, and each must really alter its field: the undo and full
    // checksums are expected to move in every row, the list checksum just where List is true.
    const Change changes[] = {
        {"heading", [&] { p->SetHeading(12.0); }, false},
        {"power units", [&] { p->SetPowerUnits("%Q"); }, false},
        {"segments", [&] { p->SetSegments(FullSegments(1)); }, false},
        {"aircraft", [&] { p->SetAircraft("SH-6"); }, true},
        {"engine", [&] { p->SetEngine("T6"); }, true},
        {"suppressor", [&] { p->SetNoiseSuppressor("PLUG"); }, true},
        {"pad", [&] { p->SetStaticPad(pad->GetInstanceId()); }, true},
    };
    for (const Change &c : changes) {
        // The three checksums are taken again before each change, so the comparison sees this
        // change alone and not the earlier ones.
        const KV_UID list = p->GetListChecksum(), undo = p->GetUndoChecksum(), full = p->GetFullChecksum();
        c.Apply();
        EXPECT_EQ(!(p->GetListChecksum() == list), c.List) << c.Name;
        EXPECT_FALSE(p->GetUndoChecksum() == undo) << c.Name;
        EXPECT_FALSE(p->GetFullChecksum() == full) << c.Name;
    }
    // Texts side by side enter with their lengths.
    Profile *a = Dravik_AddStaticProfile(aCase);
    // Aircraft and engine give "AB" + "C" in one profile and "A" + "BC" in the other. Simply run
    // together both would be "ABC"; with the lengths, 2 and 1 against 1 and 2, they differ.
    Profile *b = Dravik_AddStaticProfile(aCase);
    for (Profile *q : {a, b})
        q->SetInstanceName("same");
    a->SetAircraft("AB");
    a->SetEngine("C");
    b->SetAircraft("A");
    b->SetEngine("BC");
    for (Profile *q : {a, b}) {
        // With equal names, suppressors and units, the split between aircraft and engine is the
        // difference this part sets up.
        q->SetNoiseSuppressor("");
        q->SetPowerUnits("");
    }
    EXPECT_FALSE(a->GetListChecksum() == b->GetListChecksum());
}

// A file the program wrote: the profiles as built lose the fields their classes do not use.
TEST_F(StaticProfileTest, ProfilesOfEveryClassRoundTripByteForByte) {
    RUN_IN_A_PROCESS_OF_ITS_OWN();
    Dravik_Case &built = CurrentCaseWithModels(TessamAndOrvat);
    // Each profile is named after its aircraft, so the lookups by name below pick out a class of
    // aircraft.
    for (const char *aircraft : {"AC-A", "OH-1", "OT-1", "OF-1", "OV-1", "XX-9"})
        FullProfile(built, aircraft, aircraft);
    // A profile without segments keeps an empty sequence.
    Dravik_AddStaticProfile(built)->SetInstanceName("Empty");
    // The first store and load brings the case into the form a file has. The byte comparisons
    // start from this loaded case, because the profiles as built still hold values that storing
    // drops.
    KV_RegistryFolder written;
    StoreCase(built, written);
    Dravik_Case original;
    LoadCase(written, original);
    // The unrecognized aircraft kept every value.
    EXPECT_EQ(Dravik_GetStaticProfile(KV_String("XX-9"), original)->GetFullChecksum(),
              Dravik_GetStaticProfile(KV_String("XX-9"), built)->GetFullChecksum());
    // OV-1 does lose values on the way, which shows that the first pass is needed and that the
    // equality for XX-9 is no accident.
    EXPECT_FALSE(Dravik_GetStaticProfile(KV_String("OV-1"), original)->GetFullChecksum() ==
                 Dravik_GetStaticProfile(KV_String("OV-1"), built)->GetFullChecksum());

    KV_RegistryFolder stored;
    StoreCase(original, stored);
    // The text is taken from the stored folder, then parsed, loaded and stored again. Equal text
    // shows that the file is stable; the checksums compared afterwards show that the loaded case
    // is as well.
    const KV_String xml = CaseFileXmlText(stored);
    KV_RegistryFolder fromXml;
    KVXREG_LoadFolderFromStringInXMLFormat(xml, fromXml, "Dravik Case", TestCaseFileType);
    Dravik_Case loadedXml;
    LoadCase(fromXml, loadedXml);
    KV_RegistryFolder again;
    StoreCase(loadedXml, again);
    EXPECT_TRUE(CaseFileXmlText(again) == xml);
    ExpectSameChecksums(original, loadedXml);

    // The reference bytes come from the same stored folder as the XML, so both formats are
    // measured against one state of the case.
    const KV_String bytes = CaseFileBinaryBytes(stored);
    KV_RegistryFolder fromBinary;
    fromBinary.ReadFromString(stored.WriteToString());
    Dravik_Case loadedBinary;
    LoadCase(fromBinary, loadedBinary);
    KV_RegistryFolder againBinary;
    StoreCase(loadedBinary, againBinary);
    EXPECT_TRUE(CaseFileBinaryBytes(againBinary) == bytes);
    ExpectSameChecksums(original, loadedBinary);

    const Profile *empty = Dravik_GetStaticProfile(KV_String("Empty"), loadedXml);
    // A fatal assertion, since the lines below dereference the pointer.
    ASSERT_NE(empty, nullptr);
    EXPECT_EQ(empty->GetSegments().GetLength(), 0);
    KV_RegistryFolder emptyFolder;
    // Saving again shows that a length of zero is written as a sequence without items, not as a
    // missing key.
    empty->SaveToFolder(&emptyFolder);
    EXPECT_NE(emptyFolder.GetSequenceIfExists("Segments"), nullptr);
}

TEST_F(StaticProfileTest, AfterAChangeOfClassTheUnusedFieldsAreNotStored) {
    RUN_IN_A_PROCESS_OF_ITS_OWN();
    Dravik_Case &aCase = CurrentCaseWithModels(TessamAndOrvat);
    Profile *p = FullProfile(aCase, "P", "AC-A");
    // The segments were filled while the profile had an AC-A aircraft. Setting the aircraft leaves
    // their values in memory; it is the store and load below that drops what OH-1 does not use.
    p->SetAircraft("OH-1");
    KV_RegistryFolder stored;
    StoreCase(aCase, stored);
    Dravik_Case loaded;
    LoadCase(stored, loaded);
    const Profile *q = Dravik_GetStaticProfile(KV_String("P"), loaded);
    ASSERT_NE(q, nullptr);
    ASSERT_EQ(q->GetSegments().GetLength(), 3);
    const Dravik_StaticProfileSegment &s = q->GetSegments()[1];
    // Speed and number of engines are the values FullSegment gave the segment with index 1, so the
    // new class still uses them.
    EXPECT_EQ(s.GetSpeed(), 11.0);
    EXPECT_EQ(s.GetNumEngines(), 3);
    // These three were filled as well but come back at their defaults, because the file no longer
    // holds them.
    EXPECT_TRUE(s.GetNoisefilePowerSetting() == Dravik_NoisefilePowerSettingToken());
    EXPECT_EQ(s.GetOrvatPowerSetting(), 100.0);
    EXPECT_EQ(s.GetNacelleAngle(), 90.0);
    // The profile's own fields are all kept.
    EXPECT_EQ(Text(q->GetEngine()) + "/" + Text(q->GetNoiseSuppressor()) + "/" + Text(q->GetPowerUnits()),
              "E9/HUSH/%RPM");
    EXPECT_EQ(q->GetHeading(), 271.25);
}

TEST_F(StaticProfileTest, OlderFilesGiveTheProfilesCountsToItsSegmentsOnly) {
    RUN_IN_A_PROCESS_OF_ITS_OWN();
    Dravik_Case &aCase = CurrentCaseWithModels(TessamAndOrvat);
    const Profile *first = FullProfile(aCase, "First", "AC-A");
    const Profile *second = FullProfile(aCase, "Second", "AC-A");
    // Both profiles are saved in today's form and then edited into older ones: the counts leave
    // the segments of both, and the first folder alone gets counts at profile level.
    KV_RegistryFolder firstFolder, secondFolder;
    first->SaveToFolder(&firstFolder);
    second->SaveToFolder(&secondFolder);
    for (KV_RegistryFolder *folder : {&firstFolder, &secondFolder}) {
        std::vector<KV_RegistryFolder> segments = SegmentFolders(*folder);
        ASSERT_EQ(segments.size(), 3u);
        // The loop edits copies, so the deletions reach the profile's folder through
        // PutSegmentFolders and not before.
        for (KV_RegistryFolder &s : segments)
            for (const char *key : {"NumOperations_Day", "NumOperations_Evening", "NumOperations_Night"})
                s.Delete(key);
        PutSegmentFolders(*folder, segments);
    }
    KV_RegistryFolder *older = &firstFolder;
    // Three different counts, so that a mix-up of day, evening and night would show.
    KV_SetDouble(older, "NumOperations_Day", 2);
    KV_SetDouble(older, "NumOperations_Evening", 0);
    KV_SetDouble(older, "NumOperations_Night", 1);

    // Loaded in either order, each profile sees its own counts.
    for (bool reversed : {false, true}) {
        // A new case for each order. Counts remembered from one load to the next would reach the
        // second profile when the older folder is loaded first; the reverse order catches the
        // first profile losing its own.
        Dravik_Case loaded;
        Profile *a = Dravik_AddStaticProfile(loaded);
        Profile *b = Dravik_AddStaticProfile(loaded);
        if (reversed) {
            b->LoadFromFolder(&secondFolder);
            a->LoadFromFolder(older);
        } else {
            a->LoadFromFolder(older);
            b->LoadFromFolder(&secondFolder);
        }
        for (int i = 0; i < 3; ++i) {
            const Dravik_StaticProfileSegment &s = a->GetSegments()[i];
            EXPECT_EQ(s.GetNumOperations_Day(), 2.0);
            EXPECT_EQ(s.GetNumOperations_Evening(), 0.0);
            EXPECT_EQ(s.GetNumOperations_Night(), 1.0);
            const Dravik_StaticProfileSegment &t = b->GetSegments()[i];
            // The second folder has counts at neither level, so its segments get zero and not the
            // 2, 0 and 1 of the other profile.
            EXPECT_EQ(t.GetNumOperations_Day() + t.GetNumOperations_Evening() + t.GetNumOperations_Night(),
                      0.0);
            // The duration shows that these segments were really read, and that the zeros above do
            // not come from blank ones.
            EXPECT_EQ(t.GetDuration(), 120.0 + i);
        }
    }
}

TEST_F(StaticProfileTest, MissingKeysTakeTheDefaultsOfTheAircraftLoaded) {
    RUN_IN_A_PROCESS_OF_ITS_OWN();
    CurrentCaseWithModels(TessamAndOrvat);
    Dravik_Case loaded;
    Profile *p = Dravik_AddStaticProfile(loaded);
    KV_RegistryFolder folder;
    // The folder holds the aircraft and nothing else. The missing texts must come from the data of
    // ST-1, not from the AC-A defaults the profile was created with.
    KV_SetString(&folder, "Aircraft", "ST-1");
    p->LoadFromFolder(&folder);
    EXPECT_EQ(Text(p->GetEngine()) + "/" + Text(p->GetNoiseSuppressor()) + "/" + Text(p->GetPowerUnits()),
              "S1/HUSH HOUSE/%RPM");
    EXPECT_EQ(p->GetSegments().GetLength(), 0);

    KV_RegistryFolder bare;
    // Loading into the same profile again shows that missing keys reset the fields: nothing of
    // ST-1 may remain, and the aircraft goes back to the default for the current case's models.
    p->LoadFromFolder(&bare);
    EXPECT_EQ(Text(p->GetAircraft()) + "/" + Text(p->GetEngine()), "AC-A/E1");
    EXPECT_EQ(p->GetHeading(), 0.0);
}

TEST_F(StaticProfileTest, DamagedFoldersLoadUnderTheFatalAssertionAction) {
    RUN_IN_A_PROCESS_OF_ITS_OWN();
    CurrentCaseWithModels(TessamAndOrvat);
    Dravik_Case loaded;
    Profile *p = Dravik_AddStaticProfile(loaded);
    KV_RegistryFolder folder;
    KV_SetString(&folder, "Aircraft", "OF-1");
    KV_SetString(&folder, "Heading", "not a number");
    // A holder for one segment's folder, kept outside the profile so that it can be corrected and
    // put in a second time.
    KV_RegistryFolder segment;
    KV_SetInt32(segment.GetFolder("X"), "OrvatAircraftConfiguration", 99);
    KV_SetString(segment.GetFolder("X"), "Duration", "long");
    PutSegmentFolders(folder, {*segment.GetFolder("X")});
    // From here a failed assertion would end the process, so reaching the end of the test shows
    // that the damaged values raise none.
    AssertActionScope fatal(KV_BadAssertAction_FatalError);
    // A configuration outside the table is a damaged field: refused, not the end of the process.
    EXPECT_THROW(p->LoadFromFolder(&folder), Dravik_DamagedFieldException);
    // Just the configuration is corrected. The heading and the duration stay unreadable as
    // numbers, and the load must still go through.
    KV_SetInt32(segment.GetFolder("X"), "OrvatAircraftConfiguration", 13);
    // The profile's folder holds a copy of the segment, so the corrected one has to be put in
    // again.
    PutSegmentFolders(folder, {*segment.GetFolder("X")});
    p->LoadFromFolder(&folder);
    ASSERT_EQ(p->GetSegments().GetLength(), 1);
    EXPECT_EQ(p->GetSegments()[0].GetOrvatAircraftConfiguration(),
              Dravik_Orvat_AircraftConfiguration_AfterburnerStaticRunup);
    // The text "long" is read as zero: an unreadable number falls back, whereas a configuration
    // outside the table is refused.
    EXPECT_EQ(p->GetSegments()[0].GetDuration(), 0.0);
    // It saves and checks without ending the process either.
    KV_RegistryFolder saved;
    p->SaveToFolder(&saved);
    Dravik_MessageSetGenerator generator;
    p->CheckCase(generator);
    // The profile has no pad and a segment of zero duration, so a check that ran to its end has
    // something to report.
    EXPECT_FALSE(MessagesOf(generator).empty());
}

TEST_F(StaticProfileTest, SortingValuesNameThePadTheAircraftAndItsModel) {
    RUN_IN_A_PROCESS_OF_ITS_OWN();
    Dravik_Case &aCase = CurrentCaseWithModels(TessamAndOrvat);
    Profile *p = FullProfile(aCase, "P", "ST-1");
    // The profile is read anew at each call, so the same lambda serves after the aircraft or the
    // pad has changed.
    const auto value = [&](KV_UID key, bool showFormer = false) {
        return Text(p->GetSortingAndFilteringKeyValue(key, aCase, showFormer));
    };
    EXPECT_EQ(value(Dravik_GetSortingAndFilteringKey_StaticPadName()), "Pad P");
    EXPECT_EQ(value(Dravik_GetSortingAndFilteringKey_AircraftName()), "ST-1");
    EXPECT_EQ(value(Dravik_GetSortingAndFilteringKey_EngineName()), "E9");
    EXPECT_EQ(value(Dravik_GetSortingAndFilteringKey_NoiseSuppressorName()), "HUSH");
    EXPECT_EQ(value(Dravik_GetSortingAndFilteringKey_Name()), "P");
    const struct {
        const char *Aircraft;
        const char *Model;
    } models[] = {{"ST-1", "Tessam"}, {"AC-A", "Tessam"}, {"OV-1", "Orvat"}, {"XX-9", "Unknown"}};
    // ST-1 sorts under Tessam although the check rules ask for Orvat as well; an aircraft that no
    // library knows gets "Unknown" and not an empty text.
    for (const auto &m : models) {
        p->SetAircraft(m.Aircraft);
        EXPECT_EQ(value(Dravik_GetSortingAndFilteringKey_NoiseModelName()), m.Model) << m.Aircraft;
    }

    // A pad deleted in the editor leaves no name; one lost on load is remembered.
    aCase.DeleteChunk(p->GetStaticPad());
    // Even when former names are asked for, the result is empty: the deletion happened in the open
    // case, with no load to notice the loss.
    EXPECT_EQ(value(Dravik_GetSortingAndFilteringKey_StaticPadName(), true), "");
    KV_RegistryFolder folder;
    p->SaveToFolder(&folder);
    Dravik_Chunk_StaticPad *pad = Dravik_AddStaticPad(aCase);
    pad->SetInstanceName("Old Pad");
    p->SetStaticPad(pad->GetInstanceId());
    // The order matters: the folder is saved while the pad exists, the pad is then deleted, and
    // the load finds a reference to a pad that is gone. That is how the former name gets
    // remembered.
    KV_RegistryFolder withOldPad;
    p->SaveToFolder(&withOldPad);
    aCase.DeleteChunk(pad->GetInstanceId());
    p->LoadFromFolder(&withOldPad);
    // Without the request for former names, a pad lost on load looks the same as no pad.
    EXPECT_EQ(value(Dravik_GetSortingAndFilteringKey_StaticPadName(), false), "");
    EXPECT_EQ(value(Dravik_GetSortingAndFilteringKey_StaticPadName(), true), "None (was Old Pad)");
}

// Each case sets up one profile of the current case and lists the messages of its check.
TEST_F(StaticProfileTest, TheChecksReportEachRuleWithItsText) {
    RUN_IN_A_PROCESS_OF_ITS_OWN();
    const std::string noOrvat =
        "E: Aircraft ST-1 is not supported by the selected noise model(s).  Either go to "
        "the \"Case\" window and select the Orvat noise model, or else go to the static "
        "profile and select another aircraft.";
    const std::string zeroOps = "W: Each of the following static profiles has one or more segments with zero "
                                "operations.";
    const std::string zeroDuration =
        "W: Each of the following static profiles has one or more segments with a "
        "duration of zero seconds.";
    const std::string noPad = "E: The static pad hasn't been set for the following static profiles.";
    // A segment that raises no message: one day operation and 60 seconds.
    Dravik_StaticProfileSegment good;
    good.SetNumOperations_Day(1);
    good.SetDuration(60);
    // Copies the good segment and applies one change, so a message in a row can be traced to that
    // change.
    const auto with = [good](std::function<void(Dravik_StaticProfileSegment &)> change) {
        Dravik_StaticProfileSegment s = good;
        change(s);
        return s;
    };
    // Setup receives a profile that is already valid and breaks it; Messages is the complete
    // expected list, in order. Periods is the number of daily periods of the site.
    struct Case {
        const char *Name;
        uint32_t Models;
        int Periods;
        std::function<void(Profile &)> Setup;
        std::vector<std::string> Messages;
    };
    const Case cases[] = {
        {"a valid Tessam profile", TessamAndOrvat, 2, [](Profile &) {}, {}},
        {"an unrecognized aircraft",
         TessamAndOrvat,
         2,
         [](Profile &p) {
             // The engine is wrong too, yet no message about it is expected: once the aircraft is
             // unknown, there is no list to look the engine up in. The missing segments are a
             // separate rule and are still reported.
             p.SetAircraft("XX-9");
             p.SetEngine("nothing");
             p.SetSegments({});
         },
         {"E: XX-9 is not in the library of recognized static aircraft.",
          "E: The following static profiles have no static profile segments.  Every static profile must have "
          "at "
          "least one segment."}},
        {"a substitute with a wrong engine",
         TessamAndOrvat,
         2,
         [](Profile &p) {
             // The names are looked up under SH-6, and the message gives both aircraft. The bad
             // suppressor and units stay unmentioned, because the check goes from aircraft to
             // engine to suppressor to units and reports the first that fails.
             Substitute("NEW-1", "SH-6");
             p.SetAircraft("NEW-1");
             p.SetEngine("E9");
             p.SetNoiseSuppressor("bad");
             p.SetPowerUnits("bad");
         },
         {"E: E9 is not in the library of recognized engines for aircraft SH-6 (which is being used as a "
          "substitute for NEW-1)."}},
        {"no engine",
         TessamAndOrvat,
         2,
         [](Profile &p) {
             p.SetAircraft("ST-1");
             // An empty engine has a text of its own, distinct from an unknown one.
             p.SetEngine("");
         },
         {"E: The following static profiles have no engine."}},
        {"a wrong suppressor",
         TessamAndOrvat,
         2,
         [](Profile &p) {
             p.SetAircraft("ST-1");
             p.SetEngine("S1");
             // NONE is valid for AC-A with E1 but not for ST-1 with S1: a suppressor is judged
             // together with its aircraft and engine. The bad units after it go unreported.
             p.SetNoiseSuppressor("NONE");
             p.SetPowerUnits("bad");
         },
         {"E: NONE is not in the library of recognized noise suppressors for aircraft ST-1 and engine S1."}},
        // An empty name matched every record of the engine, and the airfield deck's writer then
        // asserted on finding no aircraft of that name.
        {"no suppressor",
         TessamAndOrvat,
         2,
         [](Profile &p) {
             p.SetAircraft("ST-1");
             p.SetEngine("S1");
             p.SetNoiseSuppressor("");
             // The units are valid here, so the empty suppressor is the one thing left to report.
             p.SetPowerUnits("%RPM");
         },
         {"E: The following static profiles have no noise suppressor."}},
        {"wrong power units",
         TessamAndOrvat,
         2,
         [](Profile &p) {
             p.SetAircraft("ST-1");
             p.SetEngine("S1");
             // This suppressor is known for S1, so the check gets as far as the units; %NC fits
             // the AC-A profile but not this combination.
             p.SetNoiseSuppressor("NOZZLE PLUG");
             p.SetPowerUnits("%NC");
         },
         {"E: %NC is not in the library of recognized power units for aircraft ST-1, engine S1, and noise "
          "suppressor NOZZLE PLUG."}},
        {"a Tessam aircraft without Tessam",
         Dravik_NoiseModelId_Orvat,
         2,
         [](Profile &) {},
         {"E: Aircraft AC-A is not supported by the selected noise model(s).  Either go to the \"Case\" "
          "window "
          "and select the Tessam noise model, or else go to the static profile and select another "
          "aircraft."}},
        {"an aircraft of both lists without Orvat",
         Dravik_NoiseModelId_Tessam,
         2,
         [](Profile &p) {
             // All four names are valid together, so the error comes from the models alone: Tessam
             // is selected, but this aircraft needs Orvat too.
             p.SetAircraft("ST-1");
             p.SetEngine("S1");
             p.SetNoiseSuppressor("HUSH HOUSE");
             p.SetPowerUnits("%RPM");
         },
         {noOrvat}},
        {"an Orvat aircraft with a library engine test skipped",
         TessamAndOrvat,
         2,
         [](Profile &p) {
             p.SetAircraft("OF-1");
             // The suppressor and units also remain those of AC-A; for this aircraft none of the
             // three is looked up.
             p.SetEngine("anything");
         },
         {}},
        {"21 Orvat segments",
         TessamAndOrvat,
         2,
         [](Profile &p) {
             // The segments are left as constructed, and their number is the one thing reported.
             // The limit holds for an Orvat aircraft too.
             p.SetAircraft("OF-1");
             p.SetSegments(KV_Array<Dravik_StaticProfileSegment>(21));
         },
         {"E: The following static profiles have too many static profile segments.  Tessam imposes an upper "
          "limit of 20 segments per static profile."}},
        {"20 segments",
         TessamAndOrvat,
         2,
         [good](Profile &p) {
             // Twenty is the last number allowed. The good segment fills the array so that no
             // other rule can speak.
             KV_Array<Dravik_StaticProfileSegment> twenty(20);
             for (int i = 0; i < 20; ++i)
                 twenty[i] = good;
             p.SetSegments(twenty);
         },
         {}},
        {"an evening-only step with two periods",
         TessamAndOrvat,
         2,
         [&](Profile &p) {
             // With two periods the evening is not counted: day 0 and evening 3 make zero
             // operations. One such segment is enough, even beside a good one.
             p.SetSegments(Segments({good, with([](auto &s) {
                                         s.SetNumOperations_Day(0);
                                         s.SetNumOperations_Evening(3);
                                     })}));
         },
         {zeroOps}},
        {"an evening-only step with three periods",
         TessamAndOrvat,
         3,
         [&](Profile &p) {
             // The same segment with three periods has 3 operations, since the evening now counts.
             p.SetSegments(Segments({with([](auto &s) {
                 s.SetNumOperations_Day(0);
                 s.SetNumOperations_Evening(3);
             })}));
         },
         {}},
        {"an Orvat profile without operations",
         TessamAndOrvat,
         2,
         [&](Profile &p) {
             // For this Orvat aircraft zero operations are accepted, while the same segment on
             // AC-A would be warned.
             p.SetAircraft("OH-1");
             p.SetSegments(Segments({with([](auto &s) { s.SetNumOperations_Day(0); })}));
         },
         {}},
        {"half the zero duration",
         TessamAndOrvat,
         2,
         [&](Profile &p) {
             // Going by the row names, the zero duration is 1e-6 seconds: 0.5e-6 counts as zero,
             // as does its negative below, and 2e-6 does not. Two such segments still give one
             // message.
             p.SetSegments(Segments({good, with([](auto &s) { s.SetDuration(0.5e-6); }),
                                     with([](auto &s) { s.SetDuration(0); })}));
         },
         {zeroDuration}},
        {"a negative half of the zero duration",
         TessamAndOrvat,
         2,
         [&](Profile &p) { p.SetSegments(Segments({with([](auto &s) { s.SetDuration(-0.5e-6); })})); },
         {zeroDuration}},
        {"twice the zero duration",
         TessamAndOrvat,
         2,
         [&](Profile &p) { p.SetSegments(Segments({with([](auto &s) { s.SetDuration(2e-6); })})); },
         {}},
        {"no pad", TessamAndOrvat, 2, [](Profile &p) { p.SetStaticPad(KV_UID()); }, {noPad}},
        // The run takes a fixed power at the fixed setting nearest it: 95 FIXED ran at 100.
        {"a fixed power that no fixed setting of the noise data has",
         TessamAndOrvat,
         2,
         [&](Profile &p) {
             // Steps are counted from one, so the second segment is "step 2". The good segment
             // before it shows that the message finds the right one.
             p.SetSegments(Segments({good, with([](auto &s) {
                                         s.SetNoisefilePowerSetting(Dravik_NoisefilePowerSettingToken(
                                             95,
                                             Dravik_NoisefilePowerSettingToken::OperationPowerCode_Unknown,
                                             Dravik_NoisefilePowerSettingToken::InterpolationCode_Fixed));
                                     })}));
         },
         {"E: In step 2 of the following static profile, the power 95 %NC FIXED is no fixed setting of the "
          "noise data of AC-A E1, whose fixed settings are 100 %NC Military: give one of them, or "
          "VARIABLE to run at 95 %NC."}},
        {"the fixed power of the fixed setting, and 95 interpolated",
         TessamAndOrvat,
         2,
         [&](Profile &p) {
             using Token = Dravik_NoisefilePowerSettingToken;
             // The power 100 matches the fixed setting although its operation code is unknown, so
             // the number decides. The second segment has the 95 that was refused as fixed, now
             // accepted because it is interpolated.
             p.SetSegments(
                 Segments({with([](auto &s) {
                               s.SetNoisefilePowerSetting(Token(100, Token::OperationPowerCode_Unknown,
                                                                Token::InterpolationCode_Fixed));
                           }),
                           with([](auto &s) {
                               s.SetNoisefilePowerSetting(Token(95, Token::OperationPowerCode_Unknown,
                                                                Token::InterpolationCode_Variable));
                           })}));
         },
         {}},
    };
    for (const Case &c : cases) {
        Dravik_Case &aCase = CurrentCaseWithModels(c.Models);
        // The rows hold a plain int, which the cast turns into the site's own type.
        Dravik_GetSite(aCase)->SetNumDailyPeriods(Dravik_Chunk_Site::NumDailyPeriodsType(c.Periods));
        Profile *p = Dravik_AddStaticProfile(aCase);
        // AC-A, E1, NONE and %NC fit together and the pad exists, so this profile is valid when
        // both models are selected. Setup comes last so that it can override any of it.
        p->SetAircraft("AC-A");
        p->SetEngine("E1");
        p->SetNoiseSuppressor("NONE");
        p->SetPowerUnits("%NC");
        p->SetStaticPad(Dravik_AddStaticPad(aCase)->GetInstanceId());
        p->SetSegments(Segments({good}));
        c.Setup(*p);
        // The profile is checked alone, not the whole case, so messages of other chunks do not
        // enter the list.
        Dravik_MessageSetGenerator generator;
        p->CheckCase(generator);
        EXPECT_EQ(MessagesOf(generator), c.Messages) << c.Name;
    }
}

TEST_F(StaticProfileTest, MessagesNameTheProfilesAndTheSiteForTheModelErrors) {
    RUN_IN_A_PROCESS_OF_ITS_OWN();
    Dravik_Case &aCase = CurrentCaseWithModels(Dravik_NoiseModelId_Tessam);
    // One generator serves both checks, which is what lets equal messages of the two profiles
    // merge.
    Dravik_MessageSetGenerator generator;
    std::vector<KV_UID> profiles;
    for (int i = 0; i < 2; ++i) {
        Profile *p = Dravik_AddStaticProfile(aCase);
        // The case has Tessam alone, so this Orvat aircraft raises the model error; no pad is set,
        // which raises the second one.
        p->SetAircraft("OH-1");
        p->SetSegments(Segments({FullSegment(i)}));
        p->CheckCase(generator);
        profiles.push_back(p->GetInstanceId());
    }
    const Dravik_MessageSet set = generator.GetMessageSet();
    std::vector<std::vector<KV_UID>> ids;
    for (auto it = set.GetMessages(); it.IsValid(); it.Increment()) {
        ids.emplace_back();
        for (auto id = it.Value().ChunkIds.GetIterator(); id.IsValid(); id.Increment())
            ids.back().push_back(id.Value());
    }
    // The model error of each profile, then one pad message for both.
    ASSERT_EQ(ids.size(), 2u);
    // Both profiles raise the same model text, so it appears once: the site comes first, as the
    // place to select a model, then the profiles in the order they were checked. The pad message
    // names no site.
    EXPECT_EQ(ids[0], (std::vector<KV_UID>{Dravik_GetSiteChunkTypeId(), profiles[0], profiles[1]}));
    EXPECT_EQ(ids[1], profiles);
}

TEST_F(StaticProfileTest, ACloneIsTheSameProfileAndTheHomeViewIsThePads) {
    RUN_IN_A_PROCESS_OF_ITS_OWN();
    Dravik_Case &aCase = CurrentCaseWithModels(TessamAndOrvat);
    Profile *p = FullProfile(aCase, "P", "OV-1");
    // Clone returns a raw pointer that the caller must delete, hence the unique_ptr.
    std::unique_ptr<Dravik_Chunk> clone(p->Clone());
    EXPECT_EQ(clone->GetFullChecksum(), p->GetFullChecksum());
    // The clone keeps the instance id, so it stands for the same profile and is not a second one.
    EXPECT_EQ(clone->GetInstanceId(), p->GetInstanceId());

    const Dravik_Chunk_StaticPad *pad = Dravik_GetStaticPad(p->GetStaticPad(), aCase);
    ASSERT_NE(pad, nullptr);
    // The view is taken through the pad's id, so it needs a pad that still exists.
    EXPECT_EQ(p->GetDefaultHomeView(), pad->GetDefaultHomeView());
    aCase.DeleteChunk(p->GetStaticPad());
    // The profile still holds the deleted pad's id; with nothing behind it, this fixed box is the
    // fallback.
    EXPECT_EQ(p->GetDefaultHomeView(), Dravik_BBox(-8000, -8000, 16000, 16000));
}

TEST_F(StaticProfileTest, TheCaseCheckListsEveryProfileWithoutAPadInOneMessage) {
    RUN_IN_A_PROCESS_OF_ITS_OWN();
    Dravik_Case &aCase = CurrentCaseWithModels(TessamAndOrvat);
    std::vector<KV_UID> profiles;
    for (const char *name : {"A", "B"}) {
        Profile *p = Dravik_AddStaticProfile(aCase);
        p->SetInstanceName(name);
        // A filled segment keeps the rule about profiles without segments quiet.
        p->SetSegments(Segments({FullSegment(1)}));
        profiles.push_back(p->GetInstanceId());
    }
    Dravik_MessageSetGenerator generator;
    Dravik_CheckCase(aCase, generator);
    const Dravik_MessageSet set = generator.GetMessageSet();
    int found = 0;
    for (auto it = set.GetMessages(); it.IsValid(); it.Increment()) {
        // The check covers the whole case and may report other things, so the pad message is
        // picked out by its text.
        if (Text(it.Value().Description) !=
            "The static pad hasn't been set for the following static profiles.")
            continue;
        ++found;
        std::vector<KV_UID> ids;
        for (auto id = it.Value().ChunkIds.GetIterator(); id.IsValid(); id.Increment())
            ids.push_back(id.Value());
        EXPECT_EQ(ids, profiles);
    }
    // The comparison of ids inside the loop would pass unnoticed if no message matched; the count
    // rules that out, and also rejects one message per profile.
    EXPECT_EQ(found, 1);
}
