/*
 * Runs the dBase writer and reader on bytes held in memory and compares the result with values
 * worked out by hand. A table goes through the writer into a string, small helpers decode its
 * header and descriptors at fixed byte offsets without using the reader, and the same string is
 * then read back. Other tests feed the reader files built byte by byte or taken from the test data
 * folder, damaged ones among them. One test writes a real file and lets ogrinfo confirm it when
 * that program is installed.
 */
#include "KVDBF_Utils.h"

#include "KV_Assert.h"
#include "KV_DateAndTime.h"
#include "KV_Exception.h"
#include "KV_FileStreamSink.h"
#include "KV_FileStreamSource.h"
#include "KV_RawMemorySource.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <limits>
#include <sstream>
#include <string>

#include "SondrelProgramText.h"
#include "SondrelTestProcess.h"
#include <unistd.h>

namespace {

// The length is passed along, so a zero byte inside the text stays part of the result and shows up
// in a comparison.
std::string Str(const KV_String &s) {
    return std::string(s.GetCharPtr(), s.GetLength());
}

// A sink that appends to a string the test owns.
class StringSinkReference : public KV_StreamSinkReference {
public:
    // Keeps a reference, so the string has to outlive the sink. Write declares the string first
    // and returns it after the sink's statement has ended.
    explicit StringSinkReference(std::string &out) : Out(out) {}
    void Put(const void *data, int32_t count) override { Out.append(static_cast<const char *>(data), count); }

private:
    std::string &Out;
};

std::string Write(const KVADT_Table &table) {
    std::string bytes;
    KVDBF_Utils::WriteTable(KV_StreamSink(new StringSinkReference(bytes)), table);
    return bytes;
}

// Takes a pointer into the caller's string, so the tests pass strings that live until the read is
// over.
KV_SeekableStreamSource Source(const std::string &bytes) {
    return KV_CreateRawMemoryStreamSource(bytes.data(), static_cast<int32_t>(bytes.size()));
}

// The fixed name is what the tests of damaged files expect to find quoted in the error text.
KVADT_Table Read(const std::string &bytes, KVDBF_Utils_UnreadableCells *unreadable = nullptr) {
    return KVDBF_Utils::ReadTable(Source(bytes), "test.dbf", unreadable);
}

// Joins an exception's name and description with a bar, so that one string comparison covers both.
// An exception of another type passes through and fails the test that called this.
std::string Describe(const std::function<void()> &f) {
    try {
        f();
    } catch (const KV_Exception &e) {
        return Str(e.GetName()) + "|" + Str(e.GetDescription());
    }
    return "no exception";
}

struct FieldDescriptor {
    std::string Name;
    char Letter;
    int Width;
    int Decimals;
};

// Descriptors follow the 32-byte file header at 32 bytes each, so index 2 starts at byte 96. A
// name filling all 11 bytes has no zero byte, which is why strnlen bounds the search. Width and
// decimals pass through unsigned char, or a width of 254 would come out as -2.
FieldDescriptor DescriptorAt(const std::string &bytes, int index) {
    const char *d = bytes.data() + 32 + 32 * index;
    return {std::string(d, strnlen(d, 11)), d[11], static_cast<unsigned char>(d[16]),
            static_cast<unsigned char>(d[17])};
}

// Low byte first. The result is signed like the 16-bit lengths the reader sees: a header length of
// 32769 comes out as -32767, and a test that wants the unsigned value has to cast it.
int16_t Int16At(const std::string &bytes, int offset) {
    return static_cast<int16_t>(static_cast<unsigned char>(bytes[offset]) |
                                static_cast<unsigned char>(bytes[offset + 1]) << 8);
}

// The text of field `field` in record `record` of a written file.
std::string FieldText(const std::string &bytes, int record, int field) {
    // A record starts with its one-byte deletion mark, hence the + 1 below; the widths of the
    // fields before the wanted one are added after that. In the mixed table, with a header of 289
    // and records of 44 bytes, record 1 field 1 starts at 289 + 44 + 1 + 4 = 338.
    const int headerLength = Int16At(bytes, 8), recordLength = Int16At(bytes, 10);
    int offset = headerLength + record * recordLength + 1;
    for (int f = 0; f < field; ++f)
        offset += DescriptorAt(bytes, f).Width;
    return bytes.substr(offset, DescriptorAt(bytes, field).Width);
}

// One table of every column kind the files carry.
KVADT_Table MixedTable() {
    // The columns include kinds that do not keep their type in a file: a bool and a logical both
    // become 'L', a single character becomes 'C'. Tests that read the table back have to allow for
    // this.
    KVADT_RecordSchema s;
    s.AddField("ID", KVADT_Int32);
    s.AddField("LEVEL", KVADT_Double);
    s.AddField("NAME", KVADT_String);
    s.AddField("SEEN", KVADT_Date);
    s.AddField("ACTIVE", KVADT_Bool);
    s.AddField("STATE", KVADT_KVDBF_Logical);
    s.AddField("GRADE", KVADT_Char);
    s.AddField("THIRD", KVADT_Double);
    KVADT_Table t(s, "Mixed", 3);
    struct Row {
        int32_t Id;
        double Level;
        const char *Name;
        KV_Date Seen;
        bool Active;
        KVDBF_LogicalType State;
        char Grade;
        double Third;
    };
    // The values are picked to decide the column formats: -120 is the widest ID, 1.25 calls for
    // two decimals, and 1/3 has no finite decimal form and so runs into the writer's limit on
    // decimals. KV_Date takes day, month, year, so the first date is 5 January 2024.
    const Row rows[] = {
        {7, 1.25, "Runway 09", KV_Date(5, 1, 2024), true, KVDBF_Logical_True, 'A', 1.0 / 3.0},
        {-120, 3.5, "Tower", KV_Date(31, 12, 1999), false, KVDBF_Logical_False, 'B', 2.0},
        {0, -3, "", KV_Date(1, 3, 2000), true, KVDBF_Logical_Unknown, 'C', 0.5},
    };
    for (const Row &r : rows) {
        KVADT_Record rec(s);
        rec.AssignDefaultValueToAllFields();
        KVADT_Int32Datatype::SetValue(rec, 0, r.Id);
        KVADT_DoubleDatatype::SetValue(rec, 1, r.Level);
        KVADT_StringDatatype::SetValue(rec, 2, r.Name);
        KVADT_DateDatatype::SetValue(rec, 3, r.Seen);
        KVADT_BoolDatatype::SetValue(rec, 4, r.Active);
        KVADT_KVDBF_LogicalDatatype::SetValue(rec, 5, r.State);
        KVADT_CharDatatype::SetValue(rec, 6, r.Grade);
        KVADT_DoubleDatatype::SetValue(rec, 7, r.Third);
        t.AppendRecord(rec);
    }
    return t;
}

std::string DataDir() {
    return SONDREL_TEST_DATA_DIR;
}

} // namespace

