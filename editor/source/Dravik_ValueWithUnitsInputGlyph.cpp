/*
 * Creates number entries whose units follow the current case. Four public functions each pair one
 * units getter of the metrics chunk with the default of the same category, and a shared helper
 * picks between the two on each call.
 */
#include "Dravik_ValueWithUnitsInputGlyph.h"

#include "Dravik_Case.h"
#include "Dravik_Chunk_Metrics.h"

#include "KVPUxKVF_ValueWithUnitsInputGlyph.h"

namespace {
// Enough digits for every stored value the editor writes back unchanged.
constexpr int32_t SignificantDigits = 6;

using CategoryGetter = const KVPU_PhysicalUnitsCategory &(Dravik_Chunk_Metrics::*)() const;

// Taking the getter as a member pointer lets one body serve all four categories. The fallback may
// be bound to a temporary, which lives until the caller's full expression ends.
KVPUxKVF_ValueWithUnitsInputGlyph *Make(CategoryGetter get, const KVPU_PhysicalUnitsCategory &fallback,
                                        double minimum, double maximum, uint32_t flags) {
    Dravik_Case *current = Dravik_GetCurrentCase();
    // Either step can give null, no current case or no metrics, and both lead to the fallback.
    const Dravik_Chunk_Metrics *metrics = current ? Dravik_GetMetrics(*current) : nullptr;
    // Both branches are const references to the same type, so the choice itself copies no
    // category.
    return new KVPUxKVF_ValueWithUnitsInputGlyph(metrics ? (metrics->*get)() : fallback, minimum, minimum,
                                                 maximum, SignificantDigits, flags);
}
} // namespace

KVPUxKVF_ValueWithUnitsInputGlyph *Dravik_ValueWithUnitsInputGlyph_Temperature(double minimum, double maximum,
                                                                               uint32_t flags) {
    // The default is evaluated before the helper runs, even when the case supplies its own units.
    return Make(&Dravik_Chunk_Metrics::GetUnits_Temperature, GetDefaultValue_Units_Temperature(), minimum,
                maximum, flags);
}
KVPUxKVF_ValueWithUnitsInputGlyph *Dravik_ValueWithUnitsInputGlyph_Humidity(double minimum, double maximum,
                                                                            uint32_t flags) {
    return Make(&Dravik_Chunk_Metrics::GetUnits_Humidity, GetDefaultValue_Units_Humidity(), minimum, maximum,
                flags);
}
KVPUxKVF_ValueWithUnitsInputGlyph *Dravik_ValueWithUnitsInputGlyph_Pressure(double minimum, double maximum,
                                                                            uint32_t flags) {
    return Make(&Dravik_Chunk_Metrics::GetUnits_Pressure, GetDefaultValue_Units_Pressure(), minimum, maximum,
                flags);
}
KVPUxKVF_ValueWithUnitsInputGlyph *Dravik_ValueWithUnitsInputGlyph_Impedance(double minimum, double maximum,
                                                                             uint32_t flags) {
    return Make(&Dravik_Chunk_Metrics::GetUnits_Impedance, GetDefaultValue_Units_Impedance(), minimum,
                maximum, flags);
}
