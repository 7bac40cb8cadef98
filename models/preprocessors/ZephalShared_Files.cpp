#include "ZephalShared_Files.h"

#include <fortrt.h>

#include <algorithm>
#include <vector>

void Zephal_ListingReport::Write(std::string_view record) {
    fortrt::write_record(Zephal_ListingUnit, record);
}

namespace {
const char *const kMonths[12] = {"Jan", "Feb", "Mar", "Apr", "May", "Jun",
                                 "Jul", "Aug", "Sep", "Oct", "Nov", "Dec"};
const char *const kUpper[12] = {"JAN", "FEB", "MAR", "APR", "MAY", "JUN",
                                "JUL", "AUG", "SEP", "OCT", "NOV", "DEC"};
} // namespace

bool Zephal_ReadsAsDate(const std::string &date) {
    const auto digit = [&](size_t i) { return i < date.size() && date[i] >= '0' && date[i] <= '9'; };
    if (date.size() < 11 || !(digit(0) || date[0] == ' ') || !digit(1) || date[2] != ' ' || date[6] != ' ' ||
        !digit(7) || !digit(8) || !digit(9) || !digit(10))
        return false;
    const std::string mon = date.substr(3, 3);
    for (int m = 0; m < 12; ++m)
        if (mon == kMonths[m] || mon == kUpper[m])
            return true;
    return false;
}

std::string Zephal_DateCode(const std::string &date) {
    std::string d = date;
    d.resize(11, ' ');
    const std::string mon = d.substr(3, 3);
    std::string month = "00";
    for (int m = 0; m < 12; ++m)
        if (mon == kMonths[m] || mon == kUpper[m]) {
            month = (m < 9 ? "0" : "") + std::to_string(m + 1);
            break;
        }
    return d.substr(0, 2) + month + d.substr(9, 2);
}

namespace {
// A blank name would make the run-time ask for one on the console; a batch run must not wait.
bool blank(const std::string &name) {
    return name.find_first_not_of(' ') == std::string::npos;
}
} // namespace

int Zephal_NextRecord(std::string &line) {
    for (;;) {
        const int st = fortrt::read_record(fortrt::iostat, Zephal_InputUnit, line);
        if (st != fortrt::OK || line.find_first_not_of(" \t\r") != std::string::npos)
            return st;
    }
}

namespace {
// The whole of the deck open on the input unit, read as bytes through a unit of its own, so that
// its name goes to the system as the deck's own open took it. False when it cannot be read.
bool DeckBytes(std::string &text) {
    const std::string name = fortrt::inquire_name(Zephal_InputUnit);
    const long long size = fortrt::file_size(name);
    fortrt::OpenSpec spec;
    spec.file = name;
    spec.status = fortrt::FileStatus::Old;
    spec.action = fortrt::Action::Read;
    spec.access = fortrt::Access::Stream;
    if (size < 0 || fortrt::open(fortrt::iostat, Zephal_DeckCheckUnit, spec) != fortrt::OK)
        return false;
    text.assign(static_cast<size_t>(size), '\0');
    size_t got = 0;
    const bool read = size == 0 || fortrt::read_bytes(fortrt::iostat, Zephal_DeckCheckUnit, text.data(),
                                                      text.size(), got) == fortrt::OK;
    fortrt::close(fortrt::iostat, Zephal_DeckCheckUnit);
    text.resize(got);
    return read && got == text.size();
}
} // namespace

std::string Zephal_InputDeckName() {
    return fortrt::inquire_name(Zephal_InputUnit);
}

std::string Zephal_DeckReadError() {
    const fortrt::IoError &e = fortrt::last_error();
    if (e.unit != fortrt::internal_unit && e.unit != Zephal_InputUnit)
        return e.message;
    const long long line = e.unit == Zephal_InputUnit ? e.record : fortrt::inquire_record(Zephal_InputUnit);
    std::string text =
        "LINE " + std::to_string(line) + " OF THE INPUT DECK: " + fortrt::status_text(e.status);
    if (!e.field.empty())
        text += ": \"" + e.field + "\"";
    if (!e.detail.empty())
        text += ": " + e.detail;
    return text;
}

