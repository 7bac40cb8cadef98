#include "terrain_files.h"

#include <cstdio>
#include <cstdlib>
#include <set>
#include <unistd.h>

namespace terrain {

namespace {

std::set<std::string> &PendingTemporaries() {
    static auto *pending = new std::set<std::string>(); // never destroyed: used from atexit
    return *pending;
}

void RemovePendingTemporaries() {
    for (const std::string &name : PendingTemporaries())
        std::remove(name.c_str());
}

} // namespace

void Say(std::string_view text) {
    fortrt::write_list(fortrt::star, text);
}

void Fail(std::string_view message) {
    fortrt::stop(message, 1);
}

void OpenExisting(fortrt::Unit unit, const std::string &file) {
    fortrt::OpenSpec spec;
    spec.file = file;
    spec.status = fortrt::FileStatus::Old;
    spec.action = fortrt::Action::Read;
    fortrt::open(unit, spec);
}

void OpenReplacing(fortrt::Unit unit, const std::string &file, fortrt::Access access) {
    fortrt::OpenSpec spec;
    spec.file = file;
    spec.status = fortrt::FileStatus::Replace;
    spec.action = fortrt::Action::Write;
    spec.access = access;
    fortrt::open(unit, spec);
}

void CheckNameLength(std::string_view what, const std::string &name, std::size_t limit) {
    if (name.empty())
        Fail(std::string(what) + " is empty");
    if (name.size() > limit)
        Fail(std::string(what) + " \"" + name + "\" is longer than " + std::to_string(limit) + " characters");
}

ReplacedFile::ReplacedFile(std::string target) : target_(std::move(target)) {
    // Replace an existing file that differs only in letter case, as the run-time would open it.
    const std::string existing = fortrt::find_file(target_);
    if (!existing.empty())
        target_ = existing;
}

void ReplacedFile::Open(fortrt::Unit unit, fortrt::Access access) {
    static bool registered = false;
    if (!registered) {
        std::atexit(RemovePendingTemporaries);
        registered = true;
    }
    for (int attempt = 0; attempt < 1000; ++attempt) {
        const std::string name =
            target_ + ".tmp" + std::to_string(::getpid()) + "_" + std::to_string(attempt);
        fortrt::OpenSpec spec;
        spec.file = name;
        spec.status = fortrt::FileStatus::New; // exclusive create: never reuses or follows a file
        spec.action = fortrt::Action::Write;
        spec.access = access;
        const fortrt::Status st = fortrt::open(fortrt::iostat, unit, spec);
        if (st == fortrt::OK) {
            temp_ = name;
            PendingTemporaries().insert(temp_);
            return;
        }
        if (st != fortrt::ERR_FILE_EXISTS)
            fortrt::runtime_stop(fortrt::last_error());
    }
    Fail("Cannot create a temporary file beside " + target_);
}

void ReplacedFile::Commit(fortrt::Unit unit) {
    fortrt::close(unit);
    if (std::rename(temp_.c_str(), target_.c_str()) != 0)
        Fail("Cannot write " + target_ + " (rename from " + temp_ + " failed)");
    PendingTemporaries().erase(temp_);
}

} // namespace terrain
