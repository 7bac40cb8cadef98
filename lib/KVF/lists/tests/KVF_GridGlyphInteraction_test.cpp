// The grid glyph with the user: key and click scripts on a small grid of text, check box and
// button cells checked against the focus cell, the cell being edited, the cell texts and the
// notifications that reach the grid's owner; the movement table with its modifiers and page
// moves; the row commands with their enabled states and notifications; a button cell that
// removes its own row; and the separator drags in a whole program.

#include "KVF_GridGlyph.h"

#include "KVFControlTestSupport.h"
#include "KVF_ButtonCommandAdaptorGlyph.h"
#include "KVF_CheckBoxGlyph.h"
#include "KVF_DialogActionGlyph.h"
#include "KVF_Metrics.h"
#include "KVF_StandardTextButtonGlyph.h"
#include "KVF_TextEditGlyph.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using G = KVF_GridGlyph;

constexpr char PageUp = 1, PageDown = 2, Home = 3, End = 4, Tab = 9, Left = 11, Enter = 13, Right = 14,
               Up = 15, Down = 16;

class HeaderColumn : public KVF_GridColumn {
public:
    KVF_Point GetHeaderNaturalSize() const override { return KVF_Point(60, 16); }
};

// A row of cell glyphs laid out where visible and parked out of sight otherwise.
class CellRow : public KVF_GridRow {
public:
    explicit CellRow(std::vector<KVF_Glyph *> cells) : Cells(std::move(cells)) {}
    KVF_Point GetHeaderNaturalSize() const override { return KVF_Point(30, 20); }
    KVF_Glyph *GetElementGlyphIfItExists(int32_t column) const override {
        return column >= 0 && size_t(column) < Cells.size() ? Cells[size_t(column)] : nullptr;
    }
    void PositionElement(int32_t column, const KVF_Rectangle &cell, KVF_GridGlyph *grid,
                         bool visible) override {
        if (KVF_Glyph *g = GetElementGlyphIfItExists(column))
            grid->LayoutGridElementGlyph(g, visible ? cell
                                                    : KVF_Rectangle(0x10000000, 0, cell.width, cell.height));
    }
    std::vector<KVF_Glyph *> Cells;
};

// Records what reaches the grid's owner: "grid" for the grid's notification, the kind of any
// other notification that got past the grid.
class Owner : public KVF_DrawableGlyph {
public:
    // The grid's request, so that the main window's edge container sizes it.
    void UpdateMyDesiredSize() override {
        if (GetFirstChild())
            DesiredSize = GetFirstChild()->GetDesiredSize();
    }
    void AcceptLayout() override {
        if (GetFirstChild())
            LayoutChild(GetFirstChild(), GetBorderRect());
    }
    void HandleNotification(KVF_NotificationMessage &m, bool secondTry) override {
        if (secondTry)
            return;
        if (dynamic_cast<KVF_GridChangeNotificationMessage *>(&m))
            Log.push_back("grid");
        else if (!DescribeNotification(m).empty())
            Log.push_back(DescribeNotification(m));
    }
    std::vector<std::string> Log;
};

// A grid of text, check box and button cells, rows made by the insert command; the button's
// action can be set per test.
class CellGrid : public KVF_GridGlyph {
public:
    CellGrid() {
        for (int c = 0; c < 3; ++c)
            AddColumn(new HeaderColumn, AtEnd, 0);
    }
    bool CanAddRowToSelf() const override { return CanAdd; }
    using KVF_GridGlyph::AddRow;
    void AddRow(AddRowLocationType location, int32_t index) override {
        AddRow(MakeRow("new"), location, index);
    }
    CellRow *MakeRow(const char *text) {
        auto *edit = new KVF_TextEditGlyph(KVF_TextEditGlyph::LineMode_SingleLine);
        edit->SetText(text);
        auto *check = new KVF_CheckBoxGlyph("");
        auto *button = new KVF_CallbackTextButtonGlyph("Go", KV_Functor<void>([this] {
                                                           ++Clicks;
                                                           if (OnButton)
                                                               OnButton();
                                                       }));
        return MakeRowOf({edit, check, button});
    }
    CellRow *MakeRowOf(std::vector<KVF_Glyph *> cells) {
        for (KVF_Glyph *g : cells) {
            AddGridElementGlyph(g);
            if (IsInitialized())
                g->Initialize();
        }
        return new CellRow(cells);
    }
    bool CanAdd = true;
    int Clicks = 0;
    std::function<void()> OnButton;
};

