/*
 * Searches a registry tree for the first double that is an infinity or a NaN and reports it with
 * its path. The search recurses through folders and sequences and stops at the first hit; each
 * level it returns through then adds its own step. The public function turns those steps round,
 * joins them with slashes, and takes the innermost one as the key when a folder holds the number.
 */
#include "KV_RegistryNumbers.h"

#include "KV_ToString.h"

#include <cmath>
#include <vector>

namespace {

// The steps from the number up to the item, innermost first, are collected on the way back.
bool Find(const KV_RegistryItem &item, double &value, std::vector<KV_String> &pathUpwards,
          const KV_RegistryFolder *&holder) {
    switch (item.GetKind()) {
    case KV_RegistryItemKind::Double: {
        const double stored = static_cast<const KV_RegDouble &>(item).Value;
        if (std::isfinite(stored))
            return false;
        value = stored;
        return true;
    }
    case KV_RegistryItemKind::Folder: {
        const KV_RegistryFolder::KeyItemPair *pair =
            static_cast<const KV_RegistryFolder &>(item).FindKeyItemPairWhere(
                [&](const KV_RegistryFolder::KeyItemPair &p) {
                    return p.Value.Get() && Find(*p.Value.Get(), value, pathUpwards, holder);
                });
        if (pair) {
            // No step collected yet means that the number is this folder's own item. A sequence in
            // between would have pushed its index first, and the holder stays null.
            if (pathUpwards.empty())
                holder = &static_cast<const KV_RegistryFolder &>(item);
            pathUpwards.push_back(pair->Key);
        }
        return pair != nullptr;
    }
    case KV_RegistryItemKind::Sequence: {
        const auto &sequence = static_cast<const KV_RegistryItemSequence &>(item);
        for (int32_t i = 0; i < sequence.GetNumItems(); ++i)
            if (const KV_RegistryItem *element = sequence.PeekItem(i))
                if (Find(*element, value, pathUpwards, holder)) {
                    pathUpwards.push_back(KV_ToString(i + 1));
                    return true;
                }
        return false;
    }
    case KV_RegistryItemKind::OtherValue:
        break;
    }
    return false;
}

} // namespace

std::optional<KV_NonFiniteRegistryNumber> KV_FindNonFiniteNumber(const KV_RegistryItem &item) {
    double value = 0;
    std::vector<KV_String> pathUpwards;
    const KV_RegistryFolder *holder = nullptr;
    if (!Find(item, value, pathUpwards, holder))
        return std::nullopt;
    KV_NonFiniteRegistryNumber found;
    found.Value = value;
    found.Folder = holder;
    // When the item is itself the number there are no steps: path and key stay empty and the
    // holder null.
    if (holder)
        found.Key = pathUpwards.front();
    for (auto step = pathUpwards.rbegin(); step != pathUpwards.rend(); ++step)
        found.Path += found.Path.IsEmpty() ? *step : "/" + *step;
    return found;
}
