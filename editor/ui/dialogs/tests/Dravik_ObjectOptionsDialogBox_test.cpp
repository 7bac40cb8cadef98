// The object options dialog through the editor's window on the headless display: opened with the
// window's Ctrl+N on the object of the current view (or, as the map's handles do, on its points
// page with a point chosen), its pages per kind of object, the point label grids and their cell
// dialogs; what it did is read back from the current case and the undo history.
#include "DravikEditorWindowTestSupport.h"

#include "Dravik_Chunk_FlightProfile.h"
#include "Dravik_Chunk_FlightTrack.h"
#include "Dravik_Chunk_MilitaryTrainingRoute.h"
#include "Dravik_Chunk_PointOfInterest.h"
#include "Dravik_Chunk_Site.h"
#include "Dravik_Chunk_Target.h"
#include "Dravik_Chunk_ViewState.h"
#include "Dravik_FlightProfilePointOptionsEditingGlyph.h"
#include "Dravik_MilitaryTrainingRoutePointOptionsEditingGlyph.h"
#include "Dravik_ObjectOptionsDialogBox.h"
#include "Dravik_Subsystem_Undo.h"
#include "Dravik_TableDisplayOptions.h"
#include "KVF_ExclusiveAlternativeControlGroupGlyph.h"
#include "KVF_NumericInputGlyph.h"
#include "KVF_RadioButtonGlyph.h"
#include "KVF_StringListDropdownGlyph.h"
#include "KVF_TextWithSymbolsInputGlyph.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

using namespace dravik_window_test;
using dravik_dialog_test::ClickDialogButton;
using dravik_dialog_test::ClickOn;

