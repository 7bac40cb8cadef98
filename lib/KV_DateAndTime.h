#pragma once
// Time measurement and calendar values. The measuring tools read the high-resolution performance
// counter and the system tick count: precise tick counts, KV_Stopwatch and KV_TimeIntervalTest.
// KV_Date (a Modified Julian Day number, legal from 1 January 1583 to 31 December 2999), KV_Time
// (milliseconds since midnight) and KV_PointInTime (both) are plain values with calendar
// arithmetic through KV_ElapsedTime, the system clock in local time and in UTC, text formatting
// through brace symbols ("{Date}", "{24Hour}:{Minute}"), and parsers for the forms people type
// and for RFC 3339 time stamps, and binary, hashed and registry forms. None of them records a
// time zone: the caller knows which it holds.

#include "KV_ElapsedTime.h"
#include "KV_StackTrace.h"
#include "KV_String.h"
#include "KV_TextStreamFormatter.h"

#include <compare>
#include <cstdint>

class KV_BinaryStreamFormatter;
class KV_BinaryStreamParser;
class KV_Hasher;
class KV_RegistryFolder;

// --- measuring ---

int64_t KV_GetRawPrecisePerformanceCounter();
int64_t KV_GetPreciseTickCountInMilliseconds();
int64_t KV_GetPreciseTickCountInMicroseconds();

// Measures the time since it was started (constructed or reset).
class KV_Stopwatch {
public:
    KV_Stopwatch() { Reset(); }
    void Reset();
    KV_ElapsedTime Read() const;

private:
    int64_t StartTickCount;
};

// Says whether an interval has passed since it was started, on the system's millisecond tick count.
class KV_TimeIntervalTest {
public:
    explicit KV_TimeIntervalTest(const KV_ElapsedTime &Interval);
    void Reset(const KV_ElapsedTime &NewInterval);
    void Reset();
    // True from the moment the tick count reaches the deadline; a zero interval has passed at once.
    bool HasIntervalElapsed() const;

private:
    uint64_t Deadline;
    KV_ElapsedTime Interval;
};

// --- calendar ---

constexpr int32_t KV_HoursPerDay = 24;
constexpr int32_t KV_MinutesPerHour = 60;
constexpr int32_t KV_SecondsPerMinute = 60;
constexpr int32_t KV_MillisecondsPerSecond = 1000;

// KV_Date::Parse: accept month/day/year with slashes, and two-digit years (below 50 in the 2000s).
constexpr uint32_t KV_DateParseFlag_SlashesAndShortYears = 1;

class KV_Date {
public:
    struct DMYType {
        DMYType() : Day(9), Month(9), Year(1999) {}
        DMYType(int32_t day, int32_t month, int32_t year) : Day(day), Month(month), Year(year) {}
        bool operator==(const DMYType &o) const { return Day == o.Day && Month == o.Month && Year == o.Year; }
        bool operator!=(const DMYType &o) const { return !(*this == o); }
        int32_t Day;
        int32_t Month;
        int32_t Year;
    };

    KV_Date() : ModifiedJulianDate(0) {}
    explicit KV_Date(const DMYType &DMY) { Set(DMY); }
    KV_Date(int32_t day, int32_t month, int32_t year) { Set(day, month, year); }
    void Set(const DMYType &DMY);
    void Set(int32_t day, int32_t month, int32_t year) { Set(DMYType(day, month, year)); }

    // The Modified Julian Day number: days since 17 November 1858 (1 January 2000 is 51544).
    int32_t GetModifiedJulianDate() const { return ModifiedJulianDate; }
    void SetModifiedJulianDate(int32_t day) { ModifiedJulianDate = day; }

    DMYType Get() const;
    void Get(int32_t &day, int32_t &month, int32_t &year) const;

