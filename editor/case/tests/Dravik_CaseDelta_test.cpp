// Deltas between cases, whole-case copies and the current case.

#include "DravikTestSupport.h"
#include "Dravik_Chunk_FlightTrack.h"
#include "Dravik_Chunk_Runway.h"
#include "Dravik_Chunk_Site.h"
#include "Dravik_RequiredChunks.h"

#include <gtest/gtest.h>

#include <random>
#include <set>
#include <string>
#include <tuple>
#include <vector>

namespace {
int NumRecords(const KV_CountedPtr<Dravik_CaseDelta> &delta) {
    return KV_CountElements(delta->ChunkDeltaRecords.GetIterator());
}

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
    b.UndoDelta(b.GetDelta(a));
    EXPECT_EQ(b.GetFullChecksum(), before);
}

TEST(CaseDelta, CopyMakesTheFullChecksumsAndTheUIDsEqual) {
    Dravik_Case source;
    Fill(source);
    Dravik_Case target;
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
    EXPECT_EQ(adds, source.GetNumChunks() - NumSingleInstanceTypes());
    EXPECT_EQ(removes, 0);
}

TEST(CaseDelta, OnlyChecksummedChangesMakeRecords) {
    Dravik_Case a;
    Fill(a);
    Dravik_Case b;
    b.Copy(a);
    Dravik_Chunk_Runway *runway = Dravik_GetRunway("27", b);
    runway->SetManualHomeView(KVCG_Polygon(KVCG_BBox(-90, 40, 1, 1)));
    EXPECT_EQ(NumRecords(a.GetDelta(b)), 0);
    runway->SetNotes("resurfaced");
    const auto delta = a.GetDelta(b);
    ASSERT_EQ(NumRecords(delta), 1);
    EXPECT_EQ(delta->ChunkDeltaRecords.GetHead()->Value.DeltaType, Dravik_CaseDelta::ChunkDelta_Replace);
}

TEST(CaseDelta, ADeltaAppliesToAThirdCaseInTheFirstOnesState) {
    Dravik_Case first;
    Fill(first);
    Dravik_Case second;
    second.Copy(first);
    second.DeleteChunk(Dravik_GetRunway("9", second)->GetInstanceId());
    Dravik_GetRunway("36", second)->SetInstanceName("36L");
    Dravik_AddFlightTrack(second)->SetInstanceName("A2");
    const auto delta = first.GetDelta(second);
    Dravik_Case third;
    third.Copy(first);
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
    EXPECT_EQ(copied->GetContainingCase(), Dravik_GetCurrentCase());
    EXPECT_EQ(Dravik_GetRunway("27", prepared)->GetContainingCase(), &prepared);
}

namespace {
// One record as a comparable value: its kind, its chunk's type, identity, name and full checksum.
using RecordKey = std::tuple<int, std::string, std::string, std::string, std::string>;

std::vector<RecordKey> Records(const KV_CountedPtr<Dravik_CaseDelta> &delta) {
    std::vector<RecordKey> keys;
    for (auto it = delta->ChunkDeltaRecords.GetIterator(); it.IsValid(); it.Increment()) {
        const Dravik_Chunk *chunk = it.Value().Chunk;
        keys.emplace_back(int(it.Value().DeltaType), chunk->GetTypeId().GetTextRepresentation().GetCharPtr(),
                          chunk->GetInstanceId().GetTextRepresentation().GetCharPtr(),
                          chunk->GetInstanceName().GetCharPtr(),
                          chunk->GetFullChecksum().GetTextRepresentation().GetCharPtr());
    }
    return keys;
}

std::vector<Dravik_Chunk *> ChunksOf(Dravik_Case &aCase, const KV_UID &typeId) {
    std::vector<Dravik_Chunk *> chunks;
    for (auto it = aCase.GetChunksByTypeId(typeId); it.IsValid(); it.Increment())
        chunks.push_back(it.Value().Chunk);
    return chunks;
}

// One random edit of the kinds a user makes: add, duplicate, delete, rename (names repeat, so
// some chunks share a name) and change a field.
void RandomEdit(Dravik_Case &aCase, std::mt19937 &random) {
    const KV_UID types[] = {Dravik_GetRunwayChunkTypeId(), Dravik_GetFlightTrackChunkTypeId()};
    const KV_UID type = types[random() % 2];
    std::vector<Dravik_Chunk *> chunks = ChunksOf(aCase, type);
    const std::string name = "N" + std::to_string(random() % 12);
    const unsigned kind = chunks.empty() ? 0 : random() % 6;
    Dravik_Chunk *chunk = chunks.empty() ? nullptr : chunks[random() % chunks.size()];
    switch (kind) {
    case 0:
        aCase.AddChunk(type, KV_UID())->SetInstanceName(name.c_str());
        break;
    case 1:
        aCase.DuplicateChunk(chunk->GetInstanceId());
        break;
    case 2:
        aCase.DeleteChunk(chunk->GetInstanceId());
        break;
    case 3:
        chunk->SetInstanceName(name.c_str());
        break;
    default:
        chunk->SetNotes(("notes " + std::to_string(random() % 5)).c_str());
        break;
    }
}
} // namespace

