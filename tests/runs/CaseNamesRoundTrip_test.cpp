// Names of every character class through the whole chain of a run: the example case with its
// points of interest, their descriptions and its scenarios named with quotes, braces, backslashes,
// markup letters, percent, dollar and semicolon, blanks around them, the code page's letters
// beyond ASCII, small letters and names longer than the models' fields. Each name is read back
// from every point report the run writes (the airfield model's, the route model's and the
// combined one) at the column its format gives, or the case is refused at the check naming it;
// in the combined report each point is listed once, its total is the energy sum of the models'
// totals and each ranked list's last running sum is its summary level.

#include "RunCaseProgram.h"

#include "Dravik_Case.h"
#include "Dravik_Case_IO.h"
#include "Dravik_Chunk.h"
#include "Dravik_ChunkType.h"
#include "Dravik_Chunk_PointOfInterest.h"

#include "KV_FileName.h"
#include "TESSAM_PoiRankedColumns.h"
#include "TESSAM_PoiSummaryColumns.h"

#include "SondrelProgramText.h"
#include "w32si_codepage.h"

#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <map>
#include <set>
#include <sstream>
#include <string>
#include <vector>

namespace {
namespace fs = std::filesystem;
using namespace run_test;

const char *const CaseBase = "Example Field";
const char *const Scenarios[] = {"Baseline", "Night"};
// The example's points of interest, in the order the case holds them, and its two descriptions.
const char *const PointNames[] = {"FARM", "RANCH", "SCHOOL"};
constexpr size_t IdWidth = 10;

std::string Trimmed(const std::string &text) {
    const size_t first = text.find_first_not_of(' ');
    if (first == std::string::npos)
        return "";
    return text.substr(first, text.find_last_not_of(' ') - first + 1);
}

// A code-page text as an XML attribute value, as the editor writes it: markup letters and every
// byte beyond ASCII as character references of their code points.
std::string Attribute(const std::string &text) {
    static const unsigned HighHalf[32] = {0x20AC, 0x81,   0x201A, 0x192,  0x201E, 0x2026, 0x2020, 0x2021,
                                          0x2C6,  0x2030, 0x160,  0x2039, 0x152,  0x8D,   0x17D,  0x8F,
                                          0x90,   0x2018, 0x2019, 0x201C, 0x201D, 0x2022, 0x2013, 0x2014,
                                          0x2DC,  0x2122, 0x161,  0x203A, 0x153,  0x9D,   0x17E,  0x178};
    std::string out;
    for (const char c : text) {
        const auto byte = static_cast<unsigned char>(c);
        if (byte >= 0x80 || c == '"' || c == '\'' || c == '&' || c == '<' || c == '>')
            out += "&#" + std::to_string(byte >= 0x80 && byte < 0xA0 ? HighHalf[byte - 0x80] : byte) + ";";
        else
            out += c;
    }
    return out;
}

// One point's rows of a point report, as its fixed columns give them.
struct ReportedPoint {
    std::string Id;
    std::string Flight, Static, Total; // the summary's printed levels
    std::string LastFlightSum, LastStaticSum;
    int FlightRows = 0, StaticRows = 0;
};

// The points of a point report by their identifiers, and how many rows of the summary each has.
struct Report {
    std::map<std::string, ReportedPoint> Points;
    std::map<std::string, int> SummaryRows;
    bool Read = false;
};

std::vector<std::string> Lines(const std::string &bytes) {
    std::vector<std::string> lines;
    std::istringstream in(bytes);
    for (std::string line; std::getline(in, line);) {
        if (!line.empty() && line.back() == '\r')
            line.pop_back();
        lines.push_back(line);
    }
    return lines;
}

std::string Columns(const std::string &line, size_t first, size_t last) {
    return line.size() < first ? std::string() : Trimmed(line.substr(first - 1, last - first + 1));
}

// The editor's point reports (the combined one and the route model's) and the airfield model's own,
// read by the report's declared columns.
Report ReadReport(const fs::path &file) {
    Report report;
    if (!fs::exists(file))
        return report;
    report.Read = true;
    const std::vector<std::string> lines = Lines(ReadFileBytes(file));
    enum { Before, Summary, Flights, Statics } part = Before;
    std::string metric;
    for (const std::string &line : lines) {
        if (line.find("SUMMARY OF") != std::string::npos)
            metric = Trimmed(line.substr(line.rfind(' ') + 1));
        if (line.rfind(" POINT-ID", 0) == 0) {
            part = Summary;
            continue;
        }
        if (line.find("RANKED FLIGHT EVENTS") != std::string::npos) {
            part = Flights;
            continue;
        }
        if (line.find("RANKED STATIC EVENTS") != std::string::npos) {
            part = Statics;
            continue;
        }
        if (part == Before || Trimmed(line).empty() || line.rfind(" POINT ID", 0) == 0 || line.size() < 150)
            continue;
        const TESSAM_PoiColumns &idField = TESSAM_PoiLocation.ID;
        const std::string id = Columns(line, idField.First, idField.Last);
        ReportedPoint &p = report.Points[id];
        p.Id = id;
        if (part == Summary) {
            ++report.SummaryRows[id];
            const TESSAM_PoiSummaryValueFields &fields = TESSAM_PoiSummaryFieldsOf(metric);
            p.Flight = Columns(line, fields.Flight.First, fields.Flight.Last);
            p.Static = Columns(line, fields.Static.First, fields.Static.Last);
            p.Total = Columns(line, fields.Total.First, fields.Total.Last);
        } else if (part == Flights) {
            ++p.FlightRows;
            const TESSAM_PoiColumns sum =
                TESSAM_PoiFlightValueFields(TESSAM_PoiRankedLayoutOf(metric)).Cumulative.Write;
            p.LastFlightSum = Columns(line, sum.First, sum.Last);
        } else {
            ++p.StaticRows;
            const TESSAM_PoiColumns sum =
                TESSAM_PoiStaticValueFields(TESSAM_PoiRankedLayoutOf(metric)).Cumulative.Write;
            p.LastStaticSum = Columns(line, sum.First, sum.Last);
        }
    }
    return report;
}

double Energy(const std::string &level) {
    const double dB = level.empty() ? 0.0 : std::stod(level);
    return dB == 0.0 ? 0.0 : std::pow(10.0, dB / 10);
}

// The identifier a report gives a point the case names `typed`: the name without the blanks around
// it, cut to the report's column; the route model's upper-cases the letters a to z.
std::string ReportForm(const std::string &typed, bool upperCased) {
    std::string id = Trimmed(Trimmed(typed).substr(0, IdWidth));
    if (upperCased)
        for (char &c : id)
            if (c >= 'a' && c <= 'z')
                c = static_cast<char>(c - 'a' + 'A');
    return id;
}

// One run of the example with its points, descriptions and scenarios named from one class.
struct NamedRun {
    const char *What;
    std::vector<std::string> Points;      // the three points' names, as typed
    std::vector<std::string> ShortPoints; // the names the run gives them, where the case shortens them
    std::string Description;              // of the first point
    std::string Scenario;                 // the first scenario's name
    const char *Refusal = nullptr;        // the check's message when the case cannot run
};

void PrintTo(const NamedRun &run, std::ostream *out) {
    *out << run.What;
}

class CaseNamesRoundTrip : public ::testing::TestWithParam<NamedRun> {
protected:
    void SetUp() override {
        for (const char *model : {"orvat", "kaldo"})
            fs::copy(fs::path(SONDREL_SUITE_DIR) / model, Tree.Root() / model, fs::copy_options::recursive);
        fs::create_directories(Folder);
    }
    Outcome Run(const NamedRun &run) {
        std::string text = ReadFileBytes(fs::path(SONDREL_SOURCE_DIR) / "examples/case/Example Field.dravik");
        for (size_t i = 0; i < run.Points.size(); ++i)
            text = Replaced(text, "<text name='Name' value='" + std::string(PointNames[i]) + "'/>",
                            "<text name='Name' value='" + Attribute(run.Points[i]) + "'/>");
        text = Replaced(text, "<text name='LongName' value='Farm house'/>",
                        "<text name='LongName' value='" + Attribute(run.Description) + "'/>");
        text = Replaced(text, "<text name='Name' value='Baseline'/>",
                        "<text name='Name' value='" + Attribute(run.Scenario) + "'/>");
        WriteFileBytes(CaseFile, text);
        return StartAndWait({RUNCASE_PROGRAM, "--suite", Tree.Root().string(), CaseFile.string()}, Folder);
    }
    Report ReportOf(const std::string &scenario, const std::string &tail) const {
        return ReadReport(Folder / (std::string(CaseBase) + " - " + scenario + tail));
    }
    SuiteTreeScope Tree;
    const fs::path Folder = Tree.Root() / "work";
    const fs::path CaseFile = Folder / "Example Field.dravik";
};

TEST_P(CaseNamesRoundTrip, EachNameIsReadBackFromEveryPointReportOrRefusedAtTheCheck) {
    const NamedRun &run = GetParam();
    const Outcome outcome = Run(run);
    if (run.Refusal) {
        EXPECT_EQ(outcome.ExitCode, 1);
        EXPECT_NE(OneLine(outcome.Output).find(run.Refusal), std::string::npos) << outcome.Output;
        EXPECT_NE(OneLine(outcome.Output).find("Go to point of interest " + run.Points[0]),
                  std::string::npos);
        EXPECT_FALSE(fs::exists(Folder / (std::string(CaseBase) + " - Night - Tessam.ops")));
        return;
    }
    ASSERT_EQ(outcome.ExitCode, 0) << outcome.Output << outcome.Errors;
    // The scenario's name, as typed, among the run's messages (which are wrapped into lines).
    EXPECT_NE(OneLine(outcome.Output)
                  .find("Run " + OneLine(W32SI_CodePageToUtf8(Trimmed(run.Scenario))) + " Scenario"),
              std::string::npos)
        << outcome.Output;
    for (const char *scenario : Scenarios) {
        SCOPED_TRACE(scenario);
        const Report tessam = ReportOf(scenario, " - Tessam.poi");
        const Report rivvel = ReportOf(scenario, " - Rivvel.poi");
        const Report combined = ReportOf(scenario, ".poi");
        ASSERT_TRUE(tessam.Read && rivvel.Read && combined.Read);
        for (size_t i = 0; i < run.Points.size(); ++i) {
            const std::string &name = run.ShortPoints.empty() ? run.Points[i] : run.ShortPoints[i];
            SCOPED_TRACE(name);
            const std::string typed = ReportForm(name, false);
            ASSERT_EQ(tessam.SummaryRows.count(typed), 1u);
            ASSERT_EQ(rivvel.SummaryRows.count(ReportForm(name, true)), 1u);
            ASSERT_EQ(combined.SummaryRows.count(typed), 1u);
            EXPECT_EQ(combined.SummaryRows.at(typed), 1);
            const ReportedPoint &t = tessam.Points.at(typed);
            const ReportedPoint &r = rivvel.Points.at(ReportForm(name, true));
            const ReportedPoint &c = combined.Points.at(typed);
            // The total: the models' totals summed, to the report's 0.1 dB.
            const double sum = 10 * std::log10(Energy(t.Total) + Energy(r.Total));
            EXPECT_NEAR(std::stod(c.Total), sum, 0.05) << t.Total << " + " << r.Total;
            // Each list ends at its summary (the report lists at most 20 events of a point).
            if (c.FlightRows > 0 && c.FlightRows < 20) {
                EXPECT_EQ(c.LastFlightSum, c.Flight);
            }
            if (c.StaticRows > 0 && c.StaticRows < 20) {
                EXPECT_EQ(c.LastStaticSum, c.Static);
            }
            if (t.StaticRows > 0 && t.StaticRows < 20) {
                EXPECT_EQ(t.LastStaticSum, t.Static);
            }
        }
    }
}

const NamedRun Runs[] = {
    {"quotes, braces, a backslash, markup letters",
     {"it's{1}", "a\\b&<c>", "%$;x"},
     {},
     "\"Farm\" {house} <&> 100%",
     "Base\\line {1} & 'two'"},
    {"blanks around the names", {"  lead", "trail  ", " both "}, {}, "  described  ", " Baseline "},
    {"the code page's letters beyond ASCII",
     {"<l>%$;\xE9\xDF\xF8\x80", "\xC9t\xE9",
      "Stra\xDF"
      "e"},
     {},
     "\xC9t\xE9 \xE0 la ferme \x80",
     "N\xE9ight \xDF\xF8\x80"},
    {"small letters", {"Farm", "Ranch", "School"}, {}, "farm house", "baseline"},
    {"names longer than the models' fields",
     {std::string(64, 'F') + "arm", std::string(64, 'F') + "arn", std::string(70, 'S')},
     {"FFFFFFFF~1", "FFFFFFFF~2", "SSSSSSSS~1"},
     std::string(36, 'd'),
     std::string(80, 'B')},
    {"a double quote, which the route model's input cannot hold",
     {"Q\"1", "RANCH", "SCHOOL"},
     {},
     "x",
     "y",
     "holds the character '\"' (a double quote), which the Rivvel input file cannot hold in a name."},
};

INSTANTIATE_TEST_SUITE_P(ExampleCase, CaseNamesRoundTrip, ::testing::ValuesIn(Runs),
                         [](const ::testing::TestParamInfo<NamedRun> &param) {
                             return "Run" + std::to_string(param.index);
                         });

// Every object of every type the case registers, named from each class: the whole case is
// renamed by walking the chunk types, so a type added later is swept too. Each run ends without an
// error, its points of interest each listed once in the combined report under their names, or
// (for a name the route model's input cannot hold) is refused at the check naming the character.
TEST(CaseNamesRoundTripEveryObject, EachTypesObjectsNamedFromEachClassRunOrAreRefusedAtTheCheck) {
    const struct {
        const char *What;
        std::string Stem;
        const char *Refusal;
    } classes[] = {
        {"quotes, braces, a backslash", "it's{a\\b}", nullptr},
        {"markup letters, percent, dollar, semicolon", "&<x>%$;", nullptr},
        {"blanks around", "  lead ", nullptr},
        {"letters beyond ASCII", "\xE9\xDF\xF8\x80", nullptr},
        {"small letters", "farm", nullptr},
        // Groups keep names of at most 15 letters: the check names each longer one.
        {"64 letters and more", std::string(66, 'n'), "The following groups have names that are too long."},
        {"a double quote", "q\"", "holds the character '\"' (a double quote)"},
    };
    Dravik_Case example;
    Dravik_LoadCase(
        KV_FileName(sondrel_test::ProgramText(
                        (fs::path(SONDREL_SOURCE_DIR) / "examples/case/Example Field.dravik").string())
                        .c_str()),
        example);
    for (const auto &c : classes) {
        SCOPED_TRACE(c.What);
        SuiteTreeScope tree;
        for (const char *model : {"orvat", "kaldo"})
            fs::copy(fs::path(SONDREL_SUITE_DIR) / model, tree.Root() / model, fs::copy_options::recursive);
        const fs::path folder = tree.Root() / "work";
        fs::create_directories(folder);
        Dravik_Case named;
        named.Copy(example);
        std::vector<std::string> points;
        for (auto type = Dravik_ChunkType::GetRegisteredTypes_User_MultipleInstance(); type.IsValid();
             type.Increment()) {
            int index = 0;
            for (auto it = named.GetChunksByTypeId(type.Value()->GetId()); it.IsValid(); it.Increment()) {
                // The class's letters first, so that a name cut to a model's field keeps them.
                const std::string name = c.Stem + std::to_string(++index);
                it.Value().Chunk->SetInstanceName(name.c_str());
                if (type.Value()->GetId() == Dravik_GetPointOfInterestChunkTypeId())
                    points.push_back(name);
            }
        }
        ASSERT_EQ(points.size(), 3u);
        const fs::path caseFile = folder / "Named.dravik";
        Dravik_SaveCase(KV_FileName(sondrel_test::ProgramText(caseFile.string()).c_str()), named,
                        Dravik_CaseFileFormat_XML);
        const Outcome outcome =
            StartAndWait({RUNCASE_PROGRAM, "--suite", tree.Root().string(), caseFile.string()}, folder);
        if (c.Refusal) {
            EXPECT_EQ(outcome.ExitCode, 1);
            EXPECT_NE(OneLine(outcome.Output).find(c.Refusal), std::string::npos) << outcome.Output;
            EXPECT_NE(outcome.Output.find("Go to "), std::string::npos) << "the object is named";
            EXPECT_FALSE(fs::exists(folder / "Named - Baseline - Tessam.ops")) << "no model ran";
            continue;
        }
        ASSERT_EQ(outcome.ExitCode, 0) << outcome.Output << outcome.Errors;
        EXPECT_NE(outcome.Output.find("No errors occurred while running this case"), std::string::npos);
        std::set<std::string> reports;
        for (const fs::directory_entry &entry : fs::directory_iterator(folder)) {
            const std::string file = entry.path().filename().string();
            if (file.size() > 4 && file.compare(file.size() - 4, 4, ".poi") == 0 &&
                file.find(" - Tessam.poi") == std::string::npos &&
                file.find(" - Rivvel.poi") == std::string::npos)
                reports.insert(file);
        }
        EXPECT_EQ(reports.size(), 2u) << "one combined report per scenario";
        for (const std::string &file : reports) {
            SCOPED_TRACE(file);
            const Report combined = ReadReport(folder / file);
            EXPECT_EQ(combined.SummaryRows.size(), 3u);
            for (const std::string &point : points) {
                // Names longer than the airfield model's field take their short forms, which the
                // run names among its warnings.
                const std::string id = point.size() > IdWidth ? "" : ReportForm(point, false);
                if (!id.empty()) {
                    EXPECT_EQ(combined.SummaryRows.count(id), 1u) << id;
                }
            }
        }
    }
}

// A point named in small letters has the same levels as its upper-case twin: both models are in
// its total.
TEST(CaseNamesRoundTripTwins, APointNamedInSmallLettersHasTheTotalOfItsUpperCaseTwin) {
    std::map<std::string, std::string> totals[2];
    for (int lower = 0; lower < 2; ++lower) {
        SuiteTreeScope tree;
        for (const char *model : {"orvat", "kaldo"})
            fs::copy(fs::path(SONDREL_SUITE_DIR) / model, tree.Root() / model, fs::copy_options::recursive);
        const fs::path folder = tree.Root() / "work";
        fs::create_directories(folder);
        std::string text = ReadFileBytes(fs::path(SONDREL_SOURCE_DIR) / "examples/case/Example Field.dravik");
        if (lower)
            text = Replaced(text, "<text name='Name' value='FARM'/>", "<text name='Name' value='Farm'/>");
        WriteFileBytes(folder / "Example Field.dravik", text);
        const Outcome outcome = StartAndWait(
            {RUNCASE_PROGRAM, "--suite", tree.Root().string(), (folder / "Example Field.dravik").string()},
            folder);
        ASSERT_EQ(outcome.ExitCode, 0) << outcome.Output << outcome.Errors;
        for (const char *scenario : Scenarios) {
            const Report combined = ReadReport(folder / (std::string(CaseBase) + " - " + scenario + ".poi"));
            const auto point = combined.Points.find(lower ? "Farm" : "FARM");
            ASSERT_NE(point, combined.Points.end()) << scenario;
            EXPECT_EQ(combined.SummaryRows.size(), 3u) << scenario;
            totals[lower][scenario] = point->second.Total;
        }
    }
    EXPECT_EQ(totals[1], totals[0]);
}

} // namespace