    KV_String GetMonthName() const;
    KV_String GetMonthAbbreviation() const;
    KV_String GetDayOfWeekName() const;
    KV_String GetDayOfWeekAbbreviation() const;
    // 0 (Sunday) to 6 (Saturday).
    int32_t GetDayOfWeekIndex() const;
    static KV_String GetDayOfWeekNameFromDayOfWeekIndex(int32_t DayOfWeekIndex);

    int32_t GetDayOfYear() const;
    KV_Date GetFirstDayOfMonth() const;
    KV_Date GetFirstDayOfYear() const;
    int32_t GetDaysInMonth() const;
    static int32_t GetDaysInMonth(int32_t Month, int32_t Year);
    static bool IsLeapYear(int32_t Year);
    // 1 January of the year plus the day of the year minus 1, so day 366 of a common year is
    // 1 January of the next.
    static KV_Date GetDateFromYearAndDayOfYear(int32_t Year, int32_t DayOfYear);

    static bool IsLegalDate(const DMYType &DMY);
    static bool IsLegalDate(int32_t day, int32_t month, int32_t year) {
        return IsLegalDate(DMYType(day, month, year));
    }
    static bool IsLegalDate(int32_t modifiedJulianDate);

    KV_Date &operator++() {
        ++ModifiedJulianDate;
        return *this;
    }
    KV_Date &operator--() {
        --ModifiedJulianDate;
        return *this;
    }
    KV_Date operator++(int) {
        KV_Date old(*this);
        ++ModifiedJulianDate;
        return old;
    }
    KV_Date operator--(int) {
        KV_Date old(*this);
        --ModifiedJulianDate;
        return old;
    }

    // Whole days between the dates.
    KV_ElapsedTime operator-(const KV_Date &d) const;
    // Whole days of the duration, and one more when the rest is more than half a day.
    KV_Date &operator+=(const KV_ElapsedTime &e);
    KV_Date &operator-=(const KV_ElapsedTime &e) { return *this += -e; }
    KV_Date operator+(const KV_ElapsedTime &e) const { return KV_Date(*this) += e; }
    KV_Date operator-(const KV_ElapsedTime &e) const { return KV_Date(*this) -= e; }

    bool operator==(const KV_Date &d) const { return ModifiedJulianDate == d.ModifiedJulianDate; }
    auto operator<=>(const KV_Date &d) const { return ModifiedJulianDate <=> d.ModifiedJulianDate; }

    void SetToCurrentLocalDate();
    void SetToCurrentCoordinatedUniversalDate();
    static KV_Date GetCurrentLocalDate();
    static KV_Date GetCurrentCoordinatedUniversalDate();

    KV_String Format(const KV_String &formatString) const;
    // Year-month-day, day month year, month day year (and month/day/year with the flag). With an
    // end index the rest of the text is not looked at; a failed parse leaves the result unchanged.
    static bool Parse(const KV_String &TextToParse, KV_Date &result, uint32_t flags = 0,
                      int32_t *endIndex = nullptr);

private:
    int32_t ModifiedJulianDate;
};

class KV_Time {
public:
    struct HMSType {
        int32_t Hours;
        int32_t Minutes;
        int32_t Seconds;
        int32_t Milliseconds;
    };

    KV_Time() : MillisecondsSinceMidnight(0) {}
    explicit KV_Time(const HMSType &HMS) { Set(HMS); }
    KV_Time(int32_t hours, int32_t minutes, int32_t seconds, int32_t milliseconds) {
        Set(hours, minutes, seconds, milliseconds);
    }
    void Set(const HMSType &HMS);
    void Set(int32_t hours, int32_t minutes, int32_t seconds, int32_t milliseconds) {
        Set(HMSType{hours, minutes, seconds, milliseconds});
    }

    int32_t GetMillisecondsSinceMidnight() const { return MillisecondsSinceMidnight; }
    void SetMillisecondsSinceMidnight(int32_t milliseconds) { MillisecondsSinceMidnight = milliseconds; }

    HMSType Get() const;
    void Get(int32_t &hours, int32_t &minutes, int32_t &seconds, int32_t &milliseconds) const;

