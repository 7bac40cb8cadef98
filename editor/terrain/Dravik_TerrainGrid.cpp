/*
 * Builds the regular grid of ground elevation or impedance for the current case and writes it to
 * the family's grid file. CreateGrid gets the file name, then BuildGrid lays out the nodes, asks
 * the sources for a value at each, fills the family's cache, saves the formatted file and gives
 * its name to the run chunk. The options checksum in the cache is cleared before a build and set
 * as its last step, so here it stands for a finished grid. When a build fails or is cancelled, the
 * grid file is deleted and the failure is noted in the cache.
 */
#include "Dravik_TerrainGrid.h"

#include "Dravik_Case.h"
#include "Dravik_CaseCoordinates.h"
#include "Dravik_Chunk_Elevation.h"
#include "Dravik_Chunk_Grid.h"
#include "Dravik_Chunk_Impedance.h"
#include "Dravik_Chunk_Run.h"
#include "Dravik_Chunk_Site.h"
#include "Dravik_SubsystemManager.h"

#include "GridFile_SectionWriter.h"
#include "KV_Exception.h"
#include "KV_FileUtils.h"
#include "KV_MD4.h"
#include "KV_ProgressReportService.h"
#include "KV_StringStream.h"
#include "KV_UnitFactors.h"

#include <SRGF_Tags.h>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <limits>
#include <new>

