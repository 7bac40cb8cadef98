// Times the message log display on a growing log: the same text of N lines (about 40 characters
// each) written through the log's formatter in 4,000-byte pieces, each piece splitting a line,
// with the log laid out 300 x 600 and following its bottom row; beside it, splitting the text into
// a std::vector<std::string> of lines, the plain C++ form of the same line cutting. The ratio is
// the log's own cost per line (elements, rows, scrolling); it stays flat as N grows when adding a
// line does not depend on how many came before.
//
//   messagelog_bench [lines]

#include "KVF_MessageLogDisplayGlyph.h"
#include "KVLOW_WIN_Core.h"
#include "KV_InitializationService.h"

#include <w32_kernel.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <functional>
#include <string>
#include <vector>

namespace {

double Milliseconds(const std::function<void()> &f) {
    const auto start = std::chrono::steady_clock::now();
    f();
    return std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count();
}

std::string MakeText(long lines) {
    std::string text;
    for (long i = 0; i < lines; ++i)
        text += "Receptor " + std::to_string(i) + ": 65.3 dB, 12 operations\n";
    return text;
}

struct Origin : KVF_Glyph {
    Origin() { BoundingBox = KVF_Rectangle(0, 0, 300, 600); }
};

constexpr size_t PieceSize = 4000;

double TimeLog(const std::string &text, long expectedLines) {
    Origin root;
    auto *log = new KVF_MessageLogDisplayGlyph;
    root.AddChild(log);
    log->UpdateDesiredSize();
    root.LayoutChild(log, KVF_Rectangle(0, 0, 300, 600));
    const double ms = Milliseconds([&] {
        KV_TextStreamFormatter out = log->GetLinkedTextStreamFormatter();
        for (size_t at = 0; at < text.size(); at += PieceSize)
            log->Put(text.data() + at, int32_t(std::min(PieceSize, text.size() - at)));
        log->Flush();
    });
    if (log->GetNumVisibleElements() != expectedLines || !log->IsScrolledSoThatBottomElementVisible())
        std::fprintf(stderr, "messagelog_bench: the log shows %ld rows\n", log->GetNumVisibleElements());
    return ms;
}

double TimeVector(const std::string &text, long expectedLines) {
    std::vector<std::string> lines;
    std::string pending;
    const double ms = Milliseconds([&] {
        for (size_t at = 0; at < text.size(); at += PieceSize) {
            pending.append(text, at, std::min(PieceSize, text.size() - at));
            size_t start = 0;
            for (size_t nl; (nl = pending.find('\n', start)) != std::string::npos; start = nl + 1)
                lines.emplace_back(pending, start, nl - start);
            pending.erase(0, start);
        }
    });
    if (long(lines.size()) != expectedLines)
        std::fprintf(stderr, "messagelog_bench: the vector holds %zu lines\n", lines.size());
    return ms;
}

} // namespace

int main(int argc, char **argv) {
    KVLOW_WIN_SetInstanceHandle(GetModuleHandleA(nullptr));
    KV_InitializationService::PerformStage(KV_InitializationService::Stage_InitializeDefinition);
    KV_InitializationService::PerformStage(KV_InitializationService::Stage_InitializeTranslationUnit);
    const long largest = argc > 1 ? std::atol(argv[1]) : 100000;
    std::printf("%10s %12s %12s %8s %14s\n", "lines", "log ms", "vector ms", "ratio", "log us/line");
    for (long lines = largest / 100; lines <= largest; lines *= 10) {
        if (lines < 1)
            continue;
        const std::string text = MakeText(lines);
        const double log = TimeLog(text, lines);
        const double vec = TimeVector(text, lines);
        std::printf("%10ld %12.2f %12.2f %8.1f %14.3f\n", lines, log, vec, log / vec,
                    1000.0 * log / double(lines));
    }
    return 0;
}
