#pragma once
// A picture that also derives from this interface is told, when layout places it, the canvas and
// the rectangle it will occupy, so that it can arrange its own content for that size before it is
// drawn. Layout finds the interface on a picture by a dynamic cast; other pictures are drawn as
// they are.

#include "KV_Rectangle.h"

class KVPIC_Canvas;

class KVFO_Picture_EarlyLayoutInterface {
public:
    virtual void KVFO_RenderObject_Picture_EarlyLayoutInterface_PerformEarlyLayout(
        KVPIC_Canvas &canvas, const KV_Rectangle<double> &rectangle) const = 0;

protected:
    // Objects are never deleted through this interface.
    virtual ~KVFO_Picture_EarlyLayoutInterface() = default;
};
