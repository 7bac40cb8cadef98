// Document type definitions read as text (an external subset).
#include "FuzzSupport.h"
#include "KVXML_Parser.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size) {
    FuzzRead([&] {
        KVXML_Parser parser(reinterpret_cast<const char *>(data), static_cast<int32_t>(size), "fuzz.dtd", 0);
        parser.ParseDTD();
    });
    return 0;
}
