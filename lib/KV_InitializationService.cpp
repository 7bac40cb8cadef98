/*
 * Runs the application's start and shutdown as thirteen numbered stages, each passed to every
 * registered callback. PerformStage accepts a stage only when all lower ones have been performed
 * and neither it nor a higher one has, so they run once each and in sequence. The state is shared
 * by the whole process and has no locking here. An operating system shutdown runs the deinitialize
 * stages in one go and then blocks further ones.
 */
#include "KV_InitializationService.h"

#include "KV_Assert.h"
#include "KV_StackTrace.h"

#include <w32_kernel.h>

namespace {

const char *const SourceFile = "lib/KV_InitializationService";

KV_InitializationService::CallbackType Callbacks[KV_InitializationService::MaxNumCallbacks] = {};
int32_t NumCallbacks = 0;
// Indexed by the stage number itself, like StageNames, so element 0 stays unused.
bool StagePerformed[14] = {};
int32_t MostRecentStageStarted = 0;
int32_t StageCurrentlyExecuting = 0;
int32_t MostRecentStageCompleted = 0;
bool OperatingSystemShutdownFlag = false;
int64_t PreciseTickCountInMicroseconds_StartOfFirstStage = 0;
int64_t PreciseTickCountInMicroseconds_EndOfInitializeCompleteStage = 0;

const char *const StageNames[14] = {nullptr,
                                    "Initialize Definition",
                                    "Initialize Translation Unit",
                                    "Initialize Package",
                                    "Initialize Global",
                                    "Initialize Main Window",
                                    "Initialize Interactive",
                                    "Initialize Complete",
                                    "Deinitialize Interactive",
                                    "Deinitialize Main Window",
                                    "Deinitialize Global",
                                    "Deinitialize Package",
                                    "Deinitialize Translation Unit",
                                    "Deinitialize Definition"};

// Microseconds of the system's precise tick counter.
int64_t GetPreciseTickCountInMicroseconds() {
    LARGE_INTEGER count;
    LARGE_INTEGER frequency;
    if (!QueryPerformanceCounter(&count) || !QueryPerformanceFrequency(&frequency) || frequency.QuadPart <= 0)
        return 0;
    // Multiplying in floating point avoids overflowing 64 bits: at 10,000,000 ticks a second, an
    // integer product would overflow after about 10.7 days. A count of 25,000,000 at that rate
    // gives 2,500,000 microseconds.
    return static_cast<int64_t>(static_cast<long double>(count.QuadPart) * 1000000.0L / frequency.QuadPart);
}

} // namespace

void KV_InitializationService::Register(CallbackType callback) {
    KV_Assert(NumCallbacks < MaxNumCallbacks, SourceFile);
    if (NumCallbacks >= MaxNumCallbacks)
        return;
    Callbacks[NumCallbacks++] = callback;
}

// Callbacks run in order of registration, for deinitialize stages too. The count is read again on
// each pass, so a callback registered during a stage still receives that stage.
void KV_InitializationService::CallAllCallbacks(StageType stage) {
    for (int32_t i = 0; i < NumCallbacks; ++i)
        Callbacks[i](stage);
}

void KV_InitializationService::PerformStage(StageType Stage) {
    KV_TRACE_FUNCTION();
    if (OperatingSystemShutdownFlag)
        return;
    if (Stage < 1 || Stage > 13) {
        KV_AssertFailed("false", SourceFile);
        return;
    }
    if (Stage == Stage_InitializeDefinition)
        PreciseTickCountInMicroseconds_StartOfFirstStage = GetPreciseTickCountInMicroseconds();
    const char *StageName = StageNames[Stage];
    KV_TRACE_VARIABLE(StageName);
    KV_Assert(Stage <= Stage_DeinitializeDefinition, SourceFile);
    bool inOrder = true;
    // For stage 3, stages 1 and 2 must be marked and 3 to 13 unmarked. The result is also
    // collected in inOrder, so a misplaced stage is refused even when the assertions return.
    for (int32_t i = 1; i < Stage; ++i) {
        KV_AssertText(StagePerformed[i], "StagePerformed [i]", SourceFile);
        inOrder = inOrder && StagePerformed[i];
    }
    for (int32_t i = Stage; i <= 13; ++i) {
        KV_AssertText(not StagePerformed[i], "not StagePerformed [i]", SourceFile);
        inOrder = inOrder && !StagePerformed[i];
    }
    if (!inOrder)
        return;
    MostRecentStageStarted = Stage;
    StageCurrentlyExecuting = Stage;
    // Marked before the callbacks run, so a callback that asks for the same stage again is
    // refused.
    StagePerformed[Stage] = true;
    try {
        CallAllCallbacks(Stage);
    } catch (...) {
        // An exception from a callback can call off the shutdown at this stage. The state goes
        // back to that after Initialize Complete, so the stage can be performed again later,
        // starting from the first callback.
        if (Stage == Stage_DeinitializeInteractive) {
            MostRecentStageStarted = Stage_InitializeComplete;
            StageCurrentlyExecuting = 0;
            StagePerformed[Stage] = false;
        }
        throw;
    }
    MostRecentStageCompleted = Stage;
    StageCurrentlyExecuting = 0;
    if (Stage == Stage_InitializeComplete)
        PreciseTickCountInMicroseconds_EndOfInitializeCompleteStage = GetPreciseTickCountInMicroseconds();
}

void KV_InitializationService::PerformDeinitializeStagesInResponseToOperatingSystemShutdown() {
    KV_TRACE_FUNCTION();
    if (OperatingSystemShutdownFlag)
        return;
    for (int32_t s = Stage_DeinitializeInteractive; s <= Stage_DeinitializeDefinition; ++s)
        PerformStage(static_cast<StageType>(s));
    // Set only after the loop, because PerformStage returns at once when the flag is set and the
    // stages would be skipped.
    OperatingSystemShutdownFlag = true;
}

int32_t KV_InitializationService::GetMostRecentStageStarted() {
    return MostRecentStageStarted;
}
int32_t KV_InitializationService::GetStageCurrentlyExecuting() {
    return StageCurrentlyExecuting;
}
int32_t KV_InitializationService::GetMostRecentStageCompleted() {
    return MostRecentStageCompleted;
}
bool KV_InitializationService::IsApplicationIrrevocablyShuttingDown() {
    // Stage 7 is Initialize Complete. The answer turns true once stage 8 has completed, not while
    // it runs, since an exception can still undo it until then.
    return MostRecentStageCompleted > 7;
}

int64_t KV_InitializationService::GetStartupTimeInMicroseconds() {
    const int64_t d = PreciseTickCountInMicroseconds_EndOfInitializeCompleteStage -
                      PreciseTickCountInMicroseconds_StartOfFirstStage;
    // Until Initialize Complete has finished, the end time is still 0 and the difference would be
    // negative, so the answer is 0.
    return d < 0 ? 0 : d;
}
