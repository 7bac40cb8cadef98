// Flight profile points: the class each example aircraft gives and the field mask of each class
// under the site's options, the angles the noise model gets, the keys each class stores and how a
// point folder reads back, whatever it holds.

#include "DravikTestSupport.h"
#include "FlightProfileTestSupport.h"

#include "Dravik_ChunkFieldChecks.h"
#include "Dravik_Chunk_Site.h"
#include "Dravik_FlightProfileSegment.h"
#include "Dravik_Model.h"

#include "KVXREG_XMLRegistrySupport.h"
#include "KV_MD4.h"
#include "KV_RegistrySequence.h"
#include "KV_SeekableStreamSink.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {
using Segment = Dravik_FlightProfileSegment;

// The options are written to the site of the current case, and Segment::GetFields takes only a
// class, so this is how they reach it. Each call sets the four flags together, so no case inherits
// a flag from the one before. A test must have a current case in place before calling it.
void SetSiteOptions(bool attackAndYaw, bool climbAngle, bool climbRate, bool duration) {
    Dravik_Chunk_Site *site = Dravik_GetSite(*Dravik_GetCurrentCase());
    site->SetShowOrvatNonHelicopterAttackAndYawAngles(attackAndYaw);
    site->SetShowField_FlightProfile_ClimbAngle(climbAngle);
    site->SetShowField_FlightProfile_ClimbRate(climbRate);
    site->SetShowField_FlightProfile_SegmentDuration(duration);
}

// Every field away from its default.
Segment FullSegment() {
    // The checksum and XML pinned below for the full point are built from these values, so a
    // change to one of them means pinning both again. Fields that could be mistaken for each other
    // get different numbers, such as widths of 100 and 200 or yaw 1.5 and attack 2.5, so that a
    // swap shows in the stored form.
    Segment s;
    s.SetDistance(1234.5);
    s.SetAltitude(Dravik_Altitude(456.25, Dravik_AltitudeReference_MSL));
    // The three arguments show up in the stored Power folder as Power 85.5, OPC 2 and
    // Interpolation 1.
    s.SetNoisefilePowerSetting(Dravik_NoisefilePowerSettingToken(
        85.5, 2, Dravik_NoisefilePowerSettingToken::InterpolationCode_Parallel));
    s.SetOrvatPowerSetting(77.0);
    s.SetOrvatAircraftConfiguration(Dravik_Orvat_AircraftConfiguration_FlapsDown);
    s.SetAirspeed(250.0);
    s.SetYawAngle(1.5);
    s.SetAngleOfAttack(2.5);
    s.SetRollAngle(-3.5);
    s.SetNacelleAngle(45.0);
    s.SetThrustVectorAngle(12.0);
    s.SetLeftDispersionWidth(100.0);
    s.SetRightDispersionWidth(200.0);
    s.SetNotes("point notes");
    // The manual location matters for the two lines after it: with the location left at its
    // default, a changed label distance gets no stored key.
    s.SetLabelLocation(Segment::LabelLocation_Manual);
    s.SetManualLabelLocation_Distance(22.0);
    s.SetManualLabelLocation_Direction(135.0);
    s.SetLabelTextMethod(Segment::LabelTextMethod_Manual);
    s.SetManualLabelText("label");
    return s;
}

// The tests compare whole points through this hash. It sees only what the stream operator feeds to
// the hasher, so a new field must be added there before these comparisons can notice it.
KV_UID HashOf(const Segment &s) {
    KV_Hasher h;
    h << s;
    return h.GetHash();
}

// Writes the point into a scratch folder and lists the names one level down. A nested folder
// counts as one name, so the power setting appears as "Power" and its inner keys do not appear at
// all.
std::vector<std::string> StoredKeys(const Segment &s, Dravik_Chunk_FlightProfileClassType profileClass) {
    KV_RegistryFolder folder;
    Dravik_SetFlightProfileSegment(&folder, "X", s, profileClass, Dravik_GetSite(*Dravik_GetCurrentCase()));
    return Keys(*folder.GetFolder("X"));
}
} // namespace