    static bool IsLegalTime(const HMSType &HMS);
    static bool IsLegalTime(int32_t hours, int32_t minutes, int32_t seconds, int32_t milliseconds) {
        return IsLegalTime(HMSType{hours, minutes, seconds, milliseconds});
    }

    KV_ElapsedTime operator-(const KV_Time &t) const;
    // The time turns round the clock: whole days of the duration are dropped.
    KV_Time &operator+=(const KV_ElapsedTime &e);
    KV_Time &operator-=(const KV_ElapsedTime &e) { return *this += -e; }
    KV_Time operator+(const KV_ElapsedTime &e) const { return KV_Time(*this) += e; }
    KV_Time operator-(const KV_ElapsedTime &e) const { return KV_Time(*this) -= e; }

    bool operator==(const KV_Time &t) const {
        return MillisecondsSinceMidnight == t.MillisecondsSinceMidnight;
    }
    auto operator<=>(const KV_Time &t) const {
        return MillisecondsSinceMidnight <=> t.MillisecondsSinceMidnight;
    }

    void SetToCurrentLocalTime();
    void SetToCurrentCoordinatedUniversalTime();
    static KV_Time GetCurrentLocalTime();
    static KV_Time GetCurrentCoordinatedUniversalTime();

    KV_String Format(const KV_String &formatString) const;
    // "7:05", "07:05:30", "7:05:30.25 pm", "12:00 AM"; the flags are not used.
    static bool Parse(const KV_String &TextToParse, KV_Time &result, uint32_t flags = 0,
                      int32_t *endIndex = nullptr);

private:
    int32_t MillisecondsSinceMidnight;
};

class KV_PointInTime {
public:
    KV_PointInTime() = default;
    // A fractional Modified Julian Day number; the time is rounded to the nearest millisecond.
    explicit KV_PointInTime(double fractionalModifiedJulianDate);
    KV_PointInTime(const KV_Date &date, const KV_Time &time) : Time(time), Date(date) {}

    const KV_Date &GetDate() const { return Date; }
    const KV_Time &GetTime() const { return Time; }

    KV_ElapsedTime operator-(const KV_PointInTime &p) const;
    KV_PointInTime &operator+=(const KV_ElapsedTime &e);
    KV_PointInTime &operator-=(const KV_ElapsedTime &e) { return *this += -e; }
    KV_PointInTime operator+(const KV_ElapsedTime &e) const { return KV_PointInTime(*this) += e; }
    KV_PointInTime operator-(const KV_ElapsedTime &e) const { return KV_PointInTime(*this) -= e; }

    bool operator==(const KV_PointInTime &p) const { return Date == p.Date && Time == p.Time; }
    auto operator<=>(const KV_PointInTime &p) const {
        if (auto c = Date <=> p.Date; c != 0)
            return c;
        return Time <=> p.Time;
    }

    void SetToCurrentLocal();
    void SetToCurrentCoordinatedUniversal();
    static KV_PointInTime GetCurrentLocal();
    static KV_PointInTime GetCurrentCoordinatedUniversal();
    // With the bias in force now, whatever the date of the value.
    static KV_PointInTime ConvertLocalToCoordinatedUniversal(const KV_PointInTime &p);
    static KV_PointInTime ConvertCoordinatedUniversalToLocal(const KV_PointInTime &p);

    static KV_PointInTime GetMinPointInTime();
    static KV_PointInTime GetMaxPointInTime();

    double GetFractionalModifiedJulianDate() const;
    // Milliseconds since midnight at the start of 17 November 1858 (day 0), not since 1970.
    int64_t GetMillisecondsSinceEpoch() const;
    void SetMillisecondsSinceEpoch(int64_t milliseconds);

    // Formats with the date symbols first, then the time symbols, so one template may mix them.
    KV_String Format(const KV_String &formatString) const;
    // A time and a date in either order.
    static bool Parse(const KV_String &TextToParse, KV_PointInTime &result, uint32_t flags = 0);
    // "2020-01-05T14:07:03Z" or "2020-01-05T14:07:03-05:00", turned into UTC.
    static bool Parse_RFC3339_CoordinatedUniversal(const KV_String &TextToParse, KV_PointInTime &result);

private:
    KV_Time Time;
    KV_Date Date;
};

