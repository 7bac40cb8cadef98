/*
 * Describes a combined grid by turning the scenario's case into sections and putting them one at a
 * time into the grid's section tree, directly before ENDF, so the order of the calls is the order
 * in the file. AddNewMetadataSections drives the work: it reads the grid's coordinate system from
 * the tree, makes the two transformations into it, then adds the source section, the metric, the
 * valid range and finally the elements. The helpers keep no state between calls; the tree, the
 * cases and the transformations are passed down. Sections that take the standard children get them
 * before they enter the tree, and children special to one kind are appended afterwards through the
 * returned pointer.
 */
#include "Dravik_CombinedGridMetadata.h"

#include "Dravik_Case.h"
#include "Dravik_CaseCoordinates.h"
#include "Dravik_Chunk_AttackRun.h"
#include "Dravik_Chunk_AvoidanceArea.h"
#include "Dravik_Chunk_FlightProfile.h"
#include "Dravik_Chunk_FlightTrack.h"
#include "Dravik_Chunk_Group.h"
#include "Dravik_Chunk_Metrics.h"
#include "Dravik_Chunk_MilitaryOperatingArea.h"
#include "Dravik_Chunk_MilitaryTrainingRoute.h"
#include "Dravik_Chunk_NavAid.h"
#include "Dravik_Chunk_PointOfInterest.h"
#include "Dravik_Chunk_Run.h"
#include "Dravik_Chunk_Runway.h"
#include "Dravik_Chunk_Scenario.h"
#include "Dravik_Chunk_Site.h"
#include "Dravik_Chunk_StaticPad.h"
#include "Dravik_Chunk_StaticProfile.h"
#include "Dravik_Chunk_Target.h"
#include "Dravik_Chunk_VTOLPad.h"
#include "Dravik_Chunk_Waypoint.h"
#include "Dravik_Chunk_Weather.h"
#include "Dravik_Model.h"
#include "Dravik_NoiseModelId.h"
#include "Dravik_RunConventions.h"

#include "SRBGF_SectionTreeUtil_CoordinateSystem.h"
#include "SRBGF_Section_Attributes.h"
#include "SRBGF_Section_Features.h"
#include "SRBGF_Section_GRID.h"
#include "TESSAM_NoiseMetric.h"

#include "KVGIS_CoordinateSystem.h"
#include "KV_DateAndTime.h"
#include "KV_Set.h"
#include "KV_StringStream.h"
#include "KV_StringSubroutines.h"

#include <cmath>

