/*
 * Decides which fields a run-up step has for its aircraft, and carries steps into the case
 * checksum, into and out of the case file, and through the check against the page's limits. An
 * aircraft name is resolved to a profile class, the class selects a bit mask, and the mask chooses
 * the keys the writer stores. The checksum, the reader and the limits check use no mask and go
 * through a step's fields whatever its class. Reading also depends on operation counts shared by
 * the whole file, which have to be set before a profile's steps are read.
 */
#include "Dravik_StaticProfileSegment.h"

#include "Dravik_Aircraft.h"
#include "Dravik_ChunkFieldChecks.h"
#include "Dravik_Model.h"

#include "KV_Assert.h"
#include "KV_Registry.h"
#include "TESSAM_Checksum.h"

namespace {
constexpr char SourceFile[] = "editor/operations/Dravik_StaticProfileSegment";

using Segment = Dravik_StaticProfileSegment;

// What a run-up step has with every known aircraft.
constexpr uint32_t CountsAndDuration = Segment::Field_NumOperations_Day |
                                       Segment::Field_NumOperations_Evening |
                                       Segment::Field_NumOperations_Night | Segment::Field_Duration |
                                       Segment::Field_NumEngines | Segment::Field_Notes;

// The masks of the classes, in class order.
constexpr uint32_t ClassFields[] = {
    // Tessam: the database's power setting.
    Segment::Field_PowerSetting | CountsAndDuration,
    // Orvat helicopter: speed.
    Segment::Field_Speed | CountsAndDuration,
    // Orvat tilt-rotor: speed and nacelle angle.
    Segment::Field_Speed | Segment::Field_NacelleAngle | CountsAndDuration,
    // Orvat fixed-wing: power and configuration.
    Segment::Field_OrvatPowerSetting | Segment::Field_OrvatAircraftConfiguration | CountsAndDuration,
    // Orvat vectored thrust: as fixed-wing, with the thrust vector angle.
    Segment::Field_OrvatPowerSetting | Segment::Field_OrvatAircraftConfiguration |
        Segment::Field_ThrustVectorAngle | CountsAndDuration,
    // Unrecognized: what every aircraft has.
    Segment::Field_Duration | Segment::Field_Notes,
};
// Taken from the table, so the range check in GetFields follows its length. The table is indexed
// by the class value, so a new class needs its mask at the position of its enumerator.
constexpr int32_t NumClasses = sizeof(ClassFields) / sizeof(ClassFields[0]);

// One object for the whole program. It keeps the last counts set until others replace them, and
// reading segments does not clear it, so each profile's load has to set its own.
Dravik_StaticProfileLegacyOperationCounts LegacyCounts;

// True when the field's bit is in the mask; with the mask ~0u it is true for every field.
bool Uses(uint32_t fields, Segment::FieldType field) {
    return (fields & field) != 0;
}
} // namespace

// Selects the mask for a class. For the tilt-rotor (2), for example, speed 0x8, nacelle angle 0x10
// and the common fields 0xFC0 give 0xFD8.
uint32_t Dravik_StaticProfileSegment::GetFields(Dravik_Chunk_StaticProfileClassType profileClass) {
    // The enum has a plain integer underneath, so a cast value can lie outside the table; it must
    // be stopped here, before it is used as an index.
    if (profileClass < 0 || profileClass >= NumClasses) {
        KV_AssertFailed("false", SourceFile);
        return 0;
    }
    return ClassFields[profileClass];
}

