// The programs hold their text, file names included, in their 8-bit code page; the system's
// names (TMPDIR, std::filesystem, the build's folders, the command line) are UTF-8. A program
// converts at its own boundary with the system. A test that calls a program's functions directly
// stands at that boundary: it hands a name over through ProgramText and takes one back through
// SystemText, so that a checkout or a temporary folder outside ASCII names the same file on both
// sides. Header-only, like the other helpers beside it.
#pragma once

#include "w32si_codepage.h"

#include <filesystem>
#include <stdexcept>
#include <string>
#include <string_view>

namespace sondrel_test {

// A name or text of the system in the programs' code page. Throws when the code page cannot hold
// it: a test's folder must be one the programs can name.
inline std::string ProgramText(std::string_view utf8) {
    std::string text;
    W32SI_TextProblem problem;
    if (!W32SI_Utf8ToCodePage(utf8, &text, &problem))
        throw std::runtime_error("the programs cannot name \"" +
                                 W32SI_CodePageToUtf8(W32SI_Utf8ForMessage(utf8)) +
                                 "\": " + W32SI_DescribeTextProblem(problem));
    return text;
}
// A path of the system (std::filesystem's) as the programs name it.
inline std::string ProgramPath(const std::filesystem::path &path) {
    return ProgramText(path.string());
}

// A program's name or text as the system's, for std::filesystem, the streams and messages.
inline std::string SystemText(std::string_view codePage) {
    return W32SI_CodePageToUtf8(codePage);
}
inline std::filesystem::path SystemPath(std::string_view codePage) {
    return std::filesystem::path(SystemText(codePage));
}

// A program's text as the programs' XML writer puts it into an attribute value: each of
// & < > ' " and each control character as the reference of its code point ("&#38;", "&#10;"), and
// each letter beyond ASCII as the reference of its Unicode code point ("&#228;").
inline std::string InXmlAttribute(std::string_view programText) {
    std::string xml;
    for (const char c : programText) {
        const unsigned char byte = static_cast<unsigned char>(c);
        const bool markup = c == '&' || c == '<' || c == '>' || c == '\'' || c == '"';
        if (markup || byte < 0x20 || byte == 0x7F || byte >= 0x80)
            xml += "&#" + std::to_string(W32SI_Cp1252ToUnicode(byte)) + ";";
        else
            xml += c;
    }
    return xml;
}

} // namespace sondrel_test
