/*
 * Reads XML text in one forward pass and reports what it finds through the Note methods of the
 * owning parser. KVXML_Parser forwards to KVXML_ParserImp, which holds the scanner, the DTD and
 * the scopes of entity variables. Parse takes the prolog first, then the document element, where
 * ParseElement and ParseContent call each other for nested elements. Entity references and the
 * include and call commands splice their text into the scanner's input, and the same loops then
 * read it, so a run of text may span several sources. Settings, DTD and variables have to be in
 * place before Parse starts.
 */
#include "KVXML_Parser.h"

#include "KVXML_Tree.h"
#include "KV_Exception.h"
#include "KV_FileUtils.h"
#include "KV_Format.h"
#include "KV_ResourceStreamSource.h"
#include "KV_StringStream.h"
#include "KV_StringSubroutines.h"
#include "KV_ToString.h"
#include "KV_URI.h"
#include "KV_Utf8Text.h"

#include <w32_kernel.h>

#include <algorithm>
#include <climits>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <deque>
#include <iterator>
#include <string>
#include <string_view>
#include <unordered_map>

namespace {

using MarkType = KV_AbstractTextStreamParser::MarkType;

// A code point as "4E2D", as messages name a character.
KV_String HexCodePoint(uint32_t value) {
    // At least four digits are written, so 0x41 gives "0041"; a 32-bit value needs at most eight,
    // which fits the buffer.
    char text[16];
    std::snprintf(text, sizeof text, "%04X", unsigned(value));
    return KV_String(text);
}

bool IsWhite(char c) {
    return c == ' ' || c == '\t' || c == '\n' || c == '\r';
}
bool IsExtNameStart(char c) {
    return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || c == '_';
}
bool IsExtNameChar(char c) {
    return IsExtNameStart(c) || (c >= '0' && c <= '9');
}

// KVXML_IsNameStartChar and KVXML_IsNameContinuationChar as tables, for scanning names in place.
struct NameCharTableType {
    bool Start[256];
    bool Continuation[256];
};
// Built at compile time from the two predicates, so the table and the predicates cannot disagree.
constexpr NameCharTableType NameCharTable = [] {
    NameCharTableType t{};
    for (int c = 0; c < 256; ++c) {
        t.Start[c] = KVXML_IsNameStartChar(static_cast<char>(c));
        t.Continuation[c] = KVXML_IsNameContinuationChar(static_cast<char>(c));
    }
    return t;
}();
bool IsNameStart(char c) {
    // The cast keeps bytes from 128 up at indexes 128 to 255; a signed char would give a negative
    // index.
    return NameCharTable.Start[static_cast<unsigned char>(c)];
}
bool IsNameContinuation(char c) {
    return NameCharTable.Continuation[static_cast<unsigned char>(c)];
}

// Equal characters; names are short, so a plain loop that stops at the first difference beats a
// library call.
bool SameChars(const char *a, const char *b, size_t n) {
    for (size_t i = 0; i < n; ++i)
        if (a[i] != b[i])
            return false;
    return true;
}
bool SameChars(std::string_view a, std::string_view b) {
    return a.size() == b.size() && SameChars(a.data(), b.data(), a.size());
}

KV_String ExpandName(const KV_String &name) {
    // A name without a prefix is returned as it is and goes on sharing its characters. With a
    // prefix everything up to the first colon is dropped but the colon kept, so "svg:rect" becomes
    // ":rect".
    if (!std::memchr(name.GetCharPtr(), ':', size_t(name.GetLength())))
        return name;
    const int32_t colon = name.FindIndexOfFirstOccurrence(':');
    return ":" + name.Remainder(colon + 1);
}

// The names a DTD declares, each held once and handed out by sharing: an open-addressed table
// looked up by a view of the input, so that finding a name costs no allocation.
class InternedNameTable {
public:
    // A held name, with the element declaration of that name when there is one.
    struct Entry {
        // An empty name means the slot is free, so an empty name can never be held.
        KV_String Name;
        KV_String ExpandedName;
        // Null for a name that is known as an attribute's name only.
        const KVXML_DTDElementDeclaration *Declaration = nullptr;
    };
    void Clear() {
        Slots.clear();
        Count = 0;
    }
    // Adding a name twice keeps one entry. The first declaration that is not null stays, so a name
    // met first as an attribute and later as an element gets its declaration then, and a later
    // attribute of that name does not wipe it out.
    void Add(const KV_String &name, const KVXML_DTDElementDeclaration *declaration) {
        const std::string_view v(name.GetCharPtr(), size_t(name.GetLength()));
        if (Entry *held = FindEntry(v)) {
            held->Declaration = held->Declaration ? held->Declaration : declaration;
            return;
        }
        // Keeps the table at most half full: with 64 slots the 32nd name still fits, as 2 * 32 is
        // not above 64, and the 33rd doubles the table first. The free slots this leaves are what
        // ends the probing loops.
        if (2 * (Count + 1) > Slots.size())
            Grow();
        Place({name, ExpandName(name), declaration});
        ++Count;
    }
    // The held entry, or null.
    const Entry *Find(std::string_view v) const {
        // The cast allows one search to serve both the const lookup and Add, which changes the
        // entry; nothing is modified on this path.
        return const_cast<InternedNameTable *>(this)->FindEntry(v);
    }

private:
    std::vector<Entry> Slots; // empty names mark free slots; a power of two long
    size_t Count = 0;

    // Linear probing from the hashed slot. An entry is placed in the first free slot after its
    // hash position and none is removed singly, so meeting a free slot proves that the name is not
    // held.
    Entry *FindEntry(std::string_view v) {
        if (Slots.empty())
            return nullptr;
        // The length is a power of two, so the mask does the work of a remainder and also wraps
        // the probe from the last slot to the first.
        const size_t mask = Slots.size() - 1;
        for (size_t i = Hash(v) & mask;; i = (i + 1) & mask) {
            Entry &e = Slots[i];
            if (e.Name.IsEmpty())
                return nullptr;
            if (size_t(e.Name.GetLength()) == v.size() && SameChars(e.Name.GetCharPtr(), v.data(), v.size()))
                return &e;
        }
    }
    static size_t Hash(std::string_view v) {
        uint64_t h = 1469598103934665603ull;
        for (const char c : v)
            h = (h ^ static_cast<unsigned char>(c)) * 1099511628211ull;
        // The mask uses the low bits alone, so the high bits are folded into them to let them
        // count as well.
        return static_cast<size_t>(h ^ (h >> 29));
    }
    // Expects a name not yet held and a table with a free slot; Add and Grow see to both, and
    // without a free slot the loop would not end.
    void Place(const Entry &entry) {
        const size_t mask = Slots.size() - 1;
        size_t i = Hash(std::string_view(entry.Name.GetCharPtr(), size_t(entry.Name.GetLength()))) & mask;
        while (!Slots[i].Name.IsEmpty())
            i = (i + 1) & mask;
        Slots[i] = entry;
    }
    void Grow() {
        // The mask changes with the length, so entries cannot stay at their old positions and each
        // is placed anew in the larger table.
        std::vector<Entry> old;
        old.swap(Slots);
        Slots.resize(old.empty() ? 64 : 2 * old.size());
        for (const Entry &e : old)
            if (!e.Name.IsEmpty())
                Place(e);
    }
};

// Interned names share their characters, so most comparisons of names end at the pointers.
bool SameName(const KV_String &a, const KV_String &b) {
    // The pointer test settles the common case; equal names that came from different strings still
    // compare by length and characters, so the answer does not depend on sharing.
    return a.GetRef() == b.GetRef() || (a.GetLength() == b.GetLength() &&
                                        SameChars(a.GetCharPtr(), b.GetCharPtr(), size_t(a.GetLength())));
}

// Makes s share the held string t; a string already sharing it is left alone.
void Share(KV_String &s, const KV_String &t) {
    if (s.GetRef() != t.GetRef())
        s = t;
}

// Sets s to the characters, writing into its own body when nobody else holds it and it is not
// much too large, so that a record reused for each element costs no allocation.
void SetText(KV_String &s, const char *text, size_t length) {
    const int32_t n = static_cast<int32_t>(length);
    // For a text of 10 characters a body with a capacity above 296 is given up. Without this one
    // very long value would keep its memory in a reused record for the rest of the parse.
    if (s.GetCapacity() > 4 * n + 256)
        s = KV_String();
    char *chars = s.GetBufferWithNoShrinkage(n);
    if (n)
        std::memcpy(chars, text, length);
}
void SetText(KV_String &s, std::string_view text) {
    SetText(s, text.data(), text.size());
}

// The steps of content models already taken in this parse, keyed by the declaration whose
// content is checked, its state and the child's declared name: a model's answer depends on
// nothing else, and a document repeats the same few steps throughout.
class TransitionCache {
public:
    // Pointers stand for the names and models, so a key means something only while the DTD's
    // declarations stay at their addresses.
    struct Key {
        const KVXML_DTDElementDeclaration *Declaration = nullptr;
        int32_t Context = 0;
        const void *Name = nullptr;
        bool operator==(const Key &) const = default;
    };
    // Has to run whenever the declarations may have changed, because a new declaration could get
    // the address of an old one and would then find the old one's steps.
    void Clear() { std::fill(std::begin(Slots), std::end(Slots), Slot{}); }
    // The state after the step, or false when the step was not taken before.
    bool Find(const Key &key, int32_t &next) const {
        // Each key has exactly one slot it may be in. The full key is compared, so two keys that
        // share a slot cause a miss and not a wrong state.
        const Slot &slot = Slots[Index(key)];
        if (!(slot.Used && slot.Step == key))
            return false;
        next = slot.Next;
        return true;
    }
    // Overwrites whatever the slot held; losing an entry costs one more run of the content model,
    // nothing else.
    void Add(const Key &key, int32_t next) { Slots[Index(key)] = {key, next, true}; }

private:
    struct Slot {
        Key Step;
        int32_t Next = 0;
        bool Used = false;
    };
    static constexpr size_t Size = 256; // a power of two
    Slot Slots[Size];
    static size_t Index(const Key &key) {
        uint64_t h = reinterpret_cast<uintptr_t>(key.Declaration) * 0x9E3779B97F4A7C15ull;
        // The lowest bits of an address hardly vary because of alignment, so they are shifted out
        // before mixing.
        h ^= (reinterpret_cast<uintptr_t>(key.Name) >> 3) * 0xC2B2AE3D27D4EB4Full;
        h ^= static_cast<uint32_t>(key.Context) * 0x165667B19E3779F9ull;
        // Takes the top eight bits of the product, which gives 0 to 255, the range of the 256
        // slots. A larger table would need a smaller shift here, or its upper slots would stay
        // unused.
        return static_cast<size_t>(h >> 56) & (Size - 1);
    }
};

const char NameExpected[] =
    "An XML name was expected.  The first character in an XML name must be a letter 'A'-'Z''a'-z', an "
    "underscore '_', or a colon ':'.  Each subsequent character must be a letter 'A'-'Z''a'-z', a digit "
    "'0'-'9', an underscore '_', a colon ':', a period '.', or a dash '-'.";

// Lexically normalized absolute path: "." and ".." removed, single separators.
KV_String NormalizePath(const KV_String &path) {
    // Works on the text alone and never looks at the disk. "/a/./b//../c.xml" leaves the parts a
    // and c.xml and gives "/a/c.xml".
    std::vector<KV_String> parts;
    const int32_t n = path.GetLength();
    int32_t i = 0;
    // Runs up to and including i == n so that the last part, which has no separator after it, is
    // taken too; for a path ending in a separator that part is empty and is dropped.
    while (i <= n) {
        int32_t j = i;
        while (j < n && path[j] != '/' && path[j] != '\\')
            ++j;
        const KV_String part(path.GetCharPtr() + i, j - i);
        if (part == "..") {
            // A ".." with nothing left to remove is ignored, so the result cannot climb above the
            // root.
            if (!parts.empty())
                parts.pop_back();
        } else if (!part.IsEmpty() && !(part == "."))
            parts.push_back(part);
        i = j + 1;
    }
    if (parts.empty())
        return "/";
    KV_String result;
    for (const auto &part : parts) {
        result += '/';
        result += part;
    }
    return result;
}

// Found as the file functions find it: a name that differs only in letter case names the file.
KV_String RealPath(const KV_String &path) {
    return KV_String(W32SI_RealPath(path.GetCharPtr()).c_str());
}

bool IsInside(const KV_String &path, const KV_String &folder) {
    if (folder == "/")
        return true;
    // The separator test keeps "/docs2/a.xml" from counting as inside "/docs". The folder itself
    // is not inside either. Both arguments must already be normalized, as the comparison is one of
    // characters.
    return path.BeginsWith(folder) && path.GetLength() > folder.GetLength() &&
           path[folder.GetLength()] == '/';
}

KV_String FolderOf(const KV_String &absoluteFile) {
    const int32_t slash = absoluteFile.FindIndexOfLastOccurrence('/');
    // A file directly under the root has its slash at index 0, and a name without a slash gives a
    // negative index; both answer "/".
    return slash <= 0 ? KV_String("/") : absoluteFile.Left(slash);
}

} // namespace

