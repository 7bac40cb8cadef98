#include "Dravik_FlightProfileSegment.h"

#include "Dravik_Aircraft.h"
#include "Dravik_Case.h"
#include "Dravik_ChunkFieldChecks.h"
#include "Dravik_Chunk_Site.h"
#include "Dravik_FolderWalk.h"
#include "Dravik_Model.h"
#include "Dravik_PointLabelFields.h"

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

// The key's length with its first and last characters, which tell nearly every two keys apart
// before their texts are compared.
uint64_t SignatureOf(const KV_String &key) {
    const int32_t n = key.GetLength();
    if (n == 0)
        return 0;
    const char *c = key.GetCharPtr();
    return uint64_t(uint32_t(n)) << 16 | uint64_t(uint8_t(c[0])) << 8 | uint8_t(c[n - 1]);
}

// The kinds of the point's values of its own types, each stored and hashed as the point always has
// been.
const KV_FieldKind<Dravik_NoisefilePowerSettingToken> PowerKind{
    [](KV_RegistryFolder *f, const KV_String &k, const Dravik_NoisefilePowerSettingToken &v) {
        Dravik_SetNoisefilePowerSettingToken(f, k, v);
    },
    // A key that holds no folder reads as the default power.
    [](const KV_RegistryFolder *f, const KV_String &k, const Dravik_NoisefilePowerSettingToken &d) {
        const KV_RegistryFolder *power = f->GetFolderIfExists(k);
        return power ? Dravik_ReadNoisefilePowerSettingToken(*power, k) : d;
    },
    KV_HashWithOperator<Dravik_NoisefilePowerSettingToken>};
// A configuration outside the table would reach the model as none it knows: a damaged field.
const KV_FieldKind<Dravik_Orvat_AircraftConfigurationType> ConfigurationKind{
    [](KV_RegistryFolder *f, const KV_String &k, const Dravik_Orvat_AircraftConfigurationType &v) {
        KV_SetInt32(f, k, v);
    },
    [](const KV_RegistryFolder *f, const KV_String &k, const Dravik_Orvat_AircraftConfigurationType &d) {
        return Dravik_Orvat_CheckStoredAircraftConfiguration(k, KV_GetInt32(f, k, d));
    },
    [](KV_Hasher &h, const Dravik_Orvat_AircraftConfigurationType &v) { h << static_cast<int32_t>(v); }};
} // namespace

struct Dravik_FlightProfileSegment::StoredFields {
    struct Field {
        const KV_Field<Segment> *Declared;
        // The bit of the class's field mask that stores the field; 0 for one stored whatever the
        // class.
        uint32_t Bit;
        // Whether a new point leaves the field unwritten (a field written only when set): its key
        // absent then stands for its default, not for the reader's default point's value.
        bool AbsentIsDefault;
        uint64_t Signature;
    };
    KV_FieldList<Segment> List{nullptr, Dravik_ThrowDamagedField};
    std::vector<Field> Fields;

    StoredFields();
    // Null for a key no field of a point has.
    const Field *Find(const KV_String &key) const {
        const uint64_t signature = SignatureOf(key);
        for (const Field &field : Fields)
            if (field.Signature == signature && field.Declared->GetKey() == key)
                return &field;
        return nullptr;
    }
};

