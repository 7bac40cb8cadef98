#include "KVF_MessageRouter.h"

#include "KVFTestSupport.h"
#include "KVF_MessageHooks.h"
#include "KV_InitializationService.h"

#include <gtest/gtest.h>

#include <memory>
#include <vector>

namespace {

using Calls = std::vector<HandlerCall>;

HandlerCall First(const char *n) {
    return {n, false};
}
HandlerCall Second(const char *n) {
    return {n, true};
}

// root, A, B: a chain, B the deepest, every glyph 10 x 10 at the origin and on the focus path.
struct Chain {
    Chain() {
        root.AddChild(a);
        a->AddChild(b);
        for (LoggingGlyph *g : {&root, a, b})
            g->SetRect(0, 0, 10, 10);
    }
    Calls log;
    LoggingGlyph root{"root", &log};
    LoggingGlyph *a = new LoggingGlyph("A", &log);
    LoggingGlyph *b = new LoggingGlyph("B", &log);
};

struct RouteCase {
    const char *name;
    std::function<std::unique_ptr<KVF_Message>()> make;
    bool startAtDeepest;
    Calls expected;
};

// Each family with its own router; only A handles, on the second try.
TEST(KVF_MessageRouter, EachFamilyWalksItsRouteOutAndBack) {
    const RouteCase cases[] = {
        {"notification",
         [] { return std::make_unique<KVF_NotificationMessage>(); },
         true,
         {First("B"), First("A"), First("root"), Second("root"), Second("A")}},
        {"generic",
         [] { return std::make_unique<KVF_GenericMessage>(); },
         true,
         {First("B"), First("A"), First("root"), Second("root"), Second("A")}},
        {"command",
         [] { return std::make_unique<KVF_CommandMessage>(); },
         false,
         {First("root"), First("A"), First("B"), Second("B"), Second("A")}},
        {"key",
         [] { return std::make_unique<KVF_DownKeyMessage>('x'); },
         false,
         {First("root"), First("A"), First("B"), Second("B"), Second("A")}},
        {"focus",
         [] {
             return std::make_unique<KVF_FocusChangeMessage>(KVF_FocusChangeMessage::Change_Gain,
                                                             KVF_FocusChangeMessage::Reason_FocusPath);
         },
         false,
         {First("root"), First("A"), First("B"), Second("B"), Second("A")}},
        {"mouse",
         [] { return std::make_unique<KVF_LeftDownMouseMessage>(KVF_Point(3, 3)); },
         false,
         {First("root"), First("A"), First("B"), Second("B"), Second("A")}},
    };
    for (const RouteCase &c : cases) {
        Chain chain;
        chain.a->Handles = LoggingGlyph::SecondTry;
        std::unique_ptr<KVF_Message> m = c.make();
        (c.startAtDeepest ? static_cast<KVF_Glyph *>(chain.b) : &chain.root)->Dispatch(*m);
        EXPECT_EQ(chain.log, c.expected) << c.name;
        ASSERT_TRUE(m->IsHandled()) << c.name;
        EXPECT_EQ(m->GetHandlingGlyph(), chain.a) << c.name;
    }
}

TEST(KVF_MessageRouter, TheFirstHandlerEndsTheRoute) {
    Chain chain;
    chain.a->Handles = LoggingGlyph::FirstTry;
    chain.root.Handles = LoggingGlyph::Both;
    KVF_NotificationMessage m;
    chain.b->Dispatch(m);
    EXPECT_EQ(chain.log, (Calls{First("B"), First("A")}));
    EXPECT_EQ(m.GetHandlingGlyph(), chain.a);
}

TEST(KVF_MessageRouter, HiddenGlyphsAreOffTheVisibleFocusPath) {
    Chain chain;
    chain.b->SetRect(0, 0, 0, 10);
    KVF_CommandMessage command;
    chain.root.Dispatch(command);
    EXPECT_EQ(chain.log, (Calls{First("root"), First("A"), Second("A"), Second("root")}));

    chain.log.clear();
    chain.a->SetRect(0, 0, 10, 0);
    KVF_CommandMessage fromHidden;
    chain.b->Dispatch(fromHidden);
    EXPECT_TRUE(chain.log.empty());
    // Focus changes reach hidden glyphs.
    KVF_FocusChangeMessage focus(KVF_FocusChangeMessage::Change_Lose, KVF_FocusChangeMessage::Reason_Window);
    chain.b->Dispatch(focus);
    EXPECT_EQ(chain.log, (Calls{First("B"), Second("B")}));
}

class AlternativesGlyph : public LoggingGlyph, public KVF_FocusPathMessageRouter::TryAlternativePaths {
public:
    using LoggingGlyph::LoggingGlyph;
};

TEST(KVF_MessageRouter, AlternativePathsAreSearchedOnTheSecondTryExceptForFocusChanges) {
    Calls log;
    AlternativesGlyph root("root", &log);
    auto *focus = new LoggingGlyph("F", &log);
    auto *other = new LoggingGlyph("O", &log);
    root.AddChild(focus);
    root.AddChild(other);
    for (LoggingGlyph *g : {static_cast<LoggingGlyph *>(&root), focus, other})
        g->SetRect(0, 0, 5, 5);
    other->Handles = LoggingGlyph::SecondTry;
    KVF_DownKeyMessage key('k');
    root.Dispatch(key);
    EXPECT_EQ(log, (Calls{First("root"), First("F"), Second("F"), Second("root"), First("O"), Second("O")}));
    EXPECT_EQ(key.GetHandlingGlyph(), other);

    log.clear();
    KVF_FocusChangeMessage change(KVF_FocusChangeMessage::Change_Gain, KVF_FocusChangeMessage::Reason_Window);
    root.Dispatch(change);
    EXPECT_EQ(log, (Calls{First("root"), First("F"), Second("F"), Second("root")}));
}

TEST(KVF_MessageRouter, TargetPointAsksTheStartEvenOutsideAndTakesTheEarlierOverlap) {
    Calls log;
    LoggingGlyph root("root", &log);
    auto *a = new LoggingGlyph("A", &log);
    auto *b = new LoggingGlyph("B", &log);
    root.AddChild(a);
    root.AddChild(b);
    root.SetRect(0, 0, 5, 5);
    a->SetRect(10, 10, 10, 10);
    b->SetRect(12, 12, 10, 10);
    KVF_LeftDownMouseMessage m(KVF_Point(15, 15));
    root.Dispatch(m);
    EXPECT_EQ(log, (Calls{First("root"), First("A"), Second("A"), Second("root")}));
}

TEST(KVF_MessageRouter, DepthFirstSearchSkipsTheStartAndReturnsInReverse) {
    Calls log;
    LoggingGlyph root("root", &log);
    auto *a = new LoggingGlyph("A", &log);
    auto *a1 = new LoggingGlyph("A1", &log);
    auto *b = new LoggingGlyph("B", &log);
    root.AddChild(a);
    a->AddChild(a1);
    root.AddChild(b);
    KVF_GenericMessage m;
    root.Dispatch(m, &KVF_DepthFirstSearchMessageRouterInstance_All);
    EXPECT_EQ(log, (Calls{First("A"), First("A1"), First("B"), Second("B"), Second("A1"), Second("A")}));
    EXPECT_FALSE(m.IsHandled());

    log.clear();
    KVF_GenericMessage single;
    a1->Dispatch(single, &KVF_SingleGlyphMessageRouterInstance);
    EXPECT_EQ(log, (Calls{First("A1"), Second("A1")}));
}

TEST(KVF_MessageRouter, RoutesDeeperThanAHundredGlyphsWork) {
    Calls log;
    LoggingGlyph root("root", &log);
    KVF_Glyph *parent = &root;
    LoggingGlyph *deepest = nullptr;
    for (int i = 0; i < 250; ++i) {
        deepest = new LoggingGlyph(i == 0 ? "top" : "g", &log);
        parent->AddChild(deepest);
        parent = deepest;
    }
    static_cast<LoggingGlyph *>(root.GetFirstChild())->Handles = LoggingGlyph::SecondTry;
    KVF_NotificationMessage m;
    deepest->Dispatch(m);
    ASSERT_EQ(log.size(), 251u + 2u);
    EXPECT_EQ(log[250], First("root"));
    EXPECT_EQ(log.back(), Second("top"));
    KVF_GenericMessage dfs;
    root.Dispatch(dfs, &KVF_DepthFirstSearchMessageRouterInstance_All);
    EXPECT_EQ(dfs.GetHandlingGlyph(), root.GetFirstChild());
}

// A handler that destroys a glyph already asked: the router must not ask it again.
TEST(KVF_MessageRouter, AHandlerDeletingItsSiblingDoesNotLeaveTheRouteDangling) {
    Calls log;
    LoggingGlyph root("root", &log);
    auto *a = new LoggingGlyph("A", &log);
    auto *b = new LoggingGlyph("B", &log);
    auto *c = new LoggingGlyph("C", &log);
    root.AddChild(a);
    root.AddChild(b);
    root.AddChild(c);
    b->OnCall = [&] {
        if (root.GetFirstChild() == a)
            root.DeleteChild(a);
    };
    KVF_GenericMessage m;
    root.Dispatch(m, &KVF_DepthFirstSearchMessageRouterInstance_All);
    EXPECT_EQ(log, (Calls{First("A"), First("B"), First("C"), Second("C"), Second("B")}));

    // The focus path: B deletes its sibling C, which was next in the alternative search.
    log.clear();
    Calls altLog;
    AlternativesGlyph alt("alt", &altLog);
    auto *f = new LoggingGlyph("F", &altLog);
    auto *s1 = new LoggingGlyph("S1", &altLog);
    auto *s2 = new LoggingGlyph("S2", &altLog);
    for (KVF_Glyph *g :
         {static_cast<KVF_Glyph *>(f), static_cast<KVF_Glyph *>(s1), static_cast<KVF_Glyph *>(s2)})
        alt.AddChild(g);
    for (LoggingGlyph *g : {static_cast<LoggingGlyph *>(&alt), f, s1, s2})
        g->SetRect(0, 0, 4, 4);
    s1->OnCall = [&] {
        if (alt.CountNumberOfDirectChildren() == 3)
            alt.DeleteChild(s2);
    };
    KVF_CommandMessage command;
    alt.Dispatch(command);
    EXPECT_EQ(altLog,
              (Calls{First("alt"), First("F"), Second("F"), Second("alt"), First("S1"), Second("S1")}));
}

// --- hooks ------------------------------------------------------------------------------------

TEST(KVF_MessageHooks, NewestHookFirstAndAHandlingHookEndsTheMessage) {
    std::vector<std::string> seen;
    int ownerA = 0, ownerB = 0;
    KVF_InstallStandardMessageHook([&](KVF_Message &) { seen.push_back("A"); }, &ownerA);
    KVF_InstallStandardMessageHook(
        [&](KVF_Message &m) {
            seen.push_back("B");
            if (dynamic_cast<KVF_CommandMessage *>(&m))
                m.SetHandled();
        },
        &ownerB);
    Chain chain;
    KVF_NotificationMessage passed;
    chain.b->Dispatch(passed);
    EXPECT_EQ(seen, (std::vector<std::string>{"B", "A"}));
    EXPECT_FALSE(chain.log.empty());

    seen.clear();
    chain.log.clear();
    KVF_CommandMessage taken;
    chain.root.Dispatch(taken);
    EXPECT_EQ(seen, (std::vector<std::string>{"B"}));
    EXPECT_TRUE(chain.log.empty());
    EXPECT_TRUE(taken.IsHandled());
    KVF_UninstallStandardMessageHooks(&ownerA);
    KVF_UninstallStandardMessageHooks(&ownerB);
}

TEST(KVF_MessageHooks, OwnersAndOwnIdsRemoveExactlyTheirHooks) {
    std::vector<int> seen;
    int owner = 0;
    for (int i = 0; i < 3; ++i)
        KVF_InstallStandardMessageHook([&seen, i](KVF_Message &) { seen.push_back(i); }, &owner);
    const KVF_StandardMessageHookID own1 =
        KVF_InstallStandardMessageHook([&](KVF_Message &) { seen.push_back(10); });
    const KVF_StandardMessageHookID own2 =
        KVF_InstallStandardMessageHook([&](KVF_Message &) { seen.push_back(11); });
    EXPECT_NE(own1, own2);
    KVF_UninstallStandardMessageHooks(own2);
    KVF_NotificationMessage m;
    KVF_ProcessStandardMessageHooks(m);
    EXPECT_EQ(seen, (std::vector<int>{10, 2, 1, 0}));
    KVF_UninstallStandardMessageHooks(&owner);
    seen.clear();
    KVF_ProcessStandardMessageHooks(m);
    EXPECT_EQ(seen, (std::vector<int>{10}));
    KVF_UninstallStandardMessageHooks(own1);
}

TEST(KVF_MessageHooks, AHookRemovingItselfAndTheNextKeepsTheLoopSound) {
    std::vector<std::string> seen;
    int first = 0, second = 0, third = 0;
    KVF_InstallStandardMessageHook([&](KVF_Message &) { seen.push_back("oldest"); }, &first);
    KVF_InstallStandardMessageHook([&](KVF_Message &) { seen.push_back("next"); }, &second);
    // Captures enough to live outside the functor's inline store, so running on after the
    // record is freed would show under the address sanitizer.
    std::string name = "remover with a long name that does not fit inline";
    KVF_InstallStandardMessageHook(
        [&, name](KVF_Message &) {
            KVF_UninstallStandardMessageHooks(&third);
            KVF_UninstallStandardMessageHooks(&second);
            seen.push_back(name.substr(0, 7));
        },
        &third);
    KVF_NotificationMessage m;
    KVF_ProcessStandardMessageHooks(m);
    EXPECT_EQ(seen, (std::vector<std::string>{"remover", "oldest"}));
    KVF_UninstallStandardMessageHooks(&first);
}

TEST(KVF_MessageHooks, RawHooksAllRunAndAnEarlierConsumeCounts) {
    std::vector<int> seen;
    int owner = 0;
    EXPECT_FALSE(KVF_AnyRawHooksInstalled());
    KVF_InstallRawHook(
        [&](tagMSG &, bool &consume) {
            seen.push_back(1);
            consume = false;
        },
        &owner);
    KVF_InstallRawHook(
        [&](tagMSG &, bool &consume) {
            seen.push_back(2);
            consume = true;
        },
        &owner);
    EXPECT_TRUE(KVF_AnyRawHooksInstalled());
    tagMSG msg{};
    EXPECT_TRUE(KVF_ProcessRawHooks(msg));
    EXPECT_EQ(seen, (std::vector<int>{2, 1}));
    KVF_UninstallRawHooks(&owner);
    EXPECT_FALSE(KVF_ProcessRawHooks(msg));
}

TEST(KVF_MessageHooks, ANinthNestedWalkIsRefusedAndTheCursorsStayInBounds) {
    int depth = 0, deepest = 0;
    int owner = 0;
    KVF_InstallStandardMessageHook(
        [&](KVF_Message &) {
            ++depth;
            deepest = std::max(deepest, depth);
            if (depth < 12) {
                KVF_GenericMessage inner;
                KVF_ProcessStandardMessageHooks(inner);
            }
            --depth;
        },
        &owner);
    const std::string reported = ReportedAssertions([] {
        KVF_GenericMessage m;
        KVF_ProcessStandardMessageHooks(m);
    });
    EXPECT_EQ(deepest, 8);
    EXPECT_NE(reported.find("NumActiveHookCursors < MaxNumActiveHookCursors"), std::string::npos);
    KVF_UninstallStandardMessageHooks(&owner);
}

TEST(KVF_MessageHooks, DestructionHooksSeeTheWholeSubtree) {
    EnsureFrameworkInitialized();
    static std::vector<int> childCounts;
    static bool active = false;
    KVF_InstallGlyphDestructionHook([](KVF_Glyph *g) {
        if (active)
            childCounts.push_back(g->CountNumberOfIndirectChildren());
    });
    active = true;
    auto *root = new KVF_Glyph;
    auto *a = new KVF_Glyph;
    root->AddChild(a);
    a->AddChild(new KVF_Glyph);
    delete root;
    active = false;
    EXPECT_EQ(childCounts, (std::vector<int>{2, 1, 0}));
}

TEST(KVF_Message, HandlingRulesAndModifiers) {
    KVF_CommandMessage m;
    m.SetHandled();
    EXPECT_NE(ReportedAssertions([&] { m.SetHandled(); }).find("not Handled"), std::string::npos);
    Chain chain;
    KVF_CommandMessage twice;
    chain.root.Dispatch(twice);
    EXPECT_NE(ReportedAssertions([&] { chain.root.Dispatch(twice); }).find("DispatchingGlyph == nullptr"),
              std::string::npos);
    twice.Reset();
    chain.root.Dispatch(twice);

    struct Case {
        bool shift, control, alt, expected;
    };
    for (const Case &c : {Case{false, true, false, true}, Case{true, true, false, true},
                          Case{true, true, true, false}, Case{false, false, false, false}}) {
        KVF_DownKeyMessage key('a', c.shift, c.control, c.alt);
        EXPECT_EQ(key.Modifiers(KVF_Shift_Any, KVF_Control_Down, KVF_Alt_Up), c.expected);
    }
    EXPECT_FALSE(KVF_DownKeyMessage(31).IsASCII());
    EXPECT_TRUE(KVF_DownKeyMessage(32).IsASCII());
    EXPECT_TRUE(KVF_DownKeyMessage(127).IsASCII());
    EXPECT_FALSE(KVF_DownKeyMessage(static_cast<char>(200)).IsASCII());

    KVF_FocusChangeMessage focus(KVF_FocusChangeMessage::Change_Lose,
                                 KVF_FocusChangeMessage::Reason_FocusPath);
    focus.Refused = true;
    focus.Reset();
    EXPECT_FALSE(focus.Refused);
    EXPECT_EQ(focus.Change, KVF_FocusChangeMessage::Change_Lose);
    EXPECT_EQ(focus.Reason, KVF_FocusChangeMessage::Reason_FocusPath);
}

} // namespace
