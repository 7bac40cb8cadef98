#pragma once
// The keys that case files of earlier versions of Dravik lack. Every other key that today's writer
// writes for an object must be in the object's folder when the object is read: the case reader
// saves each object it has read beside its folder, and a key the save writes that the file does
// not hold makes the file damaged, with the file, the object and the key named. Where a key is
// listed here, a file without it is taken as one of an earlier version, and the reader gives the
// key the default the table says. The parts of the case folder itself (an object type's folder or
// list) are listed the same way: a part absent that the table does not list is named beside the
// keys, with what the case then holds; one the table marks as required makes the file damaged.

#include "KV_Registry.h"
#include "KV_String.h"

#include <span>

struct Dravik_EarlierFileKey {
    // The name of the object's type ("Site", "Scenario"); "*" for every type; null for a part of
    // the case folder, whose key Path is.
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
    // A part of the case folder that every case file holds: without it the case would run on
    // nothing that the file says, and the file is damaged.
    bool Required = false;
    // Null, or today's key beside which an older file holds this one (Path) instead: the reader
    // reads this key where today's is missing, so once read it is what today's value is made
    // from, written under today's key, and no part of the file to keep beside it.
    const char *ReadInPlaceOf = nullptr;
};

std::span<const Dravik_EarlierFileKey> Dravik_GetEarlierFileKeys();

// Whether a file of an earlier version may lack the key: pattern is its path below the object's
// folder with "*" for the elements of lists, folder the stored folder that lacks it.
bool Dravik_EarlierFilesLackKey(const KV_String &objectType, const KV_String &pattern,
                                const KV_RegistryFolder &folder);

// Whether the stored key, at pattern below the object's folder ("*" for the elements of lists),
// is an older file's key that the reader reads in place of today's (ReadInPlaceOf).
bool Dravik_IsKeyReadInPlaceOfTodays(const KV_String &objectType, const KV_String &pattern);

// Whether today's key, at pattern below the object's folder, missing from folder, was read from an
// older file's key in its place (ReadInPlaceOf): the older key lies beside it in folder, or, where
// the older key lies at the object's top, in objectFolder. The value read is the file's own.
bool Dravik_IsTodaysKeyReadFromAnOlderKey(const KV_String &objectType, const KV_String &pattern,
                                          const KV_RegistryFolder &folder,
                                          const KV_RegistryFolder &objectFolder);

// Whether the reader read the folder in an older form (it read the form's key, OlderFormKey): the
// folder may then lack any key of today's form, and the keys of the older form that were read are
// what today's keys are made from, not parts to keep.
bool Dravik_IsReadInAnOlderForm(const KV_String &objectType, const KV_RegistryFolder &folder);

// What the case folder's part under the key may be when the file lacks it.
enum class Dravik_AbsentFilePart {
    // Files of earlier versions lack it, or no run reads it: not named.
    Earlier,
    // Named beside the keys that took their defaults, with what the case then holds.
    Named,
    // The file is damaged.
    Damaged,
};
Dravik_AbsentFilePart Dravik_GetAbsentFilePart(const KV_String &partKey);
