#pragma once
// Small hand-made grid trees for the utility and transformation tests: a 3 x 2 GRID in a local metric
// system, a 3 x 3 SUBG under it, two GRIDs side by side, helpers that collect what a walk visits, and
// a tree written to memory as a grid file and read back.

#include "SRBGF_SectionTree.h"
#include "SRBGF_SectionTreeUtil_GridPointApplicator.h"
#include "SRBGF_Section_GRID.h"
#include "SRBGF_Section_Metadata.h"
#include "SRBGF_StreamReader_SRGFFormat.h"
#include "SRBGF_StreamWriter_SRGFFormat.h"

#include "KV_Assert.h"
#include "KV_SeekableStreamSink.h"
#include "KV_StringStreamSource.h"

#include <string>
#include <vector>

namespace srbgf_test {
// The bytes of the tree written as a grid file in the given form.
inline std::string WriteToMemory(const SRBGF_SectionTree &tree, SRGF_StreamWriter_FormatType format) {
    KV_String bytes;
    KV_SeekableStreamSink sink = KV_CreateStringStreamSink(bytes);
    SRGF_WriteToSRGFFormatStream(sink, tree, format);
    return std::string(bytes.GetCharPtr(), bytes.GetLength());
}

// The tree a grid file's bytes hold, read as the file "memory.grd".
inline SRBGF_SectionTree ReadFromMemory(const std::string &bytes) {
    KV_SeekableStreamSource stream =
        KV_CreateStringStreamSource(KV_String(bytes.data(), static_cast<int32_t>(bytes.size())));
    SRBGF_SectionTree tree;
    SRBGF_ReadFromSRGFFormatStream(stream, "memory.grd", tree);
    return tree;
}

// A CART in metres at 40 N, 75 W, so that grid indices times the spacing are metres from the origin.
inline SRBGF_Section_CART *MetricCART() {
    return new SRBGF_Section_CART(-75.0, 40.0, 0, 0, SRBGF_Section_CART::Unit_Meters, 0);
}

inline KV_Array2D<double> Values(int32_t ni, int32_t nj, double first = 0, double step = 1) {
    KV_Array2D<double> v(ni, nj);
    for (int32_t i = 0; i < ni; ++i)
        for (int32_t j = 0; j < nj; ++j)
            v(i, j) = first + step * (i * nj + j);
    return v;
}

inline SRBGF_Section_GRID *Grid(const KV_String &name, int32_t ni, int32_t nj, double spacing,
                                KV_Point<double> origin, const KV_Array2D<double> &values) {
    return new SRBGF_Section_GRID(name, ni, nj, spacing, spacing, SRBGF_Section_GRID::Unit_Meters, origin, 0,
                                  values);
}

// The 3 x 3 subgrid at the parent's 1-based location (I, J), values 0 to 4.
inline SRBGF_Section_SUBG *Subgrid(const KV_String &name, const KV_String &parent, int32_t i0, int32_t j0) {
    KV_Array<double> v(5);
    for (int32_t k = 0; k < 5; ++k)
        v[k] = k;
    return new SRBGF_Section_SUBG(name, parent, i0, j0, 3, 3, v);
}

// TITL, CART, GRID "G" (3 x 2, 100 m, values 0 to 5), ENDF.
inline SRBGF_SectionTree SmallGridTree() {
    SRBGF_SectionTree tree;
    tree.AddBeforeENDFSection(MetricCART());
    tree.AddBeforeENDFSection(Grid("G", 3, 2, 100, KV_Point<double>(0, 0), Values(3, 2)));
    return tree;
}

// The first top-level GRID, to change behind the checksum's back or to shift.
inline SRBGF_Section_GRID *FirstGrid(SRBGF_SectionTree &tree) {
    for (auto it = tree.GetPrimarySectionIterator(); it.IsValid(); it.Increment())
        if (auto *g = dynamic_cast<SRBGF_Section_GRID *>(it.Value()))
            return g;
    return nullptr;
}

// Every value of every top-level GRID, row by row.
inline std::vector<double> GridValues(const SRBGF_SectionTree &tree) {
    std::vector<double> v;
    for (auto it = tree.GetPrimarySectionIterator(); it.IsValid(); it.Increment())
        if (auto *g = dynamic_cast<const SRBGF_Section_GRID *>(it.Value()))
            for (int32_t i = 0; i < g->NI; ++i)
                for (int32_t j = 0; j < g->NJ; ++j)
                    v.push_back(g->Values(i, j));
    return v;
}

inline std::vector<const SRBGF_Section_DPAL *> DPALs(const SRBGF_SectionTree &tree) {
    std::vector<const SRBGF_Section_DPAL *> d;
    for (auto it = tree.GetPrimarySectionIterator(); it.IsValid(); it.Increment())
        if (auto *p = dynamic_cast<const SRBGF_Section_DPAL *>(it.Value()))
            d.push_back(p);
    return d;
}

struct VisitedPoint {
    int32_t Grid;
    KV_Point<double> Location;
    double Value;
};

// Records every grid and point a read-only walk hands over.
struct WalkRecorder {
    std::vector<SRBGF_GridInfoStruct> Grids;
    std::vector<VisitedPoint> Points;
    void ProcessGrid(const SRBGF_GridInfoStruct &g) { Grids.push_back(g); }
    void ProcessPoint(const SRBGF_GridPointInfoStruct &p) {
        Points.push_back(VisitedPoint{static_cast<int32_t>(Grids.size()) - 1, p.Location, p.Value});
    }
    void Walk(const SRBGF_SectionTree &tree) {
        SRBGF_SectionTreeUtil_ApplyToGridPoints(
            tree, SRBGF_ConstGridInfoStructFunctor(this, &WalkRecorder::ProcessGrid),
            SRBGF_ConstGridPointInfoStructFunctor(this, &WalkRecorder::ProcessPoint));
    }
};

// Failed assertions throw for the life of the object, so that a test sees any precondition report.
class AssertionsThrow {
public:
    AssertionsThrow() : Saved(KV_GetBadAssertAction()) {
        KV_SetBadAssertAction(KV_BadAssertAction_ThrowException);
    }
    ~AssertionsThrow() { KV_SetBadAssertAction(Saved); }

private:
    KV_BadAssertActionType Saved;
};
} // namespace srbgf_test
