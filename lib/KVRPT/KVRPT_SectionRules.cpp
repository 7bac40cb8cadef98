#include "KVRPT_SectionRules.h"

#include "KV_Assert.h"

#include <string>

using namespace KVRPT;

namespace {

constexpr const char *SourceFile = "lib/KVRPT/KVRPT_SectionRules";

// The number of ancestors of the current node, the root included.
int32_t NumAncestors(const KVXTR_RuleContext &context) {
    int32_t n = 0;
    for (const KVXML_Node *p = context.GetCurrentNode()->GetParentNode(); p; p = p->GetParentNode())
        ++n;
    return n;
}

bool IsSectionWithAncestors(const KVXTR_RuleContext &context, bool (*test)(int32_t)) {
    return context.IsElement(SectionElementName) && test(NumAncestors(context));
}

KV_String Title(const KVXML_Node *section) {
    const KVXML_Node *title = section->GetChildElement(TitleElementName);
    return title ? title->GetStringValue() : KV_String();
}

KV_String Trimmed(const KV_String &text) {
    int32_t begin = 0, end = text.GetLength();
    auto white = [](char c) { return c == ' ' || c == '\t' || c == '\n' || c == '\r'; };
    while (begin < end && white(text[begin]))
        ++begin;
    while (end > begin && white(text[end - 1]))
        --end;
    return KV_String(text.GetCharPtr() + begin, end - begin);
}

bool IsNotTitle(const KVXML_Node *node) {
    return !(node->GetNodeType() == KVXML_NodeType_Element && node->GetExpandedName() == TitleElementName);
}

void ProcessChildrenExceptTitles(KVXTR_RuleContext &context) {
    context.ProcessChildren(&IsNotTitle);
}

void WritePageFrame(KVXTR_RuleContext &context, bool even, const KV_String &text) {
    const char *justification = even ? "left" : "right";
    context.CopyLiteralText(even ? "<kvfo_evenpage>\n" : "<kvfo_oddpage>\n");
    context.CopyLiteralText("<kvfo_frame location='bottommargin'>\n<kvfo_blockstream>\n");
    context.CopyLiteralText(
        "<kvfo_table local_block_space_before='0.25 in' local_block_space_after='0 in'>\n");
    context.CopyLiteralText(
        "<kvfo_row vertical_justification='top' font_family='sansserif' cell_left_margin='0 in' "
        "cell_right_margin='0 in' cell_bottom_margin='0 in' cell_top_border_thickness='0.1 mm' "
        "cell_border_color='standard color - default text'>\n");
    const KV_String textCell = KV_String("<kvfo_flowcell min_width='min' max_width='max' justification='") +
                               justification + "'>" + text + "</kvfo_flowcell>\n";
    const KV_String pageCell = KV_String("<kvfo_flowcell font_weight='bold' width='0.5 in' justification='") +
                               justification + "' " + (even ? "cell_left_margin" : "cell_right_margin") +
                               "='0.125 in'><kvfo_field name='Page'/></kvfo_flowcell>\n";
    context.CopyLiteralText(even ? pageCell : textCell);
    context.CopyLiteralText(even ? textCell : pageCell);
    context.CopyLiteralText("</kvfo_row>\n</kvfo_table>\n</kvfo_blockstream>\n</kvfo_frame>\n");
    context.CopyLiteralText(even ? "</kvfo_evenpage>\n" : "</kvfo_oddpage>\n");
}

void WritePageSequenceGenerator(KVXTR_RuleContext &context, const KVRPT_FormattingStylesheetOptions &options,
                                const KV_String &left, const KV_String &right) {
    if (!options.GetGenerateBodyPageFrames())
        return;
    context.CopyLiteralText("<kvfo_pagesequencegenerator>\n");
    WritePageFrame(context, true, left);
    WritePageFrame(context, false, right);
    context.CopyLiteralText("</kvfo_pagesequencegenerator>\n");
}

// The page break attribute's value for the chapter page break option, or null for none.
const char *PageBreakValue(const KVRPT_FormattingStylesheetOptions &options) {
    switch (options.GetChapterPageBreak()) {
    case KVRPT_FormattingStylesheetOptions::PageBreak_None:
        return nullptr;
    case KVRPT_FormattingStylesheetOptions::PageBreak_Page:
        return "page";
    case KVRPT_FormattingStylesheetOptions::PageBreak_EvenPage:
        return "evenpage";
    case KVRPT_FormattingStylesheetOptions::PageBreak_OddPage:
        return "oddpage";
    }
    KV_AssertFailed("false", SourceFile);
    return nullptr;
}

struct Heading {
    KV_String Title; // markup
    KV_String TypeName;
    KV_String Number;
    KV_String PageId;
};

void WritePageIdAndBreak(KVXTR_RuleContext &context, const KVRPT_FormattingStylesheetOptions &options,
                         const Heading &h, const char *breakAttribute) {
    if (!h.PageId.IsEmpty())
        context.CopyLiteralText(" pageid='" + h.PageId + "'");
    if (const char *value = PageBreakValue(options))
        context.CopyLiteralText(KV_String(" ") + breakAttribute + "='" + value + "'");
}

void WriteSimpleChapterHeading(KVXTR_RuleContext &context, const KVRPT_FormattingStylesheetOptions &options,
                               const Heading &h) {
    context.CopyLiteralText(
        "<kvfo_para block_keep_together='true' block_break_after='never' font_family='title' "
        "block_space_before='+ 36 pt' block_space_after='6 pt' font_height='+ 12 pt' "
        "font_weight='bold'");
    WritePageIdAndBreak(context, options, h, "block_break_before");
    context.CopyLiteralText(">\n");
    if (!h.TypeName.IsEmpty() && !h.Number.IsEmpty())
        context.CopyLiteralText(h.TypeName + " " + h.Number + ". ");
    context.CopyLiteralText(h.Title);
    context.CopyLiteralText("\n</kvfo_para>\n");
}

void WriteTableChapterHeading(KVXTR_RuleContext &context, const KVRPT_FormattingStylesheetOptions &options,
                              const Heading &h) {
    KV_AssertText(!h.TypeName.IsEmpty() && !h.Number.IsEmpty(),
                  "SectionTypeName.IsNotNull() and SectionNumber.IsNotNull()", SourceFile);
    context.CopyLiteralText(
        "<kvfo_table block_keep_together='true' block_break_after='never' "
        "local_block_space_before='+ 36 pt' local_block_space_after='36 pt' font_family='title' "
        "font_weight='bold' cell_top_margin='0.125 in' cell_bottom_margin='0.125 in' "
        "cell_left_margin='0.25 in' cell_right_margin='0.25 in'");
    WritePageIdAndBreak(context, options, h, "local_block_break_before");
    context.CopyLiteralText(">\n<kvfo_row>\n");
    context.CopyLiteralText(
        "<kvfo_flowcell  font_height='+ 12 pt' min_width='min' max_width='99 in' columnspan='3' "
        "background_color='gray' text_color='white' vertical_justification='center' "
        "justification='right'>\n");
    context.CopyLiteralText(h.TypeName + "\n</kvfo_flowcell>\n</kvfo_row>\n<kvfo_row>\n");
    context.CopyLiteralText(
        "<kvfo_flowcell  cell_left_margin='0.0 in' font_height='+ 18 pt' width='above auto' "
        "vertical_justification='top' justification='left'>\n");
    context.CopyLiteralText(h.Title + "\n</kvfo_flowcell>\n");
    context.CopyLiteralText("<kvfo_flowcell  cell_margin='0 in' width='0.25 in'>\n</kvfo_flowcell>\n");
    context.CopyLiteralText("<kvfo_flowcell  width='auto'  font_height='+ 18 pt' background_color='gray' "
                            "text_color='white' vertical_justification='top' justification='right'>\n");
    context.CopyLiteralText(h.Number + "\n</kvfo_flowcell>\n</kvfo_row>\n</kvfo_table>\n");
}

void WriteSecondaryTitleLine(KVXTR_RuleContext &context, const KV_String &markup) {
    if (markup.IsEmpty())
        return;
    context.CopyLiteralText("<kvfo_para justification='left' font_height='16 pt' font_weight='bold' "
                            "font_family='sansserif' block_keep_together='true' block_break_after='never'>");
    context.CopyLiteralText(markup);
    context.CopyLiteralText("</kvfo_para>\n");
}

void WriteTitlePage(KVXTR_RuleContext &context) {
    const KVXML_Node *section = context.GetCurrentNode();
    context.CopyLiteralText("<kvfo_section>\n<kvfo_blockstream>\n");
    context.CopyLiteralText("<kvfo_para local_block_space_before='24 pt' block_keep_together='true' "
                            "block_break_after='never' justification='left' font_height='36 pt' "
                            "font_weight='bold' font_family='sansserif'>");
    if (const KVXML_Node *title = section->GetChildElement(TitleElementName)) {
        context.SetCurrentNode(title);
        context.ProcessChildren();
        context.SetCurrentNode(section);
    }
    context.CopyLiteralText("</kvfo_para>\n");
    // Attribute values are written encoded, like all document text, so that a quote or an
    // ampersand in them cannot break the markup.
    const KV_String image = KVRPT_Attribute(section, "image");
    if (!image.IsEmpty())
        context.CopyLiteralText("<kvfo_para block_break_after='never' local_block_space_before='0.5 in' "
                                "local_block_space_after='1.5 in' justification='center'><kvfo_img src='" +
                                KVXTR_EncodeText(image) + "' standard_colors='true'/></kvfo_para>\n");
    WriteSecondaryTitleLine(context, KVXTR_EncodeText(KVRPT_Attribute(section, "author")));
    const KV_String logo = KVRPT_Attribute(section, "companylogo");
    if (!logo.IsEmpty())
        WriteSecondaryTitleLine(context, "<kvfo_img src='" + KVXTR_EncodeText(logo) +
                                             "' standard_colors='true' width='2 in'/>");
    else
        WriteSecondaryTitleLine(context, KVXTR_EncodeText(KVRPT_Attribute(section, "organization")));
    context.CopyLiteralText("<kvfo_para local_block_space_after='2 in'> </kvfo_para>\n");
    context.CopyLiteralText("</kvfo_blockstream>\n</kvfo_section>\n");
}

KV_String LabelMarkup(const KV_String &typeName, const KV_String &number, const KV_String &name) {
    KV_String label = "<kvfo_flowgroup font_italic='true'>";
    if (!typeName.IsEmpty() && !number.IsEmpty())
        label += typeName + " " + number + ", ";
    return label + name + "</kvfo_flowgroup>";
}

void StoreLabel(KVRPT_StandardOptions &state, const KVXML_Node *section, const KV_String &label) {
    const KV_String id = KVRPT_Attribute(section, IdAttributeName);
    if (!id.IsEmpty())
        state.CrossReferenceLabels[id] = label;
}

// The values a chapter or section works with.
struct SectionValues {
    KV_String EncodedTitle;
    KV_String TypeName;
    KV_String Number;
    KV_String PageId;
    KV_String LinkId;
};

void MakeIds(KVXTR_RuleContext &context, SectionValues &v) {
    v.PageId = context.GetUniqueName();
    const KV_String id = KVRPT_Attribute(context.GetCurrentNode(), IdAttributeName);
    v.LinkId = id.IsEmpty() ? context.GetUniqueName() : KVXTR_EncodeText(id);
}

void WriteContentsEntryEnd(KVRPT_StandardOptions &state, const SectionValues &v) {
    state.TableOfContents << "<kvfo_flowcell width='1 in' justification='right'><kvfo_pageref target='"
                          << v.PageId << "'/></kvfo_flowcell>\n</kvfo_row>\n</kvfo_table>\n";
}

void WriteSectionBlockGroup(KVXTR_RuleContext &context, const SectionValues &v, const KV_String &contentsName,
                            const KV_String &sectionName) {
    const bool toc = KVRPT_Attribute(context.GetCurrentNode(), "toc") != "false";
    context.CopyLiteralText("<kvfo_blockgroup id='" + v.LinkId + "'" + (toc ? " toc='true'" : "") +
                            " tocname='" + contentsName + "' sectionname='" + sectionName +
                            "' sectiontypename='" + v.TypeName + "' sectionnumber='" + v.Number + "'>\n");
}

} // namespace

