#pragma once
// What the report tests share: the small fixture case made current, attribute look-ups in
// markup, time and date masking, and comparison with the committed expected texts in
// tests/data/report/ (a differing text is written beside the build's demo folder for review).

#include "Dravik_Case.h"
#include "Dravik_Chunk_Site.h"
#include "Dravik_RequiredChunks.h"

#include "KV_DateAndTime.h"
#include "KV_String.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

namespace dravik_report_test {

inline std::string Str(const KV_String &s) {
    return std::string(s.GetCharPtr(), size_t(s.GetLength()));
}

// The value of the first attribute of that name in the markup, or "(none)".
inline std::string Attribute(const std::string &markup, const std::string &name) {
    const std::string key = " " + name + "='";
    const size_t at = markup.find(key);
    if (at == std::string::npos)
        return "(none)";
    const size_t start = at + key.size();
    return markup.substr(start, markup.find('\'', start) - start);
}

// Every value of the attribute, in order.
inline std::vector<std::string> AttributeValues(const std::string &markup, const std::string &name) {
    std::vector<std::string> values;
    const std::string key = " " + name + "='";
    for (size_t at = markup.find(key); at != std::string::npos; at = markup.find(key, at + 1)) {
        const size_t start = at + key.size();
        values.push_back(markup.substr(start, markup.find('\'', start) - start));
    }
    return values;
}

inline void ReplaceAll(std::string &text, const std::string &what, const std::string &with) {
    if (what.empty())
        return;
    for (size_t at = text.find(what); at != std::string::npos; at = text.find(what, at + with.size()))
        text.replace(at, what.size(), with);
}

// The title page's time and date, as they read now, replaced by fixed words.
inline std::string MaskTimeAndDate(std::string text) {
    ReplaceAll(text, Str(KV_Time::GetCurrentLocalTime().Format("{12HourTime}")), "{TIME}");
    ReplaceAll(text, Str(KV_Date::GetCurrentLocalDate().Format("{FullDate}")), "{DATE}");
    // Centred text exports indent these lines by their length.
    for (const char *mark : {"{TIME}", "{DATE}"})
        for (size_t at = text.find(mark); at != std::string::npos; at = text.find(mark, at + 1)) {
            size_t start = at;
            while (start > 0 && text[start - 1] == ' ')
                --start;
            text.erase(start, at - start);
            at = start;
        }
    return text;
}

inline std::filesystem::path CommittedTextFolder() {
    return std::filesystem::path(SONDREL_SOURCE_DIR) / "editor/source/tests/data/report";
}

inline std::string ReadText(const std::filesystem::path &file) {
    std::ifstream in(file, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
}

inline void ExpectEqualsCommittedText(const std::string &actual, const std::string &name) {
    const std::string expected = ReadText(CommittedTextFolder() / name);
    if (actual == expected)
        return;
    const std::filesystem::path folder = std::filesystem::path(SONDREL_BINARY_DIR) / "demo/report";
    std::filesystem::create_directories(folder);
    std::ofstream(folder / (name + ".actual"), std::ios::binary) << actual;
    ADD_FAILURE() << name << " differs from the committed text; see " << (folder / (name + ".actual"));
}

// The current case: a site whose texts hold markup characters, notes of several lines with an
// empty line, a blank abstract, contact fields partly empty and a declination of -5.
inline void UseFixtureCase() {
    Dravik_Case fresh;
    Dravik_InsureRequiredChunksPresent(fresh);
    Dravik_GetCurrentCase()->Copy(fresh);
    Dravik_Chunk_Site *site = Dravik_GetSite(*Dravik_GetCurrentCase());
    site->SetCaseName("Range <7> & the \"Quiet\" Hills");
    site->SetCaseAbstract("    ");
    site->SetCasePurpose("Noise study for the range");
    site->SetCaseNotes("First line\nSecond line\n\nAfter an empty line");
    site->SetSiteName("Kellmoor Range");
    site->SetSiteNotes("");
    site->SetMagneticDeclination(-5.0);
    site->SetNoiseModels(Dravik_NoiseModelIdSet(Dravik_NoiseModelId_Tessam));
    site->SetContact_Name("Ann Analyst");
    site->SetContact_Organization("Range Office");
    site->SetContact_City("Kellmoor");
    site->SetContact_Email("ann@example.org");
}

} // namespace dravik_report_test
