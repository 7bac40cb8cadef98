// A model or preprocessor that refuses its input says why on its console (standard output), ends
// with status 1 and may leave no file: the example case's run through the batch driver, with each
// program of the airfield and route chain in turn stood in by one that refuses so, quotes the
// program's own words in the run's messages, in the suite's names. The run said only that the
// program ended with a status, or that it left no log or listing.

#include "DravikRunTestSupport.h"
#include "ExampleCaseCopy.h"
#include "RunCaseProgram.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <filesystem>
#include <fstream>
#include <map>
#include <set>
#include <sstream>
#include <string>
#include <vector>

namespace {
namespace fs = std::filesystem;
using namespace run_test;

// The refusal's words, naming a weapon source the way the gunnery models name theirs.
std::string Refusal(const std::string &program) {
    return "Line 15 of Sources\\EXCANNS.SRC is not what " + program + " reads";
}
std::string InSuiteNames(const std::string &program) {
    return "Line 15 of sources/EXCANNS.SRC is not what " + program + " reads";
}

void StandIn(const fs::path &program) {
    fs::remove(program);
    const std::string name = program.filename().string();
    WriteFileBytes(program,
                   "#!/bin/sh\necho 'Reading the input ...'\necho '" + Refusal(name) + "'\nexit 1\n");
    fs::permissions(program, fs::perms::owner_all);
}
} // namespace

TEST(ModelRefusals, EachProgramsOwnReasonReachesTheRunsMessages) {
    const struct {
        const char *Folder, *Program;
    } programs[] = {{"tessam", "Zephal10"},
                    {"tessam", "Zephal11"},
                    {"tessam", "tessam"},
                    {"rivvel", "Zephal10R"},
                    {"rivvel", "rivvel"}};
    for (const auto &p : programs) {
        SCOPED_TRACE(p.Program);
        const ExampleCaseCopy example;
        StandIn(example.Tree.Root() / p.Folder / p.Program);
        const Outcome outcome = example.Run({});
        EXPECT_EQ(outcome.ExitCode, 1);
        const std::string errors = OneLine(outcome.Errors);
        EXPECT_NE(errors.find(InSuiteNames(p.Program)), std::string::npos) << outcome.Errors;
        EXPECT_EQ(errors.find("Sources\\"), std::string::npos) << outcome.Errors;
        EXPECT_EQ(errors.find("canceled by user"), std::string::npos) << outcome.Errors;
    }
}

