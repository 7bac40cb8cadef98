// The sorted and filtered tree of a chunk type: the order of its groups, the filter's patterns,
// the view ids that stay equal between builds, and the application option of track type order.

#include "DravikTestSupport.h"
#include "FlightProfileTestSupport.h"

#include "Dravik_Chunk_Runway.h"
#include "Dravik_Chunk_StaticProfile.h"
#include "Dravik_SortingAndFiltering.h"
#include "Dravik_SortingAndFilteringKeys.h"

#include "KV_AccumulatingIterator.h"
#include "KV_MD4.h"
#include "KV_Registry.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace {
using Strings = std::vector<std::string>;

std::string Str(const KV_String &s) {
    return s.GetCharPtr();
}

// Sorting options for flight profiles. The first key makes the outermost level of groups, the next
// one the level inside it; with no keys the result is a flat list.
Dravik_SortingOptions SortBy(std::initializer_list<KV_UID> keys) {
    Dravik_SortingOptions options(Dravik_GetFlightProfileChunkTypeId());
    KV_Array<KV_UID> array;
    array.SetLength(static_cast<int32_t>(keys.size()), KV_UID());
    int32_t i = 0;
    for (const KV_UID &key : keys)
        array[i++] = key;
    options.SetSortingKeys(array);
    return options;
}

// A filter that passes the profiles matching the given pairs of key and test text. Several pairs
// must hold together. The array is sized before it is filled by index.
Dravik_FilteringOptions Where(std::initializer_list<Dravik_FilteringOptions_KeyTestPair> pairs) {
    Dravik_FilteringOptions options(Dravik_GetFlightProfileChunkTypeId(),
                                    Dravik_FilteringOptions::FilterMethod_PassMatching);
    KV_Array<Dravik_FilteringOptions_KeyTestPair> array;
    array.SetLength(static_cast<int32_t>(pairs.size()), Dravik_FilteringOptions_KeyTestPair{});
    int32_t i = 0;
    for (const auto &pair : pairs)
        array[i++] = pair;
    options.SetKeyTestPairs(array);
    return options;
}

Dravik_FilteringOptions PassAll() {
    return Dravik_FilteringOptions(Dravik_GetFlightProfileChunkTypeId(),
                                   Dravik_FilteringOptions::FilterMethod_PassAll);
}

// The tree as indented lines: groups as "[value]", leaves by name.
void Describe(const Dravik_ViewIdHierarchyElement *node, const std::string &indent, Strings &lines) {
    // Walks depth first and adds a line for a node before those of its children, two blanks deeper
    // per level. The node passed in is not listed itself, so the root leaves no line.
    for (auto it = node->GetDirectChildIterator(); it.IsValid(); it.Increment()) {
        const Dravik_ViewIdHierarchyElement *child = it.Value();
        lines.push_back(indent + (child->IsSynthesized ? "[" + Str(child->Name) + "]" : Str(child->Name)));
        Describe(child, indent + "  ", lines);
    }
}

// Builds a tree, describes it and lets it go. The caller of the hierarchy function owns the root,
// hence the unique_ptr; the lines are copies and outlive the tree.
Strings Tree(const Dravik_SortingOptions &sorting, const Dravik_FilteringOptions &filtering,
             Dravik_Case &aCase, bool showPrevious = false) {
    std::unique_ptr<Dravik_ViewIdHierarchyElement> root(
        Dravik_SortingAndFiltering_GetViewIdHierarchy(sorting, filtering, aCase, showPrevious));
    Strings lines;
    Describe(root.get(), "", lines);
    return lines;
}

// Turns ids into names in the order the iterator gives them. Each id must belong to a chunk of the
// case, because the looked-up pointer is used at once.
Strings Names(KV_ReadOnlyIterator<KV_UID> ids, Dravik_Case &aCase) {
    Strings names;
    for (; ids.IsValid(); ids.Increment())
        names.push_back(Str(aCase.GetChunkByInstanceId(ids.Value())->GetInstanceName()));
    return names;
}

