/*
 * Checks single units and their categories: conversion to and from the base unit, formatting,
 * equality and hashing, lookup, default selection, registration and registry storage. Most
 * expected values come from the shared standard categories; tests that change a category work on
 * their own copies or new objects. Two small scope guards switch the assertion action for a test
 * and restore it on leaving, even when the test returns early.
 */
#include "KVPU_PhysicalUnits.h"
#include "KVPU_StandardCategories.h"

#include "KV_Assert.h"
#include "KV_Exception.h"
#include "KV_Registry.h"
#include "KV_StringStream.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>

namespace {

// Passes the length explicitly, so the copy does not depend on a terminating zero, and gives a
// type whose contents the test library prints on failure.
std::string Str(const KV_String &s) {
    return std::string(s.GetCharPtr(), s.GetLength());
}

// Failed preconditions throw inside the scope, so a test sees them.
class ThrowOnAssert {
public:
    // The old action is saved in the initializer list, before the body replaces it; the destructor
    // needs that value.
    ThrowOnAssert() : Saved(KV_GetBadAssertAction()) {
        KV_SetBadAssertAction(KV_BadAssertAction_ThrowException);
    }
    ~ThrowOnAssert() { KV_SetBadAssertAction(Saved); }

private:
    KV_BadAssertActionType Saved;
};

// Lets a failed precondition continue inside the scope, so a test can check the fallback value
// that the call returns.
class IgnoreAsserts {
public:
    IgnoreAsserts() : Saved(KV_GetBadAssertAction()) { KV_SetBadAssertAction(KV_BadAssertAction_Ignore); }
    ~IgnoreAsserts() { KV_SetBadAssertAction(Saved); }

private:
    KV_BadAssertActionType Saved;
};

KV_UID HashOf(const KVPU_PhysicalUnits &u) {
    KV_Hasher h;
    h << u;
    return h.GetHash();
}

const KVPU_PhysicalUnitsCategory &Town() {
    return KVPU_GetCategory_TownScaleDistance_Meters();
}

} // namespace

// Exact definitions of the international units, in both directions and back.
TEST(KVPU_Conversions, ExactDefinitionsRoundTrip) {
    struct Case {
        const KVPU_PhysicalUnitsCategory &Category;
        const char *Unit;
        double Value;
        // The same quantity as Value, expressed in the category's base unit.
        double Base;
    };
    // Base values follow the stored coefficients, even where these are rounded: 36 kph is 36 *
    // 0.277777 = 9.999972 m/s, not 10. The temperature rows at 32, 212 and -40 F exercise scale
    // and offset together.
    const Case cases[] = {
        {KVPU_GetCategory_TownScaleDistance_Meters(), "ft", 1, 0.3048},
        {KVPU_GetCategory_TownScaleDistance_Meters(), "ft", 5280, 1609.344},
        {KVPU_GetCategory_TownScaleDistance_Meters(), "miles", 1, 1609.344},
        {KVPU_GetCategory_TownScaleDistance_Meters(), "NM", 1, 1852},
        {KVPU_GetCategory_TownScaleDistance_Meters(), "km", 2.5, 2500},
        {KVPU_GetCategory_TownScaleDistance_Meters(), "yards", 1760, 1609.344},
        {KVPU_GetCategory_RoomScaleDistance_Meters(), "inches", 12, 0.3048},
        {KVPU_GetCategory_BookScaleDistance_Meters(), "mm", 25.4, 0.0254},
        {KVPU_GetCategory_HourScaleTime_Seconds(), "hr", 1.5, 5400},
        {KVPU_GetCategory_CarSpeed_MetersPerSecond(), "mph", 1, 0.44704},
        {KVPU_GetCategory_CarSpeed_MetersPerSecond(), "kph", 36, 9.999972},
        {KVPU_GetCategory_TownScaleArea_SquareMeters(), "hectares", 1, 10000},
        {KVPU_GetCategory_TownScaleArea_SquareMeters(), "acres", 1, 4046.8564464278356},
        {KVPU_GetCategory_AtmosphericPressure_mb(), "atm", 1, 1013.25},
        {KVPU_GetCategory_Frequency_Hz(), "kHz", 2, 2000},
        {KVPU_GetCategory_CommonTemperature_C(), "F", 212, 100},
        {KVPU_GetCategory_CommonTemperature_C(), "F", 32, 0},
        {KVPU_GetCategory_CommonTemperature_C(), "F", -40, -40},
        {KVPU_GetCategory_AbsoluteTemperature_K(), "C", 0, 273.15},
        {KVPU_GetCategory_AbsoluteTemperature_K(), "F", 32, 273.15},
        {KVPU_GetCategory_AbsoluteTemperature_K(), "R", 491.67, 273.15},
    };
    for (const Case &c : cases) {
        // Names the unit and value in any failure below, since all rows share the same checks.
        SCOPED_TRACE(std::string(c.Unit) + " " + std::to_string(c.Value));
        const KVPU_PhysicalUnits u = c.Category.GetUnitsByName(c.Unit);
        // Stops the test here, because a misspelt unit name would make the conversions below
        // meaningless.
        ASSERT_FALSE(u.IsNull());
        // The tolerance has a relative and an absolute part. For 5280 ft it is about 1.6e-9, while
        // for 32 F, whose base value is 0, only the absolute 1e-12 remains.
        EXPECT_NEAR(u.ToBase(c.Value), c.Base, 1e-12 * std::fabs(c.Base) + 1e-12);
        EXPECT_NEAR(u.FromBase(c.Base), c.Value, 1e-12 * std::fabs(c.Value) + 1e-12);
        EXPECT_NEAR(u.FromBase(u.ToBase(c.Value)), c.Value, 1e-12 * std::fabs(c.Value) + 1e-12);
    }
    // Exact comparison is intended: these coefficients are stored as given, without arithmetic
    // that could round them.
    EXPECT_EQ(Town().GetUnitsByName("ft").GetC1(), 0.3048);
    EXPECT_EQ(Town().GetUnitsByName("miles").GetC1(), 1609.344);
    EXPECT_EQ(Town().GetUnitsByName("NM").GetC1(), 1852.0);
}