// Answers a normalized path or "intres:" with a resource name, and throws when nothing fits. The
// contexts are tried in order and the first folder with a matching file wins; built-in resources
// come after all folders. The loops further down serve to choose the right error message.
KV_String KVXML_ResolveReference(const KV_String &reference, const std::vector<KV_String> &contexts) {
    // An explicit resource reference does not depend on the contexts at all: it exists or it is an
    // error.
    if (KV_ToLower(reference).BeginsWith("intres:")) {
        const KV_AbsoluteURI uri(reference, 0);
        if (!uri.ResourceExists())
            throw KV_Exception("Error reading " + reference, reference + " could not be found.");
        return "intres:" + KV_URI_SchemeImp_IntRes::Util_TranslateToResourceName(uri);
    }
    // References are URIs: "%" and two hexadecimal digits stand for a character.
    KV_String ref = KV_URI::DecodeSpecialCharacters(reference);
    if (ref.BeginsWith("file://"))
        ref = ref.Remainder(7);
    else if (ref.BeginsWith("file:"))
        ref = ref.Remainder(5);
    // An absolute path is used without joining a folder to it, yet it must still lie inside one of
    // the context folders to be accepted.
    const bool absolute = ref.BeginsWith("/") || ref.BeginsWith("\\");
    bool anyFolder = false;
    for (const KV_String &context : contexts) {
        if (context.IsEmpty() || context.BeginsWith("intres:"))
            continue;
        anyFolder = true;
        const KV_String folder = NormalizePath(context);
        const KV_String candidate = NormalizePath(absolute ? ref : folder + "/" + ref);
        // The candidate is already normalized here, so "../other.xml" has lost its dots and shows
        // up as lying outside the folder.
        if (!IsInside(candidate, folder))
            continue;
        if (!KV_FileUtils::FileExists(KV_FileName(candidate)))
            continue;
        // A link inside the folder may still point elsewhere.
        const KV_String real = RealPath(candidate), realFolder = RealPath(folder);
        if (real.IsEmpty() || realFolder.IsEmpty() || !IsInside(real, realFolder))
            continue;
        // The path as spelled is answered and not the real one, so references inside that file
        // resolve against the folder it was named in.
        return candidate;
    }
    for (const KV_String &context : contexts)
        if (context.BeginsWith("intres:") && !absolute) {
            // With a context among the resources a relative name is looked up there: "a.dtd" is
            // tried as "intres:a.dtd".
            const KV_AbsoluteURI uri("intres:" + ref, 0);
            if (uri.ResourceExists())
                return "intres:" + KV_URI_SchemeImp_IntRes::Util_TranslateToResourceName(uri);
        }
    if (!anyFolder && !absolute)
        throw KV_Exception("Error reading " + reference, reference + " could not be found.");
    for (const KV_String &context : contexts) {
        if (context.IsEmpty() || context.BeginsWith("intres:"))
            continue;
        const KV_String folder = NormalizePath(context);
        const KV_String candidate = NormalizePath(absolute ? ref : folder + "/" + ref);
        // Nothing was found inside a folder, but the file does exist outside of it; saying so
        // helps more than a message that it could not be found.
        if (!IsInside(candidate, folder) && KV_FileUtils::FileExists(KV_FileName(candidate)))
            throw KV_Exception(
                "Error reading " + reference,
                "The reference \"" + reference +
                    "\" names a file outside the folder of the document; only files inside that "
                    "folder and built-in resources are read.");
    }
    if (!anyFolder)
        throw KV_Exception("Error reading " + reference,
                           "The reference \"" + reference +
                               "\" names a file, but the document does not come from a folder; only built-in "
                               "resources are read.");
    throw KV_Exception("Error reading " + reference, reference + " could not be found.");
}

KV_String KVXML_LoadReference(const KV_String &reference, const std::vector<KV_String> &contexts) {
    const KV_String resolved = KVXML_ResolveReference(reference, contexts);
    // The seven characters dropped are the "intres:" that KVXML_ResolveReference puts in front of
    // a resource name.
    if (resolved.BeginsWith("intres:"))
        return KV_LoadResourceIntoString(resolved.Remainder(7), KV_String());
    return KV_LoadFileIntoString(resolved);
}

// ---------------------------------------------------------------------------------------------

// The folder that relative references resolve against is kept under a name no document can
// write (extension commands and entities take XML names only), beside the readable "ContextURI":
// a document may redefine the latter's text but never where its references lead.
const char *const ResolutionContextName = "\x01ContextURI";

// The state of one parse. The grammar methods read at the scanner's current position and leave it
// behind what they consumed; on an error they throw and do not return.
class KVXML_ParserImp {
public:
    // Receives the callbacks. It also owns this object and deletes it, so the reference stays
    // valid throughout.
    KVXML_Parser &Owner;
    KV_AbstractTextStreamParser Scanner;
    // Entry 0 is a place holder that GetContextURIs replaces by the folder of the text being read;
    // additional contexts follow it.
    std::vector<KV_String> ContextURIs{KV_String()};
    bool PassElementContentWhitespace = false;
    bool ProcessExtensionCommands = true;
    bool ExpandEntities = true;
    bool AllowMultipleDocumentElements = false;
    bool ParseDocumentSubset = false;
    KVXML_DocumentTypeDefinition DTD;
    KV_String DocTypeName;
    // The encoding the document's declaration names; none is UTF-8.
    KV_String DeclaredEncoding;
    // Total over the whole parse. It is not reduced when an inserted text ends, so many small
    // expansions reach the limit as surely as one large one.
    int64_t InsertedCharacters = 0;
    // Number of elements open at the moment; the outermost has depth 1 and uses record 0.
    int32_t ElementDepth = 0;

    // Entity-variable scopes, one per data source on the scanner's chain.
    struct ValueRecordType {
        // One definition of a variable. The records form a stack, and PreviousIndex is the place
        // in that stack of the outer definition this one hides, or -1 when there is none.
        KV_String Name;
        KV_String Value;
        int32_t ScopeLevel;
        int32_t PreviousIndex;
    };
    // Leads from a name to the index of its innermost definition in Values, so a lookup does not
    // have to search the scopes.
    std::unordered_map<KV_String, int32_t, KVXML_StringHash> NameTable;
    // Scope levels never decrease towards the end, because a definition is appended for the
    // current level; closing a scope therefore just takes records off the end.
    std::vector<ValueRecordType> Values;
    // The sources whose scopes are open, outermost first. The level of a scope is its position
    // here plus one.
    std::vector<KV_AbstractTextStreamParser::DataSourceType *> ScopeChain;
    KV_AutosizeArray<KV_AbstractTextStreamParser::DataSourceType *> ChainWork;

    // Attribute records kept from element to element, so that their strings are reused: the
    // first Count are the current element's.
    struct AttributeListType {
        std::vector<KVXML_Parser::AttributeInfoStruct> Records;
        size_t Count = 0;
        // The record still holds what an earlier element left in it, so the caller must set each
        // field. Another call may move the records, so the reference is good only until then.
        KVXML_Parser::AttributeInfoStruct &Next() {
            if (Count == Records.size())
                Records.emplace_back();
            return Records[Count++];
        }
        KVXML_Parser::AttributeInfoStruct *begin() { return Records.data(); }
        KVXML_Parser::AttributeInfoStruct *end() { return Records.data() + Count; }
    };
    // The attributes of the element being read.
    AttributeListType Attributes;
    // What is reported of an element, one record per element depth, so that a callback that
    // parses further cannot disturb what is being reported; a deque never moves its records.
    struct ElementRecordType {
        KVXML_Parser::ElementBeginInfoStruct Begin;
        KVXML_Parser::CloseOfElementBeginInfoStruct Close;
        KVXML_Parser::ElementEndInfoStruct End;
        AttributeListType Attributes;
    };
    std::deque<ElementRecordType> ElementRecords;
    // The element and attribute names the DTD declares; built when the document element starts.
    InternedNameTable InternedNames;
    TransitionCache Transitions;
    // Address in the text at which progress was last reported, starting at zero so that the first
    // call reports.
    uintptr_t ProgressReportedAt = 0;
    static constexpr uintptr_t ProgressStep = uintptr_t(64) << 10;
    // Attribute values with references are assembled here before they become strings.
    std::string ValueBuffer;
    struct NameValuePairType {
        KV_String Name;
        KV_String Value;
    };
    // Overwritten by each command that takes parameters; the command uses them up before any
    // further parsing.
    std::vector<NameValuePairType> Parameters;

    template <class... A>
    KVXML_ParserImp(KVXML_Parser &owner, const KV_String &contextURI, A &&...args)
        : Owner(owner), Scanner(std::forward<A>(args)...) {
        // The order matters: UpdateScopes has to open the outermost scope before anything is
        // defined, since DefineValue files a value under the current level.
        ContextURIs[0] = contextURI;
        UpdateScopes();
        DefineContextURI(contextURI);
        // The values are character references and not the characters themselves. "&lt;" is first
        // replaced by "&#60;", and reading that yields a "<" that counts as text; a bare "<" would
        // be taken for the start of markup.
        static const char *const predefined[][2] = {
            {"lt", "&#60;"},   {"gt", "&#62;"},   {"amp", "&#38;"},         {"apos", "&#39;"},
            {"quot", "&#34;"}, {"dash", "&#45;"}, {"openbracket", "&#91;"}, {"closebracket", "&#93;"},
        };
        for (const auto &p : predefined)
            DefineValue(p[0], p[1]);
    }

    // --- scanner basics ---
    char Cur() const { return Scanner.GetCurrentChar(); }
    bool More() const { return Scanner.DataAvailable(); }
    void Adv() { Scanner.AdvanceChar(); }
    MarkType Pos() const { return Scanner.GetCurrentPosition(); }
    [[noreturn]] void Error(const KV_String &message) { Scanner.RaiseError(message); }
    [[noreturn]] void Error(const KV_String &message, const MarkType &mark) {
        // Reports the error at the given mark, for errors noticed only after the position has
        // moved past their cause.
        Scanner.RaiseError(message, mark);
    }
    [[noreturn]] void EndOfFile() { Scanner.RaiseEndOfFileError(); }
    void Need() {
        if (!More())
            EndOfFile();
    }

