/*
 * Gives the attribute sections their one-line descriptions, their pane texts and their share of
 * the state hash. The hash feeds the keys under which results are cached, so it has to cover
 * whatever makes two attributes differ.
 */
#include "SRBGF_Section_Attributes.h"

#include "KV_MD4.h"
#include "KV_StringStream.h"

// These globals are set during start-up. The order between source files is not fixed, so
// initialisers of globals elsewhere should not rely on them.
KVADT_Datatype KVADT_SRBGF_Integer = KVADT_SRBGF_IntegerDatatype::GetInstance();
KVADT_Datatype KVADT_SRBGF_Float = KVADT_SRBGF_FloatDatatype::GetInstance();
KVADT_Datatype KVADT_SRBGF_String = KVADT_SRBGF_StringDatatype::GetInstance();
KVADT_Datatype KVADT_SRBGF_Literal = KVADT_SRBGF_LiteralDatatype::GetInstance();
KVADT_Datatype KVADT_SRBGF_Coordinate = KVADT_SRBGF_CoordinateDatatype::GetInstance();

// KIND must be a string literal or other printable text. An ATRI named "Count" with value 3 gives
// "Integer Attribute - Count = 3".
#define SRBGF_NAMED_VALUE_MEMBERS(TAG, KIND)                                                                 \
    KV_String SRBGF_Section_##TAG::GetInstanceDescription() const {                                          \
        KV_StringStream s;                                                                                   \
        s << KIND << Name << " = " << Value;                                                                 \
        return s;                                                                                            \
    }
SRBGF_NAMED_VALUE_MEMBERS(ATRC, "Coordinate Attribute - ")
SRBGF_NAMED_VALUE_MEMBERS(ATRF, "Float Attribute - ")
SRBGF_NAMED_VALUE_MEMBERS(ATRI, "Integer Attribute - ")
SRBGF_NAMED_VALUE_MEMBERS(ATRS, "String Attribute - ")

void SRBGF_Section_ATRC::WritePaneDisplayDescription(KV_TextStreamFormatter &out) const {
    out << "Attribute Name  : " << Name << "\n"
        << "Attribute Value : " << Value << "\n";
}
void SRBGF_Section_ATRF::WritePaneDisplayDescription(KV_TextStreamFormatter &out) const {
    out << "Attribute Name  : " << Name << "\n"
        << "Attribute Value : " << Value << "\n";
}
void SRBGF_Section_ATRI::WritePaneDisplayDescription(KV_TextStreamFormatter &out) const {
    out << "Attribute Name  : " << Name << "\n"
        << "Attribute Value : " << Value << "\n";
}
void SRBGF_Section_ATRS::WritePaneDisplayDescription(KV_TextStreamFormatter &out) const {
    out << "Attribute Name  : " << Name << "\n"
        << "Attribute Value : ";
    // The 18 blanks match the width of "Attribute Value : ".
    WriteStringValue(out, Value, KV_String(' ', 18));
}

void SRBGF_Section_ATRC::UpdateWithMyState(KV_Hasher &hasher) const {
    // The section name goes in first, so attributes of different tags with equal names and values
    // hash differently.
    hasher << GetSectionName() << Name << Value.x << Value.y;
}
void SRBGF_Section_ATRF::UpdateWithMyState(KV_Hasher &hasher) const {
    hasher << GetSectionName() << Name << Value;
}
void SRBGF_Section_ATRI::UpdateWithMyState(KV_Hasher &hasher) const {
    hasher << GetSectionName() << Name << Value;
}
void SRBGF_Section_ATRS::UpdateWithMyState(KV_Hasher &hasher) const {
    hasher << GetSectionName() << Name << Value;
}
void SRBGF_Section_ATRT::UpdateWithMyState(KV_Hasher &hasher) const {
    // No separate name is added, as an ATRT has its name inside the table.
    hasher << GetSectionName() << Table;
}