TEST(FlightProfileClass, EachExampleAircraftHasItsClassAndEachClassItsFields) {
    FreshCurrentCase();
    // The three masks are what GetFields must return for the class with the site's options off,
    // with only the attack and yaw option on, and with the four options on.
    struct Case {
        const char *Aircraft;
        Dravik_Chunk_FlightProfileClassType Class;
        uint32_t AllOptionsOff, AttackAndYawOnly, AllOptionsOn;
    };
    // Comparing rows and columns shows the bits. The attack and yaw option adds 0xC0 to the tilt
    // rotor, 0x3B23 to 0x3BE3, while the Orvat helicopter already has those bits at 0x39E3. The
    // climb angle adds 0x4000, and climb rate with duration adds 0x18000, which together make the
    // 0x1C000 seen in the last column of classes with an airspeed.
    const Case cases[] = {
        {example::TessamFixedWing, Dravik_Chunk_FlightProfileClass_TessamFixedWing, 0x827, 0x827, 0x1C827},
        {example::TessamCivil, Dravik_Chunk_FlightProfileClass_TessamFixedWing, 0x827, 0x827, 0x1C827},
        {example::TessamHelicopter, Dravik_Chunk_FlightProfileClass_TessamHelicopter, 0x807, 0x807, 0x4807},
        {example::Kaldo, Dravik_Chunk_FlightProfileClass_Kaldo, 0xBE3, 0xBE3, 0x1CBE3},
        {example::OrvatHelicopter, Dravik_Chunk_FlightProfileClass_Orvat_Helicopter, 0x39E3, 0x39E3, 0x1F9E3},
        {example::OrvatTiltRotor, Dravik_Chunk_FlightProfileClass_Orvat_TiltRotor, 0x3B23, 0x3BE3, 0x1FBE3},
        {example::OrvatFixedWing, Dravik_Chunk_FlightProfileClass_Orvat_FixedWing, 0x393B, 0x39FB, 0x1F9FB},
        {example::OrvatVectoredThrust, Dravik_Chunk_FlightProfileClass_Orvat_FixedWingVectoredThrust, 0x3D3B,
         0x3DFB, 0x1FDFB},
        {example::Unknown, Dravik_Chunk_FlightProfileClass_Unrecognized, 0x803, 0x803, 0x4803},
    };
    for (const Case &c : cases) {
        // The class comes from the aircraft name alone, before any option is set; the options
        // change only the field mask of the class.
        const Dravik_Chunk_FlightProfileClassType profileClass =
            GetDravik_Chunk_FlightProfileClass(c.Aircraft);
        EXPECT_EQ(profileClass, c.Class) << c.Aircraft;
        // The options are read when GetFields is called, so each expectation has to follow its own
        // SetSiteOptions call.
        SetSiteOptions(false, false, false, false);
        EXPECT_EQ(Segment::GetFields(profileClass), c.AllOptionsOff) << c.Aircraft;
        SetSiteOptions(true, false, false, false);
        EXPECT_EQ(Segment::GetFields(profileClass), c.AttackAndYawOnly) << c.Aircraft;
        SetSiteOptions(true, true, true, true);
        EXPECT_EQ(Segment::GetFields(profileClass), c.AllOptionsOn) << c.Aircraft;
    }
    // Rate and duration only where the airspeed is a field; the angle for every class.
    SetSiteOptions(false, true, false, false);
    // The angle alone turns 0x807 into 0x4807, although this class has no airspeed field.
    EXPECT_EQ(Segment::GetFields(Dravik_Chunk_FlightProfileClass_TessamHelicopter), 0x4807u);
    SetSiteOptions(false, false, true, true);
    // With rate and duration on, the helicopter class stays at 0x807, while the fixed wing class,
    // which has the airspeed bit 0x20, goes from 0x827 to 0x18827.
    EXPECT_EQ(Segment::GetFields(Dravik_Chunk_FlightProfileClass_TessamHelicopter), 0x807u);
    EXPECT_EQ(Segment::GetFields(Dravik_Chunk_FlightProfileClass_TessamFixedWing), 0x18827u);
}

TEST(FlightProfileClass, AValueOutsideTheClassesHasNoFields) {
    FreshCurrentCase();
    // GetFields raises an assertion for a value that is no class. Ignoring it for the length of
    // this scope lets the test go on to look at the returned mask.
    AssertActionScope quiet(KV_BadAssertAction_Ignore);
    // An empty mask, not that of the unrecognized class, is the answer for such a value; the
    // unrecognized class still has at least 0x803.
    EXPECT_EQ(Segment::GetFields(static_cast<Dravik_Chunk_FlightProfileClassType>(8)), 0u);
    EXPECT_EQ(Segment::GetFields(static_cast<Dravik_Chunk_FlightProfileClassType>(-1)), 0u);
}

// A new point's label, once placed by hand, starts 10 mm from its point.
TEST(FlightProfileSegment, ANewPointsLabelStartsAtTheDefaultDistance) {
    FreshCurrentCase();
    EXPECT_EQ(Segment().GetManualLabelLocation_Distance(), 10.0);
}