    // Moves over the characters for which keep holds, as repeated steps would, but scanning the
    // current section directly; it stops at the section's end, where the steps take over.
    template <class Keep> void SkipInSection(Keep keep) {
        // Works on a contiguous piece of memory, which is what makes the pointer scan possible.
        // Without a section, or at its end, nothing is done and the caller's own loop carries on.
        const MarkType &at = Pos();
        if (!at.SectionP || at.CharP >= at.SectionP->EndP)
            return;
        const char *p = at.CharP;
        const char *end = at.SectionP->EndP;
        while (p < end && keep(*p))
            ++p;
        if (p == at.CharP)
            return;
        MarkType to = at;
        // When the run reaches the section's end, the mark is set on the last character and Adv
        // takes the final step, so crossing into the next section is left to the scanner just as
        // with single steps.
        to.CharP = p < end ? p : end - 1;
        Scanner.GotoMark(to);
        if (p == end)
            Adv();
    }
    // Most calls find no whitespace at all, so that case is decided before anything else.
    void SkipWhitespace() {
        if (IsWhite(Cur()))
            SkipPresentWhitespace();
    }
    void SkipPresentWhitespace() {
        // The fast scan covers the current section; the loop after it picks up whitespace that
        // goes on in the next one.
        SkipInSection(IsWhite);
        while (More() && IsWhite(Cur()))
            Adv();
    }
    void ParseS() {
        if (!More() || !IsWhite(Cur()))
            Error("A sequence of one or more whitespace characters (i.e., space, newline, return, and tab "
                  "characters) was expected.");
        SkipWhitespace();
    }
    // On a match the literal is consumed, otherwise the position is put back to where it was, so
    // alternatives can be tried in turn. A blank in the literal stands for any one whitespace
    // character: "<?xml " also matches when a newline follows the name. It matches prefixes too,
    // so of two literals the longer has to be tried first.
    bool NextCharsMatch(const char *literal) {
        const MarkType start = Pos();
        for (const char *l = literal; *l; ++l) {
            if (!More() || (*l == ' ' ? !IsWhite(Cur()) : Cur() != *l)) {
                Scanner.GotoMark(start);
                return false;
            }
            Adv();
        }
        return true;
    }
    void Match(const char *literal) {
        // The failed attempt has put the position back, so the error points at the place where the
        // literal should have begun.
        if (!NextCharsMatch(literal))
            Error(KV_String("The literal text \"") + literal + "\" was expected.");
    }
    // Answers the characters between the quotes as written; references in them are not expanded.
    // The other kind of quote may occur inside.
    KV_String ParseQuotedString() {
        if (!More() || (Cur() != '"' && Cur() != '\''))
            Error("A quote-delimited string was expected.  Either single quotes ' or double quotes \" can be "
                  "used to delimit strings.");
        const char q = Cur();
        const MarkType open = Pos();
        Adv();
        const MarkType start = Pos();
        while (More() && Cur() != q)
            Adv();
        // The error is placed at the opening quote, because the position is by now at the end of
        // the whole input.
        if (!More())
            QuoteNotClosed(q, open);
        KV_String text = Scanner.GetText(start, Pos());
        Adv();
        return text;
    }
    [[noreturn]] void QuoteNotClosed(char q, const MarkType &open) {
        const KV_String d = q == '"' ? "double-quote (\")" : "single-quote (')";
        Error("The closing " + d + " for a " + d + "-delimited string was missing.", open);
    }
    // Whitespace, "=", whitespace.
    void ParseEq() {
        SkipWhitespace();
        Match("=");
        SkipWhitespace();
    }
    // One name = 'value' of an XML or text declaration; false at the closing "?>".
    bool ParsePseudoAttribute(KV_String &name, KV_String &value, MarkType &valueMark) {
        // The caller has to have skipped whitespace, as is done at the end of each round; the
        // closing mark is consumed when false is answered.
        if (NextCharsMatch("?>"))
            return false;
        Need();
        name = ParseName();
        ParseEq();
        valueMark = Pos();
        value = ParseQuotedString();
        SkipWhitespace();
        return true;
    }
    // A name of the given first and further characters; the input may not end inside it. The view
    // points into the input, or into the scanner's shared buffer when the name spans a splice, and
    // lasts until the next text is taken.
    std::string_view ParseNameView(bool (*isStart)(char), bool (*isContinuation)(char)) {
        if (!More() || !isStart(Cur()))
            Error(NameExpected);
        const MarkType start = Pos();
        // The fast scan is built for XML names only; extension names, told apart by the function
        // passed, go character by character.
        if (isContinuation == IsNameContinuation)
            SkipInSection(IsNameContinuation);
        while (More() && isContinuation(Cur()))
            Adv();
        // A name is always followed by something in the grammar, so input that ends here is an
        // error even though the name itself may be whole.
        if (!More())
            Error(NameExpected);
        // With both ends in one section the characters lie side by side in memory and can be
        // handed out without a copy.
        if (start.SectionP == Pos().SectionP) {
            Scanner.UpdateProgressIndicator();
            return {start.CharP, static_cast<size_t>(Pos().CharP - start.CharP)};
        }
        const char *text = nullptr;
        int32_t length = 0;
        // The name runs over a splice, for example when part of it came from an entity, so its
        // pieces are joined in the scanner's buffer.
        Scanner.GetTextAsCharSequence(start, Pos(), text, length);
        return {text, static_cast<size_t>(length)};
    }
    KV_String ParseNameOf(bool (*isStart)(char), bool (*isContinuation)(char)) {
        const std::string_view v = ParseNameView(isStart, isContinuation);
        return KV_String(v.data(), static_cast<int32_t>(v.size()));
    }
    KV_String ParseName() { return ParseNameOf(IsNameStart, IsNameContinuation); }
    // An XML name. Most names end inside the section they start in, before its end: those are
    // scanned in place, the rest go the general way.
    std::string_view ParseNameView() {
        const MarkType &at = Pos();
        if (at.SectionP && at.CharP < at.SectionP->EndP && IsNameStart(*at.CharP)) {
            const char *end = at.SectionP->EndP;
            const char *p = at.CharP + 1;
            while (p < end && IsNameContinuation(*p))
                ++p;
            // A name that touches the section's end may go on in the next section: "ab" here and
            // "c" there make "abc". In that case nothing has been moved yet and the general way
            // starts again at the first character.
            if (p < end) {
                const char *begin = at.CharP;
                MarkType to = at;
                to.CharP = p;
                Scanner.GotoMark(to);
                return {begin, static_cast<size_t>(p - begin)};
            }
        }
        return ParseNameView(IsNameStart, IsNameContinuation);
    }
    // A name of an element or attribute, and its entry when the DTD declares it.
    const InternedNameTable::Entry *ParseInternedName(std::string_view &name) {
        name = ParseNameView();
        // Null means that the name is not declared, or that no table was built because the DTD
        // does not validate.
        return InternedNames.Find(name);
    }
    // Needs the finished DTD, so it runs after the prolog and before the first element. The cached
    // steps are dropped together with the names because both refer to the same declarations.
    void InternDeclaredNames() {
        InternedNames.Clear();
        Transitions.Clear();
        // With an empty table each name is copied from the text and its declaration asked of the
        // DTD, which gives the same result more slowly.
        if (!DTD.IsValidatingDTD())
            return;
        // The declarations stay where they are while the DTD lives; a name declared on the fly
        // ("undefined...") is looked up afresh.
        for (const KVXML_DTDElementDeclaration *e : DTD.GetElementDeclarations()) {
            InternedNames.Add(e->GetName(), e);
            // Attribute names go in without a declaration; they are held so that attribute records
            // can share them.
            for (const auto &a : e->GetAttributeDeclarations())
                InternedNames.Add(a.GetName(), nullptr);
        }
    }
    // Once per step of text read, reports the progress and hands back the pages of a file that the
    // parse has left behind; called per element and per attribute, so that memory stays flat
    // whatever the document holds.
    void NoteProgress() {
        const uintptr_t at = reinterpret_cast<uintptr_t>(Pos().CharP);
        // The subtraction is unsigned: when reading moves to a text at a lower address, such as a
        // spliced one, the difference wraps to a huge value and progress is reported then too.
        if (at - ProgressReportedAt > ProgressStep) {
            ProgressReportedAt = at;
            Scanner.UpdateProgressIndicator();
        }
    }
    KV_String ParseExtensionName() { return ParseNameOf(IsExtNameStart, IsExtNameChar); }

    // Inserts a text in place of the stretch between two marks, checking the nesting and the
    // total of inserted text first.
    void Insert(const MarkType &begin, const MarkType &end, const KV_String &text, const KV_String &name,
                uint32_t options, const MarkType &errorMark, bool counted = true) {
        // The depth of the text that holds the reference: the position may already have left it.
        MarkType at = begin;
        // Normalized so that a mark sitting on the border between two sections names the source
        // the reference really is in.
        at.Normalize();
        // Starts at one for the text about to be inserted and adds one for each source around it,
        // so a reference in the main text gives 2. An entity that refers to itself goes one deeper
        // with each round and is stopped by the limit.
        int32_t depth = 1;
        for (const auto *s = at.SectionP ? at.SectionP->DataSource : nullptr; s; s = s->Parent)
            ++depth;
        if (depth > KVXML_MaximumDataSourceNesting)
            Error("The XML text nests entities, variables or included files more than " +
                      KV_ToString(KVXML_MaximumDataSourceNesting) +
                      " deep; a text that includes or refers to itself never ends.",
                  errorMark);
        // The count is taken before the splice, so a text that would pass the limit is not
        // inserted at all. Character references are not counted, as they put a single character in
        // place of several.
        if (counted)
            InsertedCharacters += text.GetLength();
        if (InsertedCharacters > KVXML_MaximumInsertedCharacters)
            Error("The XML entities and variables of this document expand to more than " +
                      KV_ToString(static_cast<long long>(KVXML_MaximumInsertedCharacters)) + " characters.",
                  errorMark);
        // The position is now at the start of the inserted text, and whoever asked for it reads on
        // from there.
        Scanner.Splice(begin, end, text, name, options);
    }

    // Replaces a reference by its entity's text (loading an external one on first use); a
    // failure to load becomes a parse error at the entity's name.
    int32_t InsertEntityText(const KVXML_DTDParsedEntityDeclaration &entity, const MarkType &begin,
                             const MarkType &end, const MarkType &nameMark) {
        KV_String text;
        try {
            text = entity.GetReplacementText();
        } catch (const KV_AbstractTextStreamParserException &) {
            // An error that already carries a position inside the loaded text is passed on as it
            // is; replacing its position by the reference would hide where the damage lies.
            throw;
        } catch (const KV_Exception &e) {
            Error(e.GetDescription(), nameMark);
        }
        Insert(begin, end, text, "parsing " + entity.GetDescription(), 0, nameMark);
        return text.GetLength();
    }

    // --- entity-variable scopes ---
    void UpdateScopes() {
        // Brings the scopes in line with the sources the position is in now. Nothing announces the
        // end of a spliced text, so this has to run before variables are looked up or defined, or
        // values of a finished file would still be seen.
        const int32_t level = Scanner.GetDataSourceNestingChain(ChainWork);
        const size_t n = static_cast<size_t>(level - 1);
        size_t common = 0;
        // Counts how many of the open scopes still apply. When the position goes from the main
        // text with file A to the main text with file B, one scope is common: A's is closed with
        // its variables and B's is opened empty.
        while (common < n && common < ScopeChain.size() && ScopeChain[common] == ChainWork[common + 1])
            ++common;
        if (common == 0 && !ScopeChain.empty())
            common = 1; // the outermost scope is never closed
        while (ScopeChain.size() > common) {
            PopScope(static_cast<int32_t>(ScopeChain.size()));
            ScopeChain.pop_back();
        }
        for (size_t i = ScopeChain.size(); i < n; ++i)
            ScopeChain.push_back(ChainWork[static_cast<int32_t>(i + 1)]);
    }
    // Closes all scopes from the given level up. Taking the newest record first matters, because
    // each one restores the definition it had hidden, which must still be on the stack at that
    // time.
    void PopScope(int32_t level) {
        while (!Values.empty() && Values.back().ScopeLevel >= level) {
            const ValueRecordType &v = Values.back();
            if (v.PreviousIndex >= 0)
                NameTable[v.Name] = v.PreviousIndex;
            else
                NameTable.erase(v.Name);
            Values.pop_back();
        }
    }
    int32_t CurrentLevel() const { return static_cast<int32_t>(ScopeChain.size()); }
    // A second definition in the same scope replaces the value; one in an inner scope is stacked
    // on top and hides the outer. If the main text sets v to 1 and an included file sets v to 2, v
    // is 2 inside that file and 1 again after it.
    void DefineValue(const KV_String &name, const KV_String &value) {
        auto found = NameTable.find(name);
        if (found != NameTable.end() && Values[found->second].ScopeLevel == CurrentLevel()) {
            Values[found->second].Value = value;
            return;
        }
        const int32_t previous = found == NameTable.end() ? -1 : found->second;
        Values.push_back({name, value, CurrentLevel(), previous});
        // The record is appended first, so its index is the last one in the stack.
        NameTable[name] = static_cast<int32_t>(Values.size() - 1);
    }
    void DefineContextURI(const KV_String &uri) {
        // Sets the readable name and the one used for resolving together, so that they start out
        // equal for each file.
        DefineValue("ContextURI", uri);
        DefineValue(ResolutionContextName, uri);
    }
    // Answers false for an undefined name and then leaves value untouched. It looks at the scopes
    // as they stand, so callers run UpdateScopes beforehand.
    bool GetValue(const KV_String &name, KV_String &value) const {
        auto found = NameTable.find(name);
        if (found == NameTable.end())
            return false;
        value = Values[found->second].Value;
        return true;
    }
    // The result depends on the position: inside an included file entry 0 is that file's folder,
    // and after its end the including file's folder again.
    std::vector<KV_String> GetContextURIs() {
        UpdateScopes();
        KV_String context;
        GetValue(ResolutionContextName, context);
        std::vector<KV_String> result = ContextURIs;
        result[0] = FolderOrResource(context);
        return result;
    }
    static KV_String FolderOrResource(const KV_String &uri) {
        // Text that has no origin keeps an empty context, which the resolver skips, and all
        // resources share the bare "intres:".
        if (uri.IsEmpty() || uri.BeginsWith("intres:"))
            return uri.IsEmpty() ? uri : KV_String("intres:");
        KV_String path = uri;
        if (KV_ToLower(path).BeginsWith("file:")) {
            path = KV_URI::DecodeSpecialCharacters(path.Remainder(5));
            if (path.BeginsWith("///"))
                path = path.Remainder(2);
        }
        return FolderOf(NormalizePath(path));
    }
    KV_String LoadExternal(const KV_String &reference, const MarkType &mark) {
        try {
            return KVXML_LoadReference(reference, GetContextURIs());
        } catch (const KV_AbstractTextStreamParserException &) {
            throw;
        } catch (const KV_Exception &e) {
            // Without a place in the text to point at, the exception goes on unchanged.
            if (mark.IsNull())
                throw;
            Error(e.GetDescription(), mark);
        }
    }

    // --- references ---
    // At "&#": parses the reference and answers its byte.
    char ParseCharReference() {
        Adv(); // '&'
        Adv(); // '#'
        Need();
        bool hex = false;
        if (Cur() == 'x') {
            hex = true;
            Adv();
        }
        // Kept after the optional "x", because the general conversion and the error messages refer
        // to the digits alone.
        const MarkType digitsStart = Pos();
        int32_t count = 0;
        uint32_t value = 0;
        for (;;) {
            Need();
            const char c = Cur();
            // A semicolon directly after "&#" or "&#x" does not end the loop; it falls through to
            // the digit test and is reported there.
            if (c == ';' && count > 0)
                break;
            int32_t digit = -1;
            if (c >= '0' && c <= '9')
                digit = c - '0';
            else if (hex && c >= 'a' && c <= 'f')
                digit = c - 'a' + 10;
            else if (hex && c >= 'A' && c <= 'F')
                digit = c - 'A' + 10;
            if (digit < 0)
                Error(hex ? "A hexidecimal digit character was expected.  Hexidecimal digits consist of the "
                            "characters '0'...'9', 'a'...'f', and 'A'...'F'."
                          : "A digit character '0'...'9' was expected.");
            // "&#x41;" gives 4, then 4 * 16 + 1 = 65. With many digits this may wrap around, which
            // does no harm because the value is then computed again below.
            value = value * (hex ? 16 : 10) + static_cast<uint32_t>(digit);
            ++count;
            Adv();
        }
        // Up to this many digits the value cannot leave the 32-bit range; longer ones go through
        // the general conversion, which names a value out of range.
        if (count > (hex ? 7 : 9)) {
            const KV_String digits = Scanner.GetText(digitsStart, Pos());
            try {
                value = static_cast<uint32_t>(KV_StringSubs::StringToInt32(digits, hex ? 16 : 10));
            } catch (const KV_Exception &e) {
                Error(e.GetDescription(), digitsStart);
            }
        }
        Adv(); // ';'
        char byte = 0;
        // The program holds text as single bytes, so a character without a place in its code page
        // cannot be represented and is an error at the digits.
        if (!KVXML_CharacterReferenceByte(value, &byte))
            Error(KV_Format("The character reference names the character U+{$1}, which this program's "
                            "character set (Windows-1252) cannot hold.",
                            HexCodePoint(value)),
                  digitsStart);
        return byte;
    }

