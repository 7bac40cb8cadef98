/*
 * Checks the sequences that turn an index into a number, letters or a Roman number, and the
 * generator that appends the lowest free number to a base name.
 */
#include "KV_UniqueNameGenerator.h"

#include "KVTestSupport.h"
#include "KV_SequenceNameGenerator.h"
#include "KV_Vector.h"

#include <gtest/gtest.h>

TEST(KV_SequenceNameGenerator, Table) {
    // Indexes count from 0. Past Z the letter is repeated rather than carried: 26 gives AA, 27
    // gives BB, and 77 is 2 * 26 + 25, so Z three times.
    const int32_t indexes[] = {0, 1, 25, 26, 27, 51, 52};
    const char *numbers[] = {"1", "2", "26", "27", "28", "52", "53"};
    const char *letters[] = {"A", "B", "Z", "AA", "BB", "ZZ", "AAA"};
    const char *romans[] = {"I", "II", "XXVI", "XXVII", "XXVIII", "LII", "LIII"};
    for (int i = 0; i < 7; ++i) {
        EXPECT_EQ(KV_GetNumberSequence().GenerateName(indexes[i]), numbers[i]);
        EXPECT_EQ(KV_GetUppercaseLetterSequence().GenerateName(indexes[i]), letters[i]);
        EXPECT_EQ(KV_GetLowercaseLetterSequence().GenerateName(indexes[i]), KV_ToLower(letters[i]));
        EXPECT_EQ(KV_GetUppercaseRomanNumberSequence().GenerateName(indexes[i]), romans[i]);
        EXPECT_EQ(KV_GetLowercaseRomanNumberSequence().GenerateName(indexes[i]), KV_ToLower(romans[i]));
    }
    EXPECT_EQ(KV_GetUppercaseLetterSequence().GenerateName(77), "ZZZ");
    EXPECT_EQ(KV_GetUppercaseRomanNumberSequence().GenerateName(1998), "MCMXCIX");
    // Index 3999 is the number 4000, written with four Ms; index -1 is 0, which has no Roman form
    // and gives empty text.
    EXPECT_EQ(KV_GetUppercaseRomanNumberSequence().GenerateName(3999), "MMMM");
    EXPECT_EQ(KV_GetUppercaseRomanNumberSequence().GenerateName(-1), "");
    EXPECT_EQ(KV_GetDefaultName(), "Unnamed");
    EXPECT_EQ(&KV_GetDefaultName(), &KV_GetDefaultName());
}

TEST(KV_UniqueNameGenerator, SkipsUsedNumbers) {
    KV_Vector<KV_String> used;
    // Ignoring case, 1, 2 (from "Grid02") and 3 are taken, so 4 comes first. Respecting case,
    // "grid3" does not count and 3 is free. The other names block none of the numbers generated
    // here.
    for (const char *name :
         {"Grid1", "grid3", "Grid02", "Grid", "Grid1a", "Grid-1", "Gri", "Grid99999999999"})
        used.Append(name);
    KV_UniqueNameGenerator ignoring("Grid", KV_UniqueNameGenerator::CaseInsensitive);
    ignoring.AddUsedNames(used.GetIterator());
    EXPECT_EQ(ignoring.GenerateName(), "Grid4");
    EXPECT_EQ(ignoring.GenerateName(), "Grid5");
    KV_UniqueNameGenerator respecting("Grid", KV_UniqueNameGenerator::CaseSensitive);
    respecting.AddUsedNames(used.GetIterator());
    EXPECT_EQ(respecting.GenerateName(), "Grid3");
    EXPECT_EQ(respecting.GenerateName(), "Grid4");
    KV_UniqueNameGenerator fresh("Layer ", KV_UniqueNameGenerator::CaseSensitive);
    EXPECT_EQ(fresh.GenerateName(), "Layer 1");
    // Names may be added between calls: 2 is still free, then 3 is skipped.
    fresh.AddUsedName("Layer 3");
    EXPECT_EQ(fresh.GenerateName(), "Layer 2");
    EXPECT_EQ(fresh.GenerateName(), "Layer 4");
}
