// The waypoint page through the editor's panes: its name stops at the waypoint type's 40
// characters, while a navigational aid's takes a longer one.
#include "DravikPageTestSupport.h"

#include "Dravik_Chunk_NavAid.h"
#include "Dravik_Chunk_Waypoint.h"

#include "KVF_TextEditGlyph.h"

#include <gtest/gtest.h>

using namespace pagetest;

TEST(WaypointPage, NameStopsAtFortyCharactersAndANavAidsDoesNot) {
    RUN_IN_A_FRESH_PROCESS();
    struct Case {
        KV_UID (*Type)();
        int Length;
    };
    // Both passes type the same 50 letters into a chunk that starts out named "P"; the expected
    // length of 40 or 50 therefore comes from the chunk type alone.
    for (const Case c : {Case{Dravik_GetWaypointChunkTypeId, 40}, Case{Dravik_GetNavAidChunkTypeId, 50}}) {
        // The setup and the steps are lambdas that capture nothing, so they reach the type and the
        // new chunk's id through statics. The type is assigned on its own line because a static's
        // initializer would run in the first pass only.
        static KV_UID id;
        static KV_UID (*type)();
        type = c.Type;
        EXPECT_EXIT(
            RunEditor(
                [](Dravik_Case &aCase) {
                    Dravik_Chunk *chunk = aCase.AddChunk(type(), KV_UID());
                    chunk->SetInstanceName("P");
                    id = chunk->GetInstanceId();
                },
                Dravik_ViewId(),
                Then(Then({[] {
                               Dravik_GoToView(Dravik_ViewId(type(), id));
                               KeepGoing();
                           },
                           Idle()},
                          TypeInto([] { return Find<KVF_TextEditGlyph>("&Name"); }, std::string(50, 'w'))),
                     {[] {
                         // The semicolon in the expected text closes the number, so a longer
                         // number that merely begins with 40 or 50 does not match.
                         Note("length " + std::to_string(Dravik_GetCurrentCase()
                                                             ->GetChunkByInstanceId(id)
                                                             ->GetInstanceName()
                                                             .GetLength()));
                         KeepGoing();
                     }})),
            ::testing::ExitedWithCode(0), "length " + std::to_string(c.Length) + ";");
    }
}
