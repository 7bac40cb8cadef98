// View ids and the pages they make: storage in a registry folder, the deleted-instance test, and
// which page Dravik_CreateView gives for each kind of id, over the current case.

#include "DravikTestPages.h"
#include "DravikTestSupport.h"
#include "Dravik_Case.h"
#include "Dravik_Chunk_PlotOptions.h"
#include "Dravik_Chunk_Site.h"
#include "Dravik_Chunk_Target.h"
#include "Dravik_View.h"
#include "Dravik_ViewId.h"

#include "KV_Registry.h"

#include <gtest/gtest.h>

#include <memory>

namespace {
using dravik_test_pages::FormPageTypeId;

// Checks view ids first as values that can be stored and compared, then as keys from which pages
// are made. The tests that need a case call AddTargets, which leaves one live and one stale
// instance id of the same chunk type. Ids are compared both by equality and by checksum, so the
// two notions of sameness have to agree. Pages are told apart by a cast to the blank page, and the
// settings page also by the checksum it watches.
struct CaseChunks {
    KV_UID Target;
    KV_UID Removed;
};

// A target in the current case and the instance id of one removed from it.
CaseChunks AddTargets() {
    Dravik_Case &current = *Dravik_GetCurrentCase();
    CaseChunks chunks{KV_UID::GenerateUnique(), KV_UID::GenerateUnique()};
    current.AddChunk(Dravik_GetTargetChunkTypeId(), chunks.Target)->SetInstanceName("T1");
    current.AddChunk(Dravik_GetTargetChunkTypeId(), chunks.Removed)->SetInstanceName("T2");
    // The id is kept although its chunk goes, which gives a key that was once valid under this
    // type.
    current.DeleteChunk(chunks.Removed);
    return chunks;
}

TEST(ViewId, StoredAndReadBackFromARegistryFolder) {
    const KV_UID type = Dravik_GetTargetChunkTypeId();
    const KV_UID instance = KV_UID::GenerateUnique();
    const Dravik_ViewId fallback(Dravik_GetSiteChunkTypeId(), KV_UID());

    KV_RegistryFolder folder;
    // A plain string already sits under the name used for the view id, so writing and reading the
    // id must work beside a value of the same name.
    KV_SetString(&folder, "ViewId", "a plain value");
    Dravik_SetViewId(&folder, "ViewId", Dravik_ViewId(type, instance));
    const Dravik_ViewId back = Dravik_GetViewId(&folder, "ViewId", fallback);
    EXPECT_TRUE(back == Dravik_ViewId(type, instance));
    EXPECT_EQ(back.GetChecksum(), Dravik_ViewId(type, instance).GetChecksum());

    // With the type alone in the subfolder, the read gives that type and a null instance. The
    // fallback has a null instance too, so it is the type, target against site, that shows the
    // fallback was not taken.
    KV_SetUID(folder.GetFolder("TypeOnly"), "ViewTypeId", type);
    const Dravik_ViewId typeOnly = Dravik_GetViewId(&folder, "TypeOnly", fallback);
    EXPECT_TRUE(typeOnly == Dravik_ViewId(type, KV_UID()));
    EXPECT_EQ(typeOnly.GetChecksum(), Dravik_ViewId(type, KV_UID()).GetChecksum());
    EXPECT_NE(typeOnly.GetChecksum(), fallback.GetChecksum());

    const Dravik_ViewId missing = Dravik_GetViewId(&folder, "Missing", fallback);
    EXPECT_TRUE(missing == fallback);
    EXPECT_EQ(missing.GetChecksum(), fallback.GetChecksum());

    EXPECT_EQ(Dravik_ViewId().GetChecksum(), Dravik_ViewId(KV_UID(), KV_UID()).GetChecksum());
    // Type and instance are not interchangeable: the same two ids in swapped order must give
    // another checksum.
    EXPECT_NE(Dravik_ViewId(type, instance).GetChecksum(), Dravik_ViewId(instance, type).GetChecksum());
}

TEST(ViewId, RefersToDeletedInstanceOnlyForAnInstanceTheCaseLacks) {
    const CaseChunks chunks = AddTargets();
    Dravik_Case &current = *Dravik_GetCurrentCase();
    const KV_UID site = Dravik_GetSiteChunkTypeId();
    const struct {
        const char *What;
        Dravik_ViewId Id;
        // A null instance does not count as deleted, and neither does the site, whose chunk is
        // found under its own type id.
        bool Deleted;
    } cases[] = {
        {"type without instance", Dravik_ViewId(Dravik_GetTargetChunkTypeId(), KV_UID()), false},
        {"single-instance chunk under its type", Dravik_ViewId(site, site), false},
        {"existing target", Dravik_ViewId(Dravik_GetTargetChunkTypeId(), chunks.Target), false},
        {"removed target", Dravik_ViewId(Dravik_GetTargetChunkTypeId(), chunks.Removed), true},
    };
    for (const auto &c : cases)
        EXPECT_EQ(c.Id.RefersToDeletedInstance(current), c.Deleted) << c.What;
}

TEST(CreateView, GivesTheRegisteredPageOrTheBlankOneWithTheIdAskedFor) {
    const CaseChunks chunks = AddTargets();
    const KV_UID settings = Dravik_GetPlotOptionsChunkTypeId();
    enum Expected { Blank, Form, Settings };
    const struct {
        const char *What;
        Dravik_ViewId Id;
        Expected Page;
        // Asks for the settings chunk to be missing while this row's page is made.
        bool WithoutSettingsChunk;
    } cases[] = {
        {"unregistered type", Dravik_ViewId(KV_UID(9, 9, 9, 9), chunks.Target), Blank, false},
        {"multiple-instance type, null instance", Dravik_ViewId(FormPageTypeId(), KV_UID()), Blank, false},
        {"multiple-instance type, stale instance", Dravik_ViewId(FormPageTypeId(), chunks.Removed), Blank,
         false},
        {"single-instance type whose chunk is absent", Dravik_ViewId(settings, KV_UID()), Blank, true},
        {"registered type with its chunk", Dravik_ViewId(FormPageTypeId(), chunks.Target), Form, false},
        {"single-instance type, null instance", Dravik_ViewId(settings, KV_UID()), Settings, false},
        {"single-instance type under its type", Dravik_ViewId(settings, settings), Settings, false},
    };
    Dravik_Case &current = *Dravik_GetCurrentCase();
    for (const auto &c : cases) {
        if (c.WithoutSettingsChunk)
            current.DeleteChunk(settings);
        // The page is made between the delete and the add. The chunk is back before the ASSERT
        // below, which could leave the test, so the later settings rows find it again.
        std::unique_ptr<Dravik_View> page(Dravik_CreateView(c.Id));
        if (c.WithoutSettingsChunk)
            current.AddChunk(settings, KV_UID());
        ASSERT_NE(page, nullptr) << c.What;
        const bool blank = dynamic_cast<Dravik_View_DefaultBlank *>(page.get()) != nullptr;
        // Form and Settings rows are both checked here as not blank; the Settings rows get a
        // closer check below.
        EXPECT_EQ(blank, c.Page == Blank) << c.What;
        EXPECT_TRUE(page->GetViewId() == c.Id) << c.What;
        EXPECT_EQ(page->GetViewId().GetChecksum(), c.Id.GetChecksum()) << c.What;
        // Even when asked for with a null instance, the page must watch the chunk stored under the
        // settings type id.
        if (c.Page == Settings) {
            EXPECT_EQ(page->ComputeWatchedDataChecksum(),
                      current.GetChunkByInstanceId(settings)->GetFullChecksum())
                << c.What;
        }
    }
}

TEST(CreateView, RegisteringASecondTypeUnderOneIdIsRefused) {
    struct Duplicate : Dravik_ViewType {
        Duplicate() : Dravik_ViewType(FormPageTypeId()) {}
        Dravik_View *CreateView(const Dravik_ViewId &id) const override {
            return new Dravik_View_DefaultBlank(id);
        }
    };
    // Failed assertions throw within this scope, so the refusal in the base constructor reaches
    // EXPECT_THROW as an exception.
    AssertActionScope throwing(KV_BadAssertAction_ThrowException);
    EXPECT_THROW(Duplicate(), KV_Exception);
}
} // namespace
