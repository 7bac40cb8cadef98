// The power setting token on the hand-made database: which record a token resolves to, its
// display and use forms, an aircraft the database lacks, substitutions, the storage keys (old
// ones included) and the bytes both hash operators feed.

#include "AircraftTestSupport.h"
#include "Dravik_Case.h"
#include "Dravik_ChunkFieldChecks.h"
#include "Dravik_Chunk_AircraftSubstitution.h"
#include "Dravik_NoisefilePowerSetting.h"
#include "Dravik_NoisefilePowerSettingResolution.h"
#include "SondrelOwnProcess.h"

#include "KV_Exception.h"
#include "KV_MD4.h"
#include "KV_Registry.h"

#include <gtest/gtest.h>

#include <cstring>

namespace {
using Token = Dravik_NoisefilePowerSettingToken;
// Passed to ReadTextFile alone. The tests work on copies written with WriteSuiteFile, so they can
// replace or damage a database file while the committed one stays as it is.
const std::string FixtureDir = AIRCRAFT_FIXTURE_DIR;
// The one-letter names keep each row of the case tables short. T goes with the files under
// tessam/, so a test that uses it needs both the flyover and the static file there.
constexpr auto T = Dravik_NoisefileFlavor_Tessam;
constexpr auto V = Token::InterpolationCode_Variable;
constexpr auto P = Token::InterpolationCode_Parallel;
constexpr auto F = Token::InterpolationCode_Fixed;
constexpr auto U = Token::InterpolationCode_Unspecified;

// GoogleTest builds a fresh fixture object for each test, so the three database files are written
// anew before each body runs, whatever an earlier test left in their place.
class PowerSettingTest : public ::testing::Test {
protected:
    // The value itself is of no use. The member exists so that its initializer runs, which puts
    // the files in place before the test body asks for the first resolution.
    const bool Installed = [] {
        WriteSuiteFile("tessam/Flight01.dat", ReadTextFile(FixtureDir + "/Flight01.dat"));
        WriteSuiteFile("tessam/Static01.dat", ReadTextFile(FixtureDir + "/Static01.dat"));
        WriteSuiteFile("rivvel/Flight02.dat", ReadTextFile(FixtureDir + "/Flight02.dat"));
        return true;
    }();
};

// The figure, or the title of the error its resolution raises.
template <class Figure> std::string Shown(Figure figure) {
    // The figure comes in as a callable so that it is worked out inside the try block, where an
    // error becomes text like any other result. Two calls can then be compared whether they give a
    // number or raise. std::to_string rounds a floating figure to six decimals, so a smaller
    // difference does not show.
    try {
        return std::to_string(figure());
    } catch (const KV_Exception &e) {
        // Only the title is kept: two errors with one title and different descriptions count as
        // equal here.
        return std::string("raises ") + e.GetName().GetCharPtr();
    }
}

// A resolution may come back without a record. It then reads as "none", which fails the comparison
// with a readable text instead of following a null pointer.
std::string Description(const Token::ResolvedValueType &v) {
    return v.BestMatchingRecord ? v.BestMatchingRecord->OperationPowerDescription.GetCharPtr() : "none";
}
} // namespace

