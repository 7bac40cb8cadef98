/*
 * Turns a route's stored segment points into flown geometry and checks it. GetExpandedSegments is
 * the centre of it: it replaces each turn with a chain of short straight legs, and the centreline,
 * the edge lines and the avoidance area check all work from its result. Stored points are in
 * storage coordinates, while headings, radii and widths are applied in a plane, so each method
 * converts on the way in and, where needed, on the way out. Some methods use the containing case's
 * plane and others the current case's, so check which one applies before combining their results.
 * Segment points have a field list of their own, which the route's list calls for each element.
 */
#include "Dravik_Chunk_MilitaryTrainingRoute.h"

#include "Dravik_Symbols.h"

#include "Dravik_AirspaceSupport.h"
#include "Dravik_CaseCoordinates.h"
#include "Dravik_ChunkFieldChecks.h"
#include "Dravik_ChunkFieldKinds.h"
#include "Dravik_Chunk_AvoidanceArea.h"
#include "Dravik_LocatedChunkSupport.h"
#include "Dravik_Message.h"
#include "Dravik_Model.h"
#include "Dravik_PointLabelFields.h"

#include "KVCG_PolygonBinOp.h"
#include "KVCG_TurtleCursor.h"
#include "KVGEO_LineSegment.h"
#include "KV_Angles.h"
#include "KV_Assert.h"
#include "KV_Exception.h"
#include "KV_Registry.h"
#include "KV_ToString.h"
#include "TESSAM_Checksum.h"

#include <algorithm>
#include <cmath>
#include <exception>
#include <vector>

namespace {
constexpr char SourceFile[] = "editor/chunks/Dravik_Chunk_MilitaryTrainingRoute";

// A radius below this is a plain corner.
constexpr double MinTurnRadius = 0.01;
// A next point this close beyond the radius to a turn centre cannot be turned toward.
constexpr double TurnCentreClearance = 1.0;
// A turn of less than this many degrees is flown as a corner.
constexpr double MinTurnDegrees = 1.0;
// Arcs are cut into steps of at most this many degrees.
constexpr double MaxArcStepDegrees = 10.0;
// Offset legs no longer than this are neither extended nor joined by extension.
constexpr double MinExtendedLegLength = 1.0;
// A later leg starting this many widths away from a leg's end is beyond the reach of a loop.
constexpr double LoopReachWidths = 1.33;

// One thousand and five thousand feet.
const Dravik_Altitude DefaultFloor(304.8, Dravik_AltitudeReference_AGL);
// In metres: 5000 x 0.3048 = 1524. It applies to each side separately, so a default corridor is
// 3048 m across.
constexpr double DefaultWidth = 1524.0;

class Dravik_ChunkType_MilitaryTrainingRoute : public Dravik_OperationChunkType {
public:
    Dravik_ChunkType_MilitaryTrainingRoute()
        : Dravik_OperationChunkType("0012-f7b4-0000-d367-03ef-a19d-c275-d518", "Military Training Route",
                                    "Military Training Routes", 2, 91,
                                    "Dravik_PrintingSelectedObject_id;Dravik_MilitaryTrainingRouteChunk_id",
                                    40) {}
    KV_ReadOnlyIterator<Dravik_ChunkType_ChunkLinkFieldInfoType> GetChunkLinkFields() const override;
    Dravik_Chunk *CreateNewInstance() const override { return new Dravik_Chunk_MilitaryTrainingRoute; }
    void AddTypeSpecificSymbols(KV_ReadOnlyValueIteratorFactory<Dravik_SymbolInfo> &symbols) const override {
        Dravik_AddTypeSymbols(Dravik_SymbolListId::MilitaryTrainingRoute, *this, symbols);
    }
};

const Dravik_ChunkType_MilitaryTrainingRoute ChunkType_MilitaryTrainingRoute;

using Segment = Dravik_MilitaryTrainingRouteSegment;
using Variation = Dravik_Chunk_MilitaryTrainingRoute_VariationType;

// The case of the route whose segments are being read, while they are: a segment's default location
// lies by that case's site, which for a file being opened is not the current case's. A segment made
// outside a read takes the current case's.
Dravik_Case *CaseOfRouteBeingRead = nullptr;

KV_Point<double> DefaultSegmentLocation() {
    // With no read in progress the current case is dereferenced, so making a segment requires that
    // one of the two cases exists.
    return Dravik_GetDefaultLocation(CaseOfRouteBeingRead ? *CaseOfRouteBeingRead : *Dravik_GetCurrentCase());
}

// The point moved the width square to the direction from p to q, to its left or right.
KV_Point<double> Offset(const KV_Point<double> &p, const KV_Point<double> &q, const KV_Point<double> &at,
                        double width, bool left) {
    // The unit direction (dx, dy) turned a quarter to the left is (-dy, dx), and the side sign
    // flips it for the right. For a leg from (0, 0) to (10, 0) and a width of 2, the start moves
    // to (0, 2) on the left and (0, -2) on the right.
    const double dx = q.x - p.x, dy = q.y - p.y;
    const double length = std::hypot(dx, dy);
    // Coincident points have no direction. The point is returned unmoved, which also avoids
    // dividing by zero.
    if (length == 0)
        return at;
    const double side = left ? 1.0 : -1.0;
    return KV_Point<double>(at.x - side * dy / length * width, at.y + side * dx / length * width);
}

double Width(const Segment &s, bool left) {
    return left ? s.GetLeftWidth() : s.GetRightWidth();
}

// The width at the end of the leg that starts at a.
double EndWidth(const Segment &a, const Segment &b, bool left) {
    // Linear variation runs toward the next point's width, constant variation keeps the leg's own.
    // From 1000 at a to 2000 at b, the leg ends 2000 wide if linear and 1000 wide if constant.
    return Width(a.GetWidthVariation() == Dravik_Chunk_MilitaryTrainingRoute_Variation_Linear ? b : a, left);
}

// The whole degrees to turn on one side toward the next point (negative to the left), or 0 when
// the next point lies within reach of that side's turn centre.
double FindSideTurn(const KVCG_TurtleCursor &arriving, const KV_Point<double> &next, double radius,
                    bool left) {
    // The heading is taken as an angle counterclockwise from the x axis. For heading 0 and a left
    // turn the normal is 90 degrees, so the centre lies at (x, y + radius); for a right turn it
    // lies at (x, y - radius).
    const double normal = (arriving.GetHeading() + (left ? 90.0 : -90.0)) * M_PI / 180.0;
    const KV_Point<double> centre(arriving.GetLocation().x + radius * std::cos(normal),
                                  arriving.GetLocation().y + radius * std::sin(normal));
    // From a circle that contains the next point no tangent leads to it, so there is no heading at
    // which the turn could end. With a radius of 2000, a point 2000.5 from the centre is refused
    // and one 2002 away is accepted.
    if (KVGEO_FindDistance(centre, next) <= radius + TurnCentreClearance)
        return 0.0;
    // The angle is found by trial: each whole degree from 0 to 359 is flown, and the heading at
    // the end of the arc is compared with the direction from there to the next point. Where the
    // two agree best, the route leaves the circle along its tangent.
    int best = 0;
    double bestAngle = 1e300;
    for (int k = 0; k < 360; ++k) {
        // Each trial starts again from the arriving position, because turning moves the cursor.
        KVCG_TurtleCursor cursor = arriving;
        if (left)
            cursor.TurnLeft(k, radius);
        else
            cursor.TurnRight(k, radius);
        // The heading at the end of the arc has to be read before the next call, which turns the
        // cursor on the spot to face the target.
        const double h1 = cursor.GetHeading();
        cursor.TurnToFacePoint(next, 0.0);
        const double angle = KV_GetAngleBetweenHeadings(h1, cursor.GetHeading());
        // The strict comparison keeps the smaller of two turns that fit equally well.
        if (angle < bestAngle) {
            bestAngle = angle;
            best = k;
        }
    }
    // A point straight ahead also gives 0, the same answer as an unreachable one. The caller
    // treats both as no turn to this side.
    return left ? -best : best;
}

double ChooseTurn(double leftTurn, double rightTurn) {
    // A zero means that its side offers no turn, so the other side is taken however long it is: 0
    // and 200 give 200. Otherwise the shorter turn wins, so -90 and 200 give -90. Equal turns go
    // left, and two zeros give 0.
    if (rightTurn == 0)
        return leftTurn;
    if (leftTurn == 0)
        return rightTurn;
    return std::fabs(rightTurn) < std::fabs(leftTurn) ? rightTurn : leftTurn;
}

KVGIS_CoordinateSystemTransformation CurrentCaseStorageToPlane() {
    // The target is the plane of the current case, which need not be the case that contains the
    // route.
    return KVGIS_GetTransformation(Dravik_GetStoreageCoordinateSystem(),
                                   Dravik_GetPlaneCoordinateSystem(*Dravik_GetCurrentCase()));
}
} // namespace

