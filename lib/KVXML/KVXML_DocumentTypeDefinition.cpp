/*
 * Checks XML elements, text and attribute values against declarations, and stores those
 * declarations together with the entities. A content model is built in postfix order on a stack of
 * fragments: elements are pushed, operators combine the top fragments, and finishing turns the
 * last one into a state machine stepped by element name. Declarations keep no position of their
 * own; the caller carries a context number from the initial context through the children to the
 * end-of-content check. A failed check leaves its reason in one shared error slot. Models and DTDs
 * are handles on counted bodies, and a DTD copies a shared body before declaring into it.
 */
#include "KVXML_DocumentTypeDefinition.h"
#include "KVXML_Tree.h"

#include "KV_Assert.h"
#include "KV_Exception.h"

#include <unordered_set>
#include <utility>

static const char SourceFile[] = "KVXML_DocumentTypeDefinition.cpp";

namespace {

// One slot serves elements and attributes alike. A check that succeeds does not clear it, so it is
// meaningful only straight after a failure and must be read before the next one overwrites it.
KV_String LastErrorDescription;
int32_t LastErrorLocation = 0;

bool IsWhite(char c) {
    return c == ' ' || c == '\t' || c == '\n' || c == '\r';
}

// Appended to the messages for ID, IDREF, ENTITY and their list forms, so it has to agree with the
// character tests that CheckValue applies.
const char NameRules[] =
    "The first character in an XML name must be a letter 'A'-'Z''a'-z', an underscore '_', or a "
    "colon ':'.  Each subsequent character must be a letter 'A'-'Z''a'-z', a digit '0'-'9', an "
    "underscore '_', a colon ':', a period '.', or a dash '-'.";
const char NmtokenRules[] =
    "An Nmtoken is a sequence of one or more characters, with each character either a letter, "
    "a digit, a period '.', a dash '-', an underscore '_', or a colon ':'.";

// The handles' shared bodies: the last handle frees its body.
template <class T> void ReleaseBody(T *body) {
    // A body starts with a count of 1 for the handle that creates it, so only further handles add
    // to the count.
    if (--body->ReferenceCount == 0)
        delete body;
}
template <class T> void ShareBody(T *&mine, T *theirs) {
    // Counting theirs before releasing mine makes self-assignment work: a body with one handle
    // goes 1, 2, 1. In the other order it would reach 0 and be deleted while still in use.
    ++theirs->ReferenceCount;
    ReleaseBody(mine);
    mine = theirs;
}

} // namespace

// ---------------------------------------------------------------------------------------------
// Content models

struct KVXML_StateStruct {
    // Empty for a branch state, which consumes no element and only leads on to its next states. A
    // state with a name stands for one occurrence of that element.
    KV_String ElementName;
    // The state's next states lie side by side in NextStateTable, from this index for
    // NumNextStates entries.
    int32_t FirstNextStateIndex;
    int32_t NumNextStates;
};

// A fragment of the machine under construction, covering one subexpression of the content model.
struct KVXML_StateConstructionStruct {
    int32_t StartState;
    // Indexes into NextStateTable, not state numbers: the exits of the fragment whose targets are
    // not known until an operator or FinishDefinition fills them in.
    std::vector<int32_t> DanglingNextStates;
};

class KVXML_ElementContentModelImp {
public:
    int32_t ReferenceCount = 1;
    // Stays -1 until FinishDefinition succeeds, and AdvanceState refuses a negative state, so an
    // unfinished model accepts nothing.
    int32_t InitialState = -1;
    std::vector<KVXML_StateStruct> StateTable;
    std::vector<int32_t> NextStateTable;
    // Used only while building; operators work on its last entries, and FinishDefinition empties
    // it.
    std::vector<KVXML_StateConstructionStruct> StateConstructionStack;
    // Branch states visited by the current search, marked with the search's number; keeps a
    // model with an empty cycle, such as (a*)*, from searching without end.
    mutable std::vector<uint32_t> VisitMarks;
    // Mutable, like the marks, because searching is const for callers. Handles sharing this body
    // share both, so searches on them must not overlap.
    mutable uint32_t SearchNumber = 0;

    // Appends a state with n undefined next entries and returns its index. In an empty model the
    // first element becomes state 0 with entry 0, and a two-way branch after it becomes state 1
    // with entries 1 and 2. Tables may move as they grow, so the code keeps indexes across this
    // call, not references into them.
    int32_t GetNewState(const KV_String &name, int32_t n) {
        const int32_t index = static_cast<int32_t>(StateTable.size());
        // The name may refer to a string inside StateTable itself, as it does during duplication;
        // the new record is built from it before the table can grow.
        StateTable.push_back({name, static_cast<int32_t>(NextStateTable.size()), n});
        NextStateTable.insert(NextStateTable.end(), n, KVXML_ElementContentModel::UndefinedNextState);
        return index;
    }
    int32_t StackSize() const { return static_cast<int32_t>(StateConstructionStack.size()); }
    void Connect(const std::vector<int32_t> &dangling, int32_t target) {
        for (int32_t entry : dangling)
            NextStateTable[entry] = target;
    }
    // Puts a new two-way branch in front of the top fragment: its first entry enters the
    // fragment, its second (index first + 1) is left dangling to the caller; the fragment then
    // starts at the branch. Null when there is no fragment.
    KVXML_StateConstructionStruct *BranchAroundTop(int32_t &first) {
        KV_AssertText(StackSize() >= 1, "StateConstructionStackSize >= 1", SourceFile);
        if (StackSize() < 1)
            return nullptr;
        // Adding a state leaves the construction stack alone, so the reference to its top taken
        // next stays good.
        const int32_t b = GetNewState(KV_String(), 2);
        KVXML_StateConstructionStruct &top = StateConstructionStack.back();
        first = StateTable[b].FirstNextStateIndex;
        NextStateTable[first] = top.StartState;
        top.StartState = b;
        return &top;
    }
    void DuplicateTopConstructionState();
    int32_t FindMatchingNextState(const KV_String &name, int32_t state) const;
};

