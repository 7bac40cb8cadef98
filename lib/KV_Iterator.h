#pragma once
// Iterator handles: every collection of the framework hands out its elements through them, so a
// caller walks an array, a list, the keys of a map or the lines of a text with the same four
// operations. A handle owns one heap-allocated iterator reference with virtual operations;
// copying the handle clones the reference. Also: null iterators, the line iterator over a text,
// and KV_CountElements.

#include "KV_Assert.h"
#include "KV_String.h"

#include <cstdint>

class KV_AdvanceOnlyIteratorReference {
public:
    virtual ~KV_AdvanceOnlyIteratorReference() = default;
    // Moves on; answers whether the iterator is still valid.
    virtual bool Increment() = 0;
    virtual void Advance(int32_t count) {
        for (int32_t i = 0; i < count; ++i)
            Increment();
    }
    virtual bool IsValid() const = 0;
    // Back to the first element.
    virtual void Reset() = 0;
    virtual KV_AdvanceOnlyIteratorReference *Clone() const = 0;
};

template <class T> class KV_ReadOnlyIteratorReference : public KV_AdvanceOnlyIteratorReference {
public:
    // The current element; read only through a read-only handle.
    virtual T &Value() = 0;
    KV_ReadOnlyIteratorReference *Clone() const override = 0;
};

template <class T> class KV_IteratorReference : public KV_ReadOnlyIteratorReference<T> {
public:
    KV_IteratorReference *Clone() const override = 0;
};

class KV_AdvanceOnlyIterator {
public:
    explicit KV_AdvanceOnlyIterator(KV_AdvanceOnlyIteratorReference *reference) : Ref(reference) {}
    KV_AdvanceOnlyIterator(const KV_AdvanceOnlyIterator &other)
        : Ref(other.Ref ? other.Ref->Clone() : nullptr) {}
    KV_AdvanceOnlyIterator(KV_AdvanceOnlyIterator &&other) noexcept : Ref(other.Ref) { other.Ref = nullptr; }
    KV_AdvanceOnlyIterator &operator=(const KV_AdvanceOnlyIterator &other) {
        if (Ref == other.Ref)
            return *this;
        delete Ref;
        Ref = nullptr;
        Ref = other.Ref ? other.Ref->Clone() : nullptr;
        return *this;
    }
    KV_AdvanceOnlyIterator &operator=(KV_AdvanceOnlyIterator &&other) noexcept {
        if (this == &other)
            return *this;
        delete Ref;
        Ref = other.Ref;
        other.Ref = nullptr;
        return *this;
    }
    ~KV_AdvanceOnlyIterator() { delete Ref; }

    bool Increment() { return Ref ? Ref->Increment() : false; }
    void Advance(int32_t count) {
        if (Ref)
            Ref->Advance(count);
    }
    bool IsValid() const { return Ref ? Ref->IsValid() : false; }
    void Reset() {
        if (Ref)
            Ref->Reset();
    }
    KV_AdvanceOnlyIteratorReference *GetReference() const { return Ref; }

protected:
    KV_AdvanceOnlyIteratorReference *Ref;
};

template <class T> class KV_ReadOnlyIterator : public KV_AdvanceOnlyIterator {
public:
    explicit KV_ReadOnlyIterator(KV_ReadOnlyIteratorReference<T> *reference)
        : KV_AdvanceOnlyIterator(reference) {}
    const T &Value() const { return static_cast<KV_ReadOnlyIteratorReference<T> *>(Ref)->Value(); }
};

template <class T> class KV_Iterator : public KV_ReadOnlyIterator<T> {
public:
    explicit KV_Iterator(KV_IteratorReference<T> *reference) : KV_ReadOnlyIterator<T>(reference) {}
    T &Value() const { return static_cast<KV_IteratorReference<T> *>(this->Ref)->Value(); }
};

// Counts from the iterator's position to its end; the caller's iterator does not move.
int32_t KV_CountElements(KV_AdvanceOnlyIterator iterator);

// --- null iterators: never valid ---

namespace KV_IteratorDetail {
void RaiseNullIteratorUse();
}

// The common part of the null references: never valid, and stepping one is a failed assertion.
template <class Base> class KV_NullIteratorReferenceImp : public Base {
public:
    bool Increment() override {
        KV_IteratorDetail::RaiseNullIteratorUse();
        return false;
    }
    bool IsValid() const override { return false; }
    void Reset() override {}
};

class KV_NullAdvanceOnlyIteratorReference
    : public KV_NullIteratorReferenceImp<KV_AdvanceOnlyIteratorReference> {
public:
    KV_NullAdvanceOnlyIteratorReference *Clone() const override {
        return new KV_NullAdvanceOnlyIteratorReference;
    }
};

// Reading a null iterator answers a dummy element after the failed assertion.
template <class T> T &KV_NullIteratorDummyValue() {
    KV_IteratorDetail::RaiseNullIteratorUse();
    static T Dummy{};
    return Dummy;
}

template <class T>
class KV_NullReadOnlyIteratorReference : public KV_NullIteratorReferenceImp<KV_ReadOnlyIteratorReference<T>> {
public:
    T &Value() override { return KV_NullIteratorDummyValue<T>(); }
    KV_NullReadOnlyIteratorReference *Clone() const override { return new KV_NullReadOnlyIteratorReference; }
};

template <class T>
class KVNullIteratorReference : public KV_NullIteratorReferenceImp<KV_IteratorReference<T>> {
public:
    T &Value() override { return KV_NullIteratorDummyValue<T>(); }
    KVNullIteratorReference *Clone() const override { return new KVNullIteratorReference; }
};

inline KV_AdvanceOnlyIteratorReference *CreateNullAdvanceOnlyIteratorReference() {
    return new KV_NullAdvanceOnlyIteratorReference;
}
template <class T> KV_ReadOnlyIteratorReference<T> *KV_CreateNullReadOnlyIteratorReference() {
    return new KV_NullReadOnlyIteratorReference<T>;
}
template <class T> KV_IteratorReference<T> *KV_CreateNullIteratorReference() {
    return new KVNullIteratorReference<T>;
}

// --- lines of a text ---

// The pieces of a text between separators; with the line feed as separator a carriage return that
// ends a line is dropped. A text without a final separator still ends with its last line; a text
// that ends with one yields an empty last line.
class KV_StringLineIteratorReference : public KV_ReadOnlyIteratorReference<KV_String> {
public:
    KV_StringLineIteratorReference(const KV_String &text, char separator);
    bool Increment() override;
    bool IsValid() const override { return Position < Text.GetLength(); }
    void Reset() override;
    KV_String &Value() override { return Line; }
    KV_StringLineIteratorReference *Clone() const override {
        return new KV_StringLineIteratorReference(*this);
    }

private:
    KV_StringLineIteratorReference(const KV_StringLineIteratorReference &) = default;
    KV_String Text;
    char Separator;
    KV_String Line;
    int32_t Position;
};

// Flag bit 1: an empty text has no lines (otherwise it has one empty line).
KV_ReadOnlyIterator<KV_String> KV_GetStringLineIterator(const KV_String &text, char separator,
                                                        uint32_t flags);
// The lines (line feed separated) of a whole file.
KV_ReadOnlyIterator<KV_String> KV_GetFileLineIterator(const KV_String &aFileName);
