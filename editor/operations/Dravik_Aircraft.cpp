/*
 * Answers what is known about an aircraft by asking two noise databases, reached through Tessam()
 * and Rivvel(), and the lists of the Brisan, Kaldo and Orvat modules. Name lists for a set of
 * models are gathered in a NameList and come back sorted. Questions about one aircraft first test
 * whether the database holds records for it, and fall back to "N/A" when it holds none.
 * Substitutions come from an installed source and are kept in one shared table, which is rebuilt
 * when the checksum of the current case's substitutions changes. A start-up check refuses flyover
 * names that the Tessam database, Kaldo and Orvat would share.
 */
#include "Dravik_Aircraft.h"

#include "Dravik_Brisan.h"
#include "Dravik_Case.h"
#include "Dravik_Kaldo.h"
#include "Dravik_Orvat.h"

#include "KV_AccumulatingIterator.h"
#include "KV_Exception.h"
#include "KV_InitializationService.h"
#include "KV_Map.h"
#include "KV_Set.h"
#include "KV_SortIterator.h"
#include "KV_UID.h"
#include "KV_Vector.h"

namespace {
// The fallback getters return this text and the Is functions compare with it, so both sides have
// to keep using this one constant.
const KV_String Value_NotApplicable("N/A");

const Dravik_Noisefile &Tessam() {
    return Dravik_GetNoisefile(Dravik_NoisefileFlavor_Tessam);
}

const Dravik_Noisefile &Rivvel() {
    return Dravik_GetNoisefile(Dravik_NoisefileFlavor_Rivvel);
}

// Texts gathered from several sources: once each, or all of them, then sorted.
class NameList {
public:
    // With distinct set, adding B, A, B gives A, B; without it the result is A, B, B and Seen
    // stays empty.
    explicit NameList(bool distinct) : Distinct(distinct) {}
    void Add(const KV_String &name) {
        if (!Distinct || Seen.Add(name))
            Names.Append(name);
    }
    void AddAll(KV_ReadOnlyIterator<KV_String> names) {
        for (; names.IsValid(); names.Increment())
            Add(names.Value());
    }
    // Callers return this result from a list that is local to them, so the sorted iterator has to
    // stay usable after Names is gone.
    KV_ReadOnlyIterator<KV_String> Sorted() const {
        return KV_SortIterator(
            KV_ReadOnlyIterator<KV_String>(new KV_AccumulatingIteratorReference<KV_String>(Names)));
    }

private:
    bool Distinct;
    KV_Set<KV_String> Seen;
    KV_Vector<KV_String> Names;
};

// The iterator counterpart of the plain "N/A" answer, for the functions that must return a list
// even when the database has nothing to offer.
KV_ReadOnlyIterator<KV_String> OnlyNotApplicable() {
    NameList list(true);
    list.Add(Value_NotApplicable);
    return list.Sorted();
}

bool Has(Dravik_NoiseModelIdSet models, Dravik_NoiseModelIdType model) {
    return models.Contains(model);
}

// The new aircraft names of the current case's substitutions, and their checksum.
struct SubstitutionTable {
    // Stays the default KV_UID while there is no source or no case; CurrentSubstitutions relies on
    // that value to recognize the empty table.
    KV_UID Checksum;
    KV_Map<KV_String, KV_String> NewNameToSubstitution;
    // Holds each key of the map once, in the order of the case, so that the names can be walked by
    // index.
    KV_Vector<KV_String> NewNames;
};

// Constant-initialized, so that a source installed while the program's statics are made is kept
// whatever the order of the units.
Dravik_AircraftSubstitutionSource SubstitutionSource;

// Returns the shared table, brought up to date first. The reference sees later rebuilds too, so
// use it at once rather than keep it across another call that may change the case.
const SubstitutionTable &CurrentSubstitutions() {
    static SubstitutionTable table;
    // List alone decides whether a source is installed. ChunkTypeId is then called without a test
    // of its own, so a source has to set both.
    Dravik_Case *aCase = SubstitutionSource.List ? Dravik_GetCurrentCase() : nullptr;
    KV_UID checksum;
    if (aCase)
        checksum = aCase->GetFullChecksumForTypeInstances(SubstitutionSource.ChunkTypeId());
    // Without a case the checksum is the default one. That equals the checksum of a fresh table,
    // so the empty table is returned; if a case was there before, the values differ and the table
    // is emptied below.
    if (checksum == table.Checksum)
        return table;
    // Starting from an empty table drops the substitutions that the case no longer has; filling
    // the old one would keep them.
    table = SubstitutionTable();
    table.Checksum = checksum;
    if (aCase)
        for (const Dravik_AircraftSubstitutionPair &s : SubstitutionSource.List(*aCase)) {
            // This test has to come before the assignment below, which creates the key. If a case
            // lists X for A and later X for B, NewNames holds X once and the map gives B, the
            // later entry.
            if (!table.NewNameToSubstitution.ContainsKey(s.NewAircraftName))
                table.NewNames.Append(s.NewAircraftName);
            table.NewNameToSubstitution[s.NewAircraftName] = s.SubstitutionAircraft;
        }
    return table;
}

// Puts the case's new aircraft names into a list under construction. The moment of the call does
// not matter to the result, since the list is sorted at the end.
void AddNewNames(NameList &list, Dravik_Aircraft_SubstitutionsType substitutions) {
    if (substitutions != Dravik_Aircraft_Substitutions_Include)
        return;
    const SubstitutionTable &table = CurrentSubstitutions();
    for (int32_t i = 0; i < table.NewNames.GetNumElements(); ++i)
        list.Add(table.NewNames[i]);
}

// Stops the start-up when two of the airfield database, the Kaldo and the Orvat lists claim one
// flyover aircraft name.
void CheckFlyoverAircraftNames() {
    // Remembers which source claimed a name first, so that the message can name both sides. Rivvel
    // and Brisan names are not entered, so an aircraft may belong to one of them and to another
    // model as well.
    KV_Map<KV_String, KV_String> sourceOfName;
    // The database names go in without a test, so a name that the database lists repeatedly does
    // no harm here.
    for (auto it = Tessam().GetAircraftNames_Flyover(); it.IsValid(); it.Increment())
        sourceOfName[it.Value()] = "NOISEFILE";
    // Checks and records name by name, so a list is compared with the sources before it and with
    // its own earlier names. A Kaldo name that the database also has is reported as defined by
    // both Kaldo and NOISEFILE.
    auto enter = [&](KV_ReadOnlyIterator<KV_String> names, const char *label) {
        for (; names.IsValid(); names.Increment()) {
            KV_String earlier;
            if (sourceOfName.GetValue(names.Value(), earlier))
                throw KV_Exception(
                    "Aircraft Name Redefined",
                    "The flyover aircraft name \"" + names.Value() + "\" is defined by both " + label +
                        " and " + earlier +
                        ".  A flyover aircraft name can be defined by one, and only one, of the noise "
                        "models Tessam, Orvat, and Kaldo.");
            sourceOfName[names.Value()] = label;
        }
    };
    enter(Dravik_Kaldo_GetKaldoAircraftNames(), "Kaldo");
    enter(Dravik_Orvat_GetOrvatAircraftNames(), "Orvat");
}

// The callback is handed a stage and acts on the global one alone; an exception from the check
// leaves through it to the initialization service.
void Dravik_Aircraft_InitializationServiceCallback(KV_InitializationService::StageType stage) {
    if (stage == KV_InitializationService::Stage_InitializeGlobal)
        CheckFlyoverAircraftNames();
}
// The comma expression registers the callback while the statics of this unit are made; the
// constant's value is always true and carries no information.
const bool Registered =
    (KV_InitializationService::Register(&Dravik_Aircraft_InitializationServiceCallback), true);
} // namespace

