// The group page through the editor's main window on the headless display: the quick-add box of its
// choice grid, renaming a choice, the name limits, and the type check boxes, those of types the
// case's models do not use kept unseen through a save.

#include "GridProgramSupport.h"

#include "Dravik_Chunk_Group.h"
#include "Dravik_Chunk_Site.h"
#include "Dravik_Chunk_Target.h"
#include "Dravik_View_Group.h"

#include "KVF_CheckBoxGlyph.h"

#include <gtest/gtest.h>

namespace {
using namespace grid_test;
using dravik_dialog_test::ClickOn;
using dravik_dialog_test::Screenshot;

KV_UID &CategoryId() {
    static KV_UID id;
    return id;
}

Dravik_Chunk_Group *Category() {
    return Dravik_GetGroup(CategoryId(), *Dravik_GetCurrentCase());
}

std::string Choices() {
    std::string out;
    for (int32_t i = 0; i < Category()->GetItems().GetLength(); ++i)
        out += "[" + S(Category()->GetItems()[i].GetName()) + "]";
    return out;
}

Dravik_ControlGridGlyph_Group *ChoiceGrid() {
    return InWorkspace<Dravik_ControlGridGlyph_Group>().at(0);
}

// The page is taller than the pane: the glyph is scrolled into view first.
void ClickVisible(KVF_Glyph *glyph) {
    glyph->MakeVisible();
    ClickOn(glyph);
}

// Replaces the focused box's text, then leaves the box.
void ReplaceText(const char *text) {
    W32SI_TypeKey(VK_HOME);
    W32SI_PressKey(VK_SHIFT, TRUE);
    W32SI_TypeKey(VK_END);
    W32SI_PressKey(VK_SHIFT, FALSE);
    W32SI_TypeText(text);
    W32SI_TypeKey(VK_TAB);
    KeepGoing();
}

// The next user action (going to the page shown) saves the page, as every action does.
std::function<void()> Commit() {
    return Do([] { GoTo(Dravik_GetViewState(*Dravik_GetCurrentCase())->GetViewId()); });
}

// A click into the box, the new text, and a user action.
Steps TypeIntoBox(std::function<KVF_Glyph *()> box, const char *text) {
    return {[box] { ClickVisible(box()); }, [text] { ReplaceText(text); }, Commit()};
}

Steps Then(std::initializer_list<Steps> parts) {
    Steps all;
    for (const Steps &part : parts)
        all.insert(all.end(), part.begin(), part.end());
    return all;
}

// The page's text box of the label's row: the n-th single-line box of the page.
KVF_TextEditGlyph *PageBox(int n) {
    std::vector<KVF_TextEditGlyph *> boxes;
    for (KVF_TextEditGlyph *box : InWorkspace<KVF_TextEditGlyph>())
        if (!box->IsComponentOf(ChoiceGrid()))
            boxes.push_back(box);
    return boxes.at(static_cast<size_t>(n));
}

// A group of three choices, as a new case's aircraft category, with its page shown.
Dravik_ViewId ShowCategory(uint32_t models) {
    Dravik_Case &current = *Dravik_GetCurrentCase();
    Dravik_GetSite(current)->SetNoiseModels(Dravik_NoiseModelIdSet(models));
    // The text pane takes the map's place, so that the page shows whole.
    Dravik_SetPaneVisibilities(true, true, false);
    auto *group = static_cast<Dravik_Chunk_Group *>(current.AddChunk(Dravik_GetGroupChunkTypeId(), KV_UID()));
    group->SetInstanceName("A/C Category");
    KV_Array<Dravik_GroupItem> items(3);
    const char *names[] = {"Based", "Transient", "Civilian"};
    for (int32_t i = 0; i < 3; ++i) {
        items[i].SetName(names[i]);
        items[i].SetId(KV_UID::GenerateUnique());
    }
    group->SetItems(items);
    CategoryId() = group->GetInstanceId();
    return Dravik_ViewId(Dravik_GetGroupChunkTypeId(), CategoryId());
}

bool Shows(const std::string &plural) {
    for (KVF_CheckBoxGroupGlyph *group : InWorkspace<KVF_CheckBoxGroupGlyph>())
        for (KVF_Glyph *c = group->GetFirstChild(); c; c = group->GetNextChild(c))
            if (auto *box = dynamic_cast<KVF_CheckBoxGlyph *>(c); box && S(box->GetLabel()) == plural)
                return true;
    return false;
}

bool HasBox(const std::string &plural) {
    for (KVF_CheckBoxGlyph *box : InWorkspace<KVF_CheckBoxGlyph>())
        if (S(box->GetLabel()) == plural)
            return true;
    return false;
}

} // namespace

