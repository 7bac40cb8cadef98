/*
 * Checks how a tree of sections keeps its order, shares its contents between copies and derives
 * checksums and state keys from them, and what single sections print about themselves. Most tests
 * build a small tree from sections made with new, keep a raw pointer to one of them, change it
 * through that pointer and ask the tree again. The tree has to notice such a change although no
 * method of its own was called. Checksums stand for contents, so equal trees built apart agree,
 * while state keys stand for one tree's state and differ even between equal trees. The pane tests
 * compare exact text, so widths and blanks in the expected strings matter.
 */
#include "SRBGF_SectionTree.h"
#include "SRBGF_SectionTreeUtil_GridPointApplicator.h"
#include "SRBGF_Section_GRID.h"

#include "KV_MD4.h"
#include "KV_StringStream.h"

#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

namespace {
// Built from pointer and length, so the result does not depend on a terminating null and keeps one
// inside the text.
std::string S(const KV_String &s) {
    return std::string(s.GetCharPtr(), s.GetLength());
}

// The walk includes the TITL and ENDF sections that an empty tree already has, so sizes compared
// in the tests are two more than the number of sections added.
std::vector<std::string> PrimaryTags(const SRBGF_SectionTree &t) {
    std::vector<std::string> tags;
    for (auto it = t.GetPrimarySectionIterator(); it.IsValid(); it.Increment())
        tags.push_back(S(it.Value()->GetSectionName()));
    return tags;
}

std::string Pane(const SRBGF_Section &s) {
    KV_StringStream out;
    s.WritePaneDisplayDescription(out);
    return S(out);
}

// Has no override for WARN, so a tour passes over such a section without recording it. The order
// test relies on this gap.
struct TagRecorder : SRBGF_ReadOnlySectionVisitor {
    std::vector<std::string> Seen;
    void VisitSection_TITL(const SRBGF_Section_TITL &) override { Seen.push_back("TITL"); }
    void VisitSection_ENDF(const SRBGF_Section_ENDF &) override { Seen.push_back("ENDF"); }
    void VisitSection_SORC(const SRBGF_Section_SORC &) override { Seen.push_back("SORC"); }
    void VisitSection_DESS(const SRBGF_Section_DESS &) override { Seen.push_back("DESS"); }
    void VisitSection_GRID(const SRBGF_Section_GRID &) override { Seen.push_back("GRID"); }
};

// The smallest payload a cache entry can carry: a number that shows whether the same object comes
// back.
struct CachedNumber : SRBGF_CachedAttributeStruct {
    explicit CachedNumber(int v) : Value(v) {}
    int Value;
};
// Only the address serves as the key of the cache entry; the value is not used.
int CacheKey;
} // namespace

TEST(SRBGF_SectionTree, OrderOfPrimarySections) {
    SRBGF_SectionTree t;
    EXPECT_TRUE(t.IsNull());
    EXPECT_EQ(PrimaryTags(t), (std::vector<std::string>{"TITL", "ENDF"}));
    t.AddBeforeENDFSection(new SRBGF_Section_SORC("Model"));
    t.AddBeforeENDFSection(new SRBGF_Section_WARN("w"));
    // Added last but expected directly behind TITL, ahead of the two sections that were added
    // before ENDF.
    t.AddAfterTITLSection(new SRBGF_Section_DESS("first"));
    EXPECT_FALSE(t.IsNull());
    EXPECT_EQ(PrimaryTags(t), (std::vector<std::string>{"TITL", "DESS", "SORC", "WARN", "ENDF"}));

    TagRecorder visitor;
    t.TourTopLevelSections(visitor);
    // WARN is in the tree but not in this list, because the recorder does not override its visit
    // method.
    EXPECT_EQ(visitor.Seen, (std::vector<std::string>{"TITL", "DESS", "SORC", "ENDF"}));
    // The base visitor can be created and sent round as it is, so a visitor need only override the
    // sections it cares about.
    SRBGF_ReadWriteSectionVisitor nothing;
    t.TourTopLevelSections(nothing);
}

