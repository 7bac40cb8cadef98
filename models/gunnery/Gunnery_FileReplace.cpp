/*
 * Rewrites the tail of a text file by building the complete new content in memory and swapping it
 * in through a replacement file. The old bytes are read and split into record offsets, the kept
 * part is cut at one of those offsets, and the new record is appended. Reading and writing share
 * one unit, so the reader closes it before the replacement is opened.
 */
#include "Gunnery_FileReplace.h"

#include "Gunnery_Types.h"
#include "Gunnery_Units.h"

#include <fortrt.h>

#include <vector>

namespace gunnery {

namespace {

std::string readWhole(const std::string &path) {
    const long long size = fortrt::file_size(path);
    if (size < 0) {
        throw RunStop("Cannot read " + path, 1);
    }
    std::string bytes(static_cast<size_t>(size), '\0');
    fortrt::open(kCopyUnit, {.file = path,
                             .status = fortrt::FileStatus::Old,
                             .action = fortrt::Action::Read,
                             .access = fortrt::Access::Stream});
    if (size > 0) {
        fortrt::read_bytes(kCopyUnit, bytes.data(), bytes.size());
    }
    fortrt::close(kCopyUnit);
    return bytes;
}

// Byte offsets at which each record starts, as the run-time's reader sees records: lines ended by
// LF, a last line without one, and a final Ctrl-Z that is not a record.
std::vector<size_t> recordStarts(const std::string &bytes) {
    std::vector<size_t> starts;
    size_t pos = 0;
    while (pos < bytes.size()) {
        // Matches when the Ctrl-Z is the sole remaining byte; elsewhere it is ordinary data. The
        // text "a", LF, "b", LF, Ctrl-Z gives offsets 0 and 2, and an empty line counts as a
        // record.
        if (bytes.compare(pos, std::string::npos, "\x1a") == 0) {
            break;
        }
        starts.push_back(pos);
        const size_t lf = bytes.find('\n', pos);
        pos = (lf == std::string::npos) ? bytes.size() : lf + 1;
    }
    return starts;
}

} // namespace

void replaceTrailingRecords(const std::string &path, long long dropRecords, const std::string &record) {
    const std::string actual = fortrt::find_file(path);
    if (actual.empty()) {
        throw RunStop("Cannot find " + path, 1);
    }
    const std::string bytes = readWhole(actual);
    const std::vector<size_t> starts = recordStarts(bytes);
    const long long total = static_cast<long long>(starts.size());
    // With 5 records and 2 to drop, keep is 3 and the cut falls at starts[3], the start of the
    // fourth record. Dropping as many as there are, or more, keeps none.
    const long long keep = (dropRecords >= total) ? 0 : total - dropRecords;
    std::string content = bytes.substr(0, keep < total ? starts[static_cast<size_t>(keep)] : bytes.size());
    // When nothing is dropped the content still includes the final Ctrl-Z, which would otherwise
    // end up in front of the new record.
    if (keep == total && !content.empty() && content.back() == '\x1a') {
        content.pop_back();
    }
    // Must be tested before a missing line end is added below, since that addition is a bare LF.
    const bool crlf = content.size() >= 2 && content.compare(content.size() - 2, 2, "\r\n") == 0;
    if (!content.empty() && content.back() != '\n') {
        content += '\n';
    }
    content += record;
    content += crlf ? "\r\n" : "\n";

    // The new contents go to a temporary file beside the old one, renamed over it when complete.
    const fortrt::Status st = fortrt::open_replacement(
        kCopyUnit, actual, {.file = {}, .action = fortrt::Action::Write, .access = fortrt::Access::Stream});
    if (st != fortrt::OK) {
        throw RunStop("Cannot create a new copy of " + actual + ": " + fortrt::status_text(st), 1);
    }
    // The iostat form hands back a status, which leaves room to abandon the temporary file before
    // raising RunStop.
    if (fortrt::write_bytes(fortrt::iostat, kCopyUnit, content.data(), content.size()) != fortrt::OK) {
        fortrt::abandon_replacement(kCopyUnit);
        throw RunStop("Cannot write the new copy of " + actual, 1);
    }
    const fortrt::Status committed = fortrt::commit_replacement(kCopyUnit);
    if (committed != fortrt::OK) {
        throw RunStop("Cannot replace " + actual + ": " + fortrt::status_text(committed), 1);
    }
}

} // namespace gunnery
