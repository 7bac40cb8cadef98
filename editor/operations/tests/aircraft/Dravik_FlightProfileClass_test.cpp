// Profile classes of names that several aircraft lists hold, on small lists of this test's own
// (loaded without the start-up check that refuses such names): Kaldo before Orvat before Tessam
// for the class, Tessam first for the list's model name, substitutions resolved first, and the
// checks of a name two outside models know.

#include "AircraftTestSupport.h"
#include "DravikTestSupport.h"
#include "SondrelOwnProcess.h"

#include "Dravik_Chunk_AircraftSubstitution.h"
#include "Dravik_Chunk_FlightProfile.h"
#include "Dravik_Chunk_Site.h"
#include "Dravik_Message.h"
#include "Dravik_RequiredChunks.h"
#include "Dravik_RunUtils.h"
#include "Dravik_SortingAndFilteringKeys.h"

#include <gtest/gtest.h>

namespace {
const std::string FixtureDir = AIRCRAFT_FIXTURE_DIR;

// The hand-made database (AC-A and AC-B fixed wing, HX-1 a helicopter) with outside lists that
// share names with it and with each other.
void InstallSharedNames() {
    ResetSuiteFolder("orvat");
    WriteSuiteFile("tessam/Flight01.dat", ReadTextFile(FixtureDir + "/Flight01.dat"));
    WriteSuiteFile("tessam/Static01.dat", ReadTextFile(FixtureDir + "/Static01.dat"));
    WriteSuiteFile("rivvel/Flight02.dat", ReadTextFile(FixtureDir + "/Flight02.dat"));
    WriteSuiteFile("tessam/Old-to-New Aircraft Code Table.txt", "");
    // BOTH is also in the Kaldo list below but not in the hand-made database, while AC-A and HX-1
    // are also in that database.
    WriteSuiteFile("orvat/Shared Orvat Aircraft.txt", "\"BOTH\" \"BO001\" FixedWing \"%NC\"\n"
                                                      "\"AC-A\" \"AC001\" FixedWingVectoredThrust \"%NC\"\n"
                                                      "\"HX-1\" \"HX001\" Helicopter \"%Q\"\n");
    // AC-B is shared with the database and BOTH with Orvat; KR-1 is in the Kaldo list without
    // being in the Orvat one.
    WriteSuiteFile("kaldo/Kaldo Aircraft.txt", "KR-1\nAC-B\nBOTH\n");
    WriteSuiteFile("brisan/sources/Aircraft.csv", "BR-1,1\n");
}

// Replaces the contents of the current case with a new one that has its required chunks, and
// returns the current case itself. Tests must edit that one: the class lookup takes only a name,
// so a substitution added to a local case would not reach it.
Dravik_Case &FreshCurrentCase() {
    Dravik_Case fresh;
    Dravik_InsureRequiredChunksPresent(fresh);
    Dravik_GetCurrentCase()->Copy(fresh);
    return *Dravik_GetCurrentCase();
}

std::string Text(const KV_String &s) {
    return s.GetCharPtr();
}
} // namespace

// Each entry of the result is the name, its class number and the model name. AC-B shows the two
// orders apart: it has class 2 like the Kaldo-only KR-1, yet its model name is Tessam. BOTH, which
// the database lacks, shows Kaldo ahead of Orvat for the model name too.
TEST(FlightProfileClassOrder, KaldoBeforeOrvatBeforeTessamAndTessamFirstForTheModelName) {
    RUN_IN_A_PROCESS_OF_ITS_OWN();
    InstallSharedNames();
    EXPECT_EQ(InChildProcess([] {
                  Dravik_Case &aCase = FreshCurrentCase();
                  Dravik_Chunk_FlightProfile *p = Dravik_AddFlightProfile(aCase);
                  std::string out;
                  for (const char *name : {"BOTH", "AC-B", "AC-A", "HX-1", "KR-1"}) {
                      // One profile is reused for all names. The class is looked up by name alone,
                      // but the model name is read from the profile, so the aircraft has to be set
                      // first.
                      p->SetAircraft(name);
                      out += std::string(name) + ":" +
                             std::to_string(GetDravik_Chunk_FlightProfileClass(name)) +
                             Text(p->GetSortingAndFilteringKeyValue(
                                 Dravik_GetSortingAndFilteringKey_NoiseModelName(), aCase, false)) +
                             " ";
                  }
                  // A substituted name takes the class of the aircraft it stands for.
                  Dravik_Chunk_AircraftSubstitution *substitution = Dravik_AddAircraftSubstitution(aCase);
                  // NEW-1 is in none of the lists written above, so its class 2 can only come
                  // through BOTH.
                  substitution->SetNewAircraftName("NEW-1");
                  substitution->SetSubstitutionAircraft("BOTH");
                  out += "NEW-1:" + std::to_string(GetDravik_Chunk_FlightProfileClass("NEW-1"));
                  return out;
              }),
              "BOTH:2Kaldo AC-B:2Tessam AC-A:6Tessam HX-1:3Tessam KR-1:2Kaldo NEW-1:2");
}

