// Form tables: the exact markup of the default form, the width and height rules, row breaks of
// vertical and horizontal organizers, ids, escaped cell texts, the caller's table attributes,
// and the legend-like form's document read against the document DTD (and by xmllint) and
// rendered into a page whose pixels show the cells where the form puts them.

#include "SondrelProgramText.h"
#include "SondrelTestProcess.h"
#include <gtest/gtest.h>

#include "KVFORMTestForms.h"
#include "KVFORM_Form.h"
#include "KVFO_DocumentStream.h"
#include "KVFO_ExportDocumentToHTML.h"
#include "KVFO_GetDocumentDTD.h"
#include "KVFO_ImageDocumentRenderer.h"
#include "KVIMGIO_ImageFile.h"
#include "KVXML_Reader.h"
#include "KV_Exception.h"
#include "KV_FileName.h"
#include "KV_ResourceStreamSource.h"

#include "w32_gdiplus.h"

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>

using namespace kvform_test;
using D = KVFORM_FormElementDimension;
using E = KVFORM_FormElement;

namespace {

// Returns the raw markup a form writes, without parsing it, so the tests can compare blanks and
// line breaks too. With the default empty attributes the opening tag still has the blank after the
// element name: "<kvfo_table >".
std::string TableOf(const KVFORM_Form &form, const KV_String &attributes = KV_String()) {
    KVFO_DocumentStream stream;
    KVFO_DocumentStreamContentCompiler compiler;
    form.GenerateTable(stream, compiler, attributes);
    return Str(stream);
}

// Steps on by one character after each hit, so overlapping matches count: "aa" is found twice in
// "aaa". The tests therefore pick parts that can't overlap themselves.
size_t Count(const std::string &text, const std::string &part) {
    size_t n = 0;
    for (size_t at = text.find(part); at != std::string::npos; at = text.find(part, at + 1))
        ++n;
    return n;
}

// The attributes of a cell with the default font and colours, from justification on.
std::string CellTail(const char *margins, const char *justification = "left") {
    // The first literal is wrapped in std::string because two char pointers can't be added. The
    // blanks are part of the expected text: the background colour ends with one and the margins
    // passed in start with one, so two stand between them.
    return std::string(" justification='") + justification +
           "' vertical_justification='top' font_typeface='Times New Roman'  font_height='12 pt'  "
           "font_weight='normal'  font_italic='false'  text_color='#000000'  background_color='#ffffff' " +
           margins +
           " cell_left_border_thickness='0.1 mm' cell_right_border_thickness='0.1 mm'"
           " cell_top_border_thickness='0.1 mm' cell_bottom_border_thickness='0.1 mm'"
           " cell_left_border_color='#000000' cell_right_border_color='#000000'"
           " cell_top_border_color='#000000' cell_bottom_border_color='#000000'";
}

} // namespace

TEST(KVFORM_FormTable, DefaultFormGivesExactlyItsTable) {
    // Three cells are nested here, told apart by their sizes and margins: an outer one of width
    // and height 'any' with 0.5 mm margins, the root organizer's with 'auto' and no margins, and
    // the content cell with 'above auto' and margins of 5 mm and 2 mm. Any change to a default, a
    // blank or a line break in the generator shows up as a difference.
    const std::string expected =
        "<kvfo_table >\n"
        "<kvfo_row block_left_indent='0 in' block_right_indent='0 in' block_break_before='never' "
        "block_break_after='never' block_keep_together='true'>\n"
        "<kvfo_blockcell  width='any' height='any' cell_left_margin='0.5 mm' cell_right_margin='0.5 mm' "
        "cell_top_margin='0.5 mm' cell_bottom_margin='0.5 mm'><kvfo_table><kvfo_row>\n"
        "<kvfo_blockcell  width='auto' height='auto'" +
        CellTail(" cell_left_margin='0 mm' cell_right_margin='0 mm' cell_top_margin='0 mm' "
                 "cell_bottom_margin='0 mm'") +
        "><kvfo_table><kvfo_row>\n"
        "<kvfo_blockcell  width='above auto' height='auto'" +
        CellTail(" cell_left_margin='5 mm' cell_right_margin='5 mm' cell_top_margin='2 mm' "
                 "cell_bottom_margin='2 mm'") +
        "><kvfo_para line_preformatted='true'>X</kvfo_para></kvfo_blockcell>\n"
        "</kvfo_row></kvfo_table>\n"
        "</kvfo_blockcell>\n"
        "</kvfo_row></kvfo_table></kvfo_blockcell>\n"
        "</kvfo_row></kvfo_table>\n";
    EXPECT_EQ(TableOf(KVFORM_Form("X")), expected);

    // The overload without a compiler writes the same table.
    KVFO_DocumentStream stream;
    KVFORM_Form("X").GenerateTable(stream);
    EXPECT_EQ(Str(stream), expected);
}