KV_String Dravik_Chunk_MilitaryTrainingRoute_VariationTypeToName(Variation v) {
    switch (v) {
    case Dravik_Chunk_MilitaryTrainingRoute_Variation_Constant:
        return "Constant";
    case Dravik_Chunk_MilitaryTrainingRoute_Variation_Linear:
        return "Linear";
    }
    // A number read from a case file may lie outside the table; it has no name.
    return KV_String();
}

KV_ReadOnlyIterator<Dravik_ChunkType_ChunkLinkFieldInfoType>
Dravik_ChunkType_MilitaryTrainingRoute::GetChunkLinkFields() const {
    return Dravik_NoChunkLinkFields();
}

// The altitudes have no value of their own; every field then takes its declared default.
Dravik_MilitaryTrainingRouteSegment::Dravik_MilitaryTrainingRouteSegment()
    : Floor(DefaultFloor), TurnExitFloor(DefaultFloor) {
    GetFieldList().SetToDefaults(*this);
}

void Dravik_MilitaryTrainingRouteSegment::SetMapOptionsToDefault() {
    // Resets only the fields of the map option list. Location, widths, floors and notes keep their
    // values.
    GetMapOptionFieldList().SetToDefaults(*this);
}

void Dravik_MilitaryTrainingRouteSegment::SetMapOptions(const Dravik_MilitaryTrainingRouteSegment &other) {
    // Copies only how the point is labelled on the map, so one point's appearance can be given to
    // another without moving it or changing its corridor.
    GetMapOptionFieldList().Copy(*this, other);
}

