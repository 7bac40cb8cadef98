#pragma once
// The running program's own file name for the error reports and the debug log, which must never
// fail themselves. KV_GetContainingExecutableFileName (KV_FileName.h) reports it as a failed call
// when the system cannot give the name in the programs' code page (a folder named with a CJK
// letter, say), and answers the null name within that report.

#include "KV_FileName.h"

// The program's full name; null when the system cannot give it, with nothing reported.
KV_FileName KV_GetContainingExecutableFileNameIfKnown();
