/*
 * Supplies the pictures that show whether a list element is open, closed or without children. Each
 * set loads three bitmaps by resource name, puts system colours in place of fixed ones and picks
 * one by the node state. The plain and triangle sets compare a change counter in GetBitmap and
 * rebuild themselves when the system metrics have changed, while the other two keep their first
 * colours. Lists share one instance of each set, built when it is first asked for.
 */
#include "KVF_ListGlyphNodeBitmapSet.h"

#include "KVF_Metrics.h"
#include "KVIMG_Image.h"
#include "KVIMG_ImageTransformations.h"
#include "KVR_Color.h"
#include "KVR_DeviceContext.h"

#include <memory>
#include <vector>

namespace {

using DrawState = KVF_ListGlyphElementDrawState;

// The resource names of one set's three pictures.
struct NodeBitmapNames {
    const char *NoChildren;
    const char *Closed;
    const char *Open;
};

constexpr NodeBitmapNames PlainNoFocusNames{"KVF_Plain_NoChildrenNoFocusBitmap",
                                            "KVF_Plain_ClosedNoFocusBitmap", "KVF_Plain_OpenNoFocusBitmap"};
constexpr NodeBitmapNames PlainFocusNames{"KVF_Plain_NoChildrenFocusBitmap", "KVF_Plain_ClosedFocusBitmap",
                                          "KVF_Plain_OpenFocusBitmap"};
constexpr NodeBitmapNames TriangleNames{"KVF_Triangle_NoChildrenBitmap", "KVF_Triangle_ClosedBitmap",
                                        "KVF_Triangle_OpenBitmap"};
constexpr NodeBitmapNames Win95Names{"KVF_Win95_NoChildrenBitmap", "KVF_Win95_ClosedBitmap",
                                     "KVF_Win95_OpenBitmap"};
constexpr NodeBitmapNames SubtleNames{"KVF_Subtle_NoChildrenBitmap", "KVF_Subtle_ClosedBitmap",
                                      "KVF_Subtle_OpenBitmap"};

// One colour replaced by another in a picture's visible pixels.
struct ColorReplacement {
    // From is a fixed colour in the resource, whereas To is only a metric code, looked up at each
    // load. A constant table thus still gives the current system colours after a change.
    KVR_Color From;
    KVF_ColorMetricType To;
};

KVR_TransparentBitmap LoadRecolored(const char *name, const std::vector<ColorReplacement> &replacements,
                                    HDC dc) {
    KVR_TransparentBitmap bitmap(KV_String(name), KVR_Transparent, dc);
    // The pairs are applied one after another to the same picture, so a later pair also matches
    // pixels that an earlier one has just written. The order of the table therefore matters.
    for (const ColorReplacement &r : replacements)
        bitmap.GetPrimary().ReplaceColor(r.From, KVF_GetColorMetric(r.To), dc);
    return bitmap;
}

KVF_ListGlyphNodeBitmaps LoadSet(const NodeBitmapNames &names,
                                 const std::vector<ColorReplacement> &replacements) {
    KVR_DeviceContext dc = KVF_GetMetricDC();
    return KVF_ListGlyphNodeBitmaps{LoadRecolored(names.NoChildren, replacements, dc.GetDC()),
                                    LoadRecolored(names.Closed, replacements, dc.GetDC()),
                                    LoadRecolored(names.Open, replacements, dc.GetDC())};
}

// The signs in the window text colour on the window background.
const std::vector<ColorReplacement> SignColors = {
    {KVR_Gray, KVF_ColorMetric_ControlBackground},
    {KVR_Magenta, KVF_ColorMetric_ControlText},
};

// A black and white picture shaded from the window text colour to the window background.
KVR_TransparentBitmap LoadShaded(const char *name, HDC dc) {
    KVIMG_Image image = KVIMG_BitmapToImage(KVR_Bitmap(KV_String(name)), 24);
    // Unlike the replacement of single colours in LoadRecolored, this maps the whole range between
    // black and white, so intermediate greys become blends of the text and background colours.
    image = KVIMG_Recolor(image, KVR_Black, KVR_White, KVF_GetColorMetric(KVF_ColorMetric_ControlText),
                          KVF_GetColorMetric(KVF_ColorMetric_ControlBackground));
    return KVR_TransparentBitmap(KVIMG_ImageToBitmap(image, dc), KVR_Transparent, dc);
}

} // namespace

KVF_ListGlyphNodeBitmapSet::~KVF_ListGlyphNodeBitmapSet() = default;

// Any state other than open or closed gets the picture for no children, so there is always a
// bitmap to return. The reference points into this object and lasts no longer than it does.
const KVR_TransparentBitmap &KVF_ListGlyphNodeBitmaps::For(DrawState::NodeStateType state) const {
    switch (state) {
    case DrawState::NodeState_Open:
        return Open;
    case DrawState::NodeState_Closed:
        return Closed;
    default:
        return NoChildren;
    }
}

// ---- Plain ----

