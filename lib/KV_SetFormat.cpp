#include "KV_SetFormat.h"

#include "KVLOW_Char.h"
#include "KV_ToString.h"

namespace {

// A run of decimal digits from `i`; answers its value (saturated) and moves `i` past it.
int32_t ReadDigitRun(const KV_String &spec, int32_t &i) {
    int64_t value = 0;
    while (i < spec.GetLength() && KVLOW_Char::IsDigit(spec[i])) {
        value = value * 10 + (spec[i] - '0');
        if (value > INT32_MAX)
            value = INT32_MAX;
        ++i;
    }
    return static_cast<int32_t>(value);
}

bool DecodeBinaryValue(const KV_String &value) {
    const KV_String v = KV_Strip(value, Strip_Leading, ' ');
    if (v.IsEmpty())
        return true;
    switch (v[0]) {
    case '0':
    case 'F':
    case 'f':
    case 'N':
    case 'n':
        return false;
    default:
        return true;
    }
}

KV_String Word(const KV_String &value) {
    return KV_Strip(KV_ToUpper(value), Strip_Both, ' ');
}

void ApplyBracketedAttribute(KV_TextStreamFormatter &f, const KV_String &name, const KV_String &value) {
    if (name == "WIDTH") {
        const int32_t v = KV_StringSubs::StringToInt32(value, 10);
        if (v >= 0 && v <= 9999)
            f.Set<KV_TextFormatterAttributeType_Width>(v);
    } else if (name == "PADCHAR") {
        f.Set<KV_TextFormatterAttributeType_PadChar>(value[0]);
    } else if (name == "BASE") {
        const int32_t v = KV_StringSubs::StringToInt32(value, 10);
        if (v >= 2 && v <= 36)
            f.Set<KV_TextFormatterAttributeType_Base>(static_cast<uint8_t>(v));
    } else if (name == "PRECISION") {
        const int32_t v = KV_StringSubs::StringToInt32(value, 10);
        if (v >= 0 && v <= 32)
            f.Set<KV_TextFormatterAttributeType_Precision>(v);
    } else if (name == "PRECISIONORIGIN") {
        const KV_String w = Word(value);
        if (w == "DECIMALPOINT")
            f.Set<KV_TextFormatterAttributeType_PrecisionOrigin>(0);
        else if (w == "FIRSTSIGNIFICANTDIGIT")
            f.Set<KV_TextFormatterAttributeType_PrecisionOrigin>(1);
    } else if (name == "SHOWEXPONENT") {
        const KV_String w = Word(value);
        if (w == "NEVER")
            f.Set<KV_TextFormatterAttributeType_ShowExponent>(1);
        else if (w == "ALWAYS")
            f.Set<KV_TextFormatterAttributeType_ShowExponent>(0);
        else if (w == "ASNEEDED")
            f.Set<KV_TextFormatterAttributeType_ShowExponent>(2);
    } else if (name == "EXPONENTSYMBOL") {
        f.Set<KV_TextFormatterAttributeType_ExponentSymbol>(value);
    } else if (name == "EXPONENTDIGITSWIDTH") {
        const int32_t v = KV_StringSubs::StringToInt32(value, 10);
        if (v >= 0 && v <= 9999)
            f.Set<KV_TextFormatterAttributeType_ExponentDigitsWidth>(v);
    } else if (name == "SHOWPLUS") {
        f.Set<KV_TextFormatterAttributeType_ShowPlus>(DecodeBinaryValue(value));
    } else if (name == "SHOWTRAILINGPOINT") {
        f.Set<KV_TextFormatterAttributeType_ShowTrailingPoint>(DecodeBinaryValue(value));
    } else if (name == "SHOWTRAILINGZEROS") {
        f.Set<KV_TextFormatterAttributeType_ShowTrailingZeros>(DecodeBinaryValue(value));
    }
}

} // namespace

void KV_SetNumDigitsPastDecimalPoint::Apply(KV_TextStreamFormatter &f) const {
    f.Set<KV_TextFormatterAttributeType_Precision>(Count);
    f.Set<KV_TextFormatterAttributeType_ShowExponent>(1);
    f.Set<KV_TextFormatterAttributeType_ShowTrailingZeros>(true);
    f.Set<KV_TextFormatterAttributeType_PrecisionOrigin>(0);
}

