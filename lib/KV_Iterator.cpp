#include "KV_Iterator.h"

#include "KV_StackTrace.h"
#include "KV_StringStream.h"

void KV_IteratorDetail::RaiseNullIteratorUse() {
    KV_AssertFailed("false", "lib/KV_Iterator");
}

int32_t KV_CountElements(KV_AdvanceOnlyIterator iterator) {
    int32_t count = 0;
    while (iterator.IsValid()) {
        ++count;
        iterator.Increment();
    }
    return count;
}

KV_StringLineIteratorReference::KV_StringLineIteratorReference(const KV_String &text, char separator)
    : Text(text + KV_String(&separator, 1)), Separator(separator), Position(-1) {
    Reset();
}

void KV_StringLineIteratorReference::Reset() {
    Position = -1;
    Increment();
}

bool KV_StringLineIteratorReference::Increment() {
    const int32_t start = Position + 1;
    if (start >= Text.GetLength()) {
        Position = Text.GetLength();
        Line = KV_String();
        return false;
    }
    Position = Text.Index(&Separator, 1, start);
    int32_t length = Position - start;
    if (Separator == '\n' && length > 0 && Text[Position - 1] == '\r')
        --length;
    Line = KV_String(Text.GetCharPtr() + start, length);
    return true;
}

KV_ReadOnlyIterator<KV_String> KV_GetStringLineIterator(const KV_String &text, char separator,
                                                        uint32_t flags) {
    KV_TRACE("KV_ReadOnlyIterator<KV_String> KV_GetStringLineIterator(const KV_String &, char, uint32)");
    if ((flags & 1) && text.IsEmpty())
        return KV_ReadOnlyIterator<KV_String>(KV_CreateNullReadOnlyIteratorReference<KV_String>());
    return KV_ReadOnlyIterator<KV_String>(new KV_StringLineIteratorReference(text, separator));
}

KV_ReadOnlyIterator<KV_String> KV_GetFileLineIterator(const KV_String &aFileName) {
    KV_TRACE_FUNCTION();
    KV_TRACE_VARIABLE(aFileName);
    return KV_GetStringLineIterator(KV_LoadFileIntoString(aFileName), '\n', 0);
}
