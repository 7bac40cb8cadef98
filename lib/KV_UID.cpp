#include "KV_UID.h"

#include "KVLOW_Char.h"
#include "KV_BinaryStreamFormatter.h"
#include "KV_Exception.h"
#include "KV_FileName.h"
#include "KV_MD4.h"
#include "KV_StringStream.h"
#include "KV_TextStreamFormatter.h"

#include <cstddef>
#include <cstdio>
#include <w32_kernel.h>

namespace {

// Writes the value's lowest digits in hexadecimal at `out` and answers the end of what it wrote.
// The texts are built in a buffer and made a string once: a case's load writes every object's
// identifiers again to compare what it read with what the object keeps.
char *PutHexWord(char *out, uint32_t value, int digits) {
    static const char Hex[] = "0123456789abcdef";
    for (int shift = 4 * (digits - 1); shift >= 0; shift -= 4)
        *out++ = Hex[(value >> shift) & 0xF];
    return out;
}

[[noreturn]] void ThrowParseError(const KV_String &stripped) {
    KV_StringStream d(0);
    d << "The text \"" << stripped << "\" is not " << nl
      << "a valid UID value.  A valid UID will be 39 characters long, " << nl
      << "and will have the form ####-####-####-####-####-####-####-####, where" << nl
      << "each # represents a digit '0'-'9' or a letter 'a'-'f' or 'A'-'F'." << nl
      << "For example, 0123-4567-89ab-cdef-0000-0000-0000-1357 is a valid UID." << nl;
    throw KV_Exception("Error reading UID", d);
}

// The text form's length: eight groups of four digits and the seven "-" between them.
constexpr std::ptrdiff_t TextFormLength = 39;

// The four words of the text form in [begin, end), or false when the text is not that form.
bool ReadTextForm(const char *begin, const char *end, uint32_t (&words)[4]) {
    if (end - begin != TextFormLength)
        return false;
    for (int w = 0; w < 4; ++w) {
        uint32_t word = 0;
        for (int g = 0; g < 2; ++g) {
            const char *group = begin + 10 * w + 5 * g;
            for (int k = 0; k < 4; ++k) {
                if (!KVLOW_Char::IsHexDigit(group[k]))
                    return false;
                word =
                    (word << 4) | static_cast<uint32_t>(KVLOW_Char::GetNumericValueOfHexDigitChar(group[k]));
            }
            // Every group but the last is followed by a "-".
            if ((w < 3 || g == 0) && group[4] != '-')
                return false;
        }
        words[w] = word;
    }
    return true;
}

KV_String FormatUID(const void *variable) {
    return static_cast<const KV_UID *>(variable)->GetTextRepresentation();
}
KV_String FormatNamedUID(const void *variable) {
    const auto *named = static_cast<const KV_NamedUID *>(variable);
    return KV_String("\"") + named->Name + "\"  (" + named->UID.GetTextRepresentation() + ")";
}
const KV_StackTrace_VarTypeRegisterer UIDRegisterers[] = {{19, &FormatUID}, {20, &FormatNamedUID}};

// The per-run value from which every generated identifier is hashed.
KV_UID CreateModelID() {
    KV_Hasher h;
    h << static_cast<uint64_t>(0x536f6e6472656c31ull) << static_cast<uint8_t>(1);
    {
        auto *block = new uint64_t;
        const uintptr_t address = reinterpret_cast<uintptr_t>(&block) ^ reinterpret_cast<uintptr_t>(block);
        delete block;
        h << static_cast<uint64_t>(address);
    }
    h << static_cast<uint32_t>(GetCurrentProcessId());
    h << KV_GetContainingExecutableFileName();
    FILETIME now;
    GetSystemTimeAsFileTime(&now);
    h << now.dwLowDateTime << now.dwHighDateTime;
    TIME_ZONE_INFORMATION zone;
    GetTimeZoneInformation(&zone);
    h << static_cast<int64_t>(zone.Bias) * -60000;
    LARGE_INTEGER counter;
    QueryPerformanceCounter(&counter);
    h << static_cast<int64_t>(counter.QuadPart);
    MEMORYSTATUSEX memory;
    memory.dwLength = sizeof memory;
    if (GlobalMemoryStatusEx(&memory))
        h << memory.ullTotalPhys << memory.ullAvailPhys << memory.ullTotalPageFile << memory.ullAvailPageFile
          << memory.ullTotalVirtual << memory.ullAvailVirtual;
    return h.GetHash();
}

} // namespace

