/*
 * Reads a number from a registry folder and lets it through only if it lies within the caller's
 * inclusive range.
 */
#include "KVGIS_StoredChoice.h"

#include "KV_Exception.h"
#include "KV_Registry.h"
#include "KV_RegistryReadBack.h"
#include "KV_ToString.h"

int32_t KVGIS_GetStoredChoice(const KV_RegistryFolder *folder, const KV_String &key, int32_t defaultValue,
                              int32_t lowest, int32_t highest, const KV_String &path, const char *title) {
    const int32_t value = KV_GetInt32(folder, key, defaultValue);
    // The default is checked too, so it must itself lie between lowest and highest; otherwise a
    // missing key throws.
    if (value < lowest || value > highest) {
        KV_NoteUnreadableRegistryValue(folder, key);
        throw KV_Exception(title, "The field \"" + path + "\" holds the value " + KV_ToString(value) +
                                      ", which it cannot take: its choices are " + KV_ToString(lowest) +
                                      " to " + KV_ToString(highest) + ".");
    }
    return value;
}
