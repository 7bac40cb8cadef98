#include "KV_SharedStrings.h"

#include <cstring>
#include <utility>

namespace {

// Eight bytes at a time: the texts held are short, and a look-up hashes its bytes every time.
uint32_t HashOf(const char *bytes, int32_t n) {
    uint64_t h = 0x9e3779b97f4a7c15ull ^ static_cast<uint64_t>(n);
    int32_t i = 0;
    for (; i + 8 <= n; i += 8) {
        uint64_t word;
        std::memcpy(&word, bytes + i, 8);
        h = (h ^ word) * 0xff51afd7ed558ccdull;
        h ^= h >> 32;
    }
    if (i < n) {
        uint64_t word = 0;
        std::memcpy(&word, bytes + i, size_t(n - i));
        h = (h ^ word) * 0xff51afd7ed558ccdull;
        h ^= h >> 32;
    }
    h *= 0xc4ceb9fe1a85ec53ull;
    return static_cast<uint32_t>(h >> 32);
}

} // namespace

const KV_String &KV_SharedStrings::Get(const char *bytes, int32_t n) {
    if (n <= 0)
        return Empty;
    if (2 * (Count + 1) > int32_t(Slots.size()))
        Grow();
    const uint32_t hash = HashOf(bytes, n);
    const size_t mask = Slots.size() - 1;
    for (size_t i = hash & mask;; i = (i + 1) & mask) {
        Slot &slot = Slots[i];
        if (slot.Text.IsEmpty()) {
            slot.Hash = hash;
            slot.Text = KV_String(bytes, n);
            ++Count;
            return slot.Text;
        }
        if (slot.Hash == hash && slot.Text.GetLength() == n &&
            std::memcmp(slot.Text.GetCharPtr(), bytes, size_t(n)) == 0)
            return slot.Text;
    }
}

void KV_SharedStrings::Grow() {
    std::vector<Slot> old(Slots.empty() ? 64 : 2 * Slots.size());
    old.swap(Slots);
    const size_t mask = Slots.size() - 1;
    for (Slot &slot : old) {
        if (slot.Text.IsEmpty())
            continue;
        size_t i = slot.Hash & mask;
        while (!Slots[i].Text.IsEmpty())
            i = (i + 1) & mask;
        Slots[i] = std::move(slot);
    }
}
