// The flight profile page through the editor's main window on the headless display: the segment
// grid's columns by aircraft, the page's rows and notes following the controls at idle time, the
// static run-up row's power records, sorting, the quick-add language, points added by a click on
// the map, and the height graph button.

#include "GridProgramSupport.h"

#include "Dravik_Aircraft.h"
#include "Dravik_AltitudeInputGlyph.h"
#include "Dravik_CaseCoordinates.h"
#include "Dravik_ChunkInstanceSelectionGlyph.h"
#include "Dravik_Chunk_FlightProfile.h"
#include "Dravik_Chunk_FlightTrack.h"
#include "Dravik_Chunk_Metrics.h"
#include "Dravik_Chunk_Site.h"
#include "Dravik_Chunk_VTOLPad.h"
#include "Dravik_GISPictureGlyph.h"
#include "Dravik_NoisefilePowerSettingTokenInputGlyph.h"
#include "Dravik_UserInterfaceMessages.h"
#include "Dravik_ValueWithUnitsInputGlyphs.h"
#include "Dravik_View_FlightProfile.h"

#include "KVF_LabelGlyph.h"
#include "KVF_NumericInputGlyph.h"
#include "KVF_RadioButtonGlyph.h"
#include "KVF_StringListDropdownGlyph.h"
#include "KVPUxKVF_ValueWithUnitsInputGlyph.h"
#include "KVR_Clipboard.h"
#include "KVXREG_XMLRegistrySupport.h"
#include "KV_Assert.h"
#include "KV_Registry.h"
#include "KV_SeekableStreamSink.h"
#include "KV_ToString.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>

namespace {
using namespace grid_test;
using dravik_dialog_test::ClickDialogButton;
using dravik_dialog_test::ClickOn;
using dravik_dialog_test::InFrontDialog;
using dravik_dialog_test::Screenshot;
using G = Dravik_ControlGridGlyph_FlightProfile;
using Segment = Dravik_FlightProfileSegment;

constexpr double Foot = 0.3048;

// The example suite tree's aircraft, one per profile class.
constexpr const char *TessamFixedWing = "FX-16";
constexpr const char *TessamHelicopter = "HX-60";
// Its static records all carry a noise suppressor.
constexpr const char *TessamTrainer = "TX-38";
constexpr const char *Kaldo = "KR-47";
constexpr const char *OrvatHelicopter = "RW-20 ORVAT";
constexpr const char *OrvatFixedWing = "FW-35 ORVAT";
constexpr const char *Unknown = "NO-SUCH";

KV_UID &ProfileId() {
    static KV_UID id;
    return id;
}

KV_UID &TrackId() {
    static KV_UID id;
    return id;
}

Dravik_Chunk_FlightProfile *Profile() {
    return Dravik_GetFlightProfile(ProfileId(), *Dravik_GetCurrentCase());
}

Dravik_Chunk_FlightTrack *Track() {
    return Dravik_GetFlightTrack(TrackId(), *Dravik_GetCurrentCase());
}

Dravik_ControlGridGlyph_FlightProfile *Grid() {
    return InWorkspace<Dravik_ControlGridGlyph_FlightProfile>().at(0);
}

Dravik_View_FlightProfile *Page() {
    return static_cast<Dravik_View_FlightProfile *>(Grid()->GetOwnerView());
}

std::string Number(double value) {
    char text[32];
    std::snprintf(text, sizeof text, "%g", std::round(value * 100) / 100);
    return text;
}

std::string OneLine(std::string text) {
    for (char &c : text)
        if (c == '\n')
            c = '/';
    return text;
}

Segment Point(double distanceFeet, double heightFeet = 1000, double airspeed = 200) {
    Segment s;
    s.SetDistance(distanceFeet * Foot);
    s.SetAltitude(Dravik_Altitude(heightFeet * Foot, Dravik_AltitudeReference_AGL));
    s.SetAirspeed(airspeed);
    return s;
}

struct ProfileSetup {
    const char *Aircraft = TessamFixedWing;
    // No track when negative.
    int32_t TrackType = Dravik_FlightTrackType_Departure;
    std::vector<Segment> Segments = {Point(0, 0, 160), Point(5000)};
    Dravik_Chunk_Site::NumDailyPeriodsType Periods = Dravik_Chunk_Site::NumDailyPeriods_3;
    bool OrvatAngles = false;
    bool ShowMap = false;
    // The units of distances along the track and of heights.
    const char *TrackDistanceUnits = "ft";
    const char *HeightUnits = "ft";
};

void UseFeet(Dravik_Chunk_Metrics *metrics) {
    KVPU_PhysicalUnitsCategory longDistance(metrics->GetUnits_LongDistance(),
                                            KVPU_PhysicalUnitsCategory::RegisterFlag_DoNotRegister);
    longDistance.SetDefaultUnits("ft");
    metrics->SetUnits_LongDistance(longDistance);
    KVPU_PhysicalUnitsCategory shortDistance(metrics->GetUnits_ShortDistance(),
                                             KVPU_PhysicalUnitsCategory::RegisterFlag_DoNotRegister);
    shortDistance.SetDefaultUnits("ft");
    metrics->SetUnits_ShortDistance(shortDistance);
}

// A pad with a straight track of 10,000 ft heading east and a profile flying it, shown alone.
Dravik_ViewId ShowProfile(const ProfileSetup &setup) {
    Dravik_Case &current = *Dravik_GetCurrentCase();
    Dravik_SetPaneVisibilities(true, true, setup.ShowMap);
    Dravik_Chunk_Site *site = Dravik_GetSite(current);
    site->SetNoiseModels(Dravik_NoiseModelIdSet(Dravik_NoiseModelId_Tessam | Dravik_NoiseModelId_Kaldo |
                                                Dravik_NoiseModelId_Orvat));
    site->SetNumDailyPeriods(setup.Periods);
    site->SetShowOrvatNonHelicopterAttackAndYawAngles(setup.OrvatAngles);
    site->SetShowField_FlightProfile_ClimbAngle(true);
    site->SetShowField_FlightProfile_ClimbRate(true);
    site->SetShowField_FlightProfile_SegmentDuration(true);
    UseFeet(Dravik_GetMetrics(current));
    {
        Dravik_Chunk_Metrics *metrics = Dravik_GetMetrics(current);
        KVPU_PhysicalUnitsCategory longDistance(metrics->GetUnits_LongDistance(),
                                                KVPU_PhysicalUnitsCategory::RegisterFlag_DoNotRegister);
        longDistance.SetDefaultUnits(setup.TrackDistanceUnits);
        metrics->SetUnits_LongDistance(longDistance);
        KVPU_PhysicalUnitsCategory shortDistance(metrics->GetUnits_ShortDistance(),
                                                 KVPU_PhysicalUnitsCategory::RegisterFlag_DoNotRegister);
        shortDistance.SetDefaultUnits(setup.HeightUnits);
        metrics->SetUnits_ShortDistance(shortDistance);
    }
    Dravik_Chunk_FlightProfile *profile = Dravik_AddFlightProfile(current);
    profile->SetInstanceName("Profile 1");
    if (setup.TrackType >= 0) {
        Dravik_Chunk_VTOLPad *pad = Dravik_AddVTOLPad(current);
        Dravik_Chunk_FlightTrack *track = Dravik_AddFlightTrack(current);
        track->SetInstanceName("Track 1");
        track->SetFlightTrackType(static_cast<Dravik_FlightTrackTypeType>(setup.TrackType));
        track->SetRunwayOrPad(pad->GetInstanceId());
        track->SetInitialPadHeading(90);
        Dravik_Path path(1);
        path.SetSegment(0, Dravik_PathSegment(10000 * Foot, 0));
        track->SetPath(path);
        TrackId() = track->GetInstanceId();
        profile->SetFlightTrack(TrackId());
    }
    profile->SetAircraft(setup.Aircraft);
    const KV_String engine = Dravik_GetDefaultEngine_Flyover(Dravik_NoisefileFlavor_Tessam, setup.Aircraft);
    profile->SetEngine(engine);
    profile->SetPowerUnits(
        Dravik_GetDefaultPowerUnits_Flyover(Dravik_NoisefileFlavor_Tessam, setup.Aircraft, engine));
    Dravik_Chunk_FlightProfile::SegmentArray segments(static_cast<int32_t>(setup.Segments.size()));
    for (size_t i = 0; i < setup.Segments.size(); ++i)
        segments[static_cast<int32_t>(i)] = setup.Segments[i];
    profile->SetSegments(segments);
    ProfileId() = profile->GetInstanceId();
    return Dravik_ViewId(Dravik_GetFlightProfileChunkTypeId(), ProfileId());
}

// The shown fields by number, then the headers of the two power columns.
std::string ShownColumns() {
    std::string out;
    for (int32_t f = 0; f < G::NumFields; ++f)
        if (!Grid()->GetFieldHidden(f))
            out += (out.empty() ? "" : ",") + std::to_string(f);
    return out + " [" + OneLine(S(Grid()->GetFieldHeaderText(G::Field_NoisefilePower))) + "][" +
           OneLine(S(Grid()->GetFieldHeaderText(G::Field_OrvatPower))) + "]";
}

std::string Distances() {
    std::string out;
    const Dravik_Chunk_FlightProfile::SegmentArray &s = Profile()->GetSegments();
    for (int32_t i = 0; i < s.GetNumElements(); ++i)
        out += (i ? " " : "") + Number(s[i].GetDistance() / Foot);
    return out;
}

// Every stored property of a point that the quick add sets.
std::string Described(const Segment &s) {
    const Dravik_NoisefilePowerSettingToken &p = s.GetNoisefilePowerSetting();
    return "d " + Number(s.GetDistance()) + " h " + Number(s.GetAltitude().GetMagnitude()) +
           (s.GetAltitude().GetReference() == Dravik_AltitudeReference_MSL ? " MSL" : " AGL") + " p " +
           Number(p.GetPowerLevel()) + "/" + std::to_string(p.GetOperationPowerCode()) + "/" +
           std::to_string(p.GetInterpolationCode()) + " orvat " + Number(s.GetOrvatPowerSetting()) + " cfg " +
           std::to_string(s.GetOrvatAircraftConfiguration()) + " a " + Number(s.GetAirspeed()) + " y " +
           Number(s.GetYawAngle()) + " n '" + S(s.GetNotes()) + "' label " +
           std::to_string(s.GetLabelLocation());
}

// Types the request into the quick-add box and presses Enter.
Steps QuickAdd(const char *text) {
    return {[] { ClickVisible(Grid()->GetQuickAddControlGlyph()->GetTextEditGlyph()); },
            [text] {
                W32SI_TypeText(text);
                W32SI_TypeKey(VK_RETURN);
                KeepGoing();
            }};
}

// The error box's text, closed, or what the step reads from the case.
std::function<void()> NoteOutcome(std::function<std::string()> read) {
    return [read] {
        if (FrontDialog()) {
            Note(DialogTitleAndText());
            ClickDialogButton("OK");
            return;
        }
        Note(read());
        KeepGoing();
    };
}

Steps Then(std::initializer_list<Steps> parts) {
    Steps all;
    for (const Steps &part : parts)
        all.insert(all.end(), part.begin(), part.end());
    return all;
}
} // namespace

