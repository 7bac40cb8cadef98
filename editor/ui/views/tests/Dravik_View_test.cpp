// Edit pages in the editor's test host on the headless display: the page frame and its scroll
// memory, the idle refresh and its end with the page, the form layout of the table creator, the
// group rows with their saving and their "go to" keys, and a user's round trip through a page,
// a rebuild and a stored case. Controls are driven with injected clicks and keys; values are read
// back from the case.

#include "../../../../lib/KVF/tests/KVFControlTestSupport.h"
#include "DravikDialogTestSupport.h"
#include "DravikTestPages.h"
#include "DravikTestSupport.h"
#include "DravikViewTestHost.h"
#include "Dravik_Case.h"
#include "Dravik_ChunkType.h"
#include "Dravik_Chunk_Arc.h"
#include "Dravik_Chunk_Group.h"
#include "Dravik_Chunk_NavAid.h"
#include "Dravik_Chunk_PointOfInterest.h"
#include "Dravik_Chunk_Radial.h"
#include "Dravik_Chunk_Runway.h"
#include "Dravik_Chunk_Site.h"
#include "Dravik_Chunk_StaticPad.h"
#include "Dravik_Chunk_Target.h"
#include "Dravik_Chunk_VTOLPad.h"
#include "Dravik_Chunk_ViewState.h"
#include "Dravik_Chunk_Waypoint.h"
#include "Dravik_Chunk_Weather.h"
#include "Dravik_SelectedControl.h"
#include "Dravik_View.h"
#include "Dravik_View_Group.h"

#include "KVF_BorderGlyph.h"
#include "KVF_ColumnGlyph.h"
#include "KVF_LabelGlyph.h"
#include "KVF_MarginGlyph.h"
#include "KVF_NumericInputGlyph.h"
#include "KVF_RowGlyph.h"
#include "KVF_ScrollBarGlyph.h"
#include "KVF_ScrollingContainerGlyph.h"
#include "KVF_StandardBitmapButtonGlyph.h"
#include "KVF_StringListDropdownGlyph.h"
#include "KVF_TableLayoutGlyph.h"
#include "KVF_TextEditGlyph.h"
#include "KV_Registry.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <typeinfo>
#include <vector>

