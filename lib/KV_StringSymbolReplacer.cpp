/*
 * Scans a text once from left to right, copies everything outside braces and replaces each
 * balanced brace group by a command's output or a symbol's value. Process cuts a group into an
 * upper-case name and raw parameters, offers them first to ProcessCommand and then to the virtual
 * ProcessSymbol, and passes a found value through the optional filter. ProcessCommand calls
 * Process again for its conditional text, so groups nested there are resolved on that inner pass.
 * The rest formats doubles and builds the lists of standard formats, whose entries follow the same
 * name and parameters syntax.
 */
#include "KV_StringSymbolReplacer.h"

#include "KVLOW_Char.h"
#include "KV_Assert.h"
#include "KV_SetFormat.h"
#include "KV_StackTrace.h"
#include "KV_StringStream.h"
#include "KV_ToString.h"

namespace {

constexpr char SourceFile[] = "lib/KV_StringSymbolReplacer";

bool IsSymbolWhitespace(char c) {
    return c == ' ' || c == '\t' || c == '\r' || c == '\n';
}

// The end of the run of ASCII letters and digits from i.
int32_t EndOfName(const char *p, int32_t i, int32_t n) {
    // Returns i itself when no name character stands there, so an empty name is possible and
    // callers must cope with it.
    while (i < n && KVLOW_Char::IsLetterOrDigit(p[i]))
        ++i;
    return i;
}

// The "}" that brings the depth, 1 at i, to 0; n when there is none.
int32_t FindBalancingBrace(const char *p, int32_t i, int32_t n) {
    // The scan starts behind the opening brace, hence depth 1. In "{A {B} c}" it starts at index
    // 2, rises to 2 at index 3, falls to 1 at index 5 and returns 8, where the depth reaches 0.
    for (int32_t depth = 1; i < n; ++i) {
        if (p[i] == '{')
            ++depth;
        else if (p[i] == '}' && --depth == 0)
            return i;
    }
    return n;
}

KV_String Slice(const char *p, int32_t begin, int32_t end) {
    return KV_String(p + begin, end - begin);
}

} // namespace

// Without a filter the value goes through unchanged; calling an empty functor is avoided here, so
// callers need not check.
KV_String KV_AbstractStringSymbolReplacer::Filter(const KV_String &value, const KV_String &parameters) const {
    return ReplacementTextFilter.IsEmpty() ? value : ReplacementTextFilter(value, parameters);
}

void KV_AbstractStringSymbolReplacer::SetReplacementTextFilter(const ReplacementTextFilterType &filter) {
    KV_AssertText(ReplacementTextFilter.IsEmpty(), "not ReplacementTextFilter", SourceFile);
    ReplacementTextFilter = filter;
}

KV_String KV_AbstractStringSymbolReplacer::Process(const KV_String &aString) {
    KV_TRACE("KV_String KV_AbstractStringSymbolReplacer::Process(const KV_String&)");
    KV_TRACE_VARIABLE(aString);
    const char *p = aString.GetCharPtr();
    const int32_t n = aString.GetLength();
    KV_String result;
    int32_t i = 0;
    while (i < n) {
        int32_t open = i;
        while (open < n && p[open] != '{')
            ++open;
        // Also copies the tail when no further brace was found, so it has to come before the
        // break.
        result.Append(p + i, open - i);
        if (open >= n)
            break;
        // The first character that is no letter or digit ends the name, white space or not:
        // "{Price.2}" gives the name PRICE and the parameters ".2".
        const int32_t nameEnd = EndOfName(p, open + 1, n);
        const int32_t close = nameEnd < n ? FindBalancingBrace(p, nameEnd, n) : n;
        // An unbalanced group ends the scan. Everything from its opening brace on is copied
        // literally, including complete groups further in.
        if (close >= n) {
            result.Append(p + open, n - open);
            break;
        }
        int32_t parametersStart = nameEnd;
        // White space is dropped only in front of the parameters; at their end it is kept and
        // reaches the handler.
        while (parametersStart < close && IsSymbolWhitespace(p[parametersStart]))
            ++parametersStart;
        const KV_String name = KV_ToUpper(Slice(p, open + 1, nameEnd));
        const KV_String parameters = Slice(p, parametersStart, close);
        if (!ProcessCommand(name, parameters, result)) {
            // ProcessSymbol overwrites its argument, so it gets a copy of the name. An unknown
            // symbol is copied from the source text instead, which keeps its original letter case
            // and spacing.
            KV_String value = name;
            if (ProcessSymbol(value, parameters))
                result += Filter(value, parameters);
            else
                result.Append(p + open, close + 1 - open);
        }
        // Scanning resumes behind the group in the source, so braces inside an inserted value are
        // not expanded.
        i = close + 1;
    }
    return result;
}

