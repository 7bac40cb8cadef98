// Pagination of block streams: filling and splitting, spaces between blocks, breaks and groups
// joined by "never", vertical allocation and justification, page ids, blocks that fit no page,
// and a long generated stream whose page starts are committed.

#include <gtest/gtest.h>

#include "KVFOLayoutTestSupport.h"
#include "KVFOTestSupport.h"
#include "KVFO_DistributeBlockStream.h"

#include <algorithm>
#include <map>
#include <string>
#include <vector>

using namespace kvfo_layout_test;
using BreakType = KVFO_FormattingOptions::BlockBreakType;
using DistOptions = KVFO_DistributeBlockStream_Options;

namespace {

// Where a block was laid out: its page and its area in page coordinates.
struct Placement {
    // Name carries the suffixes added by splits, so a block "c" cut once shows up as "c.1" and
    // "c.2".
    std::string Name;
    int Page;
    // The y axis points up: y is the bottom edge and y + height the top. The tests therefore
    // compare y + height when they check where a block starts.
    KVFO_Rect Area;
};

// A block of a given height range that records where it is placed and splits at any height.
class RecordingBlock : public KVFO_Block {
public:
    // The log is kept by reference and shared with the pieces made by splitting, so it must stay
    // alive for as long as blocks are being distributed.
    RecordingBlock(KVFO_DistributionContext &context, const KVFO_FormattingOptions &options, std::string name,
                   double minHeight, double maxHeight, bool splittable, std::vector<Placement> &log)
        : KVFO_Block(context, options), Name(std::move(name)), MinHeight(minHeight), MaxHeight(maxHeight),
          Splittable(splittable), Log(log) {}
    // Makes one piece of a split. Its minimum and maximum are both the given height, so a piece no
    // longer stretches even if the original block could. It can be split again if the original
    // could.
    RecordingBlock(const RecordingBlock &other, std::string name, double height)
        : KVFO_Block(other), Name(std::move(name)), MinHeight(height), MaxHeight(height),
          Splittable(other.Splittable), Log(other.Log) {}

protected:
    SizeLimitsType Imp_ComputeDistributionAreaHeightLimits() const override { return {MinHeight, MaxHeight}; }
    void Imp_Distribute(KVFO_ContentArea *area) const override;
    bool Imp_Split(KVFO_Dist height, KVFO_Block *&first, KVFO_Block *&rest) const override {
        // A height of MinHeight or more is refused because the second piece would have nothing
        // left. With the bounds strict at both ends, both pieces have a positive height that adds
        // up to MinHeight: 40 split at 12 gives 12 and 28.
        if (!Splittable || height <= 0 || height >= MinHeight)
            return false;
        first = new RecordingBlock(*this, Name + ".1", height);
        rest = new RecordingBlock(*this, Name + ".2", MinHeight - height);
        return true;
    }

private:
    std::string Name;
    double MinHeight, MaxHeight;
    bool Splittable;
    std::vector<Placement> &Log;
};

// A formatted document whose pages have a main area of the size, a generator, and the first page.
struct Pages {
    // The main area starts at (10, 10), so every expected coordinate carries that offset: with a
    // height of 100 the bottom is at 10 and the top at 110.
    Pages(LayoutRun &run, double width, double height) : Generator(run.Context, run.MakeOptions()) {
        Document.Reset(KVFO_Rect(10, 10, width, height));
        First = Document.GenerateNewPage(run.Context, TOCNameInfoType(), BreakType::AsNeeded, &Generator)
                    ->GetFirstDefaultContentArea();
    }
    // Declared before Document so that it is constructed first and destroyed last; the first page
    // is generated with a pointer to it. That pointer is also why a Pages object should stay where
    // it was built.
    KVFO_PageSequenceGenerator Generator;
    KVFO_FormattedDocument Document;
    KVFO_ContentArea *First;
};

// Every placement learns its page through the block's own area chain.
const KVFO_FormattedDocument *CurrentDocument = nullptr;

// Appends one record per call and draws nothing. Records come in the order in which blocks are
// placed, and a split block leaves one for each piece placed, not one for the whole.
void RecordingBlock::Imp_Distribute(KVFO_ContentArea *area) const {
    // The area's rectangle in page coordinates: the main area is the child's parent.
    const KVFO_Page *page = area->GetContainingPage();
    // Without a document the offset falls back to a default rectangle and the index below stays
    // -1, which lets a block be laid out in an area that belongs to no page.
    const KVFO_Rect pageArea = CurrentDocument ? CurrentDocument->GetPageArea() : KVFO_Rect();
    const KVFO_Rect r = area->GetRectangle();
    // Only the horizontal part of the available portion is used, for the left edge and the width.
    // The vertical position and height come from the whole rectangle.
    const KVFO_Rect free = area->GetAvailablePortion();
    int index = -1;
    // The index counts from 0, whereas page id texts and the odd and even breaks count from 1.
    for (int32_t i = 0; CurrentDocument && i < CurrentDocument->GetNumPages(); ++i)
        if (CurrentDocument->GetPage(i) == page)
            index = i;
    Log.push_back(
        {Name, index, KVFO_Rect(pageArea.x + r.x + free.x, pageArea.y + r.y, free.width, r.height)});
}

// Couples a block stream with the log its blocks write to. Log is declared after Blocks and so is
// destroyed first, which works because a RecordingBlock touches the log only while it is
// distributed, not when it is destroyed.
class Stream {
public:
    explicit Stream(LayoutRun &run) : Run(run), Blocks(run.Context) {}
    RecordingBlock *Add(const std::string &name, double minHeight, double maxHeight, bool splittable,
                        const Options &options) {
        // The pointer is returned so that a test can go on to set a page id on the block; the
        // tests never delete it themselves.
        auto *block = new RecordingBlock(Run.Context, options, name, minHeight, maxHeight, splittable, Log);
        Blocks.AddBlock(block);
        return block;
    }
    // Shorthand for a block of one fixed height with no space around it, so that positions follow
    // from adding up the heights alone.
    RecordingBlock *Add(const std::string &name, double height, bool splittable = false) {
        return Add(name, height, height, splittable, Run.MakeOptions(NoSpaces));
    }
    static void NoSpaces(Factory &f) {
        f.SetBlockSpaceBefore(0, false);
        f.SetBlockSpaceAfter(0, false);
    }
    // Returns the first record with that name. A missing name gives a static record with page -1
    // and an empty area, so a block that was not placed shows up as a failed expectation. The
    // reference into Log is valid only until the next record is added.
    const Placement &Find(const std::string &name) const {
        for (const Placement &p : Log)
            if (p.Name == name)
                return p;
        static const Placement none{"", -1, {}};
        return none;
    }

