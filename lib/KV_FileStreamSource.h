#pragma once
// File sources. Files of up to 2,100,000,000 bytes are read through one read-only mapping of the
// whole file, so every Get is a memory copy and the whole file is exposed to parsers that scan it
// in place; larger files, and callers that forbid mapping, read with one system read per Get.
// Options: 1 random-access hint instead of sequential scan, 2 no memory mapping. The file stays
// open, shared for reading only, while the source lives.

#include "KV_SeekableStreamSource.h"
#include "KV_String.h"

#include <w32_kernel_types.h>

class KV_FileStreamSourceReference : public KV_SeekableStreamSourceReference {
public:
    // Takes over an open handle.
    KV_FileStreamSourceReference(HANDLE fileHandle, const KV_String &pathName);
    ~KV_FileStreamSourceReference() override;

    void Get(void *buffer, int32_t count) override;
    void SetPosition(int64_t offset, int32_t referencePoint) override;
    int64_t GetPosition() const override;
    int64_t GetLength() const override;

private:
    HANDLE FileHandle;
    KV_String PathName;
};

class KV_MemoryMappedFileStreamSourceReference : public KV_SeekableStreamSourceReference {
public:
    // Takes over an open handle and maps the whole file (nothing for an empty file).
    KV_MemoryMappedFileStreamSourceReference(HANDLE fileHandle, const KV_String &pathName);
    ~KV_MemoryMappedFileStreamSourceReference() override;

    void Get(void *buffer, int32_t count) override;
    void SetPosition(int64_t offset, int32_t referencePoint) override;
    int64_t GetPosition() const override { return Position; }
    int64_t GetLength() const override { return FileLength; }
    const void *GetRawSourceData() const override { return View; }

private:
    // Lets the system take back the pages of the view that a read has passed, a few megabytes at a
    // time: a large file read from start to end (a grid's values, say) then never sits in the
    // process's memory whole beside what was made of it. A page read again comes back from the file.
    void ReleasePassedPages();

    HANDLE FileHandle;
    HANDLE MappingHandle = nullptr;
    const char *View = nullptr;
    int64_t FileLength = 0;
    int64_t Position = 0;
    // The view's pages before this offset have been handed back.
    int64_t ReleasedUpTo = 0;
    KV_String PathName;
};

// Files larger than this are read plainly.
constexpr int64_t KV_MaximumMemoryMappedFileSize = 2100000000;

KV_SeekableStreamSource KV_CreateFileStreamSource(const KV_String &fileName, uint32_t options);
