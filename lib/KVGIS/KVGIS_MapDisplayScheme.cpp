/*
 * Implements reference-counted rules and schemes that decide how point, line and area features are
 * drawn, with their registry form and their files. A scheme handle points to a body with three
 * ordered rule arrays, and each rule is itself a handle to a counted body. Scheme setters and
 * LoadFrom first call MakeDistinct, so other handles keep their content, and then NoteChange, so
 * the cached digest is recomputed. Reading goes from a file to a registry folder, then to the
 * scheme and its rules; writing goes the other way and ends in XML.
 */
#include "KVGIS_MapDisplayScheme.h"

#include "KVPIC_SymbolStorage.h"
#include "KVXREG_XMLRegistrySupport.h"

#include "KV_Assert.h"
#include "KV_BinaryStreamFormatter.h"
#include "KV_DebugLog.h"
#include "KV_Exception.h"
#include "KV_FileUtils.h"
#include "KV_RegistryBinaryStream.h"
#include "KV_SequenceNameGenerator.h"
#include "KV_ToString.h"

#include <algorithm>

namespace {

constexpr char SourceFile[] = "lib/KVGIS/KVGIS_MapDisplayScheme";

// The static is built on the first call, so the UID is ready even if another global's
// initialisation asks for it.
const KV_UID &SchemeTypeUID() {
    static const KV_UID uid{KV_String(KVGIS_MapDisplaySchemeTypeUIDText)};
    return uid;
}

// Rule folders live under these prefixes followed by the decimal index.
constexpr char PointRulePrefix[] = "PointRule_";
constexpr char LineRulePrefix[] = "LineRule_";
constexpr char AreaRulePrefix[] = "AreaRule_";

// Saving and loading both build their keys here, so the two sides cannot drift apart: prefix
// "PointRule_" with index 3 gives "PointRule_3". Changing the form would leave the rules in
// existing files unfound.
KV_String RuleKey(const char *prefix, int32_t index) {
    KV_String key(prefix);
    key.Append(KV_ToString(index));
    return key;
}

// A stored count is trusted only as far as the folder could hold that many rule folders.
int32_t StoredRuleCount(const KV_RegistryFolder *folder, const char *key) {
    // A missing count reads as 0, so the scheme gets no rules of that kind. With 12 items in the
    // folder, a stored 500 becomes 12 and a stored -3 becomes 0, which bounds the array length
    // LoadRules asks for.
    const int32_t stored = KV_GetInt32(folder, key, 0);
    return std::clamp(stored, 0, folder->GetNumItems());
}

// The array index becomes part of the key, which is how rule order, and with it matching priority,
// survives a save and load.
template <class Rule>
void SaveRules(KV_RegistryFolder *folder, const char *prefix, const KV_Array<Rule> &rules) {
    for (int32_t i = 0; i < rules.GetLength(); ++i)
        rules[i].SaveTo(folder->GetFolder(RuleKey(prefix, i)));
}

template <class Rule>
void LoadRules(const KV_RegistryFolder *folder, const char *prefix, int32_t count, KV_Array<Rule> &rules) {
    // Old elements need not be kept, because LoadFrom below replaces the whole content of each
    // one.
    rules.SetLength_Destructive(count);
    // Stands in for a rule folder that is absent. The rule then loads as pure defaults and still
    // takes its place, so the rules after it keep their indexes.
    const KV_RegistryFolder empty;
    for (int32_t i = 0; i < count; ++i) {
        const KV_RegistryFolder *ruleFolder = folder->GetFolderIfExists(RuleKey(prefix, i));
        rules[i].LoadFrom(ruleFolder ? ruleFolder : &empty);
    }
}

// Array order is priority: a broad condition placed before a narrow one hides it. The result
// refers either to an array element or to noMatch, so both must outlive its use; the callers here
// copy it into their return value at once.
template <class Rule>
const Rule &FirstMatching(const KV_Array<Rule> &rules, const Rule &noMatch,
                          const KVGIS_MapDisplayScheme_DLGAttributeCodeList &codes) {
    for (int32_t i = 0; i < rules.GetLength(); ++i)
        if (rules[i].Matches(codes))
            return rules[i];
    return noMatch;
}

// Compares position by position, so the same rules in another order count as different, as they
// must when the first match wins.
template <class Rule> bool SameRules(const KV_Array<Rule> &a, const KV_Array<Rule> &b) {
    if (a.GetLength() != b.GetLength())
        return false;
    for (int32_t i = 0; i < a.GetLength(); ++i)
        if (a[i] != b[i])
            return false;
    return true;
}

} // namespace

