#pragma once
// The counting shared by the graphics handles: each handle holds one pointer to a body with a
// ReferenceCount; copying adds 1, assignment adds 1 to the new body before releasing the old,
// and releasing the last handle deletes the body (whose destructor gives back its GDI object).

#include "KV_Assert.h"

template <class Body> void KVR_ReleaseBody(Body *&ref) {
    KV_AssertText(ref->ReferenceCount > 0, "ReferenceCount > 0", "KVR_ReferenceCounting.h");
    if (--ref->ReferenceCount == 0)
        delete ref;
    ref = nullptr;
}

template <class Body> void KVR_AssignBody(Body *&ref, Body *incoming) {
    ++incoming->ReferenceCount;
    KVR_ReleaseBody(ref);
    ref = incoming;
}
