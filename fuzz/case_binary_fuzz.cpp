// Case files in the binary form of ordinary use. The fuzzed bytes are the case folder's registry
// stream, which the file holds deflated behind its header: framed here as the case file frames
// it, so that the fuzzer reaches the chunks' readers rather than the inflater. A case that was
// read is saved in binary form, read back and saved again, and the two files must be the same.
#include "FuzzCase.h"
#include "KVZIP_ZLib.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size) {
    static const bool configured = [] {
        ZLib_SetMaximumInflatedSize(int64_t(64) << 20);
        return true;
    }();
    (void)configured;
    FuzzSetUpCaseEditor();
    const KV_String file =
        Dravik_GetBinaryFileFormatHeaderText() + ZLib_Deflate(FuzzText(data, size), ZLib_DeflateOptions());
    const KV_FileName fileName =
        FuzzScratchFileName("input.case", std::string(file.GetCharPtr(), size_t(file.GetLength())));
    Dravik_Case aCase;
    bool read = false;
    FuzzRead([&] {
        Dravik_LoadCase(fileName, aCase);
        read = true;
    });
    if (read)
        FuzzCheckCaseRoundTrip(aCase, Dravik_CaseFileFormat_Binary);
    return 0;
}
