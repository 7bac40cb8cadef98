// Lays out a generated report with KVFO_DocumentRenderer on a 300 dpi Letter canvas, then exports
// it as HTML and as text, at a quarter, a half and the whole of its length, so that growth faster
// than the page count shows. Each run happens in a child process of its own, so that its peak
// memory is its own. The peer of the layout is the floor of its work: parsing the same markup
// into a tree, which every output does first.
//
//   document_output_bench [chapters]        (default 132, some 500 pages)

#include "KVFO_DocumentRenderer.h"
#include "KVFO_ExportDocumentToHTML.h"
#include "KVFO_ExportDocumentToText.h"
#include "KVFO_GetDocumentDTD.h"
#include "KVFO_ImageDC.h"
#include "KVIMG_Image.h"
#include "KVLOW_WIN_Core.h"
#include "KVPIC_DeviceContextCanvas.h"
#include "KVXML_Reader.h"
#include "w32_gdi_functions.h"
#include "w32_gdiplus.h"
#include "w32_kernel.h"

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

namespace {

using Clock = std::chrono::steady_clock;
constexpr int Dpi = 300;
constexpr double LetterWidth = 215.9, LetterHeight = 279.4;

const char *const Vocabulary[] = {"noise",    "aircraft", "runway",    "approach", "departure", "contour",
                                  "receptor", "level",    "day-night", "exposure", "track",     "operations",
                                  "engine",   "power",    "setting",   "the",      "of",        "and"};

// The text depends only on the seed and the count, so each run and each child sees the same words.
// With seed 0 the indices run 0, 5, 10, 16, giving "noise contour track of"; the w / 3 term shifts
// the step at each third word. The modulus 18 must equal the number of entries in Vocabulary.
std::string Words(int seed, int count) {
    std::string text;
    for (int w = 0; w < count; ++w)
        text += std::string(w ? " " : "") + Vocabulary[(seed * 7 + w * 5 + w / 3) % 18];
    return text;
}

// Chapters of 24 paragraphs and one table each, about five pages a chapter.
std::string Report(int chapters) {
    // The contents section refers forward to pages that do not exist yet when it is laid out:
    // target 'c0' is matched by the pageid 'c0' on the first chapter's heading in the next
    // section.
    std::string markup = "<kvfo_document><kvfo_section page_number_format='page_number_format_i'>"
                         "<kvfo_blockstream><kvfo_para font_weight='bold'>Contents</kvfo_para>";
    for (int c = 0; c < chapters; ++c)
        markup += "<kvfo_para>Chapter " + std::to_string(c + 1) + " <kvfo_pageref target='c" +
                  std::to_string(c) + "'/></kvfo_para>";
    markup +=
        "</kvfo_blockstream></kvfo_section><kvfo_section start_page_number='continue'>"
        "<kvfo_pagesequencegenerator><kvfo_otherpage><kvfo_frame location='topmargin'><kvfo_blockstream>"
        "<kvfo_para><kvfo_field name='DocumentName'/> --- <kvfo_field name='ChapterName'/></kvfo_para>"
        "</kvfo_blockstream></kvfo_frame><kvfo_frame location='bottommargin'><kvfo_blockstream>"
        "<kvfo_para justification='center'>Page <kvfo_field name='Page'/></kvfo_para></kvfo_blockstream>"
        "</kvfo_frame></kvfo_otherpage></kvfo_pagesequencegenerator><kvfo_blockstream>";
    for (int c = 0; c < chapters; ++c) {
        markup += "<kvfo_blockgroup toc='true' tocname='Chapter " + std::to_string(c + 1) +
                  "'><kvfo_para pageid='c" + std::to_string(c) +
                  "' font_height='16 pt' font_weight='bold' block_break_after='never'>Chapter " +
                  std::to_string(c + 1) + "</kvfo_para>";
        for (int p = 0; p < 24; ++p) {
            const int seed = c * 24 + p;
            // Lengths run from 30 to 109 words: seed 0 gives 30, seed 1 gives 67, seed 2 gives
            // 104. As 37 and 80 share no factor, a length comes back only after 80 paragraphs.
            markup += "<kvfo_para>" + Words(seed, 30 + (seed * 37) % 80) + "</kvfo_para>";
            // The table follows the thirteenth paragraph and has six rows of three cells. Its
            // middle cell is 100 * r + c, so row 3 of chapter index 2 holds 302.
            if (p == 12) {
                markup += "<kvfo_table cell_border_thickness='0.3 mm'>";
                for (int r = 0; r < 6; ++r)
                    markup += "<kvfo_row><kvfo_flowcell>" + Words(seed + r, 2) +
                              "</kvfo_flowcell><kvfo_flowcell>" + std::to_string(100 * r + c) +
                              "</kvfo_flowcell><kvfo_flowcell>" + Words(seed, 5) +
                              "</kvfo_flowcell></kvfo_row>";
                markup += "</kvfo_table>";
            }
        }
        // A reference back to the first chapter, the counterpart of the forward ones in the
        // contents. The chapter with index 0 refers to its own page.
        markup +=
            "<kvfo_para>As chapter 1 on page <kvfo_pageref target='c0'/> said.</kvfo_para></kvfo_blockgroup>";
    }
    return markup + "</kvfo_blockstream></kvfo_section></kvfo_document>";
}

// The parse, layout, HTML and text runs each call this inside their timed work, so the last three
// times include reading the markup. The length is passed as an int32_t, which limits the markup to
// less than 2 GB.
KVFO_Document DocumentOf(const std::string &markup) {
    KVXML_Reader reader(KV_String(markup.c_str(), int32_t(markup.size())), KV_String());
    reader.SetDTD(KVFO_GetDocumentDTD());
    KVFO_Document document;
    document.SetFormattingObjectsTree(reader.Read());
    document.SetName("Generated report");
    return document;
}

// A Letter page of a memory canvas at 300 dots per inch.
class PageCanvas {
public:
    PageCanvas() {
        Canvas = std::make_unique<KVPIC_DeviceContextCanvas>(
            DC.Get(), KV_Rectangle<int32_t>(0, 0, Width, Height), KVPIC_Canvas::Destination_Printer,
            KV_Point<double>(LetterWidth, LetterHeight), true);
        Canvas->Initialize();
    }
    // Letter is 8.5 x 11 inches, so 8.5 * 300 = 2550 and 11 * 300 = 3300. These must agree with
    // LetterWidth and LetterHeight, which give the same page in millimetres.
    static constexpr int Width = 2550, Height = 3300;

private:
    // The image comes before the device context that is made from it; members are built in this
    // order and destroyed in reverse.
    KVIMG_Image Page{KVIMG_Size(Width, Height), 24};
    KVFO_ImageDC DC{Page};

public:
    // Declared after the device context, so that it is destroyed first.
    std::unique_ptr<KVPIC_DeviceContextCanvas> Canvas;
};

// Sent through the pipe as raw bytes, so it must hold plain values only, no pointers or strings.
// All zeros means that the child reported nothing.
struct Result {
    double Seconds = 0;
    long PeakKilobytes = 0;
    int Pages = 0;
};

// Runs the work in a child process and answers its time, its peak memory and what it reports.
Result InChild(const std::function<int()> &work) {
    int pipeEnds[2];
    if (pipe(pipeEnds) != 0)
        return {};
    // The child gets a copy of the parent's memory, so the work can use the markup it captured by
    // reference without any passing of data.
    const pid_t child = fork();
    if (child == 0) {
        close(pipeEnds[0]);
        const auto start = Clock::now();
        const int pages = work();
        // Read after the work has returned, so destroying its documents and canvases is timed too.
        const double seconds = std::chrono::duration<double>(Clock::now() - start).count();
        rusage usage{};
        getrusage(RUSAGE_SELF, &usage);
        const Result result{seconds, usage.ru_maxrss, pages};
        (void)!write(pipeEnds[1], &result, sizeof result);
        // Leaves without running exit handlers or flushing stdio: output still buffered from the
        // parent would otherwise be printed a second time.
        _exit(0);
    }
    // The parent must give up its own writing end, or the read below would wait forever for a
    // child that ended without writing. With it closed, that read meets the end of the pipe and
    // the result stays zero.
    close(pipeEnds[1]);
    Result result;
    (void)!read(pipeEnds[0], &result, sizeof result);
    close(pipeEnds[0]);
    waitpid(child, nullptr, 0);
    return result;
}

} // namespace

