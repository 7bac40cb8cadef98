// Map scales: the unit tables, the text, binary and registry forms, the older registry item and
// what a damaged stored scale reads as.

#include "../../KVPIC/tests/KVPICTestSupport.h"
#include "KVGIS_MapScale.h"

#include "KV_Exception.h"
#include "KV_MD4.h"
#include "KV_Registry.h"
#include "KV_RegistryBinaryStream.h"
#include "KV_StringStream.h"

#include <gtest/gtest.h>

#include <cstring>

namespace {

using MS = KVGIS_MapScale;

// Ratio and map distance must be above 0, because the constructor and the setter assert on
// anything else. Damaged values are therefore made with BinaryOf instead.
KVGIS_MapScale ScaleOf(double ratio, double mapDistance, MS::DisplayContext_MapUnitsType mapUnits,
                       MS::DisplayContext_RealWorldUnitsType realUnits) {
    KVGIS_MapScale s(ratio);
    s.SetDisplayContext_MapDistance(mapDistance);
    s.SetDisplayContext_MapUnits(mapUnits);
    s.SetDisplayContext_RealWorldUnits(realUnits);
    return s;
}

std::string TextOf(const KVGIS_MapScale &s) {
    KV_StringStream text(0);
    text << s;
    return Str(text);
}

// Writes the four fields by hand, without a KVGIS_MapScale, so it serves both as the expected
// layout (8 + 8 + 4 + 4 = 24 bytes) and as a source of values the class would refuse. The units
// are plain int32_t so that codes such as 99 or -3 can be written.
KV_String BinaryOf(double ratio, double mapDistance, int32_t mapUnits, int32_t realUnits) {
    return BytesWritten([&](KV_BinaryStreamFormatter &f) {
        f.PutDouble(ratio);
        f.PutDouble(mapDistance);
        f.PutInt32(mapUnits);
        f.PutInt32(realUnits);
    });
}

} // namespace

TEST(KVGIS_MapScale, AFreshScaleIsOneToAHundredThousandInchesToFeetAndHashesAs24Bytes) {
    const KVGIS_MapScale s;
    EXPECT_EQ(s.GetScaleRatio(), 100000);
    EXPECT_EQ(s.GetDisplayContext_MapDistance(), 1);
    EXPECT_EQ(s.GetDisplayContext_MapUnits(), MS::DisplayContext_MapUnits_Inch);
    EXPECT_EQ(s.GetDisplayContext_RealWorldUnits(), MS::DisplayContext_RealWorldUnits_Feet);

    // The last 8 bytes stay zero: they are the two 4-byte unit codes, and inches and feet both
    // have code 0. Renumbering either enumeration would change the hash.
    unsigned char bytes[24] = {};
    const double ratio = 100000, distance = 1;
    std::memcpy(bytes, &ratio, 8);
    std::memcpy(bytes + 8, &distance, 8);
    KV_Hasher expected, actual;
    expected.Update(bytes, 24);
    actual << s;
    EXPECT_EQ(actual.GetHash(), expected.GetHash());
}

TEST(KVGIS_MapScale, EveryMemberTakesPartInEquality) {
    const KVGIS_MapScale base =
        ScaleOf(24000, 1, MS::DisplayContext_MapUnits_Inch, MS::DisplayContext_RealWorldUnits_Feet);
    EXPECT_EQ(base,
              ScaleOf(24000, 1, MS::DisplayContext_MapUnits_Inch, MS::DisplayContext_RealWorldUnits_Feet));
    // Each entry differs from base in exactly one member, so a comparison that skips a member
    // fails on the entry for that member.
    const KVGIS_MapScale others[] = {
        ScaleOf(24001, 1, MS::DisplayContext_MapUnits_Inch, MS::DisplayContext_RealWorldUnits_Feet),
        ScaleOf(24000, 2, MS::DisplayContext_MapUnits_Inch, MS::DisplayContext_RealWorldUnits_Feet),
        ScaleOf(24000, 1, MS::DisplayContext_MapUnits_Centimeter, MS::DisplayContext_RealWorldUnits_Feet),
        ScaleOf(24000, 1, MS::DisplayContext_MapUnits_Inch, MS::DisplayContext_RealWorldUnits_Miles),
    };
    for (const KVGIS_MapScale &other : others) {
        // EXPECT_NE goes through operator!= and the next line through operator==, so the two
        // operators are held to agree.
        EXPECT_NE(base, other) << TextOf(other);
        EXPECT_FALSE(base == other);
    }
}

