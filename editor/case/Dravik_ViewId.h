#pragma once
// Dravik_ViewId names one page of the case editor's text pane: the view type (the UID of the
// chunk type the page edits) and the chunk shown (null for a type as a whole). Its checksum, the
// digest of the two ids, is the id's compact key in lists, hashes and view checksums.

#include "KV_UID.h"

class Dravik_Case;
class KV_RegistryFolder;
class KV_String;

class Dravik_ViewId {
public:
    Dravik_ViewId();
    Dravik_ViewId(const KV_UID &viewTypeId, const KV_UID &instanceId);

    // The checksum is not compared.
    bool operator==(const Dravik_ViewId &other) const {
        return ViewTypeId == other.ViewTypeId && InstanceId == other.InstanceId;
    }
    bool operator!=(const Dravik_ViewId &other) const { return !(*this == other); }

    KV_UID GetViewTypeId() const { return ViewTypeId; }
    KV_UID GetInstanceId() const { return InstanceId; }
    KV_UID GetChecksum() const { return Checksum; }
    // Whether the id names a chunk the case no longer holds; an id without an instance never does.
    bool RefersToDeletedInstance(Dravik_Case &aCase) const;

private:
    KV_UID ViewTypeId;
    KV_UID InstanceId;
    KV_UID Checksum;
};

// The sub-folder named by the key with the UIDs "ViewTypeId" and "InstanceId"; the checksum is
// not stored. Reading computes it afresh, and gives the default whole when the sub-folder is absent.
void Dravik_SetViewId(KV_RegistryFolder *folder, const KV_String &key, const Dravik_ViewId &id);
Dravik_ViewId Dravik_GetViewId(const KV_RegistryFolder *folder, const KV_String &key,
                               const Dravik_ViewId &defaultId);
