#pragma once
// Text helpers the release steps share: conversions between the framework's strings and standard
// strings, lower-casing, and splitting a text into its lines.

#include "KV_String.h"

#include <string>
#include <vector>

namespace KVF_DevelopmentSupportText {

inline std::string Str(const KV_String &s) {
    return std::string(s.GetCharPtr(), size_t(s.GetLength()));
}

inline KV_String Kv(const std::string &s) {
    return KV_String(s.c_str(), int32_t(s.size()));
}

inline KV_String Lower(KV_String s) {
    s.ToLower();
    return s;
}

// Lines split at line feeds, a carriage return before the line feed dropped; a final line feed
// ends the last line rather than starting an empty one.
inline std::vector<std::string> SplitLines(const std::string &text) {
    std::vector<std::string> lines;
    size_t start = 0;
    while (start <= text.size()) {
        size_t end = text.find('\n', start);
        if (end == std::string::npos)
            end = text.size();
        std::string line = text.substr(start, end - start);
        if (!line.empty() && line.back() == '\r')
            line.pop_back();
        lines.push_back(line);
        if (end == text.size())
            break;
        start = end + 1;
    }
    if (!lines.empty() && lines.back().empty() && !text.empty() && text.back() == '\n')
        lines.pop_back();
    return lines;
}

} // namespace KVF_DevelopmentSupportText
