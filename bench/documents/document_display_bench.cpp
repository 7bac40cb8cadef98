// Lays a generated, formatted report out in the document display glyph on the headless display (one
// layout, which repaginates the whole document up to four times to decide the scroll bars, then a
// page-down scroll and a draw) and paginates it for the print preview on the printer's device
// context. The peer of each is one plain pagination of the same document by the document renderer
// on a canvas of the same kind, which every output does at least once; both are timed in the same
// process and the ratio is printed.
//
//   document_display_bench [chapters]        (default 200)

#include "KVFO_DocumentRenderer.h"
#include "KVFO_GetDocumentDTD.h"
#include "KVFOxKVF_DocumentDisplayGlyph.h"
#include "KVFOxKVF_PrintPreviewPageDisplayGlyph.h"
#include "KVF_Canvas.h"
#include "KVF_Metrics.h"
#include "KVLOW_WIN_Core.h"
#include "KVPIC_DeviceContextCanvas.h"
#include "KVRPT_FormattingStylesheet.h"
#include "KVRPT_FormattingStylesheetOptions.h"
#include "KVR_DeviceContext.h"
#include "KVXML_Reader.h"
#include "KV_Assert.h"
#include "KV_CommandLine.h"
#include "KV_InitializationService.h"
#include "KV_Printer.h"

#include <w32_gdi_functions.h>
#include <w32_kernel.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <string>

namespace {

using Clock = std::chrono::steady_clock;

std::string Chapter(int c) {
    std::string s =
        "<section id='c" + std::to_string(c) + "'><title>Chapter " + std::to_string(c) + "</title>\n";
    for (int p = 0; p < 50; ++p)
        s += "<para>Paragraph " + std::to_string(p) +
             ": the <bold>noise</bold> levels at the receptors under the "
             "<italic>approach</italic> tracks are listed in <iref target='t" +
             std::to_string(c) + "'/>, with the runway use by day and night.</para>\n";
    s += "<caption type='table' id='t" + std::to_string(c) +
         "'><title>Levels</title><table><tableheader><tablecolumnheader>Runway</tablecolumnheader>"
         "<tablecolumnheader>dB</tablecolumnheader></tableheader>";
    for (int r = 0; r < 5; ++r)
        s += "<tablerow><tablecell>0" + std::to_string(r) + "L</tablecell><tablecell>6" + std::to_string(r) +
             ".5</tablecell></tablerow>";
    s += "</table></caption>\n<orderedlist>";
    for (int i = 0; i < 5; ++i)
        s += "<listitem><para>Step " + std::to_string(i) + "</para></listitem>";
    return s + "</orderedlist>\n</section>\n";
}

KVFO_Document FormattedReport(int chapters) {
    std::string text = "<?xml version='1.0'?>\n<section author='Bench'><title>Generated report</title>\n";
    for (int c = 0; c < chapters; ++c)
        text += Chapter(c);
    text += "</section>\n";
    KVXML_Reader reader(KV_String(text.c_str(), int32_t(text.size())), KV_String());
    KVRPT_FormattingStylesheetOptions o;
    o.SetShowTitlePage(true);
    o.SetShowTableOfContents(true);
    o.SetGenerateBodyPageFrames(true);
    o.SetAutoPrefixSections(true);
    o.SetAutoPrefixCaptions(true);
    o.SetChapterPageBreak(KVRPT_FormattingStylesheetOptions::PageBreak_OddPage);
    const KV_String formatted = KVRPT_GetFormattingStylesheet(o).Apply(reader.Read());
    KVXML_Reader engine(formatted, KV_String());
    engine.SetDTD(KVFO_GetDocumentDTD());
    KVFO_Document document;
    document.SetFormattingObjectsTree(engine.Read());
    document.SetName("Generated report");
    return document;
}

// The program's start-up stages, so that the metrics and the printer service exist.
void StartUp() {
    using IS = KV_InitializationService;
    setenv("SONDREL_DISPLAY", "headless", 1);
    KVLOW_WIN_SetInstanceHandle(GetModuleHandleA(nullptr));
    KVLOW_WIN_SetMainWindowHandle(reinterpret_cast<HWND>(uintptr_t(0x5000)));
    W32SI_SetPrintOutputFolder("/tmp");
    for (int32_t stage = IS::GetMostRecentStageCompleted() + 1; stage <= IS::Stage_InitializeComplete;
         ++stage) {
        if (stage == IS::Stage_InitializeDefinition + 1)
            for (KV_CommandLine_UnrecognizedElementIter i(KV_CommandLine_UnrecognizedElementIter::Subset_All);
                 i.IsAnother(); i.AdvanceToNext())
                i.SetRecognized();
        IS::PerformStage(static_cast<IS::StageType>(stage));
    }
}

template <class F> double Seconds(F &&f) {
    const auto start = Clock::now();
    f();
    return std::chrono::duration<double>(Clock::now() - start).count();
}

} // namespace

