// The client-switching containers: what a selectable container asks for and where it places its
// clients when sized for all of them or for the selected one, switching through a glyph made
// visible inside a hidden client, the empty page, and the changeable container's replacement of
// its client on the focus path.

#include "KVF_ChangeableClientNullContainerGlyph.h"
#include "KVF_SelectableClientNullContainerGlyph.h"

#include "KVFControlTestSupport.h"
#include "KVF_ColumnGlyph.h"
#include "KVF_NullDrawableGlyph.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using Selectable = KVF_SelectableClientNullContainerGlyph;
using Changeable = KVF_ChangeableClientNullContainerGlyph;

// Gives "x,y widthxheight", so a failed comparison shows the whole placement as readable text.
std::string Describe(const KVF_Rectangle &r) {
    return std::to_string(r.x) + "," + std::to_string(r.y) + " " + std::to_string(r.width) + "x" +
           std::to_string(r.height);
}

// A root that lays its only child out at the child's natural size and stops every resize.
class AnchorRoot : public FocusRoot {
public:
    bool IsResizeAnchor() const override { return true; }
    // Takes over the child's request as it stands, so the child must be present and already have
    // an up-to-date request.
    void UpdateMyDesiredSize() override { DesiredSize = FirstChild->GetDesiredSize(); }
    void AcceptLayout() override {
        LayoutChild(FirstChild, KVF_Point(0, 0), FirstChild->GetDesiredSize().Natural);
    }
    // The desired size has to be brought up to date first, because the layout reads the child's
    // natural size. A child must have been added before this is called.
    void Start() {
        UpdateDesiredSize();
        AcceptLayout();
    }
};

// A column of a selectable container over a marker, with a small and a large client.
struct Stack {
    // Builds the tree but does not lay it out, so a test can add further clients before it starts
    // the root. The marker below the container shows through its y how high the container really
    // is.
    explicit Stack(uint32_t options) {
        EnsureFrameworkInitialized();
        column = new KVF_ColumnGlyph(KVF_ColumnGlyph::ColumnJustify_Left);
        container = new Selectable(options);
        small = new FixedGlyph(KVF_Point(20, 10));
        large = new FixedGlyph(KVF_Point(50, 40));
        marker = new FixedGlyph(KVF_Point(5, 5));
        // The address of the member serves as the key, and tests select with &s.small. A copied or
        // moved Stack would have other addresses, which the container does not know.
        container->AddClient(small, &small);
        container->AddClient(large, &large);
        column->AddToBottom(container);
        column->AddToBottom(marker);
        root.AddChild(column);
    }
    // "container | small | large | marker" after the last layout.
    std::string Layout() const {
        return Describe(container->GetBoundingBox()) + " | " + Describe(small->GetBoundingBox()) + " | " +
               Describe(large->GetBoundingBox()) + " | " + Describe(marker->GetBoundingBox());
    }
    AnchorRoot root;
    KVF_ColumnGlyph *column;
    Selectable *container;
    FixedGlyph *small, *large, *marker;
};

TEST(KVF_SelectableClientNullContainerGlyph, SizedForAllClientsOrForTheSelectedOne) {
    struct Case {
        uint32_t Options;
        // After the first layout (the last added client in front), after selecting the small
        // client, and after selecting the large one again.
        std::vector<std::string> Layouts;
    };
    // A hidden client is parked at -20000,-20000 with no size. Sized for all clients, the
    // container stays 50x40 with the small client in front, and the marker stays at y = 40. Sized
    // for the selected one, it shrinks to 20x10 and the marker moves up to y = 10, so switching
    // has to lay out the surrounding column again too.
    const Case cases[] = {
        {Selectable::Option_IsResizeAnchor,
         {"0,0 50x40 | -20000,-20000 0x0 | 0,0 50x40 | 0,40 5x5",
          "0,0 50x40 | 0,0 20x10 | -20000,-20000 0x0 | 0,40 5x5",
          "0,0 50x40 | -20000,-20000 0x0 | 0,0 50x40 | 0,40 5x5"}},
        {Selectable::Option_SizeForSelectedClient,
         {"0,0 50x40 | -20000,-20000 0x0 | 0,0 50x40 | 0,40 5x5",
          "0,0 20x10 | 0,0 20x10 | -20000,-20000 0x0 | 0,10 5x5",
          "0,0 50x40 | -20000,-20000 0x0 | 0,0 50x40 | 0,40 5x5"}},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.Options);
        Stack s(c.Options);
        s.root.Start();
        std::vector<std::string> layouts{s.Layout()};
        // The small client is selected by its key and the large one below by its glyph, so both
        // ways of switching are covered.
        s.container->SelectClient(&s.small);
        EXPECT_EQ(s.container->GetSelectedClient(), s.small);
        layouts.push_back(s.Layout());
        s.container->SelectClientGlyph(s.large);
        layouts.push_back(s.Layout());
        EXPECT_EQ(layouts, c.Layouts);
        // Switching lends the anchor option only for the moment.
        EXPECT_EQ(s.container->IsResizeAnchor(), (c.Options & Selectable::Option_IsResizeAnchor) != 0);
    }
}

