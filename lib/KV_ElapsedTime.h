#pragma once
// KV_ElapsedTime is the framework's one type for durations: a signed count of milliseconds used
// for timer intervals, delays, time-outs, run statistics and the arithmetic of dates and times.
// It converts to and from whole days plus milliseconds and to seconds, and has four text forms
// for people ("1 hr 5 sec", "1:00:05", "1.5 hrs", "90 secs"). Registry folders store a duration as
// a double of seconds; the binary and hashed forms are whole days and milliseconds.

#include "KV_StackTrace.h"
#include "KV_String.h"

#include <compare>
#include <cstdint>

class KV_TextStreamFormatter;
class KV_BinaryStreamFormatter;
class KV_BinaryStreamParser;
class KV_Hasher;
class KV_RegistryFolder;

constexpr int32_t KV_MillisecondsPerDay = 86400000;

class KV_ElapsedTime {
public:
    // Whole days and the milliseconds that remain, both with the sign of the duration.
    struct DMType {
        int32_t Days;
        int32_t Milliseconds;
    };

    KV_ElapsedTime() : Milliseconds(0) {}
    explicit KV_ElapsedTime(int64_t milliseconds) : Milliseconds(milliseconds) {}
    KV_ElapsedTime(int32_t days, int32_t milliseconds);

    void SetAsDaysAndMilliseconds(int32_t days, int32_t milliseconds);
    void SetAsDaysAndMilliseconds(const DMType &dm) { SetAsDaysAndMilliseconds(dm.Days, dm.Milliseconds); }
    // Days and milliseconds must share a sign and the milliseconds must be less than a day.
    static void AssertDaysAndMillisecondsValid(int32_t days, int32_t milliseconds);

    int64_t GetAsMilliseconds() const { return Milliseconds; }
    DMType GetAsDaysAndMilliseconds() const;
    void GetAsDaysAndMilliseconds(int32_t &days, int32_t &milliseconds) const;

    // Seconds times 1000, truncated toward zero.
    static KV_ElapsedTime SecondsToElapsedTime(double seconds);

    // "1 days 1 hr 1 min 1 sec"; durations under half a millisecond give the zero text.
    KV_String IntelligentFormat(const KV_String &zeroText) const;
    // A clock: "1:05", "1:02:05".
    KV_String IntelligentFormat2() const;
    // One unit with about three digits: "59 secs", "1.5 mins", "2 hrs".
    KV_String IntelligentFormat3() const;
    // One unit rounded to a whole number: "150 secs", "3 mins".
    KV_String IntelligentFormat4() const;

    KV_ElapsedTime operator-() const { return KV_ElapsedTime(-Milliseconds); }
    KV_ElapsedTime operator+(const KV_ElapsedTime &e) const {
        return KV_ElapsedTime(Milliseconds + e.Milliseconds);
    }
    KV_ElapsedTime operator-(const KV_ElapsedTime &e) const {
        return KV_ElapsedTime(Milliseconds - e.Milliseconds);
    }
    KV_ElapsedTime &operator+=(const KV_ElapsedTime &e) {
        Milliseconds += e.Milliseconds;
        return *this;
    }
    KV_ElapsedTime &operator-=(const KV_ElapsedTime &e) {
        Milliseconds -= e.Milliseconds;
        return *this;
    }
    auto operator<=>(const KV_ElapsedTime &) const = default;

private:
    int64_t Milliseconds;
};

inline KV_ElapsedTime operator""_milliseconds(unsigned long long milliseconds) {
    return KV_ElapsedTime(static_cast<int64_t>(milliseconds));
}

KV_ElapsedTime Abs(const KV_ElapsedTime &e);

// Writes IntelligentFormat with the zero text "0" as one string.
KV_TextStreamFormatter &operator<<(KV_TextStreamFormatter &f, const KV_ElapsedTime &e);

// Days, then milliseconds, each a signed 32-bit value; reading checks the pair.
KV_BinaryStreamFormatter &operator<<(KV_BinaryStreamFormatter &f, const KV_ElapsedTime &e);
KV_BinaryStreamParser &operator>>(KV_BinaryStreamParser &p, KV_ElapsedTime &e);
KV_Hasher &operator<<(KV_Hasher &h, const KV_ElapsedTime &e);

// A double of seconds under the key.
void KV_SetElapsedTime(KV_RegistryFolder *folder, const KV_String &key, const KV_ElapsedTime &value);
// The seconds under the key (or an old duration item's value), else the default.
KV_ElapsedTime KV_GetElapsedTime(const KV_RegistryFolder *folder, const KV_String &key,
                                 const KV_ElapsedTime &defaultValue);

template <> struct KV_StackTrace_TypeCodeOf<KV_ElapsedTime> { static constexpr int32_t Value = 21; };

// Registers the trace formatter (and the companions of durations) once; referring to it from every
// user of this header keeps the registrations in any program that uses durations.
bool KV_ElapsedTime_RegisterTypes();
inline const bool KV_ElapsedTime_TypesRegistered = KV_ElapsedTime_RegisterTypes();
