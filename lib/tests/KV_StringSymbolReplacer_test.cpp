/*
 * Expands symbols in braces within a text and checks the conditional forms, the replacement
 * filter, updates of the symbol table and the formatters for numbers, dates, times and file names.
 * Process finds a closed pair of braces, splits off the name in upper case and passes it with the
 * raw parameters to ProcessSymbol; the standard class answers from its table, while EchoReplacer
 * shows what a subclass receives. A symbol that gets no answer stays in the text as written.
 */
#include "KV_StringSymbolReplacer.h"

#include "KVTestSupport.h"
#include "KV_DateAndTime.h"
#include "KV_FileName.h"

#include <gtest/gtest.h>

namespace {

class Replacer : public KV_StandardStringSymbolReplacer {
public:
    // The values serve the conditions: "0" fails IFNOTZERO, and a value of blanks alone counts as
    // null for IFNOTNULL.
    Replacer() {
        AddSymbol("Name", "Ann");
        AddSymbol("N", "0");
        AddSymbol("Count", "3");
        AddSymbol("Blank", "   ");
        AddSymbol("Pi", "3.14159");
    }
};

// Answers the empty name and echoes parameters, as a subclass may.
class EchoReplacer : public KV_AbstractStringSymbolReplacer {
public:
    // The symbol argument carries the name in and the replacement out; returning true says that it
    // was replaced.
    bool ProcessSymbol(KV_String &symbol, const KV_String &parameters) override {
        symbol = "<" + symbol + "|" + parameters + ">";
        return true;
    }
};

} // namespace

TEST(KV_StringSymbolReplacer, ProcessTable) {
    // Braces are matched in pairs, so in "{Pi {x}}" the inner pair is a parameter, which Pi
    // ignores. A true condition loses its operand and one space, and the rest is expanded:
    // "{IFNOTZERO Count has {Count} items}" gives "has 3 items", while a second space stays, as in
    // " two". An operand that is not in the table does not suppress the text, and "{IFNOTZERO
    // Missing text}" keeps even the operand.
    const struct {
        const char *Text, *Result;
    } cases[] = {
        {"Hi {name}!", "Hi Ann!"},
        {"{NAME}{Unknown x}", "Ann{Unknown x}"},
        {"{IFNOTZERO N has items}", ""},
        {"{IFNOTZERO Count has {Count} items}", "has 3 items"},
        {"{IFNOTNULL NAME Dear {Name}}", "Dear Ann"},
        {"{IFNOTNULL Blank x}", ""},
        {"{IFNOTZERO Missing text}", "Missing text"},
        {"{IFNOTZERO {Count} ok}", "ok"},
        {"{IFNOTZERO {N} ok}", ""},
        {"{IFNOTZERO {Count ok}", "{IFNOTZERO {Count ok}"},
        {"{IFNOTNULL  x}", "x"},
        {"{IFNOTNULL Name  two}", " two"},
        {"tail {abc", "tail {abc"},
        {"{a {b}", "{a {b}"},
        {"{}", "{}"},
        {"{ x}", "{ x}"},
        {"{Name", "{Name"},
        {"no symbols", "no symbols"},
        {"{Name}{Name}", "AnnAnn"},
        {"{Pi {x}}", "3.14159"},
    };
    Replacer r;
    for (const auto &c : cases)
        EXPECT_EQ(Str(r.Process(c.Text)), c.Result) << c.Text;
}

TEST(KV_StringSymbolReplacer, ParametersReachTheSubclass) {
    EchoReplacer e;
    // Nested symbols arrive unexpanded, and the blanks between name and parameters are dropped.
    EXPECT_EQ(e.Process("{Date \t{Month} {Day}}"), "<DATE|{Month} {Day}>");
    EXPECT_EQ(e.Process("{}"), "<|>");
    EXPECT_EQ(e.Process("{ x}"), "<|x>");
}

TEST(KV_StringSymbolReplacer, FilterAndCheckSymbol) {
    Replacer r;
    r.SetReplacementTextFilter([](const KV_String &value, const KV_String &) {
        return value == "0" ? KV_String("1") : "[" + value + "]";
    });
    // The filter runs before the condition is tested: N is "0" in the table but "1" after the
    // filter, so the text appears.
    EXPECT_EQ(r.Process("{Name} {IFNOTZERO N yes}"), "[Ann] yes");
    KV_String symbol("NAME");
    EXPECT_TRUE(r.CheckSymbol(symbol, KV_String()));
    EXPECT_EQ(symbol, "Ann");
    symbol = "IFNOTNULL";
    EXPECT_TRUE(r.CheckSymbol(symbol, "Name is {Name}"));
    EXPECT_EQ(symbol, "is [Ann]");
    symbol = "name"; // used as passed, not upper-cased
    EXPECT_FALSE(r.CheckSymbol(symbol, KV_String()));
    ScopedBadAssertAction action(KV_BadAssertAction_LogAndContinue);
    DebugLogCapture log;
    // A filter can be set only once; the second call fails a check, which is logged here.
    r.SetReplacementTextFilter([](const KV_String &v, const KV_String &) { return v; });
    EXPECT_NE(log.Text().find("not ReplacementTextFilter"), std::string::npos);
}