    LayoutRun &Run;
    KVFO_BlockStream Blocks;
    std::vector<Placement> Log;
};

// Sets CurrentDocument before the layout, since the blocks read it while they are placed. It still
// points at the test's local document afterwards, so code that calls KVFO_DistributeBlockStream
// directly has to assign it first.
bool Distribute(LayoutRun &run, Stream &stream, Pages &pages, const DistOptions &options = DistOptions()) {
    CurrentDocument = &pages.Document;
    const bool ok = KVFO_DistributeBlockStream(run.Context, stream.Blocks, pages.First, options);
    return ok;
}

} // namespace

TEST(Distribution, BlocksFillTheAreaAndTheStraddlingOneSplits) {
    LayoutRun run;
    Pages pages(run, 100, 100);
    Stream stream(run);
    const Options spaced = run.MakeOptions([](Factory &f) {
        f.SetBlockSpaceBefore(2, false);
        f.SetBlockSpaceAfter(2, false);
    });
    for (const char *name : {"a", "b", "c"})
        stream.Add(name, 40, 40, true, spaced);
    EXPECT_TRUE(Distribute(run, stream, pages));
    // 40 + 2 + 2 + 40 = 84 used; the third gets the 100 - 84 - 4 = 12 left.
    EXPECT_EQ(pages.Document.GetNumPages(), 2);
    // The first block touches the top at 10 + 100 = 110, so its space before of 2 is not applied.
    EXPECT_NEAR(stream.Find("a").Area.y + stream.Find("a").Area.height, 110, 1e-9); // top of the area
    EXPECT_EQ(stream.Find("c.1").Page, 0);
    EXPECT_NEAR(stream.Find("c.1").Area.height, 12, 1e-9);
    EXPECT_NEAR(stream.Find("c.1").Area.y, 10, 1e-9);
    EXPECT_EQ(stream.Find("c.2").Page, 1);
    EXPECT_NEAR(stream.Find("c.2").Area.height, 28, 1e-9);
    // At the top of the next page the remainder's space before is dropped.
    EXPECT_NEAR(stream.Find("c.2").Area.y + 28, 110, 1e-9);
}