namespace {
// The kinds of the point's values, each hashed as the point's checksum has always taken it.
const KV_FieldKind<KV_Point<double>> PointLocation{
    [](KV_RegistryFolder *f, const KV_String &k, const KV_Point<double> &v) { Dravik_SetPoint(f, k, v); },
    [](const KV_RegistryFolder *f, const KV_String &k, const KV_Point<double> &d) {
        return Dravik_GetStoredLocation(f, k, d);
    },
    [](KV_Hasher &h, const KV_Point<double> &v) { h << v.x << v.y; }};
// A number that is not finite is a damaged field; one beyond its limits is read as stored and named
// by the case check.
const KV_FieldKind<double> PointNumber{
    [](KV_RegistryFolder *f, const KV_String &k, const double &v) { KV_SetDouble(f, k, v); },
    [](const KV_RegistryFolder *f, const KV_String &k, const double &d) {
        return Dravik_GetFiniteDouble(f, k, d);
    },
    [](KV_Hasher &h, const double &v) { h << v; }, nullptr, [](const double &v) { return v + 1.5; }};
const KV_FieldKind<Dravik_Altitude> PointAltitude{
    [](KV_RegistryFolder *f, const KV_String &k, const Dravik_Altitude &v) { Dravik_SetAltitude(f, k, v); },
    [](const KV_RegistryFolder *f, const KV_String &k, const Dravik_Altitude &d) {
        return Dravik_GetAltitude(f, k, d);
    },
    [](KV_Hasher &h, const Dravik_Altitude &v) { h << v; }};
const KV_FieldKind<KV_String> PointText{
    [](KV_RegistryFolder *f, const KV_String &k, const KV_String &v) { KV_SetString(f, k, v); },
    [](const KV_RegistryFolder *f, const KV_String &k, const KV_String &d) { return KV_GetString(f, k, d); },
    [](KV_Hasher &h, const KV_String &v) { TESSAM_HashText(h, v); }};
// A choice beyond its alternatives would be drawn as none of them: a damaged field.
template <class E, E Lowest, E Highest> KV_FieldKind<E> PointChoice() {
    // The choice is stored and hashed as a 32-bit number, so renumbering the alternatives would
    // change the meaning of saved files.
    return {[](KV_RegistryFolder *f, const KV_String &k, const E &v) { KV_SetInt32(f, k, v); },
            [](const KV_RegistryFolder *f, const KV_String &k, const E &d) {
                // The bounds come from the template arguments, so a new alternative has to be
                // included in them where the kind is made, or it would be taken for damage on
                // reading.
                return Dravik_GetChoice(f, k, d, Lowest, Highest);
            },
            [](KV_Hasher &h, const E &v) { h << static_cast<int32_t>(v); }};
}
} // namespace

const KV_FieldList<Segment> &Segment::GetFieldList() {
    // Unlike the route's list, this one is a plain KV_FieldList and is given the handler for
    // damaged fields itself. Loading a segment can therefore end in an exception.
    static const KV_FieldList<Segment> list(nullptr, Dravik_ThrowDamagedField, [](KV_FieldList<Segment> &l) {
        const auto variation = PointChoice<Variation, Dravik_Chunk_MilitaryTrainingRoute_Variation_Constant,
                                           Dravik_Chunk_MilitaryTrainingRoute_Variation_Linear>();
        const double minWidth = Dravik_GetMinRivvelMilitaryTrainingRouteWidth();
        const double maxWidth = Dravik_GetMaxRivvelMilitaryTrainingRouteWidth();
        const uint8_t hashed = KV_FieldChecksum_UndoAndFull;
        // The default is a function because it depends on the case in use at that moment. A value
        // worked out while the list is built would keep every later segment at the first case's
        // site.
        l.Add(
             "Location", &Segment::Location, PointLocation,
             [](const Segment &) { return DefaultSegmentLocation(); }, hashed)
            .Label("Coordinates");
        // The default of 0 is below MinTurnRadius, so a new point is a plain corner until it is
        // given a radius.
        l.Add("TurnRadius", &Segment::TurnRadius, PointNumber, 0.0, hashed)
            .Label("Turn Radius")
            .Quantity("LongDistance")
            .Limits(Dravik_GetMinRivvelMilitaryTrainingRouteTurnRadius(),
                    Dravik_GetMaxRivvelMilitaryTrainingRouteTurnRadius());
        l.Add("LeftWidth", &Segment::LeftWidth, PointNumber, DefaultWidth, hashed)
            .Label("Left Width")
            .Quantity("LongDistance")
            .Limits(minWidth, maxWidth);
        l.Add("RightWidth", &Segment::RightWidth, PointNumber, DefaultWidth, hashed)
            .Label("Right Width")
            .Quantity("LongDistance")
            .Limits(minWidth, maxWidth);
        // This governs the leg that starts at the point: EndWidth uses it to decide which width
        // the leg has at its far end.
        l.Add("WidthVariation", &Segment::WidthVariation, variation,
              Dravik_Chunk_MilitaryTrainingRoute_Variation_Constant, hashed)
            .Label("Width Variation");
        // The floors lie no lower than the ground: the page, the quick-add, the imports and the
        // case check hold a height above ground to this lowest.
        l.Add("Floor", &Segment::Floor, PointAltitude, DefaultFloor, hashed)
            .Label("Floor")
            .Limits(Dravik_LowestHeightAboveGround, Dravik_GetMaxHeightOrAltitude());
        // The first floor applies on arrival at the point and this one after the turn.
        // GetExpandedSegments blends from one to the other along the arc.
        l.Add("TurnExitFloor", &Segment::TurnExitFloor, PointAltitude, DefaultFloor, hashed)
            .Label("Turn Exit Floor")
            .Limits(Dravik_LowestHeightAboveGround, Dravik_GetMaxHeightOrAltitude());
        l.Add("FloorVariation", &Segment::FloorVariation, variation,
              Dravik_Chunk_MilitaryTrainingRoute_Variation_Constant, hashed)
            .Label("Floor Variation");
        // Notes are written only when there are any. Their absence reads back as the empty
        // default.
        l.Add("Notes", &Segment::Notes, PointText, KV_String(), hashed)
            .Label("Notes")
            .WrittenWhen([](const Segment &s) { return !s.Notes.IsEmpty(); });
        // The label fields come from a shared helper that GetMapOptionFieldList calls with the
        // same arguments. Keep the two calls alike, since the map copies points through the other
        // list.
        Dravik_AddPointLabelFields<Segment, LabelText_Default, LabelText_Manual>(l, PointNumber, PointText,
                                                                                 hashed);
    });
    return list;
}

