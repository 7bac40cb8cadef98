#include "KV_SeekableStreamSink.h"

#include "KV_Assert.h"
#include "KV_String.h"

namespace {

const char *const SourceFile = "lib/KV_SeekableStreamSink";

class KV_StringStreamSinkReference : public KV_SeekableStreamSinkReference {
public:
    explicit KV_StringStreamSinkReference(KV_String *target) : Target(target) {}
    void Put(const void *data, int32_t count) override {
        if (count > 0)
            Target->ReplaceWithNoShrinkage(Target->GetLength(), 0, static_cast<const char *>(data), count);
    }
    void Flush() override {}
    int64_t GetPosition() const override { return Target->GetLength(); }
    int64_t GetLength() const override { return Target->GetLength(); }

private:
    KV_String *Target;
};

} // namespace

void KV_SeekableStreamSinkReference::SetPosition(int64_t, int32_t) {
    KV_AssertFailed("false", SourceFile);
}

int64_t KV_SeekableStreamSinkReference::GetPosition() const {
    KV_AssertFailed("false", SourceFile);
    return 0;
}

int64_t KV_SeekableStreamSinkReference::GetLength() const {
    KV_AssertFailed("false", SourceFile);
    return 0;
}

KV_SeekableStreamSink::KV_SeekableStreamSink() : KV_StreamSink(new KV_SeekableStreamSinkReference) {}

KV_SeekableStreamSink::KV_SeekableStreamSink(KV_SeekableStreamSinkReference *reference)
    : KV_StreamSink(reference) {}

bool KV_IsaSeekableStreamSink(const KV_StreamSink &aStreamSink) {
    return dynamic_cast<KV_SeekableStreamSinkReference *>(aStreamSink.GetReference()) != nullptr;
}

KV_SeekableStreamSink KV_StreamUpcast(const KV_StreamSink &aStreamSink) {
    KV_AssertText(KV_IsaSeekableStreamSink(aStreamSink), "KV_IsaSeekableStreamSink (aStreamSink)",
                  SourceFile);
    auto *seekable = dynamic_cast<KV_SeekableStreamSinkReference *>(aStreamSink.GetReference());
    if (seekable == nullptr)
        return KV_SeekableStreamSink();
    return KV_SeekableStreamSink(seekable);
}

KV_SeekableStreamSink KV_CreateStringStreamSink(KV_String &target) {
    return KV_SeekableStreamSink(new KV_StringStreamSinkReference(&target));
}
