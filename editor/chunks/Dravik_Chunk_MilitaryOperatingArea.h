#pragma once
// The military operations area chunk type. A block of airspace in which training flights operate:
// a boundary on the ground, given in storage coordinates, between a floor and a ceiling.
// Its type registers itself; the adders and finders below are its case access.

#include "Dravik_Altitude.h"
#include "Dravik_OperationChunk.h"
#include "Dravik_SymbolInfo.h"
#include "Dravik_Symbols.h"

#include "KVCG_Line.h"
#include "KV_Array.h"
#include "KV_FieldList.h"
#include "KV_Point.h"

class Dravik_Chunk_MilitaryOperatingArea : public Dravik_Chunk {
public:
    Dravik_Chunk_MilitaryOperatingArea();
    static const KV_FieldList<Dravik_Chunk_MilitaryOperatingArea> &GetFieldList();
    Dravik_Chunk *Clone() const override { return new Dravik_Chunk_MilitaryOperatingArea(*this); }
    bool ProcessPlainTextSymbol(KV_String &symbolText, const KV_String &argument, bool units) const override;
    bool ProcessFlowObjectSymbol(const KV_String &symbolText, const KV_String &argument,
                                 KVFO_DocumentStream &stream) const override;
    void CheckCase(Dravik_MessageSetGenerator &generator) const override;
    std::vector<KV_Point<double>> GetStoredLocations() const override;
    void SaveToFolder(KV_RegistryFolder *folder) const override;
    void LoadFromFolder(const KV_RegistryFolder *folder) override;
    void Hash(KV_Hasher &undo, KV_Hasher &list, KV_Hasher &full) const override;

    Dravik_Altitude GetFloor() const { return Floor; }
    void SetFloor(const Dravik_Altitude &value) {
        NoteUpdate();
        Floor = value;
    }
    Dravik_Altitude GetCeiling() const { return Ceiling; }
    void SetCeiling(const Dravik_Altitude &value) {
        NoteUpdate();
        Ceiling = value;
    }
    const KV_Array<KV_Point<double>> &GetPoints() const { return Points; }
    void SetPoints(const KV_Array<KV_Point<double>> &value) {
        NoteUpdate();
        Points = value;
    }

    // The points of the boundary without the copy of the first that closes a ring: the route model
    // is given these and closes the boundary itself.
    int32_t GetNumOpenBoundaryPoints() const;
    // The boundary as a closed ring in the containing case's plane coordinates.
    KVCG_Polygon GetBoundaryPolygonInPlaneCoords() const;
    // Square metres, from the quick equal-area projection of the plane polygon.
    double CalculateArea() const;

    static Dravik_Altitude GetDefaultValue_Floor();
    static Dravik_Altitude GetDefaultValue_Ceiling();

private:
    Dravik_Altitude Floor;
    Dravik_Altitude Ceiling;
    KV_Array<KV_Point<double>> Points;
};

KV_UID Dravik_GetMilitaryOperatingAreaChunkTypeId();
const Dravik_ChunkType *Dravik_GetMilitaryOperatingAreaChunkType();
Dravik_Chunk_MilitaryOperatingArea *Dravik_AddMilitaryOperatingArea(Dravik_Case &aCase);
Dravik_Chunk_MilitaryOperatingArea *Dravik_AddMilitaryOperatingArea(const KV_UID &instanceId,
                                                                    Dravik_Case &aCase);
Dravik_Chunk_MilitaryOperatingArea *Dravik_GetMilitaryOperatingArea(const KV_UID &instanceId,
                                                                    Dravik_Case &aCase);
Dravik_Chunk_MilitaryOperatingArea *Dravik_GetMilitaryOperatingArea(const KV_String &name,
                                                                    Dravik_Case &aCase);
KV_ReadOnlyIterator<Dravik_Chunk_MilitaryOperatingArea *>
Dravik_GetMilitaryOperatingAreas(Dravik_Case &aCase);
KV_UID Dravik_GetDefaultMilitaryOperatingAreaInstanceId(Dravik_Case &aCase);
