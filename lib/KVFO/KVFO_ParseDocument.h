#pragma once
// The document parser turns a kvfo_ markup tree into sections of block streams, each with the
// page sequence generator of its running heads and feet. Formatting options are worked out while
// the tree is walked, one options context per element, and the whitespace at the boundaries of
// flow content decides where lines may break and whether a word space follows.

#include "KVFO_Block.h"
#include "KVFO_Block_Paragraph.h"
#include "KVFO_Block_Table.h"
#include "KVFO_DistributionContext.h"
#include "KVFO_FlowObject.h"
#include "KVFO_PageSequenceGenerator.h"
#include "KVXML_Tree.h"
#include "KV_String.h"

#include <cstdint>
#include <vector>

class KVFO_ExportDocumentToHTML_ExportContext;

// The word that is set as an em dash.
extern const KV_String EmDashText;

// The character of the Symbol typeface that stands for a kvfo_symbol name; 'x' for an unknown name.
unsigned char GetEquivalentSymbolFontCharForSymbolName(const KV_String &name);

class KVFO_ParsedDocumentSectionImp {
public:
    KVFO_ParsedDocumentSectionImp(KVFO_DistributionContext &context, const KVFO_BlockStream &stream,
                                  KVFO_PageSequenceGenerator *generator)
        : Context(context), PrimaryBlockStream(stream), PageSequenceGenerator(generator) {}
    KVFO_ParsedDocumentSectionImp(const KVFO_ParsedDocumentSectionImp &) = delete;
    KVFO_ParsedDocumentSectionImp &operator=(const KVFO_ParsedDocumentSectionImp &) = delete;
    ~KVFO_ParsedDocumentSectionImp() { delete PageSequenceGenerator; }

    KVFO_DistributionContext &Context;
    KVFO_BlockStream PrimaryBlockStream;
    KVFO_PageSequenceGenerator *PageSequenceGenerator;
    int32_t ReferenceCount = 1;
};

// One section of a parsed document; copies share it, the last one deletes the generator.
class KVFO_ParsedDocumentSection {
public:
    // Takes the generator over.
    KVFO_ParsedDocumentSection(KVFO_DistributionContext &context, const KVFO_BlockStream &stream,
                               KVFO_PageSequenceGenerator *generator);
    KVFO_ParsedDocumentSection(const KVFO_ParsedDocumentSection &other);
    KVFO_ParsedDocumentSection &operator=(const KVFO_ParsedDocumentSection &other);
    ~KVFO_ParsedDocumentSection();

    KVFO_BlockStream GetPrimaryBlockStream() const { return Imp->PrimaryBlockStream; }
    KVFO_PageSequenceGenerator *GetPageSequenceGenerator() const { return Imp->PageSequenceGenerator; }
    // Exports the blocks in order; false when the export was cancelled.
    bool ExportToHTML(KVFO_ExportDocumentToHTML_ExportContext &context, KVFO_ExportStageType stage) const;

private:
    void Release();
    KVFO_ParsedDocumentSectionImp *Imp;
};

class KVFO_ParsedDocument {
public:
    explicit KVFO_ParsedDocument(KVFO_DistributionContext &context);

    const std::vector<KVFO_ParsedDocumentSection> &GetSections() const { return Sections; }
    void AddSection(const KVFO_ParsedDocumentSection &section) { Sections.push_back(section); }
    // The document-wide options before the attributes of kvfo_document apply.
    const KVFO_FormattingOptions &GetFormattingOptions() const { return Options; }
    KVFO_DistributionContext &GetDistributionContext() const { return Context; }
    // The writing stage frames the sections in the HTML document; false when cancelled.
    bool ExportToHTML(KVFO_ExportDocumentToHTML_ExportContext &context, KVFO_ExportStageType stage) const;

private:
    KVFO_DistributionContext &Context;
    KVFO_FormattingOptions Options;
    std::vector<KVFO_ParsedDocumentSection> Sections;
};

class KVFO_DocumentParser {
public:
    // How the flow content added last ended.
    enum FlowObjectWhitespaceType : int32_t {
        // In a character that is not whitespace, or in an inline object.
        FlowObjectWhitespace_None = 0,
        // In whitespace, or in an element that is a break opportunity.
        FlowObjectWhitespace_Space = 1,
        FlowObjectWhitespace_Preformatted = 2,
    };

    KVFO_DocumentParser(const KVXML_Tree &tree, KVFO_DistributionContext &context);
    KVFO_ParsedDocument Parse();

private:
    using Paragraph = KVFO_Block_Paragraph;

    void BeginOptionsContext(const KVXML_Node *element);
    void EndOptionsContext();
    KVFO_FormattingOptions CurrentOptions();

    void ParseDocumentElement(KVFO_ParsedDocument &document);
    void ProcessSection(const KVXML_Node *element, KVFO_ParsedDocument &document);
    void ProcessPageSequenceGeneratorElement(const KVXML_Node *element,
                                             KVFO_PageSequenceGenerator &generator);
    KVFO_BlockStream ProcessBlockStreamElement(const KVXML_Node *element);
    void ProcessChildBlockElements(const KVXML_Node *element, KVFO_BlockStream &stream);
    void ProcessBlockElement(const KVXML_Node *element, KVFO_BlockStream &stream);
    void ProcessParaElement(const KVXML_Node *element, KVFO_BlockStream &stream);
    void ProcessParagraph(const KVXML_Node *element, KVFO_BlockStream &stream);
    void ProcessTableElement(const KVXML_Node *element, KVFO_BlockStream &stream);
    KVFO_Block_Table *ParseTableElement(const KVXML_Node *element);
    void ProcessBlockGroupElement(const KVXML_Node *element, KVFO_BlockStream &stream);
    void ProcessChildFlowNodes(const KVXML_Node *element, Paragraph &paragraph);
    void ProcessFlowNode(const KVXML_Node *node, Paragraph &paragraph);
    void ProcessTextNode(const KVXML_Node *node, Paragraph &paragraph);
    void ProcessPreformattedTextNode(const KVXML_Node *node, Paragraph &paragraph);
    void ProcessBulletElement(const KVXML_Node *element, Paragraph &paragraph);
    void ProcessSymbolElement(const KVXML_Node *element, Paragraph &paragraph);
    void ProcessFieldElement(const KVXML_Node *element, Paragraph &paragraph);
    void ProcessImgElement(const KVXML_Node *element, Paragraph &paragraph);
    void ProcessPictureElement(const KVXML_Node *element, Paragraph &paragraph);
    void ProcessInlineTableElement(const KVXML_Node *element, Paragraph &paragraph);
    void ProcessLinebreakElement(Paragraph &paragraph);
    void ProcessPageRefElement(const KVXML_Node *element, Paragraph &paragraph);
    void FixUpLastFlowObject(KVFO_FlowObject *last, FlowObjectWhitespaceType next);
    void AddText(Paragraph &paragraph, const KV_String &text);

    KVXML_Tree Tree;
    KVFO_DistributionContext &Context;
    FlowObjectWhitespaceType Whitespace = FlowObjectWhitespace_None;
};

KVFO_ParsedDocument KVFO_ParseDocument(const KVXML_Tree &tree, KVFO_DistributionContext &context);
