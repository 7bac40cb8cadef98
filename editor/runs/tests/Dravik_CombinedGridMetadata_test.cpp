// The metadata block of a combined grid: the source section's children and their texts, what comes
// from the user's case and what from the scenario's, and the element sections with their names,
// descriptions, group attributes and per-type children.

#include "../../../lib/KVF/tests/KVFTestSupport.h"

#include "Dravik_Case.h"
#include "Dravik_Chunk_FlightTrack.h"
#include "Dravik_Chunk_Group.h"
#include "Dravik_Chunk_PointOfInterest.h"
#include "Dravik_Chunk_Run.h"
#include "Dravik_Chunk_Runway.h"
#include "Dravik_Chunk_Scenario.h"
#include "Dravik_Chunk_Site.h"
#include "Dravik_Chunk_StaticPad.h"
#include "Dravik_Chunk_StaticProfile.h"
#include "Dravik_CombinedGridMetadata.h"
#include "Dravik_Path.h"
#include "Dravik_RequiredChunks.h"

#include "SRBGF_SectionTree.h"
#include "SRBGF_Section_Attributes.h"
#include "SRBGF_Section_Features.h"
#include "SRBGF_Section_GRID.h"
#include "SRBGF_Section_Metadata.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

// The length is passed on its own, so the copy doesn't depend on a terminating zero. The tests
// compare through std::string because gtest can then match it against literals and print both
// sides on a failure.
std::string Text(const KV_String &s) {
    return std::string(s.GetCharPtr(), s.GetLength());
}

// Only the direct children are listed, in the iterator's order, which the tests compare as the
// order in the file. The upcast picks the base class whose iterator is wanted; the downcast has no
// check at run time, so it relies on every child of a section being a section itself. The pointers
// still belong to the tree and must not outlive it.
std::vector<const SRBGF_Section *> Children(const SRBGF_Section *section) {
    std::vector<const SRBGF_Section *> children;
    for (auto it = static_cast<const KV_HierarchyElement *>(section)->GetDirectChildIterator(); it.IsValid();
         it.Increment())
        children.push_back(static_cast<const SRBGF_Section *>(it.Value()));
    return children;
}

// Lists the primary sections in tree order, from TITL to ENDF, without going into their children.
// As with Children, the result only borrows from the tree, which has to stay alive while the
// pointers are used.
std::vector<const SRBGF_Section *> TopLevel(const SRBGF_SectionTree &tree) {
    std::vector<const SRBGF_Section *> sections;
    for (auto it = tree.GetPrimarySectionIterator(); it.IsValid(); it.Increment())
        sections.push_back(it.Value());
    return sections;
}

// Reduces sections to their names, so that one comparison covers which sections are there, how
// often and in which order.
std::vector<std::string> Tags(const std::vector<const SRBGF_Section *> &sections) {
    std::vector<std::string> tags;
    for (const SRBGF_Section *s : sections)
        tags.push_back(Text(s->GetSectionName()));
    return tags;
}

// "TAG name=value" for the attribute and text children, "TAG" for the others.
std::string Describe(const SRBGF_Section *s) {
    // The casts are tried one after another, and a type without a branch, such as ZCRD, comes out
    // as its bare tag, so a test that cares about its value must look at the section itself.
    // std::to_string prints a floating-point number with six decimals, which is why a heading of
    // 100 reads "HEAD 100.000000".
    std::string text = Text(s->GetSectionName());
    if (auto *a = dynamic_cast<const SRBGF_Section_ATRS *>(s))
        return text + " " + Text(a->Name) + "=" + Text(a->Value);
    if (auto *f = dynamic_cast<const SRBGF_Section_ATRF *>(s))
        return text + " " + Text(f->Name) + "=" + std::to_string(f->Value);
    if (auto *i = dynamic_cast<const SRBGF_Section_ATRI *>(s))
        return text + " " + Text(i->Name) + "=" + std::to_string(i->Value);
    if (auto *d = dynamic_cast<const SRBGF_Section_DESS *>(s))
        return text + " " + Text(d->Text);
    if (auto *l = dynamic_cast<const SRBGF_Section_DESL *>(s))
        return text + " " + Text(l->Text);
    if (auto *h = dynamic_cast<const SRBGF_Section_HEAD *>(s))
        return text + " " + std::to_string(h->Heading);
    return text;
}

