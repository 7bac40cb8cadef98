// The application personality: plug-ins receive every stage in registration order after the
// personality itself, are deleted in that order, and an exception ends a stage's pass. A whole
// program, the framework test host, shows the standard personality's order at all thirteen stages.

#include "KVFHostTestSupport.h"
#include "KVFTestSupport.h"
#include "KVF_PLUGIN_ApplicationPersonality.h"

#include <gtest/gtest.h>

#include <stdexcept>
#include <string>
#include <vector>

namespace {

using IS = KV_InitializationService;

// One list shared by the plug-ins and personalities of this process. It outlives them, so
// destructors can still write to it. Tests clear it right before the part they measure, since
// entries of earlier tests would otherwise remain.
std::vector<std::string> &Events() {
    static std::vector<std::string> events;
    return events;
}

// Writes "a 1" when plug-in a receives stage 1 and "delete a" when it is destroyed, so one list
// shows both the stage order and the deletion order.
class NotingPlugin : public KVF_PLUGIN_AbstractPlugin {
public:
    explicit NotingPlugin(std::string name, bool throws = false) : Name(std::move(name)), Throws(throws) {}
    ~NotingPlugin() override { Events().push_back("delete " + Name); }
    void Initialize(IS::StageType stage) override {
        // The event is noted before the throw, so a failing plug-in still appears in the list as
        // having been reached.
        Events().push_back(Name + " " + std::to_string(stage));
        if (Throws)
            throw std::runtime_error("plug-in failed");
    }
    std::string Name;
    bool Throws;
};

// ToRegister is filled after construction and read when RegisterPlugins runs, so a test must set
// it before the first stage, or before calling RegisterPlugins itself.
class NotingPersonality : public KVF_PLUGIN_ApplicationPersonality {
public:
    void RegisterPlugins() override {
        // The personality takes over the new plug-in; the "delete" events at its end show that it
        // destroys what was registered.
        for (const auto &[name, throws] : ToRegister)
            Register(new NotingPlugin(name, throws));
    }
    void InitializeSelf(IS::StageType stage) override { Events().push_back("self " + std::to_string(stage)); }
    std::vector<std::pair<std::string, bool>> ToRegister;
};

TEST(KVF_PLUGIN_ApplicationPersonality,
     StagesGoToItselfThenThePluginsInRegistrationOrderAndDeletionFollowsIt) {
    // Stage 1 makes the system metrics available, which reads the program's resources.
    EnsureFrameworkInitialized();
    Events().clear();
    {
        // The inner scope ends the personality before the events are compared, which brings the
        // three deletions into the list.
        NotingPersonality personality;
        personality.ToRegister = {{"a", false}, {"b", false}, {"c", false}};
        // The callback takes no personality: it finds the current one by itself. The plug-ins
        // already answer stage 1, so they were registered during this call.
        KVF_PLUGIN_ApplicationPersonality_InitializationServiceCallback(IS::Stage_InitializeDefinition);
        KVF_PLUGIN_ApplicationPersonality_InitializationServiceCallback(IS::Stage_InitializeGlobal);
    }
    // Stage 4 brings a, b and c once each, so the second call does not register them again.
    EXPECT_EQ(Events(), (std::vector<std::string>{"self 1", "a 1", "b 1", "c 1", "self 4", "a 4", "b 4",
                                                  "c 4", "delete a", "delete b", "delete c"}));
    // Once the personality is gone its callback does nothing.
    Events().clear();
    KVF_PLUGIN_ApplicationPersonality_InitializationServiceCallback(IS::Stage_InitializePackage);
    EXPECT_TRUE(Events().empty());
}

TEST(KVF_PLUGIN_ApplicationPersonality, APersonalityWithoutPluginsStillActsAtEveryStage) {
    EnsureFrameworkInitialized();
    Events().clear();
    NotingPersonality personality;
    // The loop counts in an int because an enum cannot be incremented, and converts back for the
    // call.
    for (int stage = IS::Stage_InitializeDefinition; stage <= IS::Stage_DeinitializeDefinition; ++stage)
        KVF_PLUGIN_ApplicationPersonality_InitializationServiceCallback(IS::StageType(stage));
    // An assertion that stops the test, because front and back may not be called on an empty list.
    ASSERT_EQ(Events().size(), 13u);
    EXPECT_EQ(Events().front(), "self 1");
    EXPECT_EQ(Events().back(), "self 13");
}

TEST(KVF_PLUGIN_ApplicationPersonality, AThrowingPluginEndsThePassAndTheLaterOnesMissTheStage) {
    Events().clear();
    NotingPersonality personality;
    personality.ToRegister = {{"a", false}, {"b", true}, {"c", false}};
    // The pass is started directly and not through the callback, so the plug-ins have to be
    // registered by hand and no "self 3" appears.
    personality.RegisterPlugins();
    EXPECT_THROW(personality.InitializeAllRegisteredPlugins(IS::Stage_InitializePackage), std::runtime_error);
    // b is listed because it notes the stage before throwing; c is missing. Nothing is deleted
    // yet, as the personality is still alive.
    EXPECT_EQ(Events(), (std::vector<std::string>{"a 3", "b 3"}));
}

TEST(KVF_PLUGIN_ApplicationPersonality, ASecondPersonalityIsReportedAndBecomesTheInstance) {
    NotingPersonality first;
    Events().clear();
    // The second personality lives and dies inside the lambda, so the reports of its construction
    // and its destruction are both collected while first still exists.
    const std::string reported = ReportedAssertions([] {
        NotingPersonality second;
        KVF_PLUGIN_ApplicationPersonality_InitializationServiceCallback(IS::Stage_InitializePackage);
    });
    EXPECT_NE(reported.find("InstanceCount == 1"), std::string::npos) << reported;
    EXPECT_NE(reported.find("InstanceCount == 0"), std::string::npos) << reported;
    // One "self 3" and not two: the callback reaches a single personality even while two exist.
    EXPECT_EQ(Events(), (std::vector<std::string>{"self 3"}));
}

// ---- the standard personality in a whole program ----

TEST(KVF_PLUGIN_StandardApplicationPersonality, EveryPluginReceivesTheThirteenStagesInRegistrationOrder) {
    HostFolder host;
    ASSERT_EQ(host.Run({"report"}), 0);
    // Seven names for 13 stages make 91 lines. The stage is the outer loop below, so one stage has
    // to reach all seven before the next begins.
    const char *const order[] = {"main-menu",      "about-box", "configuration-store",
                                 "options-dialog", "app-info",  "full-screen",
                                 "program"};
    std::vector<std::string> expected;
    for (int stage = 1; stage <= 13; ++stage)
        for (const char *plugin : order)
            expected.push_back(std::string(plugin) + " " + std::to_string(stage));
    EXPECT_EQ(host.Lines("stages.txt"), expected);
}

TEST(KVF_PLUGIN_StandardApplicationPersonality, AProgramsOwnPluginJoinsAfterTheStandardOnes) {
    HostFolder host;
    ASSERT_EQ(host.Run({"recorder", "report"}), 0);
    const std::vector<std::string> lines = host.Lines("stages.txt");
    // Eight plug-ins now answer, giving 104 lines. The size is asserted first because the lines
    // are then read by index: 0 to 5 are the standard ones, 6 the recorder, 7 the program, and 8
    // starts stage 2.
    ASSERT_EQ(lines.size(), 13u * 8u);
    EXPECT_EQ(lines[6], "recorder 1");
    EXPECT_EQ(lines[7], "program 1");
    EXPECT_EQ(lines[8], "main-menu 2");
}

} // namespace