// Every message with which a model or a preprocessor ends a run is a row of the committed inventory
// tests/runs/data/model_refusals.txt: the check of the case that refuses the same case first (a
// check function of the editor, or a test showing it), or why no case the editor writes reaches it
// (only a hand-edited deck, the suite's own data, the system, the model's own arithmetic). The
// error exits are found in the models' sources by the callees below, so a refusal added later
// without its row fails here, as does a row whose refusal is gone.
namespace {
// The calls with which each folder's programs end a run.
const struct {
    const char *Folder;
    std::vector<const char *> Callees;
} ErrorExits[] = {
    {"preprocessors", {"ErrorLine", "readFailure", "fail", "throw Zephal10R_MissingAircraft"}},
    {"airfield", {"ERRMSG", "computeError", "fail"}},
    {"route",
     {"Fail", "FailWithoutTitle", "FailNamingTheDeck", "StopRun", "ReadFailure", "BandError",
      "RefuseGridWithoutLevels", "CommandLineError"}},
    {"gunnery", {"throw RunStop"}},
};

// The kinds of row, and what a row of each names.
const std::set<std::string> RowKinds = {
    "check",    // the editor's check function that refuses the case first
    "test",     // a test (Suite.Name) that shows the case refused first
    "deck",     // only a hand-edited deck: the editor's writer never writes it
    "data",     // the suite's shipped data or a database the user installed, not the case
    "system",   // the file system or the install, said by the run as it stands
    "internal", // the model's own arithmetic or bookkeeping, which no input reaches
    "wrapper",  // a helper whose callers' rows name their messages
    "open",     // a case may reach it and no check refuses it first yet: what the row says is to be done
};

bool IsWordChar(char c) {
    return std::isalnum(static_cast<unsigned char>(c)) || c == '_';
}

// The statement from `at` to its ';' (or its opening '{' for a definition), parentheses counted.
std::string StatementAt(const std::string &text, size_t at) {
    int depth = 0;
    bool quoted = false;
    size_t i = at;
    for (; i < text.size(); ++i) {
        const char c = text[i];
        if (quoted) {
            if (c == '\\')
                ++i;
            else if (c == '"')
                quoted = false;
            continue;
        }
        if (c == '"')
            quoted = true;
        else if (c == '(' || c == '[')
            ++depth;
        else if (c == ')' || c == ']')
            --depth;
        else if ((c == ';' || c == '{') && depth <= 0)
            break;
    }
    return text.substr(at, i - at);
}

// A call's key: its string literals, adjacent ones joined and others apart by "~", blanks squeezed;
// the call's text itself when it holds none.
std::string KeyOf(const std::string &statement) {
    std::string key, plain;
    bool quoted = false, gap = false, any = false;
    for (size_t i = 0; i < statement.size(); ++i) {
        const char c = statement[i];
        if (quoted) {
            if (c == '\\' && i + 1 < statement.size()) {
                key += statement.substr(i, 2);
                ++i;
            } else if (c == '"') {
                quoted = false;
            } else {
                key += c;
            }
            continue;
        }
        if (c == '"') {
            if (gap && any)
                key += '~';
            quoted = true;
            any = true;
            gap = false;
        } else if (!std::isspace(static_cast<unsigned char>(c))) {
            gap = true;
        }
    }
    const std::string &from = any ? key : statement;
    for (const char c : from) {
        const char d = (c == '\n' || c == '\t') ? ' ' : c;
        if (d == ' ' && (plain.empty() || plain.back() == ' '))
            continue;
        plain += d;
    }
    if (plain.size() > 90)
        plain.resize(90);
    while (!plain.empty() && plain.back() == ' ')
        plain.pop_back();
    return plain;
}

struct Site {
    std::string File, Key;
    bool operator<(const Site &o) const { return std::tie(File, Key) < std::tie(o.File, o.Key); }
};

// Every error exit of the models' sources, by file and key.
std::set<Site> ErrorExitSites() {
    std::set<Site> sites;
    const fs::path models = fs::path(SONDREL_SOURCE_DIR) / "models";
    for (const auto &exits : ErrorExits)
        for (const auto &entry : fs::directory_iterator(models / exits.Folder)) {
            if (entry.path().extension() != ".cpp")
                continue;
            std::ifstream in(entry.path(), std::ios::binary);
            std::stringstream buffer;
            buffer << in.rdbuf();
            const std::string text = buffer.str();
            const std::string file = std::string(exits.Folder) + "/" + entry.path().filename().string();
            for (const std::string callee : exits.Callees) {
                const bool thrown = callee.rfind("throw ", 0) == 0;
                for (size_t at = text.find(callee); at != std::string::npos; at = text.find(callee, at + 1)) {
                    const size_t end = at + callee.size();
                    if ((at > 0 && IsWordChar(text[at - 1])) || (end < text.size() && IsWordChar(text[end])))
                        continue;
                    if (!thrown && (end >= text.size() || text[end] != '('))
                        continue;
                    const size_t lineStart = text.rfind('\n', at) + 1;
                    const std::string before = text.substr(lineStart, at - lineStart);
                    // A definition or declaration, not a call.
                    if (before.find("void ") != std::string::npos || before.find("//") != std::string::npos)
                        continue;
                    const std::string statement = StatementAt(text, at);
                    // The airfield model's warnings do not end its run.
                    if (callee == "ERRMSG" && statement.find("kWarning") != std::string::npos)
                        continue;
                    sites.insert({file, KeyOf(statement)});
                }
            }
        }
    return sites;
}

struct Row {
    std::string Kind, Reason;
    int Line = 0;
};

// The committed rows by file and key: "<file> | <key> | <kind> | <reason>", '#' starting a comment.
std::map<Site, Row> InventoryRows(std::vector<std::string> &problems) {
    std::map<Site, Row> rows;
    std::ifstream in(fs::path(SONDREL_SOURCE_DIR) / "tests/runs/data/model_refusals.txt");
    std::string line;
    int number = 0;
    const auto trimmed = [](std::string t) {
        while (!t.empty() && t.back() == ' ')
            t.pop_back();
        while (!t.empty() && t.front() == ' ')
            t.erase(0, 1);
        return t;
    };
    while (std::getline(in, line)) {
        ++number;
        if (line.empty() || line[0] == '#')
            continue;
        std::vector<std::string> fields;
        size_t from = 0;
        for (int k = 0; k < 3; ++k) {
            const size_t bar = line.find(" | ", from);
            if (bar == std::string::npos)
                break;
            fields.push_back(trimmed(line.substr(from, bar - from)));
            from = bar + 3;
        }
        fields.push_back(trimmed(line.substr(from)));
        if (fields.size() != 4 || !RowKinds.count(fields[2]) || fields[3].empty()) {
            problems.push_back("line " + std::to_string(number) + " is no row: " + line);
            continue;
        }
        if (!rows.emplace(Site{fields[0], fields[1]}, Row{fields[2], fields[3], number}).second)
            problems.push_back("line " + std::to_string(number) + " repeats a row: " + line);
    }
    return rows;
}

// The text of every file under the folder with one of the extensions.
std::string SourcesUnder(const fs::path &folder, const std::vector<std::string> &extensions) {
    std::string all;
    for (const auto &entry : fs::recursive_directory_iterator(folder)) {
        if (!entry.is_regular_file() || std::find(extensions.begin(), extensions.end(),
                                                  entry.path().extension().string()) == extensions.end())
            continue;
        std::ifstream in(entry.path(), std::ios::binary);
        std::stringstream buffer;
        buffer << in.rdbuf();
        all += buffer.str();
    }
    return all;
}
} // namespace

