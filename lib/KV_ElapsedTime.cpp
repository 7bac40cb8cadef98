/*
 * Turns a signed count of milliseconds into text, streams, hashes and registry values, and back.
 * The four text forms split off the sign first, then work on positive seconds held as a double, so
 * fractions of a second survive until the last truncation or rounding. The binary and hashed forms
 * go through whole days plus a remainder, where both parts carry the duration's sign. Registry
 * values are doubles of seconds, and a private item class still understands the older stored form.
 * KV_ElapsedTime_RegisterTypes announces that class and the trace formatter, and has to run before
 * either is needed.
 */
#include "KV_ElapsedTime.h"

#include "KV_Assert.h"
#include "KV_BinaryStreamFormatter.h"
#include "KV_Exception.h"
#include "KV_Format.h"
#include "KV_MD4.h"
#include "KV_Registry.h"
#include "KV_RegistryItemClasses.h"
#include "KV_StringStream.h"
#include "KV_TextStreamFormatter.h"
#include "KV_ToString.h"

#include <cmath>
#include <initializer_list>

namespace {

const char *const SourceFile = "lib/KV_ElapsedTime";

// IntelligentFormat and IntelligentFormat2 count a year as 365 days, while the two one-unit texts
// use 365.25. A duration of exactly 365 days is therefore "1 yr" in IntelligentFormat but still
// counted in days by IntelligentFormat3 and IntelligentFormat4.
constexpr double SecondsPerYear = 31536000.0;       // 365 days
constexpr double SecondsPerJulianYear = 31557600.0; // 365.25 days
constexpr double SecondsPerDay = 86400.0;
constexpr double SecondsPerHour = 3600.0;
constexpr double SecondsPerMinute = 60.0;

int64_t Trunc(double v) {
    return static_cast<int64_t>(std::trunc(v));
}

// Seconds times 1000 truncated toward zero; a count beyond the 64-bit range is held at its end and
// a value that is not a number counts as 0, so that no conversion is undefined.
int64_t SecondsToMilliseconds(double seconds) {
    const double milliseconds = std::trunc(seconds * 1000.0);
    if (std::isnan(milliseconds))
        return 0;
    // The limit is 2 to the power 63, the first double above the 64-bit range. INT64_MAX itself
    // has no exact double, so comparing against it would be misleading; with >= the cast below
    // only sees values that fit.
    if (milliseconds >= 9.2233720368547758e18)
        return INT64_MAX;
    if (milliseconds <= -9.2233720368547758e18)
        return INT64_MIN;
    return static_cast<int64_t>(milliseconds);
}

// Halves go down.
int64_t RoundHalfDown(double v) {
    // For example 2.5 gives ceil(2.0) = 2, while 2.6 gives ceil(2.1) = 3.
    return static_cast<int64_t>(std::ceil(v - 0.5));
}

// The duration as positive seconds; the sign goes to Negative.
double PositiveSeconds(int64_t milliseconds, bool &negative) {
    double s = static_cast<double>(milliseconds) / 1000.0;
    negative = s < 0;
    return negative ? -s : s;
}

// Writes the count and its unit when the count is not zero, and takes the count's seconds off s.
void WriteLargeUnit(KV_StringStream &out, double &s, double unitSeconds, const char *unit, bool &written) {
    // Callers must go from the largest unit to the smallest, because s is passed by reference and
    // each call leaves the remainder for the next. With s = 90000 the day call writes "1 days" and
    // leaves 3600, from which the hour call writes "1 hr" and leaves 0.
    const int64_t count = Trunc(s / unitSeconds);
    if (count == 0)
        return;
    if (written)
        out << " ";
    out << count << " " << unit;
    written = true;
    s -= static_cast<double>(count) * unitSeconds;
}

KV_String FormatForTrace(const void *variable) {
    return static_cast<const KV_ElapsedTime *>(variable)->IntelligentFormat("0");
}

// The single-item form of a duration that older files hold; reading a folder turns it into a
// double of seconds.
class KV_RegElapsedTime : public KV_RegistryItem {
public:
    // The id is part of the stored and hashed data, so changing it would break the match with
    // existing files. Write puts it ahead of the value but Read takes only the value, so the id
    // must already be consumed when Read runs.
    static constexpr int32_t ClassId = 12;
    static KV_RegistryItem *CreateInstance() { return new KV_RegElapsedTime; }
    void Write(KV_BinaryStreamFormatter &f) const override {
        f.PutInt32(ClassId);
        f << Value;
    }
    void Read(KV_BinaryStreamParser &p) override { p >> Value; }
    void Hash(KV_Hasher &h) const override { h << ClassId << Value; }
    bool IsLegacyDatatype() const override { return true; }
    // The value is fetched through KV_GetElapsedTime while this item still stands under the key;
    // the argument is evaluated before KV_SetDouble stores the seconds there.
    void UpdateLegacyFormat(KV_RegistryFolder *folder, const KV_String &key) override {
        KV_SetDouble(folder, key,
                     KV_GetElapsedTime(folder, key, KV_ElapsedTime()).GetAsMilliseconds() / 1000.0);
    }
    KV_ElapsedTime Value;
};

} // namespace