namespace {

// What tells the two grids apart.
struct FamilyTable {
    // Goes into the messages the user sees, as in "The case has no Elevation or site chunk."
    const char *ChunkName;
    const char *BuildingStep;
    const char *WritingStep;
    const char *CaseTitle;  // "CASE"
    const char *MetricName; // "MTRC"
    const char *ValueTag;
    // Values are written in feet for elevation, as built for impedance.
    double FileValueFactor;
};

const FamilyTable &Table(Dravik_TerrainFamily family) {
    static const FamilyTable elevation{
        "Elevation", "Building Elevation Grid", "Writing Elevation Grid", "Elevation Grid",
        "Zalt",      SRGF_Tags::ZALT,           KV_FeetPerMeter};
    static const FamilyTable impedance{"Impedance",
                                       "Building Ground Impedance Grid",
                                       "Writing Ground Impedance Grid",
                                       "Impedance Grid",
                                       "Flow",
                                       SRGF_Tags::FLOW,
                                       1.0};
    return family == Dravik_TerrainFamily::Elevation ? elevation : impedance;
}

// The grid options of the family's chunk; null when the case has no such chunk.
const Dravik_TerrainGridOptions *GridOptions(Dravik_Case &aCase, Dravik_TerrainFamily family) {
    if (family == Dravik_TerrainFamily::Elevation) {
        const Dravik_Chunk_Elevation *chunk = Dravik_GetElevation(aCase);
        return chunk ? &chunk->GetGridOptions() : nullptr;
    }
    const Dravik_Chunk_Impedance *chunk = Dravik_GetImpedance(aCase);
    return chunk ? &chunk->GetGridOptions() : nullptr;
}

const Dravik_Chunk *FamilyChunk(Dravik_Case &aCase, Dravik_TerrainFamily family) {
    if (family == Dravik_TerrainFamily::Elevation)
        return Dravik_GetElevation(aCase);
    return Dravik_GetImpedance(aCase);
}

// The grid's values at every node from a source list: the first covering source gives the value;
// for impedance only a value of 0 or more counts, and a node no source gives one gets the default.
template <Dravik_TerrainFamily F>
void EvaluateNodes(Dravik_Case &aCase, const std::vector<Dravik_TerrainDataSource<F>> &sources,
                   double defaultValue, KVCG_RegularGridScalarField &grid,
                   KV_ProgressReportService_Task &task) {
    // One source's area in plane coordinates; entry k of the coverage list belongs to sources[k].
    struct Coverage {
        KVCG_Polygon Polygon;
        KVCG_BBox Box;
    };
    // The sessions begun here stay open until the last loop of this function. If anything throws
    // in between, the caller's SessionGuard ends them for the whole list, also for sources whose
    // session had not begun, so EndQuerySession has to bear that.
    for (const auto &source : sources) {
        if (task.Update())
            throw KV_CancelCurrentOperationException();
        source.BeginQuerySession();
    }
    // Each source's area is taken into plane coordinates once per build; its box rejects most nodes.
    const KVGIS_CoordinateSystemTransformation toPlane = Dravik_GetStoreageToPlaneTransformation(aCase);
    std::vector<Coverage> coverage;
    for (const auto &source : sources) {
        if (task.Update())
            throw KV_CancelCurrentOperationException();
        KVCG_Polygon polygon = toPlane.Transform(source.GetBoundingPolygonInStoreageCoords());
        // The default box of an empty polygon is not consulted, since the node loop tests the
        // polygon for emptiness first.
        const KVCG_BBox box = polygon.IsEmpty() ? KVCG_BBox() : polygon.GetBoundingBox();
        coverage.push_back({std::move(polygon), box});
    }
    // The product fits an int32_t for a grid laid out by Dravik_ComputeTerrainGridLayout, which
    // refuses larger node totals.
    task.UpdateTotalNumSteps(grid.GetNI() * grid.GetNJ());
    for (int32_t i = 0; i < grid.GetNI(); ++i)
        for (int32_t j = 0; j < grid.GetNJ(); ++j) {
            if (task.IncrementNumStepsComplete())
                throw KV_CancelCurrentOperationException();
            const KV_Point<double> p = grid.IndicesToUser(i, j);
            double value = defaultValue;
            for (size_t k = 0; k < sources.size(); ++k) {
                if (coverage[k].Polygon.IsEmpty() || !coverage[k].Box.Contains(p) ||
                    !coverage[k].Polygon.Contains(p))
                    continue;
                const double v = sources[k].ComputeValue(p);
                // List order settles overlaps. If three impedance sources cover a node and the
                // first answers -1 and the second 200, the node gets 200 and the third is not
                // asked. An elevation source that covers the node ends the search whatever it
                // answers, since ground below zero is a valid height.
                if (F == Dravik_TerrainFamily::Elevation || v >= 0.0) { // NaN fails the test too
                    value = v;
                    break;
                }
            }
            grid.SetPoint(i, j, value);
        }
    task.UpdateTotalNumSteps(0);
    for (const auto &source : sources) {
        // The answer is ignored here: all node values are in place and the remaining sessions
        // still have to end.
        task.Update();
        source.EndQuerySession();
    }
}

// Ends every source's session when a build stops early, so that no source keeps its data open.
template <Dravik_TerrainFamily F> struct SessionGuard {
    // A reference, so the source list must outlive the guard.
    const std::vector<Dravik_TerrainDataSource<F>> &Sources;
    // Set by BuildGrid once EvaluateNodes has returned and so has ended the sessions itself. If
    // one of those endings throws, this stays false and the sources already ended are ended a
    // second time.
    bool Done = false;
    ~SessionGuard() {
        if (!Done)
            for (const auto &source : Sources)
                try {
                    // Each source has a try block of its own, so one that fails does not keep the
                    // others open. No exception may leave this destructor: it runs while another
                    // one is unwinding, and a second would terminate the program.
                    source.EndQuerySession();
                } catch (...) {
                }
    }
};

// The run chunk hands the models the bare file name; a change is announced as a data change.
void InsureCorrectGridNameInRunChunk(Dravik_Case &aCase, Dravik_TerrainFamily family,
                                     const KV_FileName &file) {
    Dravik_Chunk_Run *run = Dravik_GetRun(aCase);
    if (!run)
        return;
    const bool elevation = family == Dravik_TerrainFamily::Elevation;
    const KV_FileName bare(file.GetFileName());
    // An unchanged name returns before the notes below, so rebuilding into the same file is not
    // announced as a data change.
    if ((elevation ? run->GetElevation_File() : run->GetImpedance_File()).GetPathName() == bare.GetPathName())
        return;
    Dravik_NoteUserAction_Before(Dravik_UserAction_ChangeData);
    if (elevation)
        run->SetElevation_File(bare);
    else
        run->SetImpedance_File(bare);
    Dravik_NoteUserAction_After(Dravik_UserAction_ChangeData);
}

KV_FileName GridFileName(Dravik_TerrainFamily family) {
    Dravik_TerrainGridHooks &hooks = Dravik_GetTerrainGridHooks();
    // An unset hook and a hook that answers with a null name end in the same exception.
    const KV_FileName file = hooks.GetGridFileName ? hooks.GetGridFileName(family) : KV_FileName();
    if (file.IsNull())
        throw KV_Exception("Cannot create the grid",
                           KV_String("The ") + Table(family).ChunkName +
                               " grid file has no place: the case must be saved to a file first.");
    return file;
}

// Expects the family's options checksum to be cleared already. The cached field is replaced before
// any source is asked, so a build that stops later leaves a partly filled field in the cache, and
// only the cleared checksum tells that it is unfinished.
void BuildGrid(Dravik_Case &aCase, Dravik_TerrainFamily family, const KV_FileName &file,
               KV_ProgressReportService_Task &task) {
    Dravik_TerrainGridCache &cache = Dravik_GetTerrainGridCache(family);
    const Dravik_TerrainGridOptions *options = GridOptions(aCase, family);
    const Dravik_Chunk_Site *site = Dravik_GetSite(aCase);
    if (!options || !site)
        throw KV_Exception("Cannot create the grid",
                           KV_String("The case has no ") + Table(family).ChunkName + " or site chunk.");
    const Dravik_BBox area = Dravik_TerrainGrid_ComputeGridBBoxInPlaneCoords(aCase, family);
    const Dravik_TerrainGridLayout layout = Dravik_TerrainGrid_ComputeGridLayout(aCase, family);
    try {
        // The new field is complete before the old one is released, so both are in memory for a
        // moment. When the allocation fails, the old field stays in the cache.
        cache.ScalarField = std::make_unique<KVCG_RegularGridScalarField>(
            layout.NI, layout.NJ, layout.DI, layout.DJ, KV_Point<double>(area.x, area.y), 0.0);
    } catch (const std::bad_alloc &) {
        throw KV_Exception("Cannot create the grid", KV_String("The ") + Table(family).ChunkName +
                                                         " grid is too large for the memory: choose a larger "
                                                         "grid spacing.");
    }
    if (family == Dravik_TerrainFamily::Elevation) {
        const auto &sources = Dravik_GetElevation(aCase)->GetElevationDataSourceList().GetSources();
        SessionGuard<Dravik_TerrainFamily::Elevation> guard{sources};
        // A node outside every source's area gets the elevation of the site's reference point.
        EvaluateNodes(aCase, sources, site->GetReferencePointElevation(), *cache.ScalarField, task);
        guard.Done = true;
    } else {
        const Dravik_Chunk_Impedance *chunk = Dravik_GetImpedance(aCase);
        const auto &sources = chunk->GetImpedanceDataSourceList().GetSources();
        SessionGuard<Dravik_TerrainFamily::Impedance> guard{sources};
        EvaluateNodes(aCase, sources, chunk->GetDefaultImpedance().GetMagnitude(), *cache.ScalarField, task);
        guard.Done = true;
    }
    cache.MinValue = cache.ScalarField->GetMinimumFieldValue();
    cache.MaxValue = cache.ScalarField->GetMaximumFieldValue();
    // The contour lines and the partition key belong to the former field, so they are emptied with
    // it.
    cache.ContourLines.clear();
    cache.PartitionKey = KV_UID();

    // This checksum goes into the file, so it is taken before the run chunk is changed.
    const KV_UID checksum = Dravik_TerrainGrid_GetOptionsChecksum(aCase, family);
    {
        KV_ProgressReportService_Task writing(Table(family).WritingStep);
        const std::string bytes = Dravik_TerrainGrid_FormatFile(aCase, family, *cache.ScalarField, checksum);
        // The last point at which this function takes a cancel; after it the file is replaced.
        if (writing.Update())
            throw KV_CancelCurrentOperationException();
        // Written beside the old file and renamed over it once complete and flushed.
        KV_SaveStringAsFile(KV_String(bytes.data(), static_cast<int32_t>(bytes.size())), file.GetPathName());
    }
    InsureCorrectGridNameInRunChunk(aCase, family, file);
    // Computed anew after the run chunk may have changed. It stays the last step, because it marks
    // the cache as holding the grid for these options, which holds only once the file is saved.
    cache.OptionsChecksum = Dravik_TerrainGrid_GetOptionsChecksum(aCase, family);
}

} // namespace

