#pragma once
// The mouse tools of the picture control. A picture glyph hands every mouse, wheel, cursor and key
// event to the one current tool of the program, with the point in the glyph's canvas coordinates
// (millimetres). Every tool zooms with the wheel and scrolls with the middle button; the zoom and
// pan tools add zooming by click, right click and dragged rectangle, and panning by a drag that
// keeps the grabbed point under the pointer. KVPICxKVF_DragOperationAutoscroller scrolls a picture
// glyph while some other drag runs with the pointer beyond the glyph's edge.

#include "KVF_DragOperation.h"
#include "KVPIC_Types.h"
#include "KVR_Cursor.h"
#include "KV_DateAndTime.h"
#include "KV_Point.h"
#include "KV_Rectangle.h"
#include "KV_Timer.h"

class KVPIC_Canvas;
class KVPICxKVF_PictureGlyph;

class KVPICxKVF_PictureGlyphMouseTool {
public:
    virtual ~KVPICxKVF_PictureGlyphMouseTool();

    virtual bool HandleMouseLeftDown(KVPICxKVF_PictureGlyph *, KV_Point<double>, bool, bool, bool) {
        return false;
    }
    virtual bool HandleMouseLeftDoubleClick(KVPICxKVF_PictureGlyph *, KV_Point<double>, bool, bool, bool) {
        return false;
    }
    virtual bool HandleMouseLeftUp(KVPICxKVF_PictureGlyph *, KV_Point<double>, bool, bool, bool) {
        return false;
    }
    virtual bool HandleMouseRightDown(KVPICxKVF_PictureGlyph *, KV_Point<double>, bool, bool, bool) {
        return false;
    }
    virtual bool HandleMouseRightDoubleClick(KVPICxKVF_PictureGlyph *, KV_Point<double>, bool, bool, bool) {
        return false;
    }
    virtual bool HandleMouseRightUp(KVPICxKVF_PictureGlyph *, KV_Point<double>, bool, bool, bool) {
        return false;
    }
    // Scrolls continuously while the middle button is held.
    virtual bool HandleMouseMiddleDown(KVPICxKVF_PictureGlyph *glyph, KV_Point<double> point, bool shift,
                                       bool control, bool alt);
    virtual bool HandleMouseMiddleDoubleClick(KVPICxKVF_PictureGlyph *glyph, KV_Point<double> point,
                                              bool shift, bool control, bool alt) {
        return HandleMouseMiddleDown(glyph, point, shift, control, alt);
    }
    virtual bool HandleMouseMiddleUp(KVPICxKVF_PictureGlyph *, KV_Point<double>, bool, bool, bool) {
        return true;
    }
    // Zooms by 2 per notch (1.1 with control), at most three notches, about the mouse point.
    virtual bool HandleMouseWheel(KVPICxKVF_PictureGlyph *glyph, KV_Point<double> point, bool up,
                                  long notches, bool shift, bool control, bool alt);
    virtual bool HandleMouseMove(KVPICxKVF_PictureGlyph *, KV_Point<double>, bool, bool, bool) {
        return false;
    }
    virtual bool HandleMouseSetCursor(KVPICxKVF_PictureGlyph *, KV_Point<double>, bool, bool, bool) {
        return false;
    }
    virtual bool HandleKeyDown(KVPICxKVF_PictureGlyph *, char, bool, bool, bool) { return false; }
    virtual bool HandleKeyUp(KVPICxKVF_PictureGlyph *, char, bool, bool, bool) { return false; }
    // A tool draws its own marks over the picture here.
    virtual void HandleDrawRequest(KVPICxKVF_PictureGlyph *, KVPIC_Canvas &) {}
};

class KVPICxKVF_ZoomAndPanPictureGlyphMouseTool : public KVPICxKVF_PictureGlyphMouseTool {
public:
    enum PrimaryFunctionType : int32_t {
        PrimaryFunction_Zoom = 0,
        PrimaryFunction_Pan = 1,
    };

    explicit KVPICxKVF_ZoomAndPanPictureGlyphMouseTool(PrimaryFunctionType primaryFunction)
        : PrimaryFunction(primaryFunction) {}
    ~KVPICxKVF_ZoomAndPanPictureGlyphMouseTool() override;

    // Shift pans, control zooms, otherwise the primary function.
    PrimaryFunctionType GetFunction(bool shift, bool control, bool alt) const;
    KVR_Cursor GetCursor(bool shift, bool control, bool alt) const;

    static void ZoomIn(KVPICxKVF_PictureGlyph *glyph, const KVPIC_Point &canvasPoint);
    static void ZoomOut(KVPICxKVF_PictureGlyph *glyph, const KVPIC_Point &canvasPoint);
    // Centres the rectangle (canvas coordinates) and zooms until it fills the control in its
    // tighter direction; sides below 1 mm count as 1 mm.
    static void ZoomArea(KVPICxKVF_PictureGlyph *glyph, const KV_Rectangle<double> &canvasArea);
    static void Pan(KVPICxKVF_PictureGlyph *glyph, const KVPIC_Point &canvasPoint,
                    const KVPIC_Point &userPoint);
    static void CenterView(KVPICxKVF_PictureGlyph *glyph, const KVPIC_Point &canvasPoint);