TEST(ModelRefusals, EveryErrorExitOfTheModelsHasARowNamingWhatRefusesItFirst) {
    const std::set<Site> sites = ErrorExitSites();
    ASSERT_GT(sites.size(), 100u) << "the error exits are found in the models' sources";
    std::vector<std::string> problems;
    const std::map<Site, Row> rows = InventoryRows(problems);
    for (const Site &site : sites)
        if (!rows.count(site))
            problems.push_back("no row: " + site.File + " | " + site.Key + " | <kind> | <reason>");
    for (const auto &[site, row] : rows)
        if (!sites.count(site))
            problems.push_back("line " + std::to_string(row.Line) + " names no error exit: " + site.File +
                               " | " + site.Key);
    // What a row names is there: the check function in the editor's sources, the test among the
    // tests.
    const std::string editor = SourcesUnder(fs::path(SONDREL_SOURCE_DIR) / "editor", {".cpp"});
    std::string tests = SourcesUnder(fs::path(SONDREL_SOURCE_DIR) / "tests", {".cpp"});
    tests += SourcesUnder(fs::path(SONDREL_SOURCE_DIR) / "editor", {".cpp"});
    for (const auto &[site, row] : rows) {
        const std::string named = row.Reason.substr(0, row.Reason.find(' '));
        if (row.Kind == "check" && editor.find(named + "(") == std::string::npos)
            problems.push_back("line " + std::to_string(row.Line) +
                               " names no check of the editor: " + named);
        if (row.Kind == "test") {
            const size_t dot = named.find('.');
            const std::string suite = named.substr(0, dot),
                              name = dot == std::string::npos ? "" : named.substr(dot + 1);
            if (tests.find("(" + suite + ", " + name + ")") == std::string::npos)
                problems.push_back("line " + std::to_string(row.Line) + " names no test: " + named);
        }
    }
    std::string all;
    for (const std::string &problem : problems)
        all += problem + "\n";
    EXPECT_TRUE(problems.empty()) << all;
}
