/*
 * Implements the node tree: names, queries, attribute access, debug output, the shared tree object
 * and some text functions. KVXML_Tree and KVXML_ReadOnlyNodeSequence are handles to
 * reference-counted data, so copying one is cheap and MakeDistinct separates it from its sharers.
 * Queries go through GetNodeSubset, which collects nodes in document order by axis, kind and name
 * pattern. Attributes and namespaces are ordinary child nodes, told apart by node type. Lookup by
 * id uses a table that is built on first need and has to be dropped when the tree changes.
 */
#include "KVXML_Tree.h"

#include "KV_Assert.h"
#include "KV_Exception.h"
#include "KV_RegularExpression.h"
#include "KV_ToString.h"

#include <w32si_codepage.h>

#include <algorithm>
#include <cstdio>
#include <cstring>

static const char SourceFile[] = "KVXML_Tree.cpp";

// ---------------------------------------------------------------------------------------------
// The formatter attribute

namespace {
// These three functions let the formatter's registry handle the value as untyped memory: this one
// builds a bool in raw storage, CopyBool assigns to one that already exists, and DestructBool has
// nothing to release.
void ConstructBool(void *destination, const void *source) {
    new (destination) bool(*static_cast<const bool *>(source));
}
void DestructBool(void *) {}
void CopyBool(void *destination, const void *source) {
    *static_cast<bool *>(destination) = *static_cast<const bool *>(source);
}
} // namespace

// Holds -1 until the static object below is constructed and registers the type. It is defined
// ahead of that object so that its own initializer cannot overwrite the registered key.
KV_AttributeIndexType KV_TextFormatterAttributeType_KVXML_ExpandNames::AttrKey = -1;
KV_TextFormatterAttributeType_KVXML_ExpandNames::KV_TextFormatterAttributeType_KVXML_ExpandNames(
    KV_AttrRegConstructorType, const bool &defaultValue)
    : Value(defaultValue) {
    AttrKey = KV_RegisterAttributeType(&Value, sizeof(bool), ConstructBool, DestructBool, CopyBool);
}
// Constructing this object performs the registration. The default of false makes DisplayName show
// proxy names unless a formatter is told otherwise.
KV_TextFormatterAttributeType_KVXML_ExpandNames
    KV_TextFormatterAttribute_KVXML_ExpandNames(KV_AttrRegConstructorType{}, false);

// ---------------------------------------------------------------------------------------------
// Sequences

KVXML_ReadOnlyNodeSequence::KVXML_ReadOnlyNodeSequence(int32_t capacity) : Ref(new KVXML_NodeSequenceRef) {
    // A negative capacity counts as zero; converted to the unsigned size that reserve takes, it
    // would become a huge request.
    Ref->Nodes.reserve(capacity > 0 ? capacity : 0);
}
KVXML_ReadOnlyNodeSequence::KVXML_ReadOnlyNodeSequence(const KVXML_ReadOnlyNodeSequence &other)
    : Ref(other.Ref) {
    ++Ref->ReferenceCount;
}
KVXML_ReadOnlyNodeSequence &KVXML_ReadOnlyNodeSequence::operator=(const KVXML_ReadOnlyNodeSequence &other) {
    // Counting the other side up first keeps self-assignment from reaching zero and deleting the
    // list that is about to be used.
    ++other.Ref->ReferenceCount;
    if (--Ref->ReferenceCount == 0)
        delete Ref;
    Ref = other.Ref;
    return *this;
}
KVXML_ReadOnlyNodeSequence::~KVXML_ReadOnlyNodeSequence() {
    if (--Ref->ReferenceCount == 0)
        delete Ref;
}
const KVXML_Node *KVXML_ReadOnlyNodeSequence::operator[](int32_t index) const {
    KV_AssertText(index >= 0 && index < GetNumNodes(), "Index >= 0 and Index < N", SourceFile);
    // Where the assertion lets the program go on, an index out of range answers null.
    if (index < 0 || index >= GetNumNodes())
        return nullptr;
    return Ref->Nodes[index];
}
void KVXML_ReadOnlyNodeSequence::Add(const KVXML_Node *node) {
    // Must come before the change: the list may be shared with other sequences, and Ref may point
    // to a new copy afterwards.
    InsureDistinct();
    Ref->Nodes.push_back(node);
}
void KVXML_ReadOnlyNodeSequence::Reverse() {
    InsureDistinct();
    std::reverse(Ref->Nodes.begin(), Ref->Nodes.end());
}
// To be called only while the list is shared. It copies the pointers, not the nodes, so both
// sequences still refer to the same nodes and depend on the tree that owns them.
void KVXML_ReadOnlyNodeSequence::MakeDistinct() {
    KV_AssertText(Ref->ReferenceCount > 1, "Ref->ReferenceCount > 1", SourceFile);
    if (Ref->ReferenceCount <= 1)
        return;
    KVXML_NodeSequenceRef *copy = new KVXML_NodeSequenceRef;
    copy->Nodes = Ref->Nodes;
    // Cannot reach zero, since the count was above one, so the old list stays with its other
    // holders.
    --Ref->ReferenceCount;
    Ref = copy;
    KV_AssertText(Ref->ReferenceCount == 1, "Ref->ReferenceCount == 1", SourceFile);
}

