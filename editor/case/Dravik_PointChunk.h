#pragma once
// What the single located points share (points of interest, navigational aids, waypoints and
// targets): a location that starts at the current case's default location, its key, its part of
// the checksums, the distance check, the name and location symbols and the notes symbol. Heights
// and the rest belong to the types.

#include "Dravik_Chunk.h"
#include "Dravik_SymbolInfo.h"

#include "KV_AccumulatingIterator.h"
#include "KV_FieldList.h"
#include "KV_Point.h"

class Dravik_ChunkType;

// The height of a new receiver or target: 5 ft, kept as the rounded metres the case files hold.
inline constexpr double Dravik_DefaultPointHeight = 1.524;

// The symbols every point type answers, as records of the type.
struct Dravik_PointSymbols {
    const Dravik_SymbolInfo &Name, &LongName, &Names, &Notes, &Location;
};

class Dravik_PointChunk : public Dravik_Chunk {
public:
    Dravik_PointChunk();
    // The location; the point types' own lists take it in first.
    static const KV_FieldList<Dravik_PointChunk> &GetFieldList();

    std::vector<KV_Point<double>> GetStoredLocations() const override { return {GetLocation()}; }
    const KV_Point<double> &GetLocation() const { return Location; }
    void SetLocation(const KV_Point<double> &value) {
        NoteUpdate();
        Location = value;
    }

    // The location, to the undo and full hashers: moving a point does not change what lists show.
    void Hash(KV_Hasher &undo, KV_Hasher &list, KV_Hasher &full) const override;
    void SaveToFolder(KV_RegistryFolder *folder) const override;
    void LoadFromFolder(const KV_RegistryFolder *folder) override;
    void CheckCase(Dravik_MessageSetGenerator &generator) const override;
    bool ProcessPlainTextSymbol(KV_String &symbolText, const KV_String &argument, bool units) const override;
    bool ProcessFlowObjectSymbol(const KV_String &symbolText, const KV_String &argument,
                                 KVFO_DocumentStream &stream) const override;

protected:
    virtual const Dravik_PointSymbols &GetPointSymbols() const = 0;
    // The type's own symbols after the location; false for a symbol that is not one of them.
    virtual bool ProcessOwnSymbol(KV_String &symbolText, bool units) const;

private:
    KV_Point<double> Location;
};
