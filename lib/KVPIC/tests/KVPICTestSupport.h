/*
 * Lets a test observe drawing without a window or device: RecordingCanvas stands in for the
 * drawing surface and appends what it is asked to draw to public vectors, which the test reads
 * afterwards. A line entry also carries the colour and width in force at that moment, and a fill
 * entry the brush, so entries stay meaningful when the settings change later. The canvas does not
 * clear its vectors, so a test that draws twice and wants the second result alone clears them
 * itself. SegmentsOf turns recorded lines into plain point lists, and LineOf goes the other way.
 */
#pragma once
// Helpers of the picture library's tests: failed assertions turned into exceptions for a scope (so
// a test sees every one), byte streams for the binary forms, and lines written as point lists.

#include "KVCG_Line.h"
#include "KVPIC_Canvas.h"
#include "KVPIC_Picture.h"
#include "KV_Assert.h"
#include "KV_BinaryStreamFormatter.h"
#include "KV_SeekableStreamSink.h"
#include "KV_String.h"
#include "KV_StringStreamSource.h"

#include <functional>
#include <ostream>
#include <string>
#include <vector>

// Built from pointer and length rather than from a terminated string, so zero bytes inside the
// text are kept.
inline std::string Str(const KV_String &s) {
    return std::string(s.GetCharPtr(), s.GetLength());
}

// Lets test failures show strings as text.
inline void PrintTo(const KV_String &s, std::ostream *os) {
    *os << '"' << Str(s) << '"';
}

// The destructor puts the previous action back even when a test leaves early through a fatal
// assertion or an exception. Nested scopes end in reverse order, so each hands back the action it
// found.
class ScopedAssertAction {
public:
    explicit ScopedAssertAction(KV_BadAssertActionType action = KV_BadAssertAction_ThrowException)
        : Saved(KV_GetBadAssertAction()) {
        // Saved is filled in the initialiser list, before this call replaces the action; read
        // afterwards, it would hold the new action and the destructor would restore nothing.
        KV_SetBadAssertAction(action);
    }
    ~ScopedAssertAction() { KV_SetBadAssertAction(Saved); }
    // A copy would restore the old action a second time when it is destroyed, possibly while
    // another scope is still active.
    ScopedAssertAction(const ScopedAssertAction &) = delete;
    ScopedAssertAction &operator=(const ScopedAssertAction &) = delete;

private:
    KV_BadAssertActionType Saved;
};

inline KV_String BytesWritten(const std::function<void(KV_BinaryStreamFormatter &)> &write) {
    KV_String out;
    {
        // The inner block destroys the formatter before the string is returned, so bytes that are
        // written out on destruction are part of the result.
        KV_BinaryStreamFormatter f(KV_CreateStringStreamSink(out));
        write(f);
    }
    return out;
}

inline KV_BinaryStreamParser ParserOver(const KV_String &bytes) {
    return KV_BinaryStreamParser(KV_CreateStringStreamSource(bytes));
}

using PointList = std::vector<KVCG_Point>;

// The segments of a line, each as its points.
inline std::vector<PointList> SegmentsOf(const KVCG_Line &line) {
    std::vector<PointList> segments;
    // One iterator serves both loops: the inner loop uses up the points of the current segment and
    // NextSegment moves on from there. A segment that yields no points still adds an empty list,
    // so indexes match the segments.
    for (KVCG_LineIterator it = line.GetIterator(); it.IsAnotherSegment(); it.NextSegment()) {
        segments.emplace_back();
        for (; it.IsAnotherPoint(); it.NextPoint())
            segments.back().push_back(it.GetPoint());
    }
    return segments;
}

// The inverse of SegmentsOf. An empty inner list becomes a segment begun and ended without points.
inline KVCG_Line LineOf(const std::vector<PointList> &segments) {
    KVCG_Line line;
    for (const PointList &segment : segments) {
        line.BeginSegment();
        for (const KVCG_Point &p : segment)
            line.AddPoint(p);
        line.EndSegment();
    }
    return line;
}

// A canvas that draws nothing and records what reaches its implementation operations. Its
// device area is DeviceUnitsPerMillimeter units per millimetre with the y axis pointing down, as on
// a window; texts measure one millimetre a character and two millimetres high.
class RecordingCanvas : public KVPIC_Canvas {
public:
    struct Text {
        std::string Text;
        KVPIC_Point Anchor;
    };
    struct Fill {
        KVCG_Polygon Polygon;
        bool Outline;
        KVPIC_Brush Brush;
    };
    struct Line {
        KVCG_Line Device;
        KVR_Color Color;
        double Width;
    };
    struct Picture {
        // Points to a string literal, "image" or "bitmap", so nothing has to be freed.
        const char *Kind;
        KVPIC_Point Anchor;
        KVPIC_Size Size;
    };

    explicit RecordingCanvas(KVPIC_Size extentInMillimeters = KVPIC_Size(200, 100),
                             double unitsPerMillimeter = 10, DestinationType destination = Destination_Screen,
                             uint32_t renderOptions = 0)
        : Extent(extentInMillimeters), UnitsPerMillimeter(unitsPerMillimeter), TheDestination(destination),
          RenderOptionBits(renderOptions) {}

