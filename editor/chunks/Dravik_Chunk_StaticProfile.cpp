/*
 * Describes engine runs on a static pad: heading, aircraft, engine, suppressor, power units and a
 * sequence of steps. One field list drives defaults, hashing, saving and loading, and its order
 * matters because later fields depend on the aircraft and on the names before them. The case check
 * compares those names with the noise libraries and the selected models, then goes through the
 * steps. The pad is held as a link, so symbols, sort values and the home view look it up in a case
 * when asked and allow for none being found.
 */
#include "Dravik_Chunk_StaticProfile.h"

#include "Dravik_Aircraft.h"
#include "Dravik_AirspaceSupport.h"
#include "Dravik_CaseCoordinates.h"
#include "Dravik_ChunkFieldKinds.h"
#include "Dravik_Chunk_Site.h"
#include "Dravik_Chunk_StaticPad.h"
#include "Dravik_LinkedChunkText.h"
#include "Dravik_Message.h"
#include "Dravik_Model.h"
#include "Dravik_NoiseModelId.h"
#include "Dravik_SortingAndFilteringKeys.h"
#include "Dravik_StaticProfileTable.h"
#include "Dravik_Symbols.h"

#include "KV_Registry.h"
#include "KV_RegistrySequence.h"
#include "KV_ToString.h"
#include "TESSAM_Checksum.h"

#include <cmath>
#include <optional>

namespace {
constexpr char SourceFile[] = "editor/chunks/Dravik_Chunk_StaticProfile";

class Dravik_ChunkType_StaticProfile : public Dravik_OperationChunkType {
public:
    // The keys listed here are the ones GetSortingAndFilteringKeyValue answers itself, so a key
    // added in one place belongs in the other too.
    Dravik_ChunkType_StaticProfile()
        : Dravik_OperationChunkType("0012-fc34-0000-ce01-0330-d80f-2299-6d3a", "Static Profile",
                                    "Static Profiles", 9, 120, "Dravik_StaticProfileChunk_id", 99999,
                                    {Dravik_GetSortingAndFilteringKey_StaticPadName,
                                     Dravik_GetSortingAndFilteringKey_AircraftName,
                                     Dravik_GetSortingAndFilteringKey_EngineName,
                                     Dravik_GetSortingAndFilteringKey_NoiseSuppressorName,
                                     Dravik_GetSortingAndFilteringKey_NoiseModelName}) {}
    void AddTypeSpecificSymbols(KV_ReadOnlyValueIteratorFactory<Dravik_SymbolInfo> &symbols) const override;
    KV_ReadOnlyIterator<Dravik_ChunkType_ChunkLinkFieldInfoType> GetChunkLinkFields() const override;
    Dravik_Chunk *CreateNewInstance() const override { return new Dravik_Chunk_StaticProfile; }
};

const Dravik_ChunkType_StaticProfile ChunkType_StaticProfile;

// The run-up time below which a step counts as lasting no time at all.
constexpr double ZeroDurationSeconds = 1e-6;

using SegmentWriter = void (*)(KV_RegistryFolder *, const KV_String &, const Dravik_StaticProfileSegment &);

// The element writers in class order.
constexpr SegmentWriter ClassSegmentWriters[] = {
    Dravik_SetStaticProfileSegment_StaticProfileClass_Tessam,
    Dravik_SetStaticProfileSegment_StaticProfileClass_Orvat_Helicopter,
    Dravik_SetStaticProfileSegment_StaticProfileClass_Orvat_TiltRotor,
    Dravik_SetStaticProfileSegment_StaticProfileClass_Orvat_FixedWing,
    Dravik_SetStaticProfileSegment_StaticProfileClass_Orvat_FixedWingVectoredThrust,
    Dravik_SetStaticProfileSegment_StaticProfileClass_Unrecognized,
};

// Asks the current case rather than the one holding the profile, since a profile under
// construction has no case to ask. With no current case the default model set is used; a case
// without a site chunk gives a default-constructed set.
Dravik_NoiseModelIdSet CurrentCaseModels() {
    Dravik_Case *aCase = Dravik_GetCurrentCase();
    return aCase ? Dravik_GetSelectedNoiseModels(*aCase)
                 : Dravik_NoiseModelIdSet::GetDefaultNoiseModelIdSet();
}

// The comparison is exact against the upper-case form, so callers must pass upper-case text:
// "Name" would not match "NAME".
bool Is(const KV_String &symbolText, const Dravik_SymbolInfo &symbol) {
    return symbolText == symbol.SymbolUpperCase;
}

KV_String ModelNotSupportedText(const KV_String &aircraft, const char *model) {
    return "Aircraft " + aircraft +
           " is not supported by the selected noise model(s).  Either go to the \"Case\" "
           "window and select the " +
           model + " noise model, or else go to the static profile and select another aircraft.";
}
} // namespace

