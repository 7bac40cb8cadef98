#include "KVXREG_XMLRegistrySupport.h"

#include "KVXML_Parser.h"
#include "KVXML_Tree.h"
#include "KV_Assert.h"
#include "KV_BinaryStreamFormatter.h"
#include "KV_DateAndTime.h"
#include "KV_Exception.h"
#include "KV_FileStreamSource.h"
#include "KV_FileUtils.h"
#include "KV_Format.h"
#include "KV_RegistryBinaryStream.h"
#include "KV_ResourceStreamSource.h"
#include "KV_SeekableStreamSink.h"
#include "KV_SharedStrings.h"
#include "KV_StringStream.h"
#include "KV_StringStreamSource.h"
#include "KV_StringSubroutines.h"
#include "KV_ToString.h"
#include "KV_URI.h"

#include "w32si_codepage.h"

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

static const char SourceFile[] = "KVXREG_XMLRegistrySupport.cpp";

namespace {

constexpr uint32_t TextFlags = 0x61f;
constexpr uint32_t AttributeFlags = 0x71f;
constexpr int32_t DateClassId = 13;
constexpr int32_t TimeClassId = 14;

// The class id an item writes first in its binary form; tells the calendar items apart, whose
// classes are private to the date and time unit.
int32_t ClassIdOf(const KV_RegistryItem *item) {
    KV_String bytes;
    {
        KV_BinaryStreamFormatter f(KV_CreateStringStreamSink(bytes));
        item->Write(f);
    }
    if (bytes.GetLength() < 4)
        return -1;
    KV_BinaryStreamParser p(KV_CreateStringStreamSource(bytes));
    return p.GetInt32();
}

// A private copy of an item, through its binary form.
KV_RegistryItem *CopyItem(const KV_RegistryItem *item) {
    KV_String bytes;
    {
        KV_BinaryStreamFormatter f(KV_CreateStringStreamSink(bytes));
        item->Write(f);
    }
    KV_BinaryStreamParser p(KV_CreateStringStreamSource(bytes));
    return KV_Registry_ReadItemFromStream(p);
}

KV_String Hex(uint64_t v) {
    static const char digits[] = "0123456789abcdef";
    char buffer[17];
    int32_t n = 16;
    buffer[n] = '\0';
    do {
        buffer[--n] = digits[v & 15];
        v >>= 4;
    } while (v);
    return KV_String(buffer + n);
}

KV_String DateText(const KV_Date &d) {
    int32_t day, month, year;
    d.Get(day, month, year);
    return KV_ToString(year) + "-" + KV_ToString(month) + "-" + KV_ToString(day);
}

KV_String TimeText(const KV_Time &t) {
    int32_t h, m, s, ms;
    t.Get(h, m, s, ms);
    KV_String text = t.Format("{24Hour2Digit}:{Minute}:{Second}");
    if (ms != 0)
        text += t.Format(".{Millisecond}");
    return text;
}

} // namespace

// ---------------------------------------------------------------------------------------------
// Writing

void KVXREG_XMLRegistrySupport_Writer::Indent() {
    if (Indentation > 0)
        Formatter << KV_String(' ', Indentation);
}

void KVXREG_XMLRegistrySupport_Writer::WriteNameAttribute(const KV_String &key) {
    if (!key.IsEmpty())
        Formatter << " name='" << KVXML_EncodeSpecialCharacters(key, TextFlags) << "'";
}

void KVXREG_XMLRegistrySupport_Writer::WriteSimple(const char *element, const KV_String &key,
                                                   const KV_String &value) {
    Indent();
    Formatter << "<" << element;
    WriteNameAttribute(key);
    Formatter << " value='" << value << "'/>" << nl;
}

void KVXREG_XMLRegistrySupport_Writer::Write(const KV_RegistryFolder &folder) {
    Formatter << KV_Push << KV_SetStateToDefault << KV_TextFormatterAttributeType_Precision(17);
    Formatter << "<?xml version=\"1.0\" encoding=\"UTF-8\"?>" << nl;
    WriteItem(&folder, TypeName);
    Formatter << KV_Pop;
}

