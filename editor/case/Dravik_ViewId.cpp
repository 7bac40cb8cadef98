/*
 * Builds view ids with their checksums, asks a case whether an id's chunk is still there, and
 * keeps ids in registry sub-folders. Both constructors derive the checksum from the UIDs they
 * store, and reading goes through a constructor, so the two stay in step.
 */
#include "Dravik_ViewId.h"

#include "Dravik_Case.h"

#include "KV_MD4.h"
#include "KV_Registry.h"

namespace {
KV_UID ComputeViewIdChecksum(const KV_UID &viewTypeId, const KV_UID &instanceId) {
    KV_Hasher hasher;
    hasher << viewTypeId << instanceId;
    return hasher.GetHash();
}
} // namespace

Dravik_ViewId::Dravik_ViewId() : Checksum(ComputeViewIdChecksum(KV_UID(), KV_UID())) {}

Dravik_ViewId::Dravik_ViewId(const KV_UID &viewTypeId, const KV_UID &instanceId)
    : ViewTypeId(viewTypeId), InstanceId(instanceId),
      Checksum(ComputeViewIdChecksum(viewTypeId, instanceId)) {}

bool Dravik_ViewId::RefersToDeletedInstance(Dravik_Case &aCase) const {
    if (InstanceId.IsNull())
        return false;
    return aCase.GetChunkByInstanceId(InstanceId) == nullptr;
}

void Dravik_SetViewId(KV_RegistryFolder *folder, const KV_String &key, const Dravik_ViewId &id) {
    KV_RegistryFolder *sub = folder->GetFolder(key);
    KV_SetUID(sub, "ViewTypeId", id.GetViewTypeId());
    KV_SetUID(sub, "InstanceId", id.GetInstanceId());
}

Dravik_ViewId Dravik_GetViewId(const KV_RegistryFolder *folder, const KV_String &key,
                               const Dravik_ViewId &defaultId) {
    const KV_RegistryFolder *sub = folder->GetFolderIfExists(key);
    if (!sub)
        return defaultId;
    // Once the sub-folder exists, defaultId plays no part: a missing item becomes an empty UID,
    // not the default's, so two ids are never mixed.
    return Dravik_ViewId(KV_GetUID(sub, "ViewTypeId", KV_UID()), KV_GetUID(sub, "InstanceId", KV_UID()));
}
