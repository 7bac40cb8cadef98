// A document of one table of rows x columns cells of a short number each (default 10000 x 10, the
// size of a receptor listing), read from its markup with the document DTD, parsed into blocks and
// laid out on A4 pages at 300 dots per inch. For each stage it prints the time and the heap in use
// per cell (from the allocator's own count), so that the stage whose cells cost most shows. The
// peer is the markup's own size: the bytes of text per cell.
//
//   document_table_bench [rows] [columns]

#include "DocumentBenchPageCanvas.h"
#include "KVFO_Cache.h"
#include "KVFO_DistributionContext.h"
#include "KVFO_Document.h"
#include "KVFO_DocumentRenderer.h"
#include "KVFO_ExternalContext.h"
#include "KVFO_GetDocumentDTD.h"
#include "KVFO_ImageDC.h"
#include "KVFO_ParseDocument.h"
#include "KVFO_Stylesheet.h"
#include "KVIMG_Image.h"
#include "KVPIC_DeviceContextCanvas.h"
#include "KVXML_Reader.h"
#include "w32_gdiplus.h"

#include <malloc.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <string>

namespace {

using Clock = std::chrono::steady_clock;
using document_bench::PageCanvas;

std::string TableMarkup(int rows, int columns) {
    std::string text = "<kvfo_document><kvfo_section><kvfo_blockstream><kvfo_table>";
    for (int r = 0; r < rows; ++r) {
        text += "<kvfo_row>";
        for (int c = 0; c < columns; ++c)
            text += "<kvfo_flowcell>" + std::to_string(r * columns + c) + "</kvfo_flowcell>";
        text += "</kvfo_row>";
    }
    return text + "</kvfo_table></kvfo_blockstream></kvfo_section></kvfo_document>";
}

size_t HeapInUse() {
    return mallinfo2().uordblks;
}

struct Stage {
    const char *Name;
    double Seconds;
    size_t Bytes; // heap in use after the stage, above what was in use before the first
};

void Print(const Stage &stage, double cells) {
    std::printf("%-28s %8.3f s %10.0f bytes per cell\n", stage.Name, stage.Seconds, stage.Bytes / cells);
}

} // namespace

int main(int argc, char **argv) {
    const int rows = argc > 1 ? std::max(1, std::atoi(argv[1])) : 10000;
    const int columns = argc > 2 ? std::max(1, std::atoi(argv[2])) : 10;
    const double cells = double(rows) * columns;
    PageCanvas page;
    const std::string markup = TableMarkup(rows, columns);
    const size_t base = HeapInUse();

    Clock::time_point start = Clock::now();
    KVXML_Reader reader(KV_String(markup.c_str(), int32_t(markup.size())), KV_String());
    reader.SetDTD(KVFO_GetDocumentDTD());
    const KVXML_Tree tree = reader.Read();
    const Stage read{"markup read into a tree", std::chrono::duration<double>(Clock::now() - start).count(),
                     HeapInUse() - base};

    start = Clock::now();
    size_t parsedBytes = 0;
    {
        KVFO_DistributionContext context(*page.Canvas, KVFO_ExternalContext(),
                                         KV_CountedPtr<KVFO_Cache>(new KVFO_Cache), true, "Table", false,
                                         KVFO_Stylesheet());
        const KVFO_ParsedDocument parsed = KVFO_ParseDocument(tree, context);
        parsedBytes = HeapInUse() - base;
    }
    const Stage parse{"tree parsed into blocks", std::chrono::duration<double>(Clock::now() - start).count(),
                      parsedBytes};

    start = Clock::now();
    KVFO_Document document;
    document.SetFormattingObjectsTree(tree);
    KVFO_DocumentRenderer renderer(document);
    renderer.Repaginate(*page.Canvas, 210, 297);
    const Stage layout{"parsed and laid out on pages",
                       std::chrono::duration<double>(Clock::now() - start).count(), HeapInUse() - base};

    std::printf("%d x %d cells, %d pages%s; the markup holds %.0f bytes per cell\n", rows, columns,
                renderer.GetNumPages(), renderer.HasFailed() ? " (layout failed)" : "",
                markup.size() / cells);
    for (const Stage &stage : {read, parse, layout})
        Print(stage, cells);
    return 0;
}
