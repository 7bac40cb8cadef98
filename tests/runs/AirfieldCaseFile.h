#pragma once
// The runs tests' small airfield (MakeAirfieldCase, Tessam alone) as a case file of a suite tree of
// the test's own, moved to a site of the test's choosing and run by the built runcase as a user
// would; and the comparison of a message with the wrapped text the programs print.

#include "DravikRunTestSupport.h"
#include "RunCaseProgram.h"

#include "Dravik_Case_IO.h"
#include "Dravik_Chunk_Contours.h"
#include "Dravik_Chunk_FlightProfile.h"
#include "Dravik_Chunk_Grid.h"
#include "Dravik_Chunk_MilitaryOperatingArea.h"
#include "Dravik_Chunk_MilitaryTrainingRoute.h"
#include "Dravik_Chunk_PointOfInterest.h"
#include "Dravik_Chunk_Run.h"
#include "Dravik_Chunk_Runway.h"
#include "Dravik_Chunk_Scenario.h"
#include "Dravik_Chunk_Site.h"
#include "Dravik_Chunk_StaticPad.h"
#include "Dravik_Chunk_TrainingProfile.h"

#include <filesystem>
#include <string>
#include <utility>

namespace run_test {

// The airfield case as a case file of its own suite tree: built on the current case, moved so that
// its reference point lies at the site, and saved by Save once the test has changed it.
struct AirfieldCaseFile {
    SuiteTreeScope Tree;
    std::filesystem::path CaseFile = Tree.Cases() / "Field.dravik";

    explicit AirfieldCaseFile(const KV_Point<double> &site = KV_Point<double>(10, 45)) {
        // The case check reads the outside models' aircraft lists.
        for (const char *model : {"orvat", "kaldo"})
            std::filesystem::copy(std::filesystem::path(SONDREL_SUITE_DIR) / model, Tree.Root() / model,
                                  std::filesystem::copy_options::recursive);
        Dravik_Case &aCase = MakeAirfieldCase();
        Dravik_Chunk_Site *s = Dravik_GetSite(aCase);
        const KV_Point<double> shift(site.x - s->GetReferencePointLocation().x,
                                     site.y - s->GetReferencePointLocation().y);
        const auto moved = [&shift](const KV_Point<double> &p) {
            return KV_Point<double>(p.x + shift.x, p.y + shift.y);
        };
        s->SetReferencePointLocation(site);
        s->SetNoiseModels(Dravik_NoiseModelIdSet(Dravik_NoiseModelId_Tessam));
        int32_t runways = 0;
        for (auto it = Dravik_GetRunways(aCase); it.IsValid(); it.Increment()) {
            it.Value()->SetInstanceName(("RW" + std::to_string(++runways)).c_str());
            it.Value()->SetLocation_End1(moved(it.Value()->GetLocation_End1()));
            it.Value()->SetLocation_End2(moved(it.Value()->GetLocation_End2()));
        }
        for (auto it = Dravik_GetStaticPads(aCase); it.IsValid(); it.Increment())
            it.Value()->SetLocation(moved(it.Value()->GetLocation()));
        for (auto it = Dravik_GetPointsOfInterest(aCase); it.IsValid(); it.Increment())
            it.Value()->SetLocation(moved(it.Value()->GetLocation()));
        // What the case check asks of the profiles: points by increasing track distance, none beyond
        // the end of the track.
        for (auto it = Dravik_GetFlightProfiles(aCase); it.IsValid(); it.Increment()) {
            Dravik_Chunk_FlightProfile *profile = it.Value();
            auto points = profile->GetSegments();
            const int32_t n = points.GetNumElements();
            if (n > 1 && points[0].GetDistance() > points[n - 1].GetDistance())
                for (int32_t i = 0; i < n / 2; ++i)
                    std::swap(points[i], points[n - 1 - i]);
            if (profile->GetInstanceName() == KV_String("DEP16"))
                points[n - 1].SetDistance(9000);
            profile->SetSegments(points);
        }
        Dravik_Chunk_Grid *grid = Dravik_GetGrid(aCase);
        grid->SetCenterLocation(KV_Point<double>(0, 0));
        grid->SetSpacing(KV_Point<double>(152.4, 152.4));
        grid->SetNumPoints(KV_Point<int32_t>(41, 41));
        KV_Array<double> levels(4);
        for (int32_t i = 0; i < 4; ++i)
            levels[i] = 55 + 5 * i;
        Dravik_GetContours(aCase)->SetContourLevels(levels);
        Dravik_GetRun(aCase)->SetErrorResponse(Dravik_Chunk_Run::ErrorResponse_HaltRun);
        Dravik_GetScenarios(aCase).Value()->SetFileIdName("Baseline");
    }
    Dravik_Case &Case() const { return *Dravik_GetCurrentCase(); }
    void Save() const { Dravik_SaveCase(Name(CaseFile), Case(), Dravik_CaseFileFormat_XML); }
    Outcome Run() const {
        Save();
        return StartAndWait({RUNCASE_PROGRAM, "--suite", Tree.Root().string(), CaseFile.string()},
                            Tree.Root());
    }
    std::filesystem::path File(const std::string &scenario, const std::string &tail) const {
        return Tree.Cases() / ("Field - " + scenario + tail);
    }
};

// The runs tests' small airfield run by the route model alone, with the route model's operations
// (an operating area, a route, an avoidance area, an airspace profile on each of the two) at a site
// where they lie within its grid of 11 by 11 points 6 km apart.
struct RouteCaseFile : AirfieldCaseFile {
    RouteCaseFile() : AirfieldCaseFile(KV_Point<double>(-90, 40)) {
        AddAirspaceOperations(Case());
        // The profile tied to no area or route, which the check refuses.
        for (auto it = Dravik_GetTrainingProfiles(Case()); it.IsValid(); it.Increment())
            if (it.Value()->GetInstanceName() == KV_String("LOOSE")) {
                Case().DeleteChunk(it.Value()->GetInstanceId());
                break;
            }
        Dravik_GetSite(Case())->SetNoiseModels(Dravik_NoiseModelIdSet(Dravik_NoiseModelId_Rivvel));
        Dravik_Chunk_Grid *grid = Dravik_GetGrid(Case());
        grid->SetSpacing(KV_Point<double>(6000, 6000));
        grid->SetNumPoints(KV_Point<int32_t>(11, 11));
    }
    Dravik_Chunk_MilitaryOperatingArea &Area() const {
        return *Dravik_GetMilitaryOperatingAreas(Case()).Value();
    }
    Dravik_Chunk_MilitaryTrainingRoute &Route() const {
        return *Dravik_GetMilitaryTrainingRoutes(Case()).Value();
    }
    Dravik_Chunk_TrainingProfile &AreaProfile() const { return *Dravik_GetTrainingProfiles(Case()).Value(); }
};

// Whether the text holds the part, with line breaks and runs of blanks as single blanks: the
// messages come wrapped to the console's width.
inline bool Holds(const std::string &text, const std::string &part) {
    const auto flat = [](const std::string &t) {
        std::string out;
        for (const char ch : t) {
            const bool blank = ch == ' ' || ch == '\n' || ch == '\r';
            if (!blank || (!out.empty() && out.back() != ' '))
                out += blank ? ' ' : ch;
        }
        return out;
    };
    return flat(text).find(flat(part)) != std::string::npos;
}

} // namespace run_test
