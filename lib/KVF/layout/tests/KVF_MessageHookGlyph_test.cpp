// The message hook glyph: hooks see the messages routed to it, newest first, until one handles
// them; the interests decide only whether a walk starts; hooks uninstall themselves and others
// safely during a walk; owner IDs group hooks; an exception releases the walk; families the
// glyph does not offer pass untouched; and a message no hook handles goes on to the client.

#include "KVF_MessageHookGlyph.h"

#include "KVFTestSupport.h"
#include "KVF_MessageRouter.h"

#include <gtest/gtest.h>

#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

namespace {

using Hook = KVF_MessageHookGlyph;

struct Fixture {
    // The client logs into the same list as the hooks, so a single log shows the order in which
    // hooks and client were called.
    Fixture() : Client(new LoggingGlyph("client", &Calls)), Glyph(Client) { Client->SetRect(0, 0, 10, 10); }

    // A hook that logs its name and try, and handles the message when told.
    KVF_GlyphMessageHookID Install(const std::string &name, uint32_t interests, bool handles = false,
                                   KVF_GlyphMessageHookID owner = nullptr) {
        // The hook captures the fixture's address, so a fixture must stay where it was built while
        // its hooks are installed. The name is copied, because the argument is often a temporary
        // that is gone by the time the hook runs.
        return Glyph.InstallMessageHook(
            [this, name, handles](KVF_Message &m, bool secondTry) {
                Calls.push_back({name, secondTry});
                if (handles)
                    m.SetHandled();
            },
            interests, owner);
    }
    // Drops the try flag, for tests that care only about which hooks ran and in what order.
    std::vector<std::string> Names() const {
        std::vector<std::string> names;
        for (const HandlerCall &c : Calls)
            names.push_back(c.Name);
        return names;
    }

