/*
 * Checks calendar dates, times of day and points in time: conversion, arithmetic, formatting,
 * parsing, time zones, timers and stored forms. A date is tested as a day number counted from 17
 * November 1858, a time as milliseconds since midnight, and a point in time as the pair of them.
 * Small helpers build durations and turn results into fixed-width text, so one string comparison
 * covers every field. Tests that expect a failed assertion first switch assertions to exceptions
 * through a scoped object, which stays in force to the end of that test. The process-wide TZ
 * variable is changed only inside a scope that puts it back.
 */
#include "KV_DateAndTime.h"

#include "KVRegistryStreamTestSupport.h"
#include "KVTestSupport.h"
#include "KV_MD4.h"
#include "KV_Registry.h"
#include "KV_StackTrace.h"
#include "KV_StringStream.h"

#include <cstdlib>
#include <gtest/gtest.h>
#include <optional>
#include <string>

namespace {

// Fractions are welcome: Hours(23.75) is 85500 seconds, that is 23 hours and 45 minutes. A
// negative value gives a negative duration.
KV_ElapsedTime Hours(double h) {
    return KV_ElapsedTime::SecondsToElapsedTime(h * 3600);
}

KV_ElapsedTime Days(double d) {
    return KV_ElapsedTime::SecondsToElapsedTime(d * 86400);
}

std::string Ymd(const KV_Date &d) {
    return Str(d.Format("{Year}-{MonthIndex2Digit}-{Day2Digit}"));
}

// Milliseconds are part of the text, so an error of a single one shows up in a comparison, as in
// "14:07:03.045".
std::string Exact(const KV_Time &t) {
    return Str(t.Format("{24Hour2Digit}:{Minute}:{Second}.{Millisecond}"));
}

// Joins the two halves of a point in time, so a carry from the time into the date is visible in
// one string.
std::string Stamp(const KV_PointInTime &p) {
    return Ymd(p.GetDate()) + " " + Exact(p.GetTime());
}

// Sets the time zone for one scope and restores the previous one.
class ScopedTimeZone {
public:
    explicit ScopedTimeZone(const char *zone) {
        // The old value is copied into a string before setenv runs, because the pointer getenv
        // returns may no longer be valid after the environment changes.
        if (const char *old = std::getenv("TZ"))
            Saved = old;
        setenv("TZ", zone, 1);
    }
    ~ScopedTimeZone() {
        // A variable that was not set at first has to be removed again. Setting it to an empty
        // string would leave a different environment for later tests.
        if (Saved)
            setenv("TZ", Saved->c_str(), 1);
        else
            unsetenv("TZ");
    }

private:
    // Empty when TZ was not set on entry, which is distinct from TZ being set to an empty string.
    std::optional<std::string> Saved;
};

} // namespace

TEST(KV_Date, DayNumbersOfKnownDates) {
    struct Case {
        int32_t day, month, year, mjd;
    };
    // The first two rows are the ends of the legal range, and 17 November 1858 is day 0. The
    // others can be checked against each other: from 1970 to 2000 there are 30 * 365 + 7 leap days
    // = 10957 days, and 40587 + 10957 = 51544. Adding 31 + 28 gives 51603 for 29 February 2000.
    const Case cases[] = {
        {1, 1, 1583, -100762}, {31, 12, 2999, 416786}, {1, 1, 2000, 51544},
        {1, 1, 1970, 40587},   {17, 11, 1858, 0},      {29, 2, 2000, 51603},
    };
    for (const Case &c : cases) {
        const KV_Date d(c.day, c.month, c.year);
        EXPECT_EQ(d.GetModifiedJulianDate(), c.mjd) << c.year;
        EXPECT_EQ(d.Get(), KV_Date::DMYType(c.day, c.month, c.year));
    }
    // The two default values differ: a default date is day 0, while a default day-month-year
    // triple is 9 September 1999.
    EXPECT_EQ(KV_Date().GetModifiedJulianDate(), 0);
    EXPECT_EQ(KV_Date::DMYType(), KV_Date::DMYType(9, 9, 1999));
}