void Dravik_ChunkType_StaticProfile::AddTypeSpecificSymbols(
    KV_ReadOnlyValueIteratorFactory<Dravik_SymbolInfo> &symbols) const {
    Dravik_AddTypeSymbols(Dravik_SymbolListId::StaticProfile, *this, symbols);
}

KV_ReadOnlyIterator<Dravik_ChunkType_ChunkLinkFieldInfoType>
Dravik_ChunkType_StaticProfile::GetChunkLinkFields() const {
    // Built on the first call, not with the globals, because the pad's type id comes from a global
    // in another file, and the order in which files construct theirs is not fixed.
    static const Dravik_ChunkType_ChunkLinkFieldInfoType field{
        0,
        "Static Pad",
        "Static Pads",
        Dravik_GetSortingAndFilteringKey_StaticPadName(),
        Dravik_GetStaticPadChunkTypeId(),
        KV_UID()};
    return Dravik_OneChunkLinkField(field);
}

// The constructor, Hash, SaveToFolder and LoadFromFolder all work from this list, so a field added
// here joins them together. It is built once and shared by the profiles, which is why the lambdas
// take the profile as a parameter.
const KV_FieldList<Dravik_Chunk_StaticProfile> &Dravik_Chunk_StaticProfile::GetFieldList() {
    using Profile = Dravik_Chunk_StaticProfile;
    static const Dravik_ChunkFieldList<Profile> list([](KV_FieldList<Profile> &l) {
        AddLinkField(l, "StaticPad", "&Pad");
        // A heading the page would refuse is read as stored and named by the case check.
        Dravik_HoldToPageLimits(
            l.Add("Heading", &Profile::Heading, KV_FieldKind_Double, 0.0, KV_FieldChecksum_UndoAndFull)
                .Label("Heading")
                .Units("\xB0 mag")
                .Quantity("Heading"),
            Dravik_GetMinHeading(), Dravik_GetMaxHeading());
        // Each default follows the aircraft and the names before it.
        l.Add(
             "Aircraft", &Profile::Aircraft, KV_FieldKind_Text,
             [](const Profile &) { return GetDefaultValue_Aircraft(); }, KV_FieldChecksum_All)
            .Label("Aircraft");
        // The default needs the aircraft to be set already. Adding the engine ahead of the
        // aircraft would look up an engine for whatever name was there before.
        l.Add(
             "Engine", &Profile::Engine, KV_FieldKind_Text,
             [](const Profile &p) { return Dravik_GetDefaultEngine_Static(p.Aircraft); },
             KV_FieldChecksum_All)
            .Label("Engine");
        l.Add(
             "NoiseSuppressor", &Profile::NoiseSuppressor, KV_FieldKind_Text,
             [](const Profile &p) { return Dravik_GetDefaultNoiseSuppressor_Static(p.Aircraft, p.Engine); },
             KV_FieldChecksum_All)
            .Label("Supp&ressor");
        // The last link of the chain: the aircraft gives the engine, both give the suppressor, and
        // the three give the power units. Unlike those names, the units stay out of the list
        // checksum; they are not a sort key either.
        l.Add(
             "PowerUnits", &Profile::PowerUnits, KV_FieldKind_Text,
             [](const Profile &p) {
                 return Dravik_GetDefaultPowerUnits_Static(p.Aircraft, p.Engine, p.NoiseSuppressor);
             },
             KV_FieldChecksum_UndoAndFull)
            .Label("Power Units");
        // Stored with the fields the aircraft's class keeps, so after the aircraft.
        KV_RecordFieldOperations<Profile> segments;
        segments.Save = [](const Profile &p, KV_RegistryFolder *folder, const KV_String &key) {
            const Dravik_Chunk_StaticProfileClassType profileClass = p.GetProfileClass();
            // The class serves as an index, so it is held to the table first. With the enumerators
            // numbered as the six writers are ordered, 0 to 5 pass; another value writes no steps.
            // A new class needs its writer at the matching place in the table.
            if (profileClass < 0 || profileClass > Dravik_Chunk_StaticProfileClass_Unrecognized) {
                KV_AssertFailed("false", SourceFile);
                return;
            }
            KV_Array<Dravik_StaticProfileSegment> copy = p.Segments;
            KV_SetSequence<Dravik_StaticProfileSegment>(folder, key, ClassSegmentWriters[profileClass],
                                                        copy.GetIterator());
        };
        segments.Load = [](Profile &p, const KV_RegistryFolder *folder, const KV_String &key) {
            p.SetSegments(Dravik_GetArraySequence(folder, key, Dravik_GetStaticProfileSegment,
                                                  Dravik_StaticProfileSegment()));
        };
        segments.Hash = [](const Profile &p, KV_Hasher &h) { h << p.Segments; };
        // Two lists are equal when their hashes are, so a value that the hash operator leaves out
        // makes no difference here.
        segments.Equal = [](const Profile &a, const Profile &b) {
            return KV_EqualByHash<KV_Array<Dravik_StaticProfileSegment>,
                                  KV_HashWithOperator<KV_Array<Dravik_StaticProfileSegment>>>(a.Segments,
                                                                                              b.Segments);
        };
        segments.Copy = [](Profile &to, const Profile &from) { to.SetSegments(from.Segments); };
        segments.SetToDefault = [](Profile &p) { p.SetSegments(KV_Array<Dravik_StaticProfileSegment>()); };
        segments.ChangeToOther = [](Profile &p) {
            // One step fewer, or one default step on an empty profile.
            const int32_t n = p.Segments.GetLength();
            // The new length differs from n in each case, so the list does change: 3 steps become
            // the first 2, 1 becomes none, and 0 becomes a single default step.
            KV_Array<Dravik_StaticProfileSegment> other(n > 0 ? n - 1 : 1);
            for (int32_t i = 0; i + 1 < n; ++i)
                other[i] = p.Segments[i];
            p.SetSegments(other);
        };
        l.AddRecordField("Segments", segments, KV_FieldChecksum_UndoAndFull);
        Dravik_AddValuesOutsideLimitsWalk<Profile>(
            [](const Profile &p, const Dravik_PageLimitsFinder &finder) {
                Dravik_FindStaticProfileSegmentsOutsideLimits("Segments", p.Segments, finder);
            });
    });
    return list;
}

