/*
 * Stores, checks and draws an attack run, a gunnery pass at a linked target. One field list drives
 * the defaults, hashing, saving and loading, with numeric limits attached to the fields; values
 * that contradict each other are left to CheckCase, which reports them as errors without changing
 * them. The target is held as an id and looked up in the containing case whenever it is needed, so
 * a run can exist without a target. The site's number of daily periods decides whether the evening
 * share counts, both in the check and in the shares handed out. The figure is built from the
 * target outward, with turtle cursors moving in the case's plane coordinates.
 */
#include "Dravik_Chunk_AttackRun.h"

#include "Dravik_Aircraft.h"
#include "Dravik_Brisan.h"
#include "Dravik_CaseCoordinates.h"
#include "Dravik_ChunkFieldKinds.h"
#include "Dravik_Chunk_Site.h"
#include "Dravik_Chunk_Target.h"
#include "Dravik_LinkedChunkText.h"
#include "Dravik_LocatedChunkSupport.h"
#include "Dravik_Message.h"
#include "Dravik_Model.h"
#include "Dravik_SortingAndFilteringKeys.h"

#include "KVCG_TurtleCursor.h"
#include "KV_Angles.h"
#include "KV_Registry.h"
#include "TESSAM_Checksum.h"

#include <algorithm>
#include <tuple>

namespace {
// Passed to the assertions below to say where they were raised.
constexpr char SourceFile[] = "editor/chunks/Dravik_Chunk_AttackRun";

// The gunnery model needs the firing to cease farther from the target than this.
constexpr double MinCeaseFireRange = 150.0;
// The evening and night shares may sum to a little over 100 as entered.
constexpr double ShareSumTolerance = 0.001;

class Dravik_ChunkType_AttackRun : public Dravik_OperationChunkType {
public:
    // The three key functions listed here are the ones GetSortingAndFilteringKeyValue compares
    // against. A key added to one place needs its counterpart in the other, or it falls through to
    // the base class. They are passed uncalled, so no key is fetched during static initialization.
    Dravik_ChunkType_AttackRun()
        : Dravik_OperationChunkType(
              "001f-0da0-0000-e35b-04e5-326d-f3dc-30c2", "Attack Run", "Attack Runs", 16, 95,
              "Dravik_PrintingSelectedObject_id;Dravik_AttackRunChunk_id", 99999,
              {Dravik_GetSortingAndFilteringKey_TargetName, Dravik_GetSortingAndFilteringKey_AircraftName,
               Dravik_GetSortingAndFilteringKey_MunitionName}) {}
    KV_ReadOnlyIterator<Dravik_ChunkType_ChunkLinkFieldInfoType> GetChunkLinkFields() const override;
    Dravik_Chunk *CreateNewInstance() const override { return new Dravik_Chunk_AttackRun; }
    void AddTypeSpecificSymbols(KV_ReadOnlyValueIteratorFactory<Dravik_SymbolInfo> &symbols) const override {
        Dravik_AddTypeSymbols(Dravik_SymbolListId::AttackRun, *this, symbols);
    }
};

const Dravik_ChunkType_AttackRun ChunkType_AttackRun;

} // namespace

KV_ReadOnlyIterator<Dravik_ChunkType_ChunkLinkFieldInfoType>
Dravik_ChunkType_AttackRun::GetChunkLinkFields() const {
    // Made on the first call, so the target's type id is not requested while static objects are
    // still being constructed. The one link described here is the one GetTarget and SetTarget work
    // on.
    static const Dravik_ChunkType_ChunkLinkFieldInfoType field{0,
                                                               "Target",
                                                               "Targets",
                                                               Dravik_GetSortingAndFilteringKey_TargetName(),
                                                               Dravik_GetTargetChunkTypeId(),
                                                               KV_UID()};
    return Dravik_OneChunkLinkField(field);
}