// UTC is local time plus this bias; the daylight bias is added while daylight saving is in force.
KV_ElapsedTime KV_GetCoordinatedUniversalTimeBias();

// The templates of the text output of dates and times ("{Date}" and "{Time}" by default).
KV_DECLARE_TEXT_FORMATTER_ATTRIBUTE(DateFormat, KV_String)
KV_DECLARE_TEXT_FORMATTER_ATTRIBUTE(TimeFormat, KV_String)

KV_TextStreamFormatter &operator<<(KV_TextStreamFormatter &f, const KV_Date &d);
KV_TextStreamFormatter &operator<<(KV_TextStreamFormatter &f, const KV_Time &t);
// The time, two blanks and the date.
KV_TextStreamFormatter &operator<<(KV_TextStreamFormatter &f, const KV_PointInTime &p);

// A date is its day number and a time its milliseconds, each a signed 32-bit value; a point in
// time is the time followed by the date. The hash contributions are the same bytes.
KV_BinaryStreamFormatter &operator<<(KV_BinaryStreamFormatter &f, const KV_Date &d);
KV_BinaryStreamFormatter &operator<<(KV_BinaryStreamFormatter &f, const KV_Time &t);
KV_BinaryStreamFormatter &operator<<(KV_BinaryStreamFormatter &f, const KV_PointInTime &p);
KV_BinaryStreamParser &operator>>(KV_BinaryStreamParser &p, KV_Date &d);
KV_BinaryStreamParser &operator>>(KV_BinaryStreamParser &p, KV_Time &t);
KV_BinaryStreamParser &operator>>(KV_BinaryStreamParser &p, KV_PointInTime &pit);
KV_Hasher &operator<<(KV_Hasher &h, const KV_Date &d);
KV_Hasher &operator<<(KV_Hasher &h, const KV_Time &t);
KV_Hasher &operator<<(KV_Hasher &h, const KV_PointInTime &p);

inline uint32_t KV_Quick32BitHash(const KV_Date &d) {
    return static_cast<uint32_t>(d.GetModifiedJulianDate());
}
// The last four bytes of the MD4 digest of the point in time, read as a little-endian value.
uint32_t KV_Quick32BitHash(const KV_PointInTime &p);

// Dates and times are single items; a point in time is a sub-folder holding "Time" and "Date".
void KV_SetDate(KV_RegistryFolder *folder, const KV_String &key, const KV_Date &value);
KV_Date KV_GetDate(const KV_RegistryFolder *folder, const KV_String &key, const KV_Date &defaultValue);
void KV_SetTime(KV_RegistryFolder *folder, const KV_String &key, const KV_Time &value);
KV_Time KV_GetTime(const KV_RegistryFolder *folder, const KV_String &key, const KV_Time &defaultValue);
void KV_SetPointInTime(KV_RegistryFolder *folder, const KV_String &key, const KV_PointInTime &value);
KV_PointInTime KV_GetPointInTime(const KV_RegistryFolder *folder, const KV_String &key,
                                 const KV_PointInTime &defaultValue);

template <> struct KV_StackTrace_TypeCodeOf<KV_Date> { static constexpr int32_t Value = 22; };
template <> struct KV_StackTrace_TypeCodeOf<KV_Time> { static constexpr int32_t Value = 23; };
template <> struct KV_StackTrace_TypeCodeOf<KV_PointInTime> { static constexpr int32_t Value = 24; };

// Registers the trace formatters (and the companions of the calendar types) once; referring to it
// from every user of this header keeps the registrations in any program that uses them.
bool KV_DateAndTime_RegisterTypes();
inline const bool KV_DateAndTime_TypesRegistered = KV_DateAndTime_RegisterTypes();
