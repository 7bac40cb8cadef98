#pragma once
// Two small document types for the tests of the document manager. A note is a text whose file
// starts with the line "NOTE"; a list is a text whose file starts with "LIST". Each type's reader
// knows its files by that first line, whatever their extension. Notes are written as note files
// or as plain text; a note whose text holds "<fail>" fails half-way through being written as a
// note file, as a full disk would. The view shows the text and counts its refreshes; every
// refresh, read and name change is logged for the tests to check.

#include "KVFO_DocumentStream.h"
#include "KVF_PLUGIN_DocumentInstance.h"
#include "KVF_PLUGIN_DocumentType.h"
#include "KVF_PLUGIN_DocumentViewGlyph.h"
#include "KVF_SimpleBreakingTextDisplayGlyph.h"
#include "KV_Array.h"
#include "KV_Exception.h"
#include "KV_MD4.h"
#include "KV_SeekableStreamSource.h"
#include "KV_StreamSink.h"

#include <fstream>
#include <string>
#include <vector>

namespace notedoc {

inline std::vector<std::string> &EventLog() {
    static std::vector<std::string> log;
    return log;
}

// Where a test program also writes the events, as they happen; empty for none.
inline std::string &LogFile() {
    static std::string file;
    return file;
}

inline void Log(const std::string &event) {
    EventLog().push_back(event);
    if (!LogFile().empty())
        std::ofstream(LogFile(), std::ios::app) << event << '\n';
}

using Information = KVF_PLUGIN_DocumentFilterInformationType;

inline KV_ReadOnlyIterator<Information> InformationOf(const std::vector<Information> &list) {
    return KV_ReadOnlyIterator<Information>(new KV_ArrayIteratorReference<Information>(
        const_cast<Information *>(list.data()), static_cast<int32_t>(list.size())));
}

inline std::string Bytes(const KV_String &s) {
    return std::string(s.GetCharPtr(), static_cast<size_t>(s.GetLength()));
}

class TextInstance : public KVF_PLUGIN_DocumentInstance {
public:
    using KVF_PLUGIN_DocumentInstance::KVF_PLUGIN_DocumentInstance;

    KV_UID GetChecksum() const override {
        KV_Hasher hasher;
        hasher << Text;
        return hasher.GetHash();
    }
    bool CanWriteDocument() const override { return true; }
    void WriteDocument(KVFO_DocumentStream &stream) const override {
        std::string escaped;
        for (char c : Bytes(Text))
            escaped += c == '<' ? "&lt;" : c == '>' ? "&gt;" : c == '&' ? "&amp;" : std::string(1, c);
        stream << "<kvfo_document><kvfo_section><kvfo_blockstream><kvfo_para>" << escaped.c_str()
               << "</kvfo_para></kvfo_blockstream></kvfo_section></kvfo_document>\n";
    }
    void SetFileName(const KV_FileName &name, FileNameChangeReasonType reason) override {
        static const char *const Reasons[] = {"new", "load", "rename"};
        Log(std::string("name ") + Reasons[reason] + " " + Bytes(name.GetFileName()));
        KVF_PLUGIN_DocumentInstance::SetFileName(name, reason);
    }

    // A change announced as the framework expects.
    void Edit(const KV_String &text) {
        Text = text;
        NoteStateChange();
    }
    // A change only the checksum shows.
    void EditSilently(const KV_String &text) { Text = text; }

    KV_String Text;
};

// A file whose first line is the header; the text follows it.
class HeaderReadFilter : public KVF_PLUGIN_DocumentReadFilter {
public:
    HeaderReadFilter(KVF_PLUGIN_DocumentType *type, const char *header, const char *extension,
                     const char *name)
        : KVF_PLUGIN_DocumentReadFilter(type), Header(header), Information{{extension, name}} {}
    KV_ReadOnlyIterator<InformationType> GetInformation() const override {
        return InformationOf(Information);
    }
    bool StreamHasThisFormat(KV_SeekableStreamSource &source,
                             const KVF_PLUGIN_DocumentReadFilterContext *) override {
        return ReadAll(source).rfind(Header + "\n", 0) == 0;
    }
    void Read(KV_SeekableStreamSource &source, KVF_PLUGIN_DocumentInstance *instance,
              const KVF_PLUGIN_DocumentReadFilterContext *) override {
        const std::string content = ReadAll(source);
        if (content.find("<unreadable>") != std::string::npos)
            throw KV_Exception("Bad note", "The note is damaged.");
        auto *text = static_cast<TextInstance *>(instance);
        text->Text = content.substr(Header.size() + 1).c_str();
        Log("read " + Header + " " + Bytes(instance->GetFileName().GetFileName()));
    }

private:
    static std::string ReadAll(KV_SeekableStreamSource &source) {
        std::string bytes(static_cast<size_t>(source.GetLength()), '\0');
        if (!bytes.empty())
            source.Get(bytes.data(), static_cast<int32_t>(bytes.size()));
        return bytes;
    }

