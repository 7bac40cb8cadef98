#include "KVF_DialogActionGlyph.h"

#include "KVF_MessageRouter.h"

KVF_MessageRouter *KVF_MnemonicQueryMessage::GetRouter() {
    return &KVF_SingleGlyphMessageRouterInstance;
}

bool KVF_MnemonicQueryMessage::ContainsMnemonic(const KV_String &text) const {
    const char pattern[2] = {'&', Mnemonic};
    const int32_t at = text.Index(pattern, 2, 0, KV_String::CaseCompare_Ignore);
    if (at == KV_NoMatch)
        return false;
    return at == 0 || text[at - 1] != '&';
}

KV_String KVF_MnemonicQueryMessage::RemoveMenomics(const KV_String &text) {
    if (text.FindIndexOfFirstOccurrence('&') == KV_NoMatch)
        return text;
    KV_String shown;
    bool previousDropped = false;
    for (int32_t i = 0; i < text.GetLength(); ++i) {
        const char c = text[i];
        if (c == '&' && !previousDropped) {
            previousDropped = true;
            continue;
        }
        shown += c;
        previousDropped = false;
    }
    return shown;
}
