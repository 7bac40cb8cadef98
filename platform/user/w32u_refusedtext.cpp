// The refused-text handler: a call up from the display back ends to the program.

#include "w32si_refusedtext.h"

#include <atomic>

namespace {
std::atomic<W32SI_RefusedTextProc> Handler{nullptr};
} // namespace

W32SI_RefusedTextProc W32SI_SetRefusedTextHandler(W32SI_RefusedTextProc proc) {
    return Handler.exchange(proc);
}

void W32SI_NoteRefusedText(const char *message, uint32_t codePoint) {
    if (W32SI_RefusedTextProc proc = Handler.load()) {
        try {
            proc(message ? message : "", codePoint);
        } catch (...) {
        }
    }
}