// Pushes a copy of the top fragment with states and entries of its own, leaving the original
// beneath it. For a lone element in state 0 with entry 0, the copy is state 1 with entry 1 left
// dangling.
void KVXML_ElementContentModelImp::DuplicateTopConstructionState() {
    KV_AssertText(StackSize() > 0, "StateConstructionStackSize > 0", SourceFile);
    if (StackSize() == 0)
        return;
    const int32_t start = StateConstructionStack.back().StartState;
    std::unordered_map<int32_t, int32_t> map;
    std::vector<int32_t> order{start};
    // The -1 only marks a state as found; the new numbers are filled in once the whole fragment is
    // known.
    map[start] = -1;
    // Walks the states reachable from the start. The list grows during the loop, hence the index
    // and the size test on each round. Marking states when they are found ends the walk on the
    // loops that a repetition creates.
    for (size_t i = 0; i < order.size(); ++i) {
        const KVXML_StateStruct s = StateTable[order[i]];
        for (int32_t k = 0; k < s.NumNextStates; ++k) {
            const int32_t next = NextStateTable[s.FirstNextStateIndex + k];
            if (next >= 0 && map.find(next) == map.end()) {
                map[next] = -1;
                order.push_back(next);
            }
        }
    }
    // All the copies are made before any entry is linked, because an entry may point back to a
    // state or ahead to one later in the list.
    for (int32_t old : order)
        map[old] = GetNewState(StateTable[old].ElementName, StateTable[old].NumNextStates);
    KVXML_StateConstructionStruct copy{map[start], {}};
    for (int32_t old : order) {
        const KVXML_StateStruct oldState = StateTable[old];
        const KVXML_StateStruct newState = StateTable[map[old]];
        KV_Assert(oldState.ElementName == newState.ElementName, SourceFile);
        KV_Assert(oldState.NumNextStates == newState.NumNextStates, SourceFile);
        for (int32_t i = 0; i < oldState.NumNextStates; ++i) {
            const int32_t entry = NextStateTable[oldState.FirstNextStateIndex + i];
            const int32_t newEntry = newState.FirstNextStateIndex + i;
            // An exit of the original that is still open becomes an exit of the copy, under the
            // copy's own entry number.
            if (entry == KVXML_ElementContentModel::UndefinedNextState)
                copy.DanglingNextStates.push_back(newEntry);
            else if (entry == KVXML_ElementContentModel::FinalStateIndex)
                NextStateTable[newEntry] = entry;
            else
                NextStateTable[newEntry] = map[entry];
        }
    }
    StateConstructionStack.push_back(std::move(copy));
}

// Finds the state that consumes the name, starting at the given state and passing through branches
// without consuming anything. It returns the matched element's own state, not the one after it;
// the next call to AdvanceState goes on from there.
int32_t KVXML_ElementContentModelImp::FindMatchingNextState(const KV_String &name, int32_t state) const {
    // The end of the content matches only the empty name, which is how IsFinalState asks whether
    // the content may stop here.
    if (state == KVXML_ElementContentModel::FinalStateIndex)
        return name.IsEmpty() ? KVXML_ElementContentModel::FinalStateIndex
                              : KVXML_ElementContentModel::NoMatchingState;
    if (state < 0 || state >= static_cast<int32_t>(StateTable.size()))
        return KVXML_ElementContentModel::NoMatchingState;
    const KVXML_StateStruct &s = StateTable[state];
    if (!s.ElementName.IsEmpty())
        return s.ElementName == name ? state : KVXML_ElementContentModel::NoMatchingState;
    // A branch already entered in this search has nothing new to offer: it has failed or is still
    // being explored further up the recursion.
    if (VisitMarks[state] == SearchNumber)
        return KVXML_ElementContentModel::NoMatchingState;
    VisitMarks[state] = SearchNumber;
    for (int32_t i = 0; i < s.NumNextStates; ++i) {
        const int32_t r = FindMatchingNextState(name, NextStateTable[s.FirstNextStateIndex + i]);
        if (r != KVXML_ElementContentModel::NoMatchingState)
            return r;
    }
    return KVXML_ElementContentModel::NoMatchingState;
}

KVXML_ElementContentModel::KVXML_ElementContentModel() : Imp(new KVXML_ElementContentModelImp) {}
KVXML_ElementContentModel::KVXML_ElementContentModel(const KVXML_ElementContentModel &other)
    : Imp(other.Imp) {
    ++Imp->ReferenceCount;
}
KVXML_ElementContentModel &KVXML_ElementContentModel::operator=(const KVXML_ElementContentModel &other) {
    // Assignment shares the body. The operators below change that body in place, so every handle
    // on it sees the change.
    ShareBody(Imp, other.Imp);
    return *this;
}
KVXML_ElementContentModel::~KVXML_ElementContentModel() {
    ReleaseBody(Imp);
}