void KVXREG_XMLRegistrySupport_Writer::WriteItem(const KV_RegistryItem *item, const KV_String &key) {
    Indentation += 4;
    if (const auto *folder = dynamic_cast<const KV_RegistryFolder *>(item)) {
        Indent();
        if (Indentation == 0)
            Formatter << "<registry type='" << KVXML_EncodeSpecialCharacters(TypeName, TextFlags)
                      << "' type_id='" << TypeUID.GetTextRepresentation() << "'>" << nl;
        else {
            Formatter << "<folder";
            WriteNameAttribute(key);
            Formatter << ">" << nl;
        }
        std::vector<std::pair<KV_String, const KV_RegistryItem *>> entries;
        for (auto pairs = folder->GetKeyItemPairs(); pairs.IsValid(); pairs.Increment())
            entries.emplace_back(pairs.Value().Key, pairs.Value().Value.Get());
        std::sort(entries.begin(), entries.end(), [](const auto &a, const auto &b) {
            return a.first.CompareTo(b.first, KV_String::CaseCompare_Ignore) < 0;
        });
        for (const auto &e : entries)
            WriteItem(e.second, e.first);
        Indent();
        Formatter << (Indentation == 0 ? "</registry>" : "</folder>") << nl;
    } else if (const auto *s = dynamic_cast<const KV_RegString *>(item))
        WriteSimple("text", key, KVXML_EncodeSpecialCharacters(s->Value, AttributeFlags));
    else if (const auto *i = dynamic_cast<const KV_RegInt32 *>(item))
        WriteSimple("int", key, KV_ToString(i->Value));
    else if (const auto *d = dynamic_cast<const KV_RegDouble *>(item)) {
        KV_StringStream text;
        text << KV_TextFormatterAttributeType_Precision(17) << d->Value;
        WriteSimple("float", key, text);
    } else if (const auto *b = dynamic_cast<const KV_RegBool *>(item))
        WriteSimple("bool", key, b->Value ? "true" : "false");
    else if (const auto *q = dynamic_cast<const KV_RegistryItemSequence *>(item)) {
        Indent();
        Formatter << "<sequence";
        WriteNameAttribute(key);
        Formatter << ">" << nl;
        // A long list kept in its binary form is written one item at a time.
        q->ForEachItem([this](const KV_RegistryItem &element) { WriteItem(&element, KV_String()); });
        Indent();
        Formatter << "</sequence>" << nl;
    } else if (const auto *u = dynamic_cast<const KV_RegUInt32 *>(item))
        WriteSimple("uint", key, Hex(u->Value));
    else if (const auto *l = dynamic_cast<const KV_RegInt64 *>(item))
        WriteSimple("int64", key, KV_ToString(static_cast<long long>(l->Value)));
    else if (const auto *ul = dynamic_cast<const KV_RegUInt64 *>(item))
        WriteSimple("uint64", key, Hex(ul->Value));
    else if (const auto *data = dynamic_cast<const KV_BinaryDataRegistryItem *>(item)) {
        Indent();
        Formatter << "<data";
        WriteNameAttribute(key);
        Formatter << ">";
        Indentation += 4;
        static const char digits[] = "0123456789ABCDEF";
        const KV_String &bytes = data->GetData();
        KV_String line;
        for (int32_t k = 0; k < bytes.GetLength(); ++k) {
            if (k % 32 == 0) {
                Formatter << line << nl;
                line = KV_String(' ', Indentation > 0 ? Indentation : 0);
            }
            const unsigned char c = static_cast<unsigned char>(bytes[k]);
            line += digits[c >> 4];
            line += digits[c & 15];
        }
        Formatter << line << nl;
        Indentation -= 4;
        Indent();
        Formatter << "</data>" << nl;
    } else {
        // The calendar items: their classes are private, so they are told by their class id and
        // their value read through a scratch folder.
        const int32_t id = ClassIdOf(item);
        if (id == DateClassId || id == TimeClassId) {
            KV_RegistryFolder scratch;
            scratch.AddNewItem("v", CopyItem(item));
            if (id == DateClassId)
                WriteSimple("date", key, DateText(KV_GetDate(&scratch, "v", KV_Date())));
            else
                WriteSimple("time", key, TimeText(KV_GetTime(&scratch, "v", KV_Time())));
        } else
            KV_AssertFailed("false", SourceFile);
    }
    Indentation -= 4;
}

void KVXREG_SaveFolderToStreamInXMLFormat(KV_TextStreamFormatter &formatter, const KV_RegistryFolder &folder,
                                          const KV_String &typeName, const KV_UID &typeUID) {
    formatter << KV_Push << KV_SetStateToDefault;
    KVXREG_XMLRegistrySupport_Writer(formatter, typeName, typeUID).Write(folder);
    formatter << KV_Pop;
}

void KVXREG_SaveFolderToStreamInXMLFormat(KV_StreamSink sink, const KV_RegistryFolder &folder,
                                          const KV_String &typeName, const KV_UID &typeUID) {
    KV_TextStreamFormatter f(sink);
    KVXREG_XMLRegistrySupport_Writer(f, typeName, typeUID).Write(folder);
    f.GetSink().Flush();
}

