#pragma once
// An ordered list of terrain data sources as a case file holds them. Until the sources have kinds
// of their own, each is kept as the registry item it was read from: written back unchanged and
// hashed by its XML text, so that a case file keeps its sources whole. The elevation and impedance
// lists are this list under their own sequence names.

#include "KV_MD4.h"
#include "KV_String.h"
#include "KV_Vector.h"

class Dravik_Case;
class KV_RegistryFolder;

class Dravik_TerrainDataSourceList {
public:
    int32_t GetNumSources() const { return Sources.GetNumElements(); }
    // A source given as the folder that stores it.
    void AddSource(const KV_RegistryFolder &source);
    void Clear() { Sources.Clear(); }

    friend KV_Hasher &operator<<(KV_Hasher &h, const Dravik_TerrainDataSourceList &list);
    // The sub-folder named by the key with the sequence of the sources in order.
    void Write(KV_RegistryFolder *folder, const KV_String &key, const char *sequenceName) const;
    // False, leaving the list alone, when the sub-folder is absent.
    bool Read(const KV_RegistryFolder *folder, const KV_String &key, const char *sequenceName);

private:
    // Each the binary text of a folder holding the item under the sequence item key.
    KV_Vector<KV_String> Sources;
};