// The same declarations as the point's list ends with, in a list of their own that the map copies.
const KV_FieldList<Segment> &Segment::GetMapOptionFieldList() {
    static const KV_FieldList<Segment> list(nullptr, Dravik_ThrowDamagedField, [](KV_FieldList<Segment> &l) {
        Dravik_AddPointLabelFields<Segment, LabelText_Default, LabelText_Manual>(
            l, PointNumber, PointText, KV_FieldChecksum_UndoAndFull);
    });
    return list;
}

KV_Hasher &operator<<(KV_Hasher &h, const Dravik_MilitaryTrainingRouteSegment &s) {
    // The one hasher stands in the undo place. That takes in the whole point because each field in
    // the list carries the undo flag; a field without it would be left out of the segment's hash.
    Segment::GetFieldList().Hash(s, {&h, nullptr, nullptr});
    return h;
}

void Dravik_SetMilitaryTrainingRouteSegment(KV_RegistryFolder *folder, const KV_String &key,
                                            const Dravik_MilitaryTrainingRouteSegment &s) {
    // Each segment gets a folder of its own under the key, so the field names need not be unique
    // across the route.
    Segment::GetFieldList().Save(s, folder->GetFolder(key));
}

Dravik_MilitaryTrainingRouteSegment
Dravik_GetMilitaryTrainingRouteSegment(const KV_RegistryFolder *folder, const KV_String &key,
                                       const Dravik_MilitaryTrainingRouteSegment &d) {
    // A missing folder yields the caller's default. An existing one with missing fields yields a
    // segment whose missing fields take their declared defaults.
    const KV_RegistryFolder *sub = folder->GetFolderIfExists(key);
    if (!sub)
        return d;
    // Constructing the segment already asks for a default location, so a case has to be available
    // even when the folder stores a location.
    Segment s;
    Segment::GetFieldList().Load(s, sub);
    return s;
}

const KV_FieldList<Dravik_Chunk_MilitaryTrainingRoute> &Dravik_Chunk_MilitaryTrainingRoute::GetFieldList() {
    using Route = Dravik_Chunk_MilitaryTrainingRoute;
    static const Dravik_ChunkFieldList<Route> list([](KV_FieldList<Route> &l) {
        l.Add("Segments", &Route::Segments,
              Dravik_FieldKind_Array<Segment, Dravik_SetMilitaryTrainingRouteSegment,
                                     Dravik_GetMilitaryTrainingRouteSegment>(),
              KV_Array<Segment>(), KV_FieldChecksum_UndoAndFull)
            .Label("Segment Points");
        // For the route's own list Segments is a single field, so the limits of values inside it
        // would go unchecked. This walk applies the segment's list to each element and passes on
        // the index, counted from 0, so that a message can tell which point is meant.
        Dravik_AddValuesOutsideLimitsWalk<Route>([](const Route &r, const Dravik_PageLimitsFinder &finder) {
            for (int32_t i = 0; i < r.Segments.GetLength(); ++i)
                Dravik_FindFieldsOutsideLimits(Segment::GetFieldList(), r.Segments[i],
                                               finder.Element("Segments", i));
        });
    });
    return list;
}

// The list is declared with the first route, so that the case check walks the values of a route
// that was never saved, read or hashed.
Dravik_Chunk_MilitaryTrainingRoute::Dravik_Chunk_MilitaryTrainingRoute() {
    GetFieldList();
}

void Dravik_Chunk_MilitaryTrainingRoute::Hash(KV_Hasher &undo, KV_Hasher &list, KV_Hasher &full) const {
    GetFieldList().Hash(*this, {&undo, &list, &full});
}

void Dravik_Chunk_MilitaryTrainingRoute::SaveToFolder(KV_RegistryFolder *folder) const {
    Dravik_Chunk::SaveToFolder(folder);
    GetFieldList().Save(*this, folder);
}

void Dravik_Chunk_MilitaryTrainingRoute::LoadFromFolder(const KV_RegistryFolder *folder) {
    Dravik_Chunk::LoadFromFolder(folder);
    NoteUpdate();
    // Sets the case for default locations for as long as this object lives. It has to exist before
    // the field list is loaded, because the segments are constructed during that load.
    struct Reading {
        // The earlier value is kept and not assumed to be null, so a read started inside another
        // one gives the outer read its case back.
        Dravik_Case *Outer;
        explicit Reading(Dravik_Case &aCase) : Outer(CaseOfRouteBeingRead) { CaseOfRouteBeingRead = &aCase; }
        // Restoring in the destructor also covers a load that throws on a damaged field. Otherwise
        // the global would go on pointing to this case.
        ~Reading() { CaseOfRouteBeingRead = Outer; }
        // A copy would restore the pointer a second time, so copying is ruled out.
        Reading(const Reading &) = delete;
        Reading &operator=(const Reading &) = delete;
    } reading(Dravik_GetCaseForDefaults(*this));
    GetFieldList().Load(*this, folder);
}

