#pragma once
// Map display schemes: ordered point, line and area rules that say how classified vector features
// are drawn, each selecting features by a condition on their attribute codes. Schemes are values
// over shared copy-on-write bodies, stored as "MapFormattingScheme" registry documents and loaded
// through the document-type service, which keeps one loaded scheme per file name.

#include "KVGIS_MapDisplayScheme_Condition.h"
#include "KVPIC_DashLinePattern.h"
#include "KVPIC_Symbol.h"
#include "KVR_Color.h"

#include "KVEX_DataHandle.h"
#include "KV_Array.h"
#include "KV_FileName.h"
#include "KV_MD4.h"
#include "KV_Registry.h"
#include "KV_String.h"
#include "KV_UID.h"

#include <cstdint>

// Rule values share a body and copy it before the first change. Body types derive from this.
struct KVGIS_MapDisplaySchemeRuleBodyBase {
    int32_t ReferenceCount = 1;
    KV_String Name;
    double Scale = 9999999.0;
    KVGIS_MapDisplayScheme_Condition_DLGAttributeCode Condition;

    KVGIS_MapDisplaySchemeRuleBodyBase();

    // Each body lists its fields once, with their registry keys, in the order they are stored and
    // hashed: the common fields first, then the kind's own (VisitFields of each body).
    template <class Visitor> static void VisitBaseFields(Visitor &&visit) {
        visit("Name", &KVGIS_MapDisplaySchemeRuleBodyBase::Name);
        visit("Scale", &KVGIS_MapDisplaySchemeRuleBodyBase::Scale);
        visit("AttributeCodes", &KVGIS_MapDisplaySchemeRuleBodyBase::Condition);
    }
};

struct KVGIS_MapDisplaySchemePointRuleReference : KVGIS_MapDisplaySchemeRuleBodyBase {
    bool Show = true;
    KVPIC_Symbol Symbol;
    KVR_Color Color = KVR_Black;

    template <class Visitor> static void VisitFields(Visitor &&visit) {
        using B = KVGIS_MapDisplaySchemePointRuleReference;
        visit("Show", &B::Show);
        visit("Symbol", &B::Symbol);
        visit("Color", &B::Color);
    }
};

struct KVGIS_MapDisplaySchemeLineRuleReference : KVGIS_MapDisplaySchemeRuleBodyBase {
    bool Show = true;
    KVR_Color Color = KVR_Black;
    double WidthInMillimeters = 0.2;
    KVPIC_DashLinePattern DashLinePattern{KVPIC_DashLinePattern::StockDashPattern_Solid};

    // The line rule's width and pattern keys are shorter than the area rule's.
    template <class Visitor> static void VisitFields(Visitor &&visit) {
        using B = KVGIS_MapDisplaySchemeLineRuleReference;
        visit("Show", &B::Show);
        visit("Color", &B::Color);
        visit("Width", &B::WidthInMillimeters);
        visit("Pattern", &B::DashLinePattern);
    }
};

struct KVGIS_MapDisplaySchemeAreaRuleReference : KVGIS_MapDisplaySchemeRuleBodyBase {
    bool Fill = false;
    KVR_Color FillColor = KVR_Lime;
    double FillOpacity = 100.0;
    bool Outline = true;
    KVR_Color OutlineColor = KVR_Black;
    double WidthInMillimeters = 0.2;
    KVPIC_DashLinePattern DashLinePattern{KVPIC_DashLinePattern::StockDashPattern_Solid};

    template <class Visitor> static void VisitFields(Visitor &&visit) {
        using B = KVGIS_MapDisplaySchemeAreaRuleReference;
        visit("Fill", &B::Fill);
        visit("FillColor", &B::FillColor);
        visit("FillOpacity", &B::FillOpacity);
        visit("Outline", &B::Outline);
        visit("OutlineColor", &B::OutlineColor);
        visit("WidthInMillimeters", &B::WidthInMillimeters);
        visit("DashLinePattern", &B::DashLinePattern);
    }
};