TEST(KV_Date, EveryLegalDayNumberConvertsBackUnchanged) {
    // Starts on the day before the first legal one, so the first pass, 1 January 1583, is accepted
    // as a step into a new year without a special case.
    int32_t previousDay = 31, previousMonth = 12, previousYear = 1582;
    for (int32_t mjd = -100762; mjd <= 416786; ++mjd) {
        KV_Date d;
        d.SetModifiedJulianDate(mjd);
        int32_t day, month, year;
        d.Get(day, month, year);
        // ASSERT stops at the first bad day. The loop covers 517549 day numbers, and one
        // conversion error could otherwise be reported for nearly all of them.
        ASSERT_TRUE(KV_Date::IsLegalDate(day, month, year)) << mjd;
        ASSERT_EQ(KV_Date(day, month, year).GetModifiedJulianDate(), mjd);
        // Consecutive day numbers are consecutive calendar days.
        const bool nextDay = day == previousDay + 1 && month == previousMonth && year == previousYear;
        const bool nextMonth =
            day == 1 && (month == previousMonth + 1 || (month == 1 && year == previousYear + 1));
        ASSERT_TRUE(nextDay || nextMonth) << mjd;
        previousDay = day;
        previousMonth = month;
        previousYear = year;
    }
    // The overload with one argument takes a day number. Both ends of the range are inclusive, so
    // the numbers one step outside them are refused.
    EXPECT_TRUE(KV_Date::IsLegalDate(-100762));
    EXPECT_FALSE(KV_Date::IsLegalDate(-100763));
    EXPECT_FALSE(KV_Date::IsLegalDate(416787));
}

// Century years are leap years only when divisible by 400, hence 1600 and 2000 against 1700 and
// 2100. The legality check answers false for bad input, whereas the constructor and the lookup
// functions assert, which is why the last three cases need the exception action.
TEST(KV_Date, LegalDatesAndLeapYears) {
    EXPECT_TRUE(KV_Date::IsLegalDate(29, 2, 1600));
    EXPECT_TRUE(KV_Date::IsLegalDate(29, 2, 2000));
    EXPECT_FALSE(KV_Date::IsLegalDate(29, 2, 1700));
    EXPECT_FALSE(KV_Date::IsLegalDate(29, 2, 2100));
    EXPECT_FALSE(KV_Date::IsLegalDate(31, 4, 2020));
    EXPECT_FALSE(KV_Date::IsLegalDate(1, 13, 2020));
    EXPECT_FALSE(KV_Date::IsLegalDate(1, 0, 2020));
    EXPECT_FALSE(KV_Date::IsLegalDate(31, 12, 1582));
    EXPECT_FALSE(KV_Date::IsLegalDate(1, 1, 3000));
    EXPECT_EQ(KV_Date::GetDaysInMonth(2, 2024), 29);
    EXPECT_EQ(KV_Date::GetDaysInMonth(9, 2023), 30);
    EXPECT_EQ(KV_Date(5, 2, 2023).GetDaysInMonth(), 28);
    ScopedBadAssertAction action(KV_BadAssertAction_ThrowException);
    EXPECT_THROW(KV_Date::IsLeapYear(1500), KV_Exception);
    EXPECT_THROW(KV_Date(29, 2, 2021), KV_Exception);
    EXPECT_THROW(KV_Date::GetDayOfWeekNameFromDayOfWeekIndex(7), KV_Exception);
}

TEST(KV_Date, DaysOfTheWeekAndOfTheYear) {
    // Weekdays count from Sunday as 0, so 6 is the highest index and 7 is refused in the test
    // above.
    EXPECT_EQ(KV_Date(5, 1, 2020).GetDayOfWeekIndex(), 0);
    EXPECT_EQ(KV_Date().GetDayOfWeekIndex(), 3);
    EXPECT_EQ(Str(KV_Date().GetDayOfWeekName()), "Wednesday");
    EXPECT_EQ(Str(KV_Date(1, 1, 1583).GetDayOfWeekAbbreviation()), "Sat");
    EXPECT_EQ(Str(KV_Date(5, 9, 2020).GetMonthAbbreviation()), "Sep");
    EXPECT_EQ(KV_Date(31, 12, 2020).GetDayOfYear(), 366);
    EXPECT_EQ(KV_Date(1, 3, 2021).GetDayOfYear(), 60);
    // A day number past the end of the year runs on into the next one instead of being refused:
    // 2021 has 365 days, so its day 366 is 1 January 2022.
    EXPECT_EQ(KV_Date::GetDateFromYearAndDayOfYear(2021, 366), KV_Date(1, 1, 2022));
    EXPECT_EQ(KV_Date::GetDateFromYearAndDayOfYear(2020, 60), KV_Date(29, 2, 2020));
    EXPECT_EQ(KV_Date(17, 5, 2021).GetFirstDayOfMonth(), KV_Date(1, 5, 2021));
    EXPECT_EQ(KV_Date(17, 5, 2021).GetFirstDayOfYear(), KV_Date(1, 1, 2021));
}

