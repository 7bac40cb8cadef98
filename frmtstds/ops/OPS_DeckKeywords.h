#pragma once
// The keywords of the OPX file (the operations file followed by the noise data): each begins its
// line in column 1 and opens a section, or ends a part. The case editor's run writer
// (`Dravik_OPSFileCreator`) writes them, its import (`Dravik_Case_IO_Import_OPS`) and the airfield
// model Tessam read them; the columns of the keyword lines and of the records under them are in
// `OPS_DeckColumns.h`.

#include <Zephal_NoiseDeckKeywords.h>

namespace OPS_DeckKeywords {

// The operations part: its first line, the sections Tessam reads, and its last line.
inline constexpr char Case[] = "CASE";
inline constexpr char Airfield[] = "AIRFIELD";
inline constexpr char Point[] = "POINT";
inline constexpr char NavAid[] = "NAVAID";
inline constexpr char Runway[] = "RUNWAY";
inline constexpr char VTOLPad[] = "VTOLPAD";
inline constexpr char StaticPad[] = "STATICPAD";
inline constexpr char Track[] = "TRACK";
inline constexpr char FlightAircraft[] = "FLIGHTAC";
inline constexpr char FlightProfile[] = "FLIGHTPROF";
inline constexpr char StaticAircraft[] = "STATICAC";
inline constexpr char StaticProfile[] = "STATICPROF";
inline constexpr char EndOps[] = "ENDOPS";
// The sections only the outside acoustic models read (the writer puts them among Tessam's: the
// rotary-wing and fixed-wing aircraft and profiles before STATICAC, the rest after STATICPROF).
inline constexpr char RotaryWingAircraft[] = "ROTARYWINGAC";
inline constexpr char RotaryWingProfile[] = "ROTARYWINGPROF";
inline constexpr char FixedWingAircraft[] = "FIXEDWINGAC";
inline constexpr char FixedWingProfile[] = "FIXEDWINGPROF";
inline constexpr char RotaryWingStaticAircraft[] = "ROTARYWINGSTATICAC";
inline constexpr char RotaryWingStaticProfile[] = "ROTARYWINGSTATICPROF";
inline constexpr char FixedWingStaticAircraft[] = "FIXEDWINGSTATICAC";
inline constexpr char FixedWingStaticProfile[] = "FIXEDWINGSTATICPROF";
inline constexpr char NoTerrainCheck[] = "NOTERRCHECK";

// The noise data after the operations part: the preprocessors' decks, whose keywords are theirs.
using Zephal_NoiseDeckKeywords::EndNoise;
using Zephal_NoiseDeckKeywords::FlightNoise;
using Zephal_NoiseDeckKeywords::StaticNoise;

} // namespace OPS_DeckKeywords
