#pragma once
// The points of interest of one noise-model run, or of several runs combined: the metric (its
// run-file code) in which every level is given, its units, the names and units of the extra value
// that flight and static events carry, and the ordered points. A handle over a shared,
// reference-counted body with copy on write; the checksum is cached, and equality compares it.
// Totals, rankings and cumulative values are computed on demand by ComputeCalculatedValues.
// Handles sharing a body must stay on one thread.

#include "TESSAM_PointOfInterest.h"
#include "TESSAM_SharedBody.h"

#include "KV_List.h"
#include "KV_String.h"
#include "KV_UID.h"

#include <cstdint>

class TESSAM_PointOfInterestDatasetRef : public TESSAM_SharedBody<TESSAM_PointOfInterestDatasetRef> {
public:
    TESSAM_PointOfInterestDatasetRef();
    // Shares the texts, copies every point; the count starts at 0.
    TESSAM_PointOfInterestDatasetRef(const TESSAM_PointOfInterestDatasetRef &other);
    TESSAM_PointOfInterestDatasetRef &operator=(const TESSAM_PointOfInterestDatasetRef &) = delete;

    KV_UID GetChecksum() const;
    void ValidateCache() const;

    const KV_String &GetMetric() const { return Metric; }
    const KV_String &GetMetricUnits() const { return MetricUnits; }
    const KV_String &GetFlightEventsExtraColumn1ValueName() const {
        return FlightEventsExtraColumn1ValueName;
    }
    const KV_String &GetFlightEventsExtraColumn1ValueUnits() const {
        return FlightEventsExtraColumn1ValueUnits;
    }
    const KV_String &GetStaticEventsExtraColumn1ValueName() const {
        return StaticEventsExtraColumn1ValueName;
    }
    const KV_String &GetStaticEventsExtraColumn1ValueUnits() const {
        return StaticEventsExtraColumn1ValueUnits;
    }
    const KV_List<TESSAM_PointOfInterest> &GetPoints() const { return Points; }

    void SetMetric(const KV_String &text);
    void SetMetricUnits(const KV_String &text);
    void SetFlightEventsExtraColumn1ValueName(const KV_String &text);
    void SetFlightEventsExtraColumn1ValueUnits(const KV_String &text);
    void SetStaticEventsExtraColumn1ValueName(const KV_String &text);
    void SetStaticEventsExtraColumn1ValueUnits(const KV_String &text);
    void SetPoints(const KV_List<TESSAM_PointOfInterest> &points);
    void ClearPoints();
    void AddPoint(const TESSAM_PointOfInterest &point);
    void Clear();
    void ComputeCalculatedValues();
    void Combine(const TESSAM_PointOfInterestDatasetRef *other);

private:
    KV_String Metric;
    KV_String MetricUnits;
    KV_String FlightEventsExtraColumn1ValueName;
    KV_String FlightEventsExtraColumn1ValueUnits;
    KV_String StaticEventsExtraColumn1ValueName;
    KV_String StaticEventsExtraColumn1ValueUnits;
    KV_List<TESSAM_PointOfInterest> Points;
    mutable bool Cache_Valid = false;
    mutable KV_UID Checksum;

    void Changed() { Cache_Valid = false; }
    TESSAM_NoiseMetricGridCombiningMethodType CombiningMethod() const;
};

class TESSAM_PointOfInterestDataset {
public:
    // A new dataset in "DNL" ("dB") without points.
    TESSAM_PointOfInterestDataset();
    TESSAM_PointOfInterestDataset(const TESSAM_PointOfInterestDataset &other);
    ~TESSAM_PointOfInterestDataset();
    TESSAM_PointOfInterestDataset &operator=(const TESSAM_PointOfInterestDataset &other);

    bool operator==(const TESSAM_PointOfInterestDataset &other) const {
        return GetChecksum() == other.GetChecksum();
    }
    bool operator!=(const TESSAM_PointOfInterestDataset &other) const { return !(*this == other); }
    KV_UID GetChecksum() const { return Ref->GetChecksum(); }

    KV_String GetMetric() const { return Ref->GetMetric(); }
    KV_String GetMetricUnits() const { return Ref->GetMetricUnits(); }
    KV_String GetFlightEventsExtraColumn1ValueName() const {
        return Ref->GetFlightEventsExtraColumn1ValueName();
    }
    KV_String GetFlightEventsExtraColumn1ValueUnits() const {
        return Ref->GetFlightEventsExtraColumn1ValueUnits();
    }
    KV_String GetStaticEventsExtraColumn1ValueName() const {
        return Ref->GetStaticEventsExtraColumn1ValueName();
    }
    KV_String GetStaticEventsExtraColumn1ValueUnits() const {
        return Ref->GetStaticEventsExtraColumn1ValueUnits();
    }
    // The body's own list: valid while this handle lives and is not changed.
    const KV_List<TESSAM_PointOfInterest> &GetPoints() const { return Ref->GetPoints(); }

    void SetMetric(const KV_String &text);
    void SetMetricUnits(const KV_String &text);
    void SetFlightEventsExtraColumn1ValueName(const KV_String &text);
    void SetFlightEventsExtraColumn1ValueUnits(const KV_String &text);
    void SetStaticEventsExtraColumn1ValueName(const KV_String &text);
    void SetStaticEventsExtraColumn1ValueUnits(const KV_String &text);
    void SetPoints(const KV_List<TESSAM_PointOfInterest> &points);
    void ClearPoints();
    void AddPoint(const TESSAM_PointOfInterest &point);
    // Empties all six texts, the metric and its units too, and removes the points.
    void Clear();
    // Every point's total, ranking (by PrimaryMetricValue) and cumulative values, by the combining
    // method of the metric.
    void ComputeCalculatedValues();
    // This dataset's points, each combined with the other's point of its ID, then the other's
    // points that matched none. Only datasets of one metric whose method is not None combine.
    void Combine(const TESSAM_PointOfInterestDataset &other);

    // Gives this handle a private copy of a shared body.
    void MakeDistinct();

private:
    TESSAM_PointOfInterestDatasetRef *Ref;

    // Separates a shared body before a change.
    TESSAM_PointOfInterestDatasetRef *Writable();
};