struct GridFixture {
    explicit GridFixture(int rows = 3, KVF_Point size = {320, 200}) {
        EnsureFrameworkInitialized();
        for (int r = 0; r < rows; ++r)
            Grid->AddRow(Grid->MakeRow(("row" + std::to_string(r)).c_str()), G::AtEnd, 0);
        owner->AddChild(Grid);
        root.AddChild(owner);
        root.Initialize();
        owner->UpdateDesiredSize();
        root.LayoutChild(owner, KVF_Rectangle(KVF_Point(0, 0), size));
        Grid->InsureAllParametersCalculated();
        Grid->PutOnFocusPath();
    }
    KVF_TextEditGlyph *Edit(int row) const {
        return static_cast<KVF_TextEditGlyph *>(Grid->GetRow(row)->GetElementGlyphIfItExists(0));
    }
    KVF_CheckBoxGlyph *Check(int row) const {
        return static_cast<KVF_CheckBoxGlyph *>(Grid->GetRow(row)->GetElementGlyphIfItExists(1));
    }
    std::string Text(int row) const { return Edit(row)->GetText().GetCharPtr(); }
    // The point at the centre of a cell, in client coordinates.
    KVF_Point CellCentre(int row, int column) const {
        Grid->InsureAllParametersCalculated();
        const KVF_GridRow *r = Grid->GetRow(row);
        const KVF_GridColumn *c = Grid->GetColumn(column);
        return Grid->GlyphToClient(KVF_Point(c->Position.x + c->Size.x / 2, r->Position.y + r->Size.y / 2));
    }
    // Answers whether some glyph took the key.
    bool Press(char key, bool shift = false, bool control = false, bool alt = false) {
        KVF_DownKeyMessage down(key, shift, control, alt);
        root.Dispatch(down);
        KVF_UpKeyMessage up(key, shift, control, alt);
        root.Dispatch(up);
        return down.IsHandled();
    }
    void Type(const std::string &s) {
        for (char c : s)
            Press(c);
    }
    void Click(KVF_Point p) {
        KVF_LeftDownMouseMessage down(p);
        root.Dispatch(down);
        KVF_LeftUpMouseMessage up(p);
        root.Dispatch(up);
    }
    void DoubleClick(KVF_Point p) {
        Click(p);
        KVF_LeftDoubleClickMouseMessage twice(p);
        root.Dispatch(twice);
        KVF_LeftUpMouseMessage up(p);
        root.Dispatch(up);
    }
    // The focus cell as "row,column", with "*" when its glyph is being edited.
    std::string Focus() const {
        std::string s =
            std::to_string(Grid->GetFocusRowIndex()) + "," + std::to_string(Grid->GetFocusColumnIndex());
        KVF_Glyph *cell = Grid->GetFocusCellIfItExists();
        return cell && cell->IsOnFocusPath() ? s + "*" : s;
    }
    int Notifications() const { return int(owner->Log.size()); }

    FocusRoot root;
    Owner *owner = new Owner;
    CellGrid *Grid = new CellGrid;
};

TEST(KVF_GridGlyphInteraction, TypingALetterStartsEditingWithThatLetter) {
    GridFixture f;
    f.Edit(0)->SetText("");
    EXPECT_EQ(f.Focus(), "0,0");
    f.Type("xy");
    EXPECT_EQ(f.Focus(), "0,0*");
    EXPECT_EQ(f.Text(0), "xy");
    EXPECT_EQ(f.owner->Log, std::vector<std::string>({"grid", "grid"})) << "one grid notification per change";
}

TEST(KVF_GridGlyphInteraction, WhileEditingLeftAndRightMoveTheCaretTheOtherKeysMoveTheFocusCell) {
    struct Case {
        const char *name;
        std::vector<char> keys;
        const char *focus;
        const char *text;
        int caret;
        int lastHandled; // 1 used up, 0 left to the dialog, -1 whatever the cell answers
    };
    const std::vector<Case> cases = {
        {"Left moves the caret", {Left}, "0,0*", "ab", 1, 1},
        {"Left then typing inserts", {Left, 'c'}, "0,0*", "acb", 2, 1},
        {"Right at the end stays in the cell", {Right}, "0,0*", "ab", 2, -1},
        {"Enter ends the editing", {Enter}, "1,0", "ab", 2, 1},
        {"Tab ends the editing", {Tab}, "0,1", "ab", 2, 1},
        {"Down ends the editing", {Down}, "1,0", "ab", 2, 1},
        {"Up in the first row is used up and keeps the editing", {Up}, "0,0*", "ab", 2, 1},
        {"Down then Up come back to the row", {Down, Up}, "0,0", "ab", 2, 1},
        {"Left then Down keeps the text", {Left, Down}, "1,0", "ab", 1, 1},
    };
    for (const Case &c : cases) {
        GridFixture f;
        f.Edit(0)->SetText("");
        f.Type("ab");
        ASSERT_EQ(f.Focus(), "0,0*");
        bool handled = false;
        for (char k : c.keys)
            handled = f.Press(k);
        EXPECT_EQ(f.Focus(), c.focus) << c.name;
        EXPECT_EQ(f.Text(0), c.text) << c.name;
        EXPECT_EQ(f.Edit(0)->UtilImp_GetCaretColumn(), c.caret) << c.name;
        if (c.lastHandled >= 0) {
            EXPECT_EQ(handled, c.lastHandled == 1) << c.name;
        }
    }
}

