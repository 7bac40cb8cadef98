// "Export Map to Bitmap..." through the running main window: the workspace enables the item only
// through the map pane and forwards the command to it; the picture's export dialog writes the map
// at the resolution chosen there, which an outside reader (gm identify) sees with the image's size,
// and the file shows the objects where the screen shows them. For a saved case the dialog
// proposes the case's name in the case's folder, and a notice says where the file went.
#include "AirspaceTestCases.h"
#include "MainWindowTestSupport.h"
#include "MapDragTestSupport.h"
#include "SondrelProgramText.h"
#include "SondrelTestProcess.h"

#include "Dravik_Chunk_PlotOptions.h"
#include "Dravik_Subsystem_SaveAndLoad.h"

#include "../../../../../lib/KVF/tests/KVFDialogTestSupport.h"
#include "KVF_ExclusiveAlternativeControlGroupGlyph.h"
#include "KVF_FileNameInputGlyph.h"
#include "KVF_ListGlyph.h"
#include "KVF_NumericInputGlyph.h"
#include "KVF_PLUGIN_OptionsHierarchyDialogBox.h"
#include "KVF_RadioButtonGlyph.h"
#include "KVF_SimpleBreakingTextDisplayGlyph.h"
#include "KVF_TextEditGlyph.h"
#include "KVIMGIO_ImageFile.h"
#include "KVIMGIOxKVF_WriteOptionsTokenInputGlyph.h"
#include "KVPICxKVF_ImageExporter.h"
#include "KVPICxKVF_PictureGlyph.h"
#include "KVR_Clipboard.h"
#include "KV_Exception.h"

#include <gtest/gtest.h>

#include <array>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <optional>
#include <string>
#include <unistd.h>
#include <vector>

