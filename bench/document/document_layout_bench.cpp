// Lays out a long report on A4 pages through the document engine: paragraphs of 20 to 110 words in
// Times New Roman 12 points, a bold heading joined to the paragraph after it every ten paragraphs
// and a keep-together paragraph every seven, distributed from the first page's main area with
// pages made on demand. The peer is the floor of that work: measuring every word of the report on
// the same canvas once, as line breaking must. Both are timed in the same process and the ratio is
// printed.
//
//   document_layout_bench [paragraphs]        (default 1000)

#include "DocumentBenchPageCanvas.h"
#include "KVFO_Block_Paragraph.h"
#include "KVFO_DistributeBlockStream.h"
#include "KVFO_DistributionContext.h"
#include "KVFO_FormattedDocument.h"
#include "KVFO_ImageDC.h"
#include "KVFO_Page.h"
#include "KVFO_PageSequenceGenerator.h"
#include "KVIMG_Image.h"
#include "KVPIC_DeviceContextCanvas.h"
#include "w32_gdi_functions.h"
#include "w32_gdiplus.h"

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

namespace {

using Clock = std::chrono::steady_clock;
using BreakType = KVFO_FormattingOptions::BlockBreakType;

using document_bench::Dpi;
using document_bench::PageCanvas;
const KVFO_Rect PageArea(25, 25, 160, 247); // A4 with 25 mm margins

const char *const Vocabulary[] = {"noise",    "aircraft", "runway",    "approach", "departure", "contour",
                                  "receptor", "level",    "day-night", "exposure", "track",     "operations",
                                  "engine",   "power",    "setting",   "the",      "of",        "and"};

std::string WordAt(int paragraph, int word) {
    return Vocabulary[(paragraph * 7 + word * 5 + word / 3) % 18];
}

int WordsIn(int paragraph) {
    return paragraph % 10 == 0 ? 3 : 20 + (paragraph * 37) % 91;
}

struct LayoutResult {
    double Seconds;
    int Pages;
    bool Complete;
};

LayoutResult LayOut(KVPIC_Canvas &canvas, int numParagraphs) {
    const Clock::time_point start = Clock::now();
    KV_CountedPtr<KVFO_Cache> cache(new KVFO_Cache);
    KVFO_DistributionContext context(canvas, KVFO_ExternalContext(), cache, true, "Report", false,
                                     KVFO_Stylesheet());
    KVFO_FormattingOptionsFactory &factory = context.Factory;
    KVFO_BlockStream stream(context);
    for (int p = 0; p < numParagraphs; ++p) {
        factory.PushCurrentOptionsStack();
        if (p % 10 == 0) {
            factory.SetFontHeightInPoints(16, false);
            factory.SetFontWeight(700, false);
            factory.SetBlockBreakAfter(BreakType::Never, false);
        }
        factory.SetBlockKeepTogether(p % 7 == 3, false);
        const KVFO_FormattingOptions options = factory.GetFormattingOptions();
        factory.PopCurrentOptionsStack();
        auto *paragraph = new KVFO_Block_Paragraph(context, options);
        for (int w = 0; w < WordsIn(p); ++w)
            paragraph->AddFlowObject(new KVFO_FlowObject_Text(context, options, WordAt(p, w).c_str()));
        stream.AddBlock(paragraph);
    }
    KVFO_FormattedDocument document;
    document.Reset(PageArea);
    factory.PushCurrentOptionsStack();
    KVFO_PageSequenceGenerator generator(context, factory.GetFormattingOptions());
    factory.PopCurrentOptionsStack();
    KVFO_Page *first = document.GenerateNewPage(context, TOCNameInfoType(), BreakType::AsNeeded, &generator);
    const bool complete = KVFO_DistributeBlockStream(context, stream, first->GetFirstDefaultContentArea(),
                                                     KVFO_DistributeBlockStream_Options());
    context.PerformPageRefFixups();
    const double seconds = std::chrono::duration<double>(Clock::now() - start).count();
    return {seconds, document.GetNumPages(), complete};
}

double MeasureWords(KVPIC_Canvas &canvas, int numParagraphs, double &sink) {
    const Clock::time_point start = Clock::now();
    KVR_AbstractFont body, heading;
    heading.SetHeightInPoints(16);
    heading.SetWeight(700);
    for (int p = 0; p < numParagraphs; ++p) {
        canvas.SetFont(p % 10 == 0 ? heading : body);
        for (int w = 0; w < WordsIn(p); ++w)
            sink += canvas.GetTextSizeInMillimeters(WordAt(p, w).c_str()).x;
    }
    return std::chrono::duration<double>(Clock::now() - start).count();
}

} // namespace

int main(int argc, char **argv) {
    const int numParagraphs = argc > 1 ? std::max(1, std::atoi(argv[1])) : 1000;
    PageCanvas page;
    double sink = 0;
    // The best of three runs of each, after one warm-up run that loads the fonts.
    LayOut(*page.Canvas, 10);
    LayoutResult best{1e30, 0, false};
    double measured = 1e30;
    for (int run = 0; run < 3; ++run) {
        const LayoutResult r = LayOut(*page.Canvas, numParagraphs);
        if (r.Seconds < best.Seconds)
            best = r;
        measured = std::min(measured, MeasureWords(*page.Canvas, numParagraphs, sink));
    }
    int words = 0;
    for (int p = 0; p < numParagraphs; ++p)
        words += WordsIn(p);
    std::printf("paragraphs %d, words %d, pages %d%s\n", numParagraphs, words, best.Pages,
                best.Complete ? "" : " (not all placed in full)");
    std::printf("layout          %8.1f ms  (%.2f ms per page)\n", best.Seconds * 1e3,
                best.Seconds * 1e3 / best.Pages);
    std::printf("measuring words %8.1f ms\n", measured * 1e3);
    std::printf("ratio layout / measuring %.2f\n", best.Seconds / measured);
    return sink > 0 ? 0 : 1;
}