TEST(KVDBF_Write, ColumnWidthsDecimalsAndFieldTexts) {
    const std::string bytes = Write(MixedTable());
    ASSERT_EQ(bytes[0], 3);
    // 32 bytes of file header, eight descriptors of 32 bytes and one terminator byte make 289.
    EXPECT_EQ(Int16At(bytes, 8), 32 * 8 + 33);
    struct Expected {
        const char *Name;
        char Letter;
        int Width;
        int Decimals;
    };
    // Widths follow the widest text in each column. ID is 4 for "-120"; LEVEL is 5 because 1.25
    // sets two decimals for the whole column and -3 then becomes "-3.00"; THIRD is 14, the two
    // characters "0." and twelve decimals.
    const Expected expected[] = {{"ID", 'N', 4, 0},    {"LEVEL", 'N', 5, 2},  {"NAME", 'C', 9, 0},
                                 {"SEEN", 'D', 8, 0},  {"ACTIVE", 'L', 1, 0}, {"STATE", 'L', 1, 0},
                                 {"GRADE", 'C', 1, 0}, {"THIRD", 'N', 14, 12}};
    // Starts at 1 for the deletion mark in front of the fields; the eight widths bring it to 44.
    int recordLength = 1;
    for (int f = 0; f < 8; ++f) {
        const FieldDescriptor d = DescriptorAt(bytes, f);
        EXPECT_EQ(d.Name, expected[f].Name);
        EXPECT_EQ(d.Letter, expected[f].Letter) << d.Name;
        EXPECT_EQ(d.Width, expected[f].Width) << d.Name;
        EXPECT_EQ(d.Decimals, expected[f].Decimals) << d.Name;
        recordLength += d.Width;
    }
    EXPECT_EQ(Int16At(bytes, 10), recordLength);
    // Byte 13 closes the descriptor list and byte 26 closes the file. The total size is 289 + 3 x
    // 44 + 1 = 422.
    EXPECT_EQ(bytes[32 + 32 * 8], 13);
    EXPECT_EQ(bytes.back(), 26);
    EXPECT_EQ(static_cast<int>(bytes.size()), 32 * 8 + 33 + 3 * recordLength + 1);

    // Numbers are right-justified and texts left-justified, both filled with blanks to the column
    // width. An empty name is therefore nine blanks, and an unknown logical is a question mark.
    const char *texts[3][8] = {
        {"   7", " 1.25", "Runway 09", "20240105", "Y", "Y", "A", "0.333333333333"},
        {"-120", " 3.50", "Tower    ", "19991231", "N", "N", "B", "2.000000000000"},
        {"   0", "-3.00", "         ", "20000301", "Y", "?", "C", "0.500000000000"},
    };
    for (int r = 0; r < 3; ++r)
        for (int f = 0; f < 8; ++f)
            EXPECT_EQ(FieldText(bytes, r, f), texts[r][f]) << r << "," << f;
}