// Tracks of every type (created out of type order) with one profile each, named after the
// track's type, and a profile that flies no track.
struct TrackTypeCase {
    // Bound to the fresh current case before the constructor body runs, which then adds the tracks
    // and profiles through it.
    Dravik_Case &Case = FreshCurrentCase();
    TrackTypeCase() {
        // The creation order is neither the types' own order nor the alphabetical one, so a tree
        // that merely kept it would fail both checks. The aircraft names share beginnings (A-10,
        // A-10A, and A-100 below), which tells a wildcard from an exact match.
        const struct {
            Dravik_FlightTrackTypeType Type;
            const char *Track;
            const char *Profile;
            const char *Aircraft;
        } rows[] = {
            {Dravik_FlightTrackType_Interfacility, "TI", "PI", "F-16"},
            {Dravik_FlightTrackType_ClosedPattern, "TC", "PC", "A-10A"},
            {Dravik_FlightTrackType_Departure, "TD", "PD", "A-10"},
            {Dravik_FlightTrackType_Arrival, "TA", "PA", "F-15"},
        };
        for (const auto &row : rows) {
            Dravik_Chunk_FlightProfile *profile =
                AddProfile(Case, example::Kaldo, {Point({0})}, AddTrack(Case, row.Type, row.Track));
            profile->SetInstanceName(row.Profile);
            profile->SetAircraft(row.Aircraft);
        }
        // Made without a track, this profile ends up under "[None]" when the sorting is by track
        // type or track name.
        Dravik_Chunk_FlightProfile *loose = AddProfile(Case, example::Kaldo, {Point({0})});
        loose->SetInstanceName("PX");
        loose->SetAircraft("A-100");
    }
};

// Restores the track type order option after a test.
struct TrackTypeOrderScope {
    // The option belongs to the application, not to a case, and would carry over into later tests.
    // The old value is read when the scope is constructed, so the scope must be declared before
    // the test sets the option; the destructor also runs when an ASSERT leaves the test early.
    bool Saved = Dravik_GetSpecialSortingForFlightTrackTypes();
    ~TrackTypeOrderScope() { Dravik_SetSpecialSortingForFlightTrackTypes(Saved); }
};
} // namespace

// Builds the same tree under both settings of the option. Closed Pattern and Departure change
// places: alphabetical order puts C before D, the types' own order puts Departure second. "[None]"
// stays last in both.
TEST(SortingAndFiltering, TrackTypesListInTheirOwnOrderOrAlphabetically) {
    TrackTypeCase fixture;
    TrackTypeOrderScope scope;
    // Made once and used for both trees: the option is looked at when a tree is built, not stored
    // in the sorting options.
    const Dravik_SortingOptions byType = SortBy({Dravik_GetSortingAndFilteringKey_FlightTrackType()});
    Dravik_SetSpecialSortingForFlightTrackTypes(true);
    EXPECT_EQ(Tree(byType, PassAll(), fixture.Case),
              (Strings{"[Arrival]", "  PA", "[Departure]", "  PD", "[Closed Pattern]", "  PC",
                       "[Interfacility]", "  PI", "[None]", "  PX"}));
    Dravik_SetSpecialSortingForFlightTrackTypes(false);
    EXPECT_EQ(Tree(byType, PassAll(), fixture.Case),
              (Strings{"[Arrival]", "  PA", "[Closed Pattern]", "  PC", "[Departure]", "  PD",
                       "[Interfacility]", "  PI", "[None]", "  PX"}));
}

