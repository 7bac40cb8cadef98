/*
 * Builds, encodes, resolves and opens URIs. The constructors put "file:" before drive paths and
 * encode the text; afterwards the code passes encoded text on with options 0, which leaves its
 * escapes alone. The accessors of KV_AbsoluteURI cut the encoded text at its delimiters first and
 * decode the piece last. Existence tests and streams go from a URI through its scheme name to a
 * KV_URI_SchemeImp in one shared registry, which static objects here fill with "file" and "intres"
 * during start-up. The free functions at the end try a relative URI against several bases.
 */
#include "KV_URI.h"

#include "KVLOW_Char.h"
#include "KV_Assert.h"
#include "KV_Exception.h"
#include "KV_FileName.h"
#include "KV_FileStreamSource.h"
#include "KV_FileUtils.h"
#include "KV_Format.h"
#include "KV_MD4.h"
#include "KV_Map.h"
#include "KV_Process.h"
#include "KV_ResourceStreamSource.h"
#include "KV_StringStream.h"
#include "KV_TextStreamFormatter.h"

#include <cstring>

namespace {

constexpr char SourceFile[] = "lib/KV_URI";

// A drive letter must not pass for a scheme: "C:\dir" becomes "file:C:\dir", whose first ":" ends
// "file".
KV_String URIFixup(const KV_String &text) {
    return text.GetLength() > 1 && text[1] == ':' ? "file:" + text : text;
}

// "C:\dir" holds a ":" and passes unchanged here; the KV_URI constructor that runs next adds its
// "file:" through URIFixup.
KV_String AbsoluteURIFixup(const KV_String &text) {
    return text.FindIndexOfFirstOccurrence(':') == KV_NoMatch ? "file:" + text : text;
}

bool Has(const char *set, char c) {
    // strchr also finds the null that ends the set, so '\0' has to be ruled out first.
    return c != '\0' && std::strchr(set, c) != nullptr;
}

// The local static is built on first use, so Register also works when a static initializer of
// another source file calls it before the objects below exist.
KV_Map<KV_CaseInsensitiveString, const KV_URI_SchemeImp *> &GetRegisteredSchemes() {
    static KV_Map<KV_CaseInsensitiveString, const KV_URI_SchemeImp *> schemes;
    return schemes;
}

// The result of lookups that find nothing; it is not registered itself. These three must stay
// above TheSchemeRegistration, because objects in one source file are initialized in the order of
// their definitions and Register calls GetName on them.
const KV_URI_SchemeImp_Unrecognized TheUnrecognizedScheme;
const KV_URI_SchemeImp_File TheFileScheme;
const KV_URI_SchemeImp_IntRes TheIntResScheme;

KV_String FormatURIForTrace(const void *variable) {
    return "\"" + static_cast<const KV_URI *>(variable)->GetURI() + "\"";
}

struct RegisterSchemes {
    RegisterSchemes() {
        KV_URI_SchemeImp::Register(&TheFileScheme);
        KV_URI_SchemeImp::Register(&TheIntResScheme);
    }
} TheSchemeRegistration;

// 25 is the code that KV_StackTrace_TypeCodeOf gives to KV_URI and KV_AbsoluteURI, so the numbers
// must change together. The formatter's cast from void relies on it.
KV_StackTrace_VarTypeRegisterer TheURIFormatterRegistration(25, &FormatURIForTrace);

KV_AbsoluteURI CurrentDirectoryURI() {
    // The text is encoded already; options 0 keep a "%20" in it from becoming "%2520".
    return KV_AbsoluteURI(KV_URI().GetURI(), 0);
}

// Removes "/./" and then each "/../" with the segment before it.
KV_String RemoveDotSegments(KV_String text) {
    // The search starts again after each replacement, so "a/././b" becomes "a/./b" and then "a/b".
    for (int32_t i; (i = text.Index("/./")) != KV_NoMatch;)
        text.Replace(i, 3, "/");
    // The segment to drop starts after the nearest "/" or ":" on the left. "file:/a/b/../c" loses
    // "/b/.." and becomes "file:/a/c"; in "file:a/../b" the ":" is met first, so "a/../" goes and
    // "file:b" is left. Each pass shortens the text, so the loop ends.
    for (int32_t i; (i = text.Index("/../")) != KV_NoMatch;) {
        int32_t j = i - 1;
        while (j >= 0 && text[j] != '/' && text[j] != ':')
            --j;
        if (j < 0)
            text.Replace(i, 4, "");
        else if (text[j] == '/')
            text.Replace(j, i + 3 - j, "");
        else
            text.Replace(j + 1, i + 4 - (j + 1), "");
    }
    return text;
}

} // namespace

