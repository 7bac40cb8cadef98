#pragma once
// Message templates: KV_Format fills the numbered placeholders "{$1}", "{$2}" ... of a template
// from its arguments through the text formatter. A placeholder may also carry a format spec
// ("{$1H[PadChar=0][Width=8]}"); a placeholder without a number ("{}") takes the argument whose
// number is its position among all placeholders of the template.

#include "KV_SetFormat.h"
#include "KV_String.h"
#include "KV_StringStream.h"

// Finds the next expansion code at or after `position`; see KV_Format.
bool KV_FormatHelper_FoundAnotherExpansionCode(const KV_String &aTemplate, int32_t &position,
                                               int32_t &codeLength, int32_t &counter, int32_t &argumentNumber,
                                               KV_String &formatCode);

template <class... Args> KV_String KV_Format(KV_String aTemplate, const Args &...args) {
    int32_t position = 0;
    int32_t codeLength = 0;
    int32_t counter = 0;
    int32_t argumentNumber = 0;
    KV_String formatCode;
    while (KV_FormatHelper_FoundAnotherExpansionCode(aTemplate, position, codeLength, counter, argumentNumber,
                                                     formatCode)) {
        KV_StringStream stream(0);
        if (!formatCode.IsEmpty())
            static_cast<KV_TextStreamFormatter &>(stream) << KV_SetFormat(formatCode);
        int32_t index = 0;
        ((++index == argumentNumber ? (void)(static_cast<KV_TextStreamFormatter &>(stream) << args)
                                    : (void)0),
         ...);
        aTemplate.Replace(position, codeLength, stream.GetCharPtr(), stream.GetLength());
        position += stream.GetLength();
    }
    return aTemplate;
}
