/*
 * Describes how one aircraft flies in a military operating area or along a training route:
 * operation counts, power, airspeed, standoff, air time and weighted altitude bands. The field
 * list is the centre of it: the constructor takes defaults from it, and hashing, saving and
 * loading run through it. The link holds one id that may name either an area or a route, and the
 * code tells which by looking it up as an area first and then as a route. CheckCase reports what
 * would stop or empty a run, while the symbol methods turn the same fields into report text and a
 * table of the bands. Most of these methods reach through the containing case, so the profile must
 * belong to one before they are called.
 */
#include "Dravik_Chunk_TrainingProfile.h"

#include "Dravik_LinkedChunkText.h"
#include "Dravik_Symbols.h"

#include "Dravik_Aircraft.h"
#include "Dravik_AirspaceSupport.h"
#include "Dravik_ChunkFieldChecks.h"
#include "Dravik_ChunkFieldKinds.h"
#include "Dravik_ChunkLinks.h"
#include "Dravik_Chunk_MilitaryOperatingArea.h"
#include "Dravik_Chunk_MilitaryTrainingRoute.h"
#include "Dravik_Model.h"
#include "Dravik_SortingAndFilteringKeys.h"

#include "Dravik_Chunk_Metrics.h"
#include "Dravik_Chunk_Site.h"
#include "Dravik_LocatedChunkSupport.h"
#include "Dravik_Message.h"

#include "KVFO_DocumentStream.h"
#include "KVXML_Tree.h"
#include "KV_Format.h"
#include "KV_Registry.h"
#include "KV_ToString.h"
#include "TESSAM_Checksum.h"

#include <tuple>

namespace {
constexpr double DefaultAirspeedKnots = 200.0;
// One hour, in the seconds in which AirTime is stored.
constexpr double DefaultAirTimeSeconds = 3600.0;

class Dravik_ChunkType_TrainingProfile : public Dravik_OperationChunkType {
public:
    // The four sorting keys are handed over as functions and not called here. Each of them has its
    // own branch in GetSortingAndFilteringKeyValue; a key added here without one there would fall
    // through to the base class's answer.
    Dravik_ChunkType_TrainingProfile()
        : Dravik_OperationChunkType(
              "0012-93c8-0000-d37a-0403-1df4-43bb-f040", "Airspace Profile", "Airspace Profiles", 2, 92,
              "Dravik_PrintingSelectedObject_id;Dravik_TrainingProfileChunk_id", 40,
              {Dravik_GetSortingAndFilteringKey_TrainingProfileType,
               Dravik_GetSortingAndFilteringKey_AreaOrRouteName,
               Dravik_GetSortingAndFilteringKey_AircraftName, Dravik_GetSortingAndFilteringKey_EngineName}) {}
    KV_ReadOnlyIterator<Dravik_ChunkType_ChunkLinkFieldInfoType> GetChunkLinkFields() const override;
    Dravik_Chunk *CreateNewInstance() const override { return new Dravik_Chunk_TrainingProfile; }
    void AddTypeSpecificSymbols(KV_ReadOnlyValueIteratorFactory<Dravik_SymbolInfo> &symbols) const override;
};

const Dravik_ChunkType_TrainingProfile ChunkType_TrainingProfile;
} // namespace

KV_ReadOnlyIterator<Dravik_ChunkType_ChunkLinkFieldInfoType>
Dravik_ChunkType_TrainingProfile::GetChunkLinkFields() const {
    // Built on the first call and not at start-up, because it asks for the ids of two other chunk
    // types, and C++ fixes no order between the start-up objects of different source files. The
    // two type ids at the end are what let one link point to either an area or a route.
    static const Dravik_ChunkType_ChunkLinkFieldInfoType field{
        0,
        "Area or Route",
        "Areas or Routes",
        Dravik_GetSortingAndFilteringKey_AreaOrRouteName(),
        Dravik_GetMilitaryOperatingAreaChunkTypeId(),
        Dravik_GetMilitaryTrainingRouteChunkTypeId()};
    return Dravik_OneChunkLinkField(field);
}

namespace {
// Another token is one power level up.
const KV_FieldKind<Dravik_NoisefilePowerSettingToken> FieldKind_Power{
    Dravik_SetNoisefilePowerSettingToken, Dravik_GetNoisefilePowerSettingToken,
    KV_HashWithOperator<Dravik_NoisefilePowerSettingToken>,
    KV_EqualByHash<Dravik_NoisefilePowerSettingToken, KV_HashWithOperator<Dravik_NoisefilePowerSettingToken>>,
    [](const Dravik_NoisefilePowerSettingToken &v) {
        // Starting from a copy keeps everything else in the token, so the two differ in level
        // alone: a token at level 80 gives one at 81.
        Dravik_NoisefilePowerSettingToken other = v;
        other.SetPowerLevel(v.GetPowerLevel() + 1.0);
        return other;
    }};
} // namespace