TEST(KVDBF_Write, ReadsBackEqual) {
    const KVADT_Table written = MixedTable();
    const KVADT_Table read = Read(Write(written));
    EXPECT_EQ(Str(read.GetName()), "Unnamed .DBF Table");
    ASSERT_EQ(read.GetNumRecords(), 3);
    const KVADT_RecordSchema &s = read.GetRecordSchema();
    // The types the reader gives back, not those written: the bool column returns as a logical and
    // the character column as a string, since the type letter in the file does not tell them
    // apart.
    const KVADT_Datatype types[] = {KVADT_Int32,         KVADT_Double,        KVADT_String, KVADT_Date,
                                    KVADT_KVDBF_Logical, KVADT_KVDBF_Logical, KVADT_String, KVADT_Double};
    for (int f = 0; f < 8; ++f) {
        EXPECT_EQ(s.GetFieldName(f), written.GetRecordSchema().GetFieldName(f));
        EXPECT_EQ(s.GetFieldDatatype(f), types[f]) << f;
    }
    // Both iterators advance together while only the read one is tested for its end. The record
    // count asserted above keeps the written one from running past its last record.
    auto w = written.GetReadOnlyRecordIterator();
    for (auto r = read.GetReadOnlyRecordIterator(); r.IsValid(); r.Increment(), w.Increment()) {
        const KVADT_Record &a = w.Value(), &b = r.Value();
        EXPECT_EQ(KVADT_Int32Datatype::GetValue(a, 0), KVADT_Int32Datatype::GetValue(b, 0));
        EXPECT_EQ(KVADT_DoubleDatatype::GetValue(a, 1), KVADT_DoubleDatatype::GetValue(b, 1));
        EXPECT_EQ(KVADT_StringDatatype::GetValue(a, 2), KVADT_StringDatatype::GetValue(b, 2));
        EXPECT_EQ(KVADT_DateDatatype::GetValue(a, 3), KVADT_DateDatatype::GetValue(b, 3));
        // The file stores the bool as Y or N, so it is mapped to the matching logical value before
        // the comparison.
        EXPECT_EQ(KVADT_BoolDatatype::GetValue(a, 4) ? KVDBF_Logical_True : KVDBF_Logical_False,
                  KVADT_KVDBF_LogicalDatatype::GetValue(b, 4));
        EXPECT_EQ(KVADT_KVDBF_LogicalDatatype::GetValue(a, 5), KVADT_KVDBF_LogicalDatatype::GetValue(b, 5));
        EXPECT_EQ(KV_String(KVADT_CharDatatype::GetValue(a, 6)), KVADT_StringDatatype::GetValue(b, 6));
        // Twelve decimals of 1/3 leave an error of about 3.3e-13, which the tolerance of 1e-12
        // covers. LEVEL above is compared exactly because two decimals hold its values in full.
        EXPECT_NEAR(KVADT_DoubleDatatype::GetValue(a, 7), KVADT_DoubleDatatype::GetValue(b, 7), 1e-12);
    }
}