namespace {

// The result is dereferenced without a check, so a case has to be open. The setup functions and
// the steps handed to RunEditor call this while the editor runs.
Dravik_Case &Current() {
    return *Dravik_GetCurrentCase();
}

// Holds ids rather than chunk pointers; Profile() and Route() look the chunk up again on each
// call, so no pointer is carried from one step to the next.
struct FixtureIds {
    // MakeObjects fills these by position. The four share one type, so a changed order here or
    // there would still compile and silently mix up the objects.
    KV_UID Track, Profile, Route, Point;
};
// One instance for the process. The ids are unset until MakeObjects has run, so a step may read
// them but code that builds the step list may not.
FixtureIds &Ids() {
    static FixtureIds ids;
    return ids;
}

// The row names run a to z (26 rows), aa to zz (26 more) and then aaa, so 26 + 26 + 1 = 53 is the
// smallest count that reaches a three letter name.
constexpr int32_t ProfileSegments = 53;
constexpr int32_t RouteSegments = 12;

// An arrival track with a profile of 53 segments, a training route of 12 segments and a point of
// interest, each named after its kind.
void MakeObjects() {
    Dravik_Case &c = Current();
    auto *track =
        static_cast<Dravik_Chunk_FlightTrack *>(c.AddChunk(Dravik_GetFlightTrackChunkTypeId(), KV_UID()));
    track->SetInstanceName("ARR1");
    // The profile has no direction set here. The track is the one object marked as an arrival, and
    // the tests of the reversed point order build on the profile being linked to it.
    track->SetFlightTrackType(Dravik_FlightTrackType_Arrival);
    auto *profile =
        static_cast<Dravik_Chunk_FlightProfile *>(c.AddChunk(Dravik_GetFlightProfileChunkTypeId(), KV_UID()));
    profile->SetInstanceName("PRO1");
    profile->SetFlightTrack(track->GetInstanceId());
    // The segments keep their default label options, which LabelOptions prints as "0 10 0 0 []".
    // Tests that need other values take the array, change it and store it with SetSegments.
    profile->SetSegments(Dravik_Chunk_FlightProfile::SegmentArray(ProfileSegments));
    auto *route = static_cast<Dravik_Chunk_MilitaryTrainingRoute *>(
        c.AddChunk(Dravik_GetMilitaryTrainingRouteChunkTypeId(), KV_UID()));
    route->SetInstanceName("IR101");
    route->SetSegments(KV_Array<Dravik_MilitaryTrainingRouteSegment>(RouteSegments));
    Dravik_Chunk *point = c.AddChunk(Dravik_GetPointOfInterestChunkTypeId(), KV_UID());
    point->SetInstanceName("POI1");
    // The order must be that of the members of FixtureIds: track, profile, route, point.
    Ids() = {track->GetInstanceId(), profile->GetInstanceId(), route->GetInstanceId(),
             point->GetInstanceId()};
    Dravik_GetSite(c)->SetNoiseModels(Dravik_NoiseModelIdSet(Dravik_AllNoiseModelBits));
}

// Makes the object the one the options dialog opens on, so it has to run before the dialog is
// opened. The id must belong to a chunk of the current case, as the chunk found is used unchecked.
void View(const KV_UID &id) {
    Dravik_Case &c = Current();
    const Dravik_Chunk *chunk = c.GetChunkByInstanceId(id);
    Dravik_GetViewState(c)->SetViewId(Dravik_ViewId(chunk->GetChunkType()->GetId(), id));
}

// Needs MakeObjects to have run. The tests edit a local array of the segments, and such edits
// reach the case only through SetSegments.
Dravik_Chunk_FlightProfile &Profile() {
    return *Dravik_GetFlightProfile(Ids().Profile, Current());
}
Dravik_Chunk_MilitaryTrainingRoute &Route() {
    return *Dravik_GetMilitaryTrainingRoute(Ids().Route, Current());
}

// The label is matched with its blanks and without a mnemonic. That tells the OK of the object
// options dialog from the one of a cell dialog, which ClickCellOK presses.
void ClickOK() {
    ClickDialogButton("  OK  ");
}
// The point cells' own dialogs show their buttons with mnemonics. The cell takes the dialog's
// value once the dialog's own loop has returned, so the next step waits for one more pass.
void ClickCellOK() {
    ClickDialogButton("  &OK  ");
}
void AfterCellDialog() {
    KeepGoing();
}
// The case as the test set it up becomes the start of the undo history.
void StartUndoHistoryHere() {
    Dravik_Subsystem_Undo_SetEnabled(false);
    Dravik_Subsystem_Undo_SetEnabled(true);
}
// Escape goes to the dialog in front: with a cell dialog open it leaves that one, otherwise the
// whole object options dialog. The same step therefore serves for both, depending on where it
// stands in the list.
void Cancel() {
    TypeKeyAndGoOn(VK_ESCAPE);
}

// Opens the dialog as the map's label handle does: on the points page, a point chosen.
std::function<void()> OpenOnPoint(int32_t index) {
    // The step only schedules the call, because the dialog runs its own loop and returns when it
    // is closed; the following steps have to run meanwhile. The exception is caught here so that
    // leaving the dialog by cancelling does not end the editor run. The index counts segments, not
    // grid rows: on the arrival profile index 52 is row 0.
    return [index] {
        RunLater([index] {
            try {
                Dravik_DisplayObjectOptionsDialogBox({2, index});
            } catch (const KV_CancelCurrentOperationException &) {
            }
        });
    };
}

// Takes the first grid of the type in the page now shown. Null means that the page has none, for
// instance because another page is in front.
template <class Grid> Grid *ShownGrid() {
    std::vector<Grid *> grids = InShownPage<Grid>();
    return grids.empty() ? nullptr : grids[0];
}

// The cell of the shown grid's row and column, read through the grid.
template <class Grid, class Cell> Cell *GridCell(int32_t row, int32_t column) {
    Grid *grid = ShownGrid<Grid>();
    // Null is passed on from step to step: no grid, a column that is not a standard one or a cell
    // glyph of another type each end in a null result and not in a bad cast.
    auto *descriptor = grid ? dynamic_cast<KVF_StandardGridColumnBase *>(grid->GetColumn(column)) : nullptr;
    return descriptor ? dynamic_cast<Cell *>(grid->GetElementGlyph(row, descriptor)) : nullptr;
}

// The texts of the grid's row headers and cells, one row a line.
template <class Grid, class Location, class Text> std::string GridRows(int32_t first, int32_t count) {
    Grid *grid = ShownGrid<Grid>();
    std::string rows;
    // A missing grid gives an empty text, and rows past the end are left out, so a wrong page or a
    // short grid shows up as a failed comparison in the test.
    for (int32_t r = first; grid && r < first + count && r < grid->GetNumRows(); ++r) {
        // Column 0 holds the label location and column 1 the label text, for profiles and routes
        // alike.
        Location *location = GridCell<Grid, Location>(r, 0);
        Text *text = GridCell<Grid, Text>(r, 1);
        // A line reads like "Point a: Default / None": header, location, text. A cell that could
        // not be found is written as "?", so the other cells of the row can still be compared.
        rows += Str(static_cast<KVF_StandardGridRow *>(grid->GetRow(r))->GetHeaderText()) + ": " +
                (location ? Str(location->GetLabelText()) : "?") + " / " +
                (text ? Str(text->GetLabelText()) : "?") + "\n";
    }
    return rows;
}

using ProfileRows = std::string (*)(int32_t, int32_t);
// The three template arguments go together: the grid of one kind of object with the two cell
// glyphs that grid uses. With a cell type of the other kind the casts in GridCell would fail and
// the texts become "?".
const ProfileRows ProfileGridRows = &GridRows<Dravik_FlightProfilePointOptionsEditingGlyph,
                                              Dravik_ProfilePointOptions_LabelLocations_EditingGlyph,
                                              Dravik_ProfilePointOptions_LabelText_EditingGlyph>;
const ProfileRows RouteGridRows = &GridRows<Dravik_MilitaryTrainingRoutePointOptionsEditingGlyph,
                                            Dravik_MTRSegmentPointOptions_LabelLocations_EditingGlyph,
                                            Dravik_MTRSegmentPointOptions_LabelText_EditingGlyph>;

// Looks the cell up at the moment of the call. The result is null unless the profile's points page
// is in front, and the steps use it unchecked, so they must run while that page is shown.
Dravik_ProfilePointOptions_LabelLocations_EditingGlyph *LocationCell(int32_t row) {
    return GridCell<Dravik_FlightProfilePointOptionsEditingGlyph,
                    Dravik_ProfilePointOptions_LabelLocations_EditingGlyph>(row, 0);
}
Dravik_ProfilePointOptions_LabelText_EditingGlyph *TextCell(int32_t row) {
    return GridCell<Dravik_FlightProfilePointOptionsEditingGlyph,
                    Dravik_ProfilePointOptions_LabelText_EditingGlyph>(row, 1);
}

// The front cell dialog's glyphs of the kind.
template <class T> std::vector<T *> InCellDialog() {
    return dravik_dialog_test::InFrontDialog<T>();
}

// Prints location choice, distance, direction, text choice and the manual text in brackets, the
// choices as their numbers. "1 10000 360 0 []" is a manual location of 10000 mm at 360 degrees
// with the default text and no manual text.
std::string LabelOptions(const Dravik_FlightProfileSegment &s) {
    std::ostringstream out;
    out << s.GetLabelLocation() << " " << s.GetManualLabelLocation_Distance() << " "
        << s.GetManualLabelLocation_Direction() << " " << s.GetLabelTextMethod() << " ["
        << Str(s.GetManualLabelText()) << "]";
    return out.str();
}

} // namespace

