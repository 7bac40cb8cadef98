/*
 * Adapts a case copy to its elevation grid in two passes that share one list of profile ids. The
 * first pass goes through the flight profiles to find those of Orvat flyover aircraft and the
 * tracks they use, then shortens or reports the tracks that leave the box. The second cuts the
 * listed profiles to the length of their tracks. The passes must run in this order, because a
 * profile is measured against its track as the first pass left it. The box is the grid's extent in
 * plane coordinates, drawn in a little on each side.
 */
#include "Dravik_PerformOrvatCaseFixups.h"

#include "Dravik_Aircraft.h"
#include "Dravik_Altitude.h"
#include "Dravik_Case.h"
#include "Dravik_Chunk_FlightProfile.h"
#include "Dravik_Chunk_FlightTrack.h"
#include "Dravik_Chunk_Run.h"
#include "Dravik_ElevationGrid.h"
#include "Dravik_Message.h"
#include "Dravik_Path.h"

#include "KVCG_Clipper.h"
#include "KVCG_Line.h"
#include "KV_Assert.h"
#include "KV_List.h"
#include "KV_Set.h"

#include <algorithm>
#include <cmath>

namespace {
const char *const SourceFile = "Dravik_PerformOrvatCaseFixups";
// The box lies this far inside the elevation grid on every side.
constexpr double TrimBoxInset = 1.0;
// A profile ends this far before the end of its track.
constexpr double TrackEndMargin = 1.0;
// A segment counts as straight when the absolute value of its turn angle is below this, so left
// and right turns are treated alike and an angle that is zero but for rounding still passes.
constexpr double StraightAngleTolerance = 1e-12;

bool IsArrivalOrDeparture(Dravik_FlightTrackTypeType type) {
    return type == Dravik_FlightTrackType_Arrival || type == Dravik_FlightTrackType_Departure;
}

double Distance(const KV_Point<double> &a, const KV_Point<double> &b) {
    return std::hypot(b.x - a.x, b.y - a.y);
}

// The ids attach to the last message in the generator, so the message must be added first and
// nothing may add another in between.
void AddMessageWithChunks(Dravik_MessageSetGenerator &messages, Dravik_MessageCategoryType category,
                          const KV_String &text, const KV_List<KV_UID> &ids) {
    messages.AddMessage(category, text);
    messages.AddChunkIdsToLastMessage(ids.GetIterator());
}

// Whether the track can be shortened to the box by its last segment alone.
bool CanBeTrimmed(const Dravik_BBox &box, const Dravik_Chunk_FlightTrack *track) {
    // The path must hold at least one segment, since the last one is read by index; the caller
    // passes over empty paths before it asks.
    const Dravik_Path &path = track->GetPath();
    if (!IsArrivalOrDeparture(track->GetFlightTrackType()))
        return false;
    if (std::fabs(path.GetSegment(path.GetNumSegments() - 1).GetAngleToRight()) >= StraightAngleTolerance)
        return false;
    if (!box.Contains(track->GetCursor_Start().GetLocation()))
        return false;
    // The path without its last segment is laid out from the same start and must lie in the box as
    // a whole. Testing its bounding box is enough, because the box is itself an axis-aligned
    // rectangle. A path of one segment has no such head, and the test of the start point above
    // covers it.
    if (path.GetNumSegments() >= 2) {
        Dravik_Path head = path;
        head.RemoveLastSegment();
        if (!box.Contains(head.CalculateProperties(track->GetCursor_Start()).GetLine().GetBoundingBox()))
            return false;
    }
    return true;
}

void TrimTrack(const Dravik_BBox &box, Dravik_Chunk_FlightTrack *track) {
    const Dravik_Path &path = track->GetPath();
    const int32_t last = path.GetNumSegments() - 1;
    const Dravik_PathProperties properties = path.CalculateProperties(track->GetCursor_Start());
    const Dravik_PathSegmentProperties &segment = properties.GetSegmentProperties(last);
    const KV_Point<double> p1 = segment.StartCursor.GetLocation(), p2 = segment.EndCursor.GetLocation();
    // CanBeTrimmed has shown that everything up to the last segment's start is inside, and the
    // caller that the whole line is not, so a straight last segment can leave the box only at its
    // far end.
    KV_AssertText(box.Contains(p1), "TrimBBox.Contains (LastSegmentP1)", SourceFile);
    KV_AssertText(!box.Contains(p2), "not TrimBBox.Contains (LastSegmentP2)", SourceFile);
    // Because p1 is inside, the clipped piece begins at p1 and its length is the new segment
    // length. With the box edge at x = 1000, a segment from (400, 0) to (1600, 0) shrinks from
    // 1200 to 600, and its direction stays.
    const double length = KVCG_Clipper(box).Clip(KVCG_Line(p1, p2)).CalculateLength();
    KV_AssertText(length < Distance(p1, p2),
                  "TrimmedLastSegmentLineLength < KV_Distance (LastSegmentP1, LastSegmentP2)", SourceFile);
    Dravik_Path trimmed = path;
    trimmed.SetSegment(last, Dravik_PathSegment(length, path.GetSegment(last).GetAngleToRight()));
    track->SetPath(trimmed);
}

void TrimTracksToElevationGridExtent(const Dravik_BBox box, Dravik_Case &aCase, KV_List<KV_UID> &profiles,
                                     Dravik_MessageSetGenerator &messages) {
    // Several profiles may fly one track; the set holds it once, so the track is judged once. The
    // profile list takes every flyover profile, also those whose track needs no trimming, because
    // the second pass decides by distance.
    KV_Set<KV_UID> flown;
    for (auto it = Dravik_GetFlightProfiles(aCase); it.IsValid(); it.Increment())
        if (Dravik_IsOrvatAircraft_Flyover(Dravik_Aircraft_ResolveSubstitutions(it.Value()->GetAircraft()))) {
            profiles.AddToTail(it.Value()->GetInstanceId());
            flown.Add(it.Value()->GetFlightTrack());
        }
    KV_List<KV_UID> trimmed, untrimmable;
    for (auto it = Dravik_GetFlightTracks(aCase); it.IsValid(); it.Increment()) {
        Dravik_Chunk_FlightTrack *track = it.Value();
        // Tracks that no flyover profile uses, that have no runway or pad set or that have no
        // segments are left as they are and appear in neither message.
        if (!flown.Contains(track->GetInstanceId()) || !track->IsRunwayOrPadSet() ||
            track->GetPath().GetNumSegments() == 0)
            continue;
        const KVCG_Line line = track->GetPath().CalculateProperties(track->GetCursor_Start()).GetLine();
        if (box.Contains(line.GetBoundingBox()))
            continue;
        if (!CanBeTrimmed(box, track)) {
            untrimmable.AddToTail(track->GetInstanceId());
            continue;
        }
        TrimTrack(box, track);
        trimmed.AddToTail(track->GetInstanceId());
    }
    if (!trimmed.IsEmpty())
        AddMessageWithChunks(
            messages, Dravik_MessageCategory_Note,
            "The following arrival and departure flight track(s) had final straight segments "
            "that extend beyond the elevation grid. These tracks have been automatically "
            "trimmed in the Orvat .ops file. Orvat requires that all tracks be confined to the "
            "elevation grid's extent.",
            trimmed);
    if (!untrimmable.IsEmpty())
        AddMessageWithChunks(
            messages, Dravik_MessageCategory_Error,
            "The following flight track(s) extend beyond the elevation grid. Orvat requires "
            "that all tracks be confined to the elevation grid's extent.\n"
            "Dravik can automatically trim arrival and departure tracks where only the final "
            "straight track segment extends beyond the elevation grid. All other situations "
            "must be fixed by the user, either by manually trimming the tracks, or else by "
            "increasing the elevation grid's size.",
            untrimmable);
}

// Cuts the points to end at the distance T, the last one interpolated between its neighbours.
Dravik_Chunk_FlightProfile::SegmentArray CutProfile(const Dravik_Chunk_FlightProfile::SegmentArray &segments,
                                                    double t, Dravik_Case &aCase) {
    // Drops end points while the one before already reaches t, so that just the last point kept
    // lies at or beyond t. For distances 0, 3000, 8000, 12000 and t = 5000, the point at 12000
    // goes and the one at 8000 stays to be moved. One point is always kept.
    int32_t n = segments.GetNumElements();
    while (n > 1 && segments[n - 2].GetDistance() >= t)
        --n;
    Dravik_Chunk_FlightProfile::SegmentArray cut;
    for (int32_t i = 0; i < n; ++i)
        cut.Append(segments[i]);
    const int32_t j = n - 1;
    // Holds because the caller cuts a profile only when its last distance is greater than t, and
    // the loop moves back only to points that reach t.
    KV_AssertText(cut[j].GetDistance() >= t, "NewSegments [NewNumSegments - 1].GetDistance() >= TrackLength",
                  SourceFile);
    const double d1 = cut[j].GetDistance();
    if (d1 > t) {
        // A lone point has no neighbour to interpolate from, so it keeps its altitude and only its
        // distance is moved to t.
        if (j > 0) {
            const double d2 = cut[j - 1].GetDistance();
            KV_AssertText(d2 <= t && t <= d1, "(D2 <= D) and (D <= D1)", SourceFile);
            const Dravik_Altitude &altitude = cut[j].GetAltitude();
            const double h1 = altitude.GetMagnitude();
            // The earlier point's height is converted to the last point's altitude reference
            // first, since two heights can be mixed only when measured from the same reference.
            const double h2 =
                Dravik_GetHeight_UserReference(cut[j - 1].GetAltitude(), altitude.GetReference(), aCase);
            // Linear between the two points: with d2 = 3000, h2 = 1000, d1 = 8000, h1 = 2000 and t
            // = 5000 the height is 2000 - 1000 * 3000 / 5000 = 1400. The divisor is not zero,
            // because d2 lies below t and d1 above it.
            cut[j].SetAltitude(
                Dravik_Altitude(h1 + (h2 - h1) * (t - d1) / (d2 - d1), altitude.GetReference()));
        }
        cut[j].SetDistance(t);
    }
    return cut;
}

void TrimProfilesToElevationGridExtent(Dravik_Case &aCase, const KV_List<KV_UID> &profiles,
                                       Dravik_MessageSetGenerator &messages) {
    KV_List<KV_UID> trimmed;
    for (auto it = profiles.GetIterator(); it.IsValid(); it.Increment()) {
        Dravik_Chunk_FlightProfile *profile = Dravik_GetFlightProfile(it.Value(), aCase);
        KV_AssertText(profile != nullptr, "FlightProfile", SourceFile);
        if (!profile)
            continue;
        const Dravik_Chunk_FlightTrack *track = Dravik_GetFlightTrack(profile->GetFlightTrack(), aCase);
        const Dravik_Chunk_FlightProfile::SegmentArray &segments = profile->GetSegments();
        if (segments.GetNumElements() == 0 || !track)
            continue;
        // The length is that of the path with the profile's own takeoff and landing displacements,
        // so two profiles on one track can be cut at different distances.
        const double t = track
                             ->GetDisplacedPathProperties(profile->GetDisplacement_Takeoff(),
                                                          profile->GetDisplacement_Landing())
                             .GetLength() -
                         TrackEndMargin;
        if (!IsArrivalOrDeparture(track->GetFlightTrackType()) ||
            !(segments[segments.GetNumElements() - 1].GetDistance() > t))
            continue;
        trimmed.AddToTail(profile->GetInstanceId());
        // CutProfile builds a separate array, which matters because segments refers to the
        // profile's own array until SetSegments replaces it.
        profile->SetSegments(CutProfile(segments, t, aCase));
    }
    if (!trimmed.IsEmpty())
        AddMessageWithChunks(
            messages, Dravik_MessageCategory_Note,
            "The following arrival and departure flight profile(s) extended beyond the "
            "elevation grid. These profiles have been automatically trimmed in the Orvat .ops "
            "file. Orvat requires that all flight profiles be confined to the elevation grid's "
            "extent.",
            trimmed);
}

void TrimOrvatTracksAndProfilesToElevationGridExtent(Dravik_Case &aCase,
                                                     Dravik_MessageSetGenerator &messages) {
    Dravik_BBox box = Dravik_ElevationGrid_ComputeGridBBoxInPlaneCoords(aCase);
    // Moving the corner by the inset takes twice the inset off each size: a grid from 0 to 5000
    // becomes a box from 1 to 4999, 4998 wide. The lower bound of zero keeps a very small grid
    // from giving a negative size.
    box.x += TrimBoxInset;
    box.y += TrimBoxInset;
    box.width = std::max(0.0, box.width - 2 * TrimBoxInset);
    box.height = std::max(0.0, box.height - 2 * TrimBoxInset);
    KV_List<KV_UID> profiles;
    TrimTracksToElevationGridExtent(box, aCase, profiles, messages);
    TrimProfilesToElevationGridExtent(aCase, profiles, messages);
}
} // namespace

void PerformOrvatCaseFixups(Dravik_Case &aCase, Dravik_MessageSetGenerator &messages) {
    if (!Dravik_GetRun(aCase)->GetElevationAndImpedance_Use())
        return;
    TrimOrvatTracksAndProfilesToElevationGridExtent(aCase, messages);
}