TEST(FlightProfileClassOrder, ANameTwoOutsideModelsKnowIsCheckedAgainstBoth) {
    RUN_IN_A_PROCESS_OF_ITS_OWN();
    InstallSharedNames();
    EXPECT_EQ(
        InChildProcess([] {
            Dravik_Case &aCase = FreshCurrentCase();
            // With only Tessam selected, both models that know BOTH are left out, and the check
            // has to report each of them.
            Dravik_GetSite(aCase)->SetNoiseModels(Dravik_NoiseModelIdSet(Dravik_NoiseModelId_Tessam));
            Dravik_Chunk_AircraftSubstitution *substitution = Dravik_AddAircraftSubstitution(aCase);
            substitution->SetNewAircraftName("NEW-1");
            substitution->SetSubstitutionAircraft("BOTH");
            Dravik_Chunk_FlightProfile *p = Dravik_AddFlightProfile(aCase);
            // The profile carries the new name, not BOTH, so the messages must name the aircraft
            // used and the one it replaces.
            p->SetAircraft("NEW-1");
            Dravik_MessageSetGenerator generator;
            // The profile has no track and no segments, which accounts for the last two messages;
            // they are part of the expected text, so a change to those checks shows up here as
            // well.
            p->CheckCase(generator);
            std::string out;
            const Dravik_MessageSet set = generator.GetMessageSet();
            for (auto it = set.GetMessages(); it.IsValid(); it.Increment())
                out += Text(it.Value().Description) + "\n";
            return out;
        }),
        "Aircraft BOTH (which is being used as a substitute for NEW-1) is not supported by the selected "
        "noise "
        "model(s).  Either go to the \"Case\" window and select the Kaldo noise model, or else go to the "
        "flight profile and select another aircraft.\n"
        "Aircraft BOTH (which is being used as a substitute for NEW-1) is not supported by the selected "
        "noise "
        "model(s).  Either go to the \"Case\" window and select the Orvat noise model, or else go to the "
        "flight profile and select another aircraft.\n"
        "The flight track hasn't been set for the following flight profiles.\n"
        "The following flight profiles have no flight profile segments.  Every profile must have at least "
        "one "
        "segment.\n");
}

// Each character of the result answers one row of the table, in order. AC-A departing gives 1 even
// at airspeed 150, but 0 on an arrival or closed pattern. HX-1, a helicopter in the database,
// gives 0 even at airspeed 0. BOTH and KR-1 share class 2 and still differ, 1 against 0, so the
// class number alone does not decide.
TEST(FlightProfileClassOrder, AStaticRunupAsksTheTessamDatabaseFirst) {
    RUN_IN_A_PROCESS_OF_ITS_OWN();
    InstallSharedNames();
    EXPECT_EQ(InChildProcess([] {
                  // Called only to reset the current case, so that no substitution from elsewhere
                  // changes what a name means; the returned reference is not needed.
                  FreshCurrentCase();
                  std::string out;
                  struct Case {
                      Dravik_FlightTrackTypeType Type;
                      const char *Aircraft;
                      double Airspeed;
                  };
                  // The two Interfacility rows pin the airspeed limit for BOTH: 0.0001 still
                  // counts as a static run-up and 0.0002 no longer does.
                  for (const Case &c : {Case{Dravik_FlightTrackType_Departure, "AC-A", 150},
                                        Case{Dravik_FlightTrackType_Departure, "HX-1", 0},
                                        Case{Dravik_FlightTrackType_Departure, "CJ-1", 0},
                                        Case{Dravik_FlightTrackType_Departure, "BOTH", 0},
                                        Case{Dravik_FlightTrackType_Departure, "KR-1", 0},
                                        Case{Dravik_FlightTrackType_Interfacility, "BOTH", 0.0001},
                                        Case{Dravik_FlightTrackType_Interfacility, "BOTH", 0.0002},
                                        Case{Dravik_FlightTrackType_Arrival, "AC-A", 0},
                                        Case{Dravik_FlightTrackType_ClosedPattern, "AC-A", 0}})
                      out += Dravik_FirstSegmentIsStaticRunup(c.Type, c.Aircraft, c.Airspeed) ? "1" : "0";
                  return out;
              }),
              "100101000");
}