TEST(Distribution, SpaceBeforeTheFirstBlockOnlyWhenAsked) {
    for (bool include : {false, true}) {
        LayoutRun run;
        Pages pages(run, 100, 100);
        Stream stream(run);
        stream.Add("a", 10, 10, false, run.MakeOptions([](Factory &f) { f.SetBlockSpaceBefore(4, false); }));
        DistOptions options;
        options.SetIncludeSpaceBeforeFirstBlock(include);
        Distribute(run, stream, pages, options);
        const Placement &a = stream.Find("a");
        EXPECT_NEAR(a.Area.y + a.Area.height, include ? 106 : 110, 1e-9);
    }
}

// "before" and the heading use 80 + 8 = 88 of 100. A body that splits puts 12 beside the heading
// and 18 on the next page. One that cannot split needs 30, so it moves on and takes the heading
// with it.
TEST(Distribution, AHeadingIsNeverLeftAloneAtTheBottom) {
    struct Case {
        bool paragraphSplits;
        int headingPage;
        const char *paragraphStart;
    };
    const Case cases[] = {{true, 0, "body.1"}, {false, 1, "body"}};
    for (const Case &c : cases) {
        LayoutRun run;
        Pages pages(run, 100, 100);
        Stream stream(run);
        stream.Add("before", 80);
        stream.Add("heading", 8, 8, false, run.MakeOptions([](Factory &f) {
            Stream::NoSpaces(f);
            f.SetBlockBreakAfter(BreakType::Never, false);
        }));
        stream.Add("body", 30, c.paragraphSplits);
        EXPECT_TRUE(Distribute(run, stream, pages));
        EXPECT_EQ(stream.Find("heading").Page, c.headingPage);
        EXPECT_EQ(stream.Find(c.paragraphStart).Page, c.headingPage);
        if (c.paragraphSplits) {
            EXPECT_NEAR(stream.Find("body.1").Area.height, 12, 1e-9);
        }
    }
}

TEST(Distribution, BreaksStartTheRightPage) {
    struct Case {
        std::vector<BreakType> breaksBefore; // of blocks 1.. after block 0
        std::vector<int> pages;              // of blocks 0..
        int numPages;
    };
    // Expected pages are indexes from 0, while odd and even refer to numbers from 1. After two
    // pages an even-page break skips page 3 and starts on page 4, index 3. After four pages an
    // odd-page break starts on page 5 with no blank page between. A column break acts as a page
    // break here.
    const Case cases[] = {
        {{BreakType::Page}, {0, 1}, 2},
        {{BreakType::Column}, {0, 1}, 2},
        // Three pages exist: an odd-page break makes a blank page 4 and starts on page 5.
        {{BreakType::Page, BreakType::Page, BreakType::OddPage}, {0, 1, 2, 4}, 5},
        {{BreakType::Page, BreakType::Page, BreakType::Page, BreakType::OddPage}, {0, 1, 2, 3, 4}, 5},
        {{BreakType::EvenPage}, {0, 1}, 2},
        {{BreakType::Page, BreakType::EvenPage}, {0, 1, 3}, 4},
    };
    for (const Case &c : cases) {
        LayoutRun run;
        Pages pages(run, 100, 100);
        Stream stream(run);
        stream.Add("b0", 10);
        for (size_t i = 0; i < c.breaksBefore.size(); ++i) {
            const BreakType b = c.breaksBefore[i];
            stream.Add("b" + std::to_string(i + 1), 10, 10, false, run.MakeOptions([&](Factory &f) {
                Stream::NoSpaces(f);
                f.SetBlockBreakBefore(b, false);
            }));
        }
        EXPECT_TRUE(Distribute(run, stream, pages));
        for (size_t i = 0; i < c.pages.size(); ++i)
            EXPECT_EQ(stream.Find("b" + std::to_string(i)).Page, c.pages[i]) << i;
        EXPECT_EQ(pages.Document.GetNumPages(), c.numPages);
    }
}

