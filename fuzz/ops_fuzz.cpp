// Operations decks (OPS and OPX) imported as cases, with and without their points of interest; an
// imported case must then survive the case file (saved, read back and saved again alike).
#include "Dravik_Case_IO_Import_OPS.h"
#include "FuzzCase.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size) {
    if (size < 1)
        return 0;
    FuzzSetUpCaseEditor();
    const uint32_t options = data[0] & 1 ? Dravik_ImportOPSOption_SkipPointsOfInterest : 0;
    const KV_FileName file(FuzzProgramName(FuzzWriteScratchFile("input.ops", data + 1, size - 1)).c_str());
    Dravik_ContainsCase_OPS(file);
    Dravik_Case aCase;
    FuzzStartNewCase(aCase);
    bool read = false;
    FuzzRead([&] {
        Dravik_ImportCase_OPS(file, aCase, options);
        read = true;
    });
    if (read)
        FuzzCheckCaseRoundTrip(aCase, Dravik_CaseFileFormat_Binary);
    return 0;
}
