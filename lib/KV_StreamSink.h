#pragma once
// Stream sinks are the framework's one abstraction for writing bytes. A KV_StreamSink is a small
// handle over a reference-counted, polymorphic reference; copies share the reference. The base
// reference itself is the null sink, which discards everything put into it.

#include <cstdint>

class KV_StreamSinkReference {
public:
    KV_StreamSinkReference() = default;
    KV_StreamSinkReference(const KV_StreamSinkReference &) = delete;
    KV_StreamSinkReference &operator=(const KV_StreamSinkReference &) = delete;

    virtual void Put(const void *data, int32_t count);
    virtual void Flush();
    virtual ~KV_StreamSinkReference() = default;

    void IncrementReferenceCount() { ++ReferenceCount; }
    // Deletes the reference when the last handle lets go of it.
    void DecrementReferenceCount();

    int32_t ReferenceCount = 0;
};

class KV_StreamSink {
public:
    // A fresh null sink owned by this handle alone.
    KV_StreamSink();
    explicit KV_StreamSink(KV_StreamSinkReference *reference);
    KV_StreamSink(const KV_StreamSink &other);
    KV_StreamSink &operator=(const KV_StreamSink &other);
    ~KV_StreamSink();

    void Put(const void *data, int32_t count) { Reference->Put(data, count); }
    void Flush() { Reference->Flush(); }
    KV_StreamSinkReference *GetReference() const { return Reference; }

protected:
    KV_StreamSinkReference *Reference;
};