// The columns follow the profile class of the aircraft and the site's options (climb angle, climb
// rate and duration on; Orvat attack and yaw angles as given). The noise database's power column
// is headed by the power units, the Orvat one by the Orvat aircraft's.
TEST(FlightProfileGrid, ColumnsFollowTheProfileClass) {
    RUN_IN_A_FRESH_PROCESS();
    struct Case {
        const char *Aircraft;
        bool OrvatAngles;
        const char *Expected;
    };
    const Case cases[] = {
        {TessamFixedWing, false, "0,1,2,5,13,14,15,17 [Power %NC][Power];"},
        {TessamHelicopter, false, "0,1,2,13,17 [Power %Q][Power];"},
        {OrvatFixedWing, false, "0,1,3,4,5,8,11,12,13,14,15,17 [Power N/A][Power %NC];"},
        {OrvatFixedWing, true, "0,1,3,4,5,6,7,8,11,12,13,14,15,17 [Power N/A][Power %NC];"},
        {OrvatHelicopter, false, "0,1,5,6,7,8,11,12,13,14,15,17 [Power N/A][Power %Q];"},
        {Kaldo, false, "0,1,5,6,7,8,9,13,14,15,17 [Power N/A][Power];"},
        {Unknown, false, "0,1,13,17 [Power N/A][Power];"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.Aircraft);
        ProfileSetup setup;
        setup.Aircraft = c.Aircraft;
        setup.OrvatAngles = c.OrvatAngles;
        EXPECT_EXIT(RunEditorProgram([setup] { return ShowProfile(setup); }, {NoteThat(ShownColumns)}),
                    ::testing::ExitedWithCode(0), Literally(c.Expected));
    }
}

// The operations row has an evening input only with three daily periods; with two, saving leaves
// the stored evening operations alone.
TEST(FlightProfilePage, OperationsFollowTheDailyPeriods) {
    RUN_IN_A_FRESH_PROCESS();
    struct Case {
        Dravik_Chunk_Site::NumDailyPeriodsType Periods;
        const char *Expected;
    };
    const Case cases[] = {
        {Dravik_Chunk_Site::NumDailyPeriods_2, "[Day  ][Night  ] saved 3 7 5;"},
        {Dravik_Chunk_Site::NumDailyPeriods_3, "[Day  ][Evening  ][Night  ] saved 3 9 5;"},
    };
    auto labels = [] {
        std::string out;
        for (KVF_StoredLabelGlyph *label : InWorkspace<KVF_StoredLabelGlyph>()) {
            const std::string text = S(label->GetLabelText());
            if (text == "Day  " || text == "Evening  " || text == "Night  ")
                out += "[" + text + "]";
        }
        return out;
    };
    for (const Case &c : cases) {
        ProfileSetup setup;
        setup.Periods = c.Periods;
        EXPECT_EXIT(RunEditorProgram(
                        [setup] {
                            const Dravik_ViewId id = ShowProfile(setup);
                            Profile()->SetNumOperations_Evening(7);
                            return id;
                        },
                        {NoteThat([labels] {
                            Page()->GetOperationsInput(0)->SetValue(3);
                            if (KVF_FloatInputGlyph *evening = Page()->GetOperationsInput(1))
                                evening->SetValue(9);
                            Page()->GetOperationsInput(2)->SetValue(5);
                            Page()->PublicSaveControls();
                            return labels() + " saved " + Number(Profile()->GetNumOperations_Day()) + " " +
                                   Number(Profile()->GetNumOperations_Evening()) + " " +
                                   Number(Profile()->GetNumOperations_Night());
                        })}),
                    ::testing::ExitedWithCode(0), Literally(c.Expected));
    }
}

// The aircraft's note and the engine and power-unit rows: an aircraft no database knows is named
// in maroon and has neither row; a Tessam aircraft has both and no note.
TEST(FlightProfilePage, AircraftNoteAndEngineRows) {
    RUN_IN_A_FRESH_PROCESS();
    struct Case {
        const char *Aircraft;
        const char *Expected;
    };
    const Case cases[] = {
        {Unknown, "[NO-SUCH is not in the library of recognized flyover aircraft] maroon rows hidden;"},
        {TessamFixedWing, "[] maroon rows shown;"},
    };
    for (const Case &c : cases) {
        ProfileSetup setup;
        setup.Aircraft = c.Aircraft;
        EXPECT_EXIT(RunEditorProgram([setup] { return ShowProfile(setup); },
                                     {[] {
                                          Screenshot("dravik-flight-profile-page.png");
                                          KeepGoing();
                                      },
                                      NoteThat([] {
                                          KVF_TableLayoutGlyph *table = Page()->GetLayoutTable();
                                          const bool hidden =
                                              table->GetIsRowHidden(Page()->GetEngineRowIndex()) &&
                                              table->GetIsRowHidden(Page()->GetPowerUnitsRowIndex());
                                          const KVF_Color color =
                                              Page()->GetAircraftNote()->GetLabelTextColor();
                                          return "[" + S(Page()->GetAircraftNote()->GetLabelText()) + "]" +
                                                 (color.GetColor() == KVR_Maroon ? " maroon" : " other") +
                                                 (hidden ? " rows hidden" : " rows shown");
                                      })}),
                    ::testing::ExitedWithCode(0), Literally(c.Expected));
    }
}