TEST(KVF_GridGlyphInteraction, ArrowsMoveTheFocusCellWhenNoCellIsEdited) {
    GridFixture f;
    EXPECT_TRUE(f.Press(Right));
    EXPECT_TRUE(f.Press(Down));
    EXPECT_EQ(f.Focus(), "1,1");
    EXPECT_EQ(f.Text(0), "row0");
    EXPECT_EQ(f.Notifications(), 0) << "moving the focus cell is no change";
}

TEST(KVF_GridGlyphInteraction, MovementTableByModifier) {
    struct Case {
        const char *start;
        char key;
        bool shift, control, alt;
        const char *focus;
        bool handled;
    };
    const std::vector<Case> cases = {
        {"1,1", Up, false, false, false, "0,1", true},
        {"1,1", Up, true, false, false, "0,1", true},
        {"1,1", Left, false, false, false, "1,0", true},
        {"1,1", Right, false, false, false, "1,2", true},
        {"1,1", Home, false, false, false, "1,0", true},
        {"1,1", End, false, false, false, "1,2", true},
        {"1,1", Home, false, true, false, "0,0", true},
        {"1,1", End, false, true, false, "2,2", true},
        {"1,1", PageUp, false, true, false, "0,1", true},
        {"1,1", PageDown, false, true, false, "2,1", true},
        {"1,2", Tab, false, false, false, "2,0", true},
        {"1,0", Tab, true, false, false, "0,2", true},
        {"1,1", Enter, true, false, false, "0,1", true},
        // Control with Tab or Enter, and Alt with any key, are not in the table.
        {"1,1", Tab, false, true, false, "1,1", false},
        {"1,1", Enter, false, true, false, "1,1", false},
        {"1,1", Up, false, false, true, "1,1", false},
        {"1,1", Home, false, true, true, "1,1", false},
        // The ends of the table: Tab and Shift+Tab go on to the dialog, and so does Enter with no
        // cell edited, for the dialog's default button.
        {"2,2", Tab, false, false, false, "2,2", false},
        {"0,0", Tab, true, false, false, "0,0", false},
        {"2,2", Enter, false, false, false, "2,2", false},
        {"0,0", Enter, true, false, false, "0,0", false},
    };
    for (const Case &c : cases) {
        GridFixture f;
        f.Grid->SetFocusCell(c.start[0] - '0', c.start[2] - '0', true);
        EXPECT_EQ(f.Press(c.key, c.shift, c.control, c.alt), c.handled)
            << c.start << " key " << int(c.key) << " shift " << c.shift << " control " << c.control;
        EXPECT_EQ(f.Focus(), c.focus) << c.start << " key " << int(c.key);
    }
}

TEST(KVF_GridGlyphInteraction, TabOnTheLastCellEndsTheEditingAndLeavesTheKeyToTheDialog) {
    GridFixture f;
    f.Grid->SetFocusCell(2, 0, true);
    f.Type("z");
    ASSERT_EQ(f.Focus(), "2,0*");
    EXPECT_TRUE(f.Press(Tab));
    EXPECT_TRUE(f.Press(Tab));
    EXPECT_EQ(f.Focus(), "2,2") << "Tab is the grid's key, so the button did not take the focus";
    EXPECT_FALSE(f.Press(Tab));
    EXPECT_EQ(f.Focus(), "2,2");
    EXPECT_TRUE(f.Grid->IsOnFocusPath()) << "the grid keeps the focus";
}

