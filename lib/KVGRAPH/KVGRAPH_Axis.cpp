/*
 * Holds the tick marks of a graph axis, thins out labels that would collide, measures the room the
 * axis needs and draws it beside its body. Styles are shared, reference-counted values that split
 * off a copy when changed, so each tick can hold one cheaply. Ticks are added first; measuring
 * then decides which labels are pruned, and the decision stays in the ticks for rendering, which
 * does not prune again. The axis's box must therefore have its length along the axis before
 * measuring.
 */
#include "KVGRAPH_Axis.h"

#include "KVCG_Line.h"
#include "KVFO_DocumentStream.h"
#include "KVFO_DrawDocumentOnCanvas.h"
#include "KVGRAPH_Body.h"
#include "KVPIC_Canvas.h"
#include "KV_Assert.h"
#include "KV_RawArrayHeapSort.h"
#include "KV_ToString.h"

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

namespace {

constexpr char SourceFile[] = "lib/KVGRAPH/KVGRAPH_Axis";

// The comparison is exact: a font at 89.5 or 270 degrees does not count. ComputeAcross and Draw
// both branch on this, so a tolerance added here changes both.
bool IsExactlyVertical(const KVR_AbstractFont &font) {
    return font.GetAngleInDegrees() == 90.0f;
}

// Block-stream labels are drawn tight, without a frame.
KVFO_DrawDocumentOptions CreateLabelDrawDocumentOptions() {
    KVFO_DrawDocumentOptions options;
    options.HorizontalMargin = 0.1;
    options.VerticalMargin = 0.1;
    options.TopBorderThickness = 0;
    options.RightBorderThickness = 0;
    options.BottomBorderThickness = 0;
    options.LeftBorderThickness = 0;
    return options;
}

// Built once, on first use, and shared by measuring and drawing, so that the room reserved for a
// label matches what is drawn.
const KVFO_DrawDocumentOptions &GetLabelDrawDocumentOptions() {
    static const KVFO_DrawDocumentOptions options = CreateLabelDrawDocumentOptions();
    return options;
}

void WriteLabelDocument(KVFO_DocumentStream &stream, const KV_String &label, KVR_Color background,
                        KVR_Color color, const KVR_AbstractFont &font) {
    stream << "<kvfo_document"
           << " background_color_mode='page_transparent'";
    // These attributes belong to the opening tag, so they must be inserted before its closing
    // bracket is written.
    stream.InsertBackgroundColorAttribute(background);
    stream.InsertTextColorAttribute(color);
    stream.InsertFontAttributes(font);
    stream << ">"
           << "\n"
           << "<kvfo_section><kvfo_blockstream>"
           << "\n";
    stream << label << "\n";
    stream << "</kvfo_blockstream></kvfo_section></kvfo_document>";
}

// The label as a small document over the canvas's background.
KVFO_Document GetLabelDocument(KVPIC_Canvas &canvas, const KV_String &label, KVR_Color color,
                               const KVR_AbstractFont &font) {
    KVFO_DocumentStream stream;
    WriteLabelDocument(stream, label, canvas.GetBackgroundColor(), color, font);
    return stream.GetDocument();
}

// Draws the label document with its box placed against the anchor by the canvas's justification.
// What the tick set on the canvas (font, text colour, justification) stays set afterwards.
void DrawBlockStreamLabel(KVPIC_Canvas &canvas, const KVFO_Document &document, KVPIC_Point anchor) {
    const KVR_AbstractFont font = canvas.GetFont();
    const KVR_Color textColor = canvas.GetTextColor();
    const KVPIC_Canvas::HorizontalJustificationType horizontal = canvas.GetHorizontalJustification();
    const KVPIC_Canvas::VerticalJustificationType vertical = canvas.GetVerticalJustification();
    KVFO_CanvasDrawDocument(canvas, document, anchor, GetLabelDrawDocumentOptions());
    canvas.SetFont(font);
    canvas.SetTextColor(textColor);
    canvas.SetHorizontalJustification(horizontal);
    canvas.SetVerticalJustification(vertical);
}

bool IsFinitePoint(const KVPIC_Point &p) {
    return std::isfinite(p.x) && std::isfinite(p.y);
}

} // namespace

