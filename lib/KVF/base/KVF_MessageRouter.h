#pragma once
// Routers decide which glyphs are asked about a message, in which order and with which second-try
// flag. Each walks its route once with the flag false and, when nobody handled the message, back
// with the flag true; the first handler ends the route. Handlers may edit the tree: a router
// reads the next glyph of its route only from a glyph that is still on it.

#include "KVF_Glyph.h"

#include <cstdint>

class KVF_Message;

// The next value of the program-wide event counter.
int32_t KVF_GetEventTime();

class KVF_MessageRouter {
public:
    virtual ~KVF_MessageRouter();
    virtual void RouteMessage(KVF_Message &, KVF_Glyph *) {}
};

// Up the parent chain, then back down.
class KVF_StandardMessageRouter : public KVF_MessageRouter {
public:
    void RouteMessage(KVF_Message &message, KVF_Glyph *glyph) override;
};

// Down the focus path, then back up; VisibleOnly leaves glyphs of zero extent off the route.
class KVF_FocusPathMessageRouter : public KVF_MessageRouter {
public:
    // A glyph class deriving from this asks for its other children to be searched too.
    class TryAlternativePaths {
    public:
        virtual ~TryAlternativePaths();
    };

    explicit KVF_FocusPathMessageRouter(bool visibleOnly) : VisibleOnly(visibleOnly) {}
    void RouteMessage(KVF_Message &message, KVF_Glyph *glyph) override;

private:
    bool VisibleOnly;
};

// Down through the glyphs under TargetPoint (client coordinates), then back up.
class KVF_TargetPointMessageRouter : public KVF_MessageRouter {
public:
    void RouteMessage(KVF_Message &message, KVF_Glyph *glyph) override;

    KVF_Point TargetPoint;
};

// The target point route at a mouse message's location, or at the cursor for other messages.
class KVF_MouseMessageRouter : public KVF_TargetPointMessageRouter {
public:
    void RouteMessage(KVF_Message &message, KVF_Glyph *glyph) override;
};

// Every glyph below the starting one in preorder, then in reverse.
class KVF_DepthFirstSearchMessageRouter : public KVF_MessageRouter {
public:
    explicit KVF_DepthFirstSearchMessageRouter(bool nonZeroExtentOnly)
        : NonZeroExtentOnly(nonZeroExtentOnly) {}
    void RouteMessage(KVF_Message &message, KVF_Glyph *glyph) override;

private:
    bool NonZeroExtentOnly;
};

// The starting glyph alone: bit 0 of Tries enables the first try, bit 1 the second.
class KVF_SingleGlyphMessageRouter : public KVF_MessageRouter {
public:
    explicit KVF_SingleGlyphMessageRouter(uint32_t tries) : Tries(tries) {}
    void RouteMessage(KVF_Message &message, KVF_Glyph *glyph) override;

private:
    uint32_t Tries;
};

extern KVF_StandardMessageRouter KVF_StandardMessageRouterInstance;
extern KVF_FocusPathMessageRouter KVF_AllFocusPathMessageRouterInstance;
extern KVF_FocusPathMessageRouter KVF_VisibleFocusPathMessageRouterInstance;
extern KVF_MouseMessageRouter KVF_MouseMessageRouterInstance;
extern KVF_DepthFirstSearchMessageRouter KVF_DepthFirstSearchMessageRouterInstance_All;
extern KVF_DepthFirstSearchMessageRouter KVF_DepthFirstSearchMessageRouterInstance_NonZeroExtent;
extern KVF_SingleGlyphMessageRouter KVF_SingleGlyphMessageRouterInstance;

// Called as a glyph is destroyed: routes in progress drop it, so that a handler that deletes a
// glyph already asked never leaves a route holding a dangling pointer.
void KVF_ForgetGlyphOnRoutes(const KVF_Glyph *glyph);