void KVXREG_SaveFolderToFileInXMLFormat(const KV_FileName &fileName, const KV_RegistryFolder &folder,
                                        const KV_String &typeName, const KV_UID &typeUID) {
    // The document is built in memory and saved beside the old file, which it replaces only once
    // complete: a failed save leaves the old configuration or case file as it was.
    KV_StringStream text;
    KVXREG_XMLRegistrySupport_Writer(text, typeName, typeUID).Write(folder);
    KV_SaveStringAsFile(text, fileName.GetPathName());
}

// ---------------------------------------------------------------------------------------------
// Detection

bool KVXREG_StreamContainsRegistryDocument(KV_SeekableStreamSource source, const KV_UID &typeUID) {
    try {
        const KV_String uid = typeUID.GetTextRepresentation();
        const int64_t position = source.GetPosition();
        int64_t n = source.GetLength() - position;
        if (n > 4096)
            n = 4096;
        if (n < uid.GetLength())
            return false;
        KV_String head(static_cast<int32_t>(n));
        char *buffer = head.GetExactBuffer(static_cast<int32_t>(n));
        source.Get(buffer, static_cast<int32_t>(n));
        source.SetPosition(position, KV_SeekableStreamSource::PositionReferencePoint_Start);
        return head.Index(uid.GetCharPtr(), uid.GetLength(), 0) >= 0;
    } catch (...) {
        return false;
    }
}

bool KVXREG_FileContainsRegistryDocument(const KV_FileName &fileName, const KV_UID &typeUID) {
    try {
        if (!KV_FileUtils::FileExists(fileName))
            return false;
        return KVXREG_StreamContainsRegistryDocument(KV_CreateFileStreamSource(fileName.GetPathName(), 0),
                                                     typeUID);
    } catch (...) {
        return false;
    }
}

// ---------------------------------------------------------------------------------------------
// Loading

KVXML_DocumentTypeDefinition KVXREG_GetRegistryDTD() {
    static std::unique_ptr<KVXML_DocumentTypeDefinition> dtd;
    if (!dtd) {
        KVXML_DocumentTypeDefinitionParser parser(KV_AbsoluteURI("intres:KVXREG_RegistryDTD", 0),
                                                  KV_String());
        dtd = std::make_unique<KVXML_DocumentTypeDefinition>(parser.Parse());
    }
    return *dtd;
}

namespace {

// The registry DTD with a switch's value read as any text, for a load that keeps a value it cannot
// read as its text: the reader, not the DTD, then names it.
KVXML_DocumentTypeDefinition RegistryDTDTakingAnySwitchText() {
    static std::unique_ptr<KVXML_DocumentTypeDefinition> dtd;
    if (!dtd) {
        KV_String text = KV_LoadResourceIntoString("KVXREG_RegistryDTD", KV_String());
        const char *const switchValues = "value (false | true) #REQUIRED";
        const int32_t at = text.Index(switchValues, 0);
        KV_Assert(at >= 0, SourceFile);
        if (at >= 0)
            text.Replace(at, int32_t(std::strlen(switchValues)), "value CDATA #REQUIRED");
        KVXML_DocumentTypeDefinitionParser parser(text, KV_String("intres:KVXREG_RegistryDTD"));
        dtd = std::make_unique<KVXML_DocumentTypeDefinition>(parser.Parse());
    }
    return *dtd;
}

// A file's text read in the code page, with the file it came from.
struct DecodedFile {
    KV_String Text;
    KV_FileName File;
};

class KVXREG_XMLParser : public KVXML_Parser {
public:
    // The key of the item being read, for an error the parse ends with.
    KV_String KeyBeingRead() const { return ItemKey(); }
    template <class Input>
    KVXREG_XMLParser(const Input &input, KV_RegistryFolder &target, const KV_String &typeName,
                     const KV_UID &typeUID, KVXREG_UnreadableValues unreadable,
                     std::vector<KVXREG_KeptValue> *kept = nullptr)
        : KVXML_Parser(input, KV_String(), 0), Target(target), TypeName(typeName), TypeUID(typeUID),
          Unreadable(kept ? KVXREG_UnreadableValues::KeepAsText : unreadable), Kept(kept) {}
    KVXREG_XMLParser(const DecodedFile &input, KV_RegistryFolder &target, const KV_String &typeName,
                     const KV_UID &typeUID, KVXREG_UnreadableValues unreadable,
                     std::vector<KVXREG_KeptValue> *kept = nullptr)
        : KVXML_Parser(input.Text, input.File, KV_String(), 0), Target(target), TypeName(typeName),
          TypeUID(typeUID), Unreadable(kept ? KVXREG_UnreadableValues::KeepAsText : unreadable), Kept(kept) {}
    ~KVXREG_XMLParser() override { KV_Assert(ParentItemStack.empty(), SourceFile); }

