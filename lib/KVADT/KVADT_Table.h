#pragma once
// KVADT_Table: a named list of records sharing one record schema, held by a counted handle over a
// shared body with copy on write (the record handles inside are shared too). It is what the dBase
// reader returns and the writer takes, and it renders itself as a plain-text table for reports.

#include "KVADT_Record.h"

#include "KV_Array.h"
#include "KV_Iterator.h"
#include "KV_MD4.h"
#include "KV_String.h"

#include <cstdint>

// How one column's values are justified; centred by default.
class KVADT_Table_ColumnFormatInfo {
public:
    KVADT_Table_ColumnFormatInfo() = default;
    explicit KVADT_Table_ColumnFormatInfo(KV_String::JustifyType justify) : Justify(justify) {}
    KV_String::JustifyType Justify = KV_String::Justify_Center;
};

// One entry per column from the first; columns beyond its end are centred.
class KVADT_Table_TableFormatInfo {
public:
    KV_Array<KVADT_Table_ColumnFormatInfo> Columns;
};

class KVADT_TableRef {
public:
    KVADT_TableRef() = default;
    KVADT_TableRef(const KVADT_TableRef &) = delete;
    KVADT_TableRef &operator=(const KVADT_TableRef &) = delete;
    ~KVADT_TableRef();
    int32_t GetReferenceCount() const { return ReferenceCount; }

private:
    friend class KVADT_Table;
    int32_t ReferenceCount = 0;
    KV_String Name;
    KVADT_RecordSchema RecordSchema;
    int32_t NumRecords = 0;
    KV_AutosizeArray<KVADT_Record> Records;
};

class KVADT_Table {
public:
    KVADT_Table();
    // Room for `capacity` records, a hint.
    KVADT_Table(const KVADT_RecordSchema &schema, const KV_String &name, int32_t capacity);
    KVADT_Table(const KVADT_Table &other);
    KVADT_Table &operator=(const KVADT_Table &other);
    ~KVADT_Table();

    // Body identity.
    bool operator==(const KVADT_Table &other) const { return Ref == other.Ref; }
    bool operator!=(const KVADT_Table &other) const { return Ref != other.Ref; }

    const KV_String &GetName() const { return Ref->Name; }
    void SetName(const KV_String &name);
    const KVADT_RecordSchema &GetRecordSchema() const { return Ref->RecordSchema; }
    int32_t GetNumRecords() const { return Ref->NumRecords; }
    // The record must have the table's schema (asserted); the handle is stored, not copied.
    void AppendRecord(const KVADT_Record &record);
    KV_ReadOnlyIterator<KVADT_Record> GetReadOnlyRecordIterator() const;
    // Un-shares the table first.
    KV_Iterator<KVADT_Record> GetReadWriteRecordIterator();
    void InsureDistinct();
    void MakeDistinct();

    KV_String FormatAsTextForDisplay() const;
    KV_String FormatAsTextForDisplay(const KVADT_Table_TableFormatInfo &format) const;

private:
    KVADT_TableRef *Ref;

    void Release();
};

// The name, the schema's checksum, the record count, then every record.
KV_Hasher &operator<<(KV_Hasher &h, const KVADT_Table &table);
