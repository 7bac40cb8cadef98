#pragma once
// The live read-out of the main toolbar: two lines, the location of the point under the mouse in
// the display coordinate system and the plot's grid value there with the metric's name and unit.
// It looks whenever the program is idle, freezes while the main window lacks the focus (another
// program or a dialog is active), shows "-----" for a point off the grid and clears both lines
// over anything that is not a plot view. Labels are set only when their text changes, so an idle
// program causes no redraw; the grid's scalar field comes from the section tree's cache.

#include "KVF_ColumnGlyph.h"
#include "KV_Point.h"
#include "KV_String.h"

class KVF_StoredLabelGlyph;
class LumaraGISPictureGlyph;
class LumaraPlot;

class Lumara_RealtimePlotInfoDisplayGlyph : public KVF_ColumnGlyph {
public:
    // Queues Update as a repeating idle action keyed by the glyph.
    Lumara_RealtimePlotInfoDisplayGlyph();
    // Removes the glyph's queued actions.
    ~Lumara_RealtimePlotInfoDisplayGlyph() override;

    void Update();

    KVF_StoredLabelGlyph *GetLocationLabel() const { return LocationLabel; }
    KVF_StoredLabelGlyph *GetDataLabel() const { return DataLabel; }

private:
    KVF_StoredLabelGlyph *LocationLabel;
    KVF_StoredLabelGlyph *DataLabel;
};

// The name before the colon: the metric's name without blanks at its ends, or "Data level" for a
// name that says nothing ("", "?", "missing", "unknown", "not known", in any case).
KV_String Lumara_RealtimePlotInfo_GetMetricLabel(const KV_String &metricName);
// The two texts for a client point of the plot's picture glyph: "Location: " and the point in the
// display coordinate system; the metric label, ": " and the value with its unit, or "-----" where
// the grid has no value.
void Lumara_RealtimePlotInfo_ComputeTexts(const LumaraPlot &plot, const LumaraGISPictureGlyph &glyph,
                                          KV_Point<int32_t> clientPoint, KV_String &locationText,
                                          KV_String &dataText);
// The same for a point given in the plot's grid standard Cartesian system.
void Lumara_RealtimePlotInfo_ComputeTextsAtPoint(const LumaraPlot &plot, const KV_Point<double> &gridPoint,
                                                 KV_String &locationText, KV_String &dataText);