TEST(KV_StringSymbolReplacer, TableUpdates) {
    Replacer r;
    r.SetSymbolValue("NAME", "Bo");
    EXPECT_EQ(r.Process("{name}"), "Bo");
    ScopedBadAssertAction action(KV_BadAssertAction_LogAndContinue);
    DebugLogCapture log;
    // SetSymbolValue looks for the name exactly as passed, and the table holds it in upper case,
    // so "Name" finds nothing. AddSymbol ignores case and refuses "name" as a duplicate. Neither
    // call changes the value "Bo".
    r.SetSymbolValue("Name", "X");
    r.AddSymbol("name", "Y");
    EXPECT_EQ(r.Process("{name}"), "Bo");
    EXPECT_NE(log.Text().find("MatchingLink"), std::string::npos);
    EXPECT_NE(log.Text().find("not FindMatchingLink (Table [TableIndex], Key)"), std::string::npos);
}

TEST(KV_StringSymbolReplacer, DoubleDatatype) {
    EXPECT_EQ(KV_StringSymbolReplacer_DoubleDatatype::ProcessSymbol(3.14159, ".2"), "3.14");
    // A malformed precision gives the same result as no format.
    EXPECT_EQ(KV_StringSymbolReplacer_DoubleDatatype::ProcessSymbol(3.14159, ".x"),
              KV_StringSymbolReplacer_DoubleDatatype::ProcessSymbol(3.14159, ""));
    // With two candidates the later one wins: ".3" gives three decimals.
    EXPECT_EQ(Str(KV_StringSymbolReplacer_DoubleDatatype::ProcessSymbol(2.5, "a.1 b.3")), "2.500");
}

TEST(KV_StringSymbolReplacer, StandardFormatLists) {
    KV_StringSymbolReplacer_SymbolInfoListType list;
    KV_StringSymbolReplacer_DateDatatype::AppendStandardFormats(list, {"Date", "The date"});
    // The symbol itself comes first, without a parent, followed by five formats that name it as
    // theirs.
    ASSERT_EQ(list.GetNumElements(), 6);
    EXPECT_EQ(list[0].Symbol, "Date");
    EXPECT_EQ(list[0].ParentSymbolUpperCase, "");
    EXPECT_EQ(list[1].Symbol, "Date {Month} {Day} {Year}");
    EXPECT_EQ(list[1].SymbolUpperCase, "DATE {MONTH} {DAY} {YEAR}");
    EXPECT_EQ(list[1].ParentSymbolUpperCase, "DATE");
    EXPECT_EQ(list[5].Description, "Date in year-month-day format (2015-03-25)");
    KV_StringSymbolReplacer_TimeDatatype::AppendStandardFormats(list, {"Time", "The time"});
    EXPECT_EQ(list.GetNumElements(), 12);
    // Calls append to the same list, so the time entries start at index 6 and the file entries at
    // 12.
    EXPECT_EQ(list[9].Symbol, "Time {12Hour}:{Minute}:{Second} {AMPM}");
    KV_StringSymbolReplacer_FileNameDatatype::AppendStandardFormats(list, {"File", "The file"});
    EXPECT_EQ(list.GetNumElements(), 17);
    EXPECT_EQ(list[15].Description, "Path name (myfiles\\mydoc.txt)");
    // Equality looks at the upper-case symbol and ignores the description.
    EXPECT_TRUE(list[1] == KV_StringSymbolReplacer_SymbolInfoType("DATE {month} {day} {year}", "other"));
    EXPECT_TRUE(list[1] != list[2]);
}

TEST(KV_StringSymbolReplacer, DateTimeAndFileNameDatatypes) {
    const KV_Date date(10, 7, 1995);
    // Without parameters the datatype uses its default format, {Date} here and {Time} below; a
    // file name gives name and extension without the folder.
    EXPECT_EQ(KV_StringSymbolReplacer_DateDatatype::ProcessSymbol(date, ""), date.Format("{Date}"));
    EXPECT_EQ(KV_StringSymbolReplacer_DateDatatype::ProcessSymbol(date, "{Year}"), date.Format("{Year}"));
    EXPECT_EQ(Str(KV_StringSymbolReplacer_DateDatatype::ProcessSymbol(date, "{Year}")), "1995");
    const KV_Time time = KV_Time();
    EXPECT_EQ(KV_StringSymbolReplacer_TimeDatatype::ProcessSymbol(time, ""), time.Format("{Time}"));
    const KV_FileName file("/data/mydoc.txt");
    EXPECT_EQ(Str(KV_StringSymbolReplacer_FileNameDatatype::ProcessSymbol(file, "{Base}")), "mydoc");
    EXPECT_EQ(Str(KV_StringSymbolReplacer_FileNameDatatype::ProcessSymbol(file, "")), "mydoc.txt");
}