namespace {
// The header starts the member at 0; the constructor replaces that with this number through the
// field list.
constexpr int32_t DefaultNumberOfRoundsFiredPerYear = 1000;
} // namespace

// The link is stored first, with the common keys; its hashing place is after the shares.
const KV_FieldList<Dravik_Chunk_AttackRun> &Dravik_Chunk_AttackRun::GetFieldList() {
    using Run = Dravik_Chunk_AttackRun;
    using Numbers = NumbersType;
    // Built once, on first use, and shared by every run. The order of the calls inside is the
    // order of the fields, so moving one also moves its place in the hash.
    static const Dravik_ChunkFieldList<Run> list([](KV_FieldList<Run> &l) {
        // The member initializers of NumbersType are the one source of the default numbers.
        // Changing the 914.4 there changes the StartFireRange default here without a second edit.
        const Numbers defaults;
        // Every number is held to its input's limits on the page: a stored value outside them is
        // read as stored and named by the case check.
        // A number its page shows as a quantity of the case's units names it (its units are then the
        // stored ones); another's units are those its page writes beside it.
        auto addNumber = [&l, &defaults](const char *key, double Numbers::*member, const char *label,
                                         const char *units, double lowest, double highest,
                                         const char *quantity = nullptr) -> KV_Field<Run> & {
            // The member pointer serves twice: it tells the list which number inside Values to
            // use, and it picks that number's default out of the defaults object.
            KV_Field<Run> &field =
                Dravik_HoldToPageLimits(l.AddNested(key, &Run::Values, member, KV_FieldKind_Double,
                                                    defaults.*member, KV_FieldChecksum_UndoAndFull)
                                            .Label(label)
                                            .Units(units)
                                            .SavedInStage(1),
                                        lowest, highest);
            // Without a quantity the field keeps only the fixed units given above, as the degrees
            // and percentages do.
            return quantity ? field.Quantity(quantity) : field;
        };
        // Both shares use the same limits, each on its own. 70 and 60 could each be within them
        // and still sum to 130, which is why CheckShares looks at the pair.
        const double noShare = Dravik_GetMinShareOfOperations(),
                     wholeShare = Dravik_GetMaxShareOfOperations();
        addNumber("PercentOfOperations_Evening", &Numbers::PercentOfOperations_Evening, "E&xpenditure", "%",
                  noShare, wholeShare);
        addNumber("PercentOfOperations_Night", &Numbers::PercentOfOperations_Night, "E&xpenditure", "%",
                  noShare, wholeShare);
        // The key is the same text that GetLinkKey returns. Of the two fields that follow, the
        // munition's default is worked out from the run's aircraft, so the aircraft must already
        // hold its value when that default is taken.
        AddLinkField(l, "Target", "Target");
        // Lists show the aircraft and the munition.
        l.Add(
             "Aircraft", &Run::Aircraft, KV_FieldKind_Text,
             [](const Run &) { return Dravik_Brisan_GetDefaultAircraft(); }, KV_FieldChecksum_All)
            .Label("Aircraft")
            .SavedInStage(1);
        // The munition defaults to the first of the aircraft.
        l.Add(
             "Munition", &Run::Munition, KV_FieldKind_Text,
             [](const Run &r) { return Dravik_Brisan_GetDefaultMunition(r.Aircraft); }, KV_FieldChecksum_All)
            .Label("Munition")
            .SavedInStage(1);
        // Added apart from the others because it is a whole number kept directly in the chunk, not
        // a double inside Values.
        Dravik_HoldToPageLimits(l.Add("NumberOfRoundsFiredPerYear", &Run::NumberOfRoundsFiredPerYear,
                                      KV_FieldKind_Int32, DefaultNumberOfRoundsFiredPerYear,
                                      KV_FieldChecksum_UndoAndFull)
                                    .Label("E&xpenditure")
                                    .SavedInStage(1),
                                Dravik_GetMinRoundsFiredPerYear(), Dravik_GetMaxRoundsFiredPerYear());
        struct Range {
            double Lowest, Highest;
            const char *Quantity = nullptr;
        };
        // Ranges and heights share one pair of limits and differ only in the quantity they are
        // shown as. Headings, offsets, angles and sigma name no quantity, so the pointer stays
        // null for them.
        const Range heading{Dravik_GetMinHeading(), Dravik_GetMaxHeading()},
            offset{Dravik_GetMinFiringVolumeOffset(), Dravik_GetMaxFiringVolumeOffset()},
            range{Dravik_GetMinFiringRangeOrHeight(), Dravik_GetMaxFiringRangeOrHeight(), "LongDistance"},
            height{Dravik_GetMinFiringRangeOrHeight(), Dravik_GetMaxFiringRangeOrHeight(), "ShortDistance"},
            angle{Dravik_GetMinFiringAngle(), Dravik_GetMaxFiringAngle()},
            sigma{Dravik_GetMinFiringSigma(), Dravik_GetMaxFiringSigma()};
        // The rows must all have the same tuple type, since the braces form an initializer list; a
        // row with a member of another type, such as an int32_t, would not compile. Each row
        // becomes one field, in the order written.
        for (auto [key, member, label, units, limits] :
             {std::tuple{"NominalHeading", &Numbers::NominalHeading, "Hea&ding", "\xB0", heading},
              {"LeftOffset", &Numbers::LeftOffset, "Hea&ding", "\xB0", offset},
              {"RightOffset", &Numbers::RightOffset, "Hea&ding", "\xB0", offset},
              {"StartFireRange", &Numbers::StartFireRange, "&Range to Target", "m", range},
              {"NominalRange", &Numbers::NominalRange, "&Range to Target", "m", range},
              {"CeaseFireRange", &Numbers::CeaseFireRange, "&Range to Target", "m", range},
              {"MinFiringAngle", &Numbers::MinFiringAngle, "Firing Ang&le", "\xB0", angle},
              {"MaxFiringAngle", &Numbers::MaxFiringAngle, "Firing Ang&le", "\xB0", angle},
              {"MinFiringHeight", &Numbers::MinFiringHeight, "F&iring Height", "m", height},
              {"MaxFiringHeight", &Numbers::MaxFiringHeight, "F&iring Height", "m", height},
              {"Sigma", &Numbers::Sigma, "Sigma", "", sigma}})
            addNumber(key, member, label, units, limits.Lowest, limits.Highest, limits.Quantity);
    });
    return list;
}

