/*
 * Keeps dates as a Modified Julian Date day number and times of day as milliseconds since
 * midnight, and turns both into and out of calendar fields, text, binary streams, hashes and
 * registry items. A point in time pairs the two and carries overflow from the time into the date.
 * Formatting goes through symbol replacers that expand names in braces; parsing runs small
 * matchers over a shared cursor, which throw on a mismatch and are caught before control returns
 * to the caller. Elapsed time is measured separately, on the performance counter and the system
 * tick count. KV_DateAndTime_RegisterTypes ties the registry classes and trace formatters to their
 * numbers.
 */
#include "KV_DateAndTime.h"

#include "KVLOW_Char.h"
#include "KVLOW_WINBASE.h"
#include "KV_Assert.h"
#include "KV_BinaryStreamFormatter.h"
#include "KV_MD4.h"
#include "KV_Registry.h"
#include "KV_RegistryItemClasses.h"
#include "KV_StringStream.h"
#include "KV_StringSymbolReplacer.h"
#include "KV_ToString.h"

#include <cmath>
#include <new>
#include <w32_kernel.h>

namespace {

const char *const SourceFile = "lib/KV_DateAndTime";

// --- measuring ---

int64_t PreciseTickCount(int64_t unitsPerSecond) {
    LARGE_INTEGER frequency;
    LARGE_INTEGER counter;
    ::QueryPerformanceFrequency(&frequency);
    ::QueryPerformanceCounter(&counter);
    // A zero frequency would otherwise divide by zero below.
    if (frequency.QuadPart == 0)
        return 0;
    // The product needs more than 64 bits: at 10,000,000 counts a second, twelve days of counting
    // is about 1.04e13, and times 1,000,000 that passes the int64_t limit of about 9.22e18.
    // Multiplying before dividing keeps the fraction of a second that dividing first would lose.
    const __int128 product = static_cast<__int128>(counter.QuadPart) * unitsPerSecond;
    return static_cast<int64_t>(product / frequency.QuadPart);
}

// --- calendar ---

int32_t Trunc(double v) {
    // Rounds toward zero, as the calendar formulas below require; rounding to nearest would shift
    // their results by a day.
    return static_cast<int32_t>(std::trunc(v));
}

// Index 0 is Sunday, which is the numbering GetDayOfWeekIndex produces.
const char *const DayOfWeekNames[7] = {"Sunday",   "Monday", "Tuesday", "Wednesday",
                                       "Thursday", "Friday", "Saturday"};
// Both the formatter and the parser use these names, and the abbreviations are their first three
// letters, so a change here alters what is written and what is accepted.
const char *const MonthNames[12] = {"January", "February", "March",     "April",   "May",      "June",
                                    "July",    "August",   "September", "October", "November", "December"};

// Meeus's method; before 15 October 1582 (reached only past a failed assertion) the Julian calendar.
int32_t DayMonthYearToModifiedJulianDate(const KV_Date::DMYType &DMY) {
    KV_Assert(KV_Date::IsLegalDate(DMY), SourceFile);
    int32_t y = DMY.Year;
    int32_t m = DMY.Month;
    // January and February count as months 13 and 14 of the year before, which puts the leap day
    // at the end of the counted year where it cannot disturb the month lengths.
    if (m == 1 || m == 2) {
        y -= 1;
        m += 12;
    }
    // A is the century and B the Gregorian correction for century years that are not leap years.
    // For 1 January 2000 the shifted year is 1999, so A is 19 and B is 4 - 19 + 2 = -13.
    const int32_t A = Trunc(y / 100.0);
    int32_t B = A / 4 - A + 2;
    const bool beforeGregorian =
        DMY.Year < 1582 || (DMY.Year == 1582 && (DMY.Month < 10 || (DMY.Month == 10 && DMY.Day < 15)));
    if (beforeGregorian)
        B = 0;
    // For 1 January 2000 the terms are 730134 for the years and 428 for month 13; less 679006 that
    // gives 51556, and with B = -13 and day 1 the result is 51544.
    return B + Trunc(Trunc(365.25 * y) + Trunc(30.6001 * (m + 1)) - 679006.0) + DMY.Day;
}

// The inverse of the function above, passing through the Julian day number. Day 51544 gives A =
// 2451558, B = 2453082, C = 6715, D = 2452653 and E = 14, which is day 1, month 1, year 2000.
KV_Date::DMYType ModifiedJulianDateToDayMonthYear(int32_t mjd) {
    const int32_t Z = mjd + 2400001;
    int32_t A = Z;
    // Day -100840 is 15 October 1582, the first Gregorian day. From there on the century leap days
    // that were left out are added back; earlier days keep A equal to Z and so come out in the
    // Julian calendar.
    if (mjd >= -100840) {
        const int32_t alpha = Trunc((Z - 1867216.25) / 36524.25);
        A = mjd + alpha - alpha / 4 + 2400002;
    }
    const int32_t B = A + 1524;
    const int32_t C = Trunc((B - 122.1) / 365.25);
    const int32_t D = Trunc(365.25 * C);
    const int32_t E = Trunc((B - D) / 30.6001);
    KV_Date::DMYType DMY;
    DMY.Day = Trunc((B - D) - Trunc(30.6001 * E));
    // E counts months from a year that starts in March, so 14 and 15 are January and February and
    // belong to the following year, which the next statement adds.
    DMY.Month = E < 14 ? E - 1 : E - 13;
    DMY.Year = C - 4716 + ((DMY.Month == 1 || DMY.Month == 2) ? 1 : 0);
    return DMY;
}

// These bounds are computed during static initialization. The conversion checks its argument with
// the day, month and year form of IsLegalDate, which compares with literal years; if that form
// used these bounds instead, it would read them before they were set.
const int32_t LowestDate = DayMonthYearToModifiedJulianDate(KV_Date::DMYType(1, 1, 1583));
const int32_t HighestDate = DayMonthYearToModifiedJulianDate(KV_Date::DMYType(31, 12, 2999));

// Both assertions want every field inside its own range, so 24:00 and second 60 are refused. The
// largest result, for 23:59:59.999, is 86399999 and fits an int32_t.
int32_t HMSToMilliseconds(const KV_Time::HMSType &HMS) {
    KV_AssertText(HMS.Hours < KV_HoursPerDay && HMS.Minutes < KV_MinutesPerHour &&
                      HMS.Seconds < KV_SecondsPerMinute && HMS.Milliseconds < KV_MillisecondsPerSecond,
                  "HMS.Hours < KV_HoursPerDay and HMS.Minutes < KV_MinutesPerHour and HMS.Seconds < "
                  "KV_SecondsPerMinute and HMS.Milliseconds < KV_MillisecondsPerSecond",
                  SourceFile);
    KV_AssertText(HMS.Hours >= 0 && HMS.Minutes >= 0 && HMS.Seconds >= 0 && HMS.Milliseconds >= 0,
                  "HMS.Hours >= 0 and HMS.Minutes >= 0 and HMS.Seconds >= 0 and HMS.Milliseconds >= 0",
                  SourceFile);
    return ((HMS.Hours * 60 + HMS.Minutes) * 60 + HMS.Seconds) * 1000 + HMS.Milliseconds;
}

KV_Date DateFromSystemTime(const SYSTEMTIME &st) {
    return KV_Date(st.wDay, st.wMonth, st.wYear);
}

KV_Time TimeFromSystemTime(const SYSTEMTIME &st) {
    return KV_Time(st.wHour, st.wMinute, st.wSecond, st.wMilliseconds);
}

SYSTEMTIME LocalSystemTime() {
    SYSTEMTIME st;
    KVLOW_WINBASE::GetLocalTime(&st);
    return st;
}

SYSTEMTIME UniversalSystemTime() {
    SYSTEMTIME st;
    KVLOW_WINBASE::GetSystemTime(&st);
    return st;
}

// A number with a fixed count of digits, padded with zeros.
KV_String Digits(int32_t value, int32_t width) {
    KV_StringStream s(0);
    s << KV_TextFormatterAttributeType_Width(width) << KV_TextFormatterAttributeType_PadChar('0') << value;
    return s;
}

KV_String Decimal(int32_t value) {
    KV_StringStream s(0);
    s << value;
    return s;
}

// --- symbol replacement ---

class DateFormatSymbolReplacer : public KV_AbstractStringSymbolReplacer {
public:
    // Keeps only a pointer, so the date must outlive the replacer. KV_Date::Format meets this by
    // building the replacer on its own stack.
    explicit DateFormatSymbolReplacer(const KV_Date *date) : Date(date) {}

