#pragma once
// A turtle cursor is a pen with a position and a heading driven by relative moves: forward, turns
// in place or along arcs of a radius, turns to a heading or towards a point. Headings are degrees
// counter-clockwise from +x, kept in [0, 360). The base class computes positions and reports what
// the pen draws through four virtual operations (arcs are drawn as chords of at most 1 unit and 3
// degrees); the line and polygon cursors record it. KVCG_RotatedRectangle is a rectangle with a
// corner, a size (width along the angle, height to its left) and an angle.

#include "KVCG_Line.h"

// The sweep an arc is drawn with, in degrees, signed as given. Beyond one whole circle the further
// circles only go over the first again, so a sweep of n whole circles and a rest is drawn as one
// circle and the rest: what is drawn stays within two circles however large the turn. A sweep that
// is not finite has no end to draw to and gives 0.
double KVCG_GetDrawnSweep(double sweep);

class KVCG_TurtleCursor {
public:
    KVCG_TurtleCursor(const KVCG_Point &aLocation, double aHeading, bool aPenDown);
    virtual ~KVCG_TurtleCursor() = default;

    const KVCG_Point &GetLocation() const { return Location; }
    double GetHeading() const { return Heading; }
    bool GetPenDown() const { return PenDown; }

    void TogglePenDown();
    void GoToLocation(const KVCG_Point &P);
    void GoToRelativeLocation(const KVCG_Point &D);
    void GoForward(double Distance);
    void TurnLeft(double Angle, double Radius);
    void TurnRight(double Angle, double Radius);
    void TurnLeftToHeading(double aHeading, double Radius);
    void TurnRightToHeading(double aHeading, double Radius);
    void TurnToHeading(double aHeading, double Radius);
    void TurnToFacePoint(const KVCG_Point &P, double Radius);

    // How far the cursor must go forward to be nearest to P; negative when P lies behind.
    double GetDistanceToClosestApproach(const KVCG_Point &P) const;
    static double ComputeHeadingToP2FromP1(const KVCG_Point &P1, const KVCG_Point &P2);

protected:
    virtual void Cust_BeginSegment(const KVCG_Point &P);
    virtual void Cust_MoveTo(const KVCG_Point &P);
    virtual void Cust_ArcTo(const KVCG_Point &Center, double Radius, double StartAngle, double SweepAngle);
    virtual void Cust_FinishSegment();

private:
    void Turn(double Angle, double Radius, int side);

    KVCG_Point Location;
    double Heading;
    bool PenDown;
    double ArcChordLength = 1.0;
    double ArcStepAngle = 3.0;
};

// Records what the pen draws; T is KVCG_Line or KVCG_Polygon (whose rings are closed on lifting).
template <class T> class KVCG_RecordingTurtleCursor : public KVCG_TurtleCursor {
public:
    KVCG_RecordingTurtleCursor(const KVCG_Point &aLocation, double aHeading)
        : KVCG_TurtleCursor(aLocation, aHeading, false) {}
    ~KVCG_RecordingTurtleCursor() override {
        if (GetPenDown())
            Cust_FinishSegment();
    }
    KVCG_RecordingTurtleCursor(const KVCG_RecordingTurtleCursor &) = default;

    void Lift() {
        if (GetPenDown())
            TogglePenDown();
    }

protected:
    const T &GetRecorded() const;
    T &GetRecorded() {
        Lift();
        return Recorded;
    }
    void SetRecorded(const T &value) {
        Lift();
        Recorded = value;
    }
    void ClearRecorded() {
        Lift();
        Recorded.Clear();
    }
    void Cust_BeginSegment(const KVCG_Point &P) override;
    void Cust_MoveTo(const KVCG_Point &P) override;
    void Cust_FinishSegment() override;

    T Recorded;
};

class KVCG_LineTurtleCursor : public KVCG_RecordingTurtleCursor<KVCG_Line> {
public:
    using KVCG_RecordingTurtleCursor::KVCG_RecordingTurtleCursor;
    const KVCG_Line &GetLine() const { return GetRecorded(); }
    const KVCG_Line &GetLine() { return GetRecorded(); }
    void SetLine(const KVCG_Line &line) { SetRecorded(line); }
    void Clear() { ClearRecorded(); }
};

class KVCG_PolygonTurtleCursor : public KVCG_RecordingTurtleCursor<KVCG_Polygon> {
public:
    using KVCG_RecordingTurtleCursor::KVCG_RecordingTurtleCursor;
    const KVCG_Polygon &GetPolygon() const { return GetRecorded(); }
    const KVCG_Polygon &GetPolygon() { return GetRecorded(); }
    void SetPolygon(const KVCG_Polygon &polygon) { SetRecorded(polygon); }
    void Clear() { ClearRecorded(); }
};

class KVCG_RotatedRectangle {
public:
    KVCG_RotatedRectangle() = default;
    KVCG_RotatedRectangle(const KVCG_Point &aCorner, const KVCG_Point &aSize, double aAngle)
        : Corner(aCorner), Size(aSize), Angle(aAngle) {}
    bool operator==(const KVCG_RotatedRectangle &o) const {
        return Corner.x == o.Corner.x && Corner.y == o.Corner.y && Size.x == o.Size.x && Size.y == o.Size.y &&
               Angle == o.Angle;
    }
    bool operator!=(const KVCG_RotatedRectangle &o) const { return !(*this == o); }
    KVCG_Polygon ToPolygon() const;

    KVCG_Point Corner;
    KVCG_Point Size;
    double Angle = 0;
};
