// Registry folders read from their XML document form, checked against the registry DTD.
#include "FuzzSeedTypes.h"
#include "FuzzSupport.h"
#include "KVXREG_XMLRegistrySupport.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size) {
    FuzzRead([&] {
        KV_RegistryFolder folder;
        KVXREG_LoadFolderFromStringInXMLFormat(FuzzText(data, size), folder, FuzzRegistryType,
                                               FuzzRegistryUID());
    });
    return 0;
}
