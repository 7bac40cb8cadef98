/*
 * Queries, sharing and lookup rest on three mechanisms. A node gives its type bit to the
 * KVXML_Node constructor, and queries take that bit in a kinds mask beside a mask of axes. Results
 * are lists of plain node pointers, so they are usable only while the tree that holds the nodes
 * lives. KVXML_Tree handles share one counted KVXML_TreeReference; a change must first separate
 * the handle and then drop the cached data, which is the order NoteStateChange keeps. Node fields
 * are public, so direct edits belong between AccessRootNode_Begin and AccessRootNode_End.
 */
#pragma once
// The in-memory form of an XML document: polymorphic nodes (root, element, text, processing
// instruction, comment, attribute, namespace) in an owned hierarchy, node queries along axes,
// read-only node sequences, the shared copy-on-write tree that owns the nodes with the document's
// DTD, and the text functions every writer of XML or HTML text uses to escape characters.

#include "KVXML_DocumentTypeDefinition.h"
#include "KV_Hierarchy.h"
#include "KV_String.h"
#include "KV_TextStreamFormatter.h"

#include <cstdint>
#include <unordered_map>
#include <vector>

// Node types are single bits so that a kinds argument can join several: element or text is 0x1 |
// 0x2 = 0x3.
constexpr uint32_t KVXML_NodeType_Element = 0x1;
constexpr uint32_t KVXML_NodeType_Text = 0x2;
constexpr uint32_t KVXML_NodeType_ProcessingInstruction = 0x4;
constexpr uint32_t KVXML_NodeType_Comment = 0x8;
constexpr uint32_t KVXML_NodeType_Attribute = 0x1000;
constexpr uint32_t KVXML_NodeType_Namespace = 0x2000;
constexpr uint32_t KVXML_NodeType_Root = 0x1000000;
// Covers the low twelve bits, which hold element, text, processing instruction and comment.
// Attribute (0x1000), namespace (0x2000) and root (0x1000000) lie above them and are left out, so
// a new content type needs a bit below 0x1000.
constexpr uint32_t KVXML_NodeTypeMask_Content = 0xfff;
constexpr uint32_t KVXML_NodeTypeMask_All = 0x7fffffff;

// Axes are single bits too and are joined in the axes argument: 0x2 | 0x4 = 0x6 asks for the
// children and the OtherDescendants axis in one query.
constexpr uint32_t KVXML_Axis_Self = 0x1;
constexpr uint32_t KVXML_Axis_Children = 0x2;
constexpr uint32_t KVXML_Axis_OtherDescendants = 0x4;
constexpr uint32_t KVXML_Axis_PreceedingSiblings = 0x8;
constexpr uint32_t KVXML_Axis_PreceedingSiblingDescendants = 0x10;
constexpr uint32_t KVXML_Axis_FollowingSiblings = 0x20;
constexpr uint32_t KVXML_Axis_FollowingSiblingDescendants = 0x40;
constexpr uint32_t KVXML_Axis_Parent = 0x80;
constexpr uint32_t KVXML_Axis_OtherAncestors = 0x100;
constexpr uint32_t KVXML_Axis_OtherPreceeding = 0x200;
constexpr uint32_t KVXML_Axis_OtherFollowing = 0x400;

class KVXML_Node;

// The block that several sequence handles can point to. The count starts at 1 for the handle that
// creates it.
struct KVXML_NodeSequenceRef {
    std::vector<const KVXML_Node *> Nodes;
    int32_t ReferenceCount = 1;
};

// A shared, read-only list of nodes (not owned) that the queries answer.
class KVXML_ReadOnlyNodeSequence {
public:
    // Explicit, so that a plain number is not silently turned into an empty sequence.
    explicit KVXML_ReadOnlyNodeSequence(int32_t capacity = 16);
    KVXML_ReadOnlyNodeSequence(const KVXML_ReadOnlyNodeSequence &other);
    KVXML_ReadOnlyNodeSequence &operator=(const KVXML_ReadOnlyNodeSequence &other);
    ~KVXML_ReadOnlyNodeSequence();

