// The drawing pipeline of the canvas: every request in user or canvas coordinates passes through
// here before it reaches the implementation operations in device coordinates.

#include "KVPIC_Canvas.h"

#include "KVCG_PolygonBinOp.h"
#include "KVPIC_Symbol.h"
#include "KV_Assert.h"

#include <cmath>
#include <vector>

namespace {

const char *const SourceFile = "lib/KVPIC/KVPIC_CanvasDrawing";

// Text drawn while lines are clipped out of text areas keeps this much of the line away.
constexpr double TextAreaMarginMillimeters = 1.0;
// How far the cleared area reaches beyond the canvas on every side.
constexpr double ClearOverhangMillimeters = 10.0;
// Layers this opaque are drawn straight onto the canvas.
constexpr double OpaqueLayerPercent = 99.99;
constexpr double OpacityTolerance = 0.0001;

// The images of (0, 0) and (x, 0), and of (0, 0) and (0, y), measured apart.
KVPIC_Size MappedSize(const KVCG_AffineTransformation &t, const KVPIC_Size &size) {
    // Subtracting the image of the origin removes any translation, and taking distances removes
    // rotation and sign. With a scale of 2 in x and 3 in y plus a shift, the size (4, 5) becomes
    // (8, 15) wherever the shift leads.
    const KVPIC_Point origin = t.Transform(KVPIC_Point(0, 0));
    return KVPIC_Size(KV_Distance(origin, t.Transform(KVPIC_Point(size.x, 0))),
                      KV_Distance(origin, t.Transform(KVPIC_Point(0, size.y))));
}

// A dot of a dotted line can shrink to one device point and vanish: such a short piece gets one
// device unit more at its end.
KVCG_Line KeepDotsVisible(const KVCG_Line &deviceLine) {
    KVCG_Line result(deviceLine.GetSize() + 1);
    for (KVCG_LineIterator it = deviceLine.GetIterator(); it.IsAnotherSegment(); it.NextSegment()) {
        const int32_t n = it.GetNumPointsInCurrentSegment();
        // Only pieces of one to three points are candidates, and one collapses when all its points
        // truncate to the same device unit. (10.2, 5.1) to (10.7, 5.9) collapses to (10, 5), so
        // its end moves to (10.7, 6.9). (10.9, 5) to (11.1, 5) is shorter but spans two units and
        // stays as it is.
        bool collapses = n > 0 && n <= 3;
        const KVPIC_Point first = it.GetFirstPointInCurrentSegment();
        for (; it.IsAnotherPoint(); it.NextPoint()) {
            const KVPIC_Point p = it.GetPoint();
            if (std::trunc(p.x) != std::trunc(first.x) || std::trunc(p.y) != std::trunc(first.y))
                collapses = false;
        }
        result.BeginSegment();
        // The test above has used up the points of the segment, so they are walked a second time
        // for the copy.
        it.ResetToStartOfCurrentSegment();
        for (int32_t i = 0; it.IsAnotherPoint(); it.NextPoint(), ++i) {
            KVPIC_Point p = it.GetPoint();
            if (collapses && i == n - 1)
                p.y += 1;
            result.AddPoint(p);
        }
        result.EndSegment();
    }
    return result;
}

// Reads the collected text areas in place.
class TextAreaIteratorReference : public KV_ReadOnlyIteratorReference<KVCG_Polygon> {
public:
    // Holds a reference to the caller's vector, not a copy: the vector must outlive the iterator
    // and its clones and must not change while they are read. A clone shares the areas but keeps
    // its own position.
    explicit TextAreaIteratorReference(std::vector<KVCG_Polygon> &areas) : Areas(areas) {}
    bool Increment() override {
        if (Index < Areas.size())
            ++Index;
        return IsValid();
    }
    bool IsValid() const override { return Index < Areas.size(); }
    void Reset() override { Index = 0; }
    // Past the end the reference returned is to the member Empty, so the vector is not indexed out
    // of range.
    KVCG_Polygon &Value() override { return IsValid() ? Areas[Index] : Empty; }
    TextAreaIteratorReference *Clone() const override { return new TextAreaIteratorReference(*this); }

private:
    std::vector<KVCG_Polygon> &Areas;
    size_t Index = 0;
    KVCG_Polygon Empty;
};

// The points along which labels are walked, one run from a third of the spacing.
using LabelledStretch = std::vector<KVPIC_Point>;

// Every segment of the line whole.
std::vector<LabelledStretch> LabelledStretches(const KVCG_Line &line) {
    std::vector<LabelledStretch> stretches;
    for (KVCG_LineIterator it = line.GetIterator(); it.IsAnotherSegment(); it.NextSegment()) {
        LabelledStretch &stretch = stretches.emplace_back();
        for (; it.IsAnotherPoint(); it.NextPoint())
            stretch.push_back(it.GetPoint());
    }
    return stretches;
}

// The runs of edges whose info is not the skipped one; the info of a point tags the edge that
// starts at it. A closed ring that holds both kinds of edges is walked from the first edge after a
// skipped one, so that no run is cut in two at the ring's first point.
std::vector<LabelledStretch> LabelledStretches(const KVCG_Line &line, KVCG_Info skipped) {
    std::vector<LabelledStretch> stretches;
    std::vector<KVPIC_Point> points;
    std::vector<KVCG_Info> infos;
    for (KVCG_LineIterator it = line.GetIterator(); it.IsAnotherSegment(); it.NextSegment()) {
        points.clear();
        infos.clear();
        for (; it.IsAnotherPoint(); it.NextPoint()) {
            points.push_back(it.GetPoint());
            infos.push_back(it.GetInfo());
        }
        // A single point has no edge and therefore nothing to label.
        if (points.size() < 2)
            continue;
        // The last point starts no edge, so its info is not looked at.
        const size_t edges = points.size() - 1;
        size_t start = 0;
        // Looks for a kept edge whose predecessor, counted around the ring, is skipped. With four
        // edges kept, skipped, skipped, kept, edge 3 is found and the walk runs 3, 0, 1, 2, which
        // joins edges 3 and 0 into one stretch. If all edges are of one kind none is found and the
        // walk starts at 0, as it does for an open line.
        if (points.front() == points.back())
            for (size_t i = 0; i < edges; ++i)
                if (infos[i] != skipped && infos[(i + edges - 1) % edges] == skipped) {
                    start = i;
                    break;
                }
        // Points at the stretch being extended, or is null after a skipped edge. It is set anew
        // with each emplace_back, so it survives the vector moving its elements. Being local to
        // the segment, it keeps a stretch from running on into the next segment.
        LabelledStretch *open = nullptr;
        for (size_t k = 0; k < edges; ++k) {
            const size_t i = (start + k) % edges;
            if (infos[i] == skipped) {
                open = nullptr;
                continue;
            }
            if (!open) {
                open = &stretches.emplace_back();
                open->push_back(points[i]);
            }
            open->push_back(points[i + 1]);
        }
    }
    return stretches;
}

} // namespace

