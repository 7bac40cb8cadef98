// The site chunk: its defaults through the case file, its checks and its daily periods.

#include "DravikTestSupport.h"
#include "Dravik_ChunkFieldChecks.h"
#include "Dravik_Chunk_Site.h"
#include "Dravik_Message.h"

#include <gtest/gtest.h>

TEST(Site, ANewSiteSavedAndLoadedKeepsItsValuesAndChecksums) {
    Dravik_Case saved;
    KV_RegistryFolder folder;
    StoreCase(saved, folder);
    Dravik_Case loaded;
    LoadCase(folder, loaded);
    const Dravik_Chunk_Site *a = Dravik_GetSite(saved), *b = Dravik_GetSite(loaded);
    EXPECT_EQ(a->GetFullChecksum(), b->GetFullChecksum());
    EXPECT_EQ(std::string(b->GetCaseName().GetCharPtr()), "(one-line title of this case)");
    EXPECT_EQ(b->GetReferencePointLocation().x, -90.0);
    EXPECT_EQ(b->GetAnnualOperatingDays(), 365);
    EXPECT_TRUE(b->GetShowField_FlightTrack_Heading());
}

TEST(Site, ChecksReportMissingNamesAndModels) {
    const struct {
        const char *CaseName, *SiteName, *ReferenceName;
        uint32_t Models;
        int Errors, Warnings;
    } cases[] = {{"c", "s", "r", 1, 0, 0}, {"   ", "s", "r", 1, 1, 0}, {"c", "", "r", 1, 1, 0},
                 {"c", "s", "", 1, 0, 1},  {"c", "s", "r", 0, 1, 0},   {"c", "s", "r", 64, 1, 0}};
    for (const auto &c : cases) {
        Dravik_Case aCase;
        Dravik_Chunk_Site *site = Dravik_GetSite(aCase);
        site->SetCaseName(c.CaseName);
        site->SetSiteName(c.SiteName);
        site->SetReferencePointName(c.ReferenceName);
        site->SetNoiseModels(Dravik_NoiseModelIdSet(c.Models));
        Dravik_MessageSetGenerator generator;
        site->CheckCase(generator);
        int errors = 0, warnings = 0;
        const Dravik_MessageSet set = generator.GetMessageSet();
        for (auto it = set.GetMessages(); it.IsValid(); it.Increment())
            (it.Value().Category == Dravik_MessageCategory_Error ? errors : warnings)++;
        EXPECT_EQ(errors, c.Errors) << c.CaseName << "|" << c.SiteName << "|" << c.Models;
        EXPECT_EQ(warnings, c.Warnings) << c.ReferenceName;
    }
}

TEST(Site, AStoredPeriodCountOutsideTheListIsADamagedField) {
    using Site = Dravik_Chunk_Site;
    EXPECT_EQ(std::string(Site::NumDailyPeriodsTypeToName(Site::NumDailyPeriods_2).GetCharPtr()),
              "2  (day, night)");
    EXPECT_EQ(std::string(Site::NumDailyPeriodsTypeToName(Site::NumDailyPeriods_3).GetCharPtr()),
              "3  (day, evening, night)");
    AssertActionScope fatal(KV_BadAssertAction_FatalError);
    KV_RegistryFolder folder;
    KV_SetInt32(&folder, "NumDailyPeriods", 4);
    Dravik_Case aCase;
    try {
        Dravik_GetSite(aCase)->LoadFromFolder(&folder);
        ADD_FAILURE() << "four periods were read";
    } catch (const Dravik_DamagedFieldException &e) {
        EXPECT_STREQ(e.Key.GetCharPtr(), "NumDailyPeriods");
        EXPECT_STREQ(e.Value.GetCharPtr(), "4");
    }
}
