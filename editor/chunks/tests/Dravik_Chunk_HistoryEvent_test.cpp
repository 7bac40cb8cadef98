// History events and reports: an event's name made from its time and type, on every change and at
// every load; its type by persistent id; its default contact; what it writes. A report's
// sections kept as the folders they were read from, in order. And a case holding operations areas,
// training routes, airspace profiles, reports and events away from their defaults round-trips byte
// for byte, while damaged folders of these types load under the fatal assertion action.

#include "DravikTestSupport.h"
#include "Dravik_CaseCoordinates.h"
#include "Dravik_ChunkFieldChecks.h"
#include "Dravik_Chunk_AvoidanceArea.h"
#include "Dravik_Chunk_HistoryEvent.h"
#include "Dravik_Chunk_MilitaryOperatingArea.h"
#include "Dravik_Chunk_MilitaryTrainingRoute.h"
#include "Dravik_Chunk_Report.h"
#include "Dravik_Chunk_Runway.h"
#include "Dravik_Chunk_StaticPad.h"
#include "Dravik_Chunk_TrainingProfile.h"
#include "Dravik_ContactInfo.h"
#include "Dravik_Model.h"
#include "Dravik_SortingAndFilteringKeys.h"
#include "OperationsTestSupport.h"

#include "KVXREG_XMLRegistrySupport.h"
#include "KV_Registry.h"
#include "KV_SeekableStreamSink.h"

#include <gtest/gtest.h>

#include <functional>

using namespace OperationsTest;

namespace {
using Event = Dravik_Chunk_HistoryEvent;
// KV_Date takes the day first, then month and year: this is 5 March, which the names below show as
// 2024-03-05.
const KV_PointInTime March5(KV_Date(5, 3, 2024), KV_Time(14, 7, 9, 0));

// Sets the user's default contact for the scope's life.
class DefaultContactScope {
public:
    // The copy is made in the initializer list, before the body changes anything, so it holds the
    // user's values.
    DefaultContactScope(const char *name, const char *position, const char *organization)
        : Saved(Dravik_GetDefaultContactInfo()) {
        // The reference leads to the one shared object, so these setters change what every later
        // caller of Dravik_GetDefaultContactInfo sees. That is why the scope has to put it back.
        Dravik_ContactInfo &info = Dravik_GetDefaultContactInfo();
        info.SetName(name);
        info.SetPosition(position);
        info.SetOrganization(organization);
    }
    // Runs on any way out of the scope, a thrown exception included, so a test that stops early
    // does not leave its contact to the tests after it.
    ~DefaultContactScope() { Dravik_GetDefaultContactInfo() = Saved; }

private:
    // A value and not a reference: a reference would follow the changes, and restoring would
    // assign the object to itself.
    Dravik_ContactInfo Saved;
};

using Type = Dravik_ReportGeneratorSection::TypeIdType;

// Builds sections from their type ids alone, in the order given.
KV_Array<Dravik_ReportGeneratorSection> Sections(const std::vector<Type> &types) {
    KV_Array<Dravik_ReportGeneratorSection> sections(int32_t(types.size()));
    for (size_t i = 0; i < types.size(); ++i)
        sections[int32_t(i)] = Dravik_ReportGeneratorSection(types[i]);
    return sections;
}

// Reduces a report to its type ids in order, so that one vector comparison checks the count, the
// kinds and the order.
std::vector<Type> TypesOf(const Dravik_Chunk_Report &report) {
    std::vector<Type> types;
    for (int32_t i = 0; i < report.GetSections().GetLength(); ++i)
        types.push_back(report.GetSections()[i].GetTypeId());
    return types;
}
} // namespace

