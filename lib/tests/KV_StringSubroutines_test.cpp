/*
 * Checks the string helpers on short inputs chosen for their edges: empty text, zero bytes, mixed
 * line ends, unpaired quotes and positions outside the text. The helpers return their result and
 * leave the argument alone, and two tests also compare GetRef to show that unchanged text comes
 * back without a copy. The last test builds a character map rule by rule, where the order of the
 * calls matters.
 */
#include "KV_StringSubroutines.h"

#include "KVLOW_Char.h"
#include "KVTestSupport.h"

#include <gtest/gtest.h>

using namespace KV_StringSubs;

TEST(KV_StringSubs, Capitalize) {
    const KV_String title("the lord of the rings");
    EXPECT_EQ(Capitalize(title, Capitalization_Title), "The Lord of the Rings");
    EXPECT_EQ(Capitalize(title, Capitalization_AllWords), "The Lord Of The Rings");
    EXPECT_EQ(Capitalize(title, Capitalization_FirstWord), "The lord of the rings");
    // Capitals already present are kept: "Of" stays, though a title leaves a small word lower-case
    // in the middle.
    EXPECT_EQ(Capitalize("save Of file", Capitalization_Title), "Save Of File");
    EXPECT_EQ(Capitalize("open \"the\" door", Capitalization_Title), "Open \"the\" Door");
    EXPECT_EQ(Capitalize("  \t", Capitalization_Title), "  \t");
    // The last word is capitalised even when it is a small one, as the first is.
    EXPECT_EQ(Capitalize("go to", Capitalization_Title), "Go To");
    EXPECT_EQ(Capitalize("wait till then", Capitalization_Title), "Wait till Then");
}

TEST(KV_StringSubs, DisplayForms) {
    // Titles are cut to 256 characters.
    EXPECT_EQ(FormatAsGUITitle(KV_String('x', 300)).GetLength(), 256);
    EXPECT_EQ(FormatAsGUITitle("a\tb\nc\rd"), "a b c d");
    // Control characters turn into '*', but the tab and the byte above 0x7F pass through.
    EXPECT_EQ(FormatForDisplayAsASCIIText(KV_String("a\x01\tb\x7f\xE9", 6)), "a*\tb*\xE9");
    EXPECT_EQ(ToSingleLine("a\r\nb\tc"), "a b c");
    // A line feed that already follows a carriage return gets no second one.
    EXPECT_EQ(AddCarriageReturns("\na\r\nb\n"), "\r\na\r\nb\r\n");
    EXPECT_EQ(RemoveCarriageReturns(KV_String("a\r\nb\0\r", 6)), "a\nb");
    EXPECT_EQ(Clean("  MiXed  "), "mixed");
}

TEST(KV_StringSubs, StripWhiteSpace) {
    const KV_String text("\ta ");
    EXPECT_EQ(StripWhiteSpace(text, Strip_Both), "a");
    EXPECT_EQ(StripWhiteSpace(text, Strip_Leading), "a ");
    EXPECT_EQ(StripWhiteSpace(text, Strip_Trailing), "\ta");
    EXPECT_EQ(StripWhiteSpace(" \r\n ", Strip_Both), "");
    const KV_String clean("abc");
    EXPECT_EQ(StripWhiteSpace(clean, Strip_Both).GetRef(), clean.GetRef());
    // Multiline mode strips every line by itself and writes line ends as a bare line feed.
    EXPECT_EQ(StripWhiteSpace(" a \r\n b ", Strip_Both, StripMode_Multiline), "a\nb");
    EXPECT_EQ(StripWhiteSpace("x \n", Strip_Both, StripMode_Multiline), "x\n");
    EXPECT_THROW(StripWhiteSpace("a", Strip_Both, static_cast<StripModeType>(7)), KV_Exception);
}