// One line per section in the given order, so a whole child list can be compared with a list of
// strings.
std::vector<std::string> Describe(const std::vector<const SRBGF_Section *> &sections) {
    std::vector<std::string> lines;
    for (const SRBGF_Section *s : sections)
        lines.push_back(Describe(s));
    return lines;
}

// Returns the first section of type T, or null if there is none. With a name, sections of the type
// whose Name differs are passed over, which is how one ATRS among several is picked out. The
// result is often dereferenced directly, so a test that expects a section to be missing has to
// compare with null instead.
template <class T>
const T *Find(const std::vector<const SRBGF_Section *> &sections, const char *name = nullptr) {
    for (const SRBGF_Section *s : sections)
        if (auto *t = dynamic_cast<const T *>(s)) {
            // For a type without a Name member this branch is dropped at compile time, so Find
            // also works for types such as DESS; a name passed for such a type has no effect.
            if constexpr (requires { t->Name; }) {
                if (name && Text(t->Name) != name)
                    continue;
            }
            return t;
        }
    return nullptr;
}

// Keeps two cases apart: the scenario belongs to UserCase, while ScenarioCase stands for the copy
// with the scenario applied. Tests change one or the other to show which of them a text or element
// is taken from. Tree is a member so that the section pointers handed out by Block stay usable
// after it returns.
class GridMetadata : public ::testing::Test {
protected:
    void SetUp() override {
        EnsureFrameworkInitialized();
        for (Dravik_Case *aCase : {&UserCase, &ScenarioCase}) {
            // The required chunks come first, because the next line dereferences the site that
            // Dravik_GetSite finds in the case.
            Dravik_InsureRequiredChunksPresent(*aCase);
            Dravik_GetSite(*aCase)->SetReferencePointLocation(KV_Point<double>(-75.0, 39.75));
        }
        // The scenario is added to the user's case only, and its name "Night" is what the
        // descriptions are expected to show.
        Scenario = Dravik_AddScenario(UserCase);
        Scenario->SetInstanceName("Night");
    }

    // The block added to a tree of TITL, a UTM zone 18 system and ENDF, without TITL and UTMC.
    std::vector<const SRBGF_Section *> Block(bool tessam = true, bool rivvel = false, bool brisan = false) {
        // Each call starts from a new tree, so blocks don't pile up when a test calls this in a
        // loop. Pointers from an earlier call must not be used after the next one.
        Tree = SRBGF_SectionTree();
        // The system has to be in the tree before the metadata is added, since the element
        // sections carry coordinates in it. Longitude -75, the reference point of both cases, is
        // the central meridian of zone 18.
        Tree.AddBeforeENDFSection(new SRBGF_Section_UTMC(18, 500000.0, 0.0));
        // The two flags between tessam and rivvel stay false in all the tests here. ScenarioCase
        // is passed before UserCase; both have the same type, so swapping them would still
        // compile.
        AddNewMetadataSections(Tree, ScenarioCase, UserCase, Scenario, tessam, false, false, rivvel, brisan);
        std::vector<const SRBGF_Section *> sections = TopLevel(Tree);
        EXPECT_EQ(Text(sections.front()->GetSectionName()), "TITL");
        EXPECT_EQ(Text(sections[1]->GetSectionName()), "UTMC");
        EXPECT_EQ(Text(sections.back()->GetSectionName()), "ENDF");
        // Cuts off the two leading sections and the trailing one that were just checked. A tree of
        // TITL, UTMC, SORC, MTRC, GTSH and ENDF leaves three, so the first element section of a
        // block, if there is one, has index 3.
        return std::vector<const SRBGF_Section *>(sections.begin() + 2, sections.end() - 1);
    }
    // SORC is the first section of the block, so these are the children of the source section.
    // Every call builds the block anew and so picks up the settings made just before it.
    std::vector<const SRBGF_Section *> Source() { return Children(Block().front()); }
    // The site of the scenario's case; tests that need the user's site fetch it from UserCase
    // themselves.
    Dravik_Chunk_Site &Site() { return *Dravik_GetSite(ScenarioCase); }

