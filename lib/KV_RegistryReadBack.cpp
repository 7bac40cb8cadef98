#include "KV_RegistryReadBack.h"

#include "KV_FieldList.h"
#include "KV_Format.h"
#include "KV_MD4.h"

#include <typeinfo>

std::optional<KV_MisreadRegistryValue> KV_FindMisreadRegistryValue(const KV_RegistryItem &stored,
                                                                   const KV_RegistryItem &written) {
    for (const KV_RegistryItem *item : {&stored, &written})
        if (item->GetKind() == KV_RegistryItemKind::Folder ||
            item->GetKind() == KV_RegistryItemKind::Sequence)
            return std::nullopt;
    if (stored.IsLegacyDatatype())
        return std::nullopt;
    if (typeid(stored) != typeid(written))
        return KV_MisreadRegistryValue{true, KV_String(), KV_String()};
    KV_Hasher hs, hw;
    stored.Hash(hs);
    written.Hash(hw);
    if (hs.GetHash() == hw.GetHash())
        return std::nullopt;
    return KV_MisreadRegistryValue{false, KV_RegistryValueText(stored), KV_RegistryValueText(written)};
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
    InnermostWatch = this;
}

KV_UnreadableRegistryValueWatch::~KV_UnreadableRegistryValueWatch() {
    InnermostWatch = Outer;
}

void KV_NoteUnreadableRegistryValue(const KV_RegistryFolder *folder, const KV_String &key) {
    if (InnermostWatch)
        InnermostWatch->Last = KV_UnreadableRegistryValue{folder, key};
}
