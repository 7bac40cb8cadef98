/*
 * Checks a case against what Rivvel can take: the sizes of its tables, a grid fine enough for the
 * operating areas, altitude bands that join up, and route profiles that do not end at the ground.
 * Each check leaves at once unless the case's site selects Rivvel, reads the case without changing
 * it, and reports to the generator. Stored values are first turned into the numbers Rivvel works
 * with, by conversion to feet, rounding and then its own altitude steps, and only those are
 * compared. The beyondLimits test passed in by the caller picks out objects that a check must pass
 * over.
 */
#include "Dravik_CheckRouteModelLimits.h"

#include "Dravik_Case.h"
#include "Dravik_CaseCoordinates.h"
#include "Dravik_ChunkFieldChecks.h"
#include "Dravik_ChunkFieldKinds.h"
#include "Dravik_ChunkType.h"
#include "Dravik_Chunk_AvoidanceArea.h"
#include "Dravik_Chunk_Grid.h"
#include "Dravik_Chunk_MilitaryOperatingArea.h"
#include "Dravik_Chunk_MilitaryTrainingRoute.h"
#include "Dravik_Chunk_PointOfInterest.h"
#include "Dravik_Chunk_Site.h"
#include "Dravik_Chunk_TrainingProfile.h"
#include "Dravik_Message.h"
#include "Dravik_RunConventions.h"

#include "KV_Format.h"
#include "KV_UnitFactors.h"

#include <RIV_TableSizes.h>

#include <algorithm>
#include <cmath>

namespace {

// A case without a site counts as not running Rivvel, so the checks below need no test of their
// own for a missing site.
bool RunsRivvel(Dravik_Case &aCase) {
    const Dravik_Chunk_Site *site = Dravik_GetSite(aCase);
    return site && site->GetNoiseModels().Contains(Dravik_NoiseModelId_Rivvel);
}

// Counts by walking the iterator to its end, so the cost grows with the number of chunks of the
// type; a type with no chunks gives 0.
int32_t NumChunksOf(Dravik_Case &aCase, const Dravik_ChunkType &type) {
    int32_t n = 0;
    for (auto it = aCase.GetChunksByTypeId(type.GetId()); it.IsValid(); it.Increment())
        ++n;
    return n;
}

// Gives the tail of a sentence, without capital or full stop, that the messages for a whole kind
// and for a single object both set after a comma. It reads the size from the same table the caller
// compared with, so the number shown is the limit that was applied.
KV_String BeyondTheTable(RIV_Table table) {
    return KV_Format("more than the {$1} {$2} the Rivvel noise model holds", RIV_TableSizes::SizeOf(table),
                     RIV_TableSizes::Of(table).Holds);
}

// One object's list that a table of Rivvel holds, named by the object's kind and name.
void CheckOneObject(Dravik_MessageSetGenerator &generator, const Dravik_Chunk &chunk, RIV_Table table,
                    int32_t count, const char *what) {
    // A count equal to the size still fits; only one more is an error. The message is tied to the
    // object's instance id, while an excess of whole objects is tied to the id of their type.
    if (count > RIV_TableSizes::SizeOf(table))
        generator.AddError(KV_Format("The {$1} {$2} has {$3} {$4}, {$5}.  Rivvel stops on it: give it fewer.",
                                     chunk.GetChunkType()->GetLowerCaseName(), chunk.GetInstanceName(), count,
                                     what, BeyondTheTable(table)),
                           chunk.GetInstanceId());
}

} // namespace

