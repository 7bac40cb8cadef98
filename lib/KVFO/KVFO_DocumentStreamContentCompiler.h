#pragma once
// Expands a template (plain text with symbols "{NAME argument}") into markup in a document
// stream: text is escaped, each symbol is offered as a plain-text symbol (its value escaped and
// written) and then as a flow-object symbol (which writes markup of its own). The base knows no
// symbol; applications derive compilers and chain them with sub-compilers and sub-replacers.

#include "KVFO_DocumentStream.h"
#include "KV_Array.h"
#include "KV_Iterator.h"
#include "KV_String.h"
#include "KV_StringSymbolReplacer.h"

#include <cstdint>

class KVFO_DocumentStreamContentCompiler {
public:
    KVFO_DocumentStreamContentCompiler() = default;
    KVFO_DocumentStreamContentCompiler(const KVFO_DocumentStreamContentCompiler &) = delete;
    KVFO_DocumentStreamContentCompiler &operator=(const KVFO_DocumentStreamContentCompiler &) = delete;
    virtual ~KVFO_DocumentStreamContentCompiler() = default;

    // Neither is owned: both must outlive every use of this compiler. A replacer is asked after
    // this compiler and all its sub-compilers have declined a plain-text symbol.
    void AddSubReplacer(KV_AbstractStringSymbolReplacer &replacer);
    void AddSubCompiler(KVFO_DocumentStreamContentCompiler &compiler);

    void Compile(const KV_String &text, KVFO_DocumentStream &stream);

    // The chained lookups: this compiler, its sub-compilers in order, then (plain text only) its
    // sub-replacers. On success the symbol name is replaced by the symbol's text.
    bool ProcessPlainTextSymbol(KV_String &symbol, const KV_String &argument);
    bool ProcessFlowObjectSymbol(const KV_String &symbol, const KV_String &argument,
                                 KVFO_DocumentStream &stream);

    // This compiler's own symbols only.
    KV_ReadOnlyIterator<KV_StringSymbolReplacer_SymbolInfoType> GetSymbolInfoIterator() const {
        return ImpGetSymbolInfoIterator();
    }

    // Each reaches every sub-compiler (depth first, in the order added) before this compiler.
    void NoteDocumentStart(KVFO_DocumentStream &stream);
    void NoteDocumentEnd(KVFO_DocumentStream &stream);
    void NoteContentStart(KVFO_DocumentStream &stream);
    void NoteContentEnd(KVFO_DocumentStream &stream);

protected:
    virtual KV_ReadOnlyIterator<KV_StringSymbolReplacer_SymbolInfoType> ImpGetSymbolInfoIterator() const;
    virtual void ImpNoteDocumentStart(KVFO_DocumentStream &) {}
    virtual void ImpNoteDocumentEnd(KVFO_DocumentStream &) {}
    virtual void ImpNoteContentStart(KVFO_DocumentStream &) {}
    virtual void ImpNoteContentEnd(KVFO_DocumentStream &) {}
    // Replace the upper-case name by the symbol's plain text and answer true, or answer false
    // and leave it, so that the chain goes on.
    virtual bool ImpProcessPlainTextSymbol(KV_String &, const KV_String &) { return false; }
    // Write raw markup for the symbol and answer true, or write nothing and answer false.
    virtual bool ImpProcessFlowObjectSymbol(const KV_String &, const KV_String &, KVFO_DocumentStream &) {
        return false;
    }

private:
    using HookType = void (KVFO_DocumentStreamContentCompiler::*)(KVFO_DocumentStream &);
    void NoteAll(HookType hook, HookType ownHook, KVFO_DocumentStream &stream);

    int32_t NumSubReplacers = 0;
    KV_AutosizeArray<KV_AbstractStringSymbolReplacer *> SubReplacers;
    int32_t NumSubCompilers = 0;
    KV_AutosizeArray<KVFO_DocumentStreamContentCompiler *> SubCompilers;
};
