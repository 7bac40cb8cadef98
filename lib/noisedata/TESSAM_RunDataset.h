#pragma once
// The content of one run file, the instructions for one run of the airfield noise model: its input
// and output files (each as the short name that stands in the run file and the full name it refers
// to on disk), what to compute, the noise metric, the receiver grid with its subgrids, extra points
// of interest, the case description and the run file's time. A handle over a shared,
// reference-counted body with copy on write and a cached checksum; setters check nothing (the run
// file writer enforces the file's limits). Handles sharing a body must stay on one thread.

#include "TESSAM_SharedBody.h"

#include "KV_DateAndTime.h"
#include "KV_FileName.h"
#include "KV_List.h"
#include "KV_MD4.h"
#include "KV_Point.h"
#include "KV_Rectangle.h"
#include "KV_String.h"
#include "KV_UID.h"

#include <cstdint>

namespace TESSAM {

struct AlternativePointOfInterest {
    KV_String ID;
    KV_String Description;
    double X = 0;
    double Y = 0;
    double Longitude = 0; // negative west of Greenwich
    double Latitude = 0;  // negative south of the equator
    double Z = 0;
};

struct Subgrid {
    KV_String ID;
    KV_String ParentID;
    KV_Point<int32_t> OriginInParent{0, 0}; // in parent grid steps
    KV_Point<int32_t> NumPoints{3, 3};
};

// Field by field; doubles by ==, so a NaN field never compares equal.
bool operator==(const AlternativePointOfInterest &a, const AlternativePointOfInterest &b);
inline bool operator!=(const AlternativePointOfInterest &a, const AlternativePointOfInterest &b) {
    return !(a == b);
}
bool operator==(const Subgrid &a, const Subgrid &b);
inline bool operator!=(const Subgrid &a, const Subgrid &b) {
    return !(a == b);
}
KV_Hasher &operator<<(KV_Hasher &h, const AlternativePointOfInterest &p);
KV_Hasher &operator<<(KV_Hasher &h, const Subgrid &s);

class RunDatasetRef : public TESSAM_SharedBody<RunDatasetRef> {
public:
    RunDatasetRef();
    // Copies every field and the cache; the count starts at 0.
    RunDatasetRef(const RunDatasetRef &other);
    RunDatasetRef &operator=(const RunDatasetRef &) = delete;

    void ValidateCache() const;
    KV_UID GetChecksum() const;

    KV_String CaseDescription;
    KV_PointInTime RunFileTime;
    KV_String UserCaseDirectory;
    KV_String OPXFilename;
    KV_String LOGFilename;
    bool ComputePOI = true;
    KV_String POIFilename;
    KV_String POIContributorRanking;
    KV_List<AlternativePointOfInterest> AlternativePointsOfInterest;
    bool UseTopography = true;
    KV_String TopographyFilename;
    KV_String GroundImpedanceFilename;
    bool ComputeGrid = true;
    KV_String GridFilename;
    KV_String NoiseMetric;
    KV_String NoiseMetricParamOne;
    KV_Rectangle<double> GridArea;
    KV_Point<double> GridSpacing;
    double GridDeclination = 0;
    KV_List<Subgrid> Subgrids;
    KV_FileName FullOPXFilename;
    KV_FileName FullLOGFilename;
    KV_FileName FullPOIFilename;
    KV_FileName FullTopographyFilename;
    KV_FileName FullGroundImpedanceFilename;
    KV_FileName FullGridFilename;
    mutable bool Cache_Valid = false;
    mutable KV_UID Checksum;
};

class RunDataset {
public:
    // Points of interest and a grid in "DNL" with terrain; the run-file time is now.
    RunDataset();
    RunDataset(const RunDataset &other);
    ~RunDataset();
    RunDataset &operator=(const RunDataset &other);

    bool operator==(const RunDataset &other) const { return GetChecksum() == other.GetChecksum(); }
    bool operator!=(const RunDataset &other) const { return !(*this == other); }
    KV_UID GetChecksum() const { return Ref->GetChecksum(); }
    // Gives this handle a private copy of a shared body.
    void MakeDistinct();

