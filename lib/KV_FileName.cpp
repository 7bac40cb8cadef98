/*
 * Keeps a file name as one string cut by two indices: the path lies before Bindex, the extension
 * starts at Eindex, and the base is between them. Text coming in loses its quotes and is cut by
 * Parse; the setters edit the string through ReplaceRange and then bring the indices back in step.
 * Equality and both hashes work on GetAbsolutePathName. The rest reads the running program's name
 * once and stores names in registry folders as strings.
 */
#include "KV_FileName.h"

#include "KVLOW_WINBASE.h"
#include "KVLOW_WIN_Core.h"
#include "KV_Assert.h"
#include "KV_BinaryStreamFormatter.h"
#include "KV_MD4.h"
#include "KV_ProgramFileName.h"
#include "KV_Registry.h"
#include "KV_RegistryItemClasses.h"
#include "KV_StringSubroutines.h"
#include "KV_TextStreamFormatter.h"

#include <w32_error.h>
#include <w32_kernel.h>

namespace {

const char *const SourceFile = "lib/KV_FileName";

bool IsSlash(char c) {
    return c == '/' || c == '\\';
}

KV_String RemoveQuotes(const KV_String &text) {
    return KV_StringSubs::StripQuotes(text, '"', '"');
}

// A file name once stored as a single registry item; folders convert it to a string item.
void UpdateFileName(KV_RegistryFolder *folder, const KV_String &key) {
    // KV_GetFileName still reads the legacy item and KV_SetFileName writes a string item under the
    // same key, which makes this the whole conversion.
    KV_SetFileName(folder, key, KV_GetFileName(folder, key, KV_FileName()));
}
using KV_RegFileName = KV_LegacyRegValueItem<KV_FileName, 19, &UpdateFileName>;

struct RegisterFileNameClasses {
    RegisterFileNameClasses() {
        KV_Registry_RegisterClassID(KV_RegFileName::ClassId, &KV_RegFileName::CreateInstance);
    }
} RegisterFileNameClassesInstance;

KV_String KV_StackTrace_VarFormatter_FileName(const void *variable) {
    return KV_String("\"") + static_cast<const KV_FileName *>(variable)->GetPathName() + "\"";
}
// 18 must equal KV_StackTrace_TypeCodeOf<KV_FileName>::Value, because the formatter casts the
// untyped pointer straight to KV_FileName.
const KV_StackTrace_VarTypeRegisterer FileNameRegisterer(18, &KV_StackTrace_VarFormatter_FileName);

} // namespace

KV_FileName::KV_FileName(KV_String name) : Name(RemoveQuotes(name)) {
    Parse();
}

KV_FileName &KV_FileName::operator=(const KV_String &name) {
    Name = RemoveQuotes(name);
    Parse();
    return *this;
}

// Scans backwards and stops at the last slash, so dots in folder names are not seen. Only the
// first dot met counts, as Eindex equals n until then. "a.b/read.me.txt" has n = 15 and gets
// Bindex 4 and Eindex 11: base "read.me", extension ".txt". Without a dot the extension is empty.
void KV_FileName::Parse() {
    const int32_t n = Name.GetLength();
    Bindex = 0;
    Eindex = n;
    for (int32_t i = n - 1; i >= 0; --i) {
        const char c = Name[i];
        if (IsSlash(c)) {
            Bindex = i + 1;
            break;
        }
        if (c == '.' && Eindex == n) {
            Eindex = i;
        }
    }
    AssertState();
}

void KV_FileName::AssertState() const {
    KV_AssertText(0 <= Bindex && Bindex <= Eindex && Eindex <= Name.GetLength(),
                  "0 <= Bindex and Bindex <= Eindex and Eindex <= Name.GetLength()", SourceFile);
    for (int32_t i = Eindex; i < Name.GetLength(); ++i)
        KV_AssertText(!IsSlash(Name[i]), "the extension contains no slash", SourceFile);
    if (Bindex > 0)
        KV_AssertText(IsSlash(Name[Bindex - 1]), "IsSlash (Name [Bindex - 1])", SourceFile);
    for (int32_t i = Eindex + 1; i < Name.GetLength(); ++i)
        KV_AssertText(Name[i] != '.', "the extension's only dot is its first character", SourceFile);
}

// Changes the text only; Bindex and Eindex may be stale until the caller adjusts them or calls
// Parse.
void KV_FileName::ReplaceRange(int32_t start, int32_t end, const KV_String &text) {
    Name.Replace(start, end - start, text.GetCharPtr(), text.GetLength());
}