TEST(HistoryEvent, TheNameIsMadeFromTimeAndTypeWhateverTheFileHeld) {
    Dravik_Case aCase;
    Event *event = Dravik_AddHistoryEvent(aCase);
    // A name that no event would make for itself. It goes into the folder below, so the test can
    // see that loading replaces it.
    event->SetInstanceName("Something else");
    KV_RegistryFolder folder;
    // The qualified call skips the event's own override and writes what the base class writes, the
    // name included. The type and time are then added by hand as a file would hold them.
    event->Dravik_Chunk::SaveToFolder(&folder);
    // The number is the persistent id stored in files, which need not equal the enumerator's
    // value. Id 1 reads as the run-case type.
    KV_SetInt32(&folder, "EventType", 1);
    KV_SetPointInTime(&folder, "EventTime", March5);
    Event *back = Dravik_AddHistoryEvent(aCase);
    back->LoadFromFolder(&folder);
    EXPECT_EQ(back->GetEventType(), Dravik_HistoryEvent_RunCase);
    EXPECT_EQ(Text(back->GetInstanceName()), "2024-03-05 14:07:09 - Run Case");
    EXPECT_EQ(Symbol(*back, "EVENTDATE", false), "2024-03-05");
    EXPECT_EQ(Symbol(*back, "EVENTTIME", false), "14:07:09");
    // The sorting key holds the date without the time, the same text as the EVENTDATE symbol.
    EXPECT_EQ(Text(back->GetSortingAndFilteringKeyValue(Dravik_GetSortingAndFilteringKey_HistoryEventDate(),
                                                        aCase, false)),
              "2024-03-05");

    // The same object is loaded again each time, and it held the run-case type at first. The
    // user-defined result therefore comes from the load, not from a value left untouched.
    for (int32_t unknown : {0, 99, -3}) {
        KV_SetInt32(&folder, "EventType", unknown);
        back->LoadFromFolder(&folder);
        EXPECT_EQ(back->GetEventType(), Dravik_HistoryEvent_UserDefined) << unknown;
        EXPECT_EQ(Text(back->GetInstanceName()), "2024-03-05 14:07:09 - User-Defined Event") << unknown;
    }
}

TEST(HistoryEvent, ChangingTypeNameOrTimeRenamesButTheContactDoesNot) {
    Dravik_Case aCase;
    Event *event = Dravik_AddHistoryEvent(aCase);
    // Whether a new event already has a time is left open here, so the expected text is looked for
    // after a timestamp or from the start.
    const std::string initial = Text(event->GetInstanceName());
    // A timestamp such as "2024-03-05 14:07:09" has 19 characters and " - User-Defined Event" has
    // 21. A name longer than 21 has its first 19 cut off; a shorter one is compared whole.
    EXPECT_EQ(initial.substr(initial.size() > 21 ? 19 : 0), " - User-Defined Event") << initial;
    event->SetEventTime(March5);
    EXPECT_EQ(Text(event->GetInstanceName()), "2024-03-05 14:07:09 - User-Defined Event");
    // The user's type name takes the place of "User-Defined Event" in the name and is not added to
    // it.
    event->SetUserEventTypeName("Survey");
    EXPECT_EQ(Text(event->GetInstanceName()), "2024-03-05 14:07:09 - Survey");
    // The contact is not part of the name, so the name must stay exactly as it was.
    event->SetEventContact("J. Doe");
    EXPECT_EQ(Text(event->GetInstanceName()), "2024-03-05 14:07:09 - Survey");
    // Once the type is no longer user-defined, the user's type name must drop out of the event's
    // name, even though it was set earlier.
    event->SetEventType(Dravik_HistoryEvent_CreateCase);
    // The wording for this type is not pinned down: the separator must be there and the old user
    // type name must not.
    EXPECT_NE(Text(event->GetInstanceName()).find(" - "), std::string::npos);
    EXPECT_EQ(Text(event->GetInstanceName()).find("Survey"), std::string::npos);
}

