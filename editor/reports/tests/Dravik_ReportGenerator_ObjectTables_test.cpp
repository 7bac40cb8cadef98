// The object tables report section on a small case of flight tracks on two runways and a VTOL
// pad, grouped by squadron: the default fields, the summary table and the nested detail chapter
// compared with committed markup, filters that pass nothing, and group fields that follow a report
// into another case by the group's name.

#include "DravikTestSupport.h"
#include "ReportTestSupport.h"

#include "Dravik_Chunk_FlightProfile.h"
#include "Dravik_Chunk_MilitaryOperatingArea.h"
#include "Dravik_Chunk_Site.h"
#include "Dravik_Chunk_TrainingProfile.h"
#include "Dravik_ReportGenerator.h"
#include "Dravik_SortingAndFilteringKeys.h"
#include "Dravik_SortingOptions.h"

#include "KVFO_ExportDocumentToText.h"
#include "KV_Assert.h"
#include "KV_Registry.h"
#include "KV_RegistrySequence.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <string>
#include <vector>

using namespace dravik_report_test;

namespace {
using Section = Dravik_ReportGeneratorSection;

// Field name of the fixture's group as a section stores it: the word GROUP, a space and the text
// of the group's id. The name of the group is not part of it, so tests that move a section between
// cases can tell which id a field points at.
std::string GroupField() {
    return "GROUP " + AsStd(FixtureId(1).GetTextRepresentation());
}

// Reads the fields back by saving the section into a scratch folder, so the tests see what a case
// file would hold. The order of the returned vector is the stored order, which some tests compare.
std::vector<std::string> StoredFields(const Section &section) {
    KV_RegistryFolder folder;
    section.ROAccessImp()->SaveState(&folder, Dravik_GetCurrentCase());
    KV_Vector<KV_String> fields;
    KV_GetSequence<KV_String>(&folder, "Fields", KV_GetString, KV_String(), fields);
    std::vector<std::string> out;
    for (int32_t i = 0; i < fields.GetNumElements(); ++i)
        out.push_back(AsStd(fields[i]));
    return out;
}

// A section of flight tracks whose stored state the change edits before it is loaded back.
template <class Change> Section TrackSection(ShowMethodType method, Change change) {
    Section section(Dravik_CreateReportSection_ObjectTables(Dravik_GetFlightTrackChunkTypeId(), method));
    KV_RegistryFolder folder;
    section.ROAccessImp()->SaveState(&folder, Dravik_GetCurrentCase());
    // The change receives the complete saved state, so whatever keys it leaves alone keep the
    // defaults of a new section.
    change(folder);
    // Loading takes the write access, while the save above needs just the read access. The edited
    // state thus passes through the same code that opens a stored report.
    section.RWAccessImp()->LoadState(&folder, Dravik_GetCurrentCase());
    return section;
}

// Stores sorting options for flight tracks with these keys, in the order given. The options are
// built from scratch, so nothing of the sorting saved before is kept.
void SetSortingKeys(KV_RegistryFolder &folder, std::vector<KV_UID> keys) {
    Dravik_SortingOptions sorting(Dravik_GetFlightTrackChunkTypeId());
    KV_Array<KV_UID> array(int32_t(keys.size()));
    for (size_t i = 0; i < keys.size(); ++i)
        array[int32_t(i)] = keys[i];
    sorting.SetSortingKeys(array);
    Dravik_SetSortingOptions(&folder, "SortingOptions", sorting, Dravik_GetCurrentCase());
}

// Writes the "Fields" sequence and no other key. A saved state also holds "FieldNames", which
// keeps what the section saved there.
void SetFields(KV_RegistryFolder &folder, const std::vector<std::string> &fields) {
    KV_Vector<KV_String> values;
    for (const std::string &f : fields)
        values.Append(KV_String(f.c_str()));
    KV_SetSequence<KV_String>(&folder, "Fields", KV_SetString, values.GetIterator());
}

std::string Markup(const Section &section) {
    KVFO_DocumentStream stream;
    // AddSection runs here without a generator around it, and the nesting of subsections is kept
    // outside the stream. Without this reset, nesting left by an earlier document could change the
    // indents of this one.
    Dravik_ReportGenerator_ResetMarkupState();
    section.AddSection(stream, Dravik_ReportOptions());
    return AsStd(stream);
}

// Sections are compared through this hash, which covers their state: two sections with separate
// bodies but the same state must give the same value.
KV_UID HashOf(const Section &section) {
    KV_Hasher h;
    h << section;
    return h.GetHash();
}

// Gives each test a current case of its own with the fixture's tracks in it. The helpers above
// read that case through Dravik_GetCurrentCase, so they need SetUp to have run.
class ObjectTables : public ::testing::Test {
protected:
    void SetUp() override {
        UseFixtureCase();
        AddFixtureTracks();
    }
    void TearDown() override { ClearCurrentCase(); }
    // A member and not a local of SetUp, so the setting spans SetUp, the test body and TearDown. A
    // failed assertion then surfaces as an exception that gtest reports.
    AssertActionScope Throwing{KV_BadAssertAction_ThrowException};
};
} // namespace

