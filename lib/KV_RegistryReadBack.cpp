/*
 * Compares stored registry items with those written in their place, turns values into text, and
 * locates folders in a tree. A comparison first settles whether both items are of one kind, and
 * only then compares hashes and builds texts. Separately, a chain of watches per thread keeps the
 * last value noted as unreadable; the folder in such a note can be handed to the path search.
 */
#include "KV_RegistryReadBack.h"

#include "KV_FieldList.h"
#include "KV_Format.h"
#include "KV_MD4.h"

#include <typeinfo>

bool KV_IsRegistryValue(const KV_RegistryItem &item) {
    return item.GetKind() != KV_RegistryItemKind::Folder && item.GetKind() != KV_RegistryItemKind::Sequence;
}

bool KV_IsStoredOfAnotherKind(const KV_RegistryItem &stored, const KV_RegistryItem &written) {
    // A folder or a sequence is judged by GetKind alone, so a folder differs from a number and
    // from a sequence; typeid is left to tell the classes of values apart.
    if (!KV_IsRegistryValue(stored) || !KV_IsRegistryValue(written))
        return stored.GetKind() != written.GetKind();
    return !stored.IsLegacyDatatype() && typeid(stored) != typeid(written);
}

std::optional<KV_MisreadRegistryValue> KV_FindMisreadRegistryValue(const KV_RegistryItem &stored,
                                                                   const KV_RegistryItem &written) {
    if (!KV_IsRegistryValue(stored) || !KV_IsRegistryValue(written) || stored.IsLegacyDatatype())
        return std::nullopt;
    if (KV_IsStoredOfAnotherKind(stored, written))
        return KV_MisreadRegistryValue{true, KV_String(), KV_String()};
    // Equal hashes count as the same value, and no text is built for them. A stored 300 written
    // back as 44 hashes differently and yields the texts "300" and "44".
    KV_Hasher hs, hw;
    stored.Hash(hs);
    written.Hash(hw);
    if (hs.GetHash() == hw.GetHash())
        return std::nullopt;
    return KV_MisreadRegistryValue{false, KV_RegistryValueText(stored), KV_RegistryValueText(written)};
}

namespace {
KV_String Below(const KV_String &path, const KV_String &step) {
    return path.IsEmpty() ? step : path + "/" + step;
}

bool FindPath(const KV_RegistryItem &item, const KV_RegistryFolder *target, const KV_String &path,
              KV_String &found) {
    // The folder is known by its address, so another folder with equal content does not match. The
    // root matches before any step is added, which gives it the empty path.
    if (&item == target) {
        found = path;
        return true;
    }
    if (item.GetKind() == KV_RegistryItemKind::Folder) {
        const auto &folder = static_cast<const KV_RegistryFolder &>(item);
        for (auto it = folder.GetKeyItemPairs(); it.IsValid(); it.Increment())
            if (const KV_RegistryItem *child = it.Value().Value.Get())
                if (FindPath(*child, target, Below(path, it.Value().Key), found))
                    return true;
    } else if (item.GetKind() == KV_RegistryItemKind::Sequence) {
        const auto &sequence = static_cast<const KV_RegistryItemSequence &>(item);
        for (int32_t i = 0; i < sequence.GetNumItems(); ++i)
            if (const KV_RegistryItem *element = sequence.PeekItem(i))
                if (FindPath(*element, target, Below(path, KV_Format("{$1}", i + 1)), found))
                    return true;
    }
    return false;
}
} // namespace

std::optional<KV_String> KV_FindRegistryFolderPath(const KV_RegistryFolder &root,
                                                   const KV_RegistryFolder *folder) {
    KV_String found;
    if (!folder || !FindPath(root, folder, KV_String(), found))
        return std::nullopt;
    return found;
}

KV_String KV_RegistryValueText(const KV_RegistryItem &item) {
    if (const auto *i = dynamic_cast<const KV_RegInt32 *>(&item))
        return KV_Format("{$1}", i->Value);
    if (const auto *u = dynamic_cast<const KV_RegUInt32 *>(&item))
        return KV_Format("{$1}", u->Value);
    if (const auto *d = dynamic_cast<const KV_RegDouble *>(&item))
        return KV_FieldNumberText(d->Value);
    if (const auto *b = dynamic_cast<const KV_RegBool *>(&item))
        return b->Value ? "true" : "false";
    if (const auto *t = dynamic_cast<const KV_RegString *>(&item))
        return "\"" + t->Value + "\"";
    return "of its kind";
}

namespace {
thread_local KV_UnreadableRegistryValueWatch *InnermostWatch = nullptr;
} // namespace

KV_UnreadableRegistryValueWatch::KV_UnreadableRegistryValueWatch() : Outer(InnermostWatch) {
    // Watches form a stack through Outer, so they must end in the reverse order of their making,
    // on the thread that made them.
    InnermostWatch = this;
}

KV_UnreadableRegistryValueWatch::~KV_UnreadableRegistryValueWatch() {
    InnermostWatch = Outer;
}

void KV_NoteUnreadableRegistryValue(const KV_RegistryFolder *folder, const KV_String &key) {
    // A later note replaces an earlier one, and outer watches are not told. The folder is a bare
    // pointer, to be followed only while its tree lives.
    if (InnermostWatch)
        InnermostWatch->Last = KV_UnreadableRegistryValue{folder, key};
}