// The editor's undo keeps a copy of the current case and brings it level after each step; those
// deltas come from what changed since the copy. They must equal the deltas a case unrelated to
// either would get by comparing everything, and the checksums kept up to date edit by edit must
// equal those of a case built afresh with the same chunks.
TEST(CaseDelta, DeltasFromTheChangesSinceACopyEqualThoseFromAFullComparison) {
    std::mt19937 random(20261229);
    Dravik_Case current;
    Fill(current);
    Dravik_Case lastStep;
    lastStep.Copy(current);
    for (int step = 0; step < 400; ++step) {
        const unsigned edits = 1 + random() % 3;
        for (unsigned i = 0; i < edits; ++i)
            RandomEdit(step % 7 == 3 ? lastStep : current, random);
        Dravik_Case unrelated;
        unrelated.Copy(lastStep);
        Dravik_Case unrelatedCurrent;
        unrelatedCurrent.Copy(current);
        ASSERT_EQ(Records(current.GetDelta(lastStep)), Records(unrelatedCurrent.GetDelta(unrelated)))
            << "step " << step;
        ASSERT_EQ(Records(lastStep.GetDelta(current)), Records(unrelated.GetDelta(unrelatedCurrent)))
            << "step " << step;
        // Undo and redo apply a delta to the current case; a step copies it to the last step.
        if (step % 5 == 1)
            current.UndoDelta(current.GetDelta(lastStep));
        else
            lastStep.Copy(current);
        EXPECT_EQ(lastStep.GetFullChecksum(), current.GetFullChecksum()) << "step " << step;
        Dravik_Case afresh;
        afresh.Copy(current);
        ASSERT_EQ(afresh.GetFullChecksum(), current.GetFullChecksum()) << "step " << step;
        ASSERT_EQ(afresh.GetUndoChecksum(), current.GetUndoChecksum()) << "step " << step;
        ASSERT_EQ(afresh.GetListChecksum(), current.GetListChecksum()) << "step " << step;
        for (const KV_UID type : {Dravik_GetRunwayChunkTypeId(), Dravik_GetFlightTrackChunkTypeId()})
            ASSERT_EQ(ChunkNames(afresh, type), ChunkNames(current, type)) << "step " << step;
    }
}

// A type's checksum depends on which chunks it holds, not on the order they came in.
TEST(CaseDelta, ChecksumsDoNotDependOnTheOrderChunksWereAdded) {
    Dravik_Case forwards, backwards;
    std::vector<KV_UID> ids;
    for (int i = 0; i < 5; ++i)
        ids.push_back(KV_UID::GenerateUnique());
    for (int i = 0; i < 5; ++i)
        forwards.AddChunk(Dravik_GetRunwayChunkTypeId(), ids[size_t(i)])->SetInstanceName("R");
    for (int i = 4; i >= 0; --i)
        backwards.AddChunk(Dravik_GetRunwayChunkTypeId(), ids[size_t(i)])->SetInstanceName("R");
    EXPECT_EQ(forwards.GetFullChecksum(), backwards.GetFullChecksum());
    forwards.DeleteChunk(ids[0]);
    backwards.DeleteChunk(ids[1]);
    EXPECT_NE(forwards.GetFullChecksum(), backwards.GetFullChecksum());
    forwards.DeleteChunk(ids[1]);
    backwards.DeleteChunk(ids[0]);
    forwards.GetChunkByInstanceId(ids[2])->SetNotes("changed");
    backwards.GetChunkByInstanceId(ids[2])->SetNotes("changed");
    EXPECT_EQ(forwards.GetFullChecksum(), backwards.GetFullChecksum());
}