// ---------------------------------------------------------------------------------------------
// Names

namespace {
// Puts a text on one output line by turning each tab, line feed and carriage return into one
// space. The length stays the same: a carriage return with a line feed becomes two spaces.
KV_String FormatForDebugOutput(const KV_String &text) {
    KV_String result = text;
    for (int32_t i = 0; i < result.GetLength(); ++i)
        if (result[i] == '\t' || result[i] == '\n' || result[i] == '\r')
            result[i] = ' ';
    return result;
}

KV_String DisplayName(const KVXML_Node &node, KV_TextStreamFormatter &f) {
    return f.Get<KV_TextFormatterAttributeType_KVXML_ExpandNames>() ? node.GetExpandedName()
                                                                    : node.GetExpandedProxyName();
}
} // namespace

KV_String KVXML_Node::GetLocalName() const {
    const KV_String name = GetExpandedName();
    // The last colon is the divider because a namespace URI may contain colons itself: urn:a:item
    // has the local name item and the namespace urn:a. A name without a colon is wholly local.
    const int32_t colon = name.FindIndexOfLastOccurrence(':');
    return colon < 0 ? name : name.Remainder(colon + 1);
}

KV_String KVXML_Node::GetNamespaceURI() const {
    const KV_String name = GetExpandedName();
    const int32_t colon = name.FindIndexOfLastOccurrence(':');
    return colon < 0 ? KV_String() : name.Left(colon);
}

// Looks for a declaration of the URI among the children of this node, then of each ancestor, so
// the nearest one wins. If none is found the URI itself is the answer, and joining that with the
// local name gives the expanded name again.
KV_String KVXML_Node::FindNamespaceProxy(const KV_String &uri) const {
    if (uri.IsEmpty())
        return KV_String();
    for (const KVXML_Node *n = this; n; n = n->GetParentNode())
        for (const KVXML_Node *c = n->GetFirstChildNode(); c; c = c->GetNextSiblingNode())
            if (c->GetNodeType() == KVXML_NodeType_Namespace &&
                static_cast<const KVXML_Node_Namespace *>(c)->URI == uri)
                return static_cast<const KVXML_Node_Namespace *>(c)->Prefix;
    return uri;
}

// With the proxy p, the expanded name urn:a:item becomes p:item. An empty proxy leaves the
// expanded name as it is.
KV_String KVXML_Node::GetExpandedProxyName() const {
    const KV_String proxy = GetNamespaceProxy();
    if (proxy.IsEmpty())
        return GetExpandedName();
    return proxy + ":" + GetLocalName();
}

// ---------------------------------------------------------------------------------------------
// Queries

namespace {

// Gathers the nodes that pass a kind mask and a name pattern. It does no sorting, so the order of
// the calls made on it is the order of Result.
class SubsetCollector {
public:
    // The pattern "*" is by far the simplest case, so no expression is built for it and Test skips
    // the name match.
    SubsetCollector(uint32_t kinds, const KV_String &pattern) : Kinds(kinds), MatchAll(pattern == "*") {
        if (!MatchAll)
            Expression = KV_MakeSimpleRegularExpression(pattern, 0);
    }
    void Test(const KVXML_Node *node) {
        // Node types are single bits, so one mask can ask for several kinds at once. This cheap
        // test goes before the name match.
        if (!(node->GetNodeType() & Kinds))
            return;
        if (!MatchAll && !Expression.Match(node->GetExpandedName(), 0, -1))
            return;
        Result.Add(node);
    }
    void TestWithDescendants(const KVXML_Node *node, bool descendants) {
        Test(node);
        if (descendants)
            Descendants(node);
    }
    // Visits the subtree below the node in document order, without the node itself. The recursion
    // goes as deep as the tree.
    void Descendants(const KVXML_Node *node) {
        for (const KVXML_Node *c = node->GetFirstChildNode(); c; c = c->GetNextSiblingNode())
            TestWithDescendants(c, true);
    }
    KVXML_ReadOnlyNodeSequence Result;

private:
    uint32_t Kinds;
    bool MatchAll;
    KV_RegularExpression Expression;
};

} // namespace

