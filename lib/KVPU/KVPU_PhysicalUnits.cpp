/*
 * Converts quantities between a base unit and display units, prints them, and keeps units and
 * category defaults in registry folders. A category holds its standard units in the order they
 * were added, and lookups by name or coefficients scan that list from the head, so the earliest
 * match wins. Registered categories are reached through one shared list of pointers. An
 * initialization callback walks that list to load the default units at the start and to save them
 * at the end, so a category has to be registered before the first of these stages to receive its
 * stored default.
 */
#include "KVPU_PhysicalUnits.h"

#include "KV_ApplicationConfigurationRegistry.h"
#include "KV_Assert.h"
#include "KV_DeveloperTest.h"
#include "KV_InitializationService.h"
#include "KV_Registry.h"
#include "KV_StringStream.h"
#include "KV_StringSubroutines.h"

#include <algorithm>
#include <cmath>

namespace {
const char SourceFile[] = "lib/KVPU/KVPU_PhysicalUnits";
const char RegisteredCategoriesFolderName[] = "KVPU_PhysicalUnitsCatagory_DefaultUnits";
// ASCII upper-case letters, lower-case letters and digits.
constexpr uint32_t LettersAndDigits = 7;
} // namespace

// --- KVPU_PhysicalUnits ---

KVPU_PhysicalUnits::KVPU_PhysicalUnits() : C0(0.0), C1(1.0), UserDefined(false), Null(true) {}

KVPU_PhysicalUnits::KVPU_PhysicalUnits(const KV_String &name, double c1, double c0,
                                       const KV_String &displayFormat)
    : Name(name), C0(c0), C1(c1), DisplayFormat(displayFormat), UserDefined(false), Null(false) {
    // C1 is the divisor in FromBase and DeltaFromBase, so a zero scale could not be converted
    // back.
    KV_AssertText(c1 != 0.0, "C1 != 0.0", SourceFile);
}

// With a zero offset, values and differences convert alike, so Write and DeltaWrite print the same
// number.
KVPU_PhysicalUnits::KVPU_PhysicalUnits(const KV_String &name, double c1, const KV_String &displayFormat)
    : KVPU_PhysicalUnits(name, c1, 0.0, displayFormat) {}

void KVPU_PhysicalUnits::SetName(const KV_String &name) {
    Name = name;
    Null = false;
}
void KVPU_PhysicalUnits::SetC0(double c0) {
    C0 = c0;
    Null = false;
}
void KVPU_PhysicalUnits::SetC1(double c1) {
    C1 = c1;
    Null = false;
}
void KVPU_PhysicalUnits::SetDisplayFormat(const KV_String &format) {
    DisplayFormat = format;
    Null = false;
}
void KVPU_PhysicalUnits::SetUserDefined(bool flag) {
    UserDefined = flag;
    Null = false;
}
void KVPU_PhysicalUnits::SetToNull() {
    *this = KVPU_PhysicalUnits();
}

// Expects a value already converted to this unit; Write and DeltaWrite differ just in the
// conversion they apply before coming here.
void KVPU_PhysicalUnits::WriteNumber(KV_TextStreamFormatter &f, double value, bool appendName) const {
    f << KV_Put<double>(value, DisplayFormat);
    if (appendName)
        f << " " << Name;
}

// With C1 = 0.5 and C0 = 10, a base value of 30 prints as (30 - 10) / 0.5 = 40.
void KVPU_PhysicalUnits::Write(KV_TextStreamFormatter &f, double baseValue, bool appendName) const {
    WriteNumber(f, FromBase(baseValue), appendName);
}

// The offset cancels out in a difference: with C1 = 0.5 and C0 = 10, a base difference of 30
// prints as 60, not 40.
void KVPU_PhysicalUnits::DeltaWrite(KV_TextStreamFormatter &f, double baseDelta, bool appendName) const {
    WriteNumber(f, DeltaFromBase(baseDelta), appendName);
}

// Goes through Write on a local stream, so the text matches what Write puts on a stream.
KV_String KVPU_PhysicalUnits::Format(double baseValue, bool appendName) const {
    KV_StringStream ss;
    Write(ss, baseValue, appendName);
    return ss;
}