KVPIC_Size KVPIC_Canvas::UserSizeToCanvas(const KVPIC_Size &size) const {
    return MappedSize(CurrentState->UserToCanvasTransformation, size);
}

KVPIC_Size KVPIC_Canvas::CanvasSizeToDevice(const KVPIC_Size &size) const {
    return MappedSize(CanvasToDeviceTransformation, size);
}

// Lines.

void KVPIC_Canvas::Draw(KVCG_Line line) {
    if (CurrentState->CoordinateSystem == CoordinateSystem_User)
        line = CurrentState->UserToCanvasTransformation.Transform(line);
    CanvasDraw(line);
}

// Smoothing comes before clipping, so the points where the line is cut do not shape the curve.
// Hooks get the smoothed and clipped line once, before labels, text gaps and dashes are worked
// into it.
void KVPIC_Canvas::CanvasDraw(KVCG_Line line) {
    if (CurrentState->SmoothingOn)
        line = KVCG_Smooth(line, CurrentState->SmoothingParameters);
    if (!(CurrentState->InhibitRoughClippingFlags & InhibitRoughClipping_Lines))
        line = RoughClipper.Clip(line);
    for (int32_t i = 0; i < NumHooks; ++i)
        Hooks[i]->CanvasLineDrawn(line);
    CanvasDrawLineStageOne(line);
}

