// Edit pages on a small screen: with the main window maximized on a 1024x768 screen (at 96 and at
// 192 dpi) a page of each kind is to be laid out to the text pane's width, so that the pane shows
// no horizontal scroll bar and every field's right edge lies inside the pane (else the fields run
// past the right edge and a click into one scrolls the labels out of view). Each case keeps a
// screenshot in the build's demo folder.
#include "DravikPageTestSupport.h"

#include "Dravik_Chunk_FlightProfile.h"
#include "Dravik_Chunk_Run.h"
#include "Dravik_Chunk_Runway.h"
#include "Dravik_Chunk_Site.h"
#include "Dravik_Chunk_ViewState.h"

#include "KVF_ScrollingContainerGlyph.h"

#include <gtest/gtest.h>

using namespace pagetest;

namespace {

KV_UID &AddedId() {
    static KV_UID id;
    return id;
}

struct PageCase {
    const char *name;
    std::function<void(Dravik_Case &)> setup;
    std::function<Dravik_ViewId()> view;
};

struct ScreenCase {
    int width, height, dpi;
};

struct FitCase {
    PageCase page;
    ScreenCase screen;
};

std::string CaseName(const ::testing::TestParamInfo<FitCase> &info) {
    return std::string(info.param.page.name) + "_" + std::to_string(info.param.screen.width) + "x" +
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

// "fits" when the pane shows no horizontal bar and no table reaches past the viewport's right
// edge; else what is wrong.
void NoteFit() {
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

const PageCase Pages[] = {
    {"Site", nullptr, [] { return Dravik_ViewId(Dravik_GetSiteChunkTypeId(), KV_UID()); }},
    {"Runway",
     [](Dravik_Case &c) {
         Dravik_Chunk_Runway *r = Dravik_AddRunway(c);
         r->SetInstanceName("RWY 18/36");
         AddedId() = r->GetInstanceId();
     },
     [] { return Dravik_ViewId(Dravik_GetRunwayChunkTypeId(), AddedId()); }},
    {"FlightProfile",
     [](Dravik_Case &c) {
         Dravik_Chunk_FlightProfile *p = Dravik_AddFlightProfile(c);
         p->SetInstanceName("TX38DEP");
         AddedId() = p->GetInstanceId();
     },
     [] { return Dravik_ViewId(Dravik_GetFlightProfileChunkTypeId(), AddedId()); }},
    {"Run", nullptr, [] { return Dravik_ViewId(Dravik_GetRunChunkTypeId(), Dravik_GetRunChunkTypeId()); }},
};

const ScreenCase Screens[] = {{1024, 768, 96}, {1024, 768, 192}};

std::string NameOf(const FitCase &c) {
    return CaseName(::testing::TestParamInfo<FitCase>(c, 0));
}

std::vector<FitCase> Cases() {
    std::vector<FitCase> cases;
    for (const PageCase &page : Pages)
        for (const ScreenCase &screen : Screens)
            cases.push_back({page, screen});
    return cases;
}

class PageOnASmallScreen : public ::testing::TestWithParam<FitCase> {};

} // namespace

TEST_P(PageOnASmallScreen, IsLaidOutToThePaneWidth) {
    SKIP_UNLESS_FRESH_PROCESS();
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
                       Idle(), Idle(), NoteFit, [shot] { dravik_dialog_test::Screenshot(shot.c_str()); }});
        },
        ::testing::ExitedWithCode(0), "fits;");
}

INSTANTIATE_TEST_SUITE_P(EditPages, PageOnASmallScreen, ::testing::ValuesIn(Cases()), CaseName);
