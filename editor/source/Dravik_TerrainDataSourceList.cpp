/*
 * Keeps each terrain source as the text of a small registry folder and rebuilds that folder
 * whenever the source is written or hashed. Sources come in through AddSource or Read, both
 * leaving the same stored form, so Write and the hash need not know which one was used.
 */
#include "Dravik_TerrainDataSourceList.h"

#include "KVXREG_XMLRegistrySupport.h"
#include "KV_Registry.h"
#include "KV_RegistrySequence.h"
#include "KV_SeekableStreamSink.h"
#include "TESSAM_Checksum.h"

namespace {
// The canonical text by which a kept source is hashed.
KV_String XmlText(const KV_String &stored) {
    KV_RegistryFolder scratch;
    scratch.ReadFromString(stored);
    KV_String text;
    // The fixed name and the default KV_UID keep the list's own details, such as an item's
    // position, out of the text.
    KVXREG_SaveFolderToStreamInXMLFormat(KV_CreateStringStreamSink(text), scratch, "Source", KV_UID());
    return text;
}
} // namespace

void Dravik_TerrainDataSourceList::AddSource(const KV_RegistryFolder &source) {
    KV_RegistryFolder scratch;
    // Wraps the source under the sequence item key, the form in which Write expects to find it.
    scratch.GetFolder(KV_SequenceItemKey)->ReadFromString(source.WriteToString());
    Sources.Append(scratch.WriteToString());
}

KV_Hasher &operator<<(KV_Hasher &h, const Dravik_TerrainDataSourceList &list) {
    h << list.Sources.GetNumElements();
    for (int32_t i = 0; i < list.Sources.GetNumElements(); ++i)
        TESSAM_HashText(h, XmlText(list.Sources[i]));
    return h;
}

void Dravik_TerrainDataSourceList::Write(KV_RegistryFolder *folder, const KV_String &key,
                                         const char *sequenceName) const {
    // Starts from a cleared sequence, so items of an earlier write do not remain.
    KV_RegistryItemSequence *sequence = KV_GetClearedSequence(folder->GetFolder(key), sequenceName);
    for (int32_t i = 0; i < Sources.GetNumElements(); ++i) {
        // The item is moved out of a scratch copy, which leaves the list itself unchanged.
        KV_RegistryFolder scratch;
        scratch.ReadFromString(Sources[i]);
        KV_MoveSequenceItem(scratch, sequence);
    }
}

bool Dravik_TerrainDataSourceList::Read(const KV_RegistryFolder *folder, const KV_String &key,
                                        const char *sequenceName) {
    const KV_RegistryFolder *sub = folder->GetFolderIfExists(key);
    if (!sub)
        return false;
    // Cleared only once the sub-folder is found. A sub-folder without the sequence therefore gives
    // an empty list and still returns true.
    Sources.Clear();
    const KV_RegistryItemSequence *sequence = sub->GetSequenceIfExists(sequenceName);
    for (int32_t i = 0; sequence && i < sequence->GetNumItems(); ++i) {
        KV_RegistryFolder scratch;
        KV_CopySequenceItemIntoFolder(*sequence, i, scratch);
        Sources.Append(scratch.WriteToString());
    }
    return true;
}
