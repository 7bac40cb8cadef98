/*
 * Moves a pen by location and heading and turns its path into points. A move first updates the
 * stored location and, while the pen is down, then reports it through the virtual drawing calls.
 * Arcs are broken into chords that arrive as ordinary moves, so a recorder only has to store
 * points. The recording cursors gather these into a line or polygon, and lifting the pen is what
 * finishes the segment.
 */
#include "KVCG_TurtleCursor.h"

#include "KV_Angles.h"
#include "KV_Assert.h"
#include "KV_Math.h"
#include "KV_UnitFactors.h"

#include <algorithm>
#include <cmath>

namespace {

const char *const SourceFile = "lib/KVCG/KVCG_TurtleCursor";

KVCG_Point U(double degrees) {
    return KVCG_Point(std::cos(degrees * KV_RadiansPerDegree), std::sin(degrees * KV_RadiansPerDegree));
}

} // namespace

// Below 720 the sweep is returned unchanged. From there on one circle plus the remainder is left,
// with the sign put back: 1000 has the remainder 280 and gives 640, -1000 gives -640, and 720
// gives 360. Only whole circles are dropped, so the end direction stays the same.
double KVCG_GetDrawnSweep(double sweep) {
    if (!std::isfinite(sweep))
        return 0;
    const double size = std::fabs(sweep);
    if (size < 720)
        return sweep;
    return std::copysign(360 + std::fmod(size, 360), sweep);
}

KVCG_TurtleCursor::KVCG_TurtleCursor(const KVCG_Point &aLocation, double aHeading, bool aPenDown)
    : Location(aLocation), Heading(KV_Mod360(aHeading)), PenDown(aPenDown) {}

void KVCG_TurtleCursor::TogglePenDown() {
    if (PenDown) {
        // In both branches the hook runs before the flag changes: finishing asserts that the pen
        // is still down, beginning that it is still up.
        Cust_FinishSegment();
        PenDown = false;
    } else {
        Cust_BeginSegment(Location);
        PenDown = true;
    }
}

void KVCG_TurtleCursor::GoToLocation(const KVCG_Point &P) {
    Location = P;
    if (PenDown)
        Cust_MoveTo(Location);
}

void KVCG_TurtleCursor::GoToRelativeLocation(const KVCG_Point &D) {
    Location = KVCG_Point(Location.x + D.x, Location.y + D.y);
    if (PenDown)
        Cust_MoveTo(Location);
}

void KVCG_TurtleCursor::GoForward(double Distance) {
    const KVCG_Point u = U(Heading);
    Location = KVCG_Point(Location.x + Distance * u.x, Location.y + Distance * u.y);
    if (PenDown)
        Cust_MoveTo(Location);
}

void KVCG_TurtleCursor::TurnLeft(double Angle, double Radius) {
    if (Angle < 0)
        TurnRight(-Angle, Radius);
    else
        Turn(Angle, Radius, 1);
}

void KVCG_TurtleCursor::TurnRight(double Angle, double Radius) {
    if (Angle < 0)
        TurnLeft(-Angle, Radius);
    else
        Turn(Angle, Radius, -1);
}

// A left turn (side 1) or a right turn (side -1) by a non-negative angle around a centre on that side.
void KVCG_TurtleCursor::Turn(double Angle, double Radius, int side) {
    KV_AssertText(Radius >= 0, "Radius >= 0", SourceFile);
    const double h = Heading;
    if (Radius > 0) {
        // c points from the cursor to the centre, e from the centre to the end of the arc. From
        // (0, 0) with heading 0, a left turn of 90 at radius 10 has its centre at (0, 10) and ends
        // at (10, 10); the same turn to the right has its centre at (0, -10) and ends at (10,
        // -10).
        const KVCG_Point c = U(h + side * 90), e = U(h + side * (Angle - 90));
        const KVCG_Point C(Location.x + Radius * c.x, Location.y + Radius * c.y);
        Location = KVCG_Point(C.x + Radius * e.x, C.y + Radius * e.y);
        if (PenDown) {
            // Below one chord length the whole turn is drawn as a single straight move to its end,
            // whatever the angle.
            if (Radius < ArcChordLength)
                Cust_MoveTo(Location);
            else
                Cust_ArcTo(C, Radius, h - side * 90, side * Angle);
        }
    }
    // Set last and for radius 0 too, where the cursor turns on the spot and nothing is drawn.
    Heading = KV_Mod360(h + side * Angle);
}

// Goes left even when right is shorter. From 350 to 10 the difference of -340 becomes 20. A cursor
// already at the heading stays put instead of making a full circle.
void KVCG_TurtleCursor::TurnLeftToHeading(double aHeading, double Radius) {
    const double H = KV_Mod360(aHeading);
    double delta = H - Heading;
    if (H < Heading)
        delta += 360;
    if (delta > 0)
        TurnLeft(delta, Radius);
}

void KVCG_TurtleCursor::TurnRightToHeading(double aHeading, double Radius) {
    const double H = KV_Mod360(aHeading);
    double delta = Heading - H;
    if (Heading < H)
        delta += 360;
    if (delta > 0)
        TurnRight(delta, Radius);
}

// Takes the shorter way round: from 350 to 10 the difference -340 becomes 20, a left turn. An
// exact half turn goes left when the new heading is the larger number (0 to 180) and right when it
// is the smaller (270 to 90).
void KVCG_TurtleCursor::TurnToHeading(double aHeading, double Radius) {
    const double H = KV_Mod360(aHeading);
    if (H == Heading)
        return;
    double DeltaHeading = H - Heading;
    if (DeltaHeading > 180)
        DeltaHeading -= 360;
    if (DeltaHeading < -180)
        DeltaHeading += 360;
    KV_AssertText(std::fabs(DeltaHeading) <= 180.000001, "Abs (DeltaHeading) <= 180.000001", SourceFile);
    if (DeltaHeading >= 0)
        TurnLeft(DeltaHeading, Radius);
    else
        TurnRight(-DeltaHeading, Radius);
}