TEST(KVF_GridGlyphInteraction, TabPastTheLastCellGoesToTheDialogsNextControl) {
    EnsureFrameworkInitialized();
    FocusRoot root;
    auto *controls = new PlacingRecorder;
    auto *dialog = new KVF_DialogActionGlyph(controls);
    auto *grid = new CellGrid;
    for (const char *text : {"a", "b"})
        grid->AddRow(grid->MakeRow(text), G::AtEnd, 0);
    auto *next = new KVF_StandardTextButtonGlyph("Next");
    controls->Add(grid, KVF_Rectangle(0, 0, 380, 200));
    controls->Add(next, KVF_Rectangle(0, 220, 80, 30));
    root.AddChild(dialog);
    root.Initialize();
    dialog->UpdateDesiredSize();
    root.LayoutChild(dialog, KVF_Rectangle(0, 0, 400, 300));
    grid->InsureAllParametersCalculated();
    grid->SetFocusCell(1, 1, true);
    grid->PutOnFocusPath();
    auto press = [&](char key, bool shift = false) {
        KVF_DownKeyMessage down(key, shift);
        root.Dispatch(down);
        return down.IsHandled();
    };
    EXPECT_TRUE(press(Tab));
    EXPECT_EQ(grid->GetFocusColumnIndex(), 2);
    EXPECT_TRUE(grid->IsOnFocusPath());
    EXPECT_TRUE(press(Tab)) << "the dialog took the key the grid left";
    EXPECT_TRUE(next->IsOnFocusPath());
    EXPECT_FALSE(grid->IsOnFocusPath());
    // And back: Shift+Tab from the button enters the grid at its focus cell, and moves on from there.
    EXPECT_TRUE(press(Tab, true));
    EXPECT_TRUE(grid->IsOnFocusPath());
    EXPECT_TRUE(press(Tab, true));
    EXPECT_EQ(grid->GetFocusColumnIndex(), 1);
}

TEST(KVF_GridGlyphInteraction, PagingStopsAtTheEnds) {
    // Twenty rows of 20 pixels (22 with the separator) in a view about five rows high.
    GridFixture f(20, {320, 150});
    const int32_t view = f.Grid->GetLayoutRects().RowHeaderRect.height;
    ASSERT_GT(view, 60);
    const int32_t rowsPerPage = (view + 21) / 22;
    EXPECT_TRUE(f.Press(PageDown));
    EXPECT_EQ(f.Grid->GetFocusRowIndex(), rowsPerPage);
    f.Grid->SetFocusCell(18, 0, true);
    f.Press(PageDown);
    EXPECT_EQ(f.Grid->GetFocusRowIndex(), 19) << "from the second-to-last row to the last";
    f.Press(PageDown);
    EXPECT_EQ(f.Grid->GetFocusRowIndex(), 19);
    f.Press(PageUp);
    EXPECT_EQ(f.Grid->GetFocusRowIndex(), 19 - rowsPerPage);
    f.Grid->SetFocusCell(0, 0, true);
    f.Press(PageUp);
    EXPECT_EQ(f.Grid->GetFocusRowIndex(), 0);
    // The focus cell was scrolled into view every time.
    f.Grid->SetFocusCell(10, 0, true);
    f.Grid->InsureAllParametersCalculated();
    EXPECT_GE(f.Grid->GetLastVisibleRowIndex(), 10);
    EXPECT_LE(f.Grid->GetFirstVisibleRowIndex(), 10);
}

TEST(KVF_GridGlyphInteraction, ClicksMoveTheFocusCellPressButtonsAndDoubleClicksEdit) {
    GridFixture f;
    // A single click on an unfocused text cell only moves the focus cell.
    f.Click(f.CellCentre(1, 0));
    EXPECT_EQ(f.Focus(), "1,0");
    // A double click starts editing it.
    f.DoubleClick(f.CellCentre(1, 0));
    EXPECT_EQ(f.Focus(), "1,0*");
    // Once edited, the text cell takes the clicks itself.
    f.Click(f.CellCentre(1, 0));
    EXPECT_EQ(f.Focus(), "1,0*");
    // A click on another cell ends the editing; a button cell reacts to the first click.
    f.Click(f.CellCentre(2, 2));
    EXPECT_EQ(f.Grid->Clicks, 1);
    EXPECT_EQ(f.Focus(), "2,2*");
    EXPECT_FALSE(f.Edit(1)->IsOnFocusPath());
    // A check box is a button: one click checks it, and the owner hears the grid.
    f.Click(f.CellCentre(0, 1));
    EXPECT_TRUE(f.Check(0)->IsChecked());
    EXPECT_EQ(f.Focus(), "0,1*");
    // The presses pass through the grid; each click reaches the owner as the grid's notification.
    EXPECT_EQ(f.owner->Log, std::vector<std::string>({"down", "grid", "down", "grid"}));
}

TEST(KVF_GridGlyphInteraction, ClicksOnHeadersMoveTheFocusAlongOneAxis) {
    GridFixture f;
    f.Grid->SetFocusCell(1, 1, true);
    const auto &rects = f.Grid->GetLayoutRects();
    const KVF_GridRow *row2 = f.Grid->GetRow(2);
    f.Click(f.Grid->GlyphToClient(KVF_Point(rects.RowHeaderRect.x + 5, row2->Position.y + 10)));
    EXPECT_EQ(f.Focus(), "2,1");
    const KVF_GridColumn *col0 = f.Grid->GetColumn(0);
    f.Click(f.Grid->GlyphToClient(KVF_Point(col0->Position.x + 30, rects.ColumnHeaderRect.y + 5)));
    EXPECT_EQ(f.Focus(), "2,0");
}