namespace {

// The largest value a grid point may hold and still count as data.
constexpr double MaximumValidDataPointValue = 9.999e9;

// The two conversions of element geometry into the grid's system: from the stored long-lat of
// point elements, and from the plane coordinates that computed geometry is given in.
struct GridTransformations {
    KVGIS_CoordinateSystemTransformation StoredToGrid;
    // Made from the plane system of the scenario's case, so it fits only geometry computed from
    // that same case.
    KVGIS_CoordinateSystemTransformation PlaneToGrid;
};

// Writes an empty line, the title with a colon, then the text with each line set in by four
// spaces. The title "Case Notes" with the text "a\nb" gives "Case Notes:", "    a" and "    b".
void AddIndented(KV_StringStream &stream, KV_String title, KV_String text) {
    title = KV_StringSubs::StripWhiteSpace(title, Strip_Both);
    text = KV_StringSubs::StripWhiteSpace(text, Strip_Both);
    // Tested after stripping, so a text of nothing but white space drops its title too instead of
    // leaving a heading with nothing under it.
    if (text.IsEmpty())
        return;
    stream << nl << title << ":" << nl;
    // Only the ends of the whole text were stripped, so lines inside it keep their own indentation
    // on top of the four spaces.
    for (auto it = KV_GetStringLineIterator(text, '\n', 0); it.IsValid(); it.Increment())
        stream << "    " << it.Value() << nl;
}

void AddName(SRBGF_Section *section, const KV_String &name) {
    if (!name.IsEmpty())
        section->AddAsLastChild(new SRBGF_Section_DESS(name));
}

// Long name and notes share a single DESL child. The line break goes in only when both are given,
// so a lone long name or lone notes start and end without an empty line, and an element with
// neither gets no DESL.
void AddDescription(SRBGF_Section *section, const KV_String &longName, const KV_String &notes) {
    KV_String text = longName;
    if (!longName.IsEmpty() && !notes.IsEmpty())
        text += "\n";
    text += notes;
    if (!text.IsEmpty())
        section->AddAsLastChild(new SRBGF_Section_DESL(text));
}

// Gives the element one ATRS child for each group that applies to its chunk type, holding the
// group's name and the name of the item the element belongs to.
void AddGroups(SRBGF_Section *section, const Dravik_Chunk *element, Dravik_Case &aCase) {
    const KV_UID &type = element->GetTypeId();
    const KV_Map<KV_UID, KV_UID> &settings = element->GetGroupSettings();
    for (auto it = Dravik_GetGroups(aCase); it.IsValid(); it.Increment()) {
        const Dravik_Chunk_Group *group = it.Value();
        // The length test also guards the access to the first item below; a group without items
        // has nothing to name.
        if (!group->GetApplicableChunkTypes().Contains(type) || group->GetItems().GetLength() == 0)
            continue;
        KV_UID item = group->GetItems()[0].GetId();
        // The group's first item is the default: an element with no setting of its own for this
        // group is written as belonging to it. The result of the lookup is not looked at, so this
        // relies on GetValue leaving item untouched when the group is not among the settings.
        settings.GetValue(group->GetInstanceId(), item);
        section->AddAsLastChild(
            new SRBGF_Section_ATRS(group->GetInstanceName(), group->GetItemNameFromItemId(item)));
    }
}

// Name, description and groups: the children every element section begins with.
void AddStandardChildren(SRBGF_Section *section, const Dravik_Chunk *element, Dravik_Case &aCase) {
    AddName(section, element->GetInstanceName());
    AddDescription(section, element->GetLongName(), element->GetNotes());
    AddGroups(section, element, aCase);
}

// The metric is read from the scenario's case, so a metric changed by the scenario shows as
// changed, while the case name is the one the user gave.
KV_String GetShortDescription(Dravik_Case &scenarioCase, Dravik_Case &userCase,
                              const Dravik_Chunk_Scenario *scenario) {
    return Dravik_GetRun(scenarioCase)->GetNoiseMetricLongName() + ", Sondrel Case \"" +
           Dravik_GetSite(userCase)->GetCaseName() + "\", Scenario \"" + scenario->GetInstanceName() + "\"";
}

// Opens with the short description and adds the longer texts in a fixed order, each under its
// title. The scenario's notes come from the scenario chunk, the other texts from the site of the
// user's case.
KV_String GetLongDescription(const KV_String &shortDescription, Dravik_Case &userCase,
                             const Dravik_Chunk_Scenario *scenario) {
    const Dravik_Chunk_Site &site = *Dravik_GetSite(userCase);
    KV_StringStream stream;
    stream << shortDescription << nl;
    AddIndented(stream, "Case Abstract", site.GetCaseAbstract());
    AddIndented(stream, "Case Purpose", site.GetCasePurpose());
    AddIndented(stream, "Case Notes", site.GetCaseNotes());
    AddIndented(stream, "Scenario Notes", scenario->GetNotes());
    AddIndented(stream, "Site Name", site.GetSiteName());
    AddIndented(stream, "Site Notes", site.GetSiteNotes());
    return stream;
}

// The models combined, in the order the file names them (which is not the combining order).
SRBGF_Section_PROG *MakeProgramSection(bool tessam, bool kaldo, bool orvat, bool rivvel, bool brisan) {
    struct ProgramEntry {
        bool Used;
        Dravik_NoiseModelIdType Model;
        KV_String FileName;
    };
    // The rows set the order in the file, which differs from the order of the parameters. Those
    // are five neighbouring bools, so two swapped in a call would still compile and name the wrong
    // models. The last row joins two program names with "and" inside one entry, which keeps both
    // lists equally long.
    const ProgramEntry entries[] = {
        {tessam, Dravik_NoiseModelId_Tessam, Dravik_GetTessamProgramName()},
        {rivvel, Dravik_NoiseModelId_Rivvel, Dravik_GetRivvelProgramName()},
        {orvat, Dravik_NoiseModelId_Orvat, Dravik_GetOrvatProgramName()},
        {kaldo, Dravik_NoiseModelId_Kaldo, Dravik_GetKaldoProgramName()},
        {brisan, Dravik_NoiseModelId_Brisan,
         Dravik_GetBrisanBrisanProgramName() + " and " + Dravik_GetBrisanFelmarkProgramName()},
    };
    KV_String userNames;
    KV_String fileNames;
    for (const ProgramEntry &entry : entries) {
        if (!entry.Used)
            continue;
        // Puts a single backslash before each used entry but the first. Both lists grow in the
        // same pass, so the second name in one belongs to the second name in the other; with only
        // the first and fourth rows used, each list holds two names and one backslash.
        if (!userNames.IsEmpty()) {
            userNames += "\\";
            fileNames += "\\";
        }
        userNames += Dravik_NoiseModelIdToName(entry.Model);
        fileNames += entry.FileName;
    }
    return new SRBGF_Section_PROG(userNames, fileNames, 0.0);
}

// The street address, followed by city, state, postal code and country where given; nothing at
// all without a street address.
KV_String GetContactAddress(const Dravik_Chunk_Site &site) {
    KV_String address = site.GetContact_Address();
    if (address.IsEmpty())
        return address;
    // Each part brings its own separator in front, so a missing part leaves nothing dangling at
    // the end. "1 Main St", "Springfield", "IL", "62701" and "USA" give "1 Main St   Springfield,
    // IL 62701   USA"; without the city it is "1 Main St, IL 62701   USA".
    if (!site.GetContact_City().IsEmpty())
        address += "   " + site.GetContact_City();
    if (!site.GetContact_State().IsEmpty())
        address += ", " + site.GetContact_State();
    if (!site.GetContact_PostalCode().IsEmpty())
        address += " " + site.GetContact_PostalCode();
    if (!site.GetContact_Country().IsEmpty())
        address += "   " + site.GetContact_Country();
    return address;
}

// A file name still standing in the run settings is not reported while the terrain switch is off;
// "none" covers both that and a switch that is on without a file.
KV_String GetTerrainFileText(bool used, const KV_FileName &file) {
    return used && !file.IsNull() ? file.GetPathName() : KV_String("none");
}

// The sign becomes a word, negative being west: -12.5 gives "12.5 west", 3 gives "3 east", and
// zero counts as east.
KV_String GetMagneticDeclinationText(double declination) {
    KV_StringStream stream;
    stream << std::fabs(declination) << (declination < 0 ? " west" : " east");
    return stream;
}

SRBGF_Section_SORC *MakeSourceSection(Dravik_Case &scenarioCase, Dravik_Case &userCase,
                                      const Dravik_Chunk_Scenario *scenario, bool tessam, bool kaldo,
                                      bool orvat, bool rivvel, bool brisan) {
    // This is the site of the scenario's case, so contact, reference point and operating figures
    // are those the scenario ran with. The user's case is passed on only for the descriptions.
    const Dravik_Chunk_Site &site = *Dravik_GetSite(scenarioCase);
    const Dravik_Chunk_Run &run = *Dravik_GetRun(scenarioCase);
    const Dravik_Chunk_Metrics &metrics = *Dravik_GetMetrics(scenarioCase);
    const Dravik_Chunk_Weather::WeatherToUseType weather = Dravik_GetWeather(scenarioCase)->GetWeatherToUse();

    auto *source = new SRBGF_Section_SORC("Model");
    // Built once and used twice, as the DESS child and as the first line of the DESL child, so the
    // two agree.
    const KV_String shortDescription = GetShortDescription(scenarioCase, userCase, scenario);
    source->AddAsLastChild(new SRBGF_Section_DESS(shortDescription));
    source->AddAsLastChild(new SRBGF_Section_DESL(GetLongDescription(shortDescription, userCase, scenario)));
    source->AddAsLastChild(MakeProgramSection(tessam, kaldo, orvat, rivvel, brisan));

    // One reading of the clock for both, so that date and time never straddle midnight.
    const KV_PointInTime now = KV_PointInTime::GetCurrentLocal();
    int32_t day = 0, month = 0, year = 0;
    now.GetDate().Get(day, month, year);
    source->AddAsLastChild(new SRBGF_Section_DATE(day, month, year));
    // Get fills in milliseconds as well, but the section takes whole seconds, so the fraction is
    // dropped and not rounded.
    int32_t hour = 0, minute = 0, second = 0, millisecond = 0;
    now.GetTime().Get(hour, minute, second, millisecond);
    source->AddAsLastChild(new SRBGF_Section_TIME(hour, minute, second));

    source->AddAsLastChild(new SRBGF_Section_PERS(site.GetContact_Name(), site.GetContact_Position(),
                                                  site.GetContact_Organization(), GetContactAddress(site),
                                                  site.GetContact_Telephone(), site.GetContact_Fax(),
                                                  site.GetContact_Email()));

    // Takes a value in base units and writes it in the category's default units. Label and number
    // draw on the same category, so they cannot disagree. With default units named "ft", the
    // elevation below is labelled "Reference Point Elevation, ft msl", since the last argument
    // follows the units.
    const auto addInUnits = [&](const char *label, const KVPU_PhysicalUnitsCategory &units, double value,
                                const char *after) {
        source->AddAsLastChild(new SRBGF_Section_ATRF(KV_String(label) + units.GetDefaultUnitsName() + after,
                                                      units.BaseToDefault(value)));
    };
    addInUnits("Temperature, ", metrics.GetUnits_Temperature(), weather.Temperature, "");
    addInUnits("Relative Humidity, ", metrics.GetUnits_Humidity(), weather.Humidity, "");
    addInUnits("Atmospheric Pressure, ", metrics.GetUnits_Pressure(), weather.Pressure, "");

    // One switch governs both files, so elevation and impedance read "none" together when it is
    // off.
    const bool terrain = run.GetElevationAndImpedance_Use();
    source->AddAsLastChild(
        new SRBGF_Section_ATRS("Elevation File", GetTerrainFileText(terrain, run.GetElevation_File())));
    source->AddAsLastChild(new SRBGF_Section_ATRS("Ground Impedance File",
                                                  GetTerrainFileText(terrain, run.GetImpedance_File())));
    source->AddAsLastChild(new SRBGF_Section_ATRS("Reference Point Name", site.GetReferencePointName()));
    source->AddAsLastChild(
        new SRBGF_Section_ATRC("Reference Point Long/Lat", site.GetReferencePointLocation()));
    addInUnits("Reference Point Elevation, ", metrics.GetUnits_ShortDistance(),
               site.GetReferencePointElevation(), " msl");

    // The two figures below are each written only if the site's model set shares a supported model
    // with the set that uses the figure. The choice follows the site's models, not the five flags
    // that name the combined ones.
    const Dravik_NoiseModelIdSet models = site.GetNoiseModels();
    if ((models & Dravik_Chunk_Site::GetNoiseModelsUsingAverageFlyingDaysPerMonth())
            .IsAnySupportedModelSelected())
        source->AddAsLastChild(
            new SRBGF_Section_ATRF("Flying Days per Month", site.GetAverageFlyingDaysPerMonth()));
    if ((models & Dravik_Chunk_Site::GetNoiseModelsUsingAnnualOperatingDays()).IsAnySupportedModelSelected())
        source->AddAsLastChild(
            new SRBGF_Section_ATRI("Annual Operating Days", site.GetAnnualOperatingDays()));
    source->AddAsLastChild(new SRBGF_Section_ATRS(
        "Number of Daily Periods", Dravik_Chunk_Site::NumDailyPeriodsTypeToName(site.GetNumDailyPeriods())));
    source->AddAsLastChild(new SRBGF_Section_ATRS("Magnetic Declination",
                                                  GetMagneticDeclinationText(site.GetMagneticDeclination())));
    return source;
}

// Adds one section with its standard children before ENDF and hands it back for further children.
template <class SectionType>
SectionType *AddElementSection(SRBGF_SectionTree &tree, SectionType *section, const Dravik_Chunk *element,
                               Dravik_Case &aCase) {
    // The standard children go in first, so whatever a caller adds through the returned pointer
    // follows them. The section is in the tree by then, and the callers use the pointer only to
    // append children.
    AddStandardChildren(section, element, aCase);
    tree.AddBeforeENDFSection(section);
    return section;
}

// Points kept as stored locations, with a height above ground for those that have one.
template <class ChunkType>
void AddPointElements(SRBGF_SectionTree &tree, KV_ReadOnlyIterator<ChunkType *> elements,
                      const char *category, const GridTransformations &to, Dravik_Case &aCase,
                      bool withHeight) {
    for (; elements.IsValid(); elements.Increment()) {
        const ChunkType *element = elements.Value();
        auto *section = AddElementSection(
            tree, new SRBGF_Section_PNTS(category, to.StoredToGrid.Transform(element->GetLocation())),
            element, aCase);
        // The requires test lets the template compile for chunk types that have no GetHeight. For
        // those withHeight has no effect; for the others it decides, so a type with a height can
        // still be written without one.
        if constexpr (requires { element->GetHeight(); }) {
            // The stored height is in meters and the section's unit is feet, so the conversion and
            // the unit constant have to change together: 10 m is written as about 32.8.
            if (withHeight)
                section->AddAsLastChild(new SRBGF_Section_ZCRD(Dravik_RunMetersToFeet(element->GetHeight()),
                                                               SRBGF_Section_ZCRD::Unit_FAGL));
        }
    }
}

// One HEAD per distinct magnetic heading of the pad's static profiles, in profile order, given
// true.
void AddStaticPadHeadings(SRBGF_Section *section, const Dravik_Chunk_StaticPad *pad, Dravik_Case &aCase) {
    // Holds the magnetic headings already written. Duplicates are judged on that value before it
    // is converted: profiles at 90, 180 and 90 give two HEAD children, for 90 and then 180, while
    // 0 and 360 count as different headings.
    KV_Set<double> seen;
    for (auto it = Dravik_GetStaticProfiles(aCase); it.IsValid(); it.Increment()) {
        const Dravik_Chunk_StaticProfile *profile = it.Value();
        if (profile->GetStaticPad() != pad->GetInstanceId() || seen.Contains(profile->GetHeading()))
            continue;
        seen.Add(profile->GetHeading());
        section->AddAsLastChild(
            new SRBGF_Section_HEAD(Dravik_MagneticHeadingToTrueHeading(profile->GetHeading(), aCase)));
    }
}

// The kinds follow one another in the file as the blocks do here. Positions read from an element's
// stored location go through StoredToGrid, and shapes computed in plane coordinates through
// PlaneToGrid; taking the other one would misplace the element.
void AddElementSections(SRBGF_SectionTree &tree, Dravik_Case &aCase, const GridTransformations &to) {
    const KVPU_PhysicalUnitsCategory &shortDistance = Dravik_GetMetrics(aCase)->GetUnits_ShortDistance();

    // Of the kinds that go through AddPointElements, points of interest and targets ask for their
    // height to be written; navigational aids, waypoints and VTOL pads do not.
    AddPointElements(tree, Dravik_GetPointsOfInterest(aCase), "Point of Interest", to, aCase, true);
    AddPointElements(tree, Dravik_GetNavAids(aCase), "Navigational Aid", to, aCase, false);
    AddPointElements(tree, Dravik_GetWaypoints(aCase), "Waypoint", to, aCase, false);
    for (auto it = Dravik_GetAvoidanceAreas(aCase); it.IsValid(); it.Increment())
        AddElementSection(tree,
                          new SRBGF_Section_ARES(
                              "Avoidance Area",
                              to.PlaneToGrid.Transform(it.Value()->ComputeBoundaryPolygonInPlaneCoords())),
                          it.Value(), aCase);
    AddPointElements(tree, Dravik_GetVTOLPads(aCase), "VTOL Pad", to, aCase, false);
    // Static pads are points too, but need their headings appended to each section, so they have a
    // loop of their own in place of AddPointElements.
    for (auto it = Dravik_GetStaticPads(aCase); it.IsValid(); it.Increment()) {
        const Dravik_Chunk_StaticPad *pad = it.Value();
        auto *section = AddElementSection(
            tree, new SRBGF_Section_PNTS("Static Pad", to.StoredToGrid.Transform(pad->GetLocation())), pad,
            aCase);
        AddStaticPadHeadings(section, pad, aCase);
    }
    AddPointElements(tree, Dravik_GetTargets(aCase), "Target", to, aCase, true);

    for (auto it = Dravik_GetFlightProfiles(aCase); it.IsValid(); it.Increment()) {
        const Dravik_Chunk_FlightProfile *profile = it.Value();
        if (!profile->UsesFlightDispersion())
            continue;
        // Each profile with dispersion gives two sections, left before right. They have the same
        // category and name, so only their order and geometry tell the sides apart.
        for (Dravik_FlightDispersionSideType side :
             {Dravik_FlightDispersionSide_Left, Dravik_FlightDispersionSide_Right}) {
            auto *section = new SRBGF_Section_LINS(
                "Flight Dispersion Boundary",
                to.PlaneToGrid.Transform(profile->GetFlightDispersionBoundaryLine(side)));
            // Only the name is added, which is why AddElementSection is not used: the profile's
            // description and groups stay out of its boundary lines.
            AddName(section, profile->GetInstanceName());
            tree.AddBeforeENDFSection(section);
        }
    }

    for (auto it = Dravik_GetRunways(aCase); it.IsValid(); it.Increment()) {
        const Dravik_Chunk_Runway *runway = it.Value();
        // The ends are stored locations, so each is transformed by itself and the line is built
        // directly in the grid's system, as one segment of two points.
        KVCG_Line line;
        line.BeginSegment();
        line.AddPoint(to.StoredToGrid.Transform(runway->GetLocation_End1()));
        line.AddPoint(to.StoredToGrid.Transform(runway->GetLocation_End2()));
        line.EndSegment();
        auto *section = AddElementSection(tree, new SRBGF_Section_LINS("Runway", line), runway, aCase);
        section->AddAsLastChild(new SRBGF_Section_ATRF("Width, " + shortDistance.GetDefaultUnitsName(),
                                                       shortDistance.BaseToDefault(runway->GetWidth())));
    }

    for (auto it = Dravik_GetFlightTracks(aCase); it.IsValid(); it.Increment()) {
        const Dravik_Chunk_FlightTrack *track = it.Value();
        const Dravik_Path path = track->GetPath();
        // A track whose path has no segments has no line to draw, so it is left out altogether,
        // name and description included.
        if (path.GetNumSegments() == 0)
            continue;
        // The path is laid out from the track's start cursor. The line that results is in plane
        // coordinates, hence PlaneToGrid below.
        const KVCG_Line line = path.CalculateProperties(track->GetCursor_Start()).GetLine();
        auto *section = AddElementSection(
            tree, new SRBGF_Section_LINS("Flight Track", to.PlaneToGrid.Transform(line)), track, aCase);
        section->AddAsLastChild(
            new SRBGF_Section_ATRS("Type", Dravik_FlightTrackTypeToName(track->GetFlightTrackType())));
        // One id stands for either a runway or a pad, so it is looked up as both, and a lookup
        // that finds nothing adds no child. A track whose id matches neither kind gets only its
        // type.
        if (const Dravik_Chunk_Runway *runway = Dravik_GetRunway(track->GetRunwayOrPad(), aCase))
            section->AddAsLastChild(new SRBGF_Section_ATRS("Runway", runway->GetInstanceName()));
        if (const Dravik_Chunk_VTOLPad *pad = Dravik_GetVTOLPad(track->GetRunwayOrPad(), aCase))
            section->AddAsLastChild(new SRBGF_Section_ATRS("VTOL Pad", pad->GetInstanceName()));
    }

    for (auto it = Dravik_GetMilitaryOperatingAreas(aCase); it.IsValid(); it.Increment())
        AddElementSection(
            tree,
            new SRBGF_Section_ARES("Military Operating Area",
                                   to.PlaneToGrid.Transform(it.Value()->GetBoundaryPolygonInPlaneCoords())),
            it.Value(), aCase);

    // Each route gives two sections, the centerline and then both edges together. Both repeat the
    // route's name, description and groups, so either can be understood without the other.
    for (auto it = Dravik_GetMilitaryTrainingRoutes(aCase); it.IsValid(); it.Increment()) {
        const Dravik_Chunk_MilitaryTrainingRoute *route = it.Value();
        AddElementSection(
            tree,
            new SRBGF_Section_LINS("Military Training Route",
                                   to.PlaneToGrid.Transform(route->GetCenterlineLineInPlaneCoords())),
            route, aCase);
        AddElementSection(tree,
                          new SRBGF_Section_LINM("Military Training Route Edges",
                                                 to.PlaneToGrid.Transform(route->GetEdgeLineInPlaneCoords(
                                                     Dravik_Chunk_MilitaryTrainingRoute::Side_Both))),
                          route, aCase);
    }

    for (auto it = Dravik_GetAttackRuns(aCase); it.IsValid(); it.Increment()) {
        const Dravik_Chunk_AttackRun *run = it.Value();
        // Computed once per attack run, since both sections below draw on it: the first takes the
        // nominal vector, the second the arcs and edges.
        const Dravik_Chunk_AttackRun::AttackRunGeographicalComponentsType parts =
            run->CalculateAttackRunGeographicalComponents();
        AddElementSection(
            tree,
            new SRBGF_Section_LINS("Attack Run Vector", to.PlaneToGrid.Transform(parts.NominalAttackVector)),
            run, aCase);
        KVCG_Line volume;
        // Gathers the three range arcs and the two side edges into one line, so that a single
        // transformation and a single section carry the whole volume. The list holds pointers into
        // parts, which outlives the loop.
        for (const KVCG_Line *part :
             {&parts.StartFireRangeArc, &parts.CeaseFireRangeArc, &parts.NominalFiringRangeArc,
              &parts.LeftFiringVolumeEdge, &parts.RightFiringVolumeEdge})
            volume.AddPoints(*part);
        AddElementSection(tree, new SRBGF_Section_LINM("Attack Run Volume", to.PlaneToGrid.Transform(volume)),
                          run, aCase);
    }
}

} // namespace

