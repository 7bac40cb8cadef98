#pragma once
// Sinks that know a write position and a length (files and strings), their handle, and the string
// sink, which appends everything put into it to a caller's string object.

#include "KV_StreamSink.h"

class KV_String;

class KV_SeekableStreamSinkReference : public KV_StreamSinkReference {
public:
    // Whether the position lies before the end: writers assert that they append at the end.
    virtual bool IsDataAvailable() const { return GetPosition() < GetLength(); }
    // The reference point is a KV_SeekableStreamSink::PositionReferencePointType.
    virtual void SetPosition(int64_t offset, int32_t referencePoint);
    virtual int64_t GetPosition() const;
    virtual int64_t GetLength() const;
};

class KV_SeekableStreamSink : public KV_StreamSink {
public:
    // The numbers equal the Win32 move methods, to which the file sink passes them.
    enum PositionReferencePointType : int32_t {
        PositionReferencePoint_Start = 0,
        PositionReferencePoint_Current = 1,
        PositionReferencePoint_End = 2,
    };

    // A fresh null seekable sink of its own.
    KV_SeekableStreamSink();
    explicit KV_SeekableStreamSink(KV_SeekableStreamSinkReference *reference);

    bool IsDataAvailable() const { return Seekable()->IsDataAvailable(); }
    void SetPosition(int64_t offset, PositionReferencePointType point) {
        Seekable()->SetPosition(offset, point);
    }
    int64_t GetPosition() const { return Seekable()->GetPosition(); }
    int64_t GetLength() const { return Seekable()->GetLength(); }

private:
    KV_SeekableStreamSinkReference *Seekable() const {
        return static_cast<KV_SeekableStreamSinkReference *>(Reference);
    }
};

bool KV_IsaSeekableStreamSink(const KV_StreamSink &aStreamSink);
KV_SeekableStreamSink KV_StreamUpcast(const KV_StreamSink &aStreamSink);

// A sink that appends to `target`, which must outlive every handle to the sink.
KV_SeekableStreamSink KV_CreateStringStreamSink(KV_String &target);
