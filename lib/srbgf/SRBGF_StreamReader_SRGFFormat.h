#pragma once
// Reading grid files into section trees: recognition of the version 2 binary and ASCII forms, the
// version 2 reader with its load-time callbacks, and the file-level entry points that recognize a file
// and hand it to the right reader. Damaged files raise a KV_Exception naming the form and, for ASCII,
// the line and column; nothing is sized from a count the file cannot hold.

#include "SRBGF_SectionTree.h"

#include "KV_FileName.h"
#include "KV_Functor.h"
#include "KV_SeekableStreamSource.h"

typedef KV_Functor<void, const KV_FileName &, SRBGF_SectionTree &> SRBGF_SRGFLoadtimeCallbackType;

bool SRBGF_IsStreamInSRBGFFormat(KV_SeekableStreamSource &stream);
bool SRBGF_IsStreamInSRAGFFormat(KV_SeekableStreamSource &stream);
bool SRBGF_IsStreamInSRGFFormat(KV_SeekableStreamSource &stream);

// Replaces the tree's content by the version 2 file in the stream, then runs the load-time callbacks.
void SRBGF_ReadFromSRGFFormatStream(KV_SeekableStreamSource &stream, const KV_FileName &fileName,
                                    SRBGF_SectionTree &tree);
// Reads a grid file of any known kind; the file's name is appended to every error's description.
void SRBGF_ReadGridFromFile(const KV_FileName &fileName, SRBGF_SectionTree &tree);

bool SRBGF_DoesFileContainGridInSRAGFFormat(const KV_FileName &fileName);
bool SRBGF_DoesFileContainGridInSRBGFFormat(const KV_FileName &fileName);
bool SRBGF_DoesFileContainGridInAnyFormat(const KV_FileName &fileName);

void SRBGF_RegisterLoadtimeCallback(const SRBGF_SRGFLoadtimeCallbackType &callback);
