#pragma once
// Registry documents: a registry folder with everything under it saved as XML text (a registry
// element carrying the document type name and UID, one element per item, keys sorted without
// regard to case) and loaded back with validation against the registry DTD. Configuration,
// case files in XML form, plot files, forms and presets are stored this way.

#include "KVXML_DocumentTypeDefinition.h"
#include "KV_FileName.h"
#include "KV_Registry.h"
#include "KV_SeekableStreamSource.h"
#include "KV_StreamSink.h"
#include "KV_String.h"
#include "KV_TextStreamFormatter.h"
#include "KV_UID.h"

#include <vector>

class KVXREG_XMLRegistrySupport_Writer {
public:
    KVXREG_XMLRegistrySupport_Writer(KV_TextStreamFormatter &formatter, const KV_String &typeName,
                                     const KV_UID &typeUID)
        : Formatter(formatter), TypeName(typeName), TypeUID(typeUID) {}
    void Write(const KV_RegistryFolder &folder);

private:
    KV_TextStreamFormatter &Formatter;
    int32_t Indentation = -4;
    KV_String TypeName;
    KV_UID TypeUID;
    KV_String Spaces;

    void WriteItem(const KV_RegistryItem *item, const KV_String &key);
    void Indent();
    void WriteNameAttribute(const KV_String &key);
    void WriteSimple(const char *element, const KV_String &key, const KV_String &value);
};

void KVXREG_SaveFolderToStreamInXMLFormat(KV_StreamSink sink, const KV_RegistryFolder &folder,
                                          const KV_String &typeName, const KV_UID &typeUID);
void KVXREG_SaveFolderToStreamInXMLFormat(KV_TextStreamFormatter &formatter, const KV_RegistryFolder &folder,
                                          const KV_String &typeName, const KV_UID &typeUID);
void KVXREG_SaveFolderToFileInXMLFormat(const KV_FileName &fileName, const KV_RegistryFolder &folder,
                                        const KV_String &typeName, const KV_UID &typeUID);

// True when the type UID's text occurs in the first 4096 bytes from the current position (the
// position is put back); stored files are recognised this way alone.
bool KVXREG_StreamContainsRegistryDocument(KV_SeekableStreamSource source, const KV_UID &typeUID);
bool KVXREG_FileContainsRegistryDocument(const KV_FileName &fileName, const KV_UID &typeUID);

// Each empties the target first; after a failure the target is empty.
void KVXREG_LoadFolderFromStreamInXMLFormat(KV_SeekableStreamSource source, KV_RegistryFolder &target,
                                            const KV_String &typeName, const KV_UID &typeUID);
void KVXREG_LoadFolderFromStringInXMLFormat(const KV_String &document, KV_RegistryFolder &target,
                                            const KV_String &typeName, const KV_UID &typeUID);
// What a load does with a value text that does not read whole as its element's kind ("12abc" in
// an int, "yes" in a bool): refuse the document, naming the key and the line; or keep the text as
// a text item under its key, for a reader that names such values and offers to read them as their
// defaults.
enum class KVXREG_UnreadableValues { Refuse, KeepAsText };
void KVXREG_LoadFolderFromFileInXMLFormat(
    const KV_FileName &fileName, KV_RegistryFolder &target, const KV_String &typeName, const KV_UID &typeUID,
    KVXREG_UnreadableValues unreadable = KVXREG_UnreadableValues::Refuse);
// A value kept as its text where it did not read as its element's kind: the text item made, and
// the element's name ("float", "int").
struct KVXREG_KeptValue {
    const KV_RegistryItem *Item = nullptr;
    KV_String Element;
};
// Keeps each value that does not read as its kind as its text, and lists it, for a reader that
// names the value by its place in the records it reads.
void KVXREG_LoadFolderFromStreamInXMLFormat(KV_SeekableStreamSource source, KV_RegistryFolder &target,
                                            const KV_String &typeName, const KV_UID &typeUID,
                                            std::vector<KVXREG_KeptValue> &keptAsText);

// The registry DTD, parsed from the built-in resource on first use.
KVXML_DocumentTypeDefinition KVXREG_GetRegistryDTD();
