#include "KV_SharedStrings.h"

const KV_String &KV_SharedStrings::Get(const char *bytes, int32_t n) {
    const auto found = Strings.find(std::string_view(bytes, size_t(n)));
    if (found != Strings.end())
        return found->second;
    KV_String text(bytes, n);
    const std::string_view view(text.GetCharPtr(), size_t(n));
    return Strings.emplace(view, std::move(text)).first->second;
}