    // Composite symbols such as DATE are expanded by running Process on a smaller format, which
    // comes back here for its parts. A composite must therefore not name itself, directly or
    // through another. Symbols are tested in capitals although the formats write them in mixed
    // case.
    bool ProcessSymbol(KV_String &symbol, const KV_String &) override {
        int32_t day, month, year;
        Date->Get(day, month, year);
        if (symbol == "DATE" || symbol == "MDYDATE")
            symbol = Process("{Month} {Day}, {Year}");
        else if (symbol == "DMYDATE")
            symbol = Process("{Day} {Month} {Year}");
        else if (symbol == "FULLDATE")
            symbol = Process("{DayOfWeek}, {Month} {Day}, {Year}");
        else if (symbol == "DAY")
            symbol = Decimal(day);
        else if (symbol == "DAY2DIGIT")
            symbol = Digits(day, 2);
        else if (symbol == "MONTH")
            symbol = Date->GetMonthName();
        else if (symbol == "MONTHABBREV3CHAR")
            symbol = Date->GetMonthAbbreviation();
        else if (symbol == "MONTHINDEX")
            symbol = Decimal(month);
        else if (symbol == "MONTHINDEX2DIGIT")
            symbol = Digits(month, 2);
        else if (symbol == "YEAR")
            symbol = Decimal(year);
        else if (symbol == "YEAR2DIGIT")
            symbol = Digits(year % 100, 2);
        else if (symbol == "DAYOFWEEK")
            symbol = Date->GetDayOfWeekName();
        else if (symbol == "DAYOFWEEKABBREV3CHAR")
            symbol = Date->GetDayOfWeekAbbreviation();
        else if (symbol == "DAYOFYEAR")
            symbol = KV_ToString(Date->GetDayOfYear(), KV_String());
        else
            return false;
        // True means that symbol now holds the replacement. The false answer above matters to
        // KV_PointInTime::Format, which relies on this pass leaving time symbols in the text for
        // the time replacer.
        return true;
    }

private:
    const KV_Date *Date;
};

class TimeFormatSymbolReplacer : public KV_AbstractStringSymbolReplacer {
public:
    explicit TimeFormatSymbolReplacer(const KV_Time *time) : Time(time) {}

