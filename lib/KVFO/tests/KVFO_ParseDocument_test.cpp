// The document parser: break opportunities and word spaces from the whitespace at the edges of
// flow content, em dashes, symbols, preformatted lines, bullets, images and pictures that cannot
// be shown, tables, page ids, chapter names of table-of-contents groups, sections and frames.

#include <gtest/gtest.h>

#include "KVFODocumentTestSupport.h"
#include "KVFOLayoutTestSupport.h"
#include "KVFOTestSupport.h"
#include "KVFO_ErrorImage.h"
#include "KVFO_ParseDocument.h"

#include <string>
#include <vector>

using namespace kvfo_layout_test;
using kvfo_test::ReadDocument;
using kvfo_test::Str;
using WordBreak = KVFO_FormattingOptions::WordBreakType;

namespace {

// The attributes go straight behind the tag name, so a caller who passes them has to begin the
// string with a blank. The blocks land in the section's primary block stream, which is where the
// tests look for them.
std::string InSection(const std::string &blocks, const std::string &sectionAttributes = "") {
    return "<kvfo_document><kvfo_section" + sectionAttributes + "><kvfo_blockstream>" + blocks +
           "</kvfo_blockstream></kvfo_section></kvfo_document>";
}

// An object as "text/break/space": break a (as needed), n (never) or A (always); space s
// (stretchable), f (fixed) or - (none).
std::string Describe(const KVFO_FlowObject *object) {
    // The enumerator's integer value is the index into both tables, so the letters must stand in
    // the order in which the enumerators are declared. Reordering or adding one would change the
    // meaning of each expected string below without a compile error.
    const char breaks[] = {'a', 'n', 'A'};
    const char spaces[] = {'s', 'f', '-'};
    return TextOf(object) + "/" + breaks[int(object->GetWordBreakAfter())] +
           spaces[int(object->GetTrailingSpace())];
}

// Holds what a parse needs and what its results lean on. A test either calls Parse and inspects
// the document itself, or gives ObjectsOf or Described a piece of flow content and looks at the
// objects made from it. Parses of one test share run.Context.
class ParserTest : public ::testing::Test {
protected:
    // The default argument lets TEST_F construct the fixture without arguments, while a derived
    // fixture can choose a run without pagination.
    explicit ParserTest(bool paginate = true) : run(paginate) {}

    // Errors of the XML reader and of the document parser both pass through to the caller, which
    // the tests of invalid attribute values rely on.
    KVFO_ParsedDocument Parse(const std::string &markup) {
        return KVFO_ParseDocument(ReadDocument(markup), run.Context);
    }

    // The flow objects of the only paragraph of a section holding the flow content.
    std::vector<const KVFO_FlowObject *> ObjectsOf(const std::string &flow) {
        // The returned pointers lead into the parsed document, so it is stored in the fixture
        // until the test ends. Holding it by unique_ptr keeps its address when the vector grows,
        // so objects from an earlier call stay usable after a later one.
        Documents.push_back(
            std::make_unique<KVFO_ParsedDocument>(Parse(InSection("<kvfo_para>" + flow + "</kvfo_para>"))));
        const KVFO_BlockStream stream = Documents.back()->GetSections()[0].GetPrimaryBlockStream();
        // If the first block is no paragraph, the cast gives null and the result is an empty list,
        // so the caller's size check fails instead of a null pointer being followed.
        const auto *paragraph = dynamic_cast<const KVFO_Block_Paragraph *>(stream.GetBlock(0));
        std::vector<const KVFO_FlowObject *> objects;
        for (const KVFO_FlowObject *o = paragraph ? paragraph->GetFirstObject() : nullptr; o;
             o = o->GetNext())
            objects.push_back(o);
        return objects;
    }
    // Descriptions are joined by one blank, with none before the first. So in "a/n- /as" the blank
    // is the separator and the second object's text is empty, whereas in " /as" the blank is the
    // text of the first object itself.
    std::string Described(const std::string &flow) {
        std::string result;
        for (const KVFO_FlowObject *o : ObjectsOf(flow))
            result += (result.empty() ? "" : " ") + Describe(o);
        return result;
    }