TEST(FlightProfileSegment, OrvatAttackAndYawAnglesAreZeroForNonHelicoptersUnlessTheSiteAllowsThem) {
    FreshCurrentCase();
    // One point serves all the rows. The getters work out the angle to use from the aircraft and
    // the site at the time of the call, and the angles set here stay in the point, so a later row
    // can get 4 and -6 after an earlier one got zeros.
    Segment s;
    s.SetYawAngle(4.0);
    s.SetAngleOfAttack(-6.0);
    struct Case {
        const char *Aircraft;
        bool Allowed;
        double Yaw, Attack;
    };
    // Zero needs three things together: an Orvat aircraft, one that is not a helicopter, and the
    // option off. Each of the last four rows breaks one of them, so the angles come through as
    // set.
    const Case cases[] = {
        {example::OrvatFixedWing, false, 0.0, 0.0},   {example::OrvatVectoredThrust, false, 0.0, 0.0},
        {example::OrvatTiltRotor, false, 0.0, 0.0},   {example::OrvatHelicopter, false, 4.0, -6.0},
        {example::OrvatFixedWing, true, 4.0, -6.0},   {example::Kaldo, false, 4.0, -6.0},
        {example::TessamFixedWing, false, 4.0, -6.0},
    };
    for (const Case &c : cases) {
        // The climb angle, climb rate and duration options stay on throughout, so a difference
        // between rows comes from the aircraft or from the attack and yaw option.
        SetSiteOptions(c.Allowed, true, true, true);
        EXPECT_EQ(s.GetYawAngleToUse(c.Aircraft), c.Yaw) << c.Aircraft << c.Allowed;
        EXPECT_EQ(s.GetAngleOfAttackToUse(c.Aircraft), c.Attack) << c.Aircraft << c.Allowed;
    }
}

TEST(FlightProfileSegment, EveryFieldReachesTheChecksumAndMapOptionsCopyAlone) {
    const Segment full = FullSegment();
    const KV_UID base = HashOf(full);
    Segment s = full;
    EXPECT_EQ(HashOf(s), base);
    // Texts carry their lengths: moving a character from the notes to the label text shows.
    Segment moved = full;
    // Put end to end, both pairs of texts read "point noteslabel". Only a hash that also takes in
    // where one text ends and the next begins can tell the two points apart.
    moved.SetNotes("point note");
    moved.SetManualLabelText("slabel");
    EXPECT_NE(HashOf(moved), base);
    Segment options;
    // SetMapOptions takes over the label settings and nothing else: the manual label distance
    // arrives as 22, while the distance stays 0 and the notes stay empty as in a new point.
    options.SetMapOptions(full);
    EXPECT_EQ(options.GetLabelLocation(), Segment::LabelLocation_Manual);
    EXPECT_EQ(options.GetManualLabelLocation_Distance(), 22.0);
    EXPECT_EQ(options.GetManualLabelText(), KV_String("label"));
    EXPECT_EQ(options.GetDistance(), 0.0);
    EXPECT_EQ(options.GetNotes(), KV_String());
    // The reverse direction: the label settings return to those of a new point, so the label
    // distance goes from 22 to 10, and the notes survive.
    s.SetMapOptionsToDefault();
    EXPECT_EQ(s.GetManualLabelLocation_Distance(), 10.0);
    EXPECT_EQ(s.GetLabelTextMethod(), Segment::LabelTextMethod_Default);
    EXPECT_EQ(s.GetNotes(), KV_String("point notes"));
    // Each function changes one field of a fresh copy, so an unchanged hash points at that field.
    // The altitude row keeps the number 456.25 and changes only the reference from MSL to AGL, so
    // the reference must be hashed as well as the value.
    for (auto change : std::vector<void (*)(Segment &)>{
             [](Segment &x) { x.SetRollAngle(0); }, [](Segment &x) { x.SetNacelleAngle(90); },
             [](Segment &x) { x.SetOrvatAircraftConfiguration(Dravik_Orvat_AircraftConfiguration_Clean); },
             [](Segment &x) { x.SetManualLabelLocation_Direction(0); },
             [](Segment &x) { x.SetAltitude(Dravik_Altitude(456.25, Dravik_AltitudeReference_AGL)); }}) {
        Segment changed = full;
        change(changed);
        EXPECT_NE(HashOf(changed), base);
    }
}

