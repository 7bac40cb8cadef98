// The flight noise-data reader on decks in the route preprocessor's layout.

#include <gtest/gtest.h>

#include <cstdio>

#include "RIV_Io.h"
#include "RIV_NoiseData.h"
#include "RouteTestSupport.h"
#include "SondrelProgramText.h"

namespace rivvel {
namespace {

// One aircraft header and its power-setting blocks, as the route preprocessor writes them.
std::string Aircraft(const std::string &code, const std::vector<std::string> &speeds) {
    // Two characters, right aligned: two speeds give " 2".
    char count[8];
    std::snprintf(count, sizeof count, "%2d", static_cast<int>(speeds.size()));
    // The leading blanks put the colon of each label in column 36, so the values start in column
    // 38; keep that alignment when a label changes.
    std::string s = std::string(17, ' ') + "FLIGHT AIRCRAFT ID: F" + code + "\n" + std::string(15, ' ') +
                    "FLIGHT AIRCRAFT NAME: TEST      \n" + std::string(24, ' ') + "ENGINE NAME: ENG\n" +
                    std::string(18, ' ') + "NUMBER OF ENGINES: 1\n" +
                    " MEASURED FLIGHT NOISE DATA UPDATED: 01-JAN-26\n" + std::string(8, ' ') +
                    "SOURCE OF FLIGHT NOISE DATA: TEST\n" + " NUMBER OF POWER SETTINGS REQUESTED: " + count +
                    "\n";
    for (std::size_t p = 0; p < speeds.size(); ++p) {
        // Builds a line of fixed columns: the id in 1 to 18, the interpolation type from 19, the
        // power in 33 to 41 and the speed from 57. The speed goes in unpadded, so callers pass it
        // at full width, as in " 400". The id takes the setting's number after a literal 0, which
        // keeps two digits up to nine settings: code AAAAA1 gives FAAAAA101 first.
        std::string profile = Pad("F" + code + "0" + std::to_string(p + 1), 18) + "PARALLEL" +
                              std::string(6, ' ') + "    95.00" + " " + Pad("%NC", 10) + std::string(4, ' ') +
                              speeds[p];
        s += "\nPROFILE ID   INTERPOLATION TYPE    POWER SETTING    SPEED (KNOTS)   POWER DESCRIPTION\n\n" +
             profile +
             "\n\n Distance    SEL (dB)      EPNL (EPNdB)      ALM (dBA)     PNLT (PNdB)\n"
             "   (ft)     A-G    G-G      A-G    G-G      A-G    G-G      A-G    G-G\n";
        for (int r = 0; r < 25; ++r) {
            char row[96];
            // Levels drop 1 dB per row and 1 dB per power setting, so a value tells which row and
            // block it came from. In the first block, row 24 has 110 - 24 = 86, and its G-G value
            // is 83.
            double sel = 110.0 - r - p;
            std::snprintf(row, sizeof row,
                          "  %5d    %5.1f  %5.1f    %5.1f  %5.1f    %5.1f  %5.1f    %5.1f  %5.1f", 100 + r,
                          sel, sel - 3, sel + 2, sel - 1, sel - 10, sel - 13, 0.0, 0.0);
            s += std::string(row) + "\n";
        }
    }
    return s;
}

// The reader takes a path, so the text goes through a file first. A Stop it throws passes on to
// the caller.
rivvel::Run ReadDeck(const std::string &text) {
    std::string dir = test::ScratchDir("noise");
    test::WriteFile(dir + "/deck.inx", text);
    rivvel::Run run;
    ReadNoiseData(run, sondrel_test::ProgramText(dir + "/deck.inx"));
    return run;
}

TEST(NoiseData, DatasetsInFileOrder) {
    // The lines ahead of FLIGHTNOISE must be skipped. The aircraft bring 2 + 3 datasets, so index
    // 4 is the second aircraft's third setting.
    rivvel::Run run =
        ReadDeck("RIVVEL INPUT FILE\n\n\n\n\nFLIGHTNOISE\n" + Aircraft("AAAAA1", {" 400", " 450"}) +
                 Aircraft("BBBBB1", {" 300", " 350", " 500"}) + "ENDNOISE\n");
    ASSERT_EQ(run.datasets.size(), 5u);
    EXPECT_EQ(run.datasets[0].id, "FAAAAA101");
    EXPECT_EQ(run.datasets[4].id, "FBBBBB103");
    EXPECT_EQ(run.datasets[1].interp, "PARALLEL");
    EXPECT_EQ(run.datasets[1].speed, 450.0);
    EXPECT_EQ(run.datasets[1].power, 95.0);
    EXPECT_DOUBLE_EQ(run.datasets[0].selAG[0], 110.0);
    EXPECT_DOUBLE_EQ(run.datasets[0].selGG[24], 83.0);
    EXPECT_DOUBLE_EQ(run.datasets[0].epnlAG[0], 112.0);
    EXPECT_DOUBLE_EQ(run.datasets[0].almAG[0], 100.0);
    EXPECT_DOUBLE_EQ(run.datasets[0].almGG[0], 97.0);
    // The deck may also end right after the last row.
    EXPECT_EQ(ReadDeck("FLIGHTNOISE\n" + Aircraft("AAAAA1", {" 400"})).datasets.size(), 1u);
}

TEST(NoiseData, FailuresStop) {
    // The second and third decks each differ in one detail from the one-aircraft deck that reads
    // successfully above. The cut at 900 characters falls about four rows into the table of 25.
    struct Case {
        std::string text, why;
    } cases[] = {
        {"no noise data here\n", "no FLIGHTNOISE line"},
        {"flightnoise\n" + Aircraft("AAAAA1", {" 400"}), "the keyword in small letters"},
        {"FLIGHTNOISE\n" + Aircraft("AAAAA1", {"350.0"}), "a speed with a decimal point"},
        {("FLIGHTNOISE\n" + Aircraft("AAAAA1", {" 400"})).substr(0, 900), "the file ends inside a dataset"},
    };
    for (const Case &c : cases)
        EXPECT_THROW(ReadDeck(c.text), Stop) << c.why;
    // Called directly, since ReadDeck would create the file.
    rivvel::Run missing;
    EXPECT_THROW(ReadNoiseData(missing, "/nonexistent/deck.inx"), Stop);
}

} // namespace
} // namespace rivvel
