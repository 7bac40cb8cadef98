/*
 * Tests the switch that encodes contour levels in layer names: its registry round trip, a
 * cancelled dialog page and a shared check over the field list. The switch is state that outlives
 * a test, so the fixture saves it beforehand, then empties the configuration folder and puts it
 * back.
 */
#include "Lumara_ExportOptions.h"

#include "KV_Registry.h"
#include "LumaraFieldListTestSupport.h"
#include "LumaraTestSupport.h"

#include <gtest/gtest.h>

namespace {

// Restores the switch and its stored key after each test.
class ExportOptions : public ::testing::Test {
protected:
    void SetUp() override {
        lumara_test::EnsureFrameworkInitialized();
        Saved = Lumara_GetEncodeContourLevelsInLayerNames();
    }
    void TearDown() override {
        Lumara_ExportOptions::GetConfigurationFolder()->DeleteAll();
        Lumara_SetEncodeContourLevelsInLayerNames(Saved);
    }
    bool Saved = true;
};

TEST_F(ExportOptions, StoredUnderItsKeyAndTrueWhenMissing) {
    KV_RegistryFolder *folder = Lumara_ExportOptions::GetConfigurationFolder();
    folder->DeleteAll();
    // False is the opposite of the expected default, so the true read below can only come from
    // loading with the key missing.
    Lumara_SetEncodeContourLevelsInLayerNames(false);
    Lumara_ExportOptions::LoadOptionsFromAppRegistry();
    EXPECT_TRUE(Lumara_GetEncodeContourLevelsInLayerNames()) << "a first run encodes the levels";
    Lumara_SetEncodeContourLevelsInLayerNames(false);
    Lumara_ExportOptions::SaveOptionsToAppRegistry();
    // The fallback is true, so reading false shows that the key was written under this name.
    EXPECT_FALSE(KV_GetBool(folder, "EncodeContourLevelsInLayerNames", true));
    // Moved away from the stored false, so the last check fails if loading leaves the switch
    // alone.
    Lumara_SetEncodeContourLevelsInLayerNames(true);
    Lumara_ExportOptions::LoadOptionsFromAppRegistry();
    EXPECT_FALSE(Lumara_GetEncodeContourLevelsInLayerNames());
}

TEST_F(ExportOptions, CancelPutsTheSwitchBackAsItWasWhenTheDialogOpened) {
    Lumara_SetEncodeContourLevelsInLayerNames(true);
    ExportOptions_DialogBoxPage_Contours page;
    EXPECT_EQ(page.GetPageLabel(), KV_String("Contours"));
    // Must run while the switch is still true, since RestoreData brings back the value held here.
    page.SaveData(); // the dialog opens
    Lumara_SetEncodeContourLevelsInLayerNames(false);
    page.RestoreData(); // and is cancelled
    EXPECT_TRUE(Lumara_GetEncodeContourLevelsInLayerNames());
}

TEST_F(ExportOptions, EachFieldIsSeenCopiedAndStored) {
    Lumara_ExportOptions::SaveOptionsToAppRegistry();
    lumara_test::ExpectEveryFieldSeenCopiedAndStored(Lumara_ExportOptions::GetFieldList(),
                                                     *Lumara_ExportOptions::GetConfigurationFolder());
}

} // namespace
