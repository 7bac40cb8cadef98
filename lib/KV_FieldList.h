#pragma once
// KV_FieldList, a record's fields declared once: each field is a member (or a whole-record
// accessor for the few that need the record) with its registry key, label, units, limits, default
// and the checksums it enters. Saving to a registry folder, loading with the defaults of missing
// keys, the undo, list and full checksums, equality, copying and resetting to the defaults all
// walk the one list, so a field cannot be saved and forgotten by a checksum or the other way
// round. The list's order is the hashing order, which stored checksums pin; a field written to the
// folder later than its hashing place says so with SavedInStage. Form rows reach a field's value
// through its typed getter and setter (KV_TypedField), which notes the change on the record.
//
// How a value type is stored, read and hashed is a KV_FieldKind, written once per type; the basic
// kinds are below, higher libraries and records add theirs beside their types.

#include "KV_DateAndTime.h"
#include "KV_FileName.h"
#include "KV_Format.h"
#include "KV_List.h"
#include "KV_MD4.h"
#include "KV_Point.h"
#include "KV_Rectangle.h"
#include "KV_Registry.h"
#include "KV_String.h"
#include "KV_UID.h"
#include "TESSAM_Checksum.h"

#include <algorithm>
#include <concepts>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <type_traits>
#include <utility>
#include <vector>

// The checksums a field enters: undo sees every undoable edit, list what a list of records shows,
// full adds view-like state to undo.
enum KV_FieldChecksum : uint8_t {
    KV_FieldChecksum_None = 0,
    KV_FieldChecksum_Undo = 1,
    KV_FieldChecksum_List = 2,
    KV_FieldChecksum_Full = 4,
    KV_FieldChecksum_UndoAndFull = KV_FieldChecksum_Undo | KV_FieldChecksum_Full,
    KV_FieldChecksum_All = KV_FieldChecksum_Undo | KV_FieldChecksum_List | KV_FieldChecksum_Full,
};

// What loading does with a stored number outside the field's limits. The limits are first what a
// form row accepts; a value stored outside them is kept as stored (the row shows it as it is)
// unless the record cannot work with it, when the file is damaged.
enum class KV_FieldOutOfRange { KeepStoredValue, DamagedFile };

// The three hashers of a record; any may be null when that checksum is not wanted.
struct KV_FieldHashers {
    KV_Hasher *Undo = nullptr;
    KV_Hasher *List = nullptr;
    KV_Hasher *Full = nullptr;
};

// How values of one type are stored under a key, read back (with the default for a missing key)
// and fed to a hasher. Equal defaults to ==; Other gives a value different from the one it is
// passed (within the limits when it is a number), which record checks use to change each field.
// Find, where a kind has it, answers what Load reads when the key holds a value of the kind and
// nothing where Load would answer its default, so loading makes a default only for a key that
// needs it (a default made from the record's other fields may cost more than the read).
template <class T> struct KV_FieldKind {
    void (*Save)(KV_RegistryFolder *, const KV_String &, const T &) = nullptr;
    T (*Load)(const KV_RegistryFolder *, const KV_String &, const T &) = nullptr;
    void (*Hash)(KV_Hasher &, const T &) = nullptr;
    bool (*Equal)(const T &, const T &) = nullptr;
    T (*Other)(const T &) = nullptr;
    std::optional<T> (*Find)(const KV_RegistryFolder *, const KV_String &) = nullptr;
};

// The descriptor a form row and the record checks read: everything but the value.
struct KV_FieldInfo {
    KV_String Key;
    KV_String Label;
    KV_String Units;
    // The kind of quantity the value is shown as (a name its program's units know), where the
    // value is shown in units the user chooses rather than in those it is stored in.
    KV_String Quantity;
    bool Bounded = false;
    double Lowest = 0.0;
    double Highest = 0.0;
    KV_FieldOutOfRange OutOfRange = KV_FieldOutOfRange::KeepStoredValue;
    // What the damaged-file message says the value must be; built from the limits when empty.
    KV_String Expected;
    uint8_t Checksums = KV_FieldChecksum_None;
    int32_t SaveStage = 0;
    // Further keys the field writes beside its own (a link's name, a previous name).
    std::vector<KV_String> ExtraKeys;
    // Whether what a record is used for depends on the value: false for a note, a contact detail or
    // a switch of what is shown, which no result of the record's use reads.
    bool ChangesResults = true;

