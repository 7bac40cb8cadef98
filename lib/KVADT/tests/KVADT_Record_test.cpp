/*
 * Tests datatypes, schemas and records from the bottom up: single values in raw storage, then
 * field layout, lookup and merging, then whole records. Small helpers build schemas, hash whatever
 * a callable feeds in, and switch the assertion action for one scope. Failed checks are tested in
 * two ways, by making assertions throw and by ignoring them to see what the code does next.
 * Several tests compare bodies or blocks rather than contents, to show when sharing begins and
 * ends.
 */
#include "KVADT_Record.h"

#include "KV_Assert.h"
#include "KV_Exception.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <string>

namespace {

std::string Str(const KV_String &s) {
    return std::string(s.GetCharPtr(), s.GetLength());
}

// The assertion action is global, so the old one is saved before the change and put back when the
// scope ends, even if a fatal check leaves the test early. Nested guards unwind in reverse order.
class AssertAction {
public:
    explicit AssertAction(KV_BadAssertActionType a) : Saved(KV_GetBadAssertAction()) {
        KV_SetBadAssertAction(a);
    }
    ~AssertAction() { KV_SetBadAssertAction(Saved); }

private:
    KV_BadAssertActionType Saved;
};

template <class F> KV_UID Hash(F feed) {
    KV_Hasher h;
    feed(h);
    return h.GetHash();
}

// Fields are added in list order, and each call builds a new body, so two schemas made from equal
// lists can only be equal through their checksums.
KVADT_RecordSchema Schema(std::initializer_list<std::pair<const char *, KVADT_Datatype>> fields) {
    KVADT_RecordSchema s;
    for (const auto &f : fields)
        s.AddField(f.first, f.second);
    return s;
}

} // namespace

TEST(KVADT_Datatype, IdentityNamesAndSizes) {
    // A default-constructed datatype is the 32-bit integer, not an empty value.
    EXPECT_EQ(KVADT_Datatype(), KVADT_Int32);
    EXPECT_EQ(KVADT_DoubleDatatype::GetInstance(), KVADT_Double);
    EXPECT_NE(KVADT_Int32, KVADT_UInt32);
    // Another implementation object with the same name is another datatype.
    const KVADT_Datatype lookalike(new KVADT_TypicalDatatypeRef<int32_t>("32-bit Integer"));
    EXPECT_NE(lookalike, KVADT_Int32);
    EXPECT_EQ(lookalike.GetName(), KVADT_Int32.GetName());

    // Sizes are the bytes a value takes inside a record, from which field offsets are summed. A
    // string takes the size of its KV_String object, however long its text is.
    struct Row {
        const KVADT_Datatype &Type;
        const char *Name;
        int32_t Size;
    };
    const Row rows[] = {
        {KVADT_Char, "Single Character", 1},
        {KVADT_UInt8, "8-bit Unsigned Integer", 1},
        {KVADT_Int16, "16-bit Integer", 2},
        {KVADT_UInt16, "16-bit Unsigned Integer", 2},
        {KVADT_Int32, "32-bit Integer", 4},
        {KVADT_UInt32, "32-bit Unsigned Integer", 4},
        {KVADT_Float, "Single-Precision Floating Point Number", 4},
        {KVADT_Double, "Double-Precision Floating Point Number", 8},
        {KVADT_Bool, "Boolean", 1},
        {KVADT_String, "Text String", static_cast<int32_t>(sizeof(KV_String))},
        {KVADT_Time, "Time", 4},
        {KVADT_Date, "Date", 4},
        {KVADT_PointInTime, "Point In Time", 8},
        {KVADT_ElapsedTime, "Elapsed Time", 8},
    };
    for (const Row &r : rows) {
        EXPECT_EQ(Str(r.Type.GetName()), r.Name);
        EXPECT_EQ(r.Type.GetSize(), r.Size) << r.Name;
        EXPECT_TRUE(r.Type.CanTestForLessThan());
    }
}

