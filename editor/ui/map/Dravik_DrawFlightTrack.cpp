/*
 * Draws a flight track on the map, computes its home view and gives its segments handles that edit
 * them by mouse. Drawing takes the path and its projected line from a cache, strokes the line,
 * adds radius and length labels and tables on the map's single instance, and last registers the
 * handles. A handle keeps the track id, a segment index and geometry fixed for the drag; at a drag
 * step it turns the mouse point into a clamped length, radius or angle and writes that into the
 * track's path. The write changes the track's checksum, so the next drawing computes the cached
 * path again. Drag begin must run before move and end, because it records the values a cancelled
 * drag puts back.
 */
#include "Dravik_DrawFlightTrack.h"

#include "Dravik_CanvasDamageAccessor.h"
#include "Dravik_Case.h"
#include "Dravik_CaseCoordinates.h"
#include "Dravik_Chunk_Metrics.h"
#include "Dravik_Chunk_PlotOptions.h"
#include "Dravik_Chunk_Runway.h"
#include "Dravik_Chunk_Site.h"
#include "Dravik_Chunk_VTOLPad.h"
#include "Dravik_DrawPointSupport.h"
#include "Dravik_DrawRunway.h"
#include "Dravik_DrawTables.h"
#include "Dravik_DrawVTOLPad.h"
#include "Dravik_GISPictureGlyph.h"
#include "Dravik_LocatedChunkSupport.h"
#include "Dravik_Model.h"
#include "Dravik_Picture.h"
#include "Dravik_UserInterfaceMessages.h"

#include "KVPIC_Arrowhead.h"
#include "KVPIC_CanvasDamageAccessor.h"
#include "KVR_Cursor.h"
#include "KV_Angles.h"
#include "KV_Assert.h"
#include "KV_StringStream.h"
#include "KV_UnitFactors.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstddef>
#include <optional>
#include <unordered_map>

