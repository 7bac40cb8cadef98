// Writes the case editor's shipped sample case: the fictitious airfield "Kestrel Field" with its
// reference point, one runway, a departure and an arrival track, a flight profile on each for the
// example aircraft of the suite's aircraft data (data/aircraft/), two points of interest and a
// receiver grid over the field. The places, tracks and profiles are read through the case library's
// operations-file import from the deck below; the grid is added to the case afterwards. The build
// runs it and installs the case into the suite tree's cases folder as
// "Sample Case - Kestrel Field/Kestrel Field.dravik". The case library finds the aircraft data in
// the suite's folders beside the one that holds the running program, so the build runs it from a
// copy inside the suite tree.
//
// Usage: dravik-make-sample-case SUITE_TREE

#include "Dravik_Case.h"
#include "Dravik_Case_IO.h"
#include "Dravik_Case_IO_Import_OPS.h"
#include "Dravik_ChunkType.h"
#include "Dravik_Chunk_Grid.h"
#include "KV_Exception.h"
#include "KV_FileName.h"

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>

namespace {

const char *const SiteName = "Kestrel Field";

// The deck, column by column as the airfield model reads it: feet, degrees and the aircraft of the
// example noise database.
const char *const Deck = R"(CASE
kestrel.opx               7.0 19-DEC-2026 00:40:00         1
          KESTREL FIELD SAMPLE CASE
          One runway, a departure and an arrival
AIRFIELD
          Kestrel Field
                 0.0       0.0     250.0    86.500000000000W    35.200000000000N
          TOWER
     2.00W         2         1
          A fictitious airfield for the case editor's sample case
data.dat            19-DEC-2026 00:40:00
               59.0F   70.0%   29.92inHg
               40.0    65.0    29.92
               43.0    65.0    29.92
               46.0    65.0    29.92
               49.0    65.0    29.92
               52.0    65.0    29.92
               55.0    65.0    29.92
               58.0    65.0    29.92
               61.0    65.0    29.92
               64.0    65.0    29.92
               67.0    65.0    29.92
               70.0    65.0    29.92
               73.0    65.0    29.92
POINT              2
SCHOOL        4000.0    3000.0      10.0    86.490000000000W    35.210000000000N Kestrel village school              15 25
FARM         12000.0   -2000.0       5.0    86.450000000000W    35.190000000000N Mill farm                           15 25
RUNWAY             1
RW09             0.0       0.0     250.0    8000.0       0.0     250.0
    86.500000000000W    35.200000000000N    86.470000000000W    35.200000000000N150
TRACK              2
DEP09            DEPRW09                      0.00         1         2
          Straight out, then a right turn
             20000.0      0.0
              5000.0     90.0R
ARR09            ARRRW09      RW09                         0         1
             30000.0      0.0
FLIGHTAC           1
FM00380   TX-38
FLIGHTPROF         2
TX38DEP   BASED     FM00380                     30          %RPM
DEP09            0.0    1000.0    12.000     2.000     0.500         0         4
                 0.0     250.0    103.00  VARIABLE       160          T38AB
              5000.0     250.0    103.00  VARIABLE       160          T38AB
             20000.0    3250.0    103.00  VARIABLE       300          T38AB
             40000.0    6250.0    103.00  VARIABLE       300          T38AB
TX38ARR   BASED     FM00380                     30          %RPM
ARR09            0.0    1000.0    12.000     2.000     0.500         0         2
                 0.0     250.0     80.00  VARIABLE       200          T38APP
             30000.0    1850.0     80.00  VARIABLE       200          T38APP
ENDOPS
)";

// A receiver grid of 41 by 31 points, 1000 ft apart, centred between the runway and the turn.
void AddReceiverGrid(Dravik_Case &aCase) {
    // The grid is one of the chunks every case holds once, under its type's id.
    auto *grid = static_cast<Dravik_Chunk_Grid *>(aCase.GetChunkByInstanceId(Dravik_GetGridChunkTypeId()));
    const double foot = 0.3048;
    grid->SetCenterLocation(KV_Point<double>(10000 * foot, 0));
    grid->SetSpacing(KV_Point<double>(1000 * foot, 1000 * foot));
    grid->SetNumPoints(KV_Point<int32_t>(41, 31));
}

} // namespace

int main(int argc, char **argv) {
    if (argc != 2) {
        std::fprintf(stderr, "usage: dravik-make-sample-case SUITE_TREE\n");
        return 2;
    }
    const std::filesystem::path suite = argv[1];
    const std::filesystem::path folder = suite / "cases" / (std::string("Sample Case - ") + SiteName);
    const std::filesystem::path file = folder / (std::string(SiteName) + ".dravik");
    try {
        std::filesystem::create_directories(folder);
        const std::filesystem::path deck = folder / "kestrel.ops.tmp";
        std::ofstream(deck, std::ios::binary) << Deck;
        Dravik_Case aCase;
        Dravik_ImportCase_OPS(KV_FileName(deck.string().c_str()), aCase, 0);
        std::filesystem::remove(deck);
        AddReceiverGrid(aCase);
        Dravik_SaveCase(KV_FileName(file.string().c_str()), aCase, Dravik_CaseFileFormat_Binary);
    } catch (const KV_Exception &e) {
        std::fprintf(stderr, "dravik-make-sample-case: %s\n", e.GetNameAndDescription().GetCharPtr());
        return 1;
    }
    return 0;
}