bool KVRPT_Rule_DocumentSection::Applies(KVXTR_RuleContext &context) const {
    return IsSectionWithAncestors(context, [](int32_t n) { return n == 1; });
}

void KVRPT_Rule_DocumentSection::Apply(KVXTR_RuleContext &context) const {
    KVRPT_FormattingStylesheetOptions *options = KVRPT_CurrentOptions(context);
    KVRPT_StandardOptions *state = KVRPT_CurrentState(context);
    if (!options || !state)
        return;
    const KVXML_Node *section = context.GetCurrentNode();
    ++state->NestingLevel;
    ++state->Counter(0);
    state->Counter(1) = 0;
    if (options->GetShowTitlePage())
        WriteTitlePage(context);
    if (options->GetShowTableOfContents()) {
        context.CopyLiteralText("<kvfo_section page_number_format='page_number_format_i'>\n");
        WritePageSequenceGenerator(context, *options, "Table of Contents", "Table of Contents");
        context.CopyLiteralText("<kvfo_blockstream>\n");
        WriteSimpleChapterHeading(context, *options, Heading{"Table of Contents", {}, {}, {}});
        context.InsertFixup(new KVXTR_RuleContext_Fixup_StringReference(
            KVXTR_RuleContext_Fixup_StringReference::TableOfContents));
        context.CopyLiteralText("</kvfo_blockstream>\n</kvfo_section>\n");
    }
    context.CopyLiteralText("<kvfo_section page_number_format='page_number_format_1'>\n");
    WritePageSequenceGenerator(context, *options,
                               "<kvfo_field name='ChapterTypeName'/> <kvfo_field name='ChapterNumber'/>",
                               "<kvfo_field name='ChapterName'/>");
    context.CopyLiteralText("<kvfo_blockstream>\n<kvfo_blockgroup");
    context.CopyAttribute(IdAttributeName);
    context.CopyAttribute(TOCNameAttributeName);
    context.CopyLiteralText(">\n");
    if (!options->GetShowTitlePage()) {
        const KV_String encodedTitle = KVXTR_EncodeText(Title(section));
        context.CopyLiteralText(
            "<kvfo_para block_keep_together='true' block_break_after='never' font_family='title' "
            "block_space_before='+ 12 pt' block_space_after='36 pt' font_height='+ 12 pt' "
            "font_weight='bold' justification='center'>\n");
        context.CopyLiteralText(encodedTitle + "\n</kvfo_para>\n");
        StoreLabel(*state, section,
                   "<kvfo_flowgroup font_italic='true'>" + encodedTitle + "</kvfo_flowgroup>");
    }
    ProcessChildrenExceptTitles(context);
    context.CopyLiteralText("</kvfo_blockgroup>\n</kvfo_blockstream>\n</kvfo_section>\n");
    --state->NestingLevel;
}