// A new rule starts with a generated default name, which also remains after loading a folder that
// has no "Name" key.
KVGIS_MapDisplaySchemeRuleBodyBase::KVGIS_MapDisplaySchemeRuleBodyBase() : Name(KV_GetDefaultName()) {}

// The caller gives up its one reference and must not use the pointer afterwards, since the body
// may be gone.
template <class Body> void KVGIS_MapDisplaySchemeRuleBase<Body>::Release(Body *body) {
    if (--body->ReferenceCount == 0)
        delete body;
}

// ---- One field's equality, digest and registry form, by the field's type

using SchemeCondition = KVGIS_MapDisplayScheme_Condition_DLGAttributeCode;

namespace {

// Takes the field types that the hasher accepts directly. For a condition the non-template
// overload below is the better match, so overload resolution picks that one.
template <class T> void HashField(KV_Hasher &h, const T &value) {
    h << value;
}
void HashField(KV_Hasher &h, const SchemeCondition &condition) {
    // The text alone is enough, because the compiled terms are derived from it.
    h << condition.GetCondition();
}

// The field's exact type picks the overload, and so the stored form. A field of a new type needs
// its own SaveField and LoadField pair here, and a way to be compared and hashed.
void SaveField(KV_RegistryFolder *folder, const char *key, const KV_String &value) {
    KV_SetString(folder, key, value);
}
void SaveField(KV_RegistryFolder *folder, const char *key, double value) {
    KV_SetDouble(folder, key, value);
}
void SaveField(KV_RegistryFolder *folder, const char *key, bool value) {
    KV_SetBool(folder, key, value);
}
void SaveField(KV_RegistryFolder *folder, const char *key, KVR_Color value) {
    KVR_SetColor(folder, key, value);
}
void SaveField(KV_RegistryFolder *folder, const char *key, const KVPIC_Symbol &value) {
    KVPIC_SetSymbol(folder, key, value);
}
void SaveField(KV_RegistryFolder *folder, const char *key, const KVPIC_DashLinePattern &value) {
    KVPIC_SetDashLinePattern(folder, key, value);
}
// Only the source text is stored; loading compiles it again through SetCondition.
void SaveField(KV_RegistryFolder *folder, const char *key, const SchemeCondition &condition) {
    KV_SetString(folder, key, condition.GetCondition());
}

// A missing key leaves the field's default in place.
void LoadField(const KV_RegistryFolder *folder, const char *key, KV_String &value) {
    value = KV_GetString(folder, key, value);
}
void LoadField(const KV_RegistryFolder *folder, const char *key, double &value) {
    value = KV_GetDouble(folder, key, value);
}
void LoadField(const KV_RegistryFolder *folder, const char *key, bool &value) {
    value = KV_GetBool(folder, key, value);
}
void LoadField(const KV_RegistryFolder *folder, const char *key, KVR_Color &value) {
    value = KVR_GetColor(folder, key, value);
}
void LoadField(const KV_RegistryFolder *folder, const char *key, KVPIC_Symbol &value) {
    value = KVPIC_GetSymbol(folder, key, value);
}
void LoadField(const KV_RegistryFolder *folder, const char *key, KVPIC_DashLinePattern &value) {
    value = KVPIC_GetDashLinePattern(folder, key, value);
}
void LoadField(const KV_RegistryFolder *folder, const char *key, SchemeCondition &condition) {
    // Unlike the other overloads, this one falls back to an empty string and not to the current
    // value. An empty condition matches only features without attribute codes.
    condition.SetCondition(KV_GetString(folder, key, KV_String()));
}

} // namespace

template <class Body>
bool KVGIS_MapDisplaySchemeRuleBase<Body>::operator==(const KVGIS_MapDisplaySchemeRuleBase &other) const {
    // Handles on one body are equal without looking at the fields, the usual case after copying.
    if (Ref == other.Ref)
        return true;
    bool same = true;
    // The visitor cannot stop the walk early, so once a difference is found the && skips the
    // remaining comparisons. The name counts too: rules that draw alike but are named differently
    // are unequal.
    VisitAllFields([&](const char *, auto member) { same = same && Ref->*member == other.Ref->*member; });
    return same;
}

