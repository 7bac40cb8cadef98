#pragma once
// The byte-order marks a text editor may put before a deck's first line. The decks are plain text
// in the programs' code page whose first line stands in fixed columns, so a deck beginning with a
// mark is refused naming it instead of being read with its first fields shifted.

#include <string_view>

namespace model {

// The encoding whose byte-order mark begins `firstLine` ("UTF-8", "UTF-16"), or nullptr.
inline const char *ByteOrderMarkEncoding(std::string_view firstLine) {
    struct Mark {
        std::string_view bytes;
        const char *encoding;
    };
    for (const Mark m :
         {Mark{"\xEF\xBB\xBF", "UTF-8"}, Mark{"\xFF\xFE", "UTF-16"}, Mark{"\xFE\xFF", "UTF-16"}})
        if (firstLine.substr(0, m.bytes.size()) == m.bytes)
            return m.encoding;
    return nullptr;
}

} // namespace model