// --- tick-mark style ---

KVGRAPH_TickMarkStyle::KVGRAPH_TickMarkStyle() : Imp(new KVGRAPH_TickMarkStyleImp) {}

KVGRAPH_TickMarkStyle::KVGRAPH_TickMarkStyle(const KVGRAPH_TickMarkStyle &other) : Imp(other.Imp) {
    ++Imp->ReferenceCount;
}

KVGRAPH_TickMarkStyle &KVGRAPH_TickMarkStyle::operator=(const KVGRAPH_TickMarkStyle &other) {
    // Counting the other block up before releasing the own one keeps self-assignment from deleting
    // it: a count of 1 goes to 2 and back to 1, not to 0.
    ++other.Imp->ReferenceCount;
    Release(Imp);
    Imp = other.Imp;
    return *this;
}

KVGRAPH_TickMarkStyle::~KVGRAPH_TickMarkStyle() {
    Release(Imp);
}

void KVGRAPH_TickMarkStyle::Release(KVGRAPH_TickMarkStyleImp *imp) {
    KV_AssertText(imp->ReferenceCount > 0, "ReferenceCount > 0", SourceFile);
    if (--imp->ReferenceCount == 0)
        delete imp;
}

// Splits this style off from a shared block. Another style must still share that block, which
// InsureDistinct checks first.
void KVGRAPH_TickMarkStyle::MakeDistinct() {
    KV_AssertText(Imp->ReferenceCount > 1, "Imp->ReferenceCount > 1", SourceFile);
    KVGRAPH_TickMarkStyleImp *copy = new KVGRAPH_TickMarkStyleImp(*Imp);
    // The copied block brings the old count along, so it starts again at 1 for its single owner.
    copy->ReferenceCount = 1;
    Release(Imp);
    Imp = copy;
    KV_AssertText(Imp->ReferenceCount == 1, "Imp->ReferenceCount == 1", SourceFile);
}

// The setters below call this before they write; without it, changing one style would also change
// the styles copied from it, including those of ticks already on an axis.
void KVGRAPH_TickMarkStyle::InsureDistinct() {
    if (Imp->ReferenceCount >= 2)
        MakeDistinct();
}

void KVGRAPH_TickMarkStyle::SetColor(KVR_Color color) {
    InsureDistinct();
    Imp->TickColor = color;
    Imp->LabelColor = color;
}
void KVGRAPH_TickMarkStyle::SetTickColor(KVR_Color color) {
    InsureDistinct();
    Imp->TickColor = color;
}
void KVGRAPH_TickMarkStyle::SetLabelColor(KVR_Color color) {
    InsureDistinct();
    Imp->LabelColor = color;
}
void KVGRAPH_TickMarkStyle::SetWidth(double width, TickWidthUnitsType units) {
    InsureDistinct();
    Imp->Width = width;
    Imp->TickWidthUnits = units;
}
void KVGRAPH_TickMarkStyle::SetOutsideLength(double length) {
    InsureDistinct();
    Imp->OutsideLength = length;
}
void KVGRAPH_TickMarkStyle::SetInsideLength(double length) {
    InsureDistinct();
    Imp->InsideLength = length;
}
void KVGRAPH_TickMarkStyle::SetLabelMargin(double margin) {
    InsureDistinct();
    Imp->LabelMargin = margin;
}
void KVGRAPH_TickMarkStyle::SetLabelFont(const KVR_AbstractFont &font) {
    InsureDistinct();
    Imp->LabelFont = font;
}

KV_String KVGRAPH_TickMarkStyle::GetLabelDocumentText(const KV_String &label, KVR_Color background,
                                                      KVR_Color color, const KVR_AbstractFont &font) {
    KVFO_DocumentStream stream;
    WriteLabelDocument(stream, label, background, color, font);
    return static_cast<const KV_String &>(stream);
}

