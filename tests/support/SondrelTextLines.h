#pragma once
// A text taken apart at its line feeds and put together again, for tests that damage a file line by
// line.

#include <string>
#include <vector>

namespace sondrel_test {

// The text's lines, without their line feeds (a last line without one included).
inline std::vector<std::string> LinesOf(const std::string &text) {
    std::vector<std::string> lines;
    std::size_t at = 0;
    while (at < text.size()) {
        std::size_t nl = text.find('\n', at);
        if (nl == std::string::npos)
            nl = text.size();
        lines.push_back(text.substr(at, nl - at));
        at = nl + 1;
    }
    return lines;
}

// The lines joined, each ended by a line feed.
inline std::string JoinedLines(const std::vector<std::string> &lines) {
    std::string text;
    for (const std::string &line : lines)
        text += line + "\n";
    return text;
}

} // namespace sondrel_test
