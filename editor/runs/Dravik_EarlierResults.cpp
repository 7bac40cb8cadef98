/*
 * Moves each listed file that exists to a reserved name in its folder, recording the pair in
 * SetAside. Drop then deletes those copies, while PutBack clears the listed names and moves the
 * copies back.
 */
#include "Dravik_EarlierResults.h"

#include "KV_Exception.h"
#include "KV_FileUtils.h"

namespace {
// A name in the file's own folder, taken by creating the file exclusively, that says whose result
// it holds should a run never come back to it.
KV_FileName AsideName(const KV_FileName &file) {
    return KV_FileUtils::GetTemporaryFileName("~" + file.GetBase() + " (earlier run) ", file.GetExtension(),
                                              file.GetPath());
}
} // namespace

Dravik_EarlierResults::Dravik_EarlierResults(const std::vector<KV_FileName> &files) : Files(files) {
    try {
        for (const KV_FileName &file : Files) {
            if (!KV_FileUtils::FileExists(file))
                continue;
            const KV_FileName aside = AsideName(file);
            try {
                KV_FileUtils::SafeMove(file, aside);
            } catch (...) {
                // AsideName has already created this file to reserve the name, so a failed move
                // would leave it behind.
                KV_FileUtils::SafeDelete(aside);
                throw;
            }
            SetAside.push_back({file, aside});
        }
    } catch (...) {
        PutBack();
        throw;
    }
}

Dravik_EarlierResults::~Dravik_EarlierResults() {
    if (!Settled)
        PutBack();
}

void Dravik_EarlierResults::Drop() {
    // Set before deleting, so the destructor cannot run PutBack and delete the new results.
    Settled = true;
    for (const Held &held : SetAside)
        KV_FileUtils::SafeDelete(held.Aside);
    SetAside.clear();
}

std::vector<std::pair<KV_FileName, KV_FileName>> Dravik_EarlierResults::PutBack() {
    Settled = true;
    std::vector<std::pair<KV_FileName, KV_FileName>> kept;
    // With A and B listed and only A set aside, both are deleted, then A alone returns.
    for (const KV_FileName &file : Files)
        KV_FileUtils::SafeDelete(file);
    for (const Held &held : SetAside)
        try {
            KV_FileUtils::Move(held.Aside, held.Original);
        } catch (const KV_Exception &) {
            // One failed return does not stop the rest.
            kept.emplace_back(held.Original, held.Aside);
        }
    SetAside.clear();
    return kept;
}