// Gives the room a tick takes outward from the axis: outside length, label margin, then the
// label's extent. With an outside length of 2, a margin of 1 and a label 8 wide and 3 high, a
// vertical axis gets 11 and a horizontal one 6. An empty label costs neither margin nor text, and
// the inside length does not count.
double KVGRAPH_TickMarkStyle::ComputeAcross(KVPIC_Canvas &canvas, const KV_String &label,
                                            bool LabelIsBlockStream, bool acrossVerticalAxis) const {
    double w = Imp->OutsideLength;
    if (label.GetLength() == 0)
        return w;
    canvas.SetFont(Imp->LabelFont);
    w += Imp->LabelMargin;
    // For text at exactly 90 degrees the measured width and height change places. Block-stream
    // labels are ruled out for such a font.
    if (IsExactlyVertical(Imp->LabelFont)) {
        KV_AssertText(!LabelIsBlockStream, "not LabelIsBlockStream", SourceFile);
        const KVPIC_Size size = canvas.GetTextSizeInMillimeters(label);
        return w + (acrossVerticalAxis ? size.y : size.x);
    }
    KVPIC_Size size;
    if (LabelIsBlockStream) {
        size = KVFO_CanvasDrawDocumentGetBBoxSizeInMillimeters(
            canvas, GetLabelDocument(canvas, label, Imp->LabelColor, Imp->LabelFont),
            GetLabelDrawDocumentOptions());
        // Laying the document out sets its own fonts on the canvas.
        canvas.SetFont(Imp->LabelFont);
    } else {
        size = canvas.GetTextSizeInMillimeters(label);
    }
    return w + (acrossVerticalAxis ? size.x : size.y);
}

double KVGRAPH_TickMarkStyle::ComputeWidth(KVPIC_Canvas &canvas, const KV_String &label,
                                           bool LabelIsBlockStream) const {
    return ComputeAcross(canvas, label, LabelIsBlockStream, true);
}

double KVGRAPH_TickMarkStyle::ComputeHeight(KVPIC_Canvas &canvas, const KV_String &label,
                                            bool LabelIsBlockStream) const {
    return ComputeAcross(canvas, label, LabelIsBlockStream, false);
}

