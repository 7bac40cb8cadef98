// Workspace items in a running program with two overlapped panes side by side: a title-bar drag
// moves an item within its pane, never before the origin, and over the other pane's view moves it
// into that pane; a drag cancelled with Escape changes nothing.

#include "KVFControlTestSupport.h"
#include "KVFTestSupport.h"
#include "KVF_PLUGIN_OverlappedWorkspacePane.h"
#include "KVF_WindowBorderGlyph.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

using Item = KVF_PLUGIN_WorkspaceItemGlyph;
using Pane = KVF_PLUGIN_OverlappedWorkspacePaneGlyph;
using Rect = KV_Rectangle<int32_t>;

class TwoPaneWorkspace : public KVF_PLUGIN_WorkspaceGlyph {
public:
    TwoPaneWorkspace() {
        auto *board = new PlacingRecorder;
        for (int i = 0; i < 2; ++i) {
            Panes[i] = new Pane;
            Panes[i]->SetContainingWorkspace(this);
            board->Add(Panes[i], KVF_Rectangle(400 * i, 0, 400, 300));
        }
        SetClient(board);
    }
    void Add(Item *item) override { Panes[0]->Add(item); }
    KVF_PLUGIN_WorkspacePaneGlyph *GetFocusPane() override { return Panes[0]; }
    KVF_PLUGIN_WorkspacePaneGlyph *GetNextPane() override { return Panes[1]; }
    KVF_PLUGIN_WorkspacePaneGlyph *GetPreviousPane() override { return Panes[1]; }
    KVF_PLUGIN_WorkspacePaneIterator GetPaneIterator(OrderType) override {
        List = {Panes[0], Panes[1]};
        return KVF_PLUGIN_WorkspacePaneIterator(
            new KV_ArrayIteratorReference<KVF_PLUGIN_WorkspacePaneGlyph *>(List.data(), 2));
    }
    Pane *Panes[2];
    std::vector<KVF_PLUGIN_WorkspacePaneGlyph *> List;
};

TwoPaneWorkspace *TheWorkspace = nullptr;
Item *Dragged = nullptr;
KVF_PLUGIN_WorkspacePaneGlyph *FirstPane = nullptr;
KVF_PLUGIN_WorkspacePaneGlyph *SecondPane = nullptr;

KVF_Glyph *MakeWorkspace() {
    TheWorkspace = new TwoPaneWorkspace;
    FirstPane = TheWorkspace->Panes[0];
    SecondPane = TheWorkspace->Panes[1];
    Dragged = new Item;
    TheWorkspace->Add(Dragged);
    Pane::SetItemLayout(Dragged, Rect(40, 40, 200, 150));
    return TheWorkspace;
}

// A point of the dragged item's title bar, in the client area.
KVF_Point TitleBarPoint() {
    KVF_Glyph *row = Dragged->GetItemClientBorder()->GetTitleBarRow();
    const KVF_Rectangle r = row->GetBoundingBox();
    return KVF_Point(r.x + 30, r.y + r.height / 2);
}

struct Grab {
    KVF_Point Start;
};
Grab TheGrab;

void PressTitleBar() {
    TheGrab.Start = TitleBarPoint();
    MovePointerInClient(TheGrab.Start.x, TheGrab.Start.y);
    W32SI_PressButton(VK_LBUTTON, TRUE);
}

// Moves by the offset from the grab, in two steps so that the drag starts.
std::function<void()> MoveBy(int dx, int dy) {
    return [dx, dy] {
        MovePointerInClient(TheGrab.Start.x + dx / 2, TheGrab.Start.y + dy / 2);
        MovePointerInClient(TheGrab.Start.x + dx, TheGrab.Start.y + dy);
    };
}

std::function<void()> MoveTo(int x, int y) {
    return [x, y] {
        MovePointerInClient((TheGrab.Start.x + x) / 2, (TheGrab.Start.y + y) / 2);
        MovePointerInClient(x, y);
    };
}

void Release() {
    W32SI_PressButton(VK_LBUTTON, FALSE);
}

struct Observed {
    Rect Layout;
    KVF_PLUGIN_WorkspacePaneGlyph *Pane = nullptr;
};

std::function<void()> Observe(Observed *o) {
    return [o] {
        o->Layout = Pane::GetItemLayout(Dragged);
        o->Pane = Dragged->GetContainingPane();
        KeepGoing();
    };
}

TEST(KVF_PLUGIN_WorkspaceWindow, TitleBarDragsMoveItemsWithinAndAcrossPanes) {
    RUN_IN_A_FRESH_PROCESS();
    Observed start, moved, clamped, cancelled, across;
    const int32_t code = RunProgramHere(
        &MakeWorkspace, {Observe(&start), PressTitleBar, MoveBy(50, 30), Release, Observe(&moved),
                         // To the view's top left corner: the item stops at the background's origin.
                         PressTitleBar, MoveTo(12, 8), Release, Observe(&clamped),
                         // Over the other pane's view the item changes panes.
                         PressTitleBar, MoveBy(450, 60), Release, Observe(&across),
                         // Escape ends the drag without a drop.
                         PressTitleBar, MoveBy(60, 60),
                         [] {
                             W32SI_PressKey(VK_ESCAPE, TRUE);
                             W32SI_PressKey(VK_ESCAPE, FALSE);
                         },
                         Release, Observe(&cancelled)});
    EXPECT_EQ(code, 0);
    EXPECT_EQ(start.Layout, Rect(40, 40, 200, 150));
    EXPECT_EQ(start.Pane, FirstPane);
    EXPECT_EQ(moved.Pane, FirstPane);
    EXPECT_EQ(moved.Layout, Rect(90, 70, 200, 150));
    EXPECT_EQ(clamped.Layout, Rect(0, 0, 200, 150));
    EXPECT_EQ(cancelled.Layout, across.Layout);
    EXPECT_EQ(cancelled.Pane, SecondPane);
    EXPECT_EQ(across.Pane, SecondPane);
    EXPECT_EQ(across.Layout.width, 200);
}

} // namespace