KV_ElapsedTime::KV_ElapsedTime(int32_t days, int32_t milliseconds) {
    SetAsDaysAndMilliseconds(days, milliseconds);
}

// Zero agrees with either sign, so (0, -5) and (-1, 0) both pass, while (1, -5) does not.
void KV_ElapsedTime::AssertDaysAndMillisecondsValid(int32_t Days, int32_t Milliseconds) {
    KV_AssertText(!(((Days > 0) && (Milliseconds < 0)) || ((Days < 0) && (Milliseconds > 0))),
                  "not (((Days > 0) and (Milliseconds < 0)) or ((Days < 0) and (Milliseconds > 0)))",
                  SourceFile);
    // Widening comes before std::abs because the absolute value of the smallest 32-bit integer
    // does not fit in 32 bits.
    KV_AssertText(std::abs(static_cast<int64_t>(Milliseconds)) < KV_MillisecondsPerDay,
                  "Abs (Milliseconds) < KV_MillisecondsPerDay", SourceFile);
}

void KV_ElapsedTime::SetAsDaysAndMilliseconds(int32_t days, int32_t milliseconds) {
    AssertDaysAndMillisecondsValid(days, milliseconds);
    // The product needs 64 bits: 25 days are already 2,160,000,000 ms, more than an int32_t holds.
    Milliseconds = static_cast<int64_t>(days) * KV_MillisecondsPerDay + milliseconds;
}

KV_ElapsedTime::DMType KV_ElapsedTime::GetAsDaysAndMilliseconds() const {
    DMType dm;
    GetAsDaysAndMilliseconds(dm.Days, dm.Milliseconds);
    return dm;
}

void KV_ElapsedTime::GetAsDaysAndMilliseconds(int32_t &days, int32_t &milliseconds) const {
    // Integer division truncates toward zero, which gives both parts the same sign as the pair
    // rule demands: -90,000,000 ms becomes -1 day and -3,600,000 ms, not -2 days and a positive
    // rest.
    const int64_t d = Milliseconds / KV_MillisecondsPerDay;
    days = static_cast<int32_t>(d);
    milliseconds = static_cast<int32_t>(Milliseconds - d * KV_MillisecondsPerDay);
}

KV_ElapsedTime KV_ElapsedTime::SecondsToElapsedTime(double seconds) {
    return KV_ElapsedTime(SecondsToMilliseconds(seconds));
}

