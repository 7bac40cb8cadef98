#pragma once
// The one thing the framework's operating-system services need of the window layer: the Win32
// handle of the program's main window. The window layer installs an accessor at start-up that
// answers KVF_ApplicationInstance->GetMainWindow()->GetWindowHandle() (null until the main window
// exists); without the window layer, or before it installs its accessor, there is no main window.

#include <w32_kernel_types.h>

using KVF_MainWindowHandleAccessorType = HWND (*)();

// A null accessor restores the default (no main window).
void KVF_SetMainWindowHandleAccessor(KVF_MainWindowHandleAccessorType accessor);
HWND KVF_GetMainWindowHandle();