    bool Enters(KV_FieldChecksum checksum) const { return (Checksums & checksum) != 0; }
};

// Raised by loading for a value the record cannot take (key, stored value as text, what it must
// be); the record's list names the handler so the message says which file kind is damaged.
using KV_FieldDamagedValueHandler = void (*)(const KV_String &key, const KV_String &value,
                                             const KV_String &expected);

// A number as a refusal shows it: exact to 15 digits, without an exponent below 1e15, so that a
// stored 100000000 or a limit of 9999999 is shown as it was written, not rounded as 1E8 or 1E7.
KV_String KV_FieldNumberText(double value);

template <class R> class KV_FieldList;

// One field of a record of type R, its value hidden behind the record operations.
template <class R> class KV_Field {
public:
    virtual ~KV_Field() = default;
    const KV_FieldInfo &GetInfo() const { return Info; }
    const KV_String &GetKey() const { return Info.Key; }

    virtual void Save(const R &record, KV_RegistryFolder *folder) const = 0;
    virtual void Load(R &record, const KV_RegistryFolder *folder) const = 0;
    virtual void Hash(const R &record, KV_Hasher &h) const = 0;
    virtual bool Equal(const R &a, const R &b) const = 0;
    virtual void Copy(R &to, const R &from) const = 0;
    virtual void SetToDefault(R &record) const = 0;
    // Changes the field to another value through its setter; false when the field cannot make
    // one by itself (a link needs another record to point to).
    virtual bool ChangeToOther(R &record) const = 0;

    // The fluent options of the declaration.
    KV_Field &Label(const KV_String &label) {
        Info.Label = label;
        return *this;
    }
    KV_Field &Units(const KV_String &units) {
        Info.Units = units;
        return *this;
    }
    KV_Field &Quantity(const KV_String &quantity) {
        Info.Quantity = quantity;
        return *this;
    }
    KV_Field &Limits(double lowest, double highest) {
        Info.Bounded = true;
        Info.Lowest = lowest;
        Info.Highest = highest;
        return *this;
    }
    // A stored value outside the limits is a damaged file, with the text saying what it must be.
    KV_Field &RefuseOutOfRange(const KV_String &expected = KV_String()) {
        Info.OutOfRange = KV_FieldOutOfRange::DamagedFile;
        Info.Expected = expected;
        return *this;
    }
    // Written after every field of a lower stage; the hashing place stays the list's.
    KV_Field &SavedInStage(int32_t stage) {
        Info.SaveStage = stage;
        return *this;
    }
    // No result of the record's use reads the value: it is a note, a detail or a display switch.
    KV_Field &ChangesNoResults() {
        Info.ChangesResults = false;
        return *this;
    }
    KV_Field &AlsoStores(const KV_String &key) {
        Info.ExtraKeys.push_back(key);
        return *this;
    }
    // Written only while the rule holds for the record (a value that differs from its default, an
    // option another field turns on); an absent key reads as the field's default.
    KV_Field &WrittenWhen(bool (*rule)(const R &)) {
        Written = rule;
        return *this;
    }
    bool IsWritten(const R &record) const { return !Written || Written(record); }

protected:
    friend class KV_FieldList<R>;
    KV_FieldInfo Info;
    void (*NoteChange)(R &) = nullptr;
    KV_FieldDamagedValueHandler Damaged = nullptr;
    bool (*Written)(const R &) = nullptr;

    void NoteChangeOn(R &record) const {
        if (NoteChange)
            NoteChange(record);
    }
};

// A field whose value a form row reads and writes.
template <class R, class T> class KV_TypedField : public KV_Field<R> {
public:
    virtual const T &Get(const R &record) const = 0;
    virtual void Set(R &record, const T &value) const = 0;
};

namespace KV_FieldListDetail {
template <class T> bool Equal(const KV_FieldKind<T> &kind, const T &a, const T &b) {
    if (kind.Equal)
        return kind.Equal(a, b);
    if constexpr (std::equality_comparable<T>)
        return a == b;
    else
        return false;
}

// The number a limit check reads from a value, for the types that have one.
template <class T> constexpr bool IsNumber = std::is_arithmetic_v<T> && !std::is_same_v<T, bool>;
} // namespace KV_FieldListDetail

