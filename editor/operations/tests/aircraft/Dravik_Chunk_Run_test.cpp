// The run chunk's rule for the metric "ALM": Tessam computes it for no database aircraft whose name
// holds an asterisk. The rule needs such an aircraft, so the test's own database holds one.

#include "AircraftTestSupport.h"
#include "Dravik_Case.h"
#include "Dravik_Chunk_AircraftSubstitution.h"
#include "Dravik_Chunk_FlightProfile.h"
#include "Dravik_Chunk_Run.h"
#include "Dravik_Chunk_StaticProfile.h"
#include "Dravik_Message.h"
#include "SondrelOwnProcess.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {
// The errors of the run chunk's check; the metric's run-time note is not this rule's.
std::vector<std::string> RunErrors(Dravik_Case &aCase, const KV_UID &profile) {
    // A new generator for each call keeps the messages of one row out of the next.
    Dravik_MessageSetGenerator generator;
    Dravik_GetRun(aCase)->CheckCase(generator);
    std::vector<std::string> lines;
    const Dravik_MessageSet set = generator.GetMessageSet();
    for (auto it = set.GetMessages(); it.IsValid(); it.Increment()) {
        if (it.Value().Category != Dravik_MessageCategory_Error)
            continue;
        // Each line is the description followed by one tag per chunk id, in the order the message
        // holds them. The profile is recognized by its instance id and the run by its type id; any
        // other chunk shows as [?], so a message that points at the wrong place fails the
        // comparison.
        std::string line = it.Value().Description.GetCharPtr();
        for (auto id = it.Value().ChunkIds.GetIterator(); id.IsValid(); id.Increment())
            line += id.Value() == profile                      ? " [profile]"
                    : id.Value() == Dravik_GetRunChunkTypeId() ? " [run]"
                                                               : " [?]";
        lines.push_back(line);
    }
    return lines;
}
} // namespace

TEST(RunChunkAircraft, AlmIsAnErrorOnlyForAnAsteriskAircraftOfTessamsDatabases) {
    RUN_IN_A_PROCESS_OF_ITS_OWN();
    // The records are written before anything below looks an aircraft up. Just this one gets a
    // name with an asterisk; the others keep the defaults of their specs.
    FlyoverRecordSpec asterisk;
    asterisk.Name = "FX*16";
    WriteSuiteFile("tessam/Flight01.dat", FlyoverRecord(asterisk));
    WriteSuiteFile("tessam/Static01.dat", StaticRecord({}));
    WriteSuiteFile("rivvel/Flight02.dat", FlyoverRecord({}));

    Dravik_Case &aCase = *Dravik_GetCurrentCase();
    Dravik_Chunk_AircraftSubstitution *substitution = Dravik_AddAircraftSubstitution(aCase);
    // LOCAL-1 has no asterisk itself. The rule has to resolve the substitution first, and its
    // message then names FX*16, not the name the profile holds.
    substitution->SetNewAircraftName("LOCAL-1");
    substitution->SetSubstitutionAircraft("FX*16");
    Dravik_Chunk_Run *run = Dravik_GetRun(aCase);
    const std::string error = ".  Tessam does not support this metric for any NOISEFILE aircraft with an "
                              "asterisk * in its name. [run] [profile]";
    struct Case {
        const char *What;
        TESSAM_NoiseMetricType Metric;
        bool Static;
        const char *Aircraft;
        std::vector<std::string> Messages;
    } const cases[] = {
        {"a flight profile's database aircraft",
         TESSAM_NoiseMetric_ALM,
         false,
         "FX*16",
         {"You selected noise metric ALM for flight profile P, which uses aircraft FX*16" + error}},
        {"a substituted name",
         TESSAM_NoiseMetric_ALM,
         false,
         "LOCAL-1",
         {"You selected noise metric ALM for flight profile P, which uses aircraft FX*16" + error}},
        {"an asterisk name no database holds", TESSAM_NoiseMetric_ALM, false, "ZZ*9", {}},
        {"a database aircraft without an asterisk", TESSAM_NoiseMetric_ALM, true, "FX-16", {}},
        {"another metric", TESSAM_NoiseMetric_SEL, false, "FX*16", {}},
        {"no aircraft", TESSAM_NoiseMetric_ALM, false, "", {}},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.What);
        // The base pointer lets both kinds of profile share the naming, the parameter calls and
        // the deletion below.
        Dravik_Chunk *profile = nullptr;
        if (c.Static) {
            Dravik_Chunk_StaticProfile *s = Dravik_AddStaticProfile(aCase);
            s->SetAircraft(c.Aircraft);
            profile = s;
        } else {
            Dravik_Chunk_FlightProfile *f = Dravik_AddFlightProfile(aCase);
            f->SetAircraft(c.Aircraft);
            profile = f;
        }
        profile->SetInstanceName("P");
        run->SetNoiseMetric(c.Metric);
        // Both parameter fields get the profile in every row, whichever one the metric reads, so
        // the rows differ by metric, kind of profile and aircraft alone.
        run->SetNoiseMetric_AdditionalFlightOrStaticProfileParameter(profile->GetInstanceId());
        // SEL names its flight profile in a field of its own.
        run->SetNoiseMetric_AdditionalFlightProfileParameter(profile->GetInstanceId());
        // An empty expectation means no error of any kind from the run, not merely none from this
        // rule.
        EXPECT_EQ(RunErrors(aCase, profile->GetInstanceId()), c.Messages);
        // The next row adds a new profile, again named P, so the old one is removed first.
        aCase.DeleteChunk(profile->GetInstanceId());
    }
    // The profile gone, the rule is silent.
    run->SetNoiseMetric(TESSAM_NoiseMetric_ALM);
    // The run still holds the id of the last row's deleted profile, so the check has to cope with
    // an id that leads nowhere. The null id passed here serves the tags alone.
    EXPECT_TRUE(RunErrors(aCase, KV_UID()).empty());
}