// Both lookups and the category query use the substituted name, so changing a substitution can
// change the class of a profile whose own aircraft name stays the same.
Dravik_Chunk_StaticProfileClassType GetDravik_Chunk_StaticProfileClass(const KV_String &aircraft) {
    const KV_String resolved = Dravik_Aircraft_ResolveSubstitutions(aircraft);
    if (Dravik_IsOrvatAircraft_Static(resolved)) {
        const int32_t category = Dravik_Orvat_GetAircraftInfo(resolved).AircraftCategory;
        // Only the four known categories have a class of their own.
        if (category < 0 || category > Dravik_Orvat_AircraftCategory_FixedWingVectoredThrust)
            return Dravik_Chunk_StaticProfileClass_Unrecognized;
        // Class 0 belongs to Tessam, so the Orvat classes sit one above their categories: category
        // 0 becomes class 1, the helicopter. This needs the categories and the Orvat classes to
        // stay in the same order.
        return static_cast<Dravik_Chunk_StaticProfileClassType>(category + 1);
    }
    if (Dravik_IsTessamAircraft_Static(resolved))
        return Dravik_Chunk_StaticProfileClass_Tessam;
    return Dravik_Chunk_StaticProfileClass_Unrecognized;
}

// The order and the types of the values make up the checksum, so reordering, adding or removing
// one changes the checksum of every segment. Fields that the aircraft's class does not use count
// as well, as no class is known here.
KV_Hasher &operator<<(KV_Hasher &h, const Dravik_StaticProfileSegment &s) {
    h << s.GetNoisefilePowerSetting() << s.GetOrvatPowerSetting()
      << static_cast<int32_t>(s.GetOrvatAircraftConfiguration()) << s.GetSpeed() << s.GetNacelleAngle()
      << s.GetThrustVectorAngle() << s.GetNumOperations_Day() << s.GetNumOperations_Evening()
      << s.GetNumOperations_Night() << s.GetDuration() << s.GetNumEngines();
    return TESSAM_HashText(h, s.GetNotes());
}

KV_Hasher &operator<<(KV_Hasher &h, const KV_Array<Dravik_StaticProfileSegment> &segments) {
    // With the count first, an empty array still adds a 0, and the end of one sequence cannot be
    // confused with the start of whatever is hashed next.
    h << segments.GetLength();
    for (int32_t i = 0; i < segments.GetLength(); ++i)
        h << segments[i];
    return h;
}

// Stores the segment under the key, choosing keys by the class's mask. For an unrecognized
// aircraft the mask in the table holds just the duration and the notes, so it is passed over here
// in favour of all bits.
void Dravik_SetStaticProfileSegment(KV_RegistryFolder *folder, const KV_String &key,
                                    const Dravik_StaticProfileSegment &segment,
                                    Dravik_Chunk_StaticProfileClassType profileClass) {
    // An unrecognized aircraft keeps every value, so that nothing is lost until it is known again.
    const uint32_t fields = profileClass == Dravik_Chunk_StaticProfileClass_Unrecognized
                                ? ~0u
                                : Dravik_StaticProfileSegment::GetFields(profileClass);
    KV_RegistryFolder *sub = folder->GetFolder(key);
    if (Uses(fields, Segment::Field_PowerSetting))
        Dravik_SetNoisefilePowerSettingToken(sub, "Power", segment.GetNoisefilePowerSetting(),
                                             Dravik_PowerFolderForm::InterpolationStored);
    // The two powers have separate keys, because a segment of an unrecognized aircraft stores both
    // of them side by side.
    if (Uses(fields, Segment::Field_OrvatPowerSetting))
        KV_SetDouble(sub, "OrvatPowerSetting", segment.GetOrvatPowerSetting());
    // Stored as the enumerator's number, so renumbering the configurations would change the
    // meaning of existing case files.
    if (Uses(fields, Segment::Field_OrvatAircraftConfiguration))
        KV_SetInt32(sub, "OrvatAircraftConfiguration", segment.GetOrvatAircraftConfiguration());
    if (Uses(fields, Segment::Field_Speed))
        KV_SetDouble(sub, "Speed", segment.GetSpeed());
    if (Uses(fields, Segment::Field_NacelleAngle))
        KV_SetDouble(sub, "NacelleAngle", segment.GetNacelleAngle());
    if (Uses(fields, Segment::Field_ThrustVectorAngle))
        KV_SetDouble(sub, "ThrustVectorAngle", segment.GetThrustVectorAngle());
    if (Uses(fields, Segment::Field_NumOperations_Day))
        KV_SetDouble(sub, "NumOperations_Day", segment.GetNumOperations_Day());
    if (Uses(fields, Segment::Field_NumOperations_Evening))
        KV_SetDouble(sub, "NumOperations_Evening", segment.GetNumOperations_Evening());
    if (Uses(fields, Segment::Field_NumOperations_Night))
        KV_SetDouble(sub, "NumOperations_Night", segment.GetNumOperations_Night());
    if (Uses(fields, Segment::Field_Duration))
        KV_SetDouble(sub, "Duration", segment.GetDuration());
    if (Uses(fields, Segment::Field_NumEngines))
        KV_SetInt32(sub, "NumEngines", segment.GetNumEngines());
    // Leaving out empty notes loses nothing, since the reader takes a missing key as empty text.
    if (Uses(fields, Segment::Field_Notes) && !segment.GetNotes().IsEmpty())
        KV_SetString(sub, "Notes", segment.GetNotes());
}

