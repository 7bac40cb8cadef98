#include "KVRPT_InlineRules.h"

#include "KV_DebugLog.h"

#include <initializer_list>

using namespace KVRPT;

namespace {

// An image or picture in a caption or exhibit stands as a paragraph of its own.
void WriteEmptyElementWithAttributes(KVXTR_RuleContext &context, const char *opening,
                                     std::initializer_list<const char *> attributes) {
    const bool ownParagraph =
        context.IsParentElement(CaptionElementName) || context.IsParentElement(ExhibitElementName);
    if (ownParagraph)
        context.CopyLiteralText("<kvfo_para>");
    context.CopyLiteralText(opening);
    for (const char *name : attributes)
        context.CopyAttribute(name);
    context.CopyLiteralText("/>");
    if (ownParagraph)
        context.CopyLiteralText("</kvfo_para>");
}

bool IsWhite(char c) {
    return c == ' ' || c == '\t' || c == '\n' || c == '\r';
}

// The first text node below the node in document order, or null.
const KVXML_Node *FirstTextAtOrBelow(const KVXML_Node *node) {
    if (node->GetNodeType() == KVXML_NodeType_Text)
        return node;
    if (node->GetNodeType() != KVXML_NodeType_Element)
        return nullptr;
    for (const KVXML_Node *c = node->GetFirstChildNode(); c; c = c->GetNextSiblingNode())
        if (const KVXML_Node *found = FirstTextAtOrBelow(c))
            return found;
    return nullptr;
}

// The first text among the node's following siblings and their descendants, or null.
const KVXML_Node *FollowingText(const KVXML_Node *node) {
    for (const KVXML_Node *s = node->GetNextSiblingNode(); s; s = s->GetNextSiblingNode())
        if (const KVXML_Node *found = FirstTextAtOrBelow(s))
            return found;
    return nullptr;
}

} // namespace

bool KVRPT_Rule_StyledText::Applies(KVXTR_RuleContext &context) const {
    return context.IsElement(ElementName);
}

void KVRPT_Rule_StyledText::Apply(KVXTR_RuleContext &context) const {
    context.CopyLiteralText(OpeningText);
    if (WithId) {
        context.CopyAttribute(IdAttributeName);
        context.CopyLiteralText(">");
    }
    context.ProcessChildren();
    context.CopyLiteralText("</kvfo_flowgroup>");
}

bool KVRPT_Rule_Linebreak::Applies(KVXTR_RuleContext &context) const {
    return context.IsElement(LinebreakElementName);
}

void KVRPT_Rule_Linebreak::Apply(KVXTR_RuleContext &context) const {
    context.CopyLiteralText("<kvfo_linebreak/>");
}

bool KVRPT_Rule_Img::Applies(KVXTR_RuleContext &context) const {
    return context.IsElement(ImgElementName);
}

void KVRPT_Rule_Img::Apply(KVXTR_RuleContext &context) const {
    WriteEmptyElementWithAttributes(context, "<kvfo_img ",
                                    {"src", "resample", "standard_colors", "width", "min_width", "max_width",
                                     "height", "min_height", "max_height", "id"});
}

bool KVRPT_Rule_Picture::Applies(KVXTR_RuleContext &context) const {
    return context.IsElement(PictureElementName);
}

void KVRPT_Rule_Picture::Apply(KVXTR_RuleContext &context) const {
    WriteEmptyElementWithAttributes(
        context, "<kvfo_picture ",
        {"name", "width", "min_width", "max_width", "height", "min_height", "max_height", "id"});
}

bool KVRPT_Rule_Symbol::Applies(KVXTR_RuleContext &context) const {
    return context.IsElement(SymbolElementName);
}

void KVRPT_Rule_Symbol::Apply(KVXTR_RuleContext &context) const {
    // The curly quotes have no symbol among the formatted document's, whose DTD would reject the
    // names: they are written as the Windows-1252 quote characters instead.
    const KV_String name = KVRPT_Attribute(context.GetCurrentNode(), "name");
    if (name == "ldquo" || name == "rdquo") {
        context.CopyLiteralText(name == "ldquo" ? "&#147;" : "&#148;");
        return;
    }
    context.CopyLiteralText("<kvfo_symbol ");
    context.CopyAttribute("name");
    context.CopyLiteralText("/>");
}

bool KVRPT_Rule_Link::Applies(KVXTR_RuleContext &context) const {
    return context.IsElement(LinkElementName);
}

void KVRPT_Rule_Link::Apply(KVXTR_RuleContext &context) const {
    const KVXML_Node *node = context.GetCurrentNode();
    KV_String target = KVRPT_Attribute(node, "target");
    if (target.IsEmpty())
        target = node->GetStringValue();
    context.CopyLiteralText("<kvfo_flowgroup  link_target = '" + KVXTR_EncodeText(target) + "'" +
                            LinkVisualFormattingAttributes);
    context.CopyAttribute(IdAttributeName);
    context.CopyLiteralText(">");
    context.ProcessChildren();
    context.CopyLiteralText("</kvfo_flowgroup>");
}

bool KVRPT_Rule_IRef::Applies(KVXTR_RuleContext &context) const {
    return context.IsElement(IRefElementName);
}

void KVRPT_Rule_IRef::Apply(KVXTR_RuleContext &context) const {
    const KVXML_Node *node = context.GetCurrentNode();
    const KV_String alt = KVRPT_Attribute(node, "alt");
    if (!alt.IsEmpty()) {
        context.CopyLiteralText(" " + KVXTR_EncodeText(alt) + " ");
        return;
    }
    context.InsertFixup(new KVXTR_RuleContext_Fixup_InsetIdRef(KVRPT_Attribute(node, "target")));
    const KVXML_Node *text = FollowingText(node);
    if (text) {
        const KV_String value = text->GetStringValue();
        if (!value.IsEmpty() && IsWhite(value[0]))
            context.CopyLiteralText(",");
    }
}

void KVXTR_RuleContext_Fixup_InsetIdRef::WriteFixupReplacementText(KV_StringStream &output,
                                                                   KVXTR_RuleContext &context) const {
    const KVRPT_StandardOptions *state = KVRPT_CurrentState(context);
    const KV_String encodedId = KVXTR_EncodeText(Target);
    if (state) {
        const auto found = state->CrossReferenceLabels.find(Target);
        if (found != state->CrossReferenceLabels.end()) {
            output.Append("<kvfo_flowgroup " + LinkVisualFormattingAttributes + " link_target='#" +
                          encodedId + "'>" + found->second + "</kvfo_flowgroup>");
            return;
        }
    }
    KV_Log << "ERROR - Id not found - '" << Target << "'\n";
    output.Append("<kvfo_flowgroup text_color='standard color - error text'>[ERROR - Missing Id " +
                  encodedId + "]</kvfo_flowgroup>");
}
