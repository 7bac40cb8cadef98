#pragma once
// Sources that know a position and a length (files, mapped files, strings, resources, raw memory),
// their handle, and the string and raw-memory sources. GetRawSourceData exposes the whole data
// when it lies in memory, for parsers that scan it in place.

#include "KV_StreamSource.h"

class KV_String;

class KV_SeekableStreamSourceReference : public KV_StreamSourceReference {
public:
    bool IsDataAvailable() const override { return GetPosition() < GetLength(); }
    void Advance(int64_t count) override { SetPosition(count, 1); }
    // The reference point is a KV_SeekableStreamSource::PositionReferencePointType.
    virtual void SetPosition(int64_t offset, int32_t referencePoint);
    virtual int64_t GetPosition() const { return 0; }
    virtual int64_t GetLength() const { return 0; }
    virtual const void *GetRawSourceData() const { return nullptr; }
};

class KV_SeekableStreamSource : public KV_StreamSource {
public:
    enum PositionReferencePointType : int32_t {
        PositionReferencePoint_Start = 0,
        PositionReferencePoint_Current = 1,
        PositionReferencePoint_End = 2,
    };

    // A fresh empty seekable source of its own.
    KV_SeekableStreamSource();
    explicit KV_SeekableStreamSource(KV_SeekableStreamSourceReference *reference);

    void SetPosition(int64_t offset, PositionReferencePointType point) {
        Seekable()->SetPosition(offset, point);
    }
    int64_t GetPosition() const { return Seekable()->GetPosition(); }
    int64_t GetLength() const { return Seekable()->GetLength(); }
    const void *GetRawSourceData() const { return Seekable()->GetRawSourceData(); }

private:
    KV_SeekableStreamSourceReference *Seekable() const {
        return static_cast<KV_SeekableStreamSourceReference *>(Reference);
    }
};

// The base of the references over a block of memory (strings, raw memory): a 32-bit position over
// the data, with the owner's assertion texts for reads past the end and positions outside.
class KV_MemoryBlockStreamSourceReference : public KV_SeekableStreamSourceReference {
public:
    struct AssertionTexts {
        const char *SourceFile;
        const char *ReadWithinData;
        const char *PositionWithinData;
    };
    explicit KV_MemoryBlockStreamSourceReference(const AssertionTexts &texts) : Texts(texts) {}

    void Get(void *buffer, int32_t count) override;
    void SetPosition(int64_t offset, int32_t referencePoint) override;
    int64_t GetPosition() const override { return Position; }
    int64_t GetLength() const override { return DataLength(); }
    const void *GetRawSourceData() const override { return Data(); }

protected:
    virtual const char *Data() const = 0;
    virtual int32_t DataLength() const = 0;

private:
    AssertionTexts Texts;
    int32_t Position = 0;
};

// The position that an offset from a reference point (0 start, 1 current, 2 end) names; false for
// any other reference point.
bool KV_ComputeStreamPosition(int64_t offset, int32_t referencePoint, int64_t current, int64_t length,
                              int64_t &position);

bool KV_IsaSeekableStreamSource(const KV_StreamSource &aStreamSource);
KV_SeekableStreamSource KV_StreamUpcast(const KV_StreamSource &aStreamSource);