// A usable operation power code picks the record first; otherwise the level does, by distance.
// Token(92, 77, V) finds no code 77, so Cruise at 90 (2 away) beats Approach at 80 (12 away). With
// nothing given the level counts as 1, and Approach is nearest, 79 away against 89 for Cruise.
TEST_F(PowerSettingTest, ResolutionChoosesTheRecordAndTheValue) {
    RUN_IN_A_PROCESS_OF_ITS_OWN();
    struct Case {
        const char *Name, *Aircraft, *Units;
        // The arguments are the power level, the operation power code and the interpolation code.
        // A level or code of -1 stands for none given, while a level such as -70 counts as 70.
        Token Token_;
        const char *Record;
        // A given level is kept as the value for a Variable token, so 92 stays 92 although Cruise
        // is at 90. Without a level, for a Fixed token and for a helicopter, the record's own
        // power takes its place: 150 becomes 104, and 50 becomes 40.
        double Value;
    } const cases[] = {
        {"code 12 without level", "AC-B", "LBS", Token(-1, 12, V), "Takeoff", 85},
        {"code 12 unspecified", "AC-B", "LBS", Token(-1, 12, U), "Takeoff", 85},
        {"code 12 fixed", "AC-B", "LBS", Token(-1, 12, F), "Takeoff Fixed", 90},
        // Variable at 85 (penalty 0 + 5) over Fixed at 90 (penalty 2 x 999999).
        {"variable at 90", "AC-B", "LBS", Token(90, 12, V), "Takeoff", 90},
        {"unknown code falls to the closest", "AC-A", "%NC", Token(92, 77, V), "Cruise", 92},
        {"nothing given: nearest to 1", "AC-A", "%NC", Token(-1, -1, U), "Approach", 80},
        {"fixed token keeps the record's power", "AC-A", "%NC", Token(150, -1, F), "Afterburner", 104},
        {"helicopter takes the record's power", "HX-1", "%Q", Token(50, -1, V), "Hover", 40},
        {"second units of a record", "AC-A", "LBS", Token(10000, -1, V), "Cruise", 10000},
        // A record without a setting in the units takes no part.
        {"mixed units", "MX-1", "%NC", Token(9000, -1, V), "Low", 9000},
        {"unknown aircraft: first Variable record", "NOPE", "%NC", Token(-70, 3, F), "Approach", 70},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.Name);
        const Token::ResolvedValueType v =
            c.Token_.GetResolvedValue(T, Dravik_Noisefile_RecordType_Flyover, c.Aircraft, "", "", c.Units);
        EXPECT_EQ(Description(v), c.Record);
        // Exact comparison holds for these doubles because the figures are whole numbers, which a
        // double stores without rounding.
        EXPECT_EQ(v.Value, c.Value);
        // The code handed back is that of the chosen record and not the token's: the token asking
        // for code 77 gets the code of Cruise.
        EXPECT_EQ(v.OperationPowerCode, v.BestMatchingRecord->OperationPowerCode);
    }
}

// A token with a level and no code shows as a pseudo-entry, made of the level without its sign,
// the units and the name of the interpolation. A token that lands on a record shows the record's
// description in place of that name.
TEST_F(PowerSettingTest, TheDisplayForms) {
    RUN_IN_A_PROCESS_OF_ITS_OWN();
    struct Case {
        const char *Name, *Aircraft, *Units;
        Token Token_;
        const char *WithUnits, *WithoutUnits;
        // Here -1 means that the text stands for no record: the pseudo-entries, the unknown
        // aircraft and the fixed level that matches no fixed setting. The fixed level 104 does
        // match one and so gets code 3.
        int32_t Opc;
        // This can differ from the token's own code. The Fixed token of the unknown aircraft comes
        // back as Variable, with a text that names no interpolation at all.
        Dravik_Noisefile_InterpolationCodeType Code;
    } const cases[] = {
        {"variable pseudo-entry", "AC-A", "%NC", Token(120, -1, V), "120 %NC Variable", "120 Variable", -1,
         Dravik_Noisefile_InterpolationCode_Variable},
        {"parallel pseudo-entry", "AC-A", "%NC", Token(-88, -1, P), "88 %NC Parallel", "88 Parallel", -1,
         Dravik_Noisefile_InterpolationCode_Parallel},
        {"a record", "AC-A", "%NC", Token(-1, 1, V), "80 %NC Approach", "80 Approach", 1,
         Dravik_Noisefile_InterpolationCode_Variable},
        {"helicopter: the description alone", "HX-1", "%Q", Token(50, -1, V), "Hover", "Hover", 1,
         Dravik_Noisefile_InterpolationCode_Variable},
        {"unknown aircraft", "NOPE", "%NC", Token(-75, 4, F), "75 %NC", "75", -1,
         Dravik_Noisefile_InterpolationCode_Variable},
        // A fixed level shows the setting it is, or as given where it is none (the run refuses it rather
        // than take the afterburner), never the setting nearest it.
        {"fixed at the afterburner's power", "AC-A", "%NC", Token(104, -1, F), "104 %NC Afterburner",
         "104 Afterburner", 3, Dravik_Noisefile_InterpolationCode_Fixed},
        {"fixed at no fixed setting", "AC-A", "%NC", Token(95, -1, F), "95 %NC Fixed", "95 Fixed", -1,
         Dravik_Noisefile_InterpolationCode_Fixed},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.Name);
        const Token::PowerSettingToDisplayType d =
            c.Token_.GetFlyoverPowerSettingToDisplay(T, c.Aircraft, "", c.Units);
        EXPECT_EQ(std::string(d.TextWithUnits.GetCharPtr()), c.WithUnits);
        EXPECT_EQ(std::string(d.TextWithoutUnits.GetCharPtr()), c.WithoutUnits);
        EXPECT_EQ(d.OperationPowerCode, c.Opc);
        EXPECT_EQ(d.InterpolationCode, c.Code);
        // The value alone is the value the display shows, texts or not.
        EXPECT_EQ(c.Token_.GetPowerSettingValueToDisplay(T, Dravik_Noisefile_RecordType_Flyover, c.Aircraft,
                                                         "", "", c.Units),
                  d.Value);
    }
    // For a helicopter the display value is neither the token's 50 nor the 40 of the Hover record
    // that the same token resolves to, but 100. The value and units texts stay empty, which leaves
    // the description as the only text to show.
    const auto heli = Token(50, -1, V).GetFlyoverPowerSettingToDisplay(T, "HX-1", "", "%Q");
    EXPECT_EQ(heli.Value, 100.0);
    EXPECT_TRUE(heli.ValueText.IsEmpty() && heli.Units.IsEmpty());
}

