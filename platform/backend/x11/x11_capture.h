#pragma once
// What the X server shows, read back: the whole screen, or the part of it that a top-level
// window covers with its frame (the X window manager's frame when one reparents it), clipped to
// the screen. Windows above it show in the picture as they do on the screen. Used for the
// screenshots of the walk-through runner; it reads through the back end's own connection after
// the server has carried out everything sent so far.

#include <cstdint>
#include <string>
#include <vector>

#include "w32u_backend.h"

namespace x11 {

// The picture as 0x00RRGGBB pixels, top row first; window null for the whole screen. False with
// a one-line reason when the back end is not the X11 one, is not connected, the window is not
// on the screen, or the server refuses the read. The window manager refers to it weakly, as to
// the back end itself: in a program without the X11 back end its address is null.
[[gnu::weak]] bool CaptureScreen(w32u::Backend &backend, HWND window, std::vector<uint32_t> *pixels,
                                 int *width, int *height, std::string *error);

} // namespace x11