// Tests two levels of limits: first how many objects of each kind the case holds, then how long
// the lists inside single objects are. The two are independent, so a case can get errors from
// both, and one from every object whose list is too long.
void Dravik_CheckRouteModelTables(Dravik_Case &aCase, Dravik_MessageSetGenerator &generator,
                                  const Dravik_BeyondPageLimitsTest &beyondLimits) {
    if (!RunsRivvel(aCase))
        return;
    // Each object of these kinds is one record of a table of Rivvel's input.
    const struct {
        RIV_Table Table;
        // Supplies the chunks to count, the plural for the message and the id the error is tied
        // to, so a row must pair a table with the kind whose objects fill it.
        const Dravik_ChunkType *Type;
    } counted[] = {
        {RIV_Table::OperatingAreas, Dravik_GetMilitaryOperatingAreaChunkType()},
        {RIV_Table::Routes, Dravik_GetMilitaryTrainingRouteChunkType()},
        {RIV_Table::AvoidanceAreas, Dravik_GetAvoidanceAreaChunkType()},
        {RIV_Table::SpecificPoints, Dravik_GetPointOfInterestChunkType()},
        {RIV_Table::Missions, Dravik_GetTrainingProfileChunkType()},
    };
    for (const auto &kind : counted) {
        const int32_t count = NumChunksOf(aCase, *kind.Type);
        if (count > RIV_TableSizes::SizeOf(kind.Table))
            generator.AddError(
                KV_Format("The case holds {$1} {$2}, {$3}.  Remove some of them, or run the case "
                          "without Rivvel.",
                          count, kind.Type->GetLowerCasePluralName(), BeyondTheTable(kind.Table)),
                kind.Type->GetId());
    }
    // The count leaves out a closing point that repeats the first, so a boundary is measured by
    // its distinct corners: a square stored as five points, the last equal to the first, counts as
    // 4.
    for (auto it = Dravik_GetMilitaryOperatingAreas(aCase); it.IsValid(); it.Increment())
        CheckOneObject(generator, *it.Value(), RIV_Table::BoundaryPoints,
                       it.Value()->GetNumOpenBoundaryPoints(),
                       "boundary points (the closing point left out)");
    // A route is given to Rivvel laid out: its points and the arcs of its turns.
    for (auto it = Dravik_GetMilitaryTrainingRoutes(aCase); it.IsValid(); it.Increment())
        if (!beyondLimits(it.Value()))
            CheckOneObject(generator, *it.Value(), RIV_Table::RoutePoints,
                           it.Value()->GetExpandedSegments().GetLength(),
                           "points once its turns are laid out as arcs of points");
    for (auto it = Dravik_GetTrainingProfiles(aCase); it.IsValid(); it.Increment())
        CheckOneObject(generator, *it.Value(), RIV_Table::AltitudePairs,
                       it.Value()->GetAltitudeBands().GetLength(), "altitude bands");
}

// Works out the grid's outer edges in feet from its centre, point counts and spacing. The point
// counts are passed on unchanged, and only the edges are rounded.
Dravik_RivvelDeckGrid Dravik_GetRivvelDeckGrid(const Dravik_Chunk_Grid &grid) {
    const double cx = Dravik_RunMetersToFeet(grid.GetCenterLocation().x);
    const double cy = Dravik_RunMetersToFeet(grid.GetCenterLocation().y);
    const int32_t nx = grid.GetNumPoints().x;
    const int32_t ny = grid.GetNumPoints().y;
    // Points are counted, not cells, so the full width is (nx - 1) spacings and half of it lies on
    // each side of the centre. With 101 points 500 ft apart the width is 50,000 ft and hx is
    // 25,000 ft.
    const double hx = (nx - 1) * Dravik_RunMetersToFeet(grid.GetSpacing().x) * 0.5;
    const double hy = (ny - 1) * Dravik_RunMetersToFeet(grid.GetSpacing().y) * 0.5;
    // Rounding comes last, on the finished edge. Rounding centre and half width separately could
    // move an edge by a foot: 0.4 + 0.4 is 0.8 and rounds to 1, while each 0.4 alone rounds to 0.
    return {Dravik_RunRound(cx - hx),
            Dravik_RunRound(cx + hx),
            Dravik_RunRound(cy - hy),
            Dravik_RunRound(cy + hy),
            nx,
            ny};
}

// Expects a transformation from storage coordinates to those of the input file and rounds after
// it, so a caller measures the same corner points that the file gives, not the finer stored ones.
KV_Point<double> Dravik_GetRivvelDeckXY(const KVGIS_CoordinateSystemTransformation &storageToDeck,
                                        const KV_Point<double> &location) {
    const KV_Point<double> xy = storageToDeck.Transform(location);
    return KV_Point<double>(Dravik_RunRound(xy.x), Dravik_RunRound(xy.y));
}