// The "never" after "a" overrides the page break asked for before "b", so both stay on the first
// page. Nothing joins "b" to "c", so that break takes effect, but only when the run paginates.
TEST(Distribution, NeverOnEitherSideAndUnpaginatedLayoutsIgnoreBreaks) {
    for (bool paginate : {true, false}) {
        LayoutRun run(paginate);
        Pages pages(run, 100, 100);
        Stream stream(run);
        stream.Add("a", 10, 10, false, run.MakeOptions([](Factory &f) {
            Stream::NoSpaces(f);
            f.SetBlockBreakAfter(BreakType::Never, false);
        }));
        stream.Add("b", 10, 10, false, run.MakeOptions([](Factory &f) {
            Stream::NoSpaces(f);
            f.SetBlockBreakBefore(BreakType::Page, false);
        }));
        stream.Add("c", 10, 10, false, run.MakeOptions([](Factory &f) {
            Stream::NoSpaces(f);
            f.SetBlockBreakBefore(BreakType::Page, false);
        }));
        EXPECT_TRUE(Distribute(run, stream, pages));
        EXPECT_EQ(stream.Find("b").Page, 0);
        EXPECT_EQ(stream.Find("c").Page, paginate ? 1 : 0);
    }
}

TEST(Distribution, SpareHeightIsSharedInProportionToSlack) {
    struct Case {
        double free;
        double first, second; // heights given
        double topOfFirst;    // with bottom justification
    };
    // The slacks are 10 and 30. A spare height of 20 is shared 1 to 3, giving 10 + 5 and 10 + 15.
    // A spare height of 60 exceeds the total slack of 40, so both blocks reach their maximum and
    // the last 20 stays empty above them.
    const Case cases[] = {{20, 15, 25, 110}, {60, 20, 40, 90}, {0, 10, 10, 110}};
    for (const Case &c : cases) {
        LayoutRun run;
        Pages pages(run, 100, 20 + c.free);
        Stream stream(run);
        stream.Add("a", 10, 20, false, run.MakeOptions(Stream::NoSpaces));
        stream.Add("b", 10, 40, false, run.MakeOptions(Stream::NoSpaces));
        DistOptions options;
        options.SetVerticalJustification(DistOptions::VerticalJustification_Bottom);
        Distribute(run, stream, pages, options);
        EXPECT_NEAR(stream.Find("a").Area.height, c.first, 1e-9) << c.free;
        EXPECT_NEAR(stream.Find("b").Area.height, c.second, 1e-9) << c.free;
        // The table gives the top as if the area ended at 110. The real area ends at 30 + free, so
        // the difference is subtracted: with 60 spare, 90 - (110 - 90) = 70, which is the bottom
        // margin of 10 plus heights of 20 and 40.
        EXPECT_NEAR(stream.Find("a").Area.y + stream.Find("a").Area.height,
                    c.topOfFirst - (110 - (30 + c.free)), 1e-9)
            << c.free;
    }
    // Minimising gives every block its minimum height.
    LayoutRun run;
    Pages pages(run, 100, 60);
    Stream stream(run);
    stream.Add("a", 10, 20, false, run.MakeOptions(Stream::NoSpaces));
    DistOptions options;
    options.SetVerticalAllocation(DistOptions::VerticalAllocation_Minimize);
    Distribute(run, stream, pages, options);
    EXPECT_NEAR(stream.Find("a").Area.height, 10, 1e-9);
}

TEST(Distribution, BlockJustificationPlacesANarrowBlock) {
    using J = KVFO_FormattingOptions::BlockJustificationType;
    // The area is 200 wide and the indents leave 190. The block takes its maximum of 100, so 90 is
    // spare: none of it goes to the left of the block, half of it (45), or all of it. The left
    // edge also includes the margin of 10 and the indent of 5.
    struct Case {
        J justification;
        double left;
    };
    // Block width limits are (10, 100) by default: narrow it with indents in a wide area.
    for (const Case &c : {Case{J::Left, 10 + 5}, Case{J::Center, 10 + 5 + 45}, Case{J::Right, 10 + 5 + 90}}) {
        LayoutRun run;
        Pages pages(run, 200, 100);
        Stream stream(run);
        stream.Add("a", 10, 10, false, run.MakeOptions([&](Factory &f) {
            Stream::NoSpaces(f);
            f.SetBlockLeftIndent(5, false);
            f.SetBlockRightIndent(5, false);
            f.SetBlockJustification(c.justification, false);
        }));
        Distribute(run, stream, pages);
        EXPECT_NEAR(stream.Find("a").Area.x, c.left, 1e-6);
        EXPECT_NEAR(stream.Find("a").Area.width, 100, 1e-6);
    }
}

