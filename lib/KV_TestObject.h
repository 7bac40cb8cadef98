#pragma once
// Instruments for tests of the framework's containers and iterators: dummy iterators over made-up
// strings and integers, and three test object classes (copyable, moveable, both) that count every
// construction, assignment and destruction in one process-wide statistics record, so a test can
// check that a container copies, moves and destroys exactly what it should.

#include "KV_Assert.h"
#include "KV_Iterator.h"
#include "KV_String.h"

#include <cstdint>
#include <utility>

class KV_Hasher;
class KV_TextStreamFormatter;

KV_Iterator<KV_String> KV_GetDummyStringIterator(int32_t NumStringsToReturn);
KV_Iterator<int32_t> KV_GetDummyInt32Iterator(int32_t NumIntegersToReturn);

// Positions run from 1 to the count; the value is made from the position.
template <class T, T (*MakeValue)(int32_t position)> class KV_DummyIterRef : public KV_IteratorReference<T> {
public:
    explicit KV_DummyIterRef(int32_t count) : Count(count) {}
    bool Increment() override {
        AssertValid();
        if (IsValid())
            ++Position;
        return IsValid();
    }
    bool IsValid() const override { return Position <= Count; }
    void Reset() override { Position = 1; }
    T &Value() override {
        AssertValid();
        Current = MakeValue(Position);
        return Current;
    }
    KV_DummyIterRef *Clone() const override { return new KV_DummyIterRef(*this); }

private:
    int32_t Position = 1;
    int32_t Count;
    T Current{};

    void AssertValid() const { KV_AssertText(IsValid(), "IsValid ()", "lib/KV_TestObject"); }
};

// "String Number " and the position.
KV_String KV_DummyStringIterValue(int32_t position);
inline int32_t KV_DummyInt32IterValue(int32_t position) {
    return position;
}

using KV_DummyStringIterRef = KV_DummyIterRef<KV_String, &KV_DummyStringIterValue>;
using KV_DummyInt32IterRef = KV_DummyIterRef<int32_t, &KV_DummyInt32IterValue>;

struct KV_TestObjectStatsType {
    int64_t ConstructorCount_Default = 0;
    int64_t ConstructorCount_Copy = 0;
    int64_t ConstructorCount_Move = 0;
    int64_t DestructorCount = 0;
    int64_t AssignmentCount_Copy = 0;
    int64_t AssignmentCount_Move = 0;

    void VerifyThatConstructionsEqualDestructions() const;
};

KV_TestObjectStatsType operator-(const KV_TestObjectStatsType &a, const KV_TestObjectStatsType &b);
KV_TextStreamFormatter &operator<<(KV_TextStreamFormatter &f, const KV_TestObjectStatsType &stats);

extern KV_TestObjectStatsType KV_TestObjectStats_Current;

// The part all three classes share: the string of their own on the heap.
class KV_TestObjectBase {
public:
    void SetS(const KV_String &s);
    const KV_String &GetS() const;
    bool operator<(const KV_TestObjectBase &rhs) const;
    const KV_String *GetRef() const { return Ref; }

protected:
    explicit KV_TestObjectBase(const KV_String &s);
    KV_TestObjectBase(const KV_TestObjectBase &rhs);
    KV_TestObjectBase(KV_TestObjectBase &&rhs) noexcept;
    void CopyAssign(const KV_TestObjectBase &rhs);
    void MoveAssign(KV_TestObjectBase &rhs);
    void Destroy(bool mustHoldString);

    KV_String *Ref;
};

class KV_TestObject_Copyable : public KV_TestObjectBase {
public:
    explicit KV_TestObject_Copyable(const KV_String &s) : KV_TestObjectBase(s) {}
    KV_TestObject_Copyable(const KV_TestObject_Copyable &rhs) : KV_TestObjectBase(rhs) {}
    KV_TestObject_Copyable &operator=(const KV_TestObject_Copyable &rhs) {
        CopyAssign(rhs);
        return *this;
    }
    ~KV_TestObject_Copyable() { Destroy(true); }
};

class KV_TestObject_Moveable : public KV_TestObjectBase {
public:
    explicit KV_TestObject_Moveable(const KV_String &s) : KV_TestObjectBase(s) {}
    KV_TestObject_Moveable(KV_TestObject_Moveable &&rhs) noexcept : KV_TestObjectBase(std::move(rhs)) {}
    KV_TestObject_Moveable &operator=(KV_TestObject_Moveable &&rhs) {
        MoveAssign(rhs);
        return *this;
    }
    ~KV_TestObject_Moveable() { Destroy(false); }
};

class KV_TestObject_CopyableAndMoveable : public KV_TestObjectBase {
public:
    explicit KV_TestObject_CopyableAndMoveable(const KV_String &s) : KV_TestObjectBase(s) {}
    KV_TestObject_CopyableAndMoveable(const KV_TestObject_CopyableAndMoveable &rhs)
        : KV_TestObjectBase(rhs) {}
    KV_TestObject_CopyableAndMoveable(KV_TestObject_CopyableAndMoveable &&rhs) noexcept
        : KV_TestObjectBase(std::move(rhs)) {}
    KV_TestObject_CopyableAndMoveable &operator=(const KV_TestObject_CopyableAndMoveable &rhs) {
        CopyAssign(rhs);
        return *this;
    }
    KV_TestObject_CopyableAndMoveable &operator=(KV_TestObject_CopyableAndMoveable &&rhs) {
        MoveAssign(rhs);
        return *this;
    }
    ~KV_TestObject_CopyableAndMoveable() { Destroy(false); }
};

// The string hash of the held text.
uint32_t KV_Quick32BitHash(const KV_TestObjectBase &object);
KV_Hasher &operator<<(KV_Hasher &h, const KV_TestObjectBase &object);