void KVPIC_Canvas::CanvasDrawLineStageOne(KVCG_Line line) {
    // The condition below is written as not greater than zero so that a NaN spacing is turned away
    // too. DrawLineLabels relies on this, since its inner loop ends only because each label uses
    // up a positive spacing.
    const double spacing = CurrentState->LineLabelSpacingInMillimeters;
    // A spacing that does not advance the walk along the line places no labels.
    if (!CurrentState->LineLabelingOn || !(spacing > 0)) {
        CanvasDrawLineStageTwo(line);
        return;
    }
    // Inside the bracket the labels leave their text areas behind and stage two holds the line
    // back, so the end of the bracket draws the line with gaps at its labels. If a caller already
    // has a bracket open, the line waits for that outer one. Where the render options switch this
    // clipping off, the bracket does nothing and the line is drawn at once, over the labels.
    BeginClippingLinesFromTextAreas();
    DrawLineLabels(line);
    CanvasDrawLineStageTwo(line);
    EndClippingLinesFromTextAreas();
}

void KVPIC_Canvas::DrawLineLabels(const KVCG_Line &line) {
    // The justifications belong to the caller and are put back at the end. A return added between
    // here and there would leave them centred for later text.
    const HorizontalJustificationType horizontal = GetHorizontalJustification();
    const VerticalJustificationType vertical = GetVerticalJustification();
    const LineJustificationType lineJustification = GetLineJustification();
    SetHorizontalJustification(HorizontalJustification_Center);
    SetVerticalJustification(VerticalJustification_Center);
    SetLineJustification(LineJustification_Center);
    const KV_String text = CurrentState->LineLabelText;
    const double spacing = CurrentState->LineLabelSpacingInMillimeters;
    // A label is drawn whole inside the canvas's area (a map's frame) or not at all: the edge
    // would cut one that crosses it into another text ("62 dB" read as "62 dl"). A canvas that
    // cannot measure text (a vector export) knows no label's extent and draws every label.
    const KVPIC_BBox area = GetCanvasBoundingBoxInCanvasCoords();
    const bool measured = MeasuresText();
    const auto fits = [&](const KVPIC_Point &anchor) {
        return !measured || area.Contains(CanvasGetTextArea(text, anchor, 0).GetBoundingBox());
    };
    // The stretches are split by info only when the line really holds the skipped info; otherwise
    // each segment is one stretch.
    const bool skips = CurrentState->LineLabelSkipsInfo && line.HasInfo() &&
                       line.ContainsInfo(CurrentState->LineLabelSkippedInfo);
    const std::vector<LabelledStretch> stretches =
        skips ? LabelledStretches(line, CurrentState->LineLabelSkippedInfo) : LabelledStretches(line);
    for (const LabelledStretch &stretch : stretches) {
        if (stretch.size() < 2)
            continue;
        // The first label comes after a third of the spacing. With a spacing of 90 and an edge of
        // 200, labels fall at 30 and 120, and 80 of the edge is left. The remaining 10 carry over,
        // so the next label lies 10 into the following edge. A stretch shorter than 30 gets no
        // label.
        double remaining = spacing / 3;
        KVPIC_Point p = stretch.front();
        for (size_t i = 1; i < stretch.size(); ++i) {
            const KVPIC_Point q = stretch[i];
            double d = KV_Distance(p, q);
            while (remaining <= d) {
                // Repeated points give a distance of zero; the fallback of 1 avoids dividing by
                // it.
                const double f = d > 0 ? remaining / d : 1;
                p = KVPIC_Point(p.x + (q.x - p.x) * f, p.y + (q.y - p.y) * f);
                if (fits(p))
                    CanvasDraw(text, p);
                // A label that did not fit uses up its place as well, so the labels after it stay
                // where they would be anyway.
                remaining = spacing;
                d = KV_Distance(p, q);
            }
            remaining -= d;
            p = q;
        }
    }
    SetHorizontalJustification(horizontal);
    SetVerticalJustification(vertical);
    SetLineJustification(lineJustification);
}