TEST(FlightProfileSegment, EachClassStoresTheKeysOfItsMaskAndTheUnrecognizedClassStoresAll) {
    FreshCurrentCase();
    // With attack and yaw off, the tilt rotor and both Orvat fixed wing classes must store neither
    // AngleOfAttack nor YawAngle. The three climb options are on to show that they widen the mask
    // without adding a stored key.
    SetSiteOptions(false, true, true, true);
    // These keys are expected for each class, because the full point has its label placed and
    // worded by hand. They do not depend on the class.
    const std::vector<std::string> labels = {"LabelLocation", "LabelTextMethod",
                                             "ManualLabelLocation_Direction", "ManualLabelLocation_Distance",
                                             "ManualLabelText"};
    // Adds the label keys and sorts the result, since the comparison with the stored keys is by
    // order as well as content. The list is taken by value, so each row sorts its own copy.
    auto with = [&labels](std::vector<std::string> keys) {
        keys.insert(keys.end(), labels.begin(), labels.end());
        std::sort(keys.begin(), keys.end());
        return keys;
    };
    struct Case {
        Dravik_Chunk_FlightProfileClassType Class;
        std::vector<std::string> Keys;
    };
    // The rows follow the masks: the two Tessam classes differ by Airspeed alone, 0x827 against
    // 0x807, and the vectored thrust class is the Orvat fixed wing class plus ThrustVectorAngle,
    // 0x3D3B against 0x393B. The unrecognized class goes against its small mask and stores the
    // whole set, so no field of an unknown aircraft is lost.
    const Case cases[] = {
        {Dravik_Chunk_FlightProfileClass_TessamFixedWing,
         with({"Airspeed", "Altitude", "Distance", "Notes", "Power"})},
        {Dravik_Chunk_FlightProfileClass_TessamHelicopter, with({"Altitude", "Distance", "Notes", "Power"})},
        {Dravik_Chunk_FlightProfileClass_Kaldo, with({"Airspeed", "Altitude", "AngleOfAttack", "Distance",
                                                      "NacelleAngle", "Notes", "RollAngle", "YawAngle"})},
        {Dravik_Chunk_FlightProfileClass_Orvat_Helicopter,
         with({"Airspeed", "Altitude", "AngleOfAttack", "Distance", "LeftDispersionWidth", "Notes",
               "RightDispersionWidth", "RollAngle", "YawAngle"})},
        {Dravik_Chunk_FlightProfileClass_Orvat_TiltRotor,
         with({"Airspeed", "Altitude", "Distance", "LeftDispersionWidth", "NacelleAngle", "Notes",
               "RightDispersionWidth", "RollAngle"})},
        {Dravik_Chunk_FlightProfileClass_Orvat_FixedWing,
         with({"Airspeed", "Altitude", "Distance", "LeftDispersionWidth", "Notes",
               "OrvatAircraftConfiguration", "OrvatPowerSetting", "RightDispersionWidth", "RollAngle"})},
        {Dravik_Chunk_FlightProfileClass_Orvat_FixedWingVectoredThrust,
         with({"Airspeed", "Altitude", "Distance", "LeftDispersionWidth", "Notes",
               "OrvatAircraftConfiguration", "OrvatPowerSetting", "RightDispersionWidth", "RollAngle",
               "ThrustVectorAngle"})},
        {Dravik_Chunk_FlightProfileClass_Unrecognized,
         with({"Airspeed", "Altitude", "AngleOfAttack", "Distance", "LeftDispersionWidth", "NacelleAngle",
               "Notes", "OrvatAircraftConfiguration", "OrvatPowerSetting", "Power", "RightDispersionWidth",
               "RollAngle", "ThrustVectorAngle", "YawAngle"})},
    };
    for (const Case &c : cases)
        EXPECT_EQ(StoredKeys(FullSegment(), c.Class), c.Keys) << c.Class;
}

