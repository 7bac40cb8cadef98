#pragma once
// Physical units and unit categories. Every quantity is held in the base unit of its kind (metres,
// seconds, degrees Celsius, millibars) and converted only when it is shown or typed in: a
// KVPU_PhysicalUnits is one unit with a linear conversion (base = value x C1 + C0) and a display
// format, and a KVPU_PhysicalUnitsCategory groups the interchangeable units of one kind with the
// default unit in which its values are shown. Registered categories keep their default unit in the
// configuration store between runs.

#include "KV_Iterator.h"
#include "KV_List.h"
#include "KV_MD4.h"
#include "KV_String.h"
#include "KV_TextStreamFormatter.h"

#include <cstdint>

class KV_RegistryFolder;

class KVPU_PhysicalUnits {
public:
    // The null unit: no name, C1 = 1, C0 = 0.
    KVPU_PhysicalUnits();
    KVPU_PhysicalUnits(const KV_String &name, double c1, double c0, const KV_String &displayFormat);
    KVPU_PhysicalUnits(const KV_String &name, double c1, const KV_String &displayFormat);

    const KV_String &GetName() const { return Name; }
    double GetC0() const { return C0; }
    double GetC1() const { return C1; }
    const KV_String &GetDisplayFormat() const { return DisplayFormat; }
    bool IsUserDefined() const { return UserDefined; }
    bool IsNull() const { return Null; }

    // Each setter also makes the unit non-null.
    void SetName(const KV_String &name);
    void SetC0(double c0);
    void SetC1(double c1);
    void SetDisplayFormat(const KV_String &format);
    void SetUserDefined(bool flag);
    void SetToNull();

    double ToBase(double value) const { return value * C1 + C0; }
    double FromBase(double base) const { return (base - C0) / C1; }
    // Differences use the scale alone.
    double DeltaToBase(double delta) const { return delta * C1; }
    double DeltaFromBase(double delta) const { return delta / C1; }

    // The base value converted to this unit under its display format, then " " and the name when
    // asked for; the format affects this one number only.
    void Write(KV_TextStreamFormatter &f, double baseValue, bool appendName) const;
    KV_String Format(double baseValue, bool appendName) const;
    void DeltaWrite(KV_TextStreamFormatter &f, double baseDelta, bool appendName) const;
    KV_String DeltaFormat(double baseDelta, bool appendName) const;

    // Name, coefficients (exactly), format and user-defined flag; the null flag is not compared.
    bool operator==(const KVPU_PhysicalUnits &other) const;
    bool operator!=(const KVPU_PhysicalUnits &other) const { return !(*this == other); }

private:
    KV_String Name;
    double C0;
    double C1;
    KV_String DisplayFormat;
    bool UserDefined;
    bool Null;

    void WriteNumber(KV_TextStreamFormatter &f, double value, bool appendName) const;
};

// The name alone.
KV_TextStreamFormatter &operator<<(KV_TextStreamFormatter &f, const KVPU_PhysicalUnits &units);
KV_Hasher &operator<<(KV_Hasher &h, const KVPU_PhysicalUnits &units);

class KVPU_PhysicalUnitsCategory {
public:
    enum RegisterFlagType : int32_t { RegisterFlag_Register = 0, RegisterFlag_DoNotRegister = 1 };

    KVPU_PhysicalUnitsCategory() = default;
    KVPU_PhysicalUnitsCategory(const KVPU_PhysicalUnitsCategory &other, RegisterFlagType flag);
    KVPU_PhysicalUnitsCategory(const KV_String &name, const KVPU_PhysicalUnitsCategory &other,
                               RegisterFlagType flag);
    // Copies the fields; never registers.
    KVPU_PhysicalUnitsCategory &operator=(const KVPU_PhysicalUnitsCategory &other);

    bool operator==(const KVPU_PhysicalUnitsCategory &other) const;
    bool operator!=(const KVPU_PhysicalUnitsCategory &other) const { return !(*this == other); }

    const KV_String &GetCategoryName() const { return CategoryName; }
    void SetCategoryName(const KV_String &name) { CategoryName = name; }
    const KV_String &GetBaseUnitsName() const { return BaseUnitsName; }
    void SetBaseUnitsName(const KV_String &name) { BaseUnitsName = name; }
    const KVPU_PhysicalUnits &GetDefaultUnits() const { return DefaultUnits; }
    const KV_String &GetDefaultUnitsName() const { return DefaultUnits.GetName(); }

    // Any unit, standard or not, flags included.
    void SetDefaultUnits(const KVPU_PhysicalUnits &units) { DefaultUnits = units; }
    // The first standard unit of the name; an unknown name fails the assertion and changes nothing.
    void SetDefaultUnits(const KV_String &name);
    // The standard unit of the name; else, for the base unit's name or an unknown one, the base
    // unit when it is standard, else the first standard unit.
    void SetDefaultUnits_DefaultToBase(const KV_String &name);