// --- encoding ---

KV_String KV_URI::EncodeSpecialCharacters(const KV_String &text, uint32_t options) {
    // Characters that are encoded only when their bit is set in the options. The bits repeat the
    // values of EncodeOptions and must be kept equal to them.
    static const struct {
        char C;
        uint32_t Bit;
    } Optional[] = {{'!', 0x80},  {'#', 0x8},  {'%', 0x20}, {'&', 0x200}, {'\'', 0x400},
                    {'*', 0x100}, {'+', 0x40}, {'/', 0x2},  {':', 0x4},   {'?', 0x10}};
    KV_String result;
    result.SetCapacity(text.GetLength());
    for (int32_t i = 0; i < text.GetLength(); ++i) {
        const char c = text[i];
        // A char above 127 can be negative; as unsigned, both halves of the byte lie in 0 to 15.
        // Byte 0xE9 gives 14 and 9, so "%E9".
        const unsigned char u = static_cast<unsigned char>(c);
        bool encode = false;
        if (KVLOW_Char::IsLetterOrDigit(c)) {
        } else if (u < 32 || u >= 123) {
            encode = true;
        } else if (c == ' ') {
            if (options & Encode_SpaceToPlus) {
                result += '+';
                continue;
            }
            encode = true;
        } else if (Has(";<=>[]^`", c)) {
            encode = true;
        } else if (c == '\\') {
            // Encode_Backslash wins when both backslash bits are set; with neither, the backslash
            // is copied. The "/" written here bypasses the table, so Encode_Slash does not affect
            // it.
            if (options & Encode_Backslash)
                encode = true;
            else if (options & Encode_BackslashToSlash) {
                result += '/';
                continue;
            }
        } else {
            // A character that is not in the table, such as "-", "." or "_", leaves encode false
            // and is copied.
            for (const auto &o : Optional)
                if (o.C == c)
                    encode = (options & o.Bit) != 0;
        }
        if (encode) {
            const char escape[3] = {'%', KVLOW_Char::GetHexDigitFromNumericValue(u >> 4),
                                    KVLOW_Char::GetHexDigitFromNumericValue(u & 15)};
            result.Append(escape, 3);
        } else {
            result += c;
        }
    }
    return result;
}

KV_String KV_URI::DecodeSpecialCharacters(const KV_String &text) {
    KV_String result;
    const int32_t n = text.GetLength();
    for (int32_t i = 0; i < n; ++i) {
        // An escape needs two characters after the "%", so in a text ending with "%4" the "%" is
        // copied as it stands. "%41" gives 4 * 16 + 1 = 65, the letter "A". A "+" stays a "+".
        if (text[i] == '%' && i + 2 < n) {
            result += static_cast<char>(KVLOW_Char::GetNumericValueOfHexDigitChar(text[i + 1]) * 16 +
                                        KVLOW_Char::GetNumericValueOfHexDigitChar(text[i + 2]));
            i += 2;
        } else {
            result += text[i];
        }
    }
    return result;
}

// --- KV_URI ---

