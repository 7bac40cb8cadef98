// Laid-out pages drawn on a 300 dpi memory canvas: repeatable pixels, text inside its lines,
// underlines through the spaces they join, the error frame, Symbol characters, and page
// references filled in once every page is known.

#include <gtest/gtest.h>

#include "KVFOLayoutTestSupport.h"
#include "KVFOTestSupport.h"
#include "KVFO_DistributeBlockStream.h"
#include "KVFO_ErrorImage.h"
#include "KVFO_RenderObject.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <functional>
#include <map>
#include <string>
#include <vector>

using namespace kvfo_layout_test;
using BreakType = KVFO_FormattingOptions::BlockBreakType;

namespace {

// Passed as the background to the ink queries below, and compared directly with single pixels that
// have to stay blank.
const KVR_Color White(255, 255, 255);

// A document laid out into pages of 120 x 160 mm with 10 mm margins.
struct Document {
    // The run is only borrowed, and the generator and block stream are built on its context, so
    // the LayoutRun has to be declared before the Document and outlive it.
    explicit Document(LayoutRun &run)
        : Run(run), Generator(run.Context, run.MakeOptions()), Blocks(run.Context) {
        // The area is what 120 x 160 mm leaves inside the margins: 120 - 20 = 100 wide and 140
        // high. Coordinates grow upwards, so its top edge is y = 10 + 140 = 150, the figure the
        // tests measure lines down from.
        Formatted.Reset(KVFO_Rect(10, 10, 100, 140));
    }
    // Makes the first page and pours the block stream into its content area; pages after it come
    // from the distribution itself. Add every block beforehand and call it once, since a further
    // call would begin with another new page.
    bool LayOut() {
        KVFO_Page *first =
            Formatted.GenerateNewPage(Run.Context, TOCNameInfoType(), BreakType::AsNeeded, &Generator);
        return KVFO_DistributeBlockStream(Run.Context, Blocks, first->GetFirstDefaultContentArea(),
                                          KVFO_DistributeBlockStream_Options());
    }
    // Members are destroyed in reverse order: the blocks go first, then the pages, then the
    // generator.
    LayoutRun &Run;
    KVFO_PageSequenceGenerator Generator;
    KVFO_FormattedDocument Formatted;
    KVFO_BlockStream Blocks;
};

// Copies the raw image with its explicit size, so zero bytes do not end the string, and the copy
// stays usable after the canvas is gone. The repeat check needs that, because its two canvases
// never exist at the same time.
std::string PixelsOf(const ImageCanvas &canvas) {
    const KVIMG_Image &image = canvas.Image();
    return std::string(reinterpret_cast<const char *>(image.GetRawImageData()),
                       size_t(image.GetRawImageDataSize()));
}

// Every area of a page that holds text, in page coordinates.
void LineBoxes(const KVFO_ContentArea &area, KVFO_Point origin, std::vector<KVFO_Rect> &boxes) {
    // An area's rectangle is relative to its parent, so the origin is added at each level. Only
    // the first content object is looked at: an area that starts with something other than text
    // adds no box, but its children are still visited.
    const KVFO_Point here(origin.x + area.GetRectangle().x, origin.y + area.GetRectangle().y);
    if (dynamic_cast<const KVFO_RenderObject_Text *>(
            area.GetFirstRenderObject(KVFO_ContentArea::RenderStage_Content)))
        boxes.push_back(KVFO_Rect(here.x, here.y, area.GetRectangle().width, area.GetRectangle().height));
    for (const KVFO_ContentArea *child = area.GetFirstChild(); child; child = child->GetNextSibling())
        LineBoxes(*child, here, boxes);
}

} // namespace

