// The points of each profile's merged flight path as the case check counts them from the case,
// against Tessam's own count of the operations deck the editor writes of that case: the two must
// agree for every kind of track, turning tracks, points inside turns and at the track's end,
// power changes, displacements, helicopters and civil aircraft, and both layouts of a turn.

#include "DravikRunTestSupport.h"
#include "FlightProfileTestSupport.h"
#include "SondrelTempFolder.h"

#include "Dravik_Chunk_FlightProfile.h"
#include "Dravik_Chunk_FlightTrack.h"
#include "Dravik_CreateOPSFile.h"
#include "Dravik_Message.h"
#include "Dravik_NoisefilePowerSetting.h"
#include "Dravik_RunUtils.h"
#include "Dravik_ZephalRecords.h"

#include "TESSAM_Data.h"
#include "TESSAM_Flight.h"
#include "TESSAM_Operations.h"
#include "TESSAM_Output.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <sstream>
#include <string>
#include <vector>

namespace {
namespace fs = std::filesystem;
using namespace run_test;

Dravik_FlightProfileSegment At(double distance, double airspeed, double power) {
    Dravik_FlightProfileSegment point = Point({distance, 300, airspeed, Dravik_AltitudeReference_AGL});
    point.SetNoisefilePowerSetting(Dravik_NoisefilePowerSettingToken(
        power, Dravik_NoisefilePowerSettingToken::OperationPowerCode_Unknown,
        Dravik_NoisefilePowerSettingToken::InterpolationCode_Unspecified));
    return point;
}

struct ProfileCase {
    const char *Name;
    const char *Aircraft;
    Dravik_FlightTrackTypeType Kind;
    std::vector<Dravik_FlightProfileSegment> Points;
    double Displacement = 0; // take-off, or landing on an arrival (m)
};

// A track of every kind that turns: a straight start, a turn of 200 degrees (four arc pieces), a
// straight leg and a full circle; 3,000 + 3,491 + 2,000 + 6,283 m.
std::initializer_list<Dravik_PathSegment> TurningPath() {
    static const std::initializer_list<Dravik_PathSegment> path = {
        Dravik_PathSegment(3000, 0), Dravik_PathSegment(1000, 200), Dravik_PathSegment(2000, 0),
        Dravik_PathSegment(1000, -360)};
    return path;
}

const std::vector<ProfileCase> &Cases() {
    static const std::vector<ProfileCase> cases = {
        // Power changes inside the turn and the circle, a point at the track's end.
        {"DEPTURN",
         "FX-16",
         Dravik_FlightTrackType_Departure,
         {At(0, 0, 100), At(1500, 160, 100), At(4000, 200, 90), At(7000, 250, 85), At(10000, 250, 80),
          At(14774.5, 250, 80)},
         150},
        // Points within 100 ft of the turn's start and end, and beyond the track's end.
        {"DEPSNAP",
         "FX-16",
         Dravik_FlightTrackType_Departure,
         {At(0, 0, 100), At(2990, 160, 95), At(6505, 200, 90), At(16000, 250, 90)}},
        // A helicopter's power change 49 ft past a point near one radian into the turn, where the
        // new subflight cuts the arc.
        {"DEPCLOSE",
         "HX-60",
         Dravik_FlightTrackType_Departure,
         {At(0, 0, 100), At(500, 80, 90), At(3990, 100, 90), At(4005, 100, 80), At(9000, 100, 80)}},
        {"ARRTURN",
         "TX-38",
         Dravik_FlightTrackType_Arrival,
         {At(14000, 200, 75), At(9000, 180, 70), At(4000, 160, 70), At(0, 140, 65)},
         300},
        {"PATTURN",
         "FX-16",
         Dravik_FlightTrackType_ClosedPattern,
         {At(0, 0, 100), At(2000, 160, 90), At(5000, 200, 80), At(12000, 200, 80), At(14700, 150, 70)},
         100},
        // An interfacility flight from rest (a takeoff roll) and one under way.
        {"ITFREST",
         "FX-16",
         Dravik_FlightTrackType_Interfacility,
         {At(0, 0, 100), At(1000, 160, 90), At(8000, 200, 80), At(14000, 200, 80)}},
        {"ITFAIR",
         "FX-16",
         Dravik_FlightTrackType_Interfacility,
         {At(0, 200, 90), At(3500, 200, 80), At(9000, 200, 90)}},
        // A helicopter's airspeed comes from its noise data; no ground roll.
        {"HELIDEP",
         "HX-60",
         Dravik_FlightTrackType_Departure,
         {At(0, 0, 100), At(500, 80, 90), At(5000, 100, 80), At(13000, 100, 80)}},
        {"CIVDEP",
         "CJ-700",
         Dravik_FlightTrackType_Departure,
         {At(0, 0, 100), At(1200, 150, 95), At(6000, 200, 90)}},
    };
    return cases;
}

class MergedPathCount : public ::testing::Test {
protected:
    void SetUp() override {
        std::string pattern = (fs::temp_directory_path() / "mergedpath-XXXXXX").string();
        Folder = sondrel_test::MadeTempFolder(pattern);
    }
    void TearDown() override { fs::remove_all(Folder); }

