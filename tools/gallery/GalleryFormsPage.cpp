// The forms page: the form editor showing a small map legend, its sample on a page beside the tree
// of cells with the editor's toolbar, the legend's title cell selected and outlined in the sample.

#include "GalleryApplication.h"

#include "KVFORMxKVF_FormEditGlyph.h"
#include "KVF_MarginGlyph.h"
#include "KVF_Metrics.h"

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

} // namespace

KVF_Glyph *GalleryFormsPage() {
    auto *editor = new KVFORMxKVF_FormEditGlyph(KVFORMxKVF_FormEditConfiguration::GetDefaultInstance());
    editor->SetValue(LegendForm());
    const KVF_Point margin = KVF_GetSizeMetric(KVF_SizeMetric_Space16);
    return new KVF_MarginGlyph(editor, margin.x, margin.y);
}