Dravik_Chunk_StaticProfile::Dravik_Chunk_StaticProfile() {
    GetFieldList().SetToDefaults(*this);
}

// Tessam wins when both models are selected. Orvat's default is taken when Orvat is selected,
// Tessam is not, and Orvat has a default to give. Otherwise the Tessam default is returned even
// with that model unselected, which CheckAircraft can then report.
KV_String Dravik_Chunk_StaticProfile::GetDefaultValue_Aircraft() {
    const Dravik_NoiseModelIdSet models = CurrentCaseModels();
    if (models.Contains(Dravik_NoiseModelId_Tessam))
        return Dravik_GetDefaultTessamAircraft_Static();
    if (models.Contains(Dravik_NoiseModelId_Orvat) && !Dravik_GetDefaultOrvatAircraft_Static().IsEmpty())
        return Dravik_GetDefaultOrvatAircraft_Static();
    return Dravik_GetDefaultTessamAircraft_Static();
}

Dravik_Chunk_StaticProfileClassType Dravik_Chunk_StaticProfile::GetProfileClass() const {
    return GetDravik_Chunk_StaticProfileClass(Aircraft);
}

void Dravik_Chunk_StaticProfile::Hash(KV_Hasher &undo, KV_Hasher &list, KV_Hasher &full) const {
    // The three hashers share one type, so the compiler would not notice a wrong order; keep them
    // as undo, list, full. The checksum flag given with a field decides which of them it feeds.
    GetFieldList().Hash(*this, {&undo, &list, &full});
}