    Dravik_Case UserCase;
    Dravik_Case ScenarioCase;
    Dravik_Chunk_Scenario *Scenario = nullptr;
    SRBGF_SectionTree Tree;
};

// The smallest block: without points, pads, runways or tracks in the scenario's case, just the
// three general sections are written. Two programs are switched on, to show their joined name in
// the source section.
TEST_F(GridMetadata, ACaseWithoutElementsGetsSourceMetricAndThresholds) {
    // Set in the user's case only, so finding "Base Case" in the short description below proves
    // where the name is read.
    Dravik_GetSite(UserCase)->SetCaseName("Base Case");
    const std::vector<const SRBGF_Section *> block = Block(true, true);
    ASSERT_EQ(Tags(block), (std::vector<std::string>{"SORC", "MTRC", "GTSH"}));
    EXPECT_EQ(Text(static_cast<const SRBGF_Section_SORC *>(block[0])->Category), "Model");
    const auto *metric = static_cast<const SRBGF_Section_MTRC *>(block[1]);
    EXPECT_EQ(Text(metric->MetricName), "DNL");
    EXPECT_EQ(Text(metric->Units), "dB");
    const auto *thresholds = static_cast<const SRBGF_Section_GTSH *>(block[2]);
    EXPECT_EQ(thresholds->MinimumValidValue, 0);
    EXPECT_EQ(thresholds->MaximumValidValue, 9999000000.0);

    const std::vector<const SRBGF_Section *> source = Children(block[0]);
    // The full list fixes the order as well as the content: a child added, dropped or moved in the
    // source section fails here even if its own value is right.
    EXPECT_EQ(Tags(source), (std::vector<std::string>{"DESS", "DESL", "PROG", "DATE", "TIME", "PERS", "ATRF",
                                                      "ATRF", "ATRF", "ATRS", "ATRS", "ATRS", "ATRC", "ATRF",
                                                      "ATRI", "ATRS", "ATRS"}));
    EXPECT_EQ(Text(Find<SRBGF_Section_DESS>(source)->Text),
              "DNL, Sondrel Case \"Base Case\", Scenario \"Night\"");
    const auto *programs = Find<SRBGF_Section_PROG>(source);
    EXPECT_EQ(Text(programs->UserName), "Tessam\\Rivvel");
    EXPECT_EQ(programs->Version, 0.0);
    // With no elevation or impedance file set, the attribute is still written, with the text
    // "none".
    EXPECT_EQ(Text(Find<SRBGF_Section_ATRS>(source, "Elevation File")->Value), "none");
    EXPECT_EQ(Text(Find<SRBGF_Section_ATRS>(source, "Ground Impedance File")->Value), "none");
    EXPECT_EQ(Text(Find<SRBGF_Section_ATRS>(source, "Number of Daily Periods")->Value), "2  (day, night)");
    // The point is stored as longitude in x and latitude in y, with west negative, just as SetUp
    // gave it.
    const auto *reference = Find<SRBGF_Section_ATRC>(source, "Reference Point Long/Lat");
    EXPECT_EQ(reference->Value.x, -75.0);
    EXPECT_EQ(reference->Value.y, 39.75);
}

// The program name is put together from the flags, joined by a backslash when two are on. With no
// flag set the PROG section is still written, with an empty name, which is why the last row can
// dereference it like the others.
TEST_F(GridMetadata, ProgramsAreNamedTessamRivvelOrvatKaldoBrisan) {
    struct Case {
        bool Tessam, Rivvel, Brisan;
        const char *UserNames;
    };
    const Case cases[] = {
        {false, true, false, "Rivvel"},
        {true, true, false, "Tessam\\Rivvel"},
        {true, false, true, "Tessam\\Brisan"},
        {false, false, false, ""},
    };
    for (const Case &c : cases) {
        // The vectors in this expression are temporary, but the section itself belongs to Tree, so
        // the pointer holds until the next Block call.
        const auto *programs =
            Find<SRBGF_Section_PROG>(Children(Block(c.Tessam, c.Rivvel, c.Brisan).front()));
        EXPECT_EQ(Text(programs->UserName), c.UserNames);
        // The Brisan entry names both of its programs.
        EXPECT_EQ(Text(programs->FileName).find(" and ") != std::string::npos, c.Brisan) << c.UserNames;
    }
}

