#pragma once
// KV_FileName, the framework's value type for the name of a file or folder: the name as given
// (double quotes removed), split into path, base and extension by two indices. Both '/' and '\'
// separate folders; a path set through the setters ends with '/'. Names compare, hash and print by
// their absolute form, so two spellings of one file are one key; the binary form keeps the name
// as given. Also the running program's own file name, and the KV_FileName forms of the file
// streams and whole-file helpers.

#include "KV_HashTraits.h"
#include "KV_StackTrace.h"
#include "KV_String.h"

#include <concepts>
#include <cstdint>

class KV_TextStreamFormatter;
class KV_BinaryStreamFormatter;
class KV_BinaryStreamParser;
class KV_Hasher;
class KV_RegistryFolder;

class KV_FileName {
public:
    enum ReplaceType : int32_t { ReplaceExisting = 0, KeepExisting = 1 };

    KV_FileName() = default;
    KV_FileName(KV_String name);
    KV_FileName(const char *name) : KV_FileName(KV_String(name)) {}
    KV_FileName &operator=(const KV_String &name);
    KV_FileName &operator=(const char *name) { return *this = KV_String(name); }

    bool IsNull() const { return Name.IsEmpty(); }
    bool IsNotNull() const { return Name.GetLength() > 0; }
    bool HasPath() const { return Bindex > 0; }
    bool HasBase() const { return Eindex != Bindex; }
    bool HasExtension() const { return Eindex != Name.GetLength(); }
    // The base equals the text ignoring case.
    bool HasBase(const KV_String &base) const;
    // The extension equals the text ignoring case; "txt" and ".txt" both match ".txt", and an empty
    // text matches a name without extension.
    bool HasExtension(KV_String extension) const;

    KV_String GetPath() const { return Name.Left(Bindex); }
    KV_String GetBase() const { return KV_String(Name.GetCharPtr() + Bindex, Eindex - Bindex); }
    KV_String GetExtension() const { return Name.Remainder(Eindex); }
    KV_String GetFileName() const { return Name.Remainder(Bindex); }
    const KV_String &GetPathName() const { return Name; }

    // A path that begins with a separator or holds a colon.
    bool IsPathAbsolute() const;
    bool IsPathRelative() const { return !IsPathAbsolute(); }
    // The full path name against the current directory; the name unchanged when the system
    // cannot make it absolute.
    KV_String GetAbsolutePathName() const;
    KV_String GetAbsolutePath() const;
    KV_String GetShortestPathName() const { return GetAbsolutePathName(); }
    KV_String GetShortestPath() const { return GetAbsolutePath(); }

    void SetPath(const KV_FileName &other, ReplaceType r = ReplaceExisting) { SetPath(other.GetPath(), r); }
    void SetPath(KV_String path, ReplaceType r = ReplaceExisting);
    void SetPath(const char *path, ReplaceType r = ReplaceExisting) { SetPath(KV_String(path), r); }
    void SetBase(const KV_FileName &other, ReplaceType r = ReplaceExisting) { SetBase(other.GetBase(), r); }
    void SetBase(KV_String base, ReplaceType r = ReplaceExisting);
    void SetBase(const char *base, ReplaceType r = ReplaceExisting) { SetBase(KV_String(base), r); }
    void SetExtension(const KV_FileName &other, ReplaceType r = ReplaceExisting) {
        SetExtension(other.GetExtension(), r);
    }
    void SetExtension(KV_String extension, ReplaceType r = ReplaceExisting);
    void SetExtension(const char *extension, ReplaceType r = ReplaceExisting) {
        SetExtension(KV_String(extension), r);
    }
    void SetFileName(const KV_FileName &other, ReplaceType r = ReplaceExisting) {
        SetFileName(other.GetFileName(), r);
    }
    // Replaces base and extension; a new file name with separators extends the path.
    void SetFileName(KV_String fileName, ReplaceType r = ReplaceExisting);
    void SetFileName(const char *fileName, ReplaceType r = ReplaceExisting) {
        SetFileName(KV_String(fileName), r);
    }
    // Puts the directory before a relative path; no "." or ".." is resolved.
    void MakeAbsolute(KV_String absoluteDirectory);

private:
    KV_String Name;
    int32_t Bindex = 0;
    int32_t Eindex = 0;