namespace {

const char *const SourceFile = "editor/ui/map/Dravik_DrawFlightTrack";

// In plane coordinates. Longer pieces get points in between before they are projected, so that the
// canvas line has points along a long leg and not only at its ends.
constexpr double LongestPreparedPiece = 5000;
// Limits only the home view's copy of the path; the stored leg keeps its length.
constexpr double HomeViewLastLegCap = 3000;
// A length on the canvas, so the centre mark keeps its size at every map scale.
constexpr double CentreMarkStroke = 2.5;
// The gap and the text height are in canvas millimetres, the row spacing is a multiple of the text
// height. With text 3 high the three rows start 2, 5.3 and 8.6 from the leg.
constexpr double DimensionLabelGap = 2.0;
constexpr double DimensionLabelRowSpacing = 1.1;
constexpr int32_t DimensionLabelRows = 3;
// A later candidate must beat the best score by more than this, so rounding noise can't move a
// label away from the earlier candidate, which is nearer the leg or on its right.
constexpr double BetterScoreMargin = 1e-10;

// The direction from a to b, degrees counter-clockwise from +x.
double Direction(KVPIC_Point a, KVPIC_Point b) {
    return KVCG_TurtleCursor::ComputeHeadingToP2FromP1(a, b);
}

// The unit vector of a direction (degrees counter-clockwise from +x).
KV_Point<double> Unit(double direction) {
    const double r = direction * KV_RadiansPerDegree;
    return KV_Point<double>(std::cos(r), std::sin(r));
}

// The point at the distance from p in the direction.
KVPIC_Point Move(KVPIC_Point p, double direction, double distance) {
    const KV_Point<double> u = Unit(direction);
    return KVPIC_Point(p.x + distance * u.x, p.y + distance * u.y);
}

// One candidate box of a dimension label: A and B across the leg's start, A' and B' across its end.
struct LayoutPointsType {
    KVPIC_Point A, B, APrime, BPrime;
};

// Side +1 is the right of the leg looking from P1 to P2, -1 its left.
LayoutPointsType ComputeLayoutPoints(int32_t side, double rowOffset, KVPIC_Point p1, KVPIC_Point p2,
                                     double textHeight) {
    // Directions grow counter-clockwise, so subtracting 90 turns to the right. For a leg from
    // (0,0) to (40,0), side +1, offset 2 and text height 3, h is -90 and the box is A (0,-2), B
    // (0,-5), A' (40,-2), B' (40,-5).
    const double h = Direction(p1, p2) - side * 90.0;
    LayoutPointsType points;
    points.A = Move(p1, h, rowOffset);
    points.B = Move(points.A, h, textHeight);
    // Shifting by the whole leg vector keeps the box a rectangle parallel to the leg and exactly
    // as long.
    points.APrime = points.A + (p2 - p1);
    points.BPrime = points.B + (p2 - p1);
    return points;
}

// The corners go round the box, with B' before A', and A comes again to close it; taking them in
// the order of the fields would make the outline cross itself.
KVCG_Polygon LayoutBox(const LayoutPointsType &p) {
    KVCG_Polygon box;
    box.BeginSegment();
    for (const KVPIC_Point &q : {p.A, p.B, p.BPrime, p.APrime, p.A})
        box.AddPoint(q);
    box.EndSegment();
    return box;
}

KVPIC_Point Midpoint(KVPIC_Point a, KVPIC_Point b) {
    return KVPIC_Point((a.x + b.x) / 2, (a.y + b.y) / 2);
}

// In the case's long-distance units, with the unit's name.
KV_String FormatLongDistance(const Dravik_Chunk_FlightTrack &track, double metres) {
    // A track outside a case, or a case without metrics, has no units to write in, so the label is
    // empty.
    Dravik_Case *aCase = track.GetContainingCase();
    return aCase && Dravik_GetMetrics(*aCase) ? Dravik_FormatLongDistance(*aCase, metres, true) : KV_String();
}

// The radius line, the centre cross, the arrowhead at the arc and the radius text of a turn.
void DrawTurnRadius(const Dravik_ChunkDrawContext &context, const KVR_AbstractFont &labelFont,
                    const KV_String &text, KVPIC_Point c, KVPIC_Point m) {
    KVPIC_Canvas &canvas = context.Canvas.GetPictureCanvas();
    const double h = Direction(c, m);
    canvas.CanvasDraw(KVCG_Line(c, m));
    // The radius line itself is the fourth arm of the cross. For a radius drawn in direction 0
    // these strokes go down, left and up.
    for (double turn : {-90.0, 180.0, 90.0})
        canvas.CanvasDraw(KVCG_Line(c, Move(c, h + turn, CentreMarkStroke)));
    KVPIC_CanvasDrawArrowhead(canvas, m, h, KVPIC_DefaultArrowheadOptions);
    // The angle differs from turn to turn, so it is set on a copy and the caller's font stays as
    // it was.
    KVR_AbstractFont font = labelFont;
    font.SetBestFontAngleGivenBaselineAngle(h);
    canvas.SetFont(font);
    // Putting the text at the midpoint relies on the centred justification that
    // Dravik_DrawFlightTrack sets in both directions before the first label.
    canvas.CanvasDraw(text, Midpoint(c, m));
}

// The leg's length as a dimension line on the side and row that cover least of what is drawn;
// left out when every candidate leaves the canvas.
void DrawLegLength(const Dravik_ChunkDrawContext &context, const KVR_AbstractFont &labelFont,
                   const KV_String &text, KVPIC_Point p1, KVPIC_Point p2) {
    KVPIC_Canvas &canvas = context.Canvas.GetPictureCanvas();
    const double h = Direction(p1, p2);
    KVR_AbstractFont font = labelFont;
    font.SetBestFontAngleGivenBaselineAngle(h);
    // The size call below takes no font, so the label's font has to be on the canvas before the
    // text is measured.
    canvas.SetFont(font);
    const double textHeight = context.Canvas.GetTextSizeInMillimeters(text).y;
    double best = KVPIC_CanvasDamageAccessor::InfiniteDamageScore;
    LayoutPointsType chosen;
    // Tries at most six boxes: the nearest row first, and in each row the right side before the
    // left. A score of 0 can't be beaten, so both loops stop there.
    for (int32_t row = 0; row < DimensionLabelRows && best != 0; ++row)
        for (int32_t side : {+1, -1}) {
            const LayoutPointsType candidate = ComputeLayoutPoints(
                side, DimensionLabelGap + row * DimensionLabelRowSpacing * textHeight, p1, p2, textHeight);
            const double score = context.DamageAccessor->ComputeDamageIndex(LayoutBox(candidate));
            // A box scored as infinite never passes this test, so chosen is filled only by a
            // candidate that can be drawn.
            if (score < best - BetterScoreMargin) {
                best = score;
                chosen = candidate;
            }
            if (best == 0)
                break;
        }
    // Nothing was chosen, and chosen holds no usable points, so this must come before they are
    // read.
    if (best >= KVPIC_CanvasDamageAccessor::InfiniteDamageScore)
        return;
    // The text and the dimension line share the middle of the box. With A (0,-2), B (0,-5) and a
    // leg 40 long, the line runs from (0,-3.5) to (40,-3.5) and the text sits at (20,-3.5).
    const KVPIC_Point startMid = Midpoint(chosen.A, chosen.B),
                      endMid = Midpoint(chosen.APrime, chosen.BPrime);
    canvas.CanvasDraw(text, Midpoint(startMid, endMid));
    KVCG_Line dimension;
    // Three separate strokes in one line object: a tick across each end of the box and the
    // dimension line between their middles.
    for (const auto &[from, to] : {std::pair{chosen.A, chosen.B}, std::pair{startMid, endMid},
                                   std::pair{chosen.APrime, chosen.BPrime}}) {
        dimension.BeginSegment();
        dimension.AddPoint(from);
        dimension.AddPoint(to);
        dimension.EndSegment();
    }
    canvas.CanvasDraw(dimension);
    // The heads point outwards, against the leg at its start and along it at its end, so they
    // touch the two ticks.
    KVPIC_CanvasDrawArrowhead(canvas, startMid, h + 180, KVPIC_DefaultArrowheadOptions);
    KVPIC_CanvasDrawArrowhead(canvas, endMid, h, KVPIC_DefaultArrowheadOptions);
}

// The key is built from the segment's position in the path, so a redraw asks for the same handle
// again. When segments before it are added or removed, the same key stands for another segment,
// which is why SetParameters is called at each drawing.
KV_String SegmentKey(const KV_UID &trackId, int32_t index) {
    KV_StringStream key;
    key << trackId.GetTextRepresentation() << "~Segment~" << index;
    return key;
}

// Gives a turn two handles, one at its end for the angle and one at the arc's middle for the
// radius, and a straight leg one handle at its end. The class of that last one depends on the
// segment before it.
void CreateHandles(const Dravik_Chunk_FlightTrack &track, const Dravik_PathProperties &properties,
                   const Dravik_ChunkDrawContext &context) {
    Dravik_SelectionManager &manager = *context.SelectionManager;
    const KV_UID id = track.GetInstanceId();
    for (int32_t i = 0; i < properties.GetNumSegments(); ++i) {
        const Dravik_PathSegmentProperties &s = properties.GetSegmentProperties(i);
        const KV_String key = SegmentKey(id, i);
        const KVPIC_Point end = context.PlaneToCanvas(s.EndCursor.GetLocation());
        if (!s.Segment.IsStraight()) {
            auto *endpoint =
                manager.AccessObject<Dravik_FlightTrackCurvedSegmentEndpointSelectableObject>(key);
            endpoint->SetParameters(id, i, s.StartCursor.GetLocation(), s.CenterPoint);
            // The handle's place on the canvas is set even during a drag, when SetParameters
            // changes nothing, so the handle follows the edited path.
            endpoint->SetPointArea(end);
            auto *midpoint = manager.AccessObject<Dravik_FlightTrackCurvedSegmentMidpointSelectableObject>(
                key + "~CurvedSegmentMidpoint");
            // The suffix on the key keeps this handle apart from the endpoint handle of the same
            // turn.
            midpoint->SetParameters(id, i, s.CenterPoint, s.Midpoint);
            midpoint->SetPointArea(context.PlaneToCanvas(s.Midpoint));
        } else if (i == 0 || properties.GetSegmentProperties(i - 1).Segment.IsStraight()) {
            // With no turn before it the leg's direction is fixed at this point, so only its
            // length can follow the mouse.
            auto *endpoint =
                manager.AccessObject<Dravik_FlightTrackStraightSegmentEndpointSelectableObject>(key);
            endpoint->SetParameters(id, i, s.StartCursor);
            endpoint->SetPointArea(end);
        } else {
            auto *endpoint =
                manager.AccessObject<Dravik_FlightTrackStraightSegmentAfterCurveEndpointSelectableObject>(
                    key);
            // Passes the cursor at the start of the turn, not of the leg: dragging the leg's end
            // may change the turn's angle, which moves the leg's own start.
            endpoint->SetParameters(id, i, properties.GetSegmentProperties(i - 1).StartCursor);
            endpoint->SetPointArea(end);
        }
    }
}

// ---- What the handles share ----

// The track's path when the track exists and the index names one of its segments.
bool GetPathWithSegment(const KV_UID &trackId, int32_t index, Dravik_Chunk_FlightTrack *&track,
                        Dravik_Path &path) {
    // The track is looked up by id at each call and no pointer to it is kept in a handle, so a
    // track deleted during a drag is simply not found.
    track = Dravik_GetFlightTrack(trackId, *Dravik_GetCurrentCase());
    if (!track)
        return false;
    path = track->GetPath();
    // The assert lets a negative index through, so the return below tests both ends of the range.
    // When that test fails, track and path are already filled, and callers must go by the result.
    KV_AssertText(path.GetNumSegments() > index, "Path.GetNumSegments() > SegmentIndex", SourceFile);
    return index >= 0 && index < path.GetNumSegments();
}

// The segment's current values; false (and nothing read) when the track or segment is gone.
bool ReadSegment(const KV_UID &trackId, int32_t index, Dravik_PathSegment &segment) {
    Dravik_Chunk_FlightTrack *track = nullptr;
    Dravik_Path path;
    if (!GetPathWithSegment(trackId, index, track, path))
        return false;
    segment = path.GetSegment(index);
    return true;
}

// Applies a change to one segment in one user action, then lets the edit page follow the segment.
template <class Change>
void ApplyToSegment(const KV_UID &trackId, int32_t index, Dravik_UserActionType action, Change change) {
    // The two notes stay paired even when the track or segment is gone. The path is read afresh
    // between them rather than kept from the drag's start, so a change made elsewhere in the path
    // meanwhile is not overwritten.
    Dravik_NoteUserAction_Before(action);
    Dravik_Chunk_FlightTrack *track = nullptr;
    Dravik_Path path;
    if (GetPathWithSegment(trackId, index, track, path)) {
        change(path);
        // The change worked on the local path; only this call puts it into the track.
        track->SetPath(path);
    }
    Dravik_NoteUserAction_After(action);
    Dravik_DispatchUserInterfaceChangeNotificationMessage_SegmentSelectedInMap(trackId, index, false);
}

// Used for leg lengths and turn radii alike. A mouse point behind the origin gives a negative
// value, which ends at the lower limit.
double ClampDistance(double d) {
    return std::max(Dravik_GetMinTrackSegmentDistance(), std::min(d, Dravik_GetMaxTrackSegmentDistance()));
}

// The angle carries its sign, positive to the right, so the limits apply to the signed value and
// not to its size.
double ClampAngle(double a) {
    return std::max(Dravik_GetMinTrackSegmentAngle(), std::min(a, Dravik_GetMaxTrackSegmentAngle()));
}

// With a unit vector as b this is the signed length of a along b, which is how the handles ignore
// mouse movement to the side.
double Dot(const KV_Point<double> &a, const KV_Point<double> &b) {
    return a.x * b.x + a.y * b.y;
}

// ---- The lines kept between redraws ----

// What a track's plane-coordinate path is made from: the track itself, the runway or pad it starts
// from and the site, whose reference point places the start in plane coordinates and whose
// magnetic declination turns its heading. Each is the chunk's full checksum, which changes with
// every field it hashes; a missing chunk is the null UID.
struct TrackSourceKey {
    KV_UID Track, Anchor, Site;
    bool operator==(const TrackSourceKey &) const = default;
};

KV_UID ChecksumOf(const Dravik_Chunk *chunk) {
    return chunk ? chunk->GetFullChecksum() : KV_UID();
}

TrackSourceKey SourceKeyOf(const Dravik_Chunk_FlightTrack &track) {
    Dravik_Case &aCase = *track.GetContainingCase();
    // The lookup by instance id finds a runway or a pad alike, so the key needs no separate case
    // for each.
    return {track.GetFullChecksum(), ChecksumOf(aCase.GetChunkByInstanceId(track.GetRunwayOrPad())),
            ChecksumOf(Dravik_GetSite(aCase))};
}

// Numbers the map views tracks are projected in: the plane and projection coordinate systems and
// the canvas's user-to-canvas transformation (centre, scale and size of the window). A view equal
// to the last one keeps its number; the systems are compared by identity first, so the tracks of
// one render pay for a full comparison once.
class ViewNumbering {
public:
    // Only the last view is remembered. Going from one view to a second and back gives the numbers
    // 1, 2, 3, so lines are projected again on the return. Numbers start at 1, which leaves 0 free
    // to mean that no projection exists.
    uint64_t NumberOf(const Dravik_ChunkDrawContext &context) {
        std::array<double, 6> c{};
        context.Canvas.GetPictureCanvas().GetUserToCanvasTransformation().GetCoefficients(c[0], c[1], c[2],
                                                                                          c[3], c[4], c[5]);
        if (Plane && Projection && c == Coefficients &&
            Plane->TransformationallyEqual(context.PlaneCoordinateSystem) &&
            Projection->TransformationallyEqual(context.ProjectionCoordinateSystem)) {
            // An equal system may still be another object. Keeping the context's own lets the next
            // track of this render match by identity.
            Plane = context.PlaneCoordinateSystem;
            Projection = context.ProjectionCoordinateSystem;
            return Number;
        }
        Plane = context.PlaneCoordinateSystem;
        Projection = context.ProjectionCoordinateSystem;
        Coefficients = c;
        return ++Number;
    }

private:
    std::optional<KVGIS_CoordinateSystem> Plane, Projection;
    std::array<double, 6> Coefficients{};
    uint64_t Number = 0;
};

// A track's path as last computed and its line as last projected; the projection is valid only
// in the view of its number (0: none yet).
struct CachedTrackLine {
    TrackSourceKey Source;
    Dravik_PathProperties Properties;
    uint64_t View = 0;
    KVCG_Line CanvasLine;
};

// Lets KV_UID serve as the key of a standard map through the library's own hash.
struct UIDHash {
    std::size_t operator()(const KV_UID &id) const { return KV_HashTraits<KV_UID>::Hash(id); }
};

// The map is drawn on the GUI thread only.
struct TrackLineCache {
    ViewNumbering Views;
    // Keyed by the track's instance id. Entries leave only through
    // Dravik_EmptyFlightTrackLineCache, so a deleted track's line stays until then.
    std::unordered_map<KV_UID, CachedTrackLine, UIDHash> Lines;
};

TrackLineCache &Cache() {
    static TrackLineCache cache;
    return cache;
}

// The track's path and its projected line, computed again only when what they depend on changed.
const CachedTrackLine &TrackLine(const Dravik_Chunk_FlightTrack &track,
                                 const Dravik_ChunkDrawContext &context) {
    TrackLineCache &cache = Cache();
    // An unknown track gets an empty entry whose View is 0, which forces the computation below.
    // The returned reference stays valid while other tracks are added, because the map doesn't
    // move its elements, but not after the cache is emptied.
    CachedTrackLine &line = cache.Lines[track.GetInstanceId()];
    const TrackSourceKey source = SourceKeyOf(track);
    if (line.View == 0 || !(line.Source == source)) {
        line.Source = source;
        line.Properties = track.GetPath().CalculateProperties(track.GetCursor_Start());
        // A new path makes the projected line stale even in an unchanged view. No view has the
        // number 0, so the test below is sure to project again.
        line.View = 0;
    }
    const uint64_t view = cache.Views.NumberOf(context);
    if (line.View != view) {
        // Panning or zooming alone comes here without the path being computed again. Points are
        // added in plane coordinates first, since afterwards the canvas line would only have the
        // original ones.
        line.CanvasLine = context.PlaneToCanvas(Dravik_PreparePathLineForDrawing(line.Properties.GetLine()));
        line.View = view;
    }
    return line;
}

} // namespace

