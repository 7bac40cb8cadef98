/*
 * Ties the arc's angle and radius into the editor's shared chunk machinery. One constant type
 * object supplies the type id used for adding an arc, finding it by name and listing a case's
 * arcs. The field list is the single description of what an arc stores: hashing, saving and
 * loading all walk it, so a field added there reaches all three. Text symbols for the aid,
 * heading, name and notes go through the symbol table handed to the base class, while the angle
 * and radius are answered here.
 */
#include "Dravik_Chunk_Arc.h"

#include "Dravik_ChunkFieldKinds.h"

#include "Dravik_CaseCoordinates.h"
#include "Dravik_LocatedChunkSupport.h"
#include "Dravik_Model.h"

#include "KV_Registry.h"

#include "Dravik_Chunk_NavAid.h"
#include "Dravik_SortingAndFilteringKeys.h"

namespace {
const Dravik_NavAidFigureSymbols Symbols{Dravik_Symbol_Arc_Name, Dravik_Symbol_Arc_Notes,
                                         Dravik_Symbol_Arc_NavAidName, Dravik_Symbol_Arc_NavAidNames,
                                         Dravik_Symbol_Arc_Heading};

class Dravik_ChunkType_Arc : public Dravik_OperationChunkType {
public:
    // The sorting key is passed as a function, not as the result of a call, so this constructor,
    // which runs during static initialization, needs no key value from another source file.
    Dravik_ChunkType_Arc()
        : Dravik_OperationChunkType("0012-d844-0000-ce57-0096-e1bb-8129-c2d3", "Arc", "Arcs", ~0u, 46,
                                    "Dravik_PrintingSelectedObject_id;Dravik_RadialAndArcChunks_id", 40,
                                    {Dravik_GetSortingAndFilteringKey_NavAidName}) {}
    KV_ReadOnlyIterator<Dravik_ChunkType_ChunkLinkFieldInfoType> GetChunkLinkFields() const override;
    Dravik_Chunk *CreateNewInstance() const override { return new Dravik_Chunk_Arc; }
    void AddTypeSpecificSymbols(KV_ReadOnlyValueIteratorFactory<Dravik_SymbolInfo> &symbols) const override {
        Dravik_AddTypeSymbols(Dravik_SymbolListId::Arc, *this, symbols);
    }
};

const Dravik_ChunkType_Arc ChunkType_Arc;
} // namespace

KV_ReadOnlyIterator<Dravik_ChunkType_ChunkLinkFieldInfoType>
Dravik_ChunkType_Arc::GetChunkLinkFields() const {
    // Built on the first call and then kept. By then the navigational aid's type id is asked for
    // at run time, not while static objects of different source files are still being constructed
    // in no fixed order.
    static const Dravik_ChunkType_ChunkLinkFieldInfoType field{0,
                                                               "NavAid",
                                                               "NavAids",
                                                               Dravik_GetSortingAndFilteringKey_NavAidName(),
                                                               Dravik_GetNavAidChunkTypeId(),
                                                               KV_UID()};
    return Dravik_OneChunkLinkField(field);
}

// The reference stays valid for the whole run of the program because the table is a
// namespace-scope constant.
const Dravik_NavAidFigureSymbols &Dravik_Chunk_Arc::GetFigureSymbols() const {
    return Symbols;
}

const char *Dravik_Chunk_Arc::GetMissingNavAidText() const {
    return "The navigational aid hasn't been set for the following arcs.";
}

