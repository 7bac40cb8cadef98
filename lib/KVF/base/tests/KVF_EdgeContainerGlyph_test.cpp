// The edge container: edge children take their natural thickness from the outside of the room
// the earlier ones leave, the client gets the rest, a short container cuts the later children,
// and the request is exactly the room the layout hands out, also with edges on both axes.

#include "KVF_EdgeContainerGlyph.h"

#include "KVFTestSupport.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using Edge = KVF_EdgeContainerGlyph::EdgeType;

// A glyph whose request the test sets on all three sizes.
class SizedGlyph : public KVF_Glyph {
public:
    SizedGlyph(KVF_Point natural, KVF_Point minimum, KVF_Point maximum)
        : N(natural), Mi(minimum), Ma(maximum) {}
    explicit SizedGlyph(KVF_Point natural) : SizedGlyph(natural, {0, 0}, {0x20000000, 0x20000000}) {}
    void UpdateMyDesiredSize() override {
        DesiredSize.Natural = N;
        DesiredSize.Minimum = Mi;
        DesiredSize.Maximum = Ma;
    }
    KVF_Point N, Mi, Ma;
};

struct EdgeChild {
    Edge edge;
    KVF_Point natural;
};

struct Container {
    explicit Container(KVF_Point clientNatural, const std::vector<EdgeChild> &edges)
        : Client(new SizedGlyph(clientNatural)), Glyph(new KVF_EdgeContainerGlyph(Client)) {
        for (const EdgeChild &e : edges) {
            Edges.push_back(new SizedGlyph(e.natural));
            Glyph->AddEdgeChild(Edges.back(), e.edge);
        }
        Root.Place(KVF_Rectangle(0, 0, 2000, 2000));
        Root.AddChild(Glyph);
        Glyph->UpdateDesiredSize();
    }
    void LayOut(KVF_Point size) { Root.LayoutChild(Glyph, KVF_Rectangle(KVF_Point(0, 0), size)); }

    FixedGlyph Root;
    SizedGlyph *Client;
    KVF_EdgeContainerGlyph *Glyph;
    std::vector<SizedGlyph *> Edges;
};

TEST(KVF_EdgeContainerGlyph, ToolbarAndStatusBarAroundTheClient) {
    Container c({200, 100}, {{Edge::Edge_Top, {150, 30}}, {Edge::Edge_Bottom, {260, 20}}});
    EXPECT_EQ(c.Glyph->GetDesiredSize().Natural, KVF_Point(260, 150));
    EXPECT_EQ(c.Glyph->GetClientGlyph(), c.Client);
    EXPECT_EQ(c.Glyph->GetFirstChild(), c.Edges[0]);
    c.LayOut({300, 200});
    EXPECT_EQ(c.Edges[0]->GetBoundingBox(), KVF_Rectangle(0, 0, 300, 30));
    EXPECT_EQ(c.Edges[1]->GetBoundingBox(), KVF_Rectangle(0, 180, 300, 20));
    EXPECT_EQ(c.Client->GetBoundingBox(), KVF_Rectangle(0, 30, 300, 150));
}

TEST(KVF_EdgeContainerGlyph, ShortContainerCutsTheLaterEdgeChildren) {
    Container c({100, 100},
                {{Edge::Edge_Top, {10, 30}}, {Edge::Edge_Bottom, {10, 20}}, {Edge::Edge_Left, {15, 5}}});
    c.LayOut({80, 40});
    EXPECT_EQ(c.Edges[0]->GetBoundingBox(), KVF_Rectangle(0, 0, 80, 30));
    EXPECT_EQ(c.Edges[1]->GetBoundingBox(), KVF_Rectangle(0, 30, 80, 10));
    EXPECT_EQ(c.Edges[2]->GetBoundingBox(), KVF_Rectangle(0, 30, 15, 0));
    EXPECT_EQ(c.Client->GetBoundingBox(), KVF_Rectangle(15, 30, 65, 0));
}

