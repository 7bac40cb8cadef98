/*
 * Writes the aircraft files once per process and gives the static profile tests short ways to set
 * up the current case and build segments. The case is shared, so models and substitutions set by
 * one test are still there for the next.
 */
#include "StaticProfileTestSupport.h"

#include "AircraftTestSupport.h"
#include "Dravik_Chunk_AircraftSubstitution.h"
#include "Dravik_Chunk_Site.h"

void InstallStaticProfileAircraft() {
    static const bool installed = [] {
        const std::string fixtures = AIRCRAFT_FIXTURE_DIR;
        ResetSuiteFolder("orvat");
        WriteSuiteFile("tessam/Flight01.dat", ReadTextFile(fixtures + "/Flight01.dat"));
        WriteSuiteFile("tessam/Static01.dat", ReadTextFile(fixtures + "/Static01.dat"));
        WriteSuiteFile("tessam/Old-to-New Aircraft Code Table.txt", "");
        WriteSuiteFile("orvat/Test Orvat Aircraft.txt",
                       "\"OH-1\" \"OH001\" Helicopter \"%Q\"\n"
                       "\"OT-1\" \"OT001\" TiltRotor \"%NR\"\n"
                       "\"OF-1\" \"OF001\" FixedWing \"%NC\"\n"
                       "\"OV-1\" \"OV001\" FixedWingVectoredThrust \"lb thrust\"\n"
                       "\"ST-1\" \"ST001\" Helicopter \"%Q\"\n");
        return true;
    }();
    (void)installed;
}

// Only the site's models are replaced; substitutions and other chunks stay.
Dravik_Case &CurrentCaseWithModels(uint32_t models) {
    Dravik_Case &aCase = *Dravik_GetCurrentCase();
    Dravik_GetSite(aCase)->SetNoiseModels(Dravik_NoiseModelIdSet(models));
    return aCase;
}

// Adds a new chunk on each call without looking for one of the same name, so repeated calls
// accumulate.
void Substitute(const char *newName, const char *aircraft) {
    Dravik_Chunk_AircraftSubstitution *s = Dravik_AddAircraftSubstitution(*Dravik_GetCurrentCase());
    s->SetNewAircraftName(newName);
    s->SetSubstitutionAircraft(aircraft);
}

// Copies by length, so an embedded null character would not cut the text short.
std::string Text(const KV_String &s) {
    return std::string(s.GetCharPtr(), size_t(s.GetLength()));
}

// Day, evening and night counts start from different bases, so mixing them up shows: n = 1 gives
// 2.5, 1.25 and 1.5, with speed 11 and 3 engines.
Dravik_StaticProfileSegment FullSegment(int n) {
    Dravik_StaticProfileSegment s;
    s.SetNoisefilePowerSetting(Dravik_NoisefilePowerSettingToken(
        60.0 + n, 1, Dravik_NoisefilePowerSettingToken::InterpolationCode_Fixed));
    s.SetOrvatPowerSetting(80.0 + n);
    s.SetOrvatAircraftConfiguration(Dravik_Orvat_AircraftConfiguration_AfterburnerStaticRunup);
    s.SetSpeed(10.0 + n);
    s.SetNacelleAngle(45.0 + n);
    s.SetThrustVectorAngle(5.0 + n);
    s.SetNumOperations_Day(1.5 + n);
    s.SetNumOperations_Evening(0.25 + n);
    s.SetNumOperations_Night(0.5 + n);
    s.SetDuration(120.0 + n);
    s.SetNumEngines(2 + n);
    s.SetNotes("step " + KV_String(std::to_string(n).c_str()));
    return s;
}
