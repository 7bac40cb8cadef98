/*
 * Loads the Kaldo aircraft names from a fixed-column text file into a set for membership tests and
 * a vector for ordered listing. The three queries go through ReadTables, which fills one
 * function-local static at the first call, and the start-up callback makes that call early. The
 * vector is sorted only after the last line is read, so its first element can serve as the default
 * aircraft.
 */
#include "Dravik_Kaldo.h"

#include "Dravik_Model.h"

#include "KV_AccumulatingIterator.h"
#include "KV_FileName.h"
#include "KV_FortranStyleTextStreamParser.h"
#include "KV_InitializationService.h"
#include "KV_RawArrayHeapSort.h"
#include "KV_Set.h"
#include "KV_SortIterator.h"
#include "KV_Vector.h"

namespace {
constexpr int32_t NameLastColumn = 20;

struct KaldoTables : Dravik_Kaldo_AircraftTables {
    bool ReadStarted = false;
};

// Reads the file once; the flag is set first, so a failed read is not tried again.
const KaldoTables &ReadTables() {
    static KaldoTables t;
    if (t.ReadStarted)
        return t;
    t.ReadStarted = true;
    Dravik_Kaldo_ReadAircraftFile(KV_FileName(Dravik_GetKaldoDirectory() + "Kaldo Aircraft.txt"), t);
    return t;
}

void Dravik_Kaldo_InitializationServiceCallback(KV_InitializationService::StageType stage) {
    if (stage == KV_InitializationService::Stage_InitializeTranslationUnit)
        ReadTables();
}
// The comma expression yields true once Register has run, so initialising this constant hooks the
// callback in during static initialisation.
const bool Registered =
    (KV_InitializationService::Register(&Dravik_Kaldo_InitializationServiceCallback), true);
} // namespace

void Dravik_Kaldo_ReadAircraftFile(const KV_FileName &file, Dravik_Kaldo_AircraftTables &t) {
    KV_FortranStyleTextStreamParser p(file, KV_String(), 0);
    for (; p.DataAvailable(); p.AdvanceToNextLine()) {
        if (p.GetString(1, 1) == "#")
            continue;
        const KV_String name = p.GetString(1, NameLastColumn);
        if (name.IsEmpty())
            continue;
        // Add answers false for a name already in the set, so a repeated name raises the error
        // before it can reach the vector.
        if (!t.AircraftNameSet.Add(name))
            p.RaiseError("The Kaldo aircraft " + name + " appears more than once in the Kaldo Aircraft file");
        t.AircraftNameTable.Append(name);
    }
    KV_RawArrayHeapSort(t.AircraftNameTable.GetElements(), t.AircraftNameTable.GetNumElements(),
                        KV_AscendingSortComparer<KV_String>());
}

bool Dravik_Kaldo_IsKaldoAircraft(const KV_String &name) {
    return ReadTables().AircraftNameSet.Contains(name);
}

KV_ReadOnlyIterator<KV_String> Dravik_Kaldo_GetKaldoAircraftNames() {
    return KV_ReadOnlyIterator<KV_String>(
        new KV_AccumulatingIteratorReference<KV_String>(ReadTables().AircraftNameTable));
}

KV_String Dravik_Kaldo_GetDefaultAircraft() {
    static const KV_String defaultAircraft = [] {
        const KV_Vector<KV_String> &names = ReadTables().AircraftNameTable;
        return names.GetNumElements() > 0 ? names[0] : KV_String();
    }();
    return defaultAircraft;
}
