#pragma once
// The mouse wheel's message. Old systems announce the wheel with a registered message of their
// own; the window procedure treats it as WM_MOUSEWHEEL, and drags, drop-downs and tooltips watch
// for it to end what they are doing.

#include "KV_Functor.h"
#include "KV_Point.h"

#include <cstdint>

class KVF_Glyph;

// The identifier, asked of the system once and kept for the run.
uint32_t KVF_MouseWheel_GetWheelMessageID();

// Wheel scrolling: a press of the wheel button starts a drag that marks the press point and
// scrolls continuously, faster the farther the mouse moves from the mark.
using KVF_MouseWheel_WheelScrollCallbackType = KV_Functor<void, KV_Point<double>>;

// Chooses the cursors only; the callback always receives both components.
enum KVF_MouseWheel_WheelScrollDirectionType : int32_t {
    WheelScrollDirection_Vertical = 0,
    WheelScrollDirection_Horizontal = 1,
    WheelScrollDirection_Both = 2,
};

enum KVF_MouseWheel_WheelScrollResolutionType : int32_t {
    // Steps of whole units; the fraction is carried to the next step.
    WheelScrollResolution_Integral = 0,
    WheelScrollResolution_Continuous = 1,
};

// Runs the drag on the glyph until it ends; speeds in the callback's units per second.
void KVF_MouseWheel_BeginWheelScrollDragOperation(KVF_Glyph *glyph,
                                                  const KVF_MouseWheel_WheelScrollCallbackType &callback,
                                                  KVF_MouseWheel_WheelScrollDirectionType direction,
                                                  KVF_MouseWheel_WheelScrollResolutionType resolution,
                                                  double minimumSpeed, double maximumSpeed);
