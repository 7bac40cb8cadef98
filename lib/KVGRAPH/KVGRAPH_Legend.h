#pragma once
// The chart legend: one text line per series, with a sample of the series' line and point symbol in
// front, grouped under bold category headings. Body elements hint how they look while the graph
// initialises; the legend then fixes its lines once, sorted by category (entries without one
// first) and by first appearance within a category.

#include "KVGRAPH_GraphComponent.h"
#include "KVPIC_DashLinePattern.h"
#include "KVPIC_Symbol.h"
#include "KVR_AbstractFont.h"
#include "KV_String.h"

#include <cstdint>
#include <list>
#include <map>
#include <vector>

class KVGRAPH_Legend : public KVGRAPH_GraphComponent {
public:
    struct LegendEntryStruct {
        KV_String Name;
        KV_String Category;
        int64_t SequenceNumber = 0;
        bool Point_Draw = false;
        KVR_Color Point_Color = KVR_Black;
        KVPIC_Symbol Point_Symbol;
        bool Line_Draw = false;
        KVR_Color Line_Color = KVR_Black;
        double Line_Thickness = 1.0;
        KVPIC_DashLinePattern Line_Pattern;
        bool Area_Draw = false;
        KVR_Color Area_Color = KVR_Black;

        bool operator<(const LegendEntryStruct &other) const;
    };

    struct LegendLineStruct {
        KV_String Text;
        KVR_AbstractFont Font{KVR_AbstractFont::StandardTypeface_TimesNewRoman, 12, 400,
                              KVR_AbstractFont::ItalicStyle_Normal, 0};
        KVR_Color TextColor = KVR_Black;
        double Indent = 0.0;
        double SpaceAbove = 0.0;
        double SpaceBelow = 0.0;
        bool Point_Draw = false;
        KVR_Color Point_Color = KVR_Black;
        KVPIC_Symbol Point_Symbol;
        bool Line_Draw = false;
        KVR_Color Line_Color = KVR_Black;
        double Line_Thickness = 0.1;
        KVPIC_DashLinePattern Line_Pattern;

        bool HasSample() const { return Point_Draw || Line_Draw; }
    };

    // Sample and text placement along a line, in millimetres from its indent.
    static constexpr double SampleLength = 11.9;
    static constexpr double TextOffsetAfterSample = 13.9;
    static constexpr double EntryIndentUnderHeading = 5.0;

    KVGRAPH_Legend() = default;
    ~KVGRAPH_Legend() override = default;

    void Hint_VariablePoints(const KV_String &name, const KV_String &category, KVR_Color color,
                             const KVPIC_Symbol &symbol);
    void Hint_VariableLines(const KV_String &name, const KV_String &category, KVR_Color color,
                            double thickness, const KVPIC_DashLinePattern &pattern);
    void Hint_VariableAreas(const KV_String &name, const KV_String &category, KVR_Color color);
    LegendEntryStruct *GetLegendEntryFromId(const KV_String &name, const KV_String &category);
    void ComputeLegendContents();
    const std::vector<LegendLineStruct> &GetLines() const { return Lines; }

    void NoteConnection() override;
    void Initialize() override;
    double CalculateWidth(KVPIC_Canvas &canvas) override;
    double CalculateHeight(KVPIC_Canvas &canvas) override;
    void Render_Lines(KVPIC_Canvas &canvas) override;

private:
    double LineHeight(KVPIC_Canvas &canvas, const LegendLineStruct &line);

    std::list<LegendEntryStruct> Entries;
    struct KeyLess {
        bool operator()(const KV_String &a, const KV_String &b) const { return a.CompareTo(b) < 0; }
    };

    std::map<KV_String, LegendEntryStruct *, KeyLess> EntryIndex;
    std::vector<LegendLineStruct> Lines;
    int64_t EntryCounter = 0;
};
