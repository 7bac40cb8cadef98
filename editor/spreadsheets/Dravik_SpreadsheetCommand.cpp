/*
 * Holds the non-template half of the spreadsheet commands: how their options are stored, hashed
 * and compared, which further columns an export may offer, and how column numbers follow the
 * case's daily periods. The field kinds near the end are tables of functions that the options
 * chunk's field list uses to save, load and hash its fields; the one for further columns delegates
 * to the set, get and hash functions above it. Those three depend on one another through the set's
 * iteration order, which has to survive saving and loading. A command runs inside the user action
 * bracket, where an import's columns can be adapted before the options are asked for and the work
 * begins.
 */
#include "Dravik_SpreadsheetCommand.h"

#include "Dravik_ChunkFieldChecks.h"
#include "Dravik_Chunk_FlightProfile.h"
#include "Dravik_Chunk_Site.h"
#include "Dravik_Chunk_TrainingProfile.h"
#include "Dravik_SortingAndFilteringKeys.h"
#include "Dravik_SubsystemManager.h"
#include "Dravik_Subsystem_SaveAndLoad.h"

#include "KV_AccumulatingIterator.h"
#include "KV_MD4.h"
#include "KV_Registry.h"
#include "KV_RegistrySequence.h"
#include "KV_Vector.h"

#include <algorithm>

namespace {
constexpr char SourceFile[] = "editor/spreadsheets/Dravik_SpreadsheetCommand";
}

// Any setting other than the three-period one counts as 2. The site is tested again after the
// assertion, so if execution continues past it a null site gives 2 and is not dereferenced.
int32_t Dravik_SpreadsheetNumDailyPeriods(Dravik_Case &aCase) {
    Dravik_Chunk_Site *site = Dravik_GetSite(aCase);
    KV_AssertText(site != nullptr, "Site", SourceFile);
    return site && site->GetNumDailyPeriods() == Dravik_Chunk_Site::NumDailyPeriods_3 ? 3 : 2;
}

// The result follows the order of the case's iterator. The excluded keys are only searched, so
// their order is irrelevant and one the case does not offer has no effect.
std::vector<KV_UID> Dravik_SpreadsheetOptionalKeys(const KV_UID &profileTypeId,
                                                   const std::vector<KV_UID> &alwaysWritten,
                                                   Dravik_Case &aCase) {
    std::vector<KV_UID> keys;
    for (auto it = Dravik_GetAvailableSortingAndFilteringKeys(profileTypeId, aCase); it.IsValid();
         it.Increment())
        if (std::find(alwaysWritten.begin(), alwaysWritten.end(), it.Value()) == alwaysWritten.end())
            keys.push_back(it.Value());
    return keys;
}

// The suffix is appended as it stands, so it has to bring its own separator and the file
// extension.
KV_String Dravik_GetDefaultFlightOperationsSpreadsheetSuffix() {
    return " - Flight Operations.xml";
}

std::vector<KV_UID> Dravik_FlightOperationsExportOptionalKeys(Dravik_Case &aCase) {
    return Dravik_SpreadsheetOptionalKeys(
        Dravik_GetFlightProfileChunkTypeId(),
        {Dravik_GetSortingAndFilteringKey_Name(), Dravik_GetSortingAndFilteringKey_FlightTrackName(),
         Dravik_GetSortingAndFilteringKey_FlightTrackType(), Dravik_GetSortingAndFilteringKey_AircraftName()},
        aCase);
}

KV_String Dravik_GetDefaultAirspaceOperationsSpreadsheetSuffix() {
    return " - Airspace Operations.xml";
}

std::vector<KV_UID> Dravik_AirspaceOperationsExportOptionalKeys(Dravik_Case &aCase) {
    return Dravik_SpreadsheetOptionalKeys(Dravik_GetTrainingProfileChunkTypeId(),
                                          {Dravik_GetSortingAndFilteringKey_Name(),
                                           Dravik_GetSortingAndFilteringKey_AreaOrRouteName(),
                                           Dravik_GetSortingAndFilteringKey_AircraftName()},
                                          aCase);
}

KV_String Dravik_GetDefaultStaticOperationsSpreadsheetSuffix() {
    return " - Static Operations.xml";
}