// The link is hashed after the counts and stored last, after the bands, as route-model case files
// have it.
const KV_FieldList<Dravik_Chunk_TrainingProfile> &Dravik_Chunk_TrainingProfile::GetFieldList() {
    using Profile = Dravik_Chunk_TrainingProfile;
    // The order of the declarations matters. The engine's default reads the aircraft, and the
    // power units' default reads both the aircraft and the engine, so each must be filled in
    // before the next. The aircraft and engine also feed the list hash, unlike the power, speed,
    // distance, time and bands, which feed only the undo and full hashes.
    static const Dravik_ChunkFieldList<Profile> list([](KV_FieldList<Profile> &l) {
        AddDailyOperationFields(l, &Profile::NumOperations_Day, &Profile::NumOperations_Evening,
                                &Profile::NumOperations_Night);
        AddLinkField(l, "AreaOrRoute", "Area or Route").SavedInStage(1);
        // Each default follows the aircraft and the names before it.
        l.Add(
             "Aircraft", &Profile::Aircraft, KV_FieldKind_Text,
             [](const Profile &) { return Dravik_GetDefaultRivvelAircraft_Flyover(); }, KV_FieldChecksum_All)
            .Label("Aircraft");
        // The default engine is looked up for the aircraft the profile holds at that moment.
        // Moving this field ahead of the aircraft would pick an engine for an aircraft that is not
        // set yet.
        l.Add(
             "Engine", &Profile::Engine, KV_FieldKind_Text,
             [](const Profile &p) {
                 return Dravik_GetDefaultEngine_Flyover(Dravik_NoisefileFlavor_Rivvel, p.Aircraft);
             },
             KV_FieldChecksum_All)
            .Label("Engine");
        // Depends on two earlier fields: the same aircraft can have a different default here once
        // its engine differs.
        l.Add(
             "PowerUnits", &Profile::PowerUnits, KV_FieldKind_Text,
             [](const Profile &p) {
                 return Dravik_GetDefaultPowerUnits_Flyover(Dravik_NoisefileFlavor_Rivvel, p.Aircraft,
                                                            p.Engine);
             },
             KV_FieldChecksum_UndoAndFull)
            .Label("&Power");
        l.Add("Power", &Profile::NoisefilePowerSetting, FieldKind_Power, Dravik_NoisefilePowerSettingToken(),
              KV_FieldChecksum_UndoAndFull)
            .Label("Power");
        // A speed, distance or time the page would refuse is read as stored and named by the case check.
        Dravik_HoldToPageLimits(l.Add("Airspeed", &Profile::Airspeed, KV_FieldKind_Double,
                                      DefaultAirspeedKnots, KV_FieldChecksum_UndoAndFull)
                                    .Label("Airspeed")
                                    .Units("kts")
                                    .Quantity("Airspeed"),
                                Dravik_GetMinRivvelAirspeed(), Dravik_GetMaxRivvelAirspeed());
        Dravik_HoldToPageLimits(l.Add("StandoffDistance", &Profile::StandoffDistance, KV_FieldKind_Double,
                                      0.0, KV_FieldChecksum_UndoAndFull)
                                    .Label("Stan&doff")
                                    .Units("m")
                                    .Quantity("LongDistance"),
                                Dravik_GetMinRivvelStandoffDistance(), Dravik_GetMaxRivvelStandoffDistance());
        Dravik_HoldToPageLimits(l.Add("AirTime", &Profile::AirTime, KV_FieldKind_Double,
                                      DefaultAirTimeSeconds, KV_FieldChecksum_UndoAndFull)
                                    .Label("Air Ti&me")
                                    .Units("s")
                                    .Quantity("ElapsedTime"),
                                Dravik_GetMinRivvelAirTime(), Dravik_GetMaxRivvelAirTime());
        l.Add(
             "AltitudeBands", &Profile::AltitudeBands,
             Dravik_FieldKind_Array<Dravik_TrainingProfileAltitudeBand, Dravik_SetTrainingProfileAltitudeBand,
                                    Dravik_GetTrainingProfileAltitudeBand>(),
             KV_Array<Dravik_TrainingProfileAltitudeBand>(), KV_FieldChecksum_UndoAndFull)
            .Label("Altitude Bands");
        // Limits can be attached directly to a plain number field, as above, but the power level
        // and the bands' values sit inside larger values. This walk visits them by hand, so a new
        // limited member of a band needs its own line here.
        Dravik_AddValuesOutsideLimitsWalk<Profile>(
            [](const Profile &p, const Dravik_PageLimitsFinder &finder) {
                // The power's level is named below its key ("Power/Power").
                Dravik_FindPowerOutsideLimits("Power", p.NoisefilePowerSetting, finder,
                                              Dravik_DeclarationOf<Profile>("Power").Label);
                for (int32_t i = 0; i < p.AltitudeBands.GetLength(); ++i) {
                    const Dravik_TrainingProfileAltitudeBand &band = p.AltitudeBands[i];
                    // Ties each finding to its place in the array, so that a value in the second
                    // band is reported under index 1.
                    const Dravik_PageLimitsFinder element = finder.Element("AltitudeBands", i);
                    element.Altitude("Floor", band.GetFloor(), Dravik_LowestHeightAboveGround,
                                     Dravik_AltitudeBandHeadings.Floor);
                    // No lower limit is given for a ceiling. That it does not lie below its floor
                    // is a comparison of two values, made in CheckAltitudeBands.
                    element.Altitude("Ceiling", band.GetCeiling(), std::nullopt,
                                     Dravik_AltitudeBandHeadings.Ceiling);
                    element.Number("RelativeUtilization", band.GetRelativeUtilization(),
                                   Dravik_GetMinRelativeUtilization(), Dravik_GetMaxRelativeUtilization(),
                                   Dravik_ShownUnit(), Dravik_AltitudeBandHeadings.RelativeUtilization);
                }
            });
    });
    return list;
}

