// Automatic tick marks of the numeric and the point-in-time axis: the scale limits they round to
// and the tick marks they lay over a scale's range.

#include "KVGRAPH_Axis.h"

#include "KV_Math.h"
#include "KV_ToString.h"

#include <cmath>
#include <cstdint>

namespace {

constexpr double Ln10 = 2.302585092994046;
// Twelve intervals need thirteen primary tick marks, since both ends get one.
constexpr int32_t LinearIntervals = 12;
// Tied to the factor 0.25 in the linear loop: three secondaries cut an interval into quarters, so
// a change to one needs a change to the other.
constexpr int32_t LinearSecondariesPerInterval = 3;
// Maxima are raised to the next of 2, 3, 4 or 5 times a power of ten.
constexpr double MaximumMantissaLogs[] = {0.3010299956639812, 0.47712125471966244, 0.6020599913279624,
                                          0.6989700043360189};

// Goes through exp, so a whole exponent may come out a hair off the exact power; comparisons
// against the result need some tolerance.
double PowerOfTen(double exponent) {
    return std::exp(exponent * Ln10);
}

// Reports a limit a logarithm cannot be taken of; answers whether both limits are usable.
bool CheckLogarithmicLimits(double min, double max) {
    if (min <= 0)
        KV_Math_RaiseLogError();
    if (max <= 0)
        KV_Math_RaiseLogError();
    // Asking for min > 0 again, rather than relying on the tests above, also turns away NaN, which
    // fails every comparison and so raises no error there.
    return min > 0 && max > 0 && std::isfinite(min) && std::isfinite(max);
}

// Time arithmetic below is in whole milliseconds, whereas the axis's scale values are fractional
// days.
constexpr int64_t Second = 1000;
constexpr int64_t Minute = 60 * Second;
constexpr int64_t Hour = 60 * Minute;
constexpr int64_t Day = 24 * Hour;

// One row serves the ranges below RangeBelow that no earlier row took, so rows must stay in
// ascending order. Step separates the primaries, Secondaries counts the marks between two of them,
// and LabelPeriod, a multiple of Step, picks the primaries with major labels. A range of 2 hours
// (7200000 ms) gets the row below 7559999: primaries every 5 minutes, secondaries every minute, a
// major label every 30 minutes.
struct TimeStepRow {
    int64_t RangeBelow; // ms
    int64_t Step;       // ms
    int32_t Secondaries;
    int64_t LabelPeriod; // ms
};

// Ranges under 8.99 days: steps of minutes and hours.
constexpr TimeStepRow TimeRows[] = {
    {306000, Minute, 5, Minute},           {606000, Minute, 3, 2 * Minute},
    {906000, Minute, 3, 5 * Minute},       {1806000, 5 * Minute, 4, 10 * Minute},
    {3960000, 5 * Minute, 4, 15 * Minute}, {7559999, 5 * Minute, 4, 30 * Minute},
    {14760000, 15 * Minute, 2, Hour},      {29160000, 30 * Minute, 2, 2 * Hour},
    {43560000, Hour, 3, 4 * Hour},         {86760000, Hour, 1, 8 * Hour},
    {181439999, 3 * Hour, 2, 12 * Hour},   {354240000, 6 * Hour, 5, 24 * Hour},
    {776736000, 6 * Hour, 3, 24 * Hour},
};

// Longer ranges: steps of days; the last row takes any larger range the table covers.
constexpr TimeStepRow DayRows[] = {
    {1391040000, Day, 3, 4 * Day},
    {2773439999, 2 * Day, 1, 8 * Day},
    {5538240000, 4 * Day, 3, 16 * Day},
    {11067840000, 8 * Day, 3, 32 * Day},
    {22127040000, 16 * Day, 3, 64 * Day},
    {44245439999, 32 * Day, 3, 128 * Day},
    {88482240000, 64 * Day, 3, 256 * Day},
    {176955840000, 128 * Day, 3, 512 * Day},
    {863948160000000, 256 * Day, 3, 1024 * Day},
};
// Must equal the last bound in TimeRows; a larger value would let some ranges through to that
// table without a matching row.
constexpr int64_t LongestTimeBranchRange = 776736000;
constexpr int64_t LongestCoveredRange = 863948160000000;

const char *const TimeFormat = "{24HourTime}";
const char *const DateFormat = "{MonthAbbrev3Char} {Day}\n{Year}";

KV_PointInTime PointAt(int64_t millisecondsSinceEpoch) {
    KV_PointInTime p;
    p.SetMillisecondsSinceEpoch(millisecondsSinceEpoch);
    return p;
}

// Rounds towards minus infinity, so moments before the epoch fall in the right day: -1 ms is in
// day -1, where plain division would give day 0. Callers rely on the remainder within the day not
// being negative.
int64_t FloorDiv(int64_t a, int64_t b) {
    const int64_t q = a / b;
    return (a % b != 0 && ((a < 0) != (b < 0))) ? q - 1 : q;
}

} // namespace