// The steps run in document order: outer ancestors with what precedes the path, the parent,
// earlier siblings, the node, what is below it, later siblings, and finally what follows the
// ancestors. Reordering them would change the order of results that callers see. Attributes and
// namespaces are children too, so the kind mask must leave them out when they are not wanted.
KVXML_ReadOnlyNodeSequence KVXML_Node::GetNodeSubset(uint32_t axes, uint32_t kinds,
                                                     const KV_String &pattern) const {
    SubsetCollector c(kinds, pattern);
    const KVXML_Node *parent = GetParentNode();
    std::vector<const KVXML_Node *> ancestors; // root first, down to the parent
    for (const KVXML_Node *a = parent; a; a = a->GetParentNode())
        ancestors.push_back(a);
    std::reverse(ancestors.begin(), ancestors.end());
    if (ancestors.size() >= 2 && (axes & (KVXML_Axis_OtherAncestors | KVXML_Axis_OtherPreceeding))) {
        // Ends one short of the parent, which has its own axis, as its earlier children have. If
        // the root holds a, a holds b and c, and c holds this node, the loop handles the root and
        // a, and reaches b as a child of a that precedes c.
        for (size_t i = 0; i + 1 < ancestors.size(); ++i) {
            if (axes & KVXML_Axis_OtherAncestors)
                c.Test(ancestors[i]);
            if (axes & KVXML_Axis_OtherPreceeding)
                for (const KVXML_Node *k = ancestors[i]->GetFirstChildNode(); k && k != ancestors[i + 1];
                     k = k->GetNextSiblingNode())
                    c.TestWithDescendants(k, true);
        }
    }
    if (parent && (axes & KVXML_Axis_Parent))
        c.Test(parent);
    if (parent && (axes & (KVXML_Axis_PreceedingSiblings | KVXML_Axis_PreceedingSiblingDescendants)))
        for (const KVXML_Node *s = parent->GetFirstChildNode(); s && s != this; s = s->GetNextSiblingNode()) {
            if (axes & KVXML_Axis_PreceedingSiblings)
                c.Test(s);
            // Descendants leaves out the sibling itself, so the two sibling axes can be asked for
            // separately without overlap.
            if (axes & KVXML_Axis_PreceedingSiblingDescendants)
                c.Descendants(s);
        }
    if (axes & KVXML_Axis_Self)
        c.Test(this);
    if (axes & (KVXML_Axis_Children | KVXML_Axis_OtherDescendants))
        for (const KVXML_Node *k = GetFirstChildNode(); k; k = k->GetNextSiblingNode()) {
            if (axes & KVXML_Axis_Children)
                c.Test(k);
            if (axes & KVXML_Axis_OtherDescendants)
                c.Descendants(k);
        }
    if (axes & (KVXML_Axis_FollowingSiblings | KVXML_Axis_FollowingSiblingDescendants))
        for (const KVXML_Node *s = GetNextSiblingNode(); s; s = s->GetNextSiblingNode()) {
            if (axes & KVXML_Axis_FollowingSiblings)
                c.Test(s);
            if (axes & KVXML_Axis_FollowingSiblingDescendants)
                c.Descendants(s);
        }
    // Climbs from the parent, so nodes following a nearer ancestor are added before those
    // following a farther one, which is their document order.
    if (axes & KVXML_Axis_OtherFollowing)
        for (const KVXML_Node *a = parent; a; a = a->GetParentNode())
            for (const KVXML_Node *s = a->GetNextSiblingNode(); s; s = s->GetNextSiblingNode())
                c.TestWithDescendants(s, true);
    return c.Result;
}