TEST_F(ObjectTables, NewSectionsStartWithTheFlaggedSymbolsAndTheGroups) {
    // Both sections are used exactly as created, without the round trip of TrackSection, so the
    // fields read below are the defaults of the two methods.
    const Section summary(
        Dravik_CreateReportSection_ObjectTables(Dravik_GetFlightTrackChunkTypeId(), ShowMethod_Summary));
    const Section details(
        Dravik_CreateReportSection_ObjectTables(Dravik_GetFlightTrackChunkTypeId(), ShowMethod_Details));
    EXPECT_EQ(AsStd(summary.GetDescription()), "Flight Track Summary");
    EXPECT_EQ(AsStd(details.GetDescription()), "Flight Track Details");
    const std::vector<std::string> summaryFields = StoredFields(summary),
                                   detailFields = StoredFields(details);
    // Has to stop the test when it fails, because front() of an empty vector is undefined.
    ASSERT_FALSE(summaryFields.empty());
    EXPECT_EQ(summaryFields.front(), "Name");
    EXPECT_NE(std::find(summaryFields.begin(), summaryFields.end(), GroupField()), summaryFields.end());
    EXPECT_NE(std::find(detailFields.begin(), detailFields.end(), GroupField()), detailFields.end());
    // The two methods have separate defaults, although both contain the group field. One shared
    // list would pass the checks before this one.
    EXPECT_NE(summaryFields, detailFields);
    // The section type alone is a flight track details section.
    EXPECT_EQ(AsStd(Section(Section::TypeId_ObjectTables).GetDescription()), "Flight Track Details");

    // An id that is no object type still gives a usable section: it has a description, stores no
    // fields and writes no markup at all, not even a heading.
    const Section unknown(Dravik_CreateReportSection_ObjectTables(FixtureId(999), ShowMethod_Summary));
    EXPECT_EQ(AsStd(unknown.GetDescription()), "Unknown Object Summary");
    EXPECT_TRUE(StoredFields(unknown).empty());
    EXPECT_EQ(Markup(unknown), "");
}

// The list of justifications below reads as two leading centred values followed by five pairs of
// center and left, a row and its first cell. A track added to the fixture adds one more pair and
// changes the committed file as well.
TEST_F(ObjectTables, TheSummaryTableOfTheFixtureCase) {
    const Section summary = TrackSection(ShowMethod_Summary, [](KV_RegistryFolder &folder) {
        // The third name belongs to no field, so the committed markup also records how the table
        // treats a name it can't resolve. The last field is the one whose heading takes two lines.
        SetFields(folder, {"Name", GroupField(), "NoSuchSymbol", "TrackSegmentTable"});
    });
    const std::string markup = Markup(summary);
    ExpectEqualsCommittedText(markup, "tracks_summary.kvfo");
    // One row per track, each with its first cell left-justified and the others centred.
    EXPECT_EQ(AttributeValues(markup, "justification"),
              (std::vector<std::string>{"center", "center", "center", "left", "center", "left", "center",
                                        "left", "center", "left", "center", "left"}));
    // The segment table's heading is two lines in the heading row.
    EXPECT_NE(markup.find("<kvfo_flowcell>Track<kvfo_linebreak/>Segments</kvfo_flowcell>"),
              std::string::npos);
}

TEST_F(ObjectTables, TheDetailChapterNestsGroupsByTwoKeys) {
    const Section details = TrackSection(ShowMethod_Details, [](KV_RegistryFolder &folder) {
        SetFields(folder, {"Name", GroupField()});
        // Two keys give two levels of nesting, the long name outside and the track type inside, so
        // swapping them changes the committed chapter.
        SetSortingKeys(folder, {Dravik_GetSortingAndFilteringKey_LongName(),
                                Dravik_GetSortingAndFilteringKey_FlightTrackType()});
    });
    const std::string markup = Markup(details);
    ExpectEqualsCommittedText(markup, "tracks_details.kvfo");
    // Searches from the end of the opening tag, so the paragraph may carry whatever attributes its
    // level gives it, but its whole text must be "None".
    EXPECT_NE(markup.find(">None</kvfo_para>"), std::string::npos);
}

