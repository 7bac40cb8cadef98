/*
 * Builds each ready-made unit category from literal rows. Every getter owns a function-local
 * static category and hands it, with its rows, to one helper that fills it on the first call and
 * returns it unchanged afterwards, so repeated calls give the same object. Row order carries
 * meaning: the first row becomes the category's default unit, which need not be the base unit.
 */
#include "KVPU_StandardCategories.h"

#include "KV_UnitFactors.h"

#include <initializer_list>

namespace {
// One unit as a literal. A value v in this unit is C1 * v + C0 in the category's base unit, so C1
// must not be zero or the conversion could not be reversed.
struct UnitRow {
    const char *Name;
    double C1;
    double C0;
    // Digits give the decimals and a comma groups thousands: "0," shows 5280 as "5,280", "2,"
    // shows 1234.567 as "1,234.57", and "3" shows 1 as "1.000".
    const char *Format;
};

// Fills the shared category on the first call, while its name is still empty.
const KVPU_PhysicalUnitsCategory &Category(KVPU_PhysicalUnitsCategory &category, const char *name,
                                           const char *baseUnits, std::initializer_list<UnitRow> rows) {
    // The name doubles as the mark of a filled category, so the name passed in must not be empty;
    // otherwise each call would add the rows again.
    if (category.GetCategoryName().IsEmpty()) {
        category.SetCategoryName(name);
        category.SetBaseUnitsName(baseUnits);
        // Rows go in as listed, because the first unit added becomes the default.
        for (const UnitRow &row : rows)
            category.AddStandardUnit(row.Name, row.C1, row.C0, row.Format);
    }
    // The object is the getter's own static, so its address stays valid after the call, as a
    // category set that keeps the address requires.
    return category;
}

// Five ninths as computed in doubles: the degree Fahrenheit (and Rankine) in kelvins.
const double FahrenheitScale = 5.0 / 9.0;
} // namespace

const KVPU_PhysicalUnitsCategory &KVPU_GetCategory_CommonTemperature_C() {
    static KVPU_PhysicalUnitsCategory c;
    // The offset is -32 * 5 / 9, which puts 32 F at 0 C; 212 F gives 117.78 - 17.78 = 100 C.
    return Category(c, "Temperature", "C", {{"C", 1, 0, ""}, {"F", FahrenheitScale, -160.0 / 9.0, ""}});
}

const KVPU_PhysicalUnitsCategory &KVPU_GetCategory_CommonDeltaTemperature_C() {
    static KVPU_PhysicalUnitsCategory c;
    // A difference has no zero point to shift, so both offsets are 0: 9 F of difference is 5 C.
    return Category(c, "Delta Temperature", "C", {{"C", 1, 0, ""}, {"F", FahrenheitScale, 0, ""}});
}

const KVPU_PhysicalUnitsCategory &KVPU_GetCategory_AbsoluteTemperature_K() {
    static KVPU_PhysicalUnitsCategory c;
    // Offsets are the kelvins at each scale's zero: 0 F lies at 273.15 - 17.7778 = 255.3722 K. "R"
    // starts at absolute zero and needs none, so 491.67 R is 273.15 K.
    return Category(c, "Absolute Temperature", "K",
                    {{"K", 1, 0, ""},
                     {"C", 1, 273.15, ""},
                     {"F", FahrenheitScale, 255.37222222222223, ""},
                     {"R", FahrenheitScale, 0, ""}});
}

const KVPU_PhysicalUnitsCategory &KVPU_GetCategory_AbsoluteDeltaTemperature_K() {
    static KVPU_PhysicalUnitsCategory c;
    // "K" and "C" have equal coefficients here, as have "F" and "R", so only the name tells the
    // units of a pair apart.
    return Category(
        c, "Absolute Delta Temperature", "K",
        {{"K", 1, 0, ""}, {"C", 1, 0, ""}, {"F", FahrenheitScale, 0, ""}, {"R", FahrenheitScale, 0, ""}});
}

// International yard and pound (1959): the foot is exactly 0.3048 m and the statute mile
// 1609.344 m; the international nautical mile is exactly 1852 m.
const KVPU_PhysicalUnitsCategory &KVPU_GetCategory_TownScaleDistance_Meters() {
    static KVPU_PhysicalUnitsCategory c;
    return Category(c, "Town-scale distance", "m",
                    {{"m", 1, 0, "0,"},
                     {"km", 1000, 0, "2,"},
                     {"ft", KV_MetersPerFoot, 0, "0,"},
                     {"yards", 0.9144, 0, "0,"},
                     {"miles", 1609.344, 0, "2,"},
                     {"NM", 1852, 0, "2,"}});
}

