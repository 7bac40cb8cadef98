#pragma once
// Unit choices over several kinds of quantity. A KVPU_PhysicalUnitsCategorySet names the kinds: an
// ordered list of categories, each under a string identifier; a KVPU_PhysicalUnitsSet is one
// choice of unit per category of such a set, kept together, compared, hashed and stored in a
// registry folder as one sub-folder per identifier.

#include "KVPU_PhysicalUnits.h"

#include "KV_Array.h"
#include "KV_MD4.h"
#include "KV_String.h"

#include <cstdint>

class KV_RegistryFolder;

class KVPU_PhysicalUnitsCategorySet {
public:
    explicit KVPU_PhysicalUnitsCategorySet(const KV_String &name) : Name(name) {}
    KVPU_PhysicalUnitsCategorySet(const KVPU_PhysicalUnitsCategorySet &) = delete;
    KVPU_PhysicalUnitsCategorySet &operator=(const KVPU_PhysicalUnitsCategorySet &) = delete;

    const KV_String &GetName() const { return Name; }
    // The set keeps the category's address: the category must outlive the set.
    int32_t AddCategory(const KVPU_PhysicalUnitsCategory *category, const KV_String &id);
    int32_t GetNumCategories() const { return Count; }
    const KV_String &GetIdByIndex(int32_t index) const;
    const KVPU_PhysicalUnitsCategory *GetCategoryByIndex(int32_t index) const;
    // The first index of the identifier; an unknown one fails the assertion and gives 0.
    int32_t GetIndexById(const KV_String &id) const;
    // The index of the identifier, or -1.
    int32_t FindIndexById(const KV_String &id) const;

private:
    KV_String Name;
    int32_t Count = 0;
    KV_Array<const KVPU_PhysicalUnitsCategory *> Categories;
    KV_AutosizeArray<KV_String> Ids;

    bool IndexInside(int32_t index) const;
};

class KVPU_PhysicalUnitsSet {
public:
    // Each category's default unit at this moment.
    explicit KVPU_PhysicalUnitsSet(const KVPU_PhysicalUnitsCategorySet &categorySet);
    KVPU_PhysicalUnitsSet(const KVPU_PhysicalUnitsSet &other) = default;
    // Both sets must belong to the same category set object.
    KVPU_PhysicalUnitsSet &operator=(const KVPU_PhysicalUnitsSet &other);

    const KVPU_PhysicalUnitsCategorySet &GetCategorySet() const { return *CategorySet; }
    int32_t GetNumUnits() const { return Units.GetLength(); }
    const KVPU_PhysicalUnits &GetUnitsByCategorySetIndex(int32_t index) const { return Units[index]; }
    const KVPU_PhysicalUnits &operator[](int32_t index) const { return Units[index]; }
    void SetUnitsByCategorySetIndex(int32_t index, const KVPU_PhysicalUnits &units);

    // The same category set object and equal units at every index.
    bool operator==(const KVPU_PhysicalUnitsSet &other) const;
    bool operator!=(const KVPU_PhysicalUnitsSet &other) const { return !(*this == other); }

private:
    const KVPU_PhysicalUnitsCategorySet *CategorySet;
    KV_Array<KVPU_PhysicalUnits> Units;
};

// Every unit in index order; the category set is not fed.
KV_Hasher &operator<<(KV_Hasher &h, const KVPU_PhysicalUnitsSet &set);

// A sub-folder under the key holding each unit under its category's identifier.
void KVPU_SetPhysicalUnitsSet(KV_RegistryFolder *folder, const KV_String &key,
                              const KVPU_PhysicalUnitsSet &set);
// The default set, with every unit stored under the key read over it through its category.
KVPU_PhysicalUnitsSet KVPU_GetPhysicalUnitsSet(const KV_RegistryFolder *folder, const KV_String &key,
                                               const KVPU_PhysicalUnitsSet &defaultSet);
// A new set over the category set, read the same way.
KVPU_PhysicalUnitsSet KVPU_GetPhysicalUnitsSet(const KV_RegistryFolder *folder, const KV_String &key,
                                               const KVPU_PhysicalUnitsCategorySet &categorySet);