    fs::path Folder;
    std::ostringstream Console;
    tessam::TESSAM_Output Output{&Console};
    tessam::TESSAM_Program Model;
};

TEST_F(MergedPathCount, TheChecksCountIsTessamsCountOfTheWrittenDeck) {
    Dravik_Case &aCase = MakeAirfieldCase();
    std::vector<const Dravik_Chunk_FlightProfile *> profiles;
    for (const ProfileCase &c : Cases()) {
        Dravik_Chunk_FlightTrack *track =
            AddTrack(aCase, c.Kind, (std::string("T") + c.Name).substr(0, 8).c_str(), TurningPath());
        if (c.Kind == Dravik_FlightTrackType_Interfacility)
            track->SetSecondaryDestinationRunwayOrPad(track->GetRunwayOrPad());
        Dravik_Chunk_FlightProfile *profile = AddProfile(aCase, c.Aircraft, c.Points, track);
        profile->SetInstanceName(c.Name);
        profile->SetNumOperations_Day(1);
        if (c.Kind == Dravik_FlightTrackType_Arrival)
            profile->SetDisplacement_Landing(c.Displacement);
        else
            profile->SetDisplacement_Takeoff(c.Displacement);
        profiles.push_back(profile);
    }
    const fs::path ops = Folder / "case.ops";
    const Dravik_ZephalRecordSet requests(aCase, Dravik_ZephalRecordSet::OperationSubset_Tessam);
    Dravik_MessageSetGenerator messages;
    Dravik_CreateOPSFile(Name(ops), Dravik_OPSFileTarget_Tessam, aCase, requests, messages);
    ASSERT_FALSE(messages.ContainsErrors());
    Model.out = &Output;
    Model.run.ioPath = (sondrel_test::ProgramPath(Folder) + "/").append(243, ' ').substr(0, 243);
    Model.run.opsfil = std::string("case.ops").append(4, ' ');
    try {
        tessam::TESSAM_ReadOperations(Model);
    } catch (const tessam::TESSAM_Stop &) {
        FAIL() << "Tessam refused the deck: " << Console.str();
    }
    const tessam::TESSAM_Case &c = Model.cs;
    for (const char *metric : {"DNL      ", "ALM      "}) {
        Model.run.metric = metric;
        const OPS_TurnLayout layout = OPS_TrackLayout::TurnLayoutOf(metric);
        for (const Dravik_Chunk_FlightProfile *profile : profiles) {
            const std::string name = profile->GetInstanceName().GetCharPtr();
            SCOPED_TRACE(name + " under " + metric);
            const int i = tessam::TESSAM_FindById(c.flightProf, c.nFlightProfiles,
                                                  name + std::string(10 - name.size(), ' '));
            ASSERT_GT(i, 0);
            const tessam::TESSAM_FlightProfile &read = c.flightProf[size_t(i)];
            const int track = tessam::TESSAM_FindById(c.tracks, c.nTracks, read.trackId);
            ASSERT_GT(track, 0);
            const int expected = tessam::TESSAM_MergedPathPoints(Model, i, track);
            EXPECT_GT(expected, 8);
            EXPECT_EQ(profile->GetTessamMergedPathPoints(layout), expected);
        }
    }
}

} // namespace