const KVPU_PhysicalUnitsCategory &KVPU_GetCategory_HouseScaleDistance_Meters() {
    static KVPU_PhysicalUnitsCategory c;
    return Category(c, "House-scale distance", "m",
                    {{"m", 1, 0, ","}, {"ft", KV_MetersPerFoot, 0, ","}, {"yards", 0.9144, 0, ","}});
}

const KVPU_PhysicalUnitsCategory &KVPU_GetCategory_RoomScaleDistance_Meters() {
    static KVPU_PhysicalUnitsCategory c;
    return Category(
        c, "Room-scale distance", "m",
        {{"m", 1, 0, ""}, {"cm", 0.01, 0, ""}, {"ft", KV_MetersPerFoot, 0, ""}, {"inches", 0.0254, 0, ""}});
}

const KVPU_PhysicalUnitsCategory &KVPU_GetCategory_BookScaleDistance_Meters() {
    static KVPU_PhysicalUnitsCategory c;
    // "cm" must stay first to remain the default; the base is "m" wherever its row stands.
    return Category(c, "Room-scale distance", "m",
                    {{"cm", 0.01, 0, ""},
                     {"mm", 0.001, 0, ""},
                     {"m", 1, 0, ""},
                     {"inches", 0.0254, 0, ""},
                     {"ft", KV_MetersPerFoot, 0, ""}});
}

const KVPU_PhysicalUnitsCategory &KVPU_GetCategory_HourScaleTime_Seconds() {
    static KVPU_PhysicalUnitsCategory c;
    // The default "hr" differs from the base "sec", so falling back to the base changes the unit
    // shown.
    return Category(c, "Hour-scale time", "sec",
                    {{"hr", 3600, 0, ""}, {"min", 60, 0, ""}, {"sec", 1, 0, ""}});
}

const KVPU_PhysicalUnitsCategory &KVPU_GetCategory_CarSpeed_MetersPerSecond() {
    static KVPU_PhysicalUnitsCategory c;
    // The kilometre per hour keeps the stored literal 0.277777, not 1/3.6: stored unit choices
    // are matched by these coefficients.
    return Category(c, "Common Speed", "m/s",
                    {{"m/s", 1, 0, ""},
                     {"kph", 0.277777, 0, ""},
                     {"mph", 0.44704, 0, ""},
                     {"ft/s", KV_MetersPerFoot, 0, ""}});
}

const KVPU_PhysicalUnitsCategory &KVPU_GetCategory_TownScaleArea_SquareMeters() {
    static KVPU_PhysicalUnitsCategory c;
    // The reciprocals come from factors given as units per square metre: an acre is 1 /
    // 0.00024710538, about 4046.856 sq. m.
    return Category(c, "Town-scale area", "sq. m",
                    {{"sq. m", 1, 0, ""},
                     {"sq. km", 1000000, 0, ""},
                     {"hectares", 10000, 0, ""},
                     {"sq. ft", 1 / 10.76391, 0, ""},
                     {"sq. yards", 1 / 1.19599, 0, ""},
                     {"sq. miles", 1 / 3.8610216e-07, 0, ""},
                     {"acres", 1 / 0.00024710538, 0, ""}});
}

const KVPU_PhysicalUnitsCategory &KVPU_GetCategory_AtmosphericPressure_mb() {
    static KVPU_PhysicalUnitsCategory c;
    // "mb" and "hPa" are the same size under two names, so their coefficients cannot distinguish
    // them.
    return Category(c, "Atmospheric Pressure", "mb",
                    {{"mb", 1, 0, "1"},
                     {"hPa", 1, 0, "1"},
                     {"mm Hg", 1.33322, 0, "1"},
                     {"atm", 1013.25, 0, "3"},
                     {"in Hg", 33.8639, 0, "2"},
                     {"psi", 68.9476, 0, "2"}});
}

const KVPU_PhysicalUnitsCategory &KVPU_GetCategory_RelativeHumidity_Percent() {
    static KVPU_PhysicalUnitsCategory c;
    return Category(c, "Relative Humidity", "%", {{"%", 1, 0, "1"}});
}

const KVPU_PhysicalUnitsCategory &KVPU_GetCategory_Frequency_Hz() {
    static KVPU_PhysicalUnitsCategory c;
    return Category(c, "Frequency", "Hz", {{"Hz", 1, 0, "1"}, {"kHz", 1000, 0, "3"}});
}
