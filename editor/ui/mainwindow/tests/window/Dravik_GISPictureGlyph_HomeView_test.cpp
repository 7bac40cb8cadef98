// The map's Set Home View and Reset Home View commands on the chunk shown in the text pane: each
// changes the case as the undo system and the file see it (its undo checksum), and Reset takes
// the manual view away again.
#include "AirspaceTestCases.h"
#include "MainWindowTestSupport.h"
#include "MapDragTestSupport.h"

#include "Dravik_GISPictureGlyph.h"
#include "Dravik_UserInterfaceMessages.h"

#include <gtest/gtest.h>

namespace {

using namespace mainwindow_test;

TEST(MapHomeView, SetAndResetChangeTheCaseAsTheUndoSystemSeesIt) {
    RUN_IN_A_FRESH_PROCESS();
    map_drag_test::FreshCaseOfAllModels();
    const KV_UID area = airspace_test::AddSquareArea()->GetInstanceId();
    KV_UID before, afterSet, afterReset;
    bool manualAfterSet = false, manualAfterReset = true;
    RunMainWindow({
        Do([&] { map_drag_test::GoTo(Dravik_GetMilitaryOperatingAreaChunkTypeId(), area); }),
        Do([&] {
            before = Dravik_GetCurrentCase()->GetUndoChecksum();
            Dravik_SetHomeViewCommandMessage set;
            Dravik_GetPanesWorkspace()->HandleCommand(set, false);
            afterSet = Dravik_GetCurrentCase()->GetUndoChecksum();
            manualAfterSet = Dravik_GetCurrentCase()->GetChunkByInstanceId(area)->IsManualHomeViewSet();
            Dravik_ResetHomeViewCommandMessage reset;
            Dravik_GetPanesWorkspace()->HandleCommand(reset, false);
            afterReset = Dravik_GetCurrentCase()->GetUndoChecksum();
            manualAfterReset = Dravik_GetCurrentCase()->GetChunkByInstanceId(area)->IsManualHomeViewSet();
        }),
    });
    EXPECT_TRUE(manualAfterSet);
    EXPECT_NE(afterSet, before);
    EXPECT_FALSE(manualAfterReset);
    EXPECT_EQ(afterReset, before);
}

} // namespace
