/*
 * Checks how the selection manager keeps handles from one render to the next, which handle a click
 * picks, and how keys and drags reach the selected one. Render asks for each handle by its key
 * between BeginUpdate and EndUpdate, and the manager finds or makes it. The handles write what
 * they are told into Events and count themselves in Alive, which the fixture resets before each
 * test. A handle's Hook can render again in the middle of an operation, which shows whether a
 * handle lives on while its own code runs.
 */
#include "DravikTestSupport.h"
#include "Dravik_SelectionManager.h"

#include "KVF_KeyCodes.h"
#include "KVF_Message.h"

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace {

// Global because the manager constructs the handles itself, from a type and a key, so a test
// cannot hand them a log of its own.
std::vector<std::string> Events;
int Alive = 0;

// A handle that logs what reaches it under its label; a hook may act inside its operations.
class Handle : public Dravik_SelectableObject {
public:
    Handle() { ++Alive; }
    ~Handle() override { --Alive; }
    void Edit() override { Note("edit"); }
    void NoteDeleteRequest() override { Note("delete"); }
    void NoteSelection() override { Note("selected"); }
    void NoteLeftMouseDragBegin(KV_Point<double>) override { Note("begin"); }
    void NoteLeftMouseDragMove(KV_Point<double>, KV_Point<double>) override { Note("move"); }
    void NoteLeftMouseDragEnd(KV_Point<double>, KV_Point<double>, bool cancelled) override {
        Note(cancelled ? "cancelled" : "end");
    }
    // The event is logged before the hook acts, so it stands ahead of whatever the hook causes. A
    // hook may call Note itself, which calls the hook again with the new text; it must act only on
    // the event it waits for, or the calls would never end.
    void Note(const std::string &event) {
        Events.push_back(Label + ":" + event);
        if (Hook)
            Hook(event);
    }
    std::string Label;
    std::function<void(const std::string &)> Hook;
};

// Behaves like Handle and differs only in type, for rendering a key as another kind of handle than
// before.
class OtherHandle : public Handle {};

// Takes a corner and a size, not two corners: Box(60, 0, 2, 2) reaches from x = 60 to x = 62.
KVCG_Polygon Box(double x, double y, double width, double height) {
    return KVCG_Polygon(KVCG_BBox(x, y, width, height));
}

// The defaults let most cases give only a key and an area; "other" asks for an OtherHandle under
// that key.
struct Drawn {
    const char *key;
    KVCG_Polygon area;
    Dravik_SelectableObject::SelectionPriorityType priority =
        Dravik_SelectableObject::SelectionPriority_Normal;
    bool other = false;
};

// A render of the handles, in drawing order.
void Render(Dravik_SelectionManager &manager, const std::vector<Drawn> &handles) {
    manager.BeginUpdate();
    for (const Drawn &d : handles) {
        // This may be a handle kept from the last render, so its label, area and priority are set
        // again each time.
        Handle *h = d.other ? manager.AccessObject<OtherHandle>(d.key) : manager.AccessObject<Handle>(d.key);
        h->Label = d.key;
        h->SetArea(d.area);
        h->SetSelectionPriority(d.priority);
    }
    // Handles whose key was not asked for since BeginUpdate are dropped here, unless one of them
    // is in the middle of an operation.
    manager.EndUpdate();
}

std::string Selected(const Dravik_SelectionManager &manager) {
    // Built with the length, so that a key containing a null character would not be cut short.
    const KV_String &key = manager.GetSelectedKey();
    return std::string(key.GetCharPtr(), key.GetLength());
}

struct SelectionManagerTest : ::testing::Test {
    void SetUp() override {
        Events.clear();
        Alive = 0;
    }
    // Runs after the test's body has returned and its local managers are destroyed, so a handle
    // still counted now was leaked.
    void TearDown() override { EXPECT_EQ(Alive, 0) << "a handle outlived its manager"; }
    // A member, so it holds for the whole test: a failed assertion throws, and a test can expect
    // it with EXPECT_THROW.
    AssertActionScope throwing{KV_BadAssertAction_ThrowException};
};

TEST_F(SelectionManagerTest, ARenderKeepsTheHandlesItDrawsAgainAndTheirSelection) {
    {
        // The manager lives in an inner block, so that it is destroyed before the last check
        // counts the handles.
        Dravik_SelectionManager manager;
        Render(manager, {{"a", Box(0, 0, 10, 10)}, {"b", Box(20, 0, 10, 10)}});
        manager.SelectByLocation(KV_Point<double>(5, 5));
        EXPECT_EQ(Selected(manager), "a");
        Dravik_SelectableObject *first = manager.GetSelectedObject();

        Render(manager, {{"a", Box(0, 0, 10, 10)}});
        EXPECT_EQ(manager.GetNumObjects(), 1);
        EXPECT_EQ(manager.GetSelectedObject(), first) << "the same handle is kept";

        // Drawn again under its key as another kind of handle: replaced, still selected.
        Render(manager, {{"a", Box(0, 0, 10, 10), Dravik_SelectableObject::SelectionPriority_Normal, true}});
        // The selection goes by key, so it passes to the new object under "a". Alive is 1 because
        // the old one has been destroyed.
        EXPECT_EQ(Selected(manager), "a");
        EXPECT_NE(dynamic_cast<OtherHandle *>(manager.GetSelectedObject()), nullptr);
        EXPECT_EQ(Alive, 1);

        Render(manager, {{"b", Box(20, 0, 10, 10)}});
        // A render without the selected key clears the key too, so drawing "a" again later would
        // not bring the selection back.
        EXPECT_EQ(Selected(manager), "");
        EXPECT_EQ(manager.GetSelectedObject(), nullptr);

        // Selected by key before the render that makes it.
        manager.UpdateSelectedObject("c");
        // The manager holds the key "c" although no handle has it yet; the next render makes the
        // handle and it is selected at once.
        EXPECT_EQ(manager.GetSelectedObject(), nullptr);
        Render(manager, {{"c", Box(0, 0, 1, 1)}});
        EXPECT_NE(manager.GetSelectedObject(), nullptr);
        EXPECT_EQ(Events, (std::vector<std::string>{"a:selected"})) << "selection by key tells nobody";
    }
    EXPECT_EQ(Alive, 0);
}

TEST_F(SelectionManagerTest, SelectionByLocationPrefersTheTopmostThenTheNearestOutline) {
    const Drawn under{"under", Box(0, 0, 40, 40)};
    const Drawn over{"over", Box(10, 10, 10, 10)};
    const Drawn small{"small", Box(60, 0, 2, 2)};
    // A polygon of two points, that is a line along y = 50 from x = 0 to x = 100.
    const Drawn edge{"edge", KVCG_Polygon(KV_Point<double>(0, 50), KV_Point<double>(100, 50)),
                     Dravik_SelectableObject::SelectionPriority_Edge};
    const Drawn hidden{"hidden", KVCG_Polygon()};
    // The small box ends at x = 62, so a click at x = 71 is 9 mm away and selects it, while one at
    // x = 73 is 11 mm away and does not. With an edge drawn, 9 mm is already too far. The click at
    // (30, 48.5) is 1.5 mm from the edge's line; the one at (15, 15) is 35 mm from it.
    const struct {
        const char *what;
        std::vector<Drawn> drawn;
        KV_Point<double> click;
        const char *selected;
    } cases[] = {
        {"inside two areas: the one drawn last", {under, over, small}, {15, 15}, "over"},
        {"drawn in the other order", {over, under, small}, {15, 15}, "under"},
        {"9 mm beside an outline, inside nothing", {under, small}, {71, 1}, "small"},
        {"11 mm beside it", {small}, {73, 1}, ""},
        {"9 mm beside it while an edge is visible", {under, small, edge}, {71, 1}, ""},
        {"within 2 mm of the edge inside a larger area", {under, edge}, {30, 48.5}, "edge"},
        {"an edge visible, the click inside an area far from it", {under, edge}, {15, 15}, "under"},
        {"a hidden handle is never selected", {hidden}, {0, 0}, ""},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.what);
        // A new manager for each case, so that no selection is carried over from the case before.
        Dravik_SelectionManager manager;
        Render(manager, c.drawn);
        manager.SelectByLocation(c.click);
        EXPECT_EQ(Selected(manager), c.selected);
    }
}