void Dravik_CheckGridCatchesOperatingAreas(Dravik_Case &aCase, Dravik_MessageSetGenerator &generator,
                                           const Dravik_BeyondPageLimitsTest &beyondLimits) {
    const Dravik_Chunk_Grid *grid = Dravik_GetGrid(aCase);
    if (!grid || !RunsRivvel(aCase))
        return;
    const Dravik_RivvelDeckGrid deckGrid = Dravik_GetRivvelDeckGrid(*grid);
    // The spacing is taken from the rounded deck grid, not from the grid chunk, and is in feet,
    // like the corner points it is compared with below.
    const double dx = deckGrid.SpacingX(), dy = deckGrid.SpacingY();
    // As the grid's page shows its spacing.
    const Dravik_ShownUnit spacingUnit = Dravik_ShownUnit::Of("ShortDistance");
    const KVGIS_CoordinateSystemTransformation toDeck = Dravik_GetStoreageToINSFileXYTransformation(aCase);
    for (auto it = Dravik_GetMilitaryOperatingAreas(aCase); it.IsValid(); it.Increment()) {
        const Dravik_Chunk_MilitaryOperatingArea *area = it.Value();
        if (beyondLimits(area))
            continue;
        // The area as Rivvel takes it: the boundary's points as the input file gives them, closed
        // from its last point to its first.
        const KV_Array<KV_Point<double>> &points = area->GetPoints();
        const int32_t n = points.GetLength();
        // An area with no points is passed over without an error here; one or two points go on and
        // give a covered area of 0.
        if (n == 0)
            continue;
        // Sums the cross products of neighbouring corners, which gives twice the enclosed area.
        // For (0,0), (1000,0), (1000,1000), (0,1000) the terms are 0, 1,000,000, 1,000,000 and 0,
        // so the area is 1,000,000 square feet. The remainder in (i + 1) % n joins the last point
        // to the first; if the list already repeats its first point at the end, that extra side
        // has no length and adds 0.
        double twice = 0.0;
        for (int32_t i = 0; i < n; ++i) {
            const KV_Point<double> a = Dravik_GetRivvelDeckXY(toDeck, points[i]),
                                   b = Dravik_GetRivvelDeckXY(toDeck, points[(i + 1) % n]);
            twice += a.x * b.y - b.x * a.y;
        }
        // The sum is negative for a boundary that runs clockwise, so its sign is dropped. Where a
        // boundary crosses itself, parts that run in opposite directions cancel and the covered
        // area comes out smaller.
        const double covered = 0.5 * std::fabs(twice);
        // The comparison is made in feet and square feet. The message needs metres, so the
        // spacings are multiplied by the factor once and the area twice.
        if (!RIV_DeckLimits::GridCatchesArea(covered, dx, dy))
            generator.AddError(
                KV_Format(
                    "The military operations area {$1} covers {$2}, less than {$3} times a grid cell of {$4} "
                    "by {$5}.  Rivvel stops its run when the grid spacing is too large to catch every "
                    "military operations area; use a smaller grid spacing.",
                    area->GetInstanceName(),
                    Dravik_NumberWithUnit(&aCase, Dravik_ShownUnit::Of("Area"),
                                          covered * KV_MetersPerFoot * KV_MetersPerFoot),
                    Dravik_NumberText(RIV_DeckLimits::SmallestAreaInGridCells),
                    Dravik_NumberWithUnit(&aCase, spacingUnit, dx * KV_MetersPerFoot),
                    Dravik_NumberWithUnit(&aCase, spacingUnit, dy * KV_MetersPerFoot)),
                area->GetInstanceId());
    }
}

namespace {
// A band's floor or ceiling as the input file writes it (whole feet above the ground) and as Rivvel
// then takes it.
int BandEdgeAsRivvelTakesIt(const Dravik_Altitude &altitude, Dravik_Case &aCase) {
    // Two roundings follow each other, to whole feet for the file and then to Rivvel's altitude
    // step. Both are needed in this order, since rounding straight to the step can give another
    // result near the middle between two steps.
    const double written = Dravik_RunRound(Dravik_RunMetersToFeet(Dravik_GetHeight_AGL(altitude, aCase)));
    // Converting a double beyond the range of int is undefined in C++, so the value is first held
    // within plus or minus 1,000,000,000, which a 32-bit int can hold.
    return RIV_DeckLimits::BandEdgeFeet(static_cast<int>(std::clamp(written, -1.0e9, 1.0e9)));
}
} // namespace

