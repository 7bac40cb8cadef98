/*
 * Rewrites an XML text with uniform line breaks and indentation while tracking where chosen input
 * offsets end up in the output. Format runs the inherited parser, whose notifications arrive at
 * the Note methods, and these write through AddToLine. Spaces and line breaks are mostly not
 * written at once but noted in SpacePending and LineBreakPending, and settled when the next item
 * shows what is needed. Block elements get their own lines and indent their content, while other
 * elements run on within the text. Reference points are resolved in one forward pass, so they must
 * be added before Format and queried after it.
 */
#include "KVXML_Formatter.h"

#include "KV_Assert.h"
#include "KV_Exception.h"

#include <algorithm>

static const char SourceFile[] = "KVXML_Formatter.cpp";

namespace {

bool IsWhite(char c) {
    return c == ' ' || c == '\t' || c == '\n' || c == '\r';
}

// Walks the table until its null entry, so every table passed in must end with nullptr.
bool IsOneOf(const KV_String &name, const char *const *names) {
    for (; *names; ++names)
        if (name == *names)
            return true;
    return false;
}

const char *const BlockElements[] = {"para",
                                     "section",
                                     "listitem",
                                     "title",
                                     "tagline",
                                     "tagimage",
                                     "orderedlist",
                                     "unorderedlist",
                                     "note",
                                     "tablecell",
                                     "tableblockcell",
                                     "tablerow",
                                     "tablecolumnheader",
                                     "tableheader",
                                     "table",
                                     "defpara",
                                     "defanno",
                                     "defterm",
                                     "def",
                                     "deflist",
                                     "exhibit",
                                     "pre",
                                     "caption",
                                     "raw_codes_kvfo",
                                     "raw_codes_html",
                                     nullptr};
// Blocks whose content is running text. A para starts on its own line yet keeps the spaces between
// its inline parts, whereas a section, missing here, drops whitespace between its children.
const char *const FlowingBlocks[] = {"para",    "title",   "tagline", "tagimage", "tablecell", "defterm",
                                     "defpara", "defanno", "exhibit", "pre",      "caption",   nullptr};

// Single quotes are the normal choice; a value such as it's gets double quotes, because its
// apostrophe would end the value early.
KV_String Quoted(const KV_String &value) {
    return value.FindIndexOfFirstOccurrence('\'') >= 0 ? "\"" + value + "\"" : "'" + value + "'";
}

} // namespace

// A name absent from the table counts as inline, so an unknown element causes no line breaks.
bool KVXML_Formatter::IsFlowElement(const KV_String &name) {
    return !IsOneOf(name, BlockElements);
}

bool KVXML_Formatter::ContainsFlowElements(const KV_String &name) {
    return IsFlowElement(name) || IsOneOf(name, FlowingBlocks);
}

// Entities stay unexpanded because NoteText counts characters of the delivered text as input
// offsets, and an expansion of another length would shift them. The extra reference point lies
// beyond the end of the text and sorts last.
KVXML_Formatter::KVXML_Formatter(const KV_String &text) : KVXML_Parser(text, KV_String(), 0), Text(text) {
    SetAllowMultipleDocumentElements(true);
    SetProcessExtensionCommands(false);
    SetExpandEntities(false);
    AddReferencePoint(99999999 + text.GetLength());
}

void KVXML_Formatter::AddReferencePoint(int32_t inputOffset) {
    ReferencePoints.push_back({inputOffset, 0});
}

KV_String KVXML_Formatter::Format() {
    // AddToLine visits the points once and never goes back, so they must be in ascending order
    // before parsing starts.
    std::stable_sort(ReferencePoints.begin(), ReferencePoints.end(),
                     [](const auto &a, const auto &b) { return a.OldLocation < b.OldLocation; });
    Parse();
    NewLine();
    return Output;
}

// Finds only offsets that were registered exactly, and is meaningful after Format; until then the
// new locations are still 0.
int32_t KVXML_Formatter::GetNewReferencePointLocation(int32_t inputOffset) const {
    for (const auto &p : ReferencePoints)
        if (p.OldLocation == inputOffset)
            return p.NewLocation;
    KV_AssertFailed("false", SourceFile);
    return 0;
}

int32_t KVXML_Formatter::OffsetOf(const MarkType &mark) const {
    return mark.IsNull() ? 0 : mark - StartMark;
}