    void Parse();
    void AssertState() const;
    void ReplaceRange(int32_t start, int32_t end, const KV_String &text);
};

KV_FileName KV_SetPath(KV_FileName name, const KV_String &path);
KV_FileName KV_SetBase(KV_FileName name, const KV_String &base);
KV_FileName KV_SetExtension(KV_FileName name, const KV_String &extension);
// The file an output made from a document is proposed to go to: the document's base name with the
// extension (none when empty), in the document's folder; an empty name while the document has no
// file name, for the caller to keep what it proposed before.
KV_FileName KV_GetOutputFileNameBesideDocument(const KV_FileName &document, const KV_String &extension);

// Equal when the absolute path names are equal ignoring case.
bool operator==(const KV_FileName &a, const KV_FileName &b);
inline bool operator==(const KV_FileName &a, const KV_String &b) {
    return a == KV_FileName(b);
}
inline bool operator==(const KV_String &a, const KV_FileName &b) {
    return KV_FileName(a) == b;
}

uint32_t KV_Quick32BitHash(const KV_FileName &name);
template <> struct KV_HashTraits<KV_FileName> {
    static uint32_t Hash(const KV_FileName &key) { return KV_Quick32BitHash(key); }
    static bool Equal(const KV_FileName &a, const KV_FileName &b) { return a == b; }
};

// The absolute path name in upper case, its bytes only.
KV_Hasher &operator<<(KV_Hasher &h, const KV_FileName &name);
// The shortest path name as a string (width and padding apply).
KV_TextStreamFormatter &operator<<(KV_TextStreamFormatter &f, const KV_FileName &name);
// The name as given, as a binary string.
KV_BinaryStreamFormatter &operator<<(KV_BinaryStreamFormatter &f, const KV_FileName &name);
KV_BinaryStreamParser &operator>>(KV_BinaryStreamParser &p, KV_FileName &name);

// The full name of the running program's executable, made once.
KV_FileName KV_GetContainingExecutableFileName();

// A file name is stored in a registry folder as a string item.
void KV_SetFileName(KV_RegistryFolder *folder, const KV_String &key, const KV_FileName &name);
KV_FileName KV_GetFileName(const KV_RegistryFolder *folder, const KV_String &key,
                           const KV_FileName &defaultName);

template <> struct KV_StackTrace_TypeCodeOf<KV_FileName> { static constexpr int32_t Value = 18; };

// The KV_FileName forms of the file streams and whole-file helpers. They are templates so that a
// call with a NUL-terminated string still picks the KV_String form without ambiguity.
class KV_SeekableStreamSink;
class KV_SeekableStreamSource;
template <class T> class KV_ReadOnlyIterator;
KV_SeekableStreamSink KV_CreateFileStreamSink(const KV_String &fileName, uint32_t options);
KV_SeekableStreamSource KV_CreateFileStreamSource(const KV_String &fileName, uint32_t options);
void KV_SaveStringAsFile(const KV_String &text, const KV_String &fileName);
void KV_AppendStringToFile(const KV_String &text, const KV_String &fileName);
KV_String KV_LoadFileIntoString(const KV_String &fileName);
KV_ReadOnlyIterator<KV_String> KV_GetFileLineIterator(const KV_String &aFileName);

template <std::same_as<KV_FileName> F> auto KV_CreateFileStreamSink(const F &fileName, uint32_t options) {
    return KV_CreateFileStreamSink(fileName.GetPathName(), options);
}
template <std::same_as<KV_FileName> F> auto KV_CreateFileStreamSource(const F &fileName, uint32_t options) {
    return KV_CreateFileStreamSource(fileName.GetPathName(), options);
}
template <std::same_as<KV_FileName> F> void KV_SaveStringAsFile(const KV_String &text, const F &fileName) {
    KV_SaveStringAsFile(text, fileName.GetPathName());
}
template <std::same_as<KV_FileName> F> void KV_AppendStringToFile(const KV_String &text, const F &fileName) {
    KV_AppendStringToFile(text, fileName.GetPathName());
}
template <std::same_as<KV_FileName> F> KV_String KV_LoadFileIntoString(const F &fileName) {
    return KV_LoadFileIntoString(fileName.GetPathName());
}
template <std::same_as<KV_FileName> F> auto KV_GetFileLineIterator(const F &fileName) {
    return KV_GetFileLineIterator(fileName.GetPathName());
}