// Without a street the whole address stays empty, even with city, state, postal code and country
// filled in. Otherwise each part brings its own separator: three spaces before the city and the
// country, a comma before the state. With no city, the state therefore follows the street
// directly, as in "1 Main St, IL".
TEST_F(GridMetadata, TheContactAddressNeedsAStreet) {
    struct Case {
        const char *Street, *City, *State, *Postal, *Country, *Address;
    };
    const Case cases[] = {
        {"", "Springfield", "IL", "62701", "USA", ""},
        {"1 Main St", "Springfield", "IL", "62701", "USA", "1 Main St   Springfield, IL 62701   USA"},
        {"1 Main St", "", "IL", "", "", "1 Main St, IL"},
        {"1 Main St", "", "", "", "", "1 Main St"},
    };
    for (const Case &c : cases) {
        Site().SetContact_Address(c.Street);
        Site().SetContact_City(c.City);
        Site().SetContact_State(c.State);
        Site().SetContact_PostalCode(c.Postal);
        Site().SetContact_Country(c.Country);
        Site().SetContact_Name("Ann Analyst");
        // The contact's name doesn't depend on the address: the PERS section and its name are
        // there in the row without a street too.
        const auto *person = Find<SRBGF_Section_PERS>(Source());
        EXPECT_EQ(Text(person->Address), c.Address);
        EXPECT_EQ(Text(person->Name), "Ann Analyst");
    }
}

// Two separate rules on the site's values: the sign of the declination becomes a word, and the
// chosen noise models decide which of the two day counts is written.
TEST_F(GridMetadata, DeclinationAndOperatingDaysFollowTheSite) {
    struct DeclinationCase {
        double Declination;
        const char *Text;
    };
    // A negative value is west and is shown without its sign, so -3.5 gives "3.5 west". Zero
    // counts as east, and no trailing decimals are printed.
    for (const DeclinationCase &c : {DeclinationCase{-3.5, "3.5 west"}, DeclinationCase{0, "0 east"},
                                     DeclinationCase{12.25, "12.25 east"}}) {
        Site().SetMagneticDeclination(c.Declination);
        EXPECT_EQ(Text(Find<SRBGF_Section_ATRS>(Source(), "Magnetic Declination")->Value), c.Text);
    }

    struct ModelsCase {
        uint32_t Models;
        bool FlyingDays, OperatingDays;
    };
    // Rivvel asks for the flying days per month, Tessam or Brisan for the annual operating days,
    // and a site with models of both kinds gets both attributes.
    const ModelsCase cases[] = {
        {Dravik_NoiseModelId_Rivvel, true, false},
        {Dravik_NoiseModelId_Tessam | Dravik_NoiseModelId_Rivvel, true, true},
        {Dravik_NoiseModelId_Tessam, false, true},
        {Dravik_NoiseModelId_Brisan, false, true},
    };
    for (const ModelsCase &c : cases) {
        // The models chosen on the site decide this, not the program flags: Block is called with
        // the same default flags for every row.
        Site().SetNoiseModels(Dravik_NoiseModelIdSet(c.Models));
        const std::vector<const SRBGF_Section *> source = Source();
        EXPECT_EQ(Find<SRBGF_Section_ATRF>(source, "Flying Days per Month") != nullptr, c.FlyingDays)
            << c.Models;
        EXPECT_EQ(Find<SRBGF_Section_ATRI>(source, "Annual Operating Days") != nullptr, c.OperatingDays)
            << c.Models;
    }
}