void Dravik_SetSpreadsheetColumnKeys(KV_RegistryFolder *folder, const KV_Set<KV_UID> &keys) {
    KV_Vector<KV_UID> list;
    for (auto it = keys.GetIterator(); it.IsValid(); it.Increment())
        list.Append(it.Value());
    KV_SetSequence<KV_UID>(
        folder, "ExtraColumns",
        [](KV_RegistryFolder *f, const KV_String &k, const KV_UID &id) { KV_SetUID(f, k, id); },
        KV_ReadOnlyIterator<KV_UID>(new KV_AccumulatingIteratorReference<KV_UID>(list)));
}

bool Dravik_GetSpreadsheetColumnKeys(const KV_RegistryFolder *folder, KV_Set<KV_UID> &keys) {
    KV_Vector<KV_UID> list;
    // A key whose text does not read as an identifier is refused at its place in the list: the set
    // the list is read into keeps another order, where the place would be lost.
    const auto get = [](const KV_RegistryFolder *f, const KV_String &k, const KV_UID &d) {
        return Dravik_GetStoredUID(f, k, d);
    };
    // Returning here, before the set is cleared, is what leaves the caller's set untouched when
    // reading the sequence fails.
    if (!KV_GetSequence<KV_UID>(folder, "ExtraColumns",
                                Dravik_PlaceNamingGetter<decltype(get)>("ExtraColumns", get), KV_UID(), list))
        return false;
    // The stored keys replace the caller's and are not merged with them. For a stored A, B, C the
    // loop adds C, B, A, and the set then iterates A, B, C again.
    keys.Clear();
    // The set iterates the keys last added first: adding them from the end keeps the stored order.
    for (int32_t i = list.GetNumElements() - 1; i >= 0; --i)
        keys.Add(list[i]);
    return true;
}

// The hash depends on iteration order: the same keys added in another order hash differently. The
// field kind below also compares by this hash, so such sets count as unequal there.
void Dravik_HashSpreadsheetColumnKeys(KV_Hasher &h, const KV_Set<KV_UID> &keys) {
    h << keys.GetNumElements();
    for (auto it = keys.GetIterator(); it.IsValid(); it.Increment())
        h << it.Value();
}

// The path name alone decides both hash and equality, so the two agree. The last function of this
// kind, as of those below, returns a value that differs from its argument.
const KV_FieldKind<KV_FileName> Dravik_FieldKind_SpreadsheetFileName{
    [](KV_RegistryFolder *f, const KV_String &k, const KV_FileName &v) { KV_SetFileName(f, k, v); },
    [](const KV_RegistryFolder *f, const KV_String &k, const KV_FileName &d) {
        return KV_GetFileName(f, k, d);
    },
    [](KV_Hasher &h, const KV_FileName &v) { h << v.GetPathName(); },
    [](const KV_FileName &a, const KV_FileName &b) { return a.GetPathName() == b.GetPathName(); },
    [](const KV_FileName &v) { return KV_FileName(v.GetPathName() + "x"); }};

const KV_FieldKind<int32_t> Dravik_FieldKind_SpreadsheetColumn{
    [](KV_RegistryFolder *f, const KV_String &k, const int32_t &v) { KV_SetInt32(f, k, v); },
    [](const KV_RegistryFolder *f, const KV_String &k, const int32_t &d) {
        // Only the upper end is limited: a stored 900 loads as 702, while a value that is too low
        // passes through unchanged, so the field's limit check can still see it.
        return std::min(KV_GetInt32(f, k, d), Dravik_SpreadsheetMaxColumn);
    },
    [](KV_Hasher &h, const int32_t &v) { h << v; }, nullptr,
    [](const int32_t &v) { return v < Dravik_SpreadsheetMaxColumn ? v + 1 : v - 1; }};

