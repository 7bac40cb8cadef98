#pragma once
// The editor's inputs for physical quantities and positions. Each value-with-units kind shows its
// quantity in the unit the current case's metrics chunk gives for it, read once when the control
// is made (a later change of units reaches only controls made afterwards), and takes and gives
// values and limits in the quantity's stored unit. A control can be hidden without leaving the
// layout: it keeps its value and asks for no room. The impedance column puts borderless impedance
// inputs in grid cells; the coordinate input shows positions in the case's current coordinate
// system and hands them in and out as longitude and latitude.

#include "KVF_StandardGridGlyph.h"
#include "KVGISxKVF_CoordinateInputGlyph.h"
#include "KVPUxKVF_ValueWithUnitsInputGlyph.h"

#include <cstdint>

class Dravik_Chunk_Metrics;
class Dravik_QuickAddParser;

// The quantities, each with its unit category in the metrics chunk (stored units in brackets).
enum class Dravik_UnitsQuantity : int32_t {
    ShortDistance, // metre
    LongDistance,  // metre
    Area,          // square metre
    Temperature,   // degree Celsius
    Humidity,      // percent relative humidity
    Pressure,      // millibar
    Frequency,     // hertz
    Heading,       // degree east of magnetic north
    Angle,         // degree
    Airspeed,      // knot
    ElapsedTime,   // second
    Impedance,     // kPa-s/m^2
};

// What a kind of input takes from its quantity: the metrics chunk's category, the program's
// category when there is no current case, and the significant digits shown.
struct Dravik_UnitsQuantityInfo {
    const KVPU_PhysicalUnitsCategory &(Dravik_Chunk_Metrics::*CaseCategory)() const;
    const KVPU_PhysicalUnitsCategory &(*DefaultCategory)();
    int32_t SignificantDigits;
};
const Dravik_UnitsQuantityInfo &Dravik_GetUnitsQuantityInfo(Dravik_UnitsQuantity quantity);
// The category the inputs of the quantity show now: the current case's, else the program's.
const KVPU_PhysicalUnitsCategory &Dravik_GetCurrentUnitsCategory(Dravik_UnitsQuantity quantity);

// A quick-add box's number parameter that sets a field of the quantity names its limits as the
// field's input shows a number now: to the quantity's digits (a height's, where the field is a
// height), in the current unit.
void Dravik_ShowQuickAddParameterAs(Dravik_QuickAddParser &parser, int32_t id, Dravik_UnitsQuantity quantity);
void Dravik_ShowQuickAddParameterAsHeight(Dravik_QuickAddParser &parser, int32_t id);

class Dravik_ValueWithUnitsInputGlyph : public KVPUxKVF_ValueWithUnitsInputGlyph {
public:
    // Minimum (the first value shown) and maximum are in the stored unit; the flags are the
    // base's style bits: 1 no unit label, 2 no border, 4 and 8 stretch the field.
    Dravik_ValueWithUnitsInputGlyph(Dravik_UnitsQuantity quantity, double minimum, double maximum,
                                    uint32_t flags);
    ~Dravik_ValueWithUnitsInputGlyph() override;

    // Takes effect at the next layout; the value is kept.
    void SetHidden(bool hidden) { Hidden = hidden; }
    bool IsHidden() const { return Hidden; }

    void UpdateMyDesiredSize() override;

private:
    bool Hidden = false;
};

// The twelve kinds, which differ only in their quantity.
template <Dravik_UnitsQuantity Quantity>
class Dravik_ValueWithUnitsInputGlyph_Of : public Dravik_ValueWithUnitsInputGlyph {
public:
    Dravik_ValueWithUnitsInputGlyph_Of(double minimum, double maximum, uint32_t flags)
        : Dravik_ValueWithUnitsInputGlyph(Quantity, minimum, maximum, flags) {}
};
using Dravik_ValueWithUnitsInputGlyph_ShortDistance =
    Dravik_ValueWithUnitsInputGlyph_Of<Dravik_UnitsQuantity::ShortDistance>;
using Dravik_ValueWithUnitsInputGlyph_LongDistance =
    Dravik_ValueWithUnitsInputGlyph_Of<Dravik_UnitsQuantity::LongDistance>;
using Dravik_ValueWithUnitsInputGlyph_Area = Dravik_ValueWithUnitsInputGlyph_Of<Dravik_UnitsQuantity::Area>;
using Dravik_ValueWithUnitsInputGlyph_Temperature =
    Dravik_ValueWithUnitsInputGlyph_Of<Dravik_UnitsQuantity::Temperature>;
using Dravik_ValueWithUnitsInputGlyph_Humidity =
    Dravik_ValueWithUnitsInputGlyph_Of<Dravik_UnitsQuantity::Humidity>;
using Dravik_ValueWithUnitsInputGlyph_Pressure =
    Dravik_ValueWithUnitsInputGlyph_Of<Dravik_UnitsQuantity::Pressure>;
using Dravik_ValueWithUnitsInputGlyph_Frequency =
    Dravik_ValueWithUnitsInputGlyph_Of<Dravik_UnitsQuantity::Frequency>;
using Dravik_ValueWithUnitsInputGlyph_Heading =
    Dravik_ValueWithUnitsInputGlyph_Of<Dravik_UnitsQuantity::Heading>;
using Dravik_ValueWithUnitsInputGlyph_Angle = Dravik_ValueWithUnitsInputGlyph_Of<Dravik_UnitsQuantity::Angle>;
using Dravik_ValueWithUnitsInputGlyph_Airspeed =
    Dravik_ValueWithUnitsInputGlyph_Of<Dravik_UnitsQuantity::Airspeed>;
using Dravik_ValueWithUnitsInputGlyph_ElapsedTime =
    Dravik_ValueWithUnitsInputGlyph_Of<Dravik_UnitsQuantity::ElapsedTime>;
using Dravik_ValueWithUnitsInputGlyph_Impedance =
    Dravik_ValueWithUnitsInputGlyph_Of<Dravik_UnitsQuantity::Impedance>;

// A grid column of ground impedances (kPa-s/m^2) within the models' range; the unit belongs in
// the header, so the cells show no unit label and fill their cells.
class Dravik_StandardGridColumn_ValueWithUnitsInputGlyph_Impedance : public KVF_StandardGridColumn<double> {
public:
    explicit Dravik_StandardGridColumn_ValueWithUnitsInputGlyph_Impedance(const KV_String &headerText);
    ~Dravik_StandardGridColumn_ValueWithUnitsInputGlyph_Impedance() override;

    KVF_Glyph *CreateNewElementGlyph() const override;
    double GetValue(const KVF_Glyph *glyph) const override;
    void SetValue(KVF_Glyph *glyph, const double &value) const override;
};

// A position typed in the current case's coordinate system, given and taken as longitude and
// latitude; both systems are fixed when the control is made.
class Dravik_CoordinateInputGlyph : public KVGISxKVF_CoordinateInputGlyph {
public:
    Dravik_CoordinateInputGlyph();
    ~Dravik_CoordinateInputGlyph() override;
};
