/*
 * Wraps a client glyph in strips along its four edges, using two passes that walk one child list
 * in opposite directions. The list order carries the nesting: the outermost strip is at the head,
 * and the client stays last because AddEdgeChild inserts just before it. UpdateMyDesiredSize folds
 * the requests from the client outwards, while AcceptLayout peels strips off a shrinking rectangle
 * from the outside in. Both ask GetEdge for the axis, and a glyph with no known edge adds nothing
 * to the request and gets an empty rectangle.
 */
#include "KVF_EdgeContainerGlyph.h"
#include "KVF_UnlimitedSize.h"

#include "KVF_AlignmentGlyph.h"
#include "KV_Assert.h"

#include <algorithm>
#include <vector>

namespace {

const char *const SourceFile = "lib/KVF/KVF_EdgeContainerGlyph";
// The edge of a glyph that is on none of the four.
constexpr auto NoEdge = static_cast<KVF_EdgeContainerGlyph::EdgeType>(-1);

// Adds in 64 bits and caps the result at KVF_UnlimitedSize, so that a strip added to an unlimited
// maximum leaves it unlimited instead of overflowing.
KVF_Coordinate SaturatedSum(KVF_Coordinate a, KVF_Coordinate b) {
    return static_cast<KVF_Coordinate>(std::min<int64_t>(int64_t(a) + b, KVF_UnlimitedSize));
}

// Stacks `outer` onto `inner` along one axis: lengths add, cross lengths take the larger
// natural and minimum and the smaller maximum, never below the natural.
void Stack(KVF_Glyph::GlyphSizeRequest &r, const KVF_Glyph::GlyphSizeRequest &outer, bool vertical) {
    auto along = [vertical](KVF_Point &p) -> KVF_Coordinate & { return vertical ? p.y : p.x; };
    auto across = [vertical](KVF_Point &p) -> KVF_Coordinate & { return vertical ? p.x : p.y; };
    KVF_Point natural = outer.GetNatural(), minimum = outer.GetMinimum(), maximum = outer.GetMaximum();
    along(r.Natural) = SaturatedSum(along(r.Natural), along(natural));
    along(r.Minimum) = SaturatedSum(along(r.Minimum), along(minimum));
    along(r.Maximum) = SaturatedSum(along(r.Maximum), along(maximum));
    across(r.Natural) = std::max(across(r.Natural), across(natural));
    across(r.Minimum) = std::max(across(r.Minimum), across(minimum));
    // Runs after the natural has been raised, because the outer max() keeps Natural <= Maximum.
    // With a natural of 300 and maxima of 500 and 24, min() gives 24 and max() lifts it to 300.
    across(r.Maximum) = std::max(std::min(across(r.Maximum), across(maximum)), across(r.Natural));
}

} // namespace

KVF_EdgeContainerGlyph::KVF_EdgeContainerGlyph(KVF_Glyph *client) {
    AddChild(client, Position_Beginning);
}

KVF_EdgeContainerGlyph::~KVF_EdgeContainerGlyph() = default;

void KVF_EdgeContainerGlyph::AddEdgeChild(KVF_Glyph *glyph, EdgeType edge) {
    AddBeforeChild(glyph, GetClientGlyph());
    // The insertion leaves FocusChild alone: the client came into an empty list and so became the
    // focus child.
    Edges[glyph] = edge;
    QueueVisualStateUpdate();
}

KVF_EdgeContainerGlyph::EdgeType KVF_EdgeContainerGlyph::GetEdge(KVF_Glyph *child) const {
    const EdgeType *edge = Edges.GetPointerToValue(child);
    return edge ? *edge : NoEdge;
}

namespace {

// The edge children from the outermost in, reaching the client.
std::vector<KVF_Glyph *> EdgeChildren(const KVF_Glyph &container) {
    std::vector<KVF_Glyph *> children;
    KVF_Glyph *client = container.GetLastChild();
    // In an empty container the first child and the client are both null, so the loop does not
    // run.
    for (KVF_Glyph *g = container.GetFirstChild(); g != client; g = container.GetNextChild(g)) {
        KV_AssertText(g != nullptr, "G", SourceFile);
        if (!g)
            break;
        children.push_back(g);
    }
    return children;
}

} // namespace

void KVF_EdgeContainerGlyph::UpdateMyDesiredSize() {
    KVF_Glyph *client = GetClientGlyph();
    if (!client)
        return;
    const GlyphSizeRequest &c = client->GetDesiredSize();
    GlyphSizeRequest r;
    r.Natural = c.GetNatural();
    r.Minimum = c.GetMinimum();
    r.Maximum = c.GetMaximum();
    // Folded from the client outwards, so that each edge child wraps what lies inside it, as the
    // layout hands out room from the outermost in.
    const std::vector<KVF_Glyph *> children = EdgeChildren(*this);
    // For a client of 200 x 100, a left panel of 50 x 80 gives 250 x 100, and a top strip of 180 x
    // 30 outside it gives 250 x 130.
    for (auto g = children.rbegin(); g != children.rend(); ++g) {
        switch (GetEdge(*g)) {
        case Edge_Top:
        case Edge_Bottom:
            Stack(r, (*g)->GetDesiredSize(), true);
            break;
        case Edge_Right:
        case Edge_Left:
            Stack(r, (*g)->GetDesiredSize(), false);
            break;
        default:
            break;
        }
    }
    DesiredSize = r;
}

void KVF_EdgeContainerGlyph::AcceptLayout() {
    KVF_Glyph *client = GetClientGlyph();
    // Starts at (0, 0) and not at the box's own origin, since LayoutChild adds that origin itself.
    KVF_Rectangle remaining(0, 0, BoundingBox.width, BoundingBox.height);
    for (KVF_Glyph *g : EdgeChildren(*this)) {
        const KVF_Point natural = g->GetDesiredSize().GetNatural();
        switch (GetEdge(g)) {
        case Edge_Top: {
            // The clamp keeps the remaining extent from going negative. In a height of 100, a
            // strip of 30 leaves 70; a second strip that asks for 80 gets 70, and the client is
            // left with a height of 0.
            const KVF_Coordinate t = std::clamp(natural.y, 0, remaining.height);
            LayoutChild(g, KVF_Rectangle(remaining.x, remaining.y, remaining.width, t));
            remaining.y += t;
            remaining.height -= t;
            break;
        }
        case Edge_Bottom: {
            const KVF_Coordinate t = std::clamp(natural.y, 0, remaining.height);
            LayoutChild(g, KVF_Rectangle(remaining.x, remaining.GetY2() - t, remaining.width, t));
            // Only the height shrinks: the strip came off the far end, so the origin of the
            // remaining room stays.
            remaining.height -= t;
            break;
        }
        case Edge_Right: {
            const KVF_Coordinate t = std::clamp(natural.x, 0, remaining.width);
            LayoutChild(g, KVF_Rectangle(remaining.GetX2() - t, remaining.y, t, remaining.height));
            remaining.width -= t;
            break;
        }
        case Edge_Left: {
            const KVF_Coordinate t = std::clamp(natural.x, 0, remaining.width);
            LayoutChild(g, KVF_Rectangle(remaining.x, remaining.y, t, remaining.height));
            remaining.x += t;
            remaining.width -= t;
            break;
        }
        default:
            LayoutChild(g, KVF_Rectangle(0, 0, 0, 0));
            break;
        }
    }
    LayoutChild(client, remaining);
}
