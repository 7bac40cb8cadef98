/*
 * Walks a kvfo_ markup tree from the document element down and builds the matching objects:
 * sections, block streams, paragraphs and tables, then the words and inline objects inside
 * paragraphs. Two pieces of state run through the walk. The options stack in Context.Factory is
 * pushed before an element is read and popped after its children, and objects take the options in
 * force when they are constructed. Whitespace records how the last flow content ended, so that the
 * next content can still correct the break and space after the object before it. New objects are
 * held by smart pointers while their children are read and are handed to their container once
 * complete.
 */
#include "KVFO_ParseDocument.h"

#include "KVFO_ErrorImage.h"
#include "KVFO_ParseDocument_StandardOptions.h"
#include "KVFO_Utils_TOC.h"
#include "KV_Assert.h"
#include "KV_Exception.h"
#include "KV_Format.h"
#include "KV_Iterator.h"
#include "KV_ToString.h"
#include "KV_URI.h"

#include <algorithm>
#include <cmath>
#include <map>
#include <memory>
#include <string>

const KV_String EmDashText("---");

namespace {

const char *const SourceFile = "KVFO_ParseDocument";

using WordBreak = KVFO_FormattingOptions::WordBreakType;
using Trailing = KVFO_FlowObject::TrailingSpaceType;

// A raster image is not drawn out of its proportions. Where the markup leaves its box a range of
// sizes, the layout would give width and height independently (the line's free width, the page's
// free height); the box then keeps the image's own width to height within both ranges. A box the
// markup fixes in both directions, or ranges that admit no such size, stay as given.
KVFO_BoxSizeType KeepImageProportions(const KVFO_BoxSizeType &box, const KVFO_Point &natural) {
    // A range in one direction is enough: a box with a fixed width and an open height still gets
    // its height worked out from the image.
    const bool free = box.MaxSize.x > box.MinSize.x || box.MaxSize.y > box.MinSize.y;
    // A ratio of zero or more was set with the box and takes precedence. The test of the natural
    // size also keeps the divisions below from a zero divisor.
    if (box.AspectRatio >= 0 || !free || !(natural.x > 0 && natural.y > 0))
        return box;
    const double ratio = natural.x / natural.y;
    // The height limits are turned into width limits, so that one range of widths satisfies both
    // directions. For an image of 40 by 20 the ratio is 2; a box 10 to 100 wide and 10 to 30 high
    // gives max(10, 20) = 20 and min(100, 60) = 60, so the box kept runs from 20 by 10 to 60 by
    // 30.
    const double narrowest = std::max(box.MinSize.x, box.MinSize.y * ratio);
    const double widest = std::min(box.MaxSize.x, box.MaxSize.y * ratio);
    // Written as a negation so that a limit that is not a number also leaves the box as given.
    if (!(narrowest <= widest))
        return box;
    KVFO_BoxSizeType kept;
    kept.MinSize = KVFO_Point(narrowest, narrowest / ratio);
    kept.MaxSize = KVFO_Point(widest, widest / ratio);
    kept.AspectRatio = ratio;
    return kept;
}

// Whether a block group names a chapter of its own: a table-of-contents group, or a group that
// gives a section name while it stays out of the contents.
bool NamesSection(const KVXML_Node *node) {
    // The node type is tested first because IsChapterGroup passes in whatever stands above a
    // group, which need not be an element.
    return node->GetNodeType() == KVXML_NodeType_Element &&
           (KVFO_IsTOCElement(node) ||
            !node->GetAttributeValue(SectionNameAttributeName, KV_String()).IsEmpty());
}

// The chapter names change at the outermost group that names a section, so that the pages of a
// chapter kept out of the contents show its own names, not those of the chapter before it, and
// the table-of-contents sections inside such a chapter do not take its place.
bool IsChapterGroup(const KVXML_Node_Element *group) {
    if (!NamesSection(group))
        return false;
    // One naming ancestor at any depth is enough to rule the group out, even with plain groups in
    // between.
    for (const KVXML_Node *up = group->GetParentNode(); up; up = up->GetParentNode())
        if (NamesSection(up))
            return false;
    return true;
}

// Stands in for the content of a paragraph that has no flow objects, see ProcessParagraph. Like
// the names below it is a function-local static, so it is constructed at first use and does not
// depend on the initialization order of other globals.
const KV_String &NullWordText() {
    static const KV_String text(" ");
    return text;
}
const KV_String &PageIdAttributeName() {
    static const KV_String name("pageid");
    return name;
}
const KV_String &SectionElementName() {
    static const KV_String name("kvfo_section");
    return name;
}
const KV_String SymbolTypeface("Symbol");

// The gap a bullet leaves between its content and the text after it, at most.
constexpr KVFO_Dist BulletGap = 2.5;
// A picture without size attributes may take any size in this range.
constexpr KVFO_Dist PictureMinSize = 10;
constexpr KVFO_Dist PictureMaxSize = 999999999;
constexpr unsigned char UnknownSymbolChar = 'x';
// The most columns one table cell may span: far more than a page can show, few enough that the
// cell's place in every column it spans is cheap.
constexpr int32_t MostColumnsSpanned = 1000;

// Bytes other than these four count as part of a word, including those above 127.
bool IsWhitespace(char c) {
    return c == ' ' || c == '\t' || c == '\n' || c == '\r';
}

// The type test comes first, so a text node never matches whatever its name.
bool IsElement(const KVXML_Node *node, const char *name) {
    return node->GetNodeType() == KVXML_NodeType_Element && node->GetLocalName() == name;
}

// Calls the function for every child element, in order.
template <typename F> void ForEachChildElement(const KVXML_Node *parent, F &&f) {
    // The sibling is fetched after the callback returns, so the callback must leave the child in
    // its place in the tree. Text and comments between the elements are passed over.
    for (const KVXML_Node *child = parent->GetFirstChildNode(); child; child = child->GetNextSiblingNode())
        if (child->GetNodeType() == KVXML_NodeType_Element)
            f(child);
}

// Null when the parent holds no element, even if it holds text.
const KVXML_Node *FirstChildElement(const KVXML_Node *parent) {
    for (const KVXML_Node *child = parent->GetFirstChildNode(); child; child = child->GetNextSiblingNode())
        if (child->GetNodeType() == KVXML_NodeType_Element)
            return child;
    return nullptr;
}

// Built once, at the first lookup, and only read afterwards.
const std::map<std::string, unsigned char> &SymbolTable() {
    static const std::map<std::string, unsigned char> table = [] {
        std::map<std::string, unsigned char> t = {
            {"bullet_round_solid", 183},
            {"bullet_diamond_solid", 168},
            {"emdash", 190},
            {"endash", 45},
            {"approxeq", 64},
            {"infinity", 165},
            {"function", 166},
            {"prop", 181},
            {"noteq", 185},
            {"definedas", 186},
            {"approx", 187},
            {"tm", 212},
            {"root", 214},
            {"inverteddelta", 209},
            {"uparrowkey", 173},
            {"downarrowkey", 175},
            {"leftarrowkey", 172},
            {"rightarrowkey", 174},
        };
        // The Greek letters stand at the Latin letters' places; small letters 32 above capitals.
        const std::pair<const char *, char> greek[] = {
            {"alpha", 'A'}, {"beta", 'B'}, {"gamma", 'G'}, {"delta", 'D'}, {"epsilon", 'E'},
            {"zeta", 'Z'},  {"eta", 'H'},  {"theta", 'Q'}, {"iota", 'I'},  {"kappa", 'K'},
            {"lamda", 'L'}, {"mu", 'M'},   {"nu", 'N'},    {"xi", 'X'},    {"omikron", 'O'},
            {"pi", 'P'},    {"rho", 'R'},  {"sigma", 'S'}, {"tau", 'T'},   {"upsilon", 'U'},
            {"phi", 'F'},   {"chi", 'C'},  {"psi", 'Y'},   {"omega", 'W'},
        };
        // A prefix tells the cases apart: "uomega" maps to 'W' (87) and "lomega" to 'w' (87 + 32 =
        // 119).
        for (const auto &[name, capital] : greek) {
            t[std::string("u") + name] = static_cast<unsigned char>(capital);
            t[std::string("l") + name] = static_cast<unsigned char>(capital + 32);
        }
        return t;
    }();
    return table;
}

// The length is passed explicitly because the array has no terminating zero. Codes above 127 keep
// their bit pattern through the cast to char.
KV_String OneCharText(unsigned char c) {
    const char text[1] = {static_cast<char>(c)};
    return KV_String(text, 1);
}

} // namespace

