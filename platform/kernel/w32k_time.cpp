// Time: the system clock in UTC and local time, conversions between file times and calendar
// times, local file times, time-zone information and its daylight-saving rules, the millisecond
// tick count and the performance counter.

#include <time.h>

#include <atomic>
#include <cstdlib>
#include <cstring>
#include <mutex>
#include <string>

#include "w32k_internal.h"

using namespace w32k;

namespace {

constexpr uint64_t kTicksPerMs = 10000;
constexpr uint64_t kTicksPerDay = 864000000000ULL;
constexpr int64_t kDays1601To1970 = 134774;
constexpr int64_t kSeconds1601To1970 = kDays1601To1970 * 86400;

// Days since 1 January 1970 of a proleptic Gregorian date, and back.
int64_t DaysFromCivil(int64_t y, unsigned m, unsigned d) {
    y -= m <= 2;
    const int64_t era = (y >= 0 ? y : y - 399) / 400;
    const unsigned yoe = unsigned(y - era * 400);
    const unsigned doy = (153 * (m + (m > 2 ? -3 : 9)) + 2) / 5 + d - 1;
    const unsigned doe = yoe * 365 + yoe / 4 - yoe / 100 + doy;
    return era * 146097 + int64_t(doe) - 719468;
}

void CivilFromDays(int64_t z, int *y, unsigned *m, unsigned *d) {
    z += 719468;
    const int64_t era = (z >= 0 ? z : z - 146096) / 146097;
    const unsigned doe = unsigned(z - era * 146097);
    const unsigned yoe = (doe - doe / 1460 + doe / 36524 - doe / 146096) / 365;
    const unsigned doy = doe - (365 * yoe + yoe / 4 - yoe / 100);
    const unsigned mp = (5 * doy + 2) / 153;
    *d = doy - (153 * mp + 2) / 5 + 1;
    *m = mp < 10 ? mp + 3 : mp - 9;
    *y = int(int64_t(yoe) + era * 400 + (*m <= 2));
}

bool IsLeap(int y) {
    return (y % 4 == 0 && y % 100 != 0) || y % 400 == 0;
}
unsigned DaysInMonth(int y, unsigned m) {
    static const unsigned days[] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
    return m == 2 && IsLeap(y) ? 29 : days[m - 1];
}

SYSTEMTIME TicksToSystemTime(uint64_t ticks) {
    SYSTEMTIME st{};
    int64_t days = int64_t(ticks / kTicksPerDay);
    uint64_t rest = ticks % kTicksPerDay;
    int y;
    unsigned m, d;
    CivilFromDays(days - kDays1601To1970, &y, &m, &d);
    st.wYear = WORD(y);
    st.wMonth = WORD(m);
    st.wDay = WORD(d);
    st.wDayOfWeek = WORD((days + 1) % 7); // 1 January 1601 was a Monday
    uint64_t ms = rest / kTicksPerMs;
    st.wHour = WORD(ms / 3600000);
    st.wMinute = WORD(ms / 60000 % 60);
    st.wSecond = WORD(ms / 1000 % 60);
    st.wMilliseconds = WORD(ms % 1000);
    return st;
}

bool SystemTimeToTicks(const SYSTEMTIME &st, uint64_t *ticks) {
    if (st.wYear < 1601 || st.wYear > 30827 || st.wMonth < 1 || st.wMonth > 12 || st.wDay < 1 ||
        st.wDay > DaysInMonth(st.wYear, st.wMonth) || st.wHour > 23 || st.wMinute > 59 || st.wSecond > 59 ||
        st.wMilliseconds > 999)
        return false;
    int64_t days = DaysFromCivil(st.wYear, st.wMonth, st.wDay) + kDays1601To1970;
    *ticks = uint64_t(days) * kTicksPerDay +
             (uint64_t(st.wHour) * 3600000 + st.wMinute * 60000 + st.wSecond * 1000 + st.wMilliseconds) *
                 kTicksPerMs;
    return true;
}

uint64_t RealNowTicks() {
    struct timespec ts;
    clock_gettime(CLOCK_REALTIME, &ts);
    return FileTimeToTicks(TimespecToFileTime(ts));
}

uint64_t VirtualNowTicks();

// The time of day in 100 ns ticks since 1601 (UTC), on the virtual clock when one is installed.
uint64_t NowTicks() {
    return VirtualNowTicks();
}

// The offset of local time from UTC in seconds at an instant (positive east of Greenwich).
long OffsetAt(time_t t, bool *dst = nullptr) {
    struct tm tm;
    localtime_r(&t, &tm);
    if (dst)
        *dst = tm.tm_isdst > 0;
    return tm.tm_gmtoff;
}

long CurrentOffset() {
    tzset();
    return OffsetAt(time(nullptr));
}

// The instant of a rule's transition in a year: the wDay-th (5 = last) wDayOfWeek of wMonth at
// the given local time; localOffsetSeconds turns it into UTC ticks.
uint64_t TransitionTicks(const SYSTEMTIME &rule, int year, int64_t localOffsetSeconds) {
    int64_t first = DaysFromCivil(year, rule.wMonth, 1);
    int weekdayOfFirst = int((first % 7 + 7 + 4) % 7); // 1 January 1970 was a Thursday
    int day = 1 + (rule.wDayOfWeek - weekdayOfFirst + 7) % 7 + 7 * (rule.wDay - 1);
    while (day > int(DaysInMonth(year, rule.wMonth)))
        day -= 7;
    SYSTEMTIME st{};
    st.wYear = WORD(year);
    st.wMonth = rule.wMonth;
    st.wDay = WORD(day);
    st.wHour = rule.wHour;
    st.wMinute = rule.wMinute;
    st.wSecond = rule.wSecond;
    uint64_t ticks = 0;
    SystemTimeToTicks(st, &ticks);
    return ticks - uint64_t(localOffsetSeconds * 10000000);
}

// The bias in minutes (UTC = local + bias) in force at a UTC instant under a time-zone rule.
LONG BiasAt(const TIME_ZONE_INFORMATION &tz, uint64_t utcTicks) {
    LONG standard = tz.Bias + tz.StandardBias;
    if (tz.StandardDate.wMonth == 0 || tz.DaylightDate.wMonth == 0)
        return standard;
    LONG daylight = tz.Bias + tz.DaylightBias;
    int year = TicksToSystemTime(utcTicks).wYear;
    // Daylight time starts at a local standard time and ends at a local daylight time.
    uint64_t start = TransitionTicks(tz.DaylightDate, year, -int64_t(standard) * 60);
    uint64_t end = TransitionTicks(tz.StandardDate, year, -int64_t(daylight) * 60);
    bool inDaylight =
        start < end ? (utcTicks >= start && utcTicks < end) : (utcTicks >= start || utcTicks < end);
    return inDaylight ? daylight : standard;
}

void Widen(const char *from, WCHAR *to, size_t size) {
    size_t i = 0;
    for (; from && from[i] && i + 1 < size; ++i)
        to[i] = WCHAR(static_cast<unsigned char>(from[i]));
    to[i] = 0;
}

// A transition instant expressed as a rule: its local time, the weekday, and which of that
// weekday of the month it is (5 for the last).
SYSTEMTIME RuleOf(time_t instant, long offsetBefore) {
    uint64_t ticks = FileTimeToTicks(TimespecToFileTime(timespec{instant + offsetBefore, 0}));
    SYSTEMTIME st = TicksToSystemTime(ticks);
    SYSTEMTIME rule{};
    rule.wMonth = st.wMonth;
    rule.wDayOfWeek = st.wDayOfWeek;
    rule.wDay = WORD(st.wDay + 7 > int(DaysInMonth(st.wYear, st.wMonth)) ? 5 : (st.wDay - 1) / 7 + 1);
    rule.wHour = st.wHour;
    rule.wMinute = st.wMinute;
    rule.wSecond = st.wSecond;
    return rule;
}

// The first instant after from (within a year) whose daylight flag differs from from's.
bool NextTransition(time_t from, time_t *at) {
    bool dst0;
    OffsetAt(from, &dst0);
    time_t lo = from, hi = from;
    for (int day = 1; day <= 366; ++day) {
        bool dst;
        hi = from + time_t(day) * 86400;
        OffsetAt(hi, &dst);
        if (dst != dst0) {
            while (hi - lo > 1) {
                time_t mid = lo + (hi - lo) / 2;
                OffsetAt(mid, &dst);
                (dst == dst0 ? lo : hi) = mid;
            }
            *at = hi;
            return true;
        }
        lo = hi;
    }
    return false;
}

} // namespace

