/*
 * Turns the block elements of a report document, such as paragraphs, tables, lists, captions and
 * notes, into kvfo_ markup. Each rule's Applies tests the current element; typically its Apply
 * then writes an opening tag, has the context process the children and writes the closing tag.
 * State that children need is pushed on the context as a KVRPT_TableContext or KVRPT_ListContext
 * and popped afterwards, so nested tables and lists keep their own columns and numbers. Column
 * headers must come before the cells that use their justification. Caption numbers and cross
 * reference labels live in shared report state that outlasts a single rule.
 */
#include "KVRPT_BlockRules.h"

#include "KV_Assert.h"
#include "KV_StringSymbolReplacer.h"

#include <string>

using namespace KVRPT;

namespace {

constexpr const char *SourceFile = "lib/KVRPT/KVRPT_BlockRules";

KV_String Decimal(int32_t n) {
    return KV_String(std::to_string(n).c_str());
}

// The columns of the table being written, recorded by its column headers.
class KVRPT_TableContext : public KVXTR_RuleContextAdditionalInfo {
public:
    struct ColumnInfoType {
        KV_String HeaderText;
        KV_String Justification;
    };
    std::vector<ColumnInfoType> Columns;
    // Counts declared headers. Columns can be longer, because reading a cell beyond the headers
    // also grows it.
    int32_t NumColumns = 0;
    // Set to 0 by each row and raised by each cell, this is how a cell finds the column whose
    // justification it takes.
    int32_t CurrentColumn = 0;