// Pushes a fragment of one state whose single exit is open. The name must not be empty, since an
// empty name marks a branch.
void KVXML_ElementContentModel::PushElement(const KV_String &name) {
    const int32_t s = Imp->GetNewState(name, 1);
    Imp->StateConstructionStack.push_back({s, {Imp->StateTable[s].FirstNextStateIndex}});
}

// Joins the top n fragments in the order they were pushed. For (a,b), with a as state 0 with entry
// 0 and b as state 1 with entry 1, entry 0 is set to 1; the result starts at state 0 and leaves
// through entry 1.
void KVXML_ElementContentModel::ApplySequenceOperator(int32_t n) {
    KV_Assert(n > 1, SourceFile);
    KV_AssertText(Imp->StackSize() >= n, "StateConstructionStackSize >= n", SourceFile);
    if (n < 1 || Imp->StackSize() < n)
        return;
    auto &stack = Imp->StateConstructionStack;
    const size_t first = stack.size() - n;
    // The exits of each fragment but the last lead to the start of the one after it.
    for (size_t i = first; i + 1 < stack.size(); ++i)
        Imp->Connect(stack[i].DanglingNextStates, stack[i + 1].StartState);
    // Built before the resize, which destroys the fragments it reads from.
    KVXML_StateConstructionStruct combined{stack[first].StartState, stack.back().DanglingNextStates};
    stack.resize(first);
    stack.push_back(std::move(combined));
}

// Replaces the top n fragments by a branch to each of them, with all their exits kept open. For
// (a|b) in states 0 and 1, the branch is state 2, its entries 2 and 3 lead to states 0 and 1, and
// the exits are entries 0 and 1.
void KVXML_ElementContentModel::ApplyOrOperator(int32_t n) {
    KV_Assert(n > 1, SourceFile);
    KV_AssertText(Imp->StackSize() >= n, "StateConstructionStackSize >= n", SourceFile);
    if (n < 1 || Imp->StackSize() < n)
        return;
    const int32_t b = Imp->GetNewState(KV_String(), n);
    auto &stack = Imp->StateConstructionStack;
    const size_t first = stack.size() - n;
    KVXML_StateConstructionStruct combined{b, {}};
    for (int32_t k = 0; k < n; ++k) {
        // Entries follow the push order, and AdvanceState tries them in that order, so an earlier
        // alternative is preferred.
        Imp->NextStateTable[Imp->StateTable[b].FirstNextStateIndex + k] = stack[first + k].StartState;
        const auto &d = stack[first + k].DanglingNextStates;
        combined.DanglingNextStates.insert(combined.DanglingNextStates.end(), d.begin(), d.end());
    }
    stack.resize(first);
    stack.push_back(std::move(combined));
}

// For a* with a as state 0 and entry 0, the branch is state 1 with entries 1 and 2. Entry 1 leads
// to a, entry 0 leads back to the branch, and entry 2 is the only exit, taken after any number of
// repetitions, including none.
void KVXML_ElementContentModel::ApplyZeroOrMoreOperator() {
    int32_t first;
    if (auto *top = Imp->BranchAroundTop(first)) {
        // StartState is already the branch here, so the fragment's exits loop back to the choice
        // between repeating and leaving.
        Imp->Connect(top->DanglingNextStates, top->StartState);
        *top = {top->StartState, {first + 1}};
    }
}

// The branch's second entry joins the fragment's own exits. For a? with a as state 0, the exits
// are entry 0, after the element, and entry 2, which skips it.
void KVXML_ElementContentModel::ApplyZeroOrOneOperator() {
    int32_t first;
    if (auto *top = Imp->BranchAroundTop(first))
        top->DanglingNextStates.push_back(first + 1);
}

// Builds x+ as (x, x*): the copy on top is made repeatable and then joined behind the original,
// which makes the first occurrence compulsory. Each use doubles the fragment's states and adds a
// branch, so a+ takes 3 states and (a+)+ takes 7.
void KVXML_ElementContentModel::ApplyOneOrMoreOperator() {
    KV_AssertText(Imp->StackSize() >= 1, "StateConstructionStackSize >= 1", SourceFile);
    if (Imp->StackSize() < 1)
        return;
    Imp->DuplicateTopConstructionState();
    ApplyZeroOrMoreOperator();
    ApplySequenceOperator(2);
}

// Closes the model once exactly one fragment is left; with any other number it stays unfinished.
// The open exits become the end of the content.
void KVXML_ElementContentModel::FinishDefinition() {
    KV_AssertText(Imp->StackSize() == 1, "StateConstructionStackSize == 1", SourceFile);
    if (Imp->StackSize() != 1)
        return;
    auto &top = Imp->StateConstructionStack.back();
    for (int32_t entry : top.DanglingNextStates)
        Imp->NextStateTable[entry] = FinalStateIndex;
    // AdvanceState looks only at what follows the current state, so a nameless state is put in
    // front of the first element to serve as the position before any content.
    const int32_t i = Imp->GetNewState(KV_String(), 1);
    Imp->NextStateTable[Imp->StateTable[i].FirstNextStateIndex] = top.StartState;
    Imp->InitialState = i;
    Imp->StateConstructionStack.clear();
    // Marks start at 0, a number that no search uses, because AdvanceState raises the number
    // before searching and skips 0.
    Imp->VisitMarks.assign(Imp->StateTable.size(), 0);
}

int32_t KVXML_ElementContentModel::GetInitialState() const {
    return Imp->InitialState;
}

