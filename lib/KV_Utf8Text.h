#pragma once
// Text files that other programs and people read (a lock's companion, a point-of-interest
// report) hold their text in UTF-8, as the rest of the system does, while the programs keep theirs
// in the 8-bit code page. These two turn a whole file's text from one to the other; the reading
// side also takes a file in the code page, as earlier versions wrote it, as it stands.

#include "KV_String.h"

// A code-page text as UTF-8 (always possible).
KV_String KV_CodePageTextToUtf8(const KV_String &text);

// A file's text in the code page: UTF-8 converted, and a text that is not UTF-8 (or holds a
// character the code page lacks) as it stands. A text of ASCII only is the same either way.
KV_String KV_Utf8FileTextToCodePage(const KV_String &bytes);