TEST(KVF_SelectableClientNullContainerGlyph, RequestOverAllClientsTakesTheLargestAndTheSmallestMaximum) {
    EnsureFrameworkInitialized();
    Selectable container(Selectable::Option_IsResizeAnchor);
    // The two clients differ in opposite directions, so neither alone gives the answer. The
    // natural size is the larger per axis, (60, 50). The minimum takes 60 rather than 5 for the
    // width. The maximum is the smaller per axis: 80 from the wide client and 50 from the tall
    // one.
    auto *wide = new KVF_NullDrawableGlyph(KVF_Point(60, 10));
    wide->SetMaximumWidth(80);
    wide->SetMaximumHeight(0x20000000);
    auto *tall = new KVF_NullDrawableGlyph(KVF_Point(30, 50));
    tall->SetMinimumWidth(5);
    tall->SetMaximumWidth(0x20000000);
    tall->SetMaximumHeight(50);
    container.AddClient(wide, wide);
    container.AddClient(tall, tall);
    container.UpdateDesiredSize();
    const KVF_Glyph::GlyphSizeRequest &r = container.GetDesiredSize();
    EXPECT_EQ(r.Natural, KVF_Point(60, 50));
    EXPECT_EQ(r.Minimum, KVF_Point(60, 50));
    EXPECT_EQ(r.Maximum, KVF_Point(80, 50));

    // The shown client never gets more than its maximum.
    container.SelectClientGlyph(wide);
    FocusRoot root;
    root.AddChild(&container);
    root.LayoutChild(&container, KVF_Point(0, 0), KVF_Point(200, 100));
    // The area offered is 200x100. The width is cut to the client's maximum of 80, while its
    // height is practically unlimited and takes all 100.
    EXPECT_EQ(Describe(wide->GetBoundingBox()), "0,0 80x100");
    // The container is a local variable declared before the root, so the root is destroyed first.
    // It is taken out here so that the root no longer has it as a child by then.
    root.RemoveChild(&container);

    // With no clients there is nothing to limit the maximum, so it stays at its large starting
    // value. A container sized for the selected client, with none selected, asks for nothing and
    // accepts nothing more.
    Selectable empty(0);
    empty.UpdateDesiredSize();
    EXPECT_EQ(empty.GetDesiredSize().Natural, KVF_Point(0, 0));
    EXPECT_EQ(empty.GetDesiredSize().Maximum, KVF_Point(0x20000000, 0x20000000));
    Selectable emptySelected(Selectable::Option_SizeForSelectedClient);
    emptySelected.UpdateDesiredSize();
    EXPECT_EQ(emptySelected.GetDesiredSize().Maximum, KVF_Point(0, 0));
}

TEST(KVF_SelectableClientNullContainerGlyph, MakingAGlyphInAHiddenClientVisibleSwitchesToThatClient) {
    Stack s(Selectable::Option_IsResizeAnchor);
    auto *inner = new KVF_ColumnGlyph(KVF_ColumnGlyph::ColumnJustify_Left);
    auto *deep = new FixedGlyph(KVF_Point(8, 8));
    inner->AddToBottom(deep);
    // Added before the root starts and, as the last client, shown in front. Selecting the small
    // client then hides it.
    s.container->AddClient(inner, inner);
    s.root.Start();
    s.container->SelectClientGlyph(s.small);
    // Makes sure the deep glyph really is parked with its client; otherwise the switch below would
    // prove nothing.
    ASSERT_EQ(Describe(deep->GetBoundingBox()).substr(0, 6), "-20000");
    deep->MakeVisible();
    // The request came from a glyph two levels down, yet what gets selected is the direct child of
    // the container that holds it. Selecting it also makes it the first child.
    EXPECT_EQ(s.container->GetSelectedClient(), inner);
    EXPECT_EQ(s.container->GetFirstChild(), inner);
    EXPECT_EQ(Describe(deep->GetBoundingBox()), "0,0 8x8");
    EXPECT_EQ(Describe(s.small->GetBoundingBox()), "-20000,-20000 0x0");
}

