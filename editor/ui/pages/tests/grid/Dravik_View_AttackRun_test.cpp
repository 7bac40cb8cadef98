// The attack run page through the editor's main window on the headless display, on the gunnery
// library the suite ships (GX-10 GUNSHIP with CANNON A and CANNON B, GX-20 STRAFER with CANNON B
// and CANNON S): the day share from the evening and night shares, the expenditure row by the
// site's periods, the munition list and the notes that follow the aircraft, and stored values
// beyond the inputs' limits.

#include "GridProgramSupport.h"

#include "Dravik_ChunkInstanceSelectionGlyph.h"
#include "Dravik_Chunk_AircraftSubstitution.h"
#include "Dravik_Chunk_AttackRun.h"
#include "Dravik_Chunk_Site.h"
#include "Dravik_Chunk_Target.h"
#include "Dravik_IdSelectionGlyph.h"
#include "Dravik_Subsystem_TextPane.h"
#include "Dravik_Subsystem_Undo.h"
#include "Dravik_View_AttackRun.h"

#include "KVF_LabelGlyph.h"
#include "KVF_NumericInputGlyph.h"
#include "KVF_StoredAttributeTextEditGlyph.h"
#include "KVF_StringListDropdownGlyph.h"
#include "KVR_Color.h"

#include <gtest/gtest.h>

#include <cstdio>

namespace {
using namespace grid_test;
using dravik_dialog_test::ClickDialogButton;
using dravik_dialog_test::ClickOn;
using dravik_dialog_test::Screenshot;

KV_UID &RunId() {
    static KV_UID id;
    return id;
}

Dravik_Chunk_AttackRun *StoredRun() {
    return Dravik_GetAttackRun(RunId(), *Dravik_GetCurrentCase());
}

Dravik_View_AttackRun *Page() {
    return dynamic_cast<Dravik_View_AttackRun *>(
        Dravik_Subsystem_TextPane_GetTextPaneGlyph()->GetCurrentView());
}

std::string OneLineDialog() {
    std::string text = DialogTitleAndText();
    for (char &c : text)
        if (c == '\n')
            c = '/';
    return text;
}

std::string Number(double value) {
    char text[32];
    std::snprintf(text, sizeof text, "%g", value);
    return text;
}

struct RunSetup {
    Dravik_Chunk_Site::NumDailyPeriodsType Periods = Dravik_Chunk_Site::NumDailyPeriods_3;
    const char *Aircraft = "GX-10 GUNSHIP";
    const char *Munition = "CANNON B";
    double Evening = 10, Night = 20;
    double Sigma = 0.1;
};

// A target with the attack run, and the substitutions MY-10 for GX-10 GUNSHIP and ODD-1 for an
// aircraft the gunnery library lacks, shown alone in the text pane.
Dravik_ViewId ShowRun(const RunSetup &setup) {
    Dravik_Case &current = *Dravik_GetCurrentCase();
    Dravik_SetPaneVisibilities(true, true, false);
    Dravik_GetSite(current)->SetNoiseModels(Dravik_NoiseModelIdSet(Dravik_NoiseModelId_Brisan));
    Dravik_GetSite(current)->SetNumDailyPeriods(setup.Periods);
    for (auto [name, aircraft] : {std::pair{"MY-10", "GX-10 GUNSHIP"}, std::pair{"ODD-1", "FX-16"}}) {
        Dravik_Chunk_AircraftSubstitution *s = Dravik_AddAircraftSubstitution(current);
        s->SetNewAircraftName(name);
        s->SetSubstitutionAircraft(aircraft);
    }
    Dravik_Chunk_Target *target = Dravik_AddTarget(current);
    target->SetInstanceName("Target 1");
    Dravik_Chunk_AttackRun *run = Dravik_AddAttackRun(current);
    run->SetInstanceName("Run 1");
    run->SetTarget(target->GetInstanceId());
    run->SetAircraft(setup.Aircraft);
    run->SetMunition(setup.Munition);
    run->SetPercentOfOperations_Evening(setup.Evening);
    run->SetPercentOfOperations_Night(setup.Night);
    run->SetSigma(setup.Sigma);
    RunId() = run->GetInstanceId();
    return Dravik_ViewId(Dravik_GetAttackRunChunkTypeId(), RunId());
}

std::string Entries(KVF_ParameterizedStringListDropdownGlyph<KV_String> *dropdown) {
    std::string out;
    for (KV_ReadOnlyIterator<KV_String> it = dropdown->GetElementIterator(); it.IsValid(); it.Increment())
        out += (out.empty() ? "" : "|") + S(it.Value());
    return out + " = [" + S(dropdown->GetValue()) + "]";
}

// The munitions, then the two notes, the munition note's colour as "maroon" or "text".
std::string MunitionsAndNotes() {
    Dravik_View_AttackRun *page = Page();
    const KVF_Color &colour = page->GetMunitionMessage()->GetLabelTextColor();
    const std::string shade = colour.GetColor() == KVR_Maroon                    ? "maroon"
                              : colour == KVF_Color(KVF_ColorMetric_ControlText) ? "text"
                                                                                 : "other";
    return Entries(page->GetMunitionDropdown()) + " [" + S(page->GetAircraftMessage()->GetLabelText()) +
           "][" + S(page->GetMunitionMessage()->GetLabelText()) + "] " + shade;
}

std::string Stored() {
    return "stored " + S(StoredRun()->GetAircraft()) + "/[" + S(StoredRun()->GetMunition()) + "]";
}

std::function<void()> Pick(const char *aircraft) {
    return Do([aircraft] { Page()->GetAircraftDropdown()->SetValue(aircraft); });
}
} // namespace

