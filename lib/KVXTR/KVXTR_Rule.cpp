#include "KVXTR_Rule.h"

#include "KVXML_Tree.h"
#include "KVXTR_RuleContext.h"

namespace {
int32_t LastRuleMode = 1000;
} // namespace

int32_t KVXTR_CreateNewRuleMode() {
    return ++LastRuleMode;
}

bool KVXTR_Rule::Applies(KVXTR_RuleContext &) const {
    return false;
}

void KVXTR_Rule::Apply(KVXTR_RuleContext &) const {}

bool KVXTR_Rule::operator==(const KVXTR_Rule &other) const {
    return ImportPrecedence == other.ImportPrecedence && Priority == other.Priority &&
           SequenceNumber == other.SequenceNumber && Mode == other.Mode;
}

bool KVXTR_Rule::operator<(const KVXTR_Rule &other) const {
    if ((Mode == KVXTR_RuleMode_All) != (other.Mode == KVXTR_RuleMode_All))
        return Mode < other.Mode;
    if (ImportPrecedence != other.ImportPrecedence)
        return ImportPrecedence < other.ImportPrecedence;
    if (Priority != other.Priority)
        return Priority < other.Priority;
    return SequenceNumber < other.SequenceNumber;
}

bool KVXTR_Rule_DefaultRoot::Applies(KVXTR_RuleContext &context) const {
    return context.GetCurrentNode()->GetNodeType() == KVXML_NodeType_Root;
}

void KVXTR_Rule_DefaultRoot::Apply(KVXTR_RuleContext &context) const {
    context.CopyLiteralText("<?xml version='1.0'?>\n\n");
    context.ProcessChildren();
}

bool KVXTR_Rule_DefaultText::Applies(KVXTR_RuleContext &context) const {
    return context.GetCurrentNode()->GetNodeType() == KVXML_NodeType_Text;
}

void KVXTR_Rule_DefaultText::Apply(KVXTR_RuleContext &context) const {
    context.CopyStringValue(KVXML_WhitespaceMode_Preserve);
}

bool KVXTR_Rule_DefaultElement::Applies(KVXTR_RuleContext &context) const {
    return context.GetCurrentNode()->GetNodeType() == KVXML_NodeType_Element;
}

void KVXTR_Rule_DefaultElement::Apply(KVXTR_RuleContext &context) const {
    context.ProcessChildren();
}
