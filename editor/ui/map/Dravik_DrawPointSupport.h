#pragma once
// What the map's point-like chunks share: the style a point family member reads from the plot
// options, the drawing of its symbol with the name centred under it and its pick area, and the
// map handle that drags a chunk's storage location. Points of interest, navigation aids,
// targets, waypoints, VTOL pads, static pads and the location of avoidance areas use them.
//
// The location handle follows the map's drag protocol: at the start it keeps the chunk's
// location; every move puts the location under the mouse inside a dragging change (not recorded
// by undo), and the release puts it under the release point, or back to the kept location when
// the drag was cancelled, inside one change of data. A handle whose chunk is no longer in the case
// when the drag starts changes nothing; one whose chunk goes during the drag only announces its
// changes.

#include "Dravik_Case.h"
#include "Dravik_GISPictureGlyph.h"
#include "Dravik_Picture.h"
#include "Dravik_SelectionManager.h"
#include "Dravik_SubsystemManager.h"

#include "KVPIC_Symbol.h"
#include "KVR_AbstractFont.h"
#include "KVR_Color.h"

#include <vector>

// One point family member's drawing settings from the plot options.
struct Dravik_PointStyle {
    KVR_Color Editing, Normal, Background;
    KVPIC_Symbol Symbol;
    bool Label = true;
    KVR_AbstractFont LabelFont;
};

// The colour of a drawn element in the context's pass: the background colour in the annotation
// pass, the editing colour while the context is editing, the normal colour otherwise.
KVR_Color Dravik_ChooseMapColor(const Dravik_ChunkDrawContext &context, const KVR_Color &editing,
                                const KVR_Color &normal, const KVR_Color &background);

// The symbol's unrotated box in canvas millimetres around the canvas point.
KV_Rectangle<double> Dravik_GetSymbolBoxAt(const Dravik_ChunkDrawContext &context, const KVPIC_Symbol &symbol,
                                           const Dravik_Point &canvasPoint);

// Draws the symbol at the canvas point once for each of the options (in the pass's colour set as
// the drawing colour), then the chunk's name centred under the symbol's unrotated box, its top
// 1 mm below it, when the style asks for a label. Answers the pick area: the unrotated box grown
// by 1 mm on every side. Draws only in the points stage; answers an empty area otherwise.
KVCG_Polygon Dravik_DrawPointSymbolAndLabel(const Dravik_Chunk &chunk, const Dravik_Point &canvasPoint,
                                            const Dravik_PointStyle &style,
                                            const Dravik_ChunkDrawContext &context,
                                            const std::vector<KVPIC_SymbolDrawOptions> &symbolOptions);

// The handle that drags the location of a chunk class looked up by instance UID.
template <class Chunk, Chunk *(*Lookup)(const KV_UID &, Dravik_Case &)>
class Dravik_LocationSelectableObject : public Dravik_SelectableObject {
public:
    // Set by the drawing at every render.
    KV_UID InstanceId;

    void NoteLeftMouseDragBegin(KV_Point<double>) override {
        const Chunk *chunk = Lookup(InstanceId, *Dravik_GetCurrentCase());
        Dragging = chunk != nullptr;
        if (chunk)
            SavedLocation = chunk->GetLocation();
    }
    void NoteLeftMouseDragMove(KV_Point<double>, KV_Point<double> current) override {
        if (Dragging)
            UpdateLocation(Dravik_CanvasToStoreage(current), Dravik_UserAction_ChangeDataWhileDragging);
    }
    void NoteLeftMouseDragEnd(KV_Point<double>, KV_Point<double> end, bool cancelled) override {
        if (!Dragging)
            return;
        Dragging = false;
        UpdateLocation(cancelled ? SavedLocation : Dravik_CanvasToStoreage(end),
                       Dravik_UserAction_ChangeData);
    }
    void UpdateLocation(const Dravik_Point &location, Dravik_UserActionType action) {
        Dravik_NoteUserAction_Before(action);
        if (Chunk *chunk = Lookup(InstanceId, *Dravik_GetCurrentCase()))
            chunk->SetLocation(location);
        Dravik_NoteUserAction_After(action);
    }

private:
    Dravik_Point SavedLocation;
    bool Dragging = false;
};

// Draws a point family member at its storage location and, while it is edited on screen, makes
// its handle of class Handle under the chunk's instance UID text.
template <class Handle>
void Dravik_DrawPointChunk(const Dravik_Chunk &chunk, const Dravik_Point &location,
                           const Dravik_PointStyle &style, const Dravik_ChunkDrawContext &context,
                           const std::vector<KVPIC_SymbolDrawOptions> &symbolOptions) {
    if (context.DrawStage != KVPIC_DrawStage_Points)
        return;
    const Dravik_Point p = context.StoreageToCanvas(location);
    const KVCG_Polygon area = Dravik_DrawPointSymbolAndLabel(chunk, p, style, context, symbolOptions);
    if (!context.SelectionManager)
        return;
    Handle *handle = context.SelectionManager->template AccessObject<Handle>(
        chunk.GetInstanceId().GetTextRepresentation());
    handle->InstanceId = chunk.GetInstanceId();
    handle->SetArea(area);
}

// The plain options: one unrotated symbol in the canvas's drawing colour.
inline std::vector<KVPIC_SymbolDrawOptions> Dravik_PlainSymbolOptions() {
    return {KVPIC_SymbolDrawOptions_QueryCanvasForColor};
}