Dravik_TerrainGridHooks &Dravik_GetTerrainGridHooks() {
    // Built on the first call, so start-up code can fill the hooks whatever the order in which it
    // runs.
    static Dravik_TerrainGridHooks hooks;
    return hooks;
}

Dravik_TerrainGridCache &Dravik_GetTerrainGridCache(Dravik_TerrainFamily family) {
    // There is one cache per family for the whole program, not one per case, so only the stored
    // checksums can tell whether a cached grid belongs to the current case.
    static Dravik_TerrainGridCache elevation, impedance;
    return family == Dravik_TerrainFamily::Elevation ? elevation : impedance;
}

Dravik_TerrainGridLayout Dravik_ComputeTerrainGridLayout(const Dravik_BBox &area, double spacing,
                                                         const char *chunkName) {
    auto refuse = [chunkName](const char *what) {
        throw KV_Exception("Cannot create the grid", KV_String("The ") + chunkName + " chunk's " + what);
    };
    // Written as "not greater than zero" so that NaN is refused too; infinity passes that test and
    // needs the second one.
    if (!(spacing > 0.0) || !std::isfinite(spacing))
        refuse("grid spacing must be greater than zero.");
    if (!(area.width > 0.0) || !(area.height > 0.0) || !std::isfinite(area.width) ||
        !std::isfinite(area.height))
        refuse("grid area must have a width and a height greater than zero.");
    // Counted in doubles and checked before they are made integers.
    const double ni = std::max(3.0, std::ceil(area.width / spacing - 0.5) + 1.0);
    const double nj = std::max(3.0, std::ceil(area.height / spacing - 0.5) + 1.0);
    const double maxCount = std::numeric_limits<int32_t>::max();
    // Each count may fit while the product does not: 50,000 by 50,000 nodes make 2.5 billion,
    // above the limit of 2,147,483,647. In doubles the product cannot wrap round before it is
    // compared.
    if (ni > maxCount || nj > maxCount || ni * nj > maxCount)
        refuse("grid spacing is too small for its grid area: the grid would have too many nodes.");
    Dravik_TerrainGridLayout layout;
    layout.NI = static_cast<int32_t>(ni);
    layout.NJ = static_cast<int32_t>(nj);
    // The grid fills its area exactly and the spacing gives way. A width of 1000 at spacing 300
    // gives ceil(3.33 - 0.5) + 1 = 4 nodes, 333.3 apart. An exact half rounds down: 750 / 300 =
    // 2.5 gives 3 nodes, 375 apart. A width of 100 would give 1 node and is raised to 3, 50 apart.
    // With at least 3 nodes the divisor is never zero.
    layout.DI = area.width / (layout.NI - 1);
    layout.DJ = area.height / (layout.NJ - 1);
    return layout;
}