// The day share is what the evening and night shares leave, in thousandths with exact halves
// rounded down, and shown only between 0 and 100.
TEST(AttackRunDayShare, IsTheRestRoundedToThousandths) {
    struct Case {
        double Evening, Night;
        const char *Shown;
    };
    const Case cases[] = {
        {10, 20, "70"},        {60, 50, ""},          {0, 0, "100"},
        {0, 0.0625, "99.937"}, {0, 0.0615, "99.938"}, {33.3333, 33.3333, "33.333"},
        {100, 0, "0"},         {0, -1, ""},
    };
    for (const Case &c : cases)
        EXPECT_EQ(S(Dravik_View_AttackRun::FormatDayShare(c.Evening, c.Night)), c.Shown)
            << c.Evening << " " << c.Night;
}

// With three periods the day box follows the evening and night inputs before anything is saved;
// with two there is no evening input, the box shows what the night leaves, and saving keeps the
// stored evening share.
TEST(AttackRunPage, DayShareFollowsThePeriods) {
    RUN_IN_A_FRESH_PROCESS();
    auto box = [] {
        return "[" + S(Page()->GetDayShareBox()->GetText()) + "]" +
               (Page()->GetEveningInput() ? " evening" : " no evening");
    };
    RunSetup three;
    EXPECT_EXIT(
        RunEditorProgram([three] { return ShowRun(three); },
                         {NoteThat(box), Do([] {
                              Page()->GetEveningInput()->SetValue(60);
                              Page()->GetNightInput()->SetValue(50);
                          }),
                          NoteThat(box), Do([] { Page()->GetEveningInput()->SetValue(0); }), NoteThat(box)}),
        ::testing::ExitedWithCode(0), Literally("[70] evening;[] evening;[50] evening;"));
    RunSetup two;
    two.Periods = Dravik_Chunk_Site::NumDailyPeriods_2;
    EXPECT_EXIT(RunEditorProgram([two] { return ShowRun(two); },
                                 {NoteThat(box), Do([] {
                                      Page()->GetNightInput()->SetValue(5);
                                      Page()->PublicSaveControls();
                                      Note(Number(StoredRun()->GetPercentOfOperations_Evening()) + " " +
                                           Number(StoredRun()->GetPercentOfOperations_Night()));
                                  }),
                                  NoteThat(box)}),
                ::testing::ExitedWithCode(0), Literally("[80] no evening;10 5;[95] no evening;"));
}

// What the page shows for the stored aircraft and munition: the library's munitions (the stored
// one kept as an entry when the library lacks it), the note beside the aircraft when the library
// lacks the aircraft, else beside the munition.
TEST(AttackRunPage, NotesFollowTheLibrary) {
    RUN_IN_A_FRESH_PROCESS();
    struct Case {
        const char *Aircraft, *Munition, *Expected;
    };
    const Case cases[] = {
        {"GX-10 GUNSHIP", "CANNON B",
         "CANNON A|CANNON B = [CANNON B] [][Associated noise source file = EXCANNB.SRC] text;"
         "stored GX-10 GUNSHIP/[CANNON B];"},
        {"GX-10 GUNSHIP", "CANNON S",
         "CANNON A|CANNON B|CANNON S = [CANNON S] [][CANNON S is not in the library of recognized munitions "
         "for Brisan aircraft GX-10 GUNSHIP] maroon;stored GX-10 GUNSHIP/[CANNON S];"},
        {"ZZ-99", "ZAP",
         "ZAP = [ZAP] [ZZ-99 is not in the library of recognized Brisan aircraft][] other;stored "
         "ZZ-99/[ZAP];"},
        {"MY-10", "CANNON A",
         "CANNON A|CANNON B = [CANNON A] [][Associated noise source file = EXCANNA.SRC] text;"
         "stored MY-10/[CANNON A];"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.Aircraft);
        RunSetup setup;
        setup.Aircraft = c.Aircraft;
        setup.Munition = c.Munition;
        EXPECT_EXIT(RunEditorProgram([setup] { return ShowRun(setup); },
                                     {[] { Screenshot("dravik-attack-run-page.png"); },
                                      NoteThat(MunitionsAndNotes), Do([] {
                                          Page()->PublicSaveControls();
                                          Note(Stored());
                                      })}),
                    ::testing::ExitedWithCode(0), Literally(c.Expected));
    }
}