void Dravik_Chunk_StaticProfile::SaveToFolder(KV_RegistryFolder *folder) const {
    Dravik_Chunk::SaveToFolder(folder);
    GetFieldList().Save(*this, folder);
}

void Dravik_Chunk_StaticProfile::LoadFromFolder(const KV_RegistryFolder *folder) {
    // The common keys and the pad link.
    Dravik_LinkingOperationChunk::LoadFromFolder(folder);
    NoteUpdate();
    // Older files kept the counts on the profile; its segments without counts of their own take them.
    Dravik_SetStaticProfileLegacyOperationCounts({KV_GetDouble(folder, "NumOperations_Day", 0.0),
                                                  KV_GetDouble(folder, "NumOperations_Evening", 0.0),
                                                  KV_GetDouble(folder, "NumOperations_Night", 0.0)});
    // Must come after the counts are handed over, since reading the steps uses them. The hand-over
    // names no profile, so the counts are kept outside this object; doing it on each load, with
    // 0.0 for a missing key, keeps one profile's counts from reaching the next.
    GetFieldList().Load(*this, folder);
    if (GetProfileClass() == Dravik_Chunk_StaticProfileClass_Unrecognized)
        Dravik_CheckPointsStoredForUnknownAircraft(*this, *folder, "Segments", "Aircraft", Aircraft);
}

void Dravik_Chunk_StaticProfile::CheckCase(Dravik_MessageSetGenerator &generator) const {
    Dravik_Chunk::CheckCase(generator);
    CheckAircraft(generator);
    Dravik_Case *aCase = GetContainingCase();
    // A profile outside a case and a link that finds no pad give the same error.
    if (!aCase || !Dravik_GetStaticPad(GetStaticPad(), *aCase))
        generator.AddError("The static pad hasn't been set for the following static profiles.",
                           GetInstanceId());
    CheckSegments(generator);
}

// Finds the step a path speaks of by testing the path against that of each step in turn. Paths
// count from 1 and the array from 0, so "Segments/3/Power" belongs to Segments[2]. An empty
// optional means that no step matched or that the noise data has no fitting record.
std::optional<KV_String> Dravik_Chunk_StaticProfile::GetPowerTheRunUses(const KV_String &path) const {
    for (int32_t i = 0; i < Segments.GetLength(); ++i) {
        if (!Dravik_IsPowerFolderPath(path, "Segments/" + KV_ToString(i + 1) + "/Power"))
            continue;
        try {
            return Dravik_PowerTheRunUsesText(
                Segments[i].GetNoisefilePowerSetting().GetStaticPowerSettingToUse(
                    Dravik_NoisefileFlavor_Tessam, Dravik_Aircraft_ResolveSubstitutions(Aircraft), Engine,
                    NoiseSuppressor, PowerUnits),
                PowerUnits, path);
        } catch (const KV_Exception &) {
            // No record of the noise data fits: the run refuses the profile, and its check says so.
            return std::nullopt;
        }
    }
    return std::nullopt;
}

