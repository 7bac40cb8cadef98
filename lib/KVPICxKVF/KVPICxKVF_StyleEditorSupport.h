#pragma once
// What the style editors (brushes, point symbols, line patterns) share beyond the framework's
// clipboard transfer: the opacity they show, the note shown beside a value that this program's
// tables do not know and the extra entry that shows such a value, the image file input and the
// thumbnails' resolution.

#include "KV_String.h"

#include <cstdint>
#include <functional>

// The opacity the dialogs show for an alpha of 0 to 255: the nearest whole percent.
inline int32_t KVPICxKVF_AlphaToOpacityInPercent(int32_t alpha) {
    return (alpha * 100 + 127) / 255;
}

// " - Upgrade to latest version of " and the application's name.
KV_String KVPICxKVF_GetUpgradeMessage();

class KVF_DropdownSelectableClientContainerGlyph;
template <class T> class KVF_ParameterizedStringListDropdownGlyph;

// Selects the table entry at the index, or, for a negative index, the entry after the table's that
// stands for an unknown value: the label and the upgrade note, added once.
void KVPICxKVF_SelectOrAddUnknown(KVF_ParameterizedStringListDropdownGlyph<KV_String> *list, int32_t index,
                                  int32_t tableSize, const char *unknownLabel);
// Selects the page of a known category, or else the unknown page: an extra page without a client,
// labelled with the label and the upgrade note, added once.
void KVPICxKVF_SelectPageOrAddUnknown(KVF_DropdownSelectableClientContainerGlyph *container, int32_t category,
                                      int32_t numKnownPages, int32_t unknownPage, const char *unknownLabel);

class KVF_FileNameInputGlyph;

// The image file input of the brush and symbol dialogs: an optional name chosen with "Select an
// Image File", whose filters are every readable image format and then each format alone.
KVF_FileNameInputGlyph *KVPICxKVF_CreateImageFileNameInput(const KV_String &optionsFolderName);

// The screen's vertical resolution, at which the dialogs draw their thumbnails.
double KVPICxKVF_GetThumbnailPixelsPerInch();

class KVF_DownKeyMessage;

// The keys the brush and symbol inputs answer: the clipboard keys copy or paste, Space (Shift and
// Alt either way, Control up) opens the input's dialog. The key is marked handled and true is
// returned when it was one of them.
bool KVPICxKVF_HandleStyleInputKey(KVF_DownKeyMessage &message, const std::function<void()> &copy,
                                   const std::function<void()> &paste,
                                   const std::function<void()> &openDialog);