// The name must match a key exactly, including upper and lower case. An unknown name is reported
// by the assertion, and the fallback character keeps the text going if that returns.
unsigned char GetEquivalentSymbolFontCharForSymbolName(const KV_String &name) {
    const auto &table = SymbolTable();
    const auto found = table.find(std::string(name.GetCharPtr(), size_t(name.GetLength())));
    if (found != table.end())
        return found->second;
    KV_AssertFailed("false", SourceFile);
    return UnknownSymbolChar;
}

// The new Imp starts with a count of 1, which stands for this object, so nothing is incremented
// here.
KVFO_ParsedDocumentSection::KVFO_ParsedDocumentSection(KVFO_DistributionContext &context,
                                                       const KVFO_BlockStream &stream,
                                                       KVFO_PageSequenceGenerator *generator)
    : Imp(new KVFO_ParsedDocumentSectionImp(context, stream, generator)) {}

KVFO_ParsedDocumentSection::KVFO_ParsedDocumentSection(const KVFO_ParsedDocumentSection &other)
    : Imp(other.Imp) {
    // The count is a plain integer without locking, so copies of one section must not be made or
    // destroyed on several threads at once.
    ++Imp->ReferenceCount;
}

KVFO_ParsedDocumentSection &KVFO_ParsedDocumentSection::operator=(const KVFO_ParsedDocumentSection &other) {
    // Incrementing before Release makes self-assignment work: a count of 1 goes to 2 and back to
    // 1. In the other order Release would delete the Imp that is about to be assigned.
    ++other.Imp->ReferenceCount;
    Release();
    Imp = other.Imp;
    return *this;
}