TEST(KVFORM_FormTable, WidthAndHeightRules) {
    // The modifier that the method should not use is set to the opposite of the one it should. An
    // exact absolute size is paired with an at-least content modifier, for instance, so reading
    // the wrong field gives "above 12 mm" instead of "12 mm". Sizes given with a method other than
    // Absolute must leave no trace in the output.
    struct Case {
        E::ElementTypeType type;
        D::MethodType method;
        D::SizeModifierType absoluteModifier, contentModifier;
        double size;
        const char *width, *height;
    };
    const Case cases[] = {
        {E::OrganizerElement, D::Automatic, D::Exactly, D::AtLeast, 10, " width='auto'", " height='auto'"},
        {E::ContentElement, D::Automatic, D::AtLeast, D::AtLeast, 10, " width='above auto'",
         " height='auto'"},
        {E::ContentElement, D::Absolute, D::Exactly, D::AtLeast, 12, " width='12 mm'", " height='12 mm'"},
        {E::ContentElement, D::Absolute, D::AtLeast, D::Exactly, 12.25, " width='above 12.25 mm'",
         " height='above 12.25 mm'"},
        {E::OrganizerElement, D::ContentRelative, D::Exactly, D::AtLeast, 3, " width='above auto'",
         " height='above auto'"},
        {E::ContentElement, D::ContentRelative, D::AtLeast, D::Exactly, 3, " width='auto'", " height='auto'"},
        {E::ContentElement, D::AsLargeAsPossible, D::AtLeast, D::AtLeast, 3, " width='any'", " height='any'"},
    };
    for (const Case &c : cases) {
        auto *root = new E;
        root->ElementType = c.type;
        // Both dimensions get the same settings, so where width and height differ, the rule itself
        // differs: an automatic content element is 'above auto' wide but 'auto' high.
        for (D *d : {&root->Width, &root->Height}) {
            d->Method = c.method;
            d->AbsoluteSizeModifier = c.absoluteModifier;
            d->ContentRelativeSizeModifier = c.contentModifier;
            d->AbsoluteSize = c.size;
        }
        const std::string table = TableOf(KVFORM_Form(root));
        // The closing " justification=" ties the match to the root's own cell. The outer cell is
        // also 'any' by 'any', but margins follow its height, so it can't satisfy the
        // as-large-as-possible case by accident.
        const std::string expected =
            std::string("\n<kvfo_blockcell ") + c.width + c.height + " justification=";
        EXPECT_NE(table.find(expected), std::string::npos) << c.width << c.height << "\n" << table;
    }
}

TEST(KVFORM_FormTable, VerticalOrganizersBreakRowsBetweenChildrenHorizontalOnesDoNot) {
    for (const auto direction : {E::TileVertically, E::TileHorizontally}) {
        auto *root = new E;
        root->TileDirection = direction;
        for (const char *text : {"a", "b", "c"}) {
            auto *cell = new E;
            cell->ElementType = E::ContentElement;
            cell->Content = text;
            root->AddAsLastChild(cell);
        }
        const std::string table = TableOf(KVFORM_Form(root));
        // Three children have two gaps between them, hence two breaks. The first row of a table
        // has a line break before its first cell, so this pattern matches only rows opened between
        // children.
        EXPECT_EQ(Count(table, "</kvfo_row>\n<kvfo_row><kvfo_blockcell"),
                  direction == E::TileVertically ? 2u : 0u);
        // One row for the whole table, one for the outer cell, one or three for the root.
        EXPECT_EQ(Count(table, "<kvfo_row"), direction == E::TileVertically ? 5u : 3u);
    }
    // An organizer without children still holds a table with one empty row.
    EXPECT_NE(TableOf(KVFORM_Form(new E))
                  .find("><kvfo_table><kvfo_row>\n</kvfo_row></kvfo_table>\n</kvfo_blockcell>"),
              std::string::npos);
}

