#pragma once
// The hidden timer window for tests of timers and of what runs on them: the fixture performs the
// timer unit's stage 2 and stage 12 itself, and lets virtual time pass on the headless display's
// clock, so ticks arrive without sleeping.

#include "KVLOW_WIN_Core.h"
#include "KV_InitializationService.h"
#include "KV_Timer.h"

#include <gtest/gtest.h>
#include <w32_kernel.h>
#include <w32_user_api.h>

class TimerWindowTest : public testing::Test {
protected:
    void SetUp() override {
        KVLOW_WIN_SetInstanceHandle(::GetModuleHandleA(nullptr));
        KV_Timer_InitializationServiceCallback(KV_InitializationService::Stage_InitializeTranslationUnit);
    }
    void TearDown() override {
        KV_Timer_InitializationServiceCallback(KV_InitializationService::Stage_DeinitializeTranslationUnit);
        W32SI_ResetUserState();
    }
    static void Advance(DWORD milliseconds) { W32SI_AdvanceVirtualClock(milliseconds); }
};
