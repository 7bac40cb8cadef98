#pragma once
// What the style editors (brushes, point symbols, line patterns) share: the keys that copy and
// paste one value, the clipboard text of a value (a small XML registry document of the value's
// own type), and the note shown beside a value that this program's tables do not know.

#include "KV_Registry.h"
#include "KV_String.h"
#include "KV_UID.h"

#include <cstdint>

class KVF_DownKeyMessage;

enum class KVPICxKVF_ClipboardKeyActionType { None, Copy, Paste };

// Ctrl+Insert and Ctrl+C (Shift either) copy; Shift+Insert and Ctrl+V (Shift either) paste; Alt
// must be up for all of them.
KVPICxKVF_ClipboardKeyActionType KVPICxKVF_GetClipboardKeyAction(const KVF_DownKeyMessage &message);

// The folder as a registry document of the type, put on the clipboard as text.
void KVPICxKVF_PutRegistryDocumentOnClipboard(const KV_RegistryFolder &folder, const KV_String &documentType,
                                              const KV_UID &typeUID);

// Fills the folder from the clipboard text when it is a registry document of the type UID and
// answers true; any other clipboard content answers false and leaves the folder alone. The text
// comes from outside: it is read by the XML reader with its limits, and a damaged document of the
// right type throws the reader's KV_Exception.
bool KVPICxKVF_GetRegistryDocumentFromClipboard(KV_RegistryFolder &folder, const KV_String &documentType,
                                                const KV_UID &typeUID);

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
