/*
 * Reads a dBase .dbf stream into a KVADT_Table and writes a table back in that format. Reading
 * tests the header counts against the stream length, turns the field descriptors into a schema
 * plus per-descriptor info, then decodes the records by walking both side by side. Writing scans
 * the table to size its columns, checks the format's limits, and only then emits header, rows and
 * the closing mark. Both directions rely on the same fixed byte offsets, so a layout change has to
 * be made in the reader and the writer together.
 */
#include "KVDBF_Utils.h"

#include "KV_Assert.h"
#include "KV_DateAndTime.h"
#include "KV_Exception.h"
#include "KV_SequenceNameGenerator.h"
#include "KV_StringStream.h"
#include "KV_ToString.h"

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

namespace {
const char SourceFile[] = "lib/KVDBF/KVDBF_Utils";

constexpr int32_t MinimumFileLength = 64;
constexpr int32_t DescriptorLength = 32;
constexpr int32_t MaxFieldWidth = 254;
constexpr unsigned char DescriptorTerminator = 13;
constexpr unsigned char EndOfFileMark = 26;
// Significant digits of the numbers written, and the widest column the decimals may fill.
constexpr int32_t SignificantDigits = 12;
// A budget shared by the characters left of the point and the decimals: with 5 on the left at most
// 12 decimals are kept, with 17 or more none.
constexpr int32_t NumericWidthForDecimals = 17;

const char NotADbfTitle[] = "Error opening DBF file";
const char NotADbfDescription[] = "This does not appear to be a valid .dbf file";
const char ReadingDescriptorsSentence[] =
    "This error occurred while attempting to read a .dbf database file.";
const char ReadingRecordsSentence[] = "This error occurred while reading a .dbf dBASE database file.";

// Assembles a little-endian value whatever the host's byte order; widening to unsigned first keeps
// the shift by 24 from overflowing a signed int. The hex bytes 10 27 00 00 give 10000.
int32_t Int32At(const unsigned char *p) {
    return static_cast<int32_t>(static_cast<uint32_t>(p[0]) | static_cast<uint32_t>(p[1]) << 8 |
                                static_cast<uint32_t>(p[2]) << 16 | static_cast<uint32_t>(p[3]) << 24);
}
int16_t Int16At(const unsigned char *p) {
    return static_cast<int16_t>(static_cast<uint16_t>(p[0] | p[1] << 8));
}

// The counts at byte offsets 4, 8 and 10: records including deleted ones, bytes before the first
// record, and bytes per record including its leading flag.
struct Header {
    int32_t NumRecords;
    int16_t HeaderLength;
    int16_t RecordLength;
};

// Reads from a stream whose length is known, refusing any read past its end with an error that
// names the file and the offset.
class CheckedReader {
public:
    CheckedReader(KV_SeekableStreamSource source, const KV_String &fileName)
        : Source(source), FileName(fileName), Length(source.GetLength()) {}

    int64_t GetLength() const { return Length; }
    int64_t GetPosition() const { return Source.GetPosition(); }
    void SetPosition(int64_t position) {
        // A position equal to Length is allowed: skipping a deleted last record lands there when
        // no closing mark follows.
        if (position < 0 || position > Length)
            Damaged(position, "the position lies outside the file");
        Source.SetPosition(position, KV_SeekableStreamSource::PositionReferencePoint_Start);
    }
    void Get(void *buffer, int32_t count) {
        const int64_t at = GetPosition();
        if (count < 0 || at + count > Length)
            Damaged(at, "the file ends before the data it announces");
        Source.Get(buffer, count);
    }
    void Skip(int32_t count) { SetPosition(GetPosition() + count); }

