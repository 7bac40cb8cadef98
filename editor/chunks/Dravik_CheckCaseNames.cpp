/*
 * Walks the chunks of five kinds, in a case that has a site and selects Rivvel, and adds an error
 * for each one whose name holds a double quote.
 */
#include "Dravik_CheckCaseNames.h"

#include "Dravik_Case.h"
#include "Dravik_ChunkType.h"
#include "Dravik_Chunk_AvoidanceArea.h"
#include "Dravik_Chunk_MilitaryOperatingArea.h"
#include "Dravik_Chunk_MilitaryTrainingRoute.h"
#include "Dravik_Chunk_PointOfInterest.h"
#include "Dravik_Chunk_Site.h"
#include "Dravik_Chunk_TrainingProfile.h"
#include "Dravik_Message.h"

void Dravik_CheckNamesTheModelInputsCannotHold(Dravik_Case &aCase, Dravik_MessageSetGenerator &generator) {
    const Dravik_Chunk_Site *site = Dravik_GetSite(aCase);
    if (!site || !site->GetNoiseModels().Contains(Dravik_NoiseModelId_Rivvel))
        return;
    // The loop below takes the id to search by and the plural for the message from the type, so a
    // further kind needs only an entry here.
    const Dravik_ChunkType *quoted[] = {
        Dravik_GetPointOfInterestChunkType(), Dravik_GetAvoidanceAreaChunkType(),
        Dravik_GetMilitaryOperatingAreaChunkType(), Dravik_GetMilitaryTrainingRouteChunkType(),
        Dravik_GetTrainingProfileChunkType()};
    for (const Dravik_ChunkType *type : quoted) {
        // A quote as the very first character is found at index 0, so the test must be >= 0; > 0
        // would let that name through.
        for (auto it = aCase.GetChunksByTypeId(type->GetId()); it.IsValid(); it.Increment())
            if (it.Value().Chunk->GetInstanceName().FindIndexOfFirstOccurrence('"') >= 0)
                generator.AddError("The name of each of the following " + type->GetLowerCasePluralName() +
                                       " holds the character '\"' (a double quote), which the Rivvel input "
                                       "file cannot hold in a name.  Rename it to run Rivvel.",
                                   it.Value().Chunk->GetInstanceId());
    }
}
