// Registry folders read from their binary stream form (case files, configuration).
#include "FuzzSupport.h"
#include "KV_Registry.h"
#include "KV_RegistryBinaryStream.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size) {
    FuzzRead([&] {
        KV_RegistryFolder folder;
        folder.ReadFromString(FuzzText(data, size));
    });
    return 0;
}
