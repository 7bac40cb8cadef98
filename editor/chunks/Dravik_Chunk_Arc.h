#pragma once
// The arc chunk type. A stretch of circle about a navigational aid: it begins on the heading (true
// after the site's declination) at the radius from the aid and runs clockwise through the angle.
// Its type registers itself; the adders and finders below are its case access.

#include "Dravik_NavAidFigureChunk.h"
#include "Dravik_Symbols.h"

// A new arc is the full circle of 10,000 ft about its aid.
inline constexpr double Dravik_DefaultArcAngle = 360.0;
inline constexpr double Dravik_DefaultArcRadius = 3048.0;

class Dravik_Chunk_Arc : public Dravik_NavAidFigureChunk {
public:
    Dravik_Chunk *Clone() const override { return new Dravik_Chunk_Arc(*this); }
    // The aid and heading, then the angle and radius.
    static const KV_FieldList<Dravik_Chunk_Arc> &GetFieldList();
    void Hash(KV_Hasher &undo, KV_Hasher &list, KV_Hasher &full) const override;
    void SaveToFolder(KV_RegistryFolder *folder) const override;
    void LoadFromFolder(const KV_RegistryFolder *folder) override;

    // Degrees clockwise from the heading; 360 is a full circle.
    double GetAngle() const { return Angle; }
    void SetAngle(double value) {
        NoteUpdate();
        Angle = value;
    }
    // Metres from the aid.
    double GetRadius() const { return Radius; }
    void SetRadius(double value) {
        NoteUpdate();
        Radius = value;
    }

protected:
    const Dravik_NavAidFigureSymbols &GetFigureSymbols() const override;
    const char *GetMissingNavAidText() const override;
    bool ProcessOwnSymbol(KV_String &symbolText, bool units) const override;

private:
    double Angle = Dravik_DefaultArcAngle;
    double Radius = Dravik_DefaultArcRadius;
};

KV_UID Dravik_GetArcChunkTypeId();
const Dravik_ChunkType *Dravik_GetArcChunkType();
Dravik_Chunk_Arc *Dravik_AddArc(Dravik_Case &aCase);
Dravik_Chunk_Arc *Dravik_AddArc(const KV_UID &instanceId, Dravik_Case &aCase);
Dravik_Chunk_Arc *Dravik_GetArc(const KV_UID &instanceId, Dravik_Case &aCase);
Dravik_Chunk_Arc *Dravik_GetArc(const KV_String &name, Dravik_Case &aCase);
KV_ReadOnlyIterator<Dravik_Chunk_Arc *> Dravik_GetArcs(Dravik_Case &aCase);
