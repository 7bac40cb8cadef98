#pragma once
// The map tests' program: a main window holding, as its workspace, the map pane at a known
// rectangle beside a listener that records the points added on the map, over a current case of
// markers. Steps find the screen point of a plane point, go to views, and drive the mouse.

#include "../../../../../lib/KVF/tests/KVFControlTestSupport.h"
#include "Dravik_Case.h"
#include "Dravik_CaseCoordinates.h"
#include "Dravik_Chunk_ViewState.h"
#include "Dravik_GISPictureGlyph.h"
#include "Dravik_Subsystem_MapPane.h"
#include "Dravik_UserInterfaceMessages.h"
#include "Dravik_Workspace.h"
#include "MapTestChunk.h"

#include <functional>
#include <string>
#include <vector>

// Records the points added on the map that the dispatch brings it.
class PointListener : public KVF_Glyph {
public:
    void HandleNotification(KVF_NotificationMessage &m, bool secondTry) override {
        if (secondTry)
            return;
        if (auto *added = dynamic_cast<Dravik_UserInterfaceChangeNotificationMessage_PointAddedOnMap *>(&m))
            Points.push_back(added->Point);
    }
    std::vector<KV_Point<double>> Points;
};

struct MapPaneProgram {
    KVF_Rectangle Place{20, 20, 420, 320};
    PlacingRecorder *Recorder = nullptr;
    PointListener *Listener = nullptr;
    Dravik_GISPictureGlyph *Map = nullptr;

    KVF_Glyph *Make() {
        Recorder = new PlacingRecorder;
        Recorder->Add(Dravik_Subsystem_MapPane_CreateMapPaneGlyph(), Place);
        Listener = new PointListener;
        Recorder->Add(Listener, KVF_Rectangle(0, 0, 0, 0));
        Map = Dravik_GetGISPictureGlyph();
        Dravik_RegisterWorkspace(Recorder);
        return Recorder;
    }
    std::function<void()> Enlarge() {
        return [this] {
            SetWindowPos(MainWindowHandle(), nullptr, 0, 0, 700, 500, SWP_NOZORDER | SWP_NOMOVE);
            KeepGoing();
        };
    }
};

// Runs f in a step of its own, then lets the program go on.
inline std::function<void()> Do(std::function<void()> f) {
    return [f] {
        f();
        KeepGoing();
    };
}

// Goes to the view as the list pane would, in one user action.
inline void GoTo(const KV_UID &typeId, const KV_UID &instanceId) {
    Dravik_NoteUserAction_Before(Dravik_UserAction_GoToView);
    Dravik_GetViewState(*Dravik_GetCurrentCase())->SetViewId(Dravik_ViewId(typeId, instanceId));
    Dravik_NoteUserAction_After(Dravik_UserAction_GoToView);
}

// The screen pixel where the map shows a plane point now.
inline POINT ScreenOfPlane(const KV_Point<double> &plane) {
    const KVF_Point client = Dravik_GetGISPictureGlyph()->CanvasToClient(Dravik_PlaneToCanvas(plane));
    return ClientToScreenPoint(client.x, client.y);
}

// The plane point under a screen pixel.
inline KV_Point<double> PlaneOfScreen(POINT screen) {
    Dravik_GISPictureGlyph *map = Dravik_GetGISPictureGlyph();
    return Dravik_CanvasToPlane(map->ClientToCanvas(map->ScreenToClient(KVF_Point(screen.x, screen.y))));
}

inline KV_Point<double> PlaneOf(const MapTest_Marker *marker) {
    return Dravik_GetStoreageToPlaneTransformation(*Dravik_GetCurrentCase()).Transform(marker->GetLocation());
}

// Makes the current case a fresh one.
inline void FreshCase() {
    Dravik_Case fresh;
    Dravik_GetCurrentCase()->Copy(fresh);
}
