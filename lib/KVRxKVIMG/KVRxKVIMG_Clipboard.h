#pragma once
// The clipboard's image shorthands: an image goes to the clipboard as a packed device-independent
// bitmap (a BMP file without its 14-byte file header, clipboard format 8) and comes back from one.
// They sit between KVR_Clipboard and the image libraries, which build on KVR's bitmaps.

class KVIMG_Image;

// Replaces the clipboard's contents with the image.
void KVRxKVIMG_SetClipboardContents(const KVIMG_Image &image);
// The image on the clipboard; fails when there is none or it cannot be read.
KVIMG_Image KVRxKVIMG_GetClipboardContentsAsImage();
