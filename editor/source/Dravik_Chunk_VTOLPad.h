#pragma once
// The VTOL pad chunk type. A point for vertical take-off and landing, where flight tracks may start.
// Its elevation is the site's reference point elevation or entered by hand.
// Its type registers itself; the adders and finders below are its case access.

#include "Dravik_LocatedChunkSupport.h"
#include "Dravik_OperationChunk.h"
#include "Dravik_Symbols.h"

#include "KV_Point.h"

class Dravik_Chunk_VTOLPad : public Dravik_Chunk {
public:
    enum ElevationMethodType : int32_t { ElevationMethod_ReferencePoint = 0, ElevationMethod_Manual = 1 };

    Dravik_Chunk *Clone() const override { return new Dravik_Chunk_VTOLPad(*this); }
    Dravik_BBox GetDefaultHomeView() const override;
    void Draw(Dravik_ChunkDrawContext &context) const override;
    void Hash(KV_Hasher &undo, KV_Hasher &list, KV_Hasher &full) const override;
    void SaveToFolder(KV_RegistryFolder *folder) const override;
    void LoadFromFolder(const KV_RegistryFolder *folder) override;
    void CheckCase(Dravik_MessageSetGenerator &generator) const override;
    bool ProcessPlainTextSymbol(KV_String &symbolText, const KV_String &argument, bool units) const override;
    bool ProcessFlowObjectSymbol(const KV_String &symbolText, const KV_String &argument,
                                 KVFO_DocumentStream &stream) const override;

    const KV_Point<double> &GetLocation() const { return Place.Location; }
    void SetLocation(const KV_Point<double> &value) {
        NoteUpdate();
        Place.Location = value;
    }
    // As stored: any value but 0 counts as manual.
    ElevationMethodType GetElevationMethod() const {
        return static_cast<ElevationMethodType>(Place.ElevationMethod);
    }
    void SetElevationMethod(ElevationMethodType value) {
        NoteUpdate();
        Place.ElevationMethod = value;
    }
    double GetElevation_Manual() const { return Place.Elevation_Manual; }
    void SetElevation_Manual(double value) {
        NoteUpdate();
        Place.Elevation_Manual = value;
    }
    // Metres above sea level.
    double GetElevationToUse() const;

private:
    Dravik_PadPlace Place;
};

KV_UID Dravik_GetVTOLPadChunkTypeId();
const Dravik_ChunkType *Dravik_GetVTOLPadChunkType();
Dravik_Chunk_VTOLPad *Dravik_AddVTOLPad(Dravik_Case &aCase);
Dravik_Chunk_VTOLPad *Dravik_AddVTOLPad(const KV_UID &instanceId, Dravik_Case &aCase);
Dravik_Chunk_VTOLPad *Dravik_GetVTOLPad(const KV_UID &instanceId, Dravik_Case &aCase);
Dravik_Chunk_VTOLPad *Dravik_GetVTOLPad(const KV_String &name, Dravik_Case &aCase);
KV_ReadOnlyIterator<Dravik_Chunk_VTOLPad *> Dravik_GetVTOLPads(Dravik_Case &aCase);
