#pragma once
// The map's measurement tool: the user presses the left button at one point of the map and drags
// (or clicks, moves and clicks again) to a second point. While the line is drawn, a readout in place
// of the main toolbar's buttons shows both locations in the case's coordinate system, the distance
// in the case's long-distance units and the heading of the second point from the first, magnetic
// and true; with Shift held at the press a report dialog with the same four lines follows, also
// when the measurement was cancelled. Distances and headings are computed in the case's plane
// system. GUI thread only.
//
// The readout is made at start-up stage 4 by this unit's own callback; the main toolbar, which
// adds the tool's button, links the unit.

#include "KVPICxKVF_PictureGlyphMouseTool.h"
#include "KV_Point.h"
#include "KV_String.h"

#include <array>
#include <vector>

class Dravik_GISPictureGlyph;
class KVF_StoredLabelGlyph;
class KVF_ToolbarGlyph;

class Dravik_MeasureMouseTool : public KVPICxKVF_PictureGlyphMouseTool {
public:
    static Dravik_MeasureMouseTool *GetTheMeasureTool();
    ~Dravik_MeasureMouseTool() override;

    bool HandleMouseLeftDown(KVPICxKVF_PictureGlyph *glyph, KV_Point<double> point, bool shift, bool control,
                             bool alt) override;
    bool HandleMouseLeftDoubleClick(KVPICxKVF_PictureGlyph *glyph, KV_Point<double> point, bool shift,
                                    bool control, bool alt) override;
    bool HandleMouseSetCursor(KVPICxKVF_PictureGlyph *glyph, KV_Point<double> point, bool shift, bool control,
                              bool alt) override;

    // The four lines for two screen points over the map: "Location, P1: ", "Location, P2: ",
    // "Distance, P1 to P2: " and "Heading, P2 from P1: ", each with its value.
    static std::array<KV_String, 4> GetReportStrings(KV_Point<int32_t> p1, KV_Point<int32_t> p2,
                                                     const Dravik_GISPictureGlyph &glyph);

private:
    Dravik_MeasureMouseTool() = default;
};

void Dravik_AddMeasureToolButton(KVF_ToolbarGlyph *toolbar);

// The heading in degrees to hundredths, a half going down.
double Dravik_MeasureMouseTool_RoundHeading(double heading);
// "Heading, P2 from P1: " with the magnetic and the true heading, each rounded to hundredths.
KV_String Dravik_MeasureMouseTool_FormatHeadings(double magneticHeading, double trueHeading);

// One stroke of the drag's feedback, in screen pixels.
struct Dravik_MeasureMouseTool_FeedbackLine {
    KV_Point<int32_t> From, To;
    bool operator==(const Dravik_MeasureMouseTool_FeedbackLine &o) const {
        return From == o.From && To == o.To;
    }
};
// A cross at each end with its centre pixel free, and the joining line stopping 12 pixels short of
// each end, drawn only when the ends lie more than 24 pixels apart.
std::vector<Dravik_MeasureMouseTool_FeedbackLine>
Dravik_MeasureMouseTool_GetFeedbackLines(KV_Point<int32_t> p1, KV_Point<int32_t> p2);

// The readout's labels (P1 location, P2 location, distance, heading); null before stage 4.
KVF_StoredLabelGlyph *Dravik_MeasureMouseTool_GetRealtimeLabel(int index);
// The main toolbar's face that shows the readout.
const void *Dravik_MeasureMouseTool_GetToolbarFaceID();