    KVPIC_Size Imp_GetCanvasAreaExtentInCanvasUnits() override { return Extent; }
    // Device y grows downwards, so the lower left corner has the large y: with the default extent
    // and scale it is (0, 1000), and the upper right corner is (2000, 0).
    KVPIC_Point Imp_GetLowerLeftCanvasAreaCornerInDeviceCoords() override {
        return KVPIC_Point(0, Extent.y * UnitsPerMillimeter);
    }
    KVPIC_Point Imp_GetUpperRightCanvasAreaCornerInDeviceCoords() override {
        return KVPIC_Point(Extent.x * UnitsPerMillimeter, 0);
    }
    // The canvas area grown by 10 mm on each side. With the defaults the box starts at (-100,
    // -100) and measures 2200 by 1200 device units.
    KVPIC_BBox Imp_GetRoughClipAreaInDeviceCoords() override {
        const double grow = 10 * UnitsPerMillimeter;
        return KVPIC_BBox(-grow, -grow, Extent.x * UnitsPerMillimeter + 2 * grow,
                          Extent.y * UnitsPerMillimeter + 2 * grow);
    }
    DestinationType Imp_GetDestination() override { return TheDestination; }
    uint32_t Imp_GetRenderOptions() override { return RenderOptionBits; }

    void Imp_SetDrawingColor(KVR_Color c) override {
        ++DrawingColorCalls;
        Color = c;
    }
    void Imp_SetLineWidthInDeviceUnits(double w) override {
        ++LineWidthCalls;
        Width = w;
    }
    void Imp_SetBrush(const KVPIC_Brush &brush) override { CurrentBrush = brush; }
    void Imp_SetHorizontalJustification(HorizontalJustificationType j) override { Horizontal = j; }
    void Imp_Draw(KVCG_Line line) override { Lines.push_back({line, Color, Width}); }
    void Imp_Fill(KVCG_Polygon polygon, bool outline) override {
        Fills.push_back({polygon, outline, CurrentBrush});
    }
    void Imp_Draw(const KV_String &text, KVPIC_Point anchor) override {
        Texts.push_back({Str(text), anchor});
    }
    KVPIC_Size Imp_GetTextSizeInDeviceCoords(const KV_String &text) override {
        return KVPIC_Size(text.GetLength() * UnitsPerMillimeter, 2 * UnitsPerMillimeter);
    }
    bool Imp_MeasuresText() override { return true; }
    // The text's box centred on the anchor, grown by the margin.
    KVCG_Polygon Imp_GetTextAreaInDeviceCoords(const KV_String &text, KVPIC_Point anchor,
                                               double margin) override {
        // A text of two characters at 10 units per millimetre measures 20 by 20; anchored at (100,
        // 100) with a margin of 5, its box starts at (85, 85) and is 30 wide and 30 high.
        const KVPIC_Size size = Imp_GetTextSizeInDeviceCoords(text);
        return KVCG_Polygon(KVPIC_BBox(anchor.x - size.x / 2 - margin, anchor.y - size.y / 2 - margin,
                                       size.x + 2 * margin, size.y + 2 * margin));
    }
    void Imp_Draw(const KVIMG_Image &, KVPIC_Point anchor, KVPIC_Size size,
                  const KVIMG_ImageDrawOptions &) override {
        Pictures.push_back({"image", anchor, size});
    }
    void Imp_Draw(const KVR_Bitmap &, KVPIC_Point anchor, KVPIC_Size size) override {
        Pictures.push_back({"bitmap", anchor, size});
    }
    void Imp_PushClippingRegion(KVCG_Polygon polygon) override { Clips.push_back(polygon); }
    void Imp_PopClippingRegion() override { ++ClipPops; }
    // Beginnings and ends share one list, an end being -1, so a test can check how layers nest as
    // well as their opacities.
    void Imp_BeginTranslucentLayer(double opacity) override { Layers.push_back(opacity); }
    void Imp_EndTranslucentLayer() override { Layers.push_back(-1); }

    // The canvas point of a device point.
    KVPIC_Point ToCanvas(const KVPIC_Point &device) const {
        return GetDeviceToCanvasTransformation().Transform(device);
    }

    KVPIC_Size Extent;
    double UnitsPerMillimeter;
    DestinationType TheDestination;
    uint32_t RenderOptionBits;

    // These count calls, not changes, so setting the same colour or width twice shows up as two.
    int DrawingColorCalls = 0;
    int LineWidthCalls = 0;
    KVR_Color Color;
    double Width = 0;
    KVPIC_Brush CurrentBrush;
    HorizontalJustificationType Horizontal = HorizontalJustification_Left;
    std::vector<Line> Lines;
    std::vector<Fill> Fills;
    std::vector<Text> Texts;
    std::vector<Picture> Pictures;
    std::vector<KVCG_Polygon> Clips;
    int ClipPops = 0;
    std::vector<double> Layers;
};

// A picture drawn by a function, on whatever canvas it is drawn on.
struct FunctionDrawnPicture : KVPIC_Picture {
    // The function must not be empty: calling an empty std::function in RenderPicture throws
    // std::bad_function_call.
    explicit FunctionDrawnPicture(std::function<void(KVPIC_Canvas &)> f) : Draw(std::move(f)) {}
    void RenderPicture(KVPIC_Canvas &canvas) const override { Draw(canvas); }
    std::function<void(KVPIC_Canvas &)> Draw;
};