    std::string Header;
    std::vector<InformationType> Information;
};

// Writes the header line (none for plain text) and the text.
class HeaderWriteFilter : public KVF_PLUGIN_DocumentWriteFilter {
public:
    HeaderWriteFilter(const char *header, const char *extension, const char *name)
        : Header(header), Information{{extension, name}} {}
    KV_ReadOnlyIterator<InformationType> GetInformation() const override {
        return InformationOf(Information);
    }
    void Write(KV_StreamSink &sink, KVF_PLUGIN_DocumentInstance *instance) override {
        const std::string text = Bytes(static_cast<TextInstance *>(instance)->Text);
        const std::string head = Header.empty() ? std::string() : Header + "\n";
        sink.Put(head.data(), static_cast<int32_t>(head.size()));
        if (!Header.empty() && text.find("<fail>") != std::string::npos)
            throw KV_Exception("Disk full", "There is no room left for the note.");
        sink.Put(text.data(), static_cast<int32_t>(text.size()));
        Log("write " + (Header.empty() ? std::string("text") : Header) + " " +
            Bytes(instance->GetFileName().GetFileName()));
    }

private:
    std::string Header;
    std::vector<InformationType> Information;
};

class TextView : public KVF_PLUGIN_DocumentViewGlyph {
public:
    explicit TextView(KVF_PLUGIN_DocumentViewType *type) : KVF_PLUGIN_DocumentViewGlyph(type), Id(++Made) {}
    ~TextView() override { Log("view gone " + Name()); }
    // The document's name and the view's number among all views made.
    std::string Name() const { return Bytes(GetLabel()) + "#" + std::to_string(Id); }
    KVF_Glyph *Init_CreateClient() override {
        Display = new KVF_SimpleBreakingTextDisplayGlyph(KV_String());
        return Display;
    }
    void Update() override {
        ++Refreshes;
        Log("refresh " + Name());
        if (Display)
            Display->SetText(static_cast<TextInstance *>(GetDocumentInstance())->Text);
        KVF_PLUGIN_DocumentViewGlyph::Update();
    }
    int Refreshes = 0;
    const int Id;
    static inline int Made = 0;

private:
    KVF_SimpleBreakingTextDisplayGlyph *Display = nullptr;
};

class TextViewType : public KVF_PLUGIN_DocumentViewType {
public:
    KVF_PLUGIN_DocumentViewGlyph *CreateNew() override { return new TextView(this); }
};

// A type whose model file can be put elsewhere than beside the program.
class TextType : public KVF_PLUGIN_DocumentType {
public:
    TextType(const char *name, const char *header, const char *extension, const char *formatName)
        : Name(name), Header(header), Extension(extension), FormatName(formatName) {}
    KV_String GetName() const override { return Name.c_str(); }
    KVF_PLUGIN_DocumentInstance *CreateNew() override { return new TextInstance(this); }
    void Init_AddViewTypes() override {
        AddViewType(KV_UniquePtr<KVF_PLUGIN_DocumentViewType>(new TextViewType));
    }
    void Init_AddReadFilters() override {
        AddReadFilter(KV_UniquePtr<KVF_PLUGIN_DocumentReadFilter>(
            new HeaderReadFilter(this, Header.c_str(), Extension.c_str(), FormatName.c_str())));
    }
    void Init_AddWriteFilters() override {
        AddWriteFilter(KV_UniquePtr<KVF_PLUGIN_DocumentWriteFilter>(
            new HeaderWriteFilter(Header.c_str(), Extension.c_str(), FormatName.c_str())));
    }
    KV_FileName GetNewDocumentModelFilename() const override {
        if (ModelFolder.empty())
            return KVF_PLUGIN_DocumentType::GetNewDocumentModelFilename();
        KV_FileName name((ModelFolder + "/default").c_str());
        name.SetExtension(GetDefaultWriteFilter()->GetDefaultExtension());
        return name;
    }

    // Empty: beside the program.
    std::string ModelFolder;

protected:
    std::string Name, Header, Extension, FormatName;
};

// Notes are also written as plain text.
class NoteType : public TextType {
public:
    NoteType() : TextType("note", "NOTE", "note", "Note file") {}
    void Init_AddWriteFilters() override {
        TextType::Init_AddWriteFilters();
        AddWriteFilter(
            KV_UniquePtr<KVF_PLUGIN_DocumentWriteFilter>(new HeaderWriteFilter("", "txt", "Plain text")));
    }
};

class ListType : public TextType {
public:
    ListType() : TextType("list", "LIST", "list", "List file") {}
};

} // namespace notedoc
