#pragma once
// The program's own resources as bytes, strings and sources. A name is looked up in the program's
// module among the resource types 10 (raw data), 2 (bitmap), 6 (string table), 1 (cursor),
// 12 (cursor group), 3 (icon) and 24 (manifest), in that order; the first that holds it is used.
// The bytes stay where the program image holds them and are not copied.

#include "KV_SeekableStreamSource.h"
#include "KV_String.h"

bool KV_ResourceExists(const KV_String &name);
void KV_GetPointerToResource(const KV_String &name, const char *&data, int32_t &length);
// The resource's bytes; a non-empty marker cuts the text at its last occurrence.
KV_String KV_LoadResourceIntoString(const KV_String &name, const KV_String &endOfResourceMarker);
KV_SeekableStreamSource KV_CreateResourceStreamSource(const KV_String &name,
                                                      const KV_String &endOfResourceMarker);
