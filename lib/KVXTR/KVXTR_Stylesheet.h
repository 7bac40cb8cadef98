#pragma once
// A transformation stylesheet: a copy-on-write handle to a set of rules (the three default rules
// and whatever a caller adds), kept sorted into a startup table and a node table when applied.
// Applying it to a parsed XML tree gives the text of another XML document.

#include "KVXML_Tree.h"
#include "KVXTR_Rule.h"
#include "KV_String.h"

#include <cstdint>
#include <vector>

// The shared body of stylesheets.
class KVXTR_StylesheetImp {
public:
    KVXTR_StylesheetImp();
    // A body with the same precedence and numbering and a clone of every rule.
    explicit KVXTR_StylesheetImp(const KVXTR_StylesheetImp &other);
    KVXTR_StylesheetImp &operator=(const KVXTR_StylesheetImp &) = delete;
    ~KVXTR_StylesheetImp();

    int32_t GetReferenceCount() const { return ReferenceCount; }
    void AddReference() { ++ReferenceCount; }
    // Answers whether the last reference went.
    bool ReleaseReference();

    void AddRule(KVXTR_Rule *rule);
    void SetImportPrecedence(double precedence);
    bool GetCachesUpToDate() const { return CachesUpToDate; }
    void UpdateCaches();

    const std::vector<const KVXTR_Rule *> &GetSortedRules() const { return SortedRules; }
    const std::vector<const KVXTR_Rule *> &GetStartupRules() const { return StartupRules; }

private:
    int32_t ReferenceCount = 1;
    double ImportPrecedence = 0;
    int32_t NextSequenceNumber = 0;
    bool CachesUpToDate = false;
    std::vector<KVXTR_Rule *> Rules;
    std::vector<const KVXTR_Rule *> SortedRules;
    std::vector<const KVXTR_Rule *> StartupRules;
};

class KVXTR_Stylesheet {
public:
    KVXTR_Stylesheet();
    KVXTR_Stylesheet(const KVXTR_Stylesheet &other);
    KVXTR_Stylesheet &operator=(const KVXTR_Stylesheet &other);
    ~KVXTR_Stylesheet();

    // Takes ownership; the rule gets the current import precedence and the next sequence number.
    void AddRule(KVXTR_Rule *rule);
    // The precedence of the rules added from now on.
    void SetImportPrecedence(double precedence);
    // The output text of one transformation of the tree.
    KV_String Apply(const KVXML_Tree &tree) const;

    const KVXTR_StylesheetImp &GetImp() const { return *Imp; }

private:
    KVXTR_StylesheetImp *Imp;
    void InsureDistinct();
    void Release();
};
