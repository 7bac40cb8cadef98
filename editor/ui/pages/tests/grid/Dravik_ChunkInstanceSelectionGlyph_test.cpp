// The chunk link selector on a test page through the editor's main window on the headless display,
// over one type and over two: the empty choice and the disabled go-to button, going to a chunk's
// page after the key, the explanation for a type the models hide, the "What to add?" question and
// its remembered choice, adding without a question when one type applies, and a disabled selector.

#include "GridProgramSupport.h"

#include "Dravik_Chunk_NavAid.h"
#include "Dravik_Chunk_Runway.h"
#include "Dravik_Chunk_Site.h"
#include "Dravik_Chunk_StaticPad.h"
#include "Dravik_Chunk_Target.h"

#include "KVF_RadioButtonGlyph.h"
#include "KVF_StandardBitmapButtonGlyph.h"

#include <gtest/gtest.h>

namespace {
using namespace grid_test;
using dravik_dialog_test::ClickDialogButton;
using dravik_dialog_test::ClickOn;
using dravik_dialog_test::InFrontDialog;

KV_UID &PageId() {
    static KV_UID id;
    return id;
}

// A case whose site runs the models, with chunks of the names (type, name), showing the link page
// over the types.
std::function<Dravik_ViewId()> LinkPage(uint32_t models, KV_UID first, KV_UID second,
                                        std::vector<std::pair<KV_UID, const char *>> chunks,
                                        bool disabled = false) {
    return [=] {
        Dravik_Case &current = *Dravik_GetCurrentCase();
        Dravik_GetSite(current)->SetNoiseModels(Dravik_NoiseModelIdSet(models));
        for (const auto &[type, name] : chunks)
            current.AddChunk(type, KV_UID())->SetInstanceName(name);
        LinkSettings() = {first, second, disabled};
        PageId() = current.AddChunk(GridTest_GetLinkPageChunkTypeId(), KV_UID())->GetInstanceId();
        return Dravik_ViewId(GridTest_GetLinkPageChunkTypeId(), PageId());
    };
}

std::string Choices() {
    std::string out;
    Dravik_IdSelectionGlyph *dropdown = ShownSelector()->GetDropdown();
    for (auto it = dropdown->GetElementIterator(); it.IsValid(); it.Increment())
        out += "[" + S(it.Value().Name) + "]";
    return out;
}

std::string GoToState() {
    KVF_StandardBitmapButtonGlyph *button = ShownSelector()->GetGoToButton();
    return std::string(button->IsEnabled() ? "enabled " : "disabled ") + S(button->GetTooltipMessageText());
}

std::string ShownView() {
    const Dravik_ViewId id = Dravik_GetViewState(*Dravik_GetCurrentCase())->GetViewId();
    const Dravik_Chunk *chunk = Dravik_GetCurrentCase()->GetChunkByInstanceId(id.GetInstanceId());
    return "view " + (chunk ? S(chunk->GetChunkType()->GetName()) + " " + S(chunk->GetInstanceName()) : "?");
}

std::string Count(const KV_UID &type) {
    int n = 0;
    for (auto it = Dravik_GetCurrentCase()->GetChunksByTypeId(type); it.IsValid(); it.Increment())
        ++n;
    return std::to_string(n);
}

// The focus into the dropdown, closed.
void FocusSelector() {
    ShownSelector()->GetDropdown()->PutOnFocusPath();
    KeepGoing();
}

void RunPage(std::function<Dravik_ViewId()> setup, Steps steps, const std::string &trace) {
    EXPECT_EXIT(RunEditorProgram(std::move(setup), std::move(steps)), ::testing::ExitedWithCode(0),
                Literally(trace));
}
} // namespace

// With no chunk there is only the empty choice, and the go-to button is disabled; the add button
// names the type. With a chunk the choice reads with the type's lower-case name.
TEST(ChunkLinkSelector, ChoicesAndTheGoToButton) {
    RUN_IN_A_FRESH_PROCESS();
    RunPage(LinkPage(Dravik_NoiseModelId_Tessam, Dravik_GetRunwayChunkTypeId(), KV_UID(), {}), {NoteThat([] {
                return Choices() + " " + GoToState() + " | " +
                       S(ShownSelector()->GetAddButton()->GetTooltipMessageText());
            })},
            "[] disabled Go To Runway  (Ctrl+G) | Add New Runway  (Ctrl+A);");
    RunPage(LinkPage(Dravik_NoiseModelId_Tessam, Dravik_GetRunwayChunkTypeId(),
                     Dravik_GetStaticPadChunkTypeId(),
                     {{Dravik_GetStaticPadChunkTypeId(), "P1"}, {Dravik_GetRunwayChunkTypeId(), "18L"}}),
            {NoteThat([] {
                return Choices() + " " + GoToState() + " | " +
                       S(ShownSelector()->GetAddButton()->GetTooltipMessageText());
            })},
            "[runway 18L][static pad P1][] enabled Go To Runway 18L  (Ctrl+G) | Add New Runway or Static Pad "
            " (Ctrl+A);");
}

