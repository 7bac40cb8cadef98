/*
 * Places a text label near an anchor point and joins the two with a leader line. The search tries
 * pairs of distance and direction, scores how much existing drawing the label box and the leader
 * would cover, and keeps the least damaging pair. The drawing step turns that relative location
 * into a label point, sets the text justification to match and draws line and text. A negative
 * distance means that no place was found, and both the drawing and the label area then come out
 * empty. Distances are in millimetres and directions in degrees.
 */
#include "KVPIC_Callout.h"

#include "KVPIC_Canvas.h"
#include "KV_Angles.h"
#include "KV_UnitFactors.h"

#include <algorithm>
#include <cmath>

namespace {
constexpr double LabelBoxMargin = 5;
// Keeps the leader's scored area from vanishing when the canvas line is very thin. It affects the
// scoring only, not the width of the line drawn.
constexpr double MinimumLeaderWidth = 0.1;

// Per attachment point: the justification of the text and the label box's lower-left corner
// relative to the leader's end, in label widths and heights.
struct AttachmentInfo {
    KVPIC_Canvas::HorizontalJustificationType Horizontal;
    KVPIC_Canvas::VerticalJustificationType Vertical;
    double CornerX, CornerY;
};
using HJ = KVPIC_Canvas::HorizontalJustificationType;
using VJ = KVPIC_Canvas::VerticalJustificationType;
// Entry i attaches the leader to the side of the label that lies at i times 45 degrees from its
// centre: 0 is the right side, 2 the top, 4 the left and 6 the bottom. ComputeBestAttachmentPoint
// computes its result as an index into this order, so the two must change together.
const AttachmentInfo Attachments[8] = {
    {HJ::HorizontalJustification_Right, VJ::VerticalJustification_Center, -1, -0.5},
    {HJ::HorizontalJustification_Right, VJ::VerticalJustification_Top, -1, -1},
    {HJ::HorizontalJustification_Center, VJ::VerticalJustification_Top, -0.5, -1},
    {HJ::HorizontalJustification_Left, VJ::VerticalJustification_Top, 0, -1},
    {HJ::HorizontalJustification_Left, VJ::VerticalJustification_Center, 0, -0.5},
    {HJ::HorizontalJustification_Left, VJ::VerticalJustification_Bottom, 0, 0},
    {HJ::HorizontalJustification_Center, VJ::VerticalJustification_Bottom, -0.5, 0},
    {HJ::HorizontalJustification_Right, VJ::VerticalJustification_Bottom, -1, 0},
};

KV_Point<double> Along(KV_Point<double> from, double directionInDegrees, double distance) {
    const double a = directionInDegrees * KV_RadiansPerDegree;
    return KV_Point<double>(from.x + distance * std::cos(a), from.y + distance * std::sin(a));
}

// A rectangle of the width centred on the line from a to b.
KVCG_Polygon Band(KV_Point<double> a, KV_Point<double> b, double directionInDegrees, double width) {
    const KV_Point<double> half = Along(KV_Point<double>(0, 0), directionInDegrees + 90, width / 2);
    KVCG_Polygon band;
    band.BeginSegment();
    band.AddPoint(KVCG_Point(a.x + half.x, a.y + half.y));
    band.AddPoint(KVCG_Point(b.x + half.x, b.y + half.y));
    band.AddPoint(KVCG_Point(b.x - half.x, b.y - half.y));
    band.AddPoint(KVCG_Point(a.x - half.x, a.y - half.y));
    band.AddPoint(KVCG_Point(a.x + half.x, a.y + half.y));
    band.EndSegment();
    return band;
}

// Text made up of spaces alone counts as empty, so no leader is drawn to an invisible label.
bool HasVisibleText(const KV_String &text) {
    return !KV_Strip(text, Strip_Trailing, ' ').IsEmpty();
}
} // namespace

KVPIC_CalloutComputeBestRelativeLocationOptionsType::KVPIC_CalloutComputeBestRelativeLocationOptionsType() {
    AddStandardDirections();
    AddStandardDistances();
}

void KVPIC_CalloutComputeBestRelativeLocationOptionsType::AddStandardDirections() {
    // The order is one of preference, because the search replaces a candidate only by a clearly
    // better one: right, left, below, above, then the diagonals.
    for (double d : {0, 180, 270, 90, 45, 315, 135, 225})
        AddDirection(d);
}

void KVPIC_CalloutComputeBestRelativeLocationOptionsType::AddStandardDistances() {
    for (double d : {5, 10, 20, 30, 40})
        AddDistance(d);
}

const KVPIC_CalloutComputeBestRelativeLocationOptionsType
    KVPIC_CalloutDefaultComputeBestRelativeLocationOptions;

// The leader should meet the side of the label that faces the anchor, which is the direction
// turned by 180 degrees and rounded to a multiple of 45. Direction 0 gives 180 and so entry 4, the
// label's left side.
KVPIC_CalloutRelativeLocation::AttachmentPointType ComputeBestAttachmentPoint(double aDirectionInDegrees) {
    double a = KV_Mod360(aDirectionInDegrees + 180);
    // Angles just below a full turn belong to entry 0. Direction 160 gives 340, which becomes -20
    // and rounds to 0 instead of 8.
    if (a > 337.5)
        a -= 360;
    const int32_t g = std::clamp(static_cast<int32_t>(std::ceil(a / 45 - 0.5)), 0, 7);
    return static_cast<KVPIC_CalloutRelativeLocation::AttachmentPointType>(g);
}