// Equality here asks whether two trees share the same contents object, not whether the contents
// are alike. That is why a and c, built apart from the same section, compare unequal and yet have
// equal checksums.
TEST(SRBGF_SectionTree, CopiesShareUntilChangedAndChecksumsFollowContents) {
    SRBGF_SectionTree a;
    a.AddBeforeENDFSection(new SRBGF_Section_SORC("Model"));
    SRBGF_SectionTree b = a;
    EXPECT_TRUE(a == b);
    // The change must detach b first. If it went into the shared contents, a would grow too and
    // have 4 sections instead of TITL, SORC and ENDF.
    b.AddBeforeENDFSection(new SRBGF_Section_DESS("x"));
    EXPECT_TRUE(a != b);
    EXPECT_EQ(PrimaryTags(a).size(), 3u);
    EXPECT_EQ(PrimaryTags(b).size(), 4u);

    SRBGF_SectionTree c;
    c.AddBeforeENDFSection(new SRBGF_Section_SORC("Model"));
    EXPECT_TRUE(a != c);
    EXPECT_EQ(a.GetChecksum(), c.GetChecksum());
    EXPECT_NE(a.GetChecksum(), b.GetChecksum());
    a = a; // self-assignment keeps the tree
    EXPECT_EQ(a.GetChecksum(), c.GetChecksum());
}

TEST(SRBGF_SectionTree, MutatorsAndChildrenInvalidateChecksums) {
    SRBGF_SectionTree t;
    // The pointer stays in use after the tree has been given the section, to change the grid
    // behind the tree's back.
    auto *grid = new SRBGF_Section_GRID("G", 1, 1, 10, 10, SRBGF_Section_GRID::Unit_Feet, {0, 0}, 0,
                                        KV_Array2D<double>(1, 1));
    t.AddBeforeENDFSection(grid);
    // Both checksums are asked for before any change, so that there are computed values which the
    // later calls must discard.
    const KV_UID before = t.GetChecksum();
    const KV_UID gridBefore = grid->GetChecksum();
    // Setting the name it already has still drops the stored checksum. Computing it again gives
    // the old value, since it depends on the contents alone.
    grid->SetName("G");
    EXPECT_FALSE(grid->IsChecksumValid());
    EXPECT_EQ(t.GetChecksum(), before);
    grid->SetName("H");
    EXPECT_NE(t.GetChecksum(), before);
    // Going back to the first name brings back the first checksum: the history of changes leaves
    // no trace in it.
    grid->SetName("G");
    EXPECT_EQ(t.GetChecksum(), before);
    // A child counts towards the checksum of its parent as well as that of the whole tree.
    grid->AddAsLastChild(new SRBGF_Section_DESS("name"));
    EXPECT_NE(grid->GetChecksum(), gridBefore);
    EXPECT_NE(t.GetChecksum(), before);
    // Same fields under different tags hash apart; every TITL hashes alike.
    EXPECT_NE(SRBGF_Section_DESS("a").GetChecksum(), SRBGF_Section_DESL("a").GetChecksum());
    EXPECT_EQ(SRBGF_Section_TITL().GetChecksum(), t.GetTITLSection().GetChecksum());
}