// A member of the record (or a member of a struct member) stored with a kind; its default may
// depend on the record's other fields (those earlier in the list, when loading). Access (the
// record to the member) and DefaultFunction (the record to the default) are called directly.
template <class R, class T, class Access, class DefaultFunction>
class KV_MemberField : public KV_TypedField<R, T> {
public:
    KV_MemberField(Access member, const KV_FieldKind<T> &kind, DefaultFunction defaultValue)
        : Member(std::move(member)), Kind(kind), Default(std::move(defaultValue)) {}

    const T &Get(const R &record) const override { return Value(record); }
    void Set(R &record, const T &value) const override {
        this->NoteChangeOn(record);
        Value(record) = value;
    }
    void Save(const R &record, KV_RegistryFolder *folder) const override {
        Kind.Save(folder, this->Info.Key, Value(record));
    }
    void Load(R &record, const KV_RegistryFolder *folder) const override {
        T value = LoadedValue(record, folder);
        if constexpr (KV_FieldListDetail::IsNumber<T>)
            CheckLimits(static_cast<double>(value));
        this->NoteChangeOn(record);
        Value(record) = std::move(value);
    }
    void Hash(const R &record, KV_Hasher &h) const override { Kind.Hash(h, Value(record)); }
    bool Equal(const R &a, const R &b) const override {
        return KV_FieldListDetail::Equal(Kind, Value(a), Value(b));
    }
    void Copy(R &to, const R &from) const override { Set(to, Value(from)); }
    void SetToDefault(R &record) const override { Set(record, Default(record)); }
    bool ChangeToOther(R &record) const override {
        if (!Kind.Other)
            return false;
        T value = Kind.Other(Value(record));
        if constexpr (KV_FieldListDetail::IsNumber<T>) {
            // Step back inside the limits when the step went past the highest.
            const KV_FieldInfo &info = this->Info;
            if (info.Bounded && static_cast<double>(value) > info.Highest)
                value = static_cast<T>(Value(record) - (value - Value(record)));
        }
        Set(record, value);
        return true;
    }

private:
    Access Member;
    KV_FieldKind<T> Kind;
    DefaultFunction Default;

    T &Value(R &record) const { return Member(record); }
    const T &Value(const R &record) const { return Member(const_cast<R &>(record)); }

    T LoadedValue(const R &record, const KV_RegistryFolder *folder) const {
        if (!Kind.Find)
            return Kind.Load(folder, this->Info.Key, Default(record));
        if (std::optional<T> stored = Kind.Find(folder, this->Info.Key))
            return std::move(*stored);
        return Default(record);
    }

    void CheckLimits(double value) const {
        const KV_FieldInfo &info = this->Info;
        if (!info.Bounded || info.OutOfRange != KV_FieldOutOfRange::DamagedFile)
            return;
        if (value >= info.Lowest && value <= info.Highest)
            return;
        KV_String expected = info.Expected;
        if (expected.IsEmpty())
            expected = "the value must be between " + KV_FieldNumberText(info.Lowest) + " and " +
                       KV_FieldNumberText(info.Highest);
        if (this->Damaged)
            this->Damaged(info.Key, KV_FieldNumberText(value), expected);
    }
};

// A field that needs the whole record to be stored (a link to another record, a list whose stored
// form depends on another field): its operations are functions of the record.
template <class R> struct KV_RecordFieldOperations {
    std::function<void(const R &, KV_RegistryFolder *, const KV_String &)> Save;
    std::function<void(R &, const KV_RegistryFolder *, const KV_String &)> Load;
    std::function<void(const R &, KV_Hasher &)> Hash;
    std::function<bool(const R &, const R &)> Equal;
    std::function<void(R &, const R &)> Copy;
    std::function<void(R &)> SetToDefault;
    // Null when the field cannot make another value by itself.
    std::function<void(R &)> ChangeToOther;
};

