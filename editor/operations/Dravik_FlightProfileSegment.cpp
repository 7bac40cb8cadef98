#include "Dravik_FlightProfileSegment.h"

#include "Dravik_Aircraft.h"
#include "Dravik_Case.h"
#include "Dravik_ChunkFieldChecks.h"
#include "Dravik_Chunk_Site.h"
#include "Dravik_FolderWalk.h"
#include "Dravik_Model.h"

#include "KV_Assert.h"
#include "KV_Registry.h"
#include "TESSAM_Checksum.h"

#include <algorithm>
#include <vector>

namespace {
constexpr char SourceFile[] = "editor/operations/Dravik_FlightProfileSegment";

using Segment = Dravik_FlightProfileSegment;

// The fields of each class, with and without the site's option that lets the user edit the yaw
// and attack angles of Orvat aircraft other than helicopters.
struct ClassFieldsType {
    uint32_t WithAttackAndYaw;
    uint32_t WithoutAttackAndYaw;
};
constexpr ClassFieldsType ClassFields[] = {
    {0x827, 0x827},   // Tessam fixed wing
    {0x807, 0x807},   // Tessam helicopter
    {0xBE3, 0xBE3},   // Kaldo
    {0x39E3, 0x39E3}, // Orvat helicopter
    {0x3BE3, 0x3B23}, // Orvat tilt rotor
    {0x39FB, 0x393B}, // Orvat fixed wing
    {0x3DFB, 0x3D3B}, // Orvat fixed wing with vectored thrust
    {0x803, 0x803},   // unrecognized
};
constexpr uint32_t AllFields = 0xFFFFFFFF;

const Dravik_Chunk_Site *CurrentSite() {
    Dravik_Case *aCase = Dravik_GetCurrentCase();
    return aCase ? Dravik_GetSite(*aCase) : nullptr;
}

bool AttackAndYawAnglesEditable() {
    const Dravik_Chunk_Site *site = CurrentSite();
    return site && site->GetShowOrvatNonHelicopterAttackAndYawAngles();
}

double AngleToUse(double stored, const KV_String &aircraft) {
    const KV_String resolved = Dravik_Aircraft_ResolveSubstitutions(aircraft);
    if (AttackAndYawAnglesEditable())
        return stored;
    if (Dravik_IsOrvatAircraft_Flyover(resolved) &&
        Dravik_Orvat_GetAircraftInfo(resolved).AircraftCategory != Dravik_Orvat_AircraftCategory_Helicopter)
        return 0.0;
    return stored;
}

// The double fields stored after the airspeed, in the order they are written: bit, key, accessors,
// and the limits the profile page holds the field to.
struct DoubleFieldType {
    uint32_t Bit;
    KV_String Key;
    const double &(Segment::*Get)() const;
    void (Segment::*Set)(const double &);
    double (*Minimum)();
    double (*Maximum)();
};

// The keys of a point's folder, made once: a profile reads and writes them for every point.
struct SegmentKeys {
    KV_String Distance{"Distance"}, Altitude{"Altitude"}, Power{"Power"},
        OrvatPowerSetting{"OrvatPowerSetting"}, OrvatAircraftConfiguration{"OrvatAircraftConfiguration"},
        Airspeed{"Airspeed"}, Notes{"Notes"}, LabelLocation{"LabelLocation"},
        ManualLabelLocation_Distance{"ManualLabelLocation_Distance"},
        ManualLabelLocation_Direction{"ManualLabelLocation_Direction"}, LabelTextMethod{"LabelTextMethod"},
        ManualLabelText{"ManualLabelText"};
    DoubleFieldType AttitudeFields[7] = {
        {Segment::Field_YawAngle, "YawAngle", &Segment::GetYawAngle, &Segment::SetYawAngle,
         Dravik_GetMinYawAngle, Dravik_GetMaxYawAngle},
        {Segment::Field_AngleOfAttack, "AngleOfAttack", &Segment::GetAngleOfAttack,
         &Segment::SetAngleOfAttack, Dravik_GetMinAngleOfAttack, Dravik_GetMaxAngleOfAttack},
        {Segment::Field_RollAngle, "RollAngle", &Segment::GetRollAngle, &Segment::SetRollAngle,
         Dravik_GetMinRollAngle, Dravik_GetMaxRollAngle},
        {Segment::Field_NacelleAngle, "NacelleAngle", &Segment::GetNacelleAngle, &Segment::SetNacelleAngle,
         Dravik_GetMinNacelleAngle, Dravik_GetMaxNacelleAngle},
        {Segment::Field_ThrustVectorAngle, "ThrustVectorAngle", &Segment::GetThrustVectorAngle,
         &Segment::SetThrustVectorAngle, Dravik_GetMinThrustVectorAngle, Dravik_GetMaxThrustVectorAngle},
        {Segment::Field_LeftDispersionWidth, "LeftDispersionWidth", &Segment::GetLeftDispersionWidth,
         &Segment::SetLeftDispersionWidth, Dravik_GetMinTrackDistance, Dravik_GetMaxTrackDistance},
        {Segment::Field_RightDispersionWidth, "RightDispersionWidth", &Segment::GetRightDispersionWidth,
         &Segment::SetRightDispersionWidth, Dravik_GetMinTrackDistance, Dravik_GetMaxTrackDistance},
    };
};

const SegmentKeys &Keys() {
    static const SegmentKeys keys;
    return keys;
}

// What a key of a point's folder holds, for the one walk over the folder's items that reading a
// point makes: a point stores only the fields of its profile's class, so asking the folder for
// every field it might hold would mostly ask for keys it lacks.
enum class StoredSegmentField : uint8_t {
    Distance,
    Altitude,
    Power,
    OrvatPowerSetting,
    Attitude,
    Notes,
    OrvatAircraftConfiguration,
    Airspeed,
    LabelLocation,
    ManualLabelLocation_Distance,
    ManualLabelLocation_Direction,
    LabelTextMethod,
    ManualLabelText,
};

struct StoredSegmentKey {
    const KV_String *Key;
    StoredSegmentField Field;
    // The point's field (Segment::FieldType) the key holds; 0 for the map label's keys.
    uint32_t Bit = 0;
    // The accessors of an attitude field; null for the others.
    const DoubleFieldType *Attitude = nullptr;
    // The key's length with its first and last characters, which tell nearly every two keys apart
    // before their texts are compared.
    uint64_t Signature = 0;
};

uint64_t SignatureOf(const KV_String &key) {
    const int32_t n = key.GetLength();
    if (n == 0)
        return 0;
    const char *c = key.GetCharPtr();
    return uint64_t(uint32_t(n)) << 16 | uint64_t(uint8_t(c[0])) << 8 | uint8_t(c[n - 1]);
}

std::vector<StoredSegmentKey> MakeStoredSegmentKeys() {
    const SegmentKeys &k = Keys();
    std::vector<StoredSegmentKey> stored{
        {&k.Distance, StoredSegmentField::Distance, Segment::Field_Distance},
        {&k.Altitude, StoredSegmentField::Altitude, Segment::Field_Altitude},
        {&k.Power, StoredSegmentField::Power, Segment::Field_NoisefilePowerSetting},
        {&k.OrvatPowerSetting, StoredSegmentField::OrvatPowerSetting, Segment::Field_OrvatPowerSetting},
        {&k.Notes, StoredSegmentField::Notes, Segment::Field_Notes},
        {&k.OrvatAircraftConfiguration, StoredSegmentField::OrvatAircraftConfiguration,
         Segment::Field_OrvatAircraftConfiguration},
        {&k.Airspeed, StoredSegmentField::Airspeed, Segment::Field_Airspeed},
        {&k.LabelLocation, StoredSegmentField::LabelLocation},
        {&k.ManualLabelLocation_Distance, StoredSegmentField::ManualLabelLocation_Distance},
        {&k.ManualLabelLocation_Direction, StoredSegmentField::ManualLabelLocation_Direction},
        {&k.LabelTextMethod, StoredSegmentField::LabelTextMethod},
        {&k.ManualLabelText, StoredSegmentField::ManualLabelText},
    };
    for (const DoubleFieldType &field : k.AttitudeFields)
        stored.push_back({&field.Key, StoredSegmentField::Attitude, field.Bit, &field});
    for (StoredSegmentKey &s : stored)
        s.Signature = SignatureOf(*s.Key);
    return stored;
}

const std::vector<StoredSegmentKey> &StoredSegmentKeys() {
    static const std::vector<StoredSegmentKey> stored = MakeStoredSegmentKeys();
    return stored;
}

// Null for a key no field of a point has.
const StoredSegmentKey *FindStoredSegmentKey(const KV_String &key) {
    const uint64_t signature = SignatureOf(key);
    for (const StoredSegmentKey &s : StoredSegmentKeys())
        if (s.Signature == signature && *s.Key == key)
            return &s;
    return nullptr;
}
} // namespace

