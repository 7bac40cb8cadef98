#pragma once
// The checks a chunk makes on the values it reads from a case file. A value that does not fit its
// field (a choice beyond the field's choices, or a number that is not finite) marks the file as
// damaged: the reading stops with a KV_Exception naming the field and the value, to which the case
// reader adds the chunk and the file. Nothing of such a case reaches the model inputs.

#include "KV_Registry.h"
#include "KV_String.h"

#include <cstdint>

[[noreturn]] void Dravik_ThrowDamagedField(const KV_String &key, const KV_String &value,
                                           const KV_String &expected);

// The choice stored under the key (the default when the key is missing); a stored number outside
// lowest to highest is a damaged field.
int32_t Dravik_GetChoiceNumber(const KV_RegistryFolder *folder, const KV_String &key, int32_t defaultValue,
                               int32_t lowest, int32_t highest);

template <class Choice>
Choice Dravik_GetChoice(const KV_RegistryFolder *folder, const KV_String &key, Choice defaultValue,
                        Choice lowest, Choice highest) {
    return static_cast<Choice>(Dravik_GetChoiceNumber(folder, key, static_cast<int32_t>(defaultValue),
                                                      static_cast<int32_t>(lowest),
                                                      static_cast<int32_t>(highest)));
}

// The number stored under the key (the default when the key is missing); a stored infinity or NaN
// is a damaged field.
double Dravik_GetFiniteDouble(const KV_RegistryFolder *folder, const KV_String &key, double defaultValue);
