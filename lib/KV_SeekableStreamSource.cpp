#include "KV_SeekableStreamSource.h"

#include "KV_Assert.h"

#include <cstring>

namespace {
const char *const SourceFile = "lib/KV_SeekableStreamSource";
}

void KV_SeekableStreamSourceReference::SetPosition(int64_t, int32_t) {
    KV_AssertFailed("false", SourceFile);
}

KV_SeekableStreamSource::KV_SeekableStreamSource() : KV_StreamSource(new KV_SeekableStreamSourceReference) {}

KV_SeekableStreamSource::KV_SeekableStreamSource(KV_SeekableStreamSourceReference *reference)
    : KV_StreamSource(reference) {}

bool KV_IsaSeekableStreamSource(const KV_StreamSource &aStreamSource) {
    return dynamic_cast<KV_SeekableStreamSourceReference *>(aStreamSource.GetReference()) != nullptr;
}

KV_SeekableStreamSource KV_StreamUpcast(const KV_StreamSource &aStreamSource) {
    KV_AssertText(KV_IsaSeekableStreamSource(aStreamSource), "KV_IsaSeekableStreamSource (aStreamSource)",
                  SourceFile);
    auto *seekable = dynamic_cast<KV_SeekableStreamSourceReference *>(aStreamSource.GetReference());
    if (seekable == nullptr)
        return KV_SeekableStreamSource();
    return KV_SeekableStreamSource(seekable);
}

void KV_MemoryBlockStreamSourceReference::Get(void *buffer, int32_t count) {
    if (count <= 0)
        return;
    if (static_cast<int64_t>(Position) + count > DataLength()) {
        KV_AssertFailed(Texts.ReadWithinData, Texts.SourceFile);
        // Nothing outside the data is read: the caller's buffer gets zeros and the position stays.
        std::memset(buffer, 0, count);
        return;
    }
    std::memcpy(buffer, Data() + Position, count);
    Position += count;
}

bool KV_ComputeStreamPosition(int64_t offset, int32_t referencePoint, int64_t current, int64_t length,
                              int64_t &position) {
    switch (referencePoint) {
    case 0:
        position = offset;
        return true;
    case 1:
        position = current + offset;
        return true;
    case 2:
        position = length + offset;
        return true;
    default:
        return false;
    }
}

void KV_MemoryBlockStreamSourceReference::SetPosition(int64_t offset, int32_t referencePoint) {
    int64_t newPosition = 0;
    if (!KV_ComputeStreamPosition(offset, referencePoint, Position, DataLength(), newPosition)) {
        KV_AssertFailed("false", Texts.SourceFile);
        return;
    }
    if (newPosition < 0 || newPosition > DataLength()) {
        KV_AssertFailed(Texts.PositionWithinData, Texts.SourceFile);
        return;
    }
    Position = static_cast<int32_t>(newPosition);
}