// Moves to the state for the next child element; when the name does not fit, it returns false and
// leaves the state as it was. For (a,b) the initial state is 2, "a" leads to 0 and "b" to 1. Only
// the first match is followed: in ((a,b)|(a,c)), "a" enters the first alternative and "c" is then
// refused.
bool KVXML_ElementContentModel::AdvanceState(const KV_String &name, int32_t &state) const {
    KV_AssertText(state != FinalStateIndex, "CurrentState != FinalStateIndex", SourceFile);
    if (state < 0 || state >= static_cast<int32_t>(Imp->StateTable.size()))
        return false;
    // States added since the marks were last sized would otherwise be looked up past their end.
    if (Imp->VisitMarks.size() != Imp->StateTable.size())
        Imp->VisitMarks.assign(Imp->StateTable.size(), 0);
    // When the number wraps round to 0, old marks could equal a number about to be used again and
    // hide unvisited branches, so they are cleared and counting restarts at 1.
    if (++Imp->SearchNumber == 0) {
        std::fill(Imp->VisitMarks.begin(), Imp->VisitMarks.end(), 0);
        Imp->SearchNumber = 1;
    }
    const KVXML_StateStruct &s = Imp->StateTable[state];
    for (int32_t i = 0; i < s.NumNextStates; ++i) {
        const int32_t r = Imp->FindMatchingNextState(name, Imp->NextStateTable[s.FirstNextStateIndex + i]);
        if (r != NoMatchingState) {
            state = r;
            return true;
        }
    }
    return false;
}

// Tells whether the content may end after this state, by advancing a copy with the empty name. For
// (a,b?) that is true after "a", as the branch for b can be skipped. The final index itself must
// not be passed in.
bool KVXML_ElementContentModel::IsFinalState(int32_t state) const {
    KV_AssertText(!(state == FinalStateIndex), "not (StateIndex == FinalStateIndex)", SourceFile);
    int32_t copy = state;
    return AdvanceState(KV_String(), copy) && copy == FinalStateIndex;
}

// ---------------------------------------------------------------------------------------------
// Element declarations

void KVXML_DTDElementDeclaration::SetLastError(const KV_String &description, int32_t location) {
    LastErrorDescription = description;
    LastErrorLocation = location;
}

const KV_String &KVXML_DTDElementDeclaration::ContentValidator::GetLastErrorDescription() {
    return LastErrorDescription;
}
int32_t KVXML_DTDElementDeclaration::ContentValidator::GetLastErrorLocation() {
    return LastErrorLocation;
}

// The first declaration of an attribute holds; a later one with the same name is dropped without
// an error.
void KVXML_DTDElementDeclaration::DeclareAttribute(const KVXML_DTDAttributeDeclaration &declaration) {
    if (!GetAttributeDeclaration(declaration.GetName()))
        Attributes.push_back(declaration);
}

const KVXML_DTDAttributeDeclaration *
KVXML_DTDElementDeclaration::GetAttributeDeclaration(const KV_String &name) const {
    for (const auto &a : Attributes)
        // The parser hands out the declaration's own string for a declared name.
        if (a.GetName().GetCharPtr() == name.GetCharPtr() ||
            (a.GetName().GetLength() == name.GetLength() && a.GetName() == name))
            return &a;
    return nullptr;
}

namespace {

// Text is refused even when it is only whitespace or empty, because the argument is not looked at.
class ElementDeclaration_Empty : public KVXML_DTDElementDeclaration {
public:
    using KVXML_DTDElementDeclaration::KVXML_DTDElementDeclaration;
    bool ValidateElement(const KV_String &, int32_t &) const override { return Fail(); }
    bool ValidatePCData(const KV_String &, int32_t) const override { return Fail(); }
    bool ValidateEndOfContent(int32_t) const override { return true; }

private:
    bool Fail() const {
        SetLastError("The XML element \"" + GetName() + "\" cannot contain any content.");
        return false;
    }
};

class ElementDeclaration_Any : public KVXML_DTDElementDeclaration {
public:
    using KVXML_DTDElementDeclaration::KVXML_DTDElementDeclaration;
    bool ValidateElement(const KV_String &, int32_t &) const override { return true; }
    bool ValidatePCData(const KV_String &, int32_t) const override { return true; }
    bool ValidateEndOfContent(int32_t) const override { return true; }
};

// Checks only whether a child's name is in the list. Order and number of children are free, text
// may stand anywhere, and the context is left untouched.
class ElementDeclaration_Mixed : public KVXML_DTDElementDeclaration {
public:
    ElementDeclaration_Mixed(const KV_String &name, const std::vector<KV_String> &names)
        : KVXML_DTDElementDeclaration(name), Allowed(names.begin(), names.end()) {}
    bool ValidateElement(const KV_String &name, int32_t &) const override {
        if (Allowed.count(name))
            return true;
        SetLastError("The XML element \"" + name + "\" cannot appear in the content of the XML element \"" +
                     GetName() + "\".");
        return false;
    }
    bool ValidatePCData(const KV_String &, int32_t) const override { return true; }
    bool ValidateEndOfContent(int32_t) const override { return true; }

private:
    std::unordered_set<KV_String, KVXML_StringHash> Allowed;
};

// The context is a state number of the model and belongs to one open element, so a single
// declaration can serve several nested elements of the same name at once.
class ElementDeclaration_ElementContent : public KVXML_DTDElementDeclaration {
public:
    // Copying the model shares its body, so the model should be finished first and not altered
    // through another handle afterwards. An unfinished one gives -1 as the initial context and
    // refuses each child.
    ElementDeclaration_ElementContent(const KV_String &name, const KVXML_ElementContentModel &model)
        : KVXML_DTDElementDeclaration(name), Model(model) {}
    bool HasElementContent() const override { return true; }
    int32_t GetInitialContext() const override { return Model.GetInitialState(); }
    bool ValidateElement(const KV_String &name, int32_t &context) const override {
        // The final index is tested first because AdvanceState asserts that it is never given it.
        // After a refusal the context still holds the last accepted position.
        if (context != KVXML_ElementContentModel::FinalStateIndex && Model.AdvanceState(name, context))
            return true;
        SetLastError("The XML element \"" + name + "\" cannot appear at this location.");
        return false;
    }
    bool ValidatePCData(const KV_String &text, int32_t) const override {
        for (int32_t i = 0; i < text.GetLength(); ++i)
            if (!IsWhite(text[i])) {
                // The location reported is the offset of the first offending character in this
                // piece of text: 2 for "\n x".
                SetLastError("The XML element \"" + GetName() +
                                 "\" cannot contain any text other than whitespace characters (i.e., space, "
                                 "newline, carriage return, and tab characters).",
                             i);
                return false;
            }
        return true;
    }
    bool ValidateEndOfContent(int32_t context) const override {
        // IsFinalState does not accept the final index, so that case is answered before it is
        // called.
        if (context == KVXML_ElementContentModel::FinalStateIndex || Model.IsFinalState(context))
            return true;
        SetLastError("Additional XML elements expected before the close of element \"" + GetName() + "\".");
        return false;
    }

private:
    KVXML_ElementContentModel Model;
};

// Given out for any element name while a DTD holds no declarations, so that lookups then need no
// null check.
class ElementDeclaration_Nonvalidating : public ElementDeclaration_Any {
public:
    ElementDeclaration_Nonvalidating() : ElementDeclaration_Any("NonvalidatedElement") {}
};

} // namespace