TEST(KV_Date, ArithmeticWithDurations) {
    const KV_Date d(5, 1, 2020);
    // A date moves by whole days. When adding, the duration goes to the nearest day and an exact
    // half goes down: 1.5 days moves by 1, 1.75 by 2, and 12 hours plus one millisecond by 1.
    // Subtraction does not mirror this, since taking away 1.75 days goes back by only 1.
    EXPECT_EQ(d + Days(1.5), KV_Date(6, 1, 2020));
    EXPECT_EQ(d + Days(1.75), KV_Date(7, 1, 2020));
    EXPECT_EQ(d - Days(1.75), KV_Date(4, 1, 2020));
    EXPECT_EQ(d + KV_ElapsedTime(int64_t(43200001)), KV_Date(6, 1, 2020));
    // The LL suffix matters: 29 * 86400000 is 2505600000, which does not fit in a 32-bit int.
    EXPECT_EQ((KV_Date(1, 3, 2020) - KV_Date(1, 2, 2020)).GetAsMilliseconds(), 29LL * 86400000);
    KV_Date e = d;
    EXPECT_EQ(e++, d);
    EXPECT_EQ(e, KV_Date(6, 1, 2020));
    EXPECT_EQ(--e, d);
    e -= Days(31);
    EXPECT_EQ(e, KV_Date(5, 12, 2019));
}

TEST(KV_Time, FieldsAndArithmetic) {
    const KV_Time t(14, 7, 3, 45);
    // 14 * 3600000 + 7 * 60000 + 3 * 1000 + 45 = 50823045.
    EXPECT_EQ(t.GetMillisecondsSinceMidnight(), 50823045);
    const KV_Time::HMSType HMS = t.Get();
    EXPECT_EQ(HMS.Hours, 14);
    EXPECT_EQ(HMS.Minutes, 7);
    EXPECT_EQ(HMS.Seconds, 3);
    EXPECT_EQ(HMS.Milliseconds, 45);
    // A sum or difference with a duration wraps around midnight and whole days drop out, so adding
    // three days and one second moves the clock by one second.
    EXPECT_EQ(KV_Time(23, 0, 0, 0) + Hours(2), KV_Time(1, 0, 0, 0));
    EXPECT_EQ(KV_Time(10, 0, 0, 0) + Days(3) + KV_ElapsedTime(int64_t(1000)), KV_Time(10, 0, 1, 0));
    EXPECT_EQ(KV_Time(0, 30, 0, 0) - Hours(1), KV_Time(23, 30, 0, 0));
    // The difference of two times is signed and does not wrap: 1:00 minus 2:00 is minus one hour,
    // not 23 hours.
    EXPECT_EQ((KV_Time(1, 0, 0, 0) - KV_Time(2, 0, 0, 0)).GetAsMilliseconds(), -3600000);
    EXPECT_FALSE(KV_Time::IsLegalTime(24, 0, 0, 0));
    EXPECT_FALSE(KV_Time::IsLegalTime(0, 0, -1, 0));
    EXPECT_TRUE(KV_Time::IsLegalTime(23, 59, 59, 999));
    ScopedBadAssertAction action(KV_BadAssertAction_ThrowException);
    EXPECT_THROW(KV_Time(0, 60, 0, 0), KV_Exception);
    EXPECT_THROW(KV_Time(0, 0, 0, -1), KV_Exception);
}

TEST(KV_PointInTime, ArithmeticCarriesIntoTheDate) {
    // Half an hour before the new year, so that adding one hour changes the day, the month and the
    // year together.
    const KV_PointInTime p(KV_Date(31, 12, 2019), KV_Time(23, 30, 0, 0));
    EXPECT_EQ(Stamp(p + Hours(1)), "2020-01-01 00:30:00.000");
    EXPECT_EQ(Stamp(p - Hours(24)), "2019-12-30 23:30:00.000");
    EXPECT_EQ(Stamp(p - Hours(23.75)), "2019-12-30 23:45:00.000");
    EXPECT_EQ(Stamp(p + Days(-1.5)), "2019-12-30 11:30:00.000");
    EXPECT_EQ((p + Days(2.25) - p).GetAsMilliseconds(), 194400000);
}

