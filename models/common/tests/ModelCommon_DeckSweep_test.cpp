// The damaged decks of a sweep: one change each, every other column in place.
#include "ModelCommon_DeckSweep.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <map>
#include <set>

namespace {

const char *const kDeck = "TITLE ONE\n"
                          "Number of Things = 2\n"
                          "  \"Name 12\"  1200   -3.5E2\r\n"
                          "POINT              3\n"
                          "A1B2      12.5,7\n"
                          "FEXJ01    EXAMPLE JET 1\n";

const model::DeckSweepDeclaration kDeclaration{{"title one", "POINT"}, {"Number of", "POINT"}};

// Whether an edit is one of the catalogues' (a field's or a section line's damage) rather than a
// change of a number's value: the tests of the numbers' changes leave those out.
bool FromCatalogue(const model::DeckEdit &e) {
    for (const model::DeckFieldDamage &c : model::DeckFieldDamages())
        if (e.name.ends_with(c.name))
            return true;
    for (const model::DeckSectionDamage &c : model::DeckSectionDamages())
        if (e.name.ends_with(c.name))
            return true;
    return false;
}

TEST(DeckSweep, DeletesTitlesSetsCountsAndChangesNumbersInTheirColumns) {
    std::map<std::string, std::string> byName;
    for (const model::DeckEdit &e : model::DeckSweep(kDeck, kDeclaration))
        if (!FromCatalogue(e))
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
    model::DeckEditOutcome refusedNamed{.refused = true, .namesTheLine = true, .namesTheFile = true};
    model::DeckEditOutcome refusedElsewhere{.refused = true};
    model::DeckEditOutcome sameResult{.same = true, .completed = true};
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
    model::DeckEditOutcome refusedNamed{.refused = true, .namesTheLine = true, .namesTheFile = true};
    model::DeckEditOutcome refusedElsewhere{.refused = true};
    model::DeckEditOutcome sameResult{.same = true, .completed = true};
    for (model::DeckEditKind k :
         {model::DeckEditKind::NumberPastField, model::DeckEditKind::CountLineDropped}) {
        EXPECT_TRUE(model::DeckEditAccepted(k, refusedNamed));
        EXPECT_FALSE(model::DeckEditAccepted(k, refusedElsewhere));
        EXPECT_FALSE(model::DeckEditAccepted(k, sameResult));
    }
    // A field the run does not read may be left empty without effect.
    EXPECT_TRUE(model::DeckEditAccepted(model::DeckEditKind::NumberEmptied, refusedNamed));
    EXPECT_TRUE(model::DeckEditAccepted(model::DeckEditKind::NumberEmptied, sameResult));
    EXPECT_FALSE(model::DeckEditAccepted(model::DeckEditKind::NumberEmptied, refusedElsewhere));
    EXPECT_FALSE(model::DeckEditAccepted(model::DeckEditKind::NumberEmptied, {.completed = true}));
    // Or it takes the default its format defines, named in a note; no other class may.
    EXPECT_TRUE(model::DeckEditAccepted(model::DeckEditKind::NumberEmptied,
                                        {.completed = true, .namesTheDefault = true}));
    EXPECT_FALSE(model::DeckEditAccepted(model::DeckEditKind::FieldSign,
                                         {.completed = true, .namesTheDefault = true}));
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
    EXPECT_TRUE(
        model::DeckEditAccepted(e.kind, {.refused = true, .namesTheLine = true, .namesTheFile = true}));
    EXPECT_FALSE(model::DeckEditAccepted(e.kind, {.refused = true}));
    EXPECT_FALSE(model::DeckEditAccepted(e.kind, {.same = true, .completed = true}));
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
        if (!FromCatalogue(e))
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
        if (!FromCatalogue(e))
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
    const model::DeckEditOutcome completed{.completed = true};
    EXPECT_FALSE(model::DeckEditAccepted(K::NumberBeyondRange, completed));
    EXPECT_TRUE(model::DeckEditAccepted(K::NumberBeyondRange,
                                        {.refused = true, .namesTheLine = true, .namesTheFile = true}));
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
        if (!FromCatalogue(e))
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
    const model::DeckEditOutcome same{.same = true, .completed = true}, completed{.completed = true};
    for (model::DeckEditKind k :
         {model::DeckEditKind::RecordCut, model::DeckEditKind::Tab, model::DeckEditKind::CommentLine}) {
        EXPECT_TRUE(model::DeckEditAccepted(k, same));
        EXPECT_TRUE(
            model::DeckEditAccepted(k, {.refused = true, .namesTheLine = true, .namesTheFile = true}));
        EXPECT_FALSE(model::DeckEditAccepted(k, completed));
        EXPECT_FALSE(model::DeckEditAccepted(k, {.refused = true}));
    }
}

TEST(DeckSweep, EditNamesAsIdentifiers) {
    EXPECT_EQ(model::DeckEditIdentifier("line 3 number 2 to -1"), "line_3_number_2_to_minus1");
    EXPECT_EQ(model::DeckEditIdentifier("line 12 to 1e308"), "line_12_to_1e308");
}

namespace catalogue {

// A whole number in fixed columns 5-8 with a blank column after it, a real number in columns
// 10-13 at the line's end, a labelled whole number and a code in text columns 9-10.
const char *const kFields = "REC   12  4.5\nMode = 7\nF16LL   01\n";

model::DeckSweepDeclaration Fields() {
    model::DeckSweepDeclaration d;
    model::DeckNumberRange whole{"", 1, 1, {0.0, 99.0}};
    whole.c1 = 5;
    whole.c2 = 8;
    whole.pastField = whole.whole = true;
    model::DeckNumberRange real{"", 1, 1, {0.0, 99.0}};
    real.c1 = 10;
    real.c2 = 13;
    real.pastField = true;
    model::DeckNumberRange mode{"Mode", 0, 1, {0.0, 9.0}};
    mode.whole = true;
    d.ranges = {whole, real, mode};
    d.textColumns = {{9, 10}};
    return d;
}

std::map<std::string, model::DeckEdit> ByName(const std::string &deck, const model::DeckSweepDeclaration &d) {
    std::map<std::string, model::DeckEdit> byName;
    for (const model::DeckEdit &e : model::DeckSweep(deck, d))
        byName[e.name] = e;
    return byName;
}

// The line each class makes of each kind of field, every other column in place; a class with no
// place in a field (a sign in a real number, a shift of a free-form value) makes none.
TEST(DeckSweepCatalogue, EachFieldClassDamagesEachKindOfField) {
    const std::map<std::string, model::DeckEdit> byName = ByName(kFields, Fields());
    using K = model::DeckEditKind;
    const struct {
        const char *name;
        K kind;
        const char *line; // nullptr: no such edit
    } expected[] = {
        {"line 1 number 1 emptied", K::NumberEmptied, "REC       4.5"},
        {"line 1 number 1 tab among its blanks", K::FieldTab, "REC \t 12  4.5"},
        {"line 1 number 1 blank with a tab", K::FieldTab, "REC \t     4.5"},
        {"line 1 number 1 with a plus sign", K::FieldSign, "REC  +12  4.5"},
        {"line 1 number 1 with a minus sign", K::FieldSign, "REC  -12  4.5"},
        {"line 1 number 1 with a point", K::FieldPoint, "REC  12.  4.5"},
        {"line 1 number 1 one column narrower", K::FieldShifted, "REC  12   4.5"},
        {"line 1 number 1 one column wider", K::FieldShifted, "REC    12 4.5"},
        {"line 1 number 1 past its field", K::NumberPastField, "REC   129  4.5"},
        {"line 1 number 1 with nothing after its =", K::NumberEmptied, nullptr},
        {"line 1 number 2 emptied", K::NumberEmptied, "REC   12     "},
        {"line 1 number 2 tab among its blanks", K::FieldTab, "REC   12 \t4.5"},
        {"line 1 number 2 one column narrower", K::FieldShifted, "REC   12 4.5 "},
        {"line 1 number 2 one column wider", K::FieldShifted, "REC   12   4.5"},
        {"line 1 number 2 with a plus sign", K::FieldSign, nullptr},
        {"line 1 number 2 with a point", K::FieldPoint, nullptr},
        {"line 2 emptied", K::NumberEmptied, "Mode =  "},
        {"line 2 with nothing after its =", K::NumberEmptied, "Mode ="},
        {"line 2 tab among its blanks", K::FieldTab, "Mode =\t7"},
        {"line 2 blank with a tab", K::FieldTab, "Mode = \t"},
        {"line 2 with a plus sign", K::FieldSign, "Mode = +7"},
        {"line 2 with a minus sign", K::FieldSign, "Mode = -7"},
        {"line 2 with a point", K::FieldPoint, "Mode = 7."},
        {"line 2 one column narrower", K::FieldShifted, nullptr},
        {"line 3 emptied", K::NumberEmptied, "F16LL     "},
        {"line 3 with a minus sign", K::FieldSign, "F16LL   -1"},
        {"line 3 with a point", K::FieldPoint, "F16LL   .1"},
        {"line 3 blank with a tab", K::FieldTab, "F16LL   \t "},
        {"line 3 tab among its blanks", K::FieldTab, nullptr},
        {"line 3 to nan", K::NumberNaN, nullptr},
    };
    const std::vector<std::string> good = {"REC   12  4.5", "Mode = 7", "F16LL   01"};
    for (const auto &e : expected) {
        SCOPED_TRACE(e.name);
        const auto found = byName.find(e.name);
        if (e.line == nullptr) {
            EXPECT_EQ(found, byName.end());
            continue;
        }
        ASSERT_NE(found, byName.end());
        const int line = found->second.line;
        std::string deck;
        for (int k = 1; k <= 3; ++k)
            deck += (k == line ? std::string(e.line) : good[static_cast<std::size_t>(k - 1)]) + "\n";
        EXPECT_EQ(found->second.deck, deck);
        EXPECT_EQ(found->second.kind, e.kind);
        EXPECT_EQ(line, std::stoi(std::string(e.name).substr(5)));
    }
    // Every class has a place in some field of the fixture: a class added later is pinned here.
    for (const model::DeckFieldDamage &c : model::DeckFieldDamages()) {
        bool made = false;
        for (const auto &[name, edit] : byName)
            made = made || name.ends_with(c.name);
        EXPECT_TRUE(made) << c.name;
    }
}

// Each title and count line left out (a title only deleted, as everywhere), moved after the records
// it announces and doubled; a refusal may name any line up to the section's end.
TEST(DeckSweepCatalogue, EachSectionClassDamagesEachTitleAndCountLine) {
    model::DeckSweepDeclaration d;
    d.titles = {"SECTION", "END"};
    d.countLabels = {"COUNT"};
    const std::map<std::string, model::DeckEdit> byName = ByName("SECTION\nCOUNT = 2\nr1\nr2\nEND\nr3\n", d);
    using K = model::DeckEditKind;
    const struct {
        const char *name;
        K kind;
        const char *deck; // nullptr: no such edit
        int lastLine;
    } expected[] = {
        {"line 2 count line deleted", K::CountLineDropped, "SECTION\nr1\nr2\nEND\nr3\n", 6},
        {"line 2 moved after its records", K::SectionLineMoved, "SECTION\nr1\nr2\nCOUNT = 2\nEND\nr3\n", 6},
        {"line 2 doubled", K::SectionLineDoubled, "SECTION\nCOUNT = 2\nCOUNT = 2\nr1\nr2\nEND\nr3\n", 6},
        {"line 1 moved after its records", K::SectionLineMoved, "COUNT = 2\nr1\nr2\nSECTION\nEND\nr3\n", 6},
        {"line 1 doubled", K::SectionLineDoubled, "SECTION\nSECTION\nCOUNT = 2\nr1\nr2\nEND\nr3\n", 6},
        {"line 5 moved after its records", K::SectionLineMoved, "SECTION\nCOUNT = 2\nr1\nr2\nr3\nEND\n", 8},
        {"line 1 count line deleted", K::CountLineDropped, nullptr, 0},
        {"line 3 doubled", K::SectionLineDoubled, nullptr, 0},
    };
    for (const auto &e : expected) {
        SCOPED_TRACE(e.name);
        const auto found = byName.find(e.name);
        if (e.deck == nullptr) {
            EXPECT_EQ(found, byName.end());
            continue;
        }
        ASSERT_NE(found, byName.end());
        EXPECT_EQ(found->second.deck, e.deck);
        EXPECT_EQ(found->second.kind, e.kind);
        EXPECT_EQ(found->second.lastLine, e.lastLine);
    }
    // A count of one record moved after it, from a last line without its line end.
    const std::map<std::string, model::DeckEdit> last = ByName("COUNT = 1\nr1", d);
    ASSERT_TRUE(last.count("line 1 moved after its records"));
    EXPECT_EQ(last.at("line 1 moved after its records").deck, "r1\nCOUNT = 1\n");
}

TEST(DeckSweepCatalogue, TheNewClassesAreRefusedNamingTheLineOrWithoutEffect) {
    const model::DeckEditOutcome refusedNamed{.refused = true, .namesTheLine = true, .namesTheFile = true},
        refusedElsewhere{.refused = true}, same{.same = true, .completed = true}, other{.completed = true};
    using K = model::DeckEditKind;
    for (K k : {K::FieldTab, K::FieldSign, K::FieldPoint, K::FieldShifted, K::SectionLineMoved,
                K::SectionLineDoubled, K::NumberEmptied}) {
        EXPECT_TRUE(model::DeckEditAccepted(k, refusedNamed));
        EXPECT_TRUE(model::DeckEditAccepted(k, same));
        EXPECT_FALSE(model::DeckEditAccepted(k, refusedElsewhere));
        EXPECT_FALSE(model::DeckEditAccepted(k, other));
    }
}

// A sample keeps one in `sample` of the catalogues' edits, the same ones for one seed; the seeds
// together reach them all, and every change of a number's value is kept.
TEST(DeckSweepCatalogue, ASampleOfTheCataloguesIsDrawnBySeed) {
    model::DeckSweepDeclaration d = Fields();
    const std::map<std::string, model::DeckEdit> all = ByName(kFields, d);
    d.sample = 3;
    std::set<std::string> reached;
    for (unsigned seed = 1; seed <= 40; ++seed) {
        d.seed = seed;
        const std::map<std::string, model::DeckEdit> drawn = ByName(kFields, d);
        EXPECT_EQ(drawn.size(), ByName(kFields, d).size());
        std::size_t fromCatalogue = 0;
        for (const auto &[name, edit] : all) {
            const bool kept = drawn.count(name) > 0;
            // A digit past the field is no class of sampling: it stays whole.
            if (!FromCatalogue(edit) || edit.kind == model::DeckEditKind::NumberPastField) {
                EXPECT_TRUE(kept) << name;
            } else if (kept) {
                ++fromCatalogue;
                reached.insert(name);
            }
        }
        EXPECT_LT(fromCatalogue, all.size() / 2) << seed;
    }
    for (const auto &[name, edit] : all) {
        if (FromCatalogue(edit) && edit.kind != model::DeckEditKind::NumberPastField) {
            EXPECT_TRUE(reached.count(name)) << name;
        }
    }
}

// The seed comes from the environment, so that a run with another seed reaches other edits, and
// "all" sweeps every one.
TEST(DeckSweepCatalogue, TheSampleIsTakenFromTheEnvironment) {
    const char *was = std::getenv("SONDREL_DECK_SWEEP_SEED");
    const std::string saved = was ? was : "";
    const struct {
        const char *value; // nullptr: unset
        int sample;
        unsigned seed;
    } cases[] = {{nullptr, 2, 1}, {"7", 2, 7}, {"all", 0, 0}};
    for (const auto &c : cases) {
        if (c.value)
            ::setenv("SONDREL_DECK_SWEEP_SEED", c.value, 1);
        else
            ::unsetenv("SONDREL_DECK_SWEEP_SEED");
        model::DeckSweepDeclaration d;
        model::SampleDeckSweep(d);
        EXPECT_EQ(d.sample, c.sample) << (c.value ? c.value : "unset");
        if (c.sample) {
            EXPECT_EQ(d.seed, c.seed);
        }
    }
    if (was)
        ::setenv("SONDREL_DECK_SWEEP_SEED", saved.c_str(), 1);
    else
        ::unsetenv("SONDREL_DECK_SWEEP_SEED");
}

} // namespace catalogue

} // namespace

