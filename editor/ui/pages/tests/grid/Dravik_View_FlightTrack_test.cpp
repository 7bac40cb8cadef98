// The flight track page through the editor's main window on the headless display: the segment
// grid's read-only columns as typed, the start and destination rows following the controls at
// idle time, and the quick-add box and the "Extend Track" dialog adding segments, with the
// editing options kept in the case.

#include "GridProgramSupport.h"

#include "Dravik_CaseCoordinates.h"
#include "Dravik_Case_IO.h"
#include "Dravik_ChunkInstanceSelectionGlyph.h"
#include "Dravik_Chunk_FlightTrack.h"
#include "Dravik_Chunk_Metrics.h"
#include "Dravik_Chunk_Runway.h"
#include "Dravik_Chunk_Site.h"
#include "Dravik_Chunk_VTOLPad.h"
#include "Dravik_FlightTrackEditing.h"
#include "Dravik_IdSelectionGlyph.h"
#include "Dravik_ListPaneChunkOperations.h"
#include "Dravik_Subsystem_Undo.h"
#include "Dravik_View_FlightTrack.h"

#include "KVF_LabelGlyph.h"
#include "KVF_StringListDropdownGlyph.h"
#include "KVPUxKVF_ValueWithUnitsInputGlyph.h"
#include "KV_Registry.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>