void KV_SetNumDigitsDisplayed::Apply(KV_TextStreamFormatter &f) const {
    f.Set<KV_TextFormatterAttributeType_Precision>(Count);
    f.Set<KV_TextFormatterAttributeType_ShowExponent>(2);
    f.Set<KV_TextFormatterAttributeType_ShowTrailingZeros>(false);
    f.Set<KV_TextFormatterAttributeType_PrecisionOrigin>(1);
}

void KV_SetFormat::Apply(KV_TextStreamFormatter &f) const {
    const KV_String &spec = Spec;
    const int32_t n = spec.GetLength();
    bool haveCount = false;
    int32_t count = 0;
    bool significant = false;
    int32_t i = 0;
    while (i < n) {
        const char c = spec[i];
        if (KVLOW_Char::IsDigit(c)) {
            count = ReadDigitRun(spec, i);
            haveCount = true;
            continue;
        }
        if (c == 'W' || c == 'w') {
            int32_t j = i + 1;
            if (j >= n || !KVLOW_Char::IsDigit(spec[j])) {
                ++i;
                continue;
            }
            const int32_t width = ReadDigitRun(spec, j);
            if (width <= 9999)
                f.Set<KV_TextFormatterAttributeType_Width>(width);
            i = j;
            continue;
        }
        if (c == '[') {
            const int32_t equals = spec.Index("=", 1, i + 2);
            if (equals == KV_NoMatch)
                break;
            const int32_t close = spec.Index("]", 1, equals + 2);
            if (close == KV_NoMatch)
                break;
            const KV_String name =
                KV_ToUpper(KV_String(KV_ReadOnlyStringFragment(spec, i + 1, equals - i - 1)));
            const KV_String value(KV_ReadOnlyStringFragment(spec, equals + 1, close - equals - 1));
            ApplyBracketedAttribute(f, name, value);
            i = close + 1;
            continue;
        }
        const char u = KVLOW_Char::ToUpperCase(c);
        if (u == '-' || u == '?') {
            if (i + 1 < n) {
                const char next = KVLOW_Char::ToUpperCase(spec[i + 1]);
                if (u == '-' && next == 'E')
                    f.Set<KV_TextFormatterAttributeType_ShowExponent>(1);
                else if (u == '-' && next == ',')
                    f.Set<KV_TextFormatterAttributeType_GroupSize>(0);
                else if (u == '?' && next == 'E')
                    f.Set<KV_TextFormatterAttributeType_ShowExponent>(2);
                i += 2;
            } else {
                ++i;
            }
            continue;
        }
        switch (u) {
        case '#':
            significant = true;
            break;
        case ',':
            f.Set<KV_TextFormatterAttributeType_GroupSize>(3);
            f.Set<KV_TextFormatterAttributeType_GroupSymbol>(',');
            break;
        case 'E':
            f.Set<KV_TextFormatterAttributeType_ShowExponent>(0);
            break;
        case 'B':
            f.Set<KV_TextFormatterAttributeType_Base>(2);
            break;
        case 'O':
            f.Set<KV_TextFormatterAttributeType_Base>(8);
            break;
        case 'D':
            f.Set<KV_TextFormatterAttributeType_Base>(10);
            break;
        case 'H':
            f.Set<KV_TextFormatterAttributeType_Base>(16);
            break;
        case 'L':
            f.Set<KV_TextFormatterAttributeType_Justification>(1);
            break;
        case 'R':
            f.Set<KV_TextFormatterAttributeType_Justification>(0);
            break;
        case 'C':
            f.Set<KV_TextFormatterAttributeType_Justification>(2);
            break;
        default:
            break;
        }
        ++i;
    }
    if (haveCount) {
        if (significant)
            KV_SetNumDigitsDisplayed(count).Apply(f);
        else
            KV_SetNumDigitsPastDecimalPoint(count).Apply(f);
    }
}
