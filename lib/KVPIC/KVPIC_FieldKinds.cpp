/*
 * Binds symbols and dash patterns to the field machinery: each kind bundles a registry writer, a
 * registry reader that is handed a default, an operator-based hash and a function that turns a
 * value into a different one.
 */
#include "KVPIC_FieldKinds.h"

#include "KVPIC_SymbolStorage.h"

const KV_FieldKind<KVPIC_Symbol> KVPIC_FieldKind_Symbol{
    [](KV_RegistryFolder *f, const KV_String &k, const KVPIC_Symbol &v) { KVPIC_SetSymbol(f, k, v); },
    [](const KV_RegistryFolder *f, const KV_String &k, const KVPIC_Symbol &d) {
        return KVPIC_GetSymbol(f, k, d);
    },
    KV_HashWithOperator<KVPIC_Symbol>, nullptr,
    [](const KVPIC_Symbol &v) {
        // The answer must differ from v whatever v is, so one fixed symbol is not enough: the
        // small cross itself needs a second choice.
        return v == KVPIC_GetSmallCrossSymbol() ? KVPIC_GetMediumStarSymbol() : KVPIC_GetSmallCrossSymbol();
    }};

const KV_FieldKind<KVPIC_DashLinePattern> KVPIC_FieldKind_DashLinePattern{
    [](KV_RegistryFolder *f, const KV_String &k, const KVPIC_DashLinePattern &v) {
        KVPIC_SetDashLinePattern(f, k, v);
    },
    [](const KV_RegistryFolder *f, const KV_String &k, const KVPIC_DashLinePattern &d) {
        return KVPIC_GetDashLinePattern(f, k, d);
    },
    KV_HashWithOperator<KVPIC_DashLinePattern>, nullptr,
    [](const KVPIC_DashLinePattern &v) {
        const KVPIC_DashLinePattern solid(KVPIC_DashLinePattern::StockDashPattern_Solid);
        return v == solid ? KVPIC_DashLinePattern(KVPIC_DashLinePattern::StockDashPattern_Dot) : solid;
    }};
