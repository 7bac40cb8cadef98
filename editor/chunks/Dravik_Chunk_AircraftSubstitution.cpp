/*
 * Keeps the pairs of aircraft names by which a case has one aircraft computed as another, and
 * gives them to the aircraft data. A static type object creates the chunks, and one field list
 * drives their defaults, hashes, saving and loading. The setters remake the chunk's name from the
 * two fields. Checking has two levels: CheckCase judges one substitution against the aircraft
 * library and the selected models, and a callback registered during static initialization compares
 * the new names across the case. A second static hands over the function that lists the pairs when
 * the aircraft data ask for them.
 */
#include "Dravik_Chunk_AircraftSubstitution.h"

#include "Dravik_Aircraft.h"
#include "Dravik_Case.h"
#include "Dravik_CheckCase.h"
#include "Dravik_ChunkFieldKinds.h"
#include "Dravik_ChunkIteratorUpcast.h"
#include "Dravik_ChunkType.h"
#include "Dravik_Chunk_Site.h"
#include "Dravik_Message.h"
#include "Dravik_OperationChunk.h"
#include "Dravik_SortingAndFilteringKeys.h"

#include "KV_MD4.h"
#include "KV_Map.h"
#include "KV_Registry.h"
#include "TESSAM_Checksum.h"

namespace {
// Describes the chunk type to the program and creates its instances. Each key offered here needs a
// matching branch in the chunk's GetSortingAndFilteringKeyValue, or its value is left to the base
// class.
class Dravik_ChunkType_AircraftSubstitution : public Dravik_ChunkType {
public:
    // The model set is built with all bits set, so the type is not tied to particular noise
    // models; whether a substitution suits the selected ones is judged later, in CheckCase.
    Dravik_ChunkType_AircraftSubstitution()
        : Dravik_ChunkType(KV_UID(KV_String("0072-0f98-0000-d48c-0407-cf11-4371-19dc")),
                           "Aircraft Substitution", "Aircraft Substitutions", InstanceNumber_Multiple,
                           Category_User, Dravik_NoiseModelIdSet(~0u), 27,
                           "Dravik_AircraftSubstitutionChunk_id", 9999) {}
    // The substitution's own two keys only, without the name keys of every other type.
    void AddAvailableSortingAndFilteringKeys(KV_ReadOnlyValueIteratorFactory<KV_UID> &keys) const override {
        keys.AddValue(Dravik_GetSortingAndFilteringKey_SubstitutionAircraft());
        keys.AddValue(Dravik_GetSortingAndFilteringKey_NewAircraftName());
    }
    void AddTypeSpecificSymbols(KV_ReadOnlyValueIteratorFactory<Dravik_SymbolInfo> &symbols) const override {
        Dravik_AddTypeSymbols(Dravik_SymbolListId::AircraftSubstitution, *this, symbols);
    }
    // A substitution refers to its aircraft by name, as text, and not by a link to another chunk,
    // so there are no link fields to report.
    KV_ReadOnlyIterator<Dravik_ChunkType_ChunkLinkFieldInfoType> GetChunkLinkFields() const override {
        return Dravik_NoChunkLinkFields();
    }
    Dravik_Chunk *CreateNewInstance() const override { return new Dravik_Chunk_AircraftSubstitution; }
};

// The one instance of the type. The functions below give out its id and its address, so it has to
// live as long as the program; being defined above the two registrations at the end of the file,
// it is also constructed before them.
const Dravik_ChunkType_AircraftSubstitution ChunkType_AircraftSubstitution;

// Walks back from the end over spaces only, so a tab stays: "AB  " has length 4, end stops at 2
// and "AB" is returned. A text of spaces alone, or an empty one, gives an empty string.
KV_String WithoutTrailingBlanks(const KV_String &text) {
    int32_t end = text.GetLength();
    while (end > 0 && text[end - 1] == ' ')
        --end;
    return text.Left(end);
}

// Works from the program's current case, not from a case passed in, so the default aircraft and
// the support check both depend on which case is current when they run. With no current case the
// default model set stands in.
Dravik_NoiseModelIdSet CurrentCaseModels() {
    Dravik_Case *aCase = Dravik_GetCurrentCase();
    return aCase ? Dravik_GetSelectedNoiseModels(*aCase)
                 : Dravik_NoiseModelIdSet::GetDefaultNoiseModelIdSet();
}
} // namespace

