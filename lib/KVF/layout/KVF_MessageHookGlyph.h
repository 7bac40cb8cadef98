#pragma once
// KVF_MessageHookGlyph is a transparent wrapper around one client that lets other code take part
// in message handling at that point of the tree without deriving a glyph class: hooks installed
// with the kinds of message they want see the messages the routers bring to this glyph, newest
// hook first, until one handles the message. A message no hook handles goes on as if the glyph
// were not there. Hooks may install and uninstall hooks while they run.

#include "KVF_Message.h"
#include "KVF_NullContainerGlyph.h"
#include "KV_Functor.h"

#include <cstdint>

using KVF_GlyphMessageHookFunctor = KV_Functor<void, KVF_Message &, bool>;
using KVF_GlyphMessageHookID = const void *;

class KVF_MessageHookGlyph : public KVF_NullContainerGlyph {
public:
    // Each bit lets the hooks see the messages of one handler.
    enum HookInterestType : uint32_t {
        HookInterest_Key = 0x0001,
        HookInterest_KeyUp = 0x0002,
        HookInterest_MouseLeftDown = 0x0004,
        HookInterest_MouseLeftDoubleClick = 0x0008,
        HookInterest_MouseLeftUp = 0x0010,
        HookInterest_MouseRightDown = 0x0020,
        HookInterest_MouseRightDoubleClick = 0x0040,
        HookInterest_MouseRightUp = 0x0080,
        HookInterest_MouseMove = 0x0100,
        HookInterest_MouseSetCursor = 0x0200,
        HookInterest_FocusChange = 0x0400,
        HookInterest_Command = 0x0800,
        HookInterest_Notification = 0x1000,
        HookInterest_Update = 0x2000,
        HookInterest_GenericMessage = 0x4000,
    };
    // Hook walks that may run inside one another (a hook dispatching a message that comes back).
    static constexpr int32_t MaxNumActiveHookCursors = 8;

    struct GlyphMessageHookRecord {
        KVF_GlyphMessageHookFunctor Callback;
        GlyphMessageHookRecord *Next;
        KVF_GlyphMessageHookID OwnerID;
        uint32_t Interests;
        // Calls of this record in progress: a record removed meanwhile is freed when the last
        // one returns, since its callback is still running.
        int32_t RunningCalls = 0;
        bool Removed = false;
    };

    explicit KVF_MessageHookGlyph(KVF_Glyph *client);
    ~KVF_MessageHookGlyph() override;

    // A null owner ID gives the hook its own; the ID used is returned, for uninstalling.
    KVF_GlyphMessageHookID InstallMessageHook(const KVF_GlyphMessageHookFunctor &callback, uint32_t interests,
                                              KVF_GlyphMessageHookID ownerID = nullptr);
    // Removes every hook of the owner.
    void UninstallMessageHooks(KVF_GlyphMessageHookID ownerID);
    uint32_t ComputeUnionHookInterests() const;
    // Calls the hooks, newest first, until one handles the message.
    void ProcessMessageHooks(KVF_Message &message, bool secondTry);

    void HandleCommand(KVF_CommandMessage &m, bool s) override { Offer(HookInterest_Command, m, s); }
    void HandleNotification(KVF_NotificationMessage &m, bool s) override {
        Offer(HookInterest_Notification, m, s);
    }
    void HandleUpdate(KVF_UpdateMessage &m, bool s) override { Offer(HookInterest_Update, m, s); }
    void HandleGenericMessage(KVF_GenericMessage &m, bool s) override {
        Offer(HookInterest_GenericMessage, m, s);
    }
    void HandleMouseLeftDown(KVF_LeftDownMouseMessage &m, bool s) override {
        Offer(HookInterest_MouseLeftDown, m, s);
    }
    void HandleMouseLeftDoubleClick(KVF_LeftDoubleClickMouseMessage &m, bool s) override {
        Offer(HookInterest_MouseLeftDoubleClick, m, s);
    }
    void HandleMouseLeftUp(KVF_LeftUpMouseMessage &m, bool s) override {
        Offer(HookInterest_MouseLeftUp, m, s);
    }
    void HandleMouseRightDown(KVF_RightDownMouseMessage &m, bool s) override {
        Offer(HookInterest_MouseRightDown, m, s);
    }
    void HandleMouseRightDoubleClick(KVF_RightDoubleClickMouseMessage &m, bool s) override {
        Offer(HookInterest_MouseRightDoubleClick, m, s);
    }
    void HandleMouseRightUp(KVF_RightUpMouseMessage &m, bool s) override {
        Offer(HookInterest_MouseRightUp, m, s);
    }
    void HandleMouseMove(KVF_MoveMouseMessage &m, bool s) override { Offer(HookInterest_MouseMove, m, s); }
    void HandleMouseSetCursor(KVF_SetCursorMouseMessage &m, bool s) override {
        Offer(HookInterest_MouseSetCursor, m, s);
    }
    void HandleFocusChange(KVF_FocusChangeMessage &m, bool s) override {
        Offer(HookInterest_FocusChange, m, s);
    }
    void HandleKey(KVF_DownKeyMessage &m, bool s) override { Offer(HookInterest_Key, m, s); }
    void HandleKeyUp(KVF_UpKeyMessage &m, bool s) override { Offer(HookInterest_KeyUp, m, s); }

private:
    void Offer(uint32_t interest, KVF_Message &message, bool secondTry) {
        if (UnionInterests & interest)
            ProcessMessageHooks(message, secondTry);
    }
    // Moves every walk that would call the record next on past it, unlinks it and frees it, or
    // leaves the freeing to the record's running call.
    void DeleteHook(GlyphMessageHookRecord *record);
    void CallHook(GlyphMessageHookRecord *record, KVF_Message &message, bool secondTry);

    // Each points at the variable holding the record a walk in progress calls next.
    GlyphMessageHookRecord **ActiveHookCursors[MaxNumActiveHookCursors] = {};
    int32_t NumActiveHookCursors = 0;
    GlyphMessageHookRecord *Hooks = nullptr;
    uint32_t UnionInterests = 0;
};
