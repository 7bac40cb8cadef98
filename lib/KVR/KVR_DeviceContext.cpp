/*
 * Shares one body between the copies of a handle and gives its device context back when the last
 * of them lets go. A body is born with a count of 1 for the handle that makes it; copies and
 * assignments add to that. Release takes one off, and at 0 calls GiveBack before deleting the
 * body.
 */
#include "KVR_DeviceContext.h"

#include "KVLOW_WINGDI.h"
#include "KVLOW_WINUSER.h"
#include "KV_Assert.h"

namespace {
const char *const SourceFile = "KVR_DeviceContext.cpp";
}

void KVR_DeviceContextReference::GiveBack() {
    KV_Assert(ReferenceCount == 0, SourceFile);
    if (!DC)
        return;
    const HDC dc = DC;
    // Cleared before the call, so a second GiveBack finds nothing to give back even if this one
    // throws.
    DC = nullptr;
    if (DeleteMethod == DeleteMethod_DeleteDC)
        KVLOW_WINGDI::DeleteDC(dc);
    else if (DeleteMethod == DeleteMethod_ReleaseDC)
        KVLOW_WINUSER::ReleaseDC(Window, dc);
    else
        KV_AssertFailed("false", SourceFile);
}

KVR_DeviceContext::KVR_DeviceContext() : Ref(new KVR_DeviceContextReference) {}

KVR_DeviceContext::KVR_DeviceContext(HDC hDC, KVR_DeviceContext_DeleteMethodType deleteMethod, HWND hWnd)
    : Ref(new KVR_DeviceContextReference) {
    Ref->DC = hDC;
    Ref->Window = hWnd;
    Ref->DeleteMethod = deleteMethod;
}

KVR_DeviceContext::KVR_DeviceContext(const KVR_DeviceContext &other) : Ref(other.Ref) {
    ++Ref->ReferenceCount;
}

KVR_DeviceContext &KVR_DeviceContext::operator=(const KVR_DeviceContext &other) {
    KVR_DeviceContextReference *incoming = other.Ref;
    // Counting first makes self-assignment work: a count of 1 goes to 2, back to 1, and the body
    // lives on.
    ++incoming->ReferenceCount;
    Release();
    Ref = incoming;
    return *this;
}

KVR_DeviceContext::~KVR_DeviceContext() {
    if (Ref)
        Release();
}

void KVR_DeviceContext::Release() {
    KV_Assert(Ref->ReferenceCount > 0, SourceFile);
    if (--Ref->ReferenceCount == 0) {
        KVR_DeviceContextReference *body = Ref;
        Ref = nullptr;
        // Called from the destructor: a failure is reported by the wrappers and assertions, but
        // must not leave it.
        try {
            body->GiveBack();
        } catch (...) {
        }
        delete body;
    }
    Ref = nullptr;
}
