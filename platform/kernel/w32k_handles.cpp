// The handle table: HANDLE values issued for kernel objects, their lookup and CloseHandle.

#include <mutex>
#include <unordered_map>

#include "w32k_internal.h"

namespace {

struct HandleTable {
    std::mutex mutex;
    std::unordered_map<uintptr_t, std::shared_ptr<w32k::KernelObject>> objects;
    uintptr_t next = 0x100;
};

HandleTable &Table() {
    static HandleTable *table = new HandleTable; // never destroyed: handles may close during exit
    return *table;
}

constexpr uintptr_t kCurrentProcessPseudoHandle = uintptr_t(-1);

} // namespace

namespace w32k {

HANDLE InsertHandle(std::shared_ptr<KernelObject> object) {
    HandleTable &t = Table();
    std::lock_guard<std::mutex> lock(t.mutex);
    uintptr_t value = t.next;
    t.next += 4;
    t.objects.emplace(value, std::move(object));
    return reinterpret_cast<HANDLE>(value);
}

std::shared_ptr<KernelObject> LookupHandle(HANDLE handle, KernelObject::Kind kind) {
    HandleTable &t = Table();
    std::lock_guard<std::mutex> lock(t.mutex);
    auto it = t.objects.find(reinterpret_cast<uintptr_t>(handle));
    if (it == t.objects.end() || it->second->kind != kind) {
        SetLastError(ERROR_INVALID_HANDLE);
        return nullptr;
    }
    return it->second;
}

} // namespace w32k

BOOL CloseHandle(HANDLE hObject) {
    if (reinterpret_cast<uintptr_t>(hObject) == kCurrentProcessPseudoHandle)
        return TRUE;
    std::shared_ptr<w32k::KernelObject> object;
    {
        HandleTable &t = Table();
        std::lock_guard<std::mutex> lock(t.mutex);
        auto it = t.objects.find(reinterpret_cast<uintptr_t>(hObject));
        // A find handle is closed with FindClose, never with CloseHandle.
        if (it == t.objects.end() || it->second->kind == w32k::KernelObject::Kind::Find)
            return w32k::Fail(ERROR_INVALID_HANDLE);
        object = std::move(it->second);
        t.objects.erase(it);
    }
    return object->Close();
}

BOOL FindClose(HANDLE hFindFile) {
    std::shared_ptr<w32k::KernelObject> object;
    {
        HandleTable &t = Table();
        std::lock_guard<std::mutex> lock(t.mutex);
        auto it = t.objects.find(reinterpret_cast<uintptr_t>(hFindFile));
        if (it == t.objects.end() || it->second->kind != w32k::KernelObject::Kind::Find)
            return w32k::Fail(ERROR_INVALID_HANDLE);
        object = std::move(it->second);
        t.objects.erase(it);
    }
    return object->Close();
}
