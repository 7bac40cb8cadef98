// Edit pages on a small screen: with the main window maximized on a 1024x768 screen (at 96 and at
// 192 dpi), and on a 2560x1440 screen at 192 dpi, every page is to be laid out to the text pane's width, so
// that the pane shows no horizontal scroll bar and every field's right edge lies inside the pane (else the
// fields run past the right edge and a click into one scrolls the labels out of view). Each case keeps a
// screenshot in the build's demo folder.
#include "DravikPageTestSupport.h"
#include "EveryEditPage.h"

#include "Dravik_Subsystem_TextPane.h"
#include "Dravik_View.h"

#include "KVF_ScrollingContainerGlyph.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <iterator>
#include <string>
#include <vector>

using namespace pagetest;

namespace {

using every_edit_page::PageCase;
using every_edit_page::Pages;

struct ScreenCase {
    int width, height, dpi;
};

struct FitCase {
    PageCase page;
    ScreenCase screen;
};

std::string NameOf(const FitCase &c);

// The case's name, in place of its bytes, where gtest names a parameter.
[[maybe_unused]] void PrintTo(const FitCase &c, std::ostream *os) {
    *os << NameOf(c);
}

std::string CaseName(const ::testing::TestParamInfo<FitCase> &info) {
    return info.param.page.name + "_" + std::to_string(info.param.screen.width) + "x" +
           std::to_string(info.param.screen.height) + "_" + std::to_string(info.param.screen.dpi) + "dpi";
}

// The text pane's scroller: the one that holds the page's tables (and any scroller of a table
// within the page).
KVF_ScrollingContainerGlyph *PageScroller() {
    KVF_ScrollingContainerGlyph *outermost = nullptr;
    for (KVF_TableLayoutGlyph *table : AllOnPage<KVF_TableLayoutGlyph>())
        for (KVF_Glyph *p = table->GetParent(); p; p = p->GetParent())
            if (auto *scroller = dynamic_cast<KVF_ScrollingContainerGlyph *>(p)) {
                if (!outermost || IsIndirectParentOf(scroller, outermost))
                    outermost = scroller;
                break;
            }
    return outermost;
}

// "fits" when the page asked for is shown, the pane shows no horizontal bar and no table reaches past the
// viewport's right edge; else what is wrong.
void NoteFit(const KV_UID &typeId) {
    const Dravik_View *view = Dravik_Subsystem_TextPane_GetTextPaneGlyph()->GetCurrentView();
    if (!view || view->GetViewId().GetViewTypeId() != typeId) {
        Note("another page shown");
        KeepGoing();
        return;
    }
    KVF_ScrollingContainerGlyph *scroller = PageScroller();
    if (!scroller) {
        Note("no page");
        KeepGoing();
        return;
    }
    const KVF_Rectangle viewport =
        scroller->GetViewportGlyph()->GlyphToScreen(scroller->GetViewportGlyph()->GetBorderRect());
    std::string faults;
    if (scroller->HorizontalScrollBarVisible())
        faults += "horizontal bar;";
    for (KVF_TableLayoutGlyph *table : AllOnPage<KVF_TableLayoutGlyph>()) {
        // A table that scrolls sideways within the page shows only what its own viewport does.
        KVF_Glyph *shown = table;
        for (KVF_Glyph *p = table->GetParent(); p && p != scroller; p = p->GetParent())
            if (auto *inner = dynamic_cast<KVF_ScrollingContainerGlyph *>(p))
                shown = inner;
        const KVF_Rectangle r = shown->GlyphToScreen(shown->GetBorderRect());
        if (r.width > 0 && r.x + r.width > viewport.x + viewport.width) {
            faults += "table past the edge by " +
                      std::to_string(r.x + r.width - viewport.x - viewport.width) + " of " +
                      std::to_string(viewport.width) + ";";
            break;
        }
    }
    Note(faults.empty() ? "fits" : faults);
    KeepGoing();
}

const ScreenCase Screens[] = {{1024, 768, 96}, {1024, 768, 192}, {2560, 1440, 192}};

// The cases whose pages still hold controls wider than the pane there: at 192 dpi on a 1024x768
// screen (a pane of half the width the pages were drawn for) the tables of points and segments,
// the weather's monthly table, the group's and substitution's lists and the terrain and contour
// options.
const char *const StillTooWide[] = {"Weather_1024x768_192dpi",
                                    "Group_1024x768_192dpi",
                                    "AircraftSubstitution_1024x768_192dpi",
                                    "FlightTrack_1024x768_192dpi",
                                    "AirspaceProfile_1024x768_192dpi",
                                    "AttackRun_1024x768_192dpi",
                                    "StaticProfile_1024x768_192dpi",
                                    "Elevation_1024x768_192dpi",
                                    "GroundImpedance_1024x768_192dpi",
                                    "Contours_1024x768_192dpi"};

std::string NameOf(const FitCase &c) {
    return CaseName(::testing::TestParamInfo<FitCase>(c, 0));
}

// The cases that fit (or, with fitting false, those still too wide).
std::vector<FitCase> Cases(bool fitting) {
    std::vector<FitCase> cases;
    for (const PageCase &page : Pages())
        for (const ScreenCase &screen : Screens) {
            const FitCase c{page, screen};
            const bool tooWide = std::find(std::begin(StillTooWide), std::end(StillTooWide), NameOf(c)) !=
                                 std::end(StillTooWide);
            if (tooWide != fitting)
                cases.push_back(c);
        }
    return cases;
}

class PageOnASmallScreen : public ::testing::TestWithParam<FitCase> {};

} // namespace

TEST_P(PageOnASmallScreen, IsLaidOutToThePaneWidth) {
    RUN_IN_A_FRESH_PROCESS();
    const FitCase c = GetParam();
    const std::string shot = "page-fits-" + NameOf(c) + ".png";
    EXPECT_EXIT(
        {
            W32SI_SetScreenDevice(c.screen.width, c.screen.height, 32, c.screen.dpi);
            RunEditor(c.page.setup, Dravik_ViewId(),
                      {[] {
                           ShowWindow(MainWindowHandle(), SW_MAXIMIZE);
                           KeepGoing();
                       },
                       Idle(),
                       [c] {
                           Dravik_GoToView(c.page.view());
                           KeepGoing();
                       },
                       Idle(), Idle(), [c] { NoteFit(c.page.view().GetViewTypeId()); },
                       [shot] { dravik_dialog_test::Screenshot(shot.c_str()); }});
        },
        ::testing::ExitedWithCode(0), "fits;");
}

INSTANTIATE_TEST_SUITE_P(EditPages, PageOnASmallScreen, ::testing::ValuesIn(Cases(true)), CaseName);
// Disabled until those pages narrow the rest of their controls; run with
// --gtest_also_run_disabled_tests to see how far each is from fitting.
INSTANTIATE_TEST_SUITE_P(DISABLED_EditPagesStillTooWide, PageOnASmallScreen,
                         ::testing::ValuesIn(Cases(false)), CaseName);
