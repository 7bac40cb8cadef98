// The file-name list: names in and out in row order, its grid and buttons, the filters it hands
// to its cells, and every change of its own grid reaching the owner as one list notification,
// whether the user types into a cell, deletes or moves a row, also through the buttons in a whole
// program.

#include "KVF_FilenameListInputGlyph.h"

#include "KVFControlTestSupport.h"
#include "KVF_FileNameInputGlyph.h"
#include "KVF_SimpleGridGlyph.h"
#include "KVF_StandardGridColumns.h"
#include "KVF_StandardTextButtonGlyph.h"
#include "KVF_TextEditGlyph.h"
#include "KV_List.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace {

using L = KVF_FilenameListInputGlyph;

// The iterator returned is taken from storage, so storage has to live as long as the iterator is
// in use. Names are appended, so a storage that already held some would give those first.
KV_ReadOnlyIterator<KV_FileName> Names(KV_List<KV_FileName> &storage,
                                       std::initializer_list<const char *> names) {
    for (const char *n : names)
        storage.AddToTail(n);
    return storage.GetIterator();
}

// Asks the list itself, so what a user has typed into a cell is included. A list without rows
// gives an empty vector, while one row with an empty name gives one empty string; the tests rely
// on that difference.
std::vector<std::string> Read(const L &list) {
    std::vector<std::string> out;
    for (KV_ReadOnlyIterator<KV_FileName> i = list.GetFilenames(); i.IsValid(); i.Increment())
        out.push_back(i.Value().GetPathName().GetCharPtr());
    return out;
}

// The cast gives null for a missing button as well as for one of another class, so both read as
// "none". The text keeps its ampersand.
std::string ButtonText(KVF_ButtonGlyph *b) {
    auto *t = dynamic_cast<KVF_StandardTextButtonGlyph *>(b);
    return t ? std::string(t->GetText().GetCharPtr()) : "none";
}

// Records which notifications get past the list: "list", "grid" or "cell".
class Owner : public KVF_DrawableGlyph {
public:
    // The size does not depend on the child; 400 and 300 are also the sides of the rectangle
    // ListFixture lays the owner out in.
    void UpdateMyDesiredSize() override {
        DesiredSize.SetHorizontal(400, 10, 0x20000000);
        DesiredSize.SetVertical(300, 10, 0x20000000);
    }
    // The child fills the whole border rectangle. The check lets an owner be laid out before it
    // has a child.
    void AcceptLayout() override {
        if (GetFirstChild())
            LayoutChild(GetFirstChild(), GetBorderRect());
    }
    // A notification can be offered a second time, and logging only the first offer keeps one
    // entry for one change. The list's own message is asked for first, so that it is logged as
    // such even if it also matched one of the later types.
    void HandleNotification(KVF_NotificationMessage &m, bool secondTry) override {
        if (secondTry)
            return;
        // A list message that names no list is logged as "list?" and so fails every comparison
        // with "list".
        if (auto *list = dynamic_cast<KVF_FilenameListInputChangeNotificationMessage *>(&m))
            Log.push_back(list->GetFilenameListInputGlyph() ? "list" : "list?");
        else if (dynamic_cast<KVF_GridChangeNotificationMessage *>(&m))
            Log.push_back("grid");
        else if (dynamic_cast<KVF_ControlChangeNotificationMessage *>(&m))
            Log.push_back("cell");
    }
    std::vector<std::string> Log;
};

// A list of three names in a tree whose window has the focus, laid out and ready for keys.
struct ListFixture {
    // The members are already built when this body runs, so storage can be filled at once. The
    // tree is put together from the list up to the root, then initialized, and only then measured
    // and laid out.
    ListFixture() {
        EnsureFrameworkInitialized();
        List = new L(Names(storage, {"a.dat", "dir/b.dat", "c"}));
        owner->AddChild(List);
        root.AddChild(owner);
        root.Initialize();
        owner->UpdateDesiredSize();
        root.LayoutChild(owner, KVF_Rectangle(0, 0, 400, 300));
        Grid()->InsureAllParametersCalculated();
    }
    KVF_StandardGridGlyph *Grid() const { return List->GetSimpleGrid()->AccessStandardGrid(); }
    // The key goes to the root and not to a cell, so it lands wherever the focus is. A test has to
    // put the grid on the focus path and choose a focus cell first.
    void Press(char key) {
        KVF_DownKeyMessage down(key);
        root.Dispatch(down);
        KVF_UpKeyMessage up(key);
        root.Dispatch(up);
    }
    // Declared before root and so destroyed after it, which keeps the names alive as long as the
    // tree.
    KV_List<KV_FileName> storage;
    FocusRoot root;
    // Handed to root in the constructor, as List is handed to this owner; the fixture itself
    // deletes neither.
    Owner *owner = new Owner;
    L *List = nullptr;
};