    // Declared first and so destroyed last: the log outlives the glyph, whose hooks write to it.
    std::vector<HandlerCall> Calls;
    LoggingGlyph *Client;
    KVF_MessageHookGlyph Glyph;
};

TEST(KVF_MessageHookGlyph, NewestHookFirstAndTheFirstToHandleEndsTheWalk) {
    Fixture f;
    f.Install("A", Hook::HookInterest_Command);
    f.Install("B", Hook::HookInterest_Command);
    KVF_CommandMessage command;
    f.Glyph.HandleCommand(command, false);
    // Neither hook handles the message, so the walk runs through both, the later installed one
    // first.
    EXPECT_EQ(f.Names(), (std::vector<std::string>{"B", "A"}));

    f.Calls.clear();
    f.Install("C", Hook::HookInterest_Command, true);
    KVF_CommandMessage handled;
    f.Glyph.HandleCommand(handled, true);
    // C is the newest and handles the message, so B and A are not called. The true passed to the
    // handler reaches the hook as its second-try flag.
    EXPECT_EQ(f.Calls, (std::vector<HandlerCall>{{"C", true}}));
    EXPECT_TRUE(handled.IsHandled());
}

TEST(KVF_MessageHookGlyph, InterestsDecideOnlyWhetherTheWalkStarts) {
    Fixture f;
    f.Install("updates", Hook::HookInterest_Update);
    KVF_CommandMessage command;
    f.Glyph.HandleCommand(command, false);
    EXPECT_TRUE(f.Calls.empty());
    // Another hook's interest in commands starts the walk, and every hook is called.
    f.Install("commands", Hook::HookInterest_Command);
    // The same message can be sent again because no hook has handled it; a handled one would end
    // the walk at the first hook.
    f.Glyph.HandleCommand(command, false);
    EXPECT_EQ(f.Names(), (std::vector<std::string>{"commands", "updates"}));
    // The union is the bitwise OR of the interests of the installed hooks.
    EXPECT_EQ(f.Glyph.ComputeUnionHookInterests(),
              uint32_t(Hook::HookInterest_Update | Hook::HookInterest_Command));
}

// Pairs each handler with each interest, which catches a handler that tests the wrong interest bit
// as well as one that tests none.
TEST(KVF_MessageHookGlyph, EachHandlerOffersItsOwnInterest) {
    struct Case {
        const char *name;
        uint32_t interest;
        std::function<void(Hook &)> deliver;
    };
    // Each message type has its own class and handler, so an entry carries a function that builds
    // the message and calls the handler that goes with it.
    const Case cases[] = {
        {"key", Hook::HookInterest_Key,
         [](Hook &g) {
             KVF_DownKeyMessage m('a');
             g.HandleKey(m, false);
         }},
        {"key up", Hook::HookInterest_KeyUp,
         [](Hook &g) {
             KVF_UpKeyMessage m('a');
             g.HandleKeyUp(m, false);
         }},
        {"left down", Hook::HookInterest_MouseLeftDown,
         [](Hook &g) {
             KVF_LeftDownMouseMessage m;
             g.HandleMouseLeftDown(m, false);
         }},
        {"left double", Hook::HookInterest_MouseLeftDoubleClick,
         [](Hook &g) {
             KVF_LeftDoubleClickMouseMessage m;
             g.HandleMouseLeftDoubleClick(m, false);
         }},
        {"left up", Hook::HookInterest_MouseLeftUp,
         [](Hook &g) {
             KVF_LeftUpMouseMessage m;
             g.HandleMouseLeftUp(m, false);
         }},
        {"right down", Hook::HookInterest_MouseRightDown,
         [](Hook &g) {
             KVF_RightDownMouseMessage m;
             g.HandleMouseRightDown(m, false);
         }},
        {"right double", Hook::HookInterest_MouseRightDoubleClick,
         [](Hook &g) {
             KVF_RightDoubleClickMouseMessage m;
             g.HandleMouseRightDoubleClick(m, false);
         }},
        {"right up", Hook::HookInterest_MouseRightUp,
         [](Hook &g) {
             KVF_RightUpMouseMessage m;
             g.HandleMouseRightUp(m, false);
         }},
        {"move", Hook::HookInterest_MouseMove,
         [](Hook &g) {
             KVF_MoveMouseMessage m;
             g.HandleMouseMove(m, false);
         }},
        {"cursor", Hook::HookInterest_MouseSetCursor,
         [](Hook &g) {
             KVF_SetCursorMouseMessage m;
             g.HandleMouseSetCursor(m, false);
         }},
        {"focus", Hook::HookInterest_FocusChange,
         [](Hook &g) {
             KVF_FocusChangeMessage m(KVF_FocusChangeMessage::Change_Gain,
                                      KVF_FocusChangeMessage::Reason_Window);
             g.HandleFocusChange(m, false);
         }},
        {"command", Hook::HookInterest_Command,
         [](Hook &g) {
             KVF_CommandMessage m;
             g.HandleCommand(m, false);
         }},
        {"notification", Hook::HookInterest_Notification,
         [](Hook &g) {
             KVF_NotificationMessage m;
             g.HandleNotification(m, false);
         }},
        {"update", Hook::HookInterest_Update,
         [](Hook &g) {
             KVF_UpdateMessage m;
             g.HandleUpdate(m, false);
         }},
        {"generic", Hook::HookInterest_GenericMessage,
         [](Hook &g) {
             KVF_GenericMessage m;
             g.HandleGenericMessage(m, false);
         }},
    };
    // Fifteen entries give 225 pairs. Each pair gets a new fixture with one hook, so no other
    // hook's interest can start the walk, and the hook runs only in the fifteen pairs where the
    // two interests match.
    for (const Case &c : cases) {
        for (const Case &other : cases) {
            Fixture f;
            f.Install("hook", other.interest);
            c.deliver(f.Glyph);
            EXPECT_EQ(f.Calls.size(), c.interest == other.interest ? 1u : 0u)
                << c.name << " / " << other.name;
        }
    }
}

TEST(KVF_MessageHookGlyph, HooksUninstalledDuringAWalkAreSkipped) {
    Fixture f;
    // This hook is installed first and so called last. It shows that the walk goes on past the
    // removed ones to the hooks that remain.
    const auto *older = f.Install("older", Hook::HookInterest_Command);
    KVF_GlyphMessageHookID next = f.Install("next", Hook::HookInterest_Command);
    // The newest hook removes itself and the next one, then still uses what it captured.
    auto captured = std::make_shared<std::string>("self");
    // The hook needs its own ID, which exists only once the installation has returned. It
    // therefore captures this variable by reference and reads it when the walk runs, whereas the
    // ID of the next hook is already known and is copied.
    KVF_GlyphMessageHookID self = nullptr;
    self = f.Glyph.InstallMessageHook(
        [&f, &self, next, captured](KVF_Message &, bool) {
            // Removes the very hook that is running. Its callable must stay alive until it
            // returns, or the captured string read two lines further down would already be gone.
            f.Glyph.UninstallMessageHooks(self);
            f.Glyph.UninstallMessageHooks(next);
            f.Calls.push_back({*captured, false});
        },
        Hook::HookInterest_Command, nullptr);
    KVF_CommandMessage command;
    f.Glyph.HandleCommand(command, false);
    // The next hook was still ahead in the walk when it was uninstalled, so its absence from the
    // log shows that the walk looks again at what is still installed.
    EXPECT_EQ(f.Names(), (std::vector<std::string>{"self", "older"}));

    f.Calls.clear();
    f.Glyph.HandleCommand(command, false);
    // On a fresh walk both uninstalled hooks are gone for good.
    EXPECT_EQ(f.Names(), (std::vector<std::string>{"older"}));
    EXPECT_NE(older, nullptr);
}

TEST(KVF_MessageHookGlyph, HookInstalledDuringAWalkWaitsForTheNextOne) {
    Fixture f;
    f.Install("old", Hook::HookInterest_Command);
    // Lets only the first call install a hook. Without it the second walk would add yet another
    // one.
    bool installed = false;
    f.Glyph.InstallMessageHook(
        [&](KVF_Message &, bool) {
            f.Calls.push_back({"installer", false});
            if (!installed) {
                installed = true;
                f.Install("new", Hook::HookInterest_Command);
            }
        },
        Hook::HookInterest_Command, nullptr);
    KVF_CommandMessage command;
    f.Glyph.HandleCommand(command, false);
    // The new hook goes in front of the installer, a place the running walk has already passed, so
    // only the next walk meets it, and meets it first.
    EXPECT_EQ(f.Names(), (std::vector<std::string>{"installer", "old"}));
    f.Calls.clear();
    f.Glyph.HandleCommand(command, false);
    EXPECT_EQ(f.Names(), (std::vector<std::string>{"new", "installer", "old"}));
}

TEST(KVF_MessageHookGlyph, OwnerIDsGroupHooks) {
    Fixture f;
    // Hooks installed without an owner get an ID each, distinct and not null, so that one can be
    // removed without the other.
    const KVF_GlyphMessageHookID a = f.Install("a", Hook::HookInterest_Command);
    const KVF_GlyphMessageHookID b = f.Install("b", Hook::HookInterest_Command);
    EXPECT_NE(a, nullptr);
    EXPECT_NE(a, b);
    // Only the address matters, as an ID unique to this owner. The value is not used.
    int owner = 0;
    EXPECT_EQ(f.Install("x", Hook::HookInterest_Command, false, &owner), &owner);
    f.Install("y", Hook::HookInterest_Update, false, &owner);
    // One call removes both hooks of the owner, although x asked for commands and y for updates.
    f.Glyph.UninstallMessageHooks(&owner);
    f.Glyph.UninstallMessageHooks(a);
    KVF_CommandMessage command;
    f.Glyph.HandleCommand(command, false);
    EXPECT_EQ(f.Names(), (std::vector<std::string>{"b"}));
    // The update interest came from y alone and must leave the union together with it.
    EXPECT_EQ(f.Glyph.ComputeUnionHookInterests(), uint32_t(Hook::HookInterest_Command));
}

TEST(KVF_MessageHookGlyph, ThrowingHookReleasesItsWalk) {
    Fixture f;
    f.Install("after", Hook::HookInterest_Command);
    // Installed after the other hook and so called before it. The exception ends each walk here,
    // which is why the log is still empty after the loop.
    KVF_GlyphMessageHookID thrower =
        f.Glyph.InstallMessageHook([](KVF_Message &, bool) { throw std::runtime_error("hook failed"); },
                                   Hook::HookInterest_Command, nullptr);
    // More throws than there are walk cursors: each walk gives its cursor back.
    for (int i = 0; i < Hook::MaxNumActiveHookCursors + 2; ++i) {
        KVF_CommandMessage command;
        EXPECT_THROW(f.Glyph.HandleCommand(command, false), std::runtime_error);
    }
    EXPECT_TRUE(f.Calls.empty());
    f.Glyph.UninstallMessageHooks(thrower);
    // A cursor lost to an earlier throw would show up here, either as a reported assertion or as a
    // walk that never reaches the remaining hook.
    const std::string reported = ReportedAssertions([&] {
        KVF_CommandMessage command;
        f.Glyph.HandleCommand(command, false);
    });
    EXPECT_EQ(reported, "");
    EXPECT_EQ(f.Names(), (std::vector<std::string>{"after"}));
}

TEST(KVF_MessageHookGlyph, WalksNestDeeperThanTheCursorsAreRefused) {
    Fixture f;
    int depth = 0, deepest = 0;
    // The hook sends a new command to the glyph that is calling it, so each walk starts another
    // inside itself. Only the refusal of a walk ends this recursion.
    f.Glyph.InstallMessageHook(
        [&](KVF_Message &, bool) {
            deepest = std::max(deepest, ++depth);
            KVF_CommandMessage inner;
            f.Glyph.HandleCommand(inner, false);
            --depth;
        },
        Hook::HookInterest_Command, nullptr);
    const std::string reported = ReportedAssertions([&] {
        KVF_CommandMessage command;
        f.Glyph.HandleCommand(command, false);
    });
    EXPECT_NE(reported.find("NumActiveHookCursors < MaxNumActiveHookCursors"), std::string::npos);
    // Each walk that gets a cursor runs the hook once, one level deeper. The walk after the last
    // cursor is refused before it calls a hook, so the depth stops exactly at the limit.
    EXPECT_EQ(deepest, Hook::MaxNumActiveHookCursors);
}

TEST(KVF_MessageHookGlyph, UnofferedFamiliesAndUnhandledMessagesPassThrough) {
    // Only the log of this fixture is used. Declared before the root, it outlives the tree that
    // writes to it.
    Fixture f;
    FixedGlyph root;
    root.Place(KVF_Rectangle(0, 0, 10, 10));
    // The hook glyph as part of a tree: the root's only child, the client its focus child.
    auto *hooked = new KVF_MessageHookGlyph(new LoggingGlyph("client", &f.Calls));
    hooked->InstallMessageHook(
        [&](KVF_Message &, bool s) {
            f.Calls.push_back({"hook", s});
        },
        0x7fff, nullptr);
    root.AddChild(hooked);
    root.LayoutChild(hooked, KVF_Rectangle(0, 0, 10, 10));

    KVF_MiddleDownMouseMessage middle(KVF_Point(1, 1));
    hooked->HandleMouseMiddleDown(middle, false);
    KVF_WheelMouseMessage wheel(KVF_Point(1, 1), true, 1);
    hooked->HandleMouseWheel(wheel, false);
    KVF_KeyHelpMessage help;
    hooked->HandleHelp(help, false);
    // The handlers for the middle button, the wheel and help were called on the hook glyph
    // directly, so an empty log means that neither the hook nor the client saw these messages.
    EXPECT_TRUE(f.Calls.empty());

    // A key down the focus path: the hook on both tries, the client in between.
    KVF_DownKeyMessage key('k');
    root.Dispatch(key);
    // The first try travels down the focus path, from the hook glyph to the client, and the second
    // comes back up in reverse. As nobody handles the key, the whole round trip is visible, with
    // the hook at both ends.
    EXPECT_EQ(f.Calls, (std::vector<HandlerCall>{
                           {"hook", false}, {"client", false}, {"client", true}, {"hook", true}}));
}

} // namespace
