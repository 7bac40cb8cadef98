#pragma once
// A grid file in memory: a shared, copy-on-write handle on an invisible root section whose children are
// the file's primary sections, TITL always first and ENDF always last. Copies are constant-time; the
// first change through a shared handle gives it a private deep copy.

#include "SRBGF_Core.h"
#include "SRBGF_Section_Metadata.h"

#include "KV_Iterator.h"

class SRBGF_SectionTree_RootSection : public SRBGF_Section {
public:
    SRBGF_Section *CloneSelf() const override { return new SRBGF_SectionTree_RootSection; }
    void Accept(SRBGF_ReadOnlySectionVisitor &) const override;
    void Accept(SRBGF_ReadWriteSectionVisitor &) override;
    KV_String GetSectionName() const override;
    KV_String GetSectionDescription() const override;
    KVR_Bitmap GetSectionBitmap() const override;
    KV_String GetInstanceDescription() const override;
    void WritePaneDisplayDescription(KV_TextStreamFormatter &) const override;
    void UpdateWithMyState(KV_Hasher &hasher) const override;

    int32_t GetReferenceCount() const { return ReferenceCount; }
    void IncrementReferenceCount() { ++ReferenceCount; }
    void DecrementReferenceCount();

private:
    int32_t ReferenceCount = 1;
};

class SRBGF_SectionTree {
public:
    SRBGF_SectionTree();
    SRBGF_SectionTree(const SRBGF_SectionTree &other);
    SRBGF_SectionTree &operator=(const SRBGF_SectionTree &other);
    ~SRBGF_SectionTree();

    // Identity of the shared root, not equality of contents.
    bool operator==(const SRBGF_SectionTree &other) const { return Root == other.Root; }
    bool operator!=(const SRBGF_SectionTree &other) const { return Root != other.Root; }

    void MakeDistinct();
    void Clear();
    bool IsNull() const;

    const SRBGF_Section_TITL &GetTITLSection() const;
    SRBGF_Section_TITL &GetTITLSection();
    const SRBGF_Section_ENDF &GetENDFSection() const;
    SRBGF_Section_ENDF &GetENDFSection();

    KV_UID GetChecksum() const { return Root->GetChecksum(); }
    // The key of the tree's present state for its cached results (SRBGF_Section::GetStateKey).
    KV_UID GetStateKey() const { return Root->GetStateKey(); }
    SRBGF_CachedAttributeStruct *GetCachedAttribute(void *key, KV_UID validFor) const {
        return Root->GetCachedAttribute(key, validFor);
    }
    void SetCachedAttribute(void *key, SRBGF_CachedAttributeStruct *value, KV_UID validFor) const {
        Root->SetCachedAttribute(key, value, validFor);
    }

    void TourTopLevelSections(SRBGF_ReadOnlySectionVisitor &visitor) const;
    void TourTopLevelSections(SRBGF_ReadWriteSectionVisitor &visitor);
    void TourChildSections(SRBGF_ReadOnlySectionVisitor &visitor, const SRBGF_Section *section) const;
    void TourChildSections(SRBGF_ReadWriteSectionVisitor &visitor, SRBGF_Section *section);

    void AddAfterTITLSection(SRBGF_Section *section);
    void AddBeforeENDFSection(SRBGF_Section *section);
    // Unlinks a primary section other than TITL and ENDF; the caller owns it afterwards.
    void RemovePrimarySection(SRBGF_Section *section);

    KV_ReadOnlyIterator<SRBGF_Section *> GetPrimarySectionIterator() const {
        return static_cast<const SRBGF_Section *>(Root)->GetDirectChildIterator();
    }
    KV_Iterator<SRBGF_Section *> GetPrimarySectionIterator();

private:
    SRBGF_SectionTree_RootSection *Root;

    void MakeDistinctIfShared() {
        if (Root->GetReferenceCount() > 1)
            MakeDistinct();
    }
    static SRBGF_SectionTree_RootSection *NewDefaultRoot();
};