    // Reading beyond the end grows the columns with empty entries.
    ColumnInfoType &Column(int32_t index) {
        if (index < 0)
            index = 0;
        if (size_t(index) >= Columns.size())
            Columns.resize(size_t(index) + 1);
        // The reference lasts until the next call that grows the vector, so callers use it at once
        // or copy from it.
        return Columns[size_t(index)];
    }
};

// The list being written: its next item number and its bullet.
class KVRPT_ListContext : public KVXTR_RuleContextAdditionalInfo {
public:
    KVRPT_ListContext(const KV_String &bulletTemplate, bool compact)
        : BulletTemplate(bulletTemplate), Compact(compact) {}
    // Read when the first paragraph of an item is written and raised when the item ends, so in
    // between it names the item in progress.
    int32_t NextItemNumber = 1;
    // May hold markup, such as a kvfo_symbol tag, as well as the symbol {ItemNumber}; it is
    // written without encoding.
    KV_String BulletTemplate;
    bool Compact;
};

// Replaces {ItemNumber} in a bullet template by the current list's next item number: capital
// letters with the argument "A", small letters with "a", decimal otherwise.
class BullerSymbolReplacer : public KV_AbstractStringSymbolReplacer {
public:
    explicit BullerSymbolReplacer(KVXTR_RuleContext &context) : Context(context) {}
    bool ProcessSymbol(KV_String &symbol, const KV_String &parameters) override {
        // symbol carries the name in and the replacement out. It is compared in capitals although
        // the template spells ItemNumber, so this relies on the base class to pass names in
        // capitals.
        if (symbol != "ITEMNUMBER")
            return false;
        const KVRPT_ListContext *list = KVXTR_AdditionalInfo<KVRPT_ListContext>::GetCurrent(Context);
        const int32_t n = list ? list->NextItemNumber : 1;
        // KVRPT_LetterCount is given 0 for the first item, hence n - 1.
        if (parameters == "A")
            symbol = KVRPT_LetterCount(n - 1);
        else if (parameters == "a") {
            symbol = KVRPT_LetterCount(n - 1);
            symbol.ToLower();
        } else
            symbol = Decimal(n);
        return true;
    }

private:
    KVXTR_RuleContext &Context;
};

// Child filters that pick the first para element of a list item, or everything else.
class KVRPT_Rule_ListItem_FirstParaTest {
public:
    // Advances the counter for para elements alone: text or a list ahead of the first para does
    // not use up its place. The answer depends on earlier calls, so the filter must see each child
    // once and in document order.
    bool IsFirstParaElement(const KVXML_Node *node) {
        if (node->GetNodeType() != KVXML_NodeType_Element || node->GetExpandedName() != ParaElementName)
            return false;
        return Counter++ == 0;
    }
    // Uses the same counter, so for children para, list, para it answers false, true, true.
    bool IsNotFirstParaElement(const KVXML_Node *node) { return !IsFirstParaElement(node); }
    // Needed between two passes over the same children. Without it the first para would count as a
    // later one in the second pass and be written twice.
    void Reset() { Counter = 0; }

private:
    int32_t Counter = 0;
};

bool IsList(const KVXML_Node *node) {
    // A null node is accepted because WriteList passes a parent that may not exist.
    return node && node->GetNodeType() == KVXML_NodeType_Element &&
           (node->GetExpandedName() == OrderedListElementName ||
            node->GetExpandedName() == UnorderedListElementName);
}

bool IsTitle(const KVXML_Node *node) {
    return node->GetNodeType() == KVXML_NodeType_Element && node->GetExpandedName() == TitleElementName;
}

// Writes a list's children, inside a block group when it has an id, is nested or is compact.
void WriteList(KVXTR_RuleContext &context, KVRPT_ListContext *list) {
    const KVXML_Node *node = context.GetCurrentNode();
    const KV_String id = KVRPT_Attribute(node, IdAttributeName);
    // Only a list directly inside a list counts. One inside a list item gets its indent from the
    // block group that KVRPT_Rule_ListItem writes.
    const bool nested = IsList(node->GetParentNode());
    const bool compact = list->Compact;
    // While it is on the context, the items and bullets below find this list; popping it brings an
    // outer list back with its number unchanged.
    context.PushAdditionalInfo(list);
    if (id.IsEmpty() && !nested && !compact)
        context.ProcessChildren();
    else {
        context.CopyLiteralText("<kvfo_blockgroup");
        if (!id.IsEmpty())
            context.CopyLiteralText(" id='" + KVXTR_EncodeText(id) + "'");
        if (nested)
            context.CopyLiteralText("  block_left_indent='+ " + ListItemIndent + "'");
        if (compact)
            context.CopyLiteralText("  block_space_before='0 mm'  block_space_after='3 pt'");
        context.CopyLiteralText(">");
        context.ProcessChildren();
        context.CopyLiteralText("</kvfo_blockgroup>");
    }
    context.PopAdditionalInfo();
}

// opening is a start tag without its closing bracket and may already carry attributes; the id is
// added to it before the tag is closed.
void WriteElementTagWithId(KVXTR_RuleContext &context, const char *opening) {
    context.CopyLiteralText(opening);
    context.CopyAttribute(IdAttributeName);
    context.CopyLiteralText(">\n");
}

const KVRPT_NoteType &NoteTypeOf(const KV_String &type) {
    for (const KVRPT_NoteType &t : KVRPT_NoteTypes)
        if (type == t.Type)
            return t;
    // Only an unvalidated document has another type; it is shown as a plain note.
    KV_AssertFailed("false", SourceFile);
    return KVRPT_NoteTypes[0];
}

} // namespace

bool KVRPT_Rule_Para::Applies(KVXTR_RuleContext &context) const {
    return context.IsElement(ParaElementName);
}

void KVRPT_Rule_Para::Apply(KVXTR_RuleContext &context) const {
    WriteElementTagWithId(context, "<kvfo_para");
    context.ProcessChildren();
    context.CopyLiteralText("\n</kvfo_para>\n");
}

bool KVRPT_Rule_Table::Applies(KVXTR_RuleContext &context) const {
    return context.IsElement(TableElementName);
}

void KVRPT_Rule_Table::Apply(KVXTR_RuleContext &context) const {
    WriteElementTagWithId(context, "<kvfo_table");
    // A new context for each table starts at column 0 with no columns, so a table inside a cell
    // does not disturb the outer one.
    context.PushAdditionalInfo(new KVRPT_TableContext);
    context.ProcessChildren();
    context.PopAdditionalInfo();
    context.CopyLiteralText("\n</kvfo_table>\n");
}

bool KVRPT_Rule_TableHeader::Applies(KVXTR_RuleContext &context) const {
    return context.IsElement(TableHeaderElementName);
}

