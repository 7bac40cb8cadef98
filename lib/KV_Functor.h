#pragma once
// KV_Functor is the framework's callback value: it holds a free function, an object with one of
// its member functions, or a function object, and is copied and called like a value. Free
// functions, member functions and small trivially copyable function objects are held without
// allocation; a larger function object is copied to the heap and cloned with the functor.

#include "KV_Assert.h"

#include <cstring>
#include <new>
#include <type_traits>
#include <utility>

class KV_Functor_FunctionObjectRefBase {
public:
    virtual ~KV_Functor_FunctionObjectRefBase() = default;
    virtual KV_Functor_FunctionObjectRefBase *Clone() const = 0;
};

template <class R, class... Args> class KV_Functor {
public:
    KV_Functor() { std::memset(Words, 0, sizeof Words); }

    KV_Functor(R (*function)(Args...)) : Invoker(function ? &FunctionPtrThunk : nullptr) {
        std::memset(Words, 0, sizeof Words);
        std::memcpy(&Words[1], &function, sizeof function);
    }

    template <class Obj>
    KV_Functor(Obj *object, R (Obj::*member)(Args...)) : Invoker(&MemberPtrThunk<Obj, false>) {
        StoreMember(object, member);
    }
    template <class Obj>
    KV_Functor(const Obj *object, R (Obj::*member)(Args...) const) : Invoker(&MemberPtrThunk<Obj, true>) {
        StoreMember(object, member);
    }

    template <class F, class = std::enable_if_t<!std::is_same_v<std::decay_t<F>, KV_Functor> &&
                                                std::is_invocable_r_v<R, std::decay_t<F> &, Args...>>>
    KV_Functor(F &&functionObject) {
        using FO = std::decay_t<F>;
        std::memset(Words, 0, sizeof Words);
        if constexpr (IsSmall<FO>()) {
            // Held in the second and third words; the first stays null, so it is not owned.
            new (&Words[1]) FO(std::forward<F>(functionObject));
            Invoker = &SmallFunctionObjectThunk<FO>;
        } else {
            auto *held = new HeapFunctionObject<FO>(std::forward<F>(functionObject));
            Words[0] = reinterpret_cast<uintptr_t>(static_cast<KV_Functor_FunctionObjectRefBase *>(held));
            Invoker = &HeapFunctionObjectThunk<FO>;
        }
    }

    KV_Functor(const KV_Functor &other) : Invoker(other.Invoker) {
        std::memcpy(Words, other.Words, sizeof Words);
        if (OwnsHeapObject())
            Words[0] = reinterpret_cast<uintptr_t>(HeapObject()->Clone());
    }

    KV_Functor &operator=(const KV_Functor &other) {
        if (this == &other)
            return *this;
        if (OwnsHeapObject())
            delete HeapObject();
        Invoker = other.Invoker;
        std::memcpy(Words, other.Words, sizeof Words);
        if (OwnsHeapObject())
            Words[0] = reinterpret_cast<uintptr_t>(HeapObject()->Clone());
        return *this;
    }

    ~KV_Functor() {
        if (OwnsHeapObject())
            delete HeapObject();
    }

    bool IsEmpty() const { return Invoker == nullptr; }

    R operator()(Args... args) const {
        if (Invoker == nullptr) {
            KV_AssertFailed("Invoker", "lib/KV_Functor");
            if constexpr (!std::is_void_v<R>)
                return R{};
            else
                return;
        }
        return Invoker(*this, std::forward<Args>(args)...);
    }

private:
    using InvokerType = R (*)(const KV_Functor &, Args...);
    InvokerType Invoker = nullptr;
    uintptr_t Words[3];

    template <class FO> static constexpr bool IsSmall() {
        return sizeof(FO) <= 2 * sizeof(uintptr_t) && alignof(FO) <= alignof(uintptr_t) &&
               std::is_trivially_copyable_v<FO> && std::is_trivially_destructible_v<FO>;
    }

    template <class FO> struct HeapFunctionObject : KV_Functor_FunctionObjectRefBase {
        template <class F> explicit HeapFunctionObject(F &&f) : Object(std::forward<F>(f)) {}
        KV_Functor_FunctionObjectRefBase *Clone() const override { return new HeapFunctionObject(Object); }
        mutable FO Object;
    };

    bool OwnsHeapObject() const { return Invoker != nullptr && Words[1] == 0 && Words[0] != 0; }
    KV_Functor_FunctionObjectRefBase *HeapObject() const {
        return reinterpret_cast<KV_Functor_FunctionObjectRefBase *>(Words[0]);
    }

    template <class Obj, class MemberPtr> void StoreMember(Obj *object, MemberPtr member) {
        static_assert(sizeof(MemberPtr) <= 2 * sizeof(uintptr_t));
        std::memset(Words, 0, sizeof Words);
        Words[0] = reinterpret_cast<uintptr_t>(object);
        std::memcpy(&Words[1], &member, sizeof member);
    }

    static R FunctionPtrThunk(const KV_Functor &f, Args... args) {
        R (*function)(Args...);
        std::memcpy(&function, &f.Words[1], sizeof function);
        return function(std::forward<Args>(args)...);
    }

    // A call through a member pointer tests at run time whether the member is virtual and only then
    // reads the object's virtual table; for a class without one, g++ warns about that read although
    // it never happens.
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Warray-bounds"
    template <class Obj, bool IsConst> static R MemberPtrThunk(const KV_Functor &f, Args... args) {
        using Member = std::conditional_t<IsConst, R (Obj::*)(Args...) const, R (Obj::*)(Args...)>;
        using ObjPtr = std::conditional_t<IsConst, const Obj *, Obj *>;
        Member member;
        std::memcpy(&member, &f.Words[1], sizeof member);
        ObjPtr object = reinterpret_cast<ObjPtr>(f.Words[0]);
        return (object->*member)(std::forward<Args>(args)...);
    }
#pragma GCC diagnostic pop

    template <class FO> static R SmallFunctionObjectThunk(const KV_Functor &f, Args... args) {
        alignas(FO) unsigned char storage[sizeof(FO)];
        std::memcpy(storage, &f.Words[1], sizeof(FO));
        return (*std::launder(reinterpret_cast<FO *>(storage)))(std::forward<Args>(args)...);
    }

    template <class FO> static R HeapFunctionObjectThunk(const KV_Functor &f, Args... args) {
        return static_cast<HeapFunctionObject<FO> *>(f.HeapObject())->Object(std::forward<Args>(args)...);
    }
};