bool Zephal_DeckWhole(size_t lastFieldEnd, Zephal_Report &report) {
    std::string text;
    if (!DeckBytes(text)) {
        report.ErrorLine(" ERROR READING THE INPUT DECK: THE FILE " + fortrt::inquire_name(Zephal_InputUnit) +
                         " CANNOT BE READ WHOLE");
        return false;
    }
    struct Mark {
        const char *bytes, *encoding;
    };
    for (const Mark m :
         {Mark{"\xEF\xBB\xBF", "UTF-8"}, Mark{"\xFF\xFE", "UTF-16"}, Mark{"\xFE\xFF", "UTF-16"}})
        if (text.rfind(m.bytes, 0) == 0) {
            report.ErrorLine(" ERROR READING THE INPUT DECK " + Zephal_InputDeckName() +
                             ": LINE 1 BEGINS WITH THE BYTE-ORDER MARK OF " + m.encoding +
                             "; THE DECK MUST BE PLAIN TEXT");
            return false;
        }
    // The fields stand in fixed columns: a tab would move every field after it, and which blanks it
    // stands for is not the deck's to say.
    if (const std::size_t tab = text.find('\t'); tab != std::string::npos) {
        const long long line = 1 + static_cast<long long>(std::count(text.begin(), text.begin() + tab, '\n'));
        report.ErrorLine(" ERROR READING THE INPUT DECK " + Zephal_InputDeckName() + ": LINE " +
                         std::to_string(line) + " HOLDS A TAB; THE DECK'S FIELDS STAND IN FIXED COLUMNS");
        return false;
    }
    if (text.empty() || text.back() == '\n')
        return true;
    const std::size_t start = text.find_last_of('\n') + 1; // 0 when the deck is one line
    const std::string last = text.substr(start);
    const long long number = 1 + static_cast<long long>(std::count(text.begin(), text.end(), '\n'));
    // A line without its line end that stops inside its last field may have lost that field's last
    // digits with the line end ("170" read as 17): it must reach the field's last column.
    const std::size_t length = last.find_last_not_of('\r') + 1; // 0 when only line-end bytes remain
    if (length >= lastFieldEnd)
        return true;
    if (last.find_first_not_of(" \r") == std::string::npos)
        return true; // blank: nothing was cut
    report.ErrorLine(" ERROR READING THE INPUT DECK " + Zephal_InputDeckName() +
                     ": THE DECK ENDS INSIDE LINE " + std::to_string(number) +
                     ", WHICH HAS NO LINE END AND STOPS BEFORE COLUMN " + std::to_string(lastFieldEnd) +
                     ", THE END OF ITS LAST FIELD: THE DECK IS CUT SHORT");
    return false;
}

bool Zephal_OpenExisting(int unit, const std::string &name) {
    if (blank(name))
        return false;
    fortrt::OpenSpec spec;
    spec.file = name;
    spec.status = fortrt::FileStatus::Old;
    spec.action = fortrt::Action::Read;
    return fortrt::open(fortrt::iostat, unit, spec) == fortrt::OK;
}

bool Zephal_OpenWrite(int unit, const std::string &name) {
    if (blank(name))
        return false;
    fortrt::OpenSpec spec;
    spec.action = fortrt::Action::Write;
    // The listing is read by people; the decks by the next program, which reads the names back.
    spec.shown = unit == Zephal_ListingUnit;
    return fortrt::open_replacement(unit, name, spec) == fortrt::OK;
}