    // Appends; the first unit added to a category without default becomes its default.
    void AddStandardUnit(const KVPU_PhysicalUnits &units);
    void AddStandardUnit(const KV_String &name, double c1, double c0, const KV_String &displayFormat);
    void AddStandardUnit(const KV_String &name, double c1, const KV_String &displayFormat);
    void ClearStandardUnitsList() { StandardUnits = KV_List<KVPU_PhysicalUnits>(); }
    int32_t GetNumStandardUnits() const;
    KV_ReadOnlyIterator<KVPU_PhysicalUnits> GetStandardUnitsList() const;

    // The first standard unit of the exact name; none fails the assertion and gives the null unit.
    KVPU_PhysicalUnits GetUnitsByName(const KV_String &name) const;
    // The first standard unit whose coefficients match to 1e-6 relative; none fails the assertion
    // and gives the null unit.
    KVPU_PhysicalUnits GetUnitsByCoefficients(double c1, double c0) const;
    // The standard unit of the same name, else of matching coefficients, else the default.
    KVPU_PhysicalUnits GetClosestMatchingUnits(const KVPU_PhysicalUnits &units) const;

    double DefaultToBase(double value) const { return DefaultUnits.ToBase(value); }
    double BaseToDefault(double base) const { return DefaultUnits.FromBase(base); }
    double DeltaDefaultToBase(double delta) const { return DefaultUnits.DeltaToBase(delta); }
    double DeltaBaseToDefault(double delta) const { return DefaultUnits.DeltaFromBase(delta); }
    KV_String Format(double baseValue, bool appendName) const {
        return DefaultUnits.Format(baseValue, appendName);
    }
    void Write(KV_TextStreamFormatter &f, double baseValue, bool appendName) const {
        DefaultUnits.Write(f, baseValue, appendName);
    }
    KV_String DeltaFormat(double baseDelta, bool appendName) const {
        return DefaultUnits.DeltaFormat(baseDelta, appendName);
    }
    void DeltaWrite(KV_TextStreamFormatter &f, double baseDelta, bool appendName) const {
        DefaultUnits.DeltaWrite(f, baseDelta, appendName);
    }

    // The program-wide list of registered categories, in registration order. A registered
    // category must live until the program ends; duplicates are not looked for.
    static void RegisterCategory(KVPU_PhysicalUnitsCategory *category);
    static KV_ReadOnlyIterator<KVPU_PhysicalUnitsCategory *> GetRegisteredCategories();

    // The key under which a category's default is stored: its name's ASCII letters and digits.
    KV_String GetPersistenceKey() const;

private:
    KV_String CategoryName;
    KV_String BaseUnitsName;
    KVPU_PhysicalUnits DefaultUnits;
    KV_List<KVPU_PhysicalUnits> StandardUnits;

    const KVPU_PhysicalUnits *FindByName(const KV_String &name) const;
    const KVPU_PhysicalUnits *FindByCoefficients(double c1, double c0) const;
};

// Four lines: the category's name, base units, default units and standard units.
KV_TextStreamFormatter &operator<<(KV_TextStreamFormatter &f, const KVPU_PhysicalUnitsCategory &category);
KV_Hasher &operator<<(KV_Hasher &h, const KVPU_PhysicalUnitsCategory &category);

// A unit as a sub-folder holding "Name", "C1", "C0", "DisplayFormat" and "UserDefined".
void KVPU_SetPhysicalUnits(KV_RegistryFolder *folder, const KV_String &key, const KVPU_PhysicalUnits &units);
// Without the sub-folder the default comes back unchanged. With a category, a stored unit that is
// not user defined comes back as the category's closest matching unit.
KVPU_PhysicalUnits GetKVPU_PhysicalUnitsImp(const KV_RegistryFolder *folder, const KV_String &key,
                                            const KVPU_PhysicalUnits &defaultUnits,
                                            const KVPU_PhysicalUnitsCategory *category);
KVPU_PhysicalUnits KVPU_GetPhysicalUnits(const KV_RegistryFolder *folder, const KV_String &key,
                                         const KVPU_PhysicalUnits &defaultUnits);
KVPU_PhysicalUnits KVPU_GetPhysicalUnits(const KV_RegistryFolder *folder, const KV_String &key,
                                         const KVPU_PhysicalUnits &defaultUnits,
                                         const KVPU_PhysicalUnitsCategory &category);
KVPU_PhysicalUnits KVPU_GetPhysicalUnits(const KV_RegistryFolder *folder, const KV_String &key,
                                         const KVPU_PhysicalUnitsCategory &category);

// The persisted defaults of the registered categories: the configuration folder that holds them,
// and their loading (at initialization stage 4) and saving (at stage 10).
// The folder is "KVPU_PhysicalUnitsCatagory_DefaultUnits" of the configuration store, or none while
// the store is not usable; loading and saving then do nothing.
KV_RegistryFolder *KVPU_PhysicalUnitsCategory_GetRegisteredCategoriesFolder();
void KVPU_PhysicalUnitsCategory_LoadRegisteredCategoriesFromConfigurationRegistry();
void KVPU_PhysicalUnitsCategory_SaveRegisteredCategoriesToConfigurationRegistry();
// The same on a given folder of stored defaults.
void KVPU_PhysicalUnitsCategory_LoadRegisteredCategories(const KV_RegistryFolder *folder);
void KVPU_PhysicalUnitsCategory_SaveRegisteredCategories(KV_RegistryFolder *folder);