void KVGRAPH_Axis::AddAutomaticAxisTickMarks() {
    if (AutomaticTickMarkMode == AutomaticTickMarks_Off)
        return;
    KVGRAPH_Scale scale = GetScale();
    double lo = scale.GetMinDataValue();
    double hi = scale.GetMaxDataValue();
    // The default mode, automatic until a tick mark is added, widens the scale here just as the
    // updating mode does. A scale already flagged as updated keeps its limits, and the tick marks
    // are laid over those.
    if (AutomaticTickMarkMode != AutomaticTickMarks_KeepScaleLimits &&
        !scale.GetAutomaticallyUpdatedByAxis()) {
        // lo and hi are both input and output; this works because the inputs are passed by value,
        // which overrides must keep.
        ComputeNewScaleLimits(lo, hi, scale.GetLogarithmic(), lo, hi);
        scale.Hint_ExtremeDataPoint(lo);
        scale.Hint_ExtremeDataPoint(hi);
        scale.SetAutomaticallyUpdatedByAxis();
    }
    AddAutomaticTickMarks(lo, hi, scale.GetLogarithmic());
}

void KVGRAPH_Axis::ComputeNewScaleLimits(double min, double max, bool logarithmic, double &newMin,
                                         double &newMax) {
    if (!logarithmic) {
        newMin = min;
        newMax = max;
        return;
    }
    if (!CheckLogarithmicLimits(min, max)) {
        newMin = min;
        newMax = max;
        return;
    }
    // The minimum drops to the power of ten at or below it: 30 becomes 10.
    newMin = PowerOfTen(std::floor(std::log10(min)));
    const double l = std::log10(max);
    const double f = std::floor(l);
    const double r = l - f;
    // A maximum on a power of ten, or up to about 0.2 % above it, stays put; without this 1000 or
    // 1002 would jump to 2000.
    if (r <= 0.001) {
        newMax = max;
        return;
    }
    // For 250 the fraction is 0.398, above log 2 and below log 3, so the maximum becomes 300. For
    // 700 it is 0.845, beyond the table, and the maximum becomes 1000.
    for (double v : MaximumMantissaLogs)
        if (r <= v) {
            newMax = PowerOfTen(f + v);
            return;
        }
    newMax = PowerOfTen(std::ceil(l));
}

void KVGRAPH_Axis::AddAutomaticTickMarks(double min, double max, bool logarithmic) {
    if (!logarithmic) {
        if (!std::isfinite(min) || !std::isfinite(max))
            return;
        // From 0 to 600 the primaries fall at 0, 50, 100 and so on, with secondaries at 12.5, 25
        // and 37.5 in the first interval. The loop breaks after the last primary so that no
        // secondaries run past max.
        for (int32_t i = 0; i <= LinearIntervals; ++i) {
            const double v = (max - min) * i / LinearIntervals + min;
            AddPrimaryTickMark(v, KV_ToString(v, KV_String()), 0);
            if (i == LinearIntervals)
                break;
            for (int32_t j = 1; j <= LinearSecondariesPerInterval; ++j)
                AddSecondaryTickMark(((i + j * 0.25) * (max - min)) / LinearIntervals + min, KV_String(), 0);
        }
        return;
    }
    // Limits that are not positive and finite have no whole exponents to walk.
    if (!CheckLogarithmicLimits(min, max))
        return;
    // Only whole exponents inside the range get a label: 5 to 3000 gives 1 to 3, hence 10, 100 and
    // 1000.
    const double lo = std::ceil(std::log10(min));
    const double hi = std::floor(std::log10(max));
    for (double e = lo; e <= hi; e += 1.0) {
        const double p = PowerOfTen(e);
        const KV_String label =
            KV_String("<kvfo_para>10<kvfo_flowgroup line_vertical_alignment='superscript' "
                      "font_height='67 %'>") +
            KV_ToString(static_cast<long>(e), KV_String()) + "</kvfo_flowgroup></kvfo_para>";
        // The flag must go with this label, which is markup to be formatted and not plain text.
        AddPrimaryTickMark(p, label, TickMarkFlag_LabelIsBlockStream);
        // The slight tolerance on max keeps a multiple that equals the limit but for rounding,
        // such as 3 * 100 against a maximum rounded up to 300.
        for (int32_t k = 2; k <= 9; ++k)
            if (k * p <= max * 1.0000001)
                AddSecondaryTickMark(k * p, KV_String(), 0);
    }
}

// --- point-in-time axis ---

void KVGRAPH_PointInTimeAxis::AddPrimaryTickMark(const KV_PointInTime &point, const KV_String &label,
                                                 uint32_t flags) {
    KVGRAPH_Axis::AddPrimaryTickMark(point.GetFractionalModifiedJulianDate(), label, flags);
}

void KVGRAPH_PointInTimeAxis::AddSecondaryTickMark(const KV_PointInTime &point, const KV_String &label,
                                                   uint32_t flags) {
    KVGRAPH_Axis::AddSecondaryTickMark(point.GetFractionalModifiedJulianDate(), label, flags);
}