    void Initialize() {
        Target.DeleteAll();
        SetDTD(Unreadable == KVXREG_UnreadableValues::KeepAsText ? RegistryDTDTakingAnySwitchText()
                                                                 : KVXREG_GetRegistryDTD());
    }
    void Run() {
        try {
            Parse();
        } catch (...) {
            ParentItemStack.clear();
            Target.DeleteAll();
            throw;
        }
    }

    void NoteElementBegin(const ElementBeginInfoStruct &info) override {
        NameAttribute = nullptr;
        ValueAttribute = nullptr;
        KeyOfElement = KV_String();
        Element = info.ExpandedName;
        Kind = ElementKinds.Get(Element, &KindOfElement);
    }
    // The records stay unchanged until the element's begin closes, where the item is made.
    void NoteAttribute(const AttributeInfoStruct &info) override {
        const AttributeKind kind = AttributeKinds.Get(info.ExpandedName, &KindOfAttribute);
        if (kind == AttributeKind::Name) {
            NameAttribute = &info;
            KeyOfElement = info.Value;
        } else if (kind == AttributeKind::Value)
            ValueAttribute = &info;
    }
    void NoteCloseOfElementBegin(const CloseOfElementBeginInfoStruct &info) override {
        if (Kind == ElementKind::Registry) {
            ParentItemStack.push_back({&Target, ElementKind::Folder, KV_String()});
            return;
        }
        std::unique_ptr<KV_RegistryItem> item(CreateItem());
        if (ParentItemStack.empty())
            RaiseError("\"" + Element + "\" cannot appear outside the registry element.", info.Mark);
        const StackEntry &parent = ParentItemStack.back();
        KV_RegistryItem *raw = item.get();
        if (parent.Kind == ElementKind::Folder) {
            auto *folder = static_cast<KV_RegistryFolder *>(parent.Item);
            if (NameAttribute == nullptr)
                RaiseError(
                    "Missing \"name\" attribute.  All items, except for those in a sequence, must be named.",
                    info.Mark);
            const KV_String &name = NameAttribute->Value;
            if (!AddToFolder(*folder, name, item.get()))
                RaiseError("More than one element in this folder has the name \"" + name + "\".",
                           NameAttribute->ValueMark);
            item.release();
        } else if (parent.Kind == ElementKind::Sequence) {
            if (NameAttribute != nullptr)
                RaiseError("Items in a sequence are unnamed, and therefore cannot have \"name\" attributes.",
                           NameAttribute->NameMark);
            static_cast<KV_RegistryItemSequence *>(parent.Item)->AddItem(item.release());
        } else
            RaiseError("\"" + Element + "\" cannot appear inside a value.", info.Mark);
        if (KeptLast && Kept)
            Kept->push_back({raw, Element});
        ParentItemStack.push_back({raw, Kind, ItemKey(), Kept ? Kept->size() : 0});
    }
    void NoteText(const TextInfoStruct &info) override {
        if (ParentItemStack.empty() || ParentItemStack.back().Kind != ElementKind::Data)
            return;
        const KV_String digits = KV_StringSubs::PassChars(info.Text, 8);
        if (digits.GetLength() % 2 != 0)
            RaiseError("Bad binary data.  Binary data should be encoded as a series of two-digit hexadecimal "
                       "numbers.",
                       info.BeginMark);
        KV_String bytes(digits.GetLength() / 2);
        for (int32_t i = 0; i + 1 < digits.GetLength(); i += 2)
            bytes += static_cast<char>(HexValue(digits[i]) * 16 + HexValue(digits[i + 1]));
        auto *data = static_cast<KV_BinaryDataRegistryItem *>(ParentItemStack.back().Item);
        // The formatter starts the bytes afresh, so earlier text of the element is written again.
        const KV_String all = data->GetData() + bytes;
        KV_BinaryStreamFormatter f = data->OpenForWriting();
        for (int32_t i = 0; i < all.GetLength(); ++i)
            f.PutUint8(static_cast<uint8_t>(all[i]));
    }
    void NoteElementEnd(const ElementEndInfoStruct &) override {
        if (ParentItemStack.empty())
            return;
        const int32_t depthBelowEnded = ParentItemStack.back().DepthBelow;
        if (ParentItemStack.back().Kind == ElementKind::Sequence)
            KV_LongSequenceWatch::NoteSequenceRead(
                static_cast<const KV_RegistryItemSequence *>(ParentItemStack.back().Item)->GetNumItems());
        ParentItemStack.pop_back();
        if (ParentItemStack.empty())
            return;
        StackEntry &parent = ParentItemStack.back();
        parent.DepthBelow = std::max(parent.DepthBelow, depthBelowEnded + 1);
        if (parent.Kind == ElementKind::Sequence)
            PackIfLong(parent);
    }

private:
    // The elements of a registry document; every item element is told by its name once, as it
    // begins.
    enum class ElementKind {
        Registry,
        Folder,
        Sequence,
        Data,
        Text,
        Int,
        Int64,
        UInt,
        UInt64,
        Float,
        Bool,
        Date,
        Time,
        Unknown
    };
    static ElementKind KindOfElement(const KV_String &name) {
        static const struct {
            std::string_view Name;
            ElementKind Kind;
        } kinds[] = {{"registry", ElementKind::Registry}, {"folder", ElementKind::Folder},
                     {"sequence", ElementKind::Sequence}, {"data", ElementKind::Data},
                     {"text", ElementKind::Text},         {"int", ElementKind::Int},
                     {"int64", ElementKind::Int64},       {"uint", ElementKind::UInt},
                     {"uint64", ElementKind::UInt64},     {"float", ElementKind::Float},
                     {"bool", ElementKind::Bool},         {"date", ElementKind::Date},
                     {"time", ElementKind::Time}};
        const std::string_view text(name.GetCharPtr(), size_t(name.GetLength()));
        for (const auto &k : kinds)
            if (text == k.Name)
                return k.Kind;
        return ElementKind::Unknown;
    }
    enum class AttributeKind { Name, Value, Other };
    static AttributeKind KindOfAttribute(const KV_String &name) {
        if (name == "name")
            return AttributeKind::Name;
        return name == "value" ? AttributeKind::Value : AttributeKind::Other;
    }

