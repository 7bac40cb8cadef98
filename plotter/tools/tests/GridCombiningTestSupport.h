#pragma once
// Small grids for the combining tools, whose values at every node are known: 3 by 3 nodes 100 m
// apart in a local metric system, each node's value a simple function of its indices, and the
// reading back of a written grid's node values and source sections.

#include "LumaraTestSupport.h"

#include "SRBGF_SectionTreeUtil.h"
#include "SRBGF_StreamReader_SRGFFormat.h"

#include <functional>
#include <string>
#include <vector>

namespace combining_test {

constexpr int32_t N = 3;
constexpr double Spacing = 100;

// The grid with value f(i, j) at node (i, j), shifted by `origin` metres east and north, with a source
// section of that category when one is given.
inline SRBGF_SectionTree MakeGrid(const std::function<double(int, int)> &f, const std::string &source = {},
                                  double origin = 0) {
    SRBGF_SectionTree tree;
    if (!source.empty())
        tree.AddAfterTITLSection(new SRBGF_Section_SORC(KV_String(source.c_str())));
    tree.AddBeforeENDFSection(new SRBGF_Section_CART(-75.0, 40.0, 0, 0, SRBGF_Section_CART::Unit_Meters, 0));
    tree.AddBeforeENDFSection(new SRBGF_Section_MTRC("DNL", "dB"));
    KV_Array2D<double> values(N, N);
    for (int i = 0; i < N; ++i)
        for (int j = 0; j < N; ++j)
            values(i, j) = f(i, j);
    tree.AddBeforeENDFSection(new SRBGF_Section_GRID("G", N, N, Spacing, Spacing,
                                                     SRBGF_Section_GRID::Unit_Meters,
                                                     KV_Point<double>(origin, origin), 0, values));
    return tree;
}

inline SRBGF_SectionTree ReadGrid(const KV_FileName &file) {
    SRBGF_SectionTree tree;
    SRBGF_ReadGridFromFile(file, tree);
    return tree;
}

// The node values of the first GRID, row by row.
inline std::vector<double> NodeValues(const SRBGF_SectionTree &tree) {
    std::vector<double> v;
    if (const SRBGF_Section_GRID *g = SRBGF_SectionTreeUtil_FindSection_GRID(tree))
        for (int i = 0; i < g->NI; ++i)
            for (int j = 0; j < g->NJ; ++j)
                v.push_back(g->Values(i, j));
    return v;
}

// The tags of a section's direct children, a SORC shown with its category.
inline std::vector<std::string> ChildTags(const SRBGF_Section &section) {
    std::vector<std::string> tags;
    for (KV_HierarchyElement *c = section.GetFirstChild(); c; c = c->GetNextSibling()) {
        const auto *s = static_cast<const SRBGF_Section *>(c);
        std::string tag = lumara_test::Str(s->GetSectionName());
        if (const auto *sorc = dynamic_cast<const SRBGF_Section_SORC *>(s))
            tag += ":" + lumara_test::Str(sorc->Category);
        tags.push_back(tag);
    }
    return tags;
}

} // namespace combining_test
