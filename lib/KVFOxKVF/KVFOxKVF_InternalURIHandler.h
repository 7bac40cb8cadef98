#pragma once
// Links that name an action of the program rather than a place: a link written as a scheme the
// program owns, a colon and the rest is offered to the handler registered for that scheme before
// the document display opens it as an ordinary address. Handlers are static objects that register
// themselves while static objects are constructed and stay registered until the program ends.

#include "KV_String.h"
#include "KV_URI.h"

class KVFOxKVF_DocumentDisplayGlyph;

class KVFOxKVF_InternalURIHandler {
public:
    // Registers this object under the scheme name (compared exactly, so case matters). Registering
    // a scheme twice is a failed assertion; when execution goes on, the later handler wins.
    explicit KVFOxKVF_InternalURIHandler(const KV_String &URIScheme);
    // Leaves the registry alone: handlers live as long as the program.
    virtual ~KVFOxKVF_InternalURIHandler();

    KVFOxKVF_InternalURIHandler(const KVFOxKVF_InternalURIHandler &) = delete;
    KVFOxKVF_InternalURIHandler &operator=(const KVFOxKVF_InternalURIHandler &) = delete;

    // Parses the link text after the colon as a URI, resolves it against the reference URI of the
    // document holding the link and carries the action out. Exceptions pass to the caller.
    void Handle(const KV_String &linkText, const KV_AbsoluteURI &baseURI,
                KVFOxKVF_DocumentDisplayGlyph *displayGlyph);

protected:
    // The display glyph may be null: the handler then has no window to attach its own to.
    virtual void HandleImp(const KV_AbsoluteURI &uri, KVFOxKVF_DocumentDisplayGlyph *displayGlyph) = 0;
};

// Hands the link to the handler registered for the scheme and returns true; returns false with no
// other effect when none is registered.
bool KVFOxKVF_InternalURIHandler_HandleIfPossible(const KV_String &URIScheme, const KV_String &linkText,
                                                  const KV_AbsoluteURI &baseURI,
                                                  KVFOxKVF_DocumentDisplayGlyph *displayGlyph);
