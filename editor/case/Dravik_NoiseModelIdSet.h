#pragma once
// Dravik_NoiseModelIdSet, the set of noise models a case is computed by or a chunk type matters
// to: one 32-bit word of model bits (Dravik_NoiseModelIdType). Bits above the five models are
// kept, compared and hashed like the others, so the all-bits set stands for "every model".

#include "Dravik_NoiseModelId.h"

#include "KV_Iterator.h"
#include "KV_MD4.h"
#include "KV_String.h"

#include <cstdint>

class KV_RegistryFolder;

class Dravik_NoiseModelIdSet {
public:
    explicit Dravik_NoiseModelIdSet(uint32_t bits = 0) : Bits(bits) {}

    uint32_t GetBits() const { return Bits; }
    void Add(Dravik_NoiseModelIdType id) { Bits |= static_cast<uint32_t>(id); }
    void Remove(Dravik_NoiseModelIdType id) { Bits &= ~static_cast<uint32_t>(id); }
    bool Contains(Dravik_NoiseModelIdType id) const { return (Bits & static_cast<uint32_t>(id)) != 0; }
    bool ContainsAll(const Dravik_NoiseModelIdSet &other) const;
    // The set's models in display order.
    KV_ReadOnlyIterator<Dravik_NoiseModelIdType> GetMembers() const;
    bool IsAnySupportedModelSelected() const { return (Bits & Dravik_AllNoiseModelBits) != 0; }
    // The models' names in display order, separated by ", "; "none" for no model.
    KV_String GetUserReadableList() const;

    static Dravik_NoiseModelIdSet GetDefaultNoiseModelIdSet() {
        return Dravik_NoiseModelIdSet(Dravik_NoiseModelId_Tessam);
    }

    friend bool operator==(const Dravik_NoiseModelIdSet &a, const Dravik_NoiseModelIdSet &b) {
        return a.Bits == b.Bits;
    }
    friend Dravik_NoiseModelIdSet operator&(const Dravik_NoiseModelIdSet &a,
                                            const Dravik_NoiseModelIdSet &b) {
        return Dravik_NoiseModelIdSet(a.Bits & b.Bits);
    }

private:
    uint32_t Bits;
};

inline KV_Hasher &operator<<(KV_Hasher &h, const Dravik_NoiseModelIdSet &set) {
    return h << set.GetBits();
}

void Dravik_SetNoiseModelIdSet(KV_RegistryFolder *folder, const KV_String &key,
                               const Dravik_NoiseModelIdSet &set);
Dravik_NoiseModelIdSet Dravik_GetNoiseModelIdSet(const KV_RegistryFolder *folder, const KV_String &key,
                                                 const Dravik_NoiseModelIdSet &defaultSet);