// Draws the same document twice, each time with a new run and canvas. The first round checks where
// the ink falls and keeps the pixels; the second only has to reproduce them.
TEST(PageDrawing, APageDrawsTheSamePixelsWithTextInsideItsLines) {
    std::string first;
    for (int round = 0; round < 2; ++round) {
        LayoutRun run(true, 120, 160);
        Document document(run);
        document.Blocks.AddBlock(run.Paragraph("Noise exposure", run.MakeOptions([](Factory &f) {
            f.SetFontHeightInPoints(18, false);
            f.SetFontWeight(700, false);
        })));
        document.Blocks.AddBlock(run.Paragraph(
            "The contours of the day-evening-night level are drawn for the case and its alternatives, "
            "with the receptors of the schools and hospitals marked on the map."));
        const Options centred = run.MakeOptions([](Factory &f) {
            f.SetBlockJustification(KVFO_FormattingOptions::BlockJustificationType::Center, false);
            f.SetLineJustification(KVFO_FormattingOptions::LineJustificationType::Center, false);
        });
        document.Blocks.AddBlock(run.Paragraph("A centred closing line", centred));
        ASSERT_TRUE(document.LayOut());
        document.Formatted.Render(run.Surface.Canvas(), 0, KV_Point<double>(0, 0));
        if (round == 0) {
            first = PixelsOf(run.Surface);
            run.Surface.SavePNG(std::string(SONDREL_BINARY_DIR) + "/kvfo_page_text.png");
            // All ink lies within the union of the text areas (to the pixel).
            std::vector<KVFO_Rect> boxes;
            LineBoxes(*document.Formatted.GetPage(0)->GetFirstDefaultContentArea(), KVFO_Point(0, 0), boxes);
            // Has to stop the test here, as front() on an empty vector is undefined.
            ASSERT_FALSE(boxes.empty());
            // The union starts from a real box; starting from an empty rectangle at the origin
            // could stretch it towards (0, 0) and weaken the checks below.
            KVFO_Rect all = boxes.front();
            for (const KVFO_Rect &b : boxes)
                all = KV_Union(all, b);
            // The ink bounds are in whole pixels and the boxes in millimetres. At 300 dpi a pixel
            // is 25.4 / 300, about 0.085 mm, which is also the tolerance allowed on each side.
            const double pixel = 1 / ImageCanvas::PixelsPerMillimeter;
            const KV_Rectangle<int32_t> ink = run.Surface.InkBounds(White);
            ASSERT_GT(ink.width, 0);
            const double inkLeft = ink.x * pixel, inkRight = (ink.x + ink.width) * pixel;
            const double inkBottom = ink.y * pixel, inkTop = (ink.y + ink.height) * pixel;
            EXPECT_GE(inkLeft, all.x - pixel);
            EXPECT_LE(inkRight, all.x + all.width + pixel);
            EXPECT_LE(inkTop, all.y + all.height + pixel);
            EXPECT_GE(inkBottom, all.y - pixel);
            // And no ink between the heading's line and the paragraph below it.
            EXPECT_FALSE(run.Surface.AnyInkIn(KVFO_Rect(10, 150 - 7 - 2.0, 100, 1.0), White));
        } else {
            // Compared inside EXPECT_TRUE, so a mismatch does not make gtest print two whole
            // images.
            EXPECT_TRUE(PixelsOf(run.Surface) == first);
        }
    }
}

TEST(PageDrawing, UnderlinesRunThroughTheSpaceBetweenUnderlinedWords) {
    LayoutRun run(true, 120, 160);
    Document document(run);
    const Options underlined = run.MakeOptions([](Factory &f) {
        f.SetUnderlineStyle(KVFO_FormattingOptions::UnderlineStyleType::Single, false);
        // Without space before the paragraph its line starts right at the top of the page area,
        // which the calculation of lineBottom depends on.
        f.SetBlockSpaceBefore(0, false);
    });
    KVFO_Block_Paragraph *paragraph = run.Paragraph("under lined", underlined);
    paragraph->AddFlowObject(run.Word("plain", run.MakeOptions()));
    document.Blocks.AddBlock(paragraph);
    ASSERT_TRUE(document.LayOut());
    document.Formatted.Render(run.Surface.Canvas(), 0, KV_Point<double>(0, 0));
    run.Surface.SavePNG(std::string(SONDREL_BINARY_DIR) + "/kvfo_page_underline.png");

    std::vector<PlacedText> texts = TextsOf(*document.Formatted.GetPage(0)->GetFirstDefaultContentArea());
    // Sorted from left to right so that the indices mean the words: 0 is "under", 1 is "lined" and
    // 2 is "plain".
    std::sort(texts.begin(), texts.end(),
              [](const PlacedText &a, const PlacedText &b) { return a.Rectangle.x < b.Rectangle.x; });
    ASSERT_EQ(texts.size(), 3u);
    const double lineBottom = 150 - texts[0].Rectangle.height; // one line at the top of the page area
    // Halfway between the right edge of one word and the left edge of the next: edges at 20 and 21
    // mm would give 20.5. No letter reaches there, so black can only be the underline.
    const double gapMiddle = (texts[0].Rectangle.x + texts[0].Rectangle.width + texts[1].Rectangle.x) / 2;
    const double secondGap = (texts[1].Rectangle.x + texts[1].Rectangle.width + texts[2].Rectangle.x) / 2;
    const KVR_Color black(0, 0, 0);
    // 0.2 mm thick, centred 0.1 mm above the bottom of the line.
    EXPECT_EQ(run.Surface.At(gapMiddle, lineBottom + 0.1), black);
    // The line fills 0 to 0.2 mm above the bottom, so 0.1 hits its middle and 0.35 is clear of it.
    EXPECT_EQ(run.Surface.At(gapMiddle, lineBottom + 0.35), White);
    EXPECT_EQ(run.Surface.At(texts[0].Rectangle.x + 0.2, lineBottom + 0.1), black);
    // Nothing joins an underlined word to a plain one.
    EXPECT_EQ(run.Surface.At(secondGap, lineBottom + 0.1), White);
}

