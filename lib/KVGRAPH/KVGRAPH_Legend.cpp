/*
 * Collects hints about how each series looks, turns them into finished text lines, then measures
 * and draws those lines. The hint methods find or create an entry through GetLegendEntryFromId, so
 * they must run before Initialize, which sorts the entries and fills Lines. From then on only
 * Lines is used. CalculateHeight and Render_Lines apply the same spacing rules and must be changed
 * together, or the drawn block no longer fits the height asked for.
 */
#include "KVGRAPH_Legend.h"

#include "KVCG_Line.h"
#include "KVGRAPH_Body.h"
#include "KVPIC_Canvas.h"
#include "KV_Assert.h"

#include <algorithm>

namespace {

constexpr char SourceFile[] = "lib/KVGRAPH/KVGRAPH_Legend";
// A category no entry is expected to have, so the first entry starts a new one.
const char *const NoCategoryYet = "Impossible Dummy Category $%^@!";

// The separator keeps the pairs apart: without it, name "ab" with category "c" and name "a" with
// category "bc" would share one key.
KV_String EntryKey(const KV_String &name, const KV_String &category) {
    return name + KV_String("\x01") + category;
}

} // namespace

// Entries of one category keep the order in which they were first hinted, because SequenceNumber
// rises with each new entry.
bool KVGRAPH_Legend::LegendEntryStruct::operator<(const LegendEntryStruct &other) const {
    const int32_t c = Category.CompareTo(other.Category);
    return c != 0 ? c < 0 : SequenceNumber < other.SequenceNumber;
}

KVGRAPH_Legend::LegendEntryStruct *KVGRAPH_Legend::GetLegendEntryFromId(const KV_String &name,
                                                                        const KV_String &category) {
    const KV_String key = EntryKey(name, category);
    auto found = EntryIndex.find(key);
    if (found != EntryIndex.end())
        return found->second;
    LegendEntryStruct entry;
    entry.Name = name;
    entry.Category = category;
    entry.SequenceNumber = ++EntryCounter;
    Entries.push_back(entry);
    KV_AssertText(!Entries.empty(), "Tail", SourceFile);
    // The index can hold plain pointers because a std::list does not move its elements when others
    // are added.
    LegendEntryStruct *tail = &Entries.back();
    EntryIndex[key] = tail;
    return tail;
}

// Hints with the same name and category meet in one entry, so a series hinted with both points and
// lines gets a single legend line. A repeated hint of the same kind replaces the earlier values.
void KVGRAPH_Legend::Hint_VariablePoints(const KV_String &name, const KV_String &category, KVR_Color color,
                                         const KVPIC_Symbol &symbol) {
    LegendEntryStruct *entry = GetLegendEntryFromId(name, category);
    entry->Point_Draw = true;
    entry->Point_Color = color;
    entry->Point_Symbol = symbol;
}

void KVGRAPH_Legend::Hint_VariableLines(const KV_String &name, const KV_String &category, KVR_Color color,
                                        double thickness, const KVPIC_DashLinePattern &pattern) {
    LegendEntryStruct *entry = GetLegendEntryFromId(name, category);
    entry->Line_Draw = true;
    entry->Line_Color = color;
    entry->Line_Thickness = thickness;
    entry->Line_Pattern = pattern;
}

void KVGRAPH_Legend::Hint_VariableAreas(const KV_String &name, const KV_String &category, KVR_Color color) {
    LegendEntryStruct *entry = GetLegendEntryFromId(name, category);
    entry->Area_Draw = true;
    entry->Area_Color = color;
}

void KVGRAPH_Legend::NoteConnection() {
    KVGRAPH_Body *body = GetAssociatedBody();
    KV_Assert(GetAssociatedBody(), SourceFile);
    // The first legend connected to a body becomes its default; later ones leave that choice
    // alone.
    if (body && !body->GetDefaultLegend())
        body->SetDefaultLegend(this);
}

void KVGRAPH_Legend::Initialize() {
    ComputeLegendContents();
}

// Lines are appended to what is already there, so this is meant to run once, after the last hint.
// Clearing the index also ends the merging: a later hint for a known series would create a new
// entry.
void KVGRAPH_Legend::ComputeLegendContents() {
    EntryIndex.clear();
    Entries.sort(); // a stable merge sort
    const KVR_AbstractFont entryFont(KVR_AbstractFont::StandardTypeface_TimesNewRoman, 10, 400,
                                     KVR_AbstractFont::ItalicStyle_Normal, 0);
    const KVR_AbstractFont headingFont(KVR_AbstractFont::StandardTypeface_Arial, 10, 700,
                                       KVR_AbstractFont::ItalicStyle_Normal, 0);
    KV_String current(NoCategoryYet);
    for (const LegendEntryStruct &entry : Entries) {
        // Sorting has put equal categories side by side, so one comparison with the previous
        // category is enough to give each heading once.
        if (!(entry.Category == current)) {
            current = entry.Category;
            // Entries without a category get neither a heading nor an indent.
            if (current.GetLength() > 0) {
                LegendLineStruct heading;
                heading.Text = current;
                heading.Font = headingFont;
                heading.SpaceAbove = 3.0;
                heading.SpaceBelow = 1.0;
                Lines.push_back(heading);
            }
        }
        LegendLineStruct line;
        line.Text = entry.Name;
        line.Font = entryFont;
        line.Indent = current.GetLength() > 0 ? EntryIndentUnderHeading : 0.0;
        line.SpaceBelow = 1.0;
        line.Point_Draw = entry.Point_Draw;
        line.Point_Color = entry.Point_Color;
        line.Point_Symbol = entry.Point_Symbol;
        line.Line_Draw = entry.Line_Draw;
        line.Line_Color = entry.Line_Color;
        line.Line_Thickness = entry.Line_Thickness;
        line.Line_Pattern = entry.Line_Pattern;
        Lines.push_back(line);
    }
}

