// The scenario page through the editor's panes on the headless display. "Save Modified Case to
// File" proposes "<case> - <scenario> Scenario" beside the case file, writes a case that opens with
// the scenario's changes applied, leaves the open case and its file alone and proposes the same
// file the next time; it refuses the open case's own file and a case another copy holds open,
// naming the file, and a cancelled file dialog changes nothing.
#include "DravikPageTestSupport.h"
#include "DravikTestSupport.h"

#include "DravikTemporaryFolder.h"
#include "Dravik_CaseModifier.h"
#include "Dravik_Case_IO.h"
#include "Dravik_Chunk_PointOfInterest.h"
#include "Dravik_Chunk_Runway.h"
#include "Dravik_Chunk_Scenario.h"
#include "Dravik_Subsystem_SaveAndLoad.h"

#include "KVF_SimpleBreakingTextDisplayGlyph.h"
#include "KVF_StandardTextButtonGlyph.h"
#include "KV_LockFile.h"

#include "SondrelProgramText.h"
#include "w32_commdlg_functions.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <unistd.h>

using namespace pagetest;
namespace fs = std::filesystem;

namespace {

// A path of the system as the programs name it.
KV_FileName Name(const std::filesystem::path &path) {
    return KV_FileName(sondrel_test::ProgramPath(path).c_str());
}

// Made before any test forks its editor child, and removed when the test program ends.
const DravikTemporaryFolder ScenarioFiles("dravik_scenario_view_");

fs::path Folder() {
    return ScenarioFiles.Path();
}

KV_UID &ScenarioId() {
    static KV_UID id;
    return id;
}

Dravik_Chunk_Scenario *TheScenario() {
    return Dravik_GetScenario(ScenarioId(), *Dravik_GetCurrentCase());
}

// Two runways and a point of interest; the scenario "Night Ops" deletes the runways and the points.
void CaseWithScenario(Dravik_Case &c) {
    Dravik_AddRunway(c)->SetInstanceName("R1");
    Dravik_AddRunway(c)->SetInstanceName("R2");
    Dravik_AddPointOfInterest(c)->SetInstanceName("School");
    Dravik_Chunk_Scenario *scenario = Dravik_AddScenario(ScenarioId(), c);
    scenario->SetInstanceName("Night Ops");
    KV_Array<Dravik_CaseModifierAction> actions(2);
    actions[0] = Dravik_CaseModifierAction(Dravik_CaseModifierAction::TypeId_DeleteRunways);
    actions[1] = Dravik_CaseModifierAction(Dravik_CaseModifierAction::TypeId_DeletePointsOfInterest);
    Dravik_CaseModifier modifier;
    modifier.SetActions(actions);
    scenario->SetCaseModifier(modifier);
    fs::remove_all(Folder());
    fs::create_directories(Folder());
    const KV_FileName base = Name(Folder() / "Base.dravik");
    Dravik_SaveCase(base, c, Dravik_CaseFileFormat_Binary);
    Dravik_SaveAndLoad::SetCurrentCaseFileNameIfNotAlreadyOpen(base);
}

// "R1 R2 | School" for a case: its runways and points of interest.
std::string Contents(Dravik_Case &c) {
    std::string text;
    for (const std::string &n : ChunkNames(c, Dravik_GetRunwayChunkTypeId()))
        text += n + " ";
    text += "|";
    for (const std::string &n : ChunkNames(c, Dravik_GetPointOfInterestChunkTypeId()))
        text += " " + n;
    return text;
}

std::string FileContents(const char *name) {
    const fs::path file = Folder() / name;
    if (!fs::exists(file))
        return "no file";
    Dravik_Case c;
    Dravik_LoadCase(Name(file), c);
    return Contents(c);
}

// Answers the next save dialog with the file of the folder (or cancels it), then presses the button.
Steps Save(const char *name) {
    return {[name = std::string(name)] {
                W32SI_CommonDialogAnswer answer;
                answer.kind = W32SI_DIALOG_SAVEFILE;
                const std::string file = sondrel_test::ProgramPath(Folder() / name);
                answer.fileName = file.c_str();
                answer.confirm = !name.empty();
                W32SI_QueueCommonDialogAnswer(&answer);
                KeepGoing();
            },
            ClickLater([] {
                for (KVF_StandardTextButtonGlyph *b : AllOnPage<KVF_StandardTextButtonGlyph>())
                    if (Str(b->GetText()) == "Save Modified Case to File")
                        return static_cast<KVF_Glyph *>(b);
                return static_cast<KVF_Glyph *>(nullptr);
            }),
            Idle()};
}

// The file the last save dialog proposed, by name, and what followed: a refusal's title and
// whether its text names the file, or none.
Step NoteProposalAndOutcome(const char *refusedName = "") {
    return [refusedName = std::string(refusedName)] {
        W32SI_CommonDialogRecord record{};
        W32SI_GetCommonDialogRecord(W32SI_GetCommonDialogRecordCount() - 1, &record);
        const fs::path proposed = sondrel_test::SystemPath(record.initialFile);
        std::string note = "proposed " + proposed.filename().string() +
                           (proposed.parent_path() == Folder() ? " beside" : " elsewhere");
        if (KVF_DialogBox *d = FrontDialog()) {
            std::string text;
            for (KVF_StoredLabelGlyph *l : dravik_dialog_test::InFrontDialog<KVF_StoredLabelGlyph>())
                text += Str(l->GetLabelText());
            for (KVF_SimpleBreakingTextDisplayGlyph *t :
                 dravik_dialog_test::InFrontDialog<KVF_SimpleBreakingTextDisplayGlyph>())
                text += Str(t->GetText());
            note += ", refused: " + Str(d->GetTitle());
            const std::string named = (Folder() / refusedName).string();
            note += sondrel_test::SystemText(text).find(named) != std::string::npos ? " naming the file"
                                                                                    : " without the file";
            Note(note);
            TypeKeyAndGoOn(VK_RETURN);
            return;
        }
        Note(note);
        KeepGoing();
    };
}

Step NoteState() {
    return [] {
        Note("open case " + Contents(*Dravik_GetCurrentCase()) + ", base file " +
             FileContents("Base.dravik") + ", stored " +
             Str(TheScenario()->GetModifiedCaseSaveFileName().GetFileName()));
        KeepGoing();
    };
}

} // namespace