// Each name is hashed with its length, so that "AB" and "C" do not hash like "A" and "BC".
const KV_FieldList<Dravik_Chunk_AircraftSubstitution> &Dravik_Chunk_AircraftSubstitution::GetFieldList() {
    using Substitution = Dravik_Chunk_AircraftSubstitution;
    // Built once, at the first call, and shared by all substitutions. The second field's default
    // is therefore a function and not a value: it depends on the models selected when a chunk is
    // made, which a value stored in the list could not follow.
    static const Dravik_ChunkFieldList<Substitution> list([](KV_FieldList<Substitution> &l) {
        l.Add("NewAircraftName", &Substitution::NewAircraftName, KV_FieldKind_Text, KV_String(),
              KV_FieldChecksum_All)
            .Label("New Aircraft Name");
        l.Add(
             "SubstitutionAircraft", &Substitution::SubstitutionAircraft, KV_FieldKind_Text,
             [](const Substitution &) { return GetDefaultValue_SubstitutionAircraft(); },
             KV_FieldChecksum_All)
            .Label("Substitution Aircraft");
    });
    return list;
}

Dravik_Chunk_AircraftSubstitution::Dravik_Chunk_AircraftSubstitution() {
    GetFieldList().SetToDefaults(*this);
}

// The order of the tests is the order of preference when several models are selected: a case with
// both Rivvel and Brisan gets Rivvel's aircraft.
KV_String Dravik_Chunk_AircraftSubstitution::GetDefaultValue_SubstitutionAircraft() {
    const Dravik_NoiseModelIdSet models = CurrentCaseModels();
    if (models.Contains(Dravik_NoiseModelId_Tessam))
        return Dravik_GetDefaultTessamAircraft_Flyover();
    if (models.Contains(Dravik_NoiseModelId_Rivvel))
        return Dravik_GetDefaultRivvelAircraft_Flyover();
    if (models.Contains(Dravik_NoiseModelId_Brisan))
        return Dravik_GetDefaultBrisanAircraft_Flyover();
    // This model and the next may have no default aircraft, so an empty name passes the choice on:
    // with Kaldo and Orvat selected and Kaldo's name empty, Orvat's is taken.
    if (models.Contains(Dravik_NoiseModelId_Kaldo) && !Dravik_GetDefaultKaldoAircraft_Flyover().IsEmpty())
        return Dravik_GetDefaultKaldoAircraft_Flyover();
    if (models.Contains(Dravik_NoiseModelId_Orvat) && !Dravik_GetDefaultOrvatAircraft_Flyover().IsEmpty())
        return Dravik_GetDefaultOrvatAircraft_Flyover();
    // Reached when no selected model offered a name; the field still starts with an aircraft.
    return Dravik_GetDefaultTessamAircraft_Flyover();
}

// Change the name through this setter, not in the field, since the instance name is made from both
// fields and would otherwise keep the old text.
void Dravik_Chunk_AircraftSubstitution::SetNewAircraftName(const KV_String &name) {
    NoteUpdate();
    NewAircraftName = name;
    SetSynthesizedName();
}

void Dravik_Chunk_AircraftSubstitution::SetSubstitutionAircraft(const KV_String &name) {
    NoteUpdate();
    SubstitutionAircraft = name;
    SetSynthesizedName();
}

void Dravik_Chunk_AircraftSubstitution::SetSynthesizedName() {
    NoteUpdate();
    // For example, a new aircraft "AB" computed as "C" is named "AB / C".
    SetInstanceName(NewAircraftName + " / " + SubstitutionAircraft);
}

void Dravik_Chunk_AircraftSubstitution::Hash(KV_Hasher &undo, KV_Hasher &list, KV_Hasher &full) const {
    GetFieldList().Hash(*this, {&undo, &list, &full});
}

// symbolText is both input and output: on a match the symbol is replaced by the field's value and
// true is returned. The comparison is with the symbol in upper case, so the caller is expected to
// pass it that way.
bool Dravik_Chunk_AircraftSubstitution::ProcessPlainTextSymbol(KV_String &symbolText,
                                                               const KV_String &argument, bool flag) const {
    if (symbolText == KV_ToUpper(Dravik_Symbol_AircraftSubstitution_NewAircraftName.Symbol)) {
        symbolText = NewAircraftName;
        return true;
    }
    if (symbolText == KV_ToUpper(Dravik_Symbol_AircraftSubstitution_SubstitutionAircraft.Symbol)) {
        symbolText = SubstitutionAircraft;
        return true;
    }
    return Dravik_Chunk::ProcessPlainTextSymbol(symbolText, argument, flag);
}