void Dravik_Chunk_StaticProfile::CheckAircraft(Dravik_MessageSetGenerator &generator) const {
    const KV_String resolved = Dravik_Aircraft_ResolveSubstitutions(Aircraft);
    // The aircraft as a refusal names it, made only for one.
    const auto named = [&] { return Dravik_Aircraft_SubstituteText(resolved, Aircraft); };
    const bool tessam = Dravik_IsTessamAircraft_Static(resolved);
    const bool orvat = Dravik_IsOrvatAircraft_Static(resolved);
    // An aircraft in neither library ends the check, as the model and engine tests would have
    // nothing to look it up in.
    if (!tessam && !orvat) {
        generator.AddError(named() + " is not in the library of recognized static aircraft.",
                           GetInstanceId());
        return;
    }
    const Dravik_NoiseModelIdSet models = CurrentCaseModels();
    // The two model tests are separate, so an aircraft found in both libraries needs both models.
    // The error carries the site's id and the profile's, as a change to either can settle it.
    if (tessam && !models.Contains(Dravik_NoiseModelId_Tessam))
        generator.AddError(ModelNotSupportedText(named(), "Tessam"), Dravik_GetSiteChunkTypeId(),
                           GetInstanceId());
    if (orvat && !models.Contains(Dravik_NoiseModelId_Orvat))
        generator.AddError(ModelNotSupportedText(named(), "Orvat"), Dravik_GetSiteChunkTypeId(),
                           GetInstanceId());
    // Orvat knows no engines, suppressors or power units; the first mismatch hides the others.
    if (!tessam)
        return;
    // A name is looked up with the ones already accepted before it, so the chain stops at the
    // first failure: an unknown engine with an empty suppressor gives the engine error alone.
    // Power units have no test for empty and go straight to the lookup.
    if (Engine.IsEmpty())
        generator.AddError("The following static profiles have no engine.", GetInstanceId());
    else if (!Dravik_IsEngine_Static(resolved, Engine))
        generator.AddError(Engine + " is not in the library of recognized engines for aircraft " + named() +
                               ".",
                           GetInstanceId());
    else if (NoiseSuppressor.IsEmpty())
        generator.AddError("The following static profiles have no noise suppressor.", GetInstanceId());
    else if (!Dravik_IsNoiseSuppressor_Static(resolved, Engine, NoiseSuppressor))
        generator.AddError(NoiseSuppressor +
                               " is not in the library of recognized noise suppressors for aircraft " +
                               named() + " and engine " + Engine + ".",
                           GetInstanceId());
    else if (!Dravik_IsPowerUnits_Static(resolved, Engine, NoiseSuppressor, PowerUnits))
        generator.AddError(PowerUnits + " is not in the library of recognized power units for aircraft " +
                               named() + ", engine " + Engine + ", and noise suppressor " + NoiseSuppressor +
                               ".",
                           GetInstanceId());
}

void Dravik_Chunk_StaticProfile::CheckSegments(Dravik_MessageSetGenerator &generator) const {
    const int32_t n = Segments.GetLength();
    const int32_t limit = Dravik_GetTessamLimit_MaxNumStaticProfileSegments();
    if (n == 0) {
        generator.AddError("The following static profiles have no static profile segments.  Every static "
                           "profile must have at least one segment.",
                           GetInstanceId());
        return;
    }
    // A profile exactly at the limit passes. Above it the check ends here, so the loops below
    // don't run over an oversized list.
    if (n > limit) {
        generator.AddError("The following static profiles have too many static profile segments.  Tessam "
                           "imposes an upper limit of " +
                               KV_ToString(limit) + " segments per static profile.",
                           GetInstanceId());
        return;
    }
    // Power settings and operation counts are checked for Tessam aircraft alone; other profiles go
    // on to the duration test at the end.
    if (Dravik_IsTessamAircraft_Static(Dravik_Aircraft_ResolveSubstitutions(Aircraft))) {
        Dravik_Case *aCase = GetContainingCase();
        const Dravik_Chunk_Site *site = aCase ? Dravik_GetSite(*aCase) : nullptr;
        const bool evening = site && site->GetNumDailyPeriods() == Dravik_Chunk_Site::NumDailyPeriods_3;
        // A fixed power runs at a fixed setting of the noise data: a level that none has would run
        // at another power than the step gives.
        const KV_String resolved = Dravik_Aircraft_ResolveSubstitutions(Aircraft);
        const KV_String aircraftText = Dravik_Aircraft_SubstituteText(resolved, Aircraft);
        for (int32_t i = 0; i < n; ++i) {
            const Dravik_NoisefilePowerSettingToken &power = Segments[i].GetNoisefilePowerSetting();
            // The optional holds the reason for refusing, and an empty one means no error. The
            // loop goes on after an error because the message names its step, counted from 1, so a
            // profile with two refused steps gets two messages.
            if (const std::optional<KV_String> refusal = Dravik_FixedPowerRefusal(
                    power, Dravik_NoisefileFlavor_Tessam, Dravik_Noisefile_RecordType_Static, resolved,
                    aircraftText, Engine, NoiseSuppressor, PowerUnits))
                generator.AddError("In step " + KV_ToString(i + 1) + " of the following static profile, " +
                                       *refusal + ".",
                                   GetInstanceId());
        }
        for (int32_t i = 0; i < n; ++i) {
            const Dravik_StaticProfileSegment &s = Segments[i];
            // A step with day 0, evening 5 and night 0 gets the warning when the site has two
            // periods, as its evening count is then ignored, but not when it has three.
            if (s.GetNumOperations_Day() == 0 && s.GetNumOperations_Night() == 0 &&
                (!evening || s.GetNumOperations_Evening() == 0)) {
                generator.AddWarning(
                    "Each of the following static profiles has one or more segments with zero operations.",
                    GetInstanceId());
                break;
            }
        }
    }
    for (int32_t i = 0; i < n; ++i) {
        // Durations are compared with a tolerance: 0.0000005 seconds warns and 0.5 does not. This
        // loop runs whatever the aircraft.
        if (std::fabs(Segments[i].GetDuration()) <= ZeroDurationSeconds) {
            generator.AddWarning("Each of the following static profiles has one or more segments with a "
                                 "duration of zero seconds.",
                                 GetInstanceId());
            break;
        }
    }
}