TEST_F(ObjectTables, AFilterThatPassesNothingLeavesTheHeadingsAlone) {
    // One change serves both methods: it narrows the fields to the name and replaces the stored
    // filter with one that lets no track through.
    auto passNone = [](KV_RegistryFolder &folder) {
        SetFields(folder, {"Name"});
        Dravik_SetFilteringOptions(&folder, "FilteringOptions",
                                   Dravik_FilteringOptions(Dravik_GetFlightTrackChunkTypeId(),
                                                           Dravik_FilteringOptions::FilterMethod_PassNone),
                                   Dravik_GetCurrentCase());
    };
    const std::string summary = Markup(TrackSection(ShowMethod_Summary, passNone));
    // The rows are told apart by their first attribute: a track's row opens with justification,
    // the heading row with font_weight. Reordering the attributes in the markup would make this
    // check pass for the wrong reason.
    EXPECT_EQ(summary.find("<kvfo_row justification"), std::string::npos);
    EXPECT_NE(summary.find("<kvfo_row font_weight='bold'"), std::string::npos);
    // With no track there is no subsection either, so the whole chapter can be compared: the
    // section opens, writes its title and closes.
    const std::string details = Markup(TrackSection(ShowMethod_Details, passNone));
    EXPECT_EQ(details,
              "<kvfo_section font_height='10 pt' font_family='serif' block_space_after='0 pt'>\n"
              "<kvfo_blockstream>\n<kvfo_para block_keep_together='true' justification='center' "
              "font_family='title' font_height='20 pt' font_weight='bold' block_space_before='72 pt' "
              "block_space_after='12 pt'>Flight Track Details</kvfo_para>\n</kvfo_blockstream>\n"
              "</kvfo_section>\n");
}

TEST_F(ObjectTables, GroupFieldsFollowTheGroupsNameIntoAnotherCase) {
    const Section summary = TrackSection(ShowMethod_Summary, [](KV_RegistryFolder &folder) {
        SetFields(folder, {"Name", GroupField()});
    });
    // Saved while the first case is current, because the name of the group is looked up in the
    // case that is passed. The same folder is loaded twice further down.
    KV_RegistryFolder folder;
    summary.ROAccessImp()->SaveState(&folder, Dravik_GetCurrentCase());
    KV_Vector<KV_String> names;
    // "FieldNames" runs parallel to "Fields". A plain field such as "Name" has an empty entry, and
    // a group field has the name its group bears in the saving case.
    KV_GetSequence<KV_String>(&folder, "FieldNames", KV_GetString, KV_String(), names);
    ASSERT_EQ(names.GetNumElements(), 2);
    EXPECT_EQ(AsStd(names[0]), "");
    EXPECT_EQ(AsStd(names[1]), "Squadron");

    // Another case whose "Squadron" has another id.
    UseFixtureCase();
    // This group has the same name under id 2, while the folder still says id 1. A section that
    // trusted the stored id would miss it.
    AddSquadronGroup(*Dravik_GetCurrentCase(), FixtureId(2));
    Section moved(Section::TypeId_ObjectTables);
    // Loading looks up "Squadron" in the new case and rewrites the field from the first id to the
    // second, leaving "Name" as it was.
    moved.RWAccessImp()->LoadState(&folder, Dravik_GetCurrentCase());
    const std::vector<std::string> fields = StoredFields(moved);
    EXPECT_EQ(fields,
              (std::vector<std::string>{"Name", "GROUP " + AsStd(FixtureId(2).GetTextRepresentation())}));
    // The field is part of the state, so resolving it to another id makes this a different section
    // for the hash.
    EXPECT_FALSE(HashOf(moved) == HashOf(summary));

    // Without a case, or without a group of that name, the field stays as stored.
    Section caseless(Section::TypeId_ObjectTables);
    // With a null case there is nowhere to look up the name, so the field keeps the first id and
    // the section hashes like the one that was saved.
    caseless.RWAccessImp()->LoadState(&folder, nullptr);
    EXPECT_EQ(HashOf(caseless), HashOf(summary));
}

