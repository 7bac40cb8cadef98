/*
 * Reports an out-of-range KV_Vector index as a failed assertion.
 */
#include "KV_Vector.h"

#include "KV_StackTrace.h"

void KV_Vector_RaiseBoundCheckError() {
    KV_TRACE("void KV_Vector_RaiseBoundCheckError()");
    KV_AssertFailed("IndexWithinBounds", "lib/KV_Vector");
}
