/*
 * Owns a chart's components, gives each a box inside the drawing rectangle and renders them in
 * passes. Rendering first initializes the graph if needed, then lays it out again when the
 * canvas's layout checksum or the rectangle has changed. A layout treats height and width
 * separately: it gathers the fixed and relative sizes along each chain of neighbours, finds the
 * largest unit that lets every chain fit, sizes the components from it and places them outward
 * from the default body. These walks share each component's Visited flag, so it has to be cleared
 * before each one.
 */
#include "KVGRAPH_Graph.h"

#include "KVGRAPH_Body.h"
#include "KVGRAPH_GraphComponent.h"
#include "KVPIC_Canvas.h"
#include "KV_Assert.h"
#include "KV_MD4.h"
#include "KV_RawArrayHeapSort.h"

#include <algorithm>

namespace {
constexpr char SourceFile[] = "lib/KVGRAPH/KVGRAPH_Graph";
// Larger than any size a relative unit can get.
constexpr double UnboundedRelativeUnit = 9900000000.0;
} // namespace

// Working state for sizing one dimension. Upstream and Downstream run along it, while a stack runs
// across it: for X a stack is a column of components above one another that share one width, and
// for Y it is a row sharing one height.
struct KVGRAPH_Graph::LayoutContextType {
    LayoutContextType(KVPIC_Canvas &aCanvas, KVGRAPH_DimensionType aDimension, double available)
        : Dimension(aDimension), AvailableSize(available), Canvas(aCanvas) {
        if (Dimension == KVGRAPH_Dimension_X) {
            Upstream = KVGRAPH_Direction_Left;
            Downstream = KVGRAPH_Direction_Right;
            StackStart = KVGRAPH_Direction_Above;
            StackStep = KVGRAPH_Direction_Below;
        } else {
            Upstream = KVGRAPH_Direction_Below;
            Downstream = KVGRAPH_Direction_Above;
            StackStart = KVGRAPH_Direction_Left;
            StackStep = KVGRAPH_Direction_Right;
        }
    }

    KVGRAPH_DimensionType Dimension;
    KVGRAPH_DirectionType Upstream;
    KVGRAPH_DirectionType Downstream;
    KVGRAPH_DirectionType StackStart;
    KVGRAPH_DirectionType StackStep;
    double AvailableSize;
    // Holds the ranges of all stacks one after another. Components refer to them by index because
    // the vector can reallocate as it grows.
    std::vector<CoefficientType> Coefficients;
    KVPIC_Canvas &Canvas;
    KVPIC_Point MinimumOrigin{0, 0};
};

KVGRAPH_Graph::KVGRAPH_Graph() = default;

KVGRAPH_Graph::~KVGRAPH_Graph() {
    for (KVGRAPH_GraphComponent *component : Components)
        delete component;
    for (KVGRAPH_GraphComponent *component : Rejected)
        delete component;
}

void KVGRAPH_Graph::SetBackgroundColor(KVR_Color color) {
    BackgroundOpaque = true;
    BackgroundColor = color;
}

void KVGRAPH_Graph::SetMargin(double margin) {
    LeftMargin = RightMargin = TopMargin = BottomMargin = margin;
}

void KVGRAPH_Graph::SetDefaultBody(KVGRAPH_Body *body, double relativeWidth, double relativeHeight) {
    KV_AssertText(!Initialized, "not Initialized", SourceFile);
    KV_AssertText(Components.empty(), "NumComponents == 0", SourceFile);
    // The graph takes the body over even when it can't use it: with components already present the
    // body is deleted, and the caller's pointer is no longer valid.
    if (!Components.empty()) {
        delete body;
        return;
    }
    body->SetRelativeSizes(relativeWidth, relativeHeight);
    body->Graph = this;
    Components.push_back(body);
}

KVGRAPH_Body *KVGRAPH_Graph::GetDefaultBody() {
    if (Components.empty())
        SetDefaultBody(new KVGRAPH_Body, 1.0, 1.0);
    KVGRAPH_GraphComponent *first = Components.front();
    KV_AssertText(first->IsBody(), "DefaultBody", SourceFile);
    return first->IsBody() ? static_cast<KVGRAPH_Body *>(first) : nullptr;
}

// The default body has to be in place first, because GetDefaultBody and ComputeLayoutOrigins both
// take the front entry as the body.
void KVGRAPH_Graph::AddNewComponent(KVGRAPH_GraphComponent *component) {
    KV_AssertText(!Initialized, "not Initialized", SourceFile);
    KV_AssertText(!Components.empty(), "NumComponents > 0", SourceFile);
    component->Graph = this;
    Components.push_back(component);
}

void KVGRAPH_Graph::InsureInitialized() {
    if (!Initialized)
        Initialize();
}

