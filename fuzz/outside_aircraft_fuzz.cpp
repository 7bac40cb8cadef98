// The outside models' aircraft lists as the case editor reads them at start-up: the first byte
// chooses the list (Orvat's, Kaldo's or Brisan's), the rest is its file; Orvat's list takes the
// rest as two files read into one table, as its folder may hold several.
#include "Dravik_Brisan.h"
#include "Dravik_Kaldo.h"
#include "Dravik_Orvat.h"
#include "FuzzScratch.h"
#include "FuzzSupport.h"
#include "KV_FileName.h"

namespace {

KV_FileName ScratchFile(const char *name, const uint8_t *data, size_t size) {
    return KV_FileName(FuzzProgramName(FuzzWriteScratchFile(name, data, size)).c_str());
}

enum ListType : uint8_t { List_Orvat, List_Kaldo, List_Brisan, NumLists };

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size) {
    if (size < 1)
        return 0;
    const ListType list = ListType(data[0] % NumLists);
    ++data;
    --size;
    switch (list) {
    case List_Orvat: {
        const FuzzParts parts = FuzzSplit(data, size);
        const KV_FileName first = ScratchFile("A Orvat Aircraft.txt", parts.First, parts.FirstSize);
        const KV_FileName second = ScratchFile("B Orvat Aircraft.txt", parts.Second, parts.SecondSize);
        Dravik_Orvat_AircraftTables tables;
        FuzzRead([&] {
            Dravik_Orvat_ReadAircraftFile(first, tables);
            Dravik_Orvat_ReadAircraftFile(second, tables);
        });
        // What was read before an error stays usable: every name leads to its record.
        for (int32_t i = 0; i < tables.AircraftNameTable.GetNumElements(); ++i)
            if (!tables.AircraftNameToInfoTable.ContainsKey(tables.AircraftNameTable[i]))
                std::abort();
        break;
    }
    case List_Kaldo: {
        const KV_FileName file = ScratchFile("Kaldo Aircraft.txt", data, size);
        Dravik_Kaldo_AircraftTables tables;
        FuzzRead([&] { Dravik_Kaldo_ReadAircraftFile(file, tables); });
        break;
    }
    default: {
        const KV_FileName file = ScratchFile("Aircraft.csv", data, size);
        Dravik_Brisan_AircraftTables tables;
        FuzzRead([&] { Dravik_Brisan_ReadAircraftFile(file, tables); });
        break;
    }
    }
    return 0;
}
