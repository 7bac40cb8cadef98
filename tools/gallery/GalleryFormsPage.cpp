// The forms pages: the form editor showing a small map legend, its sample on a page beside the
// tree of cells with the editor's toolbar, the legend's root selected and outlined in the sample;
// and the cell dialog over it, on its size, style, margins and borders pages.

#include "GalleryApplication.h"
#include "GallerySteps.h"

#include "KVFORMxKVF_FormEditGlyph.h"
#include "KVFORMxKVF_FormElementEditDialogBox.h"
#include "KVF_ActionQueue.h"
#include "KVF_MarginGlyph.h"
#include "KVF_Metrics.h"
#include "KV_Exception.h"

#include <cctype>
#include <memory>
#include <string>
#include <w32_user_api.h>

namespace {

using E = KVFORM_FormElement;

E *TextCell(const char *text) {
    auto *cell = new E;
    cell->ElementType = E::ContentElement;
    cell->Content = text;
    return cell;
}

E *Swatch(KVR_Color color) {
    E *swatch = TextCell("");
    swatch->Width.Method = swatch->Height.Method = KVFORM_FormElementDimension::Absolute;
    swatch->Width.AbsoluteSize = 12;
    swatch->Height.AbsoluteSize = 6;
    swatch->BackgroundColor = color;
    return swatch;
}

// A title over rows of a colour swatch and its level, each row tiled horizontally.
KVFORM_Form LegendForm() {
    auto *root = new E;
    root->LeftMargin = root->RightMargin = root->TopMargin = root->BottomMargin = 1;
    root->BottomBorderThickness = 1;
    root->BottomBorderColor = KVR_Color(0, 0, 128);
    E *title = TextCell("Noise Contours");
    title->Width.Method = KVFORM_FormElementDimension::AsLargeAsPossible;
    title->HorizontalJustification = E::JustifyHorizontalCenter;
    title->Font.SetWeight(700);
    title->BackgroundColor = KVR_Color(255, 255, 204);
    root->AddAsLastChild(title);
    const struct {
        KVR_Color Color;
        const char *Level;
    } rows[] = {{KVR_Color(255, 0, 0), "75 dB and up"}, {KVR_Color(0, 128, 0), "65 dB to 75 dB"}};
    for (const auto &r : rows) {
        auto *row = new E;
        row->TileDirection = E::TileHorizontally;
        row->LeftMargin = row->RightMargin = row->TopMargin = row->BottomMargin = 0;
        row->AddAsLastChild(Swatch(r.Color));
        row->AddAsLastChild(TextCell(r.Level));
        root->AddAsLastChild(row);
    }
    return KVFORM_Form(root);
}

KVF_Glyph *FormsPage();

// A swatch's cell, with margins of one kind and borders of another.
E &DialogCell() {
    static E cell = [] {
        E c;
        c.ElementType = E::ContentElement;
        c.Content = "75 dB and up";
        c.LeftMargin = c.RightMargin = 3;
        c.TopMargin = c.BottomMargin = 1;
        c.TopBorderThickness = c.BottomBorderThickness = 0.5;
        c.TopBorderColor = c.BottomBorderColor = KVR_Color(0, 0, 128);
        return c;
    }();
    return cell;
}

// Runs the cell dialog on the page from idle work; the page's close cancels it.
void OpenCellDialog(const char *page) {
    GallerySteps::OpenLater(KVF_ActionQueueCallback([page] {
        FormElementEditDialogBox dialog(&DialogCell(),
                                        KVFORMxKVF_FormEditConfiguration::GetDefaultInstance());
        dialog.SetInitialPage(page);
        try {
            dialog.Run();
        } catch (const KV_CancelCurrentOperationException &) {
        }
    }));
}

} // namespace

void AddFormsPages(std::vector<GalleryPage> &pages) {
    pages.push_back({"forms", &FormsPage});
    for (const char *page : {"Size", "Style", "Margins", "Borders"})
        pages.push_back({std::string("forms-cell-") + char(std::tolower(page[0])) + (page + 1), &FormsPage,
                         [page] { OpenCellDialog(page); }, &GallerySteps::CloseWithEscape});
}

namespace {

KVF_Glyph *FormsPage() {
    auto *editor = new KVFORMxKVF_FormEditGlyph(KVFORMxKVF_FormEditConfiguration::GetDefaultInstance());
    editor->SetValue(LegendForm());
    const KVF_Point margin = KVF_GetSizeMetric(KVF_SizeMetric_Space16);
    return new KVF_MarginGlyph(editor, margin.x, margin.y);
}

} // namespace