void KVPIC_Canvas::CanvasDrawLineStageTwo(KVCG_Line line) {
    if (LinesFromTextAreasClippingCount > 0) {
        // The style is copied because the state may have changed by the time the outermost bracket
        // ends. The line has already been smoothed, clipped and shown to the hooks, and none of
        // that is repeated when it is finally drawn.
        LineFromTextAreaClippingStruct deferred;
        deferred.Line = line;
        deferred.DrawingColor = CurrentState->DrawingColor;
        deferred.LineWidthInMillimeters = CurrentState->LineWidthInMillimeters;
        deferred.LineEndcapStyle = CurrentState->LineEndcapStyle;
        deferred.AntialiasMode = CurrentState->AntialiasMode;
        deferred.DashPattern = CurrentState->DashPattern;
        DeferredLines.push_back(deferred);
        return;
    }
    CanvasDrawLineStageThree(line);
}

void KVPIC_Canvas::CanvasDrawLineStageThree(KVCG_Line line) {
    if (CurrentState->Dashed && !(RenderOptions & RenderOption_NoDashPatterns)) {
        const KVPIC_DashLinePattern &pattern = CurrentState->DashPattern;
        // The pattern is applied in canvas millimetres, before the change to device units, so dash
        // lengths do not depend on the device resolution. Whether a dot vanishes can only be
        // judged in device units, hence the check after the transformation.
        KVCG_Line device = CanvasToDeviceTransformation.Transform(pattern.Apply(line));
        if (pattern.ContainsDottedSegments())
            device = KeepDotsVisible(device);
        Imp_Draw(device);
        return;
    }
    Imp_Draw(CanvasToDeviceTransformation.Transform(line));
}

void KVPIC_Canvas::BeginClippingLinesFromTextAreas() {
    // Begin and End test the same option, so the count stays balanced as long as the render
    // options do not change inside a bracket.
    if (RenderOptions & RenderOption_NoLineClippingFromTextAreas)
        return;
    ++LinesFromTextAreasClippingCount;
}

void KVPIC_Canvas::EndClippingLinesFromTextAreas() {
    if (RenderOptions & RenderOption_NoLineClippingFromTextAreas)
        return;
    KV_AssertText(LinesFromTextAreasClippingCount > 0, "LinesFromTextAreasClippingCount > 0", SourceFile);
    if (LinesFromTextAreasClippingCount <= 0)
        return;
    // Inner brackets only count down: after two calls of Begin, the first End leaves 1 and draws
    // nothing, and the second reaches 0 and releases the lines.
    if (--LinesFromTextAreasClippingCount > 0)
        return;
    KVCG_Clipper outsideTextAreas;
    if (!TextAreaPolygons.empty()) {
        // The areas are merged first so that overlapping texts form one region. Reversing its
        // interior then makes the clipper keep what lies outside the texts rather than inside
        // them.
        KVCG_Polygon areas =
            KVCG_Union(KV_ReadOnlyIterator<KVCG_Polygon>(new TextAreaIteratorReference(TextAreaPolygons)), 0);
        areas.ReverseInterior();
        outsideTextAreas.SetClippingArea(areas);
    }
    TextAreaPolygons.clear();
    // The styles of the held lines are set on a pushed state, so the caller's own settings return
    // with the pop.
    PushGraphicsState();
    // Taken out first: drawing a deferred line must not see the list it came from.
    std::vector<LineFromTextAreaClippingStruct> lines;
    lines.swap(DeferredLines);
    for (const LineFromTextAreaClippingStruct &deferred : lines) {
        SetDrawingColor(deferred.DrawingColor);
        SetLineWidthInMillimeters(deferred.LineWidthInMillimeters);
        SetLineEndcapStyle(LineEndcapStyleType(deferred.LineEndcapStyle));
        SetAntialiasMode(AntialiasModeType(deferred.AntialiasMode));
        SetDashLinePattern(deferred.DashPattern);
        // Goes straight to stage three, since stage one would label the line a second time. Held
        // lines come out in the order they were drawn, but after everything else drawn inside the
        // bracket, so they lie on top of fills made there.
        CanvasDrawLineStageThree(outsideTextAreas.Clip(deferred.Line));
    }
    PopGraphicsState();
}

// Areas.

