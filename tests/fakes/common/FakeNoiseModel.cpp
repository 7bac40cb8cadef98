/*
 * Plays the part of a noise model program for the tests: it takes a run file, reads the operations
 * file named there and writes point levels, a grid and a log whose numbers follow from a simple
 * formula. RunFakeNoiseModel drives it all; the model passed in supplies the name, the aircraft
 * list and the function that reads that list. ReadOperations gathers the few facts the outputs
 * need, and CheckOperations must find no complaint in them before any result is written. The log
 * comes last. The environment variable SONDREL_FAKE_MODEL_FAILURE makes an otherwise good run fail
 * in a chosen way.
 */
#include "FakeNoiseModel.h"

#include "KV_Exception.h"
#include "SRBGF_SectionTree.h"
#include "SRBGF_Section_GRID.h"
#include "SRBGF_Section_Metadata.h"
#include "SRBGF_StreamWriter_SRGFFormat.h"
#include "TESSAM_PointOfInterest.h"
#include "TESSAM_PointOfInterestDataset.h"
#include "TESSAM_PointOfInterestFile.h"
#include "TESSAM_RunDatasetFile.h"

#include <algorithm>
#include <cctype>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <optional>
#include <set>
#include <sstream>

namespace {
namespace fs = std::filesystem;

// Level divides x by this, so x must be in feet for the level to rise by 1 dB per kilometre.
constexpr double FeetPerKilometre = 3280.84;

// The ways a run can fail on request, all with exit code 0: Error writes a finished log with an
// ERROR line and no results, Incomplete leaves the stop lines off the log, NoLog writes neither
// results nor log, and NoGrid leaves out only the grid.
enum class Failure { None, Error, Incomplete, NoLog, NoGrid };

// The match is exact and in lower case; an unset variable or an unknown word means a normal run.
Failure RequestedFailure() {
    const char *value = std::getenv("SONDREL_FAKE_MODEL_FAILURE");
    const std::string text = value ? value : "";
    if (text == "error")
        return Failure::Error;
    if (text == "incomplete")
        return Failure::Incomplete;
    if (text == "nolog")
        return Failure::NoLog;
    if (text == "nogrid")
        return Failure::NoGrid;
    return Failure::None;
}

std::string Trimmed(const std::string &text) {
    const size_t first = text.find_first_not_of(" \t\r");
    // A blank text has to leave here, because substr would throw when given npos as its start.
    if (first == std::string::npos)
        return "";
    return text.substr(first, text.find_last_not_of(" \t\r") - first + 1);
}

std::string Upper(std::string text) {
    // The characters go through unsigned char because toupper is undefined for negative values,
    // which plain char can hold.
    std::transform(text.begin(), text.end(), text.begin(), [](unsigned char c) { return std::toupper(c); });
    return text;
}

// Columns first to last (1-based) of a line, trimmed.
std::string Columns(const std::string &line, size_t first, size_t last) {
    // substr throws when it starts past the end, so a short line gives an empty field. A line that
    // ends inside the field gives the part it has.
    if (line.size() < first)
        return "";
    return Trimmed(line.substr(first - 1, last - first + 1));
}

// Only these words can open a section; a line starting with another word stays data of the section
// it is in.
const std::set<std::string> &SectionKeywords() {
    static const std::set<std::string> keywords = {"CASE",
                                                   "AIRFIELD",
                                                   "POINT",
                                                   "NAVAID",
                                                   "RUNWAY",
                                                   "VTOLPAD",
                                                   "STATICPAD",
                                                   "TRACK",
                                                   "FLIGHTAC",
                                                   "FLIGHTPROF",
                                                   "STATICAC",
                                                   "STATICPROF",
                                                   "ROTARYWINGAC",
                                                   "ROTARYWINGPROF",
                                                   "FIXEDWINGAC",
                                                   "FIXEDWINGPROF",
                                                   "ROTARYWINGSTATICAC",
                                                   "ROTARYWINGSTATICPROF",
                                                   "FIXEDWINGSTATICAC",
                                                   "FIXEDWINGSTATICPROF",
                                                   "NOTERRCHECK",
                                                   "ENDOPS"};
    return keywords;
}

// The keyword of a section's keyword line (the keyword alone or with its count), else empty.
std::string KeywordOf(const std::string &line, int *count) {
    // The keyword must start in column 1, since a leading blank makes the word empty. With no
    // blank in the line, end is npos and the whole line is the word.
    const size_t end = line.find(' ');
    const std::string word = line.substr(0, end);
    if (!SectionKeywords().contains(word))
        return "";
    const std::string rest = end == std::string::npos ? "" : Trimmed(line.substr(end));
    // Digits alone may follow the keyword: "TRACK 3" opens a section with count 3, while "TRACK
    // A1" is read as data. The count is left untouched when no keyword is found.
    if (rest.find_first_not_of("0123456789") != std::string::npos)
        return "";
    *count = rest.empty() ? 0 : std::atoi(rest.c_str());
    return word;
}

// The static sections match too, so callers tell aircraft from profiles by the ending, AC or PROF.
// Sections such as FLIGHTAC do not match and add nothing to the results.
bool IsModelSection(const std::string &keyword) {
    return keyword.starts_with("ROTARYWING") || keyword.starts_with("FIXEDWING");
}

// What the fake reads of an operations file.
struct Operations {
    bool Framed = false;                                     // runs from "CASE" to "ENDOPS"
    std::vector<std::string> Aircraft;                       // the names of the model's aircraft sections
    int NumProfiles = 0;                                     // the profiles of the model's profile sections
    std::optional<std::pair<double, double>> ReferencePoint; // longitude, latitude
    std::vector<TESSAM_PointOfInterest> Points;              // the POINT section, in feet
};

// Cuts a point from its fixed columns; a blank coordinate becomes 0, as atof gives for an empty
// text. Longitude and latitude are not set here.
TESSAM_PointOfInterest PointOfInterestOf(const std::string &line) {
    TESSAM_PointOfInterest p;
    p.SetID(KV_String(Columns(line, 1, 10).c_str()));
    p.SetDescription(KV_String(Columns(line, 82, 117).c_str()));
    p.SetX(std::atof(Columns(line, 11, 20).c_str()));
    p.SetY(std::atof(Columns(line, 21, 30).c_str()));
    p.SetZ(std::atof(Columns(line, 31, 40).c_str()));
    return p;
}

// Only the given letter turns the sign: 97.5 with "W" gives -97.5 when negative is "W", and any
// other letter or a blank keeps it positive.
double SignedDegrees(const std::string &value, const std::string &hemisphere, const char *negative) {
    const double degrees = std::atof(value.c_str());
    return hemisphere == negative ? -degrees : degrees;
}

// Walks the file line by line, with keyword holding the section that the data lines belong to
// until the next keyword line. A file that cannot be opened gives empty, unframed operations.
Operations ReadOperations(const fs::path &file) {
    Operations ops;
    std::ifstream in(file);
    std::string line, keyword;
    bool first = true, ended = false;
    while (std::getline(in, line)) {
        // getline leaves the carriage return of a CRLF file on the line, and "CASE" would then not
        // match as a keyword.
        if (!line.empty() && line.back() == '\r')
            line.pop_back();
        int count = 0;
        const std::string found = KeywordOf(line, &count);
        // Only the first line that isn't blank decides whether the file opens with CASE.
        if (first && !Trimmed(line).empty()) {
            ops.Framed = found == "CASE";
            first = false;
        }
        if (!found.empty()) {
            keyword = found;
            if (keyword == "ENDOPS")
                ended = true;
            // The number on the keyword line is taken at its word and the profile lines are not
            // counted; sections with counts 2 and 3 make 5.
            if (IsModelSection(keyword) && keyword.ends_with("PROF"))
                ops.NumProfiles += count;
            continue;
        }
        if (IsModelSection(keyword) && keyword.ends_with("AC") && !Trimmed(line).empty())
            ops.Aircraft.push_back(Columns(line, 11, 30));
        if (keyword == "POINT" && !Trimmed(line).empty())
            ops.Points.push_back(PointOfInterestOf(line));
        // Longitude comes first in the pair although both are cut from the same line; WriteGrid
        // passes them on in this order.
        if (keyword == "AIRFIELD" && line.starts_with(" AirfldRP:"))
            ops.ReferencePoint = {SignedDegrees(Columns(line, 41, 59), Columns(line, 60, 60), "W"),
                                  SignedDegrees(Columns(line, 61, 79), Columns(line, 80, 80), "S")};
    }
    ops.Framed = ops.Framed && ended;
    return ops;
}

// Lines starting with "#" and blank lines are dropped; a list that cannot be opened gives no
// lines.
std::vector<std::string> ReadLines(const fs::path &list) {
    std::vector<std::string> lines;
    std::ifstream in(list);
    std::string line;
    while (std::getline(in, line)) {
        if (!line.empty() && line.back() == '\r')
            line.pop_back();
        if (!line.starts_with("#") && !Trimmed(line).empty())
            lines.push_back(line);
    }
    return lines;
}

// The first complaint about the operations, or empty.
std::string CheckOperations(const FakeNoiseModel &model, const fs::path &file, const Operations &ops) {
    // Existence is tested first, because a missing file also reads as unframed and would get the
    // wrong message.
    if (!fs::exists(file))
        return "the operations file " + file.string() + " does not exist";
    if (!ops.Framed)
        return "the operations file " + file.string() + " does not run from CASE to ENDOPS";
    const fs::path list = model.AircraftList;
    // Without an aircraft list at the model's path, the aircraft names are not checked at all.
    if (!fs::exists(list))
        return "";
    std::set<std::string> known;
    // Both sides are compared in upper case, so a difference in case alone is no complaint.
    for (const std::string &name : model.ReadAircraftList(list))
        known.insert(Upper(name));
    for (const std::string &aircraft : ops.Aircraft)
        if (!known.contains(Upper(aircraft)))
            return "the aircraft " + aircraft + " is not in the " + model.Name + " aircraft list";
    return "";
}

// One added to the profile count keeps the logarithm finite with no profiles. At x = 3280.84 with
// one profile the level is 50 + 1 + 3.01 = 54.01 dB.
double Level(double x, int numProfiles) {
    return 50.0 + x / FeetPerKilometre + 10.0 * std::log10(1.0 + numProfiles);
}

// The run file's alternative points of interest when it lists any, else the operations file's.
void WritePointsOfInterest(const TESSAM::RunDataset &rd, const Operations &ops) {
    const int numProfiles = ops.NumProfiles;
    TESSAM_PointOfInterestDataset dataset;
    dataset.SetMetric(rd.GetNoiseMetric());
    dataset.SetMetricUnits("dB");
    // The two loops exclude each other: this one runs only when the run file's list is empty, and
    // then the next has nothing to walk.
    if (!rd.GetAlternativePointsOfInterest().GetHead())
        for (TESSAM_PointOfInterest p : ops.Points) {
            p.SetFlightValue(Level(p.GetX(), numProfiles));
            dataset.AddPoint(p);
        }
    for (auto *n = rd.GetAlternativePointsOfInterest().GetHead(); n; n = n->Next) {
        TESSAM_PointOfInterest p;
        p.SetID(n->Value.ID);
        p.SetDescription(n->Value.Description);
        p.SetX(n->Value.X);
        p.SetY(n->Value.Y);
        p.SetZ(n->Value.Z);
        p.SetLongitude(n->Value.Longitude);
        p.SetLatitude(n->Value.Latitude);
        p.SetFlightValue(Level(n->Value.X, numProfiles));
        dataset.AddPoint(p);
    }
    TESSAM_WritePointOfInterestDataset(dataset, KV_FileName(rd.GetPOIFilename()));
}

void WriteGrid(const FakeNoiseModel &model, const TESSAM::RunDataset &rd, const Operations &ops) {
    const KV_Rectangle<double> area = rd.GetGridArea();
    const KV_Point<double> step = rd.GetGridSpacing();
    // Adding 0.5 before the cut rounds to the nearest whole number of steps, and the last 1 counts
    // the node on the far edge: a width of 1000 with a step of 100 gives 11 nodes. Both steps must
    // be above zero.
    const int32_t ni = int32_t(area.width / step.x + 0.5) + 1, nj = int32_t(area.height / step.y + 0.5) + 1;
    KV_Array2D<double> values(ni, nj);
    // The level depends on x alone, so every node along j has the same value.
    for (int32_t i = 0; i < ni; ++i)
        for (int32_t j = 0; j < nj; ++j)
            values(i, j) = Level(area.x + i * step.x, ops.NumProfiles);
    SRBGF_SectionTree tree;
    if (ops.ReferencePoint)
        tree.AddBeforeENDFSection(
            new SRBGF_Section_CART(ops.ReferencePoint->first, ops.ReferencePoint->second, 0, 0,
                                   SRBGF_Section_CART::Unit_Feet, rd.GetGridDeclination()));
    tree.AddBeforeENDFSection(new SRBGF_Section_MTRC(rd.GetNoiseMetric(), "dB"));
    tree.AddBeforeENDFSection(new SRBGF_Section_GRID(KV_String(model.Name.c_str()), ni, nj, step.x, step.y,
                                                     SRBGF_Section_GRID::Unit_Feet,
                                                     KV_Point<double>(area.x, area.y), 0, values));
    SRGF_WriteToSRGFFormatFile(KV_FileName(rd.GetGridFilename()), tree, SRGF_StreamWriter_Binary);
}

// The stop lines mark a log as finished; without them it looks like that of a program that broke
// off. Their fixed values keep the log the same from run to run.
void WriteLog(const std::string &file, const std::string &body, bool complete) {
    std::ofstream log(file);
    log << body;
    if (complete)
        log << "Stop Date: 12/29/2026\nStop Time: 01:00:00\n";
}

std::string Lower(std::string text) {
    std::transform(text.begin(), text.end(), text.begin(), [](unsigned char c) { return std::tolower(c); });
    return text;
}

} // namespace