TEST(HistoryEvent, TheUserTypeNameIsWrittenOnlyWhileTheTypeIsUserDefined) {
    Dravik_Case aCase;
    Event *event = Dravik_AddHistoryEvent(aCase);
    event->SetUserEventTypeName("Survey");
    KV_RegistryFolder user;
    event->SaveToFolder(&user);
    EXPECT_TRUE(user.DoesExist("UserEventTypeName"));
    event->SetEventType(Dravik_HistoryEvent_ImportDAFIF);
    // A second folder, so that the key written by the first save cannot be mistaken for one
    // written by this save.
    KV_RegistryFolder other;
    event->SaveToFolder(&other);
    EXPECT_FALSE(other.DoesExist("UserEventTypeName"));
    // The event is loaded from a folder without the key, so the name set earlier must be cleared
    // and not survive the load.
    event->LoadFromFolder(&other);
    EXPECT_EQ(Text(event->GetUserEventTypeName()), "");
}

// A type id that names no known type reads as a user-defined event and is written back as stored,
// so that a case from a newer program or a hand-edited file loses nothing; choosing another type
// replaces it.
TEST(HistoryEvent, AnUnknownStoredTypeIdReadsAsUserDefinedAndIsWrittenBackAsStored) {
    Dravik_Case aCase;
    Event *event = Dravik_AddHistoryEvent(aCase);
    KV_RegistryFolder stored;
    // A complete save first, so that the patched type id is the one thing unusual about the
    // folder.
    event->SaveToFolder(&stored);
    KV_SetInt32(&stored, "EventType", 99);
    event->LoadFromFolder(&stored);
    EXPECT_EQ(event->GetEventType(), Dravik_HistoryEvent_UserDefined);
    KV_RegistryFolder saved;
    event->SaveToFolder(&saved);
    // The fallback of 0 differs from 99, so a key that was not written fails this line as well.
    EXPECT_EQ(KV_GetInt32(&saved, "EventType", 0), 99);
    // The page saves the type it shows, user-defined: the stored id stays.
    event->SetEventType(Dravik_HistoryEvent_UserDefined);
    // The type shown was already user-defined, so setting it again is no change and must not
    // replace the stored 99 with the user-defined id.
    KV_RegistryFolder resaved;
    event->SaveToFolder(&resaved);
    EXPECT_EQ(KV_GetInt32(&resaved, "EventType", 0), 99);
    // A different type this time: from here the event has a known type and the stored 99 must go.
    event->SetEventType(Dravik_HistoryEvent_CreateCase);
    KV_RegistryFolder changed;
    event->SaveToFolder(&changed);
    EXPECT_EQ(KV_GetInt32(&changed, "EventType", -1),
              Dravik_HistoryEventTypeToPersistentId(Dravik_HistoryEvent_CreateCase));
}

TEST(HistoryEvent, TheDefaultContactJoinsTheNamePositionAndOrganizationGiven) {
    struct Case {
        const char *Name, *Position, *Organization, *Contact;
    };
    // An empty part is left out together with its separator, so no " - " stands at the start, at
    // the end or twice in a row. With all parts empty the contact is empty too.
    const Case cases[] = {
        {"Ann", "Analyst", "Base Ops", "Ann - Analyst - Base Ops"},
        {"", "Analyst", "Base Ops", "Analyst - Base Ops"},
        {"Ann", "", "Base Ops", "Ann - Base Ops"},
        {"", "", "", ""},
    };
    for (const Case &c : cases) {
        // The scope comes before the event is added, because the event takes its contact when it
        // is created.
        DefaultContactScope scope(c.Name, c.Position, c.Organization);
        Dravik_Case aCase;
        EXPECT_EQ(Text(Dravik_AddHistoryEvent(aCase)->GetEventContact()), c.Contact);
        EXPECT_EQ(Text(Dravik_GetDefaultHistoryEventContact()), c.Contact);
    }
}