TEST(KVGIS_MapScale, UnitNamesAndFactors) {
    struct Case {
        const char *Name;
        double Meters;
    } cases[] = {
        {"inch", 0.0254}, {"foot", 0.3048}, {"feet", 0.3048},  {"mm.", 0.001},      {"cm.", 0.01},
        {"meter", 1.0},   {"meters", 1.0},  {"yards", 0.9144}, {"miles", 1609.344}, {"kilometers", 1000.0},
    };
    // The comparison is exact, without a tolerance: the table has to hold the same doubles as
    // these literals, not values derived by a rounded division.
    for (const Case &c : cases)
        EXPECT_EQ(MS::GetToMetersConversionFactor(c.Name), c.Meters) << c.Name;

    // Going from code to name and back must end at the same code, which also proves that no two
    // units of one table share a name.
    for (int32_t u = 0; u < MS::NumMapUnits; ++u) {
        const auto units = MS::DisplayContext_MapUnitsType(u);
        EXPECT_EQ(MS::GetMapDistanceUnits(MS::GetMapDistanceUnitsName(units)), units);
    }
    for (int32_t u = 0; u < MS::NumRealWorldUnits; ++u) {
        const auto units = MS::DisplayContext_RealWorldUnitsType(u);
        EXPECT_EQ(MS::GetRealWorldDistanceUnits(MS::GetRealWorldDistanceUnitsName(units)), units);
    }
    EXPECT_EQ(Str(MS::GetMapDistanceUnitsName(MS::DisplayContext_MapUnits_Millimeter)), "mm.");
    EXPECT_EQ(Str(MS::GetRealWorldDistanceUnitsName(MS::DisplayContext_RealWorldUnits_Kilometers)),
              "kilometers");
}

TEST(KVGIS_MapScale, NamesAndValuesOutsideTheTablesFailAndGiveNothing) {
    {
        // While this object lives, a failed assertion throws KV_Exception. The inner block ends
        // its life before the ignoring action below is set.
        ScopedAssertAction throwing;
        // Names are matched with regard to case: "foot" is known, "Foot" is not.
        EXPECT_THROW(MS::GetToMetersConversionFactor("Foot"), KV_Exception);
        // "feet" names only real-world units.
        EXPECT_THROW(MS::GetMapDistanceUnits("feet"), KV_Exception);
        EXPECT_THROW(MS::GetRealWorldDistanceUnits("inch"), KV_Exception);
        // Code 5 is the first one past the last map unit, metres with code 4; the -1 below tries
        // the lower bound of the other table.
        EXPECT_THROW(MS::GetMapDistanceUnitsName(MS::DisplayContext_MapUnitsType(5)), KV_Exception);
        EXPECT_THROW(MS::GetRealWorldDistanceUnitsName(MS::DisplayContext_RealWorldUnitsType(-1)),
                     KV_Exception);
    }
    // With failed assertions ignored, the lookups run on and must still return something defined:
    // 0 for a factor or a unit code, an empty string for a name. As a unit code 0 also means
    // inches or feet, so the result alone does not tell a caller that the name was unknown.
    ScopedAssertAction ignoring(KV_BadAssertAction_Ignore);
    EXPECT_EQ(MS::GetToMetersConversionFactor("Meter"), 0);
    EXPECT_EQ(MS::GetMapDistanceUnits("feet"), 0);
    EXPECT_EQ(MS::GetRealWorldDistanceUnits("foot"), 0);
    EXPECT_EQ(Str(MS::GetMapDistanceUnitsName(MS::DisplayContext_MapUnitsType(7))), "");
}