KVFO_ParsedDocumentSection::~KVFO_ParsedDocumentSection() {
    Release();
}

// Gives up this object's share and deletes Imp with the last one, which also deletes the
// generator. Imp keeps its old value, so the caller must overwrite it or be the destructor.
void KVFO_ParsedDocumentSection::Release() {
    KV_AssertText(Imp->ReferenceCount > 0, "ReferenceCount > 0", "KVFO_ParsedDocumentSection");
    if (--Imp->ReferenceCount <= 0)
        delete Imp;
}

KVFO_ParsedDocument::KVFO_ParsedDocument(KVFO_DistributionContext &context)
    : Context(context), Options(context.Factory.GetFormattingOptions()) {}

KVFO_DocumentParser::KVFO_DocumentParser(const KVXML_Tree &tree, KVFO_DistributionContext &context)
    : Tree(tree), Context(context) {}

// The parser lives for one call, so Whitespace starts afresh for each document. The result keeps a
// reference to the context, which must therefore outlive it.
KVFO_ParsedDocument KVFO_ParseDocument(const KVXML_Tree &tree, KVFO_DistributionContext &context) {
    return KVFO_DocumentParser(tree, context).Parse();
}

KVFO_ParsedDocument KVFO_DocumentParser::Parse() {
    // Constructed before the walk begins, because its constructor records the factory's options
    // and these must not yet include the root element's attributes.
    KVFO_ParsedDocument document(Context);
    ParseDocumentElement(document);
    return document;
}

// Pushes first and then applies the element's attributes, so that the matching EndOptionsContext
// takes them away again. The cast requires an element node; callers pass the document element, a
// child found by ForEachChildElement or a node whose type they have tested.
void KVFO_DocumentParser::BeginOptionsContext(const KVXML_Node *element) {
    Context.Factory.PushCurrentOptionsStack();
    KVFO_ParseStandardOptions(static_cast<const KVXML_Node_Element *>(element), Context.Factory);
}

void KVFO_DocumentParser::EndOptionsContext() {
    Context.Factory.PopCurrentOptionsStack();
}

// Reads the options at the moment of the call. The place of a call relative to BeginOptionsContext
// therefore decides whose attributes an object gets, for instance those of the row or those of the
// cell in ParseTableElement.
KVFO_FormattingOptions KVFO_DocumentParser::CurrentOptions() {
    return Context.Factory.GetFormattingOptions();
}

void KVFO_DocumentParser::ParseDocumentElement(KVFO_ParsedDocument &document) {
    // An empty tree is an empty document: no sections.
    if (Tree.IsNull())
        return;
    const KVXML_Node *root = Tree.GetRootNode()->GetDocumentElementNode();
    if (!root)
        return;
    BeginOptionsContext(root);
    // Children with another name are passed over without an assertion, unlike in the levels below.
    ForEachChildElement(root, [&](const KVXML_Node *child) {
        if (child->GetLocalName() == SectionElementName())
            ProcessSection(child, document);
    });
    EndOptionsContext();
}

// Reads the page numbering first, then the content, and adds the finished section to the document.
// The generator is constructed before the section's own options context begins, so it gets the
// options of the enclosing document element.
void KVFO_DocumentParser::ProcessSection(const KVXML_Node *element, KVFO_ParsedDocument &document) {
    // Freed here if reading the section fails; the section takes it over at the end.
    auto generator = std::make_unique<KVFO_PageSequenceGenerator>(Context, CurrentOptions());

    // A missing or empty attribute means the same as "page_number_format_1".
    const KV_String format = element->GetAttributeValue("page_number_format", KV_String());
    if (format.IsEmpty() || format == "page_number_format_1")
        generator->SetPageNumberFormat(KVFO_PageSequenceGenerator::PageNumberFormat_1);
    else if (format == "page_number_format_i")
        generator->SetPageNumberFormat(KVFO_PageSequenceGenerator::PageNumberFormat_i);
    else
        KV_AssertFailed("false", SourceFile);

    // Without this attribute no initial number is set and the generator keeps its own default.
    const KV_String start = element->GetAttributeValue("start_page_number", KV_String());
    if (start == "continue") {
        generator->SetInitialPageNumber(KVFO_PageSequenceGenerator::ContinuePageNumber);
    } else if (!start.IsEmpty()) {
        // The DTD takes any text here: a value that is no page number is the document's fault.
        int32_t number = 0;
        // A failed conversion leaves the number at 0, so text that cannot be converted and values
        // such as 0 or -3 all meet in the one test below and give the same message.
        try {
            number = KV_StringSubs::StringToInt32WithoutSaturation(start.GetCharPtr(), start.GetLength());
        } catch (const KV_Exception &) {
        }
        if (number <= 0)
            throw KV_Exception("Invalid document",
                               "The start_page_number of a kvfo_section must be a number greater than 0 or "
                               "\"continue\", not \"" +
                                   start + "\".");
        generator->SetInitialPageNumber(number);
    }

    BeginOptionsContext(element);
    // Stays empty if the section has no kvfo_blockstream; if it has several, the last one replaces
    // those before it.
    KVFO_BlockStream primary(Context);
    ForEachChildElement(element, [&](const KVXML_Node *child) {
        if (IsElement(child, "kvfo_blockstream"))
            primary = ProcessBlockStreamElement(child);
        else if (IsElement(child, "kvfo_pagesequencegenerator"))
            ProcessPageSequenceGeneratorElement(child, *generator);
        else
            KV_AssertFailed("false", SourceFile);
    });
    EndOptionsContext();
    // The section made here is a temporary. The document stores a copy, which raises the count to
    // 2, and the temporary's destructor brings it back to 1.
    document.AddSection(KVFO_ParsedDocumentSection(Context, primary, generator.release()));
}

