#include "Dravik_Case.h"
#include "Dravik_CaseCoordinates.h"
#include "Dravik_Chunk_Impedance.h"
#include "Dravik_Chunk_Site.h"
#include "Dravik_TerrainGrid.h"

#include "KVCG_ScalarFieldUtil.h"
#include "KV_Assert.h"
#include "KV_FileUtils.h"
#include "KV_MD4.h"
#include "KV_ProgressReportService.h"
#include "KV_SeekableStreamSource.h"
#include "KV_UnitFactors.h"
#include "SRBGF_SectionTreeUtil.h"
#include "SRBGF_Section_Attributes.h"
#include "SRBGF_Section_GRID.h"
#include "SRBGF_StreamReader_SRBGF1p1Format.h"

#include <algorithm>
#include <cmath>

namespace {
constexpr const char *SourceFile = "editor/terrain/Dravik_TerrainGridQueries";

// The first string attribute named "Checksum", in the tree's order.
struct ChecksumFinder : SRBGF_ReadOnlySectionVisitor {
    bool Found = false;
    KV_String Text;
    void VisitSection_ATRS(const SRBGF_Section_ATRS &a) override {
        if (!Found && a.Name == "Checksum") {
            Found = true;
            Text = a.Value;
        }
    }
};

void ResetDerivedCaches(Dravik_TerrainGridCache &cache) {
    cache.ContourLines.clear();
    cache.PartitionKey = KV_UID();
}

void RequireAvailable(Dravik_TerrainFamily family) {
    if (!Dravik_TerrainGrid_IsGridAvailable(family))
        KV_ProcessBadAssert(family == Dravik_TerrainFamily::Elevation
                                ? "Dravik_ElevationGrid_IsGridAvailable()"
                                : "Dravik_ImpedanceGrid_IsGridAvailable()",
                            SourceFile, __LINE__);
}

double DefaultValue(Dravik_Case &aCase, Dravik_TerrainFamily family) {
    if (family == Dravik_TerrainFamily::Elevation) {
        const Dravik_Chunk_Site *site = Dravik_GetSite(aCase);
        return site ? site->GetReferencePointElevation() : 0.0;
    }
    const Dravik_Chunk_Impedance *impedance = Dravik_GetImpedance(aCase);
    return impedance ? impedance->GetDefaultImpedance().GetMagnitude()
                     : Dravik_ImpedanceValue_GetDefaultGroundCover().GetMagnitude();
}

// Whether a grid's nodes stand where the case's present options put them: the node counts, the
// spacings and the south-west node of the layout the grid area and spacing give (the file holds
// them in single-precision feet); a layout the options refuse throws. A file that claims the
// present options but whose nodes stand elsewhere was changed after it was built, and is not the
// case's grid.
bool NodesStandAsTheOptionsPutThem(Dravik_Case &aCase, Dravik_TerrainFamily family, int32_t ni, int32_t nj,
                                   double di, double dj, const KV_Point<double> &origin) {
    const Dravik_BBox area = Dravik_TerrainGrid_ComputeGridBBoxInPlaneCoords(aCase, family);
    const Dravik_TerrainGridLayout layout = Dravik_TerrainGrid_ComputeGridLayout(aCase, family);
    const auto near = [](double a, double b, double scale) { return std::abs(a - b) <= 1e-5 * scale + 1e-3; };
    const double extent = std::max({std::abs(area.x), std::abs(area.y), area.width, area.height});
    return ni == layout.NI && nj == layout.NJ && near(di, layout.DI, layout.DI) &&
           near(dj, layout.DJ, layout.DJ) && near(origin.x, area.x, extent) && near(origin.y, area.y, extent);
}

// Reads the tree; throws on anything that does not give a grid with a checksum.
void LoadFromFile(Dravik_TerrainFamily family, const KV_FileName &file, Dravik_TerrainGridCache &cache) {
    KV_SeekableStreamSource stream = KV_CreateFileStreamSource(file.GetPathName(), 0);
    if (!SRBGF_IsStreamInSRBGF1p1Format(stream))
        return;
    stream.SetPosition(0, KV_SeekableStreamSource::PositionReferencePoint_Start);
    SRBGF_SectionTree tree;
    // Heights in the file's unit, taken into feet with the other lengths.
    SRBGF_ReadFromSRBGF1p1FormatStream_LoadOptions options;
    options.GridValuesAreLengths = family == Dravik_TerrainFamily::Elevation;
    SRBGF_ReadFromSRBGF1p1FormatStream(stream, tree, options);
    ChecksumFinder finder;
    tree.TourTopLevelSections(finder);
    if (!finder.Found || finder.Text.IsEmpty())
        return;
    const KV_UID none;
    const KV_UID checksum = KV_UID::ParseTextRepresentation(finder.Text, &none);
    if (checksum.IsNull())
        return;
    const SRBGF_Section_GRID *grid = SRBGF_SectionTreeUtil_FindSection_GRID(tree);
    if (!grid || grid->NI < 1 || grid->NJ < 1)
        return;
    // The grid's place in the tree's plane coordinates (feet for these files), its spacing in the unit
    // its section records, its heights in feet (as the reader was asked); all back to metres.
    const double spacingToMetres = grid->Unit == SRBGF_Section_GRID::Unit_Meters ? 1.0 : KV_MetersPerFoot;
    const double valueFactor = family == Dravik_TerrainFamily::Elevation ? KV_MetersPerFoot : 1.0;
    const KV_Point<double> origin(grid->Origin.x * KV_MetersPerFoot, grid->Origin.y * KV_MetersPerFoot);
    const double di = grid->DI * spacingToMetres, dj = grid->DJ * spacingToMetres;
    if (Dravik_Case *aCase = Dravik_GetCurrentCase();
        aCase && checksum == Dravik_TerrainGrid_GetOptionsChecksum(*aCase, family) &&
        !NodesStandAsTheOptionsPutThem(*aCase, family, grid->NI, grid->NJ, di, dj, origin))
        return;
    cache.OptionsChecksum = checksum;
    auto field = std::make_unique<KVCG_RegularGridScalarField>(grid->NI, grid->NJ, di, dj, origin, 0.0);
    for (int32_t i = 0; i < grid->NI; ++i)
        for (int32_t j = 0; j < grid->NJ; ++j)
            field->SetPoint(i, j, grid->Values(i, j) * valueFactor);
    cache.ScalarField = std::move(field);
    cache.MinValue = cache.ScalarField->GetMinimumFieldValue();
    cache.MaxValue = cache.ScalarField->GetMaximumFieldValue();
    ResetDerivedCaches(cache);
}
} // namespace