    // The kinds of the names met so far. The parser reports element and attribute names with the
    // characters of its own table of declared names, so a name is told by its characters once and
    // then by the body it shares; the memo holds each body it knows, which therefore can be neither
    // changed nor freed and reused for another name while the memo lives.
    template <class KindType> class NameKindMemo {
    public:
        KindType Get(const KV_String &name, KindType (*kindOf)(const KV_String &)) {
            for (int32_t i = 0; i < Count; ++i)
                if (Entries[i].Name.GetRef() == name.GetRef())
                    return Entries[i].Kind;
            const KindType kind = kindOf(name);
            if (Count < Capacity)
                Entries[Count++] = {name, kind};
            return kind;
        }

    private:
        static constexpr int32_t Capacity = 16;
        struct Entry {
            KV_String Name;
            KindType Kind{};
        };
        Entry Entries[Capacity];
        int32_t Count = 0;
    };

    // Adds the item under the name to the folder, false where the folder holds the name already.
    // The same few names recur in every folder of a kind, so they share one string each for the
    // document's whole tree, and the parser keeps writing each name into its own string instead of
    // into a fresh copy. A shared key is checked as a registry key once, and then known by its body in a
    // small table: the table holds the bodies of the document's shared keys, which cannot be freed and reused
    // for another text while the parser lives. A key the table has lost is checked again.
    bool AddToFolder(KV_RegistryFolder &folder, const KV_String &name, KV_RegistryItem *item) {
        if (name.GetLength() > KV_SharedStrings::MaximumLength)
            return folder.AddNewItemIfAbsent(name, item);
        const KV_String &key = Keys.Get(name.GetCharPtr(), name.GetLength());
        const KV_StringRef *body = key.GetRef();
        const KV_StringRef *&known =
            CheckedKeyBodies[(reinterpret_cast<uintptr_t>(body) / alignof(std::max_align_t)) %
                             NumCheckedKeyBodies];
        if (known != body) {
            if (!KV_IsCheckedRegistryKey(key))
                return folder.AddNewItemIfAbsent(key, item);
            known = body;
        }
        return folder.AddNewItemIfAbsentWithCheckedKey(key, item);
    }

    // The value attribute's text and where it stands; the document type requires one on every
    // element that reads it.
    const KV_String &ValueText() const {
        static const KV_String none;
        return ValueAttribute ? ValueAttribute->Value : none;
    }
    MarkType ValueMark() const { return ValueAttribute ? ValueAttribute->ValueMark : MarkType(); }

    // An item open in the document, as the kind of element that made it (the registry element
    // makes the target folder).
    struct StackEntry {
        KV_RegistryItem *Item;
        ElementKind Kind;
        // The item's key; an element of a sequence goes by its sequence's.
        KV_String Key;
        // How many values were kept as their texts when the item began.
        size_t KeptAtBegin = 0;
        // How deep the items read inside it nest, so far (1 for items of its own that hold none).
        int32_t DepthBelow = 0;
    };

