// The report formatting stylesheet: small report documents formatted into formatted-document text
// pinned exactly (sections and their numbering, title page, contents, page frames, blocks, inline
// styles, links and cross-references), comments under the command-line flag, independence of
// stylesheets and documents, escaping, deep nesting, and the committed fixture, whose output the
// document engine's DTD accepts.

#include "KVRPTTestSupport.h"
#include "KVRPT_BlockRules.h"
#include "KV_CommandLine.h"
#include "KV_DebugLog.h"
#include "KV_ResourceStreamSource.h"
#include "SondrelTestProcess.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <unistd.h>

using namespace kvrpt_test;

namespace {

// Counts occurrences that don't overlap: the search resumes behind the piece found, so "aa" is in
// "aaa" once. The piece must not be empty, since the position would then stop advancing and the
// loop would not end.
size_t Count(const std::string &text, const std::string &piece) {
    size_t n = 0;
    for (size_t at = text.find(piece); at != std::string::npos; at = text.find(piece, at + piece.size()))
        ++n;
    return n;
}

// Every text between the opening and the closing piece, in order.
std::vector<std::string> Between(const std::string &text, const std::string &open, const std::string &close) {
    std::vector<std::string> values;
    // The search resumes one character after the last opening piece, not behind its closing piece,
    // so an opening piece inside a value yields an entry of its own. An opening piece that is not
    // closed ends the collection.
    for (size_t at = text.find(open); at != std::string::npos; at = text.find(open, at + 1)) {
        const size_t begin = at + open.size(), end = text.find(close, begin);
        if (end == std::string::npos)
            break;
        values.push_back(text.substr(begin, end - begin));
    }
    return values;
}

// Every value of an attribute in the text, in order.
std::vector<std::string> Values(const std::string &text, const std::string &attribute) {
    // The leading space keeps longer names out: asking for id must not pick up the value of
    // pageid. The closing quote is a reliable end because an apostrophe inside an attribute value
    // is written as &#39; in the output.
    return Between(text, " " + attribute + "='", "'");
}

// The heading that a document section titled "T" writes ahead of its content when no title page is
// asked for. Blocks cuts exactly this text off, so a change to the heading's attributes makes all
// the block and inline cases fail at once.
const std::string TitleParagraph = "<kvfo_para block_keep_together='true' block_break_after='never' "
                                   "font_family='title' block_space_before='+ 12 "
                                   "pt' block_space_after='36 pt' font_height='+ 12 pt' font_weight='bold' "
                                   "justification='center'>\nT\n</kvfo_para>\n";

// What the blocks become inside a document section titled "T", every option off.
std::string Blocks(const std::string &blocks) {
    // Body strips the document frame and works only for output with every option off, so no
    // options are passed to Format here.
    const std::string body = Body(Format("<section><title>T</title>" + blocks + "</section>"));
    // Calling rfind with position 0 is a test for a prefix. If the heading differs, the marker
    // text carries the whole body into the failure message, where the comparison would otherwise
    // show only a wrong cut.
    return body.rfind(TitleParagraph, 0) == 0 ? body.substr(TitleParagraph.size())
                                              : "<no title in: " + body + ">";
}

// What the flow content becomes inside a paragraph.
std::string Inline(const std::string &flow) {
    // Builds on Blocks with one paragraph without an id, because an id would change the opening
    // tag that is cut off below.
    const std::string para = Blocks("<para>" + flow + "</para>");
    const std::string open = "<kvfo_para>\n", close = "\n</kvfo_para>\n";
    // The two pieces are 12 and 14 characters, so an empty paragraph is 26 long and passes with an
    // empty result. For a shorter text the unsigned subtraction below would wrap round to a huge
    // length.
    if (para.rfind(open, 0) != 0 || para.size() < open.size() + close.size())
        return "<no paragraph in: " + para + ">";
    return para.substr(open.size(), para.size() - open.size() - close.size());
}

// The first paragraph of a list item. The indent of the following lines equals the bullet's width,
// so wrapped text lines up with the first line; both are ListItemIndent, and ItemBlocksOpen uses
// the same measure. The spaces around the equals signs are part of the pinned output.
std::string BulletParagraph(const std::string &bullet, const std::string &text) {
    return "<kvfo_para line_first_indent = '0 in' line_subsequent_indent = '0.35 in'>\n<kvfo_bullet width = "
           "'0.35 "
           "in'>" +
           bullet + "</kvfo_bullet>\n" + text + "\n</kvfo_para>\n";
}
// The group for what follows an item's first paragraph. It is written even when nothing follows,
// so the expected texts hold an opening and a closing directly after each other.
const std::string ItemBlocksOpen = "<kvfo_blockgroup block_left_indent='+ 0.35 in'>\n";
const std::string ItemBlocksClose = "</kvfo_blockgroup>\n";
// The row for column headers. The table rule writes it only when at least one header has content,
// as the table cases below show.
const std::string HeaderRow = "<kvfo_row background_color='standard color - subtle highlighted background' "
                              "text_color='standard color - "
                              "subtle highlighted text' font_weight='bold' cell_bottom_border_thickness='2 "
                              "pt' cell_bottom_border_color='standard "
                              "color - default text' justification='center'>\n";
// Deliberately unfinished: it stops after the # so that a test can add the target id, the closing
// quote and the bracket. The two spaces after the tag name come from
// LinkVisualFormattingAttributes, which begins with a space of its own.
const std::string Link =
    "<kvfo_flowgroup  hyperlink_text_color='standard color - hyperlink text' link_target='#";

// One pinned conversion. The report text is a fragment, not a document: Blocks or Inline puts the
// section, title and paragraph around it, and the formatted text is what remains once their output
// is cut away.
struct Case {
    const char *name;
    std::string report;
    std::string formatted;
};

// GoogleTest finds this function through the namespace of Case, so the two have to stay together.
// Without it a failing case would be printed as the raw bytes of the struct instead of its name.
void PrintTo(const Case &c, std::ostream *out) {
    *out << c.name;
}

class BlockElements : public testing::TestWithParam<Case> {};

TEST_P(BlockElements, BecomeTheirFormattedBlocks) {
    EXPECT_EQ(Blocks(GetParam().report), GetParam().formatted);
}

// Cells take their alignment from the header of their column: decimal becomes right, and the third
// cell of a two-column table gets none. When all headers are empty the header row is left out, but
// their alignment still reaches the cells. In a list item the first paragraph carries the bullet
// and the rest goes into the indented group; an inner list counts from 1 while the outer one goes
// on with 2 after it. A note's heading and content get an outer group only when the note has an id
// to carry.
INSTANTIATE_TEST_SUITE_P(
    KVRPT_FormattingStylesheet, BlockElements,
    testing::Values(
        Case{"paragraph", "<para id='p'>a<bold>b</bold></para>",
             "<kvfo_para id='p'>\na<kvfo_flowgroup font_weight='bold'>b</kvfo_flowgroup>\n</kvfo_para>\n"},
        Case{"table with a header and a cell beyond the columns",
             "<table id='t'><tableheader><tablecolumnheader horzjust='left'>H&amp;1</tablecolumnheader>"
             "<tablecolumnheader horzjust='decimal'>H2</tablecolumnheader></tableheader><tablerow id='r'>"
             "<tablecell>a</tablecell><tablecell width='1 in' id='c'>b</tablecell><tablecell>c</tablecell>"
             "</tablerow></table>",
             "<kvfo_table id='t'>\n" + HeaderRow +
                 "<kvfo_flowcell>H&#38;1</kvfo_flowcell>\n<kvfo_flowcell>H2</kvfo_flowcell>\n</kvfo_row>\n"
                 "<kvfo_row id='r'>\n<kvfo_flowcell justification='left'>\na</kvfo_flowcell>\n"
                 "<kvfo_flowcell justification='right' width='1 in' id='c'>\nb</kvfo_flowcell>\n"
                 "<kvfo_flowcell>\nc</kvfo_flowcell>\n</kvfo_row>\n\n</kvfo_table>\n"},
        Case{
            "table whose headers are all empty, with a block cell",
            "<table><tableheader><tablecolumnheader "
            "horzjust='right'/></tableheader><tablerow><tableblockcell>"
            "<para>x</para></tableblockcell></tablerow></table>",
            "<kvfo_table>\n<kvfo_row>\n<kvfo_blockcell justification='right'>\n<kvfo_para>\nx\n</kvfo_para>\n"
            "</kvfo_blockcell>\n</kvfo_row>\n\n</kvfo_table>\n"},
        Case{"ordered list with a list inside an item, numbered on after it",
             "<orderedlist><listitem><para>one</para><orderedlist><listitem><para>inner</para></listitem>"
             "<listitem><para>inner two</para></listitem></orderedlist><para>more</para></listitem>"
             "<listitem><para>two</para></listitem></orderedlist>",
             BulletParagraph("1.", "one") + ItemBlocksOpen + BulletParagraph("1.", "inner") + ItemBlocksOpen +
                 ItemBlocksClose + BulletParagraph("2.", "inner two") + ItemBlocksOpen + ItemBlocksClose +
                 "<kvfo_para>\nmore\n</kvfo_para>\n" + ItemBlocksClose + BulletParagraph("2.", "two") +
                 ItemBlocksOpen + ItemBlocksClose},
        Case{"item of a para, a table and a para",
             "<unorderedlist><listitem><para>a</para><table><tableheader><tablecolumnheader/></tableheader>"
             "</table><para>b</para></listitem></unorderedlist>",
             BulletParagraph("<kvfo_symbol name='bullet_round_solid'/>", "a") + ItemBlocksOpen +
                 "<kvfo_table>\n\n</kvfo_table>\n<kvfo_para>\nb\n</kvfo_para>\n" + ItemBlocksClose},
        Case{"compact list and item with ids",
             "<unorderedlist style='compact' id='u'><listitem "
             "id='i'><para>a</para></listitem></unorderedlist>",
             "<kvfo_blockgroup id='u'  block_space_before='0 mm'  block_space_after='3 pt'><kvfo_blockgroup "
             "id='i'>\n" +
                 BulletParagraph("<kvfo_symbol font_height='- 2 pt' name='bullet_round_solid'/>", "a") +
                 ItemBlocksOpen + ItemBlocksClose + "</kvfo_blockgroup></kvfo_blockgroup>"},
        Case{"caption without numbering: content first, bold caption line below",
             "<caption type='figure' id='f'><title>Map <italic>x</italic></title><img src='a.bmp' alt='no' "
             "width='2 in'/></caption>",
             "\n<kvfo_blockgroup block_justification='center' id='f'>\n<kvfo_para><kvfo_img  src='a.bmp' "
             "width='2 "
             "in'/></kvfo_para>\n<kvfo_para font_height='- 2 pt' justification='center' "
             "block_keep_together='true' "
             "block_break_before='never' font_weight='bold'>\nMap <kvfo_flowgroup "
             "font_italic='true'>x</kvfo_flowgroup>\n</kvfo_para>\n</kvfo_blockgroup>\n"},
        Case{"exhibit of preformatted text", "<exhibit><pre id='c'>a  &lt;b&gt;\n  c</pre></exhibit>",
             "\n<kvfo_blockgroup block_justification='center'>\n<kvfo_para font_family='monospace' "
             "font_height='10 "
             "pt' line_preformatted='true' id='c'>a  &#60;b&#62;\n  c</kvfo_para>\n</kvfo_blockgroup>\n"},
        Case{"warning note with id", "<note type='warning' id='w'><para>x</para></note>",
             "<kvfo_blockgroup id='w'><kvfo_para block_keep_together='true' block_break_after='never' "
             "justification='left' font_weight='bold' font_italic='true'> <kvfo_img "
             "src='intres:KVRPT_NoteIcon_Warning' width='8 mm' "
             "standard_colors='true'/>\nWarning:\n</kvfo_para>\n"
             "<kvfo_blockgroup block_left_indent='+ 0.4 "
             "in'>\n<kvfo_para>\nx\n</kvfo_para>\n\n</kvfo_blockgroup>\n"
             "</kvfo_blockgroup>"},
        Case{
            "note of the default type", "<note><para>x</para></note>",
            "<kvfo_para block_keep_together='true' block_break_after='never' justification='left' "
            "font_weight='bold' font_italic='true'> <kvfo_img src='intres:KVRPT_NoteIcon_Note' width='12 mm' "
            "standard_colors='true'/>\nNote:\n</kvfo_para>\n<kvfo_blockgroup block_left_indent='+ 0.4 in'>\n"
            "<kvfo_para>\nx\n</kvfo_para>\n\n</kvfo_blockgroup>\n"},
        Case{"raw formatted-document codes pass, raw HTML does not",
             "<raw_codes_kvfo>&lt;kvfo_para&gt;R&lt;/kvfo_para&gt;</raw_codes_kvfo><raw_codes_html>&lt;p/&gt;"
             "</raw_codes_html>",
             "<kvfo_para>R</kvfo_para>"},
        Case{"definition lists write nothing",
             "<deflist><def><defterm>t</defterm><defpara>d</defpara></def></deflist>", ""},
        Case{"a quotation is a paragraph", "<blockquote id='q' author='x'>said <q>so</q></blockquote>",
             "<kvfo_para id='q'>\nsaid so\n</kvfo_para>\n"}));

class InlineElements : public testing::TestWithParam<Case> {};

TEST_P(InlineElements, BecomeTheirFlowMarkup) {
    EXPECT_EQ(Inline(GetParam().report), GetParam().formatted);
}

// A link without a target uses its own text as the target, with inner markup dropped there but
// kept in the visible text. Images and pictures pass on only some attributes; alt, for one, is
// left out. The curly quote symbols become the Windows-1252 codes 147 and 148 as character
// references, while other symbols stay elements. Alternative text of a cross-reference is set
// between two spaces, which is why a blank stands before the point in the last case.
INSTANTIATE_TEST_SUITE_P(
    KVRPT_FormattingStylesheet, InlineElements,
    testing::Values(
        Case{"bold", "<bold>x</bold>", "<kvfo_flowgroup font_weight='bold'>x</kvfo_flowgroup>"},
        Case{"italic", "<italic>x</italic>", "<kvfo_flowgroup font_italic='true'>x</kvfo_flowgroup>"},
        Case{"underline", "<underline>x</underline>",
             "<kvfo_flowgroup font_underline='true'>x</kvfo_flowgroup>"},
        Case{"superscript", "<superscript>x</superscript>",
             "<kvfo_flowgroup line_vertical_alignment='superscript' font_height='67 %'>x</kvfo_flowgroup>"},
        Case{"subscript", "<subscript>x</subscript>",
             "<kvfo_flowgroup line_vertical_alignment='subscript' font_height='67 %'>x</kvfo_flowgroup>"},
        Case{"menu text with shortcut", "<menutext id='m'><menushortcut>F</menushortcut>ile</menutext>",
             "<kvfo_flowgroup font_family='sansserif' font_height='- 2 pt' id='m'><kvfo_flowgroup "
             "font_underline='true'>F</kvfo_flowgroup>ile</kvfo_flowgroup>"},
        Case{"file text", "<filetext>x</filetext>",
             "<kvfo_flowgroup font_family='monospace'>x</kvfo_flowgroup>"},
        Case{"fixed text", "<fixedtext>x</fixedtext>",
             "<kvfo_flowgroup font_family='monospace'>x</kvfo_flowgroup>"},
        Case{"term text with id", "<termtext id='t'>x</termtext>",
             "<kvfo_flowgroup font_italic='true' id='t'>x</kvfo_flowgroup>"},
        Case{"key text", "<keytext>x</keytext>",
             "<kvfo_flowgroup font_family='sansserif' font_height='- 2 pt'>x</kvfo_flowgroup>"},
        Case{"command input", "<commandinput>x</commandinput>",
             "<kvfo_flowgroup font_height='- 2 pt' font_family='monospace' font_weight='bold' "
             ">x</kvfo_flowgroup>"},
        Case{"command prompt", "<commandprompt>x</commandprompt>",
             "<kvfo_flowgroup font_height='- 2 pt' font_family='monospace' text_color='standard color - gray "
             "text' "
             ">x</kvfo_flowgroup>"},
        Case{"command output", "<commandoutput>x</commandoutput>",
             "<kvfo_flowgroup font_height='- 2 pt' font_family='monospace' >x</kvfo_flowgroup>"},
        Case{"command parameter", "<commandparam>x</commandparam>",
             "<kvfo_flowgroup font_height='- 2 pt' font_family='monospace' font_italic='true' "
             "font_weight='bold' "
             ">x</kvfo_flowgroup>"},
        Case{"elements without rules give their text", "<q>a</q><span options='o'>b</span>", "ab"},
        Case{"line break", "a<linebreak/>b", "a<kvfo_linebreak/>b"},
        Case{"symbols pass, curly quotes become characters",
             "<symbol name='lalpha'/><symbol name='ldquo'/>q<symbol name='rdquo'/>",
             "<kvfo_symbol  name='lalpha'/>&#147;q&#148;"},
        Case{"an image in a paragraph stays inline and passes only its own attributes",
             "<img src='s.bmp' alt='a' thumbnail='true' frame='f' resample='false' height='1 in' id='i'/>",
             "<kvfo_img  src='s.bmp' resample='false' height='1 in' id='i'/>"},
        Case{"picture", "<picture name='p' alt='a' max_width='3 in'/>",
             "<kvfo_picture  name='p' max_width='3 in'/>"},
        Case{"link target encoded", "<link target=\"a'b&amp;c&lt;\" id='l'>t</link>",
             "<kvfo_flowgroup  link_target = 'a&#39;b&#38;c&#60;' hyperlink_text_color='standard color - "
             "hyperlink "
             "text' id='l'>t</kvfo_flowgroup>"},
        Case{"link without target links to its own text", "<link>http://x.org/<bold>y</bold></link>",
             "<kvfo_flowgroup  link_target = 'http://x.org/y' hyperlink_text_color='standard color - "
             "hyperlink "
             "text'>http://x.org/<kvfo_flowgroup font_weight='bold'>y</kvfo_flowgroup></kvfo_flowgroup>"},
        Case{"a cross-reference with alternative text is not a link",
             "see<iref target='x' alt='it &amp; that'/>.", "see it &#38; that ."}));

// Switches on numbering alone. Title page, contents and page frames stay off, so tests of numbers
// and labels see output with a single formatted section, unless they switch on more themselves.
KVRPT_FormattingStylesheetOptions Numbered() {
    KVRPT_FormattingStylesheetOptions o;
    o.SetAutoPrefixSections(true);
    o.SetAutoPrefixCaptions(true);
    return o;
}

// Pins the whole document, frame included, which Body and Blocks rely on when they cut it away.
TEST(KVRPT_FormattingStylesheet, WithEveryOptionOffTheDocumentIsItsTitleAndPlainHeadings) {
    // Generated ids come from one running number. The chapter has an id and draws only kvxtr1 for
    // its pageid; the inner section has none and draws kvxtr2 for its pageid, then kvxtr3 for its
    // group. Changing the order in which they are drawn changes this text. With toc='false' the
    // chapter's group has no toc attribute, and with numbering off the type name and number are
    // written but empty.
    EXPECT_EQ(
        Format("<section id='d'><title> The  Title </title><para>p</para><section id='c' toc='false'>"
               "<title>Chap</title><section><title>Sec</title></section></section></section>"),
        "<?xml version='1.0'?>\n\n<kvfo_document>\n"
        "<kvfo_section page_number_format='page_number_format_1'>\n<kvfo_blockstream>\n"
        "<kvfo_blockgroup id='d'>\n"
        "<kvfo_para block_keep_together='true' block_break_after='never' font_family='title' "
        "block_space_before='+ 12 pt' block_space_after='36 pt' font_height='+ 12 pt' font_weight='bold' "
        "justification='center'>\n The  Title \n</kvfo_para>\n"
        "<kvfo_para>\np\n</kvfo_para>\n"
        "<kvfo_blockgroup id='c' tocname='Chap' sectionname='Chap' sectiontypename='' sectionnumber=''>\n"
        "<kvfo_para block_keep_together='true' block_break_after='never' font_family='title' "
        "block_space_before='+ 36 pt' block_space_after='6 pt' font_height='+ 12 pt' font_weight='bold' "
        "pageid='kvxtr1'>\nChap\n</kvfo_para>\n"
        "<kvfo_blockgroup id='kvxtr3' toc='true' tocname='Sec' sectionname='Sec' sectiontypename='' "
        "sectionnumber=''>\n"
        "<kvfo_para block_keep_together='true' block_break_after='never' font_family='title' "
        "pageid='kvxtr2' block_space_before='+ 24 pt' font_height='+ 6 pt' font_weight='bold'>\nSec\n"
        "</kvfo_para>\n</kvfo_blockgroup>\n</kvfo_blockgroup>\n"
        "</kvfo_blockgroup>\n</kvfo_blockstream>\n</kvfo_section>\n</kvfo_document>\n");
}

// Chapters and appendices share one counter that starts again when the type changes: after
// chapters 1 and 2 come appendices A and B, and the next chapter is 1 again, not 3. Sections below
// put the counts of the levels above in front of their own, down to 2.2.1.1.
TEST(KVRPT_FormattingStylesheet, ChaptersAppendicesAndSectionsAreNumberedAndListedInTheContents) {
    KVRPT_FormattingStylesheetOptions options = Numbered();
    options.SetShowTableOfContents(true);
    const std::string out = Format(
        "<section><title>D</title>"
        "<section><title>One</title></section>"
        "<section type='default'><title>Two</title>"
        "<section id='s21'><title>Two one</title></section>"
        "<section><title>Two two</title><section><title>Three</title><section id='s4'><title>Four</title>"
        "</section></section></section></section>"
        "<section type='appendix'><title>App A</title></section>"
        "<section type='appendix'><title>App B</title></section>"
        "<section><title>Again</title></section></section>",
        options);
    // The body is the first part with this page number format, so its position splits the output
    // into the contents and the text. The checks below need the split, since names and links may
    // occur in both halves.
    const size_t body = out.find("page_number_format='page_number_format_1'");
    ASSERT_NE(body, std::string::npos);
    const std::string contents = out.substr(0, body), text = out.substr(body);
    // Values returns the numbers in document order, so this list also shows that the deeper
    // counters start afresh under each new parent.
    EXPECT_EQ(Values(text, "sectionnumber"),
              (std::vector<std::string>{"1", "2", "2.1", "2.2", "2.2.1", "2.2.1.1", "A", "B", "1"}));
    EXPECT_EQ(Values(text, "sectiontypename"),
              (std::vector<std::string>{"Chapter", "Chapter", "Section", "Section", "Section", "Section",
                                        "Appendix", "Appendix", "Chapter"}));
    // The contents stand in the contents section, though collected while the body was written; the
    // fourth level is left out and sections carry no number there.
    EXPECT_EQ(Count(contents, "<kvfo_pageref"), 8u);
    // The report has nine sections below the document. Four stands at the fourth level and has no
    // entry, which leaves the eight page references counted above.
    EXPECT_EQ(Count(contents, "link_target='#s4'"), 0u);
    // Chapter and appendix entries show type and count on a line above the name.
    EXPECT_NE(
        contents.find("<kvfo_flowcell width='above auto'>Chapter 2<kvfo_linebreak/>Two</kvfo_flowcell>"),
        std::string::npos);
    EXPECT_NE(
        contents.find("<kvfo_flowcell width='above auto'>Appendix B<kvfo_linebreak/>App B</kvfo_flowcell>"),
        std::string::npos);
    // Third-level entries are set in italics and show the bare name, without 2.2.1 in front.
    EXPECT_NE(contents.find("<kvfo_flowcell width='above auto' font_italic='true'>Three</kvfo_flowcell>"),
              std::string::npos);
    // Page references belong to the contents alone; one in the body would mean that an entry was
    // written where it was collected.
    EXPECT_EQ(Count(text, "<kvfo_pageref"), 0u);
    // Section headings: the number, a point and the name.
    EXPECT_NE(text.find(">\n2.2.1.1. Four\n</kvfo_para>"), std::string::npos);
    // An empty result means that the document engine's DTD accepted the output; otherwise it holds
    // the parser's message, which the failure then shows.
    EXPECT_EQ(FormattedDocumentError(out), "");
}

// Both sections carry ids of their own, so the two generated ids, kvxtr1 and kvxtr2, are their
// page ids. An entry needs both kinds: the link goes to the section's id, while the page reference
// goes to the pageid of its heading.
TEST(KVRPT_FormattingStylesheet, TheContentsEntriesArePinned) {
    KVRPT_FormattingStylesheetOptions options = Numbered();
    options.SetShowTableOfContents(true);
    const std::string out =
        Format("<section><title>D</title><section id='c'><title>C &amp; D</title><section "
               "id='s'><title>S</title></section></section></section>",
               options);
    // Runs from the opening of the contents section to the opening of the body section, so an
    // extra entry, a gap or text after the last entry would fail too. The ampersand in the title
    // has to be encoded exactly once on its way through the collected contents.
    const std::string expected =
        "<kvfo_section page_number_format='page_number_format_i'>\n<kvfo_blockstream>\n"
        "<kvfo_para block_keep_together='true' block_break_after='never' font_family='title' "
        "block_space_before='+ "
        "36 pt' block_space_after='6 pt' font_height='+ 12 pt' font_weight='bold'>\nTable of "
        "Contents\n</kvfo_para>\n"
        "<kvfo_table block_keep_together='true' block_space_before='36 pt' font_family='sansserif' "
        "font_height='18 "
        "pt' font_weight='bold' cell_left_margin='0.25 in' cell_right_margin='0.25 in' "
        "cell_bottom_border_thickness='1 mm' cell_border_color='standard color - gray text' link_target='#c' "
        " "
        "hyperlink_text_color='standard color - hyperlink text'>\n<kvfo_row "
        "vertical_justification='bottom'>\n"
        "<kvfo_flowcell width='above auto'>Chapter 1<kvfo_linebreak/>C &#38; D</kvfo_flowcell>\n"
        "<kvfo_flowcell width='1 in' justification='right'><kvfo_pageref target='kvxtr1'/></kvfo_flowcell>\n"
        "</kvfo_row>\n</kvfo_table>\n"
        "<kvfo_table local_block_left_indent='0.5 in' local_block_right_indent='0.25 in' "
        "block_keep_together='true' block_space_before='6 pt' block_space_after='0 pt' line_first_indent='0 "
        "in' "
        "line_subsequent_indent='0.25 in' font_family='sansserif' font_height='12 pt' font_weight='bold' "
        "cell_margin='0 in' link_target='#s'  hyperlink_text_color='standard color - hyperlink text'>\n"
        "<kvfo_row vertical_justification='bottom'>\n<kvfo_flowcell width='above auto' "
        "font_italic='false'>S</kvfo_flowcell>\n<kvfo_flowcell width='1 in' "
        "justification='right'><kvfo_pageref "
        "target='kvxtr2'/></kvfo_flowcell>\n</kvfo_row>\n</kvfo_table>\n"
        "</kvfo_blockstream>\n</kvfo_section>\n<kvfo_section page_number_format='page_number_format_1'>";
    EXPECT_NE(out.find(expected), std::string::npos) << out;
}

// The title page takes over the document's title: the body section that follows holds an empty
// group, without the heading that appears when this option is off.
TEST(KVRPT_FormattingStylesheet, TheTitlePageShowsTitleImageAuthorAndLogo) {
    KVRPT_FormattingStylesheetOptions options;
    options.SetShowTitlePage(true);
    // The paragraph form that author, logo and organization share.
    const std::string line = "<kvfo_para justification='left' font_height='16 pt' font_weight='bold' "
                             "font_family='sansserif' block_keep_together='true' block_break_after='never'>";
    // Pins the whole document. The title keeps its inner markup, the title page section has no
    // page number format, and the logo takes the place of the organization even though both are
    // given.
    EXPECT_EQ(
        Format("<section image='pic.bmp' author='A &amp; B' companylogo='logo.bmp' organization='Org'>"
               "<title>Big <bold>T</bold></title></section>",
               options),
        "<?xml version='1.0'?>\n\n<kvfo_document>\n<kvfo_section>\n<kvfo_blockstream>\n"
        "<kvfo_para local_block_space_before='24 pt' block_keep_together='true' block_break_after='never' "
        "justification='left' font_height='36 pt' font_weight='bold' font_family='sansserif'>Big "
        "<kvfo_flowgroup font_weight='bold'>T</kvfo_flowgroup></kvfo_para>\n"
        "<kvfo_para block_break_after='never' local_block_space_before='0.5 in' local_block_space_after='1.5 "
        "in' justification='center'><kvfo_img src='pic.bmp' standard_colors='true'/></kvfo_para>\n" +
            line + "A &#38; B</kvfo_para>\n" + line +
            "<kvfo_img src='logo.bmp' standard_colors='true' width='2 in'/></kvfo_para>\n"
            "<kvfo_para local_block_space_after='2 in'> </kvfo_para>\n</kvfo_blockstream>\n</kvfo_section>\n"
            "<kvfo_section page_number_format='page_number_format_1'>\n<kvfo_blockstream>\n"
            "<kvfo_blockgroup>\n</kvfo_blockgroup>\n</kvfo_blockstream>\n</kvfo_section>\n</"
            "kvfo_document>\n");
    // Without a logo the organization stands there; an empty author writes no line.
    const std::string plain = Format("<section organization='Org'><title>T</title></section>", options);
    EXPECT_NE(plain.find(line + "Org</kvfo_para>\n<kvfo_para local_block_space_after"), std::string::npos)
        << plain;
}

// On even pages the number is at the left, followed by the chapter's type and count; on odd pages
// the chapter's name comes first and the number is at the right.
TEST(KVRPT_FormattingStylesheet, BodyPageFramesCarryThePageNumberOnTheOuterSide) {
    KVRPT_FormattingStylesheetOptions options;
    options.SetGenerateBodyPageFrames(true);
    // This row and the frame around it are the same for even and odd pages; only the cells between
    // frameOpen and frameClose differ.
    const std::string row =
        "<kvfo_row vertical_justification='top' font_family='sansserif' cell_left_margin='0 "
        "in' cell_right_margin='0 in' cell_bottom_margin='0 in' cell_top_border_thickness='0.1 "
        "mm' cell_border_color='standard color - default text'>\n";
    const std::string frameOpen = "<kvfo_frame location='bottommargin'>\n<kvfo_blockstream>\n<kvfo_table "
                                  "local_block_space_before='0.25 in' local_block_space_after='0 in'>\n" +
                                  row;
    const std::string frameClose = "</kvfo_row>\n</kvfo_table>\n</kvfo_blockstream>\n</kvfo_frame>\n";
    // The comparison is with a position: the section has to begin right behind the XML declaration
    // and the document's opening tag. Text that isn't found gives npos, which fails as well. The
    // search sees only the first 2000 characters, so a frame that grows beyond them needs a larger
    // limit here.
    EXPECT_EQ(
        Format("<section><title>T</title></section>", options)
            .substr(0, 2000)
            .find("<kvfo_section page_number_format='page_number_format_1'>\n<kvfo_pagesequencegenerator>\n"
                  "<kvfo_evenpage>\n" +
                  frameOpen +
                  "<kvfo_flowcell font_weight='bold' width='0.5 in' justification='left' "
                  "cell_left_margin='0.125 "
                  "in'><kvfo_field name='Page'/></kvfo_flowcell>\n<kvfo_flowcell min_width='min' "
                  "max_width='max' "
                  "justification='left'><kvfo_field name='ChapterTypeName'/> <kvfo_field "
                  "name='ChapterNumber'/></kvfo_flowcell>\n" +
                  frameClose + "</kvfo_evenpage>\n<kvfo_oddpage>\n" + frameOpen +
                  "<kvfo_flowcell min_width='min' max_width='max' justification='right'><kvfo_field "
                  "name='ChapterName'/></kvfo_flowcell>\n<kvfo_flowcell font_weight='bold' width='0.5 in' "
                  "justification='right' cell_right_margin='0.125 in'><kvfo_field "
                  "name='Page'/></kvfo_flowcell>\n" +
                  frameClose + "</kvfo_oddpage>\n</kvfo_pagesequencegenerator>\n<kvfo_blockstream>\n"),
        std::string("<?xml version='1.0'?>\n\n<kvfo_document>\n").size());
}

TEST(KVRPT_FormattingStylesheet, ChapterHeadingsFollowTheTitleStyleAndPageBreakOptions) {
    // A null value stands for no page break attribute at all, rather than an empty one.
    const struct {
        KVRPT_FormattingStylesheetOptions::PageBreakType pageBreak;
        const char *value;
    } breaks[] = {{KVRPT_FormattingStylesheetOptions::PageBreak_None, nullptr},
                  {KVRPT_FormattingStylesheetOptions::PageBreak_Page, "page"},
                  {KVRPT_FormattingStylesheetOptions::PageBreak_EvenPage, "evenpage"},
                  {KVRPT_FormattingStylesheetOptions::PageBreak_OddPage, "oddpage"}};
    const std::string report =
        "<section><title>D</title><section type='appendix'><title>Data</title></section></section>";
    // Each break type is tried with both title styles, because the two write the attribute under
    // different names.
    for (const auto &b : breaks) {
        KVRPT_FormattingStylesheetOptions options = Numbered();
        options.SetChapterPageBreak(b.pageBreak);
        const std::string simple = Format(report, options);
        // In the inline style the heading is one paragraph with type, count and name, and the
        // break attribute comes directly after the pageid.
        EXPECT_NE(simple.find("pageid='kvxtr1'" +
                              (b.value ? std::string(" block_break_before='") + b.value + "'" : "") +
                              ">\nAppendix A. Data\n</kvfo_para>"),
                  std::string::npos)
            << simple;
        options.SetChapterTitleStyle(KVRPT_FormattingStylesheetOptions::ChapterTitleStyle_Table);
        const std::string table = Format(report, options);
        // The longer name contains the shorter one, so the two counts work together: when both are
        // 1, the only break in the output is the local one on the heading table, and no second
        // break stands on another element.
        EXPECT_EQ(Count(table, "local_block_break_before"), b.value ? 1u : 0u);
        EXPECT_EQ(Count(table, "block_break_before"), b.value ? 1u : 0u);
    }
    // Starts from new options, since the loop's are gone, and leaves the page break at none. The
    // heading table can then be pinned whole: the type across three columns in the first row, then
    // the name, a narrow gap and the count in the second.
    KVRPT_FormattingStylesheetOptions options = Numbered();
    options.SetChapterTitleStyle(KVRPT_FormattingStylesheetOptions::ChapterTitleStyle_Table);
    EXPECT_NE(
        Format(report, options)
            .find(
                "<kvfo_table block_keep_together='true' block_break_after='never' "
                "local_block_space_before='+ "
                "36 pt' local_block_space_after='36 pt' font_family='title' font_weight='bold' "
                "cell_top_margin='0.125 in' cell_bottom_margin='0.125 in' cell_left_margin='0.25 in' "
                "cell_right_margin='0.25 in' pageid='kvxtr1'>\n<kvfo_row>\n<kvfo_flowcell  font_height='+ 12 "
                "pt' min_width='min' max_width='99 in' columnspan='3' background_color='gray' "
                "text_color='white' vertical_justification='center' justification='right'>\nAppendix\n"
                "</kvfo_flowcell>\n</kvfo_row>\n<kvfo_row>\n<kvfo_flowcell  cell_left_margin='0.0 in' "
                "font_height='+ 18 pt' width='above auto' vertical_justification='top' "
                "justification='left'>\nData\n</kvfo_flowcell>\n<kvfo_flowcell  cell_margin='0 in' "
                "width='0.25 in'>\n</kvfo_flowcell>\n<kvfo_flowcell  width='auto'  font_height='+ 18 pt' "
                "background_color='gray' text_color='white' vertical_justification='top' "
                "justification='right'>\nA\n</kvfo_flowcell>\n</kvfo_row>\n</kvfo_table>\n"),
        std::string::npos);
}

// The first chapter refers to a chapter, a caption and a section that come later, so their labels
// aren't known yet when its paragraph is written.
TEST(KVRPT_FormattingStylesheet, CrossReferencesResolveForwardAndBackAndReportMissingIds) {
    // The debug log is shared by the whole process and may already hold text from other tests. Its
    // content up to here is remembered so that only what this test adds is checked.
    const std::string logBefore = Str(KV_GetDebugStreamContents());
    // The reference to "gone" has no matching element, and the last one in the first paragraph has
    // alternative text, which is shown as it stands, without a link or a label.
    const std::string out = Format(
        "<section><title>D</title><section id='early'><title>Early</title>"
        "<para>See <iref target='late'/> now, <iref target='fig'/>. and <iref target='gone'/><bold> x</bold> "
        "<iref target='sub'/><iref target='late' alt='it'/></para></section>"
        "<section id='late'><title>Later</title><section id='sub'><title>Sub</title>"
        "<caption type='figure' id='fig'><title>F</title><img src='x'/></caption></section>"
        "<para>Back to <iref target='early'/></para></section></section>",
        Numbered());
    // The punctuation around references is part of what is pinned. A comma is added where the text
    // after the reference begins with a space, as before "now", and also when that text is inside
    // the following bold element. None is added before the point after the figure or before the
    // next reference. An id that is not found gives an error text in the output instead of a link.
    EXPECT_NE(
        out.find(
            "<kvfo_para>\nSee " + Link +
            "late'><kvfo_flowgroup font_italic='true'>Chapter 2, Later</kvfo_flowgroup></kvfo_flowgroup>, "
            "now, " +
            Link +
            "fig'><kvfo_flowgroup font_italic='true'>Figure 2.1</kvfo_flowgroup></kvfo_flowgroup>. and "
            "<kvfo_flowgroup text_color='standard color - error text'>[ERROR - Missing Id "
            "gone]</kvfo_flowgroup>,<kvfo_flowgroup font_weight='bold'> x</kvfo_flowgroup> " +
            Link +
            "sub'><kvfo_flowgroup font_italic='true'>Section 2.1, Sub</kvfo_flowgroup></kvfo_flowgroup> "
            "it \n</kvfo_para>"),
        std::string::npos)
        << out;
    // A reference back to an earlier chapter is written in the same form as one that points
    // forward.
    EXPECT_NE(
        out.find(
            "Back to " + Link +
            "early'><kvfo_flowgroup font_italic='true'>Chapter 1, Early</kvfo_flowgroup></kvfo_flowgroup>"),
        std::string::npos);
    // Cuts off the part remembered at the start, which works as long as the log has only grown
    // since then.
    const std::string log = Str(KV_GetDebugStreamContents()).substr(logBefore.size());
    // The two counts together show that "gone" was reported once and that no other id was. A
    // forward reference reported before its label was stored would raise the second count.
    EXPECT_EQ(Count(log, "ERROR - Id not found - 'gone'\n"), 1u);
    EXPECT_EQ(Count(log, "ERROR - Id not found"), 1u);
}

// The caption types count separately, so the listing after two tables is Listing 1.1, not 1.3. All
// of them start again at 1 in the next chapter or appendix.
TEST(KVRPT_FormattingStylesheet, CaptionsAreNumberedByTypeWithinEachChapter) {
    // The same captions go into a chapter and an appendix, so the id t1 occurs twice in the
    // report.
    const std::string captions = "<caption type='table' id='t1'><title>A</title><pre>x</pre></caption>"
                                 "<caption type='table'><title>B</title><pre>x</pre></caption>"
                                 "<caption type='listing'><title>C</title><pre>x</pre></caption>";
    const std::string report = "<section><title>D</title><section><title>One</title>" + captions +
                               "</section><section type='appendix'><title>App</title>" + captions +
                               "<para><iref target='t1'/></para></section></section>";
    const std::string out = Format(report, Numbered());
    // The label is a bold group followed by a space and the caption's title. The space belongs to
    // the closing piece, and the report has no other bold groups that could add entries to the
    // list.
    EXPECT_EQ(Between(out, "<kvfo_flowgroup font_weight='bold'>", "</kvfo_flowgroup> "),
              (std::vector<std::string>{"Table 1.1", "Table 1.2", "Listing 1.1", "Table A.1", "Table A.2",
                                        "Listing A.1"}));
    // The id appears twice; the later caption's label is the one stored.
    EXPECT_NE(out.find("<kvfo_flowgroup font_italic='true'>Table A.1</kvfo_flowgroup>"), std::string::npos);
    // Without numbering the line is bold and no label is stored.
    const std::string plain = Format(report);
    // The caption titled A stands in both chapters, hence two. The chapter headings can't match,
    // because a pageid follows font_weight there.
    EXPECT_EQ(Count(plain, "font_weight='bold'>\nA\n</kvfo_para>"), 2u);
    // Even though the element with this id is in the output, a reference to it counts as
    // unresolved while captions aren't numbered, because references look up stored labels and not
    // ids.
    EXPECT_NE(plain.find("[ERROR - Missing Id t1]"), std::string::npos);
}

// The three comments cover the three ways in which the comment rule sorts parents: a section takes
// blocks, a paragraph takes flow content, and a table row takes neither.
TEST(KVRPT_FormattingStylesheet, CommentsShowOnlyUnderTheCommandLineFlag) {
    const std::string report = "<section><title>T</title><!--in section--><para>a<!--in <para>-->b</para>"
                               "<table><tableheader><tablecolumnheader/></tableheader><tablerow><!--in row-->"
                               "<tablecell>c</tablecell></tablerow></table></section>";
    // The gray colour serves as the probe for comments, because nothing else in this report is
    // written with it. Command prompts use the same colour, so adding one to the report would
    // spoil the counts.
    EXPECT_EQ(Count(Format(report), "gray text"), 0u);
    // The first word stands for the program's name. The flag belongs to the process and not to a
    // stylesheet, so it affects each Format call made from here on.
    KV_CommandLineParser::ParseCommandLineText("KVRPT_tests -KVXTR_ShowComments");
    const std::string shown = Format(report);
    // The trailing minus switches the flag off again. This has to happen before the test ends, or
    // comments would show up in the output that later tests in the same process compare.
    KV_CommandLineParser::ParseCommandLineText("KVRPT_tests -KVXTR_ShowComments-");
    const std::string comment =
        " <kvfo_flowgroup text_color='standard color - gray text' font_italic='true'> (";
    // In a section the comment gets a paragraph of its own, since a bare flow group can't stand
    // between blocks.
    EXPECT_NE(shown.find("\n<kvfo_para>\n" + comment + "in section) </kvfo_flowgroup> \n</kvfo_para>\n"),
              std::string::npos)
        << shown;
    // In a paragraph the comment stays within the running text. Its angle brackets have to arrive
    // encoded, or they would turn into markup in the output.
    EXPECT_NE(shown.find("a" + comment + "in &#60;para&#62;) </kvfo_flowgroup> b"), std::string::npos);
    // A row has room for neither a paragraph nor a flow group, so its comment is dropped even with
    // the flag set.
    EXPECT_EQ(Count(shown, "in row"), 0u);
    // Confirms that the flag is really off again and that the comments vanish with it.
    EXPECT_EQ(Count(Format(report), "gray text"), 0u);
}

TEST(KVRPT_FormattingStylesheet, OneStylesheetFormatsDocumentsIndependentlyAndKeepsItsOptions) {
    // One options object is changed between the two calls, so the first stylesheet must hold a
    // copy. If it kept a reference, it would lose its numbering in the next step.
    KVRPT_FormattingStylesheetOptions options = Numbered();
    const KVXTR_Stylesheet numbered = KVRPT_GetFormattingStylesheet(options);
    options.SetAutoPrefixSections(false);
    const KVXTR_Stylesheet plain = KVRPT_GetFormattingStylesheet(options);
    const KVXML_Tree tree =
        ReadReport("<section><title>D</title><section id='a'><title>A</title></section>"
                   "<section><title>B</title><para><iref target='a'/></para></section></section>");
    // Formatting the same tree twice has to give the same text, generated ids included. The
    // startup rule makes this work by pushing new shared state for each run; counters carried over
    // would number the second run's chapters 3 and 4.
    const std::string first = Str(numbered.Apply(tree));
    EXPECT_EQ(Str(numbered.Apply(tree)), first);
    EXPECT_EQ(Values(first, "sectionnumber"), (std::vector<std::string>{"1", "2"}));
    // The plain stylesheet is applied after the numbered one, so state shared between stylesheets
    // would show here as well.
    const std::string other = Str(plain.Apply(tree));
    EXPECT_EQ(Values(other, "sectionnumber"), (std::vector<std::string>{"", ""}));
    // Without numbering the reference shows only the chapter's name, with no type or count in
    // front.
    EXPECT_NE(other.find(">A</kvfo_flowgroup>"), std::string::npos);
    // A copy that gains a rule keeps the options it was built with.
    KVXTR_Stylesheet extended = numbered;
    // The added rule is one that the stylesheet already uses for paragraphs. What counts is that
    // the copy can be extended and still finds its options.
    extended.AddRule(new KVRPT_Rule_Para);
    EXPECT_EQ(Values(Str(extended.Apply(tree)), "sectionnumber"), (std::vector<std::string>{"1", "2"}));
}

// Only the section rules open a formatted section, so a paragraph as root lies directly in the
// outer document element that the root rule writes.
TEST(KVRPT_FormattingStylesheet, ARootThatIsNotASectionIsWrappedAsADocument) {
    EXPECT_EQ(
        Format("<para>a &amp; b</para>"),
        "<?xml version='1.0'?>\n\n<kvfo_document>\n<kvfo_para>\na &#38; b\n</kvfo_para>\n</kvfo_document>\n");
    // An element without a rule contributes just its content, with the rules still applied to the
    // elements inside it.
    EXPECT_EQ(
        Format("<other>x<bold>y</bold></other>"),
        "<?xml version='1.0'?>\n\n<kvfo_document>\nx<kvfo_flowgroup font_weight='bold'>y</kvfo_flowgroup>"
        "</kvfo_document>\n");
}

// The values annex, remark, diagram and middle aren't recognized by the rules. They fall back in
// turn to a chapter, a plain note, a table caption and a column without alignment.
TEST(KVRPT_FormattingStylesheet, UnrecognizedValuesFallBackAndTheOutputStaysAFormattedDocument) {
    // Format reads the text without the report DTD, which lets such values reach the rules in the
    // first place.
    const std::string out =
        Format("<section><title>T</title><section type='annex'><title>S</title>"
               "<note type='remark'><para>n</para></note>"
               "<caption type='diagram'><title>C</title><pre>p</pre></caption>"
               "<table><tableheader><tablecolumnheader horzjust='middle'>H</tablecolumnheader></tableheader>"
               "<tablerow><tablecell>c</tablecell></tablerow></table></section></section>",
               Numbered());
    EXPECT_NE(out.find("src='intres:KVRPT_NoteIcon_Note' width='12 mm'"), std::string::npos);
    // The unknown caption type also uses the table counter, so it takes number 1.1 from the
    // chapter's tables.
    EXPECT_NE(out.find("<kvfo_flowgroup font_weight='bold'>Table 1.1</kvfo_flowgroup> C"), std::string::npos);
    EXPECT_NE(out.find("<kvfo_flowcell>\nc</kvfo_flowcell>"), std::string::npos);
    EXPECT_NE(out.find("sectiontypename='Chapter' sectionnumber='1'"), std::string::npos);
    // The fallbacks are useful only if their result is still accepted by the document engine's
    // DTD, so the whole output is read back.
    EXPECT_EQ(FormattedDocumentError(out), "");
}

// Runs with the help options, so the same title text also passes through the title page, the
// contents and the chapter heading, each of which has to encode it.
TEST(KVRPT_FormattingStylesheet, MarkupCharactersInTextAndAttributesAreEncoded) {
    const std::string out = Format(
        "<section id='d1' tocname='a&lt;b \"c\"'><title>Q \"&amp;\" &lt;x&gt;</title>"
        "<section id='c'><title>It's &lt;here&gt;</title><para id='p'>&#233; \"q\" 'a' &amp;</para></section>"
        "</section>",
        HelpOptions());
    EXPECT_EQ(FormattedDocumentError(out), "");
    // Attribute values are written between single quotes, so an apostrophe that wasn't encoded
    // would end the name after "It".
    EXPECT_NE(out.find("sectionname='It&#39;s &#60;here&#62;'"), std::string::npos);
    // The tocname of the document section is given with an entity in the source. It must be
    // encoded again on output, once and not twice.
    EXPECT_NE(out.find("<kvfo_blockgroup id='d1' tocname='a&#60;b &#34;c&#34;'>"), std::string::npos);
    // In running text too, quotes and apostrophes become references, and a character that was
    // given as a reference, 233 here, comes out as one again.
    EXPECT_NE(out.find("&#233; &#34;q&#34; &#39;a&#39; &#38;"), std::string::npos);
}

TEST(KVRPT_FormattingStylesheet, ReportsNestedAsDeepAsTheReaderAllowsAreFormatted) {
    std::string flow;
    // The section and the paragraph already use two levels of the nesting that the reader allows,
    // so the bold elements have to stay below the limit by at least that much.
    const int depth = KVXML_MaximumElementNesting - 3;
    // Opening and closing tags are added in equal number, which puts the text inside all of the
    // bold elements.
    for (int i = 0; i < depth; ++i)
        flow += "<bold>";
    flow += "deep";
    for (int i = 0; i < depth; ++i)
        flow += "</bold>";
    const std::string out =
        Format("<section><title>T</title><para>" + flow + "</para></section>", HelpOptions());
    // Each bold element has to give exactly one group. A lower count would mean that the rules
    // stopped descending at some depth without reporting it.
    EXPECT_EQ(Count(out, "<kvfo_flowgroup font_weight='bold'>"), size_t(depth));
    EXPECT_NE(out.find("deep"), std::string::npos);
}

// Reads the fixture against the report DTD, so a fixture that breaks the vocabulary fails here
// before any formatting. Two tests use the result, and each call formats the report anew.
std::string HelpFixtureOutput() {
    return Format(ReadValidReport(ReadFile(DataFolder / "report_fixture.rxl")), HelpOptions());
}

TEST(KVRPT_FormattingStylesheet, TheFixtureFormatsForHelpIntoAValidNumberedDocument) {
    const std::string out = HelpFixtureOutput();
    EXPECT_EQ(FormattedDocumentError(out), "");
    std::vector<std::string> chapters;
    // The two lists are filled from attributes of the same section groups, so equal positions
    // belong to the same section.
    const std::vector<std::string> types = Values(out, "sectiontypename"),
                                   numbers = Values(out, "sectionnumber");
    // An assertion that ends the test, because the loop below uses one index for both lists and
    // would read past the end of the shorter one.
    ASSERT_EQ(types.size(), numbers.size());
    // Keeps the numbers of chapters and appendices and skips those of the sections below them.
    for (size_t i = 0; i < types.size(); ++i)
        if (types[i] != "Section")
            chapters.push_back(numbers[i]);
    // As in the smaller report above, the count starts again after the appendices, so the last
    // chapter is 1.
    EXPECT_EQ(chapters, (std::vector<std::string>{"1", "2", "A", "B", "1"}));
    // Covers the text written for unresolved cross-references, so each reference in the fixture
    // must have its target.
    EXPECT_EQ(Count(out, "[ERROR"), 0u);
    EXPECT_EQ(Count(out, "<kvfo_pagesequencegenerator>"), 2u);
    // Only the first occurrences are compared. The heading and the first page reference of the
    // contents both have to stand ahead of the body section.
    EXPECT_LT(out.find("Table of Contents"), out.find("page_number_format='page_number_format_1'"));
    EXPECT_LT(out.find("<kvfo_pageref"), out.find("page_number_format='page_number_format_1'"));
    // The company name comes from the test metrics through the report DTD's entities and holds an
    // ampersand, angle brackets and quotes. It must be read as plain text and encoded on output,
    // not taken for markup.
    EXPECT_NE(out.find("of R&#38;D &#60;Noise&#62; &#34;Lab&#34; in Springfield"), std::string::npos);
    // The fixture has to contain a note of each of these types. The closing quote in the searched
    // text makes sure that a full icon name is matched and not just its beginning.
    for (const char *icon : {"Note", "Tip", "Important", "Caution", "Warning", "Danger", "Error", "Success"})
        EXPECT_NE(out.find(std::string("src='intres:KVRPT_NoteIcon_") + icon + "'"), std::string::npos)
            << icon;
}

// The counterpart to the test above: the same fixture, formatted with options in their start
// state.
TEST(KVRPT_FormattingStylesheet, TheFixtureWithEveryOptionOffIsThePlainForm) {
    const std::string out = Format(ReadValidReport(ReadFile(DataFolder / "report_fixture.rxl")));
    EXPECT_EQ(FormattedDocumentError(out), "");
    // A single section is the body; a title page or contents would each add one more.
    EXPECT_EQ(Count(out, "<kvfo_section"), 1u);
    // Searched without the opening bracket, so an opening or a closing tag would be found.
    EXPECT_EQ(Count(out, "kvfo_pagesequencegenerator"), 0u);
    EXPECT_EQ(Count(out, "kvfo_pageref"), 0u);
    // Equal counts mean that each sectionnumber attribute is empty, however many sections the
    // fixture has.
    EXPECT_EQ(Count(out, "sectionnumber=''"), Count(out, "sectionnumber="));
    // The word must not occur anywhere in the output: not in a heading, a type attribute or a
    // cross-reference label. The fixture's own text therefore can't use it with a capital either.
    EXPECT_EQ(Count(out, "Chapter"), 0u);
}

TEST(KVRPT_FormattingStylesheet, XmllintAcceptsTheFormattedFixtureUnderTheDocumentDTD) {
    // Where the program isn't installed the test is reported as skipped, not as passed.
    if (!sondrel_test::HaveProgram("xmllint"))
        GTEST_SKIP() << "xmllint is not installed";
    // The process id in the name keeps test programs that run at the same time from writing into
    // each other's folder.
    const auto folder = std::filesystem::temp_directory_path() / ("kvrpt_fo_" + std::to_string(getpid()));
    std::filesystem::create_directories(folder);
    // Writes the DTD from the program's resources to a file that the external checker can read.
    // The stream is a temporary, so the file is closed at the end of the statement, before xmllint
    // opens it.
    std::ofstream(folder / "document.dtd", std::ios::binary)
        << Str(KV_LoadResourceIntoString("KVFO_DOCUMENTDTD", KV_String()));
    // Checks both the full form and the plain form. The declaration that the stylesheet writes
    // names no encoding, and a parser would then assume UTF-8, so each file gets a new declaration
    // in place of the old one, which is cut off behind its closing "?>".
    for (const auto &[name, out] :
         {std::pair<const char *, std::string>{"help.xml", HelpFixtureOutput()},
          {"plain.xml", Format(ReadValidReport(ReadFile(DataFolder / "report_fixture.rxl")))}}) {
        // The text is Windows-1252 bytes and character references.
        std::ofstream(folder / name, std::ios::binary)
            << "<?xml version='1.0' encoding='windows-1252'?>" << out.substr(out.find("?>") + 2);
        const sondrel_test::ProgramResult result =
            sondrel_test::XmllintCheck(folder / name, folder / "document.dtd");
        // Shows the file's name and the checker's own messages, without which a failure would give
        // only an exit code.
        EXPECT_EQ(result.ExitCode, 0) << name << "\n" << result.Output;
    }
    // A failed expectation above doesn't end the test, so the folder is removed in that case too.
    std::filesystem::remove_all(folder);
}

} // namespace
