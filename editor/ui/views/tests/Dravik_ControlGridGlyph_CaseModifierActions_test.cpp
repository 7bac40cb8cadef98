// The scenario's list of changes and the four action dialogs on the headless display: the kinds
// the add choice offers for the site's models, where a new change goes, the scaling dialog's rows
// and examples, Cancel leaving the row and the stored action alone, and OK copying each dialog's
// values back. Each dialog leaves a PNG in the demo folder.

#include "../../../../lib/KVF/tests/KVFControlTestSupport.h"
#include "../../../../lib/KVF/tests/KVFDialogTestSupport.h"
#include "DravikDialogTestSupport.h"
#include "DravikTestSupport.h"
#include "Dravik_CaseModifierActionImp.h"
#include "Dravik_Chunk_Scenario.h"
#include "Dravik_Chunk_Site.h"
#include "Dravik_ControlGridGlyph_CaseModifierActions.h"
#include "Dravik_FilteringOptionsEditingGlyph.h"

#include "KVF_CheckBoxGlyph.h"
#include "KVF_ExclusiveAlternativeControlGroupGlyph.h"
#include "KVF_LabelGlyph.h"
#include "KVF_ListGlyph.h"
#include "KVF_NumericInputGlyph.h"
#include "KVF_StandardTextButtonGlyph.h"
#include "KVF_TextEditGlyph.h"
#include "KVPUxKVF_ValueWithUnitsInputGlyph.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

