// A window of columns of rows of framed cells (a margin around a filled cell)
// under the headless display: the first size update and layout of the tree, a resize started from
// one leaf, a full double-buffered repaint of the client area and the repaint of one small area.
// The peer is the same client area filled and copied with the drawing calls alone, the floor any
// repaint of that area pays.

#include "KVF_ColumnGlyph.h"
#include "KVF_MarginGlyph.h"
#include "KVF_Metrics.h"
#include "KVF_NullDrawableGlyph.h"
#include "KVF_RowGlyph.h"
#include "KVF_TopLevelGlyph.h"
#include "KVF_Window.h"
#include "KVLOW_WIN_Core.h"
#include "KV_InitializationService.h"

#include <w32_gdi_functions.h>
#include <w32_kernel.h>
#include <w32_user_api.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <functional>

namespace {
double MillisecondsPerRun(int runs, const std::function<void()> &f) {
    const auto start = std::chrono::steady_clock::now();
    for (int i = 0; i < runs; ++i)
        f();
    const std::chrono::duration<double, std::milli> d = std::chrono::steady_clock::now() - start;
    return d.count() / runs;
}

constexpr int GlyphsPerCell = 2; // a margin and its cell
} // namespace

int main(int argc, char **argv) {
    setenv("SONDREL_DISPLAY", "headless", 0);
    const int glyphs = argc > 1 ? std::atoi(argv[1]) : 10000;
    KVLOW_WIN_SetInstanceHandle(GetModuleHandleA(nullptr));
    KV_InitializationService::PerformStage(KV_InitializationService::Stage_InitializeDefinition);
    KV_InitializationService::PerformStage(KV_InitializationService::Stage_InitializeTranslationUnit);

    const int cells = glyphs / GlyphsPerCell;
    const int perRow = 40;
    KVF_NullDrawableGlyph *leaf = nullptr;
    auto makeTree = [&] {
        auto *columns = new KVF_ColumnGlyph(KVF_ColumnGlyph::ColumnJustify_Left);
        int made = 0;
        while (made < cells) {
            auto *row = new KVF_RowGlyph(KVF_RowGlyph::RowJustify_Top);
            for (int i = 0; i < perRow && made < cells; ++i, ++made) {
                leaf = new KVF_NullDrawableGlyph(KVF_Point(12, 6));
                leaf->SetColor(made % 2 ? KVF_ColorMetric_WindowBackground : KVF_ColorMetric_ButtonFace);
                row->AddChild(new KVF_MarginGlyph(leaf, 1, 0));
            }
            columns->AddChild(row);
        }
        return new KVF_TopLevelGlyph(columns);
    };

    // The first size update and layout of fresh trees, before any window shows them.
    double first = 0;
    constexpr int freshTrees = 5;
    for (int i = 0; i < freshTrees; ++i) {
        KVF_TopLevelGlyph *fresh = makeTree();
        first +=
            MillisecondsPerRun(1, [&] { fresh->ProcessWindowSizeChange(KVF_Rectangle(0, 0, 1200, 900)); });
        delete fresh;
    }
    first /= freshTrees;

    KVF_TopLevelGlyph *top = makeTree();
    auto *window = new KVF_MainApplicationWindow(top);
    window->Construct(KV_Rectangle<int32_t>(0, 0, 1200, 900));
    window->Show(KVF_Show_Visible);
    int made = 0;
    const int32_t total = top->CountNumberOfIndirectChildren() + 1;

    // The first layout happened in Construct; time a fresh one of the whole tree.
    const double resize = MillisecondsPerRun(200, [&] {
        const int32_t w = made++ % 2 ? 12 : 13;
        leaf->SetMaximumWidth(w);
        leaf->SetNaturalWidth(w);
        leaf->SetMinimumWidth(w);
        leaf->Resize();
    });
    RECT clientRect{};
    GetClientRect(window->GetWindowHandle(), &clientRect);
    const KV_Rectangle<int32_t> client(0, 0, clientRect.right, clientRect.bottom);
    const double full = MillisecondsPerRun(20, [&] { window->ImmediatelyUpdateVisualState(client); });
    const double small = MillisecondsPerRun(
        500, [&] { window->ImmediatelyUpdateVisualState(KV_Rectangle<int32_t>(100, 100, 16, 16)); });

    HWND hwnd = window->GetWindowHandle();
    const double peer = MillisecondsPerRun(20, [&] {
        HDC screen = GetDC(hwnd);
        HDC memory = CreateCompatibleDC(screen);
        HBITMAP bitmap = CreateCompatibleBitmap(screen, client.width, client.height);
        HGDIOBJ old = SelectObject(memory, bitmap);
        const RECT r{0, 0, client.width, client.height};
        FillRect(memory, &r, static_cast<HBRUSH>(GetStockObject(LTGRAY_BRUSH)));
        BitBlt(screen, 0, 0, client.width, client.height, memory, 0, 0, SRCCOPY);
        SelectObject(memory, old);
        DeleteObject(bitmap);
        DeleteDC(memory);
        ReleaseDC(hwnd, screen);
    });

    std::printf("gui_bench: %d glyphs in a %dx%d client\n", total, client.width, client.height);
    std::printf("  first size update and layout   %8.3f ms\n", first);
    std::printf("  resize from one leaf           %8.3f ms\n", resize);
    std::printf("  full double-buffered repaint   %8.3f ms  (fill-and-copy peer %.3f ms, ratio %.1f)\n", full,
                peer, full / peer);
    std::printf("  repaint of a 16x16 area        %8.3f ms  (ratio to full %.4f)\n", small, small / full);
    window->Destroy();
    return 0;
}