// One editor run goes through the four kinds in turn: view the object, open its options, record
// title and pages, cancel. The checks follow once the run is over.
TEST(ObjectOptionsDialog, EachKindOfObjectHasItsPages) {
    RUN_IN_A_FRESH_PROCESS();
    struct Kind {
        const char *Name;
        // A pointer to member and not the id itself: the table is built before RunEditor has
        // called MakeObjects, when the ids are still unset. The id is read in the step, through
        // Ids().*k.Id.
        KV_UID FixtureIds::*Id;
    };
    static const Kind kinds[] = {{"point", &FixtureIds::Point},
                                 {"track", &FixtureIds::Track},
                                 {"profile", &FixtureIds::Profile},
                                 {"route", &FixtureIds::Route}};
    std::vector<std::function<void()>> steps;
    // This loop only queues the steps. They capture k by value and run later, inside RunEditor.
    for (const Kind &k : kinds) {
        steps.push_back(Then([k] { View(Ids().*k.Id); }));
        steps.push_back(OpenObjectOptions);
        steps.push_back(Then([k] {
            Record(std::string(k.Name) + " title", FrontWindowTitle());
            Record(k.Name, PageTree());
        }));
        // The dialog must be closed before the next kind's object is put in the view and opened.
        steps.push_back(Cancel);
    }
    const Records r = RunEditor(MakeObjects, steps);
    EXPECT_EQ(r.at("point title"), "Point of Interest POI1 Options");
    // rfind with position 0 compares the start of the text only. The first pages and their order
    // are fixed by this, while the pages after them are left open.
    EXPECT_EQ(r.at("point").rfind("Show On Map|", 0), 0u) << r.at("point");
    EXPECT_EQ(r.at("track").rfind("Flight Track Table|Show On Map|", 0), 0u) << r.at("track");
    EXPECT_EQ(r.at("profile").rfind("Flight Profile Table|Profile Points|Show On Map|", 0), 0u)
        << r.at("profile");
    EXPECT_EQ(r.at("route").rfind("Segment Points|Show On Map|", 0), 0u) << r.at("route");
    // The types shown on the map: mappable ones only, never groups, scenarios or reports.
    for (const char *kind : {"point", "track", "profile", "route"}) {
        // With a bar at both ends the first and the last page can also be found as "|name|", and a
        // name that is merely part of a longer one does not match.
        const std::string tree = "|" + r.at(kind) + "|";
        EXPECT_NE(tree.find("|Targets|"), std::string::npos) << kind;
        EXPECT_EQ(tree.find("|Groups|"), std::string::npos) << kind;
        EXPECT_EQ(tree.find("|Scenarios|"), std::string::npos) << kind;
        EXPECT_EQ(tree.find("|Reports|"), std::string::npos) << kind;
    }
}

