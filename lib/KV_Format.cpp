#include "KV_Format.h"

#include "KVLOW_Char.h"

bool KV_FormatHelper_FoundAnotherExpansionCode(const KV_String &aTemplate, int32_t &position,
                                               int32_t &codeLength, int32_t &counter, int32_t &argumentNumber,
                                               KV_String &formatCode) {
    const int32_t open = aTemplate.Index("{", 1, position);
    if (open == KV_NoMatch)
        return false;
    const int32_t close = aTemplate.Index("}", 1, open + 1);
    if (close == KV_NoMatch)
        return false;
    position = open;
    codeLength = close - open + 1;
    ++counter;
    argumentNumber = counter;
    KV_String S(KV_ReadOnlyStringFragment(aTemplate, open + 1, close - open - 1));
    if (S.GetLength() >= 2) {
        for (int32_t i = 0; i + 1 < S.GetLength(); ++i) {
            if (S[i] == '$' && KVLOW_Char::IsDigit(S[i + 1])) {
                argumentNumber = S[i + 1] - '0';
                S.Replace(i, 2, nullptr, 0);
                break;
            }
        }
    }
    formatCode = S;
    return true;
}
