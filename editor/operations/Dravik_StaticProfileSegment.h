#pragma once
// One run-up step of a static profile (its power, operation counts, duration, engines and notes),
// the profile class that its aircraft gives, and the field mask that says which segment fields a
// class uses, shows and stores. A segment is a plain value and knows nothing of its profile. Also
// its bytes in the case checksums and its sub-folder in the case file: a class writes only the keys
// of its mask, while a reader reads every key with its default, so a value survives a change of
// aircraft only when both classes use it.

#include "Dravik_NoisefilePowerSetting.h"
#include "Dravik_Orvat.h"

#include "KV_Array.h"
#include "KV_MD4.h"
#include "KV_String.h"

#include <cstdint>

class Dravik_PageLimitsFinder;
class KV_RegistryFolder;

// Stored nowhere: it follows from the aircraft after substitution.
enum Dravik_Chunk_StaticProfileClassType : int32_t {
    Dravik_Chunk_StaticProfileClass_Tessam = 0,
    Dravik_Chunk_StaticProfileClass_Orvat_Helicopter = 1,
    Dravik_Chunk_StaticProfileClass_Orvat_TiltRotor = 2,
    Dravik_Chunk_StaticProfileClass_Orvat_FixedWing = 3,
    Dravik_Chunk_StaticProfileClass_Orvat_FixedWingVectoredThrust = 4,
    Dravik_Chunk_StaticProfileClass_Unrecognized = 5,
};

class Dravik_StaticProfileSegment {
public:
    // One bit per field, in field order.
    enum FieldType : uint32_t {
        Field_PowerSetting = 0x1,
        Field_OrvatPowerSetting = 0x2,
        Field_OrvatAircraftConfiguration = 0x4,
        Field_Speed = 0x8,
        Field_NacelleAngle = 0x10,
        Field_ThrustVectorAngle = 0x20,
        Field_NumOperations_Day = 0x40,
        Field_NumOperations_Evening = 0x80,
        Field_NumOperations_Night = 0x100,
        Field_Duration = 0x200,
        Field_NumEngines = 0x400,
        Field_Notes = 0x800,
    };

    // The fields the class uses; 0, after a failed assertion, for a value outside the classes.
    static uint32_t GetFields(Dravik_Chunk_StaticProfileClassType profileClass);

    const Dravik_NoisefilePowerSettingToken &GetNoisefilePowerSetting() const {
        return NoisefilePowerSetting;
    }
    void SetNoisefilePowerSetting(const Dravik_NoisefilePowerSettingToken &v) { NoisefilePowerSetting = v; }
    // In the power units of the aircraft's Orvat record.
    double GetOrvatPowerSetting() const { return OrvatPowerSetting; }
    void SetOrvatPowerSetting(double v) { OrvatPowerSetting = v; }
    Dravik_Orvat_AircraftConfigurationType GetOrvatAircraftConfiguration() const {
        return OrvatAircraftConfiguration;
    }
    void SetOrvatAircraftConfiguration(Dravik_Orvat_AircraftConfigurationType v) {
        OrvatAircraftConfiguration = v;
    }
    // Knots.
    double GetSpeed() const { return Speed; }
    void SetSpeed(double v) { Speed = v; }
    // Degrees.
    double GetNacelleAngle() const { return NacelleAngle; }
    void SetNacelleAngle(double v) { NacelleAngle = v; }
    double GetThrustVectorAngle() const { return ThrustVectorAngle; }
    void SetThrustVectorAngle(double v) { ThrustVectorAngle = v; }
    double GetNumOperations_Day() const { return NumOperations_Day; }
    void SetNumOperations_Day(double v) { NumOperations_Day = v; }
    double GetNumOperations_Evening() const { return NumOperations_Evening; }
    void SetNumOperations_Evening(double v) { NumOperations_Evening = v; }
    double GetNumOperations_Night() const { return NumOperations_Night; }
    void SetNumOperations_Night(double v) { NumOperations_Night = v; }
    // Seconds of run-up.
    double GetDuration() const { return Duration; }
    void SetDuration(double v) { Duration = v; }
    int32_t GetNumEngines() const { return NumEngines; }
    void SetNumEngines(int32_t v) { NumEngines = v; }
    const KV_String &GetNotes() const { return Notes; }
    void SetNotes(const KV_String &v) { Notes = v; }

private:
    Dravik_NoisefilePowerSettingToken NoisefilePowerSetting;
    double OrvatPowerSetting = 100.0;
    Dravik_Orvat_AircraftConfigurationType OrvatAircraftConfiguration =
        Dravik_Orvat_AircraftConfiguration_StaticRunup;
    double Speed = 200.0;
    double NacelleAngle = 90.0;
    double ThrustVectorAngle = 0.0;
    double NumOperations_Day = 0.0;
    double NumOperations_Evening = 0.0;
    double NumOperations_Night = 0.0;
    double Duration = 0.0;
    int32_t NumEngines = 1;
    KV_String Notes;
};

