#pragma once
// Ground paths: a start cursor followed by straight legs and constant-radius turns, each piece
// starting where and as the previous one ended. This unit holds the path and its pieces, their
// case-file form and hash, and the derived geometry: where each piece starts and ends, its length
// and place along the path, the cursor at any distance along it, the closest approach of a point,
// and the turn-then-straight construction. All in plane coordinates: metres, x east, y north,
// headings in degrees clockwise from north.

#include "KVCG_Line.h"
#include "KV_Array.h"
#include "KV_MD4.h"
#include "KV_Point.h"
#include "KV_String.h"

#include <cstdint>
#include <vector>

class Dravik_PageLimitsFinder;
class KV_RegistryFolder;

class Dravik_PathCursor {
public:
    // Marks an undefined location (in x) or heading.
    static constexpr double Undefined = 3.482918394829013e-17;

    Dravik_PathCursor() = default;
    // The heading is brought into [0, 360).
    Dravik_PathCursor(const KV_Point<double> &location, double heading);

    const KV_Point<double> &GetLocation() const { return Location; }
    void SetLocation(const KV_Point<double> &location) { Location = location; }
    double GetHeading() const { return Heading; }
    void SetHeading(double heading);
    bool IsLocationDefined() const { return Location.x != Undefined; }
    bool IsHeadingDefined() const { return Heading != Undefined; }
    void SetUndefined() {
        SetLocationToUndefined();
        SetHeadingToUndefined();
    }
    void SetLocationToUndefined() { Location.x = Undefined; }
    void SetHeadingToUndefined() { Heading = Undefined; }

private:
    KV_Point<double> Location{0, 0};
    double Heading = 0;
};

class Dravik_PathSegment {
public:
    // A straight leg of 3048 m.
    Dravik_PathSegment() = default;
    // The length of a straight segment or the radius of a curved one, and the turn angle,
    // positive to the right; 0 for a straight segment.
    Dravik_PathSegment(double distance, double angle) : Distance(distance), Angle(angle) {}

    double GetDistance() const { return Distance; }
    double GetAngleToRight() const { return Angle; }
    double GetAngleToLeft() const { return -Angle; }
    bool IsStraight() const;
    bool IsRightCurve() const;
    bool IsLeftCurve() const;
    // A stored negative radius gives the length 0: the turn is made on the spot.
    double GetLength() const;
    // The radius the geometry turns along: never negative.
    double GetRadius() const;

    bool operator==(const Dravik_PathSegment &other) const {
        return Distance == other.Distance && Angle == other.Angle;
    }
    bool operator!=(const Dravik_PathSegment &other) const { return !(*this == other); }

private:
    double Distance = 3048;
    double Angle = 0;
};

class Dravik_PathSegmentProperties {
public:
    struct ClosestApproachInfoType {
        double Distance = 0;
        double PathDistance = 0;
        KV_Point<double> Location{0, 0};
        double Heading = 0;
    };

    Dravik_PathSegment Segment;
    Dravik_PathCursor StartCursor;
    Dravik_PathCursor EndCursor;
    // The segment as drawn; a turn beyond whole circles is drawn as one circle and its rest.
    KVCG_Line Line;
    KV_Point<double> CenterPoint{0, 0};
    KV_Point<double> Midpoint{0, 0};
    double Length = 0;
    double StartPathDistance = 0;
    double EndPathDistance = 0;

    double PathDistanceToSegmentDistance(double pathDistance) const {
        return pathDistance - StartPathDistance;
    }
    double SegmentDistanceToPathDistance(double segmentDistance) const {
        return segmentDistance + StartPathDistance;
    }
    // Distances outside the segment continue along its line or circle.
    Dravik_PathCursor GetCursorFromSegmentDistance(double distance) const;
    Dravik_PathCursor GetCursorFromPathDistance(double pathDistance) const {
        return GetCursorFromSegmentDistance(PathDistanceToSegmentDistance(pathDistance));
    }
    ClosestApproachInfoType GetClosestApproachInfo(const KV_Point<double> &point) const;
};