// Collects the margin frames of each page kind in a set and passes the set to the generator's
// setter for that kind. No options context is opened for the elements at these levels, so a
// frame's block stream starts from the section's options.
void KVFO_DocumentParser::ProcessPageSequenceGeneratorElement(const KVXML_Node *element,
                                                              KVFO_PageSequenceGenerator &generator) {
    using Location = KVFO_PageSequenceFrame::FrameLocationType;
    ForEachChildElement(element, [&](const KVXML_Node *setElement) {
        KV_CountedPtr<KVFO_PageSequenceFrameSet> frameSet(new KVFO_PageSequenceFrameSet);
        ForEachChildElement(setElement, [&](const KVXML_Node *frameElement) {
            KV_AssertText(frameElement->GetLocalName() == "kvfo_frame",
                          "FrameElement->GetLocalName() == \"kvfo_frame\"", SourceFile);
            // Only the first child element of a frame is read. A frame without one is left out of
            // the set.
            const KVXML_Node *streamElement = FirstChildElement(frameElement);
            KV_AssertText(streamElement, "BlockStreamElement", SourceFile);
            if (!streamElement)
                return;
            KV_AssertText(streamElement->GetLocalName() == "kvfo_blockstream",
                          "BlockStreamElement->GetLocalName() == \"kvfo_blockstream\"", SourceFile);
            // A missing or unknown location is reported by the assertion and otherwise treated as
            // the top margin.
            const KV_String locationName = frameElement->GetAttributeValue("location", KV_String());
            Location location = KVFO_PageSequenceFrame::FrameLocation_TopMargin;
            if (locationName == "bottommargin")
                location = KVFO_PageSequenceFrame::FrameLocation_BottomMargin;
            else if (locationName != "topmargin")
                KV_AssertFailed("false", SourceFile);
            frameSet->AddFrame(KV_CountedPtr<KVFO_PageSequenceFrame>(
                new KVFO_PageSequenceFrame(location, ProcessBlockStreamElement(streamElement))));
        });
        using Setter = void (KVFO_PageSequenceGenerator::*)(KV_CountedPtr<KVFO_PageSequenceFrameSet>);
        // Stays null for an element that is none of the four page kinds; the frames read for it
        // are then dropped together with the counted pointer.
        Setter setter = nullptr;
        if (IsElement(setElement, "kvfo_firstpage"))
            setter = &KVFO_PageSequenceGenerator::SetFrameSet_FirstPage;
        else if (IsElement(setElement, "kvfo_evenpage"))
            setter = &KVFO_PageSequenceGenerator::SetFrameSet_EvenPage;
        else if (IsElement(setElement, "kvfo_oddpage"))
            setter = &KVFO_PageSequenceGenerator::SetFrameSet_OddPage;
        else if (IsElement(setElement, "kvfo_otherpage"))
            setter = &KVFO_PageSequenceGenerator::SetFrameSet_OtherPage;
        if (setter)
            (generator.*setter)(frameSet);
        else
            KV_AssertFailed("false", SourceFile);
    });
}

// Serves the main text of a section as well as the frames in the page margins.
KVFO_BlockStream KVFO_DocumentParser::ProcessBlockStreamElement(const KVXML_Node *element) {
    BeginOptionsContext(element);
    KVFO_BlockStream stream(Context);
    ProcessChildBlockElements(element, stream);
    EndOptionsContext();
    return stream;
}

// Appends to the stream it is given. ProcessBlockGroupElement calls it with the outer stream, so
// grouped blocks end up in one flat sequence with their neighbours.
void KVFO_DocumentParser::ProcessChildBlockElements(const KVXML_Node *element, KVFO_BlockStream &stream) {
    ForEachChildElement(element, [&](const KVXML_Node *child) { ProcessBlockElement(child, stream); });
}

