#pragma once
// Stream sources are the framework's one abstraction for reading bytes. A KV_StreamSource is a small
// handle over a reference-counted, polymorphic reference; copies share the reference and its
// position. The base reference itself is the null source, which has no data.

#include <cstdint>

class KV_StreamSourceReference {
public:
    KV_StreamSourceReference() = default;
    KV_StreamSourceReference(const KV_StreamSourceReference &) = delete;
    KV_StreamSourceReference &operator=(const KV_StreamSourceReference &) = delete;

    virtual void Get(void *buffer, int32_t count);
    virtual bool IsDataAvailable() const;
    // Reads and discards `count` bytes.
    virtual void Advance(int64_t count);
    virtual ~KV_StreamSourceReference();

    int32_t ReferenceCount = 0;
};

class KV_StreamSource {
public:
    // Shares the global null source.
    KV_StreamSource();
    explicit KV_StreamSource(KV_StreamSourceReference *reference);
    KV_StreamSource(const KV_StreamSource &other);
    KV_StreamSource &operator=(const KV_StreamSource &other);
    ~KV_StreamSource();

    void Get(void *buffer, int32_t count) { Reference->Get(buffer, count); }
    bool IsDataAvailable() const { return Reference->IsDataAvailable(); }
    void Advance(int64_t count) { Reference->Advance(count); }
    KV_StreamSourceReference *GetReference() const { return Reference; }

protected:
    KV_StreamSourceReference *Reference;

private:
    void Release();
};

extern KV_StreamSource KV_NullStreamSource;