// Draws one tick and its label; direction points from the axis to its body. The line runs from the
// inside length, toward the body, to the outside length, away from it, and the label stands one
// margin farther out. With the body to the left, an anchor at x 100, inside 1, outside 2 and
// margin 1 give a line from 99 to 102 and a label at 103. In the vertical cases y grows upward.
void KVGRAPH_TickMarkStyle::Draw(KVPIC_Canvas &canvas, KVPIC_Point anchor, KVGRAPH_DirectionType direction,
                                 const KV_String &label, bool LabelIsBlockStream, KVGRAPH_Body *body,
                                 const KVPIC_BBox &bodyBox, double value, const KVGRAPH_Scale &scale) const {
    const double x = anchor.x, y = anchor.y;
    const double O = Imp->OutsideLength, L = Imp->InsideLength, M = Imp->LabelMargin;
    const bool fillBody = L == InsideLength_FillBody;
    const bool fillThroughLast = L == InsideLength_FillThroughLastBody;
    KVPIC_BBox lastBox = bodyBox;
    if (fillThroughLast && body)
        lastBox = body->Util_GetLastBody(direction)->GetBoundingBox();
    const KVPIC_BBox &reach = fillThroughLast ? lastBox : bodyBox;
    // In both fill modes the line ends at the far edge of the box instead of at a length, and so
    // crosses the whole box. Without a body, filling through the last one falls back to the box
    // passed in.
    const bool toEdge = fillBody || fillThroughLast;

    KVPIC_Point inner = anchor, outer = anchor, labelAnchor = anchor;
    int32_t horizontal = -1, vertical = -1;
    switch (direction) {
    case KVGRAPH_Direction_Left:
        inner = KVPIC_Point(toEdge ? reach.x : x - L, y);
        outer = KVPIC_Point(x + O, y);
        labelAnchor = KVPIC_Point(x + O + M, y);
        horizontal = KVPIC_Canvas::HorizontalJustification_Left;
        vertical = KVPIC_Canvas::VerticalJustification_Center;
        break;
    case KVGRAPH_Direction_Right:
        inner = KVPIC_Point(toEdge ? reach.x + reach.width : x + L, y);
        outer = KVPIC_Point(x - O, y);
        labelAnchor = KVPIC_Point(x - O - M, y);
        horizontal = KVPIC_Canvas::HorizontalJustification_Right;
        vertical = KVPIC_Canvas::VerticalJustification_Center;
        break;
    case KVGRAPH_Direction_Below:
        inner = KVPIC_Point(x, toEdge ? reach.y : y - L);
        outer = KVPIC_Point(x, y + O);
        labelAnchor = KVPIC_Point(x, y + O + M);
        horizontal = KVPIC_Canvas::HorizontalJustification_Center;
        vertical = KVPIC_Canvas::VerticalJustification_Bottom;
        break;
    case KVGRAPH_Direction_Above:
        inner = KVPIC_Point(x, toEdge ? reach.y + reach.height : y + L);
        outer = KVPIC_Point(x, y - O);
        labelAnchor = KVPIC_Point(x, y - O - M);
        if (IsExactlyVertical(Imp->LabelFont)) {
            horizontal = KVPIC_Canvas::HorizontalJustification_Right;
            vertical = KVPIC_Canvas::VerticalJustification_Center;
        } else {
            horizontal = KVPIC_Canvas::HorizontalJustification_Center;
            vertical = KVPIC_Canvas::VerticalJustification_Top;
        }
        break;
    default:
        KV_AssertFailed("false", SourceFile);
    }
    if (horizontal >= 0) {
        canvas.SetHorizontalJustification(KVPIC_Canvas::HorizontalJustificationType(horizontal));
        canvas.SetVerticalJustification(KVPIC_Canvas::VerticalJustificationType(vertical));
    }

    // A tick whose two lengths are both 0 has no line but still gets its label, which is tested on
    // its own below.
    if ((inner.x != outer.x || inner.y != outer.y) && IsFinitePoint(inner) && IsFinitePoint(outer)) {
        canvas.SetDrawingColor(Imp->TickColor);
        switch (Imp->TickWidthUnits) {
        case TickWidthUnits_Millimeters:
            canvas.SetLineWidthInMillimeters(Imp->Width);
            break;
        case TickWidthUnits_DataUnits:
            // The width is measured through the scale around the value: a width of 1 at 10 covers
            // 9.5 to 10.5. On a logarithmic scale the same width therefore gets thinner at larger
            // values. The absolute value allows for a scale that runs backwards.
            canvas.SetLineWidthInMillimeters(std::fabs(scale.DataToCanvas(value + Imp->Width * 0.5) -
                                                       scale.DataToCanvas(value - Imp->Width * 0.5)));
            break;
        default:
            KV_AssertFailed("false", SourceFile);
        }
        canvas.SetLineEndcapStyle(KVPIC_Canvas::LineEndcap_Flat);
        canvas.CanvasDraw(KVCG_Line(inner, outer));
    }
    if (label.GetLength() > 0 && IsFinitePoint(labelAnchor)) {
        canvas.SetTextColor(Imp->LabelColor);
        canvas.SetFont(Imp->LabelFont);
        if (LabelIsBlockStream)
            DrawBlockStreamLabel(canvas, GetLabelDocument(canvas, label, Imp->LabelColor, Imp->LabelFont),
                                 labelAnchor);
        else
            canvas.CanvasDraw(label, labelAnchor);
    }
}

// --- axis ---

KVGRAPH_Axis::KVGRAPH_Axis(int32_t id)
    : Id(id), PrimaryTickMarkStyle(GetDefaultPrimaryTickMarkStyle()),
      SecondaryTickMarkStyle(GetDefaultSecondaryTickMarkStyle()) {}

const KVGRAPH_TickMarkStyle &KVGRAPH_Axis::GetDefaultPrimaryTickMarkStyle() {
    static const KVGRAPH_TickMarkStyle style;
    return style;
}