KV_Array<Dravik_MilitaryTrainingRouteSegment>
Dravik_Chunk_MilitaryTrainingRoute::GetExpandedSegments() const {
    const int32_t n = Segments.GetLength();
    // Turns are flown only at points between the first and the last. With fewer than three points
    // there are none, and the stored points are returned unchanged.
    if (n < 3)
        return Segments;
    Dravik_Case &aCase = *GetContainingCase();
    const KVGIS_CoordinateSystemTransformation toPlane = Dravik_GetStoreageToPlaneTransformation(aCase);
    const KVGIS_CoordinateSystemTransformation toStorage = Dravik_GetPlaneToStoreageTransformation(aCase);
    std::vector<Segment> expanded{Segments[0]};
    // Where the path comes from when it reaches the next point. After an arc this is the end of
    // the arc and not the stored point, which gives the next turn its true direction of arrival.
    KV_Point<double> previous = Segments[0].GetLocation();
    for (int32_t i = 1; i < n - 1; ++i) {
        const Segment &point = Segments[i];
        const double radius = point.GetTurnRadius();
        // A plain corner is passed on as stored, including its notes and radius.
        if (std::fabs(radius) < MinTurnRadius) {
            expanded.push_back(point);
            previous = point.GetLocation();
            continue;
        }
        // Radii and headings need plane coordinates, so both points are converted here and the arc
        // points are converted back below.
        const KV_Point<double> p1 = toPlane.Transform(point.GetLocation());
        const KV_Point<double> p2 = toPlane.Transform(Segments[i + 1].GetLocation());
        KVCG_TurtleCursor arriving(p1, 0.0, false);
        // The cursor stands at the turn point, faces back to where the path came from, and is then
        // turned around in place. That leaves it with the heading of arrival at the right
        // location.
        arriving.TurnToFacePoint(toPlane.Transform(previous), 0.0);
        arriving.TurnLeft(180.0, 0.0);
        const double turn =
            ChooseTurn(FindSideTurn(arriving, p2, radius, true), FindSideTurn(arriving, p2, radius, false));
        // Copied to keep the widths and the label settings. The radius is cleared because the arc
        // points now carry the turn, and the notes because the vertex is copied once more for each
        // arc point.
        Segment vertex = point;
        vertex.SetTurnRadius(0.0);
        vertex.SetNotes(KV_String());
        // This covers a turn too small to draw as well as the 0 that means neither side can reach
        // the next point. With no arc to blend the floors over, the exit floor applies at once.
        if (std::fabs(turn) < MinTurnDegrees) {
            vertex.SetFloor(point.GetTurnExitFloor());
            expanded.push_back(vertex);
            previous = point.GetLocation();
            continue;
        }
        // The two floors may use different references. Both are converted to heights above ground
        // so that they can be interpolated.
        const double h0 = Dravik_GetHeight_AGL(point.GetFloor(), aCase);
        const double h1 = Dravik_GetHeight_AGL(point.GetTurnExitFloor(), aCase);
        vertex.SetFloor(Dravik_Altitude(h0, Dravik_AltitudeReference_AGL));
        expanded.push_back(vertex);
        // Rounding up keeps each step within the limit: a turn of 95 degrees gives 10 steps of 9.5
        // degrees, and one of 8 degrees gives a single step.
        const int m = int(std::ceil(std::fabs(turn) / MaxArcStepDegrees));
        // Counting starts at 1 because the vertex added above is the start of the arc. The last
        // step, j = m, lands on the full turn and the exit floor.
        for (int j = 1; j <= m; ++j) {
            // Each arc point is flown from the start of the turn rather than from the one before
            // it, so rounding does not build up along the arc.
            KVCG_TurtleCursor cursor = arriving;
            const double sweep = std::fabs(turn) * j / m;
            if (turn < 0)
                cursor.TurnLeft(sweep, radius);
            else
                cursor.TurnRight(sweep, radius);
            Segment arcPoint = vertex;
            arcPoint.SetLocation(toStorage.Transform(cursor.GetLocation()));
            // A linear blend: from 300 to 500 in 10 steps, step 5 gives 400 and step 10 gives 500.
            arcPoint.SetFloor(Dravik_Altitude(h0 + j * (h1 - h0) / m, Dravik_AltitudeReference_AGL));
            expanded.push_back(arcPoint);
        }
        previous = expanded.back().GetLocation();
    }
    // The last point is added as stored. Its turn radius has no effect, as there is no leg to turn
    // onto.
    expanded.push_back(Segments[n - 1]);
    KV_Array<Segment> result(int32_t(expanded.size()));
    for (int32_t i = 0; i < result.GetLength(); ++i)
        result[i] = expanded[size_t(i)];
    return result;
}

KVCG_Line Dravik_Chunk_MilitaryTrainingRoute::GetCenterlineLineInPlaneCoords() const {
    // The expanded points are used, so the line follows the turns and does not cut straight from
    // one stored point to the next. They are still in storage coordinates until the last
    // statement.
    const KV_Array<Segment> expanded = GetExpandedSegments();
    KVCG_Line line;
    line.BeginSegment();
    for (int32_t i = 0; i < expanded.GetLength(); ++i)
        line.AddPoint(expanded[i].GetLocation());
    line.EndSegment();
    return Dravik_GetStoreageToPlaneTransformation(*GetContainingCase()).Transform(line);
}

double Dravik_Chunk_MilitaryTrainingRoute::CalculateCenterlineLength() const {
    // Turns count as the chords of their arc steps, so the result is slightly less than the length
    // of the true arcs.
    return GetCenterlineLineInPlaneCoords().CalculateLength();
}

KVCG_Line Dravik_Chunk_MilitaryTrainingRoute::GetEdgeLineInPlaneCoords(SideType side) const {
    // GetOneEdgeLine accepts a single side only, so both sides are split up here: the left edge
    // first, then the right.
    if (side == Side_Both) {
        KVCG_Line result = GetOneEdgeLine(Side_Left);
        result.AddPoints(GetOneEdgeLine(Side_Right));
        return result;
    }
    return GetOneEdgeLine(side);
}

