/*
 * Implements schemas and records as counted handles that share a body until one is written. A
 * schema works out offsets, size and checksum only when one is asked for, and adding a field makes
 * them stale again. A record is one block, a header followed by packed values, and the schema kept
 * in the header drives construction, copying, hashing and destruction of each value. Writers call
 * InsureDistinct first; it may swap the body, so references into the old one must be fetched again
 * afterwards.
 */
#include "KVADT_Record.h"

#include "KV_Assert.h"
#include "KV_Set.h"

#include <new>

namespace {
const char SourceFile[] = "lib/KVADT/KVADT_Record";
}

// --- field schemas ---

uint32_t KV_Quick32BitHash(const KVADT_FieldSchema &field) {
    // Equal fields hash alike, since they share both names. The reverse does not hold: XOR is
    // symmetric, and two datatypes may carry the same name, so a match still has to be confirmed
    // with operator==.
    return field.GetName().Hash(KV_String::CaseCompare_Sensitive) ^
           field.GetDatatype().GetName().Hash(KV_String::CaseCompare_Sensitive);
}

KV_Hasher &operator<<(KV_Hasher &h, const KVADT_FieldSchema &field) {
    return h << field.GetName() << field.GetDatatype();
}

// --- record schemas ---

KVADT_RecordSchemaRef::~KVADT_RecordSchemaRef() {
    KV_AssertText(ReferenceCount == 0, "ReferenceCount == 0", SourceFile);
}

// Walks the fields once in declaration order. A one-byte field followed by an eight-byte one gets
// offsets 0 and 1 and a total of 9, without padding. The names enter the checksum in the same
// order, so swapping two different fields gives a different schema.
void KVADT_RecordSchemaRef::ComputeDerivedData() {
    KV_AssertText(!Consistent, "not Consistent", SourceFile);
    FieldOffsets.assign(NumFields, 0);
    int32_t offset = 0;
    KV_Hasher h;
    h << NumFields;
    for (int32_t i = 0; i < NumFields; ++i) {
        const KVADT_FieldSchema &field = Fields.KV_Array<KVADT_FieldSchema>::operator[](i);
        FieldOffsets[i] = offset;
        offset += field.GetDatatype().GetSize();
        h << field.GetName() << field.GetDatatype().GetName();
    }
    TotalStoreageSize = offset;
    Checksum = h.GetHash();
    Consistent = true;
}

KVADT_RecordSchema::KVADT_RecordSchema() : Ref(new KVADT_RecordSchemaRef) {
    ++Ref->ReferenceCount;
}

KVADT_RecordSchema::KVADT_RecordSchema(const KVADT_RecordSchema &other) : Ref(other.Ref) {
    ++Ref->ReferenceCount;
}

KVADT_RecordSchema &KVADT_RecordSchema::operator=(const KVADT_RecordSchema &other) {
    // Counting up before Release keeps self-assignment from deleting the body that is about to be
    // kept.
    ++other.Ref->ReferenceCount;
    Release();
    Ref = other.Ref;
    return *this;
}

KVADT_RecordSchema::~KVADT_RecordSchema() {
    Release();
}

void KVADT_RecordSchema::Release() {
    KV_AssertText(Ref->ReferenceCount > 0, "ReferenceCount > 0", SourceFile);
    if (--Ref->ReferenceCount == 0)
        delete Ref;
}

void KVADT_RecordSchema::AddField(const KVADT_FieldSchema &field) {
    InsureDistinct();
    // Writes one past the last field and relies on the array to grow; NumFields, not the array's
    // length, says how many fields there are.
    Ref->Fields[Ref->NumFields++] = field;
    Ref->Consistent = false;
}

void KVADT_RecordSchema::InsureDistinct() {
    if (Ref->ReferenceCount > 1)
        MakeDistinct();
}

void KVADT_RecordSchema::MakeDistinct() {
    KV_AssertText(Ref->GetReferenceCount() > 1, "Ref->GetReferenceCount() > 1", SourceFile);
    // The new body starts out inconsistent, so offsets and checksum are not copied but computed
    // again on demand.
    auto *copy = new KVADT_RecordSchemaRef;
    for (int32_t i = 0; i < Ref->NumFields; ++i)
        copy->Fields[i] = Ref->Fields.KV_Array<KVADT_FieldSchema>::operator[](i);
    copy->NumFields = Ref->NumFields;
    copy->ReferenceCount = 1;
    Release();
    Ref = copy;
    KV_AssertText(Ref->GetReferenceCount() == 1, "Ref->GetReferenceCount() == 1", SourceFile);
}

bool KVADT_RecordSchema::IndexInside(int32_t index) const {
    const bool inside = index >= 0 && index < Ref->NumFields;
    KV_AssertText(inside, "FieldIndex < NumFields", SourceFile);
    return inside;
}

int32_t KVADT_RecordSchema::GetFieldIndexIfExists(const KV_String &name) const {
    // Only the argument is stripped; stored names are compared as they stand, letter case aside.
    // With fields ID and SPEED, "  speed " gives 1.
    const KV_String wanted = KV_Strip(name, Strip_Both, ' ');
    for (int32_t i = 0; i < Ref->NumFields; ++i)
        if (Ref->Fields.KV_Array<KVADT_FieldSchema>::operator[](i).GetName().CompareTo(
                wanted, KV_String::CaseCompare_Ignore) == 0)
            return i;
    return -1;
}

