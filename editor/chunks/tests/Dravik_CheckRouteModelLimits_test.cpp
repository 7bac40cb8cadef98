// What the case check holds a case that runs the route model to, beyond its pages: the model's
// tables as the route input gives them (an area's boundary without its closing point, a route laid
// out with the arcs of its turns), and a grid fine enough to catch each operating area.

#include "DravikTestSupport.h"
#include "Dravik_CheckCase.h"
#include "Dravik_Chunk_Grid.h"
#include "Dravik_Chunk_MilitaryOperatingArea.h"
#include "Dravik_Chunk_MilitaryTrainingRoute.h"
#include "Dravik_Chunk_Site.h"
#include "Dravik_Message.h"

#include <RIV_TableSizes.h>

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

namespace {

std::vector<std::string> Errors(Dravik_Case &prepared) {
    Dravik_GetCurrentCase()->Copy(prepared);
    Dravik_MessageSetGenerator generator;
    Dravik_CheckCase(*Dravik_GetCurrentCase(), generator);
    std::vector<std::string> errors;
    const Dravik_MessageSet set = generator.GetMessageSet();
    for (auto it = set.GetMessages(); it.IsValid(); it.Increment())
        if (it.Value().Category == Dravik_MessageCategory_Error)
            errors.push_back(it.Value().Description.GetCharPtr());
    return errors;
}

bool Holds(const std::vector<std::string> &errors, const std::string &part) {
    for (const std::string &e : errors)
        if (e.find(part) != std::string::npos)
            return true;
    return false;
}

// A case about the site's reference point (90 W, 40 N) that runs the models given, on a grid of
// 31 by 31 points 1 km apart.
void Prepare(Dravik_Case &c, Dravik_NoiseModelIdSet models) {
    Dravik_Chunk_Site *site = Dravik_GetSite(c);
    site->SetReferencePointLocation(KV_Point<double>(-90, 40));
    site->SetNoiseModels(models);
    Dravik_GetGrid(c)->SetSpacing(KV_Point<double>(1000, 1000));
    Dravik_GetGrid(c)->SetNumPoints(KV_Point<int32_t>(31, 31));
}

// An operating area of n points on an ellipse of 5 by 4 km about the reference point, closed by a
// copy of its first point when asked.
void AddArea(Dravik_Case &c, int32_t n, bool closed) {
    Dravik_Chunk_MilitaryOperatingArea *area = Dravik_AddMilitaryOperatingArea(c);
    area->SetInstanceName("MOA1");
    KV_Array<KV_Point<double>> ring(n + (closed ? 1 : 0));
    for (int32_t i = 0; i < n; ++i) {
        const double angle = 2 * M_PI * i / n;
        ring[i] = KV_Point<double>(-90.0 + 0.06 * std::cos(angle), 40.0 + 0.036 * std::sin(angle));
    }
    if (closed)
        ring[n] = ring[0];
    area->SetPoints(ring);
}

} // namespace

// The closing copy of the first point is not given to the route model and does not count; a point
// beyond the table does, and only in a case that runs the route model.
TEST(CheckRouteModelLimits, AnAreasBoundaryCountsWithoutItsClosingPoint) {
    const int32_t size = RIV_TableSizes::SizeOf(RIV_Table::BoundaryPoints);
    const std::string named = "The military operations area MOA1 has " + std::to_string(size + 1) +
                              " boundary points (the closing point left out), more than the " +
                              std::to_string(size) +
                              " boundary points of an operating area the Rivvel noise "
                              "model holds.";
    const struct {
        int32_t Points;
        bool Closed;
        Dravik_NoiseModelIdSet Models;
        bool Refused;
    } rows[] = {
        {size, true, Dravik_NoiseModelIdSet(Dravik_NoiseModelId_Rivvel), false},
        {size, false, Dravik_NoiseModelIdSet(Dravik_NoiseModelId_Rivvel), false},
        {size + 1, true, Dravik_NoiseModelIdSet(Dravik_NoiseModelId_Rivvel), true},
        {size + 1, false, Dravik_NoiseModelIdSet(Dravik_NoiseModelId_Rivvel), true},
        {size + 1, false, Dravik_NoiseModelIdSet(Dravik_NoiseModelId_Tessam), false},
    };
    for (const auto &row : rows) {
        SCOPED_TRACE(std::to_string(row.Points) + (row.Closed ? " closed" : " open"));
        Dravik_Case c;
        Prepare(c, row.Models);
        AddArea(c, row.Points, row.Closed);
        const std::vector<std::string> errors = Errors(c);
        EXPECT_EQ(Holds(errors, named), row.Refused) << ::testing::PrintToString(errors);
    }
}

