/*
 * Stores a block of airspace as boundary points and two altitudes, measures it, checks it and
 * supplies its values as text for documents. One static field list declares the three members and
 * drives defaults, hashing, saving and loading. The boundary stays in storage coordinates and
 * becomes a closed plane polygon only when its area is needed, which both the case check and the
 * area symbol ask for. Those paths dereference the containing case, so the chunk has to belong to
 * a case before they are called. The free functions at the end add and find areas by handing the
 * type's id to helpers shared with other operation chunks.
 */
#include "Dravik_Chunk_MilitaryOperatingArea.h"

#include "Dravik_Symbols.h"

#include "Dravik_AirspaceSupport.h"
#include "Dravik_CaseCoordinates.h"
#include "Dravik_ChunkFieldKinds.h"
#include "Dravik_Chunk_Metrics.h"
#include "Dravik_LocatedChunkSupport.h"
#include "Dravik_Message.h"
#include "Dravik_Model.h"

#include "KVGIS_GeodesicSupport.h"
#include "KV_Registry.h"
#include "KV_ToString.h"

namespace {
class Dravik_ChunkType_MilitaryOperatingArea : public Dravik_OperationChunkType {
public:
    Dravik_ChunkType_MilitaryOperatingArea()
        : Dravik_OperationChunkType("034b-1bd4-0000-d339-0489-9338-f3af-5c3f", "Military Operations Area",
                                    "Military Operations Areas", 2, 90,
                                    "Dravik_PrintingSelectedObject_id;Dravik_MilitaryOperatingAreaChunk_id",
                                    40) {}
    KV_ReadOnlyIterator<Dravik_ChunkType_ChunkLinkFieldInfoType> GetChunkLinkFields() const override;
    Dravik_Chunk *CreateNewInstance() const override { return new Dravik_Chunk_MilitaryOperatingArea; }
    void AddTypeSpecificSymbols(KV_ReadOnlyValueIteratorFactory<Dravik_SymbolInfo> &symbols) const override {
        Dravik_AddTypeSymbols(Dravik_SymbolListId::MilitaryOperatingArea, *this, symbols);
    }
};

const Dravik_ChunkType_MilitaryOperatingArea ChunkType_MilitaryOperatingArea;
} // namespace

KV_ReadOnlyIterator<Dravik_ChunkType_ChunkLinkFieldInfoType>
Dravik_ChunkType_MilitaryOperatingArea::GetChunkLinkFields() const {
    return Dravik_NoChunkLinkFields();
}

// One thousand and five thousand feet above ground.
Dravik_Altitude Dravik_Chunk_MilitaryOperatingArea::GetDefaultValue_Floor() {
    // Altitudes are held in metres: 1000 ft x 0.3048 = 304.8 m.
    return Dravik_Altitude(304.8, Dravik_AltitudeReference_AGL);
}
Dravik_Altitude Dravik_Chunk_MilitaryOperatingArea::GetDefaultValue_Ceiling() {
    // 5000 ft x 0.3048 = 1524 m, above ground like the floor, so the default floor lies below the
    // default ceiling over any terrain.
    return Dravik_Altitude(1524.0, Dravik_AltitudeReference_AGL);
}

// The boundary is hashed first and stored last.
const KV_FieldList<Dravik_Chunk_MilitaryOperatingArea> &Dravik_Chunk_MilitaryOperatingArea::GetFieldList() {
    using Area = Dravik_Chunk_MilitaryOperatingArea;
    // The list is built once, on first use, and shared by all areas. It refers to members by
    // pointer, so it holds no values of a particular area.
    static const Dravik_ChunkFieldList<Area> list([](KV_FieldList<Area> &l) {
        // The order of the Add calls is the order of hashing, so moving one changes the checksums
        // of unchanged areas. SavedInStage affects only the order of saving.
        l.Add("Points", &Area::Points,
              Dravik_FieldKind_Array<KV_Point<double>, Dravik_SetPoint, Dravik_GetStoredLocation>(),
              KV_Array<KV_Point<double>>(), KV_FieldChecksum_UndoAndFull)
            .Label("Boundary")
            .SavedInStage(1);
        l.Add(
             "Floor", &Area::Floor, Dravik_FieldKind_Altitude,
             [](const Area &) { return GetDefaultValue_Floor(); }, KV_FieldChecksum_UndoAndFull)
            .Label("Floor")
            .Limits(Dravik_LowestHeightAboveGround, Dravik_GetMaxHeightOrAltitude());
        l.Add(
             "Ceiling", &Area::Ceiling, Dravik_FieldKind_Altitude,
             [](const Area &) { return GetDefaultValue_Ceiling(); }, KV_FieldChecksum_UndoAndFull)
            .Label("Ceiling");
    });
    return list;
}

