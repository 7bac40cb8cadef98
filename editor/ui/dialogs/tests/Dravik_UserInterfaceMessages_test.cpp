// The map's user-interface change notifications: dispatched from the workspace, they reach every
// glyph of the tree, those of a pane laid out with no extent included, in depth-first order, and a
// receiver that handles the point kind stops nothing for the others.

#include "../../../../lib/KVF/tests/KVFControlTestSupport.h"

#include "Dravik_UserInterfaceMessages.h"
#include "Dravik_Workspace.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

// All receivers write to this one list, so it shows the order between glyphs as well as what each
// one got.
std::vector<std::string> Seen;

// Notes what reaches it; the "grid" handles added points.
class Receiver : public KVF_Glyph {
public:
    explicit Receiver(std::string name, bool handlesPoints = false)
        : Name(std::move(name)), HandlesPoints(handlesPoints) {}
    void HandleNotification(KVF_NotificationMessage &m, bool secondTry) override {
        // A second try is ignored, which keeps it to one entry for each glyph and message.
        if (secondTry)
            return;
        if (auto *s = dynamic_cast<Dravik_UserInterfaceChangeNotificationMessage_SegmentSelectedInMap *>(&m))
            Seen.push_back(Name + " selected " + std::to_string(s->Index) + (s->Edit ? " edit" : ""));
        else if (auto *d =
                     dynamic_cast<Dravik_UserInterfaceChangeNotificationMessage_SegmentDeletedInMap *>(&m))
            Seen.push_back(Name + " deleted " + std::to_string(d->Index));
        else if (auto *p =
                     dynamic_cast<Dravik_UserInterfaceChangeNotificationMessage_PointAddedOnMap *>(&m)) {
            // The coordinates are cut to whole numbers, so 10.0 is noted as "10" and not as
            // "10.000000".
            Seen.push_back(Name + " point " + std::to_string(int(p->Point.x)) + "," +
                           std::to_string(int(p->Point.y)));
            // Marking the message as handled is what turns the dispatcher's result to true.
            if (HandlesPoints)
                m.SetHandled();
        }
    }

private:
    std::string Name;
    bool HandlesPoints;
};

TEST(UserInterfaceMessages, ReachEveryGlyphBelowTheWorkspaceHiddenPanesIncluded) {
    Seen.clear();
    // No workspace is registered yet, so the dispatch has to return false, and nothing may be
    // noted.
    EXPECT_FALSE(Dravik_DispatchUserInterfaceChangeNotificationMessage_SegmentDeletedInMap(KV_UID(), 0));
    FocusRoot workspace;
    auto *textPane = new Receiver("text");
    auto *hiddenPane = new Receiver("hidden");
    workspace.AddChild(textPane);
    workspace.AddChild(hiddenPane);
    textPane->AddChild(new Receiver("grid", true));
    textPane->LayoutChild(textPane->GetFirstChild(), KVF_Rectangle(0, 0, 100, 50));
    workspace.LayoutChild(textPane, KVF_Rectangle(0, 0, 200, 100));
    // An empty rectangle stands for a pane that is not showing. Its entries in the expected text
    // prove that delivery does not depend on a glyph's extent.
    workspace.LayoutChild(hiddenPane, KVF_Rectangle(0, 0, 0, 0));
    Dravik_RegisterWorkspace(&workspace);
    const KV_UID chunk = KV_UID::GenerateUnique();
    // False although three glyphs note the message: the result says whether one of them handled
    // it, not whether it arrived.
    EXPECT_FALSE(Dravik_DispatchUserInterfaceChangeNotificationMessage_SegmentSelectedInMap(chunk, 3, true));
    EXPECT_FALSE(Dravik_DispatchUserInterfaceChangeNotificationMessage_SegmentDeletedInMap(chunk, 2));
    EXPECT_TRUE(
        Dravik_DispatchUserInterfaceChangeNotificationMessage_PointAddedOnMap(KV_Point<double>(10, -20)));
    // The workspace is a local variable, so its registration must be taken back before it goes out
    // of scope.
    Dravik_RegisterWorkspace(nullptr);
    // The selection and the deletion are noted by text, grid and hidden in turn. The point is
    // noted by text and grid alone: grid handles it, and the expected text holds no entry for
    // hidden, which comes next in the order.
    EXPECT_EQ(Joined(Seen),
              "text selected 3 edit grid selected 3 edit hidden selected 3 edit "
              "text deleted 2 grid deleted 2 hidden deleted 2 text point 10,-20 grid point 10,-20");
}
} // namespace