TEST(KVFORM_FormTable, IdFollowsTheHeightAndAnEmptyIdWritesNothing) {
    // The smart pointer owns the tree while it is being changed; release() then hands it to the
    // form, and the test must not touch it afterwards.
    std::unique_ptr<E> tree(NewLegendTree());
    Child(tree.get(), 0)->Id = "{42}";
    const std::string table = TableOf(KVFORM_Form(tree.release()));
    // Exactly one id in the whole table shows that the other elements wrote no attribute at all,
    // not even an empty one.
    EXPECT_EQ(Count(table, " id="), 1u);
    EXPECT_NE(table.find(" width='any' height='auto' id='{42}' justification='center'"), std::string::npos)
        << table;
}

TEST(KVFORM_FormTable, CellTextReachesTheDocumentEscapedAndSymbolsCompiled) {
    const KVFORM_Form form = LegendForm();
    LegendCompiler compiler;
    const std::string document = SampleDocumentText(form, compiler);
    EXPECT_NE(document.find(">&#60; 65 &#38; more</kvfo_para>"), std::string::npos) << document;
    EXPECT_NE(document.find(">Noise Contours</kvfo_para>"), std::string::npos);
    EXPECT_NE(document.find(">65 dB and up</kvfo_para>"), std::string::npos);
    // No opening brace may be left once the compiler has replaced the symbols in the cell texts.
    EXPECT_EQ(document.find("{"), std::string::npos);

    // Read back with the document DTD, attributes checked.
    KVFO_DocumentStream stream;
    stream << document.c_str();
    EXPECT_NO_THROW(stream.GetDocument());

    TemporaryFolder folder;
    if (!XmllintAvailable()) {
        // The test ends as passed here, not as skipped, because the checks above have already run.
        std::printf("xmllint is not installed: the form table was checked by the document engine only\n");
        return;
    }
    const std::string dtd = folder.Path("KVFO_DocumentDTD.dtd");
    // Both output streams are temporaries, closed at the end of their statement, so the files are
    // complete before xmllint opens them. Binary mode keeps the line ends as they are.
    std::ofstream(dtd, std::ios::binary) << Str(KV_LoadResourceIntoString("KVFO_DOCUMENTDTD", KV_String()));
    std::ofstream(folder.Path("legend.xml"), std::ios::binary) << document;
    EXPECT_TRUE(XmllintValid(folder.Path("legend.xml"), dtd));
}

TEST(KVFORM_FormTable, TableAttributesFollowTheElementNameUnchanged) {
    // Searching backwards from position 0 can only match at the very start, so this is a
    // starts-with test. The generator puts its own blank before the attributes and keeps the
    // caller's, which gives two blanks here and one in the next case.
    EXPECT_EQ(TableOf(KVFORM_Form("X"), " id='legend'").rfind("<kvfo_table  id='legend'>\n", 0), 0u);
    EXPECT_EQ(TableOf(KVFORM_Form("X"), "id='legend'").rfind("<kvfo_table id='legend'>\n", 0), 0u);
}

TEST(KVFORM_FormTable, ValuesOutsideTheEnumerationsAreLeftOut) {
    // Failed assertions are ignored from here on, so generation runs to its end in spite of the
    // bad values and its output can be examined.
    AssertAction quiet(KV_BadAssertAction_Ignore);
    std::unique_ptr<E> tree(NewLegendTree());
    Child(tree.get(), 2)->ElementType = E::ElementTypeType(7); // the footer is dropped
    Child(tree.get(), 0)->HorizontalJustification = E::HorizontalJustificationType(5);
    Child(tree.get(), 0)->Height.Method = D::MethodType(9);
    const std::string table = TableOf(KVFORM_Form(tree.release()));
    // This text belongs to the footer, whose element type is invalid.
    EXPECT_EQ(table.find("Sondrel"), std::string::npos);
    // The two bad values act differently: an unknown height method drops the whole attribute,
    // while an unknown justification leaves an empty one.
    EXPECT_NE(table.find(" width='any' justification='' vertical_justification='top'"), std::string::npos);

    // From here a failed assertion throws, so the same kind of bad value must now stop the
    // generation.
    AssertAction loud(KV_BadAssertAction_ThrowException);
    auto *root = new E;
    root->VerticalJustification = E::VerticalJustificationType(-1);
    EXPECT_THROW(TableOf(KVFORM_Form(root)), KV_Exception);
}

