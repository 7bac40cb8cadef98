#pragma once
// The table of registry item classes that the registry stream reads by: each class registers,
// during static initialization, its 32-bit class id and the function that makes an empty item
// of it. A class that only registers needs no more than this header; the stream's own
// functions are in KV_RegistryBinaryStream.h.

#include <cstdint>

class KV_BinaryStreamParser;
class KV_RegistryItem;

using KV_RegistryItemCreationFunction = KV_RegistryItem *(*)();

void KV_Registry_RegisterClassID(int32_t classID, KV_RegistryItemCreationFunction create);
// Reads one item (class id and payload); the caller owns it.
KV_RegistryItem *KV_Registry_ReadItemFromStream(KV_BinaryStreamParser &p);