TEST(KVF_GridGlyphInteraction, MiddleAndRightClicks) {
    GridFixture f;
    f.Grid->SetEnabled(false);
    KVF_MiddleDownMouseMessage middle(f.CellCentre(1, 1));
    f.root.Dispatch(middle);
    EXPECT_TRUE(middle.IsHandled()) << "a disabled grid swallows the middle button";
    f.Grid->SetEnabled(true);
    // A right click sets the focus cell and still reaches the cell.
    KVF_RightDownMouseMessage right(f.CellCentre(2, 0));
    f.root.Dispatch(right);
    EXPECT_EQ(f.Focus(), "2,0*") << "the text edit took the right press onto the focus path";
}

// A cell that gives one answer to every question of the grid about a mouse message.
class AnsweringCell : public KVF_DrawableGlyph {
public:
    using Q = KVF_GridGlyph_ContainingGridInteractionQueryMessage;
    explicit AnsweringCell(Q::AnswerType answer) : Answer(answer) {}
    void HandleGenericMessage(KVF_GenericMessage &m, bool) override {
        if (auto *query = dynamic_cast<KVF_GridGlyph_ContainingGridInteractionQueryMouseMessage *>(&m)) {
            query->Answer = Answer;
            m.SetHandled();
        }
    }
    Q::AnswerType Answer;
};

TEST(KVF_GridGlyphInteraction, TheCellsAnswerDecidesWhetherTheGridTakesAMouseMessage) {
    using Q = AnsweringCell::Q;
    // Over a cell the grid takes moves and releases unless the cell acts on them itself, and a
    // right press only when the cell discards it. (A left or middle press the cell leaves to
    // itself reaches the grid again on the second try, which takes it then.)
    const struct {
        Q::AnswerType Answer;
        bool Taken, RightPressTaken;
    } cases[] = {
        {Q::LetGridAct, true, false}, {Q::LetCellAct, false, false}, {Q::DiscardMessage, true, true}};
    for (const auto &c : cases) {
        GridFixture f(0);
        f.Grid->AddRow(f.Grid->MakeRowOf({new AnsweringCell(c.Answer)}), G::AtEnd, 0);
        const KVF_Point p = f.CellCentre(0, 0);
        KVF_MoveMouseMessage move(p);
        f.root.Dispatch(move);
        EXPECT_EQ(move.IsHandled(), c.Taken) << "move, answer " << c.Answer;
        KVF_LeftUpMouseMessage leftUp(p);
        f.root.Dispatch(leftUp);
        EXPECT_EQ(leftUp.IsHandled(), c.Taken) << "left release, answer " << c.Answer;
        KVF_RightDownMouseMessage rightDown(p);
        f.root.Dispatch(rightDown);
        EXPECT_EQ(rightDown.IsHandled(), c.RightPressTaken) << "right press, answer " << c.Answer;
    }
}

TEST(KVF_GridGlyphInteraction, DisabledGridIgnoresKeysAndClicks) {
    GridFixture f;
    f.Grid->SetEnabled(false);
    EXPECT_FALSE(f.Press(Down));
    f.Type("q");
    f.Click(f.CellCentre(2, 2));
    EXPECT_EQ(f.Focus(), "0,0");
    EXPECT_EQ(f.Text(0), "row0");
    EXPECT_EQ(f.Grid->Clicks, 0);
}

// The row commands: what each does, the notifications it sends and when it is enabled.
template <class Update> bool Enabled(GridFixture &f) {
    Update update;
    f.Grid->Dispatch(update);
    return update.IsHandled() && update.Enabled;
}

