#pragma once
// The airspace profile chunk type. The operations of one aircraft of the route model's database in
// an operations area or along a training route: its counts, power, airspeed, time in the airspace
// and the altitude bands it shares that time among. Its type registers itself; the adders and
// finders below are its case access.

#include "Dravik_Altitude.h"
#include "Dravik_NoisefilePowerSetting.h"
#include "Dravik_OperationChunk.h"
#include "Dravik_SymbolInfo.h"
#include "Dravik_Symbols.h"

#include "KV_Array.h"
#include "KV_FieldList.h"

class Dravik_TrainingProfileAltitudeBand {
public:
    Dravik_TrainingProfileAltitudeBand();
    Dravik_Altitude GetFloor() const { return Floor; }
    void SetFloor(const Dravik_Altitude &value) { Floor = value; }
    Dravik_Altitude GetCeiling() const { return Ceiling; }
    void SetCeiling(const Dravik_Altitude &value) { Ceiling = value; }
    double GetRelativeUtilization() const { return RelativeUtilization; }
    void SetRelativeUtilization(double value) { RelativeUtilization = value; }

private:
    Dravik_Altitude Floor;
    Dravik_Altitude Ceiling;
    double RelativeUtilization;
};

// The headings of a band's columns in the airspace profile page's band grid (a line break between
// a heading's lines), which the case check names a band's values by too.
struct Dravik_AltitudeBandHeadingsType {
    const char *Floor;
    const char *Ceiling;
    const char *RelativeUtilization;
};
inline constexpr Dravik_AltitudeBandHeadingsType Dravik_AltitudeBandHeadings{"Floor", "Ceiling",
                                                                             "Relative\nUtilization"};

// The floor, the ceiling, then the eight bytes of the utilization.
KV_Hasher &operator<<(KV_Hasher &h, const Dravik_TrainingProfileAltitudeBand &band);
// A sub-folder of the key with "Floor", "Ceiling" and "RelativeUtilization".
void Dravik_SetTrainingProfileAltitudeBand(KV_RegistryFolder *folder, const KV_String &key,
                                           const Dravik_TrainingProfileAltitudeBand &band);
// A missing sub-folder gives the default band; a missing key the default band's field.
Dravik_TrainingProfileAltitudeBand
Dravik_GetTrainingProfileAltitudeBand(const KV_RegistryFolder *folder, const KV_String &key,
                                      const Dravik_TrainingProfileAltitudeBand &defaultBand);

KV_String Dravik_Chunk_TrainingProfile_GetTypeName_MOA();
KV_String Dravik_Chunk_TrainingProfile_GetTypeName_MTR();
KV_String Dravik_Chunk_TrainingProfile_GetShortTypeName_MOA();
KV_String Dravik_Chunk_TrainingProfile_GetShortTypeName_MTR();

class Dravik_Chunk_TrainingProfile : public Dravik_LinkingOperationChunk {
public:
    Dravik_Chunk_TrainingProfile();
    static const KV_FieldList<Dravik_Chunk_TrainingProfile> &GetFieldList();
    Dravik_Chunk *Clone() const override { return new Dravik_Chunk_TrainingProfile(*this); }
    const char *GetLinkKey() const override { return "AreaOrRoute"; }
    bool ProcessPlainTextSymbol(KV_String &symbolText, const KV_String &argument, bool units) const override;
    bool ProcessFlowObjectSymbol(const KV_String &symbolText, const KV_String &argument,
                                 KVFO_DocumentStream &stream) const override;
    KV_String GetSortingAndFilteringKeyValue(const KV_UID &key, Dravik_Case &aCase, bool flag) const override;
    void CheckCase(Dravik_MessageSetGenerator &generator) const override;
    std::optional<KV_String> GetPowerTheRunUses(const KV_String &path) const override;
    // The common keys, the profile's own keys, then the link.
    void SaveToFolder(KV_RegistryFolder *folder) const override;
    void LoadFromFolder(const KV_RegistryFolder *folder) override;
    void Hash(KV_Hasher &undo, KV_Hasher &list, KV_Hasher &full) const override;

