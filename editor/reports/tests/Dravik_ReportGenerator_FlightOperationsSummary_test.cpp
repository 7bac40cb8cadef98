// The flight operations summary report section on a small case of profiles of two aircraft
// categories on tracks from two runways and a pad: the engine tables with their counts and shares,
// the category summaries in the fixed order of track types, the evening column only with three
// daily periods, names that hold markup characters, a filter that passes nothing, and the stored
// state and hash of the section.

#include "DravikTestSupport.h"
#include "ReportTestSupport.h"

#include "Dravik_FilteringOptions.h"
#include "Dravik_ReportGenerator.h"

#include "KVFO_DocumentStream.h"
#include "KV_MD4.h"
#include "KV_Registry.h"

#include <gtest/gtest.h>

#include <string>

using namespace dravik_report_test;

namespace {
using Section = Dravik_ReportGeneratorSection;

// Looks the track up by name in the current case, so the tracks must have been added before. The
// profile case uses the result without testing it for null.
Dravik_Chunk_FlightTrack *Track(const char *name) {
    return Dravik_GetFlightTrack(KV_String(name), *Dravik_GetCurrentCase());
}

// A null category leaves the profile without group settings, and the report then lists it under
// "Based", as the expected text shows for the F-16C profiles. The operations are daily counts and
// may be fractions, like the 0.5 of T1.
Dravik_Chunk_FlightProfile *AddProfile(const char *name, const char *aircraft, const char *engine,
                                       const KV_UID &track, double day, double evening, double night,
                                       const KV_UID &category = KV_UID()) {
    Dravik_Case &aCase = *Dravik_GetCurrentCase();
    // The cast holds because the chunk has just been added with the flight profile type. The case
    // keeps the chunk; callers get a plain pointer to it.
    auto *profile = static_cast<Dravik_Chunk_FlightProfile *>(
        aCase.AddChunk(Dravik_GetFlightProfileChunkTypeId(), KV_UID::GenerateUnique()));
    profile->SetInstanceName(name);
    profile->SetAircraft(aircraft);
    profile->SetEngine(engine);
    profile->SetFlightTrack(track);
    profile->SetNumOperations_Day(day);
    profile->SetNumOperations_Evening(evening);
    profile->SetNumOperations_Night(night);
    if (!category.IsNull()) {
        KV_Map<KV_UID, KV_UID> settings;
        settings.AddOrUpdate(Dravik_GetGroupId_AircraftCategory(), category);
        profile->SetGroupSettings(settings);
    }
    return profile;
}

// Based F-16s with the F100 from runways 9 and 10 (one on a track that no longer exists, named
// with markup characters, which the hierarchy lists after the track types) and a transient C-130
// from the pad.
void UseProfileCase(Dravik_Chunk_Site::NumDailyPeriodsType periods) {
    // The order matters: the case is set up first, then the tracks are added, and only then can
    // the profiles look up the tracks' ids.
    UseFixtureCase();
    AddFixtureTracks();
    Dravik_GetSite(*Dravik_GetCurrentCase())->SetNumDailyPeriods(periods);
    // The counts are chosen so that every share can be worked out by hand. Departures are P1 with
    // 2, 1, 1 and P2 with 1, 0, 3, which makes 3 by day, 1 in the evening, 4 at night and 8 in
    // all.
    AddProfile("P1", "F-16C", "F100", Track("D9")->GetInstanceId(), 2, 1, 1);
    AddProfile("P2", "F-16C", "F100", Track("D10")->GetInstanceId(), 1, 0, 3);
    AddProfile("P3", "F-16C", "F100", Track("A10")->GetInstanceId(), 4, 2, 0);
    AddProfile("P<&>", "F-16C", "F100", FixtureId(999), 1, 0, 0);
    AddProfile("T1", "C-130", "T56", Track("IH")->GetInstanceId(), 0.5, 0, 0,
               Dravik_GetGroupItemId_AircraftCategory_Transient());
}

// Starts from an empty stream and a reset markup state, so the result can be compared literally
// whichever tests ran before. The default options are neither the on-screen view nor an HTML
// export.
std::string Markup(const Section &section) {
    KVFO_DocumentStream stream;
    Dravik_ReportGenerator_ResetMarkupState();
    section.AddSection(stream, Dravik_ReportOptions());
    return AsStd(stream);
}

// The chapter read as a person does: one line per title ("# ..."), one per table row with its
// cells joined by " | ", "&nbsp;" shown as "_".
std::string Readable(const std::string &markup) {
    std::string out;
    size_t at = 0;
    while (at < markup.size()) {
        const size_t para = markup.find("<kvfo_para", at);
        const size_t row = markup.find("<kvfo_row", at);
        // npos is the largest size_t, so the smaller value is whichever element comes next, and it
        // is npos only when neither is left, which ends the loop.
        const size_t next = std::min(para, row);
        if (next == std::string::npos)
            break;
        if (next == para) {
            // Starts behind the '>' of the opening tag, so the paragraph's attributes never reach
            // the readable text. Going on from here also keeps the next search from finding the
            // same paragraph again.
            const size_t start = markup.find('>', para) + 1;
            out += "# " + markup.substr(start, markup.find("</kvfo_para>", start) - start) + "\n";
            at = start;
            continue;
        }
        const size_t end = markup.find("</kvfo_row>", row);
        std::string cells;
        // The search for cells runs over the whole markup, so the row's end has to stop it;
        // otherwise a row would take in the cells of the rows after it.
        for (size_t c = markup.find("<kvfo_flowcell", row); c != std::string::npos && c < end;
             c = markup.find("<kvfo_flowcell", c + 1)) {
            const size_t start = markup.find('>', c) + 1;
            std::string text = markup.substr(start, markup.find("</kvfo_flowcell>", start) - start);
            std::string trimmed;
            for (char ch : text)
                if (ch != '\n')
                    trimmed += ch;
            // A blank cell is shown as "_", which keeps the column positions visible in the
            // expected lines.
            ReplaceAll(trimmed, "&nbsp;", "_");
            cells += (cells.empty() ? "" : " | ") + trimmed;
        }
        out += cells + "\n";
        // Going on from the row's end means that a paragraph inside a cell would not be listed as
        // a title of its own.
        at = end;
    }
    return out;
}

Section NewSection() {
    return Section(Section::TypeId_FlightOperationsSummary);
}

// Compares the whole chapter, so any change to wording, order, rounding or grouping shows here.
// P<&> has a table under "None" in its engine subsection but no part in the summary of based
// aircraft, which lists arrivals and departures alone.
TEST(FlightOperationsSummary, EngineTablesAndCategorySummariesWithThreeDailyPeriods) {
    UseProfileCase(Dravik_Chunk_Site::NumDailyPeriods_3);
    const std::string markup = Markup(NewSection());
    // In a departures table the runway rows give shares of each column: runway 10 has 1 of 3 by
    // day (33.33%), 3 of 4 at night (75.00%) and 4 of 8 in all (50.00%). The last row gives each
    // period's share of all operations, 3 of 8 being 37.50%, and so has no cell under Total. A
    // column that sums to zero gives 0.00% rather than a division by zero, as arrivals at night
    // show.
    EXPECT_EQ(Readable(markup), "# Flight Profile Operations Summary\n"
                                "# Based F-16C Aircraft with F100 Engine\n"
                                "# Arrivals\n"
                                "Profile | Track | Day | Evening | Night | Total\n"
                                "P3 | A10 - Arrival &#60;ten&#62; | 4.000 | 2.000 | 0.000 | 6.000\n"
                                "_ | Total: | 4.000 | 2.000 | 0.000 | 6.000\n"
                                "_ | Runway 10: | 100.00% | 100.00% | 0.00% | 100.00%\n"
                                "_ | Total: | 66.67% | 33.33% | 0.00%\n"
                                "# Departures\n"
                                "Profile | Track | Day | Evening | Night | Total\n"
                                "P1 | D9 | 2.000 | 1.000 | 1.000 | 4.000\n"
                                "P2 | D10 | 1.000 | 0.000 | 3.000 | 4.000\n"
                                "_ | Total: | 3.000 | 1.000 | 4.000 | 8.000\n"
                                "_ | Runway 10: | 33.33% | 0.00% | 75.00% | 50.00%\n"
                                "_ | Runway 9: | 66.67% | 100.00% | 25.00% | 50.00%\n"
                                "_ | Total: | 37.50% | 12.50% | 50.00%\n"
                                "# None\n"
                                "Profile | Track | Day | Evening | Night | Total\n"
                                "P&#60;&#38;&#62; | None | 1.000 | 0.000 | 0.000 | 1.000\n"
                                "_ | Total: | 1.000 | 0.000 | 0.000 | 1.000\n"
                                "_ | None: | 100.00% | 0.00% | 0.00% | 100.00%\n"
                                "_ | Total: | 100.00% | 0.00% | 0.00%\n"
                                "# Summary of Based Aircraft Operations\n"
                                "# Arrivals\n"
                                "_ | Day | Evening | Night | Total\n"
                                "Total: | 4.000 | 2.000 | 0.000 | 6.000\n"
                                "Runway 10: | 100.00% | 100.00% | 0.00% | 100.00%\n"
                                "Total: | 66.67% | 33.33% | 0.00%\n"
                                "# Departures\n"
                                "_ | Day | Evening | Night | Total\n"
                                "Total: | 3.000 | 1.000 | 4.000 | 8.000\n"
                                "Runway 10: | 33.33% | 0.00% | 75.00% | 50.00%\n"
                                "Runway 9: | 66.67% | 100.00% | 25.00% | 50.00%\n"
                                "Total: | 37.50% | 12.50% | 50.00%\n"
                                "# Transient C-130 Aircraft with T56 Engine\n"
                                "# Interfacilities\n"
                                "Profile | Track | Day | Evening | Night | Total\n"
                                "T1 | IH | 0.500 | 0.000 | 0.000 | 0.500\n"
                                "_ | Total: | 0.500 | 0.000 | 0.000 | 0.500\n"
                                "_ | Pad H1: | 100.00% | 0.00% | 0.00% | 100.00%\n"
                                "_ | Total: | 100.00% | 0.00% | 0.00%\n"
                                "# Summary of Transient Aircraft Operations\n"
                                "# Interfacilities\n"
                                "_ | Day | Evening | Night | Total\n"
                                "Total: | 0.500 | 0.000 | 0.000 | 0.500\n"
                                "Pad H1: | 100.00% | 0.00% | 0.00% | 100.00%\n"
                                "Total: | 100.00% | 0.00% | 0.00%\n");
    // Engine subsections and category summaries start on a new page; track types do not.
    EXPECT_EQ(AttributeValues(markup, "block_break_before"),
              (std::vector<std::string>{"page", "as_needed", "as_needed", "as_needed", "page", "as_needed",
                                        "as_needed", "page", "as_needed", "page", "as_needed"}));
    // The rows' own framing, the two blanks before the justification included.
    EXPECT_NE(
        markup.find("<kvfo_row cell_top_margin='3 pt' cell_bottom_margin='3 pt'  justification='right'>\n"
                    "<kvfo_flowcell>&nbsp;</kvfo_flowcell>\n<kvfo_flowcell>Total:</kvfo_flowcell>\n"),
        std::string::npos);
    // A runway name in the first cell can only come from a category summary, as the engine tables
    // put a blank cell before it. This row carries no cell margins of its own, unlike the total
    // row checked above.
    EXPECT_NE(markup.find("<kvfo_row  justification='right'>\n<kvfo_flowcell>Runway 9:</kvfo_flowcell>\n"),
              std::string::npos);
    // The attributes are compared as literal text, so putting them in another order fails here
    // even when the table would look the same.
    EXPECT_NE(markup.find("<kvfo_table local_block_left_indent='0 in' block_space_before='3 pt' "
                          "block_space_after='3 pt' cell_top_margin='0 mm' cell_bottom_margin='0 mm' "
                          "cell_right_margin='2 mm' cell_left_margin='2 mm'>\n"),
              std::string::npos);
    EXPECT_NE(markup.find("<kvfo_flowcell justification='right'>4.000</kvfo_flowcell>"), std::string::npos);
    // The current case is shared by the whole process, so it is cleared for the test that runs
    // next.
    ClearCurrentCase();
}

TEST(FlightOperationsSummary, TwoDailyPeriodsLeaveTheEveningOutOfEveryColumnAndTotal) {
    UseProfileCase(Dravik_Chunk_Site::NumDailyPeriods_2);
    const std::string text = Readable(Markup(NewSection()));
    // Searching the whole text covers the headings of both the engine tables and the category
    // summaries.
    EXPECT_EQ(text.find("Evening"), std::string::npos);
    // P1 flies 2 by day, 1 in the evening and 1 at night: its total is 3 without the evening.
    EXPECT_NE(text.find("P1 | D9 | 2.000 | 1.000 | 3.000\n"), std::string::npos) << text;
    // Without the evening, departures are 3 by day and 1 + 3 = 4 at night, 7 in all. Runway 10 has
    // P2's 1 + 3 = 4 of 7, or 57.14%, and runway 9 has P1's 2 + 1 = 3 of 7, or 42.86%. The shares
    // are thus taken of the reduced total, not of the 8 that include the evening.
    EXPECT_NE(text.find("_ | Total: | 3.000 | 4.000 | 7.000\n"
                        "_ | Runway 10: | 33.33% | 75.00% | 57.14%\n"
                        "_ | Runway 9: | 66.67% | 25.00% | 42.86%\n"
                        "_ | Total: | 42.86% | 57.14%\n"),
              std::string::npos)
        << text;
    ClearCurrentCase();
}

TEST(FlightOperationsSummary, AFilterThatPassesNothingLeavesTheTitleAlone) {
    UseProfileCase(Dravik_Chunk_Site::NumDailyPeriods_3);
    Section section = NewSection();
    KV_RegistryFolder folder;
    // Saving first fills the folder with the section's own items, so the two calls below replace
    // just the name and the filter before everything is loaded back.
    section.ROAccessImp()->SaveState(&folder, Dravik_GetCurrentCase());
    KV_SetString(&folder, "SectionName", "Operations & <counts>");
    Dravik_SetFilteringOptions(&folder, "FilteringOptions",
                               Dravik_FilteringOptions(Dravik_GetFlightProfileChunkTypeId(),
                                                       Dravik_FilteringOptions::FilterMethod_PassNone),
                               Dravik_GetCurrentCase());
    section.RWAccessImp()->LoadState(&folder, Dravik_GetCurrentCase());
    // With no profile left, no subsection, table or summary is written, only the chapter title.
    // The name holds markup characters and must be escaped in the markup, while the description
    // below gives it as it was stored.
    EXPECT_EQ(Readable(Markup(section)), "# Operations &#38; &#60;counts&#62;\n");
    EXPECT_EQ(AsStd(section.GetDescription()), "Operations & <counts>");
    ClearCurrentCase();
}

TEST(FlightOperationsSummary, StoredStateRoundTripsAndTheHashTellsTheTypesApart) {
    UseFixtureCase();
    Section section = NewSection();
    EXPECT_EQ(AsStd(section.GetDescription()), "Flight Profile Operations Summary");
    KV_RegistryFolder folder;
    section.ROAccessImp()->SaveState(&folder, Dravik_GetCurrentCase());
    KV_SetString(&folder, "SectionName", "Renamed");
    // Made afresh with the default name, so "Renamed" can only have come from the folder.
    Section loaded = NewSection();
    loaded.RWAccessImp()->LoadState(&folder, Dravik_GetCurrentCase());
    EXPECT_EQ(AsStd(loaded.GetDescription()), "Renamed");
    // Missing items keep the values the body has.
    KV_RegistryFolder empty;
    Section kept = loaded;
    // Loading from an empty folder must not put the defaults back: the copy still says "Renamed",
    // and its hash below equals that of the section it was copied from.
    kept.RWAccessImp()->LoadState(&empty, Dravik_GetCurrentCase());
    EXPECT_EQ(AsStd(kept.GetDescription()), "Renamed");
    const auto hash = [](const Section &s) {
        KV_Hasher h;
        h << s;
        return h.GetHash();
    };
    EXPECT_EQ(hash(loaded), hash(kept));
    // These two sections are of one type and differ in their name alone, so the name has to be
    // part of the hash.
    EXPECT_NE(hash(section), hash(loaded));
    ClearCurrentCase();
}

} // namespace