std::vector<std::string> ReadColumnAircraftList(const fs::path &list) {
    std::vector<std::string> names;
    for (const std::string &line : ReadLines(list))
        names.push_back(Columns(line, 1, 20));
    return names;
}

std::vector<std::string> ReadQuotedAircraftList(const fs::path &list) {
    std::vector<std::string> names;
    for (const std::string &line : ReadLines(list)) {
        // With no quote at all, open + 1 wraps round to 0 and the second search finds nothing
        // either. In 7 "AB1" x the quotes are at 2 and 6, so 3 characters are taken.
        const size_t open = line.find('"'), close = line.find('"', open + 1);
        if (open != std::string::npos && close != std::string::npos)
            names.push_back(line.substr(open + 1, close - open - 1));
    }
    return names;
}

// Returns 2 for a wrong number of arguments, 1 for refused operations or a KV_Exception, and 0
// otherwise, the requested failures included.
int RunFakeNoiseModel(const FakeNoiseModel &model, int argc, char **argv) {
    {
        // Appending keeps the arguments of successive runs in one working folder, one line each.
        // The brackets make blanks and empty arguments visible, and the block closes the file
        // before the checks below can return.
        std::ofstream args(Lower(model.Name) + "-arguments.txt", std::ios::app);
        for (int i = 0; i < argc; ++i)
            args << "[" << argv[i] << "]";
        args << "\n";
    }
    if (argc != 2)
        return 2;
    try {
        const TESSAM::RunDataset rd = TESSAM::ReadRunDataset(KV_FileName(argv[1]));
        const std::string logFile = rd.GetLOGFilename().GetCharPtr();
        const fs::path opsFile = rd.GetOPXFilename().GetCharPtr();
        const Operations ops = ReadOperations(opsFile);
        std::ostringstream body;
        body << model.Name << " (test stand-in)\nRun file: " << argv[1] << "\nStart Date: 12/29/2026\n";
        // This comes before the requested failure is looked up, so bad operations are refused with
        // exit code 1 whatever the variable says.
        const std::string complaint = CheckOperations(model, opsFile, ops);
        if (!complaint.empty()) {
            std::fprintf(stderr, "%s: %s\n", Lower(model.Name).c_str(), complaint.c_str());
            body << "ERROR: " << complaint << "\n";
            WriteLog(logFile, body.str(), true);
            return 1;
        }
        body << "Profiles: " << ops.NumProfiles << "\n";
        const Failure failure = RequestedFailure();
        if (failure == Failure::NoLog)
            return 0;
        if (failure == Failure::Error) {
            body << "ERROR: a failure the test asked for\n";
            WriteLog(logFile, body.str(), true);
            return 0;
        }
        if (rd.GetComputePOI())
            WritePointsOfInterest(rd, ops);
        if (rd.GetComputeGrid() && failure != Failure::NoGrid)
            WriteGrid(model, rd, ops);
        WriteLog(logFile, body.str(), failure != Failure::Incomplete);
    } catch (const KV_Exception &e) {
        // The log is written last, so a run that ends here has written none.
        std::fprintf(stderr, "%s: %s: %s\n", Lower(model.Name).c_str(), e.GetName().GetCharPtr(),
                     e.GetDescription().GetCharPtr());
        return 1;
    }
    return 0;
}