KV_URI::KV_URI() {
    Text = "file:" + EncodeSpecialCharacters(KV_FileUtils::GetCurrentDirectoryA(), FileNameEncodeOptions);
    // MakeAbsolute keeps a base up to its last "/", so without this one the last directory would
    // be lost from resolved URIs.
    if (!Text.EndsWith(KV_String("/")))
        Text += "/";
}

KV_URI::KV_URI(const char *text, uint32_t options) : KV_URI(KV_String(text), options) {}

KV_URI::KV_URI(const KV_String &text, uint32_t options)
    : Text(EncodeSpecialCharacters(URIFixup(text), options)) {}

// The path "C:\My Docs" is stored as "file:C:/My%20Docs".
KV_URI::KV_URI(const KV_FileName &fileName)
    : Text(EncodeSpecialCharacters(URIFixup(fileName.GetPathName()), FileNameEncodeOptions)) {}

KV_AbsoluteURI KV_URI::MakeAbsolute(const KV_AbsoluteURI &base) const {
    const KV_String &R = Text;
    // An absolute URI ignores the base. So does an empty one, which AbsoluteURIFixup turns into
    // "file:".
    if (IsAbsolute() || R.IsEmpty())
        return KV_AbsoluteURI(R, 0);
    const KV_String B = base.GetURI();
    const int32_t CURIColonIndex = B.FindIndexOfFirstOccurrence(':');
    KV_Assert(CURIColonIndex != KV_NoMatch, SourceFile);
    KV_String joined;
    if (R[0] == '/') {
        int32_t k = 0;
        while (k < R.GetLength() && R[k] == '/')
            ++k;
        // Without a matching run the whole base is kept and R is appended.
        int32_t cut = B.GetLength();
        for (int32_t i = B.GetLength() - 1; i > CURIColonIndex;) {
            if (B[i] != '/') {
                --i;
                continue;
            }
            int32_t first = i;
            while (first - 1 > CURIColonIndex && B[first - 1] == '/')
                --first;
            const int32_t run = i - first + 1;
            if (run > k)
                break;
            if (run == k)
                cut = first;
            i = first - 1;
        }
        joined = B.Left(cut) + R;
    } else {
        // R replaces what follows the last "/" of the base, or what follows the scheme when there
        // is none: "file:/a/b.txt" with "c.txt" gives "file:/a/c.txt", and "intres:A" with "B"
        // gives "intres:B".
        const int32_t slash = B.FindIndexOfLastOccurrence('/');
        const int32_t cut = slash != KV_NoMatch ? slash + 1 : CURIColonIndex + 1;
        joined = B.Left(cut) + R;
        if (joined.FindIndexOfFirstOccurrence('.') != KV_NoMatch)
            joined = RemoveDotSegments(joined);
    }
    return KV_AbsoluteURI(joined, 0);
}

// --- KV_AbsoluteURI ---

KV_AbsoluteURI::KV_AbsoluteURI(const char *text, uint32_t options)
    : KV_AbsoluteURI(KV_String(text), options) {}

KV_AbsoluteURI::KV_AbsoluteURI(const KV_String &text, uint32_t options)
    : KV_URI(AbsoluteURIFixup(text), options) {}

KV_AbsoluteURI::KV_AbsoluteURI(const KV_FileName &fileName)
    : KV_URI(AbsoluteURIFixup(fileName.GetAbsolutePathName()), FileNameEncodeOptions) {}

KV_String KV_AbsoluteURI::GetScheme() const {
    const KV_String text = GetURI();
    const int32_t Index = text.FindIndexOfFirstOccurrence(':');
    KV_Assert(Index != KV_NoMatch, SourceFile);
    return Index == KV_NoMatch ? KV_String() : text.Left(Index);
}

