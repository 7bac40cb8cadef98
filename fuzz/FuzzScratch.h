#pragma once
// A scratch folder of the fuzzing process's own, for readers that open files: each input is
// written there as the file the reader opens, and the folder is removed when the process ends
// normally. It is laid out as a suite tree: the case editor's readers find their files in the
// model folders beside the running program's folder, so the program's path moves into the
// folder's "dravik" before anything asks for a model folder.

#include "w32_kernel.h"
#include "w32si_codepage.h"

#include <unistd.h>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

// A path of the system (std::filesystem's, in UTF-8) as the programs name it: in their code page,
// a double quote or backslash of a name as the byte that holds it. The framework's file calls take
// this form; a path the code page cannot hold ends the program, since no file could be named by it.
inline std::string FuzzProgramName(const std::filesystem::path &path) {
    std::string name;
    W32SI_TextProblem problem;
    if (!W32SI_SystemNameToCodePage(path.string(), &name, &problem)) {
        std::fprintf(stderr, "the programs cannot name %s: %s\n", path.string().c_str(),
                     W32SI_DescribeTextProblemForSystem(problem).c_str());
        std::exit(2);
    }
    return name;
}

inline const std::filesystem::path &FuzzScratchFolder() {
    struct Folder {
        std::filesystem::path Root =
            std::filesystem::temp_directory_path() / ("fuzz_scratch_" + std::to_string(getpid()));
        Folder() {
            std::filesystem::create_directories(Root / "dravik");
            W32SI_SetProgramPath((Root / "dravik" / "fuzz").c_str());
        }
        ~Folder() {
            std::error_code ignored;
            std::filesystem::remove_all(Root, ignored);
        }
    };
    static const Folder folder;
    return folder.Root;
}

// Writes the bytes to the file of the scratch folder (a path relative to it), making its folder;
// answers the file's path.
inline std::string FuzzWriteScratchFile(const std::string &relative, const uint8_t *data, size_t size) {
    const std::filesystem::path path = FuzzScratchFolder() / relative;
    std::filesystem::create_directories(path.parent_path());
    std::ofstream(path, std::ios::binary | std::ios::trunc)
        .write(reinterpret_cast<const char *>(data), static_cast<std::streamsize>(size));
    return path.string();
}

inline std::string FuzzReadScratchFile(const std::string &path) {
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}