TEST(KVDBF_Write, WholeNumbersAndOtherNumericTypes) {
    KVADT_RecordSchema s;
    s.AddField("F", KVADT_Float);
    s.AddField("U8", KVADT_UInt8);
    s.AddField("WHOLE", KVADT_Double);
    s.AddField("BIG", KVADT_Double);
    s.AddField("TINY", KVADT_Double);
    KVADT_Table t(s, "", 1);
    KVADT_Record r(s);
    KVADT_FloatDatatype::SetValue(r, 0, 0.5f);
    KVADT_UInt8Datatype::SetValue(r, 1, 200);
    KVADT_DoubleDatatype::SetValue(r, 2, 5.0);
    KVADT_DoubleDatatype::SetValue(r, 3, 12e6);
    KVADT_DoubleDatatype::SetValue(r, 4, 0.00012);
    t.AppendRecord(r);
    const std::string bytes = Write(t);
    // The decimal count is the smallest that shows the value: one for 0.5, none for 5.0, five for
    // 0.00012. 12e6 is written out in digits, not with an exponent.
    EXPECT_EQ(FieldText(bytes, 0, 0), "0.5");
    EXPECT_EQ(FieldText(bytes, 0, 1), "200");
    EXPECT_EQ(FieldText(bytes, 0, 2), "5");
    EXPECT_EQ(FieldText(bytes, 0, 3), "12000000");
    EXPECT_EQ(FieldText(bytes, 0, 4), "0.00012");
    // A column of doubles that are all whole is written without decimals, so WHOLE comes back as
    // Int32: the file keeps the format of the values, not the original datatype.
    const KVADT_RecordSchema read = Read(bytes).GetRecordSchema();
    EXPECT_EQ(read.GetFieldDatatype(0), KVADT_Double);
    EXPECT_EQ(read.GetFieldDatatype(1), KVADT_Int32);
    EXPECT_EQ(read.GetFieldDatatype(2), KVADT_Int32);
}

TEST(KVDBF_Write, NamesAndLongTexts) {
    KVADT_RecordSchema s;
    s.AddField("TWELVECHARSX", KVADT_String);
    s.AddField("", KVADT_String);
    KVADT_Table t(s, "", 1);
    KVADT_Record r(s);
    KVADT_StringDatatype::SetValue(r, 0, KV_String('x', 300));
    KVADT_StringDatatype::SetValue(r, 1, "b");
    t.AppendRecord(r);
    const std::string bytes = Write(t);
    // The twelve characters are cut to ten although the name field has eleven bytes, which leaves
    // the last byte for a terminating zero.
    EXPECT_EQ(DescriptorAt(bytes, 0).Name, "TWELVECHAR");
    // A text column is at most 254 bytes wide. The 300 characters are cut to that without an
    // error, and the read below returns the first 254.
    EXPECT_EQ(DescriptorAt(bytes, 0).Width, 254);
    EXPECT_EQ(DescriptorAt(bytes, 1).Name, "Not Named");
    const KVADT_Table read = Read(bytes);
    EXPECT_EQ(KVADT_StringDatatype::GetValue(read.GetReadOnlyRecordIterator().Value(), 0),
              KV_String('x', 254));
}

TEST(KVDBF_Write, EmptyTablesAndNoFields) {
    KVADT_RecordSchema s;
    s.AddField("N", KVADT_Double);
    s.AddField("T", KVADT_String);
    const std::string bytes = Write(KVADT_Table(s, "", 0));
    // A column with no values to measure still gets a width of one byte.
    EXPECT_EQ(DescriptorAt(bytes, 0).Width, 1);
    EXPECT_EQ(DescriptorAt(bytes, 1).Width, 1);
    EXPECT_EQ(Read(bytes).GetNumRecords(), 0);

    // With no fields the header is 32 + 1 = 33 bytes and a record is just its deletion mark. The
    // writer produces such a file, but the header test does not accept it as a table.
    const std::string none = Write(KVADT_Table());
    EXPECT_EQ(Int16At(none, 8), 33);
    EXPECT_EQ(Int16At(none, 10), 1);
    EXPECT_FALSE(KVDBF_Utils::IsDBFFile(Source(none)));
}

// Values no numeric field can hold: a non-finite one is left blank (it reads back as unreadable),
// one too wide for any field is refused rather than cut into another number.
TEST(KVDBF_Write, NonFiniteAndTooWideNumbers) {
    KVADT_RecordSchema s;
    s.AddField("X", KVADT_Double);
    KVADT_Table t(s, "", 2);
    for (double v : {std::numeric_limits<double>::quiet_NaN(), 2.5}) {
        KVADT_Record r(s);
        KVADT_DoubleDatatype::SetValue(r, 0, v);
        t.AppendRecord(r);
    }
    const std::string bytes = Write(t);
    // The width of 3 comes from "2.5" alone. The NaN has no part in it and leaves its cell blank,
    // which the reader then reports as unreadable.
    EXPECT_EQ(FieldText(bytes, 0, 0), "   ");
    KVDBF_Utils_UnreadableCells unreadable;
    const KVADT_Table read = Read(bytes, &unreadable);
    ASSERT_EQ(unreadable.size(), 1u);
    EXPECT_EQ(unreadable[0].RecordIndex, 0);

    // 1e300 needs 301 digits before the decimal point, while a descriptor holds the field width in
    // a single byte.
    KVADT_Table huge(s, "", 1);
    KVADT_Record r(s);
    KVADT_DoubleDatatype::SetValue(r, 0, 1e300);
    huge.AppendRecord(r);
    EXPECT_NE(
        Describe([&] { Write(huge); }).find("Error writing DBF file|The values of the field \"X\" need"),
        std::string::npos);
}

