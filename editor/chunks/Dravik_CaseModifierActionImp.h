#pragma once
// The implementations behind case modifier actions, for the modifier's own units only (its data
// and its edit dialogs): one class per kind family, sharing one reference count per handle group.

#include "Dravik_CaseModifier.h"
#include "Dravik_FilteringOptions.h"

#include "KV_Registry.h"

class Dravik_PageLimitsFinder;

class Dravik_CaseModifierActionImp {
public:
    explicit Dravik_CaseModifierActionImp(Dravik_CaseModifierAction::TypeIdType typeId) : TypeId(typeId) {}
    virtual ~Dravik_CaseModifierActionImp();
    Dravik_CaseModifierActionImp &operator=(const Dravik_CaseModifierActionImp &) = delete;

    virtual Dravik_CaseModifierActionImp *Clone() const { return new Dravik_CaseModifierActionImp(*this); }
    virtual KV_String GetDescription() const { return "Do Nothing"; }
    virtual void Hash(KV_Hasher &) const {}
    virtual void SaveState(KV_RegistryFolder *folder, Dravik_Case *aCase) const;
    virtual void LoadState(const KV_RegistryFolder *folder, Dravik_Case *aCase);
    // Lets the user edit the settings; Cancel ends it with KV_CancelCurrentOperationException.
    virtual void DisplayEditDialogBox() {}
    virtual void Modify(Dravik_Case &) const {}
    virtual void CheckCase(const KV_String &, const KV_UID &, Dravik_MessageSetGenerator &) const {}
    // Hands the finder each number the kind's dialog holds to limits, keys under the action's key;
    // the numbers are read as stored and the case check names those outside.
    virtual void FindValuesOutsideLimits(const KV_String &, const Dravik_PageLimitsFinder &) const {}

    Dravik_CaseModifierAction::TypeIdType GetTypeId() const { return TypeId; }
    void IncrementReferenceCount() { ++ReferenceCount; }
    void DecrementReferenceCount();
    int32_t GetReferenceCount() const { return ReferenceCount; }

protected:
    Dravik_CaseModifierActionImp(const Dravik_CaseModifierActionImp &other)
        : ReferenceCount(0), TypeId(other.TypeId), UnknownKindFolder(other.UnknownKindFolder) {}

private:
    int32_t ReferenceCount = 0;
    Dravik_CaseModifierAction::TypeIdType TypeId;
    // The folder an action of a kind this program does not know was read from, written back as it
    // was so that a newer file loses nothing.
    KV_RegistryFolder UnknownKindFolder;
};

class Dravik_CaseModifierActionImp_ScaleItemOperations : public Dravik_CaseModifierActionImp {
public:
    Dravik_CaseModifierActionImp_ScaleItemOperations(Dravik_CaseModifierAction::TypeIdType typeId,
                                                     const KV_UID &profileChunkTypeId);
    Dravik_CaseModifierActionImp *Clone() const override {
        return new Dravik_CaseModifierActionImp_ScaleItemOperations(*this);
    }
    KV_String GetDescription() const override;
    void Hash(KV_Hasher &h) const override;
    void SaveState(KV_RegistryFolder *folder, Dravik_Case *aCase) const override;
    void LoadState(const KV_RegistryFolder *folder, Dravik_Case *aCase) override;
    void FindValuesOutsideLimits(const KV_String &key, const Dravik_PageLimitsFinder &finder) const override;
    void DisplayEditDialogBox() override;
    void Modify(Dravik_Case &aCase) const override;
    void CheckCase(const KV_String &scenarioName, const KV_UID &scenarioId,
                   Dravik_MessageSetGenerator &generator) const override;

    KV_UID ProfileChunkTypeId;
    Dravik_FilteringOptions FilteringOptions;
    double DayFactor = 1.0;
    double EveningFactor = 1.0;
    double NightFactor = 1.0;
};

class Dravik_CaseModifierActionImp_DeleteItems : public Dravik_CaseModifierActionImp {
public:
    Dravik_CaseModifierActionImp_DeleteItems(Dravik_CaseModifierAction::TypeIdType typeId,
                                             const KV_UID &chunkTypeId);
    Dravik_CaseModifierActionImp *Clone() const override {
        return new Dravik_CaseModifierActionImp_DeleteItems(*this);
    }
    KV_String GetDescription() const override;
    void Hash(KV_Hasher &h) const override;
    void SaveState(KV_RegistryFolder *folder, Dravik_Case *aCase) const override;
    void LoadState(const KV_RegistryFolder *folder, Dravik_Case *aCase) override;
    void DisplayEditDialogBox() override;
    void Modify(Dravik_Case &aCase) const override;

    KV_UID ChunkTypeId;
    Dravik_FilteringOptions FilteringOptions;
};

class Dravik_CaseModifierActionImp_ChangeWeather : public Dravik_CaseModifierActionImp {
public:
    Dravik_CaseModifierActionImp_ChangeWeather();
    Dravik_CaseModifierActionImp *Clone() const override {
        return new Dravik_CaseModifierActionImp_ChangeWeather(*this);
    }
    KV_String GetDescription() const override;
    void Hash(KV_Hasher &h) const override;
    void SaveState(KV_RegistryFolder *folder, Dravik_Case *aCase) const override;
    void LoadState(const KV_RegistryFolder *folder, Dravik_Case *aCase) override;
    void FindValuesOutsideLimits(const KV_String &key, const Dravik_PageLimitsFinder &finder) const override;
    void DisplayEditDialogBox() override;
    void Modify(Dravik_Case &aCase) const override;

    // Degrees Celsius, percent and millibars, as the weather chunk stores its manual values.
    double Temperature;
    double Humidity;
    double Pressure;
};

class Dravik_CaseModifierActionImp_UseElevationAndImpedance : public Dravik_CaseModifierActionImp {
public:
    Dravik_CaseModifierActionImp_UseElevationAndImpedance()
        : Dravik_CaseModifierActionImp(Dravik_CaseModifierAction::TypeId_UseElevationAndImpedance) {}
    Dravik_CaseModifierActionImp *Clone() const override {
        return new Dravik_CaseModifierActionImp_UseElevationAndImpedance(*this);
    }
    KV_String GetDescription() const override;
    void Hash(KV_Hasher &h) const override { h << ElevationAndImpedance_Use; }
    void SaveState(KV_RegistryFolder *folder, Dravik_Case *aCase) const override;
    void LoadState(const KV_RegistryFolder *folder, Dravik_Case *aCase) override;
    void DisplayEditDialogBox() override;
    void Modify(Dravik_Case &aCase) const override;

    bool ElevationAndImpedance_Use = true;
};
