#pragma once
// The parts of a case file that this version of the editor does not read: keys, folders and
// sequences of the case or of its objects that no reader asked for. They are kept as they were
// read and written back beside what the objects save, so a case from a newer version, or one with
// a damaged key, is never saved back with less than it held. A part inside an element of a
// sequence cannot be kept through an edit that adds, removes or moves elements, so it is only
// named: a case with such a part is opened read-only.

#include "KV_Registry.h"
#include "KV_String.h"
#include "KV_UID.h"

#include <map>
#include <memory>
#include <vector>

struct Dravik_KeptFileParts {
    // The items of the case folder that belong to no chunk type, under their keys.
    KV_RegistryFolder CaseItems;
    // Per object (by instance UID): the items of its folder that its reader did not know, each
    // under the path of folders it had.
    std::map<KV_UID, std::unique_ptr<KV_RegistryFolder>> ObjectItems;
    // Every unknown part for the user: the object and the key, as a phrase.
    std::vector<KV_String> Descriptions;
    // Whether every part is kept; false when one lies inside an element of a sequence.
    bool AllKept = true;

    bool IsEmpty() const { return Descriptions.empty(); }
};
