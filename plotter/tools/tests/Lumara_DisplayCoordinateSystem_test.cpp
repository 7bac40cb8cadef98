// The display coordinate system: its "Mouse Display" page of the application options dialog in the
// running program, whose Cancel puts back the display method and coordinate system and whose OK
// keeps them, and the options as the configuration store keeps them, hand-edited values included.

#include "ToolsProgramTestSupport.h"

#include "KVF_ExclusiveAlternativeControlGroupGlyph.h"
#include "KVF_LabelGlyph.h"
#include "KVF_PLUGIN_ApplicationOptionsDialogBox.h"
#include "KVF_PLUGIN_OptionsHierarchyDialogBox.h"
#include "KVGIS_CoordinateSystemReference_UTM.h"
#include "KVGISxKVF_CoordinateSystemInputGlyph.h"
#include "KV_ApplicationConfigurationRegistry.h"
#include "KV_Registry.h"
#include "Lumara_DisplayCoordinateSystem.h"

#include <gtest/gtest.h>

#include <algorithm>

namespace {
using namespace tools_test;

KVGIS_CoordinateSystemInputToken Utm(int32_t zone) {
    KVGIS_CoordinateSystemInputToken t;
    t.SetCoordinateSystemCode(KVGIS_CoordinateSystemCode_UTM);
    t.SetOptions_UTM(KVGIS_CoordinateSystemOptions_UTM(zone, 500000, 0));
    return t;
}

std::function<void()> OpenApplicationOptions() {
    return [] {
        RunLater([] {
            try {
                KVF_PLUGIN_ApplicationOptionsDialogBox_Display();
            } catch (const KV_CancelCurrentOperationException &) {
                Note("cancelled");
            }
        });
    };
}

// The second alternative with a UTM zone, as the page's controls hold them.
std::function<void()> ChooseZone(int32_t zone) {
    return Step([zone] {
        MapTest::Find<KVF_ExclusiveAlternativeControlGroupGlyph>()->SetValue(1);
        MapTest::Find<KVGISxKVF_CoordinateSystemInputGlyph>()->SetValue(Utm(zone));
    });
}

TEST(MouseDisplayPage, CancelPutsBackTheMethodAndSystemAndOKKeepsThem) {
    RUN_IN_A_FRESH_PROCESS();
    std::vector<std::string> pages;
    std::string title;
    int32_t methodAfterCancel = -1, methodAfterOK = -1;
    KVGIS_CoordinateSystemInputToken tokenAfterCancel = Utm(1), tokenAfterOK;
    RunPlotProgram({
        OpenApplicationOptions(),
        Step([&] { pages = MapTest::PageLabels(); }),
        MapTest::GoToPage("Mouse Display"),
        ChooseZone(17),
        Step([&] {
            title = Str(MapTest::Options()->GetPageTitleLabel()->GetLabelText());
            Screenshot("mouse-display-page.png", FrontDialog()->GetContainingWindow()->GetWindowHandle());
        }),
        MapTest::Key(VK_ESCAPE),
        Step([&] {
            methodAfterCancel = Lumara_DisplayCoordinateSystem_GetMethod();
            tokenAfterCancel = Lumara_DisplayCoordinateSystem_GetUserSpecifiedToken();
        }),
        OpenApplicationOptions(),
        MapTest::GoToPage("Mouse Display"),
        ChooseZone(16),
        MapTest::Key(VK_RETURN),
        Step([&] {
            methodAfterOK = Lumara_DisplayCoordinateSystem_GetMethod();
            tokenAfterOK = Lumara_DisplayCoordinateSystem_GetUserSpecifiedToken();
            // The configuration this run leaves holds the defaults again, for the programs of other
            // tests that start beside it.
            Lumara_DisplayCoordinateSystem_Set(Lumara_DisplayCoordinateSystemMethod_Plot,
                                               KVGIS_CoordinateSystemInputToken());
        }),
    });
    EXPECT_NE(std::find(pages.begin(), pages.end(), "Mouse Display"), pages.end())
        << testing::PrintToString(pages);
    EXPECT_NE(title.find("Mouse Display"), std::string::npos) << title;
    EXPECT_EQ(methodAfterCancel, Lumara_DisplayCoordinateSystemMethod_Plot);
    EXPECT_TRUE(tokenAfterCancel == KVGIS_CoordinateSystemInputToken()) << "Cancel keeps the default token";
    EXPECT_EQ(methodAfterOK, Lumara_DisplayCoordinateSystemMethod_UserSpecified);
    EXPECT_EQ(tokenAfterOK.GetCoordinateSystemCode(), KVGIS_CoordinateSystemCode_UTM);
    EXPECT_EQ(tokenAfterOK.GetOptions_UTM().GetZone(), 16);
}

// The stored token holds its type, the global options and the selected type's options only; a
// method or type that only a hand edit can give takes the default.
TEST(DisplayCoordinateSystemOptions, StoredAsTheirTypeAndReadBackWithinRange) {
    InitializeFramework();
    KV_RegistryFolder *folder =
        KV_GetApplicationConfigurationRegistry()->GetFolder(KV_String("RealtimeDisplayConfiguration"));
    Lumara_DisplayCoordinateSystem_Set(Lumara_DisplayCoordinateSystemMethod_UserSpecified, Utm(17));
    Lumara_DisplayCoordinateSystem_SaveToAppRegistry();
    EXPECT_EQ(KV_GetInt32(folder, "DisplayCoordinateSystem_Method", -1), 1);
    std::vector<std::string> keys;
    for (auto it = folder->GetFolder(KV_String("DisplayCoordinateSystem_UserSpecified"))->GetKeys();
         it.IsValid(); it.Increment())
        keys.push_back(Str(it.Value()));
    std::sort(keys.begin(), keys.end());
    EXPECT_EQ(keys, (std::vector<std::string>{"CoordinateSystemCode", "Options_Global", "Options_UTM"}));

    Lumara_DisplayCoordinateSystem_Set(0, KVGIS_CoordinateSystemInputToken());
    Lumara_DisplayCoordinateSystem_LoadFromAppRegistry();
    EXPECT_EQ(Lumara_DisplayCoordinateSystem_GetMethod(), 1);
    EXPECT_EQ(Lumara_DisplayCoordinateSystem_GetUserSpecifiedToken().GetOptions_UTM().GetZone(), 17);

    KV_SetInt32(folder, "DisplayCoordinateSystem_Method", 7);
    KV_SetInt32(folder->GetFolder(KV_String("DisplayCoordinateSystem_UserSpecified")), "CoordinateSystemCode",
                99);
    Lumara_DisplayCoordinateSystem_LoadFromAppRegistry();
    EXPECT_EQ(Lumara_DisplayCoordinateSystem_GetMethod(), 0);
    EXPECT_TRUE(Lumara_DisplayCoordinateSystem_GetUserSpecifiedToken() == KVGIS_CoordinateSystemInputToken());
    folder->DeleteAll();
    Lumara_DisplayCoordinateSystem_LoadFromAppRegistry();
    EXPECT_EQ(Lumara_DisplayCoordinateSystem_GetMethod(), 0) << "without stored keys the plot's own system";
}

} // namespace