// The view numbering is kept. It may go on counting, because entries made afterwards start at View
// 0 and are projected whatever the current number is. References handed out by TrackLine end here.
void Dravik_EmptyFlightTrackLineCache() {
    Cache().Lines.clear();
}

// ---- Home view and drawing ----

Dravik_BBox Dravik_GetFlightTrackDefaultHomeView(const Dravik_Chunk_FlightTrack *chunk) {
    Dravik_Case *aCase = chunk->GetContainingCase();
    if (!aCase)
        return Dravik_GetDefaultHomeView();
    // Starts as a single point at the origin. The box of the runway or pad the track starts from
    // replaces it; without one, the origin stays in the result and is joined with the secondary
    // destination's box, if there is one.
    Dravik_BBox box(0, 0, 0, 0);
    bool anchored = false;
    if (const Dravik_Chunk_Runway *runway = Dravik_GetRunway(chunk->GetRunwayOrPad(), *aCase)) {
        box = Dravik_GetRunwayDefaultHomeView(runway, 0);
        anchored = true;
    } else if (const Dravik_Chunk_VTOLPad *pad = Dravik_GetVTOLPad(chunk->GetRunwayOrPad(), *aCase)) {
        box = Dravik_GetVTOLPadDefaultHomeView(pad, 0);
        anchored = true;
    }
    const KV_UID &secondary = chunk->GetSecondaryDestinationRunwayOrPad();
    if (const Dravik_Chunk_Runway *runway = Dravik_GetRunway(secondary, *aCase))
        box = KV_Union(box, Dravik_GetRunwayDefaultHomeView(runway, 0));
    else if (const Dravik_Chunk_VTOLPad *pad = Dravik_GetVTOLPad(secondary, *aCase))
        box = KV_Union(box, Dravik_GetVTOLPadDefaultHomeView(pad, 0));
    // Without a runway or pad the path has no place to start from, so it is left out and the box
    // is only widened to the default radius.
    if (!anchored)
        return Dravik_InsureBoundingBoxCoversMinRadius(box, Dravik_GetDefaultMapContextRadius());

    // Arrivals and departures run far out; only the first stretch of the last leg matters here.
    Dravik_Path path = chunk->GetPath();
    const Dravik_FlightTrackTypeType type = chunk->GetFlightTrackType();
    // The cap works on the local path. A last leg of 40000 counts as 3000 here, one of 2000 is
    // kept, and the legs before it count in full.
    if (path.GetNumSegments() > 0 &&
        (type == Dravik_FlightTrackType_Arrival || type == Dravik_FlightTrackType_Departure)) {
        const int32_t last = path.GetNumSegments() - 1;
        const Dravik_PathSegment &segment = path.GetSegment(last);
        // In a turn GetDistance is the radius, not a length, so capping it would change the shape
        // of the track.
        if (segment.IsStraight())
            path.SetSegment(last, Dravik_PathSegment(std::min(segment.GetDistance(), HomeViewLastLegCap),
                                                     segment.GetAngleToRight()));
    }
    const Dravik_PathProperties properties = path.CalculateProperties(chunk->GetCursor_Start());
    // Joining an empty line's bounding box could distort the view, so the runway or pad alone
    // decides it.
    if (properties.GetLine().IsEmpty())
        return box;
    return KV_Union(box, properties.GetLine().GetBoundingBox());
}