class Dravik_PathProperties {
public:
    struct ClosestApproachInfoType {
        int32_t SegmentIndex = -1;
        double Distance = 0;
        double PathDistance = 0;
        KV_Point<double> Location{0, 0};
        double Heading = 0;
    };

    Dravik_PathProperties() = default;
    Dravik_PathProperties(const KV_Array<Dravik_PathSegment> &segments, const Dravik_PathCursor &start);

    const KVCG_Line &GetLine() const { return Line; }
    double GetLength() const { return Length; }
    bool IsEmpty() const { return Segments.empty(); }
    int32_t GetNumSegments() const { return static_cast<int32_t>(Segments.size()); }
    const Dravik_PathSegmentProperties &GetSegmentProperties(int32_t index) const;
    // The first segment ending at or after the distance, else the last; -1 for an empty path.
    int32_t GetSegmentIndexFromPathDistance(double pathDistance) const;
    Dravik_PathCursor GetCursorFromPathDistance(double pathDistance) const;
    // Ties keep the earlier segment.
    ClosestApproachInfoType GetClosestApproachInfo(const KV_Point<double> &point) const;

private:
    KVCG_Line Line;
    double Length = 0;
    std::vector<Dravik_PathSegmentProperties> Segments;
};

class Dravik_Path {
public:
    explicit Dravik_Path(int32_t numSegments = 0);

    int32_t GetNumSegments() const { return Segments.GetLength(); }
    const KV_Array<Dravik_PathSegment> &GetSegments() const { return Segments; }
    const Dravik_PathSegment &GetSegment(int32_t index) const { return Segments[index]; }
    void SetSegment(int32_t index, const Dravik_PathSegment &segment) { Segments[index] = segment; }
    // Truncates, or extends with default segments.
    void SetNumSegments(int32_t count);
    void Insert(int32_t index, const Dravik_Path &other);
    void RemoveLastSegment();
    Dravik_PathProperties CalculateProperties(const Dravik_PathCursor &start) const {
        return Dravik_PathProperties(Segments, start);
    }

private:
    KV_Array<Dravik_PathSegment> Segments;
};

// The number of segments, then each segment's distance and angle.
KV_Hasher &operator<<(KV_Hasher &h, const Dravik_Path &path);

// A sub-folder with "Distance" and "Angle", read as stored.
void Dravik_SetPathSegment(KV_RegistryFolder *folder, const KV_String &key,
                           const Dravik_PathSegment &segment);
Dravik_PathSegment Dravik_GetPathSegment(const KV_RegistryFolder *folder, const KV_String &key,
                                         const Dravik_PathSegment &defaultSegment);
// A sequence of segments; the default's when none is stored.
void Dravik_SetPath(KV_RegistryFolder *folder, const KV_String &key, const Dravik_Path &path);
Dravik_Path Dravik_GetPath(const KV_RegistryFolder *folder, const KV_String &key,
                           const Dravik_Path &defaultPath);
// Hands the finder each segment's angle and distance with the limits of the track page
// ("Segments/2/Angle" under the key "Segments").
void Dravik_FindPathOutsideLimits(const KV_String &key, const Dravik_Path &path,
                                  const Dravik_PageLimitsFinder &finder);

struct Dravik_ExtendPath_CurveThenStraight_GivenCursorRadiusTargetPointResultType {
    bool Succeeded = false;
    // The turn's signed angle, positive to the right.
    double Angle = 0;
    // The straight leg after the turn.
    double Distance = 0;
};

// The turn of the given radius from the cursor, then the straight leg, that reach the target; the
// smaller turn of the two sides, the right one on a tie.
Dravik_ExtendPath_CurveThenStraight_GivenCursorRadiusTargetPointResultType
Dravik_ExtendPath_CurveThenStraight_GivenCursorRadiusTargetPoint(const Dravik_PathCursor &cursor,
                                                                 double radius,
                                                                 const KV_Point<double> &target);
