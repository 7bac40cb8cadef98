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
        format = SRBGF_DoesFileContainGridInSRAGFFormat(fileName) ? 1 : 0;
        SRBGF_ReadGridFromFile(fileName, tree);
    }
    void WriteDataToFile(const KV_FileName &fileName, const SRBGF_SectionTree &tree,
                         const SRBGF_SectionTreeHandle_FormatInfoType &format) override {
        if (format != 0 && format != 1) {
            KV_AssertFailed("false", "SRBGF_SectionTreeDataHandle");
            return;
        }
        SRGF_WriteToSRGFFormatFile(fileName, tree,
                                   format == 1 ? SRGF_StreamWriter_ASCII : SRGF_StreamWriter_Binary);
    }
};

SRBGF_SectionTreeDataTypeClass SRBGF_SectionTreeCache;
} // namespace

SRBGF_SectionTreeHandle SRBGF_GetSectionTreeHandle(const KV_FileName &fileName, uint32_t options) {
    return SRBGF_SectionTreeCache.GetDataView(fileName, options);
}

bool SRBGF_ContainsSectionTree(const KV_FileName &fileName) {
    return SRBGF_SectionTreeCache.ContainsThisTypeOfData(fileName);
}