TEST(KVF_EdgeContainerGlyph, RequestIsTheRoomTheLayoutHandsOut) {
    // Laid out at its own natural size, the container gives the client exactly the client's
    // natural size and every edge child its natural thickness: the first edge child is outermost.
    struct Case {
        const char *name;
        std::vector<EdgeChild> edges;
        KVF_Point natural;
    };
    const KVF_Point client(100, 100);
    const std::vector<Case> cases = {
        {"top then left", {{Edge::Edge_Top, {200, 30}}, {Edge::Edge_Left, {50, 100}}}, {200, 130}},
        {"left then top", {{Edge::Edge_Left, {50, 100}}, {Edge::Edge_Top, {200, 30}}}, {250, 130}},
        {"right, bottom, top",
         {{Edge::Edge_Right, {40, 10}}, {Edge::Edge_Bottom, {20, 25}}, {Edge::Edge_Top, {120, 15}}},
         {160, 140}},
        {"four sides",
         {{Edge::Edge_Top, {10, 5}},
          {Edge::Edge_Bottom, {10, 6}},
          {Edge::Edge_Right, {7, 10}},
          {Edge::Edge_Left, {8, 10}}},
         {115, 111}},
    };
    for (const Case &k : cases) {
        Container c(client, k.edges);
        EXPECT_EQ(c.Glyph->GetDesiredSize().Natural, k.natural) << k.name;
        c.LayOut(c.Glyph->GetDesiredSize().Natural);
        const KVF_Rectangle &got = c.Client->GetBoundingBox();
        EXPECT_GE(got.width, client.x) << k.name;
        EXPECT_GE(got.height, client.y) << k.name;
        for (size_t i = 0; i < k.edges.size(); ++i) {
            const bool vertical = k.edges[i].edge == Edge::Edge_Top || k.edges[i].edge == Edge::Edge_Bottom;
            const KVF_Rectangle &e = c.Edges[i]->GetBoundingBox();
            EXPECT_EQ(vertical ? e.height : e.width, vertical ? k.edges[i].natural.y : k.edges[i].natural.x)
                << k.name << " edge " << i;
            EXPECT_GE(vertical ? e.width : e.height, vertical ? k.edges[i].natural.x : k.edges[i].natural.y)
                << k.name << " edge " << i;
        }
    }
}

TEST(KVF_EdgeContainerGlyph, CrossSizesTakeTheTighterLimits) {
    auto *client = new SizedGlyph({100, 50}, {20, 10}, {120, 300});
    KVF_EdgeContainerGlyph container(client);
    container.AddEdgeChild(new SizedGlyph({150, 30}, {60, 30}, {400, 30}), Edge::Edge_Top);
    container.UpdateDesiredSize();
    const KVF_Glyph::GlyphSizeRequest &r = container.GetDesiredSize();
    EXPECT_EQ(r.Natural, KVF_Point(150, 80));
    EXPECT_EQ(r.Minimum, KVF_Point(60, 40));
    // The smaller maximum width, raised to the natural width.
    EXPECT_EQ(r.Maximum, KVF_Point(150, 330));

    // Unlimited heights stay unlimited when added.
    KVF_EdgeContainerGlyph stretchy(new SizedGlyph({10, 10}, {0, 0}, {0x20000000, 0x20000000}));
    stretchy.AddEdgeChild(new SizedGlyph({10, 10}, {0, 0}, {0x20000000, 0x20000000}), Edge::Edge_Bottom);
    stretchy.UpdateDesiredSize();
    EXPECT_EQ(stretchy.GetDesiredSize().Maximum, KVF_Point(0x20000000, 0x20000000));
}

TEST(KVF_EdgeContainerGlyph, EdgeChildAddedAfterLayoutShowsAtTheNextResize) {
    Container c({100, 100}, {});
    c.LayOut({100, 100});
    EXPECT_EQ(c.Client->GetBoundingBox(), KVF_Rectangle(0, 0, 100, 100));
    auto *toolbar = new SizedGlyph({100, 20});
    c.Glyph->AddEdgeChild(toolbar, Edge::Edge_Top);
    EXPECT_EQ(c.Client->GetBoundingBox(), KVF_Rectangle(0, 0, 100, 100));
    // What a resize does below a root that is not laid out again.
    c.Glyph->InvalidateToResizeAnchor();
    c.Glyph->UpdateDesiredSize();
    c.LayOut({100, 100});
    EXPECT_EQ(toolbar->GetBoundingBox(), KVF_Rectangle(0, 0, 100, 20));
    EXPECT_EQ(c.Client->GetBoundingBox(), KVF_Rectangle(0, 20, 100, 80));
}

} // namespace
