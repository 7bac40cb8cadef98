/*
 * Checks the string class by value and by identity: many cases compare GetRef() pointers to prove
 * that two strings share one reference-counted body, or that an edit stayed in the body it had.
 * Capacities are checked as exact numbers, so a change to the growth rule shows up in several
 * tests at once. Each test builds its own strings; what they have in common is the static empty
 * body, whose count the first test follows up and back down.
 */
#include "KV_String.h"

#include "KVTestSupport.h"
#include "KV_Exception.h"

#include <gtest/gtest.h>

TEST(KV_String, EmptyStringsShareTheStaticBodyAndNeverFreeIt) {
    // Read at entry rather than assumed, because other empty strings alive in the process may hold
    // the same body.
    const int32_t before = KV_String::NullRef.NumRefsMinusOne;
    {
        KV_String a;
        // Stripping three blanks leaves nothing, and the result must hold the static body instead
        // of a zero-length one of its own. With a that makes two holders, hence before + 2.
        KV_String b = KV_Strip(KV_String("   "), Strip_Both, ' ');
        EXPECT_EQ(a.GetRef(), &KV_String::NullRef);
        EXPECT_EQ(b.GetRef(), &KV_String::NullRef);
        EXPECT_EQ(KV_String::NullRef.NumRefsMinusOne, before + 2);
    }
    EXPECT_EQ(KV_String::NullRef.NumRefsMinusOne, before);
    // Each holder of this body reads its text here, so the terminating null must survive.
    EXPECT_EQ(KV_String::NullRef.Chars()[0], 0);
}

TEST(KV_String, GrowthRule) {
    // Below 64 a capacity is one less than a multiple of 16: 21 gives 2 * 16 - 1 = 31. From 64 on
    // the steps are coarser, 64 giving 127 and 128 giving 255. A length that is already such a
    // value, like 15 or 127, stays as it is.
    const struct {
        int32_t n, capacity;
    } cases[] = {{0, 15},  {15, 15},  {16, 31},   {21, 31},  {32, 47},
                 {63, 63}, {64, 127}, {127, 127}, {128, 255}};
    for (const auto &c : cases)
        EXPECT_EQ(KV_String::AdjustCapacity(c.n), c.capacity) << c.n;
}

TEST(KV_String, ConstructorsChooseCapacities) {
    EXPECT_EQ(KV_String('x').GetCapacity(), 15);
    // A text gets exactly its own length, while the single character above gets the rule's
    // smallest capacity.
    EXPECT_EQ(KV_String("hello").GetCapacity(), 5);
    // The explicit length keeps the null inside the text; counting up to the terminator would give
    // 1.
    EXPECT_EQ(KV_String("a\0b", 3).GetLength(), 3);
    EXPECT_EQ(KV_String('z', 4), "zzzz");
    KV_String s('x');
    // 1 + 20 = 21 characters no longer fit in 15, so the growth rule gives 31.
    s.Append("12345678901234567890");
    EXPECT_EQ(s.GetLength(), 21);
    EXPECT_EQ(s.GetCapacity(), 31);
}

TEST(KV_String, ReplaceShrinksOnlyWhenAllowed) {
    KV_String s('a', 100);
    s.SetCapacity(127);
    KV_String t = s.Copy();
    t.SetCapacity(127);
    // 100 - 40 leaves 60 characters, and the rule's capacity for 60 is 63, so the body of 127 is
    // given up.
    s.Replace(0, 40, nullptr, 0);
    EXPECT_EQ(s.GetLength(), 60);
    EXPECT_EQ(s.GetCapacity(), 63);
    // Taken after SetCapacity(), which may itself move the text to another body.
    const KV_StringRef *body = t.GetRef();
    t.ReplaceWithNoShrinkage(0, 40, nullptr, 0);
    EXPECT_EQ(t.GetRef(), body);
    EXPECT_EQ(t.GetCapacity(), 127);
    EXPECT_EQ(t, KV_String('a', 60));
}

