#include "KVF_SelectableClientNullContainerGlyph.h"
#include "KVF_UnlimitedSize.h"

#include "KVF_AlignmentGlyph.h"
#include "KVF_NullDrawableGlyph.h"
#include "KV_Assert.h"

#include <algorithm>

namespace {
const char *const SourceFile = "lib/KVF/KVF_SelectableClientNullContainerGlyph";

// Where the clients that are not shown wait: outside any window, with no extent.
constexpr KVF_Coordinate ParkedOrigin = -20000;

// Restores a glyph's options when the switch is done, also when the layout throws.
class OptionsRestorer {
public:
    OptionsRestorer(uint32_t &options, uint32_t during) : Options(options), Saved(options) {
        Options = during;
    }
    ~OptionsRestorer() { Options = Saved; }
    OptionsRestorer(const OptionsRestorer &) = delete;
    OptionsRestorer &operator=(const OptionsRestorer &) = delete;

private:
    uint32_t &Options;
    uint32_t Saved;
};
} // namespace

KVF_SelectableClientNullContainerGlyph::KVF_SelectableClientNullContainerGlyph(uint32_t options)
    : Options(options) {}

KVF_SelectableClientNullContainerGlyph::~KVF_SelectableClientNullContainerGlyph() = default;

void KVF_SelectableClientNullContainerGlyph::AddClient(KVF_Glyph *client, ClientIDType key) {
    KV_AssertText(client != nullptr, "aClient", SourceFile);
    KV_AssertText(!Clients.ContainsKey(key), "not ClientMap.ContainsKey (aKey)", SourceFile);
    if (!client || Clients.ContainsKey(key))
        return;
    AddChild(client, Position_Beginning);
    Clients.AddNew(key, client);
}

KVF_Glyph *KVF_SelectableClientNullContainerGlyph::GetClient(ClientIDType key) const {
    KVF_Glyph *client = nullptr;
    const bool known = Clients.GetValue(key, client);
    KV_AssertText(known, "ClientMap.ContainsKey (aKey)", SourceFile);
    return client;
}

void KVF_SelectableClientNullContainerGlyph::SelectClient(ClientIDType key) {
    SelectClientGlyph(GetClient(key));
}

void KVF_SelectableClientNullContainerGlyph::SelectClientGlyph(KVF_Glyph *client) {
    const bool ours = client && IsDirectChildOf(client, this);
    KV_AssertText(ours, "IsDirectChildOf (aClient, this)", SourceFile);
    if (!ours)
        return;
    MoveChildToFront(client, Reorder_RemoveAndAdd);
    SetFocusChild(client);
    if (Options & Option_SizeForSelectedClient) {
        Resize();
        return;
    }
    // The request over all clients stays the same: only this container needs a new layout.
    OptionsRestorer anchor(Options, Options | Option_IsResizeAnchor);
    Resize();
}

void KVF_SelectableClientNullContainerGlyph::SelectNullClient() {
    if (!NullClient) {
        NullClient = new KVF_NullDrawableGlyph(KVF_Coordinate(0));
        AddClient(NullClient, NullClient);
    }
    SelectClientGlyph(NullClient);
}

void KVF_SelectableClientNullContainerGlyph::Clear() {
    Clients.Clear();
    DeleteChildren();
    NullClient = nullptr;
}

void KVF_SelectableClientNullContainerGlyph::UpdateMyDesiredSize() {
    if (Options & Option_SizeForSelectedClient) {
        if (FirstChild) {
            DesiredSize = FirstChild->GetDesiredSize();
        } else {
            DesiredSize.Natural = DesiredSize.Minimum = DesiredSize.Maximum = KVF_Point(0, 0);
        }
        return;
    }
    KVF_Point natural(0, 0), minimum(0, 0), maximum(KVF_UnlimitedSize, KVF_UnlimitedSize);
    for (KVF_Glyph *c = FirstChild; c; c = GetNextChild(c)) {
        const GlyphSizeRequest &r = c->GetDesiredSize();
        r.AssertValid();
        r.AssertLegal();
        natural = KVF_Point(std::max(natural.x, r.Natural.x), std::max(natural.y, r.Natural.y));
        minimum = KVF_Point(std::max(minimum.x, r.Minimum.x), std::max(minimum.y, r.Minimum.y));
        maximum = KVF_Point(std::min(maximum.x, r.Maximum.x), std::min(maximum.y, r.Maximum.y));
    }
    maximum = KVF_Point(std::max(maximum.x, natural.x), std::max(maximum.y, natural.y));
    DesiredSize.Natural = natural;
    DesiredSize.Minimum = minimum;
    DesiredSize.Maximum = maximum;
}

void KVF_SelectableClientNullContainerGlyph::AcceptLayout() {
    KVF_Glyph *shown = FirstChild;
    if (!shown)
        return;
    const KVF_Point maximum = shown->GetDesiredSize().Maximum;
    LayoutChild(shown, KVF_Point(0, 0),
                KVF_Point(std::min(BoundingBox.width, maximum.x), std::min(BoundingBox.height, maximum.y)));
    for (KVF_Glyph *c = GetNextChild(shown); c; c = GetNextChild(c))
        LayoutChild(c, KVF_Point(ParkedOrigin, ParkedOrigin), KVF_Point(0, 0));
}

bool KVF_SelectableClientNullContainerGlyph::MakeChildVisible(KVF_Glyph *glyph) {
    KVF_Glyph *child = glyph;
    while (child && child->GetParent() != this)
        child = child->GetParent();
    if (child && (child != FirstChild || child != FocusChild))
        SelectClientGlyph(child);
    return false;
}
