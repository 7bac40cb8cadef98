// Altitudes: heights in either reference at a raised site, the text form that reads back the
// same double, and malformed texts that give the default.

#include "DravikTestSupport.h"
#include "Dravik_Altitude.h"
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

TEST(Altitude, MalformedTextsGiveTheDefault) {
    const Dravik_Altitude fallback(7, Dravik_AltitudeReference_MSL);
    for (const char *text : {"", "300", "high AGL", "300 agl", "300  AGL", "300 AGL ", "300 FL"}) {
        SCOPED_TRACE(text);
        KV_RegistryFolder folder;
        KV_SetString(&folder, "H", text);
        const Dravik_Altitude back = Dravik_GetAltitude(&folder, "H", fallback);
        EXPECT_EQ(back.GetMagnitude(), 7);
        EXPECT_EQ(back.GetReference(), Dravik_AltitudeReference_MSL);
    }
    KV_RegistryFolder missing;
    EXPECT_EQ(Dravik_GetAltitude(&missing, "H", fallback).GetMagnitude(), 7);
}

// The reference is read from after the first blank to the end of the text or its first NUL.
TEST(Altitude, TheReferenceEndsAtTheTextsEndOrItsFirstNul) {
    const Dravik_Altitude fallback(7, Dravik_AltitudeReference_MSL);
    const struct {
        std::string Text;
        double Magnitude;
        Dravik_AltitudeReferenceType Reference;
    } cases[] = {
        {"300 AGL", 300, Dravik_AltitudeReference_AGL},
        {std::string("300 AGL\0MSL", 11), 300, Dravik_AltitudeReference_AGL},
        {std::string("300 AG\0L", 9), 7, Dravik_AltitudeReference_MSL},
        {"300 AGLX", 7, Dravik_AltitudeReference_MSL},
        {"-2.5 MSL", -2.5, Dravik_AltitudeReference_MSL},
    };
    for (const auto &c : cases) {
        KV_RegistryFolder folder;
        KV_SetString(&folder, "H", KV_String(c.Text.data(), int32_t(c.Text.size())));
        const Dravik_Altitude back = Dravik_GetAltitude(&folder, "H", fallback);
        EXPECT_EQ(back.GetMagnitude(), c.Magnitude) << c.Text;
        EXPECT_EQ(back.GetReference(), c.Reference) << c.Text;
    }
}

TEST(Altitude, ReferenceNamesAndTheHash) {
    EXPECT_STREQ(Dravik_AltitudeReferenceToName(Dravik_AltitudeReference_MSL).GetCharPtr(), "MSL");
    EXPECT_EQ(Dravik_AltitudeNameToReference("MSL"), Dravik_AltitudeReference_MSL);
    KV_Hasher a, b;
    a << Dravik_Altitude(100, Dravik_AltitudeReference_AGL);
    b << Dravik_Altitude(100, Dravik_AltitudeReference_MSL);
    EXPECT_NE(a.GetHash(), b.GetHash());
}