Dravik_BBox Dravik_TerrainGrid_ComputeGridBBoxInPlaneCoords(Dravik_Case &aCase, Dravik_TerrainFamily family) {
    const Dravik_TerrainGridOptions *options = GridOptions(aCase, family);
    return options ? options->ComputeGridArea(aCase) : Dravik_BBox();
}

Dravik_TerrainGridLayout Dravik_TerrainGrid_ComputeGridLayout(Dravik_Case &aCase,
                                                              Dravik_TerrainFamily family) {
    const Dravik_TerrainGridOptions *options = GridOptions(aCase, family);
    if (!options)
        throw KV_Exception("Cannot create the grid",
                           KV_String("The case has no ") + Table(family).ChunkName + " chunk.");
    return Dravik_ComputeTerrainGridLayout(Dravik_TerrainGrid_ComputeGridBBoxInPlaneCoords(aCase, family),
                                           options->GridSpacing_Manual, Table(family).ChunkName);
}

// Takes in the case data the build depends on. Any further input to the node values, the layout or
// the file header must be hashed here as well, or a grid built before that input changed would
// still seem current.
KV_UID Dravik_TerrainGrid_GetOptionsChecksum(Dravik_Case &aCase, Dravik_TerrainFamily family) {
    KV_Hasher h;
    const Dravik_Chunk *chunk = FamilyChunk(aCase, family);
    // A chunk the case does not have is hashed as a default checksum, so the function also works
    // on an incomplete case.
    const KV_UID chunkChecksum = chunk ? chunk->GetFullChecksum() : KV_UID();
    h.Update(&chunkChecksum, sizeof chunkChecksum);
    const Dravik_Chunk_Site *site = Dravik_GetSite(aCase);
    // Only the elevation grid uses this height, as the value of nodes without a source, so it is
    // left out for impedance.
    if (family == Dravik_TerrainFamily::Elevation)
        h << (site ? site->GetReferencePointElevation() : 0.0);
    // Both families need the location, because the file header is tied to the node nearest
    // south-west of it.
    const KV_Point<double> location = site ? site->GetReferencePointLocation() : KV_Point<double>();
    h << location.x << location.y;
    const Dravik_TerrainGridOptions *options = GridOptions(aCase, family);
    // The noise grid counts only while the area is taken from it; otherwise each change to it
    // would needlessly outdate the terrain grid.
    if (options && options->GridAreaMethod == Dravik_TerrainGridOptions::GridAreaMethod_SameAsNoiseGrid) {
        const Dravik_Chunk_Grid *grid = Dravik_GetGrid(aCase);
        const KV_UID gridChecksum = grid ? grid->GetFullChecksum() : KV_UID();
        h.Update(&gridChecksum, sizeof gridChecksum);
    }
    return h.GetHash();
}

