#pragma once
// Re-lays out the text of a document in the framework's document vocabulary: block elements
// start lines of their own and indent their content by four columns, inline elements and words
// flow on, optionally wrapped at a margin, and chosen input offsets (an editor's caret, say) are
// carried over to the matching offsets of the output. Entity references and extension commands
// are kept as written.

#include "KVXML_Parser.h"
#include "KV_String.h"

#include <vector>

class KVXML_Formatter : public KVXML_Parser {
public:
    explicit KVXML_Formatter(const KV_String &text);

    void SetMargin(int32_t margin) { Margin = margin; }
    void SetCharWidths(const std::vector<int32_t> &widths) { CharWidths = widths; }
    void AddReferencePoint(int32_t inputOffset);
    KV_String Format();
    int32_t GetNewReferencePointLocation(int32_t inputOffset) const;

    void NoteStartOfParse(const StartOfParseInfoStruct &info) override;
    void NoteXMLDecl(const XMLDeclInfoStruct &info) override;
    void NoteElementBegin(const ElementBeginInfoStruct &info) override;
    void NoteCloseOfElementBegin(const CloseOfElementBeginInfoStruct &info) override;
    void NoteElementEnd(const ElementEndInfoStruct &info) override;
    void NoteText(const TextInfoStruct &info) override;
    void NoteCDATABegin(const CDATABeginInfoStruct &info) override;
    void NoteCDATAEnd(const CDATAEndInfoStruct &info) override;
    void NoteAttribute(const AttributeInfoStruct &info) override;
    void NoteNamespace(const NamespaceInfoStruct &info) override;
    void NoteProcessingInstruction(const ProcessingInstructionInfoStruct &info) override;
    void NoteComment(const CommentInfoStruct &info) override;
    void NoteExtensionCommand(const ExtensionCommandInfoStruct &info) override;
    void NoteDTD(const DTDInfoStruct &info) override;

    static bool IsFlowElement(const KV_String &name);
    static bool ContainsFlowElements(const KV_String &name);

private:
    struct ReferencePointInfoType {
        int32_t OldLocation;
        int32_t NewLocation;
    };
    KV_String Text;
    std::vector<int32_t> CharWidths;
    std::vector<ReferencePointInfoType> ReferencePoints;
    int32_t Margin = 0;
    int32_t Indentation = 0;
    int32_t IndentationLevel = 0;
    std::vector<bool> FlowStack{false};
    MarkType StartMark;
    KV_String Output;
    int32_t Column = 0;
    bool LineBreakPending = false;
    bool SpacePending = false;
    size_t NextReferencePoint = 0;

    int32_t OffsetOf(const MarkType &mark) const;
    void NewLine();
    void AddToLine(const KV_String &text, int32_t inputOffset);
    void SpaceOrLineBreak(const KV_String &nextText);
    void ResolvePending();
};