KV_String KV_ElapsedTime::IntelligentFormat(const KV_String &zeroText) const {
    bool negative;
    double s = PositiveSeconds(Milliseconds, negative);
    KV_StringStream out(0);
    if (negative)
        out << "- ";
    // The smallest count other than zero is 0.001 seconds, so only an exact zero takes this
    // branch.
    if (s < 0.0005) {
        out << zeroText;
        return out;
    }
    bool written = false;
    WriteLargeUnit(out, s, SecondsPerYear, "yr", written);
    WriteLargeUnit(out, s, SecondsPerDay, "days", written);
    WriteLargeUnit(out, s, SecondsPerHour, "hr", written);
    const int64_t minutes = Trunc(s / SecondsPerMinute);
    if (minutes != 0) {
        if (written)
            out << " ";
        out << minutes << " min";
        written = true;
    }
    const int64_t seconds = Trunc(s - static_cast<double>(minutes) * SecondsPerMinute);
    // Zero seconds are left out after a larger unit, so 3600 seconds read "1 hr". They are written
    // when nothing else was, so 500 ms read "0 sec" rather than an empty text.
    if (seconds != 0 || !written) {
        if (written)
            out << " ";
        out << seconds << " sec";
    }
    return out;
}

KV_String KV_ElapsedTime::IntelligentFormat2() const {
    bool negative;
    double s = PositiveSeconds(Milliseconds, negative);
    KV_StringStream out(0);
    out << KV_TextFormatterAttributeType_PadChar('0');
    if (negative)
        out << "-";
    bool written = false;
    for (double unit : {SecondsPerYear, SecondsPerDay, SecondsPerHour}) {
        const int64_t count = Trunc(s / unit);
        if (count != 0) {
            out << count << ":";
            written = true;
            s -= static_cast<double>(count) * unit;
        }
    }
    // Minutes are padded only behind a larger unit: 65 seconds give "1:05", but 3665 seconds give
    // "1:01:05". Seconds are padded in both cases.
    if (written)
        out << KV_TextFormatterAttributeType_Width(2);
    const int64_t minutes = Trunc(s / SecondsPerMinute);
    out << minutes << ":";
    out << KV_TextFormatterAttributeType_Width(2);
    out << Trunc(s - static_cast<double>(minutes) * SecondsPerMinute);
    return out;
}

KV_String KV_ElapsedTime::IntelligentFormat3() const {
    bool negative;
    const double s = PositiveSeconds(Milliseconds, negative);
    KV_StringStream out(0);
    // The precision serves the hours, days and years, which are streamed as doubles: 5400 seconds
    // give "1.5 hrs". Minutes below ten get their one decimal from KV_ToString instead.
    out << KV_TextFormatterAttributeType_Precision(3);
    if (negative)
        out << "-";
    if (s < 60)
        out << Trunc(s) << " secs";
    else if (s < 600)
        out << KV_ToString(s / SecondsPerMinute, ".1") << " mins";
    else if (s < 3600)
        out << Trunc(s / SecondsPerMinute) << " mins";
    else if (s < 259200)
        out << s / SecondsPerHour << " hrs";
    else if (s < SecondsPerJulianYear)
        out << s / SecondsPerDay << " days";
    else
        out << s / SecondsPerJulianYear << " yrs";
    return out;
}

KV_String KV_ElapsedTime::IntelligentFormat4() const {
    bool negative;
    const double s = PositiveSeconds(Milliseconds, negative);
    KV_StringStream out(0);
    if (negative)
        out << "-";
    // Each unit is kept until the duration reaches three of the next one: 180 seconds are 3
    // minutes, 10800 are 3 hours, 259200 are 3 days and 94672800 are 3 years of 365.25 days. So
    // 179 seconds stay "179 secs", and 210 seconds, being 3.5 minutes, round down to "3 mins".
    if (s < 180)
        out << RoundHalfDown(s) << " secs";
    else if (s < 10800)
        out << RoundHalfDown(s / SecondsPerMinute) << " mins";
    else if (s < 259200)
        out << RoundHalfDown(s / SecondsPerHour) << " hrs";
    else if (s < 94672800)
        out << RoundHalfDown(s / SecondsPerDay) << " days";
    else
        out << RoundHalfDown(s / SecondsPerJulianYear) << " yrs";
    return out;
}