    // Works like the date replacer, with time symbols that share no name with the date symbols.
    // That keeps the two passes of KV_PointInTime::Format from taking each other's symbols.
    bool ProcessSymbol(KV_String &symbol, const KV_String &) override {
        int32_t h, minute, second, millisecond;
        Time->Get(h, minute, second, millisecond);
        // The twelve-hour clock has no hour 0: 0 becomes 12, 12 stays 12 and 13 becomes 1. AMPM is
        // decided separately, from 43200000 milliseconds, so noon itself is PM and midnight is AM.
        const int32_t hour12 = h == 0 ? 12 : (h <= 12 ? h : h - 12);
        if (symbol == "TIME" || symbol == "12HOURTIME")
            symbol = Process("{12Hour}:{Minute} {AMPM}");
        else if (symbol == "24HOURTIME")
            symbol = Process("{24Hour}:{Minute}");
        else if (symbol == "EXACTTIME" || symbol == "12HOUREXACTTIME")
            symbol = Process("{12Hour}:{Minute}:{Second} {AMPM}");
        else if (symbol == "24HOUREXACTTIME")
            symbol = Process("{24Hour}:{Minute}:{Second}");
        else if (symbol == "12HOUR")
            symbol = Decimal(hour12);
        else if (symbol == "12HOUR2DIGIT")
            symbol = Digits(hour12, 2);
        else if (symbol == "HOUR" || symbol == "24HOUR")
            symbol = Decimal(h);
        else if (symbol == "24HOUR2DIGIT")
            symbol = Digits(h, 2);
        else if (symbol == "MINUTE")
            symbol = Digits(minute, 2);
        else if (symbol == "SECOND")
            symbol = Digits(second, 2);
        else if (symbol == "MILLISECOND")
            symbol = Digits(millisecond, 3);
        else if (symbol == "AMPM")
            symbol = Time->GetMillisecondsSinceMidnight() >= 43200000 ? "PM" : "AM";
        else
            return false;
        return true;
    }

private:
    const KV_Time *Time;
};

// --- parsing ---

struct ParseStateType {
    // The cursor carries no length. Scanning ends because the zero byte that terminates the text
    // matches none of the character classes the loops accept, so the text must be zero-terminated
    // and must outlive the parse.
    const char *TextToParse;
    int32_t Index;
    char Current() const { return TextToParse[Index]; }
};

// Thrown by a matcher when the text does not fit. ParseWith and KV_PointInTime::Parse catch it and
// answer false, so a new entry point to the matchers has to catch it as well.
class ParseFail {};

bool IsParseWhiteSpace(char c) {
    return KVLOW_Char::HasClass(c, KVLOW_Char::CharClass_Space | KVLOW_Char::CharClass_Tab |
                                       KVLOW_Char::CharClass_LineFeed | KVLOW_Char::CharClass_CarriageReturn);
}

void SkipWhiteSpace(ParseStateType &ParseState) {
    while (IsParseWhiteSpace(ParseState.Current()))
        ++ParseState.Index;
}

// The position and length of the run of digits matched.
struct TokenType {
    int32_t Start;
    int32_t Length;
};

// Needs at least one digit but sets no upper limit on the run. The token is kept as a position and
// length because MatchDate decides by the length as well as by the value.
TokenType MatchInteger(ParseStateType &ParseState) {
    if (!KVLOW_Char::IsDigit(ParseState.Current()))
        throw ParseFail();
    const int32_t start = ParseState.Index;
    while (KVLOW_Char::IsDigit(ParseState.Current()))
        ++ParseState.Index;
    return TokenType{start, ParseState.Index - start};
}

void MatchChar(ParseStateType &ParseState, char c) {
    if (ParseState.Current() != c)
        throw ParseFail();
    ++ParseState.Index;
}

void MatchDash(ParseStateType &ParseState) {
    MatchChar(ParseState, '-');
}

void MatchSlash(ParseStateType &ParseState) {
    MatchChar(ParseState, '/');
}

void SkipOptional(ParseStateType &ParseState, char c) {
    if (ParseState.Current() == c)
        ++ParseState.Index;
}

// Digits are accepted too, so in "5 12 2020" the "12" gets through here as a name.
// GetMonthIndexFromName then answers 0 for it, and the legality check at the end of MatchDate
// refuses the date.
TokenType MatchMonthName(ParseStateType &ParseState) {
    if (!KVLOW_Char::IsLetterOrDigit(ParseState.Current()))
        throw ParseFail();
    const int32_t start = ParseState.Index;
    while (KVLOW_Char::IsLetterOrDigit(ParseState.Current()))
        ++ParseState.Index;
    return TokenType{start, ParseState.Index - start};
}

// Accepts white space, one comma, one dash and more white space, in that order, each of them
// optional. "5-Mar-2020" and "March 5, 2020" both pass.
void MatchDateComponenetWhiteSpace(ParseStateType &ParseState) {
    const int32_t start = ParseState.Index;
    SkipWhiteSpace(ParseState);
    SkipOptional(ParseState, ',');
    SkipOptional(ParseState, '-');
    SkipWhiteSpace(ParseState);
    // With nothing consumed the two parts touch each other, as in "5March", and that is refused.
    if (ParseState.Index == start)
        throw ParseFail();
}

void MatchNull(ParseStateType &ParseState) {
    if (ParseState.Current() != '\0')
        throw ParseFail();
}

// The decimal value of a run of digits; long runs saturate (the value is then never legal).
int32_t DigitsValue(const ParseStateType &ParseState, const TokenType &token) {
    int64_t value = 0;
    for (int32_t i = 0; i < token.Length; ++i) {
        // The test below runs after each digit, so value is at most 1000000000 before the
        // multiplication and cannot overflow an int64_t however long the run is.
        value = value * 10 + (ParseState.TextToParse[token.Start + i] - '0');
        if (value > 1000000000)
            return 1000000000;
    }
    return static_cast<int32_t>(value);
}

// 1-12 for the first month whose name begins with the given name (at least 3 characters), or 0.
int32_t GetMonthIndexFromName(const char *name, int32_t length) {
    // Three letters are enough to tell the English month names apart, as "jun" and "jul" show;
    // with two, "ju" would wrongly settle on June.
    if (length < 3)
        return 0;
    KV_String lower(name, length);
    lower.ToLower();
    for (int32_t month = 0; month < 12; ++month) {
        KV_String monthName = KV_ToLower(KV_String(MonthNames[month]));
        // The given text must be a prefix of the full name, so "Sept" gives 9 while "Mars" gives
        // 0. Both sides are in lower case, which makes the match independent of case.
        if (monthName.BeginsWith(lower))
            return month + 1;
    }
    return 0;
}

// Reads hours and minutes, optional seconds with an optional fraction, and an optional AM or PM
// marker. It writes result only at the very end, so a failed match leaves it unchanged.
void MatchTime(ParseStateType &ParseState, KV_Time &result) {
    SkipWhiteSpace(ParseState);
    const TokenType hourToken = MatchInteger(ParseState);
    MatchChar(ParseState, ':');
    const TokenType minuteToken = MatchInteger(ParseState);
    bool haveSeconds = false;
    int32_t secondsStart = 0;
    if (ParseState.Current() == ':') {
        ++ParseState.Index;
        secondsStart = ParseState.Index;
        // The tokens are not kept: this only moves the cursor past the digits, and the whole
        // stretch from secondsStart is converted later as one decimal number.
        MatchInteger(ParseState);
        if (ParseState.Current() == '.') {
            ++ParseState.Index;
            MatchInteger(ParseState);
        }
        haveSeconds = true;
    }
    // Taken before white space is skipped, so that the text converted as seconds ends at its last
    // digit.
    const int32_t secondsEnd = ParseState.Index;
    SkipWhiteSpace(ParseState);
    char marker = 0;
    const char c = ParseState.Current();
    // The letter commits the match to a marker: an M must follow, with an optional full stop after
    // each letter, so "pm", "P.M." and "p.m" are all accepted.
    if (c == 'A' || c == 'a' || c == 'P' || c == 'p') {
        ++ParseState.Index;
        SkipOptional(ParseState, '.');
        if (ParseState.Current() != 'M' && ParseState.Current() != 'm')
            throw ParseFail();
        ++ParseState.Index;
        SkipOptional(ParseState, '.');
        marker = KVLOW_Char::ToUpperCase(c);
    }
    int32_t hours = DigitsValue(ParseState, hourToken);
    const int32_t minutes = DigitsValue(ParseState, minuteToken);
    if (hours > 23 || minutes > 59)
        throw ParseFail();
    int32_t seconds = 0;
    int32_t milliseconds = 0;
    if (haveSeconds) {
        const double S =
            KV_StringSubs::StringToDouble(ParseState.TextToParse + secondsStart, secondsEnd - secondsStart);
        // Written as a negated range so that a value that is not a number fails too. Second 60 is
        // refused.
        if (!(S >= 0 && S < 60))
            throw ParseFail();
        seconds = static_cast<int32_t>(std::trunc(S));
        // Rounds to the nearest millisecond, with an exact half going down: 12.3456 gives 345.6,
        // then 345.1 after the subtraction, and so 346.
        milliseconds = static_cast<int32_t>(std::ceil((S - seconds) * 1000 - 0.5));
        // 59.9996 rounds to 1000 milliseconds. Capping it at 999 avoids a carry through seconds,
        // minutes, hours and possibly the date.
        if (milliseconds > 999)
            milliseconds = 999;
    }
    if (marker != 0) {
        // With a marker the hour must be a twelve-hour one, so "0:30 AM" and "13:00 PM" are
        // refused. Then 12 AM becomes 0, 12 PM stays 12 and 1 PM becomes 13.
        if (hours < 1 || hours > 12)
            throw ParseFail();
        if (marker == 'A' && hours == 12)
            hours = 0;
        else if (marker == 'P' && hours < 12)
            hours += 12;
    }
    result.Set(hours, minutes, seconds, milliseconds);
}

// The first character and the length of the first number choose the form: year first with dashes,
// month first with slashes, day first with a month name, or month name first. Like MatchTime, it
// sets result only after everything has been checked.
void MatchDate(ParseStateType &ParseState, KV_Date &result, uint32_t flags) {
    SkipWhiteSpace(ParseState);
    int32_t day = 0;
    int32_t month = 0;
    int32_t year = 0;
    auto readMonthName = [&ParseState]() {
        const TokenType name = MatchMonthName(ParseState);
        SkipOptional(ParseState, '.');
        // An unknown name gives month 0 rather than a failure here; the legality check below turns
        // it into one.
        return GetMonthIndexFromName(ParseState.TextToParse + name.Start, name.Length);
    };
    if (KVLOW_Char::IsDigit(ParseState.Current())) {
        const TokenType first = MatchInteger(ParseState);
        const int32_t N = DigitsValue(ParseState, first);
        // The test is on the number of digits, not the value: four or more mean a year, so
        // "2024-03-05" is read as year, month and day.
        if (first.Length >= 4) {
            year = N;
            MatchDash(ParseState);
            month = DigitsValue(ParseState, MatchInteger(ParseState));
            MatchDash(ParseState);
            day = DigitsValue(ParseState, MatchInteger(ParseState));
        } else if ((flags & KV_DateParseFlag_SlashesAndShortYears) && ParseState.Current() == '/') {
            month = N;
            MatchSlash(ParseState);
            day = DigitsValue(ParseState, MatchInteger(ParseState));
            MatchSlash(ParseState);
            year = DigitsValue(ParseState, MatchInteger(ParseState));
        } else {
            day = N;
            MatchDateComponenetWhiteSpace(ParseState);
            month = readMonthName();
            MatchDateComponenetWhiteSpace(ParseState);
            year = DigitsValue(ParseState, MatchInteger(ParseState));
        }
    } else {
        month = readMonthName();
        MatchDateComponenetWhiteSpace(ParseState);
        day = DigitsValue(ParseState, MatchInteger(ParseState));
        MatchDateComponenetWhiteSpace(ParseState);
        year = DigitsValue(ParseState, MatchInteger(ParseState));
    }
    // The flag gives two-digit years in any of the forms a century: 49 becomes 2049 and 50 becomes
    // 1950. Without it such a year stays below 1583 and is refused.
    if ((flags & KV_DateParseFlag_SlashesAndShortYears) && year < 100)
        year += year < 50 ? 2000 : 1900;
    if (!KV_Date::IsLegalDate(day, month, year))
        throw ParseFail();
    result.Set(day, month, year);
}

// Runs one matcher from the start of the text; with an end index the rest is not looked at.
template <class Value, class Matcher>
bool ParseWith(const KV_String &TextToParse, Value &result, int32_t *endIndex, Matcher match) {
    // The matcher works on a copy, so result and the end index keep their old values when the
    // parse fails.
    ParseStateType ParseState{TextToParse.GetCharPtr(), 0};
    Value parsed(result);
    try {
        match(ParseState, parsed);
        // Without an end index the text may hold nothing but white space after the value. With
        // one, the caller receives the position where matching stopped; for a time that lies after
        // any white space skipped in search of an AM or PM marker.
        if (endIndex == nullptr) {
            SkipWhiteSpace(ParseState);
            MatchNull(ParseState);
        }
    } catch (const ParseFail &) {
        return false;
    }
    if (endIndex != nullptr)
        *endIndex = ParseState.Index;
    else if (ParseState.Index != TextToParse.GetLength())
        return false; // a zero byte inside the text ends the match, not the text
    result = parsed;
    return true;
}

// --- text formatter attributes ---

void ConstructStringAttribute(void *destination, const void *source) {
    // The three functions below manage a KV_String inside storage that belongs to the formatter.
    // This one constructs in raw memory, the second destroys without freeing, and the copy needs a
    // destination that has already been constructed.
    new (destination) KV_String(*static_cast<const KV_String *>(source));
}
void DestructStringAttribute(void *value) {
    static_cast<KV_String *>(value)->~KV_String();
}
void CopyStringAttribute(void *destination, const void *source) {
    *static_cast<KV_String *>(destination) = *static_cast<const KV_String *>(source);
}

KV_String CurrentFormat(const KV_TextStreamFormatter &f, KV_AttributeIndexType key, const char *fallback) {
    const void *value = f.GetAttribute(key);
    // The fallback serves when the stream has no value under this key. The answer is a copy, so it
    // does not depend on the attribute's later life.
    return value ? *static_cast<const KV_String *>(value) : KV_String(fallback);
}

// --- registry items ---

// One calendar value under its class id.
template <class T, int32_t ClassID> class CalendarItem : public KV_RegistryItem {
public:
    static constexpr int32_t ClassId = ClassID;
    static KV_RegistryItem *CreateInstance() { return new CalendarItem; }
    CalendarItem() = default;
    explicit CalendarItem(const T &value) : Value(value) {}
    // The class id goes out ahead of the value, but Read takes in only the value: the id must
    // already have been consumed to choose which CreateInstance to call.
    void Write(KV_BinaryStreamFormatter &f) const override {
        f.PutInt32(ClassID);
        f << Value;
    }
    void Read(KV_BinaryStreamParser &p) override { p >> Value; }
    // The id is hashed as well, so a date and a time that happen to hold the same number
    // contribute different data.
    void Hash(KV_Hasher &h) const override { h << ClassID << Value; }
    T Value;
};

// The single-item form of a point in time that older files hold; reading a folder turns it into
// the sub-folder form.
class KV_RegPointInTime : public CalendarItem<KV_PointInTime, 15> {
public:
    // Hides the inherited function, which would create a plain CalendarItem. Such an object would
    // lack the legacy overrides, and the cast to KV_RegPointInTime in GetCalendarItem would not
    // find it.
    static KV_RegistryItem *CreateInstance() { return new KV_RegPointInTime; }
    bool IsLegacyDatatype() const override { return true; }
    void UpdateLegacyFormat(KV_RegistryFolder *folder, const KV_String &key) override {
        // The set replaces this item: nothing of it is used afterwards.
        const KV_PointInTime value = KV_GetPointInTime(folder, key, KV_PointInTime());
        KV_SetPointInTime(folder, key, value);
    }
};

template <class Item, class T>
void SetCalendarItem(KV_RegistryFolder *folder, const KV_String &key, const T &value) {
    // Nothing here deletes the new item; the folder has to take ownership of it.
    folder->ReplaceItem(key, new Item(value));
}

template <class Item, class T>
T GetCalendarItem(const KV_RegistryFolder *folder, const KV_String &key, const T &defaultValue) {
    // An item of another class fails the cast just as a missing one does, so either case gives the
    // default value and not an error.
    if (const auto *item = dynamic_cast<const Item *>(folder->FindItem(key)))
        return item->Value;
    return defaultValue;
}

// --- trace formatters ---

KV_String FormatDateForTrace(const void *variable) {
    return static_cast<const KV_Date *>(variable)->Format("{DayOfWeek}, {Date}");
}
KV_String FormatTimeForTrace(const void *variable) {
    return static_cast<const KV_Time *>(variable)->Format("{24Hour}:{Minute}:{Second}.{Millisecond}");
}
KV_String FormatPointInTimeForTrace(const void *variable) {
    return static_cast<const KV_PointInTime *>(variable)->Format(
        "{24Hour}:{Minute}:{Second}.{Millisecond} on {DayOfWeek}, {Date}");
}

} // namespace

