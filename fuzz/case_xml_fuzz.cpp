// Case files in the XML registry document form, as File > Open reads them: a case that was read is
// saved in the same form, read back and saved again, and the two files must be the same bytes.
#include "FuzzCase.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size) {
    FuzzSetUpCaseEditor();
    const KV_FileName file(FuzzProgramName(FuzzWriteScratchFile("input.case", data, size)).c_str());
    Dravik_ContainsCase(file);
    Dravik_Case aCase;
    bool read = false;
    FuzzRead([&] {
        Dravik_LoadCase(file, aCase);
        read = true;
    });
    if (read)
        FuzzCheckCaseRoundTrip(aCase, Dravik_CaseFileFormat_XML);
    return 0;
}
