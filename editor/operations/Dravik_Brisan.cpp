/*
 * Reads the Brisan aircraft and their munitions from a comma-separated file into one shared set of
 * tables, and answers look-ups from it. Start-up triggers the read, and a look-up that goes
 * through ReadTables triggers it if it comes earlier; it is begun only once. Name lists are
 * returned sorted, and a default is the first name of its sorted list.
 */
#include "Dravik_Brisan.h"

#include "Dravik_Model.h"

#include "KV_AccumulatingIterator.h"
#include "KV_Assert.h"
#include "KV_DelimitedColumnTextStreamParser.h"
#include "KV_FileName.h"
#include "KV_InitializationService.h"
#include "KV_Map.h"
#include "KV_Set.h"
#include "KV_SortIterator.h"

namespace {
const char *const SourceFile = "editor/operations/Dravik_Brisan";
// Bounds for the munition count in an aircraft's row, so an aircraft announced with no munitions
// is refused.
constexpr int32_t MinNumMunitions = 1;
constexpr int32_t MaxNumMunitions = 100;

using MunitionTable = KV_Map<KV_String, KV_String>;

struct BrisanTables : Dravik_Brisan_AircraftTables {
    bool ReadStarted = false;
};

// A function-local static is made at its first use, so the tables exist even if another unit asks
// while its own statics are being made.
BrisanTables &Tables() {
    static BrisanTables tables;
    return tables;
}

KV_DelimitedColumnTextStreamParserOptions CsvOptions() {
    KV_DelimitedColumnTextStreamParserOptions o;
    o.ShowProgress = false;
    o.Delimiter = ',';
    o.QuoteChar = '"';
    // Keeps empty cells in place: in "A,,B" the second column is empty instead of becoming B, so
    // columns are not shifted.
    o.MergeAdjacentDelimiters = false;
    o.StripDoubleQuotes = true;
    o.StripSingleQuotes = false;
    o.TrimWhiteSpace = true;
    o.AllowQuotedCells = true;
    o.DefaultStringStripping = KV_DelimitedColumnTextStreamParserOptions::StringStripping_Both;
    return o;
}

// Expects the parser on the aircraft's own row and steps forward before each read, so it ends on
// the last munition row and leaves moving past it to the caller.
void ReadMunitions(KV_DelimitedColumnTextStreamParser &p, const KV_String &aircraft, int32_t count,
                   const KV_String &fileName, Dravik_Brisan_AircraftTables &t) {
    MunitionTable &munitions = t.AircraftTable[aircraft];
    for (int32_t i = 0; i < count; ++i) {
        p.AdvanceToNextRow();
        if (p.GetNumColumnsInCurrentRow() < 2)
            p.RaiseError("At least two columns are expected, for the munition name and the associated source "
                         "file name.");
        const KV_String munition = p.GetString(1);
        // Duplicates are judged within one aircraft; different aircraft may carry the same
        // munition, which MunitionNameSet then holds once.
        if (munitions.ContainsKey(munition))
            p.RaiseError("The Brisan munition " + munition + " appears more than once in the " + fileName +
                         " file for aircraft " + aircraft + ".");
        munitions.AddNew(munition, p.GetString(2));
        t.MunitionNameSet.Add(munition);
    }
}

const BrisanTables &ReadTables() {
    BrisanTables &t = Tables();
    if (t.ReadStarted)
        return t;
    // Set before the read, so a read that ends in an exception is not begun again; later calls get
    // the tables as far as they were filled.
    t.ReadStarted = true;
    Dravik_Brisan_ReadAircraftFile(KV_FileName(Dravik_GetBrisanSourcesDirectory() + "Aircraft.csv"), t);
    return t;
}

KV_ReadOnlyIterator<KV_String> Sorted(KV_ReadOnlyIterator<KV_String> texts) {
    return KV_SortIterator(texts);
}

// Needs a non-empty name of a known aircraft. Callers still test the pointer, and answer with
// false or nothing when it is null.
const MunitionTable *MunitionsOf(const KV_String &aircraft) {
    KV_AssertText(!aircraft.IsEmpty(), "aircraft.IsNotNull()", SourceFile);
    const MunitionTable *munitions = ReadTables().AircraftTable.GetPointerToValue(aircraft);
    KV_AssertText(munitions, "a Brisan aircraft", SourceFile);
    return munitions;
}

KV_ReadOnlyIterator<KV_String> NoTexts() {
    return KV_ReadOnlyIterator<KV_String>(new KV_AccumulatingIteratorReference<KV_String>);
}

// Reading at this stage brings errors in the file to light at start-up instead of at the first
// look-up.
void Dravik_Brisan_InitializationServiceCallback(KV_InitializationService::StageType stage) {
    if (stage == KV_InitializationService::Stage_InitializeTranslationUnit)
        ReadTables();
}
const bool Registered =
    (KV_InitializationService::Register(&Dravik_Brisan_InitializationServiceCallback), true);
} // namespace

