#pragma once
// The initialization service orders the start-up and shut-down of a framework program. Each unit
// that needs set-up or clean-up registers one callback during static initialization; the program
// then performs thirteen numbered stages, strictly in order, and each stage calls every registered
// callback in registration order with its number.

#include <cstdint>

class KV_InitializationService {
public:
    enum StageType : int32_t {
        Stage_InitializeDefinition = 1,
        Stage_InitializeTranslationUnit = 2,
        Stage_InitializePackage = 3,
        Stage_InitializeGlobal = 4,
        Stage_InitializeMainWindow = 5,
        Stage_InitializeInteractive = 6,
        Stage_InitializeComplete = 7,
        Stage_DeinitializeInteractive = 8,
        Stage_DeinitializeMainWindow = 9,
        Stage_DeinitializeGlobal = 10,
        Stage_DeinitializePackage = 11,
        Stage_DeinitializeTranslationUnit = 12,
        Stage_DeinitializeDefinition = 13,
    };
    using CallbackType = void (*)(StageType stage);

    static constexpr int32_t MaxNumCallbacks = 1024;

    static void Register(CallbackType callback);
    static void PerformStage(StageType stage);
    // Performs stages 8 to 13 at once when Windows shuts down or the user logs off; afterwards
    // every request to perform a stage is ignored.
    static void PerformDeinitializeStagesInResponseToOperatingSystemShutdown();

    static int32_t GetMostRecentStageStarted();
    static int32_t GetStageCurrentlyExecuting();
    static int32_t GetMostRecentStageCompleted();
    static bool IsApplicationIrrevocablyShuttingDown();
    static int64_t GetStartupTimeInMicroseconds();

    KV_InitializationService() = delete;

private:
    static void CallAllCallbacks(StageType stage);
};