const KV_FieldList<Dravik_Chunk_Arc> &Dravik_Chunk_Arc::GetFieldList() {
    static const Dravik_ChunkFieldList<Dravik_Chunk_Arc> list([](KV_FieldList<Dravik_Chunk_Arc> &l) {
        // The inherited fields come first, so the list covers the whole figure and the functions
        // below need no separate pass for the aid and heading.
        l.Inherit(Dravik_NavAidFigureChunk::GetFieldList());
        // A span or radius the page would refuse is read as stored and named by the case check.
        Dravik_HoldToPageLimits(l.Add("Angle", &Dravik_Chunk_Arc::Angle, KV_FieldKind_Double,
                                      Dravik_DefaultArcAngle, KV_FieldChecksum_UndoAndFull)
                                    .Label("Arc Span &Angle")
                                    .Units("deg")
                                    .Quantity("Angle"),
                                Dravik_GetMinArcAngle(), Dravik_GetMaxArcAngle());
        Dravik_HoldToPageLimits(l.Add("Radius", &Dravik_Chunk_Arc::Radius, KV_FieldKind_Double,
                                      Dravik_DefaultArcRadius, KV_FieldChecksum_UndoAndFull)
                                    .Label("Radius")
                                    .Units("m")
                                    .Quantity("LongDistance"),
                                Dravik_GetMinArcRadius(), Dravik_GetMaxArcRadius());
    });
    return list;
}

void Dravik_Chunk_Arc::Hash(KV_Hasher &undo, KV_Hasher &list, KV_Hasher &full) const {
    GetFieldList().Hash(*this, {&undo, &list, &full});
}

void Dravik_Chunk_Arc::SaveToFolder(KV_RegistryFolder *folder) const {
    // The base call goes directly to Dravik_Chunk. The fields taken over by Inherit are written by
    // the list's own Save on the next line.
    Dravik_Chunk::SaveToFolder(folder);
    GetFieldList().Save(*this, folder);
}

void Dravik_Chunk_Arc::LoadFromFolder(const KV_RegistryFolder *folder) {
    Dravik_LinkingOperationChunk::LoadFromFolder(folder);
    GetFieldList().Load(*this, folder);
}

// Returns false with the text untouched when the symbol is neither of the two. The degree sign is
// added only when units are wanted. The radius is stored in metres and formatted for the
// containing case, so the arc must belong to a case when that symbol is processed; the angle needs
// none.
bool Dravik_Chunk_Arc::ProcessOwnSymbol(KV_String &symbolText, bool units) const {
    if (Dravik_IsSymbol(symbolText, Dravik_Symbol_Arc_Angle)) {
        const KV_String text = Dravik_FormatAngle(Angle);
        symbolText = units ? text + "\xB0" : text;
    } else if (Dravik_IsSymbol(symbolText, Dravik_Symbol_Arc_Radius))
        symbolText = Dravik_FormatLongDistance(*GetContainingCase(), Radius, units);
    else
        return false;
    return true;
}

KV_UID Dravik_GetArcChunkTypeId() {
    return ChunkType_Arc.GetId();
}
const Dravik_ChunkType *Dravik_GetArcChunkType() {
    return &ChunkType_Arc;
}

Dravik_Chunk_Arc *Dravik_AddArc(Dravik_Case &aCase) {
    return Dravik_AddArc(KV_UID(), aCase);
}

Dravik_Chunk_Arc *Dravik_AddArc(const KV_UID &instanceId, Dravik_Case &aCase) {
    return Dravik_AddOperationChunk<Dravik_Chunk_Arc>(ChunkType_Arc.GetId(), instanceId, aCase, "NewArc");
}

Dravik_Chunk_Arc *Dravik_GetArc(const KV_UID &instanceId, Dravik_Case &aCase) {
    return Dravik_FindOperationChunk<Dravik_Chunk_Arc>(instanceId, aCase);
}

// Passes the arc type's id along with the name, which the lookup by instance id does not do.
Dravik_Chunk_Arc *Dravik_GetArc(const KV_String &name, Dravik_Case &aCase) {
    return Dravik_FindOperationChunk<Dravik_Chunk_Arc>(ChunkType_Arc.GetId(), name, aCase);
}

// Handing the chunks out as Dravik_Chunk_Arc relies on this type id being used only for objects of
// that class, as CreateNewInstance and the adders do.
KV_ReadOnlyIterator<Dravik_Chunk_Arc *> Dravik_GetArcs(Dravik_Case &aCase) {
    return Dravik_ChunkIteratorUpcast<Dravik_Chunk_Arc>(aCase.GetChunksByTypeId(ChunkType_Arc.GetId()));
}
