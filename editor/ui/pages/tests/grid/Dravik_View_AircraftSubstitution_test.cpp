// The aircraft substitution page through the editor's main window on the headless display, on the
// aircraft lists the suite ships (Tessam flies CJ-700, CX-130, FX-16, HX-60 and TX-38; Kaldo
// KR-47 and KR-64): the substitution aircraft offered, the notes beside the new name and the
// substitution aircraft, and the names saved without their outer blanks.

#include "GridProgramSupport.h"

#include "Dravik_Chunk_AircraftSubstitution.h"
#include "Dravik_Chunk_Site.h"
#include "Dravik_Subsystem_TextPane.h"
#include "Dravik_View_AircraftSubstitution.h"

#include "KVF_LabelGlyph.h"
#include "KVF_StringListDropdownGlyph.h"
#include "KVF_TextEditGlyph.h"

#include <gtest/gtest.h>

namespace {
using namespace grid_test;
using dravik_dialog_test::Screenshot;

KV_UID &SubstitutionId() {
    static KV_UID id;
    return id;
}

Dravik_Chunk_AircraftSubstitution *Substitution() {
    return Dravik_GetAircraftSubstitution(SubstitutionId(), *Dravik_GetCurrentCase());
}

Dravik_View_AircraftSubstitution *Page() {
    return dynamic_cast<Dravik_View_AircraftSubstitution *>(
        Dravik_Subsystem_TextPane_GetTextPaneGlyph()->GetCurrentView());
}

struct SubstitutionSetup {
    uint32_t Models = Dravik_NoiseModelId_Tessam;
    const char *NewName = "MY-16";
    const char *Aircraft = "FX-16";
    // Another substitution's new name, when set.
    const char *OtherNewName = nullptr;
};

// The substitution (and the other one, when asked), shown alone in the text pane.
Dravik_ViewId ShowSubstitution(const SubstitutionSetup &setup) {
    Dravik_Case &current = *Dravik_GetCurrentCase();
    Dravik_SetPaneVisibilities(true, true, false);
    Dravik_GetSite(current)->SetNoiseModels(Dravik_NoiseModelIdSet(setup.Models));
    if (setup.OtherNewName) {
        Dravik_Chunk_AircraftSubstitution *other = Dravik_AddAircraftSubstitution(current);
        other->SetNewAircraftName(setup.OtherNewName);
        other->SetSubstitutionAircraft("TX-38");
    }
    Dravik_Chunk_AircraftSubstitution *s = Dravik_AddAircraftSubstitution(current);
    s->SetNewAircraftName(setup.NewName);
    s->SetSubstitutionAircraft(setup.Aircraft);
    SubstitutionId() = s->GetInstanceId();
    return Dravik_ViewId(Dravik_GetAircraftSubstitutionChunkTypeId(), SubstitutionId());
}

std::string Notes() {
    return "[" + S(Page()->GetNewNameMessage()->GetLabelText()) + "][" +
           S(Page()->GetSubstitutionMessage()->GetLabelText()) + "]";
}

std::string Choices() {
    std::string out;
    KVF_ParameterizedStringListDropdownGlyph<KV_String> *dropdown = Page()->GetSubstitutionDropdown();
    for (KV_ReadOnlyIterator<KV_String> it = dropdown->GetElementIterator(); it.IsValid(); it.Increment())
        out += (out.empty() ? "" : "|") + S(it.Value());
    return out + " = " + S(dropdown->GetValue());
}
} // namespace