TEST(KVGIS_MapScale, RatiosAndMapDistancesMustBePositive) {
    ScopedAssertAction throwing;
    // NaN compares false with everything, so it is caught by a check that demands "greater than 0"
    // but would slip past one that only refuses "0 or less".
    for (double bad : {0.0, -1.0, std::nan("")}) {
        // The braces matter: KVGIS_MapScale(bad) as a statement of its own would declare a new
        // variable named bad instead of building a scale from the value.
        EXPECT_THROW(KVGIS_MapScale{bad}, KV_Exception) << bad;
        KVGIS_MapScale s;
        EXPECT_THROW(s.SetScaleRatio(bad), KV_Exception) << bad;
        EXPECT_THROW(s.SetDisplayContext_MapDistance(bad), KV_Exception) << bad;
    }
}

TEST(KVGIS_MapScale, TextFormShowsThreeDigitsGroupedAndLeavesTheFormatterAsItWas) {
    // The real-world figure is ratio times map distance, converted between the units, then cut to
    // three digits. 100000 inches are 8333.3 feet, shown as 8,330; 4 cm. at 1:25000 are 100000
    // cm., or 1 kilometre; 2.5 mm. at 1:1234567 are 3086.4 metres, shown as 3,090. The ratio is
    // rounded too, so 63360 reads 63,400 while its distance is still exactly 1 mile.
    struct Case {
        KVGIS_MapScale Scale;
        const char *Text;
    } cases[] = {
        {KVGIS_MapScale(), "1:100,000 (1 inch = 8,330 feet)"},
        {ScaleOf(24000, 1, MS::DisplayContext_MapUnits_Inch, MS::DisplayContext_RealWorldUnits_Feet),
         "1:24,000 (1 inch = 2,000 feet)"},
        {ScaleOf(25000, 4, MS::DisplayContext_MapUnits_Centimeter,
                 MS::DisplayContext_RealWorldUnits_Kilometers),
         "1:25,000 (4 cm. = 1 kilometers)"},
        {ScaleOf(63360, 1, MS::DisplayContext_MapUnits_Inch, MS::DisplayContext_RealWorldUnits_Miles),
         "1:63,400 (1 inch = 1 miles)"},
        {ScaleOf(1234567, 2.5, MS::DisplayContext_MapUnits_Millimeter,
                 MS::DisplayContext_RealWorldUnits_Meters),
         "1:1.23E6 (2.5 mm. = 3,090 meters)"},
    };
    for (const Case &c : cases)
        EXPECT_EQ(TextOf(c.Scale), c.Text);

    // The number written after the scale shows whether the formatter was restored: with the
    // scale's three digits still in force it would read 1.23E6.
    KV_StringStream text(0);
    text << KVGIS_MapScale() << " " << 1234567.0;
    EXPECT_EQ(Str(text), "1:100,000 (1 inch = 8,330 feet) 1.23457E6");
}

TEST(KVGIS_MapScale, BinaryFormIs24LittleEndianBytes) {
    const KVGIS_MapScale s =
        ScaleOf(24000, 2.5, MS::DisplayContext_MapUnits_Meter, MS::DisplayContext_RealWorldUnits_Yards);
    const KV_String bytes = BytesWritten([&](KV_BinaryStreamFormatter &f) { f << s; });
    // Comparing with bytes written field by field pins the order and the unit codes (metres 4,
    // yards 1). A round trip alone would still pass if writer and reader changed together.
    EXPECT_EQ(bytes, BinaryOf(24000, 2.5, 4, 1));
    KVGIS_MapScale back;
    KV_BinaryStreamParser p = ParserOver(bytes);
    p >> back;
    EXPECT_EQ(back, s);
}

