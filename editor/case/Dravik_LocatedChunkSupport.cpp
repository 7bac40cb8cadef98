/*
 * Gives located chunks their shared elevation rule and formatted texts, and gives pads their
 * stored fields and symbols. Lengths and locations are formatted through the metrics of the case,
 * so the texts follow its current units and coordinate system. One field list describes the pad's
 * place, and hashing, saving and loading all run through it, so a field added there takes part in
 * all three.
 */
#include "Dravik_LocatedChunkSupport.h"

#include "Dravik_ChunkFieldKinds.h"

#include "Dravik_Case.h"
#include "Dravik_CaseCoordinates.h"
#include "Dravik_ChunkType.h"
#include "Dravik_Chunk_Metrics.h"
#include "Dravik_Chunk_Site.h"
#include "Dravik_Model.h"

#include "KV_Registry.h"

// With a reference point at 30 m and a manual elevation of 45 m, method 0 gives 30, while methods
// 1 and 7 both give 45.
double Dravik_GetElevationToUse(const Dravik_Chunk &chunk, int32_t method, double manualElevation) {
    if (method != 0)
        return manualElevation;
    // A chunk outside a case has no reference point to follow, so the manual elevation stands in.
    Dravik_Case *aCase = chunk.GetContainingCase();
    return aCase ? Dravik_GetReferencePointElevation(*aCase) : manualElevation;
}

// The storage system is passed along with the location to tell the formatter which system the
// coordinates are in; the case's current system decides how they are shown.
KV_String Dravik_FormatStoredLocation(Dravik_Case &aCase, const KV_Point<double> &location) {
    return Dravik_GetMetrics(aCase)->GetCurrentCoordinateSystem().Format(
        location, Dravik_GetStoreageCoordinateSystem());
}

KV_String Dravik_FormatShortDistance(Dravik_Case &aCase, double metres, bool withUnits) {
    return Dravik_GetMetrics(aCase)->GetUnits_ShortDistance().Format(metres, withUnits);
}

KV_String Dravik_FormatLongDistance(Dravik_Case &aCase, double metres, bool withUnits) {
    return Dravik_GetMetrics(aCase)->GetUnits_LongDistance().Format(metres, withUnits);
}

bool Dravik_ProcessNotesFlowSymbol(const Dravik_Chunk &chunk, const KV_String &symbolText,
                                   KVFO_DocumentStream &stream) {
    if (!(symbolText == "NOTES"))
        return false;
    Dravik_Chunk::ProcessMultipleLineFlowObjectSymbol(chunk.GetNotes(), stream);
    return true;
}

// A current case must exist before a pad place is made, because its default location is read here.
Dravik_PadPlace::Dravik_PadPlace() : Location(Dravik_GetDefaultLocation(*Dravik_GetCurrentCase())) {}

bool Dravik_ProcessPadPlainTextSymbol(const Dravik_Chunk &chunk, const Dravik_PadPlace &place,
                                      const Dravik_PadSymbols &pad, KV_String &symbolText, bool units) {
    // The chunk must belong to a case, whose metrics the location and elevation texts need. Each
    // branch overwrites the symbol with its value, and the else chain keeps that value from being
    // compared as a symbol again: a pad whose name equals another symbol's key still shows its
    // name.
    Dravik_Case &aCase = *chunk.GetContainingCase();
    if (Dravik_IsSymbol(symbolText, pad.Name))
        symbolText = chunk.GetInstanceName();
    else if (Dravik_IsSymbol(symbolText, pad.LongName))
        symbolText = chunk.GetLongName();
    else if (Dravik_IsSymbol(symbolText, pad.Names))
        symbolText = Dravik_CreateCompositeObjectName(chunk.GetInstanceName(), chunk.GetLongName());
    else if (Dravik_IsSymbol(symbolText, pad.Location))
        symbolText = Dravik_FormatStoredLocation(aCase, place.Location);
    else if (Dravik_IsSymbol(symbolText, pad.Elevation))
        symbolText = Dravik_FormatShortDistance(
            aCase, Dravik_GetElevationToUse(chunk, place.ElevationMethod, place.Elevation_Manual), units);
    else
        return false;
    return true;
}

const KV_FieldList<Dravik_PadChunk> &Dravik_PadChunk::GetFieldList() {
    using Pad = Dravik_PadChunk;
    // The list is built on the first call and then shared by all pads, so the location default is
    // a function that looks up the case of the pad at hand instead of a fixed point.
    static const Dravik_ChunkFieldList<Pad> list([](KV_FieldList<Pad> &l) {
        // The default is near the site of the pad's own case.
        l.AddNested(
             "Location", &Pad::Place, &Dravik_PadPlace::Location, Dravik_FieldKind_Location,
             [](const Pad &p) { return Dravik_GetDefaultLocation(Dravik_GetCaseForDefaults(p)); },
             KV_FieldChecksum_UndoAndFull)
            .Label("Location");
        // A method beyond its choices is a damaged field.
        Dravik_HoldToChoices(l.AddNested("ElevationMethod", &Pad::Place, &Dravik_PadPlace::ElevationMethod,
                                         KV_FieldKind_Int32, 0, KV_FieldChecksum_UndoAndFull)
                                 .Label("Elevation"),
                             Pad::ElevationMethod_ReferencePoint, Pad::ElevationMethod_Manual);
        // An elevation the page would refuse is read as stored and named by the case check, whichever method
        // is chosen.
        Dravik_HoldToPageLimits(l.AddNested("Elevation_Manual", &Pad::Place,
                                            &Dravik_PadPlace::Elevation_Manual, KV_FieldKind_Double, 0.0,
                                            KV_FieldChecksum_UndoAndFull)
                                    .Label("Ele&vation")
                                    .Units("m")
                                    .Quantity("ShortDistance"),
                                Dravik_GetMinHeightOrAltitude(), Dravik_GetMaxHeightOrAltitude());
    });
    return list;
}

void Dravik_PadChunk::Hash(KV_Hasher &undo, KV_Hasher &list, KV_Hasher &full) const {
    GetFieldList().Hash(*this, {&undo, &list, &full});
}

void Dravik_PadChunk::SaveToFolder(KV_RegistryFolder *folder) const {
    // The base chunk and the pad write into the same folder, so a key in the pad's field list must
    // not be one the base uses.
    Dravik_Chunk::SaveToFolder(folder);
    GetFieldList().Save(*this, folder);
}

void Dravik_PadChunk::LoadFromFolder(const KV_RegistryFolder *folder) {
    Dravik_Chunk::LoadFromFolder(folder);
    // The update is noted before the pad's fields change, in the same order as in the setters.
    NoteUpdate();
    GetFieldList().Load(*this, folder);
}

double Dravik_PadChunk::GetElevationToUse() const {
    return Dravik_GetElevationToUse(*this, Place.ElevationMethod, Place.Elevation_Manual);
}