// Starts as a copy of the primary default; the setters split it off, so the primary keeps its
// lengths. An outside length of 2 becomes 1, but a negative inside length becomes 0 instead of
// being halved.
const KVGRAPH_TickMarkStyle &KVGRAPH_Axis::GetDefaultSecondaryTickMarkStyle() {
    static const KVGRAPH_TickMarkStyle style = [] {
        KVGRAPH_TickMarkStyle s = GetDefaultPrimaryTickMarkStyle();
        s.SetOutsideLength(s.GetOutsideLength() * 0.5);
        s.SetInsideLength(s.GetInsideLength() < 0 ? 0.0 : s.GetInsideLength() * 0.5);
        return s;
    }();
    return style;
}

// Must come before the first tick is added: a tick takes the style in force at that moment, and a
// later change would not reach it.
void KVGRAPH_Axis::SetPrimaryTickMarkStyle(const KVGRAPH_TickMarkStyle &style) {
    KV_AssertText(TickMarks.empty(), "NumTickMarks == 0", SourceFile);
    PrimaryTickMarkStyle = style;
}

void KVGRAPH_Axis::SetSecondaryTickMarkStyle(const KVGRAPH_TickMarkStyle &style) {
    KV_AssertText(TickMarks.empty(), "NumTickMarks == 0", SourceFile);
    SecondaryTickMarkStyle = style;
}

// Only records the mode; no tick is added here. Later AddTickMark calls leave both modes set here
// alone, whereas the until-added mode ends with the first tick.
void KVGRAPH_Axis::AddAutomaticTickMarks(ScaleUpdateType update) {
    AutomaticTickMarkMode =
        update == KeepScaleLimits ? AutomaticTickMarks_KeepScaleLimits : AutomaticTickMarks_UpdateScaleLimits;
}

void KVGRAPH_Axis::AddTickMark(double value, const KVGRAPH_TickMarkStyle &style, const KV_String &label,
                               uint32_t flags) {
    TickMarkStruct tick;
    tick.Value = value;
    tick.Label = label;
    tick.Style = style;
    tick.LabelIsPrunable = !(flags & TickMarkFlag_KeepLabel);
    tick.LabelIsMinor = (flags & TickMarkFlag_MinorLabel) != 0;
    tick.LabelIsBlockStream = (flags & TickMarkFlag_LabelIsBlockStream) != 0;
    TickMarks.push_back(tick);
    if (AutomaticTickMarkMode == AutomaticTickMarks_UntilTickMarkAdded)
        AutomaticTickMarkMode = AutomaticTickMarks_Off;
}

void KVGRAPH_Axis::AddPrimaryTickMark(double value, const KV_String &label, uint32_t flags) {
    AddTickMark(value, PrimaryTickMarkStyle, label, flags);
}

void KVGRAPH_Axis::AddSecondaryTickMark(double value, const KV_String &label, uint32_t flags) {
    AddTickMark(value, SecondaryTickMarkStyle, label, flags);
}

// Spaces the primaries evenly, both ends included, and puts unlabelled secondaries inside each
// gap. From 0 to 10 with 3 primaries and 4 secondaries, the primaries are 0, 5 and 10 and the
// secondaries 1 to 4 and 6 to 9.
void KVGRAPH_Axis::AddTickMarks(double first, double last, int32_t numPrimary, int32_t numSecondary,
                                const KV_String &format) {
    if (numPrimary <= 0)
        return;
    // A single primary has no spacing: it stands at the first value.
    const double spacing = numPrimary > 1 ? (last - first) / (numPrimary - 1) : 0.0;
    double previous = first;
    for (int32_t i = 0; i < numPrimary; ++i) {
        const double v = first + i * spacing;
        AddPrimaryTickMark(v, KV_ToString(v, format), 0);
        // The first primary closes no gap. The secondaries of a gap are stored after the primary
        // that closes it, so ticks are not in order of value; PruneLabels sorts for itself.
        if (numSecondary > 0 && i > 0)
            for (int32_t j = 1; j <= numSecondary; ++j)
                AddSecondaryTickMark(previous + j * (v - previous) / (numSecondary + 1), KV_String(), 0);
        previous = v;
    }
}