// The defaults live in the field list alone, so a new profile starts with the same values that the
// list declares, set in an order that lets the engine and power units follow the aircraft.
Dravik_Chunk_TrainingProfile::Dravik_Chunk_TrainingProfile() {
    GetFieldList().SetToDefaults(*this);
}

// False both when no link is set and when the link names something other than an area of this
// case. A false answer therefore does not mean that the profile belongs to a route; callers ask
// AssociatedWithRoute as well.
bool Dravik_Chunk_TrainingProfile::AssociatedWithArea() const {
    return Dravik_GetMilitaryOperatingArea(GetAreaOrRoute(), *GetContainingCase()) != nullptr;
}

bool Dravik_Chunk_TrainingProfile::AssociatedWithRoute() const {
    return Dravik_GetMilitaryTrainingRoute(GetAreaOrRoute(), *GetContainingCase()) != nullptr;
}

// The braces must keep the order undo, list, full. The flags on each field decide which of the
// three it feeds, so a change of airspeed alters the undo and full hashes but not the list hash.
void Dravik_Chunk_TrainingProfile::Hash(KV_Hasher &undo, KV_Hasher &list, KV_Hasher &full) const {
    GetFieldList().Hash(*this, {&undo, &list, &full});
}

// Calls Dravik_Chunk directly and not the linking class in between, because the link is one of the
// fields in the list and is written there.
void Dravik_Chunk_TrainingProfile::SaveToFolder(KV_RegistryFolder *folder) const {
    Dravik_Chunk::SaveToFolder(folder);
    GetFieldList().Save(*this, folder);
}

// The field list writes straight into the members through pointers and so bypasses the setters.
// The update is therefore noted here once, before the fields change, as the setters of these
// chunks do.
void Dravik_Chunk_TrainingProfile::LoadFromFolder(const KV_RegistryFolder *folder) {
    Dravik_LinkingOperationChunk::LoadFromFolder(folder);
    NoteUpdate();
    GetFieldList().Load(*this, folder);
}

