// Content areas and pages: cutting strips off the free portion, child areas, render objects placed
// relative to the free portion, the chain of areas across pages, search by id and point queries.

#include <gtest/gtest.h>

#include "KVFOLayoutTestSupport.h"
#include "KVFOTestSupport.h"
#include "KVFO_RenderObject.h"

#include <functional>
#include <string>
#include <vector>

using namespace kvfo_layout_test;
using BreakType = KVFO_FormattingOptions::BlockBreakType;

namespace {

// The tolerance absorbs floating-point rounding in summed coordinates. EXPECT rather than ASSERT
// lets one call report every wrong component, and the label tells which case and rectangle it was.
void ExpectRect(const KVFO_Rect &r, double x, double y, double w, double h, const std::string &what) {
    EXPECT_NEAR(r.x, x, 1e-9) << what;
    EXPECT_NEAR(r.y, y, 1e-9) << what;
    EXPECT_NEAR(r.width, w, 1e-9) << what;
    EXPECT_NEAR(r.height, h, 1e-9) << what;
}

} // namespace

TEST(ContentArea, DiscardsCutTheNamedEdgeAndAnswerTheStrip) {
    struct Case {
        std::string name;
        // Runs one discard on the area it is given and returns the strip that the discard answers.
        std::function<KVFO_Rect(KVFO_ContentArea &)> cut;
        // Expected free portion after the cut, and the strip cut off, both in the area's own
        // coordinates.
        KVFO_Rect portion, strip;
    };
    // The y axis points up, so a top strip of 10 from a height of 30 starts at y = 20. A cut
    // larger than the portion yields a strip of only the 30 that were there and leaves height 0,
    // never a negative one. An oversized bottom cut still moves the portion's origin by the full
    // 50, whereas an oversized top cut leaves it at 0.
    const Case cases[] = {
        {"top 10", [](KVFO_ContentArea &a) { return a.DiscardTop(10); }, {0, 0, 40, 20}, {0, 20, 40, 10}},
        {"top 50", [](KVFO_ContentArea &a) { return a.DiscardTop(50); }, {0, 0, 40, 0}, {0, 0, 40, 30}},
        {"bottom 10",
         [](KVFO_ContentArea &a) { return a.DiscardBottom(10); },
         {0, 10, 40, 20},
         {0, 0, 40, 10}},
        {"bottom 50",
         [](KVFO_ContentArea &a) { return a.DiscardBottom(50); },
         {0, 50, 40, 0},
         {0, 0, 40, 30}},
        {"left 5", [](KVFO_ContentArea &a) { return a.DiscardLeft(5); }, {5, 0, 35, 30}, {0, 0, 5, 30}},
        {"right 5", [](KVFO_ContentArea &a) { return a.DiscardRight(5); }, {0, 0, 35, 30}, {35, 0, 5, 30}},
        {"all", [](KVFO_ContentArea &a) { return a.DiscardAll(); }, {0, 0, 40, 0}, {0, 0, 40, 30}},
    };
    for (const Case &c : cases) {
        // The origin (7, 8) is away from zero so that a portion or strip given in the parent's
        // coordinates would fail. Each case needs a new area because a cut changes the free
        // portion for good.
        KVFO_ContentArea area(nullptr, KVFO_Rect(7, 8, 40, 30), 0);
        const KVFO_Rect strip = c.cut(area);
        ExpectRect(area.GetAvailablePortion(), c.portion.x, c.portion.y, c.portion.width, c.portion.height,
                   c.name + " portion");
        ExpectRect(strip, c.strip.x, c.strip.y, c.strip.width, c.strip.height, c.name + " strip");
    }
}

TEST(ContentArea, ReservesAndAccessesMakeChildAreas) {
    KVFO_ContentArea area(nullptr, KVFO_Rect(0, 0, 40, 30), 0);
    // The child's rectangle is in the parent's coordinates (y = 30 - 10 = 20), while its own free
    // portion starts again at (0, 0).
    KVFO_ContentArea *top = area.ReserveTop(10);
    ExpectRect(top->GetRectangle(), 0, 20, 40, 10, "reserved");
    ExpectRect(top->GetAvailablePortion(), 0, 0, 40, 10, "its own portion");
    // The corner is measured from the free portion, 40 by 20 after the reserve: x = 40 - 10 = 30
    // and y = 0. Unlike a reserve, an access takes nothing away, so later content may overlap it.
    KVFO_ContentArea *corner = area.AccessBottomRight(KV_Point<double>(10, 5));
    ExpectRect(corner->GetRectangle(), 30, 0, 10, 5, "corner");
    ExpectRect(area.GetAvailablePortion(), 0, 0, 40, 20, "access leaves the portion");
    // Children are listed newest first.
    EXPECT_EQ(area.GetFirstChild(), corner);
    EXPECT_EQ(corner->GetNextSibling(), top);
}

