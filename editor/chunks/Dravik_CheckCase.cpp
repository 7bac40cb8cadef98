#include "Dravik_CheckCase.h"

#include "Dravik_Aircraft.h"
#include "Dravik_Case.h"
#include "Dravik_CaseCoordinates.h"
#include "Dravik_CaseUserInterface.h"
#include "Dravik_CheckCaseNames.h"
#include "Dravik_CheckRouteModelLimits.h"
#include "Dravik_ChunkFieldChecks.h"
#include "Dravik_ChunkFieldKinds.h"
#include "Dravik_ChunkType.h"
#include "Dravik_Chunk_AttackRun.h"
#include "Dravik_Chunk_Contours.h"
#include "Dravik_Chunk_FlightProfile.h"
#include "Dravik_Chunk_FlightTrack.h"
#include "Dravik_Chunk_Grid.h"
#include "Dravik_Chunk_HistoryEvent.h"
#include "Dravik_Chunk_Messages.h"
#include "Dravik_Chunk_Metrics.h"
#include "Dravik_Chunk_MilitaryOperatingArea.h"
#include "Dravik_Chunk_NavAid.h"
#include "Dravik_Chunk_PointOfInterest.h"
#include "Dravik_Chunk_Run.h"
#include "Dravik_Chunk_Runway.h"
#include "Dravik_Chunk_Scenario.h"
#include "Dravik_Chunk_Site.h"
#include "Dravik_Chunk_StaticPad.h"
#include "Dravik_Chunk_StaticProfile.h"
#include "Dravik_Chunk_VTOLPad.h"
#include "Dravik_Chunk_ViewState.h"
#include "Dravik_LocatedChunkSupport.h"
#include "Dravik_Message.h"
#include "Dravik_Model.h"
#include "Dravik_PlaneCoordinatesReach.h"
#include "Dravik_SubsystemManager.h"

#include "KVGIS_CoordinateSystemReference_UTM.h"
#include "KVGIS_GeodesicSupport.h"
#include "KV_Array.h"
#include "KV_Assert.h"
#include "KV_DateAndTime.h"
#include "KV_FileUtils.h"
#include "KV_Map.h"
#include "KV_ToString.h"
#include "KV_UnitFactors.h"

#include "fortrt_limits.h"
#include "w32_cp1252_case.h"

#include <Gunnery_DeckGrid.h>
#include <Gunnery_ReceiverFile.h>
#include <OPS_TableSizes.h>

#include <algorithm>
#include <cmath>
#include <functional>
#include <string>
#include <utility>
#include <vector>

