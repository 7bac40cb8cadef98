#pragma once
// The time-of-day weights of the cumulative noise metrics, shared by the airfield and route models:
// a night-time operation counts ten times in DNL and CNEL, an evening one three times in CNEL. The
// route model spreads yearly operations over the months and the seconds of their flying days.

namespace model {

inline constexpr double kNightWeight = 10.0;
inline constexpr double kCnelEveningWeight = 3.0;
inline constexpr double kSecondsPerDay = 86400.0;
inline constexpr double kMonthsPerYear = 12.0;

} // namespace model