Dravik_Chunk_AttackRun::Dravik_Chunk_AttackRun() {
    // Needed besides the member initializers, which leave the aircraft and munition empty and the
    // rounds at 0. Clone uses the copy constructor and so keeps the copied values.
    GetFieldList().SetToDefaults(*this);
}

void Dravik_Chunk_AttackRun::Hash(KV_Hasher &undo, KV_Hasher &list, KV_Hasher &full) const {
    GetFieldList().Hash(*this, {&undo, &list, &full});
}

void Dravik_Chunk_AttackRun::SaveToFolder(KV_RegistryFolder *folder) const {
    // The list's Save includes the target link, since AddLinkField made it one of the fields.
    Dravik_Chunk::SaveToFolder(folder);
    GetFieldList().Save(*this, folder);
}

void Dravik_Chunk_AttackRun::LoadFromFolder(const KV_RegistryFolder *folder) {
    // The base class reads its part first; the list then fills in the run's own fields.
    Dravik_LinkingOperationChunk::LoadFromFolder(folder);
    GetFieldList().Load(*this, folder);
}

// With three periods, an evening of 20 and a night of 30 leave a day of 50. With two periods the
// same run gives evening 0, night 30 and day 70, because the stored evening share is dropped
// before the day is worked out.
void Dravik_Chunk_AttackRun::GetPercentOfOperationsToUse(double &day, double &evening, double &night) const {
    Dravik_Case *aCase = GetContainingCase();
    const Dravik_Chunk_Site *site = aCase ? Dravik_GetSite(*aCase) : nullptr;
    KV_AssertText(site, "Site", SourceFile);
    // If there is no site, the run is treated as having two periods.
    const bool threePeriods = site && site->GetNumDailyPeriods() == Dravik_Chunk_Site::NumDailyPeriods_3;
    evening = threePeriods ? Values.PercentOfOperations_Evening : 0.0;
    night = Values.PercentOfOperations_Night;
    // The clamp affects the day alone. An evening of 50 and a night of 60 give a day of 0, and the
    // three then sum to 110; nothing is scaled back to 100.
    day = std::max(0.0, 100.0 - evening - night);
}

