/*
 * Changes a scenario's case copy in a fixed order: the hooks adjust it, profiles and
 * static-profile segments with nothing to run are removed, and names that are too long are
 * shortened last. That order keeps deleted objects out of the renaming, so they neither take up a
 * short name nor appear in the warning. The renaming works type by type, with the limit chosen
 * from the chunk type and the site's noise models, and collects its report and the renamed ids for
 * one message.
 */
#include "Dravik_PrepareCaseForRunning.h"

#include "Dravik_Case.h"
#include "Dravik_ChunkType.h"
#include "Dravik_Chunk_FlightProfile.h"
#include "Dravik_Chunk_FlightTrack.h"
#include "Dravik_Chunk_NavAid.h"
#include "Dravik_Chunk_PointOfInterest.h"
#include "Dravik_Chunk_Runway.h"
#include "Dravik_Chunk_Site.h"
#include "Dravik_Chunk_StaticPad.h"
#include "Dravik_Chunk_StaticProfile.h"
#include "Dravik_Chunk_Target.h"
#include "Dravik_Chunk_VTOLPad.h"
#include "Dravik_Message.h"
#include "Dravik_Model.h"
#include "Dravik_RunUtils.h"

#include "KV_Assert.h"
#include "KV_Format.h"
#include "KV_List.h"
#include "KV_Set.h"

#include <string>
#include <vector>