    // At "&" followed by a name start: replaces the reference by its text and leaves the
    // position at the text's start.
    void ExpandEntityReference() {
        // Tries the variables first and the DTD's entities after them, so a variable hides an
        // entity of the same name. The predefined entities are variables as well and take the same
        // way.
        const MarkType begin = Pos();
        Adv();
        const MarkType nameMark = Pos();
        const KV_String name = ParseName();
        if (Cur() != ';')
            Error("A semicolon character ';' denoting the end of an XML entity was expected.");
        Adv();
        const MarkType end = Pos();
        // Needed before the lookup, since a file or entity that ended just before may have left
        // its scope open.
        UpdateScopes();
        KV_String value;
        if (GetValue(name, value)) {
            Insert(begin, end, value, "parsing entity variable " + name, 0, nameMark);
            return;
        }
        if (const KVXML_DTDParsedEntityDeclaration *entity = DTD.GetGeneralParsedEntity(name)) {
            InsertEntityText(*entity, begin, end, nameMark);
            return;
        }
        // A validating DTD makes an unknown entity an error. Without one the reference is cut out
        // of the input and leaves no trace in the reported text.
        if (DTD.IsValidatingDTD())
            Error("The XML entity \"&" + name + ";\" is not defined.", nameMark);
        Scanner.SpliceOut(begin, end);
    }

    bool AtEntityStart() {
        // Looks at the character after the current "&".
        const MarkType here = Pos();
        Adv();
        const bool result = More() && (Cur() == '#' || IsNameStart(Cur()));
        Scanner.GotoMark(here);
        return result;
    }
    // Looks one character ahead, across a section border if need be, and returns to where it was.
    // The end of the input gives a zero character, which none of the callers' comparisons match.
    char PeekNext() {
        const MarkType here = Pos();
        Adv();
        const char c = More() ? Cur() : '\0';
        Scanner.GotoMark(here);
        return c;
    }

    // --- document ---
    void Parse();
    void ParseProlog();
    void ParseXMLDecl();
    void ParseMisc(bool allowElements);
    void ParseDocTypeDecl();
    void ParseDocumentElement();
    void ParseElement(KVXML_DTDElementDeclaration::ContentValidator &parent);
    // The steps of an element: its attributes as written, their checks against the declaration
    // (answering the value of its ID attribute), the declared defaults, and the end tag.
    ElementRecordType &RecordOfDepth();
    bool ValidateChild(KVXML_DTDElementDeclaration::ContentValidator &parent,
                       const KVXML_DTDElementDeclaration *declared, const KV_String &name);
    void ParseAttributes();
    void CheckNotRepeated(size_t i);
    void ValidateAttributes(const KVXML_DTDElementDeclaration &declaration, const KV_String &name,
                            KV_String &id);
    void AddDefaultAttributes(const KVXML_DTDElementDeclaration &declaration, const KV_String &name);
    void ParseEndTag(ElementRecordType &record);
    void MatchChar(char c) {
        if (!More() || Cur() != c)
            Error(KV_String("The literal text \"") + KV_String(c) + "\" was expected.");
        Adv();
    }
    // A quoted attribute value with its references expanded, written into value.
    void ParseAttributeValue(KV_String &value);
    KV_String ParseAttributeValue() {
        KV_String value;
        ParseAttributeValue(value);
        return value;
    }
    void ParseContent(KVXML_DTDElementDeclaration::ContentValidator &validator, bool topLevel,
                      const KVXML_DTDElementDeclaration *declaration);
    void ReportText(const MarkType &start, const MarkType &end, bool sawCR,
                    KVXML_DTDElementDeclaration::ContentValidator &validator, bool hasElementContent);
    void ParseCDATA(const MarkType &lt, KVXML_DTDElementDeclaration::ContentValidator &validator,
                    bool hasElementContent);
    void ParseComment();
    void ParseProcessingInstruction();
    void ParseExtensionCommand();
    KV_String ParseExtensionString(const MarkType &start);
    void ParseParameters();

    // --- DTD ---
    KVXML_Parser::TextDeclInfoStruct ParseOptionalTextDecl();
    void ParseInternalSubset();
    void ParseExtSubsetDecl();
    bool ParseMarkupDecl();
    int32_t ParsePEReference();
    void ParsePEReferenceIfPresent() {
        while (More() && Cur() == '%') {
            ParsePEReference();
            SkipWhitespace();
        }
    }
    void SkipWhitespaceAndPE() {
        SkipWhitespace();
        ParsePEReferenceIfPresent();
    }
    bool ParseOptionalExternalID(KV_String &uri, MarkType &mark);
    void ParseElementDecl();
    void ParseContentParticle(KVXML_ElementContentModel &model);
    void ParseAttlistDecl();
    void ParseEntityDecl();
    KV_String ParseEntityValue();
};

// ---------------------------------------------------------------------------------------------
// Document level

void KVXML_ParserImp::Parse() {
    // Comes before any reading, so the owner gets the position of the very first character.
    Owner.NoteStartOfParse({Pos()});
    ParseProlog();
    if (ParseDocumentSubset) {
        // A subset is read as the content of an element that allows anything. The table of
        // declared names is built for a document element only, so here each element is looked up
        // in the DTD.
        auto validator = KVXML_DTDElementDeclaration::GetAnyElementContentValidator();
        ParseContent(validator, true, nullptr);
        return;
    }
    ParseDocumentElement();
    ParseMisc(AllowMultipleDocumentElements);
}

void KVXML_ParserImp::ParseProlog() {
    // A byte order mark in front of the text is passed over; a text that consists of nothing else
    // is reported as ended too early.
    if (NextCharsMatch("\xEF\xBB\xBF") && !More())
        EndOfFile();
    // The blank in the literal demands whitespace after the name, so a processing instruction
    // whose name merely begins with "xml" is left to ParseMisc.
    if (NextCharsMatch("<?xml "))
        ParseXMLDecl();
    ParseMisc(false);
    const MarkType begin = Pos();
    bool present = false;
    MarkType end = begin;
    if (NextCharsMatch("<!DOCTYPE")) {
        present = true;
        ParseDocTypeDecl();
        end = Pos();
        ParseMisc(false);
    }
    // Reported for a document without a type declaration too, then with present false and both
    // marks at the same place; the DTD may still be one given through SetDTD.
    Owner.NoteDTD({DTD, present, begin, end});
}

void KVXML_ParserImp::ParseXMLDecl() {
    KVXML_Parser::XMLDeclInfoStruct info;
    SkipWhitespace();
    // The version has to come first. What follows may come in any order, and names other than
    // encoding and standalone are read and ignored.
    Match("version");
    ParseEq();
    info.Version = ParseQuotedString();
    SkipWhitespace();
    KV_String name, value;
    MarkType valueMark;
    while (ParsePseudoAttribute(name, value, valueMark)) {
        // Also kept in the parser, because ParseOptionalExternalID needs it to tell how file names
        // are spelled.
        if (name == "encoding")
            info.Encoding = DeclaredEncoding = value;
        else if (name == "standalone") {
            if (!(value == "yes") && !(value == "no"))
                Error("Standalone must have a value of either \"yes\" or \"no\".", valueMark);
            info.Standalone = value == "yes";
        }
    }
    Owner.NoteXMLDecl(info);
}

void KVXML_ParserImp::ParseMisc(bool allowElements) {
    // Stops without an error at the first thing it does not handle and leaves that to the caller.
    // Text spliced in by an include command is read by the same loop, so a file may supply
    // comments or further commands here.
    for (;;) {
        SkipWhitespace();
        if (!More())
            return;
        if (NextCharsMatch("<!--"))
            ParseComment();
        else if (NextCharsMatch("<?"))
            ParseProcessingInstruction();
        else if (NextCharsMatch("[-"))
            ParseExtensionCommand();
        else if (allowElements && Cur() == '<' && IsNameStart(PeekNext())) {
            // ParseElement expects the position on the name, behind the opening bracket.
            Adv();
            // Each element gets a validator of its own, so elements side by side at the top do not
            // restrict one another.
            auto validator = KVXML_DTDElementDeclaration::GetAnyElementContentValidator();
            ParseElement(validator);
        } else
            return;
    }
}

void KVXML_ParserImp::ParseDocTypeDecl() {
    ParseS();
    DocTypeName = ParseName();
    KV_String uri;
    MarkType uriMark;
    const bool external = ParseOptionalExternalID(uri, uriMark);
    SkipWhitespace();
    if (More() && Cur() == '[') {
        Adv();
        // The internal subset is read completely before the external one is loaded, so its
        // declarations are made first.
        ParseInternalSubset();
    }
    SkipWhitespace();
    if (external) {
        const KV_String subset = LoadExternal(uri, uriMark);
        const MarkType here = Pos();
        // Two texts go in at the same place, and the later one ends up in front. The input then
        // reads: the subset, the end marker, the rest of the declaration. The blank before the
        // marker keeps it apart from the subset's last characters.
        Insert(here, here, " EndExtSubset", "EndExtSubset", 0, uriMark);
        const MarkType again = Pos();
        Insert(again, again, subset, "loading external DTD subset \"" + uri + "\"", 0, uriMark);
        ParseOptionalTextDecl();
        ParseExtSubsetDecl();
        // ParseExtSubsetDecl stops in front of the marker and leaves it unread, so it is removed
        // here before the closing bracket is looked for.
        Match("EndExtSubset");
        SkipWhitespace();
    }
    Match(">");
}

void KVXML_ParserImp::ParseDocumentElement() {
    if (!More() || Cur() != '<')
        Error("Missing XML document root element");
    Adv();
    if (!DocTypeName.IsEmpty()) {
        const MarkType nameMark = Pos();
        // Read just to compare it with the declared name; the position then goes back, because
        // ParseElement reads the name again itself.
        const std::string_view name = ParseNameView();
        if (name != std::string_view(DocTypeName.GetCharPtr(), size_t(DocTypeName.GetLength())))
            Error("The XML document type definition name, \"" + DocTypeName +
                      "\", does not match the element type, \"" +
                      KV_String(name.data(), int32_t(name.size())) + "\", of the document root element.",
                  nameMark);
        Scanner.GotoMark(nameMark);
    }
    // From here on the DTD is complete, which the tables of names and steps rely on.
    InternDeclaredNames();
    auto validator = KVXML_DTDElementDeclaration::GetAnyElementContentValidator();
    ParseElement(validator);
}

KVXML_ParserImp::ElementRecordType &KVXML_ParserImp::RecordOfDepth() {
    // Relies on ElementDepth having been raised for the current element already; at zero the index
    // below would be out of range. A growing deque leaves the records of the outer elements in
    // place, and references to them stay valid.
    while (ElementRecords.size() < static_cast<size_t>(ElementDepth))
        ElementRecords.emplace_back();
    return ElementRecords[static_cast<size_t>(ElementDepth - 1)];
}

bool KVXML_ParserImp::ValidateChild(KVXML_DTDElementDeclaration::ContentValidator &parent,
                                    const KVXML_DTDElementDeclaration *declared, const KV_String &name) {
    // Without a declaration there is no stable address to use as a key, so the model is asked
    // directly.
    if (!declared)
        return parent.ValidateElement(name);
    // A declared name is known by its declaration.
    const TransitionCache::Key key{parent.GetDeclaration(), parent.GetContext(), declared};
    int32_t next = 0;
    if (Transitions.Find(key, next)) {
        parent.SetContext(next);
        return true;
    }
    // A refused step is not stored. It ends the parse anyway, and the model has to run to describe
    // the error.
    if (!parent.ValidateElement(name))
        return false;
    // Stores the state the model has reached, so a later hit can set it without running the model.
    Transitions.Add(key, parent.GetContext());
    return true;
}

// Collects all attributes of a tag before any is reported, since they are checked together and the
// element is announced first. Repeated names are not noticed here; that is the task of
// CheckNotRepeated.
void KVXML_ParserImp::ParseAttributes() {
    Attributes.Count = 0;
    while (More() && IsNameStart(Cur())) {
        NoteProgress();
        KVXML_Parser::AttributeInfoStruct &a = Attributes.Next();
        a.NameMark = Pos();
        std::string_view nameText;
        // The name has to be put into the record at once: the view may point into a shared buffer
        // that reading the value overwrites.
        if (const InternedNameTable::Entry *interned = ParseInternedName(nameText)) {
            Share(a.Name, interned->Name);
            Share(a.ExpandedName, interned->ExpandedName);
        } else {
            SetText(a.Name, nameText);
            a.ExpandedName = ExpandName(a.Name);
        }
        SkipWhitespace();
        MatchChar('=');
        SkipWhitespace();
        // Points at the opening quote and not at the first character of the value.
        a.ValueMark = Pos();
        ParseAttributeValue(a.Value);
        SkipWhitespace();
    }
}