KVXML_NodeSequence KVXML_Node::GetNodeSubset(uint32_t axes, uint32_t kinds, const KV_String &pattern) {
    // The cast selects the const overload; without it this function would call itself without end.
    return KVXML_NodeSequence(static_cast<const KVXML_Node *>(this)->GetNodeSubset(axes, kinds, pattern));
}
KVXML_NodeSequence KVXML_Node::GetChildNodes(uint32_t kinds, const KV_String &pattern) {
    return GetNodeSubset(KVXML_Axis_Children, kinds, pattern);
}
KVXML_ReadOnlyNodeSequence KVXML_Node::GetChildNodes(uint32_t kinds, const KV_String &pattern) const {
    return GetNodeSubset(KVXML_Axis_Children, kinds, pattern);
}
// Both axes together cover the levels below this node, which is itself not included.
KVXML_NodeSequence KVXML_Node::GetDescendantNodes(uint32_t kinds, const KV_String &pattern) {
    return GetNodeSubset(KVXML_Axis_Children | KVXML_Axis_OtherDescendants, kinds, pattern);
}
KVXML_ReadOnlyNodeSequence KVXML_Node::GetDescendantNodes(uint32_t kinds, const KV_String &pattern) const {
    return GetNodeSubset(KVXML_Axis_Children | KVXML_Axis_OtherDescendants, kinds, pattern);
}
// The result starts at the root and ends with the parent, so the nearest ancestor is the last
// entry.
KVXML_NodeSequence KVXML_Node::GetAncestorNodes(uint32_t kinds, const KV_String &pattern) {
    return GetNodeSubset(KVXML_Axis_OtherAncestors | KVXML_Axis_Parent, kinds, pattern);
}
KVXML_ReadOnlyNodeSequence KVXML_Node::GetAncestorNodes(uint32_t kinds, const KV_String &pattern) const {
    return GetNodeSubset(KVXML_Axis_OtherAncestors | KVXML_Axis_Parent, kinds, pattern);
}
KVXML_ReadOnlyNodeSequence KVXML_Node::GetAttributeNodes() const {
    KVXML_ReadOnlyNodeSequence result;
    for (const KVXML_Node *c = GetFirstChildNode(); c; c = c->GetNextSiblingNode())
        if (c->GetNodeType() == KVXML_NodeType_Attribute)
            result.Add(c);
    return result;
}
KVXML_ReadOnlyNodeSequence KVXML_Node::GetNamespaceNodes() const {
    KVXML_ReadOnlyNodeSequence result;
    for (const KVXML_Node *c = GetFirstChildNode(); c; c = c->GetNextSiblingNode())
        if (c->GetNodeType() == KVXML_NodeType_Namespace)
            result.Add(c);
    return result;
}
// Looks at direct children only and answers the first with exactly this expanded name, or null.
const KVXML_Node *KVXML_Node::GetChildElement(const KV_String &name) const {
    for (const KVXML_Node *c = GetFirstChildNode(); c; c = c->GetNextSiblingNode())
        if (c->GetNodeType() == KVXML_NodeType_Element &&
            static_cast<const KVXML_Node_Element *>(c)->ExpandedName == name)
            return c;
    return nullptr;
}
KVXML_Node *KVXML_Node::GetChildElement(const KV_String &name) {
    // Casting const away is sound because this overload runs only on a node that is itself open to
    // change.
    return const_cast<KVXML_Node *>(static_cast<const KVXML_Node *>(this)->GetChildElement(name));
}

// Joins the texts directly under this node and skips those inside child elements. For an element
// holding x, a child element with y, and then z, the result is xz, where GetStringValue of the
// element gives xyz.
KV_String KVXML_Node::GetContainedTextValue() const {
    KV_String result;
    for (const KVXML_Node *c = GetFirstChildNode(); c; c = c->GetNextSiblingNode())
        if (c->GetNodeType() == KVXML_NodeType_Text)
            result += static_cast<const KVXML_Node_Text *>(c)->Text;
    return result;
}

// The default stands in only for a missing attribute; one that is present but empty answers its
// empty value.
KV_String KVXML_Node::GetAttributeValue(const KV_String &name, const KV_String &defaultValue) const {
    for (const KVXML_Node *c = GetFirstChildNode(); c; c = c->GetNextSiblingNode())
        if (c->GetNodeType() == KVXML_NodeType_Attribute &&
            static_cast<const KVXML_Node_Attribute *>(c)->ExpandedName == name)
            return static_cast<const KVXML_Node_Attribute *>(c)->Value;
    return defaultValue;
}

// Overwrites the first attribute of that name in place, so its position is kept.
void KVXML_Node::SetAttributeValue(const KV_String &name, const KV_String &value) {
    for (KVXML_Node *c = GetFirstChildNode(); c; c = c->GetNextSiblingNode())
        if (c->GetNodeType() == KVXML_NodeType_Attribute &&
            static_cast<KVXML_Node_Attribute *>(c)->ExpandedName == name) {
            static_cast<KVXML_Node_Attribute *>(c)->Value = value;
            return;
        }
    // A new attribute goes in front of the other children because KVXML_XMLTreeUtil_Write expects
    // attributes before content.
    AddAsFirstChild(new KVXML_Node_Attribute(name, value));
}

// Decides by the first character alone: "no" and "0" are false, "Yes" and "1" are true, and "on"
// gives the default because o is in neither group. Missing and empty attributes give the default
// as well.
bool KVXML_Node::GetBooleanAttributeValue(const KV_String &name, bool defaultValue) const {
    const KV_String v = GetAttributeValue(name, KV_String());
    if (v.IsEmpty())
        return defaultValue;
    switch (v[0]) {
    case '0':
    case 'F':
    case 'N':
    case 'f':
    case 'n':
        return false;
    case '1':
    case 'T':
    case 'Y':
    case 't':
    case 'y':
        return true;
    default:
        return defaultValue;
    }
}

int32_t KVXML_Node::GetIntegerAttributeValue(const KV_String &name, int32_t defaultValue) const {
    const KV_String v = GetAttributeValue(name, KV_String());
    if (v.IsEmpty())
        return defaultValue;
    // A value that StringToInt32 rejects with a KV_Exception counts as absent, so a caller cannot
    // tell it from a missing attribute.
    try {
        return KV_StringSubs::StringToInt32(v, 10);
    } catch (const KV_Exception &) {
        return defaultValue;
    }
}

double KVXML_Node::GetFloatAttributeValue(const KV_String &name, double defaultValue) const {
    const KV_String v = GetAttributeValue(name, KV_String());
    if (v.IsEmpty())
        return defaultValue;
    try {
        return KV_StringSubs::StringToDouble(v);
    } catch (const KV_Exception &) {
        return defaultValue;
    }
}

