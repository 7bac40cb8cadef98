/*
 * Sets a per-thread flag for the object's lifetime, then restores the previous value, so nested
 * saves work.
 */
#include "Dravik_KeysOnlySave.h"

namespace {
thread_local bool UnderWay = false;
} // namespace

Dravik_KeysOnlySave::Dravik_KeysOnlySave() : Outer(UnderWay) {
    UnderWay = true;
}

Dravik_KeysOnlySave::~Dravik_KeysOnlySave() {
    UnderWay = Outer;
}

bool Dravik_KeysOnlySave::IsUnderWay() {
    return UnderWay;
}
