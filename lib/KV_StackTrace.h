#pragma once
// The trace stack: the framework's own record of where the program is. Instrumented functions push
// their signature on entry and may push variables, position markers and notes; scope objects pop
// them again on return and on unwinding. Nothing reads the stack in normal running: a fatal error
// prints it, outermost function first, with the values of the variables exposed.

#include <cstdint>

class KV_String;
class KV_TextStreamFormatter;

struct KV_StackTrace_Item {
    int32_t TypeCode;
    const char *Name;
    uintptr_t Value;
};

enum : int32_t {
    KV_StackTrace_Type_Signature = -1,
    KV_StackTrace_Type_Marker = -2,
    KV_StackTrace_Type_Note = -3,
};

extern KV_StackTrace_Item *KV_StackTrace_ItemStackBase;
extern KV_StackTrace_Item *KV_StackTrace_ItemStackPointer;
extern KV_StackTrace_Item *KV_StackTrace_ItemStackTop;

constexpr int32_t KV_StackTrace_VarFormatterFunTableSize = 50;
using KV_StackTrace_VarFormatterFun = KV_String (*)(const void *variable);
extern KV_StackTrace_VarFormatterFun
    KV_StackTrace_VarFormatterFunTable[KV_StackTrace_VarFormatterFunTableSize];

// Grows the item array; called by a push whose stack pointer has passed the top.
void KV_StackTrace_ResizeItemStack();

inline void KV_StackTrace_Push(int32_t typeCode, const char *name, uintptr_t value) {
    ++KV_StackTrace_ItemStackPointer;
    if (KV_StackTrace_ItemStackPointer > KV_StackTrace_ItemStackTop)
        KV_StackTrace_ResizeItemStack();
    KV_StackTrace_ItemStackPointer->TypeCode = typeCode;
    KV_StackTrace_ItemStackPointer->Name = name;
    KV_StackTrace_ItemStackPointer->Value = value;
}

inline void KV_StackTrace_Pop(int32_t count = 1) {
    KV_StackTrace_ItemStackPointer -= count;
}

// The number of items on the stack (the slot index of the top item).
int32_t KV_StackTrace_GetDepth();

// Fills the formatter slot of a variable type code during static initialization.
class KV_StackTrace_VarTypeRegisterer {
public:
    KV_StackTrace_VarTypeRegisterer(int32_t TypeCode, KV_StackTrace_VarFormatterFun formatter);
};

void KV_StackTrace_PrintStack(KV_TextStreamFormatter &f);
void KV_StackTrace_PrintStack_DumpItem(KV_TextStreamFormatter &f, int32_t slot);
void KV_StackTrace_PrintStack_DumpItem_Try(KV_TextStreamFormatter &f, int32_t slot);

// The variable type code of each printable type; a type's own unit specializes it.
template <class T> struct KV_StackTrace_TypeCodeOf;
template <> struct KV_StackTrace_TypeCodeOf<KV_String> { static constexpr int32_t Value = 0; };
template <> struct KV_StackTrace_TypeCodeOf<const char *> { static constexpr int32_t Value = 1; };
template <> struct KV_StackTrace_TypeCodeOf<char> { static constexpr int32_t Value = 2; };
template <> struct KV_StackTrace_TypeCodeOf<signed char> { static constexpr int32_t Value = 3; };
template <> struct KV_StackTrace_TypeCodeOf<short> { static constexpr int32_t Value = 4; };
// The framework's 32-bit long is int here, so int variables take the long code's formatter; both
// print the same decimal text.
template <> struct KV_StackTrace_TypeCodeOf<int> { static constexpr int32_t Value = 5; };
template <> struct KV_StackTrace_TypeCodeOf<unsigned char> { static constexpr int32_t Value = 7; };
template <> struct KV_StackTrace_TypeCodeOf<unsigned short> { static constexpr int32_t Value = 8; };
template <> struct KV_StackTrace_TypeCodeOf<unsigned int> { static constexpr int32_t Value = 9; };
template <> struct KV_StackTrace_TypeCodeOf<double> { static constexpr int32_t Value = 11; };
template <> struct KV_StackTrace_TypeCodeOf<float> { static constexpr int32_t Value = 12; };
template <> struct KV_StackTrace_TypeCodeOf<bool> { static constexpr int32_t Value = 13; };
template <> struct KV_StackTrace_TypeCodeOf<long long> { static constexpr int32_t Value = 26; };
template <> struct KV_StackTrace_TypeCodeOf<long> { static constexpr int32_t Value = 26; };
template <> struct KV_StackTrace_TypeCodeOf<unsigned long long> { static constexpr int32_t Value = 27; };
template <> struct KV_StackTrace_TypeCodeOf<unsigned long> { static constexpr int32_t Value = 27; };

// The items one function pushed; its destructor pops them, on return and on unwinding.
class KV_StackTrace_Scope {
public:
    KV_StackTrace_Scope() = default;
    explicit KV_StackTrace_Scope(const char *signature) { Push(KV_StackTrace_Type_Signature, signature, 0); }
    KV_StackTrace_Scope(const KV_StackTrace_Scope &) = delete;
    KV_StackTrace_Scope &operator=(const KV_StackTrace_Scope &) = delete;
    ~KV_StackTrace_Scope() { KV_StackTrace_Pop(Count); }

    void Push(int32_t typeCode, const char *name, uintptr_t value) {
        KV_StackTrace_Push(typeCode, name, value);
        ++Count;
    }
    template <class T> void Variable(const char *name, const T &variable) {
        Push(KV_StackTrace_TypeCodeOf<T>::Value, name, reinterpret_cast<uintptr_t>(&variable));
    }
    void Marker(const char *name, uint64_t line) {
        Push(KV_StackTrace_Type_Marker, name, static_cast<uintptr_t>(line));
    }
    void Note(const char *name, const char *text) {
        Push(KV_StackTrace_Type_Note, name, reinterpret_cast<uintptr_t>(text));
    }

private:
    int32_t Count = 0;
};

// The usual forms at a site: KV_TRACE_FUNCTION() or KV_TRACE("signature text") first, then
// KV_TRACE_VARIABLE(name) and KV_TRACE_NOTE(context, text) as needed.
#define KV_TRACE(signature) KV_StackTrace_Scope KV_TraceScope(signature)
#define KV_TRACE_FUNCTION() KV_StackTrace_Scope KV_TraceScope(__PRETTY_FUNCTION__)
#define KV_TRACE_VARIABLE(variable) KV_TraceScope.Variable(#variable, variable)
#define KV_TRACE_NAMED_VARIABLE(name, variable) KV_TraceScope.Variable(name, variable)
#define KV_TRACE_NOTE(context, text) KV_TraceScope.Note(context, text)
#define KV_TRACE_MARKER(name) KV_TraceScope.Marker(name, __LINE__)
