#pragma once
// The parts of a case file that this version of the editor does not read: keys, folders and
// sequences of the case or of its objects that no reader asked for. They are kept as they were
// read and written back beside what the objects save, so a case from a newer version, or one with
// a damaged key, is never saved back with less than it held. A part inside an element of a
// sequence is kept with what was read of the element, which it follows through an edit of the list;
// one deeper (in an element not a folder, or a list inside such a part) is named, the case read-only.

#include "KV_DefaultedKeysNotice.h"
#include "KV_Registry.h"
#include "KV_String.h"
#include "KV_UID.h"

#include <cstdint>
#include <map>
#include <memory>
#include <utility>
#include <vector>

// The most entries a notice of a case read names, about a screenful; beyond it the notice says how
// many more there are, and the read keeps no more words than that however much the file holds.
constexpr int32_t Dravik_MostNamedInANotice = int32_t(KV_DefaultedKeysNotice::MostNamed);

struct Dravik_KeptFileParts {
    // The items of the case folder that belong to no chunk type, under their keys.
    KV_RegistryFolder CaseItems;
    // Per object (by instance UID): the items of its folder that its reader did not know, each
    // under the path of folders it had; those of its sequences' elements in records of the elements.
    std::map<KV_UID, std::unique_ptr<KV_RegistryFolder>> ObjectItems;
    // The unknown parts for the user, the object and the key as a phrase: at most
    // Dravik_MostNamedInANotice of them, the others counted.
    std::vector<KV_String> Descriptions;
    int64_t MoreDescriptions = 0;
    // Whether every part is kept; false when one lies deeper than an element of a sequence.
    bool AllKept = true;
    // Whether a part is one no reader knows; the others are keys a reader knows that the object as
    // read does not hold (a library symbol's keys beside a geometric symbol), which change nothing
    // the case computes.
    bool AnyUnknown = false;

    // The lists of objects kept as stored in place of their objects (a history longer than the
    // reader reads), under their keys in the case folder: written back as read, before the objects
    // of their kinds that the case holds.
    std::vector<std::pair<KV_String, std::unique_ptr<KV_RegistryItemSequence>>> KeptLists;

    bool IsEmpty() const { return Descriptions.empty(); }
    bool NamesNoMoreParts() const { return Descriptions.size() >= size_t(Dravik_MostNamedInANotice); }
    // Names the part, or counts it once the notice names no more.
    template <class Phrase> void Describe(Phrase phrase) {
        if (NamesNoMoreParts())
            ++MoreDescriptions;
        else
            Descriptions.push_back(phrase());
    }
    const KV_RegistryItemSequence *FindKeptList(const KV_String &key) const {
        for (const auto &list : KeptLists)
            if (list.first == key)
                return list.second.get();
        return nullptr;
    }
};