bool KV_FileName::HasBase(const KV_String &base) const {
    return GetBase().CompareTo(base, KV_String::CaseCompare_Ignore) == 0;
}

bool KV_FileName::HasExtension(KV_String extension) const {
    if (!extension.IsEmpty() && extension.GetFirstChar() != '.')
        extension.Prepend(".");
    return GetExtension().CompareTo(extension, KV_String::CaseCompare_Ignore) == 0;
}

bool KV_FileName::IsPathAbsolute() const {
    if (Bindex == 0)
        return false;
    if (IsSlash(Name[0]))
        return true;
    for (int32_t i = 0; i < Bindex; ++i)
        if (Name[i] == ':')
            return true;
    return false;
}

KV_String KV_FileName::GetAbsolutePathName() const {
    if (IsNull())
        return Name;
    char buffer[4096];
    const DWORD n = KVLOW_WINBASE::GetFullPathName_PartialErrorChecking(Name.GetCharPtr(), sizeof buffer,
                                                                        buffer, nullptr);
    // GetFullPathName returns 0 on failure and, when the buffer is too small, the size it needs,
    // so a value above 4096 does not count characters written.
    if (n == 0 || n > sizeof buffer)
        return Name;
    return KV_String(buffer, static_cast<int32_t>(n));
}

KV_String KV_FileName::GetAbsolutePath() const {
    return KV_FileName(GetAbsolutePathName()).GetPath();
}

void KV_FileName::SetPath(KV_String path, ReplaceType r) {
    if (r == KeepExisting && HasPath())
        return;
    path = RemoveQuotes(path);
    if (!path.IsEmpty() && !IsSlash(path.GetLastChar()))
        path += '/';
    // Both indices move by the change in path length, taken before Bindex is overwritten. Setting
    // "results" on "src/a.txt" gives 8 - 4 = 4, so Bindex goes from 4 to 8 and Eindex from 5 to 9.
    const int32_t shift = path.GetLength() - Bindex;
    ReplaceRange(0, Bindex, path);
    Bindex += shift;
    Eindex += shift;
    AssertState();
}

void KV_FileName::SetBase(KV_String base, ReplaceType r) {
    if (r == KeepExisting && HasBase())
        return;
    base = RemoveQuotes(base);
    ReplaceRange(Bindex, Eindex, base);
    // Set directly, not by Parse, so that dots in the new base stay in it: "v1.2" set on "a" gives
    // Eindex 4, where Parse would make ".2" the extension.
    Eindex = Bindex + base.GetLength();
    AssertState();
}

void KV_FileName::SetExtension(KV_String extension, ReplaceType r) {
    if (r == KeepExisting && HasExtension())
        return;
    extension = RemoveQuotes(extension);
    if (!extension.IsEmpty() && extension.GetFirstChar() != '.')
        extension.Prepend(".");
    // Everything from Eindex on is replaced, so neither index moves. An empty text removes the
    // extension; one with a second dot, such as "tar.gz", fails AssertState.
    ReplaceRange(Eindex, Name.GetLength(), extension);
    AssertState();
}

void KV_FileName::SetFileName(KV_String fileName, ReplaceType r) {
    if (r == KeepExisting && Bindex < Name.GetLength())
        return;
    fileName = RemoveQuotes(fileName);
    ReplaceRange(Bindex, Name.GetLength(), fileName);
    // A full parse is needed because the new text may bring folders: "sub/b.txt" set on
    // "out/a.txt" moves Bindex from 4 to 8.
    Parse();
}

void KV_FileName::MakeAbsolute(KV_String absoluteDirectory) {
    if (IsPathAbsolute())
        return;
    KV_AssertText(!absoluteDirectory.IsEmpty(), "AbsoluteDirectory.IsNotNull()", SourceFile);
    if (!absoluteDirectory.IsEmpty() && !IsSlash(absoluteDirectory.GetLastChar()))
        absoluteDirectory += '/';
    SetPath(absoluteDirectory + GetPath());
    KV_AssertText(IsPathAbsolute(), "IsPathAbsolute()", SourceFile);
}

KV_FileName KV_SetPath(KV_FileName name, const KV_String &path) {
    name.SetPath(path);
    return name;
}
KV_FileName KV_SetBase(KV_FileName name, const KV_String &base) {
    name.SetBase(base);
    return name;
}
KV_FileName KV_SetExtension(KV_FileName name, const KV_String &extension) {
    name.SetExtension(extension);
    return name;
}