// The parameters are a test symbol followed by the conditional text. In "{IFNOTZERO Count {Count}
// items}" the test symbol is COUNT and "{Count} items" is written only if its value is not zero. A
// test symbol with parameters of its own stands in braces, as in "{IFNOTNULL {Date {Year}} text}".
// When the test symbol is missing or unknown, the parameters are written literally without the
// command name, and the command still counts as handled.
bool KV_AbstractStringSymbolReplacer::ProcessCommand(const KV_String &SymbolName,
                                                     const KV_String &SymbolParameters, KV_String &output) {
    if (!(SymbolName == "IFNOTZERO") && !(SymbolName == "IFNOTNULL"))
        return false;
    KV_TRACE("bool KV_AbstractStringSymbolReplacer::ProcessCommand(const KV_String&, const KV_String&, "
             "KV_String&)");
    KV_TRACE_VARIABLE(SymbolParameters);
    const char *p = SymbolParameters.GetCharPtr();
    const int32_t n = SymbolParameters.GetLength();
    KV_String TestSymbolName, TestSymbolParameters;
    int32_t textStart;
    if (n > 0 && p[0] == '{') {
        const int32_t nameEnd = EndOfName(p, 1, n);
        const int32_t close = nameEnd < n ? FindBalancingBrace(p, nameEnd, n) : n;
        // Parameters cut out by Process are balanced, so this case arises only for parameters
        // handed in directly, for example through CheckSymbol.
        if (close >= n) {
            output += SymbolParameters;
            return true;
        }
        int32_t parametersStart = nameEnd;
        while (parametersStart < close && IsSymbolWhitespace(p[parametersStart]))
            ++parametersStart;
        TestSymbolName = Slice(p, 1, nameEnd);
        TestSymbolParameters = Slice(p, parametersStart, close);
        textStart = close + 1;
    } else {
        const int32_t nameEnd = EndOfName(p, 0, n);
        TestSymbolName = Slice(p, 0, nameEnd);
        textStart = nameEnd;
    }
    KV_TRACE_VARIABLE(TestSymbolName);
    KV_TRACE_VARIABLE(TestSymbolParameters);
    TestSymbolName.ToUpper();
    if (TestSymbolName.IsEmpty()) {
        output += SymbolParameters;
        return true;
    }
    // Just one separator is removed; further white space belongs to the conditional text and is
    // written with it.
    if (textStart < n && IsSymbolWhitespace(p[textStart]))
        ++textStart;
    KV_String value = TestSymbolName;
    if (!ProcessSymbol(value, TestSymbolParameters)) {
        output += SymbolParameters;
        return true;
    }
    // The test sees the filtered value, the one that would be inserted, so a filter can change the
    // outcome.
    value = Filter(value, TestSymbolParameters);
    bool counts;
    if (SymbolName == "IFNOTNULL") {
        // A value made up only of spaces counts as null.
        counts = !KV_Strip(value, Strip_Trailing, ' ').IsEmpty();
    } else {
        KV_Assert(SymbolName == "IFNOTZERO", SourceFile);
        bool error = false;
        const double number = KV_StringSubs::StringToDouble(value, error);
        // A value that cannot be read as a number counts as not zero, so its text is written.
        counts = error || number != 0;
    }
    // The recursive call resolves symbols and further commands inside the text. When the test
    // fails nothing is appended and the whole group vanishes.
    if (counts)
        output += Process(Slice(p, textStart, n));
    return true;
}

bool KV_AbstractStringSymbolReplacer::CheckSymbol(KV_String &symbol, const KV_String &parameters) {
    // ProcessCommand appends to its output while still reading the name, so it needs an empty
    // string of its own rather than symbol.
    KV_String output;
    if (ProcessCommand(symbol, parameters, output)) {
        symbol = output;
        return true;
    }
    return ProcessSymbol(symbol, parameters);
}

void KV_StandardStringSymbolReplacer::AddSymbol(const KV_String &name, const KV_String &value) {
    // Process looks names up in upper case; storing them the same way makes "{name}" and "{Name}"
    // find one entry.
    Table.AddNew(KV_ToUpper(name), value);
}

void KV_StandardStringSymbolReplacer::SetSymbolValue(const KV_String &name, const KV_String &value) {
    Table.UpdateExisting(name, value);
}

bool KV_StandardStringSymbolReplacer::ProcessSymbol(KV_String &symbol, const KV_String &) {
    // The argument is both key and destination. The temporary copy keeps the key intact while the
    // value is written over symbol.
    return Table.GetValue(KV_String(symbol), symbol);
}

KV_StringSymbolReplacer_SymbolInfoType::KV_StringSymbolReplacer_SymbolInfoType(const KV_String &symbol,
                                                                               const KV_String &description)
    : Symbol(symbol), Description(description), SymbolUpperCase(KV_ToUpper(symbol)) {}

