#pragma once
// The file sink: bytes written through one Win32 file handle, opened without sharing for the
// sink's whole life. Options: 1 write-through, 2 temporary file, 4 append (keep the file and start
// writing at its end); without 4 the file is created or emptied.

#include "KV_SeekableStreamSink.h"
#include "KV_String.h"

#include <w32_kernel_types.h>

// The option bits of KV_CreateFileStreamSink and KV_SaveStringAsFile.
enum KV_FileStreamSinkOption : uint32_t {
    KV_FileStreamSinkOption_WriteThrough = 1,
    KV_FileStreamSinkOption_Temporary = 2,
    KV_FileStreamSinkOption_Append = 4,
};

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
    // The file its write errors name: the file the writer asked for, where the bytes go to a
    // temporary file beside it first.
    void SetNameInMessages(const KV_String &fileName) { NameInMessages = fileName; }

private:
    HANDLE FileHandle;
    KV_String PathName;
    KV_String NameInMessages;

    void Open(const KV_String &fileName, uint32_t options);
    [[noreturn]] void ThrowWriteError(DWORD systemError) const;
};

// A failed write to the file: its name and the system's reason ("There is not enough space on the
// disk."), when the system gave one.
KV_String KV_DescribeWriteError(const KV_String &fileName, DWORD systemError);
// The system's reason for an error code, after two blanks to follow a sentence; empty for none.
KV_String KV_SystemErrorReason(DWORD systemError);
// Why a file could not be opened or put in place for output, after two blanks: the name is a
// folder's, or its folder does not exist, before the system's reason for the code (which for a
// folder would be "Access is denied.").
KV_String KV_OutputFailureReason(const KV_String &fileName, DWORD systemError);

KV_SeekableStreamSink KV_CreateFileStreamSink(const KV_String &fileName, uint32_t options);

// Saves the text as the whole file through a new file beside it, renamed over the old one once
// complete (KV_FileReplacement.h), so that no reader ever sees half a file; the two-argument form
// passes options 0. Options 0 flush the new file to the disk before the rename and its folder after
// it, as a user's file must be; KV_FileStreamSinkOption_Temporary marks a file that does not outlive
// the work that wrote it (a lock's companion, a program's scratch input), which is flushed not at
// all.
void KV_SaveStringAsFile(const KV_String &text, const KV_String &fileName, uint32_t options);

// The absolute path name of a file name, without quotes, as the file streams open it and name it in
// their messages.
KV_String KV_FileStreamPathName(const KV_String &fileName);

// The position and length of an open file handle, as the file sink and the plain file source keep
// them; a reference point of 3 or more fails the assertion "false" of sourceFile.
void KV_FileHandle_SetPosition(HANDLE fileHandle, int64_t offset, int32_t referencePoint,
                               const char *sourceFile);
int64_t KV_FileHandle_GetPosition(HANDLE fileHandle);
int64_t KV_FileHandle_GetLength(HANDLE fileHandle);
