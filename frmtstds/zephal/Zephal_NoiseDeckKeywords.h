#pragma once
// The keyword lines of the noise-data decks the preprocessors write: Zephal10 and Zephal10R write
// the flight deck, which has no end line of its own, and Zephal11 the static deck, whose end line
// ends the noise data. The airfield model Tessam reads both after the operations part of its OPX
// file, the route model Rivvel the flight deck after its own cards, and the case editor joins the
// decks into the models' inputs. Each keyword stands alone on its line, from column 1.

namespace Zephal_NoiseDeckKeywords {

inline constexpr char FlightNoise[] = "FLIGHTNOISE";
inline constexpr char StaticNoise[] = "STATICNOISE";
inline constexpr char EndNoise[] = "ENDNOISE";

} // namespace Zephal_NoiseDeckKeywords

// The line of an aircraft's header that counts its power settings: the label in columns 1-36 (one
// leading blank), a blank, and the count in columns 38-39 (two digits), the last of the line.
namespace Zephal_NoiseDeckCountLine {
inline constexpr char Label[] = " NUMBER OF POWER SETTINGS REQUESTED:";
inline constexpr int FirstColumn = 38;
inline constexpr int LastColumn = 39;
} // namespace Zephal_NoiseDeckCountLine

// The power settings of one aircraft (one engine, one noise suppressor) a noise deck carries: its
// count line gives them in two digits, and Tessam holds no more in its tables. The case editor
// asks for at most so many of one aircraft, and its check refuses a case that flies one at more.
namespace Zephal_NoiseDeckLimits {
inline constexpr int MaxPowerSettingsPerAircraft = 99;
} // namespace Zephal_NoiseDeckLimits
