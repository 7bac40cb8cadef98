/*
 * Gives reading handles a shared, counted reference and supplies the null source they fall back
 * on. Handle constructors add one to the count, and Release takes one off and deletes at zero, so
 * a reference must come from new. A derived source that overrides only Get can still be skipped
 * through, since Advance reads by way of Get.
 */
#include "KV_StreamSource.h"

#include "KV_Assert.h"

#include <memory>

namespace {
const char *const SourceFile = "lib/KV_StreamSource";
}

void KV_StreamSourceReference::Get(void *, int32_t) {
    KV_AssertText(IsDataAvailable(), "IsDataAvailable ()", SourceFile);
}

bool KV_StreamSourceReference::IsDataAvailable() const {
    return false;
}

void KV_StreamSourceReference::Advance(int64_t count) {
    if (count <= 0)
        return;
    if (count <= 1024) {
        char buffer[1024];
        Get(buffer, static_cast<int32_t>(count));
        return;
    }
    while (count > 0) {
        // Get takes a 32-bit count, so long skips are split: 3000000000 bytes take one pass of
        // 2147483647 and one of 852516353.
        const int32_t chunk = count > INT32_MAX ? INT32_MAX : static_cast<int32_t>(count);
        std::unique_ptr<char[]> buffer(new char[chunk]);
        Get(buffer.get(), chunk);
        count -= chunk;
    }
}

KV_StreamSourceReference::~KV_StreamSourceReference() {
    KV_Assert(ReferenceCount == 0, SourceFile);
}

// Made before the ordinary static initializers of other units, which may already read from it.
__attribute__((init_priority(150))) KV_StreamSource KV_NullStreamSource(new KV_StreamSourceReference);

KV_StreamSource::KV_StreamSource() : Reference(KV_NullStreamSource.Reference) {
    ++Reference->ReferenceCount;
}

KV_StreamSource::KV_StreamSource(KV_StreamSourceReference *reference) : Reference(reference) {
    ++Reference->ReferenceCount;
}

KV_StreamSource::KV_StreamSource(const KV_StreamSource &other) : Reference(other.Reference) {
    ++Reference->ReferenceCount;
}

KV_StreamSource &KV_StreamSource::operator=(const KV_StreamSource &other) {
    // Adding before releasing keeps the reference alive when a handle is assigned to itself.
    ++other.Reference->ReferenceCount;
    Release();
    Reference = other.Reference;
    return *this;
}

KV_StreamSource::~KV_StreamSource() {
    Release();
}

void KV_StreamSource::Release() {
    KV_Assert(Reference->ReferenceCount > 0, SourceFile);
    if (Reference->ReferenceCount <= 0)
        return;
    if (--Reference->ReferenceCount == 0)
        delete Reference;
}
