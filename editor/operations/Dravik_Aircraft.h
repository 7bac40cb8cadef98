#pragma once
// Which noise model knows an aircraft, what a set of models offers (aircraft, engines, noise
// suppressors, power units) and their defaults, and what a name stands for after the current
// case's aircraft substitutions; which aircraft a case uses is Dravik_UsedAircraft.h. Aircraft of
// the models without noise databases (Orvat, Brisan, Kaldo) have the engine, noise suppressor and
// power units "N/A".

#include "Dravik_NoiseModelIdSet.h"
#include "Dravik_Noisefile.h"

#include "KV_Iterator.h"
#include "KV_String.h"
#include "KV_UID.h"

#include <vector>

class Dravik_Case;

enum Dravik_Aircraft_SubstitutionsType : int32_t {
    // The name lists also hold the new aircraft names of the case's substitutions.
    Dravik_Aircraft_Substitutions_Include = 0,
    Dravik_Aircraft_Substitutions_Exclude = 1,
};

// "N/A": the engine, noise suppressor and power units of an aircraft without database records.
const KV_String &Dravik_Aircraft_GetValue_NotApplicable();

// Recognition takes the name as it stands: none of these substitutes it.
bool Dravik_IsTessamAircraft_Flyover(const KV_String &name);
bool Dravik_IsTessamHelicopter_Flyover(const KV_String &name);
bool Dravik_IsTessamAircraft_Static(const KV_String &name);
bool Dravik_IsRivvelAircraft_Flyover(const KV_String &name);
bool Dravik_IsBrisanAircraft_Flyover(const KV_String &name);
bool Dravik_IsKaldoAircraft_Flyover(const KV_String &name);
bool Dravik_IsOrvatAircraft_Flyover(const KV_String &name);
bool Dravik_IsOrvatAircraft_Static(const KV_String &name);
bool Dravik_IsRecognizedAircraft_Flyover(const KV_String &name);
Dravik_NoiseModelIdSet Dravik_GetSupportingNoiseModels_Flyover(const KV_String &name);

KV_String Dravik_GetDefaultTessamAircraft_Flyover();
KV_String Dravik_GetDefaultTessamAircraft_Static();
KV_String Dravik_GetDefaultRivvelAircraft_Flyover();
KV_String Dravik_GetDefaultBrisanAircraft_Flyover();
KV_String Dravik_GetDefaultKaldoAircraft_Flyover();
KV_String Dravik_GetDefaultOrvatAircraft_Flyover();
KV_String Dravik_GetDefaultOrvatAircraft_Static();

// Names offered by a set of models, sorted ascending. The flyover lists hold each name once; the
// static lists join their sources, so a name two sources share is listed twice.
KV_ReadOnlyIterator<KV_String>
Dravik_GetAircraftNames_Flyover(Dravik_NoiseModelIdSet models,
                                Dravik_Aircraft_SubstitutionsType substitutions);
KV_ReadOnlyIterator<KV_String>
Dravik_GetAircraftNames_Static(Dravik_NoiseModelIdSet models,
                               Dravik_Aircraft_SubstitutionsType substitutions);
KV_ReadOnlyIterator<KV_String> Dravik_GetEngineNames_Flyover(Dravik_NoiseModelIdSet models);
KV_ReadOnlyIterator<KV_String> Dravik_GetEngineNames_Static(Dravik_NoiseModelIdSet models);
KV_ReadOnlyIterator<KV_String> Dravik_GetNoiseSuppressorNames_Static(Dravik_NoiseModelIdSet models);

// One aircraft's engines, suppressors and power units: the database's answer when it has records
// for the leading arguments, otherwise "N/A". Static members always ask the Tessam database.
bool Dravik_IsEngine_Flyover(Dravik_NoisefileFlavorType flavor, const KV_String &aircraft,
                             const KV_String &engine);
bool Dravik_IsEngine_Static(const KV_String &aircraft, const KV_String &engine);
KV_String Dravik_GetDefaultEngine_Flyover(Dravik_NoisefileFlavorType flavor, const KV_String &aircraft);
KV_String Dravik_GetDefaultEngine_Static(const KV_String &aircraft);
KV_ReadOnlyIterator<KV_String> Dravik_GetAvailableEngines_Flyover(Dravik_NoisefileFlavorType flavor,
                                                                  const KV_String &aircraft);
KV_ReadOnlyIterator<KV_String> Dravik_GetAvailableEngines_Static(const KV_String &aircraft);
bool Dravik_IsNoiseSuppressor_Static(const KV_String &aircraft, const KV_String &engine,
                                     const KV_String &suppressor);
KV_String Dravik_GetDefaultNoiseSuppressor_Static(const KV_String &aircraft, const KV_String &engine);
KV_ReadOnlyIterator<KV_String> Dravik_GetAvailableNoiseSuppressors_Static(const KV_String &aircraft,
                                                                          const KV_String &engine);
bool Dravik_IsPowerUnits_Flyover(Dravik_NoisefileFlavorType flavor, const KV_String &aircraft,
                                 const KV_String &engine, const KV_String &units);
bool Dravik_IsPowerUnits_Static(const KV_String &aircraft, const KV_String &engine,
                                const KV_String &suppressor, const KV_String &units);
KV_String Dravik_GetDefaultPowerUnits_Flyover(Dravik_NoisefileFlavorType flavor, const KV_String &aircraft,
                                              const KV_String &engine);
KV_String Dravik_GetDefaultPowerUnits_Static(const KV_String &aircraft, const KV_String &engine,
                                             const KV_String &suppressor);
KV_ReadOnlyIterator<KV_String> Dravik_GetAvailablePowerUnits_Flyover(Dravik_NoisefileFlavorType flavor,
                                                                     const KV_String &aircraft,
                                                                     const KV_String &engine);
KV_ReadOnlyIterator<KV_String> Dravik_GetAvailablePowerUnits_Static(const KV_String &aircraft,
                                                                    const KV_String &engine,
                                                                    const KV_String &suppressor);

// The substitution aircraft when the name is a new aircraft name of the current case's
// substitutions, else the name; one level only. Follows every edit of the substitutions at the
// next call.
KV_String Dravik_Aircraft_ResolveSubstitutions(const KV_String &name);

// The aircraft as messages name it: the resolved aircraft, and when it differs from the name
// entered, " (which is being used as a substitute for <entered>)".
KV_String Dravik_Aircraft_SubstituteText(const KV_String &resolved, const KV_String &entered);

// One of a case's aircraft substitutions: the new aircraft name and the aircraft it stands for.
struct Dravik_AircraftSubstitutionPair {
    KV_String NewAircraftName;
    KV_String SubstitutionAircraft;
};
// Where the substitutions of a case come from: the substitution chunks, which lie above the
// aircraft data, install it at start-up. ChunkTypeId names the chunk type whose instances' checksum
// tells when the substitutions changed; List gives them in the case's order. Without a source a
// case has no substitutions.
struct Dravik_AircraftSubstitutionSource {
    KV_UID (*ChunkTypeId)() = nullptr;
    std::vector<Dravik_AircraftSubstitutionPair> (*List)(Dravik_Case &aCase) = nullptr;
};
void Dravik_SetAircraftSubstitutionSource(const Dravik_AircraftSubstitutionSource &source);
