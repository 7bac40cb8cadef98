#pragma once
// The base of every grid-file section: a node of an owned, ordered tree identified by a four-character
// tag, with a lazily computed checksum over its own state and its children's, a key for its present
// state that costs no hashing, and a small cache of results that other code keeps on the section. Also the
// section of an unknown tag, which keeps its body so that it can be written back unchanged, and the
// application metrics recorded for PROG sections.

#include "KVR_Bitmap.h"
#include "KV_Array.h"
#include "KV_Hierarchy.h"
#include "KV_String.h"
#include "KV_TextStreamFormatter.h"
#include "KV_UID.h"

#include <SRGF_Tags.h>

#include <cstdint>

class KV_Hasher;
class SRBGF_ReadOnlySectionVisitor;
class SRBGF_ReadWriteSectionVisitor;

// Grid values, limits and contour levels: a double in memory, a 32-bit float in the file.
typedef double SRBGF_Float;

// Base of results cached on a section or a tree; each user keys its entries by the address of a
// private static and stores the checksum for which the value holds.
struct SRBGF_CachedAttributeStruct {
    virtual ~SRBGF_CachedAttributeStruct() = default;

    void *Key = nullptr;
    KV_UID ValidFor;
    SRBGF_CachedAttributeStruct *Next = nullptr;
};

class SRBGF_Section : public KV_SubclassedHierarchyElement<SRBGF_Section> {
public:
    SRBGF_Section() = default;
    // A copy has the same own fields but no links, no checksum and no cached attributes.
    SRBGF_Section(const SRBGF_Section &) : KV_SubclassedHierarchyElement<SRBGF_Section>() {}
    SRBGF_Section &operator=(const SRBGF_Section &) = delete;
    ~SRBGF_Section() override;

    void ChildrenChanged() override { InvalidateChecksum(); }
    SRBGF_Section *CloneSelf() const override = 0;
    SRBGF_Section *Clone(bool withChildren) const;

    virtual void Accept(SRBGF_ReadOnlySectionVisitor &visitor) const = 0;
    virtual void Accept(SRBGF_ReadWriteSectionVisitor &visitor) = 0;
    virtual KV_String GetSectionName() const = 0;
    virtual KV_String GetSectionDescription() const = 0;
    // The small picture that stands for the section's tag in lists and trees.
    virtual KVR_Bitmap GetSectionBitmap() const = 0;
    virtual KV_String GetInstanceDescription() const = 0;
    virtual void WritePaneDisplayDescription(KV_TextStreamFormatter &out) const = 0;
    virtual void UpdateWithMyState(KV_Hasher &hasher) const = 0;

    KV_UID GetChecksum() const;
    // A key for results cached on the section: the same for as long as neither the section nor one
    // below it changes, and never the key of another state of this or any other section (a number
    // drawn afresh each time the state is taken up). Taking it reads none of the section's values,
    // so a result keyed on it costs no checksum; the checksum is computed when it is asked for.
    KV_UID GetStateKey() const;
    void InvalidateChecksum();
    void Imp_InvalidateChecksum();
    bool IsChecksumValid() const { return ChecksumValid; }

    SRBGF_CachedAttributeStruct *GetCachedAttribute(void *key, KV_UID validFor) const;
    void SetCachedAttribute(void *key, SRBGF_CachedAttributeStruct *value, KV_UID validFor) const;

    // Writes a value that may span several lines: the first line as it stands, every further line
    // after the indent, each followed by a newline.
    void WriteStringValue(KV_TextStreamFormatter &out, const KV_String &value, const KV_String &indent) const;

    SRBGF_Section *GetParentSection() const { return static_cast<SRBGF_Section *>(GetParent()); }

private:
    // Whether the section's state is current: its state number (and its checksum, when computed)
    // stands for what the section and those below it hold. A current section's children are current.
    mutable bool ChecksumValid = false;
    mutable bool ChecksumComputed = false;
    mutable uint64_t StateNumber = 0;
    mutable KV_UID Checksum;
    mutable SRBGF_CachedAttributeStruct *CachedAttributes = nullptr;

