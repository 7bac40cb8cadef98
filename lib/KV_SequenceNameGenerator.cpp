#include "KV_SequenceNameGenerator.h"

#include "KV_ToString.h"

KV_String KV_NumberSequenceNameGenerator::GenerateName(int32_t index) const {
    return KV_ToString(static_cast<int64_t>(index) + 1);
}

KV_String KV_LetterSequenceNameGenerator::GenerateName(int32_t index) const {
    if (index < 0)
        return KV_String();
    const char letter = static_cast<char>((LowerCase ? 'a' : 'A') + index % 26);
    return KV_String(letter, index / 26 + 1);
}

KV_String KV_RomanNumberSequenceNameGenerator::GenerateName(int32_t index) const {
    static const struct {
        int32_t Value;
        const char *Upper, *Lower;
    } Numerals[] = {{1000, "M", "m"}, {900, "CM", "cm"}, {500, "D", "d"},  {400, "CD", "cd"}, {100, "C", "c"},
                    {90, "XC", "xc"}, {50, "L", "l"},    {40, "XL", "xl"}, {10, "X", "x"},    {9, "IX", "ix"},
                    {5, "V", "v"},    {4, "IV", "iv"},   {1, "I", "i"}};
    int64_t value = static_cast<int64_t>(index) + 1;
    KV_String text;
    for (const auto &numeral : Numerals)
        for (; value >= numeral.Value; value -= numeral.Value)
            text += LowerCase ? numeral.Lower : numeral.Upper;
    return text;
}

const KV_String &KV_GetDefaultName() {
    static const KV_String name("Unnamed");
    return name;
}

const KV_AbstractSequenceNameGenerator &KV_GetNumberSequence() {
    static const KV_NumberSequenceNameGenerator generator;
    return generator;
}

const KV_AbstractSequenceNameGenerator &KV_GetLowercaseLetterSequence() {
    static const KV_LetterSequenceNameGenerator generator(true);
    return generator;
}

const KV_AbstractSequenceNameGenerator &KV_GetUppercaseLetterSequence() {
    static const KV_LetterSequenceNameGenerator generator(false);
    return generator;
}

const KV_AbstractSequenceNameGenerator &KV_GetLowercaseRomanNumberSequence() {
    static const KV_RomanNumberSequenceNameGenerator generator(true);
    return generator;
}

const KV_AbstractSequenceNameGenerator &KV_GetUppercaseRomanNumberSequence() {
    static const KV_RomanNumberSequenceNameGenerator generator(false);
    return generator;
}
