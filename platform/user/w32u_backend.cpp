// Choosing the display back end, once per process: SONDREL_DISPLAY names it ("headless" or
// "x11"); without it, x11 when DISPLAY is set and headless otherwise. A request for x11 in a program
// without the X11 back end, or for an unknown name, falls back to headless with one note on
// standard error. The headless back end itself is in w32u_headless.cpp.

#include "w32u_backend.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "w32_gdi_functions.h"
#include "w32u_headless.h"
#include "w32u_menu_record.h"
#include "w32u_walkthrough.h"

namespace w32u {
namespace {

bool WantsX11() {
    const char *requested = std::getenv("SONDREL_DISPLAY");
    if (requested && *requested)
        return std::strcmp(requested, "x11") == 0;
    const char *display = std::getenv("DISPLAY");
    return display && *display;
}

Backend *Choose() {
    const char *requested = std::getenv("SONDREL_DISPLAY");
    if (requested && *requested && std::strcmp(requested, "headless") != 0 &&
        std::strcmp(requested, "x11") != 0)
        std::fprintf(stderr,
                     "SONDREL_DISPLAY=%s is not a display back end (headless or x11); using headless.\n",
                     requested);
    if (WantsX11()) {
        if (&CreateX11Backend != nullptr)
            return CreateX11Backend().release();
        if (requested && *requested)
            std::fprintf(stderr, "SONDREL_DISPLAY=x11: this build has no X11 display; using headless.\n");
    }
    return CreateHeadlessBackend().release();
}

} // namespace

Backend &TheBackend() {
    static Backend *backend = Choose(); // never destroyed: windows may be used during exit
    return *backend;
}

namespace {

// The screen is the display's: it connects when the screen is first measured. A display that
// cannot be reached leaves the default screen; showing the first window then says why.
BOOL MeasureDisplayScreen(int *width, int *height, int *dpi) {
    std::string error;
    if (!TheBackend().Open(&error))
        return FALSE;
    TheBackend().ScreenGeometry(width, height, dpi);
    return TRUE;
}

// Chooses the back end at start-up, before a program's first GetTickCount, so that every clock the
// program reads is the display's from the start; then starts the walk-through that
// SONDREL_WALKTHROUGH names and the menu record that SONDREL_MENU_RECORD names, if any.
struct ChooseAtStartUp {
    ChooseAtStartUp() {
        if (std::strcmp(TheBackend().Name(), "headless") != 0)
            W32SI_SetScreenDeviceProbe(&MeasureDisplayScreen);
        walk::StartWalkthroughFromEnvironment();
        record::StartFromEnvironment();
    }
} gChooseAtStartUp;
} // namespace

} // namespace w32u

const char *W32SI_GetDisplayBackendName() {
    return w32u::TheBackend().Name();
}

BOOL W32SI_CheckDisplay(std::string *reason) {
    w32u::Backend &backend = w32u::TheBackend();
    std::string error;
    if (std::strcmp(backend.Name(), "headless") != 0) {
        if (backend.Open(&error))
            return TRUE;
        *reason = error;
        return FALSE;
    }
    const char *requested = std::getenv("SONDREL_DISPLAY");
    if (requested && std::strcmp(requested, "headless") == 0)
        return TRUE;
    const char *display = std::getenv("DISPLAY");
    *reason =
        display && *display ? "this build has no X11 display" : "there is no display (DISPLAY is not set)";
    return FALSE;
}
