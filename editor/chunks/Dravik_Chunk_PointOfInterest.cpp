/*
 * Keeps the receptor chunk's data behind one static field list, the inherited location fields plus
 * the height and the two noise reductions, which drives defaults, hashing, saving and loading
 * alike. A static type object describes the chunk to the program, creates instances and supplies
 * the type id that the adders and finders pass on. The case check adds a warning about low
 * receivers for Kaldo, and the symbol code turns the stored values into text.
 */
#include "Dravik_Chunk_PointOfInterest.h"
#include "Dravik_Altitude.h"

#include "Dravik_ChunkFieldKinds.h"

#include "Dravik_Chunk_Site.h"
#include "Dravik_LocatedChunkSupport.h"
#include "Dravik_Message.h"
#include "Dravik_Model.h"
#include "Dravik_OperationsInRun.h"

#include "KV_Registry.h"
#include "KV_ToString.h"

namespace {
const Dravik_PointSymbols Symbols{Dravik_Symbol_PointOfInterest_Name, Dravik_Symbol_PointOfInterest_LongName,
                                  Dravik_Symbol_PointOfInterest_Names, Dravik_Symbol_PointOfInterest_Notes,
                                  Dravik_Symbol_PointOfInterest_Location};

// Receivers this low (0.99999 ft) can make the Kaldo program fail.
constexpr double KaldoMinimumHeight = 0.304796952;

class Dravik_ChunkType_PointOfInterest : public Dravik_OperationChunkType {
public:
    Dravik_ChunkType_PointOfInterest()
        : Dravik_OperationChunkType("0167-da7c-0000-cdac-04da-acc1-7f19-fead", "Point of Interest",
                                    "Points of Interest", ~0u, 30,
                                    "Dravik_PrintingSelectedObject_id;Dravik_PointObjectChunks_id", 99999) {}
    KV_ReadOnlyIterator<Dravik_ChunkType_ChunkLinkFieldInfoType> GetChunkLinkFields() const override;
    Dravik_Chunk *CreateNewInstance() const override { return new Dravik_Chunk_PointOfInterest; }
    void AddTypeSpecificSymbols(KV_ReadOnlyValueIteratorFactory<Dravik_SymbolInfo> &symbols) const override {
        Dravik_AddTypeSymbols(Dravik_SymbolListId::PointOfInterest, *this, symbols);
    }
};

// Built with the program's statics, whose order across units is unspecified, so a static
// initialiser in another unit can't count on it being ready.
const Dravik_ChunkType_PointOfInterest ChunkType_PointOfInterest;

// The default reductions are whole decibels, truncated toward zero.
int32_t DefaultWindowsOpen() {
    return int32_t(Dravik_GetDefaultStructureNoiseReduction_WindowsOpen());
}
int32_t DefaultWindowsClosed() {
    return int32_t(Dravik_GetDefaultStructureNoiseReduction_WindowsClosed());
}

// The number is written either way and units only adds the suffix: 25 gives "25 dB" with units and
// "25" without.
KV_String Decibels(int32_t value, bool units) {
    KV_String text = KV_ToString(long(value), KV_String());
    return units ? text + " dB" : text;
}
} // namespace

KV_ReadOnlyIterator<Dravik_ChunkType_ChunkLinkFieldInfoType>
Dravik_ChunkType_PointOfInterest::GetChunkLinkFields() const {
    return Dravik_NoChunkLinkFields();
}

const KV_FieldList<Dravik_Chunk_PointOfInterest> &Dravik_Chunk_PointOfInterest::GetFieldList() {
    using Point = Dravik_Chunk_PointOfInterest;
    // Filled once and shared by the instances. The keys are what the stored folders hold, so
    // renaming one would leave values saved under the old key unread.
    static const Dravik_ChunkFieldList<Point> list([](KV_FieldList<Point> &l) {
        l.Inherit(Dravik_PointChunk::GetFieldList());
        // A height and reductions the page would refuse are read as stored and named by the case check.
        Dravik_HoldToPageLimits(l.Add("Height", &Point::Height, KV_FieldKind_Double,
                                      Dravik_DefaultPointHeight, KV_FieldChecksum_UndoAndFull)
                                    .Label("Height")
                                    .Units("m")
                                    .Quantity("ShortDistance"),
                                Dravik_LowestHeightAboveGround, Dravik_GetMaxHeightOrAltitude());
        // Both reductions are held to this one pair of limits, while each has its own default
        // function.
        const double leastReduction = Dravik_GetMinNoiseReduction(),
                     mostReduction = Dravik_GetMaxNoiseReduction();
        Dravik_HoldToPageLimits(l.Add(
                                     "NoiseReduction_WindowsOpen", &Point::NoiseReduction_WindowsOpen,
                                     KV_FieldKind_Int32, [](const Point &) { return DefaultWindowsOpen(); },
                                     KV_FieldChecksum_UndoAndFull)
                                    .Label("Noise Reduction, Windows Open")
                                    .Units("dB"),
                                leastReduction, mostReduction);
        Dravik_HoldToPageLimits(l.Add(
                                     "NoiseReduction_WindowsClosed", &Point::NoiseReduction_WindowsClosed,
                                     KV_FieldKind_Int32, [](const Point &) { return DefaultWindowsClosed(); },
                                     KV_FieldChecksum_UndoAndFull)
                                    .Label("Noise Reduction, Windows Closed")
                                    .Units("dB"),
                                leastReduction, mostReduction);
    });
    return list;
}