double KVGRAPH_Legend::LineHeight(KVPIC_Canvas &canvas, const LegendLineStruct &line) {
    // The font must be selected before measuring, because the canvas measures text in its current
    // font.
    canvas.SetFont(line.Font);
    double height = canvas.GetTextSizeInMillimeters(line.Text).y;
    if (line.Point_Draw)
        height =
            std::max(height, line.Point_Symbol
                                 .GetSymbolBoundingBoxInMillimeters(canvas, KVPIC_SymbolDrawOptions_Default)
                                 .width);
    return height;
}

double KVGRAPH_Legend::CalculateWidth(KVPIC_Canvas &canvas) {
    double width = 0.0;
    for (const LegendLineStruct &line : Lines) {
        canvas.SetFont(line.Font);
        const double textWidth = canvas.GetTextSizeInMillimeters(line.Text).x;
        // An entry under a heading with a sample and text 20 wide needs 5.0 + 13.9 + 20 = 38.9; a
        // heading needs only its text width.
        width = std::max(width, line.Indent + (line.HasSample() ? TextOffsetAfterSample : 0.0) + textWidth);
    }
    return width;
}

double KVGRAPH_Legend::CalculateHeight(KVPIC_Canvas &canvas) {
    double height = 0.0;
    for (size_t i = 0; i < Lines.size(); ++i) {
        height += LineHeight(canvas, Lines[i]);
        // Outer spacing is dropped at both ends of the block. A heading and two entries, each 4
        // high, give 4 + 1 + 4 + 1 + 4 = 14, without the heading's 3.0 above or the last entry's
        // 1.0 below. No lines give 0.
        if (i > 0)
            height += Lines[i].SpaceAbove;
        if (i + 1 < Lines.size())
            height += Lines[i].SpaceBelow;
    }
    return height;
}

void KVGRAPH_Legend::Render_Lines(KVPIC_Canvas &canvas) {
    canvas.SetLineEndcapStyle(KVPIC_Canvas::LineEndcap_Round);
    canvas.TurnSmoothingOff();
    canvas.TurnLineLabelingOff();
    const KVPIC_BBox &box = BoundingBox;
    // The block is centred vertically and y then runs downwards: contents 14 high in a box of 30
    // start 8 below the top. Contents taller than the box start at its top edge and run past the
    // bottom.
    double y = box.y + box.height - std::max(0.0, (box.height - CalculateHeight(canvas)) * 0.5);
    for (size_t i = 0; i < Lines.size(); ++i) {
        const LegendLineStruct &line = Lines[i];
        const double half = LineHeight(canvas, line) * 0.5;
        const double left = box.x + line.Indent;
        if (i > 0)
            y -= line.SpaceAbove;
        // Moving half a line before drawing and half after puts y on the line's middle, which the
        // sample, the symbol and the text share.
        y -= half;
        if (line.Line_Draw) {
            canvas.SetDrawingColor(line.Line_Color);
            canvas.SetLineWidthInMillimeters(line.Line_Thickness);
            canvas.SetDashLinePattern(line.Line_Pattern);
            canvas.CanvasDraw(KVCG_Line(KVCG_Point(left, y), KVCG_Point(left + SampleLength, y)));
        }
        if (line.Point_Draw) {
            canvas.SetHorizontalJustification(KVPIC_Canvas::HorizontalJustification_Center);
            canvas.SetVerticalJustification(KVPIC_Canvas::VerticalJustification_Center);
            canvas.SetDrawingColor(line.Point_Color);
            // The symbol is drawn after the line sample, so it lies on top, centred at 5.95 of the
            // 11.9. It takes its colour from the canvas, so the drawing colour has to be set
            // first.
            canvas.CanvasDraw(line.Point_Symbol, KVPIC_Point(left + SampleLength / 2, y),
                              KVPIC_SymbolDrawOptions_QueryCanvasForColor);
        }
        // Text behind a sample starts 2.0 after the sample's end; a line without one starts at its
        // indent.
        const double textStart = line.HasSample() ? left + TextOffsetAfterSample : left;
        canvas.SetFont(line.Font);
        canvas.SetTextColor(line.TextColor);
        canvas.SetHorizontalJustification(KVPIC_Canvas::HorizontalJustification_Left);
        canvas.SetVerticalJustification(KVPIC_Canvas::VerticalJustification_Center);
        canvas.CanvasDraw(line.Text, KVPIC_Point(textStart, y));
        y -= half;
        if (i + 1 < Lines.size())
            y -= line.SpaceBelow;
    }
    // The last series' dash pattern would otherwise stay set on the canvas for whatever is drawn
    // next.
    canvas.SetSolidDashPattern();
}
