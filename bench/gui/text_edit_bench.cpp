// A multi-line text edit holding 20,000 lines (about 1 MB) in a window under the headless display:
// typing 1,000 characters at the end and in the middle (key messages through the window's focus
// path, each with and without the repaint that follows it on screen), pasting a block of 1,000
// lines, and paging from the top to the bottom with Page Down and a repaint per page. Every change
// rebuilds the buffer's whole line table, so a keystroke costs time in proportion to the text; the
// peer of typing is the same insertion into a std::string alone (the copy any flat buffer pays),
// and the peer of the repaint is a glyph that draws the same visible lines with one text call
// each, so the ratios tell what the line table and the edit's own drawing add.

#include "KVF_Canvas.h"
#include "KVF_Message.h"
#include "KVF_Metrics.h"
#include "KVF_TextEditGlyph.h"
#include "KVF_TopLevelGlyph.h"
#include "KVF_Window.h"
#include "KVLOW_WIN_Core.h"
#include "KVR_Clipboard.h"
#include "KV_InitializationService.h"

#include <w32_kernel.h>
#include <w32_user_api.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <functional>
#include <string>
#include <vector>

namespace {
// The key code the window writes for Page Down.
constexpr char PageDownKey = 2;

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

// The peer of the edit's painting: the lines it shows, one text call each, on its background.
class PlainLinesGlyph : public KVF_DrawableGlyph {
public:
    std::vector<std::string> Shown;
    KVF_Coordinate Spacing = 1;
    void DrawSelf(KVF_Canvas &canvas) override {
        canvas.Fill(GetBorderRect(), KVF_GetColorMetric(KVF_ColorMetric_ControlBackground));
        canvas.SetDrawMode(KVF_Canvas::DrawMode_Transparent);
        canvas.SetFont(KVF_GetFontMetric(KVF_FontMetric_Control));
        canvas.SetTextColor(KVF_GetColorMetric(KVF_ColorMetric_ControlText));
        KVF_Coordinate y = 2;
        for (const std::string &line : Shown) {
            canvas.Draw(line.data(), int32_t(line.size()), 2, y);
            y += Spacing;
        }
    }
};

struct Window {
    KVF_MainApplicationWindow *Frame;
    KV_Rectangle<int32_t> Client;
    void Repaint() const { Frame->ImmediatelyUpdateVisualState(Client); }
};

Window Show(KVF_Glyph *content) {
    auto *frame = new KVF_MainApplicationWindow(new KVF_TopLevelGlyph(content));
    frame->Construct(KV_Rectangle<int32_t>(0, 0, 800, 600));
    frame->Show(KVF_Show_Visible);
    RECT r{};
    GetClientRect(frame->GetWindowHandle(), &r);
    return {frame, KV_Rectangle<int32_t>(0, 0, r.right, r.bottom)};
}

// A key as the window delivers it: down the focus path from the top-level glyph.
void Press(const Window &w, char key) {
    KVF_DownKeyMessage message(key, false, false, false);
    w.Frame->GetTopLevelGlyph()->Dispatch(message);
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
    const Window window = Show(edit);
    edit->PutOnFocusPath();

    edit->SetSelection(edit->GetText().GetLength(), 0);
    const double atEnd = MillisecondsPerRun(keystrokes, [&] { Press(window, 'x'); });
    const double atEndShown = MillisecondsPerRun(keystrokes, [&] {
        Press(window, 'x');
        window.Repaint();
    });
    edit->SetSelection(edit->GetText().GetLength() / 2, 0);
    const double inMiddle = MillisecondsPerRun(keystrokes, [&] { Press(window, 'y'); });
    const double inMiddleShown = MillisecondsPerRun(keystrokes, [&] {
        Press(window, 'y');
        window.Repaint();
    });

    std::string peerText = text;
    size_t at = peerText.size() / 2;
    const double peer = MillisecondsPerRun(keystrokes, [&] { peerText.insert(at++, 1, 'y'); });

    KVR_Clipboard::SetContents(KV_String(Lines(1000, "pasted").c_str()));
    const double paste = MillisecondsPerRun(1, [&] { edit->Paste(); });

    edit->SetSelection(0, 0);
    const int32_t page = edit->GetNumVisibleLines();
    int pages = 0;
    const double paging = MillisecondsPerRun(1, [&] {
        while (edit->UtilImp_GetCaretLine() < edit->GetNumLines() - 1) {
            Press(window, PageDownKey);
            window.Repaint();
            ++pages;
        }
    });
    const double repaint = MillisecondsPerRun(20, [&] { window.Repaint(); });

    // The peer window shows the lines the edit shows now.
    auto *plain = new PlainLinesGlyph;
    plain->Spacing = edit->Util_GetVerticalLineSpacing();
    {
        const char *p = edit->GetText().GetCharPtr();
        const int32_t length = edit->GetText().GetLength();
        int32_t line = 0, start = 0;
        for (int32_t i = 0; i <= length && int32_t(plain->Shown.size()) < page; ++i)
            if (i == length || p[i] == '\n') {
                if (line >= edit->UtilImp_GetTopLine())
                    plain->Shown.emplace_back(p + start, size_t(i - start));
                ++line;
                start = i + 1;
            }
    }
    const int shownLines = int(plain->Shown.size());
    const Window peerWindow = Show(plain);
    const double peerRepaint = MillisecondsPerRun(20, [&] { peerWindow.Repaint(); });

    std::printf("text_edit_bench: %d lines, %d characters, %d lines visible\n", edit->GetNumLines(),
                edit->GetText().GetLength(), page);
    std::printf("  keystroke at the end             %8.3f ms  (with its repaint %.3f ms)\n", atEnd,
                atEndShown);
    std::printf("  keystroke mid-text               %8.3f ms  (with its repaint %.3f ms; std::string insert "
                "peer %.4f ms, ratio %.0f)\n",
                inMiddle, inMiddleShown, peer, inMiddle / peer);
    std::printf("  paste 1,000 lines                %8.3f ms\n", paste);
    std::printf("  Page Down with a repaint         %8.3f ms per page (%d pages)\n", paging / pages, pages);
    std::printf("  repaint of one page alone        %8.3f ms  (%d plain lines peer %.3f ms, ratio %.2f)\n",
                repaint, shownLines, peerRepaint, repaint / peerRepaint);
    peerWindow.Frame->Destroy();
    window.Frame->Destroy();
    return 0;
}
