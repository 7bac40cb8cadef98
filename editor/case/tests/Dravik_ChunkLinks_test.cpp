// The natural name order and links between chunks stored in case files, and a case file whose
// linked object is gone.

#include "DravikTemporaryFolder.h"
#include "DravikTestSupport.h"
#include "Dravik_Case_IO.h"
#include "Dravik_CheckCase.h"
#include "Dravik_ChunkFieldChecks.h"
#include "Dravik_ChunkLinks.h"
#include "Dravik_Chunk_AttackRun.h"
#include "Dravik_Chunk_FlightProfile.h"
#include "Dravik_Chunk_FlightTrack.h"
#include "Dravik_Chunk_MilitaryOperatingArea.h"
#include "Dravik_Chunk_MilitaryTrainingRoute.h"
#include "Dravik_Chunk_NavAid.h"
#include "Dravik_Chunk_Radial.h"
#include "Dravik_Chunk_Runway.h"
#include "Dravik_Chunk_Site.h"
#include "Dravik_Chunk_StaticPad.h"
#include "Dravik_Chunk_StaticProfile.h"
#include "Dravik_Chunk_Target.h"
#include "Dravik_Chunk_TrainingProfile.h"
#include "Dravik_Chunk_VTOLPad.h"
#include "Dravik_KeysOnlySave.h"
#include "Dravik_Message.h"
#include "Dravik_RequiredChunks.h"

#include "KVXREG_XMLRegistrySupport.h"
#include "SondrelProgramText.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <iterator>
#include <set>
#include <string>
#include <typeinfo>
#include <vector>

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