TEST(KV_PointInTime, FractionalDaysAndEpochMilliseconds) {
    const KV_PointInTime noon(51544.5);
    EXPECT_EQ(Stamp(noon), "2000-01-01 12:00:00.000");
    EXPECT_DOUBLE_EQ(noon.GetFractionalModifiedJulianDate(), 51544.5);
    EXPECT_EQ(noon.GetMillisecondsSinceEpoch(), 51544LL * 86400000 + 43200000);
    // Just under the next day rounds into it rather than to a time of 24:00.
    EXPECT_EQ(Stamp(KV_PointInTime(51544.9999999999)), "2000-01-02 00:00:00.000");
    // A negative value is split by rounding the day down: -0.25 becomes day -1 plus 0.75 of a day,
    // which is 18:00 on the day before day 0.
    EXPECT_EQ(Stamp(KV_PointInTime(-0.25)), "1858-11-16 18:00:00.000");

    KV_PointInTime p;
    // The epoch here is day 0 in 1858, not 1970, so 1 January 1970 lies 40587 days after it.
    p.SetMillisecondsSinceEpoch(86400000LL * 40587 + 1);
    EXPECT_EQ(Stamp(p), "1970-01-01 00:00:00.001");
    // One millisecond before the epoch must give day -1 and the last millisecond of that day,
    // 86399999. Division that truncates toward zero would give day 0 and a negative time.
    p.SetMillisecondsSinceEpoch(-1);
    EXPECT_EQ(p.GetDate().GetModifiedJulianDate(), -1);
    EXPECT_EQ(p.GetTime().GetMillisecondsSinceMidnight(), 86399999);
    EXPECT_EQ(p.GetMillisecondsSinceEpoch(), -1);
    EXPECT_EQ(Stamp(KV_PointInTime::GetMinPointInTime()), "1583-01-01 00:00:00.000");
    EXPECT_EQ(Stamp(KV_PointInTime::GetMaxPointInTime()), "2999-12-31 23:59:59.999");
}

TEST(KV_DateAndTime, FormatSymbols) {
    const KV_Date d(5, 1, 2020);
    const KV_Time t(14, 7, 3, 45);
    const KV_PointInTime p(d, t);
    struct Case {
        const char *format;
        const char *expected;
    };
    // Symbol names ignore case, and {Hour} is on the 24-hour clock. An unknown name or a brace
    // that is never closed is copied to the output as it stands.
    const Case cases[] = {
        {"{Date}", "January 5, 2020"},
        {"{date} and {DATE}", "January 5, 2020 and January 5, 2020"},
        {"{MDYDate}", "January 5, 2020"},
        {"{FullDate}", "Sunday, January 5, 2020"},
        {"{DMYDate}", "5 January 2020"},
        {"{Year2Digit}{MonthIndex2Digit}{Day2Digit}", "200105"},
        {"{MonthAbbrev3Char} {MonthIndex} {DayOfWeekAbbrev3Char} {DayOfYear}", "Jan 1 Sun 5"},
        {"{Time}", "2:07 PM"},
        {"{24HourTime}", "14:07"},
        {"{ExactTime}|{12HourExactTime}", "2:07:03 PM|2:07:03 PM"},
        {"{24HourExactTime}", "14:07:03"},
        {"{24Hour}:{Minute}:{Second}.{Millisecond}", "14:07:03.045"},
        {"{12Hour2Digit} {Hour} {24Hour2Digit}", "02 14 14"},
        {"{Date} at {Time}", "January 5, 2020 at 2:07 PM"},
        {"{Unknown} {Date", "{Unknown} {Date"},
    };
    for (const Case &c : cases)
        EXPECT_EQ(Str(p.Format(c.format)), c.expected) << c.format;
    // A date alone fills in only date symbols and a time alone only time symbols; the others
    // remain in the text. A caller can thus format in two passes.
    EXPECT_EQ(Str(d.Format("{Date} {Time}")), "January 5, 2020 {Time}");
    EXPECT_EQ(Str(t.Format("{Date} {Time}")), "{Date} 2:07 PM");
}

