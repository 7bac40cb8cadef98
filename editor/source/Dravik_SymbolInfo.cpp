/*
 * Defines the symbols that stand for an object's type, names and notes. Each is a constant built
 * from an identifier without spaces, a description, a number and a title in words; the
 * descriptions of the type symbols carry sample values.
 */
#include "Dravik_SymbolInfo.h"

const Dravik_SymbolInfo Dravik_Symbol_ObjectTypeName("ObjectTypeName",
                                                     "Type of object (\"Runway\", \"Flight Track\", etc.)", 0,
                                                     "Object Type Name");
const Dravik_SymbolInfo
    Dravik_Symbol_ObjectTypePluralName("ObjectTypePluralName",
                                       "Plural form of object type (\"Runways\", \"Flight Tracks\", etc.)", 0,
                                       "Object Type Plural Name");
const Dravik_SymbolInfo Dravik_Symbol_ObjectTypeNameAndObjectName(
    "ObjectTypeNameAndObjectName", "Type and name of object (\"Runway 32R\", \"Flight Track 16A1\", etc.)", 0,
    "Object Type Name and Object Name");
const Dravik_SymbolInfo Dravik_Symbol_ObjectName("ObjectName", "Name of object", 0, "Object Name");
const Dravik_SymbolInfo Dravik_Symbol_ObjectLongName("ObjectLongName", "Long name of object", 0,
                                                     "Object Long Name");
// The title is the same as that of ObjectName, so the identifier or the description must be used
// to tell the two apart.
const Dravik_SymbolInfo Dravik_Symbol_ObjectNames("ObjectNames", "Name and long name of object", 0,
                                                  "Object Name");
const Dravik_SymbolInfo Dravik_Symbol_ObjectNotes("ObjectNotes", "Object notes", 0, "Object Notes");