TEST(KVADT_Datatype, DefaultsOrderingAndHashingOfValues) {
    // Packed storage: every value sits at an odd address.
    alignas(8) unsigned char storage[40] = {};
    // The values start at offsets 1 and 17, so the largest one used here, 8 bytes, fits at either
    // place without overlap.
    const KVADT_StoreageLocation a(storage + 1), b(storage + 17);

    KVADT_Char.AssignDefaultValue(a);
    EXPECT_EQ(storage[1], 32);
    KVADT_UInt8.AssignDefaultValue(a);
    EXPECT_EQ(storage[1], 32);

    // A char is hashed as a sign-extended 32-bit integer, so -1 must give the same digest as
    // int32_t(-1), not as 255.
    KVADT_CharDatatype::SetValue(a, static_cast<char>(-1));
    EXPECT_EQ(Hash([&](KV_Hasher &h) { KVADT_Char.Update(h, a); }),
              Hash([](KV_Hasher &h) { h << int32_t(-1); }));
    KVADT_CharDatatype::SetValue(b, 'A');
    EXPECT_TRUE(KVADT_Char.LessThan(a, b)); // signed
    // The bytes 255 and 1 would order the other way round if they were read as signed, where 255
    // is -1.
    KVADT_UInt8Datatype::SetValue(a, 255);
    KVADT_UInt8Datatype::SetValue(b, 1);
    EXPECT_TRUE(KVADT_UInt8.LessThan(b, a)); // unsigned

    // NaN is neither equal to itself nor less than anything, and nothing is less than it.
    // Comparing the raw bytes would have called a and b equal.
    const float nan = std::numeric_limits<float>::quiet_NaN();
    KVADT_FloatDatatype::SetValue(a, nan);
    KVADT_FloatDatatype::SetValue(b, nan);
    EXPECT_FALSE(KVADT_Float.Equal(a, b));
    EXPECT_FALSE(KVADT_Float.LessThan(a, b));
    KVADT_FloatDatatype::SetValue(b, 1.0f);
    EXPECT_FALSE(KVADT_Float.LessThan(a, b));
    EXPECT_FALSE(KVADT_Float.LessThan(b, a));

    KVADT_DoubleDatatype::SetValue(a, 2.5);
    EXPECT_EQ(KVADT_DoubleDatatype::GetValue(a), 2.5);

    // An earlier day with a later time of day orders first.
    KVADT_PointInTimeDatatype::SetValue(a, KV_PointInTime(KV_Date(1, 1, 2020), KV_Time(23, 0, 0, 0)));
    KVADT_PointInTimeDatatype::SetValue(b, KV_PointInTime(KV_Date(2, 1, 2020), KV_Time(1, 0, 0, 0)));
    EXPECT_TRUE(KVADT_PointInTime.LessThan(a, b));
    EXPECT_FALSE(KVADT_PointInTime.LessThan(b, a));
}

TEST(KVADT_Datatype, StringsLiveInUnalignedStorage) {
    alignas(8) unsigned char storage[1 + 2 * sizeof(KV_String)];
    const KVADT_StoreageLocation a(storage + 1), b(storage + 1 + sizeof(KV_String));
    // The array is raw memory, so both strings must be constructed before SetValue or Assign may
    // replace them, and destructed by hand at the end.
    KVADT_String.Construct(a.GetAddress());
    KVADT_String.Construct(b.GetAddress());
    EXPECT_EQ(Str(KVADT_String.FormatAsTextForDisplay(a)), "");
    KVADT_StringDatatype::SetValue(a, KV_String("apple"));
    KVADT_String.Assign(b, a);
    // Assigning a value to itself must leave it intact, which the next check confirms.
    KVADT_String.Assign(b, b);
    EXPECT_TRUE(KVADT_String.Equal(a, b));
    KVADT_StringDatatype::SetValue(b, KV_String("Apple"));
    EXPECT_TRUE(KVADT_String.LessThan(b, a)); // exact case: "A" before "a"
    // b was assigned from a and then changed; a must still hold its own text.
    EXPECT_EQ(Str(KVADT_StringDatatype::GetValue(a)), "apple");
    KVADT_String.Destruct(a);
    KVADT_String.Destruct(b);
}

