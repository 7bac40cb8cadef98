#pragma once
// Engine-wide constants of images: the error image shown in place of images that cannot be read
// and of documents that cannot be laid out, and the two proxy colours that an image asking for
// standard colours has recoloured to the block's background and text colours.

#include "KVIMG_Image.h"
#include "KVR_Color.h"

// Loaded once from the resource "KVFO_DefaultErrorImage" and kept until the process ends.
const KVIMG_Image &KVFO_GetErrorImage();

// Red 255, green 192, blue 255: becomes the block's background colour.
KVR_Color KVFO_GetStandardBackgroundProxyColor();
// Red 64, green 0, blue 64: becomes the block's text colour.
KVR_Color KVFO_GetStandardForegroundProxyColor();