KV_String KVPU_PhysicalUnits::DeltaFormat(double baseDelta, bool appendName) const {
    KV_StringStream ss;
    DeltaWrite(ss, baseDelta, appendName);
    return ss;
}

// Since the null flag is left out, a null unit on which SetC0(0.0) was called is no longer null
// but still equals a null unit.
bool KVPU_PhysicalUnits::operator==(const KVPU_PhysicalUnits &other) const {
    return Name == other.Name && C0 == other.C0 && C1 == other.C1 && DisplayFormat == other.DisplayFormat &&
           UserDefined == other.UserDefined;
}

KV_TextStreamFormatter &operator<<(KV_TextStreamFormatter &f, const KVPU_PhysicalUnits &units) {
    return f << units.GetName();
}

// Feeds the same five fields that operator== compares; a field added to one has to be added to the
// other.
KV_Hasher &operator<<(KV_Hasher &h, const KVPU_PhysicalUnits &units) {
    return h << units.GetName() << units.GetC1() << units.GetC0() << units.GetDisplayFormat()
             << units.IsUserDefined();
}

// --- KVPU_PhysicalUnitsCategory ---

namespace {
using CategoryList = KV_List<KVPU_PhysicalUnitsCategory *>;

// The list's nodes are released at exit; the categories themselves are not owned.
CategoryList &RegisteredCategories() {
    // A function-level static is built on the first call, so categories that are globals in other
    // source files can register during their own construction, whatever the order of
    // initialization.
    static CategoryList list;
    return list;
}

// The tolerance is relative to the larger coefficient: 1000 and 1000.0005 differ by 0.0005, within
// 0.001, and match, while 1000 and 1000.002 do not. The 1e-30 floor keeps the offset's tolerance
// above zero when neither offset is positive, so equal offsets still match.
bool CoefficientsMatch(const KVPU_PhysicalUnits &u, double c1, double c0) {
    return std::fabs(u.GetC1() - c1) <= std::max(c1, u.GetC1()) * 1e-6 &&
           std::fabs(u.GetC0() - c0) <= std::max(1e-30, std::max(c0, u.GetC0()) * 1e-6);
}
// The same length and equal units in the same order.
bool SameUnits(const KV_List<KVPU_PhysicalUnits> &a, const KV_List<KVPU_PhysicalUnits> &b) {
    auto *x = a.GetHead();
    auto *y = b.GetHead();
    for (; x && y; x = x->Next, y = y->Next)
        if (x->Value != y->Value)
            return false;
    // The loop stops at the end of the shorter list; both pointers are null just when the lengths
    // agree.
    return x == nullptr && y == nullptr;
}
} // namespace

KVPU_PhysicalUnitsCategory::KVPU_PhysicalUnitsCategory(const KVPU_PhysicalUnitsCategory &other,
                                                       RegisterFlagType flag) {
    *this = other;
    // The list receives the address of this new object, not of the one copied from, so this object
    // is the one that has to stay alive.
    if (flag == RegisterFlag_Register)
        RegisterCategory(this);
}

KVPU_PhysicalUnitsCategory::KVPU_PhysicalUnitsCategory(const KV_String &name,
                                                       const KVPU_PhysicalUnitsCategory &other,
                                                       RegisterFlagType flag) {
    *this = other;
    // Must follow the assignment, which overwrites the name, and precede use of the persistence
    // key, which is derived from it.
    CategoryName = name;
    if (flag == RegisterFlag_Register)
        RegisterCategory(this);
}

// Registration belongs to the object's address, so a registered target stays registered, but its
// persistence key now follows the copied name.
KVPU_PhysicalUnitsCategory &KVPU_PhysicalUnitsCategory::operator=(const KVPU_PhysicalUnitsCategory &other) {
    CategoryName = other.CategoryName;
    BaseUnitsName = other.BaseUnitsName;
    DefaultUnits = other.DefaultUnits;
    StandardUnits = other.StandardUnits;
    return *this;
}

bool KVPU_PhysicalUnitsCategory::operator==(const KVPU_PhysicalUnitsCategory &other) const {
    return CategoryName == other.CategoryName && BaseUnitsName == other.BaseUnitsName &&
           DefaultUnits == other.DefaultUnits && SameUnits(StandardUnits, other.StandardUnits);
}