TEST(KVDBF_Read, FileWrittenByAnotherProgram) {
    std::ifstream in(DataDir() + "/outside.dbf", std::ios::binary);
    const std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    ASSERT_FALSE(bytes.empty());

    KVDBF_Utils_FieldInfoStruct info;
    const KVADT_RecordSchema schema = KVDBF_Utils::LoadRecordSchema(Source(bytes), &info);
    // All eight descriptors are counted, but the 'M' field is not accepted and gets no schema
    // field. After it the two numberings differ by one: descriptor 4 is schema field 3, and
    // descriptor 2 is schema field 1, CODE.
    EXPECT_EQ(info.NumDescriptors, 8);
    EXPECT_FALSE(info.TypeAccepted[1]);
    EXPECT_EQ(info.TypeLetter[1], 'M');
    EXPECT_EQ(info.Width[4], 8);
    EXPECT_EQ(info.DecimalCount[4], 2);
    ASSERT_EQ(schema.GetNumFields(), 7);
    EXPECT_TRUE(schema.GetFieldName(1) == "CODE");
    EXPECT_EQ(schema.GetFieldDatatype(2), KVADT_Int32);
    EXPECT_EQ(schema.GetFieldDatatype(3), KVADT_Double);
    EXPECT_EQ(schema.GetFieldDatatype(4), KVADT_Double);

    KVDBF_Utils_UnreadableCells unreadable;
    const KVADT_Table t = Read(bytes, &unreadable);
    ASSERT_EQ(t.GetNumRecords(), 3); // the deleted record is left out
    auto it = t.GetReadOnlyRecordIterator();
    // Held by value, so that each record stays usable after the iterator has moved on.
    const KVADT_Record first = it.Value();
    it.Increment();
    const KVADT_Record second = it.Value();
    it.Increment();
    const KVADT_Record third = it.Value();

    EXPECT_EQ(Str(KVADT_StringDatatype::GetValue(first, 0)), "Alpha");
    EXPECT_EQ(Str(KVADT_StringDatatype::GetValue(first, 1)), "A1");
    EXPECT_EQ(KVADT_Int32Datatype::GetValue(first, 2), 42);
    EXPECT_EQ(KVADT_DoubleDatatype::GetValue(first, 3), 12.5);
    EXPECT_EQ(KVADT_DoubleDatatype::GetValue(first, 4), 0.125);
    EXPECT_EQ(KVADT_DateDatatype::GetValue(first, 5), KV_Date(5, 1, 2024));
    EXPECT_EQ(KVADT_KVDBF_LogicalDatatype::GetValue(first, 6), KVDBF_Logical_True);

    EXPECT_EQ(Str(KVADT_StringDatatype::GetValue(second, 0)), "  Beta"); // leading blanks stay
    EXPECT_EQ(KVADT_Int32Datatype::GetValue(second, 2), -17);
    EXPECT_EQ(KVADT_DateDatatype::GetValue(second, 5), KV_Date(31, 12, 1999));
    EXPECT_EQ(KVADT_KVDBF_LogicalDatatype::GetValue(second, 6), KVDBF_Logical_False);

    EXPECT_EQ(Str(KVADT_StringDatatype::GetValue(third, 0)), "Gamma"); // text ends at a zero byte
    EXPECT_EQ(KVADT_Int32Datatype::GetValue(third, 2), -9999);         // "1.5" is no integer
    EXPECT_EQ(KVADT_DoubleDatatype::GetValue(third, 3), -9999.0);      // blank
    EXPECT_EQ(KVADT_DoubleDatatype::GetValue(third, 4), -9999.0);      // "abc"
    EXPECT_EQ(KVADT_DateDatatype::GetValue(third, 5), KV_Date());      // blank date: day 0
    EXPECT_EQ(KVADT_KVDBF_LogicalDatatype::GetValue(third, 6), KVDBF_Logical_Unknown);

    // The markers are told from real values by the cells reported.
    ASSERT_EQ(unreadable.size(), 4u);
    // The four cells are fields 2 to 5 of the last record: two bad numbers, a blank number and a
    // blank date, in field order. The unknown logical in field 6 is a proper value and is not
    // reported.
    for (size_t i = 0; i < unreadable.size(); ++i) {
        EXPECT_EQ(unreadable[i].RecordIndex, 2);
        EXPECT_EQ(unreadable[i].FieldIndex, static_cast<int32_t>(i) + 2);
    }
}

