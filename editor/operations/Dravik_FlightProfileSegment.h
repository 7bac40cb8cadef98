#pragma once
// One point of a flight profile: its distance along the flight track, height, power, airspeed,
// attitude, dispersion widths, notes and map label. Which fields a profile uses depends on the
// noise model that flies its aircraft, the profile class; the class's field mask says which
// fields are shown and stored, and the segment's folder holds only the keys of that mask (every
// key for an aircraft no model knows), while reading accepts every key whatever the class.

#include "Dravik_Altitude.h"
#include "Dravik_Model.h"
#include "Dravik_NoisefilePowerSetting.h"
#include "Dravik_Orvat.h"

#include "KV_FieldList.h"
#include "KV_MD4.h"
#include "KV_String.h"
#include "KV_Vector.h"

#include <cstdint>

class Dravik_Chunk_Site;
class Dravik_PageLimitsFinder;
class KV_RegistryFolder;

enum Dravik_Chunk_FlightProfileClassType : int32_t {
    Dravik_Chunk_FlightProfileClass_TessamFixedWing = 0,
    Dravik_Chunk_FlightProfileClass_TessamHelicopter = 1,
    Dravik_Chunk_FlightProfileClass_Kaldo = 2,
    Dravik_Chunk_FlightProfileClass_Orvat_Helicopter = 3,
    Dravik_Chunk_FlightProfileClass_Orvat_TiltRotor = 4,
    Dravik_Chunk_FlightProfileClass_Orvat_FixedWing = 5,
    Dravik_Chunk_FlightProfileClass_Orvat_FixedWingVectoredThrust = 6,
    Dravik_Chunk_FlightProfileClass_Unrecognized = 7,
};

class Dravik_FlightProfileSegment {
public:
    enum LabelLocationType : int32_t {
        LabelLocation_Default = 0,
        // ManualLabelLocation_Distance millimetres from the point towards ManualLabelLocation_Direction.
        LabelLocation_Manual = 1,
    };
    enum LabelTextMethodType : int32_t {
        LabelTextMethod_Default = 0,
        LabelTextMethod_None = 1,
        LabelTextMethod_SequenceLetter = 2,
        LabelTextMethod_Manual = 3,
    };

    // One bit per field of the field mask; the last three are derived columns, never stored.
    enum FieldType : uint32_t {
        Field_Distance = 0x1,
        Field_Altitude = 0x2,
        Field_NoisefilePowerSetting = 0x4,
        Field_OrvatPowerSetting = 0x8,
        Field_OrvatAircraftConfiguration = 0x10,
        Field_Airspeed = 0x20,
        Field_YawAngle = 0x40,
        Field_AngleOfAttack = 0x80,
        Field_RollAngle = 0x100,
        Field_NacelleAngle = 0x200,
        Field_ThrustVectorAngle = 0x400,
        Field_Notes = 0x800,
        Field_LeftDispersionWidth = 0x1000,
        Field_RightDispersionWidth = 0x2000,
        Field_ClimbAngle = 0x4000,
        Field_ClimbRate = 0x8000,
        Field_SegmentDuration = 0x10000,
    };

#define DRAVIK_FLIGHT_PROFILE_SEGMENT_ACCESSORS(type, field)                                                 \
    const type &Get##field() const {                                                                         \
        return field;                                                                                        \
    }                                                                                                        \
    void Set##field(const type &value) {                                                                     \
        field = value;                                                                                       \
    }
    DRAVIK_FLIGHT_PROFILE_SEGMENT_ACCESSORS(double, Distance)
    DRAVIK_FLIGHT_PROFILE_SEGMENT_ACCESSORS(Dravik_Altitude, Altitude)
    DRAVIK_FLIGHT_PROFILE_SEGMENT_ACCESSORS(Dravik_NoisefilePowerSettingToken, NoisefilePowerSetting)
    DRAVIK_FLIGHT_PROFILE_SEGMENT_ACCESSORS(double, OrvatPowerSetting)
    DRAVIK_FLIGHT_PROFILE_SEGMENT_ACCESSORS(Dravik_Orvat_AircraftConfigurationType,
                                            OrvatAircraftConfiguration)
    DRAVIK_FLIGHT_PROFILE_SEGMENT_ACCESSORS(double, Airspeed)
    DRAVIK_FLIGHT_PROFILE_SEGMENT_ACCESSORS(double, YawAngle)
    DRAVIK_FLIGHT_PROFILE_SEGMENT_ACCESSORS(double, AngleOfAttack)
    DRAVIK_FLIGHT_PROFILE_SEGMENT_ACCESSORS(double, RollAngle)
    DRAVIK_FLIGHT_PROFILE_SEGMENT_ACCESSORS(double, NacelleAngle)
    DRAVIK_FLIGHT_PROFILE_SEGMENT_ACCESSORS(double, ThrustVectorAngle)
    DRAVIK_FLIGHT_PROFILE_SEGMENT_ACCESSORS(double, LeftDispersionWidth)
    DRAVIK_FLIGHT_PROFILE_SEGMENT_ACCESSORS(double, RightDispersionWidth)
    DRAVIK_FLIGHT_PROFILE_SEGMENT_ACCESSORS(KV_String, Notes)
    DRAVIK_FLIGHT_PROFILE_SEGMENT_ACCESSORS(LabelLocationType, LabelLocation)
    DRAVIK_FLIGHT_PROFILE_SEGMENT_ACCESSORS(double, ManualLabelLocation_Distance)
    DRAVIK_FLIGHT_PROFILE_SEGMENT_ACCESSORS(double, ManualLabelLocation_Direction)
    DRAVIK_FLIGHT_PROFILE_SEGMENT_ACCESSORS(LabelTextMethodType, LabelTextMethod)
    DRAVIK_FLIGHT_PROFILE_SEGMENT_ACCESSORS(KV_String, ManualLabelText)