bool Zephal_CloseWrite(int unit) {
    if (fortrt::replacement_name(unit).empty()) {
        fortrt::close(fortrt::iostat, unit);
        return true;
    }
    if (fortrt::commit_replacement(unit) == fortrt::OK)
        return true;
    const fortrt::IoError &e = fortrt::last_error();
    fortrt::write_record(fortrt::star,
                         " ERROR: THE FILE " + e.file + " COULD NOT BE WRITTEN (" + e.detail + ").");
    return false;
}

bool Zephal_InRange(double value, const model::Range &range, const std::string &record, const char *field,
                    Zephal_Report &report) {
    if (range.holds(value))
        return true;
    // A range open below (the weather fields) is told by its upper limit alone.
    const std::string limits = range.lo <= Zephal_TemperatureF.lo ? "IS ABOVE " + model::Shown(range.hi)
                                                                  : "LIES OUTSIDE " + range.text();
    // The record is named by its kind and code, and by its line when the deck is open.
    const long long line = fortrt::inquire_record(Zephal_InputUnit);
    const std::string where = line > 0 ? " (LINE " + std::to_string(line) + ")" : std::string();
    report.ErrorLine(" ERROR IN THE INPUT DECK " + Zephal_InputDeckName() + ": " + record + where + ": THE " +
                     field + " " + model::Shown(value) + " " + limits);
    return false;
}

namespace {
// The record the deck's next read will give, and its line, read ahead and stepped back over, for
// the checks made before the record's own read; false at the deck's end.
bool PeekNextRecord(std::string &line, long long &number) {
    if (fortrt::read_record(fortrt::iostat, Zephal_InputUnit, line) != fortrt::OK)
        return false;
    number = fortrt::inquire_record(Zephal_InputUnit);
    fortrt::backspace(fortrt::iostat, Zephal_InputUnit);
    return true;
}
} // namespace

bool Zephal_NextRecordWithinField(const Zephal_DeckField &field, const std::string &record,
                                  Zephal_Report &report) {
    std::string line;
    long long number = 0;
    return !PeekNextRecord(line, number) || Zephal_RecordWithinField(line, number, field, record, report);
}

bool Zephal_RecordWithinField(const std::string &line, long long number, const Zephal_DeckField &field,
                              const std::string &record, Zephal_Report &report) {
    const std::size_t last = static_cast<std::size_t>(field.c2);
    if (line.size() <= last || line[last - 1] == ' ' || line[last] == ' ' || line[last] == '\r')
        return true;
    report.ErrorLine(" ERROR IN THE INPUT DECK " + Zephal_InputDeckName() + ": " + record + " (LINE " +
                     std::to_string(number) + "): THE " + field.name + " RUNS PAST ITS COLUMNS " +
                     std::to_string(field.c1) + " TO " + std::to_string(field.c2));
    return false;
}

bool Zephal_RecordLeavesBlanks(const std::string &line, long long number,
                               std::span<const Zephal_DeckColumns> fields, const std::string &record,
                               Zephal_Report &report) {
    int end = 0;
    for (const Zephal_DeckColumns &f : fields)
        end = std::max(end, f.Last);
    const auto held = [&](int column) {
        for (const Zephal_DeckColumns &f : fields)
            if (column >= f.First && column <= f.Last)
                return true;
        return false;
    };
    for (int column = 1; column <= end && static_cast<std::size_t>(column) <= line.size(); ++column) {
        const char c = line[static_cast<std::size_t>(column - 1)];
        if (c == ' ' || c == '\r' || held(column))
            continue;
        report.ErrorLine(" ERROR IN THE INPUT DECK " + Zephal_InputDeckName() + ": " + record + " (LINE " +
                         std::to_string(number) + "): COLUMN " + std::to_string(column) + " HOLDS \"" +
                         std::string(1, c) + "\" WHERE THE DECK LEAVES A BLANK BETWEEN TWO FIELDS");
        return false;
    }
    return true;
}

bool Zephal_NextRecordLeavesBlanks(std::span<const Zephal_DeckColumns> fields, const std::string &record,
                                   Zephal_Report &report) {
    std::string line;
    long long number = 0;
    return !PeekNextRecord(line, number) || Zephal_RecordLeavesBlanks(line, number, fields, record, report);
}