TEST_F(ObjectTables, TheHashFollowsEveryField) {
    // The change does nothing, yet the base takes the same way through save and load as the
    // sections compared with it. A difference in the hash then comes from the edited key alone.
    const Section base = TrackSection(ShowMethod_Summary, [](KV_RegistryFolder &) {});
    // Each entry edits one stored key to a value the base doesn't have. The base is a summary, so
    // the method becomes details, and its default fields include the group, so "Name" alone is a
    // different list.
    const std::vector<std::function<void(KV_RegistryFolder &)>> changes = {
        [](KV_RegistryFolder &f) { KV_SetString(&f, "SectionName", "Other"); },
        [](KV_RegistryFolder &f) { KV_SetInt32(&f, "ShowMethod", ShowMethod_Details); },
        [](KV_RegistryFolder &f) { SetFields(f, {"Name"}); },
        [](KV_RegistryFolder &f) { SetSortingKeys(f, {Dravik_GetSortingAndFilteringKey_FlightTrackType()}); },
        [](KV_RegistryFolder &f) {
            Dravik_SetFilteringOptions(
                &f, "FilteringOptions",
                Dravik_FilteringOptions(Dravik_GetFlightTrackChunkTypeId(),
                                        Dravik_FilteringOptions::FilterMethod_PassNone),
                nullptr);
        },
    };
    // The index is printed on failure because the changes are lambdas and have no name to show.
    for (size_t i = 0; i < changes.size(); ++i)
        EXPECT_FALSE(HashOf(TrackSection(ShowMethod_Summary, changes[i])) == HashOf(base)) << i;
}

// A flight profile flown 12 times a day, twice in the evening and half a time at night: every
// section of profiles writes the counts of each period the case has, whatever fields it was made
// with, and the evening only in a case of three periods.
TEST_F(ObjectTables, ProfileSectionsListEveryDailyPeriodOfTheCase) {
    Dravik_Case &aCase = *Dravik_GetCurrentCase();
    // The profile is added once and stays in the case for all rounds, so between rounds just the
    // period count and the section differ.
    Dravik_Chunk_FlightProfile *profile = Dravik_AddFlightProfile(aCase);
    profile->SetInstanceName("TX38DEP");
    profile->SetNumOperations_Day(12);
    profile->SetNumOperations_Evening(2);
    profile->SetNumOperations_Night(0.5);
    struct Case {
        Dravik_Chunk_Site::NumDailyPeriodsType Periods;
        ShowMethodType Method;
        std::vector<std::string> Fields; // empty: the section's own default fields
        bool Evening;
    };
    // The third row asks for night alone and must still list three periods. The last one names the
    // evening in a case of two periods, where it must not appear.
    const Case cases[] = {
        {Dravik_Chunk_Site::NumDailyPeriods_3, ShowMethod_Details, {}, true},
        {Dravik_Chunk_Site::NumDailyPeriods_3, ShowMethod_Summary, {}, true},
        {Dravik_Chunk_Site::NumDailyPeriods_3, ShowMethod_Details, {"Name", "NightOps"}, true},
        {Dravik_Chunk_Site::NumDailyPeriods_2, ShowMethod_Details, {}, false},
        {Dravik_Chunk_Site::NumDailyPeriods_2, ShowMethod_Summary, {"Name", "EveningOps", "DayOps"}, false},
    };
    for (const Case &c : cases) {
        // Set before the section is created and rendered, since the same case was left with the
        // period count of the previous round.
        Dravik_GetSite(aCase)->SetNumDailyPeriods(c.Periods);
        Section section(
            Dravik_CreateReportSection_ObjectTables(Dravik_GetFlightProfileChunkTypeId(), c.Method));
        // A round with listed fields goes through save and load as a stored report would. The
        // others keep the section as created, which tests the defaults themselves.
        if (!c.Fields.empty()) {
            KV_RegistryFolder folder;
            section.ROAccessImp()->SaveState(&folder, &aCase);
            SetFields(folder, c.Fields);
            section.RWAccessImp()->LoadState(&folder, &aCase);
        }
        const std::string label = std::to_string(int(c.Periods)) + " periods, method " +
                                  std::to_string(int(c.Method)) + ", " + std::to_string(c.Fields.size()) +
                                  " fields";
        const std::string markup = Markup(section);
        // These are first occurrences, so comparing the positions checks the order in which the
        // periods first show up.
        const size_t day = markup.find("Day"), evening = markup.find("Evening"), night = markup.find("Night");
        // The presence checks come before the order checks because npos is the largest size_t: a
        // missing evening would satisfy day < evening. They end the whole test, not just the
        // round.
        ASSERT_NE(day, std::string::npos) << label;
        ASSERT_NE(night, std::string::npos) << label;
        if (c.Evening) {
            ASSERT_NE(evening, std::string::npos) << label;
            EXPECT_LT(day, evening) << label;
            EXPECT_LT(evening, night) << label;
        } else {
            EXPECT_EQ(evening, std::string::npos) << label;
        }
        // The text the print and HTML exports are written from holds the evening count too.
        Dravik_ReportGenerator generator;
        KV_Array<Section> sections(1);
        sections[0] = section;
        generator.SetSections(sections);
        const std::string text =
            AsStd(KV_ConvertDocumentToText(generator.GenerateDocument(Dravik_ReportOptions())));
        EXPECT_NE(text.find("12"), std::string::npos) << label << "\n" << text;
        EXPECT_NE(text.find("0.5"), std::string::npos) << label << "\n" << text;
        // Compares two truth values, so the word must be present with three periods and absent
        // with two.
        EXPECT_EQ(text.find("Evening") != std::string::npos, c.Evening) << label << "\n" << text;
    }
}