TEST(KV_Time, TwelveHourClockSymbols) {
    struct Case {
        KV_Time time;
        const char *expected;
    };
    // The hours on either side of noon and midnight are the delicate ones: hour 0 is written as 12
    // AM and hour 12 as 12 PM, while 13 becomes 1 PM.
    const Case cases[] = {
        {KV_Time(0, 30, 0, 0), "12 AM"},     {KV_Time(12, 30, 0, 0), "12 PM"}, {KV_Time(13, 5, 0, 0), "1 PM"},
        {KV_Time(11, 59, 59, 999), "11 AM"}, {KV_Time(12, 0, 0, 0), "12 PM"},  {KV_Time(9, 0, 0, 0), "9 AM"},
    };
    for (const Case &c : cases)
        EXPECT_EQ(Str(c.time.Format("{12Hour} {AMPM}")), c.expected) << c.time.GetMillisecondsSinceMidnight();
}

TEST(KV_Time, Parse) {
    struct Case {
        const char *text;
        const char *expected; // null: rejected
    };
    const Case cases[] = {
        {"7:05", "07:05:00.000"},
        {"  7:05  ", "07:05:00.000"},
        {"07:05:30", "07:05:30.000"},
        {"7:05:30.25 pm", "19:05:30.250"},
        {"7:05:05.5", "07:05:05.500"},
        {"12:00 AM", "00:00:00.000"},
        {"12:00 p.m.", "12:00:00.000"},
        {"11:15a.m", "11:15:00.000"},
        {"24:00", nullptr},
        {"7:60", nullptr},
        {"0:30 AM", nullptr},
        {"13:00 PM", nullptr},
        {"7", nullptr},
        {"7:05 P", nullptr},
        {"7:05:60", nullptr},
        {"7:05 x", nullptr},
        {"", nullptr},
    };
    for (const Case &c : cases) {
        // Preset to a value that no row expects. A rejected text must leave it untouched, which
        // the comparison with 01:02:03.004 verifies.
        KV_Time t(1, 2, 3, 4);
        const bool ok = KV_Time::Parse(c.text, t);
        EXPECT_EQ(ok, c.expected != nullptr) << c.text;
        EXPECT_EQ(Exact(t), c.expected ? c.expected : "01:02:03.004") << c.text;
    }
    KV_Time t;
    int32_t end = -1;
    // With an end pointer, text after the time is allowed and the position where parsing stopped
    // is returned. It is 5, not 4, because the blank after "7:05" is consumed too. Without the
    // pointer, trailing text such as "7:05 x" is a failure.
    EXPECT_TRUE(KV_Time::Parse("7:05 tomorrow", t, 0, &end));
    EXPECT_EQ(end, 5);
}

TEST(KV_Date, Parse) {
    struct Case {
        const char *text;
        uint32_t flags;
        const char *expected; // null: rejected
    };
    // Slashes and two-digit years are accepted only with this flag. "1/5/2020" is then read month
    // first, as 5 January, and the short years 20 and 75 become 2020 and 1975.
    const uint32_t F = KV_DateParseFlag_SlashesAndShortYears;
    const Case cases[] = {
        {"2020-01-05", 0, "2020-01-05"},
        {"5 Jan 2020", 0, "2020-01-05"},
        {"5-Jan-2020", 0, "2020-01-05"},
        {"Jan. 5, 2020", 0, "2020-01-05"},
        {"January 5 2020", 0, "2020-01-05"},
        {"sept 9, 1999", 0, "1999-09-09"},
        {" 9 SEPTEMBER 1999 ", 0, "1999-09-09"},
        {"1/5/2020", 0, nullptr},
        {"5 Jan 20", 0, nullptr},
        {"1/5/2020", F, "2020-01-05"},
        {"5 Jan 20", F, "2020-01-05"},
        {"5 Jan 75", F, "1975-01-05"},
        {"Ja 5, 2020", 0, nullptr},
        {"31 Feb 2020", 0, nullptr},
        {"5 Septembers 2020", 0, nullptr},
        {"5Jan2020", 0, nullptr},
        {"2020-13-01", 0, nullptr},
        {"99999999999 Jan 2020", 0, nullptr},
    };
    for (const Case &c : cases) {
        // A recognisable starting value, to show that a rejected text does not alter the date.
        KV_Date d(1, 1, 2001);
        const bool ok = KV_Date::Parse(c.text, d, c.flags);
        EXPECT_EQ(ok, c.expected != nullptr) << c.text;
        EXPECT_EQ(Ymd(d), c.expected ? c.expected : "2001-01-01") << c.text;
    }
    KV_Date d;
    int32_t end = -1;
    EXPECT_TRUE(KV_Date::Parse("2020-01-05 and more", d, 0, &end));
    // The position is just past the last digit. Unlike the time parser above, the blank that
    // follows is not consumed.
    EXPECT_EQ(end, 10);
    EXPECT_FALSE(KV_Date::Parse("2020-01-05 and more", d, 0));
}