void KVGRAPH_Graph::Initialize() {
    KV_AssertText(!Initialized, "not Initialized", SourceFile);
    // Must come before the flag is set, since it may create the default body and SetDefaultBody
    // asserts that the graph isn't initialized yet.
    GetDefaultBody();
    Initialized = true;
    // Each pass is complete before the next begins: the legend sees every hint, and axes choose tick
    // marks from complete scales.
    for (KVGRAPH_GraphComponent *c : Components)
        c->ApplyLegendHints();
    for (KVGRAPH_GraphComponent *c : Components)
        c->Initialize();
    for (KVGRAPH_GraphComponent *c : Components)
        c->ApplyScaleHints();
    for (KVGRAPH_GraphComponent *c : Components)
        c->AddAutomaticAxisTickMarks();
}

void KVGRAPH_Graph::InsureUpToDate(KVPIC_Canvas &canvas, const KVPIC_BBox &rectangle) {
    InsureInitialized();
    InsureLayoutUpToDate(canvas, rectangle);
}

void KVGRAPH_Graph::InsureLayoutUpToDate(KVPIC_Canvas &canvas, const KVPIC_BBox &rectangle) {
    KV_Assert(Initialized, SourceFile);
    KV_Hasher hasher;
    hasher << canvas.GetLayoutChecksum() << rectangle.x << rectangle.y << rectangle.width << rectangle.height;
    const KV_UID checksum = hasher.GetHash();
    if (checksum == LayoutChecksum)
        return;
    LayoutChecksum = checksum;
    LayoutComponents(canvas, rectangle);
}

void KVGRAPH_Graph::LayoutComponents(KVPIC_Canvas &canvas, const KVPIC_BBox &rectangle) {
    ++LayoutCount;
    KVPIC_BBox inset = rectangle;
    inset.x += LeftMargin;
    inset.y += BottomMargin;
    // Margins wider than the rectangle leave a size of zero, not a negative one. With width 400
    // and side margins 10 and 20 the inset is 370 wide.
    inset.width = std::max(0.0, rectangle.width - LeftMargin - RightMargin);
    inset.height = std::max(0.0, rectangle.height - TopMargin - BottomMargin);
    for (KVGRAPH_GraphComponent *c : Components)
        c->SetBoundingBox(inset);
    // Sizes that depend on the other dimension (axis labels pruned to the axis's length) settle
    // in the second round.
    for (int round = 0; round < 2; ++round) {
        ComputeComponentSizes(canvas, inset, KVGRAPH_Dimension_Y);
        ComputeComponentSizes(canvas, inset, KVGRAPH_Dimension_X);
    }
    for (KVGRAPH_GraphComponent *c : Components)
        c->NoteNewLayout();
}

void KVGRAPH_Graph::MarkAllUnvisited() {
    for (KVGRAPH_GraphComponent *c : Components)
        c->Visited = false;
}

void KVGRAPH_Graph::ComputeComponentSizes(KVPIC_Canvas &canvas, const KVPIC_BBox &rectangle,
                                          KVGRAPH_DimensionType dimension) {
    LayoutContextType context(canvas, dimension,
                              dimension == KVGRAPH_Dimension_X ? rectangle.width : rectangle.height);
    MarkAllUnvisited();
    // The size of one relative unit. With 500 available, a chain with fixed parts totalling 100
    // and two relative sizes 1 and 3 has the coefficient (100, 4), so k is at most (500 - 100) / 4
    // = 100 and the two parts get 100 and 300. The tightest chain decides for the whole graph.
    double k = UnboundedRelativeUnit;
    for (KVGRAPH_GraphComponent *c : Components) {
        // Starting from stacks with nothing downstream is enough, as the recursion reaches what
        // lies upstream and an endpoint's range covers whole paths.
        if (c->Visited || !IsDownstreamEndpoint(c, context))
            continue;
        ComputeLayoutCoefficients(c, context);
        for (int32_t i = c->FirstCoefficient; i < c->EndCoefficient; ++i) {
            const CoefficientType &coefficient = context.Coefficients[static_cast<size_t>(i)];
            if (coefficient.Relative > 0)
                k = std::min(k, (context.AvailableSize - coefficient.Absolute) / coefficient.Relative);
        }
    }
    MarkAllUnvisited();
    for (KVGRAPH_GraphComponent *c : Components)
        if (!c->Visited)
            ComputeRelativeSize(c, k, context);
    ComputeLayoutOrigins(rectangle, context);
}

