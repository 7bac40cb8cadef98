/*
 * Keeps a list of noise points with its metric and texts in a reference-counted body, and lets
 * handles share that body until one of them changes it. Every modifying call on a handle goes
 * through Writable, which separates a shared body first, and then to the body's method of the same
 * name. That method marks the cached checksum stale before it touches a field, and the next
 * GetChecksum hashes the contents again. Totals and rankings are not kept up to date by the
 * setters or by Combine, so ComputeCalculatedValues has to run after them.
 */
#include "TESSAM_PointOfInterestDataset.h"

#include "TESSAM_Checksum.h"

#include "KV_Assert.h"
#include "KV_Map.h"

namespace {
constexpr char SourceFile[] = "lib/noisedata/TESSAM_PointOfInterestDataset";
// Hashed ahead of the contents, so a different value changes the checksum of every dataset.
constexpr uint32_t DatasetTypeTag = 0xA459008C;
} // namespace

TESSAM_PointOfInterestDatasetRef::TESSAM_PointOfInterestDatasetRef() : Metric("DNL"), MetricUnits("dB") {}

// A field added to the class must be listed here too, or a separated copy silently starts with its
// default. The cached checksum comes along because the copy has the same contents.
TESSAM_PointOfInterestDatasetRef::TESSAM_PointOfInterestDatasetRef(
    const TESSAM_PointOfInterestDatasetRef &other)
    : TESSAM_SharedBody(other), Metric(other.Metric), MetricUnits(other.MetricUnits),
      FlightEventsExtraColumn1ValueName(other.FlightEventsExtraColumn1ValueName),
      FlightEventsExtraColumn1ValueUnits(other.FlightEventsExtraColumn1ValueUnits),
      StaticEventsExtraColumn1ValueName(other.StaticEventsExtraColumn1ValueName),
      StaticEventsExtraColumn1ValueUnits(other.StaticEventsExtraColumn1ValueUnits), Points(other.Points),
      Cache_Valid(other.Cache_Valid), Checksum(other.Checksum) {}

KV_UID TESSAM_PointOfInterestDatasetRef::GetChecksum() const {
    if (!Cache_Valid)
        ValidateCache();
    return Checksum;
}

// Precondition: the cache is stale, which GetChecksum tests before calling. The texts go in a
// fixed order and the points in list order, so two datasets with the same points in a different
// order are unequal.
void TESSAM_PointOfInterestDatasetRef::ValidateCache() const {
    KV_AssertText(!Cache_Valid, "not Cache_Valid", SourceFile);
    KV_Hasher h;
    h << DatasetTypeTag;
    for (const KV_String *text :
         {&Metric, &MetricUnits, &FlightEventsExtraColumn1ValueName, &FlightEventsExtraColumn1ValueUnits,
          &StaticEventsExtraColumn1ValueName, &StaticEventsExtraColumn1ValueUnits})
        TESSAM_HashText(h, *text);
    for (auto *link = Points.GetHead(); link; link = link->Next)
        h << link->Value;
    Checksum = h.GetHash();
    Cache_Valid = true;
}

void TESSAM_PointOfInterestDatasetRef::SetMetric(const KV_String &text) {
    Changed();
    Metric = text;
}

void TESSAM_PointOfInterestDatasetRef::SetMetricUnits(const KV_String &text) {
    Changed();
    MetricUnits = text;
}

void TESSAM_PointOfInterestDatasetRef::SetFlightEventsExtraColumn1ValueName(const KV_String &text) {
    Changed();
    FlightEventsExtraColumn1ValueName = text;
}

void TESSAM_PointOfInterestDatasetRef::SetFlightEventsExtraColumn1ValueUnits(const KV_String &text) {
    Changed();
    FlightEventsExtraColumn1ValueUnits = text;
}

void TESSAM_PointOfInterestDatasetRef::SetStaticEventsExtraColumn1ValueName(const KV_String &text) {
    Changed();
    StaticEventsExtraColumn1ValueName = text;
}

void TESSAM_PointOfInterestDatasetRef::SetStaticEventsExtraColumn1ValueUnits(const KV_String &text) {
    Changed();
    StaticEventsExtraColumn1ValueUnits = text;
}

void TESSAM_PointOfInterestDatasetRef::SetPoints(const KV_List<TESSAM_PointOfInterest> &points) {
    Changed();
    Points = points;
}

void TESSAM_PointOfInterestDatasetRef::ClearPoints() {
    Changed();
    Points = KV_List<TESSAM_PointOfInterest>();
}

// The ID is not checked against the points already present. Where an ID occurs twice, Combine
// later matches the last one.
void TESSAM_PointOfInterestDatasetRef::AddPoint(const TESSAM_PointOfInterest &point) {
    Changed();
    Points.AddToTail(point);
}

// The metric ends up empty, not "DNL" as in a new dataset, so it must be set again before
// combining with a dataset that has one.
void TESSAM_PointOfInterestDatasetRef::Clear() {
    Changed();
    for (KV_String *text :
         {&Metric, &MetricUnits, &FlightEventsExtraColumn1ValueName, &FlightEventsExtraColumn1ValueUnits,
          &StaticEventsExtraColumn1ValueName, &StaticEventsExtraColumn1ValueUnits})
        *text = KV_String();
    Points = KV_List<TESSAM_PointOfInterest>();
}

// Looked up from Metric at each call, so SetMetric changes the method for later computations but
// leaves the stored levels as they are.
TESSAM_NoiseMetricGridCombiningMethodType TESSAM_PointOfInterestDatasetRef::CombiningMethod() const {
    const TESSAM_NoiseMetricType type = TESSAM_NoiseMetricRunFileCodeToType(Metric);
    return TESSAM_GetNoiseMetricGridCombiningMethod(type);
}