KVXML_DTDElementDeclaration::ContentValidator KVXML_DTDElementDeclaration::GetAnyElementContentValidator() {
    // The static object lasts until the program ends, so it outlives the validators made from it
    // during the run. Its name reaches no message, since this kind of declaration never fails.
    static ElementDeclaration_Any dummy("Dummy");
    return dummy.GetContentValidator();
}

// ---------------------------------------------------------------------------------------------
// Attribute declarations

void KVXML_DTDAttributeDeclaration::SetAttType_Enumerated_Enumeration(const std::vector<KV_String> &values) {
    AllowedValues = values;
    AttType = AttType_Enumeration;
}
void KVXML_DTDAttributeDeclaration::SetAttType_Enumerated_Notation(const std::vector<KV_String> &values) {
    AllowedValues = values;
    AttType = AttType_Notation;
}
// The value is stored as given, while CheckValue compares it with the normalized attribute value.
// For a type other than AttType_String it must therefore be passed in normalized form.
void KVXML_DTDAttributeDeclaration::SetAttDefaultConstraint_Fixed(const KV_String &value) {
    DefaultConstraint = AttDefault_Fixed;
    DefaultValue = value;
}
void KVXML_DTDAttributeDeclaration::SetAttDefaultConstraint_Defaulted(const KV_String &value) {
    DefaultConstraint = AttDefault_Defaulted;
    DefaultValue = value;
}
const KV_String &KVXML_DTDAttributeDeclaration::GetDefaultValue() const {
    KV_Assert(HasDefaultValue(), SourceFile);
    return DefaultValue;
}
const KV_String &KVXML_DTDAttributeDeclaration::GetLastErrorDescription() {
    return LastErrorDescription;
}

namespace {
// Every character a name character, or a space where spaces are allowed.
bool AllNameChars(const char *p, int32_t n, bool spacesAllowed) {
    // Only the space character counts as a separator here, not a tab or a line break. An empty
    // value passes, so callers test the length as well.
    for (int32_t i = 0; i < n; ++i)
        if (!KVXML_IsNameContinuationChar(p[i]) && !(spacesAllowed && p[i] == ' '))
            return false;
    return true;
}
// No whitespace at either end, and none inside but single spaces.
bool IsNormalized(const char *p, int32_t n) {
    // An empty value counts as normalized, "a b" does too, while "a  b", " a" and "a" followed by
    // a tab do not.
    if (n > 0 && (IsWhite(p[0]) || IsWhite(p[n - 1])))
        return false;
    for (int32_t i = 0; i < n; ++i)
        if (IsWhite(p[i]) && (p[i] != ' ' || (i + 1 < n && IsWhite(p[i + 1]))))
            return false;
    return true;
}
} // namespace

// Trims the ends and turns each inner run of whitespace into one space, except for AttType_String,
// whose values are kept as they are. A space is written only when another character follows: in "
// a \t b " the leading one is dropped, the run becomes one space, and the last is never written,
// giving "a b".
KV_String KVXML_DTDAttributeDeclaration::Normalize(const KV_String &value) const {
    const char *p = value.GetCharPtr();
    const int32_t n = value.GetLength();
    if (AttType == AttType_String || IsNormalized(p, n))
        return value;
    KV_String result;
    bool pendingSpace = false;
    for (int32_t i = 0; i < n; ++i) {
        if (IsWhite(p[i])) {
            // Whitespace before the first kept character leaves nothing pending, which is what
            // trims the start.
            pendingSpace = !result.IsEmpty();
            continue;
        }
        if (pendingSpace)
            result += ' ';
        pendingSpace = false;
        result += p[i];
    }
    return result;
}

