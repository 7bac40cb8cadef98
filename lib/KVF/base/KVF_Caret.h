#pragma once
// KVF_Caret manages the process's one system caret for the framework's own text controls. A
// control turns it on at a place in a window while it has the focus; the window suspends it
// around every paint so that drawing cannot smear it. Every change recreates the caret, which
// also restarts its blinking.

#include "KV_Point.h"

#include <cstdint>

struct HWND__;

class KVF_Caret {
public:
    KVF_Caret() = delete;

    static void TurnOn(HWND__ *window, KV_Point<int32_t> location, KV_Point<int32_t> size);
    static void TurnOff();
    static void DisableBeforePainting();
    static void EnableAfterPainting();

    // Whether a system caret exists now.
    static bool IsShown();

private:
    static void UpdateCaretVisualState();
};
