#pragma once
// Lists the files an XML file depends on: the files named by chosen attributes (an image
// element's source, say) and the files pulled in by the include extension command. The event
// parser runs over the file without building a tree; a named file that does not exist ends the
// scan with a parse error at the reference.

#include "KVXML_DocumentTypeDefinition.h"
#include "KVXML_Parser.h"
#include "KV_FileName.h"
#include "KV_Iterator.h"
#include "KV_String.h"

#include <set>
#include <string>
#include <vector>

class KVXML_XMLFileUtil_GetLinkedFiles_Options {
public:
    struct PredefinedEntityVariableType {
        KV_String Name;
        KV_String Value;
    };
    void SetSourceName(const KV_String &name) { SourceName = name; }
    // A further folder against which relative references resolve.
    void AddAdditionalContextURI(const KV_String &context) { AdditionalContextURIs.push_back(context); }
    void AddFileReferenceAttribute(const KV_String &element, const KV_String &attribute) {
        FileReferenceAttributes.push_back(element + "~" + attribute);
    }
    void AddPredefineEntityVariable(const KV_String &name, const KV_String &value) {
        PredefinedEntityVariables.push_back({name, value});
    }
    void SetDTD(const KVXML_DocumentTypeDefinition &dtd) { DTD = dtd; }

    KV_String SourceName;
    std::vector<KV_String> AdditionalContextURIs;
    std::vector<KV_String> FileReferenceAttributes;
    std::vector<PredefinedEntityVariableType> PredefinedEntityVariables;
    KVXML_DocumentTypeDefinition DTD;
};

class KVXML_LinkedFileExtractor : public KVXML_Parser {
public:
    KVXML_LinkedFileExtractor(const KV_FileName &fileName,
                              const KVXML_XMLFileUtil_GetLinkedFiles_Options &options);
    KV_ReadOnlyIterator<KV_FileName> GetLinkedFiles() const;

    void NoteElementBegin(const ElementBeginInfoStruct &info) override;
    void NoteElementEnd(const ElementEndInfoStruct &info) override;
    void NoteAttribute(const AttributeInfoStruct &info) override;
    void NoteExtensionCommand_Include(const ExtensionCommand_IncludeStruct &info) override;

private:
    std::vector<KV_String> ElementStack;
    std::set<std::string> LinkedFiles;
    std::set<std::string> FileReferenceKeys;
    void AddLinkedFile(const KV_String &reference, const MarkType &mark);
};

KV_ReadOnlyIterator<KV_FileName>
KVXML_XMLFileUtil_GetLinkedFiles(const KV_FileName &fileName,
                                 const KVXML_XMLFileUtil_GetLinkedFiles_Options &options);