// On an arrival the last segment is "Point a"; the chosen point k is row N-1-k; the letters go
// on past z as aa, bb ... and aaa.
TEST(ObjectOptionsDialog, ProfilePointsOfAnArrivalRunBackwardsAndFocusTheChosenPoint) {
    RUN_IN_A_FRESH_PROCESS();
    const Records r = RunEditor(
        [] {
            MakeObjects();
            Dravik_Chunk_FlightProfile::SegmentArray segments = Profile().GetSegments();
            // Marks the last segment, so that "None" in row 0 proves the reversed order and not
            // just the name of the row.
            segments[ProfileSegments - 1].SetLabelTextMethod(
                Dravik_FlightProfileSegment::LabelTextMethod_None);
            Profile().SetSegments(segments);
            View(Ids().Profile);
        },
        {OpenOnPoint(50), Then([] {
             Record("page", ShownPageLabel());
             auto *grid = ShownGrid<Dravik_FlightProfilePointOptionsEditingGlyph>();
             // Point 50 was chosen, so the focus belongs on row 53 - 1 - 50 = 2.
             Record("focus row", std::to_string(grid->GetFocusRowIndex()));
             Record("first", ProfileGridRows(0, 1));
             std::string names;
             // Rows on both sides of the changes in length. The letter is row % 26, written row /
             // 26 + 1 times: 25 gives z, 26 aa, 27 bb and 52 aaa.
             for (int32_t row : {25, 26, 27, 52})
                 names += Str(static_cast<KVF_StandardGridRow *>(grid->GetRow(row))->GetHeaderText()) + "|";
             Record("names", names);
         }),
         Cancel});
    EXPECT_EQ(r.at("page"), "Profile Points");
    EXPECT_EQ(r.at("focus row"), std::to_string(ProfileSegments - 1 - 50));
    EXPECT_EQ(r.at("first"), "Point a: Default / None\n");
    EXPECT_EQ(r.at("names"), "Point z|Point aa|Point bb|Point aaa|");
}

// Unlike the arrival profile, a route shows its segments in stored order, so the chosen index is
// also the row: index 3 has the focus in row 3, whose header is "Segment Point 4".
TEST(ObjectOptionsDialog, RoutePointsAreNumberedInSegmentOrderAndShowTheirManualText) {
    RUN_IN_A_FRESH_PROCESS();
    const Records r = RunEditor(
        [] {
            MakeObjects();
            KV_Array<Dravik_MilitaryTrainingRouteSegment> segments = Route().GetSegments();
            // Index 1 is the second row, "Segment Point 2", as the headers count from 1.
            segments[1].SetLabelTextMethod(Dravik_MilitaryTrainingRouteSegment::LabelText_Manual);
            // The cell shows its text on one line: the line break becomes a blank and the row
            // reads "Low level".
            segments[1].SetManualLabelText("Low\nlevel");
            Route().SetSegments(segments);
            View(Ids().Route);
        },
        {OpenOnPoint(3), Then([] {
             auto *grid = ShownGrid<Dravik_MilitaryTrainingRoutePointOptionsEditingGlyph>();
             Record("rows", RouteGridRows(0, RouteSegments));
             Record("focus row", std::to_string(grid->GetFocusRowIndex()));
         }),
         Cancel});
    std::string expected;
    for (int i = 1; i <= RouteSegments; ++i)
        expected +=
            "Segment Point " + std::to_string(i) + ": Default / " + (i == 2 ? "Low level" : "Default") + "\n";
    EXPECT_EQ(r.at("rows"), expected);
    EXPECT_EQ(r.at("focus row"), "3");
}