// A grid's values are hashed row by row in large pieces; the digest is the one of every value fed
// on its own after the header fields, for rows shorter and longer than a piece (and the fields' order
// and the values' positions count).
TEST(SRBGF_SectionTree, GridChecksumIsTheDigestOfEveryValueInTurn) {
    // The three sizes are a row of 5 values, a row of 70001 values that takes 560008 bytes, and a
    // grid without values, where the digest covers the header fields alone.
    for (const auto &size : {std::pair<int32_t, int32_t>{3, 5}, {2, 70001}, {0, 0}}) {
        const auto [ni, nj] = size;
        KV_Array2D<double> values(ni, nj);
        // The values differ from one another at the corners swapped below: 40 and 40.496 in the 3
        // x 5 grid, 40 and -29.75 in the 2 x 70001 grid.
        for (int32_t i = 0; i < ni; ++i)
            for (int32_t j = 0; j < nj; ++j)
                values(i, j) = 40 + 0.25 * i - 1e-3 * j;
        const SRBGF_Section_GRID grid("Noise", ni, nj, 25, 30, SRBGF_Section_GRID::Unit_Meters, {100, 200},
                                      15, values);
        KV_Hasher expected;
        // The types fed in matter as much as the order. The literals are written 25.0 and not 25
        // so that they are hashed as doubles, and the unit is cast to the integer type under which
        // the grid hashes it.
        expected << grid.GetSectionName() << grid.Name << ni << nj << 25.0 << 30.0
                 << static_cast<int32_t>(SRBGF_Section_GRID::Unit_Meters) << 100.0 << 200.0 << 15.0;
        for (int32_t i = 0; i < ni; ++i)
            for (int32_t j = 0; j < nj; ++j)
                expected << values(i, j);
        EXPECT_EQ(grid.GetChecksum(), expected.GetHash()) << ni << " x " << nj;
        // The empty grid has no corner to swap, and indexing it would go out of range.
        if (ni * nj > 1) {
            KV_Array2D<double> swapped = values;
            // The swapped grid holds the same set of values, so only their positions can make its
            // checksum differ.
            std::swap(swapped(0, 0), swapped(ni - 1, nj - 1));
            const SRBGF_Section_GRID other("Noise", ni, nj, 25, 30, SRBGF_Section_GRID::Unit_Meters,
                                           {100, 200}, 15, swapped);
            EXPECT_NE(other.GetChecksum(), grid.GetChecksum()) << ni << " x " << nj;
        }
    }
}

TEST(SRBGF_SectionTree, CachedAttributesHoldForOneChecksum) {
    SRBGF_SectionTree t;
    const KV_UID a = t.GetChecksum();
    // The entry is filed under the key's address together with the checksum of the contents it was
    // computed from. The caller passes that checksum itself and must take it before changing the
    // tree.
    t.SetCachedAttribute(&CacheKey, new CachedNumber(7), a);
    auto *hit = static_cast<CachedNumber *>(t.GetCachedAttribute(&CacheKey, a));
    ASSERT_NE(hit, nullptr);
    EXPECT_EQ(hit->Value, 7);
    // Any change of contents will do here; it gives the tree a new checksum, under which the
    // number 7 was not computed.
    t.AddBeforeENDFSection(new SRBGF_Section_WARN("w"));
    EXPECT_EQ(t.GetCachedAttribute(&CacheKey, t.GetChecksum()), nullptr);
    EXPECT_EQ(t.GetCachedAttribute(&CacheKey, a), nullptr); // the stale entry is gone
}