// One resolution serves every token of a profile, looking up its records only for a token whose
// figure needs them: each token shows what its own display shows, for an aircraft of records, a
// helicopter (whose pseudo powers still need the records), a substituted helicopter and one the
// database lacks, in flight and standing still.
TEST_F(PowerSettingTest, ASharedResolutionShowsWhatEachTokensOwnDisplayShows) {
    RUN_IN_A_PROCESS_OF_ITS_OWN();
    // The resolution calls take no substitution as an argument, so it has to be in the current
    // case before the first of them. MY-HELO has no records in the database and would otherwise
    // count as an unknown aircraft.
    Dravik_Chunk_AircraftSubstitution *s = Dravik_AddAircraftSubstitution(*Dravik_GetCurrentCase());
    s->SetNewAircraftName("MY-HELO");
    s->SetSubstitutionAircraft("HX-1");
    struct Setting {
        Dravik_Noisefile_RecordTypeType Type;
        const char *Aircraft, *Engine, *Suppressor, *Units;
    } const settings[] = {
        {Dravik_Noisefile_RecordType_Flyover, "AC-A", "E1", "", "%NC"},
        {Dravik_Noisefile_RecordType_Flyover, "HX-1", "", "", "%Q"},
        {Dravik_Noisefile_RecordType_Flyover, "MY-HELO", "T1", "", "%Q"},
        {Dravik_Noisefile_RecordType_Flyover, "NOPE", "", "", "%NC"},
        {Dravik_Noisefile_RecordType_Static, "ST-1", "S1", "HUSH HOUSE", "%RPM"},
        {Dravik_Noisefile_RecordType_Static, "SH-6", "", "", "%Q"},
    };
    // The tokens mix levels, codes and interpolations, with and without a value for each. The last
    // one holds a number cast to the interpolation type instead of a named constant; whatever that
    // leads to, a figure or an error, both ways must agree on it.
    const Token tokens[] = {Token(-1, -1, V),  Token(88, -1, P),
                            Token(-75, -1, V), Token(150, -1, F),
                            Token(-1, -1, U),  Token(82, 1, V),
                            Token(-1, 12, P),  Token(60, -1, static_cast<Token::InterpolationCodeType>(9))};
    for (const Setting &c : settings) {
        // Built once per setting and kept through the whole token loop, so one object answers
        // tokens that need the records and tokens that do not, one after the other. Building it
        // per token would no longer show whether an earlier token changes a later answer.
        const Dravik_NoisefilePowerSettingResolution shared(T, c.Type, c.Aircraft, c.Engine, c.Suppressor,
                                                            c.Units);
        for (const Token &token : tokens) {
            SCOPED_TRACE(std::string(c.Aircraft) + " level " + std::to_string(token.GetPowerLevel()) +
                         " code " + std::to_string(token.GetOperationPowerCode()) + " interpolation " +
                         std::to_string(token.GetInterpolationCode()));
            // No figures are written down here. The token's own method is the reference, and each
            // of the 48 pairs of setting and token passes when both sides give the same number or
            // raise an error of the same title.
            EXPECT_EQ(Shown([&] { return shared.GetPowerSettingValueToDisplay(token); }), Shown([&] {
                          return token.GetPowerSettingValueToDisplay(T, c.Type, c.Aircraft, c.Engine,
                                                                     c.Suppressor, c.Units);
                      }));
        }
    }
}