// The point's stored form and its checksum, pinned for a new point and for one with every field
// set, as an aircraft no model knows stores it (every key): a change of a key, its kind or value, or
// of the hashing (its order too) that stored checksums hold, shows here. A new point holds the
// defaults its fields declare.
TEST(FlightProfileSegment, TheStoredFormAndChecksumOfANewAndOfAFullPointArePinned) {
    FreshCurrentCase();
    // The two points bracket what the writer can leave out. The new point has no label keys and no
    // Notes, and its Power folder holds only Interpolation; the full point has them, with OPC and
    // Power beside Interpolation. Numbers that equal their defaults, such as Airspeed 200 or
    // NacelleAngle 90, are still written.
    const struct {
        const char *What;
        Segment Point;
        const char *Xml;
        const char *Checksum;
    } cases[] = {
        {"a new point", Segment(), R"(<?xml version="1.0" encoding="UTF-8"?>
<registry type='Point' type_id='0000-0000-0000-0000-0000-0000-0000-0000'>
    <folder name='X'>
        <float name='Airspeed' value='200'/>
        <text name='Altitude' value='0 AGL'/>
        <float name='AngleOfAttack' value='0'/>
        <float name='Distance' value='0'/>
        <float name='LeftDispersionWidth' value='0'/>
        <float name='NacelleAngle' value='90'/>
        <int name='OrvatAircraftConfiguration' value='0'/>
        <float name='OrvatPowerSetting' value='100'/>
        <folder name='Power'>
            <int name='Interpolation' value='0'/>
        </folder>
        <float name='RightDispersionWidth' value='0'/>
        <float name='RollAngle' value='0'/>
        <float name='ThrustVectorAngle' value='0'/>
        <float name='YawAngle' value='0'/>
    </folder>
</registry>
)",
         "a9d6-c784-4d0f-3a51-f93a-41b7-7967-d5bf"},
        {"every field set", FullSegment(), R"(<?xml version="1.0" encoding="UTF-8"?>
<registry type='Point' type_id='0000-0000-0000-0000-0000-0000-0000-0000'>
    <folder name='X'>
        <float name='Airspeed' value='250'/>
        <text name='Altitude' value='456.25 MSL'/>
        <float name='AngleOfAttack' value='2.5'/>
        <float name='Distance' value='1234.5'/>
        <int name='LabelLocation' value='1'/>
        <int name='LabelTextMethod' value='3'/>
        <float name='LeftDispersionWidth' value='100'/>
        <float name='ManualLabelLocation_Direction' value='135'/>
        <float name='ManualLabelLocation_Distance' value='22'/>
        <text name='ManualLabelText' value='label'/>
        <float name='NacelleAngle' value='45'/>
        <text name='Notes' value='point notes'/>
        <int name='OrvatAircraftConfiguration' value='1'/>
        <float name='OrvatPowerSetting' value='77'/>
        <folder name='Power'>
            <int name='Interpolation' value='1'/>
            <int name='OPC' value='2'/>
            <float name='Power' value='85.5'/>
        </folder>
        <float name='RightDispersionWidth' value='200'/>
        <float name='RollAngle' value='-3.5'/>
        <float name='ThrustVectorAngle' value='12'/>
        <float name='YawAngle' value='1.5'/>
    </folder>
</registry>
)",
         "d43b-6cf3-84ec-66ab-c7b6-5fa6-2d02-991c"},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.What);
        KV_RegistryFolder folder;
        // The unrecognized class is used because it stores the full set of keys, so a changed key
        // in any of them alters the text.
        Dravik_SetFlightProfileSegment(&folder, "X", c.Point, Dravik_Chunk_FlightProfileClass_Unrecognized,
                                       Dravik_GetSite(*Dravik_GetCurrentCase()));
        KV_String xml;
        // "Point" is the type name that appears in the registry element of the expected text, so
        // it is part of what is pinned.
        KVXREG_SaveFolderToStreamInXMLFormat(KV_CreateStringStreamSink(xml), folder, "Point", KV_UID());
        EXPECT_EQ(std::string(xml.GetCharPtr()), c.Xml);
        // The checksum is taken from the point itself and not from the XML. The stored form can
        // therefore change while the checksum holds, and the other way round.
        EXPECT_EQ(std::string(HashOf(c.Point).GetTextRepresentation().GetCharPtr()), c.Checksum);
    }
    Segment defaults = FullSegment();
    // Starts from a point with its fields set so that a field missing from the list would keep its
    // old value and give a different hash. This ties the defaults in the field list to those a
    // newly built point has.
    Segment::GetFieldList().SetToDefaults(defaults);
    EXPECT_EQ(HashOf(defaults), HashOf(Segment()));
}

TEST(FlightProfileSegment, LabelKeysAndNotesAreWrittenOnlyWhereTheyDifferFromTheirDefaults) {
    FreshCurrentCase();
    Segment s;
    // The distance of 30 differs from the default 10, but the label location is still the default
    // one, and the expected keys below have no ManualLabelLocation_Distance. The text method has
    // its own key, which is written.
    s.SetManualLabelLocation_Distance(30.0);
    s.SetLabelTextMethod(Segment::LabelTextMethod_Manual);
    EXPECT_EQ(StoredKeys(s, Dravik_Chunk_FlightProfileClass_Unrecognized),
              (std::vector<std::string>{
                  "Airspeed", "Altitude", "AngleOfAttack", "Distance", "LabelTextMethod",
                  "LeftDispersionWidth", "NacelleAngle", "OrvatAircraftConfiguration", "OrvatPowerSetting",
                  "Power", "RightDispersionWidth", "RollAngle", "ThrustVectorAngle", "YawAngle"}));
    KV_RegistryFolder folder;
    Dravik_SetFlightProfileSegment(&folder, "X", s, Dravik_Chunk_FlightProfileClass_Kaldo,
                                   Dravik_GetSite(*Dravik_GetCurrentCase()));
    // Reading back shows the cost of the skipped key: the distance returns as 10, taken from the
    // default segment, and the 30 is gone, while the text method survives.
    const Segment back = Dravik_GetFlightProfileSegment(&folder, "X", Segment());
    EXPECT_EQ(back.GetManualLabelLocation_Distance(), 10.0);
    EXPECT_EQ(back.GetLabelTextMethod(), Segment::LabelTextMethod_Manual);
}

