// dBase III tables (shapefile attributes, imported cases): the recognition and the whole read.
#include "FuzzSupport.h"
#include "KVDBF_Utils.h"
#include "KV_StringStreamSource.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size) {
    FuzzRead([&] {
        const KV_String bytes = FuzzText(data, size);
        if (KVDBF_Utils::IsDBFFile(KV_CreateStringStreamSource(bytes)))
            KVDBF_Utils::ReadTable(KV_CreateStringStreamSource(bytes), "fuzz.dbf");
    });
    return 0;
}
