#include "Gunnery_ProbFile.h"

#include "Gunnery_Deck.h"
#include "Gunnery_FileReplace.h"
#include "Gunnery_PathLevel.h"
#include "Gunnery_Units.h"

#include <fortrt.h>

#include <algorithm>
#include <cstdlib>
#include <iterator>

namespace gunnery {

namespace {

// Refuses a file that ends before line `line`, which should hold `what`.
[[noreturn]] void endsBefore(const std::string &file, long long line, const std::string &what) {
    throw RunStop("The probability file " + file + " ends before line " + std::to_string(line) +
                      ", which should hold " + what,
                  1);
}

// Passes over lines `first` to first + n - 1, which hold `what`.
void skipRecords(fortrt::Unit u, const std::string &file, long long first, int n, const char *what) {
    for (int i = 0; i < n; ++i)
        if (fortrt::skip_record(fortrt::iostat, u) != fortrt::OK)
            endsBefore(file, first + i, what);
}

// The path of a file the run reads, in line `line`; `what` names it.
std::string readName(fortrt::Unit u, const std::string &file, long long line, const char *what) {
    static const fortrt::Format nameFmt("(16X,A255)");
    refuseTabInNextRecord(u, file, line);
    std::string name;
    if (fortrt::read(fortrt::iostat, u, nameFmt, fortrt::chars(name, 255)) != fortrt::OK)
        endsBefore(file, line, std::string("the ") + what + "'s path");
    return name;
}

void readTarget(fortrt::Unit u, const std::string &file, Target &target) {
    static const fortrt::Format targetFmt("(10X,3F10.1,A8)");
    refuseTabInNextRecord(u, file, kTargetLine);
    // The label's blanks end in column 10: a number reaching into them would be read cut to its
    // field, as another place (20037519.92 as 37519.92).
    std::string record, name;
    if (fortrt::read_record(fortrt::iostat, u, record) != fortrt::OK)
        endsBefore(file, kTargetLine, "the target");
    fortrt::backspace(u);
    if (record.size() >= 10 && record[9] != ' ')
        throw RunStop("The target X (m) in line " + std::to_string(kTargetLine) + " of " + file +
                          " runs past its columns 11 to 20",
                      1);
    // A coordinate left blank would read as 0, a place the file does not give.
    for (const ProbFileField &f : kTargetFields) {
        const std::size_t first = 10 + 10 * static_cast<std::size_t>(f.number - 1);
        if (record.size() <= first || trimTrailing(record.substr(first, 10)).empty())
            throw RunStop("The " + std::string(f.name) + " in line " + std::to_string(kTargetLine) + " of " +
                              file + " (columns " + std::to_string(first + 1) + "-" +
                              std::to_string(first + 10) + ") is blank",
                          1);
    }
    if (fortrt::read(fortrt::iostat, u, targetFmt, target.x, target.y, target.z, fortrt::chars(name, 8)) !=
        fortrt::OK) {
        // The record is read again, so that the refusal names the first field that does not read.
        for (const ProbFileField &f : kTargetFields) {
            const std::size_t first = 10 + 10 * static_cast<std::size_t>(f.number - 1);
            float v = 0.0f;
            if (fortrt::read(fortrt::iostat, record.substr(first, 10), "(F10.1)", v) != fortrt::OK)
                throw RunStop("The " + std::string(f.name) + " in line " + std::to_string(kTargetLine) +
                                  " of " + file + " (columns " + std::to_string(first + 1) + "-" +
                                  std::to_string(first + 10) + ") does not read as a number: \"" +
                                  record.substr(first, 10) + "\"",
                              1);
        }
        throw RunStop("Line " + std::to_string(kTargetLine) + " of " + file + " does not hold the target", 1);
    }
    const double values[] = {target.x, target.y, target.z};
    for (const ProbFileField &f : kTargetFields)
        requireInRange(values[f.number - 1], f.range, file, kTargetLine, f.name);
    target.name = name;
    target.name.resize(64, ' ');
}

int32_t readCount(fortrt::Unit u, const std::string &file) {
    // Blank, or running on past column 43 (a column heading read in its place), the count is not
    // the file's.
    const int32_t count = static_cast<int32_t>(
        readFixedField(u, file, kCountLine, {37, 7, 0, true, "number of firing points", model::kFinite}));
    // A negative count is a damaged file, not an attack run without firing points.
    requireInRange(count, model::kCount, file, kCountLine, "number of firing points");
    return count;
}

// A firing point's record may run on over lines. One whose numbers run on into a line that holds
// more numbers than they need, or into a line that begins with no number (the line after the last
// firing point), has a number left empty (blanks, or a tab among them, in its place): it would take
// the next line's first number as its own, or end in a read error naming the line after it. It is
// refused naming the line it begins on. A word that does not read inside a record that runs on is
// refused by the reader naming its line.
void refuseFiringPointOutOfStep(const FreeFormList &list, const std::string &file) {
    if (list.records < 2)
        return;
    const auto on = [&list](long long line) {
        return std::count_if(list.values.begin(), list.values.end(),
                             [line](const FreeFormReal &v) { return v.line == line; });
    };
    const bool outOfStep = list.status == fortrt::OK ? list.moreOnLastLine
                                                     : list.status == fortrt::END || on(list.lastLine) == 0;
    if (!outOfStep)
        return;
    const long long first = list.lastLine - list.records + 1;
    throw RunStop("Line " + std::to_string(first) + " of " + file + " holds " + std::to_string(on(first)) +
                      " of the " + std::to_string(std::size(kFiringPointFields)) +
                      " numbers of a firing point (X, Y, Z, probability, heading, dive), and line " +
                      std::to_string(list.lastLine) + " does not complete them: is one left empty?",
                  1);
}

// The firing points from line 19 on, each six numbers in free form: x, y, z, probability, heading,
// dive angle. A record may run on over lines, so each check names the line its number stands on.
// The array grows as the records are read, so a count larger than the file allocates nothing
// before the refusal ends the run.
void readFiringPoints(fortrt::Unit u, const std::string &file, int32_t count, ProbabilityFile &pf) {
    pf.firingPoints.reserve(static_cast<size_t>(std::clamp<int32_t>(count, 0, 100000)));
    for (int32_t k = 0; k < count; ++k) {
        const FreeFormList list = readFreeFormReals(u, std::size(kFiringPointFields));
        refuseFiringPointOutOfStep(list, file);
        if (list.status == fortrt::END)
            throw RunStop("The probability file " + file + " ends after line " +
                              std::to_string(list.lastLine) + ": line " + std::to_string(kCountLine) +
                              " counts " + std::to_string(count) + " firing points, and " +
                              std::to_string(k) + " follow",
                          1);
        if (list.status != fortrt::OK)
            throw RunStop(
                "Line " + std::to_string(list.lastLine) + " of " + file + " does not hold firing point " +
                    std::to_string(k + 1) + " of the " + std::to_string(count) + " that line " +
                    std::to_string(kCountLine) +
                    " counts (X, Y, Z, probability, heading, dive): a word there does not read as a "
                    "number",
                1);
        // The record's numbers, the n-th in the order the fields number them.
        const auto number = [&](int n) -> const FreeFormReal & {
            return list.values[static_cast<size_t>(n - 1)];
        };
        for (const ProbFileField &f : kFiringPointFields)
            requireInRange(number(f.number).value, f.range, file, number(f.number).line, f.name);
        FiringPoint fp;
        fp.x = number(1).value;
        fp.y = number(2).value;
        fp.z = number(3).value;
        fp.probability = number(4).value;
        fp.heading = number(5).value;
        fp.dive = number(6).value;
        pf.firingPoints.push_back(fp);
        pf.firingPointZLines.push_back(number(3).line);
    }
}

// Line 8 (the target) to the last firing point, and the lines after it, of which the first must not
// read as one more firing point.
void readTargetAndFiringPoints(fortrt::Unit u, const std::string &file, ProbabilityFile &pf) {
    readTarget(u, file, pf.target);
    skipRecords(u, file, kTargetLine + 1, 8, "the lines between the target and the number of firing points");
    const int32_t count = readCount(u, file);
    skipRecords(u, file, kCountLine + 1, 1, "the heading of the firing points");
    readFiringPoints(u, file, count, pf);
    std::string line;
    while (fortrt::read_record(fortrt::on_end, u, line) == fortrt::OK) {
        if (pf.linesAfterFiringPoints == 0 && beginsWithNumber(line))
            throw RunStop("Line " + std::to_string(fortrt::inquire_record(u)) + " of " + file +
                              " reads as one more firing point than the number of firing points in line " +
                              std::to_string(kCountLine) + " says (" + std::to_string(count) + ")",
                          1);
        ++pf.linesAfterFiringPoints;
    }
}

} // namespace

ProbabilityFile RDPROBFILE(const std::string &name) {
    ProbabilityFile pf;
    const fortrt::Unit u = kProbabilityUnit;
    fortrt::open(u, {.file = name, .status = fortrt::FileStatus::Old, .action = fortrt::Action::Read});
    skipRecords(u, name, 1, 3, "the heading of the file");
    pf.elevationFile = trimTrailing(readName(u, name, 4, "elevation grid file"));
    pf.impedanceFile = trimTrailing(readName(u, name, 5, "ground-impedance grid file"));
    pf.receiverFile = trimTrailing(readName(u, name, 6, "receiver file"));
    pf.sourceFile = trimTrailing(readName(u, name, 7, "weapon source file"));
    readTargetAndFiringPoints(u, name, pf);
    fortrt::close(u);
    return pf;
}

void markComplete(const std::string &name, const ProbabilityFile &file) {
    // The mark takes the place of the records that follow the last firing point.
    replaceTrailingRecords(name, file.linesAfterFiringPoints, kCompletionMark);
}

ProbabilityFile RDBOOMPROB(const std::string &name) {
    ProbabilityFile pf;
    const fortrt::Unit u = kProbabilityUnit;
    fortrt::open(u, {.file = name, .status = fortrt::FileStatus::Old, .action = fortrt::Action::Read});
    skipRecords(u, name, 1, 3, "the heading of the file");
    pf.elevationFile = trimTrailing(readName(u, name, 4, "elevation grid file"));
    skipRecords(u, name, 5, 1, "the ground-impedance grid file's path");
    const std::string poi = readName(u, name, 6, "receiver file");
    fortrt::write_list(fortrt::star, poi);
    pf.receiverFile = trimTrailing(poi);
    pf.sourceFile = trimTrailing(readName(u, name, 7, "weapon source file"));
    readTargetAndFiringPoints(u, name, pf);
    fortrt::close(u);
    return pf;
}

void requireAboveGround(const std::vector<FiringPoint> &points, const std::vector<long long> &zLines,
                        const Grid &elevation, const std::string &file) {
    GridInterpMemory memory;
    for (size_t k = 0; k < points.size(); ++k) {
        const FiringPoint &fp = points[k];
        const float ground = GRIDINTERP(elevation, fp.x, fp.y, memory);
        requireInRange(fp.z, {ground, kHeightMetres.hi}, file, zLines.at(k), "firing point Z (m)");
    }
}

} // namespace gunnery
