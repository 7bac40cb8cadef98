#pragma once
// What the style editors (brushes, point symbols, line patterns) share beyond the framework's
// clipboard transfer: the opacity they show, the note shown beside a value that this program's
// tables do not know, the image file input and the thumbnails' resolution.

#include "KV_String.h"

#include <cstdint>

// The opacity the dialogs show for an alpha of 0 to 255: the nearest whole percent.
inline int32_t KVPICxKVF_AlphaToOpacityInPercent(int32_t alpha) {
    return (alpha * 100 + 127) / 255;
}

// " - Upgrade to latest version of " and the application's name.
KV_String KVPICxKVF_GetUpgradeMessage();

class KVF_FileNameInputGlyph;

// The image file input of the brush and symbol dialogs: an optional name chosen with "Select an
// Image File", whose filters are every readable image format and then each format alone.
KVF_FileNameInputGlyph *KVPICxKVF_CreateImageFileNameInput(const KV_String &optionsFolderName);

// The screen's vertical resolution, at which the dialogs draw their thumbnails.
double KVPICxKVF_GetThumbnailPixelsPerInch();