TEST(FlightProfileSegment, AKaldoFolderReadsBackTheFieldsItLacksWithTheirDefaults) {
    FreshCurrentCase();
    KV_RegistryFolder folder;
    Dravik_SetFlightProfileSegment(&folder, "X", FullSegment(), Dravik_Chunk_FlightProfileClass_Kaldo,
                                   Dravik_GetSite(*Dravik_GetCurrentCase()));
    // The folder was written for the Kaldo class and has no OrvatPowerSetting. Passing the full
    // point as the default gives 77 here; passing a new point below gives 100.
    const Segment back = Dravik_GetFlightProfileSegment(&folder, "X", FullSegment());
    // The reader's own defaults stand in for absent keys only through the default segment given.
    EXPECT_EQ(back.GetOrvatPowerSetting(), 77.0);
    // The same folder read against a new point separates the two sources: power, configuration,
    // dispersion width and thrust vector angle come from the default segment, while the roll angle
    // -3.5, nacelle angle 45 and label text come from the folder.
    const Segment fresh = Dravik_GetFlightProfileSegment(&folder, "X", Segment());
    EXPECT_EQ(fresh.GetNoisefilePowerSetting(), Dravik_NoisefilePowerSettingToken());
    EXPECT_EQ(fresh.GetOrvatPowerSetting(), 100.0);
    EXPECT_EQ(fresh.GetOrvatAircraftConfiguration(), Dravik_Orvat_AircraftConfiguration_Clean);
    EXPECT_EQ(fresh.GetLeftDispersionWidth(), 0.0);
    EXPECT_EQ(fresh.GetThrustVectorAngle(), 0.0);
    EXPECT_EQ(fresh.GetRollAngle(), -3.5);
    EXPECT_EQ(fresh.GetNacelleAngle(), 45.0);
    EXPECT_EQ(fresh.GetManualLabelText(), KV_String("label"));
    // Absent notes are empty notes, whatever the default segment holds.
    KV_RegistryFolder noNotes;
    // A new point has empty notes, which the writer leaves out even for the class that stores
    // everything. If the reader took the notes from the default segment, notes a user had cleared
    // would come back as "point notes".
    Dravik_SetFlightProfileSegment(&noNotes, "X", Segment(), Dravik_Chunk_FlightProfileClass_Unrecognized,
                                   Dravik_GetSite(*Dravik_GetCurrentCase()));
    EXPECT_EQ(Dravik_GetFlightProfileSegment(&noNotes, "X", FullSegment()).GetNotes(), KV_String());
    // No sub-folder: the default segment itself.
    EXPECT_EQ(HashOf(Dravik_GetFlightProfileSegment(&folder, "Y", FullSegment())), HashOf(FullSegment()));
}