TEST(KVF_FilenameListInputGlyph, AnEmptyListHasItsGridAndTwoButtons) {
    EnsureFrameworkInitialized();
    KV_List<KV_FileName> none;
    L list(none.GetIterator());
    EXPECT_TRUE(Read(list).empty());
    KVF_SimpleGridGlyph *simple = list.GetSimpleGrid();
    ASSERT_NE(simple, nullptr);
    EXPECT_EQ(list.GetFirstChild(), simple) << "the simple grid is the only child";
    EXPECT_EQ(simple->GetParent(), &list);
    EXPECT_EQ(ButtonText(simple->GetAddButton()), "&Add file to list");
    EXPECT_EQ(ButtonText(simple->GetDeleteButton()), "&Remove file from list");
    EXPECT_NE(simple->GetMoveRowUpButton(), nullptr);
    KVF_StandardGridGlyph *grid = simple->AccessStandardGrid();
    EXPECT_EQ(grid->GetNumColumns(), 1);
    EXPECT_EQ(grid->GetColumn(0), list.GetFilenameColumn());
    EXPECT_EQ(std::string(list.GetFilenameColumn()->GetHeaderText().GetCharPtr()), "Filename");
    EXPECT_FALSE(grid->GetShowRowHeader());
    EXPECT_FALSE(grid->GetShowColumnHeader());
    EXPECT_FALSE(grid->GetCanResizeColumnWidthsByDragging()) << "the columns size themselves";
}

TEST(KVF_FilenameListInputGlyph, ThreeNamesRoundTripInRowOrder) {
    ListFixture f;
    EXPECT_EQ(Read(*f.List), std::vector<std::string>({"a.dat", "dir/b.dat", "c"}));
    ASSERT_EQ(f.Grid()->GetNumRows(), 3);
    // The middle name has a folder in it, so this also shows that a cell keeps the path and not
    // just the last part.
    auto *cell =
        dynamic_cast<KVF_FileNameInputGlyph *>(f.Grid()->GetElementGlyph(1, f.List->GetFilenameColumn()));
    ASSERT_NE(cell, nullptr);
    EXPECT_EQ(std::string(cell->GetFilename().GetPathName().GetCharPtr()), "dir/b.dat");
    // The column is fitted to its widest cell.
    KVF_Coordinate widest = 0;
    for (int r = 0; r < 3; ++r)
        widest = std::max(widest, f.Grid()->GetRow(r)->GetElementNaturalSize(0).x);
    EXPECT_GE(f.Grid()->GetColumnWidth(0), widest);
    // Replacing the names replaces the rows. A row added after the focus row starts as its copy;
    // one added to an empty list, left empty, reads as an empty name.
    KV_List<KV_FileName> two, none;
    // No focus cell is set here, yet the result x, x, y shows that the focus row was row 0: its
    // copy went in between x and y.
    f.List->SetFilenames(Names(two, {"x", "y"}));
    KVF_GridInsertRowCommandMessage insert;
    f.Grid()->Dispatch(insert);
    EXPECT_EQ(Read(*f.List), std::vector<std::string>({"x", "x", "y"}));
    f.List->SetFilenames(none.GetIterator());
    EXPECT_TRUE(Read(*f.List).empty());
    KVF_GridInsertRowCommandMessage insertIntoEmpty;
    f.Grid()->Dispatch(insertIntoEmpty);
    EXPECT_EQ(Read(*f.List), std::vector<std::string>({""}));
    EXPECT_TRUE(f.owner->Log.empty()) << "the program's changes and an inserted row are no change";
}

TEST(KVF_FilenameListInputGlyph, EveryChangeOfItsGridReachesTheOwnerAsOneListNotification) {
    ListFixture f;
    f.Grid()->PutOnFocusPath();
    // Row 2 holds "c", which the single key turns into "d", not "cd".
    f.Grid()->SetFocusCell(2, 0, true);
    f.Press('d');
    EXPECT_EQ(Read(*f.List)[2], "d") << "typing into the focus cell replaces its name";
    EXPECT_EQ(f.owner->Log, std::vector<std::string>({"list"}));
    // The rows go from a.dat, dir/b.dat, d to a.dat, d, dir/b.dat. The focus has to move along
    // with d, because the deletion that follows takes the focus row; had it stayed on row 2,
    // dir/b.dat would be gone instead.
    KVF_GridMoveRowUpCommandMessage up;
    f.Grid()->Dispatch(up);
    KVF_GridDeleteRowCommandMessage remove;
    f.Grid()->Dispatch(remove);
    EXPECT_EQ(Read(*f.List), std::vector<std::string>({"a.dat", "dir/b.dat"}));
    EXPECT_EQ(f.owner->Log, std::vector<std::string>({"list", "list", "list"}))
        << "neither the grid's nor a cell's own notification gets past the list";
}

