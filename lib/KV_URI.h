#pragma once
// URIs name a document or resource relatively or absolutely, in the framework's own simplified
// syntax. KV_URI holds the encoded text (specials as "%" and two upper-case hexadecimal digits);
// it is absolute when it holds a ":", and the scheme is the text before the first one.
// KV_AbsoluteURI always carries a scheme and hands out its resource as a stream. Two schemes are
// built in: "file" (a file on disk) and "intres" (a resource compiled into the program, such as
// "intres:KVFO_DocumentDTD"). A relative URI resolves against one base or a list of candidates.

#include "KV_Iterator.h"
#include "KV_SeekableStreamSource.h"
#include "KV_StackTrace.h"
#include "KV_String.h"

#include <cstdint>

class KV_AbsoluteURI;
class KV_FileName;
class KV_Hasher;
class KV_TextStreamFormatter;

class KV_URI {
public:
    // Bits of the encode options.
    enum EncodeOptions : uint32_t {
        Encode_Backslash = 0x1,
        Encode_Slash = 0x2,
        Encode_Colon = 0x4,
        Encode_Hash = 0x8,
        Encode_Question = 0x10,
        Encode_Percent = 0x20,
        Encode_Plus = 0x40,
        Encode_Exclamation = 0x80,
        Encode_Star = 0x100,
        Encode_Ampersand = 0x200,
        Encode_Apostrophe = 0x400,
        Encode_BackslashToSlash = 0x1000,
        Encode_SpaceToPlus = 0x2000,
    };
    // The options of the constructors from file names: backslash to "/", "%" and "#" encoded.
    static constexpr uint32_t FileNameEncodeOptions = 0x1028;

    // The current directory as a file URI ending with "/".
    KV_URI();
    KV_URI(const char *text, uint32_t encodeOptions);
    KV_URI(const KV_String &text, uint32_t encodeOptions);
    // The path name as given, not made absolute.
    explicit KV_URI(const KV_FileName &fileName);

    KV_String GetURI(bool decode = false) const { return decode ? DecodeSpecialCharacters(Text) : Text; }
    bool IsAbsolute() const { return Text.FindIndexOfFirstOccurrence(':') != KV_NoMatch; }
    KV_AbsoluteURI MakeAbsolute(const KV_AbsoluteURI &base) const;

    static KV_String EncodeSpecialCharacters(const KV_String &text, uint32_t options);
    static KV_String DecodeSpecialCharacters(const KV_String &text);

protected:
    struct EncodedTextType {};
    KV_URI(const KV_String &encodedText, EncodedTextType) : Text(encodedText) {}

private:
    KV_String Text;
};

class KV_URI_SchemeImp;

class KV_AbsoluteURI : public KV_URI {
public:
    // The current directory, as the default KV_URI.
    KV_AbsoluteURI() = default;
    // A text without any ":" becomes a file URI.
    KV_AbsoluteURI(const char *text, uint32_t encodeOptions);
    KV_AbsoluteURI(const KV_String &text, uint32_t encodeOptions);
    // The absolute path name of the file.
    explicit KV_AbsoluteURI(const KV_FileName &fileName);

    KV_String GetScheme() const;
    KV_String GetPath(bool decode = false) const;
    KV_String GetQuery(bool decode = false) const;
    KV_String GetFragmentID(bool decode = false) const;
    // The scheme is "file" exactly (the registry lookup ignores case; this test does not).
    bool IsFileURI() const;
    KV_FileName GetAsFile() const;
    const KV_URI_SchemeImp &GetSchemeImp() const;

    bool ResourceExists() const;
    bool ResourceStreamSupported() const;
    KV_SeekableStreamSource GetResourceStream() const;
    bool GetResourceStreamIfExists(KV_SeekableStreamSource &stream) const;
    KV_String GetResource() const;
    // The string is untouched when there is no resource.
    bool GetResourceIfExists(KV_String &resource) const;
    // Opens the URI with the desktop's opener for its kind; a bare name that looks like a web
    // address ("example.com") is retried as "http://" and the name. Throws when it cannot be opened.
    void Goto() const;

