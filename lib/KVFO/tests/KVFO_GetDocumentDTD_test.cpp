#include "KVFOTestSupport.h"

#include "KVXML_Tree.h"
#include "KV_AbstractTextStreamParser.h"

#include <gtest/gtest.h>

using namespace kvfo_test;

namespace {

std::string InBlockStream(const std::string &blocks) {
    return "<kvfo_document><kvfo_section><kvfo_blockstream>" + blocks +
           "</kvfo_blockstream></kvfo_section></kvfo_document>";
}

std::string InPara(const std::string &flow) {
    return InBlockStream("<kvfo_para>" + flow + "</kvfo_para>");
}

std::string WithFrame(const std::string &frame) {
    return "<kvfo_document><kvfo_section><kvfo_pagesequencegenerator><kvfo_firstpage>" + frame +
           "</kvfo_firstpage></kvfo_pagesequencegenerator><kvfo_blockstream><kvfo_para/></kvfo_blockstream>"
           "</kvfo_section></kvfo_document>";
}

enum class Verdict { Valid, Invalid };

struct AgreementCase {
    const char *Name;
    std::string Document;
    Verdict Expected;
};

// Documents that both our reader and xmllint judge; they must agree on every one.
const AgreementCase AgreementCases[] = {
    {"minimal", InPara(""), Verdict::Valid},
    {"words and every flow element",
     InPara("a <kvfo_bullet width='5 mm'>*</kvfo_bullet><kvfo_img src='a.png' resample='true' "
            "standard_colors='false' width='3 mm'/><kvfo_picture name='X1' min_width='1 mm'/>"
            "<kvfo_symbol name='emdash'/><kvfo_field name='Page'/><kvfo_inlinetable><kvfo_row>"
            "<kvfo_flowcell>c</kvfo_flowcell></kvfo_row></kvfo_inlinetable><kvfo_linebreak/>"
            "<kvfo_pageref target='p'/><kvfo_flowgroup font_weight='bold'>b</kvfo_flowgroup>"),
     Verdict::Valid},
    {"table of rows and mixed cells",
     InBlockStream("<kvfo_table pageid='t'><kvfo_row><kvfo_flowcell columnspan='2' max_height='9 mm'>x"
                   "</kvfo_flowcell><kvfo_blockcell><kvfo_para/></kvfo_blockcell><kvfo_flowcell/></kvfo_row>"
                   "<kvfo_row/></kvfo_table>"),
     Verdict::Valid},
    {"block group with table-of-contents names",
     InBlockStream("<kvfo_blockgroup toc='true' tocname='a' sectionname='b' sectionnumber='1' "
                   "sectiontypename='Chapter'><kvfo_para/></kvfo_blockgroup><kvfo_blockgroup/>"),
     Verdict::Valid},
    {"section numbering",
     "<kvfo_document><kvfo_section page_number_format='page_number_format_i' start_page_number='continue'>"
     "<kvfo_blockstream><kvfo_para/></kvfo_blockstream></kvfo_section></kvfo_document>",
     Verdict::Valid},
    {"all four page sets",
     "<kvfo_document><kvfo_section><kvfo_pagesequencegenerator><kvfo_firstpage/><kvfo_evenpage>"
     "<kvfo_frame location='topmargin'><kvfo_blockstream><kvfo_para/></kvfo_blockstream></kvfo_frame>"
     "</kvfo_evenpage><kvfo_oddpage/><kvfo_otherpage/></kvfo_pagesequencegenerator><kvfo_blockstream>"
     "<kvfo_para/></kvfo_blockstream></kvfo_section></kvfo_document>",
     Verdict::Valid},
    {"page sets out of order",
     "<kvfo_document><kvfo_section><kvfo_pagesequencegenerator><kvfo_oddpage/><kvfo_firstpage/>"
     "</kvfo_pagesequencegenerator><kvfo_blockstream><kvfo_para/></kvfo_blockstream></kvfo_section>"
     "</kvfo_document>",
     Verdict::Invalid},
    {"frame in the bottom margin",
     WithFrame("<kvfo_frame location='bottommargin'><kvfo_blockstream><kvfo_para/></kvfo_blockstream>"
               "</kvfo_frame>"),
     Verdict::Valid},
    {"frame without location",
     WithFrame("<kvfo_frame><kvfo_blockstream><kvfo_para/></kvfo_blockstream></kvfo_frame>"),
     Verdict::Invalid},
    {"frame with a standard attribute",
     WithFrame("<kvfo_frame location='topmargin' font_height='9 pt'><kvfo_blockstream><kvfo_para/>"
               "</kvfo_blockstream></kvfo_frame>"),
     Verdict::Invalid},
    {"frame at an unknown location",
     WithFrame("<kvfo_frame location='left'><kvfo_blockstream><kvfo_para/></kvfo_blockstream></kvfo_frame>"),
     Verdict::Invalid},
    {"section without block stream", "<kvfo_document><kvfo_section></kvfo_section></kvfo_document>",
     Verdict::Invalid},
    {"block stream without block", InBlockStream(""), Verdict::Invalid},
    {"document without section", "<kvfo_document/>", Verdict::Invalid},
    {"foreign document element", "<document><kvfo_section/></document>", Verdict::Invalid},
    {"symbol lomikron", InPara("<kvfo_symbol name='lomikron'/>"), Verdict::Valid},
    {"symbols of every group",
     InPara("<kvfo_symbol name='ulamda'/><kvfo_symbol name='uomikron'/><kvfo_symbol name='llamda'/>"
            "<kvfo_symbol name='bullet_diamond_solid'/><kvfo_symbol name='leftarrowkey'/>"
            "<kvfo_symbol name='inverteddelta'/>"),
     Verdict::Valid},
    {"symbol omicron", InPara("<kvfo_symbol name='omicron'/>"), Verdict::Invalid},
    {"symbol without name", InPara("<kvfo_symbol/>"), Verdict::Invalid},
    {"local twin of cell_vertical_margin", InPara("<kvfo_flowgroup local_cell_vertical_margin='1 mm'/>"),
     Verdict::Invalid},
    {"local word_break_after never", InPara("<kvfo_flowgroup local_word_break_after='never'/>"),
     Verdict::Valid},
    {"local twins of the shorthands",
     InBlockStream(
         "<kvfo_para local_justification='right' local_vertical_justification='bottom' "
         "local_cell_margin='1 mm' local_cell_border_thickness='1 pt' local_cell_border_color='red' "
         "local_cell_bottom_border_color='blue' local_link_target='x'/>"),
     Verdict::Valid},
    {"twin break values",
     InBlockStream("<kvfo_para local_block_break_before='evenpage' block_break_after='oddpage'/>"),
     Verdict::Valid},
    {"enumerated value outside its set", InBlockStream("<kvfo_para line_justification='justify'/>"),
     Verdict::Invalid},
    {"keywords compare case included", InBlockStream("<kvfo_para font_weight='Bold'/>"), Verdict::Invalid},
    {"unknown attribute", InBlockStream("<kvfo_para colour='red'/>"), Verdict::Invalid},
    {"line break with an attribute", InPara("<kvfo_linebreak id='a'/>"), Verdict::Invalid},
    {"line break with content", InPara("<kvfo_linebreak>x</kvfo_linebreak>"), Verdict::Invalid},
    {"bullet without width", InPara("<kvfo_bullet>*</kvfo_bullet>"), Verdict::Invalid},
    {"image without source", InPara("<kvfo_img/>"), Verdict::Invalid},
    {"page id only on blocks", InPara("<kvfo_flowgroup pageid='p'/>"), Verdict::Invalid},
    {"words directly in a block stream", InBlockStream("words"), Verdict::Invalid},
    {"row directly in a block stream", InBlockStream("<kvfo_row/>"), Verdict::Invalid},
    {"character entities",
     InPara("&tm;&nbsp;&curren;&deg;&para;&pound;&yen;&sect;&copy;&laquo;&plusmn;&micro;"
            "&raquo;&times;&divide;"),
     Verdict::Valid},
    {"undeclared entity", InPara("&eacute;"), Verdict::Invalid},
    {"8-bit text", InPara("caf\xE9 \xB0"), Verdict::Valid},
    {"not well formed", InPara("<kvfo_flowgroup>"), Verdict::Invalid},
};

class DocumentAgreement : public testing::TestWithParam<AgreementCase> {};

TEST_P(DocumentAgreement, ReaderAndXmllintAgree) {
    const AgreementCase &c = GetParam();
    bool readerAccepts = true;
    try {
        ReadDocument(c.Document);
    } catch (const KV_AbstractTextStreamParserException &e) {
        readerAccepts = false;
        // A refused document names where it failed.
        EXPECT_GE(e.GetSourceLine(), 1);
        EXPECT_GE(e.GetSourceColumn(), 1);
    } catch (const KV_Exception &e) {
        readerAccepts = false;
        const std::string description = Str(e.GetDescription());
        EXPECT_NE(description.find("at line "), std::string::npos) << description;
        EXPECT_NE(description.find("and column "), std::string::npos) << description;
    }
    EXPECT_EQ(readerAccepts, c.Expected == Verdict::Valid);
    if (!XmllintAvailable())
        GTEST_SKIP() << "xmllint (libxml2-utils) is not installed";
    TemporaryFolder folder;
    EXPECT_EQ(XmllintAccepts(c.Document, WriteDocumentDTD(folder), folder), c.Expected == Verdict::Valid);
}

INSTANTIATE_TEST_SUITE_P(KVFO_DocumentDTD, DocumentAgreement, testing::ValuesIn(AgreementCases),
                         [](const testing::TestParamInfo<AgreementCase> &param) {
                             std::string name;
                             for (const char *p = param.param.Name; *p; ++p)
                                 name += std::isalnum(static_cast<unsigned char>(*p)) ? *p : '_';
                             return name;
                         });

const KVXML_Node *FirstPara(const KVXML_Tree &tree) {
    return tree.GetRootNode()->GetDocumentElementNode()->GetDescendantNodes(1, "kvfo_para")[0];
}

TEST(KVFO_DocumentDTD, EntitiesGiveSingleCodePageCharacters) {
    const KVXML_Tree tree = ReadDocument(InPara("&tm;&nbsp;&deg;&divide;"));
    const KVXML_Node *text = FirstPara(tree)->GetChildNodes(2, "*")[0];
    ASSERT_NE(text, nullptr);
    EXPECT_EQ(Str(text->GetStringValue()), "\x99\xA0\xB0\xF7");
}

// Where the two readers legitimately differ: our reader lets a repeated id stand (an anchor is
// made once for it), and it accepts the character references of control characters that the
// content compiler writes, which XML 1.0 forbids.
TEST(KVFO_DocumentDTD, RepeatedIdsAndControlCharacterReferencesRead) {
    const std::string repeated = InBlockStream("<kvfo_para id='a'/><kvfo_para id='a'/>");
    EXPECT_NO_THROW(ReadDocument(repeated));
    const KVXML_Tree tree = ReadDocument(InPara("a&#1;b"));
    const KVXML_Node *text = FirstPara(tree)->GetChildNodes(2, "*")[0];
    ASSERT_NE(text, nullptr);
    EXPECT_EQ(Str(text->GetStringValue()), std::string("a\x01"
                                                       "b"));
    if (!XmllintAvailable())
        GTEST_SKIP() << "xmllint (libxml2-utils) is not installed";
    TemporaryFolder folder;
    EXPECT_FALSE(XmllintAccepts(repeated, WriteDocumentDTD(folder), folder));
}

TEST(KVFO_DocumentDTD, ParsedOnceAndShared) {
    const KVXML_DocumentTypeDefinition first = KVFO_GetDocumentDTD();
    const KVXML_DocumentTypeDefinition second = KVFO_GetDocumentDTD();
    EXPECT_EQ(first.GetElementDeclarations().size(), 24u);
    EXPECT_EQ(first.GetElementDeclaration("kvfo_para"), second.GetElementDeclaration("kvfo_para"));
    // The standard attributes, with and without the page id and the box sizes.
    const struct {
        const char *Element;
        size_t Attributes;
    } counts[] = {{"kvfo_document", 95},    {"kvfo_para", 96}, {"kvfo_table", 96},
                  {"kvfo_picture", 102},    {"kvfo_img", 104}, {"kvfo_section", 97},
                  {"kvfo_blockgroup", 100}, {"kvfo_frame", 1}, {"kvfo_linebreak", 0},
                  {"kvfo_firstpage", 0}};
    for (const auto &c : counts) {
        ASSERT_NE(first.GetElementDeclaration(c.Element), nullptr) << c.Element;
        EXPECT_EQ(first.GetElementDeclaration(c.Element)->GetAttributeDeclarations().size(), c.Attributes)
            << c.Element;
    }
}

} // namespace