// Writes one line per node for debugging, each level four spaces further in than its parent. With
// recursive false, only the node's own line is written.
void KVXML_Node::Write(KV_TextStreamFormatter &f, const KV_String &indent, bool recursive) const {
    f << indent;
    WriteSelf(f);
    f << nl;
    if (recursive)
        for (const KVXML_Node *c = GetFirstChildNode(); c; c = c->GetNextSiblingNode())
            c->Write(f, indent + "    ", true);
}

// ---------------------------------------------------------------------------------------------
// Node kinds

KV_String KVXML_Node_Element::GetStringValue() const {
    // Joins the texts at every depth below the element, in document order.
    KV_String result;
    for (const KVXML_Node *c = GetFirstChildNode(); c;) {
        if (c->GetNodeType() == KVXML_NodeType_Text)
            result += static_cast<const KVXML_Node_Text *>(c)->Text;
        // Pre-order walk of the subtree without recursion.
        if (c->GetFirstChildNode()) {
            c = c->GetFirstChildNode();
            continue;
        }
        // Climbs until a node has a next sibling. Stopping at this keeps the walk from running on
        // into the element's own siblings. With x, a child element holding y, and then z: after y
        // it climbs to the child element, moves on to z, and from z climbs to this and ends.
        while (c && c != this && !c->GetNextSiblingNode())
            c = c->GetParentNode();
        if (!c || c == this)
            break;
        c = c->GetNextSiblingNode();
    }
    return result;
}
void KVXML_Node_Element::WriteSelf(KV_TextStreamFormatter &f) const {
    f << "<" << DisplayName(*this, f) << ">";
}
void KVXML_Node_Text::WriteSelf(KV_TextStreamFormatter &f) const {
    f << "'" << FormatForDebugOutput(Text) << "'";
}
void KVXML_Node_ProcessingInstruction::WriteSelf(KV_TextStreamFormatter &f) const {
    // A debug form padded with spaces and with line ends flattened, so it is not the text that
    // KVXML_XMLTreeUtil_Write produces.
    f << "<? " << Target << " " << FormatForDebugOutput(Data) << " ?>";
}
void KVXML_Node_Comment::WriteSelf(KV_TextStreamFormatter &f) const {
    f << "<!-- " << FormatForDebugOutput(Text) << " -->";
}
void KVXML_Node_Attribute::WriteSelf(KV_TextStreamFormatter &f) const {
    f << DisplayName(*this, f) << " = '" << Value << "'";
}
void KVXML_Node_Namespace::WriteSelf(KV_TextStreamFormatter &f) const {
    f << "Namespace " << Prefix << " = '" << URI << "'";
}

// A null document element is allowed and gives an empty root.
KVXML_Node_Root::KVXML_Node_Root(KVXML_Node *documentElement) : KVXML_Node(KVXML_NodeType_Root) {
    if (documentElement)
        AddAsLastChild(documentElement);
}
// The text of the document is that of its document element; comments and processing instructions
// beside it add nothing, and without a document element the result is empty.
KV_String KVXML_Node_Root::GetStringValue() const {
    const KVXML_Node *e = GetDocumentElementNode();
    return e ? e->GetStringValue() : KV_String();
}
void KVXML_Node_Root::WriteSelf(KV_TextStreamFormatter &f) const {
    f << "Root Node";
}
const KVXML_Node *KVXML_Node_Root::GetDocumentElementNode() const {
    if (DocumentElement)
        return DocumentElement;
    // Asking for elements only lets comments and processing instructions stand beside the document
    // element. None or several elements trip the assertion and answer null, and that outcome is
    // not kept, so the next call looks again.
    const KVXML_ReadOnlyNodeSequence ns = GetChildNodes(KVXML_NodeType_Element, "*");
    KV_AssertText(ns.GetNumNodes() == 1, "NS.GetNumNodes() == 1", SourceFile);
    if (ns.GetNumNodes() != 1)
        return nullptr;
    DocumentElement = ns[0];
    return DocumentElement;
}

// ---------------------------------------------------------------------------------------------
// Trees

KVXML_TreeReference::~KVXML_TreeReference() {
    // The tree owns its nodes through the root, while the id table holds only pointers to them.
    delete RootNode;
    delete ElementIdTable;
}

KVXML_Tree::KVXML_Tree() : Ref(new KVXML_TreeReference(new KVXML_Node_Root)) {}
// Takes over the given root, which is deleted with the last tree sharing it. A null root is
// replaced by an empty one, so the tree still has a root to work on.
KVXML_Tree::KVXML_Tree(KVXML_Node_Root *root)
    : Ref(new KVXML_TreeReference(root ? root : new KVXML_Node_Root)) {}
