#pragma once
// Turning documents into node trees and back: KVXML_Reader is the event parser that builds a
// KVXML_Tree from its callbacks; KVXML_XMLTreeUtil_Write writes a tree as compact XML text (no
// declaration, no indentation of its own); KVXML_XMLTreeUtil_PruneSiblingsConcreteNodesToRoot cuts
// a tree down to one node's subtree and the attributes of its ancestors.

#include "KVXML_Parser.h"
#include "KVXML_Tree.h"
#include "KV_Stack.h"
#include "KV_TextStreamFormatter.h"

class KVXML_Reader : public KVXML_Parser {
public:
    KVXML_Reader(const char *text, int32_t length, const KV_String &sourceName)
        : KVXML_Parser(text, length, sourceName, 0) {}
    KVXML_Reader(const KV_String &text, const KV_String &sourceName) : KVXML_Parser(text, sourceName, 0) {}
    KVXML_Reader(const KV_SeekableStreamSource &source, const KV_String &sourceName)
        : KVXML_Parser(source, sourceName, 0) {}
    KVXML_Reader(const KV_FileName &fileName, const KV_String &sourceName)
        : KVXML_Parser(fileName, sourceName, 0) {}

    KVXML_Tree Read();

    void NoteXMLDecl(const XMLDeclInfoStruct &) override {}
    void NoteElementBegin(const ElementBeginInfoStruct &info) override;
    void NoteElementEnd(const ElementEndInfoStruct &info) override;
    void NoteText(const TextInfoStruct &info) override;
    void NoteAttribute(const AttributeInfoStruct &info) override;
    void NoteNamespace(const NamespaceInfoStruct &info) override;
    void NoteProcessingInstruction(const ProcessingInstructionInfoStruct &info) override;
    void NoteComment(const CommentInfoStruct &info) override;
    void NoteDTD(const DTDInfoStruct &info) override;

private:
    KVXML_Tree Tree;
    KV_Stack<KVXML_Node *> ParentNodeStack;
};

void KVXML_XMLTreeUtil_Write(const KVXML_Tree &tree, KV_TextStreamFormatter &f);
void KVXML_XMLTreeUtil_Write(const KVXML_Tree &tree, const KV_FileName &fileName);
KVXML_Tree KVXML_XMLTreeUtil_PruneSiblingsConcreteNodesToRoot(const KVXML_Tree &tree, const KVXML_Node *node);