bool Dravik_Chunk_AircraftSubstitution::ProcessFlowObjectSymbol(const KV_String &symbolText,
                                                                const KV_String &argument,
                                                                KVFO_DocumentStream &stream) const {
    // Notes can run over several lines, so they are written to the document stream and not
    // returned as a plain text replacement.
    if (symbolText == KV_ToUpper(Dravik_Symbol_AircraftSubstitution_Notes.Symbol)) {
        ProcessMultipleLineFlowObjectSymbol(GetNotes(), stream);
        return true;
    }
    return Dravik_Chunk::ProcessFlowObjectSymbol(symbolText, argument, stream);
}

KV_String Dravik_Chunk_AircraftSubstitution::GetSortingAndFilteringKeyValue(const KV_UID &key,
                                                                            Dravik_Case &aCase,
                                                                            bool flag) const {
    if (key == Dravik_GetSortingAndFilteringKey_SubstitutionAircraft())
        return SubstitutionAircraft;
    if (key == Dravik_GetSortingAndFilteringKey_NewAircraftName())
        return NewAircraftName;
    return Dravik_Chunk::GetSortingAndFilteringKeyValue(key, aCase, flag);
}

// Reports each problem as an error of its own and carries on, so one substitution can collect
// several. The one early return is for a substitution aircraft that the library does not hold.
void Dravik_Chunk_AircraftSubstitution::CheckCase(Dravik_MessageSetGenerator &generator) const {
    Dravik_Chunk::CheckCase(generator);
    if (NewAircraftName == SubstitutionAircraft)
        generator.AddError("An aircraft can't be a substitute for itself.", GetInstanceId());
    // Blanks are trimmed only to see whether anything was entered; the comparisons before and
    // after this use the name exactly as stored.
    if (WithoutTrailingBlanks(NewAircraftName).IsEmpty())
        generator.AddError("The new aircraft name hasn't been set for the following aircraft substitutions.",
                           GetInstanceId());
    else if (Dravik_IsRecognizedAircraft_Flyover(NewAircraftName) ||
             Dravik_IsTessamAircraft_Static(NewAircraftName))
        generator.AddError(
            NewAircraftName +
                " is in the library of recognized aircraft.  Library aircraft cannot be redefined.",
            GetInstanceId());
    // One selected model that knows the aircraft is enough: supporting bits 011 and selected bits
    // 110 share 010, which is not zero. The flyover library is asked first, so a name found there
    // is judged by its models even if it is also a static aircraft, for which only Tessam counts.
    const Dravik_NoiseModelIdSet models = CurrentCaseModels();
    bool supported = true;
    if (Dravik_IsRecognizedAircraft_Flyover(SubstitutionAircraft))
        supported = (Dravik_GetSupportingNoiseModels_Flyover(SubstitutionAircraft) & models).GetBits() != 0;
    else if (Dravik_IsTessamAircraft_Static(SubstitutionAircraft))
        supported = models.Contains(Dravik_NoiseModelId_Tessam);
    else {
        // An unknown name has no supporting models to compare with the selection, so the check
        // ends with this error.
        generator.AddError(
            "The substitution aircraft " + SubstitutionAircraft +
                " is not in the library of recognized aircraft.  Select another substitution aircraft.",
            GetInstanceId());
        return;
    }
    if (!supported)
        generator.AddError(
            "The substitution aircraft " + SubstitutionAircraft +
                " is not supported by the selected noise model(s).  Either go to the \"Case\" window "
                "and select additional noise models, or else go to the aircraft substitution and "
                "select another substitution aircraft.",
            Dravik_GetSiteChunkTypeId(), GetInstanceId());
}

void Dravik_Chunk_AircraftSubstitution::SaveToFolder(KV_RegistryFolder *folder) const {
    Dravik_Chunk::SaveToFolder(folder);
    GetFieldList().Save(*this, folder);
}

// Load fills the fields without going through the setters, so the instance name is not remade
// here.
void Dravik_Chunk_AircraftSubstitution::LoadFromFolder(const KV_RegistryFolder *folder) {
    Dravik_Chunk::LoadFromFolder(folder);
    GetFieldList().Load(*this, folder);
}

