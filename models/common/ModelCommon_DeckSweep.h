#pragma once
// The damaged decks of a deck sweep: from one good deck and what its reader declares (its section
// titles, the labels of its count lines, its fields' columns and ranges), every deck that differs
// from it in one place. Each number is set to nan, 1e308 and -1 and just beyond each end of its
// declared range, each count to -1 and one off its records. Each declared field (a number with a
// declared range, a count, a code in text columns) then meets every class of a catalogue of damage
// (`DeckFieldDamages`): left empty, given a tab, a sign or a point it has no place for, shifted one
// column out of its place, run past its field; each title or count line (`DeckSectionDamages`) is
// left out, moved after its records or doubled. A class added to a catalogue is swept over every
// declared field of every reader whose tests run the sweep. A model's tests run every such deck and
// expect a refusal naming the changed line, or the good deck's result where the change leaves a
// legal deck (`DeckEditAccepted` holds the rule of each kind).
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
    // The field holds a whole number (a count always does): a decimal point or a sign in it is a
    // character its format has no place for.
    bool whole = false;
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
    // Where not 0, the field and section classes of the catalogues are swept over one in `sample`
    // of the damaged decks they make, drawn with `seed`: every class and field stays in reach of a
    // seed, and the deck's numbers' other changes are all kept.
    int sample = 0;
    unsigned seed = 1;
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
    FieldTab,          // a tab among the blanks of a field, or in a field of blanks
    FieldSign,         // a sign where a whole number or a code has no place for one
    FieldPoint,        // a decimal point in a whole number or a code
    FieldShifted,      // a field's value one column narrower or wider (into a blank column)
    SectionLineMoved,  // a title or count line moved after the records it announces
    SectionLineDoubled,
};

// A declared field of one line of the good deck, as a damage class sees it.
struct DeckField {
    std::string text;     // the line, without its line end
    std::size_t from = 0; // the value's first column (0-based) and its length
    std::size_t length = 0;
    int c1 = 0, c2 = 0;    // the declared columns (1-based, inclusive); 0 for a free-form value
    bool whole = false;    // a whole number, a count or a code
    bool code = false;     // a code within text columns
    bool labelled = false; // the value follows a "="
    bool pastField = false;
    const Range *range = nullptr; // the declared range, where there is one
};

// A class of damage to one field: the damaged line, or an empty text where the class has no place
// in the field (a shift into a column the format fills).
struct DeckFieldDamage {
    const char *name; // " emptied": what the edit's name says after the field
    DeckEditKind kind;
    std::string (*damage)(const DeckField &field);
};
const std::vector<DeckFieldDamage> &DeckFieldDamages();

// A class of damage to a title or count line (0-based `line` of `lines`, the records it announces
// ending before `end`): the damaged deck's lines, or none where the class has no place.
struct DeckSectionDamage {
    const char *name;
    DeckEditKind kind;
    std::vector<std::string> (*damage)(const std::vector<std::string> &lines, std::size_t line,
                                       std::size_t end);
};
const std::vector<DeckSectionDamage> &DeckSectionDamages();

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
    // The report names the damaged file, as the program was given it or by its base name: a user
    // told only "line 48" of a run that reads a dozen files cannot find the damage.
    bool namesTheFile = false;
    bool same = false;      // a good status and the good deck's results
    bool completed = false; // a good status and results written
    // A good status and a note naming the changed line and the default its format takes for a
    // value left empty.
    bool namesTheDefault = false;
};

// Whether a sound reader may give the outcome for the edit (every refusal said to name a line names
// its file as well): a deleted title refused or without effect; a count below 0 or one off its records
// refused naming its line; nan refused naming its line or without effect (a line the model does not read);
// 1e308 and -1 refused or completed, since a legal value of another size computes another result or meets a
// check that involves other values; a number set beyond its declared range refused naming its line; a
// trailing blank line without effect; a record cut in two refused naming a line of its section or without
// effect; a tab refused naming its line or taken as the blanks it stands for (without effect); a comment line
// refused naming it or passed over (without effect); a number run past its field or given a digit in
// the blank column before it, and a count line deleted, refused naming a line of the edit; a number
// left empty, a tab in a field, a sign or a point where it has no place, a value shifted one column,
// a title or count line moved after its records or doubled, refused naming a line of the edit or
// without effect (a field the run does not read); a value left empty may also take the default its
// format defines, named in a note.
bool DeckEditAccepted(DeckEditKind kind, const DeckEditOutcome &outcome);

// Whether a report names a line of the edit (line to lastLine): a line number after `locator` (as
// "Problem detected at line number >  243", blanks allowed before the number) anywhere in it.
bool DeckEditNamed(const DeckEdit &edit, const std::string &report, const std::string &locator);

// Whether a report names `file`: the name as the program was given it, or its base name (the part
// after the last '/'), standing as a word of its own (not inside a longer name).
bool DeckEditNamesFile(const std::string &report, const std::string &file);

// How a test names an edit in its report (GoogleTest finds it by the type's namespace).
void PrintTo(const DeckEdit &edit, std::ostream *out);

std::vector<DeckEdit> DeckSweep(const std::string &deck, const DeckSweepDeclaration &declaration);

// The sample of the catalogues a model's sweep runs: one in two of their edits, drawn with the seed
// in SONDREL_DECK_SWEEP_SEED (1 when unset); "all" runs every edit. The declaration's `sample` and
// `seed` are set from it.
void SampleDeckSweep(DeckSweepDeclaration &declaration);

// A name made of letters, digits and underscores only (a test name).
std::string DeckEditIdentifier(const std::string &name);

} // namespace model
