// The editor's case-side user interface moves to a view the case side asks for at the message
// loop's next idle moment, each move a user action of its own, in the order asked, so the last
// request wins.

#include "DravikTestSupport.h"
#include "Dravik_CaseUserInterface.h"
#include "Dravik_Chunk_Runway.h"
#include "Dravik_Chunk_Site.h"
#include "Dravik_Chunk_ViewState.h"
#include "Dravik_SubsystemManager.h"

#include "KVF_ActionQueue.h"

#include <gtest/gtest.h>

#include <utility>
#include <vector>

TEST(DialogCaseUserInterface, GoToViewWaitsForTheNextIdleMomentAndTheLastRequestWins) {
    Dravik_Case prepared;
    Dravik_GetCurrentCase()->Copy(prepared);
    std::vector<std::pair<bool, Dravik_UserActionType>> announced;
    Dravik_SetUserActionTestHook(
        [&announced](bool before, Dravik_UserActionType action) { announced.emplace_back(before, action); });
    const Dravik_ViewId runways(Dravik_GetRunwayChunkTypeId(), KV_UID());
    const Dravik_ViewId site(Dravik_GetSiteChunkTypeId(), Dravik_GetSiteChunkTypeId());
    Dravik_GetCaseUserInterface().GoToView(runways);
    Dravik_GetCaseUserInterface().GoToView(site);
    Dravik_Chunk_ViewState *state = Dravik_GetViewState(*Dravik_GetCurrentCase());
    EXPECT_TRUE(state->GetViewId() == Dravik_ViewId(Dravik_GetSiteChunkTypeId(), KV_UID()));
    EXPECT_TRUE(announced.empty());
    KVF_ActionQueue::ProcessAllQueuedActions();
    Dravik_SetUserActionTestHook(nullptr);
    EXPECT_TRUE(state->GetViewId() == site);
    const std::vector<std::pair<bool, Dravik_UserActionType>> expected = {
        {true, Dravik_UserAction_GoToView},
        {false, Dravik_UserAction_GoToView},
        {true, Dravik_UserAction_GoToView},
        {false, Dravik_UserAction_GoToView}};
    EXPECT_EQ(announced, expected);
}
