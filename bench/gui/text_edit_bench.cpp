// A multi-line text edit holding 20,000 lines (about 1 MB) in a window under the headless display:
// inserting 1,000 characters one at a time at the end and in the middle, pasting a block of 1,000
// lines, and paging from the top to the bottom with a repaint of the edit per page. Every change
// rebuilds the buffer's whole line table, so an insertion costs time in proportion to the text;
// the peer is the same insertion into a std::string alone (the copy any flat buffer pays), whose
// ratio tells how much of the cost the table rebuild adds.

#include "KVF_TextEditGlyph.h"
#include "KVF_TopLevelGlyph.h"
#include "KVF_Window.h"
#include "KVLOW_WIN_Core.h"
#include "KV_InitializationService.h"

#include <w32_kernel.h>
#include <w32_user_api.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <functional>
#include <string>

namespace {
double MillisecondsPerRun(int runs, const std::function<void()> &f) {
    const auto start = std::chrono::steady_clock::now();
    for (int i = 0; i < runs; ++i)
        f();
    const std::chrono::duration<double, std::milli> d = std::chrono::steady_clock::now() - start;
    return d.count() / runs;
}

std::string Lines(int count, const char *tag) {
    std::string text;
    for (int i = 0; i < count; ++i) {
        char line[64];
        std::snprintf(line, sizeof line, "%s %05d the quick brown fox jumps over the dog", tag, i);
        if (i > 0)
            text += '\n';
        text += line;
    }
    return text;
}
} // namespace

int main(int argc, char **argv) {
    setenv("SONDREL_DISPLAY", "headless", 0);
    const int lines = argc > 1 ? std::atoi(argv[1]) : 20000;
    constexpr int keystrokes = 1000;
    KVLOW_WIN_SetInstanceHandle(GetModuleHandleA(nullptr));
    KV_InitializationService::PerformStage(KV_InitializationService::Stage_InitializeDefinition);
    KV_InitializationService::PerformStage(KV_InitializationService::Stage_InitializeTranslationUnit);

    auto *edit = new KVF_TextEditGlyph(KVF_TextEditGlyph::LineMode_MultiLine);
    const std::string text = Lines(lines, "line");
    edit->SetText(text.c_str());
    auto *window = new KVF_MainApplicationWindow(new KVF_TopLevelGlyph(edit));
    window->Construct(KV_Rectangle<int32_t>(0, 0, 800, 600));
    window->Show(KVF_Show_Visible);

    const int32_t length = edit->GetText().GetLength();
    edit->SetSelection(length, 0);
    const double atEnd = MillisecondsPerRun(keystrokes, [&] { edit->SetSelectionText("x", false); });
    edit->SetSelection(edit->GetText().GetLength() / 2, 0);
    const double inMiddle = MillisecondsPerRun(keystrokes, [&] { edit->SetSelectionText("y", false); });

    std::string peerText = text;
    size_t at = peerText.size() / 2;
    const double peer = MillisecondsPerRun(keystrokes, [&] { peerText.insert(at++, 1, 'y'); });

    const std::string block = Lines(1000, "pasted");
    const double paste = MillisecondsPerRun(1, [&] { edit->SetSelectionText(block.c_str(), false); });

    RECT clientRect{};
    GetClientRect(window->GetWindowHandle(), &clientRect);
    const KV_Rectangle<int32_t> client(0, 0, clientRect.right, clientRect.bottom);
    edit->SetSelection(0, 0);
    const int32_t page = edit->GetNumVisibleLines();
    int pages = 0;
    const double paging = MillisecondsPerRun(1, [&] {
        for (int32_t line = 0; line < edit->GetNumLines(); line += page, ++pages) {
            edit->ScrollToShowSection(edit->UtilImp_GetCaretLocationIndex(), 1, page);
            window->ImmediatelyUpdateVisualState(client);
        }
    });

    const double repaint = MillisecondsPerRun(20, [&] { window->ImmediatelyUpdateVisualState(client); });

    std::printf("text_edit_bench: %d lines, %d characters, %d lines visible\n", edit->GetNumLines(),
                edit->GetText().GetLength(), page);
    std::printf("  insert one character at the end  %8.3f ms\n", atEnd);
    std::printf(
        "  insert one character mid-text    %8.3f ms  (std::string insert peer %.4f ms, ratio %.0f)\n",
        inMiddle, peer, inMiddle / peer);
    std::printf("  paste 1,000 lines                %8.3f ms\n", paste);
    std::printf("  page down with a repaint         %8.3f ms per page (%d pages)\n", paging / pages, pages);
    std::printf("  repaint of one page alone        %8.3f ms\n", repaint);
    window->Destroy();
    return 0;
}