// Fields go in by list order without their keys, so reordering a field list changes the digest.
template <class Body> void KVGIS_MapDisplaySchemeRuleBase<Body>::Hash(KV_Hasher &h) const {
    VisitAllFields([&](const char *, auto member) { HashField(h, Ref->*member); });
}

template <class Body> void KVGIS_MapDisplaySchemeRuleBase<Body>::SaveTo(KV_RegistryFolder *folder) const {
    VisitAllFields([&](const char *key, auto member) { SaveField(folder, key, Ref->*member); });
}

// The new body is allocated before the old one is released, so a failed allocation leaves the rule
// as it was. Other handles on the old body keep their content, which is why no MakeDistinct is
// needed.
template <class Body> void KVGIS_MapDisplaySchemeRuleBase<Body>::LoadFrom(const KV_RegistryFolder *folder) {
    // Loading replaces the whole content, so it starts from a fresh body of defaults.
    Body *fresh = new Body;
    Release(Ref);
    Ref = fresh;
    VisitAllFields([&](const char *key, auto member) { LoadField(folder, key, Ref->*member); });
    // A stored condition is not checked before it is saved, so one that does not parse still
    // loads (and matches only features without codes); the log says which rule it was.
    if (Ref->Condition.FailedToParse())
        KV_Log << "Map display scheme rule '" << Ref->Name
               << "' has an attribute-code condition that does not parse: '" << Ref->Condition.GetCondition()
               << "'" << nl;
}

// The member templates above are defined only in this source file, so these instantiations supply
// the code other sources link to. A new kind of rule body needs a line here.
template class KVGIS_MapDisplaySchemeRuleBase<KVGIS_MapDisplaySchemePointRuleReference>;
template class KVGIS_MapDisplaySchemeRuleBase<KVGIS_MapDisplaySchemeLineRuleReference>;
template class KVGIS_MapDisplaySchemeRuleBase<KVGIS_MapDisplaySchemeAreaRuleReference>;

// ---- Schemes

KVGIS_MapDisplaySchemeReference::KVGIS_MapDisplaySchemeReference() {
    NoMatchPointRule.SetShow(false);
    NoMatchLineRule.SetShow(false);
    NoMatchAreaRule.SetFill(false);
    NoMatchAreaRule.SetOutline(false);
}

KVGIS_MapDisplayScheme::KVGIS_MapDisplayScheme() : Ref(new KVGIS_MapDisplaySchemeReference) {}

KVGIS_MapDisplayScheme::KVGIS_MapDisplayScheme(const KVGIS_MapDisplayScheme &other) : Ref(other.Ref) {
    ++Ref->ReferenceCount;
}

KVGIS_MapDisplayScheme &KVGIS_MapDisplayScheme::operator=(const KVGIS_MapDisplayScheme &other) {
    // Counting the new body before releasing the old one makes self-assignment work: a count of 1
    // goes to 2 and back to 1. In the other order the body would be deleted first.
    ++other.Ref->ReferenceCount;
    KVGIS_MapDisplaySchemeReference *old = Ref;
    Ref = other.Ref;
    Release(old);
    return *this;
}

KVGIS_MapDisplayScheme::~KVGIS_MapDisplayScheme() {
    Release(Ref);
}

void KVGIS_MapDisplayScheme::Release(KVGIS_MapDisplaySchemeReference *body) {
    KV_AssertText(body->ReferenceCount > 0, "ReferenceCount > 0", SourceFile);
    if (--body->ReferenceCount == 0)
        delete body;
}

// Must run before any write through Ref. With a count of 3, this handle moves to a copy with count
// 1 and the old body stays with count 2.
void KVGIS_MapDisplayScheme::MakeDistinct() {
    if (Ref->ReferenceCount <= 1)
        return;
    auto *copy = new KVGIS_MapDisplaySchemeReference(*Ref);
    // The copy constructor also copied the count of the shared body, but only this handle refers
    // to the copy.
    copy->ReferenceCount = 1;
    copy->CachedHashIsValid = false;
    --Ref->ReferenceCount;
    Ref = copy;
    KV_AssertText(Ref->ReferenceCount == 1, "Ref->GetReferenceCount() == 1", SourceFile);
}