// The case reader sets each object's keys beside its file's from a save of the keys alone: the link
// written there holds every key and kind of the full one, and its names (the remembered one is
// set beside the file's name), only the identifier's digits are left out.
TEST_F(LinkFixture, ALinkWrittenBesideTheFilesKeysHoldsItsKeysKindsAndNames) {
    Dravik_SetChunkId(&Folder, "RunwayOrPad", Runway->GetInstanceId(), "old 32R", Case);
    KV_RegistryFolder keysOnly;
    {
        const Dravik_KeysOnlySave save;
        Dravik_SetChunkId(&keysOnly, "RunwayOrPad", Runway->GetInstanceId(), "old 32R", Case);
    }
    ASSERT_EQ(keysOnly.GetNumItems(), Folder.GetNumItems());
    Folder.FindKeyItemPairWhere([&](const KV_RegistryFolder::KeyItemPair &pair) {
        const KV_RegistryItem *item = keysOnly.FindItem(pair.Key);
        EXPECT_TRUE(item && typeid(*item) == typeid(*pair.Value.Get())) << pair.Key.GetCharPtr();
        return false;
    });
    EXPECT_EQ(std::string(KV_GetString(&keysOnly, "RunwayOrPad", "x").GetCharPtr()), "");
    for (const char *name : {"RunwayOrPadName", "PreviousRunwayOrPadName"})
        EXPECT_EQ(std::string(KV_GetString(&keysOnly, name, "").GetCharPtr()),
                  std::string(KV_GetString(&Folder, name, "").GetCharPtr()))
            << name;
    // Outside such a save the identifier is written whole, as the reader takes it back.
    EXPECT_EQ(Dravik_GetStoredUID(&Folder, "RunwayOrPad", KV_UID()), Runway->GetInstanceId());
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

namespace {
// A case of every model in which every kind of object that others link to is linked: a runway by its track,
// the track by its profile, a static pad, an operating area and a route by their profiles, a target by its
// attack run and a navigational aid by its radial.
void MakeLinkedCase(Dravik_Case &aCase) {
    Dravik_InsureRequiredChunksPresent(aCase);
    // Every model, so that the check reaches every kind.
    Dravik_GetSite(aCase)->SetNoiseModels(Dravik_NoiseModelIdSet(Dravik_AllNoiseModelBits));
    auto named = [](auto *chunk, const char *name) {
        chunk->SetInstanceName(name);
        return chunk;
    };
    Dravik_Chunk_Runway *runway = named(Dravik_AddRunway(aCase), "RW09");
    Dravik_Chunk_FlightTrack *track = named(Dravik_AddFlightTrack(aCase), "D09");
    track->SetRunwayOrPad(runway->GetInstanceId());
    named(Dravik_AddFlightProfile(aCase), "DEP")->SetFlightTrack(track->GetInstanceId());
    Dravik_Chunk_StaticPad *pad = named(Dravik_AddStaticPad(aCase), "RUNUP");
    named(Dravik_AddStaticProfile(aCase), "RUN90")->SetStaticPad(pad->GetInstanceId());
    Dravik_Chunk_MilitaryOperatingArea *area = named(Dravik_AddMilitaryOperatingArea(aCase), "EAST MOA");
    named(Dravik_AddTrainingProfile(aCase), "MOA TRAINING")->SetAreaOrRoute(area->GetInstanceId());
    Dravik_Chunk_MilitaryTrainingRoute *route = named(Dravik_AddMilitaryTrainingRoute(aCase), "VR-101");
    named(Dravik_AddTrainingProfile(aCase), "ROUTE TRAINING")->SetAreaOrRoute(route->GetInstanceId());
    Dravik_Chunk_Target *target = named(Dravik_AddTarget(aCase), "RANGE 1");
    named(Dravik_AddAttackRun(aCase), "STRAFE 1")->SetTarget(target->GetInstanceId());
    Dravik_Chunk_NavAid *navAid = named(Dravik_AddNavAid(aCase), "KES");
    named(Dravik_AddRadial(aCase), "KES R045")->SetNavAid(navAid->GetInstanceId());
}

// Takes the object of the name out of the case folder's lists; answers whether one was there.
bool RemoveObjectNamed(KV_RegistryFolder &caseFolder, const char *name) {
    for (auto keys = caseFolder.GetKeys(); keys.IsValid(); keys.Increment()) {
        auto *list = dynamic_cast<KV_RegistryItemSequence *>(caseFolder.FindItem(keys.Value()));
        if (!list)
            continue;
        auto *kept = new KV_RegistryItemSequence;
        bool removed = false;
        for (int32_t i = 0; i < list->GetNumItems(); ++i) {
            auto *object = dynamic_cast<KV_RegistryFolder *>(list->GetItem(i));
            if (object && KV_GetString(object, "Name", KV_String()) == name)
                removed = true;
            else
                kept->AddItem(list->GetItem(i)->Clone());
        }
        if (removed) {
            const KV_String key = keys.Value();
            caseFolder.Delete(key);
            caseFolder.AssumeOwnership(key, kept);
            return true;
        }
        delete kept;
    }
    return false;
}

// The case check's messages that name the object of the name, as the current case.
std::multiset<std::string> CheckMessagesNaming(Dravik_Case &aCase, const char *name) {
    Dravik_GetCurrentCase()->Copy(aCase);
    Dravik_Case &current = *Dravik_GetCurrentCase();
    Dravik_MessageSetGenerator generator;
    Dravik_CheckCase(current, generator);
    const Dravik_MessageSet set = generator.GetMessageSet();
    std::multiset<std::string> named;
    for (auto it = set.GetMessages(); it.IsValid(); it.Increment())
        for (auto ids = it.Value().ChunkIds.GetIterator(); ids.IsValid(); ids.Increment())
            if (const Dravik_Chunk *chunk = current.GetChunkByInstanceId(ids.Value()))
                if (chunk->GetInstanceName() == name)
                    named.insert(it.Value().Description.GetCharPtr());
    return named;
}

std::string Joined(const std::vector<KV_String> &texts) {
    std::string joined;
    for (const KV_String &text : texts)
        joined += std::string(text.GetCharPtr()) + "\n";
    return joined;
}
} // namespace

// A case file from which an object that others link to is gone (taken out by hand, or by a program
// that wrote it): the link it breaks is the case check's to name, and the name the file stores
// beside the link is kept as the link's remembered name.
TEST(BrokenLinks, AnAbsentLinkedObjectIsNoUnknownPartOfTheCase) {
    const DravikTemporaryFolder folder("dravik_broken_links_");
    // The programs name files in their code page, whatever letters the test folder's path holds.
    const std::string path = sondrel_test::ProgramText((folder.Path() / "broken.xml").string());
    KV_RegistryFolder written;
    try {
        Dravik_Case made;
        MakeLinkedCase(made);
        Dravik_WriteCaseFolder(made, written);
    } catch (const KV_Exception &e) {
        FAIL() << e.GetDescription().GetCharPtr();
    }
    const struct {
        const char *Gone;
        const char *Linking;
        const char *LinkKey;
    } cases[] = {
        {"RW09", "D09", "RunwayOrPad"},
        {"D09", "DEP", "FlightTrack"},
        {"RUNUP", "RUN90", "StaticPad"},
        {"EAST MOA", "MOA TRAINING", "AreaOrRoute"},
        {"VR-101", "ROUTE TRAINING", "AreaOrRoute"},
        {"RANGE 1", "STRAFE 1", "Target"},
        {"KES", "KES R045", "NavAid"},
    };
    KVXREG_SaveFolderToFileInXMLFormat(KV_FileName(path.c_str()), written, Dravik_CaseDocumentTypeName,
                                       Dravik_CaseDocumentTypeUID);
    Dravik_Case undamaged;
    Dravik_LoadCase(KV_FileName(path.c_str()), undamaged);
    for (const auto &c : cases) {
        SCOPED_TRACE(c.Gone);
        KV_RegistryFolder damaged = written;
        ASSERT_TRUE(RemoveObjectNamed(damaged, c.Gone));
        KVXREG_SaveFolderToFileInXMLFormat(KV_FileName(path.c_str()), damaged, Dravik_CaseDocumentTypeName,
                                           Dravik_CaseDocumentTypeUID);
        Dravik_Case loaded;
        Dravik_CaseFileReadReport report;
        try {
            Dravik_LoadCase(KV_FileName(path.c_str()), loaded, &report);
        } catch (const KV_Exception &e) {
            FAIL() << e.GetDescription().GetCharPtr();
        }
        // The check names the object whose link is broken, in one message more than the whole
        // case gives it.
        const std::multiset<std::string> before = CheckMessagesNaming(undamaged, c.Linking);
        const std::multiset<std::string> after = CheckMessagesNaming(loaded, c.Linking);
        std::vector<std::string> added;
        std::set_difference(after.begin(), after.end(), before.begin(), before.end(),
                            std::back_inserter(added));
        EXPECT_EQ(added.size(), 1u) << ::testing::PrintToString(added);
        const Dravik_KeptFileParts *unknown = loaded.GetKeptFileParts().get();
        EXPECT_TRUE(!unknown || unknown->IsEmpty()) << Joined(unknown->Descriptions);
        EXPECT_EQ(Joined(report.DefaultedKeys.GetNamed()), "");
        // The link remembers the name it had, as a link to an object deleted in the editor does.
        KV_RegistryFolder back;
        Dravik_WriteCaseFolder(loaded, back);
        KV_RegistryFolder *linking = nullptr;
        for (auto keys = back.GetKeys(); keys.IsValid() && !linking; keys.Increment())
            if (auto *list = dynamic_cast<KV_RegistryItemSequence *>(back.FindItem(keys.Value())))
                for (int32_t i = 0; i < list->GetNumItems() && !linking; ++i)
                    if (auto *object = dynamic_cast<KV_RegistryFolder *>(list->GetItem(i)))
                        if (KV_GetString(object, "Name", KV_String()) == c.Linking)
                            linking = object;
        ASSERT_NE(linking, nullptr);
        const KV_String remembered =
            KV_GetString(linking, KV_String("Previous") + c.LinkKey + "Name", KV_String());
        EXPECT_EQ(std::string(remembered.GetCharPtr()), c.Gone);
    }
}
