/*
 * Passes KV_String text to the w32si code-page conversions and copies the results back.
 */
#include "KV_Utf8Text.h"

#include <w32si_codepage.h>

#include <string>
#include <string_view>

namespace {

std::string_view View(const KV_String &text) {
    // Refers to the characters of the text without copying them, so the text must outlive the
    // view.
    return std::string_view(text.GetCharPtr(), static_cast<size_t>(text.GetLength()));
}

KV_String FromStd(const std::string &text) {
    return KV_String(text.data(), static_cast<int32_t>(text.size()));
}

} // namespace

KV_String KV_CodePageTextToUtf8(const KV_String &text) {
    return FromStd(W32SI_CodePageToUtf8(View(text)));
}

KV_String KV_Utf8FileTextToCodePage(const KV_String &bytes) {
    std::string text;
    if (!W32SI_Utf8ToCodePage(View(bytes), &text))
        return bytes;
    return FromStd(text);
}
