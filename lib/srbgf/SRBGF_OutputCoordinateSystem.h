#pragma once
// The coordinates in which grid data are given out or a user's area is meant: longitude and
// latitude, or the primary grid's own coordinate system. Plot files store the value.

#include <cstdint>

enum SRBGFOutputCoordinateSystemType : int32_t {
    SRBGFOutputCoordinateSystem_LongitudeLatitude = 0,
    SRBGFOutputCoordinateSystem_PrimaryGrid = 1,
};