// A paragraph or table adds one block, so the last block of the stream is the one just read and
// receives the page id, which is empty if the attribute is missing. A group is excluded because
// the last block then belongs to one of its children, and setting the group's id would overwrite
// the child's.
void KVFO_DocumentParser::ProcessBlockElement(const KVXML_Node *element, KVFO_BlockStream &stream) {
    bool setsPageId = true;
    if (IsElement(element, "kvfo_para")) {
        ProcessParaElement(element, stream);
    } else if (IsElement(element, "kvfo_table")) {
        ProcessTableElement(element, stream);
    } else {
        setsPageId = false;
        if (IsElement(element, "kvfo_blockgroup"))
            ProcessBlockGroupElement(element, stream);
        else
            KV_AssertFailed("false", SourceFile);
    }
    if (setsPageId && stream.GetNumBlocks() > 0)
        stream.GetBlock(stream.GetNumBlocks() - 1)
            ->SetPageId(element->GetAttributeValue(PageIdAttributeName(), KV_String()));
}

void KVFO_DocumentParser::ProcessParaElement(const KVXML_Node *element, KVFO_BlockStream &stream) {
    BeginOptionsContext(element);
    ProcessParagraph(element, stream);
    EndOptionsContext();
}

// Opens no options context of its own: ProcessParaElement and the flow cells of a table have
// already opened one for the element. Whitespace may still describe the paragraph before, which
// has no effect because FixUpLastFlowObject does nothing until this paragraph has an object.
void KVFO_DocumentParser::ProcessParagraph(const KVXML_Node *element, KVFO_BlockStream &stream) {
    auto paragraph = std::make_unique<Paragraph>(Context, CurrentOptions());
    ProcessChildFlowNodes(element, *paragraph);
    // Also reached for a paragraph of nothing but whitespace, since ProcessTextNode adds no object
    // for it. Each paragraph put into a stream thus has at least one flow object.
    if (!paragraph->GetFirstObject())
        paragraph->AddFlowObject(new KVFO_FlowObject_Text(Context, CurrentOptions(), NullWordText()));
    stream.AddBlock(paragraph.release());
}

void KVFO_DocumentParser::ProcessTableElement(const KVXML_Node *element, KVFO_BlockStream &stream) {
    BeginOptionsContext(element);
    stream.AddBlock(ParseTableElement(element));
    EndOptionsContext();
}

// The caller must have opened the options context of the table element and must take over the
// returned table. The table is filled in a fixed order: BeginAddingRow, AddCell for each cell,
// FinishAddingRow, and AllRowsAdded once after the last row.
KVFO_Block_Table *KVFO_DocumentParser::ParseTableElement(const KVXML_Node *element) {
    auto table = std::make_unique<KVFO_Block_Table>(Context, CurrentOptions());
    ForEachChildElement(element, [&](const KVXML_Node *row) {
        if (!IsElement(row, "kvfo_row"))
            return;
        // Opened before BeginAddingRow so that the row is created with its own attributes.
        BeginOptionsContext(row);
        table->BeginAddingRow(CurrentOptions());
        ForEachChildElement(row, [&](const KVXML_Node *cell) {
            BeginOptionsContext(cell);
            // A block cell fills this stream with any number of blocks, while the text and inline
            // objects of a flow cell become one paragraph.
            KVFO_BlockStream content(Context);
            if (IsElement(cell, "kvfo_blockcell"))
                ProcessChildBlockElements(cell, content);
            else if (IsElement(cell, "kvfo_flowcell"))
                ProcessParagraph(cell, content);
            else
                KV_AssertFailed("false", SourceFile);
            // A cell without the attribute spans one column. Values such as 0 or 1001 are refused
            // before the table sees the cell.
            const int32_t span = cell->GetIntegerAttributeValue("columnspan", 1);
            // The DTD takes any text here; a cell stands in one place per column it spans.
            if (span < 1 || span > MostColumnsSpanned)
                throw KV_Exception(
                    "Invalid document",
                    KV_Format("The columnspan of a table cell must be a number from 1 to {$1}, "
                              "not \"{$2}\".",
                              MostColumnsSpanned, cell->GetAttributeValue("columnspan", KV_String())));
            // Must come before EndOptionsContext, as the cell takes its options from the context
            // still open here.
            table->AddCell(content, span, CurrentOptions(), KVFO_ParseTableCellSizeAttributes(cell));
            EndOptionsContext();
        });
        table->FinishAddingRow();
        EndOptionsContext();
    });
    table->AllRowsAdded();
    return table.release();
}

void KVFO_DocumentParser::ProcessBlockGroupElement(const KVXML_Node *element, KVFO_BlockStream &stream) {
    BeginOptionsContext(element);
    const auto *group = static_cast<const KVXML_Node_Element *>(element);
    // The names are set before the children are read, so that they are already in the context
    // while the group's blocks are built. They are not restored afterwards and hold until the next
    // chapter group.
    if (IsChapterGroup(group))
        Context.CurrentChapterNames = KVFO_GetTOCNameInfo(group);
    ProcessChildBlockElements(element, stream);
    EndOptionsContext();
}

void KVFO_DocumentParser::ProcessChildFlowNodes(const KVXML_Node *element, Paragraph &paragraph) {
    for (const KVXML_Node *child = element->GetFirstChildNode(); child; child = child->GetNextSiblingNode())
        ProcessFlowNode(child, paragraph);
}

