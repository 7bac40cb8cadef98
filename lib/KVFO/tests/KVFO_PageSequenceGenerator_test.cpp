// Page making: numbering in arabic and roman, restarting and continuing, the choice of frame sets
// per page, fields in frames, frame strips, blank pages for even and odd breaks, and start numbers
// below 1.

#include <gtest/gtest.h>

#include "KVFOLayoutTestSupport.h"
#include "KVFOTestSupport.h"
#include "KV_Assert.h"

#include <algorithm>
#include <string>
#include <vector>

using namespace kvfo_layout_test;
using BreakType = KVFO_FormattingOptions::BlockBreakType;
using Frame = KVFO_PageSequenceFrame;
using FrameSet = KVFO_PageSequenceFrameSet;

namespace {

// Takes away the space before and after a block, so that a paragraph brings no spacing of its own
// and the strip heights in the frame tests can be added up exactly.
Options NoSpaces(LayoutRun &run) {
    return run.MakeOptions([](Factory &f) {
        f.SetBlockSpaceBefore(0, false);
        f.SetBlockSpaceAfter(0, false);
    });
}

// A frame set of one frame whose paragraph shows the text, or a field when the text is "{Name}".
KV_CountedPtr<FrameSet> FrameSetShowing(LayoutRun &run, const std::string &text,
                                        Frame::FrameLocationType location = Frame::FrameLocation_TopMargin) {
    // The stream is a local that ends with this function, while the frame built from it is laid
    // out later, each time a page is made.
    KVFO_BlockStream stream(run.Context);
    const Options options = NoSpaces(run);
    auto *paragraph = new KVFO_Block_Paragraph(run.Context, options);
    // The text must not be empty, since its first character decides the kind of object. Cutting
    // one character from each end leaves the field name: "{Page}" has 6 characters, so 4 are taken
    // from position 1, giving "Page".
    if (text.front() == '{')
        paragraph->AddFlowObject(new KVFO_FlowObject_FixupText(
            run.Context, options, KV_String(text.substr(1, text.size() - 2).c_str())));
    else
        paragraph->AddFlowObject(run.Word(text, options));
    stream.AddBlock(paragraph);
    KV_CountedPtr<FrameSet> set(new FrameSet);
    set->AddFrame(KV_CountedPtr<Frame>(new Frame(location, stream)));
    return set;
}

// The texts drawn on a page.
std::vector<std::string> TextsOnPage(const KVFO_Page &page) {
    // Walks the top-level areas as siblings and joins what each one draws, so the order is that of
    // the areas and not a promised reading order. A page that draws nothing gives an empty vector.
    std::vector<std::string> texts;
    for (const KVFO_ContentArea *area = page.GetFirstTopLevelContentArea(); area;
         area = area->GetNextSibling())
        for (const PlacedText &t : TextsOf(*area))
            texts.push_back(t.Text);
    return texts;
}

// Sections made from one run share its context, which is how one generator can carry on the page
// count left by another.
struct Section {
    Section(LayoutRun &run) : Generator(run.Context, run.MakeOptions()) {}
    KVFO_PageSequenceGenerator Generator;
};

} // namespace

