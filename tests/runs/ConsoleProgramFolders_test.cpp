// Each console program of the suite run by hand, as a user runs it in a folder of their own. From
// folders whose names hold a letter beyond ASCII, a double quote or a backslash, a damaged input
// (a tab between two fields, a last line cut short) gets the verdict it gets in a plain folder: the
// preprocessors' whole-deck check opens the deck again by the name the system knows, so it lets
// neither through. A missing input in a folder whose name holds a double quote and a backslash is
// named as the system names it, never by the bytes the programs hold those letters by.

#include "RunCaseProgram.h"

#include "w32si_codepage.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <ostream>
#include <sstream>
#include <string>
#include <vector>

#include <unistd.h>

namespace {
namespace fs = std::filesystem;
using namespace run_test;

const fs::path Source = fs::path(SONDREL_SOURCE_DIR);
const fs::path Suite = fs::path(SONDREL_SUITE_DIR);

std::string Slurp(const fs::path &file) {
    std::ifstream in(file, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

void Spit(const fs::path &file, const std::string &text) {
    std::ofstream(file, std::ios::binary) << text;
}

void CopyIn(const fs::path &from, const fs::path &folder) {
    fs::copy_file(from, folder / from.filename(), fs::copy_options::overwrite_existing);
}

// The preprocessors' decks lie in the folder; their databases lie in the folder above, where they
// are run from (their names are 30-character fields, too short for a full path).
std::vector<std::string> Flight(const fs::path &folder) {
    CopyIn(Source / "examples/preprocessors/flight.i10", folder);
    for (const char *db : {"FLIGHT01.DAT", "INM10SEL.DAT"})
        CopyIn(Source / "data/aircraft" / db, folder.parent_path());
    return {"flight.i10", "flight.l10", "flight.o10"};
}

std::vector<std::string> Static(const fs::path &folder) {
    CopyIn(Source / "examples/preprocessors/static.i11", folder);
    CopyIn(Source / "data/aircraft/STATIC01.DAT", folder.parent_path());
    return {"static.i11", "static.l11", "static.o11"};
}

std::vector<std::string> Route(const fs::path &folder) {
    CopyIn(Source / "examples/preprocessors/route.i10", folder);
    CopyIn(Source / "data/aircraft/Flight02.dat", folder.parent_path());
    return {"route.i10"};
}

// The airfield example's run file and its operations file with the noise-data decks the two
// preprocessors make of its decks, as the example's demonstration makes them.
std::vector<std::string> Airfield(const fs::path &folder) {
    for (const char *file : {"demo.ops", "demo.run", "flight.i10", "static.i11"})
        CopyIn(Source / "examples/airfield" / file, folder);
    for (const char *db : {"FLIGHT01.DAT", "INM10SEL.DAT", "STATIC01.DAT"})
        CopyIn(Source / "data/aircraft" / db, folder);
    StartAndWait({(Suite / "tessam/Zephal10").string(), "flight.i10", "flight.l10", "flight.o10"}, folder,
                 folder);
    StartAndWait({(Suite / "tessam/Zephal11").string(), "static.i11", "static.l11", "static.o11"}, folder,
                 folder);
    Spit(folder / "demo.opx",
         Slurp(folder / "demo.ops") + Slurp(folder / "flight.o10") + Slurp(folder / "static.o11"));
    return {"demo.run"};
}

std::vector<std::string> TrainingArea(const fs::path &folder) {
    CopyIn(Source / "examples/route/example.inx", folder);
    return {"example.inx"};
}

std::vector<std::string> AttackRun(const fs::path &folder) {
    for (const char *file : {"tempdrvk.dek", "tempdrvk.prb", "tempdrvk.rcv", "range.elv"})
        CopyIn(Source / "examples/gunnery" / file, folder);
    CopyIn(Suite / "brisan/sources/EXCANNA.SRC", folder);
    return {"tempdrvk.dek"};
}

struct ConsoleProgram {
    const char *Name;
    const char *Program; // in the suite tree
    std::vector<std::string> (*Setup)(const fs::path &folder);
    // Run from the folder above with every name through the folder; otherwise run in the folder,
    // given the full name of its first input.
    bool FromAbove;
    const char *Input;   // the input damaged
    int TabLine;         // the line whose first blanks after its first field become a tab
    const char *Logs[2]; // files of the folder a person reads besides the console
    // The arguments naming a missing input; "{}" stands for its name.
    std::vector<std::string> MissingArguments;
    bool NamesTheMissingInput; // its message names the input it was given
};

const ConsoleProgram Programs[] = {
    {"Zephal10",
     "tessam/Zephal10",
     Flight,
     true,
     "flight.i10",
     3,
     {"flight.l10", nullptr},
     {"{}", "a.l10", "a.o10"},
     true},
    {"Zephal11",
     "tessam/Zephal11",
     Static,
     true,
     "static.i11",
     3,
     {"static.l11", nullptr},
     {"{}", "a.l11", "a.o11"},
     true},
    {"Zephal10R", "rivvel/Zephal10R", Route, true, "route.i10", 3, {"route.l10", nullptr}, {"{}"}, true},
    {"Tessam", "tessam/tessam", Airfield, false, "demo.opx", 26, {"demo.log", nullptr}, {"{}"}, true},
    {"Rivvel",
     "rivvel/rivvel",
     TrainingArea,
     false,
     "example.inx",
     16,
     {"example.txt", nullptr},
     {"{}"},
     false},
    // Brisan reads the editor's deck name whatever it is given.
    {"Brisan", "brisan/Brisan", AttackRun, false, "tempdrvk.dek", 3, {nullptr, nullptr}, {"{}"}, false},
    {"Felmark", "brisan/Felmark", AttackRun, false, "tempdrvk.dek", 3, {nullptr, nullptr}, {"{}"}, true},
};

void PrintTo(const ConsoleProgram &program, std::ostream *out) {
    *out << program.Name;
}

// A folder of the test's own below the system's temporary folder, removed at its end.
class Folder {
public:
    explicit Folder(const std::string &name)
        : Path(fs::temp_directory_path() / ("console-folders-" + std::to_string(::getpid())) / name) {
        fs::remove_all(Path);
        fs::create_directories(Path);
    }
    ~Folder() { fs::remove_all(Path.parent_path()); }
    const fs::path Path;
};

// The line's first blanks after its first field as one tab.
std::string WithTab(const std::string &text, int line) {
    size_t start = 0;
    for (int k = 1; k < line; ++k)
        start = text.find('\n', start) + 1;
    const size_t field = text.find_first_not_of(' ', start);
    const size_t blanks = text.find(' ', field);
    return text.substr(0, blanks) + "\t" + text.substr(text.find_first_not_of(' ', blanks));
}

// What a run says of its input: the exit code and the lines of the console and the logs that tell
// of a refusal, with the folder's name (as the system and as the code page spell it) replaced.
std::string Verdict(const ConsoleProgram &program, const fs::path &folder, const Outcome &outcome) {
    std::string all = outcome.Output + outcome.Errors;
    for (const char *log : program.Logs)
        if (log && fs::exists(folder / log))
            all += Slurp(folder / log);
    const std::string name = folder.filename().string();
    std::string held;
    if (!W32SI_SystemNameToCodePage(name, &held))
        held = name;
    std::istringstream lines(all);
    std::string verdict = "exit " + std::to_string(outcome.ExitCode) + "\n";
    for (std::string line; std::getline(lines, line);) {
        std::string lower = line;
        std::transform(lower.begin(), lower.end(), lower.begin(),
                       [](unsigned char c) { return std::tolower(c); });
        if (lower.find("line") == std::string::npos && lower.find("error") == std::string::npos)
            continue;
        for (const std::string &spelling : {name, held})
            for (size_t at; (at = line.find(spelling)) != std::string::npos;)
                line.replace(at, spelling.size(), "<folder>");
        verdict += line + "\n";
    }
    return verdict;
}

class ConsoleProgramFolders : public ::testing::TestWithParam<ConsoleProgram> {};

TEST_P(ConsoleProgramFolders, DamagedInputsGetThePlainFoldersVerdictsFromEveryFolder) {
    const ConsoleProgram &program = GetParam();
    const struct {
        const char *What;
        std::string (*Damage)(const std::string &text, int tabLine);
    } damages[] = {
        {"tab", [](const std::string &text, int tabLine) { return WithTab(text, tabLine); }},
        // The line end and the last letter of the last line gone.
        {"cut", [](const std::string &text, int) { return text.substr(0, text.size() - 2); }},
    };
    for (const auto &damage : damages) {
        std::string plain;
        for (const char *name : {"plain", "\xC3\xA9t\xC3\xA9", "qu\"ote", "back\\slash"}) {
            SCOPED_TRACE(std::string(damage.What) + " in " + name);
            const Folder folder(name);
            const std::vector<std::string> arguments = program.Setup(folder.Path);
            const fs::path input = folder.Path / program.Input;
            Spit(input, damage.Damage(Slurp(input), program.TabLine));
            std::vector<std::string> command{(Suite / program.Program).string()};
            for (const std::string &argument : arguments)
                command.push_back(program.FromAbove     ? std::string(name) + "/" + argument
                                  : command.size() == 1 ? (folder.Path / argument).string()
                                                        : argument);
            const fs::path from = program.FromAbove ? folder.Path.parent_path() : folder.Path;
            const Outcome outcome = StartAndWait(command, folder.Path, from);
            const std::string verdict = Verdict(program, folder.Path, outcome);
            if (plain.empty()) {
                plain = verdict;
                // A tab between two fixed-column fields is refused everywhere.
                if (std::string(damage.What) == "tab") {
                    EXPECT_NE(outcome.ExitCode, 0) << verdict;
                }
                continue;
            }
            EXPECT_EQ(verdict, plain);
        }
    }
}

TEST_P(ConsoleProgramFolders, AMissingInputIsNamedWithItsQuoteAndBackslash) {
    const ConsoleProgram &program = GetParam();
    const Folder folder("missing");
    fs::create_directories(folder.Path / "m\"i\\ss");
    const std::string missing = std::string("m\"i\\ss/") + program.Input;
    std::vector<std::string> command{(Suite / program.Program).string()};
    for (const std::string &argument : program.MissingArguments)
        command.push_back(argument == "{}" ? missing : argument);
    const Outcome outcome = StartAndWait(command, folder.Path, folder.Path);
    std::string said = outcome.Output + outcome.Errors;
    for (const char *log : program.Logs)
        if (log && fs::exists(folder.Path / log))
            said += Slurp(folder.Path / log);
    EXPECT_NE(outcome.ExitCode, 0) << said;
    EXPECT_EQ(said.find_first_of("\x81\x8D"), std::string::npos) << said;
    if (program.NamesTheMissingInput) {
        EXPECT_NE(said.find(missing), std::string::npos) << said;
    }
}

// The terrain tools the same: elvrak's control file, named through a folder whose name holds a
// double quote and a backslash (tervox takes a case name of 8 letters, never a folder's).
TEST(TerrainToolsFolders, AMissingInputIsNamedWithItsQuoteAndBackslash) {
    const struct {
        const char *Program;
        std::vector<std::string> Arguments;
        const char *Named; // what the message names
    } tools[] = {
        {"tools/elvrak", {"m\"i\\ss/hill.ctl", "hill.xyz"}, "m\"i\\ss/hill.ctl"},
    };
    for (const auto &tool : tools) {
        SCOPED_TRACE(tool.Program);
        const Folder folder("missing-terrain");
        fs::create_directories(folder.Path / "m\"i\\ss");
        std::vector<std::string> command{(Suite / tool.Program).string()};
        command.insert(command.end(), tool.Arguments.begin(), tool.Arguments.end());
        const Outcome outcome = StartAndWait(command, folder.Path, folder.Path);
        const std::string said = outcome.Output + outcome.Errors;
        EXPECT_NE(outcome.ExitCode, 0) << said;
        EXPECT_EQ(said.find_first_of("\x81\x8D"), std::string::npos) << said;
        EXPECT_NE(said.find(tool.Named), std::string::npos) << said;
    }
}

INSTANTIATE_TEST_SUITE_P(Suite, ConsoleProgramFolders, ::testing::ValuesIn(Programs),
                         [](const ::testing::TestParamInfo<ConsoleProgram> &p) { return p.param.Name; });

} // namespace