uint32_t Dravik_FlightProfileSegmentFieldOfKey(const KV_String &key) {
    const StoredSegmentKey *stored = FindStoredSegmentKey(key);
    return stored ? stored->Bit : 0;
}

KV_String Dravik_FlightProfileSegmentKeyOfField(uint32_t field) {
    for (const StoredSegmentKey &s : StoredSegmentKeys())
        if (field != 0 && s.Bit == field)
            return *s.Key;
    return KV_String();
}

double Dravik_FlightProfileSegment::GetYawAngleToUse(const KV_String &aircraft) const {
    return AngleToUse(YawAngle, aircraft);
}

double Dravik_FlightProfileSegment::GetAngleOfAttackToUse(const KV_String &aircraft) const {
    return AngleToUse(AngleOfAttack, aircraft);
}

void Dravik_FlightProfileSegment::SetMapOptionsToDefault() {
    SetMapOptions(Dravik_FlightProfileSegment());
}

void Dravik_FlightProfileSegment::SetMapOptions(const Dravik_FlightProfileSegment &other) {
    LabelLocation = other.LabelLocation;
    ManualLabelLocation_Distance = other.ManualLabelLocation_Distance;
    ManualLabelLocation_Direction = other.ManualLabelLocation_Direction;
    LabelTextMethod = other.LabelTextMethod;
    ManualLabelText = other.ManualLabelText;
}

