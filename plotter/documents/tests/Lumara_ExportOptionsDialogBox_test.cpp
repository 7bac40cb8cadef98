// The export options dialog of a running program's "Export to GIS": its "Contours" page for the
// formats that name layers, and what Cancel does to the switch the page edits.

#include "../../../lib/KVGISxKVF/tests/KVGISxKVFMapTestSupport.h"
#include "KVF_CheckBoxGlyph.h"
#include "KVF_StandardTextButtonGlyph.h"
#include "KVF_StringListDropdownGlyph.h"
#include "KVGIS_ShapefileVectorExportFilter.h"
#include "KVGISxKVF_GISPictureGlyphUtils_ExportToGIS.h"
#include "KV_Exception.h"
#include "LumaraConfigurationFileLock.h"
#include "Lumara_ExportOptions.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>

// The program's export dialog with the shapefile format, then with DXF: its options dialog (the
// "Properties" button) shows the "Contours" page only for DXF, and a Cancel after the switch was
// clicked and the page left leaves the switch as it was, while OK keeps the click.
TEST(ExportOptionsDialog, TheContoursPageShowsForDXFOnlyAndCancelKeepsTheSwitch) {
    RUN_IN_A_FRESH_PROCESS();
    using ExportToGIS = KVGISxKVF_GISPictureGlyphUtils_ExportToGIS;
    using Dropdown = KVF_ParameterizedStringListDropdownGlyph<KV_String>;
    namespace fs = std::filesystem;
    // A configuration an earlier run stored would stand in for the defaults.
    const lumara_test::ConfigurationFileLock lock;
    fs::remove(lumara_test::ConfigurationFile());
    const std::string folder = MapTest::Folder("lumara-export-options");
    MapTest::WriteLayers(folder);
    MapTest::MapProgram p(folder);
    ExportToGIS::ContextType context{KV_FileName((folder + "/case.lmr").c_str()), MapTest::Utm(),
                                     KVGIS_MapScale(24000)};
    std::vector<std::string> shapefilePages, dxfPages;
    std::string shapefileTitle, dxfTitle;
    bool loaded = false, clicked = true, afterCancel = false, afterOK = true;
    const auto properties =
        MapTest::Step([] { MapTest::Click(MapTest::Find<KVF_StandardTextButtonGlyph>()); });
    const auto contoursCheckBox = [] {
        std::vector<KVF_CheckBoxGlyph *> boxes;
        if (KVF_DialogBox *d = FrontDialog())
            MapTest::FindAll(d->GetClientGlyph(), boxes);
        for (KVF_CheckBoxGlyph *box : boxes)
            if (Str(box->GetLabel()).rfind("Append the contour level", 0) == 0)
                return box;
        return static_cast<KVF_CheckBoxGlyph *>(nullptr);
    };
    std::vector<std::function<void()>> steps = {
        p.Enlarge(), MapTest::Step([&] {
            loaded = Lumara_GetEncodeContourLevelsInLayerNames();
            ExportToGIS::AccessCommonOptions().CurrentExportFilterRegistryKeyName =
                KVGIS_ShapefileVectorExportFilterType::GetInstance().GetRegistryKeyName();
            RunLater([&] {
                try {
                    ExportToGIS::ExportToGIS(p.glyph, ExportToGIS::OptionsInitialization_ShowDialogBox,
                                             context);
                    Note("exported");
                } catch (const KV_CancelCurrentOperationException &) {
                    Note("cancelled");
                }
            });
        }),
        properties, MapTest::Step([&] {
            shapefileTitle = MapTest::Title();
            shapefilePages = MapTest::PageLabels();
        }),
        MapTest::Key(VK_ESCAPE), MapTest::Step([] {
            MapTest::Find<Dropdown>()->PutOnFocusPath();
            W32SI_TypeKey(VK_DOWN);
        }),
        properties, MapTest::Step([&] {
            dxfTitle = MapTest::Title();
            dxfPages = MapTest::PageLabels();
        }),
        MapTest::GoToPage("Contours"), MapTest::Step([&] {
            KVF_CheckBoxGlyph *box = contoursCheckBox();
            ASSERT_NE(box, nullptr);
            RECT r{};
            GetWindowRect(FrontDialog()->GetContainingWindow()->GetWindowHandle(), &r);
            const fs::path shot =
                fs::path(SONDREL_BINARY_DIR) / "demo" / "plotter" / "export-options-contours.png";
            fs::create_directories(shot.parent_path());
            W32SI_SaveScreenPng(shot.c_str(), &r);
            MapTest::Click(box);
        }),
        MapTest::Step([&] {
            if (KVF_CheckBoxGlyph *box = contoursCheckBox())
                clicked = box->IsChecked();
        }),
        // Leaving the page lets it keep its controls' state, as going to another page does.
        MapTest::GoToPage("Coordinate System"), MapTest::Key(VK_ESCAPE),
        MapTest::Step([&] { afterCancel = Lumara_GetEncodeContourLevelsInLayerNames(); }),
        // Again, and confirmed: the click reaches the switch.
        properties, MapTest::GoToPage("Contours"), MapTest::Step([&] { MapTest::Click(contoursCheckBox()); }),
        MapTest::Key(VK_RETURN),
        MapTest::Step([&] { afterOK = Lumara_GetEncodeContourLevelsInLayerNames(); }),
        MapTest::Key(VK_ESCAPE)};
    RunProgramHere([&p] { return p.Make(); }, steps);
    // The program stored the confirmed switch; later programs start from the defaults again.
    fs::remove(lumara_test::ConfigurationFile());

    EXPECT_TRUE(loaded) << "a first run encodes the levels";
    EXPECT_EQ(shapefileTitle, "Options for Exporting to a GIS in ESRI ARC/INFO Shapefile (SHP) Format");
    EXPECT_EQ(std::count(shapefilePages.begin(), shapefilePages.end(), "Contours"), 0)
        << testing::PrintToString(shapefilePages);
    EXPECT_EQ(dxfTitle, "Options for Exporting to a GIS in AutoCAD Drawing Interchange Format (DXF)");
    EXPECT_EQ(std::count(dxfPages.begin(), dxfPages.end(), "Contours"), 1)
        << testing::PrintToString(dxfPages);
    EXPECT_FALSE(clicked) << "the click cleared the box";
    EXPECT_TRUE(afterCancel) << "Cancel put the switch back";
    EXPECT_FALSE(afterOK) << "OK kept the cleared box";
    EXPECT_NE(ProgramTrace().find("cancelled;"), std::string::npos) << ProgramTrace();
}