TEST(KVF_GridGlyphInteraction, RowCommandsAndTheirEnabledStates) {
    GridFixture f;
    f.Grid->SetFocusCell(1, 0, true);
    f.Edit(1)->SetText("m");

    KVF_GridMoveRowUpCommandMessage up;
    f.Grid->Dispatch(up);
    EXPECT_TRUE(up.IsHandled());
    EXPECT_EQ(f.Text(0), "m");
    EXPECT_EQ(f.Grid->GetFocusRowIndex(), 0);
    EXPECT_FALSE(Enabled<KVF_GridMoveRowUpCommandUpdateMessage>(f));
    EXPECT_TRUE(Enabled<KVF_GridMoveRowDownCommandUpdateMessage>(f));
    KVF_GridMoveRowDownCommandMessage down;
    f.Grid->Dispatch(down);
    EXPECT_EQ(f.Text(1), "m");
    EXPECT_EQ(f.owner->Log, std::vector<std::string>({"grid", "grid"}));

    KVF_GridInsertRowCommandMessage insert;
    f.Grid->Dispatch(insert);
    EXPECT_EQ(f.Grid->GetNumRows(), 4);
    EXPECT_EQ(f.Text(2), "new");
    EXPECT_EQ(f.Grid->GetFocusRowIndex(), 2) << "the inserted row after the focus row takes the focus";
    EXPECT_EQ(f.owner->Log.size(), 2u) << "inserting sends no notification";
    EXPECT_TRUE(Enabled<KVF_GridInsertRowCommandUpdateMessage>(f));
    f.Grid->CanAdd = false;
    EXPECT_FALSE(Enabled<KVF_GridInsertRowCommandUpdateMessage>(f));

    KVF_GridDeleteRowCommandMessage del;
    f.Grid->Dispatch(del);
    EXPECT_EQ(f.Grid->GetNumRows(), 3);
    EXPECT_EQ(f.owner->Log.size(), 3u);

    // Down to one row: deleting stays enabled only while the last row may go.
    f.Grid->RemoveRow(0);
    f.Grid->RemoveRow(0);
    EXPECT_TRUE(Enabled<KVF_GridDeleteRowCommandUpdateMessage>(f));
    EXPECT_FALSE(Enabled<KVF_GridMoveRowUpCommandUpdateMessage>(f));
    EXPECT_FALSE(Enabled<KVF_GridMoveRowDownCommandUpdateMessage>(f));
    f.Grid->SetAllowDeleteLastElement(false);
    EXPECT_FALSE(Enabled<KVF_GridDeleteRowCommandUpdateMessage>(f));
    f.Grid->SetEnabled(false);
    f.Grid->SetAllowDeleteLastElement(true);
    EXPECT_FALSE(Enabled<KVF_GridDeleteRowCommandUpdateMessage>(f)) << "a disabled grid offers nothing";
}

class RefusingGrid : public CellGrid {
public:
    bool Cust_CanDeleteFocusRow() const override { return false; }
};

TEST(KVF_GridGlyphInteraction, ARefusedDeletionIsConsumedWithoutEffectOrNotification) {
    EnsureFrameworkInitialized();
    FocusRoot root;
    auto *owner = new Owner;
    auto *grid = new RefusingGrid;
    grid->AddRow(grid->MakeRow("a"), G::AtEnd, 0);
    owner->AddChild(grid);
    root.AddChild(owner);
    KVF_GridDeleteRowCommandMessage del;
    grid->HandleCommand(del, false);
    EXPECT_TRUE(del.IsHandled());
    EXPECT_EQ(grid->GetNumRows(), 1);
    EXPECT_TRUE(owner->Log.empty());
    KVF_GridDeleteRowCommandUpdateMessage update;
    grid->HandleUpdate(update, false);
    EXPECT_TRUE(update.IsHandled());
    EXPECT_FALSE(update.Enabled);
}

// A button cell whose click removes its own row: under the sanitizers nothing may touch the
// deleted row's glyphs afterwards, neither the routing of the release nor the focus bookkeeping
// nor drawing.
TEST(KVF_GridGlyphInteraction, AButtonCellRemovingItsOwnRow) {
    for (int row : {0, 1, 2}) {
        GridFixture f;
        f.Grid->OnButton = [&f] { f.Grid->RemoveFocusRow(); };
        const std::string survivor = row == 2 ? "row1" : "row" + std::to_string(row + 1);
        f.Click(f.CellCentre(row, 2));
        EXPECT_EQ(f.Grid->Clicks, 1);
        ASSERT_EQ(f.Grid->GetNumRows(), 2);
        EXPECT_EQ(f.Grid->GetFocusRowIndex(), row == 2 ? 1 : row);
        EXPECT_EQ(f.Text(f.Grid->GetFocusRowIndex()), survivor);
        EXPECT_FALSE(f.Grid->GetFocusCellIfItExists()->IsOnFocusPath());
        EXPECT_TRUE(f.Grid->IsOnFocusPath());
        // The grid goes on working: keys, clicks, drawing.
        f.Press(Up);
        f.Click(f.CellCentre(0, 0));
        BitmapCanvas canvas(320, 200, true);
        f.root.Draw(canvas.Canvas);
        EXPECT_EQ(f.Focus(), "0,0");
    }
}

