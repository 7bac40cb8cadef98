// Deltas between cases, whole-case copies and the current case.

#include "DravikTestSupport.h"
#include "Dravik_Chunk_FlightTrack.h"
#include "Dravik_Chunk_Runway.h"
#include "Dravik_Chunk_Site.h"
#include "Dravik_RequiredChunks.h"

#include <gtest/gtest.h>

#include <set>

namespace {
int NumRecords(const KV_CountedPtr<Dravik_CaseDelta> &delta) {
    return KV_CountElements(delta->ChunkDeltaRecords.GetIterator());
}

// Gathers the instance ids of the chunks of every registered type as text. A set has no memory of
// order, so two cases compare equal here even if they list their chunks differently.
std::set<std::string> InstanceIds(Dravik_Case &aCase) {
    std::set<std::string> ids;
    for (auto types = Dravik_ChunkType::GetRegisteredTypes(); types.IsValid(); types.Increment())
        for (auto it = aCase.GetChunksByTypeId(types.Value()->GetId()); it.IsValid(); it.Increment())
            ids.insert(it.Value().Chunk->GetInstanceId().GetTextRepresentation().GetCharPtr());
    return ids;
}

// A case with a few chunks of two types and a changed site.
void Fill(Dravik_Case &aCase) {
    Dravik_InsureRequiredChunksPresent(aCase);
    // The changed name makes the site differ from the one a new case starts with. The expected
    // count of one replaced chunk in a later test rests on this.
    Dravik_GetSite(aCase)->SetCaseName("Delta base");
    for (const char *name : {"9", "27", "36"})
        Dravik_AddRunway(aCase)->SetInstanceName(name);
    Dravik_AddFlightTrack(aCase)->SetInstanceName("D1");
}
} // namespace

TEST(CaseDelta, ACaseAgainstItselfOrAnExactCopyGivesNoRecords) {
    Dravik_Case a;
    Fill(a);
    EXPECT_EQ(NumRecords(a.GetDelta(a)), 0);
    Dravik_Case b;
    b.Copy(a);
    EXPECT_EQ(NumRecords(a.GetDelta(b)), 0);
    const KV_UID before = b.GetFullChecksum();
    // The delta between equal cases is empty, and applying an empty delta must leave the checksum
    // alone.
    b.UndoDelta(b.GetDelta(a));
    EXPECT_EQ(b.GetFullChecksum(), before);
}

TEST(CaseDelta, CopyMakesTheFullChecksumsAndTheUIDsEqual) {
    Dravik_Case source;
    Fill(source);
    Dravik_Case target;
    // This runway is missing from the source, so the equal id sets below show that Copy removes
    // surplus chunks as well as adding new ones.
    Dravik_AddRunway(target)->SetInstanceName("only in target");
    target.Copy(source);
    EXPECT_EQ(target.GetFullChecksum(), source.GetFullChecksum());
    EXPECT_EQ(target.GetUndoChecksum(), source.GetUndoChecksum());
    EXPECT_EQ(InstanceIds(target), InstanceIds(source));
    EXPECT_EQ(ChunkNames(target, Dravik_GetRunwayChunkTypeId()),
              ChunkNames(source, Dravik_GetRunwayChunkTypeId()));
}

TEST(CaseDelta, CopyIntoANewCaseReplacesChangedSingletonsAndAddsEveryOtherChunk) {
    Dravik_Case source;
    Fill(source);
    Dravik_Case fresh;
    // The delta describes how to turn the case it is called on into the argument, so a chunk found
    // only in the source appears as an add.
    const auto delta = fresh.GetDelta(source);
    int adds = 0, replaces = 0, removes = 0;
    for (auto it = delta->ChunkDeltaRecords.GetIterator(); it.IsValid(); it.Increment()) {
        switch (it.Value().DeltaType) {
        case Dravik_CaseDelta::ChunkDelta_Add:
            ++adds;
            break;
        case Dravik_CaseDelta::ChunkDelta_Replace:
            ++replaces;
            EXPECT_EQ(it.Value().Chunk->GetTypeId(), Dravik_GetSiteChunkTypeId());
            break;
        case Dravik_CaseDelta::ChunkDelta_Remove:
            ++removes;
            break;
        }
    }
    EXPECT_EQ(replaces, 1);
    // A new case already holds one chunk of each single-instance type, so these need no add. The
    // site is among them and, having changed, is replaced instead.
    EXPECT_EQ(adds, source.GetNumChunks() - NumSingleInstanceTypes());
    EXPECT_EQ(removes, 0);
}