// Three neighbouring rows cover the summaries: a manual location with a text of several lines, a
// text too long for the cell, and the sequence letter choice.
TEST(ObjectOptionsDialog, CellSummariesOfLocationsAndLongOrManyLineTexts) {
    RUN_IN_A_FRESH_PROCESS();
    const Records r = RunEditor(
        [] {
            MakeObjects();
            Dravik_Chunk_FlightProfile::SegmentArray segments = Profile().GetSegments();
            // Rows 0, 1 and 2 show the last three segments.
            Dravik_FlightProfileSegment &a = segments[ProfileSegments - 1];
            a.SetLabelLocation(Dravik_FlightProfileSegment::LabelLocation_Manual);
            a.SetManualLabelLocation_Distance(12.5);
            a.SetManualLabelLocation_Direction(45);
            a.SetLabelTextMethod(Dravik_FlightProfileSegment::LabelTextMethod_Manual);
            // Both kinds of line end are used on purpose: "\r\n" has to become one blank, not two,
            // giving "one two three".
            a.SetManualLabelText("one\r\ntwo\nthree");
            Dravik_FlightProfileSegment &b = segments[ProfileSegments - 2];
            b.SetLabelTextMethod(Dravik_FlightProfileSegment::LabelTextMethod_Manual);
            // 300 characters, of which the cell shows the first 250 with no mark for the rest.
            b.SetManualLabelText(KV_String('x', 300));
            Dravik_FlightProfileSegment &c = segments[ProfileSegments - 3];
            c.SetLabelTextMethod(Dravik_FlightProfileSegment::LabelTextMethod_SequenceLetter);
            Profile().SetSegments(segments);
            View(Ids().Profile);
        },
        {OpenOnPoint(0), Then([] {
             Record("a location", Str(LocationCell(0)->GetLabelText()));
             Record("a text", Str(TextCell(0)->GetLabelText()));
             Record("b text", Str(TextCell(1)->GetLabelText()));
             Record("c text", Str(TextCell(2)->GetLabelText()));
         }),
         Cancel});
    // \xB0 is the degree sign as a single byte. A hex escape takes in hex digits that follow it,
    // so it has to stay at the end of its literal.
    EXPECT_EQ(r.at("a location"), "12.5 mm at 45 \xB0");
    EXPECT_EQ(r.at("a text"), "one two three");
    EXPECT_EQ(r.at("b text"), std::string(250, 'x'));
    EXPECT_EQ(r.at("c text"), "Sequence letter only");
}

