/*
 * Keeps a named list of record handles under one schema and prints it as a text grid. Table
 * handles share a counted body, and the methods that change it call InsureDistinct first.
 * Un-sharing a table copies its record handles, not their values; a record's block is copied
 * later, when that record is written. Printing takes two passes over the records, one to measure
 * the columns and one to write them.
 */
#include "KVADT_Table.h"

#include "KV_Assert.h"
#include "KV_StringStream.h"

#include <vector>

namespace {
const char SourceFile[] = "lib/KVADT/KVADT_Table";

// Pads with blanks to the width; a centred text puts an odd extra blank on the left.
KV_String Justify(const KV_String &text, int32_t width, KV_String::JustifyType justify) {
    // A text as long as the width or longer comes back whole, never cut. Centring 5 characters in
    // 8 leaves 3 blanks: 2 go left and 1 right.
    const int32_t extra = width - text.GetLength();
    if (extra <= 0)
        return text;
    int32_t left = 0;
    if (justify == KV_String::Justify_Right)
        left = extra;
    else if (justify == KV_String::Justify_Center)
        left = (extra + 1) / 2;
    KV_String out(' ', left);
    out.Append(text);
    out.Append(' ', extra - left);
    return out;
}
} // namespace

KVADT_TableRef::~KVADT_TableRef() {
    KV_AssertText(ReferenceCount == 0, "ReferenceCount == 0", SourceFile);
}

KVADT_Table::KVADT_Table() : Ref(new KVADT_TableRef) {
    ++Ref->ReferenceCount;
}

KVADT_Table::KVADT_Table(const KVADT_RecordSchema &schema, const KV_String &name, int32_t capacity)
    : KVADT_Table() {
    Ref->RecordSchema = schema;
    Ref->Name = name;
    // Fills the array with default records, which all share one block, merely to make room.
    // NumRecords stays 0, and iterators stop there, so the fillers are not seen as records.
    if (capacity > 0)
        Ref->Records.SetLength(capacity, KVADT_Record());
}

KVADT_Table::KVADT_Table(const KVADT_Table &other) : Ref(other.Ref) {
    ++Ref->ReferenceCount;
}

KVADT_Table &KVADT_Table::operator=(const KVADT_Table &other) {
    ++other.Ref->ReferenceCount;
    Release();
    Ref = other.Ref;
    return *this;
}

KVADT_Table::~KVADT_Table() {
    Release();
}

void KVADT_Table::Release() {
    KV_AssertText(Ref->ReferenceCount > 0, "ReferenceCount > 0", SourceFile);
    if (--Ref->ReferenceCount == 0)
        delete Ref;
}

void KVADT_Table::SetName(const KV_String &name) {
    InsureDistinct();
    Ref->Name = name;
}

void KVADT_Table::AppendRecord(const KVADT_Record &record) {
    InsureDistinct();
    KV_AssertText(record.GetRecordSchema() == Ref->RecordSchema, "Record.GetRecordSchema() == RecordSchema",
                  SourceFile);
    // Overwrites a filler while there is room and relies on the array to grow after that.
    Ref->Records[Ref->NumRecords++] = record;
}

KV_ReadOnlyIterator<KVADT_Record> KVADT_Table::GetReadOnlyRecordIterator() const {
    return Ref->Records.GetIterator(0, Ref->NumRecords);
}

KV_Iterator<KVADT_Record> KVADT_Table::GetReadWriteRecordIterator() {
    // Splits the table body only. Each record still shares its block with other handles until it
    // is written through AccessField_ReadWrite.
    InsureDistinct();
    return Ref->Records.GetIterator(0, Ref->NumRecords);
}

void KVADT_Table::InsureDistinct() {
    if (Ref->ReferenceCount > 1)
        MakeDistinct();
}