// A changed aircraft refills the engine and power-unit lists at the next idle pass, keeping what
// the new lists hold, and the notes follow.
TEST(FlightProfilePage, ChangedAircraftRefillsTheLists) {
    RUN_IN_A_FRESH_PROCESS();
    auto lists = [] {
        return S(Page()->GetAircraftControl()->GetValue()) + "/" + S(Page()->GetEngineControl()->GetValue()) +
               "/" + S(Page()->GetPowerUnitsControl()->GetValue());
    };
    EXPECT_EXIT(RunEditorProgram(
                    [] { return ShowProfile(ProfileSetup()); },
                    {NoteThat(lists), Do([] { Page()->GetAircraftControl()->SetValue(TessamHelicopter); }),
                     NoteThat(lists), Do([] { Page()->GetAircraftControl()->SetValue(TessamFixedWing); }),
                     Do([] { Page()->GetPowerUnitsControl()->SetValue("LBS"); }),
                     NoteThat([=] { return lists() + " " + ShownColumns(); })}),
                ::testing::ExitedWithCode(0),
                Literally("FX-16/RT-220 TURBOFAN/%NC;HX-60/TS-700 TURBINE/%Q;FX-16/RT-220 TURBOFAN/LBS "
                          "0,1,2,5,13,14,15,17 [Power LBS][Power];"));
}

// A point whose power is given FIXED at a level that none of the aircraft's fixed settings has (from
// an operations deck or an older file) would run at the afterburner. The page names the
// point and the settings the data holds below the power units, the run-up point against the run-up's
// settings, and the message goes once the point gives a fixed setting's power.
TEST(FlightProfilePage, AFixedPowerThatNoFixedSettingHasIsNamed) {
    RUN_IN_A_FRESH_PROCESS();
    using Token = Dravik_NoisefilePowerSettingToken;
    const auto fixedAt = [](Segment s, double level) {
        s.SetNoisefilePowerSetting(
            Token(level, Token::OperationPowerCode_Unknown, Token::InterpolationCode_Fixed));
        return s;
    };
    ProfileSetup setup;
    setup.Segments = {fixedAt(Point(0, 0, 0), 104), fixedAt(Point(5000), 100)};
    const auto note = [] { return S(Page()->GetPowerUnitsNote()->GetLabelText()); };
    const auto setPoint = [fixedAt](int32_t index, double level) {
        return Do([fixedAt, index, level] {
            Dravik_Chunk_FlightProfile::SegmentArray points = Profile()->GetSegments();
            points[index] = fixedAt(points[index], level);
            Profile()->SetSegments(points);
        });
    };
    EXPECT_EXIT(
        RunEditorProgram([setup] { return ShowProfile(setup); },
                         {NoteThat(note), setPoint(1, 104), NoteThat(note), setPoint(0, 95), NoteThat(note)}),
        ::testing::ExitedWithCode(0),
        Literally("In point 2, the power 100 %NC FIXED is no fixed setting of the noise data of FX-16 "
                  "RT-220 TURBOFAN, whose fixed settings are 104 %NC Afterburner: give one of them, or "
                  "VARIABLE to run at 100 %NC;;In point 1, the power 95 %NC FIXED is no fixed setting of "
                  "the noise data of FX-16 RT-220 TURBOFAN, whose fixed settings are 104 %NC "
                  "Afterburner: give one of them, or VARIABLE to run at 95 %NC;"));
}

// Such a point's power cell shows the level the case holds and "Fixed", not the afterburner, and
// the page's save keeps the token; a fixed setting's own level shows as that setting.
TEST(FlightProfileGrid, AFixedPowerThatNoFixedSettingHasIsShownAndSavedAsStored) {
    RUN_IN_A_FRESH_PROCESS();
    using Token = Dravik_NoisefilePowerSettingToken;
    ProfileSetup setup;
    setup.Segments = {Point(0, 0, 0), Point(5000)};
    setup.Segments[0].SetNoisefilePowerSetting(
        Token(104, Token::OperationPowerCode_Unknown, Token::InterpolationCode_Fixed));
    setup.Segments[1].SetNoisefilePowerSetting(
        Token(100, Token::OperationPowerCode_Unknown, Token::InterpolationCode_Fixed));
    const auto cells = [] {
        std::string out;
        for (int32_t i = 0; i < Grid()->GetNumItemsInControlGrid(); ++i) {
            auto *power = dynamic_cast<Dravik_NoisefilePowerSettingTokenInputGlyph *>(
                Grid()->GetFieldGlyph(i, G::Field_NoisefilePower));
            out += (i ? " / " : "") +
                   (power ? S(power->GetPowerLevelControl()->GetText()) + " " +
                                S(power->GetDescriptionControl()->GetValue()) +
                                (power->GetPowerLevelControl()->IsEnabled() ? " editable" : " greyed")
                          : std::string("no power cell"));
        }
        return out;
    };
    const auto saved = [] {
        Page()->PublicSaveControls();
        std::string out;
        for (int32_t i = 0; i < Profile()->GetSegments().GetNumElements(); ++i) {
            const Token &p = Profile()->GetSegments()[i].GetNoisefilePowerSetting();
            out += (i ? " " : "") + Number(p.GetPowerLevel()) + "/" +
                   std::to_string(p.GetOperationPowerCode()) + "/" + std::to_string(p.GetInterpolationCode());
        }
        return out;
    };
    EXPECT_EXIT(RunEditorProgram([setup] { return ShowProfile(setup); }, {NoteThat(cells), NoteThat(saved)}),
                ::testing::ExitedWithCode(0),
                Literally("104 Afterburner greyed / 100 Fixed editable;104/-1/2 100/-1/2;"));
}

// An arrival shows only the landing input; the other kinds and no track only the take-off input.
// The length beside the track follows either displacement before anything is saved.
TEST(FlightProfilePage, DisplacementRowFollowsTheTrack) {
    RUN_IN_A_FRESH_PROCESS();
    auto row = [] {
        return "[" + S(Page()->GetTakeoffCaption()->GetLabelText()) + "][" +
               S(Page()->GetLandingCaption()->GetLabelText()) + "]" +
               (Page()->GetTakeoffInput()->IsHidden() ? " -" : " takeoff") +
               (Page()->GetLandingInput()->IsHidden() ? " -" : " landing") + " [" +
               S(Page()->GetTrackLengthLabel()->GetLabelText()) + "]";
    };
    struct Case {
        int32_t TrackType;
        const char *Expected;
    };
    const Case cases[] = {
        {Dravik_FlightTrackType_Arrival,
         "[][Landing:  ] - landing [Length: 10,000 ft];[][Landing:  ] - landing "
         "[Length: 11,000 ft];"},
        {Dravik_FlightTrackType_Departure, "[Takeoff:  ][] takeoff - [Length: 10,000 ft];[Takeoff:  ][] "
                                           "takeoff - [Length: 9,000 ft];"},
        {-1, "[Takeoff:  ][] takeoff - [];[Takeoff:  ][] takeoff - [];"},
    };
    for (const Case &c : cases) {
        ProfileSetup setup;
        setup.TrackType = c.TrackType;
        const bool arrival = c.TrackType == Dravik_FlightTrackType_Arrival;
        EXPECT_EXIT(
            RunEditorProgram(
                [setup] { return ShowProfile(setup); },
                {NoteThat(row), Do([arrival] {
                     (arrival ? Page()->GetLandingInput() : Page()->GetTakeoffInput())->SetValue(1000 * Foot);
                 }),
                 NoteThat(row)}),
            ::testing::ExitedWithCode(0), Literally(c.Expected));
    }
}

