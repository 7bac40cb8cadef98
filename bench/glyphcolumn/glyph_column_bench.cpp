// Draws a column of n children, 20 pixels each, of which a 400 x 600 window shows 30 somewhere in
// the middle, as a scrolled list of controls would: once through the column's own drawing, which
// starts at the first child the clipping region reaches and stops after the last, and once through
// the base drawing of an organizational glyph, which asks the canvas about every child. Prints the
// time per draw and the ratio for n = 1,000, 10,000 and 100,000.
//
//   glyph_column_bench [repetitions]

#include "KVF_Canvas.h"
#include "KVF_ColumnGlyph.h"
#include "KVF_Metrics.h"
#include "KVLOW_WIN_Core.h"
#include "KV_InitializationService.h"

#include <w32_gdi_functions.h>
#include <w32_kernel.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <vector>

namespace {

constexpr int Width = 400, Height = 600, ChildHeight = 20;

class Row : public KVF_DrawableGlyph {
public:
    explicit Row(const KVF_Rectangle &r) { BoundingBox = r; }
    void DrawSelf(KVF_Canvas &canvas) override { canvas.Fill(GetBorderRect(), KVR_Color(200, 220, 240)); }
};

// The children are stacked as the column's layout stacks them, scrolled so that the window shows
// the middle of the list.
template <class Container> void Fill(Container &container, int n) {
    const int top = -(n / 2) * ChildHeight;
    for (int i = 0; i < n; ++i)
        container.AddChild(new Row(KVF_Rectangle(0, top + i * ChildHeight, Width, ChildHeight)));
}

struct PlacedColumn : KVF_ColumnGlyph {
    PlacedColumn() : KVF_ColumnGlyph(ColumnJustify_Left) {}
    void Place(const KVF_Rectangle &r) { BoundingBox = r; }
};

struct PlacedGroup : KVF_OrganizationalGlyph {
    void Place(const KVF_Rectangle &r) { BoundingBox = r; }
};

// Milliseconds per draw of the glyph onto a fresh canvas over the window's bitmap.
double TimeDraws(KVF_Glyph &glyph, HDC dc, int repetitions) {
    auto draw = [&] {
        KVF_Canvas canvas(dc, CreateRectRgn(0, 0, Width, Height), false);
        canvas.UseClippingRegion();
        glyph.Draw(canvas);
    };
    draw(); // the first draw realizes the font and fills the caches
    const auto start = std::chrono::steady_clock::now();
    for (int i = 0; i < repetitions; ++i)
        draw();
    const std::chrono::duration<double, std::milli> elapsed = std::chrono::steady_clock::now() - start;
    return elapsed.count() / repetitions;
}

} // namespace

int main(int argc, char **argv) {
    const int repetitions = argc > 1 ? std::atoi(argv[1]) : 50;
    KVLOW_WIN_SetInstanceHandle(GetModuleHandleA(nullptr));
    KV_InitializationService::PerformStage(KV_InitializationService::Stage_InitializeDefinition);
    HDC screen = CreateDCA("DISPLAY", nullptr, nullptr, nullptr);
    HDC dc = CreateCompatibleDC(screen);
    HBITMAP bitmap = CreateCompatibleBitmap(screen, Width, Height);
    HGDIOBJ previous = SelectObject(dc, bitmap);

    std::printf("%9s %12s %17s %7s\n", "children", "column ms", "every child ms", "ratio");
    for (int n : {1000, 10000, 100000}) {
        // The column's extent covers the whole list; its origin is above the window.
        const KVF_Rectangle extent(0, -(n / 2) * ChildHeight, Width, n * ChildHeight);
        PlacedColumn column;
        column.Place(extent);
        Fill(column, n);
        PlacedGroup group;
        group.Place(extent);
        Fill(group, n);
        const double columnMs = TimeDraws(column, dc, repetitions);
        const double groupMs = TimeDraws(group, dc, repetitions);
        std::printf("%9d %12.3f %17.3f %7.1f\n", n, columnMs, groupMs, groupMs / columnMs);
    }

    SelectObject(dc, previous);
    DeleteObject(bitmap);
    DeleteDC(dc);
    DeleteDC(screen);
    return 0;
}