TEST(CaseDelta, OnlyChecksummedChangesMakeRecords) {
    Dravik_Case a;
    Fill(a);
    Dravik_Case b;
    b.Copy(a);
    Dravik_Chunk_Runway *runway = Dravik_GetRunway("27", b);
    // The home view lies outside what the comparison looks at, so changing it gives no record,
    // while changing the notes on the same runway gives one.
    runway->SetManualHomeView(KVCG_Polygon(KVCG_BBox(-90, 40, 1, 1)));
    EXPECT_EQ(NumRecords(a.GetDelta(b)), 0);
    runway->SetNotes("resurfaced");
    const auto delta = a.GetDelta(b);
    // Asserted rather than expected, because the next line reads the head of the record list.
    ASSERT_EQ(NumRecords(delta), 1);
    EXPECT_EQ(delta->ChunkDeltaRecords.GetHead()->Value.DeltaType, Dravik_CaseDelta::ChunkDelta_Replace);
}

TEST(CaseDelta, ADeltaAppliesToAThirdCaseInTheFirstOnesState) {
    Dravik_Case first;
    Fill(first);
    Dravik_Case second;
    second.Copy(first);
    // The three edits need one record of each kind: a remove for runway 9, a replace for the
    // renamed 36 and an add for the new track.
    second.DeleteChunk(Dravik_GetRunway("9", second)->GetInstanceId());
    Dravik_GetRunway("36", second)->SetInstanceName("36L");
    Dravik_AddFlightTrack(second)->SetInstanceName("A2");
    const auto delta = first.GetDelta(second);
    Dravik_Case third;
    third.Copy(first);
    // UndoDelta applies a delta forward, from the state it was taken in to the other one. The
    // third case can take the delta because Copy kept the chunk ids of the first, and the delta
    // can be applied again afterwards.
    third.UndoDelta(delta);
    first.UndoDelta(delta);
    EXPECT_EQ(third.GetFullChecksum(), second.GetFullChecksum());
    EXPECT_EQ(first.GetFullChecksum(), second.GetFullChecksum());
    EXPECT_EQ(ChunkNames(third, Dravik_GetRunwayChunkTypeId()), (std::vector<std::string>{"27", "36L"}));
}

TEST(CaseDelta, UndoingByADeltaRestoresTheEarlierChecksums) {
    Dravik_Case current;
    Fill(current);
    Dravik_Case saved;
    saved.Copy(current);
    const KV_UID list = current.GetListChecksum(), undo = current.GetUndoChecksum(),
                 full = current.GetFullChecksum();
    Dravik_GetRunway("27", current)->SetInstanceName("27R");
    Dravik_GetSite(current)->SetContact_Email("ops@example.org");
    // The delta leads from the edited state back to the saved copy, so applying it acts as an
    // undo. All three checksums must return, not just the full one.
    current.UndoDelta(current.GetDelta(saved));
    EXPECT_EQ(current.GetListChecksum(), list);
    EXPECT_EQ(current.GetUndoChecksum(), undo);
    EXPECT_EQ(current.GetFullChecksum(), full);
}

TEST(CaseDelta, ApplyingADeltaToACaseInAnotherStateIsRefused) {
    Dravik_Case a;
    Fill(a);
    Dravik_Case b;
    b.Copy(a);
    Dravik_AddRunway(b)->SetInstanceName("new");
    const auto delta = a.GetDelta(b);
    // The first application gives the case the new runway. It is then no longer in the state the
    // delta starts from, so the second application must throw.
    a.UndoDelta(delta);
    EXPECT_THROW(a.UndoDelta(delta), KV_Exception);
}

TEST(CurrentCase, IsOneCaseThatCopiesFillAndChunksInCopiesKnowTheirCase) {
    EXPECT_EQ(Dravik_GetCurrentCase(), Dravik_GetCurrentCase());
    Dravik_Case prepared;
    Fill(prepared);
    Dravik_GetCurrentCase()->Copy(prepared);
    EXPECT_EQ(Dravik_GetCurrentCase()->GetFullChecksum(), prepared.GetFullChecksum());
    Dravik_Chunk_Runway *copied = Dravik_GetRunway("27", *Dravik_GetCurrentCase());
    ASSERT_NE(copied, nullptr);
    // A copied chunk must point to the case that now holds it, while the chunk it was copied from
    // still points to its own case.
    EXPECT_EQ(copied->GetContainingCase(), Dravik_GetCurrentCase());
    EXPECT_EQ(Dravik_GetRunway("27", prepared)->GetContainingCase(), &prepared);
}
