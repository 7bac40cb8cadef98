// The size modification wrapper's rules and stored values, and the button command adaptor that
// enables, toggles and clicks a button through a standard command.

#include "KVF_ButtonCommandAdaptorGlyph.h"
#include "KVF_DesiredSizeModificationGlyph.h"

#include "KVFControlTestSupport.h"
#include "KVF_ActionQueue.h"
#include "KVF_StandardTextButtonGlyph.h"

#include <gtest/gtest.h>

namespace {

using DSM = KVF_DesiredSizeModificationGlyph;

// The client asks for natural 100 x 40, minimum 50 x 20, maximum 150 x 60.
struct Wrapped {
    explicit Wrapped(uint32_t options) : wrapper(new DSM(client, options)) { root.AddChild(wrapper); }
    FocusRoot root;
    KVF_Glyph *client = new KVF_Glyph;
    DSM *wrapper;
    const KVF_Glyph::GlyphSizeRequest &Update() {
        auto &c = const_cast<KVF_Glyph::GlyphSizeRequest &>(client->GetDesiredSize());
        c.Natural = KVF_Point(100, 40);
        c.Minimum = KVF_Point(50, 20);
        c.Maximum = KVF_Point(150, 60);
        wrapper->UpdateMyDesiredSize();
        return wrapper->GetDesiredSize();
    }
};

TEST(KVF_DesiredSizeModificationGlyph, RulesAndKeptValues) {
    struct Case {
        uint32_t options;
        KVF_Point natural, minimum, maximum;
    } cases[] = {
        {0, {100, 40}, {50, 20}, {150, 60}},
        // Stretchable both ways, the client's natural and minimum kept.
        {DSM::MaximumWidthIsUnlimited | DSM::MaximumHeightIsUnlimited,
         {100, 40},
         {50, 20},
         {0x20000000, 0x20000000}},
        {DSM::MinimumWidthIsNatural | DSM::MaximumHeightIsNatural, {100, 40}, {100, 20}, {150, 40}},
        {DSM::MinimumWidthIsZero | DSM::MinimumHeightIsZero, {100, 40}, {0, 0}, {150, 60}},
        // A rule wins over keeping; the first rule wins over the second.
        {DSM::KeepMinimumWidth | DSM::MinimumWidthIsZero, {100, 40}, {0, 20}, {150, 60}},
        {DSM::MaximumWidthIsNatural | DSM::MaximumWidthIsUnlimited, {100, 40}, {50, 20}, {100, 60}},
    };
    for (const Case &c : cases) {
        Wrapped w(c.options);
        w.wrapper->SetRigidDesiredSize(KVF_Point(7, 7));
        const KVF_Glyph::GlyphSizeRequest &r = w.Update();
        EXPECT_EQ(r.Natural, c.natural) << std::hex << c.options;
        EXPECT_EQ(r.Minimum, c.minimum) << std::hex << c.options;
        EXPECT_EQ(r.Maximum, c.maximum) << std::hex << c.options;
    }
}

TEST(KVF_DesiredSizeModificationGlyph, AKeptNaturalWidthSetWhilePendingSurvivesTheNextUpdate) {
    Wrapped w(DSM::KeepNaturalWidth);
    ASSERT_FALSE(w.wrapper->GetDesiredSize().IsValid());
    w.wrapper->SetNaturalWidthDesiredSize(120);
    EXPECT_FALSE(w.wrapper->GetDesiredSize().IsValid());
    const KVF_Glyph::GlyphSizeRequest &r = w.Update();
    EXPECT_EQ(r.Natural, KVF_Point(120, 40));
    EXPECT_EQ(r.Minimum, KVF_Point(50, 20));
    EXPECT_EQ(r.Maximum, KVF_Point(150, 60));
    // On a valid request the value is stored as given.
    w.wrapper->SetHorizontallyRigidDesiredSize(130);
    EXPECT_EQ(w.Update().Natural, KVF_Point(130, 40));
}

// A root that answers the copy command's update and counts the commands.
class CommandRoot : public FocusRoot {
public:
    void HandleUpdate(KVF_UpdateMessage &m, bool) override {
        if (!Answer)
            return;
        if (auto *u = dynamic_cast<KVF_StandardCommandUpdateMessage *>(&m)) {
            u->Enabled = true;
            if (auto *t = dynamic_cast<KVF_StandardToggleCommandUpdateMessage *>(&m))
                t->ToggleState = Toggled;
            m.SetHandled();
        }
    }
    void HandleCommand(KVF_CommandMessage &m, bool) override {
        if (dynamic_cast<KVF_CopyCommandMessage *>(&m)) {
            ++Commands;
            Toggled = !Toggled;
            m.SetHandled();
        }
    }
    bool Answer = true;
    bool Toggled = true;
    int Commands = 0;
};

void IdlePass() {
    KVF_ActionQueue::NewMessageReset();
    while (KVF_ActionQueue::ProcessNextAction()) {
    }
}

TEST(KVF_ButtonCommandAdaptorGlyph, TheCommandEnablesTogglesAndReceivesTheClick) {
    EnsureFrameworkInitialized();
    for (auto mode : {KVF_ButtonCommandAdaptorGlyph::MessageDispatch_FromRoot,
                      KVF_ButtonCommandAdaptorGlyph::MessageDispatch_FromButton}) {
        CommandRoot root;
        auto *recorder = new PlacingRecorder;
        root.AddChild(recorder);
        auto *button = new KVF_StandardTextButtonGlyph("Copy", KVF_ButtonGlyph::ToggleMode_TwoState);
        auto *adaptor = new KVF_ButtonCommandAdaptorGlyph(button, new KVF_CopyCommandMessage,
                                                          new KVF_StandardToggleCommandUpdateMessage, mode);
        recorder->AddChild(adaptor);
        IdlePass();
        EXPECT_TRUE(button->IsEnabled());
        EXPECT_EQ(button->GetState(), KVF_ButtonGlyph::State_Down);
        // A click: the down notification stays inside the adaptor, the up one becomes the command.
        button->DispatchButtonDownNotification();
        button->ProcessUpOverButtonEvent();
        EXPECT_EQ(root.Commands, 1);
        EXPECT_EQ(Joined(recorder->Log), "");
        IdlePass();
        EXPECT_EQ(button->GetState(), KVF_ButtonGlyph::State_Up);
        // Nobody answers: disabled after the next pass.
        root.Answer = false;
        IdlePass();
        EXPECT_FALSE(button->IsEnabled());
        recorder->DeleteChild(adaptor);
        // Its repeating update went with it.
        IdlePass();
    }
}

TEST(KVF_ButtonCommandAdaptorGlyph, TheButtonsToggleModeMustSuitTheUpdate) {
    EnsureFrameworkInitialized();
    const std::string report = ReportedAssertions([] {
        KVF_ButtonCommandAdaptorGlyph adaptor(new KVF_StandardTextButtonGlyph("Copy"),
                                              new KVF_CopyCommandMessage,
                                              new KVF_StandardToggleCommandUpdateMessage,
                                              KVF_ButtonCommandAdaptorGlyph::MessageDispatch_FromRoot);
    });
    EXPECT_NE(report.find("aClientButton->GetToggleMode() == KVF_ButtonGlyph::ToggleMode_TwoState"),
              std::string::npos);
}

} // namespace