// Ctrl+G shows the chunk's page once the key has been handled; a type the models hide is explained.
TEST(ChunkLinkSelector, GoToShowsThePageOrExplainsAHiddenType) {
    RUN_IN_A_FRESH_PROCESS();
    RunPage(LinkPage(Dravik_NoiseModelId_Tessam, Dravik_GetRunwayChunkTypeId(), KV_UID(),
                     {{Dravik_GetRunwayChunkTypeId(), "18L"}}),
            {[] { FocusSelector(); }, [] { CtrlKey('G'); }, NoteThat(ShownView)}, "view Runway 18L;");
    RunPage(
        LinkPage(Dravik_NoiseModelId_Tessam, Dravik_GetTargetChunkTypeId(), KV_UID(),
                 {{Dravik_GetTargetChunkTypeId(), "T1"}}),
        {[] { FocusSelector(); }, [] { CtrlKey('G'); }, NoteThat(DialogTitleAndText),
         [] { ClickDialogButton("  &OK  "); }, NoteThat(ShownView)},
        "dialog Cannot go to T1: Dravik cannot go to T1.  T1 is a target, and targets are currently hidden, "
        "since "
        "they are not applicable to the selected noise model(s).//See the \"Noise Models\" section of the "
        "\"Setting Core Case Properties\" chapter in the \"Dravik User's Guide\" for more information.;view "
        "Link "
        "Page unnamed;");
}

// With two applicable types Ctrl+A asks; Cancel adds nothing; OK adds the chosen type's chunk in one
// add action and shows its page; the choice is offered first the next time.
TEST(ChunkLinkSelector, AddingAsksWhichTypeAndRemembersTheChoice) {
    RUN_IN_A_FRESH_PROCESS();
    RunPage(LinkPage(Dravik_NoiseModelId_Tessam, Dravik_GetRunwayChunkTypeId(),
                     Dravik_GetStaticPadChunkTypeId(), {}),
            {[] { FocusSelector(); }, [] { CtrlKey('A'); },
             [] {
                 Note(S(FrontDialog()->GetTitle()));
                 ClickDialogButton("  &Cancel  ");
             },
             NoteThat([] {
                 return "cancelled " + Count(Dravik_GetStaticPadChunkTypeId()) + " " +
                        Count(Dravik_GetRunwayChunkTypeId());
             }),
             [] { CtrlKey('A'); },
             [] {
                 KVF_RadioButtonGroupGlyph *choice = InFrontDialog<KVF_RadioButtonGroupGlyph>().at(0);
                 choice->SetValue(1, false);
                 ClickDialogButton("  &OK  ");
             },
             NoteThat([] {
                 return "added " + Count(Dravik_GetStaticPadChunkTypeId()) + " " +
                        Count(Dravik_GetRunwayChunkTypeId()) + " in " +
                        std::to_string(ActionsBegun(Dravik_UserAction_AddObject)) + " " + ShownView();
             }),
             Do([] { GoTo(Dravik_ViewId(GridTest_GetLinkPageChunkTypeId(), PageId())); }),
             [] { FocusSelector(); }, [] { CtrlKey('A'); },
             [] {
                 Note("offered " +
                      std::to_string(InFrontDialog<KVF_RadioButtonGroupGlyph>().at(0)->GetValue()));
                 ClickDialogButton("  &Cancel  ");
             }},
            "What to add?;cancelled 0 0;added 1 0 in 1 view Static Pad unnamed;offered 1;");
}

// The page is replaced while "What to add?" is open: OK then adds nothing, links nothing into the
// destroyed selector and leaves the new page shown.
TEST(ChunkLinkSelector, APageRebuiltUnderTheQuestionIsLeftAlone) {
    RUN_IN_A_FRESH_PROCESS();
    static KV_UID other;
    RunPage(LinkPage(Dravik_NoiseModelId_Tessam, Dravik_GetRunwayChunkTypeId(),
                     Dravik_GetStaticPadChunkTypeId(), {{Dravik_GetNavAidChunkTypeId(), "N1"}}),
            {[] { FocusSelector(); }, [] { CtrlKey('A'); },
             NoteThat([] { return S(FrontDialog()->GetTitle()); }), Do([] {
                 auto aids = Dravik_GetCurrentCase()->GetChunksByTypeId(Dravik_GetNavAidChunkTypeId());
                 other = aids.Value().Chunk->GetInstanceId();
                 GoTo(Dravik_ViewId(Dravik_GetNavAidChunkTypeId(), other));
             }),
             [] {
                 InFrontDialog<KVF_RadioButtonGroupGlyph>().at(0)->SetValue(1, false);
                 ClickDialogButton("  &OK  ");
             },
             Do([] {}), NoteThat([] {
                 return "added " + Count(Dravik_GetStaticPadChunkTypeId()) + " " +
                        Count(Dravik_GetRunwayChunkTypeId()) + " " + ShownView() +
                        (FrontDialog() ? " dialog" : "");
             })},
            "What to add?;added 0 0 view Navigational Aid N1;");
}

// With one of the two types applicable the add asks nothing; a disabled selector ignores the keys.
TEST(ChunkLinkSelector, OneApplicableTypeIsAddedWithoutAQuestionAndADisabledSelectorDoesNothing) {
    RUN_IN_A_FRESH_PROCESS();
    RunPage(LinkPage(Dravik_NoiseModelId_Tessam, Dravik_GetTargetChunkTypeId(), Dravik_GetRunwayChunkTypeId(),
                     {}),
            {[] { FocusSelector(); }, [] { CtrlKey('A'); }, NoteThat([] {
                 return (FrontDialog() ? "asked " : "") + Count(Dravik_GetRunwayChunkTypeId()) + " " +
                        ShownView();
             })},
            "1 view Runway unnamed;");
    RunPage(LinkPage(Dravik_NoiseModelId_Tessam, Dravik_GetRunwayChunkTypeId(), KV_UID(),
                     {{Dravik_GetRunwayChunkTypeId(), "18L"}}, true),
            {[] { FocusSelector(); }, [] { CtrlKey('A'); }, [] { CtrlKey('G'); },
             [] { ClickOn(ShownSelector()->GetAddButton()); }, NoteThat([] {
                 return Count(Dravik_GetRunwayChunkTypeId()) + " " + ShownView() +
                        (FrontDialog() ? " dialog" : "");
             })},
            "1 view Link Page unnamed;");
}