KV_String Dravik_Chunk_TrainingProfile::GetSortingAndFilteringKeyValue(const KV_UID &key, Dravik_Case &aCase,
                                                                       bool flag) const {
    // An id that finds neither an area nor a route leaves linked null. The previous name of the
    // linked chunk goes along, so the helper has something to work with in that case too.
    if (key == Dravik_GetSortingAndFilteringKey_AreaOrRouteName()) {
        const Dravik_Chunk *area = Dravik_GetMilitaryOperatingArea(GetAreaOrRoute(), aCase);
        const Dravik_Chunk *linked = area ? area : Dravik_GetMilitaryTrainingRoute(GetAreaOrRoute(), aCase);
        return Dravik_LinkedChunkSortingValue(linked, GetPreviousLinkedChunkName(), flag);
    }
    // The type is derived from the link and not stored, so relinking a profile from an area to a
    // route moves it to the other group without any field of its own changing. A profile with no
    // valid link gets the none label.
    if (key == Dravik_GetSortingAndFilteringKey_TrainingProfileType()) {
        if (AssociatedWithArea())
            return Dravik_Chunk_TrainingProfile_GetTypeName_MOA();
        if (AssociatedWithRoute())
            return Dravik_Chunk_TrainingProfile_GetTypeName_MTR();
        return Dravik_GetNoneLabel();
    }
    if (key == Dravik_GetSortingAndFilteringKey_AircraftName())
        return Aircraft;
    if (key == Dravik_GetSortingAndFilteringKey_EngineName())
        return Engine;
    return Dravik_Chunk::GetSortingAndFilteringKeyValue(key, aCase, flag);
}

KV_UID Dravik_GetTrainingProfileChunkTypeId() {
    return ChunkType_TrainingProfile.GetId();
}
const Dravik_ChunkType *Dravik_GetTrainingProfileChunkType() {
    return &ChunkType_TrainingProfile;
}

Dravik_Chunk_TrainingProfile *Dravik_AddTrainingProfile(Dravik_Case &aCase) {
    return Dravik_AddTrainingProfile(KV_UID(), aCase);
}

// Both adders end here; the shorter one passes a default-constructed id.
Dravik_Chunk_TrainingProfile *Dravik_AddTrainingProfile(const KV_UID &instanceId, Dravik_Case &aCase) {
    return Dravik_AddOperationChunk<Dravik_Chunk_TrainingProfile>(ChunkType_TrainingProfile.GetId(),
                                                                  instanceId, aCase, "NewTrainingProfile");
}

Dravik_Chunk_TrainingProfile *Dravik_GetTrainingProfile(const KV_UID &instanceId, Dravik_Case &aCase) {
    return Dravik_FindOperationChunk<Dravik_Chunk_TrainingProfile>(instanceId, aCase);
}

// A name is looked up together with the type id, whereas the finder above passes only the instance
// id.
Dravik_Chunk_TrainingProfile *Dravik_GetTrainingProfile(const KV_String &name, Dravik_Case &aCase) {
    return Dravik_FindOperationChunk<Dravik_Chunk_TrainingProfile>(ChunkType_TrainingProfile.GetId(), name,
                                                                   aCase);
}

// The cast relies on CreateNewInstance making a Dravik_Chunk_TrainingProfile for this type id.
KV_ReadOnlyIterator<Dravik_Chunk_TrainingProfile *> Dravik_GetTrainingProfiles(Dravik_Case &aCase) {
    return Dravik_ChunkIteratorUpcast<Dravik_Chunk_TrainingProfile>(
        aCase.GetChunksByTypeId(ChunkType_TrainingProfile.GetId()));
}

KV_UID Dravik_GetDefaultTrainingProfileInstanceId(Dravik_Case &aCase) {
    return Dravik_GetDefaultOperationInstanceId(ChunkType_TrainingProfile.GetId(), aCase);
}

void Dravik_ChunkType_TrainingProfile::AddTypeSpecificSymbols(
    KV_ReadOnlyValueIteratorFactory<Dravik_SymbolInfo> &symbols) const {
    Dravik_AddTypeSymbols(Dravik_SymbolListId::TrainingProfile, *this, symbols);
}

// The long names serve as values of the profile type sorting key; the short ones further down are
// the text of the type symbol. Each is built on first use and then handed out as a copy.
KV_String Dravik_Chunk_TrainingProfile_GetTypeName_MOA() {
    static const KV_String name("Military Operations Area Profiles");
    return name;
}
KV_String Dravik_Chunk_TrainingProfile_GetTypeName_MTR() {
    static const KV_String name("Military Training Route Profiles");
    return name;
}
KV_String Dravik_Chunk_TrainingProfile_GetShortTypeName_MOA() {
    static const KV_String name("MOA");
    return name;
}
KV_String Dravik_Chunk_TrainingProfile_GetShortTypeName_MTR() {
    static const KV_String name("MTR");
    return name;
}

// One and two thousand feet above ground.
Dravik_TrainingProfileAltitudeBand::Dravik_TrainingProfileAltitudeBand()
    : Floor(304.8, Dravik_AltitudeReference_AGL), Ceiling(609.6, Dravik_AltitudeReference_AGL),
      RelativeUtilization(1.0) {}