template <class R> class KV_RecordField : public KV_Field<R> {
public:
    explicit KV_RecordField(KV_RecordFieldOperations<R> operations) : Operations(std::move(operations)) {}
    void Save(const R &record, KV_RegistryFolder *folder) const override {
        if (Operations.Save)
            Operations.Save(record, folder, this->Info.Key);
    }
    void Load(R &record, const KV_RegistryFolder *folder) const override {
        if (Operations.Load)
            Operations.Load(record, folder, this->Info.Key);
    }
    void Hash(const R &record, KV_Hasher &h) const override { Operations.Hash(record, h); }
    bool Equal(const R &a, const R &b) const override { return Operations.Equal(a, b); }
    void Copy(R &to, const R &from) const override { Operations.Copy(to, from); }
    void SetToDefault(R &record) const override {
        if (Operations.SetToDefault)
            Operations.SetToDefault(record);
    }
    bool ChangeToOther(R &record) const override {
        if (!Operations.ChangeToOther)
            return false;
        Operations.ChangeToOther(record);
        return true;
    }

private:
    KV_RecordFieldOperations<R> Operations;
};

// A field of a base record's list taken into a derived record's list, with its place in it.
template <class R, class Base> class KV_InheritedField : public KV_Field<R> {
public:
    explicit KV_InheritedField(const KV_Field<Base> &field) : Field(field) { this->Info = field.GetInfo(); }
    void Save(const R &record, KV_RegistryFolder *folder) const override {
        if (Field.IsWritten(record))
            Field.Save(record, folder);
    }
    void Load(R &record, const KV_RegistryFolder *folder) const override { Field.Load(record, folder); }
    void Hash(const R &record, KV_Hasher &h) const override { Field.Hash(record, h); }
    bool Equal(const R &a, const R &b) const override { return Field.Equal(a, b); }
    void Copy(R &to, const R &from) const override { Field.Copy(to, from); }
    void SetToDefault(R &record) const override { Field.SetToDefault(record); }
    bool ChangeToOther(R &record) const override { return Field.ChangeToOther(record); }

private:
    const KV_Field<Base> &Field;
};