namespace {
using dravik_dialog_test::ClickDialogButton;
using dravik_dialog_test::ClickOn;
using dravik_dialog_test::InFrontDialog;
using dravik_dialog_test::Screenshot;
using Action = Dravik_CaseModifierAction;

// Each test clears this first, its steps add to it through Record, and the comparison follows once
// the program has ended.
std::vector<std::string> Notes;
// Set by MakeGrid, as Control is by MakeControl. A test passes one of the two makers to
// RunProgramHere, so its steps may use only the matching pointer.
Dravik_ControlGridGlyph_CaseModifierActions *Grid = nullptr;
Dravik_CaseModifierActionEditControl *Control = nullptr;
// MakeCurrentCase sets this, so it must run before MakeGrid, MakeControl or TheScenario, which
// find the scenario by it.
KV_UID ScenarioId;

void Record(const std::string &note) {
    Notes.push_back(note);
}

// Replaces the whole line: the click gives the field the focus, Home and Shift+End select its
// text, and the typed text takes its place. A field showing "1" thus ends as "0.5" and not as
// "10.5".
void TypeInto(KVF_TextEditGlyph *edit, const char *text) {
    const KVF_Rectangle r = edit->GlyphToScreen(edit->GetBorderRect());
    W32SI_Click(r.x + r.width / 2, r.y + r.height / 2, VK_LBUTTON);
    W32SI_TypeKey(VK_HOME);
    // Shift is held for End alone; it must be up again before the text is typed.
    W32SI_PressKey(VK_SHIFT, TRUE);
    W32SI_TypeKey(VK_END);
    W32SI_PressKey(VK_SHIFT, FALSE);
    W32SI_TypeText(text);
    KeepGoing();
}

// The title goes into the notes with "dialog " before it, which is why the expected titles below
// carry that word.
void NoteDialog() {
    KVF_DialogBox *d = FrontDialog();
    Record(d ? "dialog " + Str(d->GetTitle()) : "no dialog");
    KeepGoing();
}

Dravik_Chunk_Scenario *TheScenario() {
    return Dravik_GetScenario(ScenarioId, *Dravik_GetCurrentCase());
}

// A fresh current case whose site runs the models, with one scenario holding the actions.
void MakeCurrentCase(uint32_t models, Dravik_Chunk_Site::NumDailyPeriodsType periods,
                     std::vector<Action> actions) {
    // The current case object stays the same and only its content is replaced, so nothing from an
    // earlier setup is left in it.
    Dravik_Case fresh;
    Dravik_Case &current = *Dravik_GetCurrentCase();
    current.Copy(fresh);
    // The models decide which kinds of change the add choice offers.
    Dravik_GetSite(current)->SetNoiseModels(Dravik_NoiseModelIdSet(models));
    // The number of periods decides whether the scaling dialog has an evening row.
    Dravik_GetSite(current)->SetNumDailyPeriods(periods);
    Dravik_Chunk_Scenario *scenario = Dravik_AddScenario(current);
    KV_Array<Action> array;
    // The array is first filled with default actions up to its full length, then each one is
    // overwritten.
    array.SetLength(static_cast<int32_t>(actions.size()), Action());
    for (size_t i = 0; i < actions.size(); ++i)
        array[static_cast<int32_t>(i)] = actions[i];
    Dravik_CaseModifier modifier;
    modifier.SetActions(array);
    scenario->SetCaseModifier(modifier);
    ScenarioId = scenario->GetInstanceId();
}

// The grid is built from ScenarioId and initialized before it is placed.
KVF_Glyph *MakeGrid() {
    EnsureFrameworkInitialized();
    auto *recorder = new PlacingRecorder;
    Grid = new Dravik_ControlGridGlyph_CaseModifierActions(nullptr, ScenarioId);
    Grid->Initialize();
    recorder->Add(Grid, KVF_Rectangle(10, 10, 700, 300));
    return recorder;
}

// Shows the scenario's first action in a control of its own, without a grid. The scenario must
// hold at least one action, as index 0 is read unchecked. Nothing here writes the control's value
// back to the scenario.
KVF_Glyph *MakeControl() {
    EnsureFrameworkInitialized();
    auto *recorder = new PlacingRecorder;
    Control = new Dravik_CaseModifierActionEditControl;
    Control->SetValue(TheScenario()->GetCaseModifier().GetActions()[0]);
    recorder->Add(Control, KVF_Rectangle(10, 10, 600, 28));
    return recorder;
}

// The call comes back only when the dialog has closed, so it is put off with RunLater and the next
// steps can work in the open dialog. That is why the "closed:" note comes after the dialog's title
// and whatever was noted while it was open.
void PressPopup() {
    RunLater([] {
        Control->CallProcessPopupButtonPressed();
        Record("closed: " + Str(Control->GetLabelText()));
        KeepGoing();
    });
}

// Reads the actions stored in the scenario, not the rows of the grid, so it tells what has really
// reached the case.
std::vector<std::string> Descriptions() {
    std::vector<std::string> out;
    const KV_Array<Action> &actions = TheScenario()->GetCaseModifier().GetActions();
    for (int32_t i = 0; i < actions.GetLength(); ++i)
        out.push_back(Str(actions[i].GetDescription()));
    return out;
}
} // namespace

