#pragma once
// Helpers of the chart tests: a recording canvas (from the picture library's tests) that also keeps
// the justification of each text, a component of fixed size for layout cases, and a graph built
// on a canvas of known extent.

#include "../../KVPIC/tests/KVPICTestSupport.h"
#include "KVGRAPH_GraphComponent.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

// Texts with the justification they were drawn with, in canvas millimetres.
class ChartCanvas : public RecordingCanvas {
public:
    struct PlacedText {
        std::string Text;
        KVPIC_Point Anchor;
        int Horizontal;
        int Vertical;
        float FontAngle;
    };

    explicit ChartCanvas(KVPIC_Size extent = KVPIC_Size(200, 100)) : RecordingCanvas(extent, 10) {
        Initialize();
    }

    using RecordingCanvas::Imp_Draw;
    // Metrics that agree with the recorded text sizes (2 mm tall, 1 mm a character), so that the
    // document engine sets block-stream labels as it would on a real canvas.
    KVR_FontMetrics Imp_GetFontMetricsInDeviceCoords() override {
        KVR_FontMetrics m;
        m.Height = m.SingleSpaceHeight = 2 * UnitsPerMillimeter;
        m.Ascent = 1.6 * UnitsPerMillimeter;
        m.Descent = 0.4 * UnitsPerMillimeter;
        m.XHeight = 1 * UnitsPerMillimeter;
        m.AverageCharWidth = m.MaximumCharWidth = m.SpaceWidth = 1 * UnitsPerMillimeter;
        return m;
    }
    void Imp_SetVerticalJustification(VerticalJustificationType j) override { Vertical = j; }
    void Imp_SetFont(const KVR_AbstractFont &font) override { FontAngle = font.GetAngleInDegrees(); }
    void Imp_Draw(const KV_String &text, KVPIC_Point anchor) override {
        RecordingCanvas::Imp_Draw(text, anchor);
        Placed.push_back({Str(text), ToCanvas(anchor), int(Horizontal), int(Vertical), FontAngle});
    }
    // The canvas points of a recorded line.
    std::vector<PointList> CanvasSegments(const KVCG_Line &device) const {
        std::vector<PointList> segments = SegmentsOf(device);
        for (PointList &segment : segments)
            for (KVCG_Point &p : segment)
                p = ToCanvas(p);
        return segments;
    }
    const PlacedText *FindText(const std::string &text) const {
        for (const PlacedText &t : Placed)
            if (t.Text == text)
                return &t;
        return nullptr;
    }

    VerticalJustificationType Vertical = VerticalJustification_Top;
    float FontAngle = 0;
    std::vector<PlacedText> Placed;
};

// A component that asks for a fixed width and height.
class FixedComponent : public KVGRAPH_GraphComponent {
public:
    FixedComponent(double width, double height) : Width(width), Height(height) {}
    double CalculateWidth(KVPIC_Canvas &) override { return Width; }
    double CalculateHeight(KVPIC_Canvas &) override { return Height; }

    double Width, Height;
};

// Canvas points compared to a micrometre (they pass through device coordinates).
inline void ExpectSegmentsNear(const std::vector<PointList> &actual, const std::vector<PointList> &expected,
                               const char *what) {
    ASSERT_EQ(actual.size(), expected.size()) << what;
    for (size_t s = 0; s < actual.size(); ++s) {
        ASSERT_EQ(actual[s].size(), expected[s].size()) << what << " segment " << s;
        for (size_t i = 0; i < actual[s].size(); ++i) {
            EXPECT_NEAR(actual[s][i].x, expected[s][i].x, 1e-3) << what << " segment " << s << " point " << i;
            EXPECT_NEAR(actual[s][i].y, expected[s][i].y, 1e-3) << what << " segment " << s << " point " << i;
        }
    }
}

inline void ExpectBox(const KVPIC_BBox &box, double x, double y, double w, double h, const char *what) {
    EXPECT_NEAR(box.x, x, 1e-9) << what;
    EXPECT_NEAR(box.y, y, 1e-9) << what;
    EXPECT_NEAR(box.width, w, 1e-9) << what;
    EXPECT_NEAR(box.height, h, 1e-9) << what;
}
