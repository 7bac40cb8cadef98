#include "KVF_MessageRouter.h"

#include "KVF_Message.h"
#include "KVR_Cursor.h"
#include "KV_Assert.h"

#include <algorithm>
#include <vector>

namespace {

int32_t EventCount = 0;

// The glyphs of one routing in progress. The routes in progress are registered so that a glyph
// destroyed by a handler is cleared from them; a cleared entry is never asked again.
class RouteRecord {
public:
    RouteRecord() {
        Glyphs.reserve(100);
        Active().push_back(this);
    }
    RouteRecord(const RouteRecord &) = delete;
    RouteRecord &operator=(const RouteRecord &) = delete;
    ~RouteRecord() {
        auto &active = Active();
        active.erase(std::find(active.begin(), active.end(), this));
    }

    static std::vector<RouteRecord *> &Active() {
        static std::vector<RouteRecord *> routes;
        return routes;
    }

    std::vector<KVF_Glyph *> Glyphs;
};

// Asks one glyph; on success records it as the handler.
bool Ask(KVF_Message &message, KVF_Glyph *glyph, bool secondTry) {
    message.CheckHandler(glyph, secondTry);
    if (!message.IsHandled())
        return false;
    message.SetHandledParameters(glyph);
    return true;
}

// Asks a glyph kept as the last entry of the record; false in `alive` when the handler destroyed it.
bool AskRecorded(KVF_Message &message, RouteRecord &record, bool secondTry, bool &alive) {
    const size_t index = record.Glyphs.size() - 1;
    const bool handled = Ask(message, record.Glyphs[index], secondTry);
    alive = record.Glyphs[index] != nullptr;
    return handled;
}

// The first try along a chain of glyphs from `start`, each found by `next` from the one before
// while that one still exists; true when a glyph handled the message.
template <class Next> bool FirstTry(KVF_Message &message, KVF_Glyph *start, RouteRecord &record, Next next) {
    for (KVF_Glyph *g = start; g;) {
        record.Glyphs.push_back(g);
        bool alive = true;
        if (AskRecorded(message, record, false, alive))
            return true;
        g = alive ? next(g) : nullptr;
    }
    return false;
}

// The second try of the downward routers: back up the recorded path.
bool AskBackwards(KVF_Message &message, RouteRecord &record) {
    for (size_t i = record.Glyphs.size(); i-- > 0;) {
        KVF_Glyph *g = record.Glyphs[i];
        if (g && Ask(message, g, true))
            return true;
    }
    return false;
}
} // namespace

void KVF_ForgetGlyphOnRoutes(const KVF_Glyph *glyph) {
    for (RouteRecord *route : RouteRecord::Active())
        std::replace(route->Glyphs.begin(), route->Glyphs.end(), const_cast<KVF_Glyph *>(glyph),
                     static_cast<KVF_Glyph *>(nullptr));
}

int32_t KVF_GetEventTime() {
    return ++EventCount;
}

KVF_MessageRouter::~KVF_MessageRouter() = default;
KVF_FocusPathMessageRouter::TryAlternativePaths::~TryAlternativePaths() = default;

void KVF_StandardMessageRouter::RouteMessage(KVF_Message &message, KVF_Glyph *glyph) {
    RouteRecord record;
    if (FirstTry(message, glyph, record, [](KVF_Glyph *g) { return g->GetParent(); }))
        return;
    // Down again from the root to the starting glyph.
    for (size_t i = record.Glyphs.size(); i-- > 0;) {
        KVF_Glyph *g = record.Glyphs[i];
        if (g && Ask(message, g, true))
            return;
    }
}

