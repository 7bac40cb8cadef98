#pragma once
// Run-time typed values. A datatype describes one kind of value held in raw storage: its display
// name and size, and how to construct, copy, destroy, assign, default, compare, display and hash a
// value at a given address. KVADT_Datatype is a counted handle over one process-wide
// implementation object per datatype; two handles denote the same datatype exactly when they share
// that object. Record storage packs fields without alignment, so values are always moved through
// aligned copies, never accessed in place.

#include "KV_DateAndTime.h"
#include "KV_ElapsedTime.h"
#include "KV_MD4.h"
#include "KV_String.h"
#include "KV_StringStream.h"

#include <cstdint>
#include <cstring>
#include <new>
#include <type_traits>

class KVADT_Record;

// The address of one value's storage, at any byte alignment.
class KVADT_StoreageLocation {
public:
    KVADT_StoreageLocation() = default;
    explicit KVADT_StoreageLocation(void *address) : Address(static_cast<unsigned char *>(address)) {}
    explicit KVADT_StoreageLocation(const void *address)
        : Address(static_cast<unsigned char *>(const_cast<void *>(address))) {}
    unsigned char *GetAddress() const { return Address; }
    bool IsNull() const { return Address == nullptr; }

private:
    unsigned char *Address = nullptr;
};

class KVADT_DatatypeRef {
public:
    KVADT_DatatypeRef() = default;
    KVADT_DatatypeRef(const KVADT_DatatypeRef &) = delete;
    KVADT_DatatypeRef &operator=(const KVADT_DatatypeRef &) = delete;
    virtual ~KVADT_DatatypeRef();

    virtual KV_String GetName() const = 0;
    virtual int32_t GetSize() const = 0;
    // Both do nothing for a null address.
    virtual void Construct(void *address) const = 0;
    virtual void CopyConstruct(void *address, KVADT_StoreageLocation source) const = 0;
    virtual void Destruct(KVADT_StoreageLocation location) const = 0;
    virtual void Assign(KVADT_StoreageLocation destination, KVADT_StoreageLocation source) const = 0;
    virtual void AssignDefaultValue(KVADT_StoreageLocation location) const = 0;
    virtual bool CanTestForLessThan() const { return true; }
    virtual bool Equal(KVADT_StoreageLocation a, KVADT_StoreageLocation b) const = 0;
    virtual bool LessThan(KVADT_StoreageLocation a, KVADT_StoreageLocation b) const = 0;
    virtual KV_String FormatAsTextForDisplay(KVADT_StoreageLocation location) const = 0;
    virtual void Update(KV_Hasher &h, KVADT_StoreageLocation location) const = 0;

    void IncrementReferenceCount() { ++ReferenceCount; }
    void DecrementReferenceCount();
    int32_t GetReferenceCount() const { return ReferenceCount; }

private:
    int32_t ReferenceCount = 0;
};

class KVADT_Datatype {
public:
    // The 32-bit integer datatype.
    KVADT_Datatype();
    explicit KVADT_Datatype(KVADT_DatatypeRef *ref);
    KVADT_Datatype(const KVADT_Datatype &other);
    KVADT_Datatype &operator=(const KVADT_Datatype &other);
    ~KVADT_Datatype();

    KV_String GetName() const { return Ref->GetName(); }
    int32_t GetSize() const { return Ref->GetSize(); }
    void Construct(void *address) const { Ref->Construct(address); }
    void CopyConstruct(void *address, KVADT_StoreageLocation source) const {
        Ref->CopyConstruct(address, source);
    }
    void Destruct(KVADT_StoreageLocation location) const { Ref->Destruct(location); }
    void Assign(KVADT_StoreageLocation destination, KVADT_StoreageLocation source) const {
        Ref->Assign(destination, source);
    }
    void AssignDefaultValue(KVADT_StoreageLocation location) const { Ref->AssignDefaultValue(location); }
    bool CanTestForLessThan() const { return Ref->CanTestForLessThan(); }
    bool Equal(KVADT_StoreageLocation a, KVADT_StoreageLocation b) const { return Ref->Equal(a, b); }
    bool LessThan(KVADT_StoreageLocation a, KVADT_StoreageLocation b) const { return Ref->LessThan(a, b); }
    KV_String FormatAsTextForDisplay(KVADT_StoreageLocation location) const {
        return Ref->FormatAsTextForDisplay(location);
    }
    void Update(KV_Hasher &h, KVADT_StoreageLocation location) const { Ref->Update(h, location); }

    KVADT_DatatypeRef *GetRef() const { return Ref; }
    // Identity of the implementation object; names play no part.
    friend bool operator==(const KVADT_Datatype &a, const KVADT_Datatype &b) { return a.Ref == b.Ref; }
    friend bool operator!=(const KVADT_Datatype &a, const KVADT_Datatype &b) { return a.Ref != b.Ref; }

private:
    KVADT_DatatypeRef *Ref;
};

