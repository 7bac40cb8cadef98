#pragma once
// The registry stream: the binary form of registry folders, in which registry trees are copied,
// kept in strings, stored inside other files and saved (deflated) as the binary case file. Reading
// is driven by the table of item classes (KV_RegistryItemClasses.h). A damaged stream (an
// unknown class id, a count or length beyond the data, nesting deeper than any real tree) raises
// a KV_Exception titled "Error reading binary stream".

#include "KV_BinaryStreamFormatter.h"
#include "KV_RegistryItemClasses.h"

#include <cstdint>

class KV_RegistryFolder;

void KV_SaveRegistryFolderToBinaryStream(KV_BinaryStreamFormatter &f, const KV_RegistryFolder &folder);
// Reads a folder written by the save function into the folder; a stream that does not begin
// with the folder class id leaves the folder unchanged and raises the stream error.
void KV_LoadRegistryFolderFromBinaryStream(KV_BinaryStreamParser &p, KV_RegistryFolder &folder);

// Folders and sequences may nest this deep in a stream.
constexpr int32_t KV_RegistryStreamMaximumNesting = 200;