// Copies the line segment by segment and divides its long pieces evenly. The original points are
// all kept, except those of segments with fewer than two points, which can't be drawn as a line.
KVCG_Line Dravik_PreparePathLineForDrawing(KVCG_Line lineInPlaneCoords) {
    // Only points are carried over, so any information attached to the line would be lost in the
    // copy.
    KV_AssertText(!lineInPlaneCoords.HasInfo(), "not LineInPlaneCoords.HasInfo()", SourceFile);
    KVCG_Line prepared;
    KVCG_LineIterator it(lineInPlaneCoords);
    for (; it.IsAnotherSegment(); it.NextSegment()) {
        if (it.GetNumPointsInCurrentSegment() < 2)
            continue;
        prepared.BeginSegment();
        KVCG_Point previous = it.GetPoint();
        prepared.AddPoint(previous);
        for (it.NextPoint(); it.IsAnotherPoint(); it.NextPoint()) {
            const KVCG_Point p = it.GetPoint();
            const double d = std::hypot(p.x - previous.x, p.y - previous.y);
            // The count leaves pieces no longer than the limit. For 12000 it is ceil(2.4 - 0.5) =
            // 2 points and three pieces of 4000; for 5001 it is ceil(1.0002 - 0.5) = 1 point and
            // two pieces of 2500.5.
            if (d > LongestPreparedPiece) {
                // A piece longer than the longest leg the track page takes (from a stored length the
                // case check names) gets that leg's points: the count sizes the line.
                const double mostPoints =
                    std::ceil(Dravik_GetMaxTrackSegmentDistance() / LongestPreparedPiece - 0.5);
                // The limit is applied while the count is still a double, so that a huge stored
                // length neither overflows the conversion nor fills the line with points. Pieces
                // may then be longer than the usual limit.
                const int32_t n = int32_t(std::min(std::ceil(d / LongestPreparedPiece - 0.5), mostPoints));
                for (int32_t k = 1; k <= n; ++k) {
                    // Divides by n + 1 because n points make n + 1 pieces: with n = 2 the
                    // fractions are 1/3 and 2/3. The end point itself is added after the loop.
                    const double f = double(k) / (n + 1);
                    prepared.AddPoint(
                        KVCG_Point(previous.x + f * (p.x - previous.x), previous.y + f * (p.y - previous.y)));
                }
            }
            prepared.AddPoint(p);
            previous = p;
        }
        prepared.EndSegment();
    }
    return prepared;
}