TEST(KVPU_Conversions, OffsetsApplyToValuesNotToDifferences) {
    const KVPU_PhysicalUnits f("F", 5.0 / 9.0, -17.77777777777778, "");
    EXPECT_NEAR(f.FromBase(0), 32, 1e-12);
    EXPECT_NEAR(f.ToBase(212), 100, 1e-12);
    // Only the scale applies to a difference: 9 * 5 / 9 = 5. Adding the offset as well would give
    // -12.78.
    EXPECT_NEAR(f.DeltaToBase(9), 5, 1e-12);
    EXPECT_NEAR(f.DeltaFromBase(5), 9, 1e-12);
    // The shared categories carry the same numbers.
    const KVPU_PhysicalUnits common = KVPU_GetCategory_CommonTemperature_C().GetUnitsByName("F");
    // The literals here and below round to the same doubles as -160.0 / 9.0 and 5.0 / 9.0, so
    // exact equality holds.
    EXPECT_EQ(common.GetC0(), -17.77777777777778);
    EXPECT_EQ(common.GetC1(), 0.5555555555555556);
    EXPECT_EQ(KVPU_GetCategory_AbsoluteTemperature_K().GetUnitsByName("F").GetC0(), 255.37222222222223);
    EXPECT_EQ(KVPU_GetCategory_CommonDeltaTemperature_C().GetUnitsByName("F").GetC0(), 0.0);
}

TEST(KVPU_Format, DisplayFormatsApplyToOneNumber) {
    // The argument is in the base unit and is converted first: 1609.344 / 0.3048 = 5280, then
    // grouped without decimals. The flag appends the unit name.
    EXPECT_EQ(Str(Town().GetUnitsByName("ft").Format(1609.344, true)), "5,280 ft");
    EXPECT_EQ(Str(Town().GetUnitsByName("miles").Format(1609.344, true)), "1.00 miles");
    EXPECT_EQ(Str(Town().GetUnitsByName("km").Format(1234567, false)), "1,234.57");
    EXPECT_EQ(Str(KVPU_GetCategory_AtmosphericPressure_mb().GetUnitsByName("atm").Format(1013.25, true)),
              "1.000 atm");
    // A difference of 5 C is 9 F; formatted as a temperature, 5 C would be 41 F.
    EXPECT_EQ(Str(KVPU_GetCategory_CommonTemperature_C().GetUnitsByName("F").DeltaFormat(5, true)), "9 F");

    // The format does not leak into what follows in the same formatter.
    KV_StringStream ss;
    Town().GetUnitsByName("miles").Write(ss, 1609.344, false);
    // Had the two-decimal format stayed active, this number would read 0.50.
    ss << " " << 0.5;
    EXPECT_EQ(Str(ss), "1.00 0.5");
}