    int32_t GetNumNodes() const { return static_cast<int32_t>(Ref->Nodes.size()); }
    const KVXML_Node *operator[](int32_t index) const;
    // Read-only refers to the nodes, which are handed out as const; the list itself can still grow
    // and be reversed.
    void Add(const KVXML_Node *node);
    void Reverse();
    void MakeDistinct();
    // Compares the pointers in order, not the content of the nodes. Two lists of the same nodes in
    // a different order are unequal, and so are lists of two separate nodes with equal text.
    bool operator==(const KVXML_ReadOnlyNodeSequence &other) const { return Ref->Nodes == other.Ref->Nodes; }
    bool operator!=(const KVXML_ReadOnlyNodeSequence &other) const { return !(*this == other); }

protected:
    KVXML_NodeSequenceRef *Ref;
    // To be called before the list is changed. A count above 1 means another handle sees the same
    // vector and would see the change; at 1 no copy is made.
    void InsureDistinct() {
        if (Ref->ReferenceCount > 1)
            MakeDistinct();
    }
};

// Adds no data to its base; the difference is that its index operator gives nodes that can be
// changed.
class KVXML_NodeSequence : public KVXML_ReadOnlyNodeSequence {
public:
    explicit KVXML_NodeSequence(int32_t capacity = 16) : KVXML_ReadOnlyNodeSequence(capacity) {}
    // Explicit because the conversion turns const nodes into changeable ones, which a caller
    // should have to spell out.
    explicit KVXML_NodeSequence(const KVXML_ReadOnlyNodeSequence &other)
        : KVXML_ReadOnlyNodeSequence(other) {}
    // Hides the base operator rather than overriding it, so the static type decides: through a
    // reference to KVXML_ReadOnlyNodeSequence the same object still gives const nodes.
    KVXML_Node *operator[](int32_t index) const {
        return const_cast<KVXML_Node *>(KVXML_ReadOnlyNodeSequence::operator[](index));
    }
};

// Abstract base of the node classes. Position in the tree comes from KV_HierarchyElement, while a
// derived class supplies its type bit, string value and written form.
class KVXML_Node : public KV_HierarchyElement {
public:
    explicit KVXML_Node(uint32_t type) : NodeType(type) {}
    uint32_t GetNodeType() const { return NodeType; }

    virtual KV_String GetStringValue() const = 0;
    // Text, comment and root nodes keep this default, so they answer an empty name.
    virtual KV_String GetExpandedName() const { return KV_String(); }
    virtual void WriteSelf(KV_TextStreamFormatter &f) const = 0;

    // The casts in these three methods are unchecked. They hold only while everything linked into
    // the hierarchy is a KVXML_Node; a null link stays null through the cast.
    KVXML_Node *GetParentNode() const { return static_cast<KVXML_Node *>(GetParent()); }
    KVXML_Node *GetFirstChildNode() const { return static_cast<KVXML_Node *>(GetFirstChild()); }
    KVXML_Node *GetNextSiblingNode() const { return static_cast<KVXML_Node *>(GetNextSibling()); }

    KV_String GetLocalName() const;
    KV_String GetNamespaceURI() const;
    KV_String FindNamespaceProxy(const KV_String &uri) const;
    KV_String GetNamespaceProxy() const { return FindNamespaceProxy(GetNamespaceURI()); }
    KV_String GetExpandedProxyName() const;

    // The queries come in pairs: called on a const node, the const overload gives a read-only
    // sequence, so const access to one node does not lead to changeable neighbours.
    KVXML_NodeSequence GetNodeSubset(uint32_t axes, uint32_t kinds, const KV_String &pattern);
    KVXML_ReadOnlyNodeSequence GetNodeSubset(uint32_t axes, uint32_t kinds, const KV_String &pattern) const;
    KVXML_NodeSequence GetChildNodes(uint32_t kinds, const KV_String &pattern);
    KVXML_ReadOnlyNodeSequence GetChildNodes(uint32_t kinds, const KV_String &pattern) const;
    KVXML_NodeSequence GetDescendantNodes(uint32_t kinds, const KV_String &pattern);
    KVXML_ReadOnlyNodeSequence GetDescendantNodes(uint32_t kinds, const KV_String &pattern) const;
    KVXML_NodeSequence GetAncestorNodes(uint32_t kinds, const KV_String &pattern);
    KVXML_ReadOnlyNodeSequence GetAncestorNodes(uint32_t kinds, const KV_String &pattern) const;
    // Attribute and namespace lists have no changeable counterpart, even when asked of a non-const
    // node.
    KVXML_ReadOnlyNodeSequence GetAttributeNodes() const;
    KVXML_ReadOnlyNodeSequence GetNamespaceNodes() const;
    KVXML_Node *GetChildElement(const KV_String &name);
    const KVXML_Node *GetChildElement(const KV_String &name) const;