// The name's characters.
KV_Hasher &operator<<(KV_Hasher &h, const KVADT_Datatype &datatype);

// An aligned working copy of the value at a storage location. The copy's bytes are the value's
// bytes (the framework's value types may be moved bytewise), so changes go back with Commit; the
// view never runs a destructor, because the object it shows lives on in the storage.
template <class T> class KVADT_ValueView {
public:
    explicit KVADT_ValueView(KVADT_StoreageLocation location) : Location(location) {
        std::memcpy(Buffer, location.GetAddress(), sizeof(T));
    }
    T &Get() { return *std::launder(reinterpret_cast<T *>(Buffer)); }
    void Commit() { std::memcpy(Location.GetAddress(), Buffer, sizeof(T)); }

private:
    KVADT_StoreageLocation Location;
    alignas(T) unsigned char Buffer[sizeof(T)];
};

// How the value types behave as datatypes: these defaults, and KVADT_ValueTraits specialized
// where a type differs from them.
template <class T> struct KVADT_DefaultValueTraits {
    // Whether Construct makes a value; when false the storage keeps the bytes it held.
    static constexpr bool Constructs = false;
    static T DefaultValue() { return T(); }
    static bool Less(const T &a, const T &b) { return a < b; }
    static void Hash(KV_Hasher &h, const T &v) { h << v; }
    static KV_String Format(const T &v) {
        KV_StringStream ss;
        ss << v;
        return ss;
    }
};

template <class T> struct KVADT_ValueTraits : KVADT_DefaultValueTraits<T> {};

// A character shows as itself and hashes widened to 32 bits; its default is a blank.
template <> struct KVADT_ValueTraits<char> : KVADT_DefaultValueTraits<char> {
    static char DefaultValue() { return ' '; }
    static bool Less(char a, char b) { return static_cast<signed char>(a) < static_cast<signed char>(b); }
    static void Hash(KV_Hasher &h, char v) { h << static_cast<int32_t>(static_cast<signed char>(v)); }
    static KV_String Format(char v) { return KV_String(v); }
};

// An 8-bit unsigned integer defaults to 32, like a character, and hashes zero-extended to 32 bits.
template <> struct KVADT_ValueTraits<uint8_t> : KVADT_DefaultValueTraits<uint8_t> {
    static uint8_t DefaultValue() { return 32; }
    static void Hash(KV_Hasher &h, uint8_t v) { h << static_cast<uint32_t>(v); }
};

template <> struct KVADT_ValueTraits<KV_String> : KVADT_DefaultValueTraits<KV_String> {
    static constexpr bool Constructs = true;
    static bool Less(const KV_String &a, const KV_String &b) {
        return a.CompareTo(b, KV_String::CaseCompare_Sensitive) < 0;
    }
    static KV_String Format(const KV_String &v) { return v; }
};

// The calendar and duration types construct as zero.
template <class T> struct KVADT_ZeroConstructedTraits : KVADT_DefaultValueTraits<T> {
    static constexpr bool Constructs = true;
};
template <> struct KVADT_ValueTraits<KV_Time> : KVADT_ZeroConstructedTraits<KV_Time> {};
template <> struct KVADT_ValueTraits<KV_Date> : KVADT_ZeroConstructedTraits<KV_Date> {};
template <> struct KVADT_ValueTraits<KV_PointInTime> : KVADT_ZeroConstructedTraits<KV_PointInTime> {};
template <> struct KVADT_ValueTraits<KV_ElapsedTime> : KVADT_ZeroConstructedTraits<KV_ElapsedTime> {};

// The implementation of a datatype over the value type T, one singleton per datatype.
template <class T, class Traits = KVADT_ValueTraits<T>>
class KVADT_TypicalDatatypeRef : public KVADT_DatatypeRef {
public:
    explicit KVADT_TypicalDatatypeRef(const KV_String &name) : Name(name) {}

    KV_String GetName() const override { return Name; }
    int32_t GetSize() const override { return static_cast<int32_t>(sizeof(T)); }
    void Construct(void *address) const override {
        if constexpr (Traits::Constructs) {
            if (address)
                Place(address, T());
        }
    }
    void CopyConstruct(void *address, KVADT_StoreageLocation source) const override {
        if (address)
            Place(address, GetValue(source));
    }
    void Destruct(KVADT_StoreageLocation location) const override {
        if constexpr (!std::is_trivially_destructible_v<T>) {
            alignas(T) unsigned char buffer[sizeof(T)];
            std::memcpy(buffer, location.GetAddress(), sizeof(T));
            std::launder(reinterpret_cast<T *>(buffer))->~T();
        }
    }
    void Assign(KVADT_StoreageLocation destination, KVADT_StoreageLocation source) const override {
        if (destination.GetAddress() != source.GetAddress())
            SetValue(destination, GetValue(source));
    }
    void AssignDefaultValue(KVADT_StoreageLocation location) const override {
        SetValue(location, Traits::DefaultValue());
    }
    bool Equal(KVADT_StoreageLocation a, KVADT_StoreageLocation b) const override {
        KVADT_ValueView<T> x(a), y(b);
        return x.Get() == y.Get();
    }
    bool LessThan(KVADT_StoreageLocation a, KVADT_StoreageLocation b) const override {
        KVADT_ValueView<T> x(a), y(b);
        return Traits::Less(x.Get(), y.Get());
    }
    KV_String FormatAsTextForDisplay(KVADT_StoreageLocation location) const override {
        KVADT_ValueView<T> x(location);
        return Traits::Format(x.Get());
    }
    void Update(KV_Hasher &h, KVADT_StoreageLocation location) const override {
        KVADT_ValueView<T> x(location);
        Traits::Hash(h, x.Get());
    }