TEST(KVPU_Units, EqualityHashAndNull) {
    const KVPU_PhysicalUnits a("ft", 0.3048, "0,");
    KVPU_PhysicalUnits b = a;
    EXPECT_FALSE(a.IsNull());
    EXPECT_EQ(a, b);
    EXPECT_EQ(HashOf(a), HashOf(b));
    // The user-defined flag is part of a unit's identity, so setting it alone changes both
    // equality and hash.
    b.SetUserDefined(true);
    EXPECT_NE(a, b);
    EXPECT_NE(HashOf(a), HashOf(b));

    KVPU_PhysicalUnits null;
    EXPECT_TRUE(null.IsNull());
    KVPU_PhysicalUnits touched;
    // Setting even an empty name clears the null flag, though the contents still equal those of a
    // null unit.
    touched.SetName("");
    EXPECT_FALSE(touched.IsNull());
    EXPECT_EQ(null, touched); // the null flag is not compared

    // The hash feeds name, C1, C0, format and flag without lengths.
    KV_Hasher h;
    // Feeding the fields by hand fixes their order and types; changing either would change the
    // hashes of existing units. The second number is the offset, which the three-argument
    // constructor leaves at 0.
    h << KV_String("ft") << 0.3048 << 0.0 << KV_String("0,") << false;
    EXPECT_EQ(HashOf(a), h.GetHash());
}

TEST(KVPU_Units, ZeroScaleIsAPreconditionFailure) {
    ThrowOnAssert scope;
    // A zero scale would map every value to the same base value, so FromBase would have no inverse
    // to compute.
    EXPECT_THROW(KVPU_PhysicalUnits("x", 0.0, ""), KV_Exception);
}

TEST(KVPU_Category, FirstUnitAddedIsTheDefault) {
    EXPECT_EQ(Str(KVPU_GetCategory_BookScaleDistance_Meters().GetDefaultUnitsName()), "cm");
    EXPECT_EQ(Str(KVPU_GetCategory_HourScaleTime_Seconds().GetDefaultUnitsName()), "hr");
    EXPECT_EQ(Str(Town().GetDefaultUnitsName()), "m");
    EXPECT_EQ(KVPU_GetCategory_BookScaleDistance_Meters().GetCategoryName(),
              KVPU_GetCategory_RoomScaleDistance_Meters().GetCategoryName());
    EXPECT_EQ(Str(KVPU_GetCategory_RoomScaleDistance_Meters().GetCategoryName()), "Room-scale distance");
    // Counts guard the tables against a row lost or added by accident.
    EXPECT_EQ(Town().GetNumStandardUnits(), 6);
    EXPECT_EQ(KVPU_GetCategory_TownScaleArea_SquareMeters().GetNumStandardUnits(), 7);
}

TEST(KVPU_Category, LookupsAndClosestMatch) {
    IgnoreAsserts scope;
    EXPECT_TRUE(Town().GetUnitsByName("FT").IsNull()); // exact case
    // The scale is off by about 3 parts in 10 billion and still matches, whereas 0.31, nearly 2
    // percent off, does not.
    EXPECT_EQ(Str(Town().GetUnitsByCoefficients(0.3048000001, 0).GetName()), "ft");
    EXPECT_TRUE(Town().GetUnitsByCoefficients(0.31, 0).IsNull());

    // The name is tried first: "ft" wins although 3 and 7 match no town-scale unit.
    const KVPU_PhysicalUnits wrongCoefficients("ft", 3, 7, "");
    EXPECT_EQ(Town().GetClosestMatchingUnits(wrongCoefficients), Town().GetUnitsByName("ft"));
    // An unknown name falls back to the coefficients, and 0.3048 with offset 0 finds "ft".
    const KVPU_PhysicalUnits otherName("feet", 0.3048, "");
    EXPECT_EQ(Town().GetClosestMatchingUnits(otherName), Town().GetUnitsByName("ft"));
    // When neither name nor coefficients match, the category's default is returned, here "m".
    const KVPU_PhysicalUnits neither("furlong", 201.168, "");
    EXPECT_EQ(Town().GetClosestMatchingUnits(neither), Town().GetDefaultUnits());

    // Negative offsets match only within the floor of 1e-30.
    KVPU_PhysicalUnitsCategory c;
    c.AddStandardUnit("a", 1, -1, "");
    // The offset differs by 1e-10, the same amount that was accepted for the positive scale
    // 0.3048000001 above, yet this one is refused.
    EXPECT_TRUE(c.GetUnitsByCoefficients(1, -1.0000000001).IsNull());
    EXPECT_EQ(Str(c.GetUnitsByCoefficients(1, -1).GetName()), "a");
}

