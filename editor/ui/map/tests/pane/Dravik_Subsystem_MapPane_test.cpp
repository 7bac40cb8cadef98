/*
 * Runs a small program around the map pane and checks which chunks the picture draws, at which
 * priority, and where the map is centred as user actions go by. The steps are queued as functions
 * that run later, inside the program, and the changes they make are wrapped in a before and an
 * after note of a user action. Snapshots are kept by value and compared by index once the program
 * has ended, so adding or moving a look shifts the numbers in the expectations. The last test
 * sends mnemonic queries straight to the pane.
 */
#include "Dravik_Chunk_PlotOptions.h"
#include "Dravik_FilteringOptions.h"
#include "Dravik_Picture.h"
#include "MapProgramSupport.h"

#include "KVF_TopLevelGlyph.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

namespace {

// Where the map is looking, in plane coordinates.
KV_Point<double> ViewCentre() {
    Dravik_GISPictureGlyph *map = Dravik_GetGISPictureGlyph();
    return Dravik_CanvasToPlane(map->GetCanvasCenterInCanvasCoords());
}

// An id whose chunk is no longer in the case gives "?", so a stale element shows up in the
// comparison instead of being skipped.
std::vector<std::string> Names(Dravik_PlotPriorityType priority) {
    std::vector<std::string> names;
    for (const KV_UID &id : Dravik_GetPicture().GetChunksToDraw(priority)) {
        const Dravik_Chunk *chunk = Dravik_GetCurrentCase()->GetChunkByInstanceId(id);
        names.push_back(chunk ? std::string(chunk->GetInstanceName().GetCharPtr()) : "?");
    }
    return names;
}

// Holds names, not chunk pointers, so a snapshot can still be compared after a later step has
// deleted the chunk.
struct Seen {
    KV_Point<double> centre;
    std::vector<std::string> single, annotation;
};

// Without a change the two notes still go out, which is how the test makes an action that alters
// nothing.
void Action(Dravik_UserActionType type, const std::function<void()> &change = {}) {
    Dravik_NoteUserAction_Before(type);
    if (change)
        change();
    Dravik_NoteUserAction_After(type);
}

TEST(MapPane, ThePictureFollowsTheViewAndTheCaseAndGoesHomeOnlyWhenAsked) {
    RUN_IN_A_FRESH_PROCESS();
    FreshCase();
    MapTest_Marker *a = AddMarker("A", KV_Point<double>(0, 0));
    MapTest_Marker *b = AddMarker("B", KV_Point<double>(4000, 1000));
    const KV_UID type = MapTest_GetMarkerChunkTypeId();
    const KV_UID aId = a->GetInstanceId(), bId = b->GetInstanceId();
    MapPaneProgram program;
    std::vector<Seen> seen;
    // Calling look() takes no snapshot: it builds a step, and the snapshot is taken when the
    // program reaches that step.
    const auto look = [&] {
        return Do([&] {
            seen.push_back({ViewCentre(), Names(Dravik_PlotPriority_SingleInstance),
                            Names(Dravik_PlotPriority_Annotation)});
        });
    };
    RunProgramHere(
        [&] { return program.Make(); },
        {program.Enlarge(),
         // 0: going to A frames it.
         Do([&] { GoTo(type, aId); }), look(),
         // 1: an edit of the case rebuilds the options (now annotated with every marker) in place.
         Do([&] {
             // The filter passes A as well, yet A is expected under the single instance priority
             // alone: the viewed chunk is not repeated as an annotation.
             Dravik_GetPlotOptions(*Dravik_GetCurrentCase())
                 ->SetMapAnnotationsFilterOptions(
                     type, Dravik_FilteringOptions(type, Dravik_FilteringOptions::FilterMethod_PassAll));
             Action(Dravik_UserAction_ChangeData, [&] {
                 // A moves 200 along x while the expected centre stays at (0, 0), which tells
                 // rebuilding the options in place from going home.
                 static_cast<MapTest_Marker *>(Dravik_GetCurrentCase()->GetChunkByInstanceId(aId))
                     ->SetLocation(Dravik_GetPlaneToStoreageTransformation(*Dravik_GetCurrentCase())
                                       .Transform(KV_Point<double>(200, 0)));
             });
         }),
         look(),
         // 2: an action that changes nothing leaves the options alone.
         Do([] {
             // The empty options act as a tracer: had the next action rebuilt them, A would be
             // back in the single instance list.
             Dravik_GetPicture().SetPictureOptions(Dravik_PictureOptions());
             Action(Dravik_UserAction_Command);
         }),
         look(),
         // 3: a view change while a guard lives: new options, the map stays, a pending request dies.
         Do([&] {
             Dravik_Subsystem_MapPane_SetAutomaticHomeAfterNextUserAction();
             // The guard lives to the end of this step, so it covers the whole of GoTo. The plain
             // action after it shows that the earlier request has not survived.
             Dravik_Subsystem_MapPane_InhibitAutomaticHomeView guard;
             GoTo(type, bId);
         }),
         look(), Do([] { Action(Dravik_UserAction_Command); }), look(),
         // 5: asked for, the next action goes home without a change of view.
         Do([] {
             Dravik_Subsystem_MapPane_SetAutomaticHomeAfterNextUserAction();
             Action(Dravik_UserAction_Command);
         }),
         look(),
         // 6: a view whose chunk is gone keeps only the plot options' annotations.
         Do([&] {
             // The view state still names B here, so its id no longer finds a chunk when the
             // options are rebuilt.
             Action(Dravik_UserAction_DeleteObjects, [&] { Dravik_GetCurrentCase()->DeleteChunk(bId); });
         }),
         look()});
    // Stops the test here if a step did not run, since the lines below index up to seen[6].
    ASSERT_EQ(seen.size(), 7u);
    using V = std::vector<std::string>;
    const auto expectCentre = [](const KV_Point<double> &c, double x, double y) {
        EXPECT_NEAR(c.x, x, 0.5);
        EXPECT_NEAR(c.y, y, 0.5);
    };
    expectCentre(seen[0].centre, 0, 0);
    EXPECT_EQ(seen[0].single, V{"A"});
    EXPECT_EQ(seen[0].annotation, V{});
    expectCentre(seen[1].centre, 0, 0);
    EXPECT_EQ(seen[1].single, V{"A"});
    EXPECT_EQ(seen[1].annotation, V{"B"});
    EXPECT_EQ(seen[2].single, V{}) << "not rebuilt";
    expectCentre(seen[3].centre, 0, 0);
    EXPECT_EQ(seen[3].single, V{"B"});
    EXPECT_EQ(seen[3].annotation, V{"A"});
    expectCentre(seen[4].centre, 0, 0);
    // The view has been B since step 3, so the request alone accounts for the jump to B's plane
    // point.
    expectCentre(seen[5].centre, 4000, 1000);
    EXPECT_EQ(seen[6].single, V{});
    EXPECT_EQ(seen[6].annotation, V{"A"});
}

TEST(MapPane, ThePaneAnswersTheMapsMnemonic) {
    RUN_IN_A_FRESH_PROCESS();
    FreshCase();
    MapPaneProgram program;
    // Both start opposite to what is expected, so the test fails if the step never runs.
    bool m = false, x = true;
    RunProgramHere([&] { return program.Make(); }, {Do([&] {
                       KVF_Glyph *pane = program.Map->GetParent();
                       KVF_MnemonicQueryMessage queryM('M'), queryX('X');
                       pane->HandleGenericMessage(queryM, false);
                       pane->HandleGenericMessage(queryX, false);
                       m = queryM.IsHandled();
                       x = queryX.IsHandled();
                   })});
    EXPECT_TRUE(m);
    EXPECT_FALSE(x);
}

} // namespace