void KVXML_ParserImp::CheckNotRepeated(size_t i) {
    const KVXML_Parser::AttributeInfoStruct &a = Attributes.Records[i];
    // Compares with earlier attributes only, so the error falls on the second occurrence, and
    // calling it for each index covers each pair once.
    for (size_t j = 0; j < i; ++j)
        if (SameName(Attributes.Records[j].Name, a.Name))
            Error("The attribute \"" + a.Name + "\" is defined more than once in the same XML element.",
                  a.NameMark);
}

void KVXML_ParserImp::ValidateAttributes(const KVXML_DTDElementDeclaration &declaration,
                                         const KV_String &name, KV_String &id) {
    // The record was used by an earlier element at this depth, whose ID must not be reported for
    // this one.
    if (!id.IsEmpty())
        id = KV_String();
    const bool validating = DTD.IsValidatingDTD();
    for (size_t i = 0; i < Attributes.Count; ++i) {
        CheckNotRepeated(i);
        // Without a validating DTD a repeated name is all that is checked; values stay as written
        // and the ID stays empty.
        if (!validating)
            continue;
        auto &a = Attributes.Records[i]; // checking may normalise the value
        const KVXML_DTDAttributeDeclaration *ad = declaration.GetAttributeDeclaration(a.Name);
        if (!ad)
            Error("\"" + a.Name + "\" is not a recognized attribute name for the XML element \"" + name +
                      "\".",
                  a.NameMark);
        if (!ad->CheckValue(a.Value)) {
            // The element's own name, where it has one, says which of many alike is damaged.
            KV_String text = KVXML_DTDAttributeDeclaration::GetLastErrorDescription();
            for (size_t j = 0; j < Attributes.Count; ++j)
                if (j != i && Attributes.Records[j].Name == "name")
                    text += "  The element is named \"" + Attributes.Records[j].Value + "\".";
            Error(text, a.NameMark);
        }
        // Taken after the check, so the reported ID is the value in the form the check has left
        // it.
        if (ad->GetAttType() == KVXML_DTDAttributeDeclaration::AttType_ID)
            Share(id, a.Value);
    }
}

void KVXML_ParserImp::AddDefaultAttributes(const KVXML_DTDElementDeclaration &declaration,
                                           const KV_String &name) {
    // Fixed before the loop because Next raises the count. Only attributes from the text need
    // comparing; those added here come from different declarations.
    const size_t written = Attributes.Count;
    for (const auto &ad : declaration.GetAttributeDeclarations()) {
        // Of interest are attributes with a default, which may have to be added, and required
        // ones, which may have to be reported as missing.
        if (!ad.HasDefaultValue() &&
            ad.GetDefaultConstraint() != KVXML_DTDAttributeDeclaration::AttDefault_Required)
            continue;
        bool present = false;
        for (size_t j = 0; j < written && !present; ++j)
            present = SameName(Attributes.Records[j].Name, ad.GetName());
        if (present)
            continue;
        if (ad.GetDefaultConstraint() == KVXML_DTDAttributeDeclaration::AttDefault_Required)
            Error("Missing XML attribute.  The XML attribute \"" + ad.GetName() +
                  "\" is required, and must appear in every \"" + name + "\" element.");
        KVXML_Parser::AttributeInfoStruct &a = Attributes.Next();
        // There is no place in the text to point at. The marks must be reset all the same, or the
        // reused record would show those of an earlier attribute.
        a.NameMark = MarkType();
        a.ValueMark = MarkType();
        Share(a.Name, ad.GetName());
        a.ExpandedName = ExpandName(a.Name);
        Share(a.Value, ad.GetDefaultValue());
    }
}

void KVXML_ParserImp::ParseEndTag(ElementRecordType &record) {
    // Still the name from the start tag: the elements in between wrote into the records of greater
    // depths.
    const KV_String &name = record.Begin.Name;
    const MarkType endName = Pos();
    const std::string_view endNameText = ParseNameView();
    // Compares a view with the stored name, so a matching end tag needs no new string.
    if (!SameChars(endNameText, std::string_view(name.GetCharPtr(), size_t(name.GetLength()))))
        Error("The XML element type specified in an end tag, \"" +
                  KV_String(endNameText.data(), int32_t(endNameText.size())) +
                  "\", does not match the type of the corresponding start tag, \"" + name + "\".",
              endName);
    SkipWhitespace();
    MatchChar('>');
    record.End.IsEmptyElement = false;
    record.End.Mark = endName;
    Owner.NoteElementEnd(record.End);
}

// Expects the position on the element's name. The owner sees the element's begin, its attributes,
// the close of the start tag, the content and the end, in this order. All checks of name, place
// and attributes come before the first of these calls, so a refused element is not announced.
void KVXML_ParserImp::ParseElement(KVXML_DTDElementDeclaration::ContentValidator &parent) {
    const MarkType nameMark = Pos();
    if (!More() || !IsNameStart(Cur()))
        Error("The name of an XML element type was expected.");
    // Nested elements nest calls of this method, so the limit also bounds the use of the call
    // stack.
    if (++ElementDepth > KVXML_MaximumElementNesting)
        Error("XML elements nest more than " + KV_ToString(KVXML_MaximumElementNesting) + " deep here.");
    NoteProgress();
    // What the callbacks are shown is written into this depth's record, whose strings are mostly
    // the same as the last element's at this depth.
    ElementRecordType &record = RecordOfDepth();
    KVXML_Parser::ElementBeginInfoStruct &begin = record.Begin;
    std::string_view nameText;
    const InternedNameTable::Entry *interned = ParseInternedName(nameText);
    if (interned) {
        Share(begin.Name, interned->Name);
        Share(begin.ExpandedName, interned->ExpandedName);
    } else {
        SetText(begin.Name, nameText);
        begin.ExpandedName = ExpandName(begin.Name);
    }
    begin.NameMark = nameMark;
    // A reference into the record, which stays in place while deeper elements add records of their
    // own.
    const KV_String &name = begin.Name;
    SkipWhitespace();
    ParseAttributes();

    // Elements whose names begin with "undefined" are taken as declared with any content.
    static constexpr std::string_view UndefinedPrefix = "undefined";
    const bool undefined = size_t(name.GetLength()) >= UndefinedPrefix.size() &&
                           SameChars(name.GetCharPtr(), UndefinedPrefix.data(), UndefinedPrefix.size());
    // Done before the lookup below, which is then meant to find the new declaration.
    if (undefined)
        DTD.DeclareAnyElement(name);
    // The entry's declaration saves the lookup by name. It is left aside for the names declared on
    // the fly, whose declaration may be newer than the table.
    const KVXML_DTDElementDeclaration *declared = interned && !undefined ? interned->Declaration : nullptr;
    const KVXML_DTDElementDeclaration *declaration =
        declared ? declared
                 : static_cast<const KVXML_DocumentTypeDefinition &>(DTD).GetElementDeclaration(name);
    if (!undefined) {
        if (!declaration)
            Error("\"" + name + "\" is not a recognized XML element type.", nameMark);
        // This also moves the parent's content model one step on, so it must run exactly once per
        // child. Elements with the special prefix skip it and leave the parent's state as it was.
        if (!ValidateChild(parent, declared, name)) {
            MarkType lt = nameMark;
            // One character back from the name is the opening bracket, so the error marks the
            // start of the tag.
            lt -= 1;
            Error(KVXML_DTDElementDeclaration::ContentValidator::GetLastErrorDescription(), lt);
        }
        // Checks come before the defaults are added, so the declared defaults themselves are not
        // run through the value check.
        ValidateAttributes(*declaration, name, begin.ID);
        AddDefaultAttributes(*declaration, name);
    } else {
        if (!begin.ID.IsEmpty())
            begin.ID = KV_String();
        for (size_t i = 0; i < Attributes.Count; ++i)
            CheckNotRepeated(i);
    }

    // The ID is known by now, although the attributes are reported after this call.
    Owner.NoteElementBegin(begin);
    // Callbacks may parse nothing further, but report from a list of this depth in case they reenter.
    std::swap(record.Attributes, Attributes);
    for (const auto &a : record.Attributes)
        Owner.NoteAttribute(a);
    Need();
    // Kept for the empty element, whose end is reported at the place where its tag closes.
    const MarkType tagEnd = Pos();
    bool empty = false;
    if (Cur() == '>')
        Adv();
    else if (Cur() == '/' && PeekNext() == '>') {
        Adv();
        Adv();
        empty = true;
    } else
        Error("Text marking the end of an XML element tag was expected: either \">\" to mark the end of a "
              "start tag, or \"/>\" to mark the end of an empty element tag.");
    KVXML_Parser::CloseOfElementBeginInfoStruct &close = record.Close;
    Share(close.Name, name);
    Share(close.ExpandedName, begin.ExpandedName);
    close.IsEmptyElement = empty;
    // Behind the closing bracket, which is where the content begins.
    close.Mark = Pos();
    Owner.NoteCloseOfElementBegin(close);
    Share(record.End.Name, name);
    Share(record.End.ExpandedName, begin.ExpandedName);
    if (empty) {
        // An empty element tag is content of nothing; its model must allow that.
        if (declaration && !declaration->GetContentValidator().ValidateEndOfContent())
            Error(KVXML_DTDElementDeclaration::ContentValidator::GetLastErrorDescription(), tagEnd);
        record.End.IsEmptyElement = true;
        record.End.Mark = tagEnd;
        Owner.NoteElementEnd(record.End);
        // This exit has to lower the depth as the normal one does, or later elements would use the
        // wrong records and reach the nesting limit early.
        --ElementDepth;
        return;
    }
    // Only a name with the special prefix can arrive here without a declaration; for others the
    // missing declaration was reported above.
    if (!declaration)
        declaration = KVXML_DocumentTypeDefinition::GetNonvalidatingElementDecleration();
    // The validator carries the state of this one element's content and is moved on by text and
    // children while ParseContent runs.
    auto validator = declaration->GetContentValidator();
    ParseContent(validator, false, declaration);
    // ParseContent has consumed the opening bracket and the slash, so the position is on the name
    // of the end tag.
    ParseEndTag(record);
    --ElementDepth;
}

namespace {

// At "&#" with the reference ending inside the text before end: answers the character and the
// text after the ";"; null for anything else, which is read the general way (errors included).
// Up to this many digits the value cannot leave the 32-bit range; longer runs go the general way.
const char *ScanCharReference(const char *p, const char *end, char &byte) {
    // The shortest reference, "&#1;", has four characters. The test also makes the direct look at
    // the character after "&#" valid.
    if (end - p < 4 || p[1] != '#')
        return nullptr;
    p += 2;
    const bool hex = *p == 'x';
    if (hex)
        ++p;
    const int32_t most = hex ? 7 : 9;
    uint32_t value = 0;
    int32_t count = 0;
    for (; p < end; ++p) {
        const char c = *p;
        uint32_t digit;
        if (c >= '0' && c <= '9')
            digit = static_cast<uint32_t>(c - '0');
        else if (hex && c >= 'a' && c <= 'f')
            digit = static_cast<uint32_t>(c - 'a' + 10);
        else if (hex && c >= 'A' && c <= 'F')
            digit = static_cast<uint32_t>(c - 'A' + 10);
        else if (c == ';' && count > 0) {
            // A character the code page lacks is read the general way, which names it.
            return KVXML_CharacterReferenceByte(value, &byte) ? p + 1 : nullptr;
        } else
            return nullptr;
        // Decimal references with ten digits or more are given back, although the number might be
        // small because of leading zeros; the general way then decides.
        if (++count > most)
            return nullptr;
        value = value * (hex ? 16 : 10) + digit;
    }
    // The section ended inside the reference, which may go on in the next one.
    return nullptr;
}

} // namespace

