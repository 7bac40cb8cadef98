/*
 * Trades images with the clipboard through a BMP built in memory: copying sends the bytes after
 * the file header, and pasting builds an image from the block taken back out.
 */
#include "KVRxKVIMG_Clipboard.h"

#include "KVIMGIO_ImageFile.h"
#include "KVIMG_Image.h"
#include "KVR_Clipboard.h"
#include "KV_Assert.h"

namespace {
const char *const SourceFile = "KVRxKVIMG_Clipboard.cpp";
}

void KVRxKVIMG_SetClipboardContents(const KVIMG_Image &image) {
    const KV_String Buffer = KVIMG_SaveToBuffer_BMP(image, KVIMG_BMPCompression_None);
    constexpr int32_t SkipN = 14;
    KV_Assert(Buffer.GetLength() > SkipN, SourceFile);
    // Keeps the length below positive: with 14 bytes or fewer nothing is sent and the clipboard
    // keeps its contents.
    if (Buffer.GetLength() <= SkipN)
        return;
    KVR_Clipboard::SetContents(KVR_Clipboard::Format_DIB, Buffer.GetCharPtr() + SkipN,
                               Buffer.GetLength() - SkipN);
}

KVIMG_Image KVRxKVIMG_GetClipboardContentsAsImage() {
    // The clipboard's whole block, copied while it is open and locked; the image is built from that.
    const KV_String block = KVR_Clipboard::GetContents(KVR_Clipboard::Format_DIB);
    return KVIMG_LoadFromInMemoryDIB(block.GetCharPtr(), static_cast<size_t>(block.GetLength()));
}
