// Avoidance areas: the defaults of a new area and of a folder without its keys, radii kept as
// stored, the boundary polygon in plane coordinates, the ceiling symbol, the checksums and the
// round trip of the case file; and, for every type about a point (areas, points, radials, arcs and
// attack runs), damaged folders loading under the fatal assertion action.

#include "DravikTestSupport.h"
#include "Dravik_CaseCoordinates.h"
#include "Dravik_ChunkFieldChecks.h"
#include "Dravik_ChunkFieldKinds.h"
#include "Dravik_Chunk_Arc.h"
#include "Dravik_Chunk_AttackRun.h"
#include "Dravik_Chunk_AvoidanceArea.h"
#include "Dravik_Chunk_NavAid.h"
#include "Dravik_Chunk_PointOfInterest.h"
#include "Dravik_Chunk_Radial.h"
#include "Dravik_Chunk_Site.h"
#include "Dravik_Chunk_Target.h"
#include "Dravik_Chunk_Waypoint.h"
#include "Dravik_Message.h"
#include "Dravik_Model.h"
#include "OperationsTestSupport.h"

#include "KV_Registry.h"

#include <gtest/gtest.h>

#include <cmath>
#include <functional>

using namespace OperationsTest;

namespace {
// Flattens a polygon into one list of points in iteration order. The single-segment check is an
// EXPECT, so a polygon with more segments is reported but its points are still appended and
// returned; callers can read the result as one continuous ring only when that check holds.
std::vector<KV_Point<double>> Ring(const KVCG_Polygon &polygon) {
    std::vector<KV_Point<double>> points;
    KVCG_PolygonIterator it(polygon);
    int segments = 0;
    // The inner loop uses up the points of the current segment before the outer one steps to the
    // next.
    for (; it.IsAnotherSegment(); it.NextSegment(), ++segments)
        for (; it.IsAnotherPoint(); it.NextPoint())
            points.push_back(it.GetPoint());
    EXPECT_EQ(segments, 1);
    return points;
}

// Despite the name this is the mathematical angle in degrees, measured counterclockwise from the x
// axis and not clockwise from north. From (0, 0) to (1, 1) gives 45, and to (0, -1) gives -90.
// Results lie between -180 and 180, so callers that subtract two of them must handle the jump at
// the ends.
double Bearing(const KV_Point<double> &from, const KV_Point<double> &to) {
    return std::atan2(to.y - from.y, to.x - from.x) * 180.0 / M_PI;
}
} // namespace

TEST(AvoidanceArea, ANewAreaAndAFolderWithoutItsKeysTakeTheDefaults) {
    // This is the shared current case, not a local one, which is why the area is deleted at the
    // end of the test.
    Dravik_Case &aCase = *Dravik_GetCurrentCase();
    Dravik_Chunk_AvoidanceArea *area = Dravik_AddAvoidanceArea(aCase);
    const KV_Point<double> reference = Dravik_GetSite(aCase)->GetReferencePointLocation();
    EXPECT_EQ(area->GetLocation(), KV_Point<double>(reference.x + 0.0125, reference.y - 0.0075));
    EXPECT_EQ(area->GetRadius(), 3048.0);
    EXPECT_EQ(area->GetCeiling().GetMagnitude(), 304.8);
    EXPECT_EQ(area->GetCeiling().GetReference(), Dravik_AltitudeReference_AGL);

    // Location, radius and ceiling are moved off their defaults first, so the checks after the
    // load can pass only if loading resets them, not because the old values were left alone.
    area->SetLocation(KV_Point<double>(0, 0));
    area->SetRadius(1);
    area->SetCeiling(Dravik_Altitude(9, Dravik_AltitudeReference_MSL));
    KV_RegistryFolder base;
    // The qualified call bypasses the virtual override and writes only what the base class stores.
    // The folder is therefore well formed but lacks the area's own keys.
    area->Dravik_Chunk::SaveToFolder(&base);
    area->LoadFromFolder(&base);
    // The fallback on loading is the case's default location, whereas the new area above was
    // checked against an offset from the site's reference point.
    EXPECT_EQ(area->GetLocation(), Dravik_GetDefaultLocation(aCase));
    EXPECT_EQ(area->GetRadius(), 3048.0);
    EXPECT_EQ(area->GetCeiling().GetMagnitude(), 304.8);
    EXPECT_EQ(area->GetCeiling().GetReference(), Dravik_AltitudeReference_AGL);
    aCase.DeleteChunk(area->GetInstanceId());
}