void GetSystemTimeAsFileTime(LPFILETIME lpSystemTimeAsFileTime) {
    *lpSystemTimeAsFileTime = TicksToFileTime(NowTicks());
}

void GetSystemTime(LPSYSTEMTIME lpSystemTime) {
    *lpSystemTime = TicksToSystemTime(NowTicks());
}

void GetLocalTime(LPSYSTEMTIME lpSystemTime) {
    tzset();
    const uint64_t utc = NowTicks();
    const time_t seconds = time_t(int64_t(utc / kTicksPerMs / 1000) - kSeconds1601To1970);
    *lpSystemTime = TicksToSystemTime(utc + uint64_t(int64_t(OffsetAt(seconds)) * 1000 * kTicksPerMs));
}

BOOL FileTimeToSystemTime(const FILETIME *lpFileTime, LPSYSTEMTIME lpSystemTime) {
    if (!lpFileTime || !lpSystemTime || (lpFileTime->dwHighDateTime & 0x80000000u))
        return Fail(ERROR_INVALID_PARAMETER);
    *lpSystemTime = TicksToSystemTime(FileTimeToTicks(*lpFileTime));
    return TRUE;
}

BOOL SystemTimeToFileTime(const SYSTEMTIME *lpSystemTime, LPFILETIME lpFileTime) {
    uint64_t ticks = 0;
    if (!lpSystemTime || !lpFileTime || !SystemTimeToTicks(*lpSystemTime, &ticks))
        return Fail(ERROR_INVALID_PARAMETER);
    *lpFileTime = TicksToFileTime(ticks);
    return TRUE;
}

