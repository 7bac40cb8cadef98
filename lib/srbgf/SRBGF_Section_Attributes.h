/*
 * Lets a section carry extra values as child-style sections of their own, each value type having
 * its own class. One macro stamps out the classes that pair a public Name with a public Value, and
 * the table attribute wraps a table that brings its own name. Each class answers the same three
 * questions: a one-line description, a longer pane text and the state it feeds to a hasher. The
 * point traits come first because the coordinate datatype has points as its value type.
 */
#pragma once
// Attribute sections: named coordinate, floating-point, integer, string and table values that hang on
// the section they describe. Also the grid file's own table column datatypes, one shared instance
// each, by which table columns are told apart when a table is written.

#include "SRBGF_Core.h"
#include "SRBGF_SectionVisitor.h"

#include "KVADT_Datatype.h"
#include "KVADT_Record.h"
#include "KVADT_Table.h"
#include "KV_Point.h"

// Points order by y first, then by x.
template <> struct KVADT_ValueTraits<KV_Point<double>> : KVADT_DefaultValueTraits<KV_Point<double>> {
    static constexpr bool Constructs = true;
    static KV_Point<double> DefaultValue() { return KV_Point<double>(0, 0); }
    // The order is strict: (9, 1) comes before (0, 2) because 1 < 2, (0, 2) comes before (3, 2)
    // because x breaks the tie, and equal points are not less than each other.
    static bool Less(const KV_Point<double> &a, const KV_Point<double> &b) {
        return a.y < b.y || (a.y == b.y && a.x < b.x);
    }
    // Both coordinates go in, x first, so (1, 2) and (2, 1) give the hasher different input.
    static void Hash(KV_Hasher &h, const KV_Point<double> &v) { h << v.x << v.y; }
};

// String and Literal both hold a KV_String, so the C++ type cannot tell such columns apart; the
// datatype has to.
KVADT_DECLARE_BUILTIN_DATATYPE(KVADT_SRBGF_Integer, int32_t, "SRBGF Integer")
KVADT_DECLARE_BUILTIN_DATATYPE(KVADT_SRBGF_Float, double, "SRBGF Float")
KVADT_DECLARE_BUILTIN_DATATYPE(KVADT_SRBGF_String, KV_String, "SRBGF String")
KVADT_DECLARE_BUILTIN_DATATYPE(KVADT_SRBGF_Literal, KV_String, "SRBGF Literal")
KVADT_DECLARE_BUILTIN_DATATYPE(KVADT_SRBGF_Coordinate, KV_Point<double>, "SRBGF Coordinate")

// Name-and-value attributes differ only in their tag, value type and texts.
#define SRBGF_NAMED_VALUE_SECTION(TAG, TYPE, DEFAULT, DESCRIPTION)                                           \
    class SRBGF_Section_##TAG : public SRBGF_Section {                                                       \
    public:                                                                                                  \
        SRBGF_Section_##TAG() = default;                                                                     \
        SRBGF_Section_##TAG(const KV_String &name, const TYPE &value) : Name(name), Value(value) {}          \
        SRBGF_SECTION_COMMON_MEMBERS(TAG, DESCRIPTION)                                                       \
        KV_String GetInstanceDescription() const override;                                                   \
        void WritePaneDisplayDescription(KV_TextStreamFormatter &out) const override;                        \
        void UpdateWithMyState(KV_Hasher &hasher) const override;                                            \
        void SetValue(const TYPE &v) { SRBGF_SECTION_SET_FIELD(Value, v); }                                  \
        KV_String Name;                                                                                      \
        TYPE Value = DEFAULT;                                                                                \
    };
SRBGF_NAMED_VALUE_SECTION(ATRC, KV_Point<double>, (KV_Point<double>(0, 0)),
                          "Specify Arbitrary Coordinate Attribute")
SRBGF_NAMED_VALUE_SECTION(ATRF, double, 0, "Specify Arbitrary Floating Point Attribute")
SRBGF_NAMED_VALUE_SECTION(ATRI, int32_t, 0, "Specify Arbitrary Integer Attribute")
SRBGF_NAMED_VALUE_SECTION(ATRS, KV_String, KV_String(), "Specify Arbitrary String Attribute")
#undef SRBGF_NAMED_VALUE_SECTION

class SRBGF_Section_ATRT : public SRBGF_Section {
public:
    SRBGF_Section_ATRT() = default;
    // Explicit, so that a table does not turn into a section unnoticed.
    explicit SRBGF_Section_ATRT(const KVADT_Table &table) : Table(table) {}
    SRBGF_SECTION_COMMON_MEMBERS(ATRT, "Specify Arbitrary Table Attribute")
    KV_String GetInstanceDescription() const override {
        // There is no separate Name field here: the name shown is the one the table holds.
        return "Table attribute - Name = " + Table.GetName();
    }
    void WritePaneDisplayDescription(KV_TextStreamFormatter &out) const override {
        out << Table.FormatAsTextForDisplay();
    }
    void UpdateWithMyState(KV_Hasher &hasher) const override;
    // Goes through the same setter macro as SetValue; assigning the public field directly bypasses
    // that macro.
    void SetTable(const KVADT_Table &v) { SRBGF_SECTION_SET_FIELD(Table, v); }

    KVADT_Table Table;
};
