/*
 * Gives chunks placed at a single point their stored location and the behaviour that rests on it.
 * One field list drives defaults, hashing, saving and loading, so a field added there takes part
 * in all four. Saving, loading and checking run the base chunk's part first, while report symbols
 * are tried here first and passed to the base chunk when unmatched.
 */
#include "Dravik_PointChunk.h"

#include "Dravik_ChunkFieldKinds.h"

#include "Dravik_Case.h"
#include "Dravik_CaseCoordinates.h"
#include "Dravik_ChunkType.h"
#include "Dravik_LocatedChunkSupport.h"
#include "Dravik_Model.h"

const KV_FieldList<Dravik_PointChunk> &Dravik_PointChunk::GetFieldList() {
    // Built once, on the first call, and shared by all points; the default location is still
    // worked out per point, from the chunk handed in.
    static const Dravik_ChunkFieldList<Dravik_PointChunk> list([](KV_FieldList<Dravik_PointChunk> &l) {
        // The default is near the site of the point's own case.
        l.Add(
             "Location", &Dravik_PointChunk::Location, Dravik_FieldKind_Location,
             [](const Dravik_PointChunk &p) {
                 return Dravik_GetDefaultLocation(Dravik_GetCaseForDefaults(p));
             },
             KV_FieldChecksum_UndoAndFull)
            .Label("Location");
    });
    return list;
}

Dravik_PointChunk::Dravik_PointChunk() {
    GetFieldList().SetToDefaults(*this);
}

void Dravik_PointChunk::Hash(KV_Hasher &undo, KV_Hasher &list, KV_Hasher &full) const {
    // The hashers are matched by position, so their order here must stay undo, list, full.
    GetFieldList().Hash(*this, {&undo, &list, &full});
}

void Dravik_PointChunk::SaveToFolder(KV_RegistryFolder *folder) const {
    Dravik_Chunk::SaveToFolder(folder);
    GetFieldList().Save(*this, folder);
}

void Dravik_PointChunk::LoadFromFolder(const KV_RegistryFolder *folder) {
    Dravik_Chunk::LoadFromFolder(folder);
    NoteUpdate();
    GetFieldList().Load(*this, folder);
}

void Dravik_PointChunk::CheckCase(Dravik_MessageSetGenerator &generator) const {
    Dravik_Chunk::CheckCase(generator);
    Util_CheckCase_CheckDistanceFromReferencePoint(generator, Location);
}

bool Dravik_PointChunk::ProcessPlainTextSymbol(KV_String &symbolText, const KV_String &argument,
                                               bool units) const {
    // The symbol text is both question and answer: the first match overwrites it and ends the
    // chain. The location branch dereferences the containing case, so the point must belong to one
    // by then.
    const Dravik_PointSymbols &point = GetPointSymbols();
    if (Dravik_IsSymbol(symbolText, point.Name))
        symbolText = GetInstanceName();
    else if (Dravik_IsSymbol(symbolText, point.LongName))
        symbolText = GetLongName();
    else if (Dravik_IsSymbol(symbolText, point.Names))
        symbolText = Dravik_CreateCompositeObjectName(GetInstanceName(), GetLongName());
    else if (Dravik_IsSymbol(symbolText, point.Location))
        symbolText = Dravik_FormatStoredLocation(*GetContainingCase(), Location);
    else if (!ProcessOwnSymbol(symbolText, units))
        return Dravik_Chunk::ProcessPlainTextSymbol(symbolText, argument, units);
    return true;
}

// Returning false sends the symbol on to the base chunk, so a version that declines must leave the
// text unchanged.
bool Dravik_PointChunk::ProcessOwnSymbol(KV_String &, bool) const {
    return false;
}

bool Dravik_PointChunk::ProcessFlowObjectSymbol(const KV_String &symbolText, const KV_String &argument,
                                                KVFO_DocumentStream &stream) const {
    // The base chunk is asked only if the notes symbol was not handled, so a handled one is not
    // processed twice.
    return Dravik_ProcessNotesFlowSymbol(*this, symbolText, stream) ||
           Dravik_Chunk::ProcessFlowObjectSymbol(symbolText, argument, stream);
}