// Adds three special cases to the fixture: two profiles on one track, a link to a track that is
// gone, and a track without a profile.
TEST(SortingAndFiltering, KnownValuesComeFirstThenNewOnesAndEmptyGroupsGo) {
    TrackTypeCase fixture;
    Dravik_Case &aCase = fixture.Case;
    // A second profile on TC, and a profile whose track was lost under the name "Gone".
    Dravik_Chunk_FlightProfile *again = AddProfile(
        aCase, example::Kaldo, {Point({0})},
        Dravik_GetFlightTrack(
            aCase.GetChunkByInstanceName(Dravik_GetFlightTrackChunkTypeId(), "TC")->GetInstanceId(), aCase));
    // Its aircraft is not set here, so it keeps example::Kaldo. That gives it a group apart from
    // PC in the two-level tree at the end.
    again->SetInstanceName("PC2");
    Dravik_Chunk_FlightProfile *lost = AddProfile(aCase, example::Kaldo, {Point({0})});
    lost->SetInstanceName("PL");
    // The lost link is made by way of a folder: the profile is saved, its track id is replaced by
    // a new unique one that no track has, the remembered name is set, and the profile is loaded
    // again. The save has to come first, or it would overwrite the two edited values.
    KV_RegistryFolder folder;
    lost->SaveToFolder(&folder);
    KV_SetUID(&folder, "FlightTrack", KV_UID::GenerateUnique());
    KV_SetString(&folder, "FlightTrackName", "Gone");
    lost->LoadFromFolder(&folder);
    // A track no profile flies leaves no group behind.
    AddTrack(aCase, Dravik_FlightTrackType_Arrival, "TB");

    const Dravik_SortingOptions byTrack = SortBy({Dravik_GetSortingAndFilteringKey_FlightTrackName()});
    // Without the flag a lost link counts as no track, so PL shares "[None]" with PX. The name
    // "Gone" does not show.
    EXPECT_EQ(Tree(byTrack, PassAll(), aCase), (Strings{"[TA]", "  PA", "[TC]", "  PC", "  PC2", "[TD]",
                                                        "  PD", "[TI]", "  PI", "[None]", "  PL", "  PX"}));
    // With the flag the lost link gets a group of its own, met first since the case lists PL before PX.
    EXPECT_EQ(Tree(byTrack, PassAll(), aCase, true),
              (Strings{"[TA]", "  PA", "[TC]", "  PC", "  PC2", "[TD]", "  PD", "[TI]", "  PI",
                       "[None (was Gone)]", "  PL", "[None]", "  PX"}));
    // Two levels under a filter on the names.
    const Dravik_SortingOptions twoLevels = SortBy({Dravik_GetSortingAndFilteringKey_FlightTrackType(),
                                                    Dravik_GetSortingAndFilteringKey_AircraftName()});
    // The test passes PA, PC and PC2. Departure, Interfacility and "[None]" have no leaf left and
    // disappear, inner groups included. The two profiles on TC part at the second level, as PC
    // flies an A-10A and PC2 keeps example::Kaldo.
    EXPECT_EQ(Tree(twoLevels, Where({{Dravik_GetSortingAndFilteringKey_Name(), "PC*, PA"}}), aCase),
              (Strings{"[Arrival]", "  [F-15]", "    PA", "[Closed Pattern]", "  [A-10A]", "    PC",
                       "  [" + std::string(example::Kaldo) + "]", "    PC2"}));
}

// Recomputes two group ids by hand, then compares two separately built trees node by node.
TEST(SortingAndFiltering, GroupIdsHashTheirPlaceAndStayEqualBetweenBuilds) {
    TrackTypeCase fixture;
    const Dravik_SortingOptions sorting = SortBy({Dravik_GetSortingAndFilteringKey_FlightTrackType(),
                                                  Dravik_GetSortingAndFilteringKey_AircraftName()});
    // Each tree has its own owner. The plain pointers taken below point into the first tree and
    // are good while it lives.
    std::unique_ptr<Dravik_ViewIdHierarchyElement> first(
        Dravik_SortingAndFiltering_GetViewIdHierarchy(sorting, PassAll(), fixture.Case, false));
    std::unique_ptr<Dravik_ViewIdHierarchyElement> second(
        Dravik_SortingAndFiltering_GetViewIdHierarchy(sorting, PassAll(), fixture.Case, false));
    // GetFirstChild gives the general element type; the cast holds because the nodes of this tree
    // are view id elements.
    const auto *arrival = static_cast<const Dravik_ViewIdHierarchyElement *>(first->GetFirstChild());
    const auto *f15 = static_cast<const Dravik_ViewIdHierarchyElement *>(arrival->GetFirstChild());
    const auto *leaf = static_cast<const Dravik_ViewIdHierarchyElement *>(f15->GetFirstChild());
    KV_Hasher top;
    // A group's id is the hash of its value, the name of its key and the id of the group around
    // it, in that order. The outermost group has none around it and takes the null id. Changing
    // the order or the wording of a part changes the id of the group and of all groups inside it.
    top << KV_String("Arrival") << KV_String("Flight Track Type") << KV_UID();
    const KV_UID topId = top.GetHash();
    KV_Hasher inner;
    // The id of "Arrival" goes into the hash, so an "F-15" group under another track type gets a
    // different id.
    inner << KV_String("F-15") << KV_String("Aircraft Name") << topId;
    EXPECT_TRUE(arrival->ViewId == Dravik_ViewId(Dravik_GetFlightProfileChunkTypeId(), topId));
    EXPECT_TRUE(f15->ViewId == Dravik_ViewId(Dravik_GetFlightProfileChunkTypeId(), inner.GetHash()));
    EXPECT_EQ(Str(arrival->TypeName), "Flight Track Type");
    EXPECT_TRUE(arrival->IsSynthesized);
    EXPECT_FALSE(leaf->IsSynthesized);
    EXPECT_EQ(Str(leaf->TypeName), "Flight Profile");
    // A leaf stands for a real chunk, so its view id carries the profile's own instance id and no
    // hash.
    EXPECT_EQ(
        leaf->ViewId.GetInstanceId(),
        fixture.Case.GetChunkByInstanceName(Dravik_GetFlightProfileChunkTypeId(), "PA")->GetInstanceId());
    // Walk both trees side by side: every node has the same id.
    std::vector<const KV_HierarchyElement *> a{first.get()}, b{second.get()};
    // The two stacks are pushed and popped in step, so their tops stand for the same place in both
    // trees.
    while (!a.empty()) {
        const auto *x = static_cast<const Dravik_ViewIdHierarchyElement *>(a.back());
        const auto *y = static_cast<const Dravik_ViewIdHierarchyElement *>(b.back());
        a.pop_back();
        b.pop_back();
        EXPECT_TRUE(x->ViewId == y->ViewId);
        // Must stop the test: the loop below ends on the first tree's children alone, and with
        // fewer children in the second it would follow a null pointer.
        ASSERT_EQ(x->CountChildren(), y->CountChildren());
        for (auto *c = x->GetFirstChild(), *d = y->GetFirstChild(); c;
             c = c->GetNextSibling(), d = d->GetNextSibling()) {
            a.push_back(c);
            b.push_back(d);
        }
    }
}

