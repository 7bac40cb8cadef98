// XML documents without a DTD of their own given by the caller: the event parser building a tree.
#include "FuzzSupport.h"
#include "KVXML_Reader.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size) {
    FuzzRead([&] {
        KVXML_Reader reader(reinterpret_cast<const char *>(data), static_cast<int32_t>(size), "fuzz.xml");
        reader.Read();
    });
    return 0;
}