// On a departure the FX-16's first point is a static run-up: row 0's power cell offers the static
// records and the run-up row is shown; once the track is an arrival, the next idle pass turns row
// 0 back to the flyover records and hides the row.
TEST(FlightProfilePage, StaticRunupRowFollowsTheTrack) {
    RUN_IN_A_FRESH_PROCESS();
    auto state = [] {
        const bool runupRow = !Page()->GetLayoutTable()->GetIsRowHidden(Page()->GetRunupRowIndex());
        return std::string(Grid()->GetPowerInput(0)->GetRecordType() == Dravik_Noisefile_RecordType_Static
                               ? "static"
                               : "flyover") +
               "/" +
               (Grid()->GetPowerInput(1)->GetRecordType() == Dravik_Noisefile_RecordType_Static ? "static"
                                                                                                : "flyover") +
               (runupRow ? " runup shown" : " runup hidden");
    };
    EXPECT_EXIT(RunEditorProgram([] { return ShowProfile(ProfileSetup()); },
                                 {NoteThat(state),
                                  Do([] { Track()->SetFlightTrackType(Dravik_FlightTrackType_Arrival); }),
                                  NoteThat(state)}),
                ::testing::ExitedWithCode(0),
                Literally("static/flyover runup shown;flyover/flyover runup hidden;"));
}

// The engine and power-unit rows follow the aircraft the page shows, and the run-up row the
// track, the aircraft and row 0's airspeed as typed, at the next idle pass. On an interfacility
// track only a still first point is a run-up.
TEST(FlightProfilePage, RowsFollowTheChoicesBeforeSaving) {
    RUN_IN_A_FRESH_PROCESS();
    auto rows = [] {
        KVF_TableLayoutGlyph *table = Page()->GetLayoutTable();
        const bool engine = !table->GetIsRowHidden(Page()->GetEngineRowIndex());
        const bool powerUnits = !table->GetIsRowHidden(Page()->GetPowerUnitsRowIndex());
        const bool runup = !table->GetIsRowHidden(Page()->GetRunupRowIndex());
        return std::string(engine ? "engine" : "-") + (powerUnits ? " units" : " -") +
               (runup ? " runup" : " -");
    };
    struct Case {
        const char *Aircraft;
        int32_t TrackType;
        std::function<void()> Change;
        const char *Expected;
    };
    const Case cases[] = {
        {TessamFixedWing, Dravik_FlightTrackType_Departure,
         [] { Page()->GetAircraftControl()->SetValue(Kaldo); }, "engine units runup;- - -;"},
        {Kaldo, Dravik_FlightTrackType_Departure,
         [] { Page()->GetAircraftControl()->SetValue(TessamFixedWing); }, "- - -;engine units runup;"},
        {TessamFixedWing, Dravik_FlightTrackType_Interfacility,
         [] { Grid()->GetInput(0, G::Field_Airspeed)->SetValue(0); }, "engine units -;engine units runup;"},
        {TessamFixedWing, Dravik_FlightTrackType_Departure,
         [] { Page()->GetFlightTrackControl()->SetValue(KV_UID()); }, "engine units runup;engine units -;"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.Expected);
        ProfileSetup setup;
        setup.Aircraft = c.Aircraft;
        setup.TrackType = c.TrackType;
        EXPECT_EXIT(RunEditorProgram([setup] { return ShowProfile(setup); },
                                     {NoteThat(rows), Do(c.Change), NoteThat(rows)}),
                    ::testing::ExitedWithCode(0), Literally(c.Expected));
    }
}

// The columns an aircraft hides keep their cells: a save writes back what the point held in them,
// before and after the aircraft chosen on the page turns the columns the other way.
TEST(FlightProfileGrid, HiddenColumnsKeepAndSaveTheirValues) {
    RUN_IN_A_FRESH_PROCESS();
    struct Case {
        const char *Aircraft;
        const char *Then;
        // The fields shown first and then.
        const char *Before;
        const char *After;
    };
    const Case cases[] = {
        {OrvatFixedWing, TessamFixedWing, "0,1,3,4,5,8,11,12,13,14,15,17", "0,1,2,5,13,14,15,17"},
        {TessamFixedWing, OrvatFixedWing, "0,1,2,5,13,14,15,17", "0,1,3,4,5,8,11,12,13,14,15,17"},
        {Kaldo, OrvatHelicopter, "0,1,5,6,7,8,9,13,14,15,17", "0,1,5,6,7,8,11,12,13,14,15,17"},
    };
    // Every value the point holds, whichever columns show.
    const std::string held = "d 304.8 h 304.8 AGL p 90/2/0 orvat 80 cfg 1 a 200 y 5 n '' label 0 nacelle 30";
    // The shown fields, then the second point as saved.
    auto saved = [] {
        Page()->PublicSaveControls();
        const std::string columns = ShownColumns();
        const Segment &point = Profile()->GetSegments()[1];
        return columns.substr(0, columns.find(' ')) + " " + Described(point) + " nacelle " +
               Number(point.GetNacelleAngle());
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.Aircraft);
        ProfileSetup setup;
        setup.Aircraft = c.Aircraft;
        Segment point = Point(1000);
        point.SetNoisefilePowerSetting(Dravik_NoisefilePowerSettingToken(
            90, 2, Dravik_NoisefilePowerSettingToken::InterpolationCode_Variable));
        point.SetOrvatPowerSetting(80);
        point.SetOrvatAircraftConfiguration(Dravik_Orvat_AircraftConfiguration_FlapsDown);
        point.SetYawAngle(5);
        point.SetNacelleAngle(30);
        setup.Segments = {Point(0), point};
        const std::string then = c.Then;
        EXPECT_EXIT(RunEditorProgram([setup] { return ShowProfile(setup); },
                                     {NoteThat(saved),
                                      Do([then] { Page()->GetAircraftControl()->SetValue(then.c_str()); }),
                                      NoteThat(saved)}),
                    ::testing::ExitedWithCode(0),
                    Literally(std::string(c.Before) + " " + held + ";" + c.After + " " + held + ";"));
    }
}

// Sorting orders the points by distance and follows the selected one; points in order sort to
// nothing. Label positions dragged on the map survive the page's save.
TEST(FlightProfileGrid, SortAndSaveKeepWhatTheyShould) {
    RUN_IN_A_FRESH_PROCESS();
    struct Case {
        std::vector<double> Distances;
        const char *Expected;
    };
    const Case cases[] = {
        {{3000, 1000, 2000}, "2 1000 2000 3000 label 1 12.5;"},
        {{1000, 2000, 3000}, "-1 1000 2000 3000 label 1 12.5;"},
    };
    for (const Case &c : cases) {
        ProfileSetup setup;
        setup.Segments.clear();
        for (double d : c.Distances)
            setup.Segments.push_back(Point(d));
        setup.Segments[0].SetLabelLocation(Segment::LabelLocation_Manual);
        setup.Segments[0].SetManualLabelLocation_Distance(12.5);
        EXPECT_EXIT(RunEditorProgram([setup] { return ShowProfile(setup); }, {NoteThat([] {
                                         Page()->PublicSaveControls();
                                         const int32_t selected = Grid()->SortItems(0);
                                         std::string label;
                                         for (int32_t i = 0; i < Profile()->GetSegments().GetNumElements();
                                              ++i) {
                                             const Segment &s = Profile()->GetSegments()[i];
                                             if (s.GetLabelLocation() == Segment::LabelLocation_Manual)
                                                 label = " label " + std::to_string(s.GetLabelLocation()) +
                                                         " " + Number(s.GetManualLabelLocation_Distance());
                                         }
                                         return std::to_string(selected) + " " + Distances() + label;
                                     })}),
                    ::testing::ExitedWithCode(0), Literally(c.Expected));
    }
}

// The read-only columns show the profile's computed figures and change only when they do.
TEST(FlightProfileGrid, ReadOnlyColumnsFollowTheFigures) {
    RUN_IN_A_FRESH_PROCESS();
    auto cells = [] {
        std::string out;
        const auto &info = Profile()->GetSegmentInformation();
        for (int32_t i = 0; i < Grid()->GetNumItemsInControlGrid(); ++i) {
            const bool same =
                S(Grid()->GetLabelFieldText(i, G::Field_Duration)) == S(info[i].SegmentDurationText) &&
                S(Grid()->GetLabelFieldText(i, G::Field_ClimbRate)) == S(info[i].ClimbRateText) &&
                S(Grid()->GetLabelFieldText(i, G::Field_ClimbAngle)) == S(info[i].ClimbAngleText);
            out += "[" + S(Grid()->GetLabelFieldText(i, G::Field_Duration)) + (same ? "]" : " differs]");
        }
        return out;
    };
    EXPECT_EXIT(RunEditorProgram([] { return ShowProfile(ProfileSetup()); },
                                 {NoteThat(cells), Do([] {
                                      Grid()->GetInput(1, G::Field_Airspeed)->SetValue(400);
                                      Page()->PublicSaveControls();
                                  }),
                                  NoteThat(cells)}),
                ::testing::ExitedWithCode(0), Literally("[16][];[11][];"));
}

