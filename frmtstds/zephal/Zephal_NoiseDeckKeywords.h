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