int32_t KVADT_RecordSchema::GetFieldIndex(const KV_String &name) const {
    const int32_t FieldIndex = GetFieldIndexIfExists(name);
    KV_Assert(FieldIndex >= 0, SourceFile);
    return FieldIndex;
}

int32_t KVADT_RecordSchema::GetFieldIndexIfExists(const KVADT_FieldSchema &field) const {
    for (int32_t i = 0; i < Ref->NumFields; ++i)
        if (Ref->Fields.KV_Array<KVADT_FieldSchema>::operator[](i) == field)
            return i;
    return -1;
}

const KVADT_FieldSchema &KVADT_RecordSchema::GetFieldSchema(int32_t index) const {
    static const KVADT_FieldSchema None;
    return IndexInside(index) ? Ref->Fields.KV_Array<KVADT_FieldSchema>::operator[](index) : None;
}

int32_t KVADT_RecordSchema::GetTotalStoreageSize() const {
    Ref->InsureConsistent();
    return Ref->TotalStoreageSize;
}

int32_t KVADT_RecordSchema::GetFieldOffset(int32_t index) const {
    if (!IndexInside(index))
        return 0;
    Ref->InsureConsistent();
    return Ref->FieldOffsets[index];
}

KV_UID KVADT_RecordSchema::GetChecksum() const {
    Ref->InsureConsistent();
    return Ref->Checksum;
}

bool KVADT_RecordSchema::operator==(const KVADT_RecordSchema &other) const {
    // Handles to one body are equal without computing a checksum. Otherwise the checksums decide,
    // and they take in datatype names, not datatype objects.
    return Ref == other.Ref || GetChecksum() == other.GetChecksum();
}

uint32_t KV_Quick32BitHash(const KVADT_RecordSchema &schema) {
    return schema.GetChecksum().GetWord(3);
}

KV_Hasher &operator<<(KV_Hasher &h, const KVADT_RecordSchema &schema) {
    return h << schema.GetChecksum();
}

KVADT_RecordSchema KVADT_Merge(KV_ReadOnlyIterator<KVADT_RecordSchema> schemas) {
    if (!schemas.IsValid())
        return KVADT_RecordSchema();
    // Shares the first schema's body. A single schema is returned as that very body; with more,
    // the first AddField below splits off a copy and leaves the input alone.
    KVADT_RecordSchema result = schemas.Value();
    schemas.Increment();
    if (!schemas.IsValid())
        return result;
    KV_Set<KVADT_FieldSchema> seen;
    for (int32_t i = 0; i < result.GetNumFields(); ++i)
        seen.Add(result.GetFieldSchema(i));
    for (; schemas.IsValid(); schemas.Increment()) {
        const KVADT_RecordSchema &schema = schemas.Value();
        // Add reports whether the field was new. Field equality includes the datatype, so an
        // integer "a" and a double "a" both end up in the result.
        for (int32_t i = 0; i < schema.GetNumFields(); ++i)
            if (seen.Add(schema.GetFieldSchema(i)))
                result.AddField(schema.GetFieldSchema(i));
    }
    return result;
}

// --- records ---

struct KVADT_Record::DataBlock {
    explicit DataBlock(const KVADT_RecordSchema &schema) : Schema(schema) {}
    // Starts at zero; the code that calls Allocate sets the first count.
    int32_t ReferenceCount = 0;
    KVADT_RecordSchema Schema;
    // Values begin right behind the header in the same allocation. They are packed, so a value may
    // lie at an unaligned address.
    unsigned char *Storage() { return reinterpret_cast<unsigned char *>(this + 1); }
};

// Constructs the header only. The caller must construct each field in the raw storage before the
// block can go to Release, which destructs them all.
KVADT_Record::DataBlock *KVADT_Record::Allocate(const KVADT_RecordSchema &schema) {
    void *memory = ::operator new(sizeof(DataBlock) + static_cast<size_t>(schema.GetTotalStoreageSize()));
    auto *data = new (memory) DataBlock(schema);
    return data;
}

void KVADT_Record::Release(DataBlock *data) {
    KV_AssertText(data->ReferenceCount > 0, "AccessReferenceCount (Data) > 0", SourceFile);
    if (--data->ReferenceCount > 0)
        return;
    // The block's own schema tells where the values lie, so they are destructed first and the
    // header last. The header was placed into memory from ::operator new, hence the separate
    // destructor call and delete.
    const KVADT_RecordSchema &schema = data->Schema;
    for (int32_t i = 0; i < schema.GetNumFields(); ++i)
        schema.GetFieldDatatype(i).Destruct(
            KVADT_StoreageLocation(data->Storage() + schema.GetFieldOffset(i)));
    data->~DataBlock();
    ::operator delete(data);
}

