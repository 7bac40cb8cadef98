#pragma once
// The input deck reader: checks the command line, forms the output names and opens the log, reads the
// deck card by card (header, CASE values, airspace sections, option cards, LOCATION, AREA SPEC, IMPORT
// SEL) strictly by line position and column, settles the metric, opens the grid file and writes the
// input echo. Every input error is written to the log with the locating line and ends the run.

#include <string>
#include <string_view>

#include "RIV_State.h"
#include "fortrt.h"

#include <ModelCommon_Limits.h>

namespace rivvel {

// Reads everything from the command line (fortrt::getarg) and the deck.
void ReadInputDeck(Run &run);

// Reading state shared with the section readers.
class DeckReader {
public:
    explicit DeckReader(Run &run) : run_(run) {}
    Run &run() { return run_; }
    int lineCounter = 0;

    // Next deck line (counted); false at the end of the deck or when the line cannot be read.
    bool Next(std::string &line);
    // Skips n lines; false when the deck ends first.
    bool Skip(int n);
    // Writes the line locator for the current line counter.
    void Locate();

    // Writes "***  READ ERROR FROM RIVVEL  ***" and the lines, the locator when asked, and stops.
    [[noreturn]] void Fail(std::initializer_list<std::string> lines, bool locate = true,
                           std::string stopText = " Process Stopped.", bool header = true);
    // The name-lookup failure message.
    [[noreturn]] void NoMatch(const std::string &name);
    // A value of the current line that must lie within `range` (NaN never does): outside it, the
    // section's problem line, then the field, the deck and the limits, with the locator; stops.
    void Require(double value, const model::Range &range, const std::string &problem, const char *field);

private:
    Run &run_;
};

// Field readers of the deck's conventions; false when the field cannot be read.
bool ReadWhole(std::string_view line, int col, int &value, int width = 12);
bool ReadReal(std::string_view line, int col, double &value, int width = 15, int decimals = 0);
bool ReadNumberField(std::string_view line, int col, double &value, int width = 10);
// A free-format line (values separated by blanks or commas, texts quoted when they hold blanks) read
// into the items; false when it holds too few values or one cannot be read.
template <class... T> bool ReadFree(const std::string &line, T &...items) {
    return fortrt::read_list(fortrt::iostat, std::string_view(line), items...) == fortrt::OK;
}
// A whole number of a free-format line, written as an integer or as a real (rounded).
int WholeOf(double v);
// The deck is read by line position, so a labelled line is checked for its label (ignoring
// leading blanks and letter case): a line out of step is an input error, not a value of 0.
bool HasLabel(std::string_view line, std::string_view label);

// Position (1-based) of the first name equal to name, 0 when none.
template <class Table, class Get> int LookupName(const Table &table, const std::string &name, Get get) {
    for (std::size_t k = 0; k < table.size(); ++k)
        if (get(table[k]) == name)
            return static_cast<int>(k) + 1;
    return 0;
}

// Section readers (the airspace sections).
void ReadMOAS(DeckReader &dr);
void ReadMTRS(DeckReader &dr);
void ReadSpecificPoints(DeckReader &dr);
void ReadAvoidanceAreas(DeckReader &dr);
void ReadMissions(DeckReader &dr);
void ReadMoaOperationSets(DeckReader &dr);
void ReadMtrOperationSets(DeckReader &dr);

// Joins the MOA operation sets to their areas and missions.
void LinkOperationSets(Run &run);

// The output base name: text up to and including the last "." of the file-name part (after the last
// folder separator); empty when that part has no ".".
std::string BaseName(std::string_view inputName);

} // namespace rivvel