    KV_String GetContainedTextValue() const;
    KV_String GetAttributeValue(const KV_String &name, const KV_String &defaultValue) const;
    void SetAttributeValue(const KV_String &name, const KV_String &value);
    bool GetBooleanAttributeValue(const KV_String &name, bool defaultValue) const;
    int32_t GetIntegerAttributeValue(const KV_String &name, int32_t defaultValue) const;
    double GetFloatAttributeValue(const KV_String &name, double defaultValue) const;

    void Write(KV_TextStreamFormatter &f, const KV_String &indent, bool recursive) const;

private:
    // Private and without a setter, so the type bit keeps agreeing with the class of the object,
    // on which casts to a derived class depend.
    uint32_t NodeType;
};

class KVXML_Node_Element : public KVXML_Node {
public:
    KVXML_Node_Element(const KV_String &expandedName, const KV_String &id = KV_String())
        : KVXML_Node(KVXML_NodeType_Element), ExpandedName(expandedName), ID(id) {}
    KV_HierarchyElement *CloneSelf() const override { return new KVXML_Node_Element(ExpandedName); }
    KV_String GetStringValue() const override;
    KV_String GetExpandedName() const override { return ExpandedName; }
    void WriteSelf(KV_TextStreamFormatter &f) const override;
    // Writing to these fields does not inform the tree, whose ElementIdTable holds node pointers
    // by key. End such an edit with AccessRootNode_End so that ClearCachedData runs.
    KV_String ExpandedName;
    KV_String ID;
};

class KVXML_Node_Text : public KVXML_Node {
public:
    explicit KVXML_Node_Text(const KV_String &text) : KVXML_Node(KVXML_NodeType_Text), Text(text) {}
    // Builds a single new node from this node's own data; parent and children are not passed on,
    // so whoever copies a subtree has to link the clones.
    KV_HierarchyElement *CloneSelf() const override { return new KVXML_Node_Text(Text); }
    KV_String GetStringValue() const override { return Text; }
    void WriteSelf(KV_TextStreamFormatter &f) const override;
    KV_String Text;
};

// Target answers as the name and Data as the string value: with Target "print" and Data "duplex",
// GetExpandedName gives "print" and GetStringValue gives "duplex".
class KVXML_Node_ProcessingInstruction : public KVXML_Node {
public:
    KVXML_Node_ProcessingInstruction(const KV_String &target, const KV_String &data)
        : KVXML_Node(KVXML_NodeType_ProcessingInstruction), Target(target), Data(data) {}
    KV_HierarchyElement *CloneSelf() const override {
        return new KVXML_Node_ProcessingInstruction(Target, Data);
    }
    KV_String GetStringValue() const override { return Data; }
    KV_String GetExpandedName() const override { return Target; }
    void WriteSelf(KV_TextStreamFormatter &f) const override;
    KV_String Target;
    KV_String Data;
};

class KVXML_Node_Comment : public KVXML_Node {
public:
    explicit KVXML_Node_Comment(const KV_String &text) : KVXML_Node(KVXML_NodeType_Comment), Text(text) {}
    KV_HierarchyElement *CloneSelf() const override { return new KVXML_Node_Comment(Text); }
    KV_String GetStringValue() const override { return Text; }
    void WriteSelf(KV_TextStreamFormatter &f) const override;
    KV_String Text;
};

class KVXML_Node_Attribute : public KVXML_Node {
public:
    // The type bit 0x1000 shares nothing with KVXML_NodeTypeMask_Content (0x1000 & 0xfff is 0), so
    // attributes must be asked for by their own bit.
    KVXML_Node_Attribute(const KV_String &expandedName, const KV_String &value)
        : KVXML_Node(KVXML_NodeType_Attribute), ExpandedName(expandedName), Value(value) {}
    KV_HierarchyElement *CloneSelf() const override { return new KVXML_Node_Attribute(ExpandedName, Value); }
    KV_String GetStringValue() const override { return Value; }
    KV_String GetExpandedName() const override { return ExpandedName; }
    void WriteSelf(KV_TextStreamFormatter &f) const override;
    KV_String ExpandedName;
    KV_String Value;
};