TEST(KV_PointInTime, ParseEitherOrder) {
    struct Case {
        const char *text;
        const char *expected;
    };
    // Both halves are required, in either order, and nothing but blanks may follow them.
    const Case cases[] = {
        {"14:30 5 Jan 2020", "2020-01-05 14:30:00.000"},
        {"2:30 p.m. 2020-01-05", "2020-01-05 14:30:00.000"},
        {"Jan 5, 2020 14:30", "2020-01-05 14:30:00.000"},
        {"5 Jan 2020 14:30:01.5 ", "2020-01-05 14:30:01.500"},
        {"14:30", nullptr},
        {"5 Jan 2020", nullptr},
        {"14:30 5 Jan 2020 x", nullptr},
    };
    for (const Case &c : cases) {
        KV_PointInTime p;
        const bool ok = KV_PointInTime::Parse(c.text, p);
        EXPECT_EQ(ok, c.expected != nullptr) << c.text;
        // Only successful rows compare the value; what a failed parse leaves in p is not pinned
        // here.
        if (c.expected) {
            EXPECT_EQ(Stamp(p), c.expected) << c.text;
        }
    }
}

TEST(KV_PointInTime, ParseRFC3339) {
    struct Case {
        const char *text;
        const char *expected; // null: rejected
    };
    // The offset is subtracted to reach universal time: 14:07:03-05:00 becomes 19:07:03, and 23:30
    // at -01:00 carries into the next day. The form is strict, so fractions of a second, a blank
    // in place of the T and a trailing blank are all refused.
    const Case cases[] = {
        {"2020-01-05T14:07:03Z", "2020-01-05 14:07:03.000"},
        {"2020-01-05t14:07:03z", "2020-01-05 14:07:03.000"},
        {"2020-01-05T14:07:03-05:00", "2020-01-05 19:07:03.000"},
        {"2020-01-05T14:07:03+01:30", "2020-01-05 12:37:03.000"},
        {"2020-01-05T23:30:00-01:00", "2020-01-06 00:30:00.000"},
        {"2020-01-05T14:07:03Z ", nullptr},
        {"2020-01-05T14:07:03.5Z", nullptr},
        {"2020-01-05 14:07:03Z", nullptr},
        {"2020-02-30T14:07:03Z", nullptr},
        {"2020-01-05T24:00:00Z", nullptr},
        {"2020-01-05T-1:00:00Z", nullptr},
        {"2020-01-05T14:07:03*05:00", nullptr},
        {"2020-01-05T14:07:03+24:00", nullptr},
        {"2020-01-05T1x:07:03Z", nullptr},
    };
    for (const Case &c : cases) {
        KV_PointInTime p;
        const bool ok = KV_PointInTime::Parse_RFC3339_CoordinatedUniversal(c.text, p);
        EXPECT_EQ(ok, c.expected != nullptr) << c.text;
        if (c.expected) {
            EXPECT_EQ(Stamp(p), c.expected) << c.text;
        }
    }
    // A bad zone designator leaves the time as written, without the offset.
    KV_PointInTime p;
    // The result must therefore be checked before p is used, since p can be changed even when
    // false is returned.
    EXPECT_FALSE(KV_PointInTime::Parse_RFC3339_CoordinatedUniversal("2020-01-05T14:07:03X", p));
    EXPECT_EQ(Stamp(p), "2020-01-05 14:07:03.000");
}

