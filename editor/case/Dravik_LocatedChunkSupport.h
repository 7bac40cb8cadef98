#pragma once
// What the runways, the VTOL pads, the flight tracks and the static pads share: the elevation
// rule of places on the ground, the texts their symbols give for locations and distances, the
// notes symbol, and the walk over a type's symbol list with the common symbols at their place.

#include "Dravik_Chunk.h"
#include "Dravik_SymbolInfo.h"

#include "KV_AccumulatingIterator.h"
#include "KV_FieldList.h"
#include "KV_Point.h"
#include "KV_String.h"

#include <cstdint>
#include <initializer_list>

class Dravik_ChunkType;

// Method 0 follows the site's reference point elevation (read at each call); any other value is
// taken as manual and gives the manual elevation.
double Dravik_GetElevationToUse(const Dravik_Chunk &chunk, int32_t method, double manualElevation);

// The place of a pad (VTOL or static): its location, the elevation method and the manual
// elevation, stored under "Location", "ElevationMethod" and "Elevation_Manual". A new or missing
// location is the current case's default location.
struct Dravik_PadPlace {
    Dravik_PadPlace();
    KV_Point<double> Location;
    int32_t ElevationMethod = 0;
    double Elevation_Manual = 0;
};

// A pad chunk (VTOL or static): its place with the accessors, checksum and folder form that both
// pad types share.
class Dravik_PadChunk : public Dravik_Chunk {
public:
    enum ElevationMethodType : int32_t { ElevationMethod_ReferencePoint = 0, ElevationMethod_Manual = 1 };

    // The place's location, elevation method and manual elevation, to the undo and full
    // checksums only: moving a pad does not change what lists show.
    static const KV_FieldList<Dravik_PadChunk> &GetFieldList();
    void Hash(KV_Hasher &undo, KV_Hasher &list, KV_Hasher &full) const override;
    void SaveToFolder(KV_RegistryFolder *folder) const override;
    void LoadFromFolder(const KV_RegistryFolder *folder) override;

    std::vector<KV_Point<double>> GetStoredLocations() const override { return {GetLocation()}; }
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

protected:
    Dravik_PadPlace Place;
};

// The symbols of a pad type, which VTOL pads and static pads answer alike.
struct Dravik_PadSymbols {
    const Dravik_SymbolInfo &Name, &LongName, &Names, &Notes, &Location, &Elevation;
};
// False for a symbol that is not the pad's own.
bool Dravik_ProcessPadPlainTextSymbol(const Dravik_Chunk &chunk, const Dravik_PadPlace &place,
                                      const Dravik_PadSymbols &pad, KV_String &symbolText, bool units);

// A stored location in the case's current coordinate system, without units.
KV_String Dravik_FormatStoredLocation(Dravik_Case &aCase, const KV_Point<double> &location);
// Metres in the case's short-distance or long-distance units, with the units name when asked.
KV_String Dravik_FormatShortDistance(Dravik_Case &aCase, double metres, bool withUnits);
KV_String Dravik_FormatLongDistance(Dravik_Case &aCase, double metres, bool withUnits);

// The "Notes" flow symbol: the notes as lines of document text.
bool Dravik_ProcessNotesFlowSymbol(const Dravik_Chunk &chunk, const KV_String &symbolText,
                                   KVFO_DocumentStream &stream);

// Whether the symbol text is the record's key.
inline bool Dravik_IsSymbol(const KV_String &symbolText, const Dravik_SymbolInfo &symbol) {
    return symbolText == symbol.SymbolUpperCase;
}
