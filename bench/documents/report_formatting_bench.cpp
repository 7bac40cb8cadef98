// Formats a generated report through the report stylesheet with the help display's options (every
// switch on, table headings, odd-page breaks): chapters of fifty paragraphs with inline styles and
// cross-references, a captioned table and a list each, under a document section with a title page
// and contents. The peer is reading the same report text into a tree, which every caller does
// first; both are timed in the same process and the ratio is printed.
//
//   report_formatting_bench [chapters]        (default 2000)

#include "KVRPT_FormattingStylesheet.h"
#include "KVXML_Reader.h"

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <string>

namespace {

using Clock = std::chrono::steady_clock;

std::string Chapter(int c) {
    const std::string id = "c" + std::to_string(c);
    std::string s = "<section id='" + id + "'" + (c % 10 == 9 ? " type='appendix'" : "") +
                    "><title>Chapter " + std::to_string(c) + " &amp; its results</title>\n";
    for (int p = 0; p < 50; ++p) {
        s +=
            "<para>Paragraph " + std::to_string(p) + " of the chapter: the <bold>noise</bold> levels at the ";
        s += "<termtext>receptors</termtext> under the <italic>approach</italic> tracks are listed in ";
        s += "<iref target='t" + std::to_string(c) + "'/> and described in <iref target='c" +
             std::to_string((c + 1) % 2000) + "'/>, with the runway use &lt;day&gt; and night.</para>\n";
        if (p == 25)
            s += "<section><title>Details</title><para>Further details.</para></section>\n";
    }
    s += "<caption type='table' id='t" + std::to_string(c) +
         "'><title>Levels</title><table><tableheader><tablecolumnheader "
         "horzjust='left'>Runway</tablecolumnheader>"
         "<tablecolumnheader horzjust='decimal'>dB</tablecolumnheader></tableheader>";
    for (int r = 0; r < 5; ++r)
        s += "<tablerow><tablecell>0" + std::to_string(r) + "L</tablecell><tablecell>6" + std::to_string(r) +
             ".5</tablecell></tablerow>";
    s += "</table></caption>\n<orderedlist>";
    for (int i = 0; i < 5; ++i)
        s += "<listitem><para>Step " + std::to_string(i) + "</para></listitem>";
    return s + "</orderedlist>\n</section>\n";
}

std::string Report(int chapters) {
    std::string s = "<?xml version='1.0'?>\n<section author='Bench'><title>Generated report</title>\n";
    for (int c = 0; c < chapters; ++c)
        s += Chapter(c);
    return s + "</section>\n";
}

KVXML_Tree Read(const std::string &text) {
    KVXML_Reader reader(KV_String(text.c_str(), int32_t(text.size())), KV_String());
    return reader.Read();
}

template <class F> double BestOf(int runs, F &&f) {
    double best = 1e30;
    for (int i = 0; i < runs; ++i) {
        const auto start = Clock::now();
        f();
        best = std::min(best, std::chrono::duration<double>(Clock::now() - start).count());
    }
    return best;
}

} // namespace

int main(int argc, char **argv) {
    const int chapters = argc > 1 ? std::max(1, std::atoi(argv[1])) : 2000;
    const std::string text = Report(chapters);
    const KVXTR_Stylesheet stylesheet = KVRPT_GetFormattingStylesheet(KVRPT_GetHelpFormattingOptions());

    const double reading = BestOf(3, [&] { Read(text); });
    const KVXML_Tree tree = Read(text);
    size_t outputSize = 0;
    const double formatting = BestOf(3, [&] { outputSize = size_t(stylesheet.Apply(tree).GetLength()); });

    const double mb = double(text.size()) / 1e6;
    std::printf("chapters %d, report %.1f MB, formatted %.1f MB\n", chapters, mb, double(outputSize) / 1e6);
    std::printf("reading    %8.1f ms  (%.1f MB/s of report text)\n", reading * 1e3, mb / reading);
    std::printf("formatting %8.1f ms  (%.1f MB/s of report text)\n", formatting * 1e3, mb / formatting);
    std::printf("ratio formatting / reading %.2f\n", formatting / reading);
    return 0;
}
