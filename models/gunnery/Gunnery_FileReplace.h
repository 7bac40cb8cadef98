#pragma once
// Replacement of a text file's last records. The new content goes to a fresh file in the same
// folder (created exclusively, so no existing file or link is followed), which is then renamed over
// the old one: a run that fails half-way leaves the old file whole.

#include <string>

namespace gunnery {

// Drops the last `dropRecords` records of the text file at `path` and appends `record` as the new
// last record, ended like the file's other lines (CR LF when the record before it ends so, else LF).
// A failure raises RunStop with a message naming the file.
void replaceTrailingRecords(const std::string &path, long long dropRecords, const std::string &record);

} // namespace gunnery