uint32_t Dravik_FlightProfileSegment::GetFields(Dravik_Chunk_FlightProfileClassType profileClass) {
    return GetFields(profileClass, CurrentSite());
}

uint32_t Dravik_FlightProfileSegment::GetFields(Dravik_Chunk_FlightProfileClassType profileClass,
                                                const Dravik_Chunk_Site *site) {
    if (profileClass < 0 || profileClass > Dravik_Chunk_FlightProfileClass_Unrecognized) {
        KV_AssertFailed("false", SourceFile);
        return 0;
    }
    const ClassFieldsType &fields = ClassFields[profileClass];
    const bool editable = site && site->GetShowOrvatNonHelicopterAttackAndYawAngles();
    uint32_t mask = editable ? fields.WithAttackAndYaw : fields.WithoutAttackAndYaw;
    if (!site)
        return mask;
    if (site->GetShowField_FlightProfile_ClimbAngle())
        mask |= Field_ClimbAngle;
    if (mask & Field_Airspeed) {
        if (site->GetShowField_FlightProfile_ClimbRate())
            mask |= Field_ClimbRate;
        if (site->GetShowField_FlightProfile_SegmentDuration())
            mask |= Field_SegmentDuration;
    }
    return mask;
}

KV_Hasher &operator<<(KV_Hasher &h, const Dravik_FlightProfileSegment &s) {
    h << s.GetDistance() << s.GetAltitude() << s.GetNoisefilePowerSetting() << s.GetOrvatPowerSetting()
      << static_cast<int32_t>(s.GetOrvatAircraftConfiguration()) << s.GetAirspeed() << s.GetYawAngle()
      << s.GetAngleOfAttack() << s.GetRollAngle() << s.GetNacelleAngle() << s.GetThrustVectorAngle()
      << s.GetLeftDispersionWidth() << s.GetRightDispersionWidth();
    TESSAM_HashText(h, s.GetNotes());
    h << static_cast<int32_t>(s.GetLabelLocation()) << s.GetManualLabelLocation_Distance()
      << s.GetManualLabelLocation_Direction() << static_cast<int32_t>(s.GetLabelTextMethod());
    return TESSAM_HashText(h, s.GetManualLabelText());
}