KV_ElapsedTime Abs(const KV_ElapsedTime &e) {
    return e.GetAsMilliseconds() < 0 ? -e : e;
}

KV_TextStreamFormatter &operator<<(KV_TextStreamFormatter &f, const KV_ElapsedTime &e) {
    f << e.IntelligentFormat("0");
    return f;
}

KV_BinaryStreamFormatter &operator<<(KV_BinaryStreamFormatter &f, const KV_ElapsedTime &e) {
    const KV_ElapsedTime::DMType dm = e.GetAsDaysAndMilliseconds();
    f.PutInt32(dm.Days);
    f.PutInt32(dm.Milliseconds);
    return f;
}

KV_BinaryStreamParser &operator>>(KV_BinaryStreamParser &p, KV_ElapsedTime &e) {
    // Two separate statements fix the reading order to that of the writer; as two arguments of one
    // call they could be read in either order.
    const int32_t days = p.GetInt32();
    const int32_t milliseconds = p.GetInt32();
    // Values that the writer cannot produce come from a damaged stream: a stream error, never an
    // assertion, since the stream may be a user's file.
    const bool signsAgree = !((days > 0 && milliseconds < 0) || (days < 0 && milliseconds > 0));
    if (!signsAgree || std::abs(static_cast<int64_t>(milliseconds)) >= KV_MillisecondsPerDay)
        throw KV_Exception(
            "Error reading binary stream",
            KV_Format("A binary stream holds the elapsed time {$1} days and {$2} milliseconds, "
                      "which is not a valid elapsed time.",
                      days, milliseconds));
    // The pair has been checked by now, so the millisecond constructor is used and no assertion is
    // involved. When the check throws, e keeps its former value.
    e = KV_ElapsedTime(static_cast<int64_t>(days) * KV_MillisecondsPerDay + milliseconds);
    return p;
}

KV_Hasher &operator<<(KV_Hasher &h, const KV_ElapsedTime &e) {
    const KV_ElapsedTime::DMType dm = e.GetAsDaysAndMilliseconds();
    // Each duration has just one split into days and milliseconds, so equal durations feed the
    // hasher the same two numbers.
    return h << dm.Days << dm.Milliseconds;
}

void KV_SetElapsedTime(KV_RegistryFolder *folder, const KV_String &key, const KV_ElapsedTime &value) {
    KV_SetDouble(folder, key, value.GetAsMilliseconds() / 1000.0);
}

KV_ElapsedTime KV_GetElapsedTime(const KV_RegistryFolder *folder, const KV_String &key,
                                 const KV_ElapsedTime &defaultValue) {
    // A null pointer or an item of another class makes the cast null, and the lookup goes on to
    // the double of seconds. The default also passes through seconds there.
    if (const auto *item = dynamic_cast<const KV_RegElapsedTime *>(folder->FindItem(key)))
        return item->Value;
    const double seconds = KV_GetDouble(folder, key, defaultValue.GetAsMilliseconds() / 1000.0);
    return KV_ElapsedTime(SecondsToMilliseconds(seconds));
}

bool KV_ElapsedTime_RegisterTypes() {
    // The function-local static runs the registrations on the first call only, however many source
    // files call this through the header.
    static const bool registered = [] {
        KV_Registry_RegisterClassID(KV_RegElapsedTime::ClassId, &KV_RegElapsedTime::CreateInstance);
        // The 21 must equal KV_StackTrace_TypeCodeOf<KV_ElapsedTime>::Value in the header, and
        // FormatForTrace casts its untyped pointer on that understanding.
        KV_StackTrace_VarTypeRegisterer(21, &FormatForTrace);
        return true;
    }();
    return registered;
}