// Builds a one-field file holding one record with this field text.
std::string OneFieldFile(char letter, int width, int decimals, const std::string &text,
                         const char *name = "F") {
    // One record of 1 + width bytes behind a header of 32 + 32 + 1 = 65 bytes. The caller must
    // pass a text of exactly the given width, or the lengths in the header no longer match the
    // bytes that follow.
    std::string b(32, '\0');
    b[0] = 3;
    b[4] = 1;
    b[8] = 65;
    b[10] = static_cast<char>(1 + width);
    std::string d(32, '\0');
    // Copies at most eleven bytes and no terminating zero of its own; a shorter name is ended by
    // the zeros already in the descriptor, an eleven-letter one by nothing.
    std::memcpy(&d[0], name, std::min<size_t>(11, std::strlen(name)));
    d[11] = letter;
    d[16] = static_cast<char>(width);
    d[17] = static_cast<char>(decimals);
    b += d;
    b += '\r';
    // A blank as the deletion mark makes the record a live one; an asterisk would make the reader
    // leave it out.
    b += ' ';
    b += text;
    b += '\x1a';
    return b;
}

TEST(KVDBF_Read, FieldTexts) {
    struct Case {
        char Letter;
        int Decimals;
        std::string Text;
        double Expected; // numbers; for logicals the logical value
        bool Readable;
    };
    // An 'N' field without decimals is read as an integer, so "1.5" fails there but reads well
    // with a decimal count of 2; an 'F' field is a double even with none. Integers beyond 32 bits
    // are clamped to the nearest limit and still count as readable, whereas blanks after the
    // digits make a number unreadable.
    const Case cases[] = {
        {'N', 0, "     ", -9999, false},
        {'N', 0, "  1.5", -9999, false},
        {'N', 2, "1.5  ", -9999, false},
        {'N', 0, "   42", 42, true},
        {'N', 2, "  1.5", 1.5, true},
        {'F', 0, " 2.25", 2.25, true},
        {'N', 0, "99999999999", 2147483647, true},
        {'N', 0, "-99999999999", -2147483648.0, true},
        {'L', 0, "t", KVDBF_Logical_True, true},
        {'L', 0, "Y", KVDBF_Logical_True, true},
        {'L', 0, "f", KVDBF_Logical_False, true},
        {'L', 0, " ", KVDBF_Logical_Unknown, true},
        {'L', 0, "?", KVDBF_Logical_Unknown, true},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(std::string(1, c.Letter) + " '" + c.Text + "'");
        KVDBF_Utils_UnreadableCells unreadable;
        const KVADT_Table t =
            Read(OneFieldFile(c.Letter, static_cast<int>(c.Text.size()), c.Decimals, c.Text), &unreadable);
        ASSERT_EQ(t.GetNumRecords(), 1);
        const KVADT_Record r = t.GetReadOnlyRecordIterator().Value();
        const KVADT_Datatype type = t.GetRecordSchema().GetFieldDatatype(0);
        // One double serves all three types, as it holds both 32-bit integer limits and the small
        // logical values exactly.
        double got;
        if (type == KVADT_Int32)
            got = KVADT_Int32Datatype::GetValue(r, 0);
        else if (type == KVADT_Double)
            got = KVADT_DoubleDatatype::GetValue(r, 0);
        else
            got = KVADT_KVDBF_LogicalDatatype::GetValue(r, 0);
        EXPECT_EQ(got, c.Expected);
        EXPECT_EQ(unreadable.empty(), c.Readable);
    }
}

