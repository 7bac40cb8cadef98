#pragma once
// The file formats of a document type: write filters turn a document into a file, read filters
// recognise and read files of their format into a document of their type, and read redirection
// filters take a foreign file over as the data of a document of their own type. The bases hold
// the shared steps (opening the file, naming the file in a reader's error); every format comes
// from a subclass.

#include "KV_FileName.h"
#include "KV_Iterator.h"
#include "KV_String.h"

class KV_StreamSink;
class KV_SeekableStreamSource;
class KVF_PLUGIN_DocumentInstance;
class KVF_PLUGIN_DocumentType;

// A file format as the file dialogs list it: its extension (normally without the dot) and name.
struct KVF_PLUGIN_DocumentFilterInformationType {
    KV_String Extension;
    KV_String ShortDescription;

    bool operator==(const KVF_PLUGIN_DocumentFilterInformationType &other) const {
        return Extension == other.Extension && ShortDescription == other.ShortDescription;
    }
    bool operator!=(const KVF_PLUGIN_DocumentFilterInformationType &other) const { return !(*this == other); }
};

class KVF_PLUGIN_DocumentWriteFilter {
public:
    using InformationType = KVF_PLUGIN_DocumentFilterInformationType;

    KVF_PLUGIN_DocumentWriteFilter() = default;
    KVF_PLUGIN_DocumentWriteFilter(const KVF_PLUGIN_DocumentWriteFilter &) = delete;
    KVF_PLUGIN_DocumentWriteFilter &operator=(const KVF_PLUGIN_DocumentWriteFilter &) = delete;
    virtual ~KVF_PLUGIN_DocumentWriteFilter();

    virtual void Initialize() {}
    // The formats this filter writes; the first is its own.
    virtual KV_ReadOnlyIterator<InformationType> GetInformation() const;
    virtual KV_String GetDefaultExtension() const;
    // Writes the document into a new file beside the target and renames it over the target only
    // once it is complete and flushed, so that a failed write leaves the old file as it was.
    virtual void WriteToFile(const KV_FileName &fileName, KVF_PLUGIN_DocumentInstance *instance);
    virtual void Write(KV_StreamSink &sink, KVF_PLUGIN_DocumentInstance *instance);
};

// Where the stream a reader examines comes from, for formats whose reader needs companion files.
struct KVF_PLUGIN_DocumentReadFilterContext {
    KV_FileName FileName;
};

class KVF_PLUGIN_DocumentReadFilter {
public:
    using InformationType = KVF_PLUGIN_DocumentFilterInformationType;

    explicit KVF_PLUGIN_DocumentReadFilter(KVF_PLUGIN_DocumentType *documentType)
        : DocumentType(documentType) {}
    KVF_PLUGIN_DocumentReadFilter(const KVF_PLUGIN_DocumentReadFilter &) = delete;
    KVF_PLUGIN_DocumentReadFilter &operator=(const KVF_PLUGIN_DocumentReadFilter &) = delete;
    virtual ~KVF_PLUGIN_DocumentReadFilter();

    KVF_PLUGIN_DocumentType *GetDocumentType() const { return DocumentType; }

    virtual void Initialize() {}
    virtual KV_ReadOnlyIterator<InformationType> GetInformation() const;
    virtual KV_String GetDefaultExtension() const;
    // Whether the file's content is of this format; a file that cannot be opened raises.
    virtual bool FileHasThisFormat(const KV_FileName &fileName);
    // Reads the file into the document; a reader's error gets a sentence naming the file.
    virtual void ReadFile(const KV_FileName &fileName, KVF_PLUGIN_DocumentInstance *instance);
    // Whether the reader is told the file name through a context.
    virtual bool RequiresContext() const { return false; }
    virtual bool StreamHasThisFormat(KV_SeekableStreamSource &source,
                                     const KVF_PLUGIN_DocumentReadFilterContext *context);
    virtual void Read(KV_SeekableStreamSource &source, KVF_PLUGIN_DocumentInstance *instance,
                      const KVF_PLUGIN_DocumentReadFilterContext *context);

private:
    KVF_PLUGIN_DocumentType *DocumentType;
};

class KVF_PLUGIN_DocumentReadRedirectionFilter {
public:
    using InformationType = KVF_PLUGIN_DocumentFilterInformationType;

    KVF_PLUGIN_DocumentReadRedirectionFilter() = default;
    KVF_PLUGIN_DocumentReadRedirectionFilter(const KVF_PLUGIN_DocumentReadRedirectionFilter &) = delete;
    KVF_PLUGIN_DocumentReadRedirectionFilter &
    operator=(const KVF_PLUGIN_DocumentReadRedirectionFilter &) = delete;
    virtual ~KVF_PLUGIN_DocumentReadRedirectionFilter();

    virtual void Initialize() {}
    // The foreign formats this filter takes over.
    virtual KV_ReadOnlyIterator<InformationType> GetInformation() const;
    // Whether this filter takes over the existing file.
    virtual bool CanRedirectFile(KV_FileName &fileName) = 0;
    // Whether the document is the one that shows the foreign file.
    virtual bool IsRedirectedInstance(KVF_PLUGIN_DocumentInstance *instance, const KV_FileName &fileName) = 0;
    // The type of the documents this filter produces.
    virtual KVF_PLUGIN_DocumentType *GetRedirectDocType() = 0;
    // Binds the document to the foreign file.
    virtual void PrepareRedirectedInstance(KVF_PLUGIN_DocumentInstance *instance,
                                           const KV_FileName &fileName) = 0;
};