// Take moves the chunks instead of cloning them; the result must be what Copy makes, and copies
// made of either case before must still find their way back.
TEST(CaseDelta, TakeMakesWhatCopyMakesAndLeavesTheSourceANewCase) {
    Dravik_Case source;
    Fill(source);
    Dravik_Case copied, taken;
    for (Dravik_Case *target : {&copied, &taken}) {
        Fill(*target);
        Dravik_GetSite(*target)->SetCaseName("Before");
        target->GetChunkByInstanceName(Dravik_GetRunwayChunkTypeId(), "27")->SetInstanceName("27L");
        Dravik_AddFlightTrack(*target)->SetInstanceName("only in target");
    }
    // An undo step's view of the target before it takes the source.
    Dravik_Case snapshot;
    snapshot.Copy(taken);
    const KV_UID snapshotSum = snapshot.GetFullChecksum();

    const KV_UID sourceSum = source.GetFullChecksum();
    const std::set<std::string> sourceIds = InstanceIds(source);
    copied.Copy(source);
    taken.Take(source);
    EXPECT_EQ(taken.GetFullChecksum(), sourceSum);
    EXPECT_EQ(taken.GetFullChecksum(), copied.GetFullChecksum());
    EXPECT_EQ(taken.GetUndoChecksum(), copied.GetUndoChecksum());
    EXPECT_EQ(taken.GetListChecksum(), copied.GetListChecksum());
    EXPECT_EQ(InstanceIds(taken), sourceIds);
    for (auto types = Dravik_ChunkType::GetRegisteredTypes(); types.IsValid(); types.Increment())
        for (auto it = taken.GetChunksByTypeId(types.Value()->GetId()); it.IsValid(); it.Increment())
            EXPECT_EQ(it.Value().Chunk->GetContainingCase(), &taken);

    Dravik_Case fresh;
    EXPECT_EQ(source.GetFullChecksum(), fresh.GetFullChecksum());
    EXPECT_EQ(source.GetNumChunks(), fresh.GetNumChunks());
    Dravik_AddRunway(source)->SetInstanceName("after");
    EXPECT_EQ(source.GetChunkByInstanceName(Dravik_GetRunwayChunkTypeId(), "after")->GetContainingCase(),
              &source);

    // Undo: the snapshot's delta applied to the target brings the old state back.
    taken.UndoDelta(taken.GetDelta(snapshot));
    EXPECT_EQ(taken.GetFullChecksum(), snapshotSum);
    EXPECT_EQ(InstanceIds(taken), InstanceIds(snapshot));
}

// Take keeps a chunk both cases hold alike as it is (the same object), puts the other's chunk in
// the place of one that differs, drops what the other lacks and gains what only the other holds.
TEST(CaseDelta, TakeKeepsTheChunksBothCasesHoldAlikeAndReplacesOnlyThoseThatDiffer) {
    Dravik_Case target;
    Fill(target);
    Dravik_Case source;
    source.Copy(target);
    source.GetChunkByInstanceName(Dravik_GetRunwayChunkTypeId(), "27")->SetNotes("changed");
    source.DeleteChunk(source.GetChunkByInstanceName(Dravik_GetRunwayChunkTypeId(), "36")->GetInstanceId());
    Dravik_AddRunway(source)->SetInstanceName("45");
    const KV_UID sourceSum = source.GetFullChecksum();

    const Dravik_Chunk *alike = target.GetChunkByInstanceName(Dravik_GetRunwayChunkTypeId(), "9");
    const Dravik_Chunk *track = target.GetAnyChunkOfType(Dravik_GetFlightTrackChunkTypeId());
    const Dravik_Chunk *site = Dravik_GetSite(target);
    const Dravik_Chunk *differs = target.GetChunkByInstanceName(Dravik_GetRunwayChunkTypeId(), "27");
    target.Take(source);

    EXPECT_EQ(target.GetChunkByInstanceName(Dravik_GetRunwayChunkTypeId(), "9"), alike);
    EXPECT_EQ(target.GetAnyChunkOfType(Dravik_GetFlightTrackChunkTypeId()), track);
    EXPECT_EQ(Dravik_GetSite(target), site);
    const Dravik_Chunk *replaced = target.GetChunkByInstanceName(Dravik_GetRunwayChunkTypeId(), "27");
    EXPECT_NE(replaced, differs);
    EXPECT_STREQ(replaced->GetNotes().GetCharPtr(), "changed");
    EXPECT_EQ(ChunkNames(target, Dravik_GetRunwayChunkTypeId()), (std::vector<std::string>{"9", "27", "45"}));
    EXPECT_EQ(target.GetFullChecksum(), sourceSum);
}

