// The route model's old-to-new aircraft code table, read and checked against the shipped route
// noise database; every entry read is looked up again the way the version 2 import does.
#include "Dravik_Case_IO_Import_Rivvel2.h"
#include "Dravik_Noisefile.h"
#include "FuzzCase.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size) {
    FuzzSetUpCaseEditor();
    const KV_FileName file(FuzzProgramName(FuzzWriteScratchFile("code table.txt", data, size)).c_str());
    Dravik_RivvelOldToNewAircraftCodeTable table;
    FuzzRead([&] { LoadRivvelOldToNewAircraftCodeTable(file, table); });
    FuzzRead([&] {
        const Dravik_Noisefile &db = Dravik_GetNoisefile(Dravik_NoisefileFlavor_Rivvel);
        for (auto it = table.GetValueIterator(); it.IsValid(); it.Increment()) {
            const OldToNewAircraftTableEntryType &e = it.Value();
            Dravik_FindRivvelFlyoverRecord(db, e.Aircraft, e.Engine, e.OperationalPowerCode);
            Dravik_Noisefile_InterpolationCodeType code;
            Dravik_RivvelInterpolationCodeOfName(e.PowerUnits, code);
        }
    });
    return 0;
}