// Each use defines the static key, the registering constructor and one global object whose
// construction performs the registration. Until that object has been constructed the key is -1.
// Registration is handed the address of the object's own Value as the default.
#define KV_DEFINE_STRING_ATTRIBUTE(NAME, DEFAULT)                                                            \
    KV_AttributeIndexType KV_TextFormatterAttributeType_##NAME::AttrKey = -1;                                \
    KV_TextFormatterAttributeType_##NAME::KV_TextFormatterAttributeType_##NAME(                              \
        KV_AttrRegConstructorType, const KV_String &defaultValue)                                            \
        : Value(defaultValue) {                                                                              \
        AttrKey = KV_RegisterAttributeType(&Value, sizeof(KV_String), ConstructStringAttribute,              \
                                           DestructStringAttribute, CopyStringAttribute);                    \
    }                                                                                                        \
    KV_TextFormatterAttributeType_##NAME KV_TextFormatterAttribute_##NAME(KV_AttrRegConstructorType{},       \
                                                                          KV_String(DEFAULT));
KV_DEFINE_STRING_ATTRIBUTE(DateFormat, "{Date}")
KV_DEFINE_STRING_ATTRIBUTE(TimeFormat, "{Time}")
#undef KV_DEFINE_STRING_ATTRIBUTE