// The key argument is ignored, since the functions called here use "ExtraColumns" themselves. Two
// fields of this kind in one folder would therefore share a single stored sequence.
const KV_FieldKind<KV_Set<KV_UID>> Dravik_FieldKind_SpreadsheetColumnKeys{
    [](KV_RegistryFolder *f, const KV_String &, const KV_Set<KV_UID> &v) {
        Dravik_SetSpreadsheetColumnKeys(f, v);
    },
    [](const KV_RegistryFolder *f, const KV_String &, const KV_Set<KV_UID> &d) {
        KV_Set<KV_UID> keys;
        return Dravik_GetSpreadsheetColumnKeys(f, keys) ? keys : d;
    },
    Dravik_HashSpreadsheetColumnKeys, KV_EqualByHash<KV_Set<KV_UID>, Dravik_HashSpreadsheetColumnKeys>,
    [](const KV_Set<KV_UID> &v) {
        // The flight track's name is a key no export writes of itself.
        const KV_UID key = Dravik_GetSortingAndFilteringKey_FlightTrackName();
        // Toggling the key in a copy makes the result differ whether or not the given set already
        // holds it.
        KV_Set<KV_UID> other(v);
        if (other.Contains(key))
            other.RemoveImp(key, true);
        else
            other.Add(key);
        return other;
    }};

const KV_FieldKind<Dravik_FilteringOptions> Dravik_FieldKind_SpreadsheetFilter{
    [](KV_RegistryFolder *f, const KV_String &k, const Dravik_FilteringOptions &v) {
        Dravik_SetFilteringOptions(f, k, v, nullptr);
    },
    [](const KV_RegistryFolder *f, const KV_String &k, const Dravik_FilteringOptions &d) {
        return Dravik_GetFilteringOptions(f, k, d, nullptr);
    },
    KV_HashWithOperator<Dravik_FilteringOptions>, nullptr,
    [](const Dravik_FilteringOptions &v) {
        Dravik_FilteringOptions other(v);
        other.SetFilterMethod(v.IsPassNoneFilter() ? Dravik_FilteringOptions::FilterMethod_PassAll
                                                   : Dravik_FilteringOptions::FilterMethod_PassNone);
        return other;
    }};

// The pointers refer to the caller's option fields, which are changed in place. The day column
// must not be among them: with day 7 and evening 4 it would be moved back twice, to 5 instead of
// 6.
void Dravik_FixUpSpreadsheetEveningColumn(Dravik_Chunk &options, int32_t &dayColumn, int32_t &eveningColumn,
                                          const std::vector<int32_t *> &otherColumns) {
    const int32_t periods = Dravik_SpreadsheetNumDailyPeriods(*Dravik_GetCurrentCase());
    // An evening column already set is left alone, so repeated calls change nothing more. With day
    // 5 and others 4, 6 and 7, evening becomes 6 and the others 4, 7 and 8.
    if (periods == 3 && eveningColumn < 1) {
        options.NoteUpdate();
        eveningColumn = dayColumn + 1;
        for (int32_t *c : otherColumns)
            if (*c >= eveningColumn)
                *c = std::min(*c + 1, Dravik_SpreadsheetMaxColumn);
    } else if (periods != 3 && eveningColumn > 0) {
        options.NoteUpdate();
        // The user may have placed the evening before the day, in which case the day column moves
        // back too: evening 4 and day 5 give day 4.
        if (dayColumn > eveningColumn)
            --dayColumn;
        for (int32_t *c : otherColumns)
            if (*c > eveningColumn)
                --*c;
        // Cleared last because the comparisons above need the old position; with -1 already in
        // place, every column from the first on would move back.
        eveningColumn = -1;
    }
}

// The command passed in should cover the whole run, including adapting and asking for the options,
// so that all its changes fall within one user action.
void Dravik_RunSpreadsheetCommand(const std::function<void()> &command) {
    Dravik_NoteUserAction_Before(Dravik_UserAction_Command);
    command();
    Dravik_NoteUserAction_After(Dravik_UserAction_Command);
}

KV_FileName Dravik_GetDefaultSpreadsheetFileName(const KV_String &suffix) {
    const KV_FileName caseFile = Dravik_Subsystem_SaveAndLoad_GetCurrentCaseFileName();
    // The parts are joined without adding a separator, so the path has to end with its own. A case
    // file with base name "Base" gives "Base - Static Operations.xml" in the same folder for the
    // static suffix.
    return KV_FileName(caseFile.GetPath() + caseFile.GetBase() + suffix);
}