// Radii at the page's limits load as stored, and the area has no rule of its own on them; a radius
// beyond them (none, or 10,000 km) loads as stored too, and the case check names the radius.
TEST(AvoidanceArea, StoredRadiiLoadUnclampedAndThoseBeyondThePageAreNamedByTheCheck) {
    Dravik_Case aCase;
    for (double radius : {Dravik_GetMinAvoidanceAreaRadius(), Dravik_GetMaxAvoidanceAreaRadius(), 0.0, 1e7}) {
        // Both limits are inclusive, so the first two radii count as within, while 0 and 1e7 are
        // expected to fall outside.
        const bool within =
            radius >= Dravik_GetMinAvoidanceAreaRadius() && radius <= Dravik_GetMaxAvoidanceAreaRadius();
        Dravik_Chunk_AvoidanceArea *area = Dravik_AddAvoidanceArea(aCase);
        area->SetRadius(radius);
        KV_RegistryFolder folder;
        area->SaveToFolder(&folder);
        // Loading goes into a second, fresh area, so the radius compared below has to come from
        // the folder and not from the object that was saved.
        Dravik_Chunk_AvoidanceArea *back = Dravik_AddAvoidanceArea(aCase);
        back->LoadFromFolder(&folder);
        EXPECT_EQ(back->GetRadius(), radius);
        // The area's own messages stay empty for all four radii, even the ones out of range; only
        // the separate page limit check below reports those.
        EXPECT_TRUE(Messages(*back).empty()) << radius;
        Dravik_MessageSetGenerator limits;
        Dravik_CheckFieldsWithinPageLimits(*back, limits);
        EXPECT_EQ(limits.ContainsErrors(), !within) << radius;
    }
}

TEST(AvoidanceArea, TheBoundaryRunsClockwiseFromTheNorthEastIn120StepsOnTheCircle) {
    Dravik_Case aCase;
    Dravik_Chunk_AvoidanceArea *area = Dravik_AddAvoidanceArea(aCase);
    area->SetLocation(KV_Point<double>(-89.95, 40.03));
    // The area stores its location in storage coordinates, while the boundary comes back in plane
    // coordinates. The centre has to go through the same transformation before distances and
    // angles between the two mean anything.
    const KV_Point<double> centre =
        Dravik_GetStoreageToPlaneTransformation(aCase).Transform(area->GetLocation());
    const std::vector<KV_Point<double>> ring = Ring(area->ComputeBoundaryPolygonInPlaneCoords());
    WriteLinesPNG("avoidance-area-boundary", {ring, {centre, ring[0]}});
    // 120 steps and the closing point back at the start.
    ASSERT_EQ(ring.size(), 121u);
    EXPECT_NEAR(ring.front().x, ring.back().x, 1e-6);
    EXPECT_NEAR(ring.front().y, ring.back().y, 1e-6);
    // With x to the east and y to the north, 45 degrees is the north-east whichever way angles are
    // counted.
    EXPECT_NEAR(Bearing(centre, ring[0]), 45.0, 1e-9);
    for (size_t i = 0; i < ring.size(); ++i) {
        // The radius was never set here, so each point must lie at the default of 3048 from the
        // centre.
        EXPECT_NEAR(std::hypot(ring[i].x - centre.x, ring[i].y - centre.y), 3048.0, 1e-6) << i;
        if (i > 0) {
            // Clockwise: each bearing 3 degrees less than the one before.
            double step = Bearing(centre, ring[i - 1]) - Bearing(centre, ring[i]);
            // Going clockwise the angle falls from 45 through 0 and -177 to the jump at 180. There
            // the difference can be -177 - 180 = -357, and adding 360 restores the true step of 3.
            if (step < 0)
                step += 360;
            EXPECT_NEAR(step, 3.0, 1e-9) << i;
        }
    }
}

TEST(AvoidanceArea, TheCeilingSymbolKeepsItsReferenceWithoutUnits) {
    Dravik_Case aCase;
    Dravik_Chunk_AvoidanceArea *area = Dravik_AddAvoidanceArea(aCase);
    // 304.8 m is exactly 1,000 ft (304.8 / 0.3048), so the expected text has no rounding in it.
    area->SetCeiling(Dravik_Altitude(304.8, Dravik_AltitudeReference_MSL));
    EXPECT_EQ(Symbol(*area, "CEILING", true), "1,000 ft MSL");
    EXPECT_EQ(Symbol(*area, "CEILING", false), "1,000 MSL");
    // A reference that is neither has no name, and the symbol still answers.
    area->SetCeiling(Dravik_Altitude(304.8, Dravik_AltitudeReferenceType(7)));
    // The space before the reference stays even when the reference has no name, hence the trailing
    // blank in the expected text.
    EXPECT_EQ(Symbol(*area, "CEILING", false), "1,000 ");
    EXPECT_TRUE(Answers(*area, "RADIUS"));
    EXPECT_TRUE(Answers(*area, "LOCATION"));
}

