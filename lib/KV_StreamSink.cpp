/*
 * Keeps the count behind shared stream sinks: a handle adds one when it takes a reference and
 * drops one when it is destroyed or reassigned. The drop to zero deletes the reference, which must
 * therefore come from new.
 */
#include "KV_StreamSink.h"

#include "KV_Assert.h"

void KV_StreamSinkReference::Put(const void *, int32_t) {}
void KV_StreamSinkReference::Flush() {}

void KV_StreamSinkReference::DecrementReferenceCount() {
    KV_Assert(ReferenceCount > 0, "lib/KV_StreamSink");
    if (ReferenceCount <= 0)
        return;
    if (--ReferenceCount == 0)
        delete this;
}

KV_StreamSink::KV_StreamSink() : Reference(new KV_StreamSinkReference) {
    Reference->IncrementReferenceCount();
}

KV_StreamSink::KV_StreamSink(KV_StreamSinkReference *reference) : Reference(reference) {
    Reference->IncrementReferenceCount();
}

KV_StreamSink::KV_StreamSink(const KV_StreamSink &other) : Reference(other.Reference) {
    Reference->IncrementReferenceCount();
}

KV_StreamSink &KV_StreamSink::operator=(const KV_StreamSink &other) {
    // Counting the new reference first keeps self-assignment from reaching zero and deleting the
    // object still in use.
    other.Reference->IncrementReferenceCount();
    Reference->DecrementReferenceCount();
    Reference = other.Reference;
    return *this;
}

KV_StreamSink::~KV_StreamSink() {
    Reference->DecrementReferenceCount();
}