void KVXML_ParserImp::ParseAttributeValue(KV_String &result) {
    if (!More() || (Cur() != '"' && Cur() != '\''))
        Error("A quote-delimited attribute value was expected.  Either single quotes ' or double quotes \" "
              "can be used to delimit attribute values.");
    const char q = Cur();
    Adv();
    const MarkType start = Pos();
    // A buffer shared by all values, which keeps its memory from one to the next; it is emptied
    // here and copied out before the method returns.
    std::string &value = ValueBuffer;
    value.clear();
    // Most values end in the section they start in and hold no reference but character
    // references: those are read in place. The first other reference, or the section's end, hands
    // the rest to the general way.
    if (start.SectionP && start.CharP < start.SectionP->EndP) {
        const char *p = start.CharP;
        const char *end = start.SectionP->EndP;
        // Start of the characters not yet copied to the buffer. They are appended in one go when a
        // reference or the end of the value is met.
        const char *run = p;
        bool assembled = false;
        while (p < end) {
            const char c = *p;
            if (c == q) {
                // A value without references never touches the buffer and goes straight from the
                // input to the result.
                if (assembled) {
                    value.append(run, p);
                    SetText(result, value);
                } else
                    SetText(result, run, static_cast<size_t>(p - run));
                // The scanner has not moved during the scan, so it is set on the closing quote and
                // steps over it.
                MarkType close = start;
                close.CharP = p;
                Scanner.GotoMark(close);
                Adv();
                return;
            }
            if (c == '&' && ExpandEntities) {
                char byte = 0;
                const char *after = ScanCharReference(p, end, byte);
                if (!after)
                    break;
                // For a value written a&#45;b the run "a" is appended, then the byte for 45, a
                // dash, and the run starts again at "b"; the closing quote adds that and the
                // result is "a-b".
                value.append(run, p);
                value += byte;
                assembled = true;
                p = run = after;
                continue;
            }
            ++p;
        }
        // What has been read so far goes into the buffer and the scanner is moved to the same
        // point, so the general loop continues without losing or repeating a character.
        value.append(run, p);
        MarkType here = start;
        here.CharP = p;
        Scanner.GotoMark(here);
    }
    // The source the opening quote belongs to; the closing quote has to come from the same one.
    const KV_AbstractTextStreamParser::DataSourceType *home = start.SectionP->DataSource;
    MarkType runStart = Pos();
    // Copies the characters between runStart and the position. It has to run before a reference is
    // read or replaced, as its source text must not become part of the value.
    auto flush = [&]() {
        if (!(runStart == Pos())) {
            const char *text = nullptr;
            int32_t length = 0;
            Scanner.GetTextAsCharSequence(runStart, Pos(), text, length);
            value.append(text, static_cast<size_t>(length));
        }
    };
    for (;;) {
        Need();
        const char c = Cur();
        if (c == q) {
            MarkType here = Pos();
            // At a border between sections the mark could still name the neighbouring source;
            // normalizing makes the comparison with home reliable.
            here.Normalize();
            if (here.SectionP->DataSource == home) {
                flush();
                Adv();
                SetText(result, value);
                return;
            }
            // A quote that came in with an entity's text is plain data: it stays in the run and
            // the value goes on.
            Adv();
        } else if (c == '&' && ExpandEntities) {
            const char next = PeekNext();
            if (next == '#') {
                flush();
                // The byte goes into the value directly and is not read again, so a quote or an
                // ampersand written this way neither ends the value nor starts another reference.
                value += ParseCharReference();
                runStart = Pos();
            } else if (IsNameStart(next)) {
                flush();
                // The replacement text is read by this same loop, so references inside it are
                // expanded in turn.
                ExpandEntityReference();
                runStart = Pos();
            } else
                Adv();
        } else
            Adv();
    }
}

void KVXML_ParserImp::ReportText(const MarkType &start, const MarkType &end, bool sawCR,
                                 KVXML_DTDElementDeclaration::ContentValidator &validator,
                                 bool hasElementContent) {
    // Nothing lies between the marks, as happens when one tag follows another. The cheap
    // comparison of pointers comes first because this is frequent.
    if ((start.SectionP == end.SectionP && start.CharP == end.CharP) || start == end)
        return;
    if (hasElementContent && !PassElementContentWhitespace) {
        // Whitespace between elements is checked and dropped without becoming a string.
        const char *p = start.CharP;
        int32_t length = static_cast<int32_t>(end.CharP - start.CharP);
        // Text that runs over a splice is not contiguous, so the pointer difference above means
        // nothing for it and both pointer and length are fetched anew.
        if (start.SectionP != end.SectionP)
            Scanner.GetTextAsCharSequence(start, end, p, length);
        int32_t i = 0;
        while (i < length && IsWhite(p[i]))
            ++i;
        if (i == length)
            return;
    }
    KV_String text = Scanner.GetText(start, end);
    if (text.IsEmpty())
        return;
    if (!validator.ValidatePCData(text)) {
        MarkType at = start;
        // The validator answers an offset within the text, which is added to the start to find the
        // place. This holds because carriage returns are still in the text at this point; removing
        // them earlier would shift the place.
        at += KVXML_DTDElementDeclaration::ContentValidator::GetLastErrorLocation();
        Error(KVXML_DTDElementDeclaration::ContentValidator::GetLastErrorDescription(), at);
    }
    if (hasElementContent && !PassElementContentWhitespace)
        return;
    if (sawCR)
        text = KV_StringSubs::RemoveCarriageReturns(text);
    Owner.NoteText({text, start, end});
}

// Reads content up to and including the opening bracket and slash of the end tag, whose name is
// left to ParseEndTag. Text is not reported piece by piece: runStart marks where the unreported
// text begins, and it is handed over when markup or a command interrupts it.
void KVXML_ParserImp::ParseContent(KVXML_DTDElementDeclaration::ContentValidator &validator, bool topLevel,
                                   const KVXML_DTDElementDeclaration *declaration) {
    const bool hasElementContent = declaration && declaration->HasElementContent();
    MarkType runStart = Pos();
    bool sawCR = false;
    for (;;) {
        if (!More()) {
            // Only a document subset may simply end; inside an element the end tag is missing.
            if (topLevel) {
                ReportText(runStart, Pos(), sawCR, validator, hasElementContent);
                return;
            }
            EndOfFile();
        }
        const char c = Cur();
        if (c == '\r') {
            sawCR = true;
            Adv();
        } else if (c == '&' && ExpandEntities) {
            const char next = PeekNext();
            if (next == '#') {
                const MarkType begin = Pos();
                const char byte = ParseCharReference();
                const KV_String digits = Scanner.GetText(begin, Pos());
                // The reference is replaced by its character and reading goes on behind it, so
                // "&#60;" gives a "<" that is text and starts no tag. The run is not interrupted:
                // a&#60;b is reported as the single text "a<b". For "&#65;", 5 characters long,
                // the name of the source uses the "65".
                Insert(begin, Pos(), KV_String(byte),
                       "parsing XML character reference " + digits.Remainder(2).Left(digits.GetLength() - 3),
                       KV_AbstractTextStreamParser::Option_ContinueAfterSplice, begin, false);
            } else if (IsNameStart(next)) {
                // The text now in place of the reference is read by this loop, and markup in it is
                // treated like markup in the document.
                ExpandEntityReference();
            } else
                Adv();
        } else if (c == '<') {
            const MarkType lt = Pos();
            // The text before the markup must be reported first, or the owner would get the events
            // in the wrong order.
            ReportText(runStart, lt, sawCR, validator, hasElementContent);
            Adv();
            Need();
            const char d = Cur();
            if (d == '/') {
                // The content model may still be waiting for a required child, which shows only
                // now.
                if (!validator.ValidateEndOfContent())
                    Error(KVXML_DTDElementDeclaration::ContentValidator::GetLastErrorDescription());
                Adv();
                if (topLevel) {
                    // An end tag at the top level of a subset ends the parse.
                    while (More())
                        Adv();
                }
                return;
            } else if (IsNameStart(d)) {
                // This element's validator is the child's parent validator, through which the
                // child's name is checked.
                ParseElement(validator);
            } else if (d == '!') {
                Adv();
                Need();
                if (Cur() == '-') {
                    Adv();
                    Match("-");
                    ParseComment();
                } else if (Cur() == '[') {
                    Adv();
                    Match("CDATA[");
                    ParseCDATA(lt, validator, hasElementContent);
                } else
                    Error(KV_String("Unexpected character '") + KV_String(Cur()) + "'.");
            } else if (d == '?') {
                Adv();
                ParseProcessingInstruction();
            } else
                Error("The greater-than character '<' can only be used to denote the start of XML "
                      "markup.\n\nIf you intended for a literal greater-than character to appear at this "
                      "location, use the &lt; entity in place of the greater-than character.");
            // Whatever was just read has been reported by its own method, so the next text starts
            // here with a clean flag.
            runStart = Pos();
            sawCR = false;
        } else if (c == '[' && PeekNext() == '-') {
            ReportText(runStart, Pos(), sawCR, validator, hasElementContent);
            Adv();
            Adv();
            ParseExtensionCommand();
            runStart = Pos();
            sawCR = false;
        } else {
            // The character is known to be text here, even when it is a "[" or an "&" that starts
            // nothing, so one step passes it and the fast scan goes on. The scan has to stop at
            // each character that has a branch above; a new branch needs its character added here.
            Adv();
            SkipInSection([](char d) { return d != '\r' && d != '&' && d != '<' && d != '['; });
        }
    }
}

void KVXML_ParserImp::ParseCDATA(const MarkType &lt, KVXML_DTDElementDeclaration::ContentValidator &validator,
                                 bool hasElementContent) {
    Owner.NoteCDATABegin({lt});
    const MarkType start = Pos();
    bool sawCR = false;
    int32_t brackets = 0;
    // Places of the last two brackets. In "a]]]>" the third bracket makes the second one
    // beforeLast, so the text ends in front of it and is "a]"; the first bracket belongs to the
    // text.
    MarkType last, beforeLast;
    for (;;) {
        if (!More())
            Error("The text \"]]>\", marking the close of an XML CDATA section, was not found.", lt);
        const char c = Cur();
        if (c == ']') {
            beforeLast = last;
            last = Pos();
            ++brackets;
        } else if (c == '>' && brackets >= 2) {
            const MarkType end = beforeLast;
            Adv();
            // Goes through the same checks as other text, so an element that allows no text
            // refuses it in this form as well. References are not looked for.
            ReportText(start, end, sawCR, validator, hasElementContent);
            Owner.NoteCDATAEnd({Pos()});
            return;
        } else {
            if (c == '\r')
                sawCR = true;
            brackets = 0;
        }
        Adv();
    }
}

void KVXML_ParserImp::ParseComment() {
    const MarkType start = Pos();
    for (;;) {
        if (!More())
            Error("The closing \"-->\" on an XML comment was not found.", start);
        if (Cur() == '-') {
            // Remembers where the possible closing mark begins, so that the reported text ends in
            // front of its dashes.
            const MarkType dashes = Pos();
            Adv();
            if (More() && Cur() == '-') {
                Adv();
                Need();
                if (Cur() == '>') {
                    const KV_String text = Scanner.GetText(start, dashes);
                    Adv();
                    Owner.NoteComment({text, start, dashes});
                    return;
                }
            }
            continue;
        }
        Adv();
    }
}

void KVXML_ParserImp::ParseProcessingInstruction() {
    const MarkType targetMark = Pos();
    const KV_String target = ParseName();
    // The real declaration is taken by ParseProlog at the very start, so one that arrives here
    // stands in the wrong place.
    if (KV_ToLower(target) == "xml")
        Error("An XML Declaration can only appear at the start of an XML document.", targetMark);
    KV_String data;
    MarkType dataMark;
    // Without whitespace after the target there is no data, and the closing mark must follow at
    // once; data stays empty and its mark unset.
    if (!More() || !IsWhite(Cur())) {
        Match("?>");
    } else {
        SkipWhitespace();
        dataMark = Pos();
        for (;;) {
            if (!More())
                Error("The closing \"?>\" on an XML processing instruction was not found.", targetMark);
            if (Cur() == '?' && PeekNext() == '>')
                break;
            Adv();
        }
        data = Scanner.GetText(dataMark, Pos());
        Adv();
        Adv();
    }
    Owner.NoteProcessingInstruction({target, data, targetMark, dataMark});
}

// ---------------------------------------------------------------------------------------------
// Extension commands

KV_String KVXML_ParserImp::ParseExtensionString(const MarkType &start) {
    // Answers the text up to the matching "-]", which is consumed. Commands may be nested: in "a
    // [-b-] c-]" the depth goes from 1 to 2, back to 1, and the last mark ends the text as "a
    // [-b-] c".
    const MarkType textStart = Pos();
    int32_t depth = 1;
    char previous = '\0';
    for (;;) {
        if (!More())
            Error("The closing \"-]\" on an XML command was not found.", start);
        const char c = Cur();
        if (c == '-' && previous == '[') {
            ++depth;
            // Forgetting the dash keeps "[-]" from opening and closing a command with one and the
            // same dash.
            previous = '\0';
        } else if (c == ']' && previous == '-') {
            if (--depth == 0) {
                MarkType end = Pos();
                // The position is on the bracket, so one step back leaves the closing dash out of
                // the text.
                end -= 1;
                const KV_String text = Scanner.GetText(textStart, end);
                Adv();
                return text;
            }
            previous = '\0';
        } else
            previous = c;
        Adv();
    }
}

void KVXML_ParserImp::ParseParameters() {
    // Reads name = 'value' pairs through the closing "-]". References in the values are kept as
    // written and are expanded where the variable is used.
    Parameters.clear();
    for (;;) {
        SkipWhitespace();
        if (NextCharsMatch("-]"))
            return;
        const KV_String name = ParseExtensionName();
        SkipWhitespace();
        Match("=");
        SkipWhitespace();
        const KV_String value = ParseQuotedString();
        Parameters.push_back({name, value});
    }
}

