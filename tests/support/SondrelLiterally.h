// The expected output of a death test (EXPECT_EXIT matches a regular expression) written as the
// text it is: every character a regular expression reads otherwise is escaped. Header-only.
#pragma once

#include <string>

namespace sondrel_test {

// A regular expression that matches the text literally.
inline std::string Literally(const std::string &text) {
    std::string out;
    for (char c : text) {
        if (std::string(".^$|()[]{}*+?\\").find(c) != std::string::npos)
            out += '\\';
        out += c;
    }
    return out;
}

} // namespace sondrel_test
