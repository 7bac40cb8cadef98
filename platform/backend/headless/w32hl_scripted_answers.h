#pragma once
// Whether a scripted message-box answer is waiting, for the window manager: a queued answer
// answers the next box on every display, so that a script can answer a box that a display
// would otherwise put before a user.

namespace w32hl {

bool HasMessageBoxAnswer();

} // namespace w32hl
