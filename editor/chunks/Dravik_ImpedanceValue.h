#pragma once
// A ground impedance: the flow resistivity in kPa-s/m^2 and the name of the ground cover.

#include "KV_MD4.h"
#include "KV_String.h"

class Dravik_PageLimitsFinder;
struct KV_FieldInfo;

class KV_RegistryFolder;

class Dravik_ImpedanceValue {
public:
    Dravik_ImpedanceValue() : Magnitude(225.0), Name("Grass") {}
    Dravik_ImpedanceValue(double magnitude, const KV_String &name) : Magnitude(magnitude), Name(name) {}
    double GetMagnitude() const { return Magnitude; }
    void SetMagnitude(double magnitude) { Magnitude = magnitude; }
    const KV_String &GetName() const { return Name; }
    void SetName(const KV_String &name) { Name = name; }
    // The name, five blanks, and the magnitude in the current case's impedance units.
    KV_String GetSynthesizedOneLineDescription() const;
    bool operator==(const Dravik_ImpedanceValue &other) const {
        return Magnitude == other.Magnitude && Name == other.Name;
    }
    bool operator!=(const Dravik_ImpedanceValue &other) const { return !(*this == other); }
    // By magnitude alone: covers of equal resistivity are neither less than the other.
    bool operator<(const Dravik_ImpedanceValue &other) const { return Magnitude < other.Magnitude; }

private:
    double Magnitude;
    KV_String Name;
};

// 225.0 "Grass".
Dravik_ImpedanceValue Dravik_ImpedanceValue_GetDefaultGroundCover();
// The magnitude, then the name's length and bytes.
KV_Hasher &operator<<(KV_Hasher &h, const Dravik_ImpedanceValue &value);
// A sub-folder with "Magnitude" and "Name"; the default when it is absent.
void Dravik_SetImpedanceValue(KV_RegistryFolder *folder, const KV_String &key,
                              const Dravik_ImpedanceValue &value);
// The text a list or dropdown shows for the value.
inline KV_String KVF_StringListElement_GetCorrespondingText(const Dravik_ImpedanceValue &value) {
    return value.GetSynthesizedOneLineDescription();
}
Dravik_ImpedanceValue Dravik_GetImpedanceValue(const KV_RegistryFolder *folder, const KV_String &key,
                                               const Dravik_ImpedanceValue &defaultValue);
// Every input of an impedance holds its magnitude to the impedance limits: the finder is handed
// it as "<key>/Magnitude". A stored one outside them is read as stored and named by the case check.
void Dravik_FindImpedanceOutsideLimits(const KV_String &key, const Dravik_ImpedanceValue &value,
                                       const Dravik_PageLimitsFinder &finder);
// The same, for an impedance whose field's declaration holds its magnitude to the field's limits.
void Dravik_FindImpedanceOutsideLimits(const KV_String &key, const Dravik_ImpedanceValue &value,
                                       const KV_FieldInfo &field, const Dravik_PageLimitsFinder &finder);