TEST(KVPU_Category, DefaultsByNameAndByBase) {
    IgnoreAsserts scope;
    // A private copy, so changing its default cannot disturb the shared category that other tests
    // read.
    KVPU_PhysicalUnitsCategory c(KVPU_GetCategory_BookScaleDistance_Meters(),
                                 KVPU_PhysicalUnitsCategory::RegisterFlag_DoNotRegister);
    // An unknown name leaves the current default in place.
    c.SetDefaultUnits("no such");
    EXPECT_EQ(Str(c.GetDefaultUnitsName()), "cm");
    c.SetDefaultUnits("mm");
    EXPECT_EQ(Str(c.GetDefaultUnitsName()), "mm");

    c.SetDefaultUnits_DefaultToBase("inches");
    EXPECT_EQ(Str(c.GetDefaultUnitsName()), "inches");
    // Three outcomes are distinguishable here: keeping "inches", taking the first unit "cm", or
    // taking the base "m". Only the last is right.
    c.SetDefaultUnits_DefaultToBase("unknown");
    EXPECT_EQ(Str(c.GetDefaultUnitsName()), "m"); // the base unit is standard here

    KVPU_PhysicalUnitsCategory noBase;
    // The base name matches no unit in this category, which forces the last fallback, the first
    // unit added.
    noBase.SetBaseUnitsName("base");
    noBase.AddStandardUnit("first", 2, "");
    noBase.AddStandardUnit("second", 3, "");
    // Moves the default off "first", so that finding "first" afterwards proves the fallback ran.
    noBase.SetDefaultUnits("second");
    noBase.SetDefaultUnits_DefaultToBase("unknown");
    EXPECT_EQ(Str(noBase.GetDefaultUnitsName()), "first");
}

TEST(KVPU_Category, TextBlockAndEquality) {
    KVPU_PhysicalUnitsCategory c;
    c.SetCategoryName("Frequency");
    c.SetBaseUnitsName("Hz");
    c.AddStandardUnit("Hz", 1, "1");
    c.AddStandardUnit("kHz", 1000, "3");
    // Equality compares contents, so a category built by hand equals the shared one.
    EXPECT_EQ(c, KVPU_GetCategory_Frequency_Hz());
    KV_StringStream ss;
    // The text lists names only, with a space after each standard unit, including the last.
    ss << c;
    EXPECT_EQ(Str(ss), "Physical Units Category Frequency\n"
                       "    Base Units     = Hz\n"
                       "    Default Units  = Hz\n"
                       "    Standard Units = Hz kHz \n");
    // One extra unit is enough to break equality.
    c.AddStandardUnit("MHz", 1e6, "");
    EXPECT_NE(c, KVPU_GetCategory_Frequency_Hz());
}

TEST(KVPU_Category, RegistrationOnlyWhenAsked) {
    auto count = [] { return KV_CountElements(KVPU_PhysicalUnitsCategory::GetRegisteredCategories()); };
    // Other tests in the same process may have registered categories already, so counts are
    // compared with this starting value.
    const int32_t before = count();
    static KVPU_PhysicalUnitsCategory notRegistered(Town(),
                                                    KVPU_PhysicalUnitsCategory::RegisterFlag_DoNotRegister);
    EXPECT_EQ(count(), before);
    // Registration records this object's address, as checked below. Being static, it stays valid
    // for later tests that walk the registered categories.
    static KVPU_PhysicalUnitsCategory registered("Plot distance", Town(),
                                                 KVPU_PhysicalUnitsCategory::RegisterFlag_Register);
    EXPECT_EQ(count(), before + 1);
    auto it = KVPU_PhysicalUnitsCategory::GetRegisteredCategories();
    // New registrations go to the end, so skipping the earlier ones reaches this category.
    it.Advance(before);
    EXPECT_EQ(it.Value(), &registered);
    KVPU_PhysicalUnitsCategory assigned;
    // Assignment copies the contents but does not register the target.
    assigned = registered;
    EXPECT_EQ(count(), before + 1);
}