// The location dialog takes distances 0 to 10000 and directions -360 to 360 and refuses what lies
// beyond; Cancel in it changes nothing; OK of the dialog and of the object options store the
// point's options in the case as one command action.
TEST(ObjectOptionsDialog, LabelLocationDialogLimitsCancelAndOK) {
    RUN_IN_A_FRESH_PROCESS();
    struct Typed {
        const char *Distance, *Direction;
        bool Accepted;
    };
    // Values just beyond a limit are refused and values on it accepted. The refused ones must come
    // first: after a refusal the cell is expected to show "Default", which would fail once an
    // accepted entry had changed it. The last accepted entry is the one stored in the end.
    static const Typed typed[] = {
        {"-1", "0", false},    {"10001", "0", false}, {"0", "-361", false},
        {"0", "360.5", false}, {"0", "-360", true},   {"10000", "360", true},
    };
    auto openCell = [] { ClickOn(LocationCell(0)->GetPopupButton()); };
    // Returns a step that holds its own copy of the values. The first input of the dialog is the
    // distance and the second the direction; at() throws if the dialog does not have them.
    auto typeValues = [](const Typed &t) {
        return [t] {
            std::vector<KVF_FloatInputGlyph *> inputs = InCellDialog<KVF_FloatInputGlyph>();
            TypeInto(inputs.at(0), t.Distance);
            TypeInto(inputs.at(1), t.Direction);
        };
    };
    // The last segment of the arrival is row 0, the row whose cell the steps below open.
    std::vector<std::function<void()>> steps = {OpenOnPoint(ProfileSegments - 1)};
    // Cancel first: nothing changes.
    steps.push_back(openCell);
    steps.push_back(Then([] { Record("dialog title", FrontWindowTitle()); }));
    // Alternative 1 is the manual location, the choice that uses the two numbers; it is stored as
    // 1.
    steps.push_back(
        [] { ClickOn(InCellDialog<KVF_ExclusiveAlternativeControlGroupGlyph>().at(0)->GetButton(1)); });
    // Both values lie within the limits, so it is the Cancel and not a refusal that keeps them out
    // of the cell. The flag is not read here.
    steps.push_back(typeValues({"99", "9", true}));
    steps.push_back(Cancel);
    steps.push_back(AfterCellDialog);
    steps.push_back(Then([] { Record("after cancel", Str(LocationCell(0)->GetLabelText())); }));
    for (const Typed &t : typed) {
        const std::string key = std::string(t.Distance) + " " + t.Direction;
        steps.push_back(openCell);
        steps.push_back(
            [] { ClickOn(InCellDialog<KVF_ExclusiveAlternativeControlGroupGlyph>().at(0)->GetButton(1)); });
        steps.push_back(typeValues(t));
        steps.push_back(ClickCellOK);
        steps.push_back(AfterCellDialog);
        // After a refusal the message is in front and its title is recorded. For accepted values
        // the title is recorded too but not compared.
        steps.push_back(Then([key] { Record("refused " + key, FrontWindowTitle()); }));
        // A refusal leaves two windows to close before the next round: Return closes the message
        // and Escape the cell dialog beneath it. Without both, the next click on the cell would
        // meet a dialog still open.
        if (!t.Accepted) {
            steps.push_back([] { TypeKeyAndGoOn(VK_RETURN); });
            steps.push_back(Cancel);
            steps.push_back(AfterCellDialog);
        }
        steps.push_back(Then([key] { Record("shown " + key, Str(LocationCell(0)->GetLabelText())); }));
    }
    // Until here the accepted values are in the dialog's cell only; this OK writes them to the
    // case, where the next step reads them.
    steps.push_back(ClickOK);
    steps.push_back(Then([] {
        Record("stored", LabelOptions(Profile().GetSegments()[ProfileSegments - 1]));
        Record("commands",
               std::to_string(CommandActions().Before) + "/" + std::to_string(CommandActions().After));
        Record("undo steps", std::to_string(Dravik_Subsystem_Undo_GetNumUndoSteps()));
    }));
    steps.push_back(Undo);
    steps.push_back(
        Then([] { Record("undone", LabelOptions(Profile().GetSegments()[ProfileSegments - 1])); }));
    const Records r = RunEditor(
        [] {
            MakeObjects();
            View(Ids().Profile);
            // Comes after the objects and the view are set, so that the later Undo goes back to
            // this state and the count of undo steps holds the dialog's change alone.
            StartUndoHistoryHere();
        },
        steps);
    EXPECT_EQ(r.at("dialog title"), "Select the label location for point \"a\" of flight profile PRO1");
    EXPECT_EQ(r.at("after cancel"), "Default");
    for (const Typed &t : typed) {
        const std::string key = std::string(t.Distance) + " " + t.Direction;
        if (t.Accepted) {
            EXPECT_EQ(r.at("shown " + key), std::string(t.Distance) + " mm at " + t.Direction + " \xB0")
                << key;
        } else {
            EXPECT_EQ(r.at("refused " + key), "Number out of range") << key;
            EXPECT_EQ(r.at("shown " + key), "Default") << key;
        }
    }
    // The pair "0 -360" was accepted as well, but "10000 360" replaced it in the cell before the
    // OK.
    EXPECT_EQ(r.at("stored"), "1 10000 360 0 []");
    EXPECT_EQ(r.at("commands"), "1/1");
    EXPECT_EQ(r.at("undo steps"), "1");
    EXPECT_EQ(r.at("undone"), "0 10 0 0 []");
}

