#pragma once
// The mouse wheel's message. Old systems announce the wheel with a registered message of their
// own; the window procedure treats it as WM_MOUSEWHEEL, and drags, drop-downs and tooltips watch
// for it to end what they are doing.

#include <cstdint>

// The identifier, asked of the system once and kept for the run.
uint32_t KVF_MouseWheel_GetWheelMessageID();