void Dravik_DrawFlightTrack(const Dravik_Chunk_FlightTrack *chunk, const Dravik_ChunkDrawContext &context) {
    // These tests come before TrackLine, so a track without a runway or pad, or without segments,
    // never gets a cache entry.
    if (context.DrawStage != KVPIC_DrawStage_Lines || !context.PlotOptions || !chunk->IsRunwayOrPadSet() ||
        chunk->GetPath().GetNumSegments() < 1)
        return;
    const Dravik_Chunk_PlotOptions &plot = *context.PlotOptions;
    const CachedTrackLine &line = TrackLine(*chunk, context);
    const Dravik_PathProperties &properties = line.Properties;
    KVPIC_Canvas &canvas = context.Canvas.GetPictureCanvas();
    // Radius and dimension lines run through the middle of their own labels, so they are drawn
    // while lines are clipped from text areas. Every branch below ends the clipping exactly once;
    // a new way out must do the same.
    canvas.BeginClippingLinesFromTextAreas();

    canvas.SetDrawingColor(Dravik_ChooseMapColor(context, plot.GetFlightTracks_Color_Editing(),
                                                 plot.GetFlightTracks_Color_Normal(),
                                                 plot.GetFlightTracks_Color_Background()));
    canvas.SetLineWidthInMillimeters(plot.GetFlightTracks_LineWidth());
    // Drawn for every instance of the track, while labels and tables belong to the single instance
    // alone.
    canvas.CanvasDraw(line.CanvasLine);

    if (context.PlotPriority == Dravik_PlotPriority_SingleInstance) {
        KV_AssertText(context.DamageAccessor, "Context.DamageAccessor", SourceFile);
        // Tested again after the assert because DrawLegLength uses the accessor without a test of
        // its own.
        if (context.DamageAccessor) {
            canvas.SetTextColor(plot.GetFlightTracks_LabelTextColor());
            canvas.SetDrawingColor(plot.GetFlightTracks_LabelLineColor());
            canvas.SetLineWidthInMillimeters(plot.GetFlightTracks_LabelLineWidth());
            // Both label functions place their text by its middle and set no justification
            // themselves.
            canvas.SetHorizontalJustification(KVPIC_Canvas::HorizontalJustification_Center);
            canvas.SetVerticalJustification(KVPIC_Canvas::VerticalJustification_Center);
            const KVR_AbstractFont font = plot.GetFlightTracks_LabelFont();
            // The turns get a loop of their own, ahead of the legs: a radius has one fixed place,
            // while a leg's length can move to another side or row to keep clear of it.
            for (int32_t i = 0; i < properties.GetNumSegments(); ++i) {
                const Dravik_PathSegmentProperties &s = properties.GetSegmentProperties(i);
                if (!s.Segment.IsStraight())
                    DrawTurnRadius(context, font, FormatLongDistance(*chunk, s.Segment.GetDistance()),
                                   context.PlaneToCanvas(s.CenterPoint), context.PlaneToCanvas(s.Midpoint));
            }
            // The table places are chosen between the radius labels and the leg lengths, but the
            // tables are drawn last, at the places chosen here.
            const Dravik_DrawTables_SelectedCornerTablePositions positions =
                Dravik_DrawTables_SelectAutomaticallyPositionedTableLocations(context,
                                                                              chunk->GetInstanceId());
            for (int32_t i = 0; i < properties.GetNumSegments(); ++i) {
                const Dravik_PathSegmentProperties &s = properties.GetSegmentProperties(i);
                if (s.Segment.IsStraight())
                    DrawLegLength(context, font, FormatLongDistance(*chunk, s.Segment.GetDistance()),
                                  context.PlaneToCanvas(s.StartCursor.GetLocation()),
                                  context.PlaneToCanvas(s.EndCursor.GetLocation()));
            }
            // Ended before the tables, so that it covers only the track and its labels.
            canvas.EndClippingLinesFromTextAreas();
            Dravik_DrawTables(context, chunk->GetInstanceId(), positions);
        } else {
            canvas.EndClippingLinesFromTextAreas();
        }
    } else {
        canvas.EndClippingLinesFromTextAreas();
    }
    // Comes last and doesn't depend on the plot priority: handles are made wherever the context
    // has a selection manager and the track passed the tests at the top.
    if (context.SelectionManager)
        CreateHandles(*chunk, properties, context);
}