// Figures for fewer or more points than the grid has rows fill the rows that have an entry and
// empty the others, reading past neither (a failed assertion is logged, the run goes on).
TEST(FlightProfileGrid, FiguresForAnotherNumberOfPointsFillOnlyTheRowsThatHaveThem) {
    RUN_IN_A_FRESH_PROCESS();
    auto fill = [](int32_t entries) {
        return NoteThat([entries] {
            KV_SetBadAssertAction(KV_BadAssertAction_LogAndContinue);
            KV_Vector<Dravik_FlightProfileSegmentInformation> information;
            for (int32_t i = 0; i < entries; ++i) {
                Dravik_FlightProfileSegmentInformation info;
                info.SegmentDurationText = KV_ToString(10 + i);
                info.ClimbRateText = KV_ToString(100 + i);
                info.ClimbAngleText = KV_ToString(i);
                information.Append(info);
            }
            Grid()->UpdateSegmentInformationControls(information);
            std::string out;
            for (int32_t i = 0; i < Grid()->GetNumItemsInControlGrid(); ++i)
                out += "[" + S(Grid()->GetLabelFieldText(i, G::Field_Duration)) + " " +
                       S(Grid()->GetLabelFieldText(i, G::Field_ClimbRate)) + " " +
                       S(Grid()->GetLabelFieldText(i, G::Field_ClimbAngle)) + "]";
            return out;
        });
    };
    ProfileSetup setup;
    setup.Segments = {Point(0), Point(1000), Point(2000)};
    EXPECT_EXIT(RunEditorProgram([setup] { return ShowProfile(setup); }, {fill(1), fill(5), fill(0)}),
                ::testing::ExitedWithCode(0),
                Literally("[10 100 0][  ][  ];[10 100 0][11 101 1][12 102 2];[  ][  ][  ];"));
}

// The quick-add language, with feet and knots, on an FX-16 profile whose only point is at 0 ft,
// 100 m MSL, 160 knots, notes "prev" and a dragged label: the new point follows row 0.
TEST(FlightProfileQuickAdd, RequestsAddTheirPoint) {
    RUN_IN_A_FRESH_PROCESS();
    struct Case {
        const char *Text;
        const char *Expected;
    };
    const Case cases[] = {
        {"d1000 h400msl a250", "d 304.8 h 121.92 MSL p -1/-1/0 orvat 100 cfg 0 a 250 y 0 n 'prev' label 0;"},
        {"", "d 0 h 100 MSL p -1/-1/0 orvat 100 cfg 0 a 160 y 0 n 'prev' label 0;"},
        {"h50", "d 0 h 15.24 AGL p -1/-1/0 orvat 100 cfg 0 a 160 y 0 n 'prev' label 0;"},
        {"msl", "d 0 h 100 MSL p -1/-1/0 orvat 100 cfg 0 a 160 y 0 n 'prev' label 0;"},
        // No point flies below the ground; above sea level a height may lie below 0.
        {"h-50",
         "dialog Generic Application: Add Request Not Understood: The height -50 above ground is below the "
         "ground.  Please supply a height above ground of 0 ft or greater, or a height above sea level "
         "(MSL).;"},
        {"h-50msl", "d 0 h -15.24 MSL p -1/-1/0 orvat 100 cfg 0 a 160 y 0 n 'prev' label 0;"},
        // The ground itself is taken; above sea level the models' range holds, down to the Dead Sea
        // and beyond.
        {"h0", "d 0 h 0 AGL p -1/-1/0 orvat 100 cfg 0 a 160 y 0 n 'prev' label 0;"},
        {"h-1411msl", "d 0 h -430.07 MSL p -1/-1/0 orvat 100 cfg 0 a 160 y 0 n 'prev' label 0;"},
        {"h-100000msl", "d 0 h -30480 MSL p -1/-1/0 orvat 100 cfg 0 a 160 y 0 n 'prev' label 0;"},
        {"h-100001msl", "dialog Generic Application: Add Request Not Understood: The number -100001 is too "
                        "small.  Please supply a value of -100000 ft or greater.//This error occurred at the "
                        "following location in the quick add text.//h [Error Location] -100001msl;"},
        {"p'app'", "d 0 h 100 MSL p 80/1/0 orvat 100 cfg 0 a 160 y 0 n 'prev' label 0;"},
        {"p85'APP'", "d 0 h 100 MSL p 85/1/0 orvat 100 cfg 0 a 160 y 0 n 'prev' label 0;"},
        // A fixed setting named at another level than its own is refused, never run at the setting.
        {"p90'aft'",
         "dialog Generic Application: Add Request Not Understood: The power 90 %NC FIXED is no fixed "
         "setting of the noise data of FX-16 RT-220 TURBOFAN, whose fixed settings are 104 %NC "
         "Afterburner: give one of them, or VARIABLE to run at 90 %NC.;"},
        {"p104'aft'", "d 0 h 100 MSL p 104/5/2 orvat 100 cfg 0 a 160 y 0 n 'prev' label 0;"},
        {"cc cr y5 n' x '", "d 0 h 100 MSL p -1/-1/0 orvat 100 cfg 3 a 160 y 5 n 'x' label 0;"},
        {"p'a'",
         "dialog Generic Application: Add Request Not Understood: The text 'a' matches more than one "
         "power setting.  The following are the power settings that are matched://    'Afterburner'/    "
         "'Approach';"},
        {"p90",
         "dialog Generic Application: Add Request Not Understood: A power level alone does not say which "
         "power setting is meant: name the setting in single quotes after the level, as in p90'ap'.  The "
         "following power settings are available://    'Afterburner'/    'Approach'/    'Cruise'/    "
         "'Military'/    'Pattern Gear Down';"},
        {"p'zz'",
         "dialog Generic Application: Add Request Not Understood: The text 'zz' does not match any "
         "power setting.  The following power settings are available://    'Afterburner'/    'Approach'/    "
         "'Cruise'/    'Military'/    'Pattern Gear Down';"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.Text);
        ProfileSetup setup;
        setup.TrackType = Dravik_FlightTrackType_Arrival;
        Segment first;
        first.SetAltitude(Dravik_Altitude(100, Dravik_AltitudeReference_MSL));
        first.SetAirspeed(160);
        first.SetNotes("prev");
        first.SetLabelLocation(Segment::LabelLocation_Manual);
        setup.Segments = {first};
        EXPECT_EXIT(RunEditorProgram([setup] { return ShowProfile(setup); },
                                     Then({QuickAdd(c.Text), {NoteOutcome([] {
                                               const auto &s = Profile()->GetSegments();
                                               return s.GetNumElements() == 2 ? Described(s[1]) : "not added";
                                           })}})),
                    ::testing::ExitedWithCode(0), Literally(c.Expected));
    }
}

// The hints (Ctrl+H in the box) give each number the case's own unit, the one the box reads it in:
// distances along the track in nautical miles where the case has them so, heights in feet; the
// examples' numbers are in those units too (the example's 1000 ft of track as 0.16 NM, not
// "d1000 ... Distance = 1000 NM").
TEST(FlightProfileQuickAdd, HintsNameTheUnitsTheBoxTakes) {
    RUN_IN_A_FRESH_PROCESS();
    ProfileSetup setup;
    setup.TrackDistanceUnits = "NM";
    EXPECT_EXIT(
        RunEditorProgram(
            [setup] { return ShowProfile(setup); },
            {[] { ClickVisible(Grid()->GetQuickAddControlGlyph()->GetTextEditGlyph()); },
             [] { CtrlKey('H'); }, NoteThat([] {
                 const std::string text = S(InFrontDialog<KVF_TextEditGlyph>().at(0)->GetText());
                 std::string found;
                 for (const char *line :
                      {"     d0.16 h400msl p90'ap' a250  Distance = 0.16 NM, Height = 400 ft MSL",
                       "     d0.16 a300 y5 aa-10         Distance = 0.16 NM, Airspeed = 300 kts",
                       "Set cumulative track distance to # NM", "Set height to # ft MSL",
                       "Set left dispersion width to # NM", "feet"})
                     found += std::string(text.find(line) != std::string::npos ? "" : "no ") + line + ";";
                 return found;
             }),
             [] { ClickDialogButton("  &OK  "); }}),
        ::testing::ExitedWithCode(0),
        Literally(
            "     d0.16 h400msl p90'ap' a250  Distance = 0.16 NM, Height = 400 ft MSL;"
            "     d0.16 a300 y5 aa-10         Distance = 0.16 NM, Airspeed = 300 kts;"
            "Set cumulative track distance to # NM;Set height to # ft MSL;Set left dispersion width to # "
            "NM;no feet;"));
}