// Fixes the class, so that the writer needs just folder, key and segment. This one stores the
// power under "Power" with the counts, duration, engines and notes, and none of the Orvat values.
void Dravik_SetStaticProfileSegment_StaticProfileClass_Tessam(KV_RegistryFolder *folder, const KV_String &key,
                                                              const Dravik_StaticProfileSegment &segment) {
    Dravik_SetStaticProfileSegment(folder, key, segment, Dravik_Chunk_StaticProfileClass_Tessam);
}

// Stores the speed and the common fields, but no power of either kind.
void Dravik_SetStaticProfileSegment_StaticProfileClass_Orvat_Helicopter(
    KV_RegistryFolder *folder, const KV_String &key, const Dravik_StaticProfileSegment &segment) {
    Dravik_SetStaticProfileSegment(folder, key, segment, Dravik_Chunk_StaticProfileClass_Orvat_Helicopter);
}

// As for the helicopter, with the nacelle angle added.
void Dravik_SetStaticProfileSegment_StaticProfileClass_Orvat_TiltRotor(
    KV_RegistryFolder *folder, const KV_String &key, const Dravik_StaticProfileSegment &segment) {
    Dravik_SetStaticProfileSegment(folder, key, segment, Dravik_Chunk_StaticProfileClass_Orvat_TiltRotor);
}

// Stores the Orvat power and the configuration but no speed, so a speed left from another class is
// not written.
void Dravik_SetStaticProfileSegment_StaticProfileClass_Orvat_FixedWing(
    KV_RegistryFolder *folder, const KV_String &key, const Dravik_StaticProfileSegment &segment) {
    Dravik_SetStaticProfileSegment(folder, key, segment, Dravik_Chunk_StaticProfileClass_Orvat_FixedWing);
}

// The fixed-wing keys together with the thrust vector angle.
void Dravik_SetStaticProfileSegment_StaticProfileClass_Orvat_FixedWingVectoredThrust(
    KV_RegistryFolder *folder, const KV_String &key, const Dravik_StaticProfileSegment &segment) {
    Dravik_SetStaticProfileSegment(folder, key, segment,
                                   Dravik_Chunk_StaticProfileClass_Orvat_FixedWingVectoredThrust);
}

// Writes every field, and so more than GetFields names for this class.
void Dravik_SetStaticProfileSegment_StaticProfileClass_Unrecognized(
    KV_RegistryFolder *folder, const KV_String &key, const Dravik_StaticProfileSegment &segment) {
    Dravik_SetStaticProfileSegment(folder, key, segment, Dravik_Chunk_StaticProfileClass_Unrecognized);
}