    [[noreturn]] void Damaged(int64_t offset, const char *what) const {
        KV_StringStream ss;
        ss << "The dBase file ";
        if (!FileName.IsEmpty())
            ss << "\"" << FileName << "\" ";
        ss << "is damaged at byte offset " << static_cast<long long>(offset) << ": " << what << ".";
        throw KV_Exception("Error reading DBF file", ss);
    }

private:
    KV_SeekableStreamSource Source;
    KV_String FileName;
    int64_t Length;
};

// Returns false instead of throwing, so it serves both as the test behind IsDBFFile and as the
// source of the counts for ReadTable.
bool ReadHeader(KV_SeekableStreamSource &source, Header &header) {
    const int64_t length = source.GetLength();
    if (length < MinimumFileLength)
        return false;
    unsigned char bytes[8];
    source.SetPosition(4, KV_SeekableStreamSource::PositionReferencePoint_Start);
    source.Get(bytes, 8);
    header.NumRecords = Int32At(bytes);
    header.HeaderLength = Int16At(bytes + 4);
    header.RecordLength = Int16At(bytes + 6);
    // The product is taken in 64 bits because both factors come from the file. A header of 97
    // bytes with 2 records of 20 needs 137 bytes; a longer file is accepted, which leaves room for
    // the end-of-file mark.
    return header.HeaderLength >= 64 && header.RecordLength >= 2 && header.NumRecords >= 0 &&
           length >= header.HeaderLength + static_cast<int64_t>(header.NumRecords) * header.RecordLength;
}

// The datatype a descriptor's type letter reads into, or none for a type that is skipped.
const KVADT_Datatype *DatatypeOfLetter(char letter, uint8_t decimals) {
    switch (letter) {
    case 'C':
        return &KVADT_String;
    case 'N':
        // The decimal count decides the type, so a KVADT_Double column that WriteTable stored
        // without decimals comes back as KVADT_Int32.
        return decimals != 0 ? &KVADT_Double : &KVADT_Int32;
    case 'F':
        return &KVADT_Double;
    case 'L':
        return &KVADT_KVDBF_Logical;
    case 'D':
        return &KVADT_Date;
    default:
        return nullptr;
    }
}

// Walks the 32-byte descriptors from offset 32 up to the terminator. info gets an entry for every
// descriptor, but the schema gains a field only for an accepted letter, so the indexes drift apart
// after a skipped one: with letters C, M, N, descriptor 2 is schema field 1.
KVADT_RecordSchema ReadDescriptors(CheckedReader &reader, KVDBF_Utils_FieldInfoStruct &info) {
    KVADT_RecordSchema schema;
    reader.SetPosition(32);
    int32_t index = 0;
    for (;; ++index) {
        // The first byte is read alone because the terminator is a single byte; a descriptor-sized
        // read there could run past the end of the file.
        unsigned char first;
        reader.Get(&first, 1);
        if (first == DescriptorTerminator)
            break;
        unsigned char d[DescriptorLength];
        d[0] = first;
        reader.Get(d + 1, DescriptorLength - 1);
        const void *zero = std::memchr(d, 0, 11);
        const int32_t nameLength =
            zero ? static_cast<int32_t>(static_cast<const unsigned char *>(zero) - d) : 11;
        const KV_String name(reinterpret_cast<const char *>(d), nameLength);
        const char letter = static_cast<char>(d[11]);
        const uint8_t width = d[16];
        const uint8_t decimals = d[17];
        const KVADT_Datatype *datatype = DatatypeOfLetter(letter, decimals);
        info.TypeAccepted[index] = datatype != nullptr;
        info.TypeLetter[index] = letter;
        info.Width[index] = width;
        info.DecimalCount[index] = decimals;
        if (datatype)
            schema.AddField(name, *datatype);
    }
    info.NumDescriptors = index;
    return schema;
}

KVADT_RecordSchema LoadSchemaImp(KV_SeekableStreamSource source, KVDBF_Utils_FieldInfoStruct &info,
                                 const KV_String &fileName) {
    // Thrown outside the try block, so this message goes out without the sentence about reading
    // descriptors.
    if (!KVDBF_Utils::IsDBFFile(source))
        throw KV_Exception(NotADbfTitle, NotADbfDescription);
    try {
        CheckedReader reader(source, fileName);
        return ReadDescriptors(reader, info);
    } catch (KV_Exception &e) {
        e.AppendToDescription(ReadingDescriptorsSentence);
        throw;
    }
}

// The whole text must be the number (leading blanks allowed); otherwise the marker value.
bool ReadInt32(const char *text, int32_t n, int32_t &value) {
    // Starting from true makes an empty text an error, since the converter is then not called.
    bool error = true;
    if (n > 0)
        value = KV_StringSubs::StringToInt32(text, n, error, 10);
    if (error)
        value = -9999;
    return !error;
}

bool ReadDouble(const char *text, int32_t n, double &value) {
    bool error = true;
    if (n > 0)
        value = KV_StringSubs::StringToDouble(text, n, error);
    if (error)
        value = -9999.0;
    return !error;
}

// Other characters, such as '?' or a blank, mean unknown and are not an error, so ReadTable never
// lists a logical cell as unreadable.
KVDBF_LogicalType ReadLogical(char c) {
    switch (c) {
    case 'F':
    case 'N':
    case 'f':
    case 'n':
        return KVDBF_Logical_False;
    case 'T':
    case 'Y':
    case 't':
    case 'y':
        return KVDBF_Logical_True;
    default:
        return KVDBF_Logical_Unknown;
    }
}

// On failure date keeps the default KV_Date assigned first, and ReadTable stores that. The text is
// split by position into four digits of year, two of month and two of day, then passed on in the
// order day, month, year.
bool ReadDate(const char *text, int32_t n, KV_Date &date) {
    date = KV_Date();
    if (n != 8)
        return false;
    int32_t year, month, day;
    if (!ReadInt32(text, 4, year) || !ReadInt32(text + 4, 2, month) || !ReadInt32(text + 6, 2, day))
        return false;
    if (!KV_Date::IsLegalDate(day, month, year))
        return false;
    date.Set(day, month, year);
    return true;
}

// --- writing ---

// The value rounded to 12 significant digits in positional notation, always with a point and
// without trailing zeros: 0.333333333333, "5.", 0.00012, "12000000.".
KV_String FormatSignificant(double value) {
    if (value == 0.0)
        return KV_String("0.");
    char buffer[64];
    // The value must be finite, which ChooseColumn checks before calling, because the parsing
    // below expects an exponent. One digit before the point and 11 after it make 12, so 1234.5
    // becomes 1.23450000000e+03.
    std::snprintf(buffer, sizeof buffer, "%.*e", SignificantDigits - 1, value);
    const char *p = buffer;
    KV_String out;
    if (*p == '-') {
        out.Append("-");
        ++p;
    }
    std::string digits;
    for (; *p && *p != 'e'; ++p)
        if (*p != '.')
            digits += *p;
    const int32_t exponent = std::atoi(p + 1);
    while (digits.size() > 1 && digits.back() == '0')
        digits.pop_back();
    const int32_t numDigits = static_cast<int32_t>(digits.size());
    std::string text;
    if (exponent >= 0) {
        // The first exponent + 1 digits form the whole part, filled with zeros once the digits run
        // out. Digits 12345 with exponent 3 give 1234.5; digits 12 with exponent 7 give 12000000
        // and a point.
        for (int32_t i = 0; i <= exponent; ++i)
            text += i < numDigits ? digits[i] : '0';
        text += '.';
        if (exponent + 1 < numDigits)
            text += digits.substr(exponent + 1);
    } else {
        text = "0.";
        // Digits 12 with exponent -4 get three zeros after the point, giving 0.00012.
        text.append(-exponent - 1, '0');
        text += digits;
    }
    out.Append(text.c_str(), static_cast<int32_t>(text.size()));
    return out;
}

struct Column {
    char Letter;
    int32_t Width;
    int32_t Decimals;
};

[[noreturn]] void RefuseWrite(const KV_String &what) {
    throw KV_Exception("Error writing DBF file", what);
}

// Fixes a field's layout before anything is written, which for numeric and text fields takes a
// full pass over the records. A datatype without a case of its own falls through to text, as
// formatted for display.
Column ChooseColumn(const KVADT_Table &table, int32_t field) {
    const KVADT_RecordSchema &schema = table.GetRecordSchema();
    const KVADT_Datatype &datatype = schema.GetFieldDatatype(field);
    if (datatype == KVADT_Bool || datatype == KVADT_KVDBF_Logical)
        return {'L', 1, 0};
    if (datatype == KVADT_Char)
        return {'C', 1, 0};
    if (datatype == KVADT_Date)
        return {'D', 8, 0};
    if (KVDBF_Utils::IsNumericDatatype(datatype)) {
        // left counts the characters before the point, minus sign included, and right the longest
        // fraction. They are maximised separately, since they may come from different records:
        // -12.5 and 0.125 give left 3 and right 3, thus 3 decimals and a width of 7.
        int32_t left = 1, right = 0;
        for (auto it = table.GetReadOnlyRecordIterator(); it.IsValid(); it.Increment()) {
            const double v = KVDBF_Utils::GetNumericValue(datatype, it.Value().AccessField_ReadOnly(field));
            if (!std::isfinite(v))
                continue; // written as a blank field
            const KV_String text = FormatSignificant(v);
            const int32_t point = text.FindIndexOfFirstOccurrence('.');
            KV_AssertText(point != KV_NoMatch, "NumDigitsLeftOfDecimalPoint != KV_NoMatch", SourceFile);
            if (point > left)
                left = point;
            if (text.GetLength() - point - 1 > right)
                right = text.GetLength() - point - 1;
        }
        // Decimals give way to the whole part: left 10 and right 12 leave room for 7 decimals, a
        // width of 18. As left is at least 1, decimals stay at 16 or below, within the 20 asserted
        // in WriteTable.
        const int32_t room = NumericWidthForDecimals - left > 0 ? NumericWidthForDecimals - left : 0;
        const int32_t decimals = right < room ? right : room;
        const int32_t width = decimals > 0 ? left + decimals + 1 : left;
        // Reached only when the whole part alone needs more than 254 characters, as for 1e300; the
        // decimals have dropped to 0 by then.
        if (width > MaxFieldWidth) {
            KV_StringStream ss;
            ss << "The values of the field \"" << schema.GetFieldName(field) << "\" need " << width
               << " characters; a dBase numeric field holds at most " << MaxFieldWidth << ".";
            RefuseWrite(ss);
        }
        return {'N', width, decimals};
    }
    // Starting at 1 gives an empty table, or a column of empty texts, the minimum width that
    // WriteTable asserts.
    int32_t width = 1;
    for (auto it = table.GetReadOnlyRecordIterator(); it.IsValid(); it.Increment()) {
        const int32_t n = datatype.FormatAsTextForDisplay(it.Value().AccessField_ReadOnly(field)).GetLength();
        if (n > width)
            width = n;
    }
    // Long texts are not refused as wide numbers are: the column stops at 254 and AppendText cuts
    // the rest.
    return {'C', width > MaxFieldWidth ? MaxFieldWidth : width, 0};
}

void PutByte(KV_String &out, int32_t byte) {
    out += static_cast<char>(byte & 0xFF);
}
void PutInt16(KV_String &out, int32_t v) {
    PutByte(out, v);
    PutByte(out, v >> 8);
}
void PutInt32(KV_String &out, int32_t v) {
    PutInt16(out, v);
    PutInt16(out, v >> 16);
}

// Exactly width bytes of the text, cut or padded with blanks.
void AppendText(KV_String &out, const KV_String &text, int32_t width, KV_String::JustifyType justify) {
    // n and pad add up to width, so the output has a fixed size; a text that is too long loses its
    // end, whichever justification is asked for.
    const int32_t n = text.GetLength() < width ? text.GetLength() : width;
    const int32_t pad = width - n;
    if (justify == KV_String::Justify_Right) {
        out.Append(' ', pad);
        out.Append(text.GetCharPtr(), n);
    } else if (justify == KV_String::Justify_Center) {
        out.Append(' ', pad / 2);
        out.Append(text.GetCharPtr(), n);
        out.Append(' ', pad - pad / 2);
    } else {
        out.Append(text.GetCharPtr(), n);
        out.Append(' ', pad);
    }
}

KV_String FormatFixed(double value, const Column &column) {
    // An infinite or NaN value yields an empty text, which AppendText turns into a column of
    // blanks.
    if (!std::isfinite(value))
        return KV_String();
    char buffer[400];
    std::snprintf(buffer, sizeof buffer, "%*.*f", column.Width, column.Decimals, value);
    return KV_String(buffer);
}

} // namespace