// --- measuring ---

int64_t KV_GetRawPrecisePerformanceCounter() {
    LARGE_INTEGER counter;
    ::QueryPerformanceCounter(&counter);
    // These are raw counts in the counter's own unit; they mean a duration only after division by
    // the performance frequency, as PreciseTickCount does.
    return counter.QuadPart;
}

int64_t KV_GetPreciseTickCountInMilliseconds() {
    return PreciseTickCount(1000);
}

int64_t KV_GetPreciseTickCountInMicroseconds() {
    return PreciseTickCount(1000000);
}

void KV_Stopwatch::Reset() {
    StartTickCount = KV_GetPreciseTickCountInMilliseconds();
}

KV_ElapsedTime KV_Stopwatch::Read() const {
    // Reading does not restart the watch, so successive reads measure from the same Reset.
    return KV_ElapsedTime(KV_GetPreciseTickCountInMilliseconds() - StartTickCount);
}

// Deadline gets a placeholder value first, and the Reset call in the body sets the real one once
// the interval has been checked.
KV_TimeIntervalTest::KV_TimeIntervalTest(const KV_ElapsedTime &interval) : Deadline(0), Interval(interval) {
    KV_Assert(Interval.GetAsMilliseconds() >= 0, SourceFile);
    Reset();
}

void KV_TimeIntervalTest::Reset(const KV_ElapsedTime &NewInterval) {
    KV_Assert(NewInterval.GetAsMilliseconds() >= 0, SourceFile);
    Interval = NewInterval;
    Reset();
}

void KV_TimeIntervalTest::Reset() {
    // The deadline uses GetTickCount64 and not the performance counter behind KV_Stopwatch, so
    // values from the two must not be compared. The interval has to be non-negative because the
    // cast to unsigned would turn a negative one into a huge wait.
    Deadline = ::GetTickCount64() + static_cast<uint64_t>(Interval.GetAsMilliseconds());
}

bool KV_TimeIntervalTest::HasIntervalElapsed() const {
    // An interval of zero has elapsed at once, since reaching the deadline is enough.
    return ::GetTickCount64() >= Deadline;
}

// --- KV_Date ---

void KV_Date::Set(const DMYType &DMY) {
    // Only the day number is stored here; the calendar fields are worked out again each time Get
    // is called.
    ModifiedJulianDate = DayMonthYearToModifiedJulianDate(DMY);
}

KV_Date::DMYType KV_Date::Get() const {
    return ModifiedJulianDateToDayMonthYear(ModifiedJulianDate);
}

void KV_Date::Get(int32_t &day, int32_t &month, int32_t &year) const {
    const DMYType DMY = Get();
    day = DMY.Day;
    month = DMY.Month;
    year = DMY.Year;
}

KV_String KV_Date::GetMonthName() const {
    const int32_t Month = Get().Month;
    KV_Assert(Month >= 1 and Month <= 12, SourceFile);
    // The range is tested again so that a bad month gives an empty name instead of reading outside
    // the table if execution continues past the assertion.
    return (Month >= 1 && Month <= 12) ? KV_String(MonthNames[Month - 1]) : KV_String();
}

KV_String KV_Date::GetMonthAbbreviation() const {
    return GetMonthName().Left(3);
}

KV_String KV_Date::GetDayOfWeekName() const {
    return GetDayOfWeekNameFromDayOfWeekIndex(GetDayOfWeekIndex());
}

KV_String KV_Date::GetDayOfWeekAbbreviation() const {
    return GetDayOfWeekName().Left(3);
}

int32_t KV_Date::GetDayOfWeekIndex() const {
    // The offset lines the remainder up with Sunday as 0: for 51544, 1 January 2000, the sum
    // 2051545 leaves 6, a Saturday. The sum is done in 64 bits so that a very large day number
    // cannot overflow, and a negative remainder is lifted by 7.
    const int64_t index = (static_cast<int64_t>(ModifiedJulianDate) + 2000001) % 7;
    return static_cast<int32_t>(index < 0 ? index + 7 : index);
}

KV_String KV_Date::GetDayOfWeekNameFromDayOfWeekIndex(int32_t DayOfWeekIndex) {
    KV_Assert(0 <= DayOfWeekIndex and DayOfWeekIndex < 7, SourceFile);
    return (0 <= DayOfWeekIndex && DayOfWeekIndex < 7) ? KV_String(DayOfWeekNames[DayOfWeekIndex])
                                                       : KV_String();
}

int32_t KV_Date::GetDayOfYear() const {
    // The added 1 makes 1 January day 1 and not day 0.
    return ModifiedJulianDate - GetFirstDayOfYear().ModifiedJulianDate + 1;
}

KV_Date KV_Date::GetFirstDayOfMonth() const {
    const DMYType DMY = Get();
    return KV_Date(1, DMY.Month, DMY.Year);
}

KV_Date KV_Date::GetFirstDayOfYear() const {
    return KV_Date(1, 1, Get().Year);
}

int32_t KV_Date::GetDaysInMonth() const {
    const DMYType DMY = Get();
    return GetDaysInMonth(DMY.Month, DMY.Year);
}

// The year matters only for February but is asserted for any month, so callers must check the year
// first, as IsLegalDate does.
int32_t KV_Date::GetDaysInMonth(int32_t Month, int32_t Year) {
    KV_Assert(Year >= 1583, SourceFile);
    KV_Assert(Month >= 1 and Month <= 12, SourceFile);
    switch (Month) {
    case 2:
        return IsLeapYear(Year) ? 29 : 28;
    case 4:
    case 6:
    case 9:
    case 11:
        return 30;
    default:
        return 31;
    }
}

bool KV_Date::IsLeapYear(int32_t Year) {
    KV_Assert(Year >= 1583, SourceFile);
    // Century years are leap years only when 400 divides them: 2000 is one and 1900 is not.
    return Year % 4 == 0 && (Year % 100 != 0 || Year % 400 == 0);
}

KV_Date KV_Date::GetDateFromYearAndDayOfYear(int32_t Year, int32_t DayOfYear) {
    KV_Assert(DayOfYear >= 1 and DayOfYear <= 366, SourceFile);
    KV_Date date(1, 1, Year);
    // Day 60 of 2024 is 29 February. Day 366 is accepted for any year, and in a common year it
    // runs on into the next: for 2023 it gives 1 January 2024.
    date.ModifiedJulianDate += DayOfYear - 1;
    return date;
}

bool KV_Date::IsLegalDate(const DMYType &DMY) {
    // The year and month are tested first because GetDaysInMonth asserts on both; an illegal date
    // must give false here without setting off an assertion.
    if (DMY.Year < 1583 || DMY.Year > 2999 || DMY.Month < 1 || DMY.Month > 12)
        return false;
    return DMY.Day >= 1 && DMY.Day <= GetDaysInMonth(DMY.Month, DMY.Year);
}

bool KV_Date::IsLegalDate(int32_t modifiedJulianDate) {
    return LowestDate <= modifiedJulianDate && modifiedJulianDate <= HighestDate;
}

KV_ElapsedTime KV_Date::operator-(const KV_Date &d) const {
    // The widening comes before the multiplication, since 25 days are already 2160000000
    // milliseconds, more than an int32_t holds.
    return KV_ElapsedTime(static_cast<int64_t>(ModifiedJulianDate - d.ModifiedJulianDate) *
                          KV_MillisecondsPerDay);
}