KV_UID::KV_UID(const KV_String &text) {
    *this = ParseTextRepresentation(text, nullptr);
}

bool operator<(const KV_UID &a, const KV_UID &b) {
    for (int i = 0; i < 4; ++i)
        if (a.Words[i] != b.Words[i])
            return a.Words[i] < b.Words[i];
    return false;
}

KV_String KV_UID::GetTextRepresentation() const {
    char text[39];
    char *out = text;
    for (int i = 0; i < 4; ++i) {
        if (i > 0)
            *out++ = '-';
        out = PutHexWord(out, Words[i] >> 16, 4);
        *out++ = '-';
        out = PutHexWord(out, Words[i] & 0xFFFF, 4);
    }
    return KV_String(text, static_cast<int32_t>(out - text));
}

KV_String KV_UID::GetCTextRepresentation() const {
    char text[48];
    char *out = text;
    for (int i = 0; i < 4; ++i) {
        if (i > 0) {
            *out++ = ',';
            *out++ = ' ';
        }
        *out++ = '0';
        *out++ = 'x';
        out = PutHexWord(out, Words[i], 8);
    }
    return KV_String(text, static_cast<int32_t>(out - text));
}

KV_UID KV_UID::ParseTextRepresentation(const KV_String &text, const KV_UID *defaultUID) {
    // The text is read in place between its leading and trailing blanks; a copy of that part is
    // made only for the message about bad text.
    const char *begin = text.GetCharPtr();
    const char *end = begin + text.GetLength();
    while (begin != end && *begin == ' ')
        ++begin;
    while (end != begin && end[-1] == ' ')
        --end;
    uint32_t words[4];
    if (!ReadTextForm(begin, end, words)) {
        if (defaultUID)
            return *defaultUID;
        ThrowParseError(KV_String(begin, static_cast<int32_t>(end - begin)));
    }
    return KV_UID(words[0], words[1], words[2], words[3]);
}

KV_UID KV_UID::GenerateUnique() {
    static KV_UID ModelID = CreateModelID();
    for (;;) {
        ++ModelID.Words[3];
        KV_Hasher h;
        h << ModelID;
        const KV_UID result = h.GetHash();
        if (!result.IsNull())
            return result;
    }
}

KV_UID KV_PointerToUID(const void *address) {
    const uint64_t a = reinterpret_cast<uintptr_t>(address);
    return KV_UID(0, static_cast<uint32_t>(a >> 32), 3, static_cast<uint32_t>(a));
}

KV_TextStreamFormatter &operator<<(KV_TextStreamFormatter &f, const KV_UID &uid) {
    return f << uid.GetTextRepresentation();
}

KV_BinaryStreamFormatter &operator<<(KV_BinaryStreamFormatter &f, const KV_UID &uid) {
    for (int i = 0; i < 4; ++i)
        f.PutUint32(uid.GetWord(i));
    return f;
}

KV_BinaryStreamParser &operator>>(KV_BinaryStreamParser &p, KV_UID &uid) {
    uint32_t w[4];
    for (uint32_t &word : w)
        word = p.GetUint32();
    uid = KV_UID(w[0], w[1], w[2], w[3]);
    return p;
}

KV_Hasher &operator<<(KV_Hasher &h, const KV_UID &uid) {
    for (int i = 0; i < 4; ++i)
        h << uid.GetWord(i);
    return h;
}

KV_Hasher &operator<<(KV_Hasher &h, const KV_NamedUID &named) {
    return h << named.Name << named.UID;
}