// Rivvel alone computes no static operations: neither static kind is offered, terrain always is.
// Adding with the first of two rows selected puts the new change between them.
TEST(CaseModifierEditing, TheAddChoiceOffersTheKindsOfTheModelsAndInsertsAfterTheSelectedRow) {
    RUN_IN_A_FRESH_PROCESS();
    Notes.clear();
    // Two rows with different descriptions, so the final order shows whether the new one went
    // between them.
    MakeCurrentCase(
        Dravik_NoiseModelId_Rivvel, Dravik_Chunk_Site::NumDailyPeriods_2,
        {Action(Action::TypeId_DeleteFlightTracks), Action(Action::TypeId_UseElevationAndImpedance)});
    // Static, because the lambda that fills it captures nothing and the checks read it after the
    // program has ended.
    static std::vector<std::string> offered;
    RunProgramHere(MakeGrid, {[] {
                                  Record(std::to_string(Grid->GetNumItemsInControlGrid()) + " rows");
                                  Grid->SetSelectedItem(0);
                                  ClickOn(Grid->GetAddControlGlyph());
                              },
                              NoteDialog,
                              [] {
                                  offered = ListTexts(InFrontDialog<KVF_ListGlyph>().at(0));
                                  Screenshot("dravik-scenario-add-change.png");
                              },
                              [] {
                                  KVF_ListGlyph *list = InFrontDialog<KVF_ListGlyph>().at(0);
                                  // The kind is found by its text, so the click does not depend on
                                  // its place in the list.
                                  ClickListElement(list, FindListElement(list, "Change Weather Conditions"));
                                  KeepGoing();
                              },
                              [] { ClickDialogButton("  &OK  "); },
                              [] {
                                  Record(std::to_string(Grid->GetNumItemsInControlGrid()) +
                                         " rows, selected " + std::to_string(Grid->GetSelectedItemIndex()));
                                  Screenshot("dravik-scenario-changes.png");
                              }});
    // Index 1 is the new row: the selection moves from the first row to the one just added.
    EXPECT_EQ(Joined(Notes),
              "2 rows dialog Select the type of change to make to the case 3 rows, selected 1");
    // Checked one by one so that a failure names the kind that should not be there; the comparison
    // of the whole list follows.
    for (const char *absent :
         {"Scale Static Profile Operations", "Delete Static Pads", "Delete Static Profiles", "No Action"})
        EXPECT_EQ(std::find(offered.begin(), offered.end(), absent), offered.end()) << absent;
    // Stops the test on an empty list, on which back() below would be undefined.
    ASSERT_FALSE(offered.empty());
    std::string all;
    for (const std::string &o : offered)
        all += o + ";";
    // Pins the order as well as the content. Each text is followed by a semicolon, the last one
    // too.
    EXPECT_EQ(all,
              "Scale Airspace Profile Operations;Delete Points of Interest;Delete Navigational Aids;"
              "Delete Arcs;Delete Radials;Delete Waypoints;Delete Avoidance Areas;Delete Military Operations "
              "Areas;Delete Military Training Routes;Delete Airspace Profiles;Change Weather Conditions;"
              "Change Elevation and Ground Impedance Usage;");
    EXPECT_EQ(offered.back(), "Change Elevation and Ground Impedance Usage");
    // No step calls Save here, yet the scenario must already hold the added change. A move, in
    // contrast, reaches it only with Save.
    EXPECT_EQ(Descriptions(),
              (std::vector<std::string>{"Delete all flight tracks",
                                        "Set temperature to 59 F, relative humidity to 70.0 %, "
                                        "and pressure to 29.92 in Hg",
                                        "Use elevation and ground impedance when running case"}));
}

namespace {
// Rows is the number of factor inputs expected for Periods; a null Png means that no picture is
// taken.
struct ScalingCase {
    Dravik_Chunk_Site::NumDailyPeriodsType Periods;
    size_t Rows;
    const char *Png;
};

// One program a process: each case is a test of its own.
void CheckScalingDialog(const ScalingCase &c) {
    Notes.clear();
    // The lambdas capture nothing and read the case through this pointer. The case is a temporary
    // of the caller that lives until this call returns, and the program ends before that.
    static const ScalingCase *now;
    now = &c;
    Action scaling(Action::TypeId_ScaleFlightProfileOperations);
    // Evening gets 4 while day stays at 1, so a lost or altered evening factor would show even
    // where the dialog has no row for it.
    dynamic_cast<Dravik_CaseModifierActionImp_ScaleItemOperations *>(scaling.RWAccessImp())->EveningFactor =
        4;
    MakeCurrentCase(Dravik_NoiseModelId_Tessam, c.Periods, {scaling});
    RunProgramHere(MakeControl, {PressPopup, NoteDialog,
                                 [] {
                                     const auto inputs = InFrontDialog<KVF_FloatInputGlyph>();
                                     Record(std::to_string(inputs.size()) + " rows");
                                     // The first input is the day factor; 0.5 turns the example's
                                     // 100 day operations into 50.
                                     TypeInto(inputs.at(0), "0.5");
                                 },
                                 [] {
                                     // rfind with position 0 matches only at the start of the
                                     // text. The loop stops at the first such label, so one
                                     // example is noted and the count of four notes holds.
                                     for (KVF_StoredLabelGlyph *l : InFrontDialog<KVF_StoredLabelGlyph>())
                                         if (Str(l->GetLabelText()).rfind("Example", 0) == 0) {
                                             Record(Str(l->GetLabelText()));
                                             break;
                                         }
                                     if (now->Png)
                                         Screenshot(now->Png);
                                     else
                                         KeepGoing();
                                 },
                                 [] { TypeKeyAndGoOn(VK_ESCAPE); }});
    // The four notes are the title, the number of rows, the example and the text after closing.
    ASSERT_EQ(Notes.size(), 4u);
    EXPECT_EQ(Notes[0], "dialog Scale Flight Profile Operations");
    EXPECT_EQ(Notes[1], std::to_string(c.Rows) + " rows");
    EXPECT_EQ(Notes[2], "Example: If a flight profile originally had 100 day operations, then after scaling, "
                        "it would have 50 day operations.");
    // The row still shows the stored action, whose evening factor only three periods show.
    EXPECT_EQ(Notes[3], c.Rows == 3 ? "closed: Multiply evening ops by 4 for all flight profiles"
                                    : "closed: Multiply all ops by 1 for all flight profiles");
    // Looks at the stored action itself: the 0.5 typed before Escape must not have reached it, so
    // the day factor is still 1.
    const auto *imp = dynamic_cast<const Dravik_CaseModifierActionImp_ScaleItemOperations *>(
        TheScenario()->GetCaseModifier().GetActions()[0].ROAccessImp());
    EXPECT_EQ(imp->DayFactor, 1);
    // Holds for two periods as well, where the dialog did not show the evening factor at all.
    EXPECT_EQ(imp->EveningFactor, 4);
}
} // namespace

