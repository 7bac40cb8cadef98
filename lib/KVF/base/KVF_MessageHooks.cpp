/*
 * Keeps three program-wide collections of callbacks and runs them on request: two linked lists,
 * newest first, for standard and raw messages, and a vector for glyph destruction. Both lists
 * share one template. A processing loop holds a cursor to the record it will visit next and
 * registers the cursor's address, so a removal made from inside a hook can push it forward. The
 * initialization service opens the glyph callbacks at one stage; at the closing stage it shuts
 * them off and empties both lists.
 */
#include "KVF_MessageHooks.h"

#include "KVF_Message.h"
#include "KV_Assert.h"
#include "KV_InitializationService.h"

#include <vector>

namespace {
const char *const SourceFile = "lib/KVF/KVF_MessageHooks";

// A newest-first list of hooks whose processing loops survive removals: every loop in progress
// registers its cursor, and removing a record first moves the cursors that point at it on.
template <class Functor> class HookList {
public:
    struct Record {
        Functor Hook;
        Record *Next;
        // The key for removal. Several records may carry the same one, and Uninstall then deletes
        // them all.
        const void *ID;
    };

    // Registers a loop's cursor for the lifetime of the guard; a ninth nested loop is refused.
    class CursorGuard {
    public:
        CursorGuard(HookList &list, Record **cursor) : List(list) {
            // The outcome is remembered because a refused guard adds no cursor and so must not
            // lower the count when it ends.
            Registered = List.NumActiveHookCursors < MaxNumActiveHookCursors;
            KV_AssertText(Registered, "NumActiveHookCursors < MaxNumActiveHookCursors", SourceFile);
            if (Registered)
                List.ActiveHookCursors[List.NumActiveHookCursors++] = cursor;
        }
        CursorGuard(const CursorGuard &) = delete;
        CursorGuard &operator=(const CursorGuard &) = delete;
        // Guards are locals of nested calls and end in reverse order, so dropping the last entry
        // drops this loop's own cursor.
        ~CursorGuard() {
            if (Registered)
                --List.NumActiveHookCursors;
        }
        bool IsRegistered() const { return Registered; }

    private:
        HookList &List;
        bool Registered;
    };

    const void *Install(const Functor &hook, const void *id) {
        Record *r = new Record{hook, Head, nullptr};
        // Without an owner the record's own address becomes the ID, which is known only after the
        // allocation.
        r->ID = id ? id : r;
        // A loop in progress has its cursor further down the list, so it does not call a hook
        // installed meanwhile.
        Head = r;
        return r->ID;
    }

    void Uninstall(const void *id) {
        // Holding the address of the link treats the head like any other record. After a removal
        // the link stays put, since it already leads to the following record.
        Record **link = &Head;
        while (*link) {
            Record *r = *link;
            if (r->ID != id) {
                link = &r->Next;
                continue;
            }
            // Nested loops may stand at the same record, so each registered cursor is compared.
            // With A, B, C in the list and A's hook removing B, the cursor moves from B to C.
            for (int32_t i = 0; i < NumActiveHookCursors; ++i)
                if (*ActiveHookCursors[i] == r)
                    *ActiveHookCursors[i] = r->Next;
            *link = r->Next;
            delete r;
        }
    }

    void Clear() {
        // Each pass removes at least the head, and going through Uninstall keeps the registered
        // cursors valid.
        while (Head)
            Uninstall(Head->ID);
    }

    Record *Head = nullptr;
    int32_t NumActiveHookCursors = 0;
    Record **ActiveHookCursors[MaxNumActiveHookCursors] = {};
};

HookList<KVF_StandardMessageHookFunctor> StandardHooks;
HookList<KVF_RawHookFunctor> RawHooks;

std::vector<KV_Functor<void, KVF_Glyph *>> GlyphDestructionHookCallbackTable;
// Gates the glyph destruction callbacks alone; the two message lists do not look at it.
bool ProcessHooks = false;

void StageCallback(KV_InitializationService::StageType stage) {
    if (stage == KV_InitializationService::Stage_InitializeTranslationUnit) {
        ProcessHooks = true;
    } else if (stage == KV_InitializationService::Stage_DeinitializeTranslationUnit) {
        ProcessHooks = false;
        StandardHooks.Clear();
        RawHooks.Clear();
    }
}

const bool Registered = (KV_InitializationService::Register(&StageCallback), true);
} // namespace

KVF_StandardMessageHookID KVF_InstallStandardMessageHook(KVF_StandardMessageHookFunctor hook,
                                                         KVF_StandardMessageHookID id) {
    return StandardHooks.Install(hook, id);
}

void KVF_UninstallStandardMessageHooks(KVF_StandardMessageHookID id) {
    StandardHooks.Uninstall(id);
}

void KVF_ProcessStandardMessageHooks(KVF_Message &message) {
    if (!StandardHooks.Head)
        return;
    using List = HookList<KVF_StandardMessageHookFunctor>;
    List::Record *cursor = StandardHooks.Head;
    List::CursorGuard guard(StandardHooks, &cursor);
    if (!guard.IsRegistered())
        return;
    while (List::Record *r = cursor) {
        // The cursor moves on before the call, because the hook may delete r; if it deletes the
        // next record, Uninstall corrects the cursor.
        cursor = r->Next;
        // A copy: the hook may remove its own record while it runs.
        const KVF_StandardMessageHookFunctor hook = r->Hook;
        hook(message);
        if (message.IsHandled())
            return;
    }
}

KVF_RawHookID KVF_InstallRawHook(KVF_RawHookFunctor hook, KVF_RawHookID id) {
    return RawHooks.Install(hook, id);
}

void KVF_UninstallRawHooks(KVF_RawHookID id) {
    RawHooks.Uninstall(id);
}

bool KVF_AnyRawHooksInstalled() {
    return RawHooks.Head != nullptr;
}

bool KVF_ProcessRawHooks(tagMSG &msg) {
    if (!RawHooks.Head)
        return false;
    using List = HookList<KVF_RawHookFunctor>;
    List::Record *cursor = RawHooks.Head;
    List::CursorGuard guard(RawHooks, &cursor);
    if (!guard.IsRegistered())
        return false;
    bool consume = false;
    bool result = false;
    while (List::Record *r = cursor) {
        cursor = r->Next;
        const KVF_RawHookFunctor hook = r->Hook;
        hook(msg, consume);
        // The flag is not reset between hooks, so a later hook sees it and may clear it. If the
        // first sets it and the second clears it, the result is still true.
        result = result || consume;
    }
    return result;
}

void KVF_InstallGlyphDestructionHook(KV_Functor<void, KVF_Glyph *> hook) {
    GlyphDestructionHookCallbackTable.push_back(hook);
}

void KVF_ProcessGlyphDestructionHook(KVF_Glyph *glyph) {
    if (!ProcessHooks)
        return;
    // By index and on a copy: a hook may install further hooks.
    for (size_t i = 0; i < GlyphDestructionHookCallbackTable.size(); ++i) {
        const KV_Functor<void, KVF_Glyph *> hook = GlyphDestructionHookCallbackTable[i];
        hook(glyph);
    }
}