TEST(KVPU_Category, RegisteredDefaultsLoadAndSave) {
    // The copied default is "hr", so the "sec" expected after loading can come only from the
    // fallback to the base unit.
    static KVPU_PhysicalUnitsCategory speed(KVPU_GetCategory_HourScaleTime_Seconds(),
                                            KVPU_PhysicalUnitsCategory::RegisterFlag_Register);
    static KVPU_PhysicalUnitsCategory town("Town-scale distance", Town(),
                                           KVPU_PhysicalUnitsCategory::RegisterFlag_Register);
    // The key is the category name without its spaces and hyphen.
    EXPECT_EQ(Str(town.GetPersistenceKey()), "Townscaledistance");

    KV_RegistryFolder stored;
    KV_SetString(&stored, "Townscaledistance", "NM");
    KV_SetString(&stored, "Hourscaletime", "no such unit");
    // Loading looks up each registered category under its key and treats the stored text as a unit
    // name.
    KVPU_PhysicalUnitsCategory_LoadRegisteredCategories(&stored);
    EXPECT_EQ(Str(town.GetDefaultUnitsName()), "NM");
    // Nothing usable stored: the base unit, not the first unit added.
    EXPECT_EQ(Str(speed.GetDefaultUnitsName()), "sec");

    // Changes the loaded "NM", so the saved value must reflect the current default, not the one
    // read earlier.
    town.SetDefaultUnits("ft");
    KV_RegistryFolder saved;
    KVPU_PhysicalUnitsCategory_SaveRegisteredCategories(&saved);
    EXPECT_EQ(Str(KV_GetString(&saved, "Townscaledistance", "")), "ft");
    EXPECT_EQ(Str(KV_GetString(&saved, "Hourscaletime", "")), "sec");
}

TEST(KVPU_Registry, UnitsStoreAndReadBack) {
    KV_RegistryFolder folder;
    const KVPU_PhysicalUnits ft = Town().GetUnitsByName("ft");
    KVPU_SetPhysicalUnits(&folder, "U", ft);
    EXPECT_EQ(KVPU_GetPhysicalUnits(&folder, "U", KVPU_PhysicalUnits()), ft);
    EXPECT_EQ(KV_GetDouble(folder.GetFolderIfExists("U"), "C1", 0), 0.3048);

    // Missing sub-folder: the default unchanged, also with a category.
    const KVPU_PhysicalUnits fallback("zz", 9, "");
    // The fallback is no town-scale unit and still comes back untouched: matching against the
    // category applies to stored units, not to the default.
    EXPECT_EQ(KVPU_GetPhysicalUnits(&folder, "Missing", fallback, Town()), fallback);
    EXPECT_EQ(KVPU_GetPhysicalUnits(&folder, "Missing", Town()), Town().GetDefaultUnits());

    // A stored standard unit comes back with the category's current coefficients.
    KVPU_SetPhysicalUnits(&folder, "Wrong", KVPU_PhysicalUnits("ft", 2, 1, "9"));
    // Name matching replaces the stored scale 2, offset 1 and format "9" with those of the
    // category's "ft".
    EXPECT_EQ(KVPU_GetPhysicalUnits(&folder, "Wrong", Town()), ft);
    KVPU_SetPhysicalUnits(&folder, "ByCoeff", KVPU_PhysicalUnits("feet", 0.3048, ""));
    // "feet" is unknown to the category, so the scale 0.3048 identifies the unit and its name
    // becomes "ft".
    EXPECT_EQ(KVPU_GetPhysicalUnits(&folder, "ByCoeff", Town()), ft);
    KVPU_SetPhysicalUnits(&folder, "Neither", KVPU_PhysicalUnits("rod", 5.0292, ""));
    EXPECT_EQ(KVPU_GetPhysicalUnits(&folder, "Neither", Town()), Town().GetDefaultUnits());

    // A user-defined unit comes back exactly as stored.
    KVPU_PhysicalUnits mine("ft", 5.0292, 1, "2");
    // Without this flag the name "ft" would match the standard unit and the stored scale 5.0292
    // would be replaced.
    mine.SetUserDefined(true);
    KVPU_SetPhysicalUnits(&folder, "Mine", mine);
    EXPECT_EQ(KVPU_GetPhysicalUnits(&folder, "Mine", Town()), mine);

    // Missing items take their defaults.
    folder.GetFolder("Empty");
    // The folder exists but is empty, so the fallback "zz" is not used; each item takes its own
    // default instead, giving scale 1 and offset 0.
    const KVPU_PhysicalUnits empty = KVPU_GetPhysicalUnits(&folder, "Empty", fallback);
    EXPECT_EQ(Str(empty.GetName()), "default units");
    EXPECT_EQ(empty.GetC1(), 1.0);
    EXPECT_EQ(empty.GetC0(), 0.0);
    // A unit read from an existing folder is not null, even when every item was missing.
    EXPECT_FALSE(empty.IsNull());
}