Dravik_Chunk_PointOfInterest::Dravik_Chunk_PointOfInterest() {
    // Height and the two reductions have no initialisers in the class, so they are indeterminate
    // until this call gives them defaults. The list includes the inherited location fields, which
    // are therefore set here too.
    GetFieldList().SetToDefaults(*this);
}

const Dravik_PointSymbols &Dravik_Chunk_PointOfInterest::GetPointSymbols() const {
    return Symbols;
}

void Dravik_Chunk_PointOfInterest::Hash(KV_Hasher &undo, KV_Hasher &list, KV_Hasher &full) const {
    // The hashers are told apart by position: undo, list, full. The three fields this class adds
    // are flagged UndoAndFull.
    GetFieldList().Hash(*this, {&undo, &list, &full});
}

void Dravik_Chunk_PointOfInterest::SaveToFolder(KV_RegistryFolder *folder) const {
    // Calls Dravik_Chunk directly and passes over Dravik_PointChunk, whose fields are reached
    // through the inherited list saved next. LoadFromFolder mirrors this, so the two have to
    // change together.
    Dravik_Chunk::SaveToFolder(folder);
    GetFieldList().Save(*this, folder);
}

void Dravik_Chunk_PointOfInterest::LoadFromFolder(const KV_RegistryFolder *folder) {
    Dravik_Chunk::LoadFromFolder(folder);
    GetFieldList().Load(*this, folder);
}

// The height is tested before the site and the operations, so those are looked up only for a low
// receiver in a case. A height of exactly one foot, 0.3048 m, passes, being above 0.304796952. A
// low receiver gives no warning when Kaldo is not among the site's models or has no operations in
// the case.
void Dravik_Chunk_PointOfInterest::CheckCase(Dravik_MessageSetGenerator &generator) const {
    Dravik_PointChunk::CheckCase(generator);
    Dravik_Case *aCase = GetContainingCase();
    if (!aCase || Height >= KaldoMinimumHeight)
        return;
    const Dravik_Chunk_Site *site = Dravik_GetSite(*aCase);
    if (site && site->GetNoiseModels().Contains(Dravik_NoiseModelId_Kaldo) &&
        Dravik_ComputeScenarioHasOperations(*aCase, Dravik_NoiseModelId_Kaldo))
        generator.AddWarning("Kaldo points of interest should have non-zero heights\n"
                             "The Kaldo noise model sometimes crashes if points of interest have heights "
                             "less than 1 foot.",
                             GetInstanceId());
}

// Puts the value in place of the symbol and returns true for the three symbols handled here; for
// others it returns false and replaces nothing itself, which tells the caller the symbol is still
// open. The height is formatted for the containing case, so that branch needs the chunk to be in
// one.
bool Dravik_Chunk_PointOfInterest::ProcessOwnSymbol(KV_String &symbolText, bool units) const {
    if (Dravik_IsSymbol(symbolText, Dravik_Symbol_PointOfInterest_Height))
        symbolText = Dravik_FormatShortDistance(*GetContainingCase(), Height, units);
    else if (Dravik_IsSymbol(symbolText, Dravik_Symbol_PointOfInterest_NoiseReduction_WindowsOpen))
        symbolText = Decibels(NoiseReduction_WindowsOpen, units);
    else if (Dravik_IsSymbol(symbolText, Dravik_Symbol_PointOfInterest_NoiseReduction_WindowsClosed))
        symbolText = Decibels(NoiseReduction_WindowsClosed, units);
    else
        return false;
    return true;
}

KV_UID Dravik_GetPointOfInterestChunkTypeId() {
    return ChunkType_PointOfInterest.GetId();
}
const Dravik_ChunkType *Dravik_GetPointOfInterestChunkType() {
    return &ChunkType_PointOfInterest;
}

Dravik_Chunk_PointOfInterest *Dravik_AddPointOfInterest(Dravik_Case &aCase) {
    return Dravik_AddPointOfInterest(KV_UID(), aCase);
}

Dravik_Chunk_PointOfInterest *Dravik_AddPointOfInterest(const KV_UID &instanceId, Dravik_Case &aCase) {
    return Dravik_AddOperationChunk<Dravik_Chunk_PointOfInterest>(ChunkType_PointOfInterest.GetId(),
                                                                  instanceId, aCase, "NewPointOfInterest");
}

Dravik_Chunk_PointOfInterest *Dravik_GetPointOfInterest(const KV_UID &instanceId, Dravik_Case &aCase) {
    return Dravik_FindOperationChunk<Dravik_Chunk_PointOfInterest>(instanceId, aCase);
}

Dravik_Chunk_PointOfInterest *Dravik_GetPointOfInterest(const KV_String &name, Dravik_Case &aCase) {
    return Dravik_FindOperationChunk<Dravik_Chunk_PointOfInterest>(ChunkType_PointOfInterest.GetId(), name,
                                                                   aCase);
}

KV_ReadOnlyIterator<Dravik_Chunk_PointOfInterest *> Dravik_GetPointsOfInterest(Dravik_Case &aCase) {
    // The change to the concrete class relies on this type id standing only for
    // Dravik_Chunk_PointOfInterest objects, which is what CreateNewInstance makes.
    return Dravik_ChunkIteratorUpcast<Dravik_Chunk_PointOfInterest>(
        aCase.GetChunksByTypeId(ChunkType_PointOfInterest.GetId()));
}