void KVRPT_Rule_TableHeader::Apply(KVXTR_RuleContext &context) const {
    // The column headers run first: they write nothing themselves but fill the table context, from
    // which the whole header row is then written.
    context.ProcessChildren();
    KVRPT_TableContext *table = KVXTR_AdditionalInfo<KVRPT_TableContext>::GetCurrent(context);
    if (!table)
        return;
    bool anyText = false;
    for (int32_t i = 0; i < table->NumColumns; ++i)
        anyText = anyText || !table->Column(i).HeaderText.IsEmpty();
    // Headers without text give no row, but their justifications are already recorded and still
    // apply to the cells.
    if (!anyText)
        return;
    context.CopyLiteralText(
        "<kvfo_row background_color='standard color - subtle highlighted background' "
        "text_color='standard color - subtle highlighted text' font_weight='bold' "
        "cell_bottom_border_thickness='2 pt' cell_bottom_border_color='standard color - default "
        "text' justification='center'>\n");
    for (int32_t i = 0; i < table->NumColumns; ++i)
        context.CopyLiteralText("<kvfo_flowcell>" + KVXTR_EncodeText(table->Column(i).HeaderText) +
                                "</kvfo_flowcell>\n");
    context.CopyLiteralText("</kvfo_row>\n");
}

bool KVRPT_Rule_TableColumnHeader::Applies(KVXTR_RuleContext &context) const {
    return context.IsElement(TableColumnHeaderElementName);
}

void KVRPT_Rule_TableColumnHeader::Apply(KVXTR_RuleContext &context) const {
    KVRPT_TableContext *table = KVXTR_AdditionalInfo<KVRPT_TableContext>::GetCurrent(context);
    if (!table)
        return;
    const KVXML_Node *node = context.GetCurrentNode();
    // A missing horzjust means centred, and decimal is treated as right, so numbers line up at
    // their right edge.
    const KV_String horzjust = node->GetAttributeValue("horzjust", "center");
    KV_String justification;
    if (horzjust == "decimal" || horzjust == "right")
        justification = "right";
    else if (horzjust == "left" || horzjust == "center")
        justification = horzjust;
    else
        KV_AssertFailed("false", SourceFile);
    KVRPT_TableContext::ColumnInfoType &column = table->Column(table->NumColumns);
    column.HeaderText = node->GetStringValue();
    column.Justification = justification;
    ++table->NumColumns;
}

bool KVRPT_Rule_TableRow::Applies(KVXTR_RuleContext &context) const {
    return context.IsElement(TableRowElementName);
}

void KVRPT_Rule_TableRow::Apply(KVXTR_RuleContext &context) const {
    if (KVRPT_TableContext *table = KVXTR_AdditionalInfo<KVRPT_TableContext>::GetCurrent(context))
        table->CurrentColumn = 0;
    WriteElementTagWithId(context, "<kvfo_row");
    context.ProcessChildren();
    context.CopyLiteralText("</kvfo_row>\n");
}

bool KVRPT_Rule_TableCell::Applies(KVXTR_RuleContext &context) const {
    return context.IsElement(TableCellElementName) || context.IsElement(TableBlockCellElementName);
}

void KVRPT_Rule_TableCell::Apply(KVXTR_RuleContext &context) const {
    const KV_String kind = context.IsElement(TableCellElementName) ? "flow" : "block";
    KVRPT_TableContext *table = KVXTR_AdditionalInfo<KVRPT_TableContext>::GetCurrent(context);
    const KV_String justification = table ? table->Column(table->CurrentColumn).Justification : KV_String();
    // A cell beyond the declared columns has no justification of its own; it is left out rather
    // than written empty, which the document engine's DTD would reject.
    context.CopyLiteralText("<kvfo_" + kind + "cell");
    if (!justification.IsEmpty())
        context.CopyLiteralText(" justification='" + justification + "'");
    for (const char *name : {"width", "min_width", "max_width", "height", "min_height", "max_height", "id"})
        context.CopyAttribute(name);
    context.CopyLiteralText(">\n");
    context.ProcessChildren();
    context.CopyLiteralText("</kvfo_" + kind + "cell>\n");
    if (table)
        ++table->CurrentColumn;
}