KV_UID Dravik_TerrainGrid_GetFileChecksum(Dravik_Case &aCase, Dravik_TerrainFamily family) {
    KV_Hasher h;
    // The options alone do not name a file. With the path added, a failure noted for one file does
    // not count against the same options saved elsewhere.
    const KV_UID options = Dravik_TerrainGrid_GetOptionsChecksum(aCase, family);
    h.Update(&options, sizeof options);
    Dravik_TerrainGridHooks &hooks = Dravik_GetTerrainGridHooks();
    if (hooks.GetGridFileName) {
        // A case not yet saved has no grid file name, and an empty path has no absolute form.
        const std::string name = hooks.GetGridFileName(family).GetPathName().GetCharPtr();
        // The path is made absolute and upper case so that different spellings of one file hash
        // alike. A relative name is resolved against the current directory of the process, so the
        // result depends on that too.
        if (!name.empty())
            h << KV_ToUpper(std::filesystem::absolute(name).string().c_str());
    }
    return h.GetHash();
}

void Dravik_TerrainGrid_CreateGrid(Dravik_TerrainFamily family) {
    KV_ProgressReportService_Task task(Table(family).BuildingStep);
    Dravik_TerrainGridCache &cache = Dravik_GetTerrainGridCache(family);
    // Cleared before anything can throw, so the former grid no longer counts as current even when
    // no file name can be found.
    cache.OptionsChecksum = KV_UID();
    // A current case is required; the pointer is not tested.
    Dravik_Case &aCase = *Dravik_GetCurrentCase();
    // Stands outside the try block: without a file name there is nothing to delete and no failure
    // to note.
    const KV_FileName file = GridFileName(family);
    try {
        BuildGrid(aCase, family, file, task);
    } catch (...) {
        // A cancel comes this way too, so it also removes the grid file left by an earlier
        // successful build.
        KV_FileUtils::SafeDelete(file);
        // The checksum is computed now, not before the build, so it describes the case as the
        // failed build left it.
        cache.FailedFileLoadChecksums.insert(Dravik_TerrainGrid_GetFileChecksum(aCase, family));
        cache.OptionsChecksum = KV_UID();
        throw;
    }
}