TEST(KVADT_Schema, LayoutChecksumAndEquality) {
    // Packing puts the 8-byte double at offset 1, right behind the char, for 9 bytes in all.
    const KVADT_RecordSchema packed = Schema({{"c", KVADT_Char}, {"d", KVADT_Double}});
    EXPECT_EQ(packed.GetTotalStoreageSize(), 9);
    EXPECT_EQ(packed.GetFieldOffset(0), 0);
    EXPECT_EQ(packed.GetFieldOffset(1), 1);

    const KVADT_RecordSchema ab = Schema({{"a", KVADT_Int32}, {"b", KVADT_String}});
    // The bodies differ, so this equality rests on the checksums. The next two checks show that
    // field order and letter case count.
    EXPECT_EQ(ab, Schema({{"a", KVADT_Int32}, {"b", KVADT_String}}));
    EXPECT_NE(ab, Schema({{"b", KVADT_String}, {"a", KVADT_Int32}}));
    EXPECT_NE(ab, Schema({{"A", KVADT_Int32}, {"b", KVADT_String}}));

    // The checksum is the digest of the count, then names and datatype names.
    EXPECT_EQ(ab.GetChecksum(), Hash([](KV_Hasher &h) {
                  h << int32_t(2) << KV_String("a") << KV_String("32-bit Integer") << KV_String("b")
                    << KV_String("Text String");
              }));
    EXPECT_EQ(KV_Quick32BitHash(ab), ab.GetChecksum().GetWord(3));

    // Copy on write: the copy changes, the original does not.
    KVADT_RecordSchema copy = ab;
    // Taken while both handles share one body; AddField must then give the copy a body of its own.
    const KV_UID before = ab.GetChecksum();
    copy.AddField("c", KVADT_Double);
    EXPECT_EQ(ab.GetNumFields(), 2);
    EXPECT_EQ(ab.GetChecksum(), before);
    EXPECT_NE(copy.GetChecksum(), before);
}

TEST(KVADT_Schema, LookupsByNameAndByFieldSchema) {
    const KVADT_RecordSchema s = Schema({{"ID", KVADT_Int32}, {"SPEED", KVADT_Double}});
    // Lookup by name ignores outer blanks and case, while lookup by field schema wants the exact
    // name and datatype: "speed" with the right datatype still gives -1.
    EXPECT_EQ(s.GetFieldIndexIfExists("  speed "), 1);
    EXPECT_TRUE(s.ContainsField("id"));
    EXPECT_EQ(s.GetFieldIndexIfExists(KVADT_FieldSchema("speed", KVADT_Double)), -1);
    EXPECT_EQ(s.GetFieldIndexIfExists(KVADT_FieldSchema("SPEED", KVADT_Double)), 1);
    EXPECT_EQ(s.GetFieldIndexIfExists(KVADT_FieldSchema("SPEED", KVADT_Float)), -1);
    // From here a failed assertion throws, so both calls can be caught. Index 2 is the first one
    // past the two fields.
    AssertAction action(KV_BadAssertAction_ThrowException);
    EXPECT_THROW(s.GetFieldIndex("none"), KV_Exception);
    EXPECT_THROW(s.GetFieldSchema(2), KV_Exception);
}

TEST(KVADT_Schema, Merge) {
    const KVADT_RecordSchema s1 = Schema({{"a", KVADT_Int32}, {"b", KVADT_String}});
    const KVADT_RecordSchema s2 = Schema({{"b", KVADT_String}, {"c", KVADT_Double}});
    const KVADT_RecordSchema s3 = Schema({{"a", KVADT_Double}});
    KV_Array<KVADT_RecordSchema> three(3);
    three[0] = s1;
    three[1] = s2;
    three[2] = s3;
    const KVADT_RecordSchema merged = KVADT_Merge(three.GetIterator());
    // The second "b" is skipped because name and datatype match the first. The last "a" is a
    // double, so it counts as a new field, and the result has four fields with the name "a" twice.
    EXPECT_EQ(merged,
              Schema({{"a", KVADT_Int32}, {"b", KVADT_String}, {"c", KVADT_Double}, {"a", KVADT_Double}}));
    EXPECT_EQ(s1.GetNumFields(), 2);

    KV_Array<KVADT_RecordSchema> one(1);
    one[0] = s1;
    // One schema comes back as the same body, not as an equal copy.
    EXPECT_EQ(KVADT_Merge(one.GetIterator()).GetRef(), s1.GetRef());
    KV_Array<KVADT_RecordSchema> none;
    EXPECT_EQ(KVADT_Merge(none.GetIterator()).GetNumFields(), 0);
}

