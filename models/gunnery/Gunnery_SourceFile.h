#pragma once
// Readers of the weapon source file and the receiver file. The weapon source file holds the
// directivity coefficients and band spectrum of one burst (Brisan) followed by the projectile data
// (Felmark); the receiver file holds the points of interest at which levels are reported.

#include "Gunnery_Deck.h"
#include "Gunnery_Types.h"

#include <string>
#include <vector>

namespace gunnery {

struct WeaponSource {
    Directivity directivity;
    std::vector<Band> bands; // absorption left 0 for ATMABS
};

// The projectile's shape factor, length (m) and Mach number against distance along the trajectory.
struct ProjectileData {
    float Ks = 0.0f;
    float length = 0.0f;
    std::vector<float> mach;
    std::vector<float> distance;
};

// A band's centre frequency, in Hz (its level is held to model::kLevelDb).
inline constexpr model::Range kBandFrequencyHz{1.0e-3, 1.0e6};

// The projectile data's three fixed-column records, in the order they follow the title line after
// the bands: the shape factor, the length and the number of Mach points. A shape factor or length of
// 0 or below has no boom (a negative one gives levels that are not numbers); the count's two columns
// hold at most 99, and a table needs two points to be interpolated.
inline constexpr FixedField kProjectileFields[] = {
    {6, 6, 4, false, "shape factor Ks", {1.0e-4, 999999.0}},
    {14, 6, 4, false, "projectile length (m)", {1.0e-4, 999999.0}},
    {10, 2, 0, true, "number of Mach points", {2.0, 99.0}},
};
// The Mach numbers of the table: a speed, never below 0.
inline constexpr model::Range kMachNumber{0.0, 100.0};
// The distances along the trajectory, in metres.
inline constexpr model::Range kTrajectoryMetres = kPlaneMetres;

// Brisan: the directivity coefficients and the band spectrum, each group in free form (a group may
// run on over lines). A group that does not read, a file that ends before the counted bands and a
// line after them that reads as one more band end the run with a message naming the line.
WeaponSource RDSOURCE(const std::string &name);

// The points of interest of the receiver file (z given in feet, returned in metres). More than
// kMaxPointsOfInterest points end the run with a message; so does a count that differs from the
// records (one more record after them, or the file ending or a record cut before them), naming the
// line.
std::vector<PointOfInterest> RDPOI(const std::string &name);

// Felmark: the projectile data after Brisan's part of the source file, found by reading that part
// as RDSOURCE does (with its checks) and the title line after it. Each fixed-column record is read
// as kProjectileFields declares it; a Mach table whose distances do not ascend ends the run with a
// message, since it cannot be interpolated; so does a point count that differs from the Mach numbers
// or the distances listed, and a Mach number or distance outside its range, naming the line.
ProjectileData RDPROJFILE(const std::string &name);

} // namespace gunnery