void KVPIC_Canvas::Fill(KVCG_Polygon polygon, bool outline) {
    if (CurrentState->CoordinateSystem == CoordinateSystem_User)
        polygon = CurrentState->UserToCanvasTransformation.Transform(polygon);
    CanvasFill(polygon, outline);
}

void KVPIC_Canvas::CanvasFill(KVCG_Polygon polygon, bool outline) {
    if (CurrentState->SmoothingOn)
        polygon = KVCG_Smooth(polygon, CurrentState->SmoothingParameters);
    if (!(CurrentState->InhibitRoughClippingFlags & InhibitRoughClipping_Polygons))
        polygon = RoughClipper.Clip(polygon);
    for (int32_t i = 0; i < NumHooks; ++i)
        Hooks[i]->CanvasPolygonFilled(polygon, outline);
    // With line clipping switched off in the render options, labelling alone does not split the
    // fill, and the outline stays with Imp_Fill.
    const bool canvasLabels =
        CurrentState->LineLabelingOn && !(RenderOptions & RenderOption_NoLineClippingFromTextAreas);
    const bool canvasDashes = CurrentState->Dashed && !(RenderOptions & RenderOption_NoDashPatterns);
    // An outline with labels or dashes has to pass through the line stages, so the area is filled
    // without one and the ring follows as a line. It enters at stage one because smoothing, rough
    // clipping and the hooks are already done for the polygon.
    if (outline && (canvasLabels || canvasDashes)) {
        Imp_Fill(CanvasToDeviceTransformation.Transform(polygon), false);
        CanvasDrawLineStageOne(polygon);
        return;
    }
    Imp_Fill(CanvasToDeviceTransformation.Transform(polygon), outline);
}

// Text.

void KVPIC_Canvas::Draw(const KV_String &text, KVPIC_Point anchor) {
    if (CurrentState->CoordinateSystem == CoordinateSystem_User)
        anchor = CurrentState->UserToCanvasTransformation.Transform(anchor);
    CanvasDraw(text, anchor);
}

void KVPIC_Canvas::CanvasDraw(const KV_String &text, KVPIC_Point anchor) {
    // A text whose widest extent cannot reach the drawing area is skipped without measuring it.
    const double widest = Imp_GetMaxTextWidthInDeviceCoords(text) / LengthConversionFactor.x;
    // The drawing area is taken as a circle and the text as reaching its full width in any
    // direction, so justification does not matter. With a radius of 150 and an anchor 200 from the
    // centre, a text at most 40 wide is skipped (200 against 190) and one of 60 is drawn. A
    // skipped text reaches no hook and cuts no gap into lines.
    if (!(KV_Distance(anchor, RoughClippingAreaCenter) < widest + RoughClippingAreaRadius))
        return;
    for (int32_t i = 0; i < NumHooks; ++i)
        Hooks[i]->CanvasTextDrawn(text, anchor);
    if (LinesFromTextAreasClippingCount > 0)
        TextAreaPolygons.push_back(CanvasGetTextArea(text, anchor, TextAreaMarginMillimeters));
    Imp_Draw(text, CanvasToDeviceTransformation.Transform(anchor));
}

KVCG_Polygon KVPIC_Canvas::GetTextArea(const KV_String &text, KVPIC_Point anchor,
                                       double marginInMillimeters) {
    if (CurrentState->CoordinateSystem != CoordinateSystem_User)
        return CanvasGetTextArea(text, anchor, marginInMillimeters);
    // Only the anchor and the resulting area change coordinates; the margin stays in millimetres
    // whichever system is current.
    const KVCG_Polygon area = CanvasGetTextArea(
        text, CurrentState->UserToCanvasTransformation.Transform(anchor), marginInMillimeters);
    return CurrentState->CanvasToUserTransformation.Transform(area);
}

KVPIC_Size KVPIC_Canvas::GetTextSizeInMillimeters(const KV_String &text) {
    const KVPIC_Size device = Imp_GetTextSizeInDeviceCoords(text);
    return KVPIC_Size(device.x / LengthConversionFactor.x, device.y / LengthConversionFactor.y);
}

KVCG_Polygon KVPIC_Canvas::CanvasGetTextArea(const KV_String &text, KVPIC_Point anchor,
                                             double marginInMillimeters) {
    const KVCG_Polygon device = Imp_GetTextAreaInDeviceCoords(
        text, CanvasToDeviceTransformation.Transform(anchor), marginInMillimeters * LengthConversionFactor.x);
    return DeviceToCanvasTransformation.Transform(device);
}