KV_String KV_AbsoluteURI::GetPath(bool decode) const {
    const KV_String text = GetURI();
    const int32_t ColonIndex = text.FindIndexOfFirstOccurrence(':');
    KV_Assert(ColonIndex != KV_NoMatch, SourceFile);
    KV_String path = text.Remainder(ColonIndex + 1);
    // "?" is tried before "#" because the fragment follows the query: "file:/a?q#f" is cut to
    // "/a", where a cut at "#" would leave "/a?q".
    int32_t end = path.FindIndexOfLastOccurrence('?');
    if (end == KV_NoMatch)
        end = path.FindIndexOfLastOccurrence('#');
    if (end != KV_NoMatch)
        path = path.Left(end);
    // Decoding has to come after the cut, or a "%23" within a name would be taken for the "#" of a
    // fragment.
    return decode ? DecodeSpecialCharacters(path) : path;
}

KV_String KV_AbsoluteURI::GetQuery(bool decode) const {
    const KV_String text = GetURI();
    const int32_t question = text.FindIndexOfLastOccurrence('?');
    if (question == KV_NoMatch)
        return KV_String();
    KV_String query = text.Remainder(question + 1);
    // "file:/a?q=1#top" gives "q=1"; the fragment is left to GetFragmentID.
    const int32_t hash = query.FindIndexOfFirstOccurrence('#');
    if (hash != KV_NoMatch)
        query = query.Left(hash);
    return decode ? DecodeSpecialCharacters(query) : query;
}

KV_String KV_AbsoluteURI::GetFragmentID(bool decode) const {
    const KV_String text = GetURI();
    const int32_t hash = text.FindIndexOfLastOccurrence('#');
    if (hash == KV_NoMatch)
        return KV_String();
    const KV_String fragment = text.Remainder(hash + 1);
    return decode ? DecodeSpecialCharacters(fragment) : fragment;
}

bool KV_AbsoluteURI::IsFileURI() const {
    return GetScheme() == "file";
}

// The scheme must be "file" in lower case. The path is decoded, so "file:C:/My%20Docs" yields
// "C:/My Docs".
KV_FileName KV_AbsoluteURI::GetAsFile() const {
    KV_AssertText(IsFileURI(), "IsFileURI()", SourceFile);
    return KV_FileName(GetPath(true));
}

// The lookup is repeated on each call, so a scheme registered later also serves URIs that already
// exist.
const KV_URI_SchemeImp &KV_AbsoluteURI::GetSchemeImp() const {
    return KV_URI_SchemeImp::GetAssociatedSchemeImp(GetScheme());
}

bool KV_AbsoluteURI::ResourceExists() const {
    return GetSchemeImp().ResourceExists(*this);
}

bool KV_AbsoluteURI::ResourceStreamSupported() const {
    return GetSchemeImp().ResourceStreamSupported();
}

// Throws for an unrecognized scheme, where GetResourceStreamIfExists returns false.
KV_SeekableStreamSource KV_AbsoluteURI::GetResourceStream() const {
    return GetSchemeImp().GetResourceStream(*this);
}

bool KV_AbsoluteURI::GetResourceStreamIfExists(KV_SeekableStreamSource &stream) const {
    return GetSchemeImp().GetResourceStreamIfExists(*this, stream);
}

KV_String KV_AbsoluteURI::GetResource() const {
    return KV_LoadStreamIntoString(GetResourceStream());
}

bool KV_AbsoluteURI::GetResourceIfExists(KV_String &resource) const {
    KV_SeekableStreamSource stream;
    if (!GetResourceStreamIfExists(stream))
        return false;
    resource = KV_LoadStreamIntoString(stream);
    return true;
}

void KV_AbsoluteURI::Goto() const {
    KV_DisplayDocumentUsingShellAssociation(GetURI(), KV_String(), KV_String(),
                                            KV_ProcessStartupParameters::GetDefault(), true);
}