TEST(ScenarioPage, SavesTheModifiedCaseBesideTheCaseAndNeverOverTheOpenCase) {
    RUN_IN_A_FRESH_PROCESS();
    static KV_LockFile otherCopy;
    ScenarioId() = KV_UID::GenerateUnique();
    Steps steps = Then(Save("Modified.dravik"), {NoteProposalAndOutcome(), NoteState(), [] {
                                                     Note("written " + FileContents("Modified.dravik"));
                                                     KeepGoing();
                                                 }});
    // The next save proposes the file chosen first; the open case's file is refused.
    steps = Then(steps, Save("Base.dravik"));
    steps = Then(steps, {NoteProposalAndOutcome("Base.dravik"), NoteState()});
    // A case that another copy holds open is refused and left unwritten.
    steps = Then(steps, {[] {
                     otherCopy.Lock(Dravik_SaveAndLoad::GetLockFileName(Name(Folder() / "Other.dravik")),
                                    "another copy");
                     KeepGoing();
                 }});
    steps = Then(steps, Save("Other.dravik"));
    steps = Then(steps, {NoteProposalAndOutcome("Other.dravik"), [] {
                             Note("other " + FileContents("Other.dravik"));
                             KeepGoing();
                         }});
    // A cancelled dialog writes nothing and keeps the stored choice.
    steps = Then(steps, Save(""));
    steps = Then(steps, {NoteState()});
    EXPECT_EXIT(
        RunEditor(CaseWithScenario, Dravik_ViewId(Dravik_GetScenarioChunkTypeId(), ScenarioId()), steps),
        ::testing::ExitedWithCode(0),
        "proposed Base - Night Ops Scenario.dravik beside;"
        "open case R1 R2 \\| School, base file R1 R2 \\| School, stored Modified.dravik;"
        "written \\|;"
        "proposed Modified.dravik beside, refused: Cannot Write Modified Case naming the file;"
        "open case R1 R2 \\| School, base file R1 R2 \\| School, stored Modified.dravik;"
        "proposed Modified.dravik beside, refused: Cannot Write Modified Case naming the file;"
        "other no file;"
        "open case R1 R2 \\| School, base file R1 R2 \\| School, stored Modified.dravik;");
}