TEST(KVGIS_MapScale, DamagedBinaryValuesLeaveTheScalesOwnValues) {
    // Assertions throw here, so the EXPECT_NO_THROW below proves that bad stored values are passed
    // over quietly and do not reach the asserting setters.
    ScopedAssertAction throwing;
    const KVGIS_MapScale own =
        ScaleOf(5000, 3, MS::DisplayContext_MapUnits_Foot, MS::DisplayContext_RealWorldUnits_Miles);
    // Each field is judged by itself. In the last row distance 0 is refused and the scale keeps
    // its 3, while map unit 3 is accepted and turns feet into centimetres. Code 5 is just past the
    // end of both unit tables.
    struct Case {
        double Ratio, Distance;
        int32_t MapUnits, RealUnits;
        KVGIS_MapScale Expected;
    } cases[] = {
        {0, 3, 1, 2, own},
        {-7, -1, 99, -3, own},
        {std::nan(""), std::nan(""), 5, 5, own},
        {800, 3, 1, 2,
         ScaleOf(800, 3, MS::DisplayContext_MapUnits_Foot, MS::DisplayContext_RealWorldUnits_Miles)},
        {5000, 0, 3, 2,
         ScaleOf(5000, 3, MS::DisplayContext_MapUnits_Centimeter, MS::DisplayContext_RealWorldUnits_Miles)},
    };
    for (const Case &c : cases) {
        // The target has to start as own, since a refused field keeps whatever the scale held
        // before the read.
        KVGIS_MapScale read = own;
        KV_BinaryStreamParser p = ParserOver(BinaryOf(c.Ratio, c.Distance, c.MapUnits, c.RealUnits));
        EXPECT_NO_THROW(p >> read);
        EXPECT_EQ(read, c.Expected) << c.Ratio << " " << c.Distance << " " << c.MapUnits << " "
                                    << c.RealUnits;
    }
}

TEST(KVGIS_MapScale, RegistryFormIsASubFolderOfFourKeys) {
    KV_RegistryFolder folder;
    const KVGIS_MapScale s =
        ScaleOf(12500, 2, MS::DisplayContext_MapUnits_Centimeter, MS::DisplayContext_RealWorldUnits_Meters);
    KV_SetInt32(&folder, "Scale", 7); // a non-folder item is replaced
    KVGIS_SetMapScale(&folder, "Scale", s);
    const KV_RegistryFolder *sub = folder.GetFolderIfExists("Scale");
    ASSERT_NE(sub, nullptr);
    // The defaults passed to these reads could not be mistaken for a stored value: 0 is no valid
    // ratio or distance, and -1 is no unit code, whereas 0 would be one.
    EXPECT_EQ(KV_GetDouble(sub, "ScaleRatio", 0), 12500);
    EXPECT_EQ(KV_GetDouble(sub, "DisplayContext_MapDistance", 0), 2);
    EXPECT_EQ(KV_GetInt32(sub, "DisplayContext_MapUnits", -1), 3);
    EXPECT_EQ(KV_GetInt32(sub, "DisplayContext_RealWorldUnits", -1), 3);
    EXPECT_EQ(KVGIS_GetMapScale(&folder, "Scale", KVGIS_MapScale()), s);

    // When there is no folder under the name, whether the item is absent or of another type, the
    // default comes back whole.
    const KVGIS_MapScale fallback(333);
    EXPECT_EQ(KVGIS_GetMapScale(&folder, "Missing", fallback), fallback);
    KV_SetInt32(&folder, "NotAScale", 3);
    EXPECT_EQ(KVGIS_GetMapScale(&folder, "NotAScale", fallback), fallback);
}

