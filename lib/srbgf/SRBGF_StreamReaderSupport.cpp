#include "SRBGF_StreamReaderSupport.h"

#include "KVCG_TurtleCursor.h"
#include "SRBGF_SectionTreeUtil.h"
#include "SRBGF_SectionTreeUtil_CoordinateSystem.h"
#include "SRBGF_SectionTreeUtil_GridPointApplicator.h"
#include "SRBGF_Section_Attributes.h"
#include "SRBGF_Section_Features.h"
#include "SRBGF_Section_Metadata.h"

#include "KV_Exception.h"
#include "KV_FileStreamSource.h"
#include "KV_Format.h"
#include "KV_ToString.h"

#include <algorithm>
#include <cmath>

namespace {
// Degrees of longitude and latitude a place may have (a longitude may be carried on past 180).
constexpr double MaxLongitude = 360, MaxLatitude = 90;
// Degrees a grid or reference frame may be turned.
constexpr double MaxRotation = 360;
// The farthest a planar coordinate, or a grid's reach from its origin, may lie from zero, in the
// file's feet or metres: far beyond any place on the earth.
constexpr double MaxPlanarCoordinate = 1e9;
// How far a grid in longitude and latitude may reach from its origin, in metres: half the earth.
constexpr double MaxLongLatReach = 2e7;

// A field that holds no number of its range.
void CheckField(const KV_String &section, const char *field, double value, double low, double high) {
    if (std::isfinite(value) && value >= low && value <= high)
        return;
    throw KV_Exception("Error reading grid file",
                       KV_Format("The {$1} holds {$2} as its {$3}, which is not a number from {$4} to {$5}.",
                                 section, KV_ToString(value), field, KV_ToString(low), KV_ToString(high)));
}

void CheckGrid(const SRBGF_Section_GRID &grid, bool longLat) {
    const KV_String section = "GRID section \"" + grid.Name + "\"";
    const double scale = SRBGF_SectionTreeUtil_GetGridUnitScale(grid.Unit);
    // The reach in the grid's own units: the spacing to the last node.
    const double reach = longLat ? MaxLongLatReach / scale : MaxPlanarCoordinate;
    // A spacing of 0 puts every node on one place; the reach is checked by the spacing for a grid of
    // one node.
    CheckField(section, "spacing DI", grid.DI, std::nextafter(0.0, 1.0), reach);
    CheckField(section, "spacing DJ", grid.DJ, std::nextafter(0.0, 1.0), reach);
    CheckField(section, "reach DI x (NI - 1)", grid.DI * std::max(0, grid.NI - 1), 0, reach);
    CheckField(section, "reach DJ x (NJ - 1)", grid.DJ * std::max(0, grid.NJ - 1), 0, reach);
    if (longLat) {
        CheckField(section, "origin's longitude", grid.Origin.x, -MaxLongitude, MaxLongitude);
        CheckField(section, "origin's latitude", grid.Origin.y, -MaxLatitude, MaxLatitude);
    } else {
        CheckField(section, "origin's x", grid.Origin.x, -MaxPlanarCoordinate, MaxPlanarCoordinate);
        CheckField(section, "origin's y", grid.Origin.y, -MaxPlanarCoordinate, MaxPlanarCoordinate);
    }
    CheckField(section, "rotation", grid.Rotation, -MaxRotation, MaxRotation);
}
} // namespace

void SRBGF_CheckGridPlaces(const SRBGF_SectionTree &tree) {
    if (const SRBGF_Section_CART *cart = SRBGF_SectionTreeUtil_FindSection_CART(tree)) {
        const KV_String section = "CART section";
        CheckField(section, "reference longitude", cart->RefLongitude, -MaxLongitude, MaxLongitude);
        CheckField(section, "reference latitude", cart->RefLatitude, -MaxLatitude, MaxLatitude);
        CheckField(section, "reference x", cart->RefX, -MaxPlanarCoordinate, MaxPlanarCoordinate);
        CheckField(section, "reference y", cart->RefY, -MaxPlanarCoordinate, MaxPlanarCoordinate);
        CheckField(section, "rotation", cart->Rotation, -MaxRotation, MaxRotation);
    }
    const bool longLat = SRBGF_SectionTreeUtil_GetSectionTreeCoordinateSystem(tree).IsLongLat();
    for (auto it = tree.GetPrimarySectionIterator(); it.IsValid(); it.Increment())
        if (const auto *grid = dynamic_cast<const SRBGF_Section_GRID *>(it.Value()))
            CheckGrid(*grid, longLat);
}

KVCG_Line SRBGF_TraceFlightTrack(const SRBGF1p1Format_RunwayInfoStruct &runway, bool approach,
                                 int32_t numSteps, const std::function<SRBGF_TrackStep()> &nextStep) {
    KVCG_LineTurtleCursor turtle(KV_Point<double>(0, 0), 0);
    if (approach) {
        turtle.GoToLocation(runway.LandingThreshold);
        turtle.TurnToHeading(runway.ApproachHeading, 0);
    } else {
        turtle.GoToLocation(runway.TakeoffPoint);
        turtle.TurnToHeading(runway.DepartureHeading, 0);
    }
    turtle.TogglePenDown();
    for (int32_t s = 0; s < numSteps; ++s) {
        const SRBGF_TrackStep step = nextStep();
        if (step.Angle == 0)
            turtle.GoForward(step.Distance);
        else if (step.Angle < 0)
            turtle.TurnLeft(-step.Angle, step.Distance);
        else
            turtle.TurnRight(step.Angle, step.Distance);
    }
    return turtle.GetLine();
}

void SRBGF_AddFlightTrackSection(SRBGF_SectionTree &tree, const KVCG_Line &line, const KV_String &name,
                                 const KV_String &description, const char *typeName,
                                 const KV_String &runwayName) {
    SRBGF_Section_LINS *track = new SRBGF_Section_LINS("Flight Track", line);
    tree.AddBeforeENDFSection(track);
    track->AddAsFirstChild(new SRBGF_Section_DESS(name));
    track->AddAsLastChild(new SRBGF_Section_DESL(description));
    track->AddAsLastChild(new SRBGF_Section_ATRS("Track Type", typeName));
    track->AddAsLastChild(new SRBGF_Section_ATRS("Runway", runwayName));
}

KV_String SRBGF_DescribeBeginningOfFile(const KV_FileName &fileName) {
    constexpr int32_t Shown = 8;
    unsigned char bytes[Shown] = {};
    int32_t count = 0;
    try {
        KV_SeekableStreamSource stream = KV_CreateFileStreamSource(fileName.GetPathName(), 0);
        count = int32_t(std::min<int64_t>(stream.GetLength(), Shown));
        stream.Get(bytes, count);
    } catch (const KV_Exception &) {
        return KV_String();
    }
    if (count == 0)
        return "The file is empty.";
    if (count >= 3 && bytes[0] == 0xEF && bytes[1] == 0xBB && bytes[2] == 0xBF)
        return "The file begins with the bytes EF BB BF, a UTF-8 byte-order mark, which no grid file begins "
               "with: save the grid's text again without it.";
    static const char Digits[] = "0123456789ABCDEF";
    KV_String hex;
    for (int32_t i = 0; i < count; ++i) {
        const char pair[3] = {Digits[bytes[i] >> 4], Digits[bytes[i] & 15], '\0'};
        hex += (i > 0 ? " " : "") + KV_String(pair);
    }
    return KV_Format("The file begins with the bytes {$1}, which begin no grid file of any format.", hex);
}
