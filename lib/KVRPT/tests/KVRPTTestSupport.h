#pragma once
// Helpers for the report stylesheet's tests: reading report documents (against the report DTD or
// without one), formatting them with a set of options, option sets by name, and checks of the
// output with the document engine's DTD through our reader and, when present, xmllint.

#include "KVRPT_FormattingStylesheet.h"
#include "KVRPT_GetReportDTD.h"
#include "KVXML_Reader.h"
#include "KV_String.h"

#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

namespace kvrpt_test {

// The folder of the committed fixtures.
inline const std::filesystem::path DataFolder = SONDREL_TEST_DATA_DIR;

inline std::string ReadFile(const std::filesystem::path &path) {
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

inline std::string Str(const KV_String &s) {
    return std::string(s.GetCharPtr(), size_t(s.GetLength()));
}

inline KV_String Kv(const std::string &s) {
    return KV_String(s.c_str(), int32_t(s.size()));
}

// Without the DTD, so that documents the vocabulary would reject can be formatted too.
inline KVXML_Tree ReadReport(const std::string &text) {
    KVXML_Reader reader(Kv(text), KV_String());
    return reader.Read();
}

inline KVXML_Tree ReadValidReport(const std::string &text) {
    KVXML_Reader reader(Kv(text), KV_String());
    reader.SetDTD(KVRPT_GetReportDTD());
    return reader.Read();
}

// The options the help display formats with: every switch on, table headings, odd-page breaks.
inline KVRPT_FormattingStylesheetOptions HelpOptions() {
    return KVRPT_GetHelpFormattingOptions();
}

inline std::string Format(const KVXML_Tree &tree, const KVRPT_FormattingStylesheetOptions &options = {}) {
    return Str(KVRPT_GetFormattingStylesheet(options).Apply(tree));
}

inline std::string Format(const std::string &report, const KVRPT_FormattingStylesheetOptions &options = {}) {
    return Format(ReadReport(report), options);
}

// The output between the body's opening block group and its end, for documents formatted with
// every option off.
std::string Body(const std::string &formatted);

// Reads formatted output with the document engine's DTD; answers the parser's error, or empty.
std::string FormattedDocumentError(const std::string &formatted);

} // namespace kvrpt_test