// Each check adds its own messages and none stops the ones after it, so a single pass can report a
// missing target, bad ranges and bad shares together. The target test looks the link up, so an id
// that finds no target in the case is reported like one that was never set.
void Dravik_Chunk_AttackRun::CheckCase(Dravik_MessageSetGenerator &generator) const {
    Dravik_Chunk::CheckCase(generator);
    Dravik_Case *aCase = GetContainingCase();
    if (!aCase || !Dravik_GetTarget(GetTarget(), *aCase))
        generator.AddError("The target hasn't been set for the following attack runs.", GetInstanceId());
    CheckAircraft(generator);
    CheckFiringGeometry(generator);
    CheckShares(generator);
}

// The library is asked about the name after substitution, while the message is built from both the
// resolved and the entered name. The munition is looked up as stored.
void Dravik_Chunk_AttackRun::CheckAircraft(Dravik_MessageSetGenerator &generator) const {
    const KV_String resolved = Dravik_Aircraft_ResolveSubstitutions(Aircraft);
    // The aircraft as a refusal names it, made only for one.
    const auto label = [&] { return Dravik_Aircraft_SubstituteText(resolved, Aircraft); };
    if (!Dravik_IsBrisanAircraft_Flyover(resolved)) {
        generator.AddError(label() + " is not in the library of recognized Brisan aircraft.",
                           GetInstanceId());
        // Munitions are checked against a particular aircraft, so with an unknown aircraft a
        // second message about the munition would tell the user nothing.
        return;
    }
    if (!Dravik_Brisan_IsBrisanMunition(resolved, Munition))
        generator.AddError(Munition + " is not in the library of recognized munitions for Brisan aircraft " +
                               label() + ".",
                           GetInstanceId());
}

// A run without messages has cease-fire range <= nominal range <= start-fire range, with the
// cease-fire range above 150 m. The default ranges of 304.8, 609.6 and 914.4 satisfy this. Ranges
// may be equal to each other, but the angles and heights must differ: 30 to 30 degrees is
// reported.
void Dravik_Chunk_AttackRun::CheckFiringGeometry(Dravik_MessageSetGenerator &generator) const {
    const KV_UID id = GetInstanceId();
    if (Values.MinFiringAngle >= Values.MaxFiringAngle)
        generator.AddError("The minimum firing angle must be less than the maximum firing angle.", id);
    if (Values.MinFiringHeight >= Values.MaxFiringHeight)
        generator.AddError("The minimum firing height must be less than the maximum firing height.", id);
    // A range of exactly 150 is refused. The limit is written in the case's units, so the
    // containing case must exist when this message is made.
    if (Values.CeaseFireRange <= MinCeaseFireRange)
        generator.AddError("The cease fire range to target must be greater than " +
                               Dravik_FormatLongDistance(*GetContainingCase(), MinCeaseFireRange, true) + ".",
                           id);
    if (Values.NominalRange > Values.StartFireRange)
        generator.AddError("The nominal range to target must be <= the start fire range.", id);
    if (Values.CeaseFireRange > Values.NominalRange)
        generator.AddError("The cease file range to target must be <= the nominal range.", id);
}