// Seen through the base class, the prefix is the name and the URI is the value: Prefix "x" with
// URI "urn:a" answers "x" and "urn:a".
class KVXML_Node_Namespace : public KVXML_Node {
public:
    KVXML_Node_Namespace(const KV_String &prefix, const KV_String &uri)
        : KVXML_Node(KVXML_NodeType_Namespace), Prefix(prefix), URI(uri) {}
    KV_HierarchyElement *CloneSelf() const override { return new KVXML_Node_Namespace(Prefix, URI); }
    KV_String GetStringValue() const override { return URI; }
    KV_String GetExpandedName() const override { return Prefix; }
    void WriteSelf(KV_TextStreamFormatter &f) const override;
    KV_String Prefix;
    KV_String URI;
};

class KVXML_Node_Root : public KVXML_Node {
public:
    explicit KVXML_Node_Root(KVXML_Node *documentElement = nullptr);
    // The clone starts with no children and a null DocumentElement, so it does not point at an
    // element of the tree it was cloned from.
    KV_HierarchyElement *CloneSelf() const override { return new KVXML_Node_Root; }
    KV_String GetStringValue() const override;
    void WriteSelf(KV_TextStreamFormatter &f) const override;
    // The one element child; null when there is not exactly one.
    const KVXML_Node *GetDocumentElementNode() const;

private:
    // Mutable so that const methods can set it. It is a plain pointer to a node and does not keep
    // that node alive.
    mutable const KVXML_Node *DocumentElement = nullptr;
};

// The state behind one or more KVXML_Tree handles. The DTD is held by value beside the root, so
// both belong to the same shared state.
struct KVXML_TreeReference {
    int32_t ReferenceCount = 1;
    KVXML_Node_Root *RootNode;
    KVXML_DocumentTypeDefinition DTD;
    // Null while there is no table. The entries are plain node pointers, so a table kept across a
    // change to the tree could name removed nodes.
    std::unordered_map<KV_String, const KVXML_Node *, KVXML_StringHash> *ElementIdTable = nullptr;

    explicit KVXML_TreeReference(KVXML_Node_Root *root) : RootNode(root) {}
    ~KVXML_TreeReference();
};

// A shared document tree with its DTD; copied only when a sharer changes it.
class KVXML_Tree {
public:
    KVXML_Tree();
    explicit KVXML_Tree(KVXML_Node_Root *root);
    KVXML_Tree(const KVXML_Tree &other);
    KVXML_Tree &operator=(const KVXML_Tree &other);
    ~KVXML_Tree();

    const KVXML_Node_Root *GetRootNode() const { return Ref->RootNode; }
    // Null means that the root has no child at all; a root with only a comment below it is not
    // null. Ref and RootNode are used without a test, so both must be set at all times.
    bool IsNull() const { return Ref->RootNode->GetFirstChild() == nullptr; }
    void Clear();
    const KVXML_DocumentTypeDefinition &GetDTD() const { return Ref->DTD; }
    void SetDTD(const KVXML_DocumentTypeDefinition &dtd);

    KVXML_Node *AddElementNode(KVXML_Node *parent, const KV_String &expandedName, const KV_String &id);
    KVXML_Node *AddTextNode(KVXML_Node *parent, const KV_String &text);
    KVXML_Node *AddAttributeNode(KVXML_Node *parent, const KV_String &expandedName, const KV_String &value);
    KVXML_Node *AddNamespaceNode(KVXML_Node *parent, const KV_String &prefix, const KV_String &uri);
    KVXML_Node *AddProcessingInstructionNode(KVXML_Node *parent, const KV_String &target,
                                             const KV_String &data);
    KVXML_Node *AddCommentNode(KVXML_Node *parent, const KV_String &text);
    void AddNode(KVXML_Node *parent, KVXML_Node *node);

    // Hands out the root for direct changes; the tree is made private to this handle first.
    KVXML_Node_Root *AccessRootNode_Begin();
    // Runs NoteStateChange after the edits. Do not copy the handle between Begin and End: the copy
    // would share the half-made changes, and End would separate the two only afterwards.
    void AccessRootNode_End() { NoteStateChange(); }