TEST(KV_String, EditWithTextInsideTheSameBody) {
    KV_String s("abc");
    // Room for both edits below, which end at 8 characters, so they can run in place with source
    // and target in one body.
    s.SetCapacity(40);
    s.Append(s.GetCharPtr(), s.GetLength());
    EXPECT_EQ(s, "abcabc");
    // Replaces the "b" at 1 with the "abc" at 3. If the tail moved two places to the right before
    // the source was read, positions 3 to 5 would hold "aca" and the result would be wrong.
    s.Replace(1, 1, s.GetCharPtr() + 3, 3);
    EXPECT_EQ(s, "aabccabc");
}

TEST(KV_String, CopiesAreNeverChangedThroughTheOriginal) {
    KV_String original("hello");
    KV_String copy = original;
    EXPECT_EQ(copy.GetRef(), original.GetRef());
    // Both strings hold one body here, so the writable index has to give copy its own before the
    // character changes.
    copy[0] = 'j';
    EXPECT_EQ(original, "hello");
    EXPECT_EQ(copy, "jello");
    KV_String upper = original;
    upper.ToUpper();
    KV_String reversed = original;
    reversed.Reverse();
    KV_String edited = original;
    edited.Insert(0, ">");
    EXPECT_EQ(original, "hello");
    EXPECT_EQ(upper, "HELLO");
    EXPECT_EQ(reversed, "olleh");
    EXPECT_EQ(edited, ">hello");
}

TEST(KV_String, MoveAssignmentSwapsBodies) {
    KV_String a("one");
    KV_String b("two");
    const KV_StringRef *bodyOfB = b.GetRef();
    a = std::move(b);
    EXPECT_EQ(a.GetRef(), bodyOfB);
    // The source is not emptied: it leaves with the target's old body, so code that moves from a
    // string must not expect an empty one.
    EXPECT_EQ(b, "one");
}

TEST(KV_String, SelfAssignmentKeepsTheText) {
    KV_String s("keep");
    const KV_String &alias = s;
    // Here the string holds its own source: letting go of the old body before taking the new one
    // could free the text being assigned.
    s = alias;
    EXPECT_EQ(s, "keep");
}

TEST(KV_String, Index) {
    const KV_String s("Hello World");
    EXPECT_EQ(s.Index("o", 0), 4);
    EXPECT_EQ(s.Index("o", 5), 7);
    EXPECT_EQ(s.Index("WORLD", 0, KV_String::CaseCompare_Ignore), 6);
    EXPECT_EQ(s.Index("WORLD", 0), KV_NoMatch);
    // An empty pattern matches at the position where the search starts.
    EXPECT_EQ(s.Index("", 3), 3);
    // Six characters are wanted but only five remain from position 6, so the search must stop
    // before it reads past the end.
    EXPECT_EQ(s.Index("World!", 6), KV_NoMatch);
    EXPECT_TRUE(s.Contains("lo W"));
    EXPECT_EQ(s.FindIndexOfFirstOccurrence('W'), 6);
}

TEST(KV_String, LastOccurrenceStopsAtTheFirstNul) {
    const KV_String s("x-x\0x", 5);
    // The x at 4 lies behind the null at 3 and is not seen, although the length covers it.
    EXPECT_EQ(s.FindIndexOfLastOccurrence('x'), 2);
    EXPECT_EQ(KV_String("abcabc").FindIndexOfLastOccurrence("bc"), 4);
    // Unlike Index(), the search from the end does not find an empty pattern.
    EXPECT_EQ(KV_String("abc").FindIndexOfLastOccurrence(""), KV_NoMatch);
}