bool KVXML_DTDAttributeDeclaration::MatchesAllowedValue(const KV_String &value) const {
    for (const auto &v : AllowedValues)
        if (v == value)
            return true;
    return false;
}

// Normalizes the value in place and then tests it, so the caller's string may be changed even when
// the result is false.
bool KVXML_DTDAttributeDeclaration::CheckValue(KV_String &value) const {
    // A value of name characters only holds no whitespace, and so is normalized already; most
    // tokenized values are such, and are scanned only once.
    bool plain = false;
    if (AttType != AttType_String) {
        plain = AllNameChars(value.GetCharPtr(), value.GetLength(), false);
        if (!plain && !IsNormalized(value.GetCharPtr(), value.GetLength())) {
            value = Normalize(value);
            plain = AllNameChars(value.GetCharPtr(), value.GetLength(), false);
        }
    }
    // Compared after normalization, so differences in spacing alone do not break a fixed tokenized
    // value. A value that matches must still pass the test for its type below.
    if (DefaultConstraint == AttDefault_Fixed && !(value == DefaultValue)) {
        SetLastErrorText("The XML attribute \"" + Name +
                         "\" is declared as #FIXED, and must always have the value of \"" + DefaultValue +
                         "\".");
        return false;
    }
    // Taken only now because the normalization above may have replaced the string's contents.
    const char *p = value.GetCharPtr();
    const int32_t n = value.GetLength();
    auto allNameChars = [&](bool spacesAllowed) { return spacesAllowed ? AllNameChars(p, n, true) : plain; };
    switch (AttType) {
    case AttType_String:
        return true;
    case AttType_Enumeration:
    case AttType_Notation:
        // An empty value is refused even if the list contains one, and a listed value with
        // characters outside the name set is refused too.
        if (n > 0 && allNameChars(false) && MatchesAllowedValue(value))
            return true;
        {
            KV_String message =
                "Invalid XML attribute value.  The value of \"" + Name + "\" must be one of the following: ";
            for (size_t i = 0; i < AllowedValues.size(); ++i) {
                if (i > 0)
                    message += ", ";
                message += "\"" + AllowedValues[i] + "\"";
            }
            SetLastErrorText(message + ".");
        }
        return false;
    case AttType_ID:
    case AttType_IDREF:
    case AttType_ENTITY:
        // A name such as "a1" passes and "1a" fails, since the first character has a narrower set
        // than the rest.
        if (n > 0 && allNameChars(false) && KVXML_IsNameStartChar(p[0]))
            return true;
        SetLastErrorText("The value of attribute \"" + Name + "\" must be an XML Name.  " + NameRules);
        return false;
    case AttType_IDREFS:
    case AttType_ENTITIES: {
        bool ok = n > 0 && allNameChars(true);
        // Tests the first character of each name, found at the start or after a space. In "a 1b"
        // the "1" at index 2 follows a space and fails the whole list.
        for (int32_t i = 0; ok && i < n; ++i)
            if ((i == 0 || p[i - 1] == ' ') && !(KVXML_IsNameStartChar(p[i]) || p[i] == ' '))
                ok = false;
        if (ok)
            return true;
        SetLastErrorText("The value of attribute \"" + Name +
                         "\" must be a sequence of one or more XML Names, separated by whitespace.  " +
                         NameRules);
        return false;
    }
    case AttType_NMTOKEN:
        // Unlike a name, an Nmtoken has no special rule for its first character, so "1a" is
        // accepted.
        if (n > 0 && allNameChars(false))
            return true;
        SetLastErrorText("The value of attribute \"" + Name + "\" must be an XML Nmtoken.  " + NmtokenRules);
        return false;
    case AttType_NMTOKENS:
        if (n > 0 && allNameChars(true))
            return true;
        SetLastErrorText("The value of attribute \"" + Name +
                         "\" must be a sequence of one or more XML Nmtokens, separated by whitespace.  " +
                         NmtokenRules);
        return false;
    }
    // Reached only when AttType matches none of the cases; the value is then accepted.
    return true;
}

// The location is reset so that an offset left by an earlier text error is not reported along with
// an attribute message.
void KVXML_DTDAttributeDeclaration::SetLastErrorText(const KV_String &text) {
    LastErrorDescription = text;
    LastErrorLocation = 0;
}

// ---------------------------------------------------------------------------------------------
// Entities

KV_String KVXML_DTDParsedEntityDeclaration::GetEntityTypeName() const {
    switch (EntityType) {
    case InternalGeneral:
        return "internal";
    case ExternalGeneral:
        return "external";
    case InternalParameter:
        return "internal parameter";
    case ExternalParameter:
        return "external parameter";
    }
    KV_AssertFailed("false", SourceFile);
    return KV_String();
}

KV_String KVXML_DTDParsedEntityDeclaration::GetDescription() const {
    return "XML " + GetEntityTypeName() + " entity " + Name;
}

// Adds the system identifier to the general form, as in "XML external entity chapter
// (chapter.xml)".
KV_String KVXML_DTDExternalParsedEntityDeclaration::GetDescription() const {
    return KVXML_DTDParsedEntityDeclaration::GetDescription() + " (" + SystemIdentifier + ")";
}