TEST(CaseModifierEditing, TheScalingDialogHasThreeRowsWithThreePeriodsAndCancelKeepsTheAction) {
    RUN_IN_A_FRESH_PROCESS();
    CheckScalingDialog({Dravik_Chunk_Site::NumDailyPeriods_3, 3, "dravik-scale-operations.png"});
}

// With two periods the evening factor of 4 has no row, and the description speaks of all
// operations by 1 although the 4 is still stored.
TEST(CaseModifierEditing, TheScalingDialogHasTwoRowsWithTwoPeriodsAndKeepsTheEveningFactor) {
    RUN_IN_A_FRESH_PROCESS();
    CheckScalingDialog({Dravik_Chunk_Site::NumDailyPeriods_2, 2, nullptr});
}

// OK copies each dialog's values into a copy of the action; the scenario's own stays as it was
// until the grid is saved.
namespace {
// Title is the full note with its "dialog " prefix, while Description comes without "closed: ",
// which CheckOk adds. Edit is a plain function pointer, so its lambda must not capture anything.
struct OkCase {
    Action::TypeIdType Kind;
    const char *Title, *Png;
    void (*Edit)();
    const char *Description;
};

// Opens the dialog on a default action of the given kind, lets Edit change it, presses OK and
// compares the control's new text.
void CheckOk(const OkCase &c) {
    Notes.clear();
    static const OkCase *now;
    now = &c;
    MakeCurrentCase(Dravik_NoiseModelId_Tessam, Dravik_Chunk_Site::NumDailyPeriods_2, {Action(c.Kind)});
    // Taken before the program runs, to show afterwards that the scenario's action has not
    // changed.
    const std::string before = Descriptions().at(0);
    // Edit is a whole step of its own, so it must also let the program go on, as TypeInto does
    // with its KeepGoing.
    RunProgramHere(MakeControl, {PressPopup, NoteDialog, [] { now->Edit(); },
                                 [] {
                                     if (now->Png)
                                         Screenshot(now->Png);
                                     else
                                         KeepGoing();
                                 },
                                 [] { ClickDialogButton("  &OK  "); }});
    ASSERT_EQ(Notes.size(), 2u);
    EXPECT_EQ(Notes[0], c.Title);
    EXPECT_EQ(Notes[1], std::string("closed: ") + c.Description);
    // OK changes the value of the control only; the scenario would need a save, and no step makes
    // one.
    EXPECT_EQ(Descriptions().at(0), before);
}
} // namespace