// Follows the same split by daily periods as GetPercentOfOperationsToUse, so an evening share that
// is not used is not reported either.
void Dravik_Chunk_AttackRun::CheckShares(Dravik_MessageSetGenerator &generator) const {
    Dravik_Case *aCase = GetContainingCase();
    const Dravik_Chunk_Site *site = aCase ? Dravik_GetSite(*aCase) : nullptr;
    KV_AssertText(site, "Site", SourceFile);
    // The assertion above only reports; this return is what keeps the site from being dereferenced
    // when there is none.
    if (!site)
        return;
    if (site->GetNumDailyPeriods() == Dravik_Chunk_Site::NumDailyPeriods_3) {
        // The tolerance absorbs rounding in the entered shares: 60 and 40.0005 pass, 60 and 40.01
        // are reported. The night share on its own, below, gets no tolerance.
        if (Values.PercentOfOperations_Evening + Values.PercentOfOperations_Night > 100.0 + ShareSumTolerance)
            generator.AddError("The percent of rounds fired during the evening and night must sum to <= 100.",
                               GetInstanceId());
    } else if (Values.PercentOfOperations_Night > 100.0)
        generator.AddError("The percent of rounds fired at night must be <= 100.", GetInstanceId());
}

// The text holds the symbol on entry and its replacement on a true return. The tests form one
// chain so that replaced text is never compared with a later symbol; an aircraft whose name
// happened to match one would otherwise be replaced again.
bool Dravik_Chunk_AttackRun::ProcessPlainTextSymbol(KV_String &symbolText, const KV_String &argument,
                                                    bool units) const {
    if (Dravik_IsSymbol(symbolText, Dravik_Symbol_AttackRun_Name))
        symbolText = GetInstanceName();
    else if (Dravik_IsSymbol(symbolText, Dravik_Symbol_AttackRun_LongName))
        symbolText = GetLongName();
    else if (Dravik_IsSymbol(symbolText, Dravik_Symbol_AttackRun_Names))
        symbolText = Dravik_CreateCompositeObjectName(GetInstanceName(), GetLongName());
    else if (Dravik_IsSymbol(symbolText, Dravik_Symbol_AttackRun_Aircraft))
        symbolText = Aircraft;
    else if (Dravik_IsSymbol(symbolText, Dravik_Symbol_AttackRun_Munition))
        symbolText = Munition;
    else {
        // Only the two target symbols stay here; anything else goes to the base class with the
        // text still unchanged.
        const bool name = Dravik_IsSymbol(symbolText, Dravik_Symbol_AttackRun_TargetName);
        if (!name && !Dravik_IsSymbol(symbolText, Dravik_Symbol_AttackRun_TargetNames))
            return Dravik_Chunk::ProcessPlainTextSymbol(symbolText, argument, units);
        Dravik_Case *aCase = GetContainingCase();
        const Dravik_Chunk_Target *target = aCase ? Dravik_GetTarget(GetTarget(), *aCase) : nullptr;
        // The run's symbol is translated into the target's matching one, so the target's name is
        // worded by the target's own code. The pointer is null when the run has no case or its
        // link finds no target.
        return Dravik_ProcessLinkedChunkSymbol(target,
                                               name ? Dravik_Symbol_Target_Name : Dravik_Symbol_Target_Names,
                                               symbolText, argument, units);
    }
    return true;
}

bool Dravik_Chunk_AttackRun::ProcessFlowObjectSymbol(const KV_String &symbolText, const KV_String &argument,
                                                     KVFO_DocumentStream &stream) const {
    // The base class is asked only if the notes symbol was not the one wanted, so the stream is
    // not written twice.
    return Dravik_ProcessNotesFlowSymbol(*this, symbolText, stream) ||
           Dravik_Chunk::ProcessFlowObjectSymbol(symbolText, argument, stream);
}