// Texts the language refuses add nothing.
TEST(FlightProfileQuickAdd, RefusedTextsAddNothing) {
    RUN_IN_A_FRESH_PROCESS();
    for (const char *text : {"d1000 d2000", "x", "p90 'ap'", "d-5"}) {
        SCOPED_TRACE(text);
        EXPECT_EXIT(RunEditorProgram(
                        [] { return ShowProfile(ProfileSetup()); },
                        Then({QuickAdd(text),
                              {NoteOutcome([] { return std::string("accepted"); }), NoteThat(Distances)}})),
                    ::testing::ExitedWithCode(0),
                    ::testing::ContainsRegex("dialog Generic Application: Add Request Not Understood: .*"
                                             "\\[Error Location\\][^;]*;0 5000;"));
    }
}

// "P" with a number sets the Orvat power of an Orvat fixed-wing profile and nothing on a Kaldo one.
TEST(FlightProfileQuickAdd, OrvatPowerByProfileClass) {
    RUN_IN_A_FRESH_PROCESS();
    struct Case {
        const char *Aircraft;
        const char *Expected;
    };
    const Case cases[] = {{OrvatFixedWing, "90;"}, {Kaldo, "100;"}};
    for (const Case &c : cases) {
        ProfileSetup setup;
        setup.Aircraft = c.Aircraft;
        EXPECT_EXIT(RunEditorProgram([setup] { return ShowProfile(setup); },
                                     Then({QuickAdd("p90"), {NoteOutcome([] {
                                               return Number(
                                                   Profile()->GetSegments()[1].GetOrvatPowerSetting());
                                           })}})),
                    ::testing::ExitedWithCode(0), Literally(c.Expected));
    }
}

// A click on the map beside the track between the points at 1000 and 3000 ft inserts a point at
// the click's track distance, whatever distance the box holds; a click 20 mm away adds nothing.
TEST(FlightProfileGrid, MapClickInsertsAtTheTrackDistance) {
    RUN_IN_A_FRESH_PROCESS();
    struct Case {
        double OffsetMillimetres;
        const char *Expected;
    };
    const Case cases[] = {{3, "1000 2000 3000 sel 1;"}, {20, "1000 3000 sel 0;"}};
    for (const Case &c : cases) {
        ProfileSetup setup;
        setup.ShowMap = true;
        setup.Segments = {Point(1000), Point(3000)};
        const double offset = c.OffsetMillimetres;
        EXPECT_EXIT(RunEditorProgram(
                        [setup] { return ShowProfile(setup); },
                        {Do([offset] {
                             Grid()->GetQuickAddControlGlyph()->SetText("d100");
                             const Dravik_PathProperties path = Track()->GetDisplacedPathProperties(0, 0);
                             const Dravik_PathCursor at = path.GetCursorFromPathDistance(2000 * Foot);
                             Dravik_Point canvas = Dravik_PlaneToCanvas(at.GetLocation());
                             canvas.y += offset;
                             Dravik_DispatchUserInterfaceChangeNotificationMessage_PointAddedOnMap(
                                 Dravik_CanvasToStoreage(canvas));
                         }),
                         NoteThat([] {
                             std::string out;
                             const auto &s = Profile()->GetSegments();
                             for (int32_t i = 0; i < s.GetNumElements(); ++i)
                                 out +=
                                     (i ? " " : "") +
                                     std::to_string(static_cast<int>(std::lround(s[i].GetDistance() / Foot)));
                             return out + " sel " + std::to_string(Grid()->GetSelectedItemIndex());
                         })}),
                    ::testing::ExitedWithCode(0), Literally(c.Expected));
    }
}

// The button opens the height graph at the next idle pass: a profile of one point gets the
// message; a profile deleted before then gets nothing.
TEST(FlightProfilePage, HeightGraphButtonActsAtTheNextIdlePass) {
    RUN_IN_A_FRESH_PROCESS();
    ProfileSetup one;
    one.Segments = {Point(0)};
    EXPECT_EXIT(
        RunEditorProgram([one] { return ShowProfile(one); },
                         {[] { ClickOn(InWorkspace<KVF_CallbackTextButtonGlyph>().at(0)); },
                          [] {
                              Note(DialogTitleAndText());
                              ClickDialogButton("OK");
                          }}),
        ::testing::ExitedWithCode(0),
        Literally("dialog Cannot Display Height Graph: Flight profile Profile 1 has 1 segment(s).  In order "
                  "to display a flight profile height graph, the flight profile must have at least 2 "
                  "segments.;"));
    EXPECT_EXIT(
        RunEditorProgram([one] { return ShowProfile(one); },
                         {Do([] {
                              Page()->ShowProfileHeightGraph();
                              Dravik_GetCurrentCase()->DeleteChunk(ProfileId());
                          }),
                          NoteThat([] { return std::string(FrontDialog() ? "dialog" : "nothing"); })}),
        ::testing::ExitedWithCode(0), Literally("nothing;"));
}

// A hand-edited point beyond the inputs' limits is shown as stored and kept through the next user
// action, which goes ahead (a quick add); the stored value stays until the user corrects it.
TEST(FlightProfileGrid, StoredValuesBeyondTheLimitsAreShownAndKept) {
    RUN_IN_A_FRESH_PROCESS();
    ProfileSetup setup;
    setup.Segments = {Point(0, 0, 5000)};
    EXPECT_EXIT(
        RunEditorProgram(
            [setup] { return ShowProfile(setup); },
            Then({{NoteThat([] { return Number(Grid()->GetInput(0, G::Field_Airspeed)->GetValue()); })},
                  QuickAdd("d1000"),
                  {[] {
                      Note(FrontDialog() ? "refused" : "accepted");
                      Note(Number(Profile()->GetSegments()[0].GetAirspeed()) + " " + Distances());
                      W32SI_TypeKey(VK_RETURN);
                      KeepGoing();
                  }}})),
        ::testing::ExitedWithCode(0), Literally("5000;accepted;5000 0 1000;"));
}

