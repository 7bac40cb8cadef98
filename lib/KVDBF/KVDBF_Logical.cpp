/*
 * Defines the logical datatype object that KVDBF_Utils.cpp reads into and compares against.
 */
#include "KVDBF_Logical.h"

KVADT_Datatype KVADT_KVDBF_Logical = KVADT_KVDBF_LogicalDatatype::GetInstance();