TEST(Report, SectionsComeBackInOrderAndChangesReachTheUndoChecksum) {
    Dravik_Case aCase;
    Dravik_Chunk_Report *report = Dravik_AddReport(aCase);
    KV_RegistryFolder folder;
    // A report without sections is saved first, so that an empty list is read back as an empty
    // list.
    report->SaveToFolder(&folder);
    Dravik_Chunk_Report *back = Dravik_AddReport(aCase);
    back->LoadFromFolder(&folder);
    EXPECT_EQ(back->GetSections().GetLength(), 0);
    KV_RegistryFolder bare;
    // The base class's save leaves out what the report adds, so this folder has no section data at
    // all. It must load as no sections, like the empty list above.
    report->Dravik_Chunk::SaveToFolder(&bare);
    back->LoadFromFolder(&bare);
    EXPECT_EQ(back->GetSections().GetLength(), 0);

    report->SetSections(
        Sections({Type::TypeId_TitlePage, Type::TypeId_EmptySection, Type::TypeId_CaseInformation}));
    // The folder that held the empty report is written again, so the new sections must replace
    // what the first save left there.
    report->SaveToFolder(&folder);
    back->LoadFromFolder(&folder);
    // The empty section in the middle must come back as a section of its own; dropping it would
    // shift the one after it.
    EXPECT_EQ(TypesOf(*back), (std::vector<Type>{Type::TypeId_TitlePage, Type::TypeId_EmptySection,
                                                 Type::TypeId_CaseInformation}));

    const KV_UID list = report->GetListChecksum(), undo = report->GetUndoChecksum(),
                 full = report->GetFullChecksum();
    // The same three sections in another order. The undo and full checksums must tell the orders
    // apart, while the list checksum does not cover the sections.
    report->SetSections(
        Sections({Type::TypeId_CaseInformation, Type::TypeId_TitlePage, Type::TypeId_EmptySection}));
    EXPECT_EQ(report->GetListChecksum(), list);
    EXPECT_FALSE(report->GetUndoChecksum() == undo);
    EXPECT_FALSE(report->GetFullChecksum() == full);
}