    // The syntax test: a letter, then letters, digits or "!\"$%&'()*,-.@_", then ":" at position 2
    // or later (a drive letter is not a scheme).
    static bool IsAbsoluteURI(const KV_String &text);
};

class KV_URI_SchemeImp {
public:
    KV_URI_SchemeImp() = default;
    KV_URI_SchemeImp(const KV_URI_SchemeImp &) = delete;
    KV_URI_SchemeImp &operator=(const KV_URI_SchemeImp &) = delete;
    virtual ~KV_URI_SchemeImp() = default;

    virtual const char *GetName() const = 0;
    virtual bool ResourceExists(const KV_AbsoluteURI &uri) const;
    virtual bool ResourceStreamSupported() const;
    // Throws "Error reading <uri>" / "<uri> cannot be read." unless a scheme overrides it.
    virtual KV_SeekableStreamSource GetResourceStream(const KV_AbsoluteURI &uri) const;
    bool GetResourceStreamIfExists(const KV_AbsoluteURI &uri, KV_SeekableStreamSource &stream) const;

    // Adds or replaces the scheme of its name.
    static void Register(const KV_URI_SchemeImp *scheme);
    // The registered scheme of the name, ignoring case, or the unrecognized one.
    static const KV_URI_SchemeImp &GetAssociatedSchemeImp(const KV_String &schemeName);
};

class KV_URI_SchemeImp_Unrecognized : public KV_URI_SchemeImp {
public:
    const char *GetName() const override { return "unrecognized"; }
};

class KV_URI_SchemeImp_File : public KV_URI_SchemeImp {
public:
    const char *GetName() const override { return "file"; }
    bool ResourceExists(const KV_AbsoluteURI &uri) const override;
    bool ResourceStreamSupported() const override { return true; }
    KV_SeekableStreamSource GetResourceStream(const KV_AbsoluteURI &uri) const override;
};

class KV_URI_SchemeImp_IntRes : public KV_URI_SchemeImp {
public:
    const char *GetName() const override { return "intres"; }
    bool ResourceExists(const KV_AbsoluteURI &uri) const override;
    bool ResourceStreamSupported() const override { return true; }
    KV_SeekableStreamSource GetResourceStream(const KV_AbsoluteURI &uri) const override;
    // The decoded path without every character that is not a letter, digit or "_".
    static KV_String Util_TranslateToResourceName(const KV_AbsoluteURI &uri);
};

// Equal when the decoded texts are equal, case-sensitively.
bool operator==(const KV_URI &a, const KV_URI &b);
inline bool operator!=(const KV_URI &a, const KV_URI &b) {
    return !(a == b);
}
// The stored (encoded) text.
KV_TextStreamFormatter &operator<<(KV_TextStreamFormatter &f, const KV_URI &uri);
// The bytes of the stored text, without length.
KV_Hasher &operator<<(KV_Hasher &h, const KV_URI &uri);
// The string hash of the decoded text.
uint32_t KV_Quick32BitHash(const KV_URI &uri);

// The last candidate base against which the resource exists, else the current-directory URI.
KV_AbsoluteURI KV_URI_MakeAbsolute(const KV_URI &uri, KV_ReadOnlyIterator<KV_AbsoluteURI> bases);
// The stream of the first candidate base that holds the resource.
KV_SeekableStreamSource KV_URI_GetResourceStream(const KV_URI &uri,
                                                 KV_ReadOnlyIterator<KV_AbsoluteURI> bases);
KV_String KV_URI_GetResource(const KV_URI &uri, KV_ReadOnlyIterator<KV_AbsoluteURI> bases);

template <> struct KV_StackTrace_TypeCodeOf<KV_URI> { static constexpr int32_t Value = 25; };
template <> struct KV_StackTrace_TypeCodeOf<KV_AbsoluteURI> { static constexpr int32_t Value = 25; };
