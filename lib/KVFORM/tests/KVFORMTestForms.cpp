/*
 * Builds the legend form the tests share and gives them the means to render, store and check it.
 * NewLegendTree assembles the elements from small cell helpers, LegendCompiler fills in the two
 * symbols its texts hold, and SampleDocumentText joins both into a complete document. Child walks
 * a tree by position, and the file and xmllint helpers serve the tests that work on disk. A static
 * initializer sets the instance handle that resource loading depends on.
 */
#include "KVFORMTestForms.h"

#include "KVFO_DocumentStream.h"
#include "KVLOW_WIN_Core.h"
#include "SondrelTestProcess.h"

#include <w32_kernel.h>

#include <fstream>
#include <iterator>
#include <memory>
#include <unistd.h>

namespace {

// Resources (the document and registry DTDs) are found through the program's instance handle.
const bool InstanceHandleSet = [] {
    // Runs while the statics of this file are initialized, ahead of the test bodies that load
    // resources. The returned true merely gives the constant a value.
    KVLOW_WIN_SetInstanceHandle(GetModuleHandleA(nullptr));
    return true;
}();

} // namespace

namespace kvform_test {

namespace {

// A new element is an organizer, so the kind has to be set for the text to be rendered. The caller
// owns the cell until it is added to a parent.
KVFORM_FormElement *NewCell(const char *text) {
    auto *cell = new KVFORM_FormElement;
    cell->ElementType = KVFORM_FormElement::ContentElement;
    cell->Content = text;
    return cell;
}

void SetBorders(KVFORM_FormElement *e, double thickness) {
    e->LeftBorderThickness = e->RightBorderThickness = e->TopBorderThickness = e->BottomBorderThickness =
        thickness;
}

void SetMargins(KVFORM_FormElement *e, double margin) {
    e->LeftMargin = e->RightMargin = e->TopMargin = e->BottomMargin = margin;
}

// The width keeps the modifier of a new cell, which is Exactly, while the height is switched to
// AtLeast so that the swatch can grow with its row.
KVFORM_FormElement *NewSwatch(KVR_Color color) {
    using D = KVFORM_FormElementDimension;
    KVFORM_FormElement *swatch = NewCell("");
    swatch->Width.Method = D::Absolute;
    swatch->Width.AbsoluteSize = SwatchWidth;
    swatch->Height.Method = D::Absolute;
    swatch->Height.AbsoluteSizeModifier = D::AtLeast;
    swatch->Height.AbsoluteSize = SwatchHeight;
    swatch->BackgroundColor = color;
    SetMargins(swatch, 0);
    return swatch;
}

} // namespace

KVFORM_FormElement *NewLegendTree() {
    using D = KVFORM_FormElementDimension;
    using E = KVFORM_FormElement;
    auto root = std::make_unique<E>();
    SetMargins(root.get(), 0);
    SetBorders(root.get(), 0);
    // Has to follow SetBorders, which would otherwise reset the bottom border to 0. The high
    // swatch below depends on the same order for its left border.
    root->BottomBorderThickness = FrameThickness;
    root->BottomBorderColor = FrameColor;

    E *title = NewCell("{TITLE}");
    title->Width.Method = D::AsLargeAsPossible;
    title->HorizontalJustification = E::JustifyHorizontalCenter;
    title->Font.SetWeight(700);
    title->Font.SetTypeface(KVR_AbstractFont::StandardTypeface_Arial);
    title->BackgroundColor = TitleBackground;
    root->AddAsLastChild(title);

    E *row = new E;
    row->TileDirection = E::TileHorizontally;
    SetMargins(row, 1);
    root->AddAsLastChild(row);
    row->AddAsLastChild(NewSwatch(SwatchLow));
    E *label = NewCell("{LEVEL} dB and up");
    // The modifier stays at a new cell's AtLeast for widths; the last text of the row sets
    // Exactly, so both forms of the rule occur.
    label->Width.Method = D::ContentRelative;
    label->HorizontalJustification = E::JustifyRight;
    label->VerticalJustification = E::JustifyBottom;
    label->Font.SetItalicStyle(KVR_AbstractFont::ItalicStyle_Italic);
    label->TextColor = FrameColor;
    row->AddAsLastChild(label);
    E *high = NewSwatch(SwatchHigh);
    SetBorders(high, 0);
    high->LeftBorderThickness = SwatchBorderThickness;
    high->LeftBorderColor = SwatchBorder;
    row->AddAsLastChild(high);
    // The characters < and & are markup in XML, so this text shows whether content is escaped on
    // its way into a document or file.
    E *text = NewCell("< 65 & more");
    text->Width.Method = D::ContentRelative;
    text->Width.ContentRelativeSizeModifier = D::Exactly;
    text->VerticalJustification = E::JustifyVerticalCenter;
    row->AddAsLastChild(text);

    E *footer = NewCell("Sondrel");
    SetMargins(footer, 0);
    footer->Font.SetHeightInPoints(8);
    root->AddAsLastChild(footer);
    return root.release();
}

// Returns null when the element has n children or fewer. The cast relies on the tree holding form
// elements only.
KVFORM_FormElement *Child(KVFORM_FormElement *element, int n) {
    KV_HierarchyElement *child = element->GetFirstChild();
    while (child && n-- > 0)
        child = child->GetNextSibling();
    return static_cast<KVFORM_FormElement *>(child);
}

const KVFORM_FormElement *Child(const KVFORM_FormElement *element, int n) {
    return Child(const_cast<KVFORM_FormElement *>(element), n);
}

// Replaces the symbol in place and returns true, so "{LEVEL} dB and up" becomes "65 dB and up". An
// unknown symbol is left as it is and answered with false.
bool LegendCompiler::ImpProcessPlainTextSymbol(KV_String &symbol, const KV_String &) {
    if (symbol == "TITLE") {
        symbol = "Noise Contours";
        return true;
    }
    if (symbol == "LEVEL") {
        symbol = "65";
        return true;
    }
    return false;
}

std::string SampleDocumentText(const KVFORM_Form &form, KVFO_DocumentStreamContentCompiler &compiler) {
    KVFO_DocumentStream stream;
    stream << "<kvfo_document><kvfo_section><kvfo_blockstream>";
    form.GenerateTable(stream, compiler);
    stream << "</kvfo_blockstream></kvfo_section></kvfo_document>";
    return Str(stream);
}

bool XmllintAvailable() {
    return sondrel_test::HaveProgram("xmllint");
}

// Any status other than 0 counts as not valid.
bool XmllintValid(const std::string &file, const std::string &dtd) {
    return sondrel_test::XmllintStatus(file, dtd) == 0;
}

void WriteFile(const std::string &path, const std::vector<unsigned char> &bytes) {
    std::ofstream out(path, std::ios::binary);
    out.write(reinterpret_cast<const char *>(bytes.data()), std::streamsize(bytes.size()));
}

// A file that cannot be opened reads as an empty string.
std::string ReadFile(const std::string &path) {
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

} // namespace kvform_test