// The result points into a node of StandardUnits and must not be kept across changes to that list;
// the public lookups hand out copies instead.
const KVPU_PhysicalUnits *KVPU_PhysicalUnitsCategory::FindByName(const KV_String &name) const {
    for (auto *link = StandardUnits.GetHead(); link; link = link->Next)
        if (link->Value.GetName() == name)
            return &link->Value;
    return nullptr;
}

const KVPU_PhysicalUnits *KVPU_PhysicalUnitsCategory::FindByCoefficients(double c1, double c0) const {
    for (auto *link = StandardUnits.GetHead(); link; link = link->Next)
        if (CoefficientsMatch(link->Value, c1, c0))
            return &link->Value;
    return nullptr;
}

void KVPU_PhysicalUnitsCategory::SetDefaultUnits(const KV_String &name) {
    const KVPU_PhysicalUnits *units = FindByName(name);
    KV_AssertText(units, "Units found by name", SourceFile);
    // Guards the case where the program goes on after the failed assertion; the old default then
    // stays.
    if (units)
        DefaultUnits = *units;
}

// With base name "m" and standard units "km" and "ft", an unknown name leads to a second call with
// "m"; that is not in the list either but equals the base name, so "km", the head, becomes the
// default. The recursion goes one level deep at most, because the second call's name is the base
// name.
void KVPU_PhysicalUnitsCategory::SetDefaultUnits_DefaultToBase(const KV_String &name) {
    KV_AssertText(!StandardUnits.IsEmpty(), "GetNumStandardUnits() > 0", SourceFile);
    // An empty list has no head to fall back on, so the default is left as it was.
    if (StandardUnits.IsEmpty())
        return;
    if (const KVPU_PhysicalUnits *units = FindByName(name)) {
        DefaultUnits = *units;
        return;
    }
    if (name == BaseUnitsName) {
        DefaultUnits = StandardUnits.GetHead()->Value;
        return;
    }
    SetDefaultUnits_DefaultToBase(BaseUnitsName);
}

void KVPU_PhysicalUnitsCategory::AddStandardUnit(const KVPU_PhysicalUnits &units) {
    StandardUnits.AddToTail(units);
    // The default is a copy, separate from the list entry. Clearing the standard units does not
    // reset it, so units added after a clear do not replace the old default.
    if (DefaultUnits.IsNull())
        DefaultUnits = units;
}

void KVPU_PhysicalUnitsCategory::AddStandardUnit(const KV_String &name, double c1, double c0,
                                                 const KV_String &displayFormat) {
    AddStandardUnit(KVPU_PhysicalUnits(name, c1, c0, displayFormat));
}

void KVPU_PhysicalUnitsCategory::AddStandardUnit(const KV_String &name, double c1,
                                                 const KV_String &displayFormat) {
    AddStandardUnit(KVPU_PhysicalUnits(name, c1, displayFormat));
}

// Counts by walking the list on every call, so the cost grows with the number of units.
int32_t KVPU_PhysicalUnitsCategory::GetNumStandardUnits() const {
    int32_t n = 0;
    for (auto *link = StandardUnits.GetHead(); link; link = link->Next)
        ++n;
    return n;
}

KV_ReadOnlyIterator<KVPU_PhysicalUnits> KVPU_PhysicalUnitsCategory::GetStandardUnitsList() const {
    return StandardUnits.GetIterator();
}

KVPU_PhysicalUnits KVPU_PhysicalUnitsCategory::GetUnitsByName(const KV_String &name) const {
    const KVPU_PhysicalUnits *units = FindByName(name);
    KV_AssertText(units, "Units found by name", SourceFile);
    // The null unit has scale 1 and offset 0, so a caller that goes on with it shows base values
    // unconverted.
    return units ? *units : KVPU_PhysicalUnits();
}

KVPU_PhysicalUnits KVPU_PhysicalUnitsCategory::GetUnitsByCoefficients(double c1, double c0) const {
    const KVPU_PhysicalUnits *units = FindByCoefficients(c1, c0);
    KV_AssertText(units, "Units found by coefficients", SourceFile);
    return units ? *units : KVPU_PhysicalUnits();
}

