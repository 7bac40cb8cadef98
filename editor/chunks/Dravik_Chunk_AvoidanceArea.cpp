/*
 * Keeps one circular area of a case as a centre, a radius and a ceiling. One static field list
 * describes these values, and the constructor, hashing, saving and loading all go through it, so a
 * field added there reaches all four. The symbol methods turn the values into text for documents,
 * and the polygon method turns centre and radius into an outline in plane coordinates. The free
 * functions at the end reach the areas of a case through the type object's id or an instance id.
 */
#include "Dravik_Chunk_AvoidanceArea.h"

#include "Dravik_CaseCoordinates.h"
#include "Dravik_ChunkFieldKinds.h"
#include "Dravik_LocatedChunkSupport.h"
#include "Dravik_Model.h"

#include "KVCG_TurtleCursor.h"
#include "KV_Registry.h"

namespace {
// A new area: 10,000 ft across the ground, avoided up to 1,000 ft above it.
constexpr double DefaultRadius = 3048.0;
// Both defaults are in metres: 10,000 x 0.3048 = 3048.0 and 1,000 x 0.3048 = 304.8. This object
// has to be constructed before the field list is first built, because the list takes it as a
// default.
const Dravik_Altitude DefaultCeiling(304.8, Dravik_AltitudeReference_AGL);

// The reference's name, and none (without the failed assertion) for a reference that is neither.
KV_String ReferenceName(Dravik_AltitudeReferenceType reference) {
    if (reference != Dravik_AltitudeReference_AGL && reference != Dravik_AltitudeReference_MSL)
        return KV_String();
    return Dravik_AltitudeReferenceToName(reference);
}

// Describes the type to the base class and makes its instances. CreateNewInstance returns a plain
// pointer from new and keeps no copy of it, so the receiver has to take ownership.
class Dravik_ChunkType_AvoidanceArea : public Dravik_OperationChunkType {
public:
    Dravik_ChunkType_AvoidanceArea()
        : Dravik_OperationChunkType("0012-9054-0000-d334-033c-1bba-8c83-89b9", "Avoidance Area",
                                    "Avoidance Areas", ~0u, 48,
                                    "Dravik_PrintingSelectedObject_id;Dravik_AvoidanceAreaChunk_id", 40) {}
    KV_ReadOnlyIterator<Dravik_ChunkType_ChunkLinkFieldInfoType> GetChunkLinkFields() const override;
    Dravik_Chunk *CreateNewInstance() const override { return new Dravik_Chunk_AvoidanceArea; }
    void AddTypeSpecificSymbols(KV_ReadOnlyValueIteratorFactory<Dravik_SymbolInfo> &symbols) const override {
        Dravik_AddTypeSymbols(Dravik_SymbolListId::AvoidanceArea, *this, symbols);
    }
};

// The one type object. The accessors at the end hand out its id and its address, so it has to live
// as long as the program does.
const Dravik_ChunkType_AvoidanceArea ChunkType_AvoidanceArea;
} // namespace

KV_ReadOnlyIterator<Dravik_ChunkType_ChunkLinkFieldInfoType>
Dravik_ChunkType_AvoidanceArea::GetChunkLinkFields() const {
    // An area refers to no other chunk, so there is no link to list.
    return Dravik_NoChunkLinkFields();
}

const KV_FieldList<Dravik_Chunk_AvoidanceArea> &Dravik_Chunk_AvoidanceArea::GetFieldList() {
    using Area = Dravik_Chunk_AvoidanceArea;
    // Built on the first call and shared by all areas afterwards. The location's default is a
    // function because it depends on the case; the other two defaults are constants.
    static const Dravik_ChunkFieldList<Area> list([](KV_FieldList<Area> &l) {
        // The default is near the site of the area's own case. A centre that is no place on the globe
        // is a damaged field, as every stored location is.
        l.Add(
             "Location", &Area::Location, Dravik_FieldKind_Location,
             [](const Area &a) { return Dravik_GetDefaultLocation(Dravik_GetCaseForDefaults(a)); },
             KV_FieldChecksum_UndoAndFull)
            .Label("Location");
        // A radius the page would refuse is read as stored and named by the case check.
        Dravik_HoldToPageLimits(
            l.Add("Radius", &Area::Radius, KV_FieldKind_Double, DefaultRadius, KV_FieldChecksum_UndoAndFull)
                .Label("Radius")
                .Units("m")
                .Quantity("LongDistance"),
            Dravik_GetMinAvoidanceAreaRadius(), Dravik_GetMaxAvoidanceAreaRadius());
        // Unlike the radius, the ceiling is given no page limits here.
        l.Add("Ceiling", &Area::Ceiling, Dravik_FieldKind_Altitude, DefaultCeiling,
              KV_FieldChecksum_UndoAndFull)
            .Label("Ceiling");
    });
    return list;
}

Dravik_Chunk_AvoidanceArea::Dravik_Chunk_AvoidanceArea() {
    // Replaces the header's initial values, so the radius goes from 0.0 to 3048.0. Clone uses the
    // copy constructor and does not pass through here.
    GetFieldList().SetToDefaults(*this);
}

void Dravik_Chunk_AvoidanceArea::Hash(KV_Hasher &undo, KV_Hasher &list, KV_Hasher &full) const {
    // The hashers go in the order undo, list, full. All three fields are added for the undo and
    // full checksums.
    GetFieldList().Hash(*this, {&undo, &list, &full});
}

void Dravik_Chunk_AvoidanceArea::SaveToFolder(KV_RegistryFolder *folder) const {
    // The base class and the field list write to the same folder, so a field key must not clash
    // with one of the base class. Loading reads in the same order.
    Dravik_Chunk::SaveToFolder(folder);
    GetFieldList().Save(*this, folder);
}