template <class R> class KV_FieldList {
public:
    using RecordType = R;

    // noteChange is called on the record before any field changes through the list (a record
    // with cached checksums marks them stale); damaged raises a damaged-file error.
    explicit KV_FieldList(void (*noteChange)(R &) = nullptr, KV_FieldDamagedValueHandler damaged = nullptr)
        : NoteChange(noteChange), Damaged(damaged) {}
    // Declares the fields in place: a record's list is a function-local static built so.
    template <class Declare>
    requires std::is_invocable_v<Declare, KV_FieldList &>
    KV_FieldList(void (*noteChange)(R &), KV_FieldDamagedValueHandler damaged, Declare declare)
        : KV_FieldList(noteChange, damaged) {
        declare(*this);
    }
    KV_FieldList(const KV_FieldList &) = delete;
    KV_FieldList &operator=(const KV_FieldList &) = delete;

    template <class T>
    KV_Field<R> &Add(const char *key, T R::*member, const KV_FieldKind<T> &kind, const T &defaultValue,
                     uint8_t checksums) {
        return Add(
            key, member, kind, [defaultValue](const R &) { return defaultValue; }, checksums);
    }
    template <class T, class DefaultFunction>
    requires std::is_invocable_r_v<T, DefaultFunction, const R &> KV_Field<R>
    &Add(const char *key, T R::*member, const KV_FieldKind<T> &kind, DefaultFunction defaultValue,
         uint8_t checksums) {
        return AdoptMember<T>(
            key, [member](R &r) -> T & { return r.*member; }, kind, std::move(defaultValue), checksums);
    }
    // A member of a struct the record holds.
    template <class S, class T>
    KV_Field<R> &AddNested(const char *key, S R::*outer, T S::*inner, const KV_FieldKind<T> &kind,
                           const T &defaultValue, uint8_t checksums) {
        return AddNested(
            key, outer, inner, kind, [defaultValue](const R &) { return defaultValue; }, checksums);
    }
    template <class S, class T, class DefaultFunction>
    requires std::is_invocable_r_v<T, DefaultFunction, const R &> KV_Field<R>
    &AddNested(const char *key, S R::*outer, T S::*inner, const KV_FieldKind<T> &kind,
               DefaultFunction defaultValue, uint8_t checksums) {
        return AdoptMember<T>(
            key, [outer, inner](R &r) -> T & { return (r.*outer).*inner; }, kind, std::move(defaultValue),
            checksums);
    }
    // Every field of the base record's list, in its order, at this place of the list.
    template <class Base>
    requires std::is_base_of_v<Base, R>
    void Inherit(const KV_FieldList<Base> &base) {
        for (int32_t i = 0; i < base.GetNumFields(); ++i)
            Fields.emplace_back(new KV_InheritedField<R, Base>(base.GetField(i)));
    }
    KV_Field<R> &AddRecordField(const char *key, KV_RecordFieldOperations<R> operations, uint8_t checksums) {
        return Adopt(key, new KV_RecordField<R>(std::move(operations)), checksums);
    }

    int32_t GetNumFields() const { return static_cast<int32_t>(Fields.size()); }
    const KV_Field<R> &GetField(int32_t index) const { return *Fields[index]; }
    // Null when no field has the key.
    const KV_Field<R> *FindField(const KV_String &key) const {
        for (const auto &field : Fields)
            if (field->GetKey() == key)
                return field.get();
        return nullptr;
    }
    template <class T> const KV_TypedField<R, T> *FindTypedField(const KV_String &key) const {
        return dynamic_cast<const KV_TypedField<R, T> *>(FindField(key));
    }

    // Stage by stage, each stage in list order.
    void Save(const R &record, KV_RegistryFolder *folder) const {
        int32_t lastStage = 0;
        for (const auto &field : Fields)
            lastStage = std::max(lastStage, field->GetInfo().SaveStage);
        for (int32_t stage = 0; stage <= lastStage; ++stage)
            for (const auto &field : Fields)
                if (field->GetInfo().SaveStage == stage && field->IsWritten(record))
                    field->Save(record, folder);
    }
    // In list order, so a default that depends on an earlier field sees its loaded value.
    void Load(R &record, const KV_RegistryFolder *folder) const {
        for (const auto &field : Fields)
            field->Load(record, folder);
    }
    // Most records feed the undo and the full checksum alike: while the two hashers stand in the
    // same state, a field that enters both is fed to the undo hasher alone, and the full hasher
    // takes a copy of its state where the two part or at the end.
    void Hash(const R &record, const KV_FieldHashers &hashers) const {
        // Three distinct hashers only: one object serving two checksums is fed each field twice.
        bool alike = hashers.Undo && hashers.Full && hashers.Undo != hashers.Full &&
                     hashers.List != hashers.Undo && hashers.List != hashers.Full &&
                     hashers.Undo->HasSameStateAs(*hashers.Full);
        for (const auto &field : Fields) {
            const KV_FieldInfo &info = field->GetInfo();
            const bool undo = hashers.Undo && info.Enters(KV_FieldChecksum_Undo);
            const bool full = hashers.Full && info.Enters(KV_FieldChecksum_Full);
            if (alike && undo != full) {
                *hashers.Full = *hashers.Undo;
                alike = false;
            }
            if (undo)
                field->Hash(record, *hashers.Undo);
            if (hashers.List && info.Enters(KV_FieldChecksum_List))
                field->Hash(record, *hashers.List);
            if (full && !alike)
                field->Hash(record, *hashers.Full);
        }
        if (alike)
            *hashers.Full = *hashers.Undo;
    }
    // The checksum of the fields that enter the one checksum.
    KV_UID GetChecksum(const R &record, KV_FieldChecksum checksum) const {
        KV_Hasher h;
        KV_FieldHashers hashers;
        (checksum == KV_FieldChecksum_Undo   ? hashers.Undo
         : checksum == KV_FieldChecksum_List ? hashers.List
                                             : hashers.Full) = &h;
        Hash(record, hashers);
        return h.GetHash();
    }
    bool Equal(const R &a, const R &b) const {
        for (const auto &field : Fields)
            if (!field->Equal(a, b))
                return false;
        return true;
    }
    void Copy(R &to, const R &from) const {
        for (const auto &field : Fields)
            field->Copy(to, from);
    }
    void SetToDefaults(R &record) const {
        for (const auto &field : Fields)
            field->SetToDefault(record);
    }

private:
    void (*NoteChange)(R &);
    KV_FieldDamagedValueHandler Damaged;
    std::vector<std::unique_ptr<KV_Field<R>>> Fields;

    template <class T, class Access, class DefaultFunction>
    KV_Field<R> &AdoptMember(const char *key, Access member, const KV_FieldKind<T> &kind,
                             DefaultFunction defaultValue, uint8_t checksums) {
        return Adopt(key,
                     new KV_MemberField<R, T, Access, DefaultFunction>(std::move(member), kind,
                                                                       std::move(defaultValue)),
                     checksums);
    }
    KV_Field<R> &Adopt(const char *key, KV_Field<R> *field, uint8_t checksums) {
        field->Info.Key = key;
        field->Info.Checksums = checksums;
        field->NoteChange = NoteChange;
        field->Damaged = Damaged;
        Fields.emplace_back(field);
        return *field;
    }
};