// Looks the target up in the case passed in, not in the containing case. The aircraft is returned
// as entered, so runs sort and filter by that text and not by what a substitution makes of it.
KV_String Dravik_Chunk_AttackRun::GetSortingAndFilteringKeyValue(const KV_UID &key, Dravik_Case &aCase,
                                                                 bool flag) const {
    if (key == Dravik_GetSortingAndFilteringKey_TargetName())
        return Dravik_LinkedChunkSortingValue(Dravik_GetTarget(GetTarget(), aCase),
                                              GetPreviousLinkedChunkName(), flag);
    if (key == Dravik_GetSortingAndFilteringKey_AircraftName())
        return Aircraft;
    if (key == Dravik_GetSortingAndFilteringKey_MunitionName())
        return Munition;
    return Dravik_Chunk::GetSortingAndFilteringKeyValue(key, aCase, flag);
}

namespace {
// The arc about the target at the range, from the right edge (theta + right) clockwise to the left
// edge (theta - left). Offsets that sum below 0 put the left edge anticlockwise of the right one:
// the arc then turns the other way, so that it still runs about the target through the sector.
KVCG_Line RangeArc(const KVCG_Point &target, double theta, double left, double right, double range) {
    // Angles grow anticlockwise, so turning left by the right offset faces the right edge. The
    // turn has radius 0 and happens on the spot, and the pen is still up while the cursor moves
    // out to the range.
    KVCG_LineTurtleCursor cursor(target, theta);
    cursor.TurnLeft(right, 0.0);
    cursor.GoForward(range);
    if (range <= 0.0) {
        // No circle to follow: the arc is its start alone.
        cursor.TogglePenDown();
        return cursor.GetLine();
    }
    // Offsets of 15 and 15 sweep 30 degrees clockwise. A left offset of -20 with a right one of 5
    // gives -15: the start is at theta + 5, the left edge at theta + 20, and the arc turns 15
    // degrees anticlockwise.
    const double sweep = left + right;
    if (sweep >= 0.0) {
        // Facing along the tangent puts the target directly to the cursor's right, at a distance
        // equal to the turning radius, so the turn below follows a circle centred on the target.
        // The other branch mirrors this to the left.
        cursor.TurnRight(90.0, 0.0);
        cursor.TogglePenDown();
        cursor.TurnRight(sweep, range);
    } else {
        cursor.TurnLeft(90.0, 0.0);
        cursor.TogglePenDown();
        cursor.TurnLeft(-sweep, range);
    }
    return cursor.GetLine();
}

// An edge of the firing volume along the direction, from the cease-fire to the start-fire range.
KVCG_Line VolumeEdge(const KVCG_Point &target, double direction, double ceaseFire, double startFire) {
    // The pen stays up as far as the cease-fire range, so the edge does not begin at the target.
    // With the default ranges the drawn part runs from 304.8 to 914.4 and is 609.6 long.
    KVCG_LineTurtleCursor cursor(target, direction);
    cursor.GoForward(ceaseFire);
    cursor.TogglePenDown();
    cursor.GoForward(startFire - ceaseFire);
    return cursor.GetLine();
}
} // namespace