TEST_F(SelectionManagerTest, CtrlDeleteIsConsumedAndGoesToTheSelectedHandle) {
    // The first row has nothing selected: the key still counts as handled, but no handle hears of
    // it. Shift, Alt, a missing Ctrl or a second try each leave the key unhandled.
    const struct {
        bool select, shift, control, alt, secondTry;
        char key;
        bool handled;
        std::vector<std::string> events;
    } cases[] = {
        {false, false, true, false, false, KVF_Key_Delete, true, {}},
        {true, false, true, false, false, KVF_Key_Delete, true, {"a:delete"}},
        {true, false, false, false, false, KVF_Key_Delete, false, {}},
        {true, true, true, false, false, KVF_Key_Delete, false, {}},
        {true, false, true, true, false, KVF_Key_Delete, false, {}},
        {true, false, true, false, true, KVF_Key_Delete, false, {}},
        {true, false, true, false, false, 'd', false, {}},
    };
    for (const auto &c : cases) {
        Dravik_SelectionManager manager;
        Render(manager, {{"a", Box(0, 0, 10, 10)}});
        if (c.select)
            manager.SelectByLocation(KV_Point<double>(5, 5));
        // Cleared after the click, which has logged "a:selected" itself.
        Events.clear();
        KVF_DownKeyMessage key(c.key, c.shift, c.control, c.alt);
        manager.HandleKey(key, c.secondTry);
        EXPECT_EQ(key.IsHandled(), c.handled);
        EXPECT_EQ(Events, c.events);
    }
}

