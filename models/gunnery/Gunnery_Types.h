#pragma once
// The records that the gunnery noise model Brisan and the sonic boom model Felmark share: grid
// headers and value arrays of the terrain grids, firing points, the target, points of interest and
// the weapon's band spectrum. Everything is single precision and in metres, as the models compute.

#include <Gunnery_ReceiverFile.h>
#include <ModelCommon_Angles.h>
#include <cstdint>
#include <stdexcept>
#include <string>
#include <vector>

namespace gunnery {

// Header of a terrain grid: node (i, j), counted from 1, lies at (X0 + (i-1)*DX, Y0 + (j-1)*DY).
struct GridHeader {
    int32_t NI = 0;
    int32_t NJ = 0;
    float DX = 0.0f;
    float DY = 0.0f;
    float X0 = 0.0f;
    float Y0 = 0.0f;
};

// A terrain grid with its NI x NJ values stored with i varying fastest.
struct Grid {
    GridHeader hdr;
    std::vector<float> values;

    float at(int32_t i, int32_t j) const {
        return values[static_cast<size_t>(i - 1) + static_cast<size_t>(j - 1) * static_cast<size_t>(hdr.NI)];
    }
    float &at(int32_t i, int32_t j) {
        return values[static_cast<size_t>(i - 1) + static_cast<size_t>(j - 1) * static_cast<size_t>(hdr.NI)];
    }
};

// Reference values of the terrain grid files, written unchanged into the output grids.
struct GridReference {
    float refX = 0.0f;
    float refY = 0.0f;
    float lrlr[2] = {0.0f, 0.0f};
    float userX = 0.0f;
    float userY = 0.0f;
    int32_t zone = 0;
};

// One firing point of an attack run, in the order the models keep it in memory.
struct FiringPoint {
    float x = 0.0f;
    float y = 0.0f;
    float z = 0.0f;
    float heading = 0.0f;
    float dive = 0.0f;
    float probability = 0.0f;
};

// A named place on the ground: the target of an attack run or a point of interest at which levels
// are reported besides the grid. The name is kept as a 64-character blank-padded text.
struct NamedPoint {
    float x = 0.0f;
    float y = 0.0f;
    float z = 0.0f;
    std::string name = std::string(64, ' ');
};
using Target = NamedPoint;
using PointOfInterest = NamedPoint;

inline constexpr int kMaxPointsOfInterest = Gunnery_ReceiverFile::MaxPointsOfInterest;

// Band spectrum of one burst, one entry per band.
struct Band {
    float frequency = 0.0f;
    float level = 0.0f;
    float absorption = 0.0f;
};

// Directivity coefficients: D(theta) = a0 + sum over k of (a_k cos k theta + b_k sin k theta).
struct Directivity {
    float a[5] = {0, 0, 0, 0, 0};
    float b[5] = {0, 0, 0, 0, 0}; // b[0] is unused
};

// Ends a model run: the program's main prints the message (when not empty) and exits with the
// status. Routines deep in the computation use it where the run has to stop.
class RunStop : public std::runtime_error {
public:
    RunStop(const std::string &message, int status) : std::runtime_error(message), status_(status) {}
    int status() const { return status_; }

private:
    int status_;
};

} // namespace gunnery
