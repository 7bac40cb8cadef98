/*
 * Keeps what is wanted (a caret, and no painting under way) apart from whether a system caret
 * exists, and brings the second in line after each change. The public setters record their part of
 * the state, then leave creating the caret to UpdateCaretVisualState. The state is file-wide, so
 * all callers share one caret and the last TurnOn wins.
 */
#include "KVF_Caret.h"

#include "KVLOW_WINUSER.h"
#include "KV_Assert.h"

static const char *const SourceFile = "KVF_Caret.cpp";

namespace {
HWND CaretAssociatedWindow = nullptr;
KV_Point<int32_t> CaretLocation;
KV_Point<int32_t> CaretSize;
bool CaretOn = false;
bool SuspendedForPainting = false;
bool CaretIsShown = false;

void RemoveSystemCaret() {
    KVLOW_WINUSER::HideCaret(CaretAssociatedWindow);
    KVLOW_WINUSER::DestroyCaret();
    CaretIsShown = false;
}
} // namespace

void KVF_Caret::TurnOn(HWND__ *window, KV_Point<int32_t> location, KV_Point<int32_t> size) {
    KV_AssertText(window, "AssociatedWindow", SourceFile);
    // The old caret goes before the window variable is overwritten, because RemoveSystemCaret
    // hides it through that variable.
    if (CaretIsShown && window != CaretAssociatedWindow)
        RemoveSystemCaret();
    CaretAssociatedWindow = window;
    CaretLocation = location;
    CaretSize = size;
    CaretOn = true;
    UpdateCaretVisualState();
}

void KVF_Caret::TurnOff() {
    CaretOn = false;
    UpdateCaretVisualState();
}

void KVF_Caret::DisableBeforePainting() {
    SuspendedForPainting = true;
    UpdateCaretVisualState();
}

void KVF_Caret::EnableAfterPainting() {
    // A flag, not a count: one call ends the suspension however many came before.
    SuspendedForPainting = false;
    UpdateCaretVisualState();
}

bool KVF_Caret::IsShown() {
    return CaretIsShown;
}

void KVF_Caret::UpdateCaretVisualState() {
    if (CaretOn && !SuspendedForPainting) {
        if (CaretIsShown)
            RemoveSystemCaret();
        KVLOW_WINUSER::CreateCaret(CaretAssociatedWindow, nullptr, CaretSize.x, CaretSize.y);
        KVLOW_WINUSER::SetCaretPos(CaretLocation.x, CaretLocation.y);
        KVLOW_WINUSER::ShowCaret(CaretAssociatedWindow);
        CaretIsShown = true;
    } else if (CaretIsShown) {
        RemoveSystemCaret();
    }
}