// The same through the row command: a cell that is a command button dispatching the delete
// command from itself, so the command's own glyphs go with the row while it is routed.
class CommandButtonGrid : public CellGrid {
public:
    CellRow *MakeCommandRow(const char *text) {
        CellRow *row = MakeRow(text);
        auto *button = new KVF_StandardTextButtonGlyph("Remove");
        auto *adaptor = new KVF_ButtonCommandAdaptorGlyph(
            button, new KVF_GridDeleteRowCommandMessage, new KVF_GridDeleteRowCommandUpdateMessage,
            KVF_ButtonCommandAdaptorGlyph::MessageDispatch_FromButton);
        GetElementHolder()->DeleteChild(row->Cells[2]);
        row->Cells[2] = adaptor;
        AddGridElementGlyph(adaptor);
        return row;
    }
};

TEST(KVF_GridGlyphInteraction, ACommandButtonCellDeletingItsOwnRow) {
    EnsureFrameworkInitialized();
    FocusRoot root;
    auto *owner = new Owner;
    auto *grid = new CommandButtonGrid;
    for (const char *text : {"a", "b", "c"})
        grid->AddRow(grid->MakeCommandRow(text), G::AtEnd, 0);
    owner->AddChild(grid);
    root.AddChild(owner);
    root.Initialize();
    owner->UpdateDesiredSize();
    root.LayoutChild(owner, KVF_Rectangle(0, 0, 320, 200));
    grid->InsureAllParametersCalculated();
    grid->PutOnFocusPath();
    const KVF_GridRow *row1 = grid->GetRow(1);
    const KVF_GridColumn *col2 = grid->GetColumn(2);
    const KVF_Point p = grid->GlyphToClient(
        KVF_Point(col2->Position.x + col2->Size.x / 2, row1->Position.y + row1->Size.y / 2));
    KVF_LeftDownMouseMessage down(p);
    root.Dispatch(down);
    KVF_LeftUpMouseMessage up(p);
    root.Dispatch(up);
    ASSERT_EQ(grid->GetNumRows(), 2);
    EXPECT_EQ(std::string(static_cast<KVF_TextEditGlyph *>(grid->GetRow(1)->GetElementGlyphIfItExists(0))
                              ->GetText()
                              .GetCharPtr()),
              "c");
    EXPECT_EQ(owner->Log, std::vector<std::string>({"grid"}));
}

TEST(KVF_GridGlyphInteraction, RemovingTheRowOfTheEditedCellEndsTheEditing) {
    GridFixture f;
    f.Grid->SetFocusCell(1, 0, true);
    f.Type("w");
    ASSERT_EQ(f.Focus(), "1,0*");
    f.Grid->RemoveFocusRow();
    EXPECT_EQ(f.Focus(), "1,0");
    EXPECT_EQ(f.Text(1), "row2");
    // The next key goes to the new focus cell, not to the deleted edit.
    f.Type("v");
    EXPECT_EQ(f.Focus(), "1,0*");
    EXPECT_EQ(f.Text(1).substr(0, 1), "v");
    EXPECT_EQ(f.Text(0), "row0");
    f.Grid->ClearRows();
    EXPECT_EQ(f.Grid->GetFocusCellIfItExists(), nullptr);
    EXPECT_FALSE(f.Press('u'));
    EXPECT_FALSE(f.Press(Down));
}

TEST(KVF_GridGlyphInteraction, MakeChildVisibleFocusesTheCellOfTheGlyph) {
    GridFixture f(20, {320, 120});
    KVF_Glyph *cell = f.Grid->GetRow(15)->GetElementGlyphIfItExists(1);
    cell->MakeVisible();
    EXPECT_EQ(f.Focus(), "15,1");
    EXPECT_LE(f.Grid->GetFirstVisibleRowIndex(), 15);
    EXPECT_GE(f.Grid->GetLastVisibleRowIndex(), 15);
    EXPECT_LT(cell->GetBoundingBox().x, 320) << "the cell is laid out again, no longer parked";
    EXPECT_NE(ReportedAssertions([&] { f.Grid->MakeChildVisible(&f.root); }).find("CellElementGlyph"),
              std::string::npos);
}

TEST(KVF_GridGlyphInteraction, ScrollBarMovesScrollTheCells) {
    GridFixture f(20, {320, 120});
    KVF_ScrollBarGlyph *bar = f.Grid->GetVerticalScrollBar();
    bar->SetState(bar->GetDocumentSize(), bar->GetPageSize(), bar->GetLineSize(), 44, false);
    KVF_ScrollBarChangeNotificationMessage moved(bar, false);
    bar->Dispatch(moved);
    EXPECT_TRUE(moved.IsHandled());
    f.Grid->InsureAllParametersCalculated();
    EXPECT_EQ(f.Grid->GetVerticalScrollOffset(), 44);
    EXPECT_EQ(f.Grid->GetFirstVisibleRowIndex(), 2);
    EXPECT_TRUE(f.owner->Log.empty()) << "scrolling is no change";
}

// ---- the cursor shapes and the separator drags, in a whole program ----

