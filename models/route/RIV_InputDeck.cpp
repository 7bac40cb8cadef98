/*
 * Turns the command line and the deck file into a filled Run. CommandLine opens the deck and the
 * log and derives the output names, then ReadInputDeck takes the deck card by card and hands each
 * section title to its reader, which consumes the lines of its section from the same unit. A
 * DeckReader counts the lines as they go by, so that a failure can find and show the line at
 * fault. Values are checked on the line that holds them, before the next one is read. EndOfDeck
 * then settles the metric, opens the grid outputs and links the names in the operation sets to
 * table numbers.
 */
#include "RIV_InputDeck.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <iterator>
#include <optional>
#include <string_view>

#include "RIV_InputEcho.h"
#include "RIV_Io.h"
#include "fortrt_limits.h"

#include <Metric_Support.h>
#include <ModelCommon_ByteOrderMark.h>
#include <RIV_DeckHeader.h>
#include <Zephal_NoiseDeckKeywords.h>

namespace rivvel {

// ---------------------------------------------------------------------------------------------
// Field readers
// ---------------------------------------------------------------------------------------------

bool ReadReal(std::string_view line, int col, double &value, int width, int decimals) {
    // Columns count from 1 and both ends are included: col 20 with width 9 takes columns 20 to 28.
    // As in Fortran, digits typed without a point get one from the format, so 123456 under F7.4 is
    // 12.3456. The caller's value is left alone when the read fails.
    std::string field = Columns(line, col, col + width - 1);
    double r = 0.0;
    if (fortrt::read(fortrt::iostat, field,
                     "(F" + std::to_string(width) + "." + std::to_string(decimals) + ")", r) != fortrt::OK)
        return false;
    value = r;
    return true;
}

bool ReadNumberField(std::string_view line, int col, double &value, int width) {
    std::string field = Columns(line, col, col + width - 1);
    int v = 0;
    fortrt::Status st = fortrt::read(fortrt::iostat, field, "(I" + std::to_string(width) + ")", v);
    if (st == fortrt::OK) {
        value = v;
        return true;
    }
    // Only text that is not an integer gets a second try as a real, such as 12.5; any other
    // failure of the integer read is final.
    return st == fortrt::ERR_BAD_INTEGER && ReadReal(line, col, value, width, 0);
}

// A whole number, or the nearest one to a number with decimals (every whole number is exact as a
// double, so the integer form reads unchanged).
bool ReadWhole(std::string_view line, int col, int &value, int width) {
    double r = 0.0;
    if (!ReadNumberField(line, col, r, width))
        return false;
    value = Nint(r);
    return true;
}

int WholeOf(double v) {
    return Nint(v);
}

bool HasLabel(std::string_view line, std::string_view label) {
    const std::string text = Upper(TrimLeft(std::string(line)));
    // Compares only the start of the line, ignoring case and leading blanks. A line shorter than
    // the label does not match, while "Names" does match the label "Name".
    return text.compare(0, label.size(), Upper(std::string(label))) == 0;
}

// Passes over the n lines that follow a counted list. A line that still reads as a record means
// the count in the deck is too low, and it would otherwise be dropped without a word.
void SkipAfterRecords(DeckReader &dr, int n, const std::string &problem,
                      std::initializer_list<CountedRecord> kinds) {
    std::string line;
    for (int k = 0; k < n; ++k) {
        if (!dr.Next(line))
            dr.Fail({problem});
        for (const CountedRecord &kind : kinds)
            if (kind.isRecord(line))
                RecordBeyondCount(dr, problem, kind.count);
    }
}

void RecordBeyondCount(DeckReader &dr, const std::string &problem, CountLine which) {
    // The enum value is the index into CountLines, so the enum and the table must keep the same
    // order.
    dr.Fail({problem, std::string("The line reads as one more record than the \"") +
                          CountLines[static_cast<int>(which)].label + "\" line above says."});
}

bool IsItemStart(const std::string &line) {
    if (!HasLabel(line, "Name"))
        return false;
    // HasLabel accepts any line that starts with "Name", so the equals sign decides: "Name  = X"
    // leaves "= X" and passes, "Names = X" leaves "s = X" and does not. The cut at 4 is within the
    // text because the label has just matched.
    const std::string after = TrimLeft(TrimLeft(line).substr(4));
    return !after.empty() && after[0] == '=';
}

// ---------------------------------------------------------------------------------------------
// Deck lines and messages
// ---------------------------------------------------------------------------------------------

bool DeckReader::Next(std::string &line) {
    // Counts the line before reading it, so a failed read is counted too and lineCounter can stand
    // one past the last line. End of file and a read error both give false.
    ++lineCounter;
    return fortrt::read_record(fortrt::iostat, DeckUnit, line) == fortrt::OK;
}

bool DeckReader::Skip(int n) {
    std::string line;
    for (int k = 0; k < n; ++k)
        if (!Next(line))
            return false;
    return true;
}

// Reads the deck again from the top up to lineCounter to recover the text of the line. If the
// counter is past the end of the deck, the last line that exists is shown.
void DeckReader::Locate() {
    fortrt::rewind(fortrt::iostat, DeckUnit);
    std::string line, last;
    for (int k = 0; k < lineCounter; ++k) {
        if (fortrt::read_record(fortrt::iostat, DeckUnit, line) != fortrt::OK)
            break;
        last = line;
    }
    Log("Problem detected at line number >" + Int(lineCounter, 5));
    Log("Error located at or above this line >" + Pad(last, 80));
}

void DeckReader::Fail(std::initializer_list<std::string> lines, bool locate, std::string stopText,
                      bool header) {
    Stop(lines, locate ? Located::LineAndDeck : Located::No, std::move(stopText), header);
}

void DeckReader::Stop(std::initializer_list<std::string> lines, Located located, std::string stopText,
                      bool header) {
    if (header)
        Log("***  READ ERROR FROM RIVVEL  ***");
    for (const std::string &l : lines)
        Log(l);
    if (located != Located::No)
        Locate();
    // A run reads the deck and the noise data it names: the line is told with its file.
    if (located == Located::LineAndDeck)
        Log("Problem detected in the deck >" + run_.inputName);
    StopRun(std::move(stopText));
}

void DeckReader::FailNamingTheDeck(std::initializer_list<std::string> lines) {
    // Asks for the line but not the closing deck message, since its callers already put the deck's
    // name in their text.
    Stop(lines, Located::Line, " Process Stopped.", true);
}

void DeckReader::Require(double value, const model::Range &range, const std::string &problem,
                         const char *field) {
    // The limits are tested on the value after conversion, so the message shows the number as it
    // was read and not the text typed.
    if (range.holds(value))
        return;
    FailNamingTheDeck({problem, std::string("The ") + field + " in the deck " + TrimRight(run_.inputName) +
                                    " is " + model::Shown(value) + "; it must lie within " + range.text() +
                                    "."});
}

// Refuses a number that a fixed-column read would cut short. The value crosses the edge only if
// the field's last column and the column after it are both filled. With columns 20 to 28,
// 1234567890 typed from column 20 would read as 123456789, ten times too small.
void DeckReader::RequireWithinField(const std::string &line, int col, int width, const std::string &problem,
                                    const char *label) {
    const std::size_t end = static_cast<std::size_t>(col + width - 1); // the first column after it
    if (line.size() <= end || line[end] == ' ' || line[end - 1] == ' ')
        return;
    // Takes the unbroken run of characters across the edge and splits it there. If no blank stands
    // before it, find_last_of gives npos, and adding 1 wraps to 0, the start of the line.
    const std::size_t from = line.find_last_of(' ', end - 1) + 1;
    const std::string inside = line.substr(from, end - from);
    const std::string past = line.substr(end, line.find(' ', end) - end);
    // Once the point lies inside the field, only trailing decimals are lost: 123456.789 in nine
    // columns reads as 123456.78 and is accepted. An exponent is refused, since losing part of it
    // would change the size of the number.
    if (inside.find('.') != std::string::npos && (inside + past).find_first_of("eE") == std::string::npos)
        return;
    const std::string runs = std::string("The value of \"") + label + "\" runs past its columns " +
                             std::to_string(col) + " to " + std::to_string(col + width - 1) + ".";
    if (problem.empty())
        Fail({runs});
    Fail({problem, runs});
}

void DeckReader::RequireValue(const std::string &line, int col, int width, const std::string &problem,
                              const char *label) {
    // A value stands in its columns after its label: blanks, tabs or nothing there are no value, and
    // a tab among a value's characters would stand for blanks the columns do not hold.
    const std::string field = Columns(line, col, col + width - 1);
    // A carriage return counts as blank, so a field holding nothing else is reported as empty.
    const bool empty = field.find_first_not_of(" \t\r") == std::string::npos;
    if (!empty && field.find('\t') == std::string::npos)
        return;
    const std::string what = std::string("The value of \"") + label + "\" " +
                             (empty ? "is empty." : "holds a tab; the deck's values stand in fixed columns.");
    if (problem.empty())
        Fail({what});
    Fail({problem, what});
}

void DeckReader::NoMatch(const std::string &name) {
    // Turns the line locator off, and the message gives the name that found no match instead.
    Fail({"Unable to find a match between the MOA names appearing",
          "under the MOA SPEC and the MOA names appearing", "under the operation cards.", "",
          "Is the name spelled the same in both places?", "Did you include a MOA SPEC ?",
          "Problem detected with >" + name},
         false);
}

// ---------------------------------------------------------------------------------------------
// Command line and output names
// ---------------------------------------------------------------------------------------------

namespace {

[[noreturn]] void CommandLineError(const std::string &note = std::string()) {
    if (!note.empty())
        Log(note);
    // Only short lines are padded, because padding to 40 would cut the longer ones.
    auto line = [](const std::string &s) { Log(s.size() < 40 ? Pad(s, 40) : s); };
    line("***  ERROR IN COMMAND-LINE-ARGUMENT  ***");
    line("Command line syntax ===> RIVVEL  Input File ");
    line(std::string(36, ' ') + "Name");
    line("<or>");
    line("");
    line("Command line syntax ===> RIVVEL  Input File  METRIC");
    line(std::string(36, ' ') + "Name");
    line("");
    line("where METRIC is one of the following:");
    line("LDN, LDNMR, LEQ, LMAX, CNEL, SEL, SELR, or SELU.");
    line("");
    line("Please try again.");
    line(" ");
    StopRun(" Process Stopped.");
}

// A metric argument begins with one of the metric words, all in capitals or all in small letters.
bool MetricAccepted(const std::string &m) {
    // Tests the start of the argument against each word as a whole, so "LDN" and "ldn" pass but
    // "Ldn" does not. The small-letter form is made by shifting each character, which works only
    // while the words hold nothing but capital letters.
    auto is = [&](std::string_view up) {
        if (m.size() < up.size())
            return false;
        const std::string head = m.substr(0, up.size());
        std::string low(up);
        for (char &c : low)
            c = static_cast<char>(c - 'A' + 'a');
        return head == up || head == low;
    };
    return std::any_of(std::begin(Metric_RivvelWords::All), std::end(Metric_RivvelWords::All), is);
}

// Derives the metric flags from the metric name.
void MetricStep(Run &run) {
    namespace W = Metric_RivvelWords;
    // Small letters are accepted on the command line, so that metric is raised to capitals here;
    // the deck's metric is compared as typed. The tests below match beginnings, so one name can
    // set several flags: LDNMR sets ldn through LDN, then onsetRate and pha.
    std::string m = run.cv.metricFromCommandLine ? Upper(run.cv.metric) : run.cv.metric;
    Options &o = run.opt;
    auto head = [&](std::string_view t) { return m.compare(0, t.size(), t) == 0 && m.size() >= t.size(); };
    if (head(W::SEL))
        o.sel = true;
    if (head(W::LEQ))
        o.leq = true;
    if (head(W::LMAX))
        o.lmax = true;
    if (head(W::CNEL))
        o.cnel = true;
    if (head(W::CNELR))
        o.onsetRate = true;
    if (head(W::LDN))
        o.ldn = true;
    if (head(W::SELR) || head(W::LDNMR)) {
        o.onsetRate = true;
        o.pha = true;
    }
    // Must stay after the SEL test, which has already set sel for this name, as SELU begins with
    // SEL.
    if (head(W::SELU)) {
        o.sel = false;
        o.selu = true;
    }
}

bool MetricChosen(const Options &o) {
    // Leaves out selu, so under SELU the card loop calls MetricStep again for later cards; each
    // call gives the same flags.
    return o.sel || o.leq || o.lmax || o.cnel || o.ldn;
}

void OpenOutput(fortrt::Unit unit, const std::string &name) {
    fortrt::OpenSpec spec;
    spec.file = name;
    spec.status = fortrt::FileStatus::Replace;
    spec.action = fortrt::Action::Write;
    if (fortrt::open(fortrt::iostat, unit, spec) != fortrt::OK) {
        Log("***  ERROR FROM RIVVEL  ***");
        Log("Unable to create the file >" + name);
        StopRun(" Process Stopped.");
    }
}

// Works in a set order: the deck is opened first and stays open on its unit for the card loop,
// then the optional metric is checked, and the log comes last because its name contains the
// metric.
void CommandLine(Run &run) {
    int nargs = fortrt::iargc();
    if (nargs < 1 || nargs > 2)
        CommandLineError();
    std::string arg1 = fortrt::getarg(1);
    std::string arg2 = nargs == 2 ? fortrt::getarg(2) : std::string();
    fortrt::OpenSpec deck;
    deck.file = arg1;
    deck.status = fortrt::FileStatus::Old;
    deck.action = fortrt::Action::Read;
    if (arg1.empty() || arg1.size() > 80 || fortrt::open(fortrt::iostat, DeckUnit, deck) != fortrt::OK) {
        Log("***  READ ERROR FROM RIVVEL  ***");
        Log("File Not Found > " + Pad(arg1, 80));
        StopRun(" Process Stopped. Please try again.");
    }
    run.inputName = arg1;
    std::string base = BaseName(arg1);
    if (nargs == 2) {
        // The metric is also part of the output names: a longer argument would be cut, and the outputs
        // would go under a different name than the one typed.
        if (arg2.size() > 5)
            CommandLineError("The METRIC argument is limited to 5 characters; \"" + arg2 + "\" is longer.");
        if (!MetricAccepted(arg2))
            CommandLineError();
        run.metricArg = arg2;
        run.cv.metric = Pad(arg2, 5);
        run.cv.metricFromCommandLine = true;
        // The base name ends in a dot, which is taken off and put back around the metric:
        // "runs/alpha." with ldn becomes "runs/alpha_ldn.", and the log is then
        // "runs/alpha_ldn.txt". An empty base is passed over here, since taking 1 from its size
        // would wrap, and is refused just below.
        if (!base.empty())
            base = base.substr(0, base.size() - 1) + "_" + TrimRight(arg2) + ".";
    }
    if (base.empty())
        CommandLineError();
    run.baseName = base;
    run.logName = base + "txt";
    run.gridName = base + "grd";
    run.mapName = base + "map";
    fortrt::OpenSpec log;
    log.file = run.logName;
    log.status = fortrt::FileStatus::Replace;
    log.action = fortrt::Action::Write;
    log.shown = true; // the log names files as the system does
    if (fortrt::open(fortrt::iostat, LogUnit, log) != fortrt::OK)
        CommandLineError();
    fortrt::DateTime now = fortrt::now();
    run.startYear = now.year;
    run.startMonth = now.month;
    run.startDay = now.day;
    run.startHour = now.hour;
    run.startMinute = now.minute;
    run.startSecond = now.second;
}

// ---------------------------------------------------------------------------------------------
// Cards without a section of their own
// ---------------------------------------------------------------------------------------------

void ReadHeader(DeckReader &dr) {
    // Reads by position alone, counting from the title line: the version is on the second line
    // after it, the case name on the sixth and the site name on the seventh. Five more lines are
    // then passed over, so a line added to or taken from the header shifts all that follows.
    Run &run = dr.run();
    std::string line;
    auto fail = [&]() {
        LogRaw("Error reading input file on line:" + Int(dr.lineCounter, 6));
        StopRun(" Process Stopped.");
    };
    // A blank version would read as 0.
    if (!dr.Skip(1) || !dr.Next(line) ||
        Columns(line, 10, 13).find_first_not_of(" \r") == std::string::npos ||
        !ReadReal(line, 10, run.cv.version, 4, 1))
        fail();
    if (!dr.Skip(3) || !dr.Next(line))
        fail();
    constexpr int nameEnd = RIV_DeckHeader::NameColumn + RIV_DeckHeader::NameWidth - 1;
    run.cv.caseName = Columns(line, RIV_DeckHeader::NameColumn, nameEnd);
    if (!dr.Next(line))
        fail();
    run.cv.siteName = Columns(line, RIV_DeckHeader::NameColumn, nameEnd);
    if (!dr.Skip(5))
        fail();
}

// Reads the section as a fixed sequence of lines. The skips pass over lines between the groups,
// and each value line must begin with its label, so a missing or extra line is caught at the next
// label and not read as another value.
void ReadCase(DeckReader &dr) {
    Run &run = dr.run();
    CaseValues &cv = run.cv;
    auto fail = [&]() { dr.Fail({"Input format problem detected in CASE Section."}); };
    std::string line;
    auto skip = [&](int n) {
        if (!dr.Skip(n))
            fail();
    };
    // Each value is on the next line, after its label, in its own field.
    auto next = [&](const char *label) {
        if (!dr.Next(line))
            fail();
        if (!HasLabel(line, label))
            dr.Fail({"Input format problem detected in CASE Section.",
                     std::string("The line should begin with \"") + label + "\"."});
    };
    // Each value is checked on its own line, so that the line locator names it.
    const std::string problem = "Input format problem detected in CASE Section.";
    auto withinField = [&](const char *label, int col, int width) {
        dr.RequireWithinField(line, col, width, problem, label);
    };
    // The order of the checks matters: a value past its columns would be read cut, and a blank one
    // could read as 0, so both are refused before the conversion. The range is tested last, on the
    // converted number.
    auto number = [&](const char *label, int col, double &v, const model::Range &range, const char *field) {
        next(label);
        withinField(label, col, 10);
        dr.RequireValue(line, col, 10, problem, label);
        if (!ReadNumberField(line, col, v))
            fail();
        dr.Require(v, range, problem, field);
    };
    auto whole = [&](const char *label, int col, int &v, int width) {
        next(label);
        withinField(label, col, width);
        dr.RequireValue(line, col, width, problem, label);
        if (!ReadWhole(line, col, v, width))
            fail();
    };
    auto real = [&](const char *label, int col, double &v, int width, const model::Range &range,
                    const char *field) {
        next(label);
        withinField(label, col, width);
        dr.RequireValue(line, col, width, problem, label);
        if (!ReadReal(line, col, v, width))
            fail();
        dr.Require(v, range, problem, field);
    };
    auto wholeIn = [&](const char *label, int col, int &v, int width, const model::Range &range,
                       const char *field) {
        whole(label, col, v, width);
        dr.Require(v, range, problem, field);
    };
    auto yesNo = [&](const char *label, std::string &v) {
        next(label);
        v = Columns(line, 29, 31);
        // Takes exactly three columns in capitals, so NO has to be followed by a blank.
        if (v != "YES" && v != "NO ")
            dr.Fail({"Input format problem detected in CASE Section.",
                     std::string("\"") + label + "\" must be YES or NO."});
    };
    skip(1);
    next("Noise Metric");
    // A metric from the command line wins over the deck's, but the deck must still hold the line,
    // since next has already tested its label.
    if (!cv.metricFromCommandLine) {
        dr.RequireText(line, 16, 5, problem, "Noise Metric");
        cv.metric = Columns(line, 16, 20);
    }
    skip(1);
    number("Reference Point Longitude", 40, cv.refLon, RangeOf("Reference Point Longitude"),
           "Reference Point Longitude (deg east)");
    number("Reference Point Latitude", 40, cv.refLat, RangeOf("Reference Point Latitude"),
           "Reference Point Latitude (deg north)");
    skip(1);
    number("Reference Point X", 26, cv.refX, RangeOf("Reference Point X"), "Reference Point X (ft)");
    number("Reference Point Y", 26, cv.refY, RangeOf("Reference Point Y"), "Reference Point Y (ft)");
    skip(1);
    // The grid's extent and node counts are divisors everywhere: values that would divide by zero or
    // give a grid without cells are refused rather than turned into meaningless levels.
    const auto refuseGrid = [&]() {
        dr.Fail({"Input format problem detected in CASE Section.",
                 "The grid needs at least 2 points in X and in Y, and Right X and Upper Y",
                 "must be greater than Left X and Lower Y."});
    };
    real("Grid Left X", 20, cv.leftX, 9, RangeOf("Grid Left X"), "Grid Left X (ft)");
    real("Grid Right X", 20, cv.rightX, 9, RangeOf("Grid Right X"), "Grid Right X (ft)");
    // Written as a negated comparison so that a value that is not a number is refused as well as
    // an empty or reversed extent.
    if (!(cv.rightX > cv.leftX))
        refuseGrid();
    real("Grid Lower Y", 20, cv.lowerY, 9, RangeOf("Grid Lower Y"), "Grid Lower Y (ft)");
    real("Grid Upper Y", 20, cv.upperY, 9, RangeOf("Grid Upper Y"), "Grid Upper Y (ft)");
    if (!(cv.upperY > cv.lowerY))
        refuseGrid();
    skip(1);
    whole("Num X Grid Points", 21, cv.nx, 12);
    // At least 2 nodes are needed because the steps below divide by nx - 1 and ny - 1.
    if (cv.nx < 2)
        refuseGrid();
    whole("Num Y Grid Points", 21, cv.ny, 12);
    if (cv.ny < 2)
        refuseGrid();
    if (!fortrt::grid_nodes_fit(cv.nx, cv.ny))
        dr.Fail({"Input format problem detected in CASE Section.",
                 "The grid may have at most " + std::to_string(fortrt::max_grid_nodes) +
                     " points; the deck asks for",
                 Int(cv.nx, 12) + " by" + Int(cv.ny, 12) + "."});
    skip(1);
    wholeIn("Temperature", 31, cv.temperature, 10, RangeOf("Temperature"), "Temperature (F)");
    wholeIn("Relative Humidity", 31, cv.humidity, 10, RangeOf("Relative Humidity"), "Relative Humidity (%)");
    real("Atmospheric Pressure", 31, cv.pressure, 15, RangeOf("Atmospheric Pressure"),
         "Atmospheric Pressure (inHg)");
    skip(1);
    real("Average Flying Days per Month", 33, cv.flyingDays, 12, RangeOf("Average Flying Days per Month"),
         "Average Flying Days per Month");
    skip(1);
    number("Noise Calculation Cutoff", 33, cv.cutoff, model::kFinite, "Noise Calculation Cutoff (dB)");
    skip(1);
    yesNo("Calculate Grid", cv.calcGrid);
    yesNo("Calculate Specific Points", cv.calcPoints);
    skip(4);
    // The nodes include both edges, so there is one step fewer than nodes: 0 to 100000 ft with 101
    // points gives 1000 ft. The spacing kept for the resolution warning is the smaller of the two
    // steps.
    cv.dx = (cv.rightX - cv.leftX) / (cv.nx - 1);
    cv.dy = (cv.upperY - cv.lowerY) / (cv.ny - 1);
    cv.spacing = std::min(cv.dx, cv.dy);
}

// Reads one corner line with latitude in columns 1 to 16 and longitude in columns 21 to 36. A
// false return may leave c partly filled, so the caller has to stop on it.
bool ReadCorner(const std::string &line, Corner &c) {
    // Every field holds a number: a blank one would read as 0 degrees, minutes or seconds.
    for (const auto &[from, to] : {std::pair{1, 3}, {5, 6}, {8, 14}, {21, 23}, {25, 26}, {28, 34}})
        if (Columns(line, from, to).find_first_not_of(" \r") == std::string::npos)
            return false;
    double latSec = 0, lonSec = 0;
    if (!ReadWhole(line, 1, c.latDeg, 3) || !ReadWhole(line, 5, c.latMin, 2) ||
        !ReadReal(line, 8, latSec, 7, 4) || !ReadWhole(line, 21, c.lonDeg, 3) ||
        !ReadWhole(line, 25, c.lonMin, 2) || !ReadReal(line, 28, lonSec, 7, 4))
        return false;
    c.latHem = Columns(line, 16, 16)[0];
    c.lonHem = Columns(line, 36, 36)[0];
    // The kept seconds lose their decimals, while the decimal degrees below use the full value: 38
    // 30 36.5 keeps 36 but adds 36.5 / 3600.
    c.latSec = Trunc(latSec);
    c.lonSec = Trunc(lonSec);
    c.lat = c.latDeg + c.latMin / 60.0 + latSec / 3600.0;
    c.lon = c.lonDeg + c.lonMin / 60.0 + lonSec / 3600.0;
    // The sign goes on after the sum, so minutes and seconds count in the same direction as the
    // degrees: 117 30 00 W becomes -117.5 and not -116.5. A letter other than S or W leaves the
    // value positive.
    if (c.latHem == 'S' || c.latHem == 's')
        c.lat = -c.lat;
    if (c.lonHem == 'W' || c.lonHem == 'w')
        c.lon = -c.lon;
    return true;
}

void ReadLocation(DeckReader &dr) {
    Run &run = dr.run();
    Location &loc = run.loc;
    std::string line;
    auto fail = [&]() {
        dr.Fail({"Input format problem detected in LOCATION."}, true, " Process Stopped.", false);
    };
    // Each corner is checked as soon as its line is read, so that the line locator names it.
    const std::string problem = "Input format problem detected in LOCATION.";
    for (Corner &c : loc.corner) {
        if (!dr.Next(line) || !ReadCorner(line, c)) {
            Log("*** READ ERROR FROM RIVVEL ***");
            fail();
        }
        Require(dr, c.lat, RangeOf(TableRecord::LocationCorner, 1), problem);
        Require(dr, c.lon, RangeOf(TableRecord::LocationCorner, 4), problem);
    }
    if (!dr.Skip(1)) {
        Log("*** READ ERROR FROM RIVVEL ***");
        fail();
    }
    loc.present = true;
    double lon1 = loc.corner[0].lon, lon2 = loc.corner[1].lon;
    // Zones are 6 degrees wide and count from 1 at 180 west. Corners at -117.5 and -116.5 have the
    // mean -117, so 63 / 6 + 1 = 11.5 is cut to zone 11, and its central meridian is 6 * 11 - 183
    // = -117.
    loc.utmZone = Trunc(((lon1 + lon2) / 2.0 + 180.0) / 6.0 + 1.0);
    double cm = 6.0 * loc.utmZone - 183.0;
    loc.cmLetter = cm < 0 ? 'W' : 'E';
    // The zone comes from the mean longitude, so a wide pair of corners can fail. For -120 and
    // -100 the zone is 12 with its meridian at -111: the first corner is exactly 9 degrees away
    // and passes, the second is 11 away and stops the run.
    if (std::fabs(cm - lon1) > 9.0 || std::fabs(lon2 - cm) > 9.0) {
        Log("*** WARNING FROM RIVVEL ***");
        Log("The UTM grid zone is found to be " + Int(loc.utmZone, 3));
        Log("The central meridian for this zone is " + Fixed(std::fabs(cm), 5, 0) + " " +
            (cm < 0 ? "W" : "E") + " decimal degrees.");
        Log("");
        Log("Under the location keyword appear the longitudes that");
        Log("define the two corners of the grid. These longitudes");
        Log("must be within 9 degress of the central meridian.");
        Log("Otherwise, significant errors may be introduced");
        Log("when mapping from a spherical coordinate system");
        Log("to a flat earth coordinate system.");
        Log("");
        Log("This warning can be ignored if a REM, *, or COMMENT");
        Log("statement is inserted before the LOCATION keyword.");
        Log("EXAMPLE INSERT ==> REM LOCATION");
        Log("Rerun RIVVEL.");
        Log("");
        Log("Note - Remember to restore the LOCATION keyword to its");
        Log("       original form before opening the input file");
        Log("       using RIVOPS.");
        StopRun(" Process Stopped.");
    }
}

void ReadAreaSpec(DeckReader &dr) {
    Run &run = dr.run();
    ++run.areaCards;
    // Tested before the count is used as an index into areas and areaResults, so a surplus card
    // stops the run and is not stored beyond the declared number.
    if (run.areaCards > run.declaredAreas)
        dr.Fail({"Number of MOAs appearing in SETUP PARAMETERS does not",
                 "agree with the total number of MOA and AREA SPECIFICATION",
                 "cards. Count the number of MOA and AREA SPECIFICATION",
                 "cards. Compare this total with the number specified in", "SETUP PARAMETERS."},
                false);
    std::string line;
    // Starts blank so that a failure before the name has been read still has something to print.
    std::string name = Pad("", NameWidth);
    auto fail = [&]() {
        dr.Fail({"Input format problem detected in AREA SPECIFICATION.",
                 "Check airspace >" + Pad(name, NameWidth)});
    };
    if (!dr.Next(line))
        fail();
    name = Pad(Upper(TrimLeft(line)), NameWidth);
    OperatingArea &a = run.areas[run.areaCards - 1];
    a = OperatingArea();
    a.name = name;
    // Marks the area as known only by its size; GridCheck and the grid writer pass over areas that
    // have no boundary.
    a.vertexCount = AreaWithoutBoundary;
    double size = 0, floor = 0, ceiling = 0;
    if (!dr.Next(line) || !ReadFree(line, size))
        fail();
    if (!dr.Next(line) || !ReadFree(line, floor, ceiling))
        fail();
    const std::string problem = "Input format problem detected in AREA SPECIFICATION.";
    Require(dr, size, RangeOf(TableRecord::AreaSize, 1), problem);
    Require(dr, floor, RangeOf(TableRecord::AreaHeights, 1), problem);
    Require(dr, ceiling, RangeOf(TableRecord::AreaHeights, 2), problem);
    a.area = size;
    // Heights are cut to whole feet, and the floor and ceiling below are taken from the cut values
    // so that both pairs agree: 500.9 is kept as 500.
    a.floorFt = Trunc(floor);
    a.ceilingFt = Trunc(ceiling);
    a.floor = a.floorFt;
    a.ceiling = a.ceilingFt;
    // The result record shares its index with the area, so the two tables have to be filled in
    // step.
    AreaResult &r = run.areaResults[run.areaCards - 1];
    r = AreaResult();
    r.name = name;
}

void ReadImportSel(DeckReader &dr) {
    Run &run = dr.run();
    std::string line;
    std::string name = Pad("", NameWidth);
    auto fail = [&]() {
        dr.Fail(
            {"Input format problem detected in IMPORT SEL.", "Problem detected under mission name >" + name});
    };
    if (!dr.Next(line))
        fail();
    name = Pad(Upper(TrimLeft(line)), NameWidth);
    // LookupName counts from 1 and gives 0 for no match. The mission must already be in the table,
    // so this card has to follow the MISSIONS section.
    int mi = LookupName(run.missions, name, [](const Mission &m) { return m.name; });
    if (mi == 0)
        dr.NoMatch(name);
    Mission &m = run.missions[mi - 1];
    // The code 999 marks a mission that brings its own SEL values; for another code the imported
    // data are refused.
    if (m.profileNumber != 999)
        dr.Fail({"Mission name >" + name + " has a raw SEL dataset. The ID code",
                 "should be set to 999 but instead is >" + Int(m.profileNumber, 5),
                 "Please correct discrepancy in the input file."},
                false);
    for (int l = 0; l < 10; ++l) {
        // Ten lines of five numbers fill two tables, the first five lines going to importSel1 and
        // the rest to importSel2. The seventh line, l = 6, starts at importSel2[(6 - 5) * 5],
        // which is element 5.
        double *t = l < 5 ? &m.importSel1[l * 5] : &m.importSel2[(l - 5) * 5];
        if (!dr.Next(line) || !ReadFree(line, t[0], t[1], t[2], t[3], t[4]))
            fail();
    }
}

void EndOfDeck(Run &run, bool endCard) {
    if (!endCard && run.opt.diagnostics) {
        Log("***  WARNING FROM RIVVEL  ***");
        Log("Keyword END was not found.");
        Log("");
    }
    fortrt::close(fortrt::iostat, DeckUnit);
    // The limit concerns only the specific point analysis, so a deck without points may hold more
    // missions.
    if (run.NumPoints() > 0 && run.moaMissionTotal + run.mtrMissionTotal > MaxContributors) {
        Log("*** Exceeded RIVVEL Program Limitation ***");
        Log("The specific point analysis feature limits the total");
        Log("number of missions - summed over all airspaces - to 5000.");
        Log("");
        Log("If the current case can not be run with a lower");
        Log("number of airspaces or aircraft missions,");
        Log("please ask the maintainers of the Sondrel suite");
        Log("for a version built with larger tables.");
        Log("");
        StopRun(" Process Stopped.");
    }
    if (run.cv.metricFromCommandLine)
        MetricStep(run);
    Options &o = run.opt;
    // Includes selu, since SELU clears sel and would otherwise look like no metric at all. If
    // nothing was chosen, the run falls back to ldn with the onset rate on.
    if (!(o.sel || o.leq || o.lmax || o.cnel || o.ldn || o.selu)) {
        o.ldn = true;
        o.onsetRate = true;
    }
    if (!o.noGrid && !o.onlySpecificPoint) {
        // The grid file is created before any noise is computed, so a name that cannot be written
        // stops the run early. The flag goes up only after the open has succeeded, because
        // OpenOutput does not return on failure.
        OpenOutput(GridUnit, run.gridName);
        run.gridFileOpen = true;
        if (o.asciiGrid)
            OpenOutput(MapUnit, run.mapName);
    }
    if (!o.noReport)
        ECHOINPUT(run);
    LinkOperationSets(run);
}

// The section cards, in the order they are tried, and their readers. The header and the CASE
// section are required. An airspace section may be left out, title and body, and its tables stay
// empty; its body is known by the count line that opens it, and a body met without its title (a
// title lost from the deck) is refused, since it would run as if the section were empty.
struct SectionCard {
    const char *keyword;
    void (*read)(DeckReader &);
    std::optional<CountLine> body; // none: the section is required
};
// The position in this table is also the index into seen in ReadInputDeck. No keyword is the
// beginning of another, so a card can match only one entry; a new title has to keep that true.
const SectionCard SectionCards[] = {
    {"RIVVEL INPUT FILE", ReadHeader, std::nullopt},
    {"CASE", ReadCase, std::nullopt},
    {"MOAS", ReadMOAS, CountLine::Moas},
    {"MTRS", ReadMTRS, CountLine::Mtrs},
    {"SPECIFIC CALCULATION", ReadSpecificPoints, CountLine::SpecificPoints},
    {"AVOIDANCE AREAS", ReadAvoidanceAreas, CountLine::AvoidanceAreas},
    {"MISSIONS", ReadMissions, CountLine::Missions},
    {"MOA OPERATION SETS", ReadMoaOperationSets, CountLine::MoaSets},
    {"MTR OPERATION SETS", ReadMtrOperationSets, CountLine::MtrSets},
};

[[noreturn]] void FailWithoutTitle(DeckReader &dr, const SectionCard &section) {
    dr.Fail({std::string("Input format problem detected in ") + section.keyword + ".",
             std::string("The deck holds no \"") + section.keyword + "\" section title line."});
}

// The option cards and the flag each sets.
struct OptionCard {
    const char *keyword;
    // A pointer to the member lets one loop set whichever flag belongs to the card, so a new
    // switch needs only a field in Options and a row in the table.
    bool Options::*flag;
};
const OptionCard OptionCards[] = {
    {"DIAGNOSTICS", &Options::diagnostics}, {"NO REPORT", &Options::noReport},
    {"ONLY TRACK", &Options::onlyTrack},    {"ONLY MOA", &Options::onlyMoa},
    {"NO GRID", &Options::noGrid},          {"TAPER 1", &Options::taper1},
    {"TAPER 2", &Options::taper2},          {"TAPER 5", &Options::taper5},
    {"ASCII GRID", &Options::asciiGrid},    {"ONLY SPECIFIC POINT", &Options::onlySpecificPoint},
};

bool Starts(const std::string &card, const char *key) {
    // Compares letter by letter with regard to case, so the card has to be in capitals already, as
    // ReadInputDeck makes it.
    return card.compare(0, std::strlen(key), key) == 0;
}

} // namespace

std::vector<std::string> SectionTitles() {
    std::vector<std::string> titles;
    for (const SectionCard &sc : SectionCards)
        titles.push_back(sc.keyword);
    return titles;
}

// Keeps the folder and the final dot, so outputs land beside the deck: "runs/alpha.inp" gives
// "runs/alpha.". A dot in a folder name does not count: in "runs.v2/alpha" it stands at 4, before
// the file name at 8, and the result is empty, which CommandLine refuses.
std::string BaseName(std::string_view inputName) {
    std::size_t sep = inputName.find_last_of("/\\");
    std::size_t from = sep == std::string_view::npos ? 0 : sep + 1;
    std::size_t dot = inputName.find_last_of('.');
    if (dot == std::string_view::npos || dot < from)
        return std::string();
    return std::string(inputName.substr(0, dot + 1));
}

// Fills in the numbers, counted from 1, that stand for the names in each set. A name without a
// match leaves its number as it was and does not stop the run here.
void LinkOperationSets(Run &run) {
    for (MoaSet &set : run.moaSets) {
        for (int a = 0; a < set.AreaCount(); ++a) {
            int k = LookupName(run.areas, set.areaNames[a], [](const OperatingArea &x) { return x.name; });
            if (k > 0)
                set.areaNums[a] = k;
        }
        for (int m = 0; m < set.MissionCount(); ++m) {
            int k = LookupName(run.missions, set.missionNames[m], [](const Mission &x) { return x.name; });
            if (k > 0)
                set.missionNums[m] = k;
        }
    }
}

void ReadInputDeck(Run &run) {
    CommandLine(run);
    DeckReader dr(run);
    std::string line;
    bool endCard = false;
    bool seen[std::size(SectionCards)] = {};
    for (;;) {
        // Counts and reads by hand and does not call Next, because the loop must tell the end of
        // the deck, which is normal, from a read error, which stops the run.
        ++dr.lineCounter;
        fortrt::Status st = fortrt::read_record(fortrt::iostat, DeckUnit, line);
        if (st == fortrt::END)
            break;
        if (st != fortrt::OK) {
            LogRaw("Error reading input file on line:" + Int(dr.lineCounter, 6));
            StopRun(" Process Stopped.");
        }
        // A mark would hide the deck's first title, and the deck would be refused far below it.
        if (dr.lineCounter == 1)
            if (const char *encoding = model::ByteOrderMarkEncoding(line))
                dr.FailNamingTheDeck({"Line 1 of the deck " + TrimRight(run.inputName) +
                                      " begins with the byte-order mark of " + encoding +
                                      "; the deck must be plain text."});
        // The card is a copy in capitals made before a section reader moves on through the deck,
        // so the tests further down still see the title line and not the last line of the section.
        std::string card = Upper(TrimLeft(Pad(line, 80)));
        for (std::size_t k = 0; k < std::size(SectionCards); ++k)
            if (Starts(card, SectionCards[k].keyword)) {
                // Set before the body is read, so that the body's count line is not taken for one
                // that has lost its title.
                seen[k] = true;
                SectionCards[k].read(dr);
            } else if (const std::optional<CountLine> body = SectionCards[k].body;
                       body && !seen[k] && HasLabel(card, CountLines[static_cast<int>(*body)].label)) {
                FailWithoutTitle(dr, SectionCards[k]);
            }
        if (Starts(card, Zephal_NoiseDeckKeywords::FlightNoise))
            break;
        if (run.cv.calcGrid == "YES")
            run.opt.noGrid = false;
        else if (run.cv.calcGrid.compare(0, 2, "NO") == 0)
            run.opt.noGrid = true;
        if (Starts(card, "AREA SPEC"))
            ReadAreaSpec(dr);
        if (Starts(card, "IMPORT SEL"))
            ReadImportSel(dr);
        if (Starts(card, "LOCATION"))
            ReadLocation(dr);
        // Skips the option and metric steps for remarks. A remark in front of a keyword also
        // switches that card off, as the keyword no longer starts the line: "REM LOCATION" is not
        // read as a location.
        if (Starts(card, "COMMENT") || Starts(card, "REM") || Starts(card, "*") || Starts(card, "CLEAR"))
            continue;
        for (const OptionCard &oc : OptionCards)
            if (Starts(card, oc.keyword))
                run.opt.*oc.flag = true;
        if (Starts(card, "PHA"))
            run.opt.pha = true;
        else if (Starts(card, "END")) {
            endCard = true;
            break;
        }
        // The deck's metric is known only once CASE has been read, so this is tried after each
        // card until one of the tested flags is set.
        if (!MetricChosen(run.opt))
            MetricStep(run);
    }
    // A section with a body label may be absent and leaves its tables empty; the header and CASE
    // have none and must have been seen. This can be judged only after the loop, when no more
    // titles can come.
    for (std::size_t k = 0; k < std::size(SectionCards); ++k)
        if (!seen[k] && !SectionCards[k].body)
            FailWithoutTitle(dr, SectionCards[k]);
    EndOfDeck(run, endCard);
}

} // namespace rivvel
