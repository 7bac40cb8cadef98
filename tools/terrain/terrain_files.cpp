/*
 * Console messages, error exits and file opening for the terrain tools, built on the fortrt
 * run-time. Errors detected here go through Fail, which ends the run. A ReplacedFile is used in
 * the order construct, Open, Commit, and settles the spelling of its target at construction,
 * before anything is written.
 */
#include "terrain_files.h"

namespace terrain {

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
    // A name of exactly limit characters passes; the count is in bytes.
    if (name.size() > limit)
        Fail(std::string(what) + " \"" + name + "\" is longer than " + std::to_string(limit) + " characters");
}

ReplacedFile::ReplacedFile(std::string target) : target_(std::move(target)) {
    // Replace an existing file that differs only in letter case, as the run-time would open it.
    const std::string existing = fortrt::find_file(target_);
    // With no match the name stays as given, so a new file gets that spelling.
    if (!existing.empty())
        target_ = existing;
}

void ReplacedFile::Open(fortrt::Unit unit, fortrt::Access access) {
    fortrt::OpenSpec spec;
    spec.action = fortrt::Action::Write;
    spec.access = access;
    const fortrt::Status st = fortrt::open_replacement(unit, target_, spec);
    // The failure comes back as a status, so the message can name the target.
    if (st != fortrt::OK)
        Fail("Cannot create a temporary file beside " + target_ + ": " + fortrt::status_text(st));
    // TemporaryName() is empty until Open has succeeded.
    temp_ = fortrt::replacement_name(unit);
}

void ReplacedFile::Commit(fortrt::Unit unit) {
    const fortrt::Status st = fortrt::commit_replacement(unit);
    if (st != fortrt::OK)
        Fail("Cannot write " + target_ + ": " + fortrt::status_text(st));
}

} // namespace terrain
