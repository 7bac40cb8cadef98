/*
 * Checks the names derived from the application metrics, the stages between which the
 * configuration registry can be used, and the default of service mode. The stage sequence drives
 * process-wide start-up and shut-down, so it runs in a child process through EXPECT_EXIT. There
 * each check has its own number, the first one that fails becomes the exit code, and the parent
 * test expects 0.
 */
#include "KV_ApplicationConfigurationRegistry.h"

#include "KVLOW_WIN_Core.h"
#include "KVTestSupport.h"
#include "KV_InitializationService.h"

#include <cstdlib>
#include <functional>
#include <gtest/gtest.h>
#include <w32_kernel.h>

namespace {

class NamedMetrics : public KV_ApplicationMetrics {
public:
    KV_String GetAppName() const override { return "Dravik 2 (Case Editor)"; }
};

using IS = KV_InitializationService;

// Turns a thrown KV_Exception into true. An exception of another type is not caught here and
// reaches the caller.
bool Asserts(const std::function<void()> &f) {
    try {
        f();
    } catch (const KV_Exception &) {
        return true;
    }
    return false;
}

// 0 means the callback did not run at its stage, 1 that its three conditions held, 2 that one
// failed. Comparing with 1 afterwards therefore also catches a callback that was never called.
int StageTwelveResult = 0;
void StageTwelveChecks(IS::StageType stage) {
    // At this stage the read-only accessor must still give a registry while the ordinary one
    // already asserts.
    if (stage == IS::Stage_DeinitializeTranslationUnit)
        StageTwelveResult = (KV_GetApplicationConfigurationRegistry_ReadingOnly() != nullptr &&
                             Asserts([] { KV_GetApplicationConfigurationRegistry(); }) &&
                             !Asserts([] { KV_AccessApplicationConfigurationRegistryForIO(false); }))
                                ? 1
                                : 2;
}

[[noreturn]] void StagesScenario() {
    KVLOW_WIN_SetInstanceHandle(GetModuleHandleA(nullptr));
    int code = 0;
    // Keeps the number of the first failure, since later ones are often just its consequences.
    auto check = [&](bool ok, int failure) {
        if (!ok && code == 0)
            code = failure;
    };
    IS::PerformStage(IS::Stage_InitializeDefinition);
    check(!KV_ApplicationConfigurationRegistryUsable(), 2);
    check(Asserts([] { KV_GetApplicationConfigurationRegistry(); }), 3);
    IS::PerformStage(IS::Stage_InitializeTranslationUnit);
    check(KV_ApplicationConfigurationRegistryUsable(), 4);
    // Asking twice for the same name must give the same folder pointer, not a second folder.
    KV_RegistryFolder *topic = KV_AppConfigRegistry_GetNamedTopicConfigFolder("PrinterOptionsState");
    check(topic != nullptr && topic == KV_AppConfigRegistry_GetNamedTopicConfigFolder("PrinterOptionsState"),
          5);
    check(KV_GetApplicationConfigurationRegistry()->GetFolder("NamedTopics")->IsFolder("PrinterOptionsState"),
          6);
    IS::PerformStage(IS::Stage_InitializePackage);
    IS::PerformStage(IS::Stage_InitializeGlobal);
    // The argument decides here: false asserts and true is accepted. In StageTwelveChecks, false
    // is accepted again.
    check(Asserts([] { KV_AccessApplicationConfigurationRegistryForIO(false); }), 7);
    check(!Asserts([] { KV_AccessApplicationConfigurationRegistryForIO(true); }), 8);
    IS::Register(StageTwelveChecks);
    // Steps through the stages by their integer values, so it depends on the enumerators being
    // consecutive and in running order.
    for (int s = IS::Stage_InitializeMainWindow; s <= IS::Stage_DeinitializeTranslationUnit; ++s)
        IS::PerformStage(static_cast<IS::StageType>(s));
    check(StageTwelveResult == 1, 9);
    check(Asserts([] { KV_GetApplicationConfigurationRegistry(); }), 10);
    check(KV_GetApplicationConfigurationRegistry_ReadingOnly() != nullptr, 11);
    IS::PerformStage(IS::Stage_DeinitializeDefinition);
    check(KV_GetApplicationConfigurationRegistry_ReadingOnly() == nullptr, 12);
    // Ends the child process, as [[noreturn]] promises and EXPECT_EXIT needs.
    std::exit(code);
}

} // namespace

TEST(KV_ApplicationMetrics, DefaultsOfAProgramWithoutItsOwnMetrics) {
    const KV_ApplicationMetrics *m = KV_GetApplicationMetrics();
    EXPECT_EQ(Str(m->GetAppName()), "Generic Application");
    EXPECT_EQ(Str(m->GetAppWebName()), "genericapplication");
    EXPECT_EQ(Str(m->GetReadMeFileName()), "ReadMe_Generic Application.txt");
    EXPECT_EQ(Str(m->GetVersionHistoryFileName()), "Generic Application_VersionHistory.txt");
    EXPECT_EQ(Str(m->GetHelpFileName()), "Generic Application_Help.txt");
    EXPECT_TRUE(m->GetCompanyEmailAddress().IsEmpty());
    EXPECT_EQ(m->GetAppBuildNumber(), 1);
    // Holds only while the test executable is named KV_tests.
    EXPECT_EQ(Str(m->GetProgramFileName().GetBase()), "KV_tests");
    EXPECT_EQ(Str(m->GetHomeDirectory()), Str(KV_GetContainingExecutableFileName().GetPath()));
}

TEST(KV_ApplicationMetrics, ASubclassNamingTheProgramChangesEveryDerivedName) {
    {
        // Constructing the object is enough to make it the current metrics, and its destruction at
        // the end of the scope brings the default back.
        NamedMetrics metrics;
        const KV_ApplicationMetrics *m = KV_GetApplicationMetrics();
        EXPECT_EQ(m, &metrics);
        // The web name is in lower case without spaces or parentheses, so "Dravik 2 (Case Editor)"
        // becomes "dravik2caseeditor".
        EXPECT_EQ(Str(m->GetAppWebName()), "dravik2caseeditor");
        EXPECT_EQ(Str(m->GetReadMeFileName()), "ReadMe_Dravik 2 (Case Editor).txt");
        EXPECT_EQ(Str(m->GetHelpFileName()), "Dravik 2 (Case Editor)_Help.txt");
    }
    EXPECT_EQ(Str(KV_GetApplicationMetrics()->GetAppName()), "Generic Application");
}

TEST(KV_ApplicationConfigurationRegistryDeathTest, TheStoreIsUsableFromStageTwoUntilStageTwelve) {
    EXPECT_EXIT(StagesScenario(), testing::ExitedWithCode(0), "");
}

TEST(KV_ServiceMode, AbsentUnlessTheOptionWasGiven) {
    EXPECT_FALSE(KV_GetAreInServiceMode());
}
