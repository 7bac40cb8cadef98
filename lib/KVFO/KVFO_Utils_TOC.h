#pragma once
// Table-of-contents entries of a document: which kvfo_blockgroup elements are entries, which are
// entries at the first level, and the four names an entry carries (taken from its attributes or,
// for the section name, from the text of its first paragraph).

#include "KVXML_Tree.h"
#include "KV_String.h"

struct TOCNameInfoType {
    KV_String TOCName;
    KV_String SectionName;
    KV_String SectionTypeName;
    KV_String SectionNumber;
};

// The markup names these functions read.
extern const KV_String TOCAttributeName;
extern const KV_String TOCNameAttributeName;
extern const KV_String SectionNameAttributeName;
extern const KV_String SectionTypeNameAttributeName;
extern const KV_String SectionNumberAttributeName;
extern const KV_String ParaElementName;
extern const KV_String BlockgroupElementName;

// A kvfo_blockgroup whose toc attribute is true.
bool KVFO_IsTOCElement(const KVXML_Node *node);
// An element whose own toc attribute is true while no ancestor's is.
bool KVFO_IsFirstLevelTOCElement(const KVXML_Node_Element *element);
// The names with white space normalised. A missing section name comes from the first paragraph's
// text, else it is the default name and " Section"; a missing entry name is the section name.
TOCNameInfoType KVFO_GetTOCNameInfo(const KVXML_Node *node);
