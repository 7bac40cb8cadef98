#include "TESSAM_PointOfInterest.h"

#include "TESSAM_Checksum.h"
#include "TESSAM_FixedColumnText.h"
#include "TESSAM_PoiSummaryColumns.h"

#include "KV_Assert.h"
#include "KV_RawArrayHeapSort.h"

#include <algorithm>
#include <cmath>

bool TESSAM_SortByPrimaryMetricValue = true;

namespace {

constexpr char SourceFile[] = "lib/noisedata/TESSAM_PointOfInterest";

template <class Event> double RankingKey(const Event &e, bool byPrimaryMetricValue) {
    return byPrimaryMetricValue ? e.PrimaryMetricValue : e.ExtraColumn1Value;
}

// Largest key first. The heap keeps the smallest key at its root; events with equal keys end in
// whatever order the heap's steps leave them (the sort is not stable).
template <class Event> void Rank(KV_Array<Event> &events) {
    const bool byPrimary = TESSAM_SortByPrimaryMetricValue;
    KV_RawArrayHeapSort(events.GetElements(), events.GetLength(),
                        [byPrimary](const Event &a, const Event &b) {
                            return RankingKey(a, byPrimary) > RankingKey(b, byPrimary);
                        });
}

// The level the models write where no operation of a kind reaches a point (no energy at all).
constexpr double AbsentDecibelLevel = 0.0;

// Running totals of PrimaryMetricValue in ranking order, each list's combination of what it has
// listed so far: an energy sum in decibels for method 1 (an absent level adds no energy, as in the
// point's own total, so a list of absent levels stays absent), the largest level for method 3 and
// an arithmetic sum for every other method.
template <class Event>
void Accumulate(KV_Array<Event> &events, TESSAM_NoiseMetricGridCombiningMethodType method) {
    const int32_t n = events.GetLength();
    if (n == 0)
        return;
    Event *e = events.GetElements();
    double running = 0;
    bool onlyAbsent = true;
    for (int32_t j = 0; j < n; ++j) {
        const double v = e[j].PrimaryMetricValue;
        switch (method) {
        case TESSAM_NoiseMetricGridCombiningMethod_AddNoiseDecibels:
            if (v != AbsentDecibelLevel) {
                running += TESSAM_DecibelsToEnergy(v);
                onlyAbsent = false;
            }
            e[j].CumulativeValue = j == 0       ? v
                                   : onlyAbsent ? AbsentDecibelLevel
                                                : TESSAM_EnergyToDecibels(running);
            break;
        case TESSAM_NoiseMetricGridCombiningMethod_Maximum:
            running = j == 0 || v > running ? v : running;
            e[j].CumulativeValue = running;
            break;
        default:
            running += v;
            e[j].CumulativeValue = running;
            break;
        }
    }
}

// How far a running sum of levels printed to 0.1 dB may end from the summary level, itself printed
// to 0.1 dB: each printed level is within 0.05 dB of its value, and so is an energy sum of them.
constexpr double DecibelRoundingReach = 0.1 + 1e-9;

// Moves a list's running sums (decibels) by one amount so that the last is the summary level.
template <class Event> void EndAtSummary(KV_Array<Event> &events, double summary) {
    const int32_t n = events.GetLength();
    if (n == 0 || summary == AbsentDecibelLevel || !std::isfinite(summary))
        return;
    const double offset = summary - events[n - 1].CumulativeValue;
    if (!(std::fabs(offset) <= DecibelRoundingReach))
        return;
    for (int32_t j = 0; j < n; ++j)
        events[j].CumulativeValue += offset;
}

template <class Event> void Append(KV_Array<Event> &to, const KV_Array<Event> &from) {
    const int32_t n = to.GetLength(), m = from.GetLength();
    if (m == 0)
        return;
    KV_Array<Event> joined(n + m);
    for (int32_t i = 0; i < m; ++i)
        joined[n + i] = from[i];
    for (int32_t i = 0; i < n; ++i)
        joined[i] = std::move(to[i]);
    to = std::move(joined);
}

double Combined(double a, double b, TESSAM_NoiseMetricGridCombiningMethodType method) {
    switch (method) {
    case TESSAM_NoiseMetricGridCombiningMethod_AddNoiseDecibels:
        // An absent level adds nothing: two of them stay absent instead of summing to 3 dB.
        if (a == AbsentDecibelLevel)
            return b;
        if (b == AbsentDecibelLevel)
            return a;
        return TESSAM_AddNoiseDecibels(a, b);
    case TESSAM_NoiseMetricGridCombiningMethod_AddArithmetically:
        return a + b;
    case TESSAM_NoiseMetricGridCombiningMethod_Maximum:
        return a > b ? a : b;
    default:
        return a;
    }
}

// A combined decibel total. The models' own totals are summed before rounding, their flight and
// static levels rounded to the report's last place, and each level lies within half a unit of
// that place of what it stands for; so does a sum of such levels, adding as energies. The sum of
// the models' totals is held within that half unit of the sum of the combined flight and static
// levels: it then agrees with both, as the exact total does.
double WithinThePrintedLevels(double totals, double levels) {
    if (levels == AbsentDecibelLevel || totals == AbsentDecibelLevel)
        return totals;
    const double half = 0.5 * std::pow(10.0, -TESSAM_PoiSummaryLevelFields.Total.Decimals);
    return std::clamp(totals, levels - half, levels + half);
}

} // namespace

