#pragma once
// The runway chunk type. A strip of the airfield between two ends, where flight tracks start:
// its ends in long-lat, its width, and the elevation of its ends, either the site's reference
// point elevation or entered by hand. Its length and heading are measured on the ellipsoid, from
// the first end towards the second.
// Its type registers itself; the adders and finders below are its case access.

#include "Dravik_OperationChunk.h"
#include "Dravik_Symbols.h"

#include "KV_FieldList.h"
#include "KV_Point.h"
#include "KV_UnitFactors.h"

struct Dravik_RunwayProperties {
    // Metres.
    double Length = 0;
    // Degrees magnetic in [0, 360).
    double Heading = 0;
};

class Dravik_Case;
// The length and magnetic heading of a runway between the two ends (longitude, latitude), by the
// case's declination (none without a case).
Dravik_RunwayProperties Dravik_CalculateRunwayProperties(const KV_Point<double> &end1,
                                                         const KV_Point<double> &end2, Dravik_Case *aCase);

class Dravik_Chunk_Runway : public Dravik_Chunk {
public:
    enum ElevationMethodType : int32_t { ElevationMethod_ReferencePoint = 0, ElevationMethod_Manual = 1 };

    // Starts at the current case's reference point and runs 0.01 degrees of latitude north.
    Dravik_Chunk_Runway();
    static const KV_FieldList<Dravik_Chunk_Runway> &GetFieldList();
    Dravik_Chunk *Clone() const override { return new Dravik_Chunk_Runway(*this); }
    void Hash(KV_Hasher &undo, KV_Hasher &list, KV_Hasher &full) const override;
    void SaveToFolder(KV_RegistryFolder *folder) const override;
    void LoadFromFolder(const KV_RegistryFolder *folder) override;
    void CheckCase(Dravik_MessageSetGenerator &generator) const override;
    std::vector<KV_Point<double>> GetStoredLocations() const override {
        return {GetLocation_End1(), GetLocation_End2()};
    }
    bool ProcessPlainTextSymbol(KV_String &symbolText, const KV_String &argument, bool units) const override;
    bool ProcessFlowObjectSymbol(const KV_String &symbolText, const KV_String &argument,
                                 KVFO_DocumentStream &stream) const override;

    const KV_Point<double> &GetLocation_End1() const { return Location_End1; }
    void SetLocation_End1(const KV_Point<double> &value) {
        NoteUpdate();
        Location_End1 = value;
    }
    const KV_Point<double> &GetLocation_End2() const { return Location_End2; }
    void SetLocation_End2(const KV_Point<double> &value) {
        NoteUpdate();
        Location_End2 = value;
    }
    // As stored: any value but 0 counts as manual.
    ElevationMethodType GetElevationMethod() const { return ElevationMethod; }
    void SetElevationMethod(ElevationMethodType value) {
        NoteUpdate();
        ElevationMethod = value;
    }
    double GetElevation_Manual_End1() const { return Elevation_Manual_End1; }
    void SetElevation_Manual_End1(double value) {
        NoteUpdate();
        Elevation_Manual_End1 = value;
    }
    double GetElevation_Manual_End2() const { return Elevation_Manual_End2; }
    void SetElevation_Manual_End2(double value) {
        NoteUpdate();
        Elevation_Manual_End2 = value;
    }
    double GetWidth() const { return Width; }
    void SetWidth(double value) {
        NoteUpdate();
        Width = value;
    }

    // Metres above sea level, following the site's reference point on method 0.
    double GetElevationToUse_End1() const;
    double GetElevationToUse_End2() const;
    Dravik_RunwayProperties CalculateProperties() const;

private:
    KV_Point<double> Location_End1;
    KV_Point<double> Location_End2;
    ElevationMethodType ElevationMethod;
    double Elevation_Manual_End1;
    double Elevation_Manual_End2;
    double Width;
};

KV_UID Dravik_GetRunwayChunkTypeId();
const Dravik_ChunkType *Dravik_GetRunwayChunkType();
Dravik_Chunk_Runway *Dravik_AddRunway(Dravik_Case &aCase);
Dravik_Chunk_Runway *Dravik_AddRunway(const KV_UID &instanceId, Dravik_Case &aCase);
Dravik_Chunk_Runway *Dravik_GetRunway(const KV_UID &instanceId, Dravik_Case &aCase);
Dravik_Chunk_Runway *Dravik_GetRunway(const KV_String &name, Dravik_Case &aCase);
KV_ReadOnlyIterator<Dravik_Chunk_Runway *> Dravik_GetRunways(Dravik_Case &aCase);
KV_UID Dravik_GetDefaultRunwayInstanceId(Dravik_Case &aCase);

// Runways longer than this draw a warning: their ends are likely mistyped.
constexpr double Dravik_RunwayLengthWarningDistance = 5500;

// Ends nearer each other than this coincide, in metres: one foot, the step in which the models'
// inputs give a runway's ends, so the models would see a runway of no length and take a heading
// nobody entered. The case check refuses such a runway and the runway page says so.
constexpr double Dravik_RunwayMinEndSeparation = KV_MetersPerFoot;
bool Dravik_RunwayEndsCoincide(const KV_Point<double> &end1, const KV_Point<double> &end2);
// What the case check and the runway page say of a runway whose ends coincide.
KV_String Dravik_RunwayEndsCoincideText(const KV_String &name);
