// The summary of the case file and edit benchmarks: growth of the time per chunk from the
// smallest to the largest case, the XML load against the validating parse of the same file, and
// whether one edit costs the same whatever the case's size.

#include "EditorBenchReport.h"

#include <string>

namespace {
std::string Name(const char *benchmark, int operations, int form = -1) {
    std::string name(benchmark);
    name += '/';
    name += std::to_string(operations);
    if (form >= 0) {
        name += '/';
        name += std::to_string(form);
    }
    return name + "/real_time";
}
} // namespace

int main(int argc, char **argv) {
    using editor_bench::SummaryReporter;
    benchmark::Initialize(&argc, argv);
    SummaryReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    benchmark::Shutdown();
    for (const char *what : {"BM_SaveCase", "BM_LoadCase"})
        for (int form : {0, 1})
            reporter.PrintGrowth(std::string(what) + (form ? " XML" : " binary") +
                                     ", 100 -> 10,000 operations",
                                 Name(what, 100, form), 100, Name(what, 10000, form), 10000);
    for (int operations : {100, 1000, 10000, 50000}) {
        reporter.PrintRatio(std::to_string(operations) + " operations: XML load against its validating parse",
                            Name("BM_LoadCase", operations, 1), Name("BM_ValidatingParse_Peer", operations));
        reporter.PrintRatio(std::to_string(operations) + " operations: binary load against the XML load",
                            Name("BM_LoadCase", operations, 0), Name("BM_LoadCase", operations, 1));
    }
    for (int operations : {1000, 10000})
        reporter.PrintRatio(std::to_string(operations) +
                                " operations: the editor's open of the XML file against its validating parse",
                            Name("BM_OpenCase", operations, 1), Name("BM_ValidatingParse_Peer", operations));
    for (const char *what :
         {"BM_OneEditWithUndoStep", "BM_UndoChecksumAfterEdit", "BM_DeltaOfOneEdit", "BM_CaseCopy"})
        reporter.PrintFlatness(std::string(what) + ", 10,000 against 100 operations", Name(what, 100),
                               Name(what, 10000));
    return 0;
}