// The description opens with the same line as the short one, then adds a headed paragraph for each
// text that isn't blank, with a blank line between paragraphs.
TEST_F(GridMetadata, TheLongDescriptionIndentsTheUsersTextsAndLeavesOutBlankOnes) {
    Dravik_Chunk_Site &user = *Dravik_GetSite(UserCase);
    user.SetCaseName("Base");
    // Spaces alone count as blank, so no abstract heading appears, just as for the empty case and
    // site notes.
    user.SetCaseAbstract("   ");
    // The indent is applied per line: both lines of this text must come out with four spaces in
    // front.
    user.SetCasePurpose("First line\nsecond line");
    user.SetCaseNotes("");
    // Leading and trailing spaces are cut before the indent is added, so the name lines up with
    // the other texts.
    user.SetSiteName("  Dravik Field  ");
    user.SetSiteNotes("");
    Scenario->SetNotes("Night flying");
    // The scenario's copy has texts of its own, which the description does not use.
    Site().SetCasePurpose("modified copy");
    EXPECT_EQ(Text(Find<SRBGF_Section_DESL>(Source())->Text),
              "DNL, Sondrel Case \"Base\", Scenario \"Night\"\n"
              "\n"
              "Case Purpose:\n"
              "    First line\n"
              "    second line\n"
              "\n"
              "Scenario Notes:\n"
              "    Night flying\n"
              "\n"
              "Site Name:\n"
              "    Dravik Field\n");
}

// The name becomes the DESS child; long name and notes share one DESL child, joined by a line
// break if both are set. An empty text leaves out its child instead of writing an empty one, so a
// point without any text has just its height.
TEST_F(GridMetadata, ElementsGetNameDescriptionAndGroupsFromTheScenariosCase) {
    struct Case {
        const char *Name, *LongName, *Notes;
        std::vector<std::string> Children;
    };
    const Case cases[] = {
        {"", "", "", {"ZCRD"}},
        {"P1", "", "", {"DESS P1", "ZCRD"}},
        {"P1", "Long", "", {"DESS P1", "DESL Long", "ZCRD"}},
        {"P1", "", "Notes", {"DESS P1", "DESL Notes", "ZCRD"}},
        {"P1", "Long", "Notes", {"DESS P1", "DESL Long\nNotes", "ZCRD"}},
    };
    for (const Case &c : cases) {
        // A new case for each row holds exactly one point. With the fixture's ScenarioCase, points
        // would add up from row to row and the section list below would no longer match.
        Dravik_Case scenarioCase;
        Dravik_InsureRequiredChunksPresent(scenarioCase);
        Dravik_Chunk_PointOfInterest *point = Dravik_AddPointOfInterest(scenarioCase);
        point->SetInstanceName(c.Name);
        point->SetLongName(c.LongName);
        point->SetNotes(c.Notes);
        point->SetHeight(10);
        SRBGF_SectionTree tree;
        tree.AddBeforeENDFSection(new SRBGF_Section_UTMC(18, 500000.0, 0.0));
        // Called directly because Block works on the fixture's ScenarioCase. This tree keeps its
        // first two sections, so the point is at index 5 here and not at 3.
        AddNewMetadataSections(tree, scenarioCase, UserCase, Scenario, true, false, false, false, false);
        const std::vector<const SRBGF_Section *> block = TopLevel(tree);
        ASSERT_EQ(Tags(block),
                  (std::vector<std::string>{"TITL", "UTMC", "SORC", "MTRC", "GTSH", "PNTS", "ENDF"}));
        const std::vector<const SRBGF_Section *> children = Children(block[5]);
        EXPECT_EQ(Describe(children), c.Children);
        const auto *height = Find<SRBGF_Section_ZCRD>(children);
        // The height is set in metres and written in feet: 10 / 0.3048 = 32.8084.
        EXPECT_NEAR(height->Value, 32.80839895013123, 1e-12);
        EXPECT_EQ(height->Unit, SRBGF_Section_ZCRD::Unit_FAGL);
    }
    // The user's case has no point: elements come from the scenario's case only.
    Dravik_AddPointOfInterest(UserCase);
    // UserCase now has a point but ScenarioCase still has none, so the block stays at its three
    // general sections.
    EXPECT_EQ(Tags(Block()), (std::vector<std::string>{"SORC", "MTRC", "GTSH"}));
}

