/*
 * Reads the deck strictly in record order from one sequential unit and turns each unusable record
 * into a RunStop that says where it stands. The checks peek: they read a record, step the unit
 * back and leave the same record to the reader that follows, so each check must come directly
 * before its read. The fixed-column and free-form readers take any open unit, so other input files
 * can be read by the same rules. Line numbers are passed in by the caller for the messages and do
 * not position the unit.
 */
#include "Gunnery_Deck.h"

#include "Gunnery_Units.h"

#include "Gunnery_Types.h"

#include <Gunnery_DeckGrid.h>
#include <ModelCommon_ByteOrderMark.h>
#include <ModelCommon_Limits.h>
#include <fortrt.h>
#include <fortrt_limits.h>

#include <cmath>
#include <cstdlib>
#include <span>

namespace gunnery {

namespace {

// The deck's name records: an 18-column label, then the name's field.
constexpr size_t kDeckNameLabel = 18;
// Also the longest deck path that deckPathArgument accepts.
constexpr size_t kDeckNameLength = 255;

// A file name record: the name fills a 255-character field after its label. A longer name would be
// cut to a different file, so it is refused.
std::string readName(fortrt::Unit u, const std::string &path, long long line, const fortrt::Format &nameFmt,
                     const char *what) {
    refuseTabInNextRecord(u, path, line);
    std::string record, name;
    fortrt::read_record(u, record);
    fortrt::read(record, nameFmt, fortrt::chars(name, kDeckNameLength));
    // The whole record is tested because name has already been cut to its field. Columns after 273
    // (18 + 255) may hold blanks only; any other character there means the name was longer.
    if (record.size() > kDeckNameLabel + kDeckNameLength &&
        record.find_first_not_of(' ', kDeckNameLabel + kDeckNameLength) != std::string::npos)
        throw RunStop(std::string("The ") + what + " name in the deck is longer than its " +
                          std::to_string(kDeckNameLength) + "-character field",
                      1);
    return trimTrailing(name);
}

// The grid's counts stand in columns 4-7 of their records; a count that runs past them ("NX:  2100"
// would be read as 210) or is left blank (read as 0) is refused naming the line. A count that does
// not read is left to the run-time's read error, and a missing record to the read after it.
constexpr size_t kCountFieldFirst = 3, kCountFieldEnd = kCountFieldFirst + Gunnery_DeckGrid::CountWidth;
void refuseCountOutsideField(fortrt::Unit u, const std::string &path, long long line, const char *name) {
    std::string record;
    if (fortrt::read_record(fortrt::iostat, u, record) != fortrt::OK)
        return;
    // Puts the record back so that the formatted read in readCommon takes this same line.
    fortrt::backspace(u);
    const std::string where = "The " + std::string(name) + " in line " + std::to_string(line) +
                              " of the deck " + path + " (columns " + std::to_string(kCountFieldFirst + 1) +
                              "-" + std::to_string(kCountFieldEnd) + ")";
    // A carriage return counts as blank here, so a deck with CR LF line ends is not refused for
    // its last character.
    if (record.size() > kCountFieldEnd &&
        record.find_first_not_of(" \r", kCountFieldEnd) != std::string::npos)
        throw RunStop(where + " runs past its columns: \"" + record + "\"", 1);
    if (record.size() <= kCountFieldFirst ||
        record.find_first_not_of(" \r", kCountFieldFirst) == std::string::npos)
        throw RunStop(where + " is blank", 1);
}

// These names are tied to positions in kGunneryDeckRealFields; reordering that table without
// changing the indices would read one quantity with the columns and range of another.
const GunneryDeckRealField &kTemperature = kGunneryDeckRealFields[0];
const GunneryDeckRealField &kHumidity = kGunneryDeckRealFields[1];
const GunneryDeckRealField &kCutoff = kGunneryDeckRealFields[2];

// f.record only labels messages: the value comes from whichever record is next, so calls must
// follow the order 5, 6, 7. With one implied decimal, a field holding 725 without a point reads as
// 72.5.
float readReal(fortrt::Unit u, const std::string &path, const GunneryDeckRealField &f) {
    return static_cast<float>(
        readFixedField(u, "the deck " + path, f.record, {f.first, f.width, 1, false, f.name, f.range}));
}

// Records 1 to 6, common to both models.
void readCommon(fortrt::Unit u, const std::string &path, GunneryDeck &deck) {
    static const fortrt::Format nameFmt("(18X,A255)");
    // The 3X must match kCountFieldFirst and the width comes from the same CountWidth, so that
    // refuseCountOutsideField examines exactly the columns read here.
    static const fortrt::Format countFmt("(3X,I" + std::to_string(Gunnery_DeckGrid::CountWidth) + ")");
    // A mark would shift the first record's fields: the probability file would be looked for under
    // the label's last letters.
    std::string first;
    if (fortrt::read_record(fortrt::iostat, u, first) == fortrt::OK) {
        // Without this step back the first name would be read from record 2 and every later field
        // from the record after its own.
        fortrt::backspace(u);
        if (const char *encoding = model::ByteOrderMarkEncoding(first))
            throw RunStop("Line 1 of the deck " + path + " begins with the byte-order mark of " + encoding +
                              "; the deck must be plain text",
                          1);
    }
    deck.probabilityFile = readName(u, path, 1, nameFmt, "probability file");
    deck.outputFile = readName(u, path, 2, nameFmt, "output file");
    refuseTabInNextRecord(u, path, 3);
    refuseCountOutsideField(u, path, 3, "NX");
    fortrt::read(u, countFmt, deck.NX);
    refuseTabInNextRecord(u, path, 4);
    refuseCountOutsideField(u, path, 4, "NY");
    fortrt::read(u, countFmt, deck.NY);
    deck.temperature = readReal(u, path, kTemperature);
    deck.relativeHumidity = readReal(u, path, kHumidity);
}

void openDeck(const std::string &path) {
    fortrt::open(kDeckUnit,
                 {.file = path, .status = fortrt::FileStatus::Old, .action = fortrt::Action::Read});
}

} // namespace

// Removes blanks only, not tabs or carriage returns; a text of nothing but blanks becomes empty.
std::string trimTrailing(const std::string &text) {
    const size_t end = text.find_last_not_of(' ');
    return end == std::string::npos ? std::string() : text.substr(0, end + 1);
}

// The checks run from the coarse to the fine, so the message names the first cause: tab, missing
// record, text past the field, blank field, unreadable number, value out of range.
double readFixedField(fortrt::Unit u, const std::string &file, long long line, const FixedField &f) {
    refuseTabInNextRecord(u, file, line);
    std::string record;
    const bool present = fortrt::read_record(fortrt::iostat, u, record) == fortrt::OK;
    // Columns count from 1 and substr from 0: first = 6 and width = 5 take columns 6-10 as
    // substr(5, 5). A record that ends before the field gives an empty text, which is refused
    // below as blank.
    const std::string text =
        present && record.size() >= static_cast<size_t>(f.first)
            ? record.substr(static_cast<size_t>(f.first - 1), static_cast<size_t>(f.width))
            : std::string();
    const std::string where = "The " + std::string(f.name) + " in line " + std::to_string(line) + " of " +
                              file + " (columns " + std::to_string(f.first) + "-" +
                              std::to_string(f.first + f.width - 1) + ")";
    if (!present)
        throw RunStop(where + " is missing: the file ends before it", 1);
    // The record ends with the field: text after it is a value that runs past its columns ("RH: 100.1"
    // would be read as 100), never a remark.
    if (const size_t end = static_cast<size_t>(f.first + f.width - 1);
        record.size() > end && record.find_first_not_of(" \r", end) != std::string::npos)
        throw RunStop(where + " runs past its columns: \"" + record + "\"", 1);
    if (text.find_first_not_of(' ') == std::string::npos)
        throw RunStop(where + " is blank", 1);
    double v = 0.0;
    bool read = false;
    if (f.whole) {
        int32_t n = 0;
        read = fortrt::read(fortrt::iostat, text, fortrt::Format("(I" + std::to_string(f.width) + ")"), n) ==
               fortrt::OK;
        v = n;
    } else {
        // Read in single precision, so the range is checked on the very value readReal hands on;
        // its cast back from double loses nothing. isfinite turns away an infinity or NaN that the
        // edit descriptor may accept.
        float r = 0.0f;
        read = fortrt::read(
                   fortrt::iostat, text,
                   fortrt::Format("(F" + std::to_string(f.width) + "." + std::to_string(f.decimals) + ")"),
                   r) == fortrt::OK &&
               std::isfinite(r);
        v = r;
    }
    if (!read)
        throw RunStop(where + " does not read as a number: \"" + text + "\"", 1);
    if (!f.range.holds(v))
        throw RunStop(where + " must lie within " + f.range.text() + ": \"" + text + "\"", 1);
    return v;
}

void refuseTabInNextRecord(fortrt::Unit u, const std::string &file, long long line) {
    std::string record;
    if (fortrt::read_record(fortrt::iostat, u, record) != fortrt::OK)
        return; // the reader that follows reports the missing record as before
    fortrt::backspace(u);
    if (record.find('\t') != std::string::npos)
        throw RunStop("Line " + std::to_string(line) + " of " + file +
                          " holds a tab: its fields stand in fixed columns, which a tab would shift; write "
                          "blanks in its place",
                      1);
}

// Only the start of the line counts: "12 m" is true, while "m 12" and a line of separators alone
// are false.
bool beginsWithNumber(const std::string &line) {
    const std::size_t at = line.find_first_not_of(" \t,");
    if (at == std::string::npos)
        return false;
    // strtod leaves stop at its starting point when it converts nothing, which tells a word apart
    // from a number that is 0.
    char *stop = nullptr;
    std::strtod(line.c_str() + at, &stop);
    return stop != line.c_str() + at;
}

// Keeps all records so far in one text and rereads the list from its start after each record. For
// count = 3 and the records "1 2" and "3 4", the first record yields 1 and 2 with its line, the
// second yields 3 with the next line, and the leftover 4 sets moreOnLastLine. With count = 0 no
// record is read and the status stays OK.
FreeFormList readFreeFormReals(fortrt::Unit u, std::size_t count) {
    FreeFormList list;
    list.lastLine = fortrt::inquire_record(u);
    std::vector<float> read(count, 0.0f);
    std::string text, record;
    while (list.values.size() < count) {
        if (fortrt::read_record(fortrt::iostat, u, record) != fortrt::OK) {
            list.status = fortrt::END;
            return list;
        }
        ++list.records;
        list.lastLine = fortrt::inquire_record(u);
        // The added blank keeps the last number of one record from joining the first of the next.
        text += record + " ";
        // A list this record completes holds the rest of its numbers here (the common case, one read);
        // otherwise the numbers it adds are the longer heads of the list that now read whole.
        if (fortrt::read_list(fortrt::iostat, text, std::span<float>(read.data(), count)) == fortrt::OK) {
            // Numbers found on earlier records already carry their own lines; only those still
            // lacking get the current one.
            for (std::size_t k = list.values.size(); k < count; ++k)
                list.values.push_back({read[k], list.lastLine});
            break;
        }
        // Asks for one number more each time, so each success adds exactly the number at k - 1 and
        // the first failure shows where the list stops.
        for (std::size_t k = list.values.size() + 1; k <= count; ++k) {
            const fortrt::Status st =
                fortrt::read_list(fortrt::iostat, text, std::span<float>(read.data(), k));
            // The text ran out before number k: the numbers so far stand and the next record may
            // supply the rest.
            if (st == fortrt::END)
                break;
            // A word that does not read cannot be mended by further records. The values before it
            // are kept, and lastLine is the line that brought it in.
            if (st != fortrt::OK) {
                list.status = st;
                return list;
            }
            list.values.push_back({read[k - 1], list.lastLine});
        }
    }
    // The list was still incomplete before its last record, so a further number can only stand on
    // that record. A trailing word that is no number makes this read fail and leaves the flag
    // false.
    std::vector<float> further(count + 1, 0.0f);
    list.moreOnLastLine = fortrt::read_list(fortrt::iostat, text, std::span<float>(further)) == fortrt::OK;
    return list;
}

void requireInRange(double value, const model::Range &range, const std::string &file, long long line,
                    const char *field) {
    if (!range.holds(value))
        throw RunStop("The " + std::string(field) + " in line " + std::to_string(line) + " of " + file +
                          " is " + model::Shown(value) + "; it must lie within " + range.text(),
                      1);
}

void requireGridSize(const GunneryDeck &deck) {
    // Tested before the node limit, since two negative counts would have a positive product: -50
    // by -50 looks like 2500 nodes.
    if (deck.NX < 2 || deck.NY < 2) {
        throw RunStop("NX and NY of the deck must be at least 2 (NX =" + std::to_string(deck.NX) +
                          ", NY =" + std::to_string(deck.NY) + ")",
                      1);
    }
    if (!fortrt::grid_nodes_fit(deck.NX, deck.NY)) {
        throw RunStop("NX and NY of the deck make more than " + std::to_string(fortrt::max_grid_nodes) +
                          " receivers (NX =" + std::to_string(deck.NX) + ", NY =" + std::to_string(deck.NY) +
                          ")",
                      1);
    }
}

std::string deckPathArgument() {
    if (fortrt::iargc() < 1) {
        throw RunStop("Not enough command line arguments!", 1);
    }
    const std::string path = fortrt::getarg(1);
    if (path.size() > kDeckNameLength) {
        throw RunStop("The deck path is longer than " + std::to_string(kDeckNameLength) + " characters", 1);
    }
    return path;
}

// The cutoff must be read after readCommon, which leaves the unit before record 7, and the switch
// after the cutoff.
GunneryDeck readGunneryDeck(const std::string &path) {
    GunneryDeck deck;
    openDeck(path);
    readCommon(kDeckUnit, path, deck);
    deck.cutoff = readReal(kDeckUnit, path, kCutoff);
    // Read into a local so that a missing or unreadable eighth record leaves the deck's own value
    // at false, and the run goes on without an error.
    bool maximumLevel = false;
    if (fortrt::read_list(fortrt::iostat, kDeckUnit, maximumLevel) == fortrt::OK) {
        deck.maximumLevel = maximumLevel;
    }
    fortrt::close(kDeckUnit);
    return deck;
}

} // namespace gunnery