const KV_String &Dravik_Aircraft_GetValue_NotApplicable() {
    return Value_NotApplicable;
}

// --- recognition ---

bool Dravik_IsTessamAircraft_Flyover(const KV_String &name) {
    // The empty engine stands for any engine, so this asks whether the aircraft has any flyover
    // record at all.
    return Tessam().ContainsRecords_Flyover(name, KV_String());
}
bool Dravik_IsTessamHelicopter_Flyover(const KV_String &name) {
    return Tessam().IsAircraftHelicopter(name);
}
bool Dravik_IsTessamAircraft_Static(const KV_String &name) {
    // Empty engine and suppressor leave both open, so one static record of the aircraft is enough.
    return Tessam().ContainsRecords_Static(name, KV_String(), KV_String());
}
bool Dravik_IsRivvelAircraft_Flyover(const KV_String &name) {
    return Rivvel().ContainsRecords_Flyover(name, KV_String());
}
bool Dravik_IsBrisanAircraft_Flyover(const KV_String &name) {
    return Dravik_Brisan_IsBrisanAircraft(name);
}
bool Dravik_IsKaldoAircraft_Flyover(const KV_String &name) {
    return Dravik_Kaldo_IsKaldoAircraft(name);
}
bool Dravik_IsOrvatAircraft_Flyover(const KV_String &name) {
    return Dravik_Orvat_IsOrvatAircraft(name);
}
bool Dravik_IsOrvatAircraft_Static(const KV_String &name) {
    // Orvat keeps one aircraft list for flyover and static use, so both questions get the same
    // answer.
    return Dravik_Orvat_IsOrvatAircraft(name);
}

