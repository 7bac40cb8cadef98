/*
 * Decides which elements are table-of-contents entries and works out the names of an entry. Both
 * tests rest on the same check of the toc attribute, and the names fall back from attribute to
 * paragraph text to a generated default.
 */
#include "KVFO_Utils_TOC.h"

#include "KV_SequenceNameGenerator.h"
#include "KV_StringSubroutines.h"

// Defined at namespace scope with constructors that run at start-up, so initialisers of globals in
// other source files should not count on these names being ready.
const KV_String TOCAttributeName("toc");
const KV_String TOCNameAttributeName("tocname");
const KV_String SectionNameAttributeName("sectionname");
const KV_String SectionTypeNameAttributeName("sectiontypename");
const KV_String SectionNumberAttributeName("sectionnumber");
const KV_String ParaElementName("kvfo_para");
const KV_String BlockgroupElementName("kvfo_blockgroup");

namespace {

// The node type is tested first, so text and other nodes count as false, as does an element
// without the attribute.
bool HasTrueTOCAttribute(const KVXML_Node *node) {
    return node->GetNodeType() == KVXML_NodeType_Element &&
           node->GetBooleanAttributeValue(TOCAttributeName, false);
}

KV_String Normalized(const KV_String &text) {
    return KVXML_NormalizeWhitespace(text, KVXML_WhitespaceMode_CollapseAndTrim);
}

KV_String NameAttribute(const KVXML_Node *node, const KV_String &name) {
    return KV_StringSubs::StripWhiteSpace(Normalized(node->GetAttributeValue(name, KV_String())), Strip_Both);
}

} // namespace

bool KVFO_IsTOCElement(const KVXML_Node *node) {
    return node && node->GetNodeType() == KVXML_NodeType_Element &&
           node->GetLocalName() == BlockgroupElementName && HasTrueTOCAttribute(node);
}

bool KVFO_IsFirstLevelTOCElement(const KVXML_Node_Element *element) {
    if (!element || !HasTrueTOCAttribute(element))
        return false;
    // Looks at every ancestor up to the root, whatever its element name, not just at enclosing
    // blockgroups.
    for (const KVXML_Node *up = element->GetParentNode(); up; up = up->GetParentNode())
        if (HasTrueTOCAttribute(up))
            return false;
    return true;
}

TOCNameInfoType KVFO_GetTOCNameInfo(const KVXML_Node *node) {
    TOCNameInfoType info;
    info.TOCName = NameAttribute(node, TOCNameAttributeName);
    info.SectionName = NameAttribute(node, SectionNameAttributeName);
    info.SectionTypeName = NameAttribute(node, SectionTypeNameAttributeName);
    info.SectionNumber = NameAttribute(node, SectionNumberAttributeName);
    if (info.SectionName.IsEmpty()) {
        // Only direct children are considered, so a paragraph nested in an inner blockgroup does
        // not name this section.
        const KVXML_ReadOnlyNodeSequence paras = node->GetChildNodes(KVXML_NodeType_Element, ParaElementName);
        if (paras.GetNumNodes() > 0) {
            // Only the paragraph's character data counts, not its markup.
            const KVXML_ReadOnlyNodeSequence texts = paras[0]->GetDescendantNodes(KVXML_NodeType_Text, "*");
            // Each piece gets a space in front, so "Using" and "Pictures" from separate text nodes
            // become "Using Pictures"; the normalising below removes the leading space.
            for (int32_t i = 0; i < texts.GetNumNodes(); ++i)
                info.SectionName = info.SectionName + " " + texts[i]->GetStringValue();
            info.SectionName = Normalized(info.SectionName);
        }
    }
    if (info.SectionName.IsEmpty())
        info.SectionName = KV_GetDefaultName() + " Section";
    // Must come after the section name has been settled, since it copies the final value, default
    // included.
    if (info.TOCName.IsEmpty())
        info.TOCName = info.SectionName;
    return info;
}
