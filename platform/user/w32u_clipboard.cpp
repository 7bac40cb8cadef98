// The clipboard, held in this process: one set of formats with their data, open to one thread at
// a time. Data handed over with SetClipboardData belongs to the clipboard from then on: global
// memory blocks are freed when the clipboard is emptied or the format is set again. Graphics
// objects (CF_BITMAP, CF_PALETTE, CF_ENHMETAFILE) are kept as handles and left to their owner.
// Delayed rendering (a null data handle) is not offered. CF_TEXT is also the display's: text set
// here is offered to other programs through the back end, and while another program holds the
// display's clipboard, CF_TEXT is its text. A CF_DIB bitmap set here is offered to other programs
// as a PNG image (the other formats stay this process's own).

#include <algorithm>
#include <cstring>

#include "w32u_internal.h"

using namespace w32u;

namespace {

bool IsMemoryFormat(UINT format) {
    return format != CF_BITMAP && format != CF_PALETTE && format != CF_ENHMETAFILE;
}

void Release(UINT format, HANDLE data) {
    if (IsMemoryFormat(format))
        GlobalFree(data);
}

bool OpenedByThisThread(const Clipboard &c) {
    return c.open && c.openThread == std::this_thread::get_id();
}

// The text of a CF_TEXT block: its bytes up to the first NUL.
std::string TextOf(HANDLE block) {
    const SIZE_T size = GlobalSize(block);
    const char *bytes = static_cast<const char *>(GlobalLock(block));
    std::string text = bytes ? std::string(bytes, std::find(bytes, bytes + size, '\0')) : std::string();
    GlobalUnlock(block);
    return text;
}

// Takes another program's text from the display, when another program holds the display's
// clipboard; it replaces this process's contents, as the clipboard is no longer this process's.
// Called without the lock: the back end waits for the other program.
void TakeDisplayText() {
    std::string text;
    if (!TheBackend().FetchClipboardText(&text))
        return;
    HGLOBAL block = GlobalAlloc(GMEM_MOVEABLE, text.size() + 1);
    char *bytes = block ? static_cast<char *>(GlobalLock(block)) : nullptr;
    if (!bytes) {
        if (block)
            GlobalFree(block);
        return;
    }
    std::memcpy(bytes, text.c_str(), text.size() + 1);
    GlobalUnlock(block);
    State &s = S();
    std::lock_guard<std::mutex> lock(s.mutex);
    for (auto &[format, data] : s.clipboard.data)
        Release(format, data);
    s.clipboard.data.assign(1, {CF_TEXT, block});
    s.clipboard.owner = nullptr;
}

} // namespace

namespace w32u {

void ResetClipboard(State &s) {
    for (auto &[format, data] : s.clipboard.data)
        Release(format, data);
    s.clipboard = Clipboard{};
}

} // namespace w32u

BOOL OpenClipboard(HWND hWndNewOwner) {
    State &s = S();
    std::lock_guard<std::mutex> lock(s.mutex);
    if (hWndNewOwner && !Find(s, hWndNewOwner))
        return FALSE;
    Clipboard &c = s.clipboard;
    if (c.open && c.openThread != std::this_thread::get_id())
        return Fail(ERROR_ACCESS_DENIED, FALSE);
    c.open = true;
    c.openThread = std::this_thread::get_id();
    c.openOwner = hWndNewOwner;
    return TRUE;
}

BOOL CloseClipboard() {
    State &s = S();
    std::lock_guard<std::mutex> lock(s.mutex);
    if (!OpenedByThisThread(s.clipboard))
        return Fail(ERROR_CLIPBOARD_NOT_OPEN, FALSE);
    s.clipboard.open = false;
    s.clipboard.openOwner = nullptr;
    return TRUE;
}

BOOL EmptyClipboard() {
    {
        State &s = S();
        std::lock_guard<std::mutex> lock(s.mutex);
        Clipboard &c = s.clipboard;
        if (!OpenedByThisThread(c))
            return Fail(ERROR_CLIPBOARD_NOT_OPEN, FALSE);
        for (auto &[format, data] : c.data)
            Release(format, data);
        c.data.clear();
        c.owner = c.openOwner;
    }
    TheBackend().WithdrawClipboardText();
    return TRUE;
}

HANDLE SetClipboardData(UINT uFormat, HANDLE hMem) {
    if (uFormat == 0 || !hMem)
        return Fail(ERROR_INVALID_PARAMETER, HANDLE(nullptr));
    if (IsMemoryFormat(uFormat)) {
        // Only a block of global memory can be taken over and freed later.
        DWORD saved = GetLastError();
        SetLastError(ERROR_SUCCESS);
        if (GlobalSize(hMem) == 0 && GetLastError() == ERROR_INVALID_HANDLE)
            return nullptr;
        SetLastError(saved);
    }
    {
        State &s = S();
        std::lock_guard<std::mutex> lock(s.mutex);
        Clipboard &c = s.clipboard;
        if (!OpenedByThisThread(c))
            return Fail(ERROR_CLIPBOARD_NOT_OPEN, HANDLE(nullptr));
        bool replaced = false;
        for (auto &[format, data] : c.data) {
            if (format == uFormat) {
                if (data != hMem)
                    Release(format, data);
                data = hMem;
                replaced = true;
            }
        }
        if (!replaced)
            c.data.emplace_back(uFormat, hMem);
    }
    if (uFormat == CF_TEXT)
        TheBackend().OfferClipboardText(TextOf(hMem));
    if (uFormat == CF_DIB) {
        const void *bits = GlobalLock(hMem);
        const std::string png = PackedDibToPng(bits, GlobalSize(hMem));
        GlobalUnlock(hMem);
        if (!png.empty())
            TheBackend().OfferClipboardImage(png);
    }
    return hMem;
}

HANDLE GetClipboardData(UINT uFormat) {
    {
        State &s = S();
        std::lock_guard<std::mutex> lock(s.mutex);
        if (!OpenedByThisThread(s.clipboard))
            return Fail(ERROR_CLIPBOARD_NOT_OPEN, HANDLE(nullptr));
    }
    if (uFormat == CF_TEXT)
        TakeDisplayText();
    State &s = S();
    std::lock_guard<std::mutex> lock(s.mutex);
    Clipboard &c = s.clipboard;
    if (!OpenedByThisThread(c))
        return Fail(ERROR_CLIPBOARD_NOT_OPEN, HANDLE(nullptr));
    for (const auto &[format, data] : c.data)
        if (format == uFormat)
            return data;
    // The format is not there; no system error describes that.
    return Fail(ERROR_SUCCESS, HANDLE(nullptr));
}

BOOL IsClipboardFormatAvailable(UINT format) {
    if (format == CF_TEXT)
        TakeDisplayText();
    State &s = S();
    std::lock_guard<std::mutex> lock(s.mutex);
    for (const auto &entry : s.clipboard.data)
        if (entry.first == format)
            return TRUE;
    return FALSE;
}