// Each field's default is a new point's value. A stored number beyond its page's limits is read as
// stored and named by the case check.
Dravik_FlightProfileSegment::StoredFields::StoredFields() {
    const Segment fresh;
    const uint8_t hashed = KV_FieldChecksum_UndoAndFull;
    const auto stored = [this, &fresh](uint32_t bit, const KV_Field<Segment> &field) {
        Fields.push_back({&field, bit, !field.IsWritten(fresh), SignatureOf(field.GetKey())});
    };
    // A number whose column shows a unit of the case's settings names that quantity, so that the
    // case check names its value and limits in the unit the page shows. Each field is labelled with
    // its column's heading in the profile page's point grid (a line break between its lines), which
    // the page and the case check read.
    const auto number = [&](uint32_t bit, const char *key, double Segment::*member, const char *label,
                            double lowest, double highest, const char *quantity = nullptr) {
        KV_Field<Segment> &field = List.Add(key, member, KV_FieldKind_Double, fresh.*member, hashed)
                                       .Label(label)
                                       .Limits(lowest, highest);
        if (quantity)
            field.Quantity(quantity);
        stored(bit, field);
    };
    number(Field_Distance, "Distance", &Segment::Distance, "Distance", Dravik_GetMinTrackDistance(),
           Dravik_GetMaxTrackDistance(), "LongDistance");
    // An aircraft flies no lower than the ground, which the case check and the page's quick-add hold
    // a point's height above ground to.
    stored(Field_Altitude,
           List.Add("Altitude", &Segment::Altitude, Dravik_FieldKind_Altitude, fresh.Altitude, hashed)
               .Label("Height")
               .Limits(Dravik_LowestHeightAboveGround, Dravik_GetMaxHeightOrAltitude()));
    stored(Field_NoisefilePowerSetting,
           List.Add("Power", &Segment::NoisefilePowerSetting, PowerKind, fresh.NoisefilePowerSetting, hashed)
               .Label("Power"));
    number(Field_OrvatPowerSetting, "OrvatPowerSetting", &Segment::OrvatPowerSetting, "Power",
           Dravik_GetMinOrvatPowerLevel(), Dravik_GetMaxOrvatPowerLevel());
    stored(Field_OrvatAircraftConfiguration,
           List.Add("OrvatAircraftConfiguration", &Segment::OrvatAircraftConfiguration, ConfigurationKind,
                    fresh.OrvatAircraftConfiguration, hashed)
               .Label("Aircraft\nConfiguration"));
    number(Field_Airspeed, "Airspeed", &Segment::Airspeed, "Airspeed", Dravik_GetMinAirspeed(),
           Dravik_GetMaxAirspeed(), "Airspeed");
    number(Field_YawAngle, "YawAngle", &Segment::YawAngle, "Yaw\nAngle", Dravik_GetMinYawAngle(),
           Dravik_GetMaxYawAngle(), "Angle");
    number(Field_AngleOfAttack, "AngleOfAttack", &Segment::AngleOfAttack, "Angle of\nAttack",
           Dravik_GetMinAngleOfAttack(), Dravik_GetMaxAngleOfAttack(), "Angle");
    number(Field_RollAngle, "RollAngle", &Segment::RollAngle, "Roll\nAngle", Dravik_GetMinRollAngle(),
           Dravik_GetMaxRollAngle(), "Angle");
    number(Field_NacelleAngle, "NacelleAngle", &Segment::NacelleAngle, "Nacelle\nTilt Angle",
           Dravik_GetMinNacelleAngle(), Dravik_GetMaxNacelleAngle(), "Angle");
    number(Field_ThrustVectorAngle, "ThrustVectorAngle", &Segment::ThrustVectorAngle, "Thrust\nVector\nAngle",
           Dravik_GetMinThrustVectorAngle(), Dravik_GetMaxThrustVectorAngle(), "Angle");
    number(Field_LeftDispersionWidth, "LeftDispersionWidth", &Segment::LeftDispersionWidth,
           "Left\nDispersion\nWidth", Dravik_GetMinTrackDistance(), Dravik_GetMaxTrackDistance(),
           "LongDistance");
    number(Field_RightDispersionWidth, "RightDispersionWidth", &Segment::RightDispersionWidth,
           "Right\nDispersion\nWidth", Dravik_GetMinTrackDistance(), Dravik_GetMaxTrackDistance(),
           "LongDistance");
    stored(Field_Notes, List.Add("Notes", &Segment::Notes, KV_FieldKind_Text, fresh.Notes, hashed)
                            .Label("Notes")
                            .WrittenWhen([](const Segment &s) { return !s.Notes.IsEmpty(); }));
    const int32_t labelFrom = List.GetNumFields();
    Dravik_AddPointLabelFields<Segment, LabelTextMethod_Default, LabelTextMethod_Manual>(
        List, KV_FieldKind_Double, KV_FieldKind_Text, hashed);
    for (int32_t i = labelFrom; i < List.GetNumFields(); ++i)
        stored(0, List.GetField(i));
}

const Dravik_FlightProfileSegment::StoredFields &Dravik_FlightProfileSegment::GetStoredFields() {
    static const StoredFields fields;
    return fields;
}

const KV_FieldList<Dravik_FlightProfileSegment> &Dravik_FlightProfileSegment::GetFieldList() {
    return GetStoredFields().List;
}

// The same declarations as the point's list ends with, in a list of their own that the map copies.
const KV_FieldList<Dravik_FlightProfileSegment> &Dravik_FlightProfileSegment::GetMapOptionFieldList() {
    static const KV_FieldList<Segment> list(nullptr, Dravik_ThrowDamagedField, [](KV_FieldList<Segment> &l) {
        Dravik_AddPointLabelFields<Segment, LabelTextMethod_Default, LabelTextMethod_Manual>(
            l, KV_FieldKind_Double, KV_FieldKind_Text, KV_FieldChecksum_UndoAndFull);
    });
    return list;
}