// A file read into a new case is taken before any checksum of its chunks is asked for: a chunk
// changed after the Take still enters the checksums as it is then, and an undo step made before
// the Take still finds its way back.
TEST(CaseDelta, ChunksTakenBeforeTheirChecksumsAreAskedForStillEnterTheChecksumsAndTheDelta) {
    // The same runways, with the same UIDs, in any case.
    auto addRunways = [](Dravik_Case &aCase) {
        for (uint32_t n : {1u, 2u, 3u})
            aCase.AddChunk(Dravik_GetRunwayChunkTypeId(), KV_UID(0x5e1, 0, 0, n))
                ->SetInstanceName(std::to_string(n).c_str());
    };
    Dravik_Case target;
    Fill(target);
    Dravik_Case snapshot;
    snapshot.Copy(target);
    const KV_UID snapshotSum = snapshot.GetFullChecksum();

    Dravik_Case source, direct;
    addRunways(source);
    addRunways(direct);
    target.Take(source);
    for (Dravik_Case *aCase : {&target, &direct})
        aCase->GetChunkByInstanceName(Dravik_GetRunwayChunkTypeId(), "2")->SetNotes("after the take");
    EXPECT_EQ(target.GetFullChecksum(), direct.GetFullChecksum());
    EXPECT_EQ(target.GetUndoChecksum(), direct.GetUndoChecksum());
    EXPECT_EQ(target.GetListChecksum(), direct.GetListChecksum());

    target.UndoDelta(target.GetDelta(snapshot));
    EXPECT_EQ(target.GetFullChecksum(), snapshotSum);
    EXPECT_EQ(InstanceIds(target), InstanceIds(snapshot));
}

// A type the target holds no chunk of comes over with its holder where its names are all
// distinct, and chunk by chunk where two chunks share a name: either way the target ends up as a
// case built directly, keeps working afterwards, and the source's own new chunks stay its own.
TEST(CaseDelta, ATypeTheTargetLacksComesOverWholeAndBothCasesKeepWorking) {
    auto id = [](uint32_t n) { return KV_UID(0x7a6e, 0, 0, n); };
    auto addChunks = [&id](Dravik_Case &aCase) {
        const char *runways[] = {"9", "27", "36"};
        for (uint32_t n = 0; n < 3; ++n)
            aCase.AddChunk(Dravik_GetRunwayChunkTypeId(), id(n + 1))->SetInstanceName(runways[n]);
        for (uint32_t n : {4u, 5u})
            aCase.AddChunk(Dravik_GetFlightTrackChunkTypeId(), id(n))->SetInstanceName("D1");
    };
    auto sameAs = [](Dravik_Case &a, Dravik_Case &b) {
        EXPECT_EQ(a.GetFullChecksum(), b.GetFullChecksum());
        EXPECT_EQ(a.GetUndoChecksum(), b.GetUndoChecksum());
        EXPECT_EQ(a.GetListChecksum(), b.GetListChecksum());
        for (const KV_UID type : {Dravik_GetRunwayChunkTypeId(), Dravik_GetFlightTrackChunkTypeId()})
            EXPECT_EQ(ChunkNames(a, type), ChunkNames(b, type));
    };
    Dravik_Case target, snapshot, source, direct;
    snapshot.Copy(target);
    addChunks(source);
    addChunks(direct);
    target.Take(source);
    sameAs(target, direct);
    for (const KV_UID type : {Dravik_GetRunwayChunkTypeId(), Dravik_GetFlightTrackChunkTypeId()})
        for (auto it = target.GetChunksByTypeId(type); it.IsValid(); it.Increment())
            EXPECT_EQ(it.Value().Chunk->GetContainingCase(), &target);
    EXPECT_EQ(target.GetChunkByInstanceName(Dravik_GetRunwayChunkTypeId(), "27")->GetInstanceId(), id(2));

    for (Dravik_Case *aCase : {&target, &direct}) {
        aCase->AddChunk(Dravik_GetRunwayChunkTypeId(), id(6))->SetInstanceName("45");
        aCase->DeleteChunk(id(1));
        aCase->GetChunkByInstanceId(id(2))->SetNotes("after the take");
    }
    sameAs(target, direct);

    Dravik_Case fresh;
    EXPECT_EQ(source.GetNumChunks(), fresh.GetNumChunks());
    source.AddChunk(Dravik_GetRunwayChunkTypeId(), id(7))->SetInstanceName("source's own");
    EXPECT_EQ(ChunkNames(source, Dravik_GetRunwayChunkTypeId()), std::vector<std::string>{"source's own"});
    EXPECT_EQ(ChunkNames(target, Dravik_GetRunwayChunkTypeId()),
              (std::vector<std::string>{"27", "36", "45"}));

    target.UndoDelta(target.GetDelta(snapshot));
    EXPECT_EQ(target.GetFullChecksum(), snapshot.GetFullChecksum());
    EXPECT_EQ(InstanceIds(target), InstanceIds(snapshot));
}