namespace {
using dravik_test_pages::Controls;
using dravik_test_pages::FormPageTypeId;
using dravik_test_pages::Log;
using dravik_test_pages::Settings;
using dravik_view_test::ViewTestHost;
using Dropdown = KVF_ParameterizedStringListDropdownGlyph<KV_String>;

// Runs edit pages inside a small host program and compares what they show with what the case then
// holds. RunHost fills the global fixture F and the current case, then hands a list of steps to
// the program; a click made in one step is checked in a later one, once the program has handled
// it. Helpers read controls and group rows from the page tree, and settings from the case, as
// short texts such as "Alpha=A2". Controls are fetched anew after a page change, because a rebuild
// replaces them. Locals that steps capture by reference must outlive RunHost.
std::string S(const KV_String &s) {
    return s.GetCharPtr();
}

// A click in the middle of the glyph, long enough after the last one not to make a double click.
void ClickOn(KVF_Glyph *glyph) {
    W32SI_AdvanceVirtualClock(1000);
    dravik_dialog_test::ClickOn(glyph);
}

// Works in screen coordinates, so glyphs that lie in different cells or parents can be compared
// directly.
int32_t RightEdge(const KVF_Glyph *g) {
    const KVF_Rectangle r = g->GlyphToScreen(g->GetBorderRect());
    return r.x + r.width;
}

// A step that runs the check and lets the program go on.
std::function<void()> Then(std::function<void()> check) {
    // A fatal ASSERT inside the check returns from the check alone, so KeepGoing is still called
    // and the remaining steps run.
    return [check] {
        check();
        KeepGoing();
    };
}

// Keys go down in the given order and come up in reverse, so the first one is held around the
// rest. For {VK_SHIFT, VK_END} that is Shift down, End down, End up, Shift up: a selection to the
// end of the text.
void Press(std::initializer_list<UINT> keys) {
    for (UINT key : keys)
        W32SI_PressKey(key, TRUE);
    for (auto key = std::rbegin(keys); key != std::rend(keys); ++key)
        W32SI_PressKey(*key, FALSE);
}

// --- the fixture case ---------------------------------------------------------------------------

struct Fixture {
    KV_UID Targets[3];
    KV_UID Alpha, Zulu, Empty, Other;
    // Item ids in the order the names were given to AddGroup, so AlphaItems[1] is the id of "A2".
    std::vector<KV_UID> AlphaItems, ZuluItems, OtherItems;
};
// Filled by MakeCase at the start of RunHost; steps may read it, but code before the RunHost call
// sees null ids.
Fixture F;

// Makes a group for one chunk type and reports its item ids through itemIds, which is emptied
// first. An empty item list gives a group without items and leaves itemIds empty.
KV_UID AddGroup(const char *name, const KV_UID &appliesTo, std::vector<const char *> items,
                std::vector<KV_UID> &itemIds) {
    const KV_UID id = KV_UID::GenerateUnique();
    auto *group = static_cast<Dravik_Chunk_Group *>(
        Dravik_GetCurrentCase()->AddChunk(Dravik_GetGroupChunkTypeId(), id));
    group->SetInstanceName(name);
    KV_Set<KV_UID> types;
    types.Add(appliesTo);
    group->SetApplicableChunkTypes(types);
    KV_Array<Dravik_GroupItem> array(int32_t(items.size()));
    itemIds.clear();
    for (size_t i = 0; i < items.size(); ++i) {
        array[int32_t(i)].SetName(items[i]);
        // Settings refer to items by id and not by name, so an item needs its own id before a
        // target can be given it.
        array[int32_t(i)].SetId(KV_UID::GenerateUnique());
        itemIds.push_back(array[int32_t(i)].GetId());
    }
    group->SetItems(array);
    return id;
}

// Looks the target up in the current case at each call, so steps hold no pointer across a deletion
// or a reload of the case.
Dravik_Chunk_Target *Target(int i) {
    return Dravik_GetTarget(F.Targets[i], *Dravik_GetCurrentCase());
}

// Three targets; groups "Zulu" and "Alpha" apply to targets, "Empty" applies but has no items,
// "Other" applies to navigational aids. T1 holds a setting for Alpha (A2), a stale one for Zulu
// and one for Other. The host shows T1's form page.
void MakeCase() {
    Dravik_Case &current = *Dravik_GetCurrentCase();
    const char *names[] = {"T1", "T2", "T3"};
    for (int i = 0; i < 3; ++i) {
        F.Targets[i] = KV_UID::GenerateUnique();
        current.AddChunk(Dravik_GetTargetChunkTypeId(), F.Targets[i])->SetInstanceName(names[i]);
    }
    std::vector<KV_UID> none;
    // Zulu is added before Alpha, so a page that lists Alpha first shows the order of names and
    // not the order of creation.
    F.Zulu = AddGroup("Zulu", Dravik_GetTargetChunkTypeId(), {"Z1", "Z2"}, F.ZuluItems);
    F.Alpha = AddGroup("Alpha", Dravik_GetTargetChunkTypeId(), {"A1", "A2", "A3"}, F.AlphaItems);
    F.Empty = AddGroup("Empty", Dravik_GetTargetChunkTypeId(), {}, none);
    F.Other = AddGroup("Other", Dravik_GetNavAidChunkTypeId(), {"O1"}, F.OtherItems);
    KV_Map<KV_UID, KV_UID> settings;
    settings.AddNew(F.Alpha, F.AlphaItems[1]);
    // A fresh id matches no item of Zulu, which makes this setting stale: GroupSettingsOf prints
    // it as "Zulu=?".
    settings.AddNew(F.Zulu, KV_UID::GenerateUnique());
    settings.AddNew(F.Other, F.OtherItems[0]);
    Target(0)->SetGroupSettings(settings);
    // The height that tests expect to find again when an edit has been refused.
    Target(0)->SetHeight(12.5);
    Dravik_GetViewState(current)->SetViewId(Dravik_ViewId(FormPageTypeId(), F.Targets[0]));
}

Dravik_ViewId PageOf(int target) {
    return Dravik_ViewId(FormPageTypeId(), F.Targets[target]);
}

// Set by MakeHostClient, so they can be clicked from within steps but not before the program runs.
// They are used again after page changes.
KVF_StandardTextButtonGlyph *GoToT1 = nullptr, *GoToT2 = nullptr;

KVF_Glyph *MakeHostClient() {
    KVF_Glyph *client = ViewTestHost::Get().MakeClient();
    // PageOf reads the target ids from F, so the case must have been made before the client is.
    GoToT1 = ViewTestHost::Get().AddGoToButton("T1", PageOf(0));
    GoToT2 = ViewTestHost::Get().AddGoToButton("T2", PageOf(1));
    return client;
}

int32_t RunHost(std::vector<std::function<void()>> steps) {
    // Must come first: the host's buttons and its first page both depend on ids that MakeCase
    // generates.
    MakeCase();
    return RunProgramHere(MakeHostClient, std::move(steps));
}

// --- reading the page ---------------------------------------------------------------------------

template <class T> std::vector<T *> InPage() {
    std::vector<T *> found;
    // Without a page tree the result is simply empty, which lets the callers below answer null or
    // an empty text.
    if (KVF_Glyph *tree = ViewTestHost::Get().GetPageTree())
        FindAll(tree, found);
    return found;
}

// Takes the first table found in the page, or null when the page has none.
KVF_TableLayoutGlyph *FormTable() {
    auto tables = InPage<KVF_TableLayoutGlyph>();
    return tables.empty() ? nullptr : tables.front();
}

KVF_ScrollingContainerGlyph *Scroller() {
    auto found = InPage<KVF_ScrollingContainerGlyph>();
    return found.empty() ? nullptr : found.front();
}

// Gives the text as stored, with its mnemonic sign, for example "&Name". An empty cell or one
// holding another kind of glyph gives an empty text.
std::string CellLabel(KVF_TableLayoutGlyph *table, int32_t row) {
    auto *label = dynamic_cast<KVF_StoredLabelGlyph *>(table->GetClient(row, 0));
    return label ? S(label->GetLabelText()) : "";
}

// The texts of column 0 of the rows whose column 1 holds a group row, with the dropdowns' values.
std::string GroupRows() {
    std::string text;
    KVF_TableLayoutGlyph *table = FormTable();
    // A page without a form table skips the loop and yields an empty text, the same answer as a
    // form without group rows.
    for (int32_t row = 0; table && row < table->GetNumRows(); ++row) {
        KVF_Glyph *cell = table->GetClient(row, 1);
        std::vector<Dropdown *> dropdowns;
        if (cell)
            FindAll(cell, dropdowns);
        // A dropdown in column 1 is what marks a group row. With rows for Alpha and Zulu the text
        // becomes "Alpha=A2 Zulu=Z1", in table order.
        if (!dropdowns.empty())
            text +=
                (text.empty() ? "" : " ") + CellLabel(table, row) + "=" + S(dropdowns.front()->GetValue());
    }
    return text;
}

// Counts dropdowns in page order, so in the fixture's form 0 is Alpha and 1 is Zulu. An index past
// the last one gives null.
Dropdown *GroupDropdown(int index) {
    auto found = InPage<Dropdown>();
    return index < int(found.size()) ? found[size_t(index)] : nullptr;
}

// A click on the gap between a group row's dropdown and its button.
void ClickGroupRowGap(int index) {
    Dropdown *dropdown = GroupDropdown(index);
    KVF_Glyph *row = dropdown->GetParent();
    // The glyph right after the dropdown is the gap. Its middle gives the x and the row's middle
    // gives the y, so the click hits neither control. The tests rely on this click to bring the
    // focus into the row before they send keys.
    KVF_Glyph *glue = row->GetNextChild(dropdown);
    const KVF_Rectangle gap = glue->GlyphToScreen(glue->GetBorderRect());
    const KVF_Rectangle r = row->GlyphToScreen(row->GetBorderRect());
    W32SI_AdvanceVirtualClock(1000);
    W32SI_Click(gap.x + gap.width / 2, r.y + r.height / 2, VK_LBUTTON);
    KeepGoing();
}

// Opens the focused dropdown's list with the space bar, moves in it and takes the choice.
void ChooseInDropdown(UINT arrow) {
    // The arrow moves from the value now shown: starting at A2, VK_DOWN takes A3 and VK_UP takes
    // A1. The row must have the focus already, as after ClickGroupRowGap.
    W32SI_TypeKey(VK_SPACE);
    W32SI_TypeKey(arrow);
    W32SI_TypeKey(VK_RETURN);
    KeepGoing();
}

// Writes the stored settings of a target as text, read from the case and not from the page. The
// fixture gives "Alpha=A2 Zulu=? Other=O1 (3)"; the number counts the whole map, so an entry for a
// group not listed here would still show.
std::string GroupSettingsOf(int target) {
    std::string text;
    const KV_Map<KV_UID, KV_UID> &settings = Target(target)->GetGroupSettings();
    const struct {
        const char *Name;
        KV_UID Id;
    } groups[] = {{"Alpha", F.Alpha}, {"Zulu", F.Zulu}, {"Other", F.Other}};
    for (const auto &g : groups) {
        KV_UID item;
        // A group without a setting is left out of the text, which differs from a stale setting,
        // shown with a question mark.
        if (!settings.GetValue(g.Id, item))
            continue;
        Dravik_Chunk_Group *group = Dravik_GetGroup(g.Id, *Dravik_GetCurrentCase());
        // Stays "?" when the group is gone or has no item with the stored id.
        std::string name = "?";
        for (int32_t i = 0; group && i < group->GetItems().GetLength(); ++i)
            if (group->GetItems()[i].GetId() == item)
                name = S(group->GetItems()[i].GetName());
        text += (text.empty() ? "" : " ") + std::string(g.Name) + "=" + name;
    }
    return text + " (" + std::to_string(settings.GetNumElements()) + ")";
}

// The view id kept in the case's view state. The page the host has built is a separate thing, so
// several tests check both.
Dravik_ViewId ShownViewId() {
    return Dravik_GetViewState(*Dravik_GetCurrentCase())->GetViewId();
}

// --- the page frame -----------------------------------------------------------------------------

TEST(ViewPage, FramesItsControlsInABorderAroundAScrolledMarginedColumn) {
    RUN_IN_A_FRESH_PROCESS();
    RunHost({Then([] {
        // The casts walk the frame from the outside in: border, scroller, margin, column. Each
        // layer is asserted before it is used, because the next one is reached through it.
        auto *border = dynamic_cast<KVF_BorderGlyph *>(ViewTestHost::Get().GetPageTree());
        ASSERT_NE(border, nullptr);
        EXPECT_EQ(border->GetBorderType(), KVF_Canvas::Border_Sunken);
        // Ties the look of the border to the size metrics: the sunken border must be exactly as
        // thick as the Space2 metric.
        EXPECT_EQ(KVF_Canvas::GetBorderThickness(border->GetBorderType()),
                  KVF_GetSizeMetric(KVF_SizeMetric_Space2));
        EXPECT_TRUE(border->GetLabel().IsEmpty());
        auto *scroller = dynamic_cast<KVF_ScrollingContainerGlyph *>(border->GetClient());
        ASSERT_NE(scroller, nullptr);
        EXPECT_EQ(scroller->GetVerticalScrollBarVisibility(), ScrollBarVisibility_AsNeeded);
        EXPECT_EQ(scroller->GetHorizontalScrollBarVisibility(), ScrollBarVisibility_AsNeeded);
        EXPECT_EQ(scroller->GetBorderType(), KVF_Canvas::Border_None);
        // This test asks for no extra rows, so the form fits and a bar that appears as needed
        // stays away.
        EXPECT_FALSE(scroller->VerticalScrollBarVisible());
        auto *margin = dynamic_cast<KVF_MarginGlyph *>(scroller->GetContainee());
        ASSERT_NE(margin, nullptr);
        auto *column = dynamic_cast<KVF_ColumnGlyph *>(margin->GetFirstChild());
        ASSERT_NE(column, nullptr);
        EXPECT_EQ(column->GetInterglyphMargin(), KVF_GetSizeMetric(KVF_SizeMetric_Space8).y);
        // The difference of the two origins on the screen is the inset, whatever the place of the
        // page in the window.
        const KVF_Point inset =
            column->GlyphToScreen(KVF_Point(0, 0)) - margin->GlyphToScreen(KVF_Point(0, 0));
        EXPECT_EQ(inset.x, KVF_GetSizeMetric(KVF_SizeMetric_Space16).x);
        EXPECT_EQ(inset.y, KVF_GetSizeMetric(KVF_SizeMetric_Space16).y);
    })});
}

TEST(ViewPage, KeepsItsScrollOffsetWhenRebuiltInPlaceButNotAfterAnotherPage) {
    RUN_IN_A_FRESH_PROCESS();
    // Has to be set before RunHost, since the page reads it while it is being built. The added
    // rows make the form taller than the host's area, so there is something to scroll.
    Settings().ExtraRows = 60;
    KVF_Point scrolled(0, 0);
    RunHost({Then([] {
                 ASSERT_NE(Scroller(), nullptr);
                 EXPECT_TRUE(Scroller()->VerticalScrollBarVisible());
                 EXPECT_EQ(Scroller()->GetAmountScrolled().y, 0);
                 const KVF_Rectangle r = Scroller()->GlyphToScreen(Scroller()->GetBorderRect());
                 // Leaves the pointer over the middle of the scroller for the wheel turns of the
                 // next step.
                 W32SI_MovePointer(r.x + r.width / 2, r.y + r.height / 2);
             }),
             [] {
                 W32SI_TurnWheel(-120);
                 W32SI_TurnWheel(-120);
                 KeepGoing();
             },
             Then([&scrolled] {
                 // Kept in a local of the test, because the scroller it came from does not survive
                 // the rebuild that follows.
                 scrolled = Scroller()->GetAmountScrolled();
                 EXPECT_GT(scrolled.y, 0) << "the wheel scrolls the page";
                 // A change of the page's own chunk made elsewhere rebuilds it at the next idle pass.
                 Target(0)->SetLongName("changed elsewhere");
             }),
             Then([&scrolled] {
                 // One build for the first showing and one for the rebuild. A third would mean
                 // that the page was built again without a change to cause it.
                 EXPECT_EQ(ViewTestHost::Get().GetNumBuilds(), 2);
                 // The new scroller must stand exactly where the old one stood, while the text
                 // below shows that the controls were loaded afresh.
                 EXPECT_EQ(Scroller()->GetAmountScrolled().y, scrolled.y);
                 EXPECT_EQ(S(Controls().PairFirst->GetText()), "changed elsewhere");
             }),
             [] { ClickOn(GoToT1); }, Then([] {
                 EXPECT_TRUE(ShownViewId() == PageOf(0)) << "the T1 button leaves T1 where it is";
                 // Going to T2 and back makes the next T1 page a new showing and not a rebuild in
                 // place, so the remembered offset must not be applied.
                 Dravik_GoToView(PageOf(1));
             }),
             Then([] {
                 EXPECT_TRUE(ViewTestHost::Get().GetPage()->GetViewId() == PageOf(1));
                 Dravik_GoToView(PageOf(0));
             }),
             Then([] {
                 EXPECT_TRUE(ViewTestHost::Get().GetPage()->GetViewId() == PageOf(0));
                 EXPECT_EQ(Scroller()->GetAmountScrolled().y, 0)
                     << "back from another page starts at the top";
             })});
}

TEST(ViewPage, RunsItsIdleRefreshUntilItIsDeleted) {
    RUN_IN_A_FRESH_PROCESS();
    int afterDeletion = -1;
    RunHost({Then([] { EXPECT_GE(dravik_test_pages::IdleCalls(), 1); }), Then([] {
                 const int before = dravik_test_pages::IdleCalls();
                 EXPECT_GT(before, 0);
                 // The form type with a null instance yields the blank page, so this move makes
                 // the host drop the form page and its refresh.
                 Dravik_GoToView(Dravik_ViewId(FormPageTypeId(), KV_UID()));
             }),
             Then([&afterDeletion] {
                 EXPECT_NE(dynamic_cast<Dravik_View_DefaultBlank *>(ViewTestHost::Get().GetPage()), nullptr);
                 // The count is taken once the blank page is up. The two empty steps that follow
                 // leave room for a refresh still queued to run, and any such call would make the
                 // final count differ.
                 afterDeletion = dravik_test_pages::IdleCalls();
             }),
             Then([] {}), Then([] {}),
             Then([&afterDeletion] { EXPECT_EQ(dravik_test_pages::IdleCalls(), afterDeletion); })});
}

// The page's chunk deleted while the page is shown: a save writes nothing and touches no control
// of the chunk, and the host then shows the blank page (the watched checksum became null).
TEST(ViewPage, WhoseChunkIsDeletedSavesNothingAndGivesWayToTheBlankPage) {
    RUN_IN_A_FRESH_PROCESS();
    RunHost({Then([] {
                 // Emptied so that the log compared below holds nothing but the save made in this
                 // step.
                 Log().clear();
                 Dravik_GetCurrentCase()->DeleteChunk(F.Targets[0]);
                 EXPECT_EQ(ViewTestHost::Get().GetPage()->ComputeWatchedDataChecksum(), KV_UID());
                 // Called on the page directly, in the same step as the deletion, before the host
                 // has had an idle pass in which to replace the page.
                 ViewTestHost::Get().GetPage()->PublicSaveControls();
                 EXPECT_EQ(Log(), std::vector<std::string>{"save -1"})
                     << "the page found no chunk to save into";
             }),
             Then([] {
                 EXPECT_NE(dynamic_cast<Dravik_View_DefaultBlank *>(ViewTestHost::Get().GetPage()), nullptr);
                 // The blank page keeps the id that was asked for, so the view state still names
                 // T1.
                 EXPECT_TRUE(ViewTestHost::Get().GetPage()->GetViewId() == PageOf(0));
             })});
}

namespace {

// The first edit pages, each built as the text pane builds it, on the key of a chunk that is gone.
struct MissingChunkPage {
    const char *Page;
    // A function and not an id, so the type ids are fetched when the test runs and not while the
    // globals are being initialised.
    KV_UID (*Type)();
};

const MissingChunkPage MissingChunkPages[] = {
    {"site", Dravik_GetSiteChunkTypeId},
    {"weather", Dravik_GetWeatherChunkTypeId},
    {"group", Dravik_GetGroupChunkTypeId},
    {"runway", Dravik_GetRunwayChunkTypeId},
    {"point of interest", Dravik_GetPointOfInterestChunkTypeId},
    {"navigational aid", Dravik_GetNavAidChunkTypeId},
    {"target", Dravik_GetTargetChunkTypeId},
    {"waypoint", Dravik_GetWaypointChunkTypeId},
    {"radial", Dravik_GetRadialChunkTypeId},
    {"arc", Dravik_GetArcChunkTypeId},
    {"static pad", Dravik_GetStaticPadChunkTypeId},
    {"VTOL pad", Dravik_GetVTOLPadChunkTypeId},
};

// The key of a chunk of the type that the case no longer holds: for a multiple-instance type a
// chunk added and deleted again, for a single-instance type (whose own chunk stays under its type)
// an instance key that names nothing.
KV_UID GoneChunkKey(const KV_UID &type) {
    Dravik_Case &current = *Dravik_GetCurrentCase();
    const KV_UID key = KV_UID::GenerateUnique();
    // Adding a second chunk of a single-instance type is avoided here; for such a type the fresh
    // key alone already names no chunk.
    if (Dravik_ChunkType::GetTypeFromId(type)->IsMultipleInstance()) {
        current.AddChunk(type, key);
        current.DeleteChunk(key);
    }
    return key;
}

// The page's controls, without the frame's scroll bars and their buttons.
std::vector<std::string> PageControls(KVF_Glyph *tree) {
    std::vector<KVF_ControlGlyph *> controls;
    FindAll(tree, controls);
    std::vector<KVF_ScrollBarGlyph *> bars;
    FindAll(tree, bars);
    std::vector<std::string> kinds;
    for (KVF_ControlGlyph *control : controls) {
        bool ofBar = false;
        // A control is left out when it is a scroll bar itself or a part of one, such as a bar's
        // button.
        for (KVF_ScrollBarGlyph *bar : bars)
            ofBar = ofBar || control == bar || control->IsComponentOf(bar);
        if (!ofBar)
            kinds.push_back(typeid(*control).name());
    }
    return kinds;
}

// Plain pointers that the test owns: no host knows these pages, so the last step has to delete
// both the page and its tree. Tree may be null.
struct BuiltPage {
    const char *Name;
    Dravik_View *Page;
    KVF_Glyph *Tree;
};

} // namespace

// A page whose chunk was missing when it was built has no controls; its idle refreshes, whether
// run by the action queue or called, and its save change nothing in the case and fail no
// assertion (they throw in this program).
TEST(ViewPage, BuiltOnAChunkThatIsGoneHasNoControlsAndItsRefreshAndSaveDoNothing) {
    RUN_IN_A_FRESH_PROCESS();
    // Static, so the steps can share them without captures. The pages have to live across several
    // steps for their queued refreshes to run.
    static std::vector<BuiltPage> built;
    static KV_UID before;
    built.clear();
    RunHost({Then([] {
                 for (const MissingChunkPage &p : MissingChunkPages) {
                     const Dravik_ViewId id(p.Type(), GoneChunkKey(p.Type()));
                     const Dravik_ViewType *type = Dravik_ViewType::GetViewTypeFromId(p.Type());
                     ASSERT_NE(type, nullptr) << p.Page;
                     // Tree starts as null, so it stays null if building the controls throws, and
                     // the later delete then does nothing.
                     BuiltPage page{p.Page, type->CreateView(id), nullptr};
                     EXPECT_NO_THROW(page.Tree = page.Page->CreateViewLoadControls()) << p.Page;
                     // Stored even after a failed expectation, so that the last step still deletes
                     // the page.
                     built.push_back(page);
                     if (page.Tree) {
                         EXPECT_EQ(PageControls(page.Tree), std::vector<std::string>()) << p.Page;
                     }
                 }
                 // Taken after the loop, because GoneChunkKey itself adds and deletes chunks. From
                 // here on, a differing checksum means that a page wrote something.
                 before = Dravik_GetCurrentCase()->GetFullChecksum();
             }),
             // Idle passes run every page's queued refresh between the steps.
             Then([] {}), Then([] {
                 // The refresh and the save are now called by hand as well, so the outcome does
                 // not depend on whether an idle pass came in time.
                 for (const BuiltPage &page : built) {
                     EXPECT_NO_THROW(page.Page->UpdateDynamicViewState()) << page.Name;
                     EXPECT_NO_THROW(page.Page->PublicSaveControls()) << page.Name;
                     EXPECT_EQ(page.Page->ComputeWatchedDataChecksum(), KV_UID()) << page.Name;
                 }
                 EXPECT_EQ(Dravik_GetCurrentCase()->GetFullChecksum(), before)
                     << "a page wrote into the case";
             }),
             Then([] {
                 // Each page goes while its tree still exists, as the text pane deletes it.
                 for (const BuiltPage &page : built) {
                     delete page.Page;
                     delete page.Tree;
                 }
                 built.clear();
             })});
}

// --- the form layout ----------------------------------------------------------------------------

TEST(TableCreator, LaysOutLabelsControlsAndSections) {
    RUN_IN_A_FRESH_PROCESS();
    RunHost({Then([] {
        KVF_TableLayoutGlyph *table = FormTable();
        ASSERT_NE(table, nullptr);
        const int32_t space4 = KVF_GetSizeMetric(KVF_SizeMetric_Space4).y;
        const int32_t space16 = KVF_GetSizeMetric(KVF_SizeMetric_Space16).y;
        // Row 0: the first section label; rows 1-3: name, pair, height; row 4: the second section.
        const KVF_TableLayoutGlyph::FormatInfoStruct first = table->ComputeFormatInfo(0, 1);
        // A section label normally gets the larger Space16 above it, as row 4 shows; at the top of
        // the form it gets Space4, like the space below it.
        EXPECT_EQ(first.TopMargin, space4) << "no extra space above the first row";
        EXPECT_EQ(first.BottomMargin, space4);
        const KVF_TableLayoutGlyph::FormatInfoStruct second = table->ComputeFormatInfo(4, 1);
        EXPECT_EQ(second.TopMargin, space16);
        EXPECT_EQ(second.BottomMargin, space4);
        auto *heading = dynamic_cast<KVF_StoredAttributeLabelGlyph *>(table->GetClient(4, 1));
        ASSERT_NE(heading, nullptr);
        EXPECT_EQ(S(heading->GetLabelText()), "Groups");
        EXPECT_TRUE(heading->Cust_GetLabelFont() == KVF_GetFontMetric(KVF_FontMetric_SectionLabel));
        EXPECT_FALSE(heading->Cust_IsHorizontallyStretchable());
        auto *small =
            dynamic_cast<KVF_StoredAttributeLabelGlyph *>(Dravik_CreateSmallSectionLabelGlyph("Small"));
        ASSERT_NE(small, nullptr);
        EXPECT_TRUE(small->Cust_GetLabelFont() == KVF_GetFontMetric(KVF_FontMetric_SmallSectionLabel));
        // This label was made outside any tree, so the test has to delete it itself.
        delete small;

        // The cell, not the label glyph, carries the alignment and the gap to the control.
        const KVF_TableLayoutGlyph::FormatInfoStruct label = table->ComputeFormatInfo(1, 0);
        EXPECT_EQ(label.HorizontalJustification, KVF_Rectangle::HorizontalJustification_Right);
        EXPECT_EQ(label.RightMargin, KVF_GetSizeMetric(KVF_SizeMetric_Space24).x);
        // Right-aligned: the labels of different lengths end at one place.
        const KVF_Glyph *name = table->GetClient(1, 0), *height = table->GetClient(3, 0);
        EXPECT_EQ(CellLabel(table, 1), "&Name");
        EXPECT_EQ(RightEdge(name), RightEdge(height));
        // Measures the gap on the screen as well, between the end of the label and the start of
        // the edit box. It may be wider than the margin but not narrower.
        EXPECT_GE(Controls().Name->GlyphToScreen(KVF_Point(0, 0)).x - RightEdge(name),
                  KVF_GetSizeMetric(KVF_SizeMetric_Space24).x);

        // "Add" with a trailing text: the control, then two blanks and the text, in one envelope.
        auto *envelope = dynamic_cast<Dravik_SelectedControl_Envelope *>(table->GetClient(3, 1));
        ASSERT_NE(envelope, nullptr);
        // The envelope's id comes from the row's label text, so a control can be named again after
        // the page has been rebuilt.
        EXPECT_EQ(envelope->GetId(), CreateEnvelopeIdFromControlLabelText("&Height"));
        auto *row = dynamic_cast<KVF_RowGlyph *>(envelope->GetClient());
        ASSERT_NE(row, nullptr);
        // The row holds the very control the page made, not a copy, so a pointer kept by the page
        // stays usable.
        EXPECT_EQ(row->GetFirstChild(), Controls().Height);
        auto *unit = dynamic_cast<KVF_InlineStoredLabelGlyph *>(row->GetNextChild(row->GetFirstChild()));
        ASSERT_NE(unit, nullptr);
        EXPECT_EQ(S(unit->GetLabelText()), "  m");

        // The hidden row takes no room and keeps its control.
        EXPECT_TRUE(table->GetIsRowHidden(Controls().HiddenRow));
        EXPECT_TRUE(Controls().Hidden->HasZeroExtent());
        EXPECT_EQ(S(Controls().Hidden->GetText()), "hidden");
    })});
}

TEST(TableCreator, NamesCompoundRowEnvelopesByRowAndInRowLabels) {
    RUN_IN_A_FRESH_PROCESS();
    RunHost({Then([] {
        auto *column = new KVF_ColumnGlyph(KVF_ColumnGlyph::ColumnJustify_Left);
        {
            // The inner block ends both creators before the column is searched, so the checks
            // below see finished rows.
            Dravik_TableCreator creator(column);
            creator.AddLabel("Elevation");
            creator.AddControl_Start();
            creator.AddControl_AddControl(new KVF_TextEditGlyph(KVF_TextEditGlyph::LineMode_SingleLine));
            // A text inside the row is not just shown: it also becomes part of the ids of the
            // controls added after it.
            creator.AddControl_AddLabel(" above mean sea level");
            creator.AddControl_AddSpace();
            creator.AddControl_AddControl(new KVF_TextEditGlyph(KVF_TextEditGlyph::LineMode_SingleLine));
            creator.AddControl_End();
            creator.AddLabel_TopJustified("Depth");
            // "Depth" is in row 1, since "Elevation" filled row 0.
            EXPECT_EQ(creator.GetCurrentLayoutTable()->ComputeFormatInfo(1, 0).VerticalJustification,
                      KVF_Rectangle::VerticalJustification_Top);
            creator.AddControl_Start();
            creator.AddControl_AddControl(new KVF_TextEditGlyph(KVF_TextEditGlyph::LineMode_SingleLine));
            creator.AddControl_End();
            // The index already points at the next free row: rows 0 and 1 are filled, so it reads
            // 2.
            EXPECT_EQ(creator.GetCurrentRowIndex(), 2);
            // A form inside the form: a new row of the outer table, in its label column.
            KVF_TableLayoutGlyph *outer = creator.GetCurrentLayoutTable();
            // Building the inner creator on a table is enough to add the row: the outer table
            // grows from two rows to three, and the inner table sits in column 0 of the new one.
            Dravik_TableCreator inner(outer);
            EXPECT_EQ(outer->GetNumRows(), 3);
            EXPECT_EQ(outer->GetClient(2, 0), inner.GetCurrentLayoutTable());
            inner.Add("Width", new KVF_TextEditGlyph(KVF_TextEditGlyph::LineMode_SingleLine));
        }
        std::vector<Dravik_SelectedControl_Envelope *> envelopes;
        FindAll(column, envelopes);
        // Two envelopes come from the Elevation row, one from Depth and one from the inner form's
        // Width. Labels and spaces inside a row get none.
        ASSERT_EQ(envelopes.size(), 4u);
        // The first control comes before the in-row label, so its id is made from the row label
        // alone.
        EXPECT_EQ(envelopes[0]->GetId(), CreateEnvelopeIdFromControlLabelText("Elevation"));
        EXPECT_EQ(envelopes[1]->GetId(),
                  CreateEnvelopeIdFromControlLabelText("Elevation above mean sea level"));
        // The in-row text carries over to the next compound row: the Depth control gets it in its
        // id although its own row has no such label. The inner form's Width does not get it.
        EXPECT_EQ(envelopes[2]->GetId(), CreateEnvelopeIdFromControlLabelText("Depth above mean sea level"));
        EXPECT_EQ(envelopes[3]->GetId(), CreateEnvelopeIdFromControlLabelText("Width"));
        delete column;
    })});
}

TEST(TableCreator, ReportsMisuseThroughAssertions) {
    RUN_IN_A_FRESH_PROCESS();
    // Each case pairs a wrong call order with the text of the condition that must be reported: a
    // space needs a row above it, a compound row cannot be opened while another is open, and an
    // end needs an open row.
    const struct {
        const char *Condition;
        std::function<void(Dravik_TableCreator &)> Misuse;
    } cases[] = {
        {"RowIndex > 0", [](Dravik_TableCreator &c) { c.AddSpace_SingleLine(); }},
        {"WorkRow == nullptr",
         [](Dravik_TableCreator &c) {
             c.AddControl_Start();
             c.AddControl_Start();
             c.AddControl_End();
         }},
        {"WorkRow", [](Dravik_TableCreator &c) { c.AddControl_End(); }},
    };
    RunHost({Then([&cases] {
        for (const auto &c : cases) {
            // A fresh column and creator for each case, so the state left by one misuse cannot
            // cause the report of the next.
            auto *column = new KVF_ColumnGlyph(KVF_ColumnGlyph::ColumnJustify_Left);
            const std::string reported = ReportedAssertions([&] {
                // The creator lives inside the collecting call, so an assertion raised while it is
                // destroyed is collected too.
                Dravik_TableCreator creator(column);
                c.Misuse(creator);
            });
            EXPECT_NE(reported.find(c.Condition), std::string::npos) << c.Condition << ": " << reported;
            EXPECT_NE(reported.find("Dravik_View"), std::string::npos) << reported;
            delete column;
        }
    })});
}

// --- group rows ---------------------------------------------------------------------------------

TEST(GroupControls, ShowApplicableGroupsWithItemsInNameOrderAndSaveWhatTheyShow) {
    RUN_IN_A_FRESH_PROCESS();
    RunHost({Then([] {
        // Alpha shows its stored item. Zulu's setting names no item of the group, so its dropdown
        // falls back to the first one, Z1.
        EXPECT_EQ(GroupRows(), "Alpha=A2 Zulu=Z1") << "no row for the empty group or the other type's";
        std::vector<KVF_StandardBitmapButtonGlyph *> buttons = InPage<KVF_StandardBitmapButtonGlyph>();
        std::vector<std::string> tooltips;
        // Bitmap buttons without a tooltip are passed over, so the count below is that of the "go
        // to" buttons.
        for (KVF_StandardBitmapButtonGlyph *b : buttons)
            if (!S(b->GetTooltipMessageText()).empty())
                tooltips.push_back(S(b->GetTooltipMessageText()));
        ASSERT_EQ(tooltips.size(), 2u);
        EXPECT_EQ(tooltips[0], "Go To Group \"Alpha\"  (Ctrl+G)");
        // Showing the page has changed nothing yet: the stale and the foreign setting are both
        // still in the case.
        EXPECT_EQ(GroupSettingsOf(0), "Alpha=A2 Zulu=? Other=O1 (3)");
        Log().clear();
        ViewTestHost::Get().SavePage();
        // The save replaces the whole map with what the rows show, so the count falls from 3 to 2.
        EXPECT_EQ(GroupSettingsOf(0), "Alpha=A2 Zulu=Z1 (2)")
            << "the stale setting becomes the first item, Other's goes";
        // The logged number is the count of settings the page's own save saw. It is 3 and not 2,
        // which proves that the group rows had not written yet.
        EXPECT_EQ(Log(), std::vector<std::string>{"save 3"}) << "the page's own save comes first";
        // A group deleted while the page is shown: its row is skipped, the others are saved.
        Dravik_GetCurrentCase()->DeleteChunk(F.Zulu);
        ViewTestHost::Get().SavePage();
        EXPECT_EQ(GroupSettingsOf(0), "Alpha=A2 (1)");
    })});
}

TEST(GroupControls, APageWithoutGroupRowsLeavesTheSettingsAlone) {
    RUN_IN_A_FRESH_PROCESS();
    RunHost({Then([] {
                 // Groups that apply to targets no longer do, and T2 holds a setting of one.
                 KV_Set<KV_UID> navAids;
                 navAids.Add(Dravik_GetNavAidChunkTypeId());
                 // With both groups moved to navigational aids and Empty having no items, no group
                 // is left that could give a target page a row.
                 Dravik_GetGroup(F.Alpha, *Dravik_GetCurrentCase())->SetApplicableChunkTypes(navAids);
                 Dravik_GetGroup(F.Zulu, *Dravik_GetCurrentCase())->SetApplicableChunkTypes(navAids);
                 KV_Map<KV_UID, KV_UID> settings;
                 settings.AddNew(F.Alpha, F.AlphaItems[2]);
                 Target(1)->SetGroupSettings(settings);
                 Dravik_GoToView(PageOf(1));
             }),
             Then([] {
                 EXPECT_EQ(GroupRows(), "");
                 ViewTestHost::Get().SavePage();
                 // Without group rows the map is not rewritten, so even a setting for a group that
                 // no longer applies stays. On a page with rows such a setting is dropped, as with
                 // Other on T1.
                 EXPECT_EQ(GroupSettingsOf(1), "Alpha=A3 (1)");
             })});
}

TEST(GroupControls, SaveAfterThePagesOwnControls) {
    RUN_IN_A_FRESH_PROCESS();
    // The fixture has Alpha at A2, so one step down gives A3. The click and the choice are
    // separate steps, so the focus has moved before the keys arrive.
    RunHost({[] { ClickGroupRowGap(0); }, [] { ChooseInDropdown(VK_DOWN); }, Then([] {
                 EXPECT_EQ(S(GroupDropdown(0)->GetValue()), "A3");
                 Log().clear();
                 Target(0)->SetNotes("marker");
                 // The page's own save runs first: it still sees the settings as they were.
                 ViewTestHost::Get().SavePage();
                 // Both rows are written, not just the changed one: Zulu gets the first item its
                 // dropdown shows, and Other's setting goes.
                 EXPECT_EQ(GroupSettingsOf(0), "Alpha=A3 Zulu=Z1 (2)");
             })});
}

// Ctrl+G and Ctrl+Shift+G in a group row open the group's page; Ctrl+Alt+G does not.
TEST(GroupControls, CtrlGInTheRowGoesToTheGroup) {
    RUN_IN_A_FRESH_PROCESS();
    const struct {
        const char *Keys;
        std::vector<UINT> Modifiers;
        bool Goes;
    } cases[] = {{"Ctrl+Shift+G", {VK_CONTROL, VK_SHIFT}, true},
                 {"Ctrl+G", {VK_CONTROL}, true},
                 {"Ctrl+Alt+G", {VK_CONTROL, VK_MENU}, false}};
    std::vector<std::function<void()>> steps;
    // Steps keep references into the cases array, which is safe to do because the array lives
    // until RunHost has returned.
    for (const auto &c : cases) {
        // An empty step lets the host show T1 again after the previous case sent it back there.
        steps.push_back(Then([] {}));
        // The second row is used, so a key handler that opened the first group whatever the row
        // would be noticed.
        steps.push_back([] { ClickGroupRowGap(1); });
        steps.push_back([&c] {
            for (UINT m : c.Modifiers)
                W32SI_PressKey(m, TRUE);
            W32SI_TypeKey('G');
            for (auto m = c.Modifiers.rbegin(); m != c.Modifiers.rend(); ++m)
                W32SI_PressKey(*m, FALSE);
            KeepGoing();
        });
        steps.push_back(Then([&c] {
            // When the keys must not act, the page expected is the one the case started from, T1.
            const Dravik_ViewId expected =
                c.Goes ? Dravik_ViewId(Dravik_GetGroupChunkTypeId(), F.Zulu) : PageOf(0);
            EXPECT_TRUE(ShownViewId() == expected)
                << c.Keys << " shows " << S(ShownViewId().GetInstanceId().GetTextRepresentation());
            EXPECT_TRUE(ViewTestHost::Get().GetPage()->GetViewId() == expected) << c.Keys;
            // Puts the host back on T1, because the next case starts with a click in a group row
            // of that page.
            Dravik_GoToView(PageOf(0));
        }));
    }
    RunHost(steps);
}

TEST(GroupControls, TheGoToButtonOpensTheGroupsPage) {
    RUN_IN_A_FRESH_PROCESS();
    RunHost({[] {
                 std::vector<KVF_StandardBitmapButtonGlyph *> buttons =
                     InPage<KVF_StandardBitmapButtonGlyph>();
                 KVF_StandardBitmapButtonGlyph *alpha = nullptr;
                 // The button is found by the group's name in quotes, as in "Go To Group "Alpha"",
                 // so its position on the page does not matter.
                 for (KVF_StandardBitmapButtonGlyph *b : buttons)
                     if (S(b->GetTooltipMessageText()).find("\"Alpha\"") != std::string::npos)
                         alpha = b;
                 ASSERT_NE(alpha, nullptr);
                 ClickOn(alpha);
             },
             Then([] {
                 // The click must change the view id in the case, and the host must then have
                 // built the page that belongs to it.
                 EXPECT_TRUE(ShownViewId() == Dravik_ViewId(Dravik_GetGroupChunkTypeId(), F.Alpha));
                 EXPECT_NE(dynamic_cast<Dravik_View_Group *>(ViewTestHost::Get().GetPage()), nullptr)
                     << "the group's own page";
             })});
}

// --- a user's round trip ------------------------------------------------------------------------

TEST(ViewScenario, ValuesAndGroupChoiceSurviveLeavingRebuildingAndStoringTheCase) {
    RUN_IN_A_FRESH_PROCESS();
    // An id and not a pointer, because the control that had the focus is replaced by each rebuild.
    Dravik_SelectedControlId focused;
    KV_RegistryFolder stored;
    RunHost({[] { ClickGroupRowGap(0); }, [] { ChooseInDropdown(VK_UP); }, [] { ClickOn(Controls().Height); },
             [] {
                 // Home and then Shift+End select the whole text, so the typed number replaces
                 // 12.5 and is not added to it.
                 Press({VK_HOME});
                 Press({VK_SHIFT, VK_END});
                 W32SI_TypeText("321.25");
                 KeepGoing();
             },
             [] { ClickOn(Controls().Name); }, Then([] {
                 EXPECT_EQ(Target(0)->GetHeight(), 321.25) << "committed once the focus left the box";
                 // Up from A2 gives A1. Zulu's first item is in the case as well, so the group
                 // rows have been saved by now.
                 EXPECT_EQ(GroupSettingsOf(0), "Alpha=A1 Zulu=Z1 (2)");
             }),
             [] { ClickOn(GoToT2); },
             Then([] { EXPECT_TRUE(ViewTestHost::Get().GetPage()->GetViewId() == PageOf(1)); }),
             [] { ClickOn(GoToT1); }, Then([] {
                 EXPECT_TRUE(ViewTestHost::Get().GetPage()->GetViewId() == PageOf(0));
                 // This is a new page, so the value can only have come from the case.
                 EXPECT_EQ(Controls().Height->GetValue(), 321.25);
                 EXPECT_EQ(GroupRows(), "Alpha=A1 Zulu=Z1");
             }),
             [] { ClickOn(Controls().Height); }, Then([&focused] {
                 focused = Dravik_GetCurrentlySelectedControlId();
                 ViewTestHost::Get().RebuildPage();
                 EXPECT_EQ(Controls().Height->GetValue(), 321.25);
                 EXPECT_EQ(GroupRows(), "Alpha=A1 Zulu=Z1");
             }),
             Then([&stored, &focused] {
                 // Brings the case up to date with the controls before it is stored.
                 ViewTestHost::Get().SavePage();
                 StoreCase(*Dravik_GetCurrentCase(), stored);
                 // The current case changed, then the stored one read back into it.
                 Dravik_Case reread;
                 LoadCase(stored, reread);
                 // Height and settings are wiped in the current case, so the values seen later can
                 // only come from the stored copy and not from what was left in memory.
                 Target(0)->SetHeight(0);
                 Target(0)->SetGroupSettings(KV_Map<KV_UID, KV_UID>());
                 Dravik_GetCurrentCase()->Copy(reread);
                 // The rebuild has to follow the copy, so the controls load the restored values,
                 // and has to precede the selection, which needs the new controls to exist.
                 ViewTestHost::Get().RebuildPage();
                 Dravik_SetSelectedControl(focused);
             }),
             Then([] {
                 EXPECT_EQ(S(Controls().Height->GetText()), "321.25");
                 EXPECT_EQ(GroupRows(), "Alpha=A1 Zulu=Z1");
                 // The id taken before the rebuilds still finds the height box in the new page.
                 EXPECT_TRUE(Controls().Height->IsOnFocusPath());
             })});
}
// A height typed outside the input's limits: the name edited after it is not committed, the next
// action is refused with the input's range message and saves nothing; once the value is corrected
// the page is saved whole and the action goes ahead.
TEST(ViewScenario, AValueOutsideTheLimitsIsRefusedAtTheNextActionUntilCorrected) {
    RUN_IN_A_FRESH_PROCESS();
    // Static, so the step that reads the box's title and the step that compares it can share the
    // text without a capture.
    static std::string refusal;
    std::vector<std::function<void()>> steps;
    // Appends two steps that click the height box and replace its whole text. The text is captured
    // as a pointer, so it must outlive the steps; string literals do.
    auto typeHeight = [&steps](const char *text) {
        steps.push_back([] { ClickOn(Controls().Height); });
        steps.push_back([text] {
            Press({VK_HOME});
            Press({VK_SHIFT, VK_END});
            W32SI_TypeText(text);
            KeepGoing();
        });
    };
    typeHeight("20000");
    steps.push_back([] { ClickOn(Controls().Name); });
    steps.push_back([] {
        // End puts the caret behind "T1", so the box then reads "T1x" while the case still holds
        // "T1".
        W32SI_TypeKey(VK_END);
        W32SI_TypeText("x");
        KeepGoing();
    });
    steps.push_back([] { ClickOn(GoToT2); });
    steps.push_back(Then([] {
        // Leaving the height box raised no question; the refusal comes with the click on the T2
        // button.
        ASSERT_NE(FrontDialog(), nullptr) << "the action is refused with an error box";
        char title[256] = "";
        GetWindowTextA(GetForegroundWindow(), title, sizeof title);
        refusal = title;
    }));
    // The title was read in the step before, while the box was still open; it is compared once the
    // box has been closed.
    steps.push_back([] { dravik_dialog_test::ClickDialogButton("&OK"); });
    steps.push_back(Then([] {
        EXPECT_EQ(refusal, "Generic Application: Number out of range");
        EXPECT_TRUE(ShownViewId() == PageOf(0)) << "the page stays";
        // The name is valid by itself, yet it is held back too: a page with a refused value is not
        // saved in part.
        EXPECT_EQ(S(Target(0)->GetInstanceName()), "T1") << "nothing is saved";
        EXPECT_EQ(Target(0)->GetHeight(), 12.5);
    }));
    typeHeight("50");
    steps.push_back([] { ClickOn(GoToT2); });
    steps.push_back(Then([] {
        EXPECT_EQ(FrontDialog(), nullptr);
        EXPECT_TRUE(ShownViewId() == PageOf(1));
        // The name typed before the refusal was kept in its box and is saved together with the
        // corrected height.
        EXPECT_EQ(S(Target(0)->GetInstanceName()), "T1x");
        EXPECT_EQ(Target(0)->GetHeight(), 50);
    }));
    RunHost(steps);
}

// A case edited by hand holds a height beyond the input's limits: the page shows it as stored and
// marked, its tip naming the limits, and the page is left at once with the value kept (a stored
// value never keeps the user on the page). Back on the page, the same number typed by the user is
// refused as the page is left, and a corrected one is taken and shown unmarked.
TEST(ViewScenario, AStoredValueOutsideTheLimitsIsShownKeptAndNamed) {
    RUN_IN_A_FRESH_PROCESS();
    static std::string refusal;
    RunHost({Then([] {
                 // Written straight into the case, past the input's own check, and then loaded by
                 // the rebuild.
                 Target(0)->SetHeight(20000);
                 ViewTestHost::Get().RebuildPage();
             }),
             Then([] {
                 EXPECT_EQ(S(Controls().Height->GetText()), "20000");
                 EXPECT_TRUE(Controls().Height->ShowsBeyondLimitsMark()) << "marked on the page";
                 // The tip is searched for its beginning only, so the wording that follows may
                 // change without failing the test.
                 const std::string tip = S(Controls().Height->GetUncheckedStoredTextTip());
                 EXPECT_NE(tip.find("Stored beyond this field's limits: The number 20000 is too large."),
                           std::string::npos)
                     << tip;
             }),
             [] { ClickOn(GoToT2); }, Then([] {
                 EXPECT_EQ(FrontDialog(), nullptr) << "no refusal of a value the user did not type";
                 EXPECT_TRUE(ShownViewId() == PageOf(1)) << "the page is left";
                 // Leaving the page must neither clip the number to the limit nor put back the
                 // earlier 12.5.
                 EXPECT_EQ(Target(0)->GetHeight(), 20000) << "the stored value is kept";
             }),
             [] { ClickOn(GoToT1); }, [] { ClickOn(Controls().Height); },
             [] {
                 // The text is replaced by the same digits. What counts is that the user typed
                 // them: the number now goes through the check that the stored one was spared.
                 Press({VK_HOME});
                 Press({VK_SHIFT, VK_END});
                 W32SI_TypeText("20000");
                 KeepGoing();
             },
             [] { ClickOn(GoToT2); }, Then([] {
                 ASSERT_NE(FrontDialog(), nullptr) << "the typed number is refused with an error box";
                 char title[256] = "";
                 GetWindowTextA(GetForegroundWindow(), title, sizeof title);
                 refusal = title;
             }),
             [] { dravik_dialog_test::ClickDialogButton("&OK"); }, Then([] {
                 // The same box as for any typed number out of range, and the page is not left.
                 EXPECT_EQ(refusal, "Generic Application: Number out of range");
                 EXPECT_TRUE(ShownViewId() == PageOf(0)) << "the page stays";
             }),
             [] { ClickOn(Controls().Height); },
             [] {
                 Press({VK_HOME});
                 Press({VK_SHIFT, VK_END});
                 W32SI_TypeText("75");
                 KeepGoing();
             },
             [] { ClickOn(GoToT2); }, Then([] {
                 EXPECT_EQ(FrontDialog(), nullptr);
                 EXPECT_TRUE(ShownViewId() == PageOf(1));
                 // The corrected number has replaced the stored 20000, and no second refusal came
                 // up on the way out.
                 EXPECT_EQ(Target(0)->GetHeight(), 75);
             }),
             [] { ClickOn(GoToT1); }, Then([] {
                 // The mark belongs to the value and not to the page: a page built on 75 shows
                 // none.
                 EXPECT_FALSE(Controls().Height->ShowsBeyondLimitsMark()) << "within the limits, unmarked";
             })});
}

} // namespace