TEST_F(SelectionManagerTest, AHandleIsAskedForOnlyInsideARender) {
    Dravik_SelectionManager manager;
    // No BeginUpdate has been called, so asking for a handle throws and makes none.
    EXPECT_THROW(manager.AccessObject<Handle>("a"), KV_Exception);
}

TEST_F(SelectionManagerTest, ADraggedHandleSurvivesARenderThatNoLongerDrawsIt) {
    Dravik_SelectionManager manager;
    Render(manager, {{"a", Box(0, 0, 10, 10)}});
    manager.SelectByLocation(KV_Point<double>(5, 5));
    manager.NoteLeftMouseDragBegin(KV_Point<double>(5, 5));
    EXPECT_TRUE(manager.GetSelectedObject()->IsBeingDragged());
    // The move renders without the handle's key, as a chunk renamed by the drag would.
    auto *handle = static_cast<Handle *>(manager.GetSelectedObject());
    // The first move already drops the key "a" from the drawing, and the second move must still
    // reach the same handle.
    handle->Hook = [&](const std::string &event) {
        if (event == "move")
            Render(manager, {{"renamed", Box(0, 0, 10, 10)}});
    };
    manager.NoteLeftMouseDragMove(KV_Point<double>(5, 5), KV_Point<double>(8, 5));
    manager.NoteLeftMouseDragMove(KV_Point<double>(5, 5), KV_Point<double>(9, 5));
    // The dragged handle, kept although it is no longer drawn, and the one drawn as "renamed".
    EXPECT_EQ(Alive, 2);
    manager.NoteLeftMouseDragEnd(KV_Point<double>(5, 5), KV_Point<double>(9, 5), false);
    EXPECT_EQ(Events, (std::vector<std::string>{"a:selected", "a:begin", "a:move", "a:move", "a:end"}));
    // Not drawn since: gone once the drag ended.
    EXPECT_EQ(Alive, 1);
    // The selection does not pass to "renamed", although it lies where the dragged handle was.
    EXPECT_EQ(manager.GetSelectedObject(), nullptr);
}

TEST_F(SelectionManagerTest, AHandleIsNotDeletedInsideItsOwnOperation) {
    Dravik_SelectionManager manager;
    Render(manager, {{"a", Box(0, 0, 10, 10)}});
    manager.SelectByLocation(KV_Point<double>(5, 5));
    auto *handle = static_cast<Handle *>(manager.GetSelectedObject());
    // Deleting its chunk re-renders the map without it, and without the key as another kind.
    handle->Hook = [&](const std::string &event) {
        if (event == "delete") {
            Render(manager, {});
            // Note uses the handle's own members after the render that dropped it, so the handle
            // must not have been destroyed yet.
            handle->Note("after render");
        } else if (event == "edit") {
            Render(manager,
                   {{"a", Box(0, 0, 10, 10), Dravik_SelectableObject::SelectionPriority_Normal, true}});
            handle->Note("after replace");
        }
    };
    manager.EditSelection();
    EXPECT_EQ(Alive, 1) << "the replaced handle goes once its edit returns";
    EXPECT_NE(dynamic_cast<OtherHandle *>(manager.GetSelectedObject()), nullptr);
    // Fetched again because the first handle is gone, and its hook with it; the one that replaced
    // it needs a hook of its own.
    handle = static_cast<Handle *>(manager.GetSelectedObject());
    handle->Hook = [&](const std::string &event) {
        if (event == "delete") {
            Render(manager, {});
            handle->Note("after render");
        }
    };
    // The flags are shift, control and alt, so this is Ctrl+Delete on the first try.
    KVF_DownKeyMessage key(KVF_Key_Delete, false, true, false);
    manager.HandleKey(key, false);
    EXPECT_EQ(Alive, 0);
    EXPECT_EQ(manager.GetSelectedObject(), nullptr);
    // "a:selected" stands there once: the handle that replaced the first took over the selection
    // without being told.
    EXPECT_EQ(Events, (std::vector<std::string>{"a:selected", "a:edit", "a:after replace", "a:delete",
                                                "a:after render"}));
}

} // namespace