TEST(Distribution, ABlockTallerThanAnyPageIsShownAndTheRestFollows) {
    for (bool keepTogetherParagraph : {false, true}) {
        LayoutRun run;
        Pages pages(run, 100, 60);
        Stream stream(run);
        stream.Add("before", 20);
        // This paragraph is not a RecordingBlock and leaves nothing in the log, so its effect is
        // seen only through the pages of the blocks around it.
        if (keepTogetherParagraph) {
            std::string words = "l0";
            for (int i = 1; i < 20; ++i)
                words += " | l" + std::to_string(i);
            stream.Blocks.AddBlock(run.Paragraph(words, run.MakeOptions([](Factory &f) {
                Stream::NoSpaces(f);
                f.SetBlockKeepTogether(true, false);
            })));
        } else {
            // At 150 against a page height of 60 it cannot fit even on an empty page. It starts at
            // the top of page index 1, at 70, and runs past the bottom to -80.
            stream.Add("tall", 150);
        }
        stream.Add("after1", 50);
        stream.Add("after2", 50);
        // Reported as not placed in full, but nothing after it is lost and no page is made for
        // nothing.
        EXPECT_FALSE(Distribute(run, stream, pages));
        EXPECT_EQ(stream.Find("before").Page, 0);
        if (!keepTogetherParagraph) {
            EXPECT_EQ(stream.Find("tall").Page, 1);
            EXPECT_NEAR(stream.Find("tall").Area.y + 150, 70, 1e-9);
        }
        // The oversized block leaves no room on its page, so "after1" opens a new one. Two blocks
        // of 50 do not share a height of 60, so "after2" needs another.
        EXPECT_EQ(stream.Find("after1").Page, 2);
        EXPECT_EQ(stream.Find("after2").Page, 3);
        EXPECT_EQ(pages.Document.GetNumPages(), 4);
    }
}

TEST(Distribution, AFullAreaWithoutNextStopsAndKeepsWhatItPlaced) {
    LayoutRun run;
    Stream stream(run);
    stream.Add("a", 30);
    stream.Add("b", 30);
    // The strip stands alone with no page and no following area. After "a" only 10 of its 40
    // remain, and "b" needs 30 and cannot split.
    KVFO_ContentArea strip(nullptr, KVFO_Rect(0, 0, 50, 40), 0);
    // Needed because an earlier test may have left this pointing at a document that no longer
    // exists, and the block would read it when placed.
    CurrentDocument = nullptr;
    EXPECT_FALSE(KVFO_DistributeBlockStream(run.Context, stream.Blocks, &strip, DistOptions()));
    EXPECT_EQ(stream.Log.size(), 1u);
    EXPECT_EQ(stream.Log[0].Name, "a");
}

TEST(Distribution, PageIdsRecordTheFirstPageOfTheirFirstBlock) {
    LayoutRun run;
    Pages pages(run, 100, 100);
    Stream stream(run);
    // Blocks "a" and "c" share the id "first". "c" lands on the second page, so the expected "1"
    // shows that the later block does not overwrite the earlier record.
    stream.Add("a", 90)->SetPageId("first");
    stream.Add("b", 30, true)->SetPageId("split");
    stream.Add("c", 10)->SetPageId("first");
    EXPECT_TRUE(Distribute(run, stream, pages));
    // Confirms that "b" really continues on the second page; otherwise the check on "split" would
    // not show that the first piece decides the number.
    ASSERT_EQ(stream.Find("b.2").Page, 1);
    EXPECT_EQ(kvfo_test::Str(run.Context.GetPageNumberFixupText("split")), "1");
    EXPECT_EQ(kvfo_test::Str(run.Context.GetPageNumberFixupText("first")), "1");
    EXPECT_EQ(kvfo_test::Str(run.Context.GetPageNumberFixupText("never recorded")), "??");
}

