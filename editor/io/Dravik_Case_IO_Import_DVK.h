#pragma once
// The import of a DVK file, the older free-format text form of a case, which this system reads
// but never writes. Sections are found by their marker lines wherever they stand; every field is
// read through the free-format parser, so a bad field ends the import with a message naming the
// file, the line and the column. The case being filled is the caller's own: on failure it holds
// whatever was read before, and the caller drops it.

#include "KV_FileName.h"

class Dravik_Case;
class Dravik_WarningSet;

// Whether the file begins with the bytes "/* DRAVIK SOURCE file"; never fails.
bool Dravik_ContainsCase_DVK(const KV_FileName &fileName);
// Reads the file into the case, then shows the warnings gathered in one report; throws
// KV_Exception on failure, without showing any warning.
void Dravik_ImportCase_DVK(const KV_FileName &fileName, Dravik_Case &aCase);
// Reads the file into the case and hands the warnings back instead of showing them.
void Dravik_ReadCase_DVK(const KV_FileName &fileName, Dravik_Case &aCase, Dravik_WarningSet &warnings);