bool KVDBF_Utils::IsDBFFile(KV_SeekableStreamSource source) {
    Header header;
    return ReadHeader(source, header);
}

KVADT_RecordSchema KVDBF_Utils::LoadRecordSchema(KV_SeekableStreamSource source,
                                                 KVDBF_Utils_FieldInfoStruct *info,
                                                 const KV_String &fileName) {
    // Callers that want only the schema may pass null; the info is then collected here and
    // dropped.
    KVDBF_Utils_FieldInfoStruct scratch;
    return LoadSchemaImp(source, info ? *info : scratch, fileName);
}

KVADT_Table KVDBF_Utils::ReadTable(KV_SeekableStreamSource source, const KV_String &fileName,
                                   KVDBF_Utils_UnreadableCells *unreadable) {
    KVDBF_Utils_FieldInfoStruct info;
    // Called before the try block, so a failure in the descriptors is not also described as a
    // failure in the records.
    const KVADT_RecordSchema schema = LoadSchemaImp(source, info, fileName);
    try {
        CheckedReader reader(source, fileName);
        Header header;
        // LoadSchemaImp has already accepted the header but does not hand it out, so it is read
        // again for the counts.
        if (!ReadHeader(source, header))
            reader.Damaged(4, "the header's counts do not fit the file");
        KVADT_Table table(schema, KV_GetDefaultName() + " .DBF Table", header.NumRecords);
        if (schema.GetNumFields() == 0)
            return table;

        // A live record is read field by field without re-positioning, so its fields must fit the
        // record length; otherwise later records would be read from outside their place.
        int64_t fieldBytes = 0;
        // Skipped descriptors count too, since their bytes still occupy the record.
        for (int32_t d = 0; d < info.NumDescriptors; ++d)
            fieldBytes += info.Width.KV_Array<uint8_t>::operator[](d);
        if (1 + fieldBytes > header.RecordLength) {
            KV_StringStream ss;
            ss << "the fields take " << static_cast<long long>(fieldBytes)
               << " bytes, more than the record length of " << static_cast<int32_t>(header.RecordLength)
               << " allows";
            reader.Damaged(10, KV_String(ss).GetCharPtr());
        }

        std::vector<char> buffer(static_cast<size_t>(header.RecordLength));
        reader.SetPosition(header.HeaderLength);
        // One record object is refilled for each live row. Each accepted field is assigned on
        // every pass, with a marker or default when unreadable, so no value carries over from the
        // row before.
        KVADT_Record record(schema);
        record.AssignDefaultValueToAllFields();
        for (int32_t r = 0; r < header.NumRecords; ++r) {
            char flag;
            reader.Get(&flag, 1);
            // An asterisk in the flag byte marks a deleted record, which is passed over and takes
            // no row index in the table.
            if (flag == '*') {
                reader.Skip(header.RecordLength - 1);
                continue;
            }
            reader.Get(buffer.data(), static_cast<int32_t>(fieldBytes));
            const char *p = buffer.data();
            int32_t field = 0;
            for (int32_t d = 0; d < info.NumDescriptors; ++d) {
                const int32_t width = info.Width.KV_Array<uint8_t>::operator[](d);
                const char *text = p;
                p += width;
                // p has already moved past the bytes, but field stays put, because a skipped
                // descriptor has no place in the schema.
                if (!info.TypeAccepted.KV_Array<bool>::operator[](d))
                    continue;
                const KVADT_Datatype &datatype = schema.GetFieldDatatype(field);
                const KVADT_StoreageLocation location = record.AccessField_ReadWrite(field);
                bool ok = true;
                if (datatype == KVADT_String) {
                    // The text ends at the first zero byte, if there is one, then loses its
                    // trailing blanks, which undoes the padding from AppendText; leading blanks
                    // stay.
                    const void *zero = std::memchr(text, 0, width);
                    int32_t n = zero ? static_cast<int32_t>(static_cast<const char *>(zero) - text) : width;
                    while (n > 0 && text[n - 1] == ' ')
                        --n;
                    KVADT_StringDatatype::SetValue(location, KV_String(text, n));
                } else if (datatype == KVADT_Double) {
                    double v;
                    ok = ReadDouble(text, width, v);
                    KVADT_DoubleDatatype::SetValue(location, v);
                } else if (datatype == KVADT_Int32) {
                    int32_t v;
                    ok = ReadInt32(text, width, v);
                    KVADT_Int32Datatype::SetValue(location, v);
                } else if (datatype == KVADT_KVDBF_Logical) {
                    KVADT_KVDBF_LogicalDatatype::SetValue(location, ReadLogical(width > 0 ? text[0] : ' '));
                } else {
                    // Only KVADT_Date remains of the types DatatypeOfLetter hands out; a type
                    // added there needs its own branch above.
                    KV_Date date;
                    ok = ReadDate(text, width, date);
                    KVADT_DateDatatype::SetValue(location, date);
                }
                // The record is not appended yet, so the current count is the row index it will
                // get: with 4 rows stored, index 4. The field index refers to the schema, not to
                // the descriptors.
                if (!ok && unreadable)
                    unreadable->push_back({table.GetNumRecords(), field});
                ++field;
            }
            table.AppendRecord(record);
        }
        return table;
    } catch (KV_Exception &e) {
        e.AppendToDescription(ReadingRecordsSentence);
        throw;
    }
}

