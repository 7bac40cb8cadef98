// The Kaldo operations file with a rotorcraft list of the test's own: Kaldo knows an aircraft by
// the first 10 characters of its name, so two names that share them must not reach one file.

#include "AircraftTestSupport.h"
#include "DravikTestSupport.h"
#include "SondrelOwnProcess.h"

#include "Dravik_Case.h"
#include "Dravik_Chunk_FlightProfile.h"
#include "Dravik_CreateOPSFile.h"
#include "Dravik_Message.h"
#include "Dravik_ZephalRecords.h"

#include "KV_Exception.h"
#include "KV_FileName.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>

namespace {

// Puts one flight profile per name into a new case and asks for the Kaldo file. Gives the file's
// text when the writer finishes, or the joined message texts when it cancels, so one string
// comparison covers both outcomes.
std::string KaldoFileOf(std::initializer_list<const char *> aircraft) {
    Dravik_Case aCase;
    for (const char *name : aircraft)
        Dravik_AddFlightProfile(aCase)->SetAircraft(name);
    const Dravik_ZephalRecordSet requests(aCase, Dravik_ZephalRecordSet::OperationSubset_Tessam);
    Dravik_MessageSetGenerator messages;
    const std::string file = AircraftSuiteTree() + "/kaldo.ops";
    try {
        Dravik_CreateOPSFile(KV_FileName(file.c_str()), Dravik_OPSFileTarget_Kaldo, aCase, requests,
                             messages);
    } catch (const KV_CancelCurrentOperationException &) {
        const Dravik_MessageSet set = messages.GetMessageSet();
        // A file left on disk by a cancelled run puts "file " in front of the messages, so an
        // expected text without that prefix also demands that no file exists.
        std::string errors = std::filesystem::exists(file) ? "file " : "";
        for (auto it = set.GetMessages(); it.IsValid(); it.Increment())
            errors += it.Value().Description.GetCharPtr();
        return errors;
    }
    return ReadTextFile(file);
}

} // namespace

TEST(KaldoOperationsFile, TwoAircraftOfOneIdStopTheRunNamingBoth) {
    RUN_IN_A_PROCESS_OF_ITS_OWN();
    const std::string fixtures = AIRCRAFT_FIXTURE_DIR;
    WriteSuiteFile("tessam/Flight01.dat", ReadTextFile(fixtures + "/Flight01.dat"));
    WriteSuiteFile("tessam/Static01.dat", ReadTextFile(fixtures + "/Static01.dat"));
    WriteSuiteFile("rivvel/Flight02.dat", ReadTextFile(fixtures + "/Flight02.dat"));
    ResetSuiteFolder("orvat");
    // Both LONGBOW names are 15 characters long and share their first ten, "KR-47 LONG"; KR-64 is
    // shorter than that and clashes with neither.
    WriteSuiteFile("kaldo/Kaldo Aircraft.txt", "KR-47 LONGBOW A\nKR-47 LONGBOW B\nKR-64\n");
    EXPECT_EQ(
        InChildProcess([] {
            // KR-64 stands between the two, so the clash has to be found between profiles that are
            // not neighbours.
            return KaldoFileOf({"KR-47 LONGBOW A", "KR-64", "KR-47 LONGBOW B"});
        }),
        "The aircraft \"KR-47 LONGBOW A\" and \"KR-47 LONGBOW B\" have the same Kaldo aircraft id \"KR-47 "
        "LONG\", so Kaldo would fly both with the data of one.  Only the first 10 characters of an "
        "aircraft name tell Kaldo aircraft apart.");
}