KVPIC_CalloutRelativeLocation
KVPIC_CalloutComputeBestRelativeLocation(KV_Point<double> aLabelSize, KV_Point<double> aAnchor,
                                         const KVPIC_CanvasDamageAccessor &aAccessor,
                                         KVPIC_CalloutComputeBestRelativeLocationOptionsType aOptions) {
    // The distance of -1 is the answer for failure. It stands if the anchor is off the canvas, if
    // there are no distances, or if no candidate scores below the infinite damage.
    KVPIC_CalloutRelativeLocation result(0, -1, KVPIC_CalloutRelativeLocation::Attachment_Automatic);
    KVPIC_Canvas &canvas = const_cast<KVPIC_Canvas &>(aAccessor.GetCanvas());
    const KVPIC_BBox area = canvas.GetCanvasBoundingBoxInCanvasCoords();
    if (aAnchor.x < area.x || aAnchor.y < area.y || aAnchor.x > area.x + area.width ||
        aAnchor.y > area.y + area.height || aOptions.NumDistances <= 0)
        return result;
    const double leaderWidth = std::max(MinimumLeaderWidth, canvas.GetLineWidthInMillimeters());
    double best = KVPIC_CanvasDamageAccessor::InfiniteDamageScore;
    for (int32_t i = 0; i < aOptions.NumDistances; ++i) {
        const double c = aOptions.Distances[i];
        for (int32_t j = 0; j < aOptions.NumDirections; ++j) {
            const double d = aOptions.Directions[j];
            const KVPIC_CalloutRelativeLocation::AttachmentPointType g = ComputeBestAttachmentPoint(d);
            // With the anchor at (0, 0), direction 0, distance 10 and a label of 20 by 4, p is
            // (10, 0) and the box runs from (10, -2) to (30, 2) before the margin is added.
            const KV_Point<double> p = Along(aAnchor, d, c);
            KV_Rectangle<double> box(p.x + Attachments[g].CornerX * aLabelSize.x,
                                     p.y + Attachments[g].CornerY * aLabelSize.y, aLabelSize.x, aLabelSize.y);
            box.Outset(LabelBoxMargin);
            double damage = aAccessor.ComputeDamageIndex(KVCG_Polygon(box));
            // The leader is scored from 1 millimetre out, so that what is drawn right at the
            // anchor does not count against every candidate. At a distance of 1 or less no leader
            // remains to score.
            if (c > 1)
                damage += aAccessor.ComputeDamageIndex(Band(Along(aAnchor, d, 1), p, d, leaderWidth));
            // The small tolerance keeps rounding noise from displacing an earlier candidate that
            // is just as good.
            if (damage < best - 1e-10) {
                result = KVPIC_CalloutRelativeLocation(d, c, g);
                best = damage;
            }
            // A place without damage ends the search at once, so larger distances are not tried
            // when a nearer one is free.
            if (best == 0)
                return result;
        }
    }
    return result;
}

KVPIC_CalloutDrawInformation KVPIC_CalloutDraw(KVPIC_Canvas &aCanvas, const KV_String &aText,
                                               KV_Point<double> aAnchor,
                                               KVPIC_CalloutRelativeLocation aLocation) {
    // Until something is drawn the label point equals the anchor, and that is what the caller gets
    // back if the location is negative or the text is blank.
    KVPIC_CalloutDrawInformation info{aLocation, aAnchor, aAnchor};
    if (aLocation.DistanceInMillimeters < 0 || !HasVisibleText(aText))
        return info;
    KVPIC_CalloutRelativeLocation::AttachmentPointType g = aLocation.AttachmentPoint;
    // The automatic attachment, like any value outside the table, is resolved from the direction
    // here, before it is used as an index.
    if (g < 0 || g > 7)
        g = ComputeBestAttachmentPoint(aLocation.DirectionInDegrees);
    // The label point is where the leader ends, so the justification has to make the text grow
    // away from it. Both settings stay on the canvas after the call.
    aCanvas.SetHorizontalJustification(Attachments[g].Horizontal);
    aCanvas.SetVerticalJustification(Attachments[g].Vertical);
    info.LabelPoint = Along(aAnchor, aLocation.DirectionInDegrees, aLocation.DistanceInMillimeters);
    aCanvas.CanvasDraw(KVCG_Line(aAnchor, info.LabelPoint));
    aCanvas.CanvasDraw(aText, info.LabelPoint);
    return info;
}

KVPIC_CalloutDrawInformation
KVPIC_CalloutDrawInBestLocation(KVPIC_Canvas &aCanvas, const KV_String &aText, KV_Point<double> aAnchor,
                                const KVPIC_CanvasDamageAccessor &aAccessor,
                                KVPIC_CalloutComputeBestRelativeLocationOptionsType aOptions) {
    // The size is measured on the canvas that will draw the text, while the damage is read through
    // the accessor. If no place is found, the negative distance passes through KVPIC_CalloutDraw,
    // which draws nothing.
    const KVPIC_Size size = aCanvas.GetTextSizeInMillimeters(aText);
    return KVPIC_CalloutDraw(aCanvas, aText, aAnchor,
                             KVPIC_CalloutComputeBestRelativeLocation(size, aAnchor, aAccessor, aOptions));
}

KVCG_Polygon KVPIC_GetCalloutDrawLabelAreaInCanvasCoords(KVPIC_Canvas &aCanvas, const KV_String &aText,
                                                         const KVPIC_CalloutDrawInformation &aInformation,
                                                         double aMargin) {
    // These are the conditions under which KVPIC_CalloutDraw draws nothing, so the area is empty
    // in the same cases. Pass the same text and the information that call returned.
    if (aInformation.Location.DistanceInMillimeters < 0 || !HasVisibleText(aText))
        return KVCG_Polygon();
    return aCanvas.CanvasGetTextArea(aText, aInformation.LabelPoint, aMargin);
}