// The class of an aircraft after the current case's substitutions: an Orvat aircraft by its
// category (also when the airfield database knows the name too), else a Tessam static aircraft,
// else unrecognized. A category beyond the four known ones counts as unrecognized.
Dravik_Chunk_StaticProfileClassType GetDravik_Chunk_StaticProfileClass(const KV_String &aircraft);

// Every field in field order, the notes with their length.
KV_Hasher &operator<<(KV_Hasher &h, const Dravik_StaticProfileSegment &segment);
// The element count, then each segment in order.
KV_Hasher &operator<<(KV_Hasher &h, const KV_Array<Dravik_StaticProfileSegment> &segments);

// A sub-folder under the key with the keys of the class's mask, every key for an unrecognized
// class, and the notes only when there are some.
void Dravik_SetStaticProfileSegment(KV_RegistryFolder *folder, const KV_String &key,
                                    const Dravik_StaticProfileSegment &segment,
                                    Dravik_Chunk_StaticProfileClassType profileClass);
// The element writers of a profile's segment sequence, one per class.
void Dravik_SetStaticProfileSegment_StaticProfileClass_Tessam(KV_RegistryFolder *folder, const KV_String &key,
                                                              const Dravik_StaticProfileSegment &segment);
void Dravik_SetStaticProfileSegment_StaticProfileClass_Orvat_Helicopter(
    KV_RegistryFolder *folder, const KV_String &key, const Dravik_StaticProfileSegment &segment);
void Dravik_SetStaticProfileSegment_StaticProfileClass_Orvat_TiltRotor(
    KV_RegistryFolder *folder, const KV_String &key, const Dravik_StaticProfileSegment &segment);
void Dravik_SetStaticProfileSegment_StaticProfileClass_Orvat_FixedWing(
    KV_RegistryFolder *folder, const KV_String &key, const Dravik_StaticProfileSegment &segment);
void Dravik_SetStaticProfileSegment_StaticProfileClass_Orvat_FixedWingVectoredThrust(
    KV_RegistryFolder *folder, const KV_String &key, const Dravik_StaticProfileSegment &segment);
void Dravik_SetStaticProfileSegment_StaticProfileClass_Unrecognized(
    KV_RegistryFolder *folder, const KV_String &key, const Dravik_StaticProfileSegment &segment);

// A copy of the default when the sub-folder is missing; otherwise every key, each with its
// default. The operation counts default to the legacy counts below rather than to the default's.
Dravik_StaticProfileSegment Dravik_GetStaticProfileSegment(const KV_RegistryFolder *folder,
                                                           const KV_String &key,
                                                           const Dravik_StaticProfileSegment &defaultSegment);
// The heading of the field's column in the profile page's segment grid, a line break between its
// lines ("Day\nOps"), which the case check names the field by too; the power columns' headings are
// followed on the page by a line naming the power's units.
KV_String Dravik_StaticProfileSegmentHeading(Dravik_StaticProfileSegment::FieldType field);
// Hands the finder each segment's numbers with the limits of the profile page ("Segments/2/Speed"
// under the key "Segments"), each with its column's heading.
void Dravik_FindStaticProfileSegmentsOutsideLimits(const KV_String &key,
                                                   const KV_Array<Dravik_StaticProfileSegment> &segments,
                                                   const Dravik_PageLimitsFinder &finder);

// Older case files kept one set of operation counts on the profile. A profile's load sets them
// before reading its segments, so segments stored without counts take their profile's; 0 at start.
struct Dravik_StaticProfileLegacyOperationCounts {
    double Day = 0.0;
    double Evening = 0.0;
    double Night = 0.0;
};
void Dravik_SetStaticProfileLegacyOperationCounts(const Dravik_StaticProfileLegacyOperationCounts &counts);
const Dravik_StaticProfileLegacyOperationCounts &Dravik_GetStaticProfileLegacyOperationCounts();