void KVGIS_MapDisplayScheme::InsureDistinct() {
    MakeDistinct();
}

// Compares only the three rule arrays. The no-match rules and the cached digest play no part, and
// neither do they in the saved form.
bool KVGIS_MapDisplayScheme::operator==(const KVGIS_MapDisplayScheme &other) const {
    return Ref == other.Ref || (SameRules(Ref->PointRules, other.Ref->PointRules) &&
                                SameRules(Ref->LineRules, other.Ref->LineRules) &&
                                SameRules(Ref->AreaRules, other.Ref->AreaRules));
}

void KVGIS_MapDisplayScheme::SetPointRules(const KV_Array<KVGIS_MapDisplaySchemePointRule> &rules) {
    // Setting equal rules changes nothing: the body stays shared and its digest stays valid. This
    // also covers being passed the array from this scheme's own GetPointRules.
    if (SameRules(rules, Ref->PointRules))
        return;
    MakeDistinct();
    Ref->PointRules = rules;
    Ref->NoteChange();
}

void KVGIS_MapDisplayScheme::SetLineRules(const KV_Array<KVGIS_MapDisplaySchemeLineRule> &rules) {
    if (SameRules(rules, Ref->LineRules))
        return;
    MakeDistinct();
    Ref->LineRules = rules;
    Ref->NoteChange();
}

void KVGIS_MapDisplayScheme::SetAreaRules(const KV_Array<KVGIS_MapDisplaySchemeAreaRule> &rules) {
    if (SameRules(rules, Ref->AreaRules))
        return;
    MakeDistinct();
    Ref->AreaRules = rules;
    Ref->NoteChange();
}

// Returns a handle by value, so the caller's rule stays valid after the scheme is changed or
// destroyed.
KVGIS_MapDisplaySchemePointRule
KVGIS_MapDisplayScheme::GetMatchingPointRule(const KVGIS_MapDisplayScheme_DLGAttributeCodeList &codes) const {
    return FirstMatching(Ref->PointRules, Ref->NoMatchPointRule, codes);
}

KVGIS_MapDisplaySchemeLineRule
KVGIS_MapDisplayScheme::GetMatchingLineRule(const KVGIS_MapDisplayScheme_DLGAttributeCodeList &codes) const {
    return FirstMatching(Ref->LineRules, Ref->NoMatchLineRule, codes);
}

KVGIS_MapDisplaySchemeAreaRule
KVGIS_MapDisplayScheme::GetMatchingAreaRule(const KVGIS_MapDisplayScheme_DLGAttributeCodeList &codes) const {
    return FirstMatching(Ref->AreaRules, Ref->NoMatchAreaRule, codes);
}

void KVGIS_MapDisplayScheme::Hash(KV_Hasher &h) const {
    // The digest is kept in the shared body, so one computation serves all handles on it. This
    // const method therefore writes to the body.
    if (!Ref->CachedHashIsValid) {
        KV_Hasher own;
        // The three lengths go first to mark where each list ends: two point rules and one line
        // rule begin with 2, 1, 0.
        own << Ref->PointRules.GetLength() << Ref->LineRules.GetLength() << Ref->AreaRules.GetLength();
        for (int32_t i = 0; i < Ref->PointRules.GetLength(); ++i)
            Ref->PointRules[i].Hash(own);
        for (int32_t i = 0; i < Ref->LineRules.GetLength(); ++i)
            Ref->LineRules[i].Hash(own);
        for (int32_t i = 0; i < Ref->AreaRules.GetLength(); ++i)
            Ref->AreaRules[i].Hash(own);
        Ref->CachedHash = own.GetHash();
        Ref->CachedHashIsValid = true;
    }
    h << Ref->CachedHash;
}