// Stricter than IsAbsolute, which accepts a ":" anywhere. "C:/x" fails with its colon at 1 and
// "http:" passes with 4. The colon is tested first, so text[0] is read only when the text has
// characters.
bool KV_AbsoluteURI::IsAbsoluteURI(const KV_String &text) {
    const int32_t colon = text.FindIndexOfFirstOccurrence(':');
    if (colon == KV_NoMatch || colon < 2 || !KVLOW_Char::IsLetter(text[0]))
        return false;
    for (int32_t i = 0; i < colon; ++i)
        if (!KVLOW_Char::IsLetterOrDigit(text[i]) && !Has("!\"$%&'()*,-.@_", text[i]))
            return false;
    return true;
}

// --- schemes ---

bool KV_URI_SchemeImp::ResourceExists(const KV_AbsoluteURI &) const {
    return false;
}

bool KV_URI_SchemeImp::ResourceStreamSupported() const {
    return false;
}

KV_SeekableStreamSource KV_URI_SchemeImp::GetResourceStream(const KV_AbsoluteURI &uri) const {
    throw KV_Exception(KV_Format("Error reading {$1}", uri.GetURI()),
                       KV_Format("{$1} cannot be read.", uri.GetURI()));
}

bool KV_URI_SchemeImp::GetResourceStreamIfExists(const KV_AbsoluteURI &uri,
                                                 KV_SeekableStreamSource &stream) const {
    // A scheme that overrides GetResourceStream must override ResourceExists as well; the
    // inherited one returns false and the stream would never be asked for.
    if (!ResourceExists(uri))
        return false;
    stream = GetResourceStream(uri);
    return true;
}

// Only the pointer is kept, so the scheme must outlive all lookups, as a static object does. Names
// ignore case: registering "FILE" replaces "file".
void KV_URI_SchemeImp::Register(const KV_URI_SchemeImp *scheme) {
    GetRegisteredSchemes().AddOrUpdate(KV_CaseInsensitiveString(scheme->GetName()), scheme);
}

const KV_URI_SchemeImp &KV_URI_SchemeImp::GetAssociatedSchemeImp(const KV_String &schemeName) {
    const KV_URI_SchemeImp *scheme = nullptr;
    if (GetRegisteredSchemes().GetValue(KV_CaseInsensitiveString(schemeName), scheme) && scheme)
        return *scheme;
    return TheUnrecognizedScheme;
}

bool KV_URI_SchemeImp_File::ResourceExists(const KV_AbsoluteURI &uri) const {
    KV_TRACE("bool KV_URI_SchemeImp_File::ResourceExists(const KV_AbsoluteURI&) const");
    const KV_FileName FileName(uri.GetPath(true));
    KV_TRACE_VARIABLE(FileName);
    return KV_FileUtils::FileExists(FileName);
}

KV_SeekableStreamSource KV_URI_SchemeImp_File::GetResourceStream(const KV_AbsoluteURI &uri) const {
    KV_TRACE("KV_SeekableStreamSource KV_URI_SchemeImp_File::GetResourceStream(const KV_AbsoluteURI&) const");
    const KV_FileName FileName(uri.GetPath(true));
    KV_TRACE_VARIABLE(FileName);
    return KV_CreateFileStreamSource(FileName.GetPathName(), 0);
}

// "intres:a-b.txt" gives "abtxt", so different URIs can name the same resource. ResourceExists and
// GetResourceStream both use this translation and so agree on the name.
KV_String KV_URI_SchemeImp_IntRes::Util_TranslateToResourceName(const KV_AbsoluteURI &uri) {
    const KV_String path = uri.GetPath(true);
    KV_String name;
    for (int32_t i = 0; i < path.GetLength(); ++i)
        if (KVLOW_Char::IsLetterOrDigit(path[i]) || path[i] == '_')
            name += path[i];
    return name;
}

bool KV_URI_SchemeImp_IntRes::ResourceExists(const KV_AbsoluteURI &uri) const {
    KV_TRACE("bool KV_URI_SchemeImp_IntRes::ResourceExists(const KV_AbsoluteURI&) const");
    const KV_String ResourceName = Util_TranslateToResourceName(uri);
    KV_TRACE_VARIABLE(ResourceName);
    return KV_ResourceExists(ResourceName);
}

