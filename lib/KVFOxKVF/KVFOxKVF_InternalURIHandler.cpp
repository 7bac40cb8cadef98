/*
 * Keeps a table from scheme name to handler, which the constructor fills and
 * KVFOxKVF_InternalURIHandler_HandleIfPossible reads. A handler found there turns the link text
 * into an absolute URI in Handle and passes it to the subclass's HandleImp.
 */
#include "KVFOxKVF_InternalURIHandler.h"

#include "KV_Assert.h"
#include "KV_Map.h"

namespace {

constexpr char SourceFile[] = "lib/KVFOxKVF/KVFOxKVF_InternalURIHandler";

using HandlerTable = KV_Map<KV_String, KVFOxKVF_InternalURIHandler *>;

// Made on first use so that handlers constructed during static initialization, in whatever order
// the translation units run, always find it.
HandlerTable &URISchemeToHandlerTable() {
    static HandlerTable Table;
    return Table;
}

} // namespace

KVFOxKVF_InternalURIHandler::KVFOxKVF_InternalURIHandler(const KV_String &URIScheme) {
    HandlerTable &table = URISchemeToHandlerTable();
    KV_AssertText(!table.ContainsKey(URIScheme), "not URISchemeToHandlerTable.ContainsKey (URIScheme)",
                  SourceFile);
    table.AddOrUpdate(URIScheme, this);
}

KVFOxKVF_InternalURIHandler::~KVFOxKVF_InternalURIHandler() = default;

void KVFOxKVF_InternalURIHandler::Handle(const KV_String &linkText, const KV_AbsoluteURI &baseURI,
                                         KVFOxKVF_DocumentDisplayGlyph *displayGlyph) {
    // The link text may be relative, so it is parsed by itself first and MakeAbsolute then
    // completes it from baseURI.
    const KV_AbsoluteURI uri = KV_URI(linkText, 0).MakeAbsolute(baseURI);
    HandleImp(uri, displayGlyph);
}

bool KVFOxKVF_InternalURIHandler_HandleIfPossible(const KV_String &URIScheme, const KV_String &linkText,
                                                  const KV_AbsoluteURI &baseURI,
                                                  KVFOxKVF_DocumentDisplayGlyph *displayGlyph) {
    KVFOxKVF_InternalURIHandler *handler = nullptr;
    // A null entry counts as no handler, so the caller gets the same false as for an unknown
    // scheme.
    if (!URISchemeToHandlerTable().GetValue(URIScheme, handler) || !handler)
        return false;
    handler->Handle(linkText, baseURI, displayGlyph);
    return true;
}