// An element gets one attribute per group that applies to its type and has items. The value is the
// item chosen in the element's settings, or the group's first item if nothing is chosen.
TEST_F(GridMetadata, GroupsNameTheElementsItemOrTheGroupsFirst) {
    const auto addGroup = [&](uint32_t id, const char *name, std::vector<const char *> items, bool applies) {
        // Ids are derived from the group's number so that they don't collide: groups start at
        // 0x6000 and items at 0x7000 with 16 per group, so group 1 has items from 0x7010 and group
        // 2 from 0x7020. A group with more than 16 items would run into the next one's range.
        Dravik_Chunk_Group *group = Dravik_AddGroup(KV_UID(0x6000 + id, 1, 2, 3), ScenarioCase);
        group->SetInstanceName(name);
        KV_Array<Dravik_GroupItem> list;
        list.SetLength(int32_t(items.size()), Dravik_GroupItem());
        for (size_t i = 0; i < items.size(); ++i) {
            list[int32_t(i)].SetName(items[i]);
            list[int32_t(i)].SetId(KV_UID(0x7000 + id * 16 + uint32_t(i), 1, 2, 3));
        }
        group->SetItems(list);
        KV_Set<KV_UID> types;
        // A group applies either to points of interest or to runways, so the same helper also
        // makes one that must not show up on the points.
        types.Add(applies ? Dravik_GetPointOfInterestChunkTypeId() : Dravik_GetRunwayChunkTypeId());
        group->SetApplicableChunkTypes(types);
        return group;
    };
    const Dravik_Chunk_Group *squadron = addGroup(1, "Squadron", {"VF-1", "VF-2"}, true);
    // Has no item that could serve as a value, so neither point gets an attribute for it.
    addGroup(2, "Empty", {}, true);
    addGroup(3, "Runways Only", {"R"}, false);
    addGroup(4, "Wing", {"W1", "W2"}, true);

    Dravik_Chunk_PointOfInterest *set = Dravik_AddPointOfInterest(ScenarioCase);
    set->SetInstanceName("SET");
    KV_Map<KV_UID, KV_UID> settings;
    // Settings map a group's id to an item's id, not to its name. Here the second item is picked,
    // so "VF-2" can't be mistaken for the default; SET has no entry for Wing and falls back to W1.
    settings[squadron->GetInstanceId()] = squadron->GetItems()[1].GetId();
    set->SetGroupSettings(settings);
    Dravik_AddPointOfInterest(ScenarioCase)->SetInstanceName("UNSET");

    const std::vector<const SRBGF_Section *> block = Block();
    ASSERT_EQ(Tags(block), (std::vector<std::string>{"SORC", "MTRC", "GTSH", "PNTS", "PNTS"}));
    EXPECT_EQ(Describe(Children(block[3])),
              (std::vector<std::string>{"DESS SET", "ATRS Squadron=VF-2", "ATRS Wing=W1", "ZCRD"}));
    EXPECT_EQ(Describe(Children(block[4])),
              (std::vector<std::string>{"DESS UNSET", "ATRS Squadron=VF-1", "ATRS Wing=W1", "ZCRD"}));
}

