#include "KV_ProgressReportService.h"

#include "KV_Assert.h"
#include "KV_InitializationService.h"
#include "KV_StackTrace.h"
#include "KV_StringStream.h"
#include "KV_Timer.h"

namespace {

const char *const SourceFile = "lib/KV_ProgressReportService";

bool CurrentOperationCanceled = false;
int32_t TaskCount = -1;
const KV_ProgressReportService_Status StatusInstance;

using M = KV_ProgressReportService_Manager;

// The erase timer fires once: its tick erases the display, which destroys the timer.
class DelayedEraseTimerType : public KV_Timer {
public:
    explicit DelayedEraseTimerType(const KV_ElapsedTime &delay) : KV_Timer(delay, KV_TimerCallback()) {}
    void Tick() override { M::Erase(); }
};

void InitializationServiceCallback(KV_InitializationService::StageType Stage) {
    if (Stage == KV_InitializationService::Stage_DeinitializeGlobal)
        M::StopDelayedEraseTimer();
}

const bool CallbackRegistered = [] {
    KV_InitializationService::Register(&InitializationServiceCallback);
    return true;
}();

template <class F> void ForEachHook(F call) {
    if (M::PrimaryDisplayHook)
        call(M::PrimaryDisplayHook);
    if (M::BlockSecondaryDisplayHooks)
        return;
    for (int32_t i = 0; i < M::NumSecondaryDisplayHooks; ++i)
        call(M::SecondaryDisplayHooks[i]);
}

} // namespace

void KV_CancelCurrentOperation() {
    CurrentOperationCanceled = true;
}

void KV_ResetCancelCurrentOperation() {
    CurrentOperationCanceled = false;
}

bool KV_CurrentOperationCanceled() {
    return CurrentOperationCanceled;
}

// --- manager ---

KV_ProgressReportService_DisplayHook *M::PrimaryDisplayHook = nullptr;
KV_ProgressReportService_DisplayHook *M::SecondaryDisplayHooks[M::MaxNumSecondaryDisplayHooks] = {};
int32_t M::NumSecondaryDisplayHooks = 0;
bool M::AnyDisplayHooks = false;
KV_AutosizeArray<KV_ProgressReportService_Task *> M::ActiveTaskTable;
int32_t M::NumActiveTasks = 0;
bool M::ProgressIndicatorDisplayed = false;
KV_TimeIntervalTest M::TIT(100_milliseconds);
KV_ElapsedTime M::AppearDelay = 100_milliseconds;
KV_ElapsedTime M::UpdateInterval = 100_milliseconds;
KV_ElapsedTime M::EraseDelay = 100_milliseconds;
bool M::BlockSecondaryDisplayHooks = false;
KV_Timer *M::DelayedEraseTimer = nullptr;

bool M::SetBlockSecondaryDisplayHooks(bool block) {
    const bool previous = BlockSecondaryDisplayHooks;
    BlockSecondaryDisplayHooks = block;
    return previous;
}

void M::BeginTask(KV_ProgressReportService_Task *Task) {
    KV_TRACE_FUNCTION();
    if (!AnyDisplayHooks)
        return;
    if (NumActiveTasks == 0) {
        StopDelayedEraseTimer();
        TIT.Reset(AppearDelay);
    }
    ActiveTaskTable[NumActiveTasks] = Task;
    ++NumActiveTasks;
    try {
        RequestUpdate();
    } catch (...) {
        // The task's constructor does not finish, so its destructor will not end it.
        --NumActiveTasks;
        throw;
    }
}