bool Zephal_RecordFieldsFilled(const std::string &line, long long number,
                               std::span<const Zephal_DeckField> fields, const std::string &record,
                               Zephal_Report &report) {
    for (const Zephal_DeckField &f : fields) {
        const std::size_t from = static_cast<std::size_t>(f.c1 - 1);
        const std::string held =
            from < line.size() ? line.substr(from, static_cast<std::size_t>(f.c2 - f.c1 + 1)) : std::string();
        if (held.find_first_not_of(" \r") != std::string::npos)
            continue;
        report.ErrorLine(" ERROR IN THE INPUT DECK " + Zephal_InputDeckName() + ": " + record + " (LINE " +
                         std::to_string(number) + "): THE " + f.name + " IN COLUMNS " + std::to_string(f.c1) +
                         " TO " + std::to_string(f.c2) + " IS EMPTY");
        return false;
    }
    return true;
}

bool Zephal_NextRecordFieldsFilled(std::span<const Zephal_DeckField> fields, const std::string &record,
                                   Zephal_Report &report) {
    std::string line;
    long long number = 0;
    return !PeekNextRecord(line, number) || Zephal_RecordFieldsFilled(line, number, fields, record, report);
}

bool Zephal_InRange(double value, const Zephal_DeckField &field, const std::string &record,
                    Zephal_Report &report) {
    return Zephal_InRange(value, field.range, record, field.name, report);
}

bool Zephal_NameFits(const std::string &name, size_t width, const char *what) {
    if (name.size() <= width)
        return true;
    fortrt::write_record(fortrt::star, std::string(" ERROR: THE ") + what + " FILE NAME IS LONGER THAN " +
                                           std::to_string(width) + " CHARACTERS: " + name);
    return false;
}

void Zephal_NoAircraftRequested(Zephal_Report &report) {
    report.Line("");
    report.ErrorLine(Zephal_NoAircraftText);
}

namespace {
void twice(const std::vector<std::string> &lines, Zephal_Report &report) {
    for (const auto &l : lines)
        report.Line(l);
    Zephal_CloseWrite(Zephal_ListingUnit);
    for (const auto &l : lines)
        report.Line(l);
    report.ERRFLG = true;
}

std::string field(const std::string &name, size_t width) {
    std::string s = name.substr(0, width);
    s.resize(width, ' ');
    return s;
}
} // namespace

bool Zephal_DefaultSetup(const Zephal_Setup &s, Zephal_Report &report) {
    Zephal_OpenWrite(Zephal_ListingUnit, s.listing);
    const std::string terminate = std::string(" TERMINATE ") + s.job + Zephal_ExeSuffix + " JOB!";
    if (!fortrt::inquire_exists(s.input)) {
        twice({"", " SETUP FILE DOES NOT EXIST; FILENAME: " + field(s.input, Zephal_DatabaseNameLength),
               terminate},
              report);
        return false;
    }
    Zephal_OpenExisting(Zephal_InputUnit, s.input);
    Zephal_OpenWrite(s.deckUnit, s.deck);
    if (!fortrt::inquire_exists(s.database)) {
        twice({"", " DATABASE FILE DOES NOT EXIST; FILENAME: " + field(s.database, Zephal_DatabaseNameLength),
               terminate},
              report);
        return false;
    }
    return true;
}