// Clears both pending flags, so a break already owed is not written twice. Column restarts at 0
// after the indentation, which means Margin limits the text on a line without its indentation.
void KVXML_Formatter::NewLine() {
    LineBreakPending = false;
    SpacePending = false;
    // The first line needs no line feed before it.
    if (!Output.IsEmpty())
        Output += '\n';
    Output.Append(' ', Indentation);
    Column = 0;
}

void KVXML_Formatter::AddToLine(const KV_String &text, int32_t inputOffset) {
    if (LineBreakPending)
        NewLine();
    Output += text;
    // Without a margin Column stays 0, and SpaceOrLineBreak then always chooses a space.
    if (Margin > 0)
        Column += text.GetLength();
    const int32_t end = inputOffset + text.GetLength();
    // Settles each point up to the end of this piece. With a five-character word from offset 10
    // and Output now 40 long, end is 15: a point at 12 maps to 40 - 3 = 37. A point at 7, in
    // skipped whitespace, would be 8 back, but the minimum limits that to 5 and gives 35, the
    // start of the word.
    while (NextReferencePoint < ReferencePoints.size() &&
           ReferencePoints[NextReferencePoint].OldLocation <= end) {
        auto &p = ReferencePoints[NextReferencePoint++];
        p.NewLocation = Output.GetLength() - std::min(end - p.OldLocation, text.GetLength());
    }
}

void KVXML_Formatter::SpaceOrLineBreak(const KV_String &nextText) {
    SpacePending = false;
    // Breaks when the next piece would pass the margin. With Margin 80 and Column 75 a
    // five-character word gives 80 and stays, while a six-character word gives 81 and moves down.
    // The separating space is not part of the sum.
    if (Margin > 0 && !nextText.IsEmpty() && Column + nextText.GetLength() > Margin)
        NewLine();
    else if (Column <= Margin) {
        Output += ' ';
        if (Margin > 0)
            ++Column;
    } else
        NewLine();
}

// Settles what is owed before an item that is not a word. The empty string carries no width, so a
// break happens only if the line is already past the margin.
void KVXML_Formatter::ResolvePending() {
    if (SpacePending)
        SpaceOrLineBreak(KV_String());
    else if (LineBreakPending)
        NewLine();
}

void KVXML_Formatter::NoteStartOfParse(const StartOfParseInfoStruct &info) {
    // Every offset is measured from this mark, so it must be set before any other notification is
    // handled.
    StartMark = info.Mark;
}

void KVXML_Formatter::NoteXMLDecl(const XMLDeclInfoStruct &info) {
    AddToLine("<?xml version=\"" + info.Version + "\"?>", 0);
}

void KVXML_Formatter::NoteElementBegin(const ElementBeginInfoStruct &info) {
    // Records how whitespace inside this element is treated; NoteElementEnd removes the entry,
    // also for empty elements.
    FlowStack.push_back(ContainsFlowElements(info.Name));
    if (!IsFlowElement(info.Name))
        NewLine();
    else
        ResolvePending();
    // The mark stands at the name, so the bracket lies one character earlier.
    AddToLine("<" + info.Name, OffsetOf(info.NameMark) - 1);
}

void KVXML_Formatter::NoteAttribute(const AttributeInfoStruct &info) {
    // Defaulted attributes were not written and are not added.
    if (info.NameMark.IsNull())
        return;
    const KV_String text = info.Name + "=" + Quoted(info.Value);
    SpaceOrLineBreak(text);
    AddToLine(text, OffsetOf(info.NameMark));
}

void KVXML_Formatter::NoteNamespace(const NamespaceInfoStruct &info) {
    Output += ' ';
    AddToLine("xmlns:" + info.Prefix + "=" + Quoted(info.URI), OffsetOf(info.NameMark));
}

void KVXML_Formatter::NoteCloseOfElementBegin(const CloseOfElementBeginInfoStruct &info) {
    const KV_String end = info.IsEmptyElement ? "/>" : ">";
    // This mark stands behind the bracket, so the start is found by stepping back over its one or
    // two characters.
    AddToLine(end, OffsetOf(info.Mark) - end.GetLength());
    SpacePending = false;
    if (!info.IsEmptyElement && !IsFlowElement(info.Name)) {
        Indentation += 4;
        ++IndentationLevel;
        // Deferred rather than written, so an element closed at once gets one line feed, from its
        // end tag, and not two.
        LineBreakPending = true;
    }
}