// Loads the text on first use and keeps it for later calls. Only the first failure throws; after
// that the entity counts as loaded and gives empty text.
KV_String KVXML_DTDExternalParsedEntityDeclaration::GetReplacementText() const {
    if (Loaded)
        return ReplacementText;
    // Set before loading, so a request for the same entity made while its loader runs returns at
    // once and does not start a second load.
    Loaded = true;
    try {
        // A missing loader is raised as an exception inside the try block, so it gains the same
        // note about the entity as a failed read.
        if (!Loader)
            throw KV_Exception("Error reading " + SystemIdentifier,
                               SystemIdentifier + " could not be found.");
        ReplacementText = Loader(SystemIdentifier, Contexts);
    } catch (KV_Exception &e) {
        ReplacementText = KV_String();
        e.AppendToDescription("This error occurred while trying to load the XML " + GetEntityTypeName() +
                              " entity " + GetName() + ".");
        // Rethrows the caught object itself, which was taken by reference, so the added text
        // travels with it.
        throw;
    }
    return ReplacementText;
}

// ---------------------------------------------------------------------------------------------
// The DTD body

class KVXML_DTDImp {
public:
    using ElementMap = std::unordered_map<KV_String, KVXML_DTDElementDeclaration *, KVXML_StringHash>;
    using EntityMap = std::unordered_map<KV_String, KVXML_DTDParsedEntityDeclaration *, KVXML_StringHash>;

    int32_t ReferenceCount = 1;
    // Turned on by the first declaration of any kind, entities included. From then on an element
    // without a declaration is reported as null rather than accepted.
    bool IsValidating = false;
    ElementMap Elements;
    // Holds the same pointers as Elements, in order of declaration. Reference counts are kept
    // through this list alone, so each element counts once per body and not twice.
    std::vector<KVXML_DTDElementDeclaration *> ElementOrder;
    EntityMap GeneralEntities;
    EntityMap ParameterEntities;

    KVXML_DTDImp() = default;
    // Copies the tables but shares the declarations, adding one reference to each. An attribute
    // added to a shared element declaration therefore shows through both bodies. The new body's
    // own count is left out of the copy and starts at 1.
    KVXML_DTDImp(const KVXML_DTDImp &other)
        : IsValidating(other.IsValidating), Elements(other.Elements), ElementOrder(other.ElementOrder),
          GeneralEntities(other.GeneralEntities), ParameterEntities(other.ParameterEntities) {
        for (auto *e : ElementOrder)
            ++e->ReferenceCount;
        for (auto &e : GeneralEntities)
            ++e.second->ReferenceCount;
        for (auto &e : ParameterEntities)
            ++e.second->ReferenceCount;
    }
    // Drops this body's claim on each declaration; those that another copy still holds live on.
    ~KVXML_DTDImp() {
        for (auto *e : ElementOrder)
            if (--e->ReferenceCount == 0)
                delete e;
        for (auto &e : GeneralEntities)
            if (--e.second->ReferenceCount == 0)
                delete e.second;
        for (auto &e : ParameterEntities)
            if (--e.second->ReferenceCount == 0)
                delete e.second;
    }
    // Takes ownership of the declaration. If the name is already known the new one is deleted and
    // the first is returned, so callers must go on with the returned pointer and not the one they
    // passed.
    const KVXML_DTDElementDeclaration *AddElement(KVXML_DTDElementDeclaration *declaration) {
        IsValidating = true;
        auto found = Elements.find(declaration->GetName());
        if (found != Elements.end()) {
            delete declaration;
            return found->second;
        }
        Elements.emplace(declaration->GetName(), declaration);
        ElementOrder.push_back(declaration);
        return declaration;
    }
    // Follows the same ownership rule as AddElement. Keeping the first declaration of a repeated
    // entity is what XML prescribes.
    const KVXML_DTDParsedEntityDeclaration *AddEntity(EntityMap &map,
                                                      KVXML_DTDParsedEntityDeclaration *declaration) {
        IsValidating = true;
        auto found = map.find(declaration->GetName());
        if (found != map.end()) {
            delete declaration;
            return found->second;
        }
        map.emplace(declaration->GetName(), declaration);
        return declaration;
    }
};

KVXML_DocumentTypeDefinition::KVXML_DocumentTypeDefinition() : Imp(new KVXML_DTDImp) {}
KVXML_DocumentTypeDefinition::KVXML_DocumentTypeDefinition(const KVXML_DocumentTypeDefinition &other)
    : Imp(other.Imp) {
    ++Imp->ReferenceCount;
}
KVXML_DocumentTypeDefinition &
KVXML_DocumentTypeDefinition::operator=(const KVXML_DocumentTypeDefinition &other) {
    ShareBody(Imp, other.Imp);
    return *this;
}
KVXML_DocumentTypeDefinition::~KVXML_DocumentTypeDefinition() {
    ReleaseBody(Imp);
}

// Gives this handle a body of its own before a change. With two handles on one body, the old body
// drops to 1, the copy starts at 1, and the other handle sees none of the new declarations. A body
// with one handle is used as it is.
void KVXML_DocumentTypeDefinition::InsureDistinct() {
    if (Imp->ReferenceCount < 2)
        return;
    KV_AssertText(Imp->ReferenceCount > 1, "Imp->GetReferenceCount() > 1", SourceFile);
    KVXML_DTDImp *copy = new KVXML_DTDImp(*Imp);
    // At least one other handle remains here, so the count cannot reach 0 and nothing has to be
    // freed.
    --Imp->ReferenceCount;
    Imp = copy;
    KV_AssertText(Imp->ReferenceCount == 1, "Imp->GetReferenceCount() == 1", SourceFile);
}

bool KVXML_DocumentTypeDefinition::IsValidatingDTD() const {
    return Imp->IsValidating;
}

