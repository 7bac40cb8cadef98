#pragma once
// Library symbols: named pictures ("Airplane", "Marker" ...) shipped inside the program as the
// compiled raw-data resource "KVPIC_LibrarySymbolsCompiledResources", each at one or more sizes with
// a hotspot and search keywords. The directory of names is built once from the resource (and any
// further resources registered before first use); a name and a wanted size give the stored picture
// of the nearest size.

#include "KVIMG_Image.h"
#include "KV_Array.h"
#include "KV_String.h"

#include <cstdint>

inline constexpr int32_t MaxNumLibrarySymbolsResourceNames = 4;

struct KVPIC_LibrarySymbolMetadataType {
    KV_String Name;
    KV_String Keywords;
    int32_t NumSizes = 0;
    KV_Array<long> Sizes;
};

struct KVPIC_LibrarySymbolAndSizeImageInfoType {
    // Pixels from the left and from the top; -9999 stands for the centre.
    int32_t HotspotX = 0;
    int32_t HotspotY = 0;
    KVIMG_Image Image{KVIMG_Size(1, 1), 24};
};

// Adds a resource to read; effective only before the directory is first used.
void KVPIC_RegisterLibrarySymbolsResource(const char *aResourceName);
void KVPIC_GetMetadataForAllLibrarySymbols(KV_Array<KVPIC_LibrarySymbolMetadataType> &aMetadata);
// False when no symbol has the name (case matters). Of two sizes equally near, the later one wins.
bool KVPIC_GetLibrarySymbolAndSizeImageInfo(const KV_String &aName, long aRequestedSize,
                                            KVPIC_LibrarySymbolAndSizeImageInfoType &aInfo);