bool Zephal_CommandLineSetup(Zephal_Setup &s, Zephal_Report &report) {
    s.input = fortrt::getarg(1);
    s.listing = fortrt::getarg(2);
    s.deck = fortrt::getarg(3);
    // Each file that cannot be opened is named after the set-up error, so that the user knows which.
    std::vector<std::string> lines{"", " ERROR SETTING UP FILES FROM THE COMMAND LINE.",
                                   " UNABLE TO OPEN ONE OR MORE FILES."};
    bool failed = false;
    const auto check = [&](bool opened, const char *what, const std::string &name) {
        if (!opened)
            lines.push_back(std::string(" THE ") + what + " " + name + " CANNOT BE OPENED.");
        failed |= !opened;
    };
    check(Zephal_NameFits(s.input, Zephal_ArgumentNameLength, "INPUT DECK") &&
              Zephal_OpenExisting(Zephal_InputUnit, s.input),
          "INPUT DECK", s.input);
    check(Zephal_NameFits(s.listing, Zephal_ArgumentNameLength, "LISTING") &&
              Zephal_OpenWrite(Zephal_ListingUnit, s.listing),
          "LISTING", s.listing);
    check(Zephal_NameFits(s.deck, Zephal_ArgumentNameLength, "NOISE-DATA DECK") &&
              Zephal_OpenWrite(s.deckUnit, s.deck),
          "NOISE-DATA DECK", s.deck);
    if (fortrt::nargs() > 4) {
        const std::string db = fortrt::getarg(4);
        if (Zephal_NameFits(db, Zephal_DatabaseNameLength, "DATABASE"))
            s.database = db;
        else
            failed = true; // named by the refusal of its length
    }
    check(fortrt::inquire_exists(s.database), "DATABASE", s.database);
    if (failed) {
        twice(lines, report);
        return false;
    }
    return true;
}

int Zephal_Main(int argc, char **argv, const char *kind, Zephal_Setup setup,
                void (*run)(const Zephal_Setup &setup, Zephal_Report &report)) {
    fortrt::init(argc, argv);
    fortrt::set_window_autoclose(true);
    Zephal_ListingReport report;
    const std::string k = kind;
    fortrt::write_record(fortrt::star, " Running " + k + " data with " + setup.job + Zephal_ExeSuffix + ".");
    const bool defaults = fortrt::nargs() <= 1;
    // Whether a noise-data deck of the name asked for is already there, before set-up opens its
    // replacement.
    const bool deckWasThere = fortrt::inquire_exists(defaults ? setup.deck : fortrt::getarg(3));
    const bool ok = defaults ? Zephal_DefaultSetup(setup, report) : Zephal_CommandLineSetup(setup, report);
    bool ran = false;
    bool listingWritten = true;
    if (ok) {
        // A deck cut short or in another encoding is refused before anything is computed from it.
        if (Zephal_DeckWhole(setup.lastFieldEnd, report)) {
            run(setup, report);
            ran = true;
        }
        if (!Zephal_CloseWrite(Zephal_ListingUnit)) {
            report.ERRFLG = true;
            listingWritten = false;
        }
        fortrt::close(fortrt::iostat, Zephal_InputUnit);
    }
    // A run that failed (computed nothing, stopped at a record, or could not write its listing)
    // leaves a deck already there as it was: its failure is told by the listing and the exit
    // status, and an empty or partial deck must not take the place of the user's. Where there was
    // none, the deck is made as before, for a caller that copies it back.
    if ((!ran || report.ERRFLG) && deckWasThere)
        fortrt::abandon_replacement(setup.deckUnit);
    else if (!Zephal_CloseWrite(setup.deckUnit))
        report.ERRFLG = true;
    if (!report.ERRFLG) {
        fortrt::write_record(fortrt::star, " " + k + " data job complete!");
        fortrt::write_record(fortrt::star, " No errors detected.");
    } else {
        fortrt::write_record(fortrt::star, " " + k + " data job terminated!");
        fortrt::write_record(fortrt::star, " Error flag was set.");
        // The listing the messages went to: the default one by its file name, or the one the
        // command line named. A listing that could not be written was never there to check.
        const std::string listing = defaults ? setup.job + std::string(".OUT") : setup.listing;
        if (listingWritten && (defaults || fortrt::inquire_exists(setup.listing)))
            fortrt::write_record(fortrt::star, " Check file " + listing + " for error messages.");
    }
    return report.ExitStatus();
}