// Shares the nodes, the DTD and the id table; nothing is cloned until MakeDistinct.
KVXML_Tree::KVXML_Tree(const KVXML_Tree &other) : Ref(other.Ref) {
    ++Ref->ReferenceCount;
}
KVXML_Tree &KVXML_Tree::operator=(const KVXML_Tree &other) {
    // Counted up before Release so that assigning a tree to itself cannot delete its data.
    ++other.Ref->ReferenceCount;
    Release();
    Ref = other.Ref;
    return *this;
}
KVXML_Tree::~KVXML_Tree() {
    Release();
}
// Leaves Ref pointing at data that may be gone, so a caller has to set Ref again at once unless
// the tree is being destroyed.
void KVXML_Tree::Release() {
    if (--Ref->ReferenceCount == 0)
        delete Ref;
}
void KVXML_Tree::Clear() {
    // Gives up only this tree's share; others that hold the same data keep their nodes.
    Release();
    Ref = new KVXML_TreeReference(new KVXML_Node_Root);
}
void KVXML_Tree::SetDTD(const KVXML_DocumentTypeDefinition &dtd) {
    NoteStateChange();
    Ref->DTD = dtd;
}

// Clones the content into a reference of its own. Node pointers taken earlier still lead into the
// old data, so code that edits has to fetch its nodes after this step. The id table is not carried
// over, because its entries point to the old nodes.
void KVXML_Tree::MakeDistinct() {
    KV_AssertText(Ref->ReferenceCount > 1, "Ref->ReferenceCount > 1", SourceFile);
    if (Ref->ReferenceCount <= 1)
        return;
    KVXML_TreeReference *copy = new KVXML_TreeReference(new KVXML_Node_Root);
    // Only the children are cloned, under a fresh root, so the document element remembered by the
    // old root does not come along.
    for (const KV_HierarchyElement *c = Ref->RootNode->GetFirstChild(); c; c = c->GetNextSibling())
        copy->RootNode->AddAsLastChild(c->Clone());
    copy->DTD = Ref->DTD;
    Release();
    Ref = copy;
    KV_AssertText(Ref->ReferenceCount == 1, "Ref->ReferenceCount == 1", SourceFile);
}

void KVXML_Tree::ClearCachedData() {
    delete Ref->ElementIdTable;
    // Null is the sign for GetElementById to build the table again. This is needed after changes
    // to elements or id values, since the old entries could be wrong or point to deleted nodes.
    Ref->ElementIdTable = nullptr;
}

// Separates the data before handing out a root that can be changed, so edits made through it do
// not show in trees that shared it.
KVXML_Node_Root *KVXML_Tree::AccessRootNode_Begin() {
    InsureDistinct();
    return Ref->RootNode;
}

// Appends as the last child, like the other Add functions for single kinds, so nodes have to be
// added in document order. The id is stored in the node, but the id table is filled from attribute
// values and not from it.
KVXML_Node *KVXML_Tree::AddElementNode(KVXML_Node *parent, const KV_String &expandedName,
                                       const KV_String &id) {
    NoteStateChange();
    KVXML_Node *n = new KVXML_Node_Element(expandedName, id);
    parent->AddAsLastChild(n);
    return n;
}
KVXML_Node *KVXML_Tree::AddTextNode(KVXML_Node *parent, const KV_String &text) {
    NoteStateChange();
    KVXML_Node *n = new KVXML_Node_Text(text);
    parent->AddAsLastChild(n);
    return n;
}
KVXML_Node *KVXML_Tree::AddAttributeNode(KVXML_Node *parent, const KV_String &expandedName,
                                         const KV_String &value) {
    NoteStateChange();
    KVXML_Node *n = new KVXML_Node_Attribute(expandedName, value);
    // Goes behind the existing children, so attributes must be added before the element's content
    // to be written properly.
    parent->AddAsLastChild(n);
    return n;
}
KVXML_Node *KVXML_Tree::AddNamespaceNode(KVXML_Node *parent, const KV_String &prefix, const KV_String &uri) {
    NoteStateChange();
    KVXML_Node *n = new KVXML_Node_Namespace(prefix, uri);
    parent->AddAsLastChild(n);
    return n;
}
KVXML_Node *KVXML_Tree::AddProcessingInstructionNode(KVXML_Node *parent, const KV_String &target,
                                                     const KV_String &data) {
    NoteStateChange();
    KVXML_Node *n = new KVXML_Node_ProcessingInstruction(target, data);
    parent->AddAsLastChild(n);
    return n;
}
KVXML_Node *KVXML_Tree::AddCommentNode(KVXML_Node *parent, const KV_String &text) {
    NoteStateChange();
    KVXML_Node *n = new KVXML_Node_Comment(text);
    parent->AddAsLastChild(n);
    return n;
}
void KVXML_Tree::AddNode(KVXML_Node *parent, KVXML_Node *node) {
    parent->AddAsLastChild(node);
}