namespace {
// The one record of the empty schema that default-constructed records share.
const KVADT_Record &DefaultRecord() {
    // Must use the schema constructor: the default constructor copies this record and would come
    // back here. The static handle keeps a count of its own, so writing through a
    // default-constructed record finds the block shared and copies it first.
    static const KVADT_Record record{KVADT_RecordSchema()};
    return record;
}
} // namespace

KVADT_Record::KVADT_Record() : KVADT_Record(DefaultRecord()) {}

KVADT_Record::KVADT_Record(const KVADT_RecordSchema &schema) : Data(Allocate(schema)) {
    ++Data->ReferenceCount;
    for (int32_t i = 0; i < schema.GetNumFields(); ++i)
        schema.GetFieldDatatype(i).Construct(Data->Storage() + schema.GetFieldOffset(i));
}

KVADT_Record::KVADT_Record(const KVADT_Record &other) : Data(other.Data) {
    ++Data->ReferenceCount;
}

KVADT_Record &KVADT_Record::operator=(const KVADT_Record &other) {
    ++other.Data->ReferenceCount;
    Release(Data);
    Data = other.Data;
    return *this;
}

KVADT_Record::~KVADT_Record() {
    Release(Data);
}

const KVADT_RecordSchema &KVADT_Record::GetRecordSchema() const {
    return Data->Schema;
}

KVADT_StoreageLocation KVADT_Record::AccessField_ReadOnly(int32_t index) const {
    return KVADT_StoreageLocation(Data->Storage() + Data->Schema.GetFieldOffset(index));
}

KVADT_StoreageLocation KVADT_Record::AccessField_ReadWrite(int32_t index) {
    // May replace Data, so the address is worked out afterwards. A location taken from this handle
    // earlier can still point into the block left to the other handles.
    InsureDistinct();
    return KVADT_StoreageLocation(Data->Storage() + Data->Schema.GetFieldOffset(index));
}

void KVADT_Record::AssignDefaultValueToAllFields() {
    InsureDistinct();
    // Taken after InsureDistinct, which may swap the block this refers into. The block is private
    // by now, so the loop may write through the read-only accessor.
    const KVADT_RecordSchema &schema = Data->Schema;
    for (int32_t i = 0; i < schema.GetNumFields(); ++i)
        schema.GetFieldDatatype(i).AssignDefaultValue(AccessField_ReadOnly(i));
}

void KVADT_Record::InsureDistinct() {
    if (Data->ReferenceCount > 1)
        MakeDistinct();
}

void KVADT_Record::MakeDistinct() {
    KV_AssertText(Data->ReferenceCount > 1, "AccessReferenceCount (Data) > 1", SourceFile);
    DataBlock *copy = Allocate(Data->Schema);
    const KVADT_RecordSchema &schema = Data->Schema;
    // The target is raw memory, so values are copy-constructed, not assigned. Both blocks share
    // one schema body, so the same offsets fit both.
    for (int32_t i = 0; i < schema.GetNumFields(); ++i)
        schema.GetFieldDatatype(i).CopyConstruct(copy->Storage() + schema.GetFieldOffset(i),
                                                 AccessField_ReadOnly(i));
    copy->ReferenceCount = 1;
    Release(Data);
    Data = copy;
    KV_AssertText(Data->ReferenceCount == 1, "AccessReferenceCount (Data) == 1", SourceFile);
}

void KVADT_Record::Update(KV_Hasher &h) const {
    const KVADT_RecordSchema &schema = Data->Schema;
    h << schema.GetNumFields();
    for (int32_t i = 0; i < schema.GetNumFields(); ++i)
        schema.GetFieldDatatype(i).Update(h, AccessField_ReadOnly(i));
}

KVADT_Record KVADT_ChangeRecordSchema(const KVADT_Record &record, const KVADT_RecordSchema &schema) {
    const KVADT_RecordSchema &old = record.GetRecordSchema();
    if (old == schema)
        return record;
    KVADT_Record result(schema);
    result.AssignDefaultValueToAllFields();
    for (int32_t i = 0; i < old.GetNumFields(); ++i) {
        // An old field whose exact name or datatype has no match is dropped. If the old schema
        // holds equal fields twice, both map to the same first match and the later value stays.
        const int32_t j = schema.GetFieldIndexIfExists(old.GetFieldSchema(i));
        if (j >= 0)
            schema.GetFieldDatatype(j).Assign(result.AccessField_ReadWrite(j),
                                              record.AccessField_ReadOnly(i));
    }
    return result;
}

namespace KVADT_RecordDetail {
bool CheckFieldDatatype(const KVADT_Record &record, int32_t fieldIndex, const KVADT_Datatype &datatype,
                        const char *condition) {
    const KVADT_RecordSchema &schema = record.GetRecordSchema();
    // The range test comes first, so a bad index is reported once, with the caller's text, and
    // never reaches GetFieldSchema.
    const bool ok = fieldIndex >= 0 && fieldIndex < schema.GetNumFields() &&
                    schema.GetFieldSchema(fieldIndex).GetDatatype() == datatype;
    // A field of another datatype is never read or written: its storage may be smaller.
    KV_AssertText(ok, condition, SourceFile);
    return ok;
}
} // namespace KVADT_RecordDetail
