#pragma once
// File and console helpers shared by the terrain tools: console messages, refusal of names that do
// not fit their fixed fields, and output files that replace their target only when complete (they
// are written under a temporary name in the same folder and renamed over the target at the end,
// so a run that stops half way leaves the old file, or none, instead of a damaged one).

#include <cstddef>
#include <string>
#include <string_view>

#include "fortrt.h"

namespace terrain {

// Writes one console line as the tools' list-directed console output does (a leading blank).
void Say(std::string_view text);

// Ends the run after an error: writes the message on the console and stops with exit status 1.
[[noreturn]] void Fail(std::string_view message);

// Opens an existing file for reading on unit; a missing file stops the run with the run-time's
// error naming it.
void OpenExisting(fortrt::Unit unit, const std::string &file);

// Creates (or empties) a file for writing on unit.
void OpenReplacing(fortrt::Unit unit, const std::string &file,
                   fortrt::Access access = fortrt::Access::Sequential);

// Stops with a clear error when name is empty or longer than limit characters; what names the
// name's role ("Case name", "Control file name").
void CheckNameLength(std::string_view what, const std::string &name, std::size_t limit);

// An output file written under a temporary name beside its target. Open() creates the temporary
// file exclusively and connects unit to it; Commit() closes the unit and renames the file over the
// target. A temporary file that is never committed is removed when the program ends, also when it
// ends through a run-time stop.
class ReplacedFile {
public:
    explicit ReplacedFile(std::string target);
    void Open(fortrt::Unit unit, fortrt::Access access = fortrt::Access::Sequential);
    void Commit(fortrt::Unit unit);
    const std::string &TemporaryName() const { return temp_; }
    const std::string &Target() const { return target_; }

private:
    std::string target_, temp_;
};

} // namespace terrain
