/*
 * Prepares what the operation chunk tests share: aircraft files written once per process, and the
 * single current case, stripped again on every call. The static profile installation goes first
 * because it calls ResetSuiteFolder, and the files here are then added beside its own.
 */
#include "OperationsAircraftSupport.h"

#include "AircraftTestSupport.h"
#include "Dravik_Chunk_AircraftSubstitution.h"
#include "Dravik_Chunk_AttackRun.h"
#include "Dravik_Chunk_FlightProfile.h"
#include "Dravik_Chunk_Site.h"
#include "StaticProfileTestSupport.h"

#include <vector>

void InstallOperationsAircraft() {
    // The static's initialiser runs on the first call only, so later calls write nothing.
    static const bool installed = [] {
        InstallStaticProfileAircraft();
        const std::string data = SUITE_DATA_DIR;
        WriteSuiteFile("brisan/sources/Aircraft.csv", ReadTextFile(data + "/gunnery/Aircraft.csv"));
        WriteSuiteFile("kaldo/Kaldo Aircraft.txt", ReadTextFile(data + "/aircraft/Kaldo Aircraft.txt"));
        // The models an aircraft is known to are asked of the route model's database too.
        WriteSuiteFile("rivvel/Flight02.dat",
                       ReadTextFile(std::string(AIRCRAFT_FIXTURE_DIR) + "/Flight02.dat"));
        return true;
    }();
    (void)installed;
}

Dravik_Case &CurrentOperationsCase(uint32_t models, int32_t dailyPeriods) {
    Dravik_Case &aCase = *Dravik_GetCurrentCase();
    // Ids are gathered first and deleted afterwards, so no iterator walks the case while its
    // chunks are being removed.
    std::vector<KV_UID> chunks;
    for (auto it = Dravik_GetAttackRuns(aCase); it.IsValid(); it.Increment())
        chunks.push_back(it.Value()->GetInstanceId());
    for (auto it = Dravik_GetFlightProfiles(aCase); it.IsValid(); it.Increment())
        chunks.push_back(it.Value()->GetInstanceId());
    for (auto it = Dravik_GetAircraftSubstitutions(aCase); it.IsValid(); it.Increment())
        chunks.push_back(it.Value()->GetInstanceId());
    for (const KV_UID &id : chunks)
        aCase.DeleteChunk(id);
    // The site is kept, so its other settings carry over from earlier tests.
    Dravik_Chunk_Site *site = Dravik_GetSite(aCase);
    site->SetNoiseModels(Dravik_NoiseModelIdSet(models));
    site->SetNumDailyPeriods(Dravik_Chunk_Site::NumDailyPeriodsType(dailyPeriods));
    return aCase;
}