namespace {
KV_AutosizeArray<Dravik_CheckCaseCallback> &GetCheckCaseCallbackTable() {
    static KV_AutosizeArray<Dravik_CheckCaseCallback> table;
    return table;
}
int32_t NumCheckCaseCallbacks = 0;
std::vector<Dravik_CheckCaseCallback> &GetCheckCaseCallbacksForACaseWithoutErrors() {
    static std::vector<Dravik_CheckCaseCallback> callbacks;
    return callbacks;
}

KV_String StripBlanks(const KV_String &text, KV_StripType where) {
    return KV_Strip(text, where, ' ');
}

std::vector<const Dravik_Chunk *> ChunksOf(Dravik_Case &aCase, const KV_UID &typeId) {
    std::vector<const Dravik_Chunk *> chunks;
    for (auto it = aCase.GetChunksByTypeId(typeId); it.IsValid(); it.Increment())
        chunks.push_back(it.Value().Chunk);
    return chunks;
}

KV_String Joined(std::initializer_list<KV_String> parts) {
    KV_String text;
    for (const KV_String &part : parts)
        text.Append(part);
    return text;
}

void Check_Chunk_MustHaveInstanceName(const Dravik_ChunkType &type,
                                      const std::vector<const Dravik_Chunk *> &chunks,
                                      Dravik_MessageSetGenerator &generator) {
    for (const Dravik_Chunk *chunk : chunks)
        if (StripBlanks(chunk->GetInstanceName(), Strip_Trailing).GetLength() == 0)
            generator.AddError(
                Joined({"The following ", type.GetLowerCasePluralName(), " don't have names."}),
                chunk->GetInstanceId());
}

void Check_Chunk_EachInstanceMustHaveUniqueName(const Dravik_ChunkType &type,
                                                const std::vector<const Dravik_Chunk *> &chunks,
                                                Dravik_MessageSetGenerator &generator) {
    // The first chunk of each name, and its spelling: names that differ only in letter case are
    // one name to the models (the route model upper-cases every name it reads), so both spellings
    // are said.
    KV_Map<KV_CaseInsensitiveString, std::pair<KV_UID, KV_String>> seen;
    for (const Dravik_Chunk *chunk : chunks) {
        const KV_String name = StripBlanks(chunk->GetInstanceName(), Strip_Both);
        if (name.GetLength() == 0)
            continue;
        std::pair<KV_UID, KV_String> first;
        if (!seen.GetValue(KV_CaseInsensitiveString(name), first))
            seen.AddNew(KV_CaseInsensitiveString(name), {chunk->GetInstanceId(), name});
        else if (first.second == name)
            generator.AddError(
                Joined({"The following ", type.GetLowerCasePluralName(), " are all named \"", name, "\"."}),
                first.first, chunk->GetInstanceId());
        else
            generator.AddError(Joined({"The following ", type.GetLowerCasePluralName(), " are named \"",
                                       first.second, "\" and \"", name,
                                       "\", which differ only in letter case.  The noise models cannot tell "
                                       "them apart: rename one of them."}),
                               first.first, chunk->GetInstanceId());
    }
}

// Names are written into the model inputs as they are, one to a line or to a fixed field; a line
// end or another control character in one (pasted, or read from an older file) starts a line of
// its own there (an uncommented line of the route input, a title pushed out of the airfield
// deck's header). Such a name is refused before anything is written, with its field named.
bool HoldsControlCharacter(const KV_String &text) {
    for (int32_t i = 0; i < text.GetLength(); ++i) {
        const auto c = static_cast<unsigned char>(text[i]);
        if (c < 32 || c == 127)
            return true;
    }
    return false;
}

KV_String ControlCharacterText(const KV_String &field) {
    return Joined({field, " holds a control character (a line end or a tab), which the model input files "
                          "cannot hold in a name.  Remove it."});
}

void Check_Chunk_NameMustHoldNoControlCharacter(const Dravik_ChunkType &type,
                                                const std::vector<const Dravik_Chunk *> &chunks,
                                                Dravik_MessageSetGenerator &generator) {
    for (const Dravik_Chunk *chunk : chunks)
        if (HoldsControlCharacter(chunk->GetInstanceName()))
            generator.AddError(ControlCharacterText(Joined(
                                   {"The name of each of the following ", type.GetLowerCasePluralName()})),
                               chunk->GetInstanceId());
}

// The site's one-line texts that the model inputs carry, with the labels of the Case page.
void Check_Site_NamesMustHoldNoControlCharacter(Dravik_Case &aCase, Dravik_MessageSetGenerator &generator) {
    const Dravik_Chunk_Site *site = Dravik_GetSite(aCase);
    if (!site)
        return;
    const struct {
        const char *Field;
        KV_String (Dravik_Chunk_Site::*Get)() const;
    } fields[] = {
        {"The case name", &Dravik_Chunk_Site::GetCaseName},
        {"The site name", &Dravik_Chunk_Site::GetSiteName},
        {"The reference point name", &Dravik_Chunk_Site::GetReferencePointName},
        {"The contact's name", &Dravik_Chunk_Site::GetContact_Name},
        {"The contact's position or title", &Dravik_Chunk_Site::GetContact_Position},
        {"The contact's organization", &Dravik_Chunk_Site::GetContact_Organization},
        {"The contact's address", &Dravik_Chunk_Site::GetContact_Address},
        {"The contact's city", &Dravik_Chunk_Site::GetContact_City},
        {"The contact's state or province", &Dravik_Chunk_Site::GetContact_State},
        {"The contact's postal code", &Dravik_Chunk_Site::GetContact_PostalCode},
        {"The contact's country", &Dravik_Chunk_Site::GetContact_Country},
        {"The contact's telephone", &Dravik_Chunk_Site::GetContact_Telephone},
        {"The contact's fax", &Dravik_Chunk_Site::GetContact_Fax},
        {"The contact's e-mail", &Dravik_Chunk_Site::GetContact_Email},
    };
    for (const auto &field : fields)
        if (HoldsControlCharacter((site->*field.Get)()))
            generator.AddError(ControlCharacterText(field.Field), Dravik_GetSiteChunkTypeId());
}

// Checking changes nothing in the case, so one list of the type's chunks serves all three passes.
// A chunk holding a value beyond its page has been named for it, and its own rules, which may build
// its geometry from that value (a turn of a billion degrees), are not looked at.
void Check_ChunkType_User(const Dravik_ChunkType &type, Dravik_Case &aCase,
                          Dravik_MessageSetGenerator &generator,
                          const std::vector<const Dravik_Chunk *> &beyondLimits) {
    const std::vector<const Dravik_Chunk *> chunks = ChunksOf(aCase, type.GetId());
    if (type.IsMultipleInstance()) {
        Check_Chunk_MustHaveInstanceName(type, chunks, generator);
        if (type.GetId() != Dravik_GetHistoryEventChunkTypeId())
            Check_Chunk_EachInstanceMustHaveUniqueName(type, chunks, generator);
        Check_Chunk_NameMustHoldNoControlCharacter(type, chunks, generator);
    }
    for (const Dravik_Chunk *chunk : chunks)
        if (std::find(beyondLimits.begin(), beyondLimits.end(), chunk) == beyondLimits.end())
            chunk->CheckCase(generator);
}

// A name as a file system that ignores letter case holds it: every letter of the code page in its
// capital, those beyond ASCII too ("S\xFC" and "S\xDC" name one file there).
KV_String InFileNameCase(const KV_String &name) {
    std::string folded(name.GetCharPtr(), size_t(name.GetLength()));
    for (char &c : folded)
        c = static_cast<char>(W32SI_Cp1252ToUpper(static_cast<unsigned char>(c)));
    return KV_String(folded.c_str());
}

// A scenario's file id name ends the name of every file its run writes beside the case, and of its
// cache folder. File systems that ignore letter case (and the copies a user makes onto them) hold
// one file for "Day" and "DAY", so two ids that differ only in letter case would let one
// scenario's run write over the other's results: both spellings are named, as objects' names are.
void Check_Scenarios_MustHaveUniqueFileIdNames_FileIdNameMustNotContainFileChars(
    Dravik_Case &aCase, Dravik_MessageSetGenerator &generator) {
    KV_Map<KV_String, std::pair<KV_UID, KV_String>> seen;
    for (auto it = Dravik_GetScenarios(aCase); it.IsValid(); it.Increment()) {
        const Dravik_Chunk_Scenario *scenario = it.Value();
        const KV_String name = StripBlanks(scenario->GetFileIdName(), Strip_Both);
        if (KV_FileUtils::ContainsNonfileChars(name))
            generator.AddError(Joined({"The scenario file id name \"", name,
                                       "\" contains illegal characters.  Scenario file id names can only "
                                       "contain characters that can ",
                                       "be used as part of a file name.  Legal characters ",
                                       KV_FileUtils::GetLegalFileNameCharDescription(), "."}),
                               scenario->GetInstanceId());
        // Compared as the files are named: without the characters a file name cannot hold.
        const KV_String suffix = scenario->GetFileSuffixToUse();
        std::pair<KV_UID, KV_String> first;
        if (!seen.GetValue(InFileNameCase(suffix), first))
            seen.AddNew(InFileNameCase(suffix), {scenario->GetInstanceId(), name});
        else if (InFileNameCase(first.second) == InFileNameCase(name) && !(first.second == name))
            generator.AddError(
                Joined({"The following scenarios have the file id names \"", first.second, "\" and \"", name,
                        "\", which differ only in letter case.  Their runs would write "
                        "the same files, one over the other: give one of them another "
                        "file id name."}),
                first.first, scenario->GetInstanceId());
        else
            generator.AddError(Joined({"The following scenarios all have a file id name of \"", name,
                                       "\".  Every scenario must have a unique file id name."}),
                               first.first, scenario->GetInstanceId());
    }
}
// An attack run's name, without the characters a file name cannot hold, names the probability file
// its gunnery run keeps. Names that the unique-name check tells apart may still name one file
// ("A:1" and "a1"): the later run's file would stand for both, so both are named.
void Check_AttackRuns_NamesMustNameTheirFilesApart(Dravik_Case &aCase,
                                                   Dravik_MessageSetGenerator &generator) {
    KV_Map<KV_String, std::pair<KV_UID, KV_String>> seen;
    for (const Dravik_Chunk *attackRun : ChunksOf(aCase, Dravik_GetAttackRunChunkTypeId())) {
        const KV_String name = StripBlanks(attackRun->GetInstanceName(), Strip_Both);
        const KV_String inFileName = StripBlanks(KV_FileUtils::StripNonfileChars(name), Strip_Both);
        std::pair<KV_UID, KV_String> first;
        if (!seen.GetValue(InFileNameCase(inFileName), first))
            seen.AddNew(InFileNameCase(inFileName), {attackRun->GetInstanceId(), name});
        else if (!(InFileNameCase(first.second) == InFileNameCase(name)))
            generator.AddError(
                Joined({"The following attack runs are named \"", first.second, "\" and \"", name,
                        "\", which name the same file once the characters a file name "
                        "cannot hold are left out and letter case is ignored.  Rename one "
                        "of them."}),
                first.first, attackRun->GetInstanceId());
    }
}

// Rivvel refuses to run when a vertex of an operating area lies outside the receiver grid, after
// the other models have run: the check refuses each such area before a run starts.
// The objects that hold a value beyond its page, whose places are not built.
using BeyondLimitsTest = std::function<bool(const Dravik_Chunk *)>;

void Check_MilitaryOperatingAreas_MustLieInsideGrid(Dravik_Case &aCase, Dravik_MessageSetGenerator &generator,
                                                    const BeyondLimitsTest &beyondLimits) {
    const Dravik_Chunk_Grid *grid = Dravik_GetGrid(aCase);
    if (!grid)
        return;
    const Dravik_BBox box = grid->GetGridBBoxInPlaneCoords();
    const KVGIS_CoordinateSystemTransformation toPlane = Dravik_GetStoreageToPlaneTransformation(aCase);
    for (auto it = Dravik_GetMilitaryOperatingAreas(aCase); it.IsValid(); it.Increment()) {
        const Dravik_Chunk_MilitaryOperatingArea *area = it.Value();
        if (beyondLimits(area))
            continue;
        const KV_Array<KV_Point<double>> &points = area->GetPoints();
        bool outside = false;
        for (int32_t i = 0; i < points.GetLength() && !outside; ++i) {
            const KV_Point<double> p = toPlane.Transform(points[i]);
            outside =
                !(p.x >= box.x && p.x <= box.x + box.width && p.y >= box.y && p.y <= box.y + box.height);
        }
        if (outside)
            generator.AddError("The military operations area " + area->GetInstanceName() +
                                   " lies partly outside the grid.  Rivvel stops its run unless the grid "
                                   "encompasses every military operations area; enlarge or move the grid.",
                               area->GetInstanceId());
    }
}

// The models are given every place in the case's plane coordinates, which hold only so far from
// the reference point; an object beyond is drawn and computed in the wrong place, so the check
// names it before a run does.
void Check_LocatedObjects_MustLieWithinReachOfPlaneCoordinates(Dravik_Case &aCase,
                                                               Dravik_MessageSetGenerator &generator,
                                                               const BeyondLimitsTest &beyondLimits) {
    std::vector<const Dravik_Chunk *> located;
    for (auto type = Dravik_ChunkType::GetRegisteredTypes_User(); type.IsValid(); type.Increment())
        if (type.Value()->ApplicableToCurrentlySelectedNoiseModels())
            for (const Dravik_Chunk *chunk : ChunksOf(aCase, type.Value()->GetId()))
                if (!beyondLimits(chunk) && !chunk->GetStoredLocations().empty())
                    located.push_back(chunk);
    if (located.empty())
        return;
    const double reach = Dravik_GetPlaneCoordinatesReach(aCase);
    const KV_Point<double> reference = Dravik_GetReferencePointLocation(aCase);
    // Made for the first object beyond the reach, and shared by every other. The reach is said in
    // whole tens of the user's long-distance unit, or below ten by its first digit: it marks where
    // the error grows too big, not a line on the ground.
    KV_String text;
    const auto refusal = [&]() -> const KV_String & {
        if (!text.IsEmpty())
            return text;
        double shownReach = reach;
        if (const Dravik_Chunk_Metrics *metrics = Dravik_GetMetrics(aCase)) {
            const KVPU_PhysicalUnitsCategory &units = metrics->GetUnits_LongDistance();
            const double inUnits = units.BaseToDefault(reach);
            const double step =
                inUnits >= 10 || !(inUnits > 0) ? 10 : std::pow(10, std::floor(std::log10(inUnits)));
            shownReach = units.DefaultToBase(std::floor(inUnits / step) * step);
        }
        text =
            Joined({"The following objects lie farther from the case reference point (",
                    Dravik_FormatStoredLocation(aCase, reference),
                    ") than the case's plane coordinates hold (about ",
                    Dravik_FormatLongDistance(aCase, shownReach, true),
                    " at its latitude), so the noise models would be given them in the wrong place.  Set the "
                    "reference point to the site on the Case page, or correct the objects' coordinates."});
        return text;
    };
    // A location that is no place on the globe (a latitude beyond 90 degrees, from a number typed
    // beyond its coordinate system's reach) has no distance, and lies within no reach.
    const auto isPlace = [](const KV_Point<double> &p) {
        return std::fabs(p.x) <= Dravik_MaxLongitude && std::fabs(p.y) <= Dravik_MaxLatitude;
    };
    for (const Dravik_Chunk *chunk : located)
        for (const KV_Point<double> &location : chunk->GetStoredLocations())
            if (!isPlace(location) || !(KVGIS_ComputeDistanceInMeters(reference, location) <= reach)) {
                generator.AddError(refusal(), chunk->GetInstanceId());
                break;
            }
}

// What the model inputs can carry of the receiver grid. The airfield model's run file holds the
// grid's edges and spacing as whole feet in fields of 10 columns, and every model takes at most
// fortrt::max_grid_nodes nodes; the route model's input holds each edge in 8 columns, written
// without an exponent only below a million feet. A grid beyond these ended in a model's own
// failure, after the other models had run (a 5000 by 5000 grid: 780 MB computed, then refused by
// the route model; a spacing of 0 or below: "Tessam Failed").
constexpr double RouteModelMaxGridEdgeFeet = 999999.0;

void Check_Grid_ModelInputsCanCarryIt(Dravik_Case &aCase, Dravik_MessageSetGenerator &generator) {
    const Dravik_Chunk_Grid *grid = Dravik_GetGrid(aCase);
    const Dravik_Chunk_Run *run = Dravik_GetRun(aCase);
    if (!grid || !run || !run->GetGrid_Compute())
        return;
    const KV_Point<double> spacing = grid->GetSpacing();
    const KV_Point<int32_t> points = grid->GetNumPoints();
    const double lowest = Dravik_GetMinGridSpacing(), highest = Dravik_GetMaxGridSpacing();
    for (const double value : {spacing.x, spacing.y})
        if (!(value >= lowest && value <= highest)) {
            generator.AddError(KV_Format("The grid spacing of {$1} m cannot be computed: the spacing must be "
                                         "between {$2} and {$3} m in each direction.",
                                         Dravik_NumberText(value), Dravik_NumberText(lowest),
                                         Dravik_NumberText(highest)),
                               grid->GetInstanceId());
            return;
        }
    const int32_t fewest = Dravik_GetMinNumGridPoints();
    if (points.x < fewest || points.y < fewest ||
        !fortrt::grid_nodes_fit(double(points.x), double(points.y))) {
        generator.AddError(
            KV_Format("The grid of {$1} by {$2} points cannot be computed: the noise models take "
                      "at least {$3} points in each direction and at most {$4} points in all "
                      "(5000 by 5000).",
                      points.x, points.y, fewest, Dravik_NumberText(double(fortrt::max_grid_nodes))),
            grid->GetInstanceId());
        return;
    }
    if (!Dravik_GetSelectedNoiseModels(aCase).Contains(Dravik_NoiseModelId_Rivvel))
        return;
    const KV_Point<double> center = grid->GetCenterLocation();
    const double halfX = (points.x - 1) * spacing.x * 0.5, halfY = (points.y - 1) * spacing.y * 0.5;
    double farthest = 0.0;
    for (const double edge : {center.x - halfX, center.x + halfX, center.y - halfY, center.y + halfY})
        farthest = std::max(farthest, std::fabs(edge * KV_FeetPerMeter));
    if (!(farthest <= RouteModelMaxGridEdgeFeet))
        generator.AddError(
            KV_Format("The grid reaches {$1} ft from the reference point, which Rivvel cannot "
                      "compute: its input holds each edge of the grid within {$2} ft of the "
                      "reference point.  Use fewer points, a smaller spacing, or move the grid "
                      "nearer the reference point.",
                      Dravik_NumberText(std::round(farthest)), Dravik_NumberText(RouteModelMaxGridEdgeFeet)),
            grid->GetInstanceId());
}
// The gunnery models' deck holds each count of the grid's points in a few columns: a grid of more
// points a side stopped the run before Brisan, after the other models had run.
void Check_Grid_GunneryDeckCanCarryIt(Dravik_Case &aCase, Dravik_MessageSetGenerator &generator) {
    const Dravik_Chunk_Grid *grid = Dravik_GetGrid(aCase);
    if (!grid || !Dravik_GetSelectedNoiseModels(aCase).Contains(Dravik_NoiseModelId_Brisan))
        return;
    const KV_Point<int32_t> points = grid->GetNumPoints();
    const int32_t most = std::max(points.x, points.y);
    if (most > Gunnery_DeckGrid::MaxPointsASide)
        generator.AddError(
            KV_Format("The grid has {$1} points along one side, but Brisan and Felmark can compute "
                      "at most {$2} points a side.  Use fewer points, or run the case without "
                      "Brisan.",
                      most, Gunnery_DeckGrid::MaxPointsASide),
            grid->GetInstanceId());
}
// The places along the grid's edge, in long-lat: the corners and points between them, so that a
// grid whose edge bows in longitude (near a pole) is seen whole.
std::vector<KV_Point<double>> GridEdgeInLongLat(Dravik_Case &aCase, const Dravik_Chunk_Grid &grid) {
    constexpr int32_t StepsPerSide = 8;
    const Dravik_BBox box = grid.GetGridBBoxInPlaneCoords();
    const KVGIS_CoordinateSystemTransformation toLongLat = Dravik_GetPlaneToStoreageTransformation(aCase);
    std::vector<KV_Point<double>> edge;
    for (int32_t i = 0; i <= StepsPerSide; ++i) {
        const double t = double(i) / StepsPerSide;
        for (const KV_Point<double> &p : {KV_Point<double>(box.x + t * box.width, box.y),
                                          KV_Point<double>(box.x + t * box.width, box.y + box.height),
                                          KV_Point<double>(box.x, box.y + t * box.height),
                                          KV_Point<double>(box.x + box.width, box.y + t * box.height)})
            edge.push_back(toLongLat.Transform(p));
    }
    return edge;
}

// Contours written in a fixed UTM zone: the zone must hold the whole grid, every place of it within
// the zone's reach of its central meridian (KVGIS_UTMZoneReachDegrees, the distance out to which the
// projection stays within a metre of the exact one); beyond it the lines would be placed wrong,
// up to hundreds of kilometres far from the zone. A zone that holds the grid but lies beyond the
// neighbours of the grid's own zone is unusual enough to be named in a warning; a neighbouring zone
// is a plain choice for a site near a zone edge.
void Check_Contours_FixedUTMZoneMustHoldTheGrid(Dravik_Case &aCase, Dravik_MessageSetGenerator &generator) {
    const Dravik_Chunk_Contours *contours = Dravik_GetContours(aCase);
    const Dravik_Chunk_Grid *grid = Dravik_GetGrid(aCase);
    const Dravik_Chunk_Run *run = Dravik_GetRun(aCase);
    if (!contours || !grid || !run || !run->GetGrid_Compute())
        return;
    const KVGIS_CoordinateSystemInputToken &system = contours->GetContourCoordinateSystem();
    if (system.GetCoordinateSystemCode() != KVGIS_CoordinateSystemCode_UTM ||
        !system.GetOptions_UTM().GetZoneFixed())
        return;
    const int32_t zone = system.GetOptions_UTM().GetZone();
    if (!KVGIS_IsLegalUTMZone(zone))
        return;
    double farthest = 0;
    for (const KV_Point<double> &p : GridEdgeInLongLat(aCase, *grid))
        farthest = std::max(farthest, KVGIS_LongitudeFromUTMCentralMeridian(zone, p.x));
    const Dravik_BBox box = grid->GetGridBBoxInPlaneCoords();
    const KV_Point<double> centre = Dravik_GetPlaneToStoreageTransformation(aCase).Transform(
        KV_Point<double>(box.x + box.width / 2, box.y + box.height / 2));
    const int32_t centreZone = KVGIS_LongitudeToUTMZone(centre.x);
    const int32_t apart = KVGIS_UTMZonesApart(zone, centreZone);
    if (!(farthest <= KVGIS_UTMZoneReachDegrees)) {
        generator.AddError(
            KV_Format("The contours are to be written in UTM zone {$1}, but the grid lies in UTM zone {$2}: "
                      "it reaches {$3}\xB0 of longitude from zone {$1}'s central meridian, and a UTM zone "
                      "places lines correctly only within {$4}\xB0 of it.  Choose UTM zone {$2} or a "
                      "neighbouring zone for the contours on the Contours page.",
                      zone, centreZone, Dravik_NumberText(std::round(farthest * 10) / 10),
                      Dravik_NumberText(KVGIS_UTMZoneReachDegrees)),
            contours->GetInstanceId());
        return;
    }
    if (apart > 1)
        generator.AddWarning(
            KV_Format("The contours are written in UTM zone {$1}, {$3} zones from UTM zone {$2} "
                      "where the grid lies.  The zone holds the grid, but a map of it is "
                      "usually drawn in zone {$2} or a neighbouring zone.",
                      zone, centreZone, apart),
            contours->GetInstanceId());
}
// The contours' page asks for a level at least; a case without one was refused only when the
// contours were exported, after every model had run.
// The airfield model holds each section of its operations deck in a table of fixed size; a case of
// more records than a table holds stopped the run in the deck's writer or in the model. The check
// names each such count with its table's size, before any model runs. The gunnery models' points of
// interest are counted against their own receiver file.
namespace {
template <class Chunk> int32_t CountOf(KV_ReadOnlyIterator<Chunk *> chunks, bool (*counted)(const Chunk &)) {
    int32_t n = 0;
    for (; chunks.IsValid(); chunks.Increment())
        n += counted(*chunks.Value()) ? 1 : 0;
    return n;
}
template <class Chunk> bool Every(const Chunk &) {
    return true;
}
bool FliesTessamAircraft(const Dravik_Chunk_FlightProfile &profile) {
    return Dravik_IsTessamAircraft_Flyover(Dravik_Aircraft_ResolveSubstitutions(profile.GetAircraft()));
}
bool RunsUpTessamAircraft(const Dravik_Chunk_StaticProfile &profile) {
    return Dravik_IsTessamAircraft_Static(Dravik_Aircraft_ResolveSubstitutions(profile.GetAircraft()));
}
} // namespace

void Check_Counts_MustFitTheModelsTables(Dravik_Case &aCase, Dravik_MessageSetGenerator &generator) {
    const Dravik_Chunk_Site *site = Dravik_GetSite(aCase);
    if (!site)
        return;
    // The gunnery models stop on a receiver file of more points of interest than they hold.
    const int32_t points = CountOf(Dravik_GetPointsOfInterest(aCase), Every);
    if (site->GetNoiseModels().Contains(Dravik_NoiseModelId_Brisan) &&
        points > Gunnery_ReceiverFile::MaxPointsOfInterest)
        generator.AddError(
            KV_Format("The case holds {$1} points of interest, more than the {$2} the Brisan "
                      "noise model holds.  Remove some of them, or run the case without Brisan.",
                      points, Gunnery_ReceiverFile::MaxPointsOfInterest),
            Dravik_GetPointOfInterestChunkTypeId());
    if (!site->GetNoiseModels().Contains(Dravik_NoiseModelId_Tessam))
        return;
    const struct {
        OPS_Table Table;
        int32_t Count;
        KV_UID TypeId;
    } counts[] = {
        {OPS_Table::Points, points, Dravik_GetPointOfInterestChunkTypeId()},
        {OPS_Table::NavAids, CountOf(Dravik_GetNavAids(aCase), Every), Dravik_GetNavAidChunkTypeId()},
        {OPS_Table::Runways, CountOf(Dravik_GetRunways(aCase), Every), Dravik_GetRunwayChunkTypeId()},
        {OPS_Table::VTOLPads, CountOf(Dravik_GetVTOLPads(aCase), Every), Dravik_GetVTOLPadChunkTypeId()},
        {OPS_Table::StaticPads, CountOf(Dravik_GetStaticPads(aCase), Every),
         Dravik_GetStaticPadChunkTypeId()},
        {OPS_Table::Tracks, CountOf(Dravik_GetFlightTracks(aCase), Every),
         Dravik_GetFlightTrackChunkTypeId()},
        {OPS_Table::FlightProfiles, CountOf(Dravik_GetFlightProfiles(aCase), FliesTessamAircraft),
         Dravik_GetFlightProfileChunkTypeId()},
        {OPS_Table::StaticProfiles, CountOf(Dravik_GetStaticProfiles(aCase), RunsUpTessamAircraft),
         Dravik_GetStaticProfileChunkTypeId()},
    };
    for (const auto &count : counts) {
        const OPS_TableSize &table = OPS_TableSizes::Of(count.Table);
        if (count.Count > table.Size)
            generator.AddError(
                KV_Format("The case holds {$1} {$2}, more than the {$3} the Tessam noise model "
                          "holds.  Remove some of them, or run the case without Tessam.",
                          count.Count, table.Holds, table.Size),
                count.TypeId);
    }
}

void Check_Contours_MustHaveLevels(Dravik_Case &aCase, Dravik_MessageSetGenerator &generator) {
    const Dravik_Chunk_Contours *contours = Dravik_GetContours(aCase);
    if (contours && contours->GetContourLevels().GetLength() < Dravik_GetMinNumContourLevels())
        generator.AddError("The contours have no contour levels.  Enter at least one level on the Contours "
                           "page before running the case.",
                           contours->GetInstanceId());
}
} // namespace

