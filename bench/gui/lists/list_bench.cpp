// Times the list and tree control on 100,000 elements, flat and as a three-level tree (100 roots,
// 10 children each, 99 grandchildren each): filling under the bulk-change lock beside allocating
// the same elements into a vector (the ratio is the list's own cost), filling 10,000 elements
// without the lock (each insertion finds its row by walking), opening every element, and paging
// the focus from the top to the bottom with a repaint of a 300 x 600 list per page; then, over
// rows of text whose only row starting with Z is the last, a first-letter search from the top
// (flat and as the opened tree) beside the same search in a vector of strings, and the string
// dropdown's first-letter choice among 100,000 values.
//
//   list_bench

#include "KVF_Canvas.h"
#include "KVF_ListGlyph.h"
#include "KVF_ListGlyphElements.h"
#include "KVF_Metrics.h"
#include "KVF_StringListDropdownGlyph.h"
#include "KVLOW_WIN_Core.h"
#include "KV_InitializationService.h"

#include <w32_gdi_functions.h>
#include <w32_kernel.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace {

constexpr int Width = 300, Height = 600, RowHeight = 18;

// Rows drawn, to show that every page paints a page of rows.
long RowsDrawn = 0;

class Row : public KVF_ListGlyphElement {
public:
    void DrawSelf(KVF_Canvas &canvas, const KV_Rectangle<long> &r,
                  const KVF_ListGlyphElementDrawState &state) const override {
        ++RowsDrawn;
        SetStandardColors(canvas, state);
        canvas.Fill(KVF_Rectangle(int32_t(r.x), int32_t(r.y), int32_t(r.width), int32_t(r.height)));
    }
    KVF_Coordinate GetWidth() const override { return 120; }
    KVF_Coordinate GetHeight() const override { return RowHeight; }
};

double Milliseconds(const std::function<void()> &f) {
    const auto start = std::chrono::steady_clock::now();
    f();
    return std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count();
}

// The root of a tree at the bitmap's origin.
struct Origin : KVF_Glyph {
    Origin() { BoundingBox = KVF_Rectangle(0, 0, Width, Height); }
};

struct PlacedList {
    explicit PlacedList(bool tree)
        : List(
              new KVF_ListGlyph(tree ? KVF_ListGlyph::ListMode_Hierarchical : KVF_ListGlyph::ListMode_Flat)) {
        Root.AddChild(List);
        Root.LayoutChild(List, KVF_Rectangle(0, 0, Width, Height));
    }
    Origin Root;
    KVF_ListGlyph *List;
};

void FillFlat(KVF_ListGlyph &list, int n) {
    for (int i = 0; i < n; ++i)
        list.InsertAsLastRoot(new Row);
}

void FillTree(KVF_ListGlyph &list) {
    for (int r = 0; r < 100; ++r) {
        auto *root = new Row;
        list.InsertAsLastRoot(root);
        for (int c = 0; c < 10; ++c) {
            auto *child = new Row;
            list.InsertAsLastChild(root, child);
            for (int g = 0; g < 99; ++g)
                list.InsertAsLastChild(child, new Row);
        }
    }
}

// Pages the focus down to the last row, repainting after each page; answers the page count.
int PageToBottom(KVF_ListGlyph &list, HDC dc) {
    int pages = 0;
    while (list.GetFocusVisibleIndex() < list.GetNumVisibleElements() - 1) {
        list.FocusPageDown(false);
        KVF_Canvas canvas(dc, CreateRectRgn(0, 0, Width, Height), true);
        canvas.UseClippingRegion();
        list.Draw(canvas);
        ++pages;
    }
    return pages;
}

// The text of row i of n: only the last one starts with Z.
std::string RowText(int i, int n) {
    return i == n - 1 ? "Zulu" : "Row " + std::to_string(i);
}

void FillFlatText(KVF_ListGlyph &list, int n) {
    KVF_ListGlyphExtensiveElementModificationLock lock(&list);
    for (int i = 0; i < n; ++i)
        list.InsertAsLastRoot(new KVF_StoredStringListGlyphElement(RowText(i, n).c_str()));
}

// 100 roots of 10 children of 99 grandchildren, the very last grandchild being the Z row.
void FillTreeText(KVF_ListGlyph &list) {
    KVF_ListGlyphExtensiveElementModificationLock lock(&list);
    int i = 0;
    const int n = 100 * 10 * 100;
    for (int r = 0; r < 100; ++r) {
        auto *root = new KVF_StoredStringListGlyphElement(RowText(i++, n).c_str());
        list.InsertAsLastRoot(root);
        for (int c = 0; c < 10; ++c) {
            auto *child = new KVF_StoredStringListGlyphElement(RowText(i++, n).c_str());
            list.InsertAsLastChild(root, child);
            for (int g = 0; g < 99; ++g)
                list.InsertAsLastChild(child, new KVF_StoredStringListGlyphElement(RowText(i++, n).c_str()));
        }
    }
}

bool StartsWithZ(KVF_ListGlyphElement *e, const KVF_ListGlyph *) {
    const KV_String text = static_cast<KVF_StringListGlyphElement *>(e)->GetText();
    return !text.IsEmpty() && (text.GetCharPtr()[0] == 'Z' || text.GetCharPtr()[0] == 'z');
}