int main(int argc, char **argv) {
    const int chapters = argc > 1 ? std::max(1, std::atoi(argv[1])) : 200;
    // The generated report's rules report nothing, but a failed assertion must not stop a timing run.
    KV_SetBadAssertAction(KV_BadAssertAction_LogAndContinue);
    StartUp();
    const KVFO_Document document = FormattedReport(chapters);

    // The display: one layout at 1000 x 800 pixels, then a page down and a draw.
    KVF_Glyph root;
    auto *display = new KVFOxKVF_DocumentDisplayGlyph(document);
    root.AddChild(display);
    const double layout = Seconds([&] { root.LayoutChild(display, KVF_Rectangle(0, 0, 1000, 800)); });
    HDC dc = CreateCompatibleDC(nullptr);
    BITMAPINFO info{};
    info.bmiHeader.biSize = sizeof info.bmiHeader;
    info.bmiHeader.biWidth = 1000;
    info.bmiHeader.biHeight = 800;
    info.bmiHeader.biPlanes = 1;
    info.bmiHeader.biBitCount = 32;
    void *bits = nullptr;
    HBITMAP bitmap = CreateDIBSection(dc, &info, DIB_RGB_COLORS, &bits, nullptr, 0);
    HGDIOBJ old = SelectObject(dc, bitmap);
    const double scroll = Seconds([&] {
        display->ScrollPageDown();
        KVF_Canvas canvas(dc, CreateRectRgn(0, 0, 1000, 800), false);
        canvas.UseClippingRegion();
        display->DrawSelf(canvas);
    });
    // Its peer: one pagination of the same document on the screen's metric device context.
    const double f = display->GetPixelToMillimeterScalingFactor().x;
    const double screenPeer = Seconds([&] {
        KVFO_DocumentRenderer renderer(document);
        KVR_DeviceContext metric = KVF_GetMetricDC();
        KVPIC_DeviceContextCanvas canvas(metric.GetDC(), KV_Rectangle<int32_t>(0, 0, 1000, 800),
                                         KVPIC_Canvas::Destination_Screen, KV_Point<double>(0, 0), true);
        canvas.Initialize();
        renderer.Repaginate(canvas, 1000 * f, KVFO_DocumentRenderer::AsLongAsNecessary);
    });

    // The preview: pagination on the printer's device context (no job), and its peer, one
    // pagination by the renderer on a printer-kind canvas of the printing area's size.
    int32_t pages = 0;
    const double preview = Seconds([&] {
        KVFOxKVF_PrintPreviewPageDisplayGlyph pageDisplay(document);
        pages = pageDisplay.GetDocumentRenderer().GetNumPages();
    });
    const double printerPeer = Seconds([&] {
        KV_PrinterPrintOptions options = KV_PrinterManager::GetDefaultPrintOptions();
        KV_PrinterDocument printer = KV_PrinterManager::CreatePrinterDocument(
            "peer", options, KV_PrinterManager::PrinterInitialization_LayoutOnly);
        KVPIC_DeviceContextCanvas canvas(printer.GetCurrentPageDC(), printer.GetPrintingArea(),
                                         KVPIC_Canvas::Destination_Printer, KV_Point<double>(0, 0), true);
        canvas.Initialize();
        KVFO_DocumentRenderer renderer(document);
        renderer.Repaginate(canvas, KVFO_DocumentRenderer::QueryCanvas, KVFO_DocumentRenderer::QueryCanvas);
    });
    SelectObject(dc, old);
    DeleteObject(bitmap);
    DeleteDC(dc);

    std::printf("chapters %d, display page %d x %d pixels, %d printed pages\n", chapters,
                display->GetDocumentSizeInPixels().x, display->GetDocumentSizeInPixels().y, pages);
    std::printf("display layout          %8.3f s   peer (one pagination) %8.3f s   ratio %.2f\n", layout,
                screenPeer, layout / screenPeer);
    std::printf("page down and draw      %8.3f s\n", scroll);
    std::printf("preview pagination      %8.3f s   peer (one pagination) %8.3f s   ratio %.2f\n", preview,
                printerPeer, preview / printerPeer);
    return 0;
}