TEST(ContentArea, RenderObjectsArePlacedRelativeToTheFreePortion) {
    LayoutRun run;
    KVFO_ContentArea area(nullptr, KVFO_Rect(0, 0, 40, 30), 0);
    // The two cuts move the free portion's origin to (5, 2), so the object given at (1, 1) below
    // lands at (6, 3) with its size unchanged. The cuts must come first, as the offset is applied
    // when the object is added.
    area.DiscardLeft(5);
    area.DiscardBottom(2);
    area.AddRenderObject(new KVFO_RenderObject_Text(run.MakeOptions(), KVFO_Rect(1, 1, 10, 4), "x"),
                         KVFO_ContentArea::RenderStage_Content);
    ExpectRect(area.GetFirstRenderObject(KVFO_ContentArea::RenderStage_Content)->GetRectangle(), 6, 3, 10, 4,
               "moved");
    // Adding a null object is allowed and leaves the stage's list empty.
    area.AddRenderObject(nullptr, KVFO_ContentArea::RenderStage_Border);
    EXPECT_EQ(area.GetFirstRenderObject(KVFO_ContentArea::RenderStage_Border), nullptr);
}

TEST(ContentArea, MainAreasChainToNewPagesOnDemand) {
    LayoutRun run;
    KVFO_FormattedDocument document;
    document.Reset(KVFO_Rect(10, 10, 100, 100));
    KVFO_PageSequenceGenerator generator(run.Context, run.MakeOptions());
    KVFO_ContentArea *first =
        document.GenerateNewPage(run.Context, TOCNameInfoType(), BreakType::AsNeeded, &generator)
            ->GetFirstDefaultContentArea();
    // True although only one page exists so far: the answer covers an area that can still be made.
    EXPECT_TRUE(first->IsNextArea());
    KVFO_ContentArea *next = first->GetNextArea(TOCNameInfoType(), run.Context);
    // A second request follows the existing link instead of making another page, which is why the
    // count below stays at 2.
    EXPECT_EQ(first->GetNextArea(TOCNameInfoType(), run.Context), next);
    EXPECT_EQ(document.GetNumPages(), 2);
    EXPECT_EQ(next->GetPrev(), first);
    // Odd pages from a count of 3: a blank page 4, then page 5; from 4, page 5 alone.
    document.GenerateNewPage(run.Context, TOCNameInfoType(), BreakType::AsNeeded, nullptr);
    // Page indices start at 0, so GetPage(2) is page 3 and GetPage(4) below is page 5.
    KVFO_ContentArea *third = document.GetPage(2)->GetFirstDefaultContentArea();
    KVFO_ContentArea *fifth = third->GetFirstAreaOnNextOddPage(TOCNameInfoType(), run.Context);
    EXPECT_EQ(document.GetNumPages(), 5);
    EXPECT_EQ(fifth, document.GetPage(4)->GetFirstDefaultContentArea());
    // A child area has no next area.
    EXPECT_EQ(first->ReserveTop(5)->GetNextArea(TOCNameInfoType(), run.Context), nullptr);
}

TEST(ContentArea, SearchByIdMatchesWholeIdsAndUnitesPieces) {
    // The ids are stored in braces, one pair for each id, so that "a" does not match "{ab}" while
    // "b" is found as the second id of "{x}{b}". An empty id matches nothing.
    LayoutRun run;
    KVFO_Page page(nullptr, run.MakeOptions());
    auto *main = new KVFO_ContentArea(&page, KVFO_Rect(10, 10, 100, 100), 0);
    page.AddTopLevelContentArea(main, KV_String());
    main->ReserveTop(10)->SetIds("{ab}");
    main->ReserveTop(20)->SetIds("{x}{b}");
    // Leaves a gap between the two pieces with id b. On the page they cover y 80 to 100 and 45 to
    // 50, so the united box runs from 45 to 100, a height of 55 that includes the gap.
    main->DiscardTop(30);
    main->ReserveTop(5)->SetIds("{b}");
    struct Case {
        const char *id;
        bool found;
        KVFO_Rect box;
    };
    const Case cases[] = {
        {"a", false, {}}, {"ab", true, {10, 100, 100, 10}}, {"b", true, {10, 45, 100, 55}}, {"", false, {}}};
    for (const Case &c : cases) {
        // New results for each case, since a search unites what it finds into one rectangle.
        KVFO_ContentAreaSearchResults results;
        page.SearchForContentAreaById(c.id, results);
        EXPECT_EQ(results.Found, c.found) << c.id;
        if (c.found)
            ExpectRect(results.BoundingRectangle, c.box.x, c.box.y, c.box.width, c.box.height, c.id);
    }
}

