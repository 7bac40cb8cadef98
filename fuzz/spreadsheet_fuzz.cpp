// XML spreadsheets as the operations imports read them: the workbook's rows and cells, every cell's
// text in the case's bytes, and the operations records under a layout that the first four bytes
// choose (the four columns, three daily periods or two, linked names or none). Every record read
// must keep the layout's name lengths and have finite counts.
#include "Dravik_SpreadsheetFile.h"
#include "FuzzCase.h"

#include <cmath>
#include <set>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size) {
    FuzzSetUpCaseEditor();
    constexpr size_t LayoutBytes = 4;
    if (size < LayoutBytes)
        return 0;
    Dravik_SpreadsheetOperationsLayout layout;
    layout.ProfileNameColumn = 1 + data[0] % 8;
    layout.NumDayColumn = 1 + (data[0] >> 4) % 8;
    layout.NumEveningColumn = 1 + data[1] % 8;
    layout.NumNightColumn = 1 + (data[1] >> 4) % 8;
    layout.LinkedNameColumn = 1 + data[2] % 8;
    layout.ThreePeriods = (data[3] & 1) != 0;
    layout.ReadLinkedNames = (data[3] & 2) != 0;
    layout.MaxProfileNameLength = 1 + (data[2] >> 4);
    layout.MaxLinkedNameLength = 1 + (data[3] >> 4);
    layout.ProfileKind = "flight profile";
    const KV_FileName file(
        FuzzProgramName(FuzzWriteScratchFile("input.xml", data + LayoutBytes, size - LayoutBytes)).c_str());
    FuzzRead([&] {
        const Dravik_SpreadsheetReader reader(file);
        for (const Dravik_SpreadsheetRow &row : reader.GetRows())
            for (const Dravik_SpreadsheetCell &cell : row.GetCells())
                if (cell.Column >= INT32_MIN && cell.Column <= INT32_MAX)
                    FuzzRead([&] { row.GetCellText(int32_t(cell.Column)); });
        for (const Dravik_SpreadsheetOperationsRecord &r :
             Dravik_ReadSpreadsheetOperationsRecords(reader, layout)) {
            const bool counts =
                std::isfinite(r.NumDay) && std::isfinite(r.NumEvening) && std::isfinite(r.NumNight);
            if (!counts || r.ProfileName.GetLength() > layout.MaxProfileNameLength ||
                r.LinkedName.GetLength() > layout.MaxLinkedNameLength) {
                std::fprintf(stderr, "an operations record breaks its layout\n");
                std::abort();
            }
        }
    });
    return 0;
}
