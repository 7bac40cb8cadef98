// The configuration store's file as a program reads it at start-up: a registry document in XML form
// when the file holds one of its type, else the older binary registry stream, both from the file.
// The store itself lives in the window framework, which the fuzz build leaves out, so the read is
// made here in the same two steps. The bytes go to one scratch file of this process first.
#include "FuzzSeedTypes.h"
#include "FuzzSupport.h"
#include "KVXREG_XMLRegistrySupport.h"
#include "KV_FileName.h"
#include "KV_Registry.h"
#include "KV_RegistryBinaryStream.h"

#include <filesystem>
#include <fstream>
#include <string>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size) {
    static const std::string path = (FuzzScratchFolder() / "configuration.cfg").string();
    std::ofstream(path, std::ios::binary | std::ios::trunc)
        .write(reinterpret_cast<const char *>(data), static_cast<std::streamsize>(size));
    FuzzRead([&] {
        const KV_FileName fileName(FuzzProgramName(path).c_str());
        KV_RegistryFolder root;
        if (KVXREG_FileContainsRegistryDocument(fileName, FuzzRegistryUID())) {
            KVXREG_LoadFolderFromFileInXMLFormat(fileName, root, FuzzRegistryType, FuzzRegistryUID());
            return;
        }
        KV_BinaryStreamParser parser(KV_CreateFileStreamSource(fileName.GetPathName(), 0));
        KV_LoadRegistryFolderFromBinaryStream(parser, root);
    });
    return 0;
}
