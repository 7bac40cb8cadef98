#pragma once
// The probability file of an attack run, written by the run-definition program Quorlin: the paths of
// the run's other input files, the target and the firing points with their direction and
// probability. Brisan's reader (RDPROBFILE) marks the file complete once the last firing point is
// read; Felmark's (RDBOOMPROB) only reads it.

#include "Gunnery_Types.h"

#include <string>
#include <vector>

namespace gunnery {

// The mark Brisan writes in place of the line after the last firing-point record.
inline constexpr const char *kCompletionMark = "Completed Noise Calculation!";

struct ProbabilityFile {
    std::string elevationFile;
    std::string impedanceFile;
    std::string receiverFile;
    std::string sourceFile;
    Target target;
    std::vector<FiringPoint> firingPoints;
};

// Reads the file and then writes the completion mark: the file keeps its lines up to the last
// firing-point record and ends with the mark. The file is replaced whole (a new file renamed over
// it), so a failure leaves the old file as it was.
ProbabilityFile RDPROBFILE(const std::string &name);

// Reads the file without touching it; the point-of-interest path is echoed on the console.
ProbabilityFile RDBOOMPROB(const std::string &name);

// Both readers refuse (RunStop, status 1) a negative count of firing points and a probability outside
// 0 to 1, naming the line. Once the terrain is read, a firing point below the ground (a path from
// under the terrain has no level) is refused the same way by this check.
void requireAboveGround(const std::vector<FiringPoint> &points, const Grid &elevation,
                        const std::string &file);

} // namespace gunnery