// The points are changed in place through their links, which the body's checksum cannot notice by
// itself; hence Changed.
void TESSAM_PointOfInterestDatasetRef::ComputeCalculatedValues() {
    Changed();
    const TESSAM_NoiseMetricGridCombiningMethodType method = CombiningMethod();
    for (auto *link = Points.GetHead(); link; link = link->Next)
        link->Value.ComputeCalculatedValues(method, true);
}

// Metrics are compared by their text. Units and extra column texts are neither compared nor
// merged: this body keeps its own. Appended points do not enter byID, so with A and B here and A,
// C, C in the other, A is combined and C is appended twice.
void TESSAM_PointOfInterestDatasetRef::Combine(const TESSAM_PointOfInterestDatasetRef *other) {
    Changed();
    KV_AssertText(Metric == other->Metric, "Metric == Ref2->Metric", SourceFile);
    const TESSAM_NoiseMetricGridCombiningMethodType method = CombiningMethod();
    KV_AssertText(method != TESSAM_NoiseMetricGridCombiningMethod_None,
                  "NoiseMetricCombiningMethod != TESSAM_NoiseMetricGridCombiningMethod_None", SourceFile);
    // The last of several points with one ID is the one matched.
    KV_Map<KV_String, TESSAM_PointOfInterest *> byID;
    for (auto *link = Points.GetHead(); link; link = link->Next)
        byID[link->Value.GetID()] = &link->Value;
    // The other's points are walked up to its tail as it stood before: combining a body with
    // itself appends nothing, but never walks into points appended on the way.
    auto *const lastOther = other->Points.GetTail();
    for (auto *link = other->Points.GetHead(); link; link = link == lastOther ? nullptr : link->Next) {
        const TESSAM_PointOfInterest &q = link->Value;
        if (TESSAM_PointOfInterest **found = byID.GetPointerToValue(q.GetID()))
            (*found)->Combine(q, method);
        else
            Points.AddToTail(q);
    }
}

// Counting the handle brings an unshared body to 1, below the 2 at which Writable copies.
TESSAM_PointOfInterestDataset::TESSAM_PointOfInterestDataset() : Ref(new TESSAM_PointOfInterestDatasetRef) {
    Ref->IncrementReferenceCount();
}

TESSAM_PointOfInterestDataset::TESSAM_PointOfInterestDataset(const TESSAM_PointOfInterestDataset &other)
    : Ref(other.Ref) {
    Ref->IncrementReferenceCount();
}

TESSAM_PointOfInterestDataset::~TESSAM_PointOfInterestDataset() {
    Ref->DecrementReferenceCount();
}

TESSAM_PointOfInterestDataset &
TESSAM_PointOfInterestDataset::operator=(const TESSAM_PointOfInterestDataset &other) {
    // Incrementing first matters for self-assignment: a body with count 1 goes to 2 and back to 1,
    // where the reverse order would drop it to 0 while still in use.
    other.Ref->IncrementReferenceCount();
    Ref->DecrementReferenceCount();
    Ref = other.Ref;
    return *this;
}

void TESSAM_PointOfInterestDataset::MakeDistinct() {
    TESSAM_MakeDistinct(Ref);
}

// Ref is returned only after MakeDistinct, so the caller writes to the separated body and not to
// the one other handles still read.
TESSAM_PointOfInterestDatasetRef *TESSAM_PointOfInterestDataset::Writable() {
    if (Ref->GetReferenceCount() >= 2)
        MakeDistinct();
    return Ref;
}

void TESSAM_PointOfInterestDataset::SetMetric(const KV_String &text) {
    Writable()->SetMetric(text);
}

void TESSAM_PointOfInterestDataset::SetMetricUnits(const KV_String &text) {
    Writable()->SetMetricUnits(text);
}

void TESSAM_PointOfInterestDataset::SetFlightEventsExtraColumn1ValueName(const KV_String &text) {
    Writable()->SetFlightEventsExtraColumn1ValueName(text);
}

void TESSAM_PointOfInterestDataset::SetFlightEventsExtraColumn1ValueUnits(const KV_String &text) {
    Writable()->SetFlightEventsExtraColumn1ValueUnits(text);
}

void TESSAM_PointOfInterestDataset::SetStaticEventsExtraColumn1ValueName(const KV_String &text) {
    Writable()->SetStaticEventsExtraColumn1ValueName(text);
}

void TESSAM_PointOfInterestDataset::SetStaticEventsExtraColumn1ValueUnits(const KV_String &text) {
    Writable()->SetStaticEventsExtraColumn1ValueUnits(text);
}

void TESSAM_PointOfInterestDataset::SetPoints(const KV_List<TESSAM_PointOfInterest> &points) {
    Writable()->SetPoints(points);
}

void TESSAM_PointOfInterestDataset::ClearPoints() {
    Writable()->ClearPoints();
}

void TESSAM_PointOfInterestDataset::AddPoint(const TESSAM_PointOfInterest &point) {
    Writable()->AddPoint(point);
}

void TESSAM_PointOfInterestDataset::Clear() {
    Writable()->Clear();
}

// Counts as a change, so handles that shared the body keep their earlier totals and rankings.
void TESSAM_PointOfInterestDataset::ComputeCalculatedValues() {
    Writable()->ComputeCalculatedValues();
}

// For a dataset combined with itself, keep raises the count from 1 to 2, Writable therefore
// separates this handle, and keep.Ref still names the old body, so the points read are not the
// ones being written.
void TESSAM_PointOfInterestDataset::Combine(const TESSAM_PointOfInterestDataset &other) {
    // Keep the other's body alive and unchanged while this handle separates from it.
    const TESSAM_PointOfInterestDataset keep(other);
    Writable()->Combine(keep.Ref);
}