namespace {
const char *const SourceFile = "Dravik_PrepareCaseForRunning";
// A limit no name of the case reaches.
constexpr int32_t NoNameLengthLimit = 99999;

// Copies the pointers out before anything is deleted, so that DeleteChunk does not change the
// case's chunks under a running iterator.
template <typename Chunk> std::vector<Chunk *> Snapshot(KV_ReadOnlyIterator<Chunk *> chunks) {
    std::vector<Chunk *> all;
    for (; chunks.IsValid(); chunks.Increment())
        all.push_back(chunks.Value());
    return all;
}

void RemoveZeroOpFlightProfiles(Dravik_Case &aCase) {
    for (Dravik_Chunk_FlightProfile *profile : Snapshot(Dravik_GetFlightProfiles(aCase)))
        if (!Dravik_RunFlightProfile(profile))
            aCase.DeleteChunk(profile->GetInstanceId());
}

void RemoveZeroOpStaticProfiles(Dravik_Case &aCase) {
    for (Dravik_Chunk_StaticProfile *profile : Snapshot(Dravik_GetStaticProfiles(aCase)))
        if (!Dravik_RunStaticProfile(profile))
            aCase.DeleteChunk(profile->GetInstanceId());
}

void RemoveZeroOpStaticProfileSegments(Dravik_Case &aCase) {
    for (Dravik_Chunk_StaticProfile *profile : Snapshot(Dravik_GetStaticProfiles(aCase))) {
        const KV_Array<Dravik_StaticProfileSegment> &segments = profile->GetSegments();
        // The indexes to keep are gathered first, because the new array needs its length up front
        // and Dravik_RunStaticProfileSegment judges a segment by its index in the profile's
        // present array. The order of the segments is kept.
        std::vector<int32_t> kept;
        for (int32_t i = 0; i < segments.GetLength(); ++i)
            if (Dravik_RunStaticProfileSegment(profile, i))
                kept.push_back(i);
        KV_Array<Dravik_StaticProfileSegment> running(static_cast<int32_t>(kept.size()));
        for (size_t i = 0; i < kept.size(); ++i)
            running[static_cast<int32_t>(i)] = segments[kept[i]];
        profile->SetSegments(running);
    }
}

int32_t GetMaxAllowedInstanceNameLength(const KV_UID typeId, const Dravik_NoiseModelIdSet models) {
    // Brisan's limit for targets is tested first, so it holds whichever other models are chosen.
    // Targets are not in the list below, so without Brisan their names are unlimited.
    if (models.Contains(Dravik_NoiseModelId_Brisan) && typeId == Dravik_GetTargetChunkTypeId())
        return Dravik_GetBrisanMaxTargetIdNameLength();
    if (!models.Contains(Dravik_NoiseModelId_Tessam) && !models.Contains(Dravik_NoiseModelId_Kaldo) &&
        !models.Contains(Dravik_NoiseModelId_Orvat))
        return NoNameLengthLimit;
    const KV_UID limited[] = {Dravik_GetPointOfInterestChunkTypeId(), Dravik_GetNavAidChunkTypeId(),
                              Dravik_GetRunwayChunkTypeId(),          Dravik_GetVTOLPadChunkTypeId(),
                              Dravik_GetFlightTrackChunkTypeId(),     Dravik_GetFlightProfileChunkTypeId(),
                              Dravik_GetStaticPadChunkTypeId(),       Dravik_GetStaticProfileChunkTypeId()};
    for (const KV_UID &type : limited)
        if (typeId == type)
            return Dravik_GetTessamMaxIdNameLength();
    return NoNameLengthLimit;
}

// The K-th short form of a name: its start and "~K", or for very short limits K in hexadecimal.
KV_String ShortInstanceName(const KV_String &name, int32_t limit, int32_t k) {
    if (limit > 3) {
        // The suffix takes its room from the name, so the result has exactly the limit's length:
        // with a limit of 8 and k = 12, "Runway 27 North" becomes "Runwa~12".
        const KV_String suffix = KV_String("~") + std::to_string(k).c_str();
        return name.Left(limit - suffix.GetLength()) + suffix;
    }
    // With three characters or fewer the name's start is dropped altogether: for a limit of 2, k =
    // 1 gives "01" and k = 16 gives "10".
    return KV_Format("{$1" + KV_String("[width=") + std::to_string(limit).c_str() + "][padchar=0][base=16]}",
                     k);
}

void InsureInstanceNameAreNotTooLong(Dravik_Case &aCase, Dravik_MessageSetGenerator &messages) {
    const Dravik_NoiseModelIdSet models = Dravik_GetSite(aCase)->GetNoiseModels();
    KV_String report;
    KV_List<KV_UID> renamed;
    for (auto type = Dravik_ChunkType::GetRegisteredTypes_User_MultipleInstance(); type.IsValid();
         type.Increment()) {
        const int32_t limit = GetMaxAllowedInstanceNameLength(type.Value()->GetId(), models);
        std::vector<Dravik_Chunk *> chunks;
        for (auto chunk = aCase.GetChunksByTypeId(type.Value()->GetId()); chunk.IsValid(); chunk.Increment())
            chunks.push_back(chunk.Value().Chunk);
        // Names that already fit are entered first, so a synthesized name cannot take one of them,
        // wherever its owner stands in the list. Names differing only in case count as equal.
        KV_Set<KV_CaseInsensitiveString> used;
        for (const Dravik_Chunk *chunk : chunks)
            if (chunk->GetInstanceName().GetLength() <= limit)
                used.Add(KV_CaseInsensitiveString(chunk->GetInstanceName()));
        for (Dravik_Chunk *chunk : chunks) {
            const KV_String oldName = chunk->GetInstanceName();
            if (oldName.GetLength() <= limit)
                continue;
            KV_String newName;
            // Counting starts again at 1 for each name, and a taken form moves on to the next. Two
            // long names with the same start thus get "~1" and "~2".
            for (int32_t k = 1;; ++k) {
                newName = ShortInstanceName(oldName, limit, k);
                // Holds because only names longer than the limit come here, so the start taken
                // from them is never short.
                KV_AssertText(newName.GetLength() == limit,
                              "SynthesizedShortInstanceName.GetLength() == MaxAllowedInstanceNameLength",
                              SourceFile);
                if (used.Add(KV_CaseInsensitiveString(newName)))
                    break;
            }
            chunk->SetInstanceName(newName);
            report +=
                "\n" + type.Value()->GetName() + " \"" + oldName + "\" was renamed to \"" + newName + "\"";
            renamed.AddToTail(chunk->GetInstanceId());
        }
    }
    if (report.IsEmpty())
        return;
    messages.AddWarning(
        "The noise model(s) you are running limit the maximum length of names for some types of "
        "objects.  In order to run your case, the following objects have been renamed to meet "
        "this limitation." +
        report);
    messages.AddChunkIdsToLastMessage(renamed.GetIterator());
}
} // namespace

void Dravik_PrepareCaseForRunning(Dravik_Case &aCase, Dravik_MessageSetGenerator &messages) {
    for (auto hook = Dravik_GetPrepareCaseForRunningHooks(); hook.IsValid(); hook.Increment())
        hook.Value()->PrepareCaseForRunning(aCase, messages);
    RemoveZeroOpFlightProfiles(aCase);
    RemoveZeroOpStaticProfiles(aCase);
    RemoveZeroOpStaticProfileSegments(aCase);
    InsureInstanceNameAreNotTooLong(aCase, messages);
}
