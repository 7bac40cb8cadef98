// Scrolls a column of n rows, 20 pixels each, in a 400 x 600 scrolling container by one line
// through its vertical bar (the container moves the origins of the client's subtree in place), and
// compares it with laying the whole column out again at the scrolled place, the fairest peer; then
// times the search for a dialog's place clear of n precious areas (81 x 61 candidates each). Prints
// milliseconds per operation and the ratio.
//
//   dialogs_bench [repetitions]

#include "KVF_ColumnGlyph.h"
#include "KVF_DialogBox.h"
#include "KVF_Metrics.h"
#include "KVF_NullDrawableGlyph.h"
#include "KVF_ScrollingContainerGlyph.h"
#include "KVLOW_WIN_Core.h"
#include "KV_InitializationService.h"

#include <w32_kernel.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>

namespace {

constexpr int Width = 400, Height = 600, RowHeight = 20;

class Holder : public KVF_Glyph {
public:
    Holder() { BoundingBox = KVF_Rectangle(0, 0, Width, Height); }
};

class PlacementDialog : public KVF_DialogBox {
public:
    PlacementDialog() : KVF_DialogBox(Modal, "Bench") {}
    KVF_Glyph *Init_CreateClientGlyphTree() override { return nullptr; }
};

template <class F> double MillisecondsPer(int repetitions, F &&f) {
    f();
    const auto start = std::chrono::steady_clock::now();
    for (int i = 0; i < repetitions; ++i)
        f();
    const std::chrono::duration<double, std::milli> elapsed = std::chrono::steady_clock::now() - start;
    return elapsed.count() / repetitions;
}

} // namespace

int main(int argc, char **argv) {
    const int repetitions = argc > 1 ? std::atoi(argv[1]) : 200;
    KVLOW_WIN_SetInstanceHandle(GetModuleHandleA(nullptr));
    KV_InitializationService::PerformStage(KV_InitializationService::Stage_InitializeDefinition);

    std::printf("%9s %12s %14s %7s\n", "rows", "scroll ms", "relayout ms", "ratio");
    for (int n : {1000, 10000, 100000}) {
        auto *column = new KVF_ColumnGlyph(KVF_ColumnGlyph::ColumnJustify_Left);
        for (int i = 0; i < n; ++i)
            column->AddToEnd(new KVF_NullDrawableGlyph(KVF_Point(Width - 40, RowHeight)));
        auto *container = new KVF_ScrollingContainerGlyph(
            column, KVF_Point(0, RowHeight), ScrollBarVisibility_AsNeeded, ScrollBarVisibility_AsNeeded,
            KVF_Canvas::Border_None, KVF_Point(0, 0));
        Holder holder;
        holder.AddChild(container);
        container->UpdateDesiredSize();
        holder.LayoutChild(container, KVF_Rectangle(0, 0, Width, Height));
        KVF_VerticalScrollBarGlyph *bar = container->GetVerticalScrollBar();
        int line = 0;
        // Back and forth by one line, so the position stays in range.
        const double scrollMs = MillisecondsPer(repetitions, [&] {
            line = line ? 0 : 1;
            bar->SetSliderPosition(line * RowHeight, true);
        });
        const KVF_Rectangle frame = container->GetViewportGlyph()->GetBoundingBox();
        const double relayoutMs = MillisecondsPer(repetitions, [&] {
            // Another place each time: every row gets a new rectangle and is laid out again.
            line = line ? 0 : 1;
            container->GetViewportGlyph()->LayoutChild(column, KVF_Point(0, -line * RowHeight),
                                                       KVF_Point(frame.width, n * RowHeight));
        });
        std::printf("%9d %12.4f %14.4f %7.1f\n", n, scrollMs, relayoutMs, relayoutMs / scrollMs);
    }

    std::printf("\n%9s %12s\n", "areas", "placement ms");
    for (int n : {1, 10, 100}) {
        PlacementDialog dialog;
        for (int i = 0; i < n; ++i)
            dialog.AddPreciousArea(KV_Rectangle<int32_t>(i * 13 % 1500, i * 7 % 900, 300, 200));
        const double ms = MillisecondsPer(repetitions / 10 + 1, [&] {
            dialog.DetermineWindowPositionWhileAvoidingPreciousAreas(
                KV_Point<int32_t>(500, 400), KV_Point<int32_t>(400, 300), &dialog.GetPreciousAreas());
        });
        std::printf("%9d %12.3f\n", n, ms);
    }
    return 0;
}