KVF_PlainListGlyphNodeBitmapSet::KVF_PlainListGlyphNodeBitmapSet() {
    BuildBitmaps();
}

KVF_PlainListGlyphNodeBitmapSet::~KVF_PlainListGlyphNodeBitmapSet() = default;

void KVF_PlainListGlyphNodeBitmapSet::BuildBitmaps() const {
    // The counter is noted before the pictures are loaded. If the metrics change during the load,
    // the values differ at the next GetBitmap and the pictures are built again. BuildBitmaps in
    // the triangle set keeps the same order.
    Counter = KVF_SystemMetricsChangeCounter;
    NoFocus = LoadSet(PlainNoFocusNames, SignColors);
    Focus = LoadSet(PlainFocusNames, SignColors);
}

// A rebuild overwrites the members that earlier results refer to, so fetch the bitmap for each
// drawing and don't store the reference. Only the focus element gets the focus pictures.
const KVR_TransparentBitmap &KVF_PlainListGlyphNodeBitmapSet::GetBitmap(const DrawState &state) const {
    if (Counter != KVF_SystemMetricsChangeCounter)
        BuildBitmaps();
    return (state.FocusState == DrawState::FocusState_FocusElement ? Focus : NoFocus).For(state.NodeState);
}

// ---- Triangle ----

KVF_TriangleListGlyphNodeBitmapSet::KVF_TriangleListGlyphNodeBitmapSet() {
    BuildBitmaps();
}

KVF_TriangleListGlyphNodeBitmapSet::~KVF_TriangleListGlyphNodeBitmapSet() = default;

void KVF_TriangleListGlyphNodeBitmapSet::BuildBitmaps() const {
    Counter = KVF_SystemMetricsChangeCounter;
    KVR_DeviceContext dc = KVF_GetMetricDC();
    Bitmaps = KVF_ListGlyphNodeBitmaps{LoadShaded(TriangleNames.NoChildren, dc.GetDC()),
                                       LoadShaded(TriangleNames.Closed, dc.GetDC()),
                                       LoadShaded(TriangleNames.Open, dc.GetDC())};
}

// The focus state plays no part here: the triangle set has one group of pictures for all elements.
const KVR_TransparentBitmap &KVF_TriangleListGlyphNodeBitmapSet::GetBitmap(const DrawState &state) const {
    if (Counter != KVF_SystemMetricsChangeCounter)
        BuildBitmaps();
    return Bitmaps.For(state.NodeState);
}

// ---- Win95 and subtle: built once with the colours of the moment ----

KVF_Win95ListGlyphNodeBitmapSet::KVF_Win95ListGlyphNodeBitmapSet()
    : Bitmaps(LoadSet(Win95Names, SignColors)) {}

KVF_Win95ListGlyphNodeBitmapSet::~KVF_Win95ListGlyphNodeBitmapSet() = default;

const KVR_TransparentBitmap &KVF_Win95ListGlyphNodeBitmapSet::GetBitmap(const DrawState &state) const {
    return Bitmaps.For(state.NodeState);
}

// Only cyan is replaced, by the background colour; the other colours stay as they are in the
// resource.
KVF_SubtleListGlyphNodeBitmapSet::KVF_SubtleListGlyphNodeBitmapSet()
    : Bitmaps(LoadSet(SubtleNames, {{KVR_Cyan, KVF_ColorMetric_ControlBackground}})) {}

KVF_SubtleListGlyphNodeBitmapSet::~KVF_SubtleListGlyphNodeBitmapSet() = default;

const KVR_TransparentBitmap &KVF_SubtleListGlyphNodeBitmapSet::GetBitmap(const DrawState &state) const {
    return Bitmaps.For(state.NodeState);
}

// ---- The shared instances ----

namespace {

// Each set type gets its own static variable, and the language guarantees that it is built only
// once. The static keeps ownership, so callers must not delete the result.
template <class Set> const KVF_ListGlyphNodeBitmapSet *Shared() {
    // Built on first use and released at program exit, after every list that used it.
    static const std::unique_ptr<const Set> set = std::make_unique<const Set>();
    return set.get();
}

} // namespace

// Only the set asked for is built. A code outside the listed ones gives null, which callers must
// be ready for.
const KVF_ListGlyphNodeBitmapSet *
KVF_GetSharedListGlyphNodeBitmapSet(KVF_ListGlyph::ListNodeBitmapSetCodeType code) {
    switch (code) {
    case KVF_ListGlyph::ListNodeBitmapSet_Plain:
        return Shared<KVF_PlainListGlyphNodeBitmapSet>();
    case KVF_ListGlyph::ListNodeBitmapSet_Triangle:
        return Shared<KVF_TriangleListGlyphNodeBitmapSet>();
    case KVF_ListGlyph::ListNodeBitmapSet_Win95:
        return Shared<KVF_Win95ListGlyphNodeBitmapSet>();
    case KVF_ListGlyph::ListNodeBitmapSet_Subtle:
        return Shared<KVF_SubtleListGlyphNodeBitmapSet>();
    default:
        return nullptr;
    }
}
