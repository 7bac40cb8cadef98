// The item grid over 2,000 rows of five fields (two number inputs and three labels): building and
// initialising it, one idle pass of its dynamic state (which visits every row's indicator), an add
// in the middle (every row rebuilt from the list), a delete and a move in the middle, and the
// window-wide validation that starts every operation. The peer of the idle pass is one walk over
// the table that reads every row's indicator cell, which any per-row refresh must pay.

#include "Dravik_ControlGridGlyph.h"

#include "KVF/tests/KVFTestSupport.h"
#include "KVF_MessageDialogBox.h"
#include "KVF_NumericInputGlyph.h"
#include "KVF_TableLayoutGlyph.h"

#include <benchmark/benchmark.h>

#include <string>
#include <vector>

namespace {
constexpr int NumRows = 2000;
constexpr int Middle = NumRows / 2;

struct Row {
    double A;
    double B;
};

// A grid over a plain list: rows from the list, adds into it, saves back to it.
class BenchGrid : public Dravik_ControlGridGlyph {
public:
    explicit BenchGrid(std::vector<Row> &rows)
        : Dravik_ControlGridGlyph(nullptr, "Row", 0, KV_String()), Rows(rows) {}

    int32_t GetNumFields() const override { return 5; }
    void SetFieldHeaders() override {
        const char *headers[] = {"A", "B", "Sum", "Index", "Note"};
        for (int32_t f = 0; f < 5; ++f)
            SetFieldHeaderText(f, headers[f]);
    }
    int32_t GetNumItemsInChunk() const override { return static_cast<int32_t>(Rows.size()); }
    void CreateAndLoadControls() override {
        for (int32_t i = 0; i < GetNumItemsInChunk(); ++i) {
            SetFieldGlyph(i, 0, new KVF_FloatInputGlyph(Rows[i].A, 6, -1e6, 1e6, 0));
            SetFieldGlyph(i, 1, new KVF_FloatInputGlyph(Rows[i].B, 6, -1e6, 1e6, 0));
            for (int32_t f = 2; f < 5; ++f)
                DefineLabelField(i, f, 8, 2);
            SetLabelField(i, 2, KV_String(std::to_string(Rows[i].A + Rows[i].B).c_str()));
            SetLabelField(i, 3, KV_String(std::to_string(i).c_str()));
            SetLabelField(i, 4, "row");
        }
    }
    void SaveControls() override {}
    KV_String AddItems(int32_t &index, const KV_String &, bool &) override {
        Rows.insert(Rows.begin() + index, Row{0, 0});
        return KV_String();
    }

private:
    std::vector<Row> &Rows;
};

std::vector<Row> MakeRows() {
    std::vector<Row> rows;
    for (int i = 0; i < NumRows; ++i)
        rows.push_back({double(i), double(2 * i)});
    return rows;
}

// The window-less root that holds the grid.
class Root : public KVF_Glyph {
public:
    explicit Root(std::vector<Row> &rows) {
        EnsureFrameworkInitialized();
        Grid = new BenchGrid(rows);
        AddChild(Grid);
        Initialize();
        Grid->Initialize();
        Grid->SetSelectedItemIndex(Middle);
    }
    BenchGrid *Grid;
};

void BM_Initialize(benchmark::State &state) {
    std::vector<Row> rows = MakeRows();
    for (auto _ : state) {
        Root root(rows);
        benchmark::DoNotOptimize(root.Grid->GetNumItemsInControlGrid());
    }
}

void BM_IdlePass(benchmark::State &state) {
    std::vector<Row> rows = MakeRows();
    Root root(rows);
    for (auto _ : state)
        root.Grid->UpdateDynamicViewState();
}

void BM_IndicatorWalk_Peer(benchmark::State &state) {
    std::vector<Row> rows = MakeRows();
    Root root(rows);
    KVF_TableLayoutGlyph *table = root.Grid->GetTableLayoutGlyph();
    for (auto _ : state) {
        int found = 0;
        for (int32_t r = 1; r < table->GetNumRows(); ++r)
            found += table->GetClient(r, 0) != nullptr;
        benchmark::DoNotOptimize(found);
    }
}

void BM_AddInTheMiddle(benchmark::State &state) {
    std::vector<Row> rows = MakeRows();
    Root root(rows);
    for (auto _ : state) {
        root.Grid->SetSelectedItemIndex(Middle);
        root.Grid->AddAtIndex(Middle);
        state.PauseTiming();
        rows.erase(rows.begin() + Middle);
        root.Grid->GetTableLayoutGlyph()->DeleteRow(root.Grid->GetTableLayoutGlyph()->GetNumRows() - 1,
                                                    false);
        state.ResumeTiming();
    }
}

void BM_DeleteInTheMiddle(benchmark::State &state) {
    std::vector<Row> rows = MakeRows();
    Root root(rows);
    for (auto _ : state) {
        root.Grid->SetSelectedItemIndex(Middle);
        root.Grid->Delete();
        state.PauseTiming();
        root.Grid->CreateAndLoadControls();
        root.Grid->InsureSelectedRowIndicatorGlyphsCreated();
        state.ResumeTiming();
    }
}

void BM_MoveInTheMiddle(benchmark::State &state) {
    std::vector<Row> rows = MakeRows();
    Root root(rows);
    bool down = true;
    for (auto _ : state) {
        if (down)
            root.Grid->MoveDown();
        else
            root.Grid->MoveUp();
        down = !down;
    }
}

void BM_ValidateWindow(benchmark::State &state) {
    std::vector<Row> rows = MakeRows();
    Root root(rows);
    for (auto _ : state)
        KVF_InsureValidated(&root);
}

BENCHMARK(BM_Initialize)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_IdlePass)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_IndicatorWalk_Peer)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_AddInTheMiddle)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_DeleteInTheMiddle)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_MoveInTheMiddle)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ValidateWindow)->Unit(benchmark::kMillisecond);
} // namespace

BENCHMARK_MAIN();