// A route is given to the route model with the points of its turns' arcs: a route of as many points
// as the table holds is refused once a turn adds to them.
TEST(CheckRouteModelLimits, ARouteCountsThePointsOfItsTurns) {
    const int32_t size = RIV_TableSizes::SizeOf(RIV_Table::RoutePoints);
    for (const bool turning : {false, true}) {
        SCOPED_TRACE(turning);
        Dravik_Case c;
        Prepare(c, Dravik_NoiseModelIdSet(Dravik_NoiseModelId_Rivvel));
        Dravik_Chunk_MilitaryTrainingRoute *route = Dravik_AddMilitaryTrainingRoute(c);
        route->SetInstanceName("MTR1");
        // A zigzag 20 m a step east, 2 km a step north and south.
        KV_Array<Dravik_MilitaryTrainingRouteSegment> points(size);
        for (int32_t i = 0; i < size; ++i) {
            points[i].SetLocation(KV_Point<double>(-90.1 + 0.0004 * i, 40.0 + (i % 2 ? 0.018 : -0.018)));
            points[i].SetLeftWidth(500);
            points[i].SetRightWidth(500);
        }
        if (turning)
            points[1].SetTurnRadius(100);
        route->SetSegments(points);
        const int32_t laidOut = route->GetExpandedSegments().GetLength();
        EXPECT_EQ(laidOut > size, turning) << laidOut;
        const std::vector<std::string> errors = Errors(c);
        EXPECT_EQ(Holds(errors, "The military training route MTR1 has " + std::to_string(laidOut) +
                                    " points once its turns are laid out as arcs of points, more than the " +
                                    std::to_string(size) +
                                    " points of a route the Rivvel noise model holds."),
                  turning)
            << ::testing::PrintToString(errors);
    }
}

// The grid catches an area that covers at least half a cell: the area's own size against the cell,
// either side of the rule, and only in a case that runs the route model.
TEST(CheckRouteModelLimits, AGridTooCoarseForAnAreaIsNamedWithTheArea) {
    const struct {
        double CellShare; // the cell as a share of what the area may cover at most
        Dravik_NoiseModelIdSet Models;
        bool Refused;
    } rows[] = {
        {0.98, Dravik_NoiseModelIdSet(Dravik_NoiseModelId_Rivvel), false},
        {1.02, Dravik_NoiseModelIdSet(Dravik_NoiseModelId_Rivvel), true},
        {1.02, Dravik_NoiseModelIdSet(Dravik_NoiseModelId_Tessam), false},
    };
    for (const auto &row : rows) {
        SCOPED_TRACE(row.CellShare);
        Dravik_Case c;
        Prepare(c, row.Models);
        AddArea(c, 40, true);
        Dravik_GetCurrentCase()->Copy(c);
        const double area =
            Dravik_GetMilitaryOperatingAreas(*Dravik_GetCurrentCase()).Value()->CalculateArea();
        const double spacing = std::sqrt(area / RIV_DeckLimits::SmallestAreaInGridCells * row.CellShare);
        Dravik_GetGrid(c)->SetSpacing(KV_Point<double>(spacing, spacing));
        Dravik_GetGrid(c)->SetNumPoints(KV_Point<int32_t>(5, 5));
        const std::vector<std::string> errors = Errors(c);
        EXPECT_EQ(Holds(errors, "The military operations area MOA1 covers "), row.Refused)
            << ::testing::PrintToString(errors);
        EXPECT_EQ(Holds(errors, "Rivvel stops its run when the grid spacing is too large"), row.Refused);
    }
}