KV_Date &KV_Date::operator+=(const KV_ElapsedTime &e) {
    const KV_ElapsedTime::DMType dm = e.GetAsDaysAndMilliseconds();
    ModifiedJulianDate += dm.Days;
    // A date has no time of day, so the remainder is rounded to a whole day: 1 day 13 hours adds
    // two days, while 1 day and exactly 12 hours adds one.
    if (dm.Milliseconds > KV_MillisecondsPerDay / 2)
        ++ModifiedJulianDate;
    return *this;
}

void KV_Date::SetToCurrentLocalDate() {
    *this = DateFromSystemTime(LocalSystemTime());
}

void KV_Date::SetToCurrentCoordinatedUniversalDate() {
    *this = DateFromSystemTime(UniversalSystemTime());
}

KV_Date KV_Date::GetCurrentLocalDate() {
    KV_Date d;
    d.SetToCurrentLocalDate();
    return d;
}

KV_Date KV_Date::GetCurrentCoordinatedUniversalDate() {
    KV_Date d;
    d.SetToCurrentCoordinatedUniversalDate();
    return d;
}

KV_String KV_Date::Format(const KV_String &formatString) const {
    // The replacer lives only for this call, which is why it may hold a bare pointer to this date.
    DateFormatSymbolReplacer replacer(this);
    return replacer.Process(formatString);
}

KV_String KV_StringSymbolReplacer_DateDatatype::ProcessSymbol(const KV_Date &value, const KV_String &format) {
    return value.Format(format.IsEmpty() ? KV_String("{Date}") : format);
}

bool KV_Date::Parse(const KV_String &TextToParse, KV_Date &result, uint32_t flags, int32_t *endIndex) {
    // The lambda carries the flags, since ParseWith calls its matcher with just the cursor and the
    // value. KV_Time::Parse has no use for the flags and passes MatchTime directly.
    return ParseWith(TextToParse, result, endIndex,
                     [flags](ParseStateType &state, KV_Date &date) { MatchDate(state, date, flags); });
}

// --- KV_Time ---

void KV_Time::Set(const HMSType &HMS) {
    MillisecondsSinceMidnight = HMSToMilliseconds(HMS);
}

KV_Time::HMSType KV_Time::Get() const {
    const int32_t t = MillisecondsSinceMidnight;
    // For 45296789 this gives 12 hours, 34 minutes, 56 seconds and 789 milliseconds.
    return HMSType{t / 3600000, (t % 3600000) / 60000, (t % 60000) / 1000, t % 1000};
}

void KV_Time::Get(int32_t &hours, int32_t &minutes, int32_t &seconds, int32_t &milliseconds) const {
    const HMSType HMS = Get();
    hours = HMS.Hours;
    minutes = HMS.Minutes;
    seconds = HMS.Seconds;
    milliseconds = HMS.Milliseconds;
}

bool KV_Time::IsLegalTime(const HMSType &HMS) {
    return HMS.Hours >= 0 && HMS.Minutes >= 0 && HMS.Seconds >= 0 && HMS.Milliseconds >= 0 &&
           HMS.Hours < KV_HoursPerDay && HMS.Minutes < KV_MinutesPerHour &&
           HMS.Seconds < KV_SecondsPerMinute && HMS.Milliseconds < KV_MillisecondsPerSecond;
}

KV_ElapsedTime KV_Time::operator-(const KV_Time &t) const {
    // The difference does not wrap around midnight: 0:10 minus 23:50 is minus 23 hours 40 minutes.
    return KV_ElapsedTime(static_cast<int64_t>(MillisecondsSinceMidnight) - t.MillisecondsSinceMidnight);
}

KV_Time &KV_Time::operator+=(const KV_ElapsedTime &e) {
    // Whole days are dropped and the sum wraps within the day, so 23:30 plus one hour is 0:30. One
    // correction is enough as long as the remainder is shorter than a day in either direction, and
    // the assertion checks the outcome.
    MillisecondsSinceMidnight += e.GetAsDaysAndMilliseconds().Milliseconds;
    if (MillisecondsSinceMidnight >= KV_MillisecondsPerDay)
        MillisecondsSinceMidnight -= KV_MillisecondsPerDay;
    else if (MillisecondsSinceMidnight < 0)
        MillisecondsSinceMidnight += KV_MillisecondsPerDay;
    KV_Assert(0 <= MillisecondsSinceMidnight and MillisecondsSinceMidnight < KV_MillisecondsPerDay,
              SourceFile);
    return *this;
}

void KV_Time::SetToCurrentLocalTime() {
    *this = TimeFromSystemTime(LocalSystemTime());
}

void KV_Time::SetToCurrentCoordinatedUniversalTime() {
    *this = TimeFromSystemTime(UniversalSystemTime());
}

KV_Time KV_Time::GetCurrentLocalTime() {
    KV_Time t;
    t.SetToCurrentLocalTime();
    return t;
}

KV_Time KV_Time::GetCurrentCoordinatedUniversalTime() {
    KV_Time t;
    t.SetToCurrentCoordinatedUniversalTime();
    return t;
}

KV_String KV_Time::Format(const KV_String &formatString) const {
    TimeFormatSymbolReplacer replacer(this);
    return replacer.Process(formatString);
}

KV_String KV_StringSymbolReplacer_TimeDatatype::ProcessSymbol(const KV_Time &value, const KV_String &format) {
    return value.Format(format.IsEmpty() ? KV_String("{Time}") : format);
}

bool KV_Time::Parse(const KV_String &TextToParse, KV_Time &result, uint32_t, int32_t *endIndex) {
    return ParseWith(TextToParse, result, endIndex, MatchTime);
}

// --- KV_PointInTime ---

KV_PointInTime::KV_PointInTime(double fractionalModifiedJulianDate) {
    // Floor, not truncation, keeps the fraction non-negative: -0.25 is three quarters into day -1,
    // or 18:00. The milliseconds are then rounded to the nearest whole number.
    const double day = std::floor(fractionalModifiedJulianDate);
    const double milliseconds = std::ceil((fractionalModifiedJulianDate - day) * KV_MillisecondsPerDay - 0.5);
    Date.SetModifiedJulianDate(static_cast<int32_t>(day));
    // A fraction within half a millisecond of the next day rounds into that day.
    if (milliseconds >= KV_MillisecondsPerDay) {
        ++Date;
        Time.SetMillisecondsSinceMidnight(0);
    } else {
        Time.SetMillisecondsSinceMidnight(static_cast<int32_t>(milliseconds));
    }
}

KV_ElapsedTime KV_PointInTime::operator-(const KV_PointInTime &p) const {
    // Adding the two differences handles a later date with an earlier time, because the time part
    // may be negative.
    return (Date - p.Date) + (Time - p.Time);
}

KV_PointInTime &KV_PointInTime::operator+=(const KV_ElapsedTime &e) {
    const KV_ElapsedTime::DMType dm = e.GetAsDaysAndMilliseconds();
    // The time is worked on as a plain number because it may leave the day for a moment: 23:00
    // plus two hours is 90000000, which becomes 3600000, or 1:00, with the date moved on by one.
    // Adding to Time directly would wrap and lose that carry.
    int32_t t = Time.GetMillisecondsSinceMidnight() + dm.Milliseconds;
    Date.SetModifiedJulianDate(Date.GetModifiedJulianDate() + dm.Days);
    if (t >= KV_MillisecondsPerDay) {
        t -= KV_MillisecondsPerDay;
        ++Date;
    } else if (t < 0) {
        t += KV_MillisecondsPerDay;
        --Date;
    }
    Time.SetMillisecondsSinceMidnight(t);
    return *this;
}