// The range spans all the records of the interpolation code together, not the nearest record
// alone. Cruise by itself reaches from 70 to 100, yet a level of 20 is raised only to 60, the
// lowest limit among the Variable records.
TEST_F(PowerSettingTest, TheValueToUseIsClampedIntoTheRangeOfItsCodesRecords) {
    RUN_IN_A_PROCESS_OF_ITS_OWN();
    struct Case {
        const char *Name;
        Token Token_;
        // For Parallel the range is a single point, so 95 gives 87. For Fixed the 104 is the power
        // of the record the token resolves to, as in the resolution test, and not the end of a
        // range.
        double Value;
        Dravik_Noisefile_InterpolationCodeType Code;
    } const cases[] = {
        {"above the Variable records' 60 to 100", Token(120, -1, V), 100,
         Dravik_Noisefile_InterpolationCode_Variable},
        {"below them", Token(20, -1, V), 60, Dravik_Noisefile_InterpolationCode_Variable},
        {"inside", Token(82, -1, V), 82, Dravik_Noisefile_InterpolationCode_Variable},
        {"Parallel: the one record's power", Token(95, 4, P), 87,
         Dravik_Noisefile_InterpolationCode_Parallel},
        {"Fixed is never clamped", Token(150, -1, F), 104, Dravik_Noisefile_InterpolationCode_Fixed},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.Name);
        const Dravik_NoisefilePowerSetting use = c.Token_.GetFlyoverPowerSettingToUse(T, "AC-A", "E1", "%NC");
        EXPECT_EQ(use.Value, c.Value);
        EXPECT_EQ(use.InterpolationCode, c.Code);
    }
    // A static record keeps no limits: its power is its range.
    EXPECT_EQ(Token(95, -1, V).GetStaticPowerSettingToUse(T, "ST-1", "S1", "HUSH HOUSE", "%RPM").Value, 60);
}

TEST_F(PowerSettingTest, ASubstitutedAircraftResolvesAsItsSubstitution) {
    RUN_IN_A_PROCESS_OF_ITS_OWN();
    Dravik_Chunk_AircraftSubstitution *s = Dravik_AddAircraftSubstitution(*Dravik_GetCurrentCase());
    // The new name is the one the resolution is asked for below, and the substitution aircraft is
    // the one whose records answer.
    s->SetNewAircraftName("MY-HELO");
    s->SetSubstitutionAircraft("HX-1");
    EXPECT_EQ(Description(Token(50, -1, V).GetResolvedValue(T, Dravik_Noisefile_RecordType_Flyover, "MY-HELO",
                                                            "T1", "", "%Q")),
              "Hover");
}

// An unknown aircraft falls back on the first Variable record of the database. This database has
// one record and it is Fixed, so the fallback finds nothing and the resolution has to raise.
TEST(PowerSettingFallback, ADatabaseWithoutVariableRecordsRaisesMissingRecords) {
    RUN_IN_A_PROCESS_OF_ITS_OWN();
    FlyoverRecordSpec fixed;
    fixed.Interpolation = "F";
    // This flavor reads its database without a static file, so the one flyover file is all the
    // test has to write.
    WriteSuiteFile("rivvel/Flight02.dat", FlyoverRecord(fixed));
    try {
        // The result is dropped because only the error counts. Its text names the aircraft and
        // engine that were asked for, neither of which is in the file.
        Token(80, -1, V).GetResolvedValue(Dravik_NoisefileFlavor_Rivvel, Dravik_Noisefile_RecordType_Flyover,
                                          "NOPE", "E9", "", "%NC");
        FAIL() << "no error";
    } catch (const KV_Exception &e) {
        EXPECT_EQ(std::string(e.GetName().GetCharPtr()), "Missing Records in NOISEFILE");
        EXPECT_EQ(std::string(e.GetDescription().GetCharPtr()),
                  "There are no flyover NOISEFILE records that match aircraft = NOPE, engine = E9.");
    }
}