// Compares each band with the one after it, in the order the profile stores them, and stops at the
// first fault, so a profile gets at most one error from here. A profile with a single band has no
// pair to compare and passes.
void Dravik_CheckAltitudeBandsMeet(Dravik_Case &aCase, Dravik_MessageSetGenerator &generator,
                                   const Dravik_BeyondPageLimitsTest &beyondLimits) {
    if (!RunsRivvel(aCase))
        return;
    for (auto it = Dravik_GetTrainingProfiles(aCase); it.IsValid(); it.Increment()) {
        const Dravik_Chunk_TrainingProfile *profile = it.Value();
        // Rivvel takes the bands so along a route only; in an area it takes each band as it stands.
        if (beyondLimits(profile) || !profile->AssociatedWithRoute())
            continue;
        const KV_Array<Dravik_TrainingProfileAltitudeBand> &bands = profile->GetAltitudeBands();
        for (int32_t i = 0; i + 1 < bands.GetLength(); ++i) {
            const int ceiling = BandEdgeAsRivvelTakesIt(bands[i].GetCeiling(), aCase);
            const int floor = BandEdgeAsRivvelTakesIt(bands[i + 1].GetFloor(), aCase);
            const int ownFloor = BandEdgeAsRivvelTakesIt(bands[i].GetFloor(), aCase);
            // Comes before the comparison of ceiling and floor because a band without thickness
            // can still meet its neighbour exactly: with edges taken as 500 to 500 below a band
            // from 500 to 1000, the test for equal edges would find nothing to report.
            if (RIV_DeckLimits::BandHasNoThickness(ownFloor, ceiling)) {
                generator.AddError(
                    KV_Format(
                        "The altitude band {$1} of the airspace profile \"{$2}\" is taken by Rivvel as "
                        "the one altitude {$3} ft above ground (its floor and ceiling to the nearest "
                        "{$4} ft), below band {$5}: Rivvel counts such a band's share at that altitude, "
                        "then leaves out the lowest {$4} ft of the band above it and stops on the "
                        "shares that no longer add up.  Give band {$1} a ceiling at least {$4} ft "
                        "above its floor, or join it to the band above it.",
                        i + 1, profile->GetInstanceName(), ceiling, RIV_DeckLimits::AltitudeStepFeet, i + 2),
                    profile->GetInstanceId());
                break;
            }
            // Exact comparison is right here, as both edges are whole numbers already brought to
            // Rivvel's step; stored heights that differ slightly but come to the same step count
            // as meeting.
            if (ceiling == floor)
                continue;
            // With a ceiling of 1000 ft, a next floor of 1500 ft is reported as a gap and one of
            // 500 ft as an overlap. Band numbers in the text start at 1, hence i + 1 and i + 2.
            generator.AddError(
                KV_Format(
                    "The altitude bands {$1} and {$2} of the airspace profile \"{$3}\" {$4}: band {$1}'s "
                    "ceiling is {$5} ft above ground and band {$2}'s floor {$6} ft, as Rivvel takes "
                    "them (to the nearest {$7} ft).  Rivvel takes a profile's bands from the first up, "
                    "each beginning where the one before it ends, and stops on any other.  Set the "
                    "floor of each band to the ceiling of the band before it.",
                    i + 1, i + 2, profile->GetInstanceName(), floor > ceiling ? "leave a gap" : "overlap",
                    ceiling, floor, RIV_DeckLimits::AltitudeStepFeet),
                profile->GetInstanceId());
            break;
        }
    }
}