// A state key holds while nothing below it changes and is new after any change, at any depth; the
// checksum, left uncomputed when only the key was taken, is then the one of the contents at the time
// it is asked for, never of the contents when the key was taken.
TEST(SRBGF_SectionTree, StateKeysFollowChangesAndLeaveTheChecksumToItsReader) {
    // Each call builds a separate tree, so two results with the same description have equal
    // checksums but state keys of their own.
    const auto makeTree = [](const char *description) {
        SRBGF_SectionTree t;
        auto *sorc = new SRBGF_Section_SORC("Model");
        sorc->AddAsLastChild(new SRBGF_Section_DESS(description));
        t.AddBeforeENDFSection(sorc);
        return t;
    };
    SRBGF_SectionTree t = makeTree("d");
    // Taken before any checksum has been asked for, so the tree has a key but no computed checksum
    // when the change below comes.
    const KV_UID key = t.GetStateKey();
    EXPECT_EQ(t.GetStateKey(), key);
    EXPECT_NE(makeTree("d").GetStateKey(), key); // another tree's state, though its contents are equal
    // The casts rest on the layout made above: SORC follows TITL directly, and DESS is its first
    // child.
    auto *sorc = static_cast<SRBGF_Section_SORC *>(t.GetTITLSection().GetNextSibling());
    auto *dess = static_cast<SRBGF_Section_DESS *>(sorc->GetFirstChild());
    const KV_UID sorcKey = sorc->GetStateKey();
    // The change is made two levels below the tree, and it must reach the key of the parent
    // section as well as that of the tree.
    dess->SetText("e");
    EXPECT_NE(t.GetStateKey(), key);
    EXPECT_NE(sorc->GetStateKey(), sorcKey);
    // The comparison is with a fresh tree holding "e". A checksum fixed when the key was taken
    // would still be that of "d" and fail here.
    EXPECT_EQ(t.GetChecksum(), makeTree("e").GetChecksum());
    // A checksum computed once the key is taken is the contents' too, and a later change reaches it.
    const KV_UID changedKey = t.GetStateKey();
    EXPECT_EQ(t.GetChecksum(), makeTree("e").GetChecksum());
    // Computing the checksum is not a change, so the key taken before it still holds.
    EXPECT_EQ(t.GetStateKey(), changedKey);
    sorc->AddAsLastChild(new SRBGF_Section_WARN("w"));
    EXPECT_NE(t.GetStateKey(), changedKey);
    EXPECT_NE(t.GetChecksum(), makeTree("e").GetChecksum());
}

// A result cached under the grid's state key holds through a change elsewhere in the tree and is
// recomputed after a change of the grid's values, as one cached under the grid checksum is.
TEST(SRBGF_SectionTree, GridStateKeyChangesWithTheGridSectionsOnly) {
    SRBGF_SectionTree t;
    KV_Array2D<double> values(2, 2);
    auto *grid = new SRBGF_Section_GRID("G", 2, 2, 10, 10, SRBGF_Section_GRID::Unit_Feet, {0, 0}, 0, values);
    t.AddBeforeENDFSection(grid);
    const KV_UID key = SRBGF_SectionTreeUtil_GetGridStateKey(t);
    const KV_UID checksum = SRBGF_SectionTreeUtil_GetGridChecksum(t);
    // This section stands beside the grid at the top level, so it changes the tree's checksum but
    // neither of the two grid values.
    t.AddBeforeENDFSection(new SRBGF_Section_DESS("a title"));
    EXPECT_EQ(SRBGF_SectionTreeUtil_GetGridStateKey(t), key);
    EXPECT_EQ(SRBGF_SectionTreeUtil_GetGridChecksum(t), checksum);
    // A new name is enough, with the values untouched, because the name is among the fields of the
    // grid that are hashed.
    grid->SetName("H");
    EXPECT_NE(SRBGF_SectionTreeUtil_GetGridStateKey(t), key);
    EXPECT_NE(SRBGF_SectionTreeUtil_GetGridChecksum(t), checksum);
}

TEST(SRBGF_SectionTree, RemoveAndCloneSections) {
    SRBGF_SectionTree t;
    auto *sorc = new SRBGF_Section_SORC("Model");
    sorc->AddAsLastChild(new SRBGF_Section_DESS("d"));
    sorc->AddAsLastChild(new SRBGF_Section_WARN("w"));
    t.AddBeforeENDFSection(sorc);
    // Removal detaches the section without deleting it. The caller holds it again, with its
    // children, until it is handed to another tree. The first tree then counts as null, having
    // only TITL and ENDF left.
    t.RemovePrimarySection(sorc);
    EXPECT_TRUE(t.IsNull());
    SRBGF_SectionTree other;
    other.AddBeforeENDFSection(sorc);
    EXPECT_EQ(PrimaryTags(other)[1], "SORC");

    // Clone gives the caller an object of its own. The argument decides whether the children are
    // copied too, and the source stays in its tree.
    std::unique_ptr<SRBGF_Section> flat(sorc->Clone(false));
    std::unique_ptr<SRBGF_Section> deep(sorc->Clone(true));
    EXPECT_EQ(flat->CountChildren(), 0);
    ASSERT_EQ(deep->CountChildren(), 2);
    EXPECT_EQ(S(static_cast<SRBGF_Section *>(deep->GetLastChild())->GetSectionName()), "WARN");
    // Since children count towards a checksum, equality shows that the deep copy has the same
    // fields and the same children in the same order.
    EXPECT_EQ(deep->GetChecksum(), sorc->GetChecksum());
    // The name comes from the DESS child, not from the SORC text. The clause brings its own comma
    // and blank, ready to follow other words.
    EXPECT_EQ(S(SRBGF_SectionUtil_GetProperNameClause(*sorc)), ", Name = d");
}