TEST(KVADT_Record, CopyOnWriteAndTypedAccess) {
    const KVADT_RecordSchema s = Schema({{"c", KVADT_Char}, {"name", KVADT_String}, {"x", KVADT_Double}});
    KVADT_Record r(s);
    // Needed before any read: construction alone leaves numbers indeterminate.
    r.AssignDefaultValueToAllFields();
    EXPECT_EQ(KVADT_CharDatatype::GetValue(r, 0), ' ');
    KVADT_StringDatatype::SetValue(r, 1, "first");
    KVADT_DoubleDatatype::SetValue(r, 2, 1.5);

    KVADT_Record copy = r;
    EXPECT_EQ(copy, r);
    // SetValue un-shares the copy before writing. The checks below show that r keeps "first" and
    // that the untouched double came along into the new block.
    KVADT_StringDatatype::SetValue(copy, 1, "second");
    EXPECT_NE(copy, r);
    EXPECT_EQ(Str(KVADT_StringDatatype::GetValue(r, 1)), "first");
    EXPECT_EQ(Str(KVADT_StringDatatype::GetValue(copy, 1)), "second");
    EXPECT_EQ(KVADT_DoubleDatatype::GetValue(copy, 2), 1.5);

    // Same contents in different blocks are different records; hashes agree.
    KVADT_Record other(s);
    other.AssignDefaultValueToAllFields();
    KVADT_StringDatatype::SetValue(other, 1, "first");
    KVADT_DoubleDatatype::SetValue(other, 2, 1.5);
    EXPECT_NE(other, r);
    EXPECT_EQ(Hash([&](KV_Hasher &h) { h << other; }), Hash([&](KV_Hasher &h) { h << r; }));

    // A field of another datatype is refused and never touched.
    AssertAction ignore(KV_BadAssertAction_Ignore);
    EXPECT_EQ(KVADT_DoubleDatatype::GetValue(r, 0), 0.0);
    KVADT_DoubleDatatype::SetValue(r, 0, 9.0);
    EXPECT_EQ(KVADT_CharDatatype::GetValue(r, 0), ' ');
    // Saves the ignoring action and is destroyed first, so the order of restoring comes out right.
    AssertAction throwing(KV_BadAssertAction_ThrowException);
    EXPECT_THROW(KVADT_Int32Datatype::GetValue(r, 2), KV_Exception);
}

TEST(KVADT_Record, DefaultRecordsShareOneBlock) {
    // Records compare by block, so this holds only because both handles share the static default
    // record.
    EXPECT_EQ(KVADT_Record(), KVADT_Record());
    EXPECT_EQ(KVADT_Record().GetNumFields(), 0);
}

TEST(KVADT_Record, ChangeRecordSchema) {
    const KVADT_RecordSchema from = Schema({{"a", KVADT_Int32}, {"b", KVADT_String}});
    KVADT_Record r(from);
    KVADT_Int32Datatype::SetValue(r, 0, 5);
    KVADT_StringDatatype::SetValue(r, 1, "x");
    // The target schema is a separate body with an equal checksum, so the record itself comes back
    // and block identity holds.
    EXPECT_EQ(KVADT_ChangeRecordSchema(r, Schema({{"a", KVADT_Int32}, {"b", KVADT_String}})), r);

    const KVADT_Record moved =
        KVADT_ChangeRecordSchema(r, Schema({{"b", KVADT_String}, {"c", KVADT_Double}}));
    // "b" moves from index 1 to 0 with its value, "a" is dropped, and "c", which the old record
    // lacks, gets its default of 0.0.
    EXPECT_EQ(Str(KVADT_StringDatatype::GetValue(moved, 0)), "x");
    EXPECT_EQ(KVADT_DoubleDatatype::GetValue(moved, 1), 0.0);
    // Same name, other datatype: treated as absent.
    const KVADT_Record retyped = KVADT_ChangeRecordSchema(r, Schema({{"a", KVADT_Double}}));
    EXPECT_EQ(KVADT_DoubleDatatype::GetValue(retyped, 0), 0.0);
}