// ---- Straight leg end ----

void Dravik_FlightTrackStraightSegmentEndpointSelectableObject::SetParameters(const KV_UID &trackId,
                                                                              int32_t segmentIndex,
                                                                              Dravik_PathCursor startCursor) {
    // Each drag step changes the track, and a redraw calls this again. Keeping the values from
    // before the drag makes all its steps measure from the same start and edit the same segment.
    if (IsBeingDragged())
        return;
    TrackId = trackId;
    SegmentIndex = segmentIndex;
    StartCursor = startCursor;
}

// Sends the same message as NoteSelection but with true as its last argument; the other handles
// draw the same distinction.
void Dravik_FlightTrackStraightSegmentEndpointSelectableObject::Edit() {
    Dravik_DispatchUserInterfaceChangeNotificationMessage_SegmentSelectedInMap(TrackId, SegmentIndex, true);
}

void Dravik_FlightTrackStraightSegmentEndpointSelectableObject::NoteSelection() {
    Dravik_DispatchUserInterfaceChangeNotificationMessage_SegmentSelectedInMap(TrackId, SegmentIndex, false);
}

// Changes no data here; the receiver of the message gets the track and the segment's index to act
// on.
void Dravik_FlightTrackStraightSegmentEndpointSelectableObject::NoteDeleteRequest() {
    Dravik_DispatchUserInterfaceChangeNotificationMessage_SegmentDeletedInMap(TrackId, SegmentIndex);
}

void Dravik_FlightTrackStraightSegmentEndpointSelectableObject::NoteLeftMouseDragBegin(KVPIC_Point) {
    Dravik_PathSegment segment;
    // 0 is kept when the segment is gone. A cancelled drag would then look the segment up again
    // and store nothing if it is still missing.
    DragBeginDistance = ReadSegment(TrackId, SegmentIndex, segment) ? segment.GetDistance() : 0;
}

void Dravik_FlightTrackStraightSegmentEndpointSelectableObject::NoteLeftMouseDragMove(KVPIC_Point,
                                                                                      KVPIC_Point current) {
    UpdateLength(CalculateLengthFromMouseLocation(current), Dravik_UserAction_ChangeDataWhileDragging);
}

void Dravik_FlightTrackStraightSegmentEndpointSelectableObject::NoteLeftMouseDragEnd(KVPIC_Point,
                                                                                     KVPIC_Point end,
                                                                                     bool cancelled) {
    // The moves have already written into the track, so cancelling must store the old length. It
    // goes through the same closing action as a normal end, and without the clamp, since the old
    // value was the track's own.
    UpdateLength(cancelled ? DragBeginDistance : CalculateLengthFromMouseLocation(end),
                 Dravik_UserAction_ChangeData);
}

// Measures how far the mouse is along the leg's direction and ignores its distance to the side.
// With the start at (1000,2000), a leg towards +x and the mouse at (4000,2700), the length is 3000
// before clamping.
double Dravik_FlightTrackStraightSegmentEndpointSelectableObject::CalculateLengthFromMouseLocation(
    KVPIC_Point point) const {
    const KV_Point<double> p = Dravik_CanvasToPlane(point);
    // The path cursor's heading has to be converted before Unit can take it; the KVCG_TurtleCursor
    // headings in the turn handles are used as they are.
    const double length =
        Dot(p - StartCursor.GetLocation(), Unit(KV_HeadingToMath(StartCursor.GetHeading())));
    return ClampDistance(length);
}

// A segment is replaced as a whole, so its angle is read from the current path and passed on
// unchanged.
void Dravik_FlightTrackStraightSegmentEndpointSelectableObject::UpdateLength(
    double length, Dravik_UserActionType action) const {
    const int32_t index = SegmentIndex;
    ApplyToSegment(TrackId, index, action, [&](Dravik_Path &path) {
        path.SetSegment(index, Dravik_PathSegment(length, path.GetSegment(index).GetAngleToRight()));
    });
}

// ---- Straight leg end after a turn ----

void Dravik_FlightTrackStraightSegmentAfterCurveEndpointSelectableObject::SetParameters(
    const KV_UID &trackId, int32_t straightSegmentIndex, Dravik_PathCursor curveStartCursor) {
    if (IsBeingDragged())
        return;
    // The turn is found at the index before this one, so index 0 can't have this handle.
    KV_AssertText(straightSegmentIndex > 0, "aStraightSegmentIndex > 0", SourceFile);
    TrackId = trackId;
    StraightSegmentIndex = straightSegmentIndex;
    CurveStartCursor = curveStartCursor;
}

void Dravik_FlightTrackStraightSegmentAfterCurveEndpointSelectableObject::Edit() {
    Dravik_DispatchUserInterfaceChangeNotificationMessage_SegmentSelectedInMap(TrackId, StraightSegmentIndex,
                                                                               true);
}

void Dravik_FlightTrackStraightSegmentAfterCurveEndpointSelectableObject::NoteSelection() {
    Dravik_DispatchUserInterfaceChangeNotificationMessage_SegmentSelectedInMap(TrackId, StraightSegmentIndex,
                                                                               false);
}