// Returns the whole file as bytes and saves nothing. The caller passes the checksum, so the text
// in the file is the value it took before the run chunk changed.
std::string Dravik_TerrainGrid_FormatFile(Dravik_Case &aCase, Dravik_TerrainFamily family,
                                          const KVCG_RegularGridScalarField &grid,
                                          const KV_UID &optionsChecksum) {
    const FamilyTable &table = Table(family);
    const int32_t ni = grid.GetNI();
    const int32_t nj = grid.GetNJ();
    // The reference node: the node at or just west and south of the site's reference point, held
    // inside the grid, with its own position in the OPS-file X-Y system and in longitude and
    // latitude, so that every reader places each node where it was built.
    const Dravik_Chunk_Site *site = Dravik_GetSite(aCase);
    const KV_Point<double> reference = site ? site->GetReferencePointLocation() : KV_Point<double>();
    const KV_Point<double> planeReference =
        Dravik_GetStoreageToPlaneTransformation(aCase).Transform(reference);
    const KV_Point<double> fractional = grid.UserToIndices(planeReference);
    auto node = [](double f, int32_t n) {
        // File indices count from 1. A fractional index of 4.7 gives 5, the zero-based node 4. In
        // a grid of 10 nodes, 12.3 gives 13 and is held to 10, and -3.2 gives -2 and is held to 1.
        // An index that is not finite becomes 1 before the cast, since converting it to an integer
        // would be undefined.
        const double index = std::trunc(f) + 1.0;
        return static_cast<int32_t>(
            std::clamp(std::isfinite(index) ? index : 1.0, 1.0, static_cast<double>(n)));
    };
    const int32_t ir = node(fractional.x, ni);
    const int32_t jr = node(fractional.y, nj);
    // The grid counts from 0, hence the two subtractions. Using the site's own point here would
    // shift every node by its distance from the chosen one.
    const KV_Point<double> nodeStorage =
        Dravik_GetPlaneToStoreageTransformation(aCase).Transform(grid.IndicesToUser(ir - 1, jr - 1));
    const KV_Point<double> nodeOps =
        Dravik_GetStoreageToOPSFileXYTransformation(aCase).Transform(nodeStorage);

    gridfile::SectionWriter w;
    w.title(1, 0);
    w.open(SRGF_Tags::CKSM);
    w.text(optionsChecksum.GetTextRepresentation().GetCharPtr());
    w.close();
    // The spacings are held in metres and the header wants feet, so 100 m goes out as about
    // 328.08. The reference node's indices come before the node counts; all four are integers, so
    // the compiler would not notice a swap.
    gridfile::WriteFeetLatticeHeader(
        w, {table.CaseTitle, grid.GetDI() * KV_FeetPerMeter, grid.GetDJ() * KV_FeetPerMeter, ir, jr, ni, nj,
            table.MetricName, nodeOps.x, nodeOps.y,
            gridfile::FeetLatticeHeader::LongitudeLatitude{nodeStorage.x, nodeStorage.y}});
    // Each south-to-north column in turn, from west to east.
    w.open(table.ValueTag);
    // The inner index runs northwards, so a grid of 2 by 3 is written as (0,0), (0,1), (0,2),
    // (1,0), (1,1), (1,2). Swapping the loops would transpose the ground for a reader. An
    // elevation of 100 m is written as about 328.08, an impedance of 100 as 100.
    for (int32_t i = 0; i < ni; ++i)
        for (int32_t j = 0; j < nj; ++j)
            w.real(grid.GetPoint(i, j) * table.FileValueFactor);
    w.close();
    w.empty(SRGF_Tags::ENDF);
    return w.bytes();
}