// Local file times use the offset in force now, whatever the date converted.
static BOOL ShiftByCurrentOffset(const FILETIME *in, LPFILETIME out, int direction) {
    if (!in || !out)
        return Fail(ERROR_INVALID_PARAMETER);
    int64_t ticks = int64_t(FileTimeToTicks(*in)) + direction * int64_t(CurrentOffset()) * 10000000;
    if (ticks < 0)
        return Fail(ERROR_INVALID_PARAMETER);
    *out = TicksToFileTime(uint64_t(ticks));
    return TRUE;
}

BOOL FileTimeToLocalFileTime(const FILETIME *lpFileTime, LPFILETIME lpLocalFileTime) {
    return ShiftByCurrentOffset(lpFileTime, lpLocalFileTime, +1);
}

BOOL LocalFileTimeToFileTime(const FILETIME *lpLocalFileTime, LPFILETIME lpFileTime) {
    return ShiftByCurrentOffset(lpLocalFileTime, lpFileTime, -1);
}

// The zone's record for the year of an instant: its biases, transition rules and names.
static bool ZoneRecord(time_t now, TIME_ZONE_INFORMATION *tz) {
    std::memset(tz, 0, sizeof *tz);
    // The year's transitions, searched from its start.
    struct tm tm;
    localtime_r(&now, &tm);
    tm.tm_mon = 0;
    tm.tm_mday = 1;
    tm.tm_hour = 12;
    tm.tm_min = tm.tm_sec = 0;
    tm.tm_isdst = -1;
    time_t yearStart = mktime(&tm);
    time_t first = 0, second = 0;
    if (!(NextTransition(yearStart, &first) && NextTransition(first, &second))) {
        tz->Bias = LONG(-OffsetAt(now) / 60);
        Widen(tzname[0], tz->StandardName, 32);
        Widen(tzname[0], tz->DaylightName, 32);
        return false;
    }
    bool firstIsStart;
    long afterFirst = OffsetAt(first, &firstIsStart);
    long beforeFirst = OffsetAt(first - 1);
    time_t startAt = firstIsStart ? first : second;
    time_t endAt = firstIsStart ? second : first;
    long standardOffset = firstIsStart ? beforeFirst : afterFirst;
    long daylightOffset = firstIsStart ? afterFirst : beforeFirst;
    tz->Bias = LONG(-standardOffset / 60);
    tz->StandardBias = 0;
    tz->DaylightBias = LONG(-(daylightOffset - standardOffset) / 60);
    tz->DaylightDate = RuleOf(startAt, standardOffset);
    tz->StandardDate = RuleOf(endAt, daylightOffset);
    Widen(tzname[0], tz->StandardName, 32);
    Widen(tzname[1], tz->DaylightName, 32);
    return true;
}