// A hand-edited height or noise-database power beyond its input's limits (30,480 m and 999,999)
// builds its cell without a failed assertion, shows the stored number as one its field would refuse
// typed, keeps it through the next user action, which goes ahead, and gives it back exactly to the
// page's save. The power is tried
// with a record of the database (approach, variable) and as a plain variable level.
TEST(FlightProfileGrid, StoredHeightsAndPowersBeyondTheLimitsAreShownAndRefused) {
    RUN_IN_A_FRESH_PROCESS();
    using Token = Dravik_NoisefilePowerSettingToken;
    struct Case {
        const char *Name;
        double Height;
        double Power;
        int32_t Code;
        Token::InterpolationCodeType Interpolation;
        const char *Expected;
    };
    const Case cases[] = {
        {"height", 99999, 80, 1, Token::InterpolationCode_Unspecified,
         "height 99999 refused;accepted;h 99999 p 80 d 0 1000 5000;"},
        {"record power", 100, 5e6, 1, Token::InterpolationCode_Unspecified,
         "power 5e+06 refused;accepted;h 100 p 5e+06 d 0 1000 5000;"},
        {"variable power", 100, 5e6, Token::OperationPowerCode_Unknown, Token::InterpolationCode_Variable,
         "power 5e+06 refused;accepted;h 100 p 5e+06 d 0 1000 5000;"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.Name);
        ProfileSetup setup;
        Segment damaged = Point(0);
        damaged.SetAltitude(Dravik_Altitude(c.Height, Dravik_AltitudeReference_AGL));
        Token power;
        power.SetPowerLevel(c.Power);
        power.SetOperationPowerCode(c.Code);
        power.SetInterpolationCode(c.Interpolation);
        damaged.SetNoisefilePowerSetting(power);
        setup.Segments = {damaged, Point(5000)};
        const bool height = c.Height != 100;
        auto shown = [height] {
            KVF_FloatInputGlyph *cell = height ? Grid()->GetHeightInput(0)->GetValueInput()->GetNumberInput()
                                               : Grid()->GetPowerInput(0)->GetPowerLevelControl();
            const double value = height ? Grid()->GetHeightInput(0)->GetValue().GetMagnitude()
                                        : Grid()->GetPowerInput(0)->GetValue().GetPowerLevel();
            char number[32];
            std::snprintf(number, sizeof number, "%g", value);
            return std::string(height ? "height " : "power ") + number +
                   (cell->GetIsValid() ? " accepted" : " refused");
        };
        auto stored = [] {
            const Segment &s = Profile()->GetSegments()[0];
            char text[64];
            std::snprintf(text, sizeof text, "h %g p %g d ", s.GetAltitude().GetMagnitude(),
                          s.GetNoisefilePowerSetting().GetPowerLevel());
            return text + Distances();
        };
        auto show = [setup] {
            // A failed assertion ends the run.
            KV_SetBadAssertAction(KV_BadAssertAction_FatalError);
            return ShowProfile(setup);
        };
        EXPECT_EXIT(RunEditorProgram(show, Then({{NoteThat(shown)}, QuickAdd("d1000"), {[stored] {
                                                     Note(FrontDialog() ? "refused" : "accepted");
                                                     Note(stored());
                                                     W32SI_TypeKey(VK_RETURN);
                                                     KeepGoing();
                                                 }}})),
                    ::testing::ExitedWithCode(0), Literally(c.Expected));
    }
}

namespace {
// The second point's stored height, magnitude in metres and reference.
std::string SecondHeight() {
    const Dravik_Altitude a = Profile()->GetSegments()[1].GetAltitude();
    return "h " + Number(a.GetMagnitude()) +
           (a.GetReference() == Dravik_AltitudeReference_MSL ? " MSL" : " AGL");
}

// Picks the reference in the second point's height cell as a user does: the dropdown clicked,
// its list closed and the reference's first letter typed.
Steps PickReference(const char *letter) {
    return {[] { ClickVisible(Grid()->GetHeightInput(1)->GetReferenceDropdown()); },
            [] { TypeKeyAndGoOn(VK_ESCAPE); },
            [letter] {
                W32SI_TypeText(letter);
                KeepGoing();
            },
            Do([] {})};
}

// The error box's title and text, closed; nothing without one.
void NoteRefusal() {
    if (!FrontDialog()) {
        KeepGoing();
        return;
    }
    Note(DialogTitleAndText());
    ClickDialogButton("OK");
}

// Types the text over the second point's height and leaves the cell, which the page then takes.
Steps TypeHeight(const char *text) {
    return {[] { ClickVisible(Grid()->GetHeightInput(1)->GetValueInput()->GetNumberInput()); },
            [text] { ReplaceText(text); }, Do([] {})};
}
} // namespace