// Has to name the same types as GetNumericValue, whose assertion fails for a type listed only
// here.
bool KVDBF_Utils::IsNumericDatatype(const KVADT_Datatype &datatype) {
    return datatype == KVADT_Float || datatype == KVADT_Double || datatype == KVADT_Int32 ||
           datatype == KVADT_UInt32 || datatype == KVADT_UInt8 || datatype == KVADT_Int16 ||
           datatype == KVADT_UInt16;
}

double KVDBF_Utils::GetNumericValue(const KVADT_Datatype &datatype, KVADT_StoreageLocation location) {
    if (datatype == KVADT_Float)
        return KVADT_FloatDatatype::GetValue(location);
    if (datatype == KVADT_Double)
        return KVADT_DoubleDatatype::GetValue(location);
    if (datatype == KVADT_Int32)
        return KVADT_Int32Datatype::GetValue(location);
    if (datatype == KVADT_UInt32)
        return KVADT_UInt32Datatype::GetValue(location);
    if (datatype == KVADT_UInt8)
        return KVADT_UInt8Datatype::GetValue(location);
    if (datatype == KVADT_Int16)
        return KVADT_Int16Datatype::GetValue(location);
    if (datatype == KVADT_UInt16)
        return KVADT_UInt16Datatype::GetValue(location);
    KV_AssertFailed("false", SourceFile);
    return 0.0;
}