TEST(PageSequence, NumbersRestartAndContinue) {
    LayoutRun run;
    KVFO_FormattedDocument document;
    document.Reset(KVFO_Rect(20, 20, 100, 150));
    Section roman(run), continued(run), fresh(run);
    roman.Generator.SetPageNumberFormat(KVFO_PageSequenceGenerator::PageNumberFormat_i);
    roman.Generator.SetInitialPageNumber(5);
    // The third section, fresh, is given no start number at all, which makes it count from 1 again
    // instead of continuing.
    continued.Generator.SetInitialPageNumber(KVFO_PageSequenceGenerator::ContinuePageNumber);
    struct Step {
        KVFO_PageSequenceGenerator *generator;
        const char *number;
    };
    // A null generator makes another page of the section already running. Roman starts at 5 and
    // makes v, vi and vii; the continuing section takes the next number, 8, in its own arabic
    // format; the fresh one falls back to 1.
    const Step steps[] = {
        {&roman.Generator, "v"},     {nullptr, "vi"}, {nullptr, "vii"},
        {&continued.Generator, "8"}, {nullptr, "9"},  {&fresh.Generator, "1"},
    };
    for (const Step &s : steps) {
        // The context holds the number of the page made last, so it has to be read before the next
        // page is generated.
        document.GenerateNewPage(run.Context, TOCNameInfoType(), BreakType::AsNeeded, s.generator);
        EXPECT_EQ(kvfo_test::Str(run.Context.FormattedPageNumber), s.number);
    }
    // Both totals count pages made and ignore the numbering: they reach 6 although the last page
    // is numbered 1.
    EXPECT_EQ(document.GetNumPages(), 6);
    EXPECT_EQ(run.Context.PageCount, 6);
}

TEST(PageSequence, StartNumbersBelowOneCountFromOne) {
    for (int32_t start : {0, -3}) {
        LayoutRun run;
        KVFO_FormattedDocument document;
        document.Reset(KVFO_Rect(0, 0, 100, 100));
        Section section(run);
        section.Generator.SetPageNumberFormat(KVFO_PageSequenceGenerator::PageNumberFormat_i);
        // The assert action outlives this test's objects, so the earlier one is kept and put back
        // once both calls are made.
        const KV_BadAssertActionType saved = KV_GetBadAssertAction();
        KV_SetBadAssertAction(KV_BadAssertAction_ThrowException);
        // The same call is made under two actions. When asserts throw, a start below 1 is reported
        // as an exception; when they log and carry on, the call returns and the generator must
        // still be usable.
        EXPECT_ANY_THROW(section.Generator.SetInitialPageNumber(start));
        KV_SetBadAssertAction(KV_BadAssertAction_LogAndContinue);
        section.Generator.SetInitialPageNumber(start);
        KV_SetBadAssertAction(saved);
        document.GenerateNewPage(run.Context, TOCNameInfoType(), BreakType::AsNeeded, &section.Generator);
        // Roman numerals have no zero or negative numbers, so both 0 and -3 must come out as the
        // first numeral.
        EXPECT_EQ(kvfo_test::Str(run.Context.FormattedPageNumber), "i") << start;
    }
}

// The flags say which frame sets the generator receives, and the texts tell which one each page
// picked.
TEST(PageSequence, FrameSetsFollowTheKindOfPage) {
    struct Case {
        bool first, odd, even, other;
        std::vector<std::string> shown; // on pages 1 to 4
    };
    // The first-page set wins over the odd one on page 1, and the other set fills in for a kind
    // that has none. With first, odd and other given, page 1 shows first, page 2 has no even set
    // and shows other, page 3 shows odd and page 4 other. With only a first set, pages 2 to 4 get
    // no frames.
    const Case cases[] = {
        {false, false, false, true, {"other", "other", "other", "other"}},
        {true, true, false, true, {"first", "other", "odd", "other"}},
        {false, true, true, false, {"odd", "even", "odd", "even"}},
        {true, false, false, false, {"first", "", "", ""}},
    };
    for (const Case &c : cases) {
        LayoutRun run;
        KVFO_FormattedDocument document;
        document.Reset(KVFO_Rect(20, 20, 100, 150));
        Section section(run);
        if (c.first)
            section.Generator.SetFrameSet_FirstPage(FrameSetShowing(run, "first"));
        if (c.odd)
            section.Generator.SetFrameSet_OddPage(FrameSetShowing(run, "odd"));
        if (c.even)
            section.Generator.SetFrameSet_EvenPage(FrameSetShowing(run, "even"));
        if (c.other)
            section.Generator.SetFrameSet_OtherPage(FrameSetShowing(run, "other"));
        // The generator is handed over for the first page alone; passing it again would start the
        // section anew.
        for (size_t page = 0; page < c.shown.size(); ++page) {
            const KVFO_Page *made =
                document.GenerateNewPage(run.Context, TOCNameInfoType(), BreakType::AsNeeded,
                                         page == 0 ? &section.Generator : nullptr);
            const std::vector<std::string> texts = TextsOnPage(*made);
            EXPECT_EQ(texts, c.shown[page].empty() ? std::vector<std::string>()
                                                   : std::vector<std::string>{c.shown[page]})
                << page;
        }
    }
}

