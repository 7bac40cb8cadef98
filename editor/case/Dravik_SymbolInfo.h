#pragma once
// Dravik_SymbolInfo, one text symbol of case objects ("{ObjectName}", "{GROUP <uid>}"): the
// symbol, what it stands for, its column heading and units in object tables, and whether it is a
// default column of summary (bit value 1) or detail tables (bit value 2).

#include "KV_StringSymbolReplacer.h"

#include <cstdint>

struct Dravik_SymbolInfo : KV_StringSymbolReplacer_SymbolInfoType {
    enum FlagType : uint32_t { IncludeInSummaryTableFlag = 1, IncludeInDetailTableFlag = 2 };

    Dravik_SymbolInfo() = default;
    Dravik_SymbolInfo(const KV_String &symbol, const KV_String &description, uint32_t flags,
                      const KV_String &columnHeading, const KV_String &units = KV_String())
        : KV_StringSymbolReplacer_SymbolInfoType(symbol, description), ColumnHeading(columnHeading),
          Units(units), Flags(flags) {}

    bool IncludeInSummaryTable() const { return (Flags & IncludeInSummaryTableFlag) != 0; }
    bool IncludeInDetailTable() const { return (Flags & IncludeInDetailTableFlag) != 0; }

    KV_String ColumnHeading;
    KV_String Units;
    uint32_t Flags = 0;
};

// The symbols every object answers, whatever its type.
