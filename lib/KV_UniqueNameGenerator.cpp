/*
 * Keeps a set of taken numbers, filled from the names reported as used and from the generated
 * ones, and counts upward past them. Report existing names before calling GenerateName, since
 * names already handed out are not checked again.
 */
#include "KV_UniqueNameGenerator.h"

#include "KVLOW_Char.h"
#include "KV_Assert.h"
#include "KV_StringStream.h"

KV_UniqueNameGenerator::KV_UniqueNameGenerator(const KV_String &baseName, CaseSensitivityType caseSensitivity)
    : BaseName(baseName), IgnoreCase(caseSensitivity == CaseInsensitive) {
    KV_AssertText(!baseName.IsEmpty(), "BaseName.IsNotNull()", "lib/KV_UniqueNameGenerator");
}

// LastNumber never goes back: with "Grid1" and "Grid3" in use, the calls give "Grid2", "Grid4",
// "Grid5".
KV_String KV_UniqueNameGenerator::GenerateName() {
    do
        ++LastNumber;
    while (UsedNumbers.Contains(LastNumber));
    UsedNumbers.Add(LastNumber);
    KV_StringStream name;
    name << BaseName << LastNumber;
    return name;
}

void KV_UniqueNameGenerator::AddUsedName(const KV_String &name) {
    const int32_t baseLength = BaseName.GetLength();
    if (name.GetLength() <= baseLength)
        return;
    const KV_String head = name.Left(baseLength);
    if (head.CompareTo(BaseName,
                       IgnoreCase ? KV_String::CaseCompare_Ignore : KV_String::CaseCompare_Sensitive) != 0)
        return;
    // 64 bits hold the step past INT32_MAX before it is tested. Leading zeros vanish, so "Grid01"
    // marks 1 as used.
    int64_t number = 0;
    for (int32_t i = baseLength; i < name.GetLength(); ++i) {
        if (!KVLOW_Char::IsDigit(name[i]))
            return;
        // A number beyond 32 bits can never be generated, so it need not be remembered.
        number = number * 10 + (name[i] - '0');
        if (number > INT32_MAX)
            return;
    }
    UsedNumbers.Add(static_cast<int32_t>(number));
}

void KV_UniqueNameGenerator::AddUsedNames(KV_ReadOnlyIterator<KV_String> names) {
    for (; names.IsValid(); names.Increment())
        AddUsedName(names.Value());
}
