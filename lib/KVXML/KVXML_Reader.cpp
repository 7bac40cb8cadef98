/*
 * Builds a node tree from parser callbacks, writes a tree back as XML text, and cuts a tree down
 * to one branch. Read puts the root on ParentNodeStack and calls Parse; the element callbacks then
 * move the top of the stack down and up, while the others hang their data on whatever node is on
 * top. Writing is a mutual recursion of WriteElement and WriteContent over the children, and it
 * relies on attribute and namespace nodes standing before an element's content.
 */
#include "KVXML_Reader.h"

#include "KV_Assert.h"
#include "KV_StringStream.h"

static const char SourceFile[] = "KVXML_Reader.cpp";

KVXML_Tree KVXML_Reader::Read() {
    Tree.Clear();
    // A run that ended in an exception leaves its entries behind, and after Tree.Clear they may
    // point to deleted nodes, so the stack is emptied before the new root goes on it.
    ParentNodeStack.Clear();
    ParentNodeStack.Push(Tree.AccessRootNode_Begin());
    Parse();
    ParentNodeStack.Pop();
    KV_Assert(ParentNodeStack.IsEmpty(), SourceFile);
    // The result shares its nodes with the member Tree. A later Read begins with Tree.Clear, which
    // gives up only this object's share, so an earlier result stays intact.
    return Tree;
}

void KVXML_Reader::NoteElementBegin(const ElementBeginInfoStruct &info) {
    // The new element becomes the top at once, so attributes and namespaces reported after it
    // become its own children, ahead of its content.
    ParentNodeStack.Push(Tree.AddElementNode(ParentNodeStack.GetTop(), info.ExpandedName, info.ID));
}
void KVXML_Reader::NoteElementEnd(const ElementEndInfoStruct &) {
    ParentNodeStack.Pop();
}
void KVXML_Reader::NoteText(const TextInfoStruct &info) {
    Tree.AddTextNode(ParentNodeStack.GetTop(), info.Text);
}
void KVXML_Reader::NoteAttribute(const AttributeInfoStruct &info) {
    Tree.AddAttributeNode(ParentNodeStack.GetTop(), info.ExpandedName, info.Value);
}
void KVXML_Reader::NoteNamespace(const NamespaceInfoStruct &info) {
    Tree.AddNamespaceNode(ParentNodeStack.GetTop(), info.Prefix, info.URI);
}
void KVXML_Reader::NoteProcessingInstruction(const ProcessingInstructionInfoStruct &info) {
    Tree.AddProcessingInstructionNode(ParentNodeStack.GetTop(), info.Target, info.Data);
}
void KVXML_Reader::NoteComment(const CommentInfoStruct &info) {
    Tree.AddCommentNode(ParentNodeStack.GetTop(), info.Text);
}
void KVXML_Reader::NoteDTD(const DTDInfoStruct &info) {
    Tree.SetDTD(info.DTD);
}

