/*
 * Builds a small three-row table and checks how tables render as text, share their contents after
 * a copy, hash, and reject a foreign record. The expected strings are exact to the blank, so a
 * change in column width, centring or title underline shows up here. Equality and hashing are
 * tested against each other: a copy equals its source, while a table built separately with the
 * same contents does not, though both hash alike.
 */
#include "KVADT_Table.h"

#include "KV_Assert.h"
#include "KV_Exception.h"

#include <gtest/gtest.h>

#include <string>

namespace {

// Passes the length explicitly, so the comparison covers the whole string even if it holds a zero
// byte.
std::string Str(const KV_String &s) {
    return std::string(s.GetCharPtr(), s.GetLength());
}

KVADT_RecordSchema StationSchema() {
    KVADT_RecordSchema s;
    s.AddField("ID", KVADT_Int32);
    s.AddField("NAME", KVADT_String);
    return s;
}

// The row values are picked for their widths: 12345 sets the first column to 5 and "South Fields"
// the second to 12.
KVADT_Table Stations(const char *name) {
    KVADT_Table t(StationSchema(), name, 2);
    KVADT_Record r(t.GetRecordSchema());
    r.AssignDefaultValueToAllFields();
    KVADT_Int32Datatype::SetValue(r, 0, 7);
    KVADT_StringDatatype::SetValue(r, 1, "North");
    t.AppendRecord(r);
    // The same record object reused: the table's handle keeps the first row's values.
    KVADT_Int32Datatype::SetValue(r, 0, 12345);
    KVADT_StringDatatype::SetValue(r, 1, "Ash");
    t.AppendRecord(r);
    KVADT_Int32Datatype::SetValue(r, 0, -1);
    KVADT_StringDatatype::SetValue(r, 1, "South Fields");
    t.AppendRecord(r);
    return t;
}

} // namespace

TEST(KVADT_Table, RendersTitleHeaderRuleAndRows) {
    // Widths 5 and 12; an odd count of padding blanks puts the extra one on the left.
    EXPECT_EQ(Str(Stations("STATIONS").FormatAsTextForDisplay()), "    STATIONS\n"
                                                                  "   ==========\n"
                                                                  "\n"
                                                                  "  ID       NAME    \n"
                                                                  "-------------------\n"
                                                                  "  7        North   \n"
                                                                  "12345       Ash    \n"
                                                                  "  -1   South Fields\n");
    // Only the first column gets a format, so NAME stays centred. The ID heading stays centred
    // too: the justification moves the values alone.
    KVADT_Table_TableFormatInfo leftFirst;
    leftFirst.Columns.SetLength(1, KVADT_Table_ColumnFormatInfo(KV_String::Justify_Left));
    EXPECT_EQ(Str(Stations("").FormatAsTextForDisplay(leftFirst)), "  ID       NAME    \n"
                                                                   "-------------------\n"
                                                                   "7          North   \n"
                                                                   "12345       Ash    \n"
                                                                   "-1     South Fields\n");
}

TEST(KVADT_Table, EmptySchemaRendersTitleOnly) {
    // Without fields there is no header, rule or row, just the underlined title and a blank line.
    // With no title either, the result is empty.
    EXPECT_EQ(Str(KVADT_Table(KVADT_RecordSchema(), "T", 0).FormatAsTextForDisplay()), "    T\n   ===\n\n");
    EXPECT_EQ(Str(KVADT_Table().FormatAsTextForDisplay()), "");
}

TEST(KVADT_Table, SharingAndCopyOnWrite) {
    KVADT_Table a = Stations("A");
    KVADT_Table b = a;
    EXPECT_EQ(a, b);
    EXPECT_NE(Stations("A"), a);
    // Renaming must detach b from the contents it shares with a, so a keeps its name and the two
    // stop being equal.
    b.SetName("B");
    EXPECT_NE(a, b);
    EXPECT_EQ(Str(a.GetName()), "A");
    EXPECT_EQ(b.GetNumRecords(), 3);

    // Writing through a read-write iterator leaves the other table's rows alone.
    auto it = b.GetReadWriteRecordIterator();
    KVADT_Int32Datatype::SetValue(it.Value(), 0, 99);
    EXPECT_EQ(KVADT_Int32Datatype::GetValue(b.GetReadOnlyRecordIterator().Value(), 0), 99);
    EXPECT_EQ(KVADT_Int32Datatype::GetValue(a.GetReadOnlyRecordIterator().Value(), 0), 7);

    // The hash follows the contents, so it agrees even for two tables that compare unequal above.
    KV_Hasher h1, h2;
    h1 << Stations("A");
    h2 << a;
    EXPECT_EQ(h1.GetHash(), h2.GetHash());
}

TEST(KVADT_Table, AppendingAnotherSchemaIsAPreconditionFailure) {
    KVADT_Table t(StationSchema(), "T", 0);
    KVADT_RecordSchema other;
    other.AddField("X", KVADT_Double);
    // The assertion action is global state. It is switched to throwing so that the failure can be
    // observed, then restored for the tests that follow.
    const KV_BadAssertActionType saved = KV_GetBadAssertAction();
    KV_SetBadAssertAction(KV_BadAssertAction_ThrowException);
    EXPECT_THROW(t.AppendRecord(KVADT_Record(other)), KV_Exception);
    KV_SetBadAssertAction(saved);
    // A final count of exactly 100 also shows that the rejected record left no row behind.
    for (int i = 0; i < 100; ++i) {
        KVADT_Record r(StationSchema());
        r.AssignDefaultValueToAllFields();
        t.AppendRecord(r);
    }
    EXPECT_EQ(t.GetNumRecords(), 100);
}