TEST(SRBGF_Sections, UnrecognizedPane) {
    KV_Array<char> data(3);
    // A quote and a brace are used to show that the pane prints the bytes as they are, without
    // escaping them or adding quotes round them.
    data[0] = '"';
    data[1] = '{';
    data[2] = 'x';
    SRBGF_Section_Unrecognized ascii("ABCD", 3, data, SRBGF_Section_Unrecognized::Format_ASCII);
    SRBGF_Section_Unrecognized binary("ABCD", 3, data, SRBGF_Section_Unrecognized::Format_Binary);
    EXPECT_EQ(Pane(ascii),
              "Unrecognized section\n    Name   : ABCD\n    Length : 3 bytes\n    Format : ASCII\n"
              "  Contents : \"{x\n");
    // For binary data the pane leaves out the contents line. The format also enters the checksum,
    // so the same three bytes hash apart under the two formats.
    EXPECT_EQ(Pane(binary),
              "Unrecognized section\n    Name   : ABCD\n    Length : 3 bytes\n    Format : Binary\n");
    EXPECT_NE(ascii.GetChecksum(), binary.GetChecksum());
    EXPECT_EQ(S(ascii.GetInstanceDescription()), "<Unrecognized section>");
}

TEST(SRBGF_Sections, MetadataDescriptionsAndPanes) {
    EXPECT_EQ(S(SRBGF_Section_DATE(31, 2, 2020).GetInstanceDescription()), "Invalid date");
    // The pane prints the stored numbers even for a date that does not exist; only the description
    // judges them.
    EXPECT_EQ(Pane(SRBGF_Section_DATE(31, 2, 2020)), "Day   : 31\nMonth : 2\nYear  : 2020\n");
    EXPECT_EQ(S(SRBGF_Section_TIME(25, 0, 0).GetInstanceDescription()), "Invalid time");
    // Just the 7 characters of the label are compared, which leaves the way the time itself is
    // written open.
    EXPECT_EQ(S(SRBGF_Section_TIME(7, 5, 9).GetInstanceDescription()).substr(0, 7), "Time = ");
    // A version of 0 means that none is given, and its line is left out; 1.0 below is printed as
    // 1.
    EXPECT_EQ(Pane(SRBGF_Section_PROG("p", "f", 0)),
              "Computer Program User Name : p\nComputer Program File Name : f\n");
    EXPECT_EQ(
        Pane(SRBGF_Section_PROG("p", "f", 1.0)),
        "Computer Program User Name : p\nComputer Program File Name : f\nComputer Program Version   : 1\n");
    // Both kinds of line end break the text. Later lines are indented by 19 blanks, the width of
    // the label, and the final line end leaves a last line of blanks only.
    EXPECT_EQ(Pane(SRBGF_Section_DESL("one\r\ntwo\n")), "Long description : one\n"
                                                        "                   two\n"
                                                        "                   \n");
    // Longitude comes first and is negative to the west, so -77.5 is shown as 77.5 degrees west.
    // Below, latitude -1 becomes 1 degrees south and longitude 0 is called west.
    const std::string cart = Pane(SRBGF_Section_CART(-77.5, 38.25, 1, 2, SRBGF_Section_CART::Unit_Meters, 0));
    EXPECT_NE(cart.find(": 77.5 degrees west, 38.25 degrees north\n"), std::string::npos) << cart;
    EXPECT_NE(cart.find("1, 2 meters\n"), std::string::npos) << cart;
    EXPECT_NE(Pane(SRBGF_Section_CART(0, -1, 0, 0, SRBGF_Section_CART::Unit_Feet, 0))
                  .find("0 degrees west, 1 degrees south"),
              std::string::npos);
    EXPECT_EQ(S(SRBGF_Section_MTRC("DNL", "dB").GetInstanceDescription()),
              "Grid Metric - Measuring DNL in units of dB");
}

