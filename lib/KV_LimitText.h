#pragma once
// The text of a limit that a message names and the user may type back. A limit written to the few
// significant digits an input shows may round beyond itself (9999999 to six digits is 10000000,
// 0.000164578833693305 to seven 0.0001645788), a number the limits refuse; written whole it shows
// digits no input shows. Here the limit takes the digits more it needs to name the limit itself, or a
// number within the limits.

#include "KV_String.h"
#include "KV_TextStreamFormatter.h"

// The limit written in the formatter's form, with as many significant digits more than its precision
// as it takes to read back as the limit (to a unit conversion's last bits: 0.3048 m in kilometres is
// 0.00030480000000000004, named "0.0003048") or as a number within lowest to highest; at most every
// digit a double holds.
KV_String KV_LimitText(const KV_TextStreamFormatter &format, double limit, double lowest, double highest);
