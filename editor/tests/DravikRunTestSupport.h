#pragma once
// Helpers of the model-run tests: a suite tree of the test's own (copies of the built tree's model
// folders with their programs and databases, and the editor's folder the test acts as installed in),
// a case file named in it, and the small airfield case whose operations the runs write out.

#include "Dravik_Case.h"
#include "Dravik_Chunk_AttackRun.h"
#include "Dravik_Chunk_Target.h"
#include "Dravik_Chunk_TrainingProfile.h"
#include "Dravik_Message.h"

#include "KV_FileName.h"
#include "KV_String.h"
#include "KeepRunFilesScope.h"
#include "SondrelProgramText.h"

#include <algorithm>
#include <cctype>
#include <cstdlib>
#include <filesystem>
#include <map>
#include <optional>
#include <sstream>
#include <string>
#include <vector>

// A fresh suite tree in a temporary folder, with copies of the built tree's "tessam" and "rivvel"
// folders. While it lives, the program path that the model folder getters read lies in its
// "dravik" folder, the current case file is "<tree>/cases/Base.dravik", and TMPDIR names a folder
// of the tree's own beside it, which the runs' own folders go to. The end puts the
// program path and the case file name back and removes the tree.
class SuiteTreeScope {
public:
    SuiteTreeScope();
    ~SuiteTreeScope();
    SuiteTreeScope(const SuiteTreeScope &) = delete;
    SuiteTreeScope &operator=(const SuiteTreeScope &) = delete;

    const std::filesystem::path &Root() const { return RootFolder; }
    std::filesystem::path Tessam() const { return RootFolder / "tessam"; }
    std::filesystem::path Rivvel() const { return RootFolder / "rivvel"; }
    std::filesystem::path Cases() const { return RootFolder / "cases"; }
    std::filesystem::path Kaldo() const { return RootFolder / "kaldo"; }
    std::filesystem::path Orvat() const { return RootFolder / "orvat" / "bin"; }

    // Puts the test stand-ins of the outside models Kaldo and Orvat (tests/fakes of the build tree)
    // into the tree, beside copies of the aircraft lists the built tree ships in "kaldo/" and "orvat/".
    void InstallFakeOutsideModels() const;

    // The temporary folder (TMPDIR) of the tree's runs while the scope lives, removed with it. The
    // programs the runs start write their logs to a state folder (XDG_STATE_HOME) of the tree's
    // own: a log held open by a program of another test would send theirs to TMPDIR.
    const std::filesystem::path &RunsFolder() const { return Runs; }
    // The state folder (XDG_STATE_HOME) the tree's runs are given.
    std::filesystem::path StateFolder() const { return RootFolder.string() + "-state"; }
    // Where a run that kept its files (KeepRunFilesScope) left those of the model folder, in this
    // process or in a child started while the scope lives.
    std::filesystem::path KeptRunFolder(const std::filesystem::path &modelFolder) const;
    // Every file and folder left in the runs' temporary folder, relative to it, sorted.
    std::vector<std::string> RunFoldersLeft() const;

private:
    std::filesystem::path RootFolder;
    std::filesystem::path Runs;
    std::optional<std::string> PreviousTemporaryFolder, PreviousStateFolder;
    std::string PreviousProgramPath; // in the system's spelling, as W32SI_SetProgramPath takes it
    std::string PreviousCaseFileName;
};

// The paths of two TreeFiles snapshots that differ: added, removed or changed, sorted. Tests compare
// it with an empty list, which names what changed without printing whole files.
inline std::vector<std::string> TreeDifferences(const std::map<std::string, std::string> &before,
                                                const std::map<std::string, std::string> &after) {
    std::vector<std::string> names;
    for (const auto &[name, bytes] : after)
        if (!before.count(name))
            names.push_back("added " + name);
        else if (before.at(name) != bytes)
            names.push_back("changed " + name);
    for (const auto &[name, bytes] : before)
        if (!after.count(name))
            names.push_back("removed " + name);
    std::sort(names.begin(), names.end());
    return names;
}

// Every file and folder under the root made read-only for all (or writable by its owner again),
// folders kept open to all.
inline void SetTreeWritable(const std::filesystem::path &root, bool writable) {
    const auto set = [writable](const std::filesystem::path &path, bool folder) {
        std::filesystem::perms perms = std::filesystem::perms::owner_read |
                                       std::filesystem::perms::group_read |
                                       std::filesystem::perms::others_read;
        if (folder || (std::filesystem::status(path).permissions() & std::filesystem::perms::owner_exec) !=
                          std::filesystem::perms::none)
            perms |= std::filesystem::perms::owner_exec | std::filesystem::perms::group_exec |
                     std::filesystem::perms::others_exec;
        if (writable)
            perms |= std::filesystem::perms::owner_write;
        std::filesystem::permissions(path, perms);
    };
    for (const auto &entry : std::filesystem::recursive_directory_iterator(root))
        if (!entry.is_symlink())
            set(entry.path(), entry.is_directory());
    set(root, true);
}