// A refusal that names the line but not the file is not accepted for any kind whose refusal must name
// the line.
TEST(DeckSweep, ARefusalNamingTheLineButNotTheFileIsNotAccepted) {
    const model::DeckEditOutcome named{.refused = true, .namesTheLine = true, .namesTheFile = true};
    const model::DeckEditOutcome lineOnly{.refused = true, .namesTheLine = true};
    for (int k = 0; k <= static_cast<int>(model::DeckEditKind::SectionLineDoubled); ++k) {
        const auto kind = static_cast<model::DeckEditKind>(k);
        SCOPED_TRACE(k);
        if (model::DeckEditAccepted(kind, named) && !model::DeckEditAccepted(kind, {.refused = true})) {
            EXPECT_FALSE(model::DeckEditAccepted(kind, lineOnly));
        }
    }
}

TEST(DeckSweep, AFileIsNamedByItsGivenNameOrItsBaseNameStandingAlone) {
    const struct {
        const char *report, *file;
        bool named;
    } cases[] = {
        {"Concerning the file:\n     demo.opx\n", "demo.opx", true},
        {"ERROR IN /tmp/run/demo.opx LINE 4", "demo.opx", true},
        {"ERROR IN demo.opx LINE 4", "/tmp/run/demo.opx", true},
        {"read error in file DEMO.OPX", "demo.opx", false}, // another file on Linux
        {"ERROR IN demo.opx2 LINE 4", "demo.opx", false},
        {"ERROR IN olddemo.opx LINE 4", "demo.opx", false},
        {"ERROR IN demo.opx.bak LINE 4", "demo.opx", false},
        {"the deck ends in demo.opx.", "demo.opx", true},
        {"(tempdrvk.dek, record 3)", "tempdrvk.dek", true},
        {"Problem detected at line number >  4", "demo.opx", false},
        {"anything", "", false},
    };
    for (const auto &c : cases)
        EXPECT_EQ(model::DeckEditNamesFile(c.report, c.file), c.named) << c.report << " / " << c.file;
}
