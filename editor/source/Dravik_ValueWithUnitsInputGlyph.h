#pragma once
// Value-with-units entries in the current case's display units: each shows and takes the number in
// the metrics chunk's current unit of its category and gives back the value in the stored unit
// (degrees Celsius, percent, millibars, kPa-s/m^2), kept between the given limits in stored units.

#include <cstdint>

class KVPUxKVF_ValueWithUnitsInputGlyph;

KVPUxKVF_ValueWithUnitsInputGlyph *Dravik_ValueWithUnitsInputGlyph_Temperature(double minimum, double maximum,
                                                                               uint32_t flags);
KVPUxKVF_ValueWithUnitsInputGlyph *Dravik_ValueWithUnitsInputGlyph_Humidity(double minimum, double maximum,
                                                                            uint32_t flags);
KVPUxKVF_ValueWithUnitsInputGlyph *Dravik_ValueWithUnitsInputGlyph_Pressure(double minimum, double maximum,
                                                                            uint32_t flags);
KVPUxKVF_ValueWithUnitsInputGlyph *Dravik_ValueWithUnitsInputGlyph_Impedance(double minimum, double maximum,
                                                                             uint32_t flags);
