#pragma once
// The example case's file (examples/case/) read as a registry folder, as the case reader is handed
// it, for the tests that damage its folders and lists before the reader takes them.

#include "Dravik_Case_IO.h"

#include "KVXREG_XMLRegistrySupport.h"
#include "KV_Registry.h"

#include "SondrelProgramText.h"

#include <filesystem>

inline KV_RegistryFolder ExampleCaseFolder() {
    KV_RegistryFolder folder;
    const std::filesystem::path file =
        std::filesystem::path(SONDREL_SOURCE_DIR) / "examples/case/Example Field.dravik";
    KVXREG_LoadFolderFromFileInXMLFormat(KV_FileName(sondrel_test::ProgramPath(file).c_str()), folder,
                                         Dravik_CaseDocumentTypeName, Dravik_CaseDocumentTypeUID);
    return folder;
}