KVPU_PhysicalUnits
KVPU_PhysicalUnitsCategory::GetClosestMatchingUnits(const KVPU_PhysicalUnits &units) const {
    // The name wins even when the coefficients differ: a stored "km" with C1 = 999 comes back as
    // the category's own "km" with its C1 of 1000 and its display format.
    if (const KVPU_PhysicalUnits *byName = FindByName(units.GetName()))
        return *byName;
    if (const KVPU_PhysicalUnits *byCoefficients = FindByCoefficients(units.GetC1(), units.GetC0()))
        return *byCoefficients;
    return DefaultUnits;
}

// Keeps the bare pointer and takes no ownership; a category registered twice is loaded and saved
// twice.
void KVPU_PhysicalUnitsCategory::RegisterCategory(KVPU_PhysicalUnitsCategory *category) {
    RegisteredCategories().AddToTail(category);
}

KV_ReadOnlyIterator<KVPU_PhysicalUnitsCategory *> KVPU_PhysicalUnitsCategory::GetRegisteredCategories() {
    return RegisteredCategories().GetIterator();
}

// For example, "Wind Speed (10 m)" gives "WindSpeed10m". Registered names need to differ in their
// letters or digits, or their defaults share one entry.
KV_String KVPU_PhysicalUnitsCategory::GetPersistenceKey() const {
    return KV_StringSubs::PassChars(CategoryName, LettersAndDigits);
}

KV_TextStreamFormatter &operator<<(KV_TextStreamFormatter &f, const KVPU_PhysicalUnitsCategory &category) {
    f << "Physical Units Category " << category.GetCategoryName() << nl;
    f << "    Base Units     = " << category.GetBaseUnitsName() << nl;
    f << "    Default Units  = " << category.GetDefaultUnitsName() << nl;
    f << "    Standard Units = ";
    for (auto it = category.GetStandardUnitsList(); it.IsValid(); it.Increment())
        f << it.Value().GetName() << " ";
    return f << nl;
}

// Covers the members that operator== compares, with the units fed in list order, so reordering
// them changes the hash input.
KV_Hasher &operator<<(KV_Hasher &h, const KVPU_PhysicalUnitsCategory &category) {
    h << category.GetCategoryName() << category.GetBaseUnitsName() << category.GetDefaultUnits();
    for (auto it = category.GetStandardUnitsList(); it.IsValid(); it.Increment())
        h << it.Value();
    return h;
}

// --- registry form ---

void KVPU_SetPhysicalUnits(KV_RegistryFolder *folder, const KV_String &key, const KVPU_PhysicalUnits &units) {
    // The folder must not be null here, whereas the reading functions accept null and answer with
    // the default.
    KV_RegistryFolder *sub = folder->GetFolder(key);
    KV_SetString(sub, "Name", units.GetName());
    KV_SetDouble(sub, "C1", units.GetC1());
    KV_SetDouble(sub, "C0", units.GetC0());
    KV_SetString(sub, "DisplayFormat", units.GetDisplayFormat());
    KV_SetBool(sub, "UserDefined", units.IsUserDefined());
}

KVPU_PhysicalUnits GetKVPU_PhysicalUnitsImp(const KV_RegistryFolder *folder, const KV_String &key,
                                            const KVPU_PhysicalUnits &defaultUnits,
                                            const KVPU_PhysicalUnitsCategory *category) {
    const KV_RegistryFolder *sub = folder ? folder->GetFolderIfExists(key) : nullptr;
    if (!sub)
        return defaultUnits;
    KVPU_PhysicalUnits units;
    // Each missing value has its own fallback, so a partly filled sub-folder still yields a
    // non-null unit.
    units.SetName(KV_GetString(sub, "Name", "default units"));
    units.SetC0(KV_GetDouble(sub, "C0", 0.0));
    units.SetC1(KV_GetDouble(sub, "C1", 1.0));
    units.SetDisplayFormat(KV_GetString(sub, "DisplayFormat", KV_String()));
    units.SetUserDefined(KV_GetBool(sub, "UserDefined", false));
    // A user-defined unit keeps its stored coefficients and format. For other units the category's
    // definition replaces them, so a changed standard unit takes effect on old stored data.
    if (category && !units.IsUserDefined())
        return category->GetClosestMatchingUnits(units);
    return units;
}

