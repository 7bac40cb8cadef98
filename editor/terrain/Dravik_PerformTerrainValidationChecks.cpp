#include "Dravik_PerformTerrainValidationChecks.h"

#include "Dravik_Aircraft.h"
#include "Dravik_Case.h"
#include "Dravik_Chunk_Elevation.h"
#include "Dravik_Chunk_FlightProfile.h"
#include "Dravik_Chunk_FlightTrack.h"
#include "Dravik_Chunk_Grid.h"
#include "Dravik_Chunk_Impedance.h"
#include "Dravik_Chunk_Run.h"
#include "Dravik_Chunk_Site.h"
#include "Dravik_ElevationDataSource_File.h"
#include "Dravik_ElevationGrid.h"
#include "Dravik_ImpedanceGrid.h"
#include "Dravik_Message.h"

#include "KVCG_TurtleCursor.h"
#include "KV_Exception.h"
#include "KV_FileUtils.h"
#include "KV_SeekableStreamSource.h"
#include "SRBGF_StreamReader_SRBGF1p1Format.h"
#include "SRBGF_StreamReader_SRGFFormat.h"

#include <cmath>

namespace {

// Curved path segments are sampled at least once per this many degrees of turn.
constexpr double DegreesPerSample = 5.0;

bool Equal(const Dravik_BBox &a, const Dravik_BBox &b) {
    return a.x == b.x && a.y == b.y && a.width == b.width && a.height == b.height;
}

// Edges included.
bool Encloses(const Dravik_BBox &outer, const Dravik_BBox &inner) {
    return outer.x <= inner.x && outer.y <= inner.y && inner.x + inner.width <= outer.x + outer.width &&
           inner.y + inner.height <= outer.y + outer.height;
}

// A profile that cannot be placed on the map is not examined.
bool ProfileLeavesArea(Dravik_Case &aCase, const Dravik_Chunk_FlightProfile &profile,
                       const Dravik_BBox &area) {
    if (!Dravik_IsOrvatAircraft_Flyover(Dravik_Aircraft_ResolveSubstitutions(profile.GetAircraft())))
        return false;
    const Dravik_Chunk_FlightTrack *track = Dravik_GetFlightTrack(profile.GetFlightTrack(), aCase);
    if (!track || !track->IsRunwayOrPadSet())
        return false;
    const Dravik_PathProperties path = track->GetDisplacedPathProperties(
        profile.GetDisplacementToUse_Takeoff(), profile.GetDisplacementToUse_Landing());
    const auto &segments = profile.GetSegments();
    if (path.IsEmpty() || segments.GetNumElements() == 0)
        return false;
    const double end = segments[segments.GetNumElements() - 1].GetDistance();
    auto outside = [&](double distance) {
        return !area.Contains(path.GetCursorFromPathDistance(distance).GetLocation());
    };
    if (outside(0.0) || outside(end))
        return true;
    for (int32_t s = 0; s < path.GetNumSegments(); ++s) {
        const Dravik_PathSegmentProperties &segment = path.GetSegmentProperties(s);
        if (segment.Segment.IsStraight())
            continue;
        for (double distance : Dravik_TerrainCheck_TurnSampleDistances(
                 segment.StartPathDistance, segment.Length, segment.Segment.GetAngleToRight(), end))
            if (outside(distance))
                return true;
    }
    return false;
}

} // namespace

std::vector<double> Dravik_TerrainCheck_TurnSampleDistances(double startDistance, double length,
                                                            double angleDegrees, double profileEnd) {
    // Past one whole circle a turn only goes over the places of the first again: it is sampled as
    // one circle and its rest, over the length they take, which keeps the count within 146.
    const double turn = std::fabs(angleDegrees), sampled = std::fabs(KVCG_GetDrawnSweep(angleDegrees));
    const double reach = sampled == turn ? length : length * (sampled / turn);
    const int32_t n = static_cast<int32_t>(std::ceil(sampled / DegreesPerSample)) + 2;
    std::vector<double> distances;
    for (int32_t k = 0; k < n; ++k) {
        const double distance = startDistance + k * reach / (n - 1);
        if (distance < profileEnd)
            distances.push_back(distance);
    }
    return distances;
}