// Text goes to one of two readers depending on the options in force, and nodes that are neither
// text nor elements are ignored. An element's options context covers its whole content and is
// closed here, so the methods called below may change the current options freely.
void KVFO_DocumentParser::ProcessFlowNode(const KVXML_Node *node, Paragraph &paragraph) {
    if (node->GetNodeType() == KVXML_NodeType_Text) {
        if (CurrentOptions().GetLinePreformatted())
            ProcessPreformattedTextNode(node, paragraph);
        else
            ProcessTextNode(node, paragraph);
        return;
    }
    if (node->GetNodeType() != KVXML_NodeType_Element)
        return;
    BeginOptionsContext(node);
    // A flow group only changes options and is no boundary of its own. In "ab" followed by a group
    // holding "cd" the two texts meet directly and stay one unbroken word.
    if (IsElement(node, "kvfo_flowgroup")) {
        ProcessChildFlowNodes(node, paragraph);
    } else {
        // An inline object counts as starting without whitespace. This must run before the object
        // is added, while the last object is still the one in front of it.
        FixUpLastFlowObject(paragraph.GetLastObject(), FlowObjectWhitespace_None);
        if (IsElement(node, "kvfo_bullet"))
            ProcessBulletElement(node, paragraph);
        else if (IsElement(node, "kvfo_symbol"))
            ProcessSymbolElement(node, paragraph);
        else if (IsElement(node, "kvfo_img"))
            ProcessImgElement(node, paragraph);
        else if (IsElement(node, "kvfo_picture"))
            ProcessPictureElement(node, paragraph);
        else if (IsElement(node, "kvfo_field"))
            ProcessFieldElement(node, paragraph);
        else if (IsElement(node, "kvfo_inlinetable"))
            ProcessInlineTableElement(node, paragraph);
        else if (IsElement(node, "kvfo_linebreak"))
            ProcessLinebreakElement(paragraph);
        else if (IsElement(node, "kvfo_pageref"))
            ProcessPageRefElement(node, paragraph);
        else
            KV_AssertFailed("false", SourceFile);
    }
    EndOptionsContext();
}

// Settles the join between the last object, whose ending is in Whitespace, and content that begins
// as "next" says. It must be called before that content is added and before Whitespace is updated.
void KVFO_DocumentParser::FixUpLastFlowObject(KVFO_FlowObject *last, FlowObjectWhitespaceType next) {
    if (!last)
        return;
    const bool preformattedBoundary =
        (Whitespace == FlowObjectWhitespace_Preformatted) != (next == FlowObjectWhitespace_Preformatted);
    // Exactly one side is preformatted, so the line ends here. If both are, the last object keeps
    // the settings from ProcessPreformattedTextNode, and the new text continues on the same line.
    if (preformattedBoundary) {
        // With no whitespace on either side, as in "foo" followed by a bold "bar", the parts must
        // stay together without a space. Whitespace on one side, as in "foo " and "bar", leaves
        // the object's own break and space settings untouched.
        last->SetWordBreakAfter(WordBreak::Always);
    } else if (Whitespace == FlowObjectWhitespace_None && next == FlowObjectWhitespace_None) {
        last->SetWordBreakAfter(WordBreak::Never);
        last->SetTrailingSpace(KVFO_FlowObject::TrailingSpace_None);
    }
}

void KVFO_DocumentParser::AddText(Paragraph &paragraph, const KV_String &text) {
    paragraph.AddFlowObject(new KVFO_FlowObject_Text(Context, CurrentOptions(), text));
}

// Makes one flow object per word. A run of whitespace has no object of its own, so its length is
// lost; whether the text starts or ends with whitespace matters only for the joins to its
// neighbours.
void KVFO_DocumentParser::ProcessTextNode(const KVXML_Node *node, Paragraph &paragraph) {
    // Kept in a local variable because chars points into it throughout the loop.
    const KV_String text = node->GetStringValue();
    const char *chars = text.GetCharPtr();
    const int32_t length = text.GetLength();
    FixUpLastFlowObject(paragraph.GetLastObject(), length > 0 && IsWhitespace(chars[0])
                                                       ? FlowObjectWhitespace_Space
                                                       : FlowObjectWhitespace_None);
    // For "  a bc " the words are taken from positions 2 to 3 and 4 to 6, with the end excluded;
    // the next round finds only whitespace and stops.
    for (int32_t i = 0; i < length;) {
        while (i < length && IsWhitespace(chars[i]))
            ++i;
        const int32_t begin = i;
        while (i < length && !IsWhitespace(chars[i]))
            ++i;
        if (i == begin)
            break;
        const KV_String word(chars + begin, i - begin);
        // Only a whole word matches: "a --- b" gets a dash, while "a---b" stays one ordinary word.
        if (word == EmDashText) {
            // The Symbol typeface must apply to the dash alone, so it gets a stack level of its
            // own that is removed before the next word.
            Context.Factory.PushCurrentOptionsStack();
            Context.Factory.SetFontTypeface(SymbolTypeface, true);
            AddText(paragraph, OneCharText(GetEquivalentSymbolFontCharForSymbolName("emdash")));
            Context.Factory.PopCurrentOptionsStack();
        } else {
            AddText(paragraph, word);
        }
    }
    // A node of whitespace alone adds no object but is still recorded here, which keeps the words
    // on its two sides from being joined.
    Whitespace = length > 0 && IsWhitespace(chars[length - 1]) ? FlowObjectWhitespace_Space
                                                               : FlowObjectWhitespace_None;
}

