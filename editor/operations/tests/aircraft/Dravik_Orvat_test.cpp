// The Orvat aircraft files: every matching file of the folder read, categories as words in any
// case, the records' fields, and the errors a duplicate, a bad hemisphere id or category give.

#include "AircraftTestSupport.h"
#include "Dravik_Orvat.h"
#include "SondrelOwnProcess.h"

#include <gtest/gtest.h>

#include <filesystem>

namespace {
std::string ReadOrvat() {
    std::string out = Joined(Dravik_Orvat_GetOrvatAircraftNames()) + " default " +
                      Dravik_Orvat_GetDefaultAircraft().GetCharPtr();
    return out;
}

} // namespace

TEST(OrvatAircraft, EveryMatchingFileIsReadAndTheRecordsKeepTheirFields) {
    RUN_IN_A_PROCESS_OF_ITS_OWN();
    ResetSuiteFolder("orvat");
    WriteSuiteFile("orvat/A Orvat Aircraft.txt",
                   "# helicopters\n\"RW-9\" \"RW009\" HELICOPTER \"%Q\"  # rotor\n"
                   "\"FW-2\"   \"FW002\"\n   fixedwing \"%NC\"\n");
    WriteSuiteFile("orvat/b orvat aircraft.txt", "\"AV-8\" \"AV008\" FixedWingVectoredThrust \"LBS\"\n"
                                                 "\"TR-1\" \"TR001\" tiltRotor \"\"\n");
    WriteSuiteFile("orvat/Notes.txt", "not a list");
    const std::string answer = InChildProcess([] {
        std::string out = ReadOrvat();
        for (const char *name : {"RW-9", "FW-2", "AV-8", "TR-1"}) {
            const Dravik_Orvat_AircraftInfoStruct &info = Dravik_Orvat_GetAircraftInfo(name);
            out += std::string(" ") + name + ":" + std::to_string(info.AircraftCategory) +
                   std::to_string(info.IsFixedWing) + info.NoiseHemisphereId.GetCharPtr() + "/" +
                   info.ExtraText.GetCharPtr();
        }
        out += Dravik_Orvat_IsOrvatNoiseHemisphereId("FW002") ? " id" : " no id";
        out += Dravik_Orvat_IsOrvatAircraft("rw-9") ? " any case" : " exact";
        out += std::string(" ") +
               Dravik_Orvat_GetAircraftInfoFromNoiseHemisphereId("TR001").AircraftName.GetCharPtr();
        return out;
    });
    EXPECT_EQ(answer, "AV-8|FW-2|RW-9|TR-1 default AV-8 RW-9:00RW009/%Q FW-2:21FW002/%NC AV-8:31AV008/LBS "
                      "TR-1:10TR001/ id exact TR-1");
}

TEST(OrvatAircraft, NoFileGivesAnEmptyListWithoutAMessage) {
    RUN_IN_A_PROCESS_OF_ITS_OWN();
    ResetSuiteFolder("orvat");
    EXPECT_EQ(InChildProcess(ReadOrvat), " default ");
    std::filesystem::remove_all(AircraftSuiteTree() + "/orvat");
    EXPECT_EQ(InChildProcess(ReadOrvat), " default ");
    ResetSuiteFolder("orvat");
}

TEST(OrvatAircraft, DamagedRecordsNameTheFileAndPlace) {
    RUN_IN_A_PROCESS_OF_ITS_OWN();
    struct Case {
        const char *Name, *Second, *Message;
        int Line, Column;
    } const cases[] = {
        {"a name of the first file again", "\n\"RW-9\" \"RX009\" Helicopter \"%Q\"\n",
         "The Orvat aircraft \"RW-9\" appears more than once in the Orvat Aircraft files.  Dravik reads all "
         "files in "
         "the Orvat directory whose names end with the text \"Orvat Aircraft.txt\".  An Orvat aircraft can "
         "be defined "
         "only once.",
         2, 1},
        {"4-character id", "\"X-1\" \"X001\" Helicopter \"%Q\"",
         "The hemisphere id \"X001\" is 4 character(s) long.  Orvat requires hemisphere ids to be exactly 5 "
         "characters long.",
         1, 7},
        {"6-character id", "\"X-1\" \"X00001\" Helicopter \"%Q\"",
         "The hemisphere id \"X00001\" is 6 character(s) long.  Orvat requires hemisphere ids to be exactly "
         "5 "
         "characters long.",
         1, 7},
        {"empty name", "\"\" \"X0001\" Helicopter \"%Q\"",
         "The aircraft name must be at least 1 character long.", 1, 1},
        {"unknown category", "\"X-1\" \"X0001\" Glider \"%Q\"",
         "Unexpected text \"Glider\" encountered.  Expected one of the following keywords: Helicopter, "
         "TiltRotor, "
         "FixedWing, or FixedWingVectoredThrust.",
         1, 15},
    };
    ResetSuiteFolder("orvat");
    WriteSuiteFile("orvat/A Orvat Aircraft.txt", "\"RW-9\" \"RW009\" Helicopter \"%Q\"\n");
    const std::string second = SuiteFileName("orvat/B Orvat Aircraft.txt");
    for (const Case &c : cases) {
        SCOPED_TRACE(c.Name);
        WriteSuiteFile("orvat/B Orvat Aircraft.txt", c.Second);
        EXPECT_EQ(InChildProcess(ReadOrvat), "error: Error reading " + second + "\n" + c.Message +
                                                 "\n\nThis error occurred at line " + std::to_string(c.Line) +
                                                 " and column " + std::to_string(c.Column) +
                                                 " while reading " + second + ".");
    }
}

TEST(OrvatAircraft, TheConfigurationTable) {
    RUN_IN_A_PROCESS_OF_ITS_OWN();
    std::string names;
    for (auto it = Dravik_Orvat_GetAircraftConfigurations(); it.IsValid(); it.Increment())
        names += std::to_string(it.Value()) + "=" +
                 Dravik_Orvat_AircraftConfigurationTypeToName(it.Value()).GetCharPtr() + ";";
    EXPECT_EQ(names,
              "0=clean;1=flaps down;2=flaps & gear down;3=static runup;10=ab clean;11=ab flaps down;12=ab "
              "flaps & gear down;13=ab static runup;14=mode4;19=hover;");
}