TEST(KVDBF_Read, DatesAndNames) {
    const KVADT_Table t = Read(OneFieldFile('D', 8, 0, "20240105", "ELEVENCHARS"));
    EXPECT_EQ(Str(t.GetRecordSchema().GetFieldName(0)), "ELEVENCHARS"); // no zero byte: all 11
    EXPECT_EQ(KVADT_DateDatatype::GetValue(t.GetReadOnlyRecordIterator().Value(), 0), KV_Date(5, 1, 2024));
    // A month of 13, a date with dashes and a blank one. Each text has the full eight characters,
    // so it is the content that fails and not the width; the result is day 0 plus one reported
    // cell.
    for (const char *bad : {"20241305", "2024-1-5", "        "}) {
        KVDBF_Utils_UnreadableCells unreadable;
        const KVADT_Table b = Read(OneFieldFile('D', 8, 0, bad), &unreadable);
        EXPECT_EQ(KVADT_DateDatatype::GetValue(b.GetReadOnlyRecordIterator().Value(), 0), KV_Date()) << bad;
        EXPECT_EQ(unreadable.size(), 1u) << bad;
    }
    // A lower-case type letter is not a known type: the field is skipped.
    EXPECT_EQ(Read(OneFieldFile('c', 3, 0, "abc")).GetRecordSchema().GetNumFields(), 0);
}

TEST(KVDBF_Read, NotATableFile) {
    const std::string good = OneFieldFile('C', 3, 0, "abc");
    // Works on a fresh copy each time and stores the low byte first, so each case differs from the
    // good file in a single header value.
    auto withInt16 = [&](int offset, int value) {
        std::string b = good;
        b[offset] = static_cast<char>(value & 0xFF);
        b[offset + 1] = static_cast<char>((value >> 8) & 0xFF);
        return b;
    };
    std::string negative = good;
    // Byte 7 is the top byte of the 32-bit record count that starts at byte 4; setting its high
    // bit makes the count negative.
    negative[7] = static_cast<char>(0x80);
    // A header and one descriptor need 64 bytes, so 63 are too few. A header length of 33 leaves
    // no room for a descriptor, a record length of 1 none for a field, and 32768 and 40000 are
    // negative as signed 16-bit values. The last file has 68 bytes where 65 + 1 x 4 = 69 are
    // needed.
    const std::string cases[] = {
        good.substr(0, 63),
        withInt16(8, 33),
        withInt16(10, 1),
        negative,
        withInt16(8, 32768),
        withInt16(10, 40000),
        good.substr(0, good.size() - 2), // shorter than header + count x record length
    };
    // Shows first that the unchanged file passes, so that each refusal below comes from the change
    // made to it.
    EXPECT_TRUE(KVDBF_Utils::IsDBFFile(Source(good)));
    for (const std::string &b : cases) {
        EXPECT_FALSE(KVDBF_Utils::IsDBFFile(Source(b)));
        EXPECT_EQ(Describe([&] { Read(b); }),
                  "Error opening DBF file|This does not appear to be a valid .dbf file");
    }
}

// Damage the header test does not see: errors that name the file and the offset, no read outside.
TEST(KVDBF_Read, DamagedDescriptors) {
    // The field widths add up to more than a record.
    std::string wide = OneFieldFile('C', 3, 0, "abc");
    // A field of 200 bytes in a record of 4. The header's own lengths still agree with the file
    // size, so the fault is found when the widths are added up, and the error points to byte 10,
    // where the record length is stored.
    wide[32 + 16] = static_cast<char>(200);
    const std::string wideError = Describe([&] { Read(wide); });
    EXPECT_NE(wideError.find("\"test.dbf\" is damaged at byte offset 10"), std::string::npos) << wideError;
    EXPECT_NE(wideError.find("This error occurred while reading a .dbf dBASE database file."),
              std::string::npos);

    // No terminator: the descriptors run to the end of the file.
    std::string unterminated(64, '\0');
    // Sixty-four bytes hold the header and one complete descriptor and nothing more. The next
    // descriptor or the terminator would be at byte 64, the end of the data, which is the offset
    // the error has to give.
    unterminated[0] = 3;
    unterminated[8] = 64;
    unterminated[10] = 2;
    std::memcpy(&unterminated[32], "NAME", 4);
    unterminated[43] = 'C';
    unterminated[48] = 1;
    const std::string error =
        Describe([&] { KVDBF_Utils::LoadRecordSchema(Source(unterminated), nullptr, "cut.dbf"); });
    EXPECT_NE(error.find("\"cut.dbf\" is damaged at byte offset 64"), std::string::npos) << error;
    EXPECT_NE(error.find("This error occurred while attempting to read a .dbf database file."),
              std::string::npos);
}

