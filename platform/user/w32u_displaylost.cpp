// The lost-display handler: the one call up from the display back ends to the program, made when
// the display is gone and the program is about to end.

#include "w32_user_api.h"

#include <atomic>

namespace {
std::atomic<W32SI_DisplayLostProc> Handler{nullptr};
std::atomic<bool> Noted{false};
} // namespace

W32SI_DisplayLostProc W32SI_SetDisplayLostHandler(W32SI_DisplayLostProc proc) {
    return Handler.exchange(proc);
}

void W32SI_NoteDisplayLost() {
    if (Noted.exchange(true))
        return;
    if (W32SI_DisplayLostProc proc = Handler.load()) {
        try {
            proc();
        } catch (...) {
        }
    }
}