// Covers all three values of a band. A member added to the band but left out here could change
// without the hash showing it.
KV_Hasher &operator<<(KV_Hasher &h, const Dravik_TrainingProfileAltitudeBand &band) {
    return h << band.GetFloor() << band.GetCeiling() << band.GetRelativeUtilization();
}

// A band takes a subfolder of its own under the key, so its three value names cannot clash with
// those of other bands. The names must match the ones that the reader below asks for.
void Dravik_SetTrainingProfileAltitudeBand(KV_RegistryFolder *folder, const KV_String &key,
                                           const Dravik_TrainingProfileAltitudeBand &band) {
    KV_RegistryFolder *sub = folder->GetFolder(key);
    Dravik_SetAltitude(sub, "Floor", band.GetFloor());
    Dravik_SetAltitude(sub, "Ceiling", band.GetCeiling());
    KV_SetDouble(sub, "RelativeUtilization", band.GetRelativeUtilization());
}

Dravik_TrainingProfileAltitudeBand
Dravik_GetTrainingProfileAltitudeBand(const KV_RegistryFolder *folder, const KV_String &key,
                                      const Dravik_TrainingProfileAltitudeBand &defaultBand) {
    // Reading only looks for the folder and does not create it. Without one, the whole default
    // band is returned; with one, each value falls back separately, so a folder that holds only a
    // floor takes its ceiling and utilization from defaultBand.
    const KV_RegistryFolder *sub = folder->GetFolderIfExists(key);
    if (!sub)
        return defaultBand;
    Dravik_TrainingProfileAltitudeBand band;
    band.SetFloor(Dravik_GetAltitude(sub, "Floor", defaultBand.GetFloor()));
    band.SetCeiling(Dravik_GetAltitude(sub, "Ceiling", defaultBand.GetCeiling()));
    // A utilization or altitude the page would refuse is read as stored and named by the case check.
    band.SetRelativeUtilization(
        Dravik_GetFiniteDouble(sub, "RelativeUtilization", defaultBand.GetRelativeUtilization()));
    return band;
}

// An empty result means there is nothing to show, either because the path is not that of the power
// or because the noise data has no match. The aircraft goes through substitution first, so the
// answer is for the aircraft that stands in for the entered one.
std::optional<KV_String> Dravik_Chunk_TrainingProfile::GetPowerTheRunUses(const KV_String &path) const {
    if (!Dravik_IsPowerFolderPath(path, "Power"))
        return std::nullopt;
    // The lookup throws when it finds no match. Catching it here keeps an unfinished profile, for
    // example one with no engine yet, from ending the caller's work.
    try {
        return Dravik_PowerTheRunUsesText(
            NoisefilePowerSetting.GetFlyoverPowerSettingToUse(Dravik_NoisefileFlavor_Rivvel,
                                                              Dravik_Aircraft_ResolveSubstitutions(Aircraft),
                                                              Engine, PowerUnits),
            PowerUnits, path);
    } catch (const KV_Exception &) {
        // No record of the noise data fits: the run refuses the profile, and its check says so.
        return std::nullopt;
    }
}

void Dravik_Chunk_TrainingProfile::CheckCase(Dravik_MessageSetGenerator &generator) const {
    Dravik_Chunk::CheckCase(generator);
    CheckAircraft(generator);
    if (!IsAreaOrRouteSet())
        generator.AddError("The area or route (i.e., the MOA or MTR) hasn't been set for the following "
                           "airspace profiles.",
                           GetInstanceId());
    const Dravik_Chunk_Site *site = Dravik_GetSite(*GetContainingCase());
    // Evening operations count only when the site divides the day into three periods. With counts
    // of 0 day, 5 evening and 0 night, a three-period site gives no warning, but any other setting
    // does, since the 5 is then left out.
    const bool evening = site->GetNumDailyPeriods() == Dravik_Chunk_Site::NumDailyPeriods_3;
    if (NumOperations_Day == 0 && NumOperations_Night == 0 && (!evening || NumOperations_Evening == 0))
        generator.AddWarning("The following airspace profiles have zero operations.", GetInstanceId());
    CheckAltitudeBands(generator);
}

