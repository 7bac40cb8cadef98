#pragma once
// One point of interest: a receiver at which a noise model reports one metric's level from flight
// operations, from static (run-up) operations and combined, with the events that contribute most,
// ranked from the largest down with their cumulative levels. Points are values with a checksum
// cached in const operations; equality compares checksums. Not for use from two threads at once.

#include "TESSAM_NoiseMetric.h"

#include "KV_Array.h"
#include "KV_MD4.h"
#include "KV_String.h"
#include "KV_UID.h"

#include <cstdint>

// The ranking key of both event types: PrimaryMetricValue while true, ExtraColumn1Value while
// false. Every ComputeCalculatedValues sets it; the datasets always set it true.
extern bool TESSAM_SortByPrimaryMetricValue;

struct TESSAM_PointOfInterest_FlightEvent {
    KV_String AircraftName;
    KV_String EngineName;
    KV_String ProfileID;
    KV_String TrackType;
    KV_String TrackID;
    KV_String Power;
    KV_String PowerUnits;
    double Speed = 0;
    double Altitude = 0;
    double SlantDistance = 0;
    double NumDaytimeEvents = 0;
    double NumEveningEvents = 0;
    double NumNighttimeEvents = 0;
    double ExtraColumn1Value = 0;
    double PrimaryMetricValue = 0;
    // Computed by the point's ComputeCalculatedValues; not compared, not hashed.
    double CumulativeValue = 0;
};

struct TESSAM_PointOfInterest_StaticEvent {
    KV_String AircraftName;
    KV_String EngineName;
    KV_String NoiseSuppression;
    KV_String ProfileID;
    KV_String PadID;
    double Heading = 0;
    KV_String Power;
    KV_String PowerUnits;
    int32_t NumEngines = 0;
    double SlantDistance = 0;
    double Angle = 0;
    double NumDaytimeEvents = 0;
    double NumEveningEvents = 0;
    double NumNighttimeEvents = 0;
    double Duration = 0;
    double ExtraColumn1Value = 0;
    double PrimaryMetricValue = 0;
    double CumulativeValue = 0;
};

// Every field but CumulativeValue; numbers by ==, so an event with a NaN field is unequal to itself.
bool operator==(const TESSAM_PointOfInterest_FlightEvent &a, const TESSAM_PointOfInterest_FlightEvent &b);
bool operator==(const TESSAM_PointOfInterest_StaticEvent &a, const TESSAM_PointOfInterest_StaticEvent &b);
// a < b when b's ranking key is the greater.
bool operator<(const TESSAM_PointOfInterest_FlightEvent &a, const TESSAM_PointOfInterest_FlightEvent &b);
bool operator<(const TESSAM_PointOfInterest_StaticEvent &a, const TESSAM_PointOfInterest_StaticEvent &b);
KV_Hasher &operator<<(KV_Hasher &h, const TESSAM_PointOfInterest_FlightEvent &e);
KV_Hasher &operator<<(KV_Hasher &h, const TESSAM_PointOfInterest_StaticEvent &e);

class TESSAM_PointOfInterest {
public:
    TESSAM_PointOfInterest();

    // Texts emptied, position 0, both levels 1.0, no events; TotalValue untouched.
    void SetToDefault();

    bool operator==(const TESSAM_PointOfInterest &other) const {
        return GetChecksum() == other.GetChecksum();
    }
    bool operator!=(const TESSAM_PointOfInterest &other) const { return !(*this == other); }
    KV_UID GetChecksum() const;

    KV_String GetID() const { return ID; }
    KV_String GetDescription() const { return Description; }
    double GetX() const { return X; }
    double GetY() const { return Y; }
    double GetZ() const { return Z; }
    double GetLongitude() const { return Longitude; }
    double GetLatitude() const { return Latitude; }
    double GetFlightValue() const { return FlightValue; }
    double GetStaticValue() const { return StaticValue; }
    // 0 until ComputeCalculatedValues has run with a combining method, or the total a model gave.
    double GetTotalValue() const { return TotalValue; }
    // Whether TotalValue is a model's own total (as read from its report, or combined from such
    // totals), which ComputeCalculatedValues keeps rather than recomputing from the rounded parts.
    bool IsTotalValueGiven() const { return TotalValueGiven; }
    const KV_Array<TESSAM_PointOfInterest_FlightEvent> &GetFlightEvents() const { return FlightEvents; }
    const KV_Array<TESSAM_PointOfInterest_StaticEvent> &GetStaticEvents() const { return StaticEvents; }
    int32_t GetNumFlightEvents() const { return FlightEvents.GetLength(); }
    int32_t GetNumStaticEvents() const { return StaticEvents.GetLength(); }

    void SetID(const KV_String &id);
    void SetDescription(const KV_String &description);
    void SetX(double x);
    void SetY(double y);
    void SetZ(double z);
    void SetLongitude(double longitude);
    void SetLatitude(double latitude);
    void SetFlightValue(double value);
    void SetStaticValue(double value);
    // A model's own total of the flight and static levels: kept by ComputeCalculatedValues until
    // the flight or the static level is set again.
    void SetTotalValue(double value);
    void SetFlightEvents(const KV_Array<TESSAM_PointOfInterest_FlightEvent> &events);
    void SetStaticEvents(const KV_Array<TESSAM_PointOfInterest_StaticEvent> &events);

    // With the decibel method a level of exactly 0 dB, which the models write where no operation of
    // that kind reaches the point, is absent: it adds nothing to a total or to a combined level.
    // TotalValue by the method (unless a model gave it), the events ranked (largest key first) and
    // their cumulative values. With the decibel method a list's running sum that ends within the
    // rounding of the printed levels (0.1 dB) of its summary level (FlightValue, StaticValue) is
    // moved onto it: the events were read at 0.1 dB, the summary was summed by the model unrounded,
    // and a report's last running sum must say what its summary says. A list that ends further off
    // lacks events (a model lists only its largest) and keeps its own sums.
    void ComputeCalculatedValues(TESSAM_NoiseMetricGridCombiningMethodType method,
                                 bool sortByPrimaryMetricValue);
    // Adds the other point's levels by the method and appends its events; ranks nothing. When
    // either point's total was given by a model, the total becomes the two totals added by the
    // method (the other's flight and static levels added where it has none), so that a model's
    // total is never recomputed from its rounded parts; otherwise it waits for the next computation.
    void Combine(const TESSAM_PointOfInterest &other, TESSAM_NoiseMetricGridCombiningMethodType method);

    void ValidateCache() const;

private:
    KV_String ID;
    KV_String Description;
    double X = 0;
    double Y = 0;
    double Z = 0;
    double Longitude = 0;
    double Latitude = 0;
    double FlightValue = 1.0;
    double StaticValue = 1.0;
    double TotalValue = 0;
    bool TotalValueGiven = false;
    KV_Array<TESSAM_PointOfInterest_FlightEvent> FlightEvents;
    KV_Array<TESSAM_PointOfInterest_StaticEvent> StaticEvents;
    mutable bool Cache_UpToDate = false;
    mutable KV_UID Checksum;

    void Changed() { Cache_UpToDate = false; }
};

// The point's checksum (computed first if stale) as 16 bytes.
KV_Hasher &operator<<(KV_Hasher &h, const TESSAM_PointOfInterest &p);
