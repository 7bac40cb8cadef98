#pragma once
// Helpers for the rule engine's tests: reading a document from text, string conversion, and a
// rule whose test and action are given as functions, so a test can build small stylesheets.

#include "KVXML_Reader.h"
#include "KVXTR_Rule.h"
#include "KVXTR_RuleContext.h"
#include "KV_String.h"

#include <functional>
#include <ostream>
#include <string>

namespace kvxtr_test {

inline std::string Str(const KV_String &s) {
    return std::string(s.GetCharPtr(), size_t(s.GetLength()));
}

inline KVXML_Tree ReadDocument(const std::string &text) {
    KVXML_Reader reader(KV_String(text.c_str(), int32_t(text.size())), KV_String());
    return reader.Read();
}

class FunctionRule : public KVXTR_Rule {
public:
    using Test = std::function<bool(KVXTR_RuleContext &)>;
    using Action = std::function<void(KVXTR_RuleContext &)>;
    FunctionRule(double priority, int32_t mode, Test test, Action action)
        : KVXTR_Rule(priority, mode), TestFunction(std::move(test)), ActionFunction(std::move(action)) {}
    KVXTR_DEFINE_CLONE(FunctionRule)
    bool Applies(KVXTR_RuleContext &context) const override { return TestFunction(context); }
    void Apply(KVXTR_RuleContext &context) const override { ActionFunction(context); }

private:
    Test TestFunction;
    Action ActionFunction;
};

// A rule for the elements of a name that writes a fixed text and processes nothing.
inline FunctionRule *Writes(const std::string &element, const std::string &text, double priority = 0,
                            int32_t mode = KVXTR_RuleMode_All) {
    return new FunctionRule(
        priority, mode, [element](KVXTR_RuleContext &c) { return c.IsElement(element.c_str()); },
        [text](KVXTR_RuleContext &c) { c.CopyLiteralText(text.c_str()); });
}

} // namespace kvxtr_test