    // A sequence grown past the most items a read keeps as objects keeps its items in their binary
    // form, each packed once its element ends. One whose items hold a value kept as its text stays
    // as it is, as the kept value is listed by its item; so does one whose items nest too deep for
    // their binary form to be read back.
    void PackIfLong(const StackEntry &entry) {
        const std::optional<int32_t> most = KV_RegistrySequencePacking::MostItemsAsObjects();
        auto *sequence = static_cast<KV_RegistryItemSequence *>(entry.Item);
        if (!most || sequence->GetNumItems() <= *most)
            return;
        if ((Kept && Kept->size() != entry.KeptAtBegin) ||
            entry.DepthBelow >= KV_RegistryStreamMaximumNesting)
            return;
        sequence->Pack();
    }
    KV_RegistryFolder &Target;
    KV_String TypeName;
    KV_UID TypeUID;
    KVXREG_UnreadableValues Unreadable;
    // Null, or where the values kept as their texts are listed; KeptLast says the item just made
    // is one.
    std::vector<KVXREG_KeptValue> *Kept = nullptr;
    bool KeptLast = false;
    // Thrown past the conversion when an unreadable value is kept as its text.
    struct KeptAsText {};
    std::vector<StackEntry> ParentItemStack;
    KV_String Element;
    ElementKind Kind = ElementKind::Unknown;
    NameKindMemo<ElementKind> ElementKinds;
    NameKindMemo<AttributeKind> AttributeKinds;
    KV_SharedStrings Keys;
    // The bodies of shared keys found to pass the registry's key check, by their addresses.
    static constexpr size_t NumCheckedKeyBodies = 256;
    const KV_StringRef *CheckedKeyBodies[NumCheckedKeyBodies] = {};
    // The name and value attributes of the element being read, or null.
    const AttributeInfoStruct *NameAttribute = nullptr;
    const AttributeInfoStruct *ValueAttribute = nullptr;
    // The name of the element being read, kept past its attribute's record for an error raised
    // by the document's own checks.
    KV_String KeyOfElement;

    static int32_t HexValue(char c) {
        if (c >= '0' && c <= '9')
            return c - '0';
        if (c >= 'a' && c <= 'f')
            return c - 'a' + 10;
        return c - 'A' + 10;
    }

    // The key of the element being read, or of the sequence it is an element of.
    KV_String ItemKey() const {
        if (!KeyOfElement.IsEmpty())
            return KeyOfElement;
        return ParentItemStack.empty() ? KV_String() : ParentItemStack.back().Key;
    }

    // A value text that does not read whole as its kind is refused with its key, so the user can
    // find what is damaged.
    [[noreturn]] void RaiseBadValue(const KV_String &why) {
        if (Unreadable == KVXREG_UnreadableValues::KeepAsText)
            throw KeptAsText{};
        RaiseError(KV_Format("The value of the key \"{$1}\" cannot be read.  {$2}", ItemKey(), why),
                   ValueMark());
    }

    template <class F> auto Convert(F convert) {
        try {
            return convert(ValueText());
        } catch (const KV_Exception &e) {
            RaiseBadValue(e.GetDescription());
        }
    }

    bool BoolValue() {
        if (ValueText() == "true")
            return true;
        if (ValueText() != "false")
            RaiseBadValue("The text '" + ValueText() + "' is neither \"true\" nor \"false\".");
        return false;
    }

    KV_RegistryItem *CreateItem() {
        KeptLast = false;
        try {
            return CreateItemOfKind();
        } catch (const KeptAsText &) {
            KeptLast = true;
            return new KV_RegString(ValueText());
        }
    }

