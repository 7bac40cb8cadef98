#pragma once
// Where forms are kept: as a sub-folder of any registry folder (the plotter's plot options hold
// its legend this way) and as form files of their own. A form file is an XML registry document
// of type "Form"; files of older builds hold the same folder tree as a binary registry stream
// behind a mark and a string, and are still read. Missing items and folders read as the
// defaults of a new cell, so a form stored by an older build gains the defaults of newer fields.
// Also the readable dump of forms that diagnostics write.

#include "KVFORM_Form.h"
#include "KV_FileName.h"
#include "KV_Registry.h"
#include "KV_String.h"
#include "KV_UID.h"

#include <cstdint>

class KV_TextStreamFormatter;

// The document type of form files.
extern const KV_String KVFORM_FormDocumentTypeName;
extern const KV_UID KVFORM_FormDocumentTypeUID;
// The first four bytes of an older binary form file, little-endian.
constexpr uint32_t KVFORM_BinaryFormFileMark = 0x6281BD07;

void KVFORM_SetFormElementDimension(KV_RegistryFolder *folder, const KV_String &key,
                                    const KVFORM_FormElementDimension &dimension);
// The stored dimension; the default for a missing folder and for each missing item.
KVFORM_FormElementDimension
KVFORM_GetFormElementDimension(const KV_RegistryFolder *folder, const KV_String &key,
                               const KVFORM_FormElementDimension &defaultDimension);

// A new element owned by the caller, or null when the key has no folder.
KVFORM_FormElement *KVFORM_GetFormElement(const KV_RegistryFolder *folder, const KV_String &key);

// Stores the form under the key (its tree under "RootElement" there). Items of an earlier form
// under the same key are overwritten, not removed.
void KVFORM_SetForm(KV_RegistryFolder *folder, const KV_String &key, const KVFORM_Form &form);
// The stored form, or the default (sharing its body) when the key or its tree is missing.
KVFORM_Form KVFORM_GetForm(const KV_RegistryFolder *folder, const KV_String &key,
                           const KVFORM_Form &defaultForm);

// Writes an XML form file; the old file is replaced only once the new one is complete.
void KVFORM_WriteForm(const KV_FileName &fileName, const KVFORM_Form &form);
// Reads a form file of either kind; a file that holds no form reads as the form of "X". A file
// that is neither kind, or is damaged, raises a KV_Exception naming the file.
KVFORM_Form KVFORM_ReadForm(const KV_FileName &fileName);
// Whether the file is a form file of either kind; never throws and reports nothing.
bool KVFORM_ContainsForm(const KV_FileName &fileName);

KV_TextStreamFormatter &operator<<(KV_TextStreamFormatter &f, const KVFORM_FormElementDimension &dimension);
KV_TextStreamFormatter &operator<<(KV_TextStreamFormatter &f, const KVFORM_Form &form);
