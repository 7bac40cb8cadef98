#pragma once
// The operations file import: an OPS deck of version 7.0 (or an OPX file, the same deck followed by
// the preprocessors' noise data, which is not read) turned back into case objects. Every field is
// read through the fixed-column parser, so a bad field ends the import with a message naming the
// file, the line and the first column of the field. The case being filled is the caller's own: on
// failure it holds whatever was read before, and the caller drops it.

#include "KV_FileName.h"

#include <cstdint>

class Dravik_Case;
class Dravik_WarningSet;

// Options of Dravik_ImportCase_OPS; no other bit is looked at.
enum Dravik_ImportOPSOptionType : uint32_t {
    // The records of every POINT section are passed over without making points of interest.
    Dravik_ImportOPSOption_SkipPointsOfInterest = 0x1,
};

// Whether the file's first four bytes are "CASE"; never fails.
bool Dravik_ContainsCase_OPS(const KV_FileName &fileName);
// Reads the deck into the case; throws KV_Exception on failure. What the case holds otherwise than
// the deck says, so that it runs as the deck does (evening operations under two daily periods
// make it a case of three), is added to the warnings.
void Dravik_ReadCase_OPS(const KV_FileName &fileName, Dravik_Case &aCase, uint32_t options,
                         Dravik_WarningSet &warnings);
// The same, the warnings then shown in one report.
void Dravik_ImportCase_OPS(const KV_FileName &fileName, Dravik_Case &aCase, uint32_t options);
