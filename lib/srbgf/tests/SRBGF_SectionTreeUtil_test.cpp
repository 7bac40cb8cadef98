// Tree lookups, descriptions, modification records, the metric warning, the data limits and the
// appending of grids under free names.
#include "SRBGFTestSupport.h"

#include "SRBGF_SectionTreeUtil.h"
#include "SRBGF_SectionUtil.h"

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

using namespace srbgf_test;

namespace {
// Lists direct children only, in their stored order. A nested SORC shows as one tag and what it
// holds does not, so each level of nested records needs its own call.
std::vector<KV_String> ChildTags(const SRBGF_Section &s) {
    std::vector<KV_String> tags;
    for (auto it = s.GetDirectChildIterator(); it.IsValid(); it.Increment())
        tags.push_back(it.Value()->GetSectionName());
    return tags;
}

// The list includes the TITL and ENDF that a tree has before anything is added, so expected lists
// begin and end with them.
std::vector<KV_String> PrimaryTags(const SRBGF_SectionTree &tree) {
    std::vector<KV_String> tags;
    for (auto it = tree.GetPrimarySectionIterator(); it.IsValid(); it.Increment())
        tags.push_back(it.Value()->GetSectionName());
    return tags;
}

// Turns literals into KV_String so that EXPECT_EQ compares two vectors of one type by text, not by
// pointer.
std::vector<KV_String> Tags(std::initializer_list<const char *> list) {
    return std::vector<KV_String>(list.begin(), list.end());
}

// The DESS child is what the short description of a grid is read from. The returned section is
// never deleted here: each caller hands it to a tree or to a parent section.
SRBGF_Section_SORC *Source(const KV_String &category, const KV_String &name) {
    auto *s = new SRBGF_Section_SORC(category);
    s->AddAsLastChild(new SRBGF_Section_DESS(name));
    return s;
}

TEST(SRBGF_TreeLookups, FindOnlyTheFirstTopLevelSection) {
    SRBGF_SectionTree tree;
    SRBGF_Section_SORC *first = Source("first", "First grid");
    // The first SORC holds another SORC and a second one follows it at the top level, so each
    // lookup below has a wrong candidate to pass over.
    first->AddAsLastChild(Source("nested", "Nested"));
    first->AddAsLastChild(new SRBGF_Section_PROG("Prog", "prog", 1.5));
    SRBGF_SectionUtil_SetStringAttribute(*first, "Case", "one");
    tree.AddBeforeENDFSection(first);
    tree.AddBeforeENDFSection(Source("second", "Second grid"));
    // The tree is not const, so the cast is what selects the lookup for a const tree, which only
    // reads.
    EXPECT_EQ(SRBGF_SectionTreeUtil_FindSection_SORC(static_cast<const SRBGF_SectionTree &>(tree))->Category,
              "first");
    EXPECT_EQ(SRBGF_SectionTreeUtil_GetGridShortDescription(tree), "First grid");
    // The attribute was set on the first SORC as "Case": names match whatever their case.
    EXPECT_EQ(SRBGF_SectionTreeUtil_GetStringAttribute(tree, "CASE"), "one");
    EXPECT_EQ(SRBGF_SectionTreeUtil_FindSection_SORC_PROG(tree)->UserName, "Prog");
    EXPECT_EQ(SRBGF_SectionTreeUtil_FindSection_GRID(tree), nullptr);
    // The first SORC has a DESS but no DESL, and a missing description reads as an empty string.
    EXPECT_EQ(SRBGF_SectionTreeUtil_GetGridLongDescription(tree), "");

    // A SORC nested in another section is never found.
    SRBGF_SectionTree nestedOnly;
    SRBGF_Section_PNTS *point = new SRBGF_Section_PNTS("Point", KV_Point<double>(0, 0));
    point->AddAsLastChild(Source("nested", "Nested"));
    nestedOnly.AddBeforeENDFSection(point);
    EXPECT_EQ(SRBGF_SectionTreeUtil_FindSection_SORC(static_cast<const SRBGF_SectionTree &>(nestedOnly)),
              nullptr);
    EXPECT_EQ(SRBGF_SectionTreeUtil_GetGridShortDescription(nestedOnly), "");
    EXPECT_EQ(SRBGF_SectionTreeUtil_FindSection_SORC_PROG(nestedOnly), nullptr);
}

// The changeable lookups give a shared tree its own body first, so an edit never reaches a copy.
TEST(SRBGF_TreeLookups, ChangeableLookupLeavesCopiesAlone) {
    SRBGF_SectionTree tree;
    tree.AddBeforeENDFSection(new SRBGF_Section_GTSH(0, 1));
    // Taken before the edit, while both trees still hold a minimum of 0. A Set that wrote into a
    // shared body would make the copy read 5.
    const SRBGF_SectionTree copy = tree;
    SRBGF_SectionTreeUtil_GridThresholds_Set(tree, 5, 6);
    EXPECT_EQ(SRBGF_SectionTreeUtil_FindSection_GTSH(copy)->MinimumValidValue, 0);
    EXPECT_EQ(SRBGF_SectionTreeUtil_FindSection_GTSH(static_cast<const SRBGF_SectionTree &>(tree))
                  ->MinimumValidValue,
              5);
}

// With no SORC in the tree, the first call makes one of category "Modified" and the second call
// reuses it, hence a single SORC between TITL and ENDF.
TEST(SRBGF_TreeLookups, SetStringAttributeMakesOneModifiedSource) {
    SRBGF_SectionTree tree;
    SRBGF_SectionTreeUtil_SetStringAttribute(tree, "A", "1");
    SRBGF_SectionTreeUtil_SetStringAttribute(tree, "B", "2");
    EXPECT_EQ(PrimaryTags(tree), Tags({"TITL", "SORC", "ENDF"}));
    EXPECT_EQ(SRBGF_SectionTreeUtil_FindSection_SORC(static_cast<const SRBGF_SectionTree &>(tree))->Category,
              "Modified");
    EXPECT_EQ(SRBGF_SectionTreeUtil_GetStringAttribute(tree, "b"), "2");
}

// Each record is a new SORC that takes the old one's place at the top level and keeps the old one
// as a child, so CART stays where it was and the history reads from the outside in.
TEST(SRBGF_TreeLookups, ModificationRecordsNestNewestOutermost) {
    SRBGF_SectionTree tree;
    tree.AddBeforeENDFSection(Source("Original", "Grid"));
    tree.AddBeforeENDFSection(MetricCART());
    SRBGF_SectionTreeUtil_RecordSectionTreeModification(tree, "Modified", "short", "long", nullptr);
    // Empty descriptions add no DESS or DESL, so the old record becomes the first child, and the
    // extra section follows it ahead of TIME, DATE and PROG.
    SRBGF_SectionTreeUtil_RecordSectionTreeModification(tree, "Combined", "", "",
                                                        new SRBGF_Section_WARN("x"));
    EXPECT_EQ(PrimaryTags(tree), Tags({"TITL", "SORC", "CART", "ENDF"}));
    const SRBGF_Section_SORC *outer = SRBGF_SectionTreeUtil_FindSection_SORC(tree);
    EXPECT_EQ(outer->Category, "Combined");
    EXPECT_EQ(ChildTags(*outer), Tags({"SORC", "WARN", "TIME", "DATE", "PROG"}));
    const auto *inner = static_cast<const SRBGF_Section_SORC *>(outer->GetFirstChild());
    EXPECT_EQ(inner->Category, "Modified");
    EXPECT_EQ(ChildTags(*inner), Tags({"DESS", "DESL", "SORC", "TIME", "DATE", "PROG"}));
    // Two steps past DESS and DESL reach the SORC, in the order checked just above.
    EXPECT_EQ(
        static_cast<const SRBGF_Section_SORC *>(inner->GetFirstChild()->GetNextSibling()->GetNextSibling())
            ->Category,
        "Original");
}

// Blanks around a name or unit do not count, but case does: " DNL  " equals "DNL" while "dnl"
// differs. A difference in the units alone is enough to warn.
TEST(SRBGF_TreeLookups, MetricWarningOnlyWhenTheTextsDiffer) {
    struct Case {
        const char *Name1, *Units1, *Name2, *Units2;
        bool Warns;
    } const cases[] = {
        {"DNL", "dB", " DNL  ", "dB ", false},
        {"DNL", "dB", "dnl", "dB", true},
        {"DNL", "dB", "DNL", "dBA", true},
    };
    for (const Case &c : cases) {
        SRBGF_SectionTree first, second;
        first.AddBeforeENDFSection(Source("Model", "g"));
        first.AddBeforeENDFSection(new SRBGF_Section_MTRC(c.Name1, c.Units1));
        second.AddBeforeENDFSection(new SRBGF_Section_MTRC(c.Name2, c.Units2));
        SRBGF_SectionTreeUtil_IssueDifferentMetricsWarningIfNecessary(first, second);
        // A warning goes in as the last child of the first tree's SORC. Without one the last child
        // is the DESS from Source, and the cast below gives null.
        const auto *last =
            static_cast<const SRBGF_Section *>(SRBGF_SectionTreeUtil_FindSection_SORC(first)->GetLastChild());
        const auto *warn = dynamic_cast<const SRBGF_Section_WARN *>(last);
        ASSERT_EQ(warn != nullptr, c.Warns) << c.Name2;
        if (warn) {
            EXPECT_EQ(warn->Text,
                      KV_String("Grids have different metrics\n\nThe two grids have different grid "
                                "metrics.\n\nThe first grid measures '") +
                          c.Name1 + "' in units of '" + c.Units1 + "'.\nThe second grid measures '" +
                          c.Name2 + "' in units of '" + c.Units2 + "'.\n");
        }
    }
    // When the second tree has no MTRC there is nothing to compare: no warning is given, and no
    // SORC is made to hold one.
    SRBGF_SectionTree withMetric, without;
    withMetric.AddBeforeENDFSection(new SRBGF_Section_MTRC("DNL", "dB"));
    SRBGF_SectionTreeUtil_IssueDifferentMetricsWarningIfNecessary(withMetric, without);
    EXPECT_EQ(PrimaryTags(withMetric), Tags({"TITL", "MTRC", "ENDF"}));
}

// The value lies below the minimum by a ten-thousandth of its size: -50 gives -50 - 0.005 =
// -50.005. For 0 that would be no step, so 0 gives -0.0001. A minimum of -3.4028e38 is first
// raised to about -3.40214e38, and the result, about -3.40248e38, still fits in a float.
TEST(SRBGF_TreeLookups, IllegalValueLiesJustBelowTheMinimum) {
    struct Case {
        bool HasGTSH;
        double Minimum, ExpectedMinimum, Expected;
    } const cases[] = {
        {true, 0, 0, -0.0001},
        {true, -50, -50, -50.005},
        {true, -3.4028e38, -3.4021429016920115e38, -3.402483115982181e38},
        {false, 0, -3.4021429016920115e38, -3.402483115982181e38},
    };
    for (const Case &c : cases) {
        SRBGF_SectionTree tree;
        // Without a GTSH the call itself adds one, holding the same raised minimum as the row
        // above it in the table.
        if (c.HasGTSH)
            tree.AddBeforeENDFSection(new SRBGF_Section_GTSH(c.Minimum, 200));
        // The first call may add the GTSH or raise its minimum. The second must find the tree
        // settled: same value, same minimum, no further GTSH.
        for (int pass = 0; pass < 2; ++pass) {
            // The tolerance scales with the expected value, since the rows run from 1e-4 to 1e38
            // and no fixed tolerance would suit both.
            EXPECT_NEAR(SRBGF_SectionTreeUtil_GridThresholds_GetIllegalValue(tree), c.Expected,
                        std::fabs(c.Expected) * 1e-15)
                << c.Minimum;
            EXPECT_EQ(PrimaryTags(tree), Tags({"TITL", "GTSH", "ENDF"}));
            EXPECT_DOUBLE_EQ(SRBGF_SectionTreeUtil_FindSection_GTSH(tree)->MinimumValidValue,
                             c.ExpectedMinimum);
        }
    }
}

// The rows share one tree and depend on their order: "Noise2" is expected only because the row
// before took "Noise1". With an empty base name the grid keeps its own name if free. A given base
// name replaces it and is numbered from 1 even when unused, so "Anything" with "Run" becomes
// "Run1".
TEST(SRBGF_TreeLookups, AppendedGridsGetFreeNames) {
    SRBGF_SectionTree tree;
    tree.AddBeforeENDFSection(Grid("Noise", 2, 2, 1, KV_Point<double>(0, 0), Values(2, 2)));
    struct Case {
        const char *GridName, *BaseName, *Expected;
    } const cases[] = {
        {"Free", "", "Free"},
        {"Noise", "", "Noise1"},
        {"Noise", "", "Noise2"},
        {"Anything", "Run", "Run1"},
    };
    for (const Case &c : cases)
        EXPECT_EQ(SRBGF_SectionTreeUtil_AppendSection_GRID(
                      tree, Grid(c.GridName, 2, 2, 1, KV_Point<double>(0, 0), Values(2, 2)), c.BaseName),
                  c.Expected);
    // The starting grid and the four appended ones, all ahead of ENDF.
    EXPECT_EQ(PrimaryTags(tree), Tags({"TITL", "GRID", "GRID", "GRID", "GRID", "GRID", "ENDF"}));
}
} // namespace