// Times a first-letter search from the top row; answers the milliseconds.
double SearchFromTheTop(KVF_ListGlyph &list, KVF_ListGlyphElement **found) {
    return Milliseconds([&] {
        *found = list.FindElement(list.GetFirst(), KVF_ListGlyph::SearchDirection_Forward,
                                  KVF_ListGlyphSearchCallback(&StartsWithZ));
    });
}

void BenchFirstLetterSearch(int n) {
    std::vector<std::string> texts;
    for (int i = 0; i < n; ++i)
        texts.push_back(RowText(i, n));
    size_t peerAt = 0;
    const double peerMs = Milliseconds([&] {
        peerAt = size_t(
            std::find_if(texts.begin(), texts.end(),
                         [](const std::string &t) { return !t.empty() && (t[0] == 'Z' || t[0] == 'z'); }) -
            texts.begin());
    });
    std::printf("peer: first letter in %d strings        %10.3f ms  (found at %zu)\n", n, peerMs, peerAt);
    {
        PlacedList flat(false);
        FillFlatText(*flat.List, n);
        KVF_ListGlyphElement *found = nullptr;
        const double ms = SearchFromTheTop(*flat.List, &found);
        std::printf(
            "flat: first-letter search from the top    %10.3f ms  (%.1f x the vector, found at %ld)\n", ms,
            ms / peerMs, flat.List->ComputeIndex(found, KVF_ListGlyph::Subset_All));
    }
    {
        PlacedList tree(true);
        FillTreeText(*tree.List);
        tree.List->OpenAll();
        KVF_ListGlyphElement *found = nullptr;
        const double ms = SearchFromTheTop(*tree.List, &found);
        std::printf(
            "tree: first-letter search from the top    %10.3f ms  (%.1f x the vector, found at %ld)\n", ms,
            ms / peerMs, tree.List->ComputeIndex(found, KVF_ListGlyph::Subset_Visible));
    }
    {
        Origin root;
        auto *dropdown = new KVF_ParameterizedStringListDropdownGlyph<KV_String>(10);
        root.AddChild(dropdown);
        for (int i = 0; i < n; ++i)
            dropdown->AddElement(RowText(i, n).c_str());
        const double ms = Milliseconds([&] {
            KVF_DownKeyMessage z('z');
            dropdown->HandleKey(z, true);
        });
        std::printf("dropdown: first-letter choice among %d %8.3f ms  (%.1f x the vector, now %s)\n", n, ms,
                    ms / peerMs, dropdown->GetValue().GetCharPtr());
    }
}

} // namespace

int main() {
    KVLOW_WIN_SetInstanceHandle(GetModuleHandleA(nullptr));
    KV_InitializationService::PerformStage(KV_InitializationService::Stage_InitializeDefinition);
    KV_InitializationService::PerformStage(KV_InitializationService::Stage_InitializeTranslationUnit);
    HDC screen = CreateDCA("DISPLAY", nullptr, nullptr, nullptr);
    HDC dc = CreateCompatibleDC(screen);
    HBITMAP bitmap = CreateCompatibleBitmap(screen, Width, Height);
    HGDIOBJ previous = SelectObject(dc, bitmap);

    constexpr int N = 100000;
    const double vectorMs = Milliseconds([] {
        std::vector<std::unique_ptr<Row>> rows;
        for (int i = 0; i < N; ++i)
            rows.push_back(std::make_unique<Row>());
    });
    std::printf("peer: %d elements into a vector          %10.2f ms\n", N, vectorMs);
    {
        PlacedList flat(false);
        const double fillMs = Milliseconds([&] {
            KVF_ListGlyphExtensiveElementModificationLock lock(flat.List);
            FillFlat(*flat.List, N);
        });
        std::printf("flat: fill %d under the lock            %10.2f ms  (%.1f x the vector)\n", N, fillMs,
                    fillMs / vectorMs);
        int pages = 0;
        RowsDrawn = 0;
        const double pageMs = Milliseconds([&] { pages = PageToBottom(*flat.List, dc); });
        std::printf("flat: page to the bottom, %d pages       %10.2f ms  (%.3f ms a page, %ld rows drawn)\n",
                    pages, pageMs, pageMs / pages, RowsDrawn);
    }
    {
        PlacedList flat(false);
        const double fillMs = Milliseconds([&] { FillFlat(*flat.List, 10000); });
        std::printf("flat: fill 10000 without the lock         %10.2f ms\n", fillMs);
    }
    {
        PlacedList tree(true);
        const double fillMs = Milliseconds([&] {
            KVF_ListGlyphExtensiveElementModificationLock lock(tree.List);
            FillTree(*tree.List);
        });
        std::printf("tree: fill 100100 under the lock          %10.2f ms\n", fillMs);
        const double openMs = Milliseconds([&] { tree.List->OpenAll(); });
        std::printf("tree: OpenAll, %ld rows                 %10.2f ms\n", tree.List->GetNumVisibleElements(),
                    openMs);
        int pages = 0;
        RowsDrawn = 0;
        const double pageMs = Milliseconds([&] { pages = PageToBottom(*tree.List, dc); });
        std::printf("tree: page to the bottom, %d pages       %10.2f ms  (%.3f ms a page, %ld rows drawn)\n",
                    pages, pageMs, pageMs / pages, RowsDrawn);
    }

    BenchFirstLetterSearch(N);

    SelectObject(dc, previous);
    DeleteObject(bitmap);
    DeleteDC(dc);
    DeleteDC(screen);
    return 0;
}