void AddNewMetadataSections(SRBGF_SectionTree &tree, Dravik_Case &scenarioCase, Dravik_Case &userCase,
                            const Dravik_Chunk_Scenario *scenario, bool tessam, bool kaldo, bool orvat,
                            bool rivvel, bool brisan) {
    // Read before anything is added, since both transformations lead into this system.
    const KVGIS_CoordinateSystem gridSystem = SRBGF_SectionTreeUtil_GetSectionTreeCoordinateSystem(tree);
    // Made ahead of the first insertion, so a failure to get either transformation leaves the tree
    // unchanged. A failure while an element is transformed comes later, when the sections before
    // it are already in the tree.
    const GridTransformations to{
        KVGIS_GetTransformation(Dravik_GetStoreageCoordinateSystem(), gridSystem),
        KVGIS_GetTransformation(Dravik_GetPlaneCoordinateSystem(scenarioCase), gridSystem)};

    tree.AddBeforeENDFSection(
        MakeSourceSection(scenarioCase, userCase, scenario, tessam, kaldo, orvat, rivvel, brisan));
    const Dravik_Chunk_Run &run = *Dravik_GetRun(scenarioCase);
    // The metric's code depends on the additional integer and hour parameters as well as on the
    // metric, while its units follow from the metric alone. All are taken from the scenario's run
    // settings.
    tree.AddBeforeENDFSection(new SRBGF_Section_MTRC(
        TESSAM_GetNoiseMetricRunFileCode(run.GetNoiseMetric(),
                                         run.GetNoiseMetric_AdditionalIntegerParameter(),
                                         run.GetNoiseMetric_AdditionalHourParameter()),
        TESSAM_GetNoiseMetricUnits(run.GetNoiseMetric())));
    // Declares values from zero up to the limit as data: 65 lies inside the range, while 1.0e10
    // lies above it and a negative value below it.
    tree.AddBeforeENDFSection(new SRBGF_Section_GTSH(0.0, MaximumValidDataPointValue));
    AddElementSections(tree, scenarioCase, to);
}