void KVXML_Formatter::NoteElementEnd(const ElementEndInfoStruct &info) {
    // The last entry is kept, because NoteText and NoteExtensionCommand read FlowStack.back() even
    // after the outermost element has closed.
    if (FlowStack.size() > 1)
        FlowStack.pop_back();
    // The "/>" was already written with the start tag, so nothing remains but the line break that
    // a linebreak element asks for.
    if (info.IsEmptyElement) {
        if (info.Name == "linebreak")
            NewLine();
        return;
    }
    const bool block = !IsFlowElement(info.Name);
    if (block) {
        // Reduced before the new line is begun, so the end tag lines up with its start tag.
        Indentation -= 4;
        --IndentationLevel;
        NewLine();
    }
    AddToLine("</" + info.Name + ">", OffsetOf(info.Mark) - 2);
    if (block)
        LineBreakPending = true;
}

// Reduces each run of whitespace to one space or line break. For " a  b" the leading blank sets
// SpacePending, a is written from base + 1, the gap sets the flag again, and b follows from base +
// 4.
void KVXML_Formatter::NoteText(const TextInfoStruct &info) {
    const KV_String &t = info.Text;
    const int32_t n = t.GetLength();
    const int32_t base = OffsetOf(info.BeginMark);
    int32_t i = 0;
    bool any = false;
    for (int32_t k = 0; k < n && !any; ++k)
        any = !IsWhite(t[k]);
    if (!any) {
        // Whitespace alone between inline parts still separates them.
        if (n > 0 && FlowStack.back() && !LineBreakPending)
            SpacePending = true;
        return;
    }
    // A pending line break already separates the text, so no space is added to it.
    if (IsWhite(t[0]) && !LineBreakPending)
        SpacePending = true;
    while (i < n) {
        while (i < n && IsWhite(t[i]))
            ++i;
        if (i >= n)
            break;
        int32_t j = i;
        while (j < n && !IsWhite(t[j]))
            ++j;
        const KV_String word(t.GetCharPtr() + i, j - i);
        if (SpacePending)
            SpaceOrLineBreak(word);
        AddToLine(word, base + i);
        // Whitespace after the last word leaves the flag set, so the following inline element or
        // text is still separated; without such whitespace it joins directly.
        if (j < n)
            SpacePending = true;
        i = j;
    }
}

void KVXML_Formatter::NoteCDATABegin(const CDATABeginInfoStruct &info) {
    // Settles the owed space or break first, so that it falls outside the CDATA section.
    ResolvePending();
    AddToLine("<![CDATA[", OffsetOf(info.Mark));
}

void KVXML_Formatter::NoteCDATAEnd(const CDATAEndInfoStruct &info) {
    AddToLine("]]>", OffsetOf(info.Mark) - 3);
}

void KVXML_Formatter::NoteComment(const CommentInfoStruct &info) {
    // The keyword, in any letter case, abandons the whole run: the exception leaves Format before
    // it returns any output.
    if (info.Text.Contains("DoNotAutoformat", KV_String::CaseCompare_Ignore))
        throw KV_Exception("Cannot autoformat",
                           "Cannot autoformat: Contains comment with DoNotAutoformat keyword.");
    NewLine();
    // The text is written unchanged, without wrapping at the margin; its mark lies four characters
    // after the start of "<!--".
    AddToLine("<!--" + info.Text + "-->", OffsetOf(info.BeginMark) - 4);
    LineBreakPending = true;
}

void KVXML_Formatter::NoteProcessingInstruction(const ProcessingInstructionInfoStruct &info) {
    NewLine();
    KV_String text = "<?" + info.Target;
    if (!info.Data.IsEmpty())
        text += " " + info.Data;
    AddToLine(text + "?>", OffsetOf(info.BeginMark) - 2);
    LineBreakPending = true;
}

void KVXML_Formatter::NoteExtensionCommand(const ExtensionCommandInfoStruct &info) {
    const KV_String text = "[-" + info.Text + "-]";
    // Within running text the command stays in the line like a word; between blocks it takes a
    // line of its own.
    if (FlowStack.back()) {
        ResolvePending();
        AddToLine(text, OffsetOf(info.Mark) - 2);
        SpacePending = false;
    } else {
        NewLine();
        AddToLine(text, OffsetOf(info.Mark) - 2);
        LineBreakPending = true;
    }
}

void KVXML_Formatter::NoteDTD(const DTDInfoStruct &info) {
    if (!info.DocTypeDeclPresent)
        return;
    KV_AssertFailed("false", SourceFile);
    NewLine();
    AddToLine(Util_GetText(info.BeginMark, info.EndMark), OffsetOf(info.BeginMark));
    NewLine();
}
