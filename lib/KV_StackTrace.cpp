#include "KV_StackTrace.h"

#include "KV_Assert.h"
#include "KV_String.h"
#include "KV_StringStream.h"
#include "KV_TextStreamFormatter.h"
#include "KV_ToString.h"

#include <cstring>

namespace {

const char *const SourceFile = "lib/KV_StackTrace";

// Before the first push the stack pointer and the top both stand on this item, so that the first
// push passes the top and allocates the real array.
KV_StackTrace_Item InitialDummyStack = {0, nullptr, 0};

} // namespace

KV_StackTrace_Item *KV_StackTrace_ItemStackBase = nullptr;
KV_StackTrace_Item *KV_StackTrace_ItemStackPointer = &InitialDummyStack;
KV_StackTrace_Item *KV_StackTrace_ItemStackTop = &InitialDummyStack;
KV_StackTrace_VarFormatterFun KV_StackTrace_VarFormatterFunTable[KV_StackTrace_VarFormatterFunTableSize] = {};

void KV_StackTrace_ResizeItemStack() {
    if (KV_StackTrace_ItemStackBase == nullptr) {
        KV_StackTrace_ItemStackBase = new KV_StackTrace_Item[2]();
        KV_StackTrace_ItemStackPointer = KV_StackTrace_ItemStackBase + 1;
        KV_StackTrace_ItemStackTop = KV_StackTrace_ItemStackBase + 1;
        return;
    }
    const int32_t n = static_cast<int32_t>(KV_StackTrace_ItemStackPointer - KV_StackTrace_ItemStackBase);
    KV_StackTrace_Item *grown = new KV_StackTrace_Item[2 * static_cast<std::size_t>(n)]();
    std::memcpy(grown + 1, KV_StackTrace_ItemStackBase + 1, sizeof(KV_StackTrace_Item) * (n - 1));
    delete[] KV_StackTrace_ItemStackBase;
    KV_StackTrace_ItemStackBase = grown;
    KV_StackTrace_ItemStackPointer = grown + n;
    KV_StackTrace_ItemStackTop = grown + 2 * n - 1;
}

int32_t KV_StackTrace_GetDepth() {
    if (KV_StackTrace_ItemStackBase == nullptr)
        return 0;
    return static_cast<int32_t>(KV_StackTrace_ItemStackPointer - KV_StackTrace_ItemStackBase);
}

KV_StackTrace_VarTypeRegisterer::KV_StackTrace_VarTypeRegisterer(int32_t TypeCode,
                                                                 KV_StackTrace_VarFormatterFun formatter) {
    KV_Assert(0 <= TypeCode and TypeCode < KV_StackTrace_VarFormatterFunTableSize, SourceFile);
    if (!(0 <= TypeCode && TypeCode < KV_StackTrace_VarFormatterFunTableSize))
        return;
    KV_AssertText(KV_StackTrace_VarFormatterFunTable[TypeCode] == nullptr,
                  "KV_StackTrace_VarFormatterFunTable [TypeCode] == nullptr", SourceFile);
    KV_StackTrace_VarFormatterFunTable[TypeCode] = formatter;
}

void KV_StackTrace_PrintStack_DumpItem(KV_TextStreamFormatter &f, int32_t slot) {
    const KV_StackTrace_Item &item = KV_StackTrace_ItemStackBase[slot];
    switch (item.TypeCode) {
    case KV_StackTrace_Type_Signature:
        f << "    " << item.Name << nl;
        return;
    case KV_StackTrace_Type_Marker:
        f << "        " << item.Name << ", line " << static_cast<unsigned long long>(item.Value) << nl;
        return;
    case KV_StackTrace_Type_Note:
        f << "        " << item.Name << ", " << reinterpret_cast<const char *>(item.Value) << nl;
        return;
    default:
        break;
    }
    if (item.TypeCode >= 0 && item.TypeCode < KV_StackTrace_VarFormatterFunTableSize) {
        f << "        " << item.Name << " = ";
        const KV_StackTrace_VarFormatterFun fun = KV_StackTrace_VarFormatterFunTable[item.TypeCode];
        if (fun)
            f << fun(reinterpret_cast<const void *>(item.Value));
        else
            f << "NO FORMATTER";
        f << nl;
        return;
    }
    f << "        Unknown Type Code " << item.TypeCode << nl;
}

void KV_StackTrace_PrintStack_DumpItem_Try(KV_TextStreamFormatter &f, int32_t slot) {
    // The item is formed whole before it is written, so a failing item leaves no partial line.
    try {
        KV_StringStream item(0);
        KV_StackTrace_PrintStack_DumpItem(item, slot);
        f.Put(item.GetCharPtr(), item.GetLength());
    } catch (...) {
        f << "    BAD STACK ITEM" << nl;
    }
}

void KV_StackTrace_PrintStack(KV_TextStreamFormatter &f) {
    f << nl << "Stack:" << nl << nl;
    const int32_t n = KV_StackTrace_GetDepth();
    for (int32_t slot = 1; slot <= n; ++slot)
        KV_StackTrace_PrintStack_DumpItem_Try(f, slot);
    f << nl;
}

// Formatters of the basic types.
namespace {

template <class T> KV_String FormatNumber(const void *p) {
    return KV_ToString(*static_cast<const T *>(p), KV_String());
}

KV_String FormatString(const void *p) {
    return "\"" + *static_cast<const KV_String *>(p) + "\"";
}
KV_String FormatCharPtr(const void *p) {
    const char *text = *static_cast<const char *const *>(p);
    return text ? KV_String(text) : KV_String();
}
KV_String FormatChar(const void *p) {
    return KV_String(*static_cast<const char *>(p));
}
KV_String FormatDouble(const void *p) {
    return KV_ToString(*static_cast<const double *>(p), KV_String("#17"));
}
KV_String FormatFloat(const void *p) {
    return KV_ToString(*static_cast<const float *>(p), KV_String("#9"));
}

const KV_StackTrace_VarTypeRegisterer Registerers[] = {
    {0, FormatString},
    {1, FormatCharPtr},
    {2, FormatChar},
    {3, FormatNumber<signed char>},
    {4, FormatNumber<short>},
    {5, FormatNumber<int>},
    {6, FormatNumber<int32_t>},
    {7, FormatNumber<unsigned char>},
    {8, FormatNumber<unsigned short>},
    {9, FormatNumber<unsigned int>},
    {10, FormatNumber<uint32_t>},
    {11, FormatDouble},
    {12, FormatFloat},
    {13, FormatNumber<bool>},
    {26, FormatNumber<long long>},
    {27, FormatNumber<unsigned long long>},
};

} // namespace
