#include "TESSAM_RunFile.h"

#include "TESSAM_Data.h"
#include "TESSAM_Files.h"
#include "TESSAM_Output.h"
#include "TESSAM_Text.h"

#include <ModelCommon_Limits.h>
#include <OPS_RunFileColumns.h>
#include <fortrt.h>

#include <initializer_list>

#include <Metric_Support.h>
#include <algorithm>
#include <cmath>
#include <limits>

namespace tessam {

namespace {

// The run file being read, with the line count that every message carries.
class RunReader {
public:
    explicit RunReader(TESSAM_Program &p) : p_(p) {}

    void open() {
        const std::string path = TESSAM_FilePath("", p_.run.runfilename);
        if (p_.out)
            p_.out->runPath = path;
        if (!file_.open(path))
            fail(0, "File not found");
    }

    // The next line; at the end of the file the run stops with `eofMessage`, on a read error with
    // `readMessage`.
    std::string next(const char *eofMessage, const char *readMessage) {
        std::string line;
        ++number_;
        if (!file_.read(line))
            fail(number_, file_.failed() ? readMessage : eofMessage);
        return line;
    }

    [[noreturn]] void fail(int line, const char *message) {
        ERRMSG(p_, kRunFileError, line, message);
        throw TESSAM_Stop{1}; // not reached: run-file errors always stop
    }

    int number() const { return number_; }
    void close() { file_.close(); }

