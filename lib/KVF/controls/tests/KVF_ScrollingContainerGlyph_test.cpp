// The scrolling container: which bars a client needs, scrolling by the bars and by showing a deep
// glyph, both of which move the subtree's origins without laying the client out again, and the
// clamped initial amount.

#include "KVF_ScrollingContainerGlyph.h"

#include "KVFTestSupport.h"

#include <gtest/gtest.h>

namespace {

class Holder : public KVF_Glyph {
public:
    Holder() { BoundingBox = KVF_Rectangle(10, 20, 600, 500); }
};

// A rigid client with one small glyph deep inside it; it counts its layouts.
class Client : public FixedGlyph {
public:
    explicit Client(KVF_Point size) : FixedGlyph(size) {
        Deep = new FixedGlyph(KVF_Point(20, 20));
        AddChild(Deep);
    }
    void AcceptLayout() override {
        ++Layouts;
        LayoutChild(Deep, KVF_Point(300, 250), KVF_Point(20, 20));
    }
    FixedGlyph *Deep;
};

struct Fixture {
    explicit Fixture(KVF_Point clientSize, KVF_Point step = KVF_Point(5, 7)) {
        EnsureFrameworkInitialized();
        client = new Client(clientSize);
        container = new KVF_ScrollingContainerGlyph(client, step, ScrollBarVisibility_AsNeeded,
                                                    ScrollBarVisibility_AsNeeded, KVF_Canvas::Border_None,
                                                    KVF_Point(0, 0));
        holder.AddChild(container);
        container->UpdateDesiredSize();
    }
    void Place(int32_t w, int32_t h) { holder.LayoutChild(container, KVF_Rectangle(0, 0, w, h)); }
    KVF_Point ClientOrigin() const {
        return client->GetBoundingBox().GetP1() - container->GetViewportGlyph()->GetBoundingBox().GetP1();
    }
    Holder holder;
    Client *client;
    KVF_ScrollingContainerGlyph *container;
};

} // namespace

TEST(KVF_ScrollingContainerGlyph, ClientThatFitsNeedsNoBars) {
    Fixture f(KVF_Point(200, 150));
    f.Place(200, 150);
    EXPECT_FALSE(f.container->VerticalScrollBarVisible());
    EXPECT_FALSE(f.container->HorizontalScrollBarVisible());
    EXPECT_EQ(f.container->GetViewportSize(), KVF_Point(200, 150));
    EXPECT_EQ(f.client->GetBoundingBox(), KVF_Rectangle(10, 20, 200, 150));
    // A smaller client is stretched to the viewport.
    Fixture small(KVF_Point(50, 40));
    small.Place(200, 150);
    EXPECT_EQ(small.client->GetBoundingBox().width, 200);
    EXPECT_EQ(small.client->GetBoundingBox().height, 150);
}

TEST(KVF_ScrollingContainerGlyph, ScrollingMovesOriginsWithoutALayout) {
    Fixture f(KVF_Point(400, 300));
    f.Place(200, 150);
    ASSERT_TRUE(f.container->VerticalScrollBarVisible());
    ASSERT_TRUE(f.container->HorizontalScrollBarVisible());
    const KVF_Point view = f.container->GetViewportSize();
    const int32_t bar = KVF_GetSizeMetric(KVF_SizeMetric_ScrollBarWidth).x;
    EXPECT_EQ(view, KVF_Point(200 - bar, 150 - bar));
    KVF_VerticalScrollBarGlyph *vertical = f.container->GetVerticalScrollBar();
    EXPECT_EQ(vertical->GetDocumentSize(), 300);
    EXPECT_EQ(vertical->GetPageSize(), view.y);
    EXPECT_EQ(vertical->GetLineSize(), 7);
    const int layouts = f.client->Layouts;
    const KVF_Point deepBefore = f.client->Deep->GetBoundingBox().GetP1();

    vertical->SetSliderPosition(50, true);
    EXPECT_EQ(f.ClientOrigin(), KVF_Point(0, -50));
    EXPECT_EQ(f.container->GetAmountScrolled(), KVF_Point(0, 50));
    EXPECT_EQ(f.client->Deep->GetBoundingBox().GetP1(), deepBefore + KVF_Point(0, -50));
    EXPECT_EQ(f.client->Layouts, layouts);

    // Showing the deep glyph brings it into the view, right and bottom edges aligned.
    f.container->ScrollToShow(f.client->Deep, KVF_Point(0, 0));
    const KVF_Point shown(320 - view.x, 270 - view.y);
    EXPECT_EQ(f.container->GetAmountScrolled(), shown);
    EXPECT_EQ(vertical->GetSliderPosition(), shown.y);
    EXPECT_EQ(f.container->GetHorizontalScrollBar()->GetSliderPosition(), shown.x);
    const KVF_Rectangle viewport = f.container->GetViewportGlyph()->GetBoundingBox();
    EXPECT_TRUE(viewport.Contains(f.client->Deep->GetBoundingBox()));
    EXPECT_EQ(f.client->Layouts, layouts);
    // A rectangle larger than the view shows its left and top edges.
    f.container->ScrollToShow(KVF_Rectangle(10, 20, 390, 280));
    EXPECT_EQ(f.container->GetAmountScrolled(), KVF_Point(10, 20));
}

TEST(KVF_ScrollingContainerGlyph, InitialAmountAndStepDefaults) {
    Fixture f(KVF_Point(400, 300), KVF_Point(0, 0));
    f.container->SetInitialAmountScrolled(KVF_Point(1000, 30));
    f.Place(200, 150);
    const KVF_Point view = f.container->GetViewportSize();
    // Beyond the range the amount stops at the last position.
    EXPECT_EQ(f.container->GetAmountScrolled(), KVF_Point(400 - view.x, 30));
    EXPECT_EQ(f.container->GetVerticalScrollBar()->GetLineSize(),
              KVF_GetSizeMetric(KVF_SizeMetric_Space16).y);
    EXPECT_NE(ReportedAssertions([&] {
                  f.container->SetInitialAmountScrolled(KVF_Point(-1, 0));
              }).find("aInitialAmountScrolled.X >= 0"),
              std::string::npos);

    // The wheel is left alone without wheel support.
    KVF_WheelMouseMessage wheel(KVF_Point(50, 50), true, 1, false, false, false);
    f.container->HandleMouseWheel(wheel, false);
    EXPECT_FALSE(wheel.IsHandled());
    f.container->SetMouseWheelSupport(true);
    f.container->HandleMouseWheel(wheel, false);
    EXPECT_TRUE(wheel.IsHandled());
    EXPECT_EQ(f.container->GetAmountScrolled().y, std::min(30 + 6 * 16, 300 - view.y));
}