TEST(PageDrawing, AMissingImageIsTheErrorFrameWithTheErrorImageAtItsCentre) {
    LayoutRun run(true, 60, 50);
    const Options options = run.MakeOptions();
    // The area starts at (10, 10) and the error box at (0, 0) within it, so on the page the box
    // covers x 10 to 40 and y 10 to 30, with its centre at (25, 20).
    KVFO_ContentArea area(nullptr, KVFO_Rect(10, 10, 40, 30), 0);
    area.AddRenderObject(new KVFO_RenderObject_Error(options, KVFO_Rect(0, 0, 30, 20)),
                         KVFO_ContentArea::RenderStage_Content);
    area.Render(run.Surface.Canvas(), KV_Point<double>(0, 0), KVFO_ContentArea::RenderStage_Content);
    run.Surface.SavePNG(std::string(SONDREL_BINARY_DIR) + "/kvfo_error_frame.png");
    const KVR_Color black(0, 0, 0);
    // The frame is a 0.1 mm line 0.11 mm inside the box.
    EXPECT_EQ(run.Surface.At(10.11, 20), black);
    // The line covers 10.06 to 10.16, so this point just inside it and the box's own edge at 10.0
    // both stay white.
    EXPECT_EQ(run.Surface.At(10.45, 20), White);
    EXPECT_EQ(run.Surface.At(25, 10.11), black);
    EXPECT_EQ(run.Surface.At(10.0, 20), White);
    // The error image sits at the centre, at its own size scaled like screen pixels.
    EXPECT_TRUE(run.Surface.AnyInkIn(KVFO_Rect(24, 19, 2, 2), White));
    // Image width times device units per pseudo pixel gives device units; dividing by the units
    // per millimetre gives millimetres, and by 2 the half width.
    const KVPIC_Size unitsPerMillimeter = run.Surface.Canvas().GetCanvasToDeviceLengthConversionFactor();
    const double halfWidth = KVFO_GetErrorImage().GetWidth() *
                             run.Surface.Canvas().GetPseudoPixelRealFactor() / unitsPerMillimeter.x / 2;
    // Together with the next check this pins the image's left edge. With a half width of 2, x 10.5
    // to 22.8 must be blank and 23 to 23.3 must hold ink, so an image drawn at the wrong scale
    // fails one of the two.
    EXPECT_FALSE(run.Surface.AnyInkIn(KVFO_Rect(10.5, 12, 25 - halfWidth - 10.5 - 0.2, 16), White));
    EXPECT_TRUE(run.Surface.AnyInkIn(KVFO_Rect(25 - halfWidth, 19, 0.3, 2), White));
}

TEST(PageDrawing, SymbolTextDrawsTheSymbolFontsCharacters) {
    struct Case {
        const char *symbol;
        const char *latin; // the same character in Windows-1252
        bool same;
    };
    // The outer rows draw the same byte in both fonts and expect different pictures. The middle
    // row uses two different bytes that both stand for the em dash, and expects identical pixels.
    const Case cases[] = {{"a", "a", false}, {"\xBE", "\x97", true}, {"\xA8", "\xA8", false}};
    for (const Case &c : cases) {
        std::string drawn[2];
        for (int i = 0; i < 2; ++i) {
            // A new canvas and the same rectangle for each font, so a difference in the pixels
            // comes from the character drawn.
            LayoutRun run(true, 30, 20);
            const Options options = run.MakeOptions(
                [&](Factory &f) { f.SetFontTypeface(i == 0 ? "Symbol" : "DejaVu Serif", false); });
            KVFO_RenderObject_Text text(options, KVFO_Rect(5, 5, 10, 6), i == 0 ? c.symbol : c.latin);
            text.Render(run.Surface.Canvas(), KVFO_Point(0, 0));
            drawn[i] = PixelsOf(run.Surface);
        }
        EXPECT_EQ(drawn[0] == drawn[1], c.same) << c.symbol;
    }
}

