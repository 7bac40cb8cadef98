#pragma once
// The keys that case files of earlier versions of Dravik lack. Every other key that today's writer
// writes for an object must be in the object's folder when the object is read: the case reader
// saves each object it has read beside its folder, and a key the save writes that the file does
// not hold makes the file damaged, with the file, the object and the key named. Where a key is
// listed here, a file without it is taken as one of an earlier version, and the reader gives the
// key the default the table says. A file older than a settings object of the case holds no folder
// for it at all; the object then keeps all its defaults.

#include "KV_Registry.h"
#include "KV_String.h"

#include <span>

struct Dravik_EarlierFileKey {
    // The name of the object's type ("Site", "Scenario"); "*" for every type.
    const char *Object;
    // The key's path below the object's folder, "*" standing for any element of a list or any
    // characters of a key ("CaseModifier/Actions/*/ScalingFactor_Night", "Previous*Name"); null for
    // an older form of a folder wherever it lies (OlderFormKey).
    const char *Path;
    // What the reader takes when the key is missing, as the user would be told it.
    const char *Default;
    // Null, or a key beside this one that only files which hold this key have too: a folder that
    // holds it but lacks this key is damaged.
    const char *HeldWith = nullptr;
    // Null, or a key that only folders of an older form hold; with it, Path is null and a folder
    // holding the key may lack any key of today's form, which the reader does not read from it.
    const char *OlderFormKey = nullptr;
};

std::span<const Dravik_EarlierFileKey> Dravik_GetEarlierFileKeys();

// Whether a file of an earlier version may lack the key: pattern is its path below the object's
// folder with "*" for the elements of lists, folder the stored folder that lacks it.
bool Dravik_EarlierFilesLackKey(const KV_String &objectType, const KV_String &pattern,
                                const KV_RegistryFolder &folder);

// Whether the reader read the folder in an older form (it read the form's key, OlderFormKey): the
// folder may then lack any key of today's form, and the keys of the older form that were read are
// what today's keys are made from, not parts to keep.
bool Dravik_IsReadInAnOlderForm(const KV_String &objectType, const KV_RegistryFolder &folder);