const KVXML_DTDElementDeclaration *KVXML_DocumentTypeDefinition::DeclareEmptyElement(const KV_String &name) {
    InsureDistinct();
    return Imp->AddElement(new ElementDeclaration_Empty(name));
}
const KVXML_DTDElementDeclaration *KVXML_DocumentTypeDefinition::DeclareAnyElement(const KV_String &name) {
    InsureDistinct();
    return Imp->AddElement(new ElementDeclaration_Any(name));
}
const KVXML_DTDElementDeclaration *
KVXML_DocumentTypeDefinition::DeclareMixedElement(const KV_String &name,
                                                  const std::vector<KV_String> &allowedNames) {
    InsureDistinct();
    return Imp->AddElement(new ElementDeclaration_Mixed(name, allowedNames));
}
const KVXML_DTDElementDeclaration *
KVXML_DocumentTypeDefinition::DeclareElementContentElement(const KV_String &name,
                                                           const KVXML_ElementContentModel &model) {
    InsureDistinct();
    return Imp->AddElement(new ElementDeclaration_ElementContent(name, model));
}

const KVXML_DTDParsedEntityDeclaration *
KVXML_DocumentTypeDefinition::DeclareInternalGeneralParsedEntity(const KV_String &name,
                                                                 const KV_String &text) {
    // Must come before Imp is read below, since both the body and the map passed to it have to
    // belong to the separate copy.
    InsureDistinct();
    return Imp->AddEntity(Imp->GeneralEntities,
                          new KVXML_DTDInternalParsedEntityDeclaration(
                              KVXML_DTDParsedEntityDeclaration::InternalGeneral, name, text));
}
const KVXML_DTDParsedEntityDeclaration *
KVXML_DocumentTypeDefinition::DeclareInternalParameterParsedEntity(const KV_String &name,
                                                                   const KV_String &text) {
    // Parameter entities have a map of their own, so one may carry the same name as a general
    // entity without clashing.
    InsureDistinct();
    return Imp->AddEntity(Imp->ParameterEntities,
                          new KVXML_DTDInternalParsedEntityDeclaration(
                              KVXML_DTDParsedEntityDeclaration::InternalParameter, name, text));
}
const KVXML_DTDParsedEntityDeclaration *KVXML_DocumentTypeDefinition::DeclareExternalGeneralParsedEntity(
    const KV_String &name, const KV_String &systemIdentifier, const std::vector<KV_String> &contexts,
    KVXML_DTDExternalParsedEntityDeclaration::LoaderType loader) {
    // Nothing is read at this point: the loader and contexts are stored, and a missing resource
    // shows up only when the replacement text is first requested.
    InsureDistinct();
    return Imp->AddEntity(Imp->GeneralEntities, new KVXML_DTDExternalParsedEntityDeclaration(
                                                    KVXML_DTDParsedEntityDeclaration::ExternalGeneral, name,
                                                    systemIdentifier, contexts, loader));
}
const KVXML_DTDParsedEntityDeclaration *KVXML_DocumentTypeDefinition::DeclareExternalParameterParsedEntity(
    const KV_String &name, const KV_String &systemIdentifier, const std::vector<KV_String> &contexts,
    KVXML_DTDExternalParsedEntityDeclaration::LoaderType loader) {
    InsureDistinct();
    return Imp->AddEntity(Imp->ParameterEntities, new KVXML_DTDExternalParsedEntityDeclaration(
                                                      KVXML_DTDParsedEntityDeclaration::ExternalParameter,
                                                      name, systemIdentifier, contexts, loader));
}

const KVXML_DTDElementDeclaration *KVXML_DocumentTypeDefinition::GetNonvalidatingElementDecleration() {
    static ElementDeclaration_Nonvalidating instance;
    return &instance;
}

KVXML_DTDElementDeclaration *KVXML_DocumentTypeDefinition::GetElementDeclaration(const KV_String &name) {
    if (!Imp->IsValidating)
        return const_cast<KVXML_DTDElementDeclaration *>(GetNonvalidatingElementDecleration());
    InsureDistinct();
    auto found = Imp->Elements.find(name);
    return found == Imp->Elements.end() ? nullptr : found->second;
}
const KVXML_DTDElementDeclaration *
KVXML_DocumentTypeDefinition::GetElementDeclaration(const KV_String &name) const {
    // Without declarations any name gets the accepting declaration; once there are some, null
    // means that the element was not declared.
    if (!Imp->IsValidating)
        return GetNonvalidatingElementDecleration();
    auto found = Imp->Elements.find(name);
    return found == Imp->Elements.end() ? nullptr : found->second;
}
std::vector<const KVXML_DTDElementDeclaration *>
KVXML_DocumentTypeDefinition::GetElementDeclarations() const {
    // Built from the ordered list because the hash map would give no dependable order.
    return std::vector<const KVXML_DTDElementDeclaration *>(Imp->ElementOrder.begin(),
                                                            Imp->ElementOrder.end());
}
const KVXML_DTDParsedEntityDeclaration *
KVXML_DocumentTypeDefinition::GetGeneralParsedEntity(const KV_String &name) const {
    // Null means that no general entity of this name was declared; a parameter entity with the
    // name is not considered.
    auto found = Imp->GeneralEntities.find(name);
    return found == Imp->GeneralEntities.end() ? nullptr : found->second;
}
const KVXML_DTDParsedEntityDeclaration *
KVXML_DocumentTypeDefinition::GetParameterParsedEntity(const KV_String &name) const {
    auto found = Imp->ParameterEntities.find(name);
    return found == Imp->ParameterEntities.end() ? nullptr : found->second;
}
