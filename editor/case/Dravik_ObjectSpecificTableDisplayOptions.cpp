/*
 * Hashes, saves and reads back the display options of one object's table. Saving and loading meet
 * in one sub-folder with four member names, so a name changed on one side only would make the
 * reader fall back to the default.
 */
#include "Dravik_ObjectSpecificTableDisplayOptions.h"

#include "KV_Registry.h"
#include "TESSAM_Checksum.h"

// All four members go in, as in operator==, so options differing only in title still feed the hash
// differently.
KV_Hasher &operator<<(KV_Hasher &h, const Dravik_ObjectSpecificTableDisplayOptions &options) {
    h << options.Show << options.ShowTitle;
    TESSAM_HashText(h, options.Title);
    h << options.Location;
    return h;
}

void Dravik_SetObjectSpecificTableDisplayOptions(KV_RegistryFolder *folder, const KV_String &key,
                                                 const Dravik_ObjectSpecificTableDisplayOptions &options) {
    KV_RegistryFolder *sub = folder->GetFolder(key);
    KV_SetInt32(sub, "Show", options.Show);
    KV_SetInt32(sub, "ShowTitle", options.ShowTitle);
    KV_SetString(sub, "Title", options.Title);
    KV_SetInt32(sub, "Location", options.Location);
}

Dravik_ObjectSpecificTableDisplayOptions
Dravik_GetObjectSpecificTableDisplayOptions(const KV_RegistryFolder *folder, const KV_String &key,
                                            const Dravik_ObjectSpecificTableDisplayOptions &defaultOptions) {
    const KV_RegistryFolder *sub = folder->GetFolderIfExists(key);
    if (!sub)
        return defaultOptions;
    Dravik_ObjectSpecificTableDisplayOptions options;
    // Each member falls back on its own: a folder holding only "Show" keeps that value and takes
    // the caller's title and location.
    options.Show = KV_GetInt32(sub, "Show", defaultOptions.Show);
    options.ShowTitle = KV_GetInt32(sub, "ShowTitle", defaultOptions.ShowTitle);
    options.Title = KV_GetString(sub, "Title", defaultOptions.Title);
    options.Location = KV_GetInt32(sub, "Location", defaultOptions.Location);
    return options;
}