// The result is the same whichever member of a stack is passed in, ordered from the stack's start.
// The neighbour links must not form a ring, as both loops end only at a missing neighbour.
std::vector<KVGRAPH_GraphComponent *> KVGRAPH_Graph::StackOf(KVGRAPH_GraphComponent *component,
                                                             const LayoutContextType &context) const {
    KVGRAPH_GraphComponent *first = component;
    while (first->Neighbors[context.StackStart])
        first = first->Neighbors[context.StackStart];
    std::vector<KVGRAPH_GraphComponent *> stack;
    for (KVGRAPH_GraphComponent *m = first; m; m = m->Neighbors[context.StackStep])
        stack.push_back(m);
    return stack;
}

bool KVGRAPH_Graph::IsDownstreamEndpoint(KVGRAPH_GraphComponent *component,
                                         const LayoutContextType &context) const {
    for (KVGRAPH_GraphComponent *m : StackOf(component, context))
        if (m->Neighbors[context.Downstream])
            return false;
    return true;
}

KVGRAPH_Graph::CoefficientType
KVGRAPH_Graph::ComputeLocalComponentCoefficients(const std::vector<KVGRAPH_GraphComponent *> &stack,
                                                 LayoutContextType &context) {
    double r = 0.0;
    for (KVGRAPH_GraphComponent *m : stack)
        if (m->HasRelativeSizes())
            r = std::max(r, m->GetRelativeDimension(context.Dimension));
    // One member with a relative size above zero makes the whole stack relative; its fixed members
    // aren't measured and take the common size in ComputeRelativeSize.
    if (r != 0.0)
        return {0.0, r};
    double a = 0.0;
    for (KVGRAPH_GraphComponent *m : stack)
        if (!m->HasRelativeSizes())
            a = std::max(a, m->ComputeDimension(context.Canvas, context.Dimension));
    // The fixed members take the largest size among them: two axes 30 and 45 wide, one above the
    // other, both become 45, so what lies beside them lines up.
    for (KVGRAPH_GraphComponent *m : stack)
        if (!m->HasRelativeSizes())
            m->SetDimension(context.Dimension, a);
    return {a, 0.0};
}

// Builds the sizes of the paths that lead from the upstream end through this stack, each as a
// fixed part plus a multiple of the unit, and stores the same range in every member.
void KVGRAPH_Graph::ComputeLayoutCoefficients(KVGRAPH_GraphComponent *component, LayoutContextType &context) {
    const std::vector<KVGRAPH_GraphComponent *> stack = StackOf(component, context);
    const CoefficientType local = ComputeLocalComponentCoefficients(stack, context);
    for (KVGRAPH_GraphComponent *m : stack) {
        KV_AssertText(!m->Visited, "not C->Visited", SourceFile);
        KVGRAPH_GraphComponent *upstream = m->Neighbors[context.Upstream];
        // Several members can have neighbours in the same upstream stack, which the first of them
        // has already completed.
        if (upstream && !upstream->Visited)
            ComputeLayoutCoefficients(upstream, context);
    }
    std::vector<CoefficientType> &all = context.Coefficients;
    // Taken only after the recursion, which appends ranges of its own; this stack's range has to
    // be contiguous.
    const int32_t start = static_cast<int32_t>(all.size());
    for (KVGRAPH_GraphComponent *m : stack) {
        const KVGRAPH_GraphComponent *upstream = m->Neighbors[context.Upstream];
        if (!upstream)
            continue;
        for (int32_t i = upstream->FirstCoefficient; i < upstream->EndCoefficient; ++i) {
            // Copied, not referenced, because the push_back below can reallocate the vector.
            const CoefficientType path = all[static_cast<size_t>(i)];
            all.push_back({path.Absolute + local.Absolute, path.Relative + local.Relative});
        }
    }
    int32_t end = static_cast<int32_t>(all.size());
    if (end == start) {
        all.push_back(local);
        ++end;
    } else {
        end = RemoveRedundantCoefficients(all, start, end);
    }
    for (KVGRAPH_GraphComponent *m : stack) {
        m->Visited = true;
        m->FirstCoefficient = start;
        m->EndCoefficient = end;
    }
}

int32_t KVGRAPH_Graph::RemoveRedundantCoefficients(std::vector<CoefficientType> &coefficients, int32_t start,
                                                   int32_t end) {
    const int32_t n = end - start;
    KV_Assert(n > 0, SourceFile);
    if (n <= 1)
        return end;
    CoefficientType *first = coefficients.data() + start;
    // Descending by absolute size, then by relative size.
    KV_RawArrayHeapSort(first, n, [](const CoefficientType &a, const CoefficientType &b) {
        return a.Absolute != b.Absolute ? a.Absolute > b.Absolute : a.Relative > b.Relative;
    });
    // An entry stays only if its relative part exceeds that of the last kept one; otherwise that
    // one is at least as large for every unit of zero or more. From (50, 1), (30, 2), (20, 1) the
    // last is dropped, and so are duplicates that arise when two members share an upstream stack.
    int32_t kept = 1;
    for (int32_t i = 1; i < n; ++i)
        if (first[i].Relative > first[kept - 1].Relative)
            first[kept++] = first[i];
    // Only the tail beyond this range can have been appended after it.
    if (static_cast<size_t>(end) == coefficients.size())
        coefficients.resize(static_cast<size_t>(start + kept));
    return start + kept;
}