namespace {

// Keeps GDI+ running for one test. The images and renderers are locals of the test body, so they
// are destroyed before the fixture's destructor shuts GDI+ down.
class KVFORM_RenderedForm : public ::testing::Test {
protected:
    KVFORM_RenderedForm() {
        Gdiplus::GdiplusStartupInput in;
        Gdiplus::GdiplusStartup(&Token, &in, nullptr);
    }
    ~KVFORM_RenderedForm() override { Gdiplus::GdiplusShutdown(Token); }
    ULONG_PTR Token = 0;
};

// The smallest box around a set of pixels, both ends included: columns 10 to 57 are 48 wide. The
// starting values describe an empty box that any first pixel replaces; x1 stays -1 if none is
// found, which the tests check before using the box.
struct Extent {
    int x0 = 1 << 30, y0 = 1 << 30, x1 = -1, y1 = -1;
    int Width() const { return x1 - x0 + 1; }
    int Height() const { return y1 - y0 + 1; }
};

// Every matching pixel counts, connected or not, so one stray pixel of a similar colour stretches
// the box. The tolerance applies to each channel alone: with 24, a channel of 200 accepts 176 to
// 224.
Extent ExtentOf(const KVIMG_Image &image, KVR_Color color, int tolerance) {
    Extent e;
    for (int32_t y = 0; y < image.GetHeight(); ++y)
        for (int32_t x = 0; x < image.GetWidth(); ++x) {
            // Image rows count from the bottom; the extent's from the top, as on the page.
            const KVR_Color c = image.GetPixelColor(x, image.GetHeight() - 1 - y);
            if (std::abs(c.GetRed() - color.GetRed()) <= tolerance &&
                std::abs(c.GetGreen() - color.GetGreen()) <= tolerance &&
                std::abs(c.GetBlue() - color.GetBlue()) <= tolerance) {
                e.x0 = std::min(e.x0, int(x)), e.y0 = std::min(e.y0, int(y));
                e.x1 = std::max(e.x1, int(x)), e.y1 = std::max(e.y1, int(y));
            }
        }
    return e;
}

} // namespace

// 4 pixels per millimetre on a 100 x 60 mm page.
TEST_F(KVFORM_RenderedForm, LegendCellsLieWhereTheFormPutsThem) {
    constexpr double PixelsPerMm = 4;
    LegendCompiler compiler;
    KVFO_DocumentStream stream;
    stream << SampleDocumentText(LegendForm(), compiler).c_str();
    // 400 pixels over 100 mm and 240 over 60 mm both give the 4 pixels per millimetre used below.
    KVFO_ImageDocumentRenderer renderer(stream.GetDocument(), KV_Point<int32_t>(400, 240),
                                        KV_Point<double>(100, 60), 2);
    ASSERT_GE(renderer.GetNumPages(), 1);
    const KVIMG_Image page = renderer.GetPageImage(0);
    ASSERT_FALSE(renderer.HasFailed());
    // Saved before the measurements, so the picture is there to look at when one of them fails.
    KVIMGIO_SaveToFile_PNG(
        page,
        KV_FileName(KV_String(
            sondrel_test::ProgramText(std::string(SONDREL_BINARY_DIR) + "/KVFORM_legend_page.png").c_str())));

    // The swatches are exactly 12 mm wide and at least 6 mm high.
    const Extent low = ExtentOf(page, SwatchLow, 24), high = ExtentOf(page, SwatchHigh, 24);
    ASSERT_GT(low.x1, 0);
    ASSERT_GT(high.x1, 0);
    // 12 mm make 48 pixels, so 46 to 50 are accepted.
    EXPECT_NEAR(low.Width(), SwatchWidth * PixelsPerMm, 2);
    EXPECT_GE(low.Height(), SwatchHeight * PixelsPerMm - 2);
    EXPECT_NEAR(high.Width(), SwatchWidth * PixelsPerMm, 2);
    // The red swatch's 0.5 mm left border, two pixels, is drawn on its left edge (shared with
    // the label's thin black border, so its pixels are mixed): the row through the swatch's
    // middle holds about two pixels of magenta there and none elsewhere.
    int magenta = 0, magentaNearEdge = 0;
    // Counted from the top like the extents, so the row has to be flipped again when pixels are
    // read.
    const int middle = (high.y0 + high.y1) / 2;
    for (int x = 0; x < page.GetWidth(); ++x) {
        const KVR_Color c = page.GetPixelColor(x, page.GetHeight() - 1 - middle);
        // Accepts magenta darkened by the black border: an even mix of about (127, 0, 127) still
        // passes, while the swatch's pure red fails for lack of blue.
        if (c.GetRed() >= 120 && c.GetBlue() >= 120 &&
            c.GetGreen() + 60 <= std::min(c.GetRed(), c.GetBlue())) {
            ++magenta;
            magentaNearEdge += std::abs(x - high.x0) <= 3;
        }
    }
    // 0.5 mm make two pixels, so one to three are accepted.
    EXPECT_GE(magenta, int(SwatchBorderThickness * PixelsPerMm) - 1);
    EXPECT_LE(magenta, int(SwatchBorderThickness * PixelsPerMm) + 1);
    EXPECT_EQ(magentaNearEdge, magenta);
    // Both sit in one row (the row is tiled horizontally), the low one first.
    EXPECT_LT(low.x1, high.x0);
    EXPECT_NEAR(low.y0, high.y0, 1);
    // The title spans the whole form above them (as large as possible), on its cream ground.
    const Extent title = ExtentOf(page, TitleBackground, 6);
    EXPECT_LT(title.y1, low.y0);
    EXPECT_LE(title.x0, low.x0);
    EXPECT_GE(title.x1, high.x1);
    // The root's 1.5 mm navy bottom border runs below everything else, as wide as the title.
    const Extent frame = ExtentOf(page, FrameColor, 40);
    EXPECT_GT(frame.y1, high.y1);
    // Both differences leave out the same one pixel, so they compare as widths; 4 pixels are 1 mm.
    EXPECT_NEAR(frame.x1 - frame.x0, title.x1 - title.x0, 4);
}

