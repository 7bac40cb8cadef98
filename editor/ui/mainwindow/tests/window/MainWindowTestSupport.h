#pragma once
// The main window tests' program: the editor's workspace of list, map and text panes as the main
// window's client under the editor's main toolbar, over the current case, in an 900 x 650 window
// on the headless display. Steps find the screen pixel of a plane point and read the toolbar.

#include "../../../../../lib/KVF/tests/KVFControlTestSupport.h"
#include "../../../../tests/DravikDialogTestSupport.h"
#include "Dravik_Case.h"
#include "Dravik_CaseCoordinates.h"
#include "Dravik_GISPictureGlyph.h"
#include "Dravik_ProgressReportService.h"
#include "Dravik_Toolbar.h"
#include "Dravik_Workspace.h"

#include <functional>
#include <string>
#include <vector>

namespace mainwindow_test {

using dravik_dialog_test::Screenshot;

// The toolbar and the progress display come with the program; these links bring their units in.
inline void LinkTheToolbar() {
    Dravik_Toolbar_LinkAnchor();
    Dravik_ProgressReportService_LinkAnchor();
}

inline int32_t RunMainWindow(std::vector<std::function<void()>> steps) {
    LinkTheToolbar();
    steps.insert(steps.begin(), [] {
        SetWindowPos(MainWindowHandle(), nullptr, 0, 0, 900, 650, SWP_NOZORDER | SWP_NOMOVE);
        KeepGoing();
    });
    return RunProgramHere(
        [] {
            Dravik_Workspace *workspace = Dravik_GetPanesWorkspace();
            return static_cast<KVF_Glyph *>(workspace);
        },
        std::move(steps));
}

inline std::function<void()> Do(std::function<void()> f) {
    return [f] {
        f();
        KeepGoing();
    };
}

// The screen pixel where the map shows a plane point now.
inline POINT ScreenOfPlane(const KV_Point<double> &plane) {
    Dravik_GISPictureGlyph *map = Dravik_GetGISPictureGlyph();
    const KVF_Point client = map->CanvasToClient(Dravik_PlaneToCanvas(plane));
    return ClientToScreenPoint(client.x, client.y);
}

// The centre of the map on the screen.
inline POINT MapCentre() {
    Dravik_GISPictureGlyph *map = Dravik_GetGISPictureGlyph();
    const KVF_Rectangle r = map->GlyphToScreen(map->GetBorderRect());
    return POINT{r.x + r.width / 2, r.y + r.height / 2};
}

} // namespace mainwindow_test