void KVGRAPH_Graph::ComputeRelativeSize(KVGRAPH_GraphComponent *component, double k,
                                        LayoutContextType &context) {
    const std::vector<KVGRAPH_GraphComponent *> stack = StackOf(component, context);
    double largest = -1.0;
    for (KVGRAPH_GraphComponent *m : stack) {
        KV_AssertText(!m->Visited, "not C->Visited", SourceFile);
        m->Visited = true;
        if (m->HasRelativeSizes())
            largest = std::max(largest, m->GetRelativeDimension(context.Dimension));
    }
    // Fixed stacks keep the size set while the coefficients were gathered, so that step has to run
    // first. In a relative stack the fixed members get the common size too.
    if (largest > 0)
        for (KVGRAPH_GraphComponent *m : stack)
            m->SetDimension(context.Dimension, largest * k);
}

void KVGRAPH_Graph::ComputeLayoutOrigins(const KVPIC_BBox &rectangle, LayoutContextType &context) {
    MarkAllUnvisited();
    KVGRAPH_GraphComponent *body = Components.front();
    body->Visited = true;
    // The body stays where it is for now and the others are placed around it. With the body at x
    // 0, a component 40 wide to its left lands at -40; if the rectangle starts at 10, everything
    // shifts by 50 and that component ends at 10.
    context.MinimumOrigin = KVPIC_Point(body->BoundingBox.x, body->BoundingBox.y);
    ComputeNeighborOrigins(body, context);
    const double dx = rectangle.x - context.MinimumOrigin.x;
    const double dy = rectangle.y - context.MinimumOrigin.y;
    for (KVGRAPH_GraphComponent *c : Components)
        c->SetOrigin(c->BoundingBox.x + dx, c->BoundingBox.y + dy);
}

void KVGRAPH_Graph::ComputeNeighborOrigins(KVGRAPH_GraphComponent *component, LayoutContextType &context) {
    KV_AssertText(component->Visited, "Component->Visited", SourceFile);
    const KVPIC_BBox &box = component->BoundingBox;
    context.MinimumOrigin.x = std::min(context.MinimumOrigin.x, box.x);
    context.MinimumOrigin.y = std::min(context.MinimumOrigin.y, box.y);
    for (KVGRAPH_DirectionType d : {KVGRAPH_Direction_Left, KVGRAPH_Direction_Right, KVGRAPH_Direction_Below,
                                    KVGRAPH_Direction_Above}) {
        KVGRAPH_GraphComponent *n = component->Neighbors[d];
        // Visited keeps the walk from turning back, and a component reachable by two routes keeps
        // the position from the first.
        if (!n || n->Visited)
            continue;
        const KVPIC_BBox &nb = n->BoundingBox;
        switch (d) {
        case KVGRAPH_Direction_Left:
            n->SetOrigin(box.x - nb.width, box.y);
            break;
        case KVGRAPH_Direction_Right:
            n->SetOrigin(box.x + box.width, box.y);
            break;
        case KVGRAPH_Direction_Below:
            n->SetOrigin(box.x, box.y - nb.height);
            break;
        case KVGRAPH_Direction_Above:
            n->SetOrigin(box.x, box.y + box.height);
            break;
        }
        n->Visited = true;
        ComputeNeighborOrigins(n, context);
    }
}

void KVGRAPH_Graph::RenderPicture(KVPIC_Canvas &canvas, const KVPIC_BBox &rectangle) {
    InsureUpToDate(canvas, rectangle);
    const int32_t state = canvas.PushGraphicsState();
    if (BackgroundOpaque) {
        canvas.SetBackgroundColor(BackgroundColor);
        canvas.Clear(BackgroundColor);
    }
    using Pass = void (KVGRAPH_GraphComponent::*)(KVPIC_Canvas &);
    // Each pass covers all components before the next starts, so one component's background can't
    // cover another's body or lines, and borders come last.
    for (Pass pass : {&KVGRAPH_GraphComponent::Render_Background, &KVGRAPH_GraphComponent::Render_Body,
                      &KVGRAPH_GraphComponent::Render_Areas, &KVGRAPH_GraphComponent::Render_Lines,
                      &KVGRAPH_GraphComponent::Render_Points, &KVGRAPH_GraphComponent::Render_Border})
        for (KVGRAPH_GraphComponent *c : Components)
            (c->*pass)(canvas);
    canvas.PopGraphicsState(state);
}
