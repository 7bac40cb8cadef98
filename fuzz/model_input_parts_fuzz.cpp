// The parts of the joined model inputs that the operations writer reads back from the programs
// that ran before it: the operations deck and the two preprocessors' noise decks joined into the
// OPX file, and the route model's input and its noise deck joined into the INX file. The fuzzed
// bytes split into three files. A join that succeeds must hold each part with its keywords.
#include "Dravik_CreateINSFile.h"
#include "Dravik_CreateOPSFile.h"
#include "FuzzCase.h"

#include <cstring>

namespace {

void ExpectPart(const std::string &joined, const char *keyword) {
    if (joined.find(keyword) == std::string::npos) {
        std::fprintf(stderr, "the joined file lacks the part that begins \"%s\"\n", keyword);
        std::abort();
    }
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size) {
    FuzzSetUpCaseEditor();
    const std::vector<std::string> parts = FuzzSplitInto(data, size, 3);
    const KV_FileName first = FuzzScratchFileName("first.dat", parts[0]);
    const KV_FileName flight = FuzzScratchFileName("flight.dat", parts[1]);
    const KV_FileName statics = FuzzScratchFileName("static.dat", parts[2]);
    const std::string opx = (FuzzScratchFolder() / "joined.opx").string();
    const std::string inx = (FuzzScratchFolder() / "joined.inx").string();
    FuzzRead([&] {
        Dravik_CreateOPXFile(first, flight, statics, KV_FileName(FuzzProgramName(opx).c_str()));
        const std::string joined = FuzzReadScratchFile(opx);
        if (joined.compare(0, 4, "CASE") != 0) {
            std::fprintf(stderr, "the joined operations file does not begin with its deck\n");
            std::abort();
        }
        ExpectPart(joined, "ENDOPS");
        ExpectPart(joined, "FLIGHTNOISE");
        ExpectPart(joined, "STATICNOISE");
        ExpectPart(joined, "ENDNOISE");
    });
    FuzzRead([&] {
        Dravik_CreateINXFile(first, flight, KV_FileName(FuzzProgramName(inx).c_str()));
        const std::string joined = FuzzReadScratchFile(inx);
        if (joined.compare(0, 17, "RIVVEL INPUT FILE") != 0) {
            std::fprintf(stderr, "the joined route model input does not begin with its input\n");
            std::abort();
        }
        ExpectPart(joined, "FLIGHTNOISE");
    });
    return 0;
}