TEST(PowerSettingStorage, StoredTokensOmitTheKeysThatStandForNothingAndOlderKeysRead) {
    RUN_IN_A_PROCESS_OF_ITS_OWN();
    KV_RegistryFolder root;
    // Neither level, code nor interpolation is given, so no key is written, but the folder itself
    // is. That is what tells a stored empty token from one that was not stored.
    Dravik_SetNoisefilePowerSettingToken(&root, "A", Token(-1, -1, U));
    Dravik_SetNoisefilePowerSettingToken(&root, "B", Token(85.5, 12, P));
    const KV_RegistryFolder *a = root.GetFolderIfExists("A");
    // An assertion that ends the test, because the next line reads through the pointer.
    ASSERT_NE(a, nullptr);
    EXPECT_FALSE(a->DoesExist("Power") || a->DoesExist("OPC") || a->DoesExist("Interpolation"));
    // The folder exists and is empty, so the token reads as nothing given. The fallback argument
    // Token(1, 2, F) must not show through; it is used only where the folder is absent, as with
    // "missing" below.
    EXPECT_EQ(Dravik_GetNoisefilePowerSettingToken(&root, "A", Token(1, 2, F)), Token(-1, -1, U));
    EXPECT_EQ(Dravik_GetNoisefilePowerSettingToken(&root, "B", Token()), Token(85.5, 12, P));
    EXPECT_EQ(Dravik_GetNoisefilePowerSettingToken(&root, "missing", Token(1, 2, F)), Token(1, 2, F));

    // GetFolder makes the folder when there is none, unlike GetFolderIfExists above.
    KV_RegistryFolder *old = root.GetFolder("Old");
    KV_SetDouble(old, "PowerLevel", 95);
    // The older key holds the interpolation as a word, in lower case here, where the current key
    // Interpolation holds a number.
    KV_SetString(old, "InterpolationCode", "fixed");
    EXPECT_EQ(Dravik_GetNoisefilePowerSettingToken(&root, "Old", Token()), Token(95, -1, F));
    // Overwrites the word in the same folder. A word that is not known raises an error that quotes
    // it as stored, and the fallback token is not used.
    KV_SetString(old, "InterpolationCode", "Interpolated");
    try {
        Dravik_GetNoisefilePowerSettingToken(&root, "Old", Token());
        FAIL() << "no error";
    } catch (const KV_Exception &e) {
        EXPECT_EQ(std::string(e.GetName().GetCharPtr()), "Unknown Power Interpolation Code");
        EXPECT_EQ(std::string(e.GetDescription().GetCharPtr()),
                  "The power interpolation code \"Interpolated\" is not recognized");
    }
}

// Where a token's folder holds both the current and the older key, the current one is read, and
// the older one only while the current one stands for nothing.
TEST(PowerSettingStorage, TheCurrentKeyWinsOverTheOlderOneUnlessItStandsForNothing) {
    RUN_IN_A_PROCESS_OF_ITS_OWN();
    struct Case {
        const char *What;
        // The marker has to differ from whatever a case stores, and PowerLevel_None and the
        // unspecified interpolation are themselves stored in two of the cases.
        double Power, PowerLevel; // -2: not stored
        int32_t Interpolation;    // -2: not stored
        const char *InterpolationCode;
        Token Expected;
    } const cases[] = {
        {"both levels", 80, 95, -2, "", Token(80, -1, U)},
        {"a current level standing for nothing", Token::PowerLevel_None, 95, -2, "", Token(95, -1, U)},
        {"the older level alone", -2, 95, -2, "fixed", Token(95, -1, F)},
        {"both interpolations", 80, -2, P, "fixed", Token(80, -1, P)},
        {"an interpolation standing for nothing", 80, -2, U, "fixed", Token(80, -1, F)},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.What);
        KV_RegistryFolder root;
        KV_RegistryFolder *t = root.GetFolder("T");
        // A key that does not belong to the token must not change what is read.
        KV_SetInt32(t, "Unrelated", 7);
        // Leaving a key out differs from storing a value that stands for nothing. The second case
        // stores Power and the third has no such key, and both must arrive at the older 95.
        if (c.Power != -2)
            KV_SetDouble(t, "Power", c.Power);
        if (c.PowerLevel != -2)
            KV_SetDouble(t, "PowerLevel", c.PowerLevel);
        if (c.Interpolation != -2)
            KV_SetInt32(t, "Interpolation", c.Interpolation);
        // An empty text marks the older interpolation key as not stored. Where neither
        // interpolation key is stored, the token reads as unspecified.
        if (*c.InterpolationCode)
            KV_SetString(t, "InterpolationCode", c.InterpolationCode);
        EXPECT_EQ(Dravik_GetNoisefilePowerSettingToken(&root, "T", Token()), c.Expected);
    }
}

