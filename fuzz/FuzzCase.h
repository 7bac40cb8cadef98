#pragma once
// What the fuzz targets of the case editor's readers share. The scratch folder is laid out as a
// suite tree holding the shipped model data (the readers check the aircraft they name against the
// noise databases and code tables there); one input becomes several files; and a case that was
// read must survive the case file: saved, read back and saved again, the two files are the same
// bytes.

#include "Dravik_Case.h"
#include "Dravik_Case_IO.h"
#include "Dravik_RequiredChunks.h"
#include "FuzzScratch.h"
#include "FuzzSupport.h"
#include "KV_FileName.h"

#include <sys/stat.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

// What every target of the case editor's readers does first: the program configured as the
// programs are, and the shipped data of the built suite tree's model folders copied once into the
// scratch folder's (the programs themselves are left out).
inline void FuzzSetUpCaseEditor() {
    FuzzConfigureProgram();
    static const bool installed = [] {
        namespace fs = std::filesystem;
        for (const char *folder : {"tessam", "rivvel", "inm", "brisan", "orvat", "kaldo"}) {
            const fs::path from = fs::path(SONDREL_SUITE_DIR) / folder;
            if (!fs::is_directory(from))
                continue;
            for (const fs::directory_entry &entry : fs::recursive_directory_iterator(from)) {
                if (!entry.is_regular_file() ||
                    (entry.status().permissions() & fs::perms::owner_exec) != fs::perms::none)
                    continue;
                const fs::path to = FuzzScratchFolder() / folder / fs::relative(entry.path(), from);
                fs::create_directories(to.parent_path());
                fs::copy_file(entry.path(), to, fs::copy_options::overwrite_existing);
            }
        }
        return true;
    }();
    (void)installed;
}

inline KV_FileName FuzzScratchFileName(const std::string &relative, const std::string &bytes) {
    return KV_FileName(
        FuzzProgramName(
            FuzzWriteScratchFile(relative, reinterpret_cast<const uint8_t *>(bytes.data()), bytes.size()))
            .c_str());
}

// A case as File New and the imports start it: with the chunks every case holds.
inline void FuzzStartNewCase(Dravik_Case &aCase) {
    Dravik_InsureRequiredChunksPresent(aCase);
}

// The current case started afresh, as FuzzStartNewCase starts one.
inline Dravik_Case &FuzzFreshCurrentCase() {
    FuzzSetUpCaseEditor();
    Dravik_Case fresh;
    FuzzStartNewCase(fresh);
    Dravik_GetCurrentCase()->Copy(fresh);
    return *Dravik_GetCurrentCase();
}

// Saves the case in the form, then reads each file written into a fresh case and saves that
// again, a few times over: every file must be the same bytes as the first, so that what the
// reader keeps of a file (its unknown parts included) survives any number of saves. A case that
// cannot be saved ends the check quietly.
inline void FuzzCheckCaseRoundTrip(Dravik_Case &aCase, Dravik_CaseFileFormatType format) {
    constexpr int NumSavesAfterTheFirst = 3;
    const std::filesystem::path first = FuzzScratchFolder() / "first.case";
    const std::filesystem::path again = FuzzScratchFolder() / "again.case";
    FuzzRead([&] {
        std::filesystem::remove(first);
        Dravik_SaveCase(KV_FileName(FuzzProgramName(first).c_str()), aCase, format);
        const std::string firstBytes = FuzzReadScratchFile(first.string());
        std::filesystem::path from = first;
        for (int save = 1; save <= NumSavesAfterTheFirst; ++save) {
            Dravik_Case read;
            Dravik_LoadCase(KV_FileName(FuzzProgramName(from).c_str()), read);
            std::filesystem::remove(again);
            Dravik_SaveCase(KV_FileName(FuzzProgramName(again).c_str()), read, format);
            if (FuzzReadScratchFile(again.string()) != firstBytes) {
                std::fprintf(stderr, "a case read back from its own file was saved differently at save %d\n",
                             save + 1);
                std::abort();
            }
            from = again;
        }
    });
}