// Stops at the first model that knows the name. It tests the same five models as
// Dravik_GetSupportingNoiseModels_Flyover, and a model added to one has to be added to the other.
bool Dravik_IsRecognizedAircraft_Flyover(const KV_String &name) {
    return Dravik_IsTessamAircraft_Flyover(name) || Dravik_IsRivvelAircraft_Flyover(name) ||
           Dravik_IsBrisanAircraft_Flyover(name) || Dravik_IsKaldoAircraft_Flyover(name) ||
           Dravik_IsOrvatAircraft_Flyover(name);
}

// Asks each model independently, since a name may be known to several, such as Tessam and Rivvel.
// A name that none of them knows gives an empty set.
Dravik_NoiseModelIdSet Dravik_GetSupportingNoiseModels_Flyover(const KV_String &name) {
    Dravik_NoiseModelIdSet models;
    if (Dravik_IsTessamAircraft_Flyover(name))
        models.Add(Dravik_NoiseModelId_Tessam);
    if (Dravik_IsRivvelAircraft_Flyover(name))
        models.Add(Dravik_NoiseModelId_Rivvel);
    if (Dravik_IsBrisanAircraft_Flyover(name))
        models.Add(Dravik_NoiseModelId_Brisan);
    if (Dravik_IsKaldoAircraft_Flyover(name))
        models.Add(Dravik_NoiseModelId_Kaldo);
    if (Dravik_IsOrvatAircraft_Flyover(name))
        models.Add(Dravik_NoiseModelId_Orvat);
    return models;
}

// --- defaults ---

KV_String Dravik_GetDefaultTessamAircraft_Flyover() {
    return Tessam().GetDefaultAircraft_Flyover();
}
KV_String Dravik_GetDefaultTessamAircraft_Static() {
    return Tessam().GetDefaultAircraft_Static();
}
KV_String Dravik_GetDefaultRivvelAircraft_Flyover() {
    return Rivvel().GetDefaultAircraft_Flyover();
}
KV_String Dravik_GetDefaultBrisanAircraft_Flyover() {
    return Dravik_Brisan_GetDefaultAircraft();
}
KV_String Dravik_GetDefaultKaldoAircraft_Flyover() {
    return Dravik_Kaldo_GetDefaultAircraft();
}
KV_String Dravik_GetDefaultOrvatAircraft_Flyover() {
    return Dravik_Orvat_GetDefaultAircraft();
}
KV_String Dravik_GetDefaultOrvatAircraft_Static() {
    // The same default as for flyover, because Orvat has a single aircraft list.
    return Dravik_Orvat_GetDefaultAircraft();
}

// --- names of a set of models ---