// A report-like stream of 200 paragraphs: headings joined to what follows, keep-together
// blocks, one page break and one odd-page break.
TEST(Distribution, TwoHundredParagraphsGiveCommittedPageStarts) {
    LayoutRun run;
    // The renderer test for the long report gets the same 120 by 180 area from a 140 by 200 page
    // with margins of 10, and expects the same page starts.
    Pages pages(run, 120, 180);
    KVFO_BlockStream blocks(run.Context);
    const char *vocabulary[] = {"noise",    "aircraft", "runway", "approach", "departure", "contour",
                                "receptor", "level",    "day",    "night",    "exposure",  "track"};
    for (int i = 0; i < 200; ++i) {
        const bool heading = i % 10 == 0;
        const bool keep = i % 7 == 3;
        // Blocks 100 and 150 are also headings, so each forced break comes before a heading that
        // must in turn stay with the paragraph after it.
        const BreakType before = i == 100   ? BreakType::Page
                                 : i == 150 ? BreakType::OddPage
                                            : BreakType::AsNeeded;
        const Options options = run.MakeOptions([&](Factory &f) {
            if (heading) {
                f.SetFontHeightInPoints(16, false);
                f.SetFontWeight(700, false);
                f.SetBlockBreakAfter(BreakType::Never, false);
            }
            f.SetBlockKeepTogether(keep, false);
            f.SetBlockBreakBefore(before, false);
        });
        std::string words = heading ? "Chapter " + std::to_string(i / 10 + 1) : "";
        // Lengths run from 8 to 97 words and depend only on i, so the text is the same on every
        // run: paragraph 3 gets 8 + 111 % 90 = 29 words. The renderer test repeats these formulas,
        // so a change here must be made there too.
        const int length = heading ? 0 : 8 + (i * 37) % 90;
        for (int w = 0; w < length; ++w)
            words += std::string(w ? " " : "") + vocabulary[(i * 7 + w * 5) % 12];
        KVFO_Block_Paragraph *paragraph = run.Paragraph(words, options);
        // Paragraphs do not write to a log, so the index serves as page id and the page is read
        // back from it after the layout.
        paragraph->SetPageId(KV_String(std::to_string(i).c_str()));
        blocks.AddBlock(paragraph);
    }
    CurrentDocument = &pages.Document;
    EXPECT_TRUE(KVFO_DistributeBlockStream(run.Context, blocks, pages.First, DistOptions()));

    std::map<int, int> firstBlockOfPage; // page number -> first block starting there
    std::vector<int> pageOf(200);
    for (int i = 0; i < 200; ++i) {
        pageOf[size_t(i)] = std::stoi(
            kvfo_test::Str(run.Context.GetPageNumberFixupText(KV_String(std::to_string(i).c_str()))));
        // Since i rises, the first block stored for a page is the lowest one starting there. A
        // paragraph continued from the page before is not counted, and a page on which nothing
        // starts has no entry.
        if (!firstBlockOfPage.count(pageOf[size_t(i)]))
            firstBlockOfPage[pageOf[size_t(i)]] = i;
    }
    std::string table;
    for (const auto &[page, block] : firstBlockOfPage)
        table += std::to_string(page) + ":" + std::to_string(block) + " ";
    const int numPages = pages.Document.GetNumPages();
    // Page 30 is the blank page before the odd-page break.
    EXPECT_EQ(numPages, 40);
    EXPECT_EQ(table,
              "1:0 2:7 3:12 4:17 5:20 6:26 7:30 8:35 9:42 10:47 11:52 12:58 13:64 14:69 15:76 16:82 17:87 "
              "18:93 19:98 20:100 21:105 22:110 23:115 24:120 25:125 26:132 27:136 28:142 29:147 31:150 "
              "32:156 33:162 34:168 35:175 36:179 37:185 38:190 39:195 40:199 ");
    // Index 29 is page 30, which the table skips between 29:147 and 31:150. It exists but its main
    // area has no children.
    EXPECT_EQ(pages.Document.GetPage(29)->GetFirstDefaultContentArea()->GetFirstChild(), nullptr);
    // Headings start on the page of the paragraph they lead.
    for (int i = 0; i < 200; i += 10)
        EXPECT_EQ(pageOf[size_t(i)], pageOf[size_t(i + 1)]) << i;
    // The page break and the odd-page break.
    EXPECT_GT(pageOf[100], pageOf[99]);
    EXPECT_EQ(pageOf[150] % 2, 1);
}