bool operator==(const TESSAM_PointOfInterest_FlightEvent &a, const TESSAM_PointOfInterest_FlightEvent &b) {
    return a.AircraftName == b.AircraftName && a.EngineName == b.EngineName && a.ProfileID == b.ProfileID &&
           a.TrackType == b.TrackType && a.TrackID == b.TrackID && a.Power == b.Power &&
           a.PowerUnits == b.PowerUnits && a.Speed == b.Speed && a.Altitude == b.Altitude &&
           a.SlantDistance == b.SlantDistance && a.NumDaytimeEvents == b.NumDaytimeEvents &&
           a.NumEveningEvents == b.NumEveningEvents && a.NumNighttimeEvents == b.NumNighttimeEvents &&
           a.ExtraColumn1Value == b.ExtraColumn1Value && a.PrimaryMetricValue == b.PrimaryMetricValue;
}

bool operator==(const TESSAM_PointOfInterest_StaticEvent &a, const TESSAM_PointOfInterest_StaticEvent &b) {
    return a.AircraftName == b.AircraftName && a.EngineName == b.EngineName &&
           a.NoiseSuppression == b.NoiseSuppression && a.ProfileID == b.ProfileID && a.PadID == b.PadID &&
           a.Heading == b.Heading && a.Power == b.Power && a.PowerUnits == b.PowerUnits &&
           a.NumEngines == b.NumEngines && a.SlantDistance == b.SlantDistance && a.Angle == b.Angle &&
           a.NumDaytimeEvents == b.NumDaytimeEvents && a.NumEveningEvents == b.NumEveningEvents &&
           a.NumNighttimeEvents == b.NumNighttimeEvents && a.Duration == b.Duration &&
           a.ExtraColumn1Value == b.ExtraColumn1Value && a.PrimaryMetricValue == b.PrimaryMetricValue;
}

bool operator<(const TESSAM_PointOfInterest_FlightEvent &a, const TESSAM_PointOfInterest_FlightEvent &b) {
    return RankingKey(b, TESSAM_SortByPrimaryMetricValue) > RankingKey(a, TESSAM_SortByPrimaryMetricValue);
}

bool operator<(const TESSAM_PointOfInterest_StaticEvent &a, const TESSAM_PointOfInterest_StaticEvent &b) {
    return RankingKey(b, TESSAM_SortByPrimaryMetricValue) > RankingKey(a, TESSAM_SortByPrimaryMetricValue);
}

KV_Hasher &operator<<(KV_Hasher &h, const TESSAM_PointOfInterest_FlightEvent &e) {
    for (const KV_String *text :
         {&e.AircraftName, &e.EngineName, &e.ProfileID, &e.TrackType, &e.TrackID, &e.Power, &e.PowerUnits})
        TESSAM_HashText(h, *text);
    return h << e.Speed << e.Altitude << e.SlantDistance << e.NumDaytimeEvents << e.NumEveningEvents
             << e.NumNighttimeEvents << e.ExtraColumn1Value << e.PrimaryMetricValue;
}

KV_Hasher &operator<<(KV_Hasher &h, const TESSAM_PointOfInterest_StaticEvent &e) {
    for (const KV_String *text :
         {&e.AircraftName, &e.EngineName, &e.NoiseSuppression, &e.ProfileID, &e.PadID})
        TESSAM_HashText(h, *text);
    h << e.Heading;
    TESSAM_HashText(h, e.Power);
    TESSAM_HashText(h, e.PowerUnits);
    return h << e.NumEngines << e.SlantDistance << e.Angle << e.NumDaytimeEvents << e.NumEveningEvents
             << e.NumNighttimeEvents << e.Duration << e.ExtraColumn1Value << e.PrimaryMetricValue;
}

TESSAM_PointOfInterest::TESSAM_PointOfInterest() {
    SetToDefault();
}

void TESSAM_PointOfInterest::SetToDefault() {
    ID = KV_String();
    Description = KV_String();
    X = Y = Z = Longitude = Latitude = 0;
    FlightValue = StaticValue = 1.0;
    TotalValueGiven = false;
    FlightEvents.SetLength_Destructive(0);
    StaticEvents.SetLength_Destructive(0);
    Changed();
}

KV_UID TESSAM_PointOfInterest::GetChecksum() const {
    if (!Cache_UpToDate)
        ValidateCache();
    return Checksum;
}

void TESSAM_PointOfInterest::SetID(const KV_String &id) {
    ID = id;
    Changed();
}

