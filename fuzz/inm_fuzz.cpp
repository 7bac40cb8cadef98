// INM studies as the INM import reads them: the fuzzed bytes split into the study's location
// points, runways, runway ends, tracks, track segments and profile points, the case's operations
// and the system's profile points, each a dBase table where INM keeps it. Every step of the import
// runs in order into a fresh case, which must then survive the case file (saved, read back and
// saved again alike).
#include "Dravik_ImportFromINM.h"
#include "FuzzCase.h"
#include "FuzzCaseInputs.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size) {
    FuzzSetUpCaseEditor();
    const std::vector<std::string> parts = FuzzSplitInto(data, size, FuzzINM_NumTables);
    std::vector<KV_FileName> files;
    for (int i = 0; i < FuzzINM_NumTables; ++i)
        files.push_back(FuzzScratchFileName(FuzzINMTableFiles[i], parts[size_t(i)]));
    Dravik_Case aCase;
    FuzzStartNewCase(aCase);
    bool read = false;
    FuzzRead([&] {
        Dravik_Importer_INM importer(aCase, files[FuzzINM_SystemProfPts], files[FuzzINM_OpsCalc],
                                     KV_Point<double>(-84.25, 33.5));
        importer.ImportPoints();
        importer.ImportRunways();
        importer.ImportFlightTracks();
        importer.ImportFlightProfiles();
        read = true;
    });
    if (read)
        FuzzCheckCaseRoundTrip(aCase, Dravik_CaseFileFormat_Binary);
    return 0;
}