struct DragRun {
    std::vector<int> columnWidths; // after each step of a column drag
    int rowHeightDuring = 0, rowHeightAfter = 0, rowHeaderWidthAfter = 0;
    std::string cursors;
};

TEST(KVF_GridGlyphInteraction, ColumnSeparatorsResizeContinuouslyRowSeparatorsOnRelease) {
    RUN_IN_A_FRESH_PROCESS();
    static CellGrid *grid = nullptr;
    static DragRun run;
    static KVF_Point columnEdge, rowEdge, headerEdge;
    auto screen = [](KVF_Point p) {
        const KVF_Point c = grid->GlyphToClient(p);
        return ClientToScreenPoint(c.x, c.y);
    };
    auto cursorName = [] {
        const KVR_Cursor shown = KVR_Cursor::GetCursor();
        if (shown == KVF_GetCursorMetric(KVF_CursorMetric_ResizePaneEW))
            return std::string("EW");
        if (shown == KVF_GetCursorMetric(KVF_CursorMetric_ResizePaneNS))
            return std::string("NS");
        return std::string("other");
    };
    std::vector<std::function<void()>> steps = {
        [&] {
            grid->SetCanResizeRowHeightsByDragging(true);
            grid->InsureAllParametersCalculated();
            const KVF_GridColumn *c0 = grid->GetColumn(0);
            const KVF_GridRow *r0 = grid->GetRow(0);
            const auto &rects = grid->GetLayoutRects();
            columnEdge = KVF_Point(c0->Position.x + c0->Size.x, rects.ColumnHeaderRect.y + 5);
            rowEdge = KVF_Point(rects.RowHeaderRect.x + 10, r0->Position.y + r0->Size.y);
            headerEdge = KVF_Point(rects.RowHeaderBorderRect.x, rects.RowHeaderRect.y + 5);
            const POINT p = screen(columnEdge);
            W32SI_MovePointer(p.x, p.y);
        },
        [&] {
            run.cursors += cursorName();
            const POINT p = screen(rowEdge);
            W32SI_MovePointer(p.x, p.y);
        },
        [&] {
            run.cursors += " " + cursorName();
            const POINT p = screen(columnEdge);
            W32SI_MovePointer(p.x, p.y);
            W32SI_PressButton(VK_LBUTTON, TRUE);
        },
        [&] {
            const POINT p = screen(columnEdge);
            W32SI_MovePointer(p.x + 10, p.y);
        },
        [&] {
            run.columnWidths.push_back(grid->GetColumnWidth(0));
            const POINT p = screen(columnEdge);
            W32SI_MovePointer(p.x + 25, p.y);
        },
        [&] {
            run.columnWidths.push_back(grid->GetColumnWidth(0));
            W32SI_PressButton(VK_LBUTTON, FALSE);
        },
        [&] {
            run.columnWidths.push_back(grid->GetColumnWidth(0));
            const POINT p = screen(rowEdge);
            W32SI_MovePointer(p.x, p.y);
            W32SI_PressButton(VK_LBUTTON, TRUE);
        },
        [&] {
            const POINT p = screen(rowEdge);
            W32SI_MovePointer(p.x, p.y + 12);
        },
        [&] {
            run.rowHeightDuring = grid->GetRowHeight(0);
            W32SI_PressButton(VK_LBUTTON, FALSE);
        },
        [&] {
            run.rowHeightAfter = grid->GetRowHeight(0);
            const POINT p = screen(headerEdge);
            W32SI_MovePointer(p.x, p.y);
            W32SI_PressButton(VK_LBUTTON, TRUE);
        },
        [&] {
            const POINT p = screen(headerEdge);
            W32SI_MovePointer(p.x + 7, p.y);
        },
        [&] { W32SI_PressButton(VK_LBUTTON, FALSE); },
        [&] {
            run.rowHeaderWidthAfter = grid->GetRowHeaderWidth();
            KeepGoing();
        },
    };
    const int32_t code = RunProgramHere(
        [] {
            auto *owner = new Owner;
            grid = new CellGrid;
            for (int r = 0; r < 3; ++r)
                grid->AddRow(grid->MakeRow("cell"), G::AtEnd, 0);
            owner->AddChild(grid);
            return owner;
        },
        steps);
    EXPECT_EQ(code, 0);
    EXPECT_EQ(run.cursors, "EW NS");
    EXPECT_EQ(run.columnWidths, std::vector<int>({70, 85, 85})) << "the column follows the mouse";
    EXPECT_EQ(run.rowHeightDuring, 20) << "a row keeps its height until the release";
    EXPECT_EQ(run.rowHeightAfter, 32);
    EXPECT_EQ(run.rowHeaderWidthAfter, 37);
}

} // namespace