KV_ReadOnlyIterator<KV_String>
Dravik_GetAircraftNames_Flyover(Dravik_NoiseModelIdSet models,
                                Dravik_Aircraft_SubstitutionsType substitutions) {
    // Distinct, because a new name of a substitution may equal a real aircraft name and models may
    // share names.
    NameList list(true);
    AddNewNames(list, substitutions);
    if (Has(models, Dravik_NoiseModelId_Tessam))
        list.AddAll(Tessam().GetAircraftNames_Flyover());
    if (Has(models, Dravik_NoiseModelId_Rivvel))
        list.AddAll(Rivvel().GetAircraftNames_Flyover());
    if (Has(models, Dravik_NoiseModelId_Brisan))
        list.AddAll(Dravik_Brisan_GetBrisanAircraftNames());
    if (Has(models, Dravik_NoiseModelId_Kaldo))
        list.AddAll(Dravik_Kaldo_GetKaldoAircraftNames());
    if (Has(models, Dravik_NoiseModelId_Orvat))
        list.AddAll(Dravik_Orvat_GetOrvatAircraftNames());
    return list.Sorted();
}

KV_ReadOnlyIterator<KV_String>
Dravik_GetAircraftNames_Static(Dravik_NoiseModelIdSet models,
                               Dravik_Aircraft_SubstitutionsType substitutions) {
    // Not distinct: a new name that equals a Tessam static name appears twice. Of the models, only
    // Tessam and Orvat contribute here; others in the set add nothing.
    NameList list(false);
    AddNewNames(list, substitutions);
    if (Has(models, Dravik_NoiseModelId_Tessam))
        list.AddAll(Tessam().GetAircraftNames_Static());
    if (Has(models, Dravik_NoiseModelId_Orvat))
        list.AddAll(Dravik_Orvat_GetOrvatAircraftNames());
    return list.Sorted();
}

KV_ReadOnlyIterator<KV_String> Dravik_GetEngineNames_Flyover(Dravik_NoiseModelIdSet models) {
    NameList list(true);
    if (Has(models, Dravik_NoiseModelId_Tessam))
        list.AddAll(Tessam().GetEngineNames_Flyover());
    if (Has(models, Dravik_NoiseModelId_Rivvel))
        list.AddAll(Rivvel().GetEngineNames_Flyover());
    // One entry serves both models: for Tessam, Kaldo and Orvat together the result is the Tessam
    // engines and a single "N/A".
    if (Has(models, Dravik_NoiseModelId_Kaldo) || Has(models, Dravik_NoiseModelId_Orvat))
        list.Add(Value_NotApplicable);
    return list.Sorted();
}

namespace {
// Shared by the static engine and suppressor lists, which differ only in the Tessam texts passed
// in. The single condition adds "N/A" once however many of the three models are in the set, so
// Rivvel and Kaldo without Tessam give just one "N/A".
KV_ReadOnlyIterator<KV_String> StaticTexts(Dravik_NoiseModelIdSet models,
                                           KV_ReadOnlyIterator<KV_String> tessamTexts) {
    NameList list(false);
    if (Has(models, Dravik_NoiseModelId_Tessam))
        list.AddAll(tessamTexts);
    if (Has(models, Dravik_NoiseModelId_Rivvel) || Has(models, Dravik_NoiseModelId_Kaldo) ||
        Has(models, Dravik_NoiseModelId_Orvat))
        list.Add(Value_NotApplicable);
    return list.Sorted();
}
} // namespace

KV_ReadOnlyIterator<KV_String> Dravik_GetEngineNames_Static(Dravik_NoiseModelIdSet models) {
    // The Tessam texts are fetched before the set is looked at, and are left unused when Tessam is
    // not in it.
    return StaticTexts(models, Tessam().GetEngineNames_Static());
}

KV_ReadOnlyIterator<KV_String> Dravik_GetNoiseSuppressorNames_Static(Dravik_NoiseModelIdSet models) {
    return StaticTexts(models, Tessam().GetNoiseSuppressorNames());
}

// --- one aircraft's engines, suppressors and units ---