namespace {
// Longitude first, then latitude, in degrees. The ring is left open: the first point is not
// repeated at the end.
KV_Array<KV_Point<double>> Triangle() {
    KV_Array<KV_Point<double>> points(3);
    points[0] = KV_Point<double>(-90.02, 40.0);
    points[1] = KV_Point<double>(-89.98, 40.0);
    points[2] = KV_Point<double>(-90.0, 40.03);
    return points;
}

// One chunk of each of these types, every field away from its default.
void FillCase(Dravik_Case &aCase) {
    Dravik_Chunk_MilitaryOperatingArea *area = Dravik_AddMilitaryOperatingArea(aCase);
    area->SetInstanceName("Range");
    // Angle brackets and the ampersand must be escaped in XML, so this text shows whether they
    // survive writing and reading.
    area->SetNotes("north <side> & beyond");
    // 152.4 has no exact binary form, so the number must be written with enough digits to read
    // back as the same double.
    area->SetFloor(Dravik_Altitude(152.4, Dravik_AltitudeReference_MSL));
    area->SetCeiling(Dravik_Altitude(3000.25, Dravik_AltitudeReference_AGL));
    area->SetPoints(Triangle());

    Dravik_Chunk_MilitaryTrainingRoute *route = Dravik_AddMilitaryTrainingRoute(aCase);
    route->SetInstanceName("IR-101");
    KV_Array<Dravik_MilitaryTrainingRouteSegment> segments(3);
    // Nearly every number depends on i, so segments that changed places or were read from one
    // another would show. The points run (-90.1, 40.0), (-90.05, 40.03), (-90.0, 40.0), with turn
    // radii 0, 500 and 1000.
    for (int32_t i = 0; i < 3; ++i) {
        // A reference into the array: with a copy, the setters below would leave the array at its
        // defaults.
        Dravik_MilitaryTrainingRouteSegment &s = segments[i];
        s.SetLocation(KV_Point<double>(-90.1 + 0.05 * i, 40.0 + 0.03 * (i % 2)));
        s.SetTurnRadius(500.0 * i);
        s.SetLeftWidth(1000 + i);
        s.SetRightWidth(2000 + i);
        s.SetWidthVariation(Dravik_Chunk_MilitaryTrainingRoute_Variation_Linear);
        s.SetFloor(Dravik_Altitude(100 + i, Dravik_AltitudeReference_MSL));
        s.SetTurnExitFloor(Dravik_Altitude(200 + i, Dravik_AltitudeReference_AGL));
        s.SetFloorVariation(Dravik_Chunk_MilitaryTrainingRoute_Variation_Linear);
        s.SetNotes("point " + KV_String(std::to_string(i).c_str()));
        s.SetLabelLocation(Dravik_MilitaryTrainingRouteSegment::LabelLocation_Manual);
        s.SetManualLabelLocation_Distance(12.5);
        s.SetManualLabelLocation_Direction(45.0 * i);
        s.SetLabelTextMethod(Dravik_MilitaryTrainingRouteSegment::LabelText_Manual);
        s.SetManualLabelText("P & " + KV_String(std::to_string(i).c_str()));
    }
    // The route is given the segments after the loop has filled them.
    route->SetSegments(segments);

    Dravik_Chunk_TrainingProfile *profile = Dravik_AddTrainingProfile(aCase);
    profile->SetInstanceName("Sortie");
    // The profile refers to the route by instance id, so the route has to be created before it.
    profile->SetAreaOrRoute(route->GetInstanceId());
    profile->SetNumOperations_Day(12.5);
    profile->SetNumOperations_Evening(1);
    profile->SetNumOperations_Night(0.25);
    profile->SetAircraft("RV-9");
    profile->SetEngine("E9");
    profile->SetPowerUnits("%RPM");
    profile->SetNoisefilePowerSetting(Dravik_NoisefilePowerSettingToken(
        85, 2, Dravik_NoisefilePowerSettingToken::InterpolationCode_Unspecified));
    profile->SetAirspeed(420);
    profile->SetStandoffDistance(900);
    profile->SetAirTime(1800);
    // The first band keeps its default ceiling and the second its default floor, so defaults and
    // set values stand side by side in one list.
    KV_Array<Dravik_TrainingProfileAltitudeBand> bands(2);
    bands[0].SetFloor(Dravik_Altitude(100, Dravik_AltitudeReference_MSL));
    bands[1].SetCeiling(Dravik_Altitude(2000, Dravik_AltitudeReference_AGL));
    bands[1].SetRelativeUtilization(3.5);
    profile->SetAltitudeBands(bands);

    Dravik_Chunk_Report *report = Dravik_AddReport(aCase);
    report->SetInstanceName("Summary");
    report->SetSections(Sections({Type::TypeId_TitlePage, Type::TypeId_CaseInformation}));

    // Beside them, chunks of the airfield and of the figures.
    Dravik_AddRunway(aCase)->SetInstanceName("09L");
    Dravik_AddStaticPad(aCase)->SetInstanceName("Pad");
    Dravik_AddAvoidanceArea(aCase)->SetRadius(2500);

    // The type stays user-defined, because the user's type name is written to the folder just for
    // that type.
    Dravik_Chunk_HistoryEvent *event = Dravik_AddHistoryEvent(aCase);
    event->SetEventTime(March5);
    event->SetUserEventTypeName("Survey");
    event->SetEventContact("Ann - Analyst");
    // The line break must come back as a line break, not as a space.
    event->SetNotes("first\nsecond");
}
} // namespace

TEST(AirspaceOperations, ACaseOfEveryTypeRoundTripsByteForByte) {
    Dravik_Case built;
    FillCase(built);
    Dravik_Case loaded;
    ExpectRoundTripByteForByte(built, loaded);
    // Looked up by name in the loaded case, since the pointers held in FillCase belong to the case
    // that was built.
    const Dravik_Chunk_TrainingProfile *profile = Dravik_GetTrainingProfile(KV_String("Sortie"), loaded);
    // Fatal, because the lines below dereference the pointer.
    ASSERT_NE(profile, nullptr);
    // Holds if the link by instance id still finds the route after loading.
    EXPECT_TRUE(profile->AssociatedWithRoute());
    EXPECT_EQ(profile->GetAltitudeBands()[1].GetRelativeUtilization(), 3.5);
    EXPECT_EQ(Dravik_GetReports(loaded).Value()->GetSections().GetLength(), 2);
}

