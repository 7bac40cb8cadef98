// The route model's older inputs (version 2) imported as cases, their aircraft codes mapped through
// the shipped code table; an imported case must then survive the case file (saved, read back and
// saved again alike).
#include "Dravik_Case_IO_Import_Rivvel2.h"
#include "Dravik_WarningSet.h"
#include "FuzzCase.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size) {
    FuzzSetUpCaseEditor();
    const KV_FileName file(FuzzProgramName(FuzzWriteScratchFile("input.dat", data, size)).c_str());
    Dravik_ContainsCase_Rivvel2(file);
    Dravik_Case aCase;
    FuzzStartNewCase(aCase);
    Dravik_WarningSet warnings;
    bool read = false;
    FuzzRead([&] {
        Dravik_ReadCase_Rivvel2(file, aCase, warnings);
        read = true;
    });
    if (read)
        FuzzCheckCaseRoundTrip(aCase, Dravik_CaseFileFormat_Binary);
    return 0;
}