// An altitude has no value of its own to start from.
Dravik_Chunk_MilitaryOperatingArea::Dravik_Chunk_MilitaryOperatingArea()
    : Floor(GetDefaultValue_Floor()), Ceiling(GetDefaultValue_Ceiling()) {
    // This sets the two altitudes again to the same values and also covers Points, as well as any
    // field later added to the list.
    GetFieldList().SetToDefaults(*this);
}

void Dravik_Chunk_MilitaryOperatingArea::Hash(KV_Hasher &undo, KV_Hasher &list, KV_Hasher &full) const {
    GetFieldList().Hash(*this, {&undo, &list, &full});
}

void Dravik_Chunk_MilitaryOperatingArea::SaveToFolder(KV_RegistryFolder *folder) const {
    Dravik_Chunk::SaveToFolder(folder);
    GetFieldList().Save(*this, folder);
}

void Dravik_Chunk_MilitaryOperatingArea::LoadFromFolder(const KV_RegistryFolder *folder) {
    Dravik_Chunk::LoadFromFolder(folder);
    // The update is noted before the stored values overwrite the members, the same order as in the
    // setters.
    NoteUpdate();
    GetFieldList().Load(*this, folder);
}

int32_t Dravik_Chunk_MilitaryOperatingArea::GetNumOpenBoundaryPoints() const {
    const int32_t n = Points.GetLength();
    // The closing point is compared exactly, because it is a copy of the first and not a computed
    // value. A, B, C, A gives 3 and so does A, B, C. The test for two points keeps a single point
    // from being matched with itself and an empty boundary from being indexed. Just one closing
    // copy is dropped.
    return n >= 2 && Points[n - 1].x == Points[0].x && Points[n - 1].y == Points[0].y ? n - 1 : n;
}

KVCG_Polygon Dravik_Chunk_MilitaryOperatingArea::GetBoundaryPolygonInPlaneCoords() const {
    KVCG_Polygon polygon;
    polygon.BeginSegment();
    for (int32_t i = 0; i < Points.GetLength(); ++i)
        polygon.AddPoint(Points[i]);
    // Stored boundaries may be open or already closed, and this makes both into a ring. Closing
    // before the transformation means that the first and last points are converted from identical
    // coordinates.
    polygon.InsureLastPointEqualsFirst();
    polygon.EndSegment();
    return Dravik_GetStoreageToPlaneTransformation(*GetContainingCase()).Transform(polygon);
}

double Dravik_Chunk_MilitaryOperatingArea::CalculateArea() const {
    // An empty boundary is answered here, before a polygon is built or the containing case is
    // touched.
    if (Points.GetLength() == 0)
        return 0.0;
    return KVGIS_ComputeAreaInSquareMeters(GetBoundaryPolygonInPlaneCoords(),
                                           Dravik_GetPlaneCoordinateSystem(*GetContainingCase()));
}

std::vector<KV_Point<double>> Dravik_Chunk_MilitaryOperatingArea::GetStoredLocations() const {
    std::vector<KV_Point<double>> points;
    for (int32_t i = 0; i < Points.GetLength(); ++i)
        points.push_back(Points[i]);
    return points;
}

void Dravik_Chunk_MilitaryOperatingArea::CheckCase(Dravik_MessageSetGenerator &generator) const {
    Dravik_Chunk::CheckCase(generator);
    // Counted by the same rule as GetNumOpenBoundaryPoints: A, B, A has two vertices and is
    // reported, while A, B, C, A has three and goes on to the area test.
    int32_t count = Points.GetLength();
    if (count > 1 && Points[count - 1].x == Points[0].x && Points[count - 1].y == Points[0].y)
        --count;
    if (count > 2) {
        // The limit is one square metre. It catches boundaries with enough vertices that still
        // enclose nothing, such as points on one line or A, A, B, where the repeated vertex is
        // counted.
        if (CalculateArea() < 1.0)
            generator.AddError("The area of military operations area " + GetInstanceName() +
                                   " is essentially zero.  MOAs must have a non-zero area.",
                               GetInstanceId());
    } else {
        generator.AddError("The boundary of military operations area " + GetInstanceName() + " has only " +
                               KV_ToString(count) +
                               " vertices.  The boundary must be comprised of at least 3 distinct points.",
                           GetInstanceId());
    }
    Dravik_Case &aCase = *GetContainingCase();
    // This test is independent of the boundary, so one area can get both a boundary error and an
    // altitude error. The text names no area; the instance id passed with it tells which one is
    // meant.
    if (Dravik_FloorLiesAboveCeiling(Floor, Ceiling, aCase))
        generator.AddError(
            "Each of the following military operations areas has a floor that is higher than its ceiling.",
            GetInstanceId());
}