void Dravik_TerrainGrid_LoadGrid(Dravik_TerrainFamily family) {
    Dravik_TerrainGridCache &cache = Dravik_GetTerrainGridCache(family);
    cache.OptionsChecksum = KV_UID();
    const Dravik_TerrainGridHooks &hooks = Dravik_GetTerrainGridHooks();
    if (!hooks.GetGridFileName)
        return;
    try {
        const KV_FileName file = hooks.GetGridFileName(family);
        if (!KV_FileUtils::FileExists(file))
            return;
        LoadFromFile(family, file, cache);
    } catch (...) {
        // A foreign or damaged file is simply not a current grid.
        cache.OptionsChecksum = KV_UID();
    }
}

bool Dravik_TerrainGrid_IsGridAvailable(Dravik_TerrainFamily family) {
    Dravik_Case *aCase = Dravik_GetCurrentCase();
    if (!aCase)
        return false;
    Dravik_TerrainGridCache &cache = Dravik_GetTerrainGridCache(family);
    if (!cache.OptionsChecksum.IsNull() &&
        Dravik_TerrainGrid_GetOptionsChecksum(*aCase, family) == cache.OptionsChecksum)
        return true;
    const KV_UID fileChecksum = Dravik_TerrainGrid_GetFileChecksum(*aCase, family);
    if (cache.FailedFileLoadChecksums.count(fileChecksum))
        return false;
    Dravik_TerrainGrid_LoadGrid(family);
    if (!cache.OptionsChecksum.IsNull() &&
        Dravik_TerrainGrid_GetOptionsChecksum(*aCase, family) == cache.OptionsChecksum)
        return true;
    cache.FailedFileLoadChecksums.insert(fileChecksum);
    return false;
}

double Dravik_TerrainGrid_GetValueAtPoint(Dravik_TerrainFamily family, const KV_Point<double> &storagePoint) {
    Dravik_Case *aCase = Dravik_GetCurrentCase();
    if (!aCase)
        return 0.0;
    if (Dravik_TerrainGrid_IsGridAvailable(family)) {
        const KVCG_RegularGridScalarField &grid = *Dravik_GetTerrainGridCache(family).ScalarField;
        const KV_Point<double> p = Dravik_GetStoreageToPlaneTransformation(*aCase).Transform(storagePoint);
        if (grid.FieldDefinedAt(p))
            return family == Dravik_TerrainFamily::Elevation ? grid.ComputeFieldValue(p)
                                                             : grid.ComputeClosestPoint(p).Z;
    }
    return DefaultValue(*aCase, family);
}

KVCG_Line Dravik_ElevationGrid_GetContourLine(double level) {
    return Dravik_ElevationGrid_GetContourLines({level}).front();
}

std::vector<KVCG_Line> Dravik_ElevationGrid_GetContourLines(const std::vector<double> &levels) {
    RequireAvailable(Dravik_TerrainFamily::Elevation);
    Dravik_TerrainGridCache &cache = Dravik_GetTerrainGridCache(Dravik_TerrainFamily::Elevation);
    // The levels not cached yet, each once, go to the grid together: it finds them in one pass.
    std::vector<double> missing;
    for (const double level : levels)
        if (!cache.ContourLines.count(level) &&
            std::find(missing.begin(), missing.end(), level) == missing.end())
            missing.push_back(level);
    if (!missing.empty()) {
        const std::vector<KVCG_Polygon> contours = cache.ScalarField->ComputeContours(missing);
        // A cancelled operation gets empty contours, which are not the grid's: none is kept.
        if (KV_CurrentOperationCanceled())
            return std::vector<KVCG_Line>(levels.size());
        for (size_t k = 0; k < missing.size(); ++k) {
            ++cache.NumComputations;
            cache.ContourLines.emplace(missing[k], KVCG_RemoveSegmentsWithMatchingInfo(contours[k], nullptr));
        }
    }
    std::vector<KVCG_Line> lines;
    lines.reserve(levels.size());
    for (const double level : levels)
        lines.push_back(cache.ContourLines.at(level));
    return lines;
}

const KV_Array<KVCG_Polygon> &Dravik_ImpedanceGrid_GetPartitionPolyTable(const KV_Array<double> &levels) {
    RequireAvailable(Dravik_TerrainFamily::Impedance);
    Dravik_TerrainGridCache &cache = Dravik_GetTerrainGridCache(Dravik_TerrainFamily::Impedance);
    KV_Hasher h;
    h << levels.GetLength();
    for (int32_t k = 0; k < levels.GetLength(); ++k)
        h << levels[k];
    const KV_UID key = h.GetHash();
    if (key != cache.PartitionKey) {
        ++cache.NumComputations;
        cache.PartitionKey = key;
        KVCG_DiscretePointScalarField_Util_Partition(*cache.ScalarField, levels, cache.PartitionPolyTable);
    }
    return cache.PartitionPolyTable;
}