// A stored level of -1 is not taken as no level at all (with nothing else to choose a record by, that
// would run at the data's lowest power): alone it is a level below the page's limits, a damaged field
// named below the token's key. Beside an operation power code it is the earlier versions' way of
// writing no level, and reads as before.
TEST(PowerSettingStorage, AStoredLevelOfMinusOneChoosesNoRecordAndIsRefusedUnlessACodeDoes) {
    RUN_IN_A_PROCESS_OF_ITS_OWN();
    // The current and the older level key must behave alike, and the error must name the key that
    // was actually stored.
    for (const char *key : {"Power", "PowerLevel"}) {
        SCOPED_TRACE(key);
        KV_RegistryFolder root;
        KV_SetDouble(root.GetFolder("T"), key, -1);
        try {
            Dravik_GetNoisefilePowerSettingToken(&root, "T", Token());
            // ADD_FAILURE lets the test go on, so the half with the operation power code and the
            // second key are still checked when nothing is raised.
            ADD_FAILURE() << "read";
        } catch (const Dravik_DamagedFieldException &e) {
            // The path joins the token's key and the field, as in "T/Power", and the stored double
            // is quoted as "-1" without decimals.
            EXPECT_EQ(std::string(e.Key.GetCharPtr()), std::string("T/") + key);
            EXPECT_EQ(std::string(e.Value.GetCharPtr()), "-1");
        }
        // The -1 is still in the folder. The added code is the only change, and it turns the same
        // level from an error into no level given.
        KV_SetInt32(root.GetFolder("T"), "OPC", 12);
        EXPECT_EQ(Dravik_GetNoisefilePowerSettingToken(&root, "T", Token()), Token(-1, 12, U));
    }
}

TEST(PowerSettingHash, BothOperatorsFeedTheirFieldsLittleEndian) {
    RUN_IN_A_PROCESS_OF_ITS_OWN();
    // 90.0 is 0x4056800000000000.
    const unsigned char tokenBytes[] = {0, 0, 0, 0, 0, 0x80, 0x56, 0x40, 12, 0, 0, 0, 1, 0, 0, 0};
    // Eight bytes of value and four of interpolation code, where 2 is Fixed. The token's bytes
    // above have the operation power code 12 between the two, and 1 for Parallel, which makes
    // sixteen.
    const unsigned char settingBytes[] = {0, 0, 0, 0, 0, 0x80, 0x56, 0x40, 2, 0, 0, 0};
    KV_Hasher token, tokenExpected, setting, settingExpected;
    token << Token(90, 12, P);
    // The digest depends on the bytes and their order, not on how they are split over calls, so
    // one Update can stand for the field-by-field feeding. A change of field order, width or byte
    // order in either operator gives another hash.
    tokenExpected.Update(tokenBytes, sizeof tokenBytes);
    EXPECT_EQ(token.GetHash(), tokenExpected.GetHash());
    setting << Dravik_NoisefilePowerSetting{90, Dravik_Noisefile_InterpolationCode_Fixed};
    settingExpected.Update(settingBytes, sizeof settingBytes);
    EXPECT_EQ(setting.GetHash(), settingExpected.GetHash());
}
