/*
 * Checks how focus, enabling and visibility requests travel through a glyph tree that belongs to
 * no window. Most tests build the same two-branch tree, move or clear the focus, and compare two
 * records: the messages sent, caught by a hook, and the glyphs that heard them, logged by the
 * glyphs themselves. One message can reach several glyphs, so the two differ in length. The last
 * test instead follows a request upwards through containers that may change their state.
 */
#include "KVF_Glyph.h"

#include "KVFTestSupport.h"
#include "KVF_MessageHooks.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

// Records the focus changes it hears and may refuse a loss.
class FocusGlyph : public KVF_Glyph {
public:
    FocusGlyph(std::string name, std::vector<std::string> *log) : Name(std::move(name)), Log(log) {}
    // Returning on the second try keeps a glyph from logging the same message twice. A refusing
    // glyph still logs the loss before it sets Refused.
    void HandleFocusChange(KVF_FocusChangeMessage &m, bool secondTry) override {
        if (secondTry)
            return;
        Log->push_back(Name + (m.Change == KVF_FocusChangeMessage::Change_Gain ? "+" : "-"));
        if (RefuseLoss && m.Change == KVF_FocusChangeMessage::Change_Lose)
            m.Refused = true;
    }
    std::string Name;
    std::vector<std::string> *Log;
    bool RefuseLoss = false;
};

// root with branches L (L1) and R (R1); the focus path starts as root, L, L1.
struct Branches {
    // No SetFocusChild is needed: the first child added becomes its parent's focus child. Adding r
    // before l would start the path in the other branch.
    Branches() {
        root.AddChild(l);
        root.AddChild(r);
        l->AddChild(l1);
        r->AddChild(r1);
        hook = KVF_InstallStandardMessageHook([this](KVF_Message &m) {
            if (auto *f = dynamic_cast<KVF_FocusChangeMessage *>(&m))
                dispatched.push_back(f->Change);
        });
    }
    // The hook captures this, so it must be gone before the fixture's members are.
    ~Branches() { KVF_UninstallStandardMessageHooks(hook); }
    // Declared before the glyphs because they store its address.
    std::vector<std::string> log;
    std::vector<int> dispatched;
    FocusGlyph root{"root", &log};
    FocusGlyph *l = new FocusGlyph("L", &log);
    FocusGlyph *r = new FocusGlyph("R", &log);
    FocusGlyph *l1 = new FocusGlyph("L1", &log);
    FocusGlyph *r1 = new FocusGlyph("R1", &log);
    KVF_StandardMessageHookID hook;
};

TEST(KVF_GlyphFocus, MovingBetweenBranchesSendsOneLossAndOneGain) {
    Branches b;
    EXPECT_TRUE(b.r1->PutOnFocusPath());
    EXPECT_EQ(b.dispatched,
              (std::vector<int>{KVF_FocusChangeMessage::Change_Lose, KVF_FocusChangeMessage::Change_Gain}));
    // The loss goes down the old branch, the gain down the new one; the root hears neither.
    EXPECT_EQ(b.log, (std::vector<std::string>{"L-", "L1-", "R+", "R1+"}));
    EXPECT_EQ(b.root.GetFocusChild(), b.r);
    EXPECT_EQ(b.r->GetFocusChild(), b.r1);

    // Asking again for a path that is already in place succeeds without sending anything.
    b.dispatched.clear();
    EXPECT_TRUE(b.r1->PutOnFocusPath());
    EXPECT_TRUE(b.dispatched.empty());
}

TEST(KVF_GlyphFocus, ARefusedLossKeepsTheOldPath) {
    Branches b;
    b.l1->RefuseLoss = true;
    EXPECT_FALSE(b.r1->PutOnFocusPath());
    EXPECT_EQ(b.root.GetFocusChild(), b.l);
    EXPECT_EQ(b.l->GetFocusChild(), b.l1);
    // The refusal stops the move before the gain, so only the loss was ever sent.
    EXPECT_EQ(b.dispatched, (std::vector<int>{KVF_FocusChangeMessage::Change_Lose}));
}

TEST(KVF_GlyphFocus, OutsideAWindowNothingIsOnTheFocusPath) {
    Branches b;
    // L1 is still its parent's focus child here; that link alone does not count without a window.
    EXPECT_FALSE(b.l1->IsOnFocusPath());
    // Not on the path, so no loss is sent, but the parent's link is cleared.
    EXPECT_TRUE(b.l1->RemoveFromFocusPath());
    EXPECT_TRUE(b.dispatched.empty());
    EXPECT_EQ(b.l->GetFocusChild(), nullptr);
    EXPECT_EQ(b.l1->GetCurrentMouseLocation(), KVF_Point(-9999, -9999));
}

TEST(KVF_GlyphFocus, EnablingReachesTheWholeSubtree) {
    Branches b;
    b.l1->SetEnabled(false);
    b.root.SetEnabled(false);
    for (KVF_Glyph *g :
         {static_cast<KVF_Glyph *>(b.l), static_cast<KVF_Glyph *>(b.l1), static_cast<KVF_Glyph *>(b.r1)})
        EXPECT_FALSE(g->IsEnabled());
    // Enabling the root also enables L1, which had been disabled on its own: the earlier single
    // setting is not remembered.
    b.root.SetEnabled(true);
    EXPECT_TRUE(b.l1->IsEnabled());
    EXPECT_TRUE(b.r1->IsEnabled());
}

TEST(KVF_GlyphFocus, MakeVisibleStartsAgainAfterAContainerChangedItsState) {
    std::vector<std::string> asked;
    class Container : public KVF_Glyph {
    public:
        Container(std::string n, std::vector<std::string> *a, int trueAnswers)
            : Name(std::move(n)), Asked(a), TrueAnswers(trueAnswers) {}
        bool MakeChildVisible(KVF_Glyph *) override {
            Asked->push_back(Name);
            // Answers true for the first TrueAnswers calls and false from then on; with 1, the
            // first call gives true and the second false.
            return TrueAnswers-- > 0;
        }
        std::string Name;
        std::vector<std::string> *Asked;
        int TrueAnswers;
    };
    Container top("top", &asked, 0);
    auto *pane = new Container("pane", &asked, 1);
    auto *inner = new Container("inner", &asked, 0);
    top.AddChild(pane);
    pane->AddChild(inner);
    auto *leaf = new KVF_Glyph;
    inner->AddChild(leaf);
    leaf->MakeVisible();
    // Inner answers false, so pane is asked; its true restarts the walk at the leaf. Inner and
    // pane are then asked again, both answer false, and the request reaches top.
    EXPECT_EQ(asked, (std::vector<std::string>{"inner", "pane", "inner", "pane", "top"}));
}

} // namespace
