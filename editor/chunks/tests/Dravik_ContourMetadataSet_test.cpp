// The case's default metadata: every element set, contact fields joined without stray commas,
// the clock's date and time, and the user's values merged over them.

#include "DravikTestSupport.h"
#include "Dravik_Chunk_Site.h"
#include "Dravik_ContourMetadataSet.h"
#include "Dravik_RequiredChunks.h"
#include "w32_kernel.h"

#include <cstdio>
#include <gtest/gtest.h>
#include <string>

namespace {
std::string Value(const Dravik_ContourMetadataSet &set, int id) {
    return set.GetElementValue(static_cast<Dravik_MetadataElementIdType>(id)).GetCharPtr();
}
} // namespace

TEST(ContourMetadataDefaults, EveryElementTakesItsSiteFieldClockOrFixedText) {
    Dravik_Case aCase;
    Dravik_InsureRequiredChunksPresent(aCase);
    Dravik_Chunk_Site *site = Dravik_GetSite(aCase);
    site->SetContact_Name(" Ann Lee ");
    site->SetContact_Organization("");
    site->SetContact_City("Austin");
    site->SetContact_State("  ");
    site->SetContact_Country("USA");
    site->SetCaseName("Base Study");
    site->SetSiteName("North Field");

    // Today by the clock the program reads: the tests' virtual clock may have been moved on by an
    // earlier test of the same process.
    SYSTEMTIME now{};
    GetLocalTime(&now);
    char date[16], year[8];
    std::snprintf(date, sizeof date, "%04d%02d%02d", now.wYear, now.wMonth, now.wDay);
    std::snprintf(year, sizeof year, "%04d", now.wYear);
    const Dravik_ContourMetadataSet defaults = Dravik_GetCaseDefaultContourMetadataSet(aCase);
    for (int id = 0; id < Dravik_MetadataElementId_Num; ++id)
        EXPECT_TRUE(defaults.ElementValueIsSet(static_cast<Dravik_MetadataElementIdType>(id))) << id;

    const std::pair<int, std::string> cases[] = {
        {0, "Ann Lee"}, // name and organization, the empty one left out
        {1, date},
        {3, "Base Study"},
        {4, "Austin, USA"}, // city, state, country with a blank state
        {5, "Ann Lee"},
        {9, year},
        {10, "Ground Condition"},
        {14, "Noise Contours, Sondrel"},
        {15, "North Field"},
        {18, " Ann Lee "}, // taken as the site holds it
        {21, "Mailing and Physical"},
        {31, "Unclassified"},
        {38, " Ann Lee "},
        {52, "Unknown"},
        {54, "None"},
    };
    for (const auto &[id, expected] : cases)
        EXPECT_EQ(Value(defaults, id), expected) << id;
    const std::string time = Value(defaults, 2);
    EXPECT_EQ(time.size(), 6u);
    EXPECT_EQ(time.find_first_not_of("0123456789"), std::string::npos) << time;
    EXPECT_NE(Value(defaults, 33).find(", "), std::string::npos);

    Dravik_ContourMetadataSet titled;
    titled.SetElementValue(static_cast<Dravik_MetadataElementIdType>(3), "Noise of 2027");
    const Dravik_ContourMetadataSet merged = Dravik_MergeContourMetadataSets(titled, defaults);
    EXPECT_EQ(Value(merged, 3), "Noise of 2027");
    EXPECT_EQ(Value(merged, 0), "Ann Lee");
}

TEST(ContourMetadataDefaults, TheEmptySetsChecksumIsEachIdWithAZeroByte) {
    KV_Hasher expected, actual;
    for (int32_t id = 0; id < Dravik_MetadataElementId_Num; ++id)
        expected << id << static_cast<uint8_t>(0);
    actual << Dravik_ContourMetadataSet();
    EXPECT_EQ(actual.GetHash(), expected.GetHash());
}
