#include "KV_StringStream.h"

#include "KVLOW_WINBASE.h"
#include "KV_Exception.h"
#include "KV_FileStreamSink.h"
#include "KV_FileStreamSource.h"
#include "KV_Format.h"
#include "KV_SeekableStreamSource.h"
#include "KV_StackTrace.h"

#include <w32_kernel.h>

namespace {
// Numbers the temporary files of saves within this process.
uint32_t NextTemporaryNumber = 0;
} // namespace

KV_StringStream::KV_StringStream(int32_t initialCapacity)
    : KV_String(initialCapacity), KV_TextStreamFormatter(KV_CreateStringStreamSink(*this)) {}

KV_StringStream::KV_StringStream(const KV_StringStream &other)
    : KV_String(static_cast<const KV_String &>(other)),
      KV_TextStreamFormatter(KV_CreateStringStreamSink(*this)) {}

KV_StringStream &KV_StringStream::operator=(const KV_StringStream &other) {
    KV_String::operator=(static_cast<const KV_String &>(other));
    return *this;
}

KV_StringStream &KV_StringStream::operator=(const char *text) {
    KV_String::operator=(text);
    return *this;
}

KV_StringStream &KV_StringStream::operator=(const KV_String &text) {
    KV_String::operator=(text);
    return *this;
}

KV_TextOutputFileStream::KV_TextOutputFileStream(const KV_String &fileName, uint32_t options)
    : KV_TextStreamFormatter(KV_CreateFileStreamSink(fileName, options)) {}

void KV_SaveStringAsFile(const KV_String &text, const KV_String &fileName) {
    KV_SaveStringAsFile(text, fileName, 0);
}

void KV_SaveStringAsFile(const KV_String &text, const KV_String &fileName, uint32_t options) {
    KV_TRACE_FUNCTION();
    // The text goes to a new file beside the old one, which is renamed over the old file only once
    // it is complete (and, unless it is a temporary file, flushed): a failed save leaves the old
    // file as it was.
    const bool temporaryFile = (options & KV_FileStreamSinkOption_Temporary) != 0;
    const KV_String target = KV_FileStreamPathName(fileName);
    KV_String temporary;
    HANDLE h = INVALID_HANDLE_VALUE;
    for (int32_t attempt = 0; attempt < 100 && h == INVALID_HANDLE_VALUE; ++attempt) {
        temporary = KV_Format("{$1}~{$2}-{$3}.tmp", target, static_cast<uint32_t>(GetCurrentProcessId()),
                              NextTemporaryNumber++);
        h = KVLOW_WINBASE::CreateFile_DoNotThrowException(temporary.GetCharPtr(), GENERIC_WRITE, 0, nullptr,
                                                          CREATE_NEW, FILE_FLAG_SEQUENTIAL_SCAN, nullptr);
        if (h == INVALID_HANDLE_VALUE && GetLastError() != ERROR_FILE_EXISTS &&
            GetLastError() != ERROR_ALREADY_EXISTS)
            break;
    }
    if (h == INVALID_HANDLE_VALUE)
        throw KV_Exception("Error occurred while opening file",
                           KV_Format("The file \"{$1}\" could not be opened for output.", target));
    bool saved = false;
    try {
        DWORD written = 0;
        saved = (text.IsEmpty() ||
                 KVLOW_WINBASE::WriteFile(h, text.GetCharPtr(), static_cast<DWORD>(text.GetLength()),
                                          &written, nullptr)) &&
                (temporaryFile || KVLOW_WINBASE::FlushFileBuffers(h));
    } catch (...) {
        saved = false;
    }
    ::CloseHandle(h);
    if (saved) {
        try {
            saved = KVLOW_WINBASE::MoveFileExA(temporary.GetCharPtr(), target.GetCharPtr(),
                                               MOVEFILE_REPLACE_EXISTING);
        } catch (...) {
            saved = false;
        }
    }
    if (!saved) {
        ::DeleteFileA(temporary.GetCharPtr());
        throw KV_Exception("Error occurred while writing to file",
                           KV_Format("An error occured while writing to the file \"{$1}\".", target));
    }
}

void KV_AppendStringToFile(const KV_String &text, const KV_String &fileName) {
    KV_SeekableStreamSink sink = KV_CreateFileStreamSink(fileName, 4);
    sink.Put(text.GetCharPtr(), text.GetLength());
}

KV_String KV_LoadStreamIntoString(KV_SeekableStreamSource source) {
    const int64_t length = source.GetLength() - source.GetPosition();
    // A string counts its characters in 32 bits; a larger stream cannot be held in one.
    if (length > INT32_MAX - 16)
        throw KV_Exception(
            "Stream too large",
            KV_Format("The data of {$1} bytes is too large to be loaded into memory as text.", length));
    KV_String result(static_cast<int32_t>(length > 0 ? length + 16 : 16));
    constexpr int32_t ChunkSize = 32768;
    char buffer[ChunkSize];
    int64_t read = 0;
    while (read < length) {
        const int32_t chunk = length - read < ChunkSize ? static_cast<int32_t>(length - read) : ChunkSize;
        source.Get(buffer, chunk);
        result.Append(buffer, chunk);
        read += chunk;
    }
    return result;
}

KV_String KV_LoadFileIntoString(const KV_String &fileName) {
    return KV_LoadStreamIntoString(KV_CreateFileStreamSource(fileName, 0));
}
