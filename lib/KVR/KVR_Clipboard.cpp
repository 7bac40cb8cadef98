/*
 * Copies bytes between the program and the system clipboard. Writers end in PutBlocks, which fills
 * memory blocks first and then opens, empties and loads the clipboard in one go. Readers open it,
 * lock the block and copy the bytes into a string before the guards unlock and close. The
 * overloads taking a format name turn it into a number and pass on to the numbered ones.
 */
#include "KVR_Clipboard.h"

#include "KVLOW_WINBASE.h"
#include "KVLOW_WINUSER.h"
#include "KV_Exception.h"
#include "KV_StringSubroutines.h"

#include <w32_kernel.h>
#include <w32_memory.h>

#include <cstring>
#include <initializer_list>
#include <limits>
#include <vector>

namespace {

// The clipboard opened with no owner window, closed again on every path out of the scope.
class OpenedClipboard {
public:
    // If a constructor throws, its destructor does not run, so an exception from this call causes
    // no closing of a clipboard that was not opened.
    OpenedClipboard() { KVLOW_WINUSER::OpenClipboard(nullptr); }
    ~OpenedClipboard() { ::CloseClipboard(); }
    OpenedClipboard(const OpenedClipboard &) = delete;
    OpenedClipboard &operator=(const OpenedClipboard &) = delete;
};

// A memory block locked for the life of the scope.
class LockedBlock {
public:
    // Declare it after the OpenedClipboard of the same scope: destruction runs backwards, so the
    // block is unlocked before the clipboard closes.
    explicit LockedBlock(HGLOBAL block) : Block(block), Data(KVLOW_WINBASE::GlobalLock(block)) {}
    ~LockedBlock() { ::GlobalUnlock(Block); }
    LockedBlock(const LockedBlock &) = delete;
    LockedBlock &operator=(const LockedBlock &) = delete;
    HGLOBAL Block;
    void *Data;
};

} // namespace

namespace {

// A movable block holding a copy of the bytes; the caller hands it to the clipboard or frees it.
HGLOBAL NewBlock(const void *data, int64_t byteCount) {
    // SIZE_T has 32 bits in a 32-bit build, where the cast below would otherwise cut off a larger
    // count.
    if (byteCount < 0 || uint64_t(byteCount) > uint64_t(std::numeric_limits<SIZE_T>::max()))
        throw KV_Exception("KVR_Clipboard::SetContents",
                           "A clipboard block cannot hold a negative or huge byte count.");
    // The clipboard requires movable memory.
    HGLOBAL block = KVLOW_WINBASE::GlobalAlloc(GMEM_MOVEABLE, SIZE_T(byteCount));
    LockedBlock locked(block);
    // With no bytes to copy, data may be null, which memcpy does not allow even for a zero size.
    if (byteCount > 0)
        std::memcpy(locked.Data, data, size_t(byteCount));
    return block;
}

struct FormatBlock {
    uint32_t Format;
    const void *Data;
    int64_t ByteCount;
};

// Replaces the clipboard's contents with the blocks, each under its format.
void PutBlocks(std::initializer_list<FormatBlock> blocks) {
    // Holds the blocks this function still owns. They are all built before the clipboard is
    // opened, so a failed allocation leaves the old contents in place.
    std::vector<HGLOBAL> made;
    try {
        for (const FormatBlock &b : blocks)
            made.push_back(NewBlock(b.Data, b.ByteCount));
        OpenedClipboard clipboard;
        KVLOW_WINUSER::EmptyClipboard();
        size_t i = 0;
        for (const FormatBlock &b : blocks) {
            // The entry is cleared only after the call returns, so if the call throws, the block
            // is still freed below.
            KVLOW_WINUSER::SetClipboardData(b.Format, made[i]);
            made[i++] = nullptr; // the clipboard owns it now
        }
    } catch (...) {
        // Entries already handed over are null and skipped; freeing them would pull memory from
        // under the clipboard. The guard has closed the clipboard by the time this handler runs.
        for (HGLOBAL block : made)
            if (block)
                ::GlobalFree(block);
        throw;
    }
}

} // namespace

