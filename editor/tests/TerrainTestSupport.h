#pragma once
// Helpers of the terrain tests: a current case with a site, manual grid areas and grid files in a
// folder of their own, and sources whose values are known everywhere.

#include "Dravik_Case.h"
#include "Dravik_ElevationDataSource_Manual.h"
#include "Dravik_ImpedanceDataSource_Manual.h"
#include "Dravik_TerrainGrid.h"

#include <filesystem>
#include <functional>
#include <string>
#include <vector>

// Makes a fresh current case whose grid files lie in a new folder. Puts the previous hooks back
// when it ends.
class TerrainCaseScope {
public:
    TerrainCaseScope();
    ~TerrainCaseScope();
    Dravik_Case &Case() { return *Dravik_GetCurrentCase(); }
    std::filesystem::path GridFile(Dravik_TerrainFamily family) const;

private:
    std::filesystem::path Folder;
    Dravik_TerrainGridHooks PreviousHooks;
};

// The bytes of a FEET grid file written again as the same ground in METR: the unit section renamed,
// the spacing, the reference and the heights taken into metres.
std::string GridFileBytesInMetres(std::string bytes);

// Shows the current case's short distances in the units of that name ("m", "ft").
void UseShortDistanceUnits(const char *name);

// Plane coordinates (metres from the reference point) in storage coordinates of the current case.
KV_Point<double> ToStorage(const KV_Point<double> &plane);

Dravik_ElevationDataSource
ManualElevation(const std::vector<std::pair<KV_Point<double>, float>> &planePoints);
// Rings in plane coordinates; each ring's first point starts it.
Dravik_ImpedanceDataSource ManualImpedance(const std::vector<std::vector<KV_Point<double>>> &rings,
                                           double magnitude);

// The gunnery example's 4 km range: both terrain grids of a fresh case built by the editor's
// builders over manual areas 4,000 m square centred at (2,000 m, 2,000 m) from the reference point,
// nodes 200 m apart, from these sources, and copied to the two files (replacing what was there).
void WriteGunneryRangeTerrain(const std::vector<Dravik_ElevationDataSource> &ground,
                              const std::vector<Dravik_ImpedanceDataSource> &impedance,
                              const std::filesystem::path &elevationFile,
                              const std::filesystem::path &impedanceFile);
// Level ground at the height (m) over the whole range, and soft ground of flow resistivity 10 from
// the northing (m) to the range's north edge.
Dravik_ElevationDataSource GunneryRangeLevelGround(float height);
Dravik_ImpedanceDataSource GunneryRangeSoftGroundFrom(double northing);

// A source that covers everything and answers what the function gives, counting its queries.
template <Dravik_TerrainFamily F> class ScriptedSourceImp : public Dravik_TerrainDataSourceImp<F> {
public:
    explicit ScriptedSourceImp(std::function<double(const KV_Point<double> &)> value, int *queries = nullptr)
        : Dravik_TerrainDataSourceImp<F>(0), Value(std::move(value)), Queries(queries) {}
    Dravik_TerrainDataSourceImp<F> *Clone() const override { return new ScriptedSourceImp(Value, Queries); }
    KVCG_Polygon GetBoundingPolygonInStoreageCoords() const override;
    double ComputeValue(const KV_Point<double> &p) const override {
        if (Queries)
            ++*Queries;
        return Value(p);
    }

private:
    std::function<double(const KV_Point<double> &)> Value;
    int *Queries;
};
