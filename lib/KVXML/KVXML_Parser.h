#pragma once
// KVXML_Parser is the framework's own single-pass XML event parser: it reads a document byte by
// byte through the text scanner, validates it against a DTD while it reads (a DOCTYPE adds its
// declarations), expands character references, entities and entity variables, carries out the
// extension commands written between "[-" and "-]", and reports what it finds through virtual
// callbacks. External text (external DTD subsets and entities, included files) is read only from
// "intres:" resources and from files inside the document's own folder, and insertions nest only
// to a fixed depth, so a document from a user's file cannot reach elsewhere or expand without end.

#include "KVXML_DocumentTypeDefinition.h"
#include "KV_AbstractTextStreamParser.h"
#include "KV_FileName.h"
#include "KV_SeekableStreamSource.h"
#include "KV_String.h"
#include "KV_URI.h"

#include <cstdint>
#include <vector>

// Data sources (entity texts, included files, external subsets) nest at most this deep.
constexpr int32_t KVXML_MaximumDataSourceNesting = 32;
// Elements nest at most this deep.
constexpr int32_t KVXML_MaximumElementNesting = 1024;
// The most characters that entities, variables and included files may insert into one parse
// (character references, which insert what the document itself holds, do not count).
constexpr int64_t KVXML_MaximumInsertedCharacters = int64_t(32) << 20;

class KVXML_ParserImp;

class KVXML_Parser {
public:
    using MarkType = KV_AbstractTextStreamParser::MarkType;

    struct StartOfParseInfoStruct {
        MarkType Mark;
    };
    struct XMLDeclInfoStruct {
        KV_String Version;
        KV_String Encoding;
        bool Standalone = false;
    };
    struct ElementBeginInfoStruct {
        KV_String Name;
        KV_String ExpandedName;
        KV_String ID;
        MarkType NameMark;
    };
    struct CloseOfElementBeginInfoStruct {
        KV_String Name;
        KV_String ExpandedName;
        bool IsEmptyElement = false;
        MarkType Mark;
    };
    struct ElementEndInfoStruct {
        KV_String Name;
        KV_String ExpandedName;
        bool IsEmptyElement = false;
        MarkType Mark;
    };
    struct TextInfoStruct {
        KV_String Text;
        MarkType BeginMark;
        MarkType EndMark;
    };
    struct CDATABeginInfoStruct {
        MarkType Mark;
    };
    struct CDATAEndInfoStruct {
        MarkType Mark;
    };
    struct AttributeInfoStruct {
        KV_String Name;
        KV_String ExpandedName;
        KV_String Value;
        MarkType NameMark;
        MarkType ValueMark;
    };
    struct NamespaceInfoStruct {
        KV_String Prefix;
        KV_String URI;
        MarkType NameMark;
        MarkType ValueMark;
    };
    struct ProcessingInstructionInfoStruct {
        KV_String Target;
        KV_String Data;
        MarkType BeginMark;
        MarkType DataMark;
    };
    struct CommentInfoStruct {
        KV_String Text;
        MarkType BeginMark;
        MarkType EndMark;
    };
    struct ExtensionCommandInfoStruct {
        KV_String Text;
        MarkType Mark;
    };
    struct ExtensionCommand_IncludeStruct {
        KV_String FileName;
        MarkType Mark;
    };
    struct DTDInfoStruct {
        KVXML_DocumentTypeDefinition DTD;
        bool DocTypeDeclPresent = false;
        MarkType BeginMark;
        MarkType EndMark;
    };
    struct TextDeclInfoStruct {
        KV_String Encoding;
        int32_t Length = 0;
    };

    KVXML_Parser(const char *text, int32_t length, const KV_String &sourceName, uint32_t options);
    KVXML_Parser(const KV_String &text, const KV_String &sourceName, uint32_t options);
    KVXML_Parser(const KV_SeekableStreamSource &source, const KV_String &sourceName, uint32_t options);
    KVXML_Parser(const KV_FileName &fileName, const KV_String &sourceName, uint32_t options);
    // The text of a file already read (and decoded), read as the file would be: its folder is the
    // context, and it is named after the file.
    KVXML_Parser(const KV_String &text, const KV_FileName &fileName, const KV_String &sourceName,
                 uint32_t options);
    // A "file:" URI reads the file, with its folder as the context; an "intres:" URI a resource.
    KVXML_Parser(const KV_AbsoluteURI &uri, const KV_String &sourceName, uint32_t options);
    virtual ~KVXML_Parser();
    KVXML_Parser(const KVXML_Parser &) = delete;
    KVXML_Parser &operator=(const KVXML_Parser &) = delete;