// Runs a table of test texts against values, then checks that quoting takes the special meaning
// from every character in a literal.
TEST(SortingAndFiltering, FilterTestsMatchWholeValuesIgnoringCase) {
    // Commas separate alternatives and blanks around them are dropped. For "f-16, A-10*", the
    // value "F-16A" fails: the first alternative leaves the "A" over and the second begins
    // differently. A backslash before a comma makes it part of the value, so "F-16\,X" is one
    // alternative. An empty test matches the empty value alone, while "*" also matches it.
    const struct {
        const char *Test;
        const char *Value;
        bool Matches;
    } cases[] = {
        {"f-16, A-10*", "F-16", true},
        {"f-16, A-10*", "A-10", true},
        {"f-16, A-10*", "A-10A", true},
        {"f-16, A-10*", "F-16A", false},
        {"f-16, A-10*", "XA-10", false},
        {" A-1? ", "a-10", true},
        {"A-1?", "A-100", false},
        {"F-16\\,X", "F-16,X", true},
        {"F-16\\,X", "F-16", false},
        {"F-16\\,X", "X", false},
        {"*", "", true},
        {"[AB]-1", "b-1", true},
        {"", "", true},
        {"", "A", false},
    };
    for (const auto &c : cases)
        EXPECT_EQ(Dravik_CompileFilterTest(c.Test).Match(c.Value), c.Matches) << c.Test << " / " << c.Value;
    // A quoted literal matches itself only.
    const KV_String odd("A*B,C?[D]\\");
    EXPECT_TRUE(Dravik_CompileFilterTest(KV_QuoteSimpleRegularExpressionLiteral(odd)).Match(odd));
    // Differs from the literal in one place, an "x" where the star stood. A star that still worked
    // as a wildcard would accept it.
    EXPECT_FALSE(Dravik_CompileFilterTest(KV_QuoteSimpleRegularExpressionLiteral(odd)).Match("AxB,C?[D]\\"));
}