namespace {
// Whether the file begins as a grid file of the suite (the tagged form of version 1 that the
// terrain grids are written in, or the binary form of version 2), as the models' grid readers ask
// before they read it; never throws.
bool BeginsAsAGridFile(const KV_FileName &file) {
    try {
        KV_SeekableStreamSource stream = KV_CreateFileStreamSource(file, 0);
        if (SRBGF_IsStreamInSRBGF1p1Format(stream))
            return true;
        stream.SetPosition(0, KV_SeekableStreamSource::PositionReferencePoint_Start);
        return SRBGF_IsStreamInSRBGFFormat(stream);
    } catch (const KV_Exception &) {
        return false;
    }
}

// The models whose run reads the elevation and impedance files when the run uses them.
Dravik_NoiseModelIdSet TerrainReaders() {
    Dravik_NoiseModelIdSet readers;
    for (const Dravik_NoiseModelIdType model : {Dravik_NoiseModelId_Tessam, Dravik_NoiseModelId_Kaldo,
                                                Dravik_NoiseModelId_Orvat, Dravik_NoiseModelId_Brisan})
        readers.Add(model);
    return readers;
}

// The grid files the models read from beside the case. One missing is an error when the run starts
// a model that reads it (the airfield models and the gunnery model: their step would stop on it,
// after the steps before had run), else a warning, since a run of only some steps may read none of
// them. A file there that is no grid file at all (a file of another kind under the grid's name) is
// an error: the models would stop on it, naming only the temporary copy they read. Nothing is said
// without a case file, whose folder they are read from.
void CheckRunGridFilesExist(Dravik_Case &aCase, const Dravik_Chunk_Run &run,
                            Dravik_MessageSetGenerator &generator) {
    const KV_String folder = Dravik_TerrainFile_CaseFolder();
    if (folder.IsEmpty())
        return;
    struct GridFile {
        KV_FileName Named;
        const char *What, *Button, *Page;
    };
    const GridFile files[] = {
        {run.GetElevation_File(), "elevation", "Create Elevation Grid", "Elevation"},
        {run.GetImpedance_File(), "ground impedance", "Create Ground Impedance Grid", "Ground Impedance"},
    };
    for (const GridFile &file : files) {
        KV_FileName absolute = file.Named;
        absolute.MakeAbsolute(folder);
        if (KV_FileUtils::FileExists(absolute)) {
            if (!BeginsAsAGridFile(absolute))
                generator.AddError(
                    KV_String("The ") + file.What + " file \"" + absolute.GetAbsolutePathName() +
                        "\" that the run reads is no grid file, so the noise models cannot "
                        "read it.  Press the \"" +
                        file.Button + "\" button of the \"" + file.Page +
                        "\" page to create the grid, or name another file on the \"Run\" page.",
                    run.GetInstanceId());
            continue;
        }
        const KV_String missing = KV_String("The ") + file.What + " file \"" +
                                  absolute.GetAbsolutePathName() +
                                  "\" that the run reads cannot be found.  Press the \"" + file.Button +
                                  "\" button of the \"" + file.Page +
                                  "\" page to create it, copy it beside the case, or name the file on the "
                                  "\"Run\" page.";
        const Dravik_NoiseModelIdSet readers = Dravik_ModelsTheRunComputes(aCase, TerrainReaders());
        if (readers.IsAnySupportedModelSelected())
            generator.AddError(missing + "  The run of " + readers.GetUserReadableList() + " reads it.",
                               run.GetInstanceId());
        else
            generator.AddWarning(missing, run.GetInstanceId());
    }
}
} // namespace

void Dravik_PerformTerrainValidationChecks(Dravik_Case &aCase, Dravik_MessageSetGenerator &generator) {
    // The run options: whether the run uses terrain at all, and whether Orvat is told to skip its
    // own terrain check.
    const Dravik_Chunk_Run *run = Dravik_GetRun(aCase);
    const Dravik_Chunk_Site *site = Dravik_GetSite(aCase);
    if (!run || !run->GetElevationAndImpedance_Use() || !site)
        return;
    CheckRunGridFilesExist(aCase, *run, generator);
    const Dravik_NoiseModelIdSet models = site->GetNoiseModels();
    const bool orvat = models.Contains(Dravik_NoiseModelId_Orvat);
    const bool brisan = models.Contains(Dravik_NoiseModelId_Brisan);
    if (!brisan && !(orvat && !run->GetInsertNoTerrCheckKeyword()))
        return;

    const Dravik_BBox e = Dravik_ElevationGrid_ComputeGridBBoxInPlaneCoords(aCase);
    const Dravik_BBox i =
        Dravik_TerrainGrid_ComputeGridBBoxInPlaneCoords(aCase, Dravik_TerrainFamily::Impedance);
    const Dravik_Chunk_Grid *grid = Dravik_GetGrid(aCase);
    const Dravik_BBox n = grid ? grid->GetGridBBoxInPlaneCoords() : Dravik_BBox();
    const KV_UID elevationId = Dravik_GetElevationChunkTypeId();
    const KV_UID impedanceId = Dravik_GetImpedanceChunkTypeId();

    if (!Equal(e, i))
        generator.AddError("Orvat and Brisan require that the elevation and impedance grids must cover the "
                           "same geographic area.",
                           elevationId, impedanceId);
    if (orvat && !Encloses(e, n))
        generator.AddError(
            "Orvat requires that the elevation and impedance grids must enclose the noise grid.",
            Dravik_GetGridChunkTypeId(), elevationId);
    if (brisan && (!Equal(n, e) || !Equal(n, i)))
        generator.AddError("Brisan requires that the elevation and impedance grids cover the same geographic "
                           "area as the noise grid",
                           elevationId, impedanceId);
    if (!orvat)
        return;
    for (auto it = Dravik_GetFlightProfiles(aCase); it.IsValid(); it.Increment())
        if (ProfileLeavesArea(aCase, *it.Value(), e))
            generator.AddError("The elevation and impedance grids must enclose all Orvat flight profiles.",
                               it.Value()->GetInstanceId(), elevationId);
}

namespace {
// The run chunk's check performs them.
const bool Installed = (Dravik_SetRunTerrainChecks(&Dravik_PerformTerrainValidationChecks), true);
} // namespace