    // A count of 1 means this handle is the sole holder and may change the tree in place. Node
    // pointers fetched before a separation may belong to the tree that the other handles keep.
    void InsureDistinct() {
        if (Ref->ReferenceCount >= 2)
            MakeDistinct();
    }
    void MakeDistinct();
    // Separation comes first so that only this handle's cached data is dropped; in the reverse
    // order the tree still shared with other handles would lose its cached data.
    void NoteStateChange() {
        InsureDistinct();
        ClearCachedData();
    }
    void ClearCachedData();

    const KVXML_Node *GetElementById(const KV_String &id) const;
    void PruneToElement(const KV_String &id);

private:
    KVXML_TreeReference *Ref;
    void Release();
    // Can be const although it prepares the table, because constness of the handle does not reach
    // through the Ref pointer.
    void InitializeElementIdTable() const;
};

KV_TextStreamFormatter &operator<<(KV_TextStreamFormatter &f, const KVXML_Node &node);
KV_TextStreamFormatter &operator<<(KV_TextStreamFormatter &f, const KVXML_Tree &tree);
KV_TextStreamFormatter &operator<<(KV_TextStreamFormatter &f, const KVXML_ReadOnlyNodeSequence &sequence);

// Whether diagnostic dumps write names in full instead of through their namespace prefixes.
KV_DECLARE_TEXT_FORMATTER_ATTRIBUTE(KVXML_ExpandNames, bool)

// Flags of KVXML_EncodeSpecialCharacters.
constexpr uint32_t KVXML_Encode_LessThan = 0x001;
constexpr uint32_t KVXML_Encode_GreaterThan = 0x002;
// Without this flag an ampersand stays as it is. With it, text that is already escaped gets
// escaped again: "&lt;" becomes "&#38;lt;", so encode a text once. Flags are joined with |, for
// example 0x001 | 0x004 = 0x005 for less-than and ampersand.
constexpr uint32_t KVXML_Encode_Ampersand = 0x004;
constexpr uint32_t KVXML_Encode_Apostrophe = 0x008;
constexpr uint32_t KVXML_Encode_Quote = 0x010;
constexpr uint32_t KVXML_Encode_OpenBracket = 0x020;
constexpr uint32_t KVXML_Encode_CloseBracket = 0x040;
constexpr uint32_t KVXML_Encode_Dash = 0x080;
constexpr uint32_t KVXML_Encode_LineControls = 0x100;
constexpr uint32_t KVXML_Encode_OtherControls = 0x200;
constexpr uint32_t KVXML_Encode_HighCharacters = 0x400;

enum KVXML_WhitespaceModeType : int32_t {
    KVXML_WhitespaceMode_Preserve = 0,
    KVXML_WhitespaceMode_Collapse = 1,
    KVXML_WhitespaceMode_CollapseAndTrim = 2,
};

// The text with each character whose flag is given written as a character reference of its
// Unicode code point ("&#8364;" for the euro sign, the byte 0x80 of the text's Windows-1252).
KV_String KVXML_EncodeSpecialCharacters(const KV_String &text, uint32_t flags);
// The Windows-1252 byte that a character reference's value stands for: a Unicode code point,
// except that 128 to 159 are the byte values earlier versions wrote ("&#128;" for the euro sign);
// false for a code point the code page cannot hold.
bool KVXML_CharacterReferenceByte(uint32_t value, char *byte);
// Comments need their own function because XML does not expand character references inside a
// comment and does not allow "--" there.
KV_String KVXML_EncodeCommentText(const KV_String &text);
KV_String KVXML_MakeSpacesNonbreaking(const KV_String &text);
// Only ASCII letters, underscore and colon pass. Bytes from 0x80 up fail whether char is signed
// (negative, below 'A') or unsigned (above 'z'). The colon lets a prefixed name such as "x:a"
// through.
constexpr bool KVXML_IsNameStartChar(char c) {
    return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || c == '_' || c == ':';
}
// Digits, dash and dot may follow but not begin a name: each character of "1.5-x" passes here, yet
// the text is no name because '1' fails KVXML_IsNameStartChar.
constexpr bool KVXML_IsNameContinuationChar(char c) {
    return KVXML_IsNameStartChar(c) || (c >= '0' && c <= '9') || c == '-' || c == '.';
}
KV_String KVXML_NormalizeWhitespace(const KV_String &text, KVXML_WhitespaceModeType mode);
