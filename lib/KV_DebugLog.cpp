#include "KV_DebugLog.h"

namespace {

KV_DebugStreamSinkReference *DebugStreamSinkReferenceInstance = nullptr;
bool DebugStreamSinkReferenceValid = false;

KV_DebugStreamSinkReference *CreateDebugStreamSinkReference() {
    DebugStreamSinkReferenceInstance = new KV_DebugStreamSinkReference;
    DebugStreamSinkReferenceValid = true;
    return DebugStreamSinkReferenceInstance;
}

} // namespace

void (*KV_DebugStreamContentsUpdateNotificationFun)() = nullptr;

void KV_DebugStreamSinkReference::Put(const void *data, int32_t count) {
    FileSink.Put(data, count);
    if (count > 0)
        Contents.ReplaceWithNoShrinkage(Contents.GetLength(), 0, static_cast<const char *>(data), count);
    if (KV_DebugStreamContentsUpdateNotificationFun)
        KV_DebugStreamContentsUpdateNotificationFun();
}

void KV_DebugStreamSinkReference::Flush() {
    FileSink.Flush();
}

KV_DebugStreamSinkReference::~KV_DebugStreamSinkReference() {
    DebugStreamSinkReferenceValid = false;
    DebugStreamSinkReferenceInstance = nullptr;
}

// Built before the ordinary static initializers of other units, which may already write to it.
__attribute__((init_priority(150))) KV_StreamSink DebugStreamSink(CreateDebugStreamSinkReference());
__attribute__((init_priority(150))) KV_TextStreamFormatter KV_Log(DebugStreamSink);

KV_String KV_GetDebugStreamContents() {
    if (!DebugStreamSinkReferenceValid || DebugStreamSinkReferenceInstance == nullptr)
        return KV_String();
    return DebugStreamSinkReferenceInstance->Contents;
}