namespace {

using namespace mainwindow_test;
namespace fs = std::filesystem;
using P = KV_Point<double>;

const KVR_Color AreaColor(220, 0, 0);

// What gm identify says of a file: its size and its resolution in whole pixels per inch; nothing
// without gm.
std::optional<std::string> Identify(const std::string &path) {
    if (!sondrel_test::ProgramOnPath("gm"))
        return std::nullopt;
    const std::string out = sondrel_test::ProgramOutput({"gm", "identify", "-format", "%wx%h %x %U", path});
    // "665x292 59.06 PixelsPerCentimeter": PNG keeps its resolution per metre.
    char size[64] = "", unit[64] = "";
    double value = 0;
    if (std::sscanf(out.c_str(), "%63s %lf %63s", size, &value, unit) != 3)
        return out;
    const double perInch = std::string(unit) == "PixelsPerCentimeter" ? value * 2.54 : value;
    char shown[128];
    std::snprintf(shown, sizeof shown, "%s %.0f", size, perInch);
    return std::string(shown);
}

KVF_PLUGIN_OptionsHierarchyDialogBox *ExportDialog() {
    return dynamic_cast<KVF_PLUGIN_OptionsHierarchyDialogBox *>(FrontDialog());
}

template <class T> T *InDialog(size_t index = 0) {
    std::vector<T *> found;
    if (ExportDialog())
        FindAll(ExportDialog()->GetClientGlyph(), found);
    EXPECT_LT(index, found.size());
    return index < found.size() ? found[index] : nullptr;
}

void Click(KVF_Glyph *glyph) {
    ASSERT_NE(glyph, nullptr);
    const KVF_Rectangle r = glyph->GlyphToScreen(glyph->GetBorderRect());
    W32SI_Click(r.x + r.width / 2, r.y + r.height / 2, VK_LBUTTON);
}

void ClearText(KVF_TextEditGlyph *edit) {
    Click(edit);
    W32SI_TypeKey(VK_END);
    for (size_t i = Str(edit->GetText()).size(); i > 0; --i)
        W32SI_TypeKey(VK_BACK);
}

void ReplaceText(KVF_TextEditGlyph *edit, const std::string &text) {
    ASSERT_NE(edit, nullptr);
    ClearText(edit);
    W32SI_TypeText(text.c_str());
}

// Puts the program's text in place of the edit's through the clipboard and Ctrl+V: a path under a
// temporary folder named outside ASCII holds letters the headless display's US keyboard lacks.
void PasteText(KVF_TextEditGlyph *edit, const std::string &text) {
    ASSERT_NE(edit, nullptr);
    ClearText(edit);
    KVR_Clipboard::SetContents(KV_String(text.c_str()));
    W32SI_PressKey(VK_CONTROL, TRUE);
    W32SI_TypeKey('V');
    W32SI_PressKey(VK_CONTROL, FALSE);
}

std::function<void()> GoToPage(const std::string &label) {
    return [label] {
        KVF_ListGlyph *list = ExportDialog()->GetPageList();
        W32SI_AdvanceVirtualClock(2000);
        ClickListElement(list, FindListElement(list, label));
        LetTimePass(2000);
    };
}

// Gives the workspace the export command once the walk-through goes on (its dialog then holds the
// loop); the trace notes whether it exported, did not handle the command or was cancelled.
std::function<void()> StartExport() {
    return Do([] {
        RunLater([] {
            try {
                KVPICxKVF_ExportToFileCommandMessage command;
                Dravik_GetPanesWorkspace()->HandleCommand(command, false);
                Note(command.IsHandled() ? "exported" : "not handled");
            } catch (const KV_CancelCurrentOperationException &) {
                Note("cancelled");
            }
        });
    });
}

// True when the image holds the colour within two pixels of the point.
bool ColorNear(const KVIMG_Image &image, KVF_Point p, KVR_Color color) {
    for (int dy = -2; dy <= 2; ++dy)
        for (int dx = -2; dx <= 2; ++dx) {
            const int x = p.x + dx, y = p.y + dy;
            if (x >= 0 && y >= 0 && x < image.GetWidth() && y < image.GetHeight() &&
                image.GetPixelColor(x, y) == color)
                return true;
        }
    return false;
}

TEST(MapExport, TheItemIsEnabledThroughTheMapAndWritesTheMapAtTheChosenResolution) {
    RUN_IN_A_FRESH_PROCESS();
    const std::string path = (fs::temp_directory_path() / "dravik-map-export.png").string();
    fs::remove(path);
    bool enabled = false, handled = false;
    std::string trace;
    KVF_Rectangle mapArea;
    std::vector<KVF_Point> outline, inside;
    map_drag_test::FreshCaseOfAllModels();
    Dravik_Chunk_PlotOptions *o = Dravik_GetPlotOptions(*Dravik_GetCurrentCase());
    o->SetMilitaryOperatingAreas_Color_Editing(AreaColor);
    o->SetMilitaryOperatingAreas_Color_Normal(AreaColor);
    o->SetMilitaryOperatingAreas_Color_Background(AreaColor);
    o->SetMilitaryOperatingAreas_LineWidth(1.0);
    const KV_UID area = airspace_test::AddSquareArea()->GetInstanceId();
    RunMainWindow({
        Do([&] { map_drag_test::GoTo(Dravik_GetMilitaryOperatingAreaChunkTypeId(), area); }),
        Do([&] {
            KVPICxKVF_ExportToFileCommandUpdateMessage update;
            Dravik_GetPanesWorkspace()->HandleUpdate(update, false);
            handled = update.IsHandled();
            enabled = update.Enabled;
            // Where the screen shows the area's sides and its inside, in the map's own pixels.
            Dravik_GISPictureGlyph *map = Dravik_GetGISPictureGlyph();
            mapArea = map->GlyphToScreen(map->GetBorderRect());
            for (const P plane : {P(0, -3000), P(0, 3000), P(-3000, 0), P(3000, 0)}) {
                const POINT s = ScreenOfPlane(plane);
                outline.push_back(KVF_Point(s.x - mapArea.x, s.y - mapArea.y));
            }
            const POINT c = ScreenOfPlane(P(1500, 1500));
            inside.push_back(KVF_Point(c.x - mapArea.x, c.y - mapArea.y));
            Screenshot("dravik-map-export-screen.png");
        }),
        StartExport(),
        [&] {
            PasteText(
                InDialog<KVIMGIOxKVF_WriteOptionsTokenInputGlyph>()->GetFileNameInput()->GetTextEditGlyph(),
                sondrel_test::ProgramText(path));
            KeepGoing();
        },
        GoToPage("Image Size"),
        [] {
            // The size stays that of the screen; the resolution is chosen.
            Click(InDialog<KVF_ExclusiveAlternativeControlGroupGlyph>(1)->GetButton(1));
            ReplaceText(InDialog<KVF_FloatInputGlyph>(0), "150");
            KeepGoing();
        },
        [] { dravik_dialog_test::Screenshot("dravik-map-export-dialog.png"); },
        [] { TypeKeyAndGoOn(VK_RETURN); },
        // The notice of where the image went.
        [] { TypeKeyAndGoOn(VK_RETURN); },
        Do([&] { trace = ProgramTrace(); }),
    });
    EXPECT_TRUE(handled);
    EXPECT_TRUE(enabled);
    EXPECT_NE(trace.find("exported"), std::string::npos) << trace;
    ASSERT_TRUE(fs::exists(path));
    const KVIMG_Image image = KVIMGIO_LoadFromFile(KV_FileName(sondrel_test::ProgramText(path).c_str()), 0,
                                                   KVIMGIO_ImageFormatBestGuess_PNG);
    EXPECT_EQ(image.GetWidth(), mapArea.width);
    EXPECT_EQ(image.GetHeight(), mapArea.height);
    for (const KVF_Point &p : outline)
        EXPECT_TRUE(ColorNear(image, p, AreaColor)) << p.x << "," << p.y;
    for (const KVF_Point &p : inside)
        EXPECT_FALSE(image.GetPixelColor(p.x, p.y) == AreaColor) << p.x << "," << p.y;
    if (const auto identified = Identify(path)) {
        EXPECT_EQ(*identified, std::to_string(mapArea.width) + "x" + std::to_string(mapArea.height) + " 150");
    } else {
        GTEST_LOG_(INFO) << "gm is not installed: the file was not identified by an outside reader";
    }
    fs::remove(path);
}

TEST(MapExport, ASavedCaseProposesItsNameInItsFolderAndTheNoticeSaysWhereTheImageWent) {
    RUN_IN_A_FRESH_PROCESS();
    const fs::path folder = fs::temp_directory_path() / ("dravik-map-export-" + std::to_string(::getpid()));
    fs::create_directories(folder);
    const fs::path expected = folder / "Kestrel Field.bmp";
    fs::remove(expected);
    const fs::path working = fs::current_path() / "output.bmp";
    const bool workingHadOne = fs::exists(working);
    std::string proposed, notice, trace;
    map_drag_test::FreshCaseOfAllModels();
    Dravik_Subsystem_SaveAndLoad_SetCurrentCaseFileNameWithoutLock(
        KV_FileName(sondrel_test::ProgramPath(folder / "Kestrel Field.dravik").c_str()));
    RunMainWindow({
        Do([] {
            // The last export wrote a bitmap in the working folder: the format stays, the place
            // does not.
            KVIMGIO_WriteOptionsToken last;
            last.SetFormat(KVIMGIO_WriteOptionsToken::Format_BMP);
            last.SetFileName(KV_FileName("output"));
            KVPICxKVF_ImageExporter::SetOption_WriteOptionsToken(
                KVPICxKVF_ImageExporter::GetFileExportOptions(), last);
        }),
        StartExport(),
        [&] {
            proposed = Str(InDialog<KVIMGIOxKVF_WriteOptionsTokenInputGlyph>()
                               ->GetFileNameInput()
                               ->GetTextEditGlyph()
                               ->GetText());
            TypeKeyAndGoOn(VK_RETURN);
        },
        [&] {
            KVF_DialogBox *d = FrontDialog();
            std::vector<KVF_SimpleBreakingTextDisplayGlyph *> texts;
            if (d)
                FindAll(d->GetClientGlyph(), texts);
            for (auto *t : texts)
                notice += Str(t->GetText());
            TypeKeyAndGoOn(VK_RETURN);
        },
        Do([&] { trace = ProgramTrace(); }),
    });
    EXPECT_EQ(proposed, sondrel_test::ProgramPath(expected));
    EXPECT_NE(trace.find("exported"), std::string::npos) << trace;
    EXPECT_EQ(notice, "The image was written to \"" + sondrel_test::ProgramPath(expected) + "\".");
    ASSERT_TRUE(fs::exists(expected));
    // A bitmap, as the stored format asked.
    std::ifstream written(expected, std::ios::binary);
    char magic[2] = {};
    written.read(magic, 2);
    EXPECT_EQ(std::string(magic, 2), "BM");
    EXPECT_EQ(fs::exists(working), workingHadOne);
    fs::remove_all(folder);
}

} // namespace