    bool HandleMouseLeftDown(KVPICxKVF_PictureGlyph *glyph, KV_Point<double> point, bool shift, bool control,
                             bool alt) override;
    bool HandleMouseLeftDoubleClick(KVPICxKVF_PictureGlyph *glyph, KV_Point<double> point, bool shift,
                                    bool control, bool alt) override {
        return HandleMouseLeftDown(glyph, point, shift, control, alt);
    }
    bool HandleMouseRightDown(KVPICxKVF_PictureGlyph *glyph, KV_Point<double> point, bool shift, bool control,
                              bool alt) override;
    bool HandleMouseRightDoubleClick(KVPICxKVF_PictureGlyph *glyph, KV_Point<double> point, bool shift,
                                     bool control, bool alt) override {
        return HandleMouseRightDown(glyph, point, shift, control, alt);
    }
    bool HandleMouseSetCursor(KVPICxKVF_PictureGlyph *glyph, KV_Point<double> point, bool shift, bool control,
                              bool alt) override;

    static KVPICxKVF_ZoomAndPanPictureGlyphMouseTool *GetTheZoomTool();
    static KVPICxKVF_ZoomAndPanPictureGlyphMouseTool *GetThePanTool();

private:
    PrimaryFunctionType PrimaryFunction;
};

class KVPICxKVF_PropertiesPictureGlyphMouseTool : public KVPICxKVF_PictureGlyphMouseTool {
public:
    enum PrimaryFunctionType : int32_t {
        PrimaryFunction_DisplayProperties = 0,
        PrimaryFunction_EditProperties = 1,
    };

    explicit KVPICxKVF_PropertiesPictureGlyphMouseTool(PrimaryFunctionType primaryFunction)
        : PrimaryFunction(primaryFunction) {}
    ~KVPICxKVF_PropertiesPictureGlyphMouseTool() override;

    bool HandleMouseLeftDown(KVPICxKVF_PictureGlyph *glyph, KV_Point<double> point, bool shift, bool control,
                             bool alt) override;
    bool HandleMouseSetCursor(KVPICxKVF_PictureGlyph *glyph, KV_Point<double> point, bool shift, bool control,
                              bool alt) override;

    static KVPICxKVF_PropertiesPictureGlyphMouseTool *GetTheDisplayPropertiesTool();
    static KVPICxKVF_PropertiesPictureGlyphMouseTool *GetTheEditPropertiesTool();

private:
    PrimaryFunctionType PrimaryFunction;
};

// Moves the view so that the grabbed user point follows the pointer; the scale stays.
class KVPICxKVF_PanDragOperation : public KVF_DragOperation {
public:
    KVPICxKVF_PanDragOperation(KVPICxKVF_PictureGlyph *glyph, bool waitForFirstMove);
    ~KVPICxKVF_PanDragOperation() override;

    KVR_Cursor GetCursor() override;
    void StartDrag() override;
    void FinishDrag(bool canceled) override;
    void ProcessMouseMove() override;

private:
    KVPICxKVF_PictureGlyph *Glyph;
    KV_Point<int32_t> StartPointInClientCoords;
    KVPIC_Point StartPointInCanvasCoords;
    KVPIC_Point GrabbedPointInUserCoords;
};

// The grabbing hand (the default) or the four-headed arrow as the pan cursor.
void KVPICxKVF_SetUseGrabbingHandPanCursor(bool useGrabbingHand);

// Scrolls the glyph while the pointer of a running drag is beyond its edge, faster the farther.
class KVPICxKVF_DragOperationAutoscroller : public KV_Timer, public KVF_DragOperationHookInterface {
public:
    explicit KVPICxKVF_DragOperationAutoscroller(KVPICxKVF_PictureGlyph *glyph);
    ~KVPICxKVF_DragOperationAutoscroller() override;

    void Tick() override;
    void EndDragOperation(bool canceled) override;
    void ProcessMouseMove(const KV_Point<int32_t> &screenLocation) override;

private:
    // The scroll speed, in steps of 10 mm of canvas per second, for an offset in pixels beyond the
    // glyph's box.
    double SpeedOfOffset(double offset) const;

    KVPICxKVF_PictureGlyph *Glyph;
    bool HookInstalled = true;
    KV_Point<int32_t> CurrentMousePoint;
    double MinimumSpeed = 2.0;
    double MaximumSpeed = 40.0;
    double DeadZone;
    double FullSpeedDistance;
    double SpeedOffset;
    double GrowthRate;
    KV_Stopwatch Stopwatch;
};