#undef DRAVIK_FLIGHT_PROFILE_SEGMENT_ACCESSORS

    // The angle the noise model gets for the aircraft: 0 for an Orvat aircraft other than a
    // helicopter unless the current case's site lets the user edit those angles.
    double GetYawAngleToUse(const KV_String &aircraft) const;
    double GetAngleOfAttackToUse(const KV_String &aircraft) const;

    // The map options: the label's fields, as GetMapOptionFieldList declares them.
    void SetMapOptionsToDefault();
    void SetMapOptions(const Dravik_FlightProfileSegment &other);

    // The point's fields, declared once in file and hashing order, each with its key, default,
    // kind and the limits of the profile page: the writer, the reader, the hash and the case
    // check's limits walk them. The notes are written when there are any, within the class's mask;
    // the label's fields come last, as written only when set, whatever the class.
    static const KV_FieldList<Dravik_FlightProfileSegment> &GetFieldList();
    // The label's fields (Dravik_AddPointLabelFields) as the point's list ends with them, in a
    // list of their own.
    static const KV_FieldList<Dravik_FlightProfileSegment> &GetMapOptionFieldList();
    // The point's fields each with the bit of the class's field mask that stores it (0 for the
    // label's, stored whatever the class), in list order; opaque outside the point's own unit.
    struct StoredFields;
    static const StoredFields &GetStoredFields();

    // The fields a profile of the class uses, with the angles and the derived columns the site
    // shows (none without a site); 0 for a value outside the classes.
    static uint32_t GetFields(Dravik_Chunk_FlightProfileClassType profileClass,
                              const Dravik_Chunk_Site *site);
    // The same with the current case's site, for the current case's pages and tables.
    static uint32_t GetFields(Dravik_Chunk_FlightProfileClassType profileClass);