// The tests form a chain because each lookup needs the names before it to be valid: an engine can
// only be judged for a known aircraft, and power units only for a known engine. At most one error
// is added, so a wrong aircraft does not also bring complaints about its engine.
void Dravik_Chunk_TrainingProfile::CheckAircraft(Dravik_MessageSetGenerator &generator) const {
    const KV_String resolved = Dravik_Aircraft_ResolveSubstitutions(Aircraft);
    // The aircraft as a refusal names it, made only for one.
    const auto named = [&] { return Dravik_Aircraft_SubstituteText(resolved, Aircraft); };
    if (!Dravik_IsRivvelAircraft_Flyover(resolved))
        generator.AddError(named() + " is not in the library of recognized Rivvel aircraft.",
                           GetInstanceId());
    else if (Engine.IsEmpty())
        generator.AddError("The following airspace profiles have no engine.", GetInstanceId());
    else if (!Dravik_IsEngine_Flyover(Dravik_NoisefileFlavor_Rivvel, resolved, Engine))
        generator.AddError(Engine + " is not in the library of recognized engines for Rivvel aircraft " +
                               named() + ".",
                           GetInstanceId());
    else if (!Dravik_IsPowerUnits_Flyover(Dravik_NoisefileFlavor_Rivvel, resolved, Engine, PowerUnits))
        generator.AddError(PowerUnits +
                               " is not in the library of recognized power units for Rivvel aircraft " +
                               named() + " and engine " + Engine + ".",
                           GetInstanceId());
    // A fixed power runs at a fixed setting of the noise data: a level that none has would run at
    // another power than the profile gives.
    else if (const std::optional<KV_String> refusal = Dravik_FixedPowerRefusal(
                 NoisefilePowerSetting, Dravik_NoisefileFlavor_Rivvel, Dravik_Noisefile_RecordType_Flyover,
                 resolved, named(), Engine, KV_String(), PowerUnits)) {
        // Unlike the messages above, this one names the profile in its text, because the refusal
        // that follows is particular to that profile's power.
        generator.AddError(KV_Format("In the airspace profile \"{$1}\", ", GetInstanceName()) + *refusal +
                               ".",
                           GetInstanceId());
        // Applies to the message added last, so it must directly follow the AddError it belongs
        // to. It ties the error to the Power field.
        generator.SetFieldKeyOfLastMessage("Power");
    }
}

// Gathers its findings over all bands and reports afterwards, so a profile appears at most once
// under each message however many of its bands are at fault.
void Dravik_Chunk_TrainingProfile::CheckAltitudeBands(Dravik_MessageSetGenerator &generator) const {
    const int32_t n = AltitudeBands.GetLength();
    // Returns at once, since with no bands the loop would leave utilized false and add a second
    // error about zero utilization.
    if (n == 0) {
        generator.AddError("The following airspace profiles have no altitude bands.  Every airspace profile "
                           "must have at least one.",
                           GetInstanceId());
        return;
    }
    Dravik_Case &aCase = *GetContainingCase();
    bool utilized = false;
    bool inverted = false;
    for (int32_t i = 0; i < n; ++i) {
        const Dravik_TrainingProfileAltitudeBand &band = AltitudeBands[i];
        // Floor and ceiling each carry their own altitude reference, so their magnitudes cannot
        // simply be compared; the helper is given the case as well. Once one inverted band is
        // found, the rest are not compared.
        inverted = inverted || Dravik_FloorLiesAboveCeiling(band.GetFloor(), band.GetCeiling(), aCase);
        // One positive weight is enough: weights of 0 and 0.5 pass, while 0 and 0 lead to the
        // error below.
        utilized = utilized || band.GetRelativeUtilization() > 0;
    }
    if (inverted)
        generator.AddError(
            "Each of the following airspace profiles has at least one altitude band whose floor "
            "is higher than its ceiling.",
            GetInstanceId());
    if (!utilized)
        generator.AddError("Each of the following airspace profiles has zero utilization.  The relative "
                           "utilization of at least one of the altitude bands must be greater than zero.",
                           GetInstanceId());
}

// Gives a band's share of the total weight in percent. The weights need not add up to 1 or 100:
// with weights 1 and 3 the divisor is 4, and the shares are 25 and 75. The index must be that of
// an existing band.
double Dravik_Chunk_TrainingProfile::GetAltitudeBandShare(int32_t i) const {
    double divisor = 0.0;
    for (int32_t k = 0; k < AltitudeBands.GetLength(); ++k)
        divisor += AltitudeBands[k].GetRelativeUtilization();
    // With weights of 0 throughout, this makes the share 0 and avoids dividing zero by zero.
    // CheckAltitudeBands reports such a profile separately.
    if (divisor == 0.0)
        divisor = 1.0;
    // Divided first, so that the share of a weight near the largest number stays a number.
    return AltitudeBands[i].GetRelativeUtilization() / divisor * 100.0;
}

