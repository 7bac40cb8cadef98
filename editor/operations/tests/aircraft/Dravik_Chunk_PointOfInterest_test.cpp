// The Kaldo warning of points of interest: only for a low receiver, only when the site runs Kaldo
// and the case has Kaldo operations, one merged message for all such points.

#include "Dravik_Chunk_FlightProfile.h"
#include "Dravik_Chunk_PointOfInterest.h"
#include "OperationsAircraftSupport.h"
#include "OperationsTestSupport.h"
#include "SondrelOwnProcess.h"

#include <gtest/gtest.h>

namespace ops = OperationsTest;

namespace {
// The id is used as a bit mask of models, which is why a case takes it as a uint32_t.
constexpr uint32_t Kaldo = Dravik_NoiseModelId_Kaldo;
const std::string Warning = "W: Kaldo points of interest should have non-zero heights\nThe Kaldo noise model "
                            "sometimes crashes if points of interest have heights less than 1 foot.";
} // namespace

TEST(PointOfInterestKaldo, ALowReceiverIsWarnedOnlyWhenKaldoRunsOperations) {
    RUN_IN_A_PROCESS_OF_ITS_OWN();
    InstallOperationsAircraft();
    struct Case {
        const char *Name;
        uint32_t Models;
        const char *ProfileAircraft; // none: no flight profile
        double Height;
        bool Warned;
    };
    // One foot is 0.3048, and 0.304796952 is that times 0.99999, so a height short of the foot by
    // one part in 100,000 still passes while 0.3 is warned. The later rows keep the low 0.3 and
    // take away one condition each, so silence there comes from the models or the profile and not
    // from the height.
    const Case cases[] = {
        {"low, Kaldo operations", Kaldo, "KR-47", 0.3, true},
        {"at the limit", Kaldo, "KR-47", 0.304796952, false},
        {"one foot", Kaldo, "KR-47", 0.3048, false},
        {"no Kaldo operations", Kaldo, nullptr, 0.3, false},
        {"a profile Kaldo does not compute", Kaldo, "AC-A", 0.3, false},
        {"site without Kaldo", Dravik_NoiseModelId_Tessam, "KR-47", 0.3, false},
    };
    for (const Case &c : cases) {
        Dravik_Case &aCase = CurrentOperationsCase(c.Models);
        if (c.ProfileAircraft)
            Dravik_AddFlightProfile(aCase)->SetAircraft(c.ProfileAircraft);
        Dravik_Chunk_PointOfInterest *poi = Dravik_AddPointOfInterest(aCase);
        poi->SetHeight(c.Height);
        // The whole list is compared, so an unrelated message on the point fails the row as well.
        EXPECT_EQ(ops::Messages(*poi),
                  c.Warned ? std::vector<std::string>{Warning} : std::vector<std::string>{})
            << c.Name;
        aCase.DeleteChunk(poi->GetInstanceId());
    }
}

TEST(PointOfInterestKaldo, SeveralLowReceiversShareOneWarning) {
    RUN_IN_A_PROCESS_OF_ITS_OWN();
    InstallOperationsAircraft();
    Dravik_Case &aCase = CurrentOperationsCase(Kaldo);
    Dravik_AddFlightProfile(aCase)->SetAircraft("KR-64");
    Dravik_Chunk_PointOfInterest *a = Dravik_AddPointOfInterest(aCase);
    Dravik_Chunk_PointOfInterest *b = Dravik_AddPointOfInterest(aCase);
    const Dravik_Chunk_PointOfInterest *high = Dravik_AddPointOfInterest(aCase);
    a->SetHeight(0);
    b->SetHeight(0.1);
    // The third point keeps the height it was created with and must add nothing: 0 and 0.1 are the
    // two low ones, hence the suffix x2 on a single text.
    EXPECT_EQ(ops::MergedMessages({a, b, high}), std::vector<std::string>{Warning + " x2"});
}