bool KVRPT_Rule_ChapterSection::Applies(KVXTR_RuleContext &context) const {
    return IsSectionWithAncestors(context, [](int32_t n) { return n == 2; });
}

void KVRPT_Rule_ChapterSection::Apply(KVXTR_RuleContext &context) const {
    KVRPT_FormattingStylesheetOptions *options = KVRPT_CurrentOptions(context);
    KVRPT_StandardOptions *state = KVRPT_CurrentState(context);
    if (!options || !state)
        return;
    const KVXML_Node *section = context.GetCurrentNode();
    const KVRPT_FormattingStylesheet_SectionTypeType type =
        KVRPT_FormattingStylesheet_GetSectionTypeFromAttributeName(KVRPT_Attribute(section, "type"));
    ++state->NestingLevel;
    const int32_t count = type == state->CurrentPrimarySectionType ? state->Counter(1) + 1 : 1;
    state->Counter(1) = count;
    state->Counter(2) = 0;
    state->CurrentPrimarySectionType = type;
    state->CaptionCounters.fill(0);

    SectionValues v;
    v.EncodedTitle = KVXTR_EncodeText(Title(section));
    if (options->GetAutoPrefixSections()) {
        v.TypeName = KVXTR_EncodeText(KVRPT_FormattingStylesheet_GetSectionTypeNameFromCode(type));
        v.Number =
            KVXTR_EncodeText(KVRPT_FormattingStylesheet_GetCurrentPrimarySectionCount(count - 1, type));
    }
    MakeIds(context, v);
    if (options->GetShowTableOfContents()) {
        state->TableOfContents
            << "<kvfo_table block_keep_together='true' block_space_before='36 pt' font_family='sansserif' "
               "font_height='18 pt' font_weight='bold' cell_left_margin='0.25 in' cell_right_margin='0.25 "
               "in' "
               "cell_bottom_border_thickness='1 mm' cell_border_color='standard color - gray text'"
            << " link_target='#" << v.LinkId << "' " << LinkVisualFormattingAttributes << ">\n"
            << "<kvfo_row vertical_justification='bottom'>\n"
            << "<kvfo_flowcell width='above auto'>" << v.TypeName << " " << v.Number << "<kvfo_linebreak/>"
            << v.EncodedTitle << "</kvfo_flowcell>\n";
        WriteContentsEntryEnd(*state, v);
    }
    const KV_String name = KVXML_NormalizeWhitespace(v.EncodedTitle, KVXML_WhitespaceMode_CollapseAndTrim);
    v.TypeName = KVXML_NormalizeWhitespace(v.TypeName, KVXML_WhitespaceMode_CollapseAndTrim);
    v.Number = KVXML_NormalizeWhitespace(v.Number, KVXML_WhitespaceMode_CollapseAndTrim);
    WriteSectionBlockGroup(context, v, name, name);
    const Heading heading{name, v.TypeName, v.Number, v.PageId};
    switch (options->GetChapterTitleStyle()) {
    case KVRPT_FormattingStylesheetOptions::ChapterTitleStyle_Inline:
        WriteSimpleChapterHeading(context, *options, heading);
        break;
    case KVRPT_FormattingStylesheetOptions::ChapterTitleStyle_Table:
        WriteTableChapterHeading(context, *options, heading);
        break;
    default:
        KV_AssertFailed("false", SourceFile);
    }
    ProcessChildrenExceptTitles(context);
    context.CopyLiteralText("</kvfo_blockgroup>\n");
    StoreLabel(*state, section, LabelMarkup(v.TypeName, v.Number, name));
    --state->NestingLevel;
}