private:
    template <class Point, typename Point::LabelTextMethodType DefaultText,
              typename Point::LabelTextMethodType ManualText>
    friend void Dravik_AddPointLabelFields(KV_FieldList<Point> &, const KV_FieldKind<double> &,
                                           const KV_FieldKind<KV_String> &, uint8_t);

    double Distance = 0.0;
    Dravik_Altitude Altitude{0.0, Dravik_AltitudeReference_AGL};
    Dravik_NoisefilePowerSettingToken NoisefilePowerSetting;
    double OrvatPowerSetting = 100.0;
    Dravik_Orvat_AircraftConfigurationType OrvatAircraftConfiguration =
        Dravik_Orvat_AircraftConfiguration_Clean;
    double Airspeed = 200.0;
    double YawAngle = 0.0;
    double AngleOfAttack = 0.0;
    double RollAngle = 0.0;
    double NacelleAngle = 90.0;
    double ThrustVectorAngle = 0.0;
    double LeftDispersionWidth = 0.0;
    double RightDispersionWidth = 0.0;
    KV_String Notes;
    LabelLocationType LabelLocation = LabelLocation_Default;
    double ManualLabelLocation_Distance = Dravik_GetDefaultManualLabelDistance();
    double ManualLabelLocation_Direction = 0.0;
    LabelTextMethodType LabelTextMethod = LabelTextMethod_Default;
    KV_String ManualLabelText;
};

// Every field in declaration order; texts with their lengths.
KV_Hasher &operator<<(KV_Hasher &h, const Dravik_FlightProfileSegment &segment);

// The class of the aircraft the name stands for after the current case's substitutions. A name
// that several models know takes the first that matches of Kaldo, Orvat and Tessam.
Dravik_Chunk_FlightProfileClassType GetDravik_Chunk_FlightProfileClass(const KV_String &aircraft);

// The segment as a sub-folder of the key holding the keys of the class's mask with the options of
// the site of the profile's own case (which may be another than the current one: a case saved as
// a copy or imported); every key for an unrecognized class. The label keys only where they differ
// from their defaults.
void Dravik_SetFlightProfileSegment(KV_RegistryFolder *folder, const KV_String &key,
                                    const Dravik_FlightProfileSegment &segment,
                                    Dravik_Chunk_FlightProfileClassType profileClass,
                                    const Dravik_Chunk_Site *site);

// Every key the point's fields declare, in one walk over the folder. An absent key leaves the
// default segment's value, but for a field written only when set (the notes, the label's), whose
// absent key stands for its declared default; a value of another kind reads as its field's
// declared default. The default segment when the key holds no folder.
Dravik_FlightProfileSegment Dravik_GetFlightProfileSegment(const KV_RegistryFolder *folder,
                                                           const KV_String &key,
                                                           const Dravik_FlightProfileSegment &defaultSegment);
// The same for the point's own folder.
Dravik_FlightProfileSegment
Dravik_ReadFlightProfileSegment(const KV_RegistryFolder &point,
                                const Dravik_FlightProfileSegment &defaultSegment);
// The points of the sequence under the key, each read as Dravik_GetFlightProfileSegment reads it
// with the default segment (an item that is not a folder is the default segment), as
// KV_GetSequence hands them to it. Without a sequence the segments are left alone and the answer
// is false.
bool Dravik_GetFlightProfileSegments(const KV_RegistryFolder *folder, const KV_String &key,
                                     KV_Vector<Dravik_FlightProfileSegment> &segments);
// Hands the finder each point's numbers and altitude with the limits of the profile page, and its
// label's place with those of the label dialog ("Segments/2/Airspeed" under the key "Segments").
void Dravik_FindFlightProfileSegmentsOutsideLimits(const KV_String &key,
                                                   const KV_Vector<Dravik_FlightProfileSegment> &segments,
                                                   const Dravik_PageLimitsFinder &finder);
// The field of a point (Dravik_FlightProfileSegment::FieldType) stored under the key of the point's
// folder ("Distance", "Power"); 0 for a key of the point's map label or of no field.
uint32_t Dravik_FlightProfileSegmentFieldOfKey(const KV_String &key);
// The key a point's field is stored under ("Distance"); empty for no field.
KV_String Dravik_FlightProfileSegmentKeyOfField(uint32_t field);
// The label of the field (a FieldType bit): its column's heading in the profile page's point grid,
// a line break between its lines; empty for no field.
KV_String Dravik_FlightProfileSegmentLabelOfField(uint32_t field);
