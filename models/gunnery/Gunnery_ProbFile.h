#pragma once
// The probability file of an attack run, written by the run-definition program Quorlin: the paths of
// the run's other input files, the target and the firing points with their direction and
// probability. Brisan marks the file complete (markComplete) once its grid is written; Felmark only
// reads it.

#include "Gunnery_Deck.h"
#include "Gunnery_Types.h"

#include <string>
#include <vector>

namespace gunnery {

// The mark Brisan writes in place of the line after the last firing-point record.
inline constexpr const char *kCompletionMark = "Completed Noise Calculation!";
// The label Quorlin writes before the count of firing points (line 17); the readers take the count
// from its columns.
inline constexpr const char *kFiringPointCountLabel = "Number of probability points:";

// The lines of the target and of the first firing point, and the numbers of their records, each the
// n-th number of its line, with the range it must lie within and its name in a report.
inline constexpr long long kTargetLine = 8;
inline constexpr long long kCountLine = 17;
inline constexpr long long kFirstFiringPointLine = 19;
struct ProbFileField {
    int number;
    const char *name;
    model::Range range;
};
inline constexpr ProbFileField kTargetFields[] = {
    {1, "target X (m)", kPlaneMetres}, {2, "target Y (m)", kPlaneMetres}, {3, "target Z (m)", kHeightMetres}};
inline constexpr ProbFileField kFiringPointFields[] = {
    {1, "firing point X (m)", kPlaneMetres},  {2, "firing point Y (m)", kPlaneMetres},
    {3, "firing point Z (m)", kHeightMetres}, {4, "probability", model::kProbability},
    {5, "heading (deg)", model::kFinite},     {6, "dive angle (deg)", model::kFinite}};

struct ProbabilityFile {
    std::string elevationFile;
    std::string impedanceFile;
    std::string receiverFile;
    std::string sourceFile;
    Target target;
    std::vector<FiringPoint> firingPoints;
    // The line each firing point's Z stands on, for the check against the ground: a record may run
    // on over lines.
    std::vector<long long> firingPointZLines;
    long long linesAfterFiringPoints = 0; // the lines the completion mark takes the place of
};

// Reads the file.
ProbabilityFile RDPROBFILE(const std::string &name);

// Writes the completion mark, once the calculation has completed: the file keeps its lines up to
// the last firing-point record and ends with the mark. The file is replaced whole (a new file
// renamed over it), so a failure leaves the old file as it was.
void markComplete(const std::string &name, const ProbabilityFile &file);

// Reads the file without touching it; the point-of-interest path is echoed on the console.
ProbabilityFile RDBOOMPROB(const std::string &name);

// Both readers refuse (RunStop, status 1) a file that ends before its last firing point, a count of
// firing points that is negative, blank or runs past its columns, a target coordinate that is blank
// or does not read, a firing point holding a word that does not read, a line after the last firing
// point that begins with a number (one more firing point than the count says: it would be lost) and
// a probability outside 0 to 1, naming the file and the line. Once the terrain is
// read, a firing point below the ground (a path from under the terrain has no level) is refused the same way
// by this check.
void requireAboveGround(const std::vector<FiringPoint> &points, const std::vector<long long> &zLines,
                        const Grid &elevation, const std::string &file);

} // namespace gunnery