// Gives the smallest step of 1, 2, 2.5 or 5 times a power of ten that covers the range in at most
// maxIntervals steps. For a range of 7 and 5 intervals the least step is 1.4, the power 1 and the
// answer 2. A range that is zero, negative, infinite or not a number gives 0, as does maxIntervals
// below 1.
double KVGRAPH_Axis::GetRoundTickStep(double range, int32_t maxIntervals) {
    if (!(range > 0) || !std::isfinite(range) || maxIntervals < 1)
        return 0;
    const double least = range / maxIntervals;
    const double power = std::pow(10.0, std::floor(std::log10(least)));
    for (double mantissa : {1.0, 2.0, 2.5, 5.0, 10.0})
        // A hair of slack, so that a range of exactly maxIntervals steps keeps that step.
        if (mantissa * power >= least * (1 - 1e-9))
            return mantissa * power;
    return 10 * power;
}

// Puts labelled ticks on the multiples of the round step between min and max, not on the limits
// themselves. For 0.3 to 9.7 with 5 intervals the step is 2 and the ticks are 2, 4, 6 and 8.
// Secondaries stand only between two primaries.
void KVGRAPH_Axis::AddRoundTickMarks(double min, double max, int32_t maxIntervals, int32_t numSecondary) {
    const double step = GetRoundTickStep(max - min, maxIntervals);
    if (step == 0)
        return;
    // The slack keeps a limit that is a multiple up to rounding: 0.3 divided by 0.1 comes out just
    // under 3, and a max of 0.3 would otherwise lose its tick.
    const double first = std::ceil(min / step - 1e-9) * step;
    const double last = std::floor(max / step + 1e-9) * step;
    // This can come to 0: from 1 to 8 with one interval the step is 10, first is 10 and last is 0,
    // so the loop adds nothing.
    const int32_t count = static_cast<int32_t>(std::lround((last - first) / step)) + 1;
    for (int32_t i = 0; i < count; ++i) {
        // Each value from its own multiple, so that no sum of steps drifts into a label's digits.
        const double v = (std::round(first / step) + i) * step;
        AddPrimaryTickMark(v == 0 ? 0.0 : v, KV_ToString(v == 0 ? 0.0 : v, KV_String()), 0);
        if (i + 1 < count)
            for (int32_t j = 1; j <= numSecondary; ++j)
                AddSecondaryTickMark(v + j * step / (numSecondary + 1), KV_String(), 0);
    }
}

// An axis without a body gets a default scale, so callers need no check of their own.
KVGRAPH_Scale KVGRAPH_Axis::GetScale() const {
    KVGRAPH_Body *body = GetAssociatedBody();
    if (!body)
        return KVGRAPH_Scale();
    return body->GetScale(IsVertical() ? KVGRAPH_Dimension_Y : KVGRAPH_Dimension_X, Id);
}

// The direction leads across the axis, so a body to the left or right makes the axis vertical.
bool KVGRAPH_Axis::IsVertical() const {
    return KVGRAPH_GetDirectionOrientation(DirectionToAssociatedBody) == KVGRAPH_Orientation_Horizontal;
}

// Finds the largest room a tick needs across the axis. Pruning comes first so that a dropped label
// takes no room, though its tick still counts with its outside length. Without ticks the result is
// 0.
double KVGRAPH_Axis::MeasureAcross(KVPIC_Canvas &canvas, bool vertical) {
    PruneTickMarkLabelsAsNecessary(canvas);
    double size = 0.0;
    for (const TickMarkStruct &tick : TickMarks) {
        const KV_String label = tick.LabelIsPruned ? KV_String() : tick.Label;
        size = std::max(size, vertical ? tick.Style.ComputeWidth(canvas, label, tick.LabelIsBlockStream)
                                       : tick.Style.ComputeHeight(canvas, label, tick.LabelIsBlockStream));
    }
    return size;
}

double KVGRAPH_Axis::CalculateWidth(KVPIC_Canvas &canvas) {
    return IsVertical() ? MeasureAcross(canvas, true) : 0.0;
}