void KV_PointInTime::SetToCurrentLocal() {
    // Date and time come from a single clock reading. Two readings on either side of midnight
    // could join the old day with the new day's time and be wrong by almost 24 hours.
    const SYSTEMTIME st = LocalSystemTime();
    Date = DateFromSystemTime(st);
    Time = TimeFromSystemTime(st);
}

void KV_PointInTime::SetToCurrentCoordinatedUniversal() {
    const SYSTEMTIME st = UniversalSystemTime();
    Date = DateFromSystemTime(st);
    Time = TimeFromSystemTime(st);
}

KV_PointInTime KV_PointInTime::GetCurrentLocal() {
    KV_PointInTime p;
    p.SetToCurrentLocal();
    return p;
}

KV_PointInTime KV_PointInTime::GetCurrentCoordinatedUniversal() {
    KV_PointInTime p;
    p.SetToCurrentCoordinatedUniversal();
    return p;
}

KV_PointInTime KV_PointInTime::ConvertLocalToCoordinatedUniversal(const KV_PointInTime &p) {
    // The bias is what must be added to local time to reach universal time. It is the one in force
    // at the moment of the call, not at p, so a summer time converted in winter uses the winter
    // bias.
    return p + KV_GetCoordinatedUniversalTimeBias();
}

KV_PointInTime KV_PointInTime::ConvertCoordinatedUniversalToLocal(const KV_PointInTime &p) {
    return p - KV_GetCoordinatedUniversalTimeBias();
}

KV_PointInTime KV_PointInTime::GetMinPointInTime() {
    KV_Date date;
    date.SetModifiedJulianDate(LowestDate);
    return KV_PointInTime(date, KV_Time());
}

KV_PointInTime KV_PointInTime::GetMaxPointInTime() {
    KV_Date date;
    date.SetModifiedJulianDate(HighestDate);
    return KV_PointInTime(date, KV_Time(23, 59, 59, 999));
}

double KV_PointInTime::GetFractionalModifiedJulianDate() const {
    // The fraction counts from midnight, so noon on 1 January 2000 is 51544.5.
    return Date.GetModifiedJulianDate() +
           Time.GetMillisecondsSinceMidnight() / static_cast<double>(KV_MillisecondsPerDay);
}

int64_t KV_PointInTime::GetMillisecondsSinceEpoch() const {
    // The epoch is midnight at the start of day 0, 17 November 1858, and not the 1970 epoch of
    // Unix time.
    return static_cast<int64_t>(Date.GetModifiedJulianDate()) * KV_MillisecondsPerDay +
           Time.GetMillisecondsSinceMidnight();
}

void KV_PointInTime::SetMillisecondsSinceEpoch(int64_t milliseconds) {
    // Floor division, so that a count before the epoch still gives a time of day within the day.
    int64_t days = milliseconds / KV_MillisecondsPerDay;
    int64_t rest = milliseconds % KV_MillisecondsPerDay;
    // For -1 the division gives day 0 and rest -1, which becomes day -1 and 86399999, the last
    // millisecond of the day before.
    if (rest < 0) {
        rest += KV_MillisecondsPerDay;
        --days;
    }
    Date.SetModifiedJulianDate(static_cast<int32_t>(days));
    Time.SetMillisecondsSinceMidnight(static_cast<int32_t>(rest));
}

KV_String KV_PointInTime::Format(const KV_String &formatString) const {
    // The date pass expands its own symbols and the time pass then works on its output. This holds
    // because neither replacer knows the other's symbols and the date texts contain no braces.
    return Time.Format(Date.Format(formatString));
}

bool KV_PointInTime::Parse(const KV_String &TextToParse, KV_PointInTime &result, uint32_t flags) {
    ParseStateType ParseState{TextToParse.GetCharPtr(), 0};
    try {
        try {
            // Time first is tried before date first. "2024-03-05 10:30" fails here at the dash,
            // where a colon is expected, and is read again from the start in the other order. Both
            // orders write straight into result, so its content counts only when the answer is
            // true.
            MatchTime(ParseState, result.Time);
            MatchDate(ParseState, result.Date, flags);
        } catch (const ParseFail &) {
            ParseState.Index = 0;
            MatchDate(ParseState, result.Date, flags);
            MatchTime(ParseState, result.Time);
        }
        SkipWhiteSpace(ParseState);
        MatchNull(ParseState);
    } catch (const ParseFail &) {
        return false;
    }
    KV_Assert(ParseState.Index == TextToParse.GetLength(), SourceFile);
    return true;
}

bool KV_PointInTime::Parse_RFC3339_CoordinatedUniversal(const KV_String &TextToParse,
                                                        KV_PointInTime &result) {
    const int32_t length = TextToParse.GetLength();
    // Exactly two shapes are accepted: 20 characters, as in "2024-03-05T10:30:00Z", and 25 with a
    // numeric offset, as in "2024-03-05T10:30:00+02:00". Fractions of a second therefore do not
    // pass.
    if (length != 20 && length != 25)
        return false;
    const char *text = TextToParse.GetCharPtr();
    bool error = false;
    auto field = [text, &error](int32_t position, int32_t width) {
        // Each field gets its own flag, which is folded into error, so a good field cannot hide an
        // earlier bad one and a single test after the last field is enough.
        bool fieldError = false;
        const int32_t value = KV_StringSubs::StringToInt32(text + position, width, fieldError);
        error = error || fieldError;
        return value;
    };
    const int32_t year = field(0, 4);
    const int32_t month = field(5, 2);
    const int32_t day = field(8, 2);
    const int32_t hour = field(11, 2);
    const int32_t minute = field(14, 2);
    const int32_t second = field(17, 2);
    if (error)
        return false;
    // The conversion accepts a sign; a negative field is as wrong as one too large.
    if (!KV_Date::IsLegalDate(day, month, year) || hour < 0 || hour > 23 || minute < 0 || minute > 59 ||
        second < 0 || second > 59 || (text[10] != 'T' && text[10] != 't'))
        return false;
    // The result is set before the zone is checked, so a caller must not use it when the answer is
    // false.
    result = KV_PointInTime(KV_Date(day, month, year), KV_Time(hour, minute, second, 0));
    if (length == 20)
        return text[19] == 'Z' || text[19] == 'z';
    if (text[19] != '+' && text[19] != '-')
        return false;
    const int32_t offsetHours = field(20, 2);
    const int32_t offsetMinutes = field(23, 2);
    if (error || offsetHours < 0 || offsetHours > 23 || offsetMinutes < 0 || offsetMinutes > 59)
        return false;
    const KV_ElapsedTime offset(static_cast<int64_t>(offsetHours) * 3600000 + offsetMinutes * 60000);
    // The offset says how far local time is ahead of universal time, so it is removed, not added:
    // 10:30+02:00 is 08:30 universal time. The date follows if midnight is crossed.
    if (text[19] == '-')
        result += offset;
    else
        result -= offset;
    return true;
}