    // A line whose fields do not read ends the run with `message`; one that holds a character in a
    // blank column just beside a number (a digit the number's columns would leave out) is refused
    // naming the column.
    void check(const TESSAM_Record &rec, const char *message) {
        // The fields stand in fixed columns: a tab would move every field after it.
        if (rec.line().find('\t') != std::string_view::npos)
            fail(number_, "The line holds a tab; its fields stand in fixed columns, Line");
        if (!rec.ok)
            fail(number_, message);
        if (const TESSAM_Record::Stray s = rec.stray(); s.column)
            fail(number_, ("Column " + std::to_string(s.column) + ", beside the number in columns " +
                           std::to_string(s.first) + "-" + std::to_string(s.last) +
                           ", holds a character where the run file leaves a blank, Line")
                              .c_str());
    }

private:
    TESSAM_Program &p_;
    TESSAM_LineFile file_{kUnitRun};
    int number_ = 0;
};

// A switch field holds one of its two keywords (after normalisation); anything else means the
// line is not the record its place needs.
void requireSwitch(RunReader &in, const std::string &value, const char *on, const char *off,
                   const char *message) {
    const std::string v = trimRight(value);
    if (v != on && v != off)
        in.fail(in.number(), message);
}

// The values of the current line must lie within their ranges; the first outside ends the run
// naming its field.
struct RangedValue {
    double value;
    const model::Range &range;
    const char *field;
};
void requireRanges(RunReader &in, std::initializer_list<RangedValue> values) {
    for (const RangedValue &v : values)
        if (!v.range.holds(v.value))
            in.fail(in.number(), (std::string("The ") + v.field + " " + model::Shown(v.value) +
                                  " must lie within " + v.range.text() + " on Line")
                                     .c_str());
}

// The part of a spacing by which a grid's extent may miss a multiple of it and still be one.
constexpr float kExtentFraction = 1.0e-4f;

} // namespace

bool TESSAM_FitExtent(float &minimum, float &maximum, float spacing) {
    if (!(spacing > 0))
        return false;
    // A run file writes the corners and the spacing with decimals, which single precision takes in
    // to within a few units of its last place: a difference that far from a multiple is one.
    const float remainder = std::fabs(std::fmod(maximum - minimum, spacing));
    const float ulp = std::nextafter(std::max(std::fabs(minimum), std::fabs(maximum)),
                                     std::numeric_limits<float>::infinity()) -
                      std::max(std::fabs(minimum), std::fabs(maximum));
    const float tolerance = std::max(kExtentFraction * spacing, 8.0f * ulp);
    if (remainder <= tolerance || spacing - remainder <= tolerance)
        return true;
    minimum = std::trunc(minimum);
    maximum = std::trunc(maximum);
    // Multiples of a spacing p/q (in lowest terms) fall on whole feet every p feet, so a search
    // over a few spacings' worth of whole feet finds one whenever one exists.
    const double limit = std::min(10.0 * std::ceil(spacing) + 10.0, 1.0e7);
    for (double step = 0; step <= limit; ++step) {
        if (std::fmod(maximum - minimum, spacing) == 0.0f)
            return true;
        maximum += 1.0f;
    }
    return false;
}

namespace {

using Field = OPS_DeckField;
namespace Col = OPS_RunFileColumns;

std::string textOf(const TESSAM_Record &rec, const Field &f) {
    return rec.text(f.First, f.Last());
}
float realOf(TESSAM_Record &rec, const Field &f, int implied = 0) {
    return rec.real(f.First, f.Last(), implied);
}
int integerOf(TESSAM_Record &rec, const Field &f) {
    return rec.integer(f.First, f.Last());
}

// A count of the lines that follow left blank would read as 0, and the lines it counts as the next
// records: the run stops naming its line.
void requireCount(RunReader &in, const std::string &line, const Field &f) {
    if (trimRight(columns(line, f.First, f.Last())).empty())
        in.fail(in.number(), "A count of the lines that follow is blank, Line");
}

// Record 1: the keyword line.
void readKeywordLine(RunReader &in) {
    std::string line = in.next("Early EOF", "Error reading RUN keyword");
    UPADJ(line);
    if (line.compare(0, 3, "RUN") != 0)
        in.fail(in.number(), "RUN keyword expected & not found.");
}

// Record 2: name, version, date, time, description count.
void readNameLine(RunReader &in, TESSAM_Run &r) {
    const std::string line = in.next("Early EOF", "Error reading Line");
    TESSAM_Record rec(line);
    std::string name = textOf(rec, Col::Name::FileName);
    r.version = realOf(rec, Col::Name::Version, 1);
    r.nDescr = integerOf(rec, Col::Name::NumDescriptionLines);
    r.runDate = textOf(rec, Col::Name::Date);
    r.runTime = textOf(rec, Col::Name::Time);
    in.check(rec, "Error reading Line");
    requireCount(in, line, Col::Name::NumDescriptionLines);
    LOWADJ(name);
    if (name != r.runfilename)
        in.fail(in.number(), "The Run file on the command line does not match the filename in the Run file");
    if (static_cast<int>(r.version) != 7)
        in.fail(in.number(), "Tessam 7.x not being reported on Line");
    // A count below 0 is a damaged run file, not a run without description lines.
    requireRanges(in, {{static_cast<double>(r.nDescr), model::kCount, "number of description lines"}});
    if (r.nDescr > kMaxRunDescr)
        in.fail(in.number(), "Too many Run case lines in file, Line");
}

// Record 3: description lines.
void readDescriptions(RunReader &in, TESSAM_Run &r) {
    r.descr.clear();
    for (int i = 0; i < r.nDescr; ++i)
        r.descr.push_back(columns(in.next("Early EOF", "Error reading in Run case descrip, Line"), 1, 60));
    r.nDescr = static_cast<int>(r.descr.size());
}

// Records 4-6: folder, OPX file, log file.
void readFileNames(RunReader &in, TESSAM_Run &r) {
    // Every output name is the folder followed by a file name, so a line out of place (a file name
    // where the folder belongs, a blank name) would send the outputs to files of other names.
    r.ioPath = columns(in.next("Early EOF", "Error reading in I/O files path, Line"), 1, 243);
    const std::string folder = trimRight(r.ioPath);
    if (!folder.empty() && !fortrt::is_directory(folder))
        in.fail(in.number(), "The I/O files path is not an existing folder, Line");
    r.opsfil = columns(in.next("Early EOF", "Error reading in opsfil, Line"), 1, 12);
    if (trimRight(r.opsfil).empty())
        in.fail(in.number(), "No OPX file name (opsfil) on Line");
    r.errfil = columns(in.next("Early EOF", "Error reading in errfil, (LOG file) Line"), 1, 12);
    if (trimRight(r.errfil).empty())
        in.fail(in.number(), "No LOG file name (errfil) on Line");
}

// Record 7: points of interest.
void readPointsLine(RunReader &in, TESSAM_Run &r) {
    const std::string line = in.next("Early EOF", "Error reading Line");
    TESSAM_Record rec(line);
    r.poiSwitch = textOf(rec, Col::Points::Switch);
    r.poiFile = textOf(rec, Col::Points::File);
    r.reportMode = textOf(rec, Col::Points::ReportMode);
    r.nAltPoints = integerOf(rec, Col::Points::NumAlternativePoints);
    in.check(rec, "Error reading Line");
    UPADJ(r.poiSwitch);
    UPADJ(r.reportMode);
    requireSwitch(in, r.poiSwitch, "COMPUTEPOI", "IGNOREPOI",
                  "POI switch (COMPUTEPOI or IGNOREPOI) expected on Line");
    requireCount(in, line, Col::Points::NumAlternativePoints);
    requireRanges(in, {{static_cast<double>(r.nAltPoints), model::kCount, "number of alternative points"}});
    if (r.nAltPoints > kMaxAltPoints)
        in.fail(in.number(), "Exceeded Max # alternative pts. Line");
}

// Record 8: alternative points.
void readAlternativePoints(RunReader &in, TESSAM_Run &r) {
    r.altPoints.clear();
    for (int i = 0; i < r.nAltPoints; ++i) {
        const std::string line = in.next("Early EOF", "Error reading Line");
        TESSAM_Point pt;
        pt.id = columns(line, 1, 10);
        if (!readReal(line, 11, 20, 0, pt.x) || !readReal(line, 21, 30, 0, pt.y) ||
            !readReal(line, 31, 40, 0, pt.z) || !readReal(line, 41, 59, 12, pt.lon) ||
            !readReal(line, 61, 79, 12, pt.lat))
            in.fail(in.number(), "Error reading Line");
        requireRanges(in, {{pt.x, model::kPlaneFeet, "X (ft)"},
                           {pt.y, model::kPlaneFeet, "Y (ft)"},
                           {pt.z, model::kHeightFeet, "height (ft)"}});
        pt.lonHem = columns(line, 60, 60)[0];
        pt.latHem = columns(line, 80, 80)[0];
        pt.descr = columns(line, 82, 123);
        r.altPoints.push_back(pt);
    }
    r.nAltPoints = static_cast<int>(r.altPoints.size());
}

// Record 9: topography.
void readTopographyLine(RunReader &in, TESSAM_Run &r) {
    const std::string line = in.next("Early EOF", "Error reading Line");
    r.topoSwitch = columns(line, 1, 10);
    r.elvFile = columns(line, 21, 32);
    r.impFile = columns(line, 41, 52);
    UPADJ(r.topoSwitch);
    requireSwitch(in, r.topoSwitch, "COMPUTETOP", "IGNORETOP",
                  "Topography switch (COMPUTETOP or IGNORETOP) expected on Line");
}

// Record 10: grid, metric, profile.
void readGridLine(RunReader &in, TESSAM_Run &r) {
    const std::string line = in.next("Early EOF", "Error reading Line");
    r.gridSwitch = columns(line, 1, 10);
    r.gridFile = columns(line, 21, 32);
    r.metric = columns(line, 46, 54);
    r.profileId = columns(line, 55, 64);
    UPADJ(r.gridSwitch);
    UPADJ(r.metric);
    requireSwitch(in, r.gridSwitch, "COMPUTEGRD", "IGNOREGRD",
                  "Grid switch (COMPUTEGRD or IGNOREGRD) expected on Line");
    if (r.reportMode == "DAILY" &&
        (r.metric.compare(0, Metric_TessamWords::ALM.size(), Metric_TessamWords::ALM) == 0 ||
         r.metric.compare(0, Metric_TessamWords::SEL.size(), Metric_TessamWords::SEL) == 0))
        r.reportMode = "EVENT";
}

// Records 11 and 12: grid area and spacing.
void readGridExtent(RunReader &in, TESSAM_Run &r) {
    {
        const std::string line = in.next("Early EOF", "Error reading Line");
        TESSAM_Record rec(line);
        r.xmin = realOf(rec, Col::Grid::MinimumX);
        r.ymin = realOf(rec, Col::Grid::MinimumY);
        r.xmax = realOf(rec, Col::Grid::MaximumX);
        r.ymax = realOf(rec, Col::Grid::MaximumY);
        in.check(rec, "Error reading Line");
        requireRanges(in, {{r.xmin, model::kPlaneFeet, "grid minimum X (ft)"},
                           {r.ymin, model::kPlaneFeet, "grid minimum Y (ft)"},
                           {r.xmax, model::kPlaneFeet, "grid maximum X (ft)"},
                           {r.ymax, model::kPlaneFeet, "grid maximum Y (ft)"}});
    }
    const std::string line = in.next("Early EOF", "Error reading Line");
    TESSAM_Record rec(line);
    r.dx = realOf(rec, Col::Grid::SpacingX);
    r.dy = realOf(rec, Col::Grid::SpacingY);
    r.declination = realOf(rec, Col::Grid::Declination);
    std::string letter = textOf(rec, Col::Grid::DeclinationLetter);
    in.check(rec, "Error reading Line");
    // A spacing of 0 or less is the extent check's error below.
    requireRanges(in, {{r.dx, model::kPlaneFeet, "grid X spacing (ft)"},
                       {r.dy, model::kPlaneFeet, "grid Y spacing (ft)"},
                       {r.declination, model::kDeclinationDegrees, "grid declination (deg)"}});
    UPADJ(letter);
    // East or west; a blank stands for east. Any other letter is a damaged line, not an east.
    if (letter != "E" && letter != "W" && letter != " ")
        in.fail(in.number(), "The grid declination letter (column 30) must be E or W on Line");
    r.declLetter = letter[0];
    if (r.declLetter == 'W')
        r.declination = -r.declination;
    if (!TESSAM_FitExtent(r.xmin, r.xmax, r.dx))
        in.fail(in.number(), "Error with the grid data along the x-axis");
    if (!TESSAM_FitExtent(r.ymin, r.ymax, r.dy))
        in.fail(in.number(), "Error with the grid data along the y-axis");
}

// Record 13: map header; records 14: three lines per map file.
void readMaps(RunReader &in, TESSAM_Run &r) {
    {
        const std::string line =
            in.next("Early EOF, MAP section, Line #1", "Error reading in MAP section, Line #1");
        std::string keyword = line;
        UPADJ(keyword);
        if (keyword.compare(0, 3, "MAP") != 0)
            in.fail(in.number(), "MAP keyword expected, MAP section, Line #1");
        TESSAM_Record rec(line);
        textOf(rec, Col::Map::Keyword);
        r.nMaps = integerOf(rec, Col::Map::NumMapFiles);
        in.check(rec, "Error reading in MAP section, Line #1");
        requireCount(in, line, Col::Map::NumMapFiles);
        // A count written just after the keyword ("MAP 3") lies outside the count's columns.
        if (!trimRight(columns(line, Col::Map::Keyword.Last() + 1, Col::Map::NumMapFiles.First - 1)).empty())
            in.fail(in.number(),
                    ("The number of map files stands in columns " +
                     std::to_string(Col::Map::NumMapFiles.First) + "-" +
                     std::to_string(Col::Map::NumMapFiles.Last()) +
                     "; columns between them and the keyword must be blank, MAP section, Line #1")
                        .c_str());
        // A count below 0 is a damaged run file, not a run without map files.
        requireRanges(in, {{static_cast<double>(r.nMaps), model::kCount, "number of map files"}});
        if (r.nMaps > kMaxMapFiles)
            in.fail(in.number(), "Exceeded Number of Map files, Map Section, Line #1");
    }
    r.maps.clear();
    for (int i = 0; i < r.nMaps; ++i) {
        TESSAM_MapFile map;
        map.path = columns(
            in.next("Early EOF, MAP section, Line #2", "Error reading in MAP section, Line #2"), 1, 243);
        map.text1 = columns(
            in.next("Early EOF, MAP section, Line #3", "Error reading in MAP section, Line #3"), 1, 60);
        map.text2 = columns(
            in.next("Early EOF, MAP section, Line #4", "Error reading in MAP section, Line #4"), 1, 60);
        r.maps.push_back(map);
    }
    r.nMaps = static_cast<int>(r.maps.size());
}

// Record 15: the end line.
void readEndLine(RunReader &in) {
    std::string line = in.next("Early EOF, ENDRUN keyword expected", "Error reading ENDRUN keyword");
    UPADJ(line);
    if (line.compare(0, 6, "ENDRUN") != 0)
        in.fail(in.number(), "Error reading ENDRUN keyword");
}

} // namespace

void RDRUN(TESSAM_Program &p) {
    TESSAM_Run &r = p.run;
    RunReader in(p);
    in.open();
    readKeywordLine(in);
    readNameLine(in, r);
    readDescriptions(in, r);
    readFileNames(in, r);
    readPointsLine(in, r);
    readAlternativePoints(in, r);
    readTopographyLine(in, r);
    readGridLine(in, r);
    if (r.gridSwitch != "IGNOREGRD ")
        readGridExtent(in, r);
    readMaps(in, r);
    readEndLine(in);
    in.close();
}

} // namespace tessam