TEST(KV_StringSubs, LayoutAndQuotes) {
    EXPECT_EQ(RemoveWhiteSpace(" a b\tc\n"), "abc");
    EXPECT_EQ(Indent("a\r\nb", "> "), "> a\n> b");
    EXPECT_EQ(Indent("", "> "), "");
    // A tab becomes a fixed number of spaces and does not fill up to a column; filling to column 3
    // would give two here.
    EXPECT_EQ(ExpandTabs("a\tb", 3), "a   b");
    EXPECT_EQ(AddQuotesIfNecessary("a b", '"', '"'), "\"a b\"");
    EXPECT_EQ(AddQuotesIfNecessary("\"a b", '"', '"'), "\"a b\"");
    EXPECT_EQ(AddQuotesIfNecessary("ab", '"', '"'), "ab");
    // Quotes are removed wherever they stand, paired or not.
    EXPECT_EQ(StripQuotes("a\"b", '"', '"'), "ab");
    EXPECT_EQ(StripQuotes("<x>y<", '<', '>'), "xy");
    const KV_String plain("plain");
    EXPECT_EQ(StripQuotes(plain, '"', '"').GetRef(), plain.GetRef());
}

TEST(KV_StringSubs, CharacterClasses) {
    EXPECT_TRUE(ContainsAny("ab1", KVLOW_Char::CharClass_Digit));
    EXPECT_FALSE(ContainsAny("", KVLOW_Char::CharClass_Digit));
    EXPECT_TRUE(ContainsOnly("", KVLOW_Char::CharClass_Digit));
    EXPECT_TRUE(ContainsOnly("12ab_", 0x407));
    EXPECT_FALSE(ContainsOnly("12 ab", 0x407));
    EXPECT_EQ(PassChars("0x1F-zz", KVLOW_Char::CharClass_HexDigit), "01F");
    EXPECT_EQ(RemoveChars("a1b2", KVLOW_Char::CharClass_Digit), "ab");
    EXPECT_EQ(RemoveChars(KV_String("a-b_c"), KV_String("-_")), "abc");
}

TEST(KV_StringSubs, LinesAndCoordinates) {
    EXPECT_EQ(CountLines("no line feed"), 0);
    EXPECT_EQ(CountLines("a\nb"), 1);
    // Counting stops at the zero byte, so the second dot is not seen.
    EXPECT_EQ(CountChars(KV_String("a.b\0.", 5), '.'), 1);
    EXPECT_EQ(GetFirstLine("first\r\nsecond"), "first");
    EXPECT_EQ(GetFirstLine("one\ntwo\rthree"), "one");
    const KV_String text("ab\ncde");
    EXPECT_EQ(LineColumnToIndexTextCoordinates(text, {5, 0}), 6);
    EXPECT_EQ(LineColumnToIndexTextCoordinates(text, {1, 2}), 5);
    EXPECT_EQ(LineColumnToIndexTextCoordinates(text, {0, 9}), 6);
    EXPECT_EQ(LineColumnToIndexTextCoordinates(text, {0, 1}), 1);
    const LineColumnType end = IndexToLineColumnTextCoordinates(text, 99);
    EXPECT_EQ(end.Line, 1);
    EXPECT_EQ(end.Column, 3);
    const LineColumnType start = IndexToLineColumnTextCoordinates(text, 2);
    EXPECT_EQ(start.Line, 0);
    EXPECT_EQ(start.Column, 2);
}

TEST(KV_StringSubs, CommaSeparatedLists) {
    EXPECT_EQ(FormatAsCommaSeparatedList(KV_GetStringLineIterator("", '\n', 1), 1), "none");
    EXPECT_EQ(FormatAsCommaSeparatedList(KV_GetStringLineIterator("", '\n', 1), 0), "");
    EXPECT_EQ(FormatAsCommaSeparatedList(KV_GetStringLineIterator("a\nb\nc", '\n', 0), 1), "a, b, c");
}

TEST(KV_StringCharTransformation, MapsEveryByte) {
    KV_StringCharTransformation t;
    t.AddReplaceChars(KVLOW_Char::CharClass_Digit, '#');
    // A later rule replaces an earlier one for the same character: '7' is exempted from the digit
    // rule only because it is added after it. The zero byte is mapped like any other, so 6 bytes
    // become 4.
    t.AddPassChar('7');
    t.AddDeleteChars(KVLOW_Char::CharClass_Space);
    EXPECT_EQ(t.Transform(KV_String("a 1 7\0", 6)), KV_String("a#7\0", 4));
}