KVCG_Line Dravik_Chunk_MilitaryTrainingRoute::GetOneEdgeLine(SideType side) const {
    if (side != Side_Left && side != Side_Right) {
        KV_AssertFailed("Side == Side_Left or Side == Side_Right", SourceFile);
        return KVCG_Line();
    }
    const bool left = side == Side_Left;
    const KV_Array<Segment> e = GetExpandedSegments();
    const int32_t n = e.GetLength();
    // Without a leg there is no direction to offset from, so the edge is empty.
    if (n < 2)
        return KVCG_Line();
    // The edge is worked out in the current case's plane and moved to the containing case's plane
    // only as the points are written.
    const KVGIS_CoordinateSystemTransformation t1 = CurrentCaseStorageToPlane();
    const KVGIS_CoordinateSystemTransformation t2 =
        KVGIS_GetTransformation(Dravik_GetPlaneCoordinateSystem(*Dravik_GetCurrentCase()),
                                Dravik_GetPlaneCoordinateSystem(*GetContainingCase()));
    const int32_t legs = n - 1;
    const size_t numLegs = size_t(legs);
    // For leg k, a holds the offset start and b the offset end, with w1 and w2 the widths there.
    // The steps below move these ends but keep one entry per leg, so indices stay valid
    // throughout.
    std::vector<KV_Point<double>> a(numLegs), b(numLegs);
    std::vector<double> w1(numLegs), w2(numLegs);
    for (int32_t k = 0; k < legs; ++k) {
        const KV_Point<double> p = t1.Transform(e[k].GetLocation());
        const KV_Point<double> q = t1.Transform(e[k + 1].GetLocation());
        w1[size_t(k)] = Width(e[k], left);
        w2[size_t(k)] = EndWidth(e[k], e[k + 1], left);
        a[size_t(k)] = Offset(p, q, p, w1[size_t(k)], left);
        b[size_t(k)] = Offset(p, q, q, w2[size_t(k)], left);
    }
    // Join consecutive legs at their crossing, looking as far as twice the width past their ends.
    for (int32_t k = 1; k < legs; ++k) {
        // The wider of the two widths that meet at this joint sets how far to look for a crossing.
        const double d = std::max(w1[size_t(k)], w2[size_t(k - 1)]);
        KVGEO_LineSegment before(a[size_t(k - 1)], b[size_t(k - 1)]);
        KVGEO_LineSegment after(a[size_t(k)], b[size_t(k)]);
        const double beforeLength = KVGEO_FindDistance(before.Begin, before.End);
        const double afterLength = KVGEO_FindDistance(after.Begin, after.End);
        // The extension is given as a fraction of the leg. For a leg of 10000 and a width of 1524
        // the factor is 1 + 3048 / 10000 = 1.3048, which puts the end 3048 further on. The length
        // test keeps very short legs from getting a huge factor.
        if (beforeLength > MinExtendedLegLength)
            before = KVGEO_Extend(before, 1.0 + 2.0 * d / beforeLength);
        // The negative fraction moves the start backward: with the same numbers -0.3048 puts it
        // 3048 before the leg.
        if (afterLength > MinExtendedLegLength)
            after = KVGEO_Extend(after, -2.0 * d / afterLength);
        const KVGEO_IntersectionInfo crossing = KVGEO_FindIntersection(before, after);
        // Both ends move to the crossing, which closes the joint exactly. Without a crossing they
        // stay put, and the finished line bridges the gap with a straight piece.
        if (crossing.SegmentsIntersect)
            b[size_t(k - 1)] = a[size_t(k)] = crossing.Point;
    }
    // Cut the loops that tight turns leave on the inside.
    for (int32_t i = 0; i < legs - 2;) {
        // The search ends at the first later leg that starts far enough away, or at the last leg.
        // At a width of 1524 the distance is 1.33 x 1524, or about 2027.
        int32_t reach = legs - 1;
        for (int32_t j = i + 1; j <= legs - 2; ++j)
            if (KVGEO_FindDistance(a[size_t(j)], b[size_t(i)]) >=
                LoopReachWidths * std::max(w2[size_t(i)], w1[size_t(j)])) {
                reach = j;
                break;
            }
        int32_t next = i + 1;
        // The farthest leg is tried first, so that nested loops go in one cut. The next leg is
        // left out, because joining has already dealt with neighbours.
        for (int32_t jj = reach; jj >= i + 2; --jj) {
            const KVGEO_IntersectionInfo crossing =
                KVGEO_FindIntersection(KVGEO_LineSegment(a[size_t(i)], b[size_t(i)]),
                                       KVGEO_LineSegment(a[size_t(jj)], b[size_t(jj)]));
            if (!crossing.SegmentsIntersect)
                continue;
            // The loop is cut where leg i meets leg jj, and the legs between shrink to that one
            // point. They become repeats, which are dropped when the line is written.
            b[size_t(i)] = a[size_t(jj)] = crossing.Point;
            for (int32_t k = i + 1; k < jj; ++k)
                a[size_t(k)] = b[size_t(k)] = crossing.Point;
            // The scan goes on from the leg the cut leads to. If nothing was cut it moves to the
            // next leg, so i grows on each pass and the loop ends.
            next = jj;
            break;
        }
        i = next;
    }
    KVCG_Line line;
    line.BeginSegment();
    bool any = false;
    KV_Point<double> last;
    for (int32_t k = 0; k < legs; ++k)
        for (const KV_Point<double> &p : {a[size_t(k)], b[size_t(k)]}) {
            // Exact comparison is enough, because joined ends were assigned the same point. It is
            // made in the plane of the calculation, before the point is converted.
            if (any && p.x == last.x && p.y == last.y)
                continue;
            line.AddPoint(t2.Transform(p));
            last = p;
            any = true;
        }
    line.EndSegment();
    return line;
}