TEST(KVGIS_MapScale, StoredValuesThatAreMissingOrOutOfRangeTakeTheDefaults) {
    ScopedAssertAction throwing;
    // Every member differs from the scale stored below, so each member of the result tells whether
    // it came from the registry or from the default. Real-world unit -2 must give kilometres, the
    // default's unit; clamping it to the nearest valid code would give feet.
    const KVGIS_MapScale fallback =
        ScaleOf(2000, 5, MS::DisplayContext_MapUnits_Meter, MS::DisplayContext_RealWorldUnits_Kilometers);
    struct Case {
        const char *Key;
        double Double;
        int32_t Int;
        KVGIS_MapScale Expected;
    } cases[] = {
        {nullptr, 0, 0,
         ScaleOf(24000, 1, MS::DisplayContext_MapUnits_Inch, MS::DisplayContext_RealWorldUnits_Feet)},
        {"ScaleRatio", 0, 0,
         ScaleOf(2000, 1, MS::DisplayContext_MapUnits_Inch, MS::DisplayContext_RealWorldUnits_Feet)},
        {"ScaleRatio", -5, 0,
         ScaleOf(2000, 1, MS::DisplayContext_MapUnits_Inch, MS::DisplayContext_RealWorldUnits_Feet)},
        {"DisplayContext_MapDistance", 0, 0,
         ScaleOf(24000, 5, MS::DisplayContext_MapUnits_Inch, MS::DisplayContext_RealWorldUnits_Feet)},
        {"DisplayContext_MapUnits", 0, 9,
         ScaleOf(24000, 1, MS::DisplayContext_MapUnits_Meter, MS::DisplayContext_RealWorldUnits_Feet)},
        {"DisplayContext_RealWorldUnits", 0, -2,
         ScaleOf(24000, 1, MS::DisplayContext_MapUnits_Inch, MS::DisplayContext_RealWorldUnits_Kilometers)},
    };
    for (const Case &c : cases) {
        KV_RegistryFolder folder;
        KVGIS_SetMapScale(
            &folder, "Scale",
            ScaleOf(24000, 1, MS::DisplayContext_MapUnits_Inch, MS::DisplayContext_RealWorldUnits_Feet));
        if (c.Key != nullptr) {
            KV_RegistryFolder *sub = folder.GetFolder("Scale");
            // The unit keys are stored as int32 and the other two as double, so the damaged value
            // is written in the type its key normally has.
            if (std::strstr(c.Key, "Units"))
                KV_SetInt32(sub, c.Key, c.Int);
            else
                KV_SetDouble(sub, c.Key, c.Double);
        }
        EXPECT_EQ(KVGIS_GetMapScale(&folder, "Scale", fallback), c.Expected) << (c.Key ? c.Key : "none");
    }
    // A missing key reads the default's member.
    KV_RegistryFolder folder;
    // The stored scale is in inches, the class's own initial unit. Getting metres after the key is
    // deleted shows that the caller's default fills the gap, not a freshly made scale.
    KVGIS_SetMapScale(&folder, "Scale", KVGIS_MapScale(777));
    folder.GetFolder("Scale")->Delete("DisplayContext_MapUnits");
    EXPECT_EQ(KVGIS_GetMapScale(&folder, "Scale", fallback).GetDisplayContext_MapUnits(),
              MS::DisplayContext_MapUnits_Meter);
}

TEST(KVGIS_MapScale, TheOlderSingleItemFormIsConvertedWhenAStreamIsRead) {
    // A folder with one item, class 28, under "Scale".
    const KV_String stream = BytesWritten([](KV_BinaryStreamFormatter &f) {
        // The order is fixed: class of the outer folder, number of items, then name, class and
        // content of the item. The content has the same four fields in the same order as the
        // binary form of a scale.
        f.PutInt32(KV_RegistryFolder::ClassId);
        f.PutInt32(1);
        f.PutString("Scale");
        f.PutInt32(28);
        f.PutDouble(50000);
        f.PutDouble(2);
        f.PutInt32(3);
        f.PutInt32(4);
    });
    KV_RegistryFolder folder;
    KV_BinaryStreamParser p = ParserOver(stream);
    KV_LoadRegistryFolderFromBinaryStream(p, folder);
    // The conversion has to be finished when the load returns: the item is already a folder with
    // the four current keys, and no call to KVGIS_GetMapScale is needed first.
    const KV_RegistryFolder *sub = folder.GetFolderIfExists("Scale");
    ASSERT_NE(sub, nullptr);
    EXPECT_EQ(KV_GetDouble(sub, "ScaleRatio", 0), 50000);
    EXPECT_EQ(KV_GetDouble(sub, "DisplayContext_MapDistance", 0), 2);
    EXPECT_EQ(KV_GetInt32(sub, "DisplayContext_MapUnits", -1), 3);
    EXPECT_EQ(KV_GetInt32(sub, "DisplayContext_RealWorldUnits", -1), 4);
}
