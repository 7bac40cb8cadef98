#pragma once
// The receiver file the case editor writes for the gunnery models Brisan and Felmark: a count line,
// then one line a point of interest. The models hold at most MaxPointsOfInterest of them and stop on
// a file of more; the editor's check holds a case to the same number, so a case it passes runs.

#include <cstdint>

namespace Gunnery_ReceiverFile {

inline constexpr int32_t MaxPointsOfInterest = 100;

} // namespace Gunnery_ReceiverFile
