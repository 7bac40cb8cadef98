#pragma once
// Unit numbers of the gunnery models' files. Each file is opened, read or written and closed by one
// routine, so the numbers only need to differ between files that can be open together.

#include <fortrt.h>

namespace gunnery {

inline constexpr fortrt::Unit kDeckUnit = 10;
inline constexpr fortrt::Unit kProbabilityUnit = 11;
inline constexpr fortrt::Unit kGridUnit = 12;
inline constexpr fortrt::Unit kSourceUnit = 13;
inline constexpr fortrt::Unit kReceiverUnit = 14;
inline constexpr fortrt::Unit kOutputUnit = 15;
inline constexpr fortrt::Unit kCopyUnit = 16;

} // namespace gunnery
