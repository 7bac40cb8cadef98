/*
 * Hashes, stores, range-checks and describes a ground impedance. Saving and loading use a
 * sub-folder under the caller's key, and the one-line description takes its units from the current
 * case.
 */
#include "Dravik_ImpedanceValue.h"

#include "Dravik_Case.h"
#include "Dravik_ChunkFieldChecks.h"
#include "Dravik_Chunk_Metrics.h"
#include "Dravik_Model.h"
#include "KV_ToString.h"

#include "KV_Registry.h"
#include "TESSAM_Checksum.h"

namespace {
// Shared by saving, loading and the limits check, so the path the finder is given matches the
// stored key.
constexpr char MagnitudeKey[] = "Magnitude";
} // namespace

Dravik_ImpedanceValue Dravik_ImpedanceValue_GetDefaultGroundCover() {
    return Dravik_ImpedanceValue(225.0, "Grass");
}

KV_Hasher &operator<<(KV_Hasher &h, const Dravik_ImpedanceValue &value) {
    h << value.GetMagnitude();
    TESSAM_HashText(h, value.GetName());
    return h;
}

void Dravik_SetImpedanceValue(KV_RegistryFolder *folder, const KV_String &key,
                              const Dravik_ImpedanceValue &value) {
    KV_RegistryFolder *sub = folder->GetFolder(key);
    KV_SetDouble(sub, MagnitudeKey, value.GetMagnitude());
    KV_SetString(sub, "Name", value.GetName());
}

Dravik_ImpedanceValue Dravik_GetImpedanceValue(const KV_RegistryFolder *folder, const KV_String &key,
                                               const Dravik_ImpedanceValue &defaultValue) {
    const KV_RegistryFolder *sub = folder->GetFolderIfExists(key);
    if (!sub)
        return defaultValue;
    // Each key falls back on its own: with the default 225.0 "Grass", a sub-folder that holds only
    // a magnitude of 500 gives 500 "Grass".
    return Dravik_ImpedanceValue(KV_GetDouble(sub, MagnitudeKey, defaultValue.GetMagnitude()),
                                 KV_GetString(sub, "Name", defaultValue.GetName()));
}

void Dravik_FindImpedanceOutsideLimits(const KV_String &key, const Dravik_ImpedanceValue &value,
                                       const Dravik_PageLimitsFinder &finder) {
    // Carries nothing but the general limits into the overload below, which reads only Lowest and
    // Highest from it.
    KV_FieldInfo limits;
    limits.Lowest = Dravik_GetMinImpedance();
    limits.Highest = Dravik_GetMaxImpedance();
    Dravik_FindImpedanceOutsideLimits(key, value, limits, finder);
}

void Dravik_FindImpedanceOutsideLimits(const KV_String &key, const Dravik_ImpedanceValue &value,
                                       const KV_FieldInfo &field, const Dravik_PageLimitsFinder &finder) {
    static const KV_String magnitude(MagnitudeKey);
    finder.Below(key).Number(magnitude, value.GetMagnitude(), field.Lowest, field.Highest,
                             Dravik_ShownUnit::Of("Impedance"));
}

KV_String Dravik_ImpedanceValue::GetSynthesizedOneLineDescription() const {
    Dravik_Case *aCase = Dravik_GetCurrentCase();
    // With no current case, or a case without metrics, the description still works: it shows the
    // bare number with no conversion and no unit.
    const Dravik_Chunk_Metrics *metrics = aCase ? Dravik_GetMetrics(*aCase) : nullptr;
    const KV_String magnitude =
        metrics ? metrics->GetUnits_Impedance().Format(Magnitude, true) : KV_ToString(Magnitude);
    return Name + "     " + magnitude;
}