// Rebuilds a segment without knowing its class: keys that the writer left out take their defaults,
// so the fields the class does not use end up with the default segment's values.
Dravik_StaticProfileSegment
Dravik_GetStaticProfileSegment(const KV_RegistryFolder *folder, const KV_String &key,
                               const Dravik_StaticProfileSegment &defaultSegment) {
    const KV_RegistryFolder *sub = folder->GetFolderIfExists(key);
    // Here the whole default is returned, with its own operation counts and notes; the legacy
    // counts come in only when the sub-folder exists.
    if (!sub)
        return defaultSegment;
    const Dravik_StaticProfileSegment &d = defaultSegment;
    Dravik_StaticProfileSegment s;
    s.SetNoisefilePowerSetting(
        Dravik_GetNoisefilePowerSettingToken(sub, "Power", d.GetNoisefilePowerSetting()));
    // Powers, speeds, angles, counts, durations and engines that the page would refuse are read as
    // stored and named by the case check (Dravik_FindStaticProfileSegmentsOutsideLimits).
    s.SetOrvatPowerSetting(Dravik_GetFiniteDouble(sub, "OrvatPowerSetting", d.GetOrvatPowerSetting()));
    s.SetSpeed(Dravik_GetFiniteDouble(sub, "Speed", d.GetSpeed()));
    s.SetNacelleAngle(Dravik_GetFiniteDouble(sub, "NacelleAngle", d.GetNacelleAngle()));
    s.SetThrustVectorAngle(Dravik_GetFiniteDouble(sub, "ThrustVectorAngle", d.GetThrustVectorAngle()));
    // Each count falls back by itself. With a legacy day count of 2.5, a segment without
    // "NumOperations_Day" reads 2.5, even if the default segment has 0.
    s.SetNumOperations_Day(Dravik_GetFiniteDouble(sub, "NumOperations_Day", LegacyCounts.Day));
    s.SetNumOperations_Evening(Dravik_GetFiniteDouble(sub, "NumOperations_Evening", LegacyCounts.Evening));
    s.SetNumOperations_Night(Dravik_GetFiniteDouble(sub, "NumOperations_Night", LegacyCounts.Night));
    s.SetDuration(Dravik_GetFiniteDouble(sub, "Duration", d.GetDuration()));
    s.SetNumEngines(KV_GetInt32(sub, "NumEngines", d.GetNumEngines()));
    // The fallback is empty text and not the default's notes, because the writer omits empty
    // notes; otherwise a step saved without notes could come back with the default's.
    s.SetNotes(KV_GetString(sub, "Notes", KV_String()));
    // A configuration outside the table would reach the model as none it knows: a damaged field.
    s.SetOrvatAircraftConfiguration(Dravik_Orvat_CheckStoredAircraftConfiguration(
        "OrvatAircraftConfiguration",
        KV_GetInt32(sub, "OrvatAircraftConfiguration", d.GetOrvatAircraftConfiguration())));
    return s;
}

// Replaces all three counts at once, for every segment read afterwards; segments already read keep
// the counts they took.
void Dravik_SetStaticProfileLegacyOperationCounts(const Dravik_StaticProfileLegacyOperationCounts &counts) {
    LegacyCounts = counts;
}

// Gives a reference to the shared object, so a later set shows through it. Copy the value to keep
// the present counts.
const Dravik_StaticProfileLegacyOperationCounts &Dravik_GetStaticProfileLegacyOperationCounts() {
    return LegacyCounts;
}

KV_String Dravik_StaticProfileSegmentHeading(Dravik_StaticProfileSegment::FieldType field) {
    // Without a default label, a compiler that checks enum switches can point out a new field that
    // has no heading.
    switch (field) {
    // Both powers can share one heading because no class's mask contains the two together.
    case Segment::Field_PowerSetting:
    case Segment::Field_OrvatPowerSetting:
        return "Power";
    case Segment::Field_OrvatAircraftConfiguration:
        return "Aircraft\nConfiguration";
    case Segment::Field_Speed:
        return "Speed";
    case Segment::Field_NacelleAngle:
        return "Nacelle\nTilt Angle";
    case Segment::Field_ThrustVectorAngle:
        return "Thrust\nVector\nAngle";
    case Segment::Field_NumOperations_Day:
        return "Day\nOps";
    case Segment::Field_NumOperations_Evening:
        return "Evening\nOps";
    case Segment::Field_NumOperations_Night:
        return "Night\nOps";
    case Segment::Field_Duration:
        return "Duration";
    case Segment::Field_NumEngines:
        return "Num\nEngines";
    case Segment::Field_Notes:
        return "Notes";
    }
    // Reached for a value that is no single field, such as 0 or several bits combined.
    return KV_String();
}