void KVXML_ParserImp::ParseExtensionCommand() {
    const MarkType start = Pos();
    // With commands switched off the whole command is reported as text and has no effect on the
    // input or the variables.
    if (!ProcessExtensionCommands) {
        const KV_String text = ParseExtensionString(start);
        Owner.NoteExtensionCommand({text, start});
        return;
    }
    const KV_String name = ParseExtensionName();
    SkipWhitespace();
    if (name == "include") {
        const MarkType argument = Pos();
        const KV_String file = ParseQuotedString();
        KV_String resolved;
        try {
            // Resolved before the parameters are read, from the folder of the text that holds the
            // command.
            resolved = KVXML_ResolveReference(file, GetContextURIs());
        } catch (const KV_Exception &e) {
            // Recognizes the case by the wording that KVXML_ResolveReference throws, so the two
            // texts have to be changed together.
            if (e.GetDescription().Contains("could not be found"))
                Error("The file \"" + file + "\" could not be found.", argument);
            Error(e.GetDescription(), argument);
        }
        // Only files can be included; a name that leads to a built-in resource counts as not
        // found.
        if (resolved.BeginsWith("intres:"))
            Error("The file \"" + file + "\" could not be found.", argument);
        // Also consumes the end of the command, so the file's text is inserted behind it and not
        // inside it.
        ParseParameters();
        // Reported before the file is loaded, so the owner learns of the include even when reading
        // fails.
        Owner.NoteExtensionCommand_Include({file, argument});
        KV_String text;
        try {
            text = KV_LoadFileIntoString(resolved);
        } catch (const KV_Exception &e) {
            Error(e.GetDescription(), argument);
        }
        const MarkType here = Pos();
        Insert(here, here, text, "reading file \"" + file + "\"", 0, argument);
        // The position is now in the inserted text, so this opens the file's own scope. The
        // context and the parameters defined next belong to it and vanish with the end of the
        // file; without the call they would land in the including text's scope.
        UpdateScopes();
        // From here on references resolve against the included file's folder: a file included from
        // sub finds its neighbours in sub.
        DefineContextURI(KV_AbsoluteURI(KV_FileName(resolved)).GetURI());
        for (const auto &p : Parameters)
            DefineValue(p.Name, p.Value);
    } else if (name == "call") {
        const MarkType nameMark = Pos();
        const KV_String variable = ParseExtensionName();
        UpdateScopes();
        KV_String value;
        // Looks at variables alone; an entity declared in the DTD cannot be called.
        if (!GetValue(variable, value))
            Error("The XML entity \"" + variable + "\" is not defined.", nameMark);
        SkipWhitespace();
        ParseParameters();
        const MarkType here = Pos();
        Insert(here, here, value, "parsing entity variable " + variable, 0, nameMark);
        // As with an include, the parameters are to be seen only while the called text is read.
        UpdateScopes();
        for (const auto &p : Parameters)
            DefineValue(p.Name, p.Value);
    } else if (name == "define" || name == "defdefine") {
        UpdateScopes();
        const KV_String variable = ParseExtensionName();
        SkipWhitespace();
        Need();
        KV_String value;
        // The value is either quoted or everything up to the matching "-]", without the whitespace
        // at its end. The second form may hold commands, which are stored as text and carried out
        // when the variable is used.
        if (Cur() == '"' || Cur() == '\'') {
            value = ParseQuotedString();
            SkipWhitespace();
            Match("-]");
        } else
            value = KV_StringSubs::StripWhiteSpace(ParseExtensionString(start), Strip_Trailing);
        KV_String existing;
        // "defdefine" gives a default: it does nothing when the variable is visible from any open
        // scope, so a value passed as a parameter by an include stays in force.
        if (name == "define" || !GetValue(variable, existing))
            DefineValue(variable, value);
    } else
        Error("Unrecognized KV extension command \"" + name + "\".", start);
}

// ---------------------------------------------------------------------------------------------
// DTD markup declarations

KVXML_Parser::TextDeclInfoStruct KVXML_ParserImp::ParseOptionalTextDecl() {
    // Answers the encoding and the number of characters the declaration takes up, which is 0
    // without one, so that a caller can cut it off the text.
    const MarkType start = Pos();
    if (!NextCharsMatch("<?xml"))
        return {"UTF-8", 0};
    KVXML_Parser::TextDeclInfoStruct info;
    SkipWhitespace();
    if (NextCharsMatch("version")) {
        ParseEq();
        ParseQuotedString();
        SkipWhitespace();
    }
    KV_String name, value;
    MarkType valueMark;
    while (ParsePseudoAttribute(name, value, valueMark))
        if (name == "encoding")
            info.Encoding = value;
    // Counted from the first character through the closing mark: for an encoding of "UTF-8"
    // written with one blank and no version this is 24.
    info.Length = Pos() - start;
    if (info.Encoding.IsEmpty())
        Error("An XML Text Declaration must specify the character encoding.  Example of a valid text "
              "declaration:  <?xml encoding=\"UTF-8\"?>");
    return info;
}

// Handles one declaration, comment, instruction or parameter reference; false means that none was
// found and nothing consumed. After a reference the inserted text is next in the input, so the
// following call reads the declarations in it.
bool KVXML_ParserImp::ParseMarkupDecl() {
    if (NextCharsMatch("<!ELEMENT"))
        ParseElementDecl();
    else if (NextCharsMatch("<!ATTLIST"))
        ParseAttlistDecl();
    else if (NextCharsMatch("<!ENTITY"))
        ParseEntityDecl();
    else if (NextCharsMatch("<!NOTATION"))
        SkipWhitespace(); // not supported: the next character is then unrecognized
    else if (NextCharsMatch("<!--"))
        ParseComment();
    else if (NextCharsMatch("<?"))
        ParseProcessingInstruction();
    else if (More() && Cur() == '%')
        ParsePEReference();
    else
        return false;
    return true;
}

// Begins behind the opening bracket and consumes the closing one. Whitespace is skipped after each
// declaration because ParseMarkupDecl does not do so itself.
void KVXML_ParserImp::ParseInternalSubset() {
    SkipWhitespace();
    if (NextCharsMatch("]"))
        return;
    for (;;) {
        if (!ParseMarkupDecl()) {
            // Tells a subset that was never closed from one that holds something unknown.
            if (!More())
                Error("The closing square bracket \"]\" marking the end of the XML DTD internal subset was "
                      "not found.");
            Error("Unrecognized DTD markup declaration found.");
        }
        SkipWhitespace();
        if (NextCharsMatch("]"))
            return;
    }
}

void KVXML_ParserImp::ParseExtSubsetDecl() {
    for (;;) {
        SkipWhitespace();
        // A DTD read on its own ends with the input; one loaded for a document ends at the marker
        // that ParseDocTypeDecl put behind it.
        if (!More())
            return;
        {
            const MarkType here = Pos();
            if (NextCharsMatch("EndExtSubset")) {
                // The marker is left in place for the caller, which expects to read it.
                Scanner.GotoMark(here);
                return;
            }
        }
        if (!ParseMarkupDecl())
            Error("Unrecognized DTD markup declaration found.");
    }
}

int32_t KVXML_ParserImp::ParsePEReference() {
    const MarkType begin = Pos();
    Match("%");
    const MarkType nameMark = Pos();
    const KV_String name = ParseName();
    Match(";");
    const MarkType end = Pos();
    if (const KVXML_DTDParsedEntityDeclaration *entity = DTD.GetParameterParsedEntity(name))
        return InsertEntityText(*entity, begin, end, nameMark);
    // Treated like an unknown general entity: an error with a validating DTD, otherwise the
    // reference is taken out.
    if (DTD.IsValidatingDTD())
        Error("The XML parameter entity \"%" + name + ";\" is not defined.", nameMark);
    Scanner.SpliceOut(begin, end);
    return 0;
}

bool KVXML_ParserImp::ParseOptionalExternalID(KV_String &uri, MarkType &mark) {
    SkipWhitespace();
    if (NextCharsMatch("SYSTEM")) {
        SkipWhitespace();
    } else if (NextCharsMatch("PUBLIC")) {
        SkipWhitespace();
        // The public identifier is read to get past it and then dropped; the system identifier
        // alone locates the text.
        ParseQuotedString();
        SkipWhitespace();
    } else
        return false;
    // Points at the identifier's opening quote, where a failure to load it is reported.
    mark = Pos();
    uri = ParseQuotedString();
    // A UTF-8 document spells a file name outside ASCII in UTF-8, the program's names are in its
    // code page: without the conversion the name would stand for another file.
    const KV_String encoding = KV_ToLower(DeclaredEncoding);
    // A document that names another encoding keeps the name's bytes as they are.
    if (encoding.IsEmpty() || encoding == "utf-8" || encoding == "utf8")
        uri = KV_Utf8FileTextToCodePage(uri);
    return true;
}

void KVXML_ParserImp::ParseElementDecl() {
    ParseS();
    ParsePEReferenceIfPresent();
    const KV_String name = ParseName();
    ParseS();
    ParsePEReferenceIfPresent();
    const MarkType specMark = Pos();
    if (NextCharsMatch("EMPTY"))
        DTD.DeclareEmptyElement(name);
    else if (NextCharsMatch("ANY"))
        DTD.DeclareAnyElement(name);
    else if (More() && Cur() == '(') {
        // Looks behind the parenthesis to see whether "#PCDATA" follows, then goes back, because
        // both branches read the model from its opening parenthesis.
        Adv();
        SkipWhitespaceAndPE();
        const bool mixed = More() && Cur() == '#';
        Scanner.GotoMark(specMark);
        if (mixed) {
            Match("(");
            SkipWhitespaceAndPE();
            Match("#PCDATA");
            SkipWhitespace();
            // Collects the element names allowed among the text: for (#PCDATA | b | i)* these are
            // b and i.
            std::vector<KV_String> names;
            while (!NextCharsMatch(")")) {
                SkipWhitespaceAndPE();
                Match("|");
                SkipWhitespaceAndPE();
                names.push_back(ParseName());
                SkipWhitespace();
            }
            NextCharsMatch("*");
            DTD.DeclareMixedElement(name, names);
        } else {
            KVXML_ElementContentModel model;
            ParseContentParticle(model);
            // Has to come after the whole model was pushed and before the declaration takes it.
            model.FinishDefinition();
            DTD.DeclareElementContentElement(name, model);
        }
    } else
        Error("Expected an element content model: either EMPTY, ANY, Mixed, or Element Content.", specMark);
    SkipWhitespace();
    Match(">");
}

// Builds the model in postfix order: names are pushed and operators then combine what was pushed
// last. (a,(b|c)*) pushes a, b and c, joins the last two by "or", applies "zero or more" to that,
// and joins a and the result as a sequence. Each call leaves one finished piece behind, which the
// caller counts.
void KVXML_ParserImp::ParseContentParticle(KVXML_ElementContentModel &model) {
    SkipWhitespaceAndPE();
    if (More() && Cur() == '(') {
        Adv();
        SkipWhitespaceAndPE();
        ParseContentParticle(model);
        SkipWhitespaceAndPE();
        int32_t count = 1;
        char kind = '\0';
        for (;;) {
            Need();
            const char c = Cur();
            if (c == ')') {
                Adv();
                break;
            }
            // The kind stays zero until the first separator is met, which is why the message then
            // offers both.
            if (c != ',' && c != '|')
                Error(kind == ','   ? "\",\" expected."
                      : kind == '|' ? "\"|\" expected."
                                    : "\",\" or \"|\" expected.");
            // The first separator settles the kind of the group; mixing commas and bars in one
            // pair of parentheses is an error.
            if (kind == '\0')
                kind = c;
            else if (c != kind)
                Error(kind == ',' ? "\",\" expected." : "\"|\" expected.");
            Adv();
            SkipWhitespaceAndPE();
            ParseContentParticle(model);
            SkipWhitespaceAndPE();
            ++count;
        }
        // A group with one member is that member, so there is nothing to combine.
        if (count > 1) {
            if (kind == '|')
                model.ApplyOrOperator(count);
            else
                model.ApplySequenceOperator(count);
        }
    } else
        model.PushElement(ParseName());
    // Applies to a name and to a group alike, as the piece just built is the last one pushed.
    SkipWhitespaceAndPE();
    if (NextCharsMatch("?"))
        model.ApplyZeroOrOneOperator();
    else if (NextCharsMatch("*"))
        model.ApplyZeroOrMoreOperator();
    else if (NextCharsMatch("+"))
        model.ApplyOneOrMoreOperator();
}

