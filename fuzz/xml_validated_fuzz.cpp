// XML documents validated against a DTD as they are parsed (the registry DTD).
#include "FuzzSupport.h"
#include "KVXML_Reader.h"
#include "KVXREG_XMLRegistrySupport.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size) {
    static const KVXML_DocumentTypeDefinition dtd = KVXREG_GetRegistryDTD();
    FuzzRead([&] {
        KVXML_Reader reader(reinterpret_cast<const char *>(data), static_cast<int32_t>(size), "fuzz.xml");
        reader.SetDTD(dtd);
        reader.Read();
    });
    return 0;
}