KVR_FontMetrics KVPIC_Canvas::CanvasGetFontMetrics() {
    // Heights are divided by the y factor and widths by the x factor, as the two may differ. A
    // metric added to the structure stays in device units unless it joins one of these lists.
    KVR_FontMetrics m = Imp_GetFontMetricsInDeviceCoords();
    const double y = LengthConversionFactor.y, x = LengthConversionFactor.x;
    for (double *vertical : {&m.SingleSpaceHeight, &m.InternalLeading, &m.ExternalLeading, &m.Height,
                             &m.XHeight, &m.Ascent, &m.Descent})
        *vertical /= y;
    for (double *horizontal : {&m.AverageCharWidth, &m.MaximumCharWidth, &m.SpaceWidth})
        *horizontal /= x;
    return m;
}

// Bitmaps and images.

void KVPIC_Canvas::Draw(const KVR_Bitmap &bitmap, KVPIC_Point anchor, KVPIC_Size size) {
    if (CurrentState->CoordinateSystem == CoordinateSystem_User) {
        anchor = CurrentState->UserToCanvasTransformation.Transform(anchor);
        // The size is converted as two lengths, so the translation in the user transformation does
        // not affect it. At 0.1 mm per user unit, (200, 50) becomes (20, 5).
        size = UserSizeToCanvas(size);
    }
    CanvasDraw(bitmap, anchor, size);
}

void KVPIC_Canvas::Draw(const KVIMG_Image &image, KVPIC_Point anchor, KVPIC_Size size,
                        const KVIMG_ImageDrawOptions &options) {
    if (CurrentState->CoordinateSystem == CoordinateSystem_User) {
        anchor = CurrentState->UserToCanvasTransformation.Transform(anchor);
        size = UserSizeToCanvas(size);
    }
    CanvasDraw(image, anchor, size, options);
}

void KVPIC_Canvas::Draw(const KVIMG_Image &image, KVPIC_Point anchor, const KVIMG_ImageDrawOptions &options) {
    // A size of (0, 0) stands for no size given. Both size conversions map it to (0, 0) again, so
    // it arrives at Imp_Draw unchanged.
    Draw(image, anchor, KVPIC_Size(0, 0), options);
}

void KVPIC_Canvas::Draw(const KVPIC_Bitmap &bitmap, KVPIC_Point anchor, KVPIC_Size size) {
    if (CurrentState->CoordinateSystem == CoordinateSystem_User) {
        anchor = CurrentState->UserToCanvasTransformation.Transform(anchor);
        size = UserSizeToCanvas(size);
    }
    CanvasDraw(bitmap, anchor, size);
}

void KVPIC_Canvas::CanvasDraw(const KVR_Bitmap &bitmap, KVPIC_Point anchor, KVPIC_Size size) {
    // Bitmaps and images are neither rough-clipped nor tested for visibility here, so hooks are
    // told even of those that lie outside the drawing area.
    for (int32_t i = 0; i < NumHooks; ++i)
        Hooks[i]->CanvasBitmapDrawn(bitmap, anchor, size);
    Imp_Draw(bitmap, CanvasToDeviceTransformation.Transform(anchor), CanvasSizeToDevice(size));
}

void KVPIC_Canvas::CanvasDraw(const KVIMG_Image &image, KVPIC_Point anchor, KVPIC_Size size,
                              const KVIMG_ImageDrawOptions &options) {
    for (int32_t i = 0; i < NumHooks; ++i)
        Hooks[i]->CanvasImageDrawn(image, anchor, size);
    Imp_Draw(image, CanvasToDeviceTransformation.Transform(anchor), CanvasSizeToDevice(size), options);
}

void KVPIC_Canvas::CanvasDraw(const KVIMG_Image &image, KVPIC_Point anchor,
                              const KVIMG_ImageDrawOptions &options) {
    CanvasDraw(image, anchor, KVPIC_Size(0, 0), options);
}