std::vector<KV_Point<double>> Dravik_Chunk_MilitaryTrainingRoute::GetStoredLocations() const {
    // These are the points as stored, without the arc points that GetExpandedSegments adds.
    std::vector<KV_Point<double>> points;
    for (int32_t i = 0; i < Segments.GetLength(); ++i)
        points.push_back(Segments[i].GetLocation());
    return points;
}

void Dravik_Chunk_MilitaryTrainingRoute::CheckCase(Dravik_MessageSetGenerator &generator) const {
    Dravik_Chunk::CheckCase(generator);
    const int32_t n = Segments.GetLength();
    // Later tests look at legs between points, so a route with fewer than two stops here with this
    // single error.
    if (n < 2) {
        generator.AddError("Military training route " + GetInstanceName() + " has " + KV_ToString(n) +
                               " segment point(s).  MTRs must contain at least two segment points.",
                           GetInstanceId());
        return;
    }
    for (int32_t i = 0; i + 1 < n; ++i) {
        const KV_Point<double> &p = Segments[i].GetLocation();
        const KV_Point<double> &q = Segments[i + 1].GetLocation();
        // Stored coordinates are compared exactly, and each pair is reported: three identical
        // points in a row give two errors.
        if (p.x == q.x && p.y == q.y)
            generator.AddError("Military training route " + GetInstanceName() +
                                   " has zero-length segments.  Adjacent segment points must have distinct "
                                   "coordinates.",
                               GetInstanceId());
    }
    CheckAvoidanceAreas(generator);
}

namespace {
// The circle as the polygon a turtle draws going once round it clockwise from due north.
KVCG_Polygon CirclePolygon(const KV_Point<double> &centre, double radius) {
    KVCG_PolygonTurtleCursor cursor(centre, 0.0);
    cursor.GoForward(radius);
    // The cursor first goes to the rim and turns to face along it. The pen is put down only then,
    // so the line from the centre does not become part of the polygon.
    cursor.TurnRight(90.0, 0.0);
    cursor.TogglePenDown();
    cursor.TurnRight(360.0, radius);
    cursor.Lift();
    return cursor.GetPolygon();
}

// The leg's corridor without joins: the four offset corners, closed.
KVCG_Polygon LegQuadrilateral(const KV_Point<double> &p, const KV_Point<double> &q, const Segment &from,
                              const Segment &to) {
    KVCG_Polygon quad;
    quad.BeginSegment();
    // The corners run left start, right start, right end, left end, so the outline does not cross
    // itself. For a leg from (0, 0) to (10, 0) of width 2 they are (0, 2), (0, -2), (10, -2) and
    // (10, 2).
    quad.AddPoint(Offset(p, q, p, from.GetLeftWidth(), true));
    quad.AddPoint(Offset(p, q, p, from.GetRightWidth(), false));
    quad.AddPoint(Offset(p, q, q, EndWidth(from, to, false), false));
    quad.AddPoint(Offset(p, q, q, EndWidth(from, to, true), true));
    quad.InsureLastPointEqualsFirst();
    quad.EndSegment();
    return quad;
}

// A failed intersection cannot show that the leg keeps clear, so it counts as reaching in.
bool LegReachesCircle(const KVCG_Polygon &quad, const KVCG_Polygon &circle) {
    try {
        return !KVCG_Intersection(quad, circle, 1).IsEmpty();
    } catch (const KV_Exception &) {
        return true;
    } catch (const std::exception &) {
        return true;
    }
}
} // namespace

void Dravik_Chunk_MilitaryTrainingRoute::CheckAvoidanceAreas(Dravik_MessageSetGenerator &generator) const {
    // Heights and plane coordinates are taken in the current case, which is also where the
    // avoidance areas come from, so both sides of each comparison use the same frame.
    Dravik_Case &current = *Dravik_GetCurrentCase();
    const KVGIS_CoordinateSystemTransformation t = CurrentCaseStorageToPlane();
    const int32_t n = Segments.GetLength();
    std::vector<KV_Point<double>> plane(static_cast<size_t>(n));
    KV_Rectangle<double> box;
    double widest = 0.0;
    double lowestFloor = 0.0;
    for (int32_t i = 0; i < n; ++i) {
        const Segment &s = Segments[i];
        plane[size_t(i)] = t.Transform(s.GetLocation());
        // The first point starts the box. Uniting it with a default rectangle could stretch the
        // box to a place the route never visits.
        box = i == 0 ? KV_Rectangle<double>(plane[0], plane[0]) : KV_Union(box, plane[size_t(i)]);
        widest = std::max({widest, s.GetLeftWidth(), s.GetRightWidth()});
        const double floor = Dravik_GetHeight_MSL(s.GetFloor(), current);
        lowestFloor = i == 0 ? floor : std::min(lowestFloor, floor);
    }
    // The box so far holds only the route's points. Widening it by the greatest width makes room
    // for the corridor on both sides.
    box.Outset(widest);
    KV_Array<Segment> expanded;
    // Expanding the turns is costly, so it waits for the first area that passes the quick tests
    // and is then done once for all areas.
    bool expandedMade = false;
    for (auto areas = Dravik_GetAvoidanceAreas(current); areas.IsValid(); areas.Increment()) {
        const Dravik_Chunk_AvoidanceArea *area = areas.Value();
        const double ceiling = Dravik_GetHeight_MSL(area->GetCeiling(), current);
        // If even the lowest floor is above the area's ceiling, no leg can enter it. Equal heights
        // are not skipped.
        if (lowestFloor > ceiling)
            continue;
        const KV_Point<double> centre = t.Transform(area->GetLocation());
        const double radius = area->GetRadius();
        // The square around the circle serves as a quick test, here against the whole route and
        // below against each leg.
        const KV_Rectangle<double> square(centre.x - radius, centre.y - radius, 2 * radius, 2 * radius);
        if (!square.Overlaps(box))
            continue;
        if (!expandedMade) {
            expanded = GetExpandedSegments();
            expandedMade = true;
        }
        KVCG_Polygon circle;
        bool circleMade = false;
        bool reaches = false;
        // The loop stops at the first leg that reaches in, so a route gets at most one warning for
        // each area.
        for (int32_t k = 0; k + 1 < expanded.GetLength() && !reaches; ++k) {
            // The leg is judged by the floor at its start. Heights are compared above sea level
            // because the floor and the ceiling may use different references.
            if (Dravik_GetHeight_MSL(expanded[k].GetFloor(), current) > ceiling)
                continue;
            const KVCG_Polygon quad =
                LegQuadrilateral(t.Transform(expanded[k].GetLocation()),
                                 t.Transform(expanded[k + 1].GetLocation()), expanded[k], expanded[k + 1]);
            if (!quad.GetBoundingBox().Overlaps(square))
                continue;
            // The circle is drawn only when a leg comes near, and is then reused for the area's
            // remaining legs.
            if (!circleMade) {
                circle = CirclePolygon(centre, radius);
                circleMade = true;
            }
            reaches = LegReachesCircle(quad, circle);
        }
        // The wording says "may" because an intersection that could not be computed also counts as
        // reaching in.
        if (reaches)
            generator.AddWarning("Military training route " + GetInstanceName() +
                                     " may intersect avoidance area " + area->GetInstanceName() + ".",
                                 GetInstanceId(), area->GetInstanceId());
    }
}

