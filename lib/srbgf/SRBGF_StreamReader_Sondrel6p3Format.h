#pragma once
// Reading the legacy 6.3 text grid with its DVK companion (the case input the noise model ran on) into
// one section tree: a local X-Y system in feet tied to the first runway, the case's source section, the
// metric, the airfield features and the grid. Damaged files raise a KV_Exception naming the file and
// the line; nothing is sized from a count that the file cannot hold.

#include "SRBGF_SectionTree.h"

#include "KV_FileName.h"
#include "KV_SeekableStreamSource.h"

// True when the stream, from its current position, starts like a legacy text grid; never throws.
bool SRBGF_IsStreamInSondrel6p3Format(KV_SeekableStreamSource &stream);
// Clears the tree and fills it from the text grid in the stream and its companion file, whose name
// is completed with the grid file's folder; on failure the tree is left cleared.
void SRBGF_ReadFromSondrel6p3FormatStream(KV_SeekableStreamSource &stream, const KV_FileName &gridFileName,
                                          SRBGF_SectionTree &tree);