KVPU_PhysicalUnits KVPU_GetPhysicalUnits(const KV_RegistryFolder *folder, const KV_String &key,
                                         const KVPU_PhysicalUnits &defaultUnits) {
    // Without a category there is nothing to match against, so the stored unit comes back as read.
    return GetKVPU_PhysicalUnitsImp(folder, key, defaultUnits, nullptr);
}

KVPU_PhysicalUnits KVPU_GetPhysicalUnits(const KV_RegistryFolder *folder, const KV_String &key,
                                         const KVPU_PhysicalUnits &defaultUnits,
                                         const KVPU_PhysicalUnitsCategory &category) {
    return GetKVPU_PhysicalUnitsImp(folder, key, defaultUnits, &category);
}

KVPU_PhysicalUnits KVPU_GetPhysicalUnits(const KV_RegistryFolder *folder, const KV_String &key,
                                         const KVPU_PhysicalUnitsCategory &category) {
    // The category's default serves twice: when nothing is stored, and when the stored unit
    // matches no standard unit.
    return GetKVPU_PhysicalUnitsImp(folder, key, category.GetDefaultUnits(), &category);
}

// --- persisted defaults of the registered categories ---

KV_RegistryFolder *KVPU_PhysicalUnitsCategory_GetRegisteredCategoriesFolder() {
    // Usability is asked first, so the registry is not requested while it cannot be used.
    if (!KV_ApplicationConfigurationRegistryUsable())
        return nullptr;
    KV_RegistryFolder *root = KV_GetApplicationConfigurationRegistry();
    return root ? root->GetFolder(RegisteredCategoriesFolderName) : nullptr;
}

void KVPU_PhysicalUnitsCategory_LoadRegisteredCategories(const KV_RegistryFolder *folder) {
    if (!folder)
        return;
    for (auto it = KVPU_PhysicalUnitsCategory::GetRegisteredCategories(); it.IsValid(); it.Increment()) {
        KVPU_PhysicalUnitsCategory *category = it.Value();
        // A missing entry is passed on as a default-constructed string; if no unit bears that
        // name, the fallback to the base unit applies.
        category->SetDefaultUnits_DefaultToBase(
            KV_GetString(folder, category->GetPersistenceKey(), KV_String()));
    }
}

void KVPU_PhysicalUnitsCategory_SaveRegisteredCategories(KV_RegistryFolder *folder) {
    if (!folder)
        return;
    for (auto it = KVPU_PhysicalUnitsCategory::GetRegisteredCategories(); it.IsValid(); it.Increment()) {
        const KVPU_PhysicalUnitsCategory *category = it.Value();
        // Just the name is stored. Loading looks it up among the standard units, so scale, offset
        // and format come from the program.
        KV_SetString(folder, category->GetPersistenceKey(), category->GetDefaultUnitsName());
    }
}

void KVPU_PhysicalUnitsCategory_LoadRegisteredCategoriesFromConfigurationRegistry() {
    KVPU_PhysicalUnitsCategory_LoadRegisteredCategories(
        KVPU_PhysicalUnitsCategory_GetRegisteredCategoriesFolder());
}

void KVPU_PhysicalUnitsCategory_SaveRegisteredCategoriesToConfigurationRegistry() {
    KVPU_PhysicalUnitsCategory_SaveRegisteredCategories(
        KVPU_PhysicalUnitsCategory_GetRegisteredCategoriesFolder());
}

namespace {
// Stages other than these two are ignored, as the service hands the stage to the callback as an
// argument.
void KVPU_PhysicalUnitsCategory_InitializationServiceCallback(KV_InitializationService::StageType stage) {
    if (stage == KV_InitializationService::Stage_InitializeGlobal)
        KVPU_PhysicalUnitsCategory_LoadRegisteredCategoriesFromConfigurationRegistry();
    else if (stage == KV_InitializationService::Stage_DeinitializeGlobal)
        KVPU_PhysicalUnitsCategory_SaveRegisteredCategoriesToConfigurationRegistry();
}

// The variable exists for the side effect of its initializer, which registers the callback while
// globals are being initialized, without a call from elsewhere.
const bool CallbackRegistered = [] {
    KV_InitializationService::Register(KVPU_PhysicalUnitsCategory_InitializationServiceCallback);
    return true;
}();
} // namespace
