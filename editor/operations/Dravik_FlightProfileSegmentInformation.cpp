#include "Dravik_FlightProfileSegmentInformation.h"

#include "KV_ToString.h"
#include "KV_UnitFactors.h"

#include <cmath>
#include <cstdint>
#include <limits>

namespace {
using Information = Dravik_FlightProfileSegmentInformation;

// Knots to metres per second as the airfield model takes it (not 1852/3600).
constexpr double MetresPerSecondPerKnot = 0.514444;
constexpr double FeetPerMinutePerMetrePerSecond = 60.0 * KV_FeetPerMeter;
// Legs this short, or this slow, are not timed (metres, metres per second).
constexpr double ShortestTimedLeg = 0.5;
constexpr double SlowestTimedSpeed = 0.5;

double HeightMSL(const Dravik_Altitude &altitude, Dravik_Case *aCase) {
    return aCase ? Dravik_GetHeight_MSL(altitude, *aCase) : altitude.GetMagnitude();
}

bool Available(double value) {
    return value >= Information::NotAvailableLimit;
}

// The nearest whole number, an exact half going down.
double RoundHalfDown(double value) {
    return std::ceil(value - 0.5);
}

// Whole numbers that fit 32 bits are written as such; larger ones (heights are read without range
// checks, so a climb rate can be anything) keep their decimal text.
KV_String WholeNumberText(double whole) {
    if (whole >= std::numeric_limits<int32_t>::min() && whole <= std::numeric_limits<int32_t>::max())
        return KV_ToString(static_cast<int32_t>(whole));
    return KV_ToString(whole, "0");
}

void ComputeLeg(Information &record, const Dravik_FlightProfileSegment &from,
                const Dravik_FlightProfileSegment &to, Dravik_Case *aCase) {
    const double distance = std::fabs(from.GetDistance() - to.GetDistance());
    const double heightFrom = HeightMSL(from.GetAltitude(), aCase);
    const double heightTo = HeightMSL(to.GetAltitude(), aCase);
    const double speed = (from.GetAirspeed() + to.GetAirspeed()) * MetresPerSecondPerKnot * 0.5;
    if (!(distance > ShortestTimedLeg) || !(speed > SlowestTimedSpeed))
        return;
    record.SegmentDuration = distance / speed;
    record.ClimbRate = (heightTo - heightFrom) / record.SegmentDuration;
    record.ClimbAngle = std::atan((heightTo - heightFrom) / distance) * KV_DegreesPerRadian;
}

void MakeTexts(Information &record) {
    record.SegmentDurationText = Available(record.SegmentDuration)
                                     ? WholeNumberText(RoundHalfDown(record.SegmentDuration))
                                     : KV_String();
    record.ClimbRateText =
        Available(record.ClimbRate)
            ? WholeNumberText(RoundHalfDown(record.ClimbRate * FeetPerMinutePerMetrePerSecond / 100.0) *
                              100.0)
            : KV_String();
    record.ClimbAngleText = Available(record.ClimbAngle) ? KV_ToString(record.ClimbAngle, "1") : KV_String();
}
} // namespace

KV_Vector<Information>
Dravik_ComputeFlightProfileSegmentInformation(const KV_Vector<Dravik_FlightProfileSegment> &segments,
                                              bool arrival, Dravik_Case *aCase) {
    const int32_t n = segments.GetNumElements();
    KV_Vector<Information> records(n);
    for (int32_t i = 0; i < n; ++i) {
        records[i].SegmentDuration = Information::NotAvailable;
        records[i].ClimbRate = Information::NotAvailable;
        records[i].ClimbAngle = Information::NotAvailable;
    }
    for (int32_t i = arrival ? n - 1 : 0; arrival ? i >= 1 : i <= n - 2; i += arrival ? -1 : 1)
        ComputeLeg(records[i], segments[i], segments[arrival ? i - 1 : i + 1], aCase);
    for (int32_t i = 0; i < n; ++i)
        MakeTexts(records[i]);
    return records;
}