double KVGRAPH_Axis::CalculateHeight(KVPIC_Canvas &canvas) {
    return IsVertical() ? 0.0 : MeasureAcross(canvas, false);
}

// Decides anew which labels are shown, from the scale and the box's present length along the axis.
// Labels that must be kept get no record and so take no part in the collision test.
void KVGRAPH_Axis::PruneTickMarkLabelsAsNecessary(KVPIC_Canvas &canvas) {
    if (TickMarks.empty())
        return;
    const bool vertical = IsVertical();
    const double A = vertical ? BoundingBox.height : BoundingBox.width;
    const KVGRAPH_Scale S = GetScale();
    std::vector<PruneInfoStruct> records;
    records.reserve(TickMarks.size());
    for (TickMarkStruct &tick : TickMarks) {
        tick.LabelIsPruned = false;
        if (!tick.LabelIsPrunable || tick.Label.GetLength() == 0)
            continue;
        const double position = S.DataToBody(tick.Value) * A;
        // A label at no finite place (a value a logarithmic scale cannot show) is not drawn and
        // takes no part in pruning.
        if (!std::isfinite(position))
            continue;
        // The extent along the axis is wanted here, so height and width are the other way round
        // than in MeasureAcross. The result includes the outside length and label margin besides
        // the text.
        const double size = vertical ? tick.Style.ComputeHeight(canvas, tick.Label, tick.LabelIsBlockStream)
                                     : tick.Style.ComputeWidth(canvas, tick.Label, tick.LabelIsBlockStream);
        records.push_back({&tick, position, 0.5 * size});
    }
    PruneLabels(records, LabelMargin);
}

// Keeps every step-th label, using the smallest step tried at which no kept label runs into the
// one before it, so that the remaining labels follow a regular pattern. The records are sorted in
// place by position first. With fewer than two records nothing can collide, and the labels stay as
// the caller left them.
void KVGRAPH_Axis::PruneLabels(std::vector<PruneInfoStruct> &records, double labelMargin) {
    const int32_t K = static_cast<int32_t>(records.size());
    if (K < 2)
        return;
    KV_RawArrayHeapSort(records.data(), K, [](const PruneInfoStruct &a, const PruneInfoStruct &b) {
        return a.Position < b.Position;
    });
    // Places of the first, second and last major label after sorting, or -1 where there is none.
    int32_t f = -1, s = -1, l = -1;
    for (int32_t i = 0; i < K; ++i) {
        if (records[static_cast<size_t>(i)].TickMark->LabelIsMinor)
            continue;
        if (f < 0)
            f = i;
        else if (s < 0)
            s = i;
        l = i;
    }
    // D is the distance in records between the first two major labels, taken as the spacing of
    // them all. It is 0 when they are neighbours or fewer than two exist, and major and minor
    // labels are then treated alike. O makes the pattern start on a major label.
    const int32_t D = (s >= 0 && s - f != 1) ? s - f : 0;
    const int32_t O = D != 0 ? f : 0;
    const int32_t span = l - f;
    // With D at 0 a step must divide K - 1, so that both end labels stay: 7 labels try 1, 2, 3, 6
    // and finally 7. Otherwise it must divide the span between the outer majors and also divide D
    // or be a multiple of it. With 11 labels and majors at 0, 5 and 10, the steps are 1, 5, 10 and
    // 11; step 5 drops the minors, step 10 the middle major too.
    for (int32_t step = 1; step <= K; ++step) {
        bool tried = step == K;
        if (!tried && D == 0)
            tried = (K - 1) % step == 0;
        else if (!tried)
            tried = span % step == 0 && ((step <= D && D % step == 0) || (step > D && step % D == 0));
        if (!tried)
            continue;
        double limit = -9900000000.0;
        bool failed = false;
        for (int32_t r = 0; r < K && !failed; ++r) {
            PruneInfoStruct &record = records[static_cast<size_t>(r)];
            const bool kept = r % step == O % step;
            // Set again on each try, so marks left by a failed try are overwritten; the try that
            // succeeds has passed through all records.
            record.TickMark->LabelIsPruned = !kept;
            if (!kept)
                continue;
            // With a position of 10, a half size of 4 and a margin of 1, the next kept label must
            // begin at 15 or beyond; exactly 15 passes.
            if (record.Position - record.HalfSize < limit)
                failed = true;
            else
                limit = record.Position + record.HalfSize + labelMargin;
        }
        if (!failed)
            return;
        // The last step keeps a single label, which has no neighbour to run into, so it is not
        // expected to fail.
        KV_AssertText(step != K, "false", SourceFile);
    }
}

