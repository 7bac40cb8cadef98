#include "KV_ResourceStreamSource.h"

#include "KVLOW_WINBASE.h"
#include "KVLOW_WIN_Core.h"
#include "KV_Assert.h"
#include "KV_Exception.h"
#include "KV_StackTrace.h"
#include "KV_StringStreamSource.h"

#include <w32_kernel.h>

namespace {

const WORD ResourceTypeOrder[] = {10, 2, 6, 1, 12, 3, 24};

HRSRC FindProgramResource(const KV_String &name) {
    const HMODULE module = KVLOW_WIN_GetInstanceHandle();
    for (const WORD type : ResourceTypeOrder) {
        const HRSRC found = KVLOW_WINBASE::FindResource_DoNotThrowException(module, name.GetCharPtr(),
                                                                            MAKEINTRESOURCEA(type));
        if (found != nullptr)
            return found;
    }
    return nullptr;
}

} // namespace

bool KV_ResourceExists(const KV_String &name) {
    KV_TRACE_FUNCTION();
    return FindProgramResource(name) != nullptr;
}

void KV_GetPointerToResource(const KV_String &name, const char *&data, int32_t &length) {
    KV_TRACE_FUNCTION();
    const HRSRC resource = FindProgramResource(name);
    if (resource == nullptr)
        throw KV_Exception("Function FindResource failed.", "Error loading resource '" + name + "'.");
    KV_TRACE_NOTE("KV_ResourceStreamSource", "resource found");
    const HMODULE module = KVLOW_WIN_GetInstanceHandle();
    const DWORD size = KVLOW_WINBASE::SizeofResource(module, resource);
    KV_TRACE_NOTE("KV_ResourceStreamSource", "got size of resource");
    const HGLOBAL loaded = KVLOW_WINBASE::LoadResource(module, resource);
    data = static_cast<const char *>(KVLOW_WINBASE::LockResource(loaded));
    length = data ? static_cast<int32_t>(size) : 0;
}

KV_String KV_LoadResourceIntoString(const KV_String &name, const KV_String &endOfResourceMarker) {
    KV_TRACE_FUNCTION();
    const char *data = nullptr;
    int32_t length = 0;
    KV_GetPointerToResource(name, data, length);
    KV_String text(data ? data : "", length);
    KV_TRACE_NOTE("KV_ResourceStreamSource", "loaded resource");
    if (!endOfResourceMarker.IsEmpty()) {
        const int32_t i = text.FindIndexOfLastOccurrence(endOfResourceMarker.GetCharPtr());
        KV_Assert(i != KV_NoMatch, "lib/KV_ResourceStreamSource");
        if (i != KV_NoMatch)
            text.SetLength(i);
    }
    return text;
}

KV_SeekableStreamSource KV_CreateResourceStreamSource(const KV_String &name,
                                                      const KV_String &endOfResourceMarker) {
    return KV_CreateStringStreamSource(KV_LoadResourceIntoString(name, endOfResourceMarker));
}