// Another aircraft refills the munitions at the next idle pass, keeping the chosen munition when
// the new aircraft has it; an aircraft the library lacks leaves three blanks, which are saved. A
// save right after the change refills first.
TEST(AttackRunPage, MunitionsFollowTheAircraft) {
    RUN_IN_A_FRESH_PROCESS();
    EXPECT_EXIT(
        RunEditorProgram([] { return ShowRun(RunSetup()); },
                         {Pick("GX-20 STRAFER"), NoteThat(MunitionsAndNotes),
                          Do([] { Page()->GetMunitionDropdown()->SetValue("CANNON S"); }),
                          Pick("GX-10 GUNSHIP"), NoteThat(MunitionsAndNotes), Pick("ODD-1"),
                          NoteThat(MunitionsAndNotes), Do([] {
                              Page()->PublicSaveControls();
                              Note(Stored());
                              Page()->GetAircraftDropdown()->SetValue("GX-20 STRAFER");
                              Page()->PublicSaveControls();
                              Note(Stored());
                          })}),
        ::testing::ExitedWithCode(0),
        Literally("CANNON B|CANNON S = [CANNON B] [][Associated noise source file = EXCANNB.SRC] text;"
                  "CANNON A|CANNON B = [CANNON A] [][Associated noise source file = EXCANNA.SRC] text;"
                  "    = [   ] [ODD-1 is not in the library of recognized Brisan aircraft][] text;"
                  "stored ODD-1/[   ];stored GX-20 STRAFER/[CANNON B];"));
}

// A change to the run alone (an undo) reloads the rows whose fields changed and leaves the others
// with the user's edits; a site that changes its periods builds the page again with the evening
// share.
TEST(AttackRunPage, FollowsItsRunInPlace) {
    RUN_IN_A_FRESH_PROCESS();
    RunSetup setup;
    setup.Periods = Dravik_Chunk_Site::NumDailyPeriods_2;
    EXPECT_EXIT(RunEditorProgram([setup] { return ShowRun(setup); }, {Do([] {
                                     Page()->GetAircraftDropdown()->SetValue("GX-20 STRAFER");
                                     StoredRun()->SetPercentOfOperations_Night(30);
                                     Note(Page()->RefreshInPlace() ? "in place" : "rebuilt");
                                     Note(Number(Page()->GetNightInput()->GetValue()) + " " +
                                          S(Page()->GetAircraftDropdown()->GetValue()) +
                                          (Page()->GetEveningInput() ? " evening" : " no evening"));
                                     Dravik_GetSite(*Dravik_GetCurrentCase())
                                         ->SetNumDailyPeriods(Dravik_Chunk_Site::NumDailyPeriods_3);
                                     Note(Page()->RefreshInPlace() ? "in place" : "rebuilt");
                                 })}),
                ::testing::ExitedWithCode(0), Literally("in place;30 GX-20 STRAFER no evening;rebuilt;"));
}

