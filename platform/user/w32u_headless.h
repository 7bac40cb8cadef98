#pragma once
// The headless display back end: the virtual screen and clock of platform/backend/headless, no
// native windows (the window manager composes the screen from the surfaces itself), scripted
// message boxes, a clipboard that stays in the process, and the idle driver that tests and demos
// use to script a whole run.

#include <memory>

#include "w32u_backend.h"

namespace w32u {

std::unique_ptr<Backend> CreateHeadlessBackend();

// Counts injected events, so that a wait knows whether the idle driver gave it something.
void NoteHeadlessInput();

// Calls the idle driver, when one is set and this thread is not already in it; answers whether it
// injected input, posted a message or woke a wait. The headless wait calls it first; a display
// with a real clock calls it before each wait of a message loop.
bool RunIdleDriver();
bool HasIdleDriver();

} // namespace w32u
