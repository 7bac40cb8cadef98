// The main toolbar in the running main window: its buttons in order with their tooltips and no
// tutorial button without a tutorial, the object options button named after the object shown, the
// pane switches following Ctrl+L, Ctrl+M and Ctrl+T, the north arrow taking the site's declination
// at the next idle pass; the status readout under the pointer in the case's units and system,
// emptied off the map; and the progress face replacing the buttons while a long operation runs.
#include "MainWindowTestSupport.h"
#include "MapDragTestSupport.h"

#include "Dravik_Chunk_Metrics.h"
#include "Dravik_Chunk_Site.h"
#include "Dravik_RealtimeReportInfoDisplayGlyph.h"

#include "KVF_LEDBarGraphGlyph.h"
#include "KVF_LabelGlyph.h"
#include "KVF_StandardBitmapButtonGlyph.h"
#include "KVF_StatusBarGlyph.h"
#include "KVGISxKVF_NorthArrowGlyph.h"
#include "KV_ProgressReportService.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using namespace mainwindow_test;

// Searches the row anew on each call and keeps the order in which FindAll meets the buttons.
// Tooltips and PaneSwitches both rely on that order, one to compare it and the other to pick
// buttons by position.
std::vector<KVF_StandardBitmapButtonGlyph *> Buttons() {
    std::vector<KVF_StandardBitmapButtonGlyph *> found;
    FindAll(Dravik_Toolbar_GetButtonRow(), found);
    return found;
}

// Gives one entry per button in the order of Buttons, an empty text included, so that comparing
// the whole list checks number, order and wording at once.
std::vector<std::string> Tooltips() {
    std::vector<std::string> tooltips;
    for (KVF_StandardBitmapButtonGlyph *b : Buttons())
        tooltips.push_back(Str(b->GetTooltipMessageText()));
    return tooltips;
}

// The pressed state of the three pane switches, "L", "M", "T" for a pressed one.
std::string PaneSwitches() {
    const std::vector<KVF_StandardBitmapButtonGlyph *> b = Buttons();
    // The loop below reads up to index 18, so at least 19 buttons are needed. With fewer, the "?"
    // matches no expected reading and the test fails on a comparison instead of reading past the
    // end.
    if (b.size() < 19)
        return "?";
    std::string s;
    const char names[] = {'L', 'M', 'T'};
    // Positions 16, 17 and 18 are the list, map and text switches, as in the test's list of
    // expected tooltips. A switch that is not down leaves a dash in its place: with only the first
    // one down the result is "L--".
    for (size_t i = 0; i < 3; ++i)
        s += b[16 + i]->GetState() == KVF_ButtonGlyph::State_Down ? names[i] : '-';
    return s;
}

// Ctrl is held around the key and released before the next step, which would otherwise run with it
// still down. The function calls KeepGoing itself, so its steps are plain lambdas and are not
// wrapped in Do, which would call it a second time.
void TypeControl(char key) {
    W32SI_SetKeyDown(VK_CONTROL, TRUE);
    W32SI_TypeKey(key);
    W32SI_SetKeyDown(VK_CONTROL, FALSE);
    KeepGoing();
}