bool KVRPT_Rule_OrderedList::Applies(KVXTR_RuleContext &context) const {
    return context.IsElement(OrderedListElementName);
}

void KVRPT_Rule_OrderedList::Apply(KVXTR_RuleContext &context) const {
    // The argument 1 is neither A nor a, so numbers are decimal: the third item gets 3 and a full
    // stop.
    static const KV_String BulletTemplate = "{ItemNumber 1}.";
    WriteList(context, new KVRPT_ListContext(BulletTemplate, false));
}

bool KVRPT_Rule_UnorderedList::Applies(KVXTR_RuleContext &context) const {
    return context.IsElement(UnorderedListElementName);
}

void KVRPT_Rule_UnorderedList::Apply(KVXTR_RuleContext &context) const {
    static const KV_String Bullet = "<kvfo_symbol name='bullet_round_solid'/>";
    static const KV_String CompactBullet = "<kvfo_symbol font_height='- 2 pt' name='bullet_round_solid'/>";
    const bool compact = KVRPT_Attribute(context.GetCurrentNode(), "style") == "compact";
    WriteList(context, new KVRPT_ListContext(compact ? CompactBullet : Bullet, compact));
}

bool KVRPT_Rule_ListItem::Applies(KVXTR_RuleContext &context) const {
    return context.IsElement(ListItemElementName);
}

void KVRPT_Rule_ListItem::Apply(KVXTR_RuleContext &context) const {
    const KV_String id = KVRPT_Attribute(context.GetCurrentNode(), IdAttributeName);
    if (!id.IsEmpty())
        context.CopyLiteralText("<kvfo_blockgroup id='" + KVXTR_EncodeText(id) + "'>\n");
    // The children are processed twice: first the opening para in the mode that gives it the
    // bullet, then everything else in an indented group after that mode is popped. An item without
    // a para gets no bullet but still counts.
    KVRPT_Rule_ListItem_FirstParaTest test;
    context.PushRuleMode(FirstListItemRuleMode);
    context.ProcessChildren(
        KV_Functor<bool, const KVXML_Node *>(&test, &KVRPT_Rule_ListItem_FirstParaTest::IsFirstParaElement));
    context.PopRuleMode();
    context.CopyLiteralText("<kvfo_blockgroup block_left_indent='+ " + ListItemIndent + "'>\n");
    test.Reset();
    context.ProcessChildren(KV_Functor<bool, const KVXML_Node *>(
        &test, &KVRPT_Rule_ListItem_FirstParaTest::IsNotFirstParaElement));
    context.CopyLiteralText("</kvfo_blockgroup>\n");
    // Raised after both passes, since the bullet of this item reads the number; nested lists have
    // raised their own by then.
    if (KVRPT_ListContext *list = KVXTR_AdditionalInfo<KVRPT_ListContext>::GetCurrent(context))
        ++list->NextItemNumber;
    if (!id.IsEmpty())
        context.CopyLiteralText("</kvfo_blockgroup>");
}

bool KVRPT_Rule_Para_FirstListItemMode::Applies(KVXTR_RuleContext &context) const {
    // Tests the same element as KVRPT_Rule_Para; the rule mode pushed by KVRPT_Rule_ListItem
    // decides which of the two is used.
    return context.IsElement(ParaElementName);
}

void KVRPT_Rule_Para_FirstListItemMode::Apply(KVXTR_RuleContext &context) const {
    // Later lines are indented by the bullet's width, so they line up with the text after the
    // bullet.
    context.CopyLiteralText("<kvfo_para line_first_indent = '0 in' line_subsequent_indent = '" +
                            ListItemIndent + "'");
    context.CopyAttribute(IdAttributeName);
    context.CopyLiteralText(">\n");
    // Outside a list the bullet element is still written, but empty.
    const KVRPT_ListContext *list = KVXTR_AdditionalInfo<KVRPT_ListContext>::GetCurrentIfExists(context);
    BullerSymbolReplacer replacer(context);
    context.CopyLiteralText("<kvfo_bullet width = '" + ListItemIndent + "'>" +
                            (list ? replacer.Process(list->BulletTemplate) : KV_String()) +
                            "</kvfo_bullet>\n");
    context.ProcessChildren();
    context.CopyLiteralText("\n</kvfo_para>\n");
}