TEST(SRBGF_Sections, GridValuesInPointOrderAndPaneTable) {
    KV_Array2D<double> v(2, 3);
    // The tens digit is i and the units digit is j, so a cell shows where it came from: 12 is i =
    // 1, j = 2, printed under i = 2 in the row j = 3.
    for (int i = 0; i < 2; ++i)
        for (int j = 0; j < 3; ++j)
            v(i, j) = 10 * i + j;
    SRBGF_Section_GRID g("G", 2, 3, 1, 1, SRBGF_Section_GRID::Unit_Meters, {0, 0}, 0, v);
    const std::string pane = Pane(g);
    // The highest j comes first; rows and columns are labelled from 1.
    EXPECT_NE(pane.find("Grid Points   :    j = 3        2      12 \n"), std::string::npos) << pane;
    EXPECT_NE(pane.find("                   j = 1        0      10 \n"), std::string::npos) << pane;
    EXPECT_NE(pane.find("                            i = 1   i = 2 \n"), std::string::npos) << pane;

    // The expected counts are those of a grid without the points whose indices are both even. A 3
    // x 3 grid loses 4 of its 9 points and keeps 5; a 5 x 3 grid loses 3 * 2 = 6 of 15 and keeps
    // 9.
    EXPECT_EQ(SRBGF_Section_SUBG::CalculateN(1, 1), 0);
    EXPECT_EQ(SRBGF_Section_SUBG::CalculateN(3, 3), 5);
    EXPECT_EQ(SRBGF_Section_SUBG::CalculateN(5, 3), 9);
    EXPECT_FALSE(SRBGF_Section_SUBG::IsIncludedGridPoint(0, 0));
    EXPECT_TRUE(SRBGF_Section_SUBG::IsIncludedGridPoint(1, 0));
    EXPECT_TRUE(SRBGF_Section_SUBG::IsIncludedGridPoint(0, 1));
    // A negative odd index counts as odd too. In C++ -1 % 2 is -1, so a test for a remainder of 1
    // would miss it.
    EXPECT_TRUE(SRBGF_Section_SUBG::IsIncludedGridPoint(-1, 2));

    // Five values, as CalculateN(3, 3) says; points left out of the grid take no place in the
    // array.
    KV_Array<double> sv(5);
    for (int k = 0; k < 5; ++k)
        sv[k] = k + 1;
    const std::string sub = Pane(SRBGF_Section_SUBG("S", "G", 1, 1, 3, 3, sv));
    // Values 1..5 belong to (0,1), (1,0), (1,1), (1,2), (2,1).
    EXPECT_NE(sub.find("j = 3    -----       4   ----- \n"), std::string::npos) << sub;
    // In the middle row every point is included. It reads 1, 3, 5 because the values run through j
    // first for each i; points left out are printed as dashes.
    EXPECT_NE(sub.find("j = 2        1       3       5 \n"), std::string::npos) << sub;

    EXPECT_EQ(Pane(SRBGF_Section_DPAL()), "Data Points : None\n");
    EXPECT_EQ(S(SRBGF_Section_DPAL().GetInstanceDescription()), "Data Points with Arbitrary Locations");
}