// A stored airspeed, distance, angle or label place outside what the profile page and the label
// dialog take is read as stored, and the finder is handed it by the point's place with the page's
// limits (an airspeed was brought inside the limits before, the others refused, a label's place
// never looked at); one within them is not handed on.
TEST(FlightProfileSegment, StoredNumbersBeyondThePageLimitsAreKeptAndFoundAndOutOfTableChoicesRefused) {
    struct Case {
        const char *Key;
        double Stored;
        bool Beyond;
    };
    // The rows sit on or near the limits. A value equal to a limit is within it: distance 3048000,
    // label distance 10000 and label direction -360 are not reported, while 10000.5 is. The 1e308
    // row checks that a huge finite number is still reported and not dropped.
    for (const Case &c :
         {Case{"Airspeed", 1200, true}, Case{"Airspeed", -5, true}, Case{"Airspeed", 999, false},
          Case{"Airspeed", 0, false}, Case{"Airspeed", 123.25, false}, Case{"Distance", -0.5, true},
          Case{"Distance", 3048000, false}, Case{"YawAngle", 180.5, true}, Case{"NacelleAngle", 95, false},
          Case{"NacelleAngle", -1, true}, Case{"RightDispersionWidth", 4e6, true},
          Case{"ManualLabelLocation_Distance", 10000, false},
          Case{"ManualLabelLocation_Distance", 10000.5, true},
          Case{"ManualLabelLocation_Direction", -360, false},
          Case{"ManualLabelLocation_Direction", 1e308, true}}) {
        SCOPED_TRACE(std::string(c.Key) + " " + std::to_string(c.Stored));
        KV_RegistryFolder folder;
        // Asking for folder "X" creates it here. It holds this one key, so the other fields come
        // from the new point given as default and lie within the limits.
        KV_SetDouble(folder.GetFolder("X"), c.Key, c.Stored);
        KV_Vector<Segment> segments;
        // A new point goes in front so that the tested one is second. That makes the place in the
        // reported key meaningful, because a finder that always named the first point would fail.
        segments.Append(Segment());
        segments.Append(Dravik_GetFlightProfileSegment(&folder, "X", Segment()));
        if (std::string(c.Key) == "Airspeed") {
            EXPECT_EQ(segments[1].GetAirspeed(), c.Stored);
        }
        std::vector<Dravik_FieldOutsideLimits> found;
        const Dravik_PageLimitsFinder::Found note = [&](const Dravik_FieldOutsideLimits &f) {
            found.push_back(f);
        };
        Dravik_FindFlightProfileSegmentsOutsideLimits("Segments", segments, Dravik_PageLimitsFinder(note));
        // Stops the test on a wrong count, so that found[0] below is there to be read. It also
        // shows that the point in front and the untouched fields report nothing.
        ASSERT_EQ(found.size(), c.Beyond ? 1u : 0u);
        if (c.Beyond) {
            // Places in the key count from one, so the segment at index 1 is reported as, for
            // example, "Segments/2/Airspeed".
            EXPECT_EQ(found[0].Key, KV_String("Segments/2/") + c.Key);
            EXPECT_EQ(found[0].Value, c.Stored);
        }
    }
    KV_RegistryFolder folder;
    // An Orvat configuration outside the table was kept and written to the model as none it
    // knows: a damaged field, named with the table's choices.
    KV_SetInt32(folder.GetFolder("X"), "OrvatAircraftConfiguration", 77);
    try {
        Dravik_GetFlightProfileSegment(&folder, "X", Segment());
        // Reached only when the reader accepted the value, in which case no exception would
        // otherwise tell.
        ADD_FAILURE() << "read without a word";
    } catch (const Dravik_DamagedFieldException &e) {
        EXPECT_EQ(e.Key, KV_String("OrvatAircraftConfiguration"));
        EXPECT_EQ(e.Value, KV_String("77"));
        EXPECT_EQ(e.Expected, KV_String("its choices are 0, 1, 2, 3, 10, 11, 12, 13, 14 and 19"));
    }
    // The bad configuration has to go first. If it stayed, the next read could be refused for it,
    // and the check of the label key would not be testing the label.
    folder.GetFolder("X")->Delete("OrvatAircraftConfiguration");
    // A label choice beyond its alternatives was kept and drawn as none of them: a damaged field.
    KV_SetInt32(folder.GetFolder("X"), "LabelTextMethod", 9);
    try {
        Dravik_GetFlightProfileSegment(&folder, "X", Segment());
        ADD_FAILURE() << "read without a word";
    } catch (const Dravik_DamagedFieldException &e) {
        EXPECT_EQ(e.Key, KV_String("LabelTextMethod"));
        EXPECT_EQ(e.Expected, KV_String("its choices are 0 to 3"));
    }
}

// The reader walks the point's folder once: every key it knows reaches its own field, a key no
// field has (however close to one) is passed over, and a value of the wrong kind gives the default.
TEST(FlightProfileSegment, EveryStoredKeyReachesItsOwnFieldAndOtherKeysArePassedOver) {
    FreshCurrentCase();
    KV_RegistryFolder folder;
    Dravik_SetFlightProfileSegment(&folder, "X", FullSegment(), Dravik_Chunk_FlightProfileClass_Unrecognized,
                                   Dravik_GetSite(*Dravik_GetCurrentCase()));
    // The unrecognized class stores the complete set of keys, so reading against a new point must
    // rebuild the full one. A key that went to the wrong field, or to none, would change the hash.
    EXPECT_EQ(HashOf(Dravik_GetFlightProfileSegment(&folder, "X", Segment())), HashOf(FullSegment()));

    KV_RegistryFolder *point = folder.GetFolder("X");
    // Three near misses: one letter too many, another case, and only the start of YawAngle. If
    // "Distances" or "distance" were taken for Distance, the point would end up with 1 or 2 in
    // place of 1234.5.
    KV_SetDouble(point, "Distances", 1.0);
    KV_SetDouble(point, "distance", 2.0);
    KV_SetDouble(point, "Yaw", 3.0);
    // From here two known keys hold text where a number belongs. They replace the stored -3.5 and
    // 135.
    KV_SetString(point, "RollAngle", "steep");
    KV_SetString(point, "ManualLabelLocation_Direction", "north");
    Segment expected = FullSegment();
    // The wrong kind gives the default of the segment handed to the reader, here a new point, and
    // the rest of the folder is still read. Both fields therefore expect a new point's value, and
    // the others stay full.
    expected.SetRollAngle(Segment().GetRollAngle());
    expected.SetManualLabelLocation_Direction(0.0);
    EXPECT_EQ(HashOf(Dravik_GetFlightProfileSegment(&folder, "X", Segment())), HashOf(expected));
}