TEST(CaseModifierEditing, OkCopiesTheScalingFactors) {
    RUN_IN_A_FRESH_PROCESS();
    // With two periods the inputs are day and night, so index 1 is the night factor. The day
    // factor stays at 1 and is not mentioned in the description.
    CheckOk({Action::TypeId_ScaleStaticProfileOperations, "dialog Scale Static Profile Operations", nullptr,
             [] { TypeInto(InFrontDialog<KVF_FloatInputGlyph>().at(1), "2"); },
             "Multiply night ops by 2 for all static profiles"});
}

TEST(CaseModifierEditing, OkCopiesTheDeletionFilter) {
    RUN_IN_A_FRESH_PROCESS();
    CheckOk({Action::TypeId_DeleteRunways, "dialog Select Runways to Delete", "dravik-delete-items.png",
             [] {
                 // The second choice turns the filter on; the pattern typed next then appears in
                 // the description as a condition on the runway's name.
                 InFrontDialog<Dravik_FilteringOptionsEditingGlyph>().at(0)->GetChoices()->SetSelectedButton(
                     1, true);
                 TypeInto(InFrontDialog<KVF_TextEditGlyph>().at(0), "R*");
             },
             "Delete all runways where Runway Name matches R*"});
}

TEST(CaseModifierEditing, OkCopiesTheWeatherInDisplayUnits) {
    RUN_IN_A_FRESH_PROCESS();
    // The number is typed in Fahrenheit, the unit of the dialog, and must come back as the same 77
    // F. Humidity and pressure are not touched and keep their defaults.
    CheckOk(
        {Action::TypeId_ChangeWeather, "dialog Select New Weather Conditions", "dravik-change-weather.png",
         [] { TypeInto(InFrontDialog<KVPUxKVF_ValueWithUnitsInputGlyph>().at(0)->GetNumberInput(), "77"); },
         "Set temperature to 77 F, relative humidity to 70.0 %, and pressure to 29.92 in Hg"});
}

TEST(CaseModifierEditing, OkCopiesTheTerrainSwitch) {
    RUN_IN_A_FRESH_PROCESS();
    // The action starts with terrain in use, so a single click on the check box gives the "Don't
    // use" text.
    CheckOk({Action::TypeId_UseElevationAndImpedance, "dialog Use Elevation and Ground Impedance",
             "dravik-use-terrain.png", [] { ClickOn(InFrontDialog<KVF_CheckBoxGlyph>().at(0)); },
             "Don't use elevation and ground impedance when running case"});
}

// Moves and deletions change only the rows; saving the grid gives the scenario the new order.
TEST(CaseModifierEditing, MovesAndDeletionsReachTheScenarioWhenTheGridIsSaved) {
    RUN_IN_A_FRESH_PROCESS();
    Notes.clear();
    MakeCurrentCase(Dravik_NoiseModelId_Tessam, Dravik_Chunk_Site::NumDailyPeriods_2,
                    {Action(Action::TypeId_DeleteFlightTracks), Action(Action::TypeId_DeleteRunways),
                     Action(Action::TypeId_UseElevationAndImpedance)});
    RunProgramHere(MakeGrid, {[] {
                                  // The selection follows the moved row from 0 to 1. The rows are
                                  // now runways, flight tracks, terrain, while the scenario still
                                  // has its three actions as they were.
                                  Grid->SetSelectedItem(0);
                                  Grid->MoveDown();
                                  Record(std::to_string(Descriptions().size()) + " stored, selected " +
                                         std::to_string(Grid->GetSelectedItemIndex()));
                                  // Clicking the third row's indicator selects the terrain change,
                                  // the one to be deleted.
                                  ClickOn(Grid->GetIndicator(2));
                              },
                              [] {
                                  Record("selected " + std::to_string(Grid->GetSelectedItemIndex()));
                                  // Delete asks for confirmation first, so it is put off like the
                                  // popup and the following steps can answer its dialog.
                                  RunLater([] {
                                      Grid->Delete();
                                      KeepGoing();
                                  });
                              },
                              NoteDialog, [] { ClickDialogButton("&Yes"); },
                              [] {
                                  // Until this call neither the move nor the deletion has reached
                                  // the scenario.
                                  Grid->Save();
                                  KeepGoing();
                              }});
    EXPECT_EQ(Joined(Notes), "3 stored, selected 1 selected 2 dialog Delete?");
    // Tracks, runways, terrain became runways, tracks, terrain by the move, and the deletion took
    // away the last.
    EXPECT_EQ(Descriptions(), (std::vector<std::string>{"Delete all runways", "Delete all flight tracks"}));
}

