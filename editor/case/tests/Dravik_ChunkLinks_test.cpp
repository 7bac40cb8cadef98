// The natural name order and links between chunks stored in case files.

#include "DravikTestSupport.h"
#include "Dravik_ChunkLinks.h"
#include "Dravik_Chunk_Runway.h"
#include "Dravik_Chunk_VTOLPad.h"

#include <gtest/gtest.h>

TEST(NameCompare, OrdersDigitRunsByValueAndLettersWithoutCase) {
    const struct {
        const char *A, *B;
        int Expected;
    } cases[] = {
        {"Runway 9", "Runway 10", -1},
        {"a10", "A11", -1},
        {"x7", "X007", 0},
        {"2", "A", -1},
        {"abc", "abcd", -1},
        {"abcd", "abc", 1},
        {"", "", 0},
        {"r8", "R9", -1},
        {"R10", "R9", 1},
        {"A", "a", 0},
        {"\xe9", "A", -1},
        {"a123456789", "a1", -1},
        {"a", "1", 1},
        {"Pad7b", "Pad7a", 1},
        {"007x", "7y", -1},
    };
    for (const auto &c : cases)
        EXPECT_EQ(Dravik_NameCompare(c.A, c.B), c.Expected) << c.A << " vs " << c.B;
}

namespace {
struct LinkFixture : testing::Test {
    Dravik_Case Case;
    Dravik_Chunk_Runway *Runway = Dravik_AddRunway(Case);
    Dravik_Chunk_VTOLPad *Pad = Dravik_AddVTOLPad(Case);
    KV_RegistryFolder Folder;

    void SetUp() override {
        Runway->SetInstanceName("32R");
        Pad->SetInstanceName("H1");
    }
    void Read(KV_UID &id, KV_String &previous, const KV_UID &fallback = KV_UID(7, 7, 7, 7)) {
        Dravik_GetChunkId(id, previous, &Folder, "RunwayOrPad", fallback, Case, Dravik_GetRunwayChunkTypeId(),
                          Dravik_GetVTOLPadChunkTypeId());
    }
};
} // namespace

TEST_F(LinkFixture, ALinkIsWrittenWithTheLinkedNameAndTheRememberedOne) {
    Dravik_SetChunkId(&Folder, "RunwayOrPad", Runway->GetInstanceId(), "old 32R", Case);
    EXPECT_EQ(KV_GetUID(&Folder, "RunwayOrPad", KV_UID()), Runway->GetInstanceId());
    EXPECT_EQ(std::string(KV_GetString(&Folder, "RunwayOrPadName", "").GetCharPtr()), "32R");
    EXPECT_EQ(std::string(KV_GetString(&Folder, "PreviousRunwayOrPadName", "").GetCharPtr()), "old 32R");

    KV_RegistryFolder dangling;
    Dravik_SetChunkId(&dangling, "RunwayOrPad", KV_UID(9, 9, 9, 9), "", Case);
    EXPECT_FALSE(dangling.DoesExist("RunwayOrPadName"));
    EXPECT_FALSE(dangling.DoesExist("PreviousRunwayOrPadName"));
}

TEST_F(LinkFixture, ALinkResolvesByUIDThenByNameInEitherTypeThenToTheDefault) {
    KV_UID id;
    KV_String previous;

    Dravik_SetIdAndName(&Folder, "RunwayOrPad", Runway->GetInstanceId(), "stale name");
    KV_SetString(&Folder, "PreviousRunwayOrPadName", "remembered");
    Read(id, previous);
    EXPECT_EQ(id, Runway->GetInstanceId());
    EXPECT_EQ(std::string(previous.GetCharPtr()), "remembered");

    Folder.DeleteAll();
    Dravik_SetIdAndName(&Folder, "RunwayOrPad", KV_UID(5, 5, 5, 5), "32R");
    Read(id, previous);
    EXPECT_EQ(id, Runway->GetInstanceId());
    EXPECT_EQ(std::string(previous.GetCharPtr()), "32R");

    Dravik_SetIdAndName(&Folder, "RunwayOrPad", KV_UID(5, 5, 5, 5), "H1");
    Read(id, previous);
    EXPECT_EQ(id, Pad->GetInstanceId());

    Dravik_SetIdAndName(&Folder, "RunwayOrPad", KV_UID(5, 5, 5, 5), "gone");
    Read(id, previous);
    EXPECT_EQ(id, KV_UID(7, 7, 7, 7));
    EXPECT_EQ(std::string(previous.GetCharPtr()), "gone");
    KV_SetString(&Folder, "PreviousRunwayOrPadName", "kept");
    Read(id, previous);
    EXPECT_EQ(std::string(previous.GetCharPtr()), "kept");
}