void KVXML_ParserImp::ParseAttlistDecl() {
    SkipWhitespaceAndPE();
    const MarkType nameMark = Pos();
    const KV_String elementName = ParseName();
    // The element has to be declared before its attribute list, since the attributes are stored in
    // its declaration.
    KVXML_DTDElementDeclaration *element =
        DTD.IsValidatingDTD() ? DTD.GetElementDeclaration(elementName) : nullptr;
    if (!element)
        Error("\"" + elementName + "\" is not a recognized XML element type.", nameMark);
    SkipWhitespaceAndPE();
    while (!NextCharsMatch(">")) {
        SkipWhitespaceAndPE();
        KVXML_DTDAttributeDeclaration a(ParseName());
        SkipWhitespaceAndPE();
        // Reads names separated by bars up to the closing parenthesis; the opening one has been
        // consumed by the caller.
        auto parseList = [&]() {
            std::vector<KV_String> names;
            SkipWhitespaceAndPE();
            for (;;) {
                names.push_back(ParseName());
                SkipWhitespaceAndPE();
                if (NextCharsMatch(")"))
                    break;
                Match("|");
                SkipWhitespaceAndPE();
            }
            return names;
        };
        // The order of the tests matters because NextCharsMatch accepts prefixes: with "ID" tried
        // before "IDREFS", the letters "REFS" would be left over and taken for something else. The
        // same holds for "NMTOKEN" and "NMTOKENS".
        if (NextCharsMatch("CDATA"))
            a.SetAttType_String();
        else if (NextCharsMatch("("))
            a.SetAttType_Enumerated_Enumeration(parseList());
        else if (NextCharsMatch("NOTATION")) {
            ParseS();
            ParsePEReferenceIfPresent();
            Match("(");
            SkipWhitespace();
            a.SetAttType_Enumerated_Notation(parseList());
        } else if (NextCharsMatch("IDREFS"))
            a.SetAttType_Tokenized_IDREFS();
        else if (NextCharsMatch("IDREF"))
            a.SetAttType_Tokenized_IDREF();
        else if (NextCharsMatch("ID"))
            a.SetAttType_Tokenized_ID();
        else if (NextCharsMatch("ENTITY"))
            a.SetAttType_Tokenized_ENTITY();
        else if (NextCharsMatch("ENTITIES"))
            a.SetAttType_Tokenized_ENTITIES();
        else if (NextCharsMatch("NMTOKENS"))
            a.SetAttType_Tokenized_NMTOKENS();
        else if (NextCharsMatch("NMTOKEN"))
            a.SetAttType_Tokenized_NMTOKEN();
        else
            Error("Attribute type expected: either CDATA, NOTATION, ID, IDREF, IDREFS, ENTITY, "
                  "ENTITIES, NMTOKEN, NMTOKENS, or an enumeration.");
        SkipWhitespaceAndPE();
        const MarkType defaultMark = Pos();
        Need();
        if (Cur() == '#') {
            Adv();
            const bool required = NextCharsMatch("REQUIRED");
            if (required || NextCharsMatch("IMPLIED")) {
                if (required)
                    a.SetAttDefaultConstraint_Required();
                else
                    a.SetAttDefaultConstraint_Implied();
                SkipWhitespaceAndPE();
                // Catches a value written after these words here, where the cause can be named; it
                // would otherwise be read as the start of the next attribute.
                if (More() && (Cur() == '"' || Cur() == '\''))
                    Error(
                        "A default attribute value cannot be supplied for attributes that are declared to be "
                        "#REQUIRED or #IMPLIED.");
            } else if (NextCharsMatch("FIXED")) {
                ParseS();
                ParsePEReferenceIfPresent();
                // References in a default are expanded now, once, with the entities known at this
                // point of the DTD.
                a.SetAttDefaultConstraint_Fixed(ParseAttributeValue());
            } else
                Error("Expected a attribute default declaration type: either #REQUIRED, #IMPLIED, or #FIXED.",
                      defaultMark);
        } else if (Cur() == '"' || Cur() == '\'')
            a.SetAttDefaultConstraint_Defaulted(ParseAttributeValue());
        // An ID must differ from element to element, which a shared default would contradict.
        if (a.GetAttType() == KVXML_DTDAttributeDeclaration::AttType_ID && a.HasDefaultValue())
            Error("ID attributes must be declared as either #REQUIRED or #IMPLIED.  They cannot have a "
                  "default value.",
                  defaultMark);
        element->DeclareAttribute(a);
        SkipWhitespaceAndPE();
    }
}

// Parameter and character references are replaced while the value is read, while a general
// reference stays as written until the entity is used. The value a&#45;&b; is stored as "a-&b;".
KV_String KVXML_ParserImp::ParseEntityValue() {
    if (!More() || (Cur() != '"' && Cur() != '\''))
        Error("A quote-delimited string was expected.  Either single quotes ' or double quotes \" can be "
              "used to delimit strings.");
    const char q = Cur();
    const MarkType open = Pos();
    Adv();
    const KV_AbstractTextStreamParser::DataSourceType *home = Pos().SectionP->DataSource;
    KV_String value;
    for (;;) {
        if (!More())
            QuoteNotClosed(q, open);
        const char c = Cur();
        if (c == q) {
            MarkType here = Pos();
            here.Normalize();
            // As in attribute values, only a quote from the text that opened the value closes it;
            // one brought in by a parameter entity is kept as a character.
            if (here.SectionP->DataSource == home) {
                Adv();
                return value;
            }
            value += c;
            Adv();
        } else if (c == '%' && IsNameStart(PeekNext())) {
            // The inserted text is read by this loop, so its characters become part of the value
            // without further steps.
            ParsePEReference();
        } else if (c == '&' && PeekNext() == '#') {
            value += ParseCharReference();
        } else {
            value += c;
            Adv();
        }
    }
}

namespace {
KV_String LoadEntityText(const KV_String &systemIdentifier, const std::vector<KV_String> &contexts) {
    KV_String text = KVXML_LoadReference(systemIdentifier, contexts);
    // A second parser over the loaded text is used just to measure its text declaration, which
    // must not appear in the entity's replacement text.
    KVXML_Parser declParser(text, "reading " + systemIdentifier, 1);
    const KVXML_Parser::TextDeclInfoStruct info = declParser.ParseOptionalTextDecl();
    return text.Remainder(info.Length);
}
} // namespace

void KVXML_ParserImp::ParseEntityDecl() {
    ParseS();
    const bool parameter = NextCharsMatch("%");
    if (parameter) {
        ParseS();
        ParsePEReferenceIfPresent();
    }
    const KV_String name = ParseName();
    ParseS();
    ParsePEReferenceIfPresent();
    KV_String uri;
    MarkType uriMark;
    if (ParseOptionalExternalID(uri, uriMark)) {
        // Taken now and stored with the entity, because it may be loaded much later, when the
        // position is in another file; the reference has to resolve against the file that declares
        // it.
        const std::vector<KV_String> contexts = GetContextURIs();
        if (parameter)
            DTD.DeclareExternalParameterParsedEntity(name, uri, contexts, LoadEntityText);
        else
            DTD.DeclareExternalGeneralParsedEntity(name, uri, contexts, LoadEntityText);
    } else {
        const KV_String value = ParseEntityValue();
        if (parameter)
            DTD.DeclareInternalParameterParsedEntity(name, value);
        else
            DTD.DeclareInternalGeneralParsedEntity(name, value);
    }
    SkipWhitespace();
    Match(">");
}

// ---------------------------------------------------------------------------------------------
// The public face

namespace {
KV_String NameOr(const KV_String &name, const char *fallback) {
    return name.IsEmpty() ? KV_String(fallback) : name;
}
// Made absolute and normalized first, so that the context does not depend on how the caller
// spelled the path.
KV_String FileContext(const KV_FileName &fileName) {
    return KV_AbsoluteURI(KV_FileName(NormalizePath(fileName.GetAbsolutePathName()))).GetURI();
}
} // namespace

// Text without a file gets an empty context, so its relative references find a file only through
// additional contexts. The derived object is not yet complete while this runs; the implementation
// just stores the reference and calls nothing on it before parsing starts.
KVXML_Parser::KVXML_Parser(const char *text, int32_t length, const KV_String &sourceName, uint32_t options)
    : Imp(new KVXML_ParserImp(*this, KV_String(), text, length,
                              NameOr(sourceName, "parsing internal XML data"), options)) {}
KVXML_Parser::KVXML_Parser(const KV_String &text, const KV_String &sourceName, uint32_t options)
    : Imp(new KVXML_ParserImp(*this, KV_String(), text, NameOr(sourceName, "parsing internal XML data"),
                              options)) {}
KVXML_Parser::KVXML_Parser(const KV_SeekableStreamSource &source, const KV_String &sourceName,
                           uint32_t options)
    : Imp(new KVXML_ParserImp(*this, KV_String(), source, NameOr(sourceName, "parsing internal XML data"),
                              options)) {}
KVXML_Parser::KVXML_Parser(const KV_FileName &fileName, const KV_String &sourceName, uint32_t options)
    : Imp(new KVXML_ParserImp(*this, FileContext(fileName), fileName, sourceName, options)) {}
// The text is given and the file is not read; its name supplies the folder for relative references
// and, failing a source name, the text used in messages.
KVXML_Parser::KVXML_Parser(const KV_String &text, const KV_FileName &fileName, const KV_String &sourceName,
                           uint32_t options)
    : Imp(new KVXML_ParserImp(*this, FileContext(fileName), text,
                              NameOr(sourceName, ("reading " + fileName.GetAbsolutePathName()).GetCharPtr()),
                              options)) {}
KVXML_Parser::KVXML_Parser(const KV_AbsoluteURI &uri, const KV_String &sourceName, uint32_t options)
    : Imp(new KVXML_ParserImp(*this, uri.GetURI(true), uri, sourceName, options)) {}
KVXML_Parser::~KVXML_Parser() {
    delete Imp;
}

// Copied, so the caller's DTD is not changed when the document declares something of its own. To
// be called before parsing, as declarations read earlier would be lost.
void KVXML_Parser::SetDTD(const KVXML_DocumentTypeDefinition &dtd) {
    Imp->DTD = dtd;
}
// Called before parsing, this defines the variable in the outermost scope, where it stays visible
// to the end unless an inner scope hides it. A predefined entity can be redefined this way.
void KVXML_Parser::DefineEntityVariable(const KV_String &name, const KV_String &value) {
    Imp->DefineValue(name, value);
}
void KVXML_Parser::AddAdditionalContextURI(const KV_String &context) {
    // A plain folder name, or a URI whose last part is a file name (a folder URI ends in "/").
    const bool uri = KV_ToLower(context).BeginsWith("file:") || KV_ToLower(context).BeginsWith("intres:");
    // Answering the folder means dropping the last part of a path, so a plain folder gets a dummy
    // part first: "/docs" becomes "/docs/x" and gives "/docs" again.
    Imp->ContextURIs.push_back(KVXML_ParserImp::FolderOrResource(uri ? context : context + "/x"));
}
void KVXML_Parser::AddAdditionalContextURI(const KV_AbsoluteURI &context) {
    AddAdditionalContextURI(context.GetURI(true));
}
void KVXML_Parser::SetPassElementContentWhitespace(bool flag) {
    Imp->PassElementContentWhitespace = flag;
}
void KVXML_Parser::SetProcessExtensionCommands(bool flag) {
    Imp->ProcessExtensionCommands = flag;
}
void KVXML_Parser::SetExpandEntities(bool flag) {
    Imp->ExpandEntities = flag;
}
void KVXML_Parser::SetParseDocumentSubset(bool flag) {
    Imp->ParseDocumentSubset = flag;
}
void KVXML_Parser::SetAllowMultipleDocumentElements(bool flag) {
    Imp->AllowMultipleDocumentElements = flag;
}
void KVXML_Parser::Parse() {
    Imp->Parse();
}
// Reads the whole input as an external subset, without a document around it. Anything left unread
// is an error, and the finished DTD is answered as a copy that outlives the parser.
KVXML_DocumentTypeDefinition KVXML_Parser::ParseDTD() {
    Imp->ParseOptionalTextDecl();
    Imp->ParseExtSubsetDecl();
    if (Imp->More())
        Imp->Error("Unrecognized DTD markup declaration found.");
    return Imp->DTD;
}
KVXML_Parser::TextDeclInfoStruct KVXML_Parser::ParseOptionalTextDecl() {
    return Imp->ParseOptionalTextDecl();
}
// Lets a derived parser stop the parse from inside a callback with an error at the current
// position; it throws and does not return.
void KVXML_Parser::RaiseError(const KV_String &message) {
    Imp->Error(message);
}
void KVXML_Parser::RaiseError(const KV_String &message, const MarkType &mark) {
    Imp->Error(message, mark);
}
KV_String KVXML_Parser::Util_GetText(const MarkType &begin, const MarkType &end) {
    return Imp->Scanner.GetText(begin, end);
}
// Answers the contexts for the current position, so a callback gets those of the file it is being
// called for.
std::vector<KV_String> KVXML_Parser::Util_GetContextURIs() {
    return Imp->GetContextURIs();
}

// These constructors differ from the general ones in the source name used for messages when the
// caller gives none.
KVXML_DocumentTypeDefinitionParser::KVXML_DocumentTypeDefinitionParser(const char *text, int32_t length,
                                                                       const KV_String &sourceName)
    : KVXML_Parser(text, length,
                   NameOr(sourceName, "loading XML document type definition (DTD) from internal buffer"), 0) {
}
KVXML_DocumentTypeDefinitionParser::KVXML_DocumentTypeDefinitionParser(const KV_String &text,
                                                                       const KV_String &sourceName)
    : KVXML_Parser(text,
                   NameOr(sourceName, "loading XML document type definition (DTD) from internal buffer"), 0) {
}
KVXML_DocumentTypeDefinitionParser::KVXML_DocumentTypeDefinitionParser(const KV_SeekableStreamSource &source,
                                                                       const KV_String &sourceName)
    : KVXML_Parser(source,
                   NameOr(sourceName, "loading XML document type definition (DTD) from internal buffer"), 0) {
}
KVXML_DocumentTypeDefinitionParser::KVXML_DocumentTypeDefinitionParser(const KV_FileName &fileName,
                                                                       const KV_String &sourceName)
    : KVXML_Parser(fileName,
                   sourceName.IsEmpty()
                       ? "loading XML document type definition (DTD) file " + fileName.GetPathName()
                       : sourceName,
                   0) {}
KVXML_DocumentTypeDefinitionParser::KVXML_DocumentTypeDefinitionParser(const KV_AbsoluteURI &uri,
                                                                       const KV_String &sourceName)
    : KVXML_Parser(uri,
                   sourceName.IsEmpty() ? "loading XML document type definition (DTD) from " + uri.GetURI()
                                        : sourceName,
                   0) {}
