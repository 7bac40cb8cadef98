/*
 * Margins are checked by arithmetic here: a container is hung under a placed FixedGlyph root,
 * asked for its desired size or laid out in a rectangle, and its client's bounding box is compared
 * with numbers worked out by hand. The null container goes through the same steps and must change
 * nothing on the way.
 */
#include "KVF_MarginGlyph.h"

#include "KVFTestSupport.h"
#include "KVF_NullContainerGlyph.h"

#include <gtest/gtest.h>

namespace {

// A root that says whether its window is in full-screen mode.
class ScreenRoot : public FixedGlyph {
public:
    bool IsInFullScreenWindow() const override { return FullScreen; }
    bool FullScreen = false;
};

TEST(KVF_MarginGlyph, MarginsAddToTheRequestAndInsetTheClient) {
    struct Case {
        bool fullScreen;
        KVF_Point natural;
        KVF_Rectangle client;
    };
    // The margin is 10 on each side, so 100 + 20 = 120 and 20 + 20 = 40. In a 15 by 15 rectangle
    // the client keeps its offset of 10, but its size stops at 0 instead of going to -5. In
    // full-screen mode the flag drops the margins.
    for (const Case &c : {Case{false, {120, 40}, {10, 10, 0, 0}}, Case{true, {100, 20}, {0, 0, 15, 15}}}) {
        ScreenRoot root;
        root.FullScreen = c.fullScreen;
        root.Place(KVF_Rectangle(0, 0, 500, 500));
        auto *client = new FixedGlyph(KVF_Point(100, 20));
        auto *margin = new KVF_MarginGlyph(client, KVF_MarginGlyph::OmitInFullScreenWindow);
        root.AddChild(margin);
        margin->UpdateDesiredSize();
        EXPECT_EQ(margin->GetDesiredSize().Natural, c.natural) << c.fullScreen;
        root.LayoutChild(margin, KVF_Rectangle(0, 0, 15, 15));
        EXPECT_EQ(client->GetBoundingBox(), c.client) << c.fullScreen;
    }
}

TEST(KVF_MarginGlyph, EachConstructorPlacesTheFourMargins) {
    struct Case {
        KVF_MarginGlyph *glyph;
        KVF_Rectangle client;
    };
    FixedGlyph root;
    root.Place(KVF_Rectangle(0, 0, 100, 100));
    // Four numbers mean top, bottom, left, right: in 40 by 50, margins 1, 2, 3, 4 leave 40 - 3 - 4
    // = 33 by 50 - 1 - 2 = 47. Two numbers put the vertical margin first, a point the horizontal
    // one.
    const Case cases[] = {
        {new KVF_MarginGlyph(new FixedGlyph, 3, 0), {3, 3, 34, 44}},
        {new KVF_MarginGlyph(new FixedGlyph, KVF_Point(2, 5), 0), {2, 5, 36, 40}},
        {new KVF_MarginGlyph(new FixedGlyph, 5, 2, 0), {2, 5, 36, 40}},
        {new KVF_MarginGlyph(new FixedGlyph, 1, 2, 3, 4, 0), {3, 1, 33, 47}},
    };
    for (const Case &c : cases) {
        root.AddChild(c.glyph);
        root.LayoutChild(c.glyph, KVF_Rectangle(0, 0, 40, 50));
        EXPECT_EQ(c.glyph->GetFirstChild()->GetBoundingBox(), c.client);
    }
    // A changed margin takes effect at the next layout only.
    KVF_MarginGlyph *first = cases[0].glyph;
    first->SetLeftMargin(9);
    EXPECT_EQ(first->GetFirstChild()->GetBoundingBox(), KVF_Rectangle(3, 3, 34, 44));
    // The next layout uses the same rectangle, so the stored box is invalidated first. The width
    // becomes 40 - 9 - 3 = 28.
    first->InvalidateBoundingBox();
    root.LayoutChild(first, KVF_Rectangle(0, 0, 40, 50));
    EXPECT_EQ(first->GetFirstChild()->GetBoundingBox(), KVF_Rectangle(9, 3, 28, 44));
}

TEST(KVF_NullContainerGlyph, CopiesTheClientsRequestAndGivesItTheWholeRectangle) {
    FixedGlyph root;
    root.Place(KVF_Rectangle(0, 0, 100, 100));
    auto *client = new FixedGlyph(KVF_Point(7, 8));
    auto *container = new KVF_NullContainerGlyph(client);
    root.AddChild(container);
    container->UpdateDesiredSize();
    EXPECT_EQ(container->GetDesiredSize(), client->GetDesiredSize());
    root.LayoutChild(container, KVF_Rectangle(5, 6, 30, 40));
    EXPECT_EQ(client->GetBoundingBox(), KVF_Rectangle(5, 6, 30, 40));

    // It can live on the stack because the container, which already has a client, does not take
    // it.
    FixedGlyph refused;
    EXPECT_NE(ReportedAssertions([&] { container->SetClient(&refused); }).find("Child == nullptr"),
              std::string::npos);
    EXPECT_EQ(container->CountNumberOfDirectChildren(), 1);
    EXPECT_EQ(container->GetClient(), client);
}

TEST(KVF_NullContainerGlyph, ASizeUpdateWithoutAClientIsReported) {
    KVF_NullContainerGlyph empty;
    EXPECT_NE(ReportedAssertions([&] { empty.UpdateDesiredSize(); }).find("Child"), std::string::npos);
    EXPECT_TRUE(empty.GetDesiredSize().IsValid());
}

} // namespace
