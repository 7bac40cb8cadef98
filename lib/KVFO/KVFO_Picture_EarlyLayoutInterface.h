#pragma once
// A picture that also derives from this interface is told, when layout places it, the canvas and
// the rectangle it will occupy, so that it can arrange its own content for that size before it is
// drawn. Layout finds the interface on a picture by a dynamic cast; other pictures are drawn as
// they are.

#include "KVPIC_Picture.h"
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

// The interface of the picture, or else of the picture a null adaptor stands for: a document that
// holds a caller's picture by reference holds it in such an adaptor, and the picture is laid out
// all the same. Null when neither has it.
inline const KVFO_Picture_EarlyLayoutInterface *KVFO_FindEarlyLayoutInterface(const KVPIC_Picture *picture) {
    while (picture) {
        if (const auto *early = dynamic_cast<const KVFO_Picture_EarlyLayoutInterface *>(picture))
            return early;
        const auto *adaptor = dynamic_cast<const KVPIC_NullPictureAdaptor *>(picture);
        picture = adaptor ? &adaptor->GetAdaptedPicture() : nullptr;
    }
    return nullptr;
}
