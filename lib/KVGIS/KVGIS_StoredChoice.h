#pragma once
// Reading a choice of a stored coordinate system (its code, a display option) from a registry
// folder. A stored number outside the choices is a damaged file, refused before any system is made
// from it, so no later switch over the choices meets a value it does not list.

#include "KV_String.h"

#include <cstdint>

class KV_RegistryFolder;

// The default when the key is missing; a stored number outside lowest to highest raises a
// KV_Exception of the title naming the field (path, the key below the folder the caller was asked to
// read) and the value, to which the reader of the file adds which file. A map layer's own choices
// (how a raster image is placed) are read the same way.
int32_t KVGIS_GetStoredChoice(const KV_RegistryFolder *folder, const KV_String &key, int32_t defaultValue,
                              int32_t lowest, int32_t highest, const KV_String &path,
                              const char *title = "Damaged coordinate system");
