// The aircraft noise databases as the case editor reads them: the fuzzed bytes split into the
// airfield model's flyover database and the rest, which splits again into its static database and
// the older cases' aircraft code table; the first part is also the route model's flyover database.
// After a read that succeeds every record is looked up the ways the editor's lists and operations
// do, and the code table is read against the airfield database.
#include "Dravik_Noisefile.h"
#include "FuzzScratch.h"
#include "FuzzSupport.h"
#include "KV_FileName.h"

namespace {

void LookUpEveryRecord(const Dravik_Noisefile &db, Dravik_Noisefile_RecordTypeType type) {
    const KV_String none;
    for (auto it = db.GetAllRecords(type); it.IsValid(); it.Increment()) {
        const Dravik_Noisefile_Record &r = it.Value();
        const KV_String supp = type == Dravik_Noisefile_RecordType_Static ? r.NoiseSuppressor : none;
        // The editor looks an aircraft up only once the database holds records of its name (an
        // empty name has none), and its flyover engines only once it holds flyover records of it.
        if (!db.ContainsRecords(type, r.AircraftName, none, none))
            continue;
        db.GetMatchingRecords(type, r.AircraftName, r.EngineName, supp);
        db.IsAircraftHelicopter(r.AircraftName);
        if (db.ContainsRecords_Flyover(r.AircraftName, none))
            for (auto units = db.GetAvailableEngines_Flyover(r.AircraftName); units.IsValid();
                 units.Increment())
                db.GetDefaultPowerUnits_Flyover(r.AircraftName, units.Value());
        KV_String name, engine, suppressor;
        if (type == Dravik_Noisefile_RecordType_Flyover)
            db.FindFlyoverAircraftById(r.AircraftId, name, engine);
        else
            db.FindStaticAircraftById(r.AircraftId, name, engine, suppressor);
        for (int32_t i = 0; i < r.PowerSettings.GetNumElements(); ++i)
            FuzzRead([&] {
                db.GetClosestMatchingRecord(type, r.AircraftName, r.EngineName, supp, r.InterpolationCode,
                                            r.PowerSettings[i].Value, r.PowerSettings[i].Units);
            });
        Dravik_ImproveAppearanceOfOperationPowerDescription(r.OperationPowerDescription);
    }
}

void ReadAndLookUp(Dravik_NoisefileFlavorType flavor, const KV_FileName &codeTable) {
    FuzzRead([&] {
        const Dravik_Noisefile db(flavor);
        LookUpEveryRecord(db, Dravik_Noisefile_RecordType_Flyover);
        LookUpEveryRecord(db, Dravik_Noisefile_RecordType_Static);
        if (flavor == Dravik_NoisefileFlavor_Tessam)
            Dravik_ReadOldToNewAircraftCodeTable(codeTable, db);
    });
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size) {
    const FuzzParts parts = FuzzSplit(data, size);
    const FuzzParts rest = FuzzSplit(parts.Second, parts.SecondSize);
    FuzzWriteScratchFile("tessam/Flight01.dat", parts.First, parts.FirstSize);
    FuzzWriteScratchFile("tessam/Static01.dat", rest.First, rest.FirstSize);
    const KV_FileName codeTable(
        FuzzProgramName(
            FuzzWriteScratchFile("tessam/Old-to-New Aircraft Code Table.txt", rest.Second, rest.SecondSize))
            .c_str());
    FuzzWriteScratchFile("rivvel/Flight02.dat", parts.First, parts.FirstSize);
    ReadAndLookUp(Dravik_NoisefileFlavor_Tessam, codeTable);
    ReadAndLookUp(Dravik_NoisefileFlavor_Rivvel, codeTable);
    return 0;
}