// The handle, the fields every rule kind has and the copy-on-write step.
template <class Body> class KVGIS_MapDisplaySchemeRuleBase {
public:
    KVGIS_MapDisplaySchemeRuleBase() : Ref(new Body) {}
    KVGIS_MapDisplaySchemeRuleBase(const KVGIS_MapDisplaySchemeRuleBase &other) : Ref(other.Ref) {
        ++Ref->ReferenceCount;
    }
    KVGIS_MapDisplaySchemeRuleBase &operator=(const KVGIS_MapDisplaySchemeRuleBase &other) {
        ++other.Ref->ReferenceCount;
        Body *old = Ref;
        Ref = other.Ref;
        Release(old);
        return *this;
    }
    ~KVGIS_MapDisplaySchemeRuleBase() { Release(Ref); }

    const KV_String &GetName() const { return Ref->Name; }
    double GetScale() const { return Ref->Scale; }
    const KV_String &GetDLGCondition() const { return Ref->Condition.GetCondition(); }
    bool Matches(const KVGIS_MapDisplayScheme_DLGAttributeCodeList &codes) const {
        return Ref->Condition.Matches(codes);
    }

    void SetName(const KV_String &name) { Set(&Body::Name, name); }
    void SetScale(double scale) { Set(&Body::Scale, scale); }
    void SetDLGCondition(const KV_String &condition) {
        if (condition == Ref->Condition.GetCondition())
            return;
        MakeDistinct();
        Ref->Condition.SetCondition(condition);
    }

    // Equality, digest and registry form all walk the body's one field list.
    bool operator==(const KVGIS_MapDisplaySchemeRuleBase &other) const;
    bool operator!=(const KVGIS_MapDisplaySchemeRuleBase &other) const { return !(*this == other); }
    void Hash(KV_Hasher &h) const;
    void SaveTo(KV_RegistryFolder *folder) const;
    // Replaces the whole content: fields the folder lacks take their defaults.
    void LoadFrom(const KV_RegistryFolder *folder);

    // Whether two handles share one body; used by tests of the copy-on-write behaviour.
    bool SharesBodyWith(const KVGIS_MapDisplaySchemeRuleBase &other) const { return Ref == other.Ref; }

protected:
    template <class M, class C, class V> void Set(M C::*member, const V &value) {
        if (static_cast<C *>(Ref)->*member == value)
            return;
        MakeDistinct();
        static_cast<C *>(Ref)->*member = value;
    }
    void MakeDistinct() {
        if (Ref->ReferenceCount > 1) {
            Body *copy = new Body(*Ref);
            copy->ReferenceCount = 1;
            --Ref->ReferenceCount;
            Ref = copy;
        }
    }
    template <class Visitor> static void VisitAllFields(Visitor &&visit) {
        Body::VisitBaseFields(visit);
        Body::VisitFields(visit);
    }

    Body *Ref;

protected:
    // Out of line: g++ 12 misreads the inlined count test after a delete as a use after free.
    static void Release(Body *body);
};

class KVGIS_MapDisplaySchemePointRule
    : public KVGIS_MapDisplaySchemeRuleBase<KVGIS_MapDisplaySchemePointRuleReference> {
public:
    bool GetShow() const { return Ref->Show; }
    const KVPIC_Symbol &GetSymbol() const { return Ref->Symbol; }
    KVR_Color GetColor() const { return Ref->Color; }
    void SetShow(bool show) { Set(&KVGIS_MapDisplaySchemePointRuleReference::Show, show); }
    void SetSymbol(const KVPIC_Symbol &symbol) {
        Set(&KVGIS_MapDisplaySchemePointRuleReference::Symbol, symbol);
    }
    void SetColor(KVR_Color color) { Set(&KVGIS_MapDisplaySchemePointRuleReference::Color, color); }
};

class KVGIS_MapDisplaySchemeLineRule
    : public KVGIS_MapDisplaySchemeRuleBase<KVGIS_MapDisplaySchemeLineRuleReference> {
public:
    bool GetShow() const { return Ref->Show; }
    KVR_Color GetColor() const { return Ref->Color; }
    double GetWidthInMillimeters() const { return Ref->WidthInMillimeters; }
    const KVPIC_DashLinePattern &GetDashLinePattern() const { return Ref->DashLinePattern; }
    void SetShow(bool show) { Set(&KVGIS_MapDisplaySchemeLineRuleReference::Show, show); }
    void SetColor(KVR_Color color) { Set(&KVGIS_MapDisplaySchemeLineRuleReference::Color, color); }
    void SetWidthInMillimeters(double width) {
        Set(&KVGIS_MapDisplaySchemeLineRuleReference::WidthInMillimeters, width);
    }
    void SetDashLinePattern(const KVPIC_DashLinePattern &pattern) {
        Set(&KVGIS_MapDisplaySchemeLineRuleReference::DashLinePattern, pattern);
    }
};

class KVGIS_MapDisplaySchemeAreaRule
    : public KVGIS_MapDisplaySchemeRuleBase<KVGIS_MapDisplaySchemeAreaRuleReference> {
public:
    using Body = KVGIS_MapDisplaySchemeAreaRuleReference;

    bool GetFill() const { return Ref->Fill; }
    KVR_Color GetFillColor() const { return Ref->FillColor; }
    double GetFillOpacity() const { return Ref->FillOpacity; }
    bool GetOutline() const { return Ref->Outline; }
    KVR_Color GetOutlineColor() const { return Ref->OutlineColor; }
    double GetWidthInMillimeters() const { return Ref->WidthInMillimeters; }
    const KVPIC_DashLinePattern &GetDashLinePattern() const { return Ref->DashLinePattern; }
    void SetFill(bool fill) { Set(&Body::Fill, fill); }
    void SetFillColor(KVR_Color color) { Set(&Body::FillColor, color); }
    void SetFillOpacity(double opacity) { Set(&Body::FillOpacity, opacity); }
    void SetOutline(bool outline) { Set(&Body::Outline, outline); }
    void SetOutlineColor(KVR_Color color) { Set(&Body::OutlineColor, color); }
    void SetWidthInMillimeters(double width) { Set(&Body::WidthInMillimeters, width); }
    void SetDashLinePattern(const KVPIC_DashLinePattern &pattern) { Set(&Body::DashLinePattern, pattern); }
};