// Makes one object per line and keeps the spaces inside it.
void KVFO_DocumentParser::ProcessPreformattedTextNode(const KVXML_Node *node, Paragraph &paragraph) {
    FixUpLastFlowObject(paragraph.GetLastObject(), FlowObjectWhitespace_Preformatted);
    KVFO_FlowObject *previous = nullptr;
    for (KV_ReadOnlyIterator<KV_String> it = KV_GetStringLineIterator(node->GetStringValue(), '\n', 0);
         it.IsValid(); it.Increment()) {
        // Set only once a further line turns up. For "a\nb" the object "a" ends in a forced break,
        // while "b" keeps Never, and what follows it is decided by the next call of
        // FixUpLastFlowObject.
        if (previous)
            previous->SetWordBreakAfter(WordBreak::Always);
        auto *line = new KVFO_FlowObject_Text(Context, CurrentOptions(), it.Value());
        line->SetWordBreakAfter(WordBreak::Never);
        line->SetTrailingSpace(KVFO_FlowObject::TrailingSpace_None);
        paragraph.AddFlowObject(line);
        previous = line;
    }
    Whitespace = FlowObjectWhitespace_Preformatted;
}

// Sets the content as a run that cannot break and pads it with spaces to the given width, with the
// content standing towards the right, next to the text.
void KVFO_DocumentParser::ProcessBulletElement(const KVXML_Node *element, Paragraph &paragraph) {
    const KVFO_Dist width = KVFO_ParseDistance(element->GetAttributeValue("width", KV_String()), 1.0,
                                               KVFO_ParseDistance_NoRelative);
    // Taken before the content is read, so that it separates the bullet's objects from earlier
    // ones and marks the place for the leading space.
    const Paragraph::MarkType mark = paragraph.GetMark();
    ProcessChildFlowNodes(element, paragraph);

    KVFO_Dist contentWidth = 0;
    for (KV_ReadOnlyIterator<KVFO_FlowObject *> it = paragraph.GetObjectsSinceMark(mark); it.IsValid();) {
        KVFO_FlowObject *object = it.Value();
        // Advanced before the object is handled, because an iterator that has run out identifies
        // the last object.
        it.Increment();
        const bool isLast = !it.IsValid();
        object->SetWordBreakAfter(WordBreak::Never);
        // The last object gets no trailing space, since the gap added below takes its place.
        // Stretchable spaces inside become fixed, so that stretching a line cannot alter the width
        // measured here.
        if (isLast)
            object->SetTrailingSpace(KVFO_FlowObject::TrailingSpace_None);
        else if (object->GetTrailingSpace() == KVFO_FlowObject::TrailingSpace_Stretchable)
            object->SetTrailingSpace(KVFO_FlowObject::TrailingSpace_Fixed);
        contentWidth += object->GetWidthLimits(-1.0).Min;
        if (!isLast)
            contentWidth += object->GetTrailingHorizontalEscapement();
    }

    // With a width of 10 and content of 3, 7 remain: a gap of 2.5 after the content and a lead of
    // 4.5 before it. Content of 9 leaves a gap of 1 and no lead, and content of 12 gets neither
    // and sticks out beyond the width.
    const KVFO_Dist remaining = std::max<KVFO_Dist>(0, width - contentWidth);
    const KVFO_Dist gap = std::min(BulletGap, remaining);
    const KVFO_Dist lead = remaining - gap;
    auto makeSpace = [&](KVFO_Dist w) {
        auto *space = new KVFO_FlowObject_Space(Context, CurrentOptions(), w);
        // Neither space allows a break after it, so lead, content, gap and the first word of the
        // text stay on one line.
        space->SetWordBreakAfter(WordBreak::Never);
        space->SetTrailingSpace(KVFO_FlowObject::TrailingSpace_None);
        return space;
    };
    if (lead > 0)
        paragraph.AddFlowObjectAtMark(makeSpace(lead), mark);
    if (gap > 0)
        paragraph.AddFlowObject(makeSpace(gap));
    // Ordinary content that follows then leaves the break and space settings made here as they
    // are.
    Whitespace = FlowObjectWhitespace_Space;
}

void KVFO_DocumentParser::ProcessSymbolElement(const KVXML_Node *element, Paragraph &paragraph) {
    const unsigned char c =
        GetEquivalentSymbolFontCharForSymbolName(element->GetAttributeValue("name", KV_String()));
    // Needs no push of its own: ProcessFlowNode has opened a context for this element and closes
    // it afterwards.
    Context.Factory.SetFontTypeface(SymbolTypeface, true);
    AddText(paragraph, OneCharText(c));
    Whitespace = FlowObjectWhitespace_None;
}