// Reads the ids as a flat list under several filters. A filter tests the profile's value, not the
// label of its group: PX sits under "[None]", yet "*e*" on the track type drops it although "None"
// has an "e".
TEST(SortingAndFiltering, TheInstanceIteratorGivesTheFilteredChunksInGroupedOrder) {
    TrackTypeCase fixture;
    Dravik_Case &aCase = fixture.Case;
    const KV_UID aircraft = Dravik_GetSortingAndFilteringKey_AircraftName();
    const Dravik_SortingOptions byType = SortBy({Dravik_GetSortingAndFilteringKey_FlightTrackType()});
    const auto names = [&](const Dravik_SortingOptions &sorting, const Dravik_FilteringOptions &filtering) {
        return Names(Dravik_SortingAndFiltering_GetInstanceIdIterator(sorting, filtering, aCase), aCase);
    };
    TrackTypeOrderScope scope;
    Dravik_SetSpecialSortingForFlightTrackTypes(true);
    EXPECT_EQ(names(byType, PassAll()), (Strings{"PA", "PD", "PC", "PI", "PX"}));
    // Without keys the profiles come by name. They were created as PI, PC, PD, PA, PX, so this is
    // not the order of creation.
    EXPECT_EQ(names(SortBy({}), PassAll()), (Strings{"PA", "PC", "PD", "PI", "PX"}));
    // PA flies an F-15 and drops out. The F-16 of PI matches the first alternative; A-10, A-10A
    // and A-100 match the second.
    EXPECT_EQ(names(byType, Where({{aircraft, "f-16, A-10*"}})), (Strings{"PD", "PC", "PI", "PX"}));
    // Both conditions must hold; a blank test and "*" are no conditions at all.
    EXPECT_EQ(names(byType, Where({{aircraft, "f-16, A-10*"},
                                   {Dravik_GetSortingAndFilteringKey_FlightTrackType(), "*e*"},
                                   {Dravik_GetSortingAndFilteringKey_EngineName(), "  "},
                                   {Dravik_GetSortingAndFilteringKey_Name(), " * "}})),
              (Strings{"PD", "PC", "PI"}));
    EXPECT_EQ(names(byType, Dravik_FilteringOptions(Dravik_GetFlightProfileChunkTypeId(),
                                                    Dravik_FilteringOptions::FilterMethod_PassNone)),
              Strings{});
    // A condition on a key that names nothing sees the empty value.
    EXPECT_EQ(names(byType, Where({{KV_UID::GenerateUnique(), "X"}})), Strings{});
    // "*" lets the empty value through, so all five profiles remain even though the key names
    // nothing.
    EXPECT_EQ(names(byType, Where({{KV_UID::GenerateUnique(), "*"}})).size(), 5u);

    const KV_UID pc =
        aCase.GetChunkByInstanceName(Dravik_GetFlightProfileChunkTypeId(), "PC")->GetInstanceId();
    // Starts empty on purpose. A blank test counts as no condition, so a filter made from no ids
    // must not shrink to one, or it would pass everything instead of nothing.
    KV_Vector<KV_UID> ids;
    EXPECT_EQ(
        names(byType, Dravik_GetPassSpecificChunkInstancesFilter(
                          Dravik_GetFlightProfileChunkTypeId(),
                          KV_ReadOnlyIterator<KV_UID>(new KV_AccumulatingIteratorReference<KV_UID>(ids)))),
        Strings{});
    ids.Append(pc);
    const Dravik_FilteringOptions onlyPc = Dravik_GetPassSpecificChunkInstancesFilter(
        Dravik_GetFlightProfileChunkTypeId(),
        KV_ReadOnlyIterator<KV_UID>(new KV_AccumulatingIteratorReference<KV_UID>(ids)));
    EXPECT_EQ(names(byType, onlyPc), Strings{"PC"});
    // Passing chosen chunks is done with an ordinary key test, here on the key for the chunk's id.
    EXPECT_EQ(onlyPc.GetKeyTestPairs()[0].Key, Dravik_GetSortingAndFilteringKey_UID());
}

// Follows the option out to a folder and back, with both values.
TEST(SortingAndFiltering, TheTrackTypeOrderOptionIsStoredInItsTopic) {
    TrackTypeOrderScope scope;
    EXPECT_EQ(std::string(Dravik_GetSortingOptionsTopicName()), "DravikSortingOptions");
    KV_RegistryFolder folder;
    // Set to false before loading from a folder without the entry: it stays false, so a missing
    // entry leaves the present value alone.
    Dravik_SetSpecialSortingForFlightTrackTypes(false);
    Dravik_LoadSortingApplicationOptions(&folder);
    EXPECT_FALSE(Dravik_GetSpecialSortingForFlightTrackTypes());
    Dravik_SaveSortingApplicationOptions(&folder);
    // The default given here is true, so a missing entry would read as true and fail the check.
    // False can come only from the stored value.
    EXPECT_FALSE(KV_GetBool(&folder, "SpecialSortingForFlightTrackTypes", true));
    KV_SetBool(&folder, "SpecialSortingForFlightTrackTypes", true);
    Dravik_LoadSortingApplicationOptions(&folder);
    EXPECT_TRUE(Dravik_GetSpecialSortingForFlightTrackTypes());
}