// Maps id values to elements. Which attribute holds the id depends on the DTD: if it validates,
// the attribute declared with type ID for that element name, otherwise the one named id. If item
// declares key as its ID, an item whose key is k7 is found under k7, and its id attribute is
// ignored.
void KVXML_Tree::InitializeElementIdTable() const {
    KV_AssertText(Ref->ElementIdTable == nullptr, "Ref->ElementIdTable == nullptr", SourceFile);
    const bool validating = Ref->DTD.IsValidatingDTD();
    std::unordered_map<KV_String, KV_String, KVXML_StringHash> idNames;
    if (validating)
        for (const KVXML_DTDElementDeclaration *d : Ref->DTD.GetElementDeclarations())
            for (const auto &a : d->GetAttributeDeclarations())
                if (a.GetAttType() == KVXML_DTDAttributeDeclaration::AttType_ID) {
                    // Only the first ID attribute of an element counts, and emplace keeps the
                    // first entry if an element name comes up twice.
                    idNames.emplace(d->GetName(), a.GetName());
                    break;
                }
    const KVXML_ReadOnlyNodeSequence elements =
        Ref->RootNode->GetNodeSubset(KVXML_NodeTypeMask_All, KVXML_NodeType_Element, "*");
    auto *table = new std::unordered_map<KV_String, const KVXML_Node *, KVXML_StringHash>;
    for (int32_t i = 0; i < elements.GetNumNodes(); ++i) {
        const KVXML_Node *e = elements[i];
        KV_String idName = "id";
        if (validating) {
            auto found = idNames.find(e->GetExpandedName());
            idName = found == idNames.end() ? KV_String() : found->second;
        }
        // Under a validating DTD, an element whose name declares no ID attribute cannot be found
        // by id.
        if (idName.IsEmpty())
            continue;
        const KV_String value = e->GetAttributeValue(idName, KV_String());
        // If two elements carry the same value, the later one in the sequence replaces the
        // earlier.
        if (!value.IsEmpty())
            (*table)[value] = e;
    }
    Ref->ElementIdTable = table;
}

// Builds the table on the first call and keeps it in Ref, so trees that share the data share the
// table too. An unknown id answers null.
const KVXML_Node *KVXML_Tree::GetElementById(const KV_String &id) const {
    if (!Ref->ElementIdTable)
        InitializeElementIdTable();
    auto found = Ref->ElementIdTable->find(id);
    return found == Ref->ElementIdTable->end() ? nullptr : found->second;
}

// Makes the element with this id the only child of the root. Unlike
// KVXML_XMLTreeUtil_PruneSiblingsConcreteNodesToRoot, it changes this tree and keeps nothing of
// the ancestors, neither attributes nor namespace declarations.
void KVXML_Tree::PruneToElement(const KV_String &id) {
    NoteStateChange();
    KVXML_Node *element = const_cast<KVXML_Node *>(GetElementById(id));
    KV_AssertText(element, "Element", SourceFile);
    // The lookup may just have built the table, and its entries point to nodes that are deleted
    // below.
    ClearCachedData();
    if (!element)
        return;
    // Detached first, since DeleteAllChildren would otherwise delete the element along with the
    // rest.
    element->GetParent()->RemoveChild(element);
    Ref->RootNode->DeleteAllChildren();
    Ref->RootNode->AddAsFirstChild(element);
}

KV_TextStreamFormatter &operator<<(KV_TextStreamFormatter &f, const KVXML_Node &node) {
    node.Write(f, KV_String(), true);
    return f;
}
KV_TextStreamFormatter &operator<<(KV_TextStreamFormatter &f, const KVXML_Tree &tree) {
    return f << *tree.GetRootNode();
}
KV_TextStreamFormatter &operator<<(KV_TextStreamFormatter &f, const KVXML_ReadOnlyNodeSequence &sequence) {
    f << "Sequence of " << sequence.GetNumNodes() << " XML Nodes" << nl;
    for (int32_t i = 0; i < sequence.GetNumNodes(); ++i) {
        f << "    ";
        // Only the node's own line is written, not its subtree, so the listing has one line for
        // each entry.
        sequence[i]->WriteSelf(f);
        f << nl;
    }
    return f;
}

// ---------------------------------------------------------------------------------------------
// Text functions

