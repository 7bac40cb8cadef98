#pragma once
// A table of short strings by their bytes, for readers that meet the same few texts again and
// again (the keys of a registry stream): a text the table holds already comes back as the table's
// string, sharing its characters, instead of as a new copy. The table is for one thread.

#include "KV_String.h"

#include <cstdint>
#include <string_view>
#include <unordered_map>

class KV_SharedStrings {
public:
    // Texts longer than this are not kept.
    static constexpr int32_t MaximumLength = 64;

    // The held string of these bytes, made and kept on first sight (n at most MaximumLength).
    const KV_String &Get(const char *bytes, int32_t n);

private:
    // Each view looks at the characters of the string it maps to, which the table keeps alive.
    std::unordered_map<std::string_view, KV_String> Strings;
};