// The notes for the stored names: a new name another substitution also defines, or a library
// aircraft holds (that note alone, duplicate or not), and a substitution aircraft the selected
// models do not support or no library knows. An empty new name has no note.
TEST(AircraftSubstitutionPage, NotesWarnOfTheNames) {
    RUN_IN_A_FRESH_PROCESS();
    struct Case {
        const char *Name;
        SubstitutionSetup Setup;
        const char *Expected;
    };
    const Case cases[] = {
        {"sound", {}, "[][];"},
        {"duplicate",
         {Dravik_NoiseModelId_Tessam, "MY-16", "FX-16", "MY-16"},
         "[MY-16 is defined in more than one aircraft substitution][];"},
        {"library name",
         {Dravik_NoiseModelId_Tessam, "TX-38", "FX-16", "TX-38"},
         "[TX-38 is in the library of recognized aircraft.  Library aircraft cannot be redefined.][];"},
        {"empty name", {Dravik_NoiseModelId_Tessam, "", "FX-16"}, "[][];"},
        {"model not selected",
         {Dravik_NoiseModelId_Tessam, "MY-47", "KR-47"},
         "[][KR-47 is not supported by the selected noise model(s)];"},
        {"model selected", {Dravik_NoiseModelId_Kaldo, "MY-47", "KR-47"}, "[][];"},
        {"unknown",
         {Dravik_NoiseModelId_Tessam, "MY-99", "ZZ-99"},
         "[][ZZ-99 is not in the library of recognized aircraft];"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.Name);
        const SubstitutionSetup setup = c.Setup;
        EXPECT_EXIT(RunEditorProgram([setup] { return ShowSubstitution(setup); }, {NoteThat(Notes)}),
                    ::testing::ExitedWithCode(0), Literally(c.Expected));
    }
}

// The substitution aircraft offered are the library aircraft of the selected models, flyover and
// static, each once and sorted; a stored aircraft no selected model knows stays listed and
// selected, and is saved unchanged.
TEST(AircraftSubstitutionPage, ChoicesAreTheSelectedModelsAircraft) {
    RUN_IN_A_FRESH_PROCESS();
    struct Case {
        uint32_t Models;
        const char *Aircraft;
        const char *Expected;
    };
    const Case cases[] = {
        {Dravik_NoiseModelId_Tessam, "FX-16", "CJ-700|CX-130|FX-16|HX-60|TX-38 = FX-16;stored FX-16;"},
        {Dravik_NoiseModelId_Tessam, "KR-47", "CJ-700|CX-130|FX-16|HX-60|KR-47|TX-38 = KR-47;stored KR-47;"},
        {Dravik_NoiseModelId_Kaldo, "FX-16", "FX-16|KR-47|KR-64 = FX-16;stored FX-16;"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.Aircraft);
        SubstitutionSetup setup;
        setup.Models = c.Models;
        setup.Aircraft = c.Aircraft;
        EXPECT_EXIT(RunEditorProgram([setup] { return ShowSubstitution(setup); },
                                     {NoteThat(Choices), Do([] {
                                          Page()->PublicSaveControls();
                                          Note("stored " + S(Substitution()->GetSubstitutionAircraft()));
                                      })}),
                    ::testing::ExitedWithCode(0), Literally(c.Expected));
    }
}

// A new name typed with outer blanks is tested and saved without them; the other substitution's
// page shows the duplicate once this one is saved with its name.
TEST(AircraftSubstitutionPage, NewNameIsTestedAndSavedWithoutOuterBlanks) {
    RUN_IN_A_FRESH_PROCESS();
    static KV_UID other;
    SubstitutionSetup setup;
    setup.NewName = "MY-16";
    setup.OtherNewName = "YOUR-16";
    EXPECT_EXIT(
        RunEditorProgram(
            [setup] {
                const Dravik_ViewId id = ShowSubstitution(setup);
                for (auto it = Dravik_GetAircraftSubstitutions(*Dravik_GetCurrentCase()); it.IsValid();
                     it.Increment())
                    if (it.Value()->GetInstanceId() != SubstitutionId())
                        other = it.Value()->GetInstanceId();
                return id;
            },
            {NoteThat(Notes), Do([] { Page()->GetNewNameBox()->SetText("  YOUR-16 "); }), NoteThat(Notes),
             [] { Screenshot("dravik-aircraft-substitution-page.png"); }, Do([] {
                 Page()->PublicSaveControls();
                 Note("[" + S(Substitution()->GetNewAircraftName()) + "] " +
                      S(Substitution()->GetInstanceName()));
                 Dravik_GoToView(Dravik_ViewId(Dravik_GetAircraftSubstitutionChunkTypeId(), other));
             }),
             Do([] {}), NoteThat(Notes)}),
        ::testing::ExitedWithCode(0),
        Literally(
            "[][];[YOUR-16 is defined in more than one aircraft substitution][];[YOUR-16] YOUR-16 / FX-16;"
            "[YOUR-16 is defined in more than one aircraft substitution][];"));
}
