#pragma once
// The plot window's measuring mouse tool: the user presses the left button at one point of the
// map and drags (or clicks, moves and clicks again) to a second point. While the line is drawn,
// both positions in the display coordinate system, the distance in the default unit of the
// "Distance" category and the heading of the second point from the first appear in a read-out that
// takes the place of the main toolbar's buttons; with Shift held at the press a report dialog with
// the same four lines follows. Distances and headings are computed in the plot's projection.
// GUI thread only.

#include "KVPICxKVF_PictureGlyphMouseTool.h"
#include "KV_Point.h"
#include "KV_String.h"

#include <array>
#include <vector>

class KVF_ToolbarGlyph;
class KVF_RowGlyph;
class KVF_StoredLabelGlyph;
class LumaraGISPictureGlyph;

class Lumara_MeasureMouseTool : public KVPICxKVF_PictureGlyphMouseTool {
public:
    static Lumara_MeasureMouseTool *GetTheMeasureTool();
    ~Lumara_MeasureMouseTool() override;

    bool HandleMouseLeftDown(KVPICxKVF_PictureGlyph *glyph, KV_Point<double> point, bool shift, bool control,
                             bool alt) override;
    bool HandleMouseLeftDoubleClick(KVPICxKVF_PictureGlyph *glyph, KV_Point<double> point, bool shift,
                                    bool control, bool alt) override;
    bool HandleMouseSetCursor(KVPICxKVF_PictureGlyph *glyph, KV_Point<double> point, bool shift, bool control,
                              bool alt) override;

private:
    Lumara_MeasureMouseTool() = default;
};

// The toolbar button that selects the tool.
void Lumara_AddMeasureToolButton(KVF_ToolbarGlyph *toolbar);

// The four report lines for two screen points over the plot's picture glyph: both locations, the
// distance and the heading of the second from the first.
std::array<KV_String, 4> Lumara_MeasureMouseTool_GetReportStrings(KV_Point<int32_t> from,
                                                                  KV_Point<int32_t> to,
                                                                  const LumaraGISPictureGlyph &glyph);
// The heading in degrees to hundredths, a half going down.
double Lumara_MeasureMouseTool_RoundHeading(double heading);

// One line of the drag's feedback, in screen pixels.
struct Lumara_MeasureMouseTool_FeedbackLine {
    KV_Point<int32_t> From, To;
    bool operator==(const Lumara_MeasureMouseTool_FeedbackLine &o) const {
        return From == o.From && To == o.To;
    }
};
// A cross at each end with a pixel free at its middle, and a line joining them that leaves 12
// pixels free around each end, drawn only when the ends lie more than 24 pixels apart.
std::vector<Lumara_MeasureMouseTool_FeedbackLine>
Lumara_MeasureMouseTool_GetFeedbackLines(KV_Point<int32_t> begin, KV_Point<int32_t> end);

// The read-out that replaces the toolbar's buttons during a measurement (made at stage 4).
void Lumara_MeasureMouseTool_InstallRealtimeDisplay();
KVF_RowGlyph *Lumara_MeasureMouseTool_GetRealtimeDisplay();
// Its labels: P1 location, P2 location, distance, heading; null before it is made.
KVF_StoredLabelGlyph *Lumara_MeasureMouseTool_GetRealtimeLabel(int index);
const void *Lumara_MeasureMouseTool_GetToolbarFaceID();
