#pragma once
// Where reports place one object's own table: whether and how it is shown, with its title and
// its place on the page. The defaults (0, 0, no title, 5) leave the report's own layout alone.

#include "KV_MD4.h"
#include "KV_String.h"

#include <cstdint>

class KV_RegistryFolder;

struct Dravik_ObjectSpecificTableDisplayOptions {
    int32_t Show = 0;
    int32_t ShowTitle = 0;
    KV_String Title;
    int32_t Location = 5;

    // The title is not compared: a title alone does not make the options worth storing.
    bool AllOptionsSetToDefault() const { return Show == 0 && ShowTitle == 0 && Location == 5; }
    // All four members, the title included.
    bool operator==(const Dravik_ObjectSpecificTableDisplayOptions &other) const = default;
};

KV_Hasher &operator<<(KV_Hasher &h, const Dravik_ObjectSpecificTableDisplayOptions &options);

// A sub-folder under the key with "Show", "ShowTitle", "Title" and "Location".
void Dravik_SetObjectSpecificTableDisplayOptions(KV_RegistryFolder *folder, const KV_String &key,
                                                 const Dravik_ObjectSpecificTableDisplayOptions &options);
// The default without the sub-folder; a missing member takes the default's.
Dravik_ObjectSpecificTableDisplayOptions
Dravik_GetObjectSpecificTableDisplayOptions(const KV_RegistryFolder *folder, const KV_String &key,
                                            const Dravik_ObjectSpecificTableDisplayOptions &defaultOptions);