// The text export of an airspace profile summary, in a case of two and of three daily periods,
// over a profile flown by day only and one flown by day and night whose name wraps: every heading
// word over its column, each row's name and counts on one line. Then a flight profile's details,
// whose two-line headings wrap with their value on the last line.
TEST_F(ObjectTables, TheTextExportKeepsRowsAndColumnsOfTheTables) {
    Dravik_Case &aCase = *Dravik_GetCurrentCase();
    // The area has to exist before the profiles, which refer to it by its instance id.
    Dravik_Chunk_MilitaryOperatingArea *area = Dravik_AddMilitaryOperatingArea(aCase);
    area->SetInstanceName("Range");
    const struct {
        const char *Name;
        double Day, Night;
    } profiles[] = {{"LOW", 10, 0}, {"MOA TRAINING", 10, 2.5}};
    for (const auto &row : profiles) {
        Dravik_Chunk_TrainingProfile *p = Dravik_AddTrainingProfile(aCase);
        p->SetInstanceName(row.Name);
        p->SetAreaOrRoute(area->GetInstanceId());
        p->SetNumOperations_Day(row.Day);
        p->SetNumOperations_Night(row.Night);
    }
    // Belongs to the flight profile details at the end. The two airspace summaries are made for
    // another object type.
    Dravik_Chunk_FlightProfile *departure = Dravik_AddFlightProfile(aCase);
    departure->SetInstanceName("TX38DEP");
    departure->SetNumOperations_Day(12);
    departure->SetNumOperations_Night(0.5);
    // Renders one section as a complete report. Unlike the test above, it asks for a page at least
    // as wide as the content.
    auto text = [](const Section &section) {
        Dravik_ReportGenerator generator;
        KV_Array<Section> sections(1);
        sections[0] = section;
        generator.SetSections(sections);
        // As the report's text export lays it out.
        return AsStd(KV_ConvertDocumentToText(generator.GenerateDocument(Dravik_ReportOptions()),
                                              KVFO_TextPageWidth::AtLeastTheContent));
    };
    std::string all;
    // The profiles stay the same in both rounds, so the two summaries in the expected file differ
    // by what the period count changes.
    for (auto periods : {Dravik_Chunk_Site::NumDailyPeriods_2, Dravik_Chunk_Site::NumDailyPeriods_3}) {
        Dravik_GetSite(aCase)->SetNumDailyPeriods(periods);
        all += text(Section(Dravik_CreateReportSection_ObjectTables(Dravik_GetTrainingProfileChunkTypeId(),
                                                                    ShowMethod_Summary)));
    }
    // The loop leaves the case at three periods, so the count is set back before the details are
    // written.
    Dravik_GetSite(aCase)->SetNumDailyPeriods(Dravik_Chunk_Site::NumDailyPeriods_2);
    all += text(Section(
        Dravik_CreateReportSection_ObjectTables(Dravik_GetFlightProfileChunkTypeId(), ShowMethod_Details)));
    // One file holds the three texts in the order they were appended, so reordering the steps
    // above changes the comparison.
    ExpectEqualsCommittedText(all, "airspace_summary.txt");
}
