// The training routes and operations areas of a route-model case: routes of 10, 100, 1,000 and
// 10,000 points, each with a turn radius, zigzagging over the plane, checked against 100 avoidance
// areas spread along them (the expansion, the centreline, both edges and the route's check), and
// the area of operations areas whose boundaries have 10,000 vertices.

#include "Dravik_Case.h"
#include "Dravik_CaseCoordinates.h"
#include "Dravik_Chunk_AvoidanceArea.h"
#include "Dravik_Chunk_MilitaryOperatingArea.h"
#include "Dravik_Chunk_MilitaryTrainingRoute.h"
#include "Dravik_Message.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <cmath>
#include <map>

namespace {
constexpr int NumAvoidanceAreas = 100;
constexpr double LegLength = 2000.0;
// Long routes run in rows of this many points, 4 km apart, so that they stay within a few hundred km.
constexpr int PointsPerRow = 100;
constexpr double RowSpacing = 4000.0;

KV_Point<double> RoutePoint(int i) {
    const int row = i / PointsPerRow, column = i % PointsPerRow;
    const double x = LegLength * (row % 2 ? PointsPerRow - 1 - column : column);
    return KV_Point<double>(x, RowSpacing * row + (i % 2 ? 700.0 : -700.0));
}

// The current case holds the areas and the routes: the route check looks in the current case.
struct RouteCase {
    Dravik_Case &Case = *Dravik_GetCurrentCase();
    std::map<int, Dravik_Chunk_MilitaryTrainingRoute *> Routes;
    int AreasFor = 0;

    Dravik_Chunk_MilitaryTrainingRoute *RouteOf(int points) {
        Dravik_Chunk_MilitaryTrainingRoute *&route = Routes[points];
        if (route)
            return route;
        const KVGIS_CoordinateSystemTransformation toStorage = Dravik_GetPlaneToStoreageTransformation(Case);
        KV_Array<Dravik_MilitaryTrainingRouteSegment> segments(points);
        for (int i = 0; i < points; ++i) {
            segments[i].SetLocation(toStorage.Transform(RoutePoint(i)));
            segments[i].SetTurnRadius(500.0);
        }
        route = Dravik_AddMilitaryTrainingRoute(Case);
        route->SetSegments(segments);
        return route;
    }

    // Spread over the box of the route of that many points, a tenth of them on its legs.
    void PlaceAvoidanceAreas(int points) {
        if (points == AreasFor)
            return;
        AreasFor = points;
        for (auto areas = Dravik_GetAvoidanceAreas(Case); areas.IsValid(); areas.Increment())
            Case.DeleteChunk(areas.Value()->GetInstanceId());
        const KVGIS_CoordinateSystemTransformation toStorage = Dravik_GetPlaneToStoreageTransformation(Case);
        const double width = LegLength * (std::min(points, PointsPerRow) - 1);
        const double height = RowSpacing * ((points - 1) / PointsPerRow) + 6000.0;
        for (int a = 0; a < NumAvoidanceAreas; ++a) {
            Dravik_Chunk_AvoidanceArea *area = Dravik_AddAvoidanceArea(Case);
            const KV_Point<double> centre(width * (a % 10 + 0.5) / 10, height * (a / 10 + 0.5) / 10 - 3000.0);
            area->SetLocation(toStorage.Transform(a % 10 == 0 ? RoutePoint(points / 2) : centre));
            area->SetRadius(1000.0);
        }
    }
};

RouteCase &Routes() {
    static RouteCase routes;
    return routes;
}

void BM_RouteExpansion(benchmark::State &state) {
    const Dravik_Chunk_MilitaryTrainingRoute *route = Routes().RouteOf(int(state.range(0)));
    for (auto _ : state)
        benchmark::DoNotOptimize(route->GetExpandedSegments());
}

void BM_RouteCenterline(benchmark::State &state) {
    const Dravik_Chunk_MilitaryTrainingRoute *route = Routes().RouteOf(int(state.range(0)));
    for (auto _ : state)
        benchmark::DoNotOptimize(route->GetCenterlineLineInPlaneCoords());
}

void BM_RouteEdges(benchmark::State &state) {
    const Dravik_Chunk_MilitaryTrainingRoute *route = Routes().RouteOf(int(state.range(0)));
    for (auto _ : state)
        benchmark::DoNotOptimize(
            route->GetEdgeLineInPlaneCoords(Dravik_Chunk_MilitaryTrainingRoute::Side_Both));
}

void BM_RouteCheckAgainstAvoidanceAreas(benchmark::State &state) {
    const Dravik_Chunk_MilitaryTrainingRoute *route = Routes().RouteOf(int(state.range(0)));
    Routes().PlaceAvoidanceAreas(int(state.range(0)));
    for (auto _ : state) {
        Dravik_MessageSetGenerator generator;
        route->CheckCase(generator);
        benchmark::DoNotOptimize(generator);
    }
}

void BM_OperatingAreaArea(benchmark::State &state) {
    Dravik_Case aCase;
    const KVGIS_CoordinateSystemTransformation toStorage = Dravik_GetPlaneToStoreageTransformation(aCase);
    const int n = int(state.range(0));
    KV_Array<KV_Point<double>> points(n);
    for (int i = 0; i < n; ++i) {
        const double angle = 2 * M_PI * i / n;
        const double radius = 20000.0 + 2000.0 * std::sin(7 * angle);
        points[i] = toStorage.Transform({radius * std::cos(angle), radius * std::sin(angle)});
    }
    Dravik_Chunk_MilitaryOperatingArea *area = Dravik_AddMilitaryOperatingArea(aCase);
    area->SetPoints(points);
    for (auto _ : state)
        benchmark::DoNotOptimize(area->CalculateArea());
}
} // namespace

BENCHMARK(BM_RouteExpansion)->Arg(10)->Arg(100)->Arg(1000)->Arg(10000)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_RouteCenterline)->Arg(10)->Arg(100)->Arg(1000)->Arg(10000)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_RouteEdges)->Arg(10)->Arg(100)->Arg(1000)->Arg(10000)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_RouteCheckAgainstAvoidanceAreas)
    ->Arg(10)
    ->Arg(100)
    ->Arg(1000)
    ->Arg(10000)
    ->Unit(benchmark::kMillisecond);
BENCHMARK(BM_OperatingAreaArea)->Arg(10000)->Unit(benchmark::kMillisecond);