TEST(ContentArea, PointQueriesAnswerTheInnermostAreaFirst) {
    LayoutRun run;
    KVFO_Page page(nullptr, run.MakeOptions());
    auto *main = new KVFO_ContentArea(&page, KVFO_Rect(10, 10, 100, 100), 0);
    page.AddTopLevelContentArea(main, KV_String());
    // On the page the line covers y 100 to 110 and the word x 10 to 30, so (15, 105) lies in both.
    KVFO_ContentArea *line = main->ReserveTop(10);
    line->SetLinkTarget("outer");
    KVFO_ContentArea *word = line->ReserveLeft(20);
    word->SetLinkTarget("inner");
    // A piece without a link target at x 30 to 50. The query at (40, 105) hits it and has to fall
    // back to the target of the enclosing line.
    line->ReserveLeft(20);
    std::vector<const KVFO_ContentArea *> found;
    for (auto it = page.GetContentAreasContainingPoint(KV_Point<double>(15, 105)); it.IsValid();
         it.Increment())
        found.push_back(it.Value());
    EXPECT_EQ(found, (std::vector<const KVFO_ContentArea *>{word, line, main}));
    EXPECT_EQ(kvfo_test::Str(page.GetLinkTargetAtPoint(KV_Point<double>(15, 105))), "inner");
    EXPECT_EQ(kvfo_test::Str(page.GetLinkTargetAtPoint(KV_Point<double>(40, 105))), "outer");
    // Only the main area contains this point, and with no target on the way out the answer is an
    // empty string.
    EXPECT_EQ(kvfo_test::Str(page.GetLinkTargetAtPoint(KV_Point<double>(40, 50))), "");
    int all = 0;
    for (auto it = page.GetContentAreas(); it.IsValid(); it.Increment())
        ++all;
    // The main area, the line and its two children: the walk visits nested areas too.
    EXPECT_EQ(all, 4);
}

TEST(ContentArea, BackgroundsArePaintedOverThePageColour) {
    LayoutRun run(true, 60, 50);
    KVFO_Page page(nullptr,
                   run.MakeOptions([](Factory &f) { f.SetBackgroundColor(KVR_Color(255, 255, 0), false); }));
    auto *main = new KVFO_ContentArea(&page, KVFO_Rect(10, 10, 40, 30), 0);
    page.AddTopLevelContentArea(main, KV_String());
    // The cell covers x 10 to 50 and y 30 to 40 on the page. Its children take x 10 to 20 and 20
    // to 30, which leaves x 30 to 50 showing the cell's own black.
    KVFO_ContentArea *cell = main->ReserveTop(10);
    cell->SetBackgroundColor(KVR_Color(0, 0, 0));
    // Inside a black cell, a black child is not painted again; a white one is.
    cell->ReserveLeft(10)->SetBackgroundColor(KVR_Color(0, 0, 0));
    cell->ReserveLeft(10)->SetBackgroundColor(KVR_Color(255, 255, 255));
    page.Render(run.Surface.Canvas(), KV_Point<double>(0, 0));
    EXPECT_EQ(run.Surface.At(5, 5), KVR_Color(255, 255, 0));     // the page
    EXPECT_EQ(run.Surface.At(15, 35), KVR_Color(0, 0, 0));       // the cell and its black child
    EXPECT_EQ(run.Surface.At(25, 35), KVR_Color(255, 255, 255)); // the white child
    EXPECT_EQ(run.Surface.At(40, 35), KVR_Color(0, 0, 0));
    EXPECT_EQ(run.Surface.At(30, 20), KVR_Color(255, 255, 0)); // the main area has no colour of its own
}
