// The Brisan aircraft file: blocks of an aircraft row and its munition rows, quoted cells, the
// sorted lists and defaults, and the errors of counts, repeats and missing columns.

#include "AircraftTestSupport.h"
#include "Dravik_Brisan.h"
#include "SondrelOwnProcess.h"

#include <gtest/gtest.h>

namespace {
// Meant to run in a child process, as both callers below do. The answer is the aircraft names
// joined by bars, then the default aircraft and munition with a slash between them. With nothing
// in the file only " default /" is left.
std::string ReadBrisan() {
    std::string out = Joined(Dravik_Brisan_GetBrisanAircraftNames()) + " default " +
                      Dravik_Brisan_GetDefaultAircraft().GetCharPtr() + "/" +
                      Dravik_Brisan_GetDefaultMunition().GetCharPtr();
    return out;
}
} // namespace

TEST(BrisanAircraft, BlocksGiveEachAircraftItsMunitionsAndSourceFiles) {
    RUN_IN_A_PROCESS_OF_ITS_OWN();
    // The rows mix quoted and bare cells, blanks around the comma, a comma inside quotes and an
    // empty line between two blocks. CANNON B stands in both blocks with a different source file,
    // so a lookup by munition alone could not give both answers.
    WriteSuiteFile("brisan/sources/Aircraft.csv",
                   "\"GZ-20\",2\n\"CANNON B\", EXCANNB.SRC\n\"ROCKET, 70MM\",ROCKET.SRC\n\n"
                   "GA-10 , 1\n\"CANNON B\",\"OTHER.SRC\"\n");
    const std::string answer = InChildProcess([] {
        // Read first: the list of all munitions does not read the file itself.
        std::string out = ReadBrisan();
        out += " " + Joined(Dravik_Brisan_GetBrisanMunitionNames("GZ-20"));
        // CANNON B belongs to both aircraft but comes out once here.
        out += " all " + Joined(Dravik_Brisan_GetAllBrisanMunitionNames());
        out += std::string(" ") +
               Dravik_Brisan_GetBrisanSourceFileName("GZ-20", "ROCKET, 70MM").GetCharPtr() + " " +
               Dravik_Brisan_GetBrisanSourceFileName("GA-10", "CANNON B").GetCharPtr();
        // ROCKET, 70MM is a munition of GZ-20 alone, so the answer for GA-10 is "own".
        out += Dravik_Brisan_IsBrisanMunition("GA-10", "ROCKET, 70MM") ? " shared" : " own";
        // An aircraft that is not in the file gets the overall default munition, here CANNON B.
        out += std::string(" ") + Dravik_Brisan_GetDefaultMunition("GZ-20").GetCharPtr() + " " +
               Dravik_Brisan_GetDefaultMunition("NOT BRISAN").GetCharPtr();
        return out;
    });
    // GA-10 is second in the file but first in the sorted list, and that makes it the default
    // aircraft.
    EXPECT_EQ(answer,
              "GA-10|GZ-20 default GA-10/CANNON B CANNON B|ROCKET, 70MM all CANNON B|ROCKET, 70MM ROCKET.SRC "
              "OTHER.SRC own CANNON B CANNON B");
}

TEST(BrisanAircraft, AnEmptyFileLeavesTheDefaultsEmpty) {
    RUN_IN_A_PROCESS_OF_ITS_OWN();
    WriteSuiteFile("brisan/sources/Aircraft.csv", "");
    EXPECT_EQ(InChildProcess(ReadBrisan), " default /");
}

TEST(BrisanAircraft, DamagedFilesNameTheRowAndTheError) {
    RUN_IN_A_PROCESS_OF_ITS_OWN();
    struct Case {
        const char *Name, *Text, *Message;
        // Both count from 1, and a Column of 0 means that the message names no column. In the last
        // case the file ends after row 2 while the count asks for one munition more, so the error
        // is at row 3.
        int Row, Column;
    } const cases[] = {
        {"count 0", "\"GA-10\",0\n",
         "The number 0 is out of range.  The value must be an integer between 1 and 100", 1, 2},
        {"count 101", "\"GA-10\",101\n",
         "The number 101 is out of range.  The value must be an integer between 1 and 100", 1, 2},
        {"repeated aircraft", "GA-10,1\nA,A.SRC\nGA-10,1\nB,B.SRC\n",
         "The Brisan aircraft GA-10 appears more than once in the Aircraft.csv file.", 3, 2},
        {"repeated munition", "GA-10,2\nA,A.SRC\nA,B.SRC\n",
         "The Brisan munition A appears more than once in the Aircraft.csv file for aircraft GA-10.", 3, 1},
        {"one column", "GA-10,1\nA\n",
         "At least two columns are expected, for the munition name and the associated source file name.", 2,
         0},
        {"count beyond the file", "GA-10,2\nA,A.SRC\n",
         "At least two columns are expected, for the munition name and the associated source file name.", 3,
         0},
    };
    const std::string path = SuiteFileName("brisan/sources/Aircraft.csv");
    for (const Case &c : cases) {
        SCOPED_TRACE(c.Name);
        WriteSuiteFile("brisan/sources/Aircraft.csv", c.Text);
        const std::string column = c.Column ? " and column " + std::to_string(c.Column) : "";
        // The path is expected twice, in the opening of the message and in its closing line.
        EXPECT_EQ(InChildProcess(ReadBrisan), "error: Error reading " + path + "\n" + c.Message +
                                                  "\n\nThis error occurred at row " + std::to_string(c.Row) +
                                                  column + " while reading " + path);
    }
}