namespace {

// The bits are the KVXML_Encode_ flags that KVXML_EncodeSpecialCharacters tests; the attribute set
// is the text set with 0x100 added.
constexpr uint32_t TextFlags = 0x61f;
constexpr uint32_t AttributeFlags = 0x71f;

void WriteContent(const KVXML_Node *node, KV_TextStreamFormatter &f);

void WriteElement(const KVXML_Node *element, KV_TextStreamFormatter &f) {
    const KV_String name = element->GetExpandedProxyName();
    f << "<" << name;
    const KVXML_Node *c = element->GetFirstChildNode();
    // Stops at the first child that is neither attribute nor namespace. One that stood later would
    // reach WriteContent and its assertion.
    for (;
         c && (c->GetNodeType() == KVXML_NodeType_Attribute || c->GetNodeType() == KVXML_NodeType_Namespace);
         c = c->GetNextSiblingNode()) {
        if (c->GetNodeType() == KVXML_NodeType_Attribute)
            f << " " << c->GetExpandedProxyName() << "='"
              << KVXML_EncodeSpecialCharacters(static_cast<const KVXML_Node_Attribute *>(c)->Value,
                                               AttributeFlags)
              << "'";
        else {
            const auto *ns = static_cast<const KVXML_Node_Namespace *>(c);
            // An empty prefix gives plain xmlns, the prefix p gives xmlns:p.
            f << " xmlns" << (ns->Prefix.IsEmpty() ? KV_String() : ":" + ns->Prefix) << "='"
              << KVXML_EncodeSpecialCharacters(ns->URI, AttributeFlags) << "'";
        }
    }
    // Nothing is left after the attributes, so the short form without an end tag is written.
    if (!c) {
        f << "/>";
        return;
    }
    f << ">";
    for (; c; c = c->GetNextSiblingNode())
        WriteContent(c, f);
    f << "</" << name << ">";
}

void WriteContent(const KVXML_Node *node, KV_TextStreamFormatter &f) {
    switch (node->GetNodeType()) {
    case KVXML_NodeType_Comment:
        f << "<!--" << static_cast<const KVXML_Node_Comment *>(node)->Text << "-->";
        break;
    case KVXML_NodeType_Text:
        f << KVXML_EncodeSpecialCharacters(static_cast<const KVXML_Node_Text *>(node)->Text, TextFlags);
        break;
    case KVXML_NodeType_Element:
        WriteElement(node, f);
        break;
    case KVXML_NodeType_ProcessingInstruction: {
        // Written as the parser reads it back, so that nothing of the tree is lost.
        const auto *pi = static_cast<const KVXML_Node_ProcessingInstruction *>(node);
        f << "<?" << pi->Target;
        if (!pi->Data.IsEmpty())
            f << " " << pi->Data;
        f << "?>";
        break;
    }
    default:
        // Root, attribute and namespace nodes end here: the first is unwrapped by
        // KVXML_XMLTreeUtil_Write, the other two are consumed by WriteElement.
        KV_AssertFailed("false", SourceFile);
    }
}

} // namespace

void KVXML_XMLTreeUtil_Write(const KVXML_Tree &tree, KV_TextStreamFormatter &f) {
    const KVXML_Node *root = tree.GetRootNode();
    KV_AssertText(root->GetNodeType() == KVXML_NodeType_Root, "Node->GetNodeType() == KVXML_NodeType_Root",
                  SourceFile);
    for (const KVXML_Node *c = root->GetFirstChildNode(); c; c = c->GetNextSiblingNode())
        WriteContent(c, f);
}

void KVXML_XMLTreeUtil_Write(const KVXML_Tree &tree, const KV_FileName &fileName) {
    // Written beside the old file and renamed over it once complete, so a failure keeps the old one.
    KV_StringStream text;
    KVXML_XMLTreeUtil_Write(tree, text);
    KV_SaveStringAsFile(text, fileName.GetPathName());
}

// Works from the node upwards: its subtree is cloned whole, then each ancestor is cloned without
// children, given clones of its attributes and namespaces, and wrapped around the copy so far. In
// a tree where a holds b and c, pruning to c leaves the root, a with its attributes, and c; b is
// gone. The source tree is not changed.
KVXML_Tree KVXML_XMLTreeUtil_PruneSiblingsConcreteNodesToRoot(const KVXML_Tree &tree,
                                                              const KVXML_Node *node) {
    if (node == tree.GetRootNode())
        return tree;
    KVXML_Node *copy = static_cast<KVXML_Node *>(node->Clone());
    for (const KVXML_Node *a = node->GetParentNode(); a; a = a->GetParentNode()) {
        KVXML_Node *ancestor = static_cast<KVXML_Node *>(a->CloneSelf());
        for (const KVXML_Node *c = a->GetFirstChildNode(); c; c = c->GetNextSiblingNode())
            if (c->GetNodeType() == KVXML_NodeType_Attribute || c->GetNodeType() == KVXML_NodeType_Namespace)
                ancestor->AddAsLastChild(c->Clone());
        // Added after the attributes and namespaces, which WriteElement expects to come first.
        ancestor->AddAsLastChild(copy);
        copy = ancestor;
    }
    KV_AssertText(copy->GetNodeType() == KVXML_NodeType_Root, "RootNode", SourceFile);
    // A node that does not hang under a root gives an empty tree, and the clones are freed here
    // because no tree has taken them over.
    if (copy->GetNodeType() != KVXML_NodeType_Root) {
        delete copy;
        return KVXML_Tree();
    }
    KVXML_Tree result(static_cast<KVXML_Node_Root *>(copy));
    result.SetDTD(tree.GetDTD());
    return result;
}