void RegisterCheckCasecallback(const Dravik_CheckCaseCallback &callback) {
    GetCheckCaseCallbackTable()[NumCheckCaseCallbacks++] = callback;
}

void RegisterCheckCaseCallbackForACaseWithoutErrors(const Dravik_CheckCaseCallback &callback) {
    GetCheckCaseCallbacksForACaseWithoutErrors().push_back(callback);
}

namespace {
void CheckCaseWithoutItsLastChecks(Dravik_Case &aCase, Dravik_MessageSetGenerator &generator);
} // namespace

void Dravik_CheckCase(Dravik_Case &aCase, Dravik_MessageSetGenerator &generator) {
    CheckCaseWithoutItsLastChecks(aCase, generator);
    if (generator.ContainsErrors())
        return;
    for (const Dravik_CheckCaseCallback &callback : GetCheckCaseCallbacksForACaseWithoutErrors())
        callback(aCase, generator);
}

namespace {
void CheckCaseWithoutItsLastChecks(Dravik_Case &aCase, Dravik_MessageSetGenerator &generator) {
    // A value beyond its page stops every run, whichever models the case runs. It is named before
    // anything is built from it: the objects that hold one skip their own rules, and the checks
    // that build the case's places and outlines wait until every value lies within its page.
    std::vector<const Dravik_Chunk *> beyondLimits;
    for (auto types = Dravik_ChunkType::GetRegisteredTypes(); types.IsValid(); types.Increment())
        for (const Dravik_Chunk *chunk : ChunksOf(aCase, types.Value()->GetId()))
            if (Dravik_CheckFieldsWithinPageLimits(*chunk, generator))
                beyondLimits.push_back(chunk);
    for (int32_t i = 0; i < NumCheckCaseCallbacks; ++i) {
        Dravik_CheckCaseCallback callback = GetCheckCaseCallbackTable()[i];
        callback(aCase, generator);
    }
    for (auto it = Dravik_ChunkType::GetRegisteredTypes_User(); it.IsValid(); it.Increment())
        if (it.Value()->ApplicableToCurrentlySelectedNoiseModels())
            Check_ChunkType_User(*it.Value(), aCase, generator, beyondLimits);
    Check_Counts_MustFitTheModelsTables(aCase, generator);
    Check_Site_NamesMustHoldNoControlCharacter(aCase, generator);
    Dravik_CheckNamesTheModelInputsCannotHold(aCase, generator);
    Check_Scenarios_MustHaveUniqueFileIdNames_FileIdNameMustNotContainFileChars(aCase, generator);
    if (Dravik_GetAttackRunChunkType()->ApplicableToCurrentlySelectedNoiseModels())
        Check_AttackRuns_NamesMustNameTheirFilesApart(aCase, generator);
    Check_Contours_MustHaveLevels(aCase, generator);
    // Every place is built from the site, the grid and the contours' system: while one of them
    // holds a value beyond its page, no place is. Otherwise the checks go on past the objects that
    // hold one, so that every other fault is named in the same check.
    const auto isBeyondLimits = [&beyondLimits](const Dravik_Chunk *chunk) {
        return chunk && std::find(beyondLimits.begin(), beyondLimits.end(), chunk) != beyondLimits.end();
    };
    if (isBeyondLimits(Dravik_GetSite(aCase)) || isBeyondLimits(Dravik_GetGrid(aCase)) ||
        isBeyondLimits(Dravik_GetContours(aCase)))
        return;
    Check_Grid_ModelInputsCanCarryIt(aCase, generator);
    Check_Grid_GunneryDeckCanCarryIt(aCase, generator);
    Check_Contours_FixedUTMZoneMustHoldTheGrid(aCase, generator);
    if (Dravik_GetMilitaryOperatingAreaChunkType()->ApplicableToCurrentlySelectedNoiseModels())
        Check_MilitaryOperatingAreas_MustLieInsideGrid(aCase, generator, isBeyondLimits);
    Dravik_CheckRouteModelTables(aCase, generator, isBeyondLimits);
    Dravik_CheckAltitudeBandsMeet(aCase, generator, isBeyondLimits);
    Dravik_CheckRouteProfilesLeaveTheGround(aCase, generator, isBeyondLimits);
    Dravik_CheckGridCatchesOperatingAreas(aCase, generator, isBeyondLimits);
    Check_LocatedObjects_MustLieWithinReachOfPlaneCoordinates(aCase, generator, isBeyondLimits);
}
} // namespace

void Dravik_CheckCurrentCase() {
    Dravik_NoteUserAction_Before(Dravik_UserAction_Command);
    Dravik_MessageSetGenerator generator("Results of Error Check",
                                         "To update this report, choose Check Case from the Case menu.");
    Dravik_Case &aCase = *Dravik_GetCurrentCase();
    Dravik_CheckCase(aCase, generator);
    if (!generator.ContainsErrorsOrWarnings())
        generator.AddSuccess("No errors or warnings were found in this case");
    generator.AddNote(KV_PointInTime::GetCurrentLocal().Format(
        "This check was performed at {12Hour}:{Minute}:{Second} {AMPM} on {DayOfWeek}, {MDYDate}."));
    Dravik_Chunk_Messages *messages = Dravik_GetMessages(aCase);
    KV_AssertText(messages, "Messages", "editor/chunks/Dravik_CheckCase");
    if (messages)
        messages->SetMessageSet(generator.GetMessageSet());
    Dravik_NoteUserAction_After(Dravik_UserAction_Command);
    Dravik_GoToView(Dravik_ViewId(Dravik_GetMessagesChunkTypeId(), Dravik_GetMessagesChunkTypeId()));
    Dravik_GetCaseUserInterface().ShowTextPane();
}