void TESSAM_PointOfInterest::SetDescription(const KV_String &description) {
    Description = description;
    Changed();
}

void TESSAM_PointOfInterest::SetX(double x) {
    X = x;
    Changed();
}

void TESSAM_PointOfInterest::SetY(double y) {
    Y = y;
    Changed();
}

void TESSAM_PointOfInterest::SetZ(double z) {
    Z = z;
    Changed();
}

void TESSAM_PointOfInterest::SetLongitude(double longitude) {
    Longitude = longitude;
    Changed();
}

void TESSAM_PointOfInterest::SetLatitude(double latitude) {
    Latitude = latitude;
    Changed();
}

void TESSAM_PointOfInterest::SetFlightValue(double value) {
    FlightValue = value;
    TotalValueGiven = false; // a total given with the old level no longer adds up
    Changed();
}

void TESSAM_PointOfInterest::SetStaticValue(double value) {
    StaticValue = value;
    TotalValueGiven = false; // a total given with the old level no longer adds up
    Changed();
}

void TESSAM_PointOfInterest::SetTotalValue(double value) {
    TotalValue = value;
    TotalValueGiven = true;
    Changed();
}

void TESSAM_PointOfInterest::SetFlightEvents(const KV_Array<TESSAM_PointOfInterest_FlightEvent> &events) {
    FlightEvents = events;
    Changed();
}

void TESSAM_PointOfInterest::SetStaticEvents(const KV_Array<TESSAM_PointOfInterest_StaticEvent> &events) {
    StaticEvents = events;
    Changed();
}

void TESSAM_PointOfInterest::ComputeCalculatedValues(TESSAM_NoiseMetricGridCombiningMethodType method,
                                                     bool sortByPrimaryMetricValue) {
    TESSAM_SortByPrimaryMetricValue = sortByPrimaryMetricValue;
    Changed();
    switch (method) {
    case TESSAM_NoiseMetricGridCombiningMethod_None:
        KV_AssertFailed("NoiseMetricCombiningMethod != TESSAM_NoiseMetricGridCombiningMethod_None",
                        SourceFile);
        break;
    case TESSAM_NoiseMetricGridCombiningMethod_AddNoiseDecibels:
    case TESSAM_NoiseMetricGridCombiningMethod_AddArithmetically:
    case TESSAM_NoiseMetricGridCombiningMethod_Maximum:
        if (!TotalValueGiven)
            TotalValue = Combined(FlightValue, StaticValue, method);
        break;
    }
    Rank(FlightEvents);
    Rank(StaticEvents);
    Accumulate(FlightEvents, method);
    Accumulate(StaticEvents, method);
    if (method == TESSAM_NoiseMetricGridCombiningMethod_AddNoiseDecibels) {
        EndAtSummary(FlightEvents, FlightValue);
        EndAtSummary(StaticEvents, StaticValue);
    }
}

void TESSAM_PointOfInterest::Combine(const TESSAM_PointOfInterest &other,
                                     TESSAM_NoiseMetricGridCombiningMethodType method) {
    Changed();
    // The other's levels are read before this point's change: it may be this very point. Its events
    // are appended before this point's own are moved, so the same holds for them.
    const double otherFlight = other.FlightValue, otherStatic = other.StaticValue;
    const bool totalGiven = TotalValueGiven || other.TotalValueGiven;
    double totals = 0;
    if (totalGiven) {
        const double ownTotal = TotalValueGiven ? TotalValue : Combined(FlightValue, StaticValue, method);
        const double otherTotal =
            other.TotalValueGiven ? other.TotalValue : Combined(otherFlight, otherStatic, method);
        totals = Combined(ownTotal, otherTotal, method);
    }
    FlightValue = Combined(FlightValue, otherFlight, method);
    StaticValue = Combined(StaticValue, otherStatic, method);
    if (totalGiven) {
        TotalValue = totals;
        TotalValueGiven = true;
        if (method == TESSAM_NoiseMetricGridCombiningMethod_AddNoiseDecibels)
            TotalValue = WithinThePrintedLevels(totals, Combined(FlightValue, StaticValue, method));
    }
    Append(FlightEvents, other.FlightEvents);
    Append(StaticEvents, other.StaticEvents);
}

void TESSAM_PointOfInterest::ValidateCache() const {
    KV_AssertText(!Cache_UpToDate, "not Cache_UpToDate", SourceFile);
    KV_Hasher h;
    TESSAM_HashText(h, ID);
    TESSAM_HashText(h, Description);
    h << X << Y << Z << Longitude << Latitude << FlightValue << StaticValue;
    for (int32_t i = 0; i < FlightEvents.GetLength(); ++i)
        h << FlightEvents[i];
    for (int32_t i = 0; i < StaticEvents.GetLength(); ++i)
        h << StaticEvents[i];
    Checksum = h.GetHash();
    Cache_UpToDate = true;
}

KV_Hasher &operator<<(KV_Hasher &h, const TESSAM_PointOfInterest &p) {
    return h << p.GetChecksum();
}