// One frame set serves three pages, so its fields must be filled in anew for each page and not
// once when the frame is built.
TEST(PageSequence, FieldsShowThePageAndChapterOfEachPage) {
    LayoutRun run;
    KVFO_FormattedDocument document;
    document.Reset(KVFO_Rect(20, 20, 100, 150));
    Section section(run);
    section.Generator.SetPageNumberFormat(KVFO_PageSequenceGenerator::PageNumberFormat_i);
    KV_CountedPtr<FrameSet> set = FrameSetShowing(run, "{Page}", Frame::FrameLocation_BottomMargin);
    // The helper builds sets of a single frame, so the second frame is put together by hand and
    // added to the same set.
    KVFO_BlockStream chapter(run.Context);
    auto *name = new KVFO_Block_Paragraph(run.Context, NoSpaces(run));
    name->AddFlowObject(new KVFO_FlowObject_FixupText(run.Context, NoSpaces(run), "ChapterName"));
    chapter.AddBlock(name);
    set->AddFrame(KV_CountedPtr<Frame>(new Frame(Frame::FrameLocation_TopMargin, chapter)));
    section.Generator.SetFrameSet_OtherPage(set);
    TOCNameInfoType names;
    names.SectionName = "Flight tracks";
    const std::vector<std::vector<std::string>> expected = {
        {"i", "Flight tracks"}, {"ii", "Flight tracks"}, {"iii", "Flight tracks"}};
    for (size_t page = 0; page < expected.size(); ++page) {
        // Pages made on overflow pass no names and keep the chapter's.
        const KVFO_Page *made =
            document.GenerateNewPage(run.Context, page == 0 ? names : TOCNameInfoType(), BreakType::AsNeeded,
                                     page == 0 ? &section.Generator : nullptr);
        // Both lists are sorted because the test is about which texts appear, not about the order
        // in which the frames were laid out.
        std::vector<std::string> texts = TextsOnPage(*made);
        std::sort(texts.begin(), texts.end());
        std::vector<std::string> want = expected[page];
        std::sort(want.begin(), want.end());
        EXPECT_EQ(texts, want) << page;
    }
}