void KVPIC_Canvas::CanvasDraw(const KVPIC_Bitmap &bitmap, KVPIC_Point anchor, KVPIC_Size size) {
    for (int32_t i = 0; i < NumHooks; ++i)
        Hooks[i]->CanvasKVPICBitmapDrawn(bitmap, anchor, size);
    Imp_Draw(bitmap, CanvasToDeviceTransformation.Transform(anchor), CanvasSizeToDevice(size));
}

// Clipping regions.

void KVPIC_Canvas::PushClippingRegion(KVCG_Polygon polygon) {
    if (CurrentState->CoordinateSystem == CoordinateSystem_User)
        polygon = CurrentState->UserToCanvasTransformation.Transform(polygon);
    CanvasPushClippingRegion(polygon);
}

void KVPIC_Canvas::CanvasPushClippingRegion(KVCG_Polygon polygon) {
    // The region is passed on as given: the smoothing and rough clipping that a filled polygon
    // gets are not applied to it.
    DevicePushClippingRegion(CanvasToDeviceTransformation.Transform(polygon));
}

void KVPIC_Canvas::PopClippingRegion() {
    // No count of open regions is kept at this level, so each push must be matched by the caller
    // with one pop, whichever of the three push methods was used.
    Imp_PopClippingRegion();
}

// The device level.

void KVPIC_Canvas::DeviceDraw(KVCG_Line line) {
    // Also bypasses an open text-area bracket: a line drawn here appears at once instead of being
    // held back, and text drawn at this level leaves no area to cut out.
    Imp_Draw(line);
}

void KVPIC_Canvas::DeviceFill(KVCG_Polygon polygon, bool outline) {
    Imp_Fill(polygon, outline);
}

void KVPIC_Canvas::DeviceDraw(const KV_String &text, KVPIC_Point anchor) {
    Imp_Draw(text, anchor);
}

KVCG_Polygon KVPIC_Canvas::GetTextAreaInDeviceCoords(const KV_String &text, KVPIC_Point anchor,
                                                     double margin) {
    return Imp_GetTextAreaInDeviceCoords(text, anchor, margin);
}

KVPIC_Size KVPIC_Canvas::GetTextSizeInDeviceCoords(const KV_String &text) {
    return Imp_GetTextSizeInDeviceCoords(text);
}

KVPIC_Dist KVPIC_Canvas::GetMaxTextWidthInDeviceCoords(const KV_String &text) {
    return Imp_GetMaxTextWidthInDeviceCoords(text);
}

KVR_FontMetrics KVPIC_Canvas::DeviceGetFontMetrics() {
    return Imp_GetFontMetricsInDeviceCoords();
}

void KVPIC_Canvas::DeviceDraw(const KVR_Bitmap &bitmap, KVPIC_Point anchor, KVPIC_Size size) {
    Imp_Draw(bitmap, anchor, size);
}

void KVPIC_Canvas::DeviceDraw(const KVIMG_Image &image, KVPIC_Point anchor, KVPIC_Size size,
                              const KVIMG_ImageDrawOptions &options) {
    Imp_Draw(image, anchor, size, options);
}

void KVPIC_Canvas::Draw(const KVPIC_Symbol &symbol, KVPIC_Point point,
                        const KVPIC_SymbolDrawOptions &options) {
    if (CurrentState->CoordinateSystem == CoordinateSystem_User)
        point = CurrentState->UserToCanvasTransformation.Transform(point);
    CanvasDraw(symbol, point, options);
}

void KVPIC_Canvas::CanvasDraw(const KVPIC_Symbol &symbol, KVPIC_Point point,
                              const KVPIC_SymbolDrawOptions &options) {
    // An infinite area makes the point test needless, so no symbol is dropped then. Otherwise the
    // point alone decides, even if the picture around it would reach into the area.
    if (!RoughClippingAreaIsInfinite && !RoughClipper.IsInsideClippingArea(point))
        return;
    for (int32_t i = 0; i < NumHooks; ++i)
        Hooks[i]->CanvasSymbolDrawn(symbol, point, options);
    const KVPIC_Point device = CanvasToDeviceTransformation.Transform(point);
    // The vector export records the point itself; every other destination gets the picture.
    if (Destination == Destination_VectorExport)
        Imp_DrawPoint(device);
    else
        symbol.Draw(*this, device, options);
}

