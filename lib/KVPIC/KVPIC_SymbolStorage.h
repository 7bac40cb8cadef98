#pragma once
// Point symbols in registry folders: a symbol is written as a sub-folder of named values, only those
// that differ from their defaults, and read back with defaults for what is missing. The older form,
// a symbol type and a name, reads through the table of legacy names. Damaged stored values read as
// the nearest valid value, so a stored file can never stop a program.

#include "KVPIC_Symbol.h"
#include "KV_String.h"

class KV_RegistryFolder;

// Replaces whatever the sub-folder under the key held by the symbol; image symbols are not stored.
void KVPIC_SetSymbol(KV_RegistryFolder *aFolder, const KV_String &aKey, const KVPIC_Symbol &Value);
// The symbol under the key, or the given default when there is no sub-folder.
KVPIC_Symbol KVPIC_GetSymbol(const KV_RegistryFolder *aFolder, const KV_String &aKey,
                             const KVPIC_Symbol &aDefault);
// The symbol an old name stood for; the default symbol for names the table lacks (case matters).
KVPIC_Symbol KVPIC_GetSymbolFromLegacyName(const KV_String &aName);
