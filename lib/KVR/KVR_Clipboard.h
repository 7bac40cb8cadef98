#pragma once
// KVR_Clipboard, the framework's only access to the system clipboard: raw bytes under a standard
// format number or a format registered by name, with shorthands for plain text. Images go through
// the packed device-independent bitmap format; putting and taking them is the glue library
// KVRxKVIMG's, so that this library does not depend on the image libraries. Each call opens and
// closes the clipboard itself.

#include "KV_String.h"

#include <cstdint>

class KVR_Clipboard {
public:
    KVR_Clipboard() = delete;

    static constexpr uint32_t Format_Text = 1; // text ending in a NUL byte
    static constexpr uint32_t Format_DIB = 8;  // a BMP file without its 14-byte file header

    // Replaces the clipboard's contents with a copy of the bytes under the format.
    static void SetContents(uint32_t format, const void *data, int64_t byteCount);
    static bool ContentsAvailable(uint32_t format);
    // The whole block under the format, which may be longer than what was put there.
    static KV_String GetContents(uint32_t format);

    static uint32_t GetFormatCode(const KV_String &UniqueClipboardFormatName);
    static void SetContents(const KV_String &UniqueClipboardFormatName, const void *data, int64_t byteCount);
    static void SetContents(const KV_String &UniqueClipboardFormatName, const KV_String &data);
    static bool ContentsAvailable(const KV_String &UniqueClipboardFormatName);
    static KV_String GetContents(const KV_String &UniqueClipboardFormatName);

    static void SetContents(const KV_String &text);
    // A block under a format registered by name and, beside it, the same content as plain text
    // for other programs, both put at once (a second SetContents would replace the first).
    static void SetContentsWithText(const KV_String &UniqueClipboardFormatName, const KV_String &data,
                                    const KV_String &text);
    static bool ContentsAvailableAsText();
    // Line ends come back as single line feeds.
    static KV_String GetContentsAsText();

    // An image (KVRxKVIMG_SetClipboardContents) is on the clipboard.
    static bool ContentsAvailableAsImage();
};