Dravik_Chunk_AttackRun::AttackRunGeographicalComponentsType
Dravik_Chunk_AttackRun::CalculateAttackRunGeographicalComponents() const {
    AttackRunGeographicalComponentsType figure;
    Dravik_Case *aCase = GetContainingCase();
    if (!aCase) {
        KV_AssertFailed("ContainingCase", SourceFile);
        return figure;
    }
    const Dravik_Chunk_Target *target = Dravik_GetTarget(GetTarget(), *aCase);
    // Without a target the figure is placed at the case's default location, so the geometry can
    // still be shown before a target is chosen.
    const KV_Point<double> stored = target ? target->GetLocation() : Dravik_GetDefaultLocation(*aCase);
    const KVCG_Point T = Dravik_GetStoreageToPlaneTransformation(*aCase).Transform(stored);
    figure.TargetLocation = T;
    // From the target back toward the approaching aircraft.
    const double theta =
        KV_HeadingToMath(Dravik_MagneticHeadingToTrueHeading(Values.NominalHeading, *aCase) + 180.0);
    // As an example of theta, a heading of 90 with no declination becomes 270 after the half turn,
    // so the cursors leave the target westward, toward an aircraft flying east.
    const double S = Values.StartFireRange, N = Values.NominalRange, C = Values.CeaseFireRange;

    // Drawn from the target outward in two moves that meet at the cease-fire range; together they
    // reach the start-fire range.
    KVCG_LineTurtleCursor vector(T, theta);
    vector.TogglePenDown();
    vector.GoForward(C);
    vector.GoForward(S - C);
    figure.NominalAttackVector = vector.GetLine();

    // Only the end position is wanted here, so no pen is used.
    KVCG_TurtleCursor centre(T, theta, false);
    centre.GoForward(N);
    figure.FiringVolumeCenter = centre.GetLocation();

    // Right is the pilot's right. For an aircraft flying east, theta points west and theta + 15
    // lies south of west, which is on its right-hand side. Swapping the signs would mirror the
    // sector.
    figure.RightFiringVolumeEdge = VolumeEdge(T, theta + Values.RightOffset, C, S);
    figure.LeftFiringVolumeEdge = VolumeEdge(T, theta - Values.LeftOffset, C, S);
    // All three arcs take the same offsets as the edges, so the start-fire and cease-fire arcs end
    // where the two edges end and close the outline of the firing volume.
    figure.NominalFiringRangeArc = RangeArc(T, theta, Values.LeftOffset, Values.RightOffset, N);
    figure.StartFireRangeArc = RangeArc(T, theta, Values.LeftOffset, Values.RightOffset, S);
    figure.CeaseFireRangeArc = RangeArc(T, theta, Values.LeftOffset, Values.RightOffset, C);
    return figure;
}

KV_UID Dravik_GetAttackRunChunkTypeId() {
    return ChunkType_AttackRun.GetId();
}
const Dravik_ChunkType *Dravik_GetAttackRunChunkType() {
    return &ChunkType_AttackRun;
}

Dravik_Chunk_AttackRun *Dravik_AddAttackRun(Dravik_Case &aCase) {
    return Dravik_AddAttackRun(KV_UID(), aCase);
}

// The other adder forwards here with a default-constructed id, so the type id and the name text
// are given in one place.
Dravik_Chunk_AttackRun *Dravik_AddAttackRun(const KV_UID &instanceId, Dravik_Case &aCase) {
    return Dravik_AddOperationChunk<Dravik_Chunk_AttackRun>(ChunkType_AttackRun.GetId(), instanceId, aCase,
                                                            "NewAttackRun");
}

Dravik_Chunk_AttackRun *Dravik_GetAttackRun(const KV_UID &instanceId, Dravik_Case &aCase) {
    return Dravik_FindOperationChunk<Dravik_Chunk_AttackRun>(instanceId, aCase);
}

Dravik_Chunk_AttackRun *Dravik_GetAttackRun(const KV_String &name, Dravik_Case &aCase) {
    return Dravik_FindOperationChunk<Dravik_Chunk_AttackRun>(ChunkType_AttackRun.GetId(), name, aCase);
}

// The cast relies on chunks under this type id being Dravik_Chunk_AttackRun objects, which holds
// for those made by CreateNewInstance and the adders.
KV_ReadOnlyIterator<Dravik_Chunk_AttackRun *> Dravik_GetAttackRuns(Dravik_Case &aCase) {
    return Dravik_ChunkIteratorUpcast<Dravik_Chunk_AttackRun>(
        aCase.GetChunksByTypeId(ChunkType_AttackRun.GetId()));
}

KV_UID Dravik_GetDefaultAttackRunInstanceId(Dravik_Case &aCase) {
    return Dravik_GetDefaultOperationInstanceId(ChunkType_AttackRun.GetId(), aCase);
}