void KVGRAPH_PointInTimeAxis::AddTickMark(const KV_PointInTime &point, const KVGRAPH_TickMarkStyle &style,
                                          const KV_String &label, uint32_t flags) {
    KVGRAPH_Axis::AddTickMark(point.GetFractionalModifiedJulianDate(), style, label, flags);
}

void KVGRAPH_PointInTimeAxis::AddSecondaryTicks(const KV_PointInTime &previous, const KV_PointInTime &current,
                                                const KV_PointInTime &start, const KV_PointInTime &end,
                                                int32_t count) {
    // The count marks cut the span into count + 1 equal parts, leaving out both ends, where
    // primaries belong: 5 minutes with a count of 4 gives one mark a minute. Marks outside start
    // to end are dropped, because the outermost intervals reach beyond the range.
    const double span = static_cast<double>((current - previous).GetAsMilliseconds());
    for (int32_t i = 1; i <= count; ++i) {
        const KV_PointInTime t =
            previous + KV_ElapsedTime(static_cast<int64_t>(span * (static_cast<double>(i) / (count + 1))));
        if (start <= t && t <= end)
            AddSecondaryTickMark(t, KV_String(), 0);
    }
}

void KVGRAPH_PointInTimeAxis::ComputeNewScaleLimits(double min, double max, bool, double &newMin,
                                                    double &newMax) {
    // The margin is in days, about 86 ms. It keeps min below max even when all data lie at one
    // moment, as AddAutomaticTickMarks requires.
    newMin = min - 0.000001;
    newMax = max + 0.000001;
}

void KVGRAPH_PointInTimeAxis::AddAutomaticTickMarks(double min, double max, bool) {
    // Limits that are no finite dates (a scale stretched by an empty hint) name no point in time.
    if (!(min < max) || !std::isfinite(min) || !std::isfinite(max))
        return;
    const KV_PointInTime tMin(min), tMax(max);
    const int64_t R = (tMax - tMin).GetAsMilliseconds();
    if (R >= LongestCoveredRange)
        return;
    const bool timeBranch = R < LongestTimeBranchRange;
    const TimeStepRow *row = nullptr;
    if (timeBranch) {
        for (const TimeStepRow &candidate : TimeRows)
            if (R < candidate.RangeBelow) {
                row = &candidate;
                break;
            }
    } else {
        row = &DayRows[std::size(DayRows) - 1];
        for (const TimeStepRow &candidate : DayRows)
            if (R < candidate.RangeBelow) {
                row = &candidate;
                break;
            }
    }
    if (!row)
        return;
    const KV_String timeFormat(TimeFormat), dateFormat(DateFormat);
    // The time is the line nearest a horizontal axis: first when the body is above and the label
    // hangs below, last when the label stands on top.
    const KV_String majorFormat = !timeBranch ? dateFormat
                                  : DirectionToAssociatedBody == KVGRAPH_Direction_Above
                                      ? timeFormat + "\n" + dateFormat
                                      : dateFormat + "\n" + timeFormat;
    const KV_String minorFormat = timeBranch ? timeFormat : dateFormat;

    // A second of slack at each end keeps a tick mark on a limit from being lost when fractional
    // days are converted to milliseconds.
    const int64_t start = tMin.GetMillisecondsSinceEpoch() - Second;
    const int64_t end = tMax.GetMillisecondsSinceEpoch() + Second;
    const int64_t step = row->Step;
    const int64_t startDay = FloorDiv(start, Day);
    int64_t first = start;
    // Steps of minutes and hours count from midnight, so a start at 10:07:29 with 5-minute steps
    // goes back to 10:05:00. Steps of days count from start itself.
    if (timeBranch)
        first = start - (start - startDay * Day) % step;
    const int64_t periodSeconds = row->LabelPeriod / Second;
    // This is 0 for label periods shorter than a day, so it may be a divisor only in the day
    // branch.
    const int64_t periodDays = row->LabelPeriod / Day;

    int64_t previous = first - step;
    // Runs one step past end so that the interval containing end still gets its secondaries;
    // primaries outside the range are skipped.
    for (int64_t c = first; c <= end + step; c += step) {
        if (start <= c && c <= end) {
            const int64_t day = FloorDiv(c, Day);
            // With a 30-minute period, 12:30 is 45000 s into the day and divides evenly, so it is
            // major; 12:35 leaves 300 s and is minor. In the day branch the count starts at the
            // first day, which is therefore major.
            const bool major = timeBranch ? (((c - day * Day) + Second / 2) / Second) % periodSeconds == 0
                                          : (day - startDay) % periodDays == 0;
            const KV_PointInTime point = PointAt(c);
            if (major)
                AddPrimaryTickMark(point, point.Format(majorFormat), 0);
            else
                AddPrimaryTickMark(point, point.Format(minorFormat), TickMarkFlag_MinorLabel);
        }
        AddSecondaryTicks(PointAt(previous), PointAt(c), PointAt(start), PointAt(end), row->Secondaries);
        previous = c;
    }
}