KV_FileName KV_GetOutputFileNameBesideDocument(const KV_FileName &document, const KV_String &extension) {
    if (document.GetPathName().IsEmpty())
        return KV_FileName();
    // Made absolute first, so the result stays in the document's folder even if the current
    // directory changes later.
    return KV_SetExtension(KV_FileName(document.GetAbsolutePathName()), extension);
}

bool operator==(const KV_FileName &a, const KV_FileName &b) {
    return a.GetAbsolutePathName().CompareTo(b.GetAbsolutePathName(), KV_String::CaseCompare_Ignore) == 0;
}

// KV_HashTraits pairs this with operator==, so both must use the absolute form and ignore case, or
// equal names could get different hashes. A relative name keeps its hash only while the current
// directory stays the same.
uint32_t KV_Quick32BitHash(const KV_FileName &name) {
    return name.GetAbsolutePathName().Hash(KV_String::CaseCompare_Ignore);
}

KV_Hasher &operator<<(KV_Hasher &h, const KV_FileName &name) {
    return h << KV_ToUpper(name.GetAbsolutePathName());
}

KV_TextStreamFormatter &operator<<(KV_TextStreamFormatter &f, const KV_FileName &name) {
    f.WriteString(name.GetShortestPathName());
    return f;
}

KV_BinaryStreamFormatter &operator<<(KV_BinaryStreamFormatter &f, const KV_FileName &name) {
    f.PutString(name.GetPathName());
    return f;
}

KV_BinaryStreamParser &operator>>(KV_BinaryStreamParser &p, KV_FileName &name) {
    name = p.GetString();
    return p;
}

namespace {

// The program's own file name as the system gives it, read once. Null when the system cannot say
// it in the programs' code page (a folder named with a CJK letter, say), with the error code.
struct ProgramFileNameReading {
    KV_FileName Name;
    DWORD Error = ERROR_SUCCESS;
};

const ProgramFileNameReading &ReadProgramFileName() {
    // Read without the failure report: the report (the debug log, the fatal-error report) names
    // the program through KV_GetContainingExecutableFileName, which must not come back here while
    // this static is still being set up.
    static const ProgramFileNameReading Reading = [] {
        ProgramFileNameReading reading;
        char buffer[4096];
        const DWORD n = ::GetModuleFileNameA(nullptr, buffer, sizeof buffer);
        // A count that fills the buffer means the name was cut off; that is treated as a failure,
        // not kept in part.
        if (n == 0 || n >= sizeof buffer)
            reading.Error = n == 0 ? ::GetLastError() : ERROR_INSUFFICIENT_BUFFER;
        else
            reading.Name = KV_FileName(KV_String(buffer, static_cast<int32_t>(n)));
        return reading;
    }();
    return Reading;
}

} // namespace

KV_FileName KV_GetContainingExecutableFileName() {
    const ProgramFileNameReading &reading = ReadProgramFileName();
    // A name the system cannot give is reported as the failed call it is; within that report the
    // program has no name (the report's own questions answer the null name, not a second report).
    static thread_local bool Reporting = false;
    if (reading.Name.IsNull() && !Reporting) {
        // The flag is per thread and is cleared on both ways out, so later calls report again. The
        // saved error is set anew because other calls may have changed it since the reading.
        Reporting = true;
        try {
            ::SetLastError(reading.Error);
            KVLOW_WIN_ReportFailure("GetModuleFileName");
        } catch (...) {
            Reporting = false;
            throw;
        }
        Reporting = false;
    }
    return reading.Name;
}

KV_FileName KV_GetContainingExecutableFileNameIfKnown() {
    return ReadProgramFileName().Name;
}

void KV_SetFileName(KV_RegistryFolder *folder, const KV_String &key, const KV_FileName &name) {
    KV_SetString(folder, key, name.GetPathName());
}

KV_FileName KV_GetFileName(const KV_RegistryFolder *folder, const KV_String &key,
                           const KV_FileName &defaultName) {
    // If FindItem gives null, dynamic_cast gives null too, so that case and string items both go
    // on to KV_GetString.
    if (const auto *legacy = dynamic_cast<const KV_RegFileName *>(folder->FindItem(key)))
        return legacy->Value;
    return KV_FileName(KV_GetString(folder, key, defaultName.GetPathName()));
}