void KVF_FocusPathMessageRouter::RouteMessage(KVF_Message &message, KVF_Glyph *glyph) {
    if (!glyph || (VisibleOnly && glyph->SelfOrParentHasZeroExtent()))
        return;
    RouteRecord record;
    const bool visibleOnly = VisibleOnly;
    if (FirstTry(message, glyph, record, [visibleOnly](KVF_Glyph *g) {
            KVF_Glyph *next = g->GetFocusChild();
            return next && visibleOnly && next->HasZeroExtent() ? nullptr : next;
        }))
        return;
    const bool isFocusChange = dynamic_cast<KVF_FocusChangeMessage *>(&message) != nullptr;
    for (size_t i = record.Glyphs.size(); i-- > 0;) {
        KVF_Glyph *g = record.Glyphs[i];
        if (!g)
            continue;
        if (Ask(message, g, true))
            return;
        if (!record.Glyphs[i] || isFocusChange || !dynamic_cast<TryAlternativePaths *>(g))
            continue;
        // Search the other children; each is read from the glyph after the previous route, so a
        // route that removed a sibling does not leave a stale pointer behind.
        RouteRecord alternatives;
        alternatives.Glyphs.push_back(g);
        for (KVF_Glyph *c = g->GetFirstChild(); c && alternatives.Glyphs[0];) {
            if (c != g->GetFocusChild()) {
                alternatives.Glyphs.push_back(c);
                RouteMessage(message, c);
                if (message.IsHandled())
                    return;
                const bool childAlive = alternatives.Glyphs.back() != nullptr;
                alternatives.Glyphs.pop_back();
                if (!childAlive || !alternatives.Glyphs[0])
                    break;
            }
            c = c->GetParent() == g ? g->GetNextChild(c) : nullptr;
        }
    }
}

void KVF_TargetPointMessageRouter::RouteMessage(KVF_Message &message, KVF_Glyph *glyph) {
    if (!glyph)
        return;
    // Read once: a routing started by a handler may move the shared target point.
    const KVF_Point target = TargetPoint;
    RouteRecord record;
    if (!FirstTry(message, glyph, record, [target](KVF_Glyph *g) { return g->GetContainingChild(target); }))
        AskBackwards(message, record);
}

void KVF_MouseMessageRouter::RouteMessage(KVF_Message &message, KVF_Glyph *glyph) {
    if (auto *mouse = dynamic_cast<KVF_MouseMessage *>(&message)) {
        TargetPoint = mouse->Location;
    } else if (glyph) {
        const KVR_Point p = KVR_Cursor::GetScreenLocation();
        TargetPoint = glyph->ScreenToClient(KVF_Point(p.x, p.y));
    }
    KVF_TargetPointMessageRouter::RouteMessage(message, glyph);
}

namespace {
// Preorder search below `glyph`; true when the message was handled.
bool SearchDepthFirst(KVF_Message &message, KVF_Glyph *glyph, bool nonZeroExtentOnly, RouteRecord &record) {
    for (KVF_Glyph *c = glyph->GetFirstChild(); c;) {
        if (!(nonZeroExtentOnly && c->HasZeroExtent())) {
            record.Glyphs.push_back(c);
            const size_t index = record.Glyphs.size() - 1;
            if (Ask(message, c, false))
                return true;
            if (!record.Glyphs[index])
                return false;
            if (SearchDepthFirst(message, c, nonZeroExtentOnly, record))
                return true;
            if (!record.Glyphs[index])
                return false;
        }
        c = c->GetParent() == glyph ? glyph->GetNextChild(c) : nullptr;
    }
    return false;
}
} // namespace

void KVF_DepthFirstSearchMessageRouter::RouteMessage(KVF_Message &message, KVF_Glyph *glyph) {
    if (!glyph || (NonZeroExtentOnly && glyph->SelfOrParentHasZeroExtent()))
        return;
    RouteRecord record;
    if (SearchDepthFirst(message, glyph, NonZeroExtentOnly, record))
        return;
    AskBackwards(message, record);
}

void KVF_SingleGlyphMessageRouter::RouteMessage(KVF_Message &message, KVF_Glyph *glyph) {
    if (!glyph)
        return;
    if (message.IsHandled()) {
        message.SetHandledParameters(glyph);
        return;
    }
    RouteRecord record;
    record.Glyphs.push_back(glyph);
    bool alive = true;
    if ((Tries & 1u) && AskRecorded(message, record, false, alive))
        return;
    if ((Tries & 2u) && alive)
        Ask(message, glyph, true);
}

KVF_StandardMessageRouter KVF_StandardMessageRouterInstance;
KVF_FocusPathMessageRouter KVF_AllFocusPathMessageRouterInstance(false);
KVF_FocusPathMessageRouter KVF_VisibleFocusPathMessageRouterInstance(true);
KVF_MouseMessageRouter KVF_MouseMessageRouterInstance;
KVF_DepthFirstSearchMessageRouter KVF_DepthFirstSearchMessageRouterInstance_All(false);
KVF_DepthFirstSearchMessageRouter KVF_DepthFirstSearchMessageRouterInstance_NonZeroExtent(true);
KVF_SingleGlyphMessageRouter KVF_SingleGlyphMessageRouterInstance(65535);