void KVPIC_Canvas::DeviceDraw(const KVPIC_Symbol &symbol, KVPIC_Point point,
                              const KVPIC_SymbolDrawOptions &options) {
    symbol.Draw(*this, point, options);
}

void KVPIC_Canvas::DeviceDraw(const KVIMG_Image &image, KVPIC_Point anchor,
                              const KVIMG_ImageDrawOptions &options) {
    Imp_Draw(image, anchor, KVPIC_Size(0, 0), options);
}

void KVPIC_Canvas::DeviceDraw(const KVPIC_Bitmap &bitmap, KVPIC_Point anchor, KVPIC_Size size) {
    Imp_Draw(bitmap, anchor, size);
}

void KVPIC_Canvas::DevicePushClippingRegion(KVCG_Polygon polygon) {
    Imp_PushClippingRegion(polygon);
}

void KVPIC_Canvas::DeviceSetLineWidth(double widthInDeviceUnits) {
    // The width in the graphics state is not updated, so state and implementation differ until the
    // implementation is given a width again.
    Imp_SetLineWidthInDeviceUnits(widthInDeviceUnits);
}

// Clearing and layers.

void KVPIC_Canvas::Clear() {
    Clear(CurrentState->BackgroundColor);
}

void KVPIC_Canvas::Clear(KVR_Color color) {
    Clear(KVPIC_Brush(color, 100));
}

void KVPIC_Canvas::Clear(const KVPIC_Brush &brush) {
    // A vector export gets no background area at all.
    if (Destination == Destination_VectorExport)
        return;
    // Has to be a copy, because SetBrush replaces the brush in the state before this one is put
    // back.
    const KVPIC_Brush saved = CurrentState->Brush;
    SetBrush(brush);
    // Covers the canvas and beyond whatever its edges are, so it does not count as placed there.
    const KVPIC_Size extent = Imp_GetCanvasAreaExtentInCanvasUnits();
    // On a canvas of 210 by 297 the area runs from (-10, -10) to (220, 307).
    const double o = ClearOverhangMillimeters;
    KVCG_Polygon area;
    area.BeginSegment();
    area.AddPoint(KVPIC_Point(-o, -o));
    area.AddPoint(KVPIC_Point(extent.x + o, -o));
    area.AddPoint(KVPIC_Point(extent.x + o, extent.y + o));
    area.AddPoint(KVPIC_Point(-o, extent.y + o));
    area.AddPoint(KVPIC_Point(-o, -o));
    area.EndSegment();
    // Filled directly through the implementation, since CanvasFill could smooth the corners or
    // clip the overhang and would report the area to the hooks.
    Imp_Fill(CanvasToDeviceTransformation.Transform(area), false);
    SetBrush(saved);
}

void KVPIC_Canvas::BeginTranslucentLayer(double opacityInPercent) {
    KV_AssertText(-OpacityTolerance <= opacityInPercent && opacityInPercent <= 100 + OpacityTolerance,
                  "(-0.0001 <= OpacityInPercent) and (OpacityInPercent <= 100.0001)", SourceFile);
    // NaN counts as fully opaque, and values outside the range are clamped, so 100.00005 passes
    // the check above and becomes 100.
    const double opacity =
        std::isnan(opacityInPercent) ? 100 : std::fmin(100, std::fmax(0, opacityInPercent));
    const bool usesLayer = opacity < OpaqueLayerPercent;
    // Pushed even when no layer is opened, so that each End finds the entry of its own Begin. For
    // layers of 50 and then 100 percent the stack holds true and false: the first End closes
    // nothing, the second closes the real layer.
    LayerTransparentStack.Push(usesLayer);
    if (usesLayer)
        Imp_BeginTranslucentLayer(opacity);
}

void KVPIC_Canvas::EndTranslucentLayer() {
    KV_AssertText(!LayerTransparentStack.IsEmpty(), "not LayerTransparentStack.IsEmpty()", SourceFile);
    // An End without a Begin leaves the stack and the implementation untouched.
    if (LayerTransparentStack.IsEmpty())
        return;
    if (LayerTransparentStack.Pop())
        Imp_EndTranslucentLayer();
}
