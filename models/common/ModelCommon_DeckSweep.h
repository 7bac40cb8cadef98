#pragma once
// The damaged decks of a deck sweep: from one good deck and what its reader declares (its section
// titles and the labels of its count lines), every deck that differs from it in one place: each title
// line deleted, each count set to -1 and to one below and one above what it says, each other number
// set to "nan", "1e308" and "-1", each declared number just beyond each end of its range, and one
// blank line added after the deck's last line; where the declaration asks, each record cut in two,
// given a tab, and a remark line put between two sections; each declared number left empty, run
// past its field or given a digit in the blank column before it, and each count line deleted. A model's
// tests run every such deck and expect a refusal naming the changed line (for a count one off: a
// line of its section, where the records and the count part), or the good deck's result where the
// change leaves a legal deck.
//
// A number is a blank-, comma-, parenthesis- or "="-delimited word that reads whole as a decimal
// number, outside double quotes and not one blank after a word of letters (a name's part). Its replacement
// keeps every other column where it was: it is right- aligned over the number and the blanks before it
// (fixed-column fields are right-aligned), and a replacement that does not fit there is left out.

#include "ModelCommon_Limits.h"

#include <ostream>
#include <string>
#include <utility>
#include <vector>

namespace model {

// The declared range of a number of a deck's lines: the lines beginning with `label` (as titles are
// matched), or with an empty label the lines `line` to `lastLine` (0: `line` alone). Without columns,
// `number` counts the line's numbers from 1; with columns (1-based, inclusive) the range is that of
// the number lying wholly within them, as a fixed-column field is declared.
struct DeckNumberRange {
    std::string label;
    int line = 0;
    int number = 1;
    Range range{};
    int lastLine = 0;
    int c1 = 0, c2 = 0;
    // The number counts the records that follow (within `range`): it is swept as a count line's is.
    bool count = false;
    // Only a replacement that fits the columns is held to the range: where the columns beside the
    // field may be full, a longer number runs into its neighbour and cannot be told from two. Such a
    // replacement is swept as an undeclared number is (one just beyond the range is left out).
    bool withinColumns = false;
    // The column after the field is blank or the line ends there, so a digit written there runs the
    // value past its field: with `c2`, a number ending in that column is also swept with a digit
    // after it, which must be refused (the value would be read cut to its field).
    bool pastField = false;
    // The column before the field is one the format leaves blank: with `c1`, a number within the
    // field is also swept with a digit in that column where the deck holds a blank, which must be
    // refused (a reader of the field's columns alone would drop the digit, 1200 read as 200).
    bool beforeField = false;
};

struct DeckSweepDeclaration {
    // Title lines: a line whose text, after leading blanks and in any letter case, begins with one.
    std::vector<std::string> titles;
    // Count lines: a line beginning as a title does (above) with one of these holds counts only.
    std::vector<std::string> countLabels;
    // Columns (1-based, inclusive) of fixed-column texts that may hold digits (a code "01"): a number
    // lying wholly within one is left alone.
    std::vector<std::pair<int, int>> textColumns{};
    // The lines whose numbers are changed (1-based, inclusive); titles are deleted wherever they are.
    int firstLine = 1;
    int lastLine = 1 << 30;
    // Further such spans of lines (first, last), where a deck repeats one record layout many times and
    // a sample of them is swept.
    std::vector<std::pair<int, int>> moreLines{};
    // The ranges the reader holds numbers to: such a number is also set just beyond each end of its
    // range, and every change that leaves it outside the range (nan included) must be refused.
    std::vector<DeckNumberRange> ranges{};
    // Each swept line that holds a number also cut in two at its middle (`cuts`), and given a tab in
    // place of the blanks before its first number (`tabs`).
    bool cuts = false;
    bool tabs = false;
    // Each declared number and each count also left empty (blanks in its place), and each count line
    // deleted: both must be refused naming the line, since a blank field reads as 0 and the line after
    // a lost count line would be read as the count.
    bool empties = false;
    bool dropCounts = false;
    // When not empty, this line is put before each title line but the first, as a remark a user
    // writes between two sections.
    std::string comment{};
};

enum class DeckEditKind {
    TitleDeleted,
    CountNegative,     // a count set to -1
    CountShort,        // a count one below its records (a count of 1 set to 0)
    CountOver,         // a count one above its records
    TrailingBlank,     // a blank line after the deck's last line, as a hand-edited deck often ends
    NumberBeyondRange, // a number with a declared range set outside it (or to nan)
    NumberNaN,
    NumberHuge, // 1e308
    NumberNegative,
    RecordCut,         // a line cut in two at its middle
    Tab,               // the blanks before a line's first number replaced by a tab
    CommentLine,       // a remark line between two sections
    NumberEmptied,     // a declared number or a count replaced by blanks
    NumberPastField,   // a declared fixed-column number with a digit after its field's last column
    CountLineDropped,  // a count line deleted
    NumberBeforeField, // a declared fixed-column number with a digit in the blank column before it
};

struct DeckEdit {
    std::string name; // "line 48 count to -1": unique within a sweep, usable as a test name
    int line = 0;     // the 1-based line of the good deck that was changed or deleted
    // The last line a refusal may name: the changed line itself, or for a count one off, the next
    // title's line (the records the count announces lie between) or the deck's last line; for a
    // record cut in two, the line after that (every line after the cut moves one down).
    int lastLine = 0;
    DeckEditKind kind = DeckEditKind::NumberNaN;
    std::string deck; // the whole damaged deck
};

// What the run of a damaged deck came to.
struct DeckEditOutcome {
    bool refused = false;      // a failing status, an error reported and no result written
    bool namesTheLine = false; // the report names the changed line
    bool same = false;         // a good status and the good deck's results
    bool completed = false;    // a good status and results written
};

// Whether a sound reader may give the outcome for the edit: a deleted title refused or without
// effect; a count below 0 or one off its records refused naming its line; nan refused naming its
// line or without effect (a line the model does not read); 1e308 and -1 refused or completed, since
// a legal value of another size computes another result or meets a check that involves other
// values; a number set beyond its declared range refused naming its line; a trailing blank line
// without effect; a record cut in two refused naming a line of its section or without effect; a tab
// refused naming its line or taken as the blanks it stands for (without effect); a comment line
// refused naming it or passed over (without effect); a number left empty, run past its field or given
// a digit in the blank column before it, and a count line deleted, refused naming the line.
bool DeckEditAccepted(DeckEditKind kind, const DeckEditOutcome &outcome);

// Whether a report names a line of the edit (line to lastLine): a line number after `locator` (as
// "Problem detected at line number >  243", blanks allowed before the number) anywhere in it.
bool DeckEditNamed(const DeckEdit &edit, const std::string &report, const std::string &locator);

// How a test names an edit in its report (GoogleTest finds it by the type's namespace).
void PrintTo(const DeckEdit &edit, std::ostream *out);

std::vector<DeckEdit> DeckSweep(const std::string &deck, const DeckSweepDeclaration &declaration);

// A name made of letters, digits and underscores only (a test name).
std::string DeckEditIdentifier(const std::string &name);

} // namespace model