Dravik_Chunk_FlightProfileClassType GetDravik_Chunk_FlightProfileClass(const KV_String &aircraft) {
    const KV_String name = Dravik_Aircraft_ResolveSubstitutions(aircraft);
    if (Dravik_IsKaldoAircraft_Flyover(name))
        return Dravik_Chunk_FlightProfileClass_Kaldo;
    if (Dravik_IsOrvatAircraft_Flyover(name)) {
        // A category the list reader did not know (4 or more) is taken for an aircraft no model
        // flies, without stopping the program.
        const int32_t category = Dravik_Orvat_GetAircraftInfo(name).AircraftCategory;
        if (category >= Dravik_Orvat_AircraftCategory_Helicopter &&
            category <= Dravik_Orvat_AircraftCategory_FixedWingVectoredThrust)
            return static_cast<Dravik_Chunk_FlightProfileClassType>(
                Dravik_Chunk_FlightProfileClass_Orvat_Helicopter + category);
        return Dravik_Chunk_FlightProfileClass_Unrecognized;
    }
    if (Dravik_IsTessamAircraft_Flyover(name))
        return Dravik_IsTessamHelicopter_Flyover(name) ? Dravik_Chunk_FlightProfileClass_TessamHelicopter
                                                       : Dravik_Chunk_FlightProfileClass_TessamFixedWing;
    return Dravik_Chunk_FlightProfileClass_Unrecognized;
}

void Dravik_SetFlightProfileSegment(KV_RegistryFolder *folder, const KV_String &key,
                                    const Dravik_FlightProfileSegment &segment,
                                    Dravik_Chunk_FlightProfileClassType profileClass,
                                    const Dravik_Chunk_Site *site) {
    const SegmentKeys &k = Keys();
    KV_RegistryFolder *sub = folder->GetFolder(key);
    const uint32_t mask = profileClass == Dravik_Chunk_FlightProfileClass_Unrecognized
                              ? AllFields
                              : Dravik_FlightProfileSegment::GetFields(profileClass, site);
    if (mask & Segment::Field_Distance)
        KV_SetDouble(sub, k.Distance, segment.GetDistance());
    if (mask & Segment::Field_Altitude)
        Dravik_SetAltitude(sub, k.Altitude, segment.GetAltitude());
    if (mask & Segment::Field_NoisefilePowerSetting)
        Dravik_SetNoisefilePowerSettingToken(sub, k.Power, segment.GetNoisefilePowerSetting());
    if (mask & Segment::Field_OrvatPowerSetting)
        KV_SetDouble(sub, k.OrvatPowerSetting, segment.GetOrvatPowerSetting());
    if (mask & Segment::Field_OrvatAircraftConfiguration)
        KV_SetInt32(sub, k.OrvatAircraftConfiguration, segment.GetOrvatAircraftConfiguration());
    if (mask & Segment::Field_Airspeed)
        KV_SetDouble(sub, k.Airspeed, segment.GetAirspeed());
    for (const DoubleFieldType &field : k.AttitudeFields)
        if (mask & field.Bit)
            KV_SetDouble(sub, field.Key, (segment.*field.Get)());
    if ((mask & Segment::Field_Notes) && !segment.GetNotes().IsEmpty())
        KV_SetString(sub, k.Notes, segment.GetNotes());
    if (segment.GetLabelLocation() != Segment::LabelLocation_Default) {
        KV_SetInt32(sub, k.LabelLocation, segment.GetLabelLocation());
        KV_SetDouble(sub, k.ManualLabelLocation_Distance, segment.GetManualLabelLocation_Distance());
        KV_SetDouble(sub, k.ManualLabelLocation_Direction, segment.GetManualLabelLocation_Direction());
    }
    if (segment.GetLabelTextMethod() != Segment::LabelTextMethod_Default) {
        KV_SetInt32(sub, k.LabelTextMethod, segment.GetLabelTextMethod());
        if (!segment.GetManualLabelText().IsEmpty())
            KV_SetString(sub, k.ManualLabelText, segment.GetManualLabelText());
    }
}

