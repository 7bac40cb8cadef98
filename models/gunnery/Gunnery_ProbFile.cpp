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

void skipRecords(fortrt::Unit u, int n) {
    for (int i = 0; i < n; ++i) {
        fortrt::skip_record(u);
    }
}

std::string readName(fortrt::Unit u, const std::string &file, long long line) {
    static const fortrt::Format nameFmt("(16X,A255)");
    refuseTabInNextRecord(u, file, line);
    std::string name;
    fortrt::read(u, nameFmt, fortrt::chars(name, 255));
    return trimTrailing(name);
}

void readTarget(fortrt::Unit u, const std::string &file, Target &target) {
    static const fortrt::Format targetFmt("(10X,3F10.1,A8)");
    refuseTabInNextRecord(u, file, kTargetLine);
    // The label's blanks end in column 10: a number reaching into them would be read cut to its
    // field, as another place (20037519.92 as 37519.92).
    std::string record, name;
    if (fortrt::read_record(fortrt::iostat, u, record) == fortrt::OK) {
        fortrt::backspace(u);
        if (record.size() >= 10 && record[9] != ' ')
            throw RunStop("The target X (m) in line " + std::to_string(kTargetLine) + " of " + file +
                              " runs past its columns 11 to 20",
                          1);
        // A coordinate left blank would read as 0, a place the file does not give.
        for (const ProbFileField &f : kTargetFields) {
            const std::size_t first = 10 + 10 * static_cast<std::size_t>(f.number - 1);
            if (record.size() <= first || trimTrailing(record.substr(first, 10)).empty())
                throw RunStop("The " + std::string(f.name) + " in line " + std::to_string(kTargetLine) +
                                  " of " + file + " (columns " + std::to_string(first + 1) + "-" +
                                  std::to_string(first + 10) + ") is blank",
                              1);
        }
    }
    fortrt::read(u, targetFmt, target.x, target.y, target.z, fortrt::chars(name, 8));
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
// left to the run-time's read error, which names it.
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
// before the read error ends the run.
void readFiringPoints(fortrt::Unit u, const std::string &file, int32_t count, ProbabilityFile &pf) {
    pf.firingPoints.reserve(static_cast<size_t>(std::clamp<int32_t>(count, 0, 100000)));
    for (int32_t k = 0; k < count; ++k) {
        const FreeFormList list = readFreeFormReals(u, std::size(kFiringPointFields));
        refuseFiringPointOutOfStep(list, file);
        if (list.status != fortrt::OK)
            stopAtFreeFormError(u, list);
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
    skipRecords(u, 8);
    const int32_t count = readCount(u, file);
    skipRecords(u, 1);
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
    skipRecords(u, 3);
    pf.elevationFile = readName(u, name, 4);
    pf.impedanceFile = readName(u, name, 5);
    pf.receiverFile = readName(u, name, 6);
    pf.sourceFile = readName(u, name, 7);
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
    skipRecords(u, 3);
    pf.elevationFile = readName(u, name, 4);
    skipRecords(u, 1);
    static const fortrt::Format nameFmt("(16X,A255)");
    refuseTabInNextRecord(u, name, 6);
    std::string poi;
    fortrt::read(u, nameFmt, fortrt::chars(poi, 255));
    fortrt::write_list(fortrt::star, poi);
    pf.receiverFile = trimTrailing(poi);
    pf.sourceFile = readName(u, name, 7);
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
