#include "Gunnery_FileReplace.h"

#include "Gunnery_Types.h"
#include "Gunnery_Units.h"

#include <fortrt.h>

#include <filesystem>
#include <system_error>
#include <vector>

namespace gunnery {

namespace {

std::string readWhole(const std::string &path) {
    std::error_code ec;
    const auto size = std::filesystem::file_size(path, ec);
    if (ec) {
        throw RunStop("Cannot read " + path + ": " + ec.message(), 1);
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
    const long long keep = (dropRecords >= total) ? 0 : total - dropRecords;
    std::string content = bytes.substr(0, keep < total ? starts[static_cast<size_t>(keep)] : bytes.size());
    if (keep == total && !content.empty() && content.back() == '\x1a') {
        content.pop_back();
    }
    const bool crlf = content.size() >= 2 && content.compare(content.size() - 2, 2, "\r\n") == 0;
    if (!content.empty() && content.back() != '\n') {
        content += '\n';
    }
    content += record;
    content += crlf ? "\r\n" : "\n";

    std::string temp;
    for (int attempt = 0;; ++attempt) {
        temp = actual + ".new" + std::to_string(attempt);
        const fortrt::Status st = fortrt::open(fortrt::iostat, kCopyUnit,
                                               {.file = temp,
                                                .status = fortrt::FileStatus::New,
                                                .action = fortrt::Action::Write,
                                                .access = fortrt::Access::Stream});
        if (st == fortrt::OK) {
            break;
        }
        if (st != fortrt::ERR_FILE_EXISTS || attempt >= 99) {
            throw RunStop("Cannot create a new copy of " + actual + ": " + fortrt::status_text(st), 1);
        }
    }
    const fortrt::Status written =
        fortrt::write_bytes(fortrt::iostat, kCopyUnit, content.data(), content.size());
    const fortrt::Status closed = fortrt::close(fortrt::iostat, kCopyUnit);
    std::error_code ec;
    if (written != fortrt::OK || closed != fortrt::OK) {
        std::filesystem::remove(temp, ec);
        throw RunStop("Cannot write " + temp, 1);
    }
    std::filesystem::rename(temp, actual, ec);
    if (ec) {
        std::error_code ignored;
        std::filesystem::remove(temp, ignored);
        throw RunStop("Cannot replace " + actual + ": " + ec.message(), 1);
    }
}

} // namespace gunnery