DWORD GetTimeZoneInformation(LPTIME_ZONE_INFORMATION tz) {
    if (!tz) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return TIME_ZONE_ID_INVALID;
    }
    tzset();
    time_t now = time(nullptr);
    bool nowDst = false;
    OffsetAt(now, &nowDst);
    struct tm tm;
    localtime_r(&now, &tm);
    // Finding the transitions takes a few hundred clock conversions; the record is kept until
    // the year or the zone changes.
    static std::mutex mutex;
    static std::string cachedKey;
    static TIME_ZONE_INFORMATION cached;
    static bool cachedHasDst = false;
    const char *env = getenv("TZ");
    std::string key = std::string(env ? env : "\x01") + '\n' + tzname[0] + '\n' + tzname[1] + '\n' +
                      std::to_string(timezone) + '\n' + std::to_string(tm.tm_year);
    std::lock_guard<std::mutex> lock(mutex);
    if (key != cachedKey) {
        cachedHasDst = ZoneRecord(now, &cached);
        cachedKey = key;
    }
    *tz = cached;
    if (!cachedHasDst)
        return TIME_ZONE_ID_UNKNOWN;
    return nowDst ? TIME_ZONE_ID_DAYLIGHT : TIME_ZONE_ID_STANDARD;
}

BOOL SystemTimeToTzSpecificLocalTime(const TIME_ZONE_INFORMATION *lpTimeZoneInformation,
                                     const SYSTEMTIME *lpUniversalTime, LPSYSTEMTIME lpLocalTime) {
    uint64_t ticks = 0;
    if (!lpUniversalTime || !lpLocalTime || !SystemTimeToTicks(*lpUniversalTime, &ticks))
        return Fail(ERROR_INVALID_PARAMETER);
    int64_t offsetTicks;
    if (lpTimeZoneInformation) {
        offsetTicks = -int64_t(BiasAt(*lpTimeZoneInformation, ticks)) * 60 * 10000000;
    } else {
        tzset();
        time_t t = time_t(int64_t(ticks / 10000000) - kFileTimeUnixEpoch / 10000000);
        offsetTicks = int64_t(OffsetAt(t)) * 10000000;
    }
    *lpLocalTime = TicksToSystemTime(uint64_t(int64_t(ticks) + offsetTicks));
    return TRUE;
}

