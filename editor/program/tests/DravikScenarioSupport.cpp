/*
 * Looks into and edits a case's XML form as plain text, without a parser: tags are found by their
 * spelling, nesting is counted, and pieces are handed on as string copies. Section, Children and
 * Named narrow a form down to one piece, from which Item and Values read attribute values. The
 * With... functions and Rounded level out differences before a comparison, and Replaced makes the
 * edits. The test at the end runs in a child process that SuiteCopy::ReadCase starts, and it
 * produces the XML all the others work on.
 */
#include "DravikScenarioSupport.h"

#include "Dravik_Case.h"
#include "Dravik_Case_IO.h"
#include "KV_FileName.h"
#include "SondrelProgramText.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <sstream>

namespace dravik_scenario {

namespace {

// An attribute value of the XML form as the system's text: its character references (the Unicode
// code point, as the writer gives every character outside ASCII and the apostrophe) and the
// predefined entities resolved, UTF-8 for what lies outside ASCII.
std::string AttributeText(const std::string &value) {
    static const struct {
        const char *Entity;
        char Character;
    } entities[] = {{"&amp;", '&'}, {"&lt;", '<'}, {"&gt;", '>'}, {"&quot;", '"'}, {"&apos;", '\''}};
    std::string text;
    // One pass from left to right, and resolved text is not looked at again: "&amp;lt;" gives
    // "&lt;", not "<".
    for (size_t at = 0; at < value.size();) {
        const size_t end = value.find(';', at);
        if (value[at] == '&' && value.compare(at, 2, "&#") == 0 && end != std::string::npos) {
            const bool hex = value[at + 2] == 'x';
            // strtoul stops at the semicolon by itself. "&#176;" is read from the third character
            // in base 10 and "&#xB0;" from the fourth in base 16; both give 176.
            W32SI_AppendUtf8(
                text, uint32_t(std::strtoul(value.c_str() + at + (hex ? 3 : 2), nullptr, hex ? 16 : 10)));
            at = end + 1;
            continue;
        }
        bool named = false;
        for (const auto &e : entities)
            if (value.compare(at, std::strlen(e.Entity), e.Entity) == 0) {
                text += e.Character;
                at += std::strlen(e.Entity);
                named = true;
                break;
            }
        // An ampersand that starts no known entity is kept as it stands, and the scan moves on by
        // one character.
        if (!named)
            text += value[at++];
    }
    return text;
}

bool IsContainerTag(const std::string &xml, size_t at) {
    // Only the start of the tag is compared, so the position must be that of its "<". A closing
    // tag does not match, because its second character is a slash.
    return xml.compare(at, 7, "<folder") == 0 || xml.compare(at, 9, "<sequence") == 0;
}

// The end of the element that opens at the position (just after its closing tag).
size_t ElementEnd(const std::string &xml, size_t open) {
    // The first ">" is taken as the end of a tag, so attribute values have to hold that character
    // as an entity.
    size_t close = xml.find('>', open);
    if (close == std::string::npos)
        return xml.size();
    if (xml[close - 1] == '/')
        return close + 1;
    // Folders and sequences share one counter, which relies on well-formed nesting. For a folder
    // holding one sequence it goes 1, 2, 1, 0, and the end is just after the tag that brings it to
    // 0. Self-closed containers have no closing tag and must not be counted.
    int depth = 1;
    for (size_t at = xml.find('<', close); at != std::string::npos; at = xml.find('<', at + 1)) {
        const size_t end = xml.find('>', at);
        if (end == std::string::npos)
            break;
        if (xml.compare(at, 8, "</folder") == 0 || xml.compare(at, 10, "</sequence") == 0) {
            if (--depth == 0)
                return end + 1;
        } else if (IsContainerTag(xml, at) && xml[end - 1] != '/') {
            ++depth;
        }
    }
    // A piece that is never closed runs to the end of the text.
    return xml.size();
}

} // namespace

std::string Section(const std::string &xml, const std::string &name) {
    for (const char *tag : {"<folder name='", "<sequence name='"}) {
        // The closing apostrophe keeps "Elevation" from matching "ElevationDataSources". The whole
        // text is searched for a folder first, so a folder of the name is taken even where a
        // sequence of that name stands earlier.
        const size_t at = xml.find(tag + name + "'");
        if (at != std::string::npos)
            return xml.substr(at, ElementEnd(xml, at) - at);
    }
    return std::string();
}

std::vector<std::string> Children(const std::string &section) {
    std::vector<std::string> children;
    const size_t first = section.find('>');
    if (first == std::string::npos)
        return children;
    for (size_t at = section.find('<', first); at != std::string::npos; at = section.find('<', at)) {
        // Each child is skipped whole, so the first closing tag met here is the section's own.
        if (section[at + 1] == '/')
            break;
        const size_t end = ElementEnd(section, at);
        // Items and sequences between the folders are stepped over but not returned.
        if (section.compare(at, 7, "<folder") == 0)
            children.push_back(section.substr(at, end - at));
        at = end;
    }
    return children;
}

std::string Named(const std::vector<std::string> &folders, const std::string &name) {
    for (const std::string &folder : folders) {
        // The folder's own items, without those of the folders and sequences it holds.
        std::string own = folder;
        const size_t first = own.find('>');
        // The search starts behind the folder's own opening tag; otherwise the folder itself would
        // be the first container erased.
        size_t at = own.find('<', first);
        while (at != std::string::npos) {
            if (IsContainerTag(own, at)) {
                own.erase(at, ElementEnd(own, at) - at);
                // The erased text has closed up, so the next tag may now be at this same position.
                at = own.find('<', at);
            } else {
                at = own.find('<', at + 1);
            }
        }
        // Without the erasing, a "Name" item in a nested folder that comes before the folder's own
        // would be compared instead.
        if (Item(own, "Name") == name)
            return folder;
    }
    return std::string();
}

std::string Item(const std::string &xml, const std::string &key) {
    const std::string marker = "name='" + key + "' value='";
    const size_t at = xml.find(marker);
    if (at == std::string::npos)
        return "(none)";
    const size_t value = at + marker.size();
    // The value is cut at the raw apostrophe before its references are resolved, so an apostrophe
    // written as a reference does not end it early.
    return AttributeText(xml.substr(value, xml.find('\'', value) - value));
}

std::vector<std::string> Values(const std::string &section) {
    std::vector<std::string> values;
    const std::string marker = " value='";
    // Items at any depth below the section are collected too, in the order of the text.
    for (size_t at = section.find(marker); at != std::string::npos; at = section.find(marker, at)) {
        at += marker.size();
        values.push_back(AttributeText(section.substr(at, section.find('\'', at) - at)));
    }
    return values;
}

std::string Rounded(const std::string &value) {
    char text[32];
    // "0.30480000000000002" becomes "0.3048" and "1234567" becomes "1.23457e+06". Text that is no
    // number gives "0", as strtod then returns zero.
    std::snprintf(text, sizeof text, "%.6g", std::strtod(value.c_str(), nullptr));
    return text;
}

std::string WithoutSessionState(const std::string &xml) {
    std::string text = xml;
    for (const char *name : {"ViewState", "HistoryEvents", "Messages"}) {
        const std::string section = Section(text, name);
        if (!section.empty())
            text.erase(text.find(section), section.size());
    }
    return text;
}

std::string WithoutIds(const std::string &xml) {
    // An identifier: eight groups of four lowercase hexadecimal digits joined by hyphens.
    constexpr size_t length = 8 * 4 + 7;
    auto isId = [&](size_t at) {
        if (at + length > xml.size())
            return false;
        for (size_t i = 0; i < length; ++i) {
            const char c = xml[at + i];
            // Counting from 0, the hyphens fall on places 4, 9, 14 and so on to 34, seven in the
            // 39 characters. Uppercase digits do not count as part of an identifier.
            if (i % 5 == 4 ? c != '-' : !((c >= '0' && c <= '9') || (c >= 'a' && c <= 'f')))
                return false;
        }
        return true;
    };
    std::string text;
    for (size_t at = 0; at < xml.size();) {
        if (isId(at)) {
            text += "(id)";
            at += length;
        } else {
            text += xml[at++];
        }
    }
    return text;
}

std::string Replaced(std::string text, const std::vector<std::pair<std::string, std::string>> &pieces) {
    for (const auto &[from, to] : pieces) {
        // Each piece is searched for in the text as the earlier pieces left it, so their order
        // matters. A missing piece is reported without ending the test, and the remaining ones are
        // still applied.
        const size_t at = text.find(from);
        EXPECT_NE(at, std::string::npos) << from;
        if (at != std::string::npos)
            text.replace(at, from.size(), to);
    }
    return text;
}

::testing::AssertionResult SameLines(const std::string &a, const std::string &b) {
    std::istringstream inA(a), inB(b);
    std::string lineA, lineB;
    for (int line = 1;; ++line) {
        const bool moreA = bool(std::getline(inA, lineA)), moreB = bool(std::getline(inB, lineB));
        if (!moreA && !moreB)
            return ::testing::AssertionSuccess();
        if (moreA != moreB || lineA != lineB)
            return ::testing::AssertionFailure()
                   << "line " << line << " differs:\n  " << (moreA ? lineA : "(end)") << "\n  "
                   << (moreB ? lineB : "(end)");
    }
}

void ExpectUndoToTheNewCaseAndRedoBack(const Script &build, int steps,
                                       const std::function<void(const std::string &)> &expectFields) {
    // Each run gets its own suite copy, so each begins as a first start, which the script for a
    // new case expects.
    SuiteCopy fresh;
    ASSERT_EQ(fresh.Run(Then(NewCase(), {"key Alt+L", "key Shift+Tab", "idle"})).status, 0);
    const std::string newCase = WithoutIds(WithoutSessionState(fresh.ReadCase(fresh.CaseFile())));
    // ReadCase answers a failed read with an empty string; without this check two failed reads
    // would compare as equal.
    ASSERT_FALSE(newCase.empty());

    SuiteCopy undone;
    const walktest::Outcome back = undone.Run(Then(Then(build, Times(steps, "key Ctrl+Z")), {"idle"}));
    ASSERT_EQ(back.status, 0) << back.errors;
    EXPECT_TRUE(SameLines(WithoutIds(WithoutSessionState(undone.ReadCase(undone.CaseFile()))), newCase));

    // Both keys a desktop user redoes with.
    for (const char *redo : {"key Ctrl+Shift+Z", "key Ctrl+Y"}) {
        SCOPED_TRACE(redo);
        SuiteCopy redone;
        const walktest::Outcome forward =
            redone.Run(Then(Then(Then(build, Times(steps, "key Ctrl+Z")), Times(steps, redo)), {"idle"}));
        ASSERT_EQ(forward.status, 0) << forward.errors;
        // The form is passed on with its identifiers and session state, so expectFields should
        // look at single values, not at the whole text.
        expectFields(redone.ReadCase(redone.CaseFile()));
    }
}

void KeepForALook(const fs::path &shot, const std::string &name) {
    fs::create_directories(fs::path(SONDREL_BINARY_DIR) / "demo");
    // Without overwrite_existing the copy would throw as soon as a picture of this name is there
    // from an earlier run.
    fs::copy_file(shot, fs::path(SONDREL_BINARY_DIR) / "demo" / name, fs::copy_options::overwrite_existing);
}

std::string InAFixedZone(const std::string &xml, int zone) {
    // The edit goes from the inside out: the UTM options are changed first, then put into the
    // token, and the token into the case. Each original piece is the search text for its
    // replacement, so it must still stand unchanged when its turn comes.
    const std::string token = Section(xml, "CoordinateSystem_Manual_InputToken");
    const std::string utm = Section(token, "Options_UTM");
    const std::string fixedUtm =
        Replaced(utm, {{"name='FalseNorthingMethod' value='" + Item(utm, "FalseNorthingMethod") + "'",
                        "name='FalseNorthingMethod' value='0'"},
                       {"name='Zone' value='" + Item(utm, "Zone") + "'",
                        "name='Zone' value='" + std::to_string(zone) + "'"},
                       {"name='ZoneFixed' value='false'", "name='ZoneFixed' value='true'"}});
    const std::string manual =
        Replaced(token, {{"name='CoordinateSystemCode' value='" + Item(token, "CoordinateSystemCode") + "'",
                          "name='CoordinateSystemCode' value='2'"},
                         {utm, fixedUtm}});
    return Replaced(xml,
                    {{token, manual},
                     {"name='CoordinateSystemMethod' value='" + Item(xml, "CoordinateSystemMethod") + "'",
                      "name='CoordinateSystemMethod' value='1'"}});
}

} // namespace dravik_scenario

// Run by the scenario tests from a copy of this program inside a suite copy: writes the case
// named in the environment, read through the case model, in its XML form.
TEST(ScenarioCaseReader, WritesTheCaseNamedInItsEnvironmentAsXML) {
    const char *file = std::getenv("DRAVIK_SCENARIO_READ_CASE");
    const char *output = std::getenv("DRAVIK_SCENARIO_READ_CASE_OUTPUT");
    // A plain run of the whole test program sets neither variable, and the test then counts as
    // skipped, not failed.
    if (!file || !output)
        GTEST_SKIP() << "run by the scenario tests on a case they name";
    Dravik_Case aCase;
    Dravik_LoadCase(KV_FileName(sondrel_test::ProgramText(file).c_str()), aCase);
    Dravik_SaveCase(KV_FileName(sondrel_test::ProgramText(output).c_str()), aCase, Dravik_CaseFileFormat_XML);
}