// symbolText is both question and answer: it comes in as the symbol's name and goes out as its
// text, with true meaning answered. The comparisons must therefore come before it is overwritten.
// A symbol not matched here goes to the base class.
bool Dravik_Chunk_StaticProfile::ProcessPlainTextSymbol(KV_String &symbolText, const KV_String &argument,
                                                        bool flag) const {
    // Points at the chosen text, so the choice and the assignment stay apart. This needs
    // GetInstanceName and GetLongName to return references that are still valid at the assignment
    // below.
    const KV_String *value = nullptr;
    if (Is(symbolText, Dravik_Symbol_StaticProfile_Name))
        value = &GetInstanceName();
    else if (Is(symbolText, Dravik_Symbol_StaticProfile_LongName))
        value = &GetLongName();
    else if (Is(symbolText, Dravik_Symbol_StaticProfile_Aircraft))
        value = &Aircraft;
    else if (Is(symbolText, Dravik_Symbol_StaticProfile_Engine))
        value = &Engine;
    else if (Is(symbolText, Dravik_Symbol_StaticProfile_NoiseSuppressor))
        value = &NoiseSuppressor;
    if (value) {
        symbolText = *value;
        return true;
    }
    if (Is(symbolText, Dravik_Symbol_StaticProfile_Names)) {
        symbolText = Dravik_CreateCompositeObjectName(GetInstanceName(), GetLongName());
        return true;
    }
    if (Is(symbolText, Dravik_Symbol_StaticProfile_Heading)) {
        symbolText = Dravik_FormatAngle(Heading);
        if (flag)
            symbolText.Append(Dravik_Symbol_StaticProfile_Heading.Units);
        return true;
    }
    // The pad's own symbols, answered by the pad.
    const char *padSymbol = Is(symbolText, Dravik_Symbol_StaticProfile_PadName)    ? "NAME"
                            : Is(symbolText, Dravik_Symbol_StaticProfile_PadNames) ? "NAMES"
                            : Is(symbolText, Dravik_Symbol_StaticProfile_Location) ? "LOCATION"
                                                                                   : nullptr;
    if (padSymbol) {
        Dravik_Case *aCase = GetContainingCase();
        const Dravik_Chunk_StaticPad *pad = aCase ? Dravik_GetStaticPad(GetStaticPad(), *aCase) : nullptr;
        // Without a pad the symbol still counts as answered, with the label for none, so the base
        // class is not asked.
        if (!pad) {
            symbolText = Dravik_GetNoneLabel();
            return true;
        }
        // Puts the question to the pad in its own terms: the profile's PadNames symbol becomes
        // NAMES, and the pad then replaces that with its text.
        symbolText = padSymbol;
        return pad->ProcessPlainTextSymbol(symbolText, argument, flag);
    }
    return Dravik_Chunk::ProcessPlainTextSymbol(symbolText, argument, flag);
}

bool Dravik_Chunk_StaticProfile::ProcessFlowObjectSymbol(const KV_String &symbolText,
                                                         const KV_String &argument,
                                                         KVFO_DocumentStream &stream) const {
    if (Is(symbolText, Dravik_Symbol_StaticProfile_ProfileSegmentTable)) {
        Dravik_CreateStaticProfileTable(stream, this);
        return true;
    }
    if (Is(symbolText, Dravik_Symbol_StaticProfile_Notes)) {
        ProcessMultipleLineFlowObjectSymbol(GetNotes(), stream);
        return true;
    }
    return Dravik_Chunk::ProcessFlowObjectSymbol(symbolText, argument, stream);
}

