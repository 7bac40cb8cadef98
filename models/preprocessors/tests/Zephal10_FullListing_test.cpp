// The full listing of Zephal10 on a small database written here: an aircraft of two variable
// datasets whose spectra are flat (80 and 86 dB) but for a tone 12 dB high in the 1 kHz band
// (band 20), so that the band levels and the tone marks of the spectra pages can be told by hand.

#include "ZephalTestSupport.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <utility>

namespace {

const std::string kZephal10 = SuiteProgram("tessam", "Zephal10");

// Tenths of a decibel per band: nothing below 50 Hz (band 8), a flat spectrum, the tone at 1 kHz.
std::vector<int> TonalSpectrum(int flat) {
    std::vector<int> s(31, 0);
    for (int n = 8; n <= 31; ++n)
        s[static_cast<size_t>(n - 1)] = flat;
    s[19] = flat + 120;
    return s;
}

// A run in a scratch folder on the two-dataset database (80 %NC with SEL 95 dB, 90 %NC with SEL
// 101 dB: 0.6 dB per unit, so that 100 %NC is limited to 5 dB above the second).
struct ToneRun : ScratchDir {
    int status = -1;
    std::vector<std::string> listing;
    explicit ToneRun(const std::string &groups) : ScratchDir("z10-full") {
        Write("FLIGHT01.DAT", FlightDataset("M09000", 1, 'V', 80.0, "%NC", TonalSpectrum(800), 95.0) +
                                  FlightDataset("M09000", 2, 'V', 90.0, "%NC", TonalSpectrum(860), 101.0));
        // Standard-day weather (0 and 0): the levels at the reference distance are the spectra's.
        Write("deck.i10", "19 Dec 2026 Y Y\n" + groups);
        status = RunIn(path(), kZephal10, {"deck.i10", "deck.l10", "deck.o10"});
        listing = ReadLines(*this / "deck.l10");
    }
};

// The report pages of a listing in order, each named by its "PAGE  X-n" line.
std::vector<std::pair<std::string, std::vector<std::string>>> Pages(const std::vector<std::string> &lines) {
    std::vector<std::pair<std::string, std::vector<std::string>>> pages;
    const std::string tag = std::string(114, ' ') + "PAGE  ";
    bool inPage = false;
    for (const auto &l : lines) {
        if (!l.empty() && l[0] == '\f')
            inPage = false;
        if (l.rfind(tag, 0) == 0) {
            pages.push_back({l.substr(tag.size()), {}});
            inPage = true;
        } else if (inPage) {
            pages.back().second.push_back(l);
        }
    }
    return pages;
}

const std::vector<std::string> &
Page(const std::vector<std::pair<std::string, std::vector<std::string>>> &pages, const std::string &name) {
    static const std::vector<std::string> none;
    for (const auto &p : pages)
        if (p.first == name)
            return p.second;
    ADD_FAILURE() << "no page " << name;
    return none;
}

// The framed band rows of a spectra page: band number to row.
std::vector<std::pair<int, std::string>> BandRows(const std::vector<std::string> &page) {
    std::vector<std::pair<int, std::string>> rows;
    for (const auto &l : page)
        if (l.size() == 118 && l[10] == '(' && l.find_first_not_of(' ', 11) < 15 &&
            std::isdigit(static_cast<unsigned char>(l[14])))
            rows.push_back({std::stoi(l.substr(11, 4)), l});
    return rows;
}

// Column j (0-based) of a band row: the level and its mark.
int Level(const std::string &row, int j) {
    return std::stoi(row.substr(static_cast<size_t>(20 + 9 * j), 3));
}
char Mark(const std::string &row, int j) {
    return row[static_cast<size_t>(23 + 9 * j)];
}

TEST(Zephal10FullListing, PagesOfEachPowerSettingInOrder) {
    ToneRun run("M09000   0    0 W  2  0.0\n" + Setting("P85", 85.0, "%NC", "VARIABLE", 250) +
                Setting("P100", 100.0, "%NC", "VARIABLE", 250));
    ASSERT_EQ(run.status, 0) << ReadText(run / "deck.l10");
    std::vector<std::string> names;
    for (const auto &p : Pages(run.listing))
        names.push_back(p.first);
    // The normalized spectrum of each dataset, then per power setting and path the two band-level
    // pages, the metric table and the single-event chart.
    const std::vector<std::string> expected = {"G-1", "G-2", "I-1", "J-1", "K-1", "H-1", "M-1", "N-1", "O-1",
                                               "L-1", "I-2", "J-2", "K-2", "H-2", "M-2", "N-2", "O-2", "L-2"};
    EXPECT_EQ(names, expected);
    const auto pages = Pages(run.listing);
    EXPECT_NE(Page(pages, "I-1")[0].find("SOUND PRESSURE LEVEL SPECTRA, AIR-TO-GROUND PROPAGATION"),
              std::string::npos);
    EXPECT_NE(Page(pages, "N-1")[0].find("SOUND PRESSURE LEVEL SPECTRA, GROUND-TO-GROUND PROPAGATION"),
              std::string::npos);
    EXPECT_NE(Page(pages, "O-1")[1].find("ALT**"), std::string::npos);
}

TEST(Zephal10FullListing, BandLevelPageLayout) {
    ToneRun run("M09000   0    0 W  1  0.0\n" + Setting("P85", 85.0, "%NC", "VARIABLE", 250));
    ASSERT_EQ(run.status, 0);
    const auto pages = Pages(run.listing);
    const struct {
        const char *page, *distances;
    } cases[] = {
        {"I-1", "( BAND    200      250      315      400      500      630      800     1000     1250     "
                "1600     2000"},
        {"J-1", "( BAND   2500     3150     4000     5000     6300     8000    10000    12500    16000    "
                "20000    25000"},
        {"M-1", "( BAND    200      250      315      400      500      630      800     1000     1250     "
                "1600     2000"},
        {"N-1", "( BAND   2500     3150     4000     5000     6300     8000    10000    12500    16000    "
                "20000    25000"},
    };
    for (const auto &c : cases) {
        const auto &page = Page(pages, c.page);
        ASSERT_GE(page.size(), 4u) << c.page;
        EXPECT_EQ(page[1].substr(10, 6), "( FREQ") << c.page;
        EXPECT_NE(page[1].find("SLANT DISTANCE (FEET)"), std::string::npos) << c.page;
        EXPECT_EQ(page[2].substr(10), std::string(c.distances) +
                                          std::string(118 - 10 - std::string(c.distances).size() - 1, ' ') +
                                          ")")
            << c.page;
        EXPECT_EQ(page[3].substr(10, 6), "(  NO.") << c.page;
        // Every framed line has its frame in columns 11 and 118.
        for (const auto &l : page)
            if (l.size() > 10 && l[10] == '(') {
                EXPECT_EQ(l.size(), 118u) << c.page << ": " << l;
                EXPECT_EQ(l.back(), ')') << c.page << ": " << l;
            }
        // A row per band in use (from 50 Hz), a blank framed line after bands 15, 20, 25 and 30.
        const auto rows = BandRows(page);
        ASSERT_EQ(rows.size(), 24u) << c.page;
        for (size_t k = 0; k < rows.size(); ++k)
            EXPECT_EQ(rows[k].first, static_cast<int>(8 + k)) << c.page;
        for (int band : {15, 20, 25, 30}) {
            const auto at = std::find(page.begin(), page.end(), rows[static_cast<size_t>(band - 8)].second);
            ASSERT_NE(at + 1, page.end());
            EXPECT_EQ(*(at + 1), std::string(10, ' ') + "(" + std::string(106, ' ') + ")") << c.page << band;
        }
        EXPECT_NE(std::find(page.begin(), page.end(),
                            std::string(10, ' ') + "* EXTRAPOLATED FROM MEAN VALUES FOR LEVEL FLIGHTS."),
                  page.end())
            << c.page;
        EXPECT_NE(std::find(page.begin(), page.end(),
                            std::string(10, ' ') + "< BAND WHICH DETERMINES THE TONE CORRECTION (C). "),
                  page.end())
            << c.page;
        // No setting here was limited.
        EXPECT_EQ(std::count_if(page.begin(), page.end(),
                                [](const std::string &l) {
                                    return l.find("EXTRAPOLATION LIMITED") != std::string::npos;
                                }),
                  0)
            << c.page;
    }
}

TEST(Zephal10FullListing, LevelsAndToneMarks) {
    ToneRun run("M09000   0    0 W  2  0.0\n" + Setting("P85", 85.0, "%NC", "VARIABLE", 250) +
                Setting("P100", 100.0, "%NC", "VARIABLE", 250));
    ASSERT_EQ(run.status, 0);
    const auto pages = Pages(run.listing);
    // At the reference distance (1000 ft, column 7 of the first page) the levels are the spectra
    // carried to the power setting: halfway at 85 %NC; at 100 %NC limited to 98.33 %NC, along the
    // line of the two datasets from the second. Ground to ground, the excess attenuation at
    // 1000 ft takes 6.45 dB from the 1 kHz band and adds 0.46 dB to the 80 Hz band.
    const struct {
        const char *page;
        int flat, tone;
    } levels[] = {{"I-1", 83, 95}, {"M-1", 83, 89}, {"I-2", 91, 103}};
    for (const auto &c : levels) {
        const auto rows = BandRows(Page(pages, c.page));
        ASSERT_EQ(rows.size(), 24u) << c.page;
        EXPECT_EQ(Level(rows[10 - 8].second, 7), c.flat) << c.page;
        EXPECT_EQ(Level(rows[20 - 8].second, 7), c.tone) << c.page;
    }
    // Air-to-ground up to 2000 ft: the tone band is the one marked, at every distance.
    for (const char *name : {"I-1", "I-2"})
        for (const auto &[band, row] : BandRows(Page(pages, name)))
            for (int j = 0; j < 11; ++j)
                EXPECT_EQ(Mark(row, j), band == 20 ? '<' : ' ')
                    << name << " band " << band << " column " << j;
    // Every page: at most one band per distance determines the tone correction.
    for (const auto &[name, page] : pages) {
        if (name[0] != 'I' && name[0] != 'J' && name[0] != 'M' && name[0] != 'N')
            continue;
        for (int j = 0; j < 11; ++j) {
            int marks = 0;
            for (const auto &[band, row] : BandRows(page))
                marks += Mark(row, j) == '<';
            EXPECT_LE(marks, 1) << name << " column " << j;
        }
    }
    // The limited setting's spectra pages carry the note; the other's do not.
    const auto noted = [&](const char *name) {
        const auto &page = Page(pages, name);
        return std::find(page.begin(), page.end(),
                         std::string(10, ' ') +
                             "NOTE: POWER SETTING EXTRAPOLATION LIMITED BY XR/PLDT, K-RNTB.") != page.end();
    };
    for (const char *name : {"I-2", "J-2", "M-2", "N-2"})
        EXPECT_TRUE(noted(name)) << name;
    for (const char *name : {"I-1", "J-1", "M-1", "N-1"})
        EXPECT_FALSE(noted(name)) << name;
}

TEST(Zephal10FullListing, AllDatasetsModeHasPagesPerDataset) {
    ToneRun run("M09000   0    0 W  0  0.0\n");
    ASSERT_EQ(run.status, 0);
    const auto pages = Pages(run.listing);
    // Each dataset's own spectrum: its flat level and tone at 1000 ft.
    const struct {
        const char *page;
        int flat, tone;
    } cases[] = {{"I-1", 80, 92}, {"I-2", 86, 98}};
    for (const auto &c : cases) {
        const auto rows = BandRows(Page(pages, c.page));
        ASSERT_EQ(rows.size(), 24u) << c.page;
        EXPECT_EQ(Level(rows[10 - 8].second, 7), c.flat) << c.page;
        EXPECT_EQ(Level(rows[20 - 8].second, 7), c.tone) << c.page;
        EXPECT_EQ(Mark(rows[20 - 8].second, 7), '<') << c.page;
    }
}

TEST(Zephal10FullListing, CivilDataHaveNoBandLevelPages) {
    // The civil special-case data carry integrated levels only: their power settings get the
    // metric tables and charts, and no band levels (which would be left over from another
    // aircraft).
    ScratchDir run("z10-full-civil");
    for (const char *f : {"data/aircraft/FLIGHT01.DAT", "data/aircraft/INM10SEL.DAT"})
        run.CopyIn(SourcePath(f));
    run.Write("deck.i10", "19 Dec 2026 Y Y\nM01600  59   70 W  1  0.0\n" +
                              Setting("F16APP", 85.0, "%NC", "VARIABLE", 300) +
                              "C73700  59   70 W  1  0.0\n" +
                              Setting("CJ7APP", 8000.0, "LBS", "VARIABLE", 160));
    ASSERT_EQ(RunIn(run.path(), kZephal10, {"deck.i10", "deck.l10", "deck.o10"}), 0);
    std::vector<std::string> civil;
    for (const auto &[name, page] : Pages(ReadLines(run / "deck.l10")))
        if (page.size() > 5 && page[0].find("CJ7APP") != std::string::npos)
            civil.push_back(name);
    EXPECT_EQ(civil, (std::vector<std::string>{"K-1", "H-1", "O-1", "L-1"}));
}

TEST(Zephal10FullListing, SummaryListingHasNoReportPages) {
    ToneRun run("M09000   0    0 W  1  0.0\n" + Setting("P85", 85.0, "%NC", "VARIABLE", 250));
    ASSERT_EQ(run.status, 0);
    std::string text = ReadText(run / "deck.i10");
    text[12] = 'N';
    run.Write("deck.i10", text);
    ASSERT_EQ(RunIn(run.path(), kZephal10, {"deck.i10", "deck.l10", "deck.o10"}), 0);
    EXPECT_TRUE(Pages(ReadLines(run / "deck.l10")).empty());
}

} // namespace
