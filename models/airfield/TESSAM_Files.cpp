/*
 * Resolves file names to paths and reads text files by line and binary files by word through the
 * Fortran run-time. Failures come back as false or an empty result, not as an exception. A
 * TESSAM_LineFile holds its unit from open until close or destruction.
 */
#include "TESSAM_Files.h"

#include "TESSAM_Text.h"

#include <fortrt.h>

#include <algorithm>
#include <cstring>

namespace tessam {

std::string TESSAM_FilePath(std::string_view folder, std::string_view name) {
    // No separator is added: folder "run" and name "a.txt" give "runa.txt", so the folder must
    // bring its own.
    std::string path = trimRight(folder) + trimRight(name);
    std::replace(path.begin(), path.end(), '\\', '/');
    if (path.empty())
        return path;
    const std::string found = fortrt::find_file(path);
    return found.empty() ? path : found;
}

TESSAM_LineFile::~TESSAM_LineFile() {
    close();
}

bool TESSAM_LineFile::open(const std::string &path) {
    // Frees the unit first, so one object can read several files in turn.
    close();
    lineNumber_ = 0;
    failed_ = false;
    if (path.empty() || fortrt::is_directory(path))
        return false;
    fortrt::OpenSpec spec;
    spec.file = path;
    spec.status = fortrt::FileStatus::Old;
    spec.action = fortrt::Action::Read;
    open_ = fortrt::open(fortrt::iostat, unit_, spec) == fortrt::OK;
    return open_;
}

void TESSAM_LineFile::close() {
    if (open_)
        fortrt::close(fortrt::iostat, unit_);
    open_ = false;
}

bool TESSAM_LineFile::read(std::string &line) {
    line.clear();
    if (!open_)
        return false;
    const fortrt::Status st = fortrt::read_record(fortrt::iostat, unit_, line);
    if (st != fortrt::OK) {
        // A positive status is a read error; a negative one is the plain end of the file.
        failed_ = st > 0;
        return false;
    }
    ++lineNumber_;
    return true;
}

std::string TESSAM_ReadLineAt(const std::string &path, int number) {
    std::string line;
    if (number <= 0)
        return line;
    TESSAM_LineFile file(kUnitReread);
    if (!file.open(path))
        return line;
    // A failed read clears its argument, so reading straight into `line` would lose the last line
    // of a short file.
    std::string next;
    for (int i = 0; i < number && file.read(next); ++i)
        line = next;
    return line;
}

bool TESSAM_ReadWords(const std::string &path, int unit, std::vector<uint32_t> &words) {
    words.clear();
    if (path.empty())
        return false;
    const long long size = fortrt::file_size(path);
    if (size < 0)
        return false;
    fortrt::OpenSpec spec;
    spec.file = path;
    spec.status = fortrt::FileStatus::Old;
    spec.action = fortrt::Action::Read;
    spec.access = fortrt::Access::Stream;
    if (fortrt::open(fortrt::iostat, unit, spec) != fortrt::OK)
        return false;
    // A file of 10 bytes gives 2 words; an empty file succeeds with none.
    words.resize(static_cast<size_t>(size) / 4);
    const fortrt::Status st =
        words.empty() ? fortrt::OK : fortrt::read_bytes(fortrt::iostat, unit, words.data(), words.size() * 4);
    fortrt::close(fortrt::iostat, unit);
    if (st > 0)
        words.clear();
    return st <= 0;
}

} // namespace tessam