    // Members are destroyed in reverse order, so the documents go before the run whose context
    // they were parsed with. Keep run declared first.
    LayoutRun run;
    std::vector<std::unique_ptr<KVFO_ParsedDocument>> Documents;
};

TEST_F(ParserTest, WhitespaceAtTheEdgesOfFlowContentDecidesBreaksAndSpaces) {
    struct Case {
        const char *Flow;
        const char *Objects;
    };
    // In preformatted text each line feed ends a line: "a\nb\n" gives a, b and an empty third
    // line, all with a forced break and no space. The word before such a group also gets the
    // forced break, even with no whitespace between them. A line break with no word before it
    // leaves no object, as "<kvfo_linebreak/>a" shows.
    const Case cases[] = {
        {"one two", "one/as two/as"},
        // No whitespace between a word, a symbol and a word: one unbreakable run without spaces.
        {"a<kvfo_symbol name='lalpha'/>b", "a/n- a/n- b/as"},
        {"a <kvfo_symbol name='lalpha'/> b", "a/as a/as b/as"},
        {"a <kvfo_symbol name='lalpha'/>b", "a/as a/n- b/as"},
        // A flow group makes no boundary of its own.
        {"x<kvfo_flowgroup>y</kvfo_flowgroup>z", "x/n- y/n- z/as"},
        {"x <kvfo_flowgroup>y </kvfo_flowgroup>z", "x/as y/as z/as"},
        // Preformatted text starts and ends lines; its lines have no word space.
        {"w<kvfo_flowgroup line_preformatted='true'>a\nb\n</kvfo_flowgroup>z", "w/As a/A- b/A- /A- z/as"},
        {"w <kvfo_flowgroup line_preformatted='true'>  a b</kvfo_flowgroup> z", "w/As   a b/A- z/as"},
        // A line break ends the line after the word before it.
        {"a<kvfo_linebreak/>b", "a/A- b/as"},
        {"a <kvfo_linebreak/>b", "a/As b/as"},
        {"<kvfo_linebreak/>a", "a/as"},
        {"a<kvfo_field name='Page'/>", "a/n- /as"},
        // An empty paragraph is one blank.
        {"", " /as"},
    };
    for (const Case &c : cases)
        EXPECT_EQ(Described(c.Flow), c.Objects) << c.Flow;
}

TEST_F(ParserTest, AWordOfThreeHyphensIsAnEmDashInTheSymbolTypeface) {
    // The five words cover the ways three hyphens can occur: standing alone, as part of a longer
    // run, and at the end of another word. The first of these alone is replaced.
    const auto objects = ObjectsOf("a --- b ---- a---");
    ASSERT_EQ(objects.size(), 5u);
    // 0xBE is 190, the same code the symbol name "emdash" maps to in the next test.
    EXPECT_EQ(TextOf(objects[1]), "\xBE");
    EXPECT_EQ(Str(objects[1]->GetFormattingOptions().GetFontTypeface()), "Symbol");
    // The typeface change must stay with the dash. If it leaked to the neighbours, ordinary words
    // would be drawn with Greek letters.
    EXPECT_NE(Str(objects[0]->GetFormattingOptions().GetFontTypeface()), "Symbol");
    EXPECT_EQ(TextOf(objects[3]), "----");
    EXPECT_EQ(TextOf(objects[4]), "a---");
    EXPECT_NE(Str(objects[3]->GetFormattingOptions().GetFontTypeface()), "Symbol");
}

TEST_F(ParserTest, SymbolNamesMapToSymbolTypefaceCharacters) {
    struct Case {
        const char *Name;
        int Code;
    };
    // The Greek letters sit at the codes of Latin letters, for example lalpha at 97, which is 'a',
    // and lomega at 119, which is 'w'. The names are matched as spelled here, so llamda and
    // uomikron are part of what documents may write.
    const Case cases[] = {{"bullet_round_solid", 183},
                          {"emdash", 190},
                          {"endash", 45},
                          {"tm", 212},
                          {"rightarrowkey", 174},
                          {"ualpha", 65},
                          {"lalpha", 97},
                          {"utheta", 81},
                          {"lomega", 119},
                          {"llamda", 108},
                          {"uomikron", 79},
                          {"lpsi", 121}};
    // Four of the codes lie above 127. They compare equal as int only while the function's return
    // type can hold them: in a signed char, 183 would come out as -73.
    for (const Case &c : cases)
        EXPECT_EQ(int(GetEquivalentSymbolFontCharForSymbolName(c.Name)), c.Code) << c.Name;
    // The same mapping reached through markup. The object's text is the plain character 'P', code
    // 80, and it becomes a Greek letter through the typeface alone, so text and typeface have to
    // be checked together.
    const auto objects = ObjectsOf("<kvfo_symbol name='upi'/>");
    ASSERT_EQ(objects.size(), 1u);
    EXPECT_EQ(TextOf(objects[0]), "P");
    EXPECT_EQ(Str(objects[0]->GetFormattingOptions().GetFontTypeface()), "Symbol");
}

TEST_F(ParserTest, ABulletSetsItsContentRightAlignedInItsBoxBeforeAGap) {
    struct Case {
        double ContentWidth;
        double Lead, Gap; // 0: no space object
    };
    // The box is 10 mm wide and up to 2.5 mm at its right end is kept as the gap. Content of 3 mm
    // leaves 7, so the gap takes 2.5 and the lead 4.5. Content of 8 mm leaves 2, all of it gap. At
    // 7.5 the gap is just full and no lead is left, and 12 mm overflows the box, so neither space
    // is made.
    const Case cases[] = {{3, 4.5, 2.5}, {8, 0, 2}, {12, 0, 0}, {7.5, 0, 2.5}};
    for (const Case &c : cases) {
        // An unknown picture with a fixed size is content of a known width.
        const auto objects =
            ObjectsOf("<kvfo_bullet width='10 mm'><kvfo_picture name='none' width='" +
                      std::to_string(c.ContentWidth) + " mm' height='2 mm'/></kvfo_bullet>text");
        std::vector<double> widths;
        for (const KVFO_FlowObject *o : objects) {
            widths.push_back(o->GetWidthLimits(-1).Min);
            // The last object is the text after the bullet. Each object before it, the lead and
            // gap included, must forbid a break and add no space; otherwise a line could end
            // inside the bullet, or the box would come out wider than asked.
            if (o != objects.back()) {
                EXPECT_EQ(o->GetWordBreakAfter(), WordBreak::Never) << c.ContentWidth;
                EXPECT_EQ(o->GetTrailingSpace(), KVFO_FlowObject::TrailingSpace_None) << c.ContentWidth;
            }
        }
        std::vector<double> expected;
        // A lead or gap of zero is expected to be absent, not present with zero width: content of
        // 8 mm gives the list 8, 2 and content of 12 mm gives just 12.
        if (c.Lead > 0)
            expected.push_back(c.Lead);
        expected.push_back(c.ContentWidth);
        if (c.Gap > 0)
            expected.push_back(c.Gap);
        widths.pop_back(); // the text after the bullet
        // The sizes are asserted before the loop below indexes both lists with one counter.
        ASSERT_EQ(widths.size(), expected.size()) << c.ContentWidth;
        for (size_t i = 0; i < expected.size(); ++i)
            EXPECT_NEAR(widths[i], expected[i], 1e-6) << c.ContentWidth;
    }
}

TEST_F(ParserTest, TheWordsOfABulletAreJoinedByFixedSpaces) {
    // The box is narrower than its words, so no lead or gap object appears in the result. The
    // space inside the bullet is fixed, so it does not stretch with the line, and the blank before
    // "text" gives "a" neither a space nor a break.
    EXPECT_EQ(Described("<kvfo_bullet width='1 mm'>1. a</kvfo_bullet> text"), "1./nf a/n- text/as");
}

TEST_F(ParserTest, ImagesAndPicturesThatCannotBeShownBecomeErrorBoxes) {
    // Neither element makes the parse throw. Each leaves an object in its place, which is why two
    // objects are expected and the types are checked before the sizes.
    const auto objects =
        ObjectsOf("<kvfo_img src='file:///nonexistent/missing.png'/> <kvfo_picture name='unknown'/>");
    ASSERT_EQ(objects.size(), 2u);
    ASSERT_NE(dynamic_cast<const KVFO_FlowObject_Error *>(objects[0]), nullptr);
    ASSERT_NE(dynamic_cast<const KVFO_FlowObject_Error *>(objects[1]), nullptr);
    // The missing image keeps the error image's own size, one pixel a 96 dpi screen pixel.
    const double errorWidth = KVFO_GetErrorImage().GetWidth() * 25.4 / 96;
    EXPECT_NEAR(objects[0]->GetWidthLimits(-1).Min, errorWidth, 1e-4);
    EXPECT_NEAR(objects[0]->GetWidthLimits(-1).Max, errorWidth, 1e-4);
    // A picture without size attributes may take 10 mm up to no limit.
    EXPECT_NEAR(objects[1]->GetWidthLimits(-1).Min, 10, 1e-9);
    EXPECT_NEAR(objects[1]->GetWidthLimits(-1).Max, 999999999, 1e-3);
}

TEST_F(ParserTest, ImagesKeepTheirProportionsWhereTheirSizeIsARange) {
    // Has to live until the loop is done, since each case parses markup that names the image file
    // in its folder.
    const kvfo_test::FixtureDocument fixture; // writes the 40 by 20 pixel swatch
    const std::string swatch = fixture.Folder.Named("swatch.png");
    // At 96 pixels to the inch, 40 by 20 pixels are about 10.58 by 5.29 mm.
    const double naturalWidth = 40 * 25.4 / 96, naturalHeight = 20 * 25.4 / 96;
    struct Case {
        const char *Name;
        const char *Attributes;
        double MinWidth, MaxWidth, MinHeight, MaxHeight; // height limits for the width range
    };
    // The second case in numbers: both ranges are 12.7 to 50.8 mm. At 2 to 1 the height range
    // allows widths from 25.4 to 101.6, and the part shared with the width range is 25.4 to 50.8,
    // so heights run from 12.7 to 25.4. In the third, a height of 6 asks for a width of 12, which
    // lies within 5 to 40. In the last, a height of 4 asks for 8, below the minimum of 10, so the
    // ranges stay as written.
    const Case cases[] = {
        {"natural size", "", naturalWidth, naturalWidth, naturalHeight, naturalHeight},
        // Preferred sizes overridden by ranges in both directions: the widths that keep 2 to 1
        // inside both ranges.
        {"ranges both ways",
         "width='1 in' min_width='0.5 in' max_width='2 in' height='1 in' min_height='0.5 in' max_height='2 "
         "in'",
         25.4, 50.8, 12.7, 25.4},
        {"width range, fixed height", "min_width='5 mm' max_width='40 mm' height='6 mm'", 12, 12, 6, 6},
        // A box the markup fixes is drawn as given, and so are ranges no proportional size fits.
        {"fixed box", "width='30 mm' height='30 mm'", 30, 30, 30, 30},
        {"ranges that miss the proportions", "min_width='10 mm' max_width='20 mm' height='4 mm'", 10, 20, 4,
         4},
    };
    for (const Case &c : cases) {
        const auto objects = ObjectsOf("<kvfo_img src=\"" + swatch + "\" " + c.Attributes + "/>");
        ASSERT_EQ(objects.size(), 1u) << c.Name;
        // An image that cannot be read would arrive as an error box, which has sizes too, so the
        // type is checked before any size is compared.
        ASSERT_NE(dynamic_cast<const KVFO_FlowObject_Img *>(objects[0]), nullptr) << c.Name;
        const KVFO_FlowObject::SizeLimitsType widths = objects[0]->GetWidthLimits(-1);
        // Height limits depend on the widths they are asked for, so the width limits just obtained
        // are passed on.
        const KVFO_FlowObject::SizeLimitsType heights = objects[0]->GetHeightLimits(widths);
        EXPECT_NEAR(widths.Min, c.MinWidth, 1e-3) << c.Name;
        EXPECT_NEAR(widths.Max, c.MaxWidth, 1e-3) << c.Name;
        EXPECT_NEAR(heights.Min, c.MinHeight, 1e-3) << c.Name;
        EXPECT_NEAR(heights.Max, c.MaxHeight, 1e-3) << c.Name;
    }
}

TEST_F(ParserTest, TablesTakeRowsCellsSpansAndTheRowsAttributes) {
    // The first row has a cell over two columns and a cell holding two paragraphs, the second a
    // single cell. The uneven rows are deliberate input for the column count and the lookup of a
    // missing cell.
    const KVFO_ParsedDocument document = Parse(InSection(
        "<kvfo_table pageid='t'><kvfo_row background_color='#00FF00'><kvfo_flowcell "
        "columnspan='2'>wide</kvfo_flowcell>"
        "<kvfo_blockcell><kvfo_para>a</kvfo_para><kvfo_para>b</kvfo_para></kvfo_blockcell></kvfo_row>"
        "<kvfo_row><kvfo_flowcell width='25 mm'>x</kvfo_flowcell></kvfo_row></kvfo_table>"));
    const KVFO_BlockStream stream = document.GetSections()[0].GetPrimaryBlockStream();
    const auto *table = dynamic_cast<const KVFO_Block_Table *>(stream.GetBlock(0));
    ASSERT_NE(table, nullptr);
    EXPECT_EQ(Str(table->GetPageId()), "t");
    EXPECT_EQ(table->GetNumRows(), 2);
    // The widest row decides: a span of 2 plus one cell makes 3 columns, although no row has three
    // cells.
    EXPECT_EQ(table->GetMaxNumColumns(), 3);
    // Cells are looked up by grid column, not by their order in the row. Column 1 is the second
    // half of the spanning cell and gives that same cell, so the block cell is found at column 2.
    const KVFO_Block_Table::CellInfoStruct *wide = table->GetCellInfo(0, 1);
    ASSERT_NE(wide, nullptr);
    EXPECT_EQ(wide->ColumnSpan, 2);
    EXPECT_EQ(wide->Options.GetBackgroundColor(), KVR_Color(0, 255, 0));
    EXPECT_EQ(table->GetCellInfo(0, 2)->BlockStream.GetNumBlocks(), 2);
    // The second row ends after its first cell. A grid position without a cell gives null, so
    // callers have to test for it.
    EXPECT_EQ(table->GetCellInfo(1, 1), nullptr);
    EXPECT_EQ(table->GetCellInfo(1, 0)->Size.MinWidthMethod, KVFO_Block_Table_CellSizeType::Method_Given);
    // The row's background colour reaches its own cells, as checked above, but must not carry over
    // into the next row.
    EXPECT_NE(table->GetCellInfo(1, 0)->Options.GetBackgroundColor(), KVR_Color(0, 255, 0));

    // Within a paragraph a whole table counts as one flow object that wraps a block, next to the
    // word before it.
    const auto objects = ObjectsOf("a<kvfo_inlinetable><kvfo_row><kvfo_flowcell>c</kvfo_flowcell></kvfo_row>"
                                   "</kvfo_inlinetable>");
    ASSERT_EQ(objects.size(), 2u);
    EXPECT_NE(dynamic_cast<const KVFO_FlowObject_Block *>(objects[1]), nullptr);
}

TEST_F(ParserTest, ChapterNamesOfATableOfContentsGroupHoldForEveryLaterBlock) {
    const KVFO_ParsedDocument document = Parse(InSection(
        "<kvfo_para>before</kvfo_para><kvfo_blockgroup toc='true' tocname='First'><kvfo_para>in</kvfo_para>"
        "<kvfo_para pageid='last'>end</kvfo_para></kvfo_blockgroup><kvfo_para>after</kvfo_para>"));
    const KVFO_BlockStream stream = document.GetSections()[0].GetPrimaryBlockStream();
    // The group itself makes no block: its paragraphs stand in the stream in line with the others,
    // as blocks 1 and 2 between "before" and "after".
    ASSERT_EQ(stream.GetNumBlocks(), 4);
    EXPECT_EQ(Str(stream.GetBlock(0)->GetContainingChapterInfo().TOCName), "");
    EXPECT_EQ(Str(stream.GetBlock(1)->GetContainingChapterInfo().TOCName), "First");
    // Block 3 comes after the end of the group and still carries its name. The block before the
    // group has none, since a name works forward only.
    EXPECT_EQ(Str(stream.GetBlock(3)->GetContainingChapterInfo().TOCName), "First");
    // A group gives no page id; its last paragraph keeps its own.
    EXPECT_EQ(Str(stream.GetBlock(2)->GetPageId()), "last");
}

TEST_F(ParserTest, AChapterKeptOutOfTheContentsNamesItsOwnBlocks) {
    // Chapters as the report rules write them: the second is kept out of the contents but still
    // names its section, and holds a section of its own that is listed.
    const KVFO_ParsedDocument document = Parse(InSection(
        "<kvfo_blockgroup tocname='Manual'>"
        "<kvfo_blockgroup toc='true' sectionname='Setting Up' sectionnumber='1'><kvfo_para>one</kvfo_para>"
        "<kvfo_blockgroup toc='true' sectionname='Installing'><kvfo_para>sub</kvfo_para></kvfo_blockgroup>"
        "</kvfo_blockgroup>"
        "<kvfo_blockgroup sectionname='Results' sectionnumber='2'><kvfo_para>two</kvfo_para>"
        "<kvfo_blockgroup toc='true' sectionname='Levels'><kvfo_para>sub</kvfo_para></kvfo_blockgroup>"
        "<kvfo_para>still two</kvfo_para></kvfo_blockgroup>"
        "<kvfo_blockgroup toc='true' sectionname='Appendix'><kvfo_para>three</kvfo_para></kvfo_blockgroup>"
        "</kvfo_blockgroup>"));
    const KVFO_BlockStream stream = document.GetSections()[0].GetPrimaryBlockStream();
    // One entry per paragraph in document order. The paragraphs inside "Installing" and "Levels"
    // carry the name of the chapter around them, so a nested section does not take over, and
    // "still two" shows that the chapter also holds after its nested section has ended.
    const char *const expected[] = {"Setting Up", "Setting Up", "Results", "Results", "Results", "Appendix"};
    ASSERT_EQ(stream.GetNumBlocks(), 6);
    for (int32_t i = 0; i < 6; ++i)
        EXPECT_EQ(Str(stream.GetBlock(i)->GetContainingChapterInfo().SectionName), expected[i])
            << "block " << i;
    EXPECT_EQ(Str(stream.GetBlock(2)->GetContainingChapterInfo().SectionNumber), "2");
}

TEST_F(ParserTest, SectionsGetTheirOwnGeneratorsAndTheOptionsStackIsRestored) {
    const std::string markup =
        "<kvfo_document text_color='#FF0000'>"
        "<kvfo_section page_number_format='page_number_format_i'><kvfo_pagesequencegenerator><kvfo_otherpage>"
        "<kvfo_frame location='topmargin'><kvfo_blockstream><kvfo_para><kvfo_field name='Page'/></kvfo_para>"
        "</kvfo_blockstream></kvfo_frame></kvfo_otherpage></kvfo_pagesequencegenerator>"
        "<kvfo_blockstream><kvfo_para>one</kvfo_para></kvfo_blockstream></kvfo_section>"
        "<kvfo_section start_page_number='continue' "
        "text_color='#0000FF'><kvfo_blockstream><kvfo_para>two</kvfo_para>"
        "</kvfo_blockstream></kvfo_section></kvfo_document>";
    // A copy by value, taken before the parse. A reference to the factory's options would follow
    // any change and make the comparison at the end meaningless.
    const KVFO_FormattingOptions before = run.Context.Factory.GetFormattingOptions();
    const KVFO_ParsedDocument document = Parse(markup);
    ASSERT_EQ(document.GetSections().size(), 2u);
    // The second section writes no generator in its markup and still has one, which is not the
    // first section's.
    EXPECT_NE(document.GetSections()[0].GetPageSequenceGenerator(),
              document.GetSections()[1].GetPageSequenceGenerator());
    // The parsed document keeps the options from before kvfo_document; the generator has the
    // document's but not its own section's.
    EXPECT_EQ(document.GetFormattingOptions().GetTextColor(), before.GetTextColor());
    EXPECT_EQ(document.GetSections()[1].GetPageSequenceGenerator()->GetFormattingOptions().GetTextColor(),
              KVR_Color(255, 0, 0));
    // The paragraph takes the section's blue over the document's red, so the inner setting wins
    // for content, unlike for the generator.
    EXPECT_EQ(
        document.GetSections()[1].GetPrimaryBlockStream().GetBlock(0)->GetFormattingOptions().GetTextColor(),
        KVR_Color(0, 0, 255));
    // The context outlives the parse. Options left on its factory would become the starting point
    // of the next document parsed with it.
    EXPECT_EQ(run.Context.Factory.GetFormattingOptions().GetTextColor(), before.GetTextColor());
}

TEST_F(ParserTest, AStartPageNumberThatIsNoPageNumberIsAnError) {
    // The DTD lets any text through; only "continue" and numbers above 0 are page numbers.
    for (const char *value : {"n", "0", "-3", "2147483648", "3 "}) {
        const std::string markup = "<kvfo_document><kvfo_section start_page_number='" + std::string(value) +
                                   "'><kvfo_blockstream><kvfo_para>one</kvfo_para></kvfo_blockstream>"
                                   "</kvfo_section></kvfo_document>";
        try {
            // The result is dropped, since the exception is what counts. The failure after it is
            // reached when the parse returns normally, and the loop then goes on with the next
            // value.
            Parse(markup);
            ADD_FAILURE() << value << " was taken";
        } catch (const KV_Exception &e) {
            EXPECT_EQ(Str(e.GetName()), "Invalid document") << value;
            EXPECT_EQ(
                Str(e.GetDescription()),
                "The start_page_number of a kvfo_section must be a number greater than 0 or \"continue\", "
                "not \"" +
                    std::string(value) + "\".");
        }
    }
    // The counterpart to the loop: a proper number is accepted, so the check does not simply
    // refuse the attribute.
    const KVFO_ParsedDocument fifth = Parse(
        "<kvfo_document><kvfo_section start_page_number='5'><kvfo_blockstream><kvfo_para>one</kvfo_para>"
        "</kvfo_blockstream></kvfo_section></kvfo_document>");
    EXPECT_EQ(fifth.GetSections().size(), 1u);
}

TEST_F(ParserTest, AColumnSpanOutsideOneToAThousandIsAnError) {
    const auto table = [](const std::string &span) {
        return InSection("<kvfo_table><kvfo_row><kvfo_flowcell columnspan='" + span +
                         "'>x</kvfo_flowcell></kvfo_row></kvfo_table>");
    };
    // 0 and 1001 lie just outside the range on either side, and the largest 32-bit value must be
    // refused before anyone makes that many column slots.
    for (const char *span : {"0", "-1", "1001", "2147483647"}) {
        try {
            Parse(table(span));
            ADD_FAILURE() << span << " was taken";
        } catch (const KV_Exception &e) {
            EXPECT_EQ(Str(e.GetName()), "Invalid document") << span;
            EXPECT_EQ(Str(e.GetDescription()),
                      "The columnspan of a table cell must be a number from 1 to 1000, "
                      "not \"" +
                          std::string(span) + "\".");
        }
    }
    // The widest span, and a text that is no number (the default of one column).
    for (const auto &[span, slots] : {std::pair{"1000", 1000}, std::pair{"wide", 1}}) {
        const KVFO_ParsedDocument document = Parse(table(span));
        const auto *t = dynamic_cast<const KVFO_Block_Table *>(
            document.GetSections()[0].GetPrimaryBlockStream().GetBlock(0));
        ASSERT_NE(t, nullptr);
        // The row has a single cell, so its number of slots equals the span of that cell.
        EXPECT_EQ(t->GetRow(0).NumColumnSlots, slots) << span;
    }
}

// Runs the same helpers with a context that does not paginate, where a page reference has no page
// to name.
class UnpaginatedParserTest : public ParserTest {
protected:
    UnpaginatedParserTest() : ParserTest(false) {}
};

TEST_F(UnpaginatedParserTest, PageReferencesAreLeftOutWithoutPages) {
    // The reference leaves no object, and the words on either side stay joined as if nothing had
    // stood between them.
    EXPECT_EQ(Described("a<kvfo_pageref target='x'/>b"), "a/n- b/as");
}

TEST_F(ParserTest, PageReferencesAreBreakOpportunities) {
    // Compares no further than the blank after the first object, since what follows is the
    // reference's own text, which this test does not fix.
    EXPECT_EQ(Described("a<kvfo_pageref target='x'/>b").substr(0, 5), "a/n- ");
    const auto objects = ObjectsOf("a<kvfo_pageref target='x'/>b");
    ASSERT_EQ(objects.size(), 3u);
    EXPECT_NE(dynamic_cast<const KVFO_FlowObject_PageRefFixupText *>(objects[1]), nullptr);
    EXPECT_EQ(Describe(objects[2]), "b/as");
    // The reference carries a stretchable space although no whitespace follows it in the markup. A
    // symbol in the same position gets none and forbids the break.
    EXPECT_EQ(objects[1]->GetTrailingSpace(), KVFO_FlowObject::TrailingSpace_Stretchable);
}

} // namespace
