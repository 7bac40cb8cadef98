/*
 * Sends command, update and notification messages through small glyph trees and checks who answers
 * and what the answer carries. An Editor under a plain root stands for the focused part of a
 * window: updates and commands dispatched at the root reach it, and it writes its state into the
 * message or takes the setting out of it. Requests from a container go the other way, from the
 * frame up to its owner. An update object may be used again only after Reset, since it keeps its
 * last answer.
 */
#include "KVF_StandardCommands.h"

#include "KVFTestSupport.h"
#include "KVF_ActionQueue.h"

#include <gtest/gtest.h>

namespace {

// Answers copy updates on the second try only (as a fallback) and toggles the paste state.
class Editor : public KVF_Glyph {
public:
    void HandleUpdate(KVF_UpdateMessage &m, bool secondTry) override {
        if (dynamic_cast<KVF_CopyCommandUpdateMessage *>(&m) && secondTry) {
            static_cast<KVF_StandardCommandUpdateMessage &>(m).Enabled = CanCopy;
            m.SetHandled();
        }
    }
    // The try is ignored, so a print command is taken the first time it arrives.
    void HandleCommand(KVF_CommandMessage &m, bool) override {
        if (auto *print = dynamic_cast<KVF_PrintCommandMessage *>(&m)) {
            AskedFirst = print->GetDisplayPrintDialogBox();
            m.SetHandled();
        }
    }
    bool CanCopy = true;
    // Starts as true so that the false found after printing can only have come from the message.
    bool AskedFirst = true;
};

struct Window {
    Window() {
        // The child is added before Place, which lays out only the children present at that time.
        root.AddChild(editor);
        root.Place(KVF_Rectangle(0, 0, 10, 10));
    }
    struct Root : KVF_Glyph {
        void Place(const KVF_Rectangle &r) {
            BoundingBox = r;
            for (KVF_Glyph *c = FirstChild; c; c = GetNextChild(c))
                LayoutChild(c, KVF_Point(0, 0), KVF_Point(r.width, r.height));
        }
    } root;
    Editor *editor = new Editor;
};

TEST(KVF_StandardCommands, AnUpdateNobodyHandlesLeavesTheCommandUnavailable) {
    Window w;
    KVF_PasteCommandUpdateMessage paste;
    // Set to true first, so that the false at the end shows that Reset cleared it and that nobody
    // set it again.
    paste.Enabled = true;
    paste.Reset();
    w.root.Dispatch(paste);
    EXPECT_FALSE(paste.IsHandled());
    EXPECT_FALSE(paste.Enabled);
}

// The way a toolbar keeps a button current: one update object, reset before each query, asked
// from a repeating idle action.
TEST(KVF_StandardCommands, AReusedUpdateGivesEachQueryAFreshAnswer) {
    EnsureFrameworkInitialized();
    Window w;
    KVF_CopyCommandUpdateMessage copy;
    std::vector<bool> answers;
    int owner = 0;
    // The action captures locals by reference and is filed under the address of owner, by which it
    // is removed before they go out of scope.
    KVF_ActionQueue::QueueRepeatingAction(
        [&] {
            copy.Reset();
            w.root.Dispatch(copy);
            answers.push_back(copy.IsHandled() && copy.Enabled);
        },
        &owner);
    for (bool canCopy : {true, false, true}) {
        w.editor->CanCopy = canCopy;
        // Makes the repeating action due again; the loop then runs until nothing is left for this
        // round. Three rounds give exactly three answers.
        KVF_ActionQueue::NewMessageReset();
        while (KVF_ActionQueue::ProcessNextAction()) {
        }
    }
    KVF_ActionQueue::RemoveAllActions(&owner);
    // Would add a fourth answer if the action were still queued.
    KVF_ActionQueue::ProcessAllQueuedActions();
    EXPECT_EQ(answers, (std::vector<bool>{true, false, true}));

    KVF_StandardToggleCommandUpdateMessage toggle;
    toggle.Enabled = toggle.ToggleState = true;
    toggle.Reset();
    EXPECT_FALSE(toggle.Enabled);
    EXPECT_FALSE(toggle.ToggleState);
}

TEST(KVF_StandardCommands, PrintCarriesWhetherToAskFirst) {
    Window w;
    KVF_PrintCommandMessage print(false);
    w.root.Dispatch(print);
    ASSERT_TRUE(print.IsHandled());
    EXPECT_FALSE(w.editor->AskedFirst);
    EXPECT_EQ(print.GetHandlingGlyph(), w.editor);
}

TEST(KVF_StandardCommands, ContainerRequestsTravelUpToTheOwner) {
    std::vector<HandlerCall> log;
    struct Owner : LoggingGlyph {
        using LoggingGlyph::LoggingGlyph;
        void HandleNotification(KVF_NotificationMessage &m, bool secondTry) override {
            // Logs first, then handles, so the owner's own entry is in the log. As it handles the
            // request on the first try, no second try follows.
            LoggingGlyph::HandleNotification(m, secondTry);
            if (dynamic_cast<KVF_ContainerCloseRequestNotificationMessage *>(&m))
                m.SetHandled();
        }
    } owner("owner", &log);
    auto *frame = new LoggingGlyph("frame", &log);
    owner.AddChild(frame);
    KVF_ContainerCloseRequestNotificationMessage close;
    frame->Dispatch(close);
    EXPECT_EQ(close.GetHandlingGlyph(), &owner);
    EXPECT_EQ(log, (std::vector<HandlerCall>{{"frame", false}, {"owner", false}}));
}

} // namespace
