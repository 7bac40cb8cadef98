// Map display scheme files ("MapFormattingScheme"), as a scheme document or a digital line graph
// layer opens them: recognised by their content, read in the registry document form or the older
// binary form. A scheme that was read is written back, read again and written once more: the two
// writings must be the same file, or a save would change what was saved.
#include "FuzzScratch.h"
#include "FuzzSupport.h"
#include "KVGIS_MapDisplayScheme.h"

#include <cstdio>
#include <cstdlib>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size) {
    const KV_FileName file(
        FuzzProgramName(FuzzWriteScratchFile("input.MapFormattingScheme", data, size)).c_str());
    const std::string first = (FuzzScratchFolder() / "first.MapFormattingScheme").string();
    const std::string second = (FuzzScratchFolder() / "second.MapFormattingScheme").string();
    KVGIS_MapDisplayScheme_ContainsScheme(file);
    FuzzRead([&] {
        KVGIS_MapDisplayScheme scheme;
        int formatInfo = 0;
        KVGIS_MapDisplaySchemeCache.ReadDataFromFile(file, scheme, formatInfo);
        KVGIS_MapDisplaySchemeCache.WriteDataToFile(KV_FileName(FuzzProgramName(first).c_str()), scheme,
                                                    formatInfo);
        KVGIS_MapDisplayScheme again;
        KVGIS_MapDisplaySchemeCache.ReadDataFromFile(KV_FileName(FuzzProgramName(first).c_str()), again,
                                                     formatInfo);
        KVGIS_MapDisplaySchemeCache.WriteDataToFile(KV_FileName(FuzzProgramName(second).c_str()), again,
                                                    formatInfo);
        if (FuzzReadScratchFile(first) != FuzzReadScratchFile(second)) {
            std::fprintf(stderr, "a scheme read back from its own file was saved differently\n");
            std::abort();
        }
    });
    return 0;
}