Dravik_FlightProfileSegment Dravik_GetFlightProfileSegment(const KV_RegistryFolder *folder,
                                                           const KV_String &key,
                                                           const Dravik_FlightProfileSegment &def) {
    const KV_RegistryFolder *sub = folder->GetFolderIfExists(key);
    return sub ? Dravik_ReadFlightProfileSegment(*sub, def) : def;
}

Dravik_FlightProfileSegment Dravik_ReadFlightProfileSegment(const KV_RegistryFolder &point,
                                                            const Dravik_FlightProfileSegment &def) {
    // A key the folder lacks leaves its field at the default; the notes and the label fields
    // have the constructor's values instead. A number the profile page would refuse is read as
    // stored and named by the case check (Dravik_FindFlightProfileSegmentsOutsideLimits).
    Segment s = def;
    s.SetNotes(KV_String());
    s.SetMapOptionsToDefault();
    double airspeed = def.GetAirspeed();
    Dravik_ForEachKeyItemPair(point, [&](const KV_RegistryFolder::KeyItemPair &pair) {
        const StoredSegmentKey *stored = FindStoredSegmentKey(pair.Key);
        if (!stored)
            return;
        Dravik_NoteWalkedItemKnown(pair);
        switch (stored->Field) {
        case StoredSegmentField::Distance:
            s.SetDistance(Dravik_GetWalkedDouble(point, pair, def.GetDistance()));
            break;
        case StoredSegmentField::Altitude:
            s.SetAltitude(Dravik_GetAltitude(&point, pair.Key, def.GetAltitude()));
            break;
        case StoredSegmentField::Power:
            if (const KV_RegistryFolder *power = Dravik_ItemAsFolder(pair.Value.Get()))
                s.SetNoisefilePowerSetting(Dravik_ReadNoisefilePowerSettingToken(*power, pair.Key));
            break;
        case StoredSegmentField::OrvatPowerSetting:
            s.SetOrvatPowerSetting(Dravik_GetWalkedDouble(point, pair, def.GetOrvatPowerSetting()));
            break;
        case StoredSegmentField::Attitude: {
            const DoubleFieldType &field = *stored->Attitude;
            (s.*field.Set)(Dravik_GetWalkedDouble(point, pair, (def.*field.Get)()));
            break;
        }
        case StoredSegmentField::Notes:
            s.SetNotes(Dravik_GetWalkedString(point, pair, KV_String()));
            break;
        case StoredSegmentField::OrvatAircraftConfiguration:
            // A configuration outside the table would reach the model as none it knows: a damaged
            // field.
            s.SetOrvatAircraftConfiguration(Dravik_Orvat_CheckStoredAircraftConfiguration(
                pair.Key, Dravik_GetWalkedInt32(point, pair, def.GetOrvatAircraftConfiguration())));
            break;
        case StoredSegmentField::Airspeed:
            airspeed = Dravik_GetWalkedDouble(point, pair, def.GetAirspeed());
            break;
        // A label choice beyond its alternatives would be drawn as none of them: a damaged field.
        case StoredSegmentField::LabelLocation:
            s.SetLabelLocation(static_cast<Segment::LabelLocationType>(Dravik_CheckChoiceNumber(
                pair.Key, Dravik_GetWalkedInt32(point, pair, Segment::LabelLocation_Default),
                Segment::LabelLocation_Default, Segment::LabelLocation_Manual)));
            break;
        case StoredSegmentField::ManualLabelLocation_Distance:
            s.SetManualLabelLocation_Distance(Dravik_GetWalkedDouble(point, pair, 10.0));
            break;
        case StoredSegmentField::ManualLabelLocation_Direction:
            s.SetManualLabelLocation_Direction(Dravik_GetWalkedDouble(point, pair, 0.0));
            break;
        case StoredSegmentField::LabelTextMethod:
            s.SetLabelTextMethod(static_cast<Segment::LabelTextMethodType>(Dravik_CheckChoiceNumber(
                pair.Key, Dravik_GetWalkedInt32(point, pair, Segment::LabelTextMethod_Default),
                Segment::LabelTextMethod_Default, Segment::LabelTextMethod_Manual)));
            break;
        case StoredSegmentField::ManualLabelText:
            s.SetManualLabelText(Dravik_GetWalkedString(point, pair, KV_String()));
            break;
        }
    });
    s.SetAirspeed(airspeed);
    return s;
}