void Dravik_FlightTrackStraightSegmentAfterCurveEndpointSelectableObject::NoteDeleteRequest() {
    Dravik_DispatchUserInterfaceChangeNotificationMessage_SegmentDeletedInMap(TrackId, StraightSegmentIndex);
}

void Dravik_FlightTrackStraightSegmentAfterCurveEndpointSelectableObject::NoteLeftMouseDragBegin(
    KVPIC_Point) {
    // The keys are read once, so pressing or releasing them later doesn't change the drag. Control
    // keeps the leg's length and lets only the turn's angle change, Shift does the opposite, and
    // with both held nothing changes.
    ChangeDistance = !KVR_Cursor::IsControlKeyDown();
    ChangeAngle = !KVR_Cursor::IsShiftKeyDown();
    Dravik_PathSegment straight, curve;
    // Both segments must be found, because a cancelled drag puts back a pair of values that belong
    // together.
    const bool found = StraightSegmentIndex > 0 && ReadSegment(TrackId, StraightSegmentIndex, straight) &&
                       ReadSegment(TrackId, StraightSegmentIndex - 1, curve);
    DragBeginDistance = found ? straight.GetDistance() : 0;
    DragBeginAngle = found ? curve.GetAngleToRight() : 0;
}

void Dravik_FlightTrackStraightSegmentAfterCurveEndpointSelectableObject::NoteLeftMouseDragMove(
    KVPIC_Point, KVPIC_Point current) {
    UpdateDistanceAndAngleFromMouseLocation(current, Dravik_UserAction_ChangeDataWhileDragging);
}

void Dravik_FlightTrackStraightSegmentAfterCurveEndpointSelectableObject::NoteLeftMouseDragEnd(
    KVPIC_Point, KVPIC_Point end, bool cancelled) {
    // Restoring goes through the same two flags as the moves, so a value the drag was not allowed
    // to change isn't written back either.
    if (cancelled)
        UpdateDistanceAndAngle(DragBeginDistance, DragBeginAngle, Dravik_UserAction_ChangeData);
    else
        UpdateDistanceAndAngleFromMouseLocation(end, Dravik_UserAction_ChangeData);
}

void Dravik_FlightTrackStraightSegmentAfterCurveEndpointSelectableObject::
    UpdateDistanceAndAngleFromMouseLocation(KVPIC_Point point, Dravik_UserActionType action) const {
    // The radius is taken from the track at each step and never altered; only the angle and the
    // leg's length are solved for.
    Dravik_PathSegment curve;
    if (StraightSegmentIndex < 1 || !ReadSegment(TrackId, StraightSegmentIndex - 1, curve))
        return;
    // Finds the turn angle and the leg length that bring the path from the turn's start to the
    // mouse point at this radius.
    const auto solution = Dravik_ExtendPath_CurveThenStraight_GivenCursorRadiusTargetPoint(
        CurveStartCursor, curve.GetDistance(), Dravik_CanvasToPlane(point));
    // A point inside the turning circle, for example, can't be reached by a leg that leaves the
    // circle along its tangent. The path then stays as the last successful step left it.
    if (!solution.Succeeded)
        return;
    // The two values are limited separately, so once one of them is at its limit the leg's end no
    // longer lies under the mouse.
    UpdateDistanceAndAngle(ClampDistance(solution.Distance), ClampAngle(solution.Angle), action);
}

// Writes the leg and the turn before it in one user action, so the two never appear as separate
// changes.
void Dravik_FlightTrackStraightSegmentAfterCurveEndpointSelectableObject::UpdateDistanceAndAngle(
    double distance, double angle, Dravik_UserActionType action) const {
    const int32_t index = StraightSegmentIndex;
    const bool changeDistance = ChangeDistance, changeAngle = ChangeAngle;
    ApplyToSegment(TrackId, index, action, [&](Dravik_Path &path) {
        // The turn before the leg must be in the path as well.
        if (index < 1)
            return;
        // Only the length is replaced here; the turn's angle belongs to the segment before and is
        // handled next.
        if (changeDistance)
            path.SetSegment(index, Dravik_PathSegment(distance, path.GetSegment(index).GetAngleToRight()));
        if (changeAngle)
            path.SetSegment(index - 1, Dravik_PathSegment(path.GetSegment(index - 1).GetDistance(), angle));
    });
}

// ---- Turn end ----

void Dravik_FlightTrackCurvedSegmentEndpointSelectableObject::SetParameters(const KV_UID &trackId,
                                                                            int32_t segmentIndex,
                                                                            const Dravik_Point &startLocation,
                                                                            const Dravik_Point &centre) {
    if (IsBeingDragged())
        return;
    TrackId = trackId;
    SegmentIndex = segmentIndex;
    // Stands at the turn's centre and faces its start. That heading is the zero from which the
    // mouse's angle round the centre is measured.
    CentreCursor = KVCG_TurtleCursor(centre, 0, false);
    CentreCursor.TurnToFacePoint(startLocation, 0);
}

void Dravik_FlightTrackCurvedSegmentEndpointSelectableObject::Edit() {
    Dravik_DispatchUserInterfaceChangeNotificationMessage_SegmentSelectedInMap(TrackId, SegmentIndex, true);
}

void Dravik_FlightTrackCurvedSegmentEndpointSelectableObject::NoteSelection() {
    Dravik_DispatchUserInterfaceChangeNotificationMessage_SegmentSelectedInMap(TrackId, SegmentIndex, false);
}

void Dravik_FlightTrackCurvedSegmentEndpointSelectableObject::NoteDeleteRequest() {
    Dravik_DispatchUserInterfaceChangeNotificationMessage_SegmentDeletedInMap(TrackId, SegmentIndex);
}

void Dravik_FlightTrackCurvedSegmentEndpointSelectableObject::NoteLeftMouseDragBegin(KVPIC_Point) {
    Dravik_PathSegment segment;
    // Besides being the value for a cancelled drag, the sign of this angle tells
    // CalculateAngleFromMouseLocation which way the turn goes.
    DragBeginAngle = ReadSegment(TrackId, SegmentIndex, segment) ? segment.GetAngleToRight() : 0;
}