int main(int argc, char **argv) {
    const int chapters = argc > 1 ? std::atoi(argv[1]) : 132;
    // The document type definition is a resource of the program.
    KVLOW_WIN_SetInstanceHandle(GetModuleHandleA(nullptr));
    // Started once before any fork, so that the children inherit it and its start-up is in none of
    // their times.
    ULONG_PTR token = 0;
    Gdiplus::GdiplusStartupInput in;
    Gdiplus::GdiplusStartup(&token, &in, nullptr);
    const std::string folder = "/tmp/document_output_bench_" + std::to_string(getpid());
    std::filesystem::create_directories(folder);

    const Result baseline = InChild([] { return 0; });
    std::printf("baseline process: %.1f MB peak\n\n", baseline.PeakKilobytes / 1024.0);
    std::printf("%8s %6s | %9s %9s | %9s %9s %9s | %9s %9s | %9s %9s\n", "chapters", "pages", "parse s",
                "ms/page", "layout s", "ms/page", "KB/page", "html s", "ms/page", "text s", "ms/page");
    for (int part : {4, 2, 1}) {
        // With 132 chapters the lengths are 33, 66 and 132. The division drops the remainder, so
        // fewer than 4 chapters make the first report one without chapters.
        const int n = chapters / part;
        const std::string markup = Report(n);
        const Result parse = InChild([&] { return DocumentOf(markup).GetName().GetLength() > 0 ? 1 : 0; });
        const Result layout = InChild([&] {
            const KVFO_Document document = DocumentOf(markup);
            PageCanvas canvas;
            KVFO_DocumentRenderer renderer(document);
            renderer.SetDocumentMargins(20, 20);
            renderer.Repaginate(*canvas.Canvas, LetterWidth, LetterHeight);
            return int(renderer.GetNumPages());
        });
        const Result html = InChild([&] {
            KVFO_ExportDocumentToHTML(DocumentOf(markup), KV_FileName((folder + "/report.html").c_str()),
                                      KVFO_ExportDocumentToHTML_Options());
            return 1;
        });
        const Result text =
            InChild([&] { return KV_ConvertDocumentToText(DocumentOf(markup)).GetLength() > 0; });
        // Only the layout run counts pages, so its count divides the times of all four. The 1
        // avoids dividing by zero when no pages were reported.
        const double pages = layout.Pages > 0 ? layout.Pages : 1;
        // Level ms/page figures down the three rows mean a cost in proportion to length; rising
        // ones mean faster growth. KB/page leaves out the baseline process but still includes the
        // parsed tree and the page canvas.
        std::printf("%8d %6d | %9.3f %9.3f | %9.3f %9.3f %9.1f | %9.3f %9.3f | %9.3f %9.3f\n", n,
                    layout.Pages, parse.Seconds, 1000 * parse.Seconds / pages, layout.Seconds,
                    1000 * layout.Seconds / pages, (layout.PeakKilobytes - baseline.PeakKilobytes) / pages,
                    html.Seconds, 1000 * html.Seconds / pages, text.Seconds, 1000 * text.Seconds / pages);
        std::printf("%8s %6s   peak MB: parse %.1f, layout %.1f, html %.1f, text %.1f\n", "", "",
                    parse.PeakKilobytes / 1024.0, layout.PeakKilobytes / 1024.0, html.PeakKilobytes / 1024.0,
                    text.PeakKilobytes / 1024.0);
        if (part == 1)
            std::printf("\nratio of layout to reading the markup at the full length: %.1f\n",
                        layout.Seconds / std::max(parse.Seconds, 1e-9));
    }
    std::filesystem::remove_all(folder);
    Gdiplus::GdiplusShutdown(token);
    return 0;
}