namespace {
// A height above the ground as the input file writes it: whole feet.
int WrittenFeetAGL(const Dravik_Altitude &altitude, Dravik_Case &aCase) {
    // Stops at whole feet, without the step for band edges, because the caller applies Rivvel's
    // separate rule for route floors to the result.
    const double written = Dravik_RunRound(Dravik_RunMetersToFeet(Dravik_GetHeight_AGL(altitude, aCase)));
    return static_cast<int>(std::clamp(written, -1.0e9, 1.0e9));
}

// Whether the profile's bands, as Rivvel takes them, hold no share of its operations between the
// ground and the ceiling, while one of them begins below the ceiling (else the ceiling is the
// effective altitude).
bool NoShareAboveTheGround(const Dravik_Chunk_TrainingProfile &profile, Dravik_Case &aCase) {
    const KV_Array<Dravik_TrainingProfileAltitudeBand> &bands = profile.GetAltitudeBands();
    const double ceiling = RIV_DeckLimits::EffectiveAltitudeCeilingFeet;
    double share = 0.0;
    bool belowCeiling = false;
    for (int32_t i = 0; i < bands.GetLength(); ++i) {
        const RIV_DeckLimits::Band band{double(BandEdgeAsRivvelTakesIt(bands[i].GetFloor(), aCase)),
                                        double(BandEdgeAsRivvelTakesIt(bands[i].GetCeiling(), aCase)),
                                        profile.GetAltitudeBandShare(i)};
        // Kept apart from the share because a band can begin below the ceiling and still have a
        // share of 0. Without this flag, a profile whose bands all begin at or above the ceiling
        // would look the same as one with nothing below it.
        belowCeiling = belowCeiling || band.Low < ceiling;
        share += RIV_DeckLimits::ShareWithin(band, 0.0, ceiling);
    }
    // True takes both conditions: a band from 0 to 500 ft with share 0, under one that lies wholly
    // above the ceiling and has all the operations, gives true. A profile without bands gives
    // false.
    return belowCeiling && share <= 0.0;
}
} // namespace

// Looks for two conditions that do harm only together: bands with no share between ground and
// ceiling, and a route floor that Rivvel takes as 0. Profiles that are not tied to a route are
// passed over, since the lookup then gives no route.
void Dravik_CheckRouteProfilesLeaveTheGround(Dravik_Case &aCase, Dravik_MessageSetGenerator &generator,
                                             const Dravik_BeyondPageLimitsTest &beyondLimits) {
    if (!RunsRivvel(aCase))
        return;
    for (auto it = Dravik_GetTrainingProfiles(aCase); it.IsValid(); it.Increment()) {
        const Dravik_Chunk_TrainingProfile *profile = it.Value();
        const Dravik_Chunk_MilitaryTrainingRoute *route =
            Dravik_GetMilitaryTrainingRoute(profile->GetAreaOrRoute(), aCase);
        if (!route || beyondLimits(profile) || beyondLimits(route) ||
            profile->GetAltitudeBands().GetLength() == 0)
            continue;
        // Rivvel computes no entry of a profile without operations.
        if (profile->GetNumOperations_Day() + profile->GetNumOperations_Evening() +
                profile->GetNumOperations_Night() ==
            0.0)
            continue;
        // The bands are judged before the route is laid out, because its floors matter only to a
        // profile that has no share below the ceiling.
        if (!NoShareAboveTheGround(*profile, aCase))
            continue;
        const KV_Array<Dravik_MilitaryTrainingRouteSegment> points = route->GetExpandedSegments();
        for (int32_t i = 0; i < points.GetLength(); ++i) {
            // Any result other than 0 means that Rivvel keeps the floor off the ground at this
            // point, so the search goes on along the route.
            if (RIV_DeckLimits::FloorFeet(WrittenFeetAGL(points[i].GetFloor(), aCase)) != 0)
                continue;
            // The point number counts the laid-out points, arcs of turns included, so it can be
            // higher than the number of points the user entered. Half a step is the lowest floor
            // that no longer goes to 0: with a step of 100 ft that would be 50 ft.
            generator.AddError(
                KV_Format("The airspace profile \"{$1}\" flies the military training route \"{$2}\", whose "
                          "floor Rivvel takes as the ground at point {$3} of the route as it is laid out (to "
                          "the nearest {$4} ft), and its altitude bands hold no share of its operations "
                          "below {$5} ft above ground, the highest altitude Rivvel counts along a route.  "
                          "Rivvel then takes the ground as the profile's altitude there: it stops, or gives "
                          "the levels of a flight along the ground.  Raise the route's floor there to {$6} "
                          "ft or more, "
                          "or give a band below {$5} ft a share of the operations.",
                          profile->GetInstanceName(), route->GetInstanceName(), i + 1,
                          RIV_DeckLimits::AltitudeStepFeet, RIV_DeckLimits::EffectiveAltitudeCeilingFeet,
                          RIV_DeckLimits::AltitudeStepFeet / 2),
                profile->GetInstanceId());
            // The first such point is enough, so a profile gets one error however many points of
            // its route lie at the ground.
            break;
        }
    }
}
