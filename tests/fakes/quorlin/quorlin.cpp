// A stand-in for the outside run-definition program Quorlin, for tests. Started in the Brisan folder
// with an attack profile and a probability file name, it writes the probability file in the layout
// Brisan reads: the profile's grid, receiver, source and target lines, the count of firing points,
// and three firing points on the attack line between the cease-fire and start-fire ranges, within
// the profile's firing angles and heights, with probabilities adding up to 1; then the mark that the
// noise is still to be computed. It leaves a scratch file "tempprob.tmp" as the real program does.
//
// The profile gives the target's height above its ground and the firing heights above the target;
// a firing point's Z is an altitude above sea level, so the ground's height under the target, read
// from the elevation grid the profile names, is added. Without that grid file the ground stands at 0.
//
// SONDREL_FAKE_QUORLIN_FAILURE chooses a failure: "noprb" writes no probability file, "nomarker" one
// without the closing mark. When SONDREL_FAKE_QUORLIN_LOG names a file, each run appends the
// profile's "Profile:" line to it, so that a test can tell which attack runs were defined.

#include <Gunnery_PathLevel.h>
#include <Gunnery_TerrainGrid.h>
#include <SRGF_Tags.h>
#include <fortrt.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <iostream>
#include <numbers>
#include <sstream>
#include <string>
#include <vector>

namespace {

std::vector<std::string> ReadLines(const char *file) {
    std::ifstream in(file, std::ios::binary);
    std::vector<std::string> lines;
    for (std::string line; std::getline(in, line);) {
        if (!line.empty() && line.back() == '\r')
            line.pop_back();
        lines.push_back(line);
    }
    return lines;
}

// The numbers of a line, read in free form; "." separators as in the target line become blanks.
std::vector<double> Numbers(std::string text) {
    std::replace(text.begin(), text.end(), ':', ' ');
    std::istringstream in(text);
    std::vector<double> values;
    for (std::string word; in >> word;) {
        char *end = nullptr;
        const double v = std::strtod(word.c_str(), &end);
        if (end != word.c_str())
            values.push_back(v);
    }
    return values;
}

// The target line's three whole numbers in columns 11-19, 21-29 and 31-39.
double TargetField(const std::string &line, size_t column) {
    return line.size() > column ? std::atof(line.substr(column, 9).c_str()) : 0.0;
}

// The ground's height (m) at the plane point, from the elevation grid as Brisan reads it; 0 when the
// profile names no grid file that exists. A damaged grid stops the program without a probability file.
double GroundHeight(const std::string &elevationLine, double x, double y) {
    const std::string label = "Elevation File: ";
    std::string file =
        elevationLine.compare(0, label.size(), label) == 0 ? elevationLine.substr(label.size()) : "";
    file.erase(file.find_last_not_of(' ') + 1);
    if (file.empty() || !fortrt::inquire_exists(file))
        return 0.0;
    float unitFactor = 1.0f;
    gunnery::Grid grid;
    gunnery::GridReference reference;
    gunnery::readTerrainGrid(file, SRGF_Tags::ZALT, unitFactor, grid, reference);
    gunnery::GridInterpMemory memory;
    return gunnery::GRIDINTERP(grid, static_cast<float>(x), static_cast<float>(y), memory);
}

} // namespace

int main(int argc, char **argv) {
    fortrt::init(argc, argv);
    if (argc != 3) {
        std::cerr << "usage: Quorlin PROFILE PROBABILITY-FILE\n";
        return 2;
    }
    const std::vector<std::string> profile = ReadLines(argv[1]);
    if (profile.size() < 16) {
        std::cerr << "Quorlin: the profile " << argv[1] << " is incomplete\n";
        return 1;
    }
    std::ofstream(std::string("tempprob.tmp")) << "scratch\n";
    if (const char *log = std::getenv("SONDREL_FAKE_QUORLIN_LOG"))
        std::ofstream(log, std::ios::app) << profile[2] << "\n";
    const std::string failure =
        std::getenv("SONDREL_FAKE_QUORLIN_FAILURE") ? std::getenv("SONDREL_FAKE_QUORLIN_FAILURE") : "";
    if (failure == "noprb")
        return 0;

    const std::string &target = profile[7];
    const double tx = TargetField(target, 10), ty = TargetField(target, 20);
    const double tz = GroundHeight(profile[3], tx, ty) + TargetField(target, 30);
    const std::vector<double> heading = Numbers(profile[9]), ranges = Numbers(profile[11]),
                              limits = Numbers(profile[13]);
    if (heading.size() < 3 || ranges.size() < 3 || limits.size() < 4) {
        std::cerr << "Quorlin: the profile " << argv[1] << " has too few numbers\n";
        return 1;
    }
    const double toward = heading[0] * std::numbers::pi / 180.0;
    const double startFire = ranges[0], ceaseFire = ranges[1];
    const double dive = 0.5 * (limits[0] + limits[1]);
    const double fractions[] = {0.25, 0.5, 0.75}, probabilities[] = {0.25, 0.5, 0.25};

    std::ofstream out(argv[2], std::ios::binary);
    out << "Quorlin probability file - written by the test stand-in\r\n";
    out << profile[2] << "\r\n";
    out << "----------------------------------------------------------------------\r\n";
    for (size_t line = 3; line < 8; ++line)
        out << profile[line] << "\r\n";
    for (int line = 9; line <= 15; ++line)
        out << "\r\n";
    out << "----------------------------------------------------------------------\r\n";
    char buffer[128];
    std::snprintf(buffer, sizeof buffer, "%-36s%7d", "Number of probability points:", 3);
    out << buffer << "\r\n";
    out << "      X(m)      Y(m)      Z(m)   Probability  Heading  Dive\r\n";
    for (int i = 0; i < 3; ++i) {
        const double range = ceaseFire + fractions[i] * (startFire - ceaseFire);
        const double height =
            std::clamp(range * std::tan(dive * std::numbers::pi / 180.0), limits[2], limits[3]);
        std::snprintf(buffer, sizeof buffer, "%10.1f%10.1f%10.1f%10.2f%11.1f%9.2f",
                      tx - range * std::sin(toward), ty - range * std::cos(toward), tz + height,
                      probabilities[i], heading[0], dive);
        out << buffer << "\r\n";
    }
    if (failure != "nomarker")
        out << "Noise not computed yet!\r\n";
    return 0;
}
