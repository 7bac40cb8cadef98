#pragma once
// The three-valued logical of dBase tables ("L" fields): false, true or unknown, held as a 32-bit
// value, and its datatype KVADT_KVDBF_Logical for records and tables, shown as "No", "Yes" or "?".

#include "KVADT_Record.h"

#include <cstdint>

enum KVDBF_LogicalType : int32_t {
    KVDBF_Logical_False = 0,
    KVDBF_Logical_True = 1,
    KVDBF_Logical_Unknown = 2,
};

template <> struct KVADT_ValueTraits<KVDBF_LogicalType> : KVADT_DefaultValueTraits<KVDBF_LogicalType> {
    static KVDBF_LogicalType DefaultValue() { return KVDBF_Logical_Unknown; }
    static bool Less(KVDBF_LogicalType a, KVDBF_LogicalType b) {
        return static_cast<int32_t>(a) < static_cast<int32_t>(b);
    }
    static void Hash(KV_Hasher &h, KVDBF_LogicalType v) { h << static_cast<int32_t>(v); }
    static KV_String Format(KVDBF_LogicalType v) {
        return v == KVDBF_Logical_False  ? KV_String("No")
               : v == KVDBF_Logical_True ? KV_String("Yes")
                                         : KV_String("?");
    }
};

KVADT_DECLARE_BUILTIN_DATATYPE(KVADT_KVDBF_Logical, KVDBF_LogicalType, "Logical")