    void CalculateChecksum() const;
    void TakeUpState() const;
    void UpdateWithChildrensChecksums(KV_Hasher &hasher) const;
    SRBGF_CachedAttributeStruct *FindCachedAttributeWithMatchingKey(void *key) const;
    void DeleteCachedAttributeWithMatchingKey(void *key) const;
};

// Mutators of section fields call this before assigning, so that stale checksums are never kept.
#define SRBGF_SECTION_SET_FIELD(field, value)                                                                \
    do {                                                                                                     \
        if (IsChecksumValid())                                                                               \
            Imp_InvalidateChecksum();                                                                        \
        field = (value);                                                                                     \
    } while (0)

class SRBGF_Section_Unrecognized : public SRBGF_Section {
public:
    enum UnrecognizedDataFormatType : int32_t { Format_Binary = 0, Format_ASCII = 1 };

    SRBGF_Section_Unrecognized() = default;
    SRBGF_Section_Unrecognized(const KV_String &name, int32_t length, const KV_Array<char> &data,
                               UnrecognizedDataFormatType format)
        : Name(name), Length(length), Data(data), Format(format) {}

    SRBGF_Section *CloneSelf() const override { return new SRBGF_Section_Unrecognized(*this); }
    void Accept(SRBGF_ReadOnlySectionVisitor &visitor) const override;
    void Accept(SRBGF_ReadWriteSectionVisitor &visitor) override;
    KV_String GetSectionName() const override { return Name; }
    KV_String GetSectionDescription() const override { return "Unrecognized section"; }
    KVR_Bitmap GetSectionBitmap() const override;
    KV_String GetInstanceDescription() const override { return "<" + GetSectionDescription() + ">"; }
    void WritePaneDisplayDescription(KV_TextStreamFormatter &out) const override;
    void UpdateWithMyState(KV_Hasher &hasher) const override;

    KV_String Name = "XXXX";
    int32_t Length = 0;
    KV_Array<char> Data;
    UnrecognizedDataFormatType Format = Format_Binary;
};

void SRBGF_RegisterAppMetrics(KV_String name, KV_String version, float versionNumber, KV_String fullPathName);
KV_String SRBGF_GetAppName();
KV_String SRBGF_GetAppVersion();
float SRBGF_GetAppVersionNumber();
KV_String SRBGF_GetAppFullPathName();

// The members that every tagged section defines the same way: cloning, the visitor dispatch of its
// tag, its tag, its fixed description and its picture, loaded once on first use from the bitmap
// resource named after the tag.
#define SRBGF_SECTION_COMMON_MEMBERS(TAG, DESCRIPTION)                                                       \
    SRBGF_Section *CloneSelf() const override {                                                              \
        return new SRBGF_Section_##TAG(*this);                                                               \
    }                                                                                                        \
    void Accept(SRBGF_ReadOnlySectionVisitor &visitor) const override {                                      \
        visitor.VisitSection_##TAG(*this);                                                                   \
    }                                                                                                        \
    void Accept(SRBGF_ReadWriteSectionVisitor &visitor) override {                                           \
        visitor.VisitSection_##TAG(*this);                                                                   \
    }                                                                                                        \
    KV_String GetSectionName() const override {                                                              \
        return SRGF_Tags::TAG;                                                                               \
    }                                                                                                        \
    KV_String GetSectionDescription() const override {                                                       \
        return DESCRIPTION;                                                                                  \
    }                                                                                                        \
    KVR_Bitmap GetSectionBitmap() const override {                                                           \
        static const KVR_Bitmap bitmap(KV_String("SRBGF_Section_" #TAG "_Bitmap"));                          \
        return bitmap;                                                                                       \
    }