    static T GetValue(KVADT_StoreageLocation location) {
        KVADT_ValueView<T> x(location);
        return x.Get();
    }
    static void SetValue(KVADT_StoreageLocation location, const T &value) {
        KVADT_ValueView<T> x(location);
        x.Get() = value;
        x.Commit();
    }

private:
    KV_String Name;

    // Constructs a value in an aligned buffer and moves its bytes into the storage.
    static void Place(void *address, const T &value) {
        alignas(T) unsigned char buffer[sizeof(T)];
        new (buffer) T(value);
        std::memcpy(address, buffer, sizeof(T));
    }
};

// The handle class of a built-in datatype: the singleton, and typed access to values in storage
// and in record fields. Values are returned by copy: field storage is not aligned for T.
template <class T, class Tag> class KVADT_TypedDatatype : public KVADT_Datatype {
public:
    using ValueType = T;
    using RefType = KVADT_TypicalDatatypeRef<T>;

    KVADT_TypedDatatype(const KVADT_Datatype &other) : KVADT_Datatype(other) {}
    explicit KVADT_TypedDatatype(KVADT_DatatypeRef *ref) : KVADT_Datatype(ref) {}

    static const KVADT_Datatype &GetInstance() {
        static const KVADT_Datatype instance(new RefType(Tag::Name));
        return instance;
    }

    static T GetValue(KVADT_StoreageLocation location) { return RefType::GetValue(location); }
    static void SetValue(KVADT_StoreageLocation location, const T &value) {
        RefType::SetValue(location, value);
    }

    // Assert that the field is of this datatype first; defined with the records.
    static T GetValue(const KVADT_Record &record, int32_t fieldIndex);
    static void SetValue(KVADT_Record &record, int32_t fieldIndex, const T &value);
};

#define KVADT_DECLARE_BUILTIN_DATATYPE(HANDLE, TYPE, NAME)                                                   \
    struct HANDLE##_Tag {                                                                                    \
        static constexpr const char *Name = NAME;                                                            \
        static constexpr const char *Condition =                                                             \
            "Record.GetRecordSchema().GetFieldSchema(FieldIndex).GetDatatype() == " #HANDLE;                 \
    };                                                                                                       \
    class HANDLE##Datatype : public KVADT_TypedDatatype<TYPE, HANDLE##_Tag> {                                \
    public:                                                                                                  \
        using KVADT_TypedDatatype::KVADT_TypedDatatype;                                                      \
    };                                                                                                       \
    extern KVADT_Datatype HANDLE;

KVADT_DECLARE_BUILTIN_DATATYPE(KVADT_Char, char, "Single Character")
KVADT_DECLARE_BUILTIN_DATATYPE(KVADT_UInt8, uint8_t, "8-bit Unsigned Integer")
KVADT_DECLARE_BUILTIN_DATATYPE(KVADT_Int16, int16_t, "16-bit Integer")
KVADT_DECLARE_BUILTIN_DATATYPE(KVADT_UInt16, uint16_t, "16-bit Unsigned Integer")
KVADT_DECLARE_BUILTIN_DATATYPE(KVADT_Int32, int32_t, "32-bit Integer")
KVADT_DECLARE_BUILTIN_DATATYPE(KVADT_UInt32, uint32_t, "32-bit Unsigned Integer")
KVADT_DECLARE_BUILTIN_DATATYPE(KVADT_Float, float, "Single-Precision Floating Point Number")
KVADT_DECLARE_BUILTIN_DATATYPE(KVADT_Double, double, "Double-Precision Floating Point Number")
KVADT_DECLARE_BUILTIN_DATATYPE(KVADT_Bool, bool, "Boolean")
KVADT_DECLARE_BUILTIN_DATATYPE(KVADT_String, KV_String, "Text String")
KVADT_DECLARE_BUILTIN_DATATYPE(KVADT_Time, KV_Time, "Time")
KVADT_DECLARE_BUILTIN_DATATYPE(KVADT_Date, KV_Date, "Date")
KVADT_DECLARE_BUILTIN_DATATYPE(KVADT_PointInTime, KV_PointInTime, "Point In Time")
KVADT_DECLARE_BUILTIN_DATATYPE(KVADT_ElapsedTime, KV_ElapsedTime, "Elapsed Time")
