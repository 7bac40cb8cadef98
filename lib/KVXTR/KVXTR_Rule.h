#pragma once
// A transformation rule: a class that says whether it applies to the rule context's current node
// and, when chosen, writes output and usually processes the node's children. Rules are ordered by
// mode, import precedence, priority and order of addition; the three default rules every
// stylesheet starts with copy text and walk elements so that any stylesheet rule overrides them.

#include <cstdint>

class KVXTR_RuleContext;

// The rule takes part in every mode.
constexpr int32_t KVXTR_RuleMode_All = 0;
// A startup rule: run once at the start of every transformation, never matched against nodes.
constexpr int32_t KVXTR_RuleMode_Startup = 1;

// A new rule mode (1001, 1002 ...), unique within the process.
int32_t KVXTR_CreateNewRuleMode();

class KVXTR_Rule {
public:
    KVXTR_Rule(double priority, int32_t mode) : Priority(priority), Mode(mode) {}
    KVXTR_Rule(const KVXTR_Rule &) = default;
    KVXTR_Rule &operator=(const KVXTR_Rule &) = delete;
    virtual ~KVXTR_Rule() = default;

    // A new rule of the same class with the same four fields.
    virtual KVXTR_Rule *Clone() const = 0;
    // Must have no side effects: it is asked of rules of every mode.
    virtual bool Applies(KVXTR_RuleContext &context) const;
    virtual void Apply(KVXTR_RuleContext &context) const;

    double GetImportPrecedence() const { return ImportPrecedence; }
    double GetPriority() const { return Priority; }
    int32_t GetSequenceNumber() const { return SequenceNumber; }
    int32_t GetMode() const { return Mode; }
    // Stamped by the stylesheet when the rule is added.
    void SetImportPrecedence(double precedence) { ImportPrecedence = precedence; }
    void SetSequenceNumber(int32_t number) { SequenceNumber = number; }

    bool operator==(const KVXTR_Rule &other) const;
    // The order of the rule tables (which are sorted descending by it).
    bool operator<(const KVXTR_Rule &other) const;

private:
    double ImportPrecedence = 0;
    double Priority;
    int32_t SequenceNumber = 0;
    int32_t Mode;
};

// Defines Clone for a rule class whose only data are the rule fields.
#define KVXTR_DEFINE_CLONE(ClassName)                                                                        \
    KVXTR_Rule *Clone() const override {                                                                     \
        return new ClassName(*this);                                                                         \
    }

// The priority of the default rules, below any rule a stylesheet adds.
constexpr double KVXTR_DefaultRulePriority = -1000000;

// The document node: writes the XML declaration and processes the children.
class KVXTR_Rule_DefaultRoot : public KVXTR_Rule {
public:
    KVXTR_Rule_DefaultRoot() : KVXTR_Rule(KVXTR_DefaultRulePriority, KVXTR_RuleMode_All) {}
    KVXTR_DEFINE_CLONE(KVXTR_Rule_DefaultRoot)
    bool Applies(KVXTR_RuleContext &context) const override;
    void Apply(KVXTR_RuleContext &context) const override;
};

// A text node: its text, unchanged but encoded.
class KVXTR_Rule_DefaultText : public KVXTR_Rule {
public:
    KVXTR_Rule_DefaultText() : KVXTR_Rule(KVXTR_DefaultRulePriority, KVXTR_RuleMode_All) {}
    KVXTR_DEFINE_CLONE(KVXTR_Rule_DefaultText)
    bool Applies(KVXTR_RuleContext &context) const override;
    void Apply(KVXTR_RuleContext &context) const override;
};

// An element: its children, without a tag of its own.
class KVXTR_Rule_DefaultElement : public KVXTR_Rule {
public:
    KVXTR_Rule_DefaultElement() : KVXTR_Rule(KVXTR_DefaultRulePriority, KVXTR_RuleMode_All) {}
    KVXTR_DEFINE_CLONE(KVXTR_Rule_DefaultElement)
    bool Applies(KVXTR_RuleContext &context) const override;
    void Apply(KVXTR_RuleContext &context) const override;
};