TEST(MainToolbar, HoldsItsButtonsInOrderAndTheSwitchesFollowThePanes) {
    RUN_IN_A_FRESH_PROCESS();
    std::vector<std::string> tooltips;
    std::vector<std::string> switches;
    std::string objectOptionsTooltip, objectOptionsTooltipOfArea;
    double declinationBefore = 0, declinationAfter = 0;
    // One step used five times in the list below. Its copies all refer to the same vector, so the
    // readings line up in the order of the steps.
    const auto noteSwitches = Do([&] { switches.push_back(PaneSwitches()); });
    map_drag_test::FreshCaseOfAllModels();
    const KV_UID areaId = airspace_test::AddSquareArea()->GetInstanceId();
    // The steps alternate between changing something and reading its effect in a later step,
    // because the toolbar catches up between them. They write to the locals above by reference,
    // and the checks wait until the run has ended.
    RunMainWindow({
        Do([&] {
            // Read before GoTo shows the area, so that the object options tooltip is still the one
            // without an object.
            tooltips = Tooltips();
            objectOptionsTooltip = Str(Dravik_Toolbar_GetEditObjectOptionsButton()->GetTooltipMessageText());
            declinationBefore = Dravik_Toolbar_GetNorthArrow()->GetMagneticDeclination();
            Dravik_GetSite(*Dravik_GetCurrentCase())->SetMagneticDeclination(-12.5);
        }),
        Do([&] {
            declinationAfter = Dravik_Toolbar_GetNorthArrow()->GetMagneticDeclination();
            map_drag_test::GoTo(Dravik_GetMilitaryOperatingAreaChunkTypeId(), areaId);
        }),
        Do([&] {
            objectOptionsTooltipOfArea =
                Str(Dravik_Toolbar_GetEditObjectOptionsButton()->GetTooltipMessageText());
            // Comes before the first typed shortcut, so that the workspace is on the focus path
            // when the Ctrl keys arrive.
            Dravik_GetWorkspace()->PutOnFocusPath();
        }),
        noteSwitches,
        [] { TypeControl('L'); },
        noteSwitches,
        [] { TypeControl('M'); },
        noteSwitches,
        [] { TypeControl('T'); },
        noteSwitches,
        [] { TypeControl('L'); },
        noteSwitches,
        [] { Screenshot("dravik-main-toolbar.png"); },
        [] { TypeControl('M'); },
        [] { TypeControl('T'); },
    });
    // The comparison is exact, down to the two spaces before some shortcuts. Adding, removing or
    // moving a button changes this list and, if it lies before the pane switches, the positions
    // PaneSwitches reads.
    const std::vector<std::string> expected = {
        "Print",
        "Print Preview",
        "Edit Case Options (Ctrl+O)",
        "Edit Object Options (Ctrl+N)",
        "Undo  (Ctrl+Z)",
        "Redo  (Ctrl+Shift+Z)",
        "Go Back  (Ctrl+B)",
        "Go Forward  (Ctrl+Shift+B)",
        "Go To Home View",
        "Set This Map's Home View to the Area Currently Displayed on the Screen",
        "Automatically Calculate This Map's Home View",
        "Select and Edit Tool",
        "Add Tool",
        "Pan Tool",
        "Zoom Tool",
        "Measurement Tool",
        "Show or Hide List Pane (Ctrl+L)",
        "Show or Hide Map Pane (Ctrl+M)",
        "Show or Hide Text Pane (Ctrl+T)",
    };
    // Without a tutorial the row ends with the text pane's switch.
    EXPECT_EQ(tooltips, expected);
    // No object whose options can be edited: the idle pass keeps the plain text.
    EXPECT_EQ(objectOptionsTooltip, "Edit Object Options (Ctrl+N)");
    // An object whose options can be edited: its type and name at the next idle pass.
    EXPECT_EQ(objectOptionsTooltipOfArea, "Edit Military Operations Area MOA Square Options (Ctrl+N)");
    EXPECT_DOUBLE_EQ(declinationBefore, 0);
    EXPECT_DOUBLE_EQ(declinationAfter, -12.5);
    // One reading before any key, then one after each of L, M, T and L: every key flips its own
    // letter alone, and all three panes may be hidden together. The M and T typed after the last
    // reading bring the other two panes back.
    EXPECT_EQ(switches, (std::vector<std::string>{"LMT", "-MT", "--T", "---", "L--"}));
}

