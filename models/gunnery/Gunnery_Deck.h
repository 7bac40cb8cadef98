#pragma once
// The gunnery deck (tempdrvk.dek) that the case editor writes for each attack run: the probability
// file and output grid paths, the receiver grid's node counts, the weather and the noise cutoff.
// Both models read it through one reader, all seven records and an optional eighth (the
// maximum-level switch), so that one deck is refused or taken alike by both; Felmark has no use for
// the cutoff and the switch. A missing deck or a node count that does not read ends the run through the
// run-time's read error; a name longer than its field, a node count that is blank or runs past its
// columns, and a weather or cutoff field that is blank, not a number, runs past its columns or lies
// outside what the models compute with, are refused (RunStop, status 1) naming the field and line.

#include <ModelCommon_Lengths.h>
#include <ModelCommon_Limits.h>

#include <fortrt.h>

#include <string>
#include <vector>

namespace gunnery {

struct GunneryDeck {
    std::string probabilityFile; // trailing blanks removed
    std::string outputFile;      // trailing blanks removed
    int NX = 0;
    int NY = 0;
    float temperature = 0.0f;      // degrees Fahrenheit
    float relativeHumidity = 0.0f; // percent
    float cutoff = 0.0f;           // dB (used by Brisan only)
    bool maximumLevel = false;     // used by Brisan only
};

// A real field of one deck record, with one implied decimal: columns `first` to first + width - 1,
// refused outside `range`. The deck sweep of the tests reads the same table.
struct GunneryDeckRealField {
    int record, first, width;
    const char *name;
    model::Range range;
};
inline constexpr GunneryDeckRealField kGunneryDeckRealFields[] = {
    {5, 6, 5, "temperature (F)", model::kTemperatureFahrenheit},
    {6, 4, 5, "relative humidity (%)", model::kHumidityPercent},
    // A level, as the band levels it is compared with: a cutoff beyond every level a noise source
    // holds would put the search distance at one of its ends without a word.
    {7, 8, 6, "cutoff (dB)", model::kLevelDb},
};

// The deck named by the command line's first argument: both models compute the deck they are given
// (the case editor passes tempdrvk.dek). No argument, or a path longer than the run-time's 255
// characters, is refused (RunStop, status 1).
std::string deckPathArgument();

// Records 1 to 7 and, when present and a logical value, record 8.
GunneryDeck readGunneryDeck(const std::string &path);

// Refuses (RunStop, status 1) a receiver grid with fewer than 2 nodes in a direction or more
// nodes than the models' grid limit, before anything is allocated for it.
void requireGridSize(const GunneryDeck &deck);

// A number standing alone in fixed columns of its record: columns `first` to first + width - 1,
// read as a whole number or as a real with `decimals` implied decimals, and held to `range`.
struct FixedField {
    int first, width, decimals;
    bool whole;
    const char *name;
    model::Range range;
};
// Reads the open unit's next record, line `line` of `file` (as a message names it: "the deck
// tempdrvk.dek", "EXCANNA.SRC"), and its field. A record that is missing or holds a tab, a field
// that is blank, does not read, lies outside its range, or a value that runs on past the field's
// last column (it would be read cut to the field, as another number) is refused (RunStop, status 1)
// naming the field, the line and the file.
double readFixedField(fortrt::Unit u, const std::string &file, long long line, const FixedField &f);

// Refuses (RunStop, status 1) a value that `file` holds in line `line` outside `range` (or NaN),
// naming the field, the line and the file.
void requireInRange(double value, const model::Range &range, const std::string &file, long long line,
                    const char *field);
// Refuses (RunStop, status 1) the next record of the open unit when it holds a tab: its fields stand
// in fixed columns, which a tab would shift by a width no one sees. The unit is left before the
// record, to be read as before.
void refuseTabInNextRecord(fortrt::Unit u, const std::string &file, long long line);

// Whether a line begins with a number (after blanks, tabs and commas), as a record of a counted
// list does: such a line after the last counted record means a count smaller than the records.
bool beginsWithNumber(const std::string &line);

// One list of reals read in free form from the open unit, as a list-directed read takes it: blanks
// or commas between the numbers, a record holding too few going on on the next one, the rest of the
// list's last record ignored. Each number comes with the line it stands on, so that a check names
// it wherever the list runs on.
struct FreeFormReal {
    float value = 0.0f;
    long long line = 0;
};
struct FreeFormList {
    std::vector<FreeFormReal> values;   // those read, all `count` when status is OK
    fortrt::Status status = fortrt::OK; // END: the file ended first; above OK: a word did not read
    long long lastLine = 0;             // the last line read (that of the word that did not read)
    int records = 0;                    // the records the list took
    // Whether the list's last line holds a further number after it: a list that ends inside a line
    // is out of step with its lines (a number written twice, two records on one line).
    bool moreOnLastLine = false;
};
FreeFormList readFreeFormReals(fortrt::Unit u, std::size_t count);

// The models' ranges of places and heights, in metres.
inline constexpr model::Range kPlaneMetres{model::kPlaneFeet.lo * model::kMetresPerFoot,
                                           model::kPlaneFeet.hi *model::kMetresPerFoot};
inline constexpr model::Range kHeightMetres{model::kHeightFeet.lo * model::kMetresPerFoot,
                                            model::kHeightFeet.hi *model::kMetresPerFoot};

// A fixed-length text field without its trailing blanks.
std::string trimTrailing(const std::string &text);

} // namespace gunnery
