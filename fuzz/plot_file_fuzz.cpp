// Plot files as the plotter opens them: recognised by their content, read in the registry document
// form or the older binary form into a fresh plot. A plot that was read is written back, read
// again and written once more: the two writings must be the same file.
#include "FuzzScratch.h"
#include "FuzzSupport.h"
#include "Lumara_PlotHandle.h"

#include <cstdio>
#include <cstdlib>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size) {
    const KV_FileName file(FuzzProgramName(FuzzWriteScratchFile("input.lmr", data, size)).c_str());
    const std::string first = (FuzzScratchFolder() / "first.lmr").string();
    const std::string second = (FuzzScratchFolder() / "second.lmr").string();
    LumaraPlot::IsFileInLumara4PlotFormat(file);
    FuzzRead([&] {
        LumaraPlot plot;
        plot.ReadFromLumara4PlotFormatFile(file);
        plot.WriteToLumara4PlotFormatFile(KV_FileName(FuzzProgramName(first).c_str()));
        LumaraPlot again;
        again.ReadFromLumara4PlotFormatFile(KV_FileName(FuzzProgramName(first).c_str()));
        again.WriteToLumara4PlotFormatFile(KV_FileName(FuzzProgramName(second).c_str()));
        if (FuzzReadScratchFile(first) != FuzzReadScratchFile(second)) {
            std::fprintf(stderr, "a plot read back from its own file was saved differently\n");
            std::abort();
        }
    });
    return 0;
}