// symbolText is both input and output: the symbol is overwritten by its text. The branches are
// therefore one else-if chain, so that replaced text is not matched against a later symbol. An
// unmatched symbol is passed on to the base class, whose answer is returned.
bool Dravik_Chunk_MilitaryOperatingArea::ProcessPlainTextSymbol(KV_String &symbolText,
                                                                const KV_String &argument, bool units) const {
    Dravik_Case &aCase = *GetContainingCase();
    // Gives the magnitude in the case's short distance format followed by the name of its
    // reference, so heights above ground and above sea level can be told apart.
    auto altitude = [&](const Dravik_Altitude &a) {
        return Dravik_FormatShortDistance(aCase, a.GetMagnitude(), units) + " " +
               Dravik_AltitudeReferenceToName(a.GetReference());
    };
    if (Dravik_IsSymbol(symbolText, Dravik_Symbol_MilitaryOperatingArea_Name))
        symbolText = GetInstanceName();
    else if (Dravik_IsSymbol(symbolText, Dravik_Symbol_MilitaryOperatingArea_LongName))
        symbolText = GetLongName();
    else if (Dravik_IsSymbol(symbolText, Dravik_Symbol_MilitaryOperatingArea_Names))
        symbolText = Dravik_CreateCompositeObjectName(GetInstanceName(), GetLongName());
    else if (Dravik_IsSymbol(symbolText, Dravik_Symbol_MilitaryOperatingArea_Floor))
        symbolText = altitude(Floor);
    else if (Dravik_IsSymbol(symbolText, Dravik_Symbol_MilitaryOperatingArea_Ceiling))
        symbolText = altitude(Ceiling);
    else if (Dravik_IsSymbol(symbolText, Dravik_Symbol_MilitaryOperatingArea_Area))
        symbolText = Dravik_GetMetrics(aCase)->GetUnits_Area().Format(CalculateArea(), units);
    else
        return Dravik_Chunk::ProcessPlainTextSymbol(symbolText, argument, units);
    return true;
}

bool Dravik_Chunk_MilitaryOperatingArea::ProcessFlowObjectSymbol(const KV_String &symbolText,
                                                                 const KV_String &argument,
                                                                 KVFO_DocumentStream &stream) const {
    // The base class is asked only when the notes symbol did not match, so a symbol handled here
    // is not written to the stream a second time.
    return Dravik_ProcessNotesFlowSymbol(*this, symbolText, stream) ||
           Dravik_Chunk::ProcessFlowObjectSymbol(symbolText, argument, stream);
}

KV_UID Dravik_GetMilitaryOperatingAreaChunkTypeId() {
    return ChunkType_MilitaryOperatingArea.GetId();
}
const Dravik_ChunkType *Dravik_GetMilitaryOperatingAreaChunkType() {
    return &ChunkType_MilitaryOperatingArea;
}

Dravik_Chunk_MilitaryOperatingArea *Dravik_AddMilitaryOperatingArea(Dravik_Case &aCase) {
    // Adding without an id goes through the overload below, so both ways of adding set up the
    // chunk in the same place.
    return Dravik_AddMilitaryOperatingArea(KV_UID(), aCase);
}

Dravik_Chunk_MilitaryOperatingArea *Dravik_AddMilitaryOperatingArea(const KV_UID &instanceId,
                                                                    Dravik_Case &aCase) {
    return Dravik_AddOperationChunk<Dravik_Chunk_MilitaryOperatingArea>(
        ChunkType_MilitaryOperatingArea.GetId(), instanceId, aCase, "NewMilitaryOperatingArea");
}

Dravik_Chunk_MilitaryOperatingArea *Dravik_GetMilitaryOperatingArea(const KV_UID &instanceId,
                                                                    Dravik_Case &aCase) {
    return Dravik_FindOperationChunk<Dravik_Chunk_MilitaryOperatingArea>(instanceId, aCase);
}

Dravik_Chunk_MilitaryOperatingArea *Dravik_GetMilitaryOperatingArea(const KV_String &name,
                                                                    Dravik_Case &aCase) {
    // A search by name also passes the type id, which the search by instance id above does
    // without.
    return Dravik_FindOperationChunk<Dravik_Chunk_MilitaryOperatingArea>(
        ChunkType_MilitaryOperatingArea.GetId(), name, aCase);
}

KV_ReadOnlyIterator<Dravik_Chunk_MilitaryOperatingArea *>
Dravik_GetMilitaryOperatingAreas(Dravik_Case &aCase) {
    // The iterator hands out the chunks as this class. That relies on chunks of this type id being
    // created by CreateNewInstance above.
    return Dravik_ChunkIteratorUpcast<Dravik_Chunk_MilitaryOperatingArea>(
        aCase.GetChunksByTypeId(ChunkType_MilitaryOperatingArea.GetId()));
}

KV_UID Dravik_GetDefaultMilitaryOperatingAreaInstanceId(Dravik_Case &aCase) {
    return Dravik_GetDefaultOperationInstanceId(ChunkType_MilitaryOperatingArea.GetId(), aCase);
}