KV_StringSymbolReplacer_SymbolInfoType::KV_StringSymbolReplacer_SymbolInfoType(const KV_String &symbol,
                                                                               const KV_String &description,
                                                                               const KV_String &parentSymbol)
    : Symbol(symbol), Description(description), SymbolUpperCase(KV_ToUpper(symbol)),
      ParentSymbolUpperCase(KV_ToUpper(parentSymbol)) {}

// Other characters in the parameters are skipped, as is a period with no digit behind it. For
// ".12" the digits run from index 1 to 3, and "12" sets 12 decimal places.
KV_String KV_StringSymbolReplacer_DoubleDatatype::ProcessSymbol(double value, const KV_String &parameters) {
    KV_StringStream text;
    const char *p = parameters.GetCharPtr();
    const int32_t n = parameters.GetLength();
    for (int32_t i = 0; i < n; ++i) {
        if (p[i] != '.' || i + 1 >= n || !KVLOW_Char::IsDigit(p[i + 1]))
            continue;
        int32_t end = i + 1;
        while (end < n && KVLOW_Char::IsDigit(p[end]))
            ++end;
        bool error = false;
        const int32_t digits = KV_StringSubs::StringToInt32(p + i + 1, end - i - 1, error, 10);
        if (!error && digits != -9999999)
            text << KV_SetNumDigitsPastDecimalPoint(digits);
        // The loop's own increment then moves to the first character behind the digits.
        i = end - 1;
    }
    // The precision has to be in the stream before the value is written.
    text << value;
    return text;
}

namespace {

struct FormatVariant {
    const char *Suffix;
    const char *Description;
};

// Puts the base symbol first and its variants after it. Base "Date" with the suffix " {Year}"
// becomes "Date {Year}" with the parent DATE; the suffix's leading space separates name and
// format.
template <size_t N>
void AppendVariants(KV_StringSymbolReplacer_SymbolInfoListType &list,
                    const KV_StringSymbolReplacer_SymbolInfoType &base, const FormatVariant (&variants)[N]) {
    list.Append(base);
    for (const FormatVariant &v : variants)
        list.Append(
            KV_StringSymbolReplacer_SymbolInfoType(base.Symbol + v.Suffix, v.Description, base.Symbol));
}

} // namespace

// The date, time and file name handlers write their values in KV_DateAndTime.cpp and
// KV_FileUtils.cpp, beside the formats they use: those formats are built on this replacer.

void KV_StringSymbolReplacer_DateDatatype::AppendStandardFormats(
    KV_StringSymbolReplacer_SymbolInfoListType &list, const KV_StringSymbolReplacer_SymbolInfoType &base) {
    static const FormatVariant Variants[] = {
        {" {Month} {Day} {Year}", "Month-day-year format (July 10 1995)"},
        {" {Day} {Month} {Year}", "Day-month-year format (10 July, 1995)"},
        {" {DayOfWeek}, {Month} {Day} {Year}", "Day of week-month-day-year format (Monday, July 10 1995)"},
        {" {DayOfWeek}, {Day} {Month} {Year}", "Day of week-day-month-year format (Monday, 10 July 1995)"},
        {" {Year}-{MonthIndex2Digit}-{Day2Digit}", "Date in year-month-day format (2015-03-25)"},
    };
    AppendVariants(list, base, Variants);
}

void KV_StringSymbolReplacer_TimeDatatype::AppendStandardFormats(
    KV_StringSymbolReplacer_SymbolInfoListType &list, const KV_StringSymbolReplacer_SymbolInfoType &base) {
    // Names such as 12HourTime work because EndOfName accepts a digit in first place.
    static const FormatVariant Variants[] = {
        {" {12HourTime}", "Hours:minutes, 12 hour clock format (10:02 PM)"},
        {" {24HourTime}", "Hours:minutes, 24 hour clock format (22:02)"},
        {" {12Hour}:{Minute}:{Second} {AMPM}", "Hours:minutes:seconds, 12 hour clock format (10:02:45 PM)"},
        {" {24Hour}:{Minute}:{Second}", "Hours:minutes:seconds, 24 hour clock format (22:02:45)"},
        {" {24Hour}-{Minute}-{Second}", "Hours-minutes-seconds, 24 hour clock format (22-02-45)"},
    };
    AppendVariants(list, base, Variants);
}

void KV_StringSymbolReplacer_FileNameDatatype::AppendStandardFormats(
    KV_StringSymbolReplacer_SymbolInfoListType &list, const KV_StringSymbolReplacer_SymbolInfoType &base) {
    static const FormatVariant Variants[] = {
        {" {Base}", "File name base (mydoc)"},
        {" {FileName}", "File name base and extension (mydoc.txt)"},
        {" {PathName}", "Path name (myfiles\\mydoc.txt)"},
        {" {AbsolutePathName}", "Absolute path name (c:\\users\\myfiles\\mydoc.txt)"},
    };
    AppendVariants(list, base, Variants);
}
