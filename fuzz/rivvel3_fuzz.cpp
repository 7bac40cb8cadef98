// The route model's own inputs (version 3) opened as cases; an imported case must then survive the
// case file (saved, read back and saved again alike).
#include "Dravik_Case_IO_Import_Rivvel3.h"
#include "Dravik_WarningSet.h"
#include "FuzzCase.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size) {
    FuzzSetUpCaseEditor();
    const KV_FileName file(FuzzProgramName(FuzzWriteScratchFile("input.ins", data, size)).c_str());
    Dravik_ContainsCase_Rivvel3(file);
    Dravik_Case aCase;
    FuzzStartNewCase(aCase);
    bool read = false;
    FuzzRead([&] {
        Dravik_WarningSet warnings;
        Dravik_ReadCase_Rivvel3(file, aCase, warnings);
        read = true;
    });
    if (read)
        FuzzCheckCaseRoundTrip(aCase, Dravik_CaseFileFormat_Binary);
    return 0;
}