// The index in the result is the field's enumerator value. Labels, values and units are separate
// fields: 0 and 1 hold the location, 2 to 4 the elevation's label, number and unit, 5 to 7 the
// same for the ground impedance.
std::vector<std::string> ReadoutFields() {
    std::vector<std::string> fields;
    for (int32_t i = 0; i < Dravik_RealtimeReportInfoDisplayGlyph::Field_Num; ++i)
        fields.push_back(Str(Dravik_Toolbar_GetRealtimeReportInfoDisplay()
                                 ->GetField(Dravik_RealtimeReportInfoDisplayGlyph::FieldType(i))
                                 ->GetLabelText()));
    return fields;
}

TEST(StatusReadout, ShowsWhatLiesUnderThePointerInTheCasesUnitsAndEmptiesOffTheMap) {
    RUN_IN_A_FRESH_PROCESS();
    std::vector<std::string> atReference, inMetres, offMap, backOn, mapHidden;
    std::string expectedLocation;
    RunMainWindow({
        Do([&] {
            const POINT p = ScreenOfPlane(KV_Point<double>(0, 0));
            W32SI_MovePointer(p.x, p.y);
        }),
        Do([&] {
            atReference = ReadoutFields();
            Dravik_Case &c = *Dravik_GetCurrentCase();
            // Must be formatted before the coordinate system method changes below; afterwards the
            // same call would give the text of the other system.
            expectedLocation = Str(Dravik_GetMetrics(c)->GetCurrentCoordinateSystem().Format(
                Dravik_GetReferencePointLocation(c), Dravik_GetStoreageCoordinateSystem()));
            Dravik_Chunk_Metrics *metrics = Dravik_GetMetrics(c);
            // The default unit is changed on a separate, unregistered category, which reaches the
            // case only through the setter that follows.
            KVPU_PhysicalUnitsCategory metres(metrics->GetUnits_ShortDistance(),
                                              KVPU_PhysicalUnitsCategory::RegisterFlag_DoNotRegister);
            metres.SetDefaultUnits(KV_String("m"));
            metrics->SetUnits_ShortDistance(metres);
            metrics->SetCoordinateSystemMethod(
                Dravik_Chunk_Metrics::CoordinateSystemMethod_WithRespectToReferencePoint);
        }),
        Do([&] { inMetres = ReadoutFields(); }),
        [] { Screenshot("dravik-status-readout.png"); },
        Do([&] {
            Dravik_GISPictureGlyph *map = Dravik_GetGISPictureGlyph();
            const KVF_Rectangle r = map->GlyphToScreen(map->GetBorderRect());
            // Halfway across the map and 30 pixels below its bottom edge.
            W32SI_MovePointer(r.x + r.width / 2, r.y + r.height + 30);
        }),
        Do([&] { offMap = ReadoutFields(); }),
        Do([&] {
            const POINT p = MapCentre();
            W32SI_MovePointer(p.x, p.y);
        }),
        Do([&] {
            // Read before the pane is hidden. The pointer then stays still, so the next reading
            // shows the effect of hiding alone.
            backOn = ReadoutFields();
            Dravik_SetPaneVisibilities(true, true, false);
        }),
        Do([&] { mapHidden = ReadoutFields(); }),
    });
    // Stops the test here if the number of fields changes, since the checks below index up to 7.
    ASSERT_EQ(atReference.size(), 8u);
    EXPECT_EQ(atReference[0], "Location: ");
    // Within a pixel of the reference point the location reads as the reference point does.
    EXPECT_EQ(atReference[1].substr(0, 6), expectedLocation.substr(0, 6)) << atReference[1];
    EXPECT_EQ(atReference[2], "Elevation: ");
    EXPECT_EQ(atReference[5], "Ground Impedance: ");
    // No terrain: the look-ups' own values, in the case's default units.
    EXPECT_EQ(atReference[4], " ft");
    EXPECT_EQ(inMetres[4], " m");
    // Another coordinate system for the case: the location reads in it at the next idle pass.
    EXPECT_EQ(atReference[1].rfind("lat:", 0), 0u) << atReference[1];
    // A search from the end limited to position 0 can match only at the start, so this says the
    // text does not begin with "lat:". An empty text would pass too, which is why the next check
    // is needed.
    EXPECT_NE(inMetres[1].rfind("lat:", 0), 0u) << inMetres[1];
    EXPECT_FALSE(inMetres[1].empty());
    EXPECT_EQ(atReference[3], "0");
    EXPECT_EQ(atReference[7].substr(0, 1), " ");
    EXPECT_FALSE(atReference[6].empty());
    // Eight empty texts: the labels go as well as the values.
    EXPECT_EQ(offMap, std::vector<std::string>(8));
    EXPECT_EQ(backOn[0], "Location: ");
    // The pointer where the map was, the map pane hidden.
    EXPECT_EQ(mapHidden, std::vector<std::string>(8));
}