// Checks both directions: a filter text turned into checked values, and checked values turned back
// into a text.
TEST(SortingAndFiltering, TheValuePickerKeepsAnUnchangedTextAndQuotesChosenValues) {
    Dravik_Case &aCase = FreshCurrentCase();
    for (const char *aircraft : {"a-10", "F-16,X", "A-100", "A-10"})
        Dravik_AddStaticProfile(aCase)->SetAircraft(aircraft);
    const KV_UID key = Dravik_GetSortingAndFilteringKey_AircraftName(),
                 type = Dravik_GetStaticProfileChunkTypeId();
    const auto choices = [&](const char *text, Dravik_DefaultFilterType defaultFilter) {
        return Dravik_GetFilterValueChoices(key, type, aCase, text, defaultFilter);
    };
    // Writes a choice as its value followed by "+" when checked and "-" when not.
    const auto describe = [](const KV_Vector<Dravik_FilterValueChoice> &list) {
        Strings out;
        for (int32_t i = 0; i < list.GetNumElements(); ++i)
            out.push_back(Str(list[i].Value) + (list[i].Checked ? "+" : "-"));
        return out;
    };
    // Sorted by bytes, a value differing only in case from an earlier one left out.
    KV_Vector<Dravik_FilterValueChoice> list = choices(" A-1? ", DefaultFilter_PassAll);
    // In byte order capitals come before small letters, so "A-10" is met before "a-10" and is the
    // spelling that stays. " A-1? " asks for one character after "A-1", which checks A-10 but not
    // A-100.
    EXPECT_EQ(describe(list), (Strings{"A-10+", "A-100-", "F-16,X-"}));
    // The checks still agree with the text, so it comes back as typed, with its blanks and its
    // wildcard, not rewritten as "A-10".
    EXPECT_EQ(Str(Dravik_GetFilterTextFromChoices(" A-1? ", list, DefaultFilter_PassAll)), " A-1? ");
    // A blank text says nothing about the values, so the default filter decides whether they all
    // start checked or unchecked.
    EXPECT_EQ(describe(choices("", DefaultFilter_PassAll)), (Strings{"A-10+", "A-100+", "F-16,X+"}));
    EXPECT_EQ(describe(choices("", DefaultFilter_PassNone)), (Strings{"A-10-", "A-100-", "F-16,X-"}));

    for (int32_t i = 0; i < list.GetNumElements(); ++i)
        list[i].Checked = true;
    // Everything checked is what a blank text already means under DefaultFilter_PassAll, so no
    // list is written out.
    EXPECT_EQ(Str(Dravik_GetFilterTextFromChoices("A-1?", list, DefaultFilter_PassAll)), "");
    // Entry 1 is A-100. The checks no longer fit "A-1?", so the text is rebuilt from the two
    // remaining values, and the comma in "F-16,X" gets a backslash to keep it from splitting the
    // value.
    list[1].Checked = false;
    const KV_String chosen = Dravik_GetFilterTextFromChoices("A-1?", list, DefaultFilter_PassAll);
    EXPECT_EQ(Str(chosen), "A-10, F-16\\,X");
    // The written text passes exactly the chosen values.
    for (const auto &[value, passes] : std::vector<std::pair<const char *, bool>>{
             {"A-10", true}, {"F-16,X", true}, {"A-100", false}, {"F-16", false}})
        EXPECT_EQ(Dravik_CompileFilterTest(chosen).Match(value), passes) << value;
    for (int32_t i = 0; i < list.GetNumElements(); ++i)
        list[i].Checked = false;
    // The mirror case: nothing checked is what a blank text means under DefaultFilter_PassNone.
    EXPECT_EQ(Str(Dravik_GetFilterTextFromChoices("A-1?", list, DefaultFilter_PassNone)), "");
}