// The legend's document exported to HTML keeps its cells' colours and escaped texts, and a
// browser shows them.
TEST_F(KVFORM_RenderedForm, LegendExportedToHTMLShowsInABrowser) {
    LegendCompiler compiler;
    KVFO_DocumentStream stream;
    stream << SampleDocumentText(LegendForm(), compiler).c_str();
    TemporaryFolder folder;
    const std::string page = folder.Path("legend.html");
    KVFO_ExportDocumentToHTML(stream.GetDocument(), KV_FileName(sondrel_test::ProgramText(page).c_str()),
                              KVFO_ExportDocumentToHTML_Options());
    const std::string html = ReadFile(page);
    EXPECT_NE(html.find("bgcolor=\"#008000\""), std::string::npos) << html;
    EXPECT_NE(html.find("bgcolor=\"#ffffcc\""), std::string::npos);
    EXPECT_NE(html.find("Noise Contours"), std::string::npos);
    EXPECT_NE(html.find("&#60; 65 &#38; more"), std::string::npos) << html;

    // The checks of the HTML text above count even without a browser; only the rendering is
    // skipped.
    if (!sondrel_test::HaveProgram("chromium"))
        GTEST_SKIP() << "chromium is not installed: the exported legend was not rendered by a browser";
    const std::string shot = folder.Path("legend.png");
    sondrel_test::ChromiumScreenshot(page, shot, "600,300");
    ASSERT_TRUE(std::filesystem::exists(shot)) << "no screenshot";
    const KVIMG_Image image =
        KVIMGIO_LoadFromFile_PNG(KV_FileName(sondrel_test::ProgramText(shot).c_str()), 0);
    KVIMGIO_SaveToFile_PNG(
        image,
        KV_FileName(KV_String(
            sondrel_test::ProgramText(std::string(SONDREL_BINARY_DIR) + "/KVFORM_legend_html.png").c_str())));
    const Extent low = ExtentOf(image, SwatchLow, 10), high = ExtentOf(image, SwatchHigh, 10),
                 title = ExtentOf(image, TitleBackground, 6);
    ASSERT_GT(low.x1, 0) << "green swatch";
    ASSERT_GT(high.x1, 0) << "red swatch";
    ASSERT_GT(title.x1, 0) << "title";
    // Only the order of the cells is checked here, not their sizes: the low swatch left of the
    // high one, and the title above the low one.
    EXPECT_LT(low.x1, high.x0);
    EXPECT_LT(title.y1, low.y0);
}