TEST(PageDrawing, PageReferencesShowThePagesOfTheirTargets) {
    LayoutRun run(true, 120, 160);
    Document document(run);
    const Options options = run.MakeOptions();
    // No block carries the id "nowhere", so that reference stays without a target.
    auto *contents = new KVFO_Block_Paragraph(run.Context, options);
    for (const char *target : {"late", "early", "nowhere"})
        contents->AddFlowObject(new KVFO_FlowObject_PageRefFixupText(run.Context, options, target));
    auto *early = run.Paragraph("Early chapter");
    early->SetPageId("early");
    auto *late = run.Paragraph(
        "Late chapter", run.MakeOptions([](Factory &f) { f.SetBlockBreakBefore(BreakType::Page, false); }));
    late->SetPageId("late");
    auto *later = run.Paragraph(
        "Later still", run.MakeOptions([](Factory &f) { f.SetBlockBreakBefore(BreakType::Page, false); }));
    document.Blocks.AddBlock(early);
    document.Blocks.AddBlock(run.Paragraph(
        "Filler", run.MakeOptions([](Factory &f) { f.SetBlockBreakBefore(BreakType::Page, false); })));
    document.Blocks.AddBlock(late);
    // The contents paragraph has no page break of its own and follows "Late chapter" on the third
    // page. The page breaks give: early 1, filler 2, late and contents 3, later 4.
    document.Blocks.AddBlock(contents);
    document.Blocks.AddBlock(later);
    ASSERT_TRUE(document.LayOut());
    ASSERT_EQ(document.Formatted.GetNumPages(), 4);

    // The pages keep these objects; the fixups change their text in place, so the same pointers
    // are read before and after.
    std::vector<const KVFO_RenderObject_Text_PageRefFixup *> references;
    // A std::function because the lambda calls itself, which one declared with auto could not do
    // by name.
    std::function<void(const KVFO_ContentArea &)> collect = [&](const KVFO_ContentArea &area) {
        for (const KVFO_RenderObject *r = area.GetFirstRenderObject(KVFO_ContentArea::RenderStage_Content); r;
             r = r->NextSibling)
            if (const auto *ref = dynamic_cast<const KVFO_RenderObject_Text_PageRefFixup *>(r))
                references.push_back(ref);
        for (const KVFO_ContentArea *child = area.GetFirstChild(); child; child = child->GetNextSibling())
            collect(*child);
    };
    // Page indices start at 0, so this is the third page, whereas the numbers shown to the reader
    // start at 1.
    collect(*document.Formatted.GetPage(2)->GetFirstDefaultContentArea());
    ASSERT_EQ(references.size(), 3u);
    for (const auto *ref : references)
        EXPECT_EQ(kvfo_test::Str(ref->GetText()), "MMMMM");
    run.Context.PerformPageRefFixups();
    // Keyed by target, so the checks do not depend on the order in which the references were
    // found.
    std::map<std::string, std::string> shown;
    for (const auto *ref : references)
        shown[kvfo_test::Str(ref->GetFixupKey())] = kvfo_test::Str(ref->GetText());
    EXPECT_EQ(shown["early"], "1");
    EXPECT_EQ(shown["late"], "3");
    EXPECT_EQ(shown["nowhere"], "??");
    // Words for the text export do not include page numbers.
    KV_AutosizeArray<KVFO_ExportDocumentToText_WordInfo> words;
    int32_t count = 0;
    document.Formatted.CollectWordInfo(words, count);
    // Early chapter, Filler, Late chapter and Later still make 7; the three references add
    // nothing.
    EXPECT_EQ(count, 2 + 1 + 2 + 2);
}

TEST(PageDrawing, TextIsDrawnWithItsCellOnItsRectangle) {
    LayoutRun run(true, 80, 130);
    const Options options = run.MakeOptions();
    const double cell = options.GetFontMetrics().Height;
    // The rectangle is relative to the origin given to Render: (5, 10) plus (20, 100) puts the
    // cell's lower left corner at (25, 110).
    KVFO_RenderObject_Text text(options, KVFO_Rect(5, 10, 30, cell), "Hg");
    text.Render(run.Surface.Canvas(), KVFO_Point(20, 100));
    const double pixel = 1 / ImageCanvas::PixelsPerMillimeter;
    const KV_Rectangle<int32_t> ink = run.Surface.InkBounds(White);
    ASSERT_GT(ink.width, 0);
    // The cell spans 110 to 110 + cell height from x = 25: the capital reaches near its top, the
    // descender near its bottom.
    EXPECT_GE(ink.x * pixel, 25 - pixel);
    EXPECT_GE(ink.y * pixel, 110 - pixel);
    EXPECT_LE((ink.y + ink.height) * pixel, 110 + cell + pixel);
    // The checks above keep the ink inside the cell; these two make it fill the cell. With a cell
    // of 5 mm the lowest ink must be below 111.5 and the highest above 113.
    EXPECT_LT(ink.y * pixel, 110 + 0.3 * cell);
    EXPECT_GT((ink.y + ink.height) * pixel, 110 + 0.6 * cell);
}