// symbolText carries the symbol in and its replacement out. Each branch overwrites it, so the
// tests must stay one else-if chain: a separate later test would compare the replacement text
// instead of the symbol. Symbols not known here go to the base class, which decides the result.
bool Dravik_Chunk_TrainingProfile::ProcessPlainTextSymbol(KV_String &symbolText, const KV_String &argument,
                                                          bool units) const {
    Dravik_Case &aCase = *GetContainingCase();
    if (Dravik_IsSymbol(symbolText, Dravik_Symbol_TrainingProfile_Name))
        symbolText = GetInstanceName();
    else if (Dravik_IsSymbol(symbolText, Dravik_Symbol_TrainingProfile_LongName))
        symbolText = GetLongName();
    else if (Dravik_IsSymbol(symbolText, Dravik_Symbol_TrainingProfile_Names))
        symbolText = Dravik_CreateCompositeObjectName(GetInstanceName(), GetLongName());
    else if (Dravik_IsSymbol(symbolText, Dravik_Symbol_TrainingProfile_DayOps))
        symbolText = KV_ToString(NumOperations_Day, "-e");
    else if (Dravik_IsSymbol(symbolText, Dravik_Symbol_TrainingProfile_EveningOps))
        symbolText = KV_ToString(NumOperations_Evening, "-e");
    else if (Dravik_IsSymbol(symbolText, Dravik_Symbol_TrainingProfile_NightOps))
        symbolText = KV_ToString(NumOperations_Night, "-e");
    else if (Dravik_IsSymbol(symbolText, Dravik_Symbol_TrainingProfile_Aircraft))
        symbolText = Aircraft;
    else if (Dravik_IsSymbol(symbolText, Dravik_Symbol_TrainingProfile_Engine))
        symbolText = Engine;
    else if (Dravik_IsSymbol(symbolText, Dravik_Symbol_TrainingProfile_PowerUnits))
        symbolText = PowerUnits;
    else if (Dravik_IsSymbol(symbolText, Dravik_Symbol_TrainingProfile_PowerSetting))
        symbolText = NoisefilePowerSetting
                         .GetFlyoverPowerSettingToDisplay(Dravik_NoisefileFlavor_Rivvel,
                                                          Dravik_Aircraft_ResolveSubstitutions(Aircraft),
                                                          Engine, PowerUnits)
                         .TextWithUnits;
    else if (Dravik_IsSymbol(symbolText, Dravik_Symbol_TrainingProfile_Airspeed))
        symbolText = Dravik_GetMetrics(aCase)->GetUnits_Airspeed().Format(Airspeed, units);
    else if (Dravik_IsSymbol(symbolText, Dravik_Symbol_TrainingProfile_Type))
        symbolText = AssociatedWithArea()    ? Dravik_Chunk_TrainingProfile_GetShortTypeName_MOA()
                     : AssociatedWithRoute() ? Dravik_Chunk_TrainingProfile_GetShortTypeName_MTR()
                                             : Dravik_GetNoneLabel();
    else if (Dravik_IsSymbol(symbolText, Dravik_Symbol_TrainingProfile_AreaOrRouteName))
        return ProcessAreaOrRouteSymbol(symbolText, argument, units, false);
    else if (Dravik_IsSymbol(symbolText, Dravik_Symbol_TrainingProfile_AreaOrRouteNames))
        return ProcessAreaOrRouteSymbol(symbolText, argument, units, true);
    else
        return Dravik_Chunk::ProcessPlainTextSymbol(symbolText, argument, units);
    return true;
}

// The linked area's or route's own name symbol answers.
bool Dravik_Chunk_TrainingProfile::ProcessAreaOrRouteSymbol(KV_String &symbolText, const KV_String &argument,
                                                            bool units, bool withLongName) const {
    Dravik_Case &aCase = *GetContainingCase();
    // Swaps the profile's symbol for the matching one of the linked chunk and lets that chunk
    // replace it in turn. For a linked area with withLongName false, symbolText first becomes the
    // area's name symbol and then the area's name. The area's own handling of names therefore
    // applies here as well.
    if (const Dravik_Chunk *area = Dravik_GetMilitaryOperatingArea(GetAreaOrRoute(), aCase)) {
        symbolText = (withLongName ? Dravik_Symbol_MilitaryOperatingArea_Names
                                   : Dravik_Symbol_MilitaryOperatingArea_Name)
                         .SymbolUpperCase;
        return area->ProcessPlainTextSymbol(symbolText, argument, units);
    }
    if (const Dravik_Chunk *route = Dravik_GetMilitaryTrainingRoute(GetAreaOrRoute(), aCase)) {
        symbolText = (withLongName ? Dravik_Symbol_MilitaryTrainingRoute_Names
                                   : Dravik_Symbol_MilitaryTrainingRoute_Name)
                         .SymbolUpperCase;
        return route->ProcessPlainTextSymbol(symbolText, argument, units);
    }
    // A link that is unset or finds nothing still counts as answered, so the report shows the none
    // label and not the raw symbol.
    symbolText = Dravik_GetNoneLabel();
    return true;
}