// "Undo Page" puts every point's label options back; Cancel of the whole dialog leaves the case,
// its checksums and its history, and reports no finished command action.
TEST(ObjectOptionsDialog, UndoPageRestoresEveryPointAndCancelChangesNothing) {
    RUN_IN_A_FRESH_PROCESS();
    // Builds the four steps that change one row's text choice: open the cell's dialog, pick the
    // alternative, accept, wait a pass. The caller appends them to its own list.
    auto chooseText = [](int32_t row, int32_t alternative) {
        std::vector<std::function<void()>> steps = {
            [row] { ClickOn(TextCell(row)->GetPopupButton()); },
            [alternative] {
                ClickOn(
                    InCellDialog<KVF_ExclusiveAlternativeControlGroupGlyph>().at(0)->GetButton(alternative));
            },
            ClickCellOK, AfterCellDialog};
        return steps;
    };
    std::vector<std::function<void()>> steps = {
        Then([] { Record("checksum", Str(Current().GetUndoChecksum().GetTextRepresentation())); }),
        OpenOnPoint(ProfileSegments - 1),
    };
    // Several rows are changed, so that the page's undo is seen to reach beyond the row that has
    // the focus.
    for (int32_t row : {0, 1, 2})
        for (auto &step : chooseText(row, 1))
            steps.push_back(step);
    steps.push_back(Then([] { Record("edited", ProfileGridRows(0, 3)); }));
    steps.push_back([] { ClickDialogButton("Undo Page"); });
    steps.push_back(Then([] { Record("undone page", ProfileGridRows(0, 3)); }));
    // A new change after "Undo Page", so that the Cancel which follows has something to throw
    // away.
    for (auto &step : chooseText(1, 2))
        steps.push_back(step);
    // The cell dialog was accepted and is gone by now, so this Escape closes the object options
    // dialog.
    steps.push_back(Cancel);
    steps.push_back(Then([] {
        Record("checksum after", Str(Current().GetUndoChecksum().GetTextRepresentation()));
        Record("commands",
               std::to_string(CommandActions().Before) + "/" + std::to_string(CommandActions().After));
        Record("undo steps", std::to_string(Dravik_Subsystem_Undo_GetNumUndoSteps()));
    }));
    const Records r = RunEditor(
        [] {
            MakeObjects();
            View(Ids().Profile);
        },
        steps);
    EXPECT_EQ(r.at("edited"), "Point a: Default / None\nPoint b: Default / None\nPoint c: Default / None\n");
    EXPECT_EQ(r.at("undone page"),
              "Point a: Default / Default\nPoint b: Default / Default\nPoint c: Default / Default\n");
    EXPECT_EQ(r.at("checksum after"), r.at("checksum"));
    // One command action began and none finished, against "1/1" when the dialog is accepted.
    EXPECT_EQ(r.at("commands"), "1/0");
    EXPECT_EQ(r.at("undo steps"), "0");
}

// Label choices a hand-edited case holds beyond the alternatives show as the default ones and are
// stored as such only when the cell's dialog is accepted; never a failed assertion.
TEST(ObjectOptionsDialog, StoredLabelChoicesBeyondTheAlternativesShowTheDefault) {
    RUN_IN_A_FRESH_PROCESS();
    const Records r = RunEditor(
        [] {
            MakeObjects();
            Dravik_Chunk_FlightProfile::SegmentArray segments = Profile().GetSegments();
            // 7 here and 9 for the text lie outside the choices the dialogs offer; the casts put
            // them into the segment as a hand-edited case would.
            segments[ProfileSegments - 1].SetLabelLocation(
                static_cast<Dravik_FlightProfileSegment::LabelLocationType>(7));
            segments[ProfileSegments - 1].SetLabelTextMethod(
                static_cast<Dravik_FlightProfileSegment::LabelTextMethodType>(9));
            Profile().SetSegments(segments);
            View(Ids().Profile);
        },
        {OpenOnPoint(0), Then([] { Record("shown", ProfileGridRows(0, 1)); }), ClickOK,
         Then([] { Record("kept", LabelOptions(Profile().GetSegments()[ProfileSegments - 1])); }),
         OpenOnPoint(ProfileSegments - 1), [] { ClickOn(TextCell(0)->GetPopupButton()); }, Then([] {
             // The choice group starts on 0, the default, although 9 is stored.
             Record(
                 "text choice",
                 std::to_string(InCellDialog<KVF_ExclusiveAlternativeControlGroupGlyph>().at(0)->GetValue()));
         }),
         ClickCellOK, AfterCellDialog, ClickOK,
         Then([] { Record("accepted", LabelOptions(Profile().GetSegments()[ProfileSegments - 1])); })});
    EXPECT_EQ(r.at("shown"), "Point a: Default / Default\n");
    // The first OK came without a cell dialog being opened, so both stored numbers come through
    // unchanged.
    EXPECT_EQ(r.at("kept"), "7 10 0 9 []");
    EXPECT_EQ(r.at("text choice"), "0");
    // Only the text cell's dialog was accepted, so 9 became 0 while the location's 7 stayed.
    EXPECT_EQ(r.at("accepted"), "7 10 0 0 []");
}

