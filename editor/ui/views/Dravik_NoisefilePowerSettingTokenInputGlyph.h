#pragma once
// The input of one power setting token: a number field for the power level and, to its right, a
// dropdown of the operation power descriptions the noise database holds for the aircraft and
// engine, then "Variable" and "Parallel", and "Fixed" for a token fixed at a level that no fixed
// setting holds, which shows that level as the case holds it. A description picks a record (a
// Fixed record also fixes the power, which can then not be edited); "Variable", "Parallel" or
// "Fixed" lets any power be typed. A letter typed in the number field picks a description by its
// first letter.

#include "Dravik_NoisefilePowerSetting.h"

#include "KVF_NullContainerGlyph.h"
#include "KVF_NumericInputGlyph.h"
#include "KVF_StringListDropdownGlyph.h"

class Dravik_NoisefilePowerSettingTokenInputGlyph : public KVF_NullContainerGlyph {
public:
    enum UpdateTriggerType : int32_t {
        UpdateTrigger_InterpolationCodeEdit = 0,
        UpdateTrigger_PowerLevelEdit = 1,
    };

    // Flyover: the record type must be the flyover one; static: the static one.
    Dravik_NoisefilePowerSettingTokenInputGlyph(Dravik_NoisefileFlavorType flavor,
                                                Dravik_Noisefile_RecordTypeType type, KV_String aircraft,
                                                KV_String engine, KV_String powerUnits);
    Dravik_NoisefilePowerSettingTokenInputGlyph(Dravik_NoisefileFlavorType flavor,
                                                Dravik_Noisefile_RecordTypeType type, KV_String aircraft,
                                                KV_String engine, KV_String noiseSuppressor,
                                                KV_String powerUnits);
    ~Dravik_NoisefilePowerSettingTokenInputGlyph() override;

    void InitializeSelf() override;
    void HandleNotification(KVF_NotificationMessage &message, bool secondTry) override;
    void HandleKey(KVF_DownKeyMessage &message, bool secondTry) override;

    // New parameters rebuild the list only when one of them differs from the current ones.
    void NoteNewParameters(Dravik_Noisefile_RecordTypeType type, KV_String aircraft, KV_String engine,
                           KV_String powerUnits);
    void NoteNewParameters(Dravik_Noisefile_RecordTypeType type, KV_String aircraft, KV_String engine,
                           KV_String noiseSuppressor, KV_String powerUnits);
    void SetValue(const Dravik_NoisefilePowerSettingToken &token);
    const Dravik_NoisefilePowerSettingToken &GetValue() const { return Token; }
    // The kind of records the description list offers now.
    Dravik_Noisefile_RecordTypeType GetRecordType() const { return Noisefile_RecordType; }
    void RespondToUserEdit(UpdateTriggerType trigger) const;

    KVF_ParameterizedStringListDropdownGlyph<KV_String> *GetDescriptionControl() const {
        return Control_InterpolationCode;
    }
    KVF_FloatInputGlyph *GetPowerLevelControl() const { return Control_PowerLevel; }

private:
    Dravik_NoisefileFlavorType Flavor;
    Dravik_Noisefile_RecordTypeType Noisefile_RecordType;
    KV_String Aircraft, Engine, PowerUnits, NoiseSuppressor;
    mutable Dravik_NoisefilePowerSettingToken Token;
    KVF_ParameterizedStringListDropdownGlyph<KV_String> *Control_InterpolationCode = nullptr;
    KVF_FloatInputGlyph *Control_PowerLevel = nullptr;

    void StoreParameters(Dravik_Noisefile_RecordTypeType type, const KV_String &aircraft,
                         const KV_String &engine, const KV_String &noiseSuppressor,
                         const KV_String &powerUnits);
    bool HasUsableRecords() const;
    // A token fixed at a level that no fixed setting of the noise data holds, which the run refuses.
    bool IsFixedAtNoFixedSetting() const;
    // The level the number shows: the token's own, or, where it names none, the power the run
    // takes from the record that the token's code chooses.
    double ShownLevel() const;
    void UpdateDisplayedState();
    // Gives the focus within this control to the description list.
    void FocusDescriptionList();
    void ShowFixedRecord(const Dravik_Noisefile_Record &record) const;
};

// The widest operation power description of the flavour's records in the control font, measured
// once per flavour.
KV_String Dravik_GetWidestOperationPowerDescription(Dravik_NoisefileFlavorType flavor);
