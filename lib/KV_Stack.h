#pragma once
// KV_Stack, a stack kept in chained blocks of BlockSize elements: pushing never moves an element,
// and a block is allocated per BlockSize pushes and freed when popped empty. The first block lives
// as long as the stack. Popping an empty stack reads nothing.

#include "KV_Array.h"
#include "KV_Assert.h"
#include "KV_Iterator.h"

template <class T, int32_t BlockSize = 20> class KV_Stack {
    struct Block {
        Block *Previous = nullptr;
        T Elements[BlockSize];
    };

public:
    KV_Stack() : Current(new Block) {}
    KV_Stack(const KV_Stack &) = delete;
    KV_Stack &operator=(const KV_Stack &) = delete;
    ~KV_Stack() {
        Clear();
        delete Current;
    }

    int32_t GetNumElements() const { return N; }
    bool IsEmpty() const { return N == 0; }

    void Push(const T &value) {
        if (TopIndex + 1 == BlockSize) {
            Block *fresh = new Block;
            fresh->Previous = Current;
            Current = fresh;
            TopIndex = -1;
        }
        ++N;
        ++TopIndex;
        Current->Elements[TopIndex] = value;
    }

    T Pop() {
        KV_Assert(N > 0, "lib/KV_Stack");
        if (N <= 0)
            return T{};
        --N;
        if (TopIndex == 0 && Current->Previous) {
            T value = Current->Elements[0];
            Block *older = Current->Previous;
            delete Current;
            Current = older;
            TopIndex = BlockSize - 1;
            return value;
        }
        return Current->Elements[TopIndex--];
    }

    T &GetTop() {
        KV_Assert(N > 0, "lib/KV_Stack");
        return N > 0 ? Current->Elements[TopIndex] : KV_ContainerDummyElement<T>();
    }

    // Frees every block but the first.
    void Clear() {
        while (Current->Previous) {
            Block *older = Current->Previous;
            delete Current;
            Current = older;
        }
        N = 0;
        TopIndex = -1;
    }

    // From the top of the stack down to the oldest element.
    KV_Iterator<T> GetIterator() const { return KV_Iterator<T>(new KV_StackIteratorReference(this)); }

private:
    class KV_StackIteratorReference : public KV_IteratorReference<T> {
    public:
        explicit KV_StackIteratorReference(const KV_Stack *stack) : Stack(stack) { Reset(); }
        bool Increment() override {
            KV_Assert(IsValid(), "lib/KV_Stack");
            if (!IsValid())
                return false;
            --Remaining;
            if (--Index < 0 && At->Previous) {
                At = At->Previous;
                Index = BlockSize - 1;
            }
            return IsValid();
        }
        bool IsValid() const override { return Remaining > 0; }
        void Reset() override {
            At = Stack->Current;
            Index = Stack->TopIndex;
            Remaining = Stack->N;
        }
        T &Value() override {
            KV_Assert(IsValid(), "lib/KV_Stack");
            return IsValid() ? At->Elements[Index] : KV_ContainerDummyElement<T>();
        }
        KV_StackIteratorReference *Clone() const override { return new KV_StackIteratorReference(*this); }

    private:
        const KV_Stack *Stack;
        Block *At = nullptr;
        int32_t Index = -1;
        int32_t Remaining = 0;
    };

    int32_t N = 0;
    int32_t TopIndex = -1;
    Block *Current;
};
