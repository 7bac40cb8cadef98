/*
 * Keeps named pictures as counted pointers: the raw-pointer and reference overloads wrap their
 * argument and pass it to the counted-pointer overload, which alone adds to the map.
 */
#include "KVFO_ExternalContext.h"

void KVFO_ExternalContext::AddPicture(const KV_String &name, const KVPIC_Picture *picture) {
    AddPicture(name, PicturePtr(picture));
}

void KVFO_ExternalContext::AddPicture(const KV_String &name, PicturePtr picture) {
    Pictures.AddNew(name, std::move(picture));
}

void KVFO_ExternalContext::AddPicture(const KV_String &name, const KVPIC_Picture &picture) {
    AddPicture(name, PicturePtr(new KVPIC_NullPictureAdaptor(picture)));
}

KVFO_ExternalContext::PicturePtr KVFO_ExternalContext::GetPicture(const KV_String &name) const {
    PicturePtr picture;
    // A failed lookup leaves the pointer null.
    Pictures.GetValue(name, picture);
    return picture;
}