// The database's record search takes an empty engine for "any engine"; an empty engine names no
// engine, and the records of a model run cannot be found from it.
bool Dravik_IsEngine_Flyover(Dravik_NoisefileFlavorType flavor, const KV_String &aircraft,
                             const KV_String &engine) {
    if (engine.IsEmpty())
        return false;
    // Two questions in turn: does the aircraft have records at all, and if so, does one of them
    // carry this engine. "N/A" is therefore accepted for an aircraft without records, even one no
    // model knows, but for an aircraft with records only if a record has that very text.
    const Dravik_Noisefile &db = Dravik_GetNoisefile(flavor);
    return db.ContainsRecords_Flyover(aircraft, KV_String()) ? db.ContainsRecords_Flyover(aircraft, engine)
                                                             : engine == Value_NotApplicable;
}
bool Dravik_IsEngine_Static(const KV_String &aircraft, const KV_String &engine) {
    if (engine.IsEmpty())
        return false;
    return Tessam().ContainsRecords_Static(aircraft, KV_String(), KV_String())
               ? Tessam().ContainsRecords_Static(aircraft, engine, KV_String())
               : engine == Value_NotApplicable;
}
KV_String Dravik_GetDefaultEngine_Flyover(Dravik_NoisefileFlavorType flavor, const KV_String &aircraft) {
    const Dravik_Noisefile &db = Dravik_GetNoisefile(flavor);
    // For an aircraft without records this gives the value that Dravik_IsEngine_Flyover accepts
    // for it, so the default passes the check.
    return db.ContainsRecords_Flyover(aircraft, KV_String()) ? db.GetDefaultEngine_Flyover(aircraft)
                                                             : Value_NotApplicable;
}
KV_String Dravik_GetDefaultEngine_Static(const KV_String &aircraft) {
    return Tessam().ContainsRecords_Static(aircraft, KV_String(), KV_String())
               ? Tessam().GetDefaultEngine_Static(aircraft)
               : Value_NotApplicable;
}
KV_ReadOnlyIterator<KV_String> Dravik_GetAvailableEngines_Flyover(Dravik_NoisefileFlavorType flavor,
                                                                  const KV_String &aircraft) {
    const Dravik_Noisefile &db = Dravik_GetNoisefile(flavor);
    return db.ContainsRecords_Flyover(aircraft, KV_String()) ? db.GetAvailableEngines_Flyover(aircraft)
                                                             : OnlyNotApplicable();
}
KV_ReadOnlyIterator<KV_String> Dravik_GetAvailableEngines_Static(const KV_String &aircraft) {
    // An aircraft without static records still gets a list of one entry, never an empty one.
    return Tessam().ContainsRecords_Static(aircraft, KV_String(), KV_String())
               ? Tessam().GetAvailableEngines_Static(aircraft)
               : OnlyNotApplicable();
}
bool Dravik_IsNoiseSuppressor_Static(const KV_String &aircraft, const KV_String &engine,
                                     const KV_String &suppressor) {
    // An empty name would match any record of the engine, as the look-ups take it, but names
    // none: a record without a suppressor holds the name of none.
    if (suppressor.IsEmpty())
        return false;
    // The choice between database and "N/A" rests on the aircraft alone. With an engine that a
    // known aircraft lacks, the database is asked and finds no matching record.
    return Tessam().ContainsRecords_Static(aircraft, KV_String(), KV_String())
               ? Tessam().ContainsRecords_Static(aircraft, engine, suppressor)
               : suppressor == Value_NotApplicable;
}
KV_String Dravik_GetDefaultNoiseSuppressor_Static(const KV_String &aircraft, const KV_String &engine) {
    // Here the engine is part of the test, so the database is asked for a default only where it
    // has a record of that pair; otherwise the answer is "N/A".
    return Tessam().ContainsRecords_Static(aircraft, engine, KV_String())
               ? Tessam().GetDefaultNoiseSuppressor_Static(aircraft, engine)
               : Value_NotApplicable;
}
KV_ReadOnlyIterator<KV_String> Dravik_GetAvailableNoiseSuppressors_Static(const KV_String &aircraft,
                                                                          const KV_String &engine) {
    return Tessam().ContainsRecords_Static(aircraft, engine, KV_String())
               ? Tessam().GetAvailableNoiseSuppressors_Static(aircraft, engine)
               : OnlyNotApplicable();
}
bool Dravik_IsPowerUnits_Flyover(Dravik_NoisefileFlavorType flavor, const KV_String &aircraft,
                                 const KV_String &engine, const KV_String &units) {
    const Dravik_Noisefile &db = Dravik_GetNoisefile(flavor);
    // As with engines, records of the aircraft alone decide who answers. Unlike there, empty units
    // are not turned away first but go to the database as they are.
    return db.ContainsRecords_Flyover(aircraft, KV_String())
               ? db.IsPowerUnits_Flyover(aircraft, engine, units)
               : units == Value_NotApplicable;
}
bool Dravik_IsPowerUnits_Static(const KV_String &aircraft, const KV_String &engine,
                                const KV_String &suppressor, const KV_String &units) {
    return Tessam().ContainsRecords_Static(aircraft, KV_String(), KV_String())
               ? Tessam().IsPowerUnits_Static(aircraft, engine, suppressor, units)
               : units == Value_NotApplicable;
}
KV_String Dravik_GetDefaultPowerUnits_Flyover(Dravik_NoisefileFlavorType flavor, const KV_String &aircraft,
                                              const KV_String &engine) {
    const Dravik_Noisefile &db = Dravik_GetNoisefile(flavor);
    // Aircraft and engine must both match before the database is asked, so an engine unknown for
    // the aircraft yields "N/A".
    return db.ContainsRecords_Flyover(aircraft, engine) ? db.GetDefaultPowerUnits_Flyover(aircraft, engine)
                                                        : Value_NotApplicable;
}
KV_String Dravik_GetDefaultPowerUnits_Static(const KV_String &aircraft, const KV_String &engine,
                                             const KV_String &suppressor) {
    // All three leading names must match a static record; a suppressor that the engine does not
    // have is enough to get "N/A".
    return Tessam().ContainsRecords_Static(aircraft, engine, suppressor)
               ? Tessam().GetDefaultPowerUnits_Static(aircraft, engine, suppressor)
               : Value_NotApplicable;
}
KV_ReadOnlyIterator<KV_String> Dravik_GetAvailablePowerUnits_Flyover(Dravik_NoisefileFlavorType flavor,
                                                                     const KV_String &aircraft,
                                                                     const KV_String &engine) {
    const Dravik_Noisefile &db = Dravik_GetNoisefile(flavor);
    return db.ContainsRecords_Flyover(aircraft, engine) ? db.GetAvailablePowerUnits_Flyover(aircraft, engine)
                                                        : OnlyNotApplicable();
}
KV_ReadOnlyIterator<KV_String> Dravik_GetAvailablePowerUnits_Static(const KV_String &aircraft,
                                                                    const KV_String &engine,
                                                                    const KV_String &suppressor) {
    return Tessam().ContainsRecords_Static(aircraft, engine, suppressor)
               ? Tessam().GetAvailablePowerUnits_Static(aircraft, engine, suppressor)
               : OnlyNotApplicable();
}

// --- substitutions ---

void Dravik_SetAircraftSubstitutionSource(const Dravik_AircraftSubstitutionSource &source) {
    // Replaces the source as a whole. The cached table is not touched here; the next look-up
    // compares checksums and rebuilds if they differ. A default-constructed source has no List and
    // so takes the substitutions away again.
    SubstitutionSource = source;
}

// Looks the name up once and does not follow chains: with X for Y and Y for Z in the case, X gives
// Y, not Z. An unknown or empty name without an entry comes back unchanged.
KV_String Dravik_Aircraft_ResolveSubstitutions(const KV_String &name) {
    KV_String substitution;
    return CurrentSubstitutions().NewNameToSubstitution.GetValue(name, substitution) ? substitution : name;
}

KV_String Dravik_Aircraft_SubstituteText(const KV_String &resolved, const KV_String &entered) {
    // Decided by comparing the texts, so a name substituted by itself reads like one without a
    // substitution. With A resolved from X, the text is "A (which is being used as a substitute
    // for X)".
    if (resolved == entered)
        return resolved;
    return resolved + " (which is being used as a substitute for " + entered + ")";
}
