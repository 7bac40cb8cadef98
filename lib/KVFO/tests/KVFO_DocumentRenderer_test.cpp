// The document renderer: the fixture report laid out on Letter pages of a 300 dpi canvas, the
// pagination of a long report restated in markup, pages as long as the document, the narrowest
// width, margins larger than the page, the fixed error page of a failed layout and the recovery.

#include <gtest/gtest.h>

#include "KVFODocumentTestSupport.h"
#include "KVFOLayoutTestSupport.h"
#include "KVFO_DocumentRenderer.h"
#include "KVFO_ErrorImage.h"
#include "KVFO_Page.h"
#include "KVFO_Picture_EarlyLayoutInterface.h"
#include "KVFO_RenderObject.h"
#include "KV_Exception.h"

#include <algorithm>
#include <cmath>
#include <iostream>

#include <cstdlib>
#include <map>
#include <set>
#include <string>

using namespace kvfo_layout_test;
using kvfo_test::DocumentOf;
using kvfo_test::Str;

namespace {

constexpr double LetterWidth = 215.9, LetterHeight = 279.4;

// Every text of an area tree, page-reference numbers included, with its page rectangle.
void CollectTexts(const KVFO_ContentArea &area, KVFO_Point origin, std::vector<PlacedText> &texts) {
    const KVFO_Point here(origin.x + area.GetRectangle().x, origin.y + area.GetRectangle().y);
    for (const KVFO_RenderObject *r = area.GetFirstRenderObject(KVFO_ContentArea::RenderStage_Content); r;
         r = r->NextSibling) {
        const KVFO_Rect box(here.x + r->GetRectangle().x, here.y + r->GetRectangle().y,
                            r->GetRectangle().width, r->GetRectangle().height);
        if (const auto *text = dynamic_cast<const KVFO_RenderObject_Text *>(r))
            texts.push_back({Str(text->GetText()), box});
        else if (const auto *ref = dynamic_cast<const KVFO_RenderObject_Text_PageRefFixup *>(r))
            texts.push_back({Str(ref->GetText()), box});
    }
    for (const KVFO_ContentArea *child = area.GetFirstChild(); child; child = child->GetNextSibling())
        CollectTexts(*child, here, texts);
}

// The texts of a page top to bottom, each line left to right.
std::vector<PlacedText> PageTexts(const KVFO_DocumentRenderer &renderer, int32_t page) {
    std::vector<PlacedText> texts;
    for (const KVFO_ContentArea *area =
             renderer.GetFormattedDocument().GetPage(page)->GetFirstTopLevelContentArea();
         area; area = area->GetNextSibling())
        CollectTexts(*area, KVFO_Point(0, 0), texts);
    std::sort(texts.begin(), texts.end(), [](const PlacedText &a, const PlacedText &b) {
        if (std::fabs(a.Rectangle.y - b.Rectangle.y) > 0.5)
            return a.Rectangle.y > b.Rectangle.y;
        return a.Rectangle.x < b.Rectangle.x;
    });
    return texts;
}

std::string PageText(const KVFO_DocumentRenderer &renderer, int32_t page) {
    std::string result;
    for (const PlacedText &t : PageTexts(renderer, page))
        result += (result.empty() ? "" : " ") + t.Text;
    return result;
}

TEST(DocumentRenderer, TheFixtureReportGivesItsCommittedPages) {
    kvfo_test::FixtureDocument fixture;
    ImageCanvas surface(LetterWidth, LetterHeight);
    KVFO_DocumentRenderer renderer(fixture.Document);
    renderer.SetDocumentMargins(20, 20);
    renderer.Repaginate(surface.Canvas(), LetterWidth, LetterHeight);
    ASSERT_FALSE(renderer.HasFailed());
    EXPECT_NEAR(renderer.GetPageWidth(), LetterWidth, 1e-9);
    EXPECT_NEAR(renderer.GetPageHeight(), LetterHeight, 1e-9);
    // Roman front matter, then the body continuing its numbers; the chapter names follow the
    // table-of-contents groups; page references point forward and back.
    const std::vector<std::string> pages = {
        "Contents of Northern Range Report Noise of the Northern Range Contents Flight tracks ... 2 Results "
        "... 3 "
        "Page i",
        "Northern Range Report \xBE Flight tracks Flight tracks Departures from runway 27 turn north over "
        "the range, "
        "arrivals to runway 09 follow the valley. \xB7 Day movements from 07:00 to 19:00. 2. Night movements "
        "weigh "
        "ten times as much \xBE a penalty of 10 dB. Levels are given in dB(A) with a 2 s spread of 3 dB. "
        "Operations by runway Runway "
        "Movements 09 1200 27 800 Page 2",
        "Northern Range Report \xBE Results Results The contour map and the swatch of the station. As the "
        "tracks on "
        "page 2 show, the northern villages hear most departures. Page 3",
    };
    ASSERT_EQ(renderer.GetNumPages(), int32_t(pages.size()));
    for (int32_t page = 0; page < renderer.GetNumPages(); ++page)
        EXPECT_EQ(PageText(renderer, page), pages[size_t(page)]) << page;

    // A first layout and a second on the same renderer give the same pages.
    renderer.Repaginate(surface.Canvas(), LetterWidth, LetterHeight);
    EXPECT_EQ(PageText(renderer, 1), pages[1]);

    // The table's yellow cell and the picture are drawn where the layout put them.
    surface.Canvas().Clear(KVR_White);
    renderer.Render(surface.Canvas(), 1, KV_Point<double>(0, 0));
    for (const PlacedText &t : PageTexts(renderer, 1)) {
        if (t.Text == "1200") {
            EXPECT_EQ(surface.At(t.Rectangle.x - 1, t.Rectangle.y + t.Rectangle.height / 2),
                      KVR_Color(255, 255, 0));
        }
    }
    surface.Canvas().Clear(KVR_White);
    renderer.Render(surface.Canvas(), 2, KV_Point<double>(0, 0));
    for (const PlacedText &t : PageTexts(renderer, 2)) {
        if (t.Text == "map") {
            EXPECT_EQ(surface.At(t.Rectangle.GetX2() + 15, t.Rectangle.y + 8),
                      kvfo_test::FixturePictureColor);
        }
    }
}

// The 200-paragraph report of the pagination tests, written as markup: the parser and the
// renderer give the same page starts as the blocks built directly.
TEST(DocumentRenderer, MarkupGivesThePageStartsOfTheLongReport) {
    const char *vocabulary[] = {"noise",    "aircraft", "runway", "approach", "departure", "contour",
                                "receptor", "level",    "day",    "night",    "exposure",  "track"};
    std::string blocks;
    for (int i = 0; i < 200; ++i) {
        const bool heading = i % 10 == 0;
        std::string attributes = " id='b" + std::to_string(i) + "'";
        if (heading)
            attributes += " font_height='16 pt' font_weight='bold' block_break_after='never'";
        if (i % 7 == 3)
            attributes += " block_keep_together='true'";
        if (i == 100)
            attributes += " block_break_before='page'";
        if (i == 150)
            attributes += " block_break_before='oddpage'";
        std::string words = heading ? "Chapter " + std::to_string(i / 10 + 1) : "";
        const int length = heading ? 0 : 8 + (i * 37) % 90;
        for (int w = 0; w < length; ++w)
            words += std::string(w ? " " : "") + vocabulary[(i * 7 + w * 5) % 12];
        blocks += "<kvfo_para" + attributes + ">" + words + "</kvfo_para>";
    }
    const KVFO_Document document = DocumentOf("<kvfo_document><kvfo_section><kvfo_blockstream>" + blocks +
                                              "</kvfo_blockstream></kvfo_section></kvfo_document>");
    ImageCanvas surface(120, 160);
    KVFO_DocumentRenderer renderer(document);
    renderer.SetDocumentMargins(10, 10);
    renderer.Repaginate(surface.Canvas(), 140, 200);
    ASSERT_EQ(renderer.GetNumPages(), 40);

    // The first page on which each paragraph shows, from the ids of its line areas.
    std::map<int, int> startPage;
    for (int32_t page = 0; page < renderer.GetNumPages(); ++page)
        for (KV_ReadOnlyIterator<const KVFO_ContentArea *> it = renderer.GetContentAreas(page); it.IsValid();
             it.Increment()) {
            const std::string ids = Str(it.Value()->GetIds());
            for (size_t at = ids.find("{b"); at != std::string::npos; at = ids.find("{b", at + 1))
                startPage.emplace(std::atoi(ids.c_str() + at + 2), page + 1);
        }
    ASSERT_EQ(startPage.size(), 200u);
    std::map<int, int> firstBlockOfPage;
    for (const auto &[block, page] : startPage)
        firstBlockOfPage.emplace(page, block);
    std::string table;
    for (const auto &[page, block] : firstBlockOfPage)
        table += std::to_string(page) + ":" + std::to_string(block) + " ";
    EXPECT_EQ(table,
              "1:0 2:7 3:12 4:17 5:20 6:26 7:30 8:35 9:42 10:47 11:52 12:58 13:64 14:69 15:76 16:82 17:87 "
              "18:93 19:98 20:100 21:105 22:110 23:115 24:120 25:125 26:132 27:136 28:142 29:147 31:150 "
              "32:156 33:162 34:168 35:175 36:179 37:185 38:190 39:195 40:199 ");
}

// The 60-word paragraph of the line-breaking tests, written as markup, at the same widths.
TEST(DocumentRenderer, MarkupGivesTheLineBreaksOfTheSixtyWords) {
    const std::string sixtyWords =
        "Noise contours around an airfield are computed from the flight tracks, the operations of each "
        "aircraft type and the noise of every engine power setting, then summed over a typical day so that "
        "planners can compare the exposure of schools, hospitals and homes before a runway is extended or a "
        "new training route is flown over the quiet valley beyond the hills";
    struct Case {
        double width;
        std::vector<std::string> firstWords;
    };
    const Case cases[] = {
        {40,
         {"Noise", "an", "computed", "flight", "operations", "aircraft", "noise", "power", "summed", "day",
          "can", "exposure", "hospitals", "before", "extended", "training", "over", "beyond"}},
        {80, {"Noise", "computed", "of", "engine", "typical", "exposure", "before", "route", "hills"}},
        {120, {"Noise", "the", "power", "compare", "runway", "valley"}},
        {165.1, {"Noise", "aircraft", "planners", "or"}},
    };
    const KVFO_Document document =
        DocumentOf("<kvfo_document><kvfo_section><kvfo_blockstream><kvfo_para>\n  " + sixtyWords +
                   "\n</kvfo_para></kvfo_blockstream></kvfo_section></kvfo_document>");
    for (const Case &c : cases) {
        ImageCanvas surface(120, 160);
        KVFO_DocumentRenderer renderer(document);
        renderer.Repaginate(surface.Canvas(), c.width, KVFO_DocumentRenderer::AsLongAsNecessary);
        ASSERT_EQ(renderer.GetNumPages(), 1);
        std::vector<std::string> firstWords;
        double lineY = 1e9;
        for (const PlacedText &t : PageTexts(renderer, 0))
            if (std::fabs(t.Rectangle.y - lineY) > 0.5) {
                firstWords.push_back(t.Text);
                lineY = t.Rectangle.y;
            }
        EXPECT_EQ(firstWords, c.firstWords) << c.width;
    }
}

const std::string FirstSection =
    "<kvfo_section><kvfo_blockstream><kvfo_para block_space_after='3 mm'>one</kvfo_para>"
    "</kvfo_blockstream></kvfo_section>";
const std::string SecondSection =
    "<kvfo_section><kvfo_blockstream><kvfo_para block_space_before='5 mm'>two</kvfo_para>"
    "<kvfo_para>three words here</kvfo_para></kvfo_blockstream></kvfo_section>";

KVFO_Document TwoSections() {
    return DocumentOf("<kvfo_document>" + FirstSection + SecondSection + "</kvfo_document>");
}

TEST(DocumentRenderer, APageAsLongAsNecessaryHoldsEverySectionWithTheSpacesBetween) {
    // Each section's height alone, without its outer spaces.
    auto heightOf = [](const std::string &section) {
        ImageCanvas surface(120, 160);
        KVFO_DocumentRenderer renderer(DocumentOf("<kvfo_document>" + section + "</kvfo_document>"));
        renderer.Repaginate(surface.Canvas(), 75, KVFO_DocumentRenderer::AsLongAsNecessary);
        return renderer.GetPageHeight() - 0.000001;
    };
    const double first = heightOf(FirstSection), second = heightOf(SecondSection);

    ImageCanvas surface(120, 160);
    KVFO_DocumentRenderer renderer(TwoSections());
    renderer.SetDocumentMargins(2, 3, 4, 6);
    renderer.Repaginate(surface.Canvas(), 80, KVFO_DocumentRenderer::AsLongAsNecessary);
    ASSERT_EQ(renderer.GetNumPages(), 1);
    EXPECT_NEAR(renderer.GetPageWidth(), 80, 1e-9);
    // Both sections, the space after the first section's last block and before the second's
    // first block, the margins and the slack.
    EXPECT_NEAR(renderer.GetPageHeight(), 10 + first + 3 + 5 + second + 0.000001, 1e-9);
    // The second section continues in the same area below both spaces.
    const std::vector<PlacedText> texts = PageTexts(renderer, 0);
    ASSERT_EQ(texts.size(), 5u);
    EXPECT_EQ(texts[1].Text, "two");
    EXPECT_NEAR(texts[0].Rectangle.y - texts[1].Rectangle.y, 3 + 5 + first, 1e-6);
}

TEST(DocumentRenderer, TheNarrowestWidthAndMarginsWiderThanThePage) {
    ImageCanvas surface(120, 160);
    KVFO_DocumentRenderer renderer(TwoSections());
    renderer.SetDocumentMargins(10, 5);
    renderer.Repaginate(surface.Canvas(), KVFO_DocumentRenderer::MinWidth, 100);
    // The widest word plus the margins and the slack.
    const double widest = renderer.GetMinPageWidth();
    EXPECT_NEAR(renderer.GetPageWidth(), widest, 1e-9);
    EXPECT_GT(widest, 20.01);
    EXPECT_GT(renderer.GetMaxPageWidth(), widest);

    renderer.SetDocumentMargins(60, 60);
    renderer.Repaginate(surface.Canvas(), 100, 100);
    // The page area does not go negative: the page is only its margins.
    EXPECT_NEAR(renderer.GetPageWidth(), 120, 1e-9);
    EXPECT_NEAR(renderer.GetPageHeight(), 120, 1e-9);

    renderer.SetDocumentMargins(0, 0);
    renderer.Repaginate(surface.Canvas(), KVFO_DocumentRenderer::QueryCanvas,
                        KVFO_DocumentRenderer::QueryCanvas);
    EXPECT_NEAR(renderer.GetPageWidth(), 120, 0.1);
    EXPECT_NEAR(renderer.GetPageHeight(), 160, 0.1);
}

TEST(DocumentRenderer, SearchingByIdStopsAtTheFirstPageShowingIt) {
    const KVFO_Document document =
        DocumentOf("<kvfo_document><kvfo_section><kvfo_blockstream><kvfo_para>one</kvfo_para>"
                   "<kvfo_para id='target' block_break_before='page'>two</kvfo_para>"
                   "<kvfo_para id='target' block_break_before='page'>three</kvfo_para>"
                   "</kvfo_blockstream></kvfo_section></kvfo_document>");
    ImageCanvas surface(120, 160);
    KVFO_DocumentRenderer renderer(document);
    renderer.Repaginate(surface.Canvas(), 100, 100);
    ASSERT_EQ(renderer.GetNumPages(), 3);
    KVFO_ContentAreaSearchResults results;
    renderer.SearchForContentAreaById("target", results);
    ASSERT_TRUE(results.Found);
    // The second page's paragraph, at the top of its page; the third page's is not merged in.
    EXPECT_GT(results.BoundingRectangle.y, 80);
    EXPECT_LT(results.BoundingRectangle.height, 10);
}

TEST(DocumentRenderer, AFailedLayoutShowsTheErrorPageUntilAGoodDocumentIsSet) {
    // A picture that fails to arrange itself when layout places it fails the layout.
    struct FailingPicture : KVPIC_Picture, KVFO_Picture_EarlyLayoutInterface {
        void KVFO_RenderObject_Picture_EarlyLayoutInterface_PerformEarlyLayout(
            KVPIC_Canvas &, const KV_Rectangle<double> &) const override {
            throw KV_Exception("Picture", "cannot be arranged");
        }
    };
    KVFO_Document bad = DocumentOf("<kvfo_document><kvfo_section><kvfo_blockstream><kvfo_para>"
                                   "<kvfo_picture name='P'/></kvfo_para></kvfo_blockstream></kvfo_section>"
                                   "</kvfo_document>");
    KVFO_ExternalContext context;
    context.AddPicture("P", new FailingPicture);
    bad.SetExternalContext(context);

    ImageCanvas surface(120, 160);
    KVFO_DocumentRenderer renderer(bad);
    EXPECT_THROW(renderer.Repaginate(surface.Canvas(), 100, 100), KV_Exception);
    EXPECT_TRUE(renderer.HasFailed());
    EXPECT_EQ(renderer.GetNumPages(), 1);
    EXPECT_DOUBLE_EQ(renderer.GetPageWidth(), 100);
    EXPECT_DOUBLE_EQ(renderer.GetPageHeight(), 100);
    EXPECT_DOUBLE_EQ(renderer.GetMinPageWidth(), 100);
    EXPECT_EQ(Str(renderer.GetLinkTargetAtPoint(KV_Point<double>(10, 10), 0)), "");
    EXPECT_FALSE(renderer.GetContentAreas(0).IsValid());
    // Repaginating again does nothing while failed.
    EXPECT_NO_THROW(renderer.Repaginate(surface.Canvas(), 100, 100));

    // The error picture, centred on white.
    surface.Canvas().Clear(KVR_Color(255, 0, 0));
    renderer.Render(surface.Canvas(), 0, KV_Point<double>(0, 0));
    const KV_Rectangle<int32_t> ink = surface.InkBounds(KVR_White);
    ASSERT_GT(ink.width, 0);
    const int32_t canvasWidth = surface.Image().GetWidth(), canvasHeight = surface.Image().GetHeight();
    EXPECT_NEAR(ink.x + ink.width / 2.0, canvasWidth / 2.0, 2);
    EXPECT_NEAR(ink.y + ink.height / 2.0, canvasHeight / 2.0, 2);
    // Its size: the error image's pixels as screen pixels of the 300 dpi canvas.
    EXPECT_NEAR(ink.width, KVFO_GetErrorImage().GetWidth() * 300.0 / 96, 3);

    renderer.SetInputDocument(TwoSections());
    EXPECT_FALSE(renderer.HasFailed());
    renderer.Repaginate(surface.Canvas(), 100, 100);
    EXPECT_EQ(renderer.GetNumPages(), 2);
    EXPECT_EQ(PageText(renderer, 1), "two three words here");
}

} // namespace
