// A standard grid of 10,000 rows by 20 columns of single-line text cells in a window under the
// headless display: building it, the first layout and repaint with automatic column sizing,
// paging from the top to the bottom with a repaint per page, moving the focus cell across a row
// with a repaint per move, and inserting and deleting a row in the middle by the row commands.
// Cells outside the view are parked rather than laid out, but every scroll still visits every
// cell once to park or place it; the peer is a repaint of the same view without any change, the
// cost of drawing the visible cells alone, and the ratio tells what the geometry adds per page.
// The memory the cells take is the heap growth while the rows are added.

#include "KVF_StandardGridGlyph.h"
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
#include <malloc.h>
#include <string>
#include <vector>

namespace {
double MillisecondsPerRun(int runs, const std::function<void()> &f) {
    const auto start = std::chrono::steady_clock::now();
    for (int i = 0; i < runs; ++i)
        f();
    const std::chrono::duration<double, std::milli> d = std::chrono::steady_clock::now() - start;
    return d.count() / runs;
}

size_t HeapInUse() {
    return mallinfo2().uordblks;
}

class TextColumn : public KVF_StandardGridColumn<KV_String> {
public:
    using KVF_StandardGridColumn<KV_String>::KVF_StandardGridColumn;
    KVF_Glyph *CreateNewElementGlyph() const override {
        auto *edit = new KVF_TextEditGlyph(KVF_TextEditGlyph::LineMode_SingleLine);
        edit->SetBorder(KVF_Canvas::Border_None);
        return edit;
    }
    KV_String GetValue(const KVF_Glyph *g) const override {
        return static_cast<const KVF_TextEditGlyph *>(g)->GetText();
    }
    void SetValue(KVF_Glyph *g, const KV_String &v) const override {
        static_cast<KVF_TextEditGlyph *>(g)->SetText(v);
    }
};
} // namespace

int main(int argc, char **argv) {
    setenv("SONDREL_DISPLAY", "headless", 0);
    const int rows = argc > 1 ? std::atoi(argv[1]) : 10000;
    const int columns = argc > 2 ? std::atoi(argv[2]) : 20;
    KVLOW_WIN_SetInstanceHandle(GetModuleHandleA(nullptr));
    KV_InitializationService::PerformStage(KV_InitializationService::Stage_InitializeDefinition);
    KV_InitializationService::PerformStage(KV_InitializationService::Stage_InitializeTranslationUnit);

    std::vector<TextColumn *> cols;
    for (int c = 0; c < columns; ++c)
        cols.push_back(new TextColumn(("Column " + std::to_string(c)).c_str()));
    auto *grid = new KVF_StandardGridGlyph(KVF_StandardGridGlyph::InitializeWithDefaults);
    for (TextColumn *c : cols)
        grid->AddColumn(*c);

    const size_t heapBefore = HeapInUse();
    const double build = MillisecondsPerRun(1, [&] {
        for (int r = 0; r < rows; ++r) {
            KVF_StandardGridRow *row =
                grid->AddRow(("Row " + std::to_string(r)).c_str(), KVF_GridGlyph::AtEnd, 0);
            for (int c = 0; c < columns; ++c)
                cols[size_t(c)]->SetValue(grid->GetElementGlyph(row, cols[size_t(c)]),
                                          ("cell " + std::to_string(r) + "." + std::to_string(c)).c_str());
        }
    });
    const size_t cellBytes = HeapInUse() - heapBefore;
    grid->SetAutoUpdateColumnWidthsMethod(KVF_GridGlyph::IntelligentAutoUpdate);

    auto *window = new KVF_MainApplicationWindow(new KVF_TopLevelGlyph(grid));
    RECT clientRect{};
    KV_Rectangle<int32_t> client;
    const double firstLayout = MillisecondsPerRun(1, [&] {
        window->Construct(KV_Rectangle<int32_t>(0, 0, 1000, 700));
        window->Show(KVF_Show_Visible);
        GetClientRect(window->GetWindowHandle(), &clientRect);
        client = KV_Rectangle<int32_t>(0, 0, clientRect.right, clientRect.bottom);
        window->ImmediatelyUpdateVisualState(client);
    });
    const int visibleRows = grid->GetLastVisibleRowIndex() - grid->GetFirstVisibleRowIndex() + 1;
    const int visibleColumns = grid->GetLastVisibleColumnIndex() - grid->GetFirstVisibleColumnIndex() + 1;

    const double repaint = MillisecondsPerRun(20, [&] { window->ImmediatelyUpdateVisualState(client); });

    int pages = 0;
    const double paging = MillisecondsPerRun(1, [&] {
        while (grid->GetFocusRowIndex() < grid->GetNumRows() - 1) {
            grid->Util_MoveFocusOnePageDown();
            window->ImmediatelyUpdateVisualState(client);
            ++pages;
        }
    });

    grid->SetFocusCell(rows / 2, 0, true);
    window->ImmediatelyUpdateVisualState(client);
    const double across = MillisecondsPerRun(1, [&] {
        for (int c = 1; c < columns; ++c) {
            grid->Util_MoveFocusOneCellRight();
            window->ImmediatelyUpdateVisualState(client);
        }
    });

    grid->SetFocusCell(rows / 2, 0, true);
    window->ImmediatelyUpdateVisualState(client);
    const double insert = MillisecondsPerRun(1, [&] {
        KVF_GridInsertRowCommandMessage command;
        grid->HandleCommand(command, false);
        window->ImmediatelyUpdateVisualState(client);
    });
    const double remove = MillisecondsPerRun(1, [&] {
        KVF_GridDeleteRowCommandMessage command;
        grid->HandleCommand(command, false);
        window->ImmediatelyUpdateVisualState(client);
    });

    const double perPage = paging / pages;
    std::printf("grid_bench: %d rows by %d columns of text cells, %d rows and %d columns visible\n", rows,
                columns, visibleRows, visibleColumns);
    std::printf("  build (rows, cells, values)       %9.1f ms\n", build);
    std::printf("  first layout, sizing and repaint  %9.1f ms\n", firstLayout);
    std::printf("  page down with a repaint          %9.3f ms per page (%d pages; repaint alone %.3f ms, "
                "ratio %.1f)\n",
                perPage, pages, repaint, perPage / repaint);
    std::printf("  focus one cell right, repainted   %9.3f ms per move\n", across / (columns - 1));
    std::printf("  insert a row in the middle        %9.3f ms\n", insert);
    std::printf("  delete a row in the middle        %9.3f ms\n", remove);
    std::printf("  memory of the cells               %9.1f MB (%.0f bytes per cell)\n", cellBytes / 1048576.0,
                double(cellBytes) / (double(rows) * columns));
    window->Destroy();
    for (TextColumn *c : cols)
        delete c;
    return 0;
}
