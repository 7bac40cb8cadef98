#pragma once
// What the handle drags through the main window share: going to a chunk's view, the screen pixel
// of a plane point, the plane point under a pixel, a drag of the select tool in steps, and the user
// actions a drag raises.

#include "AirspaceTestCases.h"
#include "MainWindowTestSupport.h"

#include "Dravik_Chunk_Site.h"
#include "Dravik_Chunk_ViewState.h"
#include "Dravik_SelectAndAddMouseTools.h"
#include "Dravik_SubsystemManager.h"
#include "Dravik_Subsystem_Undo.h"

#include "KVPICxKVF_PictureGlyph.h"

#include <cmath>
#include <functional>
#include <vector>

namespace map_drag_test {

using mainwindow_test::Do;

// A fresh current case that every noise model uses, so that the list pane lists every type.
inline void FreshCaseOfAllModels() {
    map_pixels::FreshCase();
    Dravik_GetSite(*Dravik_GetCurrentCase())
        ->SetNoiseModels(Dravik_NoiseModelIdSet(Dravik_AllNoiseModelBits));
}

inline void GoTo(const KV_UID &typeId, const KV_UID &instanceId) {
    Dravik_NoteUserAction_Before(Dravik_UserAction_GoToView);
    Dravik_GetViewState(*Dravik_GetCurrentCase())->SetViewId(Dravik_ViewId(typeId, instanceId));
    Dravik_NoteUserAction_After(Dravik_UserAction_GoToView);
}

inline KV_Point<double> PlaneOfScreen(POINT screen) {
    Dravik_GISPictureGlyph *map = Dravik_GetGISPictureGlyph();
    return Dravik_CanvasToPlane(map->ClientToCanvas(map->ScreenToClient(KVF_Point(screen.x, screen.y))));
}

inline KV_Point<double> PlaneOfStorage(const KV_Point<double> &storage) {
    return Dravik_GetStoreageToPlaneTransformation(*Dravik_GetCurrentCase()).Transform(storage);
}

// The metres a pixel of the map covers now.
inline double MetersPerPixel() {
    const POINT p = mainwindow_test::MapCentre();
    const KV_Point<double> a = PlaneOfScreen(p), b = PlaneOfScreen(POINT{p.x + 1, p.y});
    return std::hypot(b.x - a.x, b.y - a.y);
}

// The After notifications, in order.
struct ActionRecorder {
    ActionRecorder() {
        Dravik_SetUserActionTestHook([this](bool before, Dravik_UserActionType action) {
            if (!before)
                Actions.push_back(action);
        });
    }
    ~ActionRecorder() { Dravik_SetUserActionTestHook(nullptr); }
    std::vector<int> Actions;
};

// Whether the actions from one index to the other are moves while dragging ended by one change of
// data.
inline bool IsOneDrag(const std::vector<int> &actions, size_t from, size_t to) {
    if (to > actions.size() || to < from + 2 || actions[to - 1] != Dravik_UserAction_ChangeData)
        return false;
    for (size_t i = from; i + 1 < to; ++i)
        if (actions[i] != Dravik_UserAction_ChangeDataWhileDragging)
            return false;
    return true;
}

// The steps of a drag with the select tool from the pixel the first function gives, by the offsets;
// the last step releases the button (or presses Escape first when cancelled).
inline std::vector<std::function<void()>> SelectToolDrag(std::function<POINT()> from, POINT *down,
                                                         std::vector<POINT> offsets, bool cancel = false) {
    std::vector<std::function<void()>> steps;
    steps.push_back(Do([from, down] {
        KVPICxKVF_PictureGlyph::SetMouseTool(Dravik_SelectAndAddMouseTools_GetTheSelectTool());
        *down = from();
        W32SI_MovePointer(down->x, down->y);
        W32SI_PressButton(VK_LBUTTON, TRUE);
    }));
    for (const POINT &o : offsets)
        steps.push_back(Do([down, o] { W32SI_MovePointer(down->x + o.x, down->y + o.y); }));
    if (cancel)
        steps.push_back(Do([] { W32SI_TypeKey(VK_ESCAPE); }));
    steps.push_back(Do([] { W32SI_PressButton(VK_LBUTTON, FALSE); }));
    return steps;
}

inline void Append(std::vector<std::function<void()>> &steps, std::vector<std::function<void()>> more) {
    steps.insert(steps.end(), more.begin(), more.end());
}

} // namespace map_drag_test