// The track's own table: six locations with the default one first, whatever is stored; the page
// stores its four choices, and a chunk type with no stored filter shows its first choice.
TEST(ObjectOptionsDialog, TablePageListsSixLocationsAndStoresItsChoices) {
    RUN_IN_A_FRESH_PROCESS();
    using Dropdown = KVF_ParameterizedStringListDropdownGlyph<KV_String>;
    const Records r = RunEditor(
        [] {
            MakeObjects();
            auto *track = Dravik_GetFlightTrack(Ids().Track, Current());
            Dravik_ObjectSpecificTableDisplayOptions options;
            // A location other than the default, to show that the list keeps its order and still
            // has the stored entry selected.
            options.Location = Dravik_TableDisplayOptions::TableLocation_UpperRightCorner;
            track->SetLocalTrackTableOptions(options);
            View(Ids().Track);
        },
        {OpenObjectOptions, Then([] {
             Record("page", ShownPageLabel());
             // Dropdown 1 of the page is the location; dropdown 0, set below, is the choice of
             // whether the table is shown.
             Dropdown *location = InShownPage<Dropdown>().at(1);
             std::string entries;
             for (auto it = location->GetElementIterator(); it.IsValid(); it.Increment())
                 entries += Str(it.Value()) + "|";
             Record("locations", entries);
             // Has to be read before the new location is set a few steps below, or it would no
             // longer be the stored one.
             Record("shown", Str(location->GetValue()));
             InShownPage<Dropdown>().at(0)->SetValueByIndex(2);
             location->SetValue("Lower Left Corner");
         }),
         [] { ClickOn(InShownPage<KVF_ExclusiveAlternativeControlGroupGlyph>().at(0)->GetButton(1)); },
         Then([] { InShownPage<KVF_TextWithSymbolsInputGlyph>().at(0)->SetValue("Track {Name}"); }),
         [] { ShowPage("Targets"); }, Then([] {
             Record(
                 "filter choice",
                 std::to_string(InShownPage<KVF_ExclusiveAlternativeControlGroupGlyph>().at(0)->GetValue()));
         }),
         ClickOK, Then([] {
             // Reads the options from the case again after the OK, not from the page.
             const Dravik_ObjectSpecificTableDisplayOptions o =
                 Dravik_GetFlightTrack(Ids().Track, Current())->GetLocalTrackTableOptions();
             Record("stored", std::to_string(o.Show) + " " + std::to_string(o.ShowTitle) + " " +
                                  Str(o.Title) + " " + std::to_string(o.Location));
             Record("target entry",
                    Current()
                            .GetChunkByInstanceId(Ids().Track)
                            ->AreMapAnnotationsFilterOptionsSetToPassNone(Dravik_GetTargetChunkTypeId())
                        ? "none"
                        : "some");
         })});
    EXPECT_EQ(r.at("page"), "Flight Track Table");
    EXPECT_EQ(r.at("locations"), "Default Location|Automatically Select Best Location|Lower Left Corner|"
                                 "Lower Right Corner|Upper Left Corner|Upper Right Corner|");
    EXPECT_EQ(r.at("shown"), "Upper Right Corner");
    EXPECT_EQ(r.at("filter choice"), "0");
    // Show is the chosen index 2, then the title switch, the title as typed with its {Name} left
    // as it is, and the location. "Lower Left Corner" is third in the list but stored as 0, so a
    // place in the list is not the stored number.
    EXPECT_EQ(r.at("stored"), "2 1 Track {Name} 0");
    // The Targets page was shown but not changed; after the OK its first choice stands for a
    // filter that lets no target through.
    EXPECT_EQ(r.at("target entry"), "none");
}
