// The damaged decks of a sweep: one change each, every other column in place.
#include "ModelCommon_DeckSweep.h"

#include <gtest/gtest.h>

#include <map>

namespace {

const char *const kDeck = "TITLE ONE\n"
                          "Number of Things = 2\n"
                          "  \"Name 12\"  1200   -3.5E2\r\n"
                          "POINT              3\n"
                          "A1B2      12.5,7\n"
                          "FEXJ01    EXAMPLE JET 1\n";

const model::DeckSweepDeclaration kDeclaration{{"title one", "POINT"}, {"Number of", "POINT"}};

TEST(DeckSweep, DeletesTitlesSetsCountsAndChangesNumbersInTheirColumns) {
    std::map<std::string, std::string> byName;
    for (const model::DeckEdit &e : model::DeckSweep(kDeck, kDeclaration))
        byName[e.name] = e.deck;
    const std::map<std::string, std::string> expected = {
        {"line 1 title deleted",
         "Number of Things = 2\n  \"Name 12\"  1200   -3.5E2\r\nPOINT              3\n"
         "A1B2      12.5,7\nFEXJ01    EXAMPLE JET 1\n"},
        // A labelled value begins after the blank that follows its "=".
        {"line 2 count to -1", "TITLE ONE\nNumber of Things = -1\n  \"Name 12\"  1200   -3.5E2\r\n"
                               "POINT              3\nA1B2      12.5,7\nFEXJ01    EXAMPLE JET 1\n"},
        // Right-aligned over the blanks before the number; the quoted 12 is a name's part.
        {"line 3 number 1 to 1e308", "TITLE ONE\nNumber of Things = 2\n  \"Name 12\" 1e308   -3.5E2\r\n"
                                     "POINT              3\nA1B2      12.5,7\nFEXJ01    EXAMPLE JET 1\n"},
        {"line 3 number 2 to nan", "TITLE ONE\nNumber of Things = 2\n  \"Name 12\"  1200      nan\r\n"
                                   "POINT              3\nA1B2      12.5,7\nFEXJ01    EXAMPLE JET 1\n"},
        {"line 4 title deleted", "TITLE ONE\nNumber of Things = 2\n  \"Name 12\"  1200   -3.5E2\r\n"
                                 "A1B2      12.5,7\nFEXJ01    EXAMPLE JET 1\n"},
        {"line 4 count to -1", "TITLE ONE\nNumber of Things = 2\n  \"Name 12\"  1200   -3.5E2\r\n"
                               "POINT             -1\nA1B2      12.5,7\nFEXJ01    EXAMPLE JET 1\n"},
        {"line 5 number 1 to -1", "TITLE ONE\nNumber of Things = 2\n  \"Name 12\"  1200   -3.5E2\r\n"
                                  "POINT              3\nA1B2        -1,7\nFEXJ01    EXAMPLE JET 1\n"},
        // At the end of the line a longer text goes after the number's first column.
        {"line 5 number 2 to 1e308", "TITLE ONE\nNumber of Things = 2\n  \"Name 12\"  1200   -3.5E2\r\n"
                                     "POINT              3\nA1B2      12.5,1e308\nFEXJ01    EXAMPLE JET 1\n"},
        // Each count one below and one above the records it announces.
        {"line 2 count to 1", "TITLE ONE\nNumber of Things = 1\n  \"Name 12\"  1200   -3.5E2\r\n"
                              "POINT              3\nA1B2      12.5,7\nFEXJ01    EXAMPLE JET 1\n"},
        {"line 4 count to 4", "TITLE ONE\nNumber of Things = 2\n  \"Name 12\"  1200   -3.5E2\r\n"
                              "POINT              4\nA1B2      12.5,7\nFEXJ01    EXAMPLE JET 1\n"},
        {"blank line after the last", std::string(kDeck) + "\n"},
    };
    for (const auto &[name, deck] : expected) {
        ASSERT_TRUE(byName.count(name)) << name;
        EXPECT_EQ(byName[name], deck) << name;
    }
    // Two titles, three changes of each of the two counts and of each of the four other numbers,
    // and the trailing blank line.
    EXPECT_EQ(byName.size(), 2u + 2u * 3u + 4u * 3u + 1u);
}

TEST(DeckSweep, ACountOneOffMayBeRefusedAtAnyLineUpToTheNextTitle) {
    std::map<std::string, model::DeckEdit> byName;
    for (const model::DeckEdit &e : model::DeckSweep(kDeck, kDeclaration))
        byName[e.name] = e;
    // The records of line 2's count run to the title on line 4; line 4's to the end of the deck.
    EXPECT_EQ(byName["line 2 count to 3"].lastLine, 4);
    EXPECT_EQ(byName["line 4 count to 2"].lastLine, 6);
    EXPECT_EQ(byName["line 4 count to 2"].kind, model::DeckEditKind::CountShort);
    EXPECT_EQ(byName["line 3 number 1 to nan"].lastLine, 3);
    const model::DeckEdit &shortCount = byName["line 4 count to 2"];
    const std::string locator = "Problem detected at line number >";
    EXPECT_TRUE(model::DeckEditNamed(shortCount, "x\nProblem detected at line number >    6\n", locator));
    EXPECT_TRUE(model::DeckEditNamed(shortCount, "Problem detected at line number >4", locator));
    EXPECT_FALSE(model::DeckEditNamed(shortCount, "Problem detected at line number >    3\n", locator));
    EXPECT_FALSE(model::DeckEditNamed(shortCount, "Problem detected at line number >    7\n", locator));
    EXPECT_FALSE(model::DeckEditNamed(shortCount, "line 5", locator));
}

TEST(DeckSweep, AcceptsACountOffItsRecordsOnlyRefusedNamingItsLine) {
    model::DeckEditOutcome refusedNamed{true, true, false, false};
    model::DeckEditOutcome refusedElsewhere{true, false, false, false};
    model::DeckEditOutcome sameResult{false, false, true, true};
    for (model::DeckEditKind k : {model::DeckEditKind::CountShort, model::DeckEditKind::CountOver}) {
        EXPECT_TRUE(model::DeckEditAccepted(k, refusedNamed));
        EXPECT_FALSE(model::DeckEditAccepted(k, refusedElsewhere));
        EXPECT_FALSE(model::DeckEditAccepted(k, sameResult));
    }
    EXPECT_TRUE(model::DeckEditAccepted(model::DeckEditKind::TrailingBlank, sameResult));
    EXPECT_FALSE(model::DeckEditAccepted(model::DeckEditKind::TrailingBlank, refusedNamed));
}

// Asked for, each declared number and count is also left empty, a fixed-column field followed by a
// blank column given a digit after it, and each count line deleted; an undeclared number is not.
TEST(DeckSweep, EmptiesDeclaredNumbersRunsFieldsOnAndDropsCountLines) {
    model::DeckSweepDeclaration d;
    d.countLabels = {"Count"};
    model::DeckNumberRange temperature{"", 3, 1, {-98.0, 212.0}};
    temperature.c1 = 6;
    temperature.c2 = 10;
    temperature.pastField = true;
    d.ranges = {temperature, {"", 4, 1, {0.0, 1.0}}};
    d.empties = d.dropCounts = true;
    const std::string deck = "Count = 2\nfree 7\nTemp: 59.0\n  0.5  9\n";
    std::map<std::string, model::DeckEdit> byName;
    for (const model::DeckEdit &e : model::DeckSweep(deck, d))
        byName[e.name] = e;
    const struct {
        const char *name;
        model::DeckEditKind kind;
        const char *deck;
    } expected[] = {
        {"line 1 emptied", model::DeckEditKind::NumberEmptied, "Count =  \nfree 7\nTemp: 59.0\n  0.5  9\n"},
        {"line 1 count line deleted", model::DeckEditKind::CountLineDropped,
         "free 7\nTemp: 59.0\n  0.5  9\n"},
        {"line 3 emptied", model::DeckEditKind::NumberEmptied, "Count = 2\nfree 7\nTemp:     \n  0.5  9\n"},
        {"line 3 past its field", model::DeckEditKind::NumberPastField,
         "Count = 2\nfree 7\nTemp: 59.09\n  0.5  9\n"},
        {"line 4 number 1 emptied", model::DeckEditKind::NumberEmptied,
         "Count = 2\nfree 7\nTemp: 59.0\n       9\n"},
    };
    for (const auto &e : expected) {
        ASSERT_TRUE(byName.count(e.name)) << e.name;
        EXPECT_EQ(byName[e.name].kind, e.kind) << e.name;
        EXPECT_EQ(byName[e.name].deck, e.deck) << e.name;
        EXPECT_EQ(byName[e.name].line, std::stoi(std::string(e.name).substr(5))) << e.name;
    }
    // Undeclared numbers keep only the changes of every sweep; a field without a blank column after
    // it declared (line 4's) is not run on.
    for (const char *name : {"line 2 emptied", "line 4 number 2 emptied", "line 4 number 1 past its field",
                             "line 2 count line deleted"})
        EXPECT_FALSE(byName.count(name)) << name;
    model::DeckEditOutcome refusedNamed{true, true, false, false};
    model::DeckEditOutcome refusedElsewhere{true, false, false, false};
    model::DeckEditOutcome sameResult{false, false, true, true};
    for (model::DeckEditKind k : {model::DeckEditKind::NumberEmptied, model::DeckEditKind::NumberPastField,
                                  model::DeckEditKind::CountLineDropped}) {
        EXPECT_TRUE(model::DeckEditAccepted(k, refusedNamed));
        EXPECT_FALSE(model::DeckEditAccepted(k, refusedElsewhere));
        EXPECT_FALSE(model::DeckEditAccepted(k, sameResult));
    }
}

// Asked for, a fixed-column field whose column before it is blank is given a digit there (in place
// of the blank, every other column kept), and the reader must refuse it naming the line; a field
// whose column before it holds a character, or not asked for, is not.
TEST(DeckSweep, GivesADigitInTheBlankColumnBeforeAField) {
    model::DeckSweepDeclaration d;
    model::DeckNumberRange speed{"", 1, 1, {0.0, 999.0}};
    speed.c1 = 12;
    speed.c2 = 15;
    speed.beforeField = true;
    model::DeckNumberRange power = speed;
    power.line = 2;
    model::DeckNumberRange notAsked = speed;
    notAsked.line = 3;
    notAsked.beforeField = false;
    d.ranges = {speed, power, notAsked};
    d.lastLine = 3;
    const std::string deck = "VARIABLE    160\nVARIABLEXXX 160\nVARIABLE    160\n";
    std::map<std::string, model::DeckEdit> byName;
    for (const model::DeckEdit &e : model::DeckSweep(deck, d))
        byName[e.name] = e;
    ASSERT_TRUE(byName.count("line 1 digit before its field"));
    const model::DeckEdit &e = byName["line 1 digit before its field"];
    EXPECT_EQ(e.kind, model::DeckEditKind::NumberBeforeField);
    EXPECT_EQ(e.deck, "VARIABLE  9 160\nVARIABLEXXX 160\nVARIABLE    160\n");
    EXPECT_EQ(e.line, 1);
    EXPECT_FALSE(byName.count("line 2 digit before its field"));
    EXPECT_FALSE(byName.count("line 3 digit before its field"));
    EXPECT_TRUE(model::DeckEditAccepted(e.kind, {true, true, false, false}));
    EXPECT_FALSE(model::DeckEditAccepted(e.kind, {true, false, false, false}));
    EXPECT_FALSE(model::DeckEditAccepted(e.kind, {false, false, true, true}));
}

TEST(DeckSweep, ChangesNumbersOnlyWithinTheDeclaredLines) {
    model::DeckSweepDeclaration d = kDeclaration;
    d.firstLine = 5;
    d.lastLine = 5;
    for (const model::DeckEdit &e : model::DeckSweep(kDeck, d))
        EXPECT_TRUE(e.kind == model::DeckEditKind::TitleDeleted ||
                    e.kind == model::DeckEditKind::TrailingBlank || e.line == 5)
            << e.name;
}

TEST(DeckSweep, LeavesNumbersWithinTextColumnsAlone) {
    model::DeckSweepDeclaration d;
    d.textColumns = {{8, 9}};
    std::vector<std::string> names;
    for (const model::DeckEdit &e : model::DeckSweep("F16LL  01     92.00\nM01600  75\n", d))
        names.push_back(e.name);
    // "01" in columns 8-9 is a code; "75" in columns 9-10 is a number.
    EXPECT_EQ(names, (std::vector<std::string>{"line 1 number 2 to nan", "line 1 number 2 to 1e308",
                                               "line 1 number 2 to -1", "line 2 to nan", "line 2 to 1e308",
                                               "line 2 to -1", "blank line after the last"}));
}

// A number with a declared range is set just beyond each end, and every change that leaves the
// range is one the reader must refuse; a change within it keeps its own kind.
TEST(DeckSweep, NumbersWithADeclaredRangeAreSetBeyondIt) {
    model::DeckSweepDeclaration d;
    // Line 2's first number has no room for 1e308 in its columns.
    d.ranges = {{"Humidity", 0, 1, {0.0, 100.0}}, {"", 2, 2, {-100.0, 100.0}}};
    std::map<std::string, model::DeckEditKind> kinds;
    for (const model::DeckEdit &e : model::DeckSweep("Humidity =   70\n  5 -50\nOther = 7\n", d))
        kinds[e.name] = e.kind;
    using K = model::DeckEditKind;
    const std::map<std::string, model::DeckEditKind> expected = {
        {"line 1 to nan", K::NumberBeyondRange},
        {"line 1 to 1e308", K::NumberBeyondRange},
        {"line 1 to -1", K::NumberBeyondRange},
        {"line 1 to 101.0", K::NumberBeyondRange},
        {"line 1 to -1.0", K::NumberBeyondRange},
        {"line 2 number 1 to nan", K::NumberNaN},

        {"line 2 number 1 to -1", K::NumberNegative},
        {"line 2 number 2 to nan", K::NumberBeyondRange},
        {"line 2 number 2 to 1e308", K::NumberBeyondRange},
        {"line 2 number 2 to -1", K::NumberNegative},
        {"line 2 number 2 to 101.0", K::NumberBeyondRange},
        {"line 2 number 2 to -101.0", K::NumberBeyondRange},
        {"line 3 to nan", K::NumberNaN},
        {"line 3 to 1e308", K::NumberHuge},
        {"line 3 to -1", K::NumberNegative},
        {"blank line after the last", K::TrailingBlank},
    };
    EXPECT_EQ(kinds, expected);
    const model::DeckEditOutcome completed{false, false, false, true};
    EXPECT_FALSE(model::DeckEditAccepted(K::NumberBeyondRange, completed));
    EXPECT_TRUE(model::DeckEditAccepted(K::NumberBeyondRange, {true, true, false, false}));
}

// A fixed-column field is declared by its columns over a span of lines, as the rows of a table are.
TEST(DeckSweep, AFieldDeclaredByItsColumnsHoldsOnItsLinesOnly) {
    model::DeckSweepDeclaration d;
    d.ranges = {{"", 2, 1, {0.0, 100.0}, 3, 9, 13}};
    std::map<std::string, model::DeckEditKind> kinds;
    for (const model::DeckEdit &e : model::DeckSweep("   200   50.0\n   250   40.0\n   315   30.0\n", d))
        kinds[e.name] = e.kind;
    using K = model::DeckEditKind;
    // Line 1 lies before the span; the distances in columns 4-6 lie outside the field.
    EXPECT_EQ(kinds["line 1 number 2 to -1"], K::NumberNegative);
    EXPECT_EQ(kinds["line 2 number 1 to -1"], K::NumberNegative);
    EXPECT_EQ(kinds["line 2 number 2 to -1"], K::NumberBeyondRange);
    EXPECT_EQ(kinds["line 3 number 2 to 101.0"], K::NumberBeyondRange);
    EXPECT_EQ(kinds["line 3 number 2 to nan"], K::NumberBeyondRange);
    EXPECT_EQ(kinds.count("line 1 number 2 to 101.0"), 0u);
}

// Where a field's neighbours may be full, only a replacement within its columns is held to its
// range; a longer one is swept as an undeclared number is, and one just beyond is left out.
TEST(DeckSweep, AFieldHeldWithinItsColumnsSweepsLongerReplacementsAsUndeclared) {
    model::DeckSweepDeclaration d;
    // The field is the second number's columns 11-12, with one blank before it.
    d.ranges = {{"", 1, 2, {0.0, 99.0}, 1, 11, 12, false, true}};
    std::map<std::string, model::DeckEditKind> kinds;
    for (const model::DeckEdit &e : model::DeckSweep("ABC    15 25\n", d))
        kinds[e.name] = e.kind;
    using K = model::DeckEditKind;
    const std::map<std::string, model::DeckEditKind> expected = {
        {"line 1 number 1 to nan", K::NumberNaN},
        {"line 1 number 1 to 1e308", K::NumberHuge},
        {"line 1 number 1 to -1", K::NumberNegative},
        {"line 1 number 2 to nan", K::NumberNaN}, // columns 10-12
        {"line 1 number 2 to 1e308", K::NumberHuge},
        {"line 1 number 2 to -1", K::NumberBeyondRange},
        {"blank line after the last", K::TrailingBlank},
    };
    EXPECT_EQ(kinds, expected);
}

TEST(DeckSweep, CutsTabsAndCommentsBetweenSections) {
    model::DeckSweepDeclaration d = kDeclaration;
    d.cuts = d.tabs = true;
    d.comment = "* remark";
    d.firstLine = d.lastLine = 5;
    d.moreLines = {{2, 2}};
    std::map<std::string, model::DeckEdit> byName;
    for (const model::DeckEdit &e : model::DeckSweep(kDeck, d))
        byName[e.name] = e;
    const std::string before =
        "TITLE ONE\nNumber of Things = 2\n  \"Name 12\"  1200   -3.5E2\r\nPOINT              3\n";
    // Cut at the middle of the line; a refusal may name any line of its section, each one down.
    EXPECT_EQ(byName["line 5 cut in two"].deck, before + "A1B2    \n  12.5,7\nFEXJ01    EXAMPLE JET 1\n");
    EXPECT_EQ(byName["line 5 cut in two"].lastLine, 7);
    EXPECT_EQ(byName["line 2 cut in two"].lastLine, 5);
    EXPECT_EQ(byName["line 5 tab"].deck, before + "A1B2\t12.5,7\nFEXJ01    EXAMPLE JET 1\n");
    EXPECT_EQ(byName["line 2 tab"].deck.substr(0, 31), "TITLE ONE\nNumber of Things =\t2\n");
    // Before each title but the first; lines outside the swept ones are neither cut nor tabbed.
    EXPECT_EQ(
        byName["comment before line 4"].deck,
        "TITLE ONE\nNumber of Things = 2\n  \"Name 12\"  1200   -3.5E2\r\n* remark\nPOINT              3\n"
        "A1B2      12.5,7\nFEXJ01    EXAMPLE JET 1\n");
    EXPECT_EQ(byName.count("comment before line 1"), 0u);
    EXPECT_EQ(byName.count("line 3 tab"), 0u);
    EXPECT_EQ(byName.count("line 6 cut in two"), 0u);
    const model::DeckEditOutcome same{false, false, true, true}, completed{false, false, false, true};
    for (model::DeckEditKind k :
         {model::DeckEditKind::RecordCut, model::DeckEditKind::Tab, model::DeckEditKind::CommentLine}) {
        EXPECT_TRUE(model::DeckEditAccepted(k, same));
        EXPECT_TRUE(model::DeckEditAccepted(k, {true, true, false, false}));
        EXPECT_FALSE(model::DeckEditAccepted(k, completed));
        EXPECT_FALSE(model::DeckEditAccepted(k, {true, false, false, false}));
    }
}

TEST(DeckSweep, EditNamesAsIdentifiers) {
    EXPECT_EQ(model::DeckEditIdentifier("line 3 number 2 to -1"), "line_3_number_2_to_minus1");
    EXPECT_EQ(model::DeckEditIdentifier("line 12 to 1e308"), "line_12_to_1e308");
}

} // namespace