// The height cell holds a height above ground to the ground, as the quick-add and the case check
// do: -50 above ground is refused in the quick-add's words and the point keeps its height, while
// 0 above ground and -50 above sea level (a site may lie below it) are taken, in feet and in
// metres. A height below sea level that the reference then makes one below the ground is refused
// too, and kept as it was, as is a stored height below the ground at the next user action.
TEST(FlightProfileGrid, TheHeightCellRefusesAHeightBelowTheGround) {
    RUN_IN_A_FRESH_PROCESS();
    const auto belowGround = [](const std::string &units) {
        return "dialog Generic Application: Height below the ground: The height -50 above ground is "
               "below the ground.  Please supply a height above ground of 0 " +
               units + " or greater, or a height above sea level (MSL).;";
    };
    struct Case {
        const char *Units;
        // The point's height at the start, in the units.
        double Height;
        Dravik_AltitudeReferenceType Reference;
        Steps Edit;
        std::string Expected;
    };
    const Case cases[] = {
        {"ft", 1000, Dravik_AltitudeReference_AGL, TypeHeight("-50"), belowGround("ft") + "h 304.8 AGL;"},
        {"ft", 1000, Dravik_AltitudeReference_AGL, TypeHeight("0"), "h 0 AGL;"},
        {"ft", 1000, Dravik_AltitudeReference_AGL, Then({PickReference("m"), TypeHeight("-50")}),
         "h -15.24 MSL;"},
        {"m", 1000, Dravik_AltitudeReference_AGL, TypeHeight("-50"), belowGround("m") + "h 1000 AGL;"},
        {"m", 1000, Dravik_AltitudeReference_AGL, TypeHeight("0"), "h 0 AGL;"},
        {"m", 1000, Dravik_AltitudeReference_AGL, Then({PickReference("m"), TypeHeight("-50")}),
         "h -50 MSL;"},
        // Above sea level the models' range holds: the Dead Sea's shore is taken, a height below the
        // models' lowest is refused by the number field.
        {"m", 1000, Dravik_AltitudeReference_AGL, Then({PickReference("m"), TypeHeight("-430")}),
         "h -430 MSL;"},
        {"m", 1000, Dravik_AltitudeReference_AGL, Then({PickReference("m"), TypeHeight("-30481")}),
         "dialog Generic Application: Number out of range: The number -30481 is too small.  Please enter a "
         "value between -30480 and 30480 m.;h 1000 MSL;"},
        {"ft", -50, Dravik_AltitudeReference_MSL, PickReference("a"), belowGround("ft") + "h -15.24 MSL;"},
        // A case edited by hand opens with the height as stored; the next user action is refused.
        {"ft", -50, Dravik_AltitudeReference_AGL, QuickAdd("d1000"), belowGround("ft") + "h -15.24 AGL;"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(std::string(c.Units) + " " + Number(c.Height));
        ProfileSetup setup;
        setup.HeightUnits = c.Units;
        const double metres = std::string(c.Units) == "ft" ? c.Height * Foot : c.Height;
        Segment second = Point(5000);
        second.SetAltitude(Dravik_Altitude(metres, c.Reference));
        setup.Segments = {Point(0, 0, 160), second};
        EXPECT_EXIT(RunEditorProgram([setup] { return ShowProfile(setup); },
                                     Then({c.Edit, {NoteRefusal, NoteThat(SecondHeight)}})),
                    ::testing::ExitedWithCode(0), Literally(c.Expected));
    }
}

namespace {
// The chunk saved whole into a multicell document on the clipboard, with the rows and fields given.
void PutCopyOf(const Dravik_Chunk &chunk, int32_t first, int32_t num, std::initializer_list<int32_t> fields) {
    KV_RegistryFolder root;
    chunk.SaveToFolder(root.AddFolder("CopiedChunk"));
    KV_SetUID(&root, "CopiedChunkTypeId", chunk.GetTypeId());
    KV_SetInt32(&root, "FirstRowIndexCopied", first);
    KV_SetInt32(&root, "NumRowsCopied", num);
    KV_RegistryItemSequence *s = root.AddSequence("FieldIndexesCopied");
    for (int32_t f : fields)
        s->AddItem(new KV_RegInt32(f));
    KV_String text;
    KVXREG_SaveFolderToStreamInXMLFormat(KV_CreateStringStreamSink(text), root, "MulticellClipboardSupport",
                                         KV_UID(KV_String("4478-8969-0961-0c6f-e6b3-eb1f-b0ee-2ac2")));
    KVR_Clipboard::SetContents(text);
}

std::string DistancesAndNotes() {
    std::string out;
    const Dravik_Chunk_FlightProfile::SegmentArray &s = Profile()->GetSegments();
    for (int32_t i = 0; i < s.GetNumElements(); ++i)
        out += (i ? " " : "") + Number(s[i].GetDistance() / Foot) + "/" + S(s[i].GetNotes()) + "/" +
               Number(s[i].GetAirspeed());
    return out;
}
} // namespace

// Points pasted from another profile take only the copied fields (distance and notes here); a
// copy of a flight track's segments pastes nothing into a profile. The copy dialog speaks of
// segments.
TEST(FlightProfileGrid, MulticellPasteTakesTheCopiedFields) {
    RUN_IN_A_FRESH_PROCESS();
    EXPECT_EXIT(
        RunEditorProgram(
            [] { return ShowProfile(ProfileSetup()); },
            {NoteThat([] {
                 Dravik_Chunk_FlightProfile *source = Dravik_AddFlightProfile(*Dravik_GetCurrentCase());
                 Segment a = Point(100, 0, 50), b = Point(200, 0, 60);
                 a.SetNotes("first");
                 b.SetNotes("second");
                 Dravik_Chunk_FlightProfile::SegmentArray points(2);
                 points[0] = a;
                 points[1] = b;
                 source->SetSegments(points);
                 PutCopyOf(*source, 0, 2, {G::Field_Distance, G::Field_Notes, G::Field_Duration});
                 Grid()->MulticellPaste_InsertMode();
                 return DistancesAndNotes();
             }),
             NoteThat([] {
                 PutCopyOf(*Track(), 0, 1, {0, 1});
                 Grid()->MulticellPaste_ReplaceMode();
                 return DistancesAndNotes();
             }),
             [] { ClickOn(Grid()->GetMulticellCopyButton()); },
             [] {
                 Screenshot("dravik-flight-profile-copy-segments.png");
                 Note(DialogTitleAndText());
                 std::string labels;
                 for (auto *button : dravik_dialog_test::InFrontDialog<KVF_RadioButtonGlyph>())
                     labels += "[" + S(button->GetLabel()) + "]";
                 Note(labels);
                 ClickDialogButton("  &Cancel  ");
             }}),
        ::testing::ExitedWithCode(0),
        Literally(
            "0//160 100/first/160 200/second/160 5000//200;0//160 100/first/160 200/second/160 5000//200;"
            "dialog Copy Segments: ;[All Segments][Selected Segment][Subset of Segments][All "
            "Columns][Subset of Columns];"));
}

// In a grid without rows an empty box adds a default point at row 0; "d1000,h50" reads both.
TEST(FlightProfileQuickAdd, EmptyGridGetsADefaultPoint) {
    RUN_IN_A_FRESH_PROCESS();
    ProfileSetup setup;
    setup.Segments.clear();
    EXPECT_EXIT(
        RunEditorProgram([setup] { return ShowProfile(setup); },
                         Then({QuickAdd(""),
                               {NoteOutcome([] { return Described(Profile()->GetSegments()[0]); })},
                               QuickAdd("d1000,h50"),
                               {NoteOutcome([] { return Described(Profile()->GetSegments()[1]); })}})),
        ::testing::ExitedWithCode(0),
        Literally("d 0 h 0 AGL p -1/-1/0 orvat 100 cfg 0 a 200 y 0 n '' label 0;"
                  "d 304.8 h 15.24 AGL p -1/-1/0 orvat 100 cfg 0 a 200 y 0 n '' label 0;"));
}

// The first point of a profile, added to an empty grid. On a departure it is the static run-up:
// the FX-16's is resolved against its unsuppressed static records, so its row takes their codes and
// refuses a power they lack, naming theirs. The TX-38's static records all carry a hush house, so
// its first row takes the flyover powers the page lists below the grid, as it does without a track.
TEST(FlightProfileQuickAdd, TheFirstPointTakesThePowersItsRowOffers) {
    RUN_IN_A_FRESH_PROCESS();
    struct Case {
        const char *Aircraft;
        int32_t TrackType;
        const char *Text;
        const char *Expected;
        // The screen after the add, kept in the demo folder.
        const char *Shot = nullptr;
    };
    const Case cases[] = {
        {TessamFixedWing, Dravik_FlightTrackType_Departure, "d0 h0 a0 p'mil'",
         "static: d 0 h 0 AGL p 100/3/0 orvat 100 cfg 0 a 0 y 0 n '' label 0;"},
        {TessamFixedWing, Dravik_FlightTrackType_Departure, "p'aft'",
         "static: d 0 h 0 AGL p 104/4/2 orvat 100 cfg 0 a 200 y 0 n '' label 0;"},
        {TessamFixedWing, Dravik_FlightTrackType_Departure, "p'app'",
         "dialog Generic Application: Add Request Not Understood: The text 'app' does not match any "
         "power setting.  The following power settings are available://    'Afterburner'/    'Idle'/    "
         "'Military'/    'Part';"},
        {TessamTrainer, Dravik_FlightTrackType_Departure, "d0 h0 a160 p'mil'",
         "flyover: d 0 h 0 AGL p 100/3/0 orvat 100 cfg 0 a 160 y 0 n '' label 0;",
         "dravik-flight-profile-first-point-quick-add.png"},
        {TessamTrainer, Dravik_FlightTrackType_Departure, "p'clo'",
         "flyover: d 0 h 0 AGL p 85/4/1 orvat 100 cfg 0 a 200 y 0 n '' label 0;"},
        {TessamTrainer, -1, "d0 h0 a160 p'mil'",
         "flyover: d 0 h 0 AGL p 100/3/0 orvat 100 cfg 0 a 160 y 0 n '' label 0;"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(std::string(c.Aircraft) + " " + c.Text);
        ProfileSetup setup;
        setup.Aircraft = c.Aircraft;
        setup.TrackType = c.TrackType;
        setup.Segments.clear();
        Steps shot;
        if (c.Shot)
            shot = {[c] { Screenshot(c.Shot); }};
        EXPECT_EXIT(
            RunEditorProgram([setup] { return ShowProfile(setup); },
                             Then({QuickAdd(c.Text), shot, {NoteOutcome([] {
                                       const auto &s = Profile()->GetSegments();
                                       if (s.GetNumElements() != 1)
                                           return std::string("not added");
                                       const bool offersStatic = Grid()->GetPowerInput(0)->GetRecordType() ==
                                                                 Dravik_Noisefile_RecordType_Static;
                                       return (offersStatic ? "static: " : "flyover: ") + Described(s[0]);
                                   })}})),
            ::testing::ExitedWithCode(0), Literally(c.Expected));
    }
}

// What Run Case would refuse about a profile shows below its segments as the segment goes in, in
// the words of the run's own check: the TX-38's first point of a departure, taken by the quick add,
// names its missing static records, its power units and its airspeed; a profile the check passes
// shows nothing.
TEST(FlightProfilePage, ShowsWhatARunWouldRefuseAsTheSegmentIsEntered) {
    RUN_IN_A_FRESH_PROCESS();
    const struct {
        const char *Aircraft;
        const char *Text;
        std::vector<std::string> Starts;
    } cases[] = {
        {TessamTrainer,
         "d0 h0 a160 p'mil'",
         {"The first segment of each of the following flight profiles has a non-zero airspeed.",
          "Noisefile does not contain any static records for aircraft TX-38, engine ",
          "\"%RPM\" are not recognized static power units for aircraft TX-38, engine "}},
        {TessamFixedWing, "d0 h0 a0 p'mil'", {}},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.Aircraft);
        ProfileSetup setup;
        setup.Aircraft = c.Aircraft;
        setup.Segments.clear();
        std::string expected;
        for (const std::string &start : c.Starts)
            expected += start + "|";
        EXPECT_EXIT(
            RunEditorProgram([setup] { return ShowProfile(setup); },
                             Then({QuickAdd(c.Text), {[] { KeepGoing(); }}, {NoteOutcome([&c] {
                                       const std::string shown = S(Page()->GetRunErrorsDisplay()->GetText());
                                       std::string joined, found;
                                       for (const KV_String &e : Dravik_GetFlightProfileErrors(*Profile()))
                                           joined += (joined.empty() ? "" : "\n") + S(e);
                                       if (shown != joined)
                                           return "shown [" + shown + "] checked [" + joined + "]";
                                       for (const std::string &start : c.Starts)
                                           if (shown.find(start) != std::string::npos)
                                               found += start + "|";
                                       return found;
                                   })}})),
            ::testing::ExitedWithCode(0), Literally(expected + ";"));
    }
}
