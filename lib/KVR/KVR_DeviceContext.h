#pragma once
// KVR_DeviceContext, a reference-counted owner of a device context that gives it back the right
// way when the last copy goes: deleted when the program created it, released to its window when
// it was obtained from one.

#include <w32_gdi.h>
#include <w32_user.h>

#include <cstdint>

enum KVR_DeviceContext_DeleteMethodType : int32_t {
    DeleteMethod_DeleteDC = 0,
    DeleteMethod_ReleaseDC = 1,
};

struct KVR_DeviceContextReference {
    int32_t ReferenceCount = 1;
    HDC DC = nullptr;
    HWND Window = nullptr;
    int32_t DeleteMethod = DeleteMethod_DeleteDC;

    // Deletes or releases the context, once.
    void GiveBack();
};

class KVR_DeviceContext {
public:
    KVR_DeviceContext();
    KVR_DeviceContext(HDC hDC, KVR_DeviceContext_DeleteMethodType deleteMethod, HWND hWnd);
    KVR_DeviceContext(const KVR_DeviceContext &other);
    KVR_DeviceContext &operator=(const KVR_DeviceContext &other);
    ~KVR_DeviceContext();

    HDC GetDC() const { return Ref->DC; }

private:
    void Release();

    KVR_DeviceContextReference *Ref;
};