// "  101st Airborne  " becomes the choice "101st Airborne" after the selected one; an empty box
// adds a choice with an empty name; neither shows an error. A renamed choice keeps its UID; the
// names stop at 15 characters.
TEST(GroupPage, QuickAddRenameAndNameLimits) {
    SKIP_UNLESS_FRESH_PROCESS();
    static KV_UID based;
    auto choiceName = [] { return ChoiceGrid()->GetFieldGlyph(0, 0); };
    Steps steps =
        Then({{NoteThat([] { return "before " + Choices(); }),
               [] { ClickVisible(ChoiceGrid()->GetFieldGlyph(0, 1)); },
               [] { ClickVisible(ChoiceGrid()->GetQuickAddControlGlyph()->GetTextEditGlyph()); },
               [] {
                   W32SI_TypeText("  101st Airborne  ");
                   W32SI_TypeKey(VK_RETURN);
               },
               [] {
                   Screenshot("dravik-group-quick-add.png");
                   Note("added " + Choices() + (FrontDialog() ? " dialog" : " no dialog"));
               },
               [] { ClickVisible(ChoiceGrid()->GetQuickAddControlGlyph()->GetPopupButton()); }, NoteThat([] {
                   based = Category()->GetItems()[0].GetId();
                   return "empty " + Choices() + (FrontDialog() ? " dialog" : "");
               })},
              TypeIntoBox(choiceName, "Home Based Squadron Aircraft"),
              {NoteThat([] {
                  return "renamed " + S(Category()->GetItems()[0].GetName()) +
                         (Category()->GetItems()[0].GetId() == based ? " same uid" : " new uid");
              })},
              TypeIntoBox([] { return PageBox(0); }, "Aircraft Category Long"),
              TypeIntoBox([] { return PageBox(1); }, "Aircraft Categories"),
              {NoteThat([] {
                  return "names [" + S(Category()->GetInstanceName()) + "][" +
                         S(Category()->GetPluralName()) + "]";
              })}});
    EXPECT_EXIT(
        RunEditorProgram([] { return ShowCategory(Dravik_NoiseModelId_Tessam); }, steps),
        ::testing::ExitedWithCode(0),
        Literally("before [Based][Transient][Civilian];added [Based][101st Airborne][Transient][Civilian] no "
                  "dialog;empty [Based][101st Airborne][][Transient][Civilian];renamed Home Based Squadron "
                  "Aircraft same uid;names [Aircraft Catego][Aircraft Catego];"));
}

// Only multiple-instance user types other than groups get a box; the box of a type the models do
// not use is not shown, and its state survives the page's save.
TEST(GroupPage, TypesTheModelsDoNotUseKeepTheirStateUnseen) {
    SKIP_UNLESS_FRESH_PROCESS();
    EXPECT_EXIT(
        RunEditorProgram(
            [] {
                KV_Set<KV_UID> types;
                types.Add(Dravik_GetTargetChunkTypeId());
                const Dravik_ViewId id = ShowCategory(Dravik_NoiseModelId_Tessam);
                Category()->SetApplicableChunkTypes(types);
                return id;
            },
            {NoteThat([] {
                 return std::string(Shows("Runways") ? "runways shown" : "runways not shown") +
                        (Shows("Targets") ? ", targets shown" : ", targets not shown") +
                        (HasBox("Targets") ? ", targets kept" : "") + (HasBox("Groups") ? ", groups" : "") +
                        (HasBox("Sites") ? ", sites" : "");
             }),
             [] { ClickVisible(PageBox(2)); }, [] { ReplaceText("Long Name"); }, Commit(), NoteThat([] {
                 const KV_Set<KV_UID> &types = Category()->GetApplicableChunkTypes();
                 return std::string(types.Contains(Dravik_GetTargetChunkTypeId()) ? "targets kept"
                                                                                  : "targets lost") +
                        " " + S(Category()->GetLongName());
             })}),
        ::testing::ExitedWithCode(0),
        Literally("runways shown, targets not shown, targets kept;targets kept Long Name;"));
}