struct KVGIS_MapDisplaySchemeReference {
    KVGIS_MapDisplaySchemeReference();

    int32_t ReferenceCount = 1;
    // Returned when no rule of a kind matches: shows, fills and outlines nothing.
    KVGIS_MapDisplaySchemePointRule NoMatchPointRule;
    KVGIS_MapDisplaySchemeLineRule NoMatchLineRule;
    KVGIS_MapDisplaySchemeAreaRule NoMatchAreaRule;
    KV_Array<KVGIS_MapDisplaySchemePointRule> PointRules;
    KV_Array<KVGIS_MapDisplaySchemeLineRule> LineRules;
    KV_Array<KVGIS_MapDisplaySchemeAreaRule> AreaRules;
    KV_UID CachedHash;
    bool CachedHashIsValid = false;

    void NoteChange() { CachedHashIsValid = false; }
};

class KVGIS_MapDisplayScheme {
public:
    KVGIS_MapDisplayScheme();
    KVGIS_MapDisplayScheme(const KVGIS_MapDisplayScheme &other);
    KVGIS_MapDisplayScheme &operator=(const KVGIS_MapDisplayScheme &other);
    ~KVGIS_MapDisplayScheme();

    bool operator==(const KVGIS_MapDisplayScheme &other) const;
    bool operator!=(const KVGIS_MapDisplayScheme &other) const { return !(*this == other); }

    const KV_Array<KVGIS_MapDisplaySchemePointRule> &GetPointRules() const { return Ref->PointRules; }
    const KV_Array<KVGIS_MapDisplaySchemeLineRule> &GetLineRules() const { return Ref->LineRules; }
    const KV_Array<KVGIS_MapDisplaySchemeAreaRule> &GetAreaRules() const { return Ref->AreaRules; }
    void SetPointRules(const KV_Array<KVGIS_MapDisplaySchemePointRule> &rules);
    void SetLineRules(const KV_Array<KVGIS_MapDisplaySchemeLineRule> &rules);
    void SetAreaRules(const KV_Array<KVGIS_MapDisplaySchemeAreaRule> &rules);
    void InsureDistinct();

    // The first rule of the kind whose condition the codes satisfy, else the kind's no-match rule;
    // Show, Fill and Outline are left for the caller to judge.
    KVGIS_MapDisplaySchemePointRule
    GetMatchingPointRule(const KVGIS_MapDisplayScheme_DLGAttributeCodeList &codes) const;
    KVGIS_MapDisplaySchemeLineRule
    GetMatchingLineRule(const KVGIS_MapDisplayScheme_DLGAttributeCodeList &codes) const;
    KVGIS_MapDisplaySchemeAreaRule
    GetMatchingAreaRule(const KVGIS_MapDisplayScheme_DLGAttributeCodeList &codes) const;

    // Feeds the cached digest of the whole scheme, computing it first when needed.
    void Hash(KV_Hasher &h) const;
    void SaveTo(KV_RegistryFolder *folder) const;
    void LoadFrom(const KV_RegistryFolder *folder);

    bool SharesBodyWith(const KVGIS_MapDisplayScheme &other) const { return Ref == other.Ref; }

private:
    void MakeDistinct();
    static void Release(KVGIS_MapDisplaySchemeReference *body);

    KVGIS_MapDisplaySchemeReference *Ref;
};

using KVGIS_MapDisplaySchemeFormatInfoType = int;
using KVGIS_MapDisplaySchemeHandle = KVEX_DataView<KVGIS_MapDisplayScheme, int>;

// The registry document type of scheme files.
inline constexpr char KVGIS_MapDisplaySchemeTypeName[] = "MapFormattingScheme";
inline constexpr char KVGIS_MapDisplaySchemeTypeUIDText[] = "0012-fcc8-0000-cd5f-04d1-c90f-f796-1035";
// The first four bytes of the older binary scheme files, read as a little-endian integer.
inline constexpr uint32_t KVGIS_MapDisplaySchemeBinaryMagic = 0xE340A51Bu;

class KVGIS_MapDisplaySchemeDataTypeClass : public KVEX_DataType<KVGIS_MapDisplayScheme, int> {
public:
    KVGIS_MapDisplaySchemeDataTypeClass();

    bool FileContainsDataOfThisType(const KV_FileName &fileName) const override;
    void ReadDataFromFile(const KV_FileName &fileName, KVGIS_MapDisplayScheme &scheme,
                          int &formatInfo) override;
    void WriteDataToFile(const KV_FileName &fileName, const KVGIS_MapDisplayScheme &scheme,
                         const int &formatInfo) override;
};

extern KVGIS_MapDisplaySchemeDataTypeClass KVGIS_MapDisplaySchemeCache;

bool KVGIS_MapDisplayScheme_ContainsScheme(const KV_FileName &fileName);
// Flags as for KVEX_DataType::GetDataView: 1 reports load errors, 2 makes a missing file an error.
KVGIS_MapDisplaySchemeHandle KVGIS_MapDisplayScheme_GetSchemeHandle(const KV_FileName &fileName,
                                                                    uint32_t flags);