TEST(KVDBF_Read, DeletedRecordInTheMiddle) {
    KVADT_RecordSchema s;
    s.AddField("N", KVADT_Int32);
    KVADT_Table t(s, "", 3);
    for (int v : {1, 2, 3}) {
        KVADT_Record r(s);
        KVADT_Int32Datatype::SetValue(r, 0, v);
        t.AppendRecord(r);
    }
    std::string bytes = Write(t);
    // Header length plus one record length, 65 + 2 = 67, is the deletion mark of the second
    // record. The reader must skip that record and still find the third at its proper place.
    bytes[Int16At(bytes, 8) + Int16At(bytes, 10)] = '*';
    const KVADT_Table read = Read(bytes);
    ASSERT_EQ(read.GetNumRecords(), 2);
    auto it = read.GetReadOnlyRecordIterator();
    EXPECT_EQ(KVADT_Int32Datatype::GetValue(it.Value(), 0), 1);
    it.Increment();
    EXPECT_EQ(KVADT_Int32Datatype::GetValue(it.Value(), 0), 3);
}

TEST(KVDBF_File, WrittenFileReadsBackAndOutsideReaderAgrees) {
    // The process id in the folder name keeps test runs going on at the same time out of each
    // other's files.
    const std::filesystem::path folder =
        std::filesystem::temp_directory_path() / ("kvdbf_test_" + std::to_string(::getpid()));
    std::filesystem::create_directories(folder);
    const std::string path = sondrel_test::ProgramPath(folder / "mixed.dbf");
    {
        // WriteTable does not flush, so this is done here, and the block ends the sink's life
        // before the file is opened for reading.
        KV_SeekableStreamSink sink = KV_CreateFileStreamSink(path.c_str(), 0);
        KVDBF_Utils::WriteTable(sink, MixedTable());
        sink.Flush();
    }
    const KVADT_Table read = KVDBF_Utils::ReadTable(KV_CreateFileStreamSource(path.c_str(), 0), path.c_str());
    EXPECT_EQ(read.GetNumRecords(), 3);

    // GTEST_SKIP leaves the test at once, so the folder is removed before it. By then the file has
    // already been read back by the library itself.
    if (!sondrel_test::HaveProgram("ogrinfo")) {
        std::filesystem::remove_all(folder);
        GTEST_SKIP() << "ogrinfo is not installed; the outside reader's check is skipped";
    }
    const sondrel_test::ProgramResult ogrinfo =
        sondrel_test::RunProgram({"ogrinfo", "-ro", "-al", "-q", (folder / "mixed.dbf").string()},
                                 sondrel_test::Stream::Capture, sondrel_test::Stream::Capture);
    ASSERT_EQ(ogrinfo.ExitCode, 0) << ogrinfo.Output;
    const std::string &text = ogrinfo.Output;
    // Each line is looked for anywhere in the output, so neither the order of the records nor the
    // lines around it matter.
    for (const char *line :
         {"ID (Integer) = 7", "LEVEL (Real) = 1.25", "NAME (String) = Runway 09", "SEEN (Date) = 2024/01/05",
          "ACTIVE (String) = Y", "GRADE (String) = A", "ID (Integer) = -120", "LEVEL (Real) = 3.5",
          "NAME (String) = Tower", "SEEN (Date) = 1999/12/31", "STATE (String) = N", "LEVEL (Real) = -3",
          "STATE (String) = ?", "THIRD (Real) = 0.333333333333"})
        EXPECT_NE(text.find(line), std::string::npos) << line << "\n" << text;
    std::filesystem::remove_all(folder);
}

// The header's lengths are 16-bit: 1023 fields are written (and refused when read back, as the
// length reads as negative), a table whose descriptors pass 65535 bytes is refused outright
// rather than written with a wrapped length.
TEST(KVDBF_Write, FieldCountsAtTheHeaderLimits) {
    // Character fields are one byte wide in an empty table, so a record of 2047 fields is only
    // 2048 bytes and the header length is the limit that is met first.
    auto tableOf = [](int numFields) {
        KVADT_RecordSchema s;
        for (int i = 0; i < numFields; ++i)
            s.AddField(KV_String(("F" + std::to_string(i)).c_str()), KVADT_Char);
        return KVADT_Table(s, "", 0);
    };
    // The header takes 32 x 1023 + 33 = 32769 bytes, just past the largest signed 16-bit value of
    // 32767. With 2047 fields it would take 65537, which does not fit even an unsigned one.
    const std::string wide = Write(tableOf(1023));
    EXPECT_EQ(static_cast<uint16_t>(Int16At(wide, 8)), 32 * 1023 + 33);
    EXPECT_FALSE(KVDBF_Utils::IsDBFFile(Source(wide)));
    EXPECT_NE(
        Describe([&] { Write(tableOf(2047)); }).find("Error writing DBF file|The table has 2047 fields"),
        std::string::npos);
}