void KVCG_TurtleCursor::TurnToFacePoint(const KVCG_Point &P, double Radius) {
    // A point at the cursor's own location has no direction, so the heading is kept.
    if (P.x == Location.x && P.y == Location.y)
        return;
    const double dx = P.x - Location.x, dy = P.y - Location.y;
    TurnToHeading(std::atan2(dy, dx) * KV_DegreesPerRadian, Radius);
}

// Projects P onto the heading, using a pen-up copy moved one unit forward. At (0, 0) with heading
// 0, P = (3, 4) gives 3 and P = (-2, 5) gives -2.
double KVCG_TurtleCursor::GetDistanceToClosestApproach(const KVCG_Point &P) const {
    KVCG_TurtleCursor copy(Location, Heading, false);
    const KVCG_Point L = copy.GetLocation();
    copy.GoForward(1);
    const KVCG_Point L1 = copy.GetLocation();
    const double dx = L.x - L1.x, dy = L.y - L1.y;
    return -((P.x - L.x) * dx + (P.y - L.y) * dy) / (dx * dx + dy * dy);
}

// Gives 0 when both points are equal, because the cursor starts at heading 0 and does not turn.
double KVCG_TurtleCursor::ComputeHeadingToP2FromP1(const KVCG_Point &P1, const KVCG_Point &P2) {
    KVCG_TurtleCursor cursor(P1, 0, false);
    cursor.TurnToFacePoint(P2, 0);
    return cursor.GetHeading();
}

void KVCG_TurtleCursor::Cust_BeginSegment(const KVCG_Point &) {
    KV_AssertText(!PenDown, "not PenDown", SourceFile);
}

void KVCG_TurtleCursor::Cust_MoveTo(const KVCG_Point &) {
    KV_AssertText(PenDown, "PenDown", SourceFile);
}

void KVCG_TurtleCursor::Cust_FinishSegment() {
    KV_AssertText(PenDown, "PenDown", SourceFile);
}

void KVCG_TurtleCursor::Cust_ArcTo(const KVCG_Point &Center, double Radius, double StartAngle, double Sweep) {
    KV_AssertText(PenDown, "PenDown", SourceFile);
    // A turn of many circles ends where one circle and its rest end; its chords would only fall on
    // the first circle again, and its count would grow with the turn.
    const double SweepAngle = KVCG_GetDrawnSweep(Sweep);
    if (SweepAngle == 0)
        return;
    // The smaller count is used. For 90 degrees, radius 10 gives 16 by length and 30 by angle, so
    // 16 chords; radius 100 gives 158 and 30, so 30 chords.
    const double byChord = std::ceil(std::fabs(SweepAngle) * M_PI / 180 * Radius / ArcChordLength);
    const double byAngle = std::ceil(std::fabs(SweepAngle) / ArcStepAngle);
    // Both counts are bounded by the 32-bit range before they are truncated; with the sweep within
    // two circles the angle's count is at most 240.
    const int32_t n = static_cast<int32_t>(std::min({byChord, byAngle, 2147483647.0}));
    // Starts at 1 because the pen is already at the arc's start; i = n lands on its end.
    for (int32_t i = 1; i <= n; ++i) {
        const KVCG_Point u = U(StartAngle + i * SweepAngle / n);
        Cust_MoveTo(KVCG_Point(Center.x + Radius * u.x, Center.y + Radius * u.y));
    }
}

// A const cursor cannot lift its pen, so the caller must have done it; the non-const overload
// lifts it itself.
template <class T> const T &KVCG_RecordingTurtleCursor<T>::GetRecorded() const {
    KV_AssertText(!GetPenDown(), "not GetPenDown()", SourceFile);
    return Recorded;
}

template <class T> void KVCG_RecordingTurtleCursor<T>::Cust_BeginSegment(const KVCG_Point &P) {
    KV_AssertText(!GetPenDown(), "not GetPenDown()", SourceFile);
    Recorded.BeginSegment();
    Recorded.AddPoint(P);
}

template <class T> void KVCG_RecordingTurtleCursor<T>::Cust_MoveTo(const KVCG_Point &P) {
    KV_AssertText(GetPenDown(), "GetPenDown()", SourceFile);
    Recorded.AddPoint(P);
}

template <class T> void KVCG_RecordingTurtleCursor<T>::Cust_FinishSegment() {
    KV_AssertText(GetPenDown(), "GetPenDown()", SourceFile);
    // The ring has to be closed while its segment is still open, hence before EndSegment.
    if constexpr (std::is_same_v<T, KVCG_Polygon>)
        Recorded.InsureLastPointEqualsFirst();
    Recorded.EndSegment();
}

// The member templates are defined only in this source file, so another T needs its own
// instantiation here.
template class KVCG_RecordingTurtleCursor<KVCG_Line>;
template class KVCG_RecordingTurtleCursor<KVCG_Polygon>;

KVCG_Polygon KVCG_RotatedRectangle::ToPolygon() const {
    KVCG_PolygonTurtleCursor cursor(Corner, Angle);
    cursor.TogglePenDown();
    cursor.GoForward(Size.x);
    cursor.TurnLeft(90, 0);
    cursor.GoForward(Size.y);
    cursor.TurnLeft(90, 0);
    cursor.GoForward(Size.x);
    // Only three sides are drawn; GetPolygon lifts the pen, which closes the ring with the fourth.
    // Size (4, 2) at corner (0, 0) and angle 0 gives (0, 0), (4, 0), (4, 2), (0, 2).
    return cursor.GetPolygon();
}
