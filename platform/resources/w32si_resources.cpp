/*
 * Keeps a list of registered entry blocks and searches it by name and type. Registration appends,
 * lookup walks backwards and enumeration forwards, which is what makes the newest entry win.
 * Nothing is locked, so registering must not overlap with other use of the table.
 */
#include "w32si_resources.h"

#include <cstring>
#include <vector>

namespace {

struct Block {
    const W32SI_ResourceEntry *entries;
    std::size_t count;
};

// Function-local so that registrations from other translation units' static initializers
// find the table constructed, whatever the order of initialization.
std::vector<Block> &Table() {
    static std::vector<Block> table;
    return table;
}

// Folds only a to z, independent of the locale; other bytes must be equal. "ab" and "abc" differ
// at the terminator, so neither string is read past its end.
bool SameIgnoringCase(const char *a, const char *b) {
    for (;; ++a, ++b) {
        unsigned char ca = static_cast<unsigned char>(*a);
        unsigned char cb = static_cast<unsigned char>(*b);
        if (ca >= 'a' && ca <= 'z')
            ca = static_cast<unsigned char>(ca - 'a' + 'A');
        if (cb >= 'a' && cb <= 'z')
            cb = static_cast<unsigned char>(cb - 'a' + 'A');
        if (ca != cb)
            return false;
        if (ca == 0)
            return true;
    }
}

} // namespace

void W32SI_RegisterResources(const W32SI_ResourceEntry *entries, std::size_t count) {
    if (entries != nullptr && count > 0)
        Table().push_back({entries, count});
}

const W32SI_ResourceEntry *W32SI_FindResource(const char *name, const char *type) {
    if (name == nullptr || type == nullptr)
        return nullptr;
    const auto &table = Table();
    for (auto block = table.rbegin(); block != table.rend(); ++block)
        for (std::size_t i = block->count; i-- > 0;) {
            // Refers to the registered block itself, so the returned pointer survives later growth
            // of the table.
            const W32SI_ResourceEntry &e = block->entries[i];
            if (SameIgnoringCase(e.name, name) && SameIgnoringCase(e.type, type))
                return &e;
        }
    return nullptr;
}

void W32SI_EnumResources(const char *type, bool (*fn)(const W32SI_ResourceEntry &entry, void *context),
                         void *context) {
    if (fn == nullptr)
        return;
    // fn must not register resources, since growing the vector would invalidate this loop.
    for (const Block &block : Table())
        for (std::size_t i = 0; i < block.count; ++i) {
            const W32SI_ResourceEntry &e = block.entries[i];
            if (type != nullptr && !SameIgnoringCase(e.type, type))
                continue;
            if (!fn(e, context))
                return;
        }
}