TEST(KVF_FilenameListInputGlyph, FiltersGoToTheColumnAndTheCells) {
    ListFixture f;
    // Filters are recognized by the addresses of these variables; the test never reads the numbers
    // in them.
    int csv = 1, txt = 2, dat = 3;
    f.List->AddFilter("Comma separated", "*.csv", &csv, false);
    KV_List<KV_String> extensions;
    extensions.AddToTail("*.txt");
    extensions.AddToTail("*.text");
    f.List->AddFilter("Text", extensions.GetIterator(), &txt, true);
    EXPECT_EQ(f.List->GetSelectedFilter(), &txt);
    f.List->SetInitialFilter(&csv);
    EXPECT_EQ(f.List->GetSelectedFilter(), &csv) << "the initial filter replaces the one selected when added";
    const KVF_FilterOptionsInfoStruct &column = f.List->GetFilenameColumn()->GetFilterOptionsInfo();
    EXPECT_EQ(KV_CountElements(column.Filters.GetIterator()), 2);
    EXPECT_EQ(column.SelectedFilter, &csv);
    // Existing cells share the column's filters.
    auto *cell =
        dynamic_cast<KVF_FileNameInputGlyph *>(f.Grid()->GetElementGlyph(0, f.List->GetFilenameColumn()));
    ASSERT_NE(cell, nullptr);
    EXPECT_EQ(cell->GetSelectedFilter(), &csv);
    // The new set replaces the old one instead of joining it: two filters before, one after. The
    // cell fetched earlier is asked again without being fetched anew, so the change has to reach
    // cells that already exist.
    KVF_FilterOptionsInfoStruct replacement;
    replacement.AddFilter("Data", "*.dat", &dat, true);
    f.List->SetFilterOptionsInfo(replacement);
    EXPECT_EQ(cell->GetSelectedFilter(), &dat);
    EXPECT_EQ(KV_CountElements(f.List->GetFilterOptionsInfo().Filters.GetIterator()), 1);
}

} // namespace

namespace {

// Uses the glyph's bounding box, so the glyph must have been laid out. The steps below look at the
// effect of a click only in the step after it.
void ClickOn(KVF_Glyph *g) {
    const KVF_Point c = Centre(g->GetBoundingBox());
    MovePointerInClient(c.x, c.y);
    W32SI_PressButton(VK_LBUTTON, TRUE);
    W32SI_PressButton(VK_LBUTTON, FALSE);
}

// In a whole program: the remove button asks, Yes removes the focus row, and the owner hears one
// list notification; the add button adds a row and the owner hears nothing.
TEST(KVF_FilenameListInputGlyph, TheButtonsInAWholeProgram) {
    RUN_IN_A_FRESH_PROCESS();
    // Static, so that the lambdas without captures, state and the one that builds the program's
    // content, can use these variables.
    static L *list = nullptr;
    static Owner *owner = nullptr;
    static std::vector<std::string> notes;
    auto state = [] { return Joined(Read(*list)) + " [" + Joined(owner->Log) + "]"; };
    std::vector<std::function<void()>> steps = {
        [&] {
            // Makes two.dat the row the remove button is about.
            list->GetSimpleGrid()->AccessStandardGrid()->SetFocusCell(1, 0, true);
            ClickOn(list->GetSimpleGrid()->GetDeleteButton());
        },
        [&] {
            notes.push_back(list->GetSimpleGrid()->IsDeletionQuestionShowing() ? "asked" : "not asked");
            W32SI_TypeKey(VK_RETURN);
        },
        [&] {
            notes.push_back(state());
            ClickOn(list->GetSimpleGrid()->GetAddButton());
        },
        [&] {
            notes.push_back(state());
            KeepGoing();
        },
    };
    const int32_t code = RunProgramHere(
        [] {
            // Static because the list's iterator comes from it and the lambda returns before the
            // program has finished.
            static KV_List<KV_FileName> storage;
            owner = new Owner;
            list = new L(Names(storage, {"one.dat", "two.dat", "three.dat"}));
            owner->AddChild(list);
            return owner;
        },
        steps);
    EXPECT_EQ(code, 0);
    // After two.dat is removed the focus is on three.dat, so the added row is a second three.dat.
    // The log still holds the one "list" from the removal.
    EXPECT_EQ(Joined(notes), "asked one.dat three.dat [list] one.dat three.dat three.dat [list]");
}

} // namespace
