// The picture control's toolbar buttons in a program: a tool button makes its tool the one of
// every picture glyph and shows pressed while it is, the home view button returns to the home
// view, every button's picture is a resource of the program, and the edit-properties button is
// refused with its assertion.

#include "KVPICxKVF_ToolbarButtons.h"

#include "KVF_StandardBitmapButtonGlyph.h"
#include "KVF_ToolbarGlyph.h"
#include "KVPICxKVFTestSupport.h"
#include "KVR_Bitmap.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using Tool = KVPICxKVF_ZoomAndPanPictureGlyphMouseTool;
using Toolbar = KVF_ToolbarGlyph;

std::vector<KVF_StandardBitmapButtonGlyph *> Buttons(KVF_Glyph *root) {
    std::vector<KVF_StandardBitmapButtonGlyph *> found;
    if (auto *b = dynamic_cast<KVF_StandardBitmapButtonGlyph *>(root))
        found.push_back(b);
    for (KVF_Glyph *c = root->GetFirstChild(); c; c = root->GetNextChild(c)) {
        const auto more = Buttons(c);
        found.insert(found.end(), more.begin(), more.end());
    }
    return found;
}

void ClickOn(KVF_Glyph *g) {
    const KVF_Rectangle r = g->GlyphToScreen(g->GetBorderRect());
    W32SI_Click(r.x + r.width / 2, r.y + r.height / 2, VK_LBUTTON);
}

TEST(KVPICxKVF_ToolbarButtons, ToolButtonsChooseTheToolForEveryGlyphAndHomeViewReturns) {
    RUN_IN_A_FRESH_PROCESS();
    ScopedMouseTool pan(Tool::GetThePanTool());
    PictureProgram p;
    Toolbar *toolbar = nullptr;
    std::vector<std::string> states;
    std::vector<double> scales;
    const auto noteStates = [&] {
        std::string s;
        for (KVF_StandardBitmapButtonGlyph *b : Buttons(toolbar))
            s += b->GetState() == KVF_ButtonGlyph::State_Down ? "D" : "u";
        s += KVPICxKVF_PictureGlyph::GetMouseTool() == Tool::GetTheZoomTool() ? " zoom" : " pan";
        states.push_back(s);
        scales.push_back(ViewScale(*p.glyph));
        KeepGoing();
    };
    RunProgramHere(
        [&] {
            toolbar = new Toolbar(Toolbar::ButtonActive_OnFocusPath, KVF_Point(-1, -1));
            KVPICxKVF_ToolbarButtons::AddZoomToolButton(toolbar, "");
            KVPICxKVF_ToolbarButtons::AddGrabbingHandPanToolButton(toolbar, "");
            KVPICxKVF_ToolbarButtons::AddFourArrowsPanToolButton(toolbar->AddSpike(), "");
            KVPICxKVF_ToolbarButtons::AddDisplayPropertiesToolButton(toolbar, "");
            KVPICxKVF_ToolbarButtons::AddHomeViewButton(toolbar, "");
            Toolbar::InstallIntoApplication(toolbar);
            return p.Make();
        },
        {p.Enlarge(), noteStates, [&] { ClickOn(Buttons(toolbar)[0]); }, noteStates,
         [] {
             W32SI_TypeText("+");
             KeepGoing();
         },
         noteStates, [&] { ClickOn(Buttons(toolbar)[4]); }, noteStates, [&] { ClickOn(Buttons(toolbar)[1]); },
         noteStates});
    // Buttons: zoom, grabbing hand, four arrows, display properties, home view.
    ASSERT_EQ(states.size(), 5u);
    EXPECT_EQ(states[0], "uDDuu pan");
    EXPECT_EQ(states[1], "Duuuu zoom");
    EXPECT_EQ(states[4], "uDDuu pan");
    EXPECT_NEAR(scales[2] / scales[1], 2.0, 1e-9);
    EXPECT_NEAR(scales[3], scales[0], 1e-12);
}

TEST(KVPICxKVF_ToolbarButtonsPictures, EveryPictureIsAResourceAndEditPropertiesIsRefused) {
    EnsureFrameworkInitialized();
    for (const char *name :
         {"KVF_MagnifyingGlassToolbarButtonBitmap", "KVPICxKVF_PanTool_ToolbarButton",
          "KVPICxKVF_PanTool_FourArrows_ToolbarButton", "KVPICxKVF_DisplayPropertiesTool_ToolbarButton",
          "KVPICxKVF_EditPropertiesTool_ToolbarButton", "KVPICxKVF_HomeView_ToolbarButton"}) {
        SCOPED_TRACE(name);
        EXPECT_EQ(KVR_Bitmap(KV_String(name)).GetSize(), KV_Point<int32_t>(16, 16));
    }
    Toolbar toolbar(Toolbar::ButtonActive_OnFocusPath, KVF_Point(-1, -1));
    const std::string log =
        ReportedAssertions([&] { KVPICxKVF_ToolbarButtons::AddEditPropertiesToolButton(&toolbar, ""); });
    EXPECT_NE(log.find("false"), std::string::npos) << log;
    EXPECT_EQ(Buttons(&toolbar).size(), 1u);
}

} // namespace