void KVFO_DocumentParser::ProcessFieldElement(const KVXML_Node *element, Paragraph &paragraph) {
    paragraph.AddFlowObject(new KVFO_FlowObject_FixupText(Context, CurrentOptions(),
                                                          element->GetAttributeValue("name", KV_String())));
    // Text that follows directly stays attached, such as a full stop after a field.
    Whitespace = FlowObjectWhitespace_None;
}

void KVFO_DocumentParser::ProcessImgElement(const KVXML_Node *element, Paragraph &paragraph) {
    const KV_AbsoluteURI uri = KV_URI(element->GetAttributeValue("src", KV_String()), 0)
                                   .MakeAbsolute(Context.ExternalContext.GetReferenceURI());
    const bool resample = element->GetBooleanAttributeValue("resample", true);
    const bool standardColors = element->GetBooleanAttributeValue("standard_colors", false);
    const KVFO_Cache::ImageInfoType info = Context.ImageCache->GetImageInfo(uri);

    const KVPIC_Size unitsPerMillimeter = Context.Canvas.GetCanvasToDeviceLengthConversionFactor();
    const double unitsPerPixel = Context.Canvas.GetPseudoPixelRealFactor();
    // Converts pixels to device units and these to millimetres: 200 pixels at 2 units per pixel
    // and 10 units per millimetre give 40. The absolute value keeps the size positive whatever
    // sign the factors have.
    const KVFO_Point natural(std::fabs(info.Size.x * unitsPerPixel / unitsPerMillimeter.x),
                             std::fabs(info.Size.y * unitsPerPixel / unitsPerMillimeter.y));
    const KVFO_BoxSizeType box = KVFO_ParseBoxSizeAttributes(element, natural, KVFO_Point(-1, -1));

    const KVFO_FormattingOptions options = CurrentOptions();
    // The error object takes the box as parsed, without KeepImageProportions, as there is no image
    // whose proportions could be kept.
    if (info.ErrorLoadingImage) {
        paragraph.AddFlowObject(new KVFO_FlowObject_Error(Context, options, box));
    } else {
        KVIMG_ColorTransformation transformation(2);
        // Replaces the two proxy colours with the background and text colours in force here, so
        // that the image matches its surroundings. Without the attribute the transformation has no
        // pairs.
        if (standardColors) {
            transformation.AddPair(KVFO_GetStandardBackgroundProxyColor(), options.GetBackgroundColor());
            transformation.AddPair(KVFO_GetStandardForegroundProxyColor(), options.GetTextColor());
        }
        paragraph.AddFlowObject(new KVFO_FlowObject_Img(
            Context, options, uri, KeepImageProportions(box, natural), resample, transformation));
    }
    Whitespace = FlowObjectWhitespace_None;
}

void KVFO_DocumentParser::ProcessPictureElement(const KVXML_Node *element, Paragraph &paragraph) {
    const KVFO_ExternalContext::PicturePtr picture =
        Context.ExternalContext.GetPicture(element->GetAttributeValue("name", KV_String()));
    const KVFO_BoxSizeType box = KVFO_ParseBoxSizeAttributes(
        element, KVFO_Point(PictureMinSize, PictureMinSize), KVFO_Point(PictureMaxSize, PictureMaxSize));
    // A picture that is not found is replaced by an error object with the same box.
    if (picture)
        paragraph.AddFlowObject(new KVFO_FlowObject_Picture(Context, CurrentOptions(), picture, box));
    else
        paragraph.AddFlowObject(new KVFO_FlowObject_Error(Context, CurrentOptions(), box));
    Whitespace = FlowObjectWhitespace_None;
}

void KVFO_DocumentParser::ProcessInlineTableElement(const KVXML_Node *element, Paragraph &paragraph) {
    KVFO_Block_Table *table = ParseTableElement(element);
    paragraph.AddFlowObject(new KVFO_FlowObject_Block(Context, CurrentOptions(), table));
    // Must be set after the table is parsed, because reading the cells' text changes Whitespace as
    // well.
    Whitespace = FlowObjectWhitespace_None;
}

// A line break has no object of its own but is a property of the object before it. At the start of
// a paragraph it therefore does nothing, and a second one directly after the first adds no empty
// line.
void KVFO_DocumentParser::ProcessLinebreakElement(Paragraph &paragraph) {
    if (KVFO_FlowObject *last = paragraph.GetLastObject())
        last->SetWordBreakAfter(WordBreak::Always);
    // With None here, text following without a space, as in "foo", line break, "bar", would make
    // FixUpLastFlowObject turn the forced break back into Never.
    Whitespace = FlowObjectWhitespace_Space;
}

void KVFO_DocumentParser::ProcessPageRefElement(const KVXML_Node *element, Paragraph &paragraph) {
    // Without pagination no object is added and Whitespace stays as it was.
    if (!Context.Paginate)
        return;
    paragraph.AddFlowObject(new KVFO_FlowObject_PageRefFixupText(
        Context, CurrentOptions(), element->GetAttributeValue("target", KV_String())));
    // Unlike after a field, text that follows directly is not tied to the reference.
    Whitespace = FlowObjectWhitespace_Space;
}