    KV_UID GetAreaOrRoute() const { return GetLinkedChunk(); }
    void SetAreaOrRoute(const KV_UID &id) { SetLinkedChunk(id); }
    // Looked up in the containing case at each call.
    bool AssociatedWithArea() const;
    bool AssociatedWithRoute() const;
    bool IsAreaOrRouteSet() const { return AssociatedWithArea() || AssociatedWithRoute(); }

#define DRAVIK_TRAINING_PROFILE_FIELD(type, name)                                                            \
    const type &Get##name() const {                                                                          \
        return name;                                                                                         \
    }                                                                                                        \
    void Set##name(const type &value) {                                                                      \
        NoteUpdate();                                                                                        \
        name = value;                                                                                        \
    }
    DRAVIK_TRAINING_PROFILE_FIELD(double, NumOperations_Day)
    DRAVIK_TRAINING_PROFILE_FIELD(double, NumOperations_Evening)
    DRAVIK_TRAINING_PROFILE_FIELD(double, NumOperations_Night)
    DRAVIK_TRAINING_PROFILE_FIELD(KV_String, Aircraft)
    DRAVIK_TRAINING_PROFILE_FIELD(KV_String, Engine)
    DRAVIK_TRAINING_PROFILE_FIELD(KV_String, PowerUnits)
    DRAVIK_TRAINING_PROFILE_FIELD(Dravik_NoisefilePowerSettingToken, NoisefilePowerSetting)
    DRAVIK_TRAINING_PROFILE_FIELD(double, Airspeed)
    DRAVIK_TRAINING_PROFILE_FIELD(double, StandoffDistance)
    DRAVIK_TRAINING_PROFILE_FIELD(double, AirTime)
    DRAVIK_TRAINING_PROFILE_FIELD(KV_Array<Dravik_TrainingProfileAltitudeBand>, AltitudeBands)
#undef DRAVIK_TRAINING_PROFILE_FIELD

    // Band i's share of the profile's operations in percent, as the route model's input gives it: its
    // relative utilization over the bands' sum (taken as 1 when they sum to 0). Not finite for a
    // utilization the input cannot hold.
    double GetAltitudeBandShare(int32_t i) const;

private:
    void CheckAircraft(Dravik_MessageSetGenerator &generator) const;
    void CheckAltitudeBands(Dravik_MessageSetGenerator &generator) const;
    bool ProcessAreaOrRouteSymbol(KV_String &symbolText, const KV_String &argument, bool units,
                                  bool withLongName) const;

    double NumOperations_Day;
    double NumOperations_Evening;
    double NumOperations_Night;
    KV_String Aircraft;
    KV_String Engine;
    KV_String PowerUnits;
    Dravik_NoisefilePowerSettingToken NoisefilePowerSetting;
    double Airspeed;
    double StandoffDistance;
    double AirTime;
    KV_Array<Dravik_TrainingProfileAltitudeBand> AltitudeBands;
};

// The bands as an inline table of floor, ceiling and relative utilization.
void Dravik_CreateTrainingProfileAltitudeBandTable(KVFO_DocumentStream &stream,
                                                   const Dravik_Chunk_TrainingProfile *profile);

KV_UID Dravik_GetTrainingProfileChunkTypeId();
const Dravik_ChunkType *Dravik_GetTrainingProfileChunkType();
Dravik_Chunk_TrainingProfile *Dravik_AddTrainingProfile(Dravik_Case &aCase);
Dravik_Chunk_TrainingProfile *Dravik_AddTrainingProfile(const KV_UID &instanceId, Dravik_Case &aCase);
Dravik_Chunk_TrainingProfile *Dravik_GetTrainingProfile(const KV_UID &instanceId, Dravik_Case &aCase);
Dravik_Chunk_TrainingProfile *Dravik_GetTrainingProfile(const KV_String &name, Dravik_Case &aCase);
KV_ReadOnlyIterator<Dravik_Chunk_TrainingProfile *> Dravik_GetTrainingProfiles(Dravik_Case &aCase);
KV_UID Dravik_GetDefaultTrainingProfileInstanceId(Dravik_Case &aCase);
