#pragma once
// The avoidance area chunk type. A circle on the ground, given by its centre and radius, with the
// ceiling up to which the route model keeps flights out of it. Its type registers itself; the
// adders and finders below are its case access.

#include "Dravik_Altitude.h"
#include "Dravik_OperationChunk.h"
#include "Dravik_Symbols.h"

#include "KVCG_Line.h"
#include "KV_FieldList.h"
#include "KV_Point.h"

class Dravik_Chunk_AvoidanceArea : public Dravik_Chunk {
public:
    Dravik_Chunk_AvoidanceArea();
    static const KV_FieldList<Dravik_Chunk_AvoidanceArea> &GetFieldList();
    Dravik_Chunk *Clone() const override { return new Dravik_Chunk_AvoidanceArea(*this); }
    void Hash(KV_Hasher &undo, KV_Hasher &list, KV_Hasher &full) const override;
    void SaveToFolder(KV_RegistryFolder *folder) const override;
    void LoadFromFolder(const KV_RegistryFolder *folder) override;
    void CheckCase(Dravik_MessageSetGenerator &generator) const override;
    bool ProcessPlainTextSymbol(KV_String &symbolText, const KV_String &argument, bool units) const override;
    bool ProcessFlowObjectSymbol(const KV_String &symbolText, const KV_String &argument,
                                 KVFO_DocumentStream &stream) const override;

    std::vector<KV_Point<double>> GetStoredLocations() const override { return {GetLocation()}; }
    // The centre, in storage coordinates.
    const KV_Point<double> &GetLocation() const { return Location; }
    void SetLocation(const KV_Point<double> &value) {
        NoteUpdate();
        Location = value;
    }
    // Metres; kept as given (the edit view and the imports keep it within the model's limits).
    double GetRadius() const { return Radius; }
    void SetRadius(double value) {
        NoteUpdate();
        Radius = value;
    }
    const Dravik_Altitude &GetCeiling() const { return Ceiling; }
    void SetCeiling(const Dravik_Altitude &value) {
        NoteUpdate();
        Ceiling = value;
    }

    // The circle in the containing case's plane coordinates: it starts north-east of the centre and
    // runs clockwise in steps of at most 3 degrees.
    KVCG_Polygon ComputeBoundaryPolygonInPlaneCoords() const;

private:
    KV_Point<double> Location;
    double Radius = 0.0;
    Dravik_Altitude Ceiling{0.0, Dravik_AltitudeReference_AGL};
};

KV_UID Dravik_GetAvoidanceAreaChunkTypeId();
const Dravik_ChunkType *Dravik_GetAvoidanceAreaChunkType();
Dravik_Chunk_AvoidanceArea *Dravik_AddAvoidanceArea(Dravik_Case &aCase);
Dravik_Chunk_AvoidanceArea *Dravik_AddAvoidanceArea(const KV_UID &instanceId, Dravik_Case &aCase);
Dravik_Chunk_AvoidanceArea *Dravik_GetAvoidanceArea(const KV_UID &instanceId, Dravik_Case &aCase);
Dravik_Chunk_AvoidanceArea *Dravik_GetAvoidanceArea(const KV_String &name, Dravik_Case &aCase);
KV_ReadOnlyIterator<Dravik_Chunk_AvoidanceArea *> Dravik_GetAvoidanceAreas(Dravik_Case &aCase);