// Checks every segment in all its numeric fields, including those its class does not use. The
// configuration is absent from the table, as the reader already checks it against the known ones.
void Dravik_FindStaticProfileSegmentsOutsideLimits(const KV_String &key,
                                                   const KV_Array<Dravik_StaticProfileSegment> &segments,
                                                   const Dravik_PageLimitsFinder &finder) {
    const double minOps = Dravik_GetMinNumOperations(), maxOps = Dravik_GetMaxNumOperations();
    for (int32_t i = 0; i < segments.GetLength(); ++i) {
        const Dravik_StaticProfileSegment &s = segments[i];
        // One row per number: the key it is stored under, its column, the value and its limits.
        // Rows without a sixth entry keep a null quantity. The engine count becomes a double to
        // fit the table, which holds every 32-bit integer exactly.
        const struct {
            const char *Field;
            Segment::FieldType Column;
            double Value, Lowest, Highest;
            // The case's units quantity the page shows it in, if any.
            const char *Quantity = nullptr;
        } values[] = {
            {"OrvatPowerSetting", Segment::Field_OrvatPowerSetting, s.GetOrvatPowerSetting(),
             Dravik_GetMinOrvatPowerLevel(), Dravik_GetMaxOrvatPowerLevel()},
            {"Speed", Segment::Field_Speed, s.GetSpeed(), Dravik_GetMinAirspeed(), Dravik_GetMaxAirspeed(),
             "Airspeed"},
            {"NacelleAngle", Segment::Field_NacelleAngle, s.GetNacelleAngle(), Dravik_GetMinNacelleAngle(),
             Dravik_GetMaxNacelleAngle(), "Angle"},
            {"ThrustVectorAngle", Segment::Field_ThrustVectorAngle, s.GetThrustVectorAngle(),
             Dravik_GetMinThrustVectorAngle(), Dravik_GetMaxThrustVectorAngle(), "Angle"},
            {"NumOperations_Day", Segment::Field_NumOperations_Day, s.GetNumOperations_Day(), minOps, maxOps},
            {"NumOperations_Evening", Segment::Field_NumOperations_Evening, s.GetNumOperations_Evening(),
             minOps, maxOps},
            {"NumOperations_Night", Segment::Field_NumOperations_Night, s.GetNumOperations_Night(), minOps,
             maxOps},
            {"Duration", Segment::Field_Duration, s.GetDuration(), Dravik_GetMinRunupTime(),
             Dravik_GetMaxRunupTime(), "ElapsedTime"},
            {"NumEngines", Segment::Field_NumEngines, static_cast<double>(s.GetNumEngines()),
             static_cast<double>(Dravik_GetMinNumEngines()), static_cast<double>(Dravik_GetMaxNumEngines())},
        };
        const Dravik_PageLimitsFinder element = finder.Element(key, i);
        // A row without a quantity, such as a count of operations, is passed with a
        // default-constructed unit.
        for (const auto &v : values)
            element.Number(v.Field, v.Value, v.Lowest, v.Highest,
                           v.Quantity ? Dravik_ShownUnit::Of(v.Quantity) : Dravik_ShownUnit(),
                           Dravik_StaticProfileSegmentHeading(v.Column));
        // The noisefile power is a token and not a plain number, so it cannot be a row of the
        // table and goes to its own check, under the same element.
        Dravik_FindPowerOutsideLimits("Power", s.GetNoisefilePowerSetting(), element,
                                      Dravik_StaticProfileSegmentHeading(Segment::Field_PowerSetting));
    }
}