bool Dravik_Chunk_TrainingProfile::ProcessFlowObjectSymbol(const KV_String &symbolText,
                                                           const KV_String &argument,
                                                           KVFO_DocumentStream &stream) const {
    // The table needs this class's bands and is therefore handled first. Notes come next, and the
    // base class is asked only if neither matched, since the || stops at the first true.
    if (Dravik_IsSymbol(symbolText, Dravik_Symbol_TrainingProfile_AltitudeBandTable)) {
        Dravik_CreateTrainingProfileAltitudeBandTable(stream, this);
        return true;
    }
    return Dravik_ProcessNotesFlowSymbol(*this, symbolText, stream) ||
           Dravik_Chunk::ProcessFlowObjectSymbol(symbolText, argument, stream);
}

namespace {
// Text placed between tags must be escaped first, or a character such as < or & in it would be
// read as markup.
KV_String EncodedText(const KV_String &text) {
    return KVXML_EncodeSpecialCharacters(text, KVFO_DocumentStream::TextEncodingFlags);
}

// The magnitude in the case's short-distance units and the altitude's own reference.
KV_String BandAltitudeText(const KVPU_PhysicalUnitsCategory &units, const Dravik_Altitude &altitude) {
    // The unit is left out because the column heading states it. The reference is added to each
    // value because it can differ from band to band, and even between a band's floor and ceiling.
    return units.Format(altitude.GetMagnitude(), false) + " " +
           Dravik_AltitudeReferenceToName(altitude.GetReference());
}
} // namespace

// Writes one heading row and then one row per band, in stored order. The heading's unit and the
// cells' numbers come from the same units object, so they agree whatever short-distance unit the
// case uses. The profile must belong to a case. With no bands, the table consists of the heading
// alone.
void Dravik_CreateTrainingProfileAltitudeBandTable(KVFO_DocumentStream &stream,
                                                   const Dravik_Chunk_TrainingProfile *profile) {
    const KVPU_PhysicalUnitsCategory &units =
        Dravik_GetMetrics(*profile->GetContainingCase())->GetUnits_ShortDistance();
    const KV_String unitsName = EncodedText(units.GetDefaultUnitsName());
    stream << "<kvfo_inlinetable cell_border_thickness='0 in' cell_left_margin   = '2 mm' cell_right_margin  "
              "= '2 mm' cell_top_margin    = '0 mm' cell_bottom_margin = '0 mm'>\n";
    stream << "<kvfo_row word_break_after='never' justification='center' vertical_justification='bottom' "
              "cell_bottom_border_thickness='0.25 mm' cell_bottom_margin = '1 mm'>\n";
    stream << "<kvfo_flowcell>Floor<kvfo_linebreak/>" << unitsName << "</kvfo_flowcell>\n";
    stream << "<kvfo_flowcell>Ceiling<kvfo_linebreak/>" << unitsName << "</kvfo_flowcell>\n";
    stream << "<kvfo_flowcell>Relative<kvfo_linebreak/>Utilization</kvfo_flowcell>\n";
    stream << "</kvfo_row>\n";
    const KV_Array<Dravik_TrainingProfileAltitudeBand> &bands = profile->GetAltitudeBands();
    for (int32_t i = 0; i < bands.GetLength(); ++i) {
        const Dravik_TrainingProfileAltitudeBand &band = bands[i];
        stream << "<kvfo_row word_break_after='never'>\n";
        // The order of the three cells must match that of the headings above. The utilization is
        // shown as the weight entered, not as the percentage that GetAltitudeBandShare works out.
        for (const KV_String &cell :
             {BandAltitudeText(units, band.GetFloor()), BandAltitudeText(units, band.GetCeiling()),
              KV_ToString(band.GetRelativeUtilization(), KV_String())})
            stream << "<kvfo_flowcell justification='right'>" << EncodedText(cell) << "</kvfo_flowcell>\n";
        stream << "</kvfo_row>\n";
    }
    stream << "</kvfo_inlinetable>";
}