void M::EndTask(KV_ProgressReportService_Task *Task) {
    KV_TRACE_FUNCTION();
    if (!AnyDisplayHooks)
        return;
    KV_Assert(KV_ProgressReportService_Manager::NumActiveTasks > 0, SourceFile);
    if (NumActiveTasks <= 0)
        return;
    KV_Assert(
        KV_ProgressReportService_Manager::ActiveTaskTable[KV_ProgressReportService_Manager::NumActiveTasks -
                                                          1] == Task,
        SourceFile);
    // Whatever the order, the ended task never stays in the table.
    int32_t index = NumActiveTasks - 1;
    while (index >= 0 && ActiveTaskTable[index] != Task)
        --index;
    if (index < 0)
        return;
    for (int32_t i = index; i + 1 < NumActiveTasks; ++i)
        ActiveTaskTable[i] = ActiveTaskTable[i + 1];
    --NumActiveTasks;
    if (NumActiveTasks > 0) {
        RequestUpdate();
    } else if (ProgressIndicatorDisplayed) {
        if (EraseDelay != 0_milliseconds) {
            if (DelayedEraseTimer == nullptr)
                DelayedEraseTimer = new DelayedEraseTimerType(EraseDelay);
        } else {
            Erase();
        }
    }
}

void M::RequestUpdate() {
    if (NumActiveTasks > 0 && TIT.HasIntervalElapsed())
        PerformUpdate();
}

void M::PerformUpdate() {
    KV_TRACE_FUNCTION();
    if (!AnyDisplayHooks)
        return;
    KV_Assert(KV_ProgressReportService_Manager::NumActiveTasks > 0, SourceFile);
    TIT.Reset(UpdateInterval);
    if (!ProgressIndicatorDisplayed) {
        ProgressIndicatorDisplayed = true;
        ForEachHook([](KV_ProgressReportService_DisplayHook *hook) { hook->Display(); });
    }
    ForEachHook([](KV_ProgressReportService_DisplayHook *hook) { hook->Update(StatusInstance); });
}

void M::Erase() {
    KV_TRACE_FUNCTION();
    StopDelayedEraseTimer();
    if (ProgressIndicatorDisplayed) {
        ProgressIndicatorDisplayed = false;
        ForEachHook([](KV_ProgressReportService_DisplayHook *hook) { hook->Erase(); });
    }
}

void M::StopDelayedEraseTimer() {
    KV_Timer *timer = DelayedEraseTimer;
    DelayedEraseTimer = nullptr;
    delete timer;
}

// --- tasks ---

KV_ProgressReportService_Task::KV_ProgressReportService_Task(const KV_String &aMessage,
                                                             int32_t aTotalNumSteps, uint32_t aOptions)
    : Message(aMessage), TotalNumSteps(aTotalNumSteps), NumStepsComplete(0), Options(aOptions),
      Id(++TaskCount) {
    M::BeginTask(this);
}

KV_ProgressReportService_Task::~KV_ProgressReportService_Task() {
    M::EndTask(this);
}

bool KV_ProgressReportService_Task::Update() {
    if (M::AnyDisplayHooks)
        M::RequestUpdate();
    return CurrentOperationCanceled;
}

bool KV_ProgressReportService_Task::UpdateMessage(const KV_String &aNewMessage) {
    Message = aNewMessage;
    return Update();
}

bool KV_ProgressReportService_Task::UpdateNumStepsComplete(int32_t aNewNumStepsComplete) {
    NumStepsComplete = aNewNumStepsComplete;
    return Update();
}

bool KV_ProgressReportService_Task::IncrementNumStepsComplete() {
    ++NumStepsComplete;
    return Update();
}

bool KV_ProgressReportService_Task::UpdateTotalNumSteps(int32_t aNewTotalNumSteps) {
    TotalNumSteps = aNewTotalNumSteps;
    return CurrentOperationCanceled;
}

// --- status ---

int32_t KV_ProgressReportService_Status::GetNumActiveTasks() const {
    return M::NumActiveTasks;
}

const KV_ProgressReportService_Task *KV_ProgressReportService_Status::GetTask(int32_t TaskIndex) const {
    if (TaskIndex < 0)
        TaskIndex = M::NumActiveTasks - 1;
    KV_Assert((0 <= TaskIndex) and (TaskIndex < KV_ProgressReportService_Manager::NumActiveTasks),
              SourceFile);
    if (TaskIndex < 0 || TaskIndex >= M::NumActiveTasks)
        return nullptr;
    return M::ActiveTaskTable[TaskIndex];
}

