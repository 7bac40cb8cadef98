#pragma once
// What a document refers to outside its markup: the pictures it names, shared and read-only,
// and the URI against which relative image addresses are resolved. A plain value; each layout
// run takes its own copy.

#include "KVPIC_Picture.h"
#include "KV_CountedPtr.h"
#include "KV_Map.h"
#include "KV_String.h"
#include "KV_URI.h"

class KVFO_ExternalContext {
public:
    using PicturePtr = KV_CountedPtr<const KVPIC_Picture>;

    // Takes the picture over; it is deleted with the last holder.
    void AddPicture(const KV_String &name, const KVPIC_Picture *picture);
    void AddPicture(const KV_String &name, PicturePtr picture);
    // Refers to the caller's picture without owning it: the caller keeps it alive while any
    // document holding this context is laid out or drawn.
    void AddPicture(const KV_String &name, const KVPIC_Picture &picture);
    // Null when no picture has the name.
    PicturePtr GetPicture(const KV_String &name) const;

    void SetReferenceURI(const KV_AbsoluteURI &uri) { ReferenceURI = uri; }
    const KV_AbsoluteURI &GetReferenceURI() const { return ReferenceURI; }

private:
    KV_Map<KV_String, PicturePtr> Pictures;
    KV_AbsoluteURI ReferenceURI;
};
