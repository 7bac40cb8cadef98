#pragma once
// The most elements each list of a case file may hold. A case file is read into a tree of folders
// and lists before any object is made, and every object and every notice that follows grows with
// the lists' lengths: a list of a million empty elements would make a million objects, each named
// in the notice of keys that took their defaults. So the reader holds every list to a most, checked
// before its elements are read into objects: a list beyond its most makes the file damaged, named
// with the list and its length; a list no run needs (the case's history) is kept as stored instead,
// written back unchanged when the case is saved, and said.

#include "KV_String.h"

#include <cstdint>

// What the reader does with a list beyond its most.
enum class Dravik_BeyondTheMost {
    // The file is damaged.
    Refuse,
    // The list is left out of the case, kept as stored and written back unchanged.
    KeepAsStored,
};

struct Dravik_CaseFileListMost {
    int32_t Most;
    Dravik_BeyondTheMost Beyond;
};

// The most objects of one kind, by the key of the kind's list in the case file ("HistoryEvents").
Dravik_CaseFileListMost Dravik_GetMostObjectsOfKind(const KV_String &listKey);
// The most elements of a list inside an object: objectType is the object's type name ("Contours"),
// pattern the list's path below the object's folder with "*" for the elements of outer lists
// ("Points", "CaseModifier/Actions").
int32_t Dravik_GetMostElementsOfList(const KV_String &objectType, const KV_String &pattern);
// The least of the mosts of the lists inside objects: a list of no more elements is within its most
// whatever it is.
int32_t Dravik_GetLeastMostOfAnyList();

// The most elements of a list that reading the case file makes objects of at once: a longer list
// is read in its binary form (KV_RegistrySequencePacking), so that a list refused or kept as stored
// for its length costs no more than its bytes, and is made objects only when they are read. A list
// refused or kept for a length within it costs at most as many objects as a case may hold of one
// kind.
int32_t Dravik_GetMostElementsReadAsObjects();

// A number as the user is told it, its thousands set apart by commas ("99,990").
KV_String Dravik_CountText(int64_t count);
