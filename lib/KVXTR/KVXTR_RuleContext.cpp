#include "KVXTR_RuleContext.h"

#include "KVXTR_Stylesheet.h"
#include "KV_Assert.h"

namespace {

constexpr const char *SourceFile = "lib/KVXTR/KVXTR_RuleContext";

constexpr uint32_t ChildKinds = KVXML_NodeType_Element | KVXML_NodeType_Text |
                                KVXML_NodeType_ProcessingInstruction | KVXML_NodeType_Comment;

constexpr uint32_t TextEncoding = KVXML_Encode_LessThan | KVXML_Encode_GreaterThan | KVXML_Encode_Ampersand |
                                  KVXML_Encode_Apostrophe | KVXML_Encode_Quote | KVXML_Encode_OtherControls |
                                  KVXML_Encode_HighCharacters;

bool IsChild(const KVXML_Node *node) {
    return (node->GetNodeType() & ChildKinds) != 0;
}

} // namespace

KV_String KVXTR_EncodeText(const KV_String &text) {
    return KVXML_EncodeSpecialCharacters(text, TextEncoding);
}

KVXTR_RuleContext::KVXTR_RuleContext(const KVXML_Tree &tree, const KVXTR_StylesheetImp &stylesheet)
    : Tree(tree), Stylesheet(stylesheet), NameGenerator("kvxtr", KV_UniqueNameGenerator::CaseSensitive) {
    SetCurrentNode(tree.GetRootNode());
    RuleModeStack.Push(KVXTR_RuleMode_All);
}

KVXTR_RuleContext::~KVXTR_RuleContext() {
    while (!AdditionalInfo.empty())
        AdditionalInfo.pop_back();
}

void KVXTR_RuleContext::SetCurrentNode(const KVXML_Node *node) {
    CurrentNode = node;
    CurrentElementName =
        node && node->GetNodeType() == KVXML_NodeType_Element ? node->GetExpandedName() : KV_String();
}

void KVXTR_RuleContext::PopRuleMode() {
    KV_AssertText(!RuleModeStack.IsEmpty(), "not RuleModeStack.IsEmpty()", SourceFile);
    if (!RuleModeStack.IsEmpty())
        RuleModeStack.Pop();
}

int32_t KVXTR_RuleContext::GetCurrentRuleMode() {
    const int32_t N = RuleModeStack.GetNumElements();
    KV_Assert(N > 0, SourceFile);
    return N > 0 ? RuleModeStack.GetTop() : KVXTR_RuleMode_All;
}

void KVXTR_RuleContext::PushAdditionalInfo(KVXTR_RuleContextAdditionalInfo *info) {
    AdditionalInfo.emplace_back(info);
}

void KVXTR_RuleContext::PopAdditionalInfo() {
    const bool NumPushedAdditionalInfo = !AdditionalInfo.empty();
    KV_Assert(NumPushedAdditionalInfo, SourceFile);
    if (NumPushedAdditionalInfo)
        AdditionalInfo.pop_back();
}

KVXTR_RuleContextAdditionalInfo *KVXTR_RuleContext::GetAdditionalInfo(int32_t index) const {
    if (index < 0 || index >= GetNumAdditionalInfo())
        return nullptr;
    return AdditionalInfo[static_cast<size_t>(index)].get();
}

bool KVXTR_RuleContext::IsParentElement(const KV_String &name) const {
    const KVXML_Node *parent = CurrentNode ? CurrentNode->GetParentNode() : nullptr;
    return parent && parent->GetNodeType() == KVXML_NodeType_Element && parent->GetExpandedName() == name;
}

bool KVXTR_RuleContext::IsContainingElement(const KV_String &name) const {
    for (const KVXML_Node *n = CurrentNode ? CurrentNode->GetParentNode() : nullptr; n;
         n = n->GetParentNode())
        if (n->GetNodeType() == KVXML_NodeType_Element && n->GetExpandedName() == name)
            return true;
    return false;
}

int32_t KVXTR_RuleContext::GetNumChildren() const {
    int32_t n = 0;
    for (const KVXML_Node *c = CurrentNode->GetFirstChildNode(); c; c = c->GetNextSiblingNode())
        n += IsChild(c);
    return n;
}

int32_t KVXTR_RuleContext::GetNumElementChildren(const KV_String &name) const {
    int32_t n = 0;
    for (const KVXML_Node *c = CurrentNode->GetFirstChildNode(); c; c = c->GetNextSiblingNode())
        n += c->GetNodeType() == KVXML_NodeType_Element && c->GetExpandedName() == name;
    return n;
}

void KVXTR_RuleContext::ApplyRules() {
    const int32_t mode = GetCurrentRuleMode();
    for (const KVXTR_Rule *rule : Stylesheet.GetSortedRules())
        if (rule->Applies(*this) && (rule->GetMode() == KVXTR_RuleMode_All || rule->GetMode() == mode)) {
            rule->Apply(*this);
            return;
        }
}

void KVXTR_RuleContext::ProcessChildren() {
    ProcessChildren([](const KVXML_Node *) { return true; });
}

void KVXTR_RuleContext::ProcessChildren(KV_Functor<bool, const KVXML_Node *> filter) {
    const KVXML_Node *parent = CurrentNode;
    for (const KVXML_Node *c = parent->GetFirstChildNode(); c; c = c->GetNextSiblingNode()) {
        if (!IsChild(c) || !filter(c))
            continue;
        SetCurrentNode(c);
        ApplyRules();
    }
    SetCurrentNode(parent);
}

void KVXTR_RuleContext::CopyStringValue(KVXML_WhitespaceModeType mode) {
    Output.Append(KVXTR_EncodeText(KVXML_NormalizeWhitespace(CurrentNode->GetStringValue(), mode)));
}

void KVXTR_RuleContext::CopyAttribute(const KV_String &name) {
    static const KV_String UnlikelyValue("`~{}#%^sj3w9fsdlj234o9sdfjl - KVXTR Unlikely Value");
    const KV_String value = CurrentNode->GetAttributeValue(name, UnlikelyValue);
    if (value == UnlikelyValue)
        return;
    Output.Append(" ");
    Output.Append(name);
    Output.Append("='");
    Output.Append(KVXML_EncodeSpecialCharacters(value, TextEncoding | KVXML_Encode_LineControls));
    Output.Append("'");
}

void KVXTR_RuleContext::InsertFixup(KVXTR_RuleContext_Fixup *fixup) {
    fixup->SetOutputPosition(Output.GetLength());
    Fixups.emplace_back(fixup);
}

void KVXTR_RuleContext::ApplyFixups() {
    if (Fixups.empty())
        return;
    const KV_String old = Output.Copy();
    Output = KV_String();
    int32_t previous = 0;
    for (const auto &fixup : Fixups) {
        const int32_t position = fixup->GetOutputPosition();
        Output.Append(old.GetCharPtr() + previous, position - previous);
        fixup->WriteFixupReplacementText(Output, *this);
        previous = position;
    }
    Output.Append(old.GetCharPtr() + previous, old.GetLength() - previous);
}