bool Dravik_GetFlightProfileSegments(const KV_RegistryFolder *folder, const KV_String &key,
                                     KV_Vector<Dravik_FlightProfileSegment> &segments) {
    const KV_RegistryItemSequence *sequence = folder->GetSequenceIfExists(key);
    if (!sequence)
        return false;
    segments.Clear();
    segments.SetCapacity(sequence->GetNumItems());
    const Segment def;
    for (int32_t i = 0; i < sequence->GetNumItems(); ++i) {
        const KV_RegistryFolder *point = Dravik_ItemAsFolder(sequence->GetItem(i));
        try {
            segments.Append(point ? Dravik_ReadFlightProfileSegment(*point, def) : def);
        } catch (const Dravik_DamagedFieldException &e) {
            // Named by the point's place in the sequence ("Segments/3/Airspeed").
            Dravik_ThrowDamagedField(key + "/" + KV_ToString(i + 1) + "/" + e.Key, e.Value, e.Expected);
        }
    }
    return true;
}

void Dravik_FindFlightProfileSegmentsOutsideLimits(const KV_String &key,
                                                   const KV_Vector<Dravik_FlightProfileSegment> &segments,
                                                   const Dravik_PageLimitsFinder &finder) {
    const SegmentKeys &k = Keys();
    for (int32_t i = 0; i < segments.GetNumElements(); ++i) {
        const Segment &s = segments[i];
        const Dravik_PageLimitsFinder element = finder.Element(key, i);
        element.Number(k.Distance, s.GetDistance(), Dravik_GetMinTrackDistance(),
                       Dravik_GetMaxTrackDistance());
        element.Altitude(k.Altitude, s.GetAltitude());
        Dravik_FindPowerOutsideLimits(k.Power, s.GetNoisefilePowerSetting(), element);
        element.Number(k.OrvatPowerSetting, s.GetOrvatPowerSetting(), Dravik_GetMinOrvatPowerLevel(),
                       Dravik_GetMaxOrvatPowerLevel());
        element.Number(k.Airspeed, s.GetAirspeed(), Dravik_GetMinAirspeed(), Dravik_GetMaxAirspeed());
        for (const DoubleFieldType &field : k.AttitudeFields)
            element.Number(field.Key, (s.*field.Get)(), field.Minimum(), field.Maximum());
        element.Number(k.ManualLabelLocation_Distance, s.GetManualLabelLocation_Distance(),
                       Dravik_GetMinManualLabelDistance(), Dravik_GetMaxManualLabelDistance());
        element.Number(k.ManualLabelLocation_Direction, s.GetManualLabelLocation_Direction(),
                       Dravik_GetMinManualLabelDirection(), Dravik_GetMaxManualLabelDirection());
    }
}