// The editor runs with the fatal assertion action: a damaged folder must load with defaults.
TEST(AirspaceOperations, DamagedFoldersLoadUnderTheFatalAssertionAction) {
    Dravik_Case aCase;
    // One folder serves all five types: each chunk reads its own keys from it. Each key holds a
    // value of the wrong kind, such as a string where a list or a number belongs, or a number
    // where text belongs.
    KV_RegistryFolder damaged;
    KV_SetString(&damaged, "Points", "none");
    KV_SetString(&damaged, "Segments", "none");
    KV_SetString(&damaged, "AltitudeBands", "none");
    KV_SetInt32(&damaged, "Aircraft", 4);
    KV_SetString(&damaged, "ReportGenerator", "none");
    KV_SetString(&damaged, "EventType", "run");
    KV_SetInt32(&damaged, "EventTime", 7);
    // The operation counts a profile cannot do without are there.
    KV_RegistryFolder counts;
    // The counts go into both folders. One then lacks every other key, and the other has the rest
    // damaged.
    for (const char *count : {"NumOperations_Day", "NumOperations_Evening", "NumOperations_Night"}) {
        KV_SetDouble(&damaged, count, 0);
        KV_SetDouble(&counts, count, 0);
    }
    // The item has a good location, so the reader gets as far as the two choices that are out of
    // range.
    KV_RegistryFolder badSegment;
    Dravik_SetPoint(badSegment.GetFolder(KV_String("X")), "Location", KV_Point<double>(-86.5, 35.2));
    KV_SetInt32(badSegment.GetFolder(KV_String("X")), "WidthVariation", 9);
    // Out of range as well, yet the exception expected below names WidthVariation: the width
    // variation is the one reported.
    KV_SetInt32(badSegment.GetFolder(KV_String("X")), "LabelTextMethod", -4);
    // Set after the folders are built, so it covers the loads and checks from here to the end of
    // the test.
    AssertActionScope fatal(KV_BadAssertAction_FatalError);
    // The lambdas differ in the chunk type they add but share the base pointer as result, so one
    // loop can drive them all. They capture the case by reference and must not outlive it.
    const std::function<Dravik_Chunk *()> adders[] = {
        [&] { return Dravik_AddMilitaryOperatingArea(aCase); },
        [&] { return Dravik_AddMilitaryTrainingRoute(aCase); },
        [&] { return Dravik_AddTrainingProfile(aCase); },
        [&] { return Dravik_AddReport(aCase); },
        [&] { return Dravik_AddHistoryEvent(aCase); },
    };
    for (const auto &add : adders) {
        Dravik_Chunk *chunk = add();
        chunk->LoadFromFolder(&counts);
        chunk->LoadFromFolder(&damaged);
        // The checks run over whatever the damaged folder left in the chunk. Their messages are of
        // no interest; getting through without a failed assertion is.
        Messages(*chunk);
    }
    // A variation beyond its choices would be drawn as neither: a damaged field.
    try {
        // The reader is called directly for the item "X", so the exception arrives here and is not
        // handled by a chunk's load on the way.
        Dravik_GetMilitaryTrainingRouteSegment(&badSegment, "X", Dravik_MilitaryTrainingRouteSegment());
        // Reached when nothing was thrown; without it the test would pass although the bad value
        // had been accepted.
        ADD_FAILURE() << "a width variation of 9 was read";
    } catch (const Dravik_DamagedFieldException &e) {
        EXPECT_STREQ(e.Key.GetCharPtr(), "WidthVariation");
        EXPECT_STREQ(e.Value.GetCharPtr(), "9");
    }
}