uint32_t Dravik_FlightProfileSegmentFieldOfKey(const KV_String &key) {
    const Segment::StoredFields::Field *stored = Segment::GetStoredFields().Find(key);
    return stored ? stored->Bit : 0;
}

KV_String Dravik_FlightProfileSegmentKeyOfField(uint32_t field) {
    for (const Segment::StoredFields::Field &s : Segment::GetStoredFields().Fields)
        if (field != 0 && s.Bit == field)
            return s.Declared->GetKey();
    return KV_String();
}

KV_String Dravik_FlightProfileSegmentLabelOfField(uint32_t field) {
    for (const Segment::StoredFields::Field &s : Segment::GetStoredFields().Fields)
        if (field != 0 && s.Bit == field)
            return s.Declared->GetInfo().Label;
    return KV_String();
}

double Dravik_FlightProfileSegment::GetYawAngleToUse(const KV_String &aircraft) const {
    return AngleToUse(YawAngle, aircraft);
}

double Dravik_FlightProfileSegment::GetAngleOfAttackToUse(const KV_String &aircraft) const {
    return AngleToUse(AngleOfAttack, aircraft);
}

void Dravik_FlightProfileSegment::SetMapOptionsToDefault() {
    GetMapOptionFieldList().SetToDefaults(*this);
}

void Dravik_FlightProfileSegment::SetMapOptions(const Dravik_FlightProfileSegment &other) {
    GetMapOptionFieldList().Copy(*this, other);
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
    Segment::GetFieldList().Hash(s, {&h, nullptr, nullptr});
    return h;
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
    KV_RegistryFolder *sub = folder->GetFolder(key);
    const uint32_t mask = profileClass == Dravik_Chunk_FlightProfileClass_Unrecognized
                              ? AllFields
                              : Dravik_FlightProfileSegment::GetFields(profileClass, site);
    for (const Segment::StoredFields::Field &field : Segment::GetStoredFields().Fields)
        if ((field.Bit == 0 || (mask & field.Bit) != 0) && field.Declared->IsWritten(segment))
            field.Declared->Save(segment, sub);
}

Dravik_FlightProfileSegment Dravik_GetFlightProfileSegment(const KV_RegistryFolder *folder,
                                                           const KV_String &key,
                                                           const Dravik_FlightProfileSegment &def) {
    const KV_RegistryFolder *sub = folder->GetFolderIfExists(key);
    return sub ? Dravik_ReadFlightProfileSegment(*sub, def) : def;
}

Dravik_FlightProfileSegment Dravik_ReadFlightProfileSegment(const KV_RegistryFolder &point,
                                                            const Dravik_FlightProfileSegment &def) {
    // A point stores only the fields of its profile's class, so the reader walks the keys the
    // folder holds rather than asking it for every field the point might hold. A key the folder
    // lacks leaves its field at the default segment's value, but for the fields written only when
    // set, whose absent key stands for their declared default. A number beyond the profile page's
    // limits is read as stored and named by the case check
    // (Dravik_FindFlightProfileSegmentsOutsideLimits).
    const Segment::StoredFields &stored = Segment::GetStoredFields();
    Segment s = def;
    for (const Segment::StoredFields::Field &field : stored.Fields)
        if (field.AbsentIsDefault)
            field.Declared->SetToDefault(s);
    Dravik_ForEachKeyItemPair(point, [&](const KV_RegistryFolder::KeyItemPair &pair) {
        const Segment::StoredFields::Field *field = stored.Find(pair.Key);
        if (!field)
            return;
        Dravik_NoteWalkedItemKnown(pair);
        field->Declared->Load(s, &point);
    });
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
    using PowerField = KV_TypedField<Segment, Dravik_NoisefilePowerSettingToken>;
    const KV_FieldList<Segment> &list = Segment::GetFieldList();
    for (int32_t i = 0; i < segments.GetNumElements(); ++i) {
        const Segment &s = segments[i];
        const Dravik_PageLimitsFinder element = finder.Element(key, i);
        Dravik_FindFieldsOutsideLimits(list, s, element);
        // The power's level, held to the limits of every power input.
        for (int32_t f = 0; f < list.GetNumFields(); ++f)
            if (const auto *power = dynamic_cast<const PowerField *>(&list.GetField(f)))
                Dravik_FindPowerOutsideLimits(power->GetKey(), power->Get(s), element,
                                              power->GetInfo().Label);
    }
}
