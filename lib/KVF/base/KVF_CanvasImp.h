#pragma once
// The state behind a KVF_Canvas: the device context it draws on, the origin, the clipping region
// with its stack of saved copies, the pen it made and the one it replaced, the font, brush, draw
// mode and keyboard cues. Only the canvas's own sources see it.

#include "KVF_Canvas.h"
#include "KV_Stack.h"

class KVF_CanvasImp {
public:
    KVF_CanvasImp(HDC hDC, HRGN region, bool onFocusPath);

    static RECT ToRECT(const KVF_Rectangle &r) { return RECT{r.x, r.y, r.x + r.width, r.y + r.height}; }

    KVF_Point Moved(KVF_Point p) const;
    KVF_Rectangle Moved(const KVF_Rectangle &r) const;
    KVF_Rectangle InClientCoordinates(const KVF_Rectangle &r, KVF_Canvas::CoordSystemType c) const;
    // Intersects the current region with the rectangle (RGN_AND) or cuts it out (RGN_DIFF); true
    // when something is left.
    bool CombineWithRectangle(const KVF_Rectangle &r, KVF_Canvas::CoordSystemType c, int mode);
    // Makes a pen of the style, width and colour, selects it and frees the canvas's previous one.
    void ReplacePen();

    HDC DC;
    KVF_Point Origin;
    bool OnFocusPath;
    KV_Stack<HRGN, 20> RegionStack;
    HRGN CurrentRegion;
    KVF_Point ClipRegionOffset;
    HPEN SavedPen = nullptr;
    HPEN Pen = nullptr;
    KVF_Canvas::LineStyleType LineStyle = KVF_Canvas::LineStyle_Solid;
    // One-pixel cosmetic pens only.
    int32_t PenWidth = 0;
    KVR_Color PenColor = KVR_Color(0, 0, 0);
    KVR_ConcreteFont Font;
    KVR_Brush Brush;
    KVF_Canvas::DrawModeType DrawMode = KVF_Canvas::DrawMode_Opaque;
    uint32_t KeyboardNavigationIndicators = 0;
};