TEST(KV_String, Comparisons) {
    EXPECT_LT(KV_String("abc").CompareTo(KV_String("ABD"), KV_String::CaseCompare_Ignore), 0);
    EXPECT_EQ(KV_String("ab").CompareTo(KV_String("abc")), -1);
    EXPECT_EQ(KV_String("abc").CompareTo(KV_String("ab")), 1);
    EXPECT_EQ(KV_String("ABC").CompareTo(KV_String("abc"), KV_String::CaseCompare_Ignore), 0);
    const KV_String e9("\xE9");
    // The two overloads order bytes above 0x7F differently: 0xE9 comes after "e" against a
    // KV_String and before it against a C string. A sorted list must therefore stay with one of
    // them.
    EXPECT_GT(e9.CompareTo(KV_String("e")), 0);
    EXPECT_EQ(e9.CompareTo("e"), -1);
    EXPECT_EQ(KV_String("a").CompareTo(""), 1);
    EXPECT_EQ(KV_String().CompareTo(""), 0);
    EXPECT_EQ(KV_String("ab").CompareTo("abc"), -1);
    EXPECT_TRUE(KV_String("abc") == "abc");
    EXPECT_FALSE(KV_String("abc") == "ab");
    // Equality counts the whole length, so the null at 1 does not end the comparison.
    EXPECT_FALSE(KV_String("a\0b", 3) == "a");
}

TEST(KV_String, PrefixAndSuffix) {
    const KV_String s("filename.txt");
    EXPECT_TRUE(s.BeginsWith(KV_String("file")));
    EXPECT_TRUE(s.EndsWith(KV_String(".txt")));
    // The suffix has 14 characters and the text 12; its start would be at -2, so the lengths must
    // be compared first.
    EXPECT_FALSE(s.EndsWith(KV_String("x.filename.txt")));
    EXPECT_TRUE(s.BeginsWith(""));
    EXPECT_TRUE(s.BeginsWith("file"));
    EXPECT_FALSE(KV_String("ab").BeginsWith("abc"));
    const KV_CaseInsensitiveString ci("ReadMe.TXT");
    EXPECT_TRUE(ci.BeginsWith(KV_String("readme")));
    EXPECT_TRUE(ci.EndsWith(KV_String(".txt")));
    EXPECT_TRUE(KV_CaseInsensitiveString("ABC") == KV_CaseInsensitiveString("abc"));
}

TEST(KV_String, Hashes) {
    // The exact values are pinned, so any change to the algorithm fails here, even one that
    // spreads keys equally well.
    EXPECT_EQ(KV_String("abc").Hash(), 0x616203u);
    EXPECT_EQ(KV_String("abcd").Hash(), 0x646362E1u);
    EXPECT_EQ(KV_String("a").Hash(), 0x41u);
    EXPECT_EQ(KV_String("abc").Hash(KV_String::CaseCompare_Ignore), 0x8C03u);
    // Texts that are equal when case is ignored need equal hashes, or a table would look for them
    // in different places.
    EXPECT_EQ(KV_String("ABC").Hash(KV_String::CaseCompare_Ignore), 0x8C03u);
    EXPECT_EQ(KV_String("a").Hash(KV_String::CaseCompare_Ignore), 0x61u);
    EXPECT_EQ(KV_String().Hash(), 0u);
    EXPECT_EQ(KV_String().Hash(KV_String::CaseCompare_Ignore), 0u);
}

TEST(KV_String, PadAndStrip) {
    // Three fill characters are shared out, and the odd one goes to the left.
    EXPECT_EQ(KV_Pad("ab", 5, KV_String::Justify_Center, '*'), "**ab*");
    EXPECT_EQ(KV_Pad("ab", 5, KV_String::Justify_Left, '.'), "ab...");
    EXPECT_EQ(KV_Pad("ab", 5, KV_String::Justify_Right, '.'), "...ab");
    const KV_String text("  a  ");
    EXPECT_EQ(KV_Strip(text, Strip_Leading, ' '), "a  ");
    EXPECT_EQ(KV_Strip(text, Strip_Trailing, ' '), "  a");
    EXPECT_EQ(KV_Strip(text, Strip_Both, ' '), "a");
    const KV_String untouched("abc");
    // With nothing to remove, the same body comes back and no text is copied.
    EXPECT_EQ(KV_Strip(untouched, Strip_Both, ' ').GetRef(), untouched.GetRef());
    EXPECT_EQ(KV_Truncate(untouched, 5).GetRef(), untouched.GetRef());
    EXPECT_EQ(KV_Truncate(untouched, 2), "ab");
}

