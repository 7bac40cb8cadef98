#pragma once
// The case editor's own map mouse tools. The select and edit tool selects map handles by
// clicking, edits the selected one on double click and drags it once the mouse has moved 5 pixels
// with the button down; the add tool adds an object of the current view's point type where the
// user clicks (named by the type's initial and the first free number), or tells the current view
// that a point was added on the map. One class serves both; Ctrl swaps their behaviour for a
// click, except in the flight-track view. The map glyph starts with the select tool.

#include "KVF_DragOperation.h"
#include "KVPICxKVF_PictureGlyphMouseTool.h"
#include "KV_Point.h"
#include "KV_Rectangle.h"

#include <cstdint>

class Dravik_SelectionManager;
class KVF_ToolbarGlyph;
class KVPICxKVF_PictureGlyph;

class Dravik_SelectAndAddMouseTools : public KVPICxKVF_PictureGlyphMouseTool {
public:
    enum ModeType : int32_t {
        Mode_Select = 0,
        Mode_Add = 1,
    };

    explicit Dravik_SelectAndAddMouseTools(ModeType mode) : Mode(mode) {}
    ~Dravik_SelectAndAddMouseTools() override;

    ModeType GetMode() const { return Mode; }
    // The mode, swapped by Ctrl unless the current view is of flight tracks.
    ModeType GetCurrentMode(bool shift, bool control, bool alt) const;

    bool HandleMouseLeftDown(KVPICxKVF_PictureGlyph *glyph, KV_Point<double> point, bool shift, bool control,
                             bool alt) override;
    bool HandleMouseLeftDoubleClick(KVPICxKVF_PictureGlyph *glyph, KV_Point<double> point, bool shift,
                                    bool control, bool alt) override;
    bool HandleMouseSetCursor(KVPICxKVF_PictureGlyph *glyph, KV_Point<double> point, bool shift, bool control,
                              bool alt) override;

private:
    // The add behaviour at a canvas point of the map; true when handled.
    static bool PerformAddPointObjectCheck(KVPICxKVF_PictureGlyph *glyph, KV_Point<double> point);

    ModeType Mode;
};

// Drags the selected map handle; a press that never moves 5 pixels only selects.
class Dravik_SelectMouseToolDragOperation : public KVF_DragOperation {
public:
    explicit Dravik_SelectMouseToolDragOperation(KVPICxKVF_PictureGlyph *glyph);
    ~Dravik_SelectMouseToolDragOperation() override;

    KVR_Cursor GetCursor() override;
    KV_Rectangle<int32_t> GetCursorClipArea() override;
    void FinishDrag(bool cancelled) override;
    void ProcessMouseMove() override;

private:
    KV_Point<double> CurrentCanvasPoint() const;

    KVPICxKVF_PictureGlyph *Glyph;
    Dravik_SelectionManager &SelectionManager;
    KV_Rectangle<int32_t> ClipArea;
    bool Started = false;
    KV_Point<int32_t> LastMouse;
    KV_Point<double> DragStart;
    KV_Point<double> DragCurrent;
    KVPICxKVF_DragOperationAutoscroller Autoscroller;
};

KVPICxKVF_PictureGlyphMouseTool *Dravik_SelectAndAddMouseTools_GetTheSelectTool();
KVPICxKVF_PictureGlyphMouseTool *Dravik_SelectAndAddMouseTools_GetTheAddTool();
void Dravik_SelectAndAddMouseTools_AddSelectToolButton(KVF_ToolbarGlyph *toolbar);
void Dravik_SelectAndAddMouseTools_AddAddToolButton(KVF_ToolbarGlyph *toolbar);