TEST(KV_DateAndTime, TextOutputUsesTheFormatAttributes) {
    const KV_PointInTime p(KV_Date(5, 1, 2020), KV_Time(14, 7, 3, 45));
    KV_StringStream s(0);
    s << p;
    EXPECT_EQ(Str(s), "2:07 PM  January 5, 2020");
    KV_StringStream t(0);
    // The width applies to the whole point in time, not to each half: "14  2020" has 8 characters
    // and gets 2 blanks in front. It stays in force for the later date and time, yet the plain "|"
    // strings are not padded.
    t << KV_TextFormatterAttributeType_DateFormat("{Year}")
      << KV_TextFormatterAttributeType_TimeFormat("{24Hour}") << KV_TextFormatterAttributeType_Width(10) << p
      << "|" << p.GetDate() << "|" << p.GetTime();
    EXPECT_EQ(Str(t), "  14  2020|      2020|        14");
}

TEST(KV_DateAndTime, TraceStackShowsDatesAndTimes) {
    KV_TRACE("void Test()");
    const KV_Date day(5, 1, 2020);
    const KV_Time clock(14, 7, 3, 45);
    const KV_PointInTime when(day, clock);
    KV_TRACE_VARIABLE(day);
    KV_TRACE_VARIABLE(clock);
    KV_TRACE_VARIABLE(when);
    KV_StringStream s(0);
    // Printed while this function is still running, so its traced variables are still on the stack
    // being shown.
    KV_StackTrace_PrintStack(s);
    const std::string stack = Str(s);
    EXPECT_NE(stack.find("Sunday, January 5, 2020"), std::string::npos) << stack;
    EXPECT_NE(stack.find("14:07:03.045 on Sunday, January 5, 2020"), std::string::npos) << stack;
}

TEST(KV_DateAndTime, TimeZoneConversionUsesTheBiasInForce) {
    {
        // POSIX zone strings count hours west of Greenwich as positive, so "ABC-3" is three hours
        // ahead of universal time. The bias is what is added to local time to get universal time:
        // 1:00 plus -3 hours is 22:00 on the previous day.
        ScopedTimeZone zone("ABC-3");
        EXPECT_EQ(KV_GetCoordinatedUniversalTimeBias().GetAsMilliseconds(), -3 * 3600000);
        const KV_PointInTime local(KV_Date(1, 1, 2020), KV_Time(1, 0, 0, 0));
        EXPECT_EQ(Stamp(KV_PointInTime::ConvertLocalToCoordinatedUniversal(local)),
                  "2019-12-31 22:00:00.000");
        EXPECT_EQ(KV_PointInTime::ConvertCoordinatedUniversalToLocal(
                      KV_PointInTime::ConvertLocalToCoordinatedUniversal(local)),
                  local);
    }
    {
        // Five and a half hours behind universal time, giving a positive bias of 330 minutes. The
        // separate block ensures that the first zone has been restored before this one is set.
        ScopedTimeZone zone("XYZ+5:30");
        EXPECT_EQ(KV_GetCoordinatedUniversalTimeBias().GetAsMilliseconds(), 330 * 60000);
        const KV_PointInTime utc = KV_PointInTime::GetCurrentCoordinatedUniversal();
        const KV_PointInTime local = KV_PointInTime::GetCurrentLocal();
        // Read a moment apart, the two clocks differ by the bias give or take a few seconds.
        const int64_t difference = (utc - local).GetAsMilliseconds() - 330 * 60000;
        EXPECT_LT(std::llabs(difference), 5000);
    }
}

TEST(KV_DateAndTime, MeasuringToolsDoNotGoBackwards) {
    KV_Stopwatch watch;
    const KV_ElapsedTime first = watch.Read();
    const KV_ElapsedTime second = watch.Read();
    EXPECT_GE(first.GetAsMilliseconds(), 0);
    EXPECT_LE(first, second);
    EXPECT_LE(KV_GetPreciseTickCountInMilliseconds() * 1000, KV_GetPreciseTickCountInMicroseconds());
    // A zero interval counts as elapsed at once, which gives a result that does not depend on
    // waiting. Reset replaces the interval, so the one-hour wait below ends immediately.
    EXPECT_TRUE(KV_TimeIntervalTest(KV_ElapsedTime()).HasIntervalElapsed());
    KV_TimeIntervalTest longWait(KV_ElapsedTime::SecondsToElapsedTime(3600));
    EXPECT_FALSE(longWait.HasIntervalElapsed());
    longWait.Reset(KV_ElapsedTime());
    EXPECT_TRUE(longWait.HasIntervalElapsed());
    ScopedBadAssertAction action(KV_BadAssertAction_ThrowException);
    EXPECT_THROW(KV_TimeIntervalTest(KV_ElapsedTime(int64_t(-1))), KV_Exception);
}