    void SetDTD(const KVXML_DocumentTypeDefinition &dtd);
    void DefineEntityVariable(const KV_String &name, const KV_String &value);
    // A further folder (or "intres:") against which relative references resolve.
    void AddAdditionalContextURI(const KV_String &context);
    void AddAdditionalContextURI(const KV_AbsoluteURI &context);
    void SetPassElementContentWhitespace(bool flag);
    void SetProcessExtensionCommands(bool flag);
    void SetExpandEntities(bool flag);
    void SetParseDocumentSubset(bool flag);
    void SetAllowMultipleDocumentElements(bool flag);

    void Parse();
    KVXML_DocumentTypeDefinition ParseDTD();
    TextDeclInfoStruct ParseOptionalTextDecl();

    [[noreturn]] void RaiseError(const KV_String &message);
    [[noreturn]] void RaiseError(const KV_String &message, const MarkType &mark);
    KV_String Util_GetText(const MarkType &begin, const MarkType &end);
    // The folders (and "intres:") against which relative references resolve, the document's own first.
    std::vector<KV_String> Util_GetContextURIs();

    virtual void NoteStartOfParse(const StartOfParseInfoStruct &) {}
    virtual void NoteXMLDecl(const XMLDeclInfoStruct &) {}
    virtual void NoteElementBegin(const ElementBeginInfoStruct &) {}
    virtual void NoteCloseOfElementBegin(const CloseOfElementBeginInfoStruct &) {}
    virtual void NoteElementEnd(const ElementEndInfoStruct &) {}
    virtual void NoteText(const TextInfoStruct &) {}
    virtual void NoteCDATABegin(const CDATABeginInfoStruct &) {}
    virtual void NoteCDATAEnd(const CDATAEndInfoStruct &) {}
    // The record stays as it is, at the same place, until NoteCloseOfElementBegin of its element
    // has returned, so a callback may keep a reference to it until then.
    virtual void NoteAttribute(const AttributeInfoStruct &) {}
    virtual void NoteNamespace(const NamespaceInfoStruct &) {}
    virtual void NoteProcessingInstruction(const ProcessingInstructionInfoStruct &) {}
    virtual void NoteComment(const CommentInfoStruct &) {}
    virtual void NoteExtensionCommand(const ExtensionCommandInfoStruct &) {}
    virtual void NoteExtensionCommand_Include(const ExtensionCommand_IncludeStruct &) {}
    virtual void NoteDTD(const DTDInfoStruct &) {}

private:
    KVXML_ParserImp *Imp;
};

// Reads a stand-alone DTD text into a KVXML_DocumentTypeDefinition.
class KVXML_DocumentTypeDefinitionParser : public KVXML_Parser {
public:
    KVXML_DocumentTypeDefinitionParser(const char *text, int32_t length, const KV_String &sourceName);
    KVXML_DocumentTypeDefinitionParser(const KV_String &text, const KV_String &sourceName);
    KVXML_DocumentTypeDefinitionParser(const KV_SeekableStreamSource &source, const KV_String &sourceName);
    KVXML_DocumentTypeDefinitionParser(const KV_FileName &fileName, const KV_String &sourceName);
    KVXML_DocumentTypeDefinitionParser(const KV_AbsoluteURI &uri, const KV_String &sourceName);
    KVXML_DocumentTypeDefinition Parse() { return ParseDTD(); }
};

// Resolves a reference written in a document against the context folders: "intres:" names a
// built-in resource, anything else a file, which must lie inside one of the folders (no absolute
// path elsewhere, no escape by ".." or a link). Answers the resolved file's path, or "intres:" and
// the name; throws KV_Exception when the reference is refused or names nothing that exists.
KV_String KVXML_ResolveReference(const KV_String &reference, const std::vector<KV_String> &contexts);
// The whole text a resolved reference names.
KV_String KVXML_LoadReference(const KV_String &reference, const std::vector<KV_String> &contexts);
