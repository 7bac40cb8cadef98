/*
 * Implements the shared body and the handle behind a run dataset. Copies of a handle point to one
 * reference-counted body, and Writable separates them just before a change, so a write through one
 * handle does not show in another. Equality and hashing of datasets rest on a checksum over the
 * body's fields, which is computed on first request and kept until the next write. A new field
 * therefore has to be added to both the copy constructor and ValidateCache.
 */
#include "TESSAM_RunDataset.h"

#include "TESSAM_Checksum.h"

#include "KV_Assert.h"

namespace TESSAM {

namespace {

constexpr char SourceFile[] = "lib/noisedata/TESSAM_RunDataset";

// The length goes in ahead of the name so that the borders between names count: "ab" and "c" feed
// different data than "a" and "bc".
void HashFileName(KV_Hasher &h, const KV_FileName &name) {
    h << static_cast<int32_t>(name.GetAbsolutePathName().GetLength()) << name;
}

// The element count comes first, so an empty list still feeds a 0 and the end of one list is
// distinct from the start of the next. The list is walked twice for this.
template <class T> void HashList(KV_Hasher &h, const KV_List<T> &list) {
    int32_t n = 0;
    for (auto *link = list.GetHead(); link; link = link->Next)
        ++n;
    h << n;
    for (auto *link = list.GetHead(); link; link = link->Next)
        h << link->Value;
}

} // namespace

bool operator==(const AlternativePointOfInterest &a, const AlternativePointOfInterest &b) {
    return a.ID == b.ID && a.Description == b.Description && a.X == b.X && a.Y == b.Y &&
           a.Longitude == b.Longitude && a.Latitude == b.Latitude && a.Z == b.Z;
}

bool operator==(const Subgrid &a, const Subgrid &b) {
    return a.ID == b.ID && a.ParentID == b.ParentID && a.OriginInParent == b.OriginInParent &&
           a.NumPoints == b.NumPoints;
}

// Covers the same fields as operator== for this type; a field added to one belongs in the other.
KV_Hasher &operator<<(KV_Hasher &h, const AlternativePointOfInterest &p) {
    TESSAM_HashText(h, p.ID);
    TESSAM_HashText(h, p.Description);
    return h << KV_Point<double>(p.X, p.Y) << KV_Point<double>(p.Longitude, p.Latitude) << p.Z;
}

KV_Hasher &operator<<(KV_Hasher &h, const Subgrid &s) {
    TESSAM_HashText(h, s.ID);
    TESSAM_HashText(h, s.ParentID);
    return h << s.OriginInParent.x << s.OriginInParent.y << s.NumPoints.x << s.NumPoints.y;
}

// The time takes part in the checksum, so two default datasets created at different moments can
// compare unequal.
RunDatasetRef::RunDatasetRef() : RunFileTime(KV_PointInTime::GetCurrentLocal()), NoiseMetric("DNL") {}

// A field left out of this list would silently fall back to its default whenever a shared body is
// separated. The cached checksum may be copied because the contents are equal at this point.
RunDatasetRef::RunDatasetRef(const RunDatasetRef &other)
    : TESSAM_SharedBody(other), CaseDescription(other.CaseDescription), RunFileTime(other.RunFileTime),
      UserCaseDirectory(other.UserCaseDirectory), OPXFilename(other.OPXFilename),
      LOGFilename(other.LOGFilename), ComputePOI(other.ComputePOI), POIFilename(other.POIFilename),
      POIContributorRanking(other.POIContributorRanking),
      AlternativePointsOfInterest(other.AlternativePointsOfInterest), UseTopography(other.UseTopography),
      TopographyFilename(other.TopographyFilename), GroundImpedanceFilename(other.GroundImpedanceFilename),
      ComputeGrid(other.ComputeGrid), GridFilename(other.GridFilename), NoiseMetric(other.NoiseMetric),
      NoiseMetricParamOne(other.NoiseMetricParamOne), GridArea(other.GridArea),
      GridSpacing(other.GridSpacing), GridDeclination(other.GridDeclination), Subgrids(other.Subgrids),
      FullOPXFilename(other.FullOPXFilename), FullLOGFilename(other.FullLOGFilename),
      FullPOIFilename(other.FullPOIFilename), FullTopographyFilename(other.FullTopographyFilename),
      FullGroundImpedanceFilename(other.FullGroundImpedanceFilename),
      FullGridFilename(other.FullGridFilename), Cache_Valid(other.Cache_Valid), Checksum(other.Checksum) {}

KV_UID RunDatasetRef::GetChecksum() const {
    if (!Cache_Valid)
        ValidateCache();
    return Checksum;
}

// Runs from a const method, which works because the cache members are mutable. A field not fed in
// here would make datasets that differ only in it compare equal.
void RunDatasetRef::ValidateCache() const {
    KV_AssertText(!Cache_Valid, "not Cache_Valid", SourceFile);
    KV_Hasher h;
    TESSAM_HashText(h, CaseDescription);
    h << RunFileTime;
    TESSAM_HashText(h, UserCaseDirectory);
    TESSAM_HashText(h, OPXFilename);
    TESSAM_HashText(h, LOGFilename);
    h << ComputePOI;
    TESSAM_HashText(h, POIFilename);
    TESSAM_HashText(h, POIContributorRanking);
    h << UseTopography;
    TESSAM_HashText(h, TopographyFilename);
    TESSAM_HashText(h, GroundImpedanceFilename);
    h << ComputeGrid;
    TESSAM_HashText(h, GridFilename);
    TESSAM_HashText(h, NoiseMetric);
    TESSAM_HashText(h, NoiseMetricParamOne);
    h << GridArea << GridSpacing << GridDeclination;
    for (const KV_FileName *name : {&FullOPXFilename, &FullLOGFilename, &FullPOIFilename,
                                    &FullTopographyFilename, &FullGroundImpedanceFilename, &FullGridFilename})
        HashFileName(h, *name);
    HashList(h, AlternativePointsOfInterest);
    HashList(h, Subgrids);
    Checksum = h.GetHash();
    // Set last, so the flag never vouches for a checksum that is not yet stored.
    Cache_Valid = true;
}

RunDataset::RunDataset() : Ref(new RunDatasetRef) {
    Ref->IncrementReferenceCount();
}

RunDataset::RunDataset(const RunDataset &other) : Ref(other.Ref) {
    Ref->IncrementReferenceCount();
}

RunDataset::~RunDataset() {
    Ref->DecrementReferenceCount();
}

RunDataset &RunDataset::operator=(const RunDataset &other) {
    // Incrementing first keeps self-assignment sound: a count of 1 goes to 2 and back to 1,
    // whereas the other order would bring it to 0 while the body is still needed.
    other.Ref->IncrementReferenceCount();
    Ref->DecrementReferenceCount();
    Ref = other.Ref;
    return *this;
}

void RunDataset::MakeDistinct() {
    TESSAM_MakeDistinct(Ref);
}

// Every setter goes through here. The returned pointer is meant for an immediate write, since
// copying the handle afterwards makes the body shared again.
RunDatasetRef *RunDataset::Writable() {
    if (Ref->GetReferenceCount() >= 2)
        MakeDistinct();
    // This must follow the separation: the fresh copy carries over a valid flag that the coming
    // write makes stale, while the other handles' body keeps its checksum.
    Ref->Cache_Valid = false;
    return Ref;
}

// Feeds the checksum instead of the fields, computing it first if the cache is stale.
KV_Hasher &operator<<(KV_Hasher &h, const RunDataset &d) {
    return h << d.GetChecksum();
}

} // namespace TESSAM