// A pad has no heading of its own; its headings come from the static profiles that stand on it.
// They are turned from magnetic to true by adding the declination, and equal ones are written
// once: 90, 90 and 270 with 10 degrees east give 100 and 280.
TEST_F(GridMetadata, APadGetsOneTrueHeadingPerDistinctProfileHeading) {
    Site().SetMagneticDeclination(10);
    Dravik_Chunk_StaticPad *pad = Dravik_AddStaticPad(ScenarioCase);
    pad->SetInstanceName("PAD1");
    // No profile refers to this pad, so it is still written as a point, but with its name alone.
    Dravik_AddStaticPad(ScenarioCase)->SetInstanceName("PAD2");
    // Profiles stand in name order: A 90, B 90, C 270.
    for (const auto &[name, heading] : {std::pair{"A", 90.0}, std::pair{"B", 90.0}, std::pair{"C", 270.0}}) {
        Dravik_Chunk_StaticProfile *profile = Dravik_AddStaticProfile(ScenarioCase);
        profile->SetInstanceName(name);
        // The profile refers to its pad by instance id; this link is what brings its heading to
        // PAD1.
        profile->SetStaticPad(pad->GetInstanceId());
        profile->SetHeading(heading);
    }
    const std::vector<const SRBGF_Section *> block = Block();
    ASSERT_EQ(Tags(block), (std::vector<std::string>{"SORC", "MTRC", "GTSH", "PNTS", "PNTS"}));
    EXPECT_EQ(Describe(Children(block[3])),
              (std::vector<std::string>{"DESS PAD1", "HEAD 100.000000", "HEAD 280.000000"}));
    EXPECT_EQ(Describe(Children(block[4])), (std::vector<std::string>{"DESS PAD2"}));
}

// Runways and tracks both become LINS sections, runways first. Three sections are expected for one
// runway and three tracks, because the track with the empty path is left out.
TEST_F(GridMetadata, TracksWithAPathNameTheirTypeAndRunway) {
    Dravik_Chunk_Runway *runway = Dravik_AddRunway(ScenarioCase);
    runway->SetInstanceName("09L");
    // Both ends have the same latitude, and end 1 is the western one, so the direction of the line
    // can be read from x alone at the end of the test.
    runway->SetLocation_End1(KV_Point<double>(-75.01, 39.75));
    runway->SetLocation_End2(KV_Point<double>(-74.99, 39.75));
    Dravik_Chunk_FlightTrack *departure = Dravik_AddFlightTrack(ScenarioCase);
    departure->SetInstanceName("D1");
    departure->SetFlightTrackType(Dravik_FlightTrackType_Departure);
    departure->SetRunwayOrPad(runway->GetInstanceId());
    departure->SetPath(Dravik_Path(1));
    Dravik_Chunk_FlightTrack *loose = Dravik_AddFlightTrack(ScenarioCase);
    loose->SetInstanceName("LOOSE");
    // Neither a type nor a runway is set: the type is still written, as the default Arrival, while
    // the runway attribute is left out.
    loose->SetPath(Dravik_Path(2));
    Dravik_Chunk_FlightTrack *empty = Dravik_AddFlightTrack(ScenarioCase);
    empty->SetInstanceName("EMPTY");
    empty->SetPath(Dravik_Path(0));

    const std::vector<const SRBGF_Section *> block = Block();
    ASSERT_EQ(Tags(block), (std::vector<std::string>{"SORC", "MTRC", "GTSH", "LINS", "LINS", "LINS"}));
    const std::vector<std::string> runwayChildren = Describe(Children(block[3]));
    ASSERT_EQ(runwayChildren.size(), 2u);
    EXPECT_EQ(runwayChildren[0], "DESS 09L");
    // Only the start of the text is compared, so this check doesn't depend on the unit after the
    // comma or on the width itself.
    EXPECT_EQ(runwayChildren[1].rfind("ATRF Width, ", 0), 0u) << runwayChildren[1];
    EXPECT_EQ(Describe(Children(block[4])),
              (std::vector<std::string>{"DESS D1", "ATRS Type=Departure", "ATRS Runway=09L"}));
    EXPECT_EQ(Describe(Children(block[5])), (std::vector<std::string>{"DESS LOOSE", "ATRS Type=Arrival"}));
    // The runway runs from end 1 to end 2 in the grid's system: west to east in UTM metres.
    KVCG_LineIterator points(static_cast<const SRBGF_Section_LINS *>(block[3])->Line);
    // These two checks stop the test on failure, because the points of a segment can only be read
    // if there is one.
    ASSERT_TRUE(points.IsAnotherSegment());
    ASSERT_EQ(points.GetNumPointsInCurrentSegment(), 2);
    EXPECT_LT(points.GetFirstPointInCurrentSegment().x, points.GetLastPointInCurrentSegment().x);
}

} // namespace