void Dravik_Chunk_AvoidanceArea::LoadFromFolder(const KV_RegistryFolder *folder) {
    Dravik_Chunk::LoadFromFolder(folder);
    GetFieldList().Load(*this, folder);
}

void Dravik_Chunk_AvoidanceArea::CheckCase(Dravik_MessageSetGenerator &generator) const {
    Dravik_Chunk::CheckCase(generator);
    // Only the centre is tested here; the radius limits come from the field list.
    Util_CheckCase_CheckDistanceFromReferencePoint(generator, Location);
}

// On entry symbolText holds the symbol; when the result is true it holds the replacement. The
// units flag affects only the radius and the ceiling, and the argument is used only by the base
// class.
bool Dravik_Chunk_AvoidanceArea::ProcessPlainTextSymbol(KV_String &symbolText, const KV_String &argument,
                                                        bool units) const {
    // The area must already belong to a case, as the pointer is dereferenced at once.
    Dravik_Case &aCase = *GetContainingCase();
    if (Dravik_IsSymbol(symbolText, Dravik_Symbol_AvoidanceArea_Name))
        symbolText = GetInstanceName();
    else if (Dravik_IsSymbol(symbolText, Dravik_Symbol_AvoidanceArea_LongName))
        symbolText = GetLongName();
    else if (Dravik_IsSymbol(symbolText, Dravik_Symbol_AvoidanceArea_Names))
        symbolText = Dravik_CreateCompositeObjectName(GetInstanceName(), GetLongName());
    else if (Dravik_IsSymbol(symbolText, Dravik_Symbol_AvoidanceArea_Location))
        symbolText = Dravik_FormatStoredLocation(aCase, Location);
    else if (Dravik_IsSymbol(symbolText, Dravik_Symbol_AvoidanceArea_Radius))
        symbolText = Dravik_FormatLongDistance(aCase, Radius, units);
    else if (Dravik_IsSymbol(symbolText, Dravik_Symbol_AvoidanceArea_Ceiling))
        // The reference follows with or without the units.
        symbolText = Dravik_FormatShortDistance(aCase, Ceiling.GetMagnitude(), units) + " " +
                     ReferenceName(Ceiling.GetReference());
    else
        return Dravik_Chunk::ProcessPlainTextSymbol(symbolText, argument, units);
    return true;
}

bool Dravik_Chunk_AvoidanceArea::ProcessFlowObjectSymbol(const KV_String &symbolText,
                                                         const KV_String &argument,
                                                         KVFO_DocumentStream &stream) const {
    // The base class is asked only when the notes helper did not handle the symbol.
    return Dravik_ProcessNotesFlowSymbol(*this, symbolText, stream) ||
           Dravik_Chunk::ProcessFlowObjectSymbol(symbolText, argument, stream);
}

KVCG_Polygon Dravik_Chunk_AvoidanceArea::ComputeBoundaryPolygonInPlaneCoords() const {
    Dravik_Case *aCase = GetContainingCase();
    // Without a case there is no transformation, so the circle keeps its size but is centred on
    // the origin.
    const KVCG_Point centre =
        aCase ? Dravik_GetStoreageToPlaneTransformation(*aCase).Transform(Location) : KVCG_Point(0.0, 0.0);
    // The pen is still up for the move out from the centre, so that spoke is not drawn. For a
    // radius of 3048 the outline starts about 2155 m east and 2155 m north of the centre. The turn
    // on the spot changes the heading from 45 to 135 degrees, which puts the centre on the
    // right-hand side; without it the arc would curve round another point.
    KVCG_PolygonTurtleCursor turtle(centre, 45.0);
    turtle.GoForward(Radius);
    turtle.TurnRight(90.0, 0.0);
    turtle.TogglePenDown();
    turtle.TurnRight(360.0, Radius);
    return turtle.GetPolygon();
}

KV_UID Dravik_GetAvoidanceAreaChunkTypeId() {
    return ChunkType_AvoidanceArea.GetId();
}
const Dravik_ChunkType *Dravik_GetAvoidanceAreaChunkType() {
    return &ChunkType_AvoidanceArea;
}

Dravik_Chunk_AvoidanceArea *Dravik_AddAvoidanceArea(Dravik_Case &aCase) {
    return Dravik_AddAvoidanceArea(KV_UID(), aCase);
}

Dravik_Chunk_AvoidanceArea *Dravik_AddAvoidanceArea(const KV_UID &instanceId, Dravik_Case &aCase) {
    // Both adders end here, so an area is set up in the same way with or without a given id.
    return Dravik_AddOperationChunk<Dravik_Chunk_AvoidanceArea>(ChunkType_AvoidanceArea.GetId(), instanceId,
                                                                aCase, "NewAvoidanceArea");
}

Dravik_Chunk_AvoidanceArea *Dravik_GetAvoidanceArea(const KV_UID &instanceId, Dravik_Case &aCase) {
    return Dravik_FindOperationChunk<Dravik_Chunk_AvoidanceArea>(instanceId, aCase);
}

Dravik_Chunk_AvoidanceArea *Dravik_GetAvoidanceArea(const KV_String &name, Dravik_Case &aCase) {
    return Dravik_FindOperationChunk<Dravik_Chunk_AvoidanceArea>(ChunkType_AvoidanceArea.GetId(), name,
                                                                 aCase);
}

KV_ReadOnlyIterator<Dravik_Chunk_AvoidanceArea *> Dravik_GetAvoidanceAreas(Dravik_Case &aCase) {
    // The cast relies on the type object creating nothing but this class under its id.
    return Dravik_ChunkIteratorUpcast<Dravik_Chunk_AvoidanceArea>(
        aCase.GetChunksByTypeId(ChunkType_AvoidanceArea.GetId()));
}