// Writes the counts and the rule folders but not the no-match rules, which each new scheme body
// sets up for itself.
void KVGIS_MapDisplayScheme::SaveTo(KV_RegistryFolder *folder) const {
    KV_SetInt32(folder, "NumPointRules", Ref->PointRules.GetLength());
    KV_SetInt32(folder, "NumLineRules", Ref->LineRules.GetLength());
    KV_SetInt32(folder, "NumAreaRules", Ref->AreaRules.GetLength());
    SaveRules(folder, PointRulePrefix, Ref->PointRules);
    SaveRules(folder, LineRulePrefix, Ref->LineRules);
    SaveRules(folder, AreaRulePrefix, Ref->AreaRules);
}

void KVGIS_MapDisplayScheme::LoadFrom(const KV_RegistryFolder *folder) {
    // Splits off first, so other handles on the old body do not see the loaded rules.
    MakeDistinct();
    KV_AssertText(Ref->ReferenceCount == 1, "ReferenceCount == 1", SourceFile);
    LoadRules(folder, PointRulePrefix, StoredRuleCount(folder, "NumPointRules"), Ref->PointRules);
    LoadRules(folder, LineRulePrefix, StoredRuleCount(folder, "NumLineRules"), Ref->LineRules);
    LoadRules(folder, AreaRulePrefix, StoredRuleCount(folder, "NumAreaRules"), Ref->AreaRules);
    // The arrays were filled in place, so a digest computed earlier no longer describes them.
    Ref->NoteChange();
}

// ---- The document type

KVGIS_MapDisplaySchemeDataTypeClass KVGIS_MapDisplaySchemeCache;

KVGIS_MapDisplaySchemeDataTypeClass::KVGIS_MapDisplaySchemeDataTypeClass() : KVEX_DataType(13) {}

bool KVGIS_MapDisplaySchemeDataTypeClass::FileContainsDataOfThisType(const KV_FileName &fileName) const {
    // Any exception, such as one from a file that cannot be opened or is too short, means "not a
    // scheme" and does not reach the caller.
    try {
        if (KVXREG_FileContainsRegistryDocument(fileName, SchemeTypeUID()))
            return true;
        KV_BinaryStreamParser parser(KV_CreateFileStreamSource(fileName, 0));
        // The magic number is above the int32_t maximum, so the signed value read is cast to
        // unsigned before comparing.
        return static_cast<uint32_t>(parser.GetInt32()) == KVGIS_MapDisplaySchemeBinaryMagic;
    } catch (...) {
        return false;
    }
}

// Fills a local folder first and touches the scheme only at the end, so an exception while reading
// the file leaves the scheme unchanged. Such exceptions pass to the caller.
void KVGIS_MapDisplaySchemeDataTypeClass::ReadDataFromFile(const KV_FileName &fileName,
                                                           KVGIS_MapDisplayScheme &scheme, int &) {
    KV_RegistryFolder root;
    if (KVXREG_FileContainsRegistryDocument(fileName, SchemeTypeUID())) {
        KVXREG_LoadFolderFromFileInXMLFormat(fileName, root, KVGIS_MapDisplaySchemeTypeName, SchemeTypeUID());
    } else {
        KV_BinaryStreamParser parser(KV_CreateFileStreamSource(fileName, 0));
        // The binary form starts with the magic number and a string. Both are read only to move
        // the stream on to the folder data.
        parser.GetInt32();
        parser.GetString();
        KV_LoadRegistryFolderFromBinaryStream(parser, root);
    }
    scheme.LoadFrom(&root);
}

// Output is XML whatever form was read, so saving a scheme that came from a binary file converts
// it.
void KVGIS_MapDisplaySchemeDataTypeClass::WriteDataToFile(const KV_FileName &fileName,
                                                          const KVGIS_MapDisplayScheme &scheme, const int &) {
    KV_RegistryFolder root;
    scheme.SaveTo(&root);
    KVXREG_SaveFolderToFileInXMLFormat(fileName, root, KVGIS_MapDisplaySchemeTypeName, SchemeTypeUID());
}

bool KVGIS_MapDisplayScheme_ContainsScheme(const KV_FileName &fileName) {
    return KVGIS_MapDisplaySchemeCache.ContainsThisTypeOfData(fileName);
}

KVGIS_MapDisplaySchemeHandle KVGIS_MapDisplayScheme_GetSchemeHandle(const KV_FileName &fileName,
                                                                    uint32_t flags) {
    return KVGIS_MapDisplaySchemeCache.GetDataView(fileName, flags);
}