// --- free functions ---

KV_ElapsedTime KV_GetCoordinatedUniversalTimeBias() {
    TIME_ZONE_INFORMATION information;
    const DWORD answer = KVLOW_WINBASE::GetTimeZoneInformation(&information);
    int32_t minutes = information.Bias;
    // Windows gives the daylight part separately, to be added only while it applies. One hour east
    // of Greenwich in summer, -60 and -60 make -120 minutes.
    if (answer == TIME_ZONE_ID_DAYLIGHT)
        minutes += information.DaylightBias;
    return KV_ElapsedTime::SecondsToElapsedTime(minutes * 60.0);
}

KV_TextStreamFormatter &operator<<(KV_TextStreamFormatter &f, const KV_Date &d) {
    f << d.Format(CurrentFormat(f, KV_TextFormatterAttributeType_DateFormat::AttrKey, "{Date}"));
    return f;
}

KV_TextStreamFormatter &operator<<(KV_TextStreamFormatter &f, const KV_Time &t) {
    f << t.Format(CurrentFormat(f, KV_TextFormatterAttributeType_TimeFormat::AttrKey, "{Time}"));
    return f;
}

KV_TextStreamFormatter &operator<<(KV_TextStreamFormatter &f, const KV_PointInTime &p) {
    // The inner stream starts without the formats set on f, so both are copied to it explicitly.
    // Then f receives time, two spaces and date as one string instead of three separate
    // insertions.
    KV_StringStream s(0);
    s << KV_TextFormatterAttributeType_DateFormat(
             CurrentFormat(f, KV_TextFormatterAttributeType_DateFormat::AttrKey, "{Date}"))
      << KV_TextFormatterAttributeType_TimeFormat(
             CurrentFormat(f, KV_TextFormatterAttributeType_TimeFormat::AttrKey, "{Time}"));
    s << p.GetTime() << "  " << p.GetDate();
    f << static_cast<const KV_String &>(s);
    return f;
}

KV_BinaryStreamFormatter &operator<<(KV_BinaryStreamFormatter &f, const KV_Date &d) {
    f.PutInt32(d.GetModifiedJulianDate());
    return f;
}

KV_BinaryStreamFormatter &operator<<(KV_BinaryStreamFormatter &f, const KV_Time &t) {
    f.PutInt32(t.GetMillisecondsSinceMidnight());
    return f;
}

KV_BinaryStreamFormatter &operator<<(KV_BinaryStreamFormatter &f, const KV_PointInTime &p) {
    // The time goes out before the date, and the parser below reads in that order. Swapping them
    // in one place only would exchange the two numbers, and swapping both would misread data
    // already stored.
    return f << p.GetTime() << p.GetDate();
}

KV_BinaryStreamParser &operator>>(KV_BinaryStreamParser &p, KV_Date &d) {
    d.SetModifiedJulianDate(p.GetInt32());
    return p;
}

KV_BinaryStreamParser &operator>>(KV_BinaryStreamParser &p, KV_Time &t) {
    t.SetMillisecondsSinceMidnight(p.GetInt32());
    return p;
}

KV_BinaryStreamParser &operator>>(KV_BinaryStreamParser &p, KV_PointInTime &pit) {
    KV_Time time;
    KV_Date date;
    p >> time >> date;
    // The constructor takes the date first, the reverse of the order in the stream.
    pit = KV_PointInTime(date, time);
    return p;
}

KV_Hasher &operator<<(KV_Hasher &h, const KV_Date &d) {
    return h << d.GetModifiedJulianDate();
}

KV_Hasher &operator<<(KV_Hasher &h, const KV_Time &t) {
    return h << t.GetMillisecondsSinceMidnight();
}

KV_Hasher &operator<<(KV_Hasher &h, const KV_PointInTime &p) {
    // The order is part of the hash: putting the date first would change the value for existing
    // data, and with it KV_Quick32BitHash.
    return h << p.GetTime() << p.GetDate();
}

uint32_t KV_Quick32BitHash(const KV_PointInTime &p) {
    KV_Hasher h;
    h << p;
    // The digest's words hold its bytes most significant first.
    return __builtin_bswap32(h.GetHash().GetWord(3));
}

using KV_RegDate = CalendarItem<KV_Date, 13>;
using KV_RegTime = CalendarItem<KV_Time, 14>;

void KV_SetDate(KV_RegistryFolder *folder, const KV_String &key, const KV_Date &value) {
    SetCalendarItem<KV_RegDate>(folder, key, value);
}

KV_Date KV_GetDate(const KV_RegistryFolder *folder, const KV_String &key, const KV_Date &defaultValue) {
    return GetCalendarItem<KV_RegDate>(folder, key, defaultValue);
}

void KV_SetTime(KV_RegistryFolder *folder, const KV_String &key, const KV_Time &value) {
    SetCalendarItem<KV_RegTime>(folder, key, value);
}

KV_Time KV_GetTime(const KV_RegistryFolder *folder, const KV_String &key, const KV_Time &defaultValue) {
    return GetCalendarItem<KV_RegTime>(folder, key, defaultValue);
}

void KV_SetPointInTime(KV_RegistryFolder *folder, const KV_String &key, const KV_PointInTime &value) {
    // A point in time is stored as a sub-folder under the key, holding one time item and one date
    // item. The names "Time" and "Date" must match those in KV_GetPointInTime.
    KV_RegistryFolder *sub = folder->GetFolder(key);
    KV_SetTime(sub, "Time", value.GetTime());
    KV_SetDate(sub, "Date", value.GetDate());
}

KV_PointInTime KV_GetPointInTime(const KV_RegistryFolder *folder, const KV_String &key,
                                 const KV_PointInTime &defaultValue) {
    // The sub-folder form is looked for first, and each half missing from it falls back to its own
    // part of the default. Only without a sub-folder is the older single item tried, which is how
    // UpdateLegacyFormat gets hold of the old value.
    if (const KV_RegistryFolder *sub = folder->GetFolderIfExists(key))
        return KV_PointInTime(KV_GetDate(sub, "Date", defaultValue.GetDate()),
                              KV_GetTime(sub, "Time", defaultValue.GetTime()));
    return GetCalendarItem<KV_RegPointInTime>(folder, key, defaultValue);
}

bool KV_DateAndTime_RegisterTypes() {
    // The initializer of a function's static variable runs once, even with several threads
    // calling, so repeated calls register nothing twice.
    static const bool registered = [] {
        KV_Registry_RegisterClassID(KV_RegDate::ClassId, &KV_RegDate::CreateInstance);
        KV_Registry_RegisterClassID(KV_RegTime::ClassId, &KV_RegTime::CreateInstance);
        // The number must equal the ClassID that CalendarItem::Write puts in front of the value,
        // and the function must be the one declared in KV_RegPointInTime so that the legacy
        // conversion is available.
        KV_Registry_RegisterClassID(15, &KV_RegPointInTime::CreateInstance);
        // Each formatter casts an untyped pointer to its own class, so a number must stay paired
        // with the formatter for that type; exchanging two would read an object as the wrong type.
        KV_StackTrace_VarTypeRegisterer(22, &FormatDateForTrace);
        KV_StackTrace_VarTypeRegisterer(23, &FormatTimeForTrace);
        KV_StackTrace_VarTypeRegisterer(24, &FormatPointInTimeForTrace);
        return true;
    }();
    return registered;
}
