/*
 * Both readers fetch the value first and hand a bad one to Dravik_ThrowDamagedField, whose
 * exception ends the read, so a caller only gets a value that passed.
 */
#include "Dravik_ChunkFieldChecks.h"

#include "KV_Exception.h"
#include "KV_Format.h"
#include "KV_ToString.h"

#include <cmath>

void Dravik_ThrowDamagedField(const KV_String &key, const KV_String &value, const KV_String &expected) {
    throw KV_Exception("Damaged Dravik case",
                       KV_Format("The field \"{$1}\" holds the value {$2}, which it cannot take: {$3}.", key,
                                 value, expected));
}

int32_t Dravik_GetChoiceNumber(const KV_RegistryFolder *folder, const KV_String &key, int32_t defaultValue,
                               int32_t lowest, int32_t highest) {
    const int32_t value = KV_GetInt32(folder, key, defaultValue);
    // Both ends are allowed, and the default is tested like a stored number: with choices 0 to 3,
    // 3 passes and 4 throws.
    if (value < lowest || value > highest)
        Dravik_ThrowDamagedField(key, KV_ToString(value),
                                 KV_Format("its choices are {$1} to {$2}", lowest, highest));
    return value;
}

double Dravik_GetFiniteDouble(const KV_RegistryFolder *folder, const KV_String &key, double defaultValue) {
    const double value = KV_GetDouble(folder, key, defaultValue);
    // A range test would let NaN through, since it compares false with any bound.
    if (!std::isfinite(value))
        Dravik_ThrowDamagedField(key, KV_ToString(value, KV_String()), "the value must be a finite number");
    return value;
}