// The basic kinds. Texts come with and without their length: a text hashed among others carries
// its length (TESSAM_HashText); older records hash some texts bare, and their stored checksums
// keep that.
extern const KV_FieldKind<bool> KV_FieldKind_Bool;
extern const KV_FieldKind<int32_t> KV_FieldKind_Int32;
extern const KV_FieldKind<uint32_t> KV_FieldKind_UInt32;
extern const KV_FieldKind<double> KV_FieldKind_Double;
extern const KV_FieldKind<KV_String> KV_FieldKind_Text;
extern const KV_FieldKind<KV_String> KV_FieldKind_BareText;
extern const KV_FieldKind<KV_FileName> KV_FieldKind_FileName;
extern const KV_FieldKind<KV_UID> KV_FieldKind_UID;
extern const KV_FieldKind<KV_Rectangle<double>> KV_FieldKind_Rectangle;
extern const KV_FieldKind<KV_Point<double>> KV_FieldKind_Point;
extern const KV_FieldKind<KV_Point<int32_t>> KV_FieldKind_IntegerPoint;
extern const KV_FieldKind<KV_PointInTime> KV_FieldKind_PointInTime;

// An enumeration stored and hashed as its 32-bit number.
template <class E>
requires std::is_enum_v<E> KV_FieldKind<E> KV_FieldKind_Enum() {
    KV_FieldKind<E> kind;
    kind.Save = [](KV_RegistryFolder *f, const KV_String &k, const E &v) {
        KV_SetInt32(f, k, static_cast<int32_t>(v));
    };
    kind.Load = [](const KV_RegistryFolder *f, const KV_String &k, const E &d) {
        return static_cast<E>(KV_GetInt32(f, k, static_cast<int32_t>(d)));
    };
    kind.Hash = [](KV_Hasher &h, const E &v) { h << static_cast<int32_t>(v); };
    kind.Other = [](const E &v) { return static_cast<E>(static_cast<int32_t>(v) == 0 ? 1 : 0); };
    return kind;
}

// A kind whose values feed the hasher with their own operator<<.
template <class T> void KV_HashWithOperator(KV_Hasher &h, const T &value) {
    h << value;
}

// Equality of values that have none of their own: the same bytes to the hasher.
template <class T, void (*HashValue)(KV_Hasher &, const T &)> bool KV_EqualByHash(const T &a, const T &b) {
    KV_Hasher x, y;
    HashValue(x, a);
    HashValue(y, b);
    return x.GetHash() == y.GetHash();
}

// Lists as field values: equal element by element, and another list is the list without its last
// element, or one default element when it is empty.
template <class T> bool KV_ListsEqual(const KV_List<T> &a, const KV_List<T> &b) {
    auto *x = a.GetHead();
    auto *y = b.GetHead();
    for (; x && y; x = x->Next, y = y->Next)
        if (!(x->Value == y->Value))
            return false;
    return x == nullptr && y == nullptr;
}

template <class T> KV_List<T> KV_OtherList(const KV_List<T> &list) {
    KV_List<T> other;
    if (list.IsEmpty()) {
        other.AddToTail(T());
        return other;
    }
    for (auto *l = list.GetHead(); l && l->Next; l = l->Next)
        other.AddToTail(l->Value);
    return other;
}

template <class T>
KV_FieldKind<KV_List<T>>
KV_FieldKind_List(void (*save)(KV_RegistryFolder *, const KV_String &, const KV_List<T> &),
                  KV_List<T> (*load)(const KV_RegistryFolder *, const KV_String &, const KV_List<T> &),
                  void (*hash)(KV_Hasher &, const KV_List<T> &)) {
    return {save, load, hash, KV_ListsEqual<T>, KV_OtherList<T>};
}