bool KVRPT_Rule_OtherSections::Applies(KVXTR_RuleContext &context) const {
    return IsSectionWithAncestors(context, [](int32_t n) { return n > 2; });
}

void KVRPT_Rule_OtherSections::Apply(KVXTR_RuleContext &context) const {
    KVRPT_FormattingStylesheetOptions *options = KVRPT_CurrentOptions(context);
    KVRPT_StandardOptions *state = KVRPT_CurrentState(context);
    if (!options || !state)
        return;
    const KVXML_Node *section = context.GetCurrentNode();
    const int32_t level = ++state->NestingLevel;
    ++state->Counter(level);
    state->Counter(level + 1) = 0;

    SectionValues v;
    v.EncodedTitle = KVXTR_EncodeText(Title(section));
    if (options->GetAutoPrefixSections()) {
        v.TypeName = "Section";
        KV_String number = state->GetCurrentPrimarySectionCountLabel();
        for (int32_t l = 2; l <= level; ++l)
            number += "." + KV_String(std::to_string(state->Counter(l)).c_str());
        v.Number = KVXTR_EncodeText(number);
    }
    MakeIds(context, v);
    if (options->GetShowTableOfContents() && level <= 3) {
        const bool second = level == 2;
        state->TableOfContents << "<kvfo_table local_block_left_indent='" << (second ? "0.5" : "0.75")
                               << " in'"
                               << " local_block_right_indent='0.25 in' block_keep_together='true'"
                               << " block_space_before='" << (second ? "6" : "2")
                               << " pt' block_space_after='0 pt'"
                               << " line_first_indent='0 in' line_subsequent_indent='0.25 in'"
                               << " font_family='sansserif' font_height='" << (second ? "12" : "10") << " pt'"
                               << " font_weight='" << (second ? "bold" : "normal") << "'"
                               << " cell_margin='0 in' link_target='#" << v.LinkId << "' "
                               << LinkVisualFormattingAttributes << ">\n"
                               << "<kvfo_row vertical_justification='bottom'>\n"
                               << "<kvfo_flowcell width='above auto' font_italic='"
                               << (second ? "false" : "true") << "'>" << v.EncodedTitle
                               << "</kvfo_flowcell>\n";
        WriteContentsEntryEnd(*state, v);
    }
    const KV_String name = Trimmed(v.EncodedTitle);
    v.TypeName = Trimmed(v.TypeName);
    v.Number = Trimmed(v.Number);
    WriteSectionBlockGroup(context, v, name, name);
    context.CopyLiteralText(
        "<kvfo_para block_keep_together='true' block_break_after='never' font_family='title'"
        " pageid='" +
        v.PageId + "'");
    if (level == 2)
        context.CopyLiteralText(" block_space_before='+ 24 pt' font_height='+ 6 pt' font_weight='bold'");
    else if (level == 3)
        context.CopyLiteralText(" block_space_before='+ 18 pt' block_space_after='0 pt' font_height='+ 0 pt' "
                                "font_weight='bold' font_italic='true'");
    else
        context.CopyLiteralText(" block_space_before='+ 12 pt' block_space_after='0 pt' font_italic='true'");
    context.CopyLiteralText(">\n");
    if (!v.Number.IsEmpty())
        context.CopyLiteralText(v.Number + ". ");
    context.CopyLiteralText(name + "\n</kvfo_para>\n");
    ProcessChildrenExceptTitles(context);
    context.CopyLiteralText("</kvfo_blockgroup>\n");
    StoreLabel(*state, section, LabelMarkup(v.TypeName, v.Number, name));
    --state->NestingLevel;
}