TEST(ProgressDisplay, TradesTheButtonsForTheProgressFaceWhileAnOperationRuns) {
    RUN_IN_A_FRESH_PROCESS();
    const KVF_RowGlyph *standardFace = nullptr, *during = nullptr, *after = nullptr;
    // Each starting value is the opposite of the expected one or out of range, so a step that
    // never ran cannot pass for a right answer.
    bool enabledWithoutTotal = true, enabledWithTotal = false;
    std::string message, counted;
    double fraction = -1, overFull = -1;
    RunMainWindow({
        Do([&] {
            standardFace = Dravik_GetMainToolbar()->GetCurrentFace();
            // The operation below is very short; the three times are set to a default elapsed time
            // so that its display does not wait on longer ones.
            KV_ProgressReportService_SetAppearDelay(KV_ElapsedTime());
            KV_ProgressReportService_SetUpdateInterval(KV_ElapsedTime());
            KV_ProgressReportService_SetEraseDelay(KV_ElapsedTime());
            {
                // This task has no step count, so the fraction display is expected to be disabled
                // while the message shows. The enclosing braces end both tasks before time passes
                // and the face is read again.
                KV_ProgressReportService_Task building("Building the elevation grid");
                KV_ProgressReportService_BeginLengthyOperation();
                building.Update();
                during = Dravik_GetMainToolbar()->GetCurrentFace();
                enabledWithoutTotal = Dravik_ProgressReportService_GetFractionCompleteDisplay()->IsEnabled();
                message = Str(Dravik_ProgressReportService_GetMessageDisplay()->GetLabelText());
                // A second task inside the first, with a total of 4: its text takes over the
                // message, and one step done gives 1 / 4 = 0.25.
                KV_ProgressReportService_Task steps("Running", 4);
                steps.UpdateNumStepsComplete(1);
                KV_ProgressReportService_BeginLengthyOperation();
                enabledWithTotal = Dravik_ProgressReportService_GetFractionCompleteDisplay()->IsEnabled();
                fraction = Dravik_ProgressReportService_GetFractionCompleteDisplay()->GetDisplayedValue();
                counted = Str(Dravik_ProgressReportService_GetMessageDisplay()->GetLabelText());
                // More steps than the total: 6 / 4 would be 1.5, and the display is expected to
                // stop at 1.0.
                steps.UpdateNumStepsComplete(6);
                steps.Update();
                overFull = Dravik_ProgressReportService_GetFractionCompleteDisplay()->GetDisplayedValue();
                Screenshot("dravik-toolbar-progress.png");
            }
            LetTimePass(100);
        }),
        Do([&] { after = Dravik_GetMainToolbar()->GetCurrentFace(); }),
    });
    // Without this, a null face before and after would compare equal in the last check.
    ASSERT_NE(standardFace, nullptr);
    EXPECT_NE(during, standardFace);
    EXPECT_FALSE(enabledWithoutTotal);
    EXPECT_EQ(message, "Building the elevation grid");
    EXPECT_TRUE(enabledWithTotal);
    EXPECT_DOUBLE_EQ(fraction, 0.25);
    EXPECT_EQ(counted, "Running");
    EXPECT_DOUBLE_EQ(overFull, 1.0);
    EXPECT_EQ(after, standardFace);
}

} // namespace
