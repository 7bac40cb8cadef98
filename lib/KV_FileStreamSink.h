#pragma once
// The file sink: bytes written through one Win32 file handle, opened without sharing for the
// sink's whole life. Options: 1 write-through, 2 temporary file, 4 append (keep the file and start
// writing at its end); without 4 the file is created or emptied.

#include "KV_SeekableStreamSink.h"
#include "KV_String.h"

#include <w32_kernel_types.h>

class KV_FileStreamSinkReference : public KV_SeekableStreamSinkReference {
public:
    KV_FileStreamSinkReference(const KV_String &fileName, uint32_t options);
    ~KV_FileStreamSinkReference() override;

    void Put(const void *data, int32_t count) override;
    void Flush() override;
    void SetPosition(int64_t offset, int32_t referencePoint) override;
    int64_t GetPosition() const override;
    int64_t GetLength() const override;
    void Close();

private:
    HANDLE FileHandle;
    KV_String PathName;

    void Open(const KV_String &fileName, uint32_t options);
    [[noreturn]] void ThrowWriteError() const;
};

KV_SeekableStreamSink KV_CreateFileStreamSink(const KV_String &fileName, uint32_t options);

// The absolute path name of a file name, without quotes, as the file streams open it and name it in
// their messages.
KV_String KV_FileStreamPathName(const KV_String &fileName);

// The position and length of an open file handle, as the file sink and the plain file source keep
// them; a reference point of 3 or more fails the assertion "false" of sourceFile.
void KV_FileHandle_SetPosition(HANDLE fileHandle, int64_t offset, int32_t referencePoint,
                               const char *sourceFile);
int64_t KV_FileHandle_GetPosition(HANDLE fileHandle);
int64_t KV_FileHandle_GetLength(HANDLE fileHandle);