void KVADT_Table::MakeDistinct() {
    KV_AssertText(Ref->GetReferenceCount() > 1, "Ref->GetReferenceCount() > 1", SourceFile);
    auto *copy = new KVADT_TableRef;
    copy->Name = Ref->Name;
    copy->RecordSchema = Ref->RecordSchema;
    copy->NumRecords = Ref->NumRecords;
    // Takes over the full array length, so room reserved at construction survives the copy; only
    // the first NumRecords handles are then assigned.
    copy->Records.SetLength(Ref->Records.GetLength(), KVADT_Record());
    for (int32_t i = 0; i < Ref->NumRecords; ++i)
        copy->Records.KV_Array<KVADT_Record>::operator[](i) =
            Ref->Records.KV_Array<KVADT_Record>::operator[](i);
    copy->ReferenceCount = 1;
    Release();
    Ref = copy;
    KV_AssertText(Ref->GetReferenceCount() == 1, "Ref->GetReferenceCount() == 1", SourceFile);
}

KV_String KVADT_Table::FormatAsTextForDisplay() const {
    return FormatAsTextForDisplay(KVADT_Table_TableFormatInfo());
}

KV_String KVADT_Table::FormatAsTextForDisplay(const KVADT_Table_TableFormatInfo &format) const {
    KV_StringStream ss;
    const KV_String &name = Ref->Name;
    if (!name.IsEmpty()) {
        ss << "    " << name << nl;
        // The underline starts one column before the name and ends one after it: a name of 5
        // characters gets 7 signs.
        ss << "   " << KV_String('=', name.GetLength() + 2) << nl;
        ss << nl;
    }
    const KVADT_RecordSchema &schema = Ref->RecordSchema;
    const int32_t numColumns = schema.GetNumFields();
    // Without columns the text ends after the title, if there is one, even when the table holds
    // records.
    if (numColumns == 0)
        return ss;

    // Each column is as wide as its longest text, heading included, so Justify pads every cell
    // below to the full width and the columns line up.
    std::vector<int32_t> widths(numColumns);
    for (int32_t c = 0; c < numColumns; ++c)
        widths[c] = schema.GetFieldName(c).GetLength();
    for (auto it = GetReadOnlyRecordIterator(); it.IsValid(); it.Increment())
        for (int32_t c = 0; c < numColumns; ++c) {
            const int32_t n = schema.GetFieldDatatype(c)
                                  .FormatAsTextForDisplay(it.Value().AccessField_ReadOnly(c))
                                  .GetLength();
            if (n > widths[c])
                widths[c] = n;
        }

    // Two blanks go between neighbouring columns. Widths 2, 5 and 4 give 2 * 2 + 11 = 15 dashes.
    int32_t ruleLength = 2 * (numColumns - 1);
    for (int32_t c = 0; c < numColumns; ++c) {
        if (c > 0)
            ss << "  ";
        ss << Justify(schema.GetFieldName(c), widths[c], KV_String::Justify_Center);
        ruleLength += widths[c];
    }
    ss << nl << KV_String('-', ruleLength) << nl;

    const int32_t numFormats = format.Columns.GetLength();
    for (auto it = GetReadOnlyRecordIterator(); it.IsValid(); it.Increment()) {
        for (int32_t c = 0; c < numColumns; ++c) {
            if (c > 0)
                ss << "  ";
            // The format applies to values only; headings are centred whatever it says. Columns
            // without an entry fall back to centred, so an empty format is valid.
            const KV_String::JustifyType justify =
                c < numFormats ? format.Columns[c].Justify : KV_String::Justify_Center;
            ss << Justify(
                schema.GetFieldDatatype(c).FormatAsTextForDisplay(it.Value().AccessField_ReadOnly(c)),
                widths[c], justify);
        }
        ss << nl;
    }
    return ss;
}

KV_Hasher &operator<<(KV_Hasher &h, const KVADT_Table &table) {
    // Feeds contents, not identity: two tables with separate bodies but equal names, schemas and
    // values hash alike, although operator== tells them apart.
    h << table.GetName() << table.GetRecordSchema().GetChecksum() << table.GetNumRecords();
    for (auto it = table.GetReadOnlyRecordIterator(); it.IsValid(); it.Increment())
        h << it.Value();
    return h;
}