// Passes the lowest and highest tick values to the scale after the base class's own hints. All
// ticks are searched because they may have been added in any order.
void KVGRAPH_Axis::ApplyScaleHints() {
    KVGRAPH_GraphComponent::ApplyScaleHints();
    if (TickMarks.empty())
        return;
    double lo = TickMarks.front().Value, hi = lo;
    for (const TickMarkStruct &tick : TickMarks) {
        lo = std::min(lo, tick.Value);
        hi = std::max(hi, tick.Value);
    }
    KVGRAPH_Scale scale = GetScale();
    scale.Hint_ExtremeDataPoint(lo);
    scale.Hint_ExtremeDataPoint(hi);
}

// Draws the ticks with the pruning marks already stored in them. The place along the axis comes
// from the scale, the place across it from the box edge that faces the body.
void KVGRAPH_Axis::Render_Lines(KVPIC_Canvas &canvas) {
    const KVGRAPH_Scale S = GetScale();
    KVGRAPH_Body *body = GetAssociatedBody();
    const KVPIC_BBox bodyBox = body ? body->GetBoundingBox() : KVPIC_BBox();
    const KVPIC_BBox &b = BoundingBox;
    for (const TickMarkStruct &tick : TickMarks) {
        const double c = S.DataToCanvas(tick.Value);
        // A value without a finite place, such as 0 on a logarithmic scale, gets neither line nor
        // label.
        if (!std::isfinite(c))
            continue;
        KVPIC_Point anchor(0, 0);
        switch (DirectionToAssociatedBody) {
        case KVGRAPH_Direction_Left:
            anchor = KVPIC_Point(b.x, c);
            break;
        case KVGRAPH_Direction_Right:
            anchor = KVPIC_Point(b.x + b.width, c);
            break;
        case KVGRAPH_Direction_Below:
            anchor = KVPIC_Point(c, b.y);
            break;
        case KVGRAPH_Direction_Above:
            anchor = KVPIC_Point(c, b.y + b.height);
            break;
        default:
            KV_AssertFailed("false", SourceFile);
        }
        tick.Style.Draw(canvas, anchor, DirectionToAssociatedBody,
                        tick.LabelIsPruned ? KV_String() : tick.Label, tick.LabelIsBlockStream, body, bodyBox,
                        tick.Value, S);
    }
    // The axis line comes last and so lies over the ticks. It follows the edge they are anchored
    // to for the full length of the box, whatever values they cover.
    if (!DrawAxisLine)
        return;
    KVCG_Point from, to;
    switch (DirectionToAssociatedBody) {
    case KVGRAPH_Direction_Left:
        from = KVCG_Point(b.x, b.y), to = KVCG_Point(b.x, b.y + b.height);
        break;
    case KVGRAPH_Direction_Right:
        from = KVCG_Point(b.x + b.width, b.y), to = KVCG_Point(b.x + b.width, b.y + b.height);
        break;
    case KVGRAPH_Direction_Below:
        from = KVCG_Point(b.x, b.y), to = KVCG_Point(b.x + b.width, b.y);
        break;
    case KVGRAPH_Direction_Above:
        from = KVCG_Point(b.x, b.y + b.height), to = KVCG_Point(b.x + b.width, b.y + b.height);
        break;
    }
    canvas.SetDrawingColor(AxisLineColor);
    canvas.SetLineWidthInMillimeters(AxisLineThickness);
    canvas.SetLineEndcapStyle(KVPIC_Canvas::LineEndcap_Square);
    canvas.CanvasDraw(KVCG_Line(from, to));
}