bool KVRPT_Rule_Caption::Applies(KVXTR_RuleContext &context) const {
    return context.IsElement(CaptionElementName);
}

void KVRPT_Rule_Caption::Apply(KVXTR_RuleContext &context) const {
    WriteElementTagWithId(context, "\n<kvfo_blockgroup block_justification='center'");
    // Two passes put the title beneath the content wherever it stands in the caption, while
    // KVRPT_Rule_Exhibit keeps document order.
    context.ProcessChildren([](const KVXML_Node *node) { return !IsTitle(node); });
    context.CopyLiteralText("\n");
    context.ProcessChildren(&IsTitle);
    context.CopyLiteralText("</kvfo_blockgroup>\n");
}

bool KVRPT_Rule_Exhibit::Applies(KVXTR_RuleContext &context) const {
    return context.IsElement(ExhibitElementName);
}

void KVRPT_Rule_Exhibit::Apply(KVXTR_RuleContext &context) const {
    WriteElementTagWithId(context, "\n<kvfo_blockgroup block_justification='center'");
    context.ProcessChildren();
    context.CopyLiteralText("</kvfo_blockgroup>\n");
}

bool KVRPT_Rule_CaptionTitle::Applies(KVXTR_RuleContext &context) const {
    // Titles of other elements are not taken, because Apply reads type and id from the parent as a
    // caption's.
    return context.IsElement(TitleElementName) && context.IsParentElement(CaptionElementName);
}

void KVRPT_Rule_CaptionTitle::Apply(KVXTR_RuleContext &context) const {
    const KVXML_Node *caption = context.GetCurrentNode()->GetParentNode();
    const KV_String typeText = KVRPT_Attribute(caption, "type");
    // Serves as index both into KVRPT_CaptionTypeNames and into the counters, so the names must
    // keep the order of KVRPT_CaptionType.
    int32_t type = -1;
    for (int32_t i = 0; i < KVRPT_NumCaptionTypes; ++i)
        if (typeText == KVRPT_CaptionTypeNames[i].Type)
            type = i;
    if (type < 0) {
        KV_AssertFailed("false", SourceFile);
        type = int32_t(KVRPT_CaptionType::Table);
    }
    KVRPT_FormattingStylesheetOptions *options = KVRPT_CurrentOptions(context);
    KVRPT_StandardOptions *state = KVRPT_CurrentState(context);
    // Without options or state, captions are written unnumbered and wholly bold; with numbers,
    // just the label is bold.
    const bool numbered = options && state && options->GetAutoPrefixCaptions();
    context.CopyLiteralText(
        "<kvfo_para font_height='- 2 pt' justification='center' block_keep_together='true' "
        "block_break_before='never'");
    if (!numbered)
        context.CopyLiteralText(" font_weight='bold'");
    context.CopyLiteralText(">\n");
    if (numbered) {
        // Each caption type has its own counter, raised before use, so a counter at 0 gives 1;
        // with section label 2 the number then reads 2.1.
        const int32_t count = ++state->CaptionCounters[size_t(type)];
        const KV_String label = KV_String(KVRPT_CaptionTypeNames[type].Label) + " " +
                                state->GetCurrentPrimarySectionCountLabel() + "." + Decimal(count);
        context.CopyLiteralText("<kvfo_flowgroup font_weight='bold'>" + label + "</kvfo_flowgroup> ");
        const KV_String id = KVRPT_Attribute(caption, IdAttributeName);
        // The label is stored only for a numbered caption with an id, and the map is keyed by the
        // id as it stands in the document, not encoded.
        if (!id.IsEmpty())
            state->CrossReferenceLabels[id] =
                "<kvfo_flowgroup font_italic='true'>" + label + "</kvfo_flowgroup>";
    }
    context.ProcessChildren();
    context.CopyLiteralText("\n</kvfo_para>\n");
}

