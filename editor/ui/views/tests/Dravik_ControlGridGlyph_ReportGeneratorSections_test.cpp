// The report's section table: the add menu offers the title page and the case information first,
// then for each chunk type the selected models use a separator and its table lines (the flight
// profile type first its operations summary); groups, radials, arcs, reports and scenarios get no
// table lines, and a type the models do not use gets no lines. Adding inserts at the index asked.
#include "FlightProfileTestSupport.h"

#include "Dravik_ChunkType.h"
#include "Dravik_Chunk_Report.h"
#include "Dravik_Chunk_Site.h"
#include "Dravik_ControlGridGlyph_ReportGeneratorSections.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {
using Grid = Dravik_ControlGridGlyph_ReportGeneratorSections;

std::vector<std::string> Lines() {
    std::vector<std::string> texts;
    for (const Grid::SectionCreatorHelperStruct &line : Grid::GetAddMenuLines())
        texts.emplace_back(line.Text.GetCharPtr(), size_t(line.Text.GetLength()));
    return texts;
}

bool Has(const std::vector<std::string> &lines, const std::string &text) {
    for (const std::string &l : lines)
        if (l == text)
            return true;
    return false;
}
} // namespace

TEST(ReportSectionMenu, StartsWithTheCaseSectionsAndListsTableLinesByType) {
    Dravik_Case &c = FreshCurrentCase();
    Dravik_GetSite(c)->SetNoiseModels(Dravik_NoiseModelIdSet(Dravik_NoiseModelId_Tessam));
    const std::vector<std::string> lines = Lines();
    ASSERT_GE(lines.size(), 2u);
    EXPECT_EQ(lines[0], "Title Page");
    EXPECT_EQ(lines[1], "Case Information");

    // The flight profile type: separator, operations summary, then its two table lines.
    size_t at = 0;
    while (at < lines.size() && lines[at] != "Flight Profile Operations Summary Tables")
        ++at;
    ASSERT_LT(at + 2, lines.size());
    EXPECT_EQ(lines[at - 1], "");
    EXPECT_EQ(lines[at + 1], "Flight Profiles on Single Table Showing Summary");
    EXPECT_EQ(lines[at + 2], "Flight Profiles on Multiple Tables Showing Details");

    struct Case {
        const char *Plural;
        bool Tables;
    };
    for (const Case &k :
         {Case{"Runways", true}, Case{"Flight Tracks", true}, Case{"Groups", false}, Case{"Radials", false},
          Case{"Arcs", false}, Case{"Reports", false}, Case{"Scenarios", false}}) {
        EXPECT_EQ(Has(lines, std::string(k.Plural) + " on Single Table Showing Summary"), k.Tables)
            << k.Plural;
        EXPECT_EQ(Has(lines, std::string(k.Plural) + " on Multiple Tables Showing Details"), k.Tables)
            << k.Plural;
    }
    // Attack runs belong to the gunnery model: a case that runs Tessam alone lists none.
    EXPECT_FALSE(Has(lines, "Attack Runs on Single Table Showing Summary"));
}

// The types the map draws get their map lines after their table lines: a single map of all or one
// map each, and one map for a single-instance type.
TEST(ReportSectionMenu, MappableTypesListTheirMapLines) {
    Dravik_Case &c = FreshCurrentCase();
    Dravik_GetSite(c)->SetNoiseModels(Dravik_NoiseModelIdSet(Dravik_NoiseModelId_Tessam));
    const std::vector<std::string> lines = Lines();
    struct Case {
        const char *Plural;
        bool Maps;
    };
    for (const Case &k : {Case{"Runways", true}, Case{"Flight Tracks", true}, Case{"Flight Profiles", true},
                          Case{"Groups", false}, Case{"Reports", false}, Case{"Scenarios", false}}) {
        EXPECT_EQ(Has(lines, std::string(k.Plural) + " on Single Map Showing Summary"), k.Maps) << k.Plural;
        EXPECT_EQ(Has(lines, std::string(k.Plural) + " on Multiple Maps Showing Details"), k.Maps)
            << k.Plural;
    }
    size_t at = 0;
    while (at < lines.size() && lines[at] != "Flight Tracks on Multiple Tables Showing Details")
        ++at;
    ASSERT_LT(at + 2, lines.size());
    EXPECT_EQ(lines[at + 1], "Flight Tracks on Single Map Showing Summary");
    EXPECT_EQ(lines[at + 2], "Flight Tracks on Multiple Maps Showing Details");
}
