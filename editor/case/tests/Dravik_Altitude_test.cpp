// Altitudes: heights in either reference at a raised site, the text form that reads back the
// same double, and stored texts that do not read whole, which are damaged fields.

#include "DravikTestSupport.h"
#include "Dravik_Altitude.h"
#include "Dravik_ChunkFieldChecks.h"
#include "Dravik_Chunk_Site.h"

#include "KV_Registry.h"

#include <gtest/gtest.h>

#include <string>

TEST(Altitude, HeightsInEitherReferenceUseTheReferencePointsElevation) {
    Dravik_Case aCase;
    Dravik_GetSite(aCase)->SetReferencePointElevation(250);
    const Dravik_Altitude msl(300, Dravik_AltitudeReference_MSL), agl(50, Dravik_AltitudeReference_AGL);
    EXPECT_DOUBLE_EQ(Dravik_GetHeight_AGL(msl, aCase), 50);
    EXPECT_DOUBLE_EQ(Dravik_GetHeight_MSL(agl, aCase), 300);
    EXPECT_DOUBLE_EQ(Dravik_GetHeight_MSL(msl, aCase), 300);
    EXPECT_DOUBLE_EQ(Dravik_GetHeight_UserReference(agl, Dravik_AltitudeReference_AGL, aCase), 50);
    EXPECT_DOUBLE_EQ(Dravik_GetHeight_UserReference(msl, Dravik_AltitudeReference_AGL, aCase), 50);
}

TEST(Altitude, TheTextFormReadsBackTheSameDouble) {
    for (double magnitude : {0.1, 1.0 / 3, -30480.0, 1234.5678901234567, 6.02214076e-5}) {
        KV_RegistryFolder folder;
        Dravik_SetAltitude(&folder, "H", Dravik_Altitude(magnitude, Dravik_AltitudeReference_MSL));
        const Dravik_Altitude back =
            Dravik_GetAltitude(&folder, "H", Dravik_Altitude(7, Dravik_AltitudeReference_AGL));
        EXPECT_EQ(back.GetMagnitude(), magnitude) << KV_GetString(&folder, "H", "").GetCharPtr();
        EXPECT_EQ(back.GetReference(), Dravik_AltitudeReference_MSL);
    }
    KV_RegistryFolder folder;
    Dravik_SetAltitude(&folder, "H", Dravik_Altitude(152.4, Dravik_AltitudeReference_AGL));
    const std::string text = KV_GetString(&folder, "H", "").GetCharPtr();
    EXPECT_EQ(text.substr(text.size() - 4), " AGL");
}

// A stored altitude must read whole: any other text is a damaged field naming the key and the
// text, where the default took its place before (a band floor of "152.4 AGLxyz" became 1000 ft).
// Only a missing key gives the default, which the case reader refuses in turn.
TEST(Altitude, ATextThatDoesNotReadWholeIsADamagedField) {
    const Dravik_Altitude fallback(7, Dravik_AltitudeReference_MSL);
    const std::string texts[] = {"",
                                 "300",
                                 "xyz",
                                 "high AGL",
                                 "300 agl",
                                 "300  AGL",
                                 "300 AGL ",
                                 "300 FL",
                                 "152.40000000000001 AGLxyz",
                                 "152.40000000000001 FOO",
                                 " AGL",
                                 "nan AGL",
                                 "inf MSL",
                                 std::string("300 AGL\0MSL", 11),
                                 std::string("300 AG\0L", 9)};
    for (const std::string &text : texts) {
        SCOPED_TRACE(text);
        KV_RegistryFolder folder;
        KV_SetString(&folder, "H", KV_String(text.data(), int32_t(text.size())));
        try {
            Dravik_GetAltitude(&folder, "H", fallback);
            ADD_FAILURE() << "read";
        } catch (const Dravik_DamagedFieldException &e) {
            EXPECT_STREQ(e.Key.GetCharPtr(), "H");
            EXPECT_NE(std::string(e.GetDescription().GetCharPtr()).find("\"AGL\" or \"MSL\""),
                      std::string::npos);
        }
        EXPECT_FALSE(Dravik_ParseAltitudeText(KV_String(text.data(), int32_t(text.size()))).has_value());
    }
    KV_RegistryFolder missing;
    EXPECT_EQ(Dravik_GetAltitude(&missing, "H", fallback).GetMagnitude(), 7);
    KV_RegistryFolder folder;
    KV_SetString(&folder, "H", "-2.5 MSL");
    EXPECT_EQ(Dravik_GetAltitude(&folder, "H", fallback).GetMagnitude(), -2.5);
}

TEST(Altitude, ReferenceNamesAndTheHash) {
    EXPECT_STREQ(Dravik_AltitudeReferenceToName(Dravik_AltitudeReference_MSL).GetCharPtr(), "MSL");
    EXPECT_EQ(Dravik_AltitudeNameToReference("MSL"), Dravik_AltitudeReference_MSL);
    KV_Hasher a, b;
    a << Dravik_Altitude(100, Dravik_AltitudeReference_AGL);
    b << Dravik_Altitude(100, Dravik_AltitudeReference_MSL);
    EXPECT_NE(a.GetHash(), b.GetHash());
}