void Dravik_FlightTrackCurvedSegmentEndpointSelectableObject::NoteLeftMouseDragMove(KVPIC_Point,
                                                                                    KVPIC_Point current) {
    UpdateAngle(CalculateAngleFromMouseLocation(current), Dravik_UserAction_ChangeDataWhileDragging);
}

void Dravik_FlightTrackCurvedSegmentEndpointSelectableObject::NoteLeftMouseDragEnd(KVPIC_Point,
                                                                                   KVPIC_Point end,
                                                                                   bool cancelled) {
    UpdateAngle(cancelled ? DragBeginAngle : CalculateAngleFromMouseLocation(end),
                Dravik_UserAction_ChangeData);
}

double Dravik_FlightTrackCurvedSegmentEndpointSelectableObject::CalculateAngleFromMouseLocation(
    KVPIC_Point point) const {
    const double h1 =
        KVCG_TurtleCursor::ComputeHeadingToP2FromP1(CentreCursor.GetLocation(), Dravik_CanvasToPlane(point));
    // Clockwise from the start is positive: a right turn.
    double angle = CentreCursor.GetHeading() - h1;
    // A drag keeps the turn's direction, whichever side the mouse is on. With the start at heading
    // 90 and the mouse at 350, the difference is -260: a right turn makes it 100, a left turn
    // keeps -260. With the mouse at 10 the difference is 80, which a left turn makes -280.
    if (DragBeginAngle >= 0) {
        if (angle < 0)
            angle += 360;
    } else if (angle > 0) {
        angle -= 360;
    }
    return ClampAngle(angle);
}

// Keeps the radius, so the turn's start and centre stay and only the place where it ends moves
// along the circle.
void Dravik_FlightTrackCurvedSegmentEndpointSelectableObject::UpdateAngle(
    double angle, Dravik_UserActionType action) const {
    const int32_t index = SegmentIndex;
    ApplyToSegment(TrackId, index, action, [&](Dravik_Path &path) {
        path.SetSegment(index, Dravik_PathSegment(path.GetSegment(index).GetDistance(), angle));
    });
}

// ---- Turn midpoint ----

void Dravik_FlightTrackCurvedSegmentMidpointSelectableObject::SetParameters(const KV_UID &trackId,
                                                                            int32_t segmentIndex,
                                                                            const Dravik_Point &centre,
                                                                            const Dravik_Point &arcMidpoint) {
    // The centre of a turn lies one radius from its start, so it moves with each step of this
    // drag. Taking the new centre would change the origin of the measurement under the mouse.
    if (IsBeingDragged())
        return;
    TrackId = trackId;
    SegmentIndex = segmentIndex;
    // Faces the middle of the arc, so the heading is the line along which
    // CalculateRadiusFromMouseLocation measures.
    CentreCursor = KVCG_TurtleCursor(centre, 0, false);
    CentreCursor.TurnToFacePoint(arcMidpoint, 0);
}

void Dravik_FlightTrackCurvedSegmentMidpointSelectableObject::Edit() {
    Dravik_DispatchUserInterfaceChangeNotificationMessage_SegmentSelectedInMap(TrackId, SegmentIndex, true);
}

void Dravik_FlightTrackCurvedSegmentMidpointSelectableObject::NoteSelection() {
    Dravik_DispatchUserInterfaceChangeNotificationMessage_SegmentSelectedInMap(TrackId, SegmentIndex, false);
}

void Dravik_FlightTrackCurvedSegmentMidpointSelectableObject::NoteDeleteRequest() {
    Dravik_DispatchUserInterfaceChangeNotificationMessage_SegmentDeletedInMap(TrackId, SegmentIndex);
}

void Dravik_FlightTrackCurvedSegmentMidpointSelectableObject::NoteLeftMouseDragBegin(KVPIC_Point) {
    Dravik_PathSegment segment;
    // For a turn GetDistance gives the radius, the same value that is drawn as the radius label.
    DragBeginRadius = ReadSegment(TrackId, SegmentIndex, segment) ? segment.GetDistance() : 0;
}

void Dravik_FlightTrackCurvedSegmentMidpointSelectableObject::NoteLeftMouseDragMove(KVPIC_Point,
                                                                                    KVPIC_Point current) {
    UpdateRadius(CalculateRadiusFromMouseLocation(current), Dravik_UserAction_ChangeDataWhileDragging);
}

void Dravik_FlightTrackCurvedSegmentMidpointSelectableObject::NoteLeftMouseDragEnd(KVPIC_Point,
                                                                                   KVPIC_Point end,
                                                                                   bool cancelled) {
    UpdateRadius(cancelled ? DragBeginRadius : CalculateRadiusFromMouseLocation(end),
                 Dravik_UserAction_ChangeData);
}

double Dravik_FlightTrackCurvedSegmentMidpointSelectableObject::CalculateRadiusFromMouseLocation(
    KVPIC_Point point) const {
    // With the centre at (0,0), heading 90 and the mouse at (500,1200), the radius is 1200 before
    // clamping; the 500 to the side doesn't count. Beyond the centre the value is negative and
    // ends at the lower limit.
    const KV_Point<double> p = Dravik_CanvasToPlane(point);
    return ClampDistance(Dot(p - CentreCursor.GetLocation(), Unit(CentreCursor.GetHeading())));
}

// The angle is kept, so the turn leaves in the same direction as before while its end, and with it
// the rest of the track, shifts.
void Dravik_FlightTrackCurvedSegmentMidpointSelectableObject::UpdateRadius(
    double radius, Dravik_UserActionType action) const {
    const int32_t index = SegmentIndex;
    ApplyToSegment(TrackId, index, action, [&](Dravik_Path &path) {
        path.SetSegment(index, Dravik_PathSegment(radius, path.GetSegment(index).GetAngleToRight()));
    });
}
