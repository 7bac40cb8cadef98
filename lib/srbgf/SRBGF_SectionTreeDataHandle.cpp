/*
 * Serves grid files as documents through one file-wide data type object, which recognises, reads
 * and writes them and holds the table of open grids. Plain requests go straight to that object.
 * The NamedFile functions first test the open grid for unsaved changes and, if it has some, let
 * the installed hook choose between memory and disk.
 */
#include "SRBGF_SectionTreeDataHandle.h"

#include "KV_Assert.h"
#include "SRBGF_StreamReader_SRGFFormat.h"
#include "SRBGF_StreamWriter_SRGFFormat.h"

namespace {
class SRBGF_SectionTreeDataTypeClass
    : public KVEX_DataType<SRBGF_SectionTree, SRBGF_SectionTreeHandle_FormatInfoType> {
public:
    SRBGF_SectionTreeDataTypeClass() : KVEX_DataType(13) {}

    bool FileContainsDataOfThisType(const KV_FileName &fileName) const override {
        return SRBGF_DoesFileContainGridInAnyFormat(fileName);
    }
    void ReadDataFromFile(const KV_FileName &fileName, SRBGF_SectionTree &tree,
                          SRBGF_SectionTreeHandle_FormatInfoType &format) override {
        // The later save goes by this number alone. A file that is not in the SRAGF form gets 0
        // and is written back as binary.
        format = SRBGF_DoesFileContainGridInSRAGFFormat(fileName) ? 1 : 0;
        SRBGF_ReadGridFromFile(fileName, tree);
    }
    void WriteDataToFile(const KV_FileName &fileName, const SRBGF_SectionTree &tree,
                         const SRBGF_SectionTreeHandle_FormatInfoType &format) override {
        // Other numbers are refused before the writer is called, so nothing is written for them.
        if (format != 0 && format != 1) {
            KV_AssertFailed("false", "SRBGF_SectionTreeDataHandle");
            return;
        }
        SRGF_WriteToSRGFFormatFile(fileName, tree,
                                   format == 1 ? SRGF_StreamWriter_ASCII : SRGF_StreamWriter_Binary);
    }
};

SRBGF_SectionTreeDataTypeClass SRBGF_SectionTreeCache;
SRBGF_UnsavedGridChoiceHook UnsavedGridChoiceHook = nullptr;
} // namespace

SRBGF_SectionTreeHandle SRBGF_GetSectionTreeHandle(const KV_FileName &fileName, uint32_t options) {
    return SRBGF_SectionTreeCache.GetDataView(fileName, options);
}

bool SRBGF_ContainsSectionTree(const KV_FileName &fileName) {
    return SRBGF_SectionTreeCache.ContainsThisTypeOfData(fileName);
}

void SRBGF_SetUnsavedGridChoiceHook(SRBGF_UnsavedGridChoiceHook hook) {
    UnsavedGridChoiceHook = hook;
}

bool SRBGF_IsSectionTreeChangedInMemory(const KV_FileName &fileName) {
    if (fileName.IsNull())
        return false;
    // Null means that the grid is not open, which counts as unchanged.
    const KVEX_DataInstanceBase *open = SRBGF_SectionTreeCache.FindInInstanceTable(fileName);
    return open && open->NeedsToBeSaved;
}

SRBGF_UnsavedGridChoiceType SRBGF_ChooseBetweenOpenGridAndFile(const KV_FileName &fileName) {
    if (!SRBGF_IsSectionTreeChangedInMemory(fileName) || !UnsavedGridChoiceHook)
        return SRBGF_UnsavedGridChoice_UseFile;
    return UnsavedGridChoiceHook(fileName);
}

SRBGF_SectionTree SRBGF_GetSectionTreeOfNamedFile(const KV_FileName &fileName) {
    // The test for changes is needed here as well: the choice function also answers UseFile for an
    // unchanged grid, which would then be read again instead of shared.
    if (SRBGF_IsSectionTreeChangedInMemory(fileName) &&
        SRBGF_ChooseBetweenOpenGridAndFile(fileName) == SRBGF_UnsavedGridChoice_UseFile) {
        if (!KV_FileUtils::FileExists(fileName))
            throw KV_Exception("Error reading file",
                               KV_Format("The file '{$1}' cannot be found.", fileName.GetAbsolutePathName()));
        // Read into a local tree, past the table of open grids, so the open document keeps its
        // changes.
        SRBGF_SectionTree tree;
        SRBGF_ReadGridFromFile(fileName, tree);
        return tree;
    }
    return SRBGF_GetSectionTreeHandle(fileName, KVEX_GetDataView_FileMustExist).AccessData_ReadOnly();
}

SRBGF_SectionTreeHandle SRBGF_GetSectionTreeHandleOfNamedFile(const KV_FileName &fileName, uint32_t options) {
    if (SRBGF_IsSectionTreeChangedInMemory(fileName) &&
        SRBGF_ChooseBetweenOpenGridAndFile(fileName) == SRBGF_UnsavedGridChoice_UseFile)
        options |= KVEX_GetDataView_OwnCopyOfFile;
    return SRBGF_GetSectionTreeHandle(fileName, options);
}
