#pragma once
// Progress and cancel for long operations. An operation creates a KV_ProgressReportService_Task
// with a message and a number of steps, updates it as it goes and looks at every answer: true
// means the user asked to cancel, and the operation then throws
// KV_CancelCurrentOperationException. The service shows nothing itself; it drives display hooks
// (one primary, such as a progress dialog whose Cancel button sets the flag, and up to ten
// secondary, such as a busy cursor). Against flicker, the display appears only after a delay, is
// updated at most once per interval, and is erased only after a delay once the last task has
// ended, so that a task starting right after another keeps the same display.

#include "KV_Array.h"
#include "KV_DateAndTime.h"
#include "KV_ElapsedTime.h"
#include "KV_String.h"

#include <chrono>
#include <cstdint>

class KV_Timer;

void KV_CancelCurrentOperation();
void KV_ResetCancelCurrentOperation();
bool KV_CurrentOperationCanceled();

// Task option: show the message with " <complete> of <total>" appended.
constexpr uint32_t KV_ProgressReportService_TaskOption_ShowStepCount = 1;

// One running task of a long operation, created on the operation's stack. Tasks nest and end in
// the reverse order of their beginning. Every update answers the cancel flag.
class KV_ProgressReportService_Task {
public:
    // A total below 1 means that the total is not known.
    KV_ProgressReportService_Task(const KV_String &aMessage, int32_t aTotalNumSteps = 0,
                                  uint32_t aOptions = 0);
    KV_ProgressReportService_Task(const KV_ProgressReportService_Task &) = delete;
    KV_ProgressReportService_Task &operator=(const KV_ProgressReportService_Task &) = delete;
    ~KV_ProgressReportService_Task();

    bool Update();
    bool UpdateMessage(const KV_String &aNewMessage);
    bool UpdateNumStepsComplete(int32_t aNewNumStepsComplete);
    bool IncrementNumStepsComplete();
    // Changes the total without requesting an update.
    bool UpdateTotalNumSteps(int32_t aNewTotalNumSteps);

private:
    friend class KV_ProgressReportService_Status;

    KV_String Message;
    int32_t TotalNumSteps;
    int32_t NumStepsComplete;
    uint32_t Options;
    int32_t Id;
};

// The read-only view of the running tasks that display hooks receive. Task index 0 is the
// outermost task; a negative index means the innermost.
class KV_ProgressReportService_Status {
public:
    int32_t GetNumActiveTasks() const;
    KV_String GetMessage(int32_t TaskIndex) const;
    bool GetDisplayFractionComplete(int32_t TaskIndex) const;
    // Steps complete over the total, clamped to 0..1; 0 when the total is not known.
    double GetFractionComplete(int32_t TaskIndex) const;
    int32_t GetId(int32_t TaskIndex) const;

private:
    const KV_ProgressReportService_Task *GetTask(int32_t TaskIndex) const;
};

class KV_ProgressReportService_DisplayHook {
public:
    virtual ~KV_ProgressReportService_DisplayHook() = default;
    virtual void Display() = 0;
    virtual void Erase() = 0;
    virtual void Update(const KV_ProgressReportService_Status &Status) = 0;
};

class KV_ProgressReportService_Manager {
public:
    KV_ProgressReportService_Manager() = delete;

    static constexpr int32_t MaxNumSecondaryDisplayHooks = 10;

    static KV_ProgressReportService_DisplayHook *PrimaryDisplayHook;
    static KV_ProgressReportService_DisplayHook *SecondaryDisplayHooks[MaxNumSecondaryDisplayHooks];
    static int32_t NumSecondaryDisplayHooks;
    static bool AnyDisplayHooks;
    static KV_AutosizeArray<KV_ProgressReportService_Task *> ActiveTaskTable;
    static int32_t NumActiveTasks;
    static bool ProgressIndicatorDisplayed;
    static KV_TimeIntervalTest TIT;
    static KV_ElapsedTime AppearDelay;
    static KV_ElapsedTime UpdateInterval;
    static KV_ElapsedTime EraseDelay;
    static bool BlockSecondaryDisplayHooks;
    static KV_Timer *DelayedEraseTimer;

    // Sets whether secondary hooks are skipped; answers the previous setting.
    static bool SetBlockSecondaryDisplayHooks(bool block);

    static void BeginTask(KV_ProgressReportService_Task *Task);
    static void EndTask(KV_ProgressReportService_Task *Task);
    static void RequestUpdate();
    static void PerformUpdate();
    static void Erase();
    static void StopDelayedEraseTimer();
};

// Installs the primary hook (null removes it) and answers the previous one. Hooks are registered
// while no task runs; they belong to their registrants.
KV_ProgressReportService_DisplayHook *
KV_ProgressReportService_RegisterPrimaryDisplayHook(KV_ProgressReportService_DisplayHook *hook);
void KV_ProgressReportService_RegisterSecondaryDisplayHook(KV_ProgressReportService_DisplayHook *hook);
void KV_ProgressReportService_SetAppearDelay(const KV_ElapsedTime &delay);
void KV_ProgressReportService_SetUpdateInterval(const KV_ElapsedTime &interval);
void KV_ProgressReportService_SetEraseDelay(const KV_ElapsedTime &delay);
// The filter of a loop that reports progress at every pass: Due answers true on about one pass a
// millisecond of real time, and the loop reports only then, so that a pass costs a counter and the
// service's clock and display are reached a thousand times a second at most (the display itself
// at most once per update interval). The stride between checks doubles while passes are quick and
// halves when they are slow, so a slow loop is not held back. One per loop, on its thread.
class KV_ProgressReportService_LoopThrottle {
public:
    bool Due() {
        if (--Countdown > 0)
            return false;
        Rearm();
        return true;
    }

private:
    static constexpr int32_t MaxStride = 1 << 16;
    int32_t Stride = 1;
    int32_t Countdown = 1;
    std::chrono::steady_clock::time_point LastCheck{};
    void Rearm();
};

// Keeps the display alive from a long loop without a task of its own; answers the cancel flag.
// Called at every pass of inner loops: it reaches the display through a loop throttle.
bool KV_ProgressReportService_Update();
// Updates at once, due or not, when tasks are running; answers the cancel flag.
bool KV_ProgressReportService_BeginLengthyOperation();
