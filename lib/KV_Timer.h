#pragma once
// KV_Timer calls a functor periodically on the GUI thread. Every timer is a window timer on one
// hidden window (class "KVTIMWNC", created at stage 2 and destroyed at stage 12) whose timer id is
// the timer object's address; the window procedure turns each WM_TIMER back into the object's
// Tick. A timer may wait a first delay before it settles into its period; it repeats until it is
// killed or destroyed, so a timer that should fire once kills or destroys itself in its Tick,
// which is allowed. Ticks arrive only while a message loop runs.

#include "KV_ElapsedTime.h"
#include "KV_Functor.h"
#include "KV_InitializationService.h"

#include <w32_user.h>

using KV_TimerCallback = KV_Functor<void>;

class KV_Timer {
public:
    KV_Timer(const KV_ElapsedTime &aTimeBetweenTicks, const KV_TimerCallback &aCallback);
    // A first delay of 0 ticks as soon as the system allows, then the timer settles into its period.
    KV_Timer(const KV_ElapsedTime &aTimeUntilFirstTick, const KV_ElapsedTime &aTimeBetweenTicks,
             const KV_TimerCallback &aCallback);
    KV_Timer(const KV_Timer &) = delete;
    KV_Timer &operator=(const KV_Timer &) = delete;
    virtual ~KV_Timer();

    // Calls the callback when there is one.
    virtual void Tick();

    // Stops the system timer; the timer never ticks again.
    void KillTimer();
    // Sets a new period and drops a pending first delay. A period too long for the system is
    // stored, but the running system timer keeps its interval.
    void ChangeTimerInterval(const KV_ElapsedTime &aNewTimeBetweenTicks);

private:
    void SetTimer(const KV_ElapsedTime &TimeUntilNextTick);
    void ProcessTimerTick();
    friend void KV_Timer_CallProcessTimerTick(KV_Timer *Timer);

    KV_ElapsedTime TimeUntilFirstTick;
    KV_ElapsedTime TimeBetweenTicks;
    KV_TimerCallback Callback;
    bool TimerCreated;
};

void KV_Timer_CallProcessTimerTick(KV_Timer *Timer);

// The hidden window's procedure and the unit's stage callback (registered at static
// initialization): stage 2 creates the window, stage 12 destroys it.
LRESULT CALLBACK KV_TimerWndProc(HWND hWnd, UINT uMsg, WPARAM wParam, LPARAM lParam);
void KV_Timer_InitializationServiceCallback(KV_InitializationService::StageType Stage);