    KV_String GetCaseDescription() const { return Ref->CaseDescription; }
    KV_PointInTime GetRunFileTime() const { return Ref->RunFileTime; }
    KV_String GetUserCaseDirectory() const { return Ref->UserCaseDirectory; }
    KV_String GetOPXFilename() const { return Ref->OPXFilename; }
    KV_String GetLOGFilename() const { return Ref->LOGFilename; }
    bool GetComputePOI() const { return Ref->ComputePOI; }
    KV_String GetPOIFilename() const { return Ref->POIFilename; }
    KV_String GetPOIContributorRanking() const { return Ref->POIContributorRanking; }
    const KV_List<AlternativePointOfInterest> &GetAlternativePointsOfInterest() const {
        return Ref->AlternativePointsOfInterest;
    }
    bool GetUseTopography() const { return Ref->UseTopography; }
    KV_String GetTopographyFilename() const { return Ref->TopographyFilename; }
    KV_String GetGroundImpedanceFilename() const { return Ref->GroundImpedanceFilename; }
    bool GetComputeGrid() const { return Ref->ComputeGrid; }
    KV_String GetGridFilename() const { return Ref->GridFilename; }
    KV_String GetNoiseMetric() const { return Ref->NoiseMetric; }
    KV_String GetNoiseMetricParamOne() const { return Ref->NoiseMetricParamOne; }
    KV_Rectangle<double> GetGridArea() const { return Ref->GridArea; }
    KV_Point<double> GetGridSpacing() const { return Ref->GridSpacing; }
    double GetGridDeclination() const { return Ref->GridDeclination; }
    const KV_List<Subgrid> &GetSubgrids() const { return Ref->Subgrids; }
    KV_FileName GetFullOPXFilename() const { return Ref->FullOPXFilename; }
    KV_FileName GetFullLOGFilename() const { return Ref->FullLOGFilename; }
    KV_FileName GetFullPOIFilename() const { return Ref->FullPOIFilename; }
    KV_FileName GetFullTopographyFilename() const { return Ref->FullTopographyFilename; }
    KV_FileName GetFullGroundImpedanceFilename() const { return Ref->FullGroundImpedanceFilename; }
    KV_FileName GetFullGridFilename() const { return Ref->FullGridFilename; }

    void SetCaseDescription(const KV_String &v) { Set(&RunDatasetRef::CaseDescription, v); }
    void SetRunFileTime(const KV_PointInTime &v) { Set(&RunDatasetRef::RunFileTime, v); }
    void SetUserCaseDirectory(const KV_String &v) { Set(&RunDatasetRef::UserCaseDirectory, v); }
    void SetOPXFilename(const KV_String &v) { Set(&RunDatasetRef::OPXFilename, v); }
    void SetLOGFilename(const KV_String &v) { Set(&RunDatasetRef::LOGFilename, v); }
    void SetComputePOI(bool v) { Set(&RunDatasetRef::ComputePOI, v); }
    void SetPOIFilename(const KV_String &v) { Set(&RunDatasetRef::POIFilename, v); }
    void SetPOIContributorRanking(const KV_String &v) { Set(&RunDatasetRef::POIContributorRanking, v); }
    void SetAlternativePointsOfInterest(const KV_List<AlternativePointOfInterest> &v) {
        Set(&RunDatasetRef::AlternativePointsOfInterest, v);
    }
    void SetUseTopography(bool v) { Set(&RunDatasetRef::UseTopography, v); }
    void SetTopographyFilename(const KV_String &v) { Set(&RunDatasetRef::TopographyFilename, v); }
    void SetGroundImpedanceFilename(const KV_String &v) { Set(&RunDatasetRef::GroundImpedanceFilename, v); }
    void SetComputeGrid(bool v) { Set(&RunDatasetRef::ComputeGrid, v); }
    void SetGridFilename(const KV_String &v) { Set(&RunDatasetRef::GridFilename, v); }
    void SetNoiseMetric(const KV_String &v) { Set(&RunDatasetRef::NoiseMetric, v); }
    void SetNoiseMetricParamOne(const KV_String &v) { Set(&RunDatasetRef::NoiseMetricParamOne, v); }
    void SetGridArea(const KV_Rectangle<double> &v) { Set(&RunDatasetRef::GridArea, v); }
    void SetGridSpacing(const KV_Point<double> &v) { Set(&RunDatasetRef::GridSpacing, v); }
    void SetGridDeclination(double v) { Set(&RunDatasetRef::GridDeclination, v); }
    void SetSubgrids(const KV_List<Subgrid> &v) { Set(&RunDatasetRef::Subgrids, v); }
    void SetFullOPXFilename(const KV_FileName &v) { Set(&RunDatasetRef::FullOPXFilename, v); }
    void SetFullLOGFilename(const KV_FileName &v) { Set(&RunDatasetRef::FullLOGFilename, v); }
    void SetFullPOIFilename(const KV_FileName &v) { Set(&RunDatasetRef::FullPOIFilename, v); }
    void SetFullTopographyFilename(const KV_FileName &v) { Set(&RunDatasetRef::FullTopographyFilename, v); }
    void SetFullGroundImpedanceFilename(const KV_FileName &v) {
        Set(&RunDatasetRef::FullGroundImpedanceFilename, v);
    }
    void SetFullGridFilename(const KV_FileName &v) { Set(&RunDatasetRef::FullGridFilename, v); }

    void ClearAlternativePointsOfInterest() { Set(&RunDatasetRef::AlternativePointsOfInterest, {}); }
    void AddToAlternativePointsOfInterest(const AlternativePointOfInterest &p) {
        Writable()->AlternativePointsOfInterest.AddToTail(p);
    }
    void ClearSubgrids() { Set(&RunDatasetRef::Subgrids, {}); }
    void AddToSubgrids(const Subgrid &s) { Writable()->Subgrids.AddToTail(s); }

private:
    RunDatasetRef *Ref;

    // The body, separated first when shared, with its cache marked stale.
    RunDatasetRef *Writable();
    template <class T> void Set(T RunDatasetRef::*field, const T &value) { Writable()->*field = value; }
};

KV_Hasher &operator<<(KV_Hasher &h, const RunDataset &d);

} // namespace TESSAM