TEST(KV_String, Substrings) {
    const KV_String s("abcdef");
    EXPECT_EQ(s.Left(2), "ab");
    EXPECT_EQ(s.Left(10), "abcdef");
    EXPECT_EQ(s.Right(2), "ef");
    EXPECT_EQ(s.Remainder(4), "ef");
    // A start past the end gives an empty string, just as Left(10) stops at the six characters
    // there are.
    EXPECT_EQ(s.Remainder(9), "");
    EXPECT_EQ(KV_String("x") + "y" + KV_String("z"), "xyz");
    EXPECT_EQ("pre" + KV_String("fix"), "prefix");
}

TEST(KV_String, Fragments) {
    KV_String s("Hello World");
    const KV_ReadOnlyStringFragment word(s, 6, 5);
    EXPECT_TRUE(word == "World");
    // The first four characters agree, so the length has to count as well.
    EXPECT_FALSE(word == "Worl");
    EXPECT_EQ(word[0], 'W');
    EXPECT_TRUE(word == KV_String("World"));
    KV_StringFragment hello(s, 0, 5);
    // Writing to a fragment edits s itself: five characters give way to seven. word is not read
    // after this, since its start of 6 was counted in the old text and "World" now begins at 8.
    hello = "Goodbye";
    EXPECT_EQ(s, "Goodbye World");
    // s has 13 characters now, and 10 + 10 runs past its end.
    EXPECT_THROW(KV_ReadOnlyStringFragment(s, 10, 10), KV_Exception);
}

TEST(KV_String, BufferAccess) {
    KV_String s;
    // The call also sets the length to 3, which is why the comparison below works without
    // SetLength().
    char *p = s.GetBufferWithNoShrinkage(3);
    p[0] = 'x';
    p[1] = 'y';
    p[2] = 'z';
    EXPECT_EQ(s, "xyz");
    EXPECT_EQ(s.GetCapacity(), 15);
    p = s.GetExactBuffer(2);
    EXPECT_EQ(s.GetCapacity(), 2);
    s.InsureDistinctAndEmpty(8);
    EXPECT_TRUE(s.IsEmpty());
    EXPECT_EQ(s.GetCapacity(), 8);
    s.SetLength(0);
    s.Append('q', 3);
    EXPECT_EQ(s, "qqq");
    s.Prepend('-', 2);
    EXPECT_EQ(s, "--qqq");
    // Trims to the five characters held, not to the 15 the growth rule would give.
    s.FreeExcessCapacity();
    EXPECT_EQ(s.GetCapacity(), 5);
}

TEST(KV_String, AnIndexOutsideIsNeverUsed) {
    KV_String s("abc");
    EXPECT_THROW(s[3], KV_Exception);
    EXPECT_THROW(s[-1], KV_Exception);
    try {
        (void)s[5];
    } catch (const KV_Exception &e) {
        EXPECT_NE(Str(e.GetName()).find("IndexWithinBounds"), std::string::npos);
        EXPECT_NE(Str(e.GetName()).find("lib/KV_String"), std::string::npos);
    }
    // From here a failed assertion does not throw, so the code behind the index check runs: a read
    // gives 0 and a write must not reach the text.
    ScopedBadAssertAction quiet(KV_BadAssertAction_LogAndContinue);
    const KV_String &cs = s;
    EXPECT_EQ(cs[7], 0);
    s[9] = 'x';
    EXPECT_EQ(s, "abc");
    EXPECT_EQ(KV_String().GetFirstChar(), 0);
}
