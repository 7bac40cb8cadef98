// Control ids in the page host on the headless display: the id of the focused control survives
// a rebuild of the page, falls back to the envelope's first control when the envelope changed or
// the control is disabled, names the outer control of a nested one, and never reaches above the
// workspace. The focus is set by clicks; the tests read back which control holds it.

#include "../../../../lib/KVF/tests/KVFControlTestSupport.h"
#include "DravikDialogTestSupport.h"
#include "DravikTestPages.h"
#include "DravikViewTestHost.h"
#include "Dravik_Case.h"
#include "Dravik_Chunk_Group.h"
#include "Dravik_Chunk_Target.h"
#include "Dravik_Chunk_ViewState.h"
#include "Dravik_SelectedControl.h"

#include "KVF_StandardTextButtonGlyph.h"
#include "KVF_StringListDropdownGlyph.h"
#include "KVF_TextEditGlyph.h"

#include <gtest/gtest.h>

#include <functional>
#include <vector>

namespace {
using dravik_test_pages::Controls;
using dravik_test_pages::FormPageTypeId;
using dravik_test_pages::Settings;
using dravik_view_test::ViewTestHost;

// Runs a small host program around one target's form page and checks how a control id is read from
// the focus and applied again. RunHost fills the current case, opens the host on the page and
// plays the steps in order; Then wraps the steps that only check. Rebuilding the page replaces its
// controls, so the steps fetch them again through Controls or GroupDropdown instead of keeping
// pointers. Ids taken in one step and used in a later one sit in static variables.
void ClickOn(KVF_Glyph *glyph) {
    // Moving the virtual clock on before each click keeps successive clicks apart in time.
    W32SI_AdvanceVirtualClock(1000);
    dravik_dialog_test::ClickOn(glyph);
}

// KeepGoing runs after the check even when an EXPECT in it fails, so one failure does not hold up
// the remaining steps.
std::function<void()> Then(std::function<void()> check) {
    return [check] {
        check();
        KeepGoing();
    };
}

// Set by RunHost when the client is made. It lies in the host but outside the workspace, so a test
// can show that an id never moves the focus there.
KVF_StandardTextButtonGlyph *OutsideButton = nullptr;

std::string S(const KV_String &s) {
    return s.GetCharPtr();
}

// One target with a group that applies to it; the host shows the target's form page.
int32_t RunHost(std::vector<std::function<void()>> steps) {
    Dravik_Case &current = *Dravik_GetCurrentCase();
    const KV_UID target = KV_UID::GenerateUnique();
    current.AddChunk(Dravik_GetTargetChunkTypeId(), target)->SetInstanceName("T1");
    auto *group = static_cast<Dravik_Chunk_Group *>(
        current.AddChunk(Dravik_GetGroupChunkTypeId(), KV_UID::GenerateUnique()));
    group->SetInstanceName("Kind");
    KV_Set<KV_UID> types;
    // The group applies to targets, which is what gives the target's page the "Kind" dropdown that
    // GroupDropdown looks for.
    types.Add(Dravik_GetTargetChunkTypeId());
    group->SetApplicableChunkTypes(types);
    KV_Array<Dravik_GroupItem> items(2);
    items[0].SetName("First");
    items[0].SetId(KV_UID::GenerateUnique());
    items[1].SetName("Second");
    items[1].SetId(KV_UID::GenerateUnique());
    group->SetItems(items);
    // The view is chosen before the program starts, so the host already shows the form page at the
    // first step.
    Dravik_GetViewState(current)->SetViewId(Dravik_ViewId(FormPageTypeId(), target));
    return RunProgramHere(
        [target] {
            KVF_Glyph *client = ViewTestHost::Get().MakeClient();
            OutsideButton = ViewTestHost::Get().AddGoToButton("T1", Dravik_ViewId(FormPageTypeId(), target));
            return client;
        },
        std::move(steps));
}

// Follows the focus down from the workspace root to the innermost glyph. A glyph can have a focus
// child that is not on the focus path, hence the second condition; with the focus outside the
// workspace the root itself comes back.
KVF_Glyph *FocusEnd() {
    KVF_Glyph *g = ViewTestHost::Get().GetWorkspace()->GetRootGlyph();
    while (g->GetFocusChild() && g->GetFocusChild()->IsOnFocusPath())
        g = g->GetFocusChild();
    return g;
}

// Searches the present page tree at each call, so the result is right after a rebuild too; null
// when the page has no such dropdown.
KVF_Glyph *GroupDropdown() {
    std::vector<KVF_ParameterizedStringListDropdownGlyph<KV_String> *> found;
    FindAll(ViewTestHost::Get().GetPageTree(), found);
    return found.empty() ? nullptr : found.front();
}

TEST(SelectedControlId, EnvelopeIdsIgnoreCaseBlanksAndMnemonics) {
    const KV_UID caseName = CreateEnvelopeIdFromControlLabelText("Case &Name");
    EXPECT_EQ(CreateEnvelopeIdFromControlLabelText("case name"), caseName);
    EXPECT_EQ(CreateEnvelopeIdFromControlLabelText("CASENAME"), caseName);
    // Case, blanks and the ampersand drop out, so this label reduces to the same text as
    // "CASENAME"; an underscore or an added letter still makes a different id.
    EXPECT_EQ(CreateEnvelopeIdFromControlLabelText(" C&ase  Name "), caseName);
    EXPECT_NE(CreateEnvelopeIdFromControlLabelText("Case Names"), caseName);
    EXPECT_NE(CreateEnvelopeIdFromControlLabelText("Case_Name"), caseName);
}

// After a rebuild the same id focuses the same control, or the envelope's first control when the
// envelope now holds more controls or the one named is disabled.
TEST(SelectedControlId, RestoresTheFocusAfterARebuildOrFallsBackToTheFirstControl) {
    RUN_IN_A_FRESH_PROCESS();
    enum Change { None, ExtraControl, Disabled };
    const struct {
        const char *What;
        Change Rebuilt;
        bool SecondFocused;
    } cases[] = {{"same controls", None, true},
                 {"one control more in the envelope", ExtraControl, false},
                 {"the control disabled", Disabled, false}};
    static Dravik_SelectedControlId id;
    std::vector<std::function<void()>> steps;
    for (const auto &c : cases) {
        steps.push_back([] { ClickOn(Controls().PairSecond); });
        // The step holds a reference into cases, which is valid because RunHost plays all steps
        // before the test returns.
        steps.push_back(Then([&c] {
            id = Dravik_GetCurrentlySelectedControlId();
            EXPECT_EQ(id.GetEnvelopeId(), CreateEnvelopeIdFromControlLabelText("&Pair")) << c.What;
            // The index counts from 0, so the second control of the pair is 1 of 2.
            EXPECT_EQ(id.GetControlIndex(), 1) << c.What;
            EXPECT_EQ(id.GetNumControls(), 2) << c.What;
            // The settings must be in place before RebuildPage, which makes the page from them;
            // the id is applied only afterwards, to the new controls.
            Settings().ExtraPairControl = c.Rebuilt == ExtraControl;
            Settings().DisableSecondPairControl = c.Rebuilt == Disabled;
            ViewTestHost::Get().RebuildPage();
            Dravik_SetSelectedControl(id);
        }));
        steps.push_back(Then([&c] {
            // With the extra control the saved count of 2 no longer fits the envelope, so index 1
            // is not trusted and the first control gets the focus. A disabled second control leads
            // to the same fallback.
            KVF_Glyph *expected = c.SecondFocused ? Controls().PairSecond : Controls().PairFirst;
            EXPECT_TRUE(expected->IsOnFocusPath()) << c.What << ": " << S(FocusEnd()->GetDebuggingName());
            // Puts back the default page so that the next case starts from two enabled controls.
            Settings() = dravik_test_pages::FormPageSettings();
            ViewTestHost::Get().RebuildPage();
        }));
    }
    RunHost(steps);
}

TEST(SelectedControlId, NamesTheOuterControlAndStaysBelowTheWorkspace) {
    RUN_IN_A_FRESH_PROCESS();
    static Dravik_SelectedControlId id;
    RunHost({Then([] {
                 EXPECT_TRUE(Dravik_GetCurrentlySelectedControlId().GetEnvelopeId().IsNull())
                     << "nothing in the workspace has the focus";
             }),
             [] { ClickOn(GroupDropdown()); },
             [] {
                 W32SI_TypeKey(VK_ESCAPE);
                 KeepGoing();
             },
             Then([] {
                 // Makes sure the case is really a nested one: the innermost focused glyph must
                 // differ from the dropdown, or the index check below would prove nothing.
                 EXPECT_NE(FocusEnd(), GroupDropdown()) << "the focus lies inside the dropdown";
                 id = Dravik_GetCurrentlySelectedControlId();
                 EXPECT_EQ(id.GetEnvelopeId(), CreateEnvelopeIdFromControlLabelText("Kind"));
                 EXPECT_EQ(id.GetControlIndex(), 0) << "the dropdown, not the text inside it";
                 EXPECT_EQ(id.GetNumControls(), 2) << "the dropdown and the go-to button";
                 ViewTestHost::Get().RebuildPage();
                 Dravik_SetSelectedControl(id);
             }),
             Then([] {
                 // This is the dropdown of the rebuilt page, so the focus was found again through
                 // the id and not through an old pointer.
                 EXPECT_TRUE(GroupDropdown()->IsOnFocusPath());
                 EXPECT_EQ(Dravik_GetCurrentlySelectedControlId().GetEnvelopeId(), id.GetEnvelopeId());
             }),
             [] { ClickOn(Controls().Name); }, Then([] {
                 // The host's own envelope, around the workspace, holds the go-to button first.
                 Dravik_SetSelectedControl(
                     Dravik_SelectedControlId(dravik_view_test::HostEnvelopeId(), 0, 1));
                 // The id names an envelope that exists, but outside the workspace, so applying it
                 // must leave the focus on Name.
                 EXPECT_TRUE(Controls().Name->IsOnFocusPath());
                 EXPECT_FALSE(OutsideButton->IsOnFocusPath());
                 // A made-up id that belongs to no envelope on the page.
                 Dravik_SetSelectedControl(Dravik_SelectedControlId(KV_UID(1, 2, 3, 4), 0, 1));
                 EXPECT_TRUE(Controls().Name->IsOnFocusPath()) << "an envelope that is gone is ignored";
             })});
}
} // namespace
