#pragma once
// A ground impedance: the flow resistivity in kPa-s/m^2 and the name of the ground cover.

#include "KV_MD4.h"
#include "KV_String.h"

class KV_RegistryFolder;

class Dravik_ImpedanceValue {
public:
    Dravik_ImpedanceValue() : Magnitude(225.0), Name("Grass") {}
    Dravik_ImpedanceValue(double magnitude, const KV_String &name) : Magnitude(magnitude), Name(name) {}
    double GetMagnitude() const { return Magnitude; }
    const KV_String &GetName() const { return Name; }
    // The name, five blanks, and the magnitude in the current case's impedance units.
    KV_String GetSynthesizedOneLineDescription() const;
    bool operator==(const Dravik_ImpedanceValue &other) const {
        return Magnitude == other.Magnitude && Name == other.Name;
    }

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
Dravik_ImpedanceValue Dravik_GetImpedanceValue(const KV_RegistryFolder *folder, const KV_String &key,
                                               const Dravik_ImpedanceValue &defaultValue);