TEST(PageSequence, FramesStackFromTheMarginsInward) {
    LayoutRun run;
    KVFO_FormattedDocument document;
    document.Reset(KVFO_Rect(20, 20, 100, 150));
    Section section(run);
    KV_CountedPtr<FrameSet> set(new FrameSet);
    std::vector<double> heights;
    for (Frame::FrameLocationType location : {Frame::FrameLocation_TopMargin, Frame::FrameLocation_TopMargin,
                                              Frame::FrameLocation_BottomMargin}) {
        KVFO_BlockStream stream(run.Context);
        stream.AddBlock(run.Paragraph("Heading | line", NoSpaces(run)));
        // Each frame is measured at width 100, the width of the page rectangle, because another
        // width could wrap the text differently and change the height.
        heights.push_back(stream.ComputeDistributionAreaHeightLimits(100, true, true).Min);
        set->AddFrame(KV_CountedPtr<Frame>(new Frame(location, stream)));
    }
    section.Generator.SetFrameSet_OtherPage(set);
    KVFO_Page *page =
        document.GenerateNewPage(run.Context, TOCNameInfoType(), BreakType::AsNeeded, &section.Generator);
    const KVFO_ContentArea *main = page->GetFirstDefaultContentArea();
    // Heights count upwards from the bottom edge, so the main area begins where the bottom frame
    // ends. Were each frame 10 high, the strips would start at 140, 130 and 0, leaving 120 of the
    // 150 for the main area.
    EXPECT_NEAR(main->GetAvailablePortion().y, heights[2], 1e-9);
    EXPECT_NEAR(main->GetHeight(), 150 - heights[0] - heights[1] - heights[2], 1e-9);
    // The strips, newest first: the bottom frame, the second top frame right below the first.
    std::vector<KVFO_Rect> strips;
    for (const KVFO_ContentArea *strip = main->GetFirstChild(); strip; strip = strip->GetNextSibling())
        strips.push_back(strip->GetRectangle());
    // Stops the test here if the count differs, as the lines below index all three strips.
    ASSERT_EQ(strips.size(), 3u);
    EXPECT_NEAR(strips[2].y, 150 - heights[0], 1e-9);
    EXPECT_NEAR(strips[1].y + strips[1].height, strips[2].y, 1e-9);
    EXPECT_NEAR(strips[0].y, 0, 1e-9);

    // One page as long as necessary has no frames.
    LayoutRun single(false);
    KVFO_FormattedDocument one;
    one.Reset(KVFO_Rect(20, 20, 100, 150));
    Section unpaginated(single);
    unpaginated.Generator.SetFrameSet_OtherPage(FrameSetShowing(single, "frame"));
    KVFO_Page *only =
        one.GenerateNewPage(single.Context, TOCNameInfoType(), BreakType::AsNeeded, &unpaginated.Generator);
    EXPECT_EQ(only->GetFirstDefaultContentArea()->GetFirstChild(), nullptr);
}

TEST(PageSequence, EvenAndOddBreaksInsertBlankPages) {
    struct Case {
        int existingPages;
        BreakType breakType;
        int numPagesAfter;
    };
    // A blank page is added only when the next page would have the wrong parity. After 3 pages an
    // odd break makes page 4 blank and returns page 5, while after 4 pages page 5 follows
    // directly. In an empty document an even break needs a blank page 1 first. A plain page break
    // never looks at parity.
    const Case cases[] = {
        {3, BreakType::OddPage, 5},  {4, BreakType::OddPage, 5},  {3, BreakType::EvenPage, 4},
        {4, BreakType::EvenPage, 6}, {0, BreakType::EvenPage, 2}, {0, BreakType::OddPage, 1},
        {3, BreakType::Page, 4},
    };
    for (const Case &c : cases) {
        LayoutRun run;
        KVFO_FormattedDocument document;
        document.Reset(KVFO_Rect(20, 20, 100, 150));
        Section previous(run), next(run);
        next.Generator.SetFrameSet_FirstPage(FrameSetShowing(run, "first"));
        // With no existing pages this loop does not run, and the next section becomes the first
        // one of the document.
        for (int i = 0; i < c.existingPages; ++i)
            document.GenerateNewPage(run.Context, TOCNameInfoType(), BreakType::AsNeeded,
                                     i == 0 ? &previous.Generator : nullptr);
        const KVFO_Page *made =
            document.GenerateNewPage(run.Context, TOCNameInfoType(), c.breakType, &next.Generator);
        EXPECT_EQ(document.GetNumPages(), c.numPagesAfter) << c.existingPages;
        // Page indexes start at 0. The call must return the section's real page, the last one, and
        // not the blank page put before it.
        EXPECT_EQ(document.GetPage(c.numPagesAfter - 1), made);
        // The first section's blank page is its own generator's first page, with the first-page frames.
        if (c.existingPages == 0 && c.numPagesAfter == 2) {
            EXPECT_EQ(TextsOnPage(*document.GetPage(0)), std::vector<std::string>{"first"});
        }
    }
}
