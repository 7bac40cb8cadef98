// The group page through the editor's main window on the headless display: the quick-add box of its
// choice grid, renaming a choice, the name limits, and the type check boxes, those of types the
// case's models do not use kept unseen through a save.

#include "GridProgramSupport.h"

#include "Dravik_Chunk_Group.h"
#include "Dravik_Chunk_MilitaryOperatingArea.h"
#include "Dravik_Chunk_NavAid.h"
#include "Dravik_Chunk_Runway.h"
#include "Dravik_Chunk_Site.h"
#include "Dravik_Chunk_Target.h"
#include "Dravik_Chunk_Weather.h"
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

} // namespace

// "  101st Airborne  " becomes the choice "101st Airborne" after the selected one; an empty box
// adds a choice with an empty name; neither shows an error. A renamed choice keeps its UID; the
// names stop at 15 characters.
TEST(GroupPage, QuickAddRenameAndNameLimits) {
    RUN_IN_A_FRESH_PROCESS();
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

namespace {

// Where a type's check box is on the page: none, in the "Applies To" column, or in the hidden row.
enum class Place { None, Shown, Hidden };

// One type of the table: where its box must be with the models Tessam alone, whether the group
// applies to it as stored, and whether the user clicks its box.
struct TypeCase {
    const char *Plural;
    KV_UID (*Type)();
    Place Expected;
    bool Stored;
    bool Clicked;
};

const std::vector<TypeCase> &TypeCases() {
    static const std::vector<TypeCase> cases = {
        {"Groups", Dravik_GetGroupChunkTypeId, Place::None, false, false},
        // Single-instance types (the site, the weather) are no type a group applies to.
        {"Case", Dravik_GetSiteChunkTypeId, Place::None, false, false},
        {"Weather", Dravik_GetWeatherChunkTypeId, Place::None, false, false},
        // Runways are of Tessam's; navigational aids of every model.
        {"Runways", Dravik_GetRunwayChunkTypeId, Place::Shown, false, true},
        {"Navigational Aids", Dravik_GetNavAidChunkTypeId, Place::Shown, true, true},
        // Targets are Brisan's only, operating areas Rivvel's only: neither is in use.
        {"Targets", Dravik_GetTargetChunkTypeId, Place::Hidden, true, false},
        {"Military Operations Areas", Dravik_GetMilitaryOperatingAreaChunkTypeId, Place::Hidden, false,
         false},
    };
    return cases;
}

std::vector<KVF_CheckBoxGlyph *> BoxesLabelled(const std::string &plural) {
    std::vector<KVF_CheckBoxGlyph *> boxes;
    for (KVF_CheckBoxGlyph *box : InWorkspace<KVF_CheckBoxGlyph>())
        if (S(box->GetLabel()) == plural)
            boxes.push_back(box);
    return boxes;
}

// A box is seen when it has an area on the screen; the hidden row lays its cells out empty.
bool Seen(const KVF_CheckBoxGlyph *box) {
    return box->GetBoundingBox().width > 0 && box->GetBoundingBox().height > 0;
}

// "Plural place on|off" of every type of the table as the page shows it.
std::string PageBoxes() {
    std::string out;
    for (const TypeCase &c : TypeCases()) {
        const std::vector<KVF_CheckBoxGlyph *> boxes = BoxesLabelled(c.Plural);
        out += "[" + std::string(c.Plural);
        if (boxes.empty())
            out += " none]";
        else if (boxes.size() > 1)
            out += " twice]";
        else
            out += std::string(!Seen(boxes[0])   ? " hidden"
                               : Shows(c.Plural) ? " shown"
                                                 : " seen elsewhere") +
                   (boxes[0]->IsChecked() ? " on]" : " off]");
    }
    return out;
}

// "Plural on|off" of every type that the stored group applies to or not.
std::string StoredTypes() {
    std::string out;
    for (const TypeCase &c : TypeCases())
        out += "[" + std::string(c.Plural) +
               (Category()->GetApplicableChunkTypes().Contains(c.Type()) ? " on]" : " off]");
    return out;
}

std::string ExpectedPage(bool clicked) {
    std::string out;
    for (const TypeCase &c : TypeCases()) {
        const bool on = c.Stored != (clicked && c.Clicked);
        out += "[" + std::string(c.Plural);
        if (c.Expected == Place::None)
            out += " none]";
        else
            out += std::string(c.Expected == Place::Shown ? " shown" : " hidden") + (on ? " on]" : " off]");
    }
    return out;
}

std::string ExpectedStored() {
    std::string out;
    for (const TypeCase &c : TypeCases())
        out += "[" + std::string(c.Plural) + (c.Stored != c.Clicked ? " on]" : " off]");
    return out;
}

} // namespace

// Only multiple-instance user types other than groups get a box, shown when the case's models use
// the type and in the hidden row otherwise. A shown box the user clicks is saved; a hidden one keeps
// its stored state, ticked or not, through the save of the click, the page rebuilt from the saved
// group, and a later save of another field.
TEST(GroupPage, TypeBoxesSaveWhatTheUserTicksAndKeepTheUnseenOnes) {
    RUN_IN_A_FRESH_PROCESS();
    Steps steps = {NoteThat([] { return "built " + PageBoxes(); })};
    for (const TypeCase &c : TypeCases())
        if (c.Clicked)
            steps.push_back([plural = c.Plural] { ClickVisible(BoxesLabelled(plural).at(0)); });
    steps = Then(
        {steps,
         {Do([] {}), NoteThat([] { return "saved " + StoredTypes(); }),
          Do([] { GoTo(Dravik_ViewId(Dravik_GetSiteChunkTypeId(), KV_UID())); }),
          Do([] { GoTo(Dravik_ViewId(Dravik_GetGroupChunkTypeId(), CategoryId())); }),
          NoteThat([] { return "rebuilt " + PageBoxes(); })},
         TypeIntoBox([] { return PageBox(2); }, "Long Name"),
         {NoteThat([] { return "saved again " + StoredTypes() + " " + S(Category()->GetLongName()); })}});
    EXPECT_EXIT(RunEditorProgram(
                    [] {
                        const Dravik_ViewId id = ShowCategory(Dravik_NoiseModelId_Tessam);
                        KV_Set<KV_UID> types;
                        for (const TypeCase &c : TypeCases())
                            if (c.Stored)
                                types.Add(c.Type());
                        Category()->SetApplicableChunkTypes(types);
                        return id;
                    },
                    steps),
                ::testing::ExitedWithCode(0),
                Literally("built " + ExpectedPage(false) + ";saved " + ExpectedStored() + ";rebuilt " +
                          ExpectedPage(true) + ";saved again " + ExpectedStored() + " Long Name;"));
}
