#include "KV_Timer.h"

#include "KVLOW_WINUSER.h"
#include "KVLOW_WIN_Core.h"
#include "KV_Assert.h"
#include "KV_Exception.h"
#include "KV_FatalError.h"
#include "KV_StackTrace.h"

#include <w32_user_api.h>

namespace {

const char *const SourceFile = "lib/KV_Timer";
const char *const TimerWindowClassName = "KVTIMWNC";

// The hidden window of every timer; null outside stages 2 to 12.
HWND hWin = nullptr;

// Times from 4294967295 milliseconds on do not fit the system's interval.
bool FitsSystemTimer(const KV_ElapsedTime &t) {
    return static_cast<uint64_t>(t.GetAsMilliseconds()) < 4294967295ULL;
}

const bool CallbackRegistered = [] {
    KV_InitializationService::Register(&KV_Timer_InitializationServiceCallback);
    return true;
}();

} // namespace

KV_Timer::KV_Timer(const KV_ElapsedTime &aTimeBetweenTicks, const KV_TimerCallback &aCallback)
    : TimeUntilFirstTick(), TimeBetweenTicks(aTimeBetweenTicks), Callback(aCallback), TimerCreated(false) {
    KV_TRACE_FUNCTION();
    KV_Assert(aTimeBetweenTicks >= 0_milliseconds, SourceFile);
    KV_Assert(hWin, SourceFile);
    SetTimer(TimeBetweenTicks);
}

KV_Timer::KV_Timer(const KV_ElapsedTime &aTimeUntilFirstTick, const KV_ElapsedTime &aTimeBetweenTicks,
                   const KV_TimerCallback &aCallback)
    : TimeUntilFirstTick(aTimeUntilFirstTick), TimeBetweenTicks(aTimeBetweenTicks), Callback(aCallback),
      TimerCreated(false) {
    KV_TRACE_FUNCTION();
    KV_Assert(aTimeUntilFirstTick >= 0_milliseconds, SourceFile);
    KV_Assert(aTimeBetweenTicks >= 0_milliseconds, SourceFile);
    KV_Assert(hWin, SourceFile);
    // A pending first delay is one that is not 0, so a first delay of 0 is held as the shortest one:
    // the timer ticks as soon as the system allows and then settles into its period.
    if (TimeUntilFirstTick == 0_milliseconds)
        TimeUntilFirstTick = 1_milliseconds;
    SetTimer(TimeUntilFirstTick);
}

KV_Timer::~KV_Timer() {
    KV_TRACE_FUNCTION();
    // A destructor reports nothing: a process-wide timer destroyed at exit, after a start-up that
    // ended early, may find its window's timers already gone, which is no failure.
    if (hWin && TimerCreated && IsWindow(hWin))
        ::KillTimer(hWin, reinterpret_cast<UINT_PTR>(this));
    TimerCreated = false;
}

void KV_Timer::Tick() {
    if (!Callback.IsEmpty())
        Callback();
}

void KV_Timer::KillTimer() {
    KV_TRACE_FUNCTION();
    if (hWin && TimerCreated)
        KVLOW_WINUSER::KillTimer(hWin, reinterpret_cast<UINT_PTR>(this));
    TimerCreated = false;
}

void KV_Timer::SetTimer(const KV_ElapsedTime &TimeUntilNextTick) {
    KV_TRACE_FUNCTION();
    KV_TRACE_VARIABLE(TimeUntilNextTick);
    if (hWin && FitsSystemTimer(TimeUntilNextTick)) {
        KV_Assert(not TimerCreated, SourceFile);
        KVLOW_WINUSER::SetTimer(hWin, reinterpret_cast<UINT_PTR>(this),
                                static_cast<UINT>(TimeUntilNextTick.GetAsMilliseconds()), nullptr);
        TimerCreated = true;
    }
}

void KV_Timer::ChangeTimerInterval(const KV_ElapsedTime &aNewTimeBetweenTicks) {
    KV_TRACE_FUNCTION();
    KV_Assert(TimerCreated, SourceFile);
    if (TimeUntilFirstTick != 0_milliseconds || aNewTimeBetweenTicks != TimeBetweenTicks) {
        TimeBetweenTicks = aNewTimeBetweenTicks;
        TimeUntilFirstTick = KV_ElapsedTime();
        // Setting the timer again with the same id replaces the running one.
        if (FitsSystemTimer(TimeBetweenTicks) && hWin)
            KVLOW_WINUSER::SetTimer(hWin, reinterpret_cast<UINT_PTR>(this),
                                    static_cast<UINT>(TimeBetweenTicks.GetAsMilliseconds()), nullptr);
    }
}

void KV_Timer::ProcessTimerTick() {
    KV_TRACE_FUNCTION();
    if (TimeUntilFirstTick != 0_milliseconds)
        ChangeTimerInterval(TimeBetweenTicks);
    // Tick may destroy this timer: nothing touches the object after it.
    Tick();
}

void KV_Timer_CallProcessTimerTick(KV_Timer *Timer) {
    Timer->ProcessTimerTick();
}

LRESULT CALLBACK KV_TimerWndProc(HWND hWnd, UINT uMsg, WPARAM wParam, LPARAM lParam) {
    KV_TRACE_FUNCTION();
    KV_TRACE_VARIABLE(uMsg);
    if (uMsg != WM_TIMER || hWnd != hWin || hWin == nullptr)
        return ::DefWindowProcA(hWnd, uMsg, wParam, lParam);
    if (KV_CurrentlyProcessingFatalError)
        return 0;
    KV_Timer *Timer = reinterpret_cast<KV_Timer *>(wParam);
    KV_Assert(Timer, SourceFile);
    if (Timer == nullptr)
        return 0;
    try {
        KV_Timer_CallProcessTimerTick(Timer);
    } catch (const KV_CancelCurrentOperationException &) {
        // A cancelled tick ends quietly.
    } catch (const KV_Exception &exception) {
        KV_Exception copy(exception);
        copy.AppendToDescription("This error occurred while processing a timer tick.");
        KV_ProcessFatalError(copy);
    } catch (...) {
        KV_ProcessFatalError("Unknown exception type thrown while processing a timer tick");
    }
    return 0;
}

void KV_Timer_InitializationServiceCallback(KV_InitializationService::StageType Stage) {
    KV_TRACE_FUNCTION();
    if (Stage == KV_InitializationService::Stage_InitializeTranslationUnit) {
        WNDCLASSA windowClass = {};
        windowClass.style = 0;
        windowClass.lpfnWndProc = &KV_TimerWndProc;
        windowClass.hInstance = KVLOW_WIN_GetInstanceHandle();
        windowClass.lpszClassName = TimerWindowClassName;
        KVLOW_WINUSER::RegisterClassA(&windowClass);
        hWin = KVLOW_WINUSER::CreateWindowExA(0, TimerWindowClassName, "", 0, 0, 0, 1, 1, nullptr, nullptr,
                                              KVLOW_WIN_GetInstanceHandle(), nullptr);
    } else if (Stage == KV_InitializationService::Stage_DeinitializeTranslationUnit) {
        const HWND window = hWin;
        hWin = nullptr;
        if (window)
            KVLOW_WINUSER::DestroyWindow(window);
    }
}