// A stored temperature above the limit (a case edited by hand) opens as it is and OK keeps it (a
// value the user did not type keeps nobody in the dialog); typed back by the user, the same number
// is refused with the range message and the dialog stays open, and the corrected value is stored.
TEST(CaseModifierEditing, AStoredWeatherOutsideTheLimitsIsShownKeptAndRefusedOnceTyped) {
    RUN_IN_A_FRESH_PROCESS();
    Notes.clear();
    Action weather(Action::TypeId_ChangeWeather);
    // Set directly on the action and in Celsius: 200 * 9 / 5 + 32 gives the 392 F that the dialog
    // shows.
    dynamic_cast<Dravik_CaseModifierActionImp_ChangeWeather *>(weather.RWAccessImp())->Temperature = 200;
    MakeCurrentCase(Dravik_NoiseModelId_Tessam, Dravik_Chunk_Site::NumDailyPeriods_2, {weather});
    RunProgramHere(
        MakeControl,
        {PressPopup, NoteDialog,
         [] {
             // Noted before anything is typed, to show that the dialog opens with the stored
             // number and does not pull it into range.
             Record(
                 "shown " +
                 Str(InFrontDialog<KVPUxKVF_ValueWithUnitsInputGlyph>().at(0)->GetNumberInput()->GetText()));
             // The field has not been touched, so OK accepts 392 although it is above the limit.
             ClickDialogButton("  &OK  ");
         },
         PressPopup, NoteDialog,
         [] { TypeInto(InFrontDialog<KVPUxKVF_ValueWithUnitsInputGlyph>().at(0)->GetNumberInput(), "392"); },
         [] { ClickDialogButton("  &OK  "); }, NoteDialog, [] { TypeKeyAndGoOn(VK_RETURN); }, NoteDialog,
         [] { TypeInto(InFrontDialog<KVPUxKVF_ValueWithUnitsInputGlyph>().at(0)->GetNumberInput(), "77"); },
         [] { ClickDialogButton("  &OK  "); }});
    // Seven notes: title, shown value and closed text of the first round, then title, range
    // message, title again and closed text of the second. The notes are printed on failure, since
    // a step that went astray shifts them all.
    ASSERT_EQ(Notes.size(), 7u) << Joined(Notes);
    EXPECT_EQ(Notes[0], "dialog Select New Weather Conditions");
    EXPECT_EQ(Notes[1], "shown 392") << "200 C in the case's Fahrenheit";
    EXPECT_EQ(Notes[2],
              "closed: Set temperature to 392 F, relative humidity to 70.0 %, and pressure to 29.92 in Hg");
    EXPECT_EQ(Notes[3], "dialog Select New Weather Conditions");
    // This note is the title of the message that OK brought up. The number is the 392 accepted
    // before; only the typing makes it refused.
    EXPECT_NE(Notes[4].find("Number out of range"), std::string::npos) << Notes[4];
    // Return has closed the message, and the weather dialog is in front again with its value still
    // to be corrected.
    EXPECT_EQ(Notes[5], "dialog Select New Weather Conditions") << "the dialog stays open";
    // 77 is within the limits, so the same dialog now closes and the control takes the new value.
    EXPECT_EQ(Notes[6],
              "closed: Set temperature to 77 F, relative humidity to 70.0 %, and pressure to 29.92 in Hg");
}
