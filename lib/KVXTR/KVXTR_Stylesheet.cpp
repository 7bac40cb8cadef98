#include "KVXTR_Stylesheet.h"

#include "KVXTR_RuleContext.h"
#include "KV_Assert.h"

#include <algorithm>

namespace {
constexpr const char *SourceFile = "lib/KVXTR/KVXTR_Stylesheet";
} // namespace

KVXTR_StylesheetImp::KVXTR_StylesheetImp() {
    AddRule(new KVXTR_Rule_DefaultRoot);
    AddRule(new KVXTR_Rule_DefaultText);
    AddRule(new KVXTR_Rule_DefaultElement);
}

KVXTR_StylesheetImp::KVXTR_StylesheetImp(const KVXTR_StylesheetImp &other)
    : ImportPrecedence(other.ImportPrecedence), NextSequenceNumber(other.NextSequenceNumber) {
    Rules.reserve(other.Rules.size());
    for (const KVXTR_Rule *rule : other.Rules)
        Rules.push_back(rule->Clone());
}

KVXTR_StylesheetImp::~KVXTR_StylesheetImp() {
    KV_Assert(ReferenceCount == 0, SourceFile);
    for (KVXTR_Rule *rule : Rules)
        delete rule;
}

bool KVXTR_StylesheetImp::ReleaseReference() {
    KV_Assert(ReferenceCount > 0, SourceFile);
    return --ReferenceCount <= 0;
}

void KVXTR_StylesheetImp::AddRule(KVXTR_Rule *rule) {
    rule->SetImportPrecedence(ImportPrecedence);
    rule->SetSequenceNumber(NextSequenceNumber++);
    Rules.push_back(rule);
    CachesUpToDate = false;
}

void KVXTR_StylesheetImp::SetImportPrecedence(double precedence) {
    ImportPrecedence = precedence;
    CachesUpToDate = false;
}

void KVXTR_StylesheetImp::UpdateCaches() {
    KV_AssertText(!CachesUpToDate, "not CachesUpToDate", SourceFile);
    // Descending table order; rules that compare equal keep their order of addition.
    std::stable_sort(Rules.begin(), Rules.end(),
                     [](const KVXTR_Rule *a, const KVXTR_Rule *b) { return *b < *a; });
    SortedRules.clear();
    StartupRules.clear();
    for (const KVXTR_Rule *rule : Rules)
        (rule->GetMode() == KVXTR_RuleMode_Startup ? StartupRules : SortedRules).push_back(rule);
    CachesUpToDate = true;
}

KVXTR_Stylesheet::KVXTR_Stylesheet() : Imp(new KVXTR_StylesheetImp) {}

KVXTR_Stylesheet::KVXTR_Stylesheet(const KVXTR_Stylesheet &other) : Imp(other.Imp) {
    Imp->AddReference();
}

KVXTR_Stylesheet &KVXTR_Stylesheet::operator=(const KVXTR_Stylesheet &other) {
    other.Imp->AddReference();
    Release();
    Imp = other.Imp;
    return *this;
}

KVXTR_Stylesheet::~KVXTR_Stylesheet() {
    Release();
}

void KVXTR_Stylesheet::Release() {
    if (Imp->ReleaseReference())
        delete Imp;
}

void KVXTR_Stylesheet::InsureDistinct() {
    if (Imp->GetReferenceCount() < 2)
        return;
    KVXTR_StylesheetImp *copy = new KVXTR_StylesheetImp(*Imp);
    Release();
    Imp = copy;
    KV_AssertText(Imp->GetReferenceCount() == 1, "Imp->GetReferenceCount() == 1", SourceFile);
}

void KVXTR_Stylesheet::AddRule(KVXTR_Rule *rule) {
    InsureDistinct();
    Imp->AddRule(rule);
}

void KVXTR_Stylesheet::SetImportPrecedence(double precedence) {
    InsureDistinct();
    Imp->SetImportPrecedence(precedence);
}

KV_String KVXTR_Stylesheet::Apply(const KVXML_Tree &tree) const {
    // The caches live in the shared body; applying never changes its rules, only their order.
    if (!Imp->GetCachesUpToDate())
        Imp->UpdateCaches();
    KVXTR_RuleContext context(tree, *Imp);
    for (const KVXTR_Rule *rule : Imp->GetStartupRules())
        rule->Apply(context);
    context.ApplyRules();
    context.ApplyFixups();
    return context.GetOutput().Copy();
}