    KV_RegistryItem *CreateItemOfKind() {
        switch (Kind) {
        case ElementKind::Folder:
            return new KV_RegistryFolder;
        case ElementKind::Sequence:
            return new KV_RegistryItemSequence;
        case ElementKind::Data:
            return new KV_BinaryDataRegistryItem;
        case ElementKind::Text:
            // An empty text keeps no characters of its own.
            return new KV_RegString(ValueText().IsEmpty() ? KV_String() : ValueText());
        // A number beyond its type is damage, refused at its line like any other bad value.
        case ElementKind::Int:
            return new KV_RegInt32(Convert(
                [](const KV_String &v) { return KV_StringSubs::StringToInt32WithoutSaturation(v, 10); }));
        case ElementKind::Int64:
            return new KV_RegInt64(
                Convert([](const KV_String &v) { return KV_StringSubs::StringToInt64WithoutSaturation(v); }));
        case ElementKind::UInt:
            return new KV_RegUInt32(
                Convert([](const KV_String &v) { return KV_StringSubs::HexStringToUInt32(v); }));
        case ElementKind::UInt64:
            return new KV_RegUInt64(
                Convert([](const KV_String &v) { return KV_StringSubs::HexStringToUInt64(v); }));
        case ElementKind::Float: {
            const double value = Convert([](const KV_String &v) { return KV_StringSubs::StringToDouble(v); });
            if (!std::isfinite(value))
                KV_NoteNonFiniteNumberRead();
            return new KV_RegDouble(value);
        }
        case ElementKind::Bool:
            return new KV_RegBool(BoolValue());
        default:
            break;
        }
        KV_RegistryFolder scratch;
        if (Kind == ElementKind::Date) {
            KV_Date date;
            if (!KV_Date::Parse(ValueText(), date, 0))
                RaiseError(
                    "The text \"" + ValueText() +
                        "\" cannot be recognized as a date.\nDates must be expressed in Year-Month-Day "
                        "format, as in \"2002-10-25\".",
                    ValueMark());
            KV_SetDate(&scratch, "v", date);
        } else if (Kind == ElementKind::Time) {
            KV_Time time;
            if (!KV_Time::Parse(ValueText(), time, 0))
                RaiseError(
                    "The text \"" + ValueText() +
                        "\" cannot be recognized as a time.\nTimes must be expressed in 24-hour "
                        "hour-minute-second format, as in \"13:45:25\".  Milliseconds can optionally be "
                        "added, as in \"13:45:25.045\".",
                    ValueMark());
            KV_SetTime(&scratch, "v", time);
        } else
            RaiseError("\"" + Element + "\" is not a recognized XML element type.");
        return scratch.ReleaseOwnership("v");
    }
};

template <class Input>
void Load(const Input &input, KV_RegistryFolder &target, const KV_String &typeName, const KV_UID &typeUID,
          KVXREG_UnreadableValues unreadable = KVXREG_UnreadableValues::Refuse,
          std::vector<KVXREG_KeptValue> *kept = nullptr) {
    target.DeleteAll();
    if (kept)
        kept->clear();
    KVXREG_XMLParser parser(input, target, typeName, typeUID, unreadable, kept);
    parser.Initialize();
    try {
        parser.Run();
    } catch (KV_Exception &e) {
        // A value the document type refuses (a switch neither true nor false) is named by its key.
        const KV_String key = parser.KeyBeingRead();
        if (!key.IsEmpty() && e.GetDescription().Index(("\"" + key + "\"").GetCharPtr(), 0) < 0)
            e.AppendToDescription("The key being read was \"" + key + "\".");
        throw;
    }
}

// The encoding a document's declaration names, or empty.
std::string_view DeclaredEncoding(std::string_view text) {
    if (text.substr(0, 5) != "<?xml")
        return {};
    const size_t end = text.find("?>");
    const std::string_view declaration = text.substr(0, end);
    const size_t at = declaration.find("encoding");
    if (at == std::string_view::npos)
        return {};
    const size_t open = declaration.find_first_of("'\"", at);
    if (open == std::string_view::npos)
        return {};
    const size_t close = declaration.find(declaration[open], open + 1);
    return close == std::string_view::npos ? std::string_view()
                                           : declaration.substr(open + 1, close - open - 1);
}

// The key (the name attribute) of the element whose tag holds the byte at `offset`, or empty.
std::string_view KeyAround(std::string_view text, size_t offset) {
    const size_t open = text.rfind('<', offset);
    if (open == std::string_view::npos)
        return {};
    const size_t close = text.find('>', open);
    if (close != std::string_view::npos && close < offset)
        return {};
    const std::string_view tag =
        text.substr(open, close == std::string_view::npos ? offset - open : close - open);
    const size_t name = tag.find("name=");
    if (name == std::string_view::npos || name + 5 >= tag.size())
        return {};
    const char quote = tag[name + 5];
    const size_t end = tag.find(quote, name + 6);
    return end == std::string_view::npos ? std::string_view() : tag.substr(name + 6, end - name - 6);
}

// Whether the bytes are ASCII alone. A case file of tens of megabytes is looked at whole before it
// is parsed, so the bytes are taken eight at a time, without a branch on each.
bool IsAscii(std::string_view text) {
    constexpr uint64_t HighBits = 0x8080808080808080u;
    const char *p = text.data();
    size_t left = text.size();
    constexpr size_t Stride = 64;
    for (; left >= Stride; p += Stride, left -= Stride) {
        uint64_t any = 0;
        for (size_t k = 0; k < Stride; k += sizeof(uint64_t)) {
            uint64_t word;
            std::memcpy(&word, p + k, sizeof word);
            any |= word;
        }
        if (any & HighBits)
            return false;
    }
    for (; left > 0; ++p, --left)
        if (static_cast<unsigned char>(*p) >= 0x80)
            return false;
    return true;
}

// A document read from a file is UTF-8 unless its declaration names another encoding: the writer
// declares UTF-8 and writes every character beyond ASCII as a character reference, and a person's
// editor writes such letters in UTF-8. They are read as the code page's letters; a byte that is not
// UTF-8, or a character the code page lacks, is refused naming the key whose element holds it and
// its line, never taken as other letters without a word.
// Empty when the bytes are the document's text as they stand (ASCII, or another encoding declared).
std::optional<KV_String> DocumentInCodePage(std::string_view text) {
    if (IsAscii(text))
        return std::nullopt;
    std::string encoding(DeclaredEncoding(text));
    std::transform(encoding.begin(), encoding.end(), encoding.begin(),
                   [](char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c; });
    if (!encoding.empty() && encoding != "utf-8" && encoding != "utf8")
        return std::nullopt;
    std::string converted;
    W32SI_TextProblem problem;
    if (W32SI_Utf8ToCodePage(text, &converted, &problem))
        return KV_String(converted.data(), static_cast<int32_t>(converted.size()));
    const int64_t line = 1 + std::count(text.begin(), text.begin() + problem.offset, '\n');
    const std::string_view key = KeyAround(text, problem.offset);
    const KV_String where = key.empty()
                                ? KV_String("The text")
                                : "The value of the key \"" + KV_String(std::string(key).c_str()) + "\"";
    throw KV_Exception(
        "Error reading XML document",
        KV_Format("{$1} at line {$2} holds {$3}.  The document is UTF-8, as it declares no other "
                  "encoding; correct the text in an editor that writes UTF-8.",
                  where, line, KV_String(W32SI_DescribeTextProblem(problem).c_str())));
}

// The document's text in the code page from the stream's position on, or empty when its bytes are
// that text as they stand. A stream that holds its bytes in memory (a mapped file, a string) is
// looked at in place: a document in ASCII alone, as the writer writes one, is then parsed with no
// copy of its text.
std::optional<KV_String> StreamInCodePage(KV_SeekableStreamSource &source) {
    const int64_t start = source.GetPosition();
    const int64_t length = source.GetLength() - start;
    if (const auto *raw = static_cast<const char *>(source.GetRawSourceData()); raw && length >= 0)
        return DocumentInCodePage(std::string_view(raw + start, static_cast<size_t>(length)));
    const KV_String copy = KV_LoadStreamIntoString(source);
    return DocumentInCodePage(std::string_view(copy.GetCharPtr(), static_cast<size_t>(copy.GetLength())));
}

// Loads the document from the stream's position: as it stands, or from its text in the code page.
template <class... Rest>
void LoadStream(KV_SeekableStreamSource source, KV_RegistryFolder &target, Rest &&...rest) {
    target.DeleteAll();
    const int64_t start = source.GetPosition();
    const std::optional<KV_String> text = StreamInCodePage(source);
    if (text)
        return Load(*text, target, std::forward<Rest>(rest)...);
    source.SetPosition(start, KV_SeekableStreamSource::PositionReferencePoint_Start);
    Load(source, target, std::forward<Rest>(rest)...);
}

} // namespace

