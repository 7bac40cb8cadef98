/*
 * Keeps datatype implementation objects alive by counting the handles that point at them. Each
 * handle adds one reference when made and drops one when destroyed, and the drop that reaches zero
 * deletes the object.
 */
#include "KVADT_Datatype.h"

#include "KV_Assert.h"

namespace {
const char SourceFile[] = "lib/KVADT/KVADT_Datatype";
}

KVADT_DatatypeRef::~KVADT_DatatypeRef() {
    KV_AssertText(ReferenceCount == 0, "ReferenceCount == 0", SourceFile);
}

void KVADT_DatatypeRef::DecrementReferenceCount() {
    KV_AssertText(ReferenceCount > 0, "ReferenceCount > 0", SourceFile);
    // Tested again after the assertion so that the count cannot go below zero.
    if (ReferenceCount <= 0)
        return;
    if (--ReferenceCount == 0)
        delete this;
}

// Goes through GetInstance, not the global KVADT_Int32, which may not be initialized yet during
// static initialization.
KVADT_Datatype::KVADT_Datatype() : KVADT_Datatype(KVADT_Int32Datatype::GetInstance()) {}

// The ref must not be null; a new one goes from 0 to 1 here.
KVADT_Datatype::KVADT_Datatype(KVADT_DatatypeRef *ref) : Ref(ref) {
    Ref->IncrementReferenceCount();
}

KVADT_Datatype::KVADT_Datatype(const KVADT_Datatype &other) : Ref(other.Ref) {
    Ref->IncrementReferenceCount();
}

KVADT_Datatype &KVADT_Datatype::operator=(const KVADT_Datatype &other) {
    // Increment first: on self-assignment of the last handle, 1 goes to 2 and back, where
    // decrementing first would delete the object.
    other.Ref->IncrementReferenceCount();
    Ref->DecrementReferenceCount();
    Ref = other.Ref;
    return *this;
}

KVADT_Datatype::~KVADT_Datatype() {
    Ref->DecrementReferenceCount();
}

// Equality compares objects, so distinct datatypes sharing a name hash alike.
KV_Hasher &operator<<(KV_Hasher &h, const KVADT_Datatype &datatype) {
    return h << datatype.GetName();
}

// The global handles, filled in table order during static initialization.
KVADT_Datatype KVADT_Char = KVADT_CharDatatype::GetInstance();
KVADT_Datatype KVADT_UInt8 = KVADT_UInt8Datatype::GetInstance();
KVADT_Datatype KVADT_Int16 = KVADT_Int16Datatype::GetInstance();
KVADT_Datatype KVADT_UInt16 = KVADT_UInt16Datatype::GetInstance();
KVADT_Datatype KVADT_Int32 = KVADT_Int32Datatype::GetInstance();
KVADT_Datatype KVADT_UInt32 = KVADT_UInt32Datatype::GetInstance();
KVADT_Datatype KVADT_Float = KVADT_FloatDatatype::GetInstance();
KVADT_Datatype KVADT_Double = KVADT_DoubleDatatype::GetInstance();
KVADT_Datatype KVADT_Bool = KVADT_BoolDatatype::GetInstance();
KVADT_Datatype KVADT_String = KVADT_StringDatatype::GetInstance();
KVADT_Datatype KVADT_Time = KVADT_TimeDatatype::GetInstance();
KVADT_Datatype KVADT_Date = KVADT_DateDatatype::GetInstance();
KVADT_Datatype KVADT_PointInTime = KVADT_PointInTimeDatatype::GetInstance();
KVADT_Datatype KVADT_ElapsedTime = KVADT_ElapsedTimeDatatype::GetInstance();