// A profile's points read straight from the sequence are the points the sequence reader hands to
// the point reader one by one: values of another kind fall back as the registry getters do, an
// item that is no folder is the default point, and without a sequence nothing is read.
TEST(FlightProfileSegment, PointsReadFromTheSequenceAreThoseTheSequenceReaderGives) {
    FreshCurrentCase();
    using Writer = void (*)(KV_RegistryFolder *, const KV_String &);
    // Each writer puts one item under the key it is given: a complete point, a point with values
    // of other kinds, a point with a differently keyed power folder, a bare integer, and an empty
    // folder.
    const Writer points[] = {
        [](KV_RegistryFolder *f, const KV_String &k) {
            Dravik_SetFlightProfileSegment(f, k, FullSegment(), Dravik_Chunk_FlightProfileClass_Unrecognized,
                                           Dravik_GetSite(*Dravik_GetCurrentCase()));
        },
        [](KV_RegistryFolder *f, const KV_String &k) {
            // Power is a number here where the writer makes a folder, Distance is an integer, and
            // three other keys hold the wrong kind. The test does not spell out the results; it
            // asks that both readers agree on them.
            KV_RegistryFolder *point = f->GetFolder(k);
            KV_SetInt32(point, "Distance", 12);
            KV_SetDouble(point, "Power", 85.0);
            KV_SetString(point, "Airspeed", "fast");
            KV_SetDouble(point, "Notes", 1.0);
            KV_SetString(point, "LabelTextMethod", "manual");
        },
        [](KV_RegistryFolder *f, const KV_String &k) {
            KV_RegistryFolder *point = f->GetFolder(k);
            KV_SetString(point, "Altitude", "250 AGL");
            // PowerLevel and InterpolationCode, with the code as a word, are not the keys the
            // writer uses, which are Power and Interpolation. The reader must accept them all the
            // same, as the checks after the loop show.
            KV_RegistryFolder *power = point->GetFolder("Power");
            KV_SetDouble(power, "PowerLevel", 91.5);
            KV_SetString(power, "InterpolationCode", "fixed");
        },
        [](KV_RegistryFolder *f, const KV_String &k) { KV_SetInt32(f, k, 1); },
        [](KV_RegistryFolder *f, const KV_String &k) { f->GetFolder(k); },
    };
    KV_RegistryFolder folder;
    KV_RegistryItemSequence *sequence = KV_GetClearedSequence(&folder, "Segments");
    for (Writer write : points) {
        // An item is built under the sequence item key in a folder of its own and then moved into
        // the sequence, so each writer starts with nothing from the one before.
        KV_RegistryFolder scratch;
        write(&scratch, KV_SequenceItemKey);
        KV_MoveSequenceItem(scratch, sequence);
    }
    KV_Vector<Segment> expected, read;
    // The reference result: the general sequence reader calls the single point reader for each
    // item, with a new point as the default.
    ASSERT_TRUE(
        KV_GetSequence<Segment>(&folder, "Segments", Dravik_GetFlightProfileSegment, Segment(), expected));
    // A leftover point is put in first. The counts below can agree only if a successful read
    // replaces the contents and does not append to them.
    read.Append(FullSegment());
    ASSERT_TRUE(Dravik_GetFlightProfileSegments(&folder, "Segments", read));
    ASSERT_EQ(read.GetNumElements(), expected.GetNumElements());
    for (int32_t i = 0; i < read.GetNumElements(); ++i)
        EXPECT_EQ(HashOf(read[i]), HashOf(expected[i])) << "point " << i;
    // Agreement alone would also hold if both readers ignored the third point's keys, so its power
    // level and code are checked against fixed values.
    EXPECT_EQ(read[2].GetNoisefilePowerSetting().GetPowerLevel(), 91.5);
    EXPECT_EQ(read[2].GetNoisefilePowerSetting().GetInterpolationCode(),
              Dravik_NoisefilePowerSettingToken::InterpolationCode_Fixed);
    // The fourth item is the integer. It keeps its place in the result as a new point, so the
    // points after it do not shift.
    EXPECT_EQ(HashOf(read[3]), HashOf(Segment()));

    // "Other" exists but is an integer and not a sequence; "Missing" does not exist. Both must
    // return false.
    KV_SetInt32(&folder, "Other", 1);
    for (const char *key : {"Missing", "Other"}) {
        // On failure the caller's vector has to stay as it was, so one recognizable point goes in
        // and must come out unchanged.
        KV_Vector<Segment> kept;
        kept.Append(FullSegment());
        EXPECT_FALSE(Dravik_GetFlightProfileSegments(&folder, key, kept)) << key;
        ASSERT_EQ(kept.GetNumElements(), 1);
        EXPECT_EQ(HashOf(kept[0]), HashOf(FullSegment()));
    }
}
