/*
 * Sets up the state that the report rules share during one transformation and frames what they
 * write. A startup rule pushes a copy of the options and a new KVRPT_StandardOptions onto the rule
 * context; rules fetch both again through KVRPT_CurrentOptions and KVRPT_CurrentState, so that
 * push has to come first. The root rule wraps the output of the child rules in the outer document
 * element. Contents entries gather in the state's TableOfContents, and a fixup appends them where
 * the contents belong, which may be ahead of the sections that produced them.
 */
#include "KVRPT_StandardOptions.h"

#include "KV_Assert.h"

#include <initializer_list>

namespace {
constexpr const char *SourceFile = "lib/KVRPT/KVRPT_StandardOptions";

// Takes pointers because an initializer_list of KV_String values would copy each name on every
// call.
bool IsOneOf(const KV_String &name, std::initializer_list<const KV_String *> names) {
    for (const KV_String *n : names)
        if (name == *n)
            return true;
    return false;
}
} // namespace

namespace KVRPT {
KV_SimpleFlagCommandLineElement ShowCommentsCommandLineFlag("KVXTR_ShowComments", false);
// Set by a call during program start, so a static initializer in another source file can't count
// on it having its value yet.
const int32_t FirstListItemRuleMode = KVXTR_CreateNewRuleMode();
} // namespace KVRPT

using namespace KVRPT;

// A negative level uses entry 0. The reference points into the vector, so a later call that grows
// it makes the reference invalid. From {0}, Counter(2) resizes to {0, 0, 0} and returns the last
// entry.
int32_t &KVRPT_StandardOptions::Counter(int32_t level) {
    if (level < 0)
        level = 0;
    if (size_t(level) >= SectionCounters.size())
        SectionCounters.resize(size_t(level) + 1, 0);
    return SectionCounters[size_t(level)];
}

KV_String KVRPT_StandardOptions::GetCurrentPrimarySectionCountLabel() const {
    KV_AssertText(NestingLevel >= 1, "NestingLevel >= 1", SourceFile);
    const int32_t N = int32_t(SectionCounters.size());
    if (N < 2) {
        KV_AssertFailed("Index >= 0 and Index < N", SourceFile);
        return KV_String();
    }
    // The counter is 1 for the first chapter while the count function takes a zero-based index: a
    // counter of 3 gives index 2, shown as 3 for a chapter and C for an appendix. A counter still
    // at 0 gives -1 and is refused below.
    const int32_t Index = SectionCounters[1] - 1;
    if (Index < 0) {
        KV_AssertFailed("Index >= 0 and Index < N", SourceFile);
        return KV_String();
    }
    return KVRPT_FormattingStylesheet_GetCurrentPrimarySectionCount(Index, CurrentPrimarySectionType);
}

KVRPT_FormattingStylesheetOptions *KVRPT_CurrentOptions(KVXTR_RuleContext &context) {
    return KVXTR_AdditionalInfo<KVRPT_FormattingStylesheetOptions>::GetCurrent(context);
}

KVRPT_StandardOptions *KVRPT_CurrentState(KVXTR_RuleContext &context) {
    return KVXTR_AdditionalInfo<KVRPT_StandardOptions>::GetCurrent(context);
}

void KVXTR_RuleContext_Fixup_StringReference::WriteFixupReplacementText(KV_StringStream &output,
                                                                        KVXTR_RuleContext &context) const {
    if (Kind != TableOfContents) {
        KV_AssertFailed("false", SourceFile);
        return;
    }
    if (const KVRPT_StandardOptions *state = KVRPT_CurrentState(context))
        output.Append(state->TableOfContents);
}

void KVRPT_Rule_PushOptions::Apply(KVXTR_RuleContext &context) const {
    context.PushAdditionalInfo(new KVRPT_FormattingStylesheetOptions(Options));
    context.PushAdditionalInfo(new KVRPT_StandardOptions);
}

bool KVRPT_Rule_Root::Applies(KVXTR_RuleContext &context) const {
    return context.GetCurrentNode()->GetNodeType() == KVXML_NodeType_Root;
}

void KVRPT_Rule_Root::Apply(KVXTR_RuleContext &context) const {
    context.CopyLiteralText("<?xml version='1.0'?>\n\n");
    context.CopyLiteralText("<kvfo_document>\n");
    context.ProcessChildren();
    context.CopyLiteralText("</kvfo_document>\n");
}

bool KVXTR_Rule_Comment::Applies(KVXTR_RuleContext &context) const {
    return context.GetCurrentNode()->GetNodeType() == KVXML_NodeType_Comment &&
           ShowCommentsCommandLineFlag.WasPresent();
}

// Sorts the parent into flow content, block content or neither; in a table or table row, for
// instance, a comment writes nothing.
void KVXTR_Rule_Comment::Apply(KVXTR_RuleContext &context) const {
    const KVXML_Node *parent = context.GetCurrentNode()->GetParentNode();
    // Comments outside the outermost element have no element as parent and write nothing.
    if (!parent || parent->GetNodeType() != KVXML_NodeType_Element)
        return;
    const KV_String name = parent->GetExpandedName();
    const bool inFlow = IsOneOf(name, {&ParaElementName,
                                       &TableCellElementName,
                                       &TableBlockCellElementName,
                                       &LinkElementName,
                                       &TitleElementName,
                                       &TaglineElementName,
                                       &TagimageElementName,
                                       &SuperscriptElementName,
                                       &SubscriptElementName,
                                       &FileTextElementName,
                                       &FixedTextElementName,
                                       &TermTextElementName,
                                       &CommandInputElementName,
                                       &CommandPromptElementName,
                                       &CommandOutputElementName,
                                       &CommandParamElementName,
                                       &KeyTextElementName,
                                       &MenuTextElementName,
                                       &MenuShortcutElementName,
                                       &BoldElementName,
                                       &ItalicElementName,
                                       &UnderlineElementName,
                                       &PreElementName});
    const bool inBlocks =
        !inFlow &&
        IsOneOf(name, {&SectionElementName, &OrderedListElementName, &UnorderedListElementName,
                       &ListItemElementName, &NoteElementName, &CaptionElementName, &ExhibitElementName,
                       &Raw_Codes_KVFO_ElementName, &Raw_Codes_HTML_ElementName});
    if (!inFlow && !inBlocks)
        return;
    // Block content gets a paragraph around the flow group; in flow content the group stands
    // directly in the text.
    if (inBlocks)
        context.CopyLiteralText("\n<kvfo_para>\n");
    context.CopyLiteralText(" <kvfo_flowgroup text_color='standard color - gray text' font_italic='true'> (");
    context.CopyStringValue(KVXML_WhitespaceMode_Preserve);
    context.CopyLiteralText(") </kvfo_flowgroup> ");
    if (inBlocks)
        context.CopyLiteralText("\n</kvfo_para>\n");
}