TEST(AvoidanceArea, ItsFieldsReachTheUndoAndFullChecksumsButNotTheList) {
    Dravik_Case aCase;
    Dravik_Chunk_AvoidanceArea *area = Dravik_AddAvoidanceArea(aCase);
    // The changes build on one another, so their order matters. The ceiling reference entry keeps
    // the default magnitude of 304.8 and alters only AGL to MSL; the last entry then keeps MSL and
    // alters only the magnitude. Swapping them would no longer test each part of the altitude
    // alone.
    const std::pair<const char *, std::function<void()>> changes[] = {
        {"location", [&] { area->SetLocation(KV_Point<double>(1, 2)); }},
        {"radius", [&] { area->SetRadius(100); }},
        {"ceiling reference",
         [&] { area->SetCeiling(Dravik_Altitude(304.8, Dravik_AltitudeReference_MSL)); }},
        {"ceiling", [&] { area->SetCeiling(Dravik_Altitude(500, Dravik_AltitudeReference_MSL)); }},
    };
    for (const auto &[name, apply] : changes) {
        // The checksums are taken afresh before each change, so each comparison isolates that one
        // field.
        const KV_UID list = area->GetListChecksum(), undo = area->GetUndoChecksum(),
                     full = area->GetFullChecksum();
        apply();
        EXPECT_EQ(area->GetListChecksum(), list) << name;
        EXPECT_FALSE(area->GetUndoChecksum() == undo) << name;
        EXPECT_FALSE(area->GetFullChecksum() == full) << name;
    }
}

TEST(AvoidanceArea, ACaseOfAreasRoundTripsByteForByte) {
    Dravik_Case built;
    Dravik_Chunk_AvoidanceArea *area = Dravik_AddAvoidanceArea(built);
    area->SetInstanceName("Town");
    // The line break in the notes checks that text of several lines survives the file.
    area->SetNotes("no low flights\nover the town");
    area->SetLocation(KV_Point<double>(-90.0123, 40.0456));
    area->SetRadius(1234.5);
    area->SetCeiling(Dravik_Altitude(457.2, Dravik_AltitudeReference_MSL));
    // A second area left at its defaults puts untouched values through the round trip beside the
    // changed ones.
    Dravik_AddAvoidanceArea(built)->SetInstanceName("Default");
    Dravik_Case loaded;
    ExpectRoundTripByteForByte(built, loaded);
    const Dravik_Chunk_AvoidanceArea *back = Dravik_GetAvoidanceArea(KV_String("Town"), loaded);
    // This must be an ASSERT, as the lines below dereference the pointer.
    ASSERT_NE(back, nullptr);
    EXPECT_EQ(back->GetRadius(), 1234.5);
    EXPECT_EQ(back->GetCeiling().GetMagnitude(), 457.2);
    EXPECT_EQ(back->GetCeiling().GetReference(), Dravik_AltitudeReference_MSL);
}