KV_SeekableStreamSource KV_URI_SchemeImp_IntRes::GetResourceStream(const KV_AbsoluteURI &uri) const {
    KV_TRACE(
        "KV_SeekableStreamSource KV_URI_SchemeImp_IntRes::GetResourceStream(const KV_AbsoluteURI&) const");
    const KV_String ResourceName = Util_TranslateToResourceName(uri);
    KV_TRACE_VARIABLE(ResourceName);
    return KV_CreateResourceStreamSource(ResourceName, KV_String());
}

// --- free functions ---

bool operator==(const KV_URI &a, const KV_URI &b) {
    // Decoding makes "%41" equal to "A".
    return a.GetURI(true) == b.GetURI(true);
}

KV_TextStreamFormatter &operator<<(KV_TextStreamFormatter &f, const KV_URI &uri) {
    return f << uri.GetURI();
}

KV_Hasher &operator<<(KV_Hasher &h, const KV_URI &uri) {
    // Unlike == and KV_Quick32BitHash, this takes the escapes as written, so "%41" and "A" feed
    // different bytes.
    const KV_String text = uri.GetURI();
    h.Update(text.GetCharPtr(), text.GetLength());
    return h;
}

uint32_t KV_Quick32BitHash(const KV_URI &uri) {
    // Must hash the same decoded, case-sensitive text that == compares, so that equal URIs get
    // equal hashes.
    return uri.GetURI(true).Hash(KV_String::CaseCompare_Sensitive);
}

KV_AbsoluteURI KV_URI_MakeAbsolute(const KV_URI &uri, KV_ReadOnlyIterator<KV_AbsoluteURI> bases) {
    KV_TRACE("KV_AbsoluteURI KV_URI_MakeAbsolute(const KV_URI&, KV_ReadOnlyIterator<KV_AbsoluteURI>)");
    // MakeAbsolute ignores the base of an absolute URI; the current directory only fills the
    // parameter.
    if (uri.IsAbsolute())
        return uri.MakeAbsolute(CurrentDirectoryURI());
    KV_AbsoluteURI result = CurrentDirectoryURI();
    // The loop does not stop at a match, so a later base replaces an earlier one, whereas
    // KV_URI_GetResourceStream takes the first.
    for (; bases.IsValid(); bases.Increment()) {
        const KV_AbsoluteURI candidate = uri.MakeAbsolute(bases.Value());
        if (candidate.ResourceExists())
            result = candidate;
    }
    return result;
}

KV_SeekableStreamSource KV_URI_GetResourceStream(const KV_URI &uri,
                                                 KV_ReadOnlyIterator<KV_AbsoluteURI> bases) {
    KV_TRACE("KV_SeekableStreamSource KV_URI_GetResourceStream(const KV_URI&, "
             "KV_ReadOnlyIterator<KV_AbsoluteURI>)");
    if (uri.IsAbsolute())
        return uri.MakeAbsolute(CurrentDirectoryURI()).GetResourceStream();
    // The current directory is tried only if it is among the bases. With no bases at all, control
    // goes straight to the exception.
    for (; bases.IsValid(); bases.Increment()) {
        KV_SeekableStreamSource stream;
        if (uri.MakeAbsolute(bases.Value()).GetResourceStreamIfExists(stream))
            return stream;
    }
    throw KV_Exception(KV_Format("Error reading {$1}", uri.GetURI()),
                       KV_Format("{$1} could not be found.", uri.GetURI()));
}

KV_String KV_URI_GetResource(const KV_URI &uri, KV_ReadOnlyIterator<KV_AbsoluteURI> bases) {
    return KV_LoadStreamIntoString(KV_URI_GetResourceStream(uri, std::move(bases)));
}
