// The import of objects from another case: the fuzzed file is read by the first reader that knows
// its content and every object of every importable type is copied into the current case, its
// linked objects too when the first byte says so, the single-instance objects when its second bit
// does. The current case must then survive the case file (saved, read back and saved again alike).
#include "Dravik_ChunkType.h"
#include "Dravik_ImportFromNoiseCaseFile.h"
#include "FuzzCase.h"
#include "KV_Registry.h"

using namespace Dravik_ImportFromNoiseCaseFile;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size) {
    if (size < 1)
        return 0;
    FuzzSetUpCaseEditor();
    const uint8_t choices = data[0];
    const KV_FileName file(FuzzProgramName(FuzzWriteScratchFile("other.case", data + 1, size - 1)).c_str());
    Dravik_Case imported;
    bool read = false;
    FuzzRead([&] {
        LoadImportCase(file, imported);
        read = true;
    });
    if (!read)
        return 0;
    FuzzFreshCurrentCase();
    KV_RegistryFolder options;
    KV_SetFileName(&options, "ImportFromCaseFileName", file);
    SetAutomaticallyImportLinkedChunks(choices & 1, &options);
    for (auto it = Dravik_ChunkType::GetRegisteredTypes_User(); it.IsValid(); it.Increment()) {
        const Dravik_ChunkType *type = it.Value();
        if (!IsImportChunkType(type))
            continue;
        if (!type->IsMultipleInstance()) {
            SingleInstanceChunkImportOptionsType single;
            single.Import = (choices & 2) != 0;
            SetSingleInstanceChunkImportOptions(single, type->GetId(), &options);
        } else {
            MultipleInstanceChunkImportOptionsType multiple;
            multiple.FilteringOptions =
                Dravik_FilteringOptions(type->GetId(), Dravik_FilteringOptions::FilterMethod_PassAll);
            SetMultipleInstanceChunkImportOptions(multiple, type->GetId(), &options);
        }
    }
    bool copied = false;
    FuzzRead([&] {
        GetSummaryText(imported, file, GetApplicableInitialGroups(imported, *Dravik_GetCurrentCase()),
                       &options);
        AddImportedChunksToCurrentCase(imported, &options);
        copied = true;
    });
    if (copied)
        FuzzCheckCaseRoundTrip(*Dravik_GetCurrentCase(), Dravik_CaseFileFormat_Binary);
    return 0;
}