void KVR_Clipboard::SetContents(uint32_t format, const void *data, int64_t byteCount) {
    PutBlocks({{format, data, byteCount}});
}

void KVR_Clipboard::SetContentsWithText(const KV_String &UniqueClipboardFormatName, const KV_String &data,
                                        const KV_String &text) {
    // Text carries its closing NUL, so "abc" takes 4 bytes, while the data block has exactly its
    // length. The sum is made in 64 bits because the largest 32-bit length plus one would
    // overflow.
    PutBlocks({{GetFormatCode(UniqueClipboardFormatName), data.GetCharPtr(), data.GetLength()},
               {Format_Text, text.GetCharPtr(), int64_t(text.GetLength()) + 1}});
}

// Windows answers this without an open clipboard. Another program may change the contents before a
// later read, so a true result is no promise.
bool KVR_Clipboard::ContentsAvailable(uint32_t format) {
    return KVLOW_WINUSER::IsClipboardFormatAvailable(format) != 0;
}

KV_String KVR_Clipboard::GetContents(uint32_t format) {
    KV_String result;
    OpenedClipboard clipboard;
    HANDLE block = KVLOW_WINUSER::GetClipboardData(format);
    LockedBlock locked(block);
    const SIZE_T size = KVLOW_WINBASE::GlobalSize(block);
    // The string takes its length as int32_t, so a larger size must be refused before the cast.
    if (size > SIZE_T(std::numeric_limits<int32_t>::max()))
        throw KV_Exception("KVR_Clipboard::GetContents", "The clipboard block is too large to read.");
    result = KV_String(static_cast<const char *>(locked.Data), int32_t(size));
    return result;
}

// Windows returns the existing number when the name is already registered, so programs that use
// the same name agree on the format and repeated calls are harmless.
uint32_t KVR_Clipboard::GetFormatCode(const KV_String &UniqueClipboardFormatName) {
    return KVLOW_WINUSER::RegisterClipboardFormatA(UniqueClipboardFormatName.GetCharPtr());
}

void KVR_Clipboard::SetContents(const KV_String &UniqueClipboardFormatName, const void *data,
                                int64_t byteCount) {
    SetContents(GetFormatCode(UniqueClipboardFormatName), data, byteCount);
}

void KVR_Clipboard::SetContents(const KV_String &UniqueClipboardFormatName, const KV_String &data) {
    SetContents(GetFormatCode(UniqueClipboardFormatName), data.GetCharPtr(), data.GetLength());
}

bool KVR_Clipboard::ContentsAvailable(const KV_String &UniqueClipboardFormatName) {
    return ContentsAvailable(GetFormatCode(UniqueClipboardFormatName));
}

KV_String KVR_Clipboard::GetContents(const KV_String &UniqueClipboardFormatName) {
    return GetContents(GetFormatCode(UniqueClipboardFormatName));
}

void KVR_Clipboard::SetContents(const KV_String &text) {
    SetContents(Format_Text, text.GetCharPtr(), int64_t(text.GetLength()) + 1);
}

bool KVR_Clipboard::ContentsAvailableAsText() {
    return ContentsAvailable(Format_Text);
}

KV_String KVR_Clipboard::GetContentsAsText() {
    KV_String text;
    {
        // The inner scope closes the clipboard before the carriage returns are removed, so other
        // programs do not wait for that work.
        OpenedClipboard clipboard;
        HANDLE block = KVLOW_WINUSER::GetClipboardData(Format_Text);
        LockedBlock locked(block);
        // The text ends at its NUL, or at the end of the block when another program left none.
        const SIZE_T size = KVLOW_WINBASE::GlobalSize(block);
        const char *chars = static_cast<const char *>(locked.Data);
        const size_t length = strnlen(chars, size);
        if (length > size_t(std::numeric_limits<int32_t>::max()))
            throw KV_Exception("KVR_Clipboard::GetContentsAsText", "The clipboard text is too long to read.");
        text = KV_String(chars, int32_t(length));
    }
    return KV_StringSubs::RemoveCarriageReturns(text);
}

bool KVR_Clipboard::ContentsAvailableAsImage() {
    return ContentsAvailable(Format_DIB);
}
