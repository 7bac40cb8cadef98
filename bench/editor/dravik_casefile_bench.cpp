// The case file on generated cases of 100, 1,000, 10,000 and 50,000 operations: saving it (through the
// temporary file and rename) and loading it, in the binary and the XML form. The peer of loading
// the XML form is the validating parse of the same file alone (the registry DTD, no callbacks),
// which any reader of the document pays before it builds anything; ReadCaseFolder is that file
// read into the folder tree alone, the part of the load shared by every registry document.
// OpenCase is the editor's own open of the file: the load, the lock, the loaded chunks taken into
// the current case and the checksums that tell a later edit from the file as read.

#include "EditorBenchCase.h"
#include "EditorBenchReport.h"

#include "Dravik_Case_IO.h"
#include "Dravik_Subsystem_SaveAndLoad.h"

#include "KVXML_Parser.h"
#include "KVXREG_XMLRegistrySupport.h"

#include <filesystem>
#include <map>
#include <memory>
#include <string>

#include <unistd.h>

namespace {
using namespace editor_bench;

// The generated cases, each made once and kept apart from the current case.
Dravik_Case &CaseOf(int operations) {
    static std::map<int, std::unique_ptr<Dravik_Case>> cases;
    std::unique_ptr<Dravik_Case> &kept = cases[operations];
    if (!kept) {
        kept = std::make_unique<Dravik_Case>();
        kept->Copy(GenerateOperationsCase(operations));
    }
    return *kept;
}

std::string FileName(int operations, Dravik_CaseFileFormatType format, const char *suffix = "") {
    return (std::filesystem::temp_directory_path() /
            (Numbered("dravik_casefile_bench_", getpid()) + Numbered("_", operations) +
             (format == Dravik_CaseFileFormat_Binary ? ".dravik" : ".xml") + suffix))
        .string();
}

// The case written once in the form, for the readers.
const std::string &SavedFile(int operations, Dravik_CaseFileFormatType format) {
    static std::map<std::pair<int, int>, std::string> names;
    std::string &name = names[{operations, int(format)}];
    if (name.empty()) {
        name = FileName(operations, format);
        Dravik_SaveCase(KV_FileName(name.c_str()), CaseOf(operations), format);
    }
    return name;
}

void SetCounters(benchmark::State &state, const std::string &file) {
    state.counters["chunks"] = double(CaseOf(int(state.range(0))).GetNumChunks());
    state.counters["file_bytes"] = double(std::filesystem::file_size(file));
}

void BM_SaveCase(benchmark::State &state) {
    const int operations = int(state.range(0));
    const auto format = static_cast<Dravik_CaseFileFormatType>(state.range(1));
    Dravik_Case &aCase = CaseOf(operations);
    const std::string name = FileName(operations, format, ".out");
    for (auto _ : state)
        Dravik_SaveCase(KV_FileName(name.c_str()), aCase, format);
    SetCounters(state, name);
    std::filesystem::remove(name);
}

void BM_LoadCase(benchmark::State &state) {
    const int operations = int(state.range(0));
    const auto format = static_cast<Dravik_CaseFileFormatType>(state.range(1));
    const std::string &name = SavedFile(operations, format);
    for (auto _ : state) {
        Dravik_Case loaded;
        Dravik_LoadCase(KV_FileName(name.c_str()), loaded);
        benchmark::DoNotOptimize(loaded.GetNumChunks());
    }
    SetCounters(state, name);
}

void BM_OpenCase(benchmark::State &state) {
    const int operations = int(state.range(0));
    const auto format = static_cast<Dravik_CaseFileFormatType>(state.range(1));
    const std::string &name = SavedFile(operations, format);
    for (auto _ : state) {
        // Each open starts from an empty current case, as the first open of a session does.
        state.PauseTiming();
        Dravik_Case empty;
        Dravik_GetCurrentCase()->Take(empty);
        Dravik_SaveAndLoad::ResetForTest();
        state.ResumeTiming();
        Dravik_SaveAndLoad::LoadCase(KV_FileName(name.c_str()));
        benchmark::DoNotOptimize(Dravik_GetCurrentCase()->GetNumChunks());
    }
    Dravik_SaveAndLoad::ResetForTest();
    SetCounters(state, name);
}

// The XML file read into the folder tree alone, as the load does before any object reads its
// folder: the part of the load that every registry document shares.
void BM_ReadCaseFolder(benchmark::State &state) {
    const int operations = int(state.range(0));
    const std::string &name = SavedFile(operations, Dravik_CaseFileFormat_XML);
    for (auto _ : state) {
        KV_RegistryFolder folder;
        KVXREG_LoadFolderFromFileInXMLFormat(KV_FileName(name.c_str()), folder, Dravik_CaseDocumentTypeName,
                                             Dravik_CaseDocumentTypeUID);
        benchmark::DoNotOptimize(folder.GetNumItems());
    }
    SetCounters(state, name);
}

void BM_ValidatingParse_Peer(benchmark::State &state) {
    const int operations = int(state.range(0));
    const std::string &name = SavedFile(operations, Dravik_CaseFileFormat_XML);
    for (auto _ : state) {
        KVXML_Parser parser(KV_FileName(name.c_str()), KV_String(), 1);
        parser.SetDTD(KVXREG_GetRegistryDTD());
        parser.Parse();
    }
    SetCounters(state, name);
}

struct RemoveAtExit {
    ~RemoveAtExit() {
        for (int operations : {100, 1000, 10000, 50000})
            for (Dravik_CaseFileFormatType format : {Dravik_CaseFileFormat_Binary, Dravik_CaseFileFormat_XML})
                std::filesystem::remove(FileName(operations, format));
    }
} const Cleanup;
} // namespace

// Arguments: operations, then the form (0 binary, 1 XML).
BENCHMARK(BM_SaveCase)->ArgsProduct({{100, 1000, 10000}, {0, 1}})->Apply(Spread);
BENCHMARK(BM_LoadCase)->ArgsProduct({{100, 1000, 10000, 50000}, {0, 1}})->Apply(Spread);
BENCHMARK(BM_OpenCase)->ArgsProduct({{1000, 10000, 50000}, {0, 1}})->Apply(Spread);
BENCHMARK(BM_ReadCaseFolder)->Arg(1000)->Arg(10000)->Apply(Spread);
BENCHMARK(BM_ValidatingParse_Peer)->Arg(100)->Arg(1000)->Arg(10000)->Arg(50000)->Apply(Spread);
