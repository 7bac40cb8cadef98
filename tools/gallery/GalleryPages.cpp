/*
 * Assembles the gallery's list of pages and builds its first page, rows of colour swatches. An
 * entry pairs a name with a pointer to a builder function, and some add an open and a close step.
 * The entries written here only store these pointers, so no glyph of theirs is made until a
 * builder is called. The usage text prints the names in the order of this list.
 */
#include "GalleryApplication.h"

#include "KVF_ColumnGlyph.h"
#include "KVF_MarginGlyph.h"
#include "KVF_Metrics.h"
#include "KVF_NullDrawableGlyph.h"
#include "KVF_RowGlyph.h"

namespace {
// The colour metrics a window is drawn with, a row of swatches each.
const KVF_ColorMetricType SwatchRows[][6] = {
    {KVF_ColorMetric_ButtonFace, KVF_ColorMetric_3DLight, KVF_ColorMetric_3DHighlight,
     KVF_ColorMetric_3DShadow, KVF_ColorMetric_3DDarkShadow, KVF_ColorMetric_ButtonText},
    {KVF_ColorMetric_WindowBackground, KVF_ColorMetric_ShadedWindowBackground, KVF_ColorMetric_WindowText,
     KVF_ColorMetric_SelectionBackground, KVF_ColorMetric_SelectionText, KVF_ColorMetric_Hyperlink},
    {KVF_ColorMetric_ActiveTitleBar, KVF_ColorMetric_ActiveTitleBarText, KVF_ColorMetric_InactiveTitleBar,
     KVF_ColorMetric_InactiveTitleBarText, KVF_ColorMetric_TooltipBackground, KVF_ColorMetric_TooltipText},
};

// The side is twice the metric: if Space32 gives 32, the swatch is 64 wide.
KVF_Glyph *Swatch(KVF_ColorMetricType metric) {
    const int32_t side = KVF_GetSizeMetric(KVF_SizeMetric_Space32).x * 2;
    auto *swatch = new KVF_NullDrawableGlyph(side);
    swatch->SetColor(metric);
    return new KVF_MarginGlyph(swatch, KVF_GetSizeMetric(KVF_SizeMetric_Space4).x, 0);
}

KVF_Glyph *MainWindowPage() {
    auto *column = new KVF_ColumnGlyph(KVF_ColumnGlyph::ColumnJustify_Left);
    for (const auto &metrics : SwatchRows) {
        auto *row = new KVF_RowGlyph(KVF_RowGlyph::RowJustify_Top);
        // All six entries are drawn. A row listed with fewer colours would be filled up with zero
        // values, and those would get swatches too.
        for (KVF_ColorMetricType m : metrics)
            row->AddChild(Swatch(m));
        column->AddChild(row);
    }
    return new KVF_MarginGlyph(column, KVF_GetSizeMetric(KVF_SizeMetric_Space16).x, 0);
}
} // namespace

std::vector<GalleryPage> GalleryPages() {
    std::vector<GalleryPage> pages = {{"main-window", &MainWindowPage}, {"controls", &GalleryControlsPage},
                                      {"panes", &GalleryPanesPage},     {"numbers", &GalleryNumbersPage},
                                      {"grids", &GalleryGridsPage},     {"picture", &GalleryPicturePage},
                                      {"chart", &GalleryChartPage}};
    // The builder leaves the edit to focus in a file-level pointer, the open step queues the work
    // that uses it, and the close step sets it back to null.
    pages.push_back({"text", &GalleryTextPage, &GalleryTextPage_Open, &GalleryTextPage_Close});
    // The same builder as "grids" with an open step added; it needs its own name because pages are
    // looked up by name.
    pages.push_back({"grids-dropdown", &GalleryGridsPage, &GalleryGridsPage_OpenDropdown});
    AddContainersPages(pages);
    AddDialogPages(pages);
    AddListsPages(pages);
    AddDocumentPages(pages);
    AddInputsPages(pages);
    AddMapInputsPages(pages);
    AddWebTileOptionsPages(pages);
    AddStyleEditorPages(pages);
    AddLayersPages(pages);
    pages.push_back({"map", &GalleryMapPage});
    pages.push_back({"workspace", &GalleryWorkspacePage});
    AddFormsPages(pages);
    return pages;
}