void Dravik_Brisan_ReadAircraftFile(const KV_FileName &file, Dravik_Brisan_AircraftTables &t) {
    const KV_String fileName = file.GetBase() + file.GetExtension();
    KV_DelimitedColumnTextStreamParser p(file, CsvOptions());
    // Each turn takes one block: a row such as "A,2", then two munition rows, then the step to the
    // next block.
    while (p.RowAvailable()) {
        const KV_String aircraft = p.GetString(1);
        const int32_t count = p.GetInt32(2, MinNumMunitions, MaxNumMunitions);
        // Has to come before ReadMunitions, whose access by key would add the rows to the earlier
        // aircraft's entry.
        if (t.AircraftTable.ContainsKey(aircraft))
            p.RaiseError("The Brisan aircraft " + aircraft + " appears more than once in the " + fileName +
                         " file.");
        ReadMunitions(p, aircraft, count, fileName, t);
        p.AdvanceToNextRow();
        // One blank row may separate the blocks.
        if (p.RowAvailable() && p.GetNumColumnsInCurrentRow() == 0)
            p.AdvanceToNextRow();
    }
}

bool Dravik_Brisan_IsBrisanAircraft(const KV_String &aircraft) {
    return ReadTables().AircraftTable.ContainsKey(aircraft);
}

KV_ReadOnlyIterator<KV_String> Dravik_Brisan_GetBrisanAircraftNames() {
    // Sorted once, at the first call, and kept; aircraft added to the tables later would not show
    // up. Each call returns a new iterator over this list.
    static const KV_Vector<KV_String> names(Sorted(ReadTables().AircraftTable.GetKeyIterator()));
    return KV_ReadOnlyIterator<KV_String>(new KV_AccumulatingIteratorReference<KV_String>(names));
}

KV_String Dravik_Brisan_GetDefaultAircraft() {
    static const KV_String defaultAircraft = [] {
        const KV_ReadOnlyIterator<KV_String> names = Dravik_Brisan_GetBrisanAircraftNames();
        return names.IsValid() ? names.Value() : KV_String();
    }();
    return defaultAircraft;
}

bool Dravik_Brisan_IsBrisanMunition(const KV_String &aircraft, const KV_String &munition) {
    const MunitionTable *munitions = MunitionsOf(aircraft);
    return munitions && munitions->ContainsKey(munition);
}

KV_ReadOnlyIterator<KV_String> Dravik_Brisan_GetBrisanMunitionNames(const KV_String &aircraft) {
    const MunitionTable *munitions = MunitionsOf(aircraft);
    return munitions ? Sorted(munitions->GetKeyIterator()) : NoTexts();
}

KV_String Dravik_Brisan_GetDefaultMunition(const KV_String &aircraft) {
    // An unknown or empty aircraft gets the overall default, and is kept away from the assertions
    // in MunitionsOf.
    if (!Dravik_Brisan_IsBrisanAircraft(aircraft))
        return Dravik_Brisan_GetDefaultMunition();
    const KV_ReadOnlyIterator<KV_String> names = Dravik_Brisan_GetBrisanMunitionNames(aircraft);
    return names.IsValid() ? names.Value() : KV_String();
}

KV_String Dravik_Brisan_GetDefaultMunition() {
    // Without any aircraft there is no default munition either.
    const KV_String aircraft = Dravik_Brisan_GetDefaultAircraft();
    // The overloads call each other but cannot loop: the default aircraft is a name from the
    // table, so the other one takes its look-up branch.
    return aircraft.IsEmpty() ? KV_String() : Dravik_Brisan_GetDefaultMunition(aircraft);
}

KV_ReadOnlyIterator<KV_String> Dravik_Brisan_GetAllBrisanMunitionNames() {
    // Takes the tables as they are without starting the read, so the names are there once start-up
    // or another look-up has read the file.
    return Sorted(Tables().MunitionNameSet.GetIterator());
}

KV_ReadOnlyIterator<KV_String> Dravik_Brisan_GetUsedBrisanMunitionNames(Dravik_Case &) {
    // Attack runs do not name their munition yet, so a case uses none.
    return NoTexts();
}

// Returns the text of the munition row's second column as it was read; whether such a file exists
// is not checked here.
KV_String Dravik_Brisan_GetBrisanSourceFileName(const KV_String &aircraft, const KV_String &munition) {
    KV_AssertText(!munition.IsEmpty(), "munition.IsNotNull()", SourceFile);
    const MunitionTable *munitions = MunitionsOf(aircraft);
    const KV_String *file = munitions ? munitions->GetPointerToValue(munition) : nullptr;
    KV_AssertText(file, "a munition of the aircraft", SourceFile);
    return file ? *file : KV_String();
}
