#pragma once
// Record schemas and records. A schema is an ordered list of named, typed fields that lays out a
// record's storage (fields packed back to back in declaration order) and carries an MD4 checksum
// of its names and datatype names, by which schemas compare. A record is one row of values laid
// out by a schema. Both are handles over shared, counted bodies copied on the first write. Also:
// merging several schemas into one, and moving a record onto another schema.

#include "KVADT_Datatype.h"

#include "KV_Array.h"
#include "KV_Iterator.h"
#include "KV_MD4.h"
#include "KV_String.h"
#include "KV_UID.h"

#include <cstdint>
#include <vector>

class KVADT_FieldSchema {
public:
    KVADT_FieldSchema() = default;
    KVADT_FieldSchema(const KV_String &name, const KVADT_Datatype &datatype)
        : Name(name), Datatype(datatype) {}

    const KV_String &GetName() const { return Name; }
    const KVADT_Datatype &GetDatatype() const { return Datatype; }

    // Exact names and the same datatype.
    bool operator==(const KVADT_FieldSchema &other) const {
        return Name == other.Name && Datatype == other.Datatype;
    }
    bool operator!=(const KVADT_FieldSchema &other) const { return !(*this == other); }

private:
    KV_String Name;
    KVADT_Datatype Datatype;
};

uint32_t KV_Quick32BitHash(const KVADT_FieldSchema &field);
KV_Hasher &operator<<(KV_Hasher &h, const KVADT_FieldSchema &field);

class KVADT_RecordSchemaRef {
public:
    KVADT_RecordSchemaRef() = default;
    KVADT_RecordSchemaRef(const KVADT_RecordSchemaRef &) = delete;
    KVADT_RecordSchemaRef &operator=(const KVADT_RecordSchemaRef &) = delete;
    ~KVADT_RecordSchemaRef();

    int32_t GetReferenceCount() const { return ReferenceCount; }

private:
    friend class KVADT_RecordSchema;
    int32_t ReferenceCount = 0;
    KV_AutosizeArray<KVADT_FieldSchema> Fields;
    int32_t NumFields = 0;
    bool Consistent = false;
    KV_UID Checksum;
    int32_t TotalStoreageSize = 0;
    std::vector<int32_t> FieldOffsets;

    void ComputeDerivedData();
    void InsureConsistent() {
        if (!Consistent)
            ComputeDerivedData();
    }
};

class KVADT_RecordSchema {
public:
    // A new empty schema.
    KVADT_RecordSchema();
    KVADT_RecordSchema(const KVADT_RecordSchema &other);
    KVADT_RecordSchema &operator=(const KVADT_RecordSchema &other);
    ~KVADT_RecordSchema();

    // Appends the field (a name already present is appended again).
    void AddField(const KVADT_FieldSchema &field);
    void AddField(const KV_String &name, const KVADT_Datatype &datatype) {
        AddField(KVADT_FieldSchema(name, datatype));
    }
    void InsureDistinct();
    void MakeDistinct();

    int32_t GetNumFields() const { return Ref->NumFields; }
    // By name: blanks around the name are ignored and so is letter case; the first match wins.
    bool ContainsField(const KV_String &name) const { return GetFieldIndexIfExists(name) >= 0; }
    int32_t GetFieldIndexIfExists(const KV_String &name) const;
    // As GetFieldIndexIfExists, asserting that the field exists.
    int32_t GetFieldIndex(const KV_String &name) const;
    // The first field equal to the field schema (exact name and same datatype), or -1.
    int32_t GetFieldIndexIfExists(const KVADT_FieldSchema &field) const;

    const KVADT_FieldSchema &GetFieldSchema(int32_t index) const;
    const KV_String &GetFieldName(int32_t index) const { return GetFieldSchema(index).GetName(); }
    const KVADT_Datatype &GetFieldDatatype(int32_t index) const {
        return GetFieldSchema(index).GetDatatype();
    }

    int32_t GetTotalStoreageSize() const;
    int32_t GetFieldOffset(int32_t index) const;
    KV_UID GetChecksum() const;

    // The same body or equal checksums.
    bool operator==(const KVADT_RecordSchema &other) const;
    bool operator!=(const KVADT_RecordSchema &other) const { return !(*this == other); }

    const KVADT_RecordSchemaRef *GetRef() const { return Ref; }

private:
    KVADT_RecordSchemaRef *Ref;

    void Release();
    bool IndexInside(int32_t index) const;
};

uint32_t KV_Quick32BitHash(const KVADT_RecordSchema &schema);
KV_Hasher &operator<<(KV_Hasher &h, const KVADT_RecordSchema &schema);

// One schema holding every distinct field of the schemas, in order of first appearance.
KVADT_RecordSchema KVADT_Merge(KV_ReadOnlyIterator<KVADT_RecordSchema> schemas);

class KVADT_Record {
public:
    // The shared default record of the empty schema.
    KVADT_Record();
    // Every field constructed but not given its default: numbers hold indeterminate bytes until
    // AssignDefaultValueToAllFields or explicit assignments.
    explicit KVADT_Record(const KVADT_RecordSchema &schema);
    KVADT_Record(const KVADT_Record &other);
    KVADT_Record &operator=(const KVADT_Record &other);
    ~KVADT_Record();

    // Block identity: a copy equals its original until one of them is written.
    bool operator==(const KVADT_Record &other) const { return Data == other.Data; }
    bool operator!=(const KVADT_Record &other) const { return Data != other.Data; }

    const KVADT_RecordSchema &GetRecordSchema() const;
    int32_t GetNumFields() const { return GetRecordSchema().GetNumFields(); }
    KVADT_StoreageLocation AccessField_ReadOnly(int32_t index) const;
    // Un-shares the record first.
    KVADT_StoreageLocation AccessField_ReadWrite(int32_t index);
    void AssignDefaultValueToAllFields();
    void InsureDistinct();
    void MakeDistinct();
    // The number of fields as a 32-bit integer, then every value in field order.
    void Update(KV_Hasher &h) const;

    struct DataBlock;

private:
    DataBlock *Data;

    static DataBlock *Allocate(const KVADT_RecordSchema &schema);
    static void Release(DataBlock *data);
};

inline KV_Hasher &operator<<(KV_Hasher &h, const KVADT_Record &record) {
    record.Update(h);
    return h;
}

// The record itself when its schema equals the schema; otherwise a new record of the schema with
// defaults, and the value of every field that both schemas hold (same name and datatype).
KVADT_Record KVADT_ChangeRecordSchema(const KVADT_Record &record, const KVADT_RecordSchema &schema);

// --- typed access to record fields ---

namespace KVADT_RecordDetail {
// Whether the field exists and has the datatype; a failed check is reported with the text.
bool CheckFieldDatatype(const KVADT_Record &record, int32_t fieldIndex, const KVADT_Datatype &datatype,
                        const char *condition);
} // namespace KVADT_RecordDetail

template <class T, class Tag>
T KVADT_TypedDatatype<T, Tag>::GetValue(const KVADT_Record &record, int32_t fieldIndex) {
    if (!KVADT_RecordDetail::CheckFieldDatatype(record, fieldIndex, GetInstance(), Tag::Condition))
        return T();
    return GetValue(record.AccessField_ReadOnly(fieldIndex));
}

template <class T, class Tag>
void KVADT_TypedDatatype<T, Tag>::SetValue(KVADT_Record &record, int32_t fieldIndex, const T &value) {
    if (!KVADT_RecordDetail::CheckFieldDatatype(record, fieldIndex, GetInstance(), Tag::Condition))
        return;
    SetValue(record.AccessField_ReadWrite(fieldIndex), value);
}