TEST(KVF_SelectableClientNullContainerGlyph, TheEmptyPageIsMadeOnceUntilCleared) {
    Stack s(Selectable::Option_SizeForSelectedClient);
    s.root.Start();
    s.container->SelectNullClient();
    KVF_Glyph *empty = s.container->GetSelectedClient();
    // The two clients plus the empty page, which is a child like any other.
    EXPECT_EQ(s.container->CountNumberOfDirectChildren(), 3);
    // The empty page asks for no height, so the container collapses and the marker moves up to y =
    // 0.
    EXPECT_EQ(Describe(s.marker->GetBoundingBox()), "0,0 5x5");
    s.container->SelectClientGlyph(s.small);
    s.container->SelectNullClient();
    // The same glyph comes back, and the child count does not grow: the page is kept while another
    // client is shown.
    EXPECT_EQ(s.container->GetSelectedClient(), empty);
    EXPECT_EQ(s.container->CountNumberOfDirectChildren(), 3);
    // Clearing removes the empty page together with the clients, so the next request for it has to
    // make a new one.
    s.container->Clear();
    EXPECT_EQ(s.container->CountNumberOfDirectChildren(), 0);
    EXPECT_EQ(s.container->GetSelectedClient(), nullptr);
    s.container->SelectNullClient();
    EXPECT_EQ(s.container->CountNumberOfDirectChildren(), 1);
    // Compared with null only, since a new glyph could happen to get the address of the old one.
    EXPECT_NE(s.container->GetSelectedClient(), nullptr);
}

TEST(KVF_SelectableClientNullContainerGlyph, UnknownKeysAndStrangersAreRefused) {
    Stack s(Selectable::Option_IsResizeAnchor);
    s.root.Start();
    // Both are local variables declared after the stack and so destroyed before it. Had the
    // container taken either of them in, it would be left with a dangling child.
    FixedGlyph stranger, sameKey;
    const std::string reported = ReportedAssertions([&] {
        EXPECT_EQ(s.container->GetClient(&stranger), nullptr);
        s.container->SelectClientGlyph(&stranger);
        // The key already belongs to the small client. The call is refused and the glyph stays
        // without a parent, so the existing entry is not replaced.
        s.container->AddClient(&sameKey, &s.small);
    });
    EXPECT_EQ(sameKey.GetParent(), nullptr);
    EXPECT_NE(reported.find("ClientMap.ContainsKey (aKey)"), std::string::npos) << reported;
    EXPECT_NE(reported.find("IsDirectChildOf (aClient, this)"), std::string::npos) << reported;
    EXPECT_NE(reported.find("not ClientMap.ContainsKey (aKey)"), std::string::npos) << reported;
    EXPECT_EQ(s.container->CountNumberOfDirectChildren(), 2);
    EXPECT_EQ(stranger.GetParent(), nullptr);
}

TEST(KVF_ChangeableClientNullContainerGlyph, ReplacesItsClientAndKeepsTheFocusPath) {
    EnsureFrameworkInitialized();
    AnchorRoot root;
    auto *first = new FixedGlyph(KVF_Point(30, 20));
    auto *container = new Changeable(first);
    root.AddChild(container);
    root.Start();
    EXPECT_EQ(Describe(first->GetBoundingBox()), "0,0 30x20");
    // Puts the old client on the focus path, so that the replacement has a focus to take over.
    first->PutOnFocusPath();

    // Removed, the old client is the caller's again; the new one is laid out and focused.
    auto *second = new FixedGlyph(KVF_Point(40, 10));
    // Replaces the client in one call: the old one is detached, and the new one takes its place on
    // the focus path and is laid out at its natural size without a further call from the test.
    container->SetClient(second, Changeable::ExistingClient_Remove);
    EXPECT_EQ(first->GetParent(), nullptr);
    EXPECT_EQ(container->GetFocusChild(), second);
    EXPECT_TRUE(second->IsOnFocusPath());
    EXPECT_EQ(Describe(second->GetBoundingBox()), "0,0 40x10");
    delete first;

    // Taken out without a new client: the container asks for its default area.
    container->SetClient(nullptr, Changeable::ExistingClient_Delete);
    EXPECT_EQ(container->GetClient(), nullptr);
    container->UpdateDesiredSize();
    EXPECT_EQ(container->GetDesiredSize().Natural, KVF_Point(100, 100));
    EXPECT_EQ(container->GetDesiredSize().Minimum, KVF_Point(100, 100));

    // The value 7 is neither of the two actions used above. The call is reported and does not take
    // the new glyph in, so it still belongs to the test, which deletes it.
    auto *third = new FixedGlyph;
    const std::string reported = ReportedAssertions(
        [&] { container->SetClient(third, static_cast<Changeable::ExistingClientActionType>(7)); });
    EXPECT_NE(reported.find("false"), std::string::npos);
    EXPECT_EQ(third->GetParent(), nullptr);
    delete third;
}

} // namespace
