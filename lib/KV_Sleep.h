#pragma once
// Suspends the calling thread for an elapsed time (the GUI thread in practice, so the program does
// not respond meanwhile).

#include "KV_ElapsedTime.h"

// The time must not be negative.
void KV_Sleep(const KV_ElapsedTime &SleepTime);