KV_String KVXML_EncodeSpecialCharacters(const KV_String &text, uint32_t flags) {
    // Replaces the characters selected by flags with decimal references and copies the runs
    // between them whole. With the flag for less-than, the text a, less-than, b has its middle
    // character turned into the reference for 60, and a and b are copied unchanged.
    const char *p = text.GetCharPtr();
    const int32_t n = text.GetLength();
    KV_String result(n * 2 > 0 ? n * 2 : 0);
    int32_t runStart = 0;
    for (int32_t i = 0; i < n; ++i) {
        const unsigned char c = static_cast<unsigned char>(p[i]);
        uint32_t flag = 0;
        switch (c) {
        case '<':
            flag = KVXML_Encode_LessThan;
            break;
        case '>':
            flag = KVXML_Encode_GreaterThan;
            break;
        case '&':
            flag = KVXML_Encode_Ampersand;
            break;
        case '\'':
            flag = KVXML_Encode_Apostrophe;
            break;
        case '"':
            flag = KVXML_Encode_Quote;
            break;
        case '[':
            flag = KVXML_Encode_OpenBracket;
            break;
        case ']':
            flag = KVXML_Encode_CloseBracket;
            break;
        case '-':
            flag = KVXML_Encode_Dash;
            break;
        case '\t':
        case '\n':
        case '\r':
            flag = KVXML_Encode_LineControls;
            break;
        default:
            if (c < 32 || c == 127)
                flag = KVXML_Encode_OtherControls;
            else if (c >= 128)
                flag = KVXML_Encode_HighCharacters;
        }
        // A character that is in no group, or whose group was not asked for, stays in the current
        // run and is copied later.
        if (!(flag & flags))
            continue;
        result.Append(p + runStart, i - runStart);
        char ref[12];
        // The text is in code page 1252 but a reference names a Unicode character, so the byte has
        // to be converted: 0x80, the euro sign, becomes 8364. The highest code that page 1252 maps
        // to has four digits, so twelve bytes are enough.
        const int32_t len = std::snprintf(ref, sizeof ref, "&#%u;", unsigned(W32SI_Cp1252ToUnicode(c)));
        result.Append(ref, len);
        runStart = i + 1;
    }
    // An encoded character sets runStart to at least 1, so zero means nothing was replaced and the
    // text can be returned as it came.
    if (runStart == 0)
        return text;
    result.Append(p + runStart, n - runStart);
    return result;
}

// Finds the single byte for the number in a character reference, the reverse of what
// KVXML_EncodeSpecialCharacters writes: 8364 comes back as 0x80. It answers false, leaving the
// byte untouched, when code page 1252 has no such character.
bool KVXML_CharacterReferenceByte(uint32_t value, char *byte) {
    // Numbers below 0xA0 are taken as the byte itself, so 150 gives byte 150, which is a dash in
    // code page 1252, although Unicode has a control character there.
    if (value < 0xA0) {
        *byte = static_cast<char>(value);
        return true;
    }
    const int mapped = W32SI_UnicodeToCp1252(value);
    if (mapped < 0)
        return false;
    *byte = static_cast<char>(mapped);
    return true;
}

// XML forbids two dashes in a row inside a comment, so a dash that follows a dash is replaced by
// its reference. Three dashes become a dash, the reference and a dash: the reference ends in a
// semicolon, so the third no longer follows a dash.
KV_String KVXML_EncodeCommentText(const KV_String &text) {
    KV_String s = text;
    for (int32_t i = 1; i < s.GetLength(); ++i)
        if (s[i] == '-' && s[i - 1] == '-')
            s.Replace(i, 1, "&#45;", 5);
    // Runs after the dashes are replaced, so the flags must not select the ampersand, or the
    // references just inserted would be encoded again.
    return KVXML_EncodeSpecialCharacters(s, 0x600);
}

// Handles the space character only; tabs and line ends stay. The entity nbsp is known to HTML but
// not predefined in XML, so an XML document using the result has to declare it.
KV_String KVXML_MakeSpacesNonbreaking(const KV_String &text) {
    KV_String result;
    for (int32_t i = 0; i < text.GetLength(); ++i) {
        if (text[i] == ' ')
            result += "&nbsp;";
        else
            result += text[i];
    }
    return result;
}

// Reduces runs of white space between words to one space. The modes differ at the ends: Collapse
// keeps a space where the text began or ended with white space, while the mode that is neither
// Preserve nor Collapse drops it. Two spaces, a, a line feed, b and a space become space, a,
// space, b, space under Collapse, and a, space, b otherwise.
KV_String KVXML_NormalizeWhitespace(const KV_String &text, KVXML_WhitespaceModeType mode) {
    if (mode == KVXML_WhitespaceMode_Preserve)
        return text;
    auto white = [](char c) { return c == ' ' || c == '\t' || c == '\n' || c == '\r'; };
    const int32_t n = text.GetLength();
    KV_String result;
    int32_t i = 0;
    while (i < n && white(text[i]))
        ++i;
    if (mode == KVXML_WhitespaceMode_Collapse && i > 0)
        result += ' ';
    while (i < n) {
        if (white(text[i])) {
            int32_t j = i;
            while (j < n && white(text[j]))
                ++j;
            // A run that reaches the end of the text is not written here; the check after the loop
            // decides about it by mode.
            if (j < n)
                result += ' ';
            i = j;
        } else
            result += text[i++];
    }
    if (mode == KVXML_WhitespaceMode_Collapse && n > 0 && white(text[n - 1]))
        result += ' ';
    return result;
}
