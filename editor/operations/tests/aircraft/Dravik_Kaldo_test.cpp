// The Kaldo aircraft file: comments, names in columns 1 to 20, blank lines, a repeated name and a
// missing file.

#include "AircraftTestSupport.h"
#include "Dravik_Kaldo.h"
#include "SondrelOwnProcess.h"

#include <gtest/gtest.h>

namespace {
// Puts the name list, the default aircraft and one membership test into a single string, so that
// one read of the file checks all three.
std::string ReadKaldo() {
    return Joined(Dravik_Kaldo_GetKaldoAircraftNames()) + " default " +
           Dravik_Kaldo_GetDefaultAircraft().GetCharPtr() +
           (Dravik_Kaldo_IsKaldoAircraft("KB-2") ? " KB-2" : " no KB-2");
}
} // namespace

TEST(KaldoAircraft, NamesAreColumnsOneToTwentySortedAndCommentsAndBlankLinesAreSkipped) {
    RUN_IN_A_PROCESS_OF_ITS_OWN();
    // KZ-9 comes first in the file, yet the default is KB-2, the first name after sorting. If
    // "#KA-1" were not skipped it would sort ahead of both.
    WriteSuiteFile("kaldo/Kaldo Aircraft.txt",
                   "# rotorcraft\nKZ-9\n  KB-2\n\n#KA-1\nKC-LONGNAME-ABCDEFGHIJKLMN ignored\n");
    EXPECT_EQ(InChildProcess(ReadKaldo), "KB-2|KC-LONGNAME-ABCDEFGH|KZ-9 default KB-2 KB-2");
}

TEST(KaldoAircraft, ARepeatedNameAndAMissingFileStopTheRead) {
    RUN_IN_A_PROCESS_OF_ITS_OWN();
    // The third line repeats KB-2 behind a blank, so names must be trimmed before they are
    // compared.
    WriteSuiteFile("kaldo/Kaldo Aircraft.txt", "KB-2\nKZ-9\n KB-2\n");
    const std::string path = SuiteFileName("kaldo/Kaldo Aircraft.txt");
    EXPECT_EQ(InChildProcess(ReadKaldo),
              "error: Error reading " + path +
                  "\nThe Kaldo aircraft KB-2 appears more than once in the Kaldo Aircraft "
                  "file\n\nThis error occurred at line 3 and column 1 while reading " +
                  path + ".");
    RemoveSuiteFile("kaldo/Kaldo Aircraft.txt");
    // Only the "error: " prefix is compared, which leaves the wording for a missing file open.
    EXPECT_EQ(InChildProcess(ReadKaldo).rfind("error: ", 0), 0u);
}
