/*
 * Checks the helpers around the markup: which block groups are table-of-contents entries and how
 * they are named, line feeds turned into line breaks, the fixup dictionary, and the document that
 * displays a parsing error. The contents tests wrap snippets with Groups, read them and pick the
 * groups out in document order. The error tests split the generated markup into lines, take the
 * excerpt with ExcerptLines and compare it with lines from Marker, Other and ErrorLine, so these
 * must match the output to the byte. Several error documents are also parsed again, because one
 * that does not read could not be shown.
 */
#include "KVFOTestSupport.h"

#include "KVFO_TextFixupDictionary.h"
#include "KVFO_Utils_TOC.h"
#include "KVFO_Utils_Text.h"
#include "KV_AbstractTextStreamParser.h"
#include "KV_Assert.h"

#include <gtest/gtest.h>

#include <sstream>
#include <vector>

using namespace kvfo_test;

namespace {

std::string Groups(const std::string &inner) {
    return "<kvfo_document><kvfo_section><kvfo_blockstream>" + inner +
           "</kvfo_blockstream></kvfo_section></kvfo_document>";
}

// Lists the groups in document order, a parent before its children, which the indexes in the tests
// depend on. The pointers lead into the tree, so the caller has to keep it in a variable while
// using them.
std::vector<const KVXML_Node *> BlockGroups(const KVXML_Tree &tree) {
    std::vector<const KVXML_Node *> groups;
    const KVXML_ReadOnlyNodeSequence found =
        tree.GetRootNode()->GetDocumentElementNode()->GetDescendantNodes(1, "kvfo_blockgroup");
    for (int32_t i = 0; i < found.GetNumNodes(); ++i)
        groups.push_back(found[i]);
    return groups;
}

TEST(KVFO_Utils_TOC, EntriesAndFirstLevelEntries) {
    const KVXML_Tree tree =
        ReadDocument(Groups("<kvfo_blockgroup toc='true'><kvfo_blockgroup toc='true'>"
                            "<kvfo_blockgroup toc='false'/></kvfo_blockgroup></kvfo_blockgroup>"
                            "<kvfo_blockgroup/><kvfo_para/>"));
    const std::vector<const KVXML_Node *> g = BlockGroups(tree);
    ASSERT_EQ(g.size(), 4u);
    // An unchecked cast, valid because the nodes were found by element name and so are elements.
    const auto element = [](const KVXML_Node *n) { return static_cast<const KVXML_Node_Element *>(n); };
    EXPECT_TRUE(KVFO_IsTOCElement(g[0]));
    EXPECT_TRUE(KVFO_IsFirstLevelTOCElement(element(g[0])));
    EXPECT_TRUE(KVFO_IsTOCElement(g[1]));
    // An entry all the same, but it lies inside another entry and so is not on the first level.
    EXPECT_FALSE(KVFO_IsFirstLevelTOCElement(element(g[1])));
    EXPECT_FALSE(KVFO_IsTOCElement(g[2]));
    EXPECT_FALSE(KVFO_IsFirstLevelTOCElement(element(g[2])));
    EXPECT_FALSE(KVFO_IsTOCElement(g[3]));
    // Only block groups are entries, whatever their attributes.
    const KVXML_Node *para =
        tree.GetRootNode()->GetDocumentElementNode()->GetDescendantNodes(1, "kvfo_para")[0];
    EXPECT_FALSE(KVFO_IsTOCElement(para));
    // Null is an allowed argument and simply no entry.
    EXPECT_FALSE(KVFO_IsTOCElement(nullptr));
}

TEST(KVFO_Utils_TOC, NamesFromAttributesOrTheFirstParagraph) {
    const struct {
        const char *Group;
        TOCNameInfoType Expected;
    } cases[] = {
        {"<kvfo_blockgroup toc='true' tocname=' Intro ' sectionname='Two\n   words' sectiontypename='Chapter'"
         " sectionnumber=' 2 '/>",
         {"Intro", "Two words", "Chapter", "2"}},
        {"<kvfo_blockgroup toc='true'><kvfo_para>Overview of the   method</kvfo_para><kvfo_para>x</kvfo_para>"
         "</kvfo_blockgroup>",
         {"Overview of the method", "Overview of the method", "", ""}},
        {"<kvfo_blockgroup toc='true'><kvfo_para>Noise <kvfo_flowgroup "
         "font_weight='bold'>levels</kvfo_flowgroup>"
         "<kvfo_symbol name='lalpha'/> near\nairfields</kvfo_para></kvfo_blockgroup>",
         {"Noise levels near airfields", "Noise levels near airfields", "", ""}},
        {"<kvfo_blockgroup toc='true' tocname='Short'><kvfo_para/></kvfo_blockgroup>",
         {"Short", "Unnamed Section", "", ""}},
        {"<kvfo_blockgroup toc='true'/>", {"Unnamed Section", "Unnamed Section", "", ""}},
    };
    for (const auto &c : cases) {
        const KVXML_Tree tree = ReadDocument(Groups(c.Group));
        const TOCNameInfoType info = KVFO_GetTOCNameInfo(BlockGroups(tree)[0]);
        EXPECT_EQ(info.TOCName, c.Expected.TOCName) << c.Group;
        EXPECT_EQ(info.SectionName, c.Expected.SectionName) << c.Group;
        EXPECT_EQ(info.SectionTypeName, c.Expected.SectionTypeName) << c.Group;
        EXPECT_EQ(info.SectionNumber, c.Expected.SectionNumber) << c.Group;
    }
}

TEST(KVFO_Utils_Text, LineFeedsBecomeLineBreaks) {
    // The line feed alone is replaced. A carriage return before it stays in the text, directly in
    // front of the new element.
    EXPECT_EQ(Str(KVFO_ReplaceNewlinesWithLinebreaks("one\r\ntwo\nthree")),
              "one\r<kvfo_linebreak/>two<kvfo_linebreak/>three");
    EXPECT_EQ(Str(KVFO_ReplaceNewlinesWithLinebreaks("")), "");
}

TEST(KVFO_TextFixupDictionary, AddReplaceAndMissingNames) {
    KVFO_TextFixupDictionary fixups;
    // Names are case sensitive, so "Page" and "page" are two entries, and adding "Page" again
    // replaces its text without touching the other.
    fixups.AddFixup("Page", "1");
    fixups.AddFixup("page", "lower");
    fixups.AddFixup("Page", "2");
    EXPECT_EQ(Str(fixups.GetFixupText("Page")), "2");
    EXPECT_EQ(Str(fixups.GetFixupText("page")), "lower");
    // Looking up an unknown name is a failed assertion, and its outcome depends on the global
    // action: an exception, or an empty string when execution continues. The action is saved first
    // and put back at the end so that later tests run with the one they expect.
    const KV_BadAssertActionType saved = KV_GetBadAssertAction();
    KV_SetBadAssertAction(KV_BadAssertAction_ThrowException);
    EXPECT_THROW(fixups.GetFixupText("ChapterName"), KV_Exception);
    KV_SetBadAssertAction(KV_BadAssertAction_LogAndContinue);
    EXPECT_EQ(Str(fixups.GetFixupText("ChapterName")), "");
    KV_SetBadAssertAction(saved);
}

// The lines of an error document, and the one that follows the first line containing a text.
std::vector<std::string> Lines(const KV_String &document) {
    // getline removes the line feed but would keep a carriage return, so one left in the output
    // shows up in the comparisons. A last line without a line feed counts as well.
    std::vector<std::string> lines;
    std::istringstream in(Str(document));
    for (std::string line; std::getline(in, line);)
        lines.push_back(line);
    return lines;
}

std::vector<std::string> ExcerptLines(const std::vector<std::string> &lines) {
    std::vector<std::string> excerpt;
    bool inside = false;
    for (const std::string &line : lines) {
        // Stops at the first closing group. The raw source follows in a group of its own and would
        // otherwise be collected too.
        if (inside && line == "</kvfo_blockgroup>")
            break;
        if (inside)
            excerpt.push_back(line);
        // Set after the line has been handled, so the tag that opens the monospace group is not
        // part of the excerpt.
        inside = inside || line.find("font_family='monospace'") != std::string::npos;
    }
    return excerpt;
}

const std::string Marker = "<kvfo_para text_color='red' font_weight='bold'>";

// The number is right-aligned in six places and followed by five blanks, so the text starts after
// 11 characters; number 3 gives five blanks, "3" and five blanks. The marker positions in the
// tests build on this 11. A number may have at most six digits, since the size of the padding is
// unsigned.
std::string Numbered(const std::string &attributes, int number, const std::string &text) {
    std::string n = std::to_string(number);
    return "<kvfo_para " + attributes + "><![CDATA[" + std::string(6 - n.size(), ' ') + n + "     " + text +
           "]]></kvfo_para>";
}

// The attributes bring their own blank at both ends, so the tag has two blanks after its name and
// one before the bracket. The comparison is exact, so these must stay.
std::string Other(int number, const std::string &text) {
    return Numbered(" text_color='dark gray' ", number, text);
}

std::string ErrorLine(int number, const std::string &text) {
    return Numbered(" text_color='black' font_weight='bold' ", number, text);
}

const KV_Exception ParseError("XML Parsing Error", "Unexpected text at line 3 and column 10.");

TEST(KVFO_FormatXMLParsingErrorForDisplay, ExcerptWithoutCut) {
    std::string source;
    for (int i = 1; i <= 20; ++i)
        source += "line " + std::to_string(i) + "   \r\n";
    // The bar stands under column 10: 11 characters of numbering plus the 9 columns before it make
    // 20. Trailing blanks and carriage returns are gone from the excerpt, and after the error line
    // five more lines are shown.
    const KV_String document = KVFO_FormatXMLParsingErrorForDisplay(source.c_str(), ParseError, "", 3, 10);
    const std::vector<std::string> expected = {
        Other(1, "line 1"),
        Other(2, "line 2"),
        Marker + std::string(20, ' ') + "|  Error Location  </kvfo_para>",
        ErrorLine(3, "line 3"),
        Marker + std::string(20, ' ') + "|</kvfo_para>",
        Other(4, "line 4"),
        Other(5, "line 5"),
        Other(6, "line 6"),
        Other(7, "line 7"),
        Other(8, "line 8"),
    };
    EXPECT_EQ(ExcerptLines(Lines(document)), expected);
    const std::vector<std::string> lines = Lines(document);
    EXPECT_EQ(std::vector<std::string>(lines.begin(), lines.begin() + 8),
              (std::vector<std::string>{
                  "<?xml version='1.0'?>", "<kvfo_document>", "<kvfo_section>", "<kvfo_blockstream>",
                  "<kvfo_para justification='center' block_space_before='24 pt' block_space_after='36 pt' "
                  "font_height='18 pt'>",
                  "<![CDATA[XML Parsing Error]]>", "</kvfo_para>",
                  "<kvfo_para block_space_before='24 pt' block_space_after='12 pt' font_height='14 pt'>"}));
    // The raw source keeps its trailing spaces and loses the carriage returns; the final line
    // feed ends an empty last line.
    EXPECT_NE(Str(document).find("<kvfo_para><![CDATA[line 20   ]]></kvfo_para>\n"
                                 "<kvfo_para><![CDATA[]]></kvfo_para>\n</kvfo_blockgroup>\n"
                                 "</kvfo_blockstream>\n</kvfo_section>\n</kvfo_document>\n"),
              std::string::npos);
    EXPECT_NO_THROW(ReadDocument(Str(document)));
}

TEST(KVFO_FormatXMLParsingErrorForDisplay, ExcerptOfALongLineIsCut) {
    std::string first;
    for (int i = 0; i < 300; ++i)
        first += char('a' + i % 26);
    // The second and third lines end before the point where the first is cut, the fourth goes
    // beyond it, so one excerpt shows both outcomes.
    const std::string source = first + "\nshort\n\n" + std::string(160, 'x') + "tail";
    const KV_String document = KVFO_FormatXMLParsingErrorForDisplay(source.c_str(), ParseError, "", 1, 200);
    // All lines lose the same 150 characters, to stay aligned. Column 200 is then 49 characters
    // into the rest, and with 11 for the numbering and 3 for the dots the bar stands at 63. The
    // label is on its left here: 45 blanks plus its 18 characters are again 63. A line that ends
    // before the cut is shown empty, without dots, and of the 160 x's 10 remain.
    const std::vector<std::string> expected = {
        Marker + std::string(45, ' ') + "  Error Location  |</kvfo_para>",
        ErrorLine(1, "..." + first.substr(150)),
        Marker + std::string(63, ' ') + "|</kvfo_para>",
        Other(2, ""),
        Other(3, ""),
        Other(4, "..." + std::string(10, 'x') + "tail"),
    };
    EXPECT_EQ(ExcerptLines(Lines(document)), expected);
    // The raw document shows the long line in pieces of 110 characters.
    EXPECT_NE(Str(document).find("<kvfo_para><![CDATA[" + first.substr(220) + "]]></kvfo_para>\n"),
              std::string::npos);
    EXPECT_NE(Str(document).find("<kvfo_para><![CDATA[" + first.substr(110, 110) + "]]></kvfo_para>\n"),
              std::string::npos);
    EXPECT_NO_THROW(ReadDocument(Str(document)));
}

TEST(KVFO_FormatXMLParsingErrorForDisplay, PositionFromTheDescription) {
    const std::string source = "a\nb\nc\nd\ne\nf\ng";
    // No number after "at line ": the first five lines without a marker, the note shown.
    const KV_Exception unreadable("Error", "Bad at line three and column 7 here");
    // Zero for line and column means that no position is known and the description is to be
    // searched for one.
    KV_String document = KVFO_FormatXMLParsingErrorForDisplay(source.c_str(), unreadable, "A note", 0, 0);
    EXPECT_EQ(ExcerptLines(Lines(document)),
              (std::vector<std::string>{Other(1, "a"), Other(2, "b"), Other(3, "c"), Other(4, "d"),
                                        Other(5, "e")}));
    EXPECT_NE(Str(document).find("<kvfo_para>\n<![CDATA[A note]]>\n</kvfo_para>\n"), std::string::npos);
    // Read from the description: line 2, column 7 (bar at 11 + 6).
    const KV_Exception readable("Error", "Bad at line 2 and column 7");
    // A negative line counts as unknown just as zero does.
    document = KVFO_FormatXMLParsingErrorForDisplay(source.c_str(), readable, "", -1, 0);
    const std::vector<std::string> excerpt = ExcerptLines(Lines(document));
    ASSERT_GE(excerpt.size(), 3u);
    EXPECT_EQ(excerpt[1], Marker + std::string(17, ' ') + "|  Error Location  </kvfo_para>");
    EXPECT_EQ(excerpt[2], ErrorLine(2, "b"));
    EXPECT_EQ(Str(document).find("A note"), std::string::npos);
}

// Help pages that fail to read, among them the very characters that made them fail, still give
// error documents that read with our reader and with xmllint.
TEST(KVFO_FormatXMLParsingErrorForDisplay, ErrorDocumentsAlwaysRead) {
    // The pages carry what is hard to put into a CDATA section: its end mark, alone and after
    // further brackets, control characters XML does not allow, and a byte above 127. The run of
    // 130 brackets ends in the mark and is longer than a piece of 110 characters, so the line is
    // split inside the run.
    const std::string pages[] = {
        "<kvfo_document><kvfo_section><kvfo_blockstream>\n<kvfo_para>\nbad ]]> text\n</kvfo_blockstream>",
        "<kvfo_document>\n<kvfo_section><kvfo_blockstream><kvfo_para>a\x01z\x1F</kvfo_para>\n"
        "</kvfo_blockstream></kvfo_section>",
        "<kvfo_document>]]]]>\n" + std::string(130, ']') + ">\n<![CDATA[ x",
        std::string("\x0B\x0C<kvfo_document caf\xE9='1'>"),
    };
    TemporaryFolder folder;
    const std::string dtd = WriteDocumentDTD(folder);
    for (const std::string &page : pages) {
        KV_String document;
        try {
            ReadDocument(page);
            // Without an exception there is no error document to check, so the failure is noted
            // and the loop moves on.
            ADD_FAILURE() << "the page read: " << page;
            continue;
        } catch (const KV_AbstractTextStreamParserException &e) {
            // The parser's exception carries the position itself. The general handler below has
            // none and passes zeros, leaving the search to the description. The note holds an end
            // mark and a control character too, so it needs the same care as the source.
            document = KVFO_FormatXMLParsingErrorForDisplay(KV_String(page.data(), int32_t(page.size())), e,
                                                            "Note with ]]> and \x02", e.GetSourceLine(),
                                                            e.GetSourceColumn());
        } catch (const KV_Exception &e) {
            document = KVFO_FormatXMLParsingErrorForDisplay(KV_String(page.data(), int32_t(page.size())), e,
                                                            "Note with ]]> and \x02", 0, 0);
        }
        // If the error document did not read, this would throw and fail the test.
        const KVXML_Tree tree = ReadDocument(Str(document));
        // The raw source reads back with only the forbidden characters replaced.
        std::string raw;
        const KVXML_ReadOnlyNodeSequence groups =
            tree.GetRootNode()->GetDocumentElementNode()->GetDescendantNodes(1, "kvfo_blockgroup");
        // The last group holds the raw source, one paragraph per line or piece of a line; the
        // excerpt comes before it.
        const KVXML_ReadOnlyNodeSequence paras =
            groups[groups.GetNumNodes() - 1]->GetChildNodes(1, "kvfo_para");
        for (int32_t i = 0; i < paras.GetNumNodes(); ++i)
            raw += Str(paras[i]->GetStringValue()) + (i + 1 < paras.GetNumNodes() ? "|" : "");
        // Line feeds became paragraph ends, so both strings mark them with a bar. Control
        // characters other than tab, line feed and carriage return are expected as question marks.
        // The cast to unsigned char matters for 0xE9: as a signed char it would be negative, fall
        // below 32 and be expected as a question mark as well.
        std::string expected;
        for (const char c : page)
            expected += c == '\n'                                                        ? '|'
                        : (static_cast<unsigned char>(c) < 32 && c != '\t' && c != '\r') ? '?'
                                                                                         : c;
        // This line has 131 characters, so the raw source shows it in two pieces, and the expected
        // text needs a bar after the first 110 brackets.
        if (page.find(std::string(130, ']')) != std::string::npos)
            expected.insert(expected.find(std::string(130, ']')) + 110, "|");
        EXPECT_EQ(raw, expected);
        // A second opinion from an independent parser with the DTD, taken where the tool is
        // installed; the folder has to exist until then.
        if (XmllintAvailable()) {
            EXPECT_TRUE(XmllintAccepts(Str(document), dtd, folder)) << Str(document);
        }
    }
}

} // namespace
