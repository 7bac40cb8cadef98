// Layout form files, XML or the older binary form, read from a file as the form input control
// reads a file the user chose.
#include "FuzzSupport.h"
#include "KVFORM_FormFile.h"

#include <fstream>
#include <string>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size) {
    static const std::string path = (FuzzScratchFolder() / "form.kvform").string();
    std::ofstream(path, std::ios::binary | std::ios::trunc)
        .write(reinterpret_cast<const char *>(data), std::streamsize(size));
    const KV_FileName fileName(KV_String(FuzzProgramName(path).c_str()));
    KVFORM_ContainsForm(fileName);
    FuzzRead([&] { KVFORM_ReadForm(fileName); });
    return 0;
}
