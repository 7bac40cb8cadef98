#pragma once
// The reference-counted bodies behind the noise dataset library's handles (point-of-interest
// datasets, run datasets): the plain (not atomic) count that handles raise and lower, the body's
// end with its last handle, and the copy that gives a handle a body of its own before a change.

#include "KV_Assert.h"

#include <cstdint>

template <class Body> class TESSAM_SharedBody {
public:
    int32_t GetReferenceCount() const { return ReferenceCount; }
    void IncrementReferenceCount() { ++ReferenceCount; }
    // Destroys the body when the last reference goes.
    void DecrementReferenceCount() {
        KV_AssertText(ReferenceCount > 0, "ReferenceCount > 0", "lib/noisedata/TESSAM_SharedBody");
        if (--ReferenceCount <= 0) {
            ReferenceCount = 0;
            delete static_cast<Body *>(this);
        }
    }

protected:
    TESSAM_SharedBody() = default;
    // A copied body starts without handles.
    TESSAM_SharedBody(const TESSAM_SharedBody &) {}
    TESSAM_SharedBody &operator=(const TESSAM_SharedBody &) = delete;
    ~TESSAM_SharedBody() {
        KV_AssertText(ReferenceCount == 0, "ReferenceCount == 0", "lib/noisedata/TESSAM_SharedBody");
    }

private:
    int32_t ReferenceCount = 0;
};

// Points a handle's body pointer at a private copy of a shared body; an unshared body is already
// the handle's own and is kept.
template <class Body> void TESSAM_MakeDistinct(Body *&ref) {
    constexpr char SourceFile[] = "lib/noisedata/TESSAM_SharedBody";
    KV_AssertText(ref->GetReferenceCount() > 1, "Ref->GetReferenceCount() > 1", SourceFile);
    if (ref->GetReferenceCount() <= 1)
        return;
    Body *copy = new Body(*ref);
    ref->DecrementReferenceCount();
    ref = copy;
    ref->IncrementReferenceCount();
    KV_AssertText(ref->GetReferenceCount() == 1, "Ref->GetReferenceCount() == 1", SourceFile);
}
