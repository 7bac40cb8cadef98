#pragma once
// A line series: the (x, y) points of two chart variables drawn in a body as a filled area down to
// below the body, as a line (optionally smoothed and dashed) and as point symbols, and listed in
// the body's legend under the Y variable's name and category. The series holds copies of the
// variables, so points the caller adds later do not reach it. Points a scale cannot place (values
// that are not positive on a logarithmic scale) are left out, and the line and area break there.

#include "KVGRAPH_BodyElement.h"
#include "KVGRAPH_Variable.h"
#include "KVPIC_DashLinePattern.h"
#include "KVPIC_Symbol.h"
#include "KVPIC_Types.h"
#include "KVR_Color.h"

#include <cstdint>
#include <vector>

class KVGRAPH_LineBodyElement : public KVGRAPH_BodyElement {
public:
    // Canvas height of the area's base: far below any body, so the area reaches the clip's bottom.
    static constexpr double AreaBaseCanvasY = -9999.0;

    KVGRAPH_LineBodyElement(const KVGRAPH_Variable &x, const KVGRAPH_Variable &y);
    ~KVGRAPH_LineBodyElement() override = default;

    void SetX(const KVGRAPH_Variable &x) { X = x; }
    void SetY(const KVGRAPH_Variable &y) { Y = y; }
    void SetPoint_Draw(bool draw) { Point_Draw = draw; }
    void SetPoint_Color(KVR_Color color) { Point_Color = color; }
    void SetPoint_Symbol(const KVPIC_Symbol &symbol) { Point_Symbol = symbol; }
    void SetLine_Draw(bool draw) { Line_Draw = draw; }
    void SetLine_Color(KVR_Color color) { Line_Color = color; }
    void SetLine_Thickness(double thickness) { Line_Thickness = thickness; }
    void SetLine_Smooth(bool smooth) { Line_Smooth = smooth; }
    void SetLine_Pattern(const KVPIC_DashLinePattern &pattern) { Line_Pattern = pattern; }
    void SetArea_Fill(bool fill) { Area_Fill = fill; }
    void SetArea_Color(KVR_Color color) { Area_Color = color; }

    const KVGRAPH_Variable &GetX() const { return X; }
    const KVGRAPH_Variable &GetY() const { return Y; }
    bool GetPoint_Draw() const { return Point_Draw; }
    bool GetLine_Draw() const { return Line_Draw; }
    KVR_Color GetLine_Color() const { return Line_Color; }
    double GetLine_Thickness() const { return Line_Thickness; }
    bool GetLine_Smooth() const { return Line_Smooth; }
    const KVPIC_DashLinePattern &GetLine_Pattern() const { return Line_Pattern; }
    bool GetArea_Fill() const { return Area_Fill; }
    KVR_Color GetArea_Color() const { return Area_Color; }

    void Render_Areas(KVPIC_Canvas &canvas) override;
    void Render_Lines(KVPIC_Canvas &canvas) override;
    void Render_Points(KVPIC_Canvas &canvas) override;
    void ApplyLegendHints(KVGRAPH_Legend *legend) override;
    void ComputeExtremePoints(double &minX, double &minY, double &maxX, double &maxY) override;

    // The canvas points of the data points, in runs of points the scales can place.
    std::vector<std::vector<KVPIC_Point>> ComputeCanvasRuns() const;

private:
    int32_t GetNumDrawablePoints() const;

    KVGRAPH_Variable X;
    KVGRAPH_Variable Y;
    bool Point_Draw = false;
    KVR_Color Point_Color = KVR_Black;
    KVPIC_Symbol Point_Symbol;
    bool Line_Draw = true;
    KVR_Color Line_Color = KVR_Black;
    double Line_Thickness = 0.2;
    bool Line_Smooth = false;
    KVPIC_DashLinePattern Line_Pattern;
    bool Area_Fill = false;
    KVR_Color Area_Color{192, 192, 192};
};