KV_UID Dravik_GetAircraftSubstitutionChunkTypeId() {
    return ChunkType_AircraftSubstitution.GetId();
}
const Dravik_ChunkType *Dravik_GetAircraftSubstitutionChunkType() {
    return &ChunkType_AircraftSubstitution;
}

Dravik_Chunk_AircraftSubstitution *Dravik_AddAircraftSubstitution(Dravik_Case &aCase) {
    return Dravik_AddAircraftSubstitution(KV_UID(), aCase);
}

Dravik_Chunk_AircraftSubstitution *Dravik_AddAircraftSubstitution(const KV_UID &instanceId,
                                                                  Dravik_Case &aCase) {
    return Dravik_AddOperationChunk<Dravik_Chunk_AircraftSubstitution>(
        ChunkType_AircraftSubstitution.GetId(), instanceId, aCase, "NewAircraftSubstitution");
}

Dravik_Chunk_AircraftSubstitution *Dravik_GetAircraftSubstitution(const KV_UID &instanceId,
                                                                  Dravik_Case &aCase) {
    return Dravik_FindOperationChunk<Dravik_Chunk_AircraftSubstitution>(instanceId, aCase);
}

Dravik_Chunk_AircraftSubstitution *Dravik_GetAircraftSubstitution(const KV_String &name, Dravik_Case &aCase) {
    return Dravik_FindOperationChunk<Dravik_Chunk_AircraftSubstitution>(
        ChunkType_AircraftSubstitution.GetId(), name, aCase);
}

// The cast to the substitution class relies on the lookup by type id, which limits the chunks to
// those of this type.
KV_ReadOnlyIterator<Dravik_Chunk_AircraftSubstitution *> Dravik_GetAircraftSubstitutions(Dravik_Case &aCase) {
    return Dravik_ChunkIteratorUpcast<Dravik_Chunk_AircraftSubstitution>(
        aCase.GetChunksByTypeId(ChunkType_AircraftSubstitution.GetId()));
}

// One pass over the substitutions, with a map from each new name to the chunk that first used it.
// Names that differ in any character, even a trailing blank, count as different.
void PerformGlobalAircraftSubstitutionCaseCheck(Dravik_Case &aCase, Dravik_MessageSetGenerator &generator) {
    // The first substitution that defined each new name, by exact name.
    KV_Map<KV_String, KV_UID> firstDefinitions;
    for (auto it = Dravik_GetAircraftSubstitutions(aCase); it.IsValid(); it.Increment()) {
        const Dravik_Chunk_AircraftSubstitution *substitution = it.Value();
        const KV_String &name = substitution->GetNewAircraftName();
        if (name.IsEmpty())
            continue; // the chunk's own check reports it
        // The first definition stays in the map, so each later one is paired with it: if A, B and
        // C share a name, the errors name A with B, then A with C.
        if (const KV_UID *first = firstDefinitions.GetPointerToValue(name)) {
            generator.AddError("The following aircraft substitutions all define a new aircraft named \"" +
                                   name + "\".  Each substitution must define a unique new aircraft name.",
                               *first, substitution->GetInstanceId());
        } else {
            firstDefinitions[name] = substitution->GetInstanceId();
        }
    }
}

namespace {
// Registered as the program's statics are made: the batch driver performs no start-up stages, and
// its check must be the editor's.
const bool GlobalCheckRegistered =
    (RegisterCheckCasecallback(Dravik_CheckCaseCallback(&PerformGlobalAircraftSubstitutionCaseCheck)), true);

// The aircraft data resolve names through the case's substitutions.
std::vector<Dravik_AircraftSubstitutionPair> SubstitutionsOf(Dravik_Case &aCase) {
    // The list is built afresh at each call, so it follows edits to the case. Pairs keep the order
    // of the chunks, and neither duplicates nor empty names are left out.
    std::vector<Dravik_AircraftSubstitutionPair> pairs;
    for (auto it = Dravik_GetAircraftSubstitutions(aCase); it.IsValid(); it.Increment())
        pairs.push_back({it.Value()->GetNewAircraftName(), it.Value()->GetSubstitutionAircraft()});
    return pairs;
}
// The call is made for its effect; the comma expression only turns it into an initial value, so
// that it runs with the program's statics. Only the two function pointers are stored at that
// point, and no case is read until they are called.
const bool SubstitutionSourceInstalled =
    (Dravik_SetAircraftSubstitutionSource({&Dravik_GetAircraftSubstitutionChunkTypeId, &SubstitutionsOf}),
     true);
} // namespace