// The target row offers the case's targets, the empty choice and, for a link to a target the case
// does not hold, one "(not in the case)". A page that follows its run in place shows another link
// with the choices built from the case again: a second lost target is not listed beside the first,
// an undo back to the first lists it once, and a target added since the page was built is named.
TEST(AttackRunPage, TheTargetChoicesAreTheCasesEachTimeALinkShows) {
    RUN_IN_A_FRESH_PROCESS();
    const auto choices = [] {
        std::string out;
        const Dravik_IdSelectionGlyph *dropdown =
            InWorkspace<Dravik_ChunkInstanceSelectionGlyph>()[0]->GetDropdown();
        for (auto it = dropdown->GetElementIterator(); it.IsValid(); it.Increment())
            out += (out.empty() ? "" : "|") + S(it.Value().Name);
        return out + " = [" + S(dropdown->GetTextEditGlyph()->GetText()) + "]";
    };
    const auto change = [](std::function<void(Dravik_Case &)> edit) {
        return Do([edit] {
            Dravik_NoteUserAction_Before(Dravik_UserAction_ChangeData);
            edit(*Dravik_GetCurrentCase());
            Dravik_NoteUserAction_After(Dravik_UserAction_ChangeData);
        });
    };
    EXPECT_EXIT(RunEditorProgram(
                    [] {
                        const Dravik_ViewId view = ShowRun(RunSetup());
                        StoredRun()->SetTarget(
                            KV_UID::GenerateUnique()); // as a case opened without its target
                        return view;
                    },
                    {NoteThat(choices),
                     change([](Dravik_Case &) { StoredRun()->SetTarget(KV_UID::GenerateUnique()); }),
                     NoteThat(choices), Do([] { Dravik_Subsystem_Undo_Undo(); }), NoteThat(choices),
                     change([](Dravik_Case &current) {
                         Dravik_Chunk_Target *added = Dravik_AddTarget(current);
                         added->SetInstanceName("Target 2");
                         StoredRun()->SetTarget(added->GetInstanceId());
                     }),
                     NoteThat(choices)}),
                ::testing::ExitedWithCode(0),
                Literally("Target 1||(not in the case) = [(not in the case)];"
                          "Target 1||(not in the case) = [(not in the case)];"
                          "Target 1||(not in the case) = [(not in the case)];"
                          "Target 1|Target 2| = [Target 2];"));
}

// A new attack run loads within every input's limits and shows a day share of 100.
TEST(AttackRunPage, NewRunLoadsWithinTheLimits) {
    RUN_IN_A_FRESH_PROCESS();
    EXPECT_EXIT(
        RunEditorProgram(
            [] {
                Dravik_Case &current = *Dravik_GetCurrentCase();
                Dravik_SetPaneVisibilities(true, true, false);
                Dravik_GetSite(current)->SetNoiseModels(Dravik_NoiseModelIdSet(Dravik_NoiseModelId_Brisan));
                Dravik_GetSite(current)->SetNumDailyPeriods(Dravik_Chunk_Site::NumDailyPeriods_3);
                RunId() = Dravik_AddAttackRun(current)->GetInstanceId();
                return Dravik_ViewId(Dravik_GetAttackRunChunkTypeId(), RunId());
            },
            {NoteThat([] {
                int outside = 0, inputs = 0;
                for (KVF_FloatInputGlyph *input : InWorkspace<KVF_FloatInputGlyph>()) {
                    ++inputs;
                    if (input->GetValue() < input->GetMinimumValue() ||
                        input->GetValue() > input->GetMaximumValue())
                        ++outside;
                }
                for (KVF_IntegerInputGlyph *input : InWorkspace<KVF_IntegerInputGlyph>())
                    if (input->GetValue() < input->GetMinimumValue() ||
                        input->GetValue() > input->GetMaximumValue())
                        ++outside;
                return std::to_string(outside) + " outside, day " + S(Page()->GetDayShareBox()->GetText()) +
                       (inputs >= 13 ? "" : " (inputs missing)");
            })}),
        ::testing::ExitedWithCode(0), Literally("0 outside, day 100;"));
}

// A hand-edited sigma beyond its limits shows as stored and is kept through the next user action,
// which goes ahead (the name edited beside it is saved), until the user corrects it.
TEST(AttackRunPage, StoredValuesBeyondTheLimitsAreShownAndKept) {
    RUN_IN_A_FRESH_PROCESS();
    RunSetup setup;
    setup.Sigma = 20;
    auto nameBox = [] {
        for (KVF_TextEditGlyph *box : InWorkspace<KVF_TextEditGlyph>())
            if (S(box->GetText()) == "Run 1")
                return box;
        return static_cast<KVF_TextEditGlyph *>(nullptr);
    };
    EXPECT_EXIT(RunEditorProgram([setup] { return ShowRun(setup); },
                                 {[=] {
                                      KVF_TextEditGlyph *box = nameBox();
                                      box->MakeVisible();
                                      ClickOn(box);
                                  },
                                  [] {
                                      W32SI_TypeKey(VK_END);
                                      W32SI_TypeText("x");
                                      KeepGoing();
                                  },
                                  [] {
                                      W32SI_TypeKey(VK_TAB);
                                      KeepGoing();
                                  },
                                  Do([] {}),
                                  [] {
                                      Note(FrontDialog() ? OneLineDialog() : "accepted");
                                      W32SI_TypeKey(VK_RETURN);
                                      KeepGoing();
                                  },
                                  NoteThat([] {
                                      return Number(StoredRun()->GetSigma()) + " " +
                                             S(StoredRun()->GetInstanceName());
                                  })}),
                ::testing::ExitedWithCode(0), Literally("accepted;20 Run 1x;"));
}
