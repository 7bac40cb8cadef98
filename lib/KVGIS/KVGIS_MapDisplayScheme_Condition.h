#pragma once
// Conditions on the attribute codes of Digital Line Graph features: a short text such as
// "170 0201..0205 and 170 0603" compiled once into a matcher that display-scheme rules test
// feature code lists against. Also the syntax check and the explanatory message the scheme editor
// shows for a text that does not parse.

#include "KV_Array.h"
#include "KV_String.h"

#include <cstdint>
#include <memory>

// One attribute code of a feature: a major code and a minor code.
struct KVGIS_MapDisplayScheme_DLGAttributeCode {
    int32_t Major = 0;
    int32_t Minor = 0;

    bool operator==(const KVGIS_MapDisplayScheme_DLGAttributeCode &) const = default;
};

// A feature's codes in file order; "then" conditions depend on the order.
using KVGIS_MapDisplayScheme_DLGAttributeCodeList = KV_Array<KVGIS_MapDisplayScheme_DLGAttributeCode>;

class CompiledAttributeRuleCondition;

class KVGIS_MapDisplayScheme_Condition_DLGAttributeCode {
public:
    KVGIS_MapDisplayScheme_Condition_DLGAttributeCode();
    KVGIS_MapDisplayScheme_Condition_DLGAttributeCode(
        const KVGIS_MapDisplayScheme_Condition_DLGAttributeCode &other);
    KVGIS_MapDisplayScheme_Condition_DLGAttributeCode &
    operator=(const KVGIS_MapDisplayScheme_Condition_DLGAttributeCode &other);
    ~KVGIS_MapDisplayScheme_Condition_DLGAttributeCode();

    // Texts are compared as written: spacing and case make a difference.
    bool operator==(const KVGIS_MapDisplayScheme_Condition_DLGAttributeCode &other) const {
        return Condition == other.Condition;
    }
    bool operator!=(const KVGIS_MapDisplayScheme_Condition_DLGAttributeCode &other) const {
        return !(*this == other);
    }

    const KV_String &GetCondition() const { return Condition; }
    void SetCondition(const KV_String &condition);

    // A condition without terms (empty, spaces only, or a text that did not parse) matches only a
    // feature without codes.
    bool Matches(const KVGIS_MapDisplayScheme_DLGAttributeCodeList &codes) const;
    // True when the text compiled to no terms although it is not blank, i.e. it did not parse.
    bool FailedToParse() const;

    // Sets error to whether the text fails to parse; on failure message receives the explanation.
    static void CheckConditionSyntax(const KV_String &condition, bool &error, KV_String &message);

private:
    void CompileCondition();

    KV_String Condition;
    std::unique_ptr<CompiledAttributeRuleCondition> Compiled;
};