// The editor runs with the fatal assertion action: a damaged folder must load with defaults.
TEST(PointLikeOperations, DamagedFoldersLoadWithDefaultsUnderTheFatalAssertionAction) {
    Dravik_Case &aCase = *Dravik_GetCurrentCase();
    // Ids are collected in the order of the adders, so added[0] is the avoidance area and added[1]
    // the point of interest in the checks below.
    std::vector<KV_UID> added;
    const std::function<Dravik_Chunk *()> adders[] = {
        [&] { return Dravik_AddAvoidanceArea(aCase); }, [&] { return Dravik_AddPointOfInterest(aCase); },
        [&] { return Dravik_AddTarget(aCase); },        [&] { return Dravik_AddNavAid(aCase); },
        [&] { return Dravik_AddWaypoint(aCase); },      [&] { return Dravik_AddRadial(aCase); },
        [&] { return Dravik_AddArc(aCase); },           [&] { return Dravik_AddAttackRun(aCase); },
    };
    KV_RegistryFolder damaged;
    // Keys of the wrong kind, and a link to nothing under a name no chunk bears.
    KV_SetString(&damaged, "Radius", "wide");
    KV_SetString(&damaged, "Height", "tall");
    KV_SetString(&damaged, "Location", "here");
    KV_SetDouble(&damaged, "NoiseReduction_WindowsOpen", 3.5);
    KV_SetString(&damaged, "NavAidName", "nowhere");
    KV_SetInt32(&damaged, "Aircraft", 4);
    {
        // The fatal action covers only these braces, where the chunks are added and loaded.
        AssertActionScope fatal(KV_BadAssertAction_FatalError);
        for (const auto &add : adders) {
            Dravik_Chunk *chunk = add();
            added.push_back(chunk->GetInstanceId());
            // Only the location, which a place cannot do without.
            KV_RegistryFolder bare;
            Dravik_SetPoint(&bare, "Location", KV_Point<double>(-86.5, 35.2));
            // Each chunk first loads a folder with its other keys missing, then one with keys of
            // the wrong kind, so both sorts of damage are tried on every type.
            chunk->LoadFromFolder(&bare);
            chunk->LoadFromFolder(&damaged);
        }
    }
    const Dravik_Chunk_AvoidanceArea *area = Dravik_GetAvoidanceArea(added[0], aCase);
    EXPECT_EQ(area->GetRadius(), 3048.0);
    // Neither folder has a ceiling key, so this is the default for a missing key, unlike the
    // radius, whose stored text was unusable.
    EXPECT_EQ(area->GetCeiling().GetMagnitude(), 304.8);
    // The stored 3.5 is neither taken nor cut to 3; the default of 15 stands.
    EXPECT_EQ(Dravik_GetPointOfInterest(added[1], aCase)->GetNoiseReduction_WindowsOpen(), 15);
    // An altitude stored as a number, not its text, does not read whole: a damaged field.
    KV_RegistryFolder number;
    // A valid location is supplied so that the exception can be put down to the ceiling alone.
    Dravik_SetPoint(&number, "Location", KV_Point<double>(-86.5, 35.2));
    KV_SetDouble(&number, "Ceiling", 12.0);
    // Unlike the radius stored as text, which fell back to its default, a ceiling of the wrong
    // kind makes the load throw.
    EXPECT_THROW(Dravik_GetAvoidanceArea(added[0], aCase)->LoadFromFolder(&number),
                 Dravik_DamagedFieldException);
    // The chunks were added to the shared current case and must not be left there for other tests.
    for (const KV_UID &id : added)
        aCase.DeleteChunk(id);
}

TEST(AvoidanceArea, TheSymbolRecordsAndTheirOrder) {
    // Only the radius and ceiling records carry a units placeholder; that field is empty in the
    // other five.
    const std::pair<const Dravik_SymbolInfo *, const char *> table[] = {
        {&Dravik_Symbol_AvoidanceArea_Name, "Name|Name|Name||0"},
        {&Dravik_Symbol_AvoidanceArea_LongName, "LongName|Long name|Long Name||0"},
        {&Dravik_Symbol_AvoidanceArea_Names, "Names|Name and long name|Name||1"},
        {&Dravik_Symbol_AvoidanceArea_Notes, "Notes|Notes|Notes||2"},
        {&Dravik_Symbol_AvoidanceArea_Location, "Location|Location|Location||3"},
        {&Dravik_Symbol_AvoidanceArea_Radius, "Radius|Radius|Radius|{LongDistanceUnits}|3"},
        {&Dravik_Symbol_AvoidanceArea_Ceiling, "Ceiling|Ceiling|Ceiling|{ShortDistanceUnits}|3"},
    };
    for (const auto &[record, expected] : table)
        EXPECT_EQ(Record(*record), expected);
    KV_ReadOnlyValueIteratorFactory<Dravik_SymbolInfo> symbols;
    Dravik_GetAvoidanceAreaChunkType()->AddTypeSpecificSymbols(symbols);
    std::vector<std::string> names;
    for (auto it = symbols.GetIterator(); it.IsValid(); it.Increment())
        names.push_back(Text(it.Value().Symbol));
    // Stops the test before names.end() - 3 could reach back past the start of a short list.
    ASSERT_GE(names.size(), 7u);
    // Only the last three names are compared, so the area's own symbols must come last and in this
    // order, while what precedes them is left open.
    EXPECT_EQ(std::vector<std::string>(names.end() - 3, names.end()),
              (std::vector<std::string>{"Location", "Radius", "Ceiling"}));
}
