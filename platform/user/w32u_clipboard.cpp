// The clipboard, held in this process: one set of formats with their data, open to one thread at
// a time. Data handed over with SetClipboardData belongs to the clipboard from then on: global
// memory blocks are freed when the clipboard is emptied or the format is set again. Graphics
// objects (CF_BITMAP, CF_PALETTE, CF_ENHMETAFILE) are kept as handles and left to their owner.
// Delayed rendering (a null data handle) is not offered.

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
    State &s = S();
    std::lock_guard<std::mutex> lock(s.mutex);
    Clipboard &c = s.clipboard;
    if (!OpenedByThisThread(c))
        return Fail(ERROR_CLIPBOARD_NOT_OPEN, FALSE);
    for (auto &[format, data] : c.data)
        Release(format, data);
    c.data.clear();
    c.owner = c.openOwner;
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
    State &s = S();
    std::lock_guard<std::mutex> lock(s.mutex);
    Clipboard &c = s.clipboard;
    if (!OpenedByThisThread(c))
        return Fail(ERROR_CLIPBOARD_NOT_OPEN, HANDLE(nullptr));
    for (auto &[format, data] : c.data) {
        if (format == uFormat) {
            if (data != hMem)
                Release(format, data);
            data = hMem;
            return hMem;
        }
    }
    c.data.emplace_back(uFormat, hMem);
    return hMem;
}

HANDLE GetClipboardData(UINT uFormat) {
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
    State &s = S();
    std::lock_guard<std::mutex> lock(s.mutex);
    for (const auto &entry : s.clipboard.data)
        if (entry.first == format)
            return TRUE;
    return FALSE;
}
