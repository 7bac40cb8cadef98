#pragma once
// A corpus case's outcome as one block of text: what runcase ended with (its exit code, its first
// error and first warning in full), every grid it wrote with its extremes and a digest of its nodes
// rounded to 0.01 dB, every point report's summary rows, every contour file's records (level and
// rings) and whether the picture was drawn. The block holds nothing of the machine: the suite
// tree's and temporary folders' paths, run folder names, dates and times are replaced by fixed
// words, so the same case gives the same block anywhere.

#include <filesystem>
#include <string>
#include <vector>

namespace corpus {

struct RunResult {
    int ExitCode = -1;
    std::string Output, Errors;
};

// The folders whose paths a run's texts may hold, each with the word that stands for it.
struct MachineFolders {
    std::vector<std::pair<std::string, std::string>> Replacements;
};

// The block's lines after its head, for the case whose files lie in the folder under the base name.
std::string OutcomeText(const RunResult &run, const std::filesystem::path &folder, const std::string &base,
                        const MachineFolders &folders);

// A text with the folders, run folder names, dates and times replaced.
std::string MachineFree(std::string text, const MachineFolders &folders);

} // namespace corpus