KV_String KV_ProgressReportService_Status::GetMessage(int32_t TaskIndex) const {
    const KV_ProgressReportService_Task *task = GetTask(TaskIndex);
    if (task == nullptr)
        return KV_String();
    if (!(task->Options & KV_ProgressReportService_TaskOption_ShowStepCount))
        return task->Message;
    KV_StringStream s(0);
    s << task->Message << " " << task->NumStepsComplete << " of " << task->TotalNumSteps;
    return s;
}

bool KV_ProgressReportService_Status::GetDisplayFractionComplete(int32_t TaskIndex) const {
    const KV_ProgressReportService_Task *task = GetTask(TaskIndex);
    return task != nullptr && task->TotalNumSteps >= 1;
}

double KV_ProgressReportService_Status::GetFractionComplete(int32_t TaskIndex) const {
    const KV_ProgressReportService_Task *task = GetTask(TaskIndex);
    if (task == nullptr || task->TotalNumSteps < 1)
        return 0;
    const double fraction = static_cast<double>(task->NumStepsComplete) / task->TotalNumSteps;
    return fraction < 0 ? 0 : (fraction > 1 ? 1 : fraction);
}

int32_t KV_ProgressReportService_Status::GetId(int32_t TaskIndex) const {
    const KV_ProgressReportService_Task *task = GetTask(TaskIndex);
    return task ? task->Id : -1;
}

// --- service functions ---

KV_ProgressReportService_DisplayHook *
KV_ProgressReportService_RegisterPrimaryDisplayHook(KV_ProgressReportService_DisplayHook *hook) {
    KV_Assert(KV_ProgressReportService_Manager::NumActiveTasks == 0, SourceFile);
    KV_ProgressReportService_DisplayHook *previous = M::PrimaryDisplayHook;
    M::PrimaryDisplayHook = hook;
    M::AnyDisplayHooks = true;
    return previous;
}

void KV_ProgressReportService_RegisterSecondaryDisplayHook(KV_ProgressReportService_DisplayHook *hook) {
    KV_Assert(KV_ProgressReportService_Manager::NumActiveTasks == 0, SourceFile);
    KV_AssertText(M::NumSecondaryDisplayHooks < M::MaxNumSecondaryDisplayHooks,
                  "NumSecondaryDisplayHooks < MaxNumSecondaryDisplayHooks", SourceFile);
    if (M::NumSecondaryDisplayHooks >= M::MaxNumSecondaryDisplayHooks || hook == nullptr)
        return;
    M::SecondaryDisplayHooks[M::NumSecondaryDisplayHooks++] = hook;
    M::AnyDisplayHooks = true;
}

void KV_ProgressReportService_SetAppearDelay(const KV_ElapsedTime &delay) {
    M::AppearDelay = delay;
}

void KV_ProgressReportService_SetUpdateInterval(const KV_ElapsedTime &interval) {
    M::UpdateInterval = interval;
}

void KV_ProgressReportService_SetEraseDelay(const KV_ElapsedTime &delay) {
    M::EraseDelay = delay;
}

void KV_ProgressReportService_LoopThrottle::Rearm() {
    using namespace std::chrono;
    const steady_clock::time_point now = steady_clock::now();
    const steady_clock::duration elapsed = now - LastCheck;
    LastCheck = now;
    if (elapsed < 1ms && Stride < MaxStride)
        Stride *= 2;
    else if (elapsed > 4ms && Stride > 1)
        Stride /= 2;
    Countdown = Stride;
}

bool KV_ProgressReportService_Update() {
    // The GUI thread's inner loops share one throttle.
    static KV_ProgressReportService_LoopThrottle throttle;
    if (M::AnyDisplayHooks && throttle.Due())
        M::RequestUpdate();
    return CurrentOperationCanceled;
}

bool KV_ProgressReportService_BeginLengthyOperation() {
    if (M::AnyDisplayHooks && M::NumActiveTasks > 0)
        M::PerformUpdate();
    return CurrentOperationCanceled;
}