BOOL TzSpecificLocalTimeToSystemTime(const TIME_ZONE_INFORMATION *lpTimeZoneInformation,
                                     const SYSTEMTIME *lpLocalTime, LPSYSTEMTIME lpUniversalTime) {
    uint64_t local = 0;
    if (!lpLocalTime || !lpUniversalTime || !SystemTimeToTicks(*lpLocalTime, &local))
        return Fail(ERROR_INVALID_PARAMETER);
    int64_t utc;
    if (lpTimeZoneInformation) {
        // Guess with the standard bias, then correct with the bias in force at the guess.
        const TIME_ZONE_INFORMATION &tz = *lpTimeZoneInformation;
        utc = int64_t(local) + int64_t(tz.Bias + tz.StandardBias) * 600000000;
        utc = int64_t(local) + int64_t(BiasAt(tz, uint64_t(utc))) * 600000000;
    } else {
        tzset();
        time_t guess = time_t(int64_t(local / 10000000) - kFileTimeUnixEpoch / 10000000);
        guess -= OffsetAt(guess);
        utc = int64_t(local) - int64_t(OffsetAt(guess)) * 10000000;
    }
    *lpUniversalTime = TicksToSystemTime(uint64_t(utc));
    return TRUE;
}

namespace {
// Set by the display layer when its clock is virtual (the headless back end), so that the clocks a
// program reads and the timers the display drives agree and tests never wait for real time.
struct VirtualClock {
    ULONGLONG (*read)() = nullptr;
    void (*advance)(ULONGLONG) = nullptr;
    ULONGLONG startVirtual = 0;  // the virtual clock at installation
    uint64_t startRealTicks = 0; // the time of day then, in 100 ns ticks
    LONGLONG startCounter = 0;   // the performance counter then, in nanoseconds
};
std::atomic<VirtualClock *> gVirtualClock{nullptr};

LONGLONG MonotonicNanoseconds() {
    struct timespec ts;
    clock_gettime(CLOCK_MONOTONIC, &ts);
    return LONGLONG(ts.tv_sec) * 1000000000 + ts.tv_nsec;
}

// Virtual microseconds since installation, or -1 on the system's clocks.
int64_t VirtualElapsed(const VirtualClock **clock) {
    const VirtualClock *c = gVirtualClock.load();
    *clock = c;
    if (!c)
        return -1;
    return int64_t(c->read() - c->startVirtual);
}

uint64_t VirtualNowTicks() {
    const VirtualClock *c;
    const int64_t elapsed = VirtualElapsed(&c);
    return c ? c->startRealTicks + uint64_t(elapsed) * 10 : RealNowTicks();
}
} // namespace

void W32SI_SetVirtualClock(ULONGLONG (*read)(), void (*advance)(ULONGLONG milliseconds)) {
    VirtualClock *c = nullptr;
    if (read && advance) {
        // The counter starts on a whole millisecond, so that it and the tick count turn together.
        c = new VirtualClock{read, advance, read(), RealNowTicks(),
                             MonotonicNanoseconds() / 1000000 * 1000000};
    }
    // An earlier clock is kept alive: another thread may still be reading it.
    gVirtualClock.store(c);
}

void w32k::AdvanceVirtualClockForSleep(DWORD milliseconds) {
    if (const VirtualClock *c = gVirtualClock.load())
        c->advance(milliseconds);
}

ULONGLONG GetTickCount64() {
    if (const VirtualClock *c = gVirtualClock.load())
        return c->read() / 1000;
    struct timespec ts;
    clock_gettime(CLOCK_BOOTTIME, &ts); // counts the time asleep too, like the Windows tick count
    return ULONGLONG(ts.tv_sec) * 1000 + ULONGLONG(ts.tv_nsec) / 1000000;
}

DWORD GetTickCount() {
    return DWORD(GetTickCount64());
}

BOOL QueryPerformanceCounter(LARGE_INTEGER *lpPerformanceCount) {
    if (!lpPerformanceCount)
        return Fail(ERROR_NOACCESS);
    const VirtualClock *c;
    const int64_t elapsed = VirtualElapsed(&c);
    lpPerformanceCount->QuadPart = c ? c->startCounter + elapsed * 1000 : MonotonicNanoseconds();
    return TRUE;
}

BOOL QueryPerformanceFrequency(LARGE_INTEGER *lpFrequency) {
    if (!lpFrequency)
        return Fail(ERROR_NOACCESS);
    lpFrequency->QuadPart = 1000000000; // the counter counts nanoseconds
    return TRUE;
}