void KVXREG_LoadFolderFromStreamInXMLFormat(KV_SeekableStreamSource source, KV_RegistryFolder &target,
                                            const KV_String &typeName, const KV_UID &typeUID) {
    LoadStream(source, target, typeName, typeUID);
}

void KVXREG_LoadFolderFromStreamInXMLFormat(KV_SeekableStreamSource source, KV_RegistryFolder &target,
                                            const KV_String &typeName, const KV_UID &typeUID,
                                            std::vector<KVXREG_KeptValue> &keptAsText) {
    LoadStream(source, target, typeName, typeUID, KVXREG_UnreadableValues::KeepAsText, &keptAsText);
}

void KVXREG_LoadFolderFromStringInXMLFormat(const KV_String &document, KV_RegistryFolder &target,
                                            const KV_String &typeName, const KV_UID &typeUID) {
    Load(document, target, typeName, typeUID);
}

void KVXREG_LoadFolderFromFileInXMLFormat(const KV_FileName &fileName, KV_RegistryFolder &target,
                                          const KV_String &typeName, const KV_UID &typeUID,
                                          KVXREG_UnreadableValues unreadable) {
    target.DeleteAll();
    if (!KV_FileUtils::FileExists(fileName))
        throw KV_Exception("File does not exist",
                           KV_Format("The file \"{$1}\" does not exist.", fileName.GetPathName()));
    if (!KVXREG_FileContainsRegistryDocument(fileName, typeUID))
        throw KV_Exception("Wrong file type",
                           KV_Format("The file \"{$1}\" does not appear to be a {$2} file.",
                                     fileName.GetPathName(), typeName));
    // Read by its declared encoding as a stream is, with its folder as the context of what it names.
    KV_SeekableStreamSource source = KV_CreateFileStreamSource(fileName.GetPathName(), 0);
    const std::optional<KV_String> text = StreamInCodePage(source);
    if (text)
        return Load(DecodedFile{*text, fileName}, target, typeName, typeUID, unreadable);
    Load(fileName, target, typeName, typeUID, unreadable);
}