// The names of the run's temporary files ("tempdrvk..." in any letter case) left in a folder, sorted.
inline std::vector<std::string> RunTemporaryFilesIn(const std::filesystem::path &folder) {
    std::vector<std::string> names;
    std::error_code error;
    for (const auto &entry : std::filesystem::directory_iterator(folder, error)) {
        std::string name = entry.path().filename().string(), lower = name;
        std::transform(lower.begin(), lower.end(), lower.begin(),
                       [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
        if (lower.rfind("tempdrvk", 0) == 0)
            names.push_back(name);
    }
    std::sort(names.begin(), names.end());
    return names;
}

// The file's bytes; empty when it cannot be read.
std::string ReadFileBytes(const std::filesystem::path &file);
void WriteFileBytes(const std::filesystem::path &file, const std::string &bytes);

// Every file, folder and link under the folder, by its path relative to it: a file's bytes, "<folder>"
// for a folder, "-> <target>" for a link. Two calls compare a tree byte for byte.
inline std::map<std::string, std::string> TreeFiles(const std::filesystem::path &root) {
    std::map<std::string, std::string> files;
    std::error_code error;
    for (auto it = std::filesystem::recursive_directory_iterator(root, error);
         it != std::filesystem::recursive_directory_iterator(); it.increment(error)) {
        const std::string name = std::filesystem::relative(it->path(), root).string();
        if (it->is_symlink(error))
            files[name] = "-> " + std::filesystem::read_symlink(it->path(), error).string();
        else if (it->is_directory(error))
            files[name] = "<folder>";
        else
            files[name] = ReadFileBytes(it->path());
    }
    return files;
}

// Makes the current case a small airfield: a departure track with a right turn and a straight-in
// arrival, an FX-16 departure that starts with a static run-up, a TX-38 arrival, an FX-16 run-up of
// two segments on pad PAD1 and two points of interest, in manual weather of 15 degrees Celsius, 70 %
// humidity and 1013.25 hPa. (The example databases hold the TX-38's static data only with its hush
// house, so a TX-38 departure could not ask for a run-up without a suppressor.)
Dravik_Case &MakeAirfieldCase();

// Adds the route model's operations to a case: an operating area "MOA1" given as a closed ring of
// five points, a training route "MTR1" with a turn and constant and linear variations, an avoidance
// area "AVOID1", an FX-16 airspace profile "MOAP" on the area with bands of relative use 1, 1 and 2,
// a CX-130 profile "MTRP" on the route and a TX-38 profile "LOOSE" linked to nothing. The site
// gets its case and site names.
void AddAirspaceOperations(Dravik_Case &aCase);

// An altitude band of an operating area or route, its floor and ceiling in feet above ground, and
// its share of the time flown in the area.
Dravik_TrainingProfileAltitudeBand AGLAltitudeBand(double floor, double ceiling, double use);
// Adds an attack run of the aircraft and munition given on the target, at the nominal heading
// (degrees): a firing range of 1200 to 600 m (900 nominal), 20 m right and 10 m left of the line,
// firing angles of 5 to 25 degrees from 100 to 500 m above the target, a sigma of 0.15. The caller
// names it and gives its rounds.
Dravik_Chunk_AttackRun *AddRangeAttackRun(Dravik_Case &aCase, const Dravik_Chunk_Target *target,
                                          const char *aircraft, const char *munition, double heading);

// Conversions and texts the run tests compare files with.
namespace run_test {
inline std::string Str(const KV_String &s) {
    return std::string(s.GetCharPtr(), s.GetLength());
}
// A program's file name as the system's path, and a system path as the program's file name: the
// program names files in its code page.
inline std::filesystem::path Path(const KV_FileName &name) {
    return sondrel_test::SystemPath(run_test::Str(name.GetPathName()));
}
inline KV_FileName Name(const std::filesystem::path &path) {
    return KV_FileName(sondrel_test::ProgramPath(path).c_str());
}
inline std::vector<std::string> Lines(const std::string &text) {
    std::vector<std::string> lines;
    std::istringstream in(text);
    for (std::string line; std::getline(in, line);)
        lines.push_back(line);
    return lines;
}
// The messages of a run, in order.
inline std::vector<Dravik_Message> Messages(const Dravik_MessageSet &set) {
    std::vector<Dravik_Message> messages;
    for (auto it = set.GetMessages(); it.IsValid(); it.Increment())
        messages.push_back(it.Value());
    return messages;
}
inline std::vector<Dravik_Message> Messages(const Dravik_MessageSetGenerator &generator) {
    return Messages(generator.GetMessageSet());
}
// A keyword line of an operations file: capitals, then nothing or blanks and a count.
inline bool IsOPSKeywordLine(const std::string &line) {
    const size_t end = line.find(' ');
    const std::string word = line.substr(0, end);
    return !word.empty() && word.find_first_not_of("ABCDEFGHIJKLMNOPQRSTUVWXYZ") == std::string::npos &&
           (end == std::string::npos || line.find_first_not_of(" 0123456789", end) == std::string::npos);
}
// Without its leading and trailing blanks.
inline std::string Trimmed(std::string text) {
    const size_t end = text.find_last_not_of(' ');
    text.erase(end == std::string::npos ? 0 : end + 1);
    return text.substr(std::min(text.size(), text.find_first_not_of(' ')));
}
} // namespace run_test
