/*
 * Compiles text with symbols in braces into document markup. Plain stretches are escaped and
 * written, and each symbol is offered first as a source of plain text and then as a producer of
 * markup. A compiler tries its own handler, then its sub-compilers in the order added, and for
 * plain text its sub-replacers last. Notifications run the other way round, sub-compilers before
 * the compiler itself.
 */
#include "KVFO_DocumentStreamContentCompiler.h"

#include "KVXML_Tree.h"

#include <cstring>

namespace {

void WriteEscaped(const char *begin, const char *end, KVFO_DocumentStream &stream) {
    if (begin < end)
        stream << KVXML_EncodeSpecialCharacters(KV_String(begin, int32_t(end - begin)),
                                                KVFO_DocumentStream::TextEncodingFlags);
}

// Plain ASCII ranges, independent of the locale. An underscore ends a name: {A_B} is symbol A with
// argument _B.
bool IsNameCharacter(char c) {
    return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9');
}

bool IsWhiteSpace(char c) {
    return c == ' ' || c == '\t' || c == '\n' || c == '\r';
}

} // namespace

void KVFO_DocumentStreamContentCompiler::AddSubReplacer(KV_AbstractStringSymbolReplacer &replacer) {
    SubReplacers[NumSubReplacers++] = &replacer;
}

// Keeps the address without owning the object, so the sub-compiler must outlive its use here.
// Compilers must not contain each other in a circle, because the calls recurse through them.
void KVFO_DocumentStreamContentCompiler::AddSubCompiler(KVFO_DocumentStreamContentCompiler &compiler) {
    SubCompilers[NumSubCompilers++] = &compiler;
}

KV_ReadOnlyIterator<KV_StringSymbolReplacer_SymbolInfoType>
KVFO_DocumentStreamContentCompiler::ImpGetSymbolInfoIterator() const {
    return KV_ReadOnlyIterator<KV_StringSymbolReplacer_SymbolInfoType>(
        KV_CreateNullReadOnlyIteratorReference<KV_StringSymbolReplacer_SymbolInfoType>());
}

// symbol goes in as the name and comes out as the replacement text. A handler that returns false
// should leave it unchanged, since the next handler gets the same string.
bool KVFO_DocumentStreamContentCompiler::ProcessPlainTextSymbol(KV_String &symbol,
                                                                const KV_String &argument) {
    if (ImpProcessPlainTextSymbol(symbol, argument))
        return true;
    for (int32_t i = 0; i < NumSubCompilers; ++i)
        if (SubCompilers[i]->ProcessPlainTextSymbol(symbol, argument))
            return true;
    for (int32_t i = 0; i < NumSubReplacers; ++i)
        if (SubReplacers[i]->CheckSymbol(symbol, argument))
            return true;
    return false;
}

// Sub-replacers are not asked here: they receive no stream and can supply nothing but text.
bool KVFO_DocumentStreamContentCompiler::ProcessFlowObjectSymbol(const KV_String &symbol,
                                                                 const KV_String &argument,
                                                                 KVFO_DocumentStream &stream) {
    if (ImpProcessFlowObjectSymbol(symbol, argument, stream))
        return true;
    for (int32_t i = 0; i < NumSubCompilers; ++i)
        if (SubCompilers[i]->ProcessFlowObjectSymbol(symbol, argument, stream))
            return true;
    return false;
}

// hook is the public method, so that each sub-compiler passes the call on to its own
// sub-compilers. ownHook must be the Imp method; the public one would call NoteAll again without
// end.
void KVFO_DocumentStreamContentCompiler::NoteAll(HookType hook, HookType ownHook,
                                                 KVFO_DocumentStream &stream) {
    for (int32_t i = 0; i < NumSubCompilers; ++i)
        (SubCompilers[i]->*hook)(stream);
    (this->*ownHook)(stream);
}

void KVFO_DocumentStreamContentCompiler::NoteDocumentStart(KVFO_DocumentStream &stream) {
    NoteAll(&KVFO_DocumentStreamContentCompiler::NoteDocumentStart,
            &KVFO_DocumentStreamContentCompiler::ImpNoteDocumentStart, stream);
}

void KVFO_DocumentStreamContentCompiler::NoteDocumentEnd(KVFO_DocumentStream &stream) {
    NoteAll(&KVFO_DocumentStreamContentCompiler::NoteDocumentEnd,
            &KVFO_DocumentStreamContentCompiler::ImpNoteDocumentEnd, stream);
}

void KVFO_DocumentStreamContentCompiler::NoteContentStart(KVFO_DocumentStream &stream) {
    NoteAll(&KVFO_DocumentStreamContentCompiler::NoteContentStart,
            &KVFO_DocumentStreamContentCompiler::ImpNoteContentStart, stream);
}

void KVFO_DocumentStreamContentCompiler::NoteContentEnd(KVFO_DocumentStream &stream) {
    NoteAll(&KVFO_DocumentStreamContentCompiler::NoteContentEnd,
            &KVFO_DocumentStreamContentCompiler::ImpNoteContentEnd, stream);
}

void KVFO_DocumentStreamContentCompiler::Compile(const KV_String &text, KVFO_DocumentStream &stream) {
    NoteContentStart(stream);
    // The text ends at its first NUL, as a C text would.
    const char *at = text.GetCharPtr();
    const char *const end = at + std::strlen(at);
    while (at < end) {
        const char *open = static_cast<const char *>(std::memchr(at, '{', size_t(end - at)));
        if (!open) {
            WriteEscaped(at, end, stream);
            break;
        }
        WriteEscaped(at, open, stream);
        const char *nameEnd = open + 1;
        while (nameEnd < end && IsNameCharacter(*nameEnd))
            ++nameEnd;
        // Finds the matching brace, with the opening one counted as depth 1. In {a {b} c} the
        // inner pair is skipped and the argument is "{b} c", passed on uncompiled.
        const char *close = nameEnd;
        for (int32_t depth = 1; close < end; ++close) {
            depth += *close == '{' ? 1 : *close == '}' ? -1 : 0;
            if (depth == 0)
                break;
        }
        if (close >= end) {
            // An unterminated symbol is plain text, braces included.
            WriteEscaped(open, end, stream);
            break;
        }
        const char *argument = nameEnd;
        while (argument < close && IsWhiteSpace(*argument))
            ++argument;
        KV_String symbol(open + 1, int32_t(nameEnd - open - 1));
        // Handlers see names in upper case, so {date} and {Date} both arrive as DATE. The name may
        // be empty, as in { x}.
        symbol.ToUpper();
        const KV_String argumentText(argument, int32_t(close - argument));
        // Replacement text is escaped and not searched for braces again, whereas a markup handler
        // writes to the stream itself. For a symbol that nobody claims, nothing is written here.
        if (ProcessPlainTextSymbol(symbol, argumentText))
            WriteEscaped(symbol.GetCharPtr(), symbol.GetCharPtr() + symbol.GetLength(), stream);
        else
            ProcessFlowObjectSymbol(symbol, argumentText, stream);
        at = close + 1;
    }
    // Both breaks out of the loop arrive here, so text without symbols and text with an
    // unterminated one also get their end notification.
    NoteContentEnd(stream);
}