void KVDBF_Utils::OutputText(KV_StreamSink sink, const KV_String &text, int32_t width,
                             KV_String::JustifyType justify) {
    KV_String out;
    AppendText(out, text, width, justify);
    sink.Put(out.GetCharPtr(), out.GetLength());
}

// Columns are chosen and limits checked first, so a refused table puts nothing into the sink.
// After that the output goes straight through, which is why the lengths must be known before the
// header is built.
void KVDBF_Utils::WriteTable(KV_StreamSink sink, const KVADT_Table &table) {
    const KVADT_RecordSchema &schema = table.GetRecordSchema();
    const int32_t numFields = schema.GetNumFields();
    std::vector<Column> columns;
    columns.reserve(numFields);
    int64_t recordLength = 1;
    for (int32_t f = 0; f < numFields; ++f) {
        columns.push_back(ChooseColumn(table, f));
        recordLength += columns.back().Width;
    }
    // Both lengths are 16-bit header fields: a table beyond them cannot be described.
    const int64_t headerLength = 32 * static_cast<int64_t>(numFields) + 33;
    // The header takes 32 fixed bytes, 32 for each field and 1 terminator: 2 fields give 97 bytes,
    // and 2046 fields are the most that fit.
    if (headerLength > 0xFFFF || recordLength > 0xFFFF) {
        KV_StringStream ss;
        ss << "The table has " << numFields << " fields of " << static_cast<long long>(recordLength)
           << " bytes a record; a dBase file holds at most 65535 bytes of field descriptors and 65535 bytes "
              "a record.";
        RefuseWrite(ss);
    }

    KV_String header;
    const KV_Date::DMYType today = KV_Date::GetCurrentLocalDate().Get();
    PutByte(header, 3);
    PutByte(header, today.Year - 1900);
    PutByte(header, today.Month);
    PutByte(header, today.Day);
    PutInt32(header, table.GetNumRecords());
    PutInt16(header, static_cast<int32_t>(headerLength));
    PutInt16(header, static_cast<int32_t>(recordLength));
    // Bytes 12 to 31 are reserved except the language driver at 29.
    header.Append('\0', 17);
    PutByte(header, LanguageDriver_Windows1252);
    header.Append('\0', 2);
    for (int32_t f = 0; f < numFields; ++f) {
        const Column &c = columns[f];
        KV_AssertText(1 <= c.Width, "1 <= FieldWidthTable [FieldIndex]", SourceFile);
        KV_AssertText(c.Width <= MaxFieldWidth, "FieldWidthTable [FieldIndex] <= MaxFieldWidth", SourceFile);
        KV_AssertText(0 <= c.Decimals, "0 <= DecimalLocationTable [FieldIndex]", SourceFile);
        KV_AssertText(c.Decimals <= 20, "DecimalLocationTable [FieldIndex] <= 20", SourceFile);
        KV_String name = schema.GetFieldName(f);
        if (name.IsEmpty())
            name = "Not Named";
        const int32_t nameLength = name.GetLength() < 10 ? name.GetLength() : 10;
        // Keeping at most 10 characters guarantees a zero within the 11-byte name, where
        // ReadDescriptors looks for its end.
        header.Append(name.GetCharPtr(), nameLength);
        header.Append('\0', 11 - nameLength);
        PutByte(header, c.Letter);
        // Four zeros bring the width to byte 16 and the decimals to byte 17 of the descriptor; the
        // 14 after them complete its 32 bytes.
        header.Append('\0', 4);
        PutByte(header, c.Width);
        PutByte(header, c.Decimals);
        header.Append('\0', 14);
    }
    PutByte(header, DescriptorTerminator);
    sink.Put(header.GetCharPtr(), header.GetLength());

    KV_String row;
    for (auto it = table.GetReadOnlyRecordIterator(); it.IsValid(); it.Increment()) {
        const KVADT_Record &record = it.Value();
        row.SetLength(0);
        // A blank in the flag byte marks the record as live. From here the row grows by exactly
        // the column widths, so it matches the record length in the header.
        row += ' ';
        for (int32_t f = 0; f < numFields; ++f) {
            const Column &c = columns[f];
            const KVADT_Datatype &datatype = schema.GetFieldDatatype(f);
            const KVADT_StoreageLocation location = record.AccessField_ReadOnly(f);
            // These branches must agree with ChooseColumn, since each has to emit the width chosen
            // there: one byte for logicals, 8 for dates.
            if (IsNumericDatatype(datatype)) {
                AppendText(row, FormatFixed(GetNumericValue(datatype, location), c), c.Width,
                           KV_String::Justify_Right);
            } else if (datatype == KVADT_Bool) {
                row += KVADT_BoolDatatype::GetValue(location) ? 'Y' : 'N';
            } else if (datatype == KVADT_KVDBF_Logical) {
                const KVDBF_LogicalType v = KVADT_KVDBF_LogicalDatatype::GetValue(location);
                if (v != KVDBF_Logical_False && v != KVDBF_Logical_True && v != KVDBF_Logical_Unknown)
                    KV_AssertFailed("false", SourceFile);
                // ReadLogical maps these three characters back to the same values, so unknown
                // survives a round trip.
                row += v == KVDBF_Logical_False ? 'N' : v == KVDBF_Logical_True ? 'Y' : '?';
            } else if (datatype == KVADT_Date) {
                const KV_Date::DMYType d = KVADT_DateDatatype::GetValue(location).Get();
                char text[32];
                std::snprintf(text, sizeof text, "%04d%02d%02d", static_cast<int>(d.Year),
                              static_cast<int>(d.Month), static_cast<int>(d.Day));
                const KV_String SS(text);
                KV_AssertText(SS.GetLength() == 8, "SS.GetLength() == 8", SourceFile);
                AppendText(row, SS, 8, KV_String::Justify_Left);
            } else {
                AppendText(row, datatype.FormatAsTextForDisplay(location), c.Width, KV_String::Justify_Left);
            }
        }
        sink.Put(row.GetCharPtr(), row.GetLength());
    }
    // The mark follows the last row and is counted in neither the header length nor the record
    // count; ReadHeader does not ask for it.
    const char eof = static_cast<char>(EndOfFileMark);
    sink.Put(&eof, 1);
}