bool KVRPT_Rule_Note::Applies(KVXTR_RuleContext &context) const {
    return context.IsElement(NoteElementName);
}

void KVRPT_Rule_Note::Apply(KVXTR_RuleContext &context) const {
    const KVXML_Node *node = context.GetCurrentNode();
    const KVRPT_NoteType &type = NoteTypeOf(node->GetAttributeValue("type", "note"));
    const KV_String id = KVRPT_Attribute(node, IdAttributeName);
    if (!id.IsEmpty())
        context.CopyLiteralText("<kvfo_blockgroup id='" + KVXTR_EncodeText(id) + "'>");
    // The heading is kept with the body by block_break_after, and the leading KV_String makes the
    // chain of plus signs join strings.
    context.CopyLiteralText(KV_String("<kvfo_para block_keep_together='true' block_break_after='never' "
                                      "justification='left' font_weight='bold' font_italic='true'> "
                                      "<kvfo_img src='intres:") +
                            type.Icon + "' width='" + Decimal(type.WidthInMillimeters) +
                            " mm' standard_colors='true'/>\n" + type.Label + ":\n</kvfo_para>\n" +
                            "<kvfo_blockgroup block_left_indent='+ 0.4 in'>\n");
    context.ProcessChildren();
    context.CopyLiteralText("\n</kvfo_blockgroup>\n");
    if (!id.IsEmpty())
        context.CopyLiteralText("</kvfo_blockgroup>");
}

bool KVRPT_Rule_BlockQuote::Applies(KVXTR_RuleContext &context) const {
    return context.IsElement(BlockQuoteElementName);
}

void KVRPT_Rule_BlockQuote::Apply(KVXTR_RuleContext &context) const {
    // A quotation stands among blocks but holds flow text, so it is written as a paragraph; bare
    // text between blocks is not a formatted document.
    WriteElementTagWithId(context, "<kvfo_para");
    context.ProcessChildren();
    context.CopyLiteralText("\n</kvfo_para>\n");
}

bool KVRPT_Rule_Tagline::Applies(KVXTR_RuleContext &context) const {
    return context.IsElement(TaglineElementName) || context.IsElement(TagimageElementName);
}

void KVRPT_Rule_Tagline::Apply(KVXTR_RuleContext &) const {
    KV_AssertFailed("false", SourceFile);
}

bool KVRPT_Rule_DefList::Applies(KVXTR_RuleContext &context) const {
    return context.IsElement(DefListElementName);
}

void KVRPT_Rule_DefList::Apply(KVXTR_RuleContext &) const {
    KV_AssertFailed("false", SourceFile);
}

bool KVRPT_Rule_Pre::Applies(KVXTR_RuleContext &context) const {
    return context.IsElement(PreElementName);
}

void KVRPT_Rule_Pre::Apply(KVXTR_RuleContext &context) const {
    context.CopyLiteralText(
        "<kvfo_para font_family='monospace' font_height='10 pt' line_preformatted='true'");
    context.CopyAttribute(IdAttributeName);
    // Closed without the newline that WriteElementTagWithId adds, which preformatted text could
    // show as an extra line.
    context.CopyLiteralText(">");
    context.ProcessChildren();
    context.CopyLiteralText("</kvfo_para>\n");
}

bool KVRPT_Rule_Raw_Codes_KVFO::Applies(KVXTR_RuleContext &context) const {
    return context.IsElement(Raw_Codes_KVFO_ElementName);
}

void KVRPT_Rule_Raw_Codes_KVFO::Apply(KVXTR_RuleContext &context) const {
    // The element's text is formatting markup already, so it is written without encoding and must
    // be well formed by itself.
    context.CopyLiteralText(context.GetCurrentNode()->GetStringValue());
}

bool KVRPT_Rule_Raw_Codes_HTML::Applies(KVXTR_RuleContext &context) const {
    return context.IsElement(Raw_Codes_HTML_ElementName);
}

// Applies claims the element, so its HTML is dropped here and does not reach the output as text.
void KVRPT_Rule_Raw_Codes_HTML::Apply(KVXTR_RuleContext &) const {}