namespace {
using namespace grid_test;
using dravik_dialog_test::ClickDialogButton;
using dravik_dialog_test::ClickOn;
using dravik_dialog_test::InFrontDialog;
using dravik_dialog_test::Screenshot;

constexpr double Foot = 0.3048;

KV_UID &TrackId() {
    static KV_UID id;
    return id;
}

Dravik_Chunk_FlightTrack *Track() {
    return Dravik_GetFlightTrack(TrackId(), *Dravik_GetCurrentCase());
}

Dravik_View_FlightTrack *Page() {
    std::vector<Dravik_ControlGridGlyph_FlightTrack *> grids =
        InWorkspace<Dravik_ControlGridGlyph_FlightTrack>();
    return grids.empty() ? nullptr : static_cast<Dravik_View_FlightTrack *>(grids[0]->GetOwnerView());
}

Dravik_ControlGridGlyph_FlightTrack *Grid() {
    return InWorkspace<Dravik_ControlGridGlyph_FlightTrack>().at(0);
}

std::string Number(double value) {
    char text[32];
    std::snprintf(text, sizeof text, "%g", std::round(value * 100) / 100);
    return text;
}

// The stored path: "(distance m, angle)" per segment.
std::string StoredPath() {
    std::string out;
    const Dravik_Path &path = Track()->GetPath();
    for (int32_t i = 0; i < path.GetNumSegments(); ++i)
        out += "(" + Number(path.GetSegment(i).GetDistance()) + "," +
               Number(path.GetSegment(i).GetAngleToRight()) + ")";
    return out.empty() ? "()" : out;
}

// One read-only column of every row, joined by blanks.
std::string Column(Dravik_ControlGridGlyph_FlightTrack::FieldType field) {
    std::string out;
    for (int32_t i = 0; i < Grid()->GetNumItemsInControlGrid(); ++i)
        out += (i ? " " : "") + S(Grid()->GetLabelFieldText(i, field));
    return out;
}

std::string ReadOnlyColumns() {
    using G = Dravik_ControlGridGlyph_FlightTrack;
    return "len " + Column(G::Field_Length) + " cum " + Column(G::Field_CumulativeLength) + " hdg " +
           Column(G::Field_Heading) + (Grid()->GetFieldHidden(G::Field_Heading) ? " (hidden)" : "");
}

struct TrackSetup {
    Dravik_FlightTrackTypeType Type = Dravik_FlightTrackType_Departure;
    // True heading of the track's start cursor.
    double StartHeading = 90;
    std::vector<Dravik_PathSegment> Segments;
    bool ShowHeading = true;
    // The case's long-distance units.
    const char *DistanceUnits = "ft";
};

// A pad with a track on it, shown alone in the text pane. The pad's heading gives the start
// cursor's exactly (no declination); an arrival's start cursor is the pad heading reversed.
Dravik_ViewId ShowTrack(const TrackSetup &setup) {
    Dravik_Case &current = *Dravik_GetCurrentCase();
    Dravik_SetPaneVisibilities(true, true, false);
    Dravik_GetSite(current)->SetShowField_FlightTrack_Heading(setup.ShowHeading);
    Dravik_Chunk_Metrics *metrics = Dravik_GetMetrics(current);
    KVPU_PhysicalUnitsCategory feet(metrics->GetUnits_LongDistance(),
                                    KVPU_PhysicalUnitsCategory::RegisterFlag_DoNotRegister);
    feet.SetDefaultUnits(setup.DistanceUnits);
    metrics->SetUnits_LongDistance(feet);
    Dravik_Chunk_VTOLPad *pad = Dravik_AddVTOLPad(current);
    Dravik_Chunk_FlightTrack *track = Dravik_AddFlightTrack(current);
    track->SetInstanceName("Track 1");
    track->SetFlightTrackType(setup.Type);
    track->SetRunwayOrPad(pad->GetInstanceId());
    track->SetInitialPadHeading(Dravik_PlaneInbound(setup.Type) ? setup.StartHeading + 180
                                                                : setup.StartHeading);
    Dravik_Path path(static_cast<int32_t>(setup.Segments.size()));
    for (size_t i = 0; i < setup.Segments.size(); ++i)
        path.SetSegment(static_cast<int32_t>(i), setup.Segments[i]);
    track->SetPath(path);
    TrackId() = track->GetInstanceId();
    return Dravik_ViewId(Dravik_GetFlightTrackChunkTypeId(), TrackId());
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

std::string OneLine(std::string text) {
    for (char &c : text)
        if (c == '\n')
            c = '/';
    return text;
}

// The error box's text, closed, or the stored path.
std::function<void()> NoteOutcome() {
    return [] {
        if (FrontDialog()) {
            Note(OneLine(DialogTitleAndText()));
            ClickDialogButton("OK");
            return;
        }
        Note(StoredPath());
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

// Rows of 500 ft straight and 90 degrees right with radius 200 ft: lengths, running lengths and the
// heading at each end, from a start heading of 90 true with no declination; an arrival is flown
// towards the runway, so its headings are reversed. The columns follow typing before any save.
TEST(FlightTrackPage, ReadOnlyColumnsFollowTheRows) {
    RUN_IN_A_FRESH_PROCESS();
    struct Case {
        const char *Name;
        Dravik_FlightTrackTypeType Type;
        bool ShowHeading;
        const char *Expected;
    };
    const Case cases[] = {
        {"departure", Dravik_FlightTrackType_Departure, true, "len 500 314 cum 500 814 hdg 90 180;"},
        {"arrival", Dravik_FlightTrackType_Arrival, true, "len 500 314 cum 500 814 hdg 270 0;"},
        {"heading off", Dravik_FlightTrackType_Departure, false,
         "len 500 314 cum 500 814 hdg 90 180 (hidden);"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.Name);
        TrackSetup setup;
        setup.Type = c.Type;
        setup.ShowHeading = c.ShowHeading;
        setup.Segments = {Dravik_PathSegment(500 * Foot, 0), Dravik_PathSegment(200 * Foot, 90)};
        EXPECT_EXIT(
            RunEditorProgram([setup] { return ShowTrack(setup); },
                             {[] { Screenshot("dravik-flight-track-page.png"); }, NoteThat(ReadOnlyColumns)}),
            ::testing::ExitedWithCode(0), Literally(c.Expected));
    }
    TrackSetup typed;
    typed.Segments = {Dravik_PathSegment(500 * Foot, 0), Dravik_PathSegment(200 * Foot, 90)};
    // 10.5 degrees shows as 10 (halves round down); typing reaches the columns unsaved.
    EXPECT_EXIT(
        RunEditorProgram(
            [typed] { return ShowTrack(typed); },
            {[] { ClickVisible(Grid()->GetInput(1, Dravik_ControlGridGlyph_FlightTrack::Field_Angle)); },
             [] { ReplaceText("-79.5"); },
             NoteThat([] { return ReadOnlyColumns() + " stored " + StoredPath(); })}),
        ::testing::ExitedWithCode(0),
        Literally("len 500 278 cum 500 778 hdg 90 10 stored (152.4,0)(60.96,90);"));
}

// An interfacility track names both ends; another kind hides the destination and empties the
// labels at the next idle pass, before anything is saved. A pad as start shows the heading row.
TEST(FlightTrackPage, StartRowsFollowTheControls) {
    RUN_IN_A_FRESH_PROCESS();
    static KV_UID pad;
    TrackSetup setup;
    setup.Type = Dravik_FlightTrackType_Interfacility;
    auto labels = [] {
        return "[" + S(Page()->GetStartLabel()->GetLabelText()) + "][" +
               S(Page()->GetDestinationLabel()->GetLabelText()) + "]" +
               (Page()->GetDestinationSelector()->GetDesiredSize().Natural.x == 0 ? " hidden" : " shown") +
               (Page()->GetLayoutTable()->GetIsRowHidden(Page()->GetInitialHeadingRowIndex()) ? " no heading"
                                                                                              : " heading");
    };
    EXPECT_EXIT(
        RunEditorProgram(
            [setup] {
                Dravik_GetSite(*Dravik_GetCurrentCase())
                    ->SetNoiseModels(
                        Dravik_NoiseModelIdSet(Dravik_NoiseModelId_Tessam | Dravik_NoiseModelId_Orvat));
                const Dravik_ViewId id = ShowTrack(setup);
                pad = Track()->GetRunwayOrPad();
                return id;
            },
            {NoteThat(labels), Do([] { Page()->GetTrackTypeDropdown()->SetValueByIndex(0); }),
             NoteThat([=] { return labels() + " stored " + std::to_string(Track()->GetFlightTrackType()); }),
             Do([] { Page()->GetStartSelector()->SetValue(KV_UID()); }), NoteThat(labels),
             Do([] { Page()->GetStartSelector()->SetValue(pad); }), NoteThat(labels)}),
        ::testing::ExitedWithCode(0),
        Literally("[From:  ][To:  ] shown heading;[][] hidden heading stored 3;[][] hidden "
                  "no heading;[][] hidden heading;"));
}

// The start row's label names pads only where the case's models use them.
TEST(FlightTrackPage, StartLabelNamesPadsWhereTheModelsUseThem) {
    RUN_IN_A_FRESH_PROCESS();
    struct Case {
        uint32_t Models;
        const char *Expected;
    };
    for (const Case &c : {Case{Dravik_NoiseModelId_Tessam, "&Runway;"},
                          Case{Dravik_NoiseModelId_Tessam | Dravik_NoiseModelId_Orvat, "&Runway or Pad;"}}) {
        TrackSetup setup;
        EXPECT_EXIT(RunEditorProgram(
                        [setup, c] {
                            Dravik_GetSite(*Dravik_GetCurrentCase())
                                ->SetNoiseModels(Dravik_NoiseModelIdSet(c.Models));
                            return ShowTrack(setup);
                        },
                        {NoteThat([] {
                            for (KVF_StoredLabelGlyph *label : InWorkspace<KVF_StoredLabelGlyph>())
                                if (S(label->GetLabelText()).rfind("&Runway", 0) == 0)
                                    return S(label->GetLabelText());
                            return std::string("no label");
                        })}),
                    ::testing::ExitedWithCode(0), Literally(c.Expected));
    }
}

// Quick adds with distances in feet, from a departure heading 90 true with no declination.
TEST(FlightTrackQuickAdd, RequestsAddTheirSegment) {
    RUN_IN_A_FRESH_PROCESS();
    struct Case {
        std::vector<const char *> Texts;
        const char *Expected;
    };
    const Case cases[] = {
        {{"s1000"}, "(304.8,0);"},
        {{"tr90r5000", "tl45"}, "(1524,90);(1524,90)(1524,-45);"},
        {{"TT80R2000"}, "(609.6,-10);"},
        {{"tt80r2000"}, "(609.6,-10);"},
        {{"tt100"}, "(1524,10);"},
        {{"tt270"}, "(1524,180);"},
        {{"tt90"}, "();"},
        {{"s1000 tr90"},
         "dialog Generic Application: Add Request Not Understood: The quick add text must contain one of the "
         "following "
         "parameters:/    s<number>/    tr<number>/    tl<number>/    tt<number>;"},
        {{"r5000"},
         "dialog Generic Application: Add Request Not Understood: The quick add text must contain one of the "
         "following "
         "parameters:/    s<number>/    tr<number>/    tl<number>/    tt<number>;"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.Texts[0]);
        Steps steps;
        for (const char *text : c.Texts) {
            Steps add = QuickAdd(text);
            steps.insert(steps.end(), add.begin(), add.end());
            steps.push_back(NoteOutcome());
        }
        EXPECT_EXIT(RunEditorProgram([] { return ShowTrack(TrackSetup()); }, steps),
                    ::testing::ExitedWithCode(0), Literally(c.Expected));
    }
}

// Below one foot the parser refuses the distance and names the bound in feet; nothing is added.
TEST(FlightTrackQuickAdd, TooShortIsRefusedWithTheBoundInFeet) {
    RUN_IN_A_FRESH_PROCESS();
    EXPECT_EXIT(
        RunEditorProgram([] { return ShowTrack(TrackSetup()); },
                         Then({QuickAdd("s0.5"),
                               {NoteThat([] {
                                    std::string text = OneLine(DialogTitleAndText());
                                    return text;
                                }),
                                [] { ClickDialogButton("OK"); }, NoteThat(StoredPath)}})),
        ::testing::ExitedWithCode(0),
        Literally(
            "dialog Generic Application: Add Request Not Understood: The number 0.5 is too small.  Please "
            "supply a value of 1 ft or greater.//This error occurred at the following location in the "
            "quick add text.//s [Error Location] 0.5;();"));
}

// A turn is held to what the segment's cell takes (3600 degrees): "tr99999r1" added a segment of
// 99,999 degrees, which its page and the check then refused. Nothing is added.
TEST(FlightTrackQuickAdd, ATurnBeyondTheSegmentsLimitIsRefused) {
    RUN_IN_A_FRESH_PROCESS();
    EXPECT_EXIT(RunEditorProgram([] { return ShowTrack(TrackSetup()); },
                                 Then({QuickAdd("tr99999r1"),
                                       {NoteThat([] {
                                            const std::string text = OneLine(DialogTitleAndText());
                                            return text.substr(0, text.find(" or smaller."));
                                        }),
                                        [] { ClickDialogButton("OK"); }, NoteThat(StoredPath)}})),
                ::testing::ExitedWithCode(0),
                Literally("dialog Generic Application: Add Request Not Understood: The number 99999 is too "
                          "large.  Please supply a value of 3600\xB0;();"));
}

// In nautical miles the bound is a number a user can read and type (one foot rounded up to one
// significant digit), not one foot's exact value.
TEST(FlightTrackQuickAdd, TooShortIsRefusedWithARoundBoundInTheCasesUnits) {
    RUN_IN_A_FRESH_PROCESS();
    TrackSetup setup;
    setup.DistanceUnits = "NM";
    EXPECT_EXIT(
        RunEditorProgram([setup] { return ShowTrack(setup); },
                         Then({QuickAdd("s0"),
                               {NoteThat([] { return OneLine(DialogTitleAndText()); }),
                                [] { ClickDialogButton("OK"); }, NoteThat(StoredPath)}})),
        ::testing::ExitedWithCode(0),
        Literally(
            "dialog Generic Application: Add Request Not Understood: The number 0 is too small.  Please "
            "supply a value of 0.0002 NM or greater.//This error occurred at the following location in the "
            "quick add text.//s [Error Location] 0;();"));
}

// The hints (Ctrl+H in the box) end with the case's own distance unit, the one the box takes: "s1"
// then goes straight one of it, whatever unit the examples above that line assume.
TEST(FlightTrackQuickAdd, HintsNameTheUnitTheBoxTakes) {
    RUN_IN_A_FRESH_PROCESS();
    struct Case {
        const char *Units, *Hint, *Added;
    };
    const Case cases[] = {
        {"NM", "This case's distances are in NM: s1 goes straight 1 NM.", "(1852,0);"},
        {"ft", "This case's distances are in ft: s1 goes straight 1 ft.", "(0.3,0);"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.Units);
        TrackSetup setup;
        setup.DistanceUnits = c.Units;
        static std::string hint;
        hint = c.Hint;
        EXPECT_EXIT(
            RunEditorProgram(
                [setup] { return ShowTrack(setup); },
                Then({{[] { ClickVisible(Grid()->GetQuickAddControlGlyph()->GetTextEditGlyph()); },
                       [] { CtrlKey('H'); }, NoteThat([] {
                           const std::string text = S(InFrontDialog<KVF_TextEditGlyph>().at(0)->GetText());
                           return text.find(hint) != std::string::npos ? "names the unit" : "other: " + text;
                       }),
                       [] { ClickDialogButton("  &OK  "); }},
                      QuickAdd("s1"),
                      {NoteOutcome()}})),
            ::testing::ExitedWithCode(0), Literally(std::string("names the unit;") + c.Added));
    }
}

// Inserting at row 0 measures a turn to a heading from the start heading, not from the row after.
TEST(FlightTrackQuickAdd, InsertAtRowZeroMeasuresFromTheStart) {
    RUN_IN_A_FRESH_PROCESS();
    TrackSetup setup;
    setup.Segments = {Dravik_PathSegment(1000 * Foot, 90)};
    EXPECT_EXIT(RunEditorProgram([setup] { return ShowTrack(setup); }, {Do([] {
                                     KV_String text = "tt100";
                                     bool nothing = false;
                                     const std::string message = S(
                                         Dravik_FlightTrackEditing_AddNewSegments(Track(), 0, text, nothing));
                                     Note(message + StoredPath());
                                 })}),
                ::testing::ExitedWithCode(0), Literally("(1524,10)(304.8,90);"));
}

// An empty box opens "Extend Track" preset to the stored options; Cancel adds nothing and keeps
// the options, OK adds the dialog's segment and keeps its choice.
TEST(FlightTrackQuickAdd, EmptyBoxOpensExtendTrack) {
    RUN_IN_A_FRESH_PROCESS();
    auto options = [] {
        const Dravik_Chunk_FlightTrackEditingOptions *o =
            Dravik_GetFlightTrackEditingOptions(*Dravik_GetCurrentCase());
        return "method " + std::to_string(o->GetExtensionMethod()) + " radius " + Number(o->GetRadius()) +
               " turn " + Number(o->GetTurn_Angle());
    };
    auto dialog = [] {
        KVF_DialogBox *d = FrontDialog();
        return d ? S(d->GetTitle()) : std::string("no dialog");
    };
    struct Case {
        const char *Button;
        const char *Expected;
    };
    const Case cases[] = {
        {"  &Cancel  ", "(914.4,-30);Extend Track;(914.4,-30) method 1 radius 914.4 turn -30;"},
        {"  &OK  ", "(914.4,-30);Extend Track;(914.4,-30)(914.4,-30) method 1 radius 914.4 turn -30;"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.Button);
        const std::string button = c.Button;
        EXPECT_EXIT(RunEditorProgram([] { return ShowTrack(TrackSetup()); },
                                     Then({QuickAdd("tl30r3000"),
                                           {NoteOutcome()},
                                           QuickAdd(""),
                                           {[=] {
                                                Screenshot("dravik-flight-track-extend-track.png");
                                                Note(dialog());
                                            },
                                            [button] { ClickDialogButton(button); }, Do([] {}),
                                            NoteThat([=] { return StoredPath() + " " + options(); })}})),
                    ::testing::ExitedWithCode(0), Literally(c.Expected));
    }
}

// "Extend Track" opened on a stored radius of 0, which no radius input accepts. OK checks only the
// inputs of the method shown: a turn is refused until its own radius is corrected (the radius of
// the turn to a heading, on the page not shown, holds the same stored 0 and must not refuse it
// again), then adds the corrected turn; a straight leg is added at once and the stored radius
// stays.
TEST(FlightTrackQuickAdd, ExtendTrackTakesTheCorrectedInputAfterARefusal) {
    RUN_IN_A_FRESH_PROCESS();
    using O = Dravik_Chunk_FlightTrackEditingOptions;
    struct Case {
        const char *Name;
        O::ExtensionMethodType Method;
        const char *Expected;
    };
    const Case cases[] = {
        {"turn", O::ExtensionMethod_Turn, "refused;Extend Track;(0.3,30) radius 1;"},
        {"straight", O::ExtensionMethod_Straight, "accepted;no dialog;(60.96,0) radius 0;"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.Name);
        const O::ExtensionMethodType method = c.Method;
        auto setup = [method] {
            const Dravik_ViewId id = ShowTrack(TrackSetup());
            O *options = Dravik_GetFlightTrackEditingOptions(*Dravik_GetCurrentCase());
            options->SetExtensionMethod(method);
            options->SetRadius(0);
            options->SetTurn_Angle(30);
            options->SetStraight_Distance(200 * Foot);
            return id;
        };
        auto outcome = [] {
            return StoredPath() + " radius " +
                   Number(Dravik_GetFlightTrackEditingOptions(*Dravik_GetCurrentCase())->GetRadius() / Foot);
        };
        // The turn's radius: the third of the dialog's inputs with units (straight distance, turn
        // angle, turn radius, heading, heading radius).
        auto turnRadius = [] { return InFrontDialog<KVPUxKVF_ValueWithUnitsInputGlyph>().at(2); };
        // A refusal's box is closed with Enter; whatever is still open at the end is cancelled.
        auto closeWithKey = [](UINT key) {
            return [key] {
                if (FrontDialog())
                    W32SI_TypeKey(key);
                KeepGoing();
            };
        };
        auto title = [] { return FrontDialog() ? S(FrontDialog()->GetTitle()) : std::string("no dialog"); };
        EXPECT_EXIT(
            RunEditorProgram(
                setup, Then({QuickAdd(""),
                             {[] { ClickDialogButton("  &OK  "); },
                              [title] {
                                  Note(FrontDialog() && title() != "Extend Track" ? "refused" : "accepted");
                                  if (FrontDialog())
                                      W32SI_TypeKey(VK_RETURN);
                                  KeepGoing();
                              },
                              [=] {
                                  Note(title());
                                  if (FrontDialog())
                                      ClickOn(turnRadius());
                                  else
                                      KeepGoing();
                              },
                              [] {
                                  if (FrontDialog())
                                      ReplaceText("1");
                                  else
                                      KeepGoing();
                              },
                              [] {
                                  if (FrontDialog())
                                      ClickDialogButton("  &OK  ");
                                  else
                                      KeepGoing();
                              },
                              NoteThat([=] { return FrontDialog() ? "still open: " + title() : outcome(); }),
                              closeWithKey(VK_RETURN), closeWithKey(VK_ESCAPE), closeWithKey(VK_ESCAPE)}})),
            ::testing::ExitedWithCode(0), Literally(c.Expected));
    }
}

// The options are the case's: saved and loaded with it, and outside its undo checksum.
TEST(FlightTrackEditingOptions, KeptWithTheCase) {
    Dravik_Chunk_FlightTrackEditingOptions options;
    options.SetExtensionMethod(Dravik_Chunk_FlightTrackEditingOptions::ExtensionMethod_TurnToHeading);
    options.SetRadius(609.6);
    options.SetStraight_Distance(100);
    options.SetTurn_Angle(-45);
    options.SetTurnTo_Heading(80);
    KV_RegistryFolder folder;
    options.SaveToFolder(&folder);
    Dravik_Chunk_FlightTrackEditingOptions loaded;
    loaded.LoadFromFolder(&folder);
    EXPECT_EQ(loaded.GetExtensionMethod(),
              Dravik_Chunk_FlightTrackEditingOptions::ExtensionMethod_TurnToHeading);
    EXPECT_EQ(loaded.GetRadius(), 609.6);
    EXPECT_EQ(loaded.GetStraight_Distance(), 100);
    EXPECT_EQ(loaded.GetTurn_Angle(), -45);
    EXPECT_EQ(loaded.GetTurnTo_Heading(), 80);

    Dravik_Chunk_FlightTrackEditingOptions fresh;
    auto hashes = [](const Dravik_Chunk &chunk) {
        KV_Hasher undo, list, full;
        chunk.Hash(undo, list, full);
        return std::vector<KV_UID>{undo.GetHash(), list.GetHash(), full.GetHash()};
    };
    const std::vector<KV_UID> a = hashes(fresh), b = hashes(loaded);
    EXPECT_EQ(a[0], b[0]);
    EXPECT_EQ(a[1], b[1]);
    EXPECT_NE(a[2], b[2]);
}

// A hand-edited case's segment beyond the inputs' limits opens without a failed assertion, shows
// as stored, and is kept through the next user action, which goes ahead (a quick add).
TEST(FlightTrackPage, StoredValuesBeyondTheLimitsAreShownAndKept) {
    RUN_IN_A_FRESH_PROCESS();
    TrackSetup setup;
    setup.Segments = {Dravik_PathSegment(0.1, 5000)};
    EXPECT_EXIT(RunEditorProgram([setup] { return ShowTrack(setup); },
                                 {NoteThat([] {
                                      using G = Dravik_ControlGridGlyph_FlightTrack;
                                      return Number(Grid()->GetInput(0, G::Field_Angle)->GetValue()) + " " +
                                             Number(Grid()->GetInput(0, G::Field_Distance)->GetValue());
                                  }),
                                  [] { ClickVisible(Grid()->GetQuickAddControlGlyph()->GetTextEditGlyph()); },
                                  [] {
                                      W32SI_TypeText("s1000");
                                      W32SI_TypeKey(VK_RETURN);
                                      KeepGoing();
                                  },
                                  [] {
                                      Note(FrontDialog() ? "refused" : "accepted");
                                      Note(StoredPath());
                                      W32SI_TypeKey(VK_RETURN);
                                      KeepGoing();
                                  }}),
                ::testing::ExitedWithCode(0), Literally("5000 0.1;accepted;(0.1,5000)(304.8,0);"));
}

// Copying between rows takes only the chosen copyable fields of the source segment.
TEST(FlightTrackPage, CopyingFieldsTakesOnlyTheChosenOnes) {
    RUN_IN_A_FRESH_PROCESS();
    TrackSetup setup;
    setup.Segments = {Dravik_PathSegment(100, 0), Dravik_PathSegment(200, 45)};
    auto copy = [](std::initializer_list<int32_t> chosen) {
        return Do([chosen] {
            Dravik_Chunk_FlightTrack *source = Dravik_AddFlightTrack(*Dravik_GetCurrentCase());
            Dravik_Path path(1);
            path.SetSegment(0, Dravik_PathSegment(500, -90));
            source->SetPath(path);
            KV_Set<int32_t> fields;
            for (int32_t f : chosen)
                fields.Add(f);
            Grid()->CopyFieldsInRow(source, 0, 1, fields);
            Note(StoredPath());
        });
    };
    using G = Dravik_ControlGridGlyph_FlightTrack;
    EXPECT_EXIT(RunEditorProgram([setup] { return ShowTrack(setup); },
                                 {copy({G::Field_Distance}), copy({G::Field_Angle}), NoteThat([] {
                                      return std::string(Grid()->IsFieldCopyable(G::Field_Length) ? "length"
                                                                                                  : "") +
                                             (Grid()->IsFieldCopyable(G::Field_Angle) ? "angle" : "");
                                  })}),
                ::testing::ExitedWithCode(0), Literally("(100,0)(500,45);(100,0)(500,-90);angle;"));
}

namespace {
KV_UID &RunwayId() {
    static KV_UID id;
    return id;
}

KV_UID &UndoChecksumBeforeDelete() {
    static KV_UID checksum;
    return checksum;
}
} // namespace

// Undo brings the case back whole, links included: the runway a track uses is deleted from the list
// pane, the track's page is shown (its runway row showing that the link is lost), and Undo gives the
// case of before the delete, the track on its runway again.
TEST(FlightTrackPage, UndoOfADeletedRunwayKeepsTheTracksLinkThroughAVisitOfItsPage) {
    RUN_IN_A_FRESH_PROCESS();
    EXPECT_EXIT(
        RunEditorProgram(
            [] {
                ShowTrack(TrackSetup());
                Dravik_Case &current = *Dravik_GetCurrentCase();
                Dravik_Chunk_Runway *runway = Dravik_AddRunway(current);
                runway->SetInstanceName("RW02");
                RunwayId() = runway->GetInstanceId();
                Dravik_GetFlightTrack(TrackId(), current)->SetRunwayOrPad(RunwayId());
                return Dravik_ViewId(Dravik_GetRunwayChunkTypeId(), RunwayId());
            },
            {Do([] {
                 UndoChecksumBeforeDelete() = Dravik_GetCurrentCase()->GetUndoChecksum();
                 Dravik_ListPaneSelection selection;
                 selection.CurrentView = Dravik_ViewId(Dravik_GetRunwayChunkTypeId(), RunwayId());
                 selection.SelectedIds = {RunwayId()};
                 selection.Description = "runway RW02";
                 selection.ViewAfterDelete = Dravik_ViewId(Dravik_GetRunwayChunkTypeId(), KV_UID());
                 Dravik_DeleteChunks(selection, false);
             }),
             Do([] { GoTo(Dravik_ViewId(Dravik_GetFlightTrackChunkTypeId(), TrackId())); }), Do([] {}),
             NoteThat([] {
                 const auto selectors = InWorkspace<Dravik_ChunkInstanceSelectionGlyph>();
                 return "runway row " + (selectors.empty()
                                             ? std::string("?")
                                             : S(selectors[0]->GetDropdown()->GetTextEditGlyph()->GetText()));
             }),
             Do([] { Dravik_Subsystem_Undo_Undo(); }), Do([] {}), NoteThat([] {
                 Dravik_Case &current = *Dravik_GetCurrentCase();
                 const Dravik_Chunk_FlightTrack *track = Dravik_GetFlightTrack(TrackId(), current);
                 return std::string(track && track->GetRunwayOrPad() == RunwayId() ? "linked" : "link lost") +
                        (current.GetUndoChecksum() == UndoChecksumBeforeDelete() ? ", the case as before"
                                                                                 : ", another case");
             })}),
        ::testing::ExitedWithCode(0), Literally("runway row (not in the case);linked, the case as before;"));
}

// The segment grid's toolbar is in the page's Tab order: from the quick-add box Tab reaches the
// move up, move down and delete buttons in turn, each also at its key.
TEST(FlightTrackPage, TheSegmentToolbarIsInTheTabOrder) {
    RUN_IN_A_FRESH_PROCESS();
    const auto noteFocus = [] {
        Dravik_ControlGridGlyph_FlightTrack *grid = Grid();
        Note(grid->GetMoveUpButton()->IsOnFocusPath()     ? "move up"
             : grid->GetMoveDownButton()->IsOnFocusPath() ? "move down"
             : grid->GetDeleteButton()->IsOnFocusPath()   ? "delete"
                                                          : "other");
    };
    // The middle segment selected, so that it can move both ways.
    Steps steps = {[] {
                       ClickOn(Grid()->GetFieldGlyph(1, Dravik_ControlGridGlyph_FlightTrack::Field_Length));
                       KeepGoing();
                   },
                   [] {
                       ClickOn(Grid()->GetQuickAddControlGlyph()->GetTextEditGlyph());
                       KeepGoing();
                   }};
    for (int i = 0; i < 6; ++i) {
        steps.push_back([] {
            W32SI_TypeKey(VK_TAB);
            KeepGoing();
        });
        steps.push_back([noteFocus] {
            noteFocus();
            KeepGoing();
        });
    }
    TrackSetup setup;
    setup.Segments = {Dravik_PathSegment(500 * Foot, 0), Dravik_PathSegment(200 * Foot, 90),
                      Dravik_PathSegment(300 * Foot, 0)};
    EXPECT_EXIT(RunEditorProgram([setup] { return ShowTrack(setup); }, steps), ::testing::ExitedWithCode(0),
                "move up;move down;delete;");
}