bool Dravik_Chunk_MilitaryTrainingRoute::ProcessPlainTextSymbol(KV_String &symbolText,
                                                                const KV_String &argument, bool units) const {
    // The matched symbol is overwritten with its text, so the branches have to stay one chain in
    // which only one can apply.
    if (Dravik_IsSymbol(symbolText, Dravik_Symbol_MilitaryTrainingRoute_Name))
        symbolText = GetInstanceName();
    else if (Dravik_IsSymbol(symbolText, Dravik_Symbol_MilitaryTrainingRoute_LongName))
        symbolText = GetLongName();
    else if (Dravik_IsSymbol(symbolText, Dravik_Symbol_MilitaryTrainingRoute_Names))
        symbolText = Dravik_CreateCompositeObjectName(GetInstanceName(), GetLongName());
    else if (Dravik_IsSymbol(symbolText, Dravik_Symbol_MilitaryTrainingRoute_Length))
        symbolText = Dravik_FormatLongDistance(*GetContainingCase(), CalculateCenterlineLength(), units);
    else
        return Dravik_Chunk::ProcessPlainTextSymbol(symbolText, argument, units);
    return true;
}

bool Dravik_Chunk_MilitaryTrainingRoute::ProcessFlowObjectSymbol(const KV_String &symbolText,
                                                                 const KV_String &argument,
                                                                 KVFO_DocumentStream &stream) const {
    // The notes symbol is tried first, and the base class sees only what it did not handle.
    return Dravik_ProcessNotesFlowSymbol(*this, symbolText, stream) ||
           Dravik_Chunk::ProcessFlowObjectSymbol(symbolText, argument, stream);
}

KV_UID Dravik_GetMilitaryTrainingRouteChunkTypeId() {
    return ChunkType_MilitaryTrainingRoute.GetId();
}
const Dravik_ChunkType *Dravik_GetMilitaryTrainingRouteChunkType() {
    return &ChunkType_MilitaryTrainingRoute;
}

Dravik_Chunk_MilitaryTrainingRoute *Dravik_AddMilitaryTrainingRoute(Dravik_Case &aCase) {
    // Leads to the overload below with a default-constructed id, so there is one place where
    // routes are added.
    return Dravik_AddMilitaryTrainingRoute(KV_UID(), aCase);
}

Dravik_Chunk_MilitaryTrainingRoute *Dravik_AddMilitaryTrainingRoute(const KV_UID &instanceId,
                                                                    Dravik_Case &aCase) {
    return Dravik_AddOperationChunk<Dravik_Chunk_MilitaryTrainingRoute>(
        ChunkType_MilitaryTrainingRoute.GetId(), instanceId, aCase, "NewMilitaryTrainingRoute");
}

Dravik_Chunk_MilitaryTrainingRoute *Dravik_GetMilitaryTrainingRoute(const KV_UID &instanceId,
                                                                    Dravik_Case &aCase) {
    return Dravik_FindOperationChunk<Dravik_Chunk_MilitaryTrainingRoute>(instanceId, aCase);
}

Dravik_Chunk_MilitaryTrainingRoute *Dravik_GetMilitaryTrainingRoute(const KV_String &name,
                                                                    Dravik_Case &aCase) {
    return Dravik_FindOperationChunk<Dravik_Chunk_MilitaryTrainingRoute>(
        ChunkType_MilitaryTrainingRoute.GetId(), name, aCase);
}

KV_ReadOnlyIterator<Dravik_Chunk_MilitaryTrainingRoute *>
Dravik_GetMilitaryTrainingRoutes(Dravik_Case &aCase) {
    // Casts each chunk of the type to the route class, relying on CreateNewInstance making nothing
    // else under this id.
    return Dravik_ChunkIteratorUpcast<Dravik_Chunk_MilitaryTrainingRoute>(
        aCase.GetChunksByTypeId(ChunkType_MilitaryTrainingRoute.GetId()));
}

KV_UID Dravik_GetDefaultMilitaryTrainingRouteInstanceId(Dravik_Case &aCase) {
    return Dravik_GetDefaultOperationInstanceId(ChunkType_MilitaryTrainingRoute.GetId(), aCase);
}
