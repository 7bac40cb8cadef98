#pragma once
// Dravik_ChunkType, the descriptor of one kind of chunk, and the registry of all of them. Each
// chunk-type unit constructs one static descriptor, which registers itself; the registry is sorted
// by display order, then by name, and closed when it is first listed (at the latest when the first
// case is made). Cases, lists and the case file walk the types in that order.

#include "Dravik_NoiseModelIdSet.h"
#include "Dravik_Symbols.h"

#include "KV_AccumulatingIterator.h"
#include "KV_Iterator.h"
#include "KV_String.h"
#include "KV_UID.h"

#include <cstdint>

class Dravik_Chunk;

// One field of a chunk that refers to a chunk of another type.
struct Dravik_ChunkType_ChunkLinkFieldInfoType {
    int32_t Index = 0;
    KV_String Name;
    KV_String PluralName;
    KV_UID SortingKey;
    KV_UID TargetType;
    // A second type the field may refer to instead, or the null UID.
    KV_UID SecondTargetType;
};

class Dravik_ChunkType {
public:
    enum InstanceNumberType : int32_t { InstanceNumber_Single = 0, InstanceNumber_Multiple = 1 };
    enum CategoryType : int32_t { Category_User = 0, Category_System = 1 };

    Dravik_ChunkType(const KV_UID &id, const KV_String &name, const KV_String &pluralName,
                     InstanceNumberType instanceNumber, CategoryType category,
                     Dravik_NoiseModelIdSet noiseModels, int32_t displayOrderIndex,
                     const KV_String &helpTopics, int32_t maxNameLength);
    Dravik_ChunkType(const Dravik_ChunkType &) = delete;
    Dravik_ChunkType &operator=(const Dravik_ChunkType &) = delete;
    virtual ~Dravik_ChunkType() = default;

    // The name and long-name keys; types append their own after calling this.
    virtual void AddAvailableSortingAndFilteringKeys(KV_ReadOnlyValueIteratorFactory<KV_UID> &keys) const;
    // One symbol per group of the current case that applies to this type, in the groups' order.
    virtual void AddTypeSpecificSymbols(KV_ReadOnlyValueIteratorFactory<Dravik_SymbolInfo> &symbols) const;
    virtual KV_ReadOnlyIterator<Dravik_ChunkType_ChunkLinkFieldInfoType> GetChunkLinkFields() const = 0;
    // A new chunk of the type, owned by the caller and in no case yet.
    virtual Dravik_Chunk *CreateNewInstance() const = 0;
    // Whether an object of the type, read from a case file and written again, writes every value
    // its folder held as it was stored: a type of options and settings kept as the user set them,
    // whose readers would clamp a value into its range or default one that does not read. The
    // case reader then refuses a value written otherwise as a damaged field. Types whose reading
    // rightly changes what they store (a link found again by its name) answer false.
    virtual bool ReadsEveryStoredValueAsItStands() const { return false; }
    // Whether a run's results depend on what an object of the type holds: false for a type of what
    // is shown or recorded alone (the view, the plot options, the history, the reports). A field's
    // own declaration may say it changes no results either (KV_FieldInfo::ChangesResults).
    virtual bool ChangesRunResults() const { return true; }

    const KV_UID &GetId() const { return Id; }
    const KV_String &GetName() const { return Name; }
    const KV_String &GetPluralName() const { return PluralName; }
    InstanceNumberType GetInstanceNumber() const { return InstanceNumber; }
    CategoryType GetCategory() const { return Category; }
    Dravik_NoiseModelIdSet GetNoiseModels() const { return NoiseModels; }
    int32_t GetDisplayOrderIndex() const { return DisplayOrderIndex; }
    const KV_String &GetHelpTopics() const { return HelpTopics; }
    int32_t GetMaxNameLength() const { return MaxNameLength; }
    bool IsMultipleInstance() const { return InstanceNumber == InstanceNumber_Multiple; }

    // The names in lower case, except that the abbreviation "VTOL" keeps its capitals.
    KV_String GetLowerCaseName() const;
    KV_String GetLowerCasePluralName() const;
    // Whether the type matters to the noise models chosen in the current case's site.
    bool ApplicableToCurrentlySelectedNoiseModels() const;

    // The seven symbols every chunk answers.
    static void AddGenericSymbols(KV_ReadOnlyValueIteratorFactory<Dravik_SymbolInfo> &symbols);

    static void RegisterType(const Dravik_ChunkType *type);
    // Sorts and closes the registry on the first call.
    static KV_ReadOnlyIterator<const Dravik_ChunkType *> GetRegisteredTypes();
    static KV_ReadOnlyIterator<const Dravik_ChunkType *> GetRegisteredTypes_User();
    static KV_ReadOnlyIterator<const Dravik_ChunkType *> GetRegisteredTypes_User_MultipleInstance();
    static KV_ReadOnlyIterator<const Dravik_ChunkType *> GetRegisteredTypes_User_SingleInstance();
    // Null for a UID no type is registered under.
    static const Dravik_ChunkType *GetTypeFromId(const KV_UID &id);

private:
    KV_UID Id;
    KV_String Name;
    KV_String PluralName;
    InstanceNumberType InstanceNumber;
    CategoryType Category;
    Dravik_NoiseModelIdSet NoiseModels;
    int32_t DisplayOrderIndex;
    KV_String HelpTopics;
    int32_t MaxNameLength;
};

// The answer of a type without link fields.
KV_ReadOnlyIterator<Dravik_ChunkType_ChunkLinkFieldInfoType> Dravik_NoChunkLinkFields();
// An iterator over one link field.
KV_ReadOnlyIterator<Dravik_ChunkType_ChunkLinkFieldInfoType>
Dravik_OneChunkLinkField(const Dravik_ChunkType_ChunkLinkFieldInfoType &field);
