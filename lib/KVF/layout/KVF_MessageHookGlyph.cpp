#include "KVF_MessageHookGlyph.h"

#include "KV_Assert.h"

namespace {
const char *const SourceFile = "lib/KVF/KVF_MessageHookGlyph";
}

KVF_MessageHookGlyph::KVF_MessageHookGlyph(KVF_Glyph *client) : KVF_NullContainerGlyph(client) {}

KVF_MessageHookGlyph::~KVF_MessageHookGlyph() {
    while (Hooks)
        DeleteHook(Hooks);
}

KVF_GlyphMessageHookID KVF_MessageHookGlyph::InstallMessageHook(const KVF_GlyphMessageHookFunctor &callback,
                                                                uint32_t interests,
                                                                KVF_GlyphMessageHookID ownerID) {
    auto *record = new GlyphMessageHookRecord{callback, Hooks, ownerID, interests};
    if (!record->OwnerID)
        record->OwnerID = record;
    Hooks = record;
    UnionInterests = ComputeUnionHookInterests();
    return record->OwnerID;
}

void KVF_MessageHookGlyph::UninstallMessageHooks(KVF_GlyphMessageHookID ownerID) {
    for (GlyphMessageHookRecord *r = Hooks; r;) {
        GlyphMessageHookRecord *next = r->Next;
        if (r->OwnerID == ownerID)
            DeleteHook(r);
        r = next;
    }
    UnionInterests = ComputeUnionHookInterests();
}

uint32_t KVF_MessageHookGlyph::ComputeUnionHookInterests() const {
    uint32_t all = 0;
    for (const GlyphMessageHookRecord *r = Hooks; r; r = r->Next)
        all |= r->Interests;
    return all;
}

void KVF_MessageHookGlyph::DeleteHook(GlyphMessageHookRecord *record) {
    for (int32_t i = 0; i < NumActiveHookCursors; ++i)
        if (*ActiveHookCursors[i] == record)
            *ActiveHookCursors[i] = record->Next;
    for (GlyphMessageHookRecord **link = &Hooks; *link; link = &(*link)->Next)
        if (*link == record) {
            *link = record->Next;
            break;
        }
    if (record->RunningCalls > 0)
        record->Removed = true;
    else
        delete record;
}

void KVF_MessageHookGlyph::CallHook(GlyphMessageHookRecord *record, KVF_Message &message, bool secondTry) {
    struct CallEnd {
        GlyphMessageHookRecord *Record;
        ~CallEnd() {
            if (--Record->RunningCalls == 0 && Record->Removed)
                delete Record;
        }
    } end{record};
    ++record->RunningCalls;
    record->Callback(message, secondTry);
}

void KVF_MessageHookGlyph::ProcessMessageHooks(KVF_Message &message, bool secondTry) {
    if (!Hooks)
        return;
    KV_AssertText(NumActiveHookCursors < MaxNumActiveHookCursors,
                  "NumActiveHookCursors < MaxNumActiveHookCursors", SourceFile);
    // A walk beyond the cursor table would go unseen by DeleteHook: it is not started.
    if (NumActiveHookCursors >= MaxNumActiveHookCursors)
        return;

    GlyphMessageHookRecord *next = Hooks;
    ActiveHookCursors[NumActiveHookCursors++] = &next;
    struct CursorRelease {
        int32_t &Count;
        ~CursorRelease() { --Count; }
    } release{NumActiveHookCursors};

    while (next && !message.IsHandled()) {
        GlyphMessageHookRecord *record = next;
        next = record->Next;
        CallHook(record, message, secondTry);
    }
}