KV_String Dravik_Chunk_StaticProfile::GetSortingAndFilteringKeyValue(const KV_UID &key, Dravik_Case &aCase,
                                                                     bool flag) const {
    // The pad is looked up in the case passed in, not in the containing one. The pointer may be
    // null; the name of the previous link goes along with it.
    if (key == Dravik_GetSortingAndFilteringKey_StaticPadName()) {
        return Dravik_LinkedChunkSortingValue(Dravik_GetStaticPad(GetStaticPad(), aCase),
                                              GetPreviousLinkedChunkName(), flag);
    }
    if (key == Dravik_GetSortingAndFilteringKey_AircraftName())
        return Aircraft;
    if (key == Dravik_GetSortingAndFilteringKey_EngineName())
        return Engine;
    if (key == Dravik_GetSortingAndFilteringKey_NoiseSuppressorName())
        return NoiseSuppressor;
    // The model is not stored but follows from the resolved aircraft. Tessam is tested first, so
    // an aircraft in both libraries sorts under Tessam, and one in neither gets the name for
    // unknown.
    if (key == Dravik_GetSortingAndFilteringKey_NoiseModelName()) {
        const KV_String resolved = Dravik_Aircraft_ResolveSubstitutions(Aircraft);
        if (Dravik_IsTessamAircraft_Static(resolved))
            return Dravik_NoiseModelIdToName(Dravik_NoiseModelId_Tessam);
        if (Dravik_IsOrvatAircraft_Static(resolved))
            return Dravik_NoiseModelIdToName(Dravik_NoiseModelId_Orvat);
        return Dravik_GetNoiseModelName_Unknown();
    }
    return Dravik_Chunk::GetSortingAndFilteringKeyValue(key, aCase, flag);
}

KV_UID Dravik_GetStaticProfileChunkTypeId() {
    return ChunkType_StaticProfile.GetId();
}
const Dravik_ChunkType *Dravik_GetStaticProfileChunkType() {
    return &ChunkType_StaticProfile;
}

Dravik_Chunk_StaticProfile *Dravik_AddStaticProfile(Dravik_Case &aCase) {
    return Dravik_AddStaticProfile(KV_UID(), aCase);
}

Dravik_Chunk_StaticProfile *Dravik_AddStaticProfile(const KV_UID &instanceId, Dravik_Case &aCase) {
    return Dravik_AddOperationChunk<Dravik_Chunk_StaticProfile>(ChunkType_StaticProfile.GetId(), instanceId,
                                                                aCase, "NewStaticProfile");
}

Dravik_Chunk_StaticProfile *Dravik_GetStaticProfile(const KV_UID &instanceId, Dravik_Case &aCase) {
    return Dravik_FindOperationChunk<Dravik_Chunk_StaticProfile>(instanceId, aCase);
}

// An id is enough to find a profile, but a name is looked up together with the type id.
Dravik_Chunk_StaticProfile *Dravik_GetStaticProfile(const KV_String &name, Dravik_Case &aCase) {
    return Dravik_FindOperationChunk<Dravik_Chunk_StaticProfile>(ChunkType_StaticProfile.GetId(), name,
                                                                 aCase);
}

KV_ReadOnlyIterator<Dravik_Chunk_StaticProfile *> Dravik_GetStaticProfiles(Dravik_Case &aCase) {
    return Dravik_ChunkIteratorUpcast<Dravik_Chunk_StaticProfile>(
        aCase.GetChunksByTypeId(ChunkType_StaticProfile.GetId()));
}

// Borrows the pad's view, so a profile opens on the place it is linked to; with no case or no pad
// it takes the base class's view.
Dravik_BBox Dravik_Chunk_StaticProfile::GetDefaultHomeView() const {
    Dravik_Case *aCase = GetContainingCase();
    const Dravik_Chunk_StaticPad *pad = aCase ? Dravik_GetStaticPad(GetStaticPad(), *aCase) : nullptr;
    return pad ? pad->GetDefaultHomeView() : Dravik_Chunk::GetDefaultHomeView();
}