TEST(KV_DateAndTime, BinaryFormsAndHashes) {
    const KV_PointInTime p(KV_Date(1, 1, 2000), KV_Time(0, 0, 1, 2));
    const std::string bytes = BytesWritten([&](auto &f) { f << p << p.GetDate() << p.GetTime(); });
    // The time (1002 ms), then the day 51544; then the date alone and the time alone.
    EXPECT_EQ(bytes, std::string("\xea\x03\0\0\x58\xc9\0\0\x58\xc9\0\0\xea\x03\0\0", 16));
    KV_PointInTime back;
    KV_Date date;
    KV_Time time;
    KV_BinaryStreamParser parser = ParserOverBytes(bytes);
    parser >> back >> date >> time;
    EXPECT_EQ(back, p);
    EXPECT_EQ(date, p.GetDate());
    EXPECT_EQ(time, p.GetTime());

    // A date hashes to its own day number.
    EXPECT_EQ(KV_Quick32BitHash(KV_Date(1, 1, 2000)), 51544u);
    KV_Hasher h;
    // The order must match the binary form, time first and then day, or the digest would differ
    // from the one used for the point in time.
    h << int32_t(1002) << int32_t(51544);
    const KV_UID digest = h.GetHash();
    // Bytes 12 to 15 of the digest, little-endian.
    const uint32_t w = digest.GetWord(3);
    // Reverses the four bytes of the word: 0x11223344 would become 0x44332211.
    const uint32_t expected = (w >> 24) | ((w >> 8) & 0xff00) | ((w << 8) & 0xff0000) | (w << 24);
    EXPECT_EQ(KV_Quick32BitHash(p), expected);
    EXPECT_NE(KV_Quick32BitHash(p), KV_Quick32BitHash(p + KV_ElapsedTime(int64_t(1))));
}

TEST(KV_DateAndTime, RegistryForms) {
    KV_RegistryFolder root;
    KV_SetDate(&root, "day", KV_Date(5, 1, 2020));
    KV_SetTime(&root, "clock", KV_Time(14, 7, 3, 45));
    EXPECT_EQ(KV_GetDate(&root, "day", KV_Date()), KV_Date(5, 1, 2020));
    EXPECT_EQ(KV_GetTime(&root, "clock", KV_Time()), KV_Time(14, 7, 3, 45));
    // No other item class is accepted.
    KV_SetInt32(&root, "number", 51544);
    // As a day number 51544 would be 1 January 2000, so getting the 2002 default back shows that
    // the integer item was refused and not converted.
    EXPECT_EQ(KV_GetDate(&root, "number", KV_Date(2, 2, 2002)), KV_Date(2, 2, 2002));
    EXPECT_EQ(KV_GetTime(&root, "day", KV_Time(1, 0, 0, 0)), KV_Time(1, 0, 0, 0));

    const KV_PointInTime p(KV_Date(5, 1, 2020), KV_Time(14, 7, 3, 45));
    KV_SetPointInTime(&root, "when", p);
    // A point in time is not a single item but a sub-folder, whose "Date" entry can be read by
    // itself.
    ASSERT_TRUE(root.IsFolder("when"));
    EXPECT_EQ(KV_GetDate(root.GetFolder("when"), "Date", KV_Date()), p.GetDate());
    EXPECT_EQ(KV_GetPointInTime(&root, "when", KV_PointInTime()), p);
    EXPECT_EQ(KV_GetPointInTime(&root, "missing", p), p);

    KV_RegistryFolder back;
    back.ReadFromString(root.WriteToString());
    EXPECT_EQ(KV_GetPointInTime(&back, "when", KV_PointInTime()), p);
    EXPECT_EQ(KV_GetTime(&back, "clock", KV_Time()), KV_Time(14, 7, 3, 45));

    // An old point-in-time item is read as its value and becomes a sub-folder.
    KV_RegistryFolder old;
    old.ReadFromString(FolderStreamWithOneItem(
        "t", [](auto &f) { f << int32_t(15) << int32_t(43200000) << int32_t(51544); }));
    // Tested before the value is fetched, so the change to a sub-folder must already have happened
    // while the stream was read.
    EXPECT_TRUE(old.IsFolder("t"));
    EXPECT_EQ(Stamp(KV_GetPointInTime(&old, "t", KV_PointInTime())), "2000-01-01 12:00:00.000");
}
